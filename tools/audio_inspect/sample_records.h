// The compressed-sample records of a ".FKA" file (one record) or a name file ".DAT" (records one
// after another), each checked against the end of the bytes before it is read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SAMPLE_RECORD {
  size_t offset = 0;  // of its 8-byte header
  uint32_t data_bytes = 0;
  uint16_t sample_rate = 0;
  uint8_t flags = 0;
};

// False, with the problem, for a record shorter than its header or claiming more data than the
// bytes hold; a name file's (many) records are read as the speaker reads them, so each must be
// compressed; a ".FKA" (many = false) must be exactly one record.
bool read_sample_records(const uint8_t* bytes, size_t size, bool many, std::vector<SAMPLE_RECORD>& records,
                         std::string& problem);
// The record's samples as the sound library plays them: decoded when compressed (a stereo record's
// two halves averaged), copied when 16-bit, widened when 8-bit.
std::vector<int16_t> record_samples(const uint8_t* bytes, const SAMPLE_RECORD& record);
// Seconds at the record's rate; 0 for a rate of 0.
double record_seconds(const SAMPLE_RECORD& record, size_t sample_count);
