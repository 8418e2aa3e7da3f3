// Headless message boxes: recorded and printed, never waiting (the public record list lives in
// platform/system.h under headless_system).
#pragma once
#include <cstdint>

namespace platform::headless_system {

void record_message_box(const char* title, const char* text, uint32_t icon);
// "title: text" on stderr, one line end whether or not the text brings its own.
void print_message_box(const char* title, const char* text);

}  // namespace platform::headless_system
