#pragma once
#include <cstdint>

#include "match_model/set_plays.h"

struct PLAYER;
struct TEAM;

// flags bits.
constexpr uint32_t SET_PLAY_RUNNING = 1u << 0;
constexpr uint32_t SET_PLAY_TRIGGERED = 1u << 1;
constexpr uint32_t SET_PLAY_RECORDED = 1u << 2;

constexpr int32_t SET_PLAY_MENU_ENTRIES = 4;
constexpr int32_t SET_PLAY_HISTORY = 3;
// The menus' own entries (own throw or feed) come from the first eight plays of a kind; a side
// against the throw or feed picks from the last four.
constexpr int32_t SET_PLAY_OWN_CANDIDATES = 8;
constexpr int32_t SET_PLAY_DEFENCE_BASE = 8;
// How long a person has to choose from the menu.
constexpr float SET_PLAY_MENU_SECONDS = 4.5f;
constexpr int32_t SET_PLAY_ROLE_PRIORITY = 300;
constexpr int32_t SET_PLAY_NO_RUN = -1;

// The menu kinds: a lineout with or against the throw, a scrum with or against the feed.
enum SET_PLAY_MENU_KIND : int32_t {
  MENU_LINEOUT_OWN = 0,
  MENU_LINEOUT_AGAINST = 1,
  MENU_SCRUM_OWN = 2,
  MENU_SCRUM_AGAINST = 3,
};

// A team's set-play control: at a lineout or scrum it chooses one of the built-in set plays (a
// person from a four-entry menu, the computer by each play's recent outcomes), applies the play's
// formation round the mark, waits for its trigger, runs each role's list of runs and scores the
// ground the ball gained while it ran; the last three outcomes of every play are kept for the
// computer's next choice.
struct SET_PLAY_CONTROL {
  TEAM* team = nullptr;
  int8_t lineout_history[SET_PLAYS_PER_KIND][SET_PLAY_HISTORY] = {};
  int8_t scrum_history[SET_PLAYS_PER_KIND][SET_PLAY_HISTORY] = {};
  int8_t lineout_average[SET_PLAYS_PER_KIND] = {};
  int8_t scrum_average[SET_PLAYS_PER_KIND] = {};
  int32_t lineout_menu[SET_PLAY_MENU_ENTRIES] = {0, 1, 2, 6};
  int32_t scrum_menu[SET_PLAY_MENU_ENTRIES] = {0, 4, 1, 3};
  const SET_PLAY* play = nullptr;
  int32_t play_index = 0;
  float start_x = 0.0f;
  PLAYER* role_players[SET_PLAY_ROLES] = {};
  int32_t run_indices[SET_PLAY_ROLES] = {SET_PLAY_NO_RUN, SET_PLAY_NO_RUN, SET_PLAY_NO_RUN, SET_PLAY_NO_RUN,
                                         SET_PLAY_NO_RUN};
  SET_PLAY_RUN current_runs[SET_PLAY_ROLES];
  uint32_t flags = SET_PLAY_RECORDED;

  // Lineout menu 0, 1, 2, 6 and scrum menu 0, 4, 1, 3.
  void set_default_menus();
  // Entry 0-3 of a menu; a play outside 0-11 (a configuration file can hold one) or an entry
  // outside 0-3 is refused and changes nothing.
  bool set_lineout_menu_entry(int32_t entry, int32_t play_value);
  bool set_scrum_menu_entry(int32_t entry, int32_t play_value);
  // Binds the control to its team for the coming match: no play, the menu closed, both histories
  // and averages cleared, the run speeds taken from the gait rows.
  void init(TEAM* owner);
  bool is_play_running() const { return (flags & SET_PLAY_RUNNING) != 0; }

  // Called each tick of a lineout or scrum until true: a person's side keeps answering false while
  // its menu is open; the computer picks at once. The device is the person's controller.
  bool choose_lineout_play(bool own_throw, int32_t device);
  bool choose_scrum_play(bool own_feed, int32_t device);
  // Once per tick of the set-piece and open-play phases: the trigger, then each role's runs.
  void update();
  // Ends the running play; with record_outcome its outcome is scored once, if its runs started.
  void finish_play(bool record_outcome);
  int32_t get_selection_index() const { return play_index; }

  // The computer's picks.
  void pick_lineout_play(bool own_throw);
  void pick_scrum_play(bool own_feed);
  // A person's menu of the kind; true once the selection is over.
  bool choose_by_menu(int32_t kind, int32_t device);
  bool check_trigger();
  void run_role_step(int32_t role);
  void load_role_step(int32_t role);
  void score_play();

 private:
  // The chosen play's formation round the pending decision's mark.
  void apply_play(const SET_PLAY& chosen, int32_t index);
  void advance_role(int32_t role);
};

// The run speeds of run kinds 2 and 3, by a run's int parameter (0-3); the same for both teams.
float set_play_run_speed(int32_t index);

// The indices of the own-throw lineout plays (type 0), or own-feed scrum plays (type 2), allowed to
// a team id, in array order, into out (room for twelve); the count.
int32_t list_lineout_plays(int32_t team_id, int32_t* out);
int32_t list_scrum_plays(int32_t team_id, int32_t* out);

// The shared menu state, for tests and the tools: whether a menu is open and the selection over.
bool set_play_menu_open();
bool set_play_selection_over();
float set_play_menu_time_left();
// Back to the state before any match: no menu open, the selection over.
void reset_set_play_menu();

// The set-play control of match team 0 or 1.
SET_PLAY_CONTROL& team_set_play_control(int team_index);
