// Camera-path files laid out field by field on the reader's key record: the two header words the
// reader skips (written as 0), the key count, then each key's time, eye and target.
#pragma once
#include <cstdint>
#include <vector>

#include "presentation/camera_path.h"

// The keys' next links are not written; the file keeps them in the given order.
std::vector<uint8_t> camera_path_file_bytes(const std::vector<CAMERA_PATH_KEY>& keys);
