// Model instances on both renderers, from small models written with the generator's writer: the
// packets by texture page, the texture lookups, alpha-masked textures, the placement of the vertices
// and their reversed triangles, the colour modes and the lighting (held to 0..255), the alpha
// gradient, recolouring, queuing and the files that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/render_states.h"
#include "engine/texture_manager.h"
#include "model_fixtures.h"
#include "presentation/model_instance.h"
#include "presentation/model_loader.h"
#include "scene_support.h"

namespace {

// Multiplying by white leaves the light or texture unchanged, so tests that don't study colour use
// it for every vertex.
const QRM_COLOUR WHITE{1, 1, 1};
constexpr VECTOR_3D RIGHT(1, 0, 0);
constexpr VECTOR_3D UP(0, 1, 0);
constexpr VECTOR_3D FORWARD(0, 0, 1);
// Panels face down the negative z axis, the side where the queuing test puts its camera at z =
// -1000.
constexpr VECTOR_3D TOWARD_CAMERA(0, 0, -1);

// One object of four vertices and two triangles. The x offset keeps several squares in one model
// apart, and the vertex and triangle counts expected below are multiples of these.
MODEL_PART square(const std::string& texture, const std::string& name, float x, QRM_COLOUR colour = WHITE) {
  return panel_part(texture, name, VECTOR_3D(x, 0, 0), RIGHT, UP, 10, 10, colour, TOWARD_CAMERA);
}

// A fan of n vertices round a centre, all in one texture.
MODEL_PART fan(const std::string& texture, const std::string& name, int32_t n) {
  MODEL_PART part;
  part.texture_name = texture;
  part.object_name = part.part_name = name;
  for (int32_t i = 0; i < n; ++i) {
    // A full turn split into n steps, so ten vertices stand 36 degrees apart and vertex 0 lies at
    // (20, 0, 0).
    const float angle = 6.2831855f * static_cast<float>(i) / static_cast<float>(n);
    part.add_vertex(VECTOR_3D(20 * std::cos(angle), 20 * std::sin(angle), 0), {0, 0}, WHITE);
  }
  // Every triangle starts at vertex 0, which gives n - 2 of them. A fan of 10 has 8 triangles, so
  // an object that follows it in the same packet has its indices from 8 * 3 = 24 on.
  for (int32_t i = 1; i + 1 < n; ++i) part.add_face(0, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1), TOWARD_CAMERA);
  return part;
}

// Gives the name back so that a call can stand directly in the build's argument list. A failed
// write is recorded without stopping the test.
std::string write_model(const std::string& name, const std::vector<MODEL_PART>& parts) {
  MODEL_DRAFT draft;
  draft.version = 2;
  draft.parts = parts;
  EXPECT_TRUE(write_draft_file(name, draft));
  return name;
}

// The parameter picks the renderer, 0 for hardware and 1 for software. Each test therefore runs
// against both and branches on software() where the packets differ.
class ModelInstance : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    scene.start(GetParam());
    // A.TGA exists only in the default folder, while PLAYER.TGA also has a copy in kit/ and B.TGA
    // one in second/. The lookup cases depend on exactly this layout to tell which folder was
    // used.
    for (const char* name : {"A.TGA", "B.TGA", "PLAYER.TGA"}) scene_test::write_texture(std::string("game/data/textures/") + name, 90, 90, 90);
    scene_test::write_texture("game/data/textures/#MASK_ALPHA_LEAF.TGA", 0, 255, 0, true);
    scene_test::write_texture("kit/PLAYER.TGA", 10, 10, 200);
    scene_test::write_texture("second/B.TGA", 10, 200, 10);
  }
  void TearDown() override { scene.stop(); }
  bool software() const { return GetParam() != 0; }
  int32_t page_texture(const DRAW_PACKET& packet) const { return render_list.pages[packet.page].texture; }
  // A packet holds a page index, not a texture, so its path is reached through the render list.
  const char* page_name(const DRAW_PACKET& packet) const { return render_list.pages[packet.page].name; }
  scene_test::SCENE_FIXTURE scene;
};

// Colour-keyed on either renderer: the software page's key, or the device texture's key or alpha.
bool loaded_keyed(int32_t row) {
  if (is_software() != 0) return texture_is_keyed(row) != 0;
  const platform::SURFACE* surface = texture_list_get_texture(texture_name(row));
  return surface != nullptr && (surface->has_source_key || surface->desc.format.alpha_mask != 0);
}

// Builds from a file with no shared model, kind 0, key 0 and no gradient, so a test spells out
// only what it varies. Tests that need another kind, key, shared model or gradient call build
// directly.
void build_plain(MODEL_INSTANCE& instance, const std::string& file, int32_t placement = PLACE_DYNAMIC,
                 int32_t colour_mode = COLOUR_WHITE, const VECTOR_3D* position = nullptr, const VECTOR_3D* angles = nullptr,
                 int32_t lookup = LOOKUP_FOLDER, const char* folder = nullptr) {
  instance.build(file.c_str(), folder, nullptr, 0, placement, 0, nullptr, position, angles, colour_mode, lookup, GRADIENT_NONE);
}

// Mixes letter case and puts the masked object second, so that sharing, sorting and name folding
// all have to work for the expected order to come out.
TEST_P(ModelInstance, ObjectsSharingATextureSharePacketsAndMaskedOnesComeLast) {
  const std::string file = write_model("three.qrm", {square("a.tga", "FIRST", 0), square("#mask_alpha_leaf.tga", "LEAF", 30),
                                                     square("A.TGA", "THIRD", 60), square("B.TGA", "FOURTH", 90)});
  // The texture format is global state. Loading a masked texture may need another format, so it is
  // read before and after the build to show that the build puts it back.
  int32_t bits = 0, alpha_mode = 0;
  texture_get_format(&bits, &alpha_mode);
  MODEL_INSTANCE instance;
  build_plain(instance, file);
  int32_t bits_after = 0, alpha_after = 0;
  texture_get_format(&bits_after, &alpha_after);
  EXPECT_EQ(bits_after, bits);
  EXPECT_EQ(alpha_after, alpha_mode);
  // The masked object 1 moves to the end and the others keep their file order: 0, 2, 3, then 1.
  const int32_t order[4] = {0, 2, 3, 1};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(instance.object_order[i], order[i]) << i;
  EXPECT_STREQ(instance.model->objects[1].texture_name, "#MASK_ALPHA_LEAF.TGA");
  // Four objects give three pages, because "a.tga" and "A.TGA" end up as one texture. Pages are
  // made in object order, which puts the masked one at index 2.
  ASSERT_EQ(render_list.page_count, 3);
  const int32_t masked_texture = render_list.pages[2].texture;
  EXPECT_STREQ(render_list.pages[2].name, "game/data/textures/#MASK_ALPHA_LEAF.TGA");
  EXPECT_TRUE(loaded_keyed(masked_texture));
  EXPECT_FALSE(loaded_keyed(render_list.pages[0].texture));

  if (!software()) {
    ASSERT_EQ(instance.packet_count, 3);
    // Indexed by the object's place in the file, not by its place in object_order: objects 0 and 2
    // share packet 0, object 3 has packet 1 and the masked object 1 has packet 2.
    EXPECT_EQ(instance.object_packet[0], 0);
    EXPECT_EQ(instance.object_packet[2], 0);
    EXPECT_EQ(instance.object_packet[3], 1);
    EXPECT_EQ(instance.object_packet[1], 2);
    EXPECT_EQ(instance.packets[2].kind, 1);  // whatever kind was asked for
    EXPECT_EQ(instance.packets[0].kind, 0);
    // The shared packet holds the two objects' vertices one after the other, in object order.
    const DRAW_PACKET& shared = instance.packets[0];
    ASSERT_EQ(shared.vertex_count, 8);
    EXPECT_EQ(shared.triangle_count, 4);
    // With no position given, placing a vertex only mirrors it, hence the minus sign. Vertex 4 is
    // the first one of object 2, since object 0 fills places 0 to 3.
    EXPECT_FLOAT_EQ(shared.vertices[0].x, -instance.model->objects[0].vertices[0].x);
    EXPECT_FLOAT_EQ(shared.vertices[4].x, -instance.model->objects[2].vertices[0].x);
    EXPECT_EQ(shared.facet_textures, nullptr);
  } else {
    // One packet for the whole model, its triangles naming their textures in object order.
    ASSERT_EQ(instance.packet_count, 1);
    const DRAW_PACKET& all = instance.packets[0];
    EXPECT_EQ(all.vertex_count, 16);
    ASSERT_EQ(all.facet_count, 8);
    const int32_t a = render_list.pages[0].texture, b = render_list.pages[1].texture;
    // Two triangles per square in the order 0, 2, 3, 1: four for the shared texture, two for B.TGA
    // and the masked pair last.
    const int32_t expected[8] = {a, a, a, a, b, b, masked_texture, masked_texture};
    for (int32_t t = 0; t < 8; ++t) EXPECT_EQ(all.facet_textures[t], expected[t]) << t;
    // In the mixed model above the masked triangles share the single packet. A model with nothing
    // but a masked texture gets kind 6 on the software renderer, although kind 0 was passed.
    MODEL_INSTANCE masked_only;
    build_plain(masked_only, write_model("leaf.qrm", {square("#MASK_ALPHA_LEAF.TGA", "LEAF", 0)}));
    EXPECT_EQ(masked_only.packets[0].kind, 6);
    masked_only.free();
  }
  instance.free();
}

// The page and texture are shared between instances, but the geometry is not: each instance places
// its own vertices, so they need separate storage.
TEST_P(ModelInstance, ATextureAlreadyLoadedIsFoundByItsPathAndGetsAPacketOfThisInstance) {
  const std::string file = write_model("one.qrm", {square("A.TGA", "ONE", 0)});
  MODEL_INSTANCE first, second;
  build_plain(first, file);
  build_plain(second, file);
  EXPECT_EQ(render_list.page_count, 1);
  // The second build finds the page already there and takes no further reference on the texture,
  // so the count stays at 1 with two instances alive.
  EXPECT_EQ(texture_refcount(render_list.pages[0].texture), 1);
  EXPECT_EQ(first.packets[0].page, second.packets[0].page);
  EXPECT_NE(first.packets[0].vertices, second.packets[0].vertices);
  first.free();
  second.free();
}

// One lookup to try: the texture named in the model, the lookup type, up to two folders to search,
// and the path that the page must end up with.
struct LOOKUP_CASE {
  const char* texture;
  int32_t lookup;
  const char* first;
  const char* second;
  const char* path;
};

// Covers a hit in the given folder, a hit in the second folder after a miss in the first, and the
// fall back to the default texture folder when the given folders lack the file or none is given.
TEST_P(ModelInstance, TexturesAreLookedUpByTheirLookupType) {
  const LOOKUP_CASE cases[] = {
      {"PLAYER.TGA", LOOKUP_PLAYER, nullptr, nullptr, "game/data/textures/PLAYER.TGA"},
      {"PLAYER.TGA", LOOKUP_PLAYER, "kit/", nullptr, "kit/PLAYER.TGA"},
      {"A.TGA", LOOKUP_PLAYER, "kit/", nullptr, "game/data/textures/A.TGA"},
      {"B.TGA", LOOKUP_FIRST_EXISTING, "kit/", "second/", "second/B.TGA"},
      {"A.TGA", LOOKUP_FIRST_EXISTING, "kit/", "second/", "game/data/textures/A.TGA"},
      {"B.TGA", LOOKUP_FOLDER, "second/", nullptr, "second/B.TGA"},
      {"B.TGA", LOOKUP_FOLDER, nullptr, nullptr, "game/data/textures/B.TGA"},
  };
  for (const LOOKUP_CASE& c : cases) {
    SCOPED_TRACE(c.path);
    // The same file is overwritten for each case, so every build has to read the model again to
    // see the new texture name.
    const std::string file = write_model("lookup.qrm", {square(c.texture, "ONE", 0)});
    MODEL_INSTANCE instance;
    // The first-existing lookup needs two folders, and build takes only one, so this case goes
    // through build_with_folders.
    if (c.lookup == LOOKUP_FIRST_EXISTING) {
      instance.build_with_folders(file.c_str(), c.first, c.second, 0, PLACE_DYNAMIC, 0, COLOUR_WHITE);
    } else {
      build_plain(instance, file, PLACE_DYNAMIC, COLOUR_WHITE, nullptr, nullptr, c.lookup, c.first);
    }
    EXPECT_STREQ(page_name(instance.packets[0]), c.path);
    instance.free();
  }
}

TEST_P(ModelInstance, VerticesArePlacedAndTrianglesReversed) {
  const std::string file = write_model("placed.qrm", {fan("A.TGA", "FAN", 10), square("A.TGA", "SQUARE", 50)});
  // A second, separately loaded copy serves as the reference. It holds the coordinates as the
  // loader leaves them, before any instance has placed them.
  QRM_MODEL* model = nullptr;
  load_model(file.c_str(), model);
  MODEL_INSTANCE instance;
  // Positions are in units a hundred times larger than the model's: x = 1 adds 100 before the
  // mirroring. The fan's first vertex at x = 20 therefore lands at -(100 + 20) = -120.
  const VECTOR_3D position(1, 0, 0);
  const VECTOR_3D no_turn(0, 0, 0);
  build_plain(instance, file, PLACE_DYNAMIC, COLOUR_WHITE, &position, &no_turn);
  const DRAW_PACKET& packet = instance.packets[0];
  ASSERT_EQ(packet.vertex_count, 14);
  for (int32_t v = 0; v < 10; ++v) {
    const VECTOR_3D& m = model->objects[0].vertices[v];
    // x and y change sign and z does not. The comparison is exact, so the order of the sums in the
    // build matters as well as their result.
    EXPECT_EQ(packet.vertices[v].x, -(100.0f + m.x));
    EXPECT_EQ(packet.vertices[v].y, -m.y);
    EXPECT_EQ(packet.vertices[v].z, m.z);
  }
  // The second object's first triangle (i0, i1, i2) follows the fan's 10 vertices, wound back.
  const QRM_FACE& face = model->objects[1].faces[0];
  // Skips the fan's 8 triangles of 3 indices each.
  const uint32_t* second = &packet.indices[8 * 3];
  // Indices count from the start of the packet, so the second object's are raised by the 10
  // vertices before it. Without that they would point into the fan.
  EXPECT_EQ(second[0], 10u + face.index[2]);
  EXPECT_EQ(second[1], 10u + face.index[1]);
  EXPECT_EQ(second[2], 10u + face.index[0]);
  // One pair of coordinates for each vertex, 10 for the fan and 4 for the square.
  EXPECT_EQ(packet.texcoord_count, 14);
  instance.free();

  // A quarter turn about z takes the model's x onto its y.
  MODEL_INSTANCE turned;
  // Angles are in radians. The turn sends (20, 0, 0) to (0, 20, 0), and the mirroring that follows
  // makes it (0, -20, 0), which is the (m.y, -m.x) expected below.
  const VECTOR_3D quarter(0, 0, 1.5707964f);
  build_plain(turned, file, PLACE_DYNAMIC, COLOUR_WHITE, nullptr, &quarter);
  const VECTOR_3D& m = model->objects[0].vertices[0];
  EXPECT_NEAR(turned.packets[0].vertices[0].x, m.y, 1e-4f);
  EXPECT_NEAR(turned.packets[0].vertices[0].y, -m.x, 1e-4f);
  turned.free();
  // Freed only here because m and face above refer into this model.
  free_model(model);
}

// The same offset and reversal as in the test before, with fixed numbers: (0, 1, 2) is raised by
// 10 to (10, 11, 12) and then reversed.
TEST_P(ModelInstance, TheTriangleOfASecondObjectAfterTenVerticesIsTwelveElevenTen) {
  MODEL_PART triangle;
  triangle.texture_name = "A.TGA";
  triangle.object_name = triangle.part_name = "TRIANGLE";
  triangle.add_vertex(VECTOR_3D(0, 0, 0), {0, 0}, WHITE);
  triangle.add_vertex(VECTOR_3D(10, 0, 0), {1, 0}, WHITE);
  triangle.add_vertex(VECTOR_3D(0, 10, 0), {0, 1}, WHITE);
  // Pushed straight into the list, without the facing direction that add_face takes, so the file's
  // index order is certain to be 0, 1, 2.
  triangle.faces.push_back({0, 1, 2});
  MODEL_INSTANCE instance;
  build_plain(instance, write_model("twelve.qrm", {fan("A.TGA", "FAN", 10), triangle}));
  const uint32_t* last = &instance.packets[0].indices[8 * 3];
  EXPECT_EQ(last[0], 12u);
  EXPECT_EQ(last[1], 11u);
  EXPECT_EQ(last[2], 10u);
  instance.free();
}

// One colour mode with the red, green and blue bytes expected from each renderer for the same
// model colour.
struct COLOUR_CASE {
  int32_t mode;
  uint8_t hardware[3];
  uint8_t software[3];
};

// 0.1 x 255 is 25.5 and gives 26, and 0.5 x 255 is 127.5 and gives 128. The bright mode lifts the
// dark red from 26 to 100 on the hardware renderer, leaves the two brighter channels alone, and
// changes nothing on the software renderer.
TEST_P(ModelInstance, ColourModesReadTheModelColoursInOnePrecision) {
  // 0.9 x 255 is 229.5 in single precision and rounds to even: 230.
  const COLOUR_CASE cases[] = {
      {COLOUR_WHITE, {255, 255, 255}, {255, 255, 255}},
      {COLOUR_VERTEX, {26, 128, 230}, {26, 128, 230}},
      {COLOUR_VERTEX_BRIGHT, {100, 128, 230}, {26, 128, 230}},
  };
  const std::string file = write_model("coloured.qrm", {square("A.TGA", "ONE", 0, {0.1f, 0.5f, 0.9f})});
  for (const COLOUR_CASE& c : cases) {
    SCOPED_TRACE(c.mode);
    MODEL_INSTANCE instance;
    build_plain(instance, file, PLACE_DYNAMIC, c.mode);
    const DRAW_PACKET& packet = instance.packets[0];
    ASSERT_EQ(packet.colour_count, 4);
    const uint8_t* want = software() ? c.software : c.hardware;
    for (int32_t v = 0; v < 4; ++v) {
      // Colours are packed four bytes to a vertex, with alpha in the fourth. No colour mode tried
      // here touches alpha, so it stays 255.
      for (int32_t b = 0; b < 3; ++b) EXPECT_EQ(packet.colours[v * 4 + b], want[b]) << v << " " << b;
      EXPECT_EQ(packet.colours[v * 4 + 3], 255);
    }
    instance.free();
  }
}

// The unit normal of the square's first vertex, as the lighting set-up made it.
VECTOR_3D first_normal(const MODEL_INSTANCE& instance) { return instance.object_normals[0].normals[0]; }

// Builds light directions with a known dot product against one vertex normal, then redraws the
// same instance under each and reads back the brightness.
TEST_P(ModelInstance, LightingIsHeldToTheByteInsteadOfWrappingOnBackFaces) {
  struct LIGHT_CASE {
    float dot;
    uint8_t level;  // ambient 95 + round(dot x 160), held to 0..255
  };
  // At -0.6 the wrapped sum would be 255: a back-lit face glowing.
  const LIGHT_CASE cases[] = {{-1.0f, 0}, {-0.6f, 0}, {0.0f, 95}, {1.0f, 255}, {0.25f, 135}};
  const std::string file = write_model("lit.qrm", {square("A.TGA", "ONE", 0)});
  MODEL_INSTANCE instance;
  build_plain(instance, file, PLACE_DYNAMIC, COLOUR_LIT);
  // The flag is set on both renderers, although the software one applies no lighting when it
  // draws.
  ASSERT_EQ(instance.lit, 1);
  const VECTOR_3D n = first_normal(instance);
  // The directions below are mixed from this normal, so their dot products come out as intended
  // only if its length is 1.
  ASSERT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-5f);
  // A direction across the normal.
  const VECTOR_3D across = std::fabs(n.x) < 0.9f ? VECTOR_3D(1, 0, 0) : VECTOR_3D(0, 1, 0);
  // Removes the part of the axis that lies along the normal, which leaves a vector at right angles
  // to it.
  VECTOR_3D side = across - n * (across.x * n.x + across.y * n.y + across.z * n.z);
  side = side / std::sqrt(side.x * side.x + side.y * side.y + side.z * side.z);
  for (const LIGHT_CASE& c : cases) {
    SCOPED_TRACE(c.dot);
    // Weights of d and sqrt(1 - d * d) on two perpendicular unit vectors give a unit vector whose
    // dot product with the normal is d. For 0.25 the second weight is about 0.968.
    scene_lights.rows[0].vector = n * c.dot + side * std::sqrt(1.0f - c.dot * c.dot);
    instance.draw(VECTOR_3D(0, 0, 0), nullptr, 0, nullptr);
    const DRAW_PACKET& packet = instance.packets[0];
    if (software()) {
      EXPECT_EQ(packet.colour_count, 0);  // no lighting under the software renderer
    } else {
      ASSERT_EQ(packet.colour_count, 4);
      EXPECT_EQ(packet.colours[0], c.level);
      EXPECT_EQ(packet.colours[1], c.level);
      EXPECT_EQ(packet.colours[3], 255);
    }
  }
  instance.free();
  // The build softens the sun: base 95 + 96, scale 64; the software renderer stays white.
  scene_lights.rows[0].vector = n * -1.0f;
  MODEL_INSTANCE built;
  build_plain(built, file, PLACE_DYNAMIC, COLOUR_LIT);
  // The dot product is -1, so the level is 95 + 96 - 64 = 127.
  EXPECT_EQ(built.packets[0].colours[0], software() ? 255 : 127);
  built.free();
}

// Half of five vertices rounds down to two. By distance |z| = 30 comes first, then vertices 2 and
// 4 tie at 20, and the lower index wins the second place.
TEST_P(ModelInstance, TheBeamGradientGivesTheFartherHalfAlpha) {
  MODEL_PART beam;
  beam.texture_name = "";
  beam.object_name = beam.part_name = "BEAM";
  // The vertices are out of order and hold a tie on purpose. All lie on the z axis, since only z
  // decides the gradient.
  const float zs[5] = {10, 30, 20, 5, 20};
  for (float z : zs) beam.add_vertex(VECTOR_3D(0, 0, z), {0, 0}, WHITE);
  beam.add_face(0, 1, 2, UP);
  beam.add_face(2, 3, 4, UP);
  MODEL_INSTANCE instance;
  instance.build(write_model("beam.qrm", {beam}).c_str(), nullptr, nullptr, 1, PLACE_DYNAMIC, 0, nullptr, nullptr, nullptr,
                 COLOUR_WHITE, LOOKUP_NONE, GRADIENT_ALONG_Z);
  const DRAW_PACKET& packet = instance.packets[0];
  ASSERT_EQ(packet.colour_count, 5);
  // Largest |z| first, equal ones in index order: vertices 1 and 2.
  const uint8_t alphas[5] = {0, 140, 140, 0, 0};
  for (int32_t v = 0; v < 5; ++v) {
    EXPECT_EQ(packet.colours[v * 4 + 3], alphas[v]) << v;
    // The gradient changes alpha alone; the colour bytes stay white.
    EXPECT_EQ(packet.colours[v * 4], 255);
  }
  instance.free();
}

// The first call changes alpha only; the second changes the colour as well and takes the software
// packet's texture away.
TEST_P(ModelInstance, SetColourRecoloursAndUntexturesTheSoftwarePacket) {
  MODEL_INSTANCE instance;
  build_plain(instance, write_model("recolour.qrm", {square("A.TGA", "ONE", 0)}));
  // With the second argument 0 the colour values 1, 2, 3 are ignored: the red byte is still 255
  // and only alpha becomes 80.
  instance.set_colour(80, 0, 1, 2, 3);
  DRAW_PACKET& packet = instance.packets[0];
  EXPECT_EQ(packet.colours[0], 255);
  EXPECT_EQ(packet.colours[3], 80);
  instance.set_colour(200, 1, 255, 20, 10);
  // Red first as the engine reads it on the software renderer; the hardware renderer keeps the
  // layout the caller's bytes were given in.
  const uint8_t want[4] = {static_cast<uint8_t>(software() ? 255 : 10), 20, static_cast<uint8_t>(software() ? 10 : 255), 200};
  for (int32_t v = 0; v < packet.colour_count; ++v) {
    for (int32_t b = 0; b < 4; ++b) EXPECT_EQ(packet.colours[v * 4 + b], want[b]);
  }
  if (software()) {
    // -1 in place of a texture number marks a triangle drawn in plain colour.
    for (int32_t t = 0; t < packet.facet_count; ++t) EXPECT_EQ(packet.facet_textures[t], -1);
  }
  instance.free();
}

// Separates the two jobs of draw: moving the vertices, which transform_each_frame can turn off,
// and queuing the packet, which has to happen every frame regardless.
TEST_P(ModelInstance, DynamicInstancesAreQueuedEveryFrameEvenWithoutANewTransform) {
  MODEL_INSTANCE instance;
  build_plain(instance, write_model("dynamic.qrm", {square("A.TGA", "ONE", 0)}));
  const VECTOR_3D eye(0, 0, -1000);
  const VECTOR_3D target(0, 0, 0);
  camera_set(&eye, &target, 0.0f);
  instance.draw(VECTOR_3D(1, 0, 0), nullptr, 0, nullptr);
  // A copy, not a reference, because the next draw works on the same vertex storage.
  const VECTOR_3D kept = instance.packets[0].vertices[0];
  instance.transform_each_frame = 0;
  // Ends the frame and empties the queue. Without it the hardware page would count both draws, not
  // the single one expected below.
  sort_render_list();
  instance.draw(VECTOR_3D(5, 5, 5), nullptr, 0, nullptr);
  EXPECT_EQ(instance.packets[0].vertices[0], kept);
  if (software()) {
    // Keyed by the squared camera distance of (-100 x, -100 y, 100 z).
    EXPECT_EQ(instance.packets[0].key, camera_distance_key(VECTOR_3D(-500, -500, 500)));
    EXPECT_EQ(render_list.sorted_head, &instance.packets[0]);
    sort_render_list();
    instance.draw(VECTOR_3D(5, 5, 5), nullptr, 1, nullptr);  // a carried ball is merged instead
    EXPECT_EQ(render_list.sorted_head, nullptr);
  } else {
    EXPECT_EQ(render_list.pages[0].count, 1);
    EXPECT_EQ(render_list.sorted_head, nullptr);
  }
  instance.free();
}

// Covers who owns the model: an instance given a shared model points to it without owning it,
// while a static instance built from a file lets its model go once the packets are made.
TEST_P(ModelInstance, StaticBuildsRegisterTheirPacketsAndKeepOnlyASharedModel) {
  const std::string file = write_model("static.qrm", {square("A.TGA", "ONE", 0), square("B.TGA", "TWO", 30)});
  QRM_MODEL* shared = nullptr;
  load_model(file.c_str(), shared);
  MODEL_INSTANCE from_shared;
  from_shared.build(nullptr, nullptr, shared, 0, PLACE_STATIC, 7, nullptr, nullptr, nullptr, COLOUR_WHITE, LOOKUP_FOLDER,
                    GRADIENT_NONE);
  EXPECT_EQ(from_shared.model, shared);
  EXPECT_EQ(from_shared.keeps_model, 0);
  MODEL_INSTANCE from_file;
  // The 9 is the sort key, which each packet of the instance carries.
  from_file.build(file.c_str(), nullptr, nullptr, 0, PLACE_STATIC_SORTED, 9, nullptr, nullptr, nullptr, COLOUR_WHITE,
                  LOOKUP_FOLDER, GRADIENT_NONE);
  EXPECT_EQ(from_file.model, nullptr);
  if (software()) {
    // Both go through the sorted list, one packet each.
    EXPECT_EQ(render_list.static_sorted_count, 2);
    EXPECT_EQ(render_list.pages[0].static_count, 0);
  } else {
    // Two textures make two packets per instance on the hardware renderer. The plain static ones
    // go to their own pages, the sorted ones to the shared list, which therefore also holds 2.
    EXPECT_EQ(render_list.pages[0].static_count, 1);
    EXPECT_EQ(render_list.pages[1].static_count, 1);
    EXPECT_EQ(render_list.static_sorted_count, 2);
  }
  EXPECT_EQ(from_file.packets[0].key, 9u);
  MODEL_INSTANCE dynamic_shared;
  dynamic_shared.build(nullptr, nullptr, shared, 0, PLACE_DYNAMIC, 0, nullptr, nullptr, nullptr, COLOUR_WHITE, LOOKUP_FOLDER,
                       GRADIENT_NONE);
  from_shared.free();
  from_file.free();
  dynamic_shared.free();  // the shared model is the caller's, even for a dynamic instance
  from_shared.free();     // freeing twice frees nothing
  // Still the caller's to use (a free of it would show here).
  EXPECT_EQ(shared->object_count, 2);
  free_model(shared);
  // The builds above added to this list in the global render list, so the test empties it before
  // it ends.
  render_list.clear_static_sorted();
}

// Such an instance has no model. It provides vertex, index and colour storage that its owner fills
// in.
TEST_P(ModelInstance, ColourOnlyInstancesGiveTheirOwnerRoomOnTheColourPage) {
  SMALL_MODEL_INSTANCE arc;
  arc.build_colour_only(4, 8, PLACE_DYNAMIC, 0);
  const DRAW_PACKET& packet = arc.packets[0];
  EXPECT_EQ(packet.page, render_list.colour_page);
  EXPECT_EQ(packet.kind, 8);
  // Four triangles with three vertices each and none shared, so the owner can move each triangle
  // on its own.
  EXPECT_EQ(packet.vertex_count, 12);
  EXPECT_EQ(packet.triangle_count, 4);
  for (int32_t b = 0; b < 12 * 4; ++b) EXPECT_EQ(packet.colours[b], 255);
  EXPECT_EQ(packet.facet_count, software() ? 4 : 0);
  if (software()) {
    EXPECT_EQ(packet.facet_textures[3], -1);
  }
  // Each draw leaves the vertices alone, so what the owner wrote is not replaced by a transform.
  EXPECT_EQ(arc.transform_each_frame, 0);
  arc.free();
}

TEST_P(ModelInstance, BadFilesAndModelsTooBigForTheInstanceAreFatalNamingTheFile) {
  // Each refusal ends the process with exit code 1. EXPECT_EXIT runs the build in a child process,
  // so the test itself goes on to the next case.
  const auto refused = [](const std::string& file, const char* folder = nullptr) {
    MODEL_INSTANCE instance;
    build_plain(instance, file, PLACE_DYNAMIC, COLOUR_WHITE, nullptr, nullptr, LOOKUP_FOLDER, folder);
  };
  EXPECT_EXIT(refused("missing.qrm"), testing::ExitedWithCode(1), "File not found: missing.qrm");
  {
    std::FILE* bad = std::fopen("bad.qrm", "wb");
    // The first letters are right and the rest is not model data, so the file is found and opened
    // but fails while being read.
    std::fputs("QRM\x02 not a model", bad);
    // Closed before the build so that the bytes are in the file when the child process reads it.
    std::fclose(bad);
  }
  EXPECT_EXIT(refused("bad.qrm"), testing::ExitedWithCode(1), "Couldn't load file: bad.qrm");
  std::vector<MODEL_PART> many;
  // More objects than a MODEL_INSTANCE has room for.
  for (int32_t i = 0; i < 301; ++i) many.push_back(square("A.TGA", "PIECE", static_cast<float>(i)));
  const std::string crowd = write_model("crowd.qrm", many);
  EXPECT_EXIT(refused(crowd), testing::ExitedWithCode(1), "Too many objects in model crowd.qrm");
  const std::string pair = write_model("pair.qrm", {square("A.TGA", "ONE", 0), square("A.TGA", "TWO", 30)});
  EXPECT_EXIT(
      {
        SMALL_MODEL_INSTANCE marker;
        marker.build(pair.c_str(), nullptr, nullptr, 0, PLACE_DYNAMIC, 0, nullptr, nullptr, nullptr, COLOUR_WHITE,
                     LOOKUP_FOLDER, GRADIENT_NONE);
      },
      testing::ExitedWithCode(1), "Too many objects in model pair.qrm");
  // The name has 254 characters and the folder in front makes it 258. It is the joined path that
  // is refused, with the model named in the message.
  const std::string long_name = write_model("long.qrm", {square(std::string(250, 'N') + ".TGA", "ONE", 0)});
  EXPECT_EXIT(refused(long_name, "kit/"), testing::ExitedWithCode(1), "Texture path too long in long.qrm");
}

// The lists in a packet run parallel to its vertices, so a short list in one object must be filled
// up; otherwise everything after it would slide onto the wrong vertices.
TEST_P(ModelInstance, ObjectsWithFewerCoordinatesOrColoursThanVerticesStayInTheirPlaces) {
  MODEL_PART short_part = square("A.TGA", "SHORT", 0, {0, 1, 0});
  // Four vertices keep two coordinates and one colour, which leaves vertices 2 and 3 without
  // coordinates and 1 to 3 without a colour.
  short_part.texcoords.resize(2);
  short_part.colours.resize(1);
  MODEL_INSTANCE instance;
  build_plain(instance, write_model("short.qrm", {short_part, square("A.TGA", "NEXT", 30, {0, 1, 0})}), PLACE_DYNAMIC,
              COLOUR_VERTEX);
  const DRAW_PACKET& packet = instance.packets[0];
  ASSERT_EQ(packet.texcoord_count, 8);
  // Two floats per vertex, so this is the u of vertex 2, the first one without coordinates.
  EXPECT_EQ(packet.texcoords[2 * 2], 0.0f);  // missing coordinates are zero
  EXPECT_EQ(packet.texcoords[5 * 2], 1.0f);  // the next object's second vertex keeps its own u
  EXPECT_EQ(packet.colours[1 * 4 + 1], 255);  // a vertex without a colour stays white
  EXPECT_EQ(packet.colours[0 * 4 + 1], 255);
  // Red is 0 here, which shows that the one colour present was read and not replaced by white.
  EXPECT_EQ(packet.colours[0 * 4 + 0], 0);
  instance.free();
}

// Runs the whole suite twice and adds the renderer's name to each test's name, so a failure shows
// which one broke.
INSTANTIATE_TEST_SUITE_P(Renderers, ModelInstance, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

}  // namespace
