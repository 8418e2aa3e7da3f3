// The ball-carrier tracker's split of the opponents, its answers, and the crowd's cheer at the
// clean break it reports.
#include "audio/carrier_tracker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "audio/commentary_director.h"
#include "audio/crowd.h"
#include "audio/match_audio.h"
#include "core/sound_test_support.h"
#include "match_flow/audio_seam.h"
#include "match_flow/match.h"
#include "match_model/ball.h"
#include "match_model/team.h"
#include "test_phase.h"

namespace fs = std::filesystem;

namespace {

// The clock and the device setting are put in place before init_sound runs. A failed ASSERT here
// returns only from this helper, not from the caller.
void start_headless_sound() {
  platform::select_backend(platform::BACKEND_KIND::headless);
  platform::headless_clock::set_ms(0);
  platform::headless_audio::set_no_sound_device(false);
  ASSERT_EQ(init_sound(), 0);
}

// The two values are set independently, so a row can place a man by x alone and choose his
// distance freely; the tracker is expected to take the distance from the player and not work it
// out from the positions.
struct OPPONENT {
  float x;
  float distance_sq;  // to the ball
};

// Works on the global teams, ball, match and tracker. SetUp brings them to an empty start in phase
// 11, which the tests use as open play, and can be run again in the middle of a test.
class CarrierTrackerTest : public testing::Test {
 protected:
  void SetUp() override {
    set_phase(11);
    for (int32_t t = 0; t < 2; ++t) {
      teams[t].side = t;
      teams[t].team_index = t;
      for (int32_t i = 0; i < TEAM_SIZE; ++i) {
        PLAYER& p = teams[t].players[i];
        p.team_index = t;
        p.side = t;
        p.kinematics.position = VECTOR_3D();
        p.ball_distance_sq = 0.0f;
        p.anim_state.anim = 0;
        teams[t].by_ball_distance[i] = nullptr;
      }
    }
    ball.holder = ball.previous_holder = nullptr;
    carrier_tracker.reset();
  }
  void TearDown() override {
    ball.holder = ball.previous_holder = nullptr;
    for (TEAM& team : teams) {
      for (PLAYER*& p : team.by_ball_distance) p = nullptr;
    }
    // The match only borrows the phase that the fixture owns, so its pointer is dropped before the
    // fixture goes.
    match.current_phase = nullptr;
    carrier_tracker.reset();
  }
  // Assigning the new phase destroys the old one, so the match must be pointed at the new one
  // straight away.
  void set_phase(int32_t id) {
    phase = std::make_unique<TEST_PHASE>(id);
    match.current_phase = phase.get();
  }
  // The carrier of a side at x holds the ball; the opponents fill their list in order, the rest of
  // it left empty.
  PLAYER& carry(int32_t side, float x, const std::vector<OPPONENT>& opponents) {
    // Player 0 of the side is the carrier, and the ball is put at his x. List entries past the
    // given opponents are not touched here: they are empty only if SetUp has run since the last
    // longer list.
    PLAYER& carrier = teams[side].players[0];
    carrier.kinematics.position.x = x;
    ball.holder = &carrier;
    ball.body.position.x = x;
    TEAM& other = teams[1 - side];
    for (size_t i = 0; i < opponents.size(); ++i) {
      PLAYER& p = other.players[i];
      p.kinematics.position.x = opponents[i].x;
      p.ball_distance_sq = opponents[i].distance_sq;
      other.by_ball_distance[i] = &p;
    }
    return carrier;
  }
  std::unique_ptr<TEST_PHASE> phase;
};

TEST_F(CarrierTrackerTest, SplitsTheOpponentsAndAnswersFromTheSplit) {
  struct CASE {
    const char* what;
    int32_t side;
    float x;
    std::vector<OPPONENT> opponents;
    int32_t ahead, behind;
    bool clean_break, beaten_near, covered, in_opponents_half;
  };
  // The rows sit on the limits. A beaten man counts as near below 4 m: 15.9 squared metres does
  // and 16 does not. A carrier is covered by four men ahead, or by one ahead within 10 m: 99
  // covers and 100 does not. A clean break needs nobody ahead and no beaten man near, in either
  // half. For side 1 ahead means a smaller x, so from -10 the man at -20 is ahead, while those at
  // -10 and 0 are behind.
  const CASE cases[] = {
      {"level with him is behind", 0, 10.0f, {{10.0f, 50.0f}}, 0, 1, true, false, false, true},
      {"one ahead 12 m off, three behind", 0, 0.0f, {{12.0f, 144.0f}, {-2.0f, 40.0f}, {-5.0f, 60.0f}, {-10.0f, 100.0f}},
       1, 3, false, false, false, false},
      {"none ahead, the nearest behind exactly 4 m off", 0, -5.0f, {{-9.0f, 16.0f}, {-13.0f, 64.0f}}, 0, 2, true,
       false, false, false},
      {"a beaten man inside 4 m", 0, 20.0f, {{18.0f, 15.9f}}, 0, 1, false, true, false, true},
      {"four ahead, all far", 0, 0.0f, {{20.0f, 400.0f}, {30.0f, 900.0f}, {40.0f, 1600.0f}, {45.0f, 2025.0f}}, 4, 0,
       false, false, true, false},
      {"three ahead, all far", 0, 0.0f, {{20.0f, 400.0f}, {30.0f, 900.0f}, {40.0f, 1600.0f}}, 3, 0, false, false,
       false, false},
      {"one ahead inside 10 m", 0, 0.0f, {{9.0f, 99.0f}}, 1, 0, false, false, true, false},
      {"side 1 attacks toward -x", 1, -10.0f, {{-20.0f, 100.0f}, {-10.0f, 30.0f}, {0.0f, 100.0f}}, 1, 2, false, false,
       false, true},
      {"side 1 in his own half", 1, 5.0f, {{10.0f, 25.0f}}, 0, 1, true, false, false, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the lists between rows; otherwise the row with three ahead would still hold the
    // fourth man of the row before it.
    SetUp();
    PLAYER& carrier = carry(c.side, c.x, c.opponents);
    carrier_tracker.update();
    EXPECT_EQ(carrier_tracker.holder, &carrier);
    EXPECT_EQ(carrier_tracker.ahead_count, c.ahead);
    EXPECT_EQ(carrier_tracker.behind_count, c.behind);
    EXPECT_EQ(carrier_tracker.get_opponents_ahead(), c.ahead);
    EXPECT_EQ(carrier_tracker.carrier_clean_break(), c.clean_break);
    EXPECT_EQ(carrier_tracker.beaten_opponent_near(), c.beaten_near);
    EXPECT_EQ(carrier_tracker.carrier_covered(), c.covered);
    EXPECT_EQ(carrier_tracker.in_opponents_half, c.in_opponents_half ? 1 : 0);
    // Each listed opponent is in exactly one list at his position; the empty entries in neither.
    const TEAM& other = teams[1 - c.side];
    // The two lists keep the index of the distance list instead of closing up, so a gap in one is
    // filled in the other. Going through them means testing each entry for null and not stopping
    // at the count.
    for (int32_t i = 0; i < CARRIER_TRACKER_OPPONENTS; ++i) {
      PLAYER* listed = other.by_ball_distance[i];
      const bool in_ahead = carrier_tracker.ahead[i] != nullptr;
      const bool in_behind = carrier_tracker.behind[i] != nullptr;
      if (listed == nullptr) {
        EXPECT_FALSE(in_ahead || in_behind) << i;
      } else {
        // Exactly one of the two must be set, so unequal flags are what is wanted.
        EXPECT_NE(in_ahead, in_behind) << i;
        EXPECT_EQ(in_ahead ? carrier_tracker.ahead[i] : carrier_tracker.behind[i], listed) << i;
      }
    }
  }
}

TEST_F(CarrierTrackerTest, WithoutACarrierHeIsCoveredAndBeatenAndNothingElse) {
  // The opponents stay listed after the holder is taken away, so the empty split comes from the
  // missing carrier and not from an empty list.
  carry(0, 30.0f, {{10.0f, 400.0f}});
  ball.holder = nullptr;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "never tracked" : "after a loose ball");
    if (pass == 1) {
      carry(0, 30.0f, {{10.0f, 400.0f}});
      carrier_tracker.update();
      // Makes sure there was something to forget: at 30 the carrier has his only opponent 20 m
      // behind. The update after the ball comes loose must wipe that split.
      ASSERT_TRUE(carrier_tracker.carrier_clean_break());
      ball.holder = nullptr;
    }
    carrier_tracker.update();
    EXPECT_EQ(carrier_tracker.holder, nullptr);
    EXPECT_EQ(carrier_tracker.ahead_count + carrier_tracker.behind_count, 0);
    EXPECT_EQ(carrier_tracker.behind[0], nullptr);
    EXPECT_EQ(carrier_tracker.in_opponents_half, 0);
    EXPECT_EQ(carrier_tracker.get_opponents_ahead(), 0);
    // With no carrier these two answer true although no opponent is counted, so they do not by
    // themselves tell that somebody holds the ball.
    EXPECT_TRUE(carrier_tracker.carrier_covered());
    EXPECT_TRUE(carrier_tracker.beaten_opponent_near());
    EXPECT_FALSE(carrier_tracker.carrier_clean_break());
    EXPECT_FALSE(carrier_tracker.carrier_anim_in_set_a());
    EXPECT_FALSE(carrier_tracker.carrier_anim_in_set_b());
    EXPECT_FALSE(carrier_tracker.carrier_anim_in_set_c());
  }
}

TEST_F(CarrierTrackerTest, OutsideOpenPlayTheLastSplitStays) {
  PLAYER& carrier = carry(0, 0.0f, {{12.0f, 144.0f}});
  carrier_tracker.update();
  set_phase(38);
  carrier.kinematics.position.x = 20.0f;  // now past him, but nobody looks
  // A second man at 40 is ahead of the carrier's new place, while the first at 12 is now behind. A
  // fresh split would therefore count one each.
  teams[1].players[1].kinematics.position.x = 40.0f;
  teams[1].by_ball_distance[1] = &teams[1].players[1];
  carrier_tracker.update();
  // The count ahead is 1 before and after, so it is the count behind and the half, both still 0,
  // that show the split was left alone.
  EXPECT_EQ(carrier_tracker.ahead_count, 1);
  EXPECT_EQ(carrier_tracker.behind_count, 0);
  EXPECT_EQ(carrier_tracker.in_opponents_half, 0);
  set_phase(11);
  carrier_tracker.update();
  EXPECT_EQ(carrier_tracker.ahead_count, 1);
  EXPECT_EQ(carrier_tracker.behind_count, 1);
  EXPECT_EQ(carrier_tracker.in_opponents_half, 1);
}

TEST_F(CarrierTrackerTest, RunningAnimationsFallIntoTheirSets) {
  struct CASE {
    int32_t anim;
    bool a, b, c;
  };
  const CASE cases[] = {{7, true, false, false},  {9, true, true, false},   {15, true, false, false},
                        {35, true, false, true},  {41, true, false, true},  {55, true, false, true},
                        {57, true, true, true},   {58, true, true, true},   {8, false, false, false},
                        {54, false, false, false}, {59, false, false, false}};
  PLAYER& carrier = carry(0, 0.0f, {});
  // One update is enough for the whole table: the sets are looked up from the holder's animation
  // at the time of asking, not stored by the update.
  carrier_tracker.update();
  for (const CASE& c : cases) {
    carrier.anim_state.anim = c.anim;
    EXPECT_EQ(carrier_tracker.carrier_anim_in_set_a(), c.a) << c.anim;
    EXPECT_EQ(carrier_tracker.carrier_anim_in_set_b(), c.b) << c.anim;
    EXPECT_EQ(carrier_tracker.carrier_anim_in_set_c(), c.c) << c.anim;
  }
}

// The crowd on the sample tree's samples hears the clean break the commentary's tick found.
class CarrierTrackerCrowd : public CarrierTrackerTest {
 protected:
  // The order matters: the base fixture resets the match, sound must be up before the match audio
  // is installed, and the working directory must be the data directory before the crowd loads its
  // samples.
  void SetUp() override {
    CarrierTrackerTest::SetUp();
    start_headless_sound();
    previous = fs::current_path();
    fs::current_path(TRYZONE_DATA_DIR);
    install_match_audio();
    audio_seam().crowd_start_match();
    audio_seam().commentary_start_match();
    ASSERT_TRUE(CROWD::is_loaded());
    ball.body.position.x = 0.0f;
    ball.state_flags = 0;
    // The phase change and the murmur's rise.
    for (int32_t i = 0; i < 70; ++i) tick();
  }
  void TearDown() override {
    // Unloading goes through the seam, so it has to come before the seam is removed.
    audio_seam().crowd_unload();
    install_audio_seam(nullptr);
    fs::current_path(previous);
    CarrierTrackerTest::TearDown();
  }
  // The end of a tick: the crowd, then the commentary.
  void tick() {
    // The crowd runs before the commentary, so a break that the commentary's update finds reaches
    // the crowd one tick later.
    time += 1.0f / 60.0f;
    audio_seam().crowd_update(time);
    audio_seam().commentary_update(time);
  }
  fs::path previous;
  float time = 0.0f;
};

TEST_F(CarrierTrackerCrowd, ACleanBreakDeepInTheOpponentsHalfRaisesTheCheerLoop) {
  // Both opponents are behind him, the nearest 5 m off and so outside the 4 m that would spoil the
  // break.
  carry(0, 20.0f, {{15.0f, 25.0f}, {5.0f, 225.0f}});
  ASSERT_FALSE(crowd.cheer_channel().is_playing());
  audio_seam().commentary_update(time);  // the tick that sees him break
  ASSERT_TRUE(carrier_tracker.carrier_clean_break());
  time += 1.0f / 60.0f;
  // Only now can the crowd react, since the tracker was filled by the commentary after the crowd's
  // last update.
  audio_seam().crowd_update(time);
  EXPECT_EQ(crowd.clean_break, 1);
  CROWD_CHANNEL& cheer = crowd.cheer_channel();
  EXPECT_TRUE(cheer.is_playing());
  EXPECT_EQ(cheer.target, crowd.levels[8]);  // 20 m from halfway: row 3, 0.85 of the crowd volume
  EXPECT_EQ(cheer.target, 96);
  // The volume climbs toward the target instead of jumping to it: louder after half a second, and
  // resting at exactly 96 after 90 ticks, or one and a half seconds.
  const uint8_t first = cheer.volume;
  for (int32_t i = 0; i < 30; ++i) tick();
  EXPECT_GT(cheer.volume, first);
  for (int32_t i = 0; i < 60; ++i) tick();
  EXPECT_EQ(cheer.volume, 96);
}

TEST_F(CarrierTrackerCrowd, ACarrierFacingACoveringDefenderIsNoCleanBreak) {
  // The man at 25 is ahead and 5 m away, and a single opponent ahead is enough to rule out a
  // break.
  carry(0, 20.0f, {{25.0f, 25.0f}});
  audio_seam().commentary_update(time);
  EXPECT_FALSE(carrier_tracker.carrier_clean_break());
  // The crowd needs an update of its own after the commentary's before its flag means anything.
  tick();
  EXPECT_EQ(crowd.clean_break, 0);
}

}  // namespace
