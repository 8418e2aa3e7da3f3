// Rain in the world frame. None falls yet: nothing is ever visible and drawing draws nothing.
#pragma once

// Rain is on and some drop or splash is there to draw.
bool is_rain_visible();
// The drops and splashes, alpha-blended (hardware renderer only).
void draw_rain();
