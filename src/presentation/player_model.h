// Skinned player models: one level of detail of a player's or official's body, drawn from his bone
// frames. Each of the 19 bones carries one model object that moves rigidly with the bone; the skin
// groups between them take every vertex from a vertex of a bone object, so the body stays closed
// without blending. The hardware renderer lights every vertex and draws the bone objects and the
// skin groups as packets per texture page; the software renderer draws the whole body as one packet
// sorted by its distance from the camera.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"
#include "presentation/model_file.h"
#include "presentation/render_list.h"
#include "presentation/vertex_normals.h"

constexpr int32_t PLAYER_MODEL_BONES = 19;
constexpr int32_t PLAYER_MODEL_OBJECTS = 19;
constexpr int32_t PLAYER_MODEL_GROUPS = 19;
constexpr int32_t PLAYER_MODEL_ROWS = 64;
// The bone whose frame a bone is drawn with when the model is drawn mirrored: the legs and the arms
// change sides.
inline constexpr int32_t BONE_MIRROR[PLAYER_MODEL_BONES] = {0, 4, 5, 6, 1, 2, 3, 7, 8, 9,
                                                            14, 15, 16, 17, 10, 11, 12, 13, 18};
// A size factor of 1 draws the body at this height (metres).
constexpr float PLAYER_MODEL_STANDARD_HEIGHT = 1.755f;

// One bone's frame as the skeleton poses it: position in centimetres (pitch frame, y up) and a
// rotation, rows first.
struct MODEL_BONE_FRAME {
  VECTOR_3D position;
  MATRIX_3x3 rotation;
};

struct PACKET_COUNTS {
  int32_t triangles = 0;
  int32_t texcoords = 0;
  int32_t colours = 0;
};

// For each skin vertex, the rigid packet and the vertex in it that it copies.
struct FLEXI_SOURCES {
  int32_t* vertices = nullptr;
  int32_t* packets = nullptr;
};

struct PLAYER_MODEL {
  QRM_MODEL* model = nullptr;
  QRM_MODEL* source_model = nullptr;
  VECTOR_3D** scaled_vertices = nullptr;  // per object, its vertices times the size factor
  int32_t bone_object[PLAYER_MODEL_BONES] = {};
  int32_t object_vertex_count[PLAYER_MODEL_OBJECTS] = {};
  DRAW_PACKET rigid[PLAYER_MODEL_OBJECTS];
  int32_t rigid_count = 0;
  int32_t object_packet[PLAYER_MODEL_OBJECTS] = {};
  // The rigid packets' counts with all 19 bone objects (0) and without bone 18 (1).
  PACKET_COUNTS variant_counts[2][PLAYER_MODEL_OBJECTS];
  int32_t object_first_vertex[PLAYER_MODEL_OBJECTS] = {};
  DRAW_PACKET flexi[PLAYER_MODEL_GROUPS];
  int32_t flexi_count = 0;
  int32_t group_packet[PLAYER_MODEL_GROUPS] = {};
  // Hardware: one entry per flexi packet; software: entry 0 for every group.
  FLEXI_SOURCES flexi_sources[PLAYER_MODEL_GROUPS];
  int32_t shadow = -1;
  VERTEX_NORMAL_SLOT object_normals[PLAYER_MODEL_OBJECTS];
  // Per texture-animation row of the source model, where the coordinates of the object or group it
  // names begin in their packet; null when the row names nothing of this model.
  float* texcoord_rows[PLAYER_MODEL_ROWS] = {};
  int32_t object_count = 0;
  int32_t skin_vertex_count = 0;  // software: the skin vertices after the bone objects in the packet
  uint8_t owns_model = 0;          // loaded here from its file
};

// Builds one level of detail. With a shared model the body is merged from its parts by the swap
// words and the appearance words and the shared model is kept; without one the file is loaded (a
// missing or malformed file is fatal through the model loader). The model file names the body in
// every refusal, each fatal: a body without an object for one of bones 0 to 17, more than 19
// objects or skin groups, more than 64 texture-animation rows, or a skin vertex that follows
// nothing of bones 0 to 17. The size factor is height / 1.755 m; the shadow mode the level's
// shadow quality.
void build_player_model(PLAYER_MODEL& player_model, const char* model_file, float size_factor, QRM_MODEL* shared,
                        const char* kit_folder, const char* const* parts, int32_t part_count, const char* const* words,
                        int32_t word_count, int32_t shadow_mode);
// This frame's body from the 19 bone frames (bone i takes frame BONE_MIRROR[i] when mirrored),
// queued for the world draw; position is the person's, in metres. do_not_queue keeps the software
// renderer's packet out of the sorted list (the ball carrier, merged with the ball).
void draw_player_model(PLAYER_MODEL& player_model, const MODEL_BONE_FRAME* frames, int32_t mirrored,
                       const VECTOR_3D& position, int32_t do_not_queue);
// Frees everything the build made and gives the shadow slot back; a model never built frees nothing.
void free_player_model(PLAYER_MODEL& player_model);
