/*
 * Packs camera keys into one buffer with no padding: 12 header bytes, then 28 for each key, so two
 * keys give 68 bytes.
 */
#include "sample_data/camera_path_writer.h"

#include "sample_data/byte_writer.h"

std::vector<uint8_t> camera_path_file_bytes(const std::vector<CAMERA_PATH_KEY>& keys) {
  BYTE_WRITER out;
  out.put_i32(0);
  out.put_i32(0);
  out.put_i32(static_cast<int32_t>(keys.size()));
  for (const CAMERA_PATH_KEY& key : keys) {
    out.put_f32(key.time);
    for (const VECTOR_3D* point : {&key.eye, &key.target}) {
      out.put_f32(point->x);
      out.put_f32(point->y);
      out.put_f32(point->z);
    }
  }
  return out.bytes;
}
