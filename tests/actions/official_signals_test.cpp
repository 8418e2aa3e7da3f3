// The officials' own actions: the referee's signals pointing the right way, the touch judges'
// rest, flags and lineout flag, and their run along the touchline to draw level with play.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "actions/official_signal_actions.h"
#include "animation/end_predictors.h"
#include "kick_fixture.h"
#include "match_model/ball.h"

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;

// Keeps one judge state word for the world to read and write. The lambdas capture nothing, so they
// reach the member through the static pointer, which SetUp aims at this fixture.
class OfficialSignals : public KickFixture {
 protected:
  void SetUp() override {
    KickFixture::SetUp();
    judge_state = 0;
    keeper = &judge_state;
    // Must come after the base set-up, because it copies the world then installed. The copy is a
    // member so that it lives as long as the fixture that installs it.
    keeping = KICK_WORLD_WITH_JUDGES();
    install_actions_world_seam(&keeping);
    teams[0].side = 0;
    teams[1].side = 1;
  }
  void TearDown() override {
    // With the pointer cleared the two judge lambdas have nothing to read, so no official may be
    // stepped until SetUp has run again.
    keeper = nullptr;
    KickFixture::TearDown();
  }
  // The recording world with the one official's judge state kept.
  static ACTIONS_WORLD_SEAM KICK_WORLD_WITH_JUDGES() {
    // Starting from a copy keeps the base's other entries as they are; only the two judge entries
    // are replaced. Both ignore which person is asked about, so a test can follow one judge at a
    // time.
    ACTIONS_WORLD_SEAM w = actions_world_seam();
    w.judge_state = [](const PERSON&) { return *keeper; };
    w.set_judge_state = [](PERSON&, int32_t bits) { *keeper = bits; };
    return w;
  }
  // Team index -1 puts him in neither team. It is the same person on every call, so a second call
  // moves him and does not make another.
  PERSON& official_at(const VECTOR_3D& at, float heading) {
    official.team_index = -1;
    place(official, at, heading);
    return official;
  }
  // Offers the action each tick until he is back at rest after a move, or the ticks run out; the
  // clips he plays, in order.
  std::vector<int32_t> follow(PERSON& judge, const VECTOR_3D& target, int32_t ticks) {
    std::vector<int32_t> clips;
    bool moved = false;
    for (int32_t t = 0; t < ticks; ++t) {
      // The action is offered afresh each tick, so the target is given again all the way through
      // the run.
      judge.push_action(OFFICIAL_SIGNAL_595(&judge, 666, target));
      step(judge);
      const int32_t clip = judge.anim_state.get_anim();
      // Only changes of clip are kept, and they are read after the step. The rest clip he began in
      // is thus missing from the list when his first tick already steps him off.
      if (clips.empty() || clips.back() != clip) clips.push_back(clip);
      // Latched once the state is set. Without it the loop would stop on the first tick that found
      // him resting before he had moved.
      if (judge_state != 0) moved = true;
      if (moved && judge_state == 0 && clip == 594) break;
    }
    return clips;
  }
  static inline int32_t* keeper = nullptr;
  int32_t judge_state = 0;
  ACTIONS_WORLD_SEAM keeping{};
  PERSON official;
};

TEST_F(OfficialSignals, APairSignalPointsTheSameWayOnThePitchWhicheverWayTheRefereeFaces) {
  struct CASE {
    int32_t awarded_side;
    float heading;
    int32_t clip;
  };
  // Turning round swaps the clip: side 0 gives 590 at heading 0 and 589 at PI. Exactly a quarter
  // turn still counts as facing forward, so 1.5707964 gives 590 while 1.6 gives 589. A side of -1
  // gives the same clips as side 0.
  const CASE cases[] = {
      {0, 0.0f, 590},     {1, 0.0f, 589},     {0, PI, 589},      {1, PI, 590},     {0, HALF_PI, 590},
      {1, HALF_PI, 589},  {0, -HALF_PI, 590}, {1, -HALF_PI, 589}, {0, 1.6f, 589},  {1, -1.6f, 590},
      {-1, 0.0f, 590},    {-1, PI, 589},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(referee_pair_clip(589, c.awarded_side, c.heading), c.clip) << c.awarded_side << " " << c.heading;
  }
}

TEST_F(OfficialSignals, TheRefereeSignalsOnceWithABlendAndGoesBackToHisStance) {
  struct CASE {
    int32_t awarded_team;
    float heading;
    bool pair;
    int32_t clip;
  };
  // Team 0 plays on side 0, so at heading 0 it gets the second clip of the pair, 576, and team 1
  // gets 575. The third row has no pair: its clip stays 579 though he faces the other way.
  const CASE cases[] = {{1, 0.0f, true, 575}, {0, 0.0f, true, 576}, {0, PI, false, 579}};
  for (const CASE& c : cases) {
    // Each case gets a fresh fixture by hand. The framework has already run SetUp once and will
    // run TearDown once more, so the extra SetUp after the loop keeps the calls balanced.
    SetUp();
    world.awarded_team = c.awarded_team;
    PERSON& ref = official_at(VECTOR_3D(10.0f, 0.0f, 5.0f), c.heading);
    std::vector<int32_t> clips;
    RUN r;
    if (c.pair) {
      r = run(ref, OFFICIAL_SIGNAL_575(&ref));
    } else {
      r = run(ref, OFFICIAL_SIGNAL_579(&ref));
    }
    EXPECT_TRUE(r.done) << c.clip;
    // Exactly two entries: the signal played once, then clip 0, his stance.
    EXPECT_EQ(r.clips, (std::vector<int32_t>{c.clip, 0})) << c.clip;
    TearDown();
  }
  SetUp();
}

TEST_F(OfficialSignals, ASignalWhoseClipAlreadyPlaysIsDoneWhenThatClipEnds) {
  world.awarded_team = 0;
  PERSON& ref = official_at(ZERO_VECTOR, 0.0f);
  // 587 is the clip the action would choose itself for team 0 at heading 0, the second of the pair
  // from 586. Setting it halfway leaves time to play on.
  ref.set_animation(586 + 1, 0.0f, 0, 1);
  ref.anim_state.set_time(anim_get_end_time(587) * 0.5f);
  ref.push_action(OFFICIAL_SIGNAL_586(&ref));
  step(ref);
  // The started flag stays clear because the action found its clip already playing and did not
  // begin it.
  EXPECT_EQ(ref.current_action->flags & ACTION_STARTED, 0u);
  const RUN r = run(ref, OFFICIAL_SIGNAL_586(&ref));
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.clips.back(), 0);
}

TEST_F(OfficialSignals, TheRestPoseLastsWhileOfferedAndClearsTheMovingBits) {
  PERSON& judge = official_at(VECTOR_3D(0.0f, 0.0f, 35.0f), PI);
  // The extra bit 0x8 is there to show that the rest pose clears the running bit alone and leaves
  // the others in the word.
  judge_state = JUDGE_RUNNING | 0x8;
  judge.push_action(OFFICIAL_SIGNAL_594(&judge, 1));
  step(judge);
  EXPECT_EQ(judge.anim_state.get_anim(), 594);
  EXPECT_EQ(judge_state, 0x8);
  // The action is over within its tick, so he stays in the pose only while it is offered again.
  EXPECT_NE(judge.current_action->kind, OFFICIAL_SIGNAL_594_KIND);
}

TEST_F(OfficialSignals, TheFlagsPlayOnceThenRest) {
  struct CASE {
    int32_t kind;
    int32_t arm;
    int32_t clip;
  };
  // For 605 the arm picks the clip the other way round from what one might expect: 0 plays 606 and
  // 1 plays 605.
  const CASE cases[] = {{OFFICIAL_SIGNAL_601_KIND, 0, 601}, {OFFICIAL_SIGNAL_607_KIND, 0, 607},
                        {OFFICIAL_SIGNAL_605_KIND, 0, 606}, {OFFICIAL_SIGNAL_605_KIND, 1, 605}};
  for (const CASE& c : cases) {
    SetUp();
    PERSON& judge = official_at(VECTOR_3D(0.0f, 0.0f, -35.0f), 0.0f);
    // He starts with a moving bit set, so the zero at the end shows that it was cleared on the
    // way.
    judge_state = JUDGE_PULLING_UP;
    RUN r;
    if (c.kind == OFFICIAL_SIGNAL_601_KIND) r = run(judge, OFFICIAL_SIGNAL_601(&judge, 666));
    if (c.kind == OFFICIAL_SIGNAL_607_KIND) r = run(judge, OFFICIAL_SIGNAL_607(&judge, 667));
    if (c.kind == OFFICIAL_SIGNAL_605_KIND) r = run(judge, OFFICIAL_SIGNAL_605(&judge, 667, c.arm));
    EXPECT_TRUE(r.done) << c.clip;
    EXPECT_EQ(r.clips, (std::vector<int32_t>{c.clip, 594})) << c.clip;
    EXPECT_EQ(judge_state, 0) << c.clip;
    TearDown();
  }
  SetUp();
}

TEST_F(OfficialSignals, TheLineoutFlagIsHeldUntilTheThrowThenLowered) {
  PERSON& judge = official_at(VECTOR_3D(0.0f, 0.0f, 35.0f), PI);
  ball.state_flags &= ~BALL_PASSED;
  judge.push_action(OFFICIAL_SIGNAL_602(&judge));
  std::vector<int32_t> clips;
  // The time of the throw: the whole of 602, two lengths of 603 and half a second more. The held
  // clip therefore has to repeat before the ball goes, and the list still shows 603 once because
  // repeats are folded.
  const float raise = anim_get_end_time(602) + 2.0f * anim_get_end_time(603) + 0.5f;
  for (int32_t t = 0; t < 1200; ++t) {
    if (static_cast<float>(t) * ACTION_TICK > raise) ball.state_flags |= BALL_PASSED;
    step(judge);
    const int32_t clip = judge.anim_state.get_anim();
    if (clips.empty() || clips.back() != clip) clips.push_back(clip);
    if (judge.current_action->kind != OFFICIAL_SIGNAL_602_KIND) break;
  }
  EXPECT_EQ(clips, (std::vector<int32_t>{602, 603, 604, 594}));
  EXPECT_NE(judge.current_action->kind, OFFICIAL_SIGNAL_602_KIND);
}

TEST_F(OfficialSignals, TheStepOffGoesTowardTheTargetOnEitherTouchline) {
  struct CASE {
    float z;
    float target_dx;
    int32_t clip;
  };
  // Judges on opposite touchlines face each other, so the same way along x is the opposite hand:
  // toward +x it is 596 at z 35 but 595 at z -35. On the middle line, z 0, the clips are those of
  // the negative side.
  const CASE cases[] = {{35.0f, 15.0f, 596}, {35.0f, -15.0f, 595}, {-35.0f, 15.0f, 595},
                        {-35.0f, -15.0f, 596}, {0.0f, 15.0f, 595},  {0.0f, -15.0f, 596}};
  for (const CASE& c : cases) {
    EXPECT_EQ(judge_step_off(10.0f, c.z, 1.0f, 10.0f + c.target_dx), c.clip) << c.z << " " << c.target_dx;
  }
  // Already level in x, there is no step to take and the answer is 0, not a clip.
  EXPECT_EQ(judge_step_off(10.0f, 35.0f, 1.0f, 10.0f), 0);
  EXPECT_EQ(judge_step_off(10.0f, -35.0f, 1.0f, 10.0f), 0);
}

TEST_F(OfficialSignals, AFollowWithNothingToStepToEndsAtOnce) {
  PERSON& judge = official_at(VECTOR_3D(10.0f, 0.0f, 35.0f), PI);
  // The target is 35 away across the pitch but has his own x. Only the distance along the
  // touchline counts, so he has nothing to do and no moving bit is set.
  judge.push_action(OFFICIAL_SIGNAL_595(&judge, 666, VECTOR_3D(10.0f, 0.0f, 0.0f)));
  step(judge);
  EXPECT_NE(judge.current_action->kind, OFFICIAL_SIGNAL_595_KIND);
  EXPECT_EQ(judge_state, 0);
}

TEST_F(OfficialSignals, AFollowingJudgeStepsOffRunsPullsUpLevelWithPlayAndFacesThePitch) {
  struct CASE {
    float z;
    float target_dx;
    std::vector<int32_t> clips;
  };
  // Each row is step-off, run, pull-up and rest. The diagonal pairs share their clips because both
  // the side of the pitch and the way along it are reversed.
  const CASE cases[] = {
      {35.0f, 15.0f, {596, 597, 600, 594}},
      {35.0f, -15.0f, {595, 598, 599, 594}},
      {-35.0f, 15.0f, {595, 598, 599, 594}},
      {-35.0f, -15.0f, {596, 597, 600, 594}},
  };
  for (const CASE& c : cases) {
    SetUp();
    // Heading 0 looks along +z, so the judge at z 35 needs PI to face the pitch and the one at z
    // -35 needs 0.
    const float facing = c.z > 0.0f ? PI : 0.0f;
    PERSON& judge = official_at(VECTOR_3D(0.0f, 0.0f, c.z), facing);
    judge.set_animation(594, 0.0f, 0, 1);
    const VECTOR_3D target(c.target_dx, 0.0f, 0.0f);
    const std::vector<int32_t> clips = follow(judge, target, 3000);
    EXPECT_EQ(clips, c.clips) << c.z << " " << c.target_dx;
    // Compared as an angle difference, so that PI and -PI count as the same heading.
    EXPECT_NEAR(std::fabs(angle_difference(judge.kinematics.heading, facing)), 0.0f, 1e-4f) << c.z;
    // Level with the play: within one step-off of the target, on his touchline.
    const float step_off = std::hypot(derived_anim_tables.official_ends[0].x, derived_anim_tables.official_ends[0].z);
    // He cannot stop closer than his clips allow, so the limit is the ground length of one
    // step-off clip plus 0.5.
    EXPECT_LE(std::fabs(judge.kinematics.position.x - target.x), step_off + 0.5f) << c.z << " " << c.target_dx;
    EXPECT_NEAR(judge.kinematics.position.z, c.z, 0.5f) << c.z << " " << c.target_dx;
    TearDown();
  }
  SetUp();
}

}  // namespace
