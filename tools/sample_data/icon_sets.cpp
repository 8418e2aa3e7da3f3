// The icon sets of the front end and the in-game menus, from the icon-set manifest, each frame
// drawn as what it shows (icon_pictures) with its hot spot at its centre.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/tga_file.h"
#include "menu/icon_set_file.h"
#include "sample_data/family_registry.h"
#include "sample_data/icon_pictures.h"
#include "sample_data/icon_set_manifest.h"
#include "sample_data/icon_set_writer.h"
#include "sample_data/paint_text.h"
#include "sample_data/picture_painter.h"
#include "sample_data/sample_random.h"
#include "sample_data/tree_manifest.h"
#include "sample_data/tree_writer.h"

namespace {

// One set is spelled with "francais" where the tree's folder is "Francais"; the program finds
// names without regard to case, so the file goes into the one folder.
std::string tree_spelling(std::string path) {
  const std::string lower = "\\gfx\\francais\\";
  const size_t at = path.find(lower);
  if (at != std::string::npos) path.replace(at, lower.size(), "\\gfx\\Francais\\");
  return path;
}

// The frames painted, or (for listing the files) blank pictures of their sizes: the packing, and
// so the files, depend only on the sizes.
std::vector<ICON_FRAME_PICTURE> set_pictures(const ICON_SET_SPEC& set, uint32_t seed, bool paint) {
  std::vector<ICON_FRAME_PICTURE> frames;
  for (size_t i = 0; i < set.frames.size(); ++i) {
    const ICON_FRAME_SPEC& f = set.frames[i];
    ICON_FRAME_PICTURE frame;
    if (paint) {
      paint_log_picture(set.path + " frame " + std::to_string(i));
      frame.picture = paint_icon_frame(set.path, static_cast<int32_t>(i), f, seed);
    } else {
      frame.picture = paint_new_picture(f.width, f.height, PAINT_COLOUR{});
    }
    frame.x_origin = f.width / 2;
    frame.y_origin = f.height / 2;
    frames.push_back(std::move(frame));
  }
  return frames;
}

std::vector<ICON_SET_FILE_BYTES> set_files(const ICON_SET_SPEC& set, uint32_t seed, bool paint) {
  std::vector<ICON_SET_FILE_BYTES> files;
  std::string problem;
  if (!encode_icon_set(set.path, set_pictures(set, seed, paint), files, problem)) {
    std::fprintf(stderr, "sample_data: %s: %s\n", set.path.c_str(), problem.c_str());
    std::exit(1);
  }
  return files;
}

void write_icon_sets(const std::filesystem::path& root) {
  SAMPLE_RANDOM random("icon_sets");
  const uint32_t seed = static_cast<uint32_t>(random.next());
  for (const ICON_SET_SPEC& set : icon_set_manifest()) {
    for (const ICON_SET_FILE_BYTES& f : set_files(set, seed, true)) write_tree_file_or_stop(root, tree_spelling(f.path), f.bytes);
  }
}

// Every set reads back through the game's readers: its frames, an offset table naming each frame,
// and its pages as pictures.
std::vector<std::string> check_icon_sets(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  for (const ICON_SET_SPEC& set : icon_set_manifest()) {
    const std::filesystem::path sph = find_tree_file(root, set.path);
    const std::string table_name = icon_set_offset_table_name(set.path);
    const std::filesystem::path table = find_tree_file(root, table_name);
    if (sph.empty() || table.empty()) continue;  // reported as missing from the manifest
    std::vector<SPRITE_FRAME> frames;
    std::vector<uint32_t> offsets;
    std::string problem;
    std::vector<uint8_t> sph_bytes, table_bytes;
    if (!read_tree_bytes(sph, set.path, sph_bytes, problems) || !read_tree_bytes(table, table_name, table_bytes, problems)) {
      continue;
    }
    if (!parse_sprite_frames(sph_bytes.data(), sph_bytes.size(), frames, problem)) {
      problems.push_back(set.path + ": " + problem);
      continue;
    }
    // The front end's screens name frames up to its count: a set with fewer would show nothing there.
    if (frames.size() != set.frames.size()) {
      problems.push_back(set.path + ": " + std::to_string(frames.size()) + " frames, the front end shows " +
                         std::to_string(set.frames.size()));
    }
    if (!parse_sprite_offsets(table_bytes.data(), table_bytes.size(), offsets, problem)) {
      problems.push_back(table_name + ": " + problem);
      continue;
    }
    size_t frame = 0;
    if (offsets.size() != frames.size()) problems.push_back(table_name + ": not one offset per frame");
    for (uint32_t o : offsets) {
      if (!sprite_offset_frame(o, frames.size(), &frame)) {
        problems.push_back(table_name + ": an offset outside the frames");
        break;
      }
    }
    for (int32_t p = 0; p < sprite_page_count(frames); ++p) {
      const std::string page = icon_set_page_name(set.path, p);
      const std::filesystem::path page_file = find_tree_file(root, page);
      TGA_PICTURE picture;
      if (page_file.empty()) {
        problems.push_back("missing " + page);
      } else if (!tga_read_file(page_file.c_str(), picture)) {
        problems.push_back(page + ": not a picture the game reads");
      }
    }
  }
  return problems;
}

std::vector<MANIFEST_ENTRY> icon_set_paths() {
  std::vector<MANIFEST_ENTRY> entries;
  for (const ICON_SET_SPEC& set : icon_set_manifest()) {
    for (const ICON_SET_FILE_BYTES& f : set_files(set, 0, false)) entries.push_back({f.path, MANIFEST_KIND::required});
  }
  return entries;
}

const SAMPLE_FAMILY icon_set_family("icon_sets", write_icon_sets, check_icon_sets, icon_set_paths);

}  // namespace
