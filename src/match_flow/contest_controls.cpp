/*
 * Turns a decision about the ball at the base of a contest into an action on the team's lead
 * player. A person's buttons come in through read_ball_play_control and the computer's choice
 * through choose_base_play or choose_ruck_ball_play, and both paths end in perform_base_play. The
 * button tests look up the slot in contest_state.controller, so that has to be filled before they
 * are asked. The pack controls become flags on the contest group. The exit phase releases both
 * packs and hands over to open play.
 */
#include "match_flow/contest_controls.h"

#include <cmath>

#include "actions/base_pickup_pass_action.h"
#include "actions/pack_actions.h"
#include "core/random.h"
#include "match_flow/contest_state.h"
#include "match_flow/match_officials.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/game_actions.h"
#include "match_model/team.h"

CONTEST_EXIT_PHASE contest_exit_phase(PHASE_CONTEST_EXIT);

namespace {

constexpr int32_t BASE_PLAY_PRIORITY = 1000;
constexpr int32_t BALL_PUT_DOWN = 96;
constexpr int32_t SCRUM_BASE_ACTION_KIND = 66;
// The touchlines lie at z = +34.5 and z = -34.5, with z = 0 midway between them.
constexpr float TOUCHLINE_Z = 34.5f;
constexpr float NEAR_TOUCH = 5.0f;
constexpr float NEAR_TRY_LINE = 5.0f;
constexpr float RUN_REVERSAL = 10.0f;
constexpr int32_t RUN_ADVANTAGE = 4;
constexpr int32_t PASS_BACK_DEFENDERS = 4;
constexpr float RUCK_PASS_LIMIT_X = 46.0f;
constexpr int32_t PASS_LIST_DEPTHS = 3;
// The offset between the two blocks of pass_options: list 1 takes entries 0 to 2 and list 0
// entries 3 to 5.
constexpr int32_t PASS_LIST_LENGTH = 3;
constexpr float MOVE_ON_DISTANCE = 20.0f;
constexpr float ALERT_X = 42.0f;

// The controller slot is found by team index but the action is picked by side; the two are
// separate values and must not be swapped.
bool test_team_action(const TEAM& team, int32_t side0_action, int32_t side1_action) {
  const int32_t index = team.team_index == 1 ? 1 : 0;
  return test_control_action(&contest_state.controller[index], team.side == 1 ? side1_action : side0_action);
}

// List 1 is the first block of the team's pass options, list 0 the second, as the receivers'
// lookup reads them.
PLAYER* pass_list_entry(const TEAM& team, int32_t list, int32_t depth) {
  return team.pass_options[(list == 1 ? 0 : PASS_LIST_LENGTH) + depth];
}

bool is_kind(const PLAYER& p, int32_t kind) { return p.current_action != nullptr && p.current_action->kind == kind; }

// Choice 3 or 4: the link's counter and partner, a repeated request one receiver further out.
void link_receiver(TEAM& team, PLAYER& lead, int32_t list, int32_t r) {
  // The counter's sign names the list, negative for list 0 and positive for list 1, and its size
  // is the depth counted from 1.
  const int32_t s = list == 0 ? -1 : 1;
  PLAYER_LINK& link = lead.link;
  if (is_kind(lead, BASE_PICKUP_PASS_ACTION_KIND)) {
    const int32_t k = link.counter;
    const int32_t further = k + s;
    // A request the same way steps one receiver out and stops at 3: on list 0 a counter of -1
    // becomes -2 and takes index 1, while -3 would give -4 and stays put. A counter of 0 or of the
    // other sign is not stepped.
    if (k * s > 0 && further * s <= PASS_LIST_DEPTHS) {
      link.counter = further;
      link.partner = team.get_pass_receiver(list, std::abs(further) - 1);
    }
  }
  // An explicit code on this list's side overrides the step above. Code 0, which the button path
  // passes, leaves the link as it stands.
  if (r * s >= 1) {
    link.counter = r;
    link.partner = team.get_pass_receiver(list, std::abs(r) - 1);
  }
}

}  // namespace

bool is_put_in_pressed(const TEAM& team) { return test_team_action(team, GAME_ACTION_CONTEST_33, GAME_ACTION_CONTEST_33); }
// Push and dig mirror each other: side 0 pushes with right and digs with left, side 1 the other
// way round.
bool is_push_held(const TEAM& team) { return test_team_action(team, GAME_ACTION_RIGHT, GAME_ACTION_LEFT); }
bool is_dig_held(const TEAM& team) { return test_team_action(team, GAME_ACTION_LEFT, GAME_ACTION_RIGHT); }
bool is_wheel_pos_held(const TEAM& team) { return test_team_action(team, GAME_ACTION_UP, GAME_ACTION_DOWN); }
bool is_wheel_neg_held(const TEAM& team) { return test_team_action(team, GAME_ACTION_DOWN, GAME_ACTION_UP); }
bool is_bind_pressed(const TEAM& team) { return test_team_action(team, GAME_ACTION_CONTEST_38, GAME_ACTION_CONTEST_38); }
bool is_rake_pressed(const TEAM& team) { return test_team_action(team, GAME_ACTION_CONTEST_34, GAME_ACTION_CONTEST_34); }
bool is_pass_back_pressed(const TEAM& team) {
  return test_team_action(team, GAME_ACTION_CONTEST_37, GAME_ACTION_CONTEST_37);
}
bool is_maul_drive_pressed(const TEAM& team) {
  return test_team_action(team, GAME_ACTION_CONTEST_11, GAME_ACTION_CONTEST_11);
}

int32_t read_ball_play_choice(const TEAM& team) {
  struct ORDER {
    int32_t action;
    int32_t choice;
  };
  static constexpr ORDER order[] = {
      {GAME_ACTION_CONTEST_35, BASE_PLAY_RUN_LEFT},   {GAME_ACTION_CONTEST_36, BASE_PLAY_RUN_RIGHT},
      {GAME_ACTION_CONTEST_37, BASE_PLAY_PASS_BACK},  {GAME_ACTION_PASS_LEFT, BASE_PLAY_PASS_LEFT},
      {GAME_ACTION_PASS_RIGHT, BASE_PLAY_PASS_RIGHT},
  };
  // The first match wins, so the table order settles two buttons held together: pass back with
  // pass left gives pass back.
  for (const ORDER& o : order) {
    if (test_team_action(team, o.action, o.action)) return o.choice;
  }
  return BASE_PLAY_NONE;
}

bool read_ball_play_control(TEAM& team) {
  const int32_t choice = read_ball_play_choice(team);
  if (choice == BASE_PLAY_NONE) return false;
  return perform_base_play(team, choice, 0, false);
}

void read_pack_controls(TEAM& team) {
  CONTEST_GROUP& group = team.contest_group;
  // The flags are built from zero and replace the old outcome, so a control let go drops out at
  // the next read. Pushing also needs the group's may_push.
  uint32_t flags = 0;
  if (is_push_held(team) && group.may_push != 0) flags |= CONTEST_PUSHING;
  if (is_dig_held(team)) flags |= CONTEST_HOLDING;
  if (is_wheel_pos_held(team)) flags |= CONTEST_WHEEL_POSITIVE;
  if (is_wheel_neg_held(team)) flags |= CONTEST_WHEEL_NEGATIVE;
  group.outcome = flags;
}

bool perform_base_play(TEAM& team, int32_t choice, int32_t receiver_code, bool from_scrum) {
  PLAYER* lead = team.contest_group.lead_player;
  // With no lead nothing is done, yet the answer is still true. A caller that marks the ball as
  // played on it has to check for the lead first.
  if (lead == nullptr) return true;
  switch (choice) {
    case BASE_PLAY_RUN_LEFT:
      lead->replace_action(BIND_ACTION_52(lead, BASE_PLAY_PRIORITY));
      break;
    case BASE_PLAY_RUN_RIGHT:
      lead->replace_action(BIND_ACTION_53(lead, BASE_PLAY_PRIORITY));
      break;
    case BASE_PLAY_PASS_LEFT:
    case BASE_PLAY_PASS_RIGHT:
    case BASE_PLAY_PASS_BACK: {
      // A ball still held is launched with zero velocity before the lead is given the pickup
      // action.
      if (ball.has_carrier()) ball.launch_with_velocity(ZERO_VECTOR, 0.0f, BALL_PUT_DOWN, 100);
      const int32_t mode = choice == BASE_PLAY_PASS_LEFT    ? BASE_PASS_SIDE_0
                           : choice == BASE_PLAY_PASS_RIGHT ? BASE_PASS_SIDE_1
                                                            : BASE_PASS_BEST;
      lead->replace_action(BASE_PICKUP_PASS_ACTION(lead, BASE_PLAY_PRIORITY, mode, from_scrum ? 1 : 0));
      if (choice == BASE_PLAY_PASS_BACK) {
        // The pass back belongs to neither list. Its counter of 0 also keeps a later sideways
        // request from stepping on from it.
        lead->link.counter = 0;
        lead->link.partner = team.get_best_receiver();
      } else {
        link_receiver(team, *lead, choice == BASE_PLAY_PASS_LEFT ? 0 : 1, receiver_code);
      }
      break;
    }
    default:
      break;
  }
  return true;
}

int32_t base_play_for_direction(const TEAM& team, int32_t direction, bool pass) {
  // Left is +z for side 0 and -z for side 1. Direction 1 gives left for side 0 and right for side
  // 1; a direction of 0 counts as -z.
  const bool toward_pos = (direction > 0) == (team.side != 1);
  if (pass) return toward_pos ? BASE_PLAY_PASS_LEFT : BASE_PLAY_PASS_RIGHT;
  return toward_pos ? BASE_PLAY_RUN_LEFT : BASE_PLAY_RUN_RIGHT;
}

namespace {

struct SIDE_COUNTS {
  int32_t own_pos = 0;
  int32_t own_neg = 0;
  int32_t own_free_pos = 0;
  int32_t own_free_neg = 0;
  int32_t opp_pos = 0;
  int32_t opp_neg = 0;
  int32_t opp_free_pos = 0;
  int32_t opp_free_neg = 0;
};

// Splits both teams by the line z. A player exactly on it counts on neither side, which leaves out
// the lead when z is his own. The free counts are part of the full counts.
SIDE_COUNTS count_sides(const TEAM& team, float z) {
  SIDE_COUNTS c;
  for (const PLAYER& p : team.players) {
    const float pz = p.kinematics.position.z;
    if (pz > z) {
      ++c.own_pos;
      c.own_free_pos += p.is_free() ? 1 : 0;
    } else if (pz < z) {
      ++c.own_neg;
      c.own_free_neg += p.is_free() ? 1 : 0;
    }
  }
  for (const PLAYER& p : team.opponents->players) {
    const float pz = p.kinematics.position.z;
    if (pz > z) {
      ++c.opp_pos;
      c.opp_free_pos += p.is_free() ? 1 : 0;
    } else if (pz < z) {
      ++c.opp_neg;
      c.opp_free_neg += p.is_free() ? 1 : 0;
    }
  }
  return c;
}

int32_t receiver_code_for(const TEAM& team, int32_t choice) {
  if (choice != BASE_PLAY_PASS_LEFT && choice != BASE_PLAY_PASS_RIGHT) return 0;
  const int32_t list = choice == BASE_PLAY_PASS_LEFT ? 0 : 1;
  // Depth 0 is counted without a look, so the count runs from 1 to 3. Two receivers always give
  // code 2 and one gives 0.
  int32_t present = 1;
  for (int32_t depth = 1; depth < PASS_LIST_DEPTHS; ++depth) present += pass_list_entry(team, list, depth) != nullptr;
  const int32_t s = list == 0 ? -1 : 1;
  if (present == 2) return 2 * s;
  if (present != 3) return 0;
  // With three receivers, 1 draw in 20 goes to the third, 5 in 20 to the first and 14 in 20 to the
  // second. List 0 gives the same depths as negative codes.
  const int32_t q = random_int() % 20;
  if (q == 0) return 3 * s;
  if (list == 0) return q <= 5 ? -1 : -2;
  return q > 5 ? 2 : 1;
}

}  // namespace

bool choose_base_play(TEAM& team) {
  PLAYER* lead = team.contest_group.lead_player;
  if (lead == nullptr) return true;
  const float x = lead->kinematics.position.x;
  const float z = lead->kinematics.position.z;
  // 1. The touch direction: the second test wins.
  int32_t t = 0;
  // At z = 31 the line is 3.5 m away, so play is turned toward -z; at z = -31 it is turned toward
  // +z.
  if (TOUCHLINE_Z - z < NEAR_TOUCH) t = -1;
  if (z + TOUCHLINE_Z < NEAR_TOUCH) t = 1;
  const bool near_try_line =
      team.distance_from_own_line(x) < NEAR_TRY_LINE || team.distance_to_opponent_line(x) < NEAR_TRY_LINE;
  int32_t choice = BASE_PLAY_NONE;
  // Four draws in five run at once. The fifth goes through the direction tests below, which can
  // still end in a pass back.
  if (near_try_line && random_int() % 5 != 0) {
    // 2. He runs, away from the near touchline.
    choice = base_play_for_direction(team, t == 1 ? 1 : -1, false);
  } else {
    // 3. The direction of play from the players either side of him.
    int32_t e = t;
    if (e == 0) {
      const SIDE_COUNTS c = count_sides(team, z);
      // A free team-mate on the +z side settles the direction before the -z side is looked at.
      // Only with none on either side do four free opponents bring the pass back.
      if (c.own_free_pos > 0) {
        e = 1;
      } else if (c.own_free_neg > 0) {
        e = -1;
      } else if (c.opp_free_pos + c.opp_free_neg >= PASS_BACK_DEFENDERS) {
        return perform_base_play(team, BASE_PLAY_PASS_BACK, 0, is_kind(*lead, SCRUM_BASE_ACTION_KIND));
      } else {
        const int32_t neg = c.own_neg - c.opp_neg;
        const int32_t pos = c.own_pos - c.opp_pos;
        // A lead of two players decides, and the +z side wins when both have it: neg 3 and pos 2
        // gives +z. Below that a lead of one is enough, again with +z first.
        if (neg >= 2) e = -1;
        if (pos >= 2) e = 1;
        if (e == 0) {
          if (pos > 0) {
            e = 1;
          } else if (neg > 0) {
            e = -1;
          } else {
            // With no advantage on either side he goes toward the farther touchline.
            e = z <= 0.0f ? 1 : -1;
          }
        }
      }
    }
    // 4. Run or pass that way.
    if (near_try_line) {
      choice = base_play_for_direction(team, e, false);
    } else {
      const SIDE_COUNTS c = count_sides(team, z);
      const int32_t free_margin = e > 0 ? c.own_free_pos - c.opp_free_pos : c.own_free_neg - c.opp_free_neg;
      // Five free team-mates against one free opponent on that side is a margin of 4, so he runs;
      // four against one goes on to the pass test.
      if (free_margin >= RUN_ADVANTAGE) {
        choice = base_play_for_direction(team, e, false);
      } else {
        const int32_t pass = base_play_for_direction(team, e, true);
        const int32_t list = pass == BASE_PLAY_PASS_LEFT ? 0 : 1;
        // The pass needs a receiver at the outermost depth, index 2; without one he runs the same
        // way instead.
        const bool has_receiver = team.get_pass_receiver(list, PASS_LIST_DEPTHS - 1) != nullptr;
        choice = has_receiver ? pass : base_play_for_direction(team, e, false);
      }
    }
  }
  // 6. How far out the pass goes.
  const int32_t r = receiver_code_for(team, choice);
  // 7. A run at a touchline under 10 m away turns round.
  const float s = team.side == 1 ? -1.0f : 1.0f;
  // Side 0 running left heads for z = 34.5, so at z = 26 only 8.5 m are left and he goes right.
  // The else keeps a run just turned from being turned back.
  if (choice == BASE_PLAY_RUN_LEFT && std::fabs(TOUCHLINE_Z * s - z) < RUN_REVERSAL) {
    choice = BASE_PLAY_RUN_RIGHT;
  } else if (choice == BASE_PLAY_RUN_RIGHT && std::fabs(-TOUCHLINE_Z * s - z) < RUN_REVERSAL) {
    choice = BASE_PLAY_RUN_LEFT;
  }
  return perform_base_play(team, choice, r, is_kind(*lead, SCRUM_BASE_ACTION_KIND));
}

void choose_ruck_ball_play(TEAM& team) {
  PLAYER* lead = team.contest_group.lead_player;
  if (lead == nullptr) return;
  int32_t rating = 0;
  int32_t marked = 0;
  PLAYER* chosen = nullptr;
  // From 46 m either side of halfway no receiver is sought, so chosen stays null and the general
  // choice below takes over.
  if (std::fabs(lead->kinematics.position.x) < RUCK_PASS_LIMIT_X) chosen = lead->choose_receiver(rating, 1, marked);
  if (chosen == nullptr || rating <= 0) {
    choose_base_play(team);
    return;
  }
  for (int32_t list = 0; list < 2; ++list) {
    for (int32_t depth = 0; depth < PASS_LIST_DEPTHS; ++depth) {
      // The receiver's place in the lists becomes the signed code: index 1 in list 0 is -2, index
      // 1 in list 1 is 2.
      if (pass_list_entry(team, list, depth) != chosen) continue;
      if (list == 0) {
        perform_base_play(team, BASE_PLAY_PASS_LEFT, -(depth + 1), false);
      } else {
        perform_base_play(team, BASE_PLAY_PASS_RIGHT, depth + 1, false);
      }
      return;
    }
  }
  // A receiver found in neither list has no code, so the ball is passed back, and that links the
  // team's best receiver.
  perform_base_play(team, BASE_PLAY_PASS_BACK, 0, false);
}

int32_t prepare_contest_controller(TEAM& team) {
  team.set_play_control.finish_play(true);
  team.best_receiver = nullptr;
  team.near_own_line = 0;
  // A computer team leaves here with the no-controller value, after its set play and flags have
  // been cleared like a person's.
  if (team.get_controller_count() <= 0) return NO_CONTEST_CONTROLLER;
  team.release_controlled_players();
  int32_t rank = 0;
  return team.next_controller_slot(rank);
}

void draw_contest_control_markers() {
  for (int32_t i = 0; i < 2; ++i) {
    TEAM& team = teams[i];
    PLAYER* lead = team.contest_group.lead_player;
    if (team.get_controller_count() <= 0 || lead == nullptr) continue;
    const int32_t slot = contest_state.controller[i];
    lead->draw_control_marker(team.get_controller_device(slot), slot);
  }
}

void CONTEST_EXIT_PHASE::enter() {
  contest_state.active = 0;
  teams[0].request_controller_reassign();
  teams[1].request_controller_reassign();
}

void CONTEST_EXIT_PHASE::update() {
  const auto dissolve = [](TEAM* team, int32_t speed_class) {
    if (team == nullptr) return;
    // The lead's move request is cleared after the shift, so that none the shift may give him is
    // left standing.
    team->contest_group.release_members();
    team->shift_players_along(speed_class, MOVE_ON_DISTANCE);
    if (PLAYER* lead = team->contest_group.lead_player) lead->clear_move_request();
  };
  dissolve(contest_state.team, 2);
  dissolve(contest_state.opponent, 1);
  update_officials();
}

MATCH_PHASE* CONTEST_EXIT_PHASE::next() {
  // The ball within 8 m of the opponents' own try line puts them on the alert for it.
  if (TEAM* opponent = contest_state.opponent) {
    const float x = ball.get_position()->x;
    // Side 1 defends the +x end and side 0 the -x end. The flag is only raised here;
    // prepare_contest_controller clears it when the next contest starts.
    if ((x > ALERT_X && opponent->side == 1) || (x < -ALERT_X && opponent->side == 0)) opponent->near_own_line = 1;
  }
  return phase_by_id(PHASE_OPEN_PLAY);
}
