/*
 * Plays one team's part in a lineout: it picks who stands in the line, chooses or guesses the
 * position to contest, shifts that call along the line as time runs down, and hands out jumps and
 * lifts. The line's length and pod are shared by both teams, so set_lineout_line must come before
 * prepare fills the line. The call then comes from choose_call or read_call, and
 * run_computer_jumper or run_human_jumper moves it tick by tick until a jump is given. Results
 * stay from one lineout to the next and steer the computer's later choices.
 */
#include "match_flow/lineout_side.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "actions/idle_fidget_action.h"
#include "actions/lineout_actions.h"
#include "actions/stand_action.h"
#include "core/random.h"
#include "match_flow/controls_seam.h"
#include "match_flow/match.h"
#include "match_model/ball.h"
#include "match_model/commentary_seam.h"
#include "match_model/game_actions.h"
#include "match_model/team.h"

LINEOUT_LINE lineout_line;
LINEOUT_SIDE lineout_sides[2];

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr int32_t HOOKER_SLOT = 1;
constexpr int32_t JUMP_PRIORITY = 1000;
constexpr int32_t HOLD_PRIORITY = 999;
constexpr float NO_TAP_DISTANCE = 8.0f;
constexpr float THROW_JUMP_TIME = 1.4f;
constexpr float LATE_MOVE_TIME = 1.7f;
constexpr float EARLY_GUESS_TIME = 1.8f;
constexpr int32_t GAME_ACTION_STEP_A = 28;
constexpr int32_t GAME_ACTION_STEP_B = 29;
constexpr int32_t GAME_ACTION_CATCH_JUMP = 31;
constexpr int32_t GAME_ACTION_TAP_JUMP = 32;
constexpr uint32_t CALL_BUTTONS = 0xf00;

int32_t percent_roll() { return random_int() * 100 / RANDOM_MAX; }

int32_t sign_of(int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

float wrap_angle(float a) {
  while (a > PI) a -= 2.0f * PI;
  while (a < -PI) a += 2.0f * PI;
  return a;
}

// The hooker counts as 0, which sorts him behind forwards whose reach rounds above 0, so a line of
// seven leaves him out.
int32_t lineout_value(const PLAYER& p) {
  if (p.slot == HOOKER_SLOT) return 0;
  return static_cast<int32_t>(std::lround(p.attributes.reach));
}

// Stable: a later player passes an earlier one only with a strictly higher value.
void sort_by_value(const TEAM& team, int32_t* slots, int32_t count) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t i = 0; i + 1 < count; ++i) {
      if (lineout_value(team.players[slots[i + 1]]) > lineout_value(team.players[slots[i]])) {
        std::swap(slots[i], slots[i + 1]);
        swapped = true;
      }
    }
  }
}

// The creator's jump (from_creator 0): the jumper at the call, lifted or not, or a decoy (mode 0).
void offer_jump(PLAYER& jumper, bool replace, int32_t lifted, int32_t mode) {
  const LINEOUT_JUMP_ACTION jump(&jumper, JUMP_PRIORITY, 0, static_cast<uint32_t>(lifted), mode);
  if (replace) {
    jumper.replace_action(jump);
  } else {
    jumper.push_action(jump);
  }
}

void offer_lift(PLAYER& lifter, PLAYER& jumper, int32_t front, bool replace) {
  const LINEOUT_LIFT_ACTION lift(&lifter, JUMP_PRIORITY, &jumper, static_cast<uint8_t>(front));
  if (replace) {
    lifter.replace_action(lift);
  } else {
    lifter.push_action(lift);
  }
}

bool is_doing(const PLAYER& p, int32_t kind) { return p.current_action != nullptr && p.current_action->kind == kind; }

}  // namespace

void set_lineout_line(int32_t n, int32_t k) {
  lineout_line.count = std::clamp(n, 0, LINEOUT_MAX_LINE);
  lineout_line.pod = k;
}

// With n 7 and k 3, positions 1, 2 and 5 qualify: 0 and 6 are the ends, 3 and 4 the pod. The range
// is not checked, so -1 answers true for that line.
bool is_jumping_position(int32_t i) {
  const int32_t n = lineout_line.count;
  const int32_t k = lineout_line.pod;
  return i != 0 && i != k && i != k + 1 && i != n - 1;
}

LINEOUT_SIDE& lineout_side_of(const TEAM& team) { return lineout_sides[team.team_index == 1 ? 1 : 0]; }

// Starting from a default side puts the history back to five wins a kind and the controller to
// none. The team is set before the sort, which reads its players' reach.
void LINEOUT_SIDE::init(int32_t team_index) {
  *this = LINEOUT_SIDE();
  team = &team_at(team_index);
  order_players();
}

void LINEOUT_SIDE::order_players() {
  for (int32_t i = 0; i < 8; ++i) forwards_by_value[i] = i;
  for (int32_t i = 0; i < 7; ++i) backs_by_value[i] = 8 + i;
  if (team == nullptr) return;
  sort_by_value(*team, forwards_by_value, 8);
  sort_by_value(*team, backs_by_value, 7);
}

// Clears what belongs to one lineout and keeps the history and the controller. A call of -1 makes
// get_call_player return null until a call is made.
void LINEOUT_SIDE::prepare() {
  call_kind = LINEOUT_NO_KIND;
  call = -1;
  moves = 0;
  jumped = 0;
  guess_mode_set = 0;
  guess_stays = 1;
  ball_seen = 0;
  pending = 0;
  clock = 0.0f;
  if (team != nullptr) set_timings(team->get_team_ranking(), match.get_team_strength(team->team_index));
  assign_line();
}

// Ranking 1 gives c 1, ranking 21 gives 0. Ranking 1 with strength 0.5 leaves b at 1: reaction
// 1.1, step interval 0.15, decision interval 0.2. Strength 1 halves b: 1.175, 0.2 and 0.3. The
// reaction is the time left below which the receivers jump, so a smaller value means a later jump.
void LINEOUT_SIDE::set_timings(int32_t ranking, float strength) {
  const float c = static_cast<float>(21 - ranking) * 0.05f;
  const float b = strength >= 0.51f ? 1.0f - strength / 2.0f : 1.0f;
  reaction = 1.4f - (b * c * 0.15f + 0.15f);
  step_interval = (1.0f - b) * c * 0.1f + 0.15f;
  decision_interval = (1.0f - b) * c * 0.2f + 0.2f;
}

// Jumping positions are filled first, from the back of the line, so they get the highest values;
// the front, the back and the pod follow. With n 7 and k 3 the best three forwards take 5, 2 and
// 1, and the next four take 0, 6, 3 and 4.
void LINEOUT_SIDE::assign_line() {
  const int32_t n = lineout_line.count;
  const int32_t k = lineout_line.pod;
  int32_t jumping[LINEOUT_MAX_LINE] = {};
  int32_t others[LINEOUT_MAX_LINE] = {};
  int32_t jumping_count = 0;
  int32_t other_count = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (is_jumping_position(i)) jumping[jumping_count++] = i;
  }
  // Drops places outside the line and repeats: in a line of one, 0 and n - 1 are the same place
  // and must use up one player.
  auto add_other = [&](int32_t i) {
    if (i < 0 || i >= n) return;
    for (int32_t j = 0; j < other_count; ++j) {
      if (others[j] == i) return;
    }
    others[other_count++] = i;
  };
  add_other(0);
  add_other(n - 1);
  if (k >= 1 && k <= n - 2) add_other(k);
  if (k + 1 >= 1 && k + 1 <= n - 2) add_other(k + 1);
  // Past the eight forwards a longer line takes the backs in their order.
  int32_t next = 0;
  auto next_player = [&]() { return next < 8 ? forwards_by_value[next++] : backs_by_value[std::min(next++ - 8, 6)]; };
  for (int32_t j = jumping_count - 1; j >= 0; --j) line[jumping[j]] = next_player();
  for (int32_t j = 0; j < other_count; ++j) line[others[j]] = next_player();
  if (team == nullptr) return;
  bool in_line[TEAM_SIZE] = {};
  for (int32_t i = 0; i < n; ++i) {
    in_line[line[i]] = true;
    team->set_formation_slot(line[i], i);
  }
  // Line players have taken formation slots 0 to n - 1 in line order; the rest follow from n, so
  // no two share a slot.
  int32_t formation_slot = n;
  for (int32_t s = 0; s < TEAM_SIZE; ++s) {
    if (!in_line[s]) team->set_formation_slot(s, formation_slot++);
  }
}

// Null for a place outside the line, so callers can ask for a call of -1 or a neighbour past
// either end without a check of their own.
PLAYER* LINEOUT_SIDE::get_line_player(int32_t i) const {
  if (team == nullptr || i < 0 || i >= lineout_line.count) return nullptr;
  return &team->players[line[i]];
}

PLAYER* LINEOUT_SIDE::get_call_player() const { return get_line_player(call); }

VECTOR_3D LINEOUT_SIDE::get_line_position(int32_t i) const {
  const PLAYER* p = get_line_player(i);
  return p != nullptr ? p->kinematics.position : VECTOR_3D();
}

// The front player faces the opposite way to the rest, and the pod's two turn along the line by
// the side their team plays on. The touchline is read from the sign of the ball's z.
void LINEOUT_SIDE::face_line() {
  if (team == nullptr) return;
  const int32_t n = lineout_line.count;
  const int32_t k = lineout_line.pod;
  const bool far_touch = ball.get_position()->z > 0.0f;
  const float into_field = far_touch ? PI : 0.0f;
  const float away = far_touch ? 0.0f : PI;
  const float along = team->side == 1 ? -HALF_PI : HALF_PI;
  for (int32_t i = 0; i < n; ++i) {
    float heading = away;
    if (i == 0) {
      heading = into_field;
    } else if (k > 0 && (i == k || i == k + 1)) {
      heading = along;
    }
    team->players[line[i]].kinematics.heading = wrap_angle(heading);
  }
}

// Gives the idle to the players outside the line; those in it keep the action they have.
void LINEOUT_SIDE::stand_line() {
  if (team == nullptr) return;
  bool in_line[TEAM_SIZE] = {};
  for (int32_t i = 0; i < lineout_line.count; ++i) in_line[line[i]] = true;
  for (int32_t s = 0; s < TEAM_SIZE; ++s) {
    if (in_line[s]) continue;
    PLAYER& p = team->players[s];
    p.push_action(IDLE_FIDGET_ACTION(&p, 1, 6.5f));
  }
}

// A side without a kind of call, such as the receivers, records nothing. The oldest result leaves
// the sum before the shift overwrites it: five wins and then a loss give 0 1 1 1 1 and a sum of 4.
void LINEOUT_SIDE::record_result(int32_t won) {
  if (call_kind < 0 || call_kind >= LINEOUT_CALL_KINDS) return;
  LINEOUT_KIND_HISTORY& h = history[call_kind];
  const uint8_t result = won != 0 ? 1 : 0;
  h.sum -= h.results[LINEOUT_RESULTS - 1];
  for (int32_t i = LINEOUT_RESULTS - 1; i > 0; --i) h.results[i] = h.results[i - 1];
  h.results[0] = result;
  h.sum += result;
  h.age = 0;
}

// Takes the kind with the highest sum; kind 1 wins a tie, so a fresh history gives 1. Once even
// the best has two wins or fewer, a kind whose age has passed 8 gets another try.
int32_t LINEOUT_SIDE::choose_kind() {
  int32_t best = 1;
  for (int32_t i = 0; i < LINEOUT_CALL_KINDS; ++i) {
    if (history[i].sum > history[best].sum) best = i;
  }
  if (history[best].sum <= 2) {
    int32_t oldest = 0;
    for (int32_t i = 1; i < LINEOUT_CALL_KINDS; ++i) {
      if (history[i].age > history[oldest].age) oldest = i;
    }
    if (history[oldest].age > 8) best = oldest;
  }
  for (int32_t i = 0; i < LINEOUT_CALL_KINDS; ++i) {
    if (i != best) ++history[i].age;
  }
  return best;
}

// For the throwers the kind picks the part of the line: with n 7, kind 0 aims at 0 to 2, kind 2 at
// 1 to 4 and the others at 3 to 6. The receivers leave call_kind alone and, in a line of four or
// more, guess among the middle places, the back two or the front two.
void LINEOUT_SIDE::choose_call(int32_t receiving) {
  const int32_t n = lineout_line.count;
  const int32_t half = n / 2;
  if (receiving == 0) {
    call_kind = choose_kind();
    // A line of one has nowhere else to aim, and the draws below would divide by nothing.
    if (n < 2) {
      call = 0;
      return;
    }
    switch (call_kind) {
      case 0: call = random_int() % half; break;
      case 2: call = random_int() % (n - half) + half - 2; break;
      default: call = half + random_int() % (n - half); break;
    }
  } else if (n < 2) {
    call = 0;
    return;
  } else if (n == 2) {
    call = random_int() % 2;
  } else if (n == 3) {
    if (random_int() > 10922) {
      call = 1;
    } else {
      call = random_int() > 16383 ? 2 : 0;
    }
  } else if (random_int() > 10922) {
    call = 1 + random_int() % (n - 2);
  } else if (random_int() > 16383) {
    call = n - 1 - random_int() % 2;
  } else {
    call = random_int() % 2;
  }
  // The back-half-less-two aim can fall before the line's front.
  call = std::clamp(call, 0, n - 1);
}

bool LINEOUT_SIDE::read_call(int32_t index) {
  if (controller < 0 || controller >= LINEOUT_NO_CONTROLLER) return false;
  if ((controls_seam().buttons_pressed(controller) & CALL_BUTTONS) == 0) return false;
  // The inner max keeps the upper bound at 0 for an empty line, since std::clamp needs bounds in
  // order.
  call = std::clamp(index, 0, std::max(lineout_line.count - 1, 0));
  return true;
}

// A step of 0 costs no move, so a jumper who stays put keeps his allowance.
void LINEOUT_SIDE::take_step(int32_t step) {
  if (moves >= LINEOUT_MAX_MOVES || step == 0) return;
  const int32_t n = lineout_line.count;
  call += step;
  ++moves;
  if (call >= n) {
    call = 0;
  } else if (call <= 0) {
    call = n - 1;
  }
}

int32_t LINEOUT_SIDE::decide_tap(int32_t receiving) const {
  if (team == nullptr) return 1;
  if (team->distance_from_own_line(ball.get_position()->x) < NO_TAP_DISTANCE) return 1;
  if (receiving != 0) return percent_roll() >= 80 ? 2 : 1;
  // Plays 0 and 3 tap only against 8 or 10, plays 1 and 2 only against 9 or 11, and other plays
  // tap whatever the opponents chose. Without opponents q is -1, so plays 0 to 3 catch.
  const int32_t p = team->set_play_control.get_selection_index();
  const int32_t q = team->opponents != nullptr ? team->opponents->set_play_control.get_selection_index() : -1;
  bool tap = true;
  if (p == 0 || p == 3) {
    tap = q == 8 || q == 10;
  } else if (p == 1 || p == 2) {
    tap = q == 9 || q == 11;
  }
  return tap ? 2 : 1;
}

namespace {

// A step already under way comes first, one a tick; then nothing before the next decision is due.
bool take_pending_or_wait(LINEOUT_SIDE& side, float dt, LINEOUT_MOVE& out) {
  // A true result tells the caller to return out as it stands, holding either one step or nothing.
  side.clock += dt;
  if (side.pending != 0 && side.clock > side.step_interval) {
    side.clock = 0.0f;
    out.step = sign_of(side.pending);
    side.pending -= out.step;
    return true;
  }
  return side.clock <= side.decision_interval;
}

// The first step goes out at once and the rest wait in pending: f of 3 returns 1 and leaves 2. A
// distance of 0 still restarts the clock, so the next decision waits a full interval.
LINEOUT_MOVE start_steps(LINEOUT_SIDE& side, int32_t f) {
  LINEOUT_MOVE out;
  side.clock = 0.0f;
  if (f == 0) return out;
  side.pending = f;
  out.step = sign_of(f);
  side.pending -= out.step;
  return out;
}

int32_t lowest_jumping_position() {
  for (int32_t i = 0; i < lineout_line.count; ++i) {
    if (is_jumping_position(i)) return i;
  }
  return 0;
}

int32_t highest_jumping_position() {
  for (int32_t i = lineout_line.count - 1; i >= 0; --i) {
    if (is_jumping_position(i)) return i;
  }
  return 0;
}

}  // namespace

LINEOUT_MOVE LINEOUT_SIDE::decide_throw_move(float time_left, int32_t other_call, float dt) {
  LINEOUT_MOVE out;
  // Tested before the pending steps, so steps still owed are dropped once time is short.
  if (time_left < THROW_JUMP_TIME) {
    out.jump = 1;
    return out;
  }
  if (take_pending_or_wait(*this, dt, out)) return out;
  const int32_t n = lineout_line.count;
  const int32_t k = lineout_line.pod;
  const int32_t diff = call - other_call;
  const int32_t e = std::abs(diff);
  const int32_t half = n / 2;
  int32_t f = 0;
  if (time_left > LATE_MOVE_TIME) {
    if (e > 1 || moves > 3) {
      clock = 0.0f;
      return out;
    }
    f = diff >= 0 ? 2 : -2;
  } else {
    int32_t h = call;
    if (e == 1) {
      // One place apart, move further off by up to half - 1, within the moves left: with n 7 and
      // no moves used, a call of 4 against 3 aims at 6.
      const int32_t o = std::min(half - 1, LINEOUT_MAX_MOVES - moves);
      h = diff <= 0 ? call - o : call + o;
    } else if (e >= 2) {
      // Further apart than half the line, come back to half a line from the other call: with n 7,
      // 6 against 1 aims at 4.
      if (e > half) h = diff > 0 ? other_call + half : other_call - half;
    } else if (call > half) {
      const int32_t j = lowest_jumping_position();
      h = call - j < 2 ? 0 : j;
    } else {
      const int32_t r = highest_jumping_position();
      if (percent_roll() >= 60) {
        h = r;
      } else {
        h = r;
        while (h - 1 >= 0 && is_jumping_position(h - 1)) --h;
      }
      if (r - call <= 1 && k > 0 && random_int() > 16383) h = k + 1;
    }
    f = h - call;
    if (call >= h && call - h > half) {
      f += n - 1;
    } else if (call < h && f > half) {
      f += 1 - n;
    }
  }
  return start_steps(*this, f);
}

LINEOUT_MOVE LINEOUT_SIDE::decide_receiving_move(float time_left, int32_t other_call, int32_t other_moves, float dt) {
  LINEOUT_MOVE out;
  if (time_left < reaction) {
    out.jump = 1;
    return out;
  }
  const bool in_flight = !ball.has_carrier();
  // The first tick without a carrier makes a decision due at once, unless steps are still pending,
  // which go first.
  if (in_flight && ball_seen == 0) {
    ball_seen = 1;
    clock = decision_interval + 1.0f;
  }
  if (take_pending_or_wait(*this, dt, out)) return out;
  const int32_t n = lineout_line.count;
  const int32_t k = lineout_line.pod;
  const int32_t half = n / 2;
  int32_t h = call;
  if (in_flight) {
    h = other_call;
    // If the place in front of the throwers' call is of the same sort, aim there instead: with n 7
    // and k 3 a call of 2 becomes 1, while 5 stays because 4 belongs to the pod.
    if (other_call != k + 1 && is_jumping_position(other_call) == is_jumping_position(other_call - 1)) {
      h = other_call - 1;
    }
  } else if (other_moves == 0 && time_left > EARLY_GUESS_TIME) {
    h = other_call;
  } else if (guess_mode_set == 0) {
    // This draw happens once a lineout, until prepare clears the flag. Rolls under 66 stay;
    // otherwise a new target is drawn according to which side of half the call is on.
    guess_mode_set = 1;
    guess_stays = percent_roll() < 66 ? 1 : 0;
    if (guess_stays == 0 && half > 0) {
      h = call > half ? random_int() % half - 1 : random_int() % (n - half) + half - 1;
    }
  }
  int32_t f = h - call;
  // More than half the line away, the steps turn and go over the end: with n 7, 6 to 1 is -5 and
  // becomes 2, passing through 0.
  if (call >= h && call - h > half) {
    f += n;
  } else if (call < h && f > half) {
    f -= n;
  }
  return start_steps(*this, f);
}

// For a tap, choose_best_receiver must already have run, because the jumper's partner is read from
// the team here.
void LINEOUT_SIDE::give_jump(int32_t mode, bool replace) {
  const int32_t n = lineout_line.count;
  PLAYER* jumper = get_call_player();
  if (jumper == nullptr) return;
  jumped = 1;
  if (mode == 2) {
    jumper->link.counter = 0;
    jumper->link.partner = team->get_best_receiver();
  }
  // A jumping position is neither end of the line, so both lifters exist. The players two places
  // away are the decoys here, since the direct neighbours are lifting.
  if (is_jumping_position(call)) {
    PLAYER* front = get_line_player(call - 1);
    PLAYER* back = get_line_player(call + 1);
    if (front != nullptr) offer_lift(*front, *jumper, 1, replace);
    offer_jump(*jumper, replace, 1, mode);
    if (back != nullptr) offer_lift(*back, *jumper, 0, replace);
    // The throwers hold the ball's possession until the throw is taken.
    if (ball.possession_team == team->team_index) {
      if (front != nullptr) commentary_seam().lineout_set_second_lifter(front);
      if (back != nullptr) commentary_seam().lineout_set_first_lifter(back);
    }
    for (int32_t i : {call - 2, call + 2}) {
      if (PLAYER* decoy = get_line_player(i)) offer_jump(*decoy, true, 0, 0);
    }
    return;
  }
  offer_jump(*jumper, replace, 0, mode);
  if (call == 0) {
    if (PLAYER* p = get_line_player(1)) offer_jump(*p, replace, 0, 0);
  } else if (call == n - 1) {
    if (PLAYER* p = get_line_player(n - 2)) offer_jump(*p, replace, 0, 0);
  } else {
    for (int32_t i : {call - 1, call + 1}) {
      if (PLAYER* p = get_line_player(i)) offer_jump(*p, replace, 0, 0);
    }
  }
}

void LINEOUT_SIDE::run_computer_jumper(float time_left, int32_t other_call, int32_t other_moves, int32_t receiving,
                                       float dt) {
  if (jumped != 0 || team == nullptr || lineout_line.count <= 0) return;
  const LINEOUT_MOVE move = receiving != 0 ? decide_receiving_move(time_left, other_call, other_moves, dt)
                                           : decide_throw_move(time_left, other_call, dt);
  if (move.jump == 0) {
    take_step(move.step);
    return;
  }
  PLAYER* jumper = get_call_player();
  if (jumper == nullptr) return;
  team->choose_best_receiver(jumper);
  if (is_doing(*jumper, LINEOUT_JUMP_ACTION_KIND)) {
    jumped = 1;
    return;
  }
  give_jump(decide_tap(receiving), false);
}

// Holds the jumper in a stand on each tick until a jump is asked for. The jump buttons are tested
// before the move limit, so a person who has used up his steps can still jump, and the catch wins
// if both are pressed.
void LINEOUT_SIDE::run_human_jumper() {
  if (jumped != 0 || team == nullptr || lineout_line.count <= 0) return;
  PLAYER* jumper = get_call_player();
  if (jumper == nullptr) return;
  jumper->replace_action(STAND_ACTION(jumper, HOLD_PRIORITY));
  team->choose_best_receiver(jumper);
  team->mark_human_players(true, true);
  if (test_control_action(&controller, GAME_ACTION_CATCH_JUMP)) {
    give_jump(1, true);
    return;
  }
  if (test_control_action(&controller, GAME_ACTION_TAP_JUMP)) {
    give_jump(2, true);
    return;
  }
  if (moves >= LINEOUT_MAX_MOVES) return;
  const float z = ball.get_position()->z;
  // The ball's z swaps which way each button steps, because the line is mirrored between the two
  // touchlines.
  if (test_control_action(&controller, GAME_ACTION_STEP_A)) {
    take_step(z < 0.0f ? 1 : -1);
  } else if (test_control_action(&controller, GAME_ACTION_STEP_B)) {
    take_step(z > 0.0f ? 1 : -1);
  }
}
