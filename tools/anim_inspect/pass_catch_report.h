// The passing, catching and pick-up clips against the rules the actions play them by: wind-ups
// that turn and carry the ball out, catches at their own heights and lengths whose next part
// starts in their end pose, run-outs that end in their follow-on's stride, pick-ups at the ball
// on the ground; and a print of the catch predictors.
#pragma once
#include <string>
#include <vector>

// One line per broken rule, naming the slot.
std::vector<std::string> check_pass_catch_clips();
// The 26 catches, the 2 catch-and-pass catches and chain predictors 0-6 (clip, end offset,
// duration), the catch set's highest, lowest and longest; false when a value is not a number.
bool print_catch_predictors();
