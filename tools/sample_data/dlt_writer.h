// ".dlt" contact track files in the reader's record layout: key count, heading offset, then the
// keys (time in seconds, x, y, z in centimetres), little-endian, field by field.
#pragma once
#include <cstdint>
#include <vector>

#include "animation/dlt_track.h"

// keys are in file units (centimetres).
std::vector<uint8_t> dlt_file_bytes(float heading_offset, const std::vector<DLT_KEY>& keys);
