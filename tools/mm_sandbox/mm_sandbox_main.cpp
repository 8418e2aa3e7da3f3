// mm_sandbox --data DIR --seed N --fixed-dt S --ticks K [--hash] [--dump] [--heap]
//            [--launch X Y Z VX VY VZ | --kicks | --open-play home|away
//             | --set-piece lineout|scrum --team home|away --mark X Z --own 0|1]
//            [--human [home|away]] [--attack-only] [--trace-actions]
//            [--substitute home|away A B @S]... [--stoppage @S]...
//
// Steps the two match teams headless: england (home) and australia (away) from DIR's user team
// files, over the data tree's clip table, with the ball resting on the centre spot. Every 2 s of
// match time each team draws a formation table, a base point and a speed class and is sent there;
// each tick runs in the match tick's order. --hash prints a 64-bit hash of every player's motion
// and clip state, --dump a table of them. --heap starts all 30 players within 6 m of the centre
// spot. Every tick begins with the proximity grid and the collision pass; a run that ends with a
// value that is not finite says so and fails (exit 3). A tick that offers an action whose class is
// not built ends the run after that tick, naming the first such action (exit 5).
//
// --launch sends the ball from (X, Y, Z) at (VX, VY, VZ) m/s before the first tick (a scripted
// ball, not a kick anyone makes); from then on the ball flies, and each tick both teams contest it,
// the home team first. --open-play gives the named team's slot-9 player the ball before the first
// tick (a scripted ball) and runs open play's team calls round him every tick in place of the drawn
// orders: his decisions, his side's line and support, the other side's chasers, defensive line and
// support. With --human on the carrier's side the keyboard plays the carrier: open-play control
// runs after the team calls; --attack-only leaves the other side's calls out. --trace-actions prints a line whenever a player's current action changes kind or
// priority, once the tick's offers are in: tick, time, team, slot, kind, priority.
//
// --kicks: every 5 s a drawn team's slot-9 player is handed the ball (a scripted ball) and plans a
// drawn kick (a plan kind 0-7 and a kick kind); when it can be planned, the kick module varies it,
// gives it its flight and error, and the sandbox itself launches the prepared kick. No kick action
// is in the game yet, so no kick is made: the flight leaves as a scripted ball, without a kick's
// spin or its kicked flag, and the landing runs do not contest it (--launch shows the contests).
// From the first such flight on, each tick both teams are sent to its landing. One line a kick:
// tick, time, team, plan and kick kinds, whether it was planned, and where it comes down with the
// arrival table's usable entries. A run that stops on an action not built still prints its --dump
// and --hash for the tick it stopped after.
//
// --set-piece: a lineout or scrum at the mark, awarded to the --team side with its throw or feed
// when --own is 1 (to the other side when 0), the ball on the mark. Each tick the sandbox makes
// the set-piece phases' calls for both sides: a side still choosing is asked again (placed in
// the play's formation once it has chosen), a side with its play runs it; after the last tick
// both plays are finished and scored. It prints each side's play, each role's runs, the end of a
// play and both outcomes, and the menu's overlay as it would be shown. --human attaches the
// keyboard to the named side (the --team or --open-play side without a name) as the game's front
// end does, and polls it each tick with TRYZONE_INPUT_SCRIPT's keys.
//
// --substitute asks the side for a change of squad slots A and B at S seconds (a field and a
// bench slot queue a replacement, two field slots swap at once), --stoppage makes the queued ones
// at S seconds as the match flow does at a stoppage; each prints a line, the announcement prints
// as a caption (its line break as '|') and a change made prints the newcomer's slot and shirt.
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "actions/player_actions.h"
#include "actions/unbuilt_actions.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton_model_seam.h"
#include "core/random.h"
#include "match_model/ball.h"
#include "match_model/ball_intercept_table.h"
#include "match_model/ball_seam.h"
#include "match_model/ball_services_seam.h"
#include "match_model/formations.h"
#include "match_model/kick_module.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/game_input.h"
#include "match_model/open_play_control.h"
#include "match_model/open_play_teams.h"
#include "match_model/player_collisions.h"
#include "match_model/proximity_grid.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "match_model/team_file.h"
#include "mm_sandbox/sandbox_people.h"
#include "presentation/model_loader.h"
#include "tool_support/tool_files.h"
#include "tool_support/tool_main.h"

namespace {

constexpr int32_t HOME_TEAM_ID = 3;  // england
constexpr int32_t AWAY_TEAM_ID = 1;  // australia
constexpr int32_t HOME_KICK_OFF_TABLE = 2;
constexpr int32_t AWAY_KICK_OFF_TABLE = 4;
constexpr double ORDER_PERIOD = 2.0;
constexpr long long MAX_TICKS = 100000000;
constexpr float HEAP_RADIUS = 6.0f;
constexpr double KICK_PERIOD = 5.0;
constexpr int32_t KICKER_SLOT = 9;
constexpr int32_t PLAN_KINDS = 8;
constexpr int32_t KICK_KINDS[] = {PUNT_ACTION_KIND, DROP_KICK_ACTION_KIND, UP_AND_UNDER_ACTION_KIND,
                                  GRUBBER_KICK_ACTION_KIND, SOCCER_KICK_ACTION_KIND};
constexpr int32_t SCRIPTED_BALL = 0;
constexpr int32_t SCRIPTED_QUALITY = 100;

struct OPTIONS {
  const char* data = nullptr;
  unsigned long seed = 1;
  double fixed_dt = 0.0;
  long long ticks = -1;
  bool hash = false;
  bool dump = false;
  bool heap = false;
  bool launch = false;
  bool kicks = false;
  // The team whose slot-9 player holds the ball in open play, or -1.
  int32_t open_play_team = -1;
  SET_PIECE_OPTIONS set_piece;
  bool mark_given = false;
  bool own_given = false;
  // The side a person plays: -1 none, -2 the set piece's or open play's side.
  int32_t human_team = -1;
  VECTOR_3D launch_from;
  VECTOR_3D launch_velocity;
  bool trace_actions = false;
  bool attack_only = false;
  static constexpr int MOST_SUBSTITUTIONS = 16;
  SANDBOX_SUBSTITUTION substitutions[MOST_SUBSTITUTIONS];
  int substitution_count = 0;
  double stoppages[MOST_SUBSTITUTIONS] = {};
  int stoppage_count = 0;
};

int usage(const char* problem) {
  std::fprintf(stderr, "mm_sandbox: %s\n", problem);
  std::fprintf(stderr,
               "usage: mm_sandbox --data DIR --seed N --fixed-dt S --ticks K [--hash] [--dump] [--heap]\n"
               "                  [--launch X Y Z VX VY VZ | --kicks | --open-play home|away\n"
               "                   | --set-piece lineout|scrum --team home|away --mark X Z --own 0|1]\n"
               "                  [--human [home|away]] [--attack-only] [--trace-actions]\n"
               "                  [--substitute home|away A B @S]... [--stoppage @S]...\n");
  return 2;
}

bool parse_number(const char* text, double& out) {
  if (text == nullptr || *text == 0) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text, &end);
  return errno == 0 && *end == 0 && std::isfinite(out);
}

bool is_side(const char* text) {
  return text != nullptr && (std::strcmp(text, "home") == 0 || std::strcmp(text, "away") == 0);
}
int32_t side_index(const char* text) { return std::strcmp(text, "home") == 0 ? 0 : 1; }

// "@S": S seconds into the run, at most a day.
bool parse_seconds(const char* text, double& out) {
  return text != nullptr && text[0] == '@' && parse_number(text + 1, out) && out >= 0.0 && out <= 86400.0;
}

bool parse_count(const char* text, long long& out) {
  if (text == nullptr || *text == 0) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text, &end, 10);
  return errno == 0 && *end == 0;
}

// 0 when the options are good, else the exit code after the message.
int parse_options(int argc, char** argv, OPTIONS& o) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (std::strcmp(a, "--hash") == 0) {
      o.hash = true;
    } else if (std::strcmp(a, "--dump") == 0) {
      o.dump = true;
    } else if (std::strcmp(a, "--heap") == 0) {
      o.heap = true;
    } else if (std::strcmp(a, "--substitute") == 0) {
      long long slot_a = 0;
      long long slot_b = 0;
      double at = 0.0;
      if (i + 4 >= argc || !is_side(argv[i + 1]) || !parse_count(argv[i + 2], slot_a) || !parse_count(argv[i + 3], slot_b) ||
          !parse_seconds(argv[i + 4], at) || o.substitution_count >= OPTIONS::MOST_SUBSTITUTIONS || slot_a < -1000 ||
          slot_a > 1000 || slot_b < -1000 || slot_b > 1000) {
        return usage("--substitute takes a side, two squad slots and @seconds");
      }
      o.substitutions[o.substitution_count++] = {side_index(argv[i + 1]), static_cast<int32_t>(slot_a),
                                                 static_cast<int32_t>(slot_b), at};
      i += 4;
    } else if (std::strcmp(a, "--stoppage") == 0) {
      double at = 0.0;
      if (!parse_seconds(value, at) || o.stoppage_count >= OPTIONS::MOST_SUBSTITUTIONS) {
        return usage("--stoppage takes @seconds");
      }
      o.stoppages[o.stoppage_count++] = at;
      ++i;
    } else if (std::strcmp(a, "--attack-only") == 0) {
      o.attack_only = true;
    } else if (std::strcmp(a, "--trace-actions") == 0) {
      o.trace_actions = true;
    } else if (std::strcmp(a, "--open-play") == 0) {
      if (value == nullptr || (std::strcmp(value, "home") != 0 && std::strcmp(value, "away") != 0)) {
        return usage("--open-play takes home or away");
      }
      o.open_play_team = std::strcmp(value, "home") == 0 ? 0 : 1;
      ++i;
    } else if (std::strcmp(a, "--set-piece") == 0) {
      if (value == nullptr || (std::strcmp(value, "lineout") != 0 && std::strcmp(value, "scrum") != 0)) {
        return usage("--set-piece takes lineout or scrum");
      }
      o.set_piece.kind = std::strcmp(value, "lineout") == 0 ? 0 : 1;
      ++i;
    } else if (std::strcmp(a, "--team") == 0) {
      if (!is_side(value)) return usage("--team takes home or away");
      o.set_piece.team = side_index(value);
      ++i;
    } else if (std::strcmp(a, "--mark") == 0) {
      double x = 0.0;
      double z = 0.0;
      if (i + 2 >= argc || !parse_number(argv[i + 1], x) || !parse_number(argv[i + 2], z) || std::fabs(x) > 72.5 ||
          std::fabs(z) > 34.5) {
        return usage("--mark takes x and z on the pitch (|x| at most 72.5, |z| at most 34.5)");
      }
      o.set_piece.mark = VECTOR_3D(static_cast<float>(x), 0.0f, static_cast<float>(z));
      o.mark_given = true;
      i += 2;
    } else if (std::strcmp(a, "--own") == 0) {
      if (value == nullptr || (std::strcmp(value, "0") != 0 && std::strcmp(value, "1") != 0)) {
        return usage("--own takes 0 or 1");
      }
      o.set_piece.own = std::strcmp(value, "1") == 0;
      o.own_given = true;
      ++i;
    } else if (std::strcmp(a, "--human") == 0) {
      o.human_team = -2;
      if (is_side(value)) {
        o.human_team = side_index(value);
        ++i;
      }
    } else if (std::strcmp(a, "--kicks") == 0) {
      o.kicks = true;
    } else if (std::strcmp(a, "--launch") == 0) {
      double v[6] = {};
      for (int k = 0; k < 6; ++k) {
        if (i + 1 + k >= argc || !parse_number(argv[i + 1 + k], v[k]) || std::fabs(v[k]) > 1000.0) {
          return usage("--launch takes six numbers: a point and a velocity, each within 1000");
        }
      }
      o.launch = true;
      o.launch_from = VECTOR_3D(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
      o.launch_velocity = VECTOR_3D(static_cast<float>(v[3]), static_cast<float>(v[4]), static_cast<float>(v[5]));
      i += 6;
    } else if (std::strcmp(a, "--data") == 0 && value != nullptr) {
      o.data = value;
      ++i;
    } else if (std::strcmp(a, "--seed") == 0) {
      long long seed = 0;
      if (!parse_count(value, seed) || seed < 0 || seed > 0xffffffffLL) return usage("--seed takes a whole number 0 to 4294967295");
      o.seed = static_cast<unsigned long>(seed);
      ++i;
    } else if (std::strcmp(a, "--fixed-dt") == 0) {
      if (!parse_number(value, o.fixed_dt) || !(o.fixed_dt > 0.0) || o.fixed_dt > 0.2) {
        return usage("--fixed-dt takes seconds above 0, at most 0.2");
      }
      ++i;
    } else if (std::strcmp(a, "--ticks") == 0) {
      if (!parse_count(value, o.ticks) || o.ticks < 0 || o.ticks > MAX_TICKS) return usage("--ticks takes a count 0 to 100000000");
      ++i;
    } else {
      return usage("unknown or incomplete option");
    }
  }
  if (o.data == nullptr) return usage("--data is required");
  if (o.fixed_dt == 0.0) return usage("--fixed-dt is required");
  if (o.ticks < 0) return usage("--ticks is required");
  if (o.open_play_team >= 0 && (o.launch || o.kicks)) return usage("--open-play goes with neither --launch nor --kicks");
  const bool set_piece = o.set_piece.kind >= 0;
  if (set_piece && (o.launch || o.kicks || o.open_play_team >= 0)) {
    return usage("--set-piece goes with none of --launch, --kicks and --open-play");
  }
  if (set_piece && (!o.mark_given || !o.own_given)) return usage("--set-piece needs --mark and --own");
  if (!set_piece && (o.mark_given || o.own_given)) return usage("--mark and --own go with --set-piece");
  if (o.attack_only && o.open_play_team < 0) return usage("--attack-only goes with --open-play");
  if (o.human_team == -2) {
    if (set_piece) {
      o.human_team = o.set_piece.team;
    } else if (o.open_play_team >= 0) {
      o.human_team = o.open_play_team;
    } else {
      return usage("--human without a side goes with --set-piece or --open-play");
    }
  }
  return 0;
}

float frame_time_value = 0.0f;
float clock_value = 0.0f;
int32_t phase_value = 0;
constexpr int32_t OPEN_PLAY_PHASE_ID = 11;
float neutral_strength(int32_t) { return 0.5f; }
float frame_time() { return frame_time_value; }
int32_t fine_weather() { return 0; }
int32_t current_phase() { return phase_value; }
float running_time() { return clock_value; }
void no_scrums(int32_t, float& gain, int32_t& put_ins, int32_t& won) {
  gain = 0.0f;
  put_ins = 0;
  won = 0;
}
const MATCH_SEAM sandbox_match = [] {
  MATCH_SEAM t{};
  t.team_strength = neutral_strength;
  t.frame_time = frame_time;
  t.weather_kind = fine_weather;
  t.phase_id = current_phase;
  t.scrum_record = no_scrums;
  t.match_time = running_time;
  t.pending_decision = sandbox_pending_decision;
  t.elapsed_match_time = running_time;
  return t;
}();

// The ball's arrival table ages with the sandbox clock and rebuilds after the flight changes; a
// player given the ball starts his carrier's decisions afresh.
BALL_SERVICES_SEAM sandbox_ball_services() {
  BALL_SERVICES_SEAM services{};
  services.age_arrival_table = [] { ball_intercept_table.age(); };
  services.mark_arrival_table_stale = [] { ball_intercept_table.mark_stale(); };
  services.reset_decision_counters = [](PLAYER& p) { p.reset_possession_ratings(); };
  return services;
}
const BALL_SERVICES_SEAM sandbox_services = sandbox_ball_services();

// Each player's current action as last printed.
struct SEEN_ACTION {
  int32_t kind = -1;
  int32_t priority = 0;
};
SEEN_ACTION seen_actions[2][TEAM_SIZE];

void note_current_actions(long long tick, double time, bool print) {
  for (const TEAM& team : teams) {
    for (const PLAYER& p : team.players) {
      SEEN_ACTION now;
      if (p.current_action != nullptr) {
        now.kind = p.current_action->kind;
        now.priority = p.current_action->priority;
      }
      SEEN_ACTION& before = seen_actions[team.team_index][p.slot];
      if (print && (now.kind != before.kind || now.priority != before.priority)) {
        std::printf("action: tick %lld time %.3f team %d slot %d kind %d priority %d\n", tick, time,
                    static_cast<int>(team.team_index), static_cast<int>(p.slot), static_cast<int>(now.kind),
                    static_cast<int>(now.priority));
      }
      before = now;
    }
  }
}

float uniform() { return static_cast<float>(random_int()) / static_cast<float>(RANDOM_MAX); }

// The script's current order of a team.
struct TEAM_ORDER {
  int32_t speed_class = 1;
};

void draw_order(TEAM& team, TEAM_ORDER& order) {
  const int32_t table = random_int() % FILLED_FORMATIONS;
  const float x = uniform() * 60.0f - 30.0f;
  const float z = uniform() * 20.0f - 10.0f;
  order.speed_class = random_int() % 4;
  team.set_formation(get_formation_table(table), VECTOR_3D(x, 0.0f, z), 0);
}

void step_team(TEAM& team, float dt) {
  for (PLAYER& p : team.players) {
    p.run_current_action();
    p.animate(dt);
  }
}

uint64_t hash_bytes(uint64_t h, const void* data, size_t n) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
  return h;
}

uint64_t hash_float(uint64_t h, float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const unsigned char le[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                               static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
  return hash_bytes(h, le, 4);
}

uint64_t state_hash() {
  uint64_t h = 14695981039346656037ull;
  for (const TEAM& team : teams) {
    for (const PLAYER& p : team.players) {
      const KINEMATIC_STATE& k = p.kinematics;
      for (float v : {k.position.x, k.position.y, k.position.z, k.velocity.x, k.velocity.y, k.velocity.z, k.heading}) {
        h = hash_float(h, v);
      }
      const int32_t clip = p.anim_state.get_anim();
      const unsigned char id[4] = {static_cast<unsigned char>(clip), static_cast<unsigned char>(clip >> 8),
                                   static_cast<unsigned char>(clip >> 16), static_cast<unsigned char>(clip >> 24)};
      h = hash_bytes(h, id, 4);
      h = hash_float(h, p.anim_state.get_time());
    }
  }
  return h;
}

// Everyone inside a disc round the centre spot.
void heap_players() {
  for (TEAM& team : teams) {
    for (PLAYER& p : team.players) {
      const float angle = uniform() * 6.2831855f;
      const float r = uniform() * HEAP_RADIUS * 0.999f;
      p.kinematics.set_position(VECTOR_3D(r * std::sin(angle), 0.0f, r * std::cos(angle)));
    }
  }
}

bool all_finite() {
  for (const TEAM& team : teams) {
    for (const PLAYER& p : team.players) {
      const KINEMATIC_STATE& k = p.kinematics;
      const VECTOR_3D& push = p.collision_state.push;
      for (float v : {k.position.x, k.position.y, k.position.z, k.velocity.x, k.velocity.y, k.velocity.z, k.heading,
                      push.x, push.z}) {
        if (!std::isfinite(v)) return false;
      }
    }
  }
  return true;
}

// A drawn kicker, handed the ball, plans a drawn kick; when it can be had, it is varied, given its
// flight and error and launched. True when a flight was launched.
bool scripted_kick(long long tick, double time) {
  const int32_t team_index = random_int() % 2;
  const int32_t plan_kind = random_int() % PLAN_KINDS;
  const int32_t kind = KICK_KINDS[random_int() % static_cast<int32_t>(sizeof KICK_KINDS / sizeof KICK_KINDS[0])];
  PLAYER& kicker = teams[team_index].players[KICKER_SLOT];
  ball.release(kicker);
  VECTOR_3D out;
  const bool planned = kicker.plan_kick(plan_kind, out, false, kind);
  std::printf("kick: tick %lld time %.3f team %d plan %d kind %d %s", tick, time, static_cast<int>(team_index),
              static_cast<int>(plan_kind), static_cast<int>(kind), planned ? "planned" : "failed");
  if (!planned) {
    std::printf("\n");
    return false;
  }
  KICK_STATE& k = kick_state;
  k.kicker = &kicker;
  k.kicking_team = team_index;
  k.aim = out;
  kick_randomize_distance();
  kick_pick_launch_angle();
  kick_set_trajectory(k.launch_angle);
  kick_apply_power(1.0f);
  VECTOR_3D velocity = ball.get_kick_params()[0];
  kick_launch_with_error(velocity);
  VECTOR_3D wind;
  match_seam().wind_vector(wind);
  ball.place_for_restart(k.spot);
  ball.launch_with_curve(k.curve, wind.x, wind.y, wind.z, velocity, 0.0f, SCRIPTED_BALL, SCRIPTED_QUALITY);
  k.landing_point = ball.landing_point();
  ball_intercept_table.refresh();
  std::printf(" landing %.3f %.3f %.3f arrivals %d\n", k.landing_point.x, k.landing_point.y, k.landing_point.z,
              static_cast<int>(ball_intercept_table.count));
  return true;
}

void dump_state() {
  std::printf("team slot        x        y        z       vx       vy       vz  heading clip   time\n");
  for (const TEAM& team : teams) {
    for (const PLAYER& p : team.players) {
      const KINEMATIC_STATE& k = p.kinematics;
      std::printf("%4d %4d %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.4f %4d %6.3f\n", team.team_index, p.slot,
                  k.position.x, k.position.y, k.position.z, k.velocity.x, k.velocity.y, k.velocity.z, k.heading,
                  p.anim_state.get_anim(), p.anim_state.get_time());
    }
  }
}


int mm_sandbox_main(int argc, char** argv) {
  OPTIONS o;
  if (const int bad = parse_options(argc, argv, o); bad != 0) return bad;
  if (!enter_tool_folder("mm_sandbox", o.data)) return 1;

  random_seed(static_cast<uint32_t>(o.seed));
  install_bone_offset_reader(read_model_bone_offsets);
  anim_table_load();
  install_animation_services();
  install_player_actions();
  install_unbuilt_action_handler(keep_first_unbuilt_action);
  install_match_seam(&sandbox_match);
  frame_time_value = static_cast<float>(o.fixed_dt);
  build_formations();

  SQUAD* home = load_team_squad(HOME_TEAM_ID, 0);
  SQUAD* away = load_team_squad(AWAY_TEAM_ID, 1);
  if (home == nullptr || away == nullptr) {
    std::fprintf(stderr, "mm_sandbox: cannot load the %s team from %s%s.dat\n", home == nullptr ? "home" : "away",
                 USER_TEAMS_FOLDER, team_file_base_name(home == nullptr ? HOME_TEAM_ID : AWAY_TEAM_ID));
    return 1;
  }
  teams[0].init(0, 0, home);
  teams[1].init(1, 1, away);
  teams[0].set_formation(get_formation_table(HOME_KICK_OFF_TABLE), ZERO_VECTOR, 0);
  teams[1].set_formation(get_formation_table(AWAY_KICK_OFF_TABLE), ZERO_VECTOR, 0);
  teams[0].place_in_formation();
  teams[1].place_in_formation();
  if (o.heap) heap_players();
  proximity_grid.clear();
  const bool open_play = o.open_play_team >= 0;
  if (o.launch || o.kicks || open_play) install_ball_services_seam(&sandbox_services);
  install_printing_settings();
  if (o.human_team >= 0) attach_person(o.human_team);
  if (o.substitution_count > 0 || o.stoppage_count > 0) begin_substitutions();
  if (open_play) {
    phase_value = OPEN_PLAY_PHASE_ID;
    start_open_play_teams();
    PLAYER& carrier = teams[o.open_play_team].players[KICKER_SLOT];
    ball.give_to_player(carrier, 0.0f);
    // A person playing the carrier's side plays the carrier.
    if (o.human_team == o.open_play_team) teams[o.human_team].set_controlled_player(KEYBOARD_INPUT_DEVICE, &carrier, 1);
    teams[0].resort_all_lists();
    teams[1].resort_all_lists();
  }
  const bool set_piece = o.set_piece.kind >= 0;
  if (set_piece) {
    phase_value = set_piece_phase();
    begin_set_piece(o.set_piece);
  }
  if (o.launch) {
    ball.place_for_restart(o.launch_from);
    ball.body.position = o.launch_from;
    ball.launch_with_velocity(o.launch_velocity, 0.0f, 0, 100);
  }
  note_current_actions(0, 0.0, false);

  TEAM_ORDER orders[2];
  const float dt = frame_time_value;
  double next_order = 0.0;
  double next_kick = 0.0;
  bool kicked = false;
  bool stopped = false;
  for (long long tick = 0; tick < o.ticks && !stopped; ++tick) {
    const double match_time = static_cast<double>(tick) * o.fixed_dt;
    clock_value = static_cast<float>(match_time);
    proximity_grid.update();
    resolve_player_collisions();
    poll_person(match_time);
    make_substitutions(o.substitutions, o.substitution_count, o.stoppages, o.stoppage_count, tick + 1, match_time);
    if (set_piece) {
      play_set_piece(tick + 1, match_time + o.fixed_dt);
    } else if (open_play) {
      teams[0].contest_loose_ball();
      teams[1].contest_loose_ball();
      // Nothing the sandbox's players can do lets the ball go without stopping the run first.
      if (PLAYER* holder = ball.get_holder()) play_round_holder(*holder, 0, !o.attack_only);
      if (o.human_team >= 0) {
        uint8_t realign = 0;
        run_open_play_control(&realign);
      }
    } else if (o.kicks) {
      if (match_time >= next_kick) {
        kicked = scripted_kick(tick + 1, match_time) || kicked;
        next_kick += KICK_PERIOD;
      }
      if (kicked) {
        teams[0].send_players_to_kick_landing(kick_state.landing_point);
        teams[1].send_players_to_kick_landing(kick_state.landing_point);
      }
    } else {
      if (o.launch) {
        teams[0].contest_loose_ball();
        teams[1].contest_loose_ball();
      }
      if (match_time >= next_order) {
        draw_order(teams[0], orders[0]);
        draw_order(teams[1], orders[1]);
        next_order += ORDER_PERIOD;
      }
      teams[0].send_players_to_formation(orders[0].speed_class, 0);
      teams[1].send_players_to_formation(orders[1].speed_class, 0);
    }
    teams[0].close_action_windows();
    teams[1].close_action_windows();
    // Ticks are counted from 1: the launch is the set-up before the first.
    if (o.trace_actions) note_current_actions(tick + 1, match_time + o.fixed_dt, true);
    // The carrier's team first; the resting ball has none, so the home team leads.
    const PLAYER* carrier = ball_seam().holder();
    const int first = carrier != nullptr && carrier->team_index == 1 ? 1 : 0;
    step_team(teams[first], dt);
    step_team(teams[1 - first], dt);
    if (o.launch || o.kicks || open_play) ball.update(dt);
    teams[0].resort_players();
    teams[1].resort_players();
    stopped = print_unbuilt_action_stop();
  }

  if (set_piece) end_set_piece();
  if (o.dump) dump_state();
  if (o.hash) std::printf("%016" PRIx64 "\n", state_hash());
  if (stopped) return 5;
  if (!all_finite()) {
    std::fprintf(stderr, "mm_sandbox: a player's motion is no longer finite\n");
    return 3;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("mm_sandbox", [&] { return mm_sandbox_main(argc, argv); });
}
