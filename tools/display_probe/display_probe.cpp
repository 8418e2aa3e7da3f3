// Opens the game window through the window shell, draws the device's test triangles every frame,
// presents and pumps. Options: --data DIR (working folder), --frames N, --windowed,
// --capture out.png (the last frame), --report (driver, device, mode, windowed flag).
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/device_framework.h"
#include "engine/gl_context.h"
#include "engine/window_shell.h"
#include "platform/backend.h"
#include "platform/display_device.h"
#include "tool_support/tool_main.h"

using namespace platform;

namespace {

// The strings point into argv and are not owned.
struct OPTIONS {
  const char* data = nullptr;
  long frames = 0;  // 0: until Close
  bool windowed = false;
  const char* capture = nullptr;
  bool report = false;
};

// Exits instead of returning, so the option parser can call it in the middle of an expression and
// needs no error path of its own.
[[noreturn]] void usage(const char* text) {
  std::fprintf(stderr, "display_probe: %s\nusage: display_probe [--data DIR] [--frames N] [--windowed] "
                       "[--capture out.png] [--report]\n", text);
  std::exit(2);
}

OPTIONS read_options(int argc, char** argv) {
  OPTIONS o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Captures i by reference, so taking a value also moves the loop past it; a missing value ends
    // the program here.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) usage(("missing value after " + a).c_str());
      return argv[++i];
    };
    if (a == "--data") o.data = value();
    else if (a == "--frames") {
      const char* v = value();
      char* end = nullptr;
      o.frames = std::strtol(v, &end, 10);
      // An empty string leaves end at its terminator and would pass the second test as 0, hence
      // the separate test of the first character.
      if (*v == '\0' || *end != '\0' || o.frames < 0) usage("--frames takes a count of 0 or more");
    } else if (a == "--windowed") o.windowed = true;
    else if (a == "--capture") o.capture = value();
    else if (a == "--report") o.report = true;
    else usage(("unknown option " + a).c_str());
  }
  return o;
}

// Three overlapping triangles at different depths, turning slowly with the frame number.
void draw_test_triangles(DRIVER_CONTEXT_INFO& info, long frame, int32_t width, int32_t height) {
  DEVICE_3D* device = info.device;
  const RECT_I all{0, 0, width, height};
  device_begin_scene(device);
  // Depth is cleared to 1.0 along with the colour, behind the triangles' depths of 0.20, 0.45 and
  // 0.70.
  viewport_clear2(info.viewport, 1, &all, CLEAR_TARGET | CLEAR_Z_BUFFER, 0xFF000000u, 1.0f, 0);
  const float cx = static_cast<float>(width) / 2, cy = static_cast<float>(height) / 2;
  // In a 640x480 window this is 192, so a turning tip stays inside the 240 between the centre and
  // the nearest edge.
  const float r = static_cast<float>(std::min(width, height)) * 0.4f;
  const uint32_t colours[3] = {0xFFE03020u, 0xFF20C040u, 0xFF3060F0u};
  for (int t = 0; t < 3; ++t) {
    // 2.094 is about a third of a turn in radians, which spreads the three long tips evenly. At
    // 0.02 a frame, a full turn takes about 314 frames.
    const float base = static_cast<float>(frame) * 0.02f + static_cast<float>(t) * 2.094f;
    TL_VERTEX v[3];
    for (int k = 0; k < 3; ++k) {
      const float angle = base + static_cast<float>(k) * 2.094f;
      // Corner 0 reaches out to the full radius and is white; the other two stay close to the
      // centre, where the triangles overlap, and carry the triangle's colour.
      const float reach = k == 0 ? r : r * 0.45f;
      v[k] = TL_VERTEX{cx + reach * std::cos(angle), cy + reach * std::sin(angle), 0.2f + 0.25f * static_cast<float>(t),
                       1.0f, k == 0 ? 0xFFFFFFFFu : colours[t], 0, 0, 0};
    }
    device_draw_primitive(device, PRIMITIVE_TRIANGLE_LIST, v, 3);
  }
  device_end_scene(device);
}


int display_probe_main(int argc, char** argv) {
  const OPTIONS o = read_options(argc, argv);
  select_backend_from_environment(BACKEND_KIND::sdl);
  // The folder is changed before the window is created, and a relative --capture path is from then
  // on taken from the data folder.
  if (o.data != nullptr && chdir(o.data) != 0) {
    std::fprintf(stderr, "display_probe: cannot enter %s\n", o.data);
    return 1;
  }
  window_create(0, 0, 640, 480, o.windowed ? 0 : 1);
  const bool paced = backend_kind() == BACKEND_KIND::sdl;
  auto next = std::chrono::steady_clock::now();
  for (long frame = 0; o.frames == 0 || frame < o.frames; ++frame) {
    DRIVER_CONTEXT_INFO info;
    DRIVER_CONTEXT* context = gl_current_context();
    // The context is fetched again for each frame because the message pump can end or change it in
    // between. Losing it leaves the loop, not the program, so the report is still printed.
    if (driver_context_read(&info) == 0 || context == nullptr) break;
    draw_test_triangles(info, frame, context->width, context->height);
    // The picture is taken before the swap, while the back surface still holds the frame just
    // drawn. With a frame count of 0 no frame is known to be the last, so none is saved.
    if (o.capture != nullptr && o.frames != 0 && frame + 1 == o.frames && !surface_save_png(info.back_surface, o.capture)) {
      std::fprintf(stderr, "display_probe: cannot write %s\n", o.capture);
      return 1;
    }
    gl_swap_buffers();
    message_pump();
    if (paced) {
      // The deadline moves on from the previous deadline, not from now, so drawing time does not
      // lengthen the 16 ms period. After a slow frame the next sleeps return at once until the
      // loop has caught up. Other backends run unpaced.
      next += std::chrono::milliseconds(16);
      std::this_thread::sleep_until(next);
    }
  }
  if (o.report) {
    const std::vector<DRIVER_RECORD>& drivers = framework_drivers();
    const int32_t d = framework_current_driver();
    const DEVICE_RECORD* device = framework_current_device();
    const DRIVER_CONTEXT* context = gl_current_context();
    // The loop may have ended because the context was gone, so each item has a fallback: an empty
    // name or a 0x0 mode.
    std::printf("driver: %s\n", d >= 0 ? drivers[static_cast<size_t>(d)].description : "");
    std::printf("device: %s\n", device != nullptr ? device->name : "");
    std::printf("mode: %dx%d\n", context != nullptr ? context->width : 0, context != nullptr ? context->height : 0);
    std::printf("windowed: %d\n", framework_windowed());
  }
  std::fflush(stdout);
  // The context may already be gone when the loop ended early, so it is destroyed only if one is
  // still current.
  if (gl_current_context() != nullptr) gl_context_destroy(gl_current_context());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("display_probe", [&] { return display_probe_main(argc, argv); });
}
