// Small models written with the generator's own builder and writer, and read back from memory.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "presentation/model_file.h"
#include "sample_data/model_builder.h"
#include "sample_data/model_writer.h"

// A flat square of two triangles in the y = 0 plane, facing up, with its own texture coordinates.
inline MODEL_PART square_part(const std::string& object_name, const std::string& part_name, float size) {
  MODEL_PART part;
  part.texture_name = "TEST.TGA";
  part.object_name = object_name;
  part.part_name = part_name;
  part.pivot = VECTOR_3D(1, 2, 3);
  part.reference = VECTOR_3D(4, 5, 6);
  const QRM_COLOUR white{1, 1, 1};
  uint16_t a = part.add_vertex(VECTOR_3D(0, 0, 0), {0, 0}, white);
  uint16_t b = part.add_vertex(VECTOR_3D(size, 0, 0), {1, 0}, white);
  uint16_t c = part.add_vertex(VECTOR_3D(0, 0, size), {0, 1}, white);
  uint16_t d = part.add_vertex(VECTOR_3D(size, 0, size), {1, 1}, white);
  part.add_face(a, b, c, VECTOR_3D(0, 1, 0));
  part.add_face(c, b, d, VECTOR_3D(0, 1, 0));
  return part;
}

// Two parts, a seam between them, one option row of two dimensions (strides 1 and 3) on part 0,
// its two lists, and (from version 4) an alternative for part 0.
inline MODEL_DRAFT small_draft(uint8_t version) {
  MODEL_DRAFT draft;
  draft.version = version;
  draft.flag_c = 1;
  draft.parts.push_back(square_part("TORSO", "THORAX", 10));
  draft.parts.push_back(square_part("HEAD", "HEAD", 5));
  if (version >= 4) draft.parts.push_back(square_part("HEAD", "HEAD_HELMET", 6));
  MODEL_SEAM seam;
  seam.option_name = "flexi_neck";
  seam.texture_name = "TEST.TGA";
  seam.references = {{0, 2}, {0, 3}, {1, 0}};
  seam.texcoords = {{0, 0}, {1, 0}, {0.5f, 1}};
  seam.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  seam.triangles = {{0, 1, 2}};
  draft.seams.push_back(seam);
  MODEL_OPTION_ROW row;
  row.target = 0;
  row.dimensions = {"KIT", "NUMBER"};
  row.strides = {1, 3, 6};
  row.coordinates = {1, 3};
  for (int combination = 0; combination < 6; ++combination) {
    for (int i = 0; i < 2; ++i) row.table.push_back({static_cast<float>(combination), static_cast<float>(i)});
  }
  draft.rows.push_back(row);
  draft.lists = {"NUMBER 1 2", "KIT CLEAN MUDDY DRY"};
  if (version >= 4) draft.alternatives = {{"HELMET", 1}};
  return draft;
}

inline std::vector<uint8_t> encode_draft(const MODEL_DRAFT& draft) {
  QRM_MODEL model = draft.to_record();
  std::vector<uint8_t> bytes = encode_qrm(model);
  free_model_contents(model);
  return bytes;
}

inline bool read_bytes(const std::vector<uint8_t>& bytes, QRM_MODEL& model) {
  std::FILE* stream = std::tmpfile();
  if (stream == nullptr) return false;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::rewind(stream);
  bool result = read_qrm(model, stream);
  std::fclose(stream);
  return result;
}

inline size_t find_text(const std::vector<uint8_t>& bytes, const std::string& text) {
  std::string all(bytes.begin(), bytes.end());
  return all.find(text);
}
