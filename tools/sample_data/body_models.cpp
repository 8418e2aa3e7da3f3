// The player and referee bodies: one tapered tube per bone in the bone's own frame, seams between
// neighbouring tubes at the three finest levels, option rows for kit state, shirt number, face,
// facial hair, skin and hair, and the headgear and flag alternatives.
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "presentation/model_loader.h"
#include "presentation/model_paths.h"
#include "sample_data/model_builder.h"
#include "sample_data/model_textures.h"
#include "sample_data/skeleton_offsets.h"

namespace {

// The band decides two things: which texture cell band_uv looks in, and which option dimensions
// add_band_rows gives the vertices. The forearm is apart from plain skin because its cell depends
// on mud as well as on the skin tone.
enum BODY_BAND : int32_t { BAND_SHIRT, BAND_SHORTS, BAND_SOCKS, BAND_BOOTS, BAND_FOREARM, BAND_SKIN, BAND_HEAD };

// The position in SEGMENTS has to equal `bone`: body_draft pushes parts and pieces in table order,
// then finds them again by bone number, and picks the head and right hand as entries 9 and 17.
struct BODY_SEGMENT {
  int32_t bone;
  const char* object_name;
  BODY_BAND band;
  VECTOR_3D start;
  VECTOR_3D end;
  float radius_start;
  float radius_end;
  float depth;  // the second radius as a share of the first
};

// The left side; the right side mirrors it in x.
constexpr BODY_SEGMENT SEGMENTS[] = {
    {0, "PELVIS", BAND_SHORTS, {0, -12, 0}, {0, 10, 0}, 15, 14, 0.7f},
    {1, "THIGH_LEFT", BAND_SHORTS, {0, 0, 0}, {0, -44, 0}, 8, 6, 1},
    {2, "SOCK_LEFT", BAND_SOCKS, {0, 0, 0}, {0, -42, 0}, 5.5f, 4, 1},
    {3, "BOOT_LEFT", BAND_BOOTS, {0, -1, -5}, {0, -2, 19}, 4.5f, 3.5f, 0.7f},
    {4, "THIGH_RIGHT", BAND_SHORTS, {0, 0, 0}, {0, -44, 0}, 8, 6, 1},
    {5, "SOCK_RIGHT", BAND_SOCKS, {0, 0, 0}, {0, -42, 0}, 5.5f, 4, 1},
    {6, "BOOT_RIGHT", BAND_BOOTS, {0, -1, -5}, {0, -2, 19}, 4.5f, 3.5f, 0.7f},
    {7, "TORSO", BAND_SHIRT, {0, -15, 0}, {0, 27, 0}, 16, 19, 0.62f},
    {8, "NECK", BAND_SKIN, {0, 0, 0}, {0, 12, 0}, 5.5f, 5, 1},
    {9, "HEAD", BAND_HEAD, {0, -1, 1}, {0, 17, 0}, 8, 7.5f, 1.15f},
    {10, "SHOULDER_LEFT", BAND_SHIRT, {0, 0, 0}, {14, 0, 0}, 6.5f, 5.5f, 1},
    {11, "SLEEVE_LEFT", BAND_SHIRT, {0, 0, 0}, {0, -29, 0}, 5.5f, 4.5f, 1},
    {12, "FARM_LEFT", BAND_FOREARM, {0, 0, 0}, {0, -26, 0}, 4.2f, 3.2f, 1},
    {13, "HAND_LEFT", BAND_SKIN, {0, 0, 0}, {0, -18, 0}, 4, 3, 0.5f},
    {14, "SHOULDER_RIGHT", BAND_SHIRT, {0, 0, 0}, {-14, 0, 0}, 6.5f, 5.5f, 1},
    {15, "SLEEVE_RIGHT", BAND_SHIRT, {0, 0, 0}, {0, -29, 0}, 5.5f, 4.5f, 1},
    {16, "FARM_RIGHT", BAND_FOREARM, {0, 0, 0}, {0, -26, 0}, 4.2f, 3.2f, 1},
    {17, "HAND_RIGHT", BAND_SKIN, {0, 0, 0}, {0, -18, 0}, 4, 3, 0.5f},
};
// Also the index of the first part after the bones: the two headgear parts become 18 and 19, and a
// referee's flag hand 20.
constexpr int32_t BODY_BONES = 18;

// Seams: the end ring of one bone's tube to the start ring of the next.
struct BODY_SEAM {
  const char* option_name;
  // Bone numbers, used directly as indexes into the pieces. The end ring of `from` meets the start
  // ring of `to`, so swapping them would join the far ends of the two tubes.
  int32_t from;
  int32_t to;
  BODY_BAND band;
};
// Table order is the order in which seams are pushed, and so gives the group number that their
// option rows target.
constexpr BODY_SEAM SEAMS[] = {
    {"flexi_waist", 0, 7, BAND_SHIRT},         {"flexi_torso", 7, 8, BAND_SHIRT},
    {"flexi_thighleft", 1, 2, BAND_SHORTS},    {"flexi_thighright", 4, 5, BAND_SHORTS},
    {"flexi_sockleft", 2, 3, BAND_SOCKS},      {"flexi_sockright", 5, 6, BAND_SOCKS},
    {"flexi_sleeveleft", 10, 11, BAND_SHIRT},  {"flexi_sleeveright", 14, 15, BAND_SHIRT},
    {"flexi_farmleft", 11, 12, BAND_FOREARM},  {"flexi_farmright", 15, 16, BAND_FOREARM},
};

// The first word is the dimension's name, as the FACE rows spell it; the 20 words after it are its
// choices. FACE_COUNT sizes the tables of those rows, so adding a face here means changing that
// too.
const char* const FACE_WORDS = "FACE FAIR1 FAIR2 FAIR3 FAIR4 TAN1 TAN2 TAN3 TAN4 ORIENTAL1 ORIENTAL2 ORIENTAL3 "
                               "ORIENTAL4 PACIFIC1 PACIFIC2 PACIFIC3 PACIFIC4 DARK1 DARK2 DARK3 DARK4";

// Indexes SHAPE_WIDTH, so the two must stay in the same order. The referee has the standard width
// and differs by his flag hand and by having no shirt numbers.
enum BODY_SHAPE : int32_t { SHAPE_THIN, SHAPE_STANDARD, SHAPE_LARGE, SHAPE_REFEREE };
// Scales radii and leaves lengths alone, so the bones stay where they are: the pelvis's start
// radius of 15 becomes 12.9 when thin and 18.3 when large.
constexpr float SHAPE_WIDTH[] = {0.86f, 1.0f, 1.22f, 1.0f};
// Faces round a tube by level, level 0 being the finest. The count is the same for every bone of a
// body, which the seams need to pair their two rings vertex by vertex.
constexpr int32_t LEVEL_SIDES[BODY_LEVEL_COUNT] = {6, 5, 4, 4, 3};

// One ring vertex: where it sits around the tube (s, 0 the front) and along it (t).
struct RING_POINT {
  // The vertex's index within its own part, not within the whole model.
  uint16_t index;
  // Runs from 0 at the first vertex; the duplicate that closes a wrapped ring has 1 and the same
  // position.
  float s;
  float t;
  bool front;
};

// The rings serve the seams, while `all` serves texturing and so keeps the duplicates, which need
// coordinates of their own.
struct TUBE {
  std::vector<RING_POINT> start_ring;  // without the seam duplicate
  std::vector<RING_POINT> end_ring;
  std::vector<RING_POINT> all;
};

// A zero vector comes back unchanged instead of being divided by zero.
VECTOR_3D normalised(const VECTOR_3D& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0 ? v / length : v;
}

VECTOR_3D cross(const VECTOR_3D& a, const VECTOR_3D& b) {
  return VECTOR_3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Two directions across an axis: the second points forward (or up for a forward axis).
void cross_axes(const VECTOR_3D& axis, VECTOR_3D& across, VECTOR_3D& forward) {
  const VECTOR_3D d = normalised(axis);
  // The hint must not lie nearly along the axis, or too little would be left of it after the
  // projection below. The boots, which run almost straight along z, are the segments that take the
  // upward hint.
  VECTOR_3D hint = std::fabs(d.z) < 0.9f ? VECTOR_3D(0, 0, 1) : VECTOR_3D(0, 1, 0);
  const float along = hint.x * d.x + hint.y * d.y + hint.z * d.z;
  // Taking away the hint's share along the axis leaves the part at right angles to it.
  forward = normalised(hint - d * along);
  // The direction follows the axis: a tube running up gets -x and one running down gets +x, so s
  // turns the same way about the axis in both.
  across = normalised(cross(forward, d));
}

// A tube from start to end with `sides` faces, capped at both ends. `wrap` adds a duplicate first
// vertex to each ring so that the texture can close round the tube.
TUBE add_tube(MODEL_PART& part, const VECTOR_3D& start, const VECTOR_3D& end, float radius_start, float radius_end,
              float depth, int32_t sides, bool wrap, const QRM_TEXCOORD& uv) {
  TUBE tube;
  VECTOR_3D across;
  VECTOR_3D forward;
  cross_axes(end - start, across, forward);
  const int32_t ring_size = sides + (wrap ? 1 : 0);
  const QRM_COLOUR white{1, 1, 1};
  // The part may already hold vertices, as the flag hand does when its pole is added, so faces
  // count from each ring's first index. This relies on a ring's vertices being added one after
  // another.
  uint16_t first[2] = {0, 0};
  for (int32_t ring = 0; ring < 2; ++ring) {
    const VECTOR_3D& centre = ring == 0 ? start : end;
    const float radius = ring == 0 ? radius_start : radius_end;
    for (int32_t j = 0; j < ring_size; ++j) {
      // Starts a quarter turn round so that vertex 0 faces forward. Six sides give 90, 150, 210,
      // 270, 330 and 30 degrees; the modulo puts the duplicate exactly back at 90.
      const float angle = 1.5707964f + 6.2831855f * static_cast<float>(j % sides) / static_cast<float>(sides);
      // Depth narrows or widens the forward radius alone: the torso's start is 16 to the side but
      // 16 x 0.62 = 9.92 to the front.
      const VECTOR_3D position =
          centre + across * (std::cos(angle) * radius) + forward * (std::sin(angle) * radius * depth);
      const uint16_t index = part.add_vertex(position, uv, white);
      if (j == 0) first[ring] = index;
      // s uses j without the modulo, so the duplicate gets 1 rather than 0. The 0.2 threshold
      // keeps side vertices out of the front: with six sides, vertices 0, 1 and 5 and the
      // duplicate pass; with four, just vertex 0 and its duplicate.
      RING_POINT point{index, static_cast<float>(j) / static_cast<float>(sides), static_cast<float>(ring),
                       std::sin(angle) > 0.2f};
      tube.all.push_back(point);
      if (j < sides) (ring == 0 ? tube.start_ring : tube.end_ring).push_back(point);
    }
  }
  const VECTOR_3D middle = (start + end) * 0.5f;
  for (int32_t j = 0; j < sides; ++j) {
    // With wrap the last face ends on the duplicate, so with six sides its s goes from 5/6 to 1
    // instead of running back to 0 across the whole texture.
    const int32_t next = wrap ? j + 1 : (j + 1) % sides;
    const uint16_t a = static_cast<uint16_t>(first[0] + j);
    const uint16_t b = static_cast<uint16_t>(first[0] + next);
    const uint16_t c = static_cast<uint16_t>(first[1] + j);
    const uint16_t d = static_cast<uint16_t>(first[1] + next);
    // The middle of the face's diagonal, seen from the tube's middle, gives the outward direction
    // for both triangles.
    const VECTOR_3D out = (part.vertices[a] + part.vertices[d]) * 0.5f - middle;
    part.add_face(a, b, c, out);
    part.add_face(c, b, d, out);
  }
  for (int32_t ring = 0; ring < 2; ++ring) {
    const VECTOR_3D out = ring == 0 ? start - end : end - start;
    // Each cap is a fan from the ring's first vertex and reuses the ring's vertices: six sides
    // make four triangles. The duplicate is left out, as it would add a triangle with no area.
    for (int32_t j = 1; j + 1 < sides; ++j) {
      part.add_face(static_cast<uint16_t>(first[ring]), static_cast<uint16_t>(first[ring] + j),
                    static_cast<uint16_t>(first[ring] + j + 1), out);
    }
  }
  return tube;
}

// The segment is kept after shaping, so its radii are those the tube was built with. The seams and
// option rows are made from these once the parts are done.
struct BODY_PIECE {
  BODY_SEGMENT segment;
  TUBE tube;
};

// Where a vertex's texture coordinate lies for the given choices (muddy, number, skin, ...).
struct LOOK {
  bool muddy = false;
  // Counts from 0, so 0 is the shirt with number 1.
  int32_t number = -1;  // -1: the plain shirt
  int32_t skin = 0;
  int32_t face = 0;
  int32_t facial = 0;
  int32_t hair_colour = 0;
  // The third word of the HAIRSTY list, SHORT.
  int32_t hair_style = 2;
  // Not a choice in any option row; it is set by which head tube is being textured.
  bool helmet = false;
};

// Both the default coordinates and the option tables come from here, so a table entry for the
// default choices agrees with what the vertex starts with.
QRM_TEXCOORD band_uv(BODY_BAND band, const RING_POINT& p, const LOOK& look) {
  switch (band) {
    case BAND_SHIRT:
      if (look.number >= 0) return cell_point(number_cell(look.number, look.muddy), p.s, p.t);
      return cell_point(kit_band_cell(KIT_SHIRT, look.muddy), p.s, p.t);
    case BAND_SHORTS: return cell_point(kit_band_cell(KIT_SHORTS, look.muddy), p.s, p.t);
    case BAND_SOCKS: return cell_point(kit_band_cell(KIT_SOCKS, look.muddy), p.s, p.t);
    case BAND_BOOTS: return cell_point(kit_band_cell(KIT_BOOTS, look.muddy), p.s, p.t);
    case BAND_FOREARM: return cell_point(kit_skin_cell(look.skin, look.muddy), p.s, p.t);
    case BAND_SKIN: return cell_point(skin_cell(look.skin), p.s, p.t);
    case BAND_HEAD: break;
  }
  // The head: face above the chin, facial hair below it, skin at the back of the neck, hair (or a
  // helmet) on top behind.
  if (p.front) {
    // Moves the jump in s away from the face. With six sides the front vertices at s 0.833, 0 and
    // 0.167 land at 0.333, 0.5 and 0.667, and the duplicate at s 1 lands on 0.5 with its twin.
    const float across = p.s < 0.5f ? 0.5f + p.s : p.s - 0.5f;  // the front centred in the cell
    return cell_point(p.t > 0.5f ? face_cell(look.face) : facial_cell(look.facial), across, p.t);
  }
  // The vertices behind sit on one ring per cell, so they sample the cell at half its height
  // rather than at an edge.
  if (p.t < 0.5f) return cell_point(skin_cell(look.skin), p.s, 0.5f);
  return cell_point(look.helmet ? helmet_cell() : hair_cell(look.hair_colour, look.hair_style), p.s, 0.5f);
}

// Which of a head's vertices each head dimension moves.
enum HEAD_ROW : int32_t { HEAD_FACE, HEAD_FACIAL, HEAD_SKIN, HEAD_HAIR };

// Splits the head as band_uv does; the two must change together, or a row would offer choices that
// its vertices' coordinates ignore. Tube vertices have t 0 or 1, so none falls on 0.5. A helmet's
// upper back belongs to no row, since no option changes it.
bool in_head_row(HEAD_ROW row, const RING_POINT& p, bool helmet) {
  switch (row) {
    case HEAD_FACE: return p.front && p.t > 0.5f;
    case HEAD_FACIAL: return p.front && p.t < 0.5f;
    case HEAD_SKIN: return !p.front && p.t < 0.5f;
    case HEAD_HAIR: return !helmet && !p.front && p.t > 0.5f;
  }
  return false;
}

// The two lists run in parallel: sizes[i] counts the choices of dimensions[i].
struct ROW_PLAN {
  std::vector<std::string> dimensions;
  std::vector<uint16_t> sizes;  // choices per dimension
};

// Tabulates a coordinate for every point under every combination of choices. The table goes
// combination by combination, with the points in the same order as `coordinates` inside each.
MODEL_OPTION_ROW make_row(int16_t target, bool group, const ROW_PLAN& plan, const std::vector<RING_POINT>& points,
                          const std::function<QRM_TEXCOORD(const std::vector<int32_t>&, const RING_POINT&)>& uv) {
  MODEL_OPTION_ROW row;
  row.target = target;
  row.target_is_group = group;
  row.dimensions = plan.dimensions;
  row.strides.push_back(1);
  // Each stride is the product of the sizes before it, and the last one is the number of
  // combinations. With KIT of 2 and NUMBER after it, the strides begin 1, 2.
  for (uint16_t size : plan.sizes) row.strides.push_back(static_cast<uint16_t>(row.strides.back() * size));
  // A group row names positions in the seam's own coordinate list, which body_draft fills in the
  // same order as the points; a part row names vertex indexes.
  for (size_t i = 0; i < points.size(); ++i) row.coordinates.push_back(static_cast<int16_t>(group ? i : points[i].index));
  std::vector<int32_t> choice(plan.sizes.size(), 0);
  for (int32_t combination = 0; combination < row.strides.back(); ++combination) {
    // Undoes the strides, the first dimension changing fastest: for KIT and NUMBER, combination 5
    // is kit 5 % 2 = 1, muddy, and number (5 / 2) = 2, the shirt with number 3.
    for (size_t d = 0; d < plan.sizes.size(); ++d) choice[d] = (combination / row.strides[d]) % plan.sizes[d];
    for (const RING_POINT& p : points) row.table.push_back(uv(choice, p));
  }
  return row;
}

// Adds one row whose dimensions suit the band. `numbered` matters to shirt bands alone. Head
// vertices go to add_head_rows instead, as they need several rows.
void add_band_rows(MODEL_DRAFT& draft, int16_t target, bool group, BODY_BAND band, const std::vector<RING_POINT>& points,
                   bool numbered) {
  if (band == BAND_SKIN) {
    draft.rows.push_back(make_row(target, group, {{"SKIN"}, {SKIN_TONE_COUNT}}, points, [&](const auto& c, const RING_POINT& p) {
      LOOK look;
      look.skin = c[0];
      return band_uv(band, p, look);
    }));
  } else if (band == BAND_FOREARM) {
    draft.rows.push_back(make_row(target, group, {{"KIT", "SKIN"}, {2, SKIN_TONE_COUNT}}, points,
                                  [&](const auto& c, const RING_POINT& p) {
                                    LOOK look;
                                    // Choice 1 is MUDDY, the second choice in the KIT list that
                                    // body_draft writes.
                                    look.muddy = c[0] == 1;
                                    look.skin = c[1];
                                    return band_uv(band, p, look);
                                  }));
  } else if (band == BAND_SHIRT && numbered) {
    draft.rows.push_back(make_row(target, group, {{"KIT", "NUMBER"}, {2, SHIRT_NUMBER_COUNT}}, points,
                                  [&](const auto& c, const RING_POINT& p) {
                                    LOOK look;
                                    look.muddy = c[0] == 1;
                                    look.number = c[1];
                                    return band_uv(band, p, look);
                                  }));
  } else {
    draft.rows.push_back(make_row(target, group, {{"KIT"}, {2}}, points, [&](const auto& c, const RING_POINT& p) {
      LOOK look;
      look.muddy = c[0] == 1;
      return band_uv(band, p, look);
    }));
  }
}

// Makes a separate row for each region of the head, so that face, facial hair, skin and hair can
// be chosen independently without one table of all their combinations.
void add_head_rows(MODEL_DRAFT& draft, int16_t target, const TUBE& tube, bool helmet) {
  struct HEAD_PLAN {
    HEAD_ROW row;
    ROW_PLAN plan;
  };
  const HEAD_PLAN plans[] = {{HEAD_FACE, {{"FACE"}, {FACE_COUNT}}},
                             {HEAD_FACIAL, {{"FACIAL"}, {FACIAL_COUNT}}},
                             {HEAD_SKIN, {{"SKIN"}, {SKIN_TONE_COUNT}}},
                             {HEAD_HAIR, {{"HAIRCOL", "HAIRSTY"}, {HAIR_COLOUR_COUNT, HAIR_STYLE_COUNT}}}};
  for (const HEAD_PLAN& plan : plans) {
    std::vector<RING_POINT> points;
    for (const RING_POINT& p : tube.all) {
      if (in_head_row(plan.row, p, helmet)) points.push_back(p);
    }
    // Happens for the helmet's hair, so a helmet gets three rows where a bare head or a band gets
    // four.
    if (points.empty()) continue;
    draft.rows.push_back(make_row(target, false, plan.plan, points, [&](const auto& c, const RING_POINT& p) {
      LOOK look;
      look.helmet = helmet;
      if (plan.row == HEAD_FACE) look.face = c[0];
      if (plan.row == HEAD_FACIAL) look.facial = c[0];
      if (plan.row == HEAD_SKIN) look.skin = c[0];
      if (plan.row == HEAD_HAIR) {
        look.hair_colour = c[0];
        look.hair_style = c[1];
      }
      return band_uv(BAND_HEAD, p, look);
    }));
  }
}

// Works on a copy, so the shared table keeps its standard widths.
BODY_SEGMENT shaped(BODY_SEGMENT segment, BODY_SHAPE shape) {
  segment.radius_start *= SHAPE_WIDTH[shape];
  segment.radius_end *= SHAPE_WIDTH[shape];
  return segment;
}

// Pivot and reference come from the bone's segment, so headgear keeps the head's pivot and end
// point even though its tube is larger.
MODEL_PART bone_part(const BODY_SEGMENT& segment, const char* part_name, const char* object_name) {
  MODEL_PART part;
  part.texture_name = PLAYER_TEXTURE_NAME;
  part.object_name = object_name;
  part.part_name = part_name;
  part.pivot = standard_base_offsets()[segment.bone];
  part.reference = segment.end;
  return part;
}

// Gives every vertex of a tube its look for the default choices.
void set_default_uvs(MODEL_PART& part, const TUBE& tube, BODY_BAND band, bool helmet) {
  // Replaces the placeholder coordinates given to add_tube. It touches the tube's own vertices
  // alone, so a pole or cloth in the same part keeps its own.
  LOOK look;
  look.helmet = helmet;
  for (const RING_POINT& p : tube.all) part.texcoords[p.index] = band_uv(band, p, look);
}

// The order of the steps fixes the indexes: bones first, then headgear, then the flag hand,
// because the rows at the end address parts by number. Level must lie within LEVEL_SIDES.
MODEL_DRAFT body_draft(BODY_SHAPE shape, int32_t level) {
  MODEL_DRAFT draft;
  draft.version = 4;
  const int32_t sides = LEVEL_SIDES[level];
  // The coarsest level does without the duplicates, leaving three vertices to a ring.
  const bool wrap = level < 4;
  const bool referee = shape == SHAPE_REFEREE;
  std::vector<BODY_PIECE> pieces;
  for (const BODY_SEGMENT& base : SEGMENTS) {
    const BODY_SEGMENT segment = shaped(base, shape);
    MODEL_PART part = bone_part(segment, MODEL_BONE_NAMES[segment.bone], segment.object_name);
    TUBE tube = add_tube(part, segment.start, segment.end, segment.radius_start, segment.radius_end, segment.depth,
                         sides, wrap, {0, 0});
    set_default_uvs(part, tube, segment.band, false);
    draft.parts.push_back(part);
    pieces.push_back({segment, tube});
  }
  // Headgear over the head, and for the officials a right hand holding a touch judge's flag.
  const BODY_SEGMENT head = shaped(SEGMENTS[9], shape);
  // Growth lengthens the head's end and widens both radii but leaves the start in place: the
  // helmet's top rises from 17 to 19.38 and its start radius of 8 becomes 9.12 before the depth is
  // applied.
  struct HEADGEAR {
    const char* name;
    const char* part_name;
    float growth;
    bool helmet;
  };
  std::vector<TUBE> headgear_tubes;
  for (const HEADGEAR& gear : {HEADGEAR{"BAND", "HEAD_BAND", 1.04f, false}, HEADGEAR{"HELMET", "HEAD_HELMET", 1.14f, true}}) {
    MODEL_PART part = bone_part(head, gear.part_name, "HEAD");
    TUBE tube = add_tube(part, head.start, head.end * gear.growth, head.radius_start * gear.growth,
                         head.radius_end * gear.growth, head.depth, sides, wrap, {0, 0});
    set_default_uvs(part, tube, BAND_HEAD, gear.helmet);
    draft.parts.push_back(part);
    headgear_tubes.push_back(tube);
    // Names the head's bone, 9, as the one this part is an alternative for.
    draft.alternatives.push_back({gear.name, 9});
  }
  // Declared out here because its option row is added after the seams, well past the block that
  // fills it.
  TUBE flag_hand;
  if (referee) {
    const BODY_SEGMENT hand = shaped(SEGMENTS[17], shape);
    MODEL_PART part = bone_part(hand, "RHAND_FLAG", "HAND_RIGHT");
    flag_hand = add_tube(part, hand.start, hand.end, hand.radius_start, hand.radius_end, hand.depth, sides, wrap, {0, 0});
    set_default_uvs(part, flag_hand, BAND_SKIN, false);
    // The pole and the cloth, held forward.
    const QRM_COLOUR white{1, 1, 1};
    // Every vertex of the pole takes one point of the cloth's cell. The returned tube is dropped,
    // so no option row reaches the pole.
    add_tube(part, VECTOR_3D(0, -10, -20), VECTOR_3D(0, -10, 40), 1, 1, 1, 3, false, cell_point(flag_cloth_cell(), 0.1f, 0.1f));
    // The cloth is a flat sheet hanging from the pole's forward end, 20 along it and 30 down, with
    // +x as the outward direction of both triangles.
    const uint16_t a = part.add_vertex(VECTOR_3D(0, -10, 40), cell_point(flag_cloth_cell(), 0, 0), white);
    const uint16_t b = part.add_vertex(VECTOR_3D(0, -10, 20), cell_point(flag_cloth_cell(), 1, 0), white);
    const uint16_t c = part.add_vertex(VECTOR_3D(0, -40, 40), cell_point(flag_cloth_cell(), 0, 1), white);
    const uint16_t d = part.add_vertex(VECTOR_3D(0, -40, 20), cell_point(flag_cloth_cell(), 1, 1), white);
    part.add_face(a, b, c, VECTOR_3D(1, 0, 0));
    part.add_face(c, b, d, VECTOR_3D(1, 0, 0));
    draft.parts.push_back(part);
    draft.alternatives.push_back({"FLAG", 17});
  }

  if (level <= 2) {
    for (const BODY_SEAM& seam_plan : SEAMS) {
      const BODY_PIECE& from = pieces[static_cast<size_t>(seam_plan.from)];
      const BODY_PIECE& to = pieces[static_cast<size_t>(seam_plan.to)];
      MODEL_SEAM seam;
      seam.option_name = seam_plan.option_name;
      seam.texture_name = PLAYER_TEXTURE_NAME;
      // The two rings are stored in different bone frames; adding each bone's standing position
      // brings them into one space, where normals and winding can be worked out.
      const VECTOR_3D from_origin = standard_bone_position(from.segment.bone);
      const VECTOR_3D to_origin = standard_bone_position(to.segment.bone);
      std::vector<VECTOR_3D> standing;
      std::vector<RING_POINT> points;
      LOOK look;
      for (int32_t side = 0; side < 2; ++side) {
        const BODY_PIECE& piece = side == 0 ? from : to;
        const std::vector<RING_POINT>& ring = side == 0 ? piece.tube.end_ring : piece.tube.start_ring;
        const MODEL_PART& part = draft.parts[static_cast<size_t>(piece.segment.bone)];
        for (const RING_POINT& p : ring) {
          // The seam stores which bone's vertex to use, not a position; the standing positions
          // serve just the normals and triangles here.
          seam.references.push_back({static_cast<uint16_t>(piece.segment.bone), p.index});
          standing.push_back((side == 0 ? from_origin : to_origin) + part.vertices[p.index]);
          RING_POINT seam_point = p;
          // The rings come with t 1 (an end) and 0 (a start), the wrong way round for a seam;
          // resetting it to the side makes the texture run from 0 at `from` to 1 at `to`.
          seam_point.t = static_cast<float>(side);
          points.push_back(seam_point);
          seam.texcoords.push_back(band_uv(seam_plan.band, seam_point, look));
        }
      }
      // The mean of two points, the end of one tube and the start of the next; the sum has four
      // terms because each point is an origin plus an offset.
      const VECTOR_3D middle = (from_origin + from.segment.end + to_origin + to.segment.start) * 0.5f;
      for (const VECTOR_3D& v : standing) seam.normals.push_back(normalised(to_file_frame(v - middle)));
      // Both rings have this many vertices, so the second ring's start at n in the seam's lists.
      // With six, the last face joins 5 and 0 to 11 and 6.
      const uint16_t n = static_cast<uint16_t>(from.tube.end_ring.size());
      for (uint16_t j = 0; j < n; ++j) {
        const uint16_t next = static_cast<uint16_t>((j + 1) % n);
        const uint16_t a = j;
        const uint16_t b = next;
        const uint16_t c = static_cast<uint16_t>(n + j);
        const uint16_t d = static_cast<uint16_t>(n + next);
        const VECTOR_3D out = (standing[a] + standing[d]) * 0.5f - middle;
        seam.triangles.push_back(wind_triangle(standing[a], standing[b], standing[c], a, b, c, out));
        seam.triangles.push_back(wind_triangle(standing[c], standing[b], standing[d], c, b, d, out));
      }
      // Read before the push, so it is the index the new seam is about to get.
      const int16_t group = static_cast<int16_t>(draft.seams.size());
      draft.seams.push_back(seam);
      // Seams are never numbered: a shirt seam keeps the plain kit cell even where the tubes
      // beside it show number cells.
      add_band_rows(draft, group, true, seam_plan.band, points, false);
    }
  }

  for (const BODY_PIECE& piece : pieces) {
    const int16_t target = static_cast<int16_t>(piece.segment.bone);
    if (piece.segment.band == BAND_HEAD) {
      add_head_rows(draft, target, piece.tube, false);
    } else {
      // Passing !referee numbers every shirt tube of a player, the shoulders and sleeves as well
      // as the torso.
      add_band_rows(draft, target, false, piece.segment.band, piece.tube.all, !referee);
    }
  }
  // The headgear needs rows of its own, since the head's rows point at part 9 and would leave the
  // alternatives at their default look.
  add_head_rows(draft, BODY_BONES, headgear_tubes[0], false);
  add_head_rows(draft, BODY_BONES + 1, headgear_tubes[1], true);
  if (referee) {
    std::vector<RING_POINT> hand(flag_hand.all.begin(), flag_hand.all.end());
    add_band_rows(draft, BODY_BONES + 2, false, BAND_SKIN, hand, false);
  }

  // In each list the dimension's name comes first and its choices follow in the order the rows
  // count them, from 0.
  draft.lists.push_back("KIT CLEAN MUDDY");
  // Officials have no NUMBER dimension in any row, so they get no list for it.
  if (!referee) {
    std::string numbers = "NUMBER";
    for (int32_t n = 1; n <= SHIRT_NUMBER_COUNT; ++n) numbers += " " + std::to_string(n);
    draft.lists.push_back(numbers);
  }
  draft.lists.push_back(FACE_WORDS);
  draft.lists.push_back("FACIAL NONE TASHE GOATEE BEARD");
  draft.lists.push_back("SKIN FAIR TAN ORIENTAL PACIFIC DARK");
  draft.lists.push_back("HAIRCOL BLONDE BROWN BLACK GINGER");
  draft.lists.push_back("HAIRSTY BALD STUBBLE SHORT");
  return draft;
}

// The first folder name found decides, and a path with none of the three is a standard body. The
// slashes keep a file name that merely contains one of the words from matching.
BODY_SHAPE shape_of(const std::string& path) {
  if (path.find("/thin/") != std::string::npos) return SHAPE_THIN;
  if (path.find("/large/") != std::string::npos) return SHAPE_LARGE;
  if (path.find("/officials/") != std::string::npos) return SHAPE_REFEREE;
  return SHAPE_STANDARD;
}

// The distinct body files with the level each is first used at.
std::vector<std::pair<std::string, int32_t>> body_files() {
  std::vector<std::pair<std::string, int32_t>> files;
  std::set<std::string> seen;
  // The paths lie set by set with the levels in order inside each set, so the remainder is the
  // level. A path used again later is skipped, and the file is built with the detail of its first
  // use.
  for (int32_t i = 0; i < BODY_SET_COUNT * BODY_LEVEL_COUNT; ++i) {
    if (seen.insert(BODY_MODEL_PATHS[i]).second) files.push_back({BODY_MODEL_PATHS[i], i % BODY_LEVEL_COUNT});
  }
  return files;
}

void write_bodies(const MODEL_FILE_SINK& sink) {
  for (const auto& [path, level] : body_files()) write_model_draft(sink, path, body_draft(shape_of(path), level));
  // The skeleton's reader spells one of them in its own way.
  if (sink.listed != nullptr) sink.listed->push_back({SKELETON_MODEL_PATH, MANIFEST_KIND::required});
}

const SAMPLE_FAMILY body_models = model_family("body_models", write_bodies);

}  // namespace
