// Model instances: a model file turned into draw packets. The hardware renderer gets one packet per
// texture page the model's objects use; the software renderer one packet for the whole model, its
// triangles naming their textures one by one. A static instance is built once and drawn from the
// render list's static registrations; a dynamic one keeps its model and is moved, relit and queued
// by its owner every frame. The scenery, the ball and the posts are MODEL_INSTANCEs; the 3D markers
// use the one-packet SMALL_MODEL_INSTANCE.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"
#include "presentation/model_file.h"
#include "presentation/render_list.h"
#include "presentation/vertex_normals.h"

// Placements: how the packets reach the render list.
enum INSTANCE_PLACEMENT : int32_t {
  PLACE_STATIC = 0,          // hardware: static bucket packets; software: static sorted packets
  PLACE_DYNAMIC = 1,         // queued by the owner each frame (software: keyed by camera distance)
  PLACE_STATIC_SORTED = 2,   // static sorted packets with the given key
  PLACE_DYNAMIC_SORTED = 3,  // inserted into the sorted list each frame with the given key
};
// Colour modes of the build transform.
enum INSTANCE_COLOUR : int32_t {
  COLOUR_WHITE = 0,
  COLOUR_LIT = 1,             // lit by the scene light (hardware only)
  COLOUR_VERTEX = 2,          // the model's vertex colours
  COLOUR_VERTEX_BRIGHT = 3,   // the same, each byte at least 100 (hardware)
};
// Where an object's texture is looked up.
enum TEXTURE_LOOKUP : int32_t {
  LOOKUP_FOLDER = 0,         // the first folder, else the default texture folder
  LOOKUP_FIRST_EXISTING = 1, // the first folder holding the file, else the default folder
  LOOKUP_PLAYER = 2,         // "PLAYER.TGA" from the first folder, everything else from the default
  LOOKUP_NONE = 3,           // untextured, on the colour-vertex page
};
// Alpha gradients of the floodlight beams.
enum ALPHA_GRADIENT : int32_t { GRADIENT_NONE = 0, GRADIENT_RADIAL = 1, GRADIENT_ALONG_Z = 2 };

inline constexpr const char* MASK_ALPHA_PREFIX = "#MASK_ALPHA";
constexpr int32_t TEXTURE_PATH_SIZE = 256;

template <int32_t CAPACITY>
struct MODEL_INSTANCE_OF {
  QRM_MODEL* model = nullptr;
  DRAW_PACKET packets[CAPACITY];
  int32_t packet_count = 0;
  int32_t object_packet[CAPACITY] = {};
  int32_t object_order[CAPACITY] = {};
  uint8_t transform_each_frame = 0;
  uint8_t casts_shadow = 0;
  uint8_t lit = 0;
  VERTEX_NORMAL_SLOT object_normals[CAPACITY];
  int32_t placement = PLACE_STATIC;
  uint8_t keeps_model = 0;
  // The model was the caller's: it is never freed here.
  uint8_t shared_model = 0;

  // The full build. A missing or malformed model file is fatal through the model loader; a model
  // with more objects than the instance holds, or a texture path of 256 characters or more, is
  // fatal naming the file. Scale, position (metres) and angles may be null. A built instance is
  // freed first.
  void build(const char* model_file, const char* folder, QRM_MODEL* shared, int32_t kind, int32_t placement,
             uint32_t key, const VECTOR_3D* scale, const VECTOR_3D* position, const VECTOR_3D* angles,
             int32_t colour_mode, int32_t lookup, int32_t gradient);
  // Places the model: R = Rz(c) Ry(b) Rx(a) from the angles, engine vertex
  // (-(P.x + w.x), -(P.y + w.y), P.z + w.z) for P = position x 100 and w = R (scale v). Runs once
  // inside the build.
  void transform(const VECTOR_3D* scale, const VECTOR_3D* position, const VECTOR_3D* angles, int32_t colour_mode);
  // A dynamic instance's frame: re-placed by the matrix (rows first, null for none) and scale,
  // relit when lit on the hardware renderer, then queued by its placement. do_not_queue keeps the
  // software renderer's packets out of the sorted list (the carried ball, merged later).
  void draw(const VECTOR_3D& position, const float* rotation, int32_t do_not_queue, const VECTOR_3D* scale);
  // Every colour's alpha; with replace also the colour, drawn untextured under the software renderer.
  void set_colour(uint8_t alpha, int32_t replace, uint8_t c1, uint8_t c2, uint8_t c3);
  void set_key(uint32_t key);
  void queue_sorted();
  // Frees the packets' arrays, the normals and a kept model; an instance never built frees nothing.
  void free();

 protected:
  void build_from(const char* model_file, const char* const* folders, int32_t folder_count, QRM_MODEL* shared,
                  int32_t kind, int32_t placement, uint32_t key, const VECTOR_3D* scale, const VECTOR_3D* position,
                  const VECTOR_3D* angles, int32_t colour_mode, int32_t lookup, int32_t gradient);
  void register_packets();
  void apply_gradient(int32_t gradient);
};

struct MODEL_INSTANCE : MODEL_INSTANCE_OF<300> {
  // The advert boards' build: up to two folders searched in order, nothing moved, no gradient.
  void build_with_folders(const char* model_file, const char* first_folder, const char* second_folder, int32_t kind,
                          int32_t placement, uint32_t key, int32_t colour_mode);
};

struct SMALL_MODEL_INSTANCE : MODEL_INSTANCE_OF<1> {
  // Room for n triangles of geometry the owner writes itself, on the colour-vertex page: 3n
  // vertices, texture coordinates, opaque white colours and indices.
  void build_colour_only(int32_t triangle_count, int32_t kind, int32_t placement, uint32_t key);
};

// The texture rule shared by instances and player models: the object's texture name is upper-cased
// in place, the page showing its path found or made, and the packet of the set on that page returned
// (a new one when none is, and always for an untextured object). A "#MASK_ALPHA" texture loads
// colour-keyed and its packet takes kind 1 (hardware) or 6 (software). The caller has room for
// another packet.
int32_t assign_texture_packet(DRAW_PACKET* packets, int32_t& packet_count, char* texture_name, const char* const* folders,
                              int32_t folder_count, int32_t lookup, int32_t kind, const char* model_file);

// The rotation of the build transform, rows first.
MATRIX_3x3 rotation_from_angles(const VECTOR_3D& angles);
// c = base + round(dot x scale) in single precision, held to 0..255 (a wrap would light back faces).
uint8_t light_level(int32_t base, float dot, int32_t scale);
// A model colour component (0-1) as a byte: single precision, ties to even, held to 0..255.
uint8_t colour_byte(float component);
