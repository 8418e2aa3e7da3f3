// The contact tracks made from the sample clips.
#include "sample_data/dlt_tracks.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "animation/contact_pairs.h"
#include "sample_data/anim_clips_plan.h"
#include "sample_data/contact_clips.h"
#include "sample_data/dlt_writer.h"

namespace {

constexpr float PI = 3.1415927f;

VECTOR_3D travel_at(const std::vector<VECTOR_3D>& travel, size_t i) {
  return travel.empty() ? VECTOR_3D() : travel[std::min(i, travel.size() - 1)];
}

VECTOR_3D turned(const VECTOR_3D& v, float a) {
  return VECTOR_3D(v.x * std::cos(a) + v.z * std::sin(a), 0.0f, v.z * std::cos(a) - v.x * std::sin(a));
}

std::string tree_spelling(const std::string& file) {
  const std::string low = "low_impact/";
  if (file.rfind(low, 0) == 0) return "LOW_IMPACT/" + file.substr(low.size());
  return file;
}

std::vector<VECTOR_3D> anchor_travel(int row, size_t keys);

// Where the mover ends relative to the anchor (m, the mover's frame) and his heading offset. The
// tackles end in contact, the tackler's head to one side of the carrier's hips; the hand-offs at
// arm's length with the taker level on the giver's right; a charger just in front of the foot
// point of the kick he charges, where the kicker has moved on to by then.
void track_design(int row, VECTOR_3D& end, float& heading_offset) {
  heading_offset = PI;
  switch (row) {
    case 4:
    case 5:
      end = VECTOR_3D(0.3f, 0.0f, -0.5f);
      break;
    case 6:
    case 7:
      heading_offset = row == 6 ? PI / 2.0f : -PI / 2.0f;
      end = VECTOR_3D(row == 6 ? 0.1f : -0.1f, 0.0f, -0.55f);
      break;
    case 8:
      heading_offset = 0.0f;
      end = VECTOR_3D(0.15f, 0.0f, -0.5f);
      break;
    case 9:
      end = VECTOR_3D(0.0f, 0.0f, -0.5f);
      break;
    case 10:
    case 11:
    case 12:
      end = VECTOR_3D(row == 12 ? -0.1f : 0.1f, 0.0f, -0.5f);
      break;
    case 13:
    case 15:
      end = VECTOR_3D(0.75f, 0.0f, 0.15f);
      break;
    case 14:
    case 16:
      end = VECTOR_3D(-0.75f, 0.0f, 0.15f);
      break;
    default: {
      // In front of the foot point along the kicker's heading, at the charger's end time.
      const VECTOR_3D foot = clip_end_ball_point(CHARGE_DOWN_STRIKES[row]) * 0.01f;
      const size_t keys = clip_root_travel(CONTACT_PAIR_SOURCES[row].primary).size();
      const VECTOR_3D kicker = anchor_travel(row, keys).back() * 0.01f;
      end = turned(VECTOR_3D(foot.x - kicker.x, 0.0f, foot.z + CHARGE_END_GAP - kicker.z), -heading_offset);
      break;
    }
  }
}

// The anchor's travel (cm, his start frame) at each key of the mover's clip: the partner's clip;
// for a charge-down the kick strike and then its follow-through; for a dynamic tackle a straight
// run at the carrier's speed (gait row 1 with the ball, row 2 for the tackle from behind); nothing
// for the static tackle.
std::vector<VECTOR_3D> anchor_travel(int row, size_t keys) {
  const CONTACT_PAIR_SOURCE& source = CONTACT_PAIR_SOURCES[row];
  std::vector<VECTOR_3D> travel(keys);
  const int32_t clip = contact_track_anchor_clip(row);
  if (clip >= 0) {
    const std::vector<VECTOR_3D> own = clip_root_travel(clip);
    const int played = std::max(plan_clip(clip).played_keys, 2);
    std::vector<VECTOR_3D> after;
    float turn = 0.0f;
    if (row < 4) {
      after = clip_root_travel(clip + 1);
      turn = plan_clip(clip).yaw(1.0f);
    }
    for (size_t i = 0; i < keys; ++i) {
      if (after.empty() || static_cast<int>(i) < played) {
        travel[i] = travel_at(own, i);
      } else {
        travel[i] = travel_at(own, static_cast<size_t>(played - 1)) + turned(travel_at(after, i - static_cast<size_t>(played - 1)), -turn);
      }
    }
    return travel;
  }
  if (source.kind != CONTACT_DYNAMIC_TACKLE) return travel;
  const float speed = clip_cycle_speed(row == 8 ? 7 : 5);
  for (size_t i = 0; i < keys; ++i) travel[i] = VECTOR_3D(0.0f, 0.0f, speed * static_cast<float>(i) / CLIP_KEY_RATE * 100.0f);
  return travel;
}

CONTACT_TRACK_FILE make_track(int row) {
  const CONTACT_PAIR_SOURCE& source = CONTACT_PAIR_SOURCES[row];
  float ox = 0.0f, oz = 0.0f, v = 0.0f;
  contact_track_setup(row, ox, oz, v);
  const std::vector<VECTOR_3D> mover = clip_root_travel(source.primary);
  const std::vector<VECTOR_3D> anchor = anchor_travel(row, mover.size());
  std::vector<DLT_KEY> keys;
  for (size_t i = 0; i < mover.size(); ++i) {
    const VECTOR_3D seen = turned(anchor[i], -v);
    DLT_KEY k;
    k.time = static_cast<float>(i) / CLIP_KEY_RATE;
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
  VECTOR_3D end;
  track_design(row, end, heading_offset);
  // The start is the end taken back along both travels.
  const std::vector<VECTOR_3D> mover = clip_root_travel(CONTACT_PAIR_SOURCES[row].primary);
  const std::vector<VECTOR_3D> anchor = anchor_travel(row, mover.size());
  const VECTOR_3D seen = turned(anchor.back(), -heading_offset) * 0.01f;
  const VECTOR_3D moved = mover.back() * 0.01f;
  ox = end.x - moved.x + seen.x;
  oz = end.z - moved.z + seen.z;
}

int32_t contact_track_anchor_clip(int row) {
  const CONTACT_PAIR_SOURCE& s = CONTACT_PAIR_SOURCES[row];
  if (row >= 0 && row < 4) return CHARGE_DOWN_STRIKES[row];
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
