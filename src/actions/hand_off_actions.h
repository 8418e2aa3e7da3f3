// The hand-off: the ball carrier (the giver) fends off a would-be tackler (the taker) with one of
// the hand-off rows of the contact table, the taker steered along its track so that the pair of
// clips lines up. The giver runs on after his clip; the taker stumbles past and runs after his two.
// Planned by a tackle under way or by a human carrier's hand-off action.
#pragma once
#include <cstdint>

#include "actions/action_kinds.h"
#include "match_model/actions_seam.h"
#include "match_model/player.h"

constexpr int32_t HAND_OFF_PRIORITY = 1000;

struct HAND_OFF_ACTION final : PLAYER_ACTION {
  PLAYER* giver = nullptr;
  PLAYER* taker = nullptr;
  int32_t giver_clip = -1;

  HAND_OFF_ACTION(PLAYER* giver_player, PLAYER* taker_player, int32_t clip)
      : PLAYER_ACTION(giver_player, HAND_OFF_PRIORITY, HAND_OFF_ACTION_KIND),
        giver(giver_player),
        taker(taker_player),
        giver_clip(clip) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

struct HANDED_OFF_ACTION final : PLAYER_ACTION {
  PLAYER* taker = nullptr;
  PLAYER* giver = nullptr;
  CONTACT_PLAN plan;

  HANDED_OFF_ACTION(PLAYER* taker_player, PLAYER* giver_player, const CONTACT_PLAN& contact)
      : PLAYER_ACTION(taker_player, HAND_OFF_PRIORITY, HANDED_OFF_ACTION_KIND),
        taker(taker_player),
        giver(giver_player),
        plan(contact) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// A hand-off row that fits the giver (the anchor) and the taker (the mover), with the plan filled;
// never when the taker is more than 20 power points the stronger.
bool plan_hand_off(PLAYER& giver, PLAYER& taker, CONTACT_PLAN& plan);
// Both clips started and both actions forced. From the taker's own update that update must return
// at once afterwards: it has been replaced.
void start_hand_off(const CONTACT_PLAN& plan, PLAYER& taker, PLAYER& giver);
