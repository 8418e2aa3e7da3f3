/*
 * Saves a recorded scene to a binary file and loads it back. Writing builds the whole file in
 * memory and stores it in one go; reading loads all bytes first and then parses them through a
 * cursor with a lasting failure flag. The two sides must list the same fields in the same order,
 * so a change to one needs the same change in the other, and a new VERSION if old files would be
 * misread.
 */
#include "engine_demo/scene_recording.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t MAGIC = 0x43535A54u;  // "TZSC"
constexpr uint32_t VERSION = 1;
constexpr uint32_t MAX_VERTICES = 5000;
constexpr uint32_t MAX_COUNT = 1u << 20;

// Numbers go out lowest byte first whatever the machine: 0x01020304 is stored as 04 03 02 01.
// Floats keep their exact bits.
struct WRITER {
  std::vector<uint8_t> bytes;
  void u32(uint32_t v) {
    for (int32_t i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
  // The length comes first and no terminator is stored.
  void text(const std::string& s) {
    u32(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
};

// Once ok is false it stays false, and a read past the end gives 0, so callers can read several
// fields and check once.
struct READER {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  bool ok = true;
  uint32_t u32() {
    if (bytes.size() - at < 4 || at > bytes.size()) {
      ok = false;
      return 0;
    }
    uint32_t v = 0;
    for (int32_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
    at += 4;
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  float f32() { return std::bit_cast<float>(u32()); }
  // A count no larger than limit, else the reading fails.
  uint32_t count(uint32_t limit) {
    const uint32_t n = u32();
    if (n > limit) ok = false;
    return ok ? n : 0;
  }
  std::string text() {
    const uint32_t n = count(4096);
    // The flag is tested as well because a refused length comes back as 0, which would otherwise
    // pass for an empty string.
    if (!ok || bytes.size() - at < n) {
      ok = false;
      return {};
    }
    std::string s(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    return s;
  }
};

void write_draw(WRITER& w, const RECORDED_DRAW& d) {
  const uint32_t vertices = static_cast<uint32_t>(d.positions.size() / 3);
  w.i32(d.overlay);
  w.i32(d.texture);
  w.i32(d.colour_mode);
  w.u32(d.constant_colour);
  w.i32(d.alpha_blend);
  w.i32(d.zbuffer);
  w.i32(d.blend_source);
  w.i32(d.blend_destination);
  w.u32(vertices);
  // Flags are enough here: the lengths follow from the vertex count, two floats and four bytes
  // each. A quad with both and 6 indices takes 168 bytes.
  w.u32(d.uv.empty() ? 0 : 1);
  w.u32(d.colours.empty() ? 0 : 1);
  w.u32(static_cast<uint32_t>(d.indices.size()));
  for (float f : d.positions) w.f32(f);
  for (float f : d.uv) w.f32(f);
  w.bytes.insert(w.bytes.end(), d.colours.begin(), d.colours.end());
  for (uint32_t i : d.indices) w.u32(i);
}

bool read_draw(READER& r, int32_t texture_count, RECORDED_DRAW* d) {
  d->overlay = r.i32();
  d->texture = r.i32();
  d->colour_mode = r.i32();
  d->constant_colour = r.u32();
  d->alpha_blend = r.i32();
  d->zbuffer = r.i32();
  d->blend_source = r.i32();
  d->blend_destination = r.i32();
  // Counts are limited before anything is sized from them, so a damaged file cannot ask for a huge
  // allocation.
  const uint32_t vertices = r.count(MAX_VERTICES);
  const uint32_t has_uv = r.count(1), has_colours = r.count(1);
  const uint32_t index_count = r.count(MAX_COUNT);
  // -1 stands for no texture; other values must index the scene's texture list. Indices must form
  // whole triangles.
  if (!r.ok || index_count % 3 != 0 || d->texture < -1 || d->texture >= texture_count) return false;
  d->positions.resize(static_cast<size_t>(vertices) * 3);
  for (float& f : d->positions) f = r.f32();
  d->uv.resize(has_uv != 0 ? static_cast<size_t>(vertices) * 2 : 0);
  for (float& f : d->uv) f = r.f32();
  const size_t colour_bytes = has_colours != 0 ? static_cast<size_t>(vertices) * 4 : 0;
  if (!r.ok || r.bytes.size() - r.at < colour_bytes) return false;
  d->colours.assign(r.bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                    r.bytes.begin() + static_cast<std::ptrdiff_t>(r.at + colour_bytes));
  r.at += colour_bytes;
  d->indices.resize(index_count);
  for (uint32_t& i : d->indices) {
    i = r.u32();
    // Every index must name a vertex of this draw, as drawing uses it to look up the arrays.
    if (i >= vertices) return false;
  }
  return r.ok;
}

}  // namespace

bool scene_recording_write(const std::string& path, const RECORDED_SCENE& scene) {
  WRITER w;
  w.u32(MAGIC);
  w.u32(VERSION);
  for (float f : scene.eye) w.f32(f);
  for (float f : scene.target) w.f32(f);
  w.u32(static_cast<uint32_t>(scene.textures.size()));
  for (const RECORDED_TEXTURE& t : scene.textures) {
    w.text(t.name);
    w.i32(t.alpha_mode);
  }
  w.u32(static_cast<uint32_t>(scene.draws.size()));
  for (const RECORDED_DRAW& d : scene.draws) write_draw(w, d);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(w.bytes.data(), 1, w.bytes.size(), file) == w.bytes.size();
  // fclose runs first, so the file is closed even after a short write, and a failure to flush
  // counts as a failed write.
  return std::fclose(file) == 0 && written;
}

bool scene_recording_read(const std::string& path, RECORDED_SCENE* scene) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(file);
  READER r{bytes};
  if (r.u32() != MAGIC || r.u32() != VERSION) return false;
  // Parsed into a local and moved out at the end, so a failed read leaves the caller's scene
  // unchanged.
  RECORDED_SCENE s;
  for (float& f : s.eye) f = r.f32();
  for (float& f : s.target) f = r.f32();
  s.textures.resize(r.count(64));
  for (RECORDED_TEXTURE& t : s.textures) {
    t.name = r.text();
    t.alpha_mode = r.i32();
  }
  s.draws.resize(r.count(1u << 16));
  for (RECORDED_DRAW& d : s.draws) {
    if (!r.ok || !read_draw(r, static_cast<int32_t>(s.textures.size()), &d)) return false;
  }
  // Leftover bytes also reject the file.
  if (!r.ok || r.at != bytes.size()) return false;
  *scene = std::move(s);
  return true;
}
