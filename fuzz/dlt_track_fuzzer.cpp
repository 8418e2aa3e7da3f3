// Contact tracks (".dlt"), as read for a plain and for a mirrored primary clip.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "animation/dlt_track.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int mirrored : {0, 1}) {
    const char* reason = nullptr;
    DLT_TRACK* track = dlt_parse(data, static_cast<int32_t>(size), mirrored, &reason);
    if (track != nullptr) dlt_free(track);
  }
  return 0;
}
