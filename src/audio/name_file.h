// A team's name file ("TEAMnn.DAT"): compressed sample records one after another, with nothing
// before, between or after them. Each record is checked against the end of the file before its
// header is read, so a cut or overclaiming record is found before anything is taken from it.
#pragma once
#include <cstdint>

struct NAME_FILE_RECORD {
  const uint8_t* bytes = nullptr;  // its 8-byte header, then its data
  int32_t data_bytes = 0;
};

enum class NAME_RECORD_READ { record, end, bad };

// The record at offset, moving offset past it. end once the file is used up; bad, with *problem
// set, for a record shorter than its header, claiming more data than the file holds, not
// compressed, or of a rate or size the mixer cannot play (offset is then left on it).
NAME_RECORD_READ read_name_record(const uint8_t* file, int32_t size, int32_t& offset, NAME_FILE_RECORD& record,
                                  const char** problem);
