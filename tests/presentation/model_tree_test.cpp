// The generated data tree: every model the path tables name reads through the file layer, every
// texture those models name is in each folder its loader looks in, the bodies carry the standard
// skeleton, and the generator writes the same bytes every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/file_io.h"
#include "engine/tga_file.h"
#include "presentation/model_loader.h"
#include "presentation/model_paths.h"
#include "presentation/model_variant.h"
#include "sample_data/skeleton_offsets.h"
#include "support/program_run.h"

namespace {

// Runs a test inside the data tree, as the program runs, and comes back out.
class ModelTree : public testing::Test {
 protected:
  // The old folder is saved before the check, because TearDown runs even when SetUp fails and
  // needs it to return to.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    ASSERT_TRUE(std::filesystem::exists(TRYZONE_DATA_DIR)) << "the sample tree is built with the project";
    std::filesystem::current_path(TRYZONE_DATA_DIR);
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

std::string upper(std::string text) {
  // The parameter is an unsigned char because toupper is undefined for negative values, which a
  // plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Each model with the folders its textures are looked up in (a texture must be in every one).
std::map<std::string, std::vector<std::string>> models_and_texture_folders() {
  std::map<std::string, std::vector<std::string>> models;
  std::vector<std::string> kit_folders;
  for (int32_t i = 0; i < kit_texture_folder_count(); ++i) kit_folders.push_back(kit_texture_folder(i));
  // A body can be dressed in any kit, so each body is paired with every kit folder.
  for (const char* body : BODY_MODEL_PATHS) models[body] = kit_folders;
  models[SKELETON_MODEL_PATH] = kit_folders;
  for (int32_t venue = 0; venue < VENUE_COUNT; ++venue) {
    for (const char* time : {VENUE_DAY_SUBFOLDER, VENUE_NIGHT_SUBFOLDER}) {
      const std::string folder = std::string(VENUE_FOLDERS[venue]) + time;
      models[folder + VENUE_STADIUM_MODEL] = {folder};
      models[folder + VENUE_EMPTY_STADIUM_MODEL] = {folder};
      for (const VENUE_EXTRA& extra : VENUE_EXTRAS) {
        // Extras, and the rails below, exist only at some venues. Their tables are searched for
        // this one so that no model is expected where there is none.
        if (extra.venue == venue) models[folder + extra.model] = {folder};
      }
      for (int32_t rail : RAIL_VENUES) {
        if (rail == venue) models[folder + VENUE_RAILS_MODEL] = {folder};
      }
    }
    // Beams belong to the night folder alone. An empty folder list means that the model must not
    // name a texture.
    models[std::string(VENUE_FOLDERS[venue]) + VENUE_NIGHT_SUBFOLDER + VENUE_BEAMS_MODEL] = {};
  }
  const std::vector<std::string> sundries(SUNDRIES_TEXTURE_FOLDERS, SUNDRIES_TEXTURE_FOLDERS + SUNDRIES_TEXTURE_FOLDER_COUNT);
  for (const char* model : {SKY_MODEL, PITCH_MODEL, PITCH_SW_MODEL, POSTS_MODEL, POSTS_UPRIGHT_SW_MODEL,
                            POSTS_CROSSBAR_SW_MODEL, CORNER_FLAG_MODEL}) {
    models[model] = sundries;
  }
  models[PITCH_SW_GREEN_MODEL] = {};
  models[PITCH_DAY_MODEL] = {SUNDRIES_DAY_FOLDER};
  models[PITCH_MARKINGS_MODEL] = {SUNDRIES_DAY_FOLDER};
  models[PITCH_DAY_DIRTY_MODEL] = {SUNDRIES_RAIN_FOLDER};
  models[PITCH_NIGHT_MODEL] = {SUNDRIES_NIGHT_FOLDER};
  models[PITCH_NIGHT_DIRTY_MODEL] = {SUNDRIES_NIGHT_FOLDER};
  std::vector<std::string> adverts;
  for (const char* folder : ADVERT_FOLDERS) adverts.push_back(std::string(ADVERT_TEXTURE_ROOT) + folder);
  models[ADVERTS_MODEL] = adverts;
  models[ADVERTS_SW_MODEL] = adverts;
  std::vector<std::string> balls;
  std::vector<std::string> ball_folders(VENUE_BALL_FOLDERS, VENUE_BALL_FOLDERS + VENUE_COUNT);
  ball_folders.push_back(WORLD_CUP_BALL_FOLDER);
  ball_folders.push_back(OTHER_BALL_FOLDER);
  for (const std::string& ball : ball_folders) {
    // One ball model serves every venue and competition, so its texture has to exist clean and
    // dirty for each of them.
    for (const char* state : {BALL_CLEAN_SUBFOLDER, BALL_DIRTY_SUBFOLDER}) balls.push_back(BALL_TEXTURE_ROOT + ball + state);
  }
  models[BALL_MODEL] = balls;
  for (const HUD_BAR_FILE& bar : HUD_BAR_FILES) models[bar.model] = {TEXTURE_ROOT};
  return models;
}

// Opens each model and asks for each texture in every listed folder. One missing file would show
// up in the game only with that particular kit, advert set or ball.
TEST_F(ModelTree, EveryTabledModelAndItsTexturesResolve) {
  for (const auto& [path, folders] : models_and_texture_folders()) {
    QRM_MODEL model;
    ASSERT_TRUE(open_qrm(model, path.c_str())) << path;
    for (int32_t i = 0; i < model.object_count; ++i) {
      const std::string texture = model.objects[i].texture_name;
      // Untextured objects have nothing to look up.
      if (texture.empty()) continue;
      // The bars ask for their texture in upper case.
      const std::string name = folders.size() == 1 && folders[0] == TEXTURE_ROOT ? upper(texture) : texture;
      for (const std::string& folder : folders) EXPECT_TRUE(file_exists((folder + name).c_str())) << path << ": " << folder << name;
    }
    // A model listed without folders would pass the loop above unchecked, so its first object is
    // required to be untextured.
    EXPECT_FALSE(folders.empty() && model.object_count > 0 && model.objects[0].texture_name[0] != '\0') << path;
    free_model_contents(model);
  }
}

// Compares the standard body's bones with the offsets the generator works from, to a
// ten-thousandth of a centimetre.
TEST_F(ModelTree, TheStandardBodyCarriesTheStandardSkeleton) {
  QRM_MODEL* model = nullptr;
  load_model(SKELETON_MODEL_PATH, model);
  // Stops one short of the count, because the last bone is the weapon, which the body doesn't
  // have.
  for (int32_t bone = 0; bone < MODEL_BONE_COUNT - 1; ++bone) {
    const int32_t object = find_model_bone(*model, bone);
    // The object number has to equal the bone number, so the body's objects are stored in bone
    // order.
    ASSERT_EQ(object, bone) << MODEL_BONE_NAMES[bone];
    const VECTOR_3D offset = model->objects[object].vectors[3];
    const VECTOR_3D wanted = standard_base_offsets()[bone];
    EXPECT_NEAR(offset.x, wanted.x, 1e-4f) << MODEL_BONE_NAMES[bone];
    EXPECT_NEAR(offset.y, wanted.y, 1e-4f) << MODEL_BONE_NAMES[bone];
    EXPECT_NEAR(offset.z, wanted.z, 1e-4f) << MODEL_BONE_NAMES[bone];
  }
  EXPECT_EQ(find_model_bone(*model, MODEL_BONE_WEAPON), -1);
  free_model(model);
}

TEST_F(ModelTree, TheSkeletonsReaderTakesEveryBoneButTheBall) {
  VECTOR_3D offsets[MODEL_BONE_COUNT];
  // A marker value for the one bone the model lacks. It must still be there afterwards, which
  // shows that the reader writes only the offsets of bones it finds.
  offsets[MODEL_BONE_WEAPON] = VECTOR_3D(7, 7, 7);
  uint8_t found[MODEL_BONE_COUNT] = {};
  read_model_bone_offsets(SKELETON_MODEL_PATH, MODEL_BONE_COUNT, offsets, found);
  for (int32_t bone = 0; bone < MODEL_BONE_WEAPON; ++bone) {
    EXPECT_EQ(found[bone], 1) << MODEL_BONE_NAMES[bone];
    EXPECT_NEAR(offsets[bone].y, standard_base_offsets()[bone].y, 1e-4f) << MODEL_BONE_NAMES[bone];
  }
  EXPECT_EQ(found[MODEL_BONE_WEAPON], 0);
  EXPECT_EQ(offsets[MODEL_BONE_WEAPON], VECTOR_3D(7, 7, 7));
}

// Takes three bodies with a swappable part and checks that the words pick a combination in each
// option row, that the option lists are named without ambiguity, and that merging puts the swapped
// part in its place.
TEST_F(ModelTree, AppearanceWordsChooseEveryBodyRowAndSwapHeadgear) {
  const char* words[] = {"MUDDY", "PACIFIC2", "BEARD", "PACIFIC", "GINGER", "STUBBLE", "7"};
  struct CASE {
    const char* path;
    const char* swap;
    int32_t object;
    const char* part;
  };
  for (const CASE& c : {CASE{BODY_MODEL_PATHS[5], "HELMET", 9, "HEAD_HELMET"}, CASE{BODY_MODEL_PATHS[4], "BAND", 9, "HEAD_BAND"},
                        CASE{BODY_MODEL_PATHS[15], "FLAG", 17, "RHAND_FLAG"}}) {
    QRM_MODEL* model = nullptr;
    load_model(c.path, model);
    for (int32_t row = 0; row < model->option_count; ++row) {
      // A negative result would mean that no combination in the row fits the words.
      EXPECT_GE(choose_uv_combination(*model, row, words, 7), 0) << c.path << " row " << row;
    }
    // Each dimension's list is the one named by it, not one whose first word merely begins so.
    for (int32_t row = 0; row < model->option_count; ++row) {
      for (int32_t d = 0; d < model->options[row].dimension_count; ++d) {
        const std::string dimension = model->options[row].dimension_names[d];
        for (int32_t list = 0; list < model->option_list_count; ++list) {
          const std::string text = model->option_lists[list];
          // Passes over lists that don't start with the dimension's name or have nothing after it.
          if (text.size() <= dimension.size() || text.compare(0, dimension.size(), dimension) != 0) continue;
          // The text up to the first space has to be the whole name. A list starting "HEADGEAR"
          // would otherwise be taken for a dimension called "HEAD".
          EXPECT_EQ(text.substr(0, text.find(' ')), dimension) << c.path;
          // Only the first list that starts with the name counts, so the search stops whether or
          // not it was the right one.
          break;
        }
      }
    }
    const char* swaps[] = {c.swap};
    QRM_MODEL* variant = merge_model_parts(*model, words, 7, swaps, 1);
    // The swapped part replaces the usual one at the same object number, so the count stays at 18,
    // one object for each bone but the weapon.
    EXPECT_EQ(variant->object_count, 18) << c.path;
    EXPECT_STREQ(variant->objects[c.object].part_name, c.part) << c.path;
    free_model_variant(variant);
    free_model(model);
  }
}

// Maps each file's path to its contents. The paths are relative to the root, so that trees in two
// different places compare equal.
std::map<std::string, std::string> file_bytes_below(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const char* folder : {"game/data/pgfs", "game/data/qrms", "game/data/stadia", "game/data/textures"}) {
    // A missing folder is skipped without complaint; the generation test guards against an empty
    // result by asking for more than 300 files.
    if (!std::filesystem::exists(root / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[std::filesystem::relative(entry.path(), root).string()] =
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return files;
}

// One rectangle of a model's object: the bounds of each two-triangle quad, in engine centimetres.
struct FLAT_QUAD {
  float x0, x1, z0, z1;
};

// Relies on every quad owning four vertices in a row. One or more left over at the end, fewer than
// four, are ignored.
std::vector<FLAT_QUAD> flat_quads(const QRM_OBJECT& object) {
  std::vector<FLAT_QUAD> quads;
  for (int32_t v = 0; v + 3 < object.vertex_count; v += 4) {
    // Starts as the first corner alone and is widened by the other three, so the corners may come
    // in any order.
    FLAT_QUAD q{object.vertices[v].x, object.vertices[v].x, object.vertices[v].z, object.vertices[v].z};
    for (int32_t k = 1; k < 4; ++k) {
      q.x0 = std::min(q.x0, object.vertices[v + k].x);
      q.x1 = std::max(q.x1, object.vertices[v + k].x);
      q.z0 = std::min(q.z0, object.vertices[v + k].z);
      q.z1 = std::max(q.z1, object.vertices[v + k].z);
    }
    quads.push_back(q);
  }
  return quads;
}

// Measures the markings by their geometry. A solid line is one piece 6900 cm long, the width of
// the pitch, while a broken line shows the length of its longest dash.
TEST_F(ModelTree, PitchMarkingsLieOnTheLinesOfThePitch) {
  QRM_MODEL* model = nullptr;
  load_model(PITCH_MARKINGS_MODEL, model);
  ASSERT_GE(model->object_count, 1);
  const std::vector<FLAT_QUAD> quads = flat_quads(model->objects[0]);
  // The longest piece of line across the pitch at each distance from halfway (the model is
  // mirrored in x on loading, so both signs are looked at together).
  const auto longest_across = [&](float x) {
    float longest = 0;
    for (const FLAT_QUAD& q : quads) {
      // Takes pieces whose middle is within 1 cm of the distance asked for, on either side of
      // halfway. The limit of 20 cm in x leaves out lines that run along the pitch. With no such
      // piece the result is 0.
      if (std::fabs(std::fabs((q.x0 + q.x1) / 2) - x) < 1.0f && q.x1 - q.x0 < 20.0f) longest = std::max(longest, q.z1 - q.z0);
    }
    return longest;
  };
  struct CASE {
    float x;        // centimetres from halfway
    float longest;  // the longest piece: the full width for a solid line, a dash for a broken one
    const char* line;
  };
  // The try line is 5000 cm from halfway and the 22 is measured back from it, 5000 - 2200 = 2800.
  // The last row makes sure that nothing was drawn 22 m from halfway by mistake.
  const CASE cases[] = {{0, 6900, "halfway"},  {1000, 200, "10 m, broken"}, {2800, 6900, "22 m, 22 m from the try line"},
                        {4500, 100, "5 m, broken"}, {5000, 6900, "try line"},  {7250, 6900, "dead-ball line"},
                        {2200, 0, "no line 22 m from halfway"}};
  for (const CASE& c : cases) EXPECT_NEAR(longest_across(c.x), c.longest, 1.0f) << c.line;
  free_model(model);
}

// Four objects show one picture of a quarter pitch, mirrored so that their coordinates meet at the
// centre.
TEST_F(ModelTree, TheSoftwarePitchShowsOneMarkedQuarterFromEachCornerToTheCentre) {
  QRM_MODEL* model = nullptr;
  load_model(PITCH_SW_MODEL, model);
  ASSERT_EQ(model->object_count, 4);
  for (int32_t o = 0; o < 4; ++o) {
    const QRM_OBJECT& object = model->objects[o];
    ASSERT_EQ(object.texcoord_count, object.vertex_count);
    for (int32_t v = 0; v < object.vertex_count; ++v) {
      // u runs from 0 at the ends of the surround to 1 at halfway, v from 0 at the sides to 1 on
      // the middle of the pitch.
      EXPECT_NEAR(object.texcoords[v].u, 1.0f - std::fabs(object.vertices[v].x) / 7800.0f, 1e-4f) << o << " " << v;
      EXPECT_NEAR(object.texcoords[v].v, 1.0f - std::fabs(object.vertices[v].z) / 4200.0f, 1e-4f) << o << " " << v;
    }
  }
  free_model(model);
  // The quarter's chalk: the try line 50 m from halfway is a column of white across the turf.
  TGA_PICTURE quarter;
  ASSERT_TRUE(tga_read_file((std::string(SUNDRIES_DAY_FOLDER) + "PITCH_SW.TGA").c_str(), quarter));
  // The same mapping in pixels with distances in tenths of a metre: a picture 780 wide would have
  // the try line in column 280.
  const int32_t column = (780 - 500) * quarter.width / 780;
  int32_t white = 0;
  // Starts a quarter of the way down, where v = 0.25 is 3150 cm from the middle and so already
  // inside the touchline at 3450.
  for (int32_t y = quarter.height / 4; y < quarter.height; ++y) {
    const uint8_t* p = &quarter.pixels[(static_cast<size_t>(y) * static_cast<size_t>(quarter.width) + static_cast<size_t>(column)) * 4];
    // Adds 1 for each pixel whose three colour bytes are all bright. Their order within the pixel
    // makes no difference.
    white += p[0] > 180 && p[1] > 180 && p[2] > 180;
  }
  // Nearly all the rows looked at must be white, with 8 to spare. For a picture 256 high that
  // means more than 184 of 192.
  EXPECT_GT(white, quarter.height * 3 / 4 - 8);
}

// Runs the generator twice into separate folders and compares every path and byte, so anything
// that varies between runs, such as a clock or an unordered container, would show.
TEST(ModelTreeGeneration, TwoGenerationsAreByteIdentical) {
  const std::filesystem::path work = std::filesystem::current_path() / "generations";
  // Clears what an interrupted run may have left, since stale files would be counted and compared
  // too.
  std::filesystem::remove_all(work);
  for (const char* run : {"first", "second"}) {
    const std::string command = std::string(TRYZONE_BIN_DIR) + "/sample_data --out " + (work / run).string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  const auto first = file_bytes_below(work / "first");
  EXPECT_GT(first.size(), 300u);
  // Compared as a plain truth value, so a difference doesn't print the contents of hundreds of
  // files.
  EXPECT_TRUE(first == file_bytes_below(work / "second"));
  std::filesystem::remove_all(work);
}

// Runs a tool and gives its exit status and standard output.
int run_tool(const std::string& command, std::string& output) {
  PROGRAM_RUN run = run_program(command);
  output = std::move(run.output);
  return run.exit_code;
}

// Works on a copy, because the test damages one model and the shared tree has to stay whole for
// the other tests.
TEST(ModelInspect, ChecksTheTreeAndNamesATruncatedModel) {
  const std::filesystem::path copy = std::filesystem::current_path() / "inspect_copy";
  std::filesystem::remove_all(copy);
  std::filesystem::create_directories(copy / "game/data");
  for (const char* folder : {"pgfs", "qrms", "stadia"}) copy_data_tree(copy, std::filesystem::path("game/data") / folder);
  const std::string tool = std::string(TRYZONE_BIN_DIR) + "/model_inspect --check " + copy.string();
  std::string output;
  EXPECT_EQ(run_tool(tool, output), 0) << output;
  // The leading space keeps a count such as "10 violations" from matching.
  EXPECT_NE(output.find(" 0 violations"), std::string::npos) << output;

  const std::filesystem::path victim = copy / "game/data/pgfs/large/player_large_med.pgf";
  // Half the file is left, so the start still looks like a model but its data ends too soon.
  std::filesystem::resize_file(victim, std::filesystem::file_size(victim) / 2);
  EXPECT_EQ(run_tool(tool, output), 1);
  EXPECT_NE(output.find("player_large_med.pgf: not a readable model"), std::string::npos) << output;

  // Naming the file directly, without --check, has to fail as well. The redirection brings error
  // messages into the captured output.
  EXPECT_EQ(run_tool(std::string(TRYZONE_BIN_DIR) + "/model_inspect " + victim.string() + " 2>&1", output), 1);
  std::filesystem::remove_all(copy);
}

// Uses full paths, so it needs no change into the data tree.
TEST(ModelInspect, ListsTheStandardBodysBones) {
  std::string output;
  const std::string body = std::string(TRYZONE_DATA_DIR) + "/game/data/pgfs/standard/player_med.pgf";
  ASSERT_EQ(run_tool(std::string(TRYZONE_BIN_DIR) + "/model_inspect " + body + " --bones", output), 0);
  EXPECT_NE(output.find("bone  1 LFEMUR         object  1 offset (9.000, -5.000, 0.000)"), std::string::npos) << output;
  // The weapon bone is listed with -1, the same answer find_model_bone gives for a bone without an
  // object.
  EXPECT_NE(output.find("bone 18 WEAPON         -1"), std::string::npos) << output;
}

}  // namespace
