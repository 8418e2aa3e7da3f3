// The 8-bit sprite engine beside plain baselines in the same run: the span writers against a
// per-pixel mask-and-clip loop drawing the same 64 by 64 sprites of mixed masks into a 640 by 480
// buffer, and erasing 100 sprites under their masks against copying the whole screen back.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "menu/span_writers.h"
#include "menu/sprite_engine_8bit.h"
#include "sample_data/packed_sprite_writer.h"

namespace {

constexpr int32_t W = 640, H = 480;
constexpr int32_t SPRITES = 100;

struct SCENE {
  std::vector<uint8_t> surface = std::vector<uint8_t>(W * H, 0);
  std::vector<uint8_t> background = std::vector<uint8_t>(W * H, 7);
  std::vector<std::vector<uint8_t>> sprites;
  std::vector<int32_t> xs, ys;

  explicit SCENE(int32_t side) {
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) & 0x7FFF;
    };
    for (int32_t i = 0; i < SPRITES; ++i) {
      PACKED_SPRITE_SOURCE s;
      s.width = s.height = side;
      s.x_origin = s.y_origin = side / 2;
      for (int32_t p = 0; p < side * side; ++p) s.pixels.push_back(next() % 3 == 0 ? int16_t{-1} : static_cast<int16_t>(next() & 0xFF));
      std::vector<uint8_t> bytes;
      std::string problem;
      packed_sprite_encode(s, bytes, problem);
      sprites.push_back(bytes);
      // Mostly inside the screen, some across its edges.
      xs.push_back(static_cast<int32_t>(next() % (W + side)) - side / 2);
      ys.push_back(static_cast<int32_t>(next() % (H + side)) - side / 2);
    }
    sprite_engine_set_size(W, H, W, W);
    sprite_engine_set_surface(surface.data());
    sprite_engine_set_background(background.data());
    build_bit_count_table();
  }
};

constexpr SPRITE_CLIP_STATE SCREEN_CLIP{0, W, 0, H};

void BM_Sprite8Writers(benchmark::State& state) {
  SCENE scene(64);
  for (auto _ : state) {
    for (int32_t i = 0; i < SPRITES; ++i) {
      draw_sprite_8bit(scene.sprites[static_cast<size_t>(i)].data(), scene.xs[static_cast<size_t>(i)],
                       scene.ys[static_cast<size_t>(i)], 0, SCREEN_CLIP, PLAIN_WRITERS, MIRRORED_WRITERS);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * SPRITES);
}
BENCHMARK(BM_Sprite8Writers);

// The same sprites through a plain loop: every pixel tests its mask bit and its column.
void draw_per_pixel(uint8_t* surface, const uint8_t* sprite, int32_t x, int32_t y) {
  const PACKED_SPRITE_HEADER h = read_packed_header(sprite);
  const uint8_t* p = sprite + h.header_bytes;
  x -= h.x_origin;
  y -= h.y_origin;
  for (int32_t r = 0; r < h.rows; ++r, ++y) {
    const bool row_shown = y >= 0 && y < H;
    for (int32_t u = 0; u < h.groups; ++u) {
      const uint8_t m = *p++;
      for (int32_t b = 0; b < 8; ++b) {
        if ((m & (0x80 >> b)) == 0) continue;
        const int32_t px = x + 8 * u + b;
        if (row_shown && px >= 0 && px < W) surface[y * W + px] = *p;
        ++p;
      }
    }
  }
}

void BM_Sprite8PerPixel(benchmark::State& state) {
  SCENE scene(64);
  for (auto _ : state) {
    for (int32_t i = 0; i < SPRITES; ++i) {
      draw_per_pixel(scene.surface.data(), scene.sprites[static_cast<size_t>(i)].data(), scene.xs[static_cast<size_t>(i)],
                     scene.ys[static_cast<size_t>(i)]);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * SPRITES);
}
BENCHMARK(BM_Sprite8PerPixel);

// A frame's 100 sprites erased under their masks: glyph-sized (8 by 8), pointer-sized (16) and icon-sized
// (32); the erase walks every unit's mask, so its cost grows with the sprites' area.
void BM_Erase8Sprites(benchmark::State& state) {
  SCENE scene(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    for (int32_t i = 0; i < SPRITES; ++i) {
      erase_sprite_8bit(scene.sprites[static_cast<size_t>(i)].data(), scene.xs[static_cast<size_t>(i)],
                        scene.ys[static_cast<size_t>(i)], false, SCREEN_CLIP);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());  // frames
}
BENCHMARK(BM_Erase8Sprites)->Arg(8)->Arg(16)->Arg(32);

void BM_FullScreenRestore(benchmark::State& state) {
  SCENE scene(16);
  for (auto _ : state) {
    for (int32_t y = 0; y < H; ++y) std::memcpy(scene.surface.data() + y * W, scene.background.data() + y * W, W);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());  // frames
}
BENCHMARK(BM_FullScreenRestore);

}  // namespace
