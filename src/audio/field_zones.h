// The words the commentary describes play with: which pitch areas a point lies in for a side,
// where a point lies from a player (up the field, across, toward touch or the middle), how close
// the score is, and whether the side with the ball has more men than the defence on one side of it.
#pragma once
#include <cstdint>

struct PLAYER;

// Field-zone flags. Several may be set at once; the "near a line" bits have a metre-wide band.
constexpr uint32_t FIELD_ON_OWN_TRY_LINE_SIDE = 0x1;  // 35-50 m out and near or beyond touch
constexpr uint32_t FIELD_ON_TRY_LINE = 0x2;
constexpr uint32_t FIELD_BEYOND_TOUCH = 0x4;
constexpr uint32_t FIELD_OWN_HALF_NEAR_HALFWAY = 0x8;
constexpr uint32_t FIELD_ON_HALFWAY = 0x10;
constexpr uint32_t FIELD_PAST_HALFWAY = 0x20;
constexpr uint32_t FIELD_CENTRE = 0x40;
constexpr uint32_t FIELD_NEAR_10M_LINE = 0x80;
constexpr uint32_t FIELD_ON_10M_LINE = 0x100;
constexpr uint32_t FIELD_PAST_10M_LINE = 0x200;
constexpr uint32_t FIELD_NEAR_22M_LINE = 0x400;
constexpr uint32_t FIELD_ON_22M_LINE = 0x800;
constexpr uint32_t FIELD_PAST_22M_LINE = 0x1000;
constexpr uint32_t FIELD_BETWEEN_POSTS_LINES = 0x400000;
constexpr uint32_t FIELD_LEFT_OF_POSTS = 0x800000;
constexpr uint32_t FIELD_RIGHT_OF_POSTS = 0x1000000;
constexpr uint32_t FIELD_IN_FRONT_OF_POSTS = 0x2000000;
constexpr uint32_t FIELD_35_TO_50 = 0x4000000;
constexpr uint32_t FIELD_NEAR_TOUCH = 0x8000000;
constexpr uint32_t FIELD_INSIDE_22 = 0x10000000;
constexpr uint32_t FIELD_IN_GOAL = 0x20000000;
constexpr uint32_t FIELD_BALL_IN_OPPONENTS_HALF = 0x40000000;
constexpr uint32_t FIELD_BALL_IN_OWN_HALF = 0x80000000;

// The flags of (x, z) for the player's side; without a player the side is the one the play
// belongs to (the holder's in open play, the awarded team's at a decision, the holder's at a
// scrum, else the awarded team's). Own half or not is decided by the ball, not by the point.
uint32_t field_zone_flags(const PLAYER* player, float x, float z);

// 2 toward the middle, -2 toward touch, 0 diagonal, 1 ahead, -1 back (ahead: the player's
// attacking direction).
int32_t direction_class_to_point(const PLAYER& player, float x, float z);
int32_t direction_class_to_player(const PLAYER& from, const PLAYER& to);

// The difference of the scores in classes: 0..7 as they are, then 8 (to 12), 9 (to 19),
// 10 (to 30), 11.
int32_t score_margin_class();
int32_t score_margin_class_of(int32_t difference);

// More of the holder's team than of the opponents on either side of the ball across the pitch,
// players in a contest left out; false without a holder.
bool has_overlap();
