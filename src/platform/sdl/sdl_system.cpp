/*
 * Translates the shell's icon codes into SDL message box flags and shows a box with no parent
 * window; other codes leave the flags at 0.
 */
#include "platform/sdl/sdl_system.h"

#include <SDL.h>

#include "platform/system.h"

namespace platform {

bool sdl_show_message_box(const char* title, const char* text, uint32_t icon) {
  Uint32 flags = 0;
  switch (icon) {
    case MB_ICON_ERROR: flags = SDL_MESSAGEBOX_ERROR; break;
    case MB_ICON_WARNING: flags = SDL_MESSAGEBOX_WARNING; break;
    case MB_ICON_INFO: flags = SDL_MESSAGEBOX_INFORMATION; break;
    default: break;
  }
  return SDL_ShowSimpleMessageBox(flags, title != nullptr ? title : "", text != nullptr ? text : "", nullptr) == 0;
}

}  // namespace platform
