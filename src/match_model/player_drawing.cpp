// The player's side of drawing: whether he is on screen and the release of his models.
#include "match_model/player.h"

#include <initializer_list>

namespace {

constexpr float BOX_HALF_WIDTH = 2.0f;
constexpr float BOX_HEIGHT = 2.0f;

VECTOR_3D engine_units(float x, float y, float z) {
  return VECTOR_3D(x * ENGINE_SCALE.x, y * ENGINE_SCALE.y, z * ENGINE_SCALE.z);
}

}  // namespace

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
  const PRESENTATION_SEAM& presentation = presentation_seam();
  for (void*& instance : appearance.lod_instances) {
    presentation.free_player_model(instance);
    // Gone now: a later release hands none of them back again.
    instance = nullptr;
  }
  presentation.free_player_lod_models();
}
