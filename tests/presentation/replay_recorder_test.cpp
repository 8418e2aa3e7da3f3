// The replay recorder: ring sizes by the replay-length setting, frames wrapping over the oldest,
// the ball events kept only as far back as the oldest frame, and the ring queries at their edges.
#include <gtest/gtest.h>

#include <memory>

#include "core/labelled_allocator.h"
#include "match_model/ball_services_seam.h"
#include "match_model/player.h"
#include "presentation/replay_recorder.h"

namespace {

// The recorder reads both values through the installed sources, so a test moves time or changes
// the setting by writing here. They outlive a single test, which is why SetUp puts them back.
float test_clock = 0.0f;
int32_t test_setting = 2;
float read_test_clock() { return test_clock; }
int32_t read_test_setting() { return test_setting; }
// Only the clock and the setting; the rest stay the null sources'.
const REPLAY_SOURCES TEST_SOURCES = [] {
  REPLAY_SOURCES sources{};
  sources.total_match_time = read_test_clock;
  sources.replay_length_setting = read_test_setting;
  return sources;
}();

// Each test gets a fresh recorder of its own, apart from the global replay_recorder. Only the
// sources and the two values above are shared between tests.
class ReplayRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_clock = 0.0f;
    test_setting = 2;
    install_replay_sources(&TEST_SOURCES);
    // Taken before any ring is allocated, so tests count blocks relative to it rather than from
    // zero.
    blocks_before = mem_block_count();
  }
  void TearDown() override {
    // The rings must go before the block count is compared, which makes every test here a leak
    // check as well. Some tests have already freed them, so freeing twice has to work.
    recorder.free_replay();
    install_replay_sources(nullptr);
    EXPECT_EQ(mem_block_count(), blocks_before);
  }

  // A tick at the given time; the clock the events read moves with it.
  void record_tick(float time, uint8_t placement_cut = 0) {
    // No people are set, as these ticks only serve to fill the ring with times.
    REPLAY_TICK tick;
    tick.match_time = time;
    tick.tick_step = 0.1f;
    tick.placement_cut = placement_cut;
    test_clock = time;
    recorder.record_replay_frame(tick);
  }

  // The last tick is at first_time + 0.1 * (count - 1): 500 ticks from 0 end at 49.9, and the
  // clock stays there.
  void record_ticks(int count, float first_time = 0.0f) {
    for (int i = 0; i < count; ++i) record_tick(first_time + 0.1f * static_cast<float>(i));
  }

  // The offset is 0, so the event's time is exactly the one given. The clock is left at that time,
  // even when it is earlier than the last tick.
  void record_ball_at(float time) {
    test_clock = time;
    BALL_BODY body;
    body.position = VECTOR_3D{time, 0.0f, 0.0f};
    recorder.record_ball_event(0.0f, body);
  }

  REPLAY_RECORDER recorder;
  int32_t blocks_before = 0;
};

// Settings 1 to 4 each add 500 frames and 60 events, so 4 gives 2000 and 240. Other non-zero
// values fall back to the sizes of setting 2, yet alloc_replay still returns the value it was
// given: 99 comes back as 99 with 1000 frames.
TEST_F(ReplayRecorderTest, RingSizesFollowTheReplayLengthSetting) {
  struct CASE {
    int32_t setting;
    int32_t frames;
    int32_t events;
  };
  const CASE cases[] = {{1, 500, 60}, {2, 1000, 120}, {3, 1500, 180}, {4, 2000, 240},
                        {5, 1000, 120}, {-1, 1000, 120}, {99, 1000, 120}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(recorder.alloc_replay(c.setting), c.setting);
    EXPECT_EQ(recorder.frame_capacity, c.frames);
    EXPECT_EQ(recorder.event_capacity, c.events);
    EXPECT_TRUE(recorder.has_rings());
    // One block for the frames and one for the events, whatever the size.
    EXPECT_EQ(mem_block_count(), blocks_before + 2);
    EXPECT_EQ(recorder.frames_recorded, 0);
    // Reading the last frame shows that the ring is cleared right to its end.
    EXPECT_EQ(recorder.frames[c.frames - 1].match_time, 0.0f);
    recorder.free_replay();
  }
}

// The setting the sources report is still 2 here, so it is the lack of rings that turns the events
// away. Index queries answer -1 and frame_at answers null.
TEST_F(ReplayRecorderTest, SettingZeroAllocatesNothingAndRecordsNothing) {
  EXPECT_EQ(recorder.alloc_replay(0), 0);
  EXPECT_FALSE(recorder.has_rings());
  EXPECT_EQ(mem_block_count(), blocks_before);
  record_tick(1.0f);
  record_ball_at(1.0f);
  recorder.record_carrier_event(0.0f, 0, 3);
  EXPECT_EQ(recorder.frames_recorded, 0);
  EXPECT_EQ(recorder.events_recorded, 0);
  EXPECT_EQ(recorder.frame_at(0), nullptr);
  EXPECT_EQ(recorder.newest_frame_index(), -1);
  EXPECT_EQ(recorder.next_frame_index(0), -1);
  EXPECT_EQ(recorder.frame_index_of_number(0), -1);
  EXPECT_EQ(recorder.event_index_of_number(0), -1);
}

TEST_F(ReplayRecorderTest, StartingAgainWithoutAnEndKeepsOnlyTheNewRings) {
  recorder.alloc_replay(4);
  record_ticks(10);
  recorder.alloc_replay(1);
  // Two blocks and not four: the second allocation released the first pair of rings.
  EXPECT_EQ(mem_block_count(), blocks_before + 2);
  EXPECT_EQ(recorder.frame_capacity, 500);
  EXPECT_EQ(recorder.frames_recorded, 0);
}

TEST_F(ReplayRecorderTest, FreeingPutsEveryFieldBackToZero) {
  recorder.alloc_replay(1);
  // 600 ticks in a ring of 500 leave the write position and the oldest frame at 100, so the checks
  // for zero below can't pass just because nothing had moved.
  record_ticks(600);
  record_ball_at(59.0f);
  recorder.speed = 200;
  recorder.instant = 1;
  recorder.play_time = 3.0f;
  recorder.blend_cache[4] = REPLAY_BLEND_CACHE_ENTRY{7, -1};
  recorder.free_replay();
  EXPECT_EQ(recorder.frames, nullptr);
  EXPECT_EQ(recorder.events, nullptr);
  EXPECT_EQ(recorder.frame_capacity, 0);
  EXPECT_EQ(recorder.oldest_frame, 0);
  EXPECT_EQ(recorder.write_position, 0);
  EXPECT_EQ(recorder.events_recorded, 0);
  EXPECT_EQ(recorder.kept_event_count(), 0);
  EXPECT_EQ(recorder.speed, 0);
  EXPECT_EQ(recorder.instant, 0);
  EXPECT_EQ(recorder.play_time, 0.0f);
  EXPECT_EQ(recorder.blend_cache[4].anim, 0);
  EXPECT_EQ(recorder.blend_cache[4].direction, 0);
  recorder.free_replay();
  EXPECT_EQ(mem_block_count(), blocks_before);
}

TEST_F(ReplayRecorderTest, FrameHoldsThePeopleInSlotOrderAndTheClock) {
  recorder.alloc_replay(1);
  auto team_player = std::make_unique<PERSON>();
  team_player->motion_flags = 0;
  team_player->kinematics.position = VECTOR_3D{1.0f, 2.0f, 3.0f};
  team_player->kinematics.heading = 0.5f;
  team_player->anim_state.anim = 12;
  team_player->anim_state.time = 0.25f;
  auto referee = std::make_unique<PERSON>();
  referee->motion_flags = 0;
  referee->kinematics.position = VECTOR_3D{-4.0f, 0.0f, 9.0f};
  referee->anim_state.anim = 40;

  // The tick only borrows the people through raw pointers, so both owners must live until the
  // frame is recorded. The switch time is given by the tick itself, next to the person and not
  // inside him.
  REPLAY_TICK tick;
  tick.match_time = 12.5f;
  tick.tick_step = 0.02f;
  tick.people[16] = team_player.get();
  tick.anim_switch_times[16] = 0.01f;
  tick.people[REPLAY_FIRST_OFFICIAL] = referee.get();
  recorder.record_replay_frame(tick);

  const REPLAY_FRAME* frame = recorder.frame_at(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->match_time, 12.5f);
  EXPECT_EQ(frame->tick_step, 0.02f);
  const REPLAY_PERSON& p = frame->people[16];
  EXPECT_EQ(p.position.x, 1.0f);
  EXPECT_EQ(p.position.z, 3.0f);
  EXPECT_EQ(p.heading, 0.5f);
  EXPECT_EQ(p.anim, 12);
  EXPECT_EQ(p.anim_time, 0.25f);
  EXPECT_EQ(p.anim_switch_time, 0.01f);
  EXPECT_EQ(frame->people[REPLAY_FIRST_OFFICIAL].anim, 40);
  EXPECT_EQ(frame->people[REPLAY_FIRST_OFFICIAL].position.x, -4.0f);
  // A missing touch judge is a cleared record.
  EXPECT_EQ(frame->people[31].anim, 0);
  EXPECT_EQ(frame->people[31].position.x, 0.0f);
}

TEST_F(ReplayRecorderTest, TheFrameAfterFullOverwritesTheOldest) {
  recorder.alloc_replay(1);
  record_ticks(500);
  EXPECT_EQ(recorder.frames_recorded, 500);
  // After exactly 500 ticks the write position is back at 0, where it also stands in an empty
  // ring. Only frames_recorded tells full from empty.
  EXPECT_EQ(recorder.write_position, 0);
  EXPECT_EQ(recorder.oldest_frame, 0);
  EXPECT_EQ(recorder.newest_frame_index(), 499);

  // Tick 501 goes into index 0 and pushes the oldest frame to index 1. Number n is then at index
  // (1 + n) % 500, so number 499 is at index 0.
  record_tick(50.0f);
  EXPECT_EQ(recorder.frames_recorded, 500);
  EXPECT_EQ(recorder.oldest_frame, 1);
  EXPECT_EQ(recorder.write_position, 1);
  EXPECT_EQ(recorder.newest_frame_index(), 0);
  EXPECT_EQ(recorder.frame_index_of_number(0), 1);
  EXPECT_EQ(recorder.frame_index_of_number(499), 0);
  EXPECT_EQ(recorder.frame_at(0)->match_time, 50.0f);

  // Frame numbers count forward in time from the oldest.
  float previous = -1.0f;
  for (int32_t n = 0; n < recorder.frames_recorded; ++n) {
    const float t = recorder.frame_at(recorder.frame_index_of_number(n))->match_time;
    ASSERT_GT(t, previous) << n;
    previous = t;
  }
}

// Indexes are places in the ring and numbers count from the oldest frame. The next and previous
// queries go round the whole capacity, so 499 leads to 0 with only three frames written, while
// frame_at and frame_index_of_number refuse what holds no frame.
TEST_F(ReplayRecorderTest, FrameQueriesAtTheRingEdges) {
  recorder.alloc_replay(1);
  record_ticks(3);
  EXPECT_EQ(recorder.frame_at(-1), nullptr);
  EXPECT_EQ(recorder.frame_at(500), nullptr);
  EXPECT_NE(recorder.frame_at(2), nullptr);
  EXPECT_EQ(recorder.frame_at(3), nullptr);  // not written yet
  EXPECT_EQ(recorder.frame_index_of_number(-1), -1);
  EXPECT_EQ(recorder.frame_index_of_number(3), -1);
  EXPECT_EQ(recorder.frame_index_of_number(2), 2);
  EXPECT_EQ(recorder.next_frame_index(499), 0);
  EXPECT_EQ(recorder.previous_frame_index(0), 499);
  EXPECT_EQ(recorder.next_frame_index(500), -1);
  EXPECT_EQ(recorder.previous_frame_index(-1), -1);
  EXPECT_EQ(recorder.next_event_index(59), 0);
  EXPECT_EQ(recorder.next_event_index(60), -1);
  EXPECT_EQ(recorder.event_at(0), nullptr);
  EXPECT_EQ(recorder.event_at(-1), nullptr);
}

// An event stamped with a frame's own time came in that frame's tick or in the next one; the
// frame written after it tells which, through a wrap too.
TEST_F(ReplayRecorderTest, TheFrameAfterAnEventIsCountedFromTheOldest) {
  recorder.alloc_replay(1);
  record_ball_at(0.0f);
  record_ticks(10);
  // At the time of the next frame, before it is written (the end of its tick).
  record_ball_at(1.0f);
  EXPECT_EQ(recorder.frame_number_after(*recorder.event_at(0)), 0);
  // Ten frames exist, numbered 0 to 9, so 10 stands for the frame still to be written.
  EXPECT_EQ(recorder.frame_number_after(*recorder.event_at(1)), 10);
  // 510 ticks in all: indexes 0 to 9 are written twice, and the oldest frame is the one at 1.0 in
  // index 10. The event at 0.0 is dropped, but the one at 1.0 stays, since an event with the
  // oldest frame's own time is not older than it.
  record_ticks(500, 1.0f);
  ASSERT_EQ(recorder.oldest_frame, 10);
  ASSERT_EQ(recorder.kept_event_count(), 1);
  // The full ring writes over the oldest frame next: the same slot before the oldest frame and
  // after the newest one.
  record_ball_at(50.9f);
  // Both events were recorded with the write position at 10, so the index alone can't tell them
  // apart. One comes before the oldest frame, number 0, and the other after the newest, number
  // 499, which gives 500.
  EXPECT_EQ(recorder.frame_number_after(*recorder.event_at(1)), 0);
  EXPECT_EQ(recorder.frame_number_after(*recorder.event_at(2)), 500);
}

TEST_F(ReplayRecorderTest, PlacementCutIsKeptOnlyInItsOwnTick) {
  recorder.alloc_replay(1);
  record_tick(0.0f, 1);
  record_tick(0.1f, 0);
  EXPECT_EQ(recorder.frame_at(0)->placement_cut, 1);
  EXPECT_EQ(recorder.frame_at(1)->placement_cut, 0);
}

TEST_F(ReplayRecorderTest, EventsCarryTheFramePositionTimeAndKind) {
  recorder.alloc_replay(1);
  record_ticks(4);
  // An event's time is this clock plus its offset, which may be negative: 7.0 + 0.05 = 7.05 and
  // 7.0 - 0.02 = 6.98. The frame index is the next write position, 4 after four ticks, and not
  // that of the newest frame.
  test_clock = 7.0f;
  BALL_BODY body;
  body.velocity = VECTOR_3D{3.0f, 4.0f, 5.0f};
  recorder.record_ball_event(0.05f, body);
  recorder.record_carrier_event(-0.02f, 1, 9);

  ASSERT_EQ(recorder.kept_event_count(), 2);
  const REPLAY_EVENT* ball = recorder.event_at(recorder.event_index_of_number(0));
  const REPLAY_EVENT* carrier = recorder.event_at(recorder.event_index_of_number(1));
  ASSERT_NE(ball, nullptr);
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(ball->kind, REPLAY_EVENT_BALL);
  EXPECT_EQ(ball->frame_index, 4);
  EXPECT_FLOAT_EQ(ball->time, 7.05f);
  EXPECT_EQ(ball->ball.velocity.y, 4.0f);
  EXPECT_EQ(carrier->kind, REPLAY_EVENT_CARRIER);
  EXPECT_FLOAT_EQ(carrier->time, 6.98f);
  EXPECT_EQ(carrier->team, 1);
  EXPECT_EQ(carrier->player, 9);
  EXPECT_EQ(recorder.event_index_of_number(2), -1);
}

TEST_F(ReplayRecorderTest, EventsOlderThanTheOldestFrameAreDroppedWhenFramesWrap) {
  recorder.alloc_replay(1);
  // One event before the first frame, one in the first frames, one later.
  record_ball_at(-1.0f);
  record_tick(0.0f);
  record_ball_at(0.05f);
  // With the tick at 0.0 this fills the ring exactly, ending at 49.9. No frame has been
  // overwritten yet, so even the event at -1.0 is still kept.
  record_ticks(499, 0.1f);
  // Recorded after the write position wrapped, this event carries frame index 0. It still outlasts
  // the next tick, because dropping goes by time: 30.0 is later than the new oldest frame at 0.1.
  record_ball_at(30.0f);
  EXPECT_EQ(recorder.event_at(recorder.event_index_of_number(0))->frame_index, 0);
  ASSERT_EQ(recorder.kept_event_count(), 3);

  // Wrapping once: the oldest frame is now the tick at 0.1 s, so both early events go.
  record_tick(50.0f);
  EXPECT_EQ(recorder.kept_event_count(), 1);
  EXPECT_FLOAT_EQ(recorder.event_at(recorder.oldest_event)->time, 30.0f);
  // They stay in the ring, only outside the kept range.
  EXPECT_EQ(recorder.events_recorded, 3);
  EXPECT_NE(recorder.event_at(0), nullptr);
}

TEST_F(ReplayRecorderTest, FullEventRingKeepsTheNewestInTimeOrder) {
  recorder.alloc_replay(1);
  record_tick(0.0f);
  // Times 1 to 75 go into 60 places, so the last 15 overwrite times 1 to 15. The write position
  // and the oldest event both end at 15, and number 0 is the event at 16.0.
  for (int i = 0; i < 75; ++i) record_ball_at(1.0f + static_cast<float>(i));
  EXPECT_EQ(recorder.events_recorded, 60);
  ASSERT_EQ(recorder.kept_event_count(), 60);
  EXPECT_EQ(recorder.event_write_position, 15);
  EXPECT_EQ(recorder.oldest_event, 15);
  EXPECT_FLOAT_EQ(recorder.event_at(recorder.event_index_of_number(0))->time, 16.0f);
  for (int32_t n = 1; n < recorder.kept_event_count(); ++n) {
    ASSERT_LT(recorder.event_at(recorder.event_index_of_number(n - 1))->time,
              recorder.event_at(recorder.event_index_of_number(n))->time)
        << n;
  }
}

// The two dropped events leave an empty kept range that starts at index 2. Of the 60 new events,
// 58 fill indexes 2 to 59 and the last two land on the dropped ones. Overwriting those must not
// move the oldest event on, or the events at 60.0 and 61.0 would be lost from the range.
TEST_F(ReplayRecorderTest, EventRingFullAfterDropsKeepsTheKeptRangeRight) {
  recorder.alloc_replay(1);
  record_ball_at(-2.0f);
  record_ball_at(-1.0f);
  record_ticks(501);  // the two early events are dropped
  ASSERT_EQ(recorder.kept_event_count(), 0);
  for (int i = 0; i < 60; ++i) record_ball_at(60.0f + static_cast<float>(i));
  EXPECT_EQ(recorder.kept_event_count(), 60);
  EXPECT_FLOAT_EQ(recorder.event_at(recorder.event_index_of_number(0))->time, 60.0f);
  EXPECT_FLOAT_EQ(recorder.event_at(recorder.event_index_of_number(59))->time, 119.0f);
}

// The setting is read again as events come in, so 0 stops them even though the rings were
// allocated with 2.
TEST_F(ReplayRecorderTest, EventsWaitForTheSettingEvenWithRings) {
  recorder.alloc_replay(2);
  test_setting = 0;
  record_ball_at(1.0f);
  recorder.record_carrier_event(0.0f, 0, 1);
  EXPECT_EQ(recorder.events_recorded, 0);
}

TEST_F(ReplayRecorderTest, BallServicesRecordIntoTheMatchRecorder) {
  replay_recorder.alloc_replay(1);
  // Starts from the services now in place and replaces just the replay entries, so the others keep
  // working while this seam is installed.
  BALL_SERVICES_SEAM seam = ball_services();
  fill_replay_ball_services(seam);
  install_ball_services_seam(&seam);
  test_clock = 3.0f;
  ball_services().record_ball_event(0.5f, BALL_BODY{});
  ball_services().record_carrier_event(0.0f, 0, 8);
  // The seam is a local variable installed by address, so it is taken out before the test returns.
  install_ball_services_seam(nullptr);

  EXPECT_EQ(replay_recorder.kept_event_count(), 2);
  EXPECT_FLOAT_EQ(replay_recorder.event_at(0)->time, 3.5f);
  EXPECT_EQ(replay_recorder.event_at(1)->player, 8);
  // TearDown frees only the fixture's recorder, so the global one has to be freed here or the
  // block count would not match. The checks above are EXPECT and not ASSERT, so a failure still
  // gets this far.
  replay_recorder.free_replay();
}

}  // namespace
