// The kicks out of the hand or off the ground: punt, drop kick, up and under, grubber, soccer kick
// and kick-off. Each strikes with the clip of its kind and pace (the loaded clip for a kicker whose
// squad record says right-footed, the mirrored one otherwise), launches the ball as the strike ends
// and runs out of the follow-through into a run or a walk. Before a kick from the hand is built its
// creator fills the kick state's profile (get_kick_profile) and chooses where the ball should land.
#pragma once
#include <cstdint>

#include "match_model/player.h"

// Foot bits of the kick tracker: the loaded clip, and its mirror.
constexpr uint32_t KICK_FOOT_LOADED = 0x4000;
constexpr uint32_t KICK_FOOT_MIRRORED = 0x2000;
// The kick-follow camera, and the landing marker drawn while a kicker aims.
constexpr int32_t KICK_FOLLOW_CAMERA_MODE = 13;
constexpr int32_t KICK_AIM_MARKER = 50;

// True when the person kicks with the loaded clips: anybody without a squad record, or whose
// record's footedness byte is not 0.
bool kicks_with_loaded_clips(const PERSON& kicker);
// The kicker's kicking rating byte, the launch's skill; 0 without a squad record.
int32_t kicking_rating(const PERSON& kicker);

// What a kick of the kind does with a strike of that pace: its clips (loaded; the mirror is two
// on), power (0: set by the phase), launch angle (0: the kick state's), tracker bits with the foot
// bit in them or added afterwards (untracked strikes note nothing), effect, and whether it runs
// out into a run.
enum KICK_FOOT_BIT : uint8_t { KICK_FOOT_INCLUDED = 1, KICK_FOOT_ADDED = 2 };
struct KICK_STRIKE {
  int32_t kind = 0;
  int32_t strike = 0;
  int32_t follow_through = 0;
  float power = 0.0f;
  float angle = 0.0f;
  bool tracked = false;
  uint32_t tracker_bits = 0;
  KICK_FOOT_BIT foot_bit = KICK_FOOT_INCLUDED;
  int32_t effect = 0;
  bool runs_out = false;
};
// Kinds 28-32 and 34; none for any other kind. Only the punt and the drop kick look at the pace,
// and only the drop kick at the phase.
const KICK_STRIKE* kick_strike_for(int32_t kind, bool faster_than_jog, bool open_play);
// The angle a strike launches at now: the table's, else the kick state's; a standing drop kick
// that ends in open play takes 51 degrees.
float kick_strike_angle(const KICK_STRIKE& strike, bool open_play);
// The flight time of a kick over d at the launch angle: sqrt(|d| tan(angle) / 4.906).
float kick_flight_time(const VECTOR_3D& d, float angle);

// Kinds 28-31 and 34: the landing point relative to the kick state's spot, and the turn from the
// kicker's heading at the start to the kick's direction.
struct KICK_FROM_HAND_ACTION : PLAYER_ACTION {
  VECTOR_3D kick_vector;
  float turn = 0.0f;
  // The strike row chosen on the first update (an index into the kick table).
  int32_t strike_row = -1;

  KICK_FROM_HAND_ACTION(PERSON* acting, int32_t priority_value, int32_t kind_value, const VECTOR_3D& vector)
      : PLAYER_ACTION(acting, priority_value, kind_value), kick_vector(vector) {}
  void update() override;
  void anim_ended(float overshoot) override;

 protected:
  ~KICK_FROM_HAND_ACTION() = default;
  KICK_FROM_HAND_ACTION(const KICK_FROM_HAND_ACTION&) = default;

 private:
  void first_update();
  void steer_strike(const KICK_STRIKE& strike);
  const KICK_STRIKE* strike() const;
};

struct PUNT_ACTION final : KICK_FROM_HAND_ACTION {
  PUNT_ACTION(PERSON* acting, int32_t priority_value, const VECTOR_3D& vector)
      : KICK_FROM_HAND_ACTION(acting, priority_value, PUNT_ACTION_KIND, vector) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
};

struct DROP_KICK_ACTION final : KICK_FROM_HAND_ACTION {
  DROP_KICK_ACTION(PERSON* acting, int32_t priority_value, const VECTOR_3D& vector)
      : KICK_FROM_HAND_ACTION(acting, priority_value, DROP_KICK_ACTION_KIND, vector) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
};

struct UP_AND_UNDER_ACTION final : KICK_FROM_HAND_ACTION {
  UP_AND_UNDER_ACTION(PERSON* acting, int32_t priority_value, const VECTOR_3D& vector)
      : KICK_FROM_HAND_ACTION(acting, priority_value, UP_AND_UNDER_ACTION_KIND, vector) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
};

struct GRUBBER_KICK_ACTION final : KICK_FROM_HAND_ACTION {
  GRUBBER_KICK_ACTION(PERSON* acting, int32_t priority_value, const VECTOR_3D& vector)
      : KICK_FROM_HAND_ACTION(acting, priority_value, GRUBBER_KICK_ACTION_KIND, vector) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
};

struct SOCCER_KICK_ACTION final : KICK_FROM_HAND_ACTION {
  SOCCER_KICK_ACTION(PERSON* acting, int32_t priority_value, const VECTOR_3D& vector)
      : KICK_FROM_HAND_ACTION(acting, priority_value, SOCCER_KICK_ACTION_KIND, vector) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
};

// Kind 32: the kick-off phase sets the kick state up itself; this strikes, launches toward the
// kick state's spot plus aim and runs out.
struct KICK_OFF_ACTION final : PLAYER_ACTION {
  KICK_OFF_ACTION(PERSON* acting, int32_t priority_value) : PLAYER_ACTION(acting, priority_value, KICK_OFF_ACTION_KIND) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override;
  void anim_ended(float overshoot) override;
};

// Builds kinds 28-31 and 34 in the storage; none for any other kind.
PLAYER_ACTION* build_kick_from_hand(void* storage, PERSON* player, int32_t priority, int32_t kind,
                                    const VECTOR_3D& kick_vector);
