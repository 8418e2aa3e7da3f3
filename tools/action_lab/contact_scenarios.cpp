// The contact moves played out on the match teams with the collision pass on: tackles of every
// kind, the tackled carrier's chain, hand-offs and charge-downs, each with the expectations that
// make it the move it names. The maul forming's answers and the kick strikes a kicker starts are the
// scenarios' script; everything else is the real actions on the real clips.
#include <cmath>
#include <cstdio>

#include "action_lab/lab_world.h"
#include "action_lab/scenarios.h"
#include "actions/charge_down_action.h"
#include "actions/contact_moves.h"
#include "actions/action_phases.h"
#include "actions/hand_off_actions.h"
#include "actions/kick_actions.h"
#include "actions/locomotion.h"
#include "actions/pass_action.h"
#include "actions/run_to_action.h"
#include "actions/tackle_action.h"
#include "actions/tackled_action.h"
#include "animation/anim_table.h"
#include "animation/contact_pairs.h"
#include "animation/gait_table.h"
#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"
#include "match_model/squad.h"
#include "match_model/team.h"

namespace {

constexpr float UP_FIELD = 1.5707964f;
constexpr int32_t TACKLER_SLOT = 6;

int32_t kind_of(const PERSON& p) { return p.current_action != nullptr ? p.current_action->kind : 0; }

bool under_way(const PLAYER_ACTION* a) { return a != nullptr && (a->flags & ACTION_STARTED) != 0; }

const TACKLE_ACTION* tackle_of(const PERSON& p) {
  return kind_of(p) == TACKLE_ACTION_KIND ? static_cast<const TACKLE_ACTION*>(p.current_action) : nullptr;
}

const TACKLED_ACTION* tackled_of(const PERSON& p) {
  return kind_of(p) == TACKLED_ACTION_KIND ? static_cast<const TACKLED_ACTION*>(p.current_action) : nullptr;
}

// A kicker in his strike and its follow-through, then standing: the kick actions start strikes the
// same way and call the charge-down as they do.
struct LAB_KICKER final : PLAYER_ACTION {
  int32_t strike;
  LAB_KICKER(PERSON* p, int32_t strike_clip) : PLAYER_ACTION(p, 100000, 98), strike(strike_clip) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override {}
  void anim_ended(float) override {
    const int32_t ended = player->anim_state.anim;
    player->set_animation(ended == strike ? strike + 1 : STANCE_EMPTY_HANDED, 0.0f, 1, 1);
  }
};

// Both teams on the pitch out of the way, the grid, collision pass and ball stepped with them, both
// sides' strength factor 0:
// a computer tackler who finds a row always tackles.
void set_up_contact() {
  lab.clear();
  set_up_match_teams();
  for (TEAM& t : teams) {
    for (PLAYER& p : t.players) stand_aside(p);
  }
  lab.team_strength[0] = lab.team_strength[1] = 0.0f;
  for (TEAM& t : teams) {
    t.chaser_selection.engaged_tackler = nullptr;
    t.chaser_selection.tackle_out_of_play = 0;
    t.back_line.rest_point_set = 0;
  }
}

// The mover's place at the row's first key from an anchor at the point and heading.
void first_key_place(int row, const PERSON& anchor, VECTOR_3D& at, float& heading) {
  VECTOR_3D o;
  float v = 0.0f, upper = 0.0f, lower = 0.0f, facing = 0.0f;
  int32_t primary = 0, partner = 0, kind = 0;
  CONTACT_PAIR::get(row, o, v, primary, partner, upper, lower, facing, kind, 1.0f);
  heading = wrap_angle(anchor.get_heading() + v);
  o.rotate_y(heading);
  at = anchor.kinematics.position + o;
  at.y = 0.0f;
}

// How far apart the static pair starts.
float static_pair_distance(float scale) {
  VECTOR_3D offset;
  float v = 0.0f, upper = 0.0f, lower = 0.0f, facing = 0.0f;
  int32_t primary = 0, partner = 0, kind = 0;
  CONTACT_PAIR::get(9, offset, v, primary, partner, upper, lower, facing, kind, scale);
  return std::sqrt(horizontal_length_squared(offset));
}

// The heading the static pair needs of a tackler at the point against a carrier at the other.
float static_pair_heading(const VECTOR_3D& carrier, const VECTOR_3D& tackler, float scale) {
  CONTACT_FIT fit;
  fit_static_pair(carrier, tackler, 0.0f, scale, 9, CONTACT_FIT_LIMITS{-9.0f, 0.5f, 0.0f}, fit);
  return fit.target_heading;
}

// The carrier's run renewed as open play renews it, until he is tackled.
void keep_running(PLAYER& carrier, float speed) {
  if (tackled_of(carrier) != nullptr) return;
  const VECTOR_3D goal = carrier.kinematics.position + heading_direction(carrier.kinematics.heading) * 40.0f;
  carrier.push_action(RUN_TO_ACTION(&carrier, 100, goal, speed, goal + heading_direction(carrier.kinematics.heading)));
}

struct TACKLE_RUN {
  const char* name;
  int32_t row;            // the tackler starts at this row's first key
  int32_t carrier_gait;   // the gait row the carrier runs at with the ball (2: at least his class 2); -1 standing
  float tackler_over_1;   // the tackler's speed over his class 1 (negative: under it)
  VECTOR_3D carrier_at;
  float carrier_heading;
};

struct TACKLE_SEEN {
  int32_t row = -1;
  int32_t tackler_clip = -1;
  int32_t carrier_clip = -1;
  bool contact = false;
  float contact_error = 0.0f;
  int32_t carrier_state = -1;
  float carrier_start = 0.0f;
  float tackler_end = 0.0f;
  bool predicted = false;
  VECTOR_3D predicted_at;
  // The carrier held the ball going into the contact tick, and still once it was over.
  bool carried_before_contact = false;
  bool carried_after_contact = false;
  // The run's time at the end of the contact tick.
  float contact_time = 0.0f;
  bool grounded = false;
  float ball_off = 0.0f;
  int32_t statistics_before_up = 0;
  bool up = false;
  bool carrier_done = false;
};

// When set, the carrier starts a pass to his partner at this time of the run.
float pass_at = -1.0f;

// The carrier runs on with the ball (renewing his run each tick), the tackler is offered the
// chasers' tackle each tick until one starts; then both play their halves out.
TACKLE_SEEN run_tackle(const TACKLE_RUN& run, float seconds) {
  PLAYER& carrier = teams[0].players[9];
  PLAYER& tackler = teams[1].players[TACKLER_SLOT];
  carrier.reset_motion(run.carrier_at, run.carrier_heading);
  ball.give_to_player(carrier, 0.0f);
  // From behind only a carrier at or over his class 2 is tackled, which may be faster than the
  // pair was captured at: the tracking takes the difference out.
  float carrier_speed = run.carrier_gait >= 0 ? gait_table.rows[1][run.carrier_gait].run_speed : 0.0f;
  if (run.carrier_gait == 2) carrier_speed = std::fmax(carrier_speed, carrier.speed_class[2] + 0.05f);
  if (carrier_speed > 0.0f) start_running(carrier, carrier_speed);
  VECTOR_3D at;
  float heading = 0.0f;
  first_key_place(run.row, carrier, at, heading);
  tackler.reset_motion(at, heading);
  start_running(tackler, tackler.speed_class[1] + run.tackler_over_1);
  const VECTOR_3D goal = carrier.kinematics.position + heading_direction(run.carrier_heading) * 80.0f;
  lab.note("%s: carrier at %.2f m/s (his classes %.2f %.2f %.2f), tackler at %.2f m/s (his %.2f %.2f %.2f)", run.name,
           carrier_speed, carrier.speed_class[0], carrier.speed_class[1], carrier.speed_class[2],
           tackler.speed_class[1] + run.tackler_over_1, tackler.speed_class[0], tackler.speed_class[1],
           tackler.speed_class[2]);
  TACKLE_SEEN seen;
  const int32_t tackles_word = 24 + 9 * tackler.slot;
  const int ticks = ticks_for(seconds);
  for (int i = 0; i < ticks && !(seen.up && seen.carrier_done); ++i) {
    const TACKLE_ACTION* tackle = tackle_of(tackler);
    const bool started = under_way(tackle);
    if (!started && seen.row < 0) {
      VECTOR_3D chase;
      carrier.predict_position(0.3f, chase);
      tackler.push_action(TACKLE_ACTION(&tackler, TACKLE_PRIORITY, &carrier, chase));
    }
    if (tackled_of(carrier) == nullptr && !seen.contact && carrier_speed > 0.0f) {
      carrier.push_action(RUN_TO_ACTION(&carrier, 100, goal, carrier_speed, goal + heading_direction(run.carrier_heading)));
    }
    // Where the track wants him on this tick, before the tick moves anyone.
    float error = -1.0f;
    if (tackle != nullptr && tackle->state == TACKLE_CONTACT && tackle->static_tackle == 0) {
      int32_t cursor = 0;
      VECTOR_3D k;
      CONTACT_PAIR::partner_offset_at(tackle->row, tackler.anim_state.time, cursor, k, tackler.body_scale);
      k.rotate_y(tackle->target_heading);
      const VECTOR_3D want = carrier.kinematics.position + k;
      error = std::hypot(want.x - tackler.kinematics.position.x, want.z - tackler.kinematics.position.z);
    }
    if (pass_at >= 0.0f && lab.time + 1e-4f >= pass_at) {
      carrier.force_action(PASS_ACTION(&carrier, 1000, 0));
      pass_at = -1.0f;
    }
    const int32_t clip_before = tackler.anim_state.anim;
    const float time_before = tackler.anim_state.time;
    const bool carried_before = ball.carrier == &carrier;
    lab.tick();
    tackle = tackle_of(tackler);
    if (seen.row < 0 && under_way(tackle)) {
      seen.row = tackle->row;
      seen.tackler_clip = tackle->tackler_clip;
      lab.note("%s: the tackle starts on row %d, tackler clip %d", run.name, seen.row, seen.tackler_clip);
    }
    if (!seen.contact && tackled_of(carrier) != nullptr && tackled_of(carrier)->state != TACKLED_LOW_IMPACT_PARTNER) {
      seen.contact = true;
      seen.contact_error = error;
      seen.carrier_state = tackled_of(carrier)->state;
      seen.carrier_clip = carrier.anim_state.anim;
      seen.carrier_start = carrier.anim_state.time;
      seen.carried_before_contact = carried_before;
      seen.carried_after_contact = ball.carrier == &carrier;
      seen.contact_time = lab.time;
      seen.tackler_end = clip_before == seen.tackler_clip ? time_before + lab.dt : time_before;
      seen.tackler_end = std::fmin(seen.tackler_end, anim_get_end_time(seen.tackler_clip));
      if (teams[0].back_line.has_rest_point()) {
        seen.predicted = true;
        seen.predicted_at = teams[0].back_line.get_rest_point();
      }
    }
    if (seen.contact && !seen.grounded && !ball.has_carrier()) {
      seen.grounded = true;
      const VECTOR_3D& b = ball.body.position;
      seen.ball_off = std::hypot(b.x - seen.predicted_at.x, b.z - seen.predicted_at.z);
    }
    if (!seen.up && seen.row >= 0 && kind_of(tackler) != TACKLE_ACTION_KIND) {
      seen.up = true;
    } else if (!seen.up) {
      seen.statistics_before_up = lab.statistics[1][10] + lab.statistics[1][tackles_word];
    }
    if (seen.contact && !seen.carrier_done && tackled_of(carrier) == nullptr) seen.carrier_done = true;
  }
  return seen;
}

// A dynamic tackle from start to the get-up: the row's pair lines up, the carrier takes his half
// from where the tackler's clip ends, the ball goes down where the tackle said it would and the
// tackle counts once the tackler is up.
void expect_dynamic_tackle(const TACKLE_RUN& run, const TACKLE_SEEN& seen, std::initializer_list<int32_t> rows) {
  bool row_ok = false;
  for (int32_t r : rows) row_ok = row_ok || seen.row == r;
  lab.expect(row_ok, "%s: the tackle is planned on row %d", run.name, seen.row);
  lab.expect(seen.contact, "%s: the tackler's clip %d reaches contact", run.name, seen.tackler_clip);
  lab.expect(seen.contact_error >= 0.0f && seen.contact_error < 0.15f,
             "%s: at contact the tackler is %.3f m from his track", run.name, seen.contact_error);
  lab.expect(seen.carrier_state == TACKLED_GOING_DOWN, "%s: the carrier is tackled in state %d", run.name,
             seen.carrier_state);
  lab.expect(std::fabs(seen.carrier_start - seen.tackler_end) < 0.02f,
             "%s: the carrier's clip %d starts at %.3f s, the tackler's end %.3f s", run.name, seen.carrier_clip,
             seen.carrier_start, seen.tackler_end);
  lab.expect(seen.predicted && seen.grounded && seen.ball_off < 0.2f,
             "%s: the ball is put down %.3f m from the spot the tackle predicted", run.name, seen.ball_off);
  const int32_t word = 24 + 9 * TACKLER_SLOT;
  lab.expect(seen.up && seen.statistics_before_up == 0 && lab.statistics[1][10] == 1 && lab.statistics[1][word] == 1,
             "%s: the tackle counts once after the get-up (team %d, player %d)", run.name, lab.statistics[1][10],
             lab.statistics[1][word]);
  lab.expect(seen.carrier_done, "%s: the carrier gets up", run.name);
  lab.expect(teams[1].chaser_selection.engaged_tackler == &teams[1].players[TACKLER_SLOT] ||
                 teams[1].chaser_selection.engaged_tackler == nullptr,
             "%s: the side's tackler slot is his or free", run.name);
}

void tackle_head_on(float seconds) {
  set_up_contact();
  const TACKLE_RUN run{"tackle_head_on", 4, 1, 0.05f, VECTOR_3D(0.0f, 0.0f, 0.0f), UP_FIELD};
  const TACKLE_SEEN seen = run_tackle(run, seconds > 0.0f ? seconds : 8.0f);
  expect_dynamic_tackle(run, seen, {4, 5});
}

void tackle_side(float seconds) {
  for (int32_t row : {6, 7}) {
    set_up_contact();
    const TACKLE_RUN run{row == 6 ? "tackle_side row 6" : "tackle_side row 7", row, 1, 0.05f,
                         VECTOR_3D(0.0f, 0.0f, 0.0f), UP_FIELD};
    const TACKLE_SEEN seen = run_tackle(run, seconds > 0.0f ? seconds : 8.0f);
    expect_dynamic_tackle(run, seen, {row});
  }
}

void tackle_from_behind(float seconds) {
  set_up_contact();
  const TACKLE_RUN run{"tackle_from_behind", 8, 2, 0.05f, VECTOR_3D(0.0f, 0.0f, 0.0f), UP_FIELD};
  const TACKLE_SEEN seen = run_tackle(run, seconds > 0.0f ? seconds : 8.0f);
  expect_dynamic_tackle(run, seen, {8});
}

// A standing carrier, the tackler at the static pair's distance: the outcome follows the carrier's
// heading against the tackler's, and the ball always comes loose.
void tackle_static(float seconds) {
  struct OUTCOME {
    float rel;
    int32_t tackler_clip, carrier_clip;
  };
  const OUTCOME outcomes[] = {{0.0f, 116, 117},  {1.37f, 120, 121}, {-1.37f, 118, 119},
                              {2.36f, 122, 123}, {-2.36f, 124, 125}, {3.0f, 126, 127}};
  for (const OUTCOME& o : outcomes) {
    set_up_contact();
    PLAYER& carrier = teams[0].players[9];
    PLAYER& tackler = teams[1].players[TACKLER_SLOT];
    const float r0 = static_pair_distance(tackler.body_scale);
    // He faces the way the pair lines up from where he stands.
    const float hs = static_pair_heading(ZERO_VECTOR, VECTOR_3D(-r0, 0.0f, 0.0f), tackler.body_scale);
    tackler.reset_motion(VECTOR_3D(-r0, 0.0f, 0.0f), hs);
    carrier.reset_motion(ZERO_VECTOR, wrap_angle(hs + o.rel));
    ball.give_to_player(carrier, 0.0f);
    start_running(tackler, tackler.speed_class[1] + 0.05f);
    bool started = false;
    int32_t tackler_clip = -1, carrier_clip = -1, carrier_state = -1;
    bool spilled = false;
    const int ticks = ticks_for(seconds > 0.0f ? seconds : 6.0f);
    for (int i = 0; i < ticks; ++i) {
      const TACKLE_ACTION* tackle = tackle_of(tackler);
      if (!started && !(under_way(tackle))) {
        tackler.push_action(TACKLE_ACTION(&tackler, TACKLE_PRIORITY, &carrier, carrier.kinematics.position));
      }
      const bool before = tackled_of(carrier) != nullptr;
      lab.tick();
      tackle = tackle_of(tackler);
      if (!started && under_way(tackle)) started = true;
      if (!before && tackled_of(carrier) != nullptr) {
        carrier_state = tackled_of(carrier)->state;
        carrier_clip = carrier.anim_state.anim;
        tackler_clip = tackler.anim_state.anim;
        spilled = !ball.has_carrier();
      }
      if (started && tackled_of(carrier) == nullptr && kind_of(tackler) != TACKLE_ACTION_KIND && carrier_clip >= 0) break;
    }
    lab.expect(started && tackler_clip == o.tackler_clip && carrier_clip == o.carrier_clip,
               "tackle_static: at %.2f rad the outcome is %d with %d (%d with %d)", o.rel, o.tackler_clip,
               o.carrier_clip, tackler_clip, carrier_clip);
    lab.expect(carrier_state == TACKLED_GETTING_UP, "tackle_static: at %.2f rad the carrier gets up from state %d",
               o.rel, carrier_state);
    lab.expect(spilled, "tackle_static: at %.2f rad the ball comes loose", o.rel);
    lab.expect(lab.statistics[1][10] == 1, "tackle_static: at %.2f rad the tackle counts once (%d)", o.rel,
               lab.statistics[1][10]);
  }
}

// A slow tackler holds a running carrier; the maul forming's answer at the end of each hold
// decides: 0 holds on, 1 a maul and they break away, 2 they go to ground.
void tackle_low_impact(float seconds) {
  for (int32_t answer : {0, 1, 2}) {
    set_up_contact();
    PLAYER& carrier = teams[0].players[9];
    PLAYER& tackler = teams[1].players[TACKLER_SLOT];
    lab.maul_answer = answer;
    carrier.reset_motion(ZERO_VECTOR, UP_FIELD);
    ball.give_to_player(carrier, 0.0f);
    start_running(carrier, gait_table.rows[1][1].run_speed);
    VECTOR_3D at;
    float heading = 0.0f;
    first_key_place(10, carrier, at, heading);
    tackler.reset_motion(at, heading);
    start_running(tackler, tackler.speed_class[0]);
    bool started = false, held = false, broke_away = false, grounded = false;
    int32_t tackler_clip = -1;
    const int ticks = ticks_for(seconds > 0.0f ? seconds : 6.0f);
    for (int i = 0; i < ticks; ++i) {
      if (!started) tackler.push_action(TACKLE_ACTION(&tackler, TACKLE_PRIORITY, &carrier, carrier.kinematics.position));
      keep_running(carrier, gait_table.rows[1][1].run_speed);
      lab.tick();
      const TACKLE_ACTION* tackle = tackle_of(tackler);
      if (!started && under_way(tackle)) {
        started = true;
        tackler_clip = tackle->tackler_clip;
      }
      const TACKLED_ACTION* tackled = tackled_of(carrier);
      if (tackled != nullptr && tackled->state == TACKLED_HELD) held = true;
      if (tackled != nullptr && tackled->state == TACKLED_BREAKING_AWAY) broke_away = true;
      if (tackled != nullptr && tackled->state == TACKLED_FIRST_GROUND_CLIP) grounded = true;
      if (started && tackle == nullptr && tackled == nullptr) break;
    }
    lab.expect(started && tackler_clip == 152, "tackle_low_impact %d: the low-impact tackle %d starts", answer,
               tackler_clip);
    lab.expect(held, "tackle_low_impact %d: the carrier is held", answer);
    if (answer == 0) {
      lab.expect(lab.maul_questions >= 2 && !broke_away && !grounded,
                 "tackle_low_impact 0: the hold repeats, asked %d times", lab.maul_questions);
    } else if (answer == 1) {
      lab.expect(broke_away && !grounded && teams[1].chaser_selection.engaged_tackler == nullptr,
                 "tackle_low_impact 1: a maul forms and both break away");
    } else {
      lab.expect(grounded && !broke_away, "tackle_low_impact 2: they go to ground");
      lab.expect(lab.statistics[1][10] == 1, "tackle_low_impact 2: the tackle counts once (%d)", lab.statistics[1][10]);
    }
  }
}

// A side tackle just short of the try line: the carrier reaches over with 97, scores in the
// opponents' in-goal, or touches down in his own.
void tackle_near_line(float seconds) {
  struct CASE {
    const char* what;
    float x;
    float heading;
    int32_t decision;
    int32_t next_phase;
  };
  const CASE cases[] = {{"short of the opponents' line", 47.2f, UP_FIELD, 0, 49},
                        {"short of his own line", -47.2f, -UP_FIELD, 9, 37}};
  for (const CASE& c : cases) {
    set_up_contact();
    const TACKLE_RUN run{"tackle_near_line", 6, 1, 0.05f, VECTOR_3D(c.x, 0.0f, 0.0f), c.heading};
    const TACKLE_SEEN seen = run_tackle(run, seconds > 0.0f ? seconds : 8.0f);
    lab.expect(seen.row == 6 && seen.carrier_clip == 97, "tackle_near_line %s: row %d, the carrier reaches over with %d",
               c.what, seen.row, seen.carrier_clip);
    lab.expect(lab.decisions.size() == 1 && lab.decisions[0].type == c.decision &&
                   lab.decisions[0].next_phase == c.next_phase,
               "tackle_near_line %s: the grounding posts type %d to phase %d", c.what, c.decision, c.next_phase);
    lab.expect(std::fabs(ball.body.position.x) > 50.0f, "tackle_near_line %s: the ball is down over the line at x %.2f",
               c.what, ball.body.position.x);
  }
}

// An offside tackler is penalised at the moment of contact.
void tackle_offside(float seconds) {
  set_up_contact();
  teams[1].players[TACKLER_SLOT].offside = 1;
  const TACKLE_RUN run{"tackle_offside", 4, 1, 0.05f, VECTOR_3D(0.0f, 0.0f, 0.0f), UP_FIELD};
  const TACKLE_SEEN seen = run_tackle(run, seconds > 0.0f ? seconds : 8.0f);
  lab.expect(seen.contact, "tackle_offside: the tackle reaches contact");
  lab.expect(!lab.decisions.empty() && lab.decisions[0].type == 14 && lab.decisions[0].next_phase == 20 &&
                 lab.decisions[0].offender == &teams[1].players[TACKLER_SLOT] && lab.decisions[0].info_text == 65,
             "tackle_offside: a type-14 penalty against him to phase 20");
}

// A tackle on a kicker more than 0.3 s into his follow-through is late: type 15 and the crowd
// boos; one that lands while he is still in the strike is not.
void tackle_late(float seconds) {
  struct CASE {
    const char* what;
    int32_t clip;  // the tackler is sent in as the kicker starts this clip
    bool late;
  };
  const CASE cases[] = {{"during the strike", 359, false}, {"in the follow-through", 360, true}};
  for (const CASE& c : cases) {
    set_up_contact();
    PLAYER& kicker = teams[0].players[9];
    PLAYER& tackler = teams[1].players[TACKLER_SLOT];
    kicker.reset_motion(ZERO_VECTOR, UP_FIELD);
    kick_state.target_point = VECTOR_3D(40.0f, 0.0f, 0.0f);
    ball.give_to_player(kicker, 0.0f);
    kicker.force_action(LAB_KICKER(&kicker, 359));
    kicker.set_animation(359, 0.0f, 0, 1);
    bool placed = false;
    bool contact = false;
    int32_t kicker_clip = -1;
    float kicker_time = 0.0f;
    const int ticks = ticks_for(seconds > 0.0f ? seconds : 4.0f);
    for (int i = 0; i < ticks && !contact; ++i) {
      // A short kick leaves the boot as the strike ends, staying near him.
      if (kicker.anim_state.anim == 360 && ball.carrier == &kicker) {
        ball.launch_with_velocity_xyz(3.0f, 7.0f, 0.0f, 0.0f, 0, 10, &kicker);
      }
      if (!placed && kicker.anim_state.anim == c.clip) {
        // Behind him at the static pair's distance.
        const float r0 = static_pair_distance(tackler.body_scale);
        const VECTOR_3D from = kicker.kinematics.position + VECTOR_3D(-r0, 0.0f, 0.0f);
        tackler.reset_motion(from, static_pair_heading(kicker.kinematics.position, from, tackler.body_scale));
        start_running(tackler, tackler.speed_class[1] + 0.05f);
        placed = true;
      }
      if (placed && !under_way(tackle_of(tackler))) {
        tackler.push_action(TACKLE_ACTION(&tackler, TACKLE_PRIORITY, &kicker, kicker.kinematics.position));
      }
      kicker_clip = kicker.anim_state.anim;
      kicker_time = kicker.anim_state.time;
      lab.tick();
      contact = tackled_of(kicker) != nullptr;
    }
    const bool late = !lab.decisions.empty() && lab.decisions[0].type == 15 && lab.decisions[0].next_phase == 20 &&
                      lab.decisions[0].offender == &tackler;
    lab.expect(contact, "tackle_late %s: the tackle lands with the kicker in clip %d at %.2f s", c.what, kicker_clip,
               kicker_time);
    lab.expect(late == c.late && lab.boos == (c.late ? 1 : 0), "tackle_late %s: %s", c.what,
               c.late ? "type 15 and a boo" : "no penalty and no boo");
  }
}

// The carrier lets his pass go as he is tackled: the wind-up's last moments at contact give the
// ball away, and he goes down with nothing to put down.
void tackle_pass_off(float seconds) {
  const TACKLE_RUN run{"tackle_pass_off", 4, 1, 0.05f, VECTOR_3D(0.0f, 0.0f, 0.0f), UP_FIELD};
  // A first run learns the wind-up he picks, its length and rate, and when contact comes.
  float contact = -1.0f, length = 0.0f, rate = 1.0f, pass_time = 0.0f;
  {
    set_up_contact();
    PLAYER& carrier = teams[0].players[9];
    PLAYER& receiver = teams[0].players[12];
    carrier.reset_motion(run.carrier_at, run.carrier_heading);
    receiver.reset_motion(VECTOR_3D(-4.0f, 0.0f, -6.0f), UP_FIELD);
    start_running(receiver, gait_table.rows[1][1].run_speed);
    carrier.link.partner = &receiver;
    carrier.link.counter = -1;
    ball.give_to_player(carrier, 0.0f);
    start_running(carrier, gait_table.rows[1][1].run_speed);
    carrier.force_action(PASS_ACTION(&carrier, 1000, 0));
    lab.tick();
    length = anim_get_end_time(carrier.anim_state.anim);
    rate = carrier.anim_state.rate;
    pass_time = carrier.attributes.pass_speed_factor;
    set_up_contact();
    const TACKLE_SEEN dry = run_tackle(run, 2.0f);
    contact = dry.contact_time;
  }
  set_up_contact();
  PLAYER& carrier = teams[0].players[9];
  PLAYER& receiver = teams[0].players[12];
  receiver.reset_motion(VECTOR_3D(-4.0f, 0.0f, -6.0f), UP_FIELD);
  start_running(receiver, gait_table.rows[1][1].run_speed);
  carrier.link.partner = &receiver;
  carrier.link.counter = -1;
  // Half his pass time of the wind-up left at contact.
  pass_at = std::fmax(contact - (length - 0.5f * pass_time) / rate, 0.0f);
  lab.note("tackle_pass_off: wind-up %.3f s at rate %.2f, pass time %.3f s, contact at %.3f s, pass at %.3f s", length,
           rate, pass_time, contact, pass_at);
  const TACKLE_SEEN seen = run_tackle(run, seconds > 0.0f ? seconds : 8.0f);
  pass_at = -1.0f;
  lab.expect(seen.contact && seen.row == 4, "tackle_pass_off: the tackle reaches contact on row %d", seen.row);
  lab.expect(seen.carried_before_contact && !seen.carried_after_contact,
             "tackle_pass_off: the pass, still in his hands as the tackle lands, leaves them at contact");
  lab.expect(!seen.predicted && teams[1].chaser_selection.engaged_tackler == nullptr,
             "tackle_pass_off: no ball spot for a carrier who passed, and the tackler's side is free again");
  lab.expect(lab.decisions.empty(), "tackle_pass_off: nothing is put down or judged");
  lab.expect(seen.carrier_done && seen.up, "tackle_pass_off: both get up");
}

// A human carrier fends off a computer tackler who runs at him: the hand-off row fits under the
// human's wider limits, the tackler is steered along its track and both run on.
void hand_off_human(float seconds) {
  set_up_contact();
  PLAYER& giver = teams[0].players[9];
  // A back: a forward may be too much stronger to be handed off.
  PLAYER& taker = teams[1].players[12];
  teams[0].slot_human[giver.slot] = 1;
  giver.reset_motion(ZERO_VECTOR, UP_FIELD);
  ball.give_to_player(giver, 0.0f);
  const float speed = gait_table.rows[1][1].run_speed;
  start_running(giver, speed);
  VECTOR_3D at;
  float heading = 0.0f;
  first_key_place(13, giver, at, heading);
  // A little off the row's start: the human's limits still take him.
  taker.reset_motion(at + VECTOR_3D(0.3f, 0.0f, 0.2f), wrap_angle(heading + 0.4f));
  start_running(taker, taker.speed_class[1]);
  teams[1].chaser_selection.engaged_tackler = &taker;
  const VECTOR_3D goal(80.0f, 0.0f, 0.0f);
  bool started = false, giver_on = false, taker_on = false, released_at_giver_end = false;
  int32_t row = -1;
  float first = -1.0f, last = -1.0f;
  const int ticks = ticks_for(seconds > 0.0f ? seconds : 6.0f);
  for (int i = 0; i < ticks && !(giver_on && taker_on); ++i) {
    if (!started) {
      CONTACT_PLAN plan;
      // The hand-off game action of a person's carrier asks for it as here.
      if (actions_seam().plan_hand_off(giver, taker, plan)) {
        actions_seam().start_hand_off(plan, taker, giver);
        started = true;
        row = plan.row;
      } else {
        giver.push_action(RUN_TO_ACTION(&giver, 100, goal, speed, goal + VECTOR_3D(1.0f, 0.0f, 0.0f)));
      }
    }
    if (kind_of(taker) == HANDED_OFF_ACTION_KIND) {
      const auto* handed = static_cast<const HANDED_OFF_ACTION*>(taker.current_action);
      if (handed->plan.tracking != 0 && under_way(handed)) {
        int32_t cursor = 0;
        VECTOR_3D k;
        CONTACT_PAIR::partner_offset_at(handed->plan.row, taker.anim_state.time, cursor, k, taker.body_scale);
        k.rotate_y(handed->plan.target_heading);
        last = std::hypot(giver.kinematics.position.x + k.x - taker.kinematics.position.x,
                          giver.kinematics.position.z + k.z - taker.kinematics.position.z);
        if (first < 0.0f) first = last;
      }
    }
    const bool giver_before = kind_of(giver) == HAND_OFF_ACTION_KIND;
    lab.tick();
    if (started && giver_before && kind_of(giver) != HAND_OFF_ACTION_KIND) {
      giver_on = true;
      released_at_giver_end = teams[1].chaser_selection.engaged_tackler == nullptr;
    }
    if (started && giver_on && kind_of(taker) != HANDED_OFF_ACTION_KIND) taker_on = true;
  }
  lab.expect(started && row >= 13 && row <= 16, "hand_off_human: the hand-off starts on row %d", row);
  lab.expect(last >= 0.0f && last < 0.15f && last < first,
             "hand_off_human: the taker is steered onto his track, %.3f m off at the start, %.3f m at contact", first,
             last);
  lab.expect(giver_on && released_at_giver_end, "hand_off_human: the giver runs on and frees the taker's side");
  lab.expect(taker_on, "hand_off_human: the taker stumbles past and runs on");
  lab.expect(ball.carrier == &giver, "hand_off_human: the giver keeps the ball");
}

// The defender at a charge-down row's first key off the kicker, running in at his jog.
void charger_running_in(int row, const PLAYER& kicker, PLAYER& defender) {
  VECTOR_3D at;
  float heading = 0.0f;
  first_key_place(row, kicker, at, heading);
  defender.reset_motion(at, heading);
  start_running(defender, defender.speed_class[1]);
  for (TEAM& t : teams) t.resort_all_lists();
}

// A kicker starts a chargeable strike with a defender running in at the row's first key: he is
// sent at the ball, and the ball kicked off the strike rebounds off him.
void charge_down(float seconds) {
  set_up_contact();
  PLAYER& kicker = teams[0].players[9];
  PLAYER& defender = teams[1].players[TACKLER_SLOT];
  kicker.reset_motion(ZERO_VECTOR, UP_FIELD);
  ball.give_to_player(kicker, 0.0f);
  charger_running_in(1, kicker, defender);
  kicker.force_action(LAB_KICKER(&kicker, 359));
  kicker.set_animation(359, 0.0f, 0, 1);
  try_charge_down(kicker, 359);
  lab.expect(kind_of(defender) == MISSED_TACKLE_ACTION_KIND && defender.anim_state.anim == 144,
             "charge_down: the defender charges with clip %d under action %d", defender.anim_state.anim,
             kind_of(defender));
  lab.expect(teams[1].chaser_selection.engaged_tackler == &defender, "charge_down: his side's contact slot is his");
  bool kicked = false, rebounded = false, recovered = false;
  VECTOR_3D kicked_velocity;
  const int ticks = ticks_for(seconds > 0.0f ? seconds : 4.0f);
  for (int i = 0; i < ticks && !recovered; ++i) {
    // The ball leaves the boot as the strike ends, flying up field.
    if (!kicked && kicker.anim_state.anim == 360) {
      ball.launch_with_velocity_xyz(14.0f, 6.0f, 0.0f, 0.0f, 0, 10, &kicker);
      kicked_velocity = ball.body.velocity;
      kicked = true;
    }
    const int32_t clip = defender.anim_state.anim;
    lab.tick();
    if (clip == 144 && defender.anim_state.anim == 145) {
      rebounded = ball.body.velocity.x < 0.0f;
      lab.expect(teams[1].chaser_selection.engaged_tackler == nullptr, "charge_down: the slot is free once he lands");
    }
    if (kind_of(defender) != MISSED_TACKLE_ACTION_KIND && defender.anim_state.anim != 144) recovered = true;
  }
  lab.expect(kicked && rebounded, "charge_down: the ball (%.1f m/s up field) comes back off him", kicked_velocity.x);
  lab.expect(recovered, "charge_down: he gets up and stands");
  lab.expect(lab.camera_returns == 1, "charge_down: the camera goes back to the user's view once (%d)", lab.camera_returns);
}

// A running punt in open play with a defender coming in at row 3's first key: the punt itself
// sends him at the ball (its running strike is chargeable on row 3) and the ball it launches at the
// strike's end comes back off him as his charge ends.
void punt_charged_down(float seconds) {
  set_up_contact();
  lab.phase = ACTION_PHASE_OPEN_PLAY;
  PLAYER& kicker = teams[0].players[9];
  PLAYER& defender = teams[1].players[TACKLER_SLOT];
  kicker.squad_player->footedness = 1;
  kicker.reset_motion(ZERO_VECTOR, UP_FIELD);
  ball.give_to_player(kicker, 0.0f);
  start_running(kicker, kicker.get_run_speed());
  charger_running_in(3, kicker, defender);
  const VECTOR_3D aim(30.0f, 0.0f, 0.0f);
  float distance = 0.0f;
  kicker.get_kick_profile(PUNT_ACTION_KIND, distance, kick_state.spot_offset, kick_state.contact_time, kick_state.strength);
  kick_state.max_distance = distance;
  kick_state.aim = aim;
  kicker.replace_action(PUNT_ACTION(&kicker, 1000, aim));
  lab.tick();
  const auto* charge = dynamic_cast<const CHARGE_DOWN_ACTION*>(defender.current_action);
  lab.expect(kicker.anim_state.anim == 368, "punt_charged_down: the running punt strikes with 368 (%d)", kicker.anim_state.anim);
  lab.expect(charge != nullptr && charge->plan.row == 3 && defender.anim_state.anim == 146,
             "punt_charged_down: the defender charges on row %d with clip %d", charge != nullptr ? charge->plan.row : -1,
             defender.anim_state.anim);
  bool launched = false, rebounded = false, ran_out = false;
  int32_t launch_clip = -1;
  VECTOR_3D kicked;
  const int ticks = ticks_for(seconds > 0.0f ? seconds : 4.0f);
  for (int i = 0; i < ticks && !(rebounded && ran_out); ++i) {
    const int32_t clip = defender.anim_state.anim;
    const bool held = ball.get_holder() == &kicker;
    lab.tick();
    if (held && ball.get_holder() != &kicker) {
      launched = true;
      launch_clip = kicker.anim_state.anim;
      kicked = ball.body.velocity;
    }
    if (clip == 146 && defender.anim_state.anim == 147) rebounded = launched && ball.body.velocity.x < 0.0f;
    if (kind_of(kicker) != PUNT_ACTION_KIND && kicker.anim_state.anim == 6) ran_out = true;
  }
  lab.expect(launched && launch_clip == 369 && kicked.x > 0.0f,
             "punt_charged_down: the punt launches the ball up field (%.1f m/s) as its strike ends", kicked.x);
  lab.expect(rebounded, "punt_charged_down: the ball comes back off the charger as his charge ends");
  lab.expect(ran_out, "punt_charged_down: the kicker runs out into the run");
}

// A carrier tackled beside a forming ruck stays down, his lying clips looping, until the ruck is
// gone; then he gets up.
void lying_by_ruck(float seconds) {
  set_up_contact();
  const float total = seconds > 0.0f ? seconds : 10.0f;
  PLAYER& carrier = teams[0].players[9];
  PLAYER& tackler = teams[1].players[TACKLER_SLOT];
  carrier.reset_motion(ZERO_VECTOR, UP_FIELD);
  ball.give_to_player(carrier, 0.0f);
  start_running(carrier, gait_table.rows[1][1].run_speed);
  VECTOR_3D at;
  float heading = 0.0f;
  first_key_place(4, carrier, at, heading);
  tackler.reset_motion(at, heading);
  start_running(tackler, tackler.speed_class[1] + 0.05f);
  lab.phase = 44;
  bool started = false;
  int32_t lying_loops = 0, carrier_lying_loops = 0;
  bool up_while_ruck = false, up_after = false;
  const float ruck_ends = total * 0.6f;
  const int ticks = ticks_for(total);
  for (int i = 0; i < ticks; ++i) {
    if (lab.time >= ruck_ends) lab.phase = 0;
    if (!started) {
      tackler.push_action(TACKLE_ACTION(&tackler, TACKLE_PRIORITY, &carrier, carrier.kinematics.position));
    }
    keep_running(carrier, gait_table.rows[1][1].run_speed);
    const int32_t t_clip = tackler.anim_state.anim;
    const float t_time = tackler.anim_state.time;
    const int32_t c_clip = carrier.anim_state.anim;
    const float c_time = carrier.anim_state.time;
    lab.tick();
    if (!started && under_way(tackle_of(tackler))) started = true;
    if (t_clip == 73 && tackler.anim_state.anim == 73 && tackler.anim_state.time < t_time) ++lying_loops;
    if (c_clip == 77 && carrier.anim_state.anim == 77 && carrier.anim_state.time < c_time) ++carrier_lying_loops;
    const bool up = kind_of(tackler) != TACKLE_ACTION_KIND && started;
    if (up && lab.phase == 44) up_while_ruck = true;
    if (up && lab.phase != 44) up_after = true;
  }
  lab.expect(started, "lying_by_ruck: the tackle starts");
  lab.expect(lying_loops >= 2, "lying_by_ruck: the tackler's lying clip 73 loops (%d times)", lying_loops);
  lab.expect(carrier_lying_loops >= 2, "lying_by_ruck: the carrier's lying clip 77 loops (%d times)",
             carrier_lying_loops);
  lab.expect(!up_while_ruck && up_after, "lying_by_ruck: he gets up only once the ruck is gone");
  lab.expect(tackled_of(carrier) == nullptr, "lying_by_ruck: the carrier is up too");
}

}  // namespace

const SCENARIO contact_scenarios[] = {
    {"tackle_head_on", tackle_head_on},
    {"tackle_side", tackle_side},
    {"tackle_from_behind", tackle_from_behind},
    {"tackle_static", tackle_static},
    {"tackle_low_impact", tackle_low_impact},
    {"tackle_near_line", tackle_near_line},
    {"tackle_offside", tackle_offside},
    {"tackle_late", tackle_late},
    {"tackle_pass_off", tackle_pass_off},
    {"hand_off_human", hand_off_human},
    {"charge_down", charge_down},
    {"punt_charged_down", punt_charged_down},
    {"lying_by_ruck", lying_by_ruck},
    {nullptr, nullptr},
};
