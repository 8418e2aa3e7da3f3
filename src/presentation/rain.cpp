#include "presentation/rain.h"

bool is_rain_visible() { return false; }

void draw_rain() {}
