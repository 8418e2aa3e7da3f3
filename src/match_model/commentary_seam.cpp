/*
 * Holds the table of commentary callbacks behind one pointer, which starts at a table of empty
 * functions so that callers can raise events before any audio is installed.
 */
#include "match_model/commentary_seam.h"

#include "core/seam_table.h"

namespace {

void nothing_for_player(PLAYER*) {}
void nothing_for_bits(uint32_t) {}
void nothing_for_team(int32_t) {}

// Entries are matched to the struct by position, and many share a signature, so a misplaced one
// would still compile. A new member needs its entry at the same place.
const MATCH_COMMENTARY_SEAM null_commentary = {
    [](int32_t, int32_t, int32_t) {},
    [](int32_t, PLAYER*, PLAYER*) {},
    [] {},
    nothing_for_bits,
    nothing_for_player,
    nothing_for_player,
    nothing_for_player,
    nothing_for_bits,
    nothing_for_bits,
    nothing_for_player,
    [] {},
    nothing_for_player,
    nothing_for_player,
    nothing_for_player,
    nothing_for_player,
    nothing_for_player,
    nothing_for_player,
    nothing_for_player,
    [](uint8_t) {},
    nothing_for_bits,
    nothing_for_team,
    nothing_for_team,
    nothing_for_bits,
    nothing_for_player,
    nothing_for_player,
    nothing_for_bits,
    nothing_for_player,
    [](float, float) {},
    [](int32_t, int32_t, int32_t) {},
    nothing_for_player,
    [] {},
    nothing_for_player,
};
// Static storage, so a table filled in here outlives the install call.
MATCH_COMMENTARY_SEAM filled;
const MATCH_COMMENTARY_SEAM* installed = &null_commentary;

}  // namespace

void install_commentary_seam(const MATCH_COMMENTARY_SEAM* seam) {
  installed = seam_table_to_install(seam, null_commentary, filled);
}

const MATCH_COMMENTARY_SEAM& commentary_seam() { return *installed; }
