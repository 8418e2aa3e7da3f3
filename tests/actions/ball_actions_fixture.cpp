/*
 * Gives ball action tests a fresh ball, two small squads and recording seams, so that a test can
 * drive real actions and read back the outside calls they made. The seam functions capture nothing
 * and write to one file-wide record, which SetUp empties and exposes through the calls pointer.
 * SetUp leaves the players committed and far from the middle; put frees one where the test wants
 * him, launch sends off a loose ball, and step runs one tick of the named players and the ball.
 * TearDown renews the ball again and takes the seams out.
 */
#include "ball_actions_fixture.h"

#include <new>

#include "actions/actions_world_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_intercept_table.h"
#include "match_model/ball_services_seam.h"
#include "match_model/presentation_seam.h"
#include "match_squad_fixture.h"

namespace {

BALL_ACTION_CALLS recorded;

void say(const char* name, const PLAYER& p, long value = -1) {
  // A negative value is left out: a catcher in slot 11 of side 0 gives "kick_tracker_set_catcher 0
  // 11", while flags 256 from slot 8 end the line as "0 8 256".
  std::string s = std::string(name) + " " + std::to_string(p.team_index) + " " + std::to_string(p.slot);
  if (value >= 0) s += " " + std::to_string(value);
  recorded.world.push_back(s);
}

const ACTIONS_WORLD_SEAM recording_world = [] {
  ACTIONS_WORLD_SEAM w{};
  w.grounding_flag = [] { return recorded.grounding; };
  w.set_grounding = [](PLAYER* p) {
    recorded.grounding = 1;
    recorded.grounding_player = p;
    if (p != nullptr) say("set_grounding", *p);
  };
  w.pending_decision_type = [] { return recorded.pending_decision; };
  w.kick_tracker_set_catcher = [](PLAYER& p) { say("kick_tracker_set_catcher", p); };
  w.pass_tracker_set_catcher = [](PLAYER& p) { say("pass_tracker_set_catcher", p); };
  w.pass_tracker_note_pass = [](PLAYER& p) { say("pass_tracker_note_pass", p); };
  w.pass_tracker_note_pass_flags = [](PLAYER& p, uint32_t f) { say("pass_tracker_note_pass_flags", p, f); };
  w.pass_tracker_set_player = [](PLAYER& p) { say("pass_tracker_set_player", p); };
  return w;
}();

const BALL_SERVICES_SEAM recording_services = [] {
  BALL_SERVICES_SEAM s{};
  // These two reach the real arrival table instead of the record, so the actions work with arrival
  // times that follow the ball's flights.
  s.age_arrival_table = [] { ball_intercept_table.age(); };
  s.mark_arrival_table_stale = [] { ball_intercept_table.mark_stale(); };
  s.play_effect = [](int32_t slot) { recorded.effects.push_back(slot); };
  return s;
}();

const PRESENTATION_SEAM recording_presentation = [] {
  PRESENTATION_SEAM s{};
  s.set_kit_region_state = [](PLAYER_APPEARANCE&, int32_t region, int32_t state) {
    if (state == 1) recorded.muddied_regions.push_back(region);
  };
  return s;
}();

void renew_ball() {
  // Rebuilding in place keeps the global's address while dropping the carrier and flight of an
  // earlier test; the arrival table described the old ball, so it goes too.
  ball.~BALL();
  new (&ball) BALL();
  ball_intercept_table = BALL_INTERCEPT_TABLE{};
}

}  // namespace

void BallActionFixture::SetUp() {
  ActionFixture::SetUp();
  recorded = BALL_ACTION_CALLS{};
  calls = &recorded;
  install_actions_world_seam(&recording_world);
  install_ball_services_seam(&recording_services);
  install_presentation_seam(&recording_presentation);
  renew_ball();
  fill_match_squad(0, 3);
  fill_match_squad(1, 1);
  teams[0].init(0, 0, squad_for_side(0));
  teams[1].init(1, 1, squad_for_side(1));
  for (TEAM& team : teams) {
    for (PLAYER& q : team.players) {
      // Slots stand 4 m apart in z, so slot 8 of side 0 waits at x = -60, z = -30 + 32 = 2.
      q.reset_motion(VECTOR_3D(team.team_index == 0 ? -60.0f : 60.0f, 0.0f, -30.0f + 4.0f * static_cast<float>(q.slot)),
                     0.0f);
      q.set_committed();
    }
    team.resort_all_lists();
  }
}

void BallActionFixture::TearDown() {
  // Some tests call SetUp and TearDown by hand around each case as well, so either can run twice
  // in a row.
  renew_ball();
  squad_for_side(0)->clear();
  squad_for_side(1)->clear();
  install_actions_world_seam(nullptr);
  install_ball_services_seam(nullptr);
  install_presentation_seam(nullptr);
  ActionFixture::TearDown();
}

PLAYER& BallActionFixture::put(int32_t team, int32_t slot, const VECTOR_3D& at, float heading) {
  PLAYER& p = teams[team].players[slot];
  p.reset_motion(at, heading);
  p.move_target = at;
  p.set_free();
  return p;
}

void BallActionFixture::launch(const VECTOR_3D& from, const VECTOR_3D& velocity, PLAYER* last, int32_t spin) {
  // The launch takes no starting point, so the position has to be set before it.
  ball.body.position = from;
  ball.launch_with_velocity(velocity, 0.0f, spin, 100, last);
}

void BallActionFixture::step(std::initializer_list<PLAYER*> players) {
  // Each stage finishes for all the players before the next begins, so nobody updates against
  // someone already animated this tick. Finished actions are dropped after the ball has moved.
  for (PLAYER* p : players) p->close_action_window();
  for (PLAYER* p : players) p->run_current_action();
  for (PLAYER* p : players) p->animate(ACTION_TICK);
  ball.update(ACTION_TICK);
  for (PLAYER* p : players) p->drop_finished_action();
}

int BallActionFixture::count_of(const std::string& call) const {
  int n = 0;
  // Matches the start of the line, so "pass_tracker_note_pass" also counts the note_pass_flags
  // lines, and a text ending in slot 1 also counts slot 11.
  for (const std::string& s : recorded.world) n += s.rfind(call, 0) == 0 ? 1 : 0;
  return n;
}
