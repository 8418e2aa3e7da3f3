// What the match tells its sound: the crowd, the effect bank and the commentary. The audio layer
// installs its implementation when it lands; until then the null audio plays and says nothing.
#pragma once
#include <cstdint>

struct MATCH_AUDIO_SEAM {
  void (*crowd_start_match)();
  void (*crowd_unload)();
  // Per tick with the total game time.
  void (*crowd_update)(float total_time);
  void (*crowd_step_fades)();
  void (*crowd_play_big_cheer)();
  void (*crowd_play_cheer)();
  void (*crowd_play_groan)();

  void (*sfx_start_match)();
  void (*sfx_unload)();
  void (*sfx_update_weather)(float total_time);
  // The whistle for the decision type being handled.
  void (*sfx_play_decision_whistle)(int32_t decision_type);

  void (*commentary_start_match)();
  void (*commentary_update)(float total_time);
  void (*unload_commentary)();
  // Event 33: a referee decision handled by the tick.
  void (*commentary_raise_event)(int32_t code);
};

void install_audio_seam(const MATCH_AUDIO_SEAM* seam);
const MATCH_AUDIO_SEAM& audio_seam();
