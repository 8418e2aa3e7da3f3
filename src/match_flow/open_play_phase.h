// Open play: the ball is carried, passed, kicked or loose and nothing has stopped the game. The
// phase drives both teams from the ball's situation, keeps the officials moving and has the laws
// monitor judge the ball last in every tick; it ends through a decision or a contest request.
#pragma once
#include <cstdint>

#include "match_flow/match_phase.h"

struct PLAYER;

struct OPEN_PLAY_PHASE : MATCH_PHASE {
  // Raised by the base pick-up-and-pass; cleared in every tick in which nobody holds the ball.
  uint8_t realign_flag = 0;

  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
  // The loose-ball contester who arrives first; on equal times the nearer of both teams'
  // nearest players, team 1's on equal distances.
  PLAYER* choose_chaser() const;
};

extern OPEN_PLAY_PHASE open_play_phase;
