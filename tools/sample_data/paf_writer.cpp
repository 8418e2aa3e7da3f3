/*
 * Lays a clip record out as a flat byte stream: a 7-byte header, the time codes, a 16-byte entry
 * per bone, then the rotation keys of all bones and after them the position keys. The view method
 * supplies such a record from vectors without copying any keys, so the vectors must outlive it
 * unresized.
 */
#include "sample_data/paf_writer.h"

#include <cstring>

namespace {

void put_u8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  // Lowest byte first whatever the host's order: 0x01020304 goes out as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void put_f32(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  // Copies the bit pattern instead of converting the number, so 1.0f becomes 0x3F800000.
  std::memcpy(&bits, &f, sizeof bits);
  put_u32(out, bits);
}

}  // namespace

PAF_ANIMATION PAF_CLIP_DATA::view() {
  PAF_ANIMATION clip;
  clip.kind = kind;
  clip.bone_set_flag = bone_set_flag;
  clip.bone_count = static_cast<uint8_t>(rotations.size());
  clip.key_count = static_cast<int32_t>(time_codes.size());
  clip.time_codes = time_codes.data();
  for (size_t b = 0; b < rotations.size() && b < PAF_MAX_BONES; ++b) {
    PAF_TRACK& track = clip.tracks[b];
    track.rotation_key_count = static_cast<int32_t>(rotations[b].size());
    track.rotation_keys = rotations[b].data();
    // Positions may have fewer rows than rotations; a bone without any keeps the track's initial
    // position fields.
    if (b < positions.size() && !positions[b].empty()) {
      track.position_key_count = static_cast<int32_t>(positions[b].size());
      track.position_keys = positions[b].data();
    }
  }
  return clip;
}

std::vector<uint8_t> paf_file_bytes(const PAF_ANIMATION& clip) {
  std::vector<uint8_t> out;
  put_u8(out, clip.bone_count);
  put_u32(out, static_cast<uint32_t>(clip.key_count));
  put_u8(out, clip.kind);
  put_u8(out, clip.bone_set_flag);
  for (int32_t i = 0; i < clip.key_count; ++i) put_f32(out, clip.time_codes[i]);
  for (int b = 0; b < clip.bone_count; ++b) {
    // The keys carry no bone markers of their own, so these counts are what divides the key blocks
    // among the bones.
    put_u32(out, static_cast<uint32_t>(clip.tracks[b].rotation_key_count));
    put_u32(out, static_cast<uint32_t>(clip.tracks[b].position_key_count));
    put_u32(out, 0);
    put_u32(out, 0);
  }
  for (int b = 0; b < clip.bone_count; ++b) {
    // Two bones with 3 rotation keys each take 2 * 3 * 16 = 96 bytes here, w leading in each key.
    for (int32_t k = 0; k < clip.tracks[b].rotation_key_count; ++k) {
      const QUATERNION& q = clip.tracks[b].rotation_keys[k];
      put_f32(out, q.w);
      put_f32(out, q.x);
      put_f32(out, q.y);
      put_f32(out, q.z);
    }
  }
  for (int b = 0; b < clip.bone_count; ++b) {
    for (int32_t k = 0; k < clip.tracks[b].position_key_count; ++k) {
      const VECTOR_3D& p = clip.tracks[b].position_keys[k];
      put_f32(out, p.x);
      put_f32(out, p.y);
      put_f32(out, p.z);
    }
  }
  return out;
}
