// Open-play control: what the people at the controllers make their players do while the ball is
// in open play. Each tick, after the team tactics of both sides and the controllers' snapshots,
// it overrides the actions of the controlled players from their game actions: running in the
// pressed direction and sprinting, passing either way (a further press aims wider), the four kicks
// from the hand and the soccer kick with their steering while they are under way, hand-offs, dive
// tackles, tries and touch-downs, calling a mark, and switching to another player. A computer
// side gets nothing from it. Every action it gives has priority 1000 and replaces the current
// one, whatever its priority, when the player takes orders.
#pragma once
#include <cstdint>

struct PLAYER;

constexpr int32_t PERSON_ACTION_PRIORITY = 1000;
// The computer's soccer kick of a loose ball is offered like any other order.
constexpr int32_t COMPUTER_SOCCER_KICK_PRIORITY = 375;
// Beyond these the pad directions add no run: the touch lines and dead-ball lines 2 m outside.
constexpr float RUN_LIMIT_Z = 36.5f;
constexpr float RUN_LIMIT_X = 74.5f;
constexpr float DIRECTION_RUN = 100.0f;
// Polls since the last direction was down before a person's player stops.
constexpr uint32_t STOP_AFTER_POLLS = 20;
constexpr int32_t DROP_GOAL_MARKER = 57;

// Once per tick of open play and the touch-result phases, team 0 then team 1. The realign flag
// of the open-play phase is handed in; nothing here reads it.
void run_open_play_control(uint8_t* realign_flag);
// At restarts: only moving the team's controllers between players (the excluded one keeps his).
void refresh_controlled_players(int32_t team_index, const PLAYER* excluded);
