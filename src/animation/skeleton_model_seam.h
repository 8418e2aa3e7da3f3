// What the skeleton needs from the model loader, which lives in a higher layer: the base offsets of
// the standard body. The presentation installs its reader at start-up; until then the null reader
// finds no bone, so every offset stays zero.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

// Loads the body model at model_path, and for each bone b below bone_count takes the origin
// (vector 3, centimetres in the clip frame once converted by the loader) of the first object whose
// part name matches bone b, storing it in offsets[b] and setting found[b] to 1. A bone no object
// carries keeps its offset and gets found[b] = 0. The model is freed before the call returns; a
// missing or malformed model file is the loader's fatal error.
using BONE_OFFSET_READER = void (*)(const char* model_path, int bone_count, VECTOR_3D* offsets, uint8_t* found);

// Null restores the null reader. Takes effect at the next load of the standard skeleton.
void install_bone_offset_reader(BONE_OFFSET_READER reader);
BONE_OFFSET_READER bone_offset_reader();
