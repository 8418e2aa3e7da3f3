/*
 * Builds small clips by hand for tests and sets up the generated clip tree that the table tests
 * share. A fixture clip goes through the project's writer to a file and back in through paf_load,
 * the way stored clips come in. The tree is written and loaded once per process, and later calls
 * only enter its folder again while slot 0 still holds a clip.
 */
#include "clip_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "animation/anim_table.h"
#include "animation/skeleton.h"
#include "animation/skeleton_model_seam.h"
#include "sample_data/anim_clips_plan.h"
#include "sample_data/anim_clips_rig.h"
#include "sample_data/dlt_tracks.h"

PAF_CLIP_DATA make_fixture_clip(int keys, uint8_t kind, VECTOR_3D step, float turn) {
  PAF_CLIP_DATA clip;
  clip.kind = kind;
  clip.time_codes.resize(keys);
  clip.rotations.assign(19, std::vector<QUATERNION>(keys));
  clip.positions.assign(19, {});
  clip.positions[0].resize(keys);
  clip.positions[18].resize(keys);
  for (int i = 0; i < keys; ++i) {
    clip.time_codes[i] = static_cast<float>(i) / 30.0f;
    // Needs at least two keys, since a single one would divide by zero. Five keys give 0, 0.25 and
    // so on up to 1, so the last key carries the whole turn.
    const float u = static_cast<float>(i) / static_cast<float>(keys - 1);
    clip.rotations[0][i] = quat_from_euler(0.0f, turn * u, 0.0f);
    // Root motion holds the full step from key 1 on, while other kinds add it up: a step of 10
    // gives 0, 10, 10 against 0, 10, 20.
    clip.positions[0][i] = kind == PAF_KIND_ROOT_MOTION ? VECTOR_3D(i == 0 ? 0.0f : step.x, 90.0f, i == 0 ? 0.0f : step.z)
                                                        : VECTOR_3D(step.x * i, 90.0f, step.z * i);
    clip.positions[18][i] = VECTOR_3D(1.0f + i, 2.0f, 3.0f);
  }
  return clip;
}

void load_fixture(int slot, PAF_CLIP_DATA& clip, const std::string& name) {
  const std::vector<uint8_t> bytes = paf_file_bytes(clip.view());
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  paf_load(slot, name.c_str());
}

void clear_fixture_slots() {
  for (int slot = ANIM_FILLED_SLOT_COUNT; slot < ANIM_SLOT_COUNT; ++slot) {
    ANIM_SLOT& s = anim_slot(slot);
    // Freed only through a slot that owns its clip, then reset so that no slot keeps a dangling
    // pointer.
    if (s.owns_clip) paf_free(s.clip);
    s = ANIM_SLOT();
  }
}

namespace {

void read_rig_offsets(const char*, int bone_count, VECTOR_3D* offsets, uint8_t* found) {
  for (int b = 0; b < bone_count; ++b) {
    offsets[b] = rig_standard_offsets()[b];
    found[b] = 1;
  }
}

}  // namespace

void install_rig_skeleton() {
  install_bone_offset_reader(read_rig_offsets);
  unload_standard_skeleton();
  load_standard_skeleton();
}

std::filesystem::path sample_clip_tree_folder() {
  // Resolved once: the loader makes this the working folder, and resolving the name again from
  // there would nest a second tree inside it.
  static const std::filesystem::path folder = std::filesystem::absolute("sample_clip_tree");
  return folder;
}

void load_sample_clip_tree() {
  static bool loaded = false;
  if (loaded && anim_slot(0).clip != nullptr) {
    std::filesystem::current_path(sample_clip_tree_folder());
    return;
  }
  const std::filesystem::path folder = sample_clip_tree_folder();
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(write_clip_files(folder));
  ASSERT_TRUE(write_contact_track_files(folder));
  std::filesystem::current_path(folder);
  install_rig_skeleton();
  anim_table_load();
  loaded = true;
}
