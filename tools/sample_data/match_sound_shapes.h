// Sounds of the match that other families sound again: the referee's whistle of the effects and a
// crowd murmur loop of the crowd, for the front end's audio tests.
#pragma once
#include <vector>

#include "sample_data/sample_random.h"
#include "sample_data/sound_synth.h"

// Blasts of the given seconds with short gaps.
SYNTH_BUFFER referee_whistle(SAMPLE_RANDOM& random, const std::vector<float>& blasts);
// A loop of many voices; high is the brighter murmur, large the bigger crowd.
SYNTH_BUFFER crowd_murmur_loop(bool high, bool large, SAMPLE_RANDOM& random);
