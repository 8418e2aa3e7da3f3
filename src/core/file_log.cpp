#include "core/file_log.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/file_system.h"

namespace {

std::mutex log_mutex;

}  // namespace

void file_log_attempt(const char* path, bool writing, bool opened) {
  // Read on every call, so a test can point one process at several logs in turn.
  const char* log_path = std::getenv("TRYZONE_FILE_LOG");
  if (log_path == nullptr || log_path[0] == '\0') return;
  std::string line = writing ? "write " : "read ";
  line += opened ? "opened " : "failed ";
  line += path != nullptr ? path : "";
  // One attempt, one line, whatever the path holds.
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\n' || line[i] == '\r') line[i] = '?';
  }
  line += '\n';
  std::lock_guard<std::mutex> hold(log_mutex);
  // Opened and closed per line, so the lines survive a fatal exit.
  std::FILE* log = std::fopen(log_path, "a");
  if (log == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), log);
  std::fclose(log);
}

std::FILE* file_log_open_stream(const char* path, const char* mode) {
  std::FILE* stream = platform::file_open_stream(path, mode);
  const bool writing = mode != nullptr && std::strpbrk(mode, "wa+") != nullptr;
  file_log_attempt(path, writing, stream != nullptr);
  return stream;
}
