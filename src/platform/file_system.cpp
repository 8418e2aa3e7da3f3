/*
 * Turns paths written with either separator and any letter case into names that exist on a
 * case-sensitive POSIX disk, then opens, reads, writes and sizes files through them. Each opening
 * function resolves its path first and treats an empty result as ENOENT; the handle functions
 * after that work on plain descriptors. Failures come back as -1 or null. Nothing is cached, so
 * every resolution looks at the disk as it is at that moment.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Folds ASCII letters only; other bytes must match exactly. The final test makes both names end
// together, so "map" does not match "maps".
bool same_ignoring_case(const char* a, const std::string& b) {
  size_t i = 0;
  for (; a[i] != '\0' && i < b.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return a[i] == '\0' && i == b.size();
}

bool entry_exists(const std::string& path) {
  struct stat info;
  // lstat does not follow a final link, so a link whose target is gone still counts as an existing
  // name.
  return ::lstat(path.c_str(), &info) == 0;
}

// The real spelling of `name` inside `folder`: the name itself when it exists as given, else the
// first entry in byte order that differs only in letter case. Empty when there is none.
std::string find_entry(const std::string& folder, const std::string& name) {
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  if (entry_exists(prefix + name)) return name;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::string();
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    if (!same_ignoring_case(entry->d_name, name)) continue;
    // readdir promises no order, so the smallest name is kept to make the pick repeatable: of
    // "DATA" and "Data", "DATA" wins because 'A' sorts before 'a'.
    if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
  }
  ::closedir(dir);
  return best;
}

// Reading and writing resolve alike: every component that exists (in any case) takes its real
// spelling; from the first one that does not, the rest is used as given.
std::string resolve_path(const char* path) {
  if (path == nullptr) return std::string();
  std::string given(path);
  for (char& c : given) {
    if (c == '\\') c = '/';
  }
  const bool absolute = !given.empty() && given[0] == '/';
  std::string out = absolute ? "/" : "";
  bool matching = true;
  size_t start = 0;
  while (start < given.size()) {
    size_t end = given.find('/', start);
    if (end == std::string::npos) end = given.size();
    const std::string name = given.substr(start, end - start);
    start = end + 1;
    // Doubled separators collapse here ("a//b" becomes "a/b"); a leading one also gives an empty
    // name, but it is already in out.
    if (name.empty()) continue;
    std::string real = name;
    if (matching && name != "." && name != "..") {
      // The search uses the folder as resolved so far: with data/MAP.DAT on disk, "DATA\map.dat"
      // first gives "data", then "data/MAP.DAT".
      real = find_entry(out, name);
      if (real.empty()) {
        matching = false;
        real = name;
      }
    }
    if (!out.empty() && out.back() != '/') out += '/';
    out += real;
  }
  // The loop drops a trailing separator, so it is put back to keep the path naming a folder.
  if (given.size() > 1 && given.back() == '/' && out.back() != '/') out += '/';
  return out;
}

bool transfer_is_valid(FILE_HANDLE handle, const void* buffer, int32_t bytes) {
  // A null buffer is accepted for a transfer of zero bytes, which then returns 0 without a system
  // call.
  if (handle >= 0 && bytes >= 0 && (buffer != nullptr || bytes == 0)) return true;
  errno = EINVAL;
  return false;
}

}  // namespace

std::string resolve_path_for_read(const char* path) { return resolve_path(path); }

std::string resolve_path_for_write(const char* path) { return resolve_path(path); }

FILE_HANDLE file_open_read(const char* path) {
  const std::string real = resolve_path_for_read(path);
  if (real.empty()) {
    errno = ENOENT;
    return INVALID_FILE_HANDLE;
  }
  const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return INVALID_FILE_HANDLE;
  // A folder opens on POSIX but is no file to read.
  struct stat info;
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    // Set after the close, since close may change errno itself.
    errno = EISDIR;
    return INVALID_FILE_HANDLE;
  }
  return fd;
}

FILE_HANDLE file_create(const char* path) {
  const std::string real = resolve_path_for_write(path);
  if (real.empty()) {
    errno = ENOENT;
    return INVALID_FILE_HANDLE;
  }
  // The mode 0666 is narrowed by the process umask. An existing file that differs only in case is
  // truncated, not joined by a second one.
  const int fd = ::open(real.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd < 0 ? INVALID_FILE_HANDLE : fd;
}

int64_t file_handle_size(FILE_HANDLE handle) {
  struct stat info;
  if (handle < 0 || ::fstat(handle, &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

int32_t file_handle_read(FILE_HANDLE handle, void* buffer, int32_t bytes) {
  if (!transfer_is_valid(handle, buffer, bytes)) return -1;
  char* p = static_cast<char*>(buffer);
  int32_t total = 0;
  // One read may return less than asked, so the loop goes on until the count is met or the file
  // ends; a short total therefore means end of file.
  while (total < bytes) {
    const ssize_t n = ::read(handle, p + total, static_cast<size_t>(bytes - total));
    if (n < 0) {
      if (errno == EINTR) continue;
      // An error part-way gives -1, not the bytes already moved, although the file position has
      // advanced by them.
      return -1;
    }
    if (n == 0) break;
    total += static_cast<int32_t>(n);
  }
  return total;
}

int32_t file_handle_write(FILE_HANDLE handle, const void* buffer, int32_t bytes) {
  if (!transfer_is_valid(handle, buffer, bytes)) return -1;
  const char* p = static_cast<const char*>(buffer);
  int32_t total = 0;
  while (total < bytes) {
    const ssize_t n = ::write(handle, p + total, static_cast<size_t>(bytes - total));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    total += static_cast<int32_t>(n);
  }
  return total;
}

void file_close(FILE_HANDLE handle) {
  if (handle >= 0) ::close(handle);
}

std::FILE* file_open_stream(const char* path, const char* mode) {
  if (mode == nullptr) return nullptr;
  // Any of the three characters means the stream can write: "r+b" counts as writing, "rb" does
  // not.
  const bool writes = std::strpbrk(mode, "wa+") != nullptr;
  const std::string real = writes ? resolve_path_for_write(path) : resolve_path_for_read(path);
  if (real.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  return std::fopen(real.c_str(), mode);
}

}  // namespace platform
