/*
 * Loads the marker models, records which are shown and where, and queues the shown ones for
 * drawing. Loading comes first, because the three built meshes get their triangles there and the
 * build functions later fill in only what changes, chiefly the vertices. A placement sets a slot's
 * bit and transform in marker_set, draw_markers() reads them, and clear_markers() drops the bits
 * but keeps the transforms. The wind pointer differs: only its wind is recorded in advance, and
 * its placement is worked out at drawing from the camera.
 */
#include "presentation/marker_set.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "match_model/ball.h"
#include "match_model/player.h"
#include "presentation/camera_controller.h"
#include "presentation/match_sources.h"
#include "presentation/model_paths.h"
#include "presentation/render_list.h"
#include "presentation/scene_lights.h"

MARKER_SET marker_set;
float wind_sail_spin = 0.0f;

namespace {

// How a slot is loaded: its model, its packet kind under each renderer, queued by the owner (1)
// or into the depth-sorted list at key -41 (3), lit, textured, and its colour under each renderer
// (alpha, then c1-c3 when replaced; an alpha of -1 keeps the file's colours).
struct MARKER_COLOUR {
  int32_t alpha = -1;
  int32_t replace = 0;
  uint8_t c1 = 0, c2 = 0, c3 = 0;
};
struct MARKER_SLOT_SPEC {
  std::string model;
  int32_t kind_hw = 0, kind_sw = 0;
  int32_t queue = 1;
  bool lit = false;
  bool textured = false;
  MARKER_COLOUR hw, sw;
};

constexpr MARKER_COLOUR OWN{};
constexpr MARKER_COLOUR alpha_only(int32_t alpha) { return {alpha, 0, 0, 0, 0}; }
constexpr MARKER_COLOUR replaced(int32_t alpha, uint8_t c1, uint8_t c2, uint8_t c3) { return {alpha, 1, c1, c2, c3}; }

// Expects a slot that is loaded from a file. The three built slots are handled by the loader
// before it gets here, so the final return serves slot 57 alone.
MARKER_SLOT_SPEC slot_spec(int32_t n) {
  const std::string scrum = "scrum_qrm/";
  if (n == 0 || n == 11) return {scrum + "graph.qrm", 0, 0, 1, false, true, OWN, OWN};
  if ((n >= 1 && n <= 10) || (n >= 12 && n <= 21)) {
    // Slots 12-21 repeat the ten bars of 1-10: slot 15 gives k = 4, so bar4.qrm with alpha 120 and
    // colour 80, 40, 40.
    const int32_t k = n <= 10 ? n : n - 11;
    const MARKER_COLOUR bar = replaced(120, static_cast<uint8_t>(40 + 10 * k), static_cast<uint8_t>(10 * k), static_cast<uint8_t>(10 * k));
    return {scrum + "bar" + std::to_string(k) + ".qrm", 1, 8, 1, false, false, bar, bar};
  }
  if (n >= 22 && n <= 35) return {"ruck_counter.qrm", 2, 10, 1, false, false, OWN, OWN};
  if (n >= 36 && n <= 39) {
    constexpr uint8_t SW[4][3] = {{255, 0, 255}, {0, 0, 255}, {0, 255, 255}, {255, 255, 0}};
    // The colour index starts at 0 and the file number at 1: slot 38 takes SW[2] and
    // controll3.qrm.
    const uint8_t* c = SW[n - 36];
    return {"controll" + std::to_string(n - 35) + ".qrm", 0, 8, 3, false, false, OWN, replaced(255, c[0], c[1], c[2])};
  }
  if (n == 40) return {"controll3.qrm", 0, 8, 3, false, false, replaced(255, 40, 40, 40), replaced(255, 40, 40, 40)};
  if (n == PIP_SLOT) return {"pip.qrm", 0, 8, 3, false, false, replaced(255, 0, 255, 255), replaced(255, 255, 255, 0)};
  if (n >= 43 && n <= 49) {
    // Two runs of three: slots 43-45 give 1, 2, 3 and slots 46-48 the same again, so slot 47 is
    // (47 - 43) % 3 + 1 = 2.
    const int32_t presses = (n - 43) % 3 + 1;
    const MARKER_COLOUR hw = n == 49 ? OWN : alpha_only(80);
    return {std::to_string(n == 49 ? 1 : presses) + "press.qrm", 1, 8, 3, false, false, hw, OWN};
  }
  if (n == 50) return {"balltarget.qrm", 0, 8, 3, false, false, OWN, OWN};
  if (n == WIND_POINTER_SLOT) return {"wind_pointer.qrm", 0, 0, 1, true, true, OWN, OWN};
  if (n == WIND_SAIL_SLOT) return {"wind_sail.qrm", 0, 0, 1, true, true, OWN, OWN};
  if (n == 55 || n == 56) return {"nextplayer.qrm", 0, 8, 3, false, false, alpha_only(80), replaced(255, 0, 0, 128)};
  return {"miniposts.qrm", 2, 10, 1, false, false, OWN, OWN};
}


int32_t placement_of(int32_t queue) { return queue == 3 ? PLACE_DYNAMIC_SORTED : PLACE_DYNAMIC; }

// A colour word as it lies in memory, low byte first. The arc's and guide's software words are laid
// out with red and blue exchanged, as the software path of this presentation was; the rest (the
// arrows' and the ground copies') are in the hardware order and show the same on both renderers.
void write_colour_word(uint8_t* colour, uint32_t word, bool software_order = false) {
  const auto byte = [word](int32_t i) { return static_cast<uint8_t>(word >> (8 * i)); };
  if (software_order) {
    write_packet_colour(colour, byte(0), byte(1), byte(2), byte(3));
    return;
  }
  // Low byte first: 0x78FF1450 is stored as 50, 14, FF, 78.
  for (int32_t i = 0; i < 4; ++i) colour[i] = byte(i);
}

// The flight arc: the kick spot and 19 sections, each face in both windings; the hardware
// renderer adds its shadow on the ground.
constexpr int32_t ARC_VERTICES = 58;
constexpr int32_t ARC_TRIANGLES = 148;
constexpr int32_t ARC_TRIANGLES_WITH_GROUND = 222;
constexpr int32_t GUIDE_VERTICES = 44;
constexpr int32_t GUIDE_TRIANGLES = 120;

void set_triangle(DRAW_PACKET& packet, int32_t t, int32_t a, int32_t b, int32_t c) {
  packet.indices[t * 3] = static_cast<uint32_t>(a);
  packet.indices[t * 3 + 1] = static_cast<uint32_t>(b);
  packet.indices[t * 3 + 2] = static_cast<uint32_t>(c);
}

void clear_texcoords(DRAW_PACKET& packet, int32_t vertices) {
  for (int32_t i = 0; i < vertices * 2; ++i) packet.texcoords[i] = 0.0f;
}

// Writes the parts of the arc that never change between kicks: colours, triangles and zero texture
// coordinates. Vertex 0 is the kick spot and section k owns vertices 3k - 2 (one side), 3k - 1
// (centre) and 3k (other side), an order build_flight_arc_marker() must keep. The second 58
// vertices, for the shadow, exist only under the hardware renderer.
void init_flight_arc_mesh(bool software) {
  DRAW_PACKET& packet = marker_set.slots[FLIGHT_ARC_SLOT].packets[0];
  const int32_t vertices = software ? ARC_VERTICES : 2 * ARC_VERTICES;
  for (int32_t v = 0; v < vertices; ++v) {
    if (v < ARC_VERTICES) {
      write_colour_word(&packet.colours[v * 4], software ? 0xFF5014FFu : 0x78FF1450u, software);
    } else {
      write_colour_word(&packet.colours[v * 4], 0x19282828u);
    }
  }
  clear_texcoords(packet, vertices);
  int32_t t = 0;
  set_triangle(packet, t++, 0, 1, 2);
  set_triangle(packet, t++, 2, 3, 0);
  set_triangle(packet, t++, 0, 2, 1);
  set_triangle(packet, t++, 2, 0, 3);
  // c is the centre vertex of a section, c - 1 and c + 1 its sides, and c + 2 to c + 4 the next
  // section. The 18 passes join 19 sections, the last from c = 53 to vertex 57; with the 4
  // triangles at the kick spot that makes 4 + 18 * 8 = 148.
  for (int32_t c = 2; c <= 53; c += 3) {
    set_triangle(packet, t++, c - 1, c + 2, c);
    set_triangle(packet, t++, c, c + 4, c + 1);
    set_triangle(packet, t++, c + 2, c + 3, c);
    set_triangle(packet, t++, c, c + 3, c + 4);
    set_triangle(packet, t++, c - 1, c, c + 2);
    set_triangle(packet, t++, c, c + 1, c + 4);
    set_triangle(packet, t++, c + 2, c, c + 3);
    set_triangle(packet, t++, c, c + 4, c + 3);
  }
  if (!software) {
    // The shadow repeats the arc's layout 58 vertices further on, with one winding per face: 2 +
    // 18 * 4 = 74 more triangles, 222 in all.
    const int32_t g = ARC_VERTICES;
    set_triangle(packet, t++, g, g + 1, g + 2);
    set_triangle(packet, t++, g + 2, g + 3, g);
    for (int32_t c = 2; c <= 53; c += 3) {
      set_triangle(packet, t++, g + c - 1, g + c, g + c + 2);
      set_triangle(packet, t++, g + c, g + c + 1, g + c + 4);
      set_triangle(packet, t++, g + c + 2, g + c, g + c + 3);
      set_triangle(packet, t++, g + c, g + c + 4, g + c + 3);
    }
  }
  // The triangle count is final here, since the arc builder does not set it. The vertex counts
  // stay zero until a kick has filled the vertices.
  packet.triangle_count = t;
  packet.vertex_count = packet.texcoord_count = packet.colour_count = 0;
}

// Unlike the arc, the guide has its ground copy under both renderers, so 88 vertices are coloured.
// The ribbon takes 2 + 19 * 4 + 2 = 80 triangles in both windings and the ground copy 1 + 19 * 2 +
// 1 = 40 in one.
void init_kick_guide_mesh(bool software) {
  DRAW_PACKET& packet = marker_set.slots[KICK_GUIDE_SLOT].packets[0];
  for (int32_t v = 0; v < 2 * GUIDE_VERTICES; ++v) {
    const uint32_t ribbon = software ? 0xFF5014FFu : 0x78FF1450u;
    const uint32_t ground = software ? 0xFF282828u : 0x28282828u;
    write_colour_word(&packet.colours[v * 4], v < GUIDE_VERTICES ? ribbon : ground, software);
  }
  clear_texcoords(packet, 2 * GUIDE_VERTICES);
  int32_t t = 0;
  set_triangle(packet, t++, 0, 1, 2);
  set_triangle(packet, t++, 0, 2, 1);
  // Cross-line k of the ribbon is the pair 2k - 1 and 2k. j = 3 joins pair 1 to pair 2, and j = 39
  // joins pair 19 to pair 20.
  for (int32_t j = 3; j <= 39; j += 2) {
    set_triangle(packet, t++, j - 2, j - 1, j);
    set_triangle(packet, t++, j - 1, j + 1, j);
    set_triangle(packet, t++, j - 2, j, j - 1);
    set_triangle(packet, t++, j - 1, j, j + 1);
  }
  // Vertices 41-43 are the arrowhead, a triangle that shares no vertex with the ribbon.
  set_triangle(packet, t++, 41, 42, 43);
  set_triangle(packet, t++, 41, 43, 42);
  const int32_t g = GUIDE_VERTICES;
  set_triangle(packet, t++, g, g + 1, g + 2);
  for (int32_t j = 3; j <= 39; j += 2) {
    set_triangle(packet, t++, g + j - 2, g + j - 1, g + j);
    set_triangle(packet, t++, g + j - 1, g + j + 1, g + j);
  }
  set_triangle(packet, t++, g + 41, g + 42, g + 43);
  packet.triangle_count = t;
  packet.vertex_count = packet.texcoord_count = packet.colour_count = 0;
}

void init_offscreen_arrows_mesh() {
  DRAW_PACKET& packet = marker_set.slots[OFFSCREEN_ARROWS_SLOT].packets[0];
  for (int32_t m = 0; m < OFFSCREEN_ARROWS_MAX; ++m) {
    // Each arrow owns seven vertices, three for the head and four for the shaft, and three
    // triangles: arrow 2 uses vertices 14-20 and triangles 6-8. All ten are indexed once, so the
    // builder only has to set how many are drawn.
    const int32_t b = 7 * m;
    set_triangle(packet, 3 * m, b, b + 2, b + 1);
    set_triangle(packet, 3 * m + 1, b + 3, b + 4, b + 6);
    set_triangle(packet, 3 * m + 2, b + 3, b + 6, b + 5);
  }
  clear_texcoords(packet, 7 * OFFSCREEN_ARROWS_MAX);
  packet.vertex_count = packet.texcoord_count = packet.colour_count = packet.triangle_count = 0;
}

void load_all_markers(bool software) {
  for (int32_t n = 0; n < MARKER_SLOTS; ++n) {
    SMALL_MODEL_INSTANCE& slot = marker_set.slots[n];
    if (n == OFFSCREEN_ARROWS_SLOT) {
      // The software renderer's plain overlay fills from a texture, which the arrows have not: they
      // take the vertex-coloured overlay, as the flip counters do.
      slot.build_colour_only(40, software ? 10 : 3, PLACE_DYNAMIC, 0);
      continue;
    }
    if (n == FLIGHT_ARC_SLOT || n == KICK_GUIDE_SLOT) {
      slot.build_colour_only(n == FLIGHT_ARC_SLOT ? 310 : 150, software ? 8 : 1, PLACE_DYNAMIC, 0);
      continue;
    }
    const MARKER_SLOT_SPEC spec = slot_spec(n);
    const std::string file = std::string(MARKER_MODEL_FOLDER) + spec.model;
    const int32_t placement = placement_of(spec.queue);
    const uint32_t key = spec.queue == 3 ? MARKER_SORTED_KEY : 0;
    const int32_t colour_mode = spec.lit ? COLOUR_LIT : COLOUR_VERTEX;
    slot.build(file.c_str(), spec.textured ? TEXTURE_ROOT : nullptr, nullptr, software ? spec.kind_sw : spec.kind_hw,
               placement, key, nullptr, nullptr, nullptr, colour_mode, spec.textured ? LOOKUP_FOLDER : LOOKUP_NONE,
               GRADIENT_NONE);
    const MARKER_COLOUR& colour = software ? spec.sw : spec.hw;
    // A negative alpha skips the call, which is how a slot keeps the colours of its file.
    if (colour.alpha >= 0) slot.set_colour(static_cast<uint8_t>(colour.alpha), colour.replace, colour.c1, colour.c2, colour.c3);
  }
  // The mesh set-up writes into packets that the loop above creates, so it has to follow it.
  init_flight_arc_mesh(software);
  init_kick_guide_mesh(software);
  init_offscreen_arrows_mesh();
  marker_set.wind_pointer_on = 0;
}

VECTOR_3D normalised(const VECTOR_3D& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero vector comes back as zero instead of being divided by zero; draw_wind_pointer() relies
  // on this to detect a missing line of sight.
  return length > 0.0f ? v / length : VECTOR_3D();
}

VECTOR_3D cross(const VECTOR_3D& a, const VECTOR_3D& b) {
  return VECTOR_3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Metres to hundredths, with x and y negated: (1, 2, 3) becomes (-100, -200, 300). Mesh vertices
// need this, while the positions given to place_marker() stay in metres.
VECTOR_3D to_draw_frame(const VECTOR_3D& metres) { return VECTOR_3D(-100.0f * metres.x, -100.0f * metres.y, 100.0f * metres.z); }

bool is_finite(const VECTOR_3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The built meshes sit at the origin under the hardware renderer; under the software renderer at
// the kick spot, which only orders them among the sorted packets.
VECTOR_3D built_marker_position(const VECTOR_3D& kick_spot) { return is_software() != 0 ? kick_spot : VECTOR_3D(); }

}  // namespace

MATRIX_3x3 marker_rotation(float ax, float ay, float az) {
  const float cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay), cz = std::cos(az), sz = std::sin(az);
  MATRIX_3x3 r;
  r.set(cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx,
        sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx,
        -sy, cy * sx, cy * cx);
  return r;
}

void load_markers() { load_all_markers(false); }

void load_markers_sw() { load_all_markers(true); }

void free_markers() {
  for (SMALL_MODEL_INSTANCE& slot : marker_set.slots) slot.free();
  // Drops the shown bits too, so no freed slot is still marked for drawing.
  clear_markers();
}

void place_marker(int32_t n, const VECTOR_3D& position, float about_x, float about_y, float about_z, const VECTOR_3D* scale) {
  if (n < 0 || n >= MARKER_SLOTS) return;
  // One bit per slot, eight to a byte: slot 42 is bit 2 of byte 5.
  marker_set.visible[n / 8] = static_cast<uint8_t>(marker_set.visible[n / 8] | (1u << (n % 8)));
  marker_set.positions[n] = position;
  marker_set.rotations[n] = marker_rotation(about_x, about_y, about_z);
  // The flag is rewritten at each placement, so a scale from an earlier one cannot carry over; the
  // old value stays in scales but is not used.
  marker_set.has_scale[n] = scale != nullptr ? 1 : 0;
  if (scale != nullptr) marker_set.scales[n] = *scale;
}

void show_marker(int32_t n) {
  if (n < 0 || n >= MARKER_SLOTS) return;
  marker_set.visible[n / 8] = static_cast<uint8_t>(marker_set.visible[n / 8] | (1u << (n % 8)));
}

void set_marker_transform(int32_t n, const VECTOR_3D& position, const MATRIX_3x3& rotation, const VECTOR_3D& scale) {
  if (n < 0 || n >= MARKER_SLOTS) return;
  show_marker(n);
  marker_set.positions[n] = position;
  marker_set.rotations[n] = rotation;
  marker_set.scales[n] = scale;
  marker_set.has_scale[n] = 1;
}

void clear_markers() {
  // Positions, rotations and scales are kept, which is what lets show_marker() bring a slot back
  // with its last placement.
  for (uint8_t& byte : marker_set.visible) byte = 0;
  marker_set.wind_pointer_on = 0;
}

void show_wind_pointer(const VECTOR_3D& wind) {
  // Only recorded here; the placement waits for draw_markers(), so it uses the camera as it stands
  // at drawing.
  marker_set.wind_pointer_on = 1;
  marker_set.wind_vector = wind;
}

void draw_wind_pointer() {
  const VECTOR_3D eye = camera_eye;
  const VECTOR_3D f = normalised(camera_target - eye);
  // Builds the view's axes from the world's up: looking along +z gives r = +x and u = +y. Looking
  // straight up or down makes r and u zero, and the pointer then sits straight ahead of the eye.
  const VECTOR_3D r = normalised(cross(VECTOR_3D(0, 1, 0), f));
  const VECTOR_3D u = normalised(cross(f, r));
  // An eye on its target gives no line of sight to stand the pointer on.
  if (f == VECTOR_3D()) return;
  const VECTOR_3D position = eye - r * 0.55f - u * 0.4f + f * 1.2f;
  const VECTOR_3D& wind = marker_set.wind_vector;
  // The turn grows with wind speed: a wind of (3, 0, 4) is 5 m/s, so a frame of 0.02 s adds 0.02 *
  // 5 * 5 = 0.5 radians.
  wind_sail_spin += replay_sources().frame_time() * std::sqrt(wind.x * wind.x + wind.y * wind.y + wind.z * wind.z) * 5.0f;
  // Measured from +z toward +x: wind along +x gives a quarter turn, and no wind gives 0.
  const float heading = std::atan2(wind.x, wind.z);
  MATRIX_3x3 pointer;
  pointer.set_rotation_y(heading);
  const VECTOR_3D scale(0.022f, 0.022f, 0.022f);
  set_marker_transform(WIND_POINTER_SLOT, position, pointer, scale);
  MATRIX_3x3 sail;
  sail.set_rotation_z(-wind_sail_spin);
  // The sail's own turn is combined with the pointer's heading, and both slots share position and
  // scale, so the two models stay together.
  sail.multiply(pointer);
  set_marker_transform(WIND_SAIL_SLOT, position, sail, scale);
}

void draw_markers() {
  // Has to come before the loop, because it sets the shown bits of slots 53 and 54 that the loop
  // then reads.
  if (marker_set.wind_pointer_on != 0) draw_wind_pointer();
  for (int32_t n = 0; n < MARKER_SLOTS; ++n) {
    if (!marker_set.is_visible(n)) continue;
    SMALL_MODEL_INSTANCE& slot = marker_set.slots[n];
    // A slot without packets can still have its bit set by a placement, but has nothing to draw.
    if (slot.packet_count == 0) continue;
    slot.draw(marker_set.positions[n], marker_set.rotations[n].m, 0,
              marker_set.has_scale[n] != 0 ? &marker_set.scales[n] : nullptr);
  }
}

void build_flight_arc_marker(float horizon) {
  DRAW_PACKET& packet = marker_set.slots[FLIGHT_ARC_SLOT].packets[0];
  if (packet.vertices == nullptr) return;
  const VECTOR_3D v = *ball.get_kick_params();
  const float across = std::sqrt(v.x * v.x + v.z * v.z);
  // A kick straight up has no side to widen the arc toward: the last arc stays.
  if (!(across > 0.0f) || !std::isfinite(horizon)) return;
  const bool software = is_software() != 0;
  // Horizontal unit vector at right angles to the kick: v = (3, 0, 4) has across = 5 and gives
  // (-0.8, 0, 0.6).
  const VECTOR_3D side(-v.z / across, 0.0f, v.x / across);
  VECTOR_3D points[2 * ARC_VERTICES];
  points[0] = ball.predict_kick_point(0.0f);
  VECTOR_3D previous = points[0];
  // One nineteenth of the horizon, so k = 19 lands on its end: 3.8 s gives steps of 0.2 s.
  const float step = horizon * 0.05263158f;
  for (int32_t k = 1; k <= 19; ++k) {
    const VECTOR_3D p = ball.predict_kick_point(static_cast<float>(k) * step);
    points[3 * k - 1] = p;
    const float dy = std::fabs(p.y - previous.y);
    const float e = std::fabs(10.0f - static_cast<float>(k));
    // Half width in metres, widest in the middle of the flight: k = 1 and k = 19 give (100 - 81) *
    // 0.005 = 0.095, and k = 10 gives 0.5.
    const float w = (100.0f - e * e) * 0.005f;
    const VECTOR_3D middle = (p + previous) * 0.5f;
    // The sides sit halfway between two centre points and a quarter of the height change lower,
    // whether the ball rises or falls: from 1 m to 2 m they are at 1.5 - 0.25 = 1.25 m.
    points[3 * k - 2] = middle + side * w - VECTOR_3D(0, dy / 4.0f, 0);
    points[3 * k] = middle - side * w - VECTOR_3D(0, dy / 4.0f, 0);
    previous = p;
  }
  int32_t count = ARC_VERTICES;
  if (!software) {
    VECTOR_3D light;
    const int32_t directional = get_light_direction(0, light);
    // A zero result means light holds a position, so the ray runs from it to the kick spot;
    // otherwise light is already a direction. One ray serves the whole arc.
    VECTOR_3D l = directional == 0 ? normalised(points[0] - light) : normalised(light);
    // Sideways travel per metre of height is l.x * k and l.z * k. A level ray gives k = 0, which
    // puts the shadow straight below the arc instead of dividing by zero.
    const float k = l.y != 0.0f ? 1.0f / std::fabs(l.y) : 0.0f;
    for (int32_t j = 0; j < ARC_VERTICES; ++j) {
      const VECTOR_3D& p = points[j];
      // With l = (0.6, -0.8, 0) k is 1.25, so a point 4 m up lands 4 * 1.25 * 0.6 = 3 m further
      // along x, drawn 0.05 m above the ground.
      points[ARC_VERTICES + j] = VECTOR_3D(p.x + p.y * k * l.x, 0.05f, p.z + p.y * k * l.z);
    }
    count = 2 * ARC_VERTICES;
  }
  // All points are checked before the first is written, so a bad prediction leaves the last mesh
  // whole and does not place the slot.
  for (int32_t j = 0; j < count; ++j) {
    if (!is_finite(points[j])) return;
  }
  for (int32_t j = 0; j < count; ++j) packet.vertices[j] = to_draw_frame(points[j]);
  packet.vertex_count = packet.texcoord_count = packet.colour_count = count;
  if (packet.facet_textures != nullptr) packet.facet_count = packet.triangle_count;
  place_marker(FLIGHT_ARC_SLOT, built_marker_position(points[0]), 0, 0, 0, nullptr);
}

void build_kick_guide_marker(const VECTOR_3D& launch, float swerve) {
  DRAW_PACKET& packet = marker_set.slots[KICK_GUIDE_SLOT].packets[0];
  if (packet.vertices == nullptr) return;
  // The ribbon is a quarter of the launch vector long, since t below runs from 0.05 to 1.
  const VECTOR_3D v = launch / 4.0f;
  const float across = std::sqrt(v.x * v.x + v.z * v.z);
  // A guide with no horizontal direction has nothing to point along: the last guide stays.
  if (!(across > 0.0f) || !std::isfinite(swerve)) return;
  const VECTOR_3D n(-v.z / across, 0.0f, v.x / across);
  const VECTOR_3D half_width = n / 4.0f;
  const VECTOR_3D bend = n * -(swerve / 4.0f);
  const VECTOR_3D offset = bend * 0.28125f;
  VECTOR_3D points[2 * GUIDE_VERTICES];
  VECTOR_3D spot = ball.predict_kick_point(0.0f);
  spot.y = 0.0f;
  points[0] = spot;
  float q = 14.0f;
  VECTOR_3D centre, half;
  for (int32_t k = 1; k <= 20; ++k) {
    const float remaining = static_cast<float>(15 - k);
    const float t = 0.05f * static_cast<float>(k);
    centre = spot + v * t + offset;
    if (remaining > 0) {
      const float e = (0.05f * q) * (0.05f * q);
      q = 225.0f - remaining * remaining;
      centre = centre - bend * (e / 2.0f);
      // The ribbon widens away from the ball: k = 1 gives 29 / 225 of the 0.25 m half width, k =
      // 14 gives 224 / 225, and from k = 15 on it is full.
      half = half_width * (q / 225.0f);
    } else {
      half = half_width;
    }
    points[2 * k - 1] = centre - half;
    points[2 * k] = centre + half;
  }
  // centre and half still hold the values of the last cross-line, k = 20: the head starts there at
  // twice the ribbon's width and its tip lies at 1.15 of v.
  points[41] = centre - half * 2.0f;
  points[42] = centre + half * 2.0f;
  points[43] = spot + v * 1.15f + offset;
  // The ground copy lies straight below the ribbon and takes no account of the light, unlike the
  // arc's shadow.
  for (int32_t j = 0; j < GUIDE_VERTICES; ++j) points[GUIDE_VERTICES + j] = VECTOR_3D(points[j].x, 0.05f, points[j].z);
  for (const VECTOR_3D& p : points) {
    if (!is_finite(p)) return;
  }
  for (int32_t j = 0; j < 2 * GUIDE_VERTICES; ++j) packet.vertices[j] = to_draw_frame(points[j]);
  packet.vertex_count = packet.texcoord_count = packet.colour_count = 2 * GUIDE_VERTICES;
  if (packet.facet_textures != nullptr) packet.facet_count = packet.triangle_count;
  place_marker(KICK_GUIDE_SLOT, built_marker_position(spot), 0, 0, 0, nullptr);
}

void build_offscreen_arrows_marker(int32_t count, PLAYER* const* players, const int32_t* marker_slots) {
  DRAW_PACKET& packet = marker_set.slots[OFFSCREEN_ARROWS_SLOT].packets[0];
  if (packet.vertices == nullptr) return;
  // The mesh holds ten arrows: more are not drawn.
  const int32_t n = std::max(0, std::min(count, OFFSCREEN_ARROWS_MAX));
  const float cx = static_cast<float>(viewport_client_width()) / 2.0f;
  const float cy = static_cast<float>(viewport_client_height()) / 2.0f;
  for (int32_t a = 0; a < n; ++a) {
    const VECTOR_3D point = to_draw_frame(players[a]->kinematics.position);
    int32_t sx = 0, sy = 0;
    camera_project_clamped(&point, &sx, &sy);
    // From here on the vertices are offsets in pixels from the centre of the viewport, not metres
    // or draw-frame units.
    const VECTOR_3D d(static_cast<float>(sx) - cx, static_cast<float>(sy) - cy, 0.0f);
    // Arrow size follows the distance from the centre: d = (300, 0) gives a head from x = 300 back
    // to 285, 15 to either side, and a shaft from 285 to 255, 6 to either side. A player projected
    // onto the exact centre gives an arrow of no size.
    const VECTOR_3D back = d * -0.1f;
    const VECTOR_3D side(0.1f * d.y, -0.1f * d.x, 0.0f);
    VECTOR_3D* out = &packet.vertices[7 * a];
    out[0] = d;
    out[1] = d + back * 0.5f + side * 0.5f;
    out[2] = d + back * 0.5f - side * 0.5f;
    out[3] = d + back * 0.5f + side * 0.2f;
    out[4] = d + back * 0.5f - side * 0.2f;
    out[5] = d + back * 1.5f + side * 0.2f;
    out[6] = d + back * 1.5f - side * 0.2f;
    constexpr uint32_t COLOURS[4] = {0xA0640064u, 0xA0640000u, 0xA0646400u, 0xA0006464u};
    const int32_t slot = marker_slots[a];
    // A slot outside 36-39 falls back to the first colour, which also keeps the index within the
    // table.
    const uint32_t colour = slot >= 36 && slot <= 39 ? COLOURS[slot - 36] : COLOURS[0];
    for (int32_t v = 0; v < 7; ++v) write_colour_word(&packet.colours[(7 * a + v) * 4], colour);
  }
  packet.vertex_count = packet.texcoord_count = packet.colour_count = 7 * n;
  // Triangles vary with the number of players, so they are set here and not at load; with none,
  // the slot is placed with an empty mesh.
  packet.triangle_count = 3 * n;
  if (packet.facet_textures != nullptr) packet.facet_count = packet.triangle_count;
  place_marker(OFFSCREEN_ARROWS_SLOT, VECTOR_3D(), 0, 0, 0, nullptr);
}
