/*
 * Keeps one pointer to the table that answers questions about the match's setting, aimed at a
 * built-in table until another is installed; readers go through commentary_context().
 */
#include "audio/commentary_context.h"

#include "core/seam_table.h"
#include "match_flow/match.h"
#include "match_flow/match_setup.h"

namespace {

constexpr int32_t MATCH_RECORD_KICKOFF_HOUR_WORD = 4;

// A record's word wins even when it is 0; the option answers only when there is no record at all.
int32_t record_or(int32_t word, int32_t fallback) {
  return match.match_record != nullptr ? match.match_record[word] : fallback;
}

// Entries are matched to the struct's fields by position, so both orders must change together.
// Each reads the match when called.
const COMMENTARY_CONTEXT_SEAM NULL_CONTEXT = {
    [] { return match.options().game_mode; },
    [] { return 0; },
    [] { return record_or(MATCH_RECORD_VENUE_WORD, match.options().venue); },
    [] { return record_or(MATCH_RECORD_KICKOFF_HOUR_WORD, match.options().kickoff_hour); },
    [] { return match.options().weather_kind; },
    [] { return match.options().wind; },
    [](int32_t, bool) { return CONTEXT_STAKES_NOTHING; },
    [](int32_t) { return CONTEXT_NO_GAMES; },
    [](int32_t) { return 0; },
};

COMMENTARY_CONTEXT_SEAM installed_copy;
const COMMENTARY_CONTEXT_SEAM* installed = &NULL_CONTEXT;

}  // namespace

void install_commentary_context(const COMMENTARY_CONTEXT_SEAM* seam) {
  installed = seam_table_to_install(seam, NULL_CONTEXT, installed_copy);
}

const COMMENTARY_CONTEXT_SEAM& commentary_context() { return *installed; }
