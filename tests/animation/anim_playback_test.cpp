// Playback of the loaded clips through the match model's animation step: the advance loop across
// clip ends, the motion it makes, the rate rules, heading folds and blends into the next clip.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton.h"
#include "clip_fixtures.h"
#include "match_model/player.h"

namespace {

// Clip slots above the filled table: lengths 0.5 s, 0.1 s, 1.0 s and one frame; a kind-1 pair
// moving along +z and +x; a turning clip and its mirror; a posed clip and its mirror.
constexpr int HALF_SECOND = 610;
// The number of keys sets the length: clips run at 30 keys a second and n keys span n - 1 frames,
// so 16 keys last 0.5 s, 4 last 0.1 s, 31 last 1.0 s and 2 last a single frame.
constexpr int TENTH = 611;
constexpr int ONE_SECOND = 612;
constexpr int ONE_FRAME = 613;
constexpr int FORWARD_MOVE = 614;
constexpr int SIDE_MOVE = 615;
constexpr int TURNING = 616;
constexpr int TURNING_MIRROR = 617;
constexpr int POSED = 618;
constexpr int POSED_MIRROR = 619;
constexpr int32_t POSE_NUMBER = 3;

// Kills the test run when what it guards has not finished in time, so that a loop that never ends
// fails instead of hanging.
class WATCHDOG {
 public:
  // The thread starts inside this initialiser and reads the mutex, the condition and the flag at
  // once. Members are initialised in the order they are declared, so thread_ has to stay the last
  // one.
  explicit WATCHDOG(const char* what) : what_(what), thread_([this] { watch(); }) {}
  // Sets the flag under the lock, so the waiting thread cannot miss it between its test and its
  // sleep, and lets go before the wake-up. The join holds the caller until the thread has stopped
  // using the members.
  ~WATCHDOG() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

 private:
  void watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is tested before the first sleep and after each wake-up, so a guard that is
    // already finished returns at once and a stray wake-up goes back to waiting. The result is
    // false only if the flag is still unset after 30 seconds.
    if (!wake_.wait_for(lock, std::chrono::seconds(30), [this] { return finished_; })) {
      std::fprintf(stderr, "never finished: %s\n", what_);
      // Ends the process from this thread without unwinding or exit handlers, because the test
      // thread may be stuck in its loop and could never be joined.
      std::_Exit(3);
    }
  }

  const char* what_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  std::thread thread_;
};

struct NEXT_CLIP {
  int clip;
  float rate;
  // Seconds into the clip; negative starts it at its very end.
  float start;
};

// Records the part of the step each clip end reports and starts the next clip of its list there.
struct CLIP_LIST_ACTION final : PLAYER_ACTION {
  // Borrowed, like the list below: a copy of the action writes into the same vector, which is how
  // the test sees the ends. Both must outlive the last animate call.
  std::vector<float>* ends;
  const NEXT_CLIP* next;
  int count;
  int used = 0;

  CLIP_LIST_ACTION(PERSON* p, std::vector<float>* record, const NEXT_CLIP* list, int n)
      : PLAYER_ACTION(p, 100, 77), ends(record), next(list), count(n) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override {}
  // Runs inside the advance loop, once for each clip end. The end is recorded before the list is
  // checked, so an end with no clip left to start is still counted and the finished clip stays
  // where it is.
  void anim_ended(float fraction) override {
    ends->push_back(fraction);
    if (used >= count) return;
    const NEXT_CLIP& n = next[used++];
    const float start = n.start < 0.0f ? anim_get_end_time(n.clip) : n.start;
    player->set_animation(n.clip, start, 0, 1);
    // The rate is set after the start because a start puts it back to 1: the case that goes from a
    // clip at rate 2 into one at rate 1 expects 1 without any call here.
    if (n.rate != 1.0f) player->anim_state.set_rate(n.rate);
  }
};

void load_clip(int slot, int keys, uint8_t kind = PAF_KIND_ABSOLUTE, VECTOR_3D step = ZERO_VECTOR, float turn = 0.0f) {
  PAF_CLIP_DATA clip = make_fixture_clip(keys, kind, step, turn);
  load_fixture(slot, clip, "playback_" + std::to_string(slot) + ".paf");
}

class AnimPlayback : public testing::Test {
 protected:
  void SetUp() override {
    install_rig_skeleton();
    load_clip(HALF_SECOND, 16);
    load_clip(TENTH, 4);
    load_clip(ONE_SECOND, 31);
    load_clip(ONE_FRAME, 2);
    load_clip(FORWARD_MOVE, 16, PAF_KIND_ROOT_MOTION, VECTOR_3D(0.0f, 0.0f, 3.0f));
    load_clip(SIDE_MOVE, 4, PAF_KIND_ROOT_MOTION, VECTOR_3D(2.0f, 0.0f, 0.0f));
    // The 0.6 rad are spread over 15 frames, 0.04 rad each, which gives the 0.36 rad at key 9 that
    // the fold test adds to the heading.
    load_clip(TURNING, 16, PAF_KIND_ABSOLUTE, ZERO_VECTOR, 0.6f);
    anim_slot_mirror(TURNING_MIRROR, TURNING);
    PAF_CLIP_DATA posed = make_fixture_clip(9, PAF_KIND_ABSOLUTE, VECTOR_3D(4.0f, 0.0f, -2.0f), 0.8f);
    for (int i = 0; i < 9; ++i) {
      // A left arm bone and a right arm bone get different turns, so a mirrored pose differs from
      // the plain one and a blend that mixed up the sides would show.
      posed.rotations[BONE_LHUMERUS][i] = quat_from_euler(-0.1f * i, 0.2f, 0.3f);
      posed.rotations[BONE_RRADIUS][i] = quat_from_euler(-0.05f * i, 0.0f, 0.1f);
      posed.rotations[BONE_THORAX][i] = quat_from_euler(0.1f, 0.05f * i, -0.1f);
    }
    load_fixture(POSED, posed, "playback_posed.paf");
    anim_slot_mirror(POSED_MIRROR, POSED);
    install_animation_services();
    p.pose = POSE_NUMBER;
    person_pose(POSE_NUMBER)->set_height(1.85f);
    p.current_action = nullptr;
    p.drop_finished_action();
  }
  void TearDown() override {
    install_animation_seam(nullptr);
    clear_fixture_slots();
  }

  // The action keeps the pointer to the list and not a copy of it, so the caller's array has to
  // live until the last tick of the test.
  void play(const NEXT_CLIP* list, int n) { p.force_action(CLIP_LIST_ACTION(&p, &ends, list, n)); }

  PERSON p;
  std::vector<float> ends;
};

}  // namespace

TEST_F(AnimPlayback, AdvanceLoopCarriesTheStepAcrossClipEnds) {
  struct CASE {
    const char* what;
    int clip;
    float time;
    float rate;
    float dt;
    std::vector<NEXT_CLIP> next;
    // Seconds of the tick that each clip used up, not the total since the tick began.
    std::vector<float> expected_ends;
    int final_clip;
    float final_time;
    float final_rate;
  };
  // Time left in a clip is divided by its rate to get seconds of the tick, and what remains is
  // multiplied by the next clip's rate. In the second case 0.1 s of clip at rate 2 takes 0.05 s of
  // the 0.2 s tick, and the other 0.15 s at rate 0.5 bring the next clip to 0.075 s. In the first
  // case the clips use 0.05 s and 0.1 s, which leaves 0.05 s for the third.
  const CASE cases[] = {
      {"two clip ends in one tick", HALF_SECOND, 0.45f, 1.0f, 0.2f,
       {{TENTH, 1.0f, 0.0f}, {ONE_SECOND, 1.0f, 0.0f}}, {0.05f, 0.1f}, ONE_SECOND, 0.05f, 1.0f},
      {"0.05 s left at rate 2, into a clip that sets rate 0.5", HALF_SECOND, 0.4f, 2.0f, 0.2f,
       {{ONE_SECOND, 0.5f, 0.0f}}, {0.05f}, ONE_SECOND, 0.075f, 0.5f},
      {"two ends at rate 2", HALF_SECOND, 0.45f, 2.0f, 0.1f,
       {{TENTH, 2.0f, 0.0f}, {ONE_SECOND, 1.0f, 0.0f}}, {0.025f, 0.05f}, ONE_SECOND, 0.025f, 1.0f},
      {"the end on the last moment of the tick", HALF_SECOND, 0.25f, 1.0f, 0.25f,
       {{ONE_SECOND, 1.0f, 0.0f}}, {0.25f}, ONE_SECOND, 0.0f, 1.0f},
      {"into a clip started part-way, at its own rate", HALF_SECOND, 0.45f, 1.0f, 0.1f,
       {{ONE_SECOND, 1.5f, 0.3f}}, {0.05f}, ONE_SECOND, 0.375f, 1.5f},
      {"no end within the tick", HALF_SECOND, 0.1f, 2.0f, 0.1f, {}, {}, HALF_SECOND, 0.3f, 2.0f},
      {"an end that starts nothing leaves the clip at its end", HALF_SECOND, 0.45f, 1.0f, 0.2f, {}, {0.05f},
       HALF_SECOND, 0.5f, 1.0f},
      {"a clip started at its very end waits for the next tick", HALF_SECOND, 0.45f, 1.0f, 0.2f,
       {{TENTH, 1.0f, -1.0f}}, {0.05f}, TENTH, 0.1f, 1.0f},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case and joined at the end of the pass, so every case has its own 30
    // seconds.
    WATCHDOG watchdog(c.what);
    ends.clear();
    play(c.next.data(), static_cast<int>(c.next.size()));
    p.set_animation(c.clip, c.time, 0, 1);
    if (c.rate != 1.0f) p.anim_state.set_rate(c.rate);
    p.animate(c.dt);
    // Has to stop the test on a mismatch, since the loop below uses the count of recorded ends to
    // index the expected ones.
    ASSERT_EQ(ends.size(), c.expected_ends.size());
    for (size_t i = 0; i < ends.size(); ++i) EXPECT_NEAR(ends[i], c.expected_ends[i], 1e-6f) << "end " << i;
    EXPECT_EQ(p.anim_state.get_anim(), c.final_clip);
    EXPECT_NEAR(p.anim_state.get_time(), c.final_time, 1e-6f);
    EXPECT_EQ(p.anim_state.rate, c.final_rate);
  }
}

TEST_F(AnimPlayback, EveryRootMotionClipCrossedInATickMovesHimOverItsOwnPart) {
  // 3 cm forward a frame, then 2 cm sideways a frame for three frames, then a clip in place.
  const NEXT_CLIP next[] = {{SIDE_MOVE, 1.0f, 0.0f}, {HALF_SECOND, 1.0f, 0.0f}};
  play(next, 2);
  // With heading 0 the clip's axes are the world's, so the part of each clip can be read off its
  // own axis: 1.5 frames of 3 cm give 4.5 cm along z, and 3 frames of 2 cm give 6 cm along x.
  p.kinematics.heading = 0.0f;
  p.set_animation(FORWARD_MOVE, 0.45f, 0, 1);
  p.animate(0.2f);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NEAR(p.kinematics.position.x, 0.06f, 1e-5f);
  EXPECT_NEAR(p.kinematics.position.z, 0.045f, 1e-5f);
  EXPECT_EQ(p.kinematics.position.y, 0.0f);
}

TEST_F(AnimPlayback, LongestChainOfOneFrameClipsEndsThirtyTwoTimes) {
  // Forty entries are more than the 32 ends expected, so the chain stops because the step is used
  // up and not because the list has run out.
  const std::vector<NEXT_CLIP> next(40, NEXT_CLIP{ONE_FRAME, 1.0f, 0.0f});
  play(next.data(), static_cast<int>(next.size()));
  p.set_animation(ONE_FRAME, 0.0f, 0, 1);
  WATCHDOG watchdog("thirty-two clip ends");
  // Thirty-two whole frames and a half: each whole frame ends one clip, and the half is left as
  // the time of the last one started.
  p.animate(32.5f / 30.0f);
  EXPECT_EQ(ends.size(), 32u);
  EXPECT_EQ(p.anim_state.get_anim(), ONE_FRAME);
  EXPECT_NEAR(p.anim_state.get_time(), 0.5f / 30.0f, 1e-5f);
}

TEST_F(AnimPlayback, MoreClipEndsThanATickCanHoldAreCaught) {
  // The watchdog's thread is running when the death test starts. This style runs the test binary
  // again for the child instead of going on from a fork, which would carry over only the calling
  // thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<NEXT_CLIP> next(80, NEXT_CLIP{ONE_FRAME, 1.0f, 0.0f});
  play(next.data(), static_cast<int>(next.size()));
  p.set_animation(ONE_FRAME, 0.0f, 0, 1);
  WATCHDOG watchdog("more clip ends than a tick holds");
  // Two seconds would need 60 one-frame clips, well past the limit of 32. In a debug build the
  // call runs in a child process and leaves this one's ends untouched; with NDEBUG it runs right
  // here, so the results can be checked below.
  EXPECT_DEBUG_DEATH(p.animate(2.0f), "too many clip ends");
#ifdef NDEBUG
  // Without the debug catch the rest of the step is dropped and the next clip waits at its start.
  EXPECT_EQ(ends.size(), 32u);
  EXPECT_EQ(p.anim_state.get_time(), 0.0f);
#endif
}

TEST_F(AnimPlayback, UnusableRatesAreRefusedAndTheOldRateKept) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // NaN needs its own entry because every ordered comparison with it is false, so a plain test for
  // zero or less would let it through. Infinity is positive and passes such a test too.
  const float refused[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
  for (const float r : refused) {
    SCOPED_TRACE(r);
    p.anim_state.set_rate(1.25f);
    EXPECT_DEBUG_DEATH(p.anim_state.set_rate(r), "rate must be finite and positive");
    EXPECT_EQ(p.anim_state.rate, 1.25f);
  }
  p.set_animation(ONE_SECOND, 0.25f, 0, 1);
  p.anim_state.set_rate(0.5f);
  // The time left is in seconds of play, not of clip: 0.75 s of clip at rate 0.5 takes 1.5 s.
  EXPECT_NEAR(p.anim_state.get_time_left(), 1.5f, 1e-6f);
}

TEST_F(AnimPlayback, FoldAddsTheTurnSoFarOfTheClipBeingLeft) {
  struct CASE {
    const char* what;
    int clip;
    float heading;
    float expected;
  };
  // The turning clip has turned 0.36 rad at its key 9; the mirror turns the other way.
  const CASE cases[] = {
      {"turn added", TURNING, 0.5f, 0.86f},
      {"wrapped past pi", TURNING, 3.0f, 3.36f - 6.2831855f},
      {"mirrored slot turns the other way", TURNING_MIRROR, 0.5f, 0.14f},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    p.kinematics.heading = c.heading;
    p.set_animation(c.clip, 9.0f / 30.0f, 0, 1);
    // The third argument is the fold flag. With 0 the turn of the clip being left is dropped and
    // the heading stays as it was.
    p.set_animation(ONE_SECOND, 0.0f, 0, 1);
    EXPECT_EQ(p.kinematics.heading, c.heading) << "no fold without the flag";
    // The start above has already replaced the turning clip, so it must be put back at key 9
    // before the fold can be tried.
    p.set_animation(c.clip, 9.0f / 30.0f, 0, 1);
    p.set_animation(ONE_SECOND, 0.0f, 1, 1);
    EXPECT_NEAR(p.kinematics.heading, c.expected, 1e-5f);
  }
}

TEST_F(AnimPlayback, BlendIntoTheNextClipStartsFromTheLastDrawnPose) {
  SKELETON_POSE& pose = *person_pose(POSE_NUMBER);
  const VECTOR_3D at(3.0f, 0.0f, -4.0f);
  const float heading = 1.1f;
  struct CASE {
    int old_slot;
    int next_slot;
  };
  const CASE cases[] = {{POSED, POSED}, {POSED, POSED_MIRROR}, {POSED_MIRROR, POSED}, {POSED_MIRROR, POSED_MIRROR}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.old_slot << " into " << c.next_slot);
    p.kinematics.heading = heading;
    p.set_animation(c.old_slot, 0.15f, 0, 1);
    int32_t cache = 0;
    pose.evaluate(c.old_slot, 0.15f, cache, at, heading, p.anim_state.get_blend_fraction());
    // Copied out because the next evaluate writes its result into the same bone_frames.
    BONE_FRAME drawn[SKELETON_BONE_COUNT];
    for (int b = 0; b < SKELETON_BONE_COUNT; ++b) drawn[b] = pose.bone_frames[b];

    // The request only marks that a blend is wanted; the next start captures the pose and clears
    // the mark. It therefore has to come before the start and after the pose has been drawn.
    p.anim_state.request_blend(0.2f, heading);
    p.set_animation(c.next_slot, 0.0f, 0, 1);
    // A second start in the same tick neither captures again nor restarts the blend.
    p.set_animation(ONE_SECOND, 0.5f, 0, 1);
    p.set_animation(c.next_slot, 0.0f, 0, 1);
    EXPECT_EQ(p.anim_state.blend_requested, 0);
    EXPECT_EQ(p.anim_state.get_blend_fraction(), 0.0f);

    // The cached key belongs to the old clip and its time, so the search starts from the first key
    // for the new one.
    cache = 0;
    pose.evaluate(c.next_slot, 0.0f, cache, at, heading, p.anim_state.get_blend_fraction());
    // Bones trade sides only when exactly one of the two slots is mirrored. The pose drawn for one
    // side must then come back on the counterpart bone, while between two slots of the same kind
    // each bone is compared with itself.
    const bool swapped = anim_slot(c.old_slot).mirrored != anim_slot(c.next_slot).mirrored;
    for (int b = 0; b < SKELETON_BONES_WITHOUT_BALL; ++b) {
      const int was = swapped ? BONE_COUNTERPARTS[b] : b;
      const BONE_FRAME& now = pose.bone_frames[b];
      EXPECT_NEAR(now.position.x, drawn[was].position.x, 1e-3f) << "bone " << b;
      EXPECT_NEAR(now.position.y, drawn[was].position.y, 1e-3f) << "bone " << b;
      EXPECT_NEAR(now.position.z, drawn[was].position.z, 1e-3f) << "bone " << b;
      for (int i = 0; i < 9; ++i) EXPECT_NEAR(now.rotation.m[i], drawn[was].rotation.m[i], 1e-4f) << "bone " << b;
    }
    // Stops the blend by hand, or it would still be active when the next case draws its starting
    // pose.
    p.anim_state.blending = 0;
  }
}

TEST_F(AnimPlayback, BlendRunsOverItsDurationWithTheTicks) {
  const NEXT_CLIP none[] = {{ONE_SECOND, 1.0f, 0.0f}};
  play(none, 1);
  EXPECT_EQ(p.anim_state.get_blend_fraction(), -1.0f);
  p.set_animation(ONE_SECOND, 0.0f, 0, 1);
  p.anim_state.request_blend(0.25f, 0.0f);
  EXPECT_EQ(p.anim_state.get_blend_fraction(), -1.0f) << "a request alone blends nothing";
  p.set_animation(HALF_SECOND, 0.0f, 0, 1);
  // Each tick of 0.0625 s is a quarter of the 0.25 s blend. These values are exact in binary, so
  // they can be compared without a tolerance.
  for (const float expected : {0.25f, 0.5f, 0.75f, 1.0f}) {
    p.animate(0.0625f);
    EXPECT_EQ(p.anim_state.get_blend_fraction(), expected);
  }
  // At exactly its full duration the blend still reports 1. It takes one more tick, which carries
  // the clock past the duration, to switch it off and give -1.
  p.animate(0.0625f);
  EXPECT_EQ(p.anim_state.get_blend_fraction(), -1.0f);
  EXPECT_EQ(p.anim_state.blend_clock, 0.0f);

  // Played backwards past its start, the blend ends too.
  p.anim_state.request_blend(0.25f, 0.0f);
  p.set_animation(HALF_SECOND, 0.0f, 0, 1);
  p.anim_state.advance_blend(-0.01f);
  EXPECT_EQ(p.anim_state.get_blend_fraction(), -1.0f);
  EXPECT_EQ(p.anim_state.blend_clock, 0.0f);
}

TEST_F(AnimPlayback, MotionFlagsChooseHowARootMotionClipMovesHim) {
  struct CASE {
    const char* what;
    int clip;
    uint32_t flags;
    float body_scale;
    float expected_x;  // by the clip's root: 18 cm over the first 0.2 s, turned to face +x
    float expected_z;  // by his velocity (1 m/s) and acceleration (2 m/s²) along +z
  };
  const CASE cases[] = {
      {"root motion alone", FORWARD_MOVE, 0, 1.0f, 0.18f, 0.0f},
      {"root motion scaled by the body", FORWARD_MOVE, 0, 2.0f, 0.36f, 0.0f},
      {"accelerating approach: his motion only", FORWARD_MOVE, PERSON_STEERED, 1.0f, 0.0f, 0.24f},
      {"approach wins over the steered stop", FORWARD_MOVE, PERSON_STEERED | PERSON_STEERED_TURNING, 1.0f, 0.0f,
       0.24f},
      {"steered stop: root motion and then his motion", FORWARD_MOVE, PERSON_STEERED_TURNING, 1.0f, 0.18f, 0.24f},
      {"steered stop despite the no-move bit", FORWARD_MOVE, PERSON_STEERED_TURNING | PERSON_NO_ROOT_MOVE, 1.0f,
       0.18f, 0.24f},
      {"no-move bit", FORWARD_MOVE, PERSON_NO_ROOT_MOVE, 1.0f, 0.0f, 0.0f},
      {"a clip in place never moves him", HALF_SECOND, PERSON_STEERED | PERSON_STEERED_TURNING, 1.0f, 0.0f, 0.0f},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // Position and velocity carry over from tick to tick, so each case starts from a fresh state.
    p.kinematics = KINEMATIC_STATE{};
    // A quarter turn sends the clip's forward motion along world x while his own motion stays on
    // world z, so the two sources can be told apart in the result.
    p.kinematics.heading = 1.5707964f;
    // In 0.2 s this velocity gives 0.2 m and the acceleration half of 2 times 0.04, another 0.04
    // m: together the 0.24 expected. The root gives 6 frames of 3 cm, or 0.18.
    p.kinematics.set_velocity(VECTOR_3D(0.0f, 0.0f, 1.0f));
    p.kinematics.acceleration = VECTOR_3D(0.0f, 0.0f, 2.0f);
    p.flags = PERSON_COLLIDES | c.flags;
    p.body_scale = c.body_scale;
    p.set_animation(c.clip, 0.0f, 0, 1);
    p.animate(0.2f);
    EXPECT_NEAR(p.kinematics.position.x, c.expected_x, 1e-5f);
    EXPECT_NEAR(p.kinematics.position.z, c.expected_z, 1e-5f);
  }
}

TEST_F(AnimPlayback, KeyCacheOfAClipInPlaceFollowsItsTime) {
  p.set_animation(HALF_SECOND, 0.0f, 0, 1);
  p.animate(0.25f);
  EXPECT_EQ(p.anim_state.cached_key, 7);  // 7/30 <= 0.25 < 8/30
  // Moves the time back behind the cached key 7. After the next step it is 0.11 s, which lies
  // between 3/30 and 4/30.
  p.anim_state.set_time(0.1f);
  p.animate(0.01f);
  EXPECT_EQ(p.anim_state.cached_key, 3) << "a time before the cached key starts the search again";
  p.set_animation(HALF_SECOND, 0.4f, 0, 1);
  EXPECT_EQ(p.anim_state.cached_key, 0) << "every start clears it";
}

TEST_F(AnimPlayback, ActionEndingWithItsClipOpensTheSlotForTheNextTick) {
  // An action that is done once its clip has ended.
  struct ONE_CLIP_ACTION final : PLAYER_ACTION {
    ONE_CLIP_ACTION(PERSON* who, int32_t priority_value) : PLAYER_ACTION(who, priority_value, 70) {}
    PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
    void update() override {}
    void anim_ended(float) override {
      set_done();
      player->set_animation(ONE_SECOND, 0.0f, 0, 1);
    }
  };
  // One tick in the order the slot depends on: offers are shut out, the action runs, the clip
  // advances, and a finished action is dropped last. An action finished by its clip's end inside
  // animate thus frees the slot before the next tick's offers.
  auto tick = [this](float dt) {
    p.close_action_window();
    p.run_current_action();
    p.animate(dt);
    p.drop_finished_action();
  };
  p.force_action(ONE_CLIP_ACTION(&p, 500));
  p.set_animation(TENTH, 0.0f, 0, 1);
  p.close_action_window();
  // Written after the window was shut, because shutting an open window sets the timer to 100, as
  // seen further down. If it is still 7 after the next tick, that tick did not shut the window a
  // second time.
  p.idle_timer = 7.0f;
  p.push_action(ONE_CLIP_ACTION(&p, 1000));
  EXPECT_EQ(p.current_action->priority, 500) << "a running action takes no offer, whatever its priority";
  tick(0.05f);
  EXPECT_EQ(p.accepts_actions, 0);
  EXPECT_EQ(p.idle_timer, 7.0f) << "a shut window is not closed again";
  tick(0.1f);  // the clip ends in this tick
  ASSERT_EQ(p.accepts_actions, 1);
  EXPECT_EQ(p.current_action->kind, STAND_ACTION_KIND);
  EXPECT_EQ(p.current_action->priority, 0);

  // Next tick's offers: 0 does not beat the stand, 1 does, an equal later offer loses, 2 wins.
  p.push_action(ONE_CLIP_ACTION(&p, 0));
  EXPECT_EQ(p.current_action->kind, STAND_ACTION_KIND);
  p.push_action(ONE_CLIP_ACTION(&p, 1));
  const PLAYER_ACTION* first = p.current_action;
  EXPECT_EQ(first->priority, 1);
  p.push_action(ONE_CLIP_ACTION(&p, 1));
  EXPECT_EQ(p.current_action, first);
  p.push_action(ONE_CLIP_ACTION(&p, 2));
  EXPECT_EQ(p.current_action->priority, 2);
  p.close_action_window();
  EXPECT_EQ(p.idle_timer, 100.0f);
  p.push_action(ONE_CLIP_ACTION(&p, 1000));
  EXPECT_EQ(p.current_action->priority, 2) << "the window has closed";
  // Forcing skips both the window and the priorities: 3 gets in where an offer of 1000 was just
  // refused.
  p.force_action(ONE_CLIP_ACTION(&p, 3));
  EXPECT_EQ(p.current_action->priority, 3);
}
