// Lists: a box of further controls laid out down the page, with a vertical and a horizontal scroll bar
// when the content outgrows the box; the vertical bar also takes the page keys.
#include <algorithm>

#include "engine/window_shell.h"
#include "menu/control_tree.h"
#include "menu/menu_navigation.h"

namespace control_tree {
namespace {

// The list whose vertical bar last installed the page callbacks: only it may clear them.
LIST_BODY* page_owner = nullptr;

LIST_BODY* list_of_owner(void* owner) { return static_cast<LIST_BODY*>(owner); }

}  // namespace

int32_t list_content_height(const LIST_BODY* l) {
  int32_t height = l->start_offset + l->end_margin;
  for (CONTROL_NODE* n = l->items != nullptr ? l->items->first : nullptr; n != nullptr; n = n->next) {
    height += control_height(n->control) + l->spacing;
  }
  return height;
}

namespace {

// The list whose vertical bar the page callbacks belong to scrolls by the focused item.
void scroll_page_owner(int32_t direction) {
  LIST_BODY* l = page_owner;
  if (l == nullptr || l->vertical_bar == nullptr) return;
  int32_t step = l->spacing;
  for (CONTROL_NODE* n = l->items != nullptr ? l->items->first : nullptr; n != nullptr; n = n->next) {
    const MENU_CONTROL* item = n->control;
    if (item->kind == CONTROL_TEXT_ENTRY && &static_cast<TEXT_ENTRY_BODY*>(item->body)->field == current_icon) {
      step += control_height(item);
      break;
    }
    if (n->next == nullptr) step += control_height(item);
  }
  SLIDER_BODY* bar = l->vertical_bar;
  l->vertical_value = clamp_value(bar, l->vertical_value + direction * step);
  l->scroll = l->vertical_value;
  hide_list_control(l);
  show_list_control(l);
}

void page_previous(MENU_SCREEN*) { scroll_page_owner(-1); }
void page_next(MENU_SCREEN*) { scroll_page_owner(1); }
void page_nothing(MENU_SCREEN*) {}

void bar_moved(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  SLIDER_BODY* bar = slider_of(icon);
  LIST_BODY* l = list_of_owner(bar->parts.second_owner);
  if (l == nullptr) return;
  if (bar == l->vertical_bar) {
    l->scroll = *bar->value;
  } else {
    l->x = -*bar->value;  // the list moves across under its box
  }
  hide_list_control(l);
  show_list_control(l);
}

}  // namespace

int32_t widest_item(const LIST_BODY* l) {
  int32_t widest = 0;
  for (CONTROL_NODE* n = l->items->first; n != nullptr; n = n->next) widest = std::max(widest, control_width(n->control));
  return widest;
}

namespace {

SCROLL_BAR vertical_of(LIST_BODY* l) {
  return {l->header.owner, l, bar_moved, &l->vertical_bar, &l->vertical_value, &l->vertical_parts,
          l->vertical_bar_flags, l->vertical_bar_x, l->vertical_bar_y, 1, list_content_height(l),
          l->box_bottom - l->box_top, -1};
}

}  // namespace

SCROLL_BAR horizontal_of(LIST_BODY* l) {
  return {l->header.owner, l, bar_moved, &l->horizontal_bar, &l->horizontal_value, &l->horizontal_parts,
          l->horizontal_bar_flags, l->horizontal_bar_x, l->horizontal_bar_y, 0, widest_item(l),
          l->box_right - l->box_left, -1};
}

void release_page_callbacks(const LIST_BODY* l) {
  if (page_owner != l) return;
  previous_page_callback = next_page_callback = page_up_callback = page_down_callback = nullptr;
  page_owner = nullptr;
}

namespace {

void lay_out_scroll_bars(LIST_BODY* l) {
  if ((l->header.flags & LIST_NO_VERTICAL_BAR) == 0) {
    if (lay_out_bar(vertical_of(l))) {
      previous_page_callback = page_previous;
      next_page_callback = page_next;
      page_up_callback = page_down_callback = page_nothing;
      page_owner = l;
    } else {
      release_page_callbacks(l);  // only the list that set them clears them
    }
  }
  if ((l->header.flags & LIST_NO_HORIZONTAL_BAR) == 0) lay_out_bar(horizontal_of(l));
}

}  // namespace
}  // namespace control_tree

using namespace control_tree;

void show_list_control(LIST_BODY* l) {
  MENU_CONTROL* control = l->header.owner;
  if ((l->header.flags & LIST_KEEP_CLIP) == 0 && l->clip > 0) {
    clip_rect_set(l->clip, l->box_top, l->box_left, l->box_bottom, l->box_right);
  }
  const int32_t content = list_content_height(l);
  if (l->box_bottom - l->box_top > content) l->scroll = 0;
  int32_t y = l->start_offset - l->scroll;
  for (CONTROL_NODE* n = l->items->first; n != nullptr; n = n->next) {
    set_control_layout(n->control, 0, y);
    show_control(n->control);
    y += control_height(n->control) + l->spacing;
  }
  lay_out_scroll_bars(l);
  l->shown = 1;
  (void)control;
}

void hide_list_control(LIST_BODY* l) {
  for (CONTROL_NODE* n = l->items->first; n != nullptr; n = n->next) hide_control(n->control);
  l->shown = 0;
}