// Small models written with the generator's own builder and writer, and read back from memory.
#pragma once
#include <cstdio>
#include <filesystem>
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

// Writes the draft as a model file (folders made as needed).
inline bool write_draft_file(const std::filesystem::path& path, const MODEL_DRAFT& draft) {
  QRM_MODEL model = draft.to_record();
  const bool ok = write_qrm_file(path, model);
  free_model_contents(model);
  return ok;
}

// A flat rectangle of two triangles facing `facing`: centre, half extents along `right` and `up`
// (unit vectors), u growing along right and v growing down, every vertex in one colour.
inline MODEL_PART panel_part(const std::string& texture, const std::string& part_name, const VECTOR_3D& centre,
                             const VECTOR_3D& right, const VECTOR_3D& up, float half_width, float half_height,
                             QRM_COLOUR colour, const VECTOR_3D& facing) {
  MODEL_PART part;
  part.texture_name = texture;
  part.object_name = part_name;
  part.part_name = part_name;
  const VECTOR_3D across = right * half_width;
  const VECTOR_3D rise = up * half_height;
  const uint16_t a = part.add_vertex(centre - across + rise, {0, 0}, colour);
  const uint16_t b = part.add_vertex(centre + across + rise, {1, 0}, colour);
  const uint16_t c = part.add_vertex(centre - across - rise, {0, 1}, colour);
  const uint16_t d = part.add_vertex(centre + across - rise, {1, 1}, colour);
  part.add_face(a, b, c, facing);
  part.add_face(c, b, d, facing);
  return part;
}

// A small skinned body: one square per bone 0 to 17, named as the bones are, textured "PLAYER.TGA"
// but for the head ("SKIN.TGA"); one skin group "flexi_wrist" joining vertex 1 of the left forearm
// to vertices 3 and 0 of the left hand; option rows on the left hand, the group and the left hand
// again. Version 4 with a helmet alternative for the head.
inline MODEL_DRAFT small_body_draft() {
  MODEL_DRAFT draft;
  draft.version = 4;
  const char* const bones[18] = {"VICON01", "LFEMUR", "LTIBIA", "LFOOT", "RFEMUR", "RTIBIA", "RFOOT", "THORAX", "LOWERNECK",
                                 "HEAD", "LSHOULDERJOINT", "LHUMERUS", "LRADIUS", "LHAND", "RSHOULDERJOINT", "RHUMERUS",
                                 "RRADIUS", "RHAND"};
  for (int32_t b = 0; b < 18; ++b) {
    MODEL_PART part = square_part(std::string("OBJECT_") + bones[b], bones[b], 4.0f + static_cast<float>(b));
    part.texture_name = b == 9 ? "SKIN.TGA" : "player.tga";
    for (QRM_COLOUR& c : part.colours) c = QRM_COLOUR{0.2f, 0.4f, 0.6f};
    draft.parts.push_back(part);
  }
  draft.parts[13].object_name = "HAND_LEFT";
  MODEL_PART helmet = square_part("HEAD", "HEAD_HELMET", 12);
  helmet.texture_name = "SKIN.TGA";
  draft.parts.push_back(helmet);
  draft.alternatives = {{"HELMET", 9}};
  MODEL_SEAM seam;
  seam.option_name = "flexi_wrist";
  seam.texture_name = "PLAYER.TGA";
  seam.references = {{12, 1}, {13, 3}, {13, 0}};
  seam.texcoords = {{0, 0}, {1, 0}, {0.5f, 1}};
  seam.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  seam.triangles = {{0, 1, 2}};
  draft.seams.push_back(seam);
  for (int32_t r = 0; r < 3; ++r) {
    MODEL_OPTION_ROW row;
    row.target = r == 1 ? 0 : 13;
    row.target_is_group = r == 1;
    row.dimensions = {"KIT"};
    row.strides = {1, 2};
    row.coordinates = {0};
    row.table = {{0.25f, 0.25f}, {0.75f, 0.75f}};
    draft.rows.push_back(row);
  }
  draft.lists = {"KIT CLEAN MUDDY"};
  return draft;
}
