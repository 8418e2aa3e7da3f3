// People do not pass through each other or through the goal posts. The collision pass turns each
// tick's candidate pairs into a soft push kept with every person; his running code then bends
// his velocity and heading toward it without changing his speed. A human-controlled player is
// shoved only by people who are nearly standing still.
#pragma once
#include <cstdint>

#include "match_model/player.h"
#include "match_model/vector_maths.h"

// The push record every person carries.
using CONTACT_PUSH = COLLISION_STATE;
constexpr uint32_t PUSH_IN_FORCE = 0x1;
constexpr uint32_t PUSH_SPARE_BIT = 0x2;

void reset_contact_push(CONTACT_PUSH& push, PERSON& owner);
// Each tick after the grid update: pairs, posts, then the leavers rejoin.
void resolve_player_collisions();
void push_players_off_posts();
// Turns the owner's new velocity toward the push, keeping its horizontal speed.
void apply_contact_push(const CONTACT_PUSH& push, VECTOR_3D& velocity);
// Turns the owner's heading toward the push at 2 rad/s; true when it turned him.
bool turn_heading_toward_push(const CONTACT_PUSH& push);
