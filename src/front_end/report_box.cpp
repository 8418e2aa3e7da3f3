/*
 * Shows a wrapped message or question in a tinted box and blocks until it is answered.
 * report_error looks the code up in a table, composes and wraps the text, derives the box from the
 * line count and then runs report_screen. The screen's open hook builds the arrows and line icons
 * from the shared report state, so that state must be complete before the run starts. The close
 * hook frees them and puts the escape handler back, while copies of the lines stay behind for the
 * query functions.
 */
#include "front_end/report_box.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/labelled_allocator.h"
#include "engine/engine_start.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/icon_templates.h"
#include "front_end/string_table.h"
#include "menu/font_text.h"
#include "menu/palette_tints.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

namespace {

struct REPORT_ROW {
  int32_t code;
  int32_t string_id;  // -1: the detail
  int32_t buttons;
};

constexpr int32_t DETAIL = -1;
constexpr int32_t OK = REPORT_OK;
constexpr int32_t YES_NO = REPORT_YES_NO;
constexpr int32_t SYSTEM_ERROR_STRING = 340;

// Searched from the front by exact code, so the order carries no meaning while each code appears
// once. Code 43, for example, gives string 319 with OK, and code 1 gives string 321 with Yes and
// No.
constexpr REPORT_ROW REPORT_ROWS[] = {
    {-31, DETAIL, YES_NO}, {-30, DETAIL, OK}, {-29, 289, OK},    {-28, 300, OK},    {-26, 299, YES_NO},
    {-24, 298, OK},        {-22, 297, OK},    {-21, 296, OK},    {-20, 295, OK},    {-19, 292, OK},
    {-18, 291, OK},        {-17, 290, OK},    {-16, 293, OK},    {-15, 288, OK},    {-5, 294, OK},
    {1, 321, YES_NO},      {2, 322, YES_NO},  {3, 323, YES_NO},  {4, 329, YES_NO},  {5, 330, YES_NO},
    {6, 324, YES_NO},      {7, 325, YES_NO},  {8, 326, YES_NO},  {9, 327, YES_NO},  {10, 328, YES_NO},
    {11, 336, OK},         {12, 337, YES_NO}, {15, 307, OK},     {17, 338, YES_NO}, {18, 339, OK},
    {19, 308, OK},         {20, 309, OK},     {21, 310, OK},     {22, 286, OK},     {23, 313, OK},
    {24, 301, YES_NO},     {25, 315, OK},     {26, 306, OK},     {33, DETAIL, OK},  {35, 316, OK},
    {36, 302, YES_NO},     {37, 303, YES_NO}, {38, 332, YES_NO}, {39, 311, OK},     {40, 312, OK},
    {41, 317, OK},         {42, 318, OK},     {43, 319, OK},     {44, 320, OK},
};

constexpr int32_t ARROW_GROUP = 5;

struct REPORT_STATE {
  ICON_CALLBACK callbacks[3] = {};  // OK, Yes, No
  bool shown[3] = {};
  MENU_ICON* arrows[3] = {};
  SCREEN_HANDLER saved_escape = nullptr;
  // Filled by format_text_block and released by free_text_lines when the screen closes, so not to
  // be read after that; kept_lines holds the copies.
  char* lines[TEXT_BLOCK_LINES] = {};
  int32_t line_count = 0;
  MENU_ICON* line_icons[TEXT_BLOCK_LINES] = {};
  REPORT_BOX box;
  char title[4] = "";
  std::vector<std::string> kept_lines;  // the last report's lines, for inspection
};

REPORT_STATE report;

// The text must already be terminated within REPORT_TEXT_BYTES. That leaves at least one byte for
// snprintf, which cuts what does not fit and ends the string.
void append_cut(char text[REPORT_TEXT_BYTES], const char* more) {
  const size_t used = std::strlen(text);
  std::snprintf(text + used, static_cast<size_t>(REPORT_TEXT_BYTES) - used, "%s", more);
}

// With a null callback the press does nothing here, so a report can leave out the callbacks it has
// no use for.
void arrow_pressed(int32_t which, ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  if (report.callbacks[which] != nullptr) report.callbacks[which](slot, icon, screen);
}
void ok_pressed(ICON_STATE_SLOT* s, MENU_ICON* i, MENU_SCREEN* c) { arrow_pressed(0, s, i, c); }
void yes_pressed(ICON_STATE_SLOT* s, MENU_ICON* i, MENU_SCREEN* c) { arrow_pressed(1, s, i, c); }
void no_pressed(ICON_STATE_SLOT* s, MENU_ICON* i, MENU_SCREEN* c) { arrow_pressed(2, s, i, c); }

// Escape writes the answer straight into the menu result and calls none of the report's callbacks.
void escape_answers_no(MENU_SCREEN*) { menu_result = MENU_RESULT_NO; }
void escape_answers_ok(MENU_SCREEN*) { menu_result = MENU_RESULT_OK; }

void add_arrow(int32_t which, ICON_TEMPLATE_ID picture, ICON_CALLBACK pressed, int32_t x, int32_t y) {
  MENU_ICON* arrow = copy_icon(&icon_template(picture), "report arrow");
  arrow->result = 0;
  arrow->slots[ICON_ACTIVATED].event = pressed;
  add_icon(arrow, scale_x(320), scale_y(350), ARROW_GROUP);
  // Replaces the position given to add_icon with one in screen pixels worked out from the report
  // box; the icon's own box must be computed again after the move.
  arrow->x = static_cast<int16_t>(x);
  arrow->y = static_cast<int16_t>(y);
  compute_icon_box(arrow);
  report.arrows[which] = arrow;
}

// Positions follow the height formula in report_error. With two lines the height is 30 * 2 + 54 =
// 114: the lines sit at top + 17 and top + 47, OK at top + 94, and Yes and No at top + 84, 30
// pixels either side of the centre.
void report_screen_open(MENU_SCREEN* screen) {
  const REPORT_BOX& b = report.box;
  const int32_t centre = b.left + b.width / 2;
  if (report.shown[0]) add_arrow(0, TEMPLATE_OK_ARROW, ok_pressed, centre, b.top + b.height - 20);
  if (report.shown[1]) add_arrow(1, TEMPLATE_YES_ARROW, yes_pressed, centre + 30, b.top + b.height - 30);
  if (report.shown[2]) add_arrow(2, TEMPLATE_NO_ARROW, no_pressed, centre - 30, b.top + b.height - 30);
  for (int32_t i = 0; i < report.line_count; ++i) {
    MENU_ICON* line = new_text_icon(REPORT_TEXT_STYLE, report.lines[i], 0, "report line");
    add_icon(line, 0, b.top + 17 + 30 * i, 0);
    center_text_icon(line);
    report.line_icons[i] = line;
  }
  // Saved before either branch replaces it, so that the close hook can put the earlier handler
  // back.
  report.saved_escape = escape_callback;
  if (b.buttons == REPORT_YES_NO) {
    if (report.arrows[2] != nullptr) focus_icon(report.arrows[2]);
    escape_callback = escape_answers_no;
  } else {
    if (report.arrows[0] != nullptr) focus_icon(report.arrows[0]);
    escape_callback = escape_answers_ok;
  }
  if (screen->placements[0].live != nullptr) center_text_icon(screen->placements[0].live);
}

void report_screen_close(MENU_SCREEN*) {
  for (MENU_ICON*& arrow : report.arrows) free_live_icon(arrow);
  for (int32_t i = 0; i < report.line_count; ++i) free_live_icon(report.line_icons[i]);
  free_text_lines();
  escape_callback = report.saved_escape;
}

// The template keeps the address of report.title, so the buffer must live as long as the screen;
// report_error empties it before every run.
MENU_ICON report_title_template() {
  MENU_ICON title;
  title.text_ptr = report.title;
  return title;
}

MENU_ICON report_title = report_title_template();
ICON_PLACEMENT report_placements[1] = {{0, &report_title, 270, 175, nullptr}};
const char* const NO_BACKDROP[3] = {nullptr, nullptr, nullptr};

}  // namespace

MENU_SCREEN report_screen = [] {
  MENU_SCREEN s;
  s.placement_count = 1;
  s.flags = SCREEN_POINTER | SCREEN_TEXTS | SCREEN_PICTURES | SCREEN_OWN_TEXT | SCREEN_BACKDROP | SCREEN_SUBSCREEN;
  s.backdrop_names = NO_BACKDROP;
  s.transition = TRANSITION_RANDOM;
  s.focus = &report_placements[0];
  s.open = report_screen_open;
  s.close = report_screen_close;
  s.placements = report_placements;
  return s;
}();

namespace {

const REPORT_ROW* find_row(int32_t code) {
  // -23 would show its detail with no button at all, and nothing could end the box.
  if (code == REPORT_DETAIL_ONLY) code = REPORT_DETAIL_OK;
  for (const REPORT_ROW& row : REPORT_ROWS) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

}  // namespace

REPORT_TEXT report_text_of(int32_t code) {
  const REPORT_ROW* row = find_row(code);
  return row != nullptr ? REPORT_TEXT{row->string_id, row->buttons} : REPORT_TEXT{SYSTEM_ERROR_STRING, OK};
}

void compose_report_text(int32_t code, const char* detail, char text[REPORT_TEXT_BYTES]) {
  text[0] = '\0';
  const REPORT_TEXT row = report_text_of(code);
  if (row.string_id >= 0) append_cut(text, string_text(row.string_id));
  // Looked up again because report_text_of hides a miss. Code 99 has no row, so the text is string
  // 340 followed by " 99", then " : " and the detail if there is one.
  if (find_row(code) == nullptr) {
    char number[16];
    std::snprintf(number, sizeof number, " %d", static_cast<int>(code));
    append_cut(text, number);
  }
  if (detail != nullptr) {
    // Rows marked DETAIL add no string, so their detail starts the text without a separator.
    if (text[0] != '\0') append_cut(text, " : ");
    append_cut(text, detail);
  }
}

const REPORT_BOX& last_report_box() { return report.box; }
int32_t report_line_count() { return static_cast<int32_t>(report.kept_lines.size()); }
const char* report_line(int32_t line) {
  return line >= 0 && line < report_line_count() ? report.kept_lines[static_cast<size_t>(line)].c_str() : "";
}

void report_error(int32_t code, const char* detail, ICON_CALLBACK ok_callback, ICON_CALLBACK yes_callback,
                  ICON_CALLBACK no_callback) {
  report.callbacks[0] = ok_callback;
  report.callbacks[1] = yes_callback;
  report.callbacks[2] = no_callback;
  report.title[0] = '\0';
  const REPORT_TEXT row = report_text_of(code);
  report.shown[0] = row.buttons == REPORT_OK;
  report.shown[1] = report.shown[2] = row.buttons == REPORT_YES_NO;

  char* text = static_cast<char*>(mem_alloc(REPORT_TEXT_BYTES, "report_error text"));
  compose_report_text(code, detail, text);
  const int32_t font = front_end_font(1);
  int32_t lines = 0;
  for (char*& line : report.lines) line = nullptr;
  format_text_block(report.lines, &lines, text, REPORT_WRAP_WIDTH, font);
  mem_free(text);
  report.line_count = lines;
  report.kept_lines.clear();
  for (int32_t i = 0; i < lines; ++i) report.kept_lines.emplace_back(report.lines[i]);

  REPORT_BOX& b = report.box;
  b.line_count = lines;
  b.buttons = row.buttons;
  b.height = 30 * lines + 54;
  // One line shrinks the box to its text plus 54, and the font must be selected before measuring.
  // Otherwise the width is the wrap width plus the same margin, 300 + 54.
  if (lines == 1) {
    select_font(font);
    b.width = text_width(report.lines[0]) + 54;
  } else {
    b.width = 354;
  }
  b.left = (screen_width() - b.width) / 2;
  b.top = (screen_height() - b.height) / 2;

  // The 1280 bytes hold five tables of 256, released once the screen has run.
  auto* tints = static_cast<uint8_t(*)[256]>(mem_alloc(REPORT_TINT_TABLE_BYTES, "Tint lookup table"));
  make_tint_tables(&master_palette[0][0], tints, REPORT_TINT_COLOUR);
  // Top then left on both renderers: that is the order the library's tint box takes.
  set_tint_box(b.top, b.left, b.width, b.height, REPORT_TINT_CODE);
  set_subscreen_texture("front_end\\gfx\\loading_screens\\TintBox.tga");
  run_traced_screen(&report_screen, "report_screen");
  mem_free(tints);
}
