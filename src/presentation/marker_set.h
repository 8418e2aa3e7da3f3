// The 3D markers of the match (the one global marker set): loaded with the venue, drawn in each
// world frame after the ball and freed with the venue. None is built yet: loading keeps nothing and
// drawing queues nothing.
#pragma once

// Venue load, by renderer.
void load_markers();
void load_markers_sw();
// The markers shown this frame, queued after the players and the ball.
void draw_markers();
void free_markers();
