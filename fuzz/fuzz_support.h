// What the fuzz targets share: the input bytes as a file in memory that the readers open by name
// through the file layer, as they open the files of a data tree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class MEMORY_FILE {
 public:
  MEMORY_FILE();
  ~MEMORY_FILE();
  MEMORY_FILE(const MEMORY_FILE&) = delete;
  MEMORY_FILE& operator=(const MEMORY_FILE&) = delete;

  // Replaces the contents with the bytes; the path then names them.
  const char* hold(const uint8_t* data, size_t size);
  const char* path() const { return path_.c_str(); }
  // A new stream reading the contents from the start (the caller closes it).
  std::FILE* open_stream() const;

 private:
  int fd_ = -1;
  std::string path_;
};
