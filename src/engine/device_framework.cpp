/*
 * Keeps one process-wide record of the display drivers, their 3D devices and modes, and builds or
 * tears down the surfaces, device and viewport for the current choice. That choice is a chain of
 * indices (driver, device within the driver, mode within the device), so enumeration has to run
 * before selection, and selection before creation. device_setup runs the three in that order, with
 * a saved record steering the selection, and then copies the resulting pointers into the driver
 * context. Resizes, the 16-bit switch and the dialog go through device_recreate, which releases
 * everything before building again. Failures travel as framework codes and end in a message box.
 */
#include "engine/device_framework.h"

#include <cstdio>
#include <cstring>

#include "core/file_io.h"
#include "engine/gl_context.h"
#include "engine/texture_container_list.h"
#include "engine/window_shell.h"
#include "platform/driver_choice_dialog.h"
#include "platform/file_system.h"
#include "platform/system.h"

using namespace platform;

namespace {

constexpr const char* FRAMEWORK_TITLE = "Tryzone";
constexpr const char* DIALOG_TITLE = "Select New Direct3D Driver";

// Holds what one creation run has made. framework_release resets it as a whole except for the
// window, and a failed creation leaves it partly filled until that release.
struct FRAMEWORK_STATE {
  WINDOW* window = nullptr;
  bool full_screen = false;
  int32_t width = 0, height = 0;
  // In full screen screen_rect is the mode's size from 0,0 and in a window it is the client
  // rectangle; viewport_rect starts at 0,0 in both cases.
  RECT_I screen_rect, viewport_rect;
  SURFACE* primary = nullptr;
  SURFACE* back_buffer = nullptr;
  SURFACE* z_buffer = nullptr;
  // The same surface as back_buffer, held through a second reference so that each pointer is
  // released on its own.
  SURFACE* render_target = nullptr;
  CLIPPER* clipper = nullptr;
  DIRECT_DRAW* draw = nullptr;
  DEVICE_3D* device = nullptr;
  VIEWPORT_3D* viewport = nullptr;
  DEVICE_3D_DESC device_desc;
  bool z_in_video_memory = false;
  PIXEL_FORMAT z_format;
};

// Outlives the device: the lists, the choice and the wanted window mode stay here while
// FRAMEWORK_STATE is torn down and rebuilt.
struct FRAMEWORK {
  std::vector<DRIVER_RECORD> drivers;
  // Index into drivers, or -1 for none. Each driver record carries its own device index and each
  // device its own mode index.
  int32_t current_driver = -1;
  // Set when the last enumeration met a reference device that the confirm callback let through; it
  // decides which error code a failed selection returns.
  bool reference_seen = false;
  // The wanted presentation, 0 for full screen. create_device_now goes by this value and not by
  // the windowed field of the device record.
  int32_t windowed = 0;
  int32_t use_z_buffer = 1;
  int32_t second_flag = 1;
  // Once the software device has been forced, a re-enumeration keeps to software devices.
  bool software_forced = false;
  FRAMEWORK_STATE state;
  // Remembered so that device_recreate, which gets just a window, can hand over the new pointers.
  DRIVER_CONTEXT* context = nullptr;
  DEVICE_RELEASE_HOOK release_hook = nullptr;
  int32_t dialog_depth = 0;
};

FRAMEWORK& fw() {
  static FRAMEWORK f;
  return f;
}

// Zeroes the whole buffer and copies at most capacity - 1 characters, so the text is terminated: a
// 45-character description keeps 39 in a 40-byte field. The zero fill also matters because the
// description array goes to the config file whole.
void copy_text(char* out, size_t capacity, const std::string& text) {
  std::memset(out, 0, capacity);
  std::strncpy(out, text.c_str(), capacity - 1);
}

// Gives null when the index is out of range, as after a failed enumeration. The pointer goes into
// the drivers vector, so it must not be kept across enumerate_devices.
DRIVER_RECORD* current_driver() {
  FRAMEWORK& f = fw();
  if (f.current_driver < 0 || f.current_driver >= static_cast<int32_t>(f.drivers.size())) return nullptr;
  return &f.drivers[static_cast<size_t>(f.current_driver)];
}

DEVICE_RECORD* current_device_record() {
  DRIVER_RECORD* d = current_driver();
  if (d == nullptr || d->current_device < 0 || d->current_device >= static_cast<int32_t>(d->devices.size())) return nullptr;
  return &d->devices[static_cast<size_t>(d->current_device)];
}

// Does no range check: both indices must come from the current lists. The device's mode index is
// left as it is.
void make_current(int32_t driver, int32_t device) {
  fw().current_driver = driver;
  fw().drivers[static_cast<size_t>(driver)].current_device = device;
}

// A failed step's code, the general failure read as the generic initialisation error.
uint32_t step_code(RESULT r, uint32_t code) { return r == RESULT_GENERIC ? FW_GENERIC_INIT : code; }

// Saves full-screen choices only; in a window the file keeps its earlier record. A missing file is
// not created here, since device_setup makes an empty one and has already told the user if that
// failed.
void write_config_if_present() {
  if (!file_exists(DEVICE_CONFIG_FILE) || fw().windowed != 0) return;
  const DRIVER_RECORD* driver = current_driver();
  const DEVICE_RECORD* device = current_device_record();
  if (driver == nullptr || device == nullptr || device->modes.empty()) return;
  DEVICE_CONFIG config;
  std::memcpy(config.driver_description, driver->description, sizeof config.driver_description);
  std::memcpy(config.mode_text, device->modes[static_cast<size_t>(device->current_mode)].text, sizeof config.mode_text);
  config.windowed = 0;
  config.valid = 1;
  uint8_t bytes[DEVICE_CONFIG_SIZE];
  device_config_to_bytes(config, bytes);
  file_write(DEVICE_CONFIG_FILE, bytes, DEVICE_CONFIG_SIZE);
}

// Copies bare pointers without adding references, so they are stale after framework_release until
// this runs again on the new device.
void hand_to_context(DRIVER_CONTEXT* c) {
  if (c == nullptr) return;
  const FRAMEWORK_STATE& s = fw().state;
  c->front_surface = s.primary;
  c->back_surface = s.render_target;
  c->direct3d = s.draw;
  c->device = s.device;
  c->viewport = s.viewport;
  c->full_screen = fw().windowed != 0 ? 0 : 1;
  c->width = s.width;
  c->height = s.height;
  const DEVICE_RECORD* device = current_device_record();
  // A hardware device counts here only if it also offers perspective-correct texturing.
  c->has_3d_device = device != nullptr && device->hardware != 0 && s.device_desc.texture_perspective ? 1 : 0;
}

// Builds everything for the current choice and stops at the first failing step with that step's
// code. What was made up to then stays in the state, and the caller must call framework_release
// before another try.
uint32_t create_device_now() {
  FRAMEWORK& f = fw();
  FRAMEWORK_STATE& s = f.state;
  const DRIVER_RECORD* driver = current_driver();
  DEVICE_RECORD* device = current_device_record();
  if (driver == nullptr || device == nullptr) return FW_NO_3D_DEVICE;
  const bool full_screen = f.windowed == 0;
  s.window = window_shell().window;
  s.full_screen = full_screen;
  s.device_desc = device->desc;

  // A driver without an id is the primary display, which is asked for with a null id.
  RESULT r = direct_draw_create(driver->has_id ? &driver->id : nullptr, &s.draw);
  if (r != RESULT_OK) return step_code(r, FW_NO_DIRECTDRAW);
  // DirectDraw wants the cooperative level set before the display mode changes or surfaces are
  // created.
  r = direct_draw_set_cooperative_level(s.draw, s.window, full_screen);
  if (r != RESULT_OK) return step_code(r, FW_NO_COOPERATIVE_LEVEL);

  std::vector<DEVICE_3D_ENTRY> entries;
  r = direct3d_enumerate_devices(s.draw, &entries);
  if (r != RESULT_OK) return step_code(r, FW_NO_DIRECT3D);
  bool found = false;
  // The device was chosen from an earlier enumeration, so its id is looked up again on this new
  // DirectDraw object.
  for (const DEVICE_3D_ENTRY& e : entries) found = found || device_id_equal(e.id, device->id);
  if (!found) return FW_NO_DIRECT3D;
  s.z_in_video_memory = device->hardware != 0;
  std::vector<PIXEL_FORMAT> z_formats;
  direct3d_enumerate_z_formats(s.draw, device->id, &z_formats);
  bool have_z = false;
  for (const PIXEL_FORMAT& z : z_formats) {
    // Formats without depth bits are passed over, and the first one of 16 bits in total ends the
    // search. Without such a format the last one with depth wins: from 32 then 24 bits, the 24-bit
    // format is kept.
    if (z.z_bits == 0) continue;
    s.z_format = z;
    have_z = true;
    if (z.bits == 16) break;
  }
  if (!have_z) return FW_NO_Z_BUFFER;

  if (full_screen) {
    // Relies on enumeration having dropped devices without modes, so that current_mode points at
    // an existing entry.
    const MODE_RECORD& mode = device->modes[static_cast<size_t>(device->current_mode)];
    r = direct_draw_set_display_mode(s.draw, mode.mode.width, mode.mode.height, mode.mode.bits);
    if (r != RESULT_OK) return step_code(r, FW_BAD_DISPLAY_MODE);
    s.width = mode.mode.width;
    s.height = mode.mode.height;
    s.screen_rect = RECT_I{0, 0, s.width, s.height};
    SURFACE_DESC desc;
    desc.caps = SURFACE_PRIMARY | SURFACE_FLIPPING | SURFACE_RENDER_TARGET;
    r = direct_draw_create_surface(s.draw, desc, 1, &s.primary);
    // Returned as it is, because step_code would turn it into FW_NO_PRIMARY and lose the reason.
    if (r == RESULT_OUT_OF_VIDEO_MEMORY) return RESULT_OUT_OF_VIDEO_MEMORY;
    if (r != RESULT_OK) return step_code(r, FW_NO_PRIMARY);
    s.back_buffer = s.primary->back_buffer;
    if (s.back_buffer == nullptr) return FW_NO_BACK_BUFFER;
    // The back buffer came with the primary's flipping chain; the extra reference lets
    // framework_release drop it the same way as the separately created one of a window.
    surface_add_reference(s.back_buffer);
  } else {
    const RECT_I client = window_client_rect(s.window);
    s.width = client.right - client.left;
    s.height = client.bottom - client.top;
    s.screen_rect = client;
    SURFACE_DESC desc;
    desc.caps = SURFACE_PRIMARY;
    r = direct_draw_create_surface(s.draw, desc, 0, &s.primary);
    if (r != RESULT_OK) return step_code(r, FW_NO_PRIMARY);
    r = direct_draw_create_clipper(s.draw, s.window, &s.clipper);
    if (r != RESULT_OK) return step_code(r, FW_NO_CLIPPER);
    // A window's back buffer is 16-bit whatever the desktop: the software renderer and the
    // snapshot both read it as 16-bit pixels.
    SURFACE_DESC back;
    back.width = s.width;
    back.height = s.height;
    back.format = pixel_format_565();
    back.caps = SURFACE_OFFSCREEN | SURFACE_RENDER_TARGET;
    r = direct_draw_create_surface(s.draw, back, 0, &s.back_buffer);
    if (r != RESULT_OK) return step_code(r, FW_NO_BACK_BUFFER);
  }
  s.render_target = s.back_buffer;
  surface_add_reference(s.render_target);
  s.viewport_rect = RECT_I{0, 0, s.width, s.height};

  // A device that does not ask for a z-buffer gets none, and framework_z_buffer then returns null.
  if (f.use_z_buffer != 0 && device->desc.needs_z_buffer) {
    SURFACE_DESC z;
    z.width = s.width;
    z.height = s.height;
    z.format = s.z_format;
    // For a software device the z-buffer is placed in system memory.
    z.caps = SURFACE_Z_BUFFER | (s.z_in_video_memory ? 0u : static_cast<uint32_t>(SURFACE_SYSTEM_MEMORY));
    r = direct_draw_create_surface(s.draw, z, 0, &s.z_buffer);
    if (r == RESULT_OUT_OF_VIDEO_MEMORY) return RESULT_OUT_OF_VIDEO_MEMORY;
    if (r != RESULT_OK) return step_code(r, FW_NO_Z_BUFFER);
    // Joined to the render target before the device is created on it, as Direct3D expects.
    // framework_release clears this link again.
    s.render_target->attached_z = s.z_buffer;
  }
  // Asked after any mode switch, so in full screen it sees the new mode and in a window the
  // desktop depth.
  if (direct_draw_display_mode(s.draw).bits <= 8) return FW_NEEDS_16_BIT_DESKTOP;

  r = direct3d_create_device(s.draw, device->id, s.render_target, &s.device);
  if (r != RESULT_OK) return step_code(r, FW_NO_3D_DEVICE);
  r = viewport_create(s.device, &s.viewport);
  if (r != RESULT_OK) return step_code(r, FW_NO_VIEWPORT);
  r = viewport_set(s.viewport, 0, 0, s.width, s.height, 0.0f, 1.0f);
  // The viewport becomes current only if its rectangle and 0 to 1 depth range were accepted; both
  // failures share one code.
  if (r == RESULT_OK) r = device_set_current_viewport(s.device, s.viewport);
  if (r != RESULT_OK) return step_code(r, FW_NO_VIEWPORT);
  return 0;
}

// Each round tries the current choice, then enumerates afresh and tries what that selects, which
// may differ from a saved or dialog choice. If a hardware device fails both times, the user is
// told and the next round starts with a software device. A software device failing its second try
// ends the loop, so it cannot run on.
uint32_t create_with_fallback() {
  FRAMEWORK& f = fw();
  for (;;) {
    uint32_t code = create_device_now();
    if (code == 0) break;
    framework_release();
    enumerate_devices(nullptr);
    code = create_device_now();
    if (code == 0) break;
    const DEVICE_RECORD* device = current_device_record();
    if (device == nullptr || device->hardware == 0) {
      framework_release();
      return code;
    }
    framework_error_box(code, 2);
    framework_release();
    // Set before the next round so that its re-enumeration does not pick the hardware device
    // again.
    f.software_forced = true;
    if (select_device(SELECT_SOFTWARE_ONLY, nullptr) != 0) return code;
  }
  FRAMEWORK_STATE& s = f.state;
  // The device is new, so textures and the filter and render states have to be put on it again
  // after each creation.
  texture_list_restore_all(s.device);
  device_set_stage_state(s.device, 0, SS_MIN_FILTER, FILTER_LINEAR);
  device_set_stage_state(s.device, 0, SS_MAG_FILTER, FILTER_LINEAR);
  device_set_render_state(s.device, RS_DITHER, 1);
  device_set_render_state(s.device, RS_TEXTURE_PERSPECTIVE, 1);
  device_set_render_state(s.device, RS_SPECULAR, 0);
  return 0;
}

// Stops at the terminator or at the limit, so text read from a file may fill its field without a
// terminator.
bool text_equal(const char* a, const char* b, size_t limit) { return std::strncmp(a, b, limit) == 0; }

}  // namespace

// The record holds the description at 0, the mode text at 40, windowed at 88 and valid at 92. A
// 50-byte file gives the full description, ten characters of mode text, and zero for both numbers,
// so it counts as not valid.
DEVICE_CONFIG device_config_from_bytes(const uint8_t* bytes, int32_t size) {
  uint8_t record[DEVICE_CONFIG_SIZE] = {};
  if (bytes != nullptr && size > 0) std::memcpy(record, bytes, static_cast<size_t>(size < DEVICE_CONFIG_SIZE ? size : DEVICE_CONFIG_SIZE));
  DEVICE_CONFIG c;
  std::memcpy(c.driver_description, record, 40);
  std::memcpy(c.mode_text, record + 40, 48);
  // Assembles the value from bytes, lowest first, so the file does not depend on the machine's
  // byte order. Widening to unsigned before the shift keeps a high top byte from overflowing a
  // signed int.
  auto read_i32 = [&](int at) {
    return static_cast<int32_t>(static_cast<uint32_t>(record[at]) | (static_cast<uint32_t>(record[at + 1]) << 8) |
                                (static_cast<uint32_t>(record[at + 2]) << 16) | (static_cast<uint32_t>(record[at + 3]) << 24));
  };
  c.windowed = read_i32(88);
  c.valid = read_i32(92);
  return c;
}

DEVICE_CONFIG read_device_config(const char* path) {
  uint8_t bytes[DEVICE_CONFIG_SIZE] = {};
  int32_t size = 0;
  const FILE_HANDLE handle = file_open_read(path);
  if (handle != INVALID_FILE_HANDLE) {
    size = file_handle_read(handle, bytes, DEVICE_CONFIG_SIZE);
    file_close(handle);
  }
  // A negative read count is treated as nothing read, which gives the zeroed record.
  return device_config_from_bytes(bytes, size > 0 ? size : 0);
}

// The reverse of device_config_from_bytes; 40 + 48 + 4 + 4 fills all 96 bytes, so the caller's
// buffer needs no clearing.
void device_config_to_bytes(const DEVICE_CONFIG& c, uint8_t out[DEVICE_CONFIG_SIZE]) {
  std::memcpy(out, c.driver_description, 40);
  std::memcpy(out + 40, c.mode_text, 48);
  auto write_i32 = [&](int at, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(u >> (8 * i));
  };
  write_i32(88, c.windowed);
  write_i32(92, c.valid);
}

// Rebuilds the driver list from nothing, so earlier record pointers and indices are void
// afterwards. Each display is opened briefly to read its caps, devices and modes, and drivers or
// devices left without a usable mode are dropped. The result is that of the closing select_device
// call.
uint32_t enumerate_devices(DEVICE_CONFIRM_CALLBACK confirm) {
  FRAMEWORK& f = fw();
  f.drivers.clear();
  f.current_driver = -1;
  f.reference_seen = false;
  std::vector<DISPLAY_DRIVER_ENTRY> entries;
  if (display_enumerate_drivers(&entries) != RESULT_OK) return FW_NO_LIBRARY;
  int32_t desktop_bits = 0;
  bool any_device = false;
  for (const DISPLAY_DRIVER_ENTRY& entry : entries) {
    DIRECT_DRAW* draw = nullptr;
    // A display that cannot be opened is left out without failing the whole enumeration.
    if (direct_draw_create(entry.primary ? nullptr : &entry.id, &draw) != RESULT_OK) continue;
    DRIVER_RECORD driver;
    driver.has_id = !entry.primary;
    driver.id = entry.id;
    copy_text(driver.description, sizeof driver.description, entry.description);
    copy_text(driver.name, sizeof driver.name, entry.name);
    driver.monitor = entry.monitor;
    direct_draw_caps(draw, &driver.hardware_caps, &driver.emulation_caps);
    if (entry.primary) desktop_bits = direct_draw_display_mode(draw).bits;
    // Depth is compared with the entry's own display, so a secondary display is not measured by
    // the primary's setting.
    const int32_t desktop = entry.primary ? desktop_bits : direct_draw_display_mode(draw).bits;
    std::vector<DEVICE_3D_ENTRY> devices;
    std::vector<DISPLAY_MODE> modes;
    direct3d_enumerate_devices(draw, &devices);
    direct_draw_enumerate_modes(draw, &modes);
    int32_t first_hardware = -1;
    for (const DEVICE_3D_ENTRY& e : devices) {
      if (e.null_device) continue;
      DEVICE_RECORD device;
      device.id = e.id;
      copy_text(device.name, sizeof device.name, e.name);
      device.hardware = e.hardware.any ? 1 : 0;
      device.desc = e.hardware.any ? e.hardware : e.emulation;
      device.reference = e.reference ? 1 : 0;
      // Software devices are listed under the primary driver only.
      if (!entry.primary && device.hardware == 0) continue;
      // Noted before the callback and the mode filter, so the final error can tell devices that
      // were all turned down from no devices found.
      any_device = true;
      // The callback sees the identity and description, but the modes and window fields are still
      // at their defaults.
      if (confirm != nullptr && confirm(device) == 0) continue;
      if (e.reference) f.reference_seen = true;
      for (const DISPLAY_MODE& m : modes) {
        if (m.width < 640 || m.height < 480) continue;
        // 16 and 32 bits need the device's matching render flag and 8 bits is refused. Other
        // depths, such as 24, pass without a check.
        const bool depth_ok = (m.bits == 16 && device.desc.render_16) || (m.bits == 32 && device.desc.render_32) ||
                              (m.bits != 16 && m.bits != 32 && m.bits != 8);
        if (!depth_ok) continue;
        MODE_RECORD mode;
        mode.mode = m;
        std::snprintf(mode.text, sizeof mode.text, "%ld x %ld x %ld", static_cast<long>(m.width),
                      static_cast<long>(m.height), static_cast<long>(m.bits));
        // The size before the push is the index this mode is about to get. Without a 640 x 480 x
        // 16 mode the index stays 0, the first accepted mode.
        if (m.width == 640 && m.height == 480 && m.bits == 16) device.current_mode = static_cast<int32_t>(device.modes.size());
        // Set from accepted modes only, so a device that cannot render at the desktop's depth is
        // later refused for a window.
        if (m.bits == desktop) device.desktop_depth = 1;
        device.modes.push_back(mode);
      }
      if (device.modes.empty()) continue;
      // Windowing needs both the driver's cap and a mode at desktop depth; the preset to windowed
      // is given to the primary display alone.
      if (driver.hardware_caps.can_render_window && device.desktop_depth != 0) {
        device.can_window = 1;
        if (entry.primary) device.windowed = 1;
      }
      if (device.hardware != 0 && first_hardware < 0) first_hardware = static_cast<int32_t>(driver.devices.size());
      driver.devices.push_back(device);
    }
    // This object served just to query the display; create_device_now opens its own.
    direct_draw_release(draw);
    if (driver.devices.empty()) continue;
    driver.current_device = first_hardware >= 0 ? first_hardware : 0;
    f.drivers.push_back(driver);
    // Taken after the push, because skipped drivers make the position in this list differ from
    // that in entries.
    if (entry.primary) f.current_driver = static_cast<int32_t>(f.drivers.size()) - 1;
  }
  if (f.drivers.empty()) return any_device ? FW_NO_COMPATIBLE : FW_NO_DEVICES;
  if (f.current_driver < 0) f.current_driver = 0;
  // Usually replaces the preset choice made above. software_forced outlives the enumeration and
  // keeps hardware devices out.
  return select_device(f.software_forced ? static_cast<uint32_t>(SELECT_SOFTWARE_ONLY) : 0u, nullptr);
}

// Works in two ways. With any of the four filter flags it takes the first device in list order
// that meets all of those given, and ignores the other two flags. Without them it runs the
// preference passes below. On failure the earlier choice stands, which device_setup relies on when
// it ignores the result.
uint32_t select_device(uint32_t flags, const DEVICE_CONFIG* config) {
  FRAMEWORK& f = fw();
  if (f.drivers.empty()) return FW_NO_DEVICES;
  const int32_t driver_count = static_cast<int32_t>(f.drivers.size());
  if ((flags & (SELECT_EMULATION | SELECT_REFERENCE | SELECT_FROM_RECORD | SELECT_SECONDARY_DRIVER)) != 0) {
    for (int32_t d = 0; d < driver_count; ++d) {
      DRIVER_RECORD& driver = f.drivers[static_cast<size_t>(d)];
      // Secondary means any entry other than the first in the list.
      if ((flags & SELECT_SECONDARY_DRIVER) != 0 && d == 0) continue;
      // A missing config matches no driver, which also keeps the mode comparison below from
      // touching a null pointer.
      if ((flags & SELECT_FROM_RECORD) != 0 &&
          (config == nullptr || !text_equal(driver.description, config->driver_description, 40)))
        continue;
      for (int32_t i = 0; i < static_cast<int32_t>(driver.devices.size()); ++i) {
        DEVICE_RECORD& device = driver.devices[static_cast<size_t>(i)];
        if ((flags & SELECT_EMULATION) != 0 && device.hardware != 0) continue;
        if ((flags & SELECT_REFERENCE) != 0 && device.reference == 0) continue;
        if ((flags & SELECT_FROM_RECORD) != 0) {
          int32_t found = -1;
          for (int32_t m = 0; m < static_cast<int32_t>(device.modes.size()) && found < 0; ++m)
            if (text_equal(device.modes[static_cast<size_t>(m)].text, config->mode_text, 48)) found = m;
          // A device without the recorded mode is passed over, so description and mode must both
          // match before anything is changed.
          if (found < 0) continue;
          device.current_mode = found;
        }
        make_current(d, i);
        return 0;
      }
    }
    return FW_NOTHING_SELECTED;
  }
  for (DRIVER_RECORD& driver : f.drivers)
    for (DEVICE_RECORD& device : driver.devices) device.desktop_depth = device.desktop_depth != 0 ? 1 : 0;
  struct PASS {
    bool hardware;
    bool windowed;
  };
  // Windowed passes come before full-screen ones, so a software device that can run in a window
  // beats a hardware device that cannot. SELECT_SOFTWARE_ONLY leaves the second and fourth pass.
  const PASS passes[4] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const PASS& pass : passes) {
    if (pass.hardware && (flags & SELECT_SOFTWARE_ONLY) != 0) continue;
    if (pass.windowed && (flags & SELECT_FULL_SCREEN_ONLY) != 0) continue;
    for (int32_t d = 0; d < driver_count; ++d) {
      DRIVER_RECORD& driver = f.drivers[static_cast<size_t>(d)];
      if (pass.windowed && !driver.hardware_caps.can_render_window) continue;
      for (int32_t i = 0; i < static_cast<int32_t>(driver.devices.size()); ++i) {
        DEVICE_RECORD& device = driver.devices[static_cast<size_t>(i)];
        if ((device.hardware != 0) != pass.hardware) continue;
        if (pass.windowed && device.desktop_depth == 0) continue;
        // Marks the record only; the framework's own windowed value is not touched here.
        device.windowed = pass.windowed ? 1 : 0;
        make_current(d, i);
        return 0;
      }
    }
  }
  return f.reference_seen ? FW_NO_COMPATIBLE_3D : FW_NO_COMPATIBLE;
}

// Accepts plain result codes as well as framework codes. Codes without a case, such as
// FW_NO_LIBRARY and FW_NOTHING_SELECTED, get the generic text. The strings are literals, so
// callers neither free nor copy them.
const char* framework_error_text(uint32_t code) {
  switch (code) {
    case 0x8007000Eu: return "Not enough memory!";
    case FW_NO_DEVICES: return "Enumeration failed. Your system may be not\nsupport hardware rendering";
    case FW_NO_COMPATIBLE:
      return "Could not find any compatible devices.\n\nTry enabling the reference rasterizer using\nEnableRefRast.reg.";
    case FW_NO_COMPATIBLE_3D: return "Could not find any compatible Direct3D\ndevices.";
    case 0x81000006u: return "Your system can't support\n hardware rendering";
    case FW_GENERIC_INIT: return "Generic initialization error.\n\nEnable debug output for detailed information.";
    case FW_NO_DIRECTDRAW: return "No DirectDraw";
    case FW_NO_COOPERATIVE_LEVEL: return "Could not set Cooperative Level";
    case FW_NO_DIRECT3D: return "No Direct3D";
    case FW_NO_3D_DEVICE: return "No 3D Device";
    case FW_NO_Z_BUFFER: return "No ZBuffer";
    case FW_NO_VIEWPORT: return "No Viewport";
    case FW_NO_PRIMARY: return "No primary";
    case FW_NO_CLIPPER: return "No Clipper";
    case FW_BAD_DISPLAY_MODE: return "Bad display mode";
    case FW_NO_BACK_BUFFER: return "No backbuffer";
    case FW_NON_ZERO_REFERENCES: return "Nonzerorefcount";
    case FW_NO_RENDER_TARGET: return "No render target";
    case FW_NEEDS_16_BIT_DESKTOP:
      return "This application requires a 16-bit (or higher) display mode\nto run in a window.\n\nPlease switch your "
             "desktop settings accordingly.";
    case FW_NO_CONFIG_FILE: return "Could not create a config file.\n\nyour setings will not be save\n";
    case 0x8876017Cu: return "There was insufficient video memory to use the\nhardware device.";
    default: return "Generic application error.\n\nEnable debug output for detailed information.";
  }
}

// The kind changes just the added sentence and the icon; leaving or switching devices is up to the
// caller.
void framework_error_box(uint32_t code, int32_t kind) {
  std::string text = framework_error_text(code);
  if (kind == 1) text += "\n\nThis sample will now exit.";
  if (kind == 2) text += "\n\nSwitching to software rasterizer.";
  System::message_box(FRAMEWORK_TITLE, text.c_str(), kind == 1 ? MB_ICON_ERROR : MB_ICON_WARNING);
}

// Also runs after a creation that stopped halfway, so some of these pointers can be null. Users of
// the device go before the device, the surfaces follow, and the DirectDraw object that made them
// goes last.
uint32_t framework_release() {
  FRAMEWORK& f = fw();
  FRAMEWORK_STATE& s = f.state;
  // Runs while the device is still alive, so that the hook can let go of things tied to it.
  // Without a device it is not called.
  if (f.release_hook != nullptr && s.device != nullptr) f.release_hook();
  viewport_release(s.viewport);
  device_release(s.device);
  surface_release(s.back_buffer);
  // render_target still holds its own reference at this point, so the surface can be written to;
  // the link must go before the z-buffer does.
  if (s.render_target != nullptr) s.render_target->attached_z = nullptr;
  surface_release(s.render_target);
  surface_release(s.z_buffer);
  surface_release(s.primary);
  clipper_release(s.clipper);
  uint32_t code = 0;
  if (s.draw != nullptr) {
    // Gives up the exclusive full-screen level before the object is released.
    direct_draw_set_cooperative_level(s.draw, nullptr, false);
    // A remaining count means that something still holds the object; the pointer is forgotten all
    // the same and the code reports it.
    if (direct_draw_release(s.draw) != 0) code = FW_NON_ZERO_REFERENCES;
  }
  // The window belongs to the shell, so its pointer is carried over the reset and not released.
  const WINDOW* window = s.window;
  s = FRAMEWORK_STATE{};
  s.window = const_cast<WINDOW*>(window);
  return code;
}

// Enumerates first, because a saved record can be matched only against existing lists. The
// context's full-screen wish applies unless a valid record overrides it, and the context is filled
// only after creation has succeeded.
int32_t device_setup(DRIVER_CONTEXT* context) {
  FRAMEWORK& f = fw();
  f.context = context;
  f.windowed = context->full_screen != 0 ? 0 : 1;
  DEVICE_CONFIG config;
  uint32_t code = enumerate_devices(nullptr);
  if (code != 0) {
    framework_error_box(code, 1);
    return 0;
  }
  if (!file_exists(DEVICE_CONFIG_FILE)) {
    // The empty file reads back as a zeroed, invalid record, and its existence is what allows
    // write_config_if_present to save later. Failing to create it warns the user but does not stop
    // the set-up.
    if (file_write(DEVICE_CONFIG_FILE, "", 0) == 0) framework_error_box(FW_NO_CONFIG_FILE, 0);
  } else {
    config = read_device_config(DEVICE_CONFIG_FILE);
  }
  const bool valid = config.valid == 1;
  if (valid) {
    f.windowed = config.windowed != 0 ? 1 : 0;
    context->full_screen = f.windowed != 0 ? 0 : 1;
    // If the recorded driver or mode is gone, the enumeration's choice stays, while the recorded
    // windowed setting still applies.
    select_device(SELECT_FROM_RECORD, &config);
  }
  window_save_rect();
  if (f.windowed != 0) {
    const DEVICE_RECORD* device = current_device_record();
    if (device == nullptr || device->can_window == 0) {
      framework_error_box(FW_NEEDS_16_BIT_DESKTOP, 1);
      return 0;
    }
  } else if (!valid) {
    // Without a saved record, full screen prefers a driver beyond the first. With a single driver
    // this selects nothing and the enumerated choice remains.
    select_device(SELECT_SECONDARY_DRIVER, nullptr);
  }
  code = create_with_fallback();
  if (code != 0) {
    framework_error_box(code, 1);
    return 0;
  }
  hand_to_context(context);
  // Written after creation, so a choice changed by the fallback is the one that is saved.
  write_config_if_present();
  // From here on the window procedure may let the framework follow a resized window.
  window_shell().resize_tracking = 1;
  return 1;
}

// Textures are let go while the old device still exists, and create_with_fallback restores them on
// the new one. Callers test the result for zero; a failure code usually shows as a negative number
// after the cast.
int32_t device_recreate(WINDOW* window) {
  FRAMEWORK& f = fw();
  texture_list_invalidate_all();
  framework_release();
  // The window gets its saved rectangle before creation, because a windowed back buffer takes its
  // size from the client area.
  if (f.windowed != 0 && window != nullptr) {
    window_set_outer_rect(window, window_shell().saved_rect);
    window_set_top_most(window, false);
    window_show(window);
  }
  const uint32_t code = create_with_fallback();
  if (code != 0) {
    framework_error_box(code, 1);
    ::window_destroy(window);
    return static_cast<int32_t>(code);
  }
  hand_to_context(f.context);
  return 0;
}

// Returns 0 for a window, for a mode that is already 16-bit, when no 16-bit mode of the same size
// exists and when rebuilding fails. For example, 800 x 600 x 32 moves to 800 x 600 x 16 if the
// device lists it.
int32_t framework_use_16_bit_mode() {
  FRAMEWORK& f = fw();
  DEVICE_RECORD* device = current_device_record();
  if (f.windowed != 0 || device == nullptr || device->current_mode < 0 ||
      device->current_mode >= static_cast<int32_t>(device->modes.size())) {
    return 0;
  }
  const DISPLAY_MODE now = device->modes[static_cast<size_t>(device->current_mode)].mode;
  if (now.bits == 16) return 0;
  for (size_t i = 0; i < device->modes.size(); ++i) {
    const DISPLAY_MODE& m = device->modes[i].mode;
    if (m.width != now.width || m.height != now.height || m.bits != 16) continue;
    device->current_mode = static_cast<int32_t>(i);
    return device_recreate(window_shell().window) == 0 ? 1 : 0;
  }
  return 0;
}

// Copies the lists into the dialog's own types, lets the user choose and records the result in the
// driver list. Nothing is rebuilt here; device_change does that on a return of 1.
int32_t driver_dialog(WINDOW* window, int32_t windowed) {
  FRAMEWORK& f = fw();
  if (f.drivers.empty()) return -1;
  std::vector<DRIVER_CHOICE_DRIVER> lists;
  for (const DRIVER_RECORD& d : f.drivers) {
    DRIVER_CHOICE_DRIVER driver;
    driver.description = d.description;
    driver.current_device = d.current_device;
    for (const DEVICE_RECORD& v : d.devices) {
      DRIVER_CHOICE_DEVICE device;
      device.name = v.name;
      device.current_mode = v.current_mode;
      for (const MODE_RECORD& m : v.modes) device.modes.push_back(m.text);
      driver.devices.push_back(device);
    }
    lists.push_back(driver);
  }
  const DRIVER_RECORD* cd = current_driver();
  const DEVICE_RECORD* cv = current_device_record();
  DRIVER_CHOICE choice;
  choice.driver = f.current_driver;
  choice.device = cd != nullptr ? cd->current_device : 0;
  // A mode of -1 stands for running in a window, both going into the dialog and coming out.
  choice.mode = windowed == 0 && cv != nullptr ? cv->current_mode : -1;
  const DRIVER_CHOICE before = choice;
  if (!driver_choice_dialog_run(window, DIALOG_TITLE, lists, &choice)) return 2;
  if (choice.driver < 0 || choice.driver >= static_cast<int32_t>(f.drivers.size())) return 2;
  DRIVER_RECORD& driver = f.drivers[static_cast<size_t>(choice.driver)];
  if (choice.device < 0 || choice.device >= static_cast<int32_t>(driver.devices.size())) return 2;
  DEVICE_RECORD& device = driver.devices[static_cast<size_t>(choice.device)];
  if (choice.mode >= static_cast<int32_t>(device.modes.size())) return 2;
  // Confirming the same choice counts as no change, which spares a rebuild of the device.
  if (choice.driver == before.driver && choice.device == before.device && choice.mode == before.mode) return 2;
  if (choice.mode >= 0) {
    device.current_mode = choice.mode;
    device.windowed = 0;
  } else if (device.can_window == 0) {
    device.windowed = 0;
  } else {
    device.windowed = 1;
  }
  make_current(choice.driver, choice.device);
  return 1;
}

// Saves the window's place before the dialog when windowed, then applies a changed choice in
// order: window mode, style, device, config file.
void device_change(DRIVER_CONTEXT* context) {
  FRAMEWORK& f = fw();
  WINDOW* window = window_shell().window;
  ++f.dialog_depth;
  if (f.windowed != 0) window_save_rect();
  if (driver_dialog(window, f.windowed) == 1) {
    const DEVICE_RECORD* device = current_device_record();
    // Moves the dialog's answer from the device record into the framework's own setting, which
    // creation reads.
    f.windowed = device != nullptr && device->windowed != 0 ? 1 : 0;
    // The style goes first because it affects the client area from which a windowed creation takes
    // its size.
    window_set_style(window, f.windowed == 0);
    f.context = context;
    if (device_recreate(window) == 0) write_config_if_present();
  }
  --f.dialog_depth;
  window_show(window);
}

void framework_follow_resize() {
  FRAMEWORK& f = fw();
  // device_recreate moves the window after the old device is gone, so a resize arriving at that
  // moment finds no device and returns without starting a second rebuild.
  if (f.windowed == 0 || f.state.device == nullptr) return;
  device_recreate(window_shell().window);
}

// There is room for one hook: a later call replaces it, and null turns it off.
void framework_set_device_release_hook(DEVICE_RELEASE_HOOK hook) { fw().release_hook = hook; }
// Refers to the live list, whose contents change with the next enumerate_devices.
const std::vector<DRIVER_RECORD>& framework_drivers() { return fw().drivers; }
int32_t framework_current_driver() { return fw().current_driver; }
const DEVICE_RECORD* framework_current_device() { return current_device_record(); }
int32_t framework_windowed() { return fw().windowed; }
int32_t framework_width() { return fw().state.width; }
int32_t framework_height() { return fw().state.height; }
SURFACE* framework_primary() { return fw().state.primary; }
SURFACE* framework_render_target() { return fw().state.render_target; }
SURFACE* framework_z_buffer() { return fw().state.z_buffer; }

// Releases first, while the hook is still set and can run for an existing device. The last
// assignment also drops the window pointer, which framework_release keeps.
void framework_reset() {
  framework_release();
  FRAMEWORK& f = fw();
  f.drivers.clear();
  f.current_driver = -1;
  f.reference_seen = false;
  f.windowed = 0;
  f.software_forced = false;
  f.context = nullptr;
  f.release_hook = nullptr;
  f.dialog_depth = 0;
  f.state = FRAMEWORK_STATE{};
}
