// The kicks from the hand and off the ground, run on the generated clips by a team player holding
// the match ball: the strike of each kind and pace, the launch at its end toward the aimed point,
// the tracker, the effect and the run-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actions/kick_actions.h"
#include "kick_fixture.h"
#include "match_model/ball.h"
#include "match_model/kick_module.h"
#include "match_model/kick_state.h"
#include "match_model/presentation_seam.h"
#include "match_model/squad.h"

namespace {

constexpr float HALF_PI = 1.5707964f;

class KickActions : public KickFixture {
 protected:
  // The creator's part for a kick from the hand: the profile for the kind and the spot.
  void prepare(PLAYER& kicker, int32_t kind, const VECTOR_3D& kick_vector) {
    float distance = 0.0f;
    kicker.get_kick_profile(kind, distance, kick_state.spot_offset, kick_state.contact_time, kick_state.strength);
    kick_state.max_distance = distance;
    // A copy is turned into world axes for the spot, leaving spot_offset in the kicker's own axes.
    // The kicker must already be placed and facing his final way, since his position and heading
    // are read here.
    VECTOR_3D offset = kick_state.spot_offset;
    offset.rotate_y(kicker.get_heading());
    kick_state.spot = kicker.kinematics.position + offset;
    kick_state.aim = kick_vector;
  }
  // The wanted clips must appear in this order, with others allowed between: 364, 365, 2 is found
  // in 2, 364, 365, 2. The search resumes at the clip just matched, not after it, so two equal
  // neighbours in the wanted list would be met by a single clip.
  static bool in_order(const std::vector<int32_t>& clips, std::initializer_list<int32_t> wanted) {
    auto at = clips.begin();
    for (int32_t c : wanted) {
      at = std::find(at, clips.end(), c);
      if (at == clips.end()) return false;
    }
    return true;
  }
  // The flight time of the launch just made: the horizontal way to the target over the
  // horizontal speed.
  static float launched_flight_time(const VECTOR_3D& target) {
    // The step of the fixture does not update the ball, so after a whole run the velocity is still
    // the one given at the launch. The horizontal speed must not be zero.
    const VECTOR_3D& v = ball.body.velocity;
    const VECTOR_3D d = target - ball.release_point;
    return std::hypot(d.x, d.z) / std::hypot(v.x, v.z);
  }
};

TEST_F(KickActions, EachKindStrikesItsClipLaunchesAtTheStrikesEndAndRunsOut) {
  struct CASE {
    const char* what;
    int32_t kind;
    bool running;
    uint8_t footed;
    int32_t phase;
    int32_t strike, follow_through, run_out;
    float angle;  // 0: the kick state's
    std::vector<uint32_t> noted, added;
    int32_t effect;
    bool camera;
  };
  // A left-footed strike is the right-footed one plus 2: 364 becomes 366, 355 becomes 357 and 376
  // becomes 378. The foot also sets a tracker bit, 0x4000 for the right and 0x2000 for the left;
  // punts and the running drop kick add it after noting the kick, while the up and under and the
  // grubber note it together with their own bit. The standing drop kicks leave the tracker
  // untouched but still play effect 7.
  const CASE cases[] = {
      {"punt standing", 28, false, 1, 11, 364, 365, 2, 0.8726646f, {0x20000}, {0x4000}, 6, true},
      {"punt at jog left-footed", 28, false, 0, 11, 366, 367, 2, 0.8726646f, {0x20000}, {0x2000}, 6, true},
      {"punt running left-footed", 28, true, 0, 11, 370, 371, 6, 0.9075712f, {0x20000}, {0x2000}, 6, true},
      {"punt to touch outside open play", 28, false, 1, 25, 364, 365, 2, 0.0f, {0x20000}, {0x4000}, 6, false},
      {"drop kick running", 29, true, 1, 11, 359, 360, 6, 0.9075712f, {0x10000}, {0x4000}, 7, true},
      {"drop kick standing in open play", 29, false, 1, 11, 364, 365, 2, 0.8901179f, {}, {}, 7, true},
      {"drop-out standing left-footed", 29, false, 0, 58, 357, 358, 2, 0.0f, {}, {}, 7, false},
      {"up and under", 30, false, 1, 11, 372, 373, 6, 1.2740904f, {0x200 | 0x4000}, {}, 6, true},
      {"grubber left-footed", 31, true, 0, 11, 378, 379, 6, 0.1047198f, {0x100 | 0x2000}, {}, 7, false},
  };
  for (const CASE& c : cases) {
    SetUp();
    calls->phase_id = c.phase;
    PLAYER& k = kicker_at(VECTOR_3D(-10.0f, 0.0f, 5.0f), HALF_PI, c.footed);
    if (c.running) {
      // The pace is set before prepare, because the kick profile is read from the kicker as he
      // stands or runs at that moment. A jog still takes the standing punt's strike; only the run
      // changes it.
      set_running(k, k.get_run_speed());
    } else if (c.footed == 0 && c.kind == 28) {
      set_running(k, k.get_jog_speed());
    }
    const VECTOR_3D kick_vector(c.kind == 31 ? 10.0f : 25.0f, 0.0f, 3.0f);
    prepare(k, c.kind, kick_vector);
    // Outside open play the phase has set the kick up, its angle among it.
    kick_state.launch_angle = 0.6f;
    // The builder places the action in this buffer and returns a pointer into it, or null for a
    // kind it does not build. The buffer therefore has to outlast the run, and its alignment has
    // to suit the action built there.
    alignas(16) unsigned char storage[ACTION_BUFFER_SIZE];
    PLAYER_ACTION* action = build_kick_from_hand(storage, &k, 1000, c.kind, kick_vector);
    ASSERT_NE(action, nullptr);
    const RUN r = run(k, *action);
    EXPECT_TRUE(r.done) << c.what;
    EXPECT_TRUE(in_order(r.clips, {c.strike, c.follow_through, c.run_out})) << c.what;
    EXPECT_GE(r.launch_tick, 0) << c.what;
    EXPECT_EQ(ball.get_holder(), nullptr) << c.what;
    EXPECT_EQ(ball.previous_holder, &k) << c.what;
    // The landing aimed at, the error included, is where the flight goes, at the launch angle.
    const VECTOR_3D target = kick_state.spot + kick_state.saved_aim + kick_state.aim_error;
    // The expected time comes from the vector handed to the builder, the measured one from the
    // spot and the saved aim. They agree only if the action kept the aim unchanged and launched
    // with the same error that it stored.
    VECTOR_3D with_error = kick_vector + kick_state.aim_error;
    const float angle = c.angle != 0.0f ? c.angle : 0.6f;
    EXPECT_NEAR(launched_flight_time(target), kick_flight_time(with_error, angle), 1e-3f) << c.what;
    EXPECT_EQ(world.noted_kicks, c.noted) << c.what;
    EXPECT_EQ(world.added_flags, c.added) << c.what;
    EXPECT_EQ(world.kick_players.size(), c.noted.empty() ? 0u : 1u) << c.what;
    EXPECT_EQ(calls->effects, std::vector<int32_t>{c.effect}) << c.what;
    EXPECT_EQ(world.camera_modes.size(), c.camera ? 1u : 0u) << c.what;
    // The up and under is meant for the kicker himself to chase, so he is made his team's intended
    // receiver.
    if (c.kind == 30) {
      EXPECT_EQ(k.get_team().intended_receiver, &k);
    }
    EXPECT_EQ(k.anim_state.rate, 1.0f) << c.what;
    TearDown();
  }
  // googletest runs TearDown once more after the body, so the fixture is set up again to give it
  // something to take down.
  SetUp();
}

TEST_F(KickActions, TheStrikeTableByKindPaceAndPhase) {
  struct CASE {
    int32_t kind;
    bool fast, open_play;
    int32_t strike;
    float power, angle;
  };
  // An angle of 0 means that the strike has none of its own and takes the kick state's, 0.7 here.
  // Open play changes the strike itself only for the slow drop kick, 364 against 355; for the slow
  // punt it changes just the angle, and the fast drop kick keeps its own angle even outside open
  // play.
  const CASE cases[] = {
      {28, true, true, 368, 3.0f, 0.9075712f},   {28, false, true, 364, 2.5f, 0.8726646f},
      {28, false, false, 364, 2.5f, 0.0f},       {29, true, false, 359, 4.5f, 0.9075712f},
      {29, false, true, 364, 4.0f, 0.8901179f},  {29, false, false, 355, 0.0f, 0.0f},
      {30, true, true, 372, 3.5f, 1.2740904f},   {31, false, true, 376, 2.0f, 0.1047198f},
      {34, false, true, 390, 2.0f, 0.1745329f},  {32, false, false, 350, 0.0f, 0.0f},
  };
  kick_state.launch_angle = 0.7f;
  for (const CASE& c : cases) {
    const KICK_STRIKE* s = kick_strike_for(c.kind, c.fast, c.open_play);
    ASSERT_NE(s, nullptr) << c.kind;
    EXPECT_EQ(s->strike, c.strike) << c.kind;
    EXPECT_EQ(s->follow_through, c.strike + 1) << c.kind;
    EXPECT_EQ(s->power, c.power) << c.kind;
    EXPECT_EQ(kick_strike_angle(*s, c.open_play), c.angle != 0.0f ? c.angle : 0.7f) << c.kind;
  }
  // The standing drop kick of a phase takes the phase's angle, or 51 degrees when its strike ends
  // in open play.
  EXPECT_EQ(kick_strike_angle(*kick_strike_for(29, false, false), true), 0.8901179f);
  // Kinds without a strike in the table give null, so callers have to check before reading it. The
  // goal kick is likewise refused by the builder for kicks from the hand.
  EXPECT_EQ(kick_strike_for(33, false, true), nullptr);
  alignas(16) unsigned char storage[ACTION_BUFFER_SIZE];
  EXPECT_EQ(build_kick_from_hand(storage, &p, 1000, GOAL_KICK_ACTION_KIND, ZERO_VECTOR), nullptr);
  EXPECT_EQ(kick_strike_for(15, false, true), nullptr);
  // The vector (30, 40) is 50 m long and the angle is 45 degrees, whose tangent is 1. The flight
  // time is the root of distance times tangent over half of gravity: 50 / 4.906 = 10.19, so about
  // 3.19 s.
  EXPECT_NEAR(kick_flight_time(VECTOR_3D(30.0f, 0.0f, 40.0f), 0.7853982f), std::sqrt(50.0f / 4.906f), 1e-5f);
}

TEST_F(KickActions, AStandingDropKickInOpenPlayIsStruckFromTheStandingPuntsPoint) {
  PLAYER& k = kicker_at(ZERO_VECTOR, 0.0f, 0);
  struct CASE {
    int32_t phase;
    int32_t contact;
  };
  const CASE cases[] = {{11, KICK_CONTACT_PUNT_STANDING}, {58, KICK_CONTACT_DROP_STANDING}};
  for (const CASE& c : cases) {
    calls->phase_id = c.phase;
    float distance = 0.0f, time = 0.0f, skill = 0.0f;
    VECTOR_3D offset;
    k.get_kick_profile(DROP_KICK_ACTION_KIND, distance, offset, time, skill);
    VECTOR_3D expected = kick_state.contact_points[c.contact].point * k.body_scale;
    // Contact points are stored for the right foot, so the side is mirrored for this left-footed
    // kicker. The point grows with his body scale, but the contact time does not.
    expected.x = -expected.x;
    EXPECT_EQ(offset, expected) << c.phase;
    EXPECT_EQ(time, kick_state.contact_points[c.contact].length) << c.phase;
  }
}

TEST_F(KickActions, AComputerGrubberAimedNearHisRunIsStruckQuickerEitherWayRound) {
  struct CASE {
    float aim_turn;
    float rate;
  };
  // The limit lies between 0.5 and 1 rad off his heading. The mirrored rows make sure that the
  // size of the turn is compared and not its sign, as a negative turn would otherwise pass any
  // upper limit.
  const CASE cases[] = {{0.0f, 1.8f}, {0.5f, 1.8f}, {-0.5f, 1.8f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
  for (const CASE& c : cases) {
    SetUp();
    PLAYER& k = kicker_at(ZERO_VECTOR, 0.0f, 1);
    const VECTOR_3D v(10.0f * std::sin(c.aim_turn), 0.0f, 10.0f * std::cos(c.aim_turn));
    prepare(k, 31, v);
    GRUBBER_KICK_ACTION grubber(&k, 1000, v);
    k.push_action(grubber);
    // One step is enough, since the rate is set when the strike clip starts. SetUp has left every
    // slot of the team to the computer, which this quicker strike depends on.
    step(k);
    EXPECT_EQ(k.anim_state.get_anim(), 376) << c.aim_turn;
    EXPECT_NEAR(k.anim_state.rate, c.rate, 1e-6f) << c.aim_turn;
    TearDown();
  }
  SetUp();
}

TEST_F(KickActions, ASoccerKickLaunchesTheLooseBallUnlessItIsPickedUpFirst) {
  for (const bool picked_up : {false, true}) {
    SetUp();
    PLAYER& k = teams[0].players[9];
    place(k, ZERO_VECTOR, 0.0f);
    ball.place_for_restart(VECTOR_3D(0.1f, 0.15f, 1.0f));
    const VECTOR_3D v(0.0f, 0.0f, 10.0f);
    prepare(k, 34, v);
    SOCCER_KICK_ACTION soccer(&k, 1000, v);
    k.push_action(soccer);
    step(k);
    EXPECT_EQ(k.anim_state.get_anim(), 390);
    EXPECT_EQ(kick_state.soccer_kick, 1);
    // Starting the action moves the spot to where the loose ball lies, replacing the one worked
    // out by prepare from the kicker's position.
    EXPECT_EQ(kick_state.spot, *ball.get_position());
    PLAYER& other = teams[0].players[3];
    if (picked_up) ball.give_to_player(other, 0.0f);
    const RUN r = run(k, *k.current_action);
    EXPECT_TRUE(r.done);
    // The strike clip 390 began in the step above, so only the follow-through and the run-out are
    // looked for. Both are played even when the ball was taken before it could be struck.
    EXPECT_TRUE(in_order(r.clips, {391, 6}));
    EXPECT_EQ(ball.get_holder(), picked_up ? &other : nullptr) << picked_up;
    if (!picked_up) {
      EXPECT_EQ(ball.previous_holder, &k);
    }
    // Noted, and the laws asked, either way.
    EXPECT_EQ(world.noted_kicks, std::vector<uint32_t>{0x400 | 0x4000});
    EXPECT_EQ(calls->handling_checks, picked_up ? 2 : 1) << picked_up;
    EXPECT_EQ(kick_state.soccer_kick, 0);
    TearDown();
  }
  SetUp();
}

TEST_F(KickActions, TheKickOffStrikesFromThePhasesSpotAndRunsOut) {
  PLAYER& k = teams[0].players[9];
  k.squad_player->footedness = 0;
  place(k, VECTOR_3D(-1.0f, 0.0f, 0.0f), HALF_PI);
  ball.place_for_restart(VECTOR_3D(0.0f, 0.15f, 0.0f));
  // Spot, aim and angle are written straight into the kick state, because the kick-off takes no
  // kick vector of its own.
  kick_state.spot = VECTOR_3D(0.0f, 0.15f, 0.0f);
  kick_state.aim = VECTOR_3D(20.0f, 0.0f, 10.0f);
  kick_state.launch_angle = 0.8f;
  const RUN r = run(k, KICK_OFF_ACTION(&k, 1000));
  EXPECT_TRUE(r.done);
  // The kicker is left-footed, so the strike is 352, two above the 350 that the table gives for
  // kind 32.
  EXPECT_TRUE(in_order(r.clips, {352, 353, 6}));
  EXPECT_EQ(ball.previous_holder, &k);
  EXPECT_TRUE(world.noted_kicks.empty());
  EXPECT_EQ(calls->effects, std::vector<int32_t>{6});
}

// While the strike plays the flight arc of the prepared kick is shown at its whole flight time,
// for a person's kick (turned at once) and the computer's (turned through the strike) alike.
struct ARC_CALLS {
  std::vector<float> horizons;
  std::vector<float> flight_times;
  int32_t shown = 0;
};
// The seam's lambdas capture nothing and reach the current record through this pointer, so it has
// to be set before the seam is installed.
ARC_CALLS* arcs = nullptr;

TEST_F(KickActions, TheStrikeShowsTheFlightArcAtItsWholeFlightTime) {
  PRESENTATION_SEAM seam{};
  seam.build_flight_arc_marker = [](float horizon) {
    // The ball's own flight time is read at the same moment as the horizon, so the two lists pair
    // up entry by entry and can be compared after the run.
    arcs->horizons.push_back(horizon);
    arcs->flight_times.push_back(ball.kick_flight_time());
  };
  seam.show_marker = [](int32_t n) { arcs->shown += n == 51 ? 1 : 0; };
  for (const bool person : {true, false}) {
    SetUp();
    ARC_CALLS calls_seen;
    arcs = &calls_seen;
    install_presentation_seam(&seam);
    PLAYER& k = kicker_at(ZERO_VECTOR, 0.0f, 1);
    teams[0].slot_human[k.slot] = person ? 1 : 0;
    const VECTOR_3D v(8.0f, 0.0f, 30.0f);
    prepare(k, 28, v);
    PUNT_ACTION punt(&k, 1000, v);
    const RUN r = run(k, punt);
    EXPECT_TRUE(r.done) << person;
    ASSERT_FALSE(calls_seen.horizons.empty()) << person;
    for (size_t i = 0; i < calls_seen.horizons.size(); ++i) {
      EXPECT_GT(calls_seen.horizons[i], 0.0f) << person;
      EXPECT_FLOAT_EQ(calls_seen.horizons[i], calls_seen.flight_times[i]) << person;
    }
    // Every tick of the strike after the first builds the arc or shows it again.
    EXPECT_GT(calls_seen.horizons.size() + static_cast<size_t>(calls_seen.shown), 5u) << person;
    teams[0].slot_human[k.slot] = 0;
    // The seam is removed before the pointer is cleared, since a marker call in between would go
    // through null. Both must happen while calls_seen is still alive.
    install_presentation_seam(nullptr);
    arcs = nullptr;
    TearDown();
  }
  SetUp();
}

}  // namespace
