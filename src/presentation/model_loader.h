// Loading a model file into engine units (centimetres, y up, x mirrored), releasing it, and finding
// the object that carries a body bone.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"
#include "presentation/model_file.h"

constexpr int32_t MODEL_BONE_COUNT = 19;
// The skeleton's bones in index order; only the first four letters are compared.
inline constexpr const char* MODEL_BONE_NAMES[MODEL_BONE_COUNT] = {
    "VICON01", "LFEMUR",         "LTIBIA",   "LFOOT",   "RFEMUR", "RTIBIA", "RFOOT",
    "THORAX",  "LOWERNECK",      "HEAD",     "LSHOULDERJOINT", "LHUMERUS", "LRADIUS", "LHAND",
    "RSHOULDERJOINT", "RHUMERUS", "RRADIUS", "RHAND",   "WEAPON"};
constexpr int32_t MODEL_BONE_WEAPON = 18;
// Inches to centimetres.
constexpr float MODEL_UNIT_SCALE = 2.54f;

// Allocates a zeroed header (tracked, labelled with the path), reads the file and converts it. A
// missing file is fatal "File not found: %s"; a file that is not a well-formed model is fatal
// "Couldn't load file: %s".
void load_model(const char* path, QRM_MODEL*& model);
// The file frame (inches, z up) to the engine frame: file (x, y, z) becomes 2.54 (-x, z, -y), for the
// vertices and vectors 3 and 4 of every object. Run once per read.
void convert_model_to_engine(QRM_MODEL& model);
// vector = matrix * vector, the nine values row by row.
VECTOR_3D& apply_matrix_to_vector(VECTOR_3D& vector, const MATRIX_3x3& matrix);
// Null does nothing.
void free_model(QRM_MODEL* model);
// The first object whose part name (upper-cased in place) begins with the bone name's first four
// letters; -1 for bone -1, a bone outside the table, or no such object.
int32_t find_model_bone(QRM_MODEL& model, int32_t bone);

// The skeleton's reader of base offsets: loads the body at model_path and, for each bone below
// bone_count (at most 19), stores vector 3 of the first object carrying it in offsets[b] with
// found[b] = 1; a bone no object carries keeps its offset and gets found[b] = 0. The model is freed
// before it returns. Installed into the skeleton at start-up.
void read_model_bone_offsets(const char* model_path, int bone_count, VECTOR_3D* offsets, uint8_t* found);
