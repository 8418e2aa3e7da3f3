/*
 * Turns a draft, gathered as parts, seams, option rows and alternatives in engine centimetres,
 * into the record that can be encoded as a model file. Vertices go in first through add_vertex,
 * whose returned indices feed add_face, which orders each triangle so that it faces outward.
 * to_record then takes the positions into the file frame, copies the lists into arrays of their
 * own and leaves out what the draft's version does not carry. The draft is unchanged and the
 * record shares no memory with it.
 */
#include "sample_data/model_builder.h"

#include <algorithm>
#include <cstring>

namespace {

VECTOR_3D cross(const VECTOR_3D& a, const VECTOR_3D& b) {
  return VECTOR_3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float dot(const VECTOR_3D& a, const VECTOR_3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Cuts the text to size - 1 characters, and the cleared field supplies the closing zero: in a
// field of 8, a name of 10 letters keeps 7.
void copy_name(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.c_str(), std::min(text.size(), size - 1));
}

// An empty list gives null, so the pointer agrees with a count of zero; otherwise the caller owns
// an array made with new[].
template <typename T>
T* heap_copy(const std::vector<T>& source) {
  if (source.empty()) return nullptr;
  T* copy = new T[source.size()];
  std::copy(source.begin(), source.end(), copy);
  return copy;
}

char* heap_text(const std::string& text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

// The mapping mirrors as well as turns, so handedness flips on the way. The point (254, 0, 508)
// becomes (-100, -200, 0).
VECTOR_3D to_file_frame(const VECTOR_3D& wanted) {
  return VECTOR_3D(-wanted.x / 2.54f, -wanted.z / 2.54f, wanted.y / 2.54f);
}

std::array<uint16_t, 3> wind_triangle(const VECTOR_3D& a, const VECTOR_3D& b, const VECTOR_3D& c, uint16_t ia,
                                      uint16_t ib, uint16_t ic, const VECTOR_3D& outward) {
  // The normal is taken after the conversion because the mirroring reverses it. Corners (0,0,0),
  // (1,0,0), (0,0,1) with outward +y have a cross product along -y in the engine frame, but in the
  // file frame it points along +z, as outward then does, and the order is kept.
  const VECTOR_3D fa = to_file_frame(a);
  const VECTOR_3D normal = cross(to_file_frame(b) - fa, to_file_frame(c) - fa);
  // Swapping the last two corners reverses the normal. A triangle without area, such as half of a
  // quad with a repeated corner, gives zero here and keeps its order.
  if (dot(normal, to_file_frame(outward)) < 0.0f) return {ia, ic, ib};
  return {ia, ib, ic};
}

// Each of the three lists grows by one, so a single index serves position, texture point and
// colour. Indices and the record's counts are 16 bits wide, which limits a part to 65535 vertices.
uint16_t MODEL_PART::add_vertex(const VECTOR_3D& position, QRM_TEXCOORD uv, QRM_COLOUR colour) {
  vertices.push_back(position);
  texcoords.push_back(uv);
  colours.push_back(colour);
  return static_cast<uint16_t>(vertices.size() - 1);
}

// The corner positions are read back by index, so the three vertices must already have been added
// to this part.
void MODEL_PART::add_face(uint16_t a, uint16_t b, uint16_t c, const VECTOR_3D& outward) {
  faces.push_back(wind_triangle(vertices[a], vertices[b], vertices[c], a, b, c, outward));
}

QRM_MODEL MODEL_DRAFT::to_record() const {
  QRM_MODEL model;
  model.version = version;
  model.has_objects = 1;
  model.flag_c = version >= 3 ? flag_c : 0;
  model.has_group_normals = has_group_normals;
  model.has_texcoords = has_texcoords;
  model.object_count = static_cast<int16_t>(parts.size());
  // The trailing brackets value-initialise the objects, so what the loop skips for an older
  // version or a draft without texture points does not hold stray bytes.
  model.objects = parts.empty() ? nullptr : new QRM_OBJECT[parts.size()]();
  for (size_t i = 0; i < parts.size(); ++i) {
    const MODEL_PART& part = parts[i];
    QRM_OBJECT& object = model.objects[i];
    copy_name(object.texture_name, sizeof object.texture_name, part.texture_name);
    copy_name(object.object_name, sizeof object.object_name, part.object_name);
    copy_name(object.part_name, sizeof object.part_name, part.part_name);
    object.vectors[3] = to_file_frame(part.pivot);
    object.vectors[4] = to_file_frame(part.reference);
    object.vertex_count = static_cast<uint16_t>(part.vertices.size());
    object.vertices = alloc_model_vectors(object.vertex_count);
    for (size_t v = 0; v < part.vertices.size(); ++v) object.vertices[v] = to_file_frame(part.vertices[v]);
    object.colour_count = static_cast<uint16_t>(part.colours.size());
    object.colours = heap_copy(part.colours);
    object.face_count = static_cast<uint16_t>(part.faces.size());
    object.faces = object.face_count == 0 ? nullptr : new QRM_FACE[object.face_count]();
    for (size_t f = 0; f < part.faces.size(); ++f) {
      for (int k = 0; k < 3; ++k) object.faces[f].index[k] = part.faces[f][static_cast<size_t>(k)];
    }
    if (has_texcoords != 0) {
      object.texcoord_count = static_cast<uint16_t>(part.texcoords.size());
      object.texcoords = heap_copy(part.texcoords);
    }
    if (version >= 4) {
      object.variant_face_count = object.face_count;
      object.variant_vertex_count = object.vertex_count;
    }
  }
  model.group_count = static_cast<int16_t>(seams.size());
  model.groups = seams.empty() ? nullptr : new QRM_GROUP[seams.size()]();
  for (size_t i = 0; i < seams.size(); ++i) {
    const MODEL_SEAM& seam = seams[i];
    QRM_GROUP& group = model.groups[i];
    if (version >= 3) copy_name(group.option_name, sizeof group.option_name, seam.option_name);
    copy_name(group.texture_name, sizeof group.texture_name, seam.texture_name);
    group.vertex_count = static_cast<uint16_t>(seam.references.size());
    group.vertex_objects = new uint16_t[group.vertex_count]();
    group.vertex_indices = new uint16_t[group.vertex_count]();
    group.work_positions = new VECTOR_3D[group.vertex_count]();
    for (size_t v = 0; v < seam.references.size(); ++v) {
      group.vertex_objects[v] = seam.references[v].first;
      group.vertex_indices[v] = seam.references[v].second;
    }
    if (has_group_normals != 0) {
      group.normals = new VECTOR_3D[group.vertex_count]();
      // Stops at the shorter list: with four references and three normals the fourth keeps its
      // initial value, and surplus normals are ignored.
      for (size_t v = 0; v < seam.normals.size() && v < seam.references.size(); ++v) group.normals[v] = seam.normals[v];
    }
    if (has_texcoords != 0) {
      group.texcoords = new QRM_TEXCOORD[group.vertex_count]();
      for (size_t v = 0; v < seam.texcoords.size() && v < seam.references.size(); ++v) {
        group.texcoords[v] = seam.texcoords[v];
      }
    }
    group.triangle_count = static_cast<uint16_t>(seam.triangles.size());
    group.triangles = group.triangle_count == 0 ? nullptr : new QRM_TRIANGLE[group.triangle_count]();
    for (size_t t = 0; t < seam.triangles.size(); ++t) {
      for (int k = 0; k < 3; ++k) group.triangles[t].index[k] = seam.triangles[t][static_cast<size_t>(k)];
    }
  }
  // Below version 2 the rows and lists are dropped. From version 2 on both arrays are allocated
  // even when empty, so a count of zero comes with a pointer that is not null.
  if (version >= 2) {
    model.option_count = static_cast<uint16_t>(rows.size());
    model.options = new QRM_UV_OPTION[rows.size()]();
    for (size_t r = 0; r < rows.size(); ++r) {
      const MODEL_OPTION_ROW& source = rows[r];
      QRM_UV_OPTION& row = model.options[r];
      row.target = source.target;
      row.target_is_group = source.target_is_group ? 1 : 0;
      row.dimension_count = static_cast<uint16_t>(source.dimensions.size());
      // There is one stride more than there are dimensions: two dimensions take three strides, and
      // further ones are cut off. The name array gets the same extra slot, which stays null.
      row.strides = new uint16_t[row.dimension_count + 1]();
      for (size_t d = 0; d < source.strides.size() && d <= row.dimension_count; ++d) row.strides[d] = source.strides[d];
      row.dimension_names = new char*[row.dimension_count + 1]();
      for (size_t d = 0; d < source.dimensions.size(); ++d) row.dimension_names[d] = heap_text(source.dimensions[d]);
      row.coordinate_count = static_cast<uint16_t>(source.coordinates.size());
      row.coordinate_indices = heap_copy(source.coordinates);
      row.table = heap_copy(source.table);
    }
    model.option_list_count = static_cast<uint16_t>(lists.size());
    model.option_lists = new char*[lists.size()]();
    for (size_t i = 0; i < lists.size(); ++i) model.option_lists[i] = heap_text(lists[i]);
  }
  if (version >= 4) {
    model.alternative_count = static_cast<int16_t>(alternatives.size());
    model.alternatives = alternatives.empty() ? nullptr : new QRM_ALTERNATIVE[alternatives.size()]();
    for (size_t i = 0; i < alternatives.size(); ++i) {
      copy_name(model.alternatives[i].name, sizeof model.alternatives[i].name, alternatives[i].first);
      model.alternatives[i].replaces = alternatives[i].second;
    }
  }
  return model;
}
