// The match's sound in the running game: the effect bank, the crowd and the commentary behind the
// match flow's audio seam.
#pragma once

// Fills one table with the bank's, the crowd's and the commentary's entries and installs it, and
// installs the match model's commentary seam (name samples that follow swapped players). The
// game calls it once its match resources (and the sound library) are loaded; the runners before
// they start a match.
void install_match_audio();
