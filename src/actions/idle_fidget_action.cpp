/*
 * Plays idle fidgets for a standing player, with his idle timer linking the two callbacks. The
 * update counts the timer down or acts on its two marker values; the clip end starts a fidget once
 * the timer is below zero. A finished fidget sets the re-arm marker, so the next update draws a
 * fresh wait.
 */
#include "actions/idle_fidget_action.h"

#include "actions/actions_world_seam.h"
#include "actions/locomotion.h"
#include "core/random.h"
#include "match_model/match_seam.h"

int32_t fidget_weights[FIDGET_CLIP_COUNT] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};

void reset_fidget_weights() {
  for (int32_t& w : fidget_weights) w = 10;
}

namespace {

constexpr int32_t WEIGHT_FLOOR = 1;
constexpr int32_t WEIGHT_CAP = 20;

float random_seconds(float most) { return static_cast<float>(random_int()) * most / static_cast<float>(RANDOM_MAX); }

bool is_fidget_clip(int32_t a) { return a >= FIRST_FIDGET_CLIP && a < FIRST_FIDGET_CLIP + FIDGET_CLIP_COUNT; }

}  // namespace

// Carriers draw from 300 and 301. Others draw from 293 to 298, widened down to 290 before the
// middle of the first half and up to 299 past the middle of the second.
void fidget_range(const PERSON& p, int32_t& first, int32_t& last) {
  if (is_carrying(p)) {
    first = 300;
    last = 302;
    return;
  }
  const ACTIONS_WORLD_SEAM& world = actions_world_seam();
  const float half_played = 0.5f * world.half_length();
  const float t = world.match_time();
  const bool first_half = world.is_first_half() != 0;
  first = 293;
  last = 299;
  if (first_half && t < half_played) {
    first = 290;
  } else if (!first_half && t > half_played) {
    last = 300;
  }
}

int32_t pick_weighted_fidget(int32_t first, int32_t last) {
  int32_t total = 0;
  for (int32_t c = first; c < last; ++c) total += fidget_weights[c - FIRST_FIDGET_CLIP];
  const int32_t r = random_int() * total / RANDOM_MAX;
  int32_t chosen = first;
  int32_t running = 0;
  for (int32_t c = first; c < last; ++c) {
    running += fidget_weights[c - FIRST_FIDGET_CLIP];
    // With three weights of 10, r = 10 passes over the first clip and takes the second. If r
    // equals the total no sum exceeds it, and the first clip stands.
    if (running > r) {
      chosen = c;
      break;
    }
  }
  int32_t& own = fidget_weights[chosen - FIRST_FIDGET_CLIP];
  // The floor of 1 keeps every clip drawable.
  if (own > WEIGHT_FLOOR) --own;
  int32_t heaviest = -1;
  for (int32_t c = first; c < last; ++c) {
    if (c == chosen) continue;
    const int32_t w = fidget_weights[c - FIRST_FIDGET_CLIP];
    // Ties go to the lowest clip number.
    if (w < WEIGHT_CAP && (heaviest < 0 || w > fidget_weights[heaviest - FIRST_FIDGET_CLIP])) heaviest = c;
  }
  if (heaviest >= 0) ++fidget_weights[heaviest - FIRST_FIDGET_CLIP];
  return chosen;
}

int32_t IDLE_FIDGET_ACTION::pick_idle_anim() const {
  int32_t first = 0;
  int32_t last = 0;
  fidget_range(*player, first, last);
  return pick_weighted_fidget(first, last);
}

void IDLE_FIDGET_ACTION::update() {
  set_done();
  PERSON& p = *player;
  // The markers are matched exactly, so a running wait must not land on 100 or 1000.
  if (p.idle_timer == FIDGET_NOW) {
    p.idle_timer = 6.5f + random_seconds(6.0f);
    p.set_animation(pick_idle_anim(), 0.0f, 0, 1);
  } else if (p.idle_timer == FIDGET_REARM) {
    p.idle_timer = base_interval + random_seconds(6.0f);
  } else {
    p.idle_timer -= match_seam().frame_time();
  }
}

void IDLE_FIDGET_ACTION::anim_ended(float) {
  PERSON& p = *player;
  // A runner given a fidget keeps his locomotion going: without a follow-on clip his run would end
  // again at once, tick after tick.
  if (p.get_speed() != 0.0f) {
    continue_after_anim(p);
    return;
  }
  if (is_fidget_clip(p.anim_state.get_anim())) {
    p.idle_timer = FIDGET_REARM;
    request_blend(p, 0.35f);
    continue_after_anim(p);
  } else if (p.idle_timer < 0.0f) {
    request_blend(p, 0.4f);
    p.set_animation(pick_idle_anim(), 0.0f, 0, 1);
  } else {
    continue_after_anim(p);
  }
}
