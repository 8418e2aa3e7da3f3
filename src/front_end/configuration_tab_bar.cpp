/*
 * Keeps the tooltip clearing callable; the call itself changes nothing.
 */
#include "front_end/configuration_tab_bar.h"

void clear_configuration_tooltip() {}
