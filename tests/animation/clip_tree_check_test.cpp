// The built data tree, loaded with the real clip and model loaders by anim_inspect: every clip
// rule holds and the standard body carries every bone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "animation/anim_slot_list.h"
#include "animation/dlt_track.h"
#include "sample_data/anim_clips_plan.h"
#include "sample_data/dlt_writer.h"
#include "sample_data/paf_writer.h"
#include "support/program_run.h"

namespace {

// The redirect folds the tool's error text into the captured output, so a failed expectation can
// print both. The output string is replaced, not appended to, so a test may pass the same one to
// several runs and search only the latest.
int run(const std::string& command, std::string& output) {
  PROGRAM_RUN run = run_program(command + " 2>&1");
  output = std::move(run.output);
  return run.exit_code;
}

}  // namespace

TEST(ClipTree, BuiltTreeKeepsEveryClipRule) {
  const std::string tool = std::string(TRYZONE_BIN_DIR) + "/anim_inspect";
  // Asserted before the run, so a missing tool or tree stops the test with its own path instead of
  // showing up as an odd exit code.
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
  ASSERT_TRUE(std::filesystem::exists(TRYZONE_DATA_DIR)) << TRYZONE_DATA_DIR;
  std::string output;
  const int code = run("'" + tool + "' '" + TRYZONE_DATA_DIR + "' --check", output);
  // The numbers tie together: 446 loads and 163 mirrors make the 609 filled slots, and 446 loads
  // from 419 files leave 27 repeated loads. The whole line is matched, so a change to the slot
  // list that moves one of these counts has to be followed here.
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("642 slots, 609 filled, 446 loads, 419 files, 163 mirrors, 27 repeated loads\n"), std::string::npos)
      << output;
  // The newline in front anchors the zero: without it "10 violations" would match as well.
  EXPECT_NE(output.find("\n0 violations\n"), std::string::npos) << output;
}

TEST(ClipTree, InspectShowsOneSlot) {
  const std::string tool = std::string(TRYZONE_BIN_DIR) + "/anim_inspect";
  std::string output;
  ASSERT_EQ(run("'" + tool + "' '" + TRYZONE_DATA_DIR + "' --slot 22", output), 0) << output;
  EXPECT_NE(output.find("slot 22: kind 1,"), std::string::npos) << output;
  EXPECT_NE(output.find("mirror of 18"), std::string::npos) << output;
  // With 642 slots the last index is 641, so 642 is the first one out of range and has to end in a
  // non-zero exit code.
  EXPECT_NE(run("'" + tool + "' '" + TRYZONE_DATA_DIR + "' --slot 642", output), 0);
}

namespace {

// The tree's clips and body with one clip file written again from a changed plan of the
// generator's; anim_inspect --check's output on it.
std::string check_with_clip(const char* name, int slot, const CLIP_PLAN& plan) {
  // Works on a copy under the caller's folder name, so the built tree the other tests read stays
  // as it was. Only the clips and bodies are copied, which is why game/data has to be made by hand
  // first.
  const TEMP_FOLDER folder(name);
  std::filesystem::create_directories(folder.path() / "game" / "data");
  copy_data_tree(folder.path(), "game/data/pafs");
  copy_data_tree(folder.path(), "game/data/pgfs");
  PAF_CLIP_DATA clip = build_clip(plan);
  const std::vector<uint8_t> bytes = paf_file_bytes(clip.view());
  // The file is found through the slot list, so the changed clip lands exactly where the loader
  // looks for that slot. Slots that load the same file change with it.
  const std::filesystem::path file =
      folder.path() / ANIM_FOLDER_PREFIX / ANIM_SLOT_SOURCES[slot].folder / ANIM_SLOT_SOURCES[slot].file;
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before the tool starts. Truncating matters when the new clip is shorter than the old one,
  // whose tail would otherwise stay behind.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const std::string tool = std::string(TRYZONE_BIN_DIR) + "/anim_inspect";
  std::string output;
  // Callers thus get two checks: the broken tree must fail here, and their own text must be in the
  // output. This has to be EXPECT, since gtest's ASSERT macros return without a value and do not
  // compile in a function that returns a string.
  EXPECT_NE(run("'" + tool + "' '" + folder.path().string() + "' --check", output), 0) << output;
  return output;
}

}  // namespace

TEST(ClipTree, ASidestepTooLongForTheKickersCircleIsAViolation) {
  // The plain sidestep carrying the root six metres across.
  CLIP_PLAN plan = plan_clip(330);
  // Plans are in centimetres and the tool reports metres. The root ends at (600, 20), 600.33 cm
  // from its start, and half of that is the 3.002 m looked for below.
  plan.path = [](float s) { return VECTOR_3D(600.0f, 0.0f, 20.0f) * s; };
  const std::string output = check_with_clip("long_sidestep", 330, plan);
  EXPECT_NE(output.find("slot 330: half its sidestep (3.002 m) reaches the nearest kick point's reach"),
            std::string::npos)
      << output;
  // The finding has to stay with the clip that was changed; slot 336 must not be reported for the
  // same rule.
  EXPECT_EQ(output.find("slot 336: half its sidestep"), std::string::npos) << output;
}

TEST(ClipTree, KicksSharingAContactPointOrAFirstCatchAwayFromTheChestAreViolations) {
  // The kick-off strike ending as the place kick's does: one contact point for two kicks.
  CLIP_PLAN kick_off = plan_clip(350);
  const CLIP_PLAN place_kick = plan_clip(342);
  // Pose and path are both taken over, because the place where the foot meets the ball depends on
  // the limbs and on how far the root has moved. With both equal the two points coincide and the
  // distance reads 0.000 m.
  kick_off.pose = place_kick.pose;
  kick_off.path = place_kick.path;
  const std::string same_point = check_with_clip("same_kick_point", 350, kick_off);
  EXPECT_NE(same_point.find("slot 342: meets the ball 0.000 m from clip 350's point"), std::string::npos)
      << same_point;
  // The first catch taken at the ankle like catch 6.
  CLIP_PLAN low_first = plan_clip(218);
  low_first.pose = plan_clip(233).pose;
  const std::string low = check_with_clip("low_first_catch", 218, low_first);
  // Only clip 218 was written again, yet the finding names slot 217: the catch is judged together
  // with the clip that follows it. Changing either clip can therefore break this rule.
  EXPECT_NE(low.find("slot 217: catch 0 takes the ball at 0.350 m, not at the chest (1.0-1.4 m)"), std::string::npos)
      << low;
}

// The kicking and grounding clips' rules, each broken by one clip of the tree written again.
TEST(ClipTree, KicksAndGroundingsOffWhereTheActionsReadThemAreViolations) {
  // A case changes the generator's own plan for the slot in place, and the text it expects is only
  // a part of the tool's line, cut before digits that the case does not pin down.
  struct CASE {
    const char* name;
    int slot;
    std::function<void(CLIP_PLAN&)> change;
    const char* said;
  };
  // Lengths in the changes are centimetres, those in the messages metres: the waiting loop moved
  // by 50 is reported as 0.500 m. Angles are radians, 0.524 being 30 degrees.
  const CASE cases[] = {
      {"punt_far_ahead", 364,
       [](CLIP_PLAN& p) { p.path = [](float s) { return VECTOR_3D(0.0f, 0.0f, 200.0f) * s; }; },
       "slot 364: the right foot meets the ball 2.50"},
      {"follow_through_held", 369,
       [](CLIP_PLAN& p) {
         // The pose is worked out before the function is replaced and is then held by value, so
         // the new function needs neither the old one nor the plan.
         const RIG_POSE first = p.pose(0.0f);
         p.pose = [first](float) { return first; };
       },
       "from the pose clip 6 starts in"},
      {"loop_walking", 363, [](CLIP_PLAN& p) { p.path = [](float s) { return VECTOR_3D(0.0f, 0.0f, 50.0f) * s; }; },
       "slot 363: waiting loop moves 0.500 m"},
      {"sidestep_square", 332, [](CLIP_PLAN& p) { p.yaw = [](float) { return 0.0f; }; },
       "slot 332: turns 0.000 rad, not 0.524"},
      {"dive_short", 311,
       [](CLIP_PLAN& p) {
         // The old path is copied first. A lambda that called p.path itself would, once assigned,
         // call itself without end. Scaling by 0.3 keeps the dive's shape and shortens its reach.
         const auto whole = p.path;
         p.path = [whole](float s) { return whole(s) * 0.3f; };
       },
       "slot 311: grounds the ball"},
      {"loose_dive_ball_ahead", 313,
       [](CLIP_PLAN& p) { p.ball_at = [](const RIG_KEY&, float, float) { return VECTOR_3D(0.0f, 12.0f, 100.0f); }; },
       "slot 313: ball not on the ground 0.5 m to +x"},
      {"tee_lifted", 342,
       [](CLIP_PLAN& p) { p.ball_at = [](const RIG_KEY&, float, float) { return VECTOR_3D(0.0f, 100.0f, 50.0f); }; },
       "slot 342: ball off the ground at key 0 before the strike"},
  };
  for (const CASE& c : cases) {
    // A fresh plan and a fresh copy of the tree for each case, so one broken rule cannot hide or
    // cause the next one's finding.
    CLIP_PLAN plan = plan_clip(c.slot);
    c.change(plan);
    const std::string output = check_with_clip(c.name, c.slot, plan);
    EXPECT_NE(output.find(c.said), std::string::npos) << c.name << "\n" << output;
  }
}

TEST(ClipTree, EveryContactRowFitsItsClipsAndATrackTurnedAQuarterBreaksItsRow) {
  const std::string tool = std::string(TRYZONE_BIN_DIR) + "/anim_inspect";
  std::string output;
  EXPECT_EQ(run("'" + tool + "' '" + TRYZONE_DATA_DIR + "' --contact-fit", output), 0) << output;
  EXPECT_NE(output.find("\n0 contact rules broken\n"), std::string::npos) << output;
  EXPECT_NE(output.find("row  4: ends 0.58 m apart"), std::string::npos) << output;
  // The head-on tackle's track turned a quarter about the carrier.
  const TEMP_FOLDER folder("contact_fit_turned");
  std::filesystem::create_directories(folder.path() / "game" / "data");
  copy_data_tree(folder.path(), "game/data/pafs");
  copy_data_tree(folder.path(), "game/data/pgfs");
  const std::filesystem::path file = folder.path() / "game/data/pafs/tackle/dynamic/B289-05.dlt";
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this a variable; without them C++ reads
  // the line as a function declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed here because the same path is opened again below and truncated.
  in.close();
  DLT_TRACK* track = dlt_parse(bytes.data(), static_cast<int32_t>(bytes.size()), 0, nullptr);
  ASSERT_NE(track, nullptr);
  std::vector<DLT_KEY> turned;
  for (int32_t i = 0; i < track->key_count; ++i) {
    const DLT_KEY& k = track->keys[i];
    // Sends (x, z) to (z, -x): a key 1 m along +z is written 1 m along +x. Distances from the
    // carrier stay the same and only the bearing goes wrong. The factor 100 turns the parsed
    // metres back into the centimetres the writer takes.
    turned.push_back(DLT_KEY{k.time, k.z * 100.0f, 0.0f, -k.x * 100.0f});
  }
  // The heading offset is passed on unchanged, so the path turns while the heading does not. It is
  // read from the track, which can only be freed afterwards; the turned keys are copies.
  const std::vector<uint8_t> written = dlt_file_bytes(track->heading_offset, turned);
  dlt_free(track);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
  // The bad track has to be caught twice, by the fit report on its own and by the general check,
  // which names the row.
  EXPECT_NE(run("'" + tool + "' '" + folder.path().string() + "' --contact-fit", output), 0) << output;
  EXPECT_EQ(output.find("\n0 contact rules broken\n"), std::string::npos) << output;
  EXPECT_NE(run("'" + tool + "' '" + folder.path().string() + "' --check", output), 0) << output;
  EXPECT_NE(output.find("contact row  4"), std::string::npos) << output;
}

TEST(ClipTree, ASquareRunLoopOrAPullUpOffItsPredictionIsAViolation) {
  // The touch judge's run loop straight across his heading, as a square loop would go.
  CLIP_PLAN square = plan_clip(598);
  // All the travel is along x and none along z, hence the 90.0 degrees in the message, against the
  // 80 the loop should have.
  square.travel = VECTOR_3D(150.0f, 0.0f, 0.0f);
  const std::string loop = check_with_clip("square_run_loop", 598, square);
  EXPECT_NE(loop.find("slot 598: the run loop's bearing is 90.0 degrees, not near +80"), std::string::npos) << loop;
  // A pull-up that stops dead ahead of him: turned square it goes along the pitch, really it
  // barely does.
  CLIP_PLAN ahead = plan_clip(599);
  ahead.travel = VECTOR_3D(0.0f, 0.0f, 60.0f);
  const std::string pull_up = check_with_clip("pull_up_ahead", 599, ahead);
  EXPECT_NE(pull_up.find("slot 599: on the positive touchline the pull-up goes"), std::string::npos) << pull_up;
}

TEST(ClipTree, InspectPrintsTheKickPointsAndTheOfficialsTravel) {
  const std::string tool = std::string(TRYZONE_BIN_DIR) + "/anim_inspect";
  std::string output;
  ASSERT_EQ(run("'" + tool + "' '" + TRYZONE_DATA_DIR + "' --kicks --officials", output), 0) << output;
  EXPECT_NE(output.find("kick foot points: 11\n"), std::string::npos) << output;
  EXPECT_NE(output.find("  clip 390: right foot "), std::string::npos) << output;
  EXPECT_NE(output.find("  bearings: 597 -80.0 deg, 598 80.0 deg\n"), std::string::npos) << output;
  EXPECT_NE(output.find("  pull-up 600 on the other touchline: predicted x "), std::string::npos) << output;
}

TEST(ClipTree, PassCatchAndPickUpClipsOffTheirRulesAreViolations) {
  struct CASE {
    const char* name;
    int slot;
    void (*change)(CLIP_PLAN& plan);
    const char* says;
  };
  // The yaw grows to 0.5 at the end of the clip, which is the 0.500 rad reported, and a travel of
  // 50 cm comes back as 0.500 m.
  const CASE cases[] = {
      {"turning_standing_pass", 191, [](CLIP_PLAN& p) { p.yaw = [](float s) { return 0.5f * s; }; },
       "slot 191: wind-up turns 0.500 rad, not 0.000"},
      {"travelling_pick_up", 272,
       [](CLIP_PLAN& p) {
         p.speed_driven = false;
         p.travel = VECTOR_3D(0.0f, 0.0f, 50.0f);
       },
       "slot 272: pick-up travels 0.500 m"},
      {"pick_up_without_turn", 279, [](CLIP_PLAN& p) { p.yaw = [](float) { return 0.0f; }; }, "slot 279: turns 0.000 rad, not about"},
  };
  for (const CASE& c : cases) {
    CLIP_PLAN plan = plan_clip(c.slot);
    c.change(plan);
    const std::string output = check_with_clip(c.name, c.slot, plan);
    EXPECT_NE(output.find(c.says), std::string::npos) << c.name << "\n" << output;
  }
}

TEST(ClipTree, ScrumClipsOffTheirRulesAreViolations) {
  struct CASE {
    const char* name;
    int slot;
    void (*change)(CLIP_PLAN& plan);
    const char* says;
  };
  // Each clip held in one pose: its first for the strike and the put-in, a standing one for the
  // stance.
  const auto hold_first = [](CLIP_PLAN& p) { p.pose = [first = p.pose(0.0f)](float) { return first; }; };
  // Some expected numbers follow from the change: a travel of 30 cm is 0.300 m, and a path ending
  // 50 cm across and 50 cm ahead is 0.71 m long, too short a way round. Others stop at the decimal
  // point, so small changes to the poses do not break the test.
  const CASE cases[] = {
      {"standing_stance", 522, [](CLIP_PLAN& p) { p.pose = [](float) { return clip_stance_pose(0); }; },
       "slot 522: head 1."},
      {"travelling_push", 534, [](CLIP_PLAN& p) { p.travel = VECTOR_3D(0.0f, 0.0f, 30.0f); },
       "slot 534: leaves his place (0.300 m)"},
      {"strike_without_swing", 533, hold_first, "slot 533: the strike reaches 0.00 m"},
      {"feed_held_high", 529, hold_first, "slot 529: ends with the ball"},
      {"pick_up_from_the_hands", 550, [](CLIP_PLAN& p) { p.ball_at = nullptr; }, "slot 550: ball 0."},
      {"short_way_round", 552,
       [](CLIP_PLAN& p) { p.path = [](float s) { return VECTOR_3D(50.0f * s, 0.0f, 50.0f * s); }; },
       "slot 552: goes 0.71 m round the back"},
  };
  for (const CASE& c : cases) {
    CLIP_PLAN plan = plan_clip(c.slot);
    c.change(plan);
    const std::string output = check_with_clip(c.name, c.slot, plan);
    EXPECT_NE(output.find(c.says), std::string::npos) << c.name << "\n" << output;
  }
}

TEST(ClipTree, InspectPrintsTheCatchPredictorsEachLoadingCatchAtItsOwnHeight) {
  const std::string tool = std::string(TRYZONE_BIN_DIR) + "/anim_inspect";
  std::string output;
  ASSERT_EQ(run("'" + tool + "' '" + TRYZONE_DATA_DIR + "' --catch", output), 0) << output;
  int catches = 0, pairs = 0, chains = 0;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    // A search from the back limited to position 0 is a starts-with test. The space after "catch"
    // keeps the catch-and-pass lines out, and ": clip " skips other lines that begin with the same
    // word.
    catches += line.rfind("catch ", 0) == 0 && line.find(": clip ") != std::string::npos ? 1 : 0;
    pairs += line.rfind("catch-and-pass ", 0) == 0 ? 1 : 0;
    chains += line.rfind("chain ", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(catches, 26);
  EXPECT_EQ(pairs, 2);
  EXPECT_EQ(chains, 7);
  // Six of the 26 are mirror slots, which share their source's height.
  EXPECT_NE(output.find("20 distinct catch heights in 0.3-2.6 m"), std::string::npos) << output;
  EXPECT_NE(output.find("catch  0: clip 217"), std::string::npos) << output;
}

// The maul's clips carry the ball its road (held in the holder's loop, let go at the end of both
// passes, gathered at the end of the lead's), keep their lengths (the bind-in the computer's maul
// start reads against the held carrier's hold shortest), keep their loops on the spot and follow
// on from their first parts; each rule broken by one clip written again.
TEST(ClipTree, MaulClipsOffTheirRulesAreViolations) {
  struct CASE {
    const char* name;
    int slot;
    void (*change)(CLIP_PLAN& plan);
    const char* says;
  };
  // Ignores the key and the time, so the ball stays 60 cm behind and 40 cm up for the whole clip.
  // It captures nothing, which lets it convert to the plain function pointer in the cases.
  const auto ball_away = [](CLIP_PLAN& p) { p.ball_at = [](const RIG_KEY&, float, float) { return VECTOR_3D(0.0f, 40.0f, -60.0f); }; };
  // The lengths are picked to fall just on the wrong side: 0.9 s played at rate 1.5 lasts 0.600 s,
  // and a gather of 0.8 s ends before the pass back's 1.000 s. A null ball_at leaves the ball in
  // the hands. The newline ending the holder loop's text tells it from the pass back's, which goes
  // on with "before the release".
  const CASE cases[] = {
      {"long_maul_bind", 568, [](CLIP_PLAN& p) { p.played_keys = clip_keys_for(1.0f); }, "slot 568: the bind-in lasts 1.000 s"},
      {"hold_shorter_than_the_bind", 159, [](CLIP_PLAN& p) { p.played_keys = clip_keys_for(0.9f); },
       "slot 159: the hold lasts 0.600 s at rate 1.5, not longer than clip 568"},
      {"long_holder_loop", 564, [](CLIP_PLAN& p) { p.played_keys = clip_keys_for(2.0f); }, "slot 564: lasts 2.000 s"},
      {"holder_loop_without_the_ball", 564, ball_away, "m from his hands at key 0\n"},
      {"pass_never_let_go", 566, [](CLIP_PLAN& p) { p.ball_at = nullptr; }, "slot 566: ends with the ball 0.0"},
      {"pass_back_dropped_early", 569, ball_away, "m from his hands at key 0, before the release"},
      {"gather_held_throughout", 570, [](CLIP_PLAN& p) { p.ball_at = nullptr; }, "slot 570: the ball 0.000 m from his hands half way"},
      {"gather_before_the_pass_back", 570, [](CLIP_PLAN& p) { p.played_keys = clip_keys_for(0.8f); },
       "slot 570: the gather (0.800 s) ends before the pass back (1.000 s) lets the ball go"},
      {"bound_loop_walking", 574, [](CLIP_PLAN& p) { p.travel = VECTOR_3D(0.0f, 0.0f, 40.0f); }, "slot 574: loop travels 0.400 m"},
      {"bound_loop_standing", 573, [](CLIP_PLAN& p) { p.pose = [](float) { return clip_stance_pose(0); }; },
       "slot 573: starts 0."},
      {"left_bind_straight_in", 567, [](CLIP_PLAN& p) { p.travel = VECTOR_3D(0.0f, 0.0f, 80.0f); },
       "slot 567: the left bind-in does not come in from the left"},
  };
  for (const CASE& c : cases) {
    CLIP_PLAN plan = plan_clip(c.slot);
    c.change(plan);
    const std::string output = check_with_clip(c.name, c.slot, plan);
    EXPECT_NE(output.find(c.says), std::string::npos) << c.name << "\n" << output;
  }
}

// What the set pieces read from the clips, as --set-pieces prints it: the short step shorter than
// the long one, a non-zero offset for each of the 14 bind-ins, every lifted lineout jump reaching
// higher than every unlifted one, and the lifters' points within a metre of the jumper.
TEST(ClipTree, InspectPrintsWhatTheSetPiecesRead) {
  const std::string tool = std::string(TRYZONE_BIN_DIR) + "/anim_inspect";
  std::string output;
  ASSERT_EQ(run("'" + tool + "' '" + TRYZONE_DATA_DIR + "' --set-pieces", output), 0) << output;
  std::istringstream in(output);
  std::string line;
  // The starting values are chosen for the minimum and maximum below. They would satisfy the final
  // comparison even if no jump were read, so the count of 8 predictors is what proves that the
  // lines were parsed. Likewise -1 offsets means the line was not found.
  float short_step = 0.0f, long_step = 0.0f, unlifted_top = 0.0f, lifted_low = 100.0f;
  int offsets = -1, non_zero = 0, predictors = 0;
  std::vector<float> lifters;
  while (std::getline(in, line)) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int index = 0, clip = 0;
    if (std::sscanf(line.c_str(), "pack lengths: 7: 457 %f 458 %f", &short_step, &long_step) == 2) continue;
    if (std::sscanf(line.c_str(), "bind offsets: %d:", &offsets) == 1) {
      // "bind offsets:" is 13 characters long, so searching from 13 passes its own colon and finds
      // the one after the count. In "bind offsets: 14:" that is position 16, and the rows start at
      // 17.
      std::istringstream rows(line.substr(line.find(':', 13) + 1));
      std::string row;
      while (std::getline(rows, row, ')')) {
        // Splitting at the closing bracket leaves a clip and two numbers per piece; a leftover
        // piece at the end converts fewer than three and is not counted. Non-zero here means
        // longer than 0.1, so a rounding remainder does not pass as an offset.
        if (std::sscanf(row.c_str(), " %d (%f, %f", &clip, &x, &z) == 3 && std::hypot(x, z) > 0.1f) ++non_zero;
      }
    } else if (std::sscanf(line.c_str(), "  lineout %d: clip %d, end (%f, %f, %f)", &index, &clip, &x, &y, &z) == 5) {
      ++predictors;
      // Indices 0 to 3 are the unlifted jumps and the rest the lifted ones. Keeping the highest of
      // the first group and the lowest of the second makes one comparison cover every pair.
      if (index < 4) unlifted_top = std::fmax(unlifted_top, y);
      if (index >= 4) lifted_low = std::fmin(lifted_low, y);
    } else if (line.find("lifter points") != std::string::npos) {
      std::istringstream points(line.substr(line.find("lifter points") + 13));
      std::string point;
      while (std::getline(points, point, ')')) {
        // Only x and z count: the lifter's distance is measured over the ground, whatever the
        // height of his point.
        if (std::sscanf(point.c_str(), " (%f, %f, %f", &x, &y, &z) == 3) lifters.push_back(std::hypot(x, z));
      }
    }
  }
  EXPECT_LT(short_step, long_step) << output;
  EXPECT_GT(short_step, 0.0f) << output;
  EXPECT_EQ(offsets, 14) << output;
  EXPECT_EQ(non_zero, 14) << output;
  EXPECT_EQ(predictors, 8) << output;
  EXPECT_LT(unlifted_top, lifted_low) << output;
  // Asserted, because with no points read the loop below would pass without checking anything.
  ASSERT_EQ(lifters.size(), 2u) << output;
  for (float d : lifters) EXPECT_LE(d, 1.0f) << output;
}
