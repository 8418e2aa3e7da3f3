#include "platform/system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/backend.h"
#include "platform/headless/headless_system.h"
#include "platform/sdl/sdl_system.h"

namespace platform {
namespace {

// Never destroyed, so the restorers can still run from an at-exit path after static destruction.
struct EXIT_RESTORERS {
  std::recursive_mutex mutex;
  std::vector<EXIT_RESTORER> list;
  bool hooked = false;
};

EXIT_RESTORERS& restorers() {
  static EXIT_RESTORERS* r = new EXIT_RESTORERS();
  return *r;
}

// Each restorer is taken off the list before it runs, so every one runs once even when a restorer
// itself ends the process or two threads exit at once.
void run_exit_restorers() {
  EXIT_RESTORERS& r = restorers();
  std::lock_guard<std::recursive_mutex> guard(r.mutex);
  while (!r.list.empty()) {
    const EXIT_RESTORER restorer = r.list.back();
    r.list.pop_back();
    restorer();
  }
}

}  // namespace

void System::message_box(const char* title, const char* text, uint32_t icon) {
  if (backend_kind() == BACKEND_KIND::headless) {
    headless_system::record_message_box(title, text, icon);
    return;
  }
  if (!sdl_show_message_box(title, text, icon)) headless_system::print_message_box(title, text);
}

void System::debug_output(const char* text) {
  if (text == nullptr) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}

std::string System::last_error_text() {
  const int code = errno;
  char buffer[256];
  // The GNU strerror_r may return a static text instead of filling the buffer.
  return std::string(strerror_r(code, buffer, sizeof buffer));
}

void System::add_exit_restorer(EXIT_RESTORER restorer) {
  if (restorer == nullptr) return;
  EXIT_RESTORERS& r = restorers();
  std::lock_guard<std::recursive_mutex> guard(r.mutex);
  r.list.push_back(restorer);
  // A plain return from main or std::exit restores too.
  if (!r.hooked) {
    r.hooked = true;
    std::atexit(run_exit_restorers);
  }
}

void System::exit_process(int code) {
  run_exit_restorers();
  std::fflush(nullptr);
  // _Exit, not exit: this may itself be running inside an at-exit handler.
  std::_Exit(code);
}

}  // namespace platform
