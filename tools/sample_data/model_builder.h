// Drafts of generated models in the engine frame (centimetres, y up, as a loaded model holds them),
// turned into the reader's record in the file frame for the writer.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "match_model/vector_maths.h"
#include "presentation/model_file.h"
#include "sample_data/family_registry.h"

// A wanted model point (X, Y, Z) is stored as (-X, -Z, Y) / 2.54, which loading turns back.
VECTOR_3D to_file_frame(const VECTOR_3D& wanted);

// The one place that decides the winding of generated triangles: counter-clockwise seen from the
// outward side in the file's z-up frame. Flip it here if the drawing wants the other order.
std::array<uint16_t, 3> wind_triangle(const VECTOR_3D& a, const VECTOR_3D& b, const VECTOR_3D& c, uint16_t ia,
                                      uint16_t ib, uint16_t ic, const VECTOR_3D& outward);

struct MODEL_PART {
  std::string texture_name;
  std::string object_name;
  std::string part_name;
  VECTOR_3D pivot;      // vector 3
  VECTOR_3D reference;  // vector 4
  std::vector<VECTOR_3D> vertices;
  std::vector<QRM_COLOUR> colours;
  std::vector<QRM_TEXCOORD> texcoords;
  std::vector<std::array<uint16_t, 3>> faces;

  uint16_t add_vertex(const VECTOR_3D& position, QRM_TEXCOORD uv, QRM_COLOUR colour);
  // A triangle whose front faces the outward direction.
  void add_face(uint16_t a, uint16_t b, uint16_t c, const VECTOR_3D& outward);
};

// A render group: vertices taken from several parts.
struct MODEL_SEAM {
  std::string option_name;
  std::string texture_name;
  std::vector<std::pair<uint16_t, uint16_t>> references;  // part, vertex
  std::vector<QRM_TEXCOORD> texcoords;
  std::vector<VECTOR_3D> normals;
  std::vector<std::array<uint16_t, 3>> triangles;
};

struct MODEL_OPTION_ROW {
  int16_t target = 0;
  bool target_is_group = false;
  std::vector<std::string> dimensions;
  std::vector<uint16_t> strides;  // dimensions + 1 entries
  std::vector<int16_t> coordinates;
  std::vector<QRM_TEXCOORD> table;  // strides.back() x coordinates
};

struct MODEL_DRAFT {
  uint8_t version = 4;
  uint16_t flag_c = 0;
  uint16_t has_group_normals = 1;
  uint16_t has_texcoords = 1;
  std::vector<MODEL_PART> parts;
  std::vector<MODEL_SEAM> seams;
  std::vector<MODEL_OPTION_ROW> rows;
  std::vector<std::string> lists;
  std::vector<std::pair<std::string, int16_t>> alternatives;  // name, replaced part

  // The record as the reader would build it from the file (file frame, variant counts equal to the
  // full counts); release it with free_model_contents.
  QRM_MODEL to_record() const;
};
