/*
 * Keeps up to ten colour planes in a fixed table whose slot number is the handle callers use. A
 * fade is set up with set_plane_corners, then set_plane_target, then start_plane, and
 * update_planes moves it on by the plane's own timer. The order matters because set_plane_corners
 * also overwrites the target. plane_colour reads the current corners, blending within one plane or
 * multiplying all active planes together.
 */
#include "menu/overlay_planes.h"

#include <algorithm>

#include "core/labelled_allocator.h"
#include "core/timers.h"
#include "engine/engine_start.h"

namespace {

OVERLAY_PLANE* planes[OVERLAY_PLANE_SLOTS] = {};
int32_t plane_count = 0;

// Read from the screen size when the first plane is created and reused for later planes until
// overlay_planes_reset.
struct SCREEN_RECT {
  bool known = false;
  float x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};
SCREEN_RECT screen_rect;

constexpr float INV_255 = 0.003921569f;

bool corners_equal(const PLANE_CORNERS& p) {
  for (int32_t i = 1; i < 4; ++i) {
    for (int32_t k = 0; k < 3; ++k) {
      if (p.corner[i].c[k] != p.corner[0].c[k]) return false;
    }
  }
  return true;
}

// Has to run after every change to now, because colour_at relies on these cached values. Corners
// run clockwise, so the bottom edge goes from corner 3 on the left to corner 2 on the right.
void refresh_deltas(OVERLAY_PLANE& p) {
  for (int32_t k = 0; k < 3; ++k) {
    p.top_delta.c[k] = p.now.corner[1].c[k] - p.now.corner[0].c[k];
    p.bottom_delta.c[k] = p.now.corner[2].c[k] - p.now.corner[3].c[k];
  }
  p.uniform = corners_equal(p.now) ? 1 : 0;
}

// Calls fn for the plane of the index, or for every plane with -1.
template <typename FN>
void for_planes(int32_t index, FN fn) {
  if (index == ALL_PLANES) {
    for (OVERLAY_PLANE* p : planes) {
      if (p != nullptr) fn(*p);
    }
    return;
  }
  OVERLAY_PLANE* p = overlay_plane(index);
  if (p != nullptr) fn(*p);
}

}  // namespace

bool OVERLAY_PLANE::advance() {
  const float t = static_cast<float>(timer_elapsed(timer));
  float f[3];
  // A zero duration means the colour is there at once; dividing by it would give no colour at all
  // before any time has passed.
  for (int32_t k = 0; k < 3; ++k) f[k] = durations[k] > 0.0f ? t / durations[k] : 1.0f;
  // Each channel has its own duration and the slowest decides the end. With durations 100, 200 and
  // 400 at time 200, the first two channels are at their targets, the third is halfway, and the
  // fade goes on.
  const bool ended = f[0] >= 1.0f && f[1] >= 1.0f && f[2] >= 1.0f;
  // With from equal to to, the interpolation below lands exactly on the target, and the next fade
  // starts there.
  if (ended) from = to;
  for (float& fk : f) fk = std::min(fk, 1.0f);
  for (int32_t i = 0; i < 4; ++i) {
    for (int32_t k = 0; k < 3; ++k) {
      now.corner[i].c[k] = from.corner[i].c[k] + (to.corner[i].c[k] - from.corner[i].c[k]) * f[k];
    }
  }
  refresh_deltas(*this);
  return ended;
}

PLANE_COLOUR OVERLAY_PLANE::colour_at(float x, float y) const {
  PLANE_COLOUR result;
  // An inactive plane gives plain white, without the low and high limits.
  if (active == 0) return result;
  if (uniform != 0) {
    result = now.corner[0];
  } else {
    // u runs from 0 at the left to 1 at the right, v from 0 at the top to 1 at the bottom. With 0
    // and 200 along the top and 100 and 200 along the bottom, the centre gets 100 and 150, then
    // 125.
    const float u = (x - x_min) * inv_width;
    const float v = (y - y_min) * inv_height;
    for (int32_t k = 0; k < 3; ++k) {
      const float top = now.corner[0].c[k] + u * top_delta.c[k];
      const float bottom = now.corner[3].c[k] + u * bottom_delta.c[k];
      result.c[k] = top + v * (bottom - top);
    }
  }
  clamp_to_low(result, low);
  // Applied last, so high wins if the two limits cross.
  clamp_to_high(result, high);
  return result;
}

int32_t create_overlay_plane() {
  for (int32_t slot = 0; slot < OVERLAY_PLANE_SLOTS; ++slot) {
    if (planes[slot] != nullptr) continue;
    if (!screen_rect.known) {
      screen_rect.known = true;
      screen_rect.x_min = static_cast<float>(-(screen_width() / 2));
      screen_rect.y_min = static_cast<float>(-(screen_height() / 2));
      screen_rect.x_max = static_cast<float>(screen_width() / 2);
      screen_rect.y_max = static_cast<float>(screen_height() / 2);
    }
    // Built in place in memory from mem_alloc, so freeing it takes an explicit destructor call and
    // mem_free.
    OVERLAY_PLANE* p = new (mem_alloc(sizeof(OVERLAY_PLANE), "OVERLAY_PLANE new")) OVERLAY_PLANE();
    p->x_min = screen_rect.x_min;
    p->y_min = screen_rect.y_min;
    p->x_max = screen_rect.x_max;
    p->y_max = screen_rect.y_max;
    const float w = p->x_max - p->x_min, h = p->y_max - p->y_min;
    // A zero extent gives 0 instead of a division by zero, and u then stays at the left edge.
    p->inv_width = w != 0.0f ? 1.0f / w : 0.0f;
    p->inv_height = h != 0.0f ? 1.0f / h : 0.0f;
    p->timer = timer_create();
    refresh_deltas(*p);
    planes[slot] = p;
    ++plane_count;
    return slot;
  }
  return -1;
}

void release_overlay_plane(int32_t index) {
  const auto release = [](int32_t slot) {
    OVERLAY_PLANE* p = planes[slot];
    // Drops one reference and frees the plane only when none is left.
    if (p == nullptr || --p->references > 0) return;
    timer_delete(p->timer);
    p->~OVERLAY_PLANE();
    mem_free(p);
    planes[slot] = nullptr;
    --plane_count;
  };
  if (index == ALL_PLANES) {
    for (int32_t slot = 0; slot < OVERLAY_PLANE_SLOTS; ++slot) release(slot);
  } else if (index >= 0 && index < OVERLAY_PLANE_SLOTS) {
    release(index);
  }
}

void set_plane_corners(int32_t index, const PLANE_CORNERS& corners) {
  for_planes(index, [&](OVERLAY_PLANE& p) {
    p.now = corners;
    p.from = corners;
    p.to = corners;
    refresh_deltas(p);
  });
}

void set_plane_target(int32_t index, const float durations[3], const PLANE_CORNERS& target, const PLANE_COLOUR& low,
                      const PLANE_COLOUR& high) {
  // Neither from nor the timer changes here; start_plane restarts the time.
  for_planes(index, [&](OVERLAY_PLANE& p) {
    for (int32_t k = 0; k < 3; ++k) p.durations[k] = durations[k];
    p.to = target;
    p.low = low;
    p.high = high;
  });
}

void start_plane(int32_t index) {
  for_planes(index, [](OVERLAY_PLANE& p) {
    p.animating = 1;
    timer_reset(p.timer);
    p.active = 1;
  });
}

void stop_plane(int32_t index) {
  // The plane stays active and keeps showing the colours it had reached.
  for_planes(index, [](OVERLAY_PLANE& p) { p.animating = 0; });
}

void activate_plane(int32_t index) {
  for_planes(index, [](OVERLAY_PLANE& p) { p.active = 1; });
}

int32_t update_planes(int32_t index) {
  if (index != ALL_PLANES) {
    OVERLAY_PLANE* p = overlay_plane(index);
    if (p == nullptr || p->animating == 0) return 0;
    return p->advance() ? 1 : 0;
  }
  bool any = false, all_ended = true;
  for (OVERLAY_PLANE* p : planes) {
    if (p == nullptr || p->animating == 0) continue;
    any = true;
    // No early exit, so the remaining planes still advance in this call.
    if (!p->advance()) all_ended = false;
  }
  return any && all_ended ? 1 : 0;
}

void plane_colour(int32_t index, float x, float y, PLANE_COLOUR* out) {
  if (index != ALL_PLANES) {
    const OVERLAY_PLANE* p = overlay_plane(index);
    *out = p != nullptr ? p->colour_at(x, y) : PLANE_COLOUR{};
    return;
  }
  PLANE_COLOUR product{{1.0f, 1.0f, 1.0f}};
  for (const OVERLAY_PLANE* p : planes) {
    if (p == nullptr || p->active == 0) continue;
    const PLANE_COLOUR c = p->colour_at(x, y);
    // Each plane is a factor of at most 1, so it can only darken: two planes at 128 give about 64.
    // With no active plane the result is white.
    for (int32_t k = 0; k < 3; ++k) product.c[k] *= std::min(c.c[k], 255.0f) * INV_255;
  }
  for (float& k : product.c) k *= 255.0f;
  *out = product;
}

void clamp_to_low(PLANE_COLOUR& colour, const PLANE_COLOUR& low) {
  for (int32_t k = 0; k < 3; ++k) colour.c[k] = std::max(colour.c[k], low.c[k]);
}

void clamp_to_high(PLANE_COLOUR& colour, const PLANE_COLOUR& high) {
  for (int32_t k = 0; k < 3; ++k) colour.c[k] = std::min(colour.c[k], high.c[k]);
}

OVERLAY_PLANE* overlay_plane(int32_t index) {
  // ALL_PLANES also gives null here, so callers deal with it first.
  if (index < 0 || index >= OVERLAY_PLANE_SLOTS) return nullptr;
  return planes[index];
}

int32_t overlay_plane_count() { return plane_count; }

void overlay_planes_reset() {
  // Frees each plane whatever its reference count.
  for (OVERLAY_PLANE*& p : planes) {
    if (p == nullptr) continue;
    timer_delete(p->timer);
    p->~OVERLAY_PLANE();
    mem_free(p);
    p = nullptr;
  }
  plane_count = 0;
  screen_rect = SCREEN_RECT{};
}
