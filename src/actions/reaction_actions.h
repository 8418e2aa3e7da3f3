// Reactions after a score or a failed tackle: a celebration, a disappointment, the missed-tackle
// stumble. Each clears the ground first when its clip would take the player out of the playing area.
#pragma once
#include <cstdint>

#include "actions/action_kinds.h"
#include "match_model/player.h"

struct CELEBRATION_ACTION final : PLAYER_ACTION {
  int32_t style = 0;
  uint8_t seeking_room = 0;

  CELEBRATION_ACTION(PERSON* acting, int32_t priority_value, int32_t style_value)
      : PLAYER_ACTION(acting, priority_value, CELEBRATION_ACTION_KIND), style(style_value) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

struct DISAPPOINTMENT_ACTION final : PLAYER_ACTION {
  uint8_t seeking_room = 0;

  DISAPPOINTMENT_ACTION(PERSON* acting, int32_t priority_value)
      : PLAYER_ACTION(acting, priority_value, DISAPPOINTMENT_ACTION_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

struct MISSED_TACKLE_ACTION final : PLAYER_ACTION {
  MISSED_TACKLE_ACTION(PERSON* acting, int32_t priority_value)
      : PLAYER_ACTION(acting, priority_value, MISSED_TACKLE_ACTION_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// Where the clip's root ends, turned by the person's heading, from his position.
VECTOR_3D clip_end_point(const PERSON& p, int32_t clip);
