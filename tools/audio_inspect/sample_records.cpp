/*
 * Turns the bytes of a sample file into a list of records, and a record into 16-bit mono samples.
 * read_sample_records does the size checks; record_samples then follows the stored offset and byte
 * count without checking them again, so it needs the same bytes, or a record its caller has sized
 * correctly. The number of samples it returns is what record_seconds expects.
 */
#include "sample_records.h"

#include <climits>

#include "audio/name_file.h"
#include "core/sound_library.h"

bool read_sample_records(const uint8_t* bytes, size_t size, bool many, std::vector<SAMPLE_RECORD>& records,
                         std::string& problem) {
  records.clear();
  // The record readers take 32-bit signed sizes, so a larger file has to be turned away before the
  // cast below.
  if (size > static_cast<size_t>(INT32_MAX)) {
    problem = "larger than any sample file";
    return false;
  }
  const int32_t total = static_cast<int32_t>(size);
  auto take = [&records](const uint8_t* at, const uint8_t* start) {
    const ADPCM_SAMPLE_HEADER h = adpcm_header_read(at);
    records.push_back(SAMPLE_RECORD{static_cast<size_t>(at - start), h.data_bytes, h.sample_rate, h.flags});
  };
  if (many) {
    // A name file is read as the speaker reads it.
    int32_t offset = 0;
    NAME_FILE_RECORD record;
    const char* why = nullptr;
    while (true) {
      // Nothing else in the loop changes offset, so this call has to move it on to the next
      // record.
      const NAME_RECORD_READ read = read_name_record(bytes, total, offset, record, &why);
      if (read == NAME_RECORD_READ::end) break;
      if (read == NAME_RECORD_READ::bad) {
        // The count of records taken so far is the index of the bad one: after two good records
        // the text begins "record 2:". Those two stay in the list although the result is false.
        problem = "record " + std::to_string(records.size()) + ": " + why;
        return false;
      }
      take(record.bytes, bytes);
    }
  } else {
    ADPCM_SAMPLE_HEADER h;
    if (const char* why = adpcm_block_problem(bytes, total, &h)) {
      problem = std::string("record 0: ") + why;
      return false;
    }
    take(bytes, bytes);
    // With an 8-byte header and 100 data bytes, a file of 110 bytes is refused with "2 bytes after
    // the record".
    if (static_cast<size_t>(ADPCM_HEADER_BYTES) + h.data_bytes != size) {
      problem = std::to_string(size - ADPCM_HEADER_BYTES - h.data_bytes) + " bytes after the record";
      return false;
    }
  }
  if (records.empty()) {
    problem = "no record";
    return false;
  }
  return true;
}

std::vector<int16_t> record_samples(const uint8_t* bytes, const SAMPLE_RECORD& record) {
  const uint8_t* data = bytes + record.offset + ADPCM_HEADER_BYTES;
  const bool stereo = (record.flags & ADPCM_FLAG_STEREO) != 0;
  std::vector<int16_t> out;
  if ((record.flags & ADPCM_FLAG_COMPRESSED) != 0) {
    if (!stereo) {
      // Each compressed byte holds two samples, so 100 bytes give 200.
      out.resize(2 * static_cast<size_t>(record.data_bytes));
      decode_adpcm(data, out.data(), static_cast<int32_t>(out.size()));
      return out;
    }
    // The left channel fills the first half and the right the second; the last byte of an odd
    // count is left out.
    const uint32_t half = record.data_bytes / 2;
    std::vector<int16_t> left(2 * static_cast<size_t>(half));
    std::vector<int16_t> right(left.size());
    decode_adpcm(data, left.data(), static_cast<int32_t>(left.size()));
    decode_adpcm(data + half, right.data(), static_cast<int32_t>(right.size()));
    out.resize(left.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>((left[i] + right[i]) / 2);
    return out;
  }
  const size_t channels = stereo ? 2 : 1;
  if ((record.flags & ADPCM_FLAG_16BIT) != 0) {
    // Only whole frames count: 7 bytes of 16-bit stereo give one frame, and the last 3 bytes are
    // ignored.
    const size_t frames = record.data_bytes / (2 * channels);
    out.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
      int32_t sum = 0;
      for (size_t c = 0; c < channels; ++c) {
        const uint8_t* p = data + 2 * (f * channels + c);
        // Joining the low and high byte by hand keeps this independent of the host's byte order
        // and of the data's alignment.
        sum += static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
      }
      out[f] = static_cast<int16_t>(sum / static_cast<int32_t>(channels));
    }
    return out;
  }
  const size_t frames = record.data_bytes / channels;
  out.resize(frames);
  for (size_t f = 0; f < frames; ++f) {
    int32_t sum = 0;
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    for (size_t c = 0; c < channels; ++c) sum += (static_cast<int32_t>(data[f * channels + c]) - 128) * 256;
    out[f] = static_cast<int16_t>(sum / static_cast<int32_t>(channels));
  }
  return out;
}

// sample_count is the mono count after mixing, so a stereo record needs no halving here.
double record_seconds(const SAMPLE_RECORD& record, size_t sample_count) {
  return record.sample_rate == 0 ? 0.0 : static_cast<double>(sample_count) / record.sample_rate;
}
