/*
 * Stores each recorded message box in one list that lives as long as the process, guarded by a
 * mutex while it is changed, and echoes the text to stderr.
 */
#include "platform/headless/headless_system.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/system.h"

namespace platform::headless_system {
namespace {

std::mutex boxes_mutex;

std::vector<MESSAGE_BOX_RECORD>& boxes() {
  static std::vector<MESSAGE_BOX_RECORD> list;
  return list;
}

}  // namespace

void record_message_box(const char* title, const char* text, uint32_t icon) {
  const char* t = title != nullptr ? title : "";
  const char* x = text != nullptr ? text : "";
  {
    // The lock covers only the append and is released before printing, so a slow stderr does not
    // hold up another thread's record.
    std::lock_guard<std::mutex> guard(boxes_mutex);
    boxes().push_back(MESSAGE_BOX_RECORD{t, x, icon});
  }
  print_message_box(t, x);
}

void print_message_box(const char* title, const char* text) {
  const char* t = title != nullptr ? title : "";
  const char* x = text != nullptr ? text : "";
  const size_t length = std::strlen(x);
  // Empty text still ends the line; the length test also keeps x[length - 1] from reading before
  // the string.
  std::fprintf(stderr, "%s: %s%s", t, x, length > 0 && x[length - 1] == '\n' ? "" : "\n");
  std::fflush(stderr);
}

const std::vector<MESSAGE_BOX_RECORD>& message_boxes() { return boxes(); }

void clear_message_boxes() {
  std::lock_guard<std::mutex> guard(boxes_mutex);
  boxes().clear();
}

}  // namespace platform::headless_system
