// The match object: its flag word and the per-frame, display and resource calls that start-up and
// the match screen make on it. For now the calls only report themselves on the debug output; the
// match flow replaces them in place.
#pragma once
#include <cstdint>

constexpr uint32_t MATCH_FLAG_PAUSED = 1u << 8;           // pause menu or replay view
constexpr uint32_t MATCH_FLAG_REPLAY_PLAYBACK = 1u << 10;  // a replay is being played back

struct MATCH {
  uint32_t flags = 0;

  // Starts the display and the 3D engine; the software renderer when option "sw" is present.
  void init_display();
  // Input devices, formation tables, the built-in set plays, sound and the animation table.
  void load_match_resources();
  // Restores the screen-saver and power settings and frees the HUD pieces.
  void shutdown_display();
  // One match step per frame (only the paused work while paused).
  void step_match();
  // The world frame, then the active panel boxes.
  void draw_match();

  int is_paused() const { return (flags & MATCH_FLAG_PAUSED) != 0 ? 1 : 0; }
  int is_replay_playback() const { return (flags & MATCH_FLAG_REPLAY_PLAYBACK) != 0 ? 1 : 0; }
};

extern MATCH match;

// One frame of the match screen: step, then draw unless paused without a replay playing back.
void run_match_frame();
