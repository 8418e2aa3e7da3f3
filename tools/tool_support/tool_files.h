// Whole files for the tools, with a reason a person can act on when one cannot be read: a folder
// where the file should be, a missing file, a failed read. Nothing here throws.
#pragma once
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

inline bool read_tool_file(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& problem) {
  bytes.clear();
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    problem = "is a folder, not a file";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    problem = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  uint8_t buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  const bool failed = std::ferror(file) != 0;
  const int code = errno;
  std::fclose(file);
  if (failed) {
    bytes.clear();
    problem = std::string("cannot be read: ") + std::strerror(code);
    return false;
  }
  return true;
}

// The same as text.
inline bool read_tool_text(const std::filesystem::path& path, std::string& text, std::string& problem) {
  std::vector<uint8_t> bytes;
  if (!read_tool_file(path, bytes, problem)) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// Makes the folder the working folder, as the tools that run in a data tree do; false, having said
// why on stderr under the tool's name, when it cannot be entered.
inline bool enter_tool_folder(const char* tool, const char* folder) {
  std::error_code error;
  std::filesystem::current_path(folder, error);
  if (!error) return true;
  std::fprintf(stderr, "%s: cannot enter %s: %s\n", tool, folder, error.message().c_str());
  return false;
}
