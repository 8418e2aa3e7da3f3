// The kick contact points on the generated clips: each kick's profile reads the right foot at the
// end of the strike clip its action plays, scaled to the kicker and reflected for a left foot, and
// the foot meets the ball as that clip ends.
#include <gtest/gtest.h>

#include "animation/anim_table.h"
#include "animation/skeleton.h"
#include "clip_fixtures.h"
#include "match_model/kick_module.h"
#include "match_model/match_seam.h"
#include "match_model/player.h"
#include "match_model/squad.h"

namespace {

const MATCH_SEAM open_play_match = [] {
  MATCH_SEAM t{};
  t.phase_id = [] { return 11; };
  return t;
}();

VECTOR_3D right_foot_at_end(int32_t clip) {
  BONE_FRAME frame;
  anim_bone_frame_standard(frame, clip, BONE_RFOOT, anim_get_end_time(anim_slot(clip).clip), 0);
  return frame.position;
}

class KickPoints : public testing::Test {
 protected:
  void SetUp() override { load_sample_clip_tree(); }
  void TearDown() override { install_match_seam(nullptr); }
};

}  // namespace

TEST_F(KickPoints, EachKickReadsTheFootAtTheEndOfItsOwnStrikeClip) {
  struct CASE {
    int32_t kind;
    bool running;  // in open play, faster than his jog
    int32_t clip;
  };
  const CASE cases[] = {
      {PUNT_ACTION_KIND, true, 368},         {PUNT_ACTION_KIND, false, 364}, {DROP_KICK_ACTION_KIND, true, 359},
      {DROP_KICK_ACTION_KIND, false, 355},   {UP_AND_UNDER_ACTION_KIND, true, 372},
      {GRUBBER_KICK_ACTION_KIND, true, 376}, {SOCCER_KICK_ACTION_KIND, true, 390},
      {KICK_OFF_ACTION_KIND, false, 350},    {GOAL_KICK_ACTION_KIND, false, 342},
  };
  SQUAD_PLAYER left_foot;
  left_foot.footedness = 0;
  for (const CASE& c : cases) {
    for (const bool left : {false, true}) {
      PLAYER kicker;
      kicker.squad_player = left ? &left_foot : nullptr;
      kicker.body_scale = 1.1f;
      kicker.speed_class[0] = 2.0f;
      kicker.kinematics.speed = c.running ? 5.0f : 1.0f;
      install_match_seam(c.running ? &open_play_match : nullptr);
      float distance = 0.0f, time = 0.0f, skill = 0.0f;
      VECTOR_3D offset;
      kicker.get_kick_profile(c.kind, distance, offset, time, skill);
      VECTOR_3D foot = right_foot_at_end(c.clip) * 1.1f;
      if (left) foot.x = -foot.x;
      EXPECT_NEAR(offset.x, foot.x, 1e-5f) << c.clip << " left " << left;
      EXPECT_NEAR(offset.y, foot.y, 1e-5f) << c.clip;
      EXPECT_NEAR(offset.z, foot.z, 1e-5f) << c.clip;
      EXPECT_FLOAT_EQ(time, anim_get_end_time(anim_slot(c.clip).clip)) << c.clip;
    }
  }
}

TEST_F(KickPoints, TheRestartTypesReadTheirOwnStrikesAndTypeTwoIsAlwaysReflected) {
  VECTOR_3D out;
  kick_get_type_target(out, 1.0f, 1, false);
  EXPECT_NEAR(out.z, right_foot_at_end(380).z, 1e-5f);
  EXPECT_NEAR(out.x, right_foot_at_end(380).x, 1e-5f);
  kick_get_type_target(out, 1.0f, 1, true);
  EXPECT_NEAR(out.x, -right_foot_at_end(380).x, 1e-5f);
  // 384 plays 387 reflected; type 2 reflects it again, type 3 never.
  const VECTOR_3D other = right_foot_at_end(384);
  kick_get_type_target(out, 2.0f, 2, false);
  EXPECT_NEAR(out.x, -2.0f * other.x, 1e-5f);
  EXPECT_NEAR(out.z, 2.0f * other.z, 1e-5f);
  kick_get_type_target(out, 1.0f, 3, true);
  EXPECT_NEAR(out.x, other.x, 1e-5f);
  EXPECT_FLOAT_EQ(kick_get_type_value(1), anim_get_end_time(anim_slot(380).clip));
  EXPECT_FLOAT_EQ(kick_get_type_value(3), anim_get_end_time(anim_slot(384).clip));
  EXPECT_FLOAT_EQ(kick_contact_time_32_33(true), anim_get_end_time(anim_slot(342).clip));
}
