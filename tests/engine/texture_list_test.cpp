/*
 * Adds small in-memory pictures to the texture list by name, restores them onto a device and reads
 * back single texels to check the conversion. The fixture sets up the display first, since a
 * restore needs a device. Adding stores a picture under its name, restoring makes the device
 * texture, and invalidating drops that texture but not the entry, so a later restore can make it
 * again.
 */
#include <vector>

#include "display_test_support.h"
#include "engine/texture_container_list.h"
#include "platform/device_rasteriser.h"

using namespace platform;

namespace {

// One row of BGRA pixels.
struct PICTURE {
  std::vector<uint8_t> bytes;
  IMAGE_DESC desc;
  PICTURE(int32_t width, int32_t height, uint32_t argb) : bytes(static_cast<size_t>(width * height * 4)) {
    for (int32_t i = 0; i < width * height; ++i) set(i, argb);
    desc.width = width;
    desc.height = height;
    desc.pitch = width * 4;
    // This points into the object's own vector, so a copied PICTURE would still describe the
    // original's bytes.
    desc.pixels = bytes.data();
  }
  void set(int32_t index, uint32_t argb) {
    uint8_t* p = bytes.data() + static_cast<size_t>(index) * 4;
    p[0] = static_cast<uint8_t>(argb);
    p[1] = static_cast<uint8_t>(argb >> 8);
    p[2] = static_cast<uint8_t>(argb >> 16);
    p[3] = static_cast<uint8_t>(argb >> 24);
  }
};

}  // namespace

class TextureList : public DISPLAY_FIXTURE {
 protected:
  void SetUp() override {
    DISPLAY_FIXTURE::SetUp();
    // A failed assertion leaves SetUp here with device still null, and the test body is then not
    // run.
    ASSERT_EQ(run_setup(true), 1);
    device = context.device;
  }
  DEVICE_3D* device = nullptr;
};

TEST_F(TextureList, AddingANameTwiceKeepsTheFirst) {
  PICTURE red(2, 2, 0xFFFF0000u), blue(4, 4, 0xFF0000FFu);
  EXPECT_EQ(texture_list_add("Ball", 0, 0, red.desc), 1);
  // A repeated name still returns 1, though the blue picture is ignored: the width below stays 2,
  // not 4. Names match without regard to case.
  EXPECT_EQ(texture_list_add("BALL", 0, 0, blue.desc), 1);
  BITMAP_INFO info;
  texture_list_bitmap_info(&info, "ball");
  EXPECT_EQ(info.type, 0);
  EXPECT_EQ(info.width, 2);
  EXPECT_EQ(info.bits_per_pixel, 32);
  texture_list_bitmap_info(&info, "nothing");
  EXPECT_EQ(info.type, -1);
}

// A 565 texel has no alpha bits, so transparency is carried by the source key 0. Opaque black
// would also convert to 0 and vanish, so it is moved to the lowest red step, 1 << 11.
TEST_F(TextureList, KeyFlagOnOpaqueFormatKeysLowAlphaAndAvoidsAccidentalKey) {
  PICTURE p(3, 1, 0);
  p.set(0, 0x80FFFFFFu);  // alpha 128: keyed
  p.set(1, 0x81FFFFFFu);  // alpha 129: kept
  p.set(2, 0xFF000000u);  // opaque black: would be the key by chance
  ASSERT_EQ(texture_list_add("keyed", 0, TEXTURE_COLOUR_KEY, p.desc), 1);
  ASSERT_EQ(texture_list_restore("keyed", device), RESULT_OK);
  const SURFACE* t = texture_list_get_texture("keyed");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(pixel_format_equal(t->desc.format, pixel_format_565()));
  EXPECT_TRUE(t->has_source_key);
  EXPECT_EQ(t->source_key, 0u);
  EXPECT_EQ(surface_read_pixel(t, 0, 0), 0u);
  EXPECT_EQ(surface_read_pixel(t, 1, 0), 0xFFFFu);
  EXPECT_EQ(surface_read_pixel(t, 2, 0), 1u << 11);  // the darkest red
}

TEST_F(TextureList, AlphaWishPrefersFourBitsOfAlpha) {
  PICTURE p(1, 1, 0x80FFFFFFu);
  ASSERT_EQ(texture_list_add("glass", 0, TEXTURE_WANT_ALPHA, p.desc), 1);
  ASSERT_EQ(texture_list_restore("glass", device), RESULT_OK);
  const SURFACE* t = texture_list_get_texture("glass");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(pixel_format_equal(t->desc.format, pixel_format_4444()));
  // Alpha 128 becomes 7 of 15, which fits 128 * 15 / 255 = 7.5 rounded down; keeping the top four
  // bits would give 8.
  EXPECT_EQ(surface_read_pixel(t, 0, 0), 0x7FFFu);
}

TEST_F(TextureList, PowerOfTwoSquareDeviceStretchesToTheFullTexture) {
  device->caps.texture_power_of_two = true;
  device->caps.texture_square = true;
  PICTURE p(100, 60, 0xFF0000FFu);
  p.set(99, 0xFFFF0000u);          // top right red
  p.set(59 * 100, 0xFF00FF00u);    // bottom left green
  ASSERT_EQ(texture_list_add("odd", 0, 0, p.desc), 1);
  ASSERT_EQ(texture_list_restore("odd", device), RESULT_OK);
  const SURFACE* t = texture_list_get_texture("odd");
  ASSERT_NE(t, nullptr);
  // 100 rounds up to 128 and 60 to 64, then the square rule raises the height to 128 too. The
  // coloured corners must land on the texture's own corners, which padding instead of stretching
  // would not do.
  EXPECT_EQ(t->desc.width, 128);
  EXPECT_EQ(t->desc.height, 128);
  EXPECT_EQ(surface_read_pixel(t, 127, 0), 0xF800u);
  EXPECT_EQ(surface_read_pixel(t, 0, 127), 0x07E0u);
  EXPECT_EQ(surface_read_pixel(t, 64, 64), 0x001Fu);
}

TEST_F(TextureList, InvalidateAllThenRestoreAllBringsEveryTextureBack) {
  PICTURE a(2, 2, 0xFFFF0000u), b(2, 2, 0xFF00FF00u);
  ASSERT_EQ(texture_list_add("a", 0, 0, a.desc), 1);
  ASSERT_EQ(texture_list_add("b", 0, 0, b.desc), 1);
  ASSERT_EQ(texture_list_restore_all(device), RESULT_OK);
  texture_list_invalidate_all();
  EXPECT_EQ(texture_list_get_texture("a"), nullptr);
  EXPECT_EQ(texture_list_get_texture("b"), nullptr);
  ASSERT_EQ(texture_list_restore_all(device), RESULT_OK);
  ASSERT_NE(texture_list_get_texture("a"), nullptr);
  ASSERT_NE(texture_list_get_texture("b"), nullptr);
  EXPECT_EQ(surface_read_pixel(texture_list_get_texture("b"), 1, 1), 0x07E0u);
}

TEST_F(TextureList, DeviceChangeRestoresTexturesOnTheNewDevice) {
  PICTURE a(2, 2, 0xFFFF0000u);
  ASSERT_EQ(texture_list_add("kept", 0, 0, a.desc), 1);
  ASSERT_EQ(texture_list_restore("kept", device), RESULT_OK);
  // Nothing calls restore after this, so recreating the device must itself bring the texture back.
  ASSERT_EQ(device_recreate(window_shell().window), 0);
  EXPECT_NE(texture_list_get_texture("kept"), nullptr);
}

TEST_F(TextureList, RestoreErrors) {
  EXPECT_EQ(texture_list_restore("absent", device), TEXTURE_LIST_NOT_FOUND);
  PICTURE a(1, 1, 0xFFFFFFFFu);
  ASSERT_EQ(texture_list_add("x", 0, 0, a.desc), 1);
  // The name exists this time, so the error can only come from the null device.
  EXPECT_EQ(texture_list_restore("x", nullptr), RESULT_INVALID_ARGUMENT);
  texture_list_destroy("x");
  EXPECT_EQ(texture_list_count(), 0);
}
