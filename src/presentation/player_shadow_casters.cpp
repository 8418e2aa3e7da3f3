// The shadows of players and officials at the three qualities a level of detail chooses: the whole
// body copied flat, an outline of limbs from fifteen skeleton points, or a cheaper outline from
// twelve joints. Points are world centimetres; W runs across the shadow and L along it, neither
// normalised, so the outlines narrow as the sun climbs.
#include <cmath>
#include <initializer_list>

#include "presentation/pitch_shadows.h"
#include "presentation/player_model.h"
#include "presentation/scene_lights.h"

namespace {

// The values index the 19 bone frames directly, so they must keep the skeleton's order.
enum BONE : int32_t {
  VICON01 = 0, LFEMUR = 1, LTIBIA = 2, LFOOT = 3, RFEMUR = 4, RTIBIA = 5, RFOOT = 6,
  LHUMERUS = 11, LRADIUS = 12, LHAND = 13, RHUMERUS = 15, RRADIUS = 16, RHAND = 17,
};

VECTOR_3D lowered(const VECTOR_3D& p, float by) { return VECTOR_3D(p.x, p.y - by, p.z); }
VECTOR_3D midpoint(const VECTOR_3D& a, const VECTOR_3D& b) { return (a + b) * 0.5f; }
float ground_dot(const VECTOR_3D& a, const VECTOR_3D& b) { return a.x * b.x + a.z * b.z; }

// The unit vector across the ground line from one point to another, none for a line of no length.
VECTOR_3D across_unit(const VECTOR_3D& from, const VECTOR_3D& to) {
  // A quarter turn on the ground: from 0, 0 to 3, 4 in x and z gives -4, 3, and after division by
  // the length 5 the result is -0.8, 0.6.
  const VECTOR_3D m(-(to.z - from.z), 0.0f, to.x - from.x);
  const float length = std::sqrt(m.x * m.x + m.z * m.z);
  return length > 0.0f ? m / length : VECTOR_3D();
}

}  // namespace

void PITCH_SHADOWS::cast_model_shadow(const PLAYER_MODEL& model, int32_t slot, int32_t, const MODEL_BONE_FRAME* frames) {
  if (enabled == 0 || slot == -1 || quality_list == nullptr || slot < 0 || slot >= SHADOW_SLOTS) return;
  // The slot is checked before it is used as an index. A quality other than 0, 1 or 2 casts
  // nothing.
  switch (quality_list[slot]) {
    case 0: cast_full_player_shadow(model, frames); break;
    case 1: cast_limb_player_shadow(frames); break;
    case 2: cast_simple_player_shadow(frames); break;
    default: break;
  }
}

void PITCH_SHADOWS::cast_full_player_shadow(const PLAYER_MODEL& model, const MODEL_BONE_FRAME* frames) {
  // Works from the posed packets, not the frames, of which only the root position is used. In
  // software the flexi count is 0 and the skin is already in the rigid packet.
  cast_copied_shadow(model.rigid, model.rigid_count, model.flexi, model.flexi_count, frames[VICON01].position);
}

void PITCH_SHADOWS::cast_limb_player_shadow(const MODEL_BONE_FRAME* frames) {
  if (enabled == 0 || casting == 0 || packet_count == 0) return;
  const VECTOR_3D& root = frames[VICON01].position;
  for (int32_t light = 0; light < get_light_count(); ++light) {
    VECTOR_3D l;
    if (!shadow_light_direction(light, root, l)) continue;
    // L is the light's direction on the ground and W is L turned by a quarter, both of the same
    // length. With l.x at 0.6 and l.z at 0, an offset of W * 16 is 9.6 cm.
    const VECTOR_3D L(l.x, 0.0f, l.z);
    const VECTOR_3D W(-l.z, 0.0f, l.x);
    // Divisor for the measurements along W below; dividing a dot product by it gives a distance
    // counted in lengths of W.
    const float w2 = ground_dot(W, W);
    // A light straight down gives the outline no across-vector.
    if (!(w2 > 0.0f)) continue;
    const VECTOR_3D landing = shadow_landing(root, l);
    PITCH_FACET facet;
    // The packet and facet are chosen once, from where the root's shadow lands, and serve the
    // whole outline. It adds 33 vertices and 29 triangles, below the 45 passed here.
    select_shadow_packet(landing.x, 0.0f, landing.z, facet, 45, 45);
    if (current_packet == nullptr) continue;
    const VECTOR_3D& lh = frames[LHUMERUS].position;
    const VECTOR_3D& rh = frames[RHUMERUS].position;
    const VECTOR_3D shoulders = midpoint(lh, rh);
    // The order matters, as the code below uses bare numbers: 0 to 2 right leg, 3 to 5 left leg, 6
    // and 7 the lower foot points, 8 to 10 right arm, 11 to 13 left arm, 14 the base of the head.
    const VECTOR_3D source[15] = {frames[RFEMUR].position, frames[RTIBIA].position, lowered(frames[RFOOT].position, 5),
                                  frames[LFEMUR].position, frames[LTIBIA].position, lowered(frames[LFOOT].position, 5),
                                  lowered(frames[RFOOT].position, 15), lowered(frames[LFOOT].position, 15),
                                  rh, frames[RRADIUS].position, frames[RHAND].position,
                                  lh, frames[LRADIUS].position, frames[LHAND].position,
                                  VECTOR_3D(shoulders.x, (lh.y + rh.y) * 0.5f - 2.0f, shoulders.z)};
    VECTOR_3D p[15];
    for (int32_t i = 0; i < 15; ++i) p[i] = shadow_landing(source[i], l);
    const int32_t start = current_packet->vertex_count;
    // The triangles name vertices by these three bases: legs and hips fill 15, torso and arms the
    // next 12, the head the last 6. Adding or removing a put shifts the later ones and the bases
    // with them.
    const int32_t c = start, a = start + 15, h = start + 27;
    auto put = [this](const VECTOR_3D& v) { add_vertex(v.x, v.z); };
    // Legs and feet, then the hips.
    put(p[6] - W * 16), put(p[6] + W * 16), put(p[2] + W * 8), put(p[2] - W * 8);
    add_triangle(c + 0, c + 1, c + 2), add_triangle(c + 2, c + 3, c + 0);
    put(p[1] - W * 11), put(p[1] + W * 11);
    add_triangle(c + 4, c + 3, c + 2), add_triangle(c + 2, c + 5, c + 4);
    put(p[7] - W * 16), put(p[7] + W * 16), put(p[5] + W * 8), put(p[5] - W * 8);
    add_triangle(c + 6, c + 7, c + 8), add_triangle(c + 8, c + 9, c + 6);
    put(p[4] - W * 11), put(p[4] + W * 11);
    add_triangle(c + 10, c + 9, c + 8), add_triangle(c + 8, c + 11, c + 10);
    const VECTOR_3D hips = midpoint(p[0], p[3]);
    // Half the hip width in lengths of W. With W 0.6 long, w2 is 0.36; hips 12 cm to either side
    // give 14.4 / 0.72 = 20, and W * 20 is 12 cm again. The extra 10 below widens the corners
    // beyond the joints.
    const float hip_half = std::fabs(ground_dot(p[0], W) - ground_dot(p[3], W)) / (2.0f * w2);
    const VECTOR_3D c13 = hips + W * (hip_half + 10), c14 = hips - W * (hip_half + 10);
    put(hips - L * 20), put(c13), put(c14);
    add_triangle(c + 13, c + 12, c + 11), add_triangle(c + 13, c + 12, c + 5), add_triangle(c + 14, c + 4, c + 12);
    add_triangle(c + 14, c + 10, c + 12), add_triangle(c + 12, c + 4, c + 5), add_triangle(c + 12, c + 10, c + 11);
    add_triangle(c + 13, c + 14, c + 12);
    // Torso and arms, joined to the hip corners.
    const VECTOR_3D s = midpoint(p[8], p[11]);
    const float right = ground_dot(p[8], W) / w2, left = ground_dot(p[11], W) / w2;
    const float half = std::fabs(right - left) / 2.0f;
    const VECTOR_3D a0 = s - W * (half + 13), a1 = s + W * (half + 13);
    put(a0), put(a1);
    add_triangle(a + 0, c + 14, c + 13), add_triangle(c + 13, a + 1, a + 0);
    // Points two thirds of the way from the hip corners up to the shoulder corners, where the
    // undersides of the arms join the torso.
    put(c14 + (a0 - c14) * 0.666f), put(c13 + (a1 - c13) * 0.666f);
    // The elbows are widened across the line from hand to head base by a unit vector, so these 8
    // cm do not change with the sun's height. On a line of no length both elbow points coincide.
    const VECTOR_3D m_right = across_unit(p[10], p[14]);
    const VECTOR_3D m_left = across_unit(p[13], p[14]);
    put(p[9] + m_right * 8), put(p[9] - m_right * 8), put(p[12] + m_left * 8), put(p[12] - m_left * 8);
    // The shoulder corner a0 lies on the low side along W. With right at -20 and left at 20 the
    // right arm joins a0 and the left a1; seen from the other side they swap, or the arms would
    // cross the chest.
    if (right < left) {
      add_triangle(a + 5, a + 2, a + 0), add_triangle(a + 5, a + 4, a + 2);
      add_triangle(a + 7, a + 6, a + 1), add_triangle(a + 1, a + 3, a + 7);
    } else {
      add_triangle(a + 5, a + 4, a + 1), add_triangle(a + 1, a + 3, a + 5);
      add_triangle(a + 7, a + 2, a + 0), add_triangle(a + 7, a + 6, a + 2);
    }
    put(p[10] + L * 8), put(p[10] - L * 8);
    add_triangle(a + 4, a + 5, a + 9), add_triangle(a + 9, a + 8, a + 4);
    put(p[13] + L * 8), put(p[13] - L * 8);
    add_triangle(a + 6, a + 7, a + 11), add_triangle(a + 11, a + 10, a + 6);
    // The head.
    const VECTOR_3D& q = p[14];
    // The head extends along L from its base: 9 to each side at the base, 12 at 20 and 8 at the
    // top, 28 out.
    put(q - W * 9), put(q + W * 9), put(q + L * 20 - W * 12), put(q + L * 20 + W * 12), put(q + L * 28 - W * 8),
        put(q + L * 28 + W * 8);
    add_triangle(h + 0, h + 4, h + 2), add_triangle(h + 1, h + 3, h + 5), add_triangle(h + 5, h + 4, h + 0);
    add_triangle(h + 5, h + 0, h + 1);
    // Starts at the first vertex of this outline, so it has to wait until all of them have been
    // added.
    map_shadow_texcoords(start, facet);
  }
}

// Uses the joints themselves as corners for the limbs, without widths, so only the head needs W
// and L. Nothing is divided by their length, and a light straight down merely shrinks the head to
// a point.
void PITCH_SHADOWS::cast_simple_player_shadow(const MODEL_BONE_FRAME* frames) {
  if (enabled == 0 || casting == 0 || packet_count == 0) return;
  const VECTOR_3D& root = frames[VICON01].position;
  // The positions in this list are the vertex numbers in the triangle table below.
  constexpr int32_t JOINTS[12] = {RHUMERUS, LHUMERUS, RRADIUS, RHAND, LRADIUS, LHAND,
                                  RFEMUR,   RTIBIA,   RFOOT,   LFEMUR, LTIBIA, LFOOT};
  for (int32_t light = 0; light < get_light_count(); ++light) {
    VECTOR_3D l;
    if (!shadow_light_direction(light, root, l)) continue;
    const VECTOR_3D L(l.x, 0.0f, l.z);
    const VECTOR_3D W(-l.z, 0.0f, l.x);
    const VECTOR_3D landing = shadow_landing(root, l);
    PITCH_FACET facet;
    select_shadow_packet(landing.x, 0.0f, landing.z, facet, 24, 24);
    if (current_packet == nullptr) continue;
    const int32_t start = current_packet->vertex_count;
    VECTOR_3D s[12];
    for (int32_t i = 0; i < 12; ++i) {
      s[i] = shadow_landing(frames[JOINTS[i]].position, l);
      add_vertex(s[i].x, s[i].z);
    }
    // Vertices 12 and 13, halfway down each side between shoulder and hip; they give the upper
    // arms a third corner on the body.
    const VECTOR_3D s12 = midpoint(s[0], s[6]), s13 = midpoint(s[1], s[9]);
    add_vertex(s12.x, s12.z);
    add_vertex(s13.x, s13.z);
    const VECTOR_3D q = shadow_landing(midpoint(frames[RHUMERUS].position, frames[LHUMERUS].position), l);
    for (const VECTOR_3D& v : {q - W * 9, q + W * 9, q + L * 20 - W * 12, q + L * 20 + W * 12, q + L * 28 - W * 8,
                               q + L * 28 + W * 8}) {
      add_vertex(v.x, v.z);
    }
    // Vertices 14 to 19 are the head, in the order of the loop above. The highest number, 19,
    // matches the 20 vertices added.
    constexpr int32_t TRIANGLES[14][3] = {{0, 1, 9},  {0, 2, 3},   {1, 4, 5},    {0, 6, 9},    {6, 7, 8},
                                          {9, 10, 11}, {6, 9, 7},  {9, 6, 10},   {0, 2, 12},   {1, 4, 13},
                                          {14, 18, 16}, {15, 17, 19}, {19, 18, 14}, {19, 14, 15}};
    for (const auto& t : TRIANGLES) add_triangle(start + t[0], start + t[1], start + t[2]);
    // The 14 is the number of rows in the table and must change with it. The table's corner order
    // is fixed, while the joints may land in either turning sense as the player moves.
    fix_shadow_winding(14);
    map_shadow_texcoords(start, facet);
  }
}
