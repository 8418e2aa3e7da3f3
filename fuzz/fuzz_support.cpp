/*
 * Keeps one anonymous in-memory file per object and refills it for each input, so readers that
 * take a file name can open it through its /proc/self/fd path.
 */
#include "fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

MEMORY_FILE::MEMORY_FILE() {
  fd_ = memfd_create("fuzz_input", MFD_CLOEXEC);
  if (fd_ < 0) std::abort();
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MEMORY_FILE::~MEMORY_FILE() { close(fd_); }

const char* MEMORY_FILE::hold(const uint8_t* data, size_t size) {
  if (ftruncate(fd_, 0) != 0) std::abort();
  size_t done = 0;
  // pwrite may take fewer bytes than asked, so the loop carries on from done.
  while (done < size) {
    const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  return path_.c_str();
}

std::FILE* MEMORY_FILE::open_stream() const { return std::fopen(path_.c_str(), "rb"); }
