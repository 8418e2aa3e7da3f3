/*
 * Answers the program's display calls from fixed tables and the CPU rasteriser, without querying a
 * real graphics driver. A DIRECT_DRAW holds the window, the exclusive flag and the mode, and these
 * decide the size and format of the surfaces made from it. Control runs from creating it, through
 * cooperative level and display mode, to the surfaces, then a 3D device on a render target, and at
 * last a present that shows the primary in the window. Viewports act on the device only once made
 * current. One shared set of fault settings can make chosen steps fail.
 */
#include "platform/display_device.h"

#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/device_rasteriser.h"
#include "platform/input_devices.h"

namespace platform {
namespace {

// The mode used outside exclusive full screen; it is a constant and not read from the actual
// desktop.
constexpr DISPLAY_MODE DESKTOP_MODE{1280, 1024, 16};
// Each size is offered at 8, 16 and 32 bits, so these 7 rows give 21 modes. A mode absent here
// cannot be set.
constexpr int32_t MODE_SIZES[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864},
                                     {1280, 1024}, {1600, 1200}, {1600, 1280}};

// The stamp is exactly 15 characters, so it fills bytes 0 to 14 without its terminator and the tag
// takes byte 15. Ids differ in that byte alone, so each tag must be unique.
DEVICE_ID make_id(uint8_t tag) {
  DEVICE_ID id;
  const char* stamp = "TRYZONE-CPU-DEV";
  std::memcpy(id.bytes, stamp, 15);
  id.bytes[15] = tag;
  return id;
}

const DEVICE_ID SECONDARY_DRIVER_ID = make_id(0x10);
const DEVICE_ID HARDWARE_DEVICE_ID = make_id(1);
const DEVICE_ID EMULATION_DEVICE_ID = make_id(2);
const DEVICE_ID SECONDARY_DEVICE_ID = make_id(3);

DEVICE_3D_DESC cpu_device_desc(bool perspective) {
  DEVICE_3D_DESC d;
  // Marks the description as filled in. direct3d_create_device reads this flag to tell a hardware
  // entry from an emulated one.
  d.any = true;
  d.texture_perspective = perspective;
  d.render_16 = true;
  d.render_32 = true;
  d.needs_z_buffer = true;
  return d;
}

// Depths other than 32 and 16 fall through to a plain 8-bit format with no channel layout set.
PIXEL_FORMAT format_for_bits(int32_t bits) {
  if (bits == 32) return pixel_format_x888();
  if (bits == 16) return pixel_format_565();
  PIXEL_FORMAT f;
  f.bits = 8;
  return f;
}

// Uses up one planned failure. A counter of 2 fails two calls, then stays at 0 and lets the rest
// through.
bool fault_hits(int32_t& counter) {
  if (counter <= 0) return false;
  --counter;
  return true;
}

}  // namespace

// Starts windowed, in the desktop mode and with one reference for the caller.
struct DIRECT_DRAW {
  bool secondary = false;
  int32_t references = 1;
  WINDOW* window = nullptr;
  bool exclusive = false;
  DISPLAY_MODE mode = DESKTOP_MODE;
};

struct CLIPPER {
  WINDOW* window = nullptr;
};

// Holds values until device_set_current_viewport copies them to the device. The device pointer
// takes no reference.
struct VIEWPORT_3D {
  DEVICE_3D* device = nullptr;
  int32_t x = 0, y = 0, width = 0, height = 0;
  float min_z = 0.0f, max_z = 1.0f;
};

bool device_id_equal(const DEVICE_ID& a, const DEVICE_ID& b) { return std::memcmp(a.bytes, b.bytes, 16) == 0; }

// Returns the one shared record by reference; fault_hits counts down directly in it.
DISPLAY_FAULTS& display_faults() {
  static DISPLAY_FAULTS faults;
  return faults;
}

void display_faults_reset() {
  display_faults() = DISPLAY_FAULTS{};
  // Planned lock failures are kept with the surfaces and not in DISPLAY_FAULTS, so they need
  // clearing separately.
  surface_fail_next_locks(0);
}

// Reads a comma-separated list of name or name=count, as in "device_create_fails=2,lost_surfaces",
// where a bare name counts as 1. Faults not named keep their present setting, and null changes
// nothing. A bad item returns false with no fault changed.
bool display_faults_parse(const char* text) {
  if (text == nullptr) return true;
  DISPLAY_FAULTS next = display_faults();
  // -1 means the item was not given, since 0 is a valid count that cancels planned failures.
  int32_t locks = -1;
  int32_t keyboard_fails = -1;
  const char* p = text;
  while (*p != '\0') {
    const char* end = std::strchr(p, ',');
    const size_t length = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
    std::string item(p, length);
    p += length;
    if (*p == ',') ++p;
    // Skips empty items, so doubled or trailing commas are accepted.
    if (item.empty()) continue;
    int32_t count = 1;
    const size_t equals = item.find('=');
    if (equals != std::string::npos) {
      const std::string number = item.substr(equals + 1);
      char* stop = nullptr;
      const long value = std::strtol(number.c_str(), &stop, 10);
      // Rejects an empty number, trailing characters and values outside 0 to 1000000. The upper
      // limit also keeps the conversion to int32_t exact.
      if (number.empty() || *stop != '\0' || value < 0 || value > 1000000) return false;
      count = static_cast<int32_t>(value);
      item.resize(equals);
    }
    if (item == "no_hardware" || item == "no_hardware_device") next.no_hardware = count != 0;
    else if (item == "device_create_fails") next.device_create_fails = count;
    else if (item == "desktop_8bit") next.desktop_8bit = count != 0;
    else if (item == "out_of_video_memory") next.out_of_video_memory = count;
    else if (item == "lost_surfaces") next.lost_surfaces = count;
    else if (item == "lock_fails") locks = count;
    else if (item == "secondary_driver") next.secondary_driver = count != 0;
    else if (item == "keyboard_acquire_fails") keyboard_fails = count;
    else return false;
  }
  // Nothing is applied until the whole text has been read, which is what keeps a bad list from
  // taking partial effect.
  display_faults() = next;
  if (locks >= 0) surface_fail_next_locks(locks);
  if (keyboard_fails >= 0) input_fail_next_keyboard_acquires(keyboard_fails);
  return true;
}

void display_faults_from_environment() {
  static bool read = false;
  // The backend is tested before read is set, so a call made while another backend is active does
  // not use up the single reading.
  if (read || backend_kind() != BACKEND_KIND::headless) return;
  read = true;
  const char* text = std::getenv("TRYZONE_FAULTS");
  if (text != nullptr && !display_faults_parse(text))
    std::fprintf(stderr, "TRYZONE_FAULTS: cannot read \"%s\"; no faults injected\n", text);
}

RESULT display_enumerate_drivers(std::vector<DISPLAY_DRIVER_ENTRY>* out) {
  if (out == nullptr) return RESULT_INVALID_ARGUMENT;
  // Runs before the list is built, because the environment may switch on the secondary driver
  // tested below.
  display_faults_from_environment();
  out->clear();
  DISPLAY_DRIVER_ENTRY primary;
  primary.primary = true;
  primary.description = "Primary Display Driver";
  primary.name = "display";
  out->push_back(primary);
  if (display_faults().secondary_driver) {
    DISPLAY_DRIVER_ENTRY second;
    second.id = SECONDARY_DRIVER_ID;
    second.description = "Secondary 3D Accelerator";
    second.name = "accelerator";
    second.monitor = 1;
    out->push_back(second);
  }
  return RESULT_OK;
}

// A null driver selects the primary. A given id must be the secondary driver's, and only while
// that fault setting is on; otherwise the result is RESULT_NOT_FOUND with *out null.
RESULT direct_draw_create(const DEVICE_ID* driver, DIRECT_DRAW** out) {
  if (out == nullptr) return RESULT_INVALID_ARGUMENT;
  *out = nullptr;
  bool secondary = false;
  if (driver != nullptr) {
    if (!display_faults().secondary_driver || !device_id_equal(*driver, SECONDARY_DRIVER_ID)) return RESULT_NOT_FOUND;
    secondary = true;
  }
  DIRECT_DRAW* d = new DIRECT_DRAW();
  d->secondary = secondary;
  d->mode = DESKTOP_MODE;
  if (display_faults().desktop_8bit) d->mode.bits = 8;
  *out = d;
  return RESULT_OK;
}

int32_t direct_draw_release(DIRECT_DRAW* draw) {
  if (draw == nullptr) return 0;
  const int32_t left = --draw->references;
  if (left <= 0) delete draw;
  return left > 0 ? left : 0;
}

// Hardware and emulation receive the same capabilities, and either pointer may be null. The
// secondary driver reports that it cannot render in a window. Video memory is 64 << 20, or
// 67108864 bytes.
void direct_draw_caps(DIRECT_DRAW* draw, DISPLAY_CAPS* hardware, DISPLAY_CAPS* emulation) {
  DISPLAY_CAPS caps;
  caps.any = true;
  caps.can_render_window = draw != nullptr && !draw->secondary;
  caps.can_flip = true;
  caps.has_3d = true;
  caps.video_memory = 64u << 20;
  if (hardware != nullptr) *hardware = caps;
  if (emulation != nullptr) *emulation = caps;
}

// Leaving exclusive mode restores the desktop mode at once. Entering it keeps the current mode
// until direct_draw_set_display_mode is called, and requires a window.
RESULT direct_draw_set_cooperative_level(DIRECT_DRAW* draw, WINDOW* window, bool exclusive_full_screen) {
  if (draw == nullptr) return RESULT_INVALID_ARGUMENT;
  if (exclusive_full_screen && window == nullptr) return RESULT_INVALID_ARGUMENT;
  draw->window = window;
  draw->exclusive = exclusive_full_screen;
  if (!exclusive_full_screen) {
    draw->mode = DESKTOP_MODE;
    if (display_faults().desktop_8bit) draw->mode.bits = 8;
  }
  return RESULT_OK;
}

RESULT direct_draw_enumerate_modes(DIRECT_DRAW* draw, std::vector<DISPLAY_MODE>* out) {
  if (draw == nullptr || out == nullptr) return RESULT_INVALID_ARGUMENT;
  out->clear();
  for (const auto& size : MODE_SIZES)
    for (int32_t bits : {8, 16, 32}) out->push_back(DISPLAY_MODE{size[0], size[1], bits});
  return RESULT_OK;
}

// Works only after exclusive full screen was chosen, and only for an exact match in the enumerated
// modes; 640 by 480 at 24 bits is unsupported. A refused mode leaves the current one.
RESULT direct_draw_set_display_mode(DIRECT_DRAW* draw, int32_t width, int32_t height, int32_t bits) {
  if (draw == nullptr || !draw->exclusive) return RESULT_INVALID_ARGUMENT;
  std::vector<DISPLAY_MODE> modes;
  direct_draw_enumerate_modes(draw, &modes);
  for (const DISPLAY_MODE& m : modes) {
    if (m.width == width && m.height == height && m.bits == bits) {
      draw->mode = m;
      return RESULT_OK;
    }
  }
  return RESULT_UNSUPPORTED;
}

DISPLAY_MODE direct_draw_display_mode(DIRECT_DRAW* draw) { return draw != nullptr ? draw->mode : DISPLAY_MODE{}; }

RESULT direct_draw_create_surface(DIRECT_DRAW* draw, const SURFACE_DESC& requested, int32_t back_buffers, SURFACE** out) {
  if (draw == nullptr || out == nullptr) return RESULT_INVALID_ARGUMENT;
  *out = nullptr;
  SURFACE_DESC desc = requested;
  if ((desc.caps & SURFACE_PRIMARY) != 0) {
    // Full screen the primary is the display; in a window it is the window's client area.
    desc.width = draw->mode.width;
    desc.height = draw->mode.height;
    if (!draw->exclusive && draw->window != nullptr) {
      const RECT_I client = window_client_rect(draw->window);
      desc.width = client.right - client.left;
      desc.height = client.bottom - client.top;
    }
    desc.format = format_for_bits(draw->mode.bits);
  }
  // A request without a format takes the display's depth.
  if (desc.format.bits == 0) desc.format = format_for_bits(draw->mode.bits);
  // System-memory surfaces do not use up a planned failure, because the caps are tested before
  // fault_hits counts down.
  if ((desc.caps & SURFACE_SYSTEM_MEMORY) == 0 && fault_hits(display_faults().out_of_video_memory))
    return RESULT_OUT_OF_VIDEO_MEMORY;
  // Flipping needs exclusive mode and at least one back buffer.
  if ((desc.caps & SURFACE_FLIPPING) != 0 && (!draw->exclusive || back_buffers < 1)) return RESULT_INVALID_ARGUMENT;
  SURFACE* surface = surface_create(desc);
  if (surface == nullptr) return RESULT_OUT_OF_MEMORY;
  if (back_buffers > 0 && (desc.caps & SURFACE_FLIPPING) != 0) {
    SURFACE_DESC back = desc;
    // The back buffer has the size and format of the primary and keeps its other caps, such as
    // SURFACE_RENDER_TARGET, so a device can draw into it. One is made, however many were asked
    // for.
    back.caps = (desc.caps & ~(SURFACE_PRIMARY | SURFACE_FLIPPING)) | SURFACE_BACK_BUFFER;
    surface->back_buffer = surface_create(back);
  }
  *out = surface;
  return RESULT_OK;
}

RESULT direct_draw_create_clipper(DIRECT_DRAW* draw, WINDOW* window, CLIPPER** out) {
  if (draw == nullptr || out == nullptr) return RESULT_INVALID_ARGUMENT;
  CLIPPER* c = new CLIPPER();
  c->window = window;
  *out = c;
  return RESULT_OK;
}

int32_t clipper_release(CLIPPER* clipper) {
  delete clipper;
  return 0;
}

// The secondary driver offers a single hardware device. The primary lists its hardware device
// first, unless no_hardware is set, and then the emulated one, so it offers at least one. Which of
// the two descriptions is filled tells them apart.
RESULT direct3d_enumerate_devices(DIRECT_DRAW* draw, std::vector<DEVICE_3D_ENTRY>* out) {
  if (draw == nullptr || out == nullptr) return RESULT_INVALID_ARGUMENT;
  out->clear();
  if (draw->secondary) {
    DEVICE_3D_ENTRY e;
    e.id = SECONDARY_DEVICE_ID;
    e.name = "Accelerator HAL";
    e.description = "The secondary driver's CPU device";
    e.hardware = cpu_device_desc(true);
    out->push_back(e);
    return RESULT_OK;
  }
  if (!display_faults().no_hardware) {
    DEVICE_3D_ENTRY e;
    e.id = HARDWARE_DEVICE_ID;
    e.name = "CPU HAL";
    e.description = "CPU rasteriser as a hardware device";
    e.hardware = cpu_device_desc(true);
    out->push_back(e);
  }
  DEVICE_3D_ENTRY e;
  e.id = EMULATION_DEVICE_ID;
  e.name = "CPU Emulation";
  e.description = "CPU rasteriser as software emulation";
  e.emulation = cpu_device_desc(true);
  out->push_back(e);
  return RESULT_OK;
}

// The device id is ignored: each device gets the same two formats, 16-bit depth and 24-bit depth
// in 32-bit pixels.
RESULT direct3d_enumerate_z_formats(DIRECT_DRAW* draw, const DEVICE_ID&, std::vector<PIXEL_FORMAT>* out) {
  if (draw == nullptr || out == nullptr) return RESULT_INVALID_ARGUMENT;
  PIXEL_FORMAT z24{32, 0, 0, 0, 0, 24};
  *out = {pixel_format_z16(), z24};
  return RESULT_OK;
}

RESULT direct3d_create_device(DIRECT_DRAW* draw, const DEVICE_ID& id, SURFACE* target, DEVICE_3D** out) {
  if (draw == nullptr || target == nullptr || out == nullptr) return RESULT_INVALID_ARGUMENT;
  *out = nullptr;
  std::vector<DEVICE_3D_ENTRY> devices;
  // Enumerating again applies the current faults, so an id listed earlier is not found once its
  // device has been switched off.
  direct3d_enumerate_devices(draw, &devices);
  const DEVICE_3D_ENTRY* entry = nullptr;
  for (const DEVICE_3D_ENTRY& e : devices)
    if (device_id_equal(e.id, id)) entry = &e;
  if (entry == nullptr) return RESULT_NOT_FOUND;
  // The target must be made for rendering and have at least 16 bits per pixel, which excludes
  // surfaces in an 8-bit mode.
  if ((target->desc.caps & SURFACE_RENDER_TARGET) == 0 || target->desc.format.bits < 16) return RESULT_INVALID_ARGUMENT;
  const bool hardware = entry->hardware.any;
  // Only hardware devices use up a planned failure, so a caller that falls back to emulation gets
  // through.
  if (hardware && fault_hits(display_faults().device_create_fails)) return RESULT_GENERIC;
  *out = rasteriser_device_create(target, hardware, hardware ? entry->hardware : entry->emulation);
  return *out != nullptr ? RESULT_OK : RESULT_OUT_OF_MEMORY;
}

namespace {

// A loss injected at present takes the whole display chain.
bool inject_loss(SURFACE* primary, SURFACE* back) {
  // Each present that reaches this uses up one planned loss, before any pixels are moved.
  if (!fault_hits(display_faults().lost_surfaces)) return false;
  surface_mark_lost(primary);
  surface_mark_lost(back);
  return true;
}

}  // namespace

// The flip comes first, so the window is shown the primary with the newly drawn picture. A failed
// flip shows nothing.
RESULT display_present_flip(DIRECT_DRAW* draw, SURFACE* primary) {
  if (draw == nullptr || primary == nullptr) return RESULT_INVALID_ARGUMENT;
  if (inject_loss(primary, primary->back_buffer)) return RESULT_SURFACE_LOST;
  const RESULT r = surface_flip(primary);
  if (r == RESULT_OK) window_present_surface(draw->window, primary);
  return r;
}

RESULT display_present_blit(DIRECT_DRAW* draw, SURFACE* primary, const RECT_I& destination, SURFACE* back,
                            const RECT_I& source) {
  if (draw == nullptr || primary == nullptr || back == nullptr) return RESULT_INVALID_ARGUMENT;
  if (inject_loss(primary, back)) return RESULT_SURFACE_LOST;
  // The destination is in desktop coordinates; the primary holds the client area from its origin.
  // A window that has grown since the primary was made shows only what fits.
  const RECT_I origin = window_client_rect(draw->window);
  // With the client area at 100, 50, a destination of 100, 50, 740, 530 becomes 0, 0, 640, 480.
  RECT_I d{destination.left - origin.left, destination.top - origin.top, destination.right - origin.left,
           destination.bottom - origin.top};
  RECT_I s = source;
  // Whatever is cut from the destination is cut from the source by the same number of pixels. A
  // left edge of -10 moves the source 10 to the right; a right edge of 700 on a primary 640 wide
  // takes 60 off the source.
  if (d.left < 0) { s.left -= d.left; d.left = 0; }
  if (d.top < 0) { s.top -= d.top; d.top = 0; }
  if (d.right > primary->desc.width) { s.right -= d.right - primary->desc.width; d.right = primary->desc.width; }
  if (d.bottom > primary->desc.height) { s.bottom -= d.bottom - primary->desc.height; d.bottom = primary->desc.height; }
  RESULT r = RESULT_OK;
  // With nothing left to copy the result stays RESULT_OK, and the primary is shown again as it is.
  if (d.right > d.left && d.bottom > d.top) {
    r = pixel_format_equal(primary->desc.format, back->desc.format) ? surface_blit(primary, &d, back, &s)
                                                                    : surface_copy_between_formats(primary, &d, back, &s);
  }
  if (r == RESULT_OK) window_present_surface(draw->window, primary);
  return r;
}

RESULT viewport_create(DEVICE_3D* device, VIEWPORT_3D** out) {
  if (device == nullptr || out == nullptr) return RESULT_INVALID_ARGUMENT;
  VIEWPORT_3D* v = new VIEWPORT_3D();
  v->device = device;
  *out = v;
  return RESULT_OK;
}

int32_t viewport_release(VIEWPORT_3D* viewport) {
  delete viewport;
  return 0;
}

// Changes the stored values only. To affect drawing, device_set_current_viewport must be called
// afterwards, again after each change. Empty sizes are refused and leave the old values.
RESULT viewport_set(VIEWPORT_3D* viewport, int32_t x, int32_t y, int32_t width, int32_t height, float min_z, float max_z) {
  if (viewport == nullptr || width <= 0 || height <= 0) return RESULT_INVALID_ARGUMENT;
  viewport->x = x;
  viewport->y = y;
  viewport->width = width;
  viewport->height = height;
  viewport->min_z = min_z;
  viewport->max_z = max_z;
  return RESULT_OK;
}

RESULT device_set_current_viewport(DEVICE_3D* device, VIEWPORT_3D* viewport) {
  // A viewport can be made current only on the device it was created for.
  if (device == nullptr || viewport == nullptr || viewport->device != device) return RESULT_INVALID_ARGUMENT;
  rasteriser_set_viewport(device, viewport->x, viewport->y, viewport->width, viewport->height);
  return RESULT_OK;
}

// The rectangles are in target coordinates and are not moved or cut by the viewport, which only
// supplies the device. A count of 0 clears nothing and succeeds. The first failure ends the loop,
// leaving earlier rectangles cleared.
RESULT viewport_clear2(VIEWPORT_3D* viewport, int32_t count, const RECT_I* rects, uint32_t flags, uint32_t colour,
                       float z, uint32_t) {
  if (viewport == nullptr || count < 0 || (count > 0 && rects == nullptr)) return RESULT_INVALID_ARGUMENT;
  for (int32_t i = 0; i < count; ++i) {
    const RESULT r = rasteriser_clear(viewport->device, rects[i], flags, colour, z);
    if (r != RESULT_OK) return r;
  }
  return RESULT_OK;
}

}  // namespace platform
