/*
 * Writes small text files, has them read into the shared info_text tables, and checks what the
 * lookups and the score line make of them. Info strings and decision texts go through the same
 * reader, told apart by the offset passed to it. The score line joins the team names and a state
 * with words looked up by index, so those words have to be read first. The drawing test swaps in a
 * counting seam and its own score source. Because the tables outlive a test, each test ends with
 * stop_info_text.
 */
#include "presentation/info_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend.h"

namespace {

namespace fs = std::filesystem;

class InfoText : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::select_backend(platform::BACKEND_KIND::headless);
    // Cleared before use as well as after, since a run that died before TearDown leaves its files
    // behind.
    folder_ = fs::current_path() / "info_text_fixture";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    stop_info_text();
    fs::remove_all(folder_);
  }
  std::string write(const char* name, const std::string& text) {
    fs::path path = folder_ / name;
    // Binary keeps \n and \r\n exactly as the test spells them. The temporary stream closes at the
    // end of this statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  fs::path folder_;
};

TEST_F(InfoText, LinesAreReadByTheirIndexWithSeparatorsAndTheClosingQuoteRemoved) {
  std::string path = write("texts.txt",
                           "3,First\n"
                           "4,, \t Spaced out\n"
                           "5,\"Quoted text\"\n"
                           "3,Second\n"
                           "6,Crlf line\r\n"
                           " 7,Blank before the index\n");
  // The result is the highest index stored, not a count: six lines are read here, and index 3
  // comes twice, the later text winning.
  EXPECT_EQ(read_info_text_file(path.c_str(), 0, INFO_STRING_COUNT), 7);
  EXPECT_STREQ(get_info_string(3), "Second");
  EXPECT_STREQ(get_info_string(4), "Spaced out");
  // Only the closing quote is dropped; the opening one stays in the text.
  EXPECT_STREQ(get_info_string(5), "\"Quoted text");
  EXPECT_STREQ(get_info_string(6), "Crlf line");
  EXPECT_STREQ(get_info_string(7), "Blank before the index");
  EXPECT_EQ(get_info_string(8), nullptr);
  EXPECT_EQ(get_info_string(-1), nullptr);
  EXPECT_EQ(get_info_string(70), nullptr);
}

TEST_F(InfoText, ReadingStopsAfterTheLineLimit) {
  std::string text;
  for (int i = 0; i < 70; ++i) text += std::to_string(i) + ",Text " + std::to_string(i) + "\n";
  // Index 5 is valid, so only the line limit can keep this 71st line out.
  text += "5,Too late\n";
  std::string path = write("many.txt", text);
  read_info_text_file(path.c_str(), 0, INFO_STRING_COUNT);
  EXPECT_STREQ(get_info_string(69), "Text 69");
  EXPECT_STREQ(get_info_string(5), "Text 5");
}

TEST_F(InfoText, LinesThatWouldMissTheirSlotsAreLeftOut) {
  std::string path = write("bad.txt",
                           "1,Good\n"
                           "no comma here\n"
                           "x,Not a number\n"
                           "1234,Index too long\n"
                           "30,Past the last decision\n"
                           "-1,Negative\n"
                           "\n"
                           "29,Last one\n");
  // Bad and blank lines are skipped without ending the read, so the last line still counts. The
  // result is the file's own index, without the offset.
  EXPECT_EQ(read_info_text_file(path.c_str(), INFO_STRING_COUNT, DECISION_TEXT_COUNT), 29);
  EXPECT_STREQ(get_decision_text(1), "Good");
  EXPECT_STREQ(get_decision_text(29), "Last one");
  EXPECT_EQ(get_decision_text(30), nullptr);
  // Nothing may spill below the offset: an accepted -1 would land on the last info string.
  for (int i = 0; i < INFO_STRING_COUNT; ++i) EXPECT_EQ(get_info_string(i), nullptr) << i;
}

TEST_F(InfoText, AMissingFileIsFatal) {
  std::string path = (folder_ / "absent.txt").string();
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run.
  EXPECT_EXIT(read_info_text_file(path.c_str(), 0, INFO_STRING_COUNT), ::testing::ExitedWithCode(1),
              "File not found: .*absent.txt");
}

struct SCORE_CASE {
  const char* what;
  SCORE_LINE_STATE state;
  const char* line;
};

TEST_F(InfoText, TheScoreLineShowsNamesScoresAndTheClockWithItsWords) {
  std::string path = write("words.txt", "35,Half time\n68,Time up\n69,Full time\n");
  read_info_text_file(path.c_str(), 0, INFO_STRING_COUNT);
  std::strcpy(info_text.team_names[0], "ENGLAND");
  std::strcpy(info_text.team_names[1], "AUSTRALIA");
  SCORE_LINE_STATE running;
  running.empty = 0;
  running.first_half = 1;
  // 754.9 s is 12 min 34.9 s; the fraction is cut, not rounded, giving 12:34.
  running.elapsed_time = 754.9f;
  running.score[0] = 7;
  running.score[1] = 12;
  SCORE_LINE_STATE time_up = running;
  time_up.time_up = 1;
  SCORE_LINE_STATE half_time = running;
  half_time.first_half = 0;
  half_time.half_time = 1;
  SCORE_LINE_STATE empty = running;
  empty.empty = 1;
  // Time up adds its word after the clock, while half time shows its word in place of the clock.
  const SCORE_CASE cases[] = {
      {"running", running, "ENGLAND 7   AUSTRALIA 12   12:34"},
      {"time up", time_up, "ENGLAND 7   AUSTRALIA 12   12:34 Time up"},
      {"half time", half_time, "ENGLAND 7   AUSTRALIA 12    - Half time"},
      {"referee off", empty, ""},
  };
  for (const SCORE_CASE& c : cases) {
    char line[256];
    compose_score_line(c.state, line, sizeof line);
    EXPECT_STREQ(line, c.line) << c.what;
  }
}

TEST_F(InfoText, AWordThatWasNotReadShowsAsNothing) {
  std::strcpy(info_text.team_names[0], "A");
  std::strcpy(info_text.team_names[1], "B");
  SCORE_LINE_STATE state;
  state.empty = 0;
  state.first_half = 1;
  state.time_up = 1;
  state.elapsed_time = 61.0f;
  char line[256];
  compose_score_line(state, line, sizeof line);
  // Index 68 has no text here, so only the space that precedes the word remains.
  EXPECT_STREQ(line, "A 0   B 0   01:01 ");
}

// Kept at namespace scope because the seam's lambdas capture nothing.
int panels_added = 0;
int panels_removed = 0;
std::string drawn;

TEST_F(InfoText, TheScoreLineBuildsItsPanelOnceAfterEachClear) {
  static const INFO_TEXT_SEAM counting = {
      [] { return static_cast<void*>(nullptr); },
      [](int32_t) {},
      [](const char* text, void*) { return static_cast<int32_t>(std::strlen(text) * 7); },
      [](const char*, void*) { return int32_t{12}; },
      [](const char* text, float, float, void*) { drawn = text; },
      [](int32_t, int32_t, int32_t width, int32_t height) {
        ++panels_added;
        // The text height of 12 must arrive as a panel 15 high; any other size yields -1 and fails
        // the check for box 4.
        return width > 8 && height == 15 ? int32_t{4} : int32_t{-1};
      },
      [](int32_t) { ++panels_removed; },
      [](int32_t) -> const char* { return nullptr; },
  };
  install_info_text_seam(&counting);
  install_score_line_source([](SCORE_LINE_STATE& out) {
    out = SCORE_LINE_STATE();
    out.empty = 0;
  });
  clear_info_message();
  draw_score_line();
  draw_score_line();
  EXPECT_EQ(panels_added, 1);
  EXPECT_EQ(info_text.panel_box, 4);
  clear_info_message();
  // Two clears but one removal: the first found no panel to remove.
  EXPECT_EQ(panels_removed, 1);
  EXPECT_EQ(info_text.panel_box, -1);
  draw_score_line();
  EXPECT_EQ(panels_added, 2);
  EXPECT_FALSE(drawn.empty());
  // With the referee off the line is empty but still drawn.
  install_score_line_source([](SCORE_LINE_STATE& out) { out = SCORE_LINE_STATE(); });
  // A marker text tells an empty line that was drawn from no draw at all.
  drawn = "not drawn";
  draw_score_line();
  EXPECT_EQ(drawn, "");
  install_score_line_source(nullptr);
  install_info_text_seam(nullptr);
}

}  // namespace
