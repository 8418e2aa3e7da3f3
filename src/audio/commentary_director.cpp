#include "audio/commentary_director.h"

#include "audio/carrier_tracker.h"

void commentary_start_match() { carrier_tracker.reset(); }

void commentary_update(float) { carrier_tracker.update(); }

void unload_commentary() {}

void commentary_raise_event(int32_t) {}
