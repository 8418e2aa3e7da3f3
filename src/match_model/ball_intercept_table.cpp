/*
 * Turns the catch heights into arrival times and pitch points on the ball's flight. Nothing is
 * computed until refresh finds the table stale; between rebuilds age moves elapsed on and retires
 * entries. The count must follow the reachable flags, since refresh answers from it alone.
 */
#include "match_model/ball_intercept_table.h"

#include "match_model/ball.h"
#include "match_model/match_seam.h"

BALL_INTERCEPT_TABLE ball_intercept_table;

namespace {

constexpr float SOONEST = 0.3f;
constexpr float DEAD_BALL_LINE = 72.5f;
constexpr float TOUCH_LINE = 34.5f;

}  // namespace

void BALL_INTERCEPT_TABLE::age() {
  elapsed += match_seam().frame_time();
  for (int32_t i = 0; i < ARRIVAL_ENTRIES; ++i) {
    // Testing the flag first keeps count from dropping twice for one entry.
    if (reachable[i] != 0 && times[i] - elapsed < 0.0f) {
      reachable[i] = 0;
      --count;
    }
  }
}

bool BALL_INTERCEPT_TABLE::refresh() {
  if (stale != 0) {
    rebuild();
    elapsed = 0.0f;
    stale = 0;
  }
  return count > 0;
}

void BALL_INTERCEPT_TABLE::rebuild() {
  count = 0;
  const ANIMATION_SEAM& animation = animation_seam();
  for (int32_t i = 0; i < ARRIVAL_ENTRIES; ++i) {
    VECTOR_3D contact;
    animation.catch_end_offset(i, contact);
    // The height on the current parabola; the point on the predicted flight with its bounces.
    const float t = ball.time_to_height(contact.y);
    times[i] = t;
    reachable[i] = 0;
    // Negated so that a NaN time is rejected too.
    if (!(t >= SOONEST)) continue;
    points[i] = ball.position_at(t);
    const VECTOR_3D& p = points[i];
    if (p.x > -DEAD_BALL_LINE && p.x < DEAD_BALL_LINE && p.z > -TOUCH_LINE && p.z < TOUCH_LINE) {
      reachable[i] = 1;
      ++count;
    }
  }
}
