/*
 * Holds the table of match-flow callbacks that the presentation reads through replay_sources(). It
 * starts on defaults with fixed answers and no empty entry, so readers can call through it before
 * anything has been installed.
 */
#include "presentation/match_sources.h"

#include "core/seam_table.h"

namespace {

float no_time() { return 0.0f; }
int32_t no_flag() { return 0; }
int32_t no_team() { return -1; }
void at_origin(VECTOR_3D& out) { out = VECTOR_3D(0.0f, 0.0f, 0.0f); }
PERSON* no_person(int32_t) { return nullptr; }

constexpr REPLAY_SOURCES NULL_SOURCES = {no_time,   no_flag, no_flag,   no_flag, no_time,
                                         at_origin, no_team, at_origin, no_team, at_origin, no_person};
REPLAY_SOURCES filled = NULL_SOURCES;
const REPLAY_SOURCES* current = &NULL_SOURCES;

}  // namespace

void install_replay_sources(const REPLAY_SOURCES* sources) {
  current = seam_table_to_install(sources, NULL_SOURCES, filled);
}

const REPLAY_SOURCES& replay_sources() { return *current; }
