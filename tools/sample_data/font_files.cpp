// The front end's eight bitmap fonts, rendered from DejaVu Sans at generation time: four sizes in
// an "alpha" form (soft edges in the alpha channel) and a "non_alpha" twin (alpha 0 or 255 only).
// Every font holds the Windows-1252 bytes 32 to 255.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/tga_file.h"
#include "menu/font_file.h"
#include "sample_data/family_registry.h"
#include "sample_data/font_writer.h"
#include "sample_data/glyph_renderer.h"
#include "sample_data/tree_manifest.h"
#include "sample_data/tree_writer.h"

namespace {

// One font to generate; soft keeps the grey edges, otherwise alpha is cut to 0 or 255.
struct FONT_SPEC {
  const char* path;
  int32_t pixel_size;
  bool soft;
};

// Each size is listed twice. Twins with equal pixel sizes get the same metrics and page layout,
// because the soft flag changes only alpha values; change a size in both places to keep that.
const FONT_SPEC fonts[] = {
    {"front_end\\font\\alpha\\alpha_rugby_medium.FKF", 16, true},
    {"front_end\\font\\alpha\\alpha_rugby_large.FKF", 24, true},
    {"front_end\\font\\alpha\\alpha_rugby_small.FKF", 12, true},
    {"front_end\\font\\alpha\\alpha_rugby_in_game_normal.FKF", 14, true},
    {"front_end\\font\\non_alpha\\rugby_medium.FKF", 16, false},
    {"front_end\\font\\non_alpha\\rugby_large.FKF", 24, false},
    {"front_end\\font\\non_alpha\\rugby_small.FKF", 12, false},
    {"front_end\\font\\non_alpha\\rugby_in_game_normal.FKF", 14, false},
};

constexpr uint32_t FIRST_CHARACTER = 32;
// 32 + 224 = 256, so the last code is 255 and the cast to a byte in render_font loses nothing.
constexpr uint32_t GLYPH_COUNT = 224;

int32_t clamp_byte(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Renders the whole character range at one size. A font that cannot be opened ends the program, so
// no half-made tree passes for a finished one.
FONT_SOURCE render_font(const FONT_SPEC& spec) {
  GLYPH_RENDERER renderer(spec.pixel_size);
  if (!renderer.ready()) {
    std::fprintf(stderr, "sample_data: the glyph renderer cannot open its font\n");
    std::exit(1);
  }
  FONT_SOURCE font;
  font.first_character = FIRST_CHARACTER;
  // The descender is added, so it counts here as a positive depth below the baseline.
  font.line_height = static_cast<uint32_t>(renderer.ascender() + renderer.descender());
  for (uint32_t code = FIRST_CHARACTER; code < FIRST_CHARACTER + GLYPH_COUNT; ++code) {
    GLYPH g;
    // A code that does not render keeps this default glyph and is still appended. Glyphs are found
    // by position, code minus 32 ('A', 65, is entry 33), so leaving one out would shift all that
    // follow.
    FONT_GLYPH_BITMAP out;
    if (renderer.render(static_cast<uint8_t>(code), g)) {
      out.width = g.width;
      out.height = g.height;
      // The file's offsets are unsigned: a shape reaching left of the pen or above the line starts
      // at the pen or the line.
      out.x_offset = clamp_byte(g.left);
      // The distance from the top of the line down to the shape: ascender 15 and top 12 give 3,
      // while top 17 gives -2 and is clamped to 0.
      out.y_offset = clamp_byte(renderer.ascender() - g.top);
      out.advance = clamp_byte(g.advance);
      out.alpha = g.coverage;
      if (!spec.soft) {
        // The cut is at half coverage: 128 becomes 255 and 127 becomes 0.
        for (uint8_t& a : out.alpha) a = a >= 128 ? 255 : 0;
      }
    }
    if (code == ' ') font.space_width = static_cast<uint32_t>(out.advance);
    font.glyphs.push_back(std::move(out));
  }
  return font;
}

// Builds the description and its pages in memory only. The manifest uses it as well as the writer,
// since the number of pages is known only after the glyphs are packed.
std::vector<FONT_FILE_BYTES> font_files(const FONT_SPEC& spec) {
  std::vector<FONT_FILE_BYTES> files;
  std::string problem;
  if (!encode_font(spec.path, render_font(spec), files, problem)) {
    std::fprintf(stderr, "sample_data: %s: %s\n", spec.path, problem.c_str());
    std::exit(1);
  }
  return files;
}

void write_fonts(const std::filesystem::path& root) {
  for (const FONT_SPEC& spec : fonts) {
    for (const FONT_FILE_BYTES& f : font_files(spec)) write_tree_file_or_stop(root, f.path, f.bytes);
  }
}

// Every font reads back through the game's reader, with its pages as pictures the game reads.
std::vector<std::string> check_fonts(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  for (const FONT_SPEC& spec : fonts) {
    const std::filesystem::path real = find_tree_file(root, spec.path);
    if (real.empty()) continue;  // reported as missing from the manifest
    std::vector<uint8_t> bytes;
    if (!read_tree_bytes(real, spec.path, bytes, problems)) continue;
    FONT_DESCRIPTION d;
    std::string problem;
    if (!parse_font_description(bytes.data(), bytes.size(), d, problem)) {
      problems.push_back(std::string(spec.path) + ": " + problem);
      continue;
    }
    // A wrong range does not end the checks for this font; its pages are still looked at below.
    if (d.first_character != FIRST_CHARACTER || d.glyph_count != GLYPH_COUNT) {
      problems.push_back(std::string(spec.path) + ": not the characters 32 to 255");
    }
    // The page count comes from the file just parsed, so the check follows what a reader of that
    // file would ask for.
    for (uint32_t p = 0; p < d.page_count; ++p) {
      const std::string page = font_page_name(spec.path, static_cast<int32_t>(p));
      const std::filesystem::path page_file = find_tree_file(root, page);
      TGA_PICTURE picture;
      if (page_file.empty()) {
        problems.push_back("missing " + page);
      } else if (!tga_read_file(page_file.c_str(), picture) || picture.width > 256 || picture.height > 256) {
        problems.push_back(page + ": not a font page the game reads");
      }
    }
  }
  return problems;
}

// Renders and packs all the fonts again to learn their page names, so it costs as much as
// generating them, apart from the writing.
std::vector<MANIFEST_ENTRY> font_paths() {
  std::vector<MANIFEST_ENTRY> entries;
  for (const FONT_SPEC& spec : fonts) {
    for (const FONT_FILE_BYTES& f : font_files(spec)) entries.push_back({f.path, MANIFEST_KIND::required});
  }
  return entries;
}

// Registers the family during static initialisation; the object is not used by name.
const SAMPLE_FAMILY font_family("font_files", write_fonts, check_fonts, font_paths);

}  // namespace
