#pragma once

// The input devices a headless run has: the keyboard (14) and the mouse (15), no joysticks.
void install_headless_devices();
