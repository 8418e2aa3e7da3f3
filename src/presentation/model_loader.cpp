/*
 * Turns a model file on disk into a heap model in the engine's frame and finds the objects that
 * carry skeleton bones. load_model allocates, reads and converts in that order, and a failed open
 * or read ends in a fatal error, so a caller that gets control back has a converted model. That
 * model belongs to the caller until free_model. The bone offset reader runs the whole cycle
 * itself: load, look up, copy out, free.
 */
#include "presentation/model_loader.h"

#include <cctype>
#include <cmath>
#include <new>
#include <string>

#include "core/fatal_error.h"
#include "core/file_log.h"
#include "core/labelled_allocator.h"
#include "platform/file_system.h"

namespace {

// The format must contain "%s": find would otherwise return npos and replace would throw
// std::out_of_range.
[[noreturn]] void fail_load(const char* format, const char* path) {
  std::string text = format;
  text.replace(text.find("%s"), 2, path);
  fatal_error_text(text.c_str(), 0, 0, __FILE__, __LINE__);
}

}  // namespace

VECTOR_3D& apply_matrix_to_vector(VECTOR_3D& vector, const MATRIX_3x3& matrix) {
  // The three components are copied first because the result overwrites the same vector; the y and
  // z rows still need the old x.
  const float* m = matrix.m;
  const float x = vector.x;
  const float y = vector.y;
  const float z = vector.z;
  vector.x = m[0] * x + m[1] * y + m[2] * z;
  vector.y = m[3] * x + m[4] * y + m[5] * z;
  vector.z = m[6] * x + m[7] * y + m[8] * z;
  return vector;
}

void convert_model_to_engine(QRM_MODEL& model) {
  // A quarter turn about x in single precision: cos leaves a residual of about -4.37e-8.
  const float angle = -1.5707964f;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  MATRIX_3x3 rotation;
  // With c near 0 and s = -1 the rows give y' = z and z' = -y. Together with the x flip and the
  // scale, file (1, 2, 3) ends as about (-2.54, 7.62, -5.08).
  rotation.set(1, 0, 0, 0, c, -s, 0, s, c);
  for (int32_t i = 0; i < model.object_count; ++i) {
    QRM_OBJECT& object = model.objects[i];
    for (int32_t v = 0; v < object.vertex_count; ++v) object.vertices[v].x = -object.vertices[v].x;
    object.vectors[4].x = -object.vectors[4].x;
    object.vectors[3].x = -object.vectors[3].x;
    for (int32_t v = 0; v < object.vertex_count; ++v) apply_matrix_to_vector(object.vertices[v], rotation);
    apply_matrix_to_vector(object.vectors[4], rotation);
    apply_matrix_to_vector(object.vectors[3], rotation);
  }
  for (int32_t i = 0; i < model.object_count; ++i) {
    QRM_OBJECT& object = model.objects[i];
    for (int32_t v = 0; v < object.vertex_count; ++v) object.vertices[v] *= MODEL_UNIT_SCALE;
    object.vectors[4] *= MODEL_UNIT_SCALE;
    object.vectors[3] *= MODEL_UNIT_SCALE;
  }
}

void load_model(const char* path, QRM_MODEL*& model) {
  model = new (mem_alloc(static_cast<int32_t>(sizeof(QRM_MODEL)), path)) QRM_MODEL{};
  std::FILE* stream = file_log_open_stream(path, "rb");
  if (stream == nullptr) fail_load("File not found: %s", path);
  bool read = read_qrm(*model, stream);
  std::fclose(stream);
  if (!read) fail_load("Couldn't load file: %s", path);
  convert_model_to_engine(*model);
}

void free_model(QRM_MODEL* model) {
  if (model == nullptr) return;
  // The arrays go first, while the header that points to them still exists. The header came from
  // mem_alloc, so it goes back through mem_free and not delete.
  free_model_contents(*model);
  mem_free(model);
}

int32_t find_model_bone(QRM_MODEL& model, int32_t bone) {
  if (bone < 0 || bone >= MODEL_BONE_COUNT) return -1;
  const char* bone_name = MODEL_BONE_NAMES[bone];
  for (int32_t i = 0; i < model.object_count; ++i) {
    char* part = model.objects[i].part_name;
    for (char* c = part; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    // A part name shorter than four letters stops at its terminator with k below 4 and cannot
    // match; "lfemur_a" matches bone 1 through "LFEM".
    int32_t k = 0;
    while (k < 4 && part[k] != '\0' && part[k] == bone_name[k]) ++k;
    if (k == 4) return i;
  }
  return -1;
}

void read_model_bone_offsets(const char* model_path, int bone_count, VECTOR_3D* offsets, uint8_t* found) {
  QRM_MODEL* model = nullptr;
  load_model(model_path, model);
  for (int32_t bone = 0; bone < bone_count && bone < MODEL_BONE_COUNT; ++bone) {
    const int32_t object = find_model_bone(*model, bone);
    found[bone] = object >= 0 ? 1 : 0;
    if (object >= 0) offsets[bone] = model->objects[object].vectors[3];
  }
  free_model(model);
}
