// The charge-down: as a kicker starts certain kick strikes, the nearest suitable opponent throws
// himself into the ball's way along a charge-down row of the contact table, steered along its
// track from the kicker; a ball in flight and not caught when his charge ends rebounds off him.
#pragma once
#include <cstdint>

#include "actions/action_kinds.h"
#include "match_model/actions_seam.h"
#include "match_model/player.h"

constexpr int32_t CHARGE_DOWN_PRIORITY = 1000;

struct CHARGE_DOWN_ACTION final : PLAYER_ACTION {
  PLAYER* defender = nullptr;
  PLAYER* kicker = nullptr;
  CONTACT_PLAN plan;

  CHARGE_DOWN_ACTION(PLAYER* defender_player, PLAYER* kicker_player, const CONTACT_PLAN& contact)
      : PLAYER_ACTION(defender_player, CHARGE_DOWN_PRIORITY, MISSED_TACKLE_ACTION_KIND),
        defender(defender_player),
        kicker(kicker_player),
        plan(contact) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// The contact row a kick strike can be charged down by: 1 for 359 and 361, 3 for 368 and 370,
// -1 for every other clip.
int32_t charge_down_row(int32_t kick_clip);
// Called as the kicker starts the strike: a charge-down when his opponents have nobody in a contact
// move and one of them fits.
void try_charge_down(PLAYER& kicker, int32_t kick_clip);
// The first opponent by distance to the ball within the row's reach who moves at least at his jog
// and fits the row, with the plan filled; none when the search ends without one.
PLAYER* select_charge_down_defender(PLAYER& kicker, CONTACT_PLAN& plan, int32_t kick_clip);
void start_charge_down(const CONTACT_PLAN& plan, PLAYER& defender, PLAYER& kicker);
