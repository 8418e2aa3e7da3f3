// The rules every clip of a loaded animation table keeps (file layout, kinds, lengths, locomotion
// speeds and turns, the ball bone, continuity between the parts of a capture, sidesteps that fit
// inside the kicks' reach). Run after anim_table_load; each violation is one line naming the slot.
#pragma once
#include <string>
#include <vector>

std::vector<std::string> check_clips();
