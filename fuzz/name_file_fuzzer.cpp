// Team name files (".DAT"): the speaker's record reader over the bytes, each record installed, played
// (decoding it into its buffer) and freed as the name rows take them, until the end or the first bad
// record, which the speaker refuses naming the file.
#include <cstddef>
#include <cstdint>

#include "audio/name_file.h"
#include "core/sound_library.h"
#include "platform/backend.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::select_backend(platform::BACKEND_KIND::headless);
  init_sound();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(INT32_MAX)) return 0;
  int32_t offset = 0;
  NAME_FILE_RECORD record;
  const char* problem = nullptr;
  while (read_name_record(data, static_cast<int32_t>(size), offset, record, &problem) == NAME_RECORD_READ::record) {
    const int32_t slot = install_sample(record.bytes, ADPCM_HEADER_BYTES + record.data_bytes, -1, 1);
    if (slot < 0) continue;
    play_sample(slot, -1, 0, 127, 0, 0);
    free_sample(slot);
  }
  return 0;
}
