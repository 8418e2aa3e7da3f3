/*
 * Builds one frame in memory: each part of the stadium gathers triangles in a BUILDER, which sets
 * their winding, colours and indices, then appends the finished draw to the scene. Distances are
 * world units with the ground at y 0 and up negative. The order of the calls in stadium_scene is
 * the order of the draws, so blended clouds, stripes and shadows come after what they tint.
 * Texture 0 in a draw means the atlas, which stadium_scene puts first in the list.
 */
#include "engine_demo/stadium_scene.h"

#include <cmath>

#include "engine_demo/engine_fixtures.h"

namespace {

struct P3 {
  float x, y, z;
};
P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 scaled(P3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
P3 cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The vector must have some length: a zero one divides by zero and gives NaN in every part.
P3 unit(P3 a) { return scaled(a, 1.0f / std::sqrt(dot(a, a))); }

// World x runs to the left of the screen and y downward; the camera looks along +z and down.
constexpr P3 EYE{0, -700, -1700};
constexpr P3 TARGET{0, -60, 500};
// Points from a surface towards the light, so its negative y means the light is overhead. Only box
// uses it; the other parts carry fixed colours.
const P3 TO_LIGHT = unit(P3{-0.4f, -1.0f, -0.5f});

struct COLOUR {
  float r, g, b, a;
};

// A region of the atlas, as texture coordinates, kept half a texel inside its edges.
struct REGION {
  float u0, v0, u1, v1;
  float u(float f) const { return u0 + (u1 - u0) * f; }
  float v(float f) const { return v0 + (v1 - v0) * f; }
};
// Half a texel of a 256-wide atlas. CROWD therefore runs from texel 0.5 to 127.5, the centres of
// its outer texels, so filtering does not mix in the neighbouring region.
constexpr float HALF = 0.5f / 256.0f;
constexpr REGION CROWD{0 + HALF, 0 + HALF, 0.5f - HALF, 0.25f - HALF};
constexpr REGION BOARDS{0.5f + HALF, 0 + HALF, 1 - HALF, 0.25f - HALF};
constexpr REGION GRASS{0 + HALF, 0.25f + HALF, 0.5f - HALF, 0.5f - HALF};
constexpr REGION HOME_KIT{0 + HALF, 0.5f + HALF, 0.5f - HALF, 0.75f - HALF};
constexpr REGION AWAY_KIT{0.5f + HALF, 0.5f + HALF, 1 - HALF, 0.75f - HALF};
constexpr REGION SKIN{0 + HALF, 0.75f + HALF, 1 - HALF, 1 - HALF};

struct VERTEX {
  P3 p;
  float u, v;
  COLOUR c;
};

// Vertices are not shared between triangles, so a draw has as many vertices as indices. The
// largest here is the shadows with 594, well under the 5000 a recording may hold.
struct BUILDER {
  RECORDED_DRAW draw;
  explicit BUILDER(int32_t texture) {
    draw.texture = texture;
    draw.colour_mode = 2;
    draw.zbuffer = 1;
    // The blend factors are stored in every draw, but alpha_blend stays 0 until the caller turns
    // it on.
    draw.blend_source = 4;
    draw.blend_destination = 5;
  }
  void add(const VERTEX& v) {
    draw.positions.insert(draw.positions.end(), {v.p.x, v.p.y, v.p.z});
    draw.uv.insert(draw.uv.end(), {v.u, v.v});
    // Clamps before rounding, because a value outside 0 to 1 would not fit the byte. An alpha of
    // 0.55 becomes 140.25 and is stored as 140.
    const auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, f)) * 255.0f)); };
    draw.colours.insert(draw.colours.end(), {byte(v.c.r), byte(v.c.g), byte(v.c.b), byte(v.c.a)});
    // The size is read before the push, so vertex n gets index n. This holds only while each call
    // adds exactly one vertex and one index.
    draw.indices.push_back(static_cast<uint32_t>(draw.indices.size()));
  }
  // Wound so that the face turned towards `facing` runs clockwise on the screen (the side drawn).
  void triangle(VERTEX a, VERTEX b, VERTEX c, P3 facing) {
    // The corners are copies, so the swap leaves the caller's alone. For a shadow's first
    // triangle, edges (60, 0, 0) and (30, 0, 77.9) give a cross product with y about -4677;
    // against facing (0, -1, 0) that is positive, so the order stays.
    if (dot(cross(b.p - a.p, c.p - a.p), facing) < 0.0f) std::swap(b, c);
    add(a);
    add(b);
    add(c);
  }
  // A quad seen from the eye: corners in order round it.
  void quad(const VERTEX& a, const VERTEX& b, const VERTEX& c, const VERTEX& d) {
    // Both halves share the diagonal a to c and one facing, so a flat quad winds the same way
    // throughout. Either direction round the corners works, but a crossed order would not. The
    // winding suits EYE alone; from behind, the quad would be culled.
    triangle(a, b, c, EYE - a.p);
    triangle(a, c, d, EYE - a.p);
  }
};

COLOUR shade(COLOUR base, float light) { return {base.r * light, base.g * light, base.b * light, base.a}; }

// The generator's own random numbers, so the scene is the same on every run.
struct SEQUENCE {
  uint32_t s = 2024;
  float next() {
    // The product wraps at 32 bits by design. Dropping the low 8 bits leaves 24, which a float
    // holds exactly, so the result is at least 0 and never reaches 1.
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  }
};

void sky(RECORDED_SCENE& scene) {
  BUILDER b(-1);
  const COLOUR top{0.20f, 0.35f, 0.75f, 1}, low{0.70f, 0.80f, 0.95f, 1};
  // The bands blend by their number, not their height: y -3500 is the third edge, so t is 0.5 and
  // red is 0.45. The last edge lies far below the ground, leaving no gap under the horizon.
  const float ys[5] = {-12000, -7000, -3500, -1000, 30000};
  for (int32_t i = 0; i < 4; ++i) {
    const float t0 = static_cast<float>(i) / 4.0f, t1 = static_cast<float>(i + 1) / 4.0f;
    const COLOUR c0{top.r + (low.r - top.r) * t0, top.g + (low.g - top.g) * t0, top.b + (low.b - top.b) * t0, 1};
    const COLOUR c1{top.r + (low.r - top.r) * t1, top.g + (low.g - top.g) * t1, top.b + (low.b - top.b) * t1, 1};
    b.quad({{-16000, ys[i], 12000}, 0, 0, c0}, {{16000, ys[i], 12000}, 0, 0, c0}, {{16000, ys[i + 1], 12000}, 0, 0, c1},
           {{-16000, ys[i + 1], 12000}, 0, 0, c1});
  }
  scene.draws.push_back(b.draw);
  // Thin cloud over it, blended.
  BUILDER clouds(-1);
  clouds.draw.alpha_blend = 1;
  SEQUENCE random;
  for (int32_t i = 0; i < 12; ++i) {
    // Each cloud draws four numbers in this order: x, y, half width, half height. Adding or
    // reordering a call changes every later cloud.
    const float x = -9000.0f + 18000.0f * random.next(), y = -6500.0f + 5000.0f * random.next();
    const float w = 2500.0f + 3000.0f * random.next(), h = 700.0f + 900.0f * random.next();
    const COLOUR edge{1, 1, 1, 0.15f}, core{1, 1, 1, 0.45f};
    const VERTEX centre{{x, y, 11900}, 0, 0, core};
    const VERTEX ring[4] = {{{x - w, y, 11900}, 0, 0, edge}, {{x, y - h, 11900}, 0, 0, edge}, {{x + w, y, 11900}, 0, 0, edge},
                            {{x, y + h, 11900}, 0, 0, edge}};
    // Four triangles fan out from the denser centre to make a diamond, and the remainder closes
    // the ring. At z 11900 they lie just in front of the sky at 12000.
    for (int32_t k = 0; k < 4; ++k) clouds.triangle(centre, ring[k], ring[(k + 1) % 4], EYE - centre.p);
  }
  scene.draws.push_back(clouds.draw);
}

// The walls behind the stands, grey concrete in shade.
void walls(RECORDED_SCENE& scene) {
  BUILDER b(-1);
  const COLOUR top{0.45f, 0.45f, 0.5f, 1}, foot{0.25f, 0.25f, 0.3f, 1};
  // The foot is at y 200, below the ground, so no gap shows there. The wall stands behind the last
  // step of the back stand, which ends at z 3160.
  b.quad({{-3400, 200, 3300}, 0, 0, foot}, {{3400, 200, 3300}, 0, 0, foot}, {{3400, -1000, 3300}, 0, 0, top},
         {{-3400, -1000, 3300}, 0, 0, top});
  for (float side : {-1.0f, 1.0f}) {
    b.quad({{side * 2400, 200, -1800}, 0, 0, foot}, {{side * 2400, 200, 3300}, 0, 0, foot}, {{side * 2400, -1000, 3300}, 0, 0, top},
           {{side * 2400, -1000, -1800}, 0, 0, top});
  }
  scene.draws.push_back(b.draw);
}

// Steps of crowd: each a riser facing the pitch and a tread on top, in segments along the stand.
void stand(RECORDED_SCENE& scene, P3 origin, P3 along, P3 back, int32_t steps, int32_t segments, float rise) {
  BUILDER b(0);
  for (int32_t k = 0; k < steps; ++k) {
    const float light = 0.55f + 0.45f * static_cast<float>(k) / static_cast<float>(steps);
    const COLOUR low{light * 0.8f, light * 0.8f, light * 0.8f, 1}, high{light, light, light, 1};
    // Each step starts where the tread before it ended, one `back` further and one rise higher. In
    // the back stand, step 2 starts at z 2720 and y -300.
    const P3 foot = origin + scaled(back, static_cast<float>(k)) + P3{0, -rise * static_cast<float>(k), 0};
    const P3 up{0, -rise, 0};
    for (int32_t s = 0; s < segments; ++s) {
      const P3 a = foot + scaled(along, static_cast<float>(s)), c = foot + scaled(along, static_cast<float>(s + 1));
      const float u0 = CROWD.u(0.0f), u1 = CROWD.u(1.0f);
      // Neighbouring steps take different quarters of the crowd picture, repeating after four:
      // step 5 uses the second quarter. Every segment spans the region's full width.
      const float v0 = CROWD.v(static_cast<float>(k % 4) / 4.0f), v1 = CROWD.v(static_cast<float>(k % 4 + 1) / 4.0f);
      b.quad({a, u0, v1, low}, {c, u1, v1, low}, {c + up, u1, v0, high}, {a + up, u0, v0, high});
      b.quad({a + up, u0, v1, high}, {c + up, u1, v1, high}, {c + up + back, u1, v0, low}, {a + up + back, u0, v0, low});
    }
  }
  scene.draws.push_back(b.draw);
}

void boards(RECORDED_SCENE& scene) {
  BUILDER b(0);
  const COLOUR lit{1, 1, 1, 1}, dim{0.75f, 0.75f, 0.8f, 1};
  for (int32_t i = 0; i < 16; ++i) {
    const float x0 = -1600.0f + 200.0f * static_cast<float>(i), x1 = x0 + 200.0f;
    // Each panel shows one quarter of the boards region, so the sequence repeats every four
    // panels; panel 5 shows the second quarter.
    const float u0 = BOARDS.u(static_cast<float>(i % 4) / 4.0f), u1 = BOARDS.u(static_cast<float>(i % 4 + 1) / 4.0f);
    b.quad({{x0, 0, 2450}, u0, BOARDS.v1, dim}, {{x1, 0, 2450}, u1, BOARDS.v1, dim}, {{x1, -90, 2450}, u1, BOARDS.v0, lit},
           {{x0, -90, 2450}, u0, BOARDS.v0, lit});
  }
  for (float side : {-1.0f, 1.0f}) {
    for (int32_t i = 0; i < 8; ++i) {
      const float z0 = -500.0f + 370.0f * static_cast<float>(i), z1 = z0 + 370.0f;
      const float u0 = BOARDS.u(static_cast<float>(i % 4) / 4.0f), u1 = BOARDS.u(static_cast<float>(i % 4 + 1) / 4.0f);
      b.quad({{side * 1650, 0, z0}, u0, BOARDS.v1, dim}, {{side * 1650, 0, z1}, u1, BOARDS.v1, dim},
             {{side * 1650, -90, z1}, u1, BOARDS.v0, lit}, {{side * 1650, -90, z0}, u0, BOARDS.v0, lit});
    }
  }
  scene.draws.push_back(b.draw);
}

// The grass, darker with distance, then every other stripe mown lighter over it, blended.
void pitch(RECORDED_SCENE& scene) {
  BUILDER b(0);
  for (int32_t j = 0; j < 10; ++j) {
    const float z0 = -900.0f + 340.0f * static_cast<float>(j), z1 = z0 + 340.0f;
    const float tone = 0.85f;
    // The far edge of a row uses the same formula as the near edge of the next, so the shading
    // meets without a seam. It falls from 1.0 at the front to 0.7 at the back.
    const float near0 = 1.0f - 0.3f * static_cast<float>(j) / 10.0f, near1 = 1.0f - 0.3f * static_cast<float>(j + 1) / 10.0f;
    const COLOUR c0{tone * near0, tone * near0, tone * near0, 1}, c1{tone * near1, tone * near1, tone * near1, 1};
    for (int32_t i = 0; i < 8; ++i) {
      const float x0 = -1650.0f + 412.5f * static_cast<float>(i), x1 = x0 + 412.5f;
      // Every tile maps the whole grass region again, since a region inside an atlas cannot repeat
      // by wrapping its coordinates.
      b.quad({{x0, 0, z0}, GRASS.u0, GRASS.v1, c0}, {{x1, 0, z0}, GRASS.u1, GRASS.v1, c0}, {{x1, 0, z1}, GRASS.u1, GRASS.v0, c1},
             {{x0, 0, z1}, GRASS.u0, GRASS.v0, c1});
    }
  }
  scene.draws.push_back(b.draw);
  // Texture and blending belong to a whole draw, so the stripes need their own, added after the
  // grass. Their edges fall on the edges of the grass rows.
  BUILDER stripes(-1);
  stripes.draw.alpha_blend = 1;
  const COLOUR mown{0.8f, 1.0f, 0.7f, 0.18f};
  for (int32_t j = 0; j < 10; j += 2) {
    const float z0 = -900.0f + 340.0f * static_cast<float>(j), z1 = z0 + 340.0f;
    for (int32_t i = 0; i < 4; ++i) {
      const float x0 = -1650.0f + 825.0f * static_cast<float>(i), x1 = x0 + 825.0f;
      stripes.quad({{x0, 0, z0}, 0, 0, mown}, {{x1, 0, z0}, 0, 0, mown}, {{x1, 0, z1}, 0, 0, mown}, {{x0, 0, z1}, 0, 0, mown});
    }
  }
  scene.draws.push_back(stripes.draw);
}

struct FIGURE {
  // `kit` points at one of the constant regions above and is not owned.
  P3 foot;
  const REGION* kit;
};

// A box of six faces, each wound to face outwards; the device's back-face test keeps the near half.
void box(BUILDER& b, P3 low, P3 high, const REGION& region, COLOUR base, float bottom_light) {
  // `low` holds the smaller coordinates, so low.y is the top of the box. The box needs thickness
  // on every axis, or the face directions and the height below divide by zero.
  const P3 centre = scaled(low + high, 0.5f);
  const P3 corner[8] = {{low.x, low.y, low.z},  {high.x, low.y, low.z},  {high.x, high.y, low.z},  {low.x, high.y, low.z},
                        {low.x, low.y, high.z}, {high.x, low.y, high.z}, {high.x, high.y, high.z}, {low.x, high.y, high.z}};
  // Corners go round each face, so the first and third are opposite and their midpoint is the
  // face's centre. The four upright faces list their upper corners first, which gives those v0.
  static const int32_t faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {4, 5, 1, 0}, {3, 2, 6, 7}};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& f : faces) {
    const P3 mid = scaled(corner[f[0]] + corner[f[2]], 0.5f);
    const P3 out = mid - centre;
    // Faces turned away from the light keep 0.4. The top face has a dot product of about 0.84 and
    // gets about 0.91.
    const float light = 0.4f + 0.6f * std::fmax(0.0f, dot(unit(out), TO_LIGHT));
    VERTEX v[4];
    for (int32_t i = 0; i < 4; ++i) {
      const P3 p = corner[f[i]];
      // Lower corners a little darker, so every face is Gouraud shaded.
      const float height = (high.y - p.y) / (high.y - low.y);
      v[i] = {p, region.u(uv[i][0]), region.v(uv[i][1]), shade(base, light * (bottom_light + (1 - bottom_light) * (1 - height)))};
    }
    // Uses triangle with the outward direction, because quad would turn the hidden faces towards
    // the eye and they would no longer be culled.
    b.triangle(v[0], v[1], v[2], out);
    b.triangle(v[0], v[2], v[3], out);
  }
}

void figure(RECORDED_SCENE& scene, const FIGURE& f) {
  // One draw per figure, of 216 vertices. All 33 together would have 7128, more than
  // scene_recording_read accepts.
  BUILDER b(0);
  const COLOUR white{1, 1, 1, 1};
  const P3 p = f.foot;
  // The kit picture is split across the middle: the upper half clothes body and arms, the lower
  // half the legs.
  const REGION legs{f.kit->u0, f.kit->v(0.5f), f.kit->u1, f.kit->v1};
  const REGION shirt{f.kit->u0, f.kit->v0, f.kit->u1, f.kit->v(0.5f)};
  box(b, p + P3{-22, -90, -10}, p + P3{-4, 0, 10}, legs, white, 0.7f);
  box(b, p + P3{4, -90, -10}, p + P3{22, 0, 10}, legs, white, 0.7f);
  box(b, p + P3{-26, -150, -13}, p + P3{26, -90, 13}, shirt, white, 0.8f);
  box(b, p + P3{-38, -148, -8}, p + P3{-26, -95, 8}, shirt, white, 0.8f);
  box(b, p + P3{26, -148, -8}, p + P3{38, -95, 8}, shirt, white, 0.8f);
  box(b, p + P3{-11, -178, -11}, p + P3{11, -152, 11}, SKIN, white, 0.9f);
  scene.draws.push_back(b.draw);
}

// Each figure's shadow: a flattened six-sided disc lifted clear of the grass's depth, thrown
// towards the camera by a light behind the players.
void shadows(RECORDED_SCENE& scene, const FIGURE* figures, int32_t count) {
  BUILDER b(-1);
  b.draw.alpha_blend = 1;
  const COLOUR dark{0, 0, 0, 0.55f};
  for (int32_t n = 0; n < count; ++n) {
    const P3 c = figures[n].foot + P3{20, -12, -45};
    VERTEX ring[6];
    for (int32_t i = 0; i < 6; ++i) {
      // A sixth of a turn in radians, so six steps close the ring.
      const float a = static_cast<float>(i) * 1.0471976f;
      ring[i] = {c + P3{60 * std::cos(a), 0, 90 * std::sin(a)}, 0, 0, dark};
    }
    const VERTEX centre{c, 0, 0, dark};
    for (int32_t i = 0; i < 6; ++i) b.triangle(centre, ring[i], ring[(i + 1) % 6], P3{0, -1, 0});
  }
  scene.draws.push_back(b.draw);
}

}  // namespace

RECORDED_SCENE stadium_scene() {
  RECORDED_SCENE scene;
  scene.eye[0] = EYE.x;
  scene.eye[1] = EYE.y;
  scene.eye[2] = EYE.z;
  scene.target[0] = TARGET.x;
  scene.target[1] = TARGET.y;
  scene.target[2] = TARGET.z;
  scene.textures.push_back({FIXTURE_ATLAS, 0});
  sky(scene);
  walls(scene);
  stand(scene, P3{-2600, 0, 2500}, P3{650, 0, 0}, P3{0, 0, 110}, 6, 8, 150);
  stand(scene, P3{-1700, 0, -1000}, P3{0, 0, 1150}, P3{-110, 0, 0}, 5, 3, 150);
  stand(scene, P3{1700, 0, 2450}, P3{0, 0, -1150}, P3{110, 0, 0}, 5, 3, 150);
  boards(scene);
  pitch(scene);
  // Two teams of fifteen and three officials, spread over the near two thirds of the pitch.
  FIGURE figures[33];
  // A fresh sequence, so the number of clouds does not affect where the players stand. Each figure
  // takes two numbers, x then z.
  SEQUENCE random;
  for (int32_t i = 0; i < 33; ++i) {
    const float x = -1000.0f + 2000.0f * random.next(), z = -400.0f + 2200.0f * random.next();
    // Figures 0 to 14 wear the home kit and 15 to 29 the away kit; the last three borrow the
    // boards region.
    figures[i] = {P3{x, 0, z}, i < 15 ? &HOME_KIT : (i < 30 ? &AWAY_KIT : &BOARDS)};
  }
  shadows(scene, figures, 33);
  for (const FIGURE& f : figures) figure(scene, f);
  return scene;
}
