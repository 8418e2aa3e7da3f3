#include "front_end/front_end_shell.h"

#include <cstdio>

#include "core/file_io.h"
#include "core/movie_surface.h"
#include "core/random.h"
#include "engine/engine_start.h"
#include "engine/frame_present.h"
#include "engine/window_shell.h"
#include "platform/input_devices.h"
#include "platform/system.h"

namespace {

// One movie full screen on the back buffer, played once; a skippable one ends when Escape is down.
void play_movie(const char* path, bool skippable) {
  SURFACE_REF target(engine_back_surface());
  MOVIE_SURFACE* movie = new MOVIE_SURFACE(path_resolve(path), target);
  if (movie->play(0)) {
    while (movie->update()) {
      message_pump();
      frame_present();
      if (skippable && (platform::get_async_key_state(platform::VIRTUAL_KEY_ESCAPE) & 0x8000) != 0) break;
      if (!movie->is_playing()) break;
    }
  }
  movie->destroy(1);
}

}  // namespace

void play_intro_movies() {
  platform::System::debug_output("startup: play_intro_movies\n");
  play_movie("front_end\\movies\\xolo.mpg", false);
  play_movie("front_end\\movies\\intro.mpg", true);
}

void front_end_main() {
  // The first draws show how the generator was seeded.
  int first = random_int();
  int second = random_int();
  int third = random_int();
  char line[80];
  std::snprintf(line, sizeof(line), "startup: front_end_main draws %d %d %d\n", first, second, third);
  platform::System::debug_output(line);
}

void show_demo_end_screen(float seconds) {
  char line[64];
  std::snprintf(line, sizeof(line), "startup: show_demo_end_screen %.1f\n", static_cast<double>(seconds));
  platform::System::debug_output(line);
}
