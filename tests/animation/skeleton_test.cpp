/*
 * Plays clip slots through SKELETON_POSE and checks where the bones end up. Two paths are
 * compared: bone_frame_at gives a single bone in metres, while evaluate fills bone_frames for
 * drawing in centimetres, placed and turned by the person's position and heading. The blend tests
 * first call capture_blend_source with the old slot and then evaluate the next one with a fraction
 * from 0 to 1. Slots are global state, so the fixture loads them before each test and clears them
 * afterwards.
 */
#include "animation/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "animation/anim_table.h"
#include "clip_fixtures.h"
#include "sample_data/anim_clips_rig.h"

namespace {

// Tests may load extra clips into slots such as 630, since TearDown clears them before the next
// test loads the sample tree again.
class Skeleton : public testing::Test {
 protected:
  void SetUp() override { load_sample_clip_tree(); }
  void TearDown() override { clear_fixture_slots(); }
};

VECTOR_3D reflected(VECTOR_3D v) {
  v.x = -v.x;
  return v;
}

void expect_near(const VECTOR_3D& a, const VECTOR_3D& b, float tolerance, const char* what, int bone) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what << " bone " << bone;
  EXPECT_NEAR(a.y, b.y, tolerance) << what << " bone " << bone;
  EXPECT_NEAR(a.z, b.z, tolerance) << what << " bone " << bone;
}

void expect_near(const MATRIX_3x3& a, const MATRIX_3x3& b, float tolerance, const char* what, int bone) {
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << what << " bone " << bone << " entry " << i;
}

}  // namespace

TEST_F(Skeleton, ChainsRunFromTheRootToTheBone) {
  const int8_t* hand = standard_skeleton.chains[BONE_LHAND];
  const int8_t expected[] = {0, 7, 10, 11, 12, 13, -1};
  // Seven entries are compared so that the closing -1 is covered too; a walk along a chain stops
  // there.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(hand[i], expected[i]);
  // The ball bone hangs straight from the root, with no other bone between.
  EXPECT_EQ(standard_skeleton.chains[BONE_WEAPON][1], BONE_WEAPON);
  EXPECT_EQ(standard_skeleton.chains[BONE_ROOT][1], -1);
}

TEST_F(Skeleton, HeightScalesTheStandardOffsets) {
  SKELETON_POSE pose;
  pose.reset();
  pose.set_height(1.9f);
  // A person of 1.9 m gets a scale of about 1.083, and each offset of bones 0 to 17 is stretched
  // by it.
  EXPECT_FLOAT_EQ(pose.body_scale, 1.9f / 1.755f);
  for (int b = 0; b < 18; ++b) expect_near(pose.base_offsets[b], rig_standard_offsets()[b] * pose.body_scale, 1e-5f, "offset", b);
  expect_near(pose.base_offsets[BONE_WEAPON], VECTOR_3D(), 0.0f, "offset", 18);
}

TEST_F(Skeleton, MirroredSlotPlaysTheReflectionOfItsSource) {
  // 22 mirrors 18: the mirrored hands take the reflected paths of the source's hands.
  SKELETON_POSE pose;
  pose.set_height(1.8f);
  const float end = anim_get_end_time(anim_slot(18).clip);
  // The first and last key times are included, as there is no key before or after them to
  // interpolate with.
  for (float t : {0.0f, 0.3f * end, end}) {
    for (int bone : {BONE_LHAND, BONE_RHAND, BONE_RFOOT, BONE_WEAPON, BONE_HEAD}) {
      BONE_FRAME source, mirror;
      pose.bone_frame_at(source, 18, bone, t, 0, 0.0f);
      pose.bone_frame_at(mirror, 22, bone, t, 0, 0.0f);
      // The same bone number is compared on both sides: the mirrored left hand follows the
      // reflected path of the source's left hand, not of its right.
      expect_near(mirror.position, reflected(source.position), 1e-5f, "position", bone);
      MATRIX_3x3 m = source.rotation;
      matrix_mirror_x(m);
      expect_near(mirror.rotation, m, 1e-6f, "rotation", bone);
    }
  }
}

TEST_F(Skeleton, NoRootFlagKeepsTheRootOnItsVerticalLine) {
  SKELETON_POSE pose;
  pose.set_height(1.755f);
  const float t = 0.5f;
  BONE_FRAME root, moved;
  // With the flag at 1 the root loses its x and z but keeps its height.
  pose.bone_frame_at(root, 2, BONE_ROOT, t, 1, 0.0f);
  EXPECT_FLOAT_EQ(root.position.x, 0.0f);
  EXPECT_FLOAT_EQ(root.position.z, 0.0f);
  EXPECT_GT(root.position.y, 0.5f);
  pose.bone_frame_at(moved, 2, BONE_ROOT, t, 0, 0.1f);
  VECTOR_3D expected;
  int32_t cache = 0;
  anim_root_displacement_between(2, 0.1f, t, expected, cache);
  // Without the flag the root moves by the displacement from 0.1 to 0.5. The clip counts in
  // centimetres and the frame in metres, hence the division by 100.
  EXPECT_NEAR(moved.position.z, expected.z / 100.0f, 1e-6f);
  EXPECT_FLOAT_EQ(moved.position.y, root.position.y);
}

TEST_F(Skeleton, StandardFramesUseTheUnscaledSkeleton) {
  SKELETON_POSE pose;
  pose.set_height(STANDARD_HEIGHT);
  BONE_FRAME a, b;
  pose.bone_frame_at(a, 47, BONE_RHAND, 0.4f, 0, 0.0f);
  anim_bone_frame_standard(b, 47, BONE_RHAND, 0.4f, 0);
  expect_near(a.position, b.position, 1e-6f, "hand", BONE_RHAND);
}

TEST_F(Skeleton, DrawingPoseAgreesWithSingleBoneFrames) {
  // With the person at the origin facing +z, the drawing pose is the single-bone frames in
  // centimetres, root on its vertical line, for a loaded and a mirrored slot.
  SKELETON_POSE pose;
  pose.set_height(1.7f);
  for (int slot : {34, 36}) {
    int32_t cache = 0;
    // The last argument is the blend fraction; -1 plays the slot alone, and nothing has been
    // captured here.
    pose.evaluate(slot, 0.35f, cache, VECTOR_3D(), 0.0f, -1.0f);
    for (int bone = 0; bone < 19; ++bone) {
      BONE_FRAME single;
      pose.bone_frame_at(single, slot, bone, 0.35f, 1, 0.0f);
      // The drawing pose is in centimetres, so 0.01 brings it to the metres of the single frame.
      expect_near(pose.bone_frames[bone].position * 0.01f, single.position, 1e-5f, "position", bone);
      expect_near(pose.bone_frames[bone].rotation, single.rotation, 1e-5f, "rotation", bone);
    }
  }
}

TEST_F(Skeleton, DrawingPoseTurnsWithTheHeading) {
  SKELETON_POSE pose;
  pose.set_height(1.8f);
  const float h = 0.7f;
  for (int slot : {18, 22}) {
    int32_t cache = 0;
    pose.evaluate(slot, 0.2f, cache, VECTOR_3D(), 0.0f, -1.0f);
    BONE_FRAME straight[19];
    // Copied because the next evaluate overwrites bone_frames.
    for (int b = 0; b < 19; ++b) straight[b] = pose.bone_frames[b];
    pose.evaluate(slot, 0.2f, cache, VECTOR_3D(1.0f, 0.0f, 2.0f), h, -1.0f);
    for (int b = 0; b < 19; ++b) {
      const VECTOR_3D p = straight[b].position;
      // The pose is turned about the vertical axis first and then moved; the position (1, 0, 2) is
      // in metres and adds 100 and 200 centimetres. A point straight ahead at distance d lands at
      // (d sin h, d cos h), so a positive heading turns toward +x.
      const VECTOR_3D turned(p.x * std::cos(h) + p.z * std::sin(h) + 100.0f, p.y, p.z * std::cos(h) - p.x * std::sin(h) + 200.0f);
      expect_near(pose.bone_frames[b].position, turned, 1e-3f, "position", b);
    }
  }
}

TEST_F(Skeleton, CaptureThenEvaluateAtFractionZeroKeepsTheDrawnPose) {
  // A clip in place whose root stands off its vertical line, loaded and mirrored, and a moving one.
  PAF_CLIP_DATA clip = make_fixture_clip(9, PAF_KIND_ABSOLUTE, VECTOR_3D(4.0f, 0.0f, -2.0f), 0.8f);
  for (int i = 0; i < 9; ++i) {
    clip.rotations[BONE_LHUMERUS][i] = quat_from_euler(-0.1f * i, 0.2f, 0.3f);
    clip.rotations[BONE_RRADIUS][i] = quat_from_euler(-0.05f * i, 0.0f, 0.1f);
    clip.rotations[BONE_THORAX][i] = quat_from_euler(0.1f, 0.05f * i, -0.1f);
  }
  load_fixture(630, clip, "off_centre.paf");
  anim_slot_mirror(631, 630);
  SKELETON_POSE pose;
  pose.set_height(1.85f);
  const VECTOR_3D at(3.0f, 0.0f, -4.0f);
  const float heading = 1.1f;
  struct CASE {
    int old_slot;
    int next_slot;
  };
  // Both pairs, 630 with 631 and 18 with 22, run through the four ways of going between plain and
  // mirrored. The last case changes the clip and the mirroring at once.
  const CASE cases[] = {{630, 630}, {630, 631}, {631, 630}, {631, 631}, {18, 18}, {18, 22}, {22, 18}, {22, 22}, {630, 22}};
  for (const CASE& c : cases) {
    int32_t cache = 0;
    pose.evaluate(c.old_slot, 0.15f, cache, at, heading, -1.0f);
    BONE_FRAME drawn[19];
    for (int b = 0; b < 19; ++b) drawn[b] = pose.bone_frames[b];
    const int next_mirrored = anim_slot(c.next_slot).mirrored;
    // Capture needs to know how the next slot is played, because the source must be stored in that
    // slot's sense for evaluate to blend with it.
    pose.capture_blend_source(c.old_slot, 0.15f, next_mirrored, heading);
    // The cache belongs to the slot last evaluated, so it starts again at 0 for the next one.
    cache = 0;
    // Fraction 0 leaves only the captured pose, so the picture must not jump at the moment of the
    // change.
    pose.evaluate(c.next_slot, 0.0f, cache, at, heading, 0.0f);
    // A slot played the other way round draws each bone where the old pose drew its counterpart.
    const bool swapped = anim_slot(c.old_slot).mirrored != next_mirrored;
    for (int b = 0; b < 18; ++b) {
      // Going from 18 to 22 only the second is mirrored, so bone b is checked against its
      // counterpart; from 22 to 22 it is checked against itself.
      const int was = swapped ? BONE_COUNTERPARTS[b] : b;
      expect_near(pose.bone_frames[b].position, drawn[was].position, 1e-3f, "position", b);
      expect_near(pose.bone_frames[b].rotation, drawn[was].rotation, 1e-4f, "rotation", b);
    }
  }
}

TEST_F(Skeleton, FullBlendIsTheClipItself) {
  SKELETON_POSE pose;
  pose.set_height(1.8f);
  int32_t cache = 0;
  // The source comes from another slot, so a remnant of it at fraction 1 would show as a
  // difference.
  pose.capture_blend_source(2, 0.1f, 0, 0.0f);
  pose.evaluate(47, 0.3f, cache, VECTOR_3D(), 0.5f, 1.0f);
  BONE_FRAME blended[19];
  for (int b = 0; b < 19; ++b) blended[b] = pose.bone_frames[b];
  pose.evaluate(47, 0.3f, cache, VECTOR_3D(), 0.5f, -1.0f);
  for (int b = 0; b < 19; ++b) expect_near(blended[b].position, pose.bone_frames[b].position, 1e-3f, "position", b);
}

TEST_F(Skeleton, EighteenBoneClipNeverTouchesTheBallBone) {
  PAF_CLIP_DATA clip = make_fixture_clip(4, PAF_KIND_ROOT_MOTION, VECTOR_3D(0.0f, 0.0f, 5.0f));
  clip.rotations.resize(18);
  clip.positions.resize(18);
  clip.bone_set_flag = 1;
  load_fixture(632, clip, "no_ball.paf");
  SKELETON_POSE pose;
  pose.set_height(1.8f);
  // Marker values, different in the two arrays, so that both a write and a copy from one array to
  // the other would show. They are compared with zero tolerance.
  pose.bone_frames[BONE_WEAPON].position = VECTOR_3D(9.0f, 9.0f, 9.0f);
  pose.blend_source[BONE_WEAPON].position = VECTOR_3D(8.0f, 8.0f, 8.0f);
  int32_t cache = 0;
  pose.evaluate(632, 0.05f, cache, VECTOR_3D(), 0.0f, -1.0f);
  pose.capture_blend_source(632, 0.05f, 0, 0.0f);
  expect_near(pose.bone_frames[BONE_WEAPON].position, VECTOR_3D(9.0f, 9.0f, 9.0f), 0.0f, "frame", 18);
  expect_near(pose.blend_source[BONE_WEAPON].position, VECTOR_3D(8.0f, 8.0f, 8.0f), 0.0f, "source", 18);
  BONE_FRAME ball;
  pose.bone_frame_at(ball, 632, BONE_WEAPON, 0.05f, 0, 0.0f);
  // Asked for singly, a bone the clip lacks gives a zero position rather than an old one.
  expect_near(ball.position, VECTOR_3D(), 0.0f, "ball", 18);
}
