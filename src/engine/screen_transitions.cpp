/*
 * Moves the viewport between the full view and a closed box over a set time. transition_start
 * picks one of the static objects, transition_step sets the box for the elapsed time, and end
 * gives back the timer and clears current_transition. The direction is a file-wide value, not part
 * of the object, which works because only one transition runs at a time. Starting alone leaves the
 * viewport as it is; the first step changes it.
 */
#include "engine/screen_transitions.h"

#include <cmath>

#include "core/timers.h"
#include "engine/engine_camera.h"

namespace {

SCREEN_TRANSITION* current_transition = nullptr;
// Set by the first start and not cleared again, so the viewport can still be restored after a
// transition is over.
bool transition_ran = false;
int32_t transition_reverse = 0;

class CENTRE_BOX : public SCREEN_TRANSITION {
  // For 640 x 480 this is a 4 x 4 box at 318, 238.
  VIEW_BOX closed_box(int32_t w, int32_t h) const override { return {w / 2 - 2, h / 2 - 2, 4, 4}; }
};
class RIGHT_STRIP : public SCREEN_TRANSITION {
  VIEW_BOX closed_box(int32_t w, int32_t h) const override { return {w - 4, 0, 4, h}; }
};
class LEFT_STRIP : public SCREEN_TRANSITION {
  VIEW_BOX closed_box(int32_t, int32_t h) const override { return {0, 0, 4, h}; }
};
class TOP_STRIP : public SCREEN_TRANSITION {
  VIEW_BOX closed_box(int32_t w, int32_t) const override { return {0, 0, w, 4}; }
};
class BOTTOM_STRIP : public SCREEN_TRANSITION {
  VIEW_BOX closed_box(int32_t w, int32_t h) const override { return {0, h - 4, w, 4}; }
};
class HORIZONTAL_MIDDLE_STRIP : public SCREEN_TRANSITION {
  VIEW_BOX closed_box(int32_t w, int32_t h) const override { return {0, h / 2 - 2, w, 4}; }
};
class VERTICAL_MIDDLE_STRIP : public SCREEN_TRANSITION {
  VIEW_BOX closed_box(int32_t w, int32_t h) const override { return {w / 2 - 2, 0, 4, h}; }
};

CENTRE_BOX centre_box;
RIGHT_STRIP right_strip;
LEFT_STRIP left_strip;
TOP_STRIP top_strip;
BOTTOM_STRIP bottom_strip;
HORIZONTAL_MIDDLE_STRIP horizontal_middle_strip;
VERTICAL_MIDDLE_STRIP vertical_middle_strip;
// Indexed by the kind number passed to transition_start, so the order must stay in step with the
// numbers callers use.
SCREEN_TRANSITION* const kinds[TRANSITION_KINDS] = {&centre_box, &right_strip, &left_strip, &top_strip,
                                                    &bottom_strip, &horizontal_middle_strip,
                                                    &vertical_middle_strip};

void set_view(const VIEW_BOX& b) { viewport_set(b.x, b.y, b.width, b.height); }

VIEW_BOX full_view() {
  VIEW_BOX b;
  viewport_get(&b.x, &b.y, &b.width, &b.height);
  return b;
}

// The change is rounded to the nearest integer, ties to even, and added to the full view.
int32_t between(int32_t from, int32_t to, float t) {
  // From 640 to 4 at t = 0.5 the change is -318, which gives 322.
  return from + static_cast<int32_t>(std::nearbyint(static_cast<float>(to - from) * t));
}

}  // namespace

void SCREEN_TRANSITION::start(uint32_t duration_ms, int32_t reverse) {
  transition_reverse = reverse;
  duration = duration_ms;
  timer = timer_create();
}

void SCREEN_TRANSITION::step() {
  const uint32_t elapsed = timer_elapsed(timer);
  full = full_view();
  small = closed_box(full.width, full.height);
  // Tested before the division, so a duration of 0 finishes at once instead of dividing by zero.
  if (elapsed >= duration) {
    set_view(transition_reverse != 0 ? full : small);
    end();
    return;
  }
  float t = static_cast<float>(elapsed) / static_cast<float>(duration);
  // t runs from open to closed, so opening turns it round: 250 of 1000 ms gives 0.75, still mostly
  // closed.
  if (transition_reverse != 0) t = 1.0f - t;
  set_view(VIEW_BOX{between(full.x, small.x, t), between(full.y, small.y, t), between(full.width, small.width, t),
                    between(full.height, small.height, t)});
}

void SCREEN_TRANSITION::end() {
  // The -1 mark keeps a second call from deleting the same timer again.
  if (timer >= 0) timer_delete(timer);
  timer = -1;
  if (current_transition == this) current_transition = nullptr;
}

void transition_start(int32_t kind, uint32_t duration, int32_t reverse) {
  if (kind < 0 || kind >= TRANSITION_KINDS) return;
  // A transition still running gives back its timer first.
  if (current_transition != nullptr) current_transition->end();
  current_transition = kinds[kind];
  current_transition->start(duration, reverse);
  transition_ran = true;
}

void transition_step() {
  if (current_transition != nullptr) current_transition->step();
}

void transition_finish() {
  if (current_transition == nullptr) return;
  // Cutting a transition short ends on the full view, even when it was closing.
  set_view(full_view());
  current_transition->end();
}

int32_t transition_active() { return current_transition != nullptr ? 1 : 0; }

void transition_restore_viewport() {
  // Still works after a closing transition has ended and left the viewport at its closed box;
  // transition_finish does nothing by then.
  if (transition_ran) set_view(full_view());
}
