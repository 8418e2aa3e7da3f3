// The match's presentation, installed once: the game's start-up and the headless match runner
// call it before the first match. It fills the match flow's scene seam (the venue by renderer and
// the match's options, its texture pages and merge buffers, the world frame, the camera director),
// the match model's presentation seam (looks, level of detail and drawing, the camera's view and
// projections) and what the presentation reads of the match. The replay, the markers and the
// weather stay null until they are built.
#pragma once

void install_match_presentation();
