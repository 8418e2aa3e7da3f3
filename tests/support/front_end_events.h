// The front end's debug trace read back: its "front_end: t=<ms> <text>" lines with their times, and
// finding and counting them by how their text begins.
#pragma once
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

struct TIMED_EVENT {
  long ms = 0;
  std::string text;
};

inline std::vector<TIMED_EVENT> timed_front_end_events(const std::string& output) {
  std::vector<TIMED_EVENT> events;
  std::istringstream in(output);
  const std::string prefix = "front_end: t=";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    const size_t blank = line.find(' ', prefix.size());
    if (blank == std::string::npos) continue;
    events.push_back({std::stol(line.substr(prefix.size(), blank - prefix.size())), line.substr(blank + 1)});
  }
  return events;
}

// The first event at or after `from` whose text starts with `text`; -1 for none.
inline int find_front_end_event(const std::vector<TIMED_EVENT>& events, const std::string& text, int from = 0) {
  for (int i = std::max(from, 0); i < static_cast<int>(events.size()); ++i) {
    if (events[static_cast<size_t>(i)].text.rfind(text, 0) == 0) return i;
  }
  return -1;
}

inline int count_front_end_events(const std::vector<TIMED_EVENT>& events, const std::string& text) {
  int n = 0;
  for (const TIMED_EVENT& e : events) n += e.text.rfind(text, 0) == 0 ? 1 : 0;
  return n;
}
