// What both sides do while a score is being taken in: the scorer may celebrate or wander, his
// team-mates run to him and celebrate when they get there, the other side wanders about with the
// odd gesture of disappointment. Everything is offered at low priorities, so that only players with
// nothing else to do take part; the scoring phases call these every tick.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PLAYER;
struct TEAM;

// The scoring side's variants: 1 the warmest (a try, a drop goal, a goal in a close game), 2 a
// penalty goal, 3 a conversion, and the side that saw the other's kick miss.
constexpr int32_t SCORE_REACTION_CLOSE = 1;
constexpr int32_t SCORE_REACTION_PENALTY_GOAL = 2;
constexpr int32_t SCORE_REACTION_CONVERSION = 3;

// The 2 m step a wanderer takes: one offset shared by everybody, turned by each wanderer's heading
// as it is used and never reset during a match, so that the steps drift about. (0, 0, 2) at
// start-up, and again at each match start, so that a match plays alike whatever came before it.
extern VECTOR_3D reaction_wander_offset;
void reset_reaction_wander_offset();

// The reacting team's players round the focal player: the scorer, or after a missed kick the
// kicker of the other side (the reacting team's player in his slot then takes the scorer's part).
void react_to_score(TEAM& team, const PLAYER& focal, int32_t variant);
void react_to_conceding(TEAM& team);
// One wander step of the player: 2 m on from where he stands, or to the centre spot when that
// leaves the playing area; a run under way is kept.
void wander_step(PLAYER& player);
