// Small clips written with the project's own clip writer, and the generated sample clip tree.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sample_data/paf_writer.h"

// A 19-bone clip of `keys` keys at 30 a second: identity rotations except a root turn growing to
// `turn` radians, root and ball position keys (root x, z steps of `step`), no other position keys.
PAF_CLIP_DATA make_fixture_clip(int keys, uint8_t kind, VECTOR_3D step, float turn = 0.0f);
// Writes the clip to a file below the working folder and loads it into the slot.
void load_fixture(int slot, PAF_CLIP_DATA& clip, const std::string& name);
// Frees what the fixture slots (609 and above) hold.
void clear_fixture_slots();

// The standard offsets of the sample rig, installed as the skeleton's model reader.
void install_rig_skeleton();
// Writes the sample clips once into a folder of the working folder, enters it and loads the
// table; every test that uses it sees the same table.
void load_sample_clip_tree();
std::filesystem::path sample_clip_tree_folder();
