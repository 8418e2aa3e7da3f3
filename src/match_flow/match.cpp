#include "match_flow/match.h"

#include "core/command_line.h"
#include "core/menu_input_devices.h"
#include "core/sound_library.h"
#include "platform/system.h"
#include "presentation/match_world_display.h"

MATCH match;

void MATCH::init_display() {
  platform::System::debug_output(find_option("sw") != nullptr ? "startup: init_display sw=1\n"
                                                               : "startup: init_display sw=0\n");
  start_display(find_option("sw") != nullptr ? 1 : 0);
}

void MATCH::load_match_resources() {
  platform::System::debug_output("startup: load_match_resources\n");
  input_init(nullptr, nullptr);
  init_sound();
}

void MATCH::shutdown_display() { platform::System::debug_output("startup: shutdown_display\n"); }

void MATCH::step_match() { platform::System::debug_output("match: step_match\n"); }

void MATCH::draw_match() { platform::System::debug_output("match: draw_match\n"); }

void run_match_frame() {
  match.step_match();
  if (!match.is_paused() || match.is_replay_playback()) match.draw_match();
}
