#include "match_model/team.h"

#include <cstdio>

#include "core/fatal_error.h"
#include "match_model/animation_seam.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"
#include "match_model/squad.h"

TEAM teams[2];

// Any index other than 1 gives the home team, so the result is always a valid reference.
TEAM& team_at(int32_t team_index) { return teams[team_index == 1 ? 1 : 0]; }

TEAM::TEAM() {
  // The index comes from the object's own address, so a TEAM outside the global pair would count
  // as team 0.
  const int32_t index = this == &teams[1] ? 1 : 0;
  team_index = index;
  opponents = &teams[1 - index];
  for (int s = 0; s < TEAM_SIZE; ++s) {
    PLAYER& p = players[s];
    // Numbers the poses across both teams: away slot 3 gets 18.
    p.pose = index * TEAM_SIZE + s;
    p.appearance.model_word = 0;
    by_ball_distance[s] = &p;
    by_target_distance[s] = &p;
    lateral_order[s] = &p;
    along_order[s] = &p;
    saved_lateral_order[s] = &p;
    formation_slot_map[s] = static_cast<uint8_t>(s);
  }
  for (int c = 0; c < CONTROLLER_SLOTS; ++c) controller_device[c] = NO_CONTROLLER_DEVICE;
  mood_flags = clear_flags_keep_bit7(mood_flags);
}

void TEAM::init(int32_t index, int32_t side_value, SQUAD* squad_value) {
  if (squad_value == nullptr || squad_value->is_empty()) {
    // Players bound to an empty squad would have no height, no speed and no ratings to read.
    char text[96];
    std::snprintf(text, sizeof text, "Team %d has no squad to play with (team id %d).", static_cast<int>(index),
                  squad_value == nullptr ? -1 : static_cast<int>(squad_value->team_id));
    fatal_error_text(text, 0, 0, __FILE__, __LINE__);
  }
  team_index = index;
  clear_last_match_play();
  support_spacing = 2.5f;
  contest_group.lead_player = nullptr;
  contest_group.next_lead_player = nullptr;
  opponents = &team_at(1 - index);
  contest_group.reset_and_detach();
  squad = squad_value;
  side = side_value;

  const float strength = match_seam().team_strength(team_index);
  const int32_t kit_flag = team_index == 0 ? 1 : 0;
  for (int s = 0; s < TEAM_SIZE; ++s) {
    PLAYER& p = players[s];
    p.init(team_index, s, side);
    p.pose = team_index * TEAM_SIZE + s;
    p.attributes.entry_time = 0.0f;
    p.squad_player = squad->player(s);
    presentation_seam().build_numbered_appearance_words(p.appearance, p.squad_player, s);
    p.reset_state(strength, kit_flag, VECTOR_3D(2.0f * static_cast<float>(s), 0.0f,
                                                 10.0f * static_cast<float>(team_index)));
  }
  for (int i = 0; i < 22; ++i) squad->players[i].squad_index = static_cast<uint8_t>(i);

  float kicking_sum = 0.0f;
  for (int s = 0; s < TEAM_SIZE; ++s) kicking_sum += static_cast<float>(squad->players[s].ratings[RATING_KICKING]);
  average_rating = kicking_sum * 0.06666667f;

  set_play_control.init(this);

  set_formation(get_formation_table(0), VECTOR_3D(0.0f, 0.0f, 20.0f), 0);
  place_in_formation();
  for (PLAYER& p : players) p.kinematics.heading = 0.0f;

  kicker_slot = squad->kicker_slot;
  catcher = nullptr;
  intended_receiver = nullptr;
  contest_active = 1;
  substitution_count = 0;

  chaser_selection.bind(this);
  back_line.team = this;
  mood_flags = clear_flags_keep_bit7(mood_flags);
}

// What a match leaves in the team as it was played, back to how a newly built team has it, so that
// a later match in the same run plays as the first would: the lists in slot order, the players'
// clips, the loose-ball contest, the receivers and runners, the defence and the support shape.
void TEAM::clear_last_match_play() {
  for (int s = 0; s < TEAM_SIZE; ++s) {
    PLAYER* p = &players[s];
    by_ball_distance[s] = by_target_distance[s] = lateral_order[s] = along_order[s] = saved_lateral_order[s] = p;
    // The last clip and any blend out of it, which the player's reset would read, and what his
    // movement and decisions kept of the last match.
    p->anim_state.reset();
    p->anim_switch_time = 0.0f;
    p->clip_end_fraction = 0.0f;
    p->kinematics = KINEMATIC_STATE{};
    p->move_target = VECTOR_3D();
    p->desired_heading = p->animated_heading = p->kept_speed = 0.0f;
    p->run_target_distance_sq = p->run_speed_ceiling = 0.0f;
    p->arrival_time = 0.0f;
    for (int32_t& space : p->space_ahead) space = 0;
    p->composure = p->kick_decision_rating = 0;
    p->catch_aim_set = 0;
    p->catch_aim = VECTOR_3D();
    p->steering_requested = 0;
    p->steering_point = VECTOR_3D();
  }
  defence_state = 2;
  for (PLAYER*& option : pass_options) option = nullptr;
  best_receiver = nullptr;
  support_runners[0] = support_runners[1] = nullptr;
  respect_offside = 0;
  new_contest = 0;
  early_runners_sent = 0;
  wins_race_to_ball_flag = 0;
  scrum_half_kept_out = 0;
  near_own_line = 0;
  switch_candidate = nullptr;
  support_shape = 0;
}

int32_t TEAM::get_team_id() const { return squad != nullptr ? squad->team_id : NO_TEAM_ID; }

int32_t TEAM::get_team_ranking() const { return squad != nullptr ? squad->ranking : 0; }

void TEAM::reload_kicker() {
  if (squad != nullptr) kicker_slot = squad->kicker_slot;
}

void TEAM::change_ends() {
  side = side == 0 ? 1 : 0;
  // Players carry their own copy of side, which must change together with the team's.
  for (PLAYER& player : players) player.side = side;
}

// x runs from -50 to 50 between the lines: at x = 20, side 0 is 70 from its own line and side 1 is
// 30.
float TEAM::distance_from_own_line(float x) const { return (side == 1 ? -x : x) + 50.0f; }
