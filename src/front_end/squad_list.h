// The squad list: a team's matchday squad by slot (the fifteen on the field, slots 0-14, and the
// seven replacements, 15-21), the current player's details and rating bars, rearranged by
// dragging a player's name onto another's with the mouse or by selecting two and pressing the swap
// button, under the substitution rules. In a match (the in-game form, the body of the
// substitutions page) every legal move is handed to the match; with an injured player only his
// replacement can be chosen.
#pragma once
#include <cstdint>

#include "front_end/substitution_rules.h"
#include "menu/menu_icons.h"

constexpr float SUBSTITUTION_MESSAGE_SECONDS = 5.0f;
// The front end lists the whole squad: the matchday slots and the unselected players after them.
constexpr int32_t SQUAD_LIST_SLOTS = 47;

// The position diagram of the squad screens: one point per matchday slot, the pack at the top, the
// backs behind it, the bench down the right; each screen places it from its own corner.
inline constexpr int32_t SQUAD_POSITION_DIAGRAM[MATCHDAY_SQUAD_SLOTS][2] = {
    {60, 12},  {85, 12},   {110, 12},  {72, 30},   {98, 30},   {50, 46},   {120, 46},  {85, 50},
    {100, 70}, {120, 86},  {35, 112},  {140, 98},  {160, 108}, {180, 118}, {90, 128},  {195, 10},
    {195, 30}, {195, 50},  {195, 70},  {195, 90},  {195, 110}, {195, 130},
};

void set_team_squad_list_team(int32_t team_id, int32_t unused, int32_t side);
// Builds the list in a form for the team; with an injured slot other than 47 the team, side and
// injured slot are also stored. In game: the injured player's item (for the focus), else none.
MENU_ICON* build_team_squad_list(int32_t form, int32_t team_id, int32_t injured_slot, int32_t side);
void free_team_squad_list();
// Per frame: the devices polled, the shown ratings stepped toward the current player's, a
// running drag stepped, the rule message taken down 5 s after it came.
void team_squad_list_frame();
bool is_team_squad_list_built();

// The drop callback of a drag of a player's name, and its work once the target is known: the
// dragged player's slot onto the target's.
void squad_drop(MENU_ICON* drag_icon);
void squad_drop_slots(int32_t dragged, int32_t target);
// The swap button: the same with the two selected players.
void squad_swap_selected();
// A click on a player's item: his details shown, the selection changed, a drag of his name begun.
void squad_item_click(int32_t slot);
// A click on a slot's position icon of the diagram: his details shown and a drag of his name begun.
void squad_position_click(int32_t slot);
// The position icon of a slot, or none.
MENU_ICON* squad_position_icon(int32_t slot);
// The kicker selector: slot one less (14 after 0) or one more (0 after 14).
void squad_kicker_up();
void squad_kicker_down();
// The front end's rule messages go to the report box, the two lines joined by a blank.
void show_illegal_substitution_message(int32_t message);
// The front end with both teams of the match played by people: the squad written back to its
// file, the other team's squad loaded and the list built again for it.
void switch_squad_team();
// The other team of the current match, or -1 for a team that does not play in it.
int32_t other_match_team(int32_t team);
// The team the list shows (or will show when built).
int32_t squad_list_team();
void hide_illegal_substitution_message();

// What the list shows (tests and the trace).
struct SQUAD_ITEM_VIEW {
  int32_t slot = -1;
  int32_t player_class = CLASS_NONE;
  bool selectable = false;
  bool selected = false;
  const char* name = nullptr;
  int32_t box[4] = {};  // left, top, right, bottom on the screen
};
struct SQUAD_LIST_VIEW {
  bool built = false;
  int32_t form = SQUAD_FORM_IN_GAME;
  int32_t team_id = -1;
  int32_t side = -1;
  int32_t injured_slot = NO_SQUAD_SLOT;
  int32_t current_slot = 0;
  int32_t selections[2] = {NO_SQUAD_SLOT, NO_SQUAD_SLOT};
  int32_t item_count = 0;
  SQUAD_ITEM_VIEW items[SQUAD_LIST_SLOTS];
  int32_t message = -1;  // the rule message shown, -1 none
  const char* message_lines[2] = {};
  int32_t kicker_slot = -1;
  bool kicker_selector = false;
  bool swap_button = false;
  const char* player_text = nullptr;
  const char* position_text = nullptr;
  // The statistic headings shown, and whether they are the forwards'.
  int32_t stat_icons = 0;
  bool forwards_headings = false;
  bool switch_arrow = false;
  int32_t switch_points_right = 0;
  int32_t unselected_scroll = 0;
};
SQUAD_LIST_VIEW squad_list_view();
// The live item of a slot, or none.
MENU_ICON* squad_item_icon(int32_t slot);
