#include "presentation/match_sources.h"

#include "core/seam_table.h"

namespace {

float no_time() { return 0.0f; }
int32_t no_flag() { return 0; }

constexpr REPLAY_SOURCES NULL_SOURCES = {no_time, no_flag, no_flag, no_flag, no_time};
REPLAY_SOURCES filled = NULL_SOURCES;
const REPLAY_SOURCES* current = &NULL_SOURCES;

}  // namespace

void install_replay_sources(const REPLAY_SOURCES* sources) {
  current = seam_table_to_install(sources, NULL_SOURCES, filled);
}

const REPLAY_SOURCES& replay_sources() { return *current; }
