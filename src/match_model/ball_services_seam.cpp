/*
 * Supplies the table through which the ball code calls its outside services. It starts on
 * do-nothing entries, so a call made before an owner installs its part is still valid.
 */
#include "match_model/ball_services_seam.h"

#include "core/seam_table.h"

namespace {

void no_check() {}
void origin(VECTOR_3D& out) { out = ZERO_VECTOR; }
PERSON* no_official(int32_t) { return nullptr; }
void no_ball_event(float, const BALL_BODY&) {}
void no_carrier_event(float, int32_t, int32_t) {}
void no_effect(int32_t) {}
void no_scaled_effect(int32_t, int32_t) {}
void no_commentary(int32_t) {}
void no_table_work() {}
void no_play(int32_t, int32_t) {}
void no_counters(PLAYER&) {}
void no_binding(TEAM&, int32_t, PLAYER&) {}
void no_pass_tracker(PLAYER*) {}
void no_note(int32_t, int32_t, int32_t) {}

// Filled by position, so the order must follow BALL_SERVICES_SEAM. Entries with the same signature
// share one function: no_table_work also stands in for substitution_note_done.
const BALL_SERVICES_SEAM null_services = {no_check,         origin,          no_official,      no_ball_event,
                                          no_carrier_event, no_effect,       no_scaled_effect, no_commentary,
                                          no_table_work,    no_table_work,   no_play,          no_counters,
                                          no_binding,       no_pass_tracker, no_pass_tracker,  no_note,
                                          no_pass_tracker,  no_table_work};
// Static storage, because installed is a pointer that is still read after the installing call has
// returned.
BALL_SERVICES_SEAM filled = null_services;
const BALL_SERVICES_SEAM* installed = &null_services;

}  // namespace

void install_ball_services_seam(const BALL_SERVICES_SEAM* seam) { installed = seam_table_to_install(seam, null_services, filled); }

const BALL_SERVICES_SEAM& ball_services() { return *installed; }
