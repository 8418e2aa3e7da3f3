// The single match object. It owns the order of everything that happens in a match: the frame
// step the match screen calls, the tick that calls teams, players, officials, ball, replay,
// cameras and sound in a fixed order, the switch between phases, and the start and end of a
// match. Everything else reads the current phase, the flags and the clocks through it.
#pragma once
#include <cstdint>

#include "match_flow/laws_monitor.h"
#include "match_flow/match_clock.h"
#include "match_flow/match_phase.h"
#include "match_flow/match_setup.h"
#include "match_flow/referee_decision.h"

constexpr uint32_t MATCH_FLAG_LEAVING = 1u << 0;
constexpr uint32_t MATCH_FLAG_FIRST_HALF = 1u << 1;
constexpr uint32_t MATCH_FLAG_SECOND_HALF = 1u << 2;
constexpr uint32_t MATCH_FLAG_HALF_TIME = 1u << 3;
constexpr uint32_t MATCH_FLAG_FULL_TIME = 1u << 4;
constexpr uint32_t MATCH_FLAG_5 = 1u << 5;
constexpr uint32_t MATCH_FLAG_TIME_UP = 1u << 6;
constexpr uint32_t MATCH_FLAG_PAUSED = 1u << 8;
constexpr uint32_t MATCH_FLAG_CLOCK_RUNNING = 1u << 9;
constexpr uint32_t MATCH_FLAG_REPLAY_PLAYBACK = 1u << 10;
constexpr uint32_t MATCH_FLAG_REFEREE_OFF = 1u << 11;

constexpr uint32_t SETTLE_REQUESTED = 1u << 0;
constexpr uint32_t SETTLE_TICK_RUN = 1u << 1;

constexpr float MAX_TICK = 0.2f;
constexpr float SETTLE_TICK = 0.001f;

// How a phase became current.
enum PHASE_ENTRY_CAUSE : int32_t {
  ENTRY_MATCH_START = 0,
  ENTRY_DECISION = 1,
  ENTRY_ADVANTAGE_OVER = 2,
  ENTRY_NEXT = 3,
};

// Lets a tool or a test watch the road of a match: told before each phase's enter, before a
// pending decision is announced and after each tick's last step. Nothing is watched by default; a
// null entry is not told.
struct MATCH_WATCHER {
  void (*phase_entered)(const MATCH_PHASE& phase, int32_t cause);
  void (*decision_handled)(const DECISION_RECORD& decision);
  void (*tick_ended)();
};

struct MATCH {
  MATCH_PHASE* current_phase = nullptr;
  MATCH_PHASE* next_result = nullptr;
  int32_t previous_phase_id = 0;
  uint32_t flags = 0;
  uint32_t settle_flags = 0;
  HALF_CLOCK half_clock;
  float time_scale = 1.0f;
  // Players were put in place without motion; recorded into the next replay frame.
  uint8_t placement_flag = 0;
  MATCH_CLOCK clock;
  // The game's match record (statistics) and options, from start_match.
  int32_t* match_record = nullptr;
  const MATCH_OPTIONS_VIEW* match_options = nullptr;
  REFEREE_DECISION decision;
  LAWS_MONITOR laws;
  const MATCH_WATCHER* watcher = nullptr;

  // Program start-up and shut-down of the display and the match resources.
  void init_display();
  void load_match_resources();
  void shutdown_display();

  // A period's clocks and decision reset; the period's flag (first or second half) set.
  void reset_period(uint32_t period_flag = MATCH_FLAG_FIRST_HALF);
  void pause(bool release);
  void resume(bool reload);
  void release_world_textures();
  void reload_world_textures();
  void set_replay_playback(bool on);
  void find_farthest_world_point(VECTOR_3D& out);
  int32_t get_score(int32_t team_index) const;
  void add_points(int32_t team_index, int32_t points);
  float get_team_strength(int32_t team_index) const;
  void set_decision_time(float time) { decision.live.time = time; }
  void reverse_decision();
  bool is_settle_tick_due() const { return (settle_flags & SETTLE_REQUESTED) != 0; }
  void clear_settle_tick() { settle_flags &= ~SETTLE_REQUESTED; }
  void run_team_thinking();
  void animate_people(float dt);
  void accumulate_possession(float dt);

  bool flag(uint32_t bit) const { return (flags & bit) != 0; }
  bool is_leaving() const { return flag(MATCH_FLAG_LEAVING); }
  bool is_first_half() const { return flag(MATCH_FLAG_FIRST_HALF); }
  bool is_second_half() const { return flag(MATCH_FLAG_SECOND_HALF); }
  bool is_half_time() const { return flag(MATCH_FLAG_HALF_TIME); }
  bool is_full_time() const { return flag(MATCH_FLAG_FULL_TIME); }
  bool is_flag5_set() const { return flag(MATCH_FLAG_5); }
  bool is_time_up() const { return flag(MATCH_FLAG_TIME_UP); }
  bool is_paused() const { return flag(MATCH_FLAG_PAUSED); }
  bool is_clock_running() const { return flag(MATCH_FLAG_CLOCK_RUNNING); }
  bool is_replay_playback() const { return flag(MATCH_FLAG_REPLAY_PLAYBACK); }
  bool is_referee_off() const { return flag(MATCH_FLAG_REFEREE_OFF); }

  float get_match_time() const { return half_clock.running_time; }
  // Counted over both halves; 0 between the periods.
  float get_elapsed_match_time() const;
  float get_half_length() const { return options().half_length; }
  float get_time_left_in_half() const { return get_half_length() - half_clock.running_time; }
  float get_time_left_in_match() const;
  float get_stopped_time() const { return clock.stopped_time; }
  void set_stopped_time(float t) { clock.stopped_time = t; }
  float get_added_time() const { return half_clock.added_time; }
  void add_added_time(float seconds) { half_clock.added_time += seconds; }
  float get_frame_time() const { return clock.frame_delta; }
  float get_tick_delta() const { return clock.frame_delta; }
  float get_total_time() const { return clock.total_time; }
  void start_clock() { flags |= MATCH_FLAG_CLOCK_RUNNING; }

  int32_t current_phase_id() const { return current_phase != nullptr ? current_phase->id : 0; }
  // The options of the running match; the defaults before the first start.
  const MATCH_OPTIONS_VIEW& options() const;
};

extern MATCH match;

// The fixed tables of a match: the formations, the officials' places and the set plays.
void build_match_tables();
// A match between start_match and end_match; both records stay the caller's.
void start_match(int32_t* match_record, const MATCH_OPTIONS_VIEW* options);
// A period begins: the match start is entered, the reset's decision and any advantage dropped.
void enter_match_start();
void end_match();
// One frame: a clamped step of real time, or only the paused work while paused.
void step_match();
void tick_match(float dt);
// The match frozen behind the pause menu, and back: the texture pages go and come back, the crowd
// keeps its channels silent in a snapshot and the rain stops; on the way back the crowd restarts at
// its kept volumes and the rain at its full volume.
void pause_match_with_audio();
void resume_match_with_audio();
// The world frame, then the active panel boxes.
void draw_match();
// One frame of the match screen: step, then draw unless paused without a replay playing back.
void run_match_frame();

// Both teams' commit bits and chasers reset for a set piece; one settle tick follows.
void reset_teams_for_set_piece();
bool apply_pending_substitutions();
void check_match_clock();
void try_end_period();
void set_team_moods_by_score();
