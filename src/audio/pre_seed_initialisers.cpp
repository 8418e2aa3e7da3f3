/*
 * Takes the group draws first; swapping the calls would shift every starting rotation.
 */
#include "audio/pre_seed_initialisers.h"

#include "audio/phrase_groups.h"
#include "audio/sfx_bank.h"

void run_pre_seed_initialisers() {
  build_phrase_groups();
  sfx_bank.draw_thunder_interval();
}
