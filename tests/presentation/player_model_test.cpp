// Skinned player models on both renderers, from a small skinned body written with the generator's
// writer: the bone objects follow their frames (the mirror map swapping the sides), the skin follows
// the bone vertices it names, the ball bone is optional, the size is applied once, the packets are
// queued by renderer, and bodies the draw could not index safely are refused naming the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/engine_camera.h"
#include "model_fixtures.h"
#include "presentation/model_instance.h"
#include "presentation/model_loader.h"
#include "presentation/player_model.h"
#include "scene_support.h"

namespace {

// Builds a small skinned body, draws it with known bone frames and compares the vertices, indices
// and queue entries in its draw packets with values worked out by hand. Each test runs once per
// renderer: the software one joins bones and skin in a single rigid packet, the hardware one keeps
// rigid packets and a separate skin packet. A model is loaded first, a player body is built over
// it, and drawing then fills the packets from the frames. The last test feeds in broken bodies and
// expects the process to end with a message.
const char* const NO_SWAP[] = {"NONE"};
const char* const CLEAN[] = {"CLEAN"};

// The parameter is 0 for the hardware renderer and 1 for the software one. It is handed to the
// scene at the start and decides which packet layout the checks expect.
class PlayerModel : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    scene.start(GetParam());
    scene_test::write_texture("kit/PLAYER.TGA", 200, 20, 20);
    scene_test::write_texture("game/data/textures/SKIN.TGA", 220, 180, 150);
    scene_test::write_texture("game/data/textures/BALL.TGA", 150, 90, 40);
    ASSERT_TRUE(write_draft_file("body.pgf", small_body_draft()));
    load_model("body.pgf", shared);
    // Every bone gets its own position and rotation, so a vertex placed by the wrong frame cannot
    // pass by chance. Bone 13, for example, stands at (130, 113, -65), while bone 0 has no
    // rotation and stands at (0, 100, 0).
    for (int32_t b = 0; b < PLAYER_MODEL_BONES; ++b) {
      const float k = static_cast<float>(b);
      frames[b].position = VECTOR_3D(10 * k, 100 + k, -5 * k);
      frames[b].rotation = rotation_from_angles(VECTOR_3D(0.1f * k, 0.2f * k, 0.05f * k));
    }
  }
  // The player body points at the shared model, so it is freed first. Some tests have already
  // freed it and the refusal test never builds it here, so freeing an empty body has to be
  // harmless.
  void TearDown() override {
    free_player_model(body);
    free_model(shared);
    scene.stop();
  }
  // The swap word "NONE" takes the helmet out, which leaves the 18 bone objects that most checks
  // count on.
  void build(float size = 1.0f) {
    build_player_model(body, "body.pgf", size, shared, "kit/", NO_SWAP, 1, CLEAN, 1, 0);
  }
  bool software() const { return GetParam() != 0; }
  // Where a frame puts a model vertex, as the engine sees it.
  static VECTOR_3D placed(const MODEL_BONE_FRAME& frame, const VECTOR_3D& v) {
    // The rotation is stored row by row. After rotating and moving, x and y change sign and z does
    // not: with bone 0's frame, vertex (1, 2, 3) goes to (-1, -102, 3). The tests compare with
    // exact equality, so a different order of the float operations here could fail by rounding
    // alone.
    const float* m = frame.rotation.m;
    const VECTOR_3D& p = frame.position;
    return VECTOR_3D(-(m[0] * v.x + m[1] * v.y + m[2] * v.z + p.x), -(m[3] * v.x + m[4] * v.y + m[5] * v.z + p.y),
                     m[6] * v.x + m[7] * v.y + m[8] * v.z + p.z);
  }
  // Finds the vertex through the object that belongs to the bone. Several objects can share a
  // packet, so the object's first vertex is added to the vertex number. The result refers into the
  // packet itself, and a later draw may change what it reads.
  const VECTOR_3D& drawn_vertex(int32_t bone, int32_t vertex) const {
    const int32_t o = body.bone_object[bone];
    const DRAW_PACKET& packet = body.rigid[software() ? 0 : body.object_packet[o]];
    return packet.vertices[body.object_first_vertex[o] + vertex];
  }
  scene_test::SCENE_FIXTURE scene;
  QRM_MODEL* shared = nullptr;
  PLAYER_MODEL body;
  MODEL_BONE_FRAME frames[PLAYER_MODEL_BONES];
};

TEST_P(PlayerModel, BoneObjectsFollowTheirFramesAndTheSkinFollowsTheHand) {
  build();
  ASSERT_EQ(body.object_count, 18);  // the helmet went with the swap word
  EXPECT_EQ(body.rigid_count, software() ? 1 : 2);
  EXPECT_EQ(body.flexi_count, software() ? 0 : 1);
  EXPECT_EQ(body.model, shared);
  // The third argument mirrors the body, the fourth is its position for sorting and the last marks
  // the ball carrier; all are zero here, so only the frames place the vertices.
  draw_player_model(body, frames, 0, VECTOR_3D(0, 0, 0), 0);
  for (int32_t b = 0; b < 18; ++b) {
    const int32_t o = body.bone_object[b];
    ASSERT_GE(o, 0);
    EXPECT_EQ(drawn_vertex(b, 2), placed(frames[b], body.scaled_vertices[o][2])) << b;
  }
  // Group vertex 1 follows vertex 3 of the left hand, exactly, every frame.
  const VECTOR_3D& hand = drawn_vertex(13, 3);
  if (software()) {
    const DRAW_PACKET& packet = body.rigid[0];
    // Four vertices for each of the 18 bone squares, then the skin's three: 75 in all, with the
    // skin starting at 72.
    EXPECT_EQ(packet.vertex_count, 18 * 4 + 3);
    EXPECT_EQ(packet.vertices[18 * 4 + 1], hand);
    // The skin's triangle after the bones' 36, wound back and offset by the bone vertices.
    const uint32_t* skin = &packet.indices[36 * 3];
    EXPECT_EQ(skin[0], 72u + 2u);
    EXPECT_EQ(skin[2], 72u + 0u);
    // Facets 0 to 35 belong to the bones, two to a square, so 36 is the skin's triangle. In
    // software the skin's page is still read from the first flexi entry, although the flexi count
    // is 0.
    EXPECT_EQ(packet.facet_textures[36], render_list.pages[body.flexi[0].page].texture);
  } else {
    const DRAW_PACKET& skin = body.flexi[body.group_packet[0]];
    ASSERT_EQ(skin.vertex_count, 3);
    EXPECT_EQ(skin.vertices[1], hand);
    const int32_t o = body.bone_object[13];
    const DRAW_PACKET& rigid = body.rigid[body.object_packet[o]];
    // A vertex has four colour components, so skin vertex 1 starts at 4 and the hand's vertex 3 at
    // (first + 3) * 4. The skin must take the light of the bone vertex as well as its place, or a
    // seam would show.
    EXPECT_EQ(std::memcmp(&skin.colours[4], &rigid.colours[(body.object_first_vertex[o] + 3) * 4], 4), 0);
    EXPECT_EQ(skin.indices[0], 2u);
  }
  // Only the hand's frame changes before the second draw, so a skin vertex kept from the first
  // draw would no longer match.
  frames[13].position = VECTOR_3D(-40, 7, 3);
  draw_player_model(body, frames, 0, VECTOR_3D(0, 0, 0), 0);
  const VECTOR_3D& moved = drawn_vertex(13, 3);
  EXPECT_EQ(software() ? body.rigid[0].vertices[18 * 4 + 1] : body.flexi[0].vertices[1], moved);
}

TEST_P(PlayerModel, AMirroredDrawPutsEachSideOnTheOtherSidesFrames) {
  build();
  draw_player_model(body, frames, 1, VECTOR_3D(0, 0, 0), 0);
  // Each pair is a bone and the frame it must take. Bones 1 and 3 swap with those three further
  // on, 10 and 13 with those four further on, and 0 and 9 keep their own.
  const int32_t pairs[][2] = {{1, 4}, {4, 1}, {3, 6}, {10, 14}, {13, 17}, {17, 13}, {0, 0}, {9, 9}};
  for (const auto& pair : pairs) {
    const int32_t o = body.bone_object[pair[0]];
    // The object's own vertices are used with the other side's frame: mirroring exchanges the
    // frames, not the shapes.
    EXPECT_EQ(drawn_vertex(pair[0], 1), placed(frames[pair[1]], body.scaled_vertices[o][1])) << pair[0];
  }
}

TEST_P(PlayerModel, ABodyWithoutTheBallBoneIsBuiltWithoutItAndOneWithItTwice) {
  build();
  EXPECT_EQ(body.bone_object[18], -1);
  // Variant 0 counts the triangles with the ball bone and variant 1 those without it. A body
  // lacking that bone has no first variant, so its counts stay 0.
  for (int32_t p = 0; p < PLAYER_MODEL_OBJECTS; ++p) EXPECT_EQ(body.variant_counts[0][p].triangles, 0);
  int32_t triangles = 0;
  for (int32_t p = 0; p < body.rigid_count; ++p) triangles += body.variant_counts[1][p].triangles;
  // 18 squares of two triangles make 36; the software packet also holds the skin's one.
  EXPECT_EQ(triangles, software() ? 36 + 1 : 36);
  free_player_model(body);

  MODEL_DRAFT armed = small_body_draft();
  MODEL_PART weapon = square_part("BALL", "WEAPON", 3);
  weapon.texture_name = "PLAYER.TGA";
  armed.parts.pop_back();  // no helmet: the weapon is the 19th object
  // With no alternatives left, the swap word has nothing to take out and the weapon stays in as
  // object 18.
  armed.alternatives = {};
  armed.parts.push_back(weapon);
  ASSERT_TRUE(write_draft_file("armed.pgf", armed));
  QRM_MODEL* armed_model = nullptr;
  load_model("armed.pgf", armed_model);
  build_player_model(body, "armed.pgf", 1.0f, armed_model, "kit/", NO_SWAP, 1, CLEAN, 1, 0);
  ASSERT_EQ(body.bone_object[18], 18);
  const int32_t p = software() ? 0 : body.object_packet[18];
  // The weapon is one square, so the variant with it has two triangles more in the packet that
  // holds it.
  EXPECT_EQ(body.variant_counts[0][p].triangles, body.variant_counts[1][p].triangles + 2);
  // The packets hold the whole body, the last variant built.
  EXPECT_EQ(body.rigid[p].triangle_count, body.variant_counts[0][p].triangles);
  draw_player_model(body, frames, 0, VECTOR_3D(0, 0, 0), 0);
  EXPECT_EQ(drawn_vertex(18, 0), placed(frames[18], body.scaled_vertices[18][0]));
  // The body goes before the model it was built over. The shared model is left to the teardown.
  free_player_model(body);
  free_model(armed_model);
}

TEST_P(PlayerModel, TheSizeFactorIsAppliedOnceAtTheBuild) {
  build(PLAYER_MODEL_STANDARD_HEIGHT / 1.755f);
  for (int32_t v = 0; v < 4; ++v) EXPECT_EQ(body.scaled_vertices[7][v], shared->objects[7].vertices[v]);
  free_player_model(body);
  const float tall = 2.0f / 1.755f;
  // Once means v * 1.1396 for 2 / 1.755; applied at the load and again at the build it would be v
  // * 1.2987. The first factor, in contrast, has to come to exactly 1, as the vertices must equal
  // the shared ones.
  build(tall);
  for (int32_t v = 0; v < 4; ++v) EXPECT_EQ(body.scaled_vertices[7][v], shared->objects[7].vertices[v] * tall);
}

TEST_P(PlayerModel, TheSoftwareRendererQueuesOnePacketByDistanceAndNoneForTheCarrier) {
  build();
  const VECTOR_3D eye(0, -100, -1000);
  const VECTOR_3D target(0, -100, 0);
  camera_set(&eye, &target, 0.0f);
  // Sorting clears what was queued before, so each draw in this test starts from an empty list.
  sort_render_list();
  draw_player_model(body, frames, 0, VECTOR_3D(2, 0, 3), 0);
  if (software()) {
    ASSERT_EQ(render_list.sorted_head, &body.rigid[0]);
    EXPECT_EQ(body.rigid[0].next, nullptr);
    // The draw takes the position in metres, while the key is worked out in the engine's units, a
    // hundred to the metre with x negated: (2, 0, 3) becomes (-200, 0, 300).
    EXPECT_EQ(body.rigid[0].key, camera_distance_key(VECTOR_3D(-200, 0, 300)));
  } else {
    EXPECT_EQ(render_list.sorted_head, nullptr);
    int32_t queued = 0;
    // The hardware renderer queues by texture page and leaves the sorted list empty, so the
    // packets are counted over all pages: two rigid and one skin.
    for (int32_t i = 0; i < render_list.page_count; ++i) queued += render_list.pages[i].count;
    EXPECT_EQ(queued, body.rigid_count + body.flexi_count);
  }
  sort_render_list();
  draw_player_model(body, frames, 0, VECTOR_3D(2, 0, 3), 1);
  if (!software()) return;
  EXPECT_EQ(render_list.sorted_head, nullptr);

  // The carrier's packet and the ball's, joined: the ball's indices follow the body's vertices.
  MODEL_DRAFT ball_draft;
  ball_draft.version = 2;
  ball_draft.parts.push_back(square_part("BALL", "BALL", 2));
  ball_draft.parts[0].texture_name = "BALL.TGA";
  ASSERT_TRUE(write_draft_file("ball.qrm", ball_draft));
  MODEL_INSTANCE ball;
  ball.build("ball.qrm", nullptr, nullptr, 0, PLACE_DYNAMIC, 0, nullptr, nullptr, nullptr, COLOUR_LIT, LOOKUP_FOLDER,
             GRADIENT_NONE);
  ball.draw(frames[18].position * 0.01f, frames[18].rotation.m, 1, nullptr);
  EXPECT_EQ(render_list.sorted_head, nullptr);
  MERGE_PACKET merge;
  // Room for both parts: the body's 75 vertices and 37 triangles plus the ball square's 4 and 2.
  // The ball's first index therefore lands at 37 * 3 = 111 and is raised by 75.
  alloc_merge_packet(merge, body.rigid[0].vertex_count + 4, body.rigid[0].triangle_count + 2);
  merge_carrier_ball_packet(merge, body.rigid[0], ball.packets[0]);
  const int32_t carried = body.rigid[0].triangle_count * 3;
  EXPECT_EQ(merge.packet.indices[carried], static_cast<uint32_t>(body.rigid[0].vertex_count) + ball.packets[0].indices[0]);
  // The joined packet keeps the body's key, so player and ball are sorted as one at the player's
  // distance. Neither part was queued by its own draw; the caller inserts the result.
  EXPECT_EQ(merge.packet.key, body.rigid[0].key);
  insert_draw_packet(&merge.packet);
  EXPECT_EQ(render_list.sorted_head, &merge.packet);
  free_merge_packet(merge);
  ball.free();
}

// The rows are pointers into the packets' texture coordinates, not copies, so a change made
// through a row shows in what is drawn. Rows 0 and 2 both name the hand, row 1 the skin group, and
// an unused row is null. With two floats to a vertex, the software skin starts at 18 * 4 * 2 =
// 144.
TEST_P(PlayerModel, TextureRowsPointAtTheirObjectAndGroupCoordinates) {
  build();
  const int32_t o = body.bone_object[13];
  const DRAW_PACKET& hand = body.rigid[software() ? 0 : body.object_packet[o]];
  EXPECT_EQ(body.texcoord_rows[0], &hand.texcoords[body.object_first_vertex[o] * 2]);
  EXPECT_EQ(body.texcoord_rows[2], body.texcoord_rows[0]);
  const float* skin = software() ? &body.rigid[0].texcoords[18 * 4 * 2] : &body.flexi[0].texcoords[0];
  EXPECT_EQ(body.texcoord_rows[1], skin);
  EXPECT_EQ(body.texcoord_rows[3], nullptr);
  EXPECT_EQ(skin[2], 1.0f);  // the group's second coordinate
}

TEST_P(PlayerModel, BodiesTheDrawCouldNotIndexAreRefusedNamingTheFile) {
  struct BAD_BODY {
    const char* file;
    const char* text;
  };
  MODEL_DRAFT no_thorax = small_body_draft();
  no_thorax.parts[7].part_name = "TORSO";
  ASSERT_TRUE(write_draft_file("no_thorax.pgf", no_thorax));
  MODEL_DRAFT many_groups = small_body_draft();
  // The draft has one group already, so 19 more make 20, one over the limit.
  for (int32_t g = 0; g < 19; ++g) many_groups.seams.push_back(many_groups.seams[0]);
  ASSERT_TRUE(write_draft_file("many_groups.pgf", many_groups));
  MODEL_DRAFT many_rows = small_body_draft();
  // Three rows are there from the start; 62 more make 65 against a limit of 64.
  for (int32_t r = 0; r < 62; ++r) many_rows.rows.push_back(many_rows.rows[0]);
  ASSERT_TRUE(write_draft_file("many_rows.pgf", many_rows));
  MODEL_DRAFT stray_skin = small_body_draft();
  stray_skin.seams[0].references[1] = {18, 0};  // the helmet, which is not a bone's object
  stray_skin.alternatives = {};
  ASSERT_TRUE(write_draft_file("stray_skin.pgf", stray_skin));
  const BAD_BODY bodies[] = {
      {"no_thorax.pgf", "Body model no_thorax.pgf has no object for bone THORAX"},
      {"many_groups.pgf", "Body model many_groups.pgf has more than 19 skin groups"},
      {"many_rows.pgf", "Body model many_rows.pgf has more than 64 texture rows"},
      {"stray_skin.pgf", "Body model stray_skin.pgf has a skin vertex that follows no bone"},
  };
  for (const BAD_BODY& bad : bodies) {
    SCOPED_TRACE(bad.file);
    // Loading and building both happen in the child process that exits, so the parent's body and
    // render state are untouched and the next case starts fresh.
    EXPECT_EXIT(
        {
          QRM_MODEL* model = nullptr;
          load_model(bad.file, model);
          build_player_model(body, bad.file, 1.0f, model, "kit/", NO_SWAP, 1, CLEAN, 1, 0);
        },
        testing::ExitedWithCode(1), bad.text);
  }
  // Without swap words the alternatives stay: with a second one, 20 objects would overrun the tables.
  MODEL_DRAFT crowned = small_body_draft();
  // A copy of the helmet becomes the twentieth part, and the empty swap list below keeps both
  // alternatives in.
  crowned.parts.push_back(crowned.parts[18]);
  crowned.alternatives.push_back({"CROWN", 9});
  ASSERT_TRUE(write_draft_file("crowned.pgf", crowned));
  EXPECT_EXIT(
      {
        QRM_MODEL* model = nullptr;
        load_model("crowned.pgf", model);
        build_player_model(body, "crowned.pgf", 1.0f, model, "kit/", nullptr, 0, CLEAN, 1, 0);
      },
      testing::ExitedWithCode(1), "Body model crowned.pgf has more than 19 objects");
  // The model is null here, so the missing file has to be reported before the model is used.
  EXPECT_EXIT(build_player_model(body, "missing.pgf", 1.0f, nullptr, "kit/", nullptr, 0, nullptr, 0, 0),
              testing::ExitedWithCode(1), "File not found: missing.pgf");
}

// The name function gives each run a readable suffix, Hardware for 0 and Software for 1, which can
// also be used to filter the tests.
INSTANTIATE_TEST_SUITE_P(Renderers, PlayerModel, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

}  // namespace
