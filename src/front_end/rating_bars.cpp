/*
 * Builds panels of rating bars for a player record and redraws them through slider callbacks.
 * build_rating_bars_panel makes one invisible slider per rating and stores the panel and row
 * numbers in it, and rating_bar_draw uses those numbers to find the row, draw its bar and move its
 * value text. Panels live in a fixed array and are released together by rating_bar_release, which
 * also returns the bar textures taken while building. The player record is only borrowed, so it
 * has to stay alive as long as the sliders do.
 */
#include "front_end/rating_bars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "front_end/front_end_shell.h"
#include "match_model/ratings.h"
#include "menu/font_text.h"
#include "menu/menu_controls.h"
#include "menu/sprite_banks.h"
#include "menu/sprite_lists.h"
#include "presentation/hud_bars.h"

namespace {

constexpr int32_t WEIGHT_KINDS[2] = {3, 15};
constexpr int32_t HEIGHT_KIND = 5;
constexpr int32_t LAST_BACKS_KIND = 11;
// The three extra lines are the two headings and the blank line between them.
constexpr int32_t LABEL_LINES = RATING_KINDS + 3;
constexpr const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* BLANK_LINE = "   ";
constexpr const char* KIND_LABELS[RATING_KINDS] = {
    "Star quality", "Height",  "Stamina", "Fitness", "Speed",    "Ball handling", "Passing",
    "Kicking",      "Awareness", "Jumping", "Agility", "Star quality", "Aggression", "Strength",
    "Stamina",      "Fitness", "Speed",   "Tackling", "Weight",   "",              ""};

// One bar with its marker and optional value text. drawn_value stays -1 until the first draw,
// which tells a bar not yet drawn from one drawn at 0.
struct ROW {
  int32_t kind = -1;
  int32_t y = 0;
  MENU_ICON* marker = nullptr;
  MENU_ICON* value = nullptr;
  char text[RATING_VALUE_BYTES] = {};
  int32_t drawn_value = -1;
};

struct PANEL {
  PLAYER_STATS* record = nullptr;
  RATING_BARS_LAYOUT layout;
  int32_t row_count = 0;
  ROW rows[RATING_KINDS];
  int32_t label_count = 0;
  MENU_ICON* labels[LABEL_LINES] = {};
  char label_texts[LABEL_LINES][RATING_VALUE_BYTES] = {};
};

PANEL panels[RATING_PANEL_SLOTS];
int32_t panel_count = 0;
// Texture references taken per bar type since the last release.
int32_t held_textures[12] = {};

bool weight_kind(int32_t kind) { return kind == WEIGHT_KINDS[0] || kind == WEIGHT_KINDS[1]; }

PANEL* panel_at(int32_t panel) { return panel >= 0 && panel < panel_count ? &panels[panel] : nullptr; }

ROW* row_at(int32_t panel, int32_t row) {
  PANEL* p = panel_at(panel);
  return p != nullptr && row >= 0 && row < p->row_count ? &p->rows[row] : nullptr;
}

void place_text(MENU_ICON* icon, int32_t x, int32_t y) {
  // Panels without a value column have no value icon, and their rows still pass through here on
  // each draw.
  if (icon == nullptr) return;
  icon->x = static_cast<int16_t>(scale_x(x));
  icon->y = static_cast<int16_t>(scale_y(y));
  compute_icon_box(icon);
}

// The buffer must outlive the icon: rating_bar_draw changes a row's text by writing into the same
// buffer.
MENU_ICON* add_text(const TEXT_STYLE& style, char* text, int32_t x, int32_t y, const char* label) {
  MENU_ICON* icon = new_text_icon(style, text, 0, label);
  add_icon(icon, scale_x(x), scale_y(y), 0);
  return icon;
}

void add_label(PANEL& p, const TEXT_STYLE& style, const char* text, int32_t x, int32_t y) {
  // Lines beyond the array are dropped.
  if (p.label_count >= LABEL_LINES) return;
  char* buffer = p.label_texts[p.label_count];
  std::snprintf(buffer, RATING_VALUE_BYTES, "%s", text);
  p.labels[p.label_count++] = add_text(style, buffer, x, y, "rating_bars_label_icon");
}

// The label column: the backs' kinds under their heading, a blank line, the forwards' under theirs.
void add_label_list(PANEL& p, const TEXT_STYLE& style, int32_t letter_height) {
  const RATING_BARS_LAYOUT& l = p.layout;
  const int32_t x = l.x + l.label_x_offset - 100;
  // Lines never sit closer than a letter's height: a row step of 10 with letters 14 high gives 14.
  const int32_t step = l.row_step > letter_height ? l.row_step : letter_height;
  int32_t y = l.y - l.bar_height;
  add_label(p, style, "Backs :", x, y);
  for (int32_t kind = 0; kind <= LAST_BACKS_KIND; ++kind) {
    // The step is added inside the call, so a kind that is not shown takes up no line.
    if (stat_kind_flag(kind, l.flags)) add_label(p, style, KIND_LABELS[kind], x, y += step);
  }
  add_label(p, style, BLANK_LINE, x, y += step);
  add_label(p, style, "Forwards :", x, y += step);
  for (int32_t kind = LAST_BACKS_KIND + 1; kind < RATING_KINDS; ++kind) {
    if (stat_kind_flag(kind, l.flags)) add_label(p, style, KIND_LABELS[kind], x, y += step);
  }
}

// A copy of the bar type's marker, zoomed so that its picture spans the bar's height.
MENU_ICON* add_marker(const RATING_BARS_LAYOUT& l, int32_t row_y) {
  const bool wide = l.bar_type >= 3 && l.bar_type <= 5;
  MENU_ICON* marker =
      copy_icon(&icon_template(wide ? TEMPLATE_STAT_BAR_MARKER_WIDE : TEMPLATE_STAT_BAR_MARKER), "stat_between_icons");
  const ICON_STATE_SLOT& slot = marker->slots[ICON_IDLE];
  const void* frame = slot.frames != nullptr ? slot.frames[0] : nullptr;
  const int32_t width = frame != nullptr ? sprite_frame_width(frame) : 0;
  // A picture as wide as the bar is high gives 256, and one of 32 on a bar of 16 gives 512. The
  // cap keeps the result within 16 bits. Without a frame or a bar height the template's own scale
  // stays.
  if (width > 0 && l.bar_height > 0) marker->scale = static_cast<uint16_t>(std::min(width * 256 / l.bar_height, 0xFFFF));
  add_icon(marker, scale_x(l.x), scale_y(row_y - l.bar_height / 2 - 50), 0);
  return marker;
}

// The icons are freed before the reset, which drops the pointers to them. The sliders are not
// touched here, as they were created in the caller's control list.
void free_panel(PANEL& p) {
  for (int32_t r = 0; r < p.row_count; ++r) {
    free_live_icon(p.rows[r].marker);
    free_live_icon(p.rows[r].value);
  }
  for (int32_t i = 0; i < p.label_count; ++i) free_live_icon(p.labels[i]);
  p = PANEL();
}

}  // namespace

// Starts from all bits and clears those that would show kind 10 or 11. Trying each bit alone
// leaves the link between bits and kinds to stat_kind_flag.
uint32_t squad_rating_flags() {
  uint32_t flags = ~0u;
  for (int32_t kind : {10, 11}) {
    for (int32_t bit = 0; bit < 32; ++bit) {
      if (stat_kind_flag(kind, 1u << bit)) flags &= ~(1u << bit);
    }
  }
  return flags;
}

void rating_value_text(int32_t kind, int32_t value, char out[RATING_VALUE_BYTES]) {
  if (value <= 0) {
    std::snprintf(out, RATING_VALUE_BYTES, " ");
    return;
  }
  const int32_t low = stat_minimum(kind), high = stat_maximum(kind);
  // The value is a percentage of the kind's range: for a range of 150 to 210, a value of 50 shows
  // as 180.
  const int32_t shown = static_cast<int32_t>(std::lround(low + (high - low) * static_cast<double>(value) / 100.0));
  const char* unit = weight_kind(kind) ? "kg" : kind == HEIGHT_KIND ? "cm" : "%";
  std::snprintf(out, RATING_VALUE_BYTES, "%d%s", static_cast<int>(shown), unit);
}

int32_t build_rating_bars_panel(CONTROL_LIST* controls, PLAYER_STATS& record, const TEXT_STYLE& style,
                                const RATING_BARS_LAYOUT& layout) {
  // Returns -1 before a slot is taken, so a failed call leaves the panels as they were.
  if (controls == nullptr || panel_count >= RATING_PANEL_SLOTS) return -1;
  const int32_t index = panel_count++;
  PANEL& p = panels[index];
  p = PANEL();
  p.record = &record;
  p.layout = layout;
  // The font is selected before the alphabet is measured, so the height belongs to the style used
  // for the texts.
  select_font(front_end_font(style.fonts[0]));
  const int32_t letter_height = text_height(ALPHABET);
  for (int32_t kind = 0; kind < RATING_KINDS; ++kind) {
    if (!stat_kind_flag(kind, layout.flags)) continue;
    ROW& row = p.rows[p.row_count];
    row.kind = kind;
    // row_count counts only the kinds shown, so hidden ones leave no gap. With y 100, step 20 and
    // a forwards offset of 30, a forwards kind in the third row lands at 170.
    row.y = layout.y + layout.row_step * p.row_count + (kind > LAST_BACKS_KIND ? layout.forwards_offset : 0);

    MENU_CONTROL* definition = nullptr;
    new_control_def(CONTROL_SLIDER, &definition);
    auto* sd = control_body<SLIDER_BODY>(definition);
    // The slider itself is not seen. It is there to follow the value and call rating_bar_draw.
    sd->header.flags = SLIDER_INVISIBLE;
    sd->x = layout.x;
    sd->y = row.y;
    sd->minimum = stat_minimum(kind);
    sd->maximum = stat_maximum(kind);
    // A kind outside the record's mode has no value: its bar stays empty.
    int32_t* value = stat_value_address(kind, record);
    if (value != nullptr) sd->value = value;
    // These two numbers are how rating_bar_draw finds its row again.
    sd->user[0] = index;
    sd->user[1] = p.row_count;
    sd->change = rating_bar_draw;
    create_control(controls, nullptr, CONTROL_SLIDER, definition, nullptr);
    free_control_def(&definition);
    row.marker = add_marker(layout, row.y);

    if (layout.value_column) {
      std::snprintf(row.text, RATING_VALUE_BYTES, "         ");
      // Gap and letter height add up to the row step. This is only a starting place, since each
      // draw puts the text beside its own bar.
      const int32_t gap = layout.row_step - letter_height;
      row.value = add_text(style, row.text, layout.x + layout.value_x_offset - 100,
                           layout.y - layout.bar_height + (gap + letter_height) * p.row_count, "rating_bars_value_icon");
    }
    // Raised last, because the slider data and the positions above use it as this row's index.
    ++p.row_count;
  }
  if (layout.label_list) add_label_list(p, style, letter_height);
  // Taken once for the panel, not once for each row.
  rating_bar_acquire(layout.bar_type);
  return index;
}

void rating_bar_acquire(int32_t bar_type) {
  HUD_BAR* bar = hud_bar(bar_type);
  // A bar that was never built has no texture to take.
  if (bar == nullptr || bar->texture_name[0] == 0) return;
  acquire_hud_bar_texture(*bar);
  // Counted so that rating_bar_release can give back exactly as many references as were taken.
  ++held_textures[bar_type];
}

void rating_bar_draw(MENU_CONTROL*, int32_t x, int32_t y, int32_t panel, int32_t row, int32_t value) {
  ROW* r = row_at(panel, row);
  // A slider that outlives its panel finds no row and draws nothing.
  if (r == nullptr) return;
  const RATING_BARS_LAYOUT& l = panels[panel].layout;
  // A kind without a value in this record is treated as 0, whatever number the slider passes in.
  if (stat_value_address(r->kind, *panels[panel].record) == nullptr) value = 0;
  r->drawn_value = value;
  if (HUD_BAR* bar = hud_bar(l.bar_type); bar != nullptr) {
    draw_hud_bar(*bar, static_cast<float>(x), static_cast<float>(y), static_cast<float>(l.bar_width),
                 static_cast<float>(l.bar_height), static_cast<float>(value));
  }
  char shown[RATING_VALUE_BYTES];
  rating_value_text(r->kind, value, shown);
  if (value <= 0) {
    std::snprintf(r->text, RATING_VALUE_BYTES, "%s", shown);
    // An empty bar has no end to stand beside, so its blank text is moved to the parked position.
    place_text(r->value, RATING_TEXT_PARKED_X, y - l.bar_height / 2);
  } else {
    std::snprintf(r->text, RATING_VALUE_BYTES, "    %.24s", shown);
    // The text follows the end of the filled part: with x 100, width 200 and value 50 it is placed
    // at 200.
    place_text(r->value, x + l.bar_width * value / 100, y - l.bar_height / 2);
  }
}

void rating_bar_release(int32_t bar_type) {
  if (HUD_BAR* bar = hud_bar(bar_type); bar != nullptr) {
    // Runs the count down to 0, so a second release of the same type gives nothing back twice.
    for (; held_textures[bar_type] > 0; --held_textures[bar_type]) release_hud_bar_texture(*bar);
  }
  if (panel_count == 0) return;
  // The panels are freed whatever their bar type, so their indices are no longer valid after a
  // release of any one type.
  for (int32_t i = 0; i < panel_count; ++i) free_panel(panels[i]);
  panel_count = 0;
}

int32_t rating_panel_count() { return panel_count; }

int32_t rating_panel_rows(int32_t panel) {
  const PANEL* p = panel_at(panel);
  return p != nullptr ? p->row_count : 0;
}

// A row that does not exist gives the default view. The text pointer leads into the panel and is
// good only until the release.
RATING_ROW_VIEW rating_row_view(int32_t panel, int32_t row) {
  RATING_ROW_VIEW view;
  const ROW* r = row_at(panel, row);
  if (r == nullptr) return view;
  view.kind = r->kind;
  view.y = r->y;
  view.text = r->text;
  if (r->value != nullptr) {
    view.text_x = r->value->x;
    view.text_y = r->value->y;
  }
  view.drawn_value = r->drawn_value;
  view.has_marker = r->marker != nullptr;
  return view;
}

// Lines are counted as laid out, headings and the blank line included.
const char* rating_label(int32_t panel, int32_t line) {
  const PANEL* p = panel_at(panel);
  return p != nullptr && line >= 0 && line < p->label_count ? p->label_texts[line] : nullptr;
}

int32_t rating_label_count(int32_t panel) {
  const PANEL* p = panel_at(panel);
  return p != nullptr ? p->label_count : 0;
}
