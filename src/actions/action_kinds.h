// Kinds of the movement, stance and reaction actions beyond those the match model names.
#pragma once
#include <cstdint>

// Gives the numeric ids that tell action kinds apart, as compile-time constants with no state or
// logic. The values are neither contiguous nor in ascending order, so a new kind needs a check
// against the whole list and against the kinds the match model names.
constexpr int32_t RUCK_APPROACH_ACTION_KIND = 5;
constexpr int32_t OFFICIAL_POSITION_ACTION_KIND = 6;
constexpr int32_t SET_PIECE_STANCE_ACTION_KIND = 13;
constexpr int32_t CELEBRATION_ACTION_KIND = 17;
constexpr int32_t DISAPPOINTMENT_ACTION_KIND = 18;
constexpr int32_t TAP_KICK_ACTION_KIND = 35;
constexpr int32_t KICK_RUN_UP_ACTION_KIND = 36;
// The officials' signals, by the clip each plays first.
constexpr int32_t OFFICIAL_SIGNAL_575_KIND = 79;
constexpr int32_t OFFICIAL_SIGNAL_577_KIND = 80;
constexpr int32_t OFFICIAL_SIGNAL_582_KIND = 82;
constexpr int32_t OFFICIAL_SIGNAL_584_KIND = 83;
constexpr int32_t OFFICIAL_SIGNAL_586_KIND = 84;
constexpr int32_t OFFICIAL_SIGNAL_588_KIND = 85;
constexpr int32_t OFFICIAL_SIGNAL_589_KIND = 86;
constexpr int32_t OFFICIAL_SIGNAL_591_KIND = 87;
constexpr int32_t OFFICIAL_SIGNAL_593_KIND = 88;
// Kind order does not follow clip order: 579 has kind 89, between 593 at 88 and 594 at 90, so
// neither number can be computed from the other.
constexpr int32_t OFFICIAL_SIGNAL_579_KIND = 89;
constexpr int32_t OFFICIAL_SIGNAL_594_KIND = 90;
constexpr int32_t OFFICIAL_SIGNAL_595_KIND = 91;
constexpr int32_t OFFICIAL_SIGNAL_601_KIND = 92;
constexpr int32_t OFFICIAL_SIGNAL_602_KIND = 93;
constexpr int32_t OFFICIAL_SIGNAL_607_KIND = 94;
constexpr int32_t OFFICIAL_SIGNAL_605_KIND = 95;
constexpr int32_t HAND_OFF_ACTION_KIND = 41;
constexpr int32_t HANDED_OFF_ACTION_KIND = 42;
