// The 3D markers of the match: rings under players (centimetres, flat on the grass), the push
// meter's frame and bars, the overlay camera's flip counter and miniature goal (about 100-150
// units), the pass and next-player markers, the ball target, the pip over the carrier, and the
// wind pointer (an arrow along +z) with its sail. Each is one object; the frame, the pointer and
// the sail are textured from the shared texture folder, the rest draw in their vertex colours.
#include <cmath>
#include <string>

#include "presentation/model_paths.h"
#include "sample_data/model_builder.h"
#include "sample_data/model_textures.h"

namespace {

constexpr const char* QRMS = "game/data/qrms/";
constexpr float TURN = 6.2831855f;

MODEL_PART one_part(const std::string& name, const std::string& texture) {
  MODEL_PART part;
  part.texture_name = texture;
  part.object_name = name;
  part.part_name = name;
  return part;
}

void quad(MODEL_PART& part, const VECTOR_3D& a, const VECTOR_3D& b, const VECTOR_3D& c, const VECTOR_3D& d,
          const VECTOR_3D& outward, QRM_COLOUR colour, bool both_sides = false) {
  const uint16_t ia = part.add_vertex(a, {0, 0}, colour);
  const uint16_t ib = part.add_vertex(b, {1, 0}, colour);
  const uint16_t ic = part.add_vertex(c, {1, 1}, colour);
  const uint16_t id = part.add_vertex(d, {0, 1}, colour);
  part.add_face(ia, ib, ic, outward);
  part.add_face(ia, ic, id, outward);
  if (both_sides) {
    part.add_face(ia, ib, ic, -outward);
    part.add_face(ia, ic, id, -outward);
  }
}

// A flat ring on the grass, lifted a centimetre so it lies over the pitch.
void ring(MODEL_PART& part, float inner, float outer, QRM_COLOUR colour, int32_t segments = 24) {
  for (int32_t i = 0; i < segments; ++i) {
    const float a0 = TURN * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = TURN * static_cast<float>(i + 1) / static_cast<float>(segments);
    quad(part, {inner * std::sin(a0), 1, inner * std::cos(a0)}, {outer * std::sin(a0), 1, outer * std::cos(a0)},
         {outer * std::sin(a1), 1, outer * std::cos(a1)}, {inner * std::sin(a1), 1, inner * std::cos(a1)}, {0, 1, 0}, colour);
  }
}

MODEL_DRAFT draft_of(MODEL_PART part) {
  MODEL_DRAFT draft;
  draft.version = 2;
  draft.parts.push_back(std::move(part));
  return draft;
}

// The controller rings in the controllers' colours, a notch at the front showing the heading.
MODEL_DRAFT controller_ring(QRM_COLOUR colour) {
  MODEL_PART part = one_part("CONTROL", "");
  ring(part, 45, 60, colour);
  quad(part, {-12, 1, 60}, {12, 1, 60}, {0, 1, 85}, {0, 1, 85}, {0, 1, 0}, colour);
  return draft_of(part);
}

// A pass option: a thin ring with one to three dots in front.
MODEL_DRAFT press_marker(int32_t presses) {
  const QRM_COLOUR white{1, 1, 1};
  MODEL_PART part = one_part("PRESS", "");
  ring(part, 40, 48, white);
  for (int32_t i = 0; i < presses; ++i) {
    const float x = 16.0f * (static_cast<float>(i) - static_cast<float>(presses - 1) / 2.0f);
    quad(part, {x - 5, 1, 55}, {x + 5, 1, 55}, {x + 5, 1, 65}, {x - 5, 1, 65}, {0, 1, 0}, white);
  }
  return draft_of(part);
}

// The pip over the carrier: a small diamond standing above his head, seen from both sides.
MODEL_DRAFT pip_model() {
  const QRM_COLOUR yellow{1, 1, 0};
  MODEL_PART part = one_part("PIP", "");
  quad(part, {0, 215, 0}, {10, 230, 0}, {0, 245, 0}, {-10, 230, 0}, {0, 0, 1}, yellow, true);
  quad(part, {0, 215, 0}, {0, 230, 10}, {0, 245, 0}, {0, 230, -10}, {1, 0, 0}, yellow, true);
  return draft_of(part);
}

// The push meter's frame: an upright panel 120 by 110 behind ten bar places.
MODEL_DRAFT graph_model() {
  MODEL_PART part = one_part("GRAPH", "GRAPH.TGA");
  quad(part, {-60, 0, 0}, {60, 0, 0}, {60, 110, 0}, {-60, 110, 0}, {0, 0, -1}, {1, 1, 1}, true);
  return draft_of(part);
}

// Bar k of ten: 10 wide and 5 tall (the meter scales it upward), in its place along the frame.
MODEL_DRAFT bar_model(int32_t k) {
  const float x = -55.0f + 11.0f * static_cast<float>(k - 1);
  MODEL_PART part = one_part("BAR", "");
  quad(part, {x, 0, -1}, {x + 10, 0, -1}, {x + 10, 5, -1}, {x, 5, -1}, {0, 0, -1}, {1, 1, 1}, true);
  return draft_of(part);
}

// The overlay camera's flip counter: a card 100 square.
MODEL_DRAFT ruck_counter_model() {
  MODEL_PART part = one_part("COUNTER", "");
  quad(part, {-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}, {0, 0, -1}, {0.9f, 0.9f, 0.2f}, true);
  return draft_of(part);
}

// The ball target on the grass: a ring and a cross.
MODEL_DRAFT ball_target_model() {
  const QRM_COLOUR red{1, 0.2f, 0.1f};
  MODEL_PART part = one_part("TARGET", "");
  ring(part, 35, 45, red);
  quad(part, {-60, 1, -4}, {60, 1, -4}, {60, 1, 4}, {-60, 1, 4}, {0, 1, 0}, red);
  quad(part, {-4, 1, -60}, {4, 1, -60}, {4, 1, 60}, {-4, 1, 60}, {0, 1, 0}, red);
  return draft_of(part);
}

// The suggested player to switch to: a chevron ahead of his feet.
MODEL_DRAFT next_player_model() {
  const QRM_COLOUR white{1, 1, 1};
  MODEL_PART part = one_part("NEXT", "");
  quad(part, {-40, 1, 50}, {-30, 1, 40}, {0, 1, 70}, {0, 1, 85}, {0, 1, 0}, white, true);
  quad(part, {0, 1, 85}, {0, 1, 70}, {30, 1, 40}, {40, 1, 50}, {0, 1, 0}, white, true);
  return draft_of(part);
}

// The miniature goal: two uprights and a crossbar 120 wide, 150 tall.
MODEL_DRAFT miniposts_model() {
  const QRM_COLOUR white{1, 1, 1};
  MODEL_PART part = one_part("MINIPOSTS", "");
  quad(part, {-63, 0, 0}, {-57, 0, 0}, {-57, 150, 0}, {-63, 150, 0}, {0, 0, -1}, white, true);
  quad(part, {57, 0, 0}, {63, 0, 0}, {63, 150, 0}, {57, 150, 0}, {0, 0, -1}, white, true);
  quad(part, {-57, 47, 0}, {57, 47, 0}, {57, 53, 0}, {-57, 53, 0}, {0, 0, -1}, white, true);
  return draft_of(part);
}

// The wind pointer: a flat arrow 800 long along +z, its head at the front.
MODEL_DRAFT wind_pointer_model() {
  const QRM_COLOUR white{1, 1, 1};
  MODEL_PART part = one_part("POINTER", "WIND_POINTER.TGA");
  quad(part, {-40, 0, 0}, {40, 0, 0}, {40, 0, 550}, {-40, 0, 550}, {0, 1, 0}, white, true);
  quad(part, {-120, 0, 550}, {120, 0, 550}, {0, 0, 800}, {0, 0, 800}, {0, 1, 0}, white, true);
  return draft_of(part);
}

// The sail at the pointer's tail: four vanes about the z axis, which it spins about.
MODEL_DRAFT wind_sail_model() {
  const QRM_COLOUR white{1, 1, 1};
  MODEL_PART part = one_part("SAIL", "WIND_SAIL.TGA");
  for (int32_t i = 0; i < 4; ++i) {
    const float a = TURN * static_cast<float>(i) / 4.0f;
    const float b = a + 0.5f;
    quad(part, {0, 0, 0}, {180 * std::cos(a), 180 * std::sin(a), 0}, {180 * std::cos(b), 180 * std::sin(b), 0},
         {0, 0, 0}, {0, 0, -1}, white, true);
  }
  return draft_of(part);
}

void write_markers(const MODEL_FILE_SINK& sink) {
  const std::string root = QRMS;
  write_model_draft(sink, root + "scrum_qrm/graph.qrm", graph_model());
  for (int32_t k = 1; k <= 10; ++k) write_model_draft(sink, root + "scrum_qrm/bar" + std::to_string(k) + ".qrm", bar_model(k));
  write_model_draft(sink, root + "ruck_counter.qrm", ruck_counter_model());
  const QRM_COLOUR controllers[4] = {{1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {1, 1, 0}};
  for (int32_t c = 0; c < 4; ++c) {
    write_model_draft(sink, root + "controll" + std::to_string(c + 1) + ".qrm", controller_ring(controllers[c]));
  }
  write_model_draft(sink, root + "pip.qrm", pip_model());
  for (int32_t p = 1; p <= 3; ++p) write_model_draft(sink, root + std::to_string(p) + "press.qrm", press_marker(p));
  write_model_draft(sink, root + "balltarget.qrm", ball_target_model());
  write_model_draft(sink, root + "wind_pointer.qrm", wind_pointer_model());
  write_model_draft(sink, root + "wind_sail.qrm", wind_sail_model());
  write_model_draft(sink, root + "nextplayer.qrm", next_player_model());
  write_model_draft(sink, root + "miniposts.qrm", miniposts_model());
  write_texture(sink, TEXTURE_ROOT, "GRAPH.TGA", striped_picture(32, {40, 40, 60}, {200, 200, 220}, 8));
  write_texture(sink, TEXTURE_ROOT, "WIND_POINTER.TGA", striped_picture(32, {230, 230, 240}, {40, 110, 220}, 4));
  write_texture(sink, TEXTURE_ROOT, "WIND_SAIL.TGA", striped_picture(32, {240, 120, 30}, {250, 250, 250}, 8));
}

const SAMPLE_FAMILY markers = model_family("markers", write_markers);

}  // namespace
