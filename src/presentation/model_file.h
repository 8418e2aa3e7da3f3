// The model container (".qrm" scenery, ball and HUD pieces; ".pgf" bodies) and its in-memory record.
// Files are little-endian, unpadded, versions 1 to 4; every field is read on its own and checked
// against the stream, so a short or inconsistent file is refused instead of trusted.
#pragma once
#include <cstdint>
#include <cstdio>

#include "match_model/vector_maths.h"

constexpr int32_t QRM_TEXTURE_NAME_SIZE = 256;
constexpr int32_t QRM_OBJECT_NAME_SIZE = 24;
constexpr int32_t QRM_PART_NAME_SIZE = 26;
constexpr int32_t QRM_OPTION_NAME_SIZE = 32;
constexpr int32_t QRM_ALTERNATIVE_NAME_SIZE = 18;
constexpr int32_t QRM_JOINT_NAME_SIZE = 256;
constexpr int32_t QRM_LATEST_VERSION = 4;
// The object, joint set, group and alternative counts are signed 16-bit in memory.
constexpr int32_t QRM_MAX_SIGNED_COUNT = 32767;
// Label of the tracked vertex and extra-point blocks.
inline constexpr const char* QRM_VECTOR_LABEL = "VECTOR_3D new[]";

struct QRM_TEXCOORD {
  float u = 0.0f;
  float v = 0.0f;
};

struct QRM_COLOUR {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
};

// Three vertex indices and a fourth word that is kept as read.
struct QRM_FACE {
  uint16_t index[4] = {0, 0, 0, 0};
};

// Group triangles are 16-bit in the file and widened here.
struct QRM_TRIANGLE {
  uint32_t index[3] = {0, 0, 0};
};

struct QRM_SKIN_POINT {
  float value[3] = {0, 0, 0};
  uint32_t word = 0;
};

struct QRM_SKIN_WEIGHT {
  float value[4] = {0, 0, 0, 0};
  uint32_t word = 0;
};

struct QRM_SKIN {
  uint16_t count_1 = 0;
  uint16_t count_2 = 0;
  uint16_t count_3 = 0;
  QRM_SKIN_POINT* entries_1 = nullptr;
  QRM_SKIN_WEIGHT* entries_2 = nullptr;
  QRM_SKIN_POINT* entries_3 = nullptr;
};

struct QRM_JOINT {
  float value_0 = 0.0f;
  float matrix[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  float value_1 = 0.0f;
  char name[QRM_JOINT_NAME_SIZE] = {};
};

struct QRM_JOINT_SET {
  uint16_t joint_count = 0;
  QRM_JOINT* joints = nullptr;
};

struct QRM_OBJECT {
  char texture_name[QRM_TEXTURE_NAME_SIZE] = {};
  int16_t handle = -1;
  char object_name[QRM_OBJECT_NAME_SIZE] = {};
  char part_name[QRM_PART_NAME_SIZE] = {};
  // Vector 3 is the pivot (a body bone's offset from its parent), vector 4 a second reference
  // point; loading converts those two with the vertices and leaves vectors 0 to 2 as read.
  VECTOR_3D vectors[5];
  uint16_t vertex_count = 0;
  uint16_t extra_point_count = 0;
  uint16_t colour_count = 0;
  uint16_t face_count = 0;
  VECTOR_3D* vertices = nullptr;      // tracked allocator
  VECTOR_3D* extra_points = nullptr;  // tracked allocator
  QRM_COLOUR* colours = nullptr;
  QRM_FACE* faces = nullptr;
  uint16_t texcoord_count = 0;
  QRM_TEXCOORD* texcoords = nullptr;
  int16_t joint_index = -1;
  uint16_t variant_face_count = 0;
  uint16_t variant_vertex_count = 0;
};

struct QRM_GROUP {
  char option_name[QRM_OPTION_NAME_SIZE] = {};
  char texture_name[QRM_TEXTURE_NAME_SIZE] = {};
  uint16_t group_word = 0;
  uint16_t vertex_count = 0;
  uint16_t* vertex_objects = nullptr;
  uint16_t* vertex_indices = nullptr;
  VECTOR_3D* work_positions = nullptr;
  QRM_TEXCOORD* texcoords = nullptr;
  VECTOR_3D* normals = nullptr;
  VECTOR_3D* work_normals = nullptr;
  uint16_t triangle_count = 0;
  QRM_TRIANGLE* triangles = nullptr;
};

// One texture-coordinate option row: K dimensions, strides[K] combinations, M coordinates each.
struct QRM_UV_OPTION {
  int16_t target = 0;
  uint8_t target_is_group = 0;
  uint16_t dimension_count = 0;
  uint16_t* strides = nullptr;
  uint16_t coordinate_count = 0;
  char** dimension_names = nullptr;
  int16_t* coordinate_indices = nullptr;
  QRM_TEXCOORD* table = nullptr;
};

struct QRM_ALTERNATIVE {
  char name[QRM_ALTERNATIVE_NAME_SIZE] = {};
  int16_t replaces = 0;
};

struct QRM_MODEL {
  uint8_t version = 0;
  uint16_t has_objects = 0;
  uint16_t has_skins = 0;
  uint16_t flag_c = 0;
  uint16_t has_group_normals = 0;
  uint16_t has_texcoords = 0;
  uint16_t has_joints = 0;
  int16_t object_count = 0;
  int16_t joint_set_count = 0;
  uint16_t reserved[4] = {0, 0, 0, 0};
  QRM_OBJECT* objects = nullptr;
  QRM_JOINT_SET* joint_sets = nullptr;
  QRM_SKIN* skins = nullptr;
  int16_t group_count = 0;
  QRM_GROUP* groups = nullptr;
  uint16_t option_count = 0;
  QRM_UV_OPTION* options = nullptr;
  uint16_t option_list_count = 0;
  char** option_lists = nullptr;
  int16_t alternative_count = 0;
  QRM_ALTERNATIVE* alternatives = nullptr;
};

// Fills the caller's record from a binary stream. False, with everything it read released and the
// record left empty, when the stream is not a model (magic, version 0 or above 4) or is malformed:
// short, a name longer than its field, an index out of range, a table that does not fit the file.
bool read_qrm(QRM_MODEL& model, std::FILE* stream);
// Opens the path through the file layer, reads it and closes it; false when it cannot be opened or
// read_qrm refuses it.
bool open_qrm(QRM_MODEL& model, const char* path);
// Releases everything the record owns (not the record itself) and leaves it empty.
void free_model_contents(QRM_MODEL& model);

// The tracked blocks that hold vertices and extra points (none for a count of 0).
VECTOR_3D* alloc_model_vectors(int32_t count);
void free_model_vectors(VECTOR_3D*& vectors);
// The arrays one object or group owns (the record itself stays, emptied of them).
void free_object_arrays(QRM_OBJECT& object);
void free_group_arrays(QRM_GROUP& group);
