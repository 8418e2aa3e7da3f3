/*
 * Turns SDL's keyboard, mouse and joystick input into calls on the input service. Keys, mouse and
 * focus arrive as events through input_feed_sdl_event, with keys looked up in a table built at
 * compile time. Joysticks are opened by the initial sweep or by an added-device event, then polled
 * by the refresh call, which copies their state into the attached records. The list of open
 * joysticks is shared by these paths without a lock, so they belong on one thread.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <array>
#include <vector>

#include "platform/input_devices.h"

namespace platform {
namespace {

// The instance id identifies a stick for as long as it is connected, while SDL's device index can
// shift as others come and go. Entries stay in the list after an unplug, so the refresh can still
// report that stick as idle.
struct OPEN_JOYSTICK {
  SDL_Joystick* joystick = nullptr;
  SDL_JoystickID instance = -1;
  int32_t attached_index = -1;
};
std::vector<OPEN_JOYSTICK> open_joysticks;

constexpr std::array<uint8_t, SDL_NUM_SCANCODES> build_table() {
  // Entries start at 0, which callers read as "no code", so a key left out below is ignored.
  std::array<uint8_t, SDL_NUM_SCANCODES> t{};
  // Letters by keyboard row, digits, then the rest key by key.
  constexpr SDL_Scancode top[] = {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T,
                                  SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P};
  constexpr SDL_Scancode middle[] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_G,
                                     SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L};
  constexpr SDL_Scancode bottom[] = {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V,
                                     SDL_SCANCODE_B, SDL_SCANCODE_N, SDL_SCANCODE_M};
  // Codes run on along each letter row, so a key's place in its list gives the code: W is at index
  // 1 of the top row and gets 0x11.
  for (int i = 0; i < 10; ++i) t[top[i]] = static_cast<uint8_t>(0x10 + i);
  for (int i = 0; i < 9; ++i) t[middle[i]] = static_cast<uint8_t>(0x1E + i);
  for (int i = 0; i < 7; ++i) t[bottom[i]] = static_cast<uint8_t>(0x2C + i);
  // SDL orders the digits 1 to 9 and then 0, as these codes do; key 5 gets 0x06. Zero is set apart
  // because the loop covers only nine keys.
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = static_cast<uint8_t>(0x02 + i);
  t[SDL_SCANCODE_0] = 0x0B;
  // The run ends at F10 (0x44); F11 and F12 do not follow on from it and are listed below.
  for (int i = 0; i < 10; ++i) t[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(0x3B + i);
  // Two SDL scancodes may share a code, as the backslash and the non-US hash key do with 0x2B.
  // Left and right Ctrl differ only by 0x80 (0x1D and 0x9D), and so do the two Alt keys.
  const std::pair<SDL_Scancode, uint8_t> keys[] = {
      {SDL_SCANCODE_ESCAPE, 0x01},       {SDL_SCANCODE_MINUS, 0x0C},        {SDL_SCANCODE_EQUALS, 0x0D},
      {SDL_SCANCODE_BACKSPACE, 0x0E},    {SDL_SCANCODE_TAB, 0x0F},          {SDL_SCANCODE_LEFTBRACKET, 0x1A},
      {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C},       {SDL_SCANCODE_LCTRL, 0x1D},
      {SDL_SCANCODE_SEMICOLON, 0x27},    {SDL_SCANCODE_APOSTROPHE, 0x28},   {SDL_SCANCODE_GRAVE, 0x29},
      {SDL_SCANCODE_LSHIFT, 0x2A},       {SDL_SCANCODE_BACKSLASH, 0x2B},    {SDL_SCANCODE_NONUSHASH, 0x2B},
      {SDL_SCANCODE_COMMA, 0x33},        {SDL_SCANCODE_PERIOD, 0x34},       {SDL_SCANCODE_SLASH, 0x35},
      {SDL_SCANCODE_RSHIFT, 0x36},       {SDL_SCANCODE_KP_MULTIPLY, 0x37},  {SDL_SCANCODE_LALT, 0x38},
      {SDL_SCANCODE_SPACE, 0x39},        {SDL_SCANCODE_CAPSLOCK, 0x3A},     {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
      {SDL_SCANCODE_SCROLLLOCK, 0x46},   {SDL_SCANCODE_KP_7, 0x47},         {SDL_SCANCODE_KP_8, 0x48},
      {SDL_SCANCODE_KP_9, 0x49},         {SDL_SCANCODE_KP_MINUS, 0x4A},     {SDL_SCANCODE_KP_4, 0x4B},
      {SDL_SCANCODE_KP_5, 0x4C},         {SDL_SCANCODE_KP_6, 0x4D},         {SDL_SCANCODE_KP_PLUS, 0x4E},
      {SDL_SCANCODE_KP_1, 0x4F},         {SDL_SCANCODE_KP_2, 0x50},         {SDL_SCANCODE_KP_3, 0x51},
      {SDL_SCANCODE_KP_0, 0x52},         {SDL_SCANCODE_KP_PERIOD, 0x53},    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
      {SDL_SCANCODE_F11, 0x57},          {SDL_SCANCODE_F12, 0x58},          {SDL_SCANCODE_F13, 0x64},
      {SDL_SCANCODE_F14, 0x65},          {SDL_SCANCODE_F15, 0x66},          {SDL_SCANCODE_KP_EQUALS, 0x8D},
      {SDL_SCANCODE_KP_ENTER, 0x9C},     {SDL_SCANCODE_RCTRL, 0x9D},        {SDL_SCANCODE_KP_DIVIDE, 0xB5},
      {SDL_SCANCODE_PRINTSCREEN, 0xB7},  {SDL_SCANCODE_RALT, 0xB8},         {SDL_SCANCODE_PAUSE, 0xC5},
      {SDL_SCANCODE_HOME, 0xC7},         {SDL_SCANCODE_UP, 0xC8},           {SDL_SCANCODE_PAGEUP, 0xC9},
      {SDL_SCANCODE_LEFT, 0xCB},         {SDL_SCANCODE_RIGHT, 0xCD},        {SDL_SCANCODE_END, 0xCF},
      {SDL_SCANCODE_DOWN, 0xD0},         {SDL_SCANCODE_PAGEDOWN, 0xD1},     {SDL_SCANCODE_INSERT, 0xD2},
      {SDL_SCANCODE_DELETE, 0xD3},       {SDL_SCANCODE_LGUI, 0xDB},         {SDL_SCANCODE_RGUI, 0xDC},
      {SDL_SCANCODE_APPLICATION, 0xDD},
  };
  for (const auto& [sdl, code] : keys) t[sdl] = code;
  return t;
}

constexpr std::array<uint8_t, SDL_NUM_SCANCODES> SCAN_CODES = build_table();

void open_joystick(int device_index) {
  SDL_Joystick* joystick = SDL_JoystickOpen(device_index);
  if (joystick == nullptr) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  // SDL also announces sticks that were present at start-up, so the same one can arrive from both
  // the sweep and the event. Without this check it would be attached twice.
  for (const OPEN_JOYSTICK& j : open_joysticks) {
    if (j.instance == id) {
      SDL_JoystickClose(joystick);  // drops the extra reference this open took
      return;
    }
  }
  const char* name = SDL_JoystickName(joystick);
  const int axes = SDL_JoystickNumAxes(joystick);
  const int buttons = SDL_JoystickNumButtons(joystick);
  // SDL gives a negative count on error; cast to unsigned it would become a huge number, so it is
  // taken as 0.
  const int32_t index = input_attach_joystick(name != nullptr ? name : "Joystick", axes < 0 ? 0 : static_cast<uint32_t>(axes),
                                              buttons < 0 ? 0 : static_cast<uint32_t>(buttons));
  open_joysticks.push_back(OPEN_JOYSTICK{joystick, id, index});
}

// SDL stamps its events from the same millisecond clock that SDL_GetTicks reads, so no conversion
// is needed to compare them with sdl_now_ms.
uint32_t event_time(uint32_t sdl_timestamp) { return sdl_timestamp; }

}  // namespace

uint8_t dik_from_sdl_scancode(int32_t sdl_scancode) {
  if (sdl_scancode < 0 || sdl_scancode >= SDL_NUM_SCANCODES) return 0;
  return SCAN_CODES[static_cast<size_t>(sdl_scancode)];
}

void sdl_input_open_joysticks() {
  // SDL counts each subsystem start, so it is started only when not already running.
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0 && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) open_joystick(i);
}

void sdl_input_refresh_joysticks() {
  if (open_joysticks.empty()) return;
  // The state is read directly here rather than from events, so SDL must be told to sample the
  // devices first.
  SDL_JoystickUpdate();
  for (const OPEN_JOYSTICK& j : open_joysticks) {
    // An unplugged stick reads as centred with its buttons up, so nothing stays held after it is
    // pulled out.
    const bool attached = SDL_JoystickGetAttached(j.joystick) == SDL_TRUE;
    for (uint32_t axis = 0; axis < 2; ++axis) {
      input_set_joystick_axis(j.attached_index, axis, attached ? SDL_JoystickGetAxis(j.joystick, static_cast<int>(axis)) : 0);
    }
    const int buttons = SDL_JoystickNumButtons(j.joystick);
    // All 32 buttons are written each time; those beyond the stick's own count are reported as up.
    for (int b = 0; b < 32; ++b) {
      const bool down = attached && b < buttons && SDL_JoystickGetButton(j.joystick, b) != 0;
      input_set_joystick_button(j.attached_index, static_cast<uint32_t>(b), down);
    }
  }
}

void input_feed_sdl_event(const void* sdl_event) {
  if (sdl_event == nullptr) return;
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The service reports a change of state, never the keyboard's auto-repeat.
      if (e.key.repeat != 0) break;
      // The scancode names the key's position rather than its letter, so the code does not change
      // with the keyboard layout.
      const uint8_t code = dik_from_sdl_scancode(e.key.keysym.scancode);
      if (code != 0) input_feed_key(code, e.type == SDL_KEYDOWN, event_time(e.key.timestamp));
      break;
    }
    case SDL_MOUSEMOTION:
      input_feed_mouse_motion(e.motion.xrel, e.motion.yrel, event_time(e.motion.timestamp));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL numbers left, middle, right, then the side buttons; the service left, right, middle, ...
      static constexpr int8_t BUTTONS[] = {-1, 0, 2, 1, 3, -1};
      // SDL's right button (3) becomes 1 and its middle button (2) stays 2. Button 5 maps to -1
      // and is dropped, as are numbers past the end of the table.
      const int b = e.button.button < 6 ? BUTTONS[e.button.button] : -1;
      if (b >= 0) input_feed_mouse_button(static_cast<uint32_t>(b), e.type == SDL_MOUSEBUTTONDOWN, event_time(e.button.timestamp));
      break;
    }
    case SDL_MOUSEWHEEL:
      // One notch is 120 units of the service's wheel axis.
      input_feed_mouse_wheel(e.wheel.y * 120, event_time(e.wheel.timestamp));
      break;
    case SDL_JOYDEVICEADDED:
      // For this event SDL's "which" is a device index, as open_joystick expects, not an instance
      // id.
      open_joystick(e.jdevice.which);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_set_window_focus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_set_window_focus(false);
      break;
    default:
      break;
  }
}

}  // namespace platform
