// The pitch shadows: facets cut from the pitch model, the packet each cast lands in, the texture map
// of the ground beneath, bindings and their qualities, and the casters' geometry along the sun.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model_fixtures.h"
#include "presentation/model_instance.h"
#include "presentation/model_loader.h"
#include "presentation/pitch_shadows.h"
#include "presentation/player_model.h"
#include "presentation/scene_lights.h"
#include "scene_support.h"

namespace {

// A flat four-cornered object from (x0, z0) to (x1, z1), texture coordinates (u0, v0) at the first
// corner and (u1, v1) at the opposite one, u following z and v following x.
MODEL_PART ground_part(const std::string& name, float x0, float z0, float x1, float z1, QRM_TEXCOORD t0 = {0, 0},
                       QRM_TEXCOORD t1 = {1, 1}) {
  MODEL_PART part;
  part.texture_name = "PITCH.TGA";
  part.object_name = name;
  part.part_name = name;
  const QRM_COLOUR white{1, 1, 1};
  const uint16_t a = part.add_vertex(VECTOR_3D(x0, 0, z0), t0, white);
  const uint16_t b = part.add_vertex(VECTOR_3D(x1, 0, z0), {t0.u, t1.v}, white);
  const uint16_t c = part.add_vertex(VECTOR_3D(x1, 0, z1), t1, white);
  const uint16_t d = part.add_vertex(VECTOR_3D(x0, 0, z1), {t1.u, t0.v}, white);
  part.add_face(a, b, c, VECTOR_3D(0, 1, 0));
  part.add_face(a, c, d, VECTOR_3D(0, 1, 0));
  return part;
}

// A pitch piece of six corners.
MODEL_PART six_cornered(const std::string& name) {
  MODEL_PART part = ground_part(name, 0, 0, 10, 10);
  const uint16_t e = part.add_vertex(VECTOR_3D(20, 0, 0), {0, 0}, QRM_COLOUR{1, 1, 1});
  const uint16_t f = part.add_vertex(VECTOR_3D(20, 0, 10), {0, 0}, QRM_COLOUR{1, 1, 1});
  part.add_face(1, e, f, VECTOR_3D(0, 1, 0));
  return part;
}

// A pitch model and a stand-in instance whose object o sits on page pages[o].
struct PITCH_FIXTURE {
  QRM_MODEL model{};
  MODEL_INSTANCE instance;
  PITCH_FIXTURE(const std::vector<MODEL_PART>& parts, const std::vector<int32_t>& object_pages) {
    MODEL_DRAFT draft;
    draft.parts = parts;
    EXPECT_TRUE(read_bytes(encode_draft(draft), model));
    convert_model_to_engine(model);
    // The loader's turn into the engine's axes leaves rounding: back to whole centimetres.
    for (int32_t o = 0; o < model.object_count; ++o) {
      for (int32_t v = 0; v < model.objects[o].vertex_count; ++v) {
        VECTOR_3D& p = model.objects[o].vertices[v];
        p = VECTOR_3D(std::round(p.x), std::round(p.y), std::round(p.z));
      }
    }
    for (size_t o = 0; o < object_pages.size(); ++o) {
      instance.object_packet[o] = static_cast<int32_t>(o);
      instance.packets[o].page = object_pages[o];
    }
    instance.packet_count = static_cast<int32_t>(object_pages.size());
  }
  ~PITCH_FIXTURE() { free_model_contents(model); }
};

class PitchShadows : public ::testing::Test {
 protected:
  void SetUp() override {
    pitch_shadows.clear_pitch_shadows();
    init_lights();
  }
  void TearDown() override {
    pitch_shadows.free_pitch_shadows();
    pitch_shadows.clear_pitch_shadows();
  }
  // Two 20 m halves of a pitch on pages 4 and 9.
  void two_halves() {
    halves = std::make_unique<PITCH_FIXTURE>(
        std::vector<MODEL_PART>{ground_part("PITCH01", -2000, -1000, 0, 1000), ground_part("pitch02", 0, -1000, 2000, 1000)},
        std::vector<int32_t>{4, 9});
    pitch_shadows.init_pitch_shadows(halves->instance, halves->model, PITCH_SHADOWS_BY_OBJECTS, nullptr);
  }
  std::unique_ptr<PITCH_FIXTURE> halves;
};

TEST_F(PitchShadows, PitchObjectsOfFourCornersInAnyCaseGiveFacetsInObjectOrder) {
  PITCH_FIXTURE pitch({ground_part("PITCH01", -100, -50, 100, 50, {0.1f, 0.2f}, {0.7f, 0.9f}),
                       ground_part("TURF", 0, 0, 10, 10), ground_part("pitch02", 100, -50, 300, 50),
                       ground_part("GRASSPITCH", 0, 0, 10, 10), six_cornered("PITCH03")},
                      {2, 3, 5, 7, 2});
  pitch_shadows.init_pitch_shadows(pitch.instance, pitch.model, PITCH_SHADOWS_BY_OBJECTS, nullptr);
  ASSERT_EQ(pitch_shadows.facet_count, 2);
  const PITCH_FACET& first = pitch_shadows.facets[0];
  EXPECT_EQ(first.max_corner, VECTOR_3D(100, 0, 50));
  EXPECT_EQ(first.min_corner, VECTOR_3D(-100, 0, -50));
  EXPECT_FLOAT_EQ(first.min_uv[0], 0.1f);
  EXPECT_FLOAT_EQ(first.max_uv[1], 0.9f);
  EXPECT_FLOAT_EQ(first.uv_span[0], 0.6f);
  EXPECT_FLOAT_EQ(first.inverse_extent.x, 1.0f / 200);
  EXPECT_FLOAT_EQ(first.inverse_extent.z, 1.0f / 100);
  EXPECT_EQ(pitch_shadows.facets[1].min_corner, VECTOR_3D(100, 0, -50));
  // Pages in first-seen order: the prefixed name adds its page (7) without a facet.
  ASSERT_EQ(pitch_shadows.page_count, 3);
  EXPECT_EQ(pitch_shadows.pages[0], 2);
  EXPECT_EQ(pitch_shadows.pages[1], 5);
  EXPECT_EQ(pitch_shadows.pages[2], 7);
  EXPECT_EQ(pitch_shadows.facets[1].page_index, 1);
}

TEST_F(PitchShadows, APitchWithoutPitchObjectsFallsBackToTheSquareOfTenMetres) {
  PITCH_FIXTURE pitch({ground_part("TURF", -5000, -3000, 5000, 3000)}, {6});
  pitch_shadows.init_pitch_shadows(pitch.instance, pitch.model, PITCH_SHADOWS_BY_OBJECTS, nullptr);
  ASSERT_EQ(pitch_shadows.facet_count, 1);
  const PITCH_FACET& f = pitch_shadows.facets[0];
  EXPECT_EQ(f.max_corner, VECTOR_3D(1000, 0, 1000));
  EXPECT_EQ(f.min_corner, VECTOR_3D(-1000, 0, -1000));
  EXPECT_FLOAT_EQ(f.inverse_extent.x, 0.0005f);
  EXPECT_FLOAT_EQ(f.uv_span[1], 1.0f);
  EXPECT_EQ(pitch_shadows.pages[0], 0);
  // Fewer pages than the least number of packets still prepare that many, in the day's grey.
  EXPECT_EQ(pitch_shadows.packet_count, SHADOW_MIN_PACKETS);
  const uint8_t* colour = pitch_shadows.packets[SHADOW_MIN_PACKETS - 1].colours;
  EXPECT_EQ(colour[0], 0xAA);
  EXPECT_EQ(colour[3], 0xFF);
  pitch_shadows.set_shadow_colour(SHADOW_NIGHT_COLOUR);
  for (int32_t p = 0; p < pitch_shadows.packet_count; ++p) {
    EXPECT_EQ(pitch_shadows.packets[p].colours[(SHADOW_PACKET_ROOM - 1) * 4 + 1], 0xA0) << p;
  }
}

TEST_F(PitchShadows, APointOnAFacetEdgeIsOutsideItAndAPointOutsideEveryFacetTakesTheLast) {
  two_halves();
  struct CASE {
    float x, z;
    bool found;
    float facet_min_x;
    int32_t page;
  };
  const CASE cases[] = {{-500, 0, true, -2000, 4}, {500, 0, true, 0, 9}, {0, 0, false, 0, 9},
                        {-500, 1000, false, 0, 9}, {-9000, 0, false, 0, 9}};
  for (const CASE& c : cases) {
    PITCH_FACET facet;
    EXPECT_EQ(pitch_shadows.select_shadow_packet(c.x, 0, c.z, facet, 10, 4), c.found) << c.x << " " << c.z;
    EXPECT_EQ(facet.min_corner.x, c.facet_min_x) << c.x;
    ASSERT_NE(pitch_shadows.current_packet, nullptr);
    EXPECT_EQ(pitch_shadows.current_packet->page, c.page);
  }
  // Packets of one page are shared; pages claim packets in index order.
  EXPECT_EQ(pitch_shadows.packets_in_use, 2);
  EXPECT_EQ(pitch_shadows.packets[0].page, 4);
  EXPECT_EQ(pitch_shadows.packets[1].page, 9);
}

TEST_F(PitchShadows, APacketTakesARequestOnlyWhileItsCountsStayBelowItsRoom) {
  two_halves();
  PITCH_FACET facet;
  pitch_shadows.select_shadow_packet(-500, 0, 0, facet, 10, 4);
  pitch_shadows.packets[0].triangle_count = 1140;
  pitch_shadows.select_shadow_packet(-500, 0, 0, facet, 10, 4);
  EXPECT_EQ(pitch_shadows.current_packet, &pitch_shadows.packets[1]) << "1140 + 10 is not below 1150";
  pitch_shadows.select_shadow_packet(-500, 0, 0, facet, 9, 4);
  EXPECT_EQ(pitch_shadows.current_packet, &pitch_shadows.packets[0]);
  // A request no packet could hold is given none, even a fresh one.
  pitch_shadows.select_shadow_packet(500, 0, 0, facet, SHADOW_PACKET_ROOM, 4);
  EXPECT_EQ(pitch_shadows.current_packet, nullptr);
  EXPECT_EQ(pitch_shadows.packets_in_use, 2);
  // Every packet of the page full: nothing is chosen and nothing is claimed past the prepared ones.
  for (int32_t p = 0; p < pitch_shadows.packet_count; ++p) {
    pitch_shadows.packets[p].page = 4;
    pitch_shadows.packets[p].vertex_count = 1149;
  }
  pitch_shadows.packets_in_use = pitch_shadows.packet_count;
  pitch_shadows.select_shadow_packet(-500, 0, 0, facet, 1, 1);
  EXPECT_EQ(pitch_shadows.current_packet, nullptr);
  // The frame's reset hands every used packet back.
  pitch_shadows.reset_shadows();
  EXPECT_EQ(pitch_shadows.packets_in_use, 0);
  EXPECT_EQ(pitch_shadows.packets[5].page, -1);
  EXPECT_EQ(pitch_shadows.packets[5].vertex_count, 0);
}

// Fewer pages than 34 still prepare 34 packets; every one takes the colour set, day or night.
TEST_F(PitchShadows, ThirtyFourPacketsAtLeastAllInTheColourSet) {
  two_halves();
  ASSERT_EQ(pitch_shadows.packet_count, SHADOW_MIN_PACKETS);
  struct CASE {
    uint32_t argb;
    uint8_t grey;
  };
  for (const CASE c : {CASE{SHADOW_NIGHT_COLOUR, 0xA0}, CASE{SHADOW_DAY_COLOUR, 0xAA}}) {
    pitch_shadows.set_shadow_colour(c.argb);
    for (const int32_t p : {0, SHADOW_MIN_PACKETS - 1}) {
      for (const int32_t v : {0, SHADOW_PACKET_ROOM - 1}) {
        const uint8_t* colour = &pitch_shadows.packets[p].colours[v * 4];
        EXPECT_EQ(colour[0], c.grey) << p << " " << v;
        EXPECT_EQ(colour[1], c.grey);
        EXPECT_EQ(colour[2], c.grey);
        EXPECT_EQ(colour[3], 0xFF);
      }
    }
  }
}

TEST_F(PitchShadows, BindingTakesTheLowestFreeSlotHoldsQualitiesToTwoAndStopsAt499) {
  const PLAYER_MODEL model;
  EXPECT_EQ(pitch_shadows.bind_shadow(model, 1), -1) << "no venue, no slots";
  two_halves();
  EXPECT_EQ(pitch_shadows.bind_shadow(model, 0), 0);
  EXPECT_EQ(pitch_shadows.bind_shadow(model, 7), 1);
  EXPECT_EQ(pitch_shadows.quality_list[1], 2);
  EXPECT_EQ(pitch_shadows.quality_list[0], 0);
  pitch_shadows.unbind_shadow(0);
  pitch_shadows.unbind_shadow(0);
  EXPECT_EQ(pitch_shadows.bound_count, 1) << "a free slot is not freed twice";
  EXPECT_EQ(pitch_shadows.bind_shadow(model, 1), 0);
  for (int32_t i = 2; i < SHADOW_BOUND_LIMIT; ++i) ASSERT_EQ(pitch_shadows.bind_shadow(model, 1), i);
  EXPECT_EQ(pitch_shadows.bind_shadow(model, 1), -1) << "the 500th binding";
  pitch_shadows.unbind_shadow(SHADOW_SLOTS);
  EXPECT_EQ(pitch_shadows.bound_count, SHADOW_BOUND_LIMIT);
  // A new venue clears every binding.
  two_halves();
  EXPECT_EQ(pitch_shadows.bound_count, 0);
  EXPECT_EQ(pitch_shadows.bind_shadow(model, 1), 0);
}

TEST_F(PitchShadows, TheShadowMapFollowsTheGroundBeneathWithTheDrawFrameXTurnedBack) {
  PITCH_FIXTURE pitch({ground_part("PITCH", 0, 0, 400, 200, {0.2f, 0.1f}, {0.6f, 0.9f})}, {3});
  pitch_shadows.init_pitch_shadows(pitch.instance, pitch.model, PITCH_SHADOWS_BY_OBJECTS, nullptr);
  // A flag's cloth lying on the ground at world x 300 and 100, z 50 and 150.
  pitch_shadows.cast_quad_shadow(VECTOR_3D(100, 0, 50), VECTOR_3D(300, 0, 50), VECTOR_3D(300, 0, 150), VECTOR_3D(100, 0, 150));
  const DRAW_PACKET& packet = pitch_shadows.packets[0];
  ASSERT_EQ(packet.vertex_count, 4);
  ASSERT_EQ(packet.triangle_count, 2);
  EXPECT_EQ(packet.texcoord_count, 4);
  EXPECT_EQ(packet.colour_count, 4);
  EXPECT_EQ(packet.vertices[1], VECTOR_3D(-300, 0, 50));
  // u follows z over 0.2-0.6, v follows world x over 0.1-0.9.
  EXPECT_FLOAT_EQ(packet.texcoords[2], 0.2f + 0.4f * 50 / 200);
  EXPECT_FLOAT_EQ(packet.texcoords[3], 0.1f + 0.8f * 300 / 400);
  // Both triangles face one way after the winding fix.
  for (int32_t t = 0; t < 2; ++t) {
    const uint32_t* i = &packet.indices[t * 3];
    const VECTOR_3D &a = packet.vertices[i[0]], &b = packet.vertices[i[1]], &c = packet.vertices[i[2]];
    EXPECT_LE((a.z - b.z) * (b.x - c.x) - (b.z - c.z) * (a.x - b.x), 0.0f) << t;
  }
  // The frame's shadows join the sorted list once each, at their key.
  sort_render_list();
  pitch_shadows.draw_shadows();
  ASSERT_EQ(render_list.sorted_head, &packet);
  EXPECT_EQ(packet.key, static_cast<uint32_t>(-31));
}

TEST_F(PitchShadows, TheSoftwareRendererInWholePitchModeTurnsShadowsOffForGood) {
  scene_test::SCENE_FIXTURE scene;
  scene.start(1);
  pitch_shadows.clear_pitch_shadows();
  PITCH_FIXTURE pitch({ground_part("GRASS", -100, -100, 100, 100)}, {0});
  pitch_shadows.init_pitch_shadows(pitch.instance, pitch.model, PITCH_SHADOWS_WHOLE_PITCH, nullptr);
  EXPECT_EQ(pitch_shadows.enabled, 0);
  EXPECT_EQ(pitch_shadows.bind_shadow(PLAYER_MODEL{}, 1), 0);
  pitch_shadows.cast_pole_shadow(VECTOR_3D(0, 0, 0), VECTOR_3D(0, 100, 0), 5, 5);
  EXPECT_EQ(pitch_shadows.packets_in_use, 0);
  // A later venue leaves them off.
  pitch_shadows.init_pitch_shadows(pitch.instance, pitch.model, PITCH_SHADOWS_BY_OBJECTS, nullptr);
  EXPECT_EQ(pitch_shadows.enabled, 0);
  pitch_shadows.free_pitch_shadows();
  scene.stop();
}

TEST_F(PitchShadows, TheWholePitchFitTakesItsCornersFromTheQuartersAcrossTheCentre) {
  PITCH_FIXTURE pitch({ground_part("A", -300, -200, 0, 0, {0.0f, 0.0f}, {0.5f, 0.5f}),
                       ground_part("B", 0, 0, 300, 200, {0.5f, 0.5f}, {1.0f, 1.0f})},
                      {8, 8});
  pitch_shadows.init_pitch_shadows(pitch.instance, pitch.model, PITCH_SHADOWS_WHOLE_PITCH, nullptr);
  ASSERT_EQ(pitch_shadows.facet_count, 1);
  EXPECT_EQ(pitch_shadows.facets[0].max_corner, VECTOR_3D(300, 0, 200));
  EXPECT_EQ(pitch_shadows.facets[0].min_corner, VECTOR_3D(-300, 0, -200));
  EXPECT_FLOAT_EQ(pitch_shadows.facets[0].max_uv[0], 1.0f);
  EXPECT_FLOAT_EQ(pitch_shadows.facets[0].min_uv[0], 0.0f);
  EXPECT_EQ(pitch_shadows.pages[0], 8);
}

// The casters along the sun: (-1, -1.5, 1) normalised.
class ShadowCasters : public PitchShadows {
 protected:
  void SetUp() override {
    PitchShadows::SetUp();
    two_halves();
    // A standing person: bone i at (x, height, z) spread a little so no outline is degenerate.
    for (int32_t b = 0; b < PLAYER_MODEL_BONES; ++b) {
      frames[b].position = VECTOR_3D(-800.0f + 5.0f * static_cast<float>(b % 4), 10.0f * static_cast<float>(b), 10.0f * (b % 3));
    }
  }
  MODEL_BONE_FRAME frames[PLAYER_MODEL_BONES];
  const DRAW_PACKET& first() const { return pitch_shadows.packets[0]; }
};

TEST_F(ShadowCasters, EachQualityAndShapeAddsItsVerticesAndTriangles) {
  PLAYER_MODEL model;
  struct CASE {
    int32_t quality;
    int32_t vertices, triangles;
  };
  // The limb outline: 15 leg, 10 torso and arm and 4 head triangles.
  for (const CASE& c : {CASE{1, 33, 29}, CASE{2, 20, 14}, CASE{3, 0, 0}}) {
    pitch_shadows.reset_shadows();
    const int32_t slot = pitch_shadows.bind_shadow(model, c.quality == 3 ? 2 : c.quality);
    if (c.quality == 3) pitch_shadows.quality_list[slot] = SHADOW_SLOT_FREE;
    pitch_shadows.cast_model_shadow(model, slot, 0, frames);
    EXPECT_EQ(first().vertex_count, c.vertices) << c.quality;
    EXPECT_EQ(first().triangle_count, c.triangles) << c.quality;
    EXPECT_EQ(first().texcoord_count, c.vertices) << c.quality;
  }
  pitch_shadows.reset_shadows();
  pitch_shadows.cast_model_shadow(model, -1, 0, frames);
  EXPECT_EQ(pitch_shadows.packets_in_use, 0);
  // A pole within one facet is one quad; one crossing the facets' edge is cut into two.
  pitch_shadows.cast_pole_shadow(VECTOR_3D(-500, 0, 0), VECTOR_3D(-500, 150, 0), 20, 10);
  EXPECT_EQ(first().vertex_count, 4);
  EXPECT_EQ(first().triangle_count, 2);
  pitch_shadows.reset_shadows();
  pitch_shadows.cast_pole_shadow(VECTOR_3D(500, 0, 0), VECTOR_3D(500, 1200, 0), 20, 10);
  ASSERT_EQ(pitch_shadows.packets_in_use, 2);
  // The top's facet is looked up first and claims the first packet.
  EXPECT_EQ(pitch_shadows.packets[0].page, 4) << "the top's half beyond the edge";
  EXPECT_EQ(pitch_shadows.packets[0].vertex_count, 4);
  EXPECT_EQ(pitch_shadows.packets[1].page, 9) << "the base's half";
  EXPECT_EQ(pitch_shadows.packets[1].vertex_count, 4);
  // The cut lies on the edge x = 0 (draw frame x is negated).
  EXPECT_NEAR(pitch_shadows.packets[1].vertices[0].x, 0.0f, 1e-3f);
  EXPECT_NEAR(pitch_shadows.packets[0].vertices[2].x, 0.0f, 1e-3f);
}

TEST_F(ShadowCasters, AJointLandsTwoThirdsOfItsHeightTowardMinusXAndPlusZ) {
  for (MODEL_BONE_FRAME& f : frames) f.position = VECTOR_3D(-600, 0, 0);
  frames[15].position = VECTOR_3D(-600, 150, 30);  // the right upper arm, 1.5 m up
  PLAYER_MODEL model;
  const int32_t slot = pitch_shadows.bind_shadow(model, 2);
  pitch_shadows.cast_model_shadow(model, slot, 0, frames);
  ASSERT_EQ(first().vertex_count, 20);
  // s0 is the right upper arm; s1 the left, on the ground where it stands.
  EXPECT_NEAR(first().vertices[0].x, 700.0f, 1e-3f);
  EXPECT_NEAR(first().vertices[0].z, 130.0f, 1e-3f);
  EXPECT_EQ(first().vertices[1], VECTOR_3D(600, 0, 0));
  EXPECT_EQ(first().vertices[0].y, 0.0f);
}

TEST_F(ShadowCasters, CopiedShadowsTurnEveryTriangleAndARequestPastTheRoomWritesNothing) {
  PLAYER_MODEL model;
  VECTOR_3D vertices[3] = {VECTOR_3D(500, -150, 0), VECTOR_3D(510, 0, 0), VECTOR_3D(500, 0, 10)};
  uint32_t indices[3] = {0, 1, 2};
  model.rigid[0].vertices = vertices;
  model.rigid[0].vertex_count = 3;
  model.rigid[0].indices = indices;
  model.rigid[0].triangle_count = 1;
  model.rigid_count = 1;
  const int32_t slot = pitch_shadows.bind_shadow(model, 0);
  pitch_shadows.cast_model_shadow(model, slot, 0, frames);
  ASSERT_EQ(pitch_shadows.packets_in_use, 1);
  const DRAW_PACKET& packet = *pitch_shadows.current_packet;
  ASSERT_EQ(packet.vertex_count, 3);
  EXPECT_EQ(packet.indices[0], 2u);
  EXPECT_EQ(packet.indices[2], 0u);
  // A draw-frame point 1.5 m up (y negated) lands with the world point: x - 100, z + 100.
  EXPECT_NEAR(packet.vertices[0].x, 600.0f, 1e-3f);
  EXPECT_NEAR(packet.vertices[0].z, 100.0f, 1e-3f);
  // A body of more than a packet's room is skipped whole for the frame.
  pitch_shadows.reset_shadows();
  std::vector<VECTOR_3D> many(1200, VECTOR_3D(500, 0, 0));
  model.rigid[0].vertices = many.data();
  model.rigid[0].vertex_count = 1200;
  model.rigid[0].triangle_count = 0;
  pitch_shadows.cast_model_shadow(model, slot, 0, frames);
  EXPECT_EQ(pitch_shadows.packets_in_use, 0);
  EXPECT_EQ(pitch_shadows.packets[0].vertex_count, 0);
}

}  // namespace
