/*
 * Loads numbered text lines into one slot table and draws the score line from them and the match
 * state. Fonts, names, panel boxes and drawing are reached through an installed table of
 * functions, so install it before load_info_text, which asks it for the font and keeps that.
 * start_info_text then stores the team names and asks for a new panel. Each draw_score_line
 * fetches the state from the installed source, composes the text and rebuilds the panel when
 * asked. stop_info_text frees the texts and the panel.
 */
#include "presentation/info_text.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/file_io.h"
#include "core/labelled_allocator.h"
#include "match_model/team.h"
#include "platform/system.h"

INFO_TEXT info_text;

const char* const INFO_STRINGS_PATH = "data/in_game_info_text/info_strings.txt";
const char* const DECISION_TEXTS_PATH = "data/in_game_info_text/refs_decisions.txt";

namespace {

const INFO_TEXT_SEAM null_seam = {
    [] { return static_cast<void*>(nullptr); },
    [](int32_t) {},
    [](const char*, void*) { return int32_t{0}; },
    [](const char*, void*) { return int32_t{0}; },
    [](const char*, float, float, void*) {},
    [](int32_t, int32_t, int32_t, int32_t) { return int32_t{-1}; },
    [](int32_t) {},
    [](int32_t) -> const char* { return nullptr; },
};
// Never null: installing null puts the do-nothing table back, so calls through it need no check.
// The pointer is kept, not the table's contents, so an installed table must outlive its use.
const INFO_TEXT_SEAM* installed = &null_seam;
SCORE_LINE_SOURCE score_line_source = nullptr;

// A line is read as the standard reader reads one of at most 1000 characters.
constexpr size_t LINE_LIMIT = 999;

void set_slot(int32_t slot, const char* text, size_t length) {
  // A later line with the same index replaces the earlier text. The copy is needed because the
  // source points into the file buffer, which is freed after reading.
  delete[] info_text.texts[slot];
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  info_text.texts[slot] = copy;
}

void skip_line(const char* path, int32_t line_number, const char* why) {
  char message[512];
  std::snprintf(message, sizeof message, "%s line %d left out: %s\n", path, static_cast<int>(line_number), why);
  platform::System::debug_output(message);
}

// The decimal before the comma: at most three characters, blanks before the digits allowed.
bool parse_index(const char* text, size_t length, int32_t& index) {
  if (length == 0 || length > 3) return false;
  size_t i = 0;
  while (i < length && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i == length) return false;
  int32_t value = 0;
  for (; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    // Three digits at most keep this within 999, so it cannot overflow.
    value = value * 10 + (text[i] - '0');
  }
  index = value;
  return true;
}

void remove_panel() {
  if (info_text.panel_box >= 0) installed->remove_panel_box(info_text.panel_box);
  info_text.panel_box = -1;
}

const char* or_empty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

void install_info_text_seam(const INFO_TEXT_SEAM* seam) { installed = seam != nullptr ? seam : &null_seam; }

const INFO_TEXT_SEAM& info_text_seam() { return *installed; }

const INFO_TEXT_SEAM& info_text_null_seam() { return null_seam; }

void install_score_line_source(SCORE_LINE_SOURCE source) { score_line_source = source; }

int32_t read_info_text_file(const char* path, int32_t first_slot, int32_t limit) {
  int32_t size = 0;
  char* data = static_cast<char*>(file_load_sized(path, &size));
  int32_t last_index = 0;
  int32_t lines = 0;
  size_t at = 0;
  size_t end = static_cast<size_t>(size);
  // Skipped lines count towards the limit too, and so does the remainder of a line longer than 999
  // characters, which is read as a line of its own.
  while (at < end && lines < limit) {
    size_t line_end = at;
    while (line_end < end && data[line_end] != '\n' && line_end - at < LINE_LIMIT) ++line_end;
    size_t next = line_end < end && data[line_end] == '\n' ? line_end + 1 : line_end;
    const char* line = data + at;
    size_t length = line_end - at;
    if (length > 0 && line[length - 1] == '\r') --length;
    ++lines;
    at = next;

    const char* comma = static_cast<const char*>(std::memchr(line, ',', length));
    if (comma == nullptr) {
      skip_line(path, lines, "no comma");
      continue;
    }
    int32_t index = 0;
    if (!parse_index(line, static_cast<size_t>(comma - line), index)) {
      skip_line(path, lines, "the index is not a number");
      continue;
    }
    if (index >= limit) {
      skip_line(path, lines, "the index is past the last slot");
      continue;
    }
    // For first_slot 70, a line of 5, a comma, a blank and Scrum puts Scrum in slot 75. A line
    // that ends at its comma stores an empty string, which differs from the null of a slot with no
    // line.
    size_t start = static_cast<size_t>(comma - line);
    while (start < length && (line[start] == ',' || line[start] == ' ' || line[start] == '\t')) ++start;
    size_t stop = length;
    // The newline goes, and a closing quote just before it.
    if (stop > start && line[stop - 1] == '"') --stop;
    set_slot(first_slot + index, line + start, stop - start);
    // The index of the last line accepted, not the highest; the result is also 0 when none was.
    last_index = index;
  }
  mem_free(data);
  return last_index;
}

void load_info_text() {
  info_text.font = installed->in_game_font();
  installed->set_text_overlay(1);
  info_text.last_info_index = read_info_text_file(INFO_STRINGS_PATH, 0, INFO_STRING_COUNT);
  info_text.last_decision_index = read_info_text_file(DECISION_TEXTS_PATH, INFO_STRING_COUNT, DECISION_TEXT_COUNT);
}

const char* get_info_string(int32_t index) {
  if (index < 0 || index >= INFO_STRING_COUNT) return nullptr;
  return info_text.texts[index];
}

const char* get_decision_text(int32_t index) {
  if (index < 0 || index >= DECISION_TEXT_COUNT) return nullptr;
  return info_text.texts[INFO_STRING_COUNT + index];
}

void start_info_text() {
  for (int32_t t = 0; t < 2; ++t) {
    const char* name = or_empty(installed->team_name(team_at(t).get_team_id()));
    char* out = info_text.team_names[t];
    int32_t i = 0;
    // Stops at 19 characters to leave room for the terminator in the 20 bytes.
    for (; i < TEAM_NAME_BYTES - 1 && name[i] != '\0'; ++i) {
      out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    }
    out[i] = '\0';
  }
  info_text.restart_option_choice = 0;
  remove_panel();
  info_text.panel_refresh = 1;
}

void clear_info_message() {
  info_text.restart_option_choice = 0;
  remove_panel();
  info_text.panel_refresh = 1;
}

void stop_info_text() {
  for (char*& text : info_text.texts) {
    delete[] text;
    // Nulling lets the getters report no text and lets set_slot delete the slot again on the next
    // load.
    text = nullptr;
  }
  info_text.restart_option_choice = 0;
  remove_panel();
  // No refresh is left pending, so a draw after this adds no box.
  info_text.panel_refresh = 0;
}

void compose_score_line(const SCORE_LINE_STATE& state, char* out, size_t size) {
  if (size == 0) return;
  out[0] = '\0';
  if (state.empty != 0) return;
  char clock[160] = {};
  if (state.first_half != 0 || state.second_half != 0) {
    // The fraction is dropped: 125.7 becomes 125 and prints as 02:05.
    int32_t t = static_cast<int32_t>(state.elapsed_time);
    std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(t / 60), static_cast<int>(t % 60));
    if (state.time_up != 0) {
      std::strncat(clock, " ", sizeof clock - std::strlen(clock) - 1);
      std::strncat(clock, or_empty(get_info_string(INFO_TIME_UP_WORD)), sizeof clock - std::strlen(clock) - 1);
    }
  }
  if (state.half_time != 0) {
    std::strncat(clock, " - ", sizeof clock - std::strlen(clock) - 1);
    std::strncat(clock, or_empty(get_info_string(INFO_HALF_TIME_WORD)), sizeof clock - std::strlen(clock) - 1);
  }
  if (state.full_time != 0) {
    std::strncat(clock, " - ", sizeof clock - std::strlen(clock) - 1);
    std::strncat(clock, or_empty(get_info_string(INFO_FULL_TIME_WORD)), sizeof clock - std::strlen(clock) - 1);
  }
  std::snprintf(out, size, "%s %i   %s %i   %s", info_text.team_names[0], static_cast<int>(state.score[0]),
                info_text.team_names[1], static_cast<int>(state.score[1]), clock);
}

void draw_score_line() {
  if (info_text.panel_refresh == 1) remove_panel();
  // Starts with empty set, so with no source the composed line is an empty string.
  SCORE_LINE_STATE state;
  if (score_line_source != nullptr) score_line_source(state);
  char line[256];
  compose_score_line(state, line, sizeof line);
  if (info_text.panel_refresh != 0) {
    // A text 100 wide and 12 high, drawn at 5, 5, gets a box from 2, 2 to 110, 17. That size stays
    // until the next refresh, and if no box is free the line is drawn without one.
    int32_t width = installed->text_width(line, info_text.font) + 8;
    int32_t height = installed->text_height(line, info_text.font) + 3;
    info_text.panel_box = installed->add_panel_box(2, 2, width, height);
    info_text.panel_refresh = 0;
  }
  installed->draw_text_at(line, 5.0f, 5.0f, info_text.font);
}
