/*
 * Builds the row of tab icons and one shared tooltip icon, and keeps them in a single static
 * record until the bar is hidden. Showing the bar hangs a hover callback on each tab; while a tab
 * has the focus, that callback compares the pointer with the tab's box and rewrites the tooltip's
 * text buffer. Hiding releases the icons and the buffer, and showing always hides first, so one
 * bar exists at a time.
 */
#include "front_end/configuration_tab_bar.h"

#include <cstdio>

#include "core/labelled_allocator.h"
#include "front_end/icon_templates.h"
#include "front_end/input_seam.h"
#include "front_end/string_table.h"
#include "menu/sprite_lists.h"

namespace {

constexpr int32_t TOOLTIP_STRINGS[CONFIGURATION_TABS] = {29, 30, 31, 32};
constexpr int32_t TOOLTIP_BYTES = 256;
// Added to the tab's place in virtual coordinates: the first tab at (224, 451) has its tooltip at
// (184, 416).
constexpr int32_t TOOLTIP_DX = -40, TOOLTIP_DY = -35;
constexpr TEXT_STYLE TOOLTIP_STYLE = {{4, 4, 4, 4, 4}};  // medium, white

struct BAR {
  MENU_ICON* tabs[CONFIGURATION_TABS] = {};
  MENU_ICON* tooltip = nullptr;
  // Allocated when the bar is shown and used by the tooltip icon as its text, so it must outlive
  // that icon.
  char* text = nullptr;
} bar;

// Writes into the existing buffer, cutting text to 255 characters, and recomputes the box because
// text and position have both changed.
void set_tooltip(const char* text, int32_t x, int32_t y) {
  if (bar.tooltip == nullptr) return;
  std::snprintf(bar.text, TOOLTIP_BYTES, "%s", text);
  bar.tooltip->x = static_cast<int16_t>(x);
  bar.tooltip->y = static_cast<int16_t>(y);
  compute_icon_box(bar.tooltip);
}

void clear_tooltip_callback(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { clear_configuration_tooltip(); }

int32_t tab_number(const MENU_ICON* icon) {
  for (int32_t n = 0; n < CONFIGURATION_TABS; ++n) {
    if (bar.tabs[n] == icon) return n;
  }
  return -1;
}

// Runs every frame the tab is focused: the tooltip only while the pointer is inside the tab.
void tab_hover(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  const int32_t n = tab_number(icon);
  if (n < 0 || bar.tooltip == nullptr) return;
  input_services().poll_input_devices();
  int32_t vx = -1, vy = -1;
  const bool readable = input_services().cursor_in_virtual_screen(&vx, &vy);
  for (MENU_ICON* tab : bar.tabs) {
    // Takes the clearing callback off every tab, so that only the tab now focused blanks the
    // tooltip from its idle state.
    if (tab != nullptr) set_icon_callback(tab, ICON_IDLE, nullptr);
  }
  set_icon_callback(icon, ICON_IDLE, clear_tooltip_callback);
  // The pointer arrives in virtual coordinates and is scaled like the tabs' positions before it is
  // compared with the box.
  const int32_t x = scale_x(vx), y = scale_y(vy);
  if (readable && x >= icon->box_left && x <= icon->box_right && y >= icon->box_top && y <= icon->box_bottom) {
    // Taken out before it is added again below, as this branch repeats on each frame the pointer
    // stays inside.
    remove_icon(bar.tooltip);
    const char* name = string_text(TOOLTIP_STRINGS[n]);
    set_tooltip(name != nullptr ? name : "", 0, 0);
    add_icon(bar.tooltip, scale_x(TAB_X[n] + TOOLTIP_DX), scale_y(TAB_Y + TOOLTIP_DY), 0);
    return;
  }
  set_tooltip(" ", 0, 0);
}

}  // namespace

void show_configuration_tab_bar(int32_t result_1, int32_t result_2, int32_t result_3, int32_t result_4, int32_t group) {
  hide_configuration_tab_bar();
  const int32_t results[CONFIGURATION_TABS] = {result_1, result_2, result_3, result_4};
  for (int32_t n = 0; n < CONFIGURATION_TABS; ++n) {
    if (results[n] == TAB_LEFT_OUT) continue;
    char label[48];
    std::snprintf(label, sizeof label, "configuration_tab_%d", static_cast<int>(n + 1));
    MENU_ICON* tab = copy_icon(&icon_template(static_cast<ICON_TEMPLATE_ID>(TEMPLATE_TAB_FIRST + n)), label);
    tab->result = static_cast<uint8_t>(results[n]);
    set_icon_callback(tab, ICON_IDLE, nullptr);
    set_icon_callback(tab, ICON_FOCUSED, tab_hover);
    add_icon(tab, scale_x(TAB_X[n]), scale_y(TAB_Y), group);
    bar.tabs[n] = tab;
  }
  bar.text = static_cast<char*>(mem_alloc(TOOLTIP_BYTES, "current_covered_configuration_icon->text_ptr"));
  bar.text[0] = '\0';
  bar.tooltip = new_text_icon(TOOLTIP_STYLE, bar.text, 0, "current_covered_configuration_icon");
  set_tooltip(" ", 0, 0);
  add_icon(bar.tooltip, 0, 0, 0);
}

// With own_result 16 the four results become 15, 4, 17 and 18; the 4 is TAB_LEFT_OUT. This relies
// on the page results being consecutive in tab order.
void show_configuration_tabs_but(int32_t own_result, int32_t group) {
  int32_t results[CONFIGURATION_TABS];
  for (int32_t n = 0; n < CONFIGURATION_TABS; ++n) {
    const int32_t result = RESULT_AUDIO_PAGE + n;
    results[n] = result == own_result ? TAB_LEFT_OUT : result;
  }
  show_configuration_tab_bar(results[0], results[1], results[2], results[3], group);
}

void hide_configuration_tab_bar() {
  for (MENU_ICON*& tab : bar.tabs) free_live_icon(tab);
  free_live_icon(bar.tooltip);
  // Freed after the tooltip icon that displays it; the null below lets a second hide pass
  // harmlessly.
  if (bar.text != nullptr) mem_free(bar.text);
  bar.text = nullptr;
}

void clear_configuration_tooltip() { set_tooltip(" ", 0, 0); }

// The pointers are borrowed from the bar and hold only until it is next hidden.
TAB_BAR_VIEW configuration_tab_bar_view() {
  TAB_BAR_VIEW view;
  view.shown = bar.tooltip != nullptr;
  for (int32_t n = 0; n < CONFIGURATION_TABS; ++n) view.tabs[n] = bar.tabs[n];
  view.tooltip = bar.text;
  if (bar.tooltip != nullptr) {
    view.tooltip_x = bar.tooltip->x;
    view.tooltip_y = bar.tooltip->y;
  }
  return view;
}

void configuration_tab_bar_reset() {
  hide_configuration_tab_bar();
  bar = BAR();
}
