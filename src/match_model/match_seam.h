// What the teams and players read of the match flow, which drives them from above. The match flow
// installs its implementation at start-up; until then the null match is neutral: skill factor 0.5,
// no time passing, fine weather, no phase, no scrums, no contest packs.
#pragma once
#include <cstdint>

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
};

// Copies the table; entries it leaves null, and a null table, take the null match's.
void install_match_seam(const MATCH_SEAM* seam);
const MATCH_SEAM& match_seam();

// The match flow's rule for a flag word it shares with the teams: every bit but bit 7 cleared.
inline uint32_t clear_flags_keep_bit7(uint32_t word) { return word & 0x80u; }
