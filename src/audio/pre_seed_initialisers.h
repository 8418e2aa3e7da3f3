// What the program builds before it seeds its random generator, in this order, so the draws they
// take are the same on every run: the 851 phrase groups (their starting rotations), then the
// effect bank's thunder interval. The program entry and the runners call it first.
#pragma once

void run_pre_seed_initialisers();
