#include "runner_check.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_flow/referee_decision.h"
#include "match_model/ball.h"
#include "match_model/kick_state.h"
#include "match_model/team.h"

namespace {

// The phases each phase hands over to by itself; the phases missing here (open play, the
// contests, the line-outs and scrums, the scoring and period phases) leave through decisions or
// are not held to a list.
struct HAND_OVER {
  // An empty list means the phase must not hand over by itself at all, while a phase with no entry
  // is not checked. An initializer_list only points at its values, so these entries must stay in
  // the static table and not be built from temporaries.
  int32_t from;
  std::initializer_list<int32_t> to;
};

const HAND_OVER hand_overs[] = {
    {1, {2}},           {2, {3}},         {3, {4}},           {4, {11}},          {5, {2, 33, 37}},
    {6, {7}},           {7, {8}},         {8, {9}},           {9, {11}},          {10, {7, 33, 37}},
    {12, {13}},         {13, {14, 16, 37}}, {14, {15}},       {15, {11}},         {16, {17}},
    {17, {18}},         {18, {19}},       {19, {11}},         {20, {21}},         {21, {22, 24, 28, 37}},
    {22, {23}},         {23, {11}},       {24, {25}},         {25, {26}},         {26, {27}},
    {27, {11}},         {28, {29}},       {29, {30}},         {30, {}},           {50, {51}},
    {51, {52}},         {52, {}},         {57, {58}},         {58, {59}},         {59, {60}},
    {60, {11}},         {61, {57, 33, 37}}, {62, {}},         {63, {}},           {64, {}},
    {65, {}},
};

constexpr float LONGEST_PHASE = 120.0f;
// Once time is up a half runs on only to the next stoppage: ten minutes of play past its length
// and added time is a match that would never end.
constexpr float LONGEST_OVERRUN = 600.0f;

bool is_scoring_entry(int32_t id) {
  return id == PHASE_TRY || id == PHASE_CONVERSION_GOOD || id == PHASE_PENALTY_GOAL || id == PHASE_DROP_GOAL;
}

int32_t scores[2] = {};
// Once set it stays set, which ends the test that the running time is still zero.
bool clock_started = false;
float phase_since = 0.0f;
float last_running = 0.0f;
bool last_clock_running = false;
// The team that conceded the last score, until the kick-off after it is set up.
int32_t conceded = -1;
bool restart_due = false;

// Keeps only the first violation; later ones leave the text as it is.
void fail(RUNNER_CHECK& check, const char* text) {
  if (check.violation.empty()) check.violation = text;
}

// The record holds one block of TEAM_STATISTICS_WORDS words per team, so word k of team 1 is at
// TEAM_STATISTICS_WORDS + k.
int32_t word(const int32_t* record, int32_t team, int32_t k) { return record[team * TEAM_STATISTICS_WORDS + k]; }

bool finite(const VECTOR_3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Takes in score changes, failing on one that is not allowed; a team that scored makes the other
// the next restart's kicker.
void note_scores(RUNNER_CHECK& check, const int32_t* record, bool allowed, const char* where, int32_t id) {
  for (int32_t t = 0; t < 2; ++t) {
    int32_t now = word(record, t, STAT_SCORE);
    if (now == scores[t]) continue;
    if (!allowed) {
      char text[160];
      std::snprintf(text, sizeof text, "team %d's score changed %s phase %d", static_cast<int>(t), where,
                    static_cast<int>(id));
      fail(check, text);
    }
    // Only a rise marks a restart as due. If team 0 goes from 0 to 5, conceded becomes 1; a
    // falling score is just stored.
    if (now > scores[t]) {
      conceded = 1 - t;
      restart_due = true;
    }
    // Stored even after a failure, so the same change is not met again at the next call.
    scores[t] = now;
  }
}

// A scrum's mark stays 5 m inside the touchlines and the goal lines, whichever road led to it.
bool scrum_mark_inside(const VECTOR_3D& mark) {
  return std::fabs(mark.x) <= 45.0f && std::fabs(mark.z) <= 29.5f;
}

// The limits the referee puts on a mark by the phase it leads to; true for the phases he leaves
// alone. A free kick and a team's lineout are held back only at the end the awarded team attacks.
bool decision_mark_inside(const DECISION_RECORD& decision) {
  const VECTOR_3D& mark = decision.mark;
  const int32_t side = decision.team == 0 || decision.team == 1 ? team_at(decision.team).side : -1;
  const float attacking_x = side == 1 ? -mark.x : mark.x;
  switch (phase_id_of(decision.next_phase)) {
    case PHASE_SCRUM_SETUP:
      return mark.y <= 0.0f && scrum_mark_inside(mark);
    case PHASE_PENALTY_AWARD:
      return mark.y <= 0.0f && std::fabs(mark.x) <= 45.0f &&
             std::fabs(mark.z) <= (decision.type == DECISION_PENALTY_OFFENCE_15M ? 19.5f : 33.5f);
    case PHASE_FREE_KICK_AWARD:
      return mark.y <= 0.0f && (side < 0 || attacking_x <= 45.0f) && std::fabs(mark.z) <= 33.5f;
    case PHASE_LINEOUT_SETUP:
      return mark.y <= 0.0f && (side < 0 || attacking_x <= 49.0f);
    default:
      return true;
  }
}

}  // namespace

void clear_runner_check(RUNNER_CHECK& check) {
  check.violation.clear();
  scores[0] = scores[1] = 0;
  clock_started = false;
  phase_since = 0.0f;
  last_running = 0.0f;
  last_clock_running = false;
  conceded = -1;
  restart_due = false;
}

void check_decision_handled(RUNNER_CHECK& check, const DECISION_RECORD& decision) {
  if (!check.on || match.is_referee_off() || decision_mark_inside(decision)) return;
  char text[160];
  std::snprintf(text, sizeof text, "decision %d to phase %d handled with its mark at (%.2f, %.2f, %.2f)",
                static_cast<int>(decision.type), static_cast<int>(phase_id_of(decision.next_phase)),
                static_cast<double>(decision.mark.x), static_cast<double>(decision.mark.y),
                static_cast<double>(decision.mark.z));
  fail(check, text);
}

void check_phase_entered(RUNNER_CHECK& check, const MATCH_PHASE& phase, int32_t cause, int32_t previous_id,
                         const int32_t* record) {
  if (!check.on) return;
  char text[160];
  if (cause == ENTRY_NEXT) {
    for (const HAND_OVER& h : hand_overs) {
      if (h.from != previous_id) continue;
      bool allowed = false;
      for (int32_t id : h.to) allowed = allowed || id == phase.id;
      if (!allowed) {
        std::snprintf(text, sizeof text, "phase %d handed over to %d", static_cast<int>(previous_id),
                      static_cast<int>(phase.id));
        fail(check, text);
      }
    }
  }
  if (cause == ENTRY_MATCH_START && previous_id != 0 && previous_id != PHASE_HALF_TIME_IDLE &&
      previous_id != PHASE_HALF_TIME) {
    std::snprintf(text, sizeof text, "the match start entered from phase %d", static_cast<int>(previous_id));
    fail(check, text);
  }
  if (phase.id == PHASE_SCRUM_SETUP && !scrum_mark_inside(match.decision.live.mark)) {
    std::snprintf(text, sizeof text, "the scrum set at (%.2f, %.2f)", static_cast<double>(match.decision.live.mark.x),
                  static_cast<double>(match.decision.live.mark.z));
    fail(check, text);
  }
  note_scores(check, record, false, "entering", phase.id);
  phase_since = match.get_total_time();
}

void check_tick(RUNNER_CHECK& check, const int32_t* record) {
  if (!check.on) return;
  char text[160];
  int32_t id = match.current_phase_id();
  for (int32_t t = 0; t < 2; ++t) {
    int32_t points = 5 * word(record, t, STAT_TRIES) + 2 * word(record, t, STAT_CONVERSIONS) +
                     3 * word(record, t, STAT_PENALTY_GOALS) + 3 * word(record, t, STAT_DROP_GOALS);
    if (points != word(record, t, STAT_SCORE)) {
      std::snprintf(text, sizeof text, "team %d's score %d is not its tries and goals' %d", static_cast<int>(t),
                    static_cast<int>(word(record, t, STAT_SCORE)), static_cast<int>(points));
      fail(check, text);
    }
  }
  // A scoring phase adds its points as it begins, within the tick that enters it.
  note_scores(check, record, is_scoring_entry(id), "inside", id);
  float running = match.get_match_time();
  if (id == PHASE_KICK_OFF_RECEIPT || match.is_clock_running()) clock_started = true;
  if (!clock_started && running != 0.0f) fail(check, "the running time moved before the first kick-off flew");
  // A tick that stops the clock (the half's end) has run it first.
  if (running > last_running && !match.is_clock_running() && !last_clock_running) {
    fail(check, "the running time grew with the clock stopped");
  }
  last_running = running;
  last_clock_running = match.is_clock_running();
  if (restart_due && id == PHASE_RESTART_KICK && conceded >= 0) {
    restart_due = false;
    if (kick_state.kicking_team != conceded) {
      std::snprintf(text, sizeof text, "team %d kicked off after scoring", static_cast<int>(kick_state.kicking_team));
      fail(check, text);
    }
    conceded = -1;
  }
  if (id != PHASE_OPEN_PLAY && id != PHASE_HALF_TIME_IDLE && id != PHASE_FULL_TIME_IDLE &&
      match.get_total_time() - phase_since > LONGEST_PHASE) {
    std::snprintf(text, sizeof text, "phase %d lasted over %.0f s", static_cast<int>(id),
                  static_cast<double>(LONGEST_PHASE));
    fail(check, text);
  }
  if (match.is_time_up() && running > match.get_half_length() + match.get_added_time() + LONGEST_OVERRUN) {
    std::snprintf(text, sizeof text, "the half ran on over %.0f s past its length and added time",
                  static_cast<double>(LONGEST_OVERRUN));
    fail(check, text);
  }
  if (!finite(*ball.get_position())) fail(check, "the ball's position is not a number");
  for (const TEAM& team : teams) {
    for (const PLAYER& player : team.players) {
      if (!finite(player.kinematics.position)) fail(check, "a player's position is not a number");
    }
  }
}
