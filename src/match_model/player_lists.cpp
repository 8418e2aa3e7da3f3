// The team's sorted player lists, the per-tick bookkeeping that keeps them, and the spatial
// questions other code asks of a team.
#include <cmath>

#include "match_model/ball_seam.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"
#include "match_model/squad.h"
#include "match_model/team.h"

namespace {

// Each pass moves at least one entry to its final place, so a list of 15 is sorted within 15
// passes whatever the comparison does.
constexpr int MAX_SORT_PASSES = TEAM_SIZE;

// The comparison answers whether the first entry belongs behind the second, so equal entries are
// never exchanged. The result tells the sorts whether a pass changed anything.
bool swap_if(PLAYER_LIST& list, int i, int j, PLAYER_COMPARISON earlier_after_later) {
  if (!earlier_after_later(list[i], list[j])) return false;
  PLAYER* t = list[i];
  list[i] = list[j];
  list[j] = t;
  return true;
}

// Stores each player's distance for compare_players_by_ball_distance, so it must run before that
// sort. The position is read once, so the whole team is measured against the same point.
void refresh_ball_distances(TEAM& team) {
  const VECTOR_3D ball = ball_seam().position();
  for (PLAYER& p : team.players) p.update_ball_distance(ball);
}

void refresh_target_distances(TEAM& team) {
  const VECTOR_3D target = ball_seam().kick_target();
  for (PLAYER& p : team.players) p.update_landing_distance(target);
}

bool free_computer_player(const PLAYER* p) { return p->accepts_actions != 0 && !p->is_human_controlled(); }

PLAYER* first_of(const PLAYER_LIST& list, bool (*qualifies)(const PLAYER*)) {
  for (PLAYER* p : list) {
    if (qualifies(p)) return p;
  }
  return nullptr;
}

}  // namespace

// True when a belongs behind b, so the sorted list runs from the smallest x to the largest.
bool compare_players_by_x(const PLAYER* a, const PLAYER* b) { return a->kinematics.position.x > b->kinematics.position.x; }

bool compare_players_by_z(const PLAYER* a, const PLAYER* b) { return a->kinematics.position.z > b->kinematics.position.z; }

// Squared distances order the same as plain ones, so no root is needed. Squares of 9 and 4 are
// exchanged, 4 and 4 are left alone.
bool compare_players_by_ball_distance(const PLAYER* a, const PLAYER* b) {
  // An unordered distance goes behind every ordered one, and two unordered ones stay as they are,
  // so the sort always ends.
  const bool a_nan = std::isnan(a->ball_distance_sq);
  const bool b_nan = std::isnan(b->ball_distance_sq);
  if (a_nan || b_nan) return a_nan && !b_nan;
  return a->ball_distance_sq > b->ball_distance_sq;
}

bool compare_players_by_landing_distance(const PLAYER* a, const PLAYER* b) {
  return a->target_distance_sq > b->target_distance_sq;
}

// Suited to a list that was in order a tick ago: one still sorted costs a single pass of 14
// comparisons, and each entry out of place adds little.
void bubble_sort_players(PLAYER_LIST& list, PLAYER_COMPARISON earlier_after_later) {
  for (int pass = 0; pass < MAX_SORT_PASSES; ++pass) {
    bool swapped = false;
    for (int i = 0; i + 1 < TEAM_SIZE; ++i) swapped |= swap_if(list, i, i + 1, earlier_after_later);
    if (!swapped) return;
  }
}

// The wide gaps carry far-displaced entries quickly: the one that belongs in front moves from
// place 14 to 7 to 0 in two swaps instead of fourteen. The last gap of 1 is a plain bubble sort
// and is what guarantees the final order, so it must stay last.
void shell_sort_players(PLAYER_LIST& list, PLAYER_COMPARISON earlier_after_later) {
  for (int gap : {7, 3, 1}) {
    for (int pass = 0; pass < MAX_SORT_PASSES; ++pass) {
      bool swapped = false;
      for (int i = 0; i + gap < TEAM_SIZE; ++i) swapped |= swap_if(list, i, i + gap, earlier_after_later);
      if (!swapped) break;
    }
  }
}

// Besides sorting, this drops finished actions and clears the catch aims, which resort_all_lists
// does not do. Each distance refresh must come directly before the sort that reads it.
void TEAM::resort_players() {
  for (PLAYER& p : players) {
    p.drop_finished_action();
    p.catch_aim_set = 0;
  }
  bubble_sort_players(along_order, compare_players_by_x);
  bubble_sort_players(lateral_order, compare_players_by_z);
  refresh_ball_distances(*this);
  bubble_sort_players(by_ball_distance, compare_players_by_ball_distance);
  // With no kick under way, by_target_distance keeps its earlier order and the players keep their
  // earlier target distances.
  if (ball_seam().is_kicked() != 0) {
    refresh_target_distances(*this);
    bubble_sort_players(by_target_distance, compare_players_by_landing_distance);
  }
}

// Rebuilds the same lists with the shell sort, which copes better when the order may be far from
// the last one.
void TEAM::resort_all_lists() {
  shell_sort_players(along_order, compare_players_by_x);
  shell_sort_players(lateral_order, compare_players_by_z);
  refresh_ball_distances(*this);
  shell_sort_players(by_ball_distance, compare_players_by_ball_distance);
  if (ball_seam().is_kicked() != 0) {
    refresh_target_distances(*this);
    shell_sort_players(by_target_distance, compare_players_by_landing_distance);
  }
}

// Copies the pointers, so the saved order survives later sorting of lateral_order while still
// leading to the live players.
void TEAM::save_lateral_order() {
  for (int i = 0; i < TEAM_SIZE; ++i) saved_lateral_order[i] = lateral_order[i];
}

// Only the first entry is tested, so the answer relies on by_ball_distance being sorted. The limit
// is exclusive: with d = 5, a stored square of 24 passes and 25 does not.
bool TEAM::has_player_near_ball(float d) const { return d * d > by_ball_distance[0]->ball_distance_sq; }

// Returns ten for each opponent inside, not a head count: three opponents give 30, and callers
// must compare against tens.
int32_t TEAM::count_opponents_in_box(const VECTOR_3D& centre, float half_length, float half_width) const {
  int32_t count = 0;
  for (const PLAYER& p : opponents->players) {
    const VECTOR_3D& at = p.kinematics.position;
    // Both x edges are excluded, while in z the lower edge counts and the upper does not, so two
    // boxes side by side across the field never share a player.
    if (at.x > centre.x - half_length && at.x < centre.x + half_length && at.z >= centre.z - half_width &&
        at.z < centre.z + half_width) {
      count += 10;
    }
  }
  return count;
}

// Walks lateral_order, so of several matches the one with the smallest z is returned. Offside
// alone is not enough: he must also be moving back.
PLAYER* TEAM::find_offside_player_near(const VECTOR_3D& point, float d) const {
  for (PLAYER* p : lateral_order) {
    const VECTOR_3D& at = p->kinematics.position;
    if (at.z < point.z - d || at.z >= point.z + d) continue;
    if (!(at.x > point.x - d && at.x < point.x + d)) continue;
    if (p->is_offside() == 0) continue;
    const float target_x = p->get_move_target().x;
    // Side 1 retreats toward larger x and the other side toward smaller x. A move target level
    // with his own x does not count as retreating.
    const bool retreating = side == 1 ? target_x > at.x : target_x < at.x;
    if (retreating) return p;
  }
  return nullptr;
}

void TEAM::mark_switch_candidate(PLAYER* candidate) {
  if (candidate == nullptr) return;
  switch_candidate = candidate;
  // Each team has its own marker number, 55 plus its index. The marker shows for this frame only,
  // so it has to be placed again to stay visible.
  presentation_seam().place_marker(55 + team_index, candidate->kinematics.position, candidate->get_heading(), 0.0f,
                                   0.0f, nullptr);
}

void TEAM::suggest_switch_player() {
  const BALL_SEAM& ball = ball_seam();
  // Until the first bounce the players are ranked by distance to the kick's target, afterwards by
  // distance to the ball itself.
  const bool kick_in_flight = ball.is_kicked() != 0 && ball.has_bounced() == 0;
  PLAYER* choice = first_of(kick_in_flight ? by_target_distance : by_ball_distance, free_computer_player);
  // Only when there is no earlier candidate to fall back on is the accepts_actions condition
  // dropped, so that somebody can still be marked.
  if (choice == nullptr && switch_candidate == nullptr) {
    choice = first_of(by_ball_distance, [](const PLAYER* p) { return !p->is_human_controlled(); });
  }
  // Nobody qualifying keeps the previous candidate where he is.
  mark_switch_candidate(choice != nullptr ? choice : switch_candidate);
}

// When neither a free chaser nor a free computer player exists, null is passed on: the old
// candidate stays but gets no marker this frame, unlike in suggest_switch_player.
void TEAM::suggest_chaser_switch() {
  PLAYER* chaser = chaser_selection.get_first_free_chaser();
  mark_switch_candidate(chaser != nullptr ? chaser : first_of(by_ball_distance, free_computer_player));
}

void TEAM::suggest_free_switch() {
  if (controller_count == 1) return;
  mark_switch_candidate(first_of(by_ball_distance, free_computer_player));
}

void TEAM::suggest_target_switch() {
  mark_switch_candidate(first_of(by_target_distance, [](const PLAYER* p) { return !p->is_human_controlled(); }));
}

// Averages the four strongest of the first eight players. Each contributes three values, hence the
// division by 12. Height counts as half its centimetres: 190 cm with ratings 80 and 70 gives 95 +
// 80 + 70 = 245, and four such players give 980 / 12, about 81.7. With fewer than four records the
// empty places count as zero.
float TEAM::pack_strength() const {
  float best[4] = {};
  int kept = 0;
  for (int s = 0; s < 8; ++s) {
    const SQUAD_PLAYER* record = players[s].squad_player;
    if (record == nullptr) continue;
    const float v = static_cast<float>(record->height_cm) * 0.01f * 50.0f +
                    static_cast<float>(record->ratings[RATING_JUMPING]) +
                    static_cast<float>(record->ratings[RATING_BALL_HANDLING]);
    int at = 0;
    while (at < kept && !(v > best[at])) ++at;
    if (at >= 4) continue;
    // Shifts from the back so nothing is overwritten before it is copied. With 250, 240, 230, 220
    // kept and 235 arriving, at is 2: 230 moves to the last place and 220 drops out.
    for (int i = (kept < 4 ? kept : 3); i > at; --i) best[i] = best[i - 1];
    best[at] = v;
    if (kept < 4) ++kept;
  }
  return (best[0] + best[1] + best[2] + best[3]) / 12.0f;
}

// The margin must exceed five per cent, so two close packs both get false: against 80, a strength
// of 85 passes and 83 does not.
bool TEAM::outweighs_opponents() const { return pack_strength() > 1.05f * opponents->pack_strength(); }

bool TEAM::prefers_scrum() const {
  float gain = 0.0f;
  int32_t put_ins = 0;
  int32_t won = 0;
  match_seam().scrum_record(team_index, gain, put_ins, won);
  // Too few put-ins to judge by counts as a yes. This test also keeps a zero put_ins out of the
  // division below.
  if (put_ins < 4) return true;
  // The share must exceed 0.8, so 4 won of 5 is not enough while 5 of 6 is.
  if (static_cast<float>(won) / static_cast<float>(put_ins) > 0.8f) return true;
  return gain > 5.0f;
}

void TEAM::clear_all_commit_bits() {
  for (PLAYER& p : players) p.clear_commit_bits();
}

void TEAM::clear_commits_and_chasers() {
  clear_all_commit_bits();
  chaser_selection.reset();
}
