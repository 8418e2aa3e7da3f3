// The ruck and maul binders: a further binder running in to his place, a bound member held in his
// pushing or holding loop, and a member unbinding when the contest ends.
#pragma once
#include "match_model/contest_group.h"
#include "match_model/player.h"

constexpr int32_t BIND_ACTION_47_KIND = 47;

// A bind clip's root travel for this player: its row of the bind table times his body scale,
// turned a quarter turn toward his direction of play. Zero for a clip that has no row.
VECTOR_3D get_bind_animation_offset(const PERSON& p, int32_t clip);

// One tick of turning the heading toward the target, spread over what is left of the clip. A clip
// held at its end has nothing left: the tick's own length stands in, so the heading stays finite.
void turn_over_clip(PERSON& p, float target_heading, float dt);

// Facing his attacking direction.
float pack_heading(const PERSON& p);

// A player held in one looping clip. Its update is done every tick so that the creator's push of
// the next tick replaces it.
struct BIND_BASE_ACTION : PLAYER_ACTION {
  int32_t loop_clip;
  int32_t second_clip;
  BIND_BASE_ACTION(PERSON* acting, int32_t priority_value, int32_t kind_value, int32_t loop, int32_t second)
      : PLAYER_ACTION(acting, priority_value, kind_value), loop_clip(loop), second_clip(second) {}
  void update() override;
  void anim_ended(float fraction) override;
};

struct BIND_ACTION_49 final : BIND_BASE_ACTION {
  BIND_ACTION_49(PERSON* acting, int32_t priority_value, int32_t loop, int32_t second)
      : BIND_BASE_ACTION(acting, priority_value, BIND_ACTION_49_KIND, loop, second) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
};

// A member leaving the contest: his unbinding clip quickened, then an idle.
struct BIND_ACTION_67 final : PLAYER_ACTION {
  int32_t release_clip;
  BIND_ACTION_67(PERSON* acting, int32_t priority_value, int32_t clip)
      : PLAYER_ACTION(acting, priority_value, BIND_ACTION_67_KIND), release_clip(clip) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// One of the first two binders of a forming ruck: walks through his bind-in clip onto the bind
// point, joins his team's group at its end and counts into the forming ruck.
struct BIND_ACTION_47 final : PLAYER_ACTION {
  TEAM* team;
  CONTEST_SLOT_RECORD record;
  VECTOR_3D bind_point;
  float heading;
  VECTOR_3D bind_in_offset;
  BIND_ACTION_47(PLAYER* acting, int32_t priority_value, const VECTOR_3D& point);
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// A further binder: runs in to the nearer of his two bind-in starts (both relative to the push
// body), plays the bind-in steered onto his place and joins the group at its end; with no contest
// left he plays his unbinding clip instead. Outside the ruck and maul phases he drops to idle.
struct BIND_ACTION_48 final : PLAYER_ACTION {
  CONTEST_GROUP* group;
  VECTOR_3D bind_point;
  CONTEST_SLOT_RECORD record;
  uint8_t approaching = 1;
  uint8_t running_in = 0;
  uint8_t joined = 0;
  float heading;
  VECTOR_3D place_a;
  VECTOR_3D place_b;
  BIND_ACTION_48(PERSON* acting, int32_t priority_value, CONTEST_GROUP* contest, const VECTOR_3D& point);
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};
