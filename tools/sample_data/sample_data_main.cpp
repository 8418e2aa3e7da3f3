// sample_data --out DIR   writes the sample data tree into DIR (the same bytes on every run)
// sample_data --check DIR checks a written tree against every registered family
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "sample_data/family_registry.h"

int main(int argc, char** argv) {
  const char* out = nullptr;
  const char* check = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    if (std::strcmp(argv[i], "--check") == 0) check = argv[i + 1];
  }
  if (out == nullptr && check == nullptr) {
    std::fprintf(stderr, "usage: sample_data --out DIR | --check DIR\n");
    return 2;
  }
  if (out != nullptr) {
    std::filesystem::create_directories(out);
    for (const SAMPLE_FAMILY* family : sample_families()) family->write(out);
    return 0;
  }
  int problems = 0;
  for (const SAMPLE_FAMILY* family : sample_families()) {
    if (!family->check) continue;
    for (const std::string& problem : family->check(check)) {
      std::fprintf(stderr, "%s: %s\n", family->name.c_str(), problem.c_str());
      ++problems;
    }
  }
  return problems == 0 ? 0 : 1;
}
