// The team-mates a carrier could pass to, and the one preferred; the markers that show them.
#include <cmath>

#include "match_model/ball.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

namespace {

// TWO_OVER_PI turns an angle of up to a quarter turn into a fraction from 0 to 1 for the range
// formulas in pass_limits.
constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_OVER_PI = 0.63661977f;
constexpr float QUARTER_PI = 0.78539819f;
constexpr float THREE_QUARTER_PI = 2.3561945f;
constexpr float TOUCH_LINE = 34.5f;
// pass_options holds two runs of this length: entries 0 to 2 for the first side and 3 to 5 for the
// second.
constexpr int32_t PER_SIDE = 3;
constexpr int32_t FIRST_SIDE_MARKER = 46;
constexpr int32_t SECOND_SIDE_MARKER = 43;
constexpr int32_t BEST_RECEIVER_MARKER = 49;

// The carrier given, else the ball's holder; none unless he plays on this team's side.
PLAYER* carrier_of(const TEAM& team, PLAYER* given) {
  // A given carrier from the other side yields none; the ball's holder is looked up only when no
  // carrier was given.
  PLAYER* carrier = given != nullptr ? given : ball.get_holder();
  if (carrier == nullptr || carrier->side != team.side) return nullptr;
  return carrier;
}

int32_t lateral_index(const TEAM& team, const PLAYER* p) {
  for (int32_t i = 0; i < TEAM_SIZE; ++i) {
    if (team.lateral_order[i] == p) return i;
  }
  return -1;
}

float velocity_x(const PLAYER& p) {
  VECTOR_3D v;
  p.get_velocity(v);
  return v.x;
}

// How far behind along x, counted toward the team's own line (positive behind).
float behind(const TEAM& team, float dx) { return team.side == 0 ? -dx : dx; }

struct PASS_LIMITS {
  bool advancing;
  float depth;      // D
  // The least depth per metre across: at 0.25 a receiver 8 m across must be more than 2 m back.
  float ratio;      // Q
  float range[2];   // toward decreasing z, toward increasing z
};

PASS_LIMITS pass_limits(const TEAM& team, const PLAYER& carrier) {
  PASS_LIMITS l{};
  const float vx = velocity_x(carrier);
  // A carrier with no speed along x counts as advancing for either side, so takes_pass then
  // refuses receivers running back.
  l.advancing = team.side == 0 ? vx >= 0.0f : vx <= 0.0f;
  const bool slow = carrier.get_speed() <= carrier.speed_class[0];
  l.depth = slow ? 15.0f : 9.5f;
  l.ratio = slow ? 0.35f : 0.25f;
  // Facing a touchline narrows the throw back across the body toward the other one.
  const float reach = carrier.attributes.pass_range;
  // Heading 0 faces increasing z, so a beyond a quarter turn means facing decreasing z. The throw
  // the other way falls from 0.8 of the reach at 90 degrees to 0.4 at 180: with a reach of 20 m
  // and a heading of 135 degrees it is 16 - 8 * 0.5 = 12 m.
  const float a = std::fabs(carrier.get_heading());
  if (a >= HALF_PI) {
    l.range[1] = reach * 0.8f - reach * 0.4f * (a - HALF_PI) * TWO_OVER_PI;
    l.range[0] = reach;
  } else {
    l.range[0] = reach * 0.8f - reach * 0.4f * (HALF_PI - a) * TWO_OVER_PI;
    l.range[1] = reach;
  }
  const float z = carrier.kinematics.position.z;
  // Only the nearer touchline can cut a range here: at z = -30 a throw toward decreasing z is held
  // to 4.5 m.
  if (z <= 0.0f) {
    if (l.range[0] > z + TOUCH_LINE) l.range[0] = z + TOUCH_LINE;
  } else if (l.range[1] > TOUCH_LINE - z) {
    l.range[1] = TOUCH_LINE - z;
  }
  return l;
}

// The gap dz is written only once the early refusals are past, so the caller has to give it a
// starting value.
bool takes_pass(const TEAM& team, const PLAYER& carrier, const PLAYER& r, const PASS_LIMITS& l, float range,
                bool only_free, float& dz) {
  if (r.accepts_actions == 0) return false;
  if (only_free && !r.is_free()) return false;
  if (l.advancing) {
    const float vx = velocity_x(r);
    if (team.side == 0 ? vx < -0.01f : vx > 0.01f) return false;
  }
  const float dx = r.kinematics.position.x - carrier.kinematics.position.x;
  dz = r.kinematics.position.z - carrier.kinematics.position.z;
  const float back = behind(team, dx);
  // Written as a negated range so that a depth that is not a number is refused too.
  if (!(back >= 1.0f && back <= l.depth)) return false;
  const float d2 = dx * dx + dz * dz;
  // Squared distances: he must be more than 2 m away and strictly inside the range.
  if (!(d2 < range * range && d2 > 4.0f)) return false;
  // |dx / dz| > Q without dividing.
  return std::fabs(dx) > l.ratio * std::fabs(dz);
}

void mark_player(int32_t marker, const PLAYER& p) {
  presentation_seam().place_marker(marker, p.kinematics.position, p.get_heading(), 0.0f, 0.0f, nullptr);
}

}  // namespace

void TEAM::find_pass_receivers(PLAYER* given, bool only_free) {
  PLAYER* carrier = carrier_of(*this, given);
  if (carrier == nullptr) return;
  // Without a carrier on this side the old options stand; from here on they are gone, even if he
  // is missing from the lateral order.
  for (PLAYER*& entry : pass_options) entry = nullptr;
  const int32_t c = lateral_index(*this, carrier);
  if (c < 0) return;
  const PASS_LIMITS limits = pass_limits(*this, *carrier);
  // Side 0's first side lies toward decreasing z, down the lateral order; side 1's the other way.
  const int32_t first_step = side == 0 ? -1 : 1;
  float last_dz = 0.0f;
  for (int32_t pass_side = 0; pass_side < 2; ++pass_side) {
    const int32_t step = pass_side == 0 ? first_step : -first_step;
    const float range = limits.range[step < 0 ? 0 : 1];
    int32_t filled = 0;
    // Three counted receivers end the walk, which also keeps the write below inside this side's
    // three entries.
    for (int32_t i = c + step; i >= 0 && i < TEAM_SIZE && filled < PER_SIDE; i += step) {
      PLAYER* r = lateral_order[i];
      float dz = 0.0f;
      if (r == nullptr || !takes_pass(*this, *carrier, *r, limits, range, only_free, dz)) continue;
      // Written in, but only counted once he stands clear of the one before across the pitch.
      pass_options[pass_side * PER_SIDE + filled] = r;
      // An uncounted man is overwritten by the next one who qualifies, or keeps the entry if none
      // follows. On the first side, gaps of 2 m and then 5 m leave the second man in entry 0,
      // since 2 is not more than 3 from the starting 0 but 5 is.
      if (std::fabs(dz - last_dz) > 3.0f) {
        last_dz = dz;
        ++filled;
      }
    }
  }
}

// A running set play decides first, with no test of distance or facing; if no player holds the
// wanted slot, the search round the carrier follows. Returning for lack of a carrier leaves the
// previous choice standing, while a search that finds nobody clears it.
void TEAM::choose_best_receiver(PLAYER* given) {
  if (set_play_control.is_play_running() && formation != nullptr) {
    const int32_t wanted = formation->get_receiver_slot();
    for (int32_t s = 0; s < TEAM_SIZE; ++s) {
      if (formation_slot_map[s] == wanted) {
        best_receiver = &players[s];
        return;
      }
    }
  }
  PLAYER* carrier = carrier_of(*this, given);
  if (carrier == nullptr) return;
  const int32_t c = lateral_index(*this, carrier);
  if (c < 0) return;
  const VECTOR_3D& at = carrier->kinematics.position;
  // Depth behind the carrier (positive behind, for either side) and the gap across.
  const auto depth_of = [&](const PLAYER& r) { return behind(*this, r.kinematics.position.x - at.x); };
  const auto across = [&](const PLAYER& r) { return std::fabs(at.z - r.kinematics.position.z); };
  PLAYER* candidate = nullptr;
  for (int32_t i = c + 1; i < TEAM_SIZE; ++i) {
    PLAYER* r = lateral_order[i];
    if (r == nullptr) continue;
    const float depth = depth_of(*r);
    // The first man more than 3 m deep and under 10 m across is held provisionally, and a later
    // one 10 to 25 m deep and under 8 m across replaces him and ends the walk. So a man 5 m deep
    // gives way to one 12 m deep further along.
    if (candidate == nullptr) {
      if (depth > 3.0f && across(*r) < 10.0f) candidate = r;
    } else if (depth > 10.0f && depth < 25.0f && across(*r) < 8.0f) {
      candidate = r;
      break;
    }
  }
  // The other direction is tried only when the first gave nobody, and its first suitable man is
  // taken without looking for a deeper one.
  if (candidate == nullptr) {
    for (int32_t i = c - 1; i >= 0; --i) {
      PLAYER* r = lateral_order[i];
      if (r != nullptr && depth_of(*r) > 3.0f && across(*r) < 10.0f) {
        candidate = r;
        break;
      }
    }
  }
  best_receiver = nullptr;
  if (candidate == nullptr) return;
  const float vx = velocity_x(*candidate);
  const float h = candidate->get_heading();
  const bool not_running_back = side == 0 ? vx >= 0.0f : vx <= 0.0f;
  const bool facing_up_field =
      side == 0 ? h > QUARTER_PI && h < THREE_QUARTER_PI : h > -THREE_QUARTER_PI && h < -QUARTER_PI;
  // A candidate who fails these tests is not replaced by another. Side 0 attacks toward increasing
  // x, heading 90 degrees, so 100 degrees passes and 140 does not.
  if (not_running_back && facing_up_field) best_receiver = candidate;
}

PLAYER* TEAM::get_pass_receiver(int32_t side_selector, int32_t depth) const {
  const int32_t n = depth > 2 ? 2 : depth;
  const int32_t base = side_selector == 1 ? 0 : PER_SIDE;
  // Falls back toward entry 0 when the wanted depth is empty: depth 2 with only entry 0 filled
  // gives that man. A negative depth gives none.
  for (int32_t i = n; i >= 0; --i) {
    if (pass_options[base + i] != nullptr) return pass_options[base + i];
  }
  return nullptr;
}

void TEAM::mark_human_players(bool show_options, bool show_best_receiver) const {
  if (controller_count == 0) return;
  if (show_options) {
    for (int32_t i = 0; i < PER_SIDE; ++i) {
      if (pass_options[i] != nullptr) mark_player(FIRST_SIDE_MARKER + i, *pass_options[i]);
    }
    for (int32_t i = 0; i < PER_SIDE; ++i) {
      if (pass_options[PER_SIDE + i] != nullptr) mark_player(SECOND_SIDE_MARKER + i, *pass_options[PER_SIDE + i]);
    }
  }
  if (show_best_receiver && best_receiver != nullptr) mark_player(BEST_RECEIVER_MARKER, *best_receiver);
}
