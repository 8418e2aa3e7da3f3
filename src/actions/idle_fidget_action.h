#pragma once
#include <cstdint>

#include "match_model/player.h"

constexpr int32_t FIRST_FIDGET_CLIP = 290;
constexpr int32_t FIDGET_CLIP_COUNT = 13;
constexpr float FIDGET_NOW = 1000.0f;
constexpr float FIDGET_REARM = 100.0f;

// A standing player plays an occasional random fidget, timed by his idle timer; done every tick and
// re-offered while he stays idle.
struct IDLE_FIDGET_ACTION final : PLAYER_ACTION {
  float base_interval = 0.0f;

  IDLE_FIDGET_ACTION(PERSON* acting, int32_t priority_value, float interval)
      : PLAYER_ACTION(acting, priority_value, IDLE_FIDGET_ACTION_KIND), base_interval(interval) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
  int32_t pick_idle_anim() const;
};

// The weights of the 13 fidget clips, shared by everybody and never reset during a match (10 each
// at start-up and again at each match start).
extern int32_t fidget_weights[FIDGET_CLIP_COUNT];
void reset_fidget_weights();
// The clip range [first, last) a person fidgets from now.
void fidget_range(const PERSON& p, int32_t& first, int32_t& last);
// A weighted pick from the range; the pick loses weight, the heaviest other clip below 20 gains.
int32_t pick_weighted_fidget(int32_t first, int32_t last);
