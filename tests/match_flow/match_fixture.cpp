/*
 * Runs a real match without a screen, sound or player, with recording tables standing in for the
 * scene, audio, front end and controls. Set-up installs the tables and loads two squads, a test
 * starts the match and steps it frame by frame on a hand-driven clock, and the tables note what
 * the match calls in the shared match_calls. Tear-down ends the match and resets the global state
 * that would otherwise leak into the next test. The later fixture adds the player actions and
 * animation on top and records the phases entered.
 */
#include "match_fixture.h"

#include <filesystem>

#include "actions/player_actions.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "animation/skeleton_model_seam.h"
#include "match_flow/actions_world.h"
#include "match_flow/audio_seam.h"
#include "match_flow/controls_seam.h"
#include "match_flow/front_end_seam.h"
#include "match_flow/phase_table.h"
#include "match_flow/scene_seam.h"
#include "match_model/actions_seam.h"
#include "match_model/animation_seam.h"
#include "match_model/squad.h"
#include "match_model/team_file.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "presentation/info_text.h"
#include "presentation/model_loader.h"

MATCH_CALLS match_calls;

namespace {

// Entries match the seam's members by position. Many share a signature, so a member added in the
// middle of the struct could shift the later ones without a compile error.
const MATCH_SCENE_SEAM recording_scene = {
    [] { return int32_t{0}; },
    [](int32_t, int32_t) {},
    [](int32_t) {},
    [] {},
    [] {},
    [] {},
    [] {},
    [] {},
    [](VECTOR_3D& out) { out = VECTOR_3D(); },
    [] {},
    [](int32_t) {},
    [] {},
    [] { match_calls.note("record_replay_frame"); },
    [] { match_calls.note("update_replay_playback"); },
    [](int32_t, int32_t) {},
    [] {},
    [] { match_calls.note("update_camera"); },
    [](int32_t) {},
    [](const VECTOR_3D&, const VECTOR_3D&, int32_t) {},
    [] {},
    [] { return int32_t{0}; },
    [] { return int32_t{1}; },
    [] { return int32_t{1}; },
    [] { return int32_t{1}; },
    [] { return VECTOR_3D(); },
    [] { return VECTOR_3D(); },
    [] { match_calls.note("clear_markers"); },
    [](int32_t) {},
    [](int32_t) {},
    [](float) { match_calls.note("update_wind"); },
    [] { return int32_t{1}; },
    [](const VECTOR_3D&, const VECTOR_3D&, float) { match_calls.note("update_rain"); },
    [] { match_calls.note("start_wind_shift"); },
    [] { match_calls.note("clear_wind_shift"); },
    [](VECTOR_3D& out) { out = VECTOR_3D(); },
    [](const VECTOR_3D&) { match_calls.note("show_wind_pointer"); },
    [] { return 0.0f; },
};

// The null entries are filled with the null audio when the table is installed, so the match can
// call them.
const MATCH_AUDIO_SEAM recording_audio = {
    [] {}, [] {}, [](float) { match_calls.note("crowd_update"); }, [] { match_calls.note("crowd_step_fades"); },
    [] {}, [] {}, [] {},
    [] {}, [] {}, [](float) { match_calls.note("sfx_update_weather"); }, [](int32_t) { match_calls.note("whistle"); },
    [] {}, [](float) { match_calls.note("commentary_update"); }, [] {},
    [](int32_t code) {
      // The code itself is kept for every event, while the call log gives only code 33 a name of
      // its own.
      match_calls.events.push_back(code);
      match_calls.note(code == 33 ? "event_33" : "event");
    },
    // Plays, pause and reactions: the null audio's but for the end-of-period cheer.
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    [] { ++match_calls.end_of_period_cheers; }, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

const MATCH_FRONT_END_SEAM recording_front_end = {
    [](const char* text, float) { match_calls.captions.push_back(text != nullptr ? text : ""); },
    [] { return int32_t{0}; },
    [](int32_t, int32_t, int32_t) {},
    [] { ++match_calls.menu_results; },
    [](int32_t team_id) -> const char* { return team_id == 3 ? "England" : "Australia"; },
    [] {},
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// The pressed value is returned for whatever device is asked, so these controls cannot show which
// device the match read.
const MATCH_CONTROLS_SEAM recording_controls = {
    [] { match_calls.note("poll_input_devices"); },
    [] { match_calls.note("update_controller_snapshots"); },
    [](int32_t) { return match_calls.pressed; },
};

}  // namespace

void MatchTest::SetUp() {
  platform::select_backend(platform::BACKEND_KIND::headless);
  previous_folder_ = std::filesystem::current_path().string();
  // Read only: the squads and the texts.
  std::filesystem::current_path(TRYZONE_DATA_DIR);
  // Emptied before the tables go in, so a test sees no calls left from the one before.
  match_calls = MATCH_CALLS();
  install_scene_seam(&recording_scene);
  install_audio_seam(&recording_audio);
  install_front_end_seam(&recording_front_end);
  install_controls_seam(&recording_controls);
  ASSERT_NE(load_team_squad(3, 0), nullptr);
  ASSERT_NE(load_team_squad(1, 1), nullptr);
  // The clips and the gait table, as the game loads them before any match: the officials run.
  static bool clips_loaded = false;
  // Loaded once per process and shared by the later tests; the flag is static because each test
  // gets a new fixture.
  if (!clips_loaded) {
    install_bone_offset_reader(read_model_bone_offsets);
    anim_table_load();
    clips_loaded = true;
  }
}

void MatchTest::TearDown() {
  // The match ends while the recording tables are still installed, so whatever it calls on the way
  // out reaches them.
  if (match.current_phase != nullptr) end_match();
  match = MATCH();
  // The teams are globals outside the match, so resetting the match leaves their controllers
  // attached; they are detached by hand.
  for (TEAM& team : teams) {
    for (int c = 0; c < CONTROLLER_SLOTS; ++c) team.controller_attached[c] = 0;
    team.controller_count = 0;
    // The moods outlive a match in the team; a test that set them must not steer the next.
    team.mood_flags = 0;
  }
  install_scene_seam(nullptr);
  install_audio_seam(nullptr);
  install_front_end_seam(nullptr);
  install_controls_seam(nullptr);
  std::filesystem::current_path(previous_folder_);
}

void MatchTest::start(int32_t game_mode, int32_t side0_team, float half) {
  options_.game_mode = game_mode;
  options_.side0_team = side0_team;
  options_.half_length = half;
  start_match(record_, &options_);
}

// The clock moves before the step, so the step finds the given time passed.
void MatchTest::frame(uint32_t ms) {
  platform::headless_clock::advance(ms);
  step_match();
}

// Counts from 1: a change in the third frame returns 3, and no change within the limit returns -1.
// Only ids are compared, so entering the same phase again goes unnoticed.
int MatchTest::frames_until_phase_changes(uint32_t ms, int limit) {
  int32_t phase = match.current_phase_id();
  for (int i = 1; i <= limit; ++i) {
    frame(ms);
    if (match.current_phase_id() != phase) return i;
  }
  return -1;
}

// A team's index is not its side: when teams[0] plays on side 1, side 0 gives teams[1].
TEAM& MatchTest::team_on_side(int32_t side) { return teams[0].side == side ? teams[0] : teams[1]; }

void RECORDING_PHASE::enter() {
  ++enters;
  // Keeps how many updates had run before the latest entry, so entering after three updates stores
  // 3.
  updates_at_enter = updates;
  match_calls.note("enter");
}

void RECORDING_PHASE::update() {
  ++updates;
  match_calls.note("update");
  if (post_in_update) {
    // Disarmed before posting, so each arming posts a single decision.
    post_in_update = false;
    match.decision.post(DECISION_KNOCK_ON, nullptr, nullptr, post_to, VECTOR_3D(), match.get_match_time(), 0, 0);
  }
}

void RECORDING_PHASE::late_update() { match_calls.note("late_update"); }

MATCH_PHASE* RECORDING_PHASE::next() {
  match_calls.note("next");
  return this;
}

// Needs the clips, so the fixture's set-up must have run. The tables are built once, but the
// services are installed on each call because remove_match_play takes seams out again.
void install_match_play() {
  // The clips are read by every match test's set-up.
  static bool built = false;
  if (!built) {
    build_match_tables();
    built = true;
  }
  install_animation_services();
  install_player_actions();
  install_actions_world();
}

void remove_match_play() {
  install_actions_seam(nullptr);
  install_animation_seam(nullptr);
}

// Static because the captureless callbacks below have no fixture object to reach; set-up empties
// both lists.
std::vector<int32_t> ActionsRoadTest::entered;
std::vector<int32_t> ActionsRoadTest::shown_options;

namespace {

const MATCH_FRONT_END_SEAM options_front_end = {
    [](const char* text, float) { match_calls.captions.push_back(text != nullptr ? text : ""); },
    nullptr,
    nullptr,
    [] { ++match_calls.menu_results; },
    [](int32_t team_id) -> const char* { return team_id == 3 ? "England" : "Australia"; },
    nullptr,
    [](const int32_t* options, int32_t count) {
      // Copies the options, so the list stays valid after the caller's array is gone.
      ActionsRoadTest::shown_options.assign(options, options + count);
    },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

const MATCH_WATCHER road_watcher = {
    [](const MATCH_PHASE& phase, int32_t) { ActionsRoadTest::entered.push_back(phase.id); }, nullptr, nullptr};

}  // namespace

void ActionsRoadTest::SetUp() {
  RoadTest::SetUp();
  install_match_play();
  // Replaces the front end the base set-up installed, so it has to come after it.
  install_front_end_seam(&options_front_end);
  entered.clear();
  shown_options.clear();
  info_text.restart_option_choice = 0;
}

void ActionsRoadTest::TearDown() {
  info_text.restart_option_choice = 0;
  remove_match_play();
  RoadTest::TearDown();
}

// Tear-down resets the match and its watcher with it, so each test that wants the entered phases
// must call this.
void ActionsRoadTest::watch() { match.watcher = &road_watcher; }

bool ActionsRoadTest::run_until_phase(int32_t id, int limit) {
  // The phase is checked before each frame, so a match already there runs none. A limit of 250
  // allows 4 s of match time; missing it fails the test and returns false so the caller can stop.
  for (int i = 0; i < limit && match.current_phase_id() != id; ++i) frame(16);
  EXPECT_EQ(match.current_phase_id(), id) << "previous " << match.previous_phase_id << " decision "
                                          << match.decision.live.type;
  return match.current_phase_id() == id;
}
