#include "audio/commentary_rules.h"

#include "audio/commentary_request.h"
#include "core/seam_table.h"

namespace {

// Stand-ins until the rules are built: no group, so nothing is said.
void no_remark(COMMENTARY_REQUEST& request) { request.set_group(COMMENTARY_NO_GROUP); }
// Swallows plain values after the request, so one body fits rules with different argument lists;
// no_remark_on does the same for a record passed by reference.
template <typename... ARGS>
void no_remark_for(COMMENTARY_REQUEST& request, ARGS...) {
  no_remark(request);
}
template <typename T>
void no_remark_on(COMMENTARY_REQUEST& request, const T&) {
  no_remark(request);
}

BALL_POSITION_REMARK stand_in_ball_position() { return {}; }
bool stand_in_clock_mark() { return false; }

// The entries go by position and must follow the member order of COMMENTARY_RULES. Many share a
// signature, so two swapped entries would still compile.
const COMMENTARY_RULES STAND_IN_RULES = {
    stand_in_ball_position,
    [](COMMENTARY_REQUEST& r, const CARRY_NOTE&, int32_t) { no_remark(r); },
    no_remark_on<CARRY_NOTE>,
    no_remark_on<PASS_TRACKER>,
    no_remark_on<PASS_TRACKER>,
    no_remark_on<LINEOUT_TRACKER>,
    no_remark_on<KICK_TRACKER>,
    no_remark_on<KICK_TRACKER>,
    no_remark,
    no_remark_on<CONTEST_TRACKER>,
    no_remark_on<CONTEST_TRACKER>,
    no_remark,
    no_remark_on<TACKLE_TRACKER>,
    no_remark_on<TACKLE_TRACKER>,
    no_remark_for<int32_t, int32_t>,
    no_remark_on<POSSESSION_SPELL>,
    no_remark_on<POSSESSION_SPELL>,
    no_remark_on<POSSESSION_SPELL>,
    [](COMMENTARY_REQUEST& r, const POSSESSION_SPELL&, int32_t) { no_remark(r); },
    no_remark_for<int32_t>,
    no_remark,
    no_remark_for<int32_t>,
    stand_in_clock_mark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark_on<SUBSTITUTION_NOTE>,
    no_remark,
    no_remark_for<int32_t>,
};

COMMENTARY_RULES installed_copy;
const COMMENTARY_RULES* installed = &STAND_IN_RULES;

}  // namespace

void install_commentary_rules(const COMMENTARY_RULES* rules) {
  installed = seam_table_to_install(rules, STAND_IN_RULES, installed_copy);
}

const COMMENTARY_RULES& commentary_rules() { return *installed; }
