/*
 * Runs one team's side of a ruck, maul or scrum push, from picking the players who go in to
 * drawing the energy meter. A TEAM setter gives the group its place tables and resets it;
 * commit_players_to_contest then picks a lead and a second joiner, send_next_binder sends one of
 * them to the next place, and add_member folds each arrival into the group's totals.
 * update_outcome turns the two energies and a random threshold into outcome bits, which
 * update_push reads to produce drive, hold and wheel. The member arrays are meaningful only below
 * member_count. release_members drops the tables, so a setter has to run again before places can
 * be handed out.
 */
#include "match_model/contest_group.h"

#include <cmath>
#include <initializer_list>

#include "core/random.h"
#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_services_seam.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

// Row i belongs to the same binding place as bind_offsets[i], so rows and offsets must be kept in
// the same order.
const CONTEST_SLOT_RECORD RUCK_SLOT_RECORDS[RUCK_PLACES] = {
    {{485, 495, 490, 500, 505, 510, 515}}, {{488, 498, 493, 503, 508, 513, 518}},
    {{487, 497, 492, 502, 507, 512, 517}}, {{489, 499, 494, 504, 509, 514, 519}},
    {{488, 498, 493, 503, 508, 513, 518}}, {{487, 497, 492, 502, 507, 512, 517}},
    {{489, 499, 494, 504, 509, 514, 519}},
};
// In the first two rows the pushing and holding loops are the same clip, so those places look
// alike in both states.
const CONTEST_SLOT_RECORD MAUL_SLOT_RECORDS[MAUL_PLACES] = {
    {{568, 574, 568, 574, 574, 574, 518}}, {{567, 573, 567, 573, 573, 573, 517}},
    {{489, 499, 494, 504, 509, 514, 519}}, {{488, 498, 493, 503, 508, 513, 518}},
    {{487, 497, 492, 502, 507, 512, 517}}, {{489, 499, 494, 504, 509, 514, 519}},
};
// The maul table moved down by one place, with a new first row for place 0, where the ball starts
// in this kind of maul. A change to a shared maul row has to be made in both tables.
const CONTEST_SLOT_RECORD LINEOUT_MAUL_SLOT_RECORDS[MAUL_PLACES] = {
    {{485, 495, 490, 500, 565, 565, 515}}, {{568, 574, 568, 574, 574, 574, 518}},
    {{567, 573, 567, 573, 573, 573, 517}}, {{489, 499, 494, 504, 509, 514, 519}},
    {{488, 498, 493, 503, 508, 513, 518}}, {{487, 497, 492, 502, 507, 512, 517}},
};
const CONTEST_SLOT_RECORD DEFAULT_SLOT_RECORD = {{-1, -1, -1, 527, 540, 549, 561}};

// Points run from the front of the shape to the back, and places are filled in index order, so
// with fewer than eight players it is the rear points that stay empty.
const float SUPPORT_SHAPES[SUPPORT_SHAPE_COUNT][SUPPORT_SHAPE_POINTS][2] = {
    {{-0.5f, 0.0f}, {-1.3f, -0.8f}, {-2.2f, -1.0f}, {-2.7f, 0.3f}, {-3.6f, 1.2f}, {-4.0f, 0.3f}, {-4.6f, -0.7f}, {-5.0f, -2.0f}},
    {{0.0f, 0.0f}, {-0.9f, 1.2f}, {-1.5f, 1.5f}, {-2.1f, 0.5f}, {-2.6f, -0.4f}, {-3.1f, -1.9f}, {-4.2f, -1.3f}, {-4.8f, 0.0f}},
    {{-0.9f, 0.0f}, {-1.4f, 0.5f}, {-2.3f, -0.6f}, {-2.9f, 0.7f}, {-3.6f, 1.8f}, {-4.1f, 0.7f}, {-4.6f, -0.2f}, {-5.0f, -1.4f}},
    {{-0.7f, 0.0f}, {-1.7f, -1.1f}, {-2.5f, -1.6f}, {-3.2f, -0.4f}, {-3.6f, 0.8f}, {-4.5f, 1.2f}, {-4.9f, -0.2f}, {-5.0f, -1.7f}},
    {{-0.3f, 0.0f}, {-1.0f, -1.4f}, {-1.6f, -0.9f}, {-2.3f, 0.3f}, {-3.3f, 1.6f}, {-3.6f, 1.1f}, {-4.4f, 0.1f}, {-5.0f, -1.3f}},
    {{-0.5f, 0.0f}, {-1.0f, 1.0f}, {-1.9f, 2.1f}, {-3.1f, 1.6f}, {-3.6f, 0.4f}, {-4.0f, -1.1f}, {-4.7f, -1.6f}, {-5.0f, -0.6f}},
};

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_PI = 6.2831855f;
constexpr float QUARTER_PI = 0.78539819f;
constexpr float METER_PERIOD = 0.1f;
// A squared distance: offsets less than about 0.03 m apart count as the same place.
constexpr float BALL_SLOT_MATCH_SQ = 0.001f;
constexpr int32_t JOIN_EFFECT = 8;
constexpr int32_t PHASE_OPEN_PLAY = 11;
constexpr int32_t PHASE_RUCK_CONTEST = 45;
constexpr int32_t PHASE_MAUL_FORMING = 46;
constexpr int32_t PHASE_MAUL_CONTEST = 47;
constexpr int32_t BIND_PRIORITY = 700;
constexpr int32_t MAUL_BALL_PRIORITY = 701;
constexpr int32_t UNBIND_PRIORITY = 100;
constexpr int32_t SUPPORT_PRIORITY = 125;
constexpr int32_t LEAD_PRIORITY = 1;
// Team index 0 uses markers 0 to 10 for its meter and index 1 uses 11 to 21; the place diagram
// starts at 22, just past both.
constexpr int32_t METER_BASE_MARKER = 11;
constexpr int32_t DIAGRAM_BASE_MARKER = 22;

float length_of(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

float horizontal_distance_sq(const VECTOR_3D& a, const VECTOR_3D& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}

// E = (sqrt(E / k) + dt)^2 k: the energy recovers along the curve its mean sets. A mean of 0 would
// divide by nothing, so the energy is left as it is.
void recover(float& energy, float k, float dt) {
  if (!(k != 0.0f)) return;
  // The square root makes progress linear in time: from empty, full energy takes 1 / sqrt(k)
  // seconds. With k = 0.04 that is 5 s, and an energy of 0.25 after 0.1 s becomes (2.5 + 0.1)^2 *
  // 0.04 = 0.2704.
  const float r = std::sqrt(energy / k) + dt;
  energy = r * r * k;
}

// E = (sqrt(E / k) - dt)^2 k, stopping at nothing rather than squaring back up past it.
void drain(float& energy, float k, float dt) {
  if (!(k != 0.0f)) return;
  // With k = 0.04, energy 0.0004 and dt = 0.2, r is 0.1 - 0.2 = -0.1; squaring that would give
  // 0.0004 back instead of an empty store.
  const float r = std::sqrt(energy / k) - dt;
  energy = r > 0.0f ? r * r * k : 0.0f;
}

void offer(PLAYER& p, const PLAYER_ACTION* action) {
  if (action != nullptr) p.push_action(*action);
}

bool is_kind(const PLAYER& p, int32_t kind) { return p.current_action != nullptr && p.current_action->kind == kind; }

bool carries_ball(const PLAYER& p) { return ball.get_holder() == &p; }

}  // namespace

// Leaves lead_player, next_lead_player and lead_is_scrum_half as they were, so the chosen joiners
// outlive a reset. Old entries in the member arrays also stay, hidden by the zero count.
void CONTEST_GROUP::reset() {
  member_count = 0;
  slot_offset = 0;
  open_places = 0;
  joiner_count = 0;
  binders_under_way = 0;
  key_player = nullptr;
  ball_slot_players[0] = ball_slot_players[1] = nullptr;
  weight_sum = 0;
  awareness_mean = 0.0f;
  for (float& a : attr) a = 0.0f;
  for (float& v : energy_history) v = 0.0f;
  for (float& v : hold_history) v = 0.0f;
  energy_write = 0;
  read_cursor = 0;
  hold_write = 0;
  outcome = 0;
  last_wheel_bit = 0;
  wheel_input = 0.0f;
  threshold = 0.0f;
  jitter = 0.0f;
  active = 1;
  may_push = 1;
  ball_slot = -1;
  push_energy = 1.0f;
  hold_energy = 1.0f;
  meter_timer = METER_PERIOD;
}

// The flag is cleared after reset() because reset() itself sets it to 1.
void CONTEST_GROUP::reset_and_detach() {
  reset();
  active = 0;
}

bool CONTEST_GROUP::is_member(const PLAYER* p) const {
  if (p == nullptr) return false;
  for (int32_t i = 0; i < member_count; ++i) {
    if (members[i] == p) return true;
  }
  return false;
}

void CONTEST_GROUP::get_extent(float& min_x, float& max_x, float& min_z, float& max_z) const {
  min_x = min_z = 10000.0f;
  max_x = max_z = -10000.0f;
  for (int32_t i = 0; i < member_count; ++i) {
    const VECTOR_3D& at = members[i]->kinematics.position;
    if (at.x - 1.0f < min_x) min_x = at.x - 1.0f;
    if (at.x + 1.0f > max_x) max_x = at.x + 1.0f;
    if (at.z - 0.5f < min_z) min_z = at.z - 0.5f;
    if (at.z + 0.5f > max_z) max_z = at.z + 0.5f;
  }
}

// An empty group has no side to read and gives 1, so code that places the first member must take
// the sign from that player instead.
int32_t CONTEST_GROUP::mirror_sign() const { return member_count > 0 && members[0]->side == 1 ? -1 : 1; }

bool CONTEST_GROUP::get_next_bind_offset(VECTOR_3D& out) const {
  const int32_t next = slot_offset + member_count;
  if (next == max_places || bind_offsets == nullptr || next < 0 || next > max_places) return false;
  // Negating the whole offset turns x and z together, which is a half-turn about the centre and
  // not a reflection: (-1, 0, 0.5) becomes (1, 0, -0.5) for side 1.
  out = bind_offsets[next] * static_cast<float>(mirror_sign());
  return true;
}

const CONTEST_SLOT_RECORD* CONTEST_GROUP::get_next_bind_params() const {
  const int32_t next = slot_offset + member_count;
  if (slot_records == nullptr || next < 0 || next >= max_places) return nullptr;
  return &slot_records[next];
}

// Place 0 as stored in the table, without the mirroring that get_next_bind_offset applies.
VECTOR_3D CONTEST_GROUP::get_base_offset() const { return bind_offsets != nullptr ? bind_offsets[0] : ZERO_VECTOR; }

void CONTEST_GROUP::open_next_rank() {
  if (open_places < max_places) ++open_places;
}

void CONTEST_GROUP::add_member_at(PLAYER& p, int32_t entry, int32_t offset_change) {
  if (bind_offsets == nullptr || slot_records == nullptr || entry >= max_places) return;
  // Uses the player's own side, not mirror_sign(), since the group may still be empty here.
  const float m = p.side == 1 ? -1.0f : 1.0f;
  add_member(p, bind_offsets[entry] * m, slot_records[entry]);
  slot_offset += offset_change;
}

// Places 1 and 2 can be filled ahead of the front. Each takes one off slot_offset to balance the
// member it adds, so the next place does not move: binding at place 1 first gives a count of 1 and
// an offset of -1, and place 0 is still next.
void CONTEST_GROUP::bind_player_front(PLAYER& p) { add_member_at(p, 0, 0); }
void CONTEST_GROUP::bind_player_slot1(PLAYER& p) { add_member_at(p, 1, -1); }
void CONTEST_GROUP::bind_player_slot2(PLAYER& p) { add_member_at(p, 2, -1); }

// The spread shrinks as awareness grows, while the centre rises. With a mean of 0.8, w is 0.4 and
// the centre 0.6, so u = 0, 0.5 and 1 give thresholds of 0.36, 0.6 and 0.84. A mean of 0 gives a
// threshold of 0 whatever is drawn.
void CONTEST_GROUP::draw_new_threshold() {
  const float w = 1.0f - 0.75f * awareness_mean;
  const float u = static_cast<float>(random_int()) / static_cast<float>(RANDOM_MAX);
  jitter = 2.0f * u * w - w;
  threshold = 0.75f * awareness_mean * (1.0f + jitter);
}

void CONTEST_GROUP::add_member(PLAYER& p, const VECTOR_3D& offset, const CONTEST_SLOT_RECORD& record) {
  // Eight places is all a group keeps.
  if (member_count >= CONTEST_MEMBER_LIMIT) return;
  const MATCH_SEAM& flow = match_seam();
  // Applies only to a player joining a push that is already running outside an engaged scrum; it
  // comes before he is counted, so the first member never triggers it.
  if (flow.contest_push_running() != 0 && flow.scrum_engaged() == 0 && member_count > 0) {
    flow.update_push_position(p);
    ball_services().play_effect(JOIN_EFFECT);
  }
  const PLAYER_ATTRIBUTES& a = p.attributes;
  const auto n = static_cast<float>(member_count);
  // n is the count before this player, so member_count must not be raised until the means are
  // done. Two members with a mean of 0.6 joined by a 0.9 give (2 * 0.6 + 0.9) / 3 = 0.7.
  const auto mean_in = [n](float mean, float value) { return (n * mean + value) / (n + 1.0f); };
  weight_sum += static_cast<int32_t>(std::nearbyint(a.contest_weight));
  // Strengths are summed, so each extra player adds force. The drain and recovery rates are
  // averaged, so a bigger group does not tire or recover faster merely by its size.
  for (int32_t i : {0, 1, 4, 5}) attr[i] += a.contest_attr[i];
  for (int32_t i : {2, 3, 6, 7}) attr[i] = mean_in(attr[i], a.contest_attr[i]);
  awareness_mean = mean_in(awareness_mean, a.awareness_factor);

  // Ball places are tracked only when ball_slot has been set. The incoming offset is already
  // mirrored, so both reference places are mirrored the same way before they are compared.
  if (ball_slot >= 0 && bind_offsets != nullptr) {
    const float m = p.side == 1 ? -1.0f : 1.0f;
    VECTOR_3D second;
    flow.second_ball_place(second);
    if (horizontal_distance_sq(offset, bind_offsets[0] * m) < BALL_SLOT_MATCH_SQ) {
      ball_slot_players[0] = &p;
    } else if (horizontal_distance_sq(offset, second * m) < BALL_SLOT_MATCH_SQ) {
      ball_slot_players[1] = &p;
    }
  }

  members[member_count] = &p;
  // Measured from the z axis, which is why place_members_around uses sine for x and cosine for z.
  member_angles[member_count] = std::atan2(offset.x, offset.z);
  member_radii[member_count] = length_of(offset);
  member_records[member_count] = record;
  if (key_player == nullptr || p.is_behind_point(key_player->kinematics.position) != 0) key_player = &p;
  ++member_count;
  // Follows the awareness update because the draw depends on the new mean.
  draw_new_threshold();
  // A group that had lost its right to push gets it back once it outnumbers the opponents; the
  // count already includes this player.
  if (may_push == 0 && p.get_opponents().contest_group.member_count < member_count) may_push = 1;
}

bool CONTEST_GROUP::ball_player_holds_ball() const {
  const PLAYER* holder = ball.get_holder();
  // Without this check a loose ball would match an empty ball_slot_players entry, as both are
  // null.
  if (holder == nullptr) return false;
  // The player in the first ball place counts only while the next binding place is below 4; the
  // one in the second place counts at any size.
  if (ball_slot_players[0] == holder && slot_offset + member_count < 4) return true;
  return ball_slot_players[1] == holder;
}

int32_t CONTEST_GROUP::get_member_push_anim(const PLAYER* p) const {
  for (int32_t i = 0; i < member_count; ++i) {
    if (members[i] != p) continue;
    return member_records[i].ids[(outcome & CONTEST_PUSHING) != 0 ? SLOT_PUSHING_CLIP : SLOT_HOLDING_CLIP];
  }
  return member_count;
}

VECTOR_3D CONTEST_GROUP::get_key_player_position() const {
  return key_player != nullptr ? key_player->kinematics.position : ZERO_VECTOR;
}

bool CONTEST_GROUP::is_key_player_ahead_of_ball() const {
  if (key_player == nullptr) return false;
  // Side 1 plays toward negative x, so the difference is flipped. For side 1, a key player at x =
  // 10 and a ball at 12 give -1 * -2 = 2, which is ahead; level with the ball also counts.
  const float s = key_player->side == 1 ? -1.0f : 1.0f;
  return s * (key_player->kinematics.position.x - ball.get_position()->x) >= 0.0f;
}

// The current state is favoured: pushing or holding goes on while its energy is at or above the
// threshold, and the other is tried only after that fails. From neutral the energy must be
// strictly above it, and holding is tried first. May_push at 0 rules out pushing in every branch.
void CONTEST_GROUP::update_outcome(float wheel) {
  const float b = push_energy;
  const float a = hold_energy;
  // A copy, so a threshold redrawn on a switch between pushing and holding first matters on the
  // next call.
  const float t = threshold;
  const bool f = may_push != 0;
  if ((outcome & CONTEST_PUSHING) != 0) {
    if (b >= t && f) {
      outcome = CONTEST_PUSHING;
    } else if (a >= t) {
      outcome = CONTEST_HOLDING;
      draw_new_threshold();
    } else {
      outcome = 0;
    }
  } else if ((outcome & CONTEST_HOLDING) != 0) {
    if (a >= t) {
      outcome = CONTEST_HOLDING;
    } else if (b >= t && f) {
      outcome = CONTEST_PUSHING;
      draw_new_threshold();
    } else {
      outcome = 0;
    }
  } else if (a > t) {
    outcome = CONTEST_HOLDING;
  } else if (b > t && f) {
    outcome = CONTEST_PUSHING;
  } else {
    outcome = 0;
  }
  // Each branch above assigns outcome afresh, which drops the old wheel bits, so the direction is
  // chosen again on every call and only while pushing.
  if (wheel != 0.0f && outcome == CONTEST_PUSHING) {
    outcome |= match_seam().push_body_heading() < wheel ? CONTEST_WHEEL_POSITIVE : CONTEST_WHEEL_NEGATIVE;
  }
}

// Uses the outcome last set by update_outcome. The active energy drains while the other recovers,
// and in the neutral state both recover.
bool CONTEST_GROUP::update_push(float& drive, float& hold, float& wheel, int32_t bound_players, float boost) {
  const float dt = match_seam().frame_time();
  bool pushing = false;
  // attr[1] and attr[5] are the base drive and hold, present even with no energy; attr[0] and
  // attr[4] scale what the energies add. attr[2] and attr[3] set the push energy's drain and
  // recovery, attr[6] and attr[7] those of the hold energy.
  drive = attr[1];
  hold = attr[5];
  wheel = 0.0f;
  constexpr uint32_t WHEELS = CONTEST_WHEEL_POSITIVE | CONTEST_WHEEL_NEGATIVE;
  if (outcome == 0) {
    recover(push_energy, attr[3], dt);
    recover(hold_energy, attr[7], dt);
  }
  if ((outcome & CONTEST_HOLDING) != 0) {
    hold += attr[4] * hold_energy;
    recover(push_energy, attr[3], dt);
    drain(hold_energy, attr[6], dt);
  }
  if ((outcome & (CONTEST_PUSHING | WHEELS)) != 0) {
    pushing = true;
    const int32_t phase = match_seam().phase_id();
    // Outside the ruck and maul contest phases, a group that pushes and wheels at once splits its
    // effort. Energy 0.8 and attr[0] = 10 give 8, of which 4 goes to drive and 4 to wheel.
    const bool halved = (outcome & CONTEST_PUSHING) != 0 && (outcome & WHEELS) != 0 && phase != PHASE_RUCK_CONTEST &&
                        phase != PHASE_MAUL_CONTEST;
    const float amount = (halved ? 0.5f : 1.0f) * push_energy * attr[0];
    if ((outcome & CONTEST_PUSHING) != 0) drive += amount;
    if ((outcome & CONTEST_WHEEL_POSITIVE) != 0) {
      wheel += amount;
      last_wheel_bit = static_cast<int32_t>(CONTEST_WHEEL_POSITIVE);
    }
    if ((outcome & CONTEST_WHEEL_NEGATIVE) != 0) {
      wheel -= amount;
      last_wheel_bit = static_cast<int32_t>(CONTEST_WHEEL_NEGATIVE);
    }
    // Drained after amount is taken, so this tick's force comes from the energy the group had at
    // its start.
    drain(push_energy, attr[2], dt);
    recover(hold_energy, attr[7], dt);
  }
  // Nobody bound pushes nothing: there is no share to divide.
  if (bound_players != 0) {
    const auto n = static_cast<float>(bound_players);
    // Results are shares per bound player, and boost raises hold and drive but not wheel: a drive
    // of 12 among 4 players with a boost of 0.5 becomes 4.5 each.
    hold = hold / n * (1.0f + boost);
    drive = drive / n * (1.0f + boost);
    wheel /= n;
  } else {
    drive = hold = wheel = 0.0f;
  }
  // recover() has no upper limit of its own, so the cap belongs here, before the meter takes its
  // samples.
  if (push_energy > 1.0f) push_energy = 1.0f;
  if (hold_energy > 1.0f) hold_energy = 1.0f;
  meter_timer -= dt;
  if (meter_timer < 0.0f) {
    // Adding the period instead of setting it carries the overshoot forward, which keeps the
    // average sampling rate steady when frame times vary.
    meter_timer += METER_PERIOD;
    energy_history[energy_write] = 5.0f * push_energy;
    hold_history[hold_write] = 5.0f * hold_energy;
    energy_write = (energy_write + 1) % CONTEST_HISTORY_LENGTH;
    hold_write = (hold_write + 1) % CONTEST_HISTORY_LENGTH;
  }
  return pushing;
}

void CONTEST_GROUP::bind_members() {
  const ACTIONS_SEAM& actions = actions_seam();
  for (int32_t i = 0; i < member_count; ++i) {
    ACTION_STORAGE storage;
    const CONTEST_SLOT_RECORD& r = member_records[i];
    offer(*members[i], actions.build_bind(storage.bytes, members[i], BIND_PRIORITY, BIND_ACTION_49_KIND, this,
                                          ZERO_VECTOR, r.ids[SLOT_PUSHING_CLIP], r.ids[SLOT_HOLDING_CLIP]));
  }
  // ball_slot is -1 when no ball place is in use, so the test also guards the array index.
  if (ball_slot == 0 || ball_slot == 1) {
    if (PLAYER* with_ball = ball_slot_players[ball_slot]) {
      ACTION_STORAGE storage;
      offer(*with_ball, actions.build_maul_ball(storage.bytes, with_ball, MAUL_BALL_PRIORITY));
    }
  }
}

void CONTEST_GROUP::place_members_around(const VECTOR_3D& centre, float angle, float heading) {
  // Brings the heading into the range -pi to pi by taking off whole turns: 7.0 becomes about
  // 0.717.
  const float h = heading - TWO_PI * std::rint(heading / TWO_PI);
  for (int32_t i = 0; i < member_count; ++i) {
    const float r = member_radii[i];
    const float a = angle + member_angles[i];
    members[i]->kinematics.set_position(VECTOR_3D(centre.x + r * std::sin(a), centre.y, centre.z + r * std::cos(a)));
    members[i]->kinematics.heading = h;
  }
}

// Works on the world x axis whatever the team's side: a positive d moves everyone toward negative
// x.
void CONTEST_GROUP::shift_members_along(float d) {
  for (int32_t i = 0; i < member_count; ++i) {
    VECTOR_3D at = members[i]->kinematics.position;
    at.x -= d;
    members[i]->kinematics.set_position(at);
  }
}

// Writes the last entry, which belongs to a bound player only when all eight places are filled.
void CONTEST_GROUP::load_default_slot_record() { member_records[CONTEST_MEMBER_LIMIT - 1] = DEFAULT_SLOT_RECORD; }

// Null when the ball is not in the first ball place, and also when nobody has bound at the second.
PLAYER* CONTEST_GROUP::get_receiver() const { return ball_slot == 0 ? ball_slot_players[1] : nullptr; }

void CONTEST_GROUP::release_members() {
  const ACTIONS_SEAM& actions = actions_seam();
  // Has to run before the count is cleared below, since the unbinding clips are read from the
  // member records.
  for (int32_t i = 0; i < member_count; ++i) {
    ACTION_STORAGE storage;
    offer(*members[i], actions.build_bind(storage.bytes, members[i], UNBIND_PRIORITY, BIND_ACTION_67_KIND, this,
                                          ZERO_VECTOR, member_records[i].ids[SLOT_UNBINDING_CLIP], 0));
  }
  bind_offsets = nullptr;
  slot_records = nullptr;
  max_places = 0;
  member_count = 0;
  slot_offset = 0;
  active = 0;
  joiner_count = 0;
}

void CONTEST_GROUP::queue_joiner(float value) {
  if (match_seam().phase_id() == PHASE_MAUL_FORMING) return;
  if (joiner_count >= CONTEST_MEMBER_LIMIT) return;
  joiner_values[joiner_count++] = value;
}

void CONTEST_GROUP::draw_push_meter() {
  if (member_count == 0) {
    // Progress values last for one draw. They are dropped even when nobody is bound, so they
    // cannot pile up and show in a later frame.
    joiner_count = 0;
    return;
  }
  const PRESENTATION_SEAM& presentation = presentation_seam();
  const PLAYER& first = *members[0];
  const int32_t t = first.team_index;
  // The engine's eye less its target is (100 x, 100 y, -100 z) of the view from eye to target.
  VECTOR_3D view;
  presentation.camera_view_vector(view);
  const float facing = -(std::atan2(100.0f * view.x, -100.0f * view.z) + PI);
  const float h = first.get_heading();
  // Starts 2 m above the first member and 1 m behind him along his heading.
  VECTOR_3D base = first.kinematics.position + VECTOR_3D(0.0f, 2.0f, 0.0f) - VECTOR_3D(std::sin(h), 0.0f, std::cos(h));
  presentation.place_marker(METER_BASE_MARKER * t, base, facing, 0.0f, 0.0f, nullptr);
  base.y += 0.1f;
  // The cursor walks from the oldest sample to the newest and then keeps the newest.
  read_cursor = energy_write;
  const auto next_sample = [this] {
    const float v = energy_history[read_cursor];
    read_cursor = (read_cursor + 1) % CONTEST_HISTORY_LENGTH;
    if (read_cursor == energy_write) read_cursor = (read_cursor + CONTEST_HISTORY_LENGTH - 1) % CONTEST_HISTORY_LENGTH;
    return v;
  };
  for (int32_t k = 1; k <= CONTEST_HISTORY_LENGTH; ++k) {
    const float v = next_sample();
    // Undoes the factor of 5 in the stored sample, then squares it for the bar height: a sample of
    // 4 gives 0.8 and a height of 3.2, and a full one gives 5.
    const float s = 0.2f * v;
    const VECTOR_3D scale(1.0f, 5.0f * s * s, 1.0f);
    presentation.place_marker(METER_BASE_MARKER * t + k, base, facing, 0.0f, 0.0f, &scale);
  }
  if (bind_offsets != nullptr) {
    for (int32_t i = 0; i < open_places && i < max_places; ++i) {
      const VECTOR_3D& o = bind_offsets[i];
      float turn = HALF_PI;
      if (i < member_count) {
        turn = 0.0f;
      } else if (i < member_count + slot_offset) {
        const int32_t j = i - member_count;
        turn = j < joiner_count ? HALF_PI * joiner_values[j] : 0.0f;
      }
      // The cursor has already reached the newest sample in the bar loop, so each place after the
      // first gets that same value as its height.
      const float height = i == 0 ? 0.1f : next_sample();
      const VECTOR_3D scale(0.1f, height, 0.1f);
      // The diagram maps z across to the marker's x and x along to its y, from the unmirrored
      // table, so both sides are laid out the same way. An offset of (-1, 0, 0.5) lands at (2.95,
      // -1.8).
      presentation.place_marker(7 * t + DIAGRAM_BASE_MARKER + i, VECTOR_3D(2.8f + 0.3f * o.z, 0.3f * o.x - 1.5f, 0.0f),
                                0.0f, turn, 0.0f, &scale);
    }
  }
  joiner_count = 0;
}

void TEAM::reset_contest_group() { contest_group.reset(); }

namespace {

void configure_group(CONTEST_GROUP& group, const VECTOR_3D* offsets, const CONTEST_SLOT_RECORD* records,
                     int32_t places) {
  // Only the pointers are kept, so the caller's offset array must outlive the group's use of it.
  group.bind_offsets = offsets;
  group.slot_records = records;
  group.max_places = places;
  group.reset();
  // Set after reset(), which puts it back to 0.
  group.open_places = 1;
}

}  // namespace

void TEAM::set_ruck_group(const VECTOR_3D* offsets) {
  configure_group(contest_group, offsets, RUCK_SLOT_RECORDS, RUCK_PLACES);
}

void TEAM::set_maul_group(const VECTOR_3D* offsets) {
  configure_group(contest_group, offsets, MAUL_SLOT_RECORDS, MAUL_PLACES);
}

void TEAM::set_lineout_maul_group(const VECTOR_3D* offsets) {
  configure_group(contest_group, offsets, LINEOUT_MAUL_SLOT_RECORDS, MAUL_PLACES);
  // Must follow configure_group, because its reset() sets ball_slot to -1; add_member then starts
  // recording who binds at the ball places.
  contest_group.ball_slot = 0;
}

void TEAM::pick_support_shape() {
  support_spacing = 2.5f;
  support_shape = random_int() % SUPPORT_SHAPE_COUNT;
}

// Null is allowed and simply leaves the group without a lead. A real lead has his animated move
// stopped at once.
void TEAM::set_contest_lead(PLAYER* lead) {
  CONTEST_GROUP& group = contest_group;
  group.lead_player = lead;
  group.lead_is_scrum_half = lead != nullptr && lead->slot == SCRUM_HALF_SLOT ? 1 : 0;
  if (lead != nullptr) actions_seam().stop_animated_move(*lead);
}

// Chooses who supports and who joins the contest at q, and offers them their runs. Returns false
// in open play, or when the lead is the scrum half and there is no second joiner: send_next_binder
// never binds a scrum-half lead, so nobody would be ready to go in.
bool TEAM::commit_players_to_contest(const VECTOR_3D& q) {
  CONTEST_GROUP& group = contest_group;
  const ACTIONS_SEAM& actions = actions_seam();
  const float s = side == 1 ? -1.0f : 1.0f;
  const bool open_play = match_seam().phase_id() == PHASE_OPEN_PLAY;
  const VECTOR_3D ball_at = *ball.get_position();

  // 1. Judging the lead joiner.
  group.next_lead_player = nullptr;
  PLAYER* lead = group.lead_player;
  bool new_lead_wanted = lead == nullptr;
  bool keep = false;
  if (lead != nullptr) {
    const bool close = lead->is_within_of_point(q, 5.0f) || (lead->motion_flags & 0x9u) == 0x9u;
    const bool in_front = group.member_count > 0 && group.key_player != nullptr &&
                          lead->is_behind_point(group.key_player->kinematics.position) == 0;
    const bool busy = is_kind(*lead, TACKLE_ACTION_KIND) || is_kind(*lead, TACKLED_ACTION_KIND);
    new_lead_wanted = busy || (carries_ball(*lead) && lead->accepts_actions != 0) || in_front;
    // A lead who cannot take new actions is kept even if he is far away or in front, but a tackle
    // always costs him the role.
    keep = (lead->accepts_actions == 0 || (close && !in_front)) && !busy;
  }

  // 2. Who takes part: the committed, and outside open play the onside players still wanted.
  PLAYER* chosen[TEAM_SIZE] = {};
  int32_t chosen_count = 0;
  const int32_t taken = group.slot_offset + group.member_count;
  int32_t free_count = 0;
  for (const PLAYER& p : players) free_count += p.is_free() ? 1 : 0;
  for (PLAYER* p : by_ball_distance) {
    // A lead already in the binding action still counts, even though he accepts no new actions.
    const bool may_act = p->accepts_actions != 0 || (p == lead && is_kind(*p, BIND_ACTION_50_KIND));
    if (!may_act || group.is_member(p) || carries_ball(*p)) continue;
    // Volunteers are needed only early on: up to two while fewer than three places are taken, or a
    // single one when there is no lead.
    const bool wanted = (chosen_count < 2 && taken < 3) || (chosen_count == 0 && lead == nullptr);
    if (!p->is_committed() && (open_play || p->is_behind_point(ball_at) == 0 || !wanted)) continue;
    // Once enough are chosen the rest are set free, up to seven free players. With 3 places taken
    // the limit is 4, so five can be chosen and the sixth is released if fewer than seven are
    // free.
    if (chosen_count > 7 - taken && free_count < 7) {
      if (!p->is_free()) ++free_count;
      p->set_free();
    } else {
      if (p->is_free()) --free_count;
      p->set_committed();
      chosen[chosen_count++] = p;
    }
  }

  // 3. Support runs to the shape behind the contest, the nearest unassigned player to each place.
  PLAYER* assigned[TEAM_SIZE] = {};
  bool taken_already[TEAM_SIZE] = {};
  const float (*shape)[2] = SUPPORT_SHAPES[support_shape >= 0 && support_shape < SUPPORT_SHAPE_COUNT ? support_shape : 0];
  const int32_t places = chosen_count < SUPPORT_SHAPE_POINTS ? chosen_count : SUPPORT_SHAPE_POINTS;
  for (int32_t j = 0; j < places; ++j) {
    // For side 0, q.x = 50 and a shape point of (-1.3, -0.8), the spacing of 2.5 puts the target
    // at x = 46.2 and z = q.z - 0.8. For side 1 it is x = 53.8 and z = q.z + 0.8.
    VECTOR_3D target(q.x + s * shape[j][0], q.y, q.z + s * shape[j][1]);
    target.x -= s * support_spacing;
    int32_t best = -1;
    float best_d2 = 0.0f;
    for (int32_t k = 0; k < chosen_count; ++k) {
      if (taken_already[k]) continue;
      const float d2 = horizontal_distance_sq(chosen[k]->kinematics.position, target);
      if (best < 0 || d2 < best_d2) {
        best = k;
        best_d2 = d2;
      }
    }
    if (best < 0) break;
    taken_already[best] = true;
    PLAYER& p = *chosen[best];
    assigned[j] = &p;
    ACTION_STORAGE storage;
    // Distances are squared: a player at rest within 3 m stands where he is, and beyond about 4.6
    // m the run uses speed class 3 instead of 2.
    if (best_d2 <= 9.0f && (p.motion_flags & MOTION_REST_B) != 0) {
      offer(p, actions.build_stand(storage.bytes, &p, SUPPORT_PRIORITY));
    } else {
      const float speed = p.speed_class[best_d2 > 21.0f ? 3 : 2];
      offer(p, actions.build_run_to(storage.bytes, &p, SUPPORT_PRIORITY, target, speed, ball_at));
    }
  }

  // 4. Open play commits nobody to a contest.
  if (open_play) return false;

  // 5. Who may join: onside of the point, turned toward it, without the ball.
  PLAYER* joining[TEAM_SIZE] = {};
  int32_t joining_count = 0;
  for (int32_t j = 0; j < places; ++j) {
    PLAYER* p = assigned[j];
    if (p == nullptr || p->is_behind_point(q) == 0 || !(p->bearing_to(q) < QUARTER_PI) || carries_ball(*p)) continue;
    // A lead who is to be replaced must not come back as his own successor.
    if (new_lead_wanted && p == lead) continue;
    joining[joining_count++] = p;
  }
  PLAYER* e1 = joining_count > 0 ? joining[0] : nullptr;
  PLAYER* e2 = joining_count > 1 ? joining[1] : nullptr;
  // With more than two candidates, those already binding or able to stop at the point go first,
  // still in place order.
  if (joining_count > 2) {
    PLAYER* ready[2] = {};
    int32_t ready_count = 0;
    for (int32_t k = 0; k < joining_count && ready_count < 2; ++k) {
      PLAYER* p = joining[k];
      if (is_kind(*p, BIND_ACTION_50_KIND) || actions.can_stop_at(*p, q, ball_at)) ready[ready_count++] = p;
    }
    if (ready_count > 0) e1 = ready[0];
    if (ready_count > 1) e2 = ready[1];
  }
  // Happens when only the second candidate is ready: e1 becomes that player while e2 still holds
  // him from before.
  if (e2 == e1) e2 = nullptr;

  // 6. The lead joiner and the second joiner.
  if (!keep) {
    if (e1 != nullptr && e1 != lead && e1->is_within_of_point(q, 10.0f)) {
      set_contest_lead(e1);
    } else if (new_lead_wanted && e2 != nullptr) {
      set_contest_lead(e2);
    }
    group.next_lead_player = e2 != group.lead_player ? e2 : nullptr;
  } else {
    // A kept lead may be among the candidates himself, so the second joiner is the first candidate
    // who is someone else.
    group.next_lead_player = e1 == group.lead_player ? e2 : e1;
  }

  // 7. The lead waits 7 m back from the point.
  lead = group.lead_player;
  group.lead_is_scrum_half = lead != nullptr && lead->slot == SCRUM_HALF_SLOT ? 1 : 0;
  if (lead != nullptr) {
    lead->set_committed();
    ACTION_STORAGE storage;
    const VECTOR_3D wait_at(q.x - 7.0f * s, q.y, q.z);
    offer(*lead, actions.build_run_to(storage.bytes, lead, LEAD_PRIORITY, wait_at, lead->speed_class[1], ball_at));
  }
  return !(group.next_lead_player == nullptr && group.lead_is_scrum_half != 0);
}

// Needs at least one bound member and a free place. The lead goes in unless he is the scrum half,
// who stays out as lead while the second joiner binds in his place.
void TEAM::send_next_binder() {
  CONTEST_GROUP& group = contest_group;
  VECTOR_3D offset;
  if (group.member_count == 0 || !group.get_next_bind_offset(offset)) return;
  PLAYER* binder = nullptr;
  const bool lead_binds = group.lead_is_scrum_half == 0;
  if (lead_binds) {
    binder = group.lead_player;
    match_seam().clear_lead_ready(team_index);
  } else {
    binder = group.next_lead_player;
  }
  if (binder != nullptr) {
    ACTION_STORAGE storage;
    offer(*binder, actions_seam().build_bind(storage.bytes, binder, BIND_PRIORITY, BIND_ACTION_48_KIND, &group, offset,
                                             0, 0));
  }
  if (lead_binds) {
    PLAYER* next = group.next_lead_player;
    // Cleared first so that the group has no lead if there is no second joiner; otherwise
    // set_contest_lead fills both fields again.
    group.lead_player = nullptr;
    group.lead_is_scrum_half = 0;
    if (next != nullptr) set_contest_lead(next);
  }
  group.next_lead_player = nullptr;
}

// Promotes the second joiner only if the given player is the current lead, but clears
// next_lead_player in either case, so the next commit has to choose one again.
void TEAM::hand_over_contest_lead(PLAYER* player) {
  CONTEST_GROUP& group = contest_group;
  if (player != nullptr && player == group.lead_player) {
    PLAYER* next = group.next_lead_player;
    group.lead_player = nullptr;
    group.lead_is_scrum_half = 0;
    if (next != nullptr) set_contest_lead(next);
  }
  group.next_lead_player = nullptr;
}

void TEAM::update_contest_outcome() {
  // Outside an engaged scrum the wheel is passed as 0, so update_outcome sets no wheel bits.
  contest_group.update_outcome(match_seam().scrum_engaged() != 0 ? contest_group.wheel_input : 0.0f);
}

bool TEAM::any_player_can_reach_ball(float t) const {
  const VECTOR_3D ball_at = *ball.get_position();
  for (const PLAYER* p : by_ball_distance) {
    // Players who cannot act, or whose bearing to the ball is more than a quarter turn, are passed
    // over.
    if (p->accepts_actions == 0 || p->bearing_to(ball_at) > HALF_PI) continue;
    const VECTOR_3D d = ball_at - p->kinematics.position;
    VECTOR_3D v;
    p->get_velocity(v);
    const float distance = length_of(d);
    const float speed = length_of(v);
    // The left side is the speed a player must reach at time t under constant acceleration, 2 *
    // distance / t - speed. For 6 m in 2 s from a speed of 2 it is 2 + 2 * (6 - 4) / 2 = 4, which
    // must be below his speed class 2. t has to be above zero.
    if (speed + 2.0f * (distance - speed * t) / t < p->speed_class[2]) return true;
  }
  return false;
}
