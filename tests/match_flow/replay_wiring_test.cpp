// The recorder wired into the running match: a tick keeps the 33 people in slot order with their
// clip switch times and the placement cut, the ball's launches and changes of hand reach the event
// ring, and the live replay setting decides what is allocated, recorded and freed.
#include <gtest/gtest.h>

#include "core/labelled_allocator.h"
#include "match_fixture.h"
#include "match_flow/match_officials.h"
#include "match_flow/match_presentation.h"
#include "match_flow/scene_seam.h"
#include "match_model/ball.h"
#include "match_model/presentation_seam.h"
#include "match_model/settings_seam.h"
#include "presentation/replay_recorder.h"

namespace {

// Stands in for the user's setting. The seam reads it on each call, so a test can change it in the
// middle of a match.
int32_t live_replay_size = 0;

const SETTINGS_SEAM replay_settings = [] {
  SETTINGS_SEAM t{};
  t.replay_size = [] { return live_replay_size; };
  t.set_replay_size = [](int32_t size) { live_replay_size = size; };
  return t;
}();

class ReplayWiring : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    // The match's own replay entries and sources over the fixture's quiet scene.
    install_match_presentation();
    // Start from empty tables and copy just the replay entries. They must be read before the
    // install below, which replaces the table that scene_seam() returns.
    MATCH_SCENE_SEAM scene{};
    scene.alloc_replay = scene_seam().alloc_replay;
    scene.free_replay = scene_seam().free_replay;
    scene.record_replay_frame = scene_seam().record_replay_frame;
    scene.update_replay_playback = scene_seam().update_replay_playback;
    install_scene_seam(&scene);
    PRESENTATION_SEAM presentation{};
    presentation.set_replay_placement_flag = presentation_seam().set_replay_placement_flag;
    install_presentation_seam(&presentation);
    install_settings_seam(&replay_settings);
  }
  // The base tear-down runs while the replay entries are still installed, so rings can still be
  // freed through them. The setting goes back to 0 so that the next test doesn't inherit it.
  void TearDown() override {
    MatchTest::TearDown();
    install_presentation_seam(nullptr);
    install_replay_sources(nullptr);
    install_settings_seam(nullptr);
    live_replay_size = 0;
  }
  void start_with_replay_size(int32_t size) {
    // The size has to be set before the start, because that is when the rings are allocated; a
    // later change does not create them.
    live_replay_size = size;
    start();
  }
  const REPLAY_FRAME& newest() const { return replay_recorder.frames[replay_recorder.newest_frame_index()]; }
};

// Slots 0 to 14 are team 0, 15 to 29 team 1 and 30 to 32 the officials, so slot 18 is player 3 of
// team 1.
const PERSON* person_in_slot(int32_t slot) {
  if (slot < 15) return &teams[0].players[slot];
  if (slot < 30) return &teams[1].players[slot - 15];
  return match_officials.official(slot - 30);
}

TEST_F(ReplayWiring, ATickKeepsThePeopleInSlotOrderWithTheirSwitchTimes) {
  start_with_replay_size(1);
  ASSERT_TRUE(replay_recorder.has_rings());
  EXPECT_EQ(replay_recorder.frame_capacity, 500);
  for (int i = 0; i < 5; ++i) frame(16);
  EXPECT_EQ(replay_recorder.frames_recorded, 5);
  // A clip switch inside the last tick as the animation step would leave it.
  teams[1].players[3].anim_switch_time = 0.004f;
  frame(16);
  const REPLAY_FRAME& f = newest();
  EXPECT_FLOAT_EQ(f.match_time, match.get_total_time());
  EXPECT_FLOAT_EQ(f.tick_step, 0.016f);
  for (int32_t slot = 0; slot < REPLAY_PEOPLE; ++slot) {
    const PERSON* person = person_in_slot(slot);
    ASSERT_NE(person, nullptr) << slot;
    // Exact comparison is right here: the frame holds plain copies of the values, with no rounding
    // between them.
    EXPECT_EQ(f.people[slot].position.x, person->kinematics.position.x) << slot;
    EXPECT_EQ(f.people[slot].position.z, person->kinematics.position.z) << slot;
    EXPECT_EQ(f.people[slot].heading, person->get_heading()) << slot;
    EXPECT_EQ(f.people[slot].anim, person->anim_state.get_anim()) << slot;
    EXPECT_EQ(f.people[slot].anim_time, person->anim_state.get_time()) << slot;
  }
  // The switch time is the animation step's own: this tick's step rewrote the planted one.
  EXPECT_EQ(f.people[18].anim_switch_time, teams[1].players[3].anim_switch_time);
}

TEST_F(ReplayWiring, APlacementRecordsItsCutOnceAndTheNextTickClearsIt) {
  start_with_replay_size(1);
  frame(16);
  presentation_seam().set_replay_placement_flag();
  EXPECT_EQ(match.placement_flag, 1);
  // The tick writes the flag into its frame and then clears it, so the cut marks a single frame.
  frame(16);
  EXPECT_EQ(newest().placement_cut, 1);
  EXPECT_EQ(match.placement_flag, 0);
  frame(16);
  EXPECT_EQ(newest().placement_cut, 0);
}

TEST_F(ReplayWiring, SwitchingReplaysOnMidMatchRecordsNothingWithoutRings) {
  start_with_replay_size(0);
  EXPECT_FALSE(replay_recorder.has_rings());
  frame(16);
  live_replay_size = 2;
  for (int i = 0; i < 5; ++i) frame(16);
  // With rings this launch would add an event; without them it must pass through without recording
  // anything.
  ball.launch_with_velocity(VECTOR_3D(3.0f, 6.0f, 0.0f), 0.0f, 0, 100);
  EXPECT_FALSE(replay_recorder.has_rings());
  EXPECT_EQ(replay_recorder.frames_recorded, 0);
  EXPECT_EQ(replay_recorder.events_recorded, 0);
}

TEST_F(ReplayWiring, SwitchingReplaysOffMidMatchStillFreesTheRingsAtTheEnd) {
  // Counted before the start, so the two ring blocks show up as a difference whatever else is
  // allocated.
  const int32_t blocks = mem_block_count();
  start_with_replay_size(2);
  EXPECT_EQ(mem_block_count(), blocks + 2);
  frame(16);
  live_replay_size = 0;
  frame(16);
  // The count stays at 1 because the second tick found the setting at 0, although the rings still
  // existed.
  EXPECT_EQ(replay_recorder.frames_recorded, 1);
  end_match();
  match.current_phase = nullptr;
  EXPECT_FALSE(replay_recorder.has_rings());
  // Freeing follows what was allocated, not the current setting; going by the setting would leak
  // both blocks here.
  EXPECT_EQ(mem_block_count(), blocks);
}

TEST_F(ReplayWiring, TheSettingInForceIsStoredBackAtTheStart) {
  // Any other value takes the default size and stays as it was set.
  start_with_replay_size(7);
  // Size 1 gives 500 frames, while the unknown size 7 falls back to 1000.
  EXPECT_EQ(replay_recorder.frame_capacity, 1000);
  EXPECT_EQ(live_replay_size, 7);
}

TEST_F(ReplayWiring, TheBallsLaunchesAndChangesOfHandReachTheEventRing) {
  start_with_replay_size(1);
  frame(16);
  // Events may already have been kept during the start and the first tick, so the test counts from
  // here. Numbering begins at 0, which makes this count the number of the next event.
  const int32_t before = replay_recorder.kept_event_count();
  ball.launch_with_velocity(VECTOR_3D(3.0f, 6.0f, 1.0f), 0.0f, 0, 100);
  ASSERT_EQ(replay_recorder.kept_event_count(), before + 1);
  const REPLAY_EVENT* launch = replay_recorder.event_at(replay_recorder.event_index_of_number(before));
  ASSERT_NE(launch, nullptr);
  EXPECT_EQ(launch->kind, REPLAY_EVENT_BALL);
  EXPECT_EQ(launch->ball.velocity.y, ball.body.velocity.y);
  // An event points at the frame slot about to be written, which ties it to the tick that records
  // after it.
  EXPECT_EQ(launch->frame_index, replay_recorder.write_position);
  ball.give_to_player(teams[1].players[9], 0.0f);
  ASSERT_EQ(replay_recorder.kept_event_count(), before + 2);
  const REPLAY_EVENT* hand = replay_recorder.event_at(replay_recorder.event_index_of_number(before + 1));
  EXPECT_EQ(hand->kind, REPLAY_EVENT_CARRIER);
  // The carrier is stored as a team index and a player index, not as a pointer.
  EXPECT_EQ(hand->team, 1);
  EXPECT_EQ(hand->player, 9);
}

}  // namespace
