// Camera-path files laid out field by field on the reader's key record: the two header words the
// reader skips (written as 0), the key count, then each key's time, eye and target.
#pragma once
#include <cstdint>
#include <vector>

#include "presentation/camera_path.h"

inline CAMERA_PATH_KEY camera_path_key(float time, VECTOR_3D eye, VECTOR_3D target) {
  CAMERA_PATH_KEY key;
  key.time = time;
  key.eye = eye;
  key.target = target;
  return key;
}

// The keys' next links are not written; the file keeps them in the given order.
std::vector<uint8_t> camera_path_file_bytes(const std::vector<CAMERA_PATH_KEY>& keys);
