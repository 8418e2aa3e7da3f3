// Shows what the match makes of its input devices, headless: each poll, for every device found,
// the raw word, the pad word turned into the camera's frame and the new presses, with the control
// set and the game actions that hold. The devices, the front end's input services and the data
// folder's controller configuration (defaults where it is missing) are set up as the game has
// them; every device found is enabled, the clock steps 16 ms before each poll and the input comes
// from TRYZONE_INPUT_SCRIPT.
//   pad_probe --data DIR --polls N --view X Z [--set S]
// --view is the camera's view direction on the pitch (x along it, z across); --set gives every
// device that control set instead of its configured one. Exit codes: 0 done, 1 bad use.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "front_end/game_input_services.h"
#include "match_model/game_actions.h"
#include "match_model/game_input.h"
#include "match_model/presentation_seam.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "tool_support/tool_files.h"
#include "tool_support/tool_main.h"

namespace {

constexpr uint32_t POLL_STEP_MS = 16;
constexpr long MOST_POLLS = 1000000;

struct OPTIONS {
  const char* data = nullptr;
  long polls = -1;
  float view_x = 0.0f;
  float view_z = 0.0f;
  bool view_given = false;
  long set = -1;
};

VECTOR_3D view;

int usage() {
  std::fprintf(stderr, "usage: pad_probe --data DIR --polls N --view X Z [--set 0-15]\n");
  return 1;
}

bool read_float(const char* text, float& out) {
  char* end = nullptr;
  out = std::strtof(text, &end);
  return end != text && *end == '\0';
}

bool read_whole(const char* text, long least, long most, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && out >= least && out <= most;
}

int parse_options(int argc, char** argv, OPTIONS& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--view") {
      if (i + 2 >= argc || !read_float(argv[i + 1], o.view_x) || !read_float(argv[i + 2], o.view_z)) return usage();
      o.view_given = true;
      i += 2;
      continue;
    }
    if (i + 1 >= argc) return usage();
    const char* value = argv[++i];
    if (name == "--data") {
      o.data = value;
    } else if (name == "--polls") {
      if (!read_whole(value, 0, MOST_POLLS, o.polls)) return usage();
    } else if (name == "--set") {
      if (!read_whole(value, 0, CONTROL_SET_COUNT - 1, o.set)) return usage();
    } else {
      return usage();
    }
  }
  return o.data == nullptr || o.polls < 0 || !o.view_given ? usage() : 0;
}

void print_device(long poll, int32_t device) {
  take_controller_snapshot(device);
  const CONTROLLER_SNAPSHOT& s = controller_snapshots[device];
  std::printf("poll %ld device %d raw 0x%04x pad 0x%04x new 0x%04x set %d actions", poll, static_cast<int>(device),
              static_cast<unsigned>(get_device_button_word(device)), static_cast<unsigned>(get_buttons_held(device)),
              static_cast<unsigned>(get_buttons_pressed(device)), static_cast<int>(s.control_set));
  bool any = false;
  for (int32_t action = 0; action < GAME_ACTION_COUNT; ++action) {
    if (!test_control_action(&device, action)) continue;
    std::printf(" %d", static_cast<int>(action));
    any = true;
  }
  std::printf(any ? "\n" : " none\n");
}

int pad_probe_main(int argc, char** argv) {
  OPTIONS o;
  if (const int bad = parse_options(argc, argv, o); bad != 0) return bad;
  platform::select_backend(platform::BACKEND_KIND::headless);
  if (!enter_tool_folder("pad_probe", o.data)) return 1;
  view = VECTOR_3D(o.view_x, 0.0f, o.view_z);
  PRESENTATION_SEAM looking = presentation_seam();
  looking.camera_view_vector = [](VECTOR_3D& out) { out = view; };
  install_presentation_seam(&looking);

  if (!init_input_devices(nullptr, nullptr)) {
    std::fprintf(stderr, "pad_probe: the input devices cannot be created\n");
    return 1;
  }
  install_game_input_services();
  apply_saved_controller_config();
  for (int32_t device = 0; device < GAME_INPUT_DEVICE_COUNT; ++device) {
    if (!is_input_device_present(device)) continue;
    enable_input_device(device);
    if (o.set >= 0) set_controller_control_set(device, static_cast<int32_t>(o.set));
    std::printf("device %d: %s, %u buttons\n", static_cast<int>(device), get_input_device_name(device),
                static_cast<unsigned>(get_device_button_count(device)));
  }
  for (long poll = 1; poll <= o.polls; ++poll) {
    platform::headless_clock::advance(POLL_STEP_MS);
    poll_input_devices();
    for (int32_t device = 0; device < GAME_INPUT_DEVICE_COUNT; ++device) {
      if (is_input_device_present(device)) print_device(poll, device);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("pad_probe", [&] { return pad_probe_main(argc, argv); });
}
