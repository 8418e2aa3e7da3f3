/*
 * Feeds whole command lines to parse_command_line and then asks find_option what was stored. The
 * parsed options are state shared between the two calls, and a new parse replaces the last one's
 * options, so each lookup here speaks of the latest line. Later tests push the option count and
 * the name and value pools to their limits. The last two cover scan_decimal and default_seed,
 * which need no parse first.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "core/command_line.h"

namespace {

// The count is what the parse returns, so a repeated name counts twice although a lookup finds
// just one value.
struct PARSE_CASE {
  const char* text;
  int count;
  std::vector<std::pair<const char*, const char*>> options;  // name, value find_option answers
  std::vector<const char*> absent;
};

}  // namespace

// A space ends an option, so "-game_num 7" gives two options with empty values. Lookups ignore
// case, the first of two equal names wins, and only the first separator splits, so "-x==5" yields
// "=5".
TEST(CommandLine, ParsesTheGrammarsCases) {
  const PARSE_CASE cases[] = {
      {"", 0, {}, {"sw"}},
      {"   ", 0, {}, {""}},
      {"-game_num=7", 1, {{"game_num", "7"}}, {}},
      {"/game_num:7", 1, {{"game_num", "7"}}, {}},
      {"-game_num 7", 2, {{"game_num", ""}, {"7", ""}}, {}},
      {"-game_num=77 /SW=0 -dat=\"12\"", 3, {{"game_num", "77"}, {"sw", "0"}, {"dat", "12"}}, {}},
      {"-dat=\"1 2\" -sw", 2, {{"dat", "1 2"}, {"sw", ""}}, {}},
      {"-dat=\"12", 1, {{"dat", "12"}}, {}},
      {"-sw", 1, {{"SW", ""}, {"Sw", ""}}, {"s", "sw2"}},
      {"-a=1 -a=2", 2, {{"a", "1"}}, {}},
      {"  :a:b  /c-d", 2, {{"a", "b"}, {"c-d", ""}}, {"b", "c"}},
      {"-x==5", 1, {{"x", "=5"}}, {}},
  };
  for (const PARSE_CASE& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_command_line(c.text), c.count);
    for (const auto& [name, value] : c.options) {
      const char* found = find_option(name);
      ASSERT_NE(found, nullptr) << name;
      EXPECT_STREQ(found, value) << name;
    }
    // For "-sw", the names "s" and "sw2" show that a lookup matches the whole name, not a prefix
    // in either direction.
    for (const char* name : c.absent) EXPECT_EQ(find_option(name), nullptr) << name;
  }
}

TEST(CommandLine, NullTextGivesNoOptions) {
  EXPECT_EQ(parse_command_line(nullptr), 0);
  EXPECT_EQ(find_option("sw"), nullptr);
  EXPECT_EQ(find_option(nullptr), nullptr);
}

TEST(CommandLine, KeepsAtMostSixtyThreeOptions) {
  std::string text;
  // Names this short take only 242 bytes for o0 to o62, so the option count is the limit reached,
  // not the name pool.
  for (int i = 0; i < 200; ++i) text += "-o" + std::to_string(i) + "=v" + std::to_string(i) + " ";
  EXPECT_EQ(parse_command_line(text.c_str()), 63);
  EXPECT_STREQ(find_option("o62"), "v62");
  EXPECT_EQ(find_option("o63"), nullptr);
}

TEST(CommandLine, StopsAtTheFirstValueThatWouldOverrunItsPool) {
  // Parsing stops at the oversized value instead of skipping it, so "after" is lost although it
  // would fit.
  std::string text = "-sw -big=" + std::string(5000, 'x') + " -after=1";
  EXPECT_EQ(parse_command_line(text.c_str()), 1);
  EXPECT_STREQ(find_option("sw"), "");
  EXPECT_EQ(find_option("big"), nullptr);
  EXPECT_EQ(find_option("after"), nullptr);
}

TEST(CommandLine, StopsAtTheFirstNameThatWouldOverrunItsPool) {
  // 60-letter names take 61 bytes each: 33 fit in 2,048 bytes.
  std::string text;
  // The padding zero keeps each name at 60 letters: 33 names take 2,013 bytes, and a 34th would
  // need 2,074.
  for (int i = 0; i < 40; ++i) text += "-" + std::string(58, 'n') + (i < 10 ? "0" : "") + std::to_string(i) + " ";
  EXPECT_EQ(parse_command_line(text.c_str()), 33);
  EXPECT_NE(find_option((std::string(58, 'n') + "32").c_str()), nullptr);
  EXPECT_EQ(find_option((std::string(58, 'n') + "33").c_str()), nullptr);
}

TEST(CommandLine, PoolsHoldExactlyTheirSize) {
  // One value of 2,047 bytes plus its terminator fills the value pool exactly.
  std::string text = "-v=" + std::string(2047, 'y');
  EXPECT_EQ(parse_command_line(text.c_str()), 1);
  EXPECT_EQ(std::string(find_option("v")).size(), 2047u);
  // One more byte makes 2,049 with the terminator. The option is dropped whole, not cut short, so
  // the count falls to 0.
  text += "z";
  EXPECT_EQ(parse_command_line(text.c_str()), 0);
}

TEST(CommandLine, DecimalScanReadsLikePercentD) {
  struct CASE {
    const char* text;
    bool read;
    int32_t value;
  };
  const CASE cases[] = {
      {"77", true, 77},   {"12abc", true, 12}, {"  -5", true, -5}, {"+8", true, 8},
      {"abc", false, 99}, {"", false, 99},     {"-", false, 99},   {"- 5", false, 99},
  };
  for (const CASE& c : cases) {
    // The 99 shows that a failed scan leaves the caller's value untouched.
    int32_t value = 99;
    EXPECT_EQ(scan_decimal(c.text, &value), c.read) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  int32_t value = 99;
  EXPECT_FALSE(scan_decimal(nullptr, &value));
}

TEST(CommandLine, DefaultSeedIsTheLoadTime) {
  int32_t now = static_cast<int32_t>(std::time(nullptr));
  EXPECT_LE(default_seed(), now);
  EXPECT_GT(default_seed(), now - 24 * 3600);
}
