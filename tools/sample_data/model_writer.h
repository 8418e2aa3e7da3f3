// The model container writer: the exact inverse of read_qrm for every version and section, working
// from the reader's own record so that the two cannot drift apart.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "presentation/model_file.h"

// The bytes of a model file in the layout of model.version (1 to 4). Names are written up to their
// terminator; counts, flags and sections follow the record.
std::vector<uint8_t> encode_qrm(const QRM_MODEL& model);
// Writes the encoded model, creating the folders; false when the file cannot be written.
bool write_qrm_file(const std::filesystem::path& path, const QRM_MODEL& model);
