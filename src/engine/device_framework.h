// Finds the display drivers, their 3D devices and display modes, chooses one (remembered between
// runs in "devconfig.dat"), creates the display surfaces, z-buffer, device and viewport for full
// screen or a window, falls back to the software-emulation device, and offers the F12 dialog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_device.h"
#include "platform/window.h"

struct DRIVER_CONTEXT;

constexpr const char* DEVICE_CONFIG_FILE = "devconfig.dat";
constexpr int32_t DEVICE_CONFIG_SIZE = 96;

struct DEVICE_CONFIG {
  char driver_description[40] = {};
  char mode_text[48] = {};  // "%ld x %ld x %ld"
  int32_t windowed = 0;
  int32_t valid = 0;
};
// Reads as much of the record as the bytes hold, over a zeroed record.
DEVICE_CONFIG device_config_from_bytes(const uint8_t* bytes, int32_t size);
// The record of a device-choice file: only its first 96 bytes are read, however long it has grown; a
// file that cannot be read gives the zeroed record (not valid).
DEVICE_CONFIG read_device_config(const char* path);
void device_config_to_bytes(const DEVICE_CONFIG& config, uint8_t out[DEVICE_CONFIG_SIZE]);

struct MODE_RECORD {
  platform::DISPLAY_MODE mode;
  char text[48] = {};
};

struct DEVICE_RECORD {
  platform::DEVICE_ID id;
  char name[40] = {};
  platform::DEVICE_3D_DESC desc;  // hardware description for a hardware device, else emulation
  int32_t hardware = 0;
  int32_t desktop_depth = 0;
  int32_t can_window = 0;
  int32_t windowed = 0;
  int32_t reference = 0;
  int32_t current_mode = 0;
  std::vector<MODE_RECORD> modes;
};

struct DRIVER_RECORD {
  bool has_id = false;  // the primary display driver has none
  platform::DEVICE_ID id;
  char description[40] = {};
  char name[40] = {};
  int32_t monitor = 0;
  platform::DISPLAY_CAPS hardware_caps;
  platform::DISPLAY_CAPS emulation_caps;
  std::vector<DEVICE_RECORD> devices;
  int32_t current_device = 0;
};

// Choice flags of select_device.
enum SELECT_FLAGS : uint32_t {
  SELECT_SOFTWARE_ONLY = 1,
  SELECT_FULL_SCREEN_ONLY = 2,
  SELECT_EMULATION = 4,
  SELECT_REFERENCE = 8,
  SELECT_FROM_RECORD = 16,
  SELECT_SECONDARY_DRIVER = 32,
};

// Framework result codes.
enum FRAMEWORK_CODE : uint32_t {
  FW_NO_DEVICES = 0x81000001u,
  FW_NO_COMPATIBLE = 0x81000002u,
  FW_NO_COMPATIBLE_3D = 0x81000003u,
  FW_NO_LIBRARY = 0x81000004u,
  FW_NOTHING_SELECTED = 0x81000005u,
  FW_GENERIC_INIT = 0x82000000u,
  FW_NO_DIRECTDRAW = 0x82000001u,
  FW_NO_COOPERATIVE_LEVEL = 0x82000002u,
  FW_NO_DIRECT3D = 0x82000003u,
  FW_NO_3D_DEVICE = 0x82000004u,
  FW_NO_Z_BUFFER = 0x82000005u,
  FW_NO_VIEWPORT = 0x82000006u,
  FW_NO_PRIMARY = 0x82000007u,
  FW_NO_CLIPPER = 0x82000008u,
  FW_BAD_DISPLAY_MODE = 0x82000009u,
  FW_NO_BACK_BUFFER = 0x8200000Au,
  FW_NON_ZERO_REFERENCES = 0x8200000Bu,
  FW_NO_RENDER_TARGET = 0x8200000Cu,
  FW_NEEDS_16_BIT_DESKTOP = 0x8200000Du,
  FW_NO_CONFIG_FILE = 0x8200000Fu,
};

using DEVICE_CONFIRM_CALLBACK = int32_t (*)(const DEVICE_RECORD& device);
using DEVICE_RELEASE_HOOK = void (*)();

// 1 when a device exists, else 0 after an error box.
int32_t device_setup(DRIVER_CONTEXT* context);
// The F12 path: dialog, and on a change the new style, surfaces and device.
void device_change(DRIVER_CONTEXT* context);
// 0 on success. On failure the box ends "This sample will now exit." and the window is destroyed.
int32_t device_recreate(platform::WINDOW* window);
uint32_t enumerate_devices(DEVICE_CONFIRM_CALLBACK confirm);
uint32_t select_device(uint32_t flags, const DEVICE_CONFIG* config);
// kind 0 informs, 1 ends the set-up, 2 switches to the software device.
void framework_error_box(uint32_t code, int32_t kind);
// The text of a code.
const char* framework_error_text(uint32_t code);
// 1 when the user changed the choice, 2 when not, -1 without drivers.
int32_t driver_dialog(platform::WINDOW* window, int32_t windowed);
// Releases the device and every surface; 0 or FW_NON_ZERO_REFERENCES.
uint32_t framework_release();
// The software renderer draws 16-bit pixels only: a full-screen mode of another depth gives way to
// the 16-bit mode of the same size and the surfaces and the device are rebuilt. 1 when rebuilt.
int32_t framework_use_16_bit_mode();
// The window follows a new client size while the framework is windowed.
void framework_follow_resize();
void framework_set_device_release_hook(DEVICE_RELEASE_HOOK hook);

// Read-only views for the driver context and tests.
const std::vector<DRIVER_RECORD>& framework_drivers();
int32_t framework_current_driver();
const DEVICE_RECORD* framework_current_device();
int32_t framework_windowed();
int32_t framework_width();
int32_t framework_height();
platform::SURFACE* framework_primary();
platform::SURFACE* framework_render_target();
platform::SURFACE* framework_z_buffer();
// Tests: release everything and forget the drivers.
void framework_reset();
