/*
 * Reads RIFF WAVE files in steps: wave_open checks the outer form and parses the format record,
 * wave_start_data finds the sample bytes, and wave_read takes them in sequence from the stream's
 * current position. The RIFF_CHUNK that one step fills is handed to the next, and the data chunk's
 * remaining count falls with each successful read. wave_load runs all the steps to bring a whole
 * file's samples into memory.
 */
#include "core/wave_file.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "core/file_log.h"
#include "platform/file_system.h"

namespace {

// The count is compared with the bytes left after the offset, because offset + count could wrap in
// 32 bits. The call moves the stream, so using it between two wave_read calls would break their
// sequence.
bool read_bytes(WAVE_FILE* file, uint32_t offset, void* out, uint32_t count) {
  if (offset > file->file_size || count > file->file_size - offset) return false;
  if (std::fseek(file->stream, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, count, file->stream) == count;
}

// Shifting single bytes makes the result independent of alignment and of the host's byte order: 10
// 00 00 00 (hex) gives 16.
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Walks the sub-chunks of [begin, end) for the first one with the id. A chunk whose size runs
// past the end of its parent is an error, like a missing one.
bool find_chunk(WAVE_FILE* file, uint32_t begin, uint32_t end, uint32_t id, RIFF_CHUNK* out) {
  uint32_t offset = begin;
  // A tail of fewer than 8 bytes cannot hold an id and a size, so the search ends there.
  while (offset < end && end - offset >= 8) {
    uint8_t header[8];
    if (!read_bytes(file, offset, header, 8)) return false;
    const uint32_t size = le32(header + 4);
    const uint32_t data_offset = offset + 8;
    // The loop condition guarantees that data_offset is at most end, so this subtraction cannot
    // wrap.
    if (size > end - data_offset) return false;
    if (le32(header) == id) {
      out->id = id;
      out->size = size;
      out->type = 0;
      out->data_offset = data_offset;
      out->remaining = size;
      return true;
    }
    // Chunks are padded to an even length.
    const uint64_t next = static_cast<uint64_t>(data_offset) + size + (size & 1);
    // A 17-byte chunk at offset 12 has its data at 20 and its successor at 20 + 17 + 1 = 38. A
    // successor at or past the end means there is nothing left to search.
    if (next >= end) return false;
    offset = static_cast<uint32_t>(next);
  }
  return false;
}

}  // namespace

WAVE_FORMAT wave_format_pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  WAVE_FORMAT f;
  f.format_tag = WAVE_TAG_PCM;
  f.channels = channels;
  f.samples_per_sec = rate;
  // Bytes of one sample across all channels: 2 channels of 16 bits give 4, and at 22050 Hz the
  // byte rate is then 88200.
  f.block_align = static_cast<uint16_t>(channels * bits / 8);
  f.avg_bytes_per_sec = rate * f.block_align;
  f.bits_per_sample = bits;
  return f;
}

platform::SOUND_FORMAT wave_sound_format(const WAVE_FORMAT& format) {
  platform::SOUND_FORMAT f;
  f.format_tag = format.format_tag;
  f.channels = format.channels;
  f.samples_per_sec = format.samples_per_sec;
  f.avg_bytes_per_sec = format.avg_bytes_per_sec;
  f.block_align = format.block_align;
  f.bits_per_sample = format.bits_per_sample;
  return f;
}

int32_t wave_open(const char* path, WAVE_FILE** file_out, WAVE_FORMAT** format_out, RIFF_CHUNK* riff) {
  *file_out = nullptr;
  *format_out = nullptr;
  std::FILE* stream = file_log_open_stream(path, "rb");
  if (stream == nullptr) return WAVE_ERR_OPEN;
  WAVE_FILE* file = new (std::nothrow) WAVE_FILE();
  if (file == nullptr) {
    std::fclose(stream);
    return WAVE_ERR_MEMORY;
  }
  file->stream = stream;
  long length = -1;
  if (std::fseek(stream, 0, SEEK_END) == 0) length = std::ftell(stream);
  // A failed size query counts as an empty file, which makes the header read below fail. The cap
  // keeps file offsets within what fseek can take where long has 32 bits.
  file->file_size = length < 0 ? 0 : static_cast<uint32_t>(std::min<long>(length, 0x7FFFFFFF));

  WAVE_FORMAT* format = nullptr;
  // Frees whatever exists so far; format may still be null, which delete accepts. The caller's two
  // pointers stay null on every failure because they are set only at the very end.
  auto fail = [&](int32_t code) {
    delete format;
    wave_close(&file, nullptr);
    return code;
  };

  uint8_t header[12];
  if (!read_bytes(file, 0, header, 12) || le32(header) != RIFF_ID || le32(header + 8) != WAVE_ID) {
    return fail(WAVE_ERR_FORMAT);
  }
  riff->id = RIFF_ID;
  riff->size = le32(header + 4);
  riff->type = WAVE_ID;
  // The RIFF size counts from offset 8, where the 4-byte form type sits, so the sub-chunks start
  // at 12. wave_start_data relies on this when it adds 4 to data_offset.
  riff->data_offset = 8;
  riff->remaining = riff->size;
  // The 12-byte header was read, so file_size is at least 12 and subtracting 8 cannot wrap.
  if (riff->size < 4 || riff->size > file->file_size - 8) return fail(WAVE_ERR_FORMAT);

  RIFF_CHUNK fmt;
  const uint32_t form_end = 8 + riff->size;
  if (!find_chunk(file, 12, form_end, FMT_ID, &fmt) || fmt.size < WAVE_FORMAT_BASE_BYTES) {
    return fail(WAVE_ERR_FORMAT);
  }
  uint8_t record[WAVE_FORMAT_BASE_BYTES];
  if (!read_bytes(file, fmt.data_offset, record, WAVE_FORMAT_BASE_BYTES)) return fail(WAVE_ERR_READ_FORMAT);
  format = new (std::nothrow) WAVE_FORMAT();
  if (format == nullptr) return fail(WAVE_ERR_MEMORY);
  format->format_tag = le16(record);
  format->channels = le16(record + 2);
  format->samples_per_sec = le32(record + 4);
  format->avg_bytes_per_sec = le32(record + 8);
  format->block_align = le16(record + 12);
  format->bits_per_sample = le16(record + 14);
  if (format->format_tag != WAVE_TAG_PCM) {
    uint8_t extra_size[2];
    if (fmt.size < WAVE_FORMAT_BASE_BYTES + 2 || !read_bytes(file, fmt.data_offset + 16, extra_size, 2)) {
      return fail(WAVE_ERR_READ_FORMAT);
    }
    format->extra_size = le16(extra_size);
    // The extra bytes must fit in what is left of the chunk: a format chunk of 50 bytes allows at
    // most 50 - 16 - 2 = 32.
    if (format->extra_size > fmt.size - WAVE_FORMAT_BASE_BYTES - 2) return fail(WAVE_ERR_READ_FORMAT);
    format->extra.resize(format->extra_size);
    if (format->extra_size != 0 &&
        !read_bytes(file, fmt.data_offset + 18, format->extra.data(), format->extra_size)) {
      return fail(WAVE_ERR_READ_FORMAT);
    }
  }
  *file_out = file;
  *format_out = format;
  return 0;
}

int32_t wave_start_data(WAVE_FILE* file, RIFF_CHUNK* data, const RIFF_CHUNK* riff) {
  if (file == nullptr || riff == nullptr) return WAVE_ERR_FORMAT;
  if (!find_chunk(file, riff->data_offset + 4, riff->data_offset + riff->size, DATA_ID, data)) {
    return WAVE_ERR_FORMAT;
  }
  if (std::fseek(file->stream, static_cast<long>(data->data_offset), SEEK_SET) != 0) return WAVE_ERR_READ;
  return 0;
}

int32_t wave_read(WAVE_FILE* file, uint32_t byte_count, uint8_t* destination, RIFF_CHUNK* data,
                  uint32_t* bytes_read) {
  *bytes_read = 0;
  // A request is cut to what the chunk still holds: asking for 1000 bytes with 300 left reads 300.
  // The next call then succeeds with 0 bytes, which is how a caller sees the end.
  const uint32_t count = byte_count < data->remaining ? byte_count : data->remaining;
  if (count == 0) return 0;
  if (std::fread(destination, 1, count, file->stream) != count) return WAVE_ERR_READ;
  data->remaining -= count;
  *bytes_read = count;
  return 0;
}

void wave_close(WAVE_FILE** file, WAVE_FORMAT** format) {
  if (file != nullptr && *file != nullptr) {
    std::fclose((*file)->stream);
    delete *file;
    *file = nullptr;
  }
  if (format != nullptr && *format != nullptr) {
    delete *format;
    *format = nullptr;
  }
}

int32_t wave_load(const char* path, uint32_t* size, WAVE_FORMAT** format, uint8_t** data) {
  *size = 0;
  *format = nullptr;
  *data = nullptr;
  WAVE_FILE* file = nullptr;
  WAVE_FORMAT* read_format = nullptr;
  RIFF_CHUNK riff;
  int32_t result = wave_open(path, &file, &read_format, &riff);
  if (result != 0) return result;
  RIFF_CHUNK chunk;
  result = wave_start_data(file, &chunk, &riff);
  if (result != 0) {
    wave_close(&file, &read_format);
    return result;
  }
  // malloc(0) may return null, which would look like a lack of memory, so an empty data chunk gets
  // one byte.
  uint8_t* bytes = static_cast<uint8_t*>(std::malloc(chunk.size == 0 ? 1 : chunk.size));
  if (bytes == nullptr) {
    wave_close(&file, &read_format);
    return WAVE_ERR_MEMORY;
  }
  const uint32_t wanted = chunk.size;
  uint32_t got = 0;
  result = wave_read(file, wanted, bytes, &chunk, &got);
  // The format is held back from this close because on success it passes to the caller.
  wave_close(&file, nullptr);
  if (result != 0 || got != wanted) {
    std::free(bytes);
    delete read_format;
    return result != 0 ? result : WAVE_ERR_READ;
  }
  *size = wanted;
  *format = read_format;
  *data = bytes;
  return 0;
}

void wave_release(WAVE_FORMAT* format, uint8_t* data) {
  // The format came from new and the samples from malloc, so each needs its own way of freeing;
  // both accept null.
  delete format;
  std::free(data);
}
