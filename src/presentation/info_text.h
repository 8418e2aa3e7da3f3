// The match's store of short in-game texts and the owner of the score line. At match start it
// reads the information strings (captions such as the advantage call) and the referee's decision
// texts; every world frame ends with the score line: both names and scores and the clock, on a
// translucent panel box in the top-left corner.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t INFO_STRING_COUNT = 70;
constexpr int32_t DECISION_TEXT_COUNT = 30;
constexpr int32_t INFO_TEXT_SLOTS = INFO_STRING_COUNT + DECISION_TEXT_COUNT;
constexpr int32_t TEAM_NAME_BYTES = 20;

constexpr int32_t INFO_HALF_TIME_WORD = 35;
constexpr int32_t INFO_TIME_UP_WORD = 68;
constexpr int32_t INFO_FULL_TIME_WORD = 69;

extern const char* const INFO_STRINGS_PATH;
extern const char* const DECISION_TEXTS_PATH;

struct INFO_TEXT {
  // The restart option chosen in the infringement menu or by the computer; 0 none.
  int32_t restart_option_choice = 0;
  void* font = nullptr;
  // The panel box is rebuilt at the next draw.
  uint8_t panel_refresh = 0;
  int32_t panel_box = -1;
  char team_names[2][TEAM_NAME_BYTES] = {};
  // 0-69 the information strings, 70-99 the decision texts; none where no line was read.
  char* texts[INFO_TEXT_SLOTS] = {};
  int32_t last_info_index = 0;
  int32_t last_decision_index = 0;
};

extern INFO_TEXT info_text;

// What the score line shows of the match.
struct SCORE_LINE_STATE {
  uint8_t empty = 1;  // the referee is off, or a replay game
  uint8_t first_half = 0;
  uint8_t second_half = 0;
  uint8_t time_up = 0;
  uint8_t half_time = 0;
  uint8_t full_time = 0;
  float elapsed_time = 0.0f;
  int32_t score[2] = {};
};

// What the texts need of the menu library's fonts and text and of the front end's names and panel
// boxes. The front end installs it; until then there is no font, no box and no name.
struct INFO_TEXT_SEAM {
  void* (*in_game_font)();
  void (*set_text_overlay)(int32_t on);
  int32_t (*text_width)(const char* text, void* font);
  int32_t (*text_height)(const char* text, void* font);
  void (*draw_text_at)(const char* text, float x, float y, void* font);
  // Index 0-9, or -1 when all ten are in use.
  int32_t (*add_panel_box)(int32_t x, int32_t y, int32_t width, int32_t height);
  void (*remove_panel_box)(int32_t index);
  // The localised name of a team id, or none.
  const char* (*team_name)(int32_t team_id);
};

void install_info_text_seam(const INFO_TEXT_SEAM* seam);
const INFO_TEXT_SEAM& info_text_seam();
// The do-nothing services, for callers that replace only a few of them.
const INFO_TEXT_SEAM& info_text_null_seam();
// The match tells the score line what to show; none: an empty line.
using SCORE_LINE_SOURCE = void (*)(SCORE_LINE_STATE& out);
void install_score_line_source(SCORE_LINE_SOURCE source);

// Match start: both files. A missing file is fatal "File not found: <path>".
void load_info_text();
// Reads one file into slots first_slot + index for indices below limit; the last index read.
// Lines with no comma, a bad index or an index past the limit are left out with a log line.
int32_t read_info_text_file(const char* path, int32_t first_slot, int32_t limit);
// Index 0-69 and 0-29; none outside or where no line was read.
const char* get_info_string(int32_t index);
const char* get_decision_text(int32_t index);
// Each kick-off reset: the names, the restart option cleared, the panel rebuilt.
void start_info_text();
void clear_info_message();
// Match end: every text freed.
void stop_info_text();
// "%s %i   %s %i   " and the clock; empty when the state says so.
void compose_score_line(const SCORE_LINE_STATE& state, char* out, size_t size);
void draw_score_line();
