// Compressed samples (".FKA"): the sample library's file loader on the headless sound device, then a
// play, which decodes the sample into its buffer, and the slot freed again.
#include <cstddef>
#include <cstdint>

#include "core/sound_library.h"
#include "fuzz_support.h"
#include "platform/backend.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::select_backend(platform::BACKEND_KIND::headless);
  init_sound();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MEMORY_FILE file;
  int32_t first_word = 0;
  const int32_t slot = install_sample_file(file.hold(data, size), -1, 0, &first_word);
  if (slot < 0) return 0;
  play_sample(slot, -1, 0, 127, 0, 0);
  free_sample(slot);
  return 0;
}
