// Replay playback over a recorded past: the play time moves by real time times the speed, the
// people are interpolated between frames or put on whole frames, clip changes blend either way,
// the ball is rebuilt in its display copy, and the instant replay rewinds to the play before the
// ball's last trip beyond 50 m. Nothing recorded is handled without a frame to stand on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/player.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "platform/input_devices.h"
#include "presentation/replay_playback.h"
#include "presentation/replay_recorder.h"

namespace {

constexpr int32_t CLIP_A = 5;
constexpr int32_t CLIP_B = 6;
constexpr int32_t CLIP_TURN = 7;
constexpr int32_t CLIP_NO_BALL_BONE = 8;

PLAYER people[REPLAY_PEOPLE];
float test_clock = 0.0f;
int captures = 0;

const REPLAY_SOURCES TEST_SOURCES = [] {
  REPLAY_SOURCES s{};
  s.total_match_time = [] { return test_clock; };
  s.replay_length_setting = [] { return int32_t{1}; };
  s.replay_person = [](int32_t slot) -> PERSON* { return slot >= 0 && slot < REPLAY_PEOPLE ? &people[slot] : nullptr; };
  return s;
}();

const ANIMATION_SEAM TEST_CLIPS = [] {
  ANIMATION_SEAM a{};
  a.clip_end_time = [](int32_t) { return 2.0f; };
  a.clip_big_turn = [](int32_t clip) { return clip == CLIP_TURN ? int32_t{1} : int32_t{0}; };
  a.clip_has_no_ball_bone = [](int32_t clip) { return clip == CLIP_NO_BALL_BONE ? int32_t{1} : int32_t{0}; };
  a.pose_capture_blend_source = [](int32_t, int32_t, float, int32_t, float) { ++captures; };
  return a;
}();

// What one recorded tick held for a person: his x, heading, clip, clip time and switch time.
struct PERSON_AT {
  float x = 0.0f;
  float heading = 0.0f;
  int32_t anim = CLIP_A;
  float anim_time = 0.0f;
  float switch_time = 0.0f;
};

class ReplayPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::select_backend(platform::BACKEND_KIND::headless);
    platform::headless_clock::set_ms(1000);
    install_replay_sources(&TEST_SOURCES);
    install_animation_seam(&TEST_CLIPS);
    captures = 0;
    test_clock = 0.0f;
    for (int32_t i = 0; i < REPLAY_PEOPLE; ++i) {
      people[i].team_index = i < 15 ? 0 : i < 30 ? 1 : -1;
      people[i].slot = i % 15;
      people[i].motion_flags = 0;
      people[i].anim_state.reset();
      people[i].kinematics.position = VECTOR_3D();
      people[i].kinematics.heading = 0.0f;
    }
    ball.set_display_body(BALL_BODY{});
    ball.body = BALL_BODY{};
    ball.body.position = VECTOR_3D(7.0f, 0.2f, -3.0f);
    replay_recorder.alloc_replay(1);
  }
  void TearDown() override {
    platform::headless_input::clear_script();
    platform::input_reset_for_tests();
    replay_recorder.free_replay();
    install_replay_sources(nullptr);
    install_animation_seam(nullptr);
  }

  // Ticks of dt from time 0 (the first frame at dt); each person's state comes from the function.
  // What happens during a tick happens as in the match: before its frame, at the clock of the
  // frame before.
  void record(int count, float dt, const std::function<PERSON_AT(int tick, int32_t slot)>& at,
              const std::function<uint8_t(int tick)>& cut = nullptr,
              const std::function<void(int tick)>& during = nullptr) {
    for (int tick = 0; tick < count; ++tick) {
      test_clock = dt * static_cast<float>(tick);
      if (during) during(tick);
      test_clock = dt * static_cast<float>(tick + 1);
      REPLAY_TICK t;
      t.match_time = test_clock;
      t.tick_step = dt;
      t.placement_cut = cut ? cut(tick) : 0;
      for (int32_t slot = 0; slot < REPLAY_PEOPLE; ++slot) {
        const PERSON_AT p = at(tick, slot);
        people[slot].kinematics.position = VECTOR_3D(p.x, 0.0f, 0.0f);
        people[slot].kinematics.heading = p.heading;
        people[slot].anim_state.start_at(p.anim, p.anim_time);
        people[slot].anim_switch_time = p.switch_time;
        t.people[slot] = &people[slot];
        t.anim_switch_times[slot] = p.switch_time;
      }
      replay_recorder.record_replay_frame(t);
    }
  }
  // Walking along x at 10 m/s.
  void record_walk(int count, float dt) {
    record(count, dt, [dt](int tick, int32_t) {
      PERSON_AT p;
      p.x = 10.0f * dt * static_cast<float>(tick + 1);
      return p;
    });
  }
  void play(int32_t speed, uint32_t ms) {
    replay_recorder.speed = speed;
    platform::headless_clock::advance(ms);
    update_replay_playback();
  }
  void ball_event_at(float time, float x) {
    test_clock = time;
    BALL_BODY body;
    body.position = VECTOR_3D(x, 0.11f, 0.0f);
    replay_recorder.record_ball_event(0.0f, body);
  }
};

TEST_F(ReplayPlayback, RealTimeSpeedPlaysASecondPerSecondAndMinusOneCreepsBack) {
  record_walk(101, 0.02f);
  restart_replay();
  EXPECT_EQ(replay_recorder.stepping, 1);
  EXPECT_FLOAT_EQ(people[4].kinematics.position.x, 0.2f);
  play(REPLAY_SPEED_REAL_TIME, 1010);
  EXPECT_NEAR(replay_recorder.play_offset, 1.01f, 1e-4f);
  EXPECT_EQ(replay_recorder.play_frame_number, 50);
  EXPECT_NEAR(people[4].kinematics.position.x, 10.3f, 1e-3f);
  // 0.5 % of real time backwards: 5 ms of match time a second, 5 cm of his walk.
  play(-1, 1000);
  EXPECT_NEAR(replay_recorder.play_offset, 1.005f, 1e-4f);
  EXPECT_EQ(replay_recorder.play_frame_number, 50);
  EXPECT_NEAR(people[4].kinematics.position.x, 10.25f, 1e-3f);
  play(-1, 2000);
  EXPECT_NEAR(replay_recorder.play_offset, 0.995f, 1e-4f);
  EXPECT_EQ(replay_recorder.play_frame_number, 49);
  EXPECT_NEAR(people[4].kinematics.position.x, 10.15f, 1e-3f);
}

// B, N and M held set the speed to -1, 0 and +1 as the replay plays; of two held, the later wins.
TEST_F(ReplayPlayback, TheReplayKeysSetTheSpeedAndTheLaterKeyWins) {
  std::string error;
  ASSERT_TRUE(platform::headless_input::load_script_text("1010 keyboard down b\n"
                                                         "1020 keyboard down m\n"
                                                         "1030 keyboard up m\n"
                                                         "1030 keyboard down n\n"
                                                         "1040 keyboard up b\n"
                                                         "1050 keyboard up n\n",
                                                         &error))
      << error;
  record_walk(50, 0.02f);
  restart_replay();
  replay_recorder.play_frame_number = 25;
  update_replay_playback();
  const int32_t speeds[] = {-1, 1, 0, 0, 0};
  for (int32_t expected : speeds) {
    play(replay_recorder.speed, 10);
    EXPECT_EQ(replay_recorder.speed, expected) << platform::Clock::now_ms();
  }
  // None held: the speed stays as it was set.
  replay_recorder.speed = 3;
  play(replay_recorder.speed, 10);
  EXPECT_EQ(replay_recorder.speed, 3);
}

TEST_F(ReplayPlayback, AStepRequestPastTheEndLandsOnTheNewestFrameAtSpeedZero) {
  record_walk(30, 0.02f);
  restart_replay();
  replay_recorder.speed = 80;
  replay_recorder.play_frame_number = 45;
  update_replay_playback();
  EXPECT_EQ(replay_recorder.play_frame_number, 29);
  EXPECT_EQ(replay_recorder.shown_frame_number, 29);
  EXPECT_EQ(replay_recorder.play_frame, replay_recorder.newest_frame_index());
  EXPECT_EQ(replay_recorder.speed, 0);
  EXPECT_NEAR(replay_recorder.play_offset, 0.58f, 1e-5f);
  // Playing on past the end does the same.
  restart_replay();
  play(REPLAY_SPEED_REAL_TIME, 5000);
  EXPECT_EQ(replay_recorder.play_frame_number, 29);
  EXPECT_EQ(replay_recorder.speed, 0);
  // A step before the start comes back to the oldest frame.
  replay_recorder.play_frame_number = -3;
  update_replay_playback();
  EXPECT_EQ(replay_recorder.play_frame_number, 0);
  EXPECT_EQ(replay_recorder.play_frame, replay_recorder.oldest_frame);
}

// A frame step moves the replay's clock (rain, blends) by at most a tenth of a second either way,
// and a replay paused away from its start leaves the people where they are.
TEST_F(ReplayPlayback, AFrameStepIsLimitedToATenthAndAPausedReplayLeavesThePeopleAlone) {
  record_walk(5, 0.5f);
  restart_replay();
  replay_recorder.play_frame_number = 2;
  update_replay_playback();
  EXPECT_EQ(replay_recorder.step, 0.1f);
  EXPECT_EQ(replay_recorder.play_offset, 1.0f);
  EXPECT_EQ(people[4].kinematics.position.x, 15.0f);
  replay_recorder.play_frame_number = 1;
  update_replay_playback();
  EXPECT_EQ(replay_recorder.step, -0.1f);
  people[4].kinematics.position.x = 99.0f;
  play(0, 50);
  EXPECT_EQ(people[4].kinematics.position.x, 99.0f);
  play(REPLAY_SPEED_REAL_TIME, 50);
  EXPECT_NE(people[4].kinematics.position.x, 99.0f);
}

TEST_F(ReplayPlayback, APlacementCutIsCrossedInWholeFrames) {
  // At tick 20 the teams were put in formation 40 m on.
  record(
      40, 0.02f,
      [](int tick, int32_t) {
        PERSON_AT p;
        p.x = (tick < 20 ? 0.0f : 40.0f) + 0.1f * static_cast<float>(tick);
        return p;
      },
      [](int tick) { return static_cast<uint8_t>(tick == 20 ? 1 : 0); });
  for (int32_t speed : {REPLAY_SPEED_REAL_TIME, -REPLAY_SPEED_REAL_TIME}) {
    if (speed > 0) {
      restart_replay();
    } else {
      replay_recorder.play_frame_number = 35;
      update_replay_playback();
    }
    std::vector<float> shown;
    for (int i = 0; i < 100; ++i) {
      play(speed, 5);
      shown.push_back(people[0].kinematics.position.x);
    }
    for (float x : shown) EXPECT_TRUE(x < 2.0f || x > 41.9f) << "slid between the spots to " << x << " at " << speed;
    // The cut was crossed.
    EXPECT_EQ(shown.front() < 2.0f, shown.back() > 41.9f) << speed;
  }
}

TEST_F(ReplayPlayback, AClipThatBeganHalfwayThroughATickShowsEachHalf) {
  record(3, 0.02f, [](int tick, int32_t) {
    PERSON_AT p;
    if (tick == 0) {
      p.anim = CLIP_A;
      p.anim_time = 0.5f;
    } else {
      // Clip B began 0.01 s into the second tick, so it is 0.01 s in at its frame.
      p.anim = CLIP_B;
      p.anim_time = 0.01f + 0.02f * static_cast<float>(tick - 1);
      p.switch_time = tick == 1 ? 0.01f : 0.0f;
    }
    return p;
  });
  restart_replay();
  struct CASE {
    uint32_t ms;
    int32_t anim;
    float time;
  };
  // Speed 200: every millisecond is a millisecond of the tick.
  for (const CASE& c : {CASE{5, CLIP_A, 0.505f}, CASE{4, CLIP_A, 0.509f}, CASE{2, CLIP_B, 0.001f},
                        CASE{4, CLIP_B, 0.005f}}) {
    play(REPLAY_SPEED_REAL_TIME, c.ms);
    EXPECT_EQ(people[12].anim_state.get_anim(), c.anim) << c.time;
    EXPECT_NEAR(people[12].anim_state.get_time(), c.time, 1e-5f);
    EXPECT_EQ(people[12].anim_state.rate, 1.0f);
  }
}

TEST_F(ReplayPlayback, HeadingsInterpolateTheShortWayUnlessABigTurnChangesClip) {
  record(3, 0.02f, [](int tick, int32_t slot) {
    PERSON_AT p;
    // Slot 0 turns across the back (3.0 to -3.0 rad), slot 1 leaves a big-turn clip.
    p.heading = tick == 0 ? 3.0f : -3.0f;
    if (slot == 1) p.anim = tick == 0 ? CLIP_TURN : CLIP_B;
    return p;
  });
  restart_replay();
  play(REPLAY_SPEED_REAL_TIME, 15);
  const float three_quarters = 3.0f + (2.0f * 3.14159265f - 6.0f) * 0.75f;
  EXPECT_NEAR(people[0].kinematics.heading, three_quarters - 2.0f * 3.14159265f, 1e-4f);
  EXPECT_EQ(people[1].kinematics.heading, 3.0f);
}

TEST_F(ReplayPlayback, PlayingBackAcrossAClipChangeBlendsBackwards) {
  record(20, 0.02f, [](int tick, int32_t) {
    PERSON_AT p;
    p.anim = tick < 10 ? CLIP_A : CLIP_B;
    p.anim_time = 0.02f * static_cast<float>(tick % 10);
    return p;
  });
  restart_replay();
  replay_recorder.play_frame_number = 14;
  update_replay_playback();
  ASSERT_EQ(people[3].anim_state.get_anim(), CLIP_B);
  int turned_back_at = -1;
  for (int i = 0; i < 40 && turned_back_at < 0; ++i) {
    play(-REPLAY_SPEED_REAL_TIME, 4);
    if (people[3].anim_state.get_anim() == CLIP_A) turned_back_at = i;
  }
  ASSERT_GE(turned_back_at, 0);
  EXPECT_EQ(replay_recorder.blend_cache[3].anim, CLIP_A);
  EXPECT_EQ(replay_recorder.blend_cache[3].direction, -1);
  EXPECT_EQ(captures, REPLAY_PEOPLE);
  EXPECT_EQ(people[3].anim_state.blending, 1);
  // Backwards the blend clock still runs forward into the earlier clip.
  const float clock = people[3].anim_state.blend_clock;
  play(-REPLAY_SPEED_REAL_TIME, 4);
  EXPECT_NEAR(people[3].anim_state.blend_clock, clock + 0.004f, 1e-5f);
  // Forwards again the change needs a blend of its own, with its pose captured at once.
  play(REPLAY_SPEED_REAL_TIME, 20);
  ASSERT_EQ(people[3].anim_state.get_anim(), CLIP_B);
  EXPECT_EQ(replay_recorder.blend_cache[3].direction, 1);
  EXPECT_EQ(captures, 2 * REPLAY_PEOPLE);
}

TEST_F(ReplayPlayback, FinishingPutsEveryoneOnTheNewestFrameAndTheDisplayBallBack) {
  record_walk(50, 0.02f);
  people[30].anim_state.request_blend(0.08f, 0.0f);
  restart_replay();
  play(REPLAY_SPEED_REAL_TIME, 300);
  ASSERT_NE(people[30].kinematics.position.x, 10.0f);
  finish_replay();
  for (int32_t slot = 0; slot < REPLAY_PEOPLE; ++slot) {
    EXPECT_FLOAT_EQ(people[slot].kinematics.position.x, 10.0f) << slot;
    EXPECT_EQ(people[slot].anim_state.blend_requested, 0);
    EXPECT_EQ(replay_recorder.blend_cache[slot].anim, -1);
  }
  EXPECT_EQ(ball.get_display_body()->position.x, 7.0f);
  EXPECT_EQ(ball.get_display_holder(), nullptr);
  EXPECT_EQ(replay_recorder.play_frame_number, 0);
  EXPECT_EQ(replay_recorder.play_frame, replay_recorder.oldest_frame);
}

TEST_F(ReplayPlayback, TheBallIsRebuiltFromItsEventsInTheDisplayCopy) {
  record_walk(10, 0.02f);
  ball_event_at(0.05f, 3.0f);
  replay_recorder.record_carrier_event(0.0f, 1, 4);
  test_clock = 0.2f;
  const BALL_BODY live = ball.body;
  restart_replay();
  // From the oldest frame, before the carrier took it: the ball lies at its first event.
  EXPECT_EQ(ball.get_display_body()->position.x, 3.0f);
  for (int n = 1; n < 10; ++n) {
    replay_recorder.play_frame_number = n;
    update_replay_playback();
  }
  EXPECT_EQ(ball.get_display_holder(), &people[19]);
  EXPECT_EQ(ball.body.position.x, live.position.x);
}

// A hand-over or a placement at the start of a tick comes after the frame before it was recorded:
// stepping shows it from its own tick's frame on, not one frame early.
TEST_F(ReplayPlayback, SteppingShowsWhatATickDidFromThatTicksFrameOn) {
  const float dt = 0.02f;
  record(
      6, dt, [dt](int tick, int32_t) {
        PERSON_AT p;
        p.x = 10.0f * dt * static_cast<float>(tick + 1);
        return p;
      },
      nullptr,
      [this](int tick) {
        if (tick == 0) ball_event_at(test_clock, 1.0f);
        if (tick == 2) ball_event_at(test_clock, 3.0f);
        if (tick == 4) replay_recorder.record_carrier_event(0.0f, 1, 4);
      });
  struct SHOWN {
    float ball_x;
    const PLAYER* holder;
  };
  const SHOWN expected[] = {{1.0f, nullptr}, {1.0f, nullptr}, {3.0f, nullptr},
                            {3.0f, nullptr}, {3.0f, &people[19]}, {3.0f, &people[19]}};
  restart_replay();
  for (int n = 0; n < 6; ++n) {
    if (n > 0) {
      replay_recorder.play_frame_number = n;
      update_replay_playback();
    }
    EXPECT_EQ(ball.get_display_holder(), expected[n].holder) << "frame " << n;
    if (expected[n].holder == nullptr) {
      EXPECT_EQ(ball.get_display_body()->position.x, expected[n].ball_x) << "frame " << n;
    }
  }
}

// An event at its tick's start carries the earlier frame's time and one at the tick's end the
// later frame's: each shows from its own tick's frame on.
TEST_F(ReplayPlayback, AnEventAtEitherEndOfItsTickShowsFromThatTicksFrame) {
  const float dt = 0.02f;
  struct EVENT_IN_TICK {
    int tick;
    float offset;  // in ticks
    float x;
  };
  const EVENT_IN_TICK events[] = {{0, 0.0f, 1.0f}, {2, 0.0f, 3.0f}, {4, 1.0f, 5.0f}, {5, 0.5f, 6.0f}};
  record(
      7, dt, [](int, int32_t) { return PERSON_AT{}; }, nullptr,
      [&](int tick) {
        for (const EVENT_IN_TICK& e : events) {
          if (e.tick == tick) ball_event_at(dt * (static_cast<float>(tick) + e.offset), e.x);
        }
      });
  const float shown[] = {1.0f, 1.0f, 3.0f, 3.0f, 5.0f, 6.0f, 6.0f};
  restart_replay();
  for (int n = 0; n < 7; ++n) {
    if (n > 0) {
      replay_recorder.play_frame_number = n;
      update_replay_playback();
    }
    EXPECT_EQ(ball.get_display_body()->position.x, shown[n]) << "frame " << n;
  }
  // Stepping back un-passes them by the same rule.
  for (int n = 5; n >= 0; --n) {
    replay_recorder.play_frame_number = n;
    update_replay_playback();
    EXPECT_EQ(ball.get_display_body()->position.x, shown[n]) << "back to frame " << n;
  }
}

// Whole frames are put on as recorded, with no blend into them: a clip change stepped across
// shows the new clip at its recorded time at once.
TEST_F(ReplayPlayback, SteppingPutsEachFrameOnWholeWithoutBlending) {
  record(20, 0.02f, [](int tick, int32_t) {
    PERSON_AT p;
    p.x = 0.1f * static_cast<float>(tick);
    p.anim = tick < 10 ? CLIP_A : CLIP_B;
    p.anim_time = 0.02f * static_cast<float>(tick % 10);
    p.switch_time = tick == 10 ? 0.01f : 0.0f;
    return p;
  });
  restart_replay();
  for (int n = 1; n < 20; ++n) {
    replay_recorder.play_frame_number = n;
    update_replay_playback();
    const REPLAY_PERSON& recorded = replay_recorder.frames[replay_recorder.frame_index_of_number(n)].people[3];
    EXPECT_EQ(people[3].kinematics.position.x, recorded.position.x) << n;
    EXPECT_EQ(people[3].anim_state.get_anim(), recorded.anim) << n;
    EXPECT_EQ(people[3].anim_state.get_time(), recorded.anim_time) << n;
    EXPECT_EQ(people[3].anim_state.blend_requested, 0) << n;
    EXPECT_EQ(people[3].anim_state.blending, 0) << n;
  }
  EXPECT_EQ(captures, 0);
}

// A phase may move people after its tick's frame was recorded: finishing puts them where the live
// match left them, however the replays were started.
TEST_F(ReplayPlayback, FinishingPutsEveryoneWhereTheMatchLeftThemAfterTheNewestFrame) {
  enum START { SCREEN, SCREEN_THEN_INSTANT, INSTANT };
  for (START start : {SCREEN, SCREEN_THEN_INSTANT, INSTANT}) {
    SCOPED_TRACE(static_cast<int>(start));
    replay_recorder.alloc_replay(1);
    record_walk(50, 0.02f);
    // After the newest frame (x 10): the packs shifted by the phase's next step.
    people[5].kinematics.position.x = 10.25f;
    people[20].kinematics.heading = 1.5f;
    if (start != INSTANT) {
      restart_replay();
      replay_recorder.play_frame_number = 3;
      update_replay_playback();
      ASSERT_NE(people[5].kinematics.position.x, 10.25f);
    }
    if (start != SCREEN) {
      start_instant_replay();
      for (int i = 0; i < 50 && !is_replay_finished(); ++i) play(replay_recorder.speed, 100);
    }
    finish_replay();
    EXPECT_EQ(people[5].kinematics.position.x, 10.25f);
    EXPECT_EQ(people[20].kinematics.heading, 1.5f);
    EXPECT_FLOAT_EQ(people[6].kinematics.position.x, 10.0f);
  }
}

// The rewind turns into slow forward play at the first event four or more back from the ball's
// last trip beyond 50 m where the ball is inside 30 m, whether or not the event ring has wrapped.
TEST_F(ReplayPlayback, TheInstantReplayRewindsToThePlayBeforeTheBallWentDeep) {
  for (int wrapped_by : {0, 7}) {
    replay_recorder.alloc_replay(1);
    record_walk(200, 0.02f);
    // Filler events first (overwritten in the wrapped ring), then the play that matters.
    for (int i = 0; i < 50 + wrapped_by; ++i) ball_event_at(0.3f + 0.001f * static_cast<float>(i), 0.0f);
    const float xs[] = {0.0f, 5.0f, 10.0f, 40.0f, 45.0f, 45.0f, 45.0f, 60.0f, 62.0f, 20.0f};
    for (int i = 0; i < 10; ++i) ball_event_at(1.0f + 0.3f * static_cast<float>(i), xs[i]);
    ASSERT_EQ(replay_recorder.kept_event_count(), 60);
    start_instant_replay();
    EXPECT_EQ(replay_recorder.speed, REPLAY_SPEED_REWIND);
    int32_t turned_at_event = -1;
    for (int i = 0; i < 20000 && !is_replay_finished(); ++i) {
      play(replay_recorder.speed, 16);
      if (turned_at_event < 0 && replay_recorder.speed == REPLAY_SPEED_SLOW) {
        turned_at_event = replay_recorder.event_play_number - (replay_recorder.events_kept - 10);
      }
    }
    EXPECT_EQ(turned_at_event, 2) << wrapped_by;
    EXPECT_TRUE(is_replay_finished());
    finish_replay();
    EXPECT_FLOAT_EQ(people[0].kinematics.position.x, 40.0f);
  }
}

TEST_F(ReplayPlayback, EmptyRingsFinishAtOnceAndLeaveTheDisplayBallAsTheLiveOne) {
  // Rings but nothing recorded yet.
  start_instant_replay();
  EXPECT_TRUE(is_replay_finished());
  EXPECT_EQ(ball.get_display_body()->position.x, 7.0f);
  update_replay_playback();
  restart_replay();
  finish_replay();
  EXPECT_EQ(ball.get_display_body()->position.x, 7.0f);
  // Frames but no ball event: the display ball is the saved one.
  record_walk(5, 0.02f);
  ball.set_display_body(BALL_BODY{});
  restart_replay();
  EXPECT_EQ(ball.get_display_body()->position.x, 7.0f);
  // No rings at all.
  replay_recorder.free_replay();
  start_instant_replay();
  update_replay_playback();
  finish_replay();
  EXPECT_TRUE(is_replay_finished());
}

TEST_F(ReplayPlayback, TwoFramesAtOneTimeShowTheFirst) {
  record(4, 0.0f, [](int tick, int32_t) {
    PERSON_AT p;
    p.x = static_cast<float>(tick);
    return p;
  });
  restart_replay();
  replay_recorder.fraction = 0.01f;
  replay_recorder.stepping = 0;
  apply_replay_frame();
  EXPECT_EQ(people[0].kinematics.position.x, 0.0f);
  EXPECT_TRUE(std::isfinite(people[0].kinematics.heading));
}

}  // namespace
