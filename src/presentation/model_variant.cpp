/*
 * Makes a private copy of a model with one look chosen by words: texture coordinates come from
 * option tables and alternative objects replace default ones. An option row has dimensions, and
 * choose_uv_combination turns the words into one index into the row's table; merging and both bind
 * functions share that step. The merge leaves its source untouched and returns a model that
 * free_model_variant must release. Options and alternatives are not carried into the copy, so
 * later lookups by find_uv_option and the bind functions need the source model.
 */
#include "presentation/model_variant.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/text_utils.h"

namespace {

// The loop stops at the first terminator, so the final comparison is true only when both texts end
// together; "ab" and "abc" differ.
bool same_text_any_case(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

// The option list of a dimension: the first whose text begins with the dimension name and is longer.
const char* find_dimension_list(const QRM_MODEL& model, const char* dimension) {
  if (dimension == nullptr) return nullptr;
  for (int32_t i = 0; i < model.option_list_count; ++i) {
    if (model.option_lists[i] != nullptr && string_starts_with(model.option_lists[i], dimension) != 0) {
      return model.option_lists[i];
    }
  }
  return nullptr;
}

// A zero count gives null. The array starts zeroed, so a null source yields zeros instead of
// leaving values unset.
template <typename T>
T* copy_array(const T* source, int32_t count) {
  if (count == 0) return nullptr;
  T* copy = new T[count]();
  if (source != nullptr) std::copy(source, source + count, copy);
  return copy;
}

VECTOR_3D* copy_vectors(const VECTOR_3D* source, int32_t count) {
  VECTOR_3D* copy = alloc_model_vectors(count);
  if (copy != nullptr && source != nullptr) std::copy(source, source + count, copy);
  return copy;
}

// Deep copy: the new object owns its arrays, so freeing either model leaves the other usable.
void copy_object(const QRM_OBJECT& source, bool use_variant_counts, QRM_OBJECT& copy) {
  std::memcpy(copy.texture_name, source.texture_name, sizeof copy.texture_name);
  copy.handle = source.handle;
  std::memcpy(copy.object_name, source.object_name, sizeof copy.object_name);
  std::memcpy(copy.part_name, source.part_name, sizeof copy.part_name);
  std::copy(std::begin(source.vectors), std::end(source.vectors), copy.vectors);
  // A zero count stays zero, so an array the source lacks is not invented. With a variant vertex
  // count of 320, 500 vertices become 320 while 0 colours stay 0. The copies read that many source
  // elements, so a variant count must not exceed the stored one.
  auto reduced = [&](uint16_t count, uint16_t variant) -> uint16_t {
    return use_variant_counts && count != 0 ? variant : count;
  };
  copy.vertex_count = reduced(source.vertex_count, source.variant_vertex_count);
  copy.extra_point_count = reduced(source.extra_point_count, source.variant_vertex_count);
  copy.colour_count = reduced(source.colour_count, source.variant_vertex_count);
  copy.texcoord_count = reduced(source.texcoord_count, source.variant_vertex_count);
  copy.face_count = reduced(source.face_count, source.variant_face_count);
  copy.variant_face_count = source.variant_face_count;
  copy.variant_vertex_count = source.variant_vertex_count;
  copy.vertices = copy_vectors(source.vertices, copy.vertex_count);
  copy.extra_points = copy_vectors(source.extra_points, copy.extra_point_count);
  copy.colours = copy_array(source.colours, copy.colour_count);
  copy.faces = copy_array(source.faces, copy.face_count);
  copy.texcoords = copy_array(source.texcoords, copy.texcoord_count);
  copy.joint_index = 0;
}

void copy_group(const QRM_GROUP& source, QRM_GROUP& copy) {
  std::memcpy(copy.option_name, source.option_name, sizeof copy.option_name);
  std::memcpy(copy.texture_name, source.texture_name, sizeof copy.texture_name);
  copy.group_word = source.group_word;
  copy.vertex_count = source.vertex_count;
  copy.triangle_count = source.triangle_count;
  copy.vertex_objects = copy_array(source.vertex_objects, copy.vertex_count);
  copy.vertex_indices = copy_array(source.vertex_indices, copy.vertex_count);
  copy.work_positions = copy_array(source.work_positions, copy.vertex_count);
  copy.texcoords = copy_array(source.texcoords, copy.vertex_count);
  // Normals are not taken from the source: both arrays start at zero with room for one vector per
  // vertex.
  copy.normals = copy_array<VECTOR_3D>(nullptr, copy.vertex_count);
  copy.work_normals = copy_array<VECTOR_3D>(nullptr, copy.vertex_count);
  copy.triangles = copy_array(source.triangles, copy.triangle_count);
}

// Writes the chosen combination's coordinates; indices past the destination are skipped.
void write_combination(const QRM_UV_OPTION& row, int32_t combination, QRM_TEXCOORD* texcoords, int32_t count) {
  const int32_t m = row.coordinate_count;
  for (int32_t i = 0; i < m; ++i) {
    int32_t index = row.coordinate_indices[i];
    // The table holds m coordinates per combination, back to back: with m = 4, combination 2 uses
    // entries 8 to 11.
    if (texcoords != nullptr && index >= 0 && index < count) texcoords[index] = row.table[combination * m + i];
  }
}

}  // namespace

// Combines one choice per dimension into a mixed-radix index. With strides 1, 3, 6, choices 2 and
// 1 give 2 x 1 + 1 x 3 = 5, and the last stride, 6, is the number of combinations. A dimension
// without a list or a matching word makes the whole row -1, never a partial choice.
int32_t choose_uv_combination(const QRM_MODEL& model, int32_t row_index, const char* const* words,
                              int32_t word_count) {
  if (row_index < 0 || row_index >= model.option_count) return -1;
  const QRM_UV_OPTION& row = model.options[row_index];
  int32_t combination = 0;
  for (int32_t d = 0; d < row.dimension_count; ++d) {
    const char* list = find_dimension_list(model, row.dimension_names[d]);
    if (list == nullptr) return -1;
    int32_t choice = -1;
    // The order of the caller's words decides: the first one found in the list wins, and later
    // words are ignored for this dimension.
    for (int32_t w = 0; w < word_count && choice < 0; ++w) {
      if (words[w] == nullptr) continue;
      int position = word_index(list, words[w]);
      // Position 0 is not a choice, since the list's text begins with the dimension name; position
      // 1 becomes choice 0.
      if (position >= 1) choice = position - 1;
    }
    if (choice < 0) return -1;
    combination += choice * row.strides[d];
  }
  // A list longer than the row's table would read past it.
  if (combination >= row.strides[row.dimension_count]) return -1;
  return combination;
}

QRM_MODEL* merge_model_parts(const QRM_MODEL& source, const char* const* words, int32_t word_count,
                             const char* const* swap_words, int32_t swap_count) {
  // Allocated with plain new, unlike a loaded model, so it must go to free_model_variant and not
  // to free_model, which uses mem_free.
  auto* variant = new QRM_MODEL{};
  // Version 0 also means that merging this copy again would keep its counts as they are, since the
  // reduced counts apply from version 4.
  variant->version = 0;
  variant->has_objects = 1;
  variant->flag_c = source.flag_c;
  variant->has_group_normals = source.has_group_normals;
  variant->has_texcoords = 1;
  variant->has_joints = 1;
  variant->object_count = source.object_count;
  variant->group_count = source.group_count;
  variant->objects = copy_array<QRM_OBJECT>(nullptr, source.object_count);
  variant->groups = copy_array<QRM_GROUP>(nullptr, source.group_count);
  const bool use_variant_counts = source.version >= 4;
  for (int32_t i = 0; i < source.object_count; ++i) {
    copy_object(source.objects[i], use_variant_counts, variant->objects[i]);
  }
  for (int32_t i = 0; i < source.group_count; ++i) copy_group(source.groups[i], variant->groups[i]);

  // Coordinates are written before the swaps because a row's target is an index in the source's
  // object order. After a swap the same index could name another object.
  for (int32_t r = 0; r < source.option_count; ++r) {
    int32_t combination = choose_uv_combination(source, r, words, word_count);
    // A row the words do not settle keeps the coordinates copied from the source.
    if (combination < 0) continue;
    const QRM_UV_OPTION& row = source.options[r];
    if (row.target_is_group == 0) {
      if (row.target < 0 || row.target >= variant->object_count) continue;
      QRM_OBJECT& target = variant->objects[row.target];
      write_combination(row, combination, target.texcoords, target.texcoord_count);
    } else {
      if (row.target < 0 || row.target >= variant->group_count) continue;
      QRM_GROUP& target = variant->groups[row.target];
      write_combination(row, combination, target.texcoords, target.vertex_count);
    }
  }

  // Null swap_words keeps the alternatives as ordinary objects at the end; a non-null list with no
  // match still removes them.
  if (source.version >= 4 && swap_words != nullptr && source.alternative_count > 0) {
    // Alternatives are the last objects. With 10 objects and 3 alternatives, first is 7; choosing
    // alternative 1 to replace object 2 exchanges objects 8 and 2.
    const int32_t first = variant->object_count - source.alternative_count;
    for (int32_t k = 0; k < source.alternative_count; ++k) {
      const QRM_ALTERNATIVE& alternative = source.alternatives[k];
      bool chosen = false;
      for (int32_t w = 0; w < swap_count && !chosen; ++w) {
        chosen = swap_words[w] != nullptr && same_text_any_case(swap_words[w], alternative.name);
      }
      // A swap, not an overwrite, moves the displaced object into the tail, where its arrays are
      // freed below. If two chosen alternatives replace the same object, the later one stays.
      if (chosen) std::swap(variant->objects[first + k], variant->objects[alternative.replaces]);
    }
    for (int32_t i = first; i < variant->object_count; ++i) free_object_arrays(variant->objects[i]);
    // Lowering the count keeps free_model_variant from visiting the tail objects whose arrays were
    // just freed.
    variant->object_count = static_cast<int16_t>(first);
  }
  return variant;
}

// Arrays inside groups and objects go before the containers that point to them. The caller's
// pointer is cleared, so a second call does nothing.
void free_model_variant(QRM_MODEL*& variant) {
  if (variant == nullptr) return;
  for (int32_t i = 0; i < variant->group_count; ++i) free_group_arrays(variant->groups[i]);
  for (int32_t i = 0; i < variant->object_count; ++i) free_object_arrays(variant->objects[i]);
  delete[] variant->groups;
  delete[] variant->objects;
  delete variant;
  variant = nullptr;
}

// Pass the returned row + 1 as first_row to find the next row for the same name; a negative start
// counts as 0. Rows whose target is out of range are skipped.
int32_t find_uv_option(const QRM_MODEL& model, int32_t first_row, const char* name) {
  if (name == nullptr) return -1;
  for (int32_t r = std::max(first_row, 0); r < model.option_count; ++r) {
    const QRM_UV_OPTION& row = model.options[r];
    const char* target_name = nullptr;
    if (row.target_is_group == 0) {
      if (row.target >= 0 && row.target < model.object_count) target_name = model.objects[row.target].object_name;
    } else if (row.target >= 0 && row.target < model.group_count) {
      target_name = model.groups[row.target].option_name;
    }
    if (target_name != nullptr && same_text_any_case(target_name, name)) return r;
  }
  return -1;
}

// False means no combination was settled and the coordinates are untouched. True does not promise
// a write, since indices out of range are skipped.
bool bind_model_textures(QRM_TEXCOORD* texcoords, int32_t texcoord_count, const QRM_MODEL& model, int32_t row,
                         const char* const* words, int32_t word_count) {
  int32_t combination = choose_uv_combination(model, row, words, word_count);
  if (combination < 0) return false;
  write_combination(model.options[row], combination, texcoords, texcoord_count);
  return true;
}

bool bind_packet_texcoords(float* texcoords, int32_t vertex_count, const QRM_MODEL& model, int32_t row,
                           const char* const* words, int32_t word_count) {
  const int32_t combination = choose_uv_combination(model, row, words, word_count);
  if (combination < 0) return false;
  const QRM_UV_OPTION& option = model.options[row];
  const int32_t m = option.coordinate_count;
  for (int32_t i = 0; i < m; ++i) {
    const int32_t index = option.coordinate_indices[i];
    if (texcoords == nullptr || index < 0 || index >= vertex_count) continue;
    const QRM_TEXCOORD& uv = option.table[combination * m + i];
    // Packet coordinates are a flat run of u, v pairs, so index 3 fills floats 6 and 7. The
    // packet's vertices must therefore keep the order the row's indices refer to.
    texcoords[index * 2] = uv.u;
    texcoords[index * 2 + 1] = uv.v;
  }
  return true;
}
