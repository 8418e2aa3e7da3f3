#include "platform/sdl/sdl_periodic_timers.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {

using STEADY = std::chrono::steady_clock;

struct TIMER_THREAD {
  uint32_t id = 0;
  std::chrono::milliseconds period{0};
  PERIODIC_CALLBACK callback = nullptr;
  void* user = nullptr;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::thread thread;
};

// Never destroyed: a timer still running when the process ends must not meet a destroyed table.
struct TIMER_TABLE {
  std::mutex mutex;
  std::map<uint32_t, std::shared_ptr<TIMER_THREAD>> timers;
  uint32_t next_id = 1;
};

TIMER_TABLE& table() {
  static TIMER_TABLE* t = new TIMER_TABLE();
  return *t;
}

// Due times step from the start by whole periods, so a slow callback does not drift the rate;
// a callback that overran a whole period is not repeated to catch up.
void run_timer(std::shared_ptr<TIMER_THREAD> timer) {
  STEADY::time_point due = STEADY::now() + timer->period;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(timer->mutex);
      timer->wake.wait_until(lock, due, [&] { return timer->stopping; });
      if (timer->stopping) return;
    }
    timer->callback(timer->id, timer->user);
    due += timer->period;
    const STEADY::time_point now = STEADY::now();
    if (due < now) due = now;
  }
}

}  // namespace

uint32_t sdl_timer_start(uint32_t period_ms, PERIODIC_CALLBACK callback, void* user) {
  if (period_ms == 0 || callback == nullptr) return 0;
  auto timer = std::make_shared<TIMER_THREAD>();
  timer->period = std::chrono::milliseconds(period_ms);
  timer->callback = callback;
  timer->user = user;
  TIMER_TABLE& t = table();
  std::lock_guard<std::mutex> guard(t.mutex);
  timer->id = t.next_id++;
  if (t.next_id == 0) t.next_id = 1;
  // Started under the table lock so that a kill can never find the timer without its thread.
  timer->thread = std::thread(run_timer, timer);
  t.timers.emplace(timer->id, timer);
  return timer->id;
}

uint32_t sdl_timer_kill(uint32_t timer_id) {
  std::shared_ptr<TIMER_THREAD> timer;
  {
    TIMER_TABLE& t = table();
    std::lock_guard<std::mutex> guard(t.mutex);
    auto it = t.timers.find(timer_id);
    if (it == t.timers.end()) return 1;
    timer = it->second;
    t.timers.erase(it);
  }
  {
    std::lock_guard<std::mutex> lock(timer->mutex);
    timer->stopping = true;
  }
  timer->wake.notify_all();
  if (timer->thread.get_id() == std::this_thread::get_id()) {
    // Killed from its own callback: the thread ends when the callback returns and owns its record.
    timer->thread.detach();
  } else {
    timer->thread.join();
  }
  return 0;
}

}  // namespace platform
