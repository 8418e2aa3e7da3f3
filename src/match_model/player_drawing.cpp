// The player's side of drawing: whether he is on screen, the level of detail his apparent size
// calls for, his pose for the frame handed to the presentation, his looks built and released, and
// two of his bones projected to screen pixels.
#include <cmath>
#include <initializer_list>

#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/match_seam.h"
#include "match_model/player.h"

namespace {

constexpr float BOX_HALF_WIDTH = 2.0f;
constexpr float BOX_HEIGHT = 2.0f;
constexpr int32_t COARSEST_LEVEL = PLAYER_LOD_COUNT - 1;

VECTOR_3D engine_units(float x, float y, float z) {
  return VECTOR_3D(x * ENGINE_SCALE.x, y * ENGINE_SCALE.y, z * ENGINE_SCALE.z);
}

bool is_replay_playing() { return match_seam().is_replay_playback() != 0; }

bool bone_screen_pos(const PERSON& person, int32_t bone, int32_t& x, int32_t& y) {
  const VECTOR_3D b = person.bone_position(bone);
  return presentation_seam().project_clamped(engine_units(b.x, b.y, b.z), x, y) != 0;
}

}  // namespace

// A bone of his current clip at its current time, turned by his heading and put at his place.
VECTOR_3D PERSON::bone_position(int32_t bone) const {
  const ANIMATION_SEAM& anim = animation_seam();
  const int32_t clip = anim_state.anim;
  VECTOR_3D b;
  MATRIX_3x3 rotation;
  anim.pose_bone_frame_at(pose, b, rotation, clip, bone, anim_state.time, anim.clip_has_root_motion(clip), 0.0f);
  const float h = kinematics.heading;
  const float c = std::cos(h);
  const float s = std::sin(h);
  const VECTOR_3D& p = kinematics.position;
  return VECTOR_3D(b.x * c + b.z * s + p.x, b.y + p.y, b.z * c - b.x * s + p.z);
}

bool PERSON::is_on_screen() const {
  const VECTOR_3D& p = kinematics.position;
  VECTOR_3D corners[8];
  int i = 0;
  for (float dx : {-BOX_HALF_WIDTH, BOX_HALF_WIDTH}) {
    for (float dy : {0.0f, BOX_HEIGHT}) {
      for (float dz : {-BOX_HALF_WIDTH, BOX_HALF_WIDTH}) corners[i++] = engine_units(p.x + dx, p.y + dy, p.z + dz);
    }
  }
  return presentation_seam().is_box_visible(corners);
}

void PERSON::release_model() {
  // The presentation owns the shared models' user count; his handles are gone either way.
  presentation_seam().free_player_appearance(appearance);
  for (void*& instance : appearance.lod_instances) instance = nullptr;
}

int32_t player_lod(const PERSON& person) {
  const PRESENTATION_SEAM& presentation = presentation_seam();
  VECTOR_3D eye;
  presentation.camera_eye(eye);
  const VECTOR_3D& p = person.kinematics.position;
  const VECTOR_3D at = engine_units(p.x, p.y, p.z);
  const float dx = at.x - eye.x;
  const float dy = at.y - eye.y;
  const float dz = at.z - eye.z;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float f = -presentation.projection_scale();
  // Without a projection nothing has a size.
  if (!(f > 0.0f)) return COARSEST_LEVEL;
  const float s = 1.0f / (1.0f + d / f);
  const float* thresholds = presentation.lod_thresholds(is_replay_playing() ? 1 : 0);
  for (int32_t k = 0; k < COARSEST_LEVEL; ++k) {
    if (s > thresholds[k]) return k;
  }
  return COARSEST_LEVEL;
}

void PERSON::draw(float) {
  if (!is_on_screen()) return;
  const ANIMATION_SEAM& anim = animation_seam();
  const int32_t clip = anim_state.anim;
  POSE_FRAME frames[POSE_FRAME_COUNT];
  anim.pose_evaluate(pose, clip, anim_state.time, pose_key, kinematics.position, kinematics.heading,
                     anim_state.get_blend_fraction(), frames);
  held_ball = frames[POSE_BONE_BALL_HAND];
  const PERSON* holder = is_replay_playing() ? ball.display_holder : ball.carrier;
  const bool carrier = holder != nullptr && holder == this;
  presentation_seam().draw_player_lod(appearance, frames, anim.clip_is_mirrored(clip), anim.clip_has_no_ball_bone(clip),
                                      kinematics.position, carrier ? 1 : 0, player_lod(*this));
}

void PERSON::set_kit(int32_t kit_flag) { presentation_seam().build_player_appearance(appearance, squad_player, kit_flag); }

bool PERSON::get_body_screen_pos(int32_t& x, int32_t& y) const { return bone_screen_pos(*this, POSE_BONE_BODY, x, y); }

bool PERSON::get_hand_screen_pos(int32_t& x, int32_t& y) const {
  if (animation_seam().clip_has_no_ball_bone(anim_state.anim) != 0) return false;
  return bone_screen_pos(*this, POSE_BONE_BALL_HAND, x, y);
}
