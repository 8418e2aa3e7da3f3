// Follows the ball carrier in open play once a tick and splits the fifteen opponents into those
// ahead of him (between him and the try line he attacks) and those level or behind, so the crowd
// and the commentary can ask whether he has broken clear, is covered or has just beaten a man.
#pragma once
#include <cstdint>

struct PLAYER;

constexpr int32_t CARRIER_TRACKER_OPPONENTS = 15;

struct CARRIER_TRACKER {
  PLAYER* holder = nullptr;
  // Per position of the opponents' list by ball distance: the player in exactly one of the two.
  PLAYER* ahead[CARRIER_TRACKER_OPPONENTS] = {};
  PLAYER* behind[CARRIER_TRACKER_OPPONENTS] = {};
  int32_t ahead_count = 0;
  int32_t behind_count = 0;
  uint8_t in_opponents_half = 0;

  void reset();
  // A ball without a holder clears the split; outside open play it is kept as it was.
  void update();

  // 0 without a carrier.
  int32_t get_opponents_ahead() const;
  // Nobody ahead and no beaten opponent within 4 m of the ball.
  bool carrier_clean_break() const;
  // True without a carrier.
  bool beaten_opponent_near() const;
  // True without a carrier, with four or more ahead, or with one ahead within 10 m of the ball.
  bool carrier_covered() const;
  // The carrier's running animations the commentary tells apart; false without a carrier.
  bool carrier_anim_in_set_a() const;
  bool carrier_anim_in_set_b() const;
  bool carrier_anim_in_set_c() const;
};

extern CARRIER_TRACKER carrier_tracker;
