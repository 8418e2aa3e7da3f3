// The SDL2 window: full-screen desktop or windowed, native events turned into the shell's messages,
// the front surface shown scaled and letterboxed through a vsynced renderer.
#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/icon_file.h"
#include "platform/input_devices.h"
#include "platform/window_backend.h"

namespace platform {
namespace {

// Everything the backend knows about its one window. The icon is read at class registration and
// waits here for the window to open; the texture is kept between frames with the size and format
// it was made for.
struct SDL_STATE {
  bool video_ready = false;
  SDL_Window* window = nullptr;
  WINDOW* record = nullptr;  // the shell's view of the window, kept in step with SDL's
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int32_t texture_width = 0, texture_height = 0;
  uint32_t texture_format = 0;
  std::vector<uint32_t> converted;  // a front shown through its colours
  ICON_IMAGE icon;  // empty: the default icon
  bool saver_low_power = false;
  bool saver_power_off = false;
};

SDL_STATE& state() {
  static SDL_STATE s;
  return s;
}

bool ensure_video() {
  if (state().video_ready) return true;
  // A failed start leaves the flag false, so the next caller tries again.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  state().video_ready = true;
  return true;
}

// Works from the keycode, which follows the keyboard layout, unlike the scancodes given to the
// input service. Returns 0 for a key the shell gets no message for.
int32_t virtual_key_of(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN_KEY;
    case SDLK_ESCAPE: return VK_ESCAPE_KEY;
    case SDLK_SPACE: return VK_SPACE_KEY;
    case SDLK_LEFT: return VK_LEFT_KEY;
    case SDLK_UP: return VK_UP_KEY;
    case SDLK_RIGHT: return VK_RIGHT_KEY;
    case SDLK_DOWN: return VK_DOWN_KEY;
    case SDLK_TAB: return 9;
    case SDLK_BACKSPACE: return 8;
    default: break;
  }
  // SDL's letter keycodes are lower-case ASCII and the result is upper-case: 'w' is 22 past 'a'
  // and gives 'W'. In the same way F5 gives 112 + 4 = 116.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  return 0;
}

// The same bits are used for the held buttons in mouse-move messages; 0 marks a button that is not
// reported.
int32_t button_bit(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

void post(uint32_t message, int32_t a = 0, int32_t b = 0, int32_t c = 0) {
  window_post_event(WINDOW_EVENT{message, a, b, c});
}

// Wraps a single SDL window, with its state kept outside the class. Events go from pump_native
// both to the input service and, through translate, to the shell's message queue; frames go the
// other way, from the front surface through a streaming texture to the renderer.
class SDL_WINDOW_BACKEND final : public WINDOW_BACKEND {
 public:
  bool register_class(const char* icon_path) override {
    // A missing or unreadable icon file leaves the default icon.
    state().icon = ICON_IMAGE{};
    icon_file_read(icon_path, &state().icon);
    return ensure_video();
  }

  WINDOW* open(const char* title, RECT_I outer, bool full_screen) override {
    if (!ensure_video()) return nullptr;
    // SDL takes the size of the client area, without the frame, so the outer rectangle is
    // converted first.
    const RECT_I client = client_from_outer(outer, full_screen);
    const uint32_t flags = SDL_WINDOW_RESIZABLE | (full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* w = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     client.right - client.left, client.bottom - client.top, flags);
    if (w == nullptr) return nullptr;
    ICON_IMAGE& icon = state().icon;
    if (!icon.argb.empty()) {
      // The surface only borrows the icon's pixels, with rows of width * 4 bytes. SDL makes its
      // own copy when the icon is set, so the surface can be freed at once, and freeing it leaves
      // the pixels alone.
      SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(icon.argb.data(), icon.width, icon.height, 32,
                                                                icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (picture != nullptr) {
        SDL_SetWindowIcon(w, picture);
        SDL_FreeSurface(picture);
      }
    }
    // SDL reads this hint when a texture is created, so it must be set before the first present;
    // "0" selects nearest-pixel scaling.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
    // The software renderer is the fallback. If that fails too, the window still opens,
    // get_device_context returns false and present does nothing.
    if (r == nullptr) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    state().window = w;
    state().renderer = r;
    WINDOW* window = new WINDOW();
    window->outer = outer;
    window->full_screen = full_screen;
    window->native = w;
    state().record = window;
    // SDL sends text events only while text input is on, and the character messages are made from
    // them.
    SDL_StartTextInput();
    post(MESSAGE_GET_MIN_MAX);
    return window;
  }

  bool get_device_context(WINDOW*) override { return state().renderer != nullptr; }

  void destroy(WINDOW* window) override {
    SDL_STATE& s = state();
    // The texture goes before its renderer, because destroying a renderer also frees its textures
    // and the pointer would then be stale.
    if (s.texture != nullptr) SDL_DestroyTexture(s.texture);
    if (s.renderer != nullptr) SDL_DestroyRenderer(s.renderer);
    if (s.window != nullptr) SDL_DestroyWindow(s.window);
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    s.texture_width = s.texture_height = 0;
    // Clears the shared pointer before the record is deleted, so a late move or size event cannot
    // write to it.
    if (s.record == window) s.record = nullptr;
    delete window;
  }

  void apply_geometry(WINDOW* window) override {
    SDL_Window* w = static_cast<SDL_Window*>(window->native);
    if (w == nullptr) return;
    SDL_SetWindowFullscreen(w, window->full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (window->min_width > 0 && window->min_height > 0) SDL_SetWindowMinimumSize(w, window->min_width, window->min_height);
    // A full-screen window keeps the desktop's size; the stored outer rectangle is applied only
    // when windowed, and skipped if its client area is empty.
    if (!window->full_screen) {
      const RECT_I client = client_from_outer(window->outer, false);
      if (client.right > client.left && client.bottom > client.top)
        SDL_SetWindowSize(w, client.right - client.left, client.bottom - client.top);
    }
    SDL_ShowWindow(w);
  }

  void bring_to_front(WINDOW* window) override {
    SDL_Window* w = static_cast<SDL_Window*>(window->native);
    if (w != nullptr) SDL_RaiseWindow(w);
  }

  void pump_native() override {
    if (!state().video_ready) return;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      // Each event goes to both consumers: the input service takes device changes, and translate
      // posts the window messages.
      input_feed_sdl_event(&e);
      translate(e);
    }
  }

  void present(WINDOW*, const SURFACE* front) override {
    SDL_STATE& s = state();
    if (s.renderer == nullptr) return;
    const uint32_t bits = front->desc.format.bits;
    // A 16-bit front is uploaded as it is in 5-6-5 form; other depths use 32-bit texels, either
    // directly or after conversion.
    const uint32_t format = bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_ARGB8888;
    // The texture is rebuilt only when the front's size or format changes; otherwise each frame
    // reuses it.
    if (s.texture == nullptr || s.texture_width != front->desc.width || s.texture_height != front->desc.height ||
        s.texture_format != format) {
      if (s.texture != nullptr) SDL_DestroyTexture(s.texture);
      s.texture = SDL_CreateTexture(s.renderer, format, SDL_TEXTUREACCESS_STREAMING, front->desc.width, front->desc.height);
      s.texture_width = front->desc.width;
      s.texture_height = front->desc.height;
      s.texture_format = format;
      // Makes SDL scale the front to fit and keep its shape: 640x480 in a 1920x1080 window is
      // drawn at 1440x1080, with a 240-pixel bar on each side.
      SDL_RenderSetLogicalSize(s.renderer, front->desc.width, front->desc.height);
    }
    if (s.texture == nullptr) return;
    if (bits == 16 || bits == 32) {
      // The surface's own pitch is passed because its rows may be longer than the visible pixels.
      SDL_UpdateTexture(s.texture, nullptr, front->pixels.data(), front->pitch);
    } else {
      // Palettised (and 24-bit) fronts are shown through their colours.
      const int32_t w = front->desc.width, h = front->desc.height;
      // The buffer is tightly packed, one 32-bit word per pixel, hence the pitch of w * 4 below.
      // It is a member so that its memory is reused from frame to frame.
      s.converted.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) s.converted[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = surface_pixel_argb(front, x, y);
      SDL_UpdateTexture(s.texture, nullptr, s.converted.data(), w * 4);
    }
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    // Clears the whole window, so the bars around the picture are black and hold nothing from
    // earlier frames.
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
    SDL_RenderPresent(s.renderer);
  }

  void capture_mouse(bool capture) override { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }
  void show_cursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
  void cursor_position(int32_t* x, int32_t* y) override {
    int cx = 0, cy = 0;
    // These are desktop coordinates, not window ones, matching what set_cursor_position takes.
    SDL_GetGlobalMouseState(&cx, &cy);
    if (x != nullptr) *x = cx;
    if (y != nullptr) *y = cy;
  }
  void set_cursor_position(int32_t x, int32_t y) override { SDL_WarpMouseGlobal(x, y); }
  // The mask covers both the left and the right key; the result is 1 when either is down.
  int32_t key_state_control() override { return (SDL_GetModState() & KMOD_CTRL) != 0 ? 1 : 0; }
  int32_t key_state_shift() override { return (SDL_GetModState() & KMOD_SHIFT) != 0 ? 1 : 0; }

  bool saver_get(SAVER_SETTING setting) override {
    switch (setting) {
      case SAVER_SCREEN_SAVER: return ensure_video() && SDL_IsScreenSaverEnabled() == SDL_TRUE;
      // The two power settings are only remembered here and handed back; the screen saver setting
      // is read from SDL itself.
      case SAVER_LOW_POWER: return state().saver_low_power;
      case SAVER_POWER_OFF: return state().saver_power_off;
    }
    return false;
  }
  void saver_set(SAVER_SETTING setting, bool active) override {
    switch (setting) {
      case SAVER_SCREEN_SAVER:
        if (!ensure_video()) return;
        if (active) SDL_EnableScreenSaver(); else SDL_DisableScreenSaver();
        break;
      case SAVER_LOW_POWER: state().saver_low_power = active; break;
      case SAVER_POWER_OFF: state().saver_power_off = active; break;
    }
  }

 private:
  // The user moved or resized the window: the record follows, so client rectangles stay true.
  static void follow_native_geometry() {
    SDL_STATE& s = state();
    // In full screen the record keeps its windowed rectangle, which apply_geometry needs to
    // restore the window later.
    if (s.record == nullptr || s.window == nullptr || s.record->full_screen) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(s.window, &x, &y);
    SDL_GetWindowSize(s.window, &w, &h);
    // SDL reports the client area, so the frame is added back: a client at x = 100 and 640 wide
    // spans 100 to 740 before that.
    s.record->outer = outer_from_client(RECT_I{x, y, x + w, y + h}, false);
  }

  static void translate(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: post(MESSAGE_CLOSE); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MOVED:
            // The record is updated before the message is posted, so whoever handles the message
            // already sees the new rectangle.
            follow_native_geometry();
            post(MESSAGE_MOVE, e.window.data1, e.window.data2);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            follow_native_geometry();
            post(MESSAGE_SIZE, e.window.data1, e.window.data2, SIZE_RESTORED);
            break;
          case SDL_WINDOWEVENT_MINIMIZED: post(MESSAGE_SIZE, 0, 0, SIZE_MINIMISED); break;
          case SDL_WINDOWEVENT_RESTORED: {
            int w = 0, h = 0;
            // The restored event carries no size, so it is asked for; the minimised message before
            // it gave 0 by 0.
            SDL_GetWindowSize(state().window, &w, &h);
            post(MESSAGE_SIZE, w, h, SIZE_RESTORED);
            break;
          }
          case SDL_WINDOWEVENT_FOCUS_GAINED: post(MESSAGE_ACTIVATE, 1); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: post(MESSAGE_ACTIVATE, 0); break;
          case SDL_WINDOWEVENT_EXPOSED: post(MESSAGE_PAINT); break;
          case SDL_WINDOWEVENT_CLOSE: post(MESSAGE_CLOSE); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN: {
        // Auto-repeats are not filtered here, so a held key keeps posting messages, while the
        // input service sees only the first press.
        const int32_t vk = virtual_key_of(e.key.keysym.sym);
        if (vk != 0) post(MESSAGE_KEY_DOWN, vk);
        break;
      }
      case SDL_TEXTINPUT:
        // The text is UTF-8, and bytes from 128 up are parts of longer characters. They are
        // skipped, so only ASCII is posted: "é" is two such bytes and posts nothing.
        for (const char* c = e.text.text; *c != '\0'; ++c)
          if (static_cast<unsigned char>(*c) < 128) post(MESSAGE_CHARACTER, *c);
        break;
      case SDL_MOUSEMOTION: {
        // SDL's own mask orders the buttons differently, so the bits are rebuilt to match
        // button_bit: left and right held together give 3.
        int32_t bits = 0;
        if (e.motion.state & SDL_BUTTON_LMASK) bits |= 1;
        if (e.motion.state & SDL_BUTTON_RMASK) bits |= 2;
        if (e.motion.state & SDL_BUTTON_MMASK) bits |= 4;
        post(MESSAGE_MOUSE_MOVE, e.motion.x, e.motion.y, bits);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (button_bit(e.button.button) != 0) post(MESSAGE_BUTTON_DOWN, e.button.x, e.button.y, button_bit(e.button.button));
        break;
      case SDL_MOUSEBUTTONUP:
        if (button_bit(e.button.button) != 0) post(MESSAGE_BUTTON_UP, e.button.x, e.button.y, button_bit(e.button.button));
        break;
      default: break;
    }
  }
};

}  // namespace

WINDOW_BACKEND& sdl_window_backend() {
  static SDL_WINDOW_BACKEND backend;
  return backend;
}

}  // namespace platform
