/*
 * Parses a QRM model from a stream into a QRM_MODEL and releases it again. read_qrm checks the
 * magic and the version, reads the header flags and then takes the sections in file order; flags
 * and version decide which sections and fields are there. All reading goes through one
 * MODEL_READER whose failure flag sticks, so the section readers can return early and read_qrm
 * judges the outcome at the end. Each array's count is stored only once the array exists, so
 * free_model_contents can release a half-read model.
 */
#include "presentation/model_file.h"

#include <cstring>
#include <new>
#include <string>

#include "core/byte_readers.h"
#include "core/file_log.h"
#include "core/labelled_allocator.h"
#include "platform/file_system.h"

namespace {

// Reads fields one at a time and remembers the first failure. Every array is checked against the
// bytes left in the file before it is allocated, so a bad count cannot ask for more than the file
// could hold.
class MODEL_READER {
 public:
  // Measures the bytes from the current position to the end and seeks back: a 500-byte stream at
  // offset 100 leaves 400. If that fails, remaining_ keeps its large default.
  explicit MODEL_READER(std::FILE* stream) : stream_(stream) {
    long start = std::ftell(stream);
    if (start >= 0 && std::fseek(stream, 0, SEEK_END) == 0) {
      long end = std::ftell(stream);
      if (end >= start && std::fseek(stream, start, SEEK_SET) == 0) remaining_ = end - start;
    }
  }

  bool ok() const { return ok_; }
  void fail() { ok_ = false; }

  uint8_t u8() { return checked(file_read_u8(stream_), 1); }
  uint16_t u16() { return checked(file_read_u16(stream_), 2); }
  uint32_t u32() { return checked(file_read_u32(stream_), 4); }
  float f32() { return checked(file_read_f32(stream_), 4); }

  void vector(VECTOR_3D& v) {
    v.x = f32();
    v.y = f32();
    v.z = f32();
  }

  // True when count records of the given size can still be in the file.
  bool fits(int64_t count, int64_t record_bytes) {
    // The product is 64-bit because counts multiply: an option table may claim 65535 * 65535
    // records of 8 bytes, over 34 thousand million, which 32 bits cannot hold. After one failure
    // the answer is false for any count.
    if (ok_ && count * record_bytes > remaining_) ok_ = false;
    return ok_;
  }

  // A zero-terminated string into a fixed field; longer than the field is malformed.
  void name(char* field, int32_t size) {
    int32_t length = 0;
    for (;;) {
      uint8_t c = u8();
      // Tested before the terminator, because a failed read returns 0 and would pass for the end
      // of the string.
      if (!ok_) return;
      if (c == 0) break;
      // Keeps a byte for the terminator: a field of 4 takes three characters, and at the fourth
      // length + 1 is 4 and the read fails.
      if (length + 1 >= size) {
        ok_ = false;
        return;
      }
      field[length++] = static_cast<char>(c);
    }
    field[length] = '\0';
  }

  // A zero-terminated string of any length, as a new[] copy (null on failure).
  char* heap_text() {
    std::string text;
    for (;;) {
      uint8_t c = u8();
      if (!ok_) return nullptr;
      if (c == 0) break;
      text.push_back(static_cast<char>(c));
    }
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
  }

 private:
  template <typename T>
  T checked(T value, int64_t bytes) {
    // The value is already read when this runs. From the first failure on each read gives zero, so
    // counts taken after it are 0 and loops built on them do nothing. Reaching the last byte is no
    // failure: feof is set by reading past it.
    remaining_ -= bytes;
    if (std::feof(stream_) || std::ferror(stream_)) ok_ = false;
    return ok_ ? value : T{};
  }

  std::FILE* stream_;
  // Unknown for a stream that cannot seek; then only the reads themselves are checked.
  int64_t remaining_ = INT64_C(1) << 40;
  bool ok_ = true;
};

}  // namespace

// These arrays come from the labelled allocator, so they go back through free_model_vectors and
// not delete[]. The memory is raw, hence the placement new for each element. A count of 0 gives
// null.
VECTOR_3D* alloc_model_vectors(int32_t count) {
  if (count == 0) return nullptr;
  auto* vectors = static_cast<VECTOR_3D*>(mem_alloc(count * static_cast<int32_t>(sizeof(VECTOR_3D)), QRM_VECTOR_LABEL));
  for (int32_t i = 0; i < count; ++i) new (&vectors[i]) VECTOR_3D();
  return vectors;
}

void free_model_vectors(VECTOR_3D*& vectors) {
  if (vectors != nullptr) mem_free(vectors);
  vectors = nullptr;
}

namespace {

// Null for no elements, so a null array is not by itself a failure. The trailing ()
// value-initialises, and the pointers inside a half-filled array can then be released.
template <typename T>
T* new_array(int32_t count) {
  return count == 0 ? nullptr : new T[count]();
}

template <typename T>
void delete_array(T*& array) {
  delete[] array;
  array = nullptr;
}

void read_vectors(MODEL_READER& in, VECTOR_3D* vectors, int32_t count) {
  for (int32_t i = 0; i < count && in.ok(); ++i) in.vector(vectors[i]);
}

void read_texcoords(MODEL_READER& in, QRM_TEXCOORD* texcoords, int32_t count) {
  for (int32_t i = 0; i < count && in.ok(); ++i) {
    texcoords[i].u = in.f32();
    texcoords[i].v = in.f32();
  }
}

void read_joint_sets(MODEL_READER& in, QRM_MODEL& model) {
  uint16_t set_count = in.u16();
  // The cap keeps the count inside the signed 16-bit field it is stored in. Two bytes is the
  // smallest a set can be, its joint count alone.
  if (set_count > QRM_MAX_SIGNED_COUNT || !in.fits(set_count, 2)) return in.fail();
  model.joint_sets = new_array<QRM_JOINT_SET>(set_count);
  model.joint_set_count = static_cast<int16_t>(set_count);
  for (int32_t s = 0; s < set_count && in.ok(); ++s) {
    QRM_JOINT_SET& set = model.joint_sets[s];
    uint16_t joint_count = in.u16();
    if (!in.fits(joint_count, 12 * 4 + 1)) return;
    set.joints = new_array<QRM_JOINT>(joint_count);
    set.joint_count = joint_count;
    for (int32_t j = 0; j < joint_count && in.ok(); ++j) {
      QRM_JOINT& joint = set.joints[j];
      joint.value_0 = in.f32();
      for (float& value : joint.matrix) value = in.f32();
      joint.value_1 = in.f32();
      in.name(joint.name, QRM_JOINT_NAME_SIZE);
    }
  }
}

// value_count is the number of floats in ENTRY's value array, so a record takes 16 bytes for 3 and
// 20 for 4. A refused count and a count of 0 both give null, which read_skin stores as 0 entries.
template <typename ENTRY>
ENTRY* read_skin_entries(MODEL_READER& in, uint16_t count, int32_t value_count) {
  if (!in.fits(count, value_count * 4 + 4)) return nullptr;
  ENTRY* entries = new_array<ENTRY>(count);
  for (int32_t i = 0; i < count && in.ok(); ++i) {
    for (int32_t k = 0; k < value_count; ++k) entries[i].value[k] = in.f32();
    entries[i].word = in.u32();
  }
  return entries;
}

void read_skin(MODEL_READER& in, QRM_SKIN& skin) {
  uint16_t count_1 = in.u16();
  uint16_t count_2 = in.u16();
  uint16_t count_3 = in.u16();
  if (!in.ok()) return;
  skin.entries_1 = read_skin_entries<QRM_SKIN_POINT>(in, count_1, 3);
  skin.count_1 = skin.entries_1 != nullptr ? count_1 : 0;
  skin.entries_2 = read_skin_entries<QRM_SKIN_WEIGHT>(in, count_2, 4);
  skin.count_2 = skin.entries_2 != nullptr ? count_2 : 0;
  skin.entries_3 = read_skin_entries<QRM_SKIN_POINT>(in, count_3, 3);
  skin.count_3 = skin.entries_3 != nullptr ? count_3 : 0;
}

// Counts go into the record only together with their arrays, so a failed read can always be
// released through free_model_contents.
void read_object(MODEL_READER& in, const QRM_MODEL& model, QRM_OBJECT& object, QRM_SKIN* skin) {
  in.name(object.texture_name, QRM_TEXTURE_NAME_SIZE);
  object.handle = -1;
  in.name(object.object_name, QRM_OBJECT_NAME_SIZE);
  in.name(object.part_name, QRM_PART_NAME_SIZE);
  for (VECTOR_3D& v : object.vectors) in.vector(v);
  uint16_t vertex_count = in.u16();
  // Older versions lack this field, and reading it anyway would shift everything after it by two
  // bytes.
  uint16_t extra_count = model.version >= 3 ? in.u16() : 0;
  uint16_t colour_count = in.u16();
  uint16_t face_count = in.u16();
  if (!in.fits(int64_t{vertex_count} + extra_count + colour_count, 12) || !in.fits(face_count, 8)) return;

  object.vertices = alloc_model_vectors(vertex_count);
  object.vertex_count = vertex_count;
  object.extra_points = alloc_model_vectors(extra_count);
  object.extra_point_count = extra_count;
  object.colours = new_array<QRM_COLOUR>(colour_count);
  object.colour_count = colour_count;
  object.faces = new_array<QRM_FACE>(face_count);
  object.face_count = face_count;

  read_vectors(in, object.vertices, vertex_count);
  read_vectors(in, object.extra_points, extra_count);
  for (int32_t i = 0; i < colour_count && in.ok(); ++i) {
    object.colours[i].red = in.f32();
    object.colours[i].green = in.f32();
    object.colours[i].blue = in.f32();
  }
  for (int32_t i = 0; i < face_count && in.ok(); ++i) {
    QRM_FACE& face = object.faces[i];
    for (uint16_t& index : face.index) index = in.u16();
    for (int32_t k = 0; k < 3; ++k) {
      if (face.index[k] >= vertex_count) in.fail();
    }
  }
  if (model.has_texcoords != 0) {
    uint16_t texcoord_count = in.u16();
    if (!in.fits(texcoord_count, 8)) return;
    object.texcoords = new_array<QRM_TEXCOORD>(texcoord_count);
    object.texcoord_count = texcoord_count;
    read_texcoords(in, object.texcoords, texcoord_count);
  }
  if (skin != nullptr && in.ok()) read_skin(in, *skin);
  // Read only when the model has joints; otherwise nothing is taken from the stream and -1 marks
  // the object as having none.
  object.joint_index = model.has_joints != 0 ? static_cast<int16_t>(in.u16()) : int16_t{-1};
  if (model.version >= 4) {
    object.variant_face_count = in.u16();
    object.variant_vertex_count = in.u16();
    // A variant takes the first entries of each array: it may not ask for more than there are.
    uint16_t counts[4] = {vertex_count, extra_count, colour_count, object.texcoord_count};
    // Empty arrays are exempt: a variant of 50 vertices passes with counts of 80, 0, 80 and 80,
    // and fails if one of them is 40.
    for (uint16_t count : counts) {
      if (count != 0 && object.variant_vertex_count > count) in.fail();
    }
    if (face_count != 0 && object.variant_face_count > face_count) in.fail();
  }
}

void read_objects(MODEL_READER& in, QRM_MODEL& model) {
  uint16_t count = in.u16();
  // Smallest object: 3 bytes for three empty names, 60 for the vectors and 6 for three counts, 69
  // in all.
  if (count > QRM_MAX_SIGNED_COUNT || !in.fits(count, 3 + 60 + 6)) return in.fail();
  model.objects = new_array<QRM_OBJECT>(count);
  // skins runs parallel to objects and has no count of its own, so object_count governs both, here
  // and in free_model_contents.
  if (model.has_skins != 0) model.skins = new_array<QRM_SKIN>(count);
  model.object_count = static_cast<int16_t>(count);
  for (int32_t i = 0; i < count && in.ok(); ++i) {
    read_object(in, model, model.objects[i], model.skins != nullptr ? &model.skins[i] : nullptr);
  }
}

void read_group(MODEL_READER& in, const QRM_MODEL& model, QRM_GROUP& group) {
  if (model.version >= 3) in.name(group.option_name, QRM_OPTION_NAME_SIZE);
  in.name(group.texture_name, QRM_TEXTURE_NAME_SIZE);
  group.group_word = in.u16();
  uint16_t vertex_count = in.u16();
  if (!in.fits(vertex_count, 4)) return;
  group.vertex_objects = new_array<uint16_t>(vertex_count);
  group.vertex_indices = new_array<uint16_t>(vertex_count);
  group.work_positions = new_array<VECTOR_3D>(vertex_count);
  group.vertex_count = vertex_count;
  group.work_normals = nullptr;
  for (int32_t i = 0; i < vertex_count && in.ok(); ++i) {
    uint16_t object = in.u16();
    uint16_t vertex = in.u16();
    group.vertex_objects[i] = object;
    group.vertex_indices[i] = vertex;
    // Objects are read before groups, so both numbers can be checked here. The object is tested
    // first because the second test indexes with it. In a model without objects any group vertex
    // fails.
    if (object >= model.object_count || vertex >= model.objects[object].vertex_count) in.fail();
  }
  if (model.has_group_normals != 0 && in.fits(vertex_count, 12)) {
    group.normals = new_array<VECTOR_3D>(vertex_count);
    read_vectors(in, group.normals, vertex_count);
  }
  if (model.has_texcoords != 0 && in.fits(vertex_count, 8)) {
    group.texcoords = new_array<QRM_TEXCOORD>(vertex_count);
    read_texcoords(in, group.texcoords, vertex_count);
  }
  uint16_t triangle_count = in.u16();
  if (!in.fits(triangle_count, 6)) return;
  group.triangles = new_array<QRM_TRIANGLE>(triangle_count);
  group.triangle_count = triangle_count;
  for (int32_t i = 0; i < triangle_count && in.ok(); ++i) {
    for (uint32_t& index : group.triangles[i].index) {
      index = in.u16();
      if (index >= vertex_count) in.fail();
    }
  }
}

void read_groups(MODEL_READER& in, QRM_MODEL& model) {
  uint16_t count = in.u16();
  if (count > QRM_MAX_SIGNED_COUNT || !in.fits(count, 1 + 2 + 2 + 2)) return in.fail();
  model.groups = new_array<QRM_GROUP>(count);
  model.group_count = static_cast<int16_t>(count);
  for (int32_t i = 0; i < count && in.ok(); ++i) read_group(in, model, model.groups[i]);
}

// The coordinates an option row may write: those of its target object or group.
int32_t target_texcoord_count(const QRM_MODEL& model, const QRM_UV_OPTION& row) {
  // -1 means that the target does not exist and fails the row. 0 means it has no coordinates,
  // which still lets a row through if it lists none.
  if (row.target_is_group == 0) {
    if (row.target < 0 || row.target >= model.object_count) return -1;
    return model.objects[row.target].texcoord_count;
  }
  if (row.target < 0 || row.target >= model.group_count) return -1;
  const QRM_GROUP& group = model.groups[row.target];
  return group.texcoords != nullptr ? group.vertex_count : 0;
}

void read_option_row(MODEL_READER& in, const QRM_MODEL& model, QRM_UV_OPTION& row) {
  row.target = static_cast<int16_t>(in.u16());
  row.target_is_group = in.u8();
  uint16_t dimension_count = in.u16();
  int32_t available = target_texcoord_count(model, row);
  if (available < 0) in.fail();
  if (!in.fits(int64_t{dimension_count} + 1, 2)) return;
  // One stride more than there are dimensions; the last is the number of table entries for each
  // coordinate.
  row.strides = new uint16_t[dimension_count + 1]();
  for (int32_t d = 0; d <= dimension_count; ++d) row.strides[d] = in.u16();
  uint16_t coordinate_count = in.u16();
  if (!in.fits(dimension_count, 1)) return;
  // The names start out null, so if heap_text fails part of the way the rest can still be
  // released.
  row.dimension_names = new_array<char*>(dimension_count);
  row.dimension_count = dimension_count;
  for (int32_t d = 0; d < dimension_count && in.ok(); ++d) row.dimension_names[d] = in.heap_text();
  if (!in.fits(coordinate_count, 2)) return;
  row.coordinate_indices = new_array<int16_t>(coordinate_count);
  row.coordinate_count = coordinate_count;
  for (int32_t i = 0; i < coordinate_count && in.ok(); ++i) {
    row.coordinate_indices[i] = static_cast<int16_t>(in.u16());
    // The cast makes values above 32767 negative, so 40000 arrives as -25536 and the first test
    // refuses it.
    if (row.coordinate_indices[i] < 0 || row.coordinate_indices[i] >= available) in.fail();
  }
  // With a last stride of 6 and 10 coordinates the table has 60 entries, 480 bytes.
  int64_t table_size = int64_t{row.strides[dimension_count]} * coordinate_count;
  if (!in.fits(table_size, 8)) return;
  row.table = new_array<QRM_TEXCOORD>(static_cast<int32_t>(table_size));
  read_texcoords(in, row.table, static_cast<int32_t>(table_size));
}

void read_options(MODEL_READER& in, QRM_MODEL& model) {
  uint16_t row_count = in.u16();
  if (!in.fits(row_count, 2 + 1 + 2 + 2 + 2)) return;
  // Plain new and not new_array, so that zero rows still give a non-null array. read_qrm does the
  // same for version 1.
  model.options = new QRM_UV_OPTION[row_count]();
  model.option_count = row_count;
  for (int32_t i = 0; i < row_count && in.ok(); ++i) read_option_row(in, model, model.options[i]);
  uint16_t list_count = in.u16();
  if (!in.fits(list_count, 1)) return;
  model.option_lists = new char*[list_count]();
  model.option_list_count = list_count;
  for (int32_t i = 0; i < list_count && in.ok(); ++i) model.option_lists[i] = in.heap_text();
}

void read_alternatives(MODEL_READER& in, QRM_MODEL& model) {
  uint16_t count = in.u16();
  if (!in.ok()) return;
  // The alternatives are the last objects of the object section.
  if (count > model.object_count || !in.fits(count, 3)) return in.fail();
  model.alternatives = new_array<QRM_ALTERNATIVE>(count);
  model.alternative_count = static_cast<int16_t>(count);
  for (int32_t i = 0; i < count && in.ok(); ++i) {
    in.name(model.alternatives[i].name, QRM_ALTERNATIVE_NAME_SIZE);
    model.alternatives[i].replaces = static_cast<int16_t>(in.u16());
    if (model.alternatives[i].replaces < 0 || model.alternatives[i].replaces >= model.object_count) in.fail();
  }
}

}  // namespace

// Overwrites the model without releasing it, so it must hold no arrays on entry. On false the
// model is empty again, with nothing for the caller to free. The stream stays open for its owner
// to close.
bool read_qrm(QRM_MODEL& model, std::FILE* stream) {
  model = QRM_MODEL{};
  MODEL_READER in(stream);
  // Braces evaluate left to right, so the three bytes are read in file order.
  uint8_t magic[3] = {in.u8(), in.u8(), in.u8()};
  if (!in.ok() || magic[0] != 'Q' || magic[1] != 'R' || magic[2] != 'M') return false;
  model.version = in.u8();
  if (!in.ok() || model.version == 0 || model.version > QRM_LATEST_VERSION) {
    model = QRM_MODEL{};
    return false;
  }
  model.has_objects = in.u16();
  model.has_skins = in.u16();
  model.flag_c = model.version >= 3 ? in.u16() : 0;
  model.has_group_normals = in.u16();
  model.has_texcoords = in.u16();
  model.has_joints = in.u16();
  for (uint16_t& word : model.reserved) word = in.u16();

  // The order is the file's, and the checks rely on it: groups are checked against the objects,
  // option rows against the coordinates of objects and groups, alternatives against the object
  // count.
  if (in.ok() && model.has_joints != 0) read_joint_sets(in, model);
  if (in.ok() && model.has_objects != 0) read_objects(in, model);
  if (in.ok()) read_groups(in, model);
  if (in.ok() && model.version >= 2) read_options(in, model);
  if (in.ok() && model.version >= 4) read_alternatives(in, model);
  if (!in.ok()) {
    free_model_contents(model);
    return false;
  }
  if (model.version < 2) {
    // Version 1 has no option section. These empty arrays leave the pointers non-null, as a later
    // file with zero rows does.
    model.options = new QRM_UV_OPTION[0];
    model.option_lists = new char*[0];
  }
  return true;
}

// A file that cannot be opened and one that is malformed both give false and an empty model. An
// opened stream is closed whether or not the read succeeds.
bool open_qrm(QRM_MODEL& model, const char* path) {
  std::FILE* stream = file_log_open_stream(path, "rb");
  if (stream == nullptr) {
    model = QRM_MODEL{};
    return false;
  }
  bool result = read_qrm(model, stream);
  std::fclose(stream);
  return result;
}

// Vertices and extra points came from alloc_model_vectors and the rest from new[], and each goes
// back the way it came.
void free_object_arrays(QRM_OBJECT& object) {
  free_model_vectors(object.vertices);
  free_model_vectors(object.extra_points);
  delete_array(object.colours);
  delete_array(object.faces);
  delete_array(object.texcoords);
}

void free_group_arrays(QRM_GROUP& group) {
  delete_array(group.triangles);
  delete_array(group.texcoords);
  delete_array(group.normals);
  delete_array(group.work_normals);
  delete_array(group.work_positions);
  delete_array(group.vertex_objects);
  delete_array(group.vertex_indices);
}

void free_model_contents(QRM_MODEL& model) {
  // Inner arrays go before the array that holds them, and each loop tests the pointer as well as
  // the count. object_count has to last until the skins are done.
  for (int32_t i = 0; i < model.object_count && model.objects != nullptr; ++i) free_object_arrays(model.objects[i]);
  delete_array(model.objects);
  for (int32_t i = 0; i < model.joint_set_count && model.joint_sets != nullptr; ++i) {
    delete_array(model.joint_sets[i].joints);
  }
  delete_array(model.joint_sets);
  for (int32_t i = 0; i < model.object_count && model.skins != nullptr; ++i) {
    delete_array(model.skins[i].entries_1);
    delete_array(model.skins[i].entries_2);
    delete_array(model.skins[i].entries_3);
  }
  delete_array(model.skins);
  for (int32_t i = 0; i < model.group_count && model.groups != nullptr; ++i) free_group_arrays(model.groups[i]);
  delete_array(model.groups);
  for (int32_t i = 0; i < model.option_list_count && model.option_lists != nullptr; ++i) {
    delete_array(model.option_lists[i]);
  }
  delete_array(model.option_lists);
  for (int32_t i = 0; i < model.option_count && model.options != nullptr; ++i) {
    QRM_UV_OPTION& row = model.options[i];
    delete_array(row.strides);
    delete_array(row.table);
    delete_array(row.coordinate_indices);
    for (int32_t d = 0; d < row.dimension_count && row.dimension_names != nullptr; ++d) {
      delete_array(row.dimension_names[d]);
    }
    delete_array(row.dimension_names);
  }
  delete_array(model.options);
  delete_array(model.alternatives);
  // Back to the empty state, so a second call finds nothing to free.
  model = QRM_MODEL{};
}
