/*
 * Turns a track into bytes in memory: key count and heading first, then four floats per key in the
 * caller's order.
 */
#include "sample_data/dlt_writer.h"

#include "sample_data/byte_writer.h"

std::vector<uint8_t> dlt_file_bytes(float heading_offset, const std::vector<DLT_KEY>& keys) {
  BYTE_WRITER out;
  out.put_i32(static_cast<int32_t>(keys.size()));
  out.put_f32(heading_offset);
  for (const DLT_KEY& k : keys) {
    out.put_f32(k.time);
    out.put_f32(k.x);
    out.put_f32(k.y);
    out.put_f32(k.z);
  }
  return out.bytes;
}
