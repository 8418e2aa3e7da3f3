/*
 * Connects the match code to the sound code through two tables of function pointers. The first
 * gathers the effect bank's, the crowd's and the commentary's operations for the match flow; the
 * second lets the match model report passes, kicks, lineouts, tackles and substitutions to the
 * commentary's trackers. Nothing is played or tracked here: the entries do their work when the
 * match calls them.
 */
#include "audio/match_audio.h"

#include "audio/commentary_director.h"
#include "audio/commentary_records.h"
#include "audio/commentary_speaker.h"
#include "audio/play_trackers.h"
#include "audio/crowd.h"
#include "audio/sfx_bank.h"
#include "match_flow/audio_seam.h"
#include "match_model/commentary_seam.h"

void install_match_audio() {
  // Static storage keeps the table alive after this function returns, since the installer is
  // handed its address. A second call refills the same table.
  static MATCH_AUDIO_SEAM seam = {};
  sfx_fill_audio_seam(seam);
  crowd_fill_audio_seam(seam);
  seam.commentary_start_match = commentary_start_match;
  seam.commentary_update = commentary_update;
  seam.unload_commentary = unload_commentary;
  seam.commentary_raise_event = commentary_raise_event;
  // A member function cannot be stored as a plain function pointer, so a lambda without captures
  // names the tracker and forwards the call. The cast is needed because this table passes the kind
  // as signed, while the commentary table below passes it unsigned.
  seam.contest_tracker_start = [](int32_t kind) { contest_tracker.start(static_cast<uint32_t>(kind)); };
  seam.contest_tracker_set_start_team = [](int32_t team) { contest_tracker.set_start_team(team); };
  seam.contest_tracker_set_winning_team = [](int32_t team) { contest_tracker.set_winning_team(team); };
  seam.commentary_apply_volume = apply_commentary_volume;
  install_audio_seam(&seam);
  // The entries are matched to the table's members by position alone. Many share one signature, so
  // two swapped PLAYER* entries would still compile and send players to the wrong tracker; a new
  // member needs its entry at the same place here.
  static const MATCH_COMMENTARY_SEAM commentary = {
      swap_name_samples,
      commentary_raise_event_with_players,
      [] { pass_tracker.note_pass(); },
      [](uint32_t bits) { pass_tracker.note_pass_flags(bits); },
      [](PLAYER* p) { pass_tracker.set_player(p); },
      [](PLAYER* p) { pass_tracker.set_other_player(p); },
      [](PLAYER* p) { pass_tracker.set_catcher(p); },
      [](uint32_t bits) { kick_tracker.note_kick(bits); },
      [](uint32_t bits) { kick_tracker.add_flags(bits); },
      [](PLAYER* p) { kick_tracker.set_player(p); },
      [] { lineout_tracker.start(); },
      [](PLAYER* p) { lineout_tracker.set_player(p); },
      [](PLAYER* p) { lineout_tracker.set_other_player(p); },
      [](PLAYER* p) { lineout_tracker.set_first_lifter(p); },
      [](PLAYER* p) { lineout_tracker.set_second_lifter(p); },
      [](PLAYER* p) { lineout_tracker.set_jumper(p); },
      [](PLAYER* p) { lineout_tracker.set_partner(p); },
      [](PLAYER* p) { lineout_tracker.set_catcher(p); },
      [](uint8_t caught) { lineout_tracker.set_caught(caught); },
      [](uint32_t kind) { contest_tracker.start(kind); },
      [](int32_t team) { contest_tracker.set_start_team(team); },
      [](int32_t team) { contest_tracker.set_winning_team(team); },
      [](uint32_t bits) { contest_tracker.add_flags(bits); },
      [](PLAYER* p) { tackle_tracker.set_player(p); },
      [](PLAYER* p) { tackle_tracker.set_other_player(p); },
      [](uint32_t bits) { tackle_tracker.note_tackle(bits); },
      [](PLAYER* p) { possession_spell.set_key_player(p); },
      [](float x, float z) { possession_spell.note_position(x, z); },
      [](int32_t team, int32_t field, int32_t bench) { substitution_note.set(team, field, bench); },
      [](PLAYER* p) { substitution_note.set_player(p); },
      [] { substitution_note.mark_done(); },
      // The score request is not built: the null seam's.
      nullptr,
  };
  install_commentary_seam(&commentary);
}
