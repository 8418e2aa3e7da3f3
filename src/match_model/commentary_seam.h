// What the match model, the actions and the match flow tell the commentary: events with their
// players, the notes and players of the play trackers, the possession spell's scorer and where he
// scored, the substitution note, and the name samples that follow swapped players. One seam for
// the three layers; the audio layer installs its implementation with install_match_audio, until
// then the null one does nothing.
#pragma once
#include <cstdint>

struct PLAYER;

struct MATCH_COMMENTARY_SEAM {
  // Two on-field slots (0-14) of a team index changed players; their name samples follow them.
  void (*swap_name_samples)(int32_t team_index, int32_t slot_a, int32_t slot_b);
  // An event (1-62) with its player and other player, either possibly none.
  void (*raise_event_with_players)(int32_t code, PLAYER* player, PLAYER* other);
  // The pass tracker: a pass left the hand (each pass is noted once, plain or with the bits of
  // its kind), the passer, the receiver aimed at and the player who took it.
  void (*pass_note_pass)();
  void (*pass_note_pass_flags)(uint32_t bits);
  void (*pass_set_player)(PLAYER* player);
  void (*pass_set_other_player)(PLAYER* player);
  void (*pass_set_catcher)(PLAYER* player);
  // The kick tracker: a new kick with its bits, bits added to the kick tracked, and its kicker.
  void (*kick_note_kick)(uint32_t bits);
  void (*kick_add_flags)(uint32_t bits);
  void (*kick_set_player)(PLAYER* kicker);
  // The line-out tracker: the throw starts, the thrower and his target, and who lifts, jumps,
  // links and takes the ball.
  void (*lineout_start)();
  void (*lineout_set_player)(PLAYER* thrower);
  void (*lineout_set_other_player)(PLAYER* target);
  void (*lineout_set_first_lifter)(PLAYER* player);
  void (*lineout_set_second_lifter)(PLAYER* player);
  void (*lineout_set_jumper)(PLAYER* player);
  void (*lineout_set_partner)(PLAYER* player);
  void (*lineout_set_catcher)(PLAYER* player);
  void (*lineout_set_caught)(uint8_t caught);
  // The contest tracker: a scrum (1), ruck (2) or maul (3) forms; the team that started it and
  // the one that won it (negative none); bits of the scrum (0x8000 clears them).
  void (*contest_start)(uint32_t kind);
  void (*contest_set_start_team)(int32_t team_index);
  void (*contest_set_winning_team)(int32_t team_index);
  void (*contest_add_flags)(uint32_t bits);
  // The tackle tracker: the tackler, the carrier and the tackle's outcome bits.
  void (*tackle_set_player)(PLAYER* tackler);
  void (*tackle_set_other_player)(PLAYER* carrier);
  void (*tackle_note_tackle)(uint32_t bits);
  // The possession spell: the scorer, and where the ball was put down (x, z).
  void (*spell_set_key_player)(PLAYER* player);
  void (*spell_note_position)(float x, float z);
  // The substitution note: (team index, field slot, bench slot), the player who came on, done.
  void (*substitution_set)(int32_t team_index, int32_t field_slot, int32_t bench_slot);
  void (*substitution_set_player)(PLAYER* player);
  void (*substitution_mark_done)();
  // The score request: the player a goal kick's points are said for.
  void (*score_set_player)(PLAYER* player);
};

// The table is copied; a null entry takes the null one's. Null puts the null seam back.
void install_commentary_seam(const MATCH_COMMENTARY_SEAM* seam);
const MATCH_COMMENTARY_SEAM& commentary_seam();
