// The two sides on the pitch: a global pair built before the program starts, bound to their
// squads and laid out at every match start. A team holds its fifteen players by value, the lists
// the tactics walk, its formation and its tactical sub-records.
#pragma once
#include <cstdint>

#include "match_model/back_line.h"
#include "match_model/chaser_selection.h"
#include "match_model/contest_group.h"
#include "match_model/formations.h"
#include "match_model/player.h"
#include "match_model/set_play_control.h"

struct SQUAD;

constexpr int TEAM_SIZE = 15;
constexpr int CONTROLLER_SLOTS = 16;
constexpr int32_t NO_CONTROLLER_DEVICE = 58;
constexpr int32_t FULL_BACK_SLOT = 14;
constexpr int32_t SCRUM_HALF_SLOT = 8;

// Formation positions beyond these are pulled in toward them.
constexpr int32_t SQUEEZE_BOUND_X = 52;
constexpr int32_t SQUEEZE_BOUND_Z = 24;
constexpr float SQUEEZE_FACTOR = 0.3f;

using PLAYER_LIST = PLAYER* [TEAM_SIZE];
using PLAYER_COMPARISON = bool (*)(const PLAYER* earlier, const PLAYER* later);

struct TEAM {
  // 0 attacks toward +x, 1 toward -x; -1 before the first match.
  int32_t side = -1;
  int32_t team_index = 0;
  TEAM* opponents = nullptr;
  SQUAD* squad = nullptr;
  int32_t defence_state = 2;
  PLAYER players[TEAM_SIZE];
  PLAYER_LIST by_ball_distance;
  PLAYER_LIST by_target_distance;
  PLAYER_LIST lateral_order;
  PLAYER_LIST along_order;
  const FORMATION* formation = nullptr;
  float formation_base_x = 0.0f;
  float formation_base_z = 0.0f;
  uint8_t formation_mirror = 0;
  uint8_t formation_slot_map[TEAM_SIZE] = {};
  uint8_t touchline_squeeze = 0;
  uint8_t squeeze_after_scrum_half = 0;
  PLAYER* pass_options[6] = {};
  PLAYER* best_receiver = nullptr;
  PLAYER* catcher = nullptr;
  PLAYER* support_runners[2] = {};
  PLAYER* intended_receiver = nullptr;
  uint8_t respect_offside = 0;
  uint8_t new_contest = 0;
  uint8_t early_runners_sent = 0;
  uint8_t wins_race_to_ball_flag = 0;
  uint8_t contest_active = 0;
  // Keeps the scrum-half out of the catcher's choice, and the ball came within 8 m of the team's
  // own try line at a restart: both cleared with the contest; nothing turns the first on yet.
  uint8_t scrum_half_kept_out = 0;
  uint8_t near_own_line = 0;
  int32_t kicker_slot = 0;
  float average_rating = 0.0f;
  PLAYER_LIST saved_lateral_order;
  uint8_t controller_attached[CONTROLLER_SLOTS] = {};
  PLAYER* controlled_player[CONTROLLER_SLOTS] = {};
  int32_t controller_device[CONTROLLER_SLOTS] = {};
  uint8_t slot_human[TEAM_SIZE] = {};
  int32_t controller_count = 0;
  int32_t next_controller = 0;
  uint8_t reassign_controllers = 0;
  PLAYER* switch_candidate = nullptr;
  uint8_t substitution_pending = 0;
  int32_t substitution_slots[2] = {};
  uint8_t injury_pending = 0;
  int32_t injured_slot = 0;
  int32_t substitution_count = 0;
  SET_PLAY_CONTROL set_play_control;
  CHASER_SELECTION chaser_selection;
  BACK_LINE back_line;
  uint32_t mood_flags = 0;
  int32_t support_shape = 0;
  float support_spacing = 0.0f;
  CONTEST_GROUP contest_group;

  TEAM();
  TEAM(const TEAM&) = delete;
  TEAM& operator=(const TEAM&) = delete;

  // Binds the team to its squad and lays it out for a match. An empty squad is fatal.
  void init(int32_t index, int32_t side_value, SQUAD* squad_value);
  // The state the last match left as it was played, cleared as init begins.
  void clear_last_match_play();
  int32_t get_team_id() const;
  int32_t get_team_ranking() const;
  int32_t get_kicker_slot() const { return kicker_slot; }
  void reload_kicker();
  // The ends change for the second half: the team and every player attack the other way.
  void change_ends();
  float distance_from_own_line(float x) const;
  float distance_to_opponent_line(float x) const { return 100.0f - distance_from_own_line(x); }
  const FORMATION* get_formation() const { return formation; }
  int32_t get_substitution_count() const { return substitution_count; }
  bool wins_race_to_ball() const { return wins_race_to_ball_flag != 0; }
  PLAYER* get_best_receiver() const { return best_receiver; }
  void set_intended_receiver(PLAYER* player) { intended_receiver = player; }

  // Lists and spatial queries.
  void resort_players();
  void save_lateral_order();
  bool has_player_near_ball(float d) const;
  // Opponents inside the box, in tens.
  int32_t count_opponents_in_box(const VECTOR_3D& centre, float half_length, float half_width) const;
  PLAYER* find_offside_player_near(const VECTOR_3D& point, float d) const;
  void suggest_switch_player();
  void suggest_chaser_switch();
  void suggest_free_switch();
  void suggest_target_switch();
  float pack_strength() const;
  bool outweighs_opponents() const;
  bool prefers_scrum() const;
  void clear_all_commit_bits();
  void clear_commits_and_chasers();
  // Every list fully re-sorted after the whole team moved at once.
  void resort_all_lists();

  // Pass options: up to three receivers each side of the carrier (the holder when none is given),
  // entries 0-2 the side of decreasing z for side 0 (increasing for side 1), 3-5 the other, each
  // filled outward.
  void find_pass_receivers(PLAYER* carrier, bool only_free);
  void choose_best_receiver(PLAYER* carrier);
  // Side selector 1 the first side, else the second; the deepest filled entry up to depth (0-2).
  PLAYER* get_pass_receiver(int32_t side_selector, int32_t depth) const;
  // For a team with a controller: the pass options' markers and the best receiver's.
  void mark_human_players(bool show_options, bool show_best_receiver) const;

  // The loose ball: each tick who goes for it (a catcher, and for a high kick two runners).
  void contest_loose_ball();

  // Rucks, mauls and scrums (contest_group.cpp). The configurations take the contest phases'
  // binding offsets, one per place, and reset the group with one place open.
  void reset_contest_group();
  void set_ruck_group(const VECTOR_3D* offsets);
  void set_maul_group(const VECTOR_3D* offsets);
  void set_lineout_maul_group(const VECTOR_3D* offsets);
  // A support shape drawn at random, 2.5 m apart.
  void pick_support_shape();
  // Each tick of a forming or running contest at the point (and of open play round the ball): the
  // committed players run to the support shape, and outside open play the onside ones are
  // committed and the lead and second joiners chosen. False in open play, and when the lead is
  // the scrum-half with nobody behind him.
  bool commit_players_to_contest(const VECTOR_3D& point);
  // The lead joiner (the second joiner when the lead is the scrum-half) runs to bind at the next
  // place, and the second joiner moves up.
  void send_next_binder();
  void hand_over_contest_lead(PLAYER* player);
  void update_contest_outcome();
  // Whether a player facing the ball could reach it within t seconds below his running speed.
  bool any_player_can_reach_ball(float t) const;

  // Formation placement and group orders.
  void set_formation(const FORMATION* table, const VECTOR_3D& base, uint8_t mirror);
  uint8_t get_formation_mirror() const { return formation_mirror; }
  void set_formation_slot(int32_t player_slot, int32_t formation_slot);
  PLAYER* find_player_by_formation_slot(int32_t formation_slot);
  // A base of none means the formation's own base point.
  float get_formation_x(int32_t slot, const float* base) const;
  float get_formation_z(int32_t slot, const float* base) const;
  void disable_formation_squeeze() { touchline_squeeze = 0; }
  void defer_squeeze_to_backs();
  void place_in_formation();
  void place_scrum_pack();
  void place_lineout_players();
  void send_players_to_formation(int32_t speed_class_index, int32_t hold);
  void send_players_to_formation_at(const VECTOR_3D* mark);
  void shift_players_along(int32_t speed_class_index, float distance);
  void set_defensive_line(int32_t wide);
  void idle_all();
  void force_idle_all(float wait);
  void idle_backs();
  void act_one_others_stand(int32_t slot, const PLAYER_ACTION& action);
  // At a kick (kick_roles.cpp): the kick is offered to the kicker's slot in slot order, so the
  // slots before him see his old action; the others fidget unless he is already kicking from the
  // hand or kicking off.
  void act_kicker_others_idle(int32_t kicker_slot_index, const PLAYER_ACTION& kick);
  // Once the ball is away (the loose ball contested first when it was kicked): the forwards go to
  // the landing, or beside it on the touchline or dead-ball line; the backs stand.
  void send_players_to_kick_landing(const VECTOR_3D& landing);
  // The forwards far from the point jog there, the near ones of slots 0-2 run in or, within 6 m,
  // stop; the rest of the near ones fidget; the backs stand.
  void send_nearest_to_point(const VECTOR_3D& point);
  void close_action_windows();

  // Controller bindings. A controller slot is the number of its input device (0-15); the slot's
  // controller_device holds the indicator the match shows for it (36-39). A team without an
  // attached controller is played by the computer.
  int32_t get_controller_count() const { return controller_count; }
  // Binds the lowest player no controller holds (none when every player is held). Refused for a
  // slot outside 0-15 and when 16 controllers are attached; attaching an attached slot again only
  // changes its indicator.
  void attach_controller(int32_t slot, int32_t indicator);
  bool is_slot_human(int32_t player_slot) const;
  // The k-th attached slot in slot order and its player; slot 16 and none past the last one.
  void get_controller_slot(int32_t k, int32_t& slot, PLAYER*& player) const;
  // Refused (false) when another slot holds the player, or he is not of this team; none unbinds.
  // With start_marker his control marker starts large and shrinks.
  bool set_controlled_player(int32_t slot, PLAYER* player, int32_t start_marker);
  // Every slot lets its player go until the next bind_pending_controllers.
  void release_controlled_players();
  void request_controller_reassign() { reassign_controllers = 1; }
  // After a release: each attached slot without a player takes the next free player from the
  // scrum-half on, going round to slot 0 past the full-back.
  void bind_pending_controllers();
  int32_t get_controller_device(int32_t slot) const;
  // Round robin over the attached slots: the next one by rank, and that rank.
  int32_t next_controller_slot(int32_t& rank);
  // Marker 41: arrows toward the controlled players the camera does not see.
  void mark_offscreen_controlled_players();
  // At the match's end: a computer team again, with the players' models let go.
  void reset_controllers();

  // Substitutions and injury replacements (substitutions.cpp). Squad slots 0-14 are on the field,
  // 15-21 on the bench; slots outside 0-21 change nothing. A field and a bench slot queue a
  // replacement for the next stoppage, two field slots swap at once, two bench slots queue
  // nothing; any of them reloads the kicker and adds 10 s to the half. Equal slots change nothing
  // and answer 0, the others 1.
  int32_t request_substitution(int32_t a, int32_t b);
  bool is_substitution_pending() const { return substitution_pending != 0; }
  bool is_injury_replacement_pending() const { return injury_pending != 0; }
  // Two players on the field change slots: each keeps his place, motion and shirt.
  void swap_players(int32_t a, int32_t b);
  // The queued replacement comes on in the outgoing player's place, motion, action, attributes and
  // shirt, and is announced.
  void carry_out_substitution();
  // A person's team is asked for the replacement; the computer takes the first one not marked
  // from the order for the injured player's position (none left: the injury stays pending).
  void handle_injury();
  void replace_injured_with(int32_t bench_slot);
  void clear_substitution_flags() { substitution_pending = injury_pending = 0; }
  void swap_player_stats(int32_t a, int32_t b);

 private:
  void offer_idle(PLAYER& player, int32_t priority, float wait);
  // Makes the player the contest lead (stopping his animated move), or nobody.
  void set_contest_lead(PLAYER* lead);
  void mark_switch_candidate(PLAYER* candidate);
};

// Home (0) and away (1).
extern TEAM teams[2];
TEAM& team_at(int32_t team_index);

// Every attached controller of the team is let go.
void detach_team_controllers(TEAM& team);

// Neighbour passes until one swaps nothing; a comparison that holds swaps.
void bubble_sort_players(PLAYER_LIST& list, PLAYER_COMPARISON earlier_after_later);
// Gaps 7, 3 and 1.
void shell_sort_players(PLAYER_LIST& list, PLAYER_COMPARISON earlier_after_later);
bool compare_players_by_x(const PLAYER* earlier, const PLAYER* later);
bool compare_players_by_z(const PLAYER* earlier, const PLAYER* later);
bool compare_players_by_ball_distance(const PLAYER* earlier, const PLAYER* later);
bool compare_players_by_landing_distance(const PLAYER* earlier, const PLAYER* later);
