// Player looks on the sample bodies: the kit folder by team, game mode and kit clash, the body set
// by weight over height, the words and swap words (a touch judge's flag from the second official
// on), mud by contact kind, the level-of-detail thresholds, and one owner of the shared models'
// user count.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "match_model/player.h"
#include "match_model/presentation_seam.h"
#include "world_support.h"

namespace {

using world_test::make_person;

// Checks how a person's kit folder, body set and appearance words are chosen, then builds whole
// appearances on sample bodies and reads their models back. The first tests call the choosing
// functions directly, two of them with tables of cases. The later ones share a fixture that starts
// a world, names teams 3 and 1 through a settings seam and builds each appearance in two steps,
// words first and then models. Appearances draw on shared models behind a user count, so builds
// and frees have to balance.
struct KIT_CASE {
  const char* what;
  KIT_CONTEXT context;
  int32_t team_id;
  int32_t home_flag;
  const char* folder;
};

// A context starts with the home and away team ids, followed by the game mode. In {5, 7, 4, 0}
// team 7 is the visitor and gets italy/away/, while team 5 stays in france/home/. Except in the
// officials' rows, which use id 21 with flag 0, the home flag agrees with the team's place in the
// context.
TEST(Looks, TheKitFolderFollowsTheTeamTheModeAndTheClash) {
  const std::string root = "game/data/textures/player_textures/";
  const KIT_CASE cases[] = {
      {"both wear colour 6: the away team changes", {5, 7, 4, 0}, 7, 0, "italy/away/"},
      {"... and the home team keeps its kit", {5, 7, 4, 0}, 5, 1, "france/home/"},
      {"the away kit clashes too: the away team keeps its home kit", {3, 4, 4, 0}, 4, 0, "fiji/home/"},
      {"... and the home team changes", {3, 4, 4, 0}, 3, 1, "england/away/"},
      {"no clash", {3, 1, 4, 0}, 1, 0, "australia/home/"},
      {"an official between colours 6 and 4", {5, 1, 4, 0}, 21, 0, "officials/officials3/"},
      {"an official between colours 6 and 9", {5, 0, 4, 0}, 21, 0, "officials/officials2/"},
      {"an official between colours 1 and 4", {3, 1, 4, 0}, 21, 0, "officials/officials1/"},
      {"training: the home side", {5, 1, 3, 1}, 5, 1, "training/home/"},
      {"training: the away side", {5, 1, 3, 1}, 1, 0, "training/away/"},
      {"training: the officials", {5, 1, 3, 1}, 21, 0, "officials/officials1/"},
      {"a Six Nations match", {3, 12, 8, 0}, 3, 1, "england/other/home/"},
      {"a Calcutta Cup match", {3, 12, 10, 0}, 12, 0, "scotland/other/home/"},
      {"the officials at a Tri Nations match", {10, 1, 7, 0}, 21, 0, "officials/officials1/"},
      {"a friendly keeps the plain folder", {3, 12, 6, 0}, 12, 0, "scotland/home/"},
  };
  for (const KIT_CASE& c : cases) {
    EXPECT_EQ(choose_kit_folder(c.context, c.team_id, c.home_flag), root + c.folder) << c.what;
  }
  // Id 22 is one past the officials' 21, the highest id in the table. The refusal ends the
  // process, so EXPECT_EXIT runs the call in a child process and compares its exit code and error
  // text.
  EXPECT_EXIT(choose_kit_folder(KIT_CONTEXT{3, 1, 4, 0}, 22, 1), testing::ExitedWithCode(1), "Team id 22 has no kit");
}

TEST(Looks, TheBodySetIsWeightOverTheSinglePrecisionHeight) {
  struct CASE {
    int32_t height;
    int32_t weight;
    int32_t body;
  };
  // 180 x 0.01f is a little short of 1.8, so 90 kg lies just above 50.
  const CASE cases[] = {{180, 90, BODY_LARGE}, {180, 89, BODY_STANDARD}, {180, 74, BODY_STANDARD},
                        {180, 73, BODY_THIN},  {200, 82, BODY_STANDARD}, {200, 81, BODY_THIN},
                        {0, 90, BODY_THIN}};
  for (const CASE& c : cases) {
    EXPECT_EQ(choose_body_set(c.height, c.weight), c.body) << c.height << " cm " << c.weight << " kg";
  }
}

TEST(Looks, WordsComeFromTheCodesInTheirTables) {
  SQUAD_PLAYER record;
  make_person(record, 3, 180, 90);
  // Codes 20 and 7 have no entry in their word tables; the second half of the test uses 19 and 2,
  // which do.
  record.face_texture = 20;
  record.headgear = 7;
  record.kit_state = 1;
  PLAYER_APPEARANCE appearance;
  build_numbered_appearance_words(appearance, &record, 15);
  PLAYER_LOOKS* looks = appearance_looks(appearance);
  ASSERT_NE(looks, nullptr);
  // No face word for code 20, no number for shirt index 15.
  std::vector<std::string> words(looks->words, looks->words + looks->word_count);
  // The whole list is compared because order counts: the kit state comes first and the shirt
  // number, when there is one, last. A code without a word adds no entry, so the words after it
  // move up.
  EXPECT_EQ(words, (std::vector<std::string>{"MUDDY", "NONE", "FAIR", "BROWN", "SHORT"}));
  // A headgear code outside the table still swaps the alternatives out.
  ASSERT_EQ(looks->swap_count, 1);
  EXPECT_STREQ(looks->swap_words[0], "NONE");

  record.face_texture = 19;
  record.headgear = 2;
  record.kit_state = 0;
  // Building again on the same appearance replaces the words instead of adding to them. Shirt
  // index 14 becomes the word "15", as the index counts from 0.
  build_numbered_appearance_words(appearance, &record, 14);
  words.assign(looks->words, looks->words + looks->word_count);
  EXPECT_EQ(words, (std::vector<std::string>{"CLEAN", "DARK4", "NONE", "FAIR", "BROWN", "SHORT", "15"}));
  EXPECT_STREQ(looks->swap_words[0], "HELMET");
  free_player_appearance(appearance);
  EXPECT_EQ(appearance_looks(appearance), nullptr);
}

// Appearances built on the sample bodies in a private tree.
class LooksOnTheTree : public ::testing::Test {
 protected:
  void SetUp() override {
    world.start(0);
    install_settings_seam(&teams_3_and_1);
  }
  // All four slots are freed whatever the test built, so freeing an appearance that was never
  // built has to do nothing. The frees come before the world is stopped.
  void TearDown() override {
    for (PLAYER_APPEARANCE& appearance : appearances) free_player_appearance(appearance);
    world.stop();
  }
  PLAYER_APPEARANCE& build(int32_t i, SQUAD_PLAYER& record, int32_t home_flag, int32_t shirt) {
    build_numbered_appearance_words(appearances[i], &record, shirt);
    build_player_appearance(appearances[i], &record, home_flag);
    return appearances[i];
  }
  // Static because the seam is installed by address and must outlive the fixture object of a
  // single test. Team 3 is at home and team 1 away, matching the records the tests make.
  static inline const SETTINGS_SEAM teams_3_and_1 = [] {
    SETTINGS_SEAM t{};
    t.home_team_id = [] { return int32_t{3}; };
    t.away_team_id = [] { return int32_t{1}; };
    return t;
  }();
  world_test::WORLD_FIXTURE world;
  PLAYER_APPEARANCE appearances[4];
  SQUAD_PLAYER records[4];
};

// The three records are made with the same arguments, so the flag depends on the order of
// building: the first official gets only "NONE", the next two "NONE" and "FLAG". Shirt index -1
// gives them no number.
TEST_F(LooksOnTheTree, OnlyTheOfficialsAfterTheFirstCarryTheFlag) {
  for (int32_t i = 0; i < 3; ++i) make_person(records[i], OFFICIAL_TEAM_ID, 178, 75);
  for (int32_t i = 0; i < 3; ++i) {
    PLAYER_LOOKS& looks = *appearance_looks(build(i, records[i], 0, -1));
    EXPECT_EQ(looks.body_set, BODY_REFEREE) << i;
    std::vector<std::string> swaps(looks.swap_words, looks.swap_words + looks.swap_count);
    const std::vector<std::string> expected = i == 0 ? std::vector<std::string>{"NONE"} : std::vector<std::string>{"NONE", "FLAG"};
    EXPECT_EQ(swaps, expected) << i;
    // The referee's right hand, or the touch judge's hand with its flag.
    const PLAYER_MODEL& model = looks.models[0];
    // A bone without an object holds a negative index, so this is checked before it is used to
    // read the vertex count.
    const int32_t hand = model.bone_object[17];
    ASSERT_GE(hand, 0);
    EXPECT_EQ(model.object_vertex_count[hand], i == 0 ? 14 : 24) << i;
    // No shirt number on an official.
    for (int32_t w = 0; w < looks.word_count; ++w) EXPECT_EQ(std::strspn(looks.words[w], "0123456789"), 0u);
  }
  EXPECT_EQ(appearance_user_count(), 3);
}

TEST_F(LooksOnTheTree, ContactKind14MuddiesTheLegsOnlyAndKind22Nothing) {
  make_person(records[0], 3, 185, 95);
  PLAYER_APPEARANCE& appearance = build(0, records[0], 1, 3);
  PLAYER_LOOKS& looks = *appearance_looks(appearance);
  EXPECT_EQ(looks.body_set, BODY_LARGE);
  // The first entry's first coordinate of each region at every level.
  auto snapshot = [&looks] {
    std::vector<float> values;
    for (int32_t level = 0; level < PLAYER_LOD_COUNT; ++level) {
      for (int32_t region = 0; region < KIT_REGION_COUNT; ++region) {
        for (int32_t entry = 0; entry < KIT_REGION_ENTRIES; ++entry) {
          const float* uv = looks.region_texcoords[level][region][entry];
          // -1 marks an entry with no coordinates at this level. Both values are still pushed, so
          // every entry takes two places and two snapshots line up index by index.
          values.push_back(uv != nullptr ? uv[0] : -1.0f);
          values.push_back(uv != nullptr ? uv[1] : -1.0f);
        }
      }
    }
    return values;
  };
  const std::vector<float> clean = snapshot();
  int32_t bound = 0;
  // Counts the values that are not the marker. Without this check a body that names no kit regions
  // would pass the comparisons below with nothing to compare.
  for (float v : clean) bound += v != -1.0f ? 1 : 0;
  ASSERT_GT(bound, 0) << "the sample bodies name kit regions";

  apply_tackle_mud(appearance, 22);
  EXPECT_EQ(snapshot(), clean);
  EXPECT_STREQ(looks.words[0], "CLEAN");

  apply_tackle_mud(appearance, 14);
  EXPECT_STREQ(looks.words[0], "MUDDY");
  const std::vector<float> muddy = snapshot();
  // The index runs over the snapshot in the order in which it was filled, level, region, entry,
  // two floats at a time; the loops here and in the lambda must keep the same nesting.
  size_t i = 0;
  int32_t changed_legs = 0;
  for (int32_t level = 0; level < PLAYER_LOD_COUNT; ++level) {
    for (int32_t region = 0; region < KIT_REGION_COUNT; ++region) {
      for (int32_t entry = 0; entry < KIT_REGION_ENTRIES; ++entry, i += 2) {
        const bool leg = region == 3 || region == 4;
        const bool changed = muddy[i] != clean[i] || muddy[i + 1] != clean[i + 1];
        if (!leg) {
          EXPECT_FALSE(changed) << "level " << level << " region " << region << " entry " << entry;
        }
        if (leg && changed) ++changed_legs;
      }
    }
  }
  // One moved leg entry is enough, since a level may bind no coordinates for some entries.
  EXPECT_GT(changed_legs, 0);

  // Back to clean by the same rule.
  set_kit_region_state(appearance, 3, KIT_CLEAN);
  // Both legs have to be reset before the comparison, which is exact: going to muddy and back may
  // leave no rounding error in the coordinates.
  set_kit_region_state(appearance, 4, KIT_CLEAN);
  EXPECT_EQ(snapshot(), clean);
}

// The level is set before the build because the first load picks the thresholds. Level 7 is out of
// range and gives the rows of level 1. The replay row is the live row moved down one place: live
// 0.4, 0.15, 0.07 at 1 to 3 become replay 0 to 2.
TEST_F(LooksOnTheTree, AFirstLoadAtAnUnknownDetailLevelStartsFromDetailOne) {
  match_world.settings.detail_level = 7;
  make_person(records[0], 3, 180, 80);
  build(0, records[0], 1, 0);
  const float* live = lod_thresholds(0);
  const float* replay = lod_thresholds(1);
  const float expected_live[5] = {100.0f, 0.4f, 0.15f, 0.07f, 0.0f};
  const float expected_replay[5] = {0.4f, 0.15f, 0.07f, 0.0f, 0.0f};
  for (int32_t k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(live[k], expected_live[k]) << k;
    EXPECT_FLOAT_EQ(replay[k], expected_replay[k]) << k;
  }
  EXPECT_EQ(lod_shadow_quality(0), 1);
  EXPECT_EQ(lod_shadow_quality(2), 2);

  // The thresholds follow the detail level of the first load only.
  set_lod_thresholds(0, 3);
  EXPECT_FLOAT_EQ(lod_thresholds(0)[0], 0.4f);
  // Had 9 been handled like the 7 of the first load, the first live threshold would be back at 100
  // instead of staying at 0.4.
  set_lod_thresholds(1, 9);
  EXPECT_FLOAT_EQ(lod_thresholds(0)[0], 0.4f) << "a detail level outside 0-3 leaves the rows";
  set_lod_thresholds(1, 0);
  EXPECT_FLOAT_EQ(lod_thresholds(0)[1], 0.8f);
  EXPECT_EQ(lod_shadow_quality(0), 2);
}

TEST_F(LooksOnTheTree, AReleaseAndAFreeOfOneAppearanceCountItsUserOnce) {
  // The fields are set by position and the eighth is the free hook, so a field added before it in
  // the seam would shift it. The releases below reach the free function through this hook.
  const PRESENTATION_SEAM freeing = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     free_player_appearance, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  install_presentation_seam(&freeing);
  PLAYER first;
  PLAYER second;
  make_person(records[0], 3, 180, 80);
  make_person(records[1], 1, 180, 80);
  build_numbered_appearance_words(first.appearance, &records[0], 0);
  build_player_appearance(first.appearance, &records[0], 1);
  build_numbered_appearance_words(second.appearance, &records[1], 1);
  build_player_appearance(second.appearance, &records[1], 0);
  EXPECT_EQ(appearance_user_count(), 2);

  // Three calls on one person take the count from 2 to 1, not to -1: whichever comes first gives
  // up the user and the others find nothing left to free.
  first.release_model();
  free_player_appearance(first.appearance);
  first.release_model();
  EXPECT_EQ(appearance_user_count(), 1);
  EXPECT_NE(player_lod_model(BODY_STANDARD, 0), nullptr) << "the second person still draws from the shared models";

  // Both people weigh 80 kg at 180 cm, 44.4 by the body rule, so they share the standard set. It
  // is unloaded only when this last user goes.
  second.release_model();
  EXPECT_EQ(appearance_user_count(), 0);
  EXPECT_EQ(player_lod_model(BODY_STANDARD, 0), nullptr);
  // The seam is a local of this test, so its address has to be withdrawn before the function
  // returns.
  install_presentation_seam(nullptr);
}

// Three builds on one appearance, with the home flag going 1, 0, 1, count as one user. Afterwards
// each level's instance must point at the looks' own models, not at those of an earlier build.
TEST_F(LooksOnTheTree, ARebuildForAKitChangeKeepsOneUser) {
  make_person(records[0], 3, 180, 80);
  PLAYER_APPEARANCE& appearance = build(0, records[0], 1, 0);
  build_player_appearance(appearance, &records[0], 0);
  build_player_appearance(appearance, &records[0], 1);
  EXPECT_EQ(appearance_user_count(), 1);
  const PLAYER_LOOKS& looks = *appearance_looks(appearance);
  for (int32_t level = 0; level < PLAYER_LOD_COUNT; ++level) {
    EXPECT_EQ(appearance.lod_instances[level], &looks.models[level]);
    EXPECT_NE(looks.models[level].scaled_vertices, nullptr);
  }
}

}  // namespace
