/*
 * Gives the shared kick state its storage, starting with no kicker.
 */
#include "match_model/kick_state.h"

KICK_STATE kick_state;
