// Animation clips (".paf").
#include <cstddef>
#include <cstdint>

#include "animation/paf_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* reason = nullptr;
  PAF_ANIMATION* clip = paf_parse(data, static_cast<int32_t>(size), &reason);
  if (clip == nullptr) return 0;
  // Asks for the time of each key up to key_count, so a count larger than the keys really held
  // leads to a bad read.
  anim_get_end_time(clip);
  for (int32_t i = 0; i < clip->key_count; ++i) anim_get_time_code(clip, i);
  paf_free(clip);
  return 0;
}
