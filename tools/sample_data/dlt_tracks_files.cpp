// The contact tracks made from the sample clips.
#include "sample_data/dlt_tracks.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "animation/contact_pairs.h"
#include "sample_data/anim_clips_plan.h"
#include "sample_data/dlt_writer.h"

namespace {

constexpr float PI = 3.1415927f;

// Cumulative root travel (cm, x and z, start frame) at each key of a generated clip; keys past the
// played part hold the played end.
std::vector<VECTOR_3D> root_travel(int32_t slot) {
  const CLIP_PLAN plan = plan_clip(slot);
  PAF_CLIP_DATA clip = build_clip(plan);
  std::vector<VECTOR_3D> travel(clip.time_codes.size());
  const int played = static_cast<int>(std::max(plan.played_keys, 2));
  VECTOR_3D sum;
  for (size_t i = 0; i < travel.size(); ++i) {
    if (clip.kind == PAF_KIND_ROOT_MOTION && i > 0 && static_cast<int>(i) < played) {
      sum.x += clip.positions[BONE_ROOT][i].x;
      sum.z += clip.positions[BONE_ROOT][i].z;
    }
    travel[i] = sum;
  }
  return travel;
}

VECTOR_3D travel_at(const std::vector<VECTOR_3D>& travel, size_t i) {
  return travel.empty() ? VECTOR_3D() : travel[std::min(i, travel.size() - 1)];
}

// The with-ball runner's row-2 speed (m/s), as the gait table measures it.
float carrier_run_speed() {
  const CLIP_PLAN plan = plan_clip(7);
  const std::vector<VECTOR_3D> travel = root_travel(7);
  const int played = std::max(plan.played_keys, 2);
  return travel_at(travel, static_cast<size_t>(played - 1)).z / (static_cast<float>(played - 1) / CLIP_KEY_RATE) / 100.0f;
}

VECTOR_3D turned(const VECTOR_3D& v, float a) {
  return VECTOR_3D(v.x * std::cos(a) + v.z * std::sin(a), 0.0f, v.z * std::cos(a) - v.x * std::sin(a));
}

std::string tree_spelling(const std::string& file) {
  const std::string low = "low_impact/";
  if (file.rfind(low, 0) == 0) return "LOW_IMPACT/" + file.substr(low.size());
  return file;
}

CONTACT_TRACK_FILE make_track(int row) {
  const CONTACT_PAIR_SOURCE& source = CONTACT_PAIR_SOURCES[row];
  float ox = 0.0f, oz = 0.0f, v = 0.0f;
  contact_track_setup(row, ox, oz, v);
  const std::vector<VECTOR_3D> mover = root_travel(source.primary);
  const int32_t anchor_clip = contact_track_anchor_clip(row);
  const std::vector<VECTOR_3D> anchor = anchor_clip >= 0 ? root_travel(anchor_clip) : std::vector<VECTOR_3D>();
  const bool runs = anchor_clip < 0 && source.kind == CONTACT_DYNAMIC_TACKLE;
  const float run_speed = runs ? carrier_run_speed() : 0.0f;
  std::vector<DLT_KEY> keys;
  for (size_t i = 0; i < mover.size(); ++i) {
    const float t = static_cast<float>(i) / CLIP_KEY_RATE;
    VECTOR_3D a = anchor_clip >= 0 ? travel_at(anchor, i) : VECTOR_3D(0.0f, 0.0f, run_speed * t * 100.0f);
    const VECTOR_3D seen = turned(a, -v);
    DLT_KEY k;
    k.time = t;
    k.x = ox * 100.0f + mover[i].x - seen.x;
    k.y = 0.0f;
    k.z = oz * 100.0f + mover[i].z - seen.z;
    keys.push_back(k);
  }
  CONTACT_TRACK_FILE file;
  file.row = row;
  file.path = source.file;
  file.tree_path = tree_spelling(source.file);
  file.bytes = dlt_file_bytes(v, keys);
  return file;
}

}  // namespace

void contact_track_setup(int row, float& ox, float& oz, float& heading_offset) {
  const CONTACT_PAIR_SOURCE& s = CONTACT_PAIR_SOURCES[row];
  ox = 0.0f;
  oz = -2.5f;
  heading_offset = PI;
  switch (s.kind) {
    case CONTACT_STATIC_TACKLE:
      oz = -1.2f;
      break;
    case CONTACT_DYNAMIC_TACKLE:
      if (row == 6 || row == 7) heading_offset = row == 6 ? PI / 2.0f : -PI / 2.0f;
      if (row == 8) heading_offset = 0.0f;
      break;
    case CONTACT_LOW_IMPACT_TACKLE:
      oz = -1.5f;
      break;
    default:
      if (s.partner < 0) {
        ox = 0.5f;
        oz = -5.0f;
      } else {
        ox = 0.4f;
        oz = -1.8f;
      }
      break;
  }
}

int32_t contact_track_anchor_clip(int row) {
  static constexpr int32_t kicks[4] = {355, 359, 364, 368};
  const CONTACT_PAIR_SOURCE& s = CONTACT_PAIR_SOURCES[row];
  if (row >= 0 && row < 4) return kicks[row];
  if (s.kind == CONTACT_DYNAMIC_TACKLE || s.kind == CONTACT_STATIC_TACKLE) return -1;
  return s.partner;
}

std::vector<CONTACT_TRACK_FILE> contact_track_files() {
  std::vector<CONTACT_TRACK_FILE> files;
  std::set<std::string> made;
  for (int row = 0; row < CONTACT_PAIR_COUNT; ++row) {
    if (!made.insert(CONTACT_PAIR_SOURCES[row].file).second) continue;
    files.push_back(make_track(row));
  }
  return files;
}

bool write_contact_track_files(const std::filesystem::path& root) {
  for (const CONTACT_TRACK_FILE& f : contact_track_files()) {
    const std::filesystem::path path = root / CONTACT_TRACK_FOLDER / f.tree_path;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
    if (!out) return false;
  }
  return true;
}
