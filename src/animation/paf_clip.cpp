/*
 * Turns the bytes of a clip file into a heap-allocated clip and frees it again. paf_read loads the
 * whole file, hands the image to paf_parse and frees the image before it looks at the outcome, so
 * a clip holds no pointer into the file. paf_parse checks the counts, the exact size and the time
 * codes before its first allocation, then copies the data out through the little-endian readers.
 * Rotation and position keys share one block, and the tracks point into it.
 */
#include "animation/paf_clip.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/fatal_error.h"
#include "core/file_io.h"
#include "core/labelled_allocator.h"

namespace {

// Assembled byte by byte because fields sit at odd offsets, such as the key count at offset 1, and
// so that the result does not depend on the host's byte order.
uint32_t le_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int32_t le_i32(const uint8_t* p) { return static_cast<int32_t>(le_u32(p)); }

float le_f32(const uint8_t* p) {
  const uint32_t bits = le_u32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Lets a check store its reason and return null in one statement. The text is kept by pointer, so
// it must outlive the call, as a string literal does.
PAF_ANIMATION* refuse(const char** reason, const char* text) {
  if (reason != nullptr) *reason = text;
  return nullptr;
}

}  // namespace

// For 19 bones, 2 keys, 38 rotation keys and no position keys this gives 7 + 8 + 304 + 608 = 927
// bytes.
int64_t paf_file_size(int bone_count, int64_t key_count, int64_t rotation_keys, int64_t position_keys) {
  return PAF_HEADER_BYTES + PAF_TIME_CODE_BYTES * key_count + PAF_TRACK_RECORD_BYTES * int64_t{bone_count} +
         PAF_ROTATION_KEY_BYTES * rotation_keys + PAF_POSITION_KEY_BYTES * position_keys;
}

PAF_ANIMATION* paf_parse(const uint8_t* bytes, int32_t size, const char** reason) {
  if (size < PAF_HEADER_BYTES) return refuse(reason, "shorter than its header");
  const int bone_count = bytes[0];
  const int32_t key_count = le_i32(bytes + 1);
  const uint8_t kind = bytes[5];
  const uint8_t bone_set_flag = bytes[6];
  // Flag 0 needs all 19 bones; a set flag needs 18 but accepts 19 too.
  const int needed_bones = bone_set_flag == 0 ? PAF_MAX_BONES : PAF_BONES_WITHOUT_BALL;
  if (bone_count < PAF_BONES_WITHOUT_BALL || bone_count > PAF_MAX_BONES) return refuse(reason, "bone count outside 18 to 19");
  if (bone_count < needed_bones) return refuse(reason, "fewer bones than its bone set");
  // Sampling interpolates between two keys. Zero and negative counts also stop here, before they
  // size anything.
  if (key_count < 2) return refuse(reason, "fewer than two keys");
  // Bounds the time codes and track records before they are read, and keeps the 32-bit offsets
  // below from overflowing, since they now fit within size.
  if (paf_file_size(bone_count, key_count, 0, 0) > size) return refuse(reason, "shorter than its key and bone counts");

  const uint8_t* time_bytes = bytes + PAF_HEADER_BYTES;
  const uint8_t* track_bytes = time_bytes + PAF_TIME_CODE_BYTES * key_count;
  int64_t rotation_total = 0;
  int64_t position_total = 0;
  for (int b = 0; b < bone_count; ++b) {
    const int32_t rotations = le_i32(track_bytes + PAF_TRACK_RECORD_BYTES * b);
    const int32_t positions = le_i32(track_bytes + PAF_TRACK_RECORD_BYTES * b + 4);
    if (rotations != key_count) return refuse(reason, "a bone's rotation keys differ from its key count");
    if (positions != 0 && positions != key_count) return refuse(reason, "a bone's position keys are neither none nor one per key");
    rotation_total += rotations;
    position_total += positions;
  }
  // Exact equality keeps the key copies below inside the image and refuses trailing bytes.
  if (paf_file_size(bone_count, key_count, rotation_total, position_total) != size) {
    return refuse(reason, "size differs from its counts");
  }
  for (int32_t i = 0; i < key_count; ++i) {
    const float t = le_f32(time_bytes + PAF_TIME_CODE_BYTES * i);
    if (!std::isfinite(t)) return refuse(reason, "a time code is not a number");
    // sample_track divides by the difference between neighbouring time codes, so equal codes are
    // refused as well as falling ones.
    if (i > 0 && !(t > le_f32(time_bytes + PAF_TIME_CODE_BYTES * (i - 1)))) return refuse(reason, "time codes do not rise");
  }

  // All refusals lie above this point, so none has to give back a half-built clip.
  auto* clip = static_cast<PAF_ANIMATION*>(mem_alloc(sizeof(PAF_ANIMATION), "anim"));
  new (clip) PAF_ANIMATION();
  clip->kind = kind;
  clip->bone_set_flag = bone_set_flag;
  clip->bone_count = static_cast<uint8_t>(bone_count);
  clip->key_count = key_count;
  clip->time_codes = static_cast<float*>(mem_alloc(PAF_TIME_CODE_BYTES * key_count, "anim->time_code"));
  for (int32_t i = 0; i < key_count; ++i) clip->time_codes[i] = le_f32(time_bytes + PAF_TIME_CODE_BYTES * i);

  const int64_t key_bytes = PAF_ROTATION_KEY_BYTES * rotation_total + PAF_POSITION_KEY_BYTES * position_total;
  // The block is sized by the file's key sizes, so QUATERNION and VECTOR_3D may take at most 16
  // and 12 bytes in memory.
  clip->keys = mem_alloc(static_cast<int32_t>(key_bytes), "anim keys");
  auto* rotation = static_cast<QUATERNION*>(clip->keys);
  auto* position = reinterpret_cast<VECTOR_3D*>(rotation + rotation_total);
  const uint8_t* rotation_bytes = track_bytes + PAF_TRACK_RECORD_BYTES * bone_count;
  const uint8_t* position_bytes = rotation_bytes + PAF_ROTATION_KEY_BYTES * rotation_total;
  for (int b = 0; b < bone_count; ++b) {
    PAF_TRACK& track = clip->tracks[b];
    track.rotation_key_count = le_i32(track_bytes + PAF_TRACK_RECORD_BYTES * b);
    track.position_key_count = le_i32(track_bytes + PAF_TRACK_RECORD_BYTES * b + 4);
    track.rotation_keys = rotation;
    for (int32_t k = 0; k < track.rotation_key_count; ++k, ++rotation, rotation_bytes += PAF_ROTATION_KEY_BYTES) {
      *rotation = QUATERNION{le_f32(rotation_bytes), le_f32(rotation_bytes + 4), le_f32(rotation_bytes + 8),
                             le_f32(rotation_bytes + 12)};
    }
  }
  // A second pass, because the position keys of all bones follow the last rotation key; both
  // cursors carry on from bone to bone.
  for (int b = 0; b < bone_count; ++b) {
    PAF_TRACK& track = clip->tracks[b];
    track.position_keys = track.position_key_count > 0 ? position : nullptr;
    for (int32_t k = 0; k < track.position_key_count; ++k, ++position, position_bytes += PAF_POSITION_KEY_BYTES) {
      *position = VECTOR_3D(le_f32(position_bytes), le_f32(position_bytes + 4), le_f32(position_bytes + 8));
    }
  }
  return clip;
}

PAF_ANIMATION* paf_read(const char* path) {
  int32_t size = 0;
  // file_load_sized is fatal "File not found: %s" itself.
  auto* image = static_cast<uint8_t*>(file_load_sized(path, &size));
  const char* reason = nullptr;
  PAF_ANIMATION* clip = paf_parse(image, size, &reason);
  // The reason points at a string literal, not into the image, so it is still readable below.
  mem_free(image);
  if (clip == nullptr) {
    char text[512];
    std::snprintf(text, sizeof text, "Couldn't load file: %s (%s)", path, reason);
    fatal_error_text(text, 0, 0, __FILE__, __LINE__);
  }
  return clip;
}

// The tracks point into the keys block and are not freed one by one. The record goes last because
// it holds the pointers to the other two blocks.
void paf_free(PAF_ANIMATION* clip) {
  if (clip == nullptr) return;
  mem_free(clip->keys);
  mem_free(clip->time_codes);
  clip->~PAF_ANIMATION();
  mem_free(clip);
}

// Follows key_count, so a trimmed clip ends at its last remaining key.
float anim_get_end_time(const PAF_ANIMATION* clip) { return clip->time_codes[clip->key_count - 1]; }

float anim_get_time_code(const PAF_ANIMATION* clip, int32_t i) { return clip->time_codes[i]; }
