// A maul's small actions: the held-up carrier and his tackler turning into it, the holder's loop,
// the pass to a receiver inside the maul and its gather, and the pass back to the contest lead
// that ends the maul. They keep the maul's shared flags through the actions' world.
#pragma once
#include "match_model/contest_group.h"
#include "match_model/player.h"

constexpr int32_t MAUL_ACTION_72_KIND = 72;
constexpr int32_t MAUL_ACTION_74_KIND = 74;
constexpr int32_t MAUL_ACTION_75_KIND = 75;
constexpr int32_t MAUL_ACTION_76_KIND = 76;
constexpr int32_t MAUL_ACTION_77_KIND = 77;
constexpr int32_t MAUL_ACTION_78_KIND = 78;

// The held-up carrier turns into the maul (563, then 564).
struct MAUL_ACTION_72 final : PLAYER_ACTION {
  MAUL_ACTION_72(PERSON* acting, int32_t priority_value) : PLAYER_ACTION(acting, priority_value, MAUL_ACTION_72_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// The ball holder's loop; done at once, as the group pushes it again every tick.
struct MAUL_ACTION_73 final : PLAYER_ACTION {
  MAUL_ACTION_73(PERSON* acting, int32_t priority_value) : PLAYER_ACTION(acting, priority_value, MAUL_ACTION_73_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// The tackler joins the maul at its first place, steered there through 574.
struct MAUL_ACTION_74 final : PLAYER_ACTION {
  MAUL_ACTION_74(PERSON* acting, int32_t priority_value) : PLAYER_ACTION(acting, priority_value, MAUL_ACTION_74_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// The holder lets the ball go to the receiver inside the maul, then pushes.
struct MAUL_ACTION_75 final : PLAYER_ACTION {
  CONTEST_GROUP* group;
  uint8_t launched = 0;
  MAUL_ACTION_75(PERSON* acting, int32_t priority_value, CONTEST_GROUP* contest)
      : PLAYER_ACTION(acting, priority_value, MAUL_ACTION_75_KIND), group(contest) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// The receiver takes the ball.
struct MAUL_ACTION_76 final : PLAYER_ACTION {
  MAUL_ACTION_76(PERSON* acting, int32_t priority_value) : PLAYER_ACTION(acting, priority_value, MAUL_ACTION_76_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// The holder lets the ball go back to the contest lead.
struct MAUL_ACTION_77 final : PLAYER_ACTION {
  MAUL_ACTION_77(PERSON* acting, int32_t priority_value) : PLAYER_ACTION(acting, priority_value, MAUL_ACTION_77_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};

// The contest lead steps in behind the passer and gathers the pass back, which ends the maul.
struct MAUL_ACTION_78 final : PLAYER_ACTION {
  PLAYER* passer;
  MAUL_ACTION_78(PERSON* acting, int32_t priority_value, PLAYER* from)
      : PLAYER_ACTION(acting, priority_value, MAUL_ACTION_78_KIND), passer(from) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float fraction) override;
};
