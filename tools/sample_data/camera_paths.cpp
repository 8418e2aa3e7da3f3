// The camera-path family: the scripted opening moves of the scrum, line-out, place-kick and intro
// cameras. Each path swings the eye round and down onto its focus point at the origin and ends
// behind it looking along +z, so the camera that plays it ends looking the way it looked when the
// path started. The intro alone ends looking along +x: its camera plays it mirrored in z from a
// view along +z, which lands it on its held view. The flipped line-out paths are the plain ones
// mirrored across x.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/camera_path.h"
#include "sample_data/camera_path_writer.h"
#include "sample_data/family_registry.h"
#include "sample_data/sample_random.h"
#include "sample_data/tree_writer.h"

namespace {

namespace fs = std::filesystem;

// The shape of one set's moves, in metres and radians; the swing is drawn between its bounds.
struct PATH_SHAPE {
  float start_radius;
  float end_radius;
  float start_height;
  float end_height;
  float least_swing;
  float most_swing;
  float target_height;
};

PATH_SHAPE shape_of(CAMERA_PATH_SET set) {
  switch (set) {
    case CAMERA_PATH_SET::scrum: return {18.0f, 10.0f, 12.0f, 4.5f, 0.6f, 1.6f, 0.5f};
    case CAMERA_PATH_SET::line_out:
    case CAMERA_PATH_SET::line_out_flipped: return {26.0f, 14.0f, 16.0f, 6.0f, 0.8f, 1.8f, 1.5f};
    case CAMERA_PATH_SET::place_kick: return {20.0f, 8.0f, 10.0f, 3.0f, 1.0f, 2.5f, 0.5f};
    case CAMERA_PATH_SET::intro: break;  // authored on its own below
  }
  return {};
}

float draw(SAMPLE_RANDOM& random, float least, float most) {
  return least + (most - least) * static_cast<float>(random.next()) / 32767.0f;
}

// Eases in and out, so the move starts and lands without a jolt.
float ease(float s) { return s * s * (3.0f - 2.0f * s); }

std::vector<CAMERA_PATH_KEY> make_path(const PATH_SHAPE& shape, SAMPLE_RANDOM& random) {
  const int32_t count = 8 + random.below(5);
  const float duration = draw(random, 3.0f, 5.0f);
  const float side = random.below(2) == 0 ? 1.0f : -1.0f;
  const float swing = side * draw(random, shape.least_swing, shape.most_swing);
  const float target_drift = draw(random, -3.0f, 3.0f);
  std::vector<CAMERA_PATH_KEY> keys(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    const float s = static_cast<float>(k) / static_cast<float>(count - 1);
    const float e = ease(s);
    const float angle = swing * (1.0f - e);
    const float radius = shape.start_radius + (shape.end_radius - shape.start_radius) * e;
    CAMERA_PATH_KEY& key = keys[static_cast<size_t>(k)];
    key.time = duration * s;
    key.eye = VECTOR_3D(radius * std::sin(angle), shape.start_height + (shape.end_height - shape.start_height) * e,
                        -radius * std::cos(angle));
    key.target = VECTOR_3D(target_drift * (1.0f - e), shape.target_height, 0.0f);
  }
  return keys;
}

// The intro starts behind its centre and ends looking along +x, on the view its camera holds
// once the path is turned onto the start view and mirrored in z: it comes down from 65 m out and
// 25 m up to 31 m out and 15 m up, sweeping wide along the stand on the way.
std::vector<CAMERA_PATH_KEY> make_intro_path() {
  constexpr int32_t count = 16;
  constexpr float duration = 6.0f;
  constexpr float sweep = 24.0f;
  const VECTOR_3D start_eye(-65.0f, 25.0f, 0.0f);
  const VECTOR_3D end_eye(-31.0f, 15.0f, 0.0f);
  const VECTOR_3D end_target(32.0f, 2.0f, 0.0f);
  std::vector<CAMERA_PATH_KEY> keys(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    const float s = static_cast<float>(k) / static_cast<float>(count - 1);
    const float e = ease(s);
    CAMERA_PATH_KEY& key = keys[static_cast<size_t>(k)];
    key.time = duration * s;
    key.eye = start_eye + (end_eye - start_eye) * e;
    key.eye.z = -sweep * std::sin(3.14159265f * e);
    key.target = end_target * e;
  }
  keys.back().eye = end_eye;
  keys.back().target = end_target;
  return keys;
}

std::vector<CAMERA_PATH_KEY> mirrored_across_x(std::vector<CAMERA_PATH_KEY> keys) {
  for (CAMERA_PATH_KEY& key : keys) {
    key.eye.x = -key.eye.x;
    key.target.x = -key.target.x;
  }
  return keys;
}

void write_paths(const fs::path& root) {
  SAMPLE_RANDOM random("camera_paths");
  for (CAMERA_PATH_SET set : {CAMERA_PATH_SET::scrum, CAMERA_PATH_SET::line_out, CAMERA_PATH_SET::place_kick,
                              CAMERA_PATH_SET::intro}) {
    const int32_t count = CAMERA_PATH_NAME_TABLE[static_cast<int32_t>(set)].count;
    for (int32_t n = 1; n <= count; ++n) {
      const std::vector<CAMERA_PATH_KEY> keys =
          set == CAMERA_PATH_SET::intro ? make_intro_path() : make_path(shape_of(set), random);
      write_tree_file_or_stop(root, camera_path_file_name(set, n), camera_path_file_bytes(keys));
      if (set == CAMERA_PATH_SET::line_out) {
        write_tree_file_or_stop(root, camera_path_file_name(CAMERA_PATH_SET::line_out_flipped, n),
                                camera_path_file_bytes(mirrored_across_x(keys)));
      }
    }
  }
}

std::vector<MANIFEST_ENTRY> list_paths() {
  std::vector<MANIFEST_ENTRY> entries;
  for (int32_t set = 0; set < CAMERA_PATH_SET_COUNT; ++set) {
    for (int32_t n = 1; n <= CAMERA_PATH_NAME_TABLE[set].count; ++n) {
      entries.push_back({camera_path_file_name(static_cast<CAMERA_PATH_SET>(set), n), MANIFEST_KIND::required});
    }
  }
  return entries;
}

// Every path present, exactly as long as its count says, and one the reader takes.
std::vector<std::string> check_paths(const fs::path& root) {
  std::vector<std::string> problems;
  for (const MANIFEST_ENTRY& entry : list_paths()) {
    std::vector<uint8_t> bytes;
    if (!read_tree_bytes(root / tree_relative_path(entry.path), entry.path, bytes, problems)) continue;
    const int32_t size = static_cast<int32_t>(bytes.size());
    if (const char* problem = camera_path_problem(bytes.data(), size)) {
      problems.push_back(entry.path + ": " + problem);
    } else if ((size - CAMERA_PATH_HEADER_BYTES) % CAMERA_PATH_KEY_BYTES != 0 ||
               (size - CAMERA_PATH_HEADER_BYTES) / CAMERA_PATH_KEY_BYTES != (bytes[8] | bytes[9] << 8)) {
      problems.push_back(entry.path + ": length does not match its key count");
    }
  }
  return problems;
}

const SAMPLE_FAMILY camera_paths("camera_paths", write_paths, check_paths, list_paths);

}  // namespace
