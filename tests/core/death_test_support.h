// Death-test helpers: the child checks the message box it showed from an at-exit restorer, which
// runs just before the process ends, and says on stderr whether the text was the expected one.
#pragma once
#include <cstdio>
#include <string>

#include "platform/system.h"

namespace death_test_support {

inline std::string& expected_box_text() {
  static std::string text;
  return text;
}

inline void report_box() {
  const auto& boxes = platform::headless_system::message_boxes();
  if (boxes.empty()) {
    fprintf(stderr, "no box shown\n");
  } else if (boxes.back().title == "Error" && boxes.back().text == expected_box_text()) {
    fprintf(stderr, "box text matches\n");
  } else {
    fprintf(stderr, "box differs: [%s] [%s]\n", boxes.back().title.c_str(), boxes.back().text.c_str());
  }
}

// Call inside the death statement, before the call that ends the process.
inline void watch_box(const std::string& expected) {
  expected_box_text() = expected;
  platform::headless_system::clear_message_boxes();
  platform::System::add_exit_restorer(report_box);
}

}  // namespace death_test_support
