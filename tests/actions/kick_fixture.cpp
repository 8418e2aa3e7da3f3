/*
 * Sets up a team player with the match ball and plays a kick action tick by tick, recording what
 * it asks of the world around it. The world seam's functions write into the running test's
 * WORLD_CALLS through one file-wide pointer, which SetUp points at the fixture and TearDown
 * clears. A test places its kicker with kicker_at, then calls run, which pushes the action and
 * repeats step until that action is replaced or the ticks run out.
 */
#include "kick_fixture.h"

#include "actions/actions_world_seam.h"
#include "match_model/ball.h"
#include "match_model/formations.h"
#include "match_model/kick_state.h"
#include "match_model/squad.h"
#include "match_squad_fixture.h"

namespace {

WORLD_CALLS* recording = nullptr;

const ACTIONS_WORLD_SEAM recording_world = [] {
  ACTIONS_WORLD_SEAM w{};
  w.request_camera_mode = [](int32_t mode) { recording->camera_modes.push_back(mode); };
  w.decision_awarded_team = [] { return recording->awarded_team; };
  w.kick_tracker_note_kick = [](uint32_t bits) { recording->noted_kicks.push_back(bits); };
  w.kick_tracker_add_flags = [](uint32_t bits) { recording->added_flags.push_back(bits); };
  w.kick_tracker_set_player = [](PLAYER& kicker) { recording->kick_players.push_back(&kicker); };
  w.grounding_flag = [] { return recording->grounding; };
  w.set_grounding = [](PLAYER* player) {
    recording->grounding = 1;
    recording->grounded.push_back(player);
  };
  return w;
}();

}  // namespace

void KickFixture::SetUp() {
  ActionFixture::SetUp();
  calls = &record_ball_services();
  calls->frame_time = ACTION_TICK;
  calls->phase_id = 11;
  renew_ball();
  world = WORLD_CALLS{};
  recording = &world;
  install_actions_world_seam(&recording_world);
  build_formations();
  fill_match_squad(0, 3);
  teams[0].init(0, 0, squad_for_side(0));
  // Nobody is a person's unless a test says so.
  for (TEAM& team : teams) {
    for (uint8_t& human : team.slot_human) human = 0;
  }
  for (PLAYER& q : teams[0].players) {
    q.reset_motion(VECTOR_3D(-45.0f, 0.0f, -30.0f + 4.0f * static_cast<float>(q.slot)), 0.0f);
  }
  // The contact points are carried across the reset, which returns the rest of the kick state to
  // its defaults; kick profiles and spots are read from them.
  KICK_CONTACT_POINT points[KICK_CONTACT_POINT_COUNT];
  for (int32_t i = 0; i < KICK_CONTACT_POINT_COUNT; ++i) points[i] = kick_state.contact_points[i];
  kick_state = KICK_STATE{};
  for (int32_t i = 0; i < KICK_CONTACT_POINT_COUNT; ++i) kick_state.contact_points[i] = points[i];
}

void KickFixture::TearDown() {
  if (ball.get_holder() != nullptr) renew_ball();
  // The seam goes first, because its functions write through the recording pointer cleared next.
  install_actions_world_seam(nullptr);
  recording = nullptr;
  stop_recording_ball_services();
  squad_for_side(0)->clear();
  ActionFixture::TearDown();
}

void KickFixture::step(PERSON& who) {
  who.close_action_window();
  who.run_current_action();
  who.animate(ACTION_TICK);
  who.drop_finished_action();
}

PLAYER& KickFixture::kicker_at(const VECTOR_3D& at, float heading, uint8_t footedness) {
  PLAYER& k = teams[0].players[9];
  k.squad_player->footedness = footedness;
  place(k, at, heading);
  ball.give_to_player(k, 0.0f);
  return k;
}

KickFixture::RUN KickFixture::run(PERSON& who, const PLAYER_ACTION& action, int32_t ticks) {
  RUN r;
  who.push_action(action);
  const int32_t kind = action.kind;
  for (int32_t t = 0; t < ticks; ++t) {
    const bool held = static_cast<PERSON*>(ball.get_holder()) == &who;
    step(who);
    // The launch is the first tick that begins with the ball in his hands and ends without it.
    // Kicks off the ground, where he holds nothing, record no launch tick.
    if (held && static_cast<PERSON*>(ball.get_holder()) != &who && r.launch_tick < 0) r.launch_tick = t;
    const int32_t clip = who.anim_state.get_anim();
    if (r.clips.empty() || r.clips.back() != clip) r.clips.push_back(clip);
    if (who.current_action == nullptr || who.current_action->kind != kind) {
      r.done = true;
      break;
    }
  }
  return r;
}
