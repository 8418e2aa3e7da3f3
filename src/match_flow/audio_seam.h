// What the match tells its sound: the crowd, the effect bank and the commentary. The audio layer
// installs its implementation with install_match_audio; until then the null audio plays and says
// nothing.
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

  // Effect slot 0..55, at the effects volume, unless it still sounds; 8, 14, 20 and 26 draw a
  // member of their family.
  void (*sfx_play_effect)(int32_t slot);
  // The low byte of the level scales the effects volume, 126 being all of it.
  void (*sfx_play_effect_scaled)(int32_t slot, int32_t level);
  // The pause stops the rain loop; the resume restarts it at the rain volume.
  void (*sfx_pause_rain)();
  void (*sfx_resume_rain)();
  // The effects volume setting was edited; loops keep their volume until they restart.
  void (*sfx_apply_volume_setting)();
  // The pause silences every crowd channel, keeping their state; the resume restarts them at the
  // kept volumes and the next update carries their fades on.
  void (*crowd_take_snapshot)();
  void (*crowd_restore_snapshot)();
  // The crowd volume setting was edited; channels keep their fades until the next one is planned.
  void (*crowd_apply_volume_setting)();
  void (*crowd_play_boo)();
  void (*crowd_play_end_of_period_cheer)();
  // Quietens the crowd to its low murmur for a kick at goal.
  void (*crowd_hush_for_kick)();
  // Cross-fades the crowd back to its murmur.
  void (*crowd_settle_to_murmur)();
  // The commentary's contest tracker: a contest of the kind (2 ruck, 3 maul) starts, the team index
  // that started it, and the team index that won the ball from it.
  void (*contest_tracker_start)(int32_t kind);
  void (*contest_tracker_set_start_team)(int32_t team_index);
  void (*contest_tracker_set_winning_team)(int32_t team_index);
  // The commentary volume setting was edited; the next phrase speaks at it.
  void (*commentary_apply_volume)();
};

// The table is copied; an entry given as null takes the null audio's, so a table written before
// the seam grew still installs whole. Null puts the null audio back.
void install_audio_seam(const MATCH_AUDIO_SEAM* seam);
const MATCH_AUDIO_SEAM& audio_seam();
