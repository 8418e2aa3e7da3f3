// The device's rasteriser against the per-pixel reference: tables of random triangles, from
// sub-pixel slivers to triangles far larger than the target, under every mix of states the device
// takes, drawn through both onto equal targets over the same random background. Targets and
// z-buffers must come out equal byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "device_test_support.h"
#include "platform/raster_types.h"
#include "platform/reference_rasteriser.h"

using namespace platform;

namespace {


struct TARGET_KIND {
  const char* name;
  PIXEL_FORMAT colour;
  PIXEL_FORMAT z;  // no bits: no z-buffer
};
const PIXEL_FORMAT Z24{32, 0, 0, 0, 0, 24};
// The order carries meaning. Tests that index with % 3 reach just the first three rows, all with a
// z-buffer; those that index by the table's size also reach the last three, two of which have
// none. Moving a row shifts which formats the blend and filter tests cover.
const TARGET_KIND TARGETS[] = {
    {"565 z16", pixel_format_565(), pixel_format_z16()},  {"x888 z24", pixel_format_x888(), Z24},
    {"8888 z16", pixel_format_8888(), pixel_format_z16()}, {"1555 none", pixel_format_1555(), PIXEL_FORMAT{}},
    {"4444 z24", pixel_format_4444(), Z24},                {"565 none", pixel_format_565(), PIXEL_FORMAT{}},
};

// The device on its target, and a second target (with its own z-buffer) for the reference.
struct TWIN {
  SCENE_DEVICE fast;
  SURFACE* reference = nullptr;
  SURFACE* reference_z = nullptr;

  // The reference surfaces are built from the descriptions of the device's own, so size and format
  // agree and the buffers can be compared byte for byte. The reference z-buffer exists only when
  // the device has one, and it hangs on the reference target, which is how draw() hands it over
  // without naming it.
  TWIN(int32_t w, int32_t h, const TARGET_KIND& kind) : fast(w, h, kind.colour, kind.z) {
    reference = surface_create(fast.target->desc);
    if (fast.z != nullptr) {
      reference_z = surface_create(fast.z->desc);
      reference->attached_z = reference_z;
    }
  }
  ~TWIN() {
    surface_release(reference);
    surface_release(reference_z);
  }
  // The same noise in both targets and z-buffers, so blends and depth tests see varied values.
  void fill_noise(TEST_RANDOM& r) {
    for (int32_t y = 0; y < fast.target->desc.height; ++y) {
      for (int32_t x = 0; x < fast.target->desc.width; ++x) {
        const uint32_t c = r.next() | (r.next() << 16);
        surface_write_pixel(fast.target, x, y, c);
        surface_write_pixel(reference, x, y, c);
        if (fast.z != nullptr) {
          // Three values in ten or so are all ones, the greatest depth, so that less-or-equal
          // tests pass there often enough for draws to leave a mark; the others are random.
          const uint32_t z = r.chance(0.3f) ? 0xFFFFFFFFu : r.next();
          surface_write_pixel(fast.z, x, y, z);
          surface_write_pixel(reference_z, x, y, z);
        }
      }
    }
    // Snapshot for changed(). It has to be taken after the fill and before the first draw, or the
    // count would include the noise or miss pixels.
    noise = reference->pixels;
  }
  // Pixels the reference changed: a table that draws next to nothing checks next to nothing.
  int32_t changed() const {
    // Steps by whole pixels: two bytes at a time for a 16-bit format, four for a 32-bit one. Only
    // colour is counted, and a pixel redrawn in the value it already had doesn't count.
    const size_t bytes = reference->desc.format.bits / 8;
    int32_t n = 0;
    for (size_t at = 0; at + bytes <= noise.size(); at += bytes) n += std::memcmp(&noise[at], &reference->pixels[at], bytes) != 0;
    return n;
  }
  std::vector<uint8_t> noise;
  // States are set on the device alone. Each call copies its viewport, render states, stage 0 and
  // texture 0 into a fresh reference device, so the two can't drift apart between draws. A failed
  // assertion leaves this method only, before the reference draws, so the caller must look for a
  // fatal failure itself.
  void draw(PRIMITIVE_TYPE type, const TL_VERTEX* v, int32_t count) {
    ASSERT_EQ(device_draw_primitive(fast.device, type, v, count), RESULT_OK);
    REFERENCE_DEVICE d;
    d.target = reference;
    d.viewport = fast.device->viewport;
    d.render_states = fast.device->render_states;
    d.stage_states = fast.device->stage_states[0];
    d.texture = fast.device->textures[0];
    reference_draw_primitive(d, type, v, count);
  }
  // Empty when equal, else where and how they first differ.
  std::string difference() const {
    // Must come before any comparison, since the code below reads the pixel arrays directly and
    // not through a surface call.
    surface_finish_pending(fast.target);
    const auto first = [](const SURFACE* a, const SURFACE* b, const char* what) -> std::string {
      const int32_t bytes = static_cast<int32_t>(a->desc.format.bits / 8);
      for (int32_t y = 0; y < a->desc.height; ++y) {
        for (int32_t x = 0; x < a->desc.width; ++x) {
          // Rows are found by pitch, not by width: with a pitch of 64 bytes and 2-byte pixels, (3,
          // 2) lies at 2 * 64 + 6 = 134. The offset from a serves b as well, which relies on both
          // having the same layout.
          const size_t at = static_cast<size_t>(y) * static_cast<size_t>(a->pitch) + static_cast<size_t>(x * bytes);
          if (std::memcmp(&a->pixels[at], &b->pixels[at], static_cast<size_t>(bytes)) != 0) {
            // Zeroed first because a 16-bit pixel fills just two of the four bytes, and the
            // message prints all of them.
            uint32_t va = 0, vb = 0;
            std::memcpy(&va, &a->pixels[at], static_cast<size_t>(bytes));
            std::memcpy(&vb, &b->pixels[at], static_cast<size_t>(bytes));
            char text[160];
            std::snprintf(text, sizeof text, "%s differs at %d,%d: device %08X, reference %08X", what, x, y, va, vb);
            return text;
          }
        }
      }
      return {};
    };
    std::string d = first(fast.target, reference, "colour");
    // Depth is looked at only once colour agrees, so a colour message says nothing about the
    // z-buffers.
    if (d.empty() && fast.z != nullptr) d = first(fast.z, reference_z, "depth");
    return d;
  }
};

void set(DEVICE_3D* d, RENDER_STATE s, uint32_t v) { device_set_render_state(d, s, v); }
// Fixed to stage 0, the one stage that TWIN::draw copies to the reference.
void stage(DEVICE_3D* d, STAGE_STATE s, uint32_t v) { device_set_stage_state(d, 0, s, v); }

// Textures of every format, sizes powers of two and not, some with a key colour that occurs.
std::vector<SURFACE*> make_textures(SCENE_DEVICE& s, TEST_RANDOM& r) {
  struct SHAPE {
    PIXEL_FORMAT format;
    int32_t w, h;
  };
  // Tests pick from this table by position: index 3 is the 8888 texture of the blend test, index 0
  // is the one written to in mid-scene, and the format test loops over exactly six. Keep the order
  // and the count in step with them.
  const SHAPE shapes[] = {{pixel_format_565(), 8, 8},   {pixel_format_1555(), 16, 4}, {pixel_format_4444(), 5, 3},
                          {pixel_format_8888(), 4, 4},  {pixel_format_565(), 32, 16}, {pixel_format_1555(), 3, 7}};
  std::vector<SURFACE*> out;
  for (const SHAPE& shape : shapes) {
    const uint32_t seed = r.next();
    SURFACE* t = s.texture(shape.format, shape.w, shape.h, [&](int32_t x, int32_t y) {
      uint32_t v = static_cast<uint32_t>(x * 73 + y * 151) * 2654435761u ^ seed;
      // Texel (0, 0) meets this condition, so the key read from it further down matches the whole
      // diagonal pattern: at least 6 of the 16 texels of a 4 by 4 texture.
      if (((x + y) % 3) == 0) v = 0xFF000000u;  // a colour to key on
      return v;
    });
    if (r.chance(0.7f)) {
      t->has_source_key = true;
      // Read back from the surface, so the key is in the texture's own format, after any bits the
      // format can't hold are gone.
      t->source_key = surface_read_pixel(t, 0, 0);
    }
    out.push_back(t);
  }
  return out;
}

// A draw's states at random, weighted towards the mixes the program uses most.
void random_states(DEVICE_3D* d, TEST_RANDOM& r, const std::vector<SURFACE*>& textures) {
  // About four calls in ten take the fixed mix: less-or-equal depth, Gouraud, perspective,
  // source-alpha blending factors and point filtering. Where this flag short-circuits a condition,
  // no random number is drawn, so adding or moving a draw changes every later choice made from the
  // same seed.
  const bool usual = r.chance(0.4f);
  set(d, RS_Z_ENABLE, r.chance(0.8f));
  set(d, RS_Z_WRITE, r.chance(0.7f));
  set(d, RS_Z_FUNC, usual ? CMP_LESS_EQUAL : static_cast<uint32_t>(r.below(10)));
  set(d, RS_SHADE_MODE, !usual && r.chance(0.25f) ? SHADE_FLAT : SHADE_GOURAUD);
  set(d, RS_TEXTURE_PERSPECTIVE, usual || r.chance(0.7f));
  set(d, RS_COLOUR_KEY, r.chance(0.5f));
  set(d, RS_ALPHA_TEST, !usual && r.chance(0.3f));
  set(d, RS_ALPHA_FUNC, static_cast<uint32_t>(r.below(10)));
  set(d, RS_ALPHA_REF, r.next() & 0x1FF);
  // Kept in a variable because the usual mix also picks its texture blend by it.
  const bool blend = r.chance(0.5f);
  set(d, RS_BLEND_ENABLE, blend);
  set(d, RS_SOURCE_BLEND, usual ? BLEND_SRC_ALPHA : static_cast<uint32_t>(r.below(13)));
  set(d, RS_DEST_BLEND, usual ? BLEND_INV_SRC_ALPHA : static_cast<uint32_t>(r.below(13)));
  if (usual) {
    set(d, RS_TEXTURE_MAP_BLEND, blend ? TMB_MODULATE_ALPHA : TMB_MODULATE);
  } else if (r.chance(0.3f)) {
    set(d, RS_TEXTURE_MAP_BLEND, static_cast<uint32_t>(r.below(6)));
  } else {
    // Reached by about 42 calls in 100, against 40 for the usual mix and 18 for a random map
    // blend. Operations run from 1 to 5, never 0; arguments from 0 to 3.
    stage(d, SS_COLOUR_OP, static_cast<uint32_t>(1 + r.below(5)));
    stage(d, SS_COLOUR_ARG1, static_cast<uint32_t>(r.below(4)));
    stage(d, SS_COLOUR_ARG2, static_cast<uint32_t>(r.below(4)));
    stage(d, SS_ALPHA_OP, static_cast<uint32_t>(1 + r.below(5)));
    stage(d, SS_ALPHA_ARG1, static_cast<uint32_t>(r.below(4)));
    stage(d, SS_ALPHA_ARG2, static_cast<uint32_t>(r.below(4)));
  }
  const bool linear = !usual && r.chance(0.25f);
  // Linear minification comes only along with linear magnification, which leaves three pairings:
  // both point, magnification alone linear, or both linear.
  stage(d, SS_MIN_FILTER, linear && r.chance(0.5f) ? FILTER_LINEAR : FILTER_POINT);
  stage(d, SS_MAG_FILTER, linear ? FILTER_LINEAR : FILTER_POINT);
  device_set_texture(d, 0, r.chance(0.25f) ? nullptr : textures[static_cast<size_t>(r.below(static_cast<int32_t>(textures.size())))]);
}

// Vertices of one primitive: ordinary triangles, huge ones, sub-pixel ones, slivers, corners on
// pixel centres and half pixels, and degenerate ones.
std::vector<TL_VERTEX> random_vertices(TEST_RANDOM& r, int32_t w, int32_t h, int32_t count) {
  const int32_t kind = r.below(6);
  // Each flag makes one attribute constant over the whole primitive, so its gradient is zero;
  // otherwise every vertex draws its own value.
  const bool one_depth = r.chance(0.25f), one_rhw = r.chance(0.3f), one_colour = r.chance(0.35f);
  // With coordinates up to 70000 either way, a texture 32 texels wide is addressed as far as
  // 2,240,000 texels from its origin, which exercises wrapping at large values.
  const bool far_uv = r.chance(0.1f);
  // The range goes a little past 0 and 1 on purpose of coverage: depths outside the z-buffer's
  // span must also give equal results.
  const float depth = r.chance(0.3f) ? 0.0f : r.uniform(-0.1f, 1.1f);
  const float rhw = r.uniform(0.05f, 2.0f);
  const uint32_t colour = r.next() | (r.next() << 16);
  const float cx = r.uniform(-4.0f, static_cast<float>(w) + 4.0f), cy = r.uniform(-4.0f, static_cast<float>(h) + 4.0f);
  std::vector<TL_VERTEX> v(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    float x = 0, y = 0;
    switch (kind) {
      case 0: x = r.uniform(-8.0f, static_cast<float>(w) + 8.0f); y = r.uniform(-8.0f, static_cast<float>(h) + 8.0f); break;
      case 1: x = r.uniform(-3000.0f, 3000.0f); y = r.uniform(-3000.0f, 3000.0f); break;
      case 2: x = cx + r.uniform(-0.8f, 0.8f); y = cy + r.uniform(-0.8f, 0.8f); break;
      // Every vertex but the third stays close to (cx, cy), so the first triangle is a long
      // sliver. In a list of nine vertices the second and third triangles are tiny ones.
      case 3:
        x = i == 2 ? r.uniform(-20.0f, static_cast<float>(w) + 20.0f) : cx + r.uniform(-0.3f, 0.3f);
        y = i == 2 ? r.uniform(-20.0f, static_cast<float>(h) + 20.0f) : cy + r.uniform(-3.0f, 3.0f);
        break;
      case 4:
        // For w = 29 the draw is 0 to 59, giving -0.5 to 29.0 in half-pixel steps, so corners and
        // edges fall exactly where the fill rule has to decide.
        x = static_cast<float>(r.below(2 * w + 2) - 1) * 0.5f;
        y = static_cast<float>(r.below(2 * h + 2) - 1) * 0.5f;
        break;
      default:  // on one line through the first two
        // From the third vertex on, the point is the first plus twice the step to the second: 4
        // and 10 give 16. The first two must be stored already, which the loop order ensures. When
        // the second is made equal to the first, all vertices fall on one point.
        x = i < 2 ? r.uniform(0.0f, static_cast<float>(w)) : v[0].sx + (v[1].sx - v[0].sx) * 2.0f;
        y = i < 2 ? r.uniform(0.0f, static_cast<float>(h)) : v[0].sy + (v[1].sy - v[0].sy) * 2.0f;
        if (i == 1 && r.chance(0.5f)) { x = v[0].sx; y = v[0].sy; }
        break;
    }
    TL_VERTEX& t = v[static_cast<size_t>(i)];
    t.sx = x;
    t.sy = y;
    t.sz = one_depth ? depth : r.uniform(-0.1f, 1.1f);
    t.rhw = one_rhw ? rhw : r.uniform(0.05f, 2.0f);
    t.diffuse = one_colour ? colour : r.next() | (r.next() << 16);
    t.specular = 0;
    t.tu = far_uv ? r.uniform(-70000.0f, 70000.0f) : r.uniform(-2.0f, 3.0f);
    t.tv = far_uv ? r.uniform(-70000.0f, 70000.0f) : r.uniform(-2.0f, 3.0f);
  }
  return v;
}

// Runs a table once with the span routines the processor takes and once four lanes wide.
void for_each_lane_width(const std::function<void()>& table) {
  for (const bool narrow : {false, true}) {
    SCOPED_TRACE(narrow ? "four lanes" : "the processor's lanes");
    raster_use_narrow_lanes(narrow);
    table();
    // Put back before the failure check, so that a failed table doesn't leave narrow lanes on for
    // later tests. An assertion inside the table leaves only the table, hence the check that
    // follows.
    raster_use_narrow_lanes(false);
    if (testing::Test::HasFatalFailure()) return;
  }
}

void draw_random(TWIN& twin, TEST_RANDOM& r, int32_t w, int32_t h) {
  const bool fan = r.chance(0.3f);
  // A fan has 3 to 6 vertices, so 1 to 4 triangles; a list has 3, 6 or 9, since it needs whole
  // triples.
  const int32_t count = fan ? 3 + r.below(4) : 3 * (1 + r.below(3));
  const std::vector<TL_VERTEX> v = random_vertices(r, w, h, count);
  twin.draw(fan ? PRIMITIVE_TRIANGLE_FAN : PRIMITIVE_TRIANGLE_LIST, v.data(), count);
}

}  // namespace

TEST(DeviceDifferential, RandomTrianglesUnderEveryMixOfStatesMatchTheReference) {
  for_each_lane_width([&] {
    // Neither side is a multiple of four or eight, so full-width spans end in a partial group: 29
    // is three eights and five over.
    constexpr int32_t W = 29, H = 37, CASES = 360, DRAWS = 10;
    int64_t changed = 0;
    for (int32_t c = 0; c < CASES; ++c) {
      // Seeded by the case alone, so a reported case gives the same scene whichever cases run
      // before it, and both lane widths draw the same scenes.
      TEST_RANDOM r(static_cast<uint64_t>(c) + 1);
      const TARGET_KIND& kind = TARGETS[c % (sizeof TARGETS / sizeof TARGETS[0])];
      TWIN twin(W, H, kind);
      const std::vector<SURFACE*> textures = make_textures(twin.fast, r);
      twin.fill_noise(r);
      // A viewport smaller than the target now and then: the scissor follows it.
      if (r.chance(0.2f)) rasteriser_set_viewport(twin.fast.device, r.below(8), r.below(8), 4 + r.below(W), 4 + r.below(H));
      for (int32_t i = 0; i < DRAWS; ++i) {
        // The first draw must set states; later ones keep the previous mix about half the time, so
        // runs of draws under unchanged states are covered too.
        if (i == 0 || r.chance(0.5f)) random_states(twin.fast.device, r, textures);
        // A texture changed between draws of one scene is drawn as it stands at each draw.
        if (i == DRAWS / 2) surface_write_pixel(textures[0], 1, 1, r.next());
        draw_random(twin, r, W, H);
        if (testing::Test::HasFatalFailure()) return;
      }
      const std::string d = twin.difference();
      ASSERT_TRUE(d.empty()) << "case " << c << " (" << kind.name << "): " << d;
      changed += twin.changed();
    }
    // Guards against a table that passes by drawing nothing: 360 * 29 * 37 / 3 = 128,760 pixels, a
    // third of each target on average. The sum starts anew for each lane width.
    EXPECT_GT(changed, CASES * W * H / 3);
  });
}

TEST(DeviceDifferential, EveryPairOfBlendFactorsMatchesTheReference) {
  for_each_lane_width([&] {
    constexpr int32_t W = 24, H = 20;
    // One generator runs through all pairs, so a pair's scene depends on those before it. It is
    // created inside the lambda, so both lane widths see the same sequence.
    TEST_RANDOM r(77);
    for (uint32_t pair = 0; pair < 13 * 13 * 2; ++pair) {
      // Unpacks one counter: pair 59 gives source 59 / 26 = 2, destination 29 % 13 = 3 and, being
      // odd, a texture.
      const uint32_t source = pair / 26, destination = pair / 2 % 13;
      const bool textured = pair % 2 != 0;
      TWIN twin(W, H, TARGETS[(source + destination) % 3]);
      const std::vector<SURFACE*> textures = make_textures(twin.fast, r);
      twin.fill_noise(r);
      DEVICE_3D* d = twin.fast.device;
      set(d, RS_BLEND_ENABLE, 1);
      set(d, RS_SOURCE_BLEND, source);
      set(d, RS_DEST_BLEND, destination);
      set(d, RS_TEXTURE_MAP_BLEND, TMB_MODULATE_ALPHA);
      device_set_texture(d, 0, textured ? textures[3] : nullptr);
      for (int32_t i = 0; i < 3; ++i) draw_random(twin, r, W, H);
      const std::string diff = twin.difference();
      ASSERT_TRUE(diff.empty()) << "source " << source << " destination " << destination << (textured ? " textured" : "")
                                << ": " << diff;
    }
  });
}

TEST(DeviceDifferential, TexturesOfEveryFormatWithKeyAndFilterMatchTheReference) {
  for_each_lane_width([&] {
    constexpr int32_t W = 32, H = 32;
    TEST_RANDOM r(5);
    for (int32_t texture = 0; texture < 6; ++texture) {
      // The bits of mix are independent switches: 1 for the colour key, 2 for linear
      // magnification, 4 for turning perspective off. Mix 6 is therefore unkeyed, linear and
      // without perspective, on target 6 % 3 = 0.
      for (int32_t mix = 0; mix < 8; ++mix) {
        TWIN twin(W, H, TARGETS[mix % 3]);
        const std::vector<SURFACE*> textures = make_textures(twin.fast, r);
        twin.fill_noise(r);
        DEVICE_3D* d = twin.fast.device;
        device_set_texture(d, 0, textures[static_cast<size_t>(texture)]);
        set(d, RS_COLOUR_KEY, (mix & 1) != 0);
        stage(d, SS_MAG_FILTER, (mix & 2) != 0 ? FILTER_LINEAR : FILTER_POINT);
        set(d, RS_TEXTURE_PERSPECTIVE, (mix & 4) == 0);
        for (int32_t i = 0; i < 4; ++i) draw_random(twin, r, W, H);
        const std::string diff = twin.difference();
        ASSERT_TRUE(diff.empty()) << "texture " << texture << " mix " << mix << ": " << diff;
      }
    }
  });
}

TEST(DeviceDifferential, PerspectiveBilinearModulatedDrawsOfEveryTextureMatchTheReference) {
  // The match's textured state (filtered, perspective, texture times diffuse, Gouraud) over every
  // target, with and without blending and depth; keyed and other-sized textures take other routes.
  for_each_lane_width([&] {
    constexpr int32_t W = 40, H = 28;
    TEST_RANDOM r(31);
    // 72 is 6 targets * 2 blend settings * 3 depth steps * 2 key settings, so each combination
    // comes once. Case 33 is target 3, blended (5 % 2 = 1), depth off (33 / 12 = 2) and unkeyed
    // (33 / 36 = 0).
    for (int32_t c = 0; c < 72; ++c) {
      const TARGET_KIND& kind = TARGETS[c % (sizeof TARGETS / sizeof TARGETS[0])];
      TWIN twin(W, H, kind);
      const std::vector<SURFACE*> textures = make_textures(twin.fast, r);
      twin.fill_noise(r);
      DEVICE_3D* d = twin.fast.device;
      const bool blend = (c / 6) % 2 != 0;
      set(d, RS_Z_ENABLE, (c / 12) % 3 != 2);
      set(d, RS_Z_WRITE, 1);
      set(d, RS_Z_FUNC, CMP_LESS_EQUAL);
      set(d, RS_SHADE_MODE, SHADE_GOURAUD);
      set(d, RS_TEXTURE_PERSPECTIVE, 1);
      set(d, RS_COLOUR_KEY, (c / 36) != 0);
      set(d, RS_BLEND_ENABLE, blend);
      set(d, RS_SOURCE_BLEND, BLEND_SRC_ALPHA);
      set(d, RS_DEST_BLEND, BLEND_INV_SRC_ALPHA);
      set(d, RS_TEXTURE_MAP_BLEND, blend ? TMB_MODULATE_ALPHA : TMB_MODULATE);
      stage(d, SS_MIN_FILTER, FILTER_LINEAR);
      stage(d, SS_MAG_FILTER, FILTER_LINEAR);
      for (int32_t i = 0; i < 6; ++i) {
        // The states stay fixed for the case while the texture may change at each draw, so keyed,
        // unkeyed and odd-sized textures meet on one target.
        device_set_texture(d, 0, textures[static_cast<size_t>(r.below(static_cast<int32_t>(textures.size())))]);
        draw_random(twin, r, W, H);
      }
      const std::string diff = twin.difference();
      ASSERT_TRUE(diff.empty()) << "case " << c << " (" << kind.name << "): " << diff;
    }
  });
}
