// The stadium world: stands round the pitch for every venue, day and night, with and without the
// crowd, the venue extras, rails and floodlight beams; the sky, pitches, markings, posts, corner
// flags, advert boards and the ball; and the textures each of them is looked up with (painted in
// stadium_textures).
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "presentation/model_paths.h"
#include "sample_data/model_builder.h"
#include "sample_data/model_textures.h"
#include "sample_data/sample_random.h"
#include "sample_data/stadium_textures.h"

namespace {

const QRM_COLOUR WHITE{1, 1, 1};

struct SCENERY {
  MODEL_DRAFT draft;
  explicit SCENERY(uint8_t version = 3) { draft.version = version; }
  MODEL_PART& part(const std::string& texture, const std::string& name) {
    MODEL_PART part;
    part.texture_name = texture;
    part.object_name = name;
    part.part_name = name;
    draft.parts.push_back(part);
    return draft.parts.back();
  }
};

// Where a quad's texture goes: u from a to b, v from a to d, over a rectangle of the texture
// (repeats above 1 tile it; the renderers wrap texture coordinates).
struct QUAD_MAP {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// A four-cornered face: corners in order round its edge, the texture stretched over it once
// unless a map says otherwise.
void add_quad(MODEL_PART& part, const VECTOR_3D& a, const VECTOR_3D& b, const VECTOR_3D& c, const VECTOR_3D& d,
              const VECTOR_3D& outward, QRM_COLOUR colour = WHITE, QUAD_MAP map = {}) {
  const uint16_t ia = part.add_vertex(a, {map.u0, map.v0}, colour);
  const uint16_t ib = part.add_vertex(b, {map.u1, map.v0}, colour);
  const uint16_t ic = part.add_vertex(c, {map.u1, map.v1}, colour);
  const uint16_t id = part.add_vertex(d, {map.u0, map.v1}, colour);
  part.add_face(ia, ib, ic, outward);
  part.add_face(ia, ic, id, outward);
}

void add_box(MODEL_PART& part, const VECTOR_3D& low, const VECTOR_3D& high, QRM_COLOUR colour = WHITE) {
  const float x0 = low.x, y0 = low.y, z0 = low.z, x1 = high.x, y1 = high.y, z1 = high.z;
  add_quad(part, {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0}, colour);
  add_quad(part, {x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1}, colour);
  add_quad(part, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1}, colour);
  add_quad(part, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {-1, 0, 0}, colour);
  add_quad(part, {x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}, {1, 0, 0}, colour);
}

// An axis-aligned flat rectangle at height y.
void add_floor(MODEL_PART& part, float x0, float z0, float x1, float z1, float y, QRM_COLOUR colour = WHITE) {
  add_quad(part, {x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, 1, 0}, colour);
}

// The stands' textures carry the venue's colours; the vertices only dim them at night.
QRM_COLOUR venue_light(bool night) {
  const float scale = night ? 0.55f : 1.0f;
  return {scale, scale, scale};
}

// A person's seat is about half a metre wide and a row 85 cm deep along the slope: the stand
// texture holds 32 seats by 32 rows, the crowd texture 64 people by 32 rows.
constexpr float STAND_TILE_WIDTH = 1600.0f;
constexpr float CROWD_TILE_WIDTH = 3200.0f;
constexpr float SLOPE_TILE_DEPTH = 2720.0f;

// Stand k of four: two along the touchlines, two behind the dead-ball lines. Sloped from the front
// edge up to the back, with the crowd seated on the slope when there is one.
void add_stands(SCENERY& scenery, QRM_COLOUR tint, bool crowd) {
  struct STAND {
    VECTOR_3D front_left, front_right, back_right, back_left;  // back edges are up high
    VECTOR_3D outward;
  };
  const float top = 2200.0f;
  const STAND stands[4] = {
      {{-6000, 0, 4500}, {6000, 0, 4500}, {6000, top, 6500}, {-6000, top, 6500}, {0, 0, 1}},
      {{6000, 0, -4500}, {-6000, 0, -4500}, {-6000, top, -6500}, {6000, top, -6500}, {0, 0, -1}},
      {{8250, 0, 4000}, {8250, 0, -4000}, {10000, top, -4000}, {10000, top, 4000}, {1, 0, 0}},
      {{-8250, 0, -4000}, {-8250, 0, 4000}, {-10000, top, 4000}, {-10000, top, -4000}, {-1, 0, 0}}};
  for (int32_t k = 0; k < 4; ++k) {
    const STAND& s = stands[k];
    const std::string number = std::to_string(k + 1);
    MODEL_PART& stand = scenery.part("STAND.TGA", "STAND_" + number);
    const VECTOR_3D inward = VECTOR_3D(0, 0, 0) - s.outward;
    const VECTOR_3D up_in = VECTOR_3D(inward.x, 1.0f, inward.z);
    const VECTOR_3D across = s.front_right - s.front_left;
    const VECTOR_3D up_slope = s.back_left - s.front_left;
    const float length = std::sqrt(across.x * across.x + across.z * across.z);
    const float slope = std::sqrt(up_slope.x * up_slope.x + up_slope.y * up_slope.y + up_slope.z * up_slope.z);
    const QUAD_MAP seats{0, 0, std::round(length / STAND_TILE_WIDTH), slope / SLOPE_TILE_DEPTH};
    add_quad(stand, s.front_left, s.front_right, s.back_right, s.back_left, up_in, tint, seats);
    const VECTOR_3D ground_right(s.back_right.x, 0, s.back_right.z);
    const VECTOR_3D ground_left(s.back_left.x, 0, s.back_left.z);
    add_quad(stand, ground_left, ground_right, s.back_right, s.back_left, s.outward, tint);
    const VECTOR_3D roof = s.outward * -600.0f;
    add_quad(stand, s.back_left, s.back_right, s.back_right + roof + VECTOR_3D(0, 300, 0),
             s.back_left + roof + VECTOR_3D(0, 300, 0), VECTOR_3D(0, 1, 0), tint);
    if (!crowd) continue;
    MODEL_PART& people = scenery.part("CROWD.TGA", "CROWD_" + number);
    const VECTOR_3D lift(0, 40, 0);
    const QUAD_MAP crowd_map{0, 0, std::round(length / CROWD_TILE_WIDTH), slope * 0.85f / SLOPE_TILE_DEPTH};
    add_quad(people, s.front_left + lift + (s.back_left - s.front_left) * 0.05f,
             s.front_right + lift + (s.back_right - s.front_right) * 0.05f,
             s.front_right + lift + (s.back_right - s.front_right) * 0.9f,
             s.front_left + lift + (s.back_left - s.front_left) * 0.9f, up_in, tint, crowd_map);
  }
}

MODEL_DRAFT stadium_model(bool night, bool crowd) {
  SCENERY scenery;
  add_stands(scenery, venue_light(night), crowd);
  return scenery.draft;
}

// Crossed pairs of upright quads in a line.
MODEL_DRAFT trees_model(float x0, float x1, float z, int32_t count, float height) {
  SCENERY scenery;
  MODEL_PART& trees = scenery.part("TREES.TGA", "TREES");
  for (int32_t i = 0; i < count; ++i) {
    const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(count - 1);
    add_quad(trees, {x - 400, 0, z}, {x + 400, 0, z}, {x + 400, height, z}, {x - 400, height, z}, {0, 0, -1});
    add_quad(trees, {x, 0, z - 400}, {x, 0, z + 400}, {x, height, z + 400}, {x, height, z - 400}, {-1, 0, 0});
  }
  return scenery.draft;
}

MODEL_DRAFT hills_model() {
  SCENERY scenery;
  MODEL_PART& hills = scenery.part("HILLS.TGA", "HILLS");
  add_quad(hills, {-15000, 0, 12000}, {15000, 0, 12000}, {15000, 3000, 14000}, {-15000, 3000, 14000}, {0, 0, -1});
  add_quad(hills, {15000, 0, -12000}, {-15000, 0, -12000}, {-15000, 3000, -14000}, {15000, 3000, -14000}, {0, 0, 1});
  return scenery.draft;
}

MODEL_DRAFT single_box_model(const char* texture, const char* name, const VECTOR_3D& low, const VECTOR_3D& high) {
  SCENERY scenery;
  add_box(scenery.part(texture, name), low, high);
  return scenery.draft;
}

MODEL_DRAFT rails_model() {
  SCENERY scenery;
  MODEL_PART& rails = scenery.part("RAIL.TGA", "RAILS");
  add_box(rails, {-7700, 90, 3900}, {7700, 100, 3910});
  add_box(rails, {-7700, 90, -3910}, {7700, 100, -3900});
  add_box(rails, {7700, 90, -3900}, {7710, 100, 3900});
  add_box(rails, {-7710, 90, -3900}, {-7700, 100, 3900});
  return scenery.draft;
}

// Untextured light cones from the four floodlight towers down onto the pitch.
MODEL_DRAFT beams_model() {
  SCENERY scenery;
  const QRM_COLOUR light{1.0f, 0.97f, 0.8f};
  for (int32_t k = 0; k < 4; ++k) {
    const float sx = (k & 1) != 0 ? 1.0f : -1.0f;
    const float sz = (k & 2) != 0 ? 1.0f : -1.0f;
    MODEL_PART& beam = scenery.part("", "BEAM_" + std::to_string(k + 1));
    const VECTOR_3D top(sx * 9000, 4000, sz * 6000);
    const VECTOR_3D near_corner(sx * 2500, 0, sz * 1500);
    const VECTOR_3D far_left(sx * 2500, 0, sz * 3500);
    const VECTOR_3D far_right(sx * 5500, 0, sz * 1500);
    const uint16_t a = beam.add_vertex(top, {0, 0}, light);
    const uint16_t b = beam.add_vertex(far_left, {0, 0}, light);
    const uint16_t c = beam.add_vertex(near_corner, {0, 0}, light);
    const uint16_t d = beam.add_vertex(far_right, {0, 0}, light);
    beam.add_face(a, b, c, VECTOR_3D(0, 1, 0));
    beam.add_face(a, c, d, VECTOR_3D(0, 1, 0));
  }
  return scenery.draft;
}

// The pitch area in four axis-aligned rectangles named PITCH_1 to PITCH_4. Mirrored, each shows
// the texture from its outer corner (0, 0) to the centre spot (1, 1), so one quarter of the
// pitch with its markings covers all four.
MODEL_DRAFT pitch_rectangles(const char* texture, bool mirrored = false) {
  SCENERY scenery;
  const float x[3] = {-7800, 0, 7800};
  const float z[3] = {-4200, 0, 4200};
  for (int32_t k = 0; k < 4; ++k) {
    MODEL_PART& part = scenery.part(texture, "PITCH_" + std::to_string(k + 1));
    const float x0 = x[k % 2], x1 = x[k % 2 + 1], z0 = z[k / 2], z1 = z[k / 2 + 1];
    QUAD_MAP map;
    if (mirrored) map = {1 - std::fabs(x0) / 7800, 1 - std::fabs(z0) / 4200, 1 - std::fabs(x1) / 7800, 1 - std::fabs(z1) / 4200};
    add_quad(part, {x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, {0, 1, 0}, WHITE, map);
  }
  return scenery.draft;
}

TGA_PICTURE darkened(TGA_PICTURE picture, int32_t grey) {
  for (size_t i = 0; i < picture.pixels.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) picture.pixels[i + c] = static_cast<uint8_t>(picture.pixels[i + c] * grey / 255);
  }
  return picture;
}

MODEL_DRAFT pitch_grid(const char* texture) {
  SCENERY scenery;
  MODEL_PART& pitch = scenery.part(texture, "PITCH");
  for (int32_t i = 0; i < 8; ++i) {
    for (int32_t j = 0; j < 4; ++j) add_floor(pitch, -7800 + 1950.0f * i, -4200 + 2100.0f * j, -5850 + 1950.0f * i, -2100 + 2100.0f * j, 0);
  }
  return scenery.draft;
}

// The lines of a pitch whose try lines are 50 m from halfway, dead-ball lines at 72.5 m and
// touchlines at 34.5 m: solid dead-ball, try, 22 m and halfway lines and touchlines, the 10 m
// and 5 m lines broken, and the 5 m and 15 m marks in from touch where they cross the lines.
MODEL_DRAFT markings_model() {
  SCENERY scenery;
  MODEL_PART& lines = scenery.part("LINES.TGA", "LINES");
  const float half = 6;  // a 12 cm line
  for (float x : {-7250.0f, -5000.0f, -2800.0f, 0.0f, 2800.0f, 5000.0f, 7250.0f}) add_floor(lines, x - half, -3450, x + half, 3450, 1);
  for (float z : {-3450.0f, 3450.0f}) add_floor(lines, -7250, z - half, 7250, z + half, 1);
  for (float x : {-1000.0f, 1000.0f, -4500.0f, 4500.0f}) {
    const bool ten = std::fabs(x) < 2000.0f;
    for (float z = -3450.0f; z < 3450.0f; z += ten ? 400.0f : 700.0f) {
      add_floor(lines, x - half, z + (ten ? 100.0f : 200.0f), x + half, z + (ten ? 300.0f : 300.0f), 1);
    }
  }
  for (float z : {-2950.0f, -1950.0f, 1950.0f, 2950.0f}) {
    for (float x : {-4500.0f, -2800.0f, -1000.0f, 0.0f, 1000.0f, 2800.0f, 4500.0f}) add_floor(lines, x - 50, z - half, x + 50, z + half, 1);
  }
  return scenery.draft;
}

MODEL_DRAFT sky_model() {
  SCENERY scenery;
  MODEL_PART& sky = scenery.part("SKY.TGA", "SKY");
  const int32_t sides = 12;
  for (int32_t i = 0; i < sides; ++i) {
    const float a0 = 6.2831855f * static_cast<float>(i) / sides;
    const float a1 = 6.2831855f * static_cast<float>(i + 1) / sides;
    const VECTOR_3D p0(18000 * std::cos(a0), -500, 18000 * std::sin(a0));
    const VECTOR_3D p1(18000 * std::cos(a1), -500, 18000 * std::sin(a1));
    const VECTOR_3D q0(12000 * std::cos(a0), 8000, 12000 * std::sin(a0));
    const VECTOR_3D q1(12000 * std::cos(a1), 8000, 12000 * std::sin(a1));
    // Seen from inside: the fronts face the middle.
    const VECTOR_3D inward = VECTOR_3D(0, 0, 0) - (p0 + p1) * 0.5f;
    add_quad(sky, p0, p1, q1, q0, inward);
    // The cap takes the texture's top row all over, the colour of the sky overhead.
    const uint16_t c = sky.add_vertex(VECTOR_3D(0, 9000, 0), {0.5f, 1}, WHITE);
    const uint16_t a = sky.add_vertex(q0, {0, 1}, WHITE);
    const uint16_t b = sky.add_vertex(q1, {1, 1}, WHITE);
    sky.add_face(a, b, c, VECTOR_3D(0, -1, 0));
  }
  return scenery.draft;
}

MODEL_DRAFT posts_model(bool uprights, bool crossbar, bool pair) {
  SCENERY scenery;
  MODEL_PART& posts = scenery.part("POSTS.TGA", "POSTS");
  for (float z : pair ? std::vector<float>{-280, 280} : std::vector<float>{0}) {
    if (uprights) add_box(posts, {-10, 0, z - 10}, {10, 1200, z + 10});
  }
  if (crossbar) add_box(posts, {-8, 292, -280}, {8, 308, 280});
  return scenery.draft;
}

MODEL_DRAFT corner_flag_model() {
  SCENERY scenery;
  MODEL_PART& flag = scenery.part("FLAG.TGA", "FLAG");
  add_box(flag, {-4, 0, -4}, {4, 170, 4});
  add_quad(flag, {0, 170, 0}, {-38, 162, 0}, {-38, 130, 0}, {0, 123, 0}, {0, 0, 1});
  return scenery.draft;
}

// Every board shows one of the advert texture's bands, the sponsors taking turns along each side.
MODEL_DRAFT adverts_model(int32_t boards_per_side) {
  SCENERY scenery;
  MODEL_PART& boards = scenery.part("ADVERTS.TGA", "ADVERTS");
  const float length = 10000.0f / static_cast<float>(boards_per_side);
  const auto band = [](int32_t k) {
    const float top = static_cast<float>(k % ADVERT_BOARDS) / ADVERT_BOARDS;
    // v runs from the board's foot (a) to its top (d): the band's last row is the foot. Seen from
    // the pitch, a lies at the left-hand end of the board (a model's x runs to the viewer's right on
    // the far side and to his left on the near side), so u runs from 0 there to 1.
    return QUAD_MAP{0, top + 1.0f / ADVERT_BOARDS, 1, top};
  };
  for (int32_t i = 0; i < boards_per_side; ++i) {
    const float x0 = -5000 + length * static_cast<float>(i);
    add_quad(boards, {x0, 0, 3900}, {x0 + length, 0, 3900}, {x0 + length, 90, 3900}, {x0, 90, 3900}, {0, 0, -1}, WHITE, band(i));
    add_quad(boards, {x0 + length, 0, -3900}, {x0, 0, -3900}, {x0, 90, -3900}, {x0 + length, 90, -3900}, {0, 0, 1}, WHITE,
             band(i + 3));
  }
  return scenery.draft;
}

// An elongated ellipsoid along x; the tip at +x reaches a little further, so one vertex is the
// farthest.
MODEL_DRAFT ball_model() {
  SCENERY scenery(4);
  MODEL_PART& ball = scenery.part("BALL.TGA", "BALL");
  const int32_t around = 8;
  const int32_t along = 6;
  const uint16_t tip_front = ball.add_vertex(VECTOR_3D(14.2f, 0, 0), {1, 0.5f}, WHITE);
  const uint16_t tip_back = ball.add_vertex(VECTOR_3D(-14.0f, 0, 0), {0, 0.5f}, WHITE);
  std::vector<uint16_t> rings;
  for (int32_t i = 1; i < along; ++i) {
    const float a = 3.1415927f * static_cast<float>(i) / along;
    for (int32_t j = 0; j < around; ++j) {
      const float b = 6.2831855f * static_cast<float>(j) / around;
      const VECTOR_3D p(14.0f * std::cos(a), 9.5f * std::sin(a) * std::cos(b), 9.5f * std::sin(a) * std::sin(b));
      rings.push_back(ball.add_vertex(p, {static_cast<float>(i) / along, static_cast<float>(j) / around}, WHITE));
    }
  }
  auto at = [&](int32_t ring, int32_t j) { return rings[static_cast<size_t>(ring * around + (j % around))]; };
  for (int32_t j = 0; j < around; ++j) {
    ball.add_face(tip_front, at(0, j), at(0, j + 1), ball.vertices[at(0, j)]);
    ball.add_face(tip_back, at(along - 2, j + 1), at(along - 2, j), ball.vertices[at(along - 2, j)]);
    for (int32_t i = 0; i + 1 < along - 1; ++i) {
      const VECTOR_3D out = ball.vertices[at(i, j)];
      ball.add_face(at(i, j), at(i + 1, j), at(i, j + 1), out);
      ball.add_face(at(i, j + 1), at(i + 1, j), at(i + 1, j + 1), out);
    }
  }
  return scenery.draft;
}

std::string venue_folder(int32_t venue, bool night) {
  return std::string(VENUE_FOLDERS[venue]) + (night ? VENUE_NIGHT_SUBFOLDER : VENUE_DAY_SUBFOLDER);
}

bool is_rail_venue(int32_t venue) {
  for (int32_t v : RAIL_VENUES) {
    if (v == venue) return true;
  }
  return false;
}

MODEL_DRAFT extra_model(const std::string& name) {
  if (name == "galla_hills.qrm" || name == "llan_hills.qrm") return hills_model();
  if (name == "galla_scaff.qrm") return single_box_model("SCAFF.TGA", "SCAFFOLD", {-3000, 0, 7000}, {3000, 1500, 7400});
  if (name == "wrex_pylon.qrm") return single_box_model("PYLON.TGA", "PYLON", {10800, 0, 7800}, {11200, 4000, 8200});
  if (name == "mc_treez.qrm") return trees_model(-9000, 9000, -9000, 7, 1400);
  return trees_model(-8000, 8000, 8500, 6, 1200);
}

void write_venue(const MODEL_FILE_SINK& sink, int32_t venue, bool night, uint32_t seed) {
  const std::string folder = venue_folder(venue, night);
  write_model_draft(sink, folder + VENUE_STADIUM_MODEL, stadium_model(night, true));
  write_model_draft(sink, folder + VENUE_EMPTY_STADIUM_MODEL, stadium_model(night, false));
  if (night) write_model_draft(sink, folder + VENUE_BEAMS_MODEL, beams_model());
  write_painted_texture(sink, folder, "STAND.TGA", [&] { return stadium_stand_texture(venue, night, seed); });
  write_painted_texture(sink, folder, "CROWD.TGA", [&] { return stadium_crowd_texture(venue, night, seed); });
  if (is_rail_venue(venue)) {
    write_model_draft(sink, folder + VENUE_RAILS_MODEL, rails_model());
    write_painted_texture(sink, folder, "RAIL.TGA", [&] { return stadium_rail_texture(seed); });
  }
  for (const VENUE_EXTRA& extra : VENUE_EXTRAS) {
    if (extra.venue != venue) continue;
    MODEL_DRAFT draft = extra_model(extra.model);
    write_model_draft(sink, folder + extra.model, draft);
    for (const MODEL_PART& part : draft.parts) {
      write_painted_texture(sink, folder, part.texture_name, [&] { return stadium_extra_texture(part.texture_name, night, seed); });
    }
  }
}

void write_sundries(const MODEL_FILE_SINK& sink) {
  write_model_draft(sink, SKY_MODEL, sky_model());
  write_model_draft(sink, PITCH_MODEL, pitch_rectangles("PITCH.TGA"));
  write_model_draft(sink, PITCH_SW_MODEL, pitch_rectangles("PITCH_SW.TGA", true));
  write_model_draft(sink, PITCH_SW_GREEN_MODEL, pitch_rectangles(""));
  write_model_draft(sink, PITCH_DAY_MODEL, pitch_grid("PITCH.TGA"));
  write_model_draft(sink, PITCH_NIGHT_MODEL, pitch_grid("PITCH.TGA"));
  write_model_draft(sink, PITCH_DAY_DIRTY_MODEL, pitch_grid("PITCH_DIRTY.TGA"));
  write_model_draft(sink, PITCH_NIGHT_DIRTY_MODEL, pitch_grid("PITCH_DIRTY.TGA"));
  write_model_draft(sink, PITCH_MARKINGS_MODEL, markings_model());
  write_model_draft(sink, POSTS_MODEL, posts_model(true, true, true));
  write_model_draft(sink, POSTS_UPRIGHT_SW_MODEL, posts_model(true, false, false));
  write_model_draft(sink, POSTS_CROSSBAR_SW_MODEL, posts_model(false, true, false));
  write_model_draft(sink, CORNER_FLAG_MODEL, corner_flag_model());
  write_model_draft(sink, ADVERTS_MODEL, adverts_model(10));
  write_model_draft(sink, ADVERTS_SW_MODEL, adverts_model(4));
  write_model_draft(sink, BALL_MODEL, ball_model());
  // Every sundries texture in each of the three folders the loaders choose from.
  SAMPLE_RANDOM random("venue_models");
  const uint32_t seed = static_cast<uint32_t>(random.next());
  for (const char* folder : SUNDRIES_TEXTURE_FOLDERS) {
    const std::string name = folder;
    const STADIUM_LIGHT light = name == SUNDRIES_NIGHT_FOLDER  ? STADIUM_LIGHT::night
                                : name == SUNDRIES_RAIN_FOLDER ? STADIUM_LIGHT::rain
                                                               : STADIUM_LIGHT::day;
    write_painted_texture(sink, folder, "SKY.TGA", [&] { return stadium_sky_texture(seed, light); });
    write_painted_texture(sink, folder, "PITCH.TGA", [&] { return stadium_pitch_texture(seed, light, false); });
    write_painted_texture(sink, folder, "PITCH_DIRTY.TGA", [&] { return stadium_pitch_texture(seed, light, true); });
    write_painted_texture(sink, folder, "PITCH_SW.TGA", [&] { return stadium_pitch_quarter_texture(seed, light); });
    // The software renderer draws the pitch's shadows with a darkened copy of its texture, as dark
    // as the grey the hardware renderer multiplies it by.
    write_painted_texture(sink, name + SHADOW_TEXTURE_SUBFOLDER, "PITCH_SW.TGA", [&] {
      return darkened(stadium_pitch_quarter_texture(seed, light), light == STADIUM_LIGHT::night ? 160 : 170);
    });
    write_painted_texture(sink, folder, "LINES.TGA", [&] { return stadium_lines_texture(seed); });
    write_painted_texture(sink, folder, "POSTS.TGA", [&] { return stadium_posts_texture(seed); });
    write_painted_texture(sink, folder, "FLAG.TGA", [&] { return stadium_flag_texture(seed); });
  }
  for (const char* advert : ADVERT_FOLDERS) {
    write_painted_texture(sink, std::string(ADVERT_TEXTURE_ROOT) + advert, "ADVERTS.TGA",
                          [&] { return stadium_adverts_texture(advert, seed); });
  }
  std::set<std::string> ball_folders(VENUE_BALL_FOLDERS, VENUE_BALL_FOLDERS + VENUE_COUNT);
  ball_folders.insert(WORLD_CUP_BALL_FOLDER);
  ball_folders.insert(OTHER_BALL_FOLDER);
  for (const std::string& ball : ball_folders) {
    write_painted_texture(sink, std::string(BALL_TEXTURE_ROOT) + ball + BALL_CLEAN_SUBFOLDER, "BALL.TGA",
                          [&] { return stadium_ball_texture(ball, false, seed); });
    write_painted_texture(sink, std::string(BALL_TEXTURE_ROOT) + ball + BALL_DIRTY_SUBFOLDER, "BALL.TGA",
                          [&] { return stadium_ball_texture(ball, true, seed); });
  }
}

void write_world(const MODEL_FILE_SINK& sink) {
  SAMPLE_RANDOM random("venue_textures");
  const uint32_t seed = static_cast<uint32_t>(random.next());
  for (int32_t venue = 0; venue < VENUE_COUNT; ++venue) {
    write_venue(sink, venue, false, seed);
    write_venue(sink, venue, true, seed);
  }
  write_sundries(sink);
}

const SAMPLE_FAMILY venue_models = model_family("venue_models", write_world);

}  // namespace
