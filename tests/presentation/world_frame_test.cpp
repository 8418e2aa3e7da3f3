// The world frame on the sample venue, on both renderers: its thirteen steps in order, each doing its
// work in its own step as the recording seams see it; the ball drawn loose, in an on-screen
// holder's hand (merged with him under software), not at all for a holder off screen, and from the
// display ball during replay playback; and the software posts and flags keyed by their distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_services_seam.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"
#include "presentation/camera_controller.h"
#include "presentation/info_text.h"
#include "presentation/presentation_services.h"
#include "presentation/world_frame.h"
#include "world_support.h"

namespace {

// One call of the person-drawing seam. The appearance pointer serves as the person's identity and
// is compared by address, and the step is whichever one was running when the call came.
struct DRAWN_PERSON {
  int32_t step;
  const PLAYER_APPEARANCE* appearance;
  int32_t carrier;
};

// What the hooks see during a frame. It sits at namespace scope because the hooks are free
// functions and lambdas without captures. SetUp resets it whole, while frame() empties only the
// vectors, so the flags keep their last value until the next frame reaches their step. The hidden
// person and the replay flag run the other way: tests set them and the hooks answer from them.
struct FRAME_RECORD {
  int32_t step = 0;
  std::vector<int32_t> steps;
  std::vector<DRAWN_PERSON> drawn;
  std::vector<int32_t> flush_steps;
  std::vector<int32_t> text_steps;
  bool camera_handed_before_sort = false;
  bool sorted_before_players = false;
  bool ball_queued_before_step_7 = false;
  bool ball_queued_after_step_7 = false;
  bool merge_queued_after_step_8 = false;
  // The carrier's packet as noted on entering step 8 and again on entering step 9, so the pair
  // shows what step 8 did to the note.
  DRAW_PACKET* noted_before_merge = nullptr;
  DRAW_PACKET* noted_after_merge = nullptr;
  bool has_hidden = false;
  VECTOR_3D hidden;  // the one person whose box is out of view
  int32_t replay = 0;
} seen;

PERSON officials[3];

// Pitch metres to engine units: a hundred to the metre, with x and y negated and z kept. The test
// eye (0, 20, -50) becomes (0, -2000, -5000).
VECTOR_3D engine_point(const VECTOR_3D& m) { return VECTOR_3D(-100.0f * m.x, -100.0f * m.y, 100.0f * m.z); }

bool in_sorted_list(const DRAW_PACKET* packet) {
  for (const DRAW_PACKET* p = render_list.sorted_head; p != nullptr; p = p->next) {
    if (p == packet) return true;
  }
  return false;
}

// A negative page means the packet belongs to no bucket, and it must be ruled out before it is
// used as an index. Only the first count entries of the page are searched.
bool in_bucket(const DRAW_PACKET* packet) {
  if (packet->page < 0) return false;
  const TEXTURE_PAGE& page = render_list.pages[packet->page];
  return std::find(page.packets, page.packets + page.count, packet) != page.packets + page.count;
}

// The two renderers queue in different places: software links packets into one sorted list,
// hardware files them by texture page. Only the ball's first packet is looked for.
bool ball_queued() {
  const DRAW_PACKET* ball = &match_world.ball.packets[0];
  return is_software() != 0 ? in_sorted_list(ball) : in_bucket(ball);
}

// Runs on entry to a step, before its work, so what it sees at step N was left by the steps up to
// N - 1. That is why the result of step 7 is read at step 8.
void on_step(int32_t step) {
  seen.step = step;
  seen.steps.push_back(step);
  VECTOR_3D eye;
  if (step == 2) {
    camera_get(&eye, nullptr, nullptr);
    const VECTOR_3D expected = engine_point(camera_eye);
    seen.camera_handed_before_sort = eye.x == expected.x && eye.y == expected.y && eye.z == expected.z;
  }
  // People are drawn from step 5 on, so anything already in the list here came from the earlier
  // steps.
  if (step == 5) seen.sorted_before_players = render_list.sorted_head != nullptr;
  if (step == 7) seen.ball_queued_before_step_7 = ball_queued();
  if (step == 8) {
    seen.ball_queued_after_step_7 = ball_queued();
    seen.noted_before_merge = noted_carrier_packet();
  }
  if (step == 9) {
    seen.merge_queued_after_step_8 = in_sorted_list(&match_world.merge.packet);
    seen.noted_after_merge = noted_carrier_packet();
  }
}

// Stands in for the visibility test and hides one chosen person; other boxes get the real answer.
// A box carries no identity, so the person is recognised by its first corner, two metres below his
// feet position in x and z. For feet at (-4, 0, -3) that corner is (-6, -5) in metres, or x 600
// and z -500 in engine units.
bool box_visible(const VECTOR_3D corners[8]) {
  if (!seen.has_hidden) return is_box_visible(corners);
  const VECTOR_3D hidden_corner = engine_point(seen.hidden + VECTOR_3D(-2.0f, 0.0f, -2.0f));
  // The match is exact, so a change to the size or corner order of a person's box must be repeated
  // here, or nobody is hidden. Height is left out of the comparison.
  if (corners[0].x == hidden_corner.x && corners[0].z == hidden_corner.z) return false;
  return is_box_visible(corners);
}

// Records the call and draws nothing, so tests using it learn who would be drawn, and when,
// without needing built appearances.
void record_draw(PLAYER_APPEARANCE& appearance, const POSE_FRAME*, int32_t, int32_t, const VECTOR_3D&, int32_t carrier,
                 int32_t) {
  seen.drawn.push_back({seen.step, &appearance, carrier});
}

// The ball hand held a metre above the person's feet.
void pose_with_raised_hand(int32_t, int32_t, float, int32_t&, const VECTOR_3D& position, float, float, POSE_FRAME* frames) {
  for (int32_t b = 0; b < POSE_FRAME_COUNT; ++b) frames[b] = POSE_FRAME{};
  // Pose positions are in hundredths of a metre but keep the pitch's signs, unlike engine_point.
  // Feet at (-4, 0, -3) put the hand at (-400, 100, -300).
  frames[POSE_BONE_BALL_HAND].position = (position + VECTOR_3D(0.0f, 1.0f, 0.0f)) * 100.0f;
}

// Runs each test once per renderer, with parameter 0 for hardware and 1 for software. SetUp loads
// the venue and routes the seams into the record; a test then adjusts the ball or a seam and calls
// frame().
class WorldFrame : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    seen = FRAME_RECORD();
    // The renderer has to be running before the venue is loaded, since the load call below depends
    // on which one was started.
    world.start(GetParam());
    install_settings_seam(&teams_3_and_1);
    if (software()) {
      load_venue_sw({21, 12, 0, 1, 4}, 0);
    } else {
      load_venue({21, 12, 0, 1, 4}, 0);
    }
    // Twenty metres up and fifty back, looking at the middle of the pitch with a 45 degree field
    // of view, given in radians.
    camera_eye = VECTOR_3D(0.0f, 20.0f, -50.0f);
    camera_target = VECTOR_3D(0.0f, 0.0f, 0.0f);
    camera_fov = 0.7853982f;
    for (int32_t t = 0; t < 2; ++t) {
      for (int32_t s = 0; s < TEAM_SIZE; ++s) {
        // Players stand a metre apart in two facing rows, so no two share a position and
        // box_visible can pick out one of them. Slot 3 of the first team stands at (-4, 0, -3).
        teams[t].players[s].kinematics.set_position(VECTOR_3D(static_cast<float>(s) - 7.0f, 0.0f, t == 0 ? -3.0f : 3.0f));
      }
    }
    for (int32_t i = 0; i < 3; ++i) officials[i].kinematics.set_position(VECTOR_3D(static_cast<float>(i), 0.0f, 30.0f));
    BALL_SERVICES_SEAM services{};
    services.official = [](int32_t i) { return i >= 0 && i < 3 ? &officials[i] : nullptr; };
    install_ball_services_seam(&services);
    PRESENTATION_SEAM presentation{};
    presentation.is_box_visible = box_visible;
    presentation.draw_player_lod = record_draw;
    presentation.camera_eye = get_camera_eye;
    presentation.projection_scale = get_projection_scale;
    presentation.lod_thresholds = lod_thresholds;
    install_presentation_seam(&presentation);
    ANIMATION_SEAM animation{};
    animation.pose_evaluate = pose_with_raised_hand;
    install_animation_seam(&animation);
    MATCH_SEAM match{};
    // Replay state is asked for through two seams. Both read the same field, so one assignment in
    // a test switches them together.
    match.is_replay_playback = [] { return seen.replay; };
    install_match_seam(&match);
    REPLAY_SOURCES sources{};
    sources.is_replay_playback = [] { return seen.replay; };
    install_replay_sources(&sources);
    INFO_TEXT_SEAM texts = info_text_null_seam();
    texts.draw_text_at = [](const char*, float, float, void*) { seen.text_steps.push_back(seen.step); };
    // Kept in a fixture member because its address is handed over, and a member outlives this
    // function.
    text_seam = texts;
    install_info_text_seam(&text_seam);
    render_list_observe([](const DRAW_PACKET&) { seen.flush_steps.push_back(seen.step); });
    world_frame_observe(on_step);
    ball.carrier = nullptr;
    ball.display_holder = nullptr;
    // The loose-ball case expects exactly this position, as the case loop never sets the live
    // body.
    ball.body.position = VECTOR_3D(3.0f, 0.5f, 2.0f);
  }
  void TearDown() override {
    world_frame_observe(nullptr);
    ball.carrier = nullptr;
    ball.display_holder = nullptr;
    install_ball_services_seam(nullptr);
    install_presentation_seam(nullptr);
    install_animation_seam(nullptr);
    install_match_seam(nullptr);
    install_info_text_seam(nullptr);
    camera_eye = camera_target = VECTOR_3D();
    camera_fov = 0.0f;
    // Comes last, after the hooks are gone. It also removes the settings and replay sources seams,
    // which is why they are missing from the list above.
    world.stop();
  }
  bool software() const { return GetParam() != 0; }
  void frame() {
    // Lets one test run several frames and see only the latest one's calls.
    seen.steps.clear();
    seen.drawn.clear();
    seen.flush_steps.clear();
    seen.text_steps.clear();
    frame_begin();
    draw_world_frame();
    frame_end();
  }
  // The middle of the ball's drawn vertices, in pitch metres.
  static VECTOR_3D ball_centre() {
    // Averages the vertices of the first packet, which must hold at least one.
    const DRAW_PACKET& packet = match_world.ball.packets[0];
    VECTOR_3D sum;
    for (int32_t v = 0; v < packet.vertex_count; ++v) sum = sum + packet.vertices[v];
    sum = sum * (1.0f / static_cast<float>(packet.vertex_count));
    // The inverse of engine_point: a mean of (-300, -50, 200) gives (3, 0.5, 2).
    return VECTOR_3D(-sum.x / 100.0f, -sum.y / 100.0f, sum.z / 100.0f);
  }
  static inline const SETTINGS_SEAM teams_3_and_1 = [] {
    SETTINGS_SEAM t{};
    t.home_team_id = [] { return int32_t{3}; };
    t.away_team_id = [] { return int32_t{1}; };
    return t;
  }();
  world_test::WORLD_FIXTURE world;
  INFO_TEXT_SEAM text_seam{};
};

TEST_P(WorldFrame, ThirteenStepsRunInOrderEachWithItsOwnWork) {
  frame();
  std::vector<int32_t> all(WORLD_FRAME_STEPS);
  for (int32_t i = 0; i < WORLD_FRAME_STEPS; ++i) all[i] = i + 1;
  EXPECT_EQ(seen.steps, all);
  EXPECT_TRUE(seen.camera_handed_before_sort) << "step 1 hands the view to the engine";
  EXPECT_TRUE(seen.sorted_before_players) << "step 2 rebuilds the sorted list from the static packets";
  // The first team in slot order, the second, then referee and touch judges.
  ASSERT_EQ(seen.drawn.size(), 33u);
  // With fifteen to a team, index 17 is slot 2 of the second team. The order of the calls is
  // checked as well as their number.
  for (int32_t i = 0; i < 30; ++i) {
    EXPECT_EQ(seen.drawn[i].step, 5) << i;
    EXPECT_EQ(seen.drawn[i].appearance, &teams[i / TEAM_SIZE].players[i % TEAM_SIZE].appearance) << i;
  }
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen.drawn[30 + i].step, 6);
    EXPECT_EQ(seen.drawn[30 + i].appearance, &officials[i].appearance);
  }
  EXPECT_FALSE(seen.ball_queued_before_step_7);
  EXPECT_TRUE(seen.ball_queued_after_step_7) << "step 7 draws the ball";
  // Without this the loop below would pass on a frame that ran no packets at all.
  ASSERT_FALSE(seen.flush_steps.empty());
  for (int32_t step : seen.flush_steps) EXPECT_EQ(step, 11) << "the packets run in step 11 only";
  // Comparing the whole vector also demands that exactly one text was drawn.
  EXPECT_EQ(seen.text_steps, std::vector<int32_t>{13}) << "the score line comes last";
}

TEST_P(WorldFrame, TheBallIsDrawnLooseInAVisibleHoldersHandOrNotAtAll) {
  PLAYER& holder = teams[0].players[3];
  PLAYER& other = teams[0].players[4];
  struct CASE {
    const char* what;
    PLAYER* carrier;
    PLAYER* display_holder;
    int32_t replay;
    bool hide_holder;
    bool drawn;
    VECTOR_3D at;  // pitch metres
  };
  // Must agree with the metre that pose_with_raised_hand adds above the feet.
  const VECTOR_3D hand = holder.kinematics.position + VECTOR_3D(0.0f, 1.0f, 0.0f);
  const VECTOR_3D other_hand = other.kinematics.position + VECTOR_3D(0.0f, 1.0f, 0.0f);
  const CASE cases[] = {
      {"a loose ball at its body", nullptr, nullptr, 0, false, true, VECTOR_3D(3.0f, 0.5f, 2.0f)},
      {"in the carrier's hand", &holder, nullptr, 0, false, true, hand},
      {"an off-screen carrier: no ball", &holder, nullptr, 0, true, false, VECTOR_3D()},
      {"a replay: the loose display ball", &holder, nullptr, 1, false, true, VECTOR_3D(-5.0f, 0.25f, 1.0f)},
      {"a replay: the display holder's hand", &holder, &other, 1, false, true, other_hand},
  };
  for (const CASE& c : cases) {
    ball.carrier = c.carrier;
    ball.display_holder = c.display_holder;
    ball.display_body.position = VECTOR_3D(-5.0f, 0.25f, 1.0f);
    seen.replay = c.replay;
    seen.has_hidden = c.hide_holder;
    seen.hidden = holder.kinematics.position;
    frame();
    // A replay looks only at the display holder. With a live carrier but no display holder the
    // ball is therefore expected loose, at the display body.
    const PLAYER* carrier = c.replay != 0 ? c.display_holder : c.carrier;
    const bool in_hand = carrier != nullptr;
    if (!c.drawn) {
      EXPECT_FALSE(seen.ball_queued_after_step_7) << c.what;
      for (const DRAWN_PERSON& d : seen.drawn) EXPECT_NE(d.appearance, &holder.appearance) << c.what << ": he is not posed";
      continue;
    }
    // Under software the ball in a hand waits for its merge with the carrier.
    EXPECT_EQ(seen.ball_queued_after_step_7, !(software() && in_hand)) << c.what;
    // Checked even when the ball is not queued: under software its vertices are already placed in
    // the hand while its packet waits for the merge.
    const VECTOR_3D centre = ball_centre();
    EXPECT_NEAR(centre.x, c.at.x, 0.05f) << c.what;
    EXPECT_NEAR(centre.y, c.at.y, 0.05f) << c.what;
    EXPECT_NEAR(centre.z, c.at.z, 0.05f) << c.what;
    for (const DRAWN_PERSON& d : seen.drawn) {
      // With a loose ball nobody may be flagged as carrier; otherwise only the holder may.
      const bool is_carrier = carrier != nullptr && d.appearance == &carrier->appearance;
      EXPECT_EQ(d.carrier, is_carrier ? 1 : 0) << c.what;
    }
  }
}

TEST_P(WorldFrame, TheSoftwareCarrierSortsAsOnePacketWithTheBall) {
  PLAYER& holder = teams[0].players[3];
  // This test draws people for real, so the holder needs a built appearance, made here from an
  // invented squad record.
  SQUAD_PLAYER record;
  world_test::make_person(record, 3, 180, 80);
  build_numbered_appearance_words(holder.appearance, &record, 3);
  build_player_appearance(holder.appearance, &record, 1);
  if (software()) alloc_sw_merge_buffers();
  PRESENTATION_SEAM presentation = presentation_seam();
  // Starts from the installed seam and swaps only the drawing, so the camera and visibility hooks
  // stay. The recorder is bypassed, and seen.drawn stays empty in this test.
  presentation.draw_player_lod = draw_player_lod;
  install_presentation_seam(&presentation);
  ball.carrier = &holder;
  frame();
  if (software()) {
    ASSERT_NE(seen.noted_before_merge, nullptr) << "the carrier's drawing notes his packet";
    EXPECT_EQ(seen.noted_after_merge, nullptr) << "the note is cleared once merged";
    EXPECT_TRUE(seen.merge_queued_after_step_8);
    // The merged packet replaces both sources. If either stayed in the list, its triangles would
    // be drawn twice.
    EXPECT_FALSE(in_sorted_list(seen.noted_before_merge));
    EXPECT_FALSE(in_sorted_list(&match_world.ball.packets[0]));
    EXPECT_EQ(match_world.merge.packet.triangle_count,
              seen.noted_before_merge->triangle_count + match_world.ball.packets[0].triangle_count);
    // The merged packet takes the carrier's key, so man and ball sort at his depth and nothing can
    // come between them.
    EXPECT_EQ(match_world.merge.packet.key, seen.noted_before_merge->key);
  } else {
    // Hardware has no merge: no packet is noted, and the ball goes straight to its bucket in step
    // 7.
    EXPECT_EQ(seen.noted_before_merge, nullptr);
    EXPECT_TRUE(seen.ball_queued_after_step_7);
  }
  free_player_appearance(holder.appearance);
}

TEST_P(WorldFrame, TheSoftwarePostsAndFlagsSortByTheirDistanceFromTheEye) {
  frame();
  struct PIECE {
    const MODEL_INSTANCE* instance;
    VECTOR_3D at;
  };
  // Ground points in pitch metres: the goals stand at x 50 and -50, with uprights 2.8 either side
  // of the middle. A crossbar is keyed from the ground point midway between its posts, not from
  // its height.
  const PIECE pieces[] = {{&match_world.upright_1, {50.0f, 0.0f, 2.8f}},  {&match_world.upright_2, {50.0f, 0.0f, -2.8f}},
                          {&match_world.crossbar_1, {50.0f, 0.0f, 0.0f}}, {&match_world.upright_3, {-50.0f, 0.0f, 2.8f}},
                          {&match_world.upright_4, {-50.0f, 0.0f, -2.8f}}, {&match_world.crossbar_2, {-50.0f, 0.0f, 0.0f}},
                          {&match_world.flags[0], CORNER_FLAG_FEET[0]},   {&match_world.flags[3], CORNER_FLAG_FEET[3]}};
  for (const PIECE& piece : pieces) {
    if (!software()) {
      // Flags are separate models on both renderers, so only the goal pieces are expected to be
      // empty under hardware.
      const bool flag = piece.instance >= match_world.flags && piece.instance < match_world.flags + CORNER_FLAG_COUNT;
      if (!flag) {
        EXPECT_EQ(piece.instance->packet_count, 0) << "the hardware renderer builds whole goals";
      }
      continue;
    }
    ASSERT_GT(piece.instance->packet_count, 0);
    const DRAW_PACKET& packet = piece.instance->packets[0];
    EXPECT_TRUE(in_sorted_list(&packet)) << piece.at.x << " " << piece.at.z;
    // The key comes from the piece's foot in engine units; the upright at (50, 0, 2.8) is measured
    // from (-5000, 0, 280).
    EXPECT_EQ(packet.key, camera_distance_key(engine_point(piece.at))) << piece.at.x << " " << piece.at.z;
  }
  // The hardware counterparts, a whole goal and a flag, are filed by texture page instead of by
  // distance.
  if (!software()) {
    EXPECT_TRUE(in_bucket(&match_world.goal_1.packets[0]));
    EXPECT_TRUE(in_bucket(&match_world.flags[2].packets[0]));
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, WorldFrame, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param != 0 ? "Software" : "Hardware"; });

}  // namespace
