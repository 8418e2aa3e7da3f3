/*
 * Checks the table of loaded clips: how the slots are filled, what mirrors and trims do to a clip,
 * and what the root motion queries return. The fixture loads the sample clip tree before each test
 * and clears the slots after it. Tests that need known numbers put made-up clips into slots above
 * the filled range, and the ones that end in a fatal error run that part in a child process, so
 * this process keeps its table.
 */
#include "animation/anim_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "animation/skeleton.h"
#include "clip_fixtures.h"

namespace {

class AnimTable : public testing::Test {
 protected:
  void SetUp() override { load_sample_clip_tree(); }
  void TearDown() override { clear_fixture_slots(); }
};

}  // namespace

TEST_F(AnimTable, FillsEverySlotOfTheListOnce) {
  int filled = 0, loads = 0, mirrors = 0;
  std::set<const PAF_ANIMATION*> clips;
  for (int slot = 0; slot < ANIM_SLOT_COUNT; ++slot) {
    const ANIM_SLOT& s = anim_slot(slot);
    if (slot >= ANIM_FILLED_SLOT_COUNT) {
      EXPECT_EQ(s.clip, nullptr) << slot;
      continue;
    }
    ASSERT_NE(s.clip, nullptr) << slot;
    ++filled;
    if (s.owns_clip) {
      ++loads;
      EXPECT_EQ(s.mirrored, 0);
      // Slots that load the same file must still own separate clips, so inserting the pointer has
      // to succeed each time.
      EXPECT_TRUE(clips.insert(s.clip).second) << "a repeated load shares a clip at " << slot;
    } else {
      ++mirrors;
      EXPECT_EQ(s.mirrored, 1);
      EXPECT_EQ(s.clip, anim_slot(ANIM_SLOT_SOURCES[slot].mirror_of).clip) << slot;
    }
  }
  EXPECT_EQ(filled, 609);
  EXPECT_EQ(loads, 446);
  EXPECT_EQ(mirrors, 163);
}

TEST_F(AnimTable, MirrorNegatesSidewaysRootMotionOnly) {
  // 22 mirrors 18, a stop turning to one side; 215 mirrors 216, which comes after it.
  for (const auto& [mirror, source] : {std::pair{22, 18}, std::pair{215, 216}, std::pair{36, 34}}) {
    const VECTOR_3D m = anim_root_displacement(mirror);
    const VECTOR_3D s = anim_root_displacement(source);
    EXPECT_FLOAT_EQ(m.x, -s.x) << mirror;
    EXPECT_FLOAT_EQ(m.z, s.z) << mirror;
    EXPECT_FLOAT_EQ(anim_forward_distance(mirror), anim_forward_distance(source));
    EXPECT_FLOAT_EQ(anim_get_end_time(anim_slot(mirror).clip), anim_get_end_time(anim_slot(source).clip));
    EXPECT_FLOAT_EQ(anim_slot(mirror).total_turn, -anim_slot(source).total_turn) << mirror;
  }
  // Were the sideways motion of 18 zero, the negated comparison above would hold for it whatever
  // the mirror did.
  EXPECT_NE(anim_root_displacement(18).x, 0.0f);
}

TEST_F(AnimTable, TrimOfAMirrorShortensTheSharedClip) {
  const PAF_ANIMATION* clip = anim_slot(259).clip;
  EXPECT_EQ(anim_slot(257).clip, clip);
  // The trim lowers the clip's key_count and leaves the track's own count as it was, so the
  // difference is the number of keys removed. Slot 257 shares the clip and is shortened with it.
  EXPECT_EQ(clip->key_count, clip->tracks[0].rotation_key_count - 8);
  EXPECT_EQ(anim_slot(233).clip->key_count, anim_slot(233).clip->tracks[0].rotation_key_count - 30);
  EXPECT_EQ(anim_slot(258).clip->key_count, anim_slot(258).clip->tracks[0].rotation_key_count);
}

TEST_F(AnimTable, TurnFieldsComeFromTheRootYaw) {
  EXPECT_NEAR(anim_slot(60).total_turn, 1.5707964f, 1e-4f);
  EXPECT_EQ(anim_slot(60).big_turn, 1);
  EXPECT_NEAR(anim_slot(63).total_turn, -1.5707964f, 1e-4f);
  EXPECT_EQ(anim_slot(2).big_turn, 0);
  // Starts at a value that is not zero to show that the yaw is replaced and not added to.
  float yaw = 1.0f;
  anim_root_yaw(yaw, 60, anim_get_end_time(anim_slot(60).clip));
  EXPECT_NEAR(yaw, anim_slot(60).total_turn, 1e-5f);
}

TEST_F(AnimTable, RootMotionQueriesOnAClip) {
  // Five keys 1/30 s apart, each root step (3, 90, 6) cm.
  PAF_CLIP_DATA clip = make_fixture_clip(5, PAF_KIND_ROOT_MOTION, VECTOR_3D(3.0f, 0.0f, 6.0f));
  load_fixture(620, clip, "steps.paf");
  anim_slot_mirror(621, 620);
  // Five keys make four steps of 6 cm, or 0.24 m; these queries answer in metres.
  EXPECT_NEAR(anim_forward_distance(620), 0.24f, 1e-6f);
  EXPECT_NEAR(anim_average_forward_speed(620), 0.24f / (4.0f / 30.0f), 1e-5f);
  const VECTOR_3D whole = anim_root_displacement(621);
  EXPECT_NEAR(whole.x, -0.12f, 1e-6f);
  EXPECT_NEAR(whole.z, 0.24f, 1e-6f);
  EXPECT_FLOAT_EQ(anim_root_displacement_to(620, 0.0f).z, 0.0f);
  // Counts whole keys only: 2.5 frames give two steps, 0.12 m, and not 0.15.
  EXPECT_NEAR(anim_root_displacement_to(620, 2.5f / 30.0f).z, 0.12f, 1e-6f);
  EXPECT_NEAR(anim_root_displacement_to(620, 10.0f).z, 0.24f, 1e-6f);

  struct CASE {
    float t0, t1;
    int32_t cache_in;
    float z;  // centimetres
  };
  const float k = 1.0f / 30.0f;
  // Unlike the query above, this one takes parts of a frame and answers in centimetres. From 0.5
  // to 2.5 frames it adds half a step, a whole one and another half: 3 + 6 + 3 = 12.
  const CASE cases[] = {
      {0.25f * k, 0.75f * k, 0, 3.0f},       // inside one interval
      {0.5f * k, 2.5f * k, 0, 12.0f},        // half, a whole key, half
      {0.5f * k, 2.5f * k, 3, 12.0f},        // a cache past t0 starts over
      {1.0f * k, 4.0f * k, 1, 18.0f},        // to the very end
      {4.0f * k, 4.0f * k, 0, 0.0f},         // at the last time code: nothing after it is read
      {4.0f * k, 4.0f * k, 9, 0.0f},         // nor with a cache beyond the clip
      {3.5f * k, 9.0f, 0, 3.0f},             // an end beyond the clip stops at its end
  };
  for (const CASE& c : cases) {
    // The 7s show what is written: x and z are replaced, while y must come back untouched.
    VECTOR_3D out(7.0f, 7.0f, 7.0f);
    int32_t cache = c.cache_in;
    anim_root_displacement_between(620, c.t0, c.t1, out, cache);
    EXPECT_NEAR(out.z, c.z, 1e-4f) << c.t0 << " " << c.t1;
    EXPECT_NEAR(out.x, c.z / 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(out.y, 7.0f);
    EXPECT_GE(cache, 0);
    // Five keys have four intervals, 0 to 3, so the key after the cached one still exists.
    EXPECT_LE(cache, 3);
    // The first call may have moved the cache, so the mirror gets the case's own starting value.
    cache = c.cache_in;
    anim_root_displacement_between(621, c.t0, c.t1, out, cache);
    EXPECT_NEAR(out.x, -c.z / 2.0f, 1e-4f);
  }
}

TEST_F(AnimTable, EmptySlotsAnswerNothing) {
  EXPECT_EQ(anim_forward_distance(630), 0.0f);
  EXPECT_EQ(anim_root_displacement(630).z, 0.0f);
  VECTOR_3D out;
  int32_t cache = 0;
  anim_root_displacement_between(630, 0.0f, 1.0f, out, cache);
  EXPECT_EQ(out.z, 0.0f);
}

TEST_F(AnimTable, TrimLeavingNoLengthIsFatal) {
  // Slot 227 loses 20 keys; a 21-key clip there would be left with one.
  PAF_CLIP_DATA clip = make_fixture_clip(21, PAF_KIND_ROOT_MOTION, VECTOR_3D(0, 0, 1));
  // The expected message names the file listed for slot 227, not the name given to the made-up
  // clip.
  EXPECT_EXIT(
      {
        load_fixture(227, clip, "short_227.paf");
        anim_table_derive();
      },
      testing::ExitedWithCode(1), "Couldn't load file: game/data/pafs/pass_catch/b209-08 p2 wb.paf");
}

TEST_F(AnimTable, DeletedClipStopsTheLoad) {
  const std::filesystem::path copy = sample_clip_tree_folder().parent_path() / "clip_tree_missing_one";
  // Clears what an earlier run may have left, since the copy does not overwrite existing files and
  // would fail on them.
  std::filesystem::remove_all(copy);
  std::filesystem::copy(sample_clip_tree_folder(), copy, std::filesystem::copy_options::recursive);
  std::filesystem::remove(copy / "game/data/pafs/kicking/B264-02 p2.paf");
  EXPECT_EXIT(
      {
        std::filesystem::current_path(copy);
        anim_table_load();
      },
      testing::ExitedWithCode(1), "File not found: game/data/pafs/kicking/B264-02 p2.paf");
}
