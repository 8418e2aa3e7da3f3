// The ball as the viewer sees it: the guides of a kick being aimed and the replay's copy of the
// ball, which the replay moves and shows so that a replay never disturbs the live ball.
#include "match_model/ball.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"

namespace {

constexpr int32_t FLIGHT_ARC_MARKER = 51;
constexpr int32_t KICK_GUIDE_MARKER = 52;
constexpr float DISPLAY_FLOOR = 0.1f;

}  // namespace

void BALL::show_kick_guide(float scale) {
  const PRESENTATION_SEAM& presentation = presentation_seam();
  if (guide_built == 0 || scale != guide_scale) {
    presentation.build_flight_arc_marker(scale * kick_flight_time());
    guide_built = 1;
    guide_scale = scale;
    return;
  }
  presentation.show_marker(FLIGHT_ARC_MARKER);
}

void BALL::show_touch_kick_guide() {
  const PRESENTATION_SEAM& presentation = presentation_seam();
  if (guide_built != 0) {
    presentation.show_marker(KICK_GUIDE_MARKER);
    return;
  }
  presentation.build_kick_guide_marker(kick.velocity, kick_curve);
  guide_built = 1;
}

void BALL::set_display_body(const BALL_BODY& body_value) {
  display_body = body_value;
  display_holder = nullptr;
}

void BALL::update_display_body(float dt) {
  if (display_holder != nullptr || display_body.is_at_rest()) return;
  BALL_BODY& d = display_body;
  // Running backwards the half-acceleration term keeps its sign against dt squared, as the replay
  // has always moved it: the backward step does not undo the forward one exactly.
  const float half_dt_sq = 0.5f * dt * dt;
  const VECTOR_3D curve = d.acceleration * half_dt_sq;
  d.position = dt >= 0.0f ? d.position + d.velocity * dt + curve : d.position + d.velocity * dt - curve;
  if (d.position.y < DISPLAY_FLOOR) d.position.y = DISPLAY_FLOOR;
  d.velocity = d.velocity + d.acceleration * dt;
  d.spin_angle += dt * d.spin_rate;
}

bool BALL::get_screen_position(int32_t& x, int32_t& y) const {
  const BALL_BODY& shown = match_seam().is_replay_playback() != 0 ? display_body : body;
  const VECTOR_3D engine(ENGINE_SCALE.x * shown.position.x, ENGINE_SCALE.y * shown.position.y,
                         ENGINE_SCALE.z * shown.position.z);
  return presentation_seam().project_clamped(engine, x, y) == 1;
}
