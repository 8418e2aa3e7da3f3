/*
 * Draws the match scene in a fixed order, gathering work before showing it. Shadows are cast into
 * pitch_shadows between its reset and its draw, and packets are queued before flush_render_list
 * runs them, so anything new that casts or queues must go between those calls. The ball's source
 * depends on whether a replay is playing and on whether someone holds it. Positions come both in
 * metres and in hundredths of a metre, and are converted where they are handed on.
 */
#include "presentation/world_frame.h"

#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "match_model/ball.h"
#include "match_model/ball_services_seam.h"
#include "match_model/team.h"
#include "presentation/camera_director.h"
#include "presentation/info_text.h"
#include "presentation/marker_set.h"
#include "presentation/match_sources.h"
#include "presentation/match_world.h"
#include "presentation/pitch_shadows.h"
#include "presentation/player_looks.h"
#include "presentation/rain.h"

namespace {

constexpr int32_t OFFICIALS = 3;
WORLD_FRAME_OBSERVER observer = nullptr;

void step(int32_t n) {
  if (observer != nullptr) observer(n);
}

// Engine space has 100 units to the metre with x and y reversed: a post foot at (50, 0, 2.8)
// becomes x -5000, z 280.
VECTOR_3D engine_point(const VECTOR_3D& metres) { return VECTOR_3D(-100.0f * metres.x, -100.0f * metres.y, 100.0f * metres.z); }

struct POST_PIECE {
  MODEL_INSTANCE* instance;
  VECTOR_3D position;  // metres
};

}  // namespace

void world_frame_observe(WORLD_FRAME_OBSERVER watcher) { observer = watcher; }

void draw_world_frame() {
  step(1);
  camera_to_engine();
  step(2);
  sort_render_list();
  step(3);
  pitch_shadows.reset_shadows();
  step(4);
  draw_post_shadows();
  step(5);
  for (TEAM& team : teams) {
    for (PLAYER& player : team.players) player.draw(player.ball_distance_sq);
  }
  step(6);
  for (int32_t i = 0; i < OFFICIALS; ++i) {
    // A missing official comes back as null and is left out.
    if (PERSON* official = ball_services().official(i)) official->draw(0.0f);
  }
  step(7);
  draw_ball();
  step(8);
  // Comes after the players and the ball, since it joins the carrier's packet with the ball's
  // first one, and before the flush, so that the merged packet is still run.
  if (is_software() != 0) {
    if (DRAW_PACKET* carrier = noted_carrier_packet()) {
      merge_carrier_ball_packet(match_world.merge, *carrier, match_world.ball.packets[0]);
      insert_draw_packet(&match_world.merge.packet);
      clear_carrier_packet();
    }
    draw_sw_world_extras();
  }
  step(9);
  draw_markers();
  step(10);
  pitch_shadows.draw_shadows();
  step(11);
  flush_render_list();
  step(12);
  if (is_rain_visible() && is_software() == 0) draw_rain();
  step(13);
  draw_score_line();
}

void draw_ball() {
  MODEL_INSTANCE& model = match_world.ball;
  if (model.packet_count == 0) return;
  const bool playback = replay_sources().is_replay_playback() != 0;
  // A replay shows the display copies of holder and body; live play reads the match's own.
  const PLAYER* holder = playback ? ball.display_holder : ball.carrier;
  if (holder != nullptr) {
    // An off-screen holder was not posed this frame: neither the ball nor its shadow.
    if (!holder->is_on_screen()) return;
    const POSE_FRAME& hand = holder->held_ball;
    // The hand position is in hundredths of a metre: scaled down for the model, passed unchanged
    // for the shadow. The free ball below is in metres, so there the shadow's position is the one
    // scaled.
    model.draw(hand.position * 0.01f, hand.rotation.m, 1, nullptr);
    pitch_shadows.cast_instance_shadow(model, hand.position);
    return;
  }
  const BALL_BODY& body = playback ? ball.display_body : ball.body;
  MATRIX_3x3 orientation;
  body.get_spun_orientation(orientation);
  model.draw(body.position, orientation.m, 0, nullptr);
  pitch_shadows.cast_instance_shadow(model, body.position * 100.0f);
}

void draw_post_shadows() {
  // Hundredths of a metre: goal lines at 50 m, uprights 2.8 m either side of the middle and 12 m
  // high, crossbar at 3 m.
  for (float x : {5000.0f, -5000.0f}) {
    pitch_shadows.cast_pole_shadow(VECTOR_3D(x, 0, 280), VECTOR_3D(x, 1200, 280), 20, 10);
    pitch_shadows.cast_pole_shadow(VECTOR_3D(x, 0, -280), VECTOR_3D(x, 1200, -280), 20, 10);
    pitch_shadows.cast_pole_shadow(VECTOR_3D(x, 300, -280), VECTOR_3D(x, 300, 280), 10, 10);
  }
  const VECTOR_3D* cloth = match_world.flag_cloth;
  for (const VECTOR_3D& foot_metres : CORNER_FLAG_FEET) {
    // The feet are stored in metres, while the 110-unit pole and the cloth corners are offsets
    // from the foot in hundredths.
    const VECTOR_3D foot = foot_metres * 100.0f;
    pitch_shadows.cast_pole_shadow(foot, foot + VECTOR_3D(0, 110, 0), 5, 2);
    pitch_shadows.cast_quad_shadow(foot + cloth[0], foot + cloth[1], foot + cloth[2], foot + cloth[3]);
  }
}

void draw_sw_world_extras() {
  MATCH_WORLD& w = match_world;
  // The corner flags' own packets are queued after the posts; otherwise nothing would draw them.
  const POST_PIECE pieces[] = {{&w.upright_1, {50.0f, 0.0f, 2.8f}},  {&w.upright_2, {50.0f, 0.0f, -2.8f}},
                               {&w.crossbar_1, {50.0f, 0.0f, 0.0f}}, {&w.upright_3, {-50.0f, 0.0f, 2.8f}},
                               {&w.upright_4, {-50.0f, 0.0f, -2.8f}}, {&w.crossbar_2, {-50.0f, 0.0f, 0.0f}},
                               {&w.flags[0], CORNER_FLAG_FEET[0]},   {&w.flags[1], CORNER_FLAG_FEET[1]},
                               {&w.flags[2], CORNER_FLAG_FEET[2]},   {&w.flags[3], CORNER_FLAG_FEET[3]}};
  for (const POST_PIECE& piece : pieces) {
    if (piece.instance->packet_count == 0) continue;
    // The key must be set before queueing, which sorts by it. A crossbar is keyed from the point
    // on the ground midway between its posts.
    piece.instance->set_key(camera_distance_key(engine_point(piece.position)));
    piece.instance->queue_sorted();
  }
}
