// Open-play control: a person's game actions turned into his player's actions, over the
// keyboard's control set (Z passes left and tackles, X passes right and switches, C grounds the
// ball, V sprints held and hands off pressed, A punts, S puts it up and under, D grubbers pressed
// and soccer-kicks held), and the computer's soccer kick and the drop-goal range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/game_actions.h"
#include "match_model/kick_state.h"
#include "match_model/open_play_control.h"
#include "match_model/settings_seam.h"
#include "open_play_fixture.h"
#include "recording_actions.h"

namespace {

constexpr int32_t KEYBOARD = KEYBOARD_INPUT_DEVICE;
constexpr int32_t KEYBOARD_SET = 12;
// Directions take the low four bits and buttons start at 0x100, the layout pad() relies on when it
// fills the up counters.
constexpr uint16_t UP = 0x1;
constexpr uint16_t DOWN = 0x2;
constexpr uint16_t LEFT = 0x4;
constexpr uint16_t RIGHT = 0x8;
constexpr uint16_t Z_KEY = 0x100;
constexpr uint16_t X_KEY = 0x200;
constexpr uint16_t C_KEY = 0x400;
constexpr uint16_t V_KEY = 0x800;
constexpr uint16_t A_KEY = 0x1000;
constexpr uint16_t S_KEY = 0x2000;
constexpr uint16_t D_KEY = 0x4000;

// The seam's functions capture nothing, so a test switches the computer's assist on through this
// file-wide value.
int32_t assist = 0;
const SETTINGS_SEAM assisting = [] {
  SETTINGS_SEAM t{};
  t.device_ai_assist = [](int32_t) { return assist; };
  return t;
}();

// Adds a keyboard controller to the open-play scene. A test places its players, binds one with
// control(), writes the input with pad() and runs tick(), then looks at the action in his slot.
// The input stays as written until the next pad(), so a second tick sees the same keys and the
// same new presses.
class OpenPlayControl : public OPEN_PLAY_FIXTURE {
 protected:
  void SetUp() override {
    OPEN_PLAY_FIXTURE::SetUp();
    assist = 0;
    install_settings_seam(&assisting);
    kick_state = KICK_STATE{};
    pad(0, 0);
  }
  void TearDown() override {
    // The teams outlive a single test, so the keyboard's binding is taken off them before the base
    // teardown.
    for (TEAM& team : teams) detach_team_controllers(team);
    install_settings_seam(nullptr);
    kick_state = KICK_STATE{};
    OPEN_PLAY_FIXTURE::TearDown();
  }
  // The keyboard's snapshot this tick: what is held, what of it was newly pressed, and the polls
  // since each direction was last down.
  static void pad(uint16_t held, uint16_t pressed, uint32_t directions_up_for = 100) {
    CONTROLLER_SNAPSHOT& s = controller_snapshots[KEYBOARD];
    s.control_set = KEYBOARD_SET;
    s.held = held;
    s.new_presses = pressed;
    for (int32_t i = 0; i < PAD_INPUT_COUNT; ++i) s.up_counters[i] = (held & (1u << i)) != 0 ? 0 : directions_up_for;
    // Counter 4 + i belongs to bit 0x100 << i and not to bit 4 + i, so this pass has the last word
    // on counters 4 to 11. With Z held, counter 4 is 0 and the other buttons read 100.
    for (int32_t i = 0; i < 8; ++i) s.up_counters[4 + i] = (held & (0x100u << i)) != 0 ? 0 : 100;
  }
  // The keyboard bound to the player.
  static PLAYER& control(PLAYER& p) {
    TEAM& team = p.get_team();
    team.attach_controller(KEYBOARD, 36);
    team.set_controlled_player(KEYBOARD, &p, 0);
    return p;
  }
  static void tick() {
    uint8_t realign = 0;
    run_open_play_control(&realign);
  }
  // His order run and done: the slot takes the next offer whatever its priority.
  static void settle(PLAYER& p) {
    p.run_current_action();
    p.drop_finished_action();
  }
};

TEST_F(OpenPlayControl, ThePadRunsHimAHundredMetresOutUnlessHeIsBeyondTheLinesAndSprintRunsFlatOut) {
  struct CASE {
    const char* what;
    VECTOR_3D at;
    uint16_t held;
    VECTOR_3D want_offset;
    float want_speed;
  };
  PLAYER& p = teams[1].players[4];
  // A sprint runs at this cap, while a run without V takes the third speed class.
  p.speed_cap = 9.5f;
  // Each held direction adds 100 m on its own axis, so up and right together aim about 141 m away.
  // A place exactly on the limit, z = -36.5, still counts as inside; at z = 37 he still gets a run
  // order, but its target is his own place.
  const CASE cases[] = {
      {"up", {0, 0, 0}, UP, {0, 0, 100}, FIXTURE_SPEEDS[2]},
      {"up and right, sprinting", {0, 0, 0}, UP | RIGHT | V_KEY, {100, 0, 100}, 9.5f},
      {"up beyond the touch line's limit", {0, 0, 37}, UP, {0, 0, 0}, FIXTURE_SPEEDS[2]},
      {"down at the limit itself", {0, 0, -36.5f}, DOWN, {0, 0, -100}, FIXTURE_SPEEDS[2]},
      {"left beyond the dead-ball line's limit", {-75, 0, 0}, LEFT, {0, 0, 0}, FIXTURE_SPEEDS[2]},
  };
  carry(put(teams[0], 9, VECTOR_3D(10, 0, 0), 0.0f));
  // Bound once for the whole table, since put() moves him without touching the controller.
  control(p);
  for (const CASE& c : cases) {
    put(teams[1], 4, c.at, 0.0f);
    settle(p);
    pad(c.held, 0);
    tick();
    ASSERT_EQ(kind_of(p), RUN_TO_ACTION_KIND) << c.what;
    EXPECT_EQ(p.current_action->priority, PERSON_ACTION_PRIORITY) << c.what;
    EXPECT_EQ(recorded(p).target, c.at + c.want_offset) << c.what;
    EXPECT_EQ(recorded(p).facing, *ball.get_position()) << c.what;
    EXPECT_FLOAT_EQ(recorded(p).speed, c.want_speed) << c.what;
    // The run's target doubles as his catch aim, and the flag is raised even when that target is
    // his own place.
    EXPECT_EQ(p.catch_aim, c.at + c.want_offset) << c.what;
    EXPECT_EQ(p.catch_aim_set, 1) << c.what;
  }
  // A team nobody controls, and the controlled side's other players, get nothing.
  EXPECT_EQ(kind_of(teams[0].players[9]), STAND_ACTION_KIND);
  EXPECT_EQ(kind_of(teams[1].players[5]), STAND_ACTION_KIND);
}

TEST_F(OpenPlayControl, LettingGoKeepsHimRunningToHisTargetForTwentyPollsThenHeStops) {
  PLAYER& p = control(carry(put(teams[0], 9, VECTOR_3D(10, 0, 0), 1.5707964f)));
  p.move_target = VECTOR_3D(30, 0, 5);
  // Twenty polls with the directions up is the last count that still keeps him running, toward the
  // move_target he already had and at his first speed class.
  pad(0, 0, 20);
  tick();
  ASSERT_EQ(kind_of(p), RUN_TO_ACTION_KIND);
  EXPECT_EQ(recorded(p).target, VECTOR_3D(30, 0, 5));
  EXPECT_FLOAT_EQ(recorded(p).speed, FIXTURE_SPEEDS[0]) << "at his jog";
  settle(p);
  // One poll more is the only input changed between the two ticks, so the stop comes from the
  // count alone.
  pad(0, 0, 21);
  tick();
  EXPECT_EQ(kind_of(p), STOP_ACTION_KIND);
  EXPECT_EQ(p.current_action->priority, PERSON_ACTION_PRIORITY);
}

TEST_F(OpenPlayControl, APassGoesToTheFirstReceiverAndFurtherPressesAimWider) {
  PLAYER& h = control(carry(put(teams[0], 9, VECTOR_3D(0, 0, 0), 1.5707964f)));
  TEAM& team = teams[0];
  // A pass right asks the first side of the pass options.
  for (PLAYER*& option : team.pass_options) option = nullptr;
  team.pass_options[0] = &team.players[10];
  team.pass_options[1] = &team.players[11];
  team.pass_options[2] = &team.players[12];
  pad(X_KEY, X_KEY);
  tick();
  ASSERT_EQ(kind_of(h), PASS_ACTION_KIND);
  // The counter tells how wide the pass goes: 1 to 3 match pass_options[0] to [2]. Its sign gives
  // the side, which is why the pass left further down ends at -3.
  EXPECT_EQ(h.link.counter, 1);
  EXPECT_EQ(h.link.partner, &team.players[10]);
  // X is still marked as newly pressed in the snapshot, so each further tick counts as another
  // press.
  tick();
  EXPECT_EQ(h.link.counter, 2);
  EXPECT_EQ(h.link.partner, &team.players[11]);
  tick();
  EXPECT_EQ(h.link.counter, 3);
  EXPECT_EQ(h.link.partner, &team.players[12]);
  tick();
  EXPECT_EQ(h.link.counter, 3) << "a fourth press changes nothing";
  EXPECT_EQ(h.link.partner, &team.players[12]);
  // Bit 0x10 stays clear through any number of presses on the pass's own side here, and goes up at
  // the first press the other way.
  EXPECT_EQ(h.link.link_flags & 0x10u, 0u);
  pad(Z_KEY, Z_KEY);
  tick();
  EXPECT_EQ(h.link.counter, 3) << "the other way only raises the pass flag";
  EXPECT_NE(h.link.link_flags & 0x10u, 0u);

  // Nobody on the pressed side: the pass goes out three wide to nobody.
  settle(h);
  // The link still holds the last pass's count of 3 and its partner, so it is cleared before a new
  // pass is asked for.
  h.link = PLAYER_LINK{};
  for (PLAYER*& option : team.pass_options) option = nullptr;
  tick();
  ASSERT_EQ(kind_of(h), PASS_ACTION_KIND);
  EXPECT_EQ(h.link.counter, -3);
  EXPECT_EQ(h.link.partner, nullptr);
}

TEST_F(OpenPlayControl, NearTheLineAnyButtonDivesForTheTryWhenTheDiveLandsInGoal) {
  // A button keeps its usual meaning when the dive would land short, so D at x = 42.1 still
  // grubbers. In his own in-goal, or with the referee off, the rows ground the ball with C alone,
  // and Z or X there passes.
  struct CASE {
    const char* what;
    int32_t team;
    VECTOR_3D at;
    float heading;
    int32_t zone;
    int32_t referee_off;
    uint16_t pressed;
    int32_t want;
  };
  // The fake dive carries him nothing forward: he grounds it only from beyond the line.
  const CASE cases[] = {
      {"x = 42 exactly: not near enough", 0, {42, 0, 0}, 1.5707964f, ZONE_FIELD_OF_PLAY, 0, Z_KEY, PASS_ACTION_KIND},
      {"x = 42.1, the dive short of the line", 0, {42.1f, 0, 0}, 1.5707964f, ZONE_FIELD_OF_PLAY, 0, D_KEY,
       GRUBBER_KICK_ACTION_KIND},
      {"in their in-goal any button", 0, {52, 0, 0}, 1.5707964f, ZONE_IN_GOAL, 0, X_KEY, TOUCHDOWN_ACTION_KIND},
      {"in his own in-goal only the touch-down", 0, {-52, 0, 0}, 1.5707964f, ZONE_IN_GOAL, 0, X_KEY, PASS_ACTION_KIND},
      {"in his own in-goal with C", 0, {-52, 0, 0}, 1.5707964f, ZONE_IN_GOAL, 0, C_KEY, TOUCHDOWN_ACTION_KIND},
      {"side 1 in their in-goal", 1, {-52, 0, 0}, -1.5707964f, ZONE_IN_GOAL, 0, Z_KEY, TOUCHDOWN_ACTION_KIND},
      {"referee off: only C, in-goal", 0, {52, 0, 0}, 1.5707964f, ZONE_IN_GOAL, 1, Z_KEY, PASS_ACTION_KIND},
      {"referee off: C in in-goal", 0, {52, 0, 0}, 1.5707964f, ZONE_IN_GOAL, 1, C_KEY, TOUCHDOWN_ACTION_KIND},
  };
  for (const CASE& c : cases) {
    // Each row gets a fresh fixture. The framework has already run SetUp once and will run
    // TearDown once more, so the loop pairs its own calls and the SetUp after it leaves a scene
    // for that last TearDown.
    SetUp();
    PLAYER& h = control(carry(put(teams[c.team], 9, c.at, c.heading)));
    // Set by hand after the carry, so a row decides the zone itself and does not depend on its
    // being worked out from the ball's place.
    ball.zone = c.zone;
    flow->referee_off = c.referee_off;
    pad(c.pressed, c.pressed);
    tick();
    EXPECT_EQ(kind_of(h), c.want) << c.what;
    TearDown();
  }
  SetUp();
}

TEST_F(OpenPlayControl, TheDiveNeedsItsLandingOverTheLineAndInsideTheTouchLines) {
  static ANIMATION_SEAM diving;
  // Starts as a copy of the installed seam, so only the dive's reach changes: 4 m straight ahead
  // in the player's own frame.
  diving = animation_seam();
  diving.dive_end_offset = [](VECTOR_3D& out) { out = VECTOR_3D(0, 0, 4); };
  install_animation_seam(&diving);
  struct CASE {
    const char* what;
    VECTOR_3D at;
    float heading;
    float body_scale;
    bool grounds;
  };
  // The reach is turned by his heading and scaled by his body. From 46.5 a full body lands at
  // 50.5, over the line at x = 50; a body of 0.8 reaches 46.5 + 3.2 = 49.7; and 46 + 4 = 50 is on
  // the line, which is not enough.
  const CASE cases[] = {
      {"4 m from 46.5 lands at 50.5", {46.5f, 0, 0}, 1.5707964f, 1.0f, true},
      {"a smaller body lands short", {46.5f, 0, 0}, 1.5707964f, 0.8f, false},
      {"turned across, he lands at the touch line", {46.5f, 0, 30.5f}, 0.0f, 1.0f, false},
      {"exactly on the line is not over", {46, 0, 0}, 1.5707964f, 1.0f, false},
  };
  for (const CASE& c : cases) {
    PLAYER& h = control(carry(put(teams[0], 9, c.at, c.heading)));
    h.body_scale = c.body_scale;
    settle(h);
    ball.zone = ZONE_FIELD_OF_PLAY;
    pad(C_KEY, C_KEY);
    tick();
    EXPECT_EQ(kind_of(h) == TOUCHDOWN_ACTION_KIND, c.grounds) << c.what << " kind " << kind_of(h);
    // Taken off so that control() can attach the keyboard afresh in the next round.
    detach_team_controllers(teams[0]);
  }
  install_animation_seam(nullptr);
}

TEST_F(OpenPlayControl, TheKickKeysGiveTheirPresetsAndInRangeThePuntIsADropGoal) {
  struct CASE {
    const char* what;
    VECTOR_3D at;
    uint16_t keys;
    int32_t want_kind;
    VECTOR_3D want_aim;
  };
  // Facing +x, the preset straight ahead turns onto +x.
  const CASE cases[] = {
      {"punt out of range", {-20, 0, 0}, A_KEY, PUNT_ACTION_KIND, {30, 0, 0}},
      {"punt in range: the drop goal", {25, 0, 0}, A_KEY, DROP_KICK_ACTION_KIND, {26, 0, 0}},
      {"up and under", {-20, 0, 0}, S_KEY, UP_AND_UNDER_ACTION_KIND, {15, 0, 0}},
      {"grubber", {-20, 0, 0}, D_KEY, GRUBBER_KICK_ACTION_KIND, {9, 0, 0}},
      {"two at once: the last installed stands", {-20, 0, 0}, A_KEY | D_KEY, GRUBBER_KICK_ACTION_KIND, {9, 0, 0}},
  };
  for (const CASE& c : cases) {
    PLAYER& h = control(carry(put(teams[0], 9, c.at, 1.5707964f)));
    // Full kicking gives a drop-goal range of 0.9 * 47 = 42.3 m. From x = 25 the posts are 25 m
    // off and the punt key drops at goal; from x = -20 they are 70 m off and it punts.
    h.attributes.kicking = 1.0f;
    settle(h);
    pad(c.keys, c.keys);
    tick();
    ASSERT_EQ(kind_of(h), c.want_kind) << c.what;
    EXPECT_EQ(h.current_action->priority, PERSON_ACTION_PRIORITY) << c.what;
    EXPECT_NEAR(recorded(h).target.x, c.want_aim.x, 1e-4) << c.what;
    EXPECT_NEAR(recorded(h).target.z, c.want_aim.z, 1e-4) << c.what;
    EXPECT_EQ(kick_state.kicker, &h) << c.what;
    EXPECT_FLOAT_EQ(kick_state.reference_heading, 1.5707964f) << c.what;
    detach_team_controllers(teams[0]);
  }
  // With the assist the computer chooses: facing his own line, its default long kick.
  assist = 1;
  PLAYER& h = control(carry(put(teams[0], 9, VECTOR_3D(-20, 0, 0), -1.5707964f)));
  settle(h);
  pad(D_KEY, D_KEY);
  tick();
  EXPECT_EQ(kind_of(h), PUNT_ACTION_KIND) << "the grubber key asks for the computer's kick";
}

TEST_F(OpenPlayControl, AKickUnderWayPlaysFastOnceItsKeyIsLetGoAndFollowsTheAim) {
  PLAYER& h = control(carry(put(teams[0], 9, VECTOR_3D(0, 0, 0), 1.5707964f)));
  h.attributes.kicking = 1.0f;
  pad(S_KEY, S_KEY);
  tick();
  ASSERT_EQ(kind_of(h), UP_AND_UNDER_ACTION_KIND);
  h.anim_state.set_time(0.2f);
  tick();
  EXPECT_FLOAT_EQ(h.anim_state.rate, 1.0f) << "not before 0.3 s";
  h.anim_state.set_time(0.4f);
  pad(0, 0);
  tick();
  EXPECT_FLOAT_EQ(h.anim_state.rate, 1.8f);
  // The rate follows the key on each tick, so pressing it again brings the kick back to normal
  // speed; a release is not final.
  pad(S_KEY, 0);
  tick();
  EXPECT_FLOAT_EQ(h.anim_state.rate, 1.0f);
  // Aiming up the pitch (the aim is turned within its limit): the target follows.
  kick_state.kick_duration = 0.8f;
  // With 0.4 s of the 0.8 s gone, half of the forward part is left, 2 becoming 1, while the height
  // of 0.5 is not scaled.
  kick_state.kick_vector = VECTOR_3D(0, 0.5f, 2);
  kick_state.max_distance = 40.0f;
  pad(S_KEY | UP, 0);
  tick();
  // f = (0.8 - 0.4) / 0.8: (0, 0.5, 1) turned by the aim's heading, almost along +x.
  const float heading = std::atan2(kick_state.aim.x, kick_state.aim.z);
  EXPECT_NEAR(kick_state.target_point.x, std::sin(heading), 1e-4);
  EXPECT_NEAR(kick_state.target_point.y, 0.5f, 1e-4);
  EXPECT_NEAR(kick_state.target_point.z, std::cos(heading), 1e-4);
}

TEST_F(OpenPlayControl, TheDefenderDiveTacklesTheCarrierTowardHisTargetUnlessATacklerIsEngaged) {
  PLAYER& carrier = carry(put(teams[0], 9, VECTOR_3D(0, 0, 0), 1.5707964f));
  PLAYER& d = control(put(teams[1], 7, VECTOR_3D(5, 0, 0), -1.5707964f));
  // Unlike the carrier's place at the origin, this is where the dive goes when no direction is
  // held; the carrier is handed over separately as the man to tackle.
  d.move_target = VECTOR_3D(1, 0, 1);
  pad(Z_KEY, Z_KEY);
  tick();
  ASSERT_EQ(kind_of(d), TACKLE_ACTION_KIND);
  EXPECT_EQ(recorded(d).target, VECTOR_3D(1, 0, 1));
  EXPECT_EQ(recorded(d).other, &carrier);
  settle(d);
  // UP adds the same 100 m as it does for a run, so the point is (5, 0, 0) moved to (5, 0, 100),
  // and move_target is passed over.
  pad(Z_KEY | UP, Z_KEY);
  tick();
  EXPECT_EQ(recorded(d).target, VECTOR_3D(5, 0, 100)) << "a held direction picks the dive's point";
  settle(d);
  teams[1].chaser_selection.engaged_tackler = &teams[1].players[3];
  pad(Z_KEY, Z_KEY);
  tick();
  EXPECT_EQ(kind_of(d), STOP_ACTION_KIND) << "someone is already tackling: he only moves, here not at all";
}

TEST_F(OpenPlayControl, ALooseBallIsPickedUpNearAtRestCaughtInFlightAndNotKickedWhenHigh) {
  PLAYER& p = control(put(teams[0], 9, VECTOR_3D(0, 0, 0), 1.5707964f));
  // At rest 2 m in front: picked up.
  ball.place_for_restart(VECTOR_3D(2, 0.1f, 0));
  // Each player keeps his own distance to the ball, so it is refreshed after the ball is placed by
  // hand and before the tick.
  for (TEAM& team : teams) {
    for (PLAYER& q : team.players) q.update_ball_distance(*ball.get_position());
  }
  pad(UP, 0);
  tick();
  ASSERT_EQ(kind_of(p), RECEIVE_PASS_ACTION_KIND);
  EXPECT_EQ(recorded(p).flag, 0);
  // Moving toward him: he goes to catch it, and goes on catching.
  settle(p);
  ball.place_for_restart(VECTOR_3D(6, 3, 0));
  ball.body.position = VECTOR_3D(6, 3, 0);
  // The launch is given no place, so the position is set beforehand: the ball starts 6 m ahead and
  // 3 m up and comes toward him at 2 m/s.
  ball.launch_with_velocity(VECTOR_3D(-2, 1, 0), 0.0f, 0, 50);
  for (PLAYER& q : teams[0].players) q.update_ball_distance(*ball.get_position());
  tick();
  EXPECT_EQ(kind_of(p), CATCH_ACTION_KIND);
  // The kind alone would not show one catch being replaced by another; an unchanged generation
  // does.
  const uint32_t generation = p.action_generation;
  tick();
  EXPECT_EQ(p.action_generation, generation) << "his catch is kept";
  // A soccer kick at a ball that will be high at the contact does nothing this tick.
  pad(D_KEY, 0);
  ball.place_for_restart(VECTOR_3D(6, 3, 0));
  ball.body.position = VECTOR_3D(6, 3, 0);
  ball.launch_with_velocity(VECTOR_3D(-2, 8, 0), 0.0f, 0, 50);
  tick();
  EXPECT_EQ(p.action_generation, generation);
}

TEST_F(OpenPlayControl, AMarkIsCalledFromACleanCatchWithTheDirectionsLetGo) {
  PLAYER& catcher = control(carry(put(teams[0], 14, VECTOR_3D(-40, 0, 0), 1.5707964f)));
  struct CASE {
    const char* what;
    int32_t mark_possible;
    int32_t restart_kick;
    uint16_t held;
    int32_t zone;
    size_t want_marks;
    int32_t want_restart_after;
  };
  const CASE cases[] = {
      {"a clean catch in his 22", 1, 0, 0, ZONE_FIELD_OF_PLAY, 1, 0},
      {"a direction held", 1, 0, UP, ZONE_FIELD_OF_PLAY, 0, 0},
      {"a restart kick: never, and the note goes in the field", 1, 1, 0, ZONE_FIELD_OF_PLAY, 0, 0},
      {"a restart kick caught in in-goal keeps the note", 1, 1, 0, ZONE_IN_GOAL, 0, 1},
      {"no catch on the full", 0, 0, 0, ZONE_FIELD_OF_PLAY, 0, 0},
  };
  for (const CASE& c : cases) {
    flow->marks.clear();
    flow->match_time = 12.5f;
    flow->restart_kick_in_flight = c.restart_kick;
    ball.zone = c.zone;
    ball.possession_point = VECTOR_3D(-40, 1, 2);
    // An opponent as the last holder, together with the kicked flag, makes this a ball caught from
    // the other side's kick.
    ball.previous_holder = &teams[1].players[9];
    ball.state_flags |= BALL_KICKED;
    // A held direction raises this flag, so it is lowered here to keep one row from deciding the
    // next.
    catcher.catch_aim_set = 0;
    settle(catcher);
    ACTION_STORAGE storage;
    // He already holds the ball; the forced catch makes the tick find him in the middle of
    // catching it.
    catcher.force_action(*actions_seam().build_catch(storage.bytes, &catcher, 375));
    int32_t mark_possible = c.mark_possible;
    // The seam's functions capture nothing, so they reach the row's local flag through this static
    // pointer, which is aimed at the new local in each round.
    static int32_t* note = nullptr;
    note = &mark_possible;
    static MATCH_SEAM with_note;
    // Copied from the installed fake, so only the two mark calls are replaced and the rest still
    // reach the flow record.
    with_note = match_seam();
    with_note.mark_possible = [] { return *note; };
    with_note.clear_mark_possible = [] { *note = 0; };
    install_match_seam(&with_note);
    pad(c.held, 0);
    tick();
    ASSERT_EQ(flow->marks.size(), c.want_marks) << c.what;
    if (c.want_marks == 1) {
      EXPECT_EQ(flow->marks[0].catcher, &catcher);
      EXPECT_EQ(flow->marks[0].mark, VECTOR_3D(-40, 1, 2));
      EXPECT_FLOAT_EQ(flow->marks[0].time, 12.5f);
    }
    EXPECT_EQ(mark_possible, 0) << c.what << ": always cleared";
    EXPECT_EQ(flow->restart_kick_in_flight, c.want_restart_after) << c.what;
    // Puts the plain fake table back before the row's local flag goes out of scope, and empties
    // the record. The reset also returns the phase to 0, so it has to be set to 11 again.
    flow = &fake_match_flow();
    flow->phase_id = 11;
  }
}

TEST_F(OpenPlayControl, TheComputerSoccerKicksALooseBallOnlyInItsWindowOfHeadings) {
  struct CASE {
    const char* what;
    int32_t team;
    float heading_degrees;
    bool wide;
    bool human;
    bool under_way;
    float ball_x;
    bool want;
  };
  // Headings run from +z toward +x, so 90 degrees points at the goal side 0 attacks and -90 at
  // side 1's. The wide window still takes 30 degrees, which is 60 off straight ahead, and refuses
  // 29; the narrow one already refuses 30.
  const CASE cases[] = {
      {"side 0 at 30 degrees, wide", 0, 30, true, false, false, 1, true},
      {"side 0 at 29 degrees, wide", 0, 29, true, false, false, 1, false},
      {"side 0 at 30 degrees, narrow", 0, 30, false, false, false, 1, false},
      {"side 1 at -90 degrees", 1, -90, true, false, false, -1, true},
      {"side 1 facing its own line", 1, 90, true, false, false, -1, false},
      {"a person's player", 0, 90, true, true, false, 1, false},
      {"a soccer kick already under way", 0, 90, true, false, true, 1, false},
      {"the ball beyond the try line he attacks", 0, 90, true, false, false, 50.5f, false},
  };
  for (const CASE& c : cases) {
    SetUp();
    const float h = c.heading_degrees * 3.1415927f / 180.0f;
    PLAYER& p = put(teams[c.team], 12, VECTOR_3D(c.ball_x, 0, 0), h);
    if (c.human) control(p);
    kick_state.soccer_kick = c.under_way ? 1 : 0;
    // His foot meets the ball 0.8 m ahead of him; it rests 0.7 m ahead.
    kick_state.contact_points[KICK_CONTACT_SOCCER].point = VECTOR_3D(0, 0, 0.8f);
    // ball_x is where the player stands; the ball lies 0.7 m along his heading, so it is ahead of
    // him whichever way he faces. At 90 degrees from x = 1 it rests at x = 1.7, z = 0.
    ball.place_for_restart(VECTOR_3D(c.ball_x + 0.7f * std::sin(h), 0.1f, 0.7f * std::cos(h)));
    settle(p);
    // Asked of the player directly, without a control tick, because this is the computer's choice
    // and not a key's.
    EXPECT_EQ(p.try_kick_in_angle_window(c.wide), c.want) << c.what;
    if (c.want) {
      EXPECT_EQ(kind_of(p), SOCCER_KICK_ACTION_KIND) << c.what;
      EXPECT_EQ(p.current_action->priority, COMPUTER_SOCCER_KICK_PRIORITY) << c.what;
      // The aim lies 5 m along his heading: at 30 degrees x is 2.5, at -90 it is -5.
      EXPECT_NEAR(kick_state.aim.x, 5.0f * std::sin(h), 1e-4) << c.what;
    }
    TearDown();
  }
  SetUp();
}

TEST(DropGoalRange, TheKickerMustBeInRangeClearOfTheBarAndFacingThePosts) {
  // The posts side 0 attacks are centred at x = 50. Headings of 29 and 31 degrees are 61 and 59
  // away from the 90 that faces them, so the facing limit falls between the two. The mirrored row
  // stands 20 m short of side 1's posts and 10 m across, about 22.4 m away, well within a full
  // kicker's 42.3.
  struct CASE {
    const char* what;
    int32_t side;
    VECTOR_3D at;
    float heading_degrees;
    float kicking;
    bool want;
  };
  // R = 47 - 23.5 (1 - k); in range while the distance to the posts' centre is under 0.9 R.
  const CASE cases[] = {
      {"side 0 at 20 m, facing the posts", 0, {30, 0, 0}, 90, 1.0f, true},
      {"the weakest kicker from 25 m: 0.9 x 23.5 is 21.15", 0, {25, 0, 0}, 90, 0.0f, false},
      {"the weakest kicker from 21 m", 0, {29, 0, 0}, 90, 0.0f, true},
      {"too near: under the crossbar's clearance", 0, {47.7f, 0, 0}, 90, 1.0f, false},
      {"just clear of it", 0, {47.6f, 0, 0}, 90, 1.0f, true},
      {"in his own half", 0, {8, 0, 0}, 90, 1.0f, false},
      {"facing 61 degrees off", 0, {30, 0, 0}, 29, 1.0f, false},
      {"facing 59 degrees off", 0, {30, 0, 0}, 31, 1.0f, true},
      {"side 1 mirrored", 1, {-30, 0, 10}, -90, 1.0f, true},
      {"side 1 at the wrong end", 1, {30, 0, 0}, 90, 1.0f, false},
      {"no side", 2, {30, 0, 0}, 90, 1.0f, false},
  };
  for (const CASE& c : cases) {
    // A bare player will do: the rows set only side, kicking, place and heading, with no team or
    // ball behind him.
    PLAYER p;
    p.side = c.side;
    p.attributes.kicking = c.kicking;
    p.reset_motion(c.at, c.heading_degrees * 3.1415927f / 180.0f);
    EXPECT_EQ(p.in_drop_goal_range(), c.want) << c.what;
  }
}

}  // namespace
