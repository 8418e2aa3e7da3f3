// The configuration screens' tab bar. Only its tooltip's clearing is called so far (by the quit
// icon's focus); the bar itself comes with the configuration screens.
#pragma once

// Clears the tab bar's tooltip; with no tab bar built there is none to clear.
void clear_configuration_tooltip();
