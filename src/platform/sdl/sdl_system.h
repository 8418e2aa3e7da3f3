// The SDL message box.
#pragma once
#include <cstdint>

namespace platform {

// Shows a modal box and waits for it; false when SDL cannot show one.
bool sdl_show_message_box(const char* title, const char* text, uint32_t icon);

}  // namespace platform
