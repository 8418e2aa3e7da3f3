// Where the match model finds the ball hand of a clip through the animation services: a mirrored
// slot holds it in the other hand, once, where the animation layer's own tables put it.
#include <gtest/gtest.h>

#include "animation/animation_services.h"
#include "animation/end_predictors.h"
#include "clip_fixtures.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/player.h"

TEST(CatchHands, TheMirroredCatchHoldsTheBallInTheOtherHand) {
  load_sample_clip_tree();
  install_animation_services();
  PERSON p;
  p.pose = 0;
  animation_seam().pose_set_height(p.pose, STANDARD_BODY_HEIGHT);
  const VECTOR_3D positive = p.clip_bone_offset(239, BALL_HAND_BONE, 0.0f);
  const VECTOR_3D other = p.clip_bone_offset(241, BALL_HAND_BONE, 0.0f);
  EXPECT_GT(positive.x, 0.05f);
  EXPECT_NEAR(other.x, -positive.x, 1e-4f);
  EXPECT_NEAR(other.y, positive.y, 1e-4f);
  EXPECT_NEAR(other.z, positive.z, 1e-4f);
  // Catches 9 and 10 end where 239 and 241 begin.
  VECTOR_3D end;
  derived_anim_tables.catches.predictors[10].get_scaled_end_offset(end, 1.0f);
  EXPECT_NEAR(other.x, end.x, 1e-3f);
  install_animation_seam(nullptr);
}
