// Runs the built generator and reads what it writes, in folders of the test's own.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/program_run.h"

// A run of the generator; its output holds standard output and standard error together.
using TOOL_RUN = PROGRAM_RUN;

// Runs bin/sample_data with the arguments.
TOOL_RUN run_sample_data(const std::vector<std::string>& arguments);

struct LISTED_FILE {
  std::string kind;
  std::string family;
  std::string path;
};
// The generator's manifest, parsed.
std::vector<LISTED_FILE> read_manifest();

// A fresh empty folder under the test's working folder, named after the running test.
std::filesystem::path fresh_folder(const std::string& name);
// Every file below the root by its relative path, with its bytes.
std::map<std::string, std::string> tree_contents(const std::filesystem::path& root);
std::string file_bytes(const std::filesystem::path& path);
