// The render list on both renderers: the order and the device states of a frame's packets (seen by
// an observer of the flush and, on the hardware renderer, in the CPU device's own recording), what
// each of the eleven kinds sets and puts back, the texture pages, the frame reset, the carrier and
// ball merge, the camera distance keys and the limits that stop the program instead of writing past
// a table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/render_states.h"
#include "engine/texture_manager.h"
#include "platform/display_device.h"
#include "scene_support.h"

namespace {

// The states as they stood at the moment a packet was drawn. They are copied because the list puts
// them back afterwards; the packet is only pointed to and belongs to the test.
struct SEEN {
  const DRAW_PACKET* packet;
  int32_t depth, alpha, filtering, overlay, fill, colour_mode, texture;
};
// Global because the observer is a plain function with no object to write to. It has to be emptied
// before each round that counts its entries.
std::vector<SEEN> seen;

void observe(const DRAW_PACKET& packet) {
  // Receives the constant colour that the query also returns; only the mode is recorded.
  uint32_t constant = 0;
  seen.push_back({&packet, render_zbuffer(), render_alpha_blend(), render_filtering(), overlay_active(),
                  raster_fill_mode(), render_colour_mode(&constant), texture_bound()});
}

// One triangle in front of the camera at the origin looking along +z, facing it.
struct TEST_PACKET {
  VECTOR_3D vertices[3] = {VECTOR_3D(-50, -50, 500), VECTOR_3D(50, -50, 500), VECTOR_3D(0, 50, 500)};
  float texcoords[6] = {0, 0, 1, 0, 0.5f, 1};
  uint8_t colours[12] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  uint32_t indices[3] = {0, 2, 1};
  int32_t facets[1] = {-1};
  DRAW_PACKET packet;
  // The packet points into this object's own arrays, so a copy would still point at the
  // original's. Keep each one in place and alive until its frame has been flushed.
  TEST_PACKET(int32_t page, uint32_t key, int32_t kind = 0) {
    packet.page = page;
    packet.key = key;
    packet.kind = kind;
    packet.vertices = vertices;
    packet.vertex_count = 3;
    packet.texcoords = texcoords;
    packet.texcoord_count = 3;
    packet.colours = colours;
    packet.colour_count = 3;
    packet.indices = indices;
    packet.triangle_count = 1;
    packet.facet_textures = facets;
    packet.facet_count = 1;
  }
};

class RenderList : public ::testing::TestWithParam<int32_t> {
 protected:
  // The scene comes first, then the texture files that the tests' pages load, and the observer
  // last so that it starts with an empty record.
  void SetUp() override {
    scene.start(GetParam());
    scene_test::write_texture("game/data/textures/A.TGA", 200, 40, 40);
    scene_test::write_texture("game/data/textures/B.TGA", 40, 200, 40);
    seen.clear();
    render_list_observe(observe);
  }
  void TearDown() override {
    // Recording writes into this fixture's vector through the engine's device, so it must be
    // detached while both still exist.
    if (recording) platform::device_record_draws(engine_device(), nullptr);
    scene.stop();
  }
  void record_device() {
    // The software renderer is not recorded, so the draws stay empty there and tests must not
    // index them.
    if (GetParam() != 0) return;
    platform::device_record_draws(engine_device(), &draws);
    recording = true;
  }
  void flush_frame(const std::vector<TEST_PACKET*>& sorted, const std::vector<TEST_PACKET*>& bucket) {
    const VECTOR_3D eye(0, 0, 0);
    const VECTOR_3D target(0, 0, 100);
    frame_begin();
    camera_set(&eye, &target, 0.0f);
    // Sorting also resets the list to its static packets, so it has to come before the inserts.
    // Called after them, it would throw away the frame's own packets.
    sort_render_list();
    for (TEST_PACKET* p : sorted) insert_draw_packet(&p->packet);
    for (TEST_PACKET* p : bucket) add_bucket_packet(&p->packet);
    flush_render_list();
    frame_end();
  }
  bool software() const { return GetParam() != 0; }
  scene_test::SCENE_FIXTURE scene;
  std::vector<platform::RECORDED_DRAW> draws;
  bool recording = false;
};

// Negative keys wrap to the top of the unsigned range: -11 becomes 4294967285 and -41 becomes
// 4294967255, so -11 ranks higher.
constexpr uint32_t key_of(int32_t k) { return static_cast<uint32_t>(k); }

TEST_P(RenderList, PacketsRunByKeyThenPageWithTheDepthBufferOnlyForTheBuckets) {
  const int32_t a = add_texture_page("game/data/textures/A.TGA");
  // The colour page is added between the two textured ones, so drawing it last cannot be explained
  // by the order of the pages.
  const int32_t colour = add_texture_page(nullptr);
  const int32_t b = add_texture_page("game/data/textures/B.TGA");
  EXPECT_EQ(add_texture_page(nullptr), colour);
  EXPECT_EQ(render_list.page_count, 3);

  TEST_PACKET static_a(a, 0), static_sorted(b, key_of(-31));
  add_static_bucket_packet(&static_a.packet);
  add_static_sorted_packet(&static_sorted.packet);
  // Keys as unsigned numbers: -11 is the largest of all; among equal keys the newest runs first.
  TEST_PACKET sky(a, key_of(-11)), backdrop(b, key_of(-41)), pitch(a, key_of(-21)), far(a, 5000000), near(b, 100),
      zero(a, 0), equal(a, 100), zero_after(colour, 0);
  // Handed over in the reverse of the expected order, to show that the page decides and not the
  // order of adding.
  TEST_PACKET on_colour(colour, 0), on_b(b, 0), on_a(a, 0);
  record_device();
  flush_frame({&sky, &backdrop, &pitch, &far, &near, &zero, &equal, &zero_after}, {&on_colour, &on_b, &on_a});

  struct EXPECTED {
    const TEST_PACKET* packet;
    int32_t depth;
  };
  std::vector<EXPECTED> expected;
  // Largest key first. The static packet with key -31 takes its place between -21 and -41, and of
  // the two with key 100 the later insert leads.
  const std::vector<const TEST_PACKET*> keyed = {&sky, &pitch, &static_sorted, &backdrop, &far, &equal, &near};
  for (const TEST_PACKET* p : keyed) expected.push_back({p, 0});
  if (!software()) {
    // On the hardware renderer the buckets follow the non-zero keys, with the depth buffer on.
    // Within page A the static packet precedes the frame's own.
    for (const TEST_PACKET* p : {&static_a, &on_a, &on_b, &on_colour}) expected.push_back({p, 1});
  }
  // Sorted packets with key 0 wait until after the buckets and run without the depth buffer, again
  // newest first.
  expected.push_back({&zero_after, 0});
  expected.push_back({&zero, 0});
  // Both lists are indexed together below, so a difference in length has to end the test here.
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].packet, &expected[i].packet->packet);
    // The software renderer has no depth buffer to switch: the state stays as it was.
    if (!software()) {
      EXPECT_EQ(seen[i].depth, expected[i].depth);
    }
    EXPECT_EQ(seen[i].filtering, 1);
    // The colour page's texture is -1, so this also checks that no texture stays bound from the
    // page before.
    EXPECT_EQ(seen[i].texture, render_list.pages[expected[i].packet->packet.page].texture);
  }
  EXPECT_EQ(render_filtering(), 0);
  EXPECT_EQ(render_zbuffer(), 1);
  if (!software()) {
    // The device drew each packet under the depth state the list chose.
    ASSERT_EQ(draws.size(), expected.size());
    for (size_t i = 0; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].render_states[platform::RS_Z_ENABLE] != 0, expected[i].depth != 0) << i;
      EXPECT_EQ(draws[i].texture == nullptr, expected[i].packet->packet.page == colour) << i;
    }
  }
}

TEST_P(RenderList, APageBoundInTheLastFrameIsBoundAgainAfterTheStateReset) {
  const int32_t a = add_texture_page("game/data/textures/A.TGA");
  TEST_PACKET packet(a, 0);
  record_device();
  flush_frame({}, {&packet});
  render_reset_states();  // as every frame begin does once the window has been sized
  // Same page, same texture. If the list still took the page as bound after the reset, it would
  // skip the bind and this draw would come out untextured.
  flush_frame({}, {&packet});
  if (software()) return;
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_NE(draws[0].texture, nullptr);
  EXPECT_EQ(draws[1].texture, draws[0].texture);
}

TEST_P(RenderList, AllNonZeroKeysLeaveTheLastPassEmpty) {
  const int32_t a = add_texture_page("game/data/textures/A.TGA");
  TEST_PACKET first(a, 7), second(a, 9);
  flush_frame({&first, &second}, {});
  // With no zero key the search for the last pass runs off the end of the list. Both packets must
  // still be drawn once each, 9 before 7.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].packet, &second.packet);
  EXPECT_EQ(seen[1].packet, &first.packet);
}

TEST_P(RenderList, TheFrameResetKeepsOnlyTheStaticPackets) {
  const int32_t a = add_texture_page("game/data/textures/A.TGA");
  TEST_PACKET fixed(a, 0), fixed_sorted(a, 5), dynamic(a, 0), dynamic_sorted(a, 3);
  add_static_bucket_packet(&fixed.packet);
  add_static_sorted_packet(&fixed_sorted.packet);
  flush_frame({&dynamic_sorted}, {&dynamic});
  // One static and one dynamic packet share the page's bucket until the next reset.
  EXPECT_EQ(render_list.pages[a].count, 2);
  sort_render_list();
  EXPECT_EQ(render_list.pages[a].count, render_list.pages[a].static_count);
  EXPECT_EQ(render_list.pages[a].count, 1);
  EXPECT_EQ(render_list.sorted_head, &fixed_sorted.packet);
  // The dynamic packet with key 3 was linked behind this one. A link left over would lead the next
  // frame to a packet whose owner may be gone.
  EXPECT_EQ(fixed_sorted.packet.next, nullptr);
  render_list.clear_static_sorted();
  sort_render_list();
  EXPECT_EQ(render_list.sorted_head, nullptr);
}

struct KIND_CASE {
  int32_t kind;
  int32_t alpha;  // -1: as before
  // Here too -1 means as before, which is 0 because the test switches filtering off first.
  int32_t filtering;
  int32_t depth;
  int32_t overlay;
  int32_t fill;  // software renderer; the hardware renderer keeps 0
  // Non-zero expects colour mode 2 during the draw; otherwise the mode found before the table was
  // run.
  int32_t vertex_colours;
};

TEST_P(RenderList, EachKindSetsItsStatesAndPutsThemBack) {
  const KIND_CASE cases[] = {
      {0, -1, -1, 1, 0, 0, 0}, {1, 1, 0, 1, 0, 0, 0},  {2, -1, -1, 1, 1, 0, 0}, {3, 1, 0, 0, 1, 0, 0},
      {4, 1, -1, 1, 0, 0, 0},  {5, -1, -1, 1, 0, 1, 0}, {6, -1, -1, 1, 0, 2, 0}, {7, -1, -1, 1, 0, 5, 0},
      {8, -1, -1, 1, 0, 3, 1}, {9, -1, -1, 1, 0, 4, 0}, {10, -1, -1, 1, 1, 3, 1},
  };
  const int32_t colour = add_texture_page(nullptr);
  uint32_t constant = 0;
  const int32_t colour_mode = render_colour_mode(&constant);
  record_device();
  for (const KIND_CASE& c : cases) {
    // Both starting values are needed: with blending already on, a kind that switches it on and
    // forgets to put it back would look right.
    for (int32_t alpha_before : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " alpha before " << alpha_before);
      seen.clear();
      // The recording grows through all 22 rounds, so each one counts from where it began.
      const size_t drawn_before = draws.size();
      TEST_PACKET packet(colour, 0, c.kind);
      frame_begin();
      render_set_alpha_blend(alpha_before);
      render_set_filtering(0);
      render_set_zbuffer(1);
      // Run directly, without the list's sorting and flushing, so that the states seen come from
      // the packet's kind alone.
      run_draw_packet(packet.packet);
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0].alpha, c.alpha < 0 ? alpha_before : c.alpha);
      EXPECT_EQ(seen[0].filtering, c.filtering < 0 ? 0 : c.filtering);
      EXPECT_EQ(seen[0].depth, c.depth);
      EXPECT_EQ(seen[0].overlay, c.overlay);
      EXPECT_EQ(seen[0].fill, software() ? c.fill : 0);
      EXPECT_EQ(seen[0].colour_mode, c.vertex_colours != 0 ? 2 : colour_mode);
      // Kind 4 leaves blending off; every other kind puts back what it found.
      EXPECT_EQ(render_alpha_blend(), c.kind == 4 ? 0 : alpha_before);
      EXPECT_EQ(render_filtering(), 0);
      EXPECT_EQ(render_zbuffer(), 1);
      EXPECT_EQ(overlay_active(), 0);
      EXPECT_EQ(raster_fill_mode(), 0);
      EXPECT_EQ(render_colour_mode(&constant), colour_mode);
      frame_end();
      // The fill kinds leave the hardware renderer drawing through its device.
      if (!software() && c.overlay == 0) {
        EXPECT_EQ(draws.size(), drawn_before + 1);
      }
    }
  }
}

TEST_P(RenderList, TheColourPageIsOneDrawnLastAndSkippedByTheResume) {
  const int32_t colour = add_texture_page(nullptr);
  const int32_t a = add_texture_page("game/data/textures/A.TGA");
  EXPECT_EQ(add_texture_page(nullptr), colour);
  EXPECT_EQ(render_list.colour_page, colour);
  EXPECT_STREQ(render_list.pages[colour].name, COLOUR_PAGE_NAME);
  EXPECT_EQ(render_list.pages[colour].texture, -1);
  EXPECT_EQ(find_texture_page("game/data/textures/A.TGA"), a);
  EXPECT_EQ(find_texture_page("game/data/textures/a.tga"), -1);  // pages compare paths exactly

  TEST_PACKET on_colour(colour, 0), on_a(a, 0);
  flush_frame({}, {&on_colour, &on_a});
  if (!software()) {
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].packet, &on_a.packet);
    EXPECT_EQ(seen[1].packet, &on_colour.packet);
  }
  // Kept aside because releasing clears the page, while the reference count is still asked for
  // afterwards.
  const int32_t texture = render_list.pages[a].texture;
  // Suspending gives up the texture but keeps the page, so resuming can take it up again under the
  // same page number and, as checked below, the same texture number.
  render_list.suspend_textures();
  EXPECT_EQ(texture_refcount(texture), 0);
  // Acquiring the colour page's name would be fatal: there is no such file.
  render_list.resume_textures();
  EXPECT_EQ(texture_refcount(texture), 1);
  EXPECT_EQ(render_list.pages[a].texture, texture);
  render_list.release_textures();
  EXPECT_EQ(render_list.page_count, 0);
  EXPECT_EQ(render_list.colour_page, -1);
  EXPECT_STREQ(render_list.pages[a].name, "");
  EXPECT_EQ(texture_refcount(texture), 0);
}

TEST_P(RenderList, TheMergeJoinsTheCarrierAndTheBallIntoOnePacket) {
  // The x values tell the sources apart in the merged packet: 1 to 3 are the carrier's, 10 to 13
  // the ball's.
  VECTOR_3D carrier_vertices[3] = {VECTOR_3D(1, 0, 0), VECTOR_3D(2, 0, 0), VECTOR_3D(3, 0, 0)};
  float carrier_uv[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
  uint32_t carrier_indices[3] = {2, 1, 0};
  int32_t carrier_facets[1] = {7};
  VECTOR_3D ball_vertices[4] = {VECTOR_3D(10, 0, 0), VECTOR_3D(11, 0, 0), VECTOR_3D(12, 0, 0), VECTOR_3D(13, 0, 0)};
  float ball_uv[8] = {1, 1, 2, 2, 3, 3, 4, 4};
  uint32_t ball_indices[6] = {0, 1, 2, 2, 1, 3};
  int32_t ball_facets[2] = {9, 9};
  const auto packet_of = [](VECTOR_3D* vertices, int32_t vertex_count, float* uv, uint32_t* indices, int32_t triangles,
                            int32_t* facets, uint32_t key) {
    DRAW_PACKET p;
    p.key = key;
    p.vertices = vertices;
    p.vertex_count = p.texcoord_count = vertex_count;
    p.texcoords = uv;
    p.indices = indices;
    p.triangle_count = p.facet_count = triangles;
    p.facet_textures = facets;
    return p;
  };
  const DRAW_PACKET carrier = packet_of(carrier_vertices, 3, carrier_uv, carrier_indices, 1, carrier_facets, 1234);
  const DRAW_PACKET ball = packet_of(ball_vertices, 4, ball_uv, ball_indices, 2, ball_facets, 99);
  MERGE_PACKET merge;
  // Exactly enough room: 3 + 4 vertices and 1 + 2 triangles.
  alloc_merge_packet(merge, 7, 3);
  merge_carrier_ball_packet(merge, carrier, ball);
  const DRAW_PACKET& t = merge.packet;
  // The pair sorts by the carrier's key; the ball's 99 is dropped.
  EXPECT_EQ(t.key, 1234u);
  EXPECT_EQ(t.kind, 0);
  EXPECT_EQ(t.colour_count, 0);
  ASSERT_EQ(t.triangle_count, 3);
  // The ball's indices move up by the carrier's three vertices, so 0 1 2 2 1 3 becomes 3 4 5 5 4
  // 6. Unshifted, they would draw the ball from the carrier's vertices.
  const uint32_t indices[9] = {2, 1, 0, 3, 4, 5, 5, 4, 6};
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(t.indices[i], indices[i]) << i;
  ASSERT_EQ(t.vertex_count, 7);
  EXPECT_EQ(t.vertices[2].x, 3.0f);
  EXPECT_EQ(t.vertices[3].x, 10.0f);
  ASSERT_EQ(t.texcoord_count, 7);
  EXPECT_EQ(t.texcoords[5], 0.6f);
  // Each vertex has two texture coordinates, so the carrier fills places 0 to 5 and the ball
  // starts at 6.
  EXPECT_EQ(t.texcoords[6], 1.0f);
  ASSERT_EQ(t.facet_count, 3);
  EXPECT_EQ(t.facet_textures[0], 7);
  EXPECT_EQ(t.facet_textures[2], 9);

  MERGE_PACKET small;
  alloc_merge_packet(small, 6, 3);
  // Room for six vertices is one too few. The exit happens in a child process, so this packet
  // still has to be freed here.
  EXPECT_EXIT(merge_carrier_ball_packet(small, carrier, ball), testing::ExitedWithCode(1),
              "The ball carrier's merge packet is too small");
  free_merge_packet(small);
  free_merge_packet(merge);
}

TEST_P(RenderList, DistanceKeysStayBelowTheSkyAndBackdropKeys) {
  const VECTOR_3D eye(100, 200, 300);
  const VECTOR_3D target(100, 200, 400);
  camera_set(&eye, &target, 0.0f);
  EXPECT_EQ(camera_distance_key(VECTOR_3D(100, 200, 300)), 0u);
  // The key is the squared distance: 3 * 3 + 4 * 4 = 25.
  EXPECT_EQ(camera_distance_key(VECTOR_3D(103, 204, 300)), 25u);
  EXPECT_EQ(camera_distance_key(VECTOR_3D(100, 200, 300 + 60000)), 3600000000u);
  // 70000 squared is 4.9 billion, more than 32 bits can hold. Without the limit it would wrap to a
  // small key and a far object would sort as a near one.
  EXPECT_EQ(camera_distance_key(VECTOR_3D(100, 200, 300 + 70000)), LARGEST_DISTANCE_KEY);
  EXPECT_EQ(camera_distance_key(VECTOR_3D(1e30f, 0, 0)), LARGEST_DISTANCE_KEY);
  // Ordinary packets can therefore never sort ahead of the backdrop, however far away they are.
  EXPECT_LT(LARGEST_DISTANCE_KEY, key_of(-41));
}

TEST_P(RenderList, TablesThatWouldOverflowStopTheProgramNamingWhat) {
  // 19 + 240 + 4 = 263 characters in all.
  const std::string long_path = "game/data/textures/" + std::string(240, 'L') + ".TGA";
  EXPECT_EXIT(add_texture_page(long_path.c_str()), testing::ExitedWithCode(1), "Texture path too long: game/data/textures/LLL");
  EXPECT_EXIT(
      {
        for (int32_t i = 0; i < TEXTURE_PAGE_LIMIT + 1; ++i) add_texture_page("game/data/textures/A.TGA");
      },
      testing::ExitedWithCode(1), "Too many texture pages: game/data/textures/A.TGA");
  const int32_t a = add_texture_page("game/data/textures/A.TGA");
  TEST_PACKET packet(a, 0);
  EXPECT_EXIT(
      {
        for (int32_t i = 0; i < PAGE_BUCKET_SIZE + 1; ++i) add_bucket_packet(&packet.packet);
      },
      testing::ExitedWithCode(1), "Too many draw packets on texture page game/data/textures/A.TGA");
  EXPECT_EXIT(
      {
        for (int32_t i = 0; i < STATIC_SORTED_LIMIT + 1; ++i) add_static_sorted_packet(&packet.packet);
      },
      testing::ExitedWithCode(1), "Too many static sorted draw packets");
}

// Parameter 0 runs every test on the hardware renderer and 1 on the software renderer.
INSTANTIATE_TEST_SUITE_P(Renderers, RenderList, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

}  // namespace
