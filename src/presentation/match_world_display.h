// The display start of the match presentation: opens the engine and puts the render states, the
// lens and the renderer in place before anything is drawn, sets the render list's lighting switch
// for that renderer, and builds the HUD bars.
#pragma once
#include <cstdint>

// Once at program start; software: the "sw" option was given.
void start_display(int32_t software);
// The engine part of it alone, without the HUD bars (tools that draw engine scenes only).
void start_engine_display(int32_t software);
// Once at program end: the screen saver and power saving back as they were, the HUD bars freed.
void stop_display();
