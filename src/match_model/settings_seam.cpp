/*
 * Keeps the settings table in force for the match model, starting with do-nothing functions so
 * that calls through it have a target before a front end installs its own.
 */
#include "match_model/settings_seam.h"

#include "core/seam_table.h"

namespace {

int32_t english() { return 0; }
int32_t no_team() { return -1; }
void no_overlay(uint8_t, uint8_t, uint8_t, uint8_t) {}
void no_description(int32_t, int32_t, int32_t) {}
void nothing() {}
void no_text(const char*, float) {}
const char* no_name(int32_t) { return ""; }
void no_page(int32_t, int32_t, int32_t) {}
int32_t no_assist(int32_t) { return 0; }
int32_t replays_off() { return 0; }
void no_replay_size(int32_t) {}

// Filled by position, so the order must follow SETTINGS_SEAM; several entries share a signature,
// and swapping those would still compile.
const SETTINGS_SEAM null_seam = {english,  no_team,  no_team, no_overlay, no_description, nothing,
                                 no_text,  nothing,  no_name, no_page,    no_assist,
                                 replays_off, no_replay_size};
SETTINGS_SEAM filled = null_seam;
const SETTINGS_SEAM* installed = &null_seam;

}  // namespace

void install_settings_seam(const SETTINGS_SEAM* seam) { installed = seam_table_to_install(seam, null_seam, filled); }

const SETTINGS_SEAM& settings_seam() { return *installed; }
