#include "presentation/marker_set.h"

void load_markers() {}

void load_markers_sw() {}

void draw_markers() {}

void free_markers() {}
