// The scrum's movements: the forwards' crouch-and-bind stances, both scrum-halves' stances, the
// put-in and its flight into the tunnel, the hooker's strike, the number 8 taking the ball at the
// base, and the two scrum-halves going round the scrum once the ball is won. The scrum phases push
// them; the actions report their progress through the actions' world (struck, half_done,
// no8_done, other_half_done). Places are laid out round the contest's push body, its position O
// and heading H.
#pragma once
#include "actions/bind_actions.h"
#include "actions/pack_actions.h"
#include "match_model/player.h"

constexpr int32_t SCRUM_ACTION_56_KIND = 56;
constexpr int32_t SCRUM_ACTION_57_KIND = 57;
constexpr int32_t SCRUM_ACTION_59_KIND = 59;
constexpr int32_t SCRUM_ACTION_60_KIND = 60;
constexpr int32_t SCRUM_ACTION_61_KIND = 61;
constexpr int32_t SCRUM_ACTION_62_KIND = 62;
constexpr int32_t SCRUM_ACTION_63_KIND = 63;
constexpr int32_t SCRUM_ACTION_64_KIND = 64;
constexpr int32_t SCRUM_ACTION_65_KIND = 65;
constexpr int32_t SCRUM_ACTION_66_KIND = 66;

// The clips the scrum plays.
constexpr int32_t SCRUM_FORWARD_STANCE_FIRST = 520;  // + the forward's shirt slot 0-7
constexpr int32_t SCRUM_PUT_IN_STANCE = 528;
constexpr int32_t SCRUM_PUT_IN = 529;
constexpr int32_t SCRUM_PUT_IN_FOLLOW_THROUGH = 530;
constexpr int32_t SCRUM_OTHER_HALF_STANCE = 531;
constexpr int32_t SCRUM_HOOKER_STRIKE = 533;
constexpr int32_t SCRUM_HOOKER_HOLD = 542;
constexpr int32_t SCRUM_NO8_LOOP = 540;
constexpr int32_t SCRUM_NO8_HOLD = 549;
constexpr int32_t SCRUM_NO8_PICK_UP = 550;
constexpr int32_t SCRUM_HALF_WATCHING = 551;
constexpr int32_t SCRUM_HALF_ROUND_AGAINST_HEAD = 552;
constexpr int32_t SCRUM_HALF_ROUND = 553;

// A held clip: started unless it already plays, done at once so that the phase's next push
// replaces it, restarted at its end. A scrum-half's stance stops his animated move first.
struct SCRUM_HOLD_ACTION : PLAYER_ACTION {
  int32_t clip;
  uint8_t stops_first;
  SCRUM_HOLD_ACTION(PERSON* acting, int32_t priority_value, int32_t kind_value, int32_t held, uint8_t stop)
      : PLAYER_ACTION(acting, priority_value, kind_value), clip(held), stops_first(stop) {}
  void update() override;
  void anim_ended(float fraction) override;
};

// A forward crouched and bound in his place's stance.
struct SCRUM_ACTION_56 final : SCRUM_HOLD_ACTION {
  SCRUM_ACTION_56(PERSON* acting, int32_t priority_value)
      : SCRUM_HOLD_ACTION(acting, priority_value, SCRUM_ACTION_56_KIND, SCRUM_FORWARD_STANCE_FIRST + acting->slot, 0) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
};

// The other team's scrum-half waiting.
struct SCRUM_ACTION_57A final : SCRUM_HOLD_ACTION {
  SCRUM_ACTION_57A(PERSON* acting, int32_t priority_value)
      : SCRUM_HOLD_ACTION(acting, priority_value, SCRUM_ACTION_57_KIND, SCRUM_OTHER_HALF_STANCE, 1) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
};

// The put-in team's scrum-half waiting with the ball.
struct SCRUM_ACTION_57B final : SCRUM_HOLD_ACTION {
  SCRUM_ACTION_57B(PERSON* acting, int32_t priority_value)
      : SCRUM_HOLD_ACTION(acting, priority_value, SCRUM_ACTION_57_KIND, SCRUM_PUT_IN_STANCE, 1) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
};

// A scrum-half watching the hook.
struct SCRUM_ACTION_62 final : SCRUM_HOLD_ACTION {
  SCRUM_ACTION_62(PERSON* acting, int32_t priority_value)
      : SCRUM_HOLD_ACTION(acting, priority_value, SCRUM_ACTION_62_KIND, SCRUM_HALF_WATCHING, 0) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
};

// The put-in: at the end of the feeding clip the ball flies in the flight time to the point a third
// of the way from the push body's centre to the ball, and the follow-through plays. A feed cut off
// by another clip leaves him watching.
struct SCRUM_ACTION_59 final : PLAYER_ACTION {
  float flight_time;
  SCRUM_ACTION_59(PERSON* acting, int32_t priority_value, float flight)
      : PLAYER_ACTION(acting, priority_value, SCRUM_ACTION_59_KIND), flight_time(flight) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// The hooker's strike: his team's struck flag is raised on every tick he is in it.
struct SCRUM_ACTION_60 final : BIND_BASE_ACTION {
  SCRUM_ACTION_60(PERSON* acting, int32_t priority_value, int32_t loop, int32_t second)
      : BIND_BASE_ACTION(acting, priority_value, SCRUM_ACTION_60_KIND, loop, second) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
};

// The number 8 takes the ball at his feet, then holds it in his pushing loop; his group's last
// place takes the default record so that its bind gives him that loop from then on.
struct SCRUM_ACTION_61 final : BIND_BASE_ACTION {
  SCRUM_ACTION_61(PERSON* acting, int32_t priority_value)
      : BIND_BASE_ACTION(acting, priority_value, SCRUM_ACTION_61_KIND, SCRUM_NO8_LOOP, SCRUM_NO8_HOLD) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// The winner's scrum-half goes round to the back of his pack, to the push body less the offset
// turned a quarter off H (the other way against the head), steered there by the end of the clip.
struct SCRUM_ACTION_63 final : PLAYER_ACTION {
  VECTOR_3D offset;
  VECTOR_3D target;
  SCRUM_ACTION_63(PERSON* acting, int32_t priority_value, const VECTOR_3D& from_body)
      : PLAYER_ACTION(acting, priority_value, SCRUM_ACTION_63_KIND), offset(from_body) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// The other scrum-half side-steps round, turning an eighth toward the side the ball went; he keeps
// stepping while he is behind the opposing number 8 and the scrum is engaged.
struct SCRUM_ACTION_64 final : PLAYER_ACTION {
  uint8_t winner_is_put_in;
  float target_heading;
  SCRUM_ACTION_64(PERSON* acting, int32_t priority_value, uint8_t winner_put_in);
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// The winner's scrum-half stepping to his place behind the pack while the back row plays.
struct SCRUM_ACTION_65 final : PACK_BASE_ACTION {
  VECTOR_3D offset;
  SCRUM_ACTION_65(PERSON* acting, int32_t priority_value, const VECTOR_3D& from_body)
      : PACK_BASE_ACTION(acting, priority_value, SCRUM_ACTION_65_KIND), offset(from_body) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
};

// The other scrum-half stepping to his place by the feed while the scrum is engaged, facing the
// ball.
struct SCRUM_ACTION_66 final : PACK_BASE_ACTION {
  SCRUM_ACTION_66(PERSON* acting, int32_t priority_value)
      : PACK_BASE_ACTION(acting, priority_value, SCRUM_ACTION_66_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
};

// Where the put-in sends the ball: a third of the way from the push body's centre to the ball.
VECTOR_3D scrum_put_in_point(const VECTOR_3D& push_body, const VECTOR_3D& ball_at);
