#include "match_model/chaser_selection.h"

void CHASER_SELECTION::bind(TEAM* owner) { team = owner; }

void CHASER_SELECTION::place_cover_defender() {}

void CHASER_SELECTION::reset() {}
