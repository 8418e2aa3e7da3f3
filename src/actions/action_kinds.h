// Kinds of the movement, stance and reaction actions beyond those the match model names.
#pragma once
#include <cstdint>

constexpr int32_t RUCK_APPROACH_ACTION_KIND = 5;
constexpr int32_t OFFICIAL_POSITION_ACTION_KIND = 6;
constexpr int32_t SET_PIECE_STANCE_ACTION_KIND = 13;
constexpr int32_t CELEBRATION_ACTION_KIND = 17;
constexpr int32_t DISAPPOINTMENT_ACTION_KIND = 18;
