// What the teams and players read of the match flow, which drives them from above. The match flow
// installs its implementation at start-up; until then the null match is neutral: skill factor 0.5,
// no time passing, fine weather, no phase, no scrums, no contest packs, no contest running, no
// restart kick in the air, no officials to move, no wind, no replay playing, no decision waiting
// (a mark called goes nowhere), a referee on the pitch and no stoppage time.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PLAYER;

// The referee's decision waiting for the end of the tick: whether one waits, the team it awards
// (-1 none), its mark and the id of the phase it leads to (-1 none).
struct PENDING_DECISION {
  int32_t pending = 0;
  int32_t team = -1;
  VECTOR_3D mark;
  int32_t next_phase = -1;
};

struct MATCH_SEAM {
  // The team's skill factor: 0.5 neutral, above weakens, below strengthens.
  float (*team_strength)(int32_t team_index);
  // The current tick's time step in seconds.
  float (*frame_time)();
  // The match's weather kind: 0 fine, 1 to 3 wetter.
  int32_t (*weather_kind)();
  // The id of the current match phase.
  int32_t (*phase_id)();
  // The team's scrums so far: the mark's movement toward its opponents' line (m), the put-ins it
  // had and the scrums it won; all 0 before the first scrum.
  void (*scrum_record)(int32_t team_index, float& push_gain, int32_t& put_ins, int32_t& won);
  // The rectangle the members of both teams' contest groups stand in; with nobody bound the
  // smallest values are 10000 and the largest -10000, so that nothing lies inside.
  void (*contest_pack_extents)(float& min_x, float& max_x, float& min_z, float& max_z);
  // Running time of the current half in seconds.
  float (*match_time)();

  // What the contest phases keep of a ruck, maul or scrum that the contest groups read.
  // The binding place of the second ball-slot player, in the first member's frame.
  void (*second_ball_place)(VECTOR_3D& out);
  // 1 while the contest's push model runs, and while a scrum is engaged.
  int32_t (*contest_push_running)();
  int32_t (*scrum_engaged)();
  // The heading of the contest's push body.
  float (*push_body_heading)();
  // The team's contest lead is no longer waiting at the back of the contest for its next binder.
  void (*clear_lead_ready)(int32_t team_index);
  // A player joining a running contest moves its push body.
  void (*update_push_position)(PLAYER& player);
  // The laws' note that a kick-off or restart kick is in the air and not yet received or judged
  // (no mark can be called from it), and its clearing.
  int32_t (*restart_kick_in_flight)();
  void (*clear_restart_kick_in_flight)();
  // The three officials reposition for the current situation; the byte they answer.
  int32_t (*update_officials)();
  // The wind's acceleration on kicks with error and on place kicks.
  void (*wind_vector)(VECTOR_3D& out);
  // 1 while a replay is playing back.
  int32_t (*is_replay_playback)();
  // The laws' note that a ball kicked and not yet bounced has just been caught (a mark may be
  // called from it), and its clearing.
  int32_t (*mark_possible)();
  void (*clear_mark_possible)();
  // The decision that waits, if any.
  void (*pending_decision)(PENDING_DECISION& out);
  // A person's catcher calls a mark at the point: the referee records it at the time.
  void (*post_mark)(PLAYER& catcher, const VECTOR_3D& mark, float time);
  // 1 when the referee's decisions are not recorded (the game mode without a referee).
  int32_t (*is_referee_off)();
  // The match time shown (the second half counted on from the first), and stoppage time added to
  // the half.
  float (*elapsed_match_time)();
  void (*add_added_time)(float seconds);
  // The nine match statistics of a squad slot (0-21) of the team, or none.
  int32_t* (*player_statistics)(int32_t team_index, int32_t slot);
};

// Copies the table; entries it leaves null, and a null table, take the null match's.
void install_match_seam(const MATCH_SEAM* seam);
const MATCH_SEAM& match_seam();

// The match flow's rule for a flag word it shares with the teams: every bit but bit 7 cleared.
inline uint32_t clear_flags_keep_bit7(uint32_t word) { return word & 0x80u; }
