// Rules the sample clips keep, shared by their generator and their checker.
//
// Clip files that are parts of one capture: "b430-01 p1a.paf", "b430-01 p1b.paf", "b430-01 p2a
// wb.paf" ... A part token is "p", a digit and an optional lower-case letter, standing alone between
// spaces or underscores. Part b follows part a of the same capture when b's number is one more and
// its letter is none or "a", or its number is the same and its letter the next one; a "_1frame"
// part holds the first pose of its token's part, which follows it.
#pragma once
#include <cctype>
#include <cstring>
#include <string>

struct CLIP_PART {
  std::string base;  // the name before the token
  int number = 0;    // 0: no part token
  char letter = 0;
  bool one_frame = false;
};

inline CLIP_PART clip_part(const char* file) {
  CLIP_PART part;
  std::string stem(file);
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".paf") == 0) stem.resize(stem.size() - 4);
  const auto separator = [](char c) { return c == ' ' || c == '_'; };
  for (size_t i = 1; i + 1 < stem.size(); ++i) {
    if (stem[i] != 'p' || !separator(stem[i - 1]) || !std::isdigit(static_cast<unsigned char>(stem[i + 1]))) continue;
    size_t end = i + 2;
    char letter = 0;
    if (end < stem.size() && std::islower(static_cast<unsigned char>(stem[end]))) letter = stem[end++];
    if (end < stem.size() && !separator(stem[end])) continue;
    part.base = stem.substr(0, i - 1);
    part.number = stem[i + 1] - '0';
    part.letter = letter;
    part.one_frame = stem.find("1frame", end) != std::string::npos;
    return part;
  }
  part.base = stem;
  return part;
}

inline bool clip_part_follows(const CLIP_PART& a, const CLIP_PART& b) {
  if (a.number == 0 || b.number == 0 || a.base != b.base) return false;
  if (a.one_frame) return !b.one_frame && a.number == b.number && a.letter == b.letter;
  if (b.number == a.number + 1) return b.letter == 0 || b.letter == 'a';
  return b.number == a.number && a.letter != 0 && b.letter == a.letter + 1;
}

// Slots whose clips keep absolute root keys (in-place loops); every other clip carries root motion.
inline bool clip_is_in_place_loop(int slot) {
  static const int ranges[][2] = {{0, 1},     {464, 465}, {528, 528}, {531, 531}, {562, 562}, {30, 31},
                                  {290, 302}, {456, 456}, {530, 530}, {551, 551}, {520, 527}, {575, 594},
                                  {601, 608}};
  for (const auto& r : ranges) {
    if (slot >= r[0] && slot <= r[1]) return true;
  }
  return false;
}

// Kicks whose clip ends with the ball at the right foot (the strike or the tap).
inline constexpr int CLIP_STRIKE_SLOTS[] = {342, 350, 355, 359, 364, 368, 372, 376, 390, 380, 387};
// Touchdowns whose clip ends with the ball grounded ahead (the dive on a loose ball: at his side).
inline constexpr int CLIP_GROUNDING_SLOTS[] = {303, 305, 307, 309, 311, 313};
constexpr int FULL_DIVE = 311;
constexpr int LOOSE_BALL_DIVE = 313;
// The tap and pass's wind-up, which ends with the ball ahead of the chest.
constexpr int TAP_PASS_WIND_UP = 388;
// Each kick follow-through and the run cycle or walk (slot 2 + 2 x gait row + ball set) its
// run-out starts at its first key.
struct KICK_RUN_OUT {
  int follow_through;
  int run_out;
};
inline constexpr KICK_RUN_OUT KICK_RUN_OUTS[] = {{343, 2}, {344, 2}, {345, 2}, {351, 6}, {356, 2}, {360, 6},
                                                 {365, 2}, {369, 6}, {373, 6}, {377, 6}, {381, 7}, {391, 6}};

// Run cycle mean speeds (m/s) by ball set and gait row, and the speed the standing starts and
// turn-abouts reach: the upper bound of the third gait without the ball.
inline constexpr float CLIP_CYCLE_SPEEDS[2][4] = {{2.5f, 4.0f, 6.0f, 8.0f}, {2.4f, 3.8f, 5.8f, 7.6f}};
inline constexpr float CLIP_START_SPEED = (CLIP_CYCLE_SPEEDS[0][2] + CLIP_CYCLE_SPEEDS[0][3]) * 0.5f;

inline bool clip_carries_ball(const char* file) { return std::strstr(file, " wb") != nullptr; }
inline bool clip_is_loop_by_name(const char* file) {
  return std::strstr(file, "loop") != nullptr || std::strstr(file, "strain") != nullptr ||
         std::strstr(file, "push") != nullptr;
}

// The passing and catching clips. A pass wind-up lasts 0.45-0.6 s and carries the ball 0.3-0.5 m
// ahead of the chest; its follow-through ends with no turn of its own.
constexpr float CLIP_WIND_UP_SHORTEST = 0.45f;
constexpr float CLIP_WIND_UP_LONGEST = 0.6f;
constexpr float CLIP_WIND_UP_REACH_LEAST = 0.3f;
constexpr float CLIP_WIND_UP_REACH_MOST = 0.5f;
// The catch set takes the ball between these heights, every loading clip at its own; the reaching
// catches after the first carry the catcher 0.5-1.5 m, and the catches of a bounced ball are low.
constexpr float CLIP_CATCH_LOWEST = 0.3f;
constexpr float CLIP_CATCH_HIGHEST = 2.6f;
constexpr float CLIP_REACH_TRAVEL_LEAST = 0.5f;
constexpr float CLIP_REACH_TRAVEL_MOST = 1.5f;
constexpr float CLIP_BOUNCED_CATCH_HIGHEST = 0.8f;
// A pick-up's hands meet the ball on the ground just ahead, the clip itself hardly moving.
constexpr float CLIP_PICKUP_LOWEST = 0.1f;
constexpr float CLIP_PICKUP_HIGHEST = 0.25f;
constexpr float CLIP_PICKUP_NEAREST = 0.4f;
constexpr float CLIP_PICKUP_FARTHEST = 0.7f;
constexpr float CLIP_PICKUP_TRAVEL_MOST = 0.1f;
// A run-out ends this near the pose its follow-on has at the time it starts from.
constexpr float CLIP_RUN_OUT_GAP = 0.02f;
