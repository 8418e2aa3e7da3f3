// How the model and texture families put their files into the tree and list them for the manifest.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sample_data/family_registry.h"
#include "sample_data/model_builder.h"

// Into the tree below root, or, with a list, only into the list: the manifest is made by running
// the same writers.
struct MODEL_FILE_SINK {
  std::filesystem::path root;
  std::vector<MANIFEST_ENTRY>* listed = nullptr;
};
// Files are named as the program spells them; a path the tree refuses stops the run.
void emit_model_file(const MODEL_FILE_SINK& sink, const std::string& program_path, const std::vector<uint8_t>& bytes);
void write_model_draft(const MODEL_FILE_SINK& sink, const std::string& program_path, const MODEL_DRAFT& draft);
// A family of such files: its writer, a check that every listed file is in a tree, its manifest.
SAMPLE_FAMILY model_family(const std::string& name, std::function<void(const MODEL_FILE_SINK&)> write);
