#include <cstdio>
#include <cstring>
#include <filesystem>

int main(int argc, char** argv) {
  const char* out = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  }
  if (out == nullptr) {
    std::fprintf(stderr, "usage: sample_data --out DIR\n");
    return 2;
  }
  std::filesystem::create_directories(out);
  return 0;
}
