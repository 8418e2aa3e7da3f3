// Compressed sample files (".FKA"): the 8-byte sample header, then IMA ADPCM data whose encoder
// runs the game's own decoder step for every code it picks, so the two can never disagree.
#pragma once
#include <cstdint>
#include <vector>

// Two codes a byte, the first in the high nibble; each code is the one whose decoded value comes
// closest to the sample.
std::vector<uint8_t> adpcm_encode(const std::vector<int16_t>& samples);
// A mono compressed file (flags 16-bit and compressed).
std::vector<uint8_t> fka_mono_bytes(const std::vector<int16_t>& samples, uint16_t rate);
// A stereo compressed file: the whole left channel's data, then the right's.
std::vector<uint8_t> fka_stereo_bytes(const std::vector<int16_t>& left, const std::vector<int16_t>& right,
                                      uint16_t rate);
// A team's name file: its compressed records one after another, with nothing before, between or
// after them.
std::vector<uint8_t> name_file_bytes(const std::vector<std::vector<uint8_t>>& records);
