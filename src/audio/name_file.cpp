/*
 * Steps through a buffer of consecutive sample records, one per call, with the caller's offset as
 * the only state between calls.
 */
#include "audio/name_file.h"

#include "core/sound_library.h"

NAME_RECORD_READ read_name_record(const uint8_t* file, int32_t size, int32_t& offset, NAME_FILE_RECORD& record,
                                  const char** problem) {
  if (file == nullptr || offset < 0 || offset >= size) return NAME_RECORD_READ::end;
  ADPCM_SAMPLE_HEADER header;
  const char* why = adpcm_block_problem(file + offset, size - offset, &header);
  if (why == nullptr && (header.flags & ADPCM_FLAG_COMPRESSED) == 0) why = "record not compressed";
  if (why == nullptr) why = adpcm_playback_problem(header);
  if (why != nullptr) {
    if (problem != nullptr) *problem = why;
    return NAME_RECORD_READ::bad;
  }
  record.bytes = file + offset;
  record.data_bytes = static_cast<int32_t>(header.data_bytes);
  // Moves on only after every check has passed: a record with 100 data bytes advances the offset
  // by 108, header included.
  offset += ADPCM_HEADER_BYTES + record.data_bytes;
  return NAME_RECORD_READ::record;
}
