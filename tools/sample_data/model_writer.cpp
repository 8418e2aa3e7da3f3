/*
 * Serialises a QRM_MODEL record into the bytes of a model file and stores them on disk. encode_qrm
 * walks the record once from header to tail and hands objects, groups and option rows to helpers,
 * all appending through one MODEL_BYTES to the same vector. No offsets or section lengths are
 * patched in afterwards, so the order of the calls is the file layout. The version and has_ flags
 * put in the header are the same values that later decide which sections follow, which keeps
 * header and body in step.
 */
#include "sample_data/model_writer.h"

#include <bit>
#include <cstring>
#include <fstream>

namespace {

// Appends values in little-endian order whatever the host is. It keeps a reference to the caller's
// vector, which must outlive it.
class MODEL_BYTES {
 public:
  explicit MODEL_BYTES(std::vector<uint8_t>& out) : out_(out) {}
  void u8(uint8_t v) { out_.push_back(v); }
  void u16(uint16_t v) {
    u8(static_cast<uint8_t>(v & 0xFF));
    u8(static_cast<uint8_t>(v >> 8));
  }
  // Low half first, so 0x01020304 becomes the bytes 04 03 02 01.
  void u32(uint32_t v) {
    u16(static_cast<uint16_t>(v & 0xFFFF));
    u16(static_cast<uint16_t>(v >> 16));
  }
  // The bit pattern is stored, not a rounded text or integer, so a float survives exactly: 1.0f is
  // 0x3F800000 and goes out as 00 00 80 3F.
  void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
  void vector(const VECTOR_3D& v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
  }
  void texcoord(const QRM_TEXCOORD& t) {
    f32(t.u);
    f32(t.v);
  }
  // The text and its terminating zero.
  void text(const char* s) {
    // A null pointer is written like an empty text, as the terminator alone.
    if (s != nullptr) out_.insert(out_.end(), s, s + std::strlen(s));
    u8(0);
  }

 private:
  std::vector<uint8_t>& out_;
};

// Each entry is value_count floats followed by a 32-bit word: 16 bytes with 3 values, 20 with 4.
// The template lets one loop serve all three entry arrays of a skin; value_count must not exceed
// the entry's value array.
template <typename ENTRY>
void write_skin_entries(MODEL_BYTES& out, const ENTRY* entries, uint16_t count, int32_t value_count) {
  for (int32_t i = 0; i < count; ++i) {
    for (int32_t k = 0; k < value_count; ++k) out.f32(entries[i].value[k]);
    out.u32(entries[i].word);
  }
}

// The index picks both the object and its skin, so with has_skins set model.skins needs an element
// for every object.
void write_object(MODEL_BYTES& out, const QRM_MODEL& model, int32_t index) {
  const QRM_OBJECT& object = model.objects[index];
  out.text(object.texture_name);
  out.text(object.object_name);
  out.text(object.part_name);
  for (const VECTOR_3D& v : object.vectors) out.vector(v);
  // The counts stand together ahead of the arrays they size. The version test on the extra point
  // count must match the one on the points below, or everything after it shifts.
  out.u16(object.vertex_count);
  if (model.version >= 3) out.u16(object.extra_point_count);
  out.u16(object.colour_count);
  out.u16(object.face_count);
  for (int32_t i = 0; i < object.vertex_count; ++i) out.vector(object.vertices[i]);
  if (model.version >= 3) {
    for (int32_t i = 0; i < object.extra_point_count; ++i) out.vector(object.extra_points[i]);
  }
  for (int32_t i = 0; i < object.colour_count; ++i) {
    out.f32(object.colours[i].red);
    out.f32(object.colours[i].green);
    out.f32(object.colours[i].blue);
  }
  for (int32_t i = 0; i < object.face_count; ++i) {
    for (uint16_t word : object.faces[i].index) out.u16(word);
  }
  if (model.has_texcoords != 0) {
    out.u16(object.texcoord_count);
    for (int32_t i = 0; i < object.texcoord_count; ++i) out.texcoord(object.texcoords[i]);
  }
  if (model.has_skins != 0) {
    const QRM_SKIN& skin = model.skins[index];
    out.u16(skin.count_1);
    out.u16(skin.count_2);
    out.u16(skin.count_3);
    write_skin_entries(out, skin.entries_1, skin.count_1, 3);
    write_skin_entries(out, skin.entries_2, skin.count_2, 4);
    write_skin_entries(out, skin.entries_3, skin.count_3, 3);
  }
  // Only the low 16 bits are kept, so an index of -1 would be stored as 0xFFFF.
  if (model.has_joints != 0) out.u16(static_cast<uint16_t>(object.joint_index));
  if (model.version >= 4) {
    out.u16(object.variant_face_count);
    out.u16(object.variant_vertex_count);
  }
}

void write_group(MODEL_BYTES& out, const QRM_MODEL& model, const QRM_GROUP& group) {
  if (model.version >= 3) out.text(group.option_name);
  out.text(group.texture_name);
  out.u16(group.group_word);
  out.u16(group.vertex_count);
  for (int32_t i = 0; i < group.vertex_count; ++i) {
    // Object number and vertex number alternate, pair by pair, instead of forming two separate
    // arrays.
    out.u16(group.vertex_objects[i]);
    out.u16(group.vertex_indices[i]);
  }
  // Normals and texture coordinates carry no count of their own; both arrays must hold
  // vertex_count elements.
  if (model.has_group_normals != 0) {
    for (int32_t i = 0; i < group.vertex_count; ++i) out.vector(group.normals[i]);
  }
  if (model.has_texcoords != 0) {
    for (int32_t i = 0; i < group.vertex_count; ++i) out.texcoord(group.texcoords[i]);
  }
  out.u16(group.triangle_count);
  for (int32_t i = 0; i < group.triangle_count; ++i) {
    // Indices are wider in the record than in the file, so they have to fit in 16 bits.
    for (uint32_t index : group.triangles[i].index) out.u16(static_cast<uint16_t>(index));
  }
}

void write_option_row(MODEL_BYTES& out, const QRM_UV_OPTION& row) {
  out.u16(static_cast<uint16_t>(row.target));
  out.u8(row.target_is_group);
  out.u16(row.dimension_count);
  // There is one more stride than there are dimensions, hence the <=. The extra last stride sizes
  // the table below.
  for (int32_t d = 0; d <= row.dimension_count; ++d) out.u16(row.strides[d]);
  out.u16(row.coordinate_count);
  for (int32_t d = 0; d < row.dimension_count; ++d) out.text(row.dimension_names[d]);
  for (int32_t i = 0; i < row.coordinate_count; ++i) out.u16(static_cast<uint16_t>(row.coordinate_indices[i]));
  // The table holds one set of coordinates per step of the last stride: a last stride of 20 with 6
  // coordinates gives 120 entries.
  const int32_t table_size = row.strides[row.dimension_count] * row.coordinate_count;
  for (int32_t i = 0; i < table_size; ++i) out.texcoord(row.table[i]);
}

}  // namespace

std::vector<uint8_t> encode_qrm(const QRM_MODEL& model) {
  std::vector<uint8_t> bytes;
  MODEL_BYTES out(bytes);
  out.u8('Q');
  out.u8('R');
  out.u8('M');
  out.u8(model.version);
  out.u16(model.has_objects);
  out.u16(model.has_skins);
  if (model.version >= 3) out.u16(model.flag_c);
  out.u16(model.has_group_normals);
  out.u16(model.has_texcoords);
  out.u16(model.has_joints);
  for (uint16_t word : model.reserved) out.u16(word);
  // Joint sets come before the objects, whose joint_index is written under the same flag.
  if (model.has_joints != 0) {
    out.u16(static_cast<uint16_t>(model.joint_set_count));
    for (int32_t s = 0; s < model.joint_set_count; ++s) {
      const QRM_JOINT_SET& set = model.joint_sets[s];
      out.u16(set.joint_count);
      for (int32_t j = 0; j < set.joint_count; ++j) {
        const QRM_JOINT& joint = set.joints[j];
        out.f32(joint.value_0);
        for (float value : joint.matrix) out.f32(value);
        out.f32(joint.value_1);
        out.text(joint.name);
      }
    }
  }
  if (model.has_objects != 0) {
    out.u16(static_cast<uint16_t>(model.object_count));
    for (int32_t i = 0; i < model.object_count; ++i) write_object(out, model, i);
  }
  out.u16(static_cast<uint16_t>(model.group_count));
  for (int32_t i = 0; i < model.group_count; ++i) write_group(out, model, model.groups[i]);
  if (model.version >= 2) {
    out.u16(model.option_count);
    for (int32_t i = 0; i < model.option_count; ++i) write_option_row(out, model.options[i]);
    out.u16(model.option_list_count);
    for (int32_t i = 0; i < model.option_list_count; ++i) out.text(model.option_lists[i]);
  }
  if (model.version >= 4) {
    out.u16(static_cast<uint16_t>(model.alternative_count));
    for (int32_t i = 0; i < model.alternative_count; ++i) {
      out.text(model.alternatives[i].name);
      out.u16(static_cast<uint16_t>(model.alternatives[i].replaces));
    }
  }
  return bytes;
}

bool write_qrm_file(const std::filesystem::path& path, const QRM_MODEL& model) {
  // Passing an error code keeps create_directories from throwing. Its result is not looked at: if
  // the folder is not there, the stream fails to open, the write does nothing and the function
  // returns false.
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::vector<uint8_t> bytes = encode_qrm(model);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}
