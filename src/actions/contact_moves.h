// What the three contact moves (tackle, hand-off, charge-down) share over the contact table: the
// fit test that says whether a row's pair of clips can start between an anchor (the player who
// keeps his own motion) and a mover (the one steered onto him), and the tracking step that keeps
// the mover on the row's track while his clip plays.
#pragma once
#include <cstdint>

#include "match_model/actions_seam.h"
#include "match_model/player.h"
#include "match_model/vector_maths.h"

// The fit limits: g = |w|^2 - |e|^2 must lie in [lower, tolerance]; a facing limit of 0 or less
// keeps the row's own.
struct CONTACT_FIT_LIMITS {
  float lower = -4.0f;
  float tolerance = 0.5f;
  float facing = 0.0f;
};

// A row tried between an anchor and a mover, and what it gave.
struct CONTACT_FIT {
  bool fits = false;
  float g = 0.0f;
  // angle_difference(H, bearing of w), within [lower bound, upper bound] to fit.
  float bearing = 0.0f;
  // angle_difference(bearing of w, the mover's heading), within the facing limit to fit.
  float facing = 0.0f;
  // The row's start offset turned into the pitch frame, and the contact point it gives.
  VECTOR_3D start_offset;
  VECTOR_3D contact_point;
  float heading_offset = 0.0f;
  // H: the heading the mover must have for the pair to line up.
  float target_heading = 0.0f;
  int32_t primary = -1;
  int32_t partner = -1;
  int32_t kind = 0;
};

// The plan of a row that fitted: cursor 0, the fit's offsets, clips, heading and contact point,
// tracking on.
CONTACT_PLAN contact_plan_from(const CONTACT_FIT& fit, int32_t row);

// The fit test of a row on plain positions and headings: H = wrap(anchor heading + v), the start
// offset o turned by H from the anchor gives P, the end displacement e turned by H; w = P + e - the
// mover's position. Scale is the mover's body scale.
void fit_contact_row(const VECTOR_3D& anchor_position, float anchor_heading, const VECTOR_3D& mover_position,
                     float mover_heading, float scale, int row, const CONTACT_FIT_LIMITS& limits, CONTACT_FIT& out);
// The same for two people, with their headings as their motion has them.
bool fit_contact_row(const PERSON& anchor, const PERSON& mover, int row, const CONTACT_FIT_LIMITS& limits,
                     CONTACT_FIT& out);

// The static pair's test on the same terms: d from the mover to the anchor, r0 the squared length
// of the row's start offset; it fits when lower < |d|^2 - r0 < tolerance and the heading that lines
// the pair up, wrap(bearing(d) - bearing(-o)), lies within the facing limit of the mover's heading,
// all strictly. out.g is |d|^2 - r0, out.target_heading that heading.
void fit_static_pair(const VECTOR_3D& anchor_position, const VECTOR_3D& mover_position, float mover_heading, float scale,
                     int row, const CONTACT_FIT_LIMITS& limits, CONTACT_FIT& out);

// One tick of steering the mover along the row's track from the anchor: his heading turns toward
// wrap(anchor heading + heading offset) by dt / t of the way, t the time left in his clip (held at
// dt, so that a clip at its end turns him the whole way and never divides by nothing); the track's
// offset at his clip time, turned by that heading, is where he should stand, and an error over
// 0.1 m along x or z sets his velocity to close it in t, moving him by it on top of his clip.
// Returns the error (y 0).
VECTOR_3D track_contact_partner(const PERSON& anchor, PERSON& mover, int row, float heading_offset, int32_t& cursor,
                                float& target_heading);

// The shared pieces of the tracking: the turn toward a heading by dt / max(t, dt), and the error
// taken out over the time left.
void turn_contact_mover(PERSON& mover, float wanted_heading);
void steer_out_contact_error(PERSON& mover, const VECTOR_3D& error);
// The time the tracking divides by: the time left in the mover's clip, at least the tick's.
float contact_time_left(const PERSON& mover);
