// Millisecond timers by slot for the menu library and screen effects. Unsigned arithmetic keeps
// differences right across the clock's wrap.
#pragma once
#include <cstdint>

constexpr int TIMER_SLOTS = 30;

int timer_create();              // first free slot; a full table is fatal
void timer_delete(int slot);     // an empty or out-of-range slot is fatal
void timer_reset(int slot);
uint32_t timer_elapsed(int slot);
uint32_t timer_delta(int slot);
int timer_count();
