/*
 * Checks how option words turn one loaded model into a variant, with texture coordinates picked
 * from the option tables and alternative parts swapped in or dropped. Words first choose a
 * combination number for a row, and that number selects the coordinates which a bind writes into a
 * plain array and a merge writes into a newly allocated model. The source model stays separately
 * owned, so a variant and its source are freed by different calls. Block counts taken around some
 * merges show that freeing the variant returns everything the merge took.
 */
#include <gtest/gtest.h>

#include "core/labelled_allocator.h"
#include "model_fixtures.h"
#include "presentation/model_variant.h"
#include "presentation/vertex_normals.h"

namespace {

// Owns the contents of the record built from a draft and frees them when the test's scope ends,
// however the test body is left.
struct MODEL_HOLDER {
  explicit MODEL_HOLDER(const MODEL_DRAFT& draft) : model(draft.to_record()) {}
  ~MODEL_HOLDER() { free_model_contents(model); }
  QRM_MODEL model;
};

TEST(ModelVariant, ChoosesTheCombinationFromEachDimensionsWords) {
  MODEL_HOLDER held(small_draft(4));
  struct CASE {
    std::vector<const char*> words;
    int32_t combination;
  };
  // A combination is the sum of choice times stride over the row's dimensions: "dry" is choice 2
  // and "2" is choice 1, so 2 * 1 + 1 * 3 = 5. The last case shows that an unknown word is ignored
  // and that surplus matches still give one choice.
  const std::vector<CASE> cases = {
      {{"DRY", "1"}, 2 + 0 * 3},
      {{"dry", "2"}, 5},        // strides 1 and 3, choices 2 and 1
      {{"2", "Muddy"}, 1 + 3},  // word order does not matter between dimensions
      {{"KIT", "NUMBER"}, -1},  // the dimension word itself never chooses
      {{"MUD", "2"}, -1},       // the start of a word is not the word
      {{"CLEAN"}, -1},          // a dimension without a word fails the row
      {{"CLEAN", "NONE", "1", "2"}, 0},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(choose_uv_combination(held.model, 0, c.words.data(), static_cast<int32_t>(c.words.size())),
              c.combination);
  }
}

TEST(ModelVariant, TakesTheFirstListThatBeginsWithTheDimensionName) {
  MODEL_DRAFT draft = small_draft(4);
  // "KITBAG ..." comes first and begins with "KIT"; a list that is only "KIT" does not count.
  draft.lists = {"KIT", "KITBAG SPARE CLEAN", "KIT CLEAN MUDDY DRY", "NUMBER 1 2"};
  MODEL_HOLDER held(draft);
  // CLEAN is choice 1 in the KITBAG list but choice 0 in the later KIT list, so a result of 1
  // proves which list was read.
  const char* words[] = {"CLEAN", "1"};
  EXPECT_EQ(choose_uv_combination(held.model, 0, words, 2), 1);
}

TEST(ModelVariant, MergeWritesChosenCoordinatesAndLaterRowsOverwrite) {
  MODEL_DRAFT draft = small_draft(4);
  // This row depends on KIT alone, so "dry" picks table entry 2, (30, 30), for coordinate 3.
  MODEL_OPTION_ROW later;
  later.target = 0;
  later.dimensions = {"KIT"};
  later.strides = {1, 3};
  later.coordinates = {3};
  later.table = {{10, 10}, {20, 20}, {30, 30}};
  draft.rows.push_back(later);
  MODEL_HOLDER held(draft);
  // Counted after the source model exists, so only the variant's blocks can change the figure.
  const int32_t blocks_before = mem_block_count();
  const char* words[] = {"dry", "2"};
  QRM_MODEL* variant = merge_model_parts(held.model, words, 2, nullptr, 0);
  const QRM_OBJECT& torso = variant->objects[0];
  EXPECT_EQ(torso.texcoords[1].u, 5.0f);  // combination 5, coordinate 0
  EXPECT_EQ(torso.texcoords[1].v, 0.0f);
  EXPECT_EQ(torso.texcoords[3].u, 30.0f);  // the second row overwrote combination 5's coordinate 1
  // Neither row lists coordinate 0, so it keeps the source's value.
  EXPECT_EQ(torso.texcoords[0].u, held.model.objects[0].texcoords[0].u);
  EXPECT_EQ(variant->version, 0);
  EXPECT_EQ(variant->has_joints, 1);
  EXPECT_EQ(torso.joint_index, 0);
  EXPECT_EQ(variant->option_count, 0);
  // Without swap words the alternative stays as an ordinary object.
  EXPECT_EQ(variant->object_count, 3);
  free_model_variant(variant);
  EXPECT_EQ(variant, nullptr);
  EXPECT_EQ(mem_block_count(), blocks_before);
}

TEST(ModelVariant, SwapWordsPutAlternativesInPlaceAndDropTheRest) {
  MODEL_DRAFT draft;
  // Ten ordinary parts fill indices 0 to 9; the two alternatives follow at 10 and 11, and both aim
  // at index 9.
  for (int i = 0; i < 10; ++i) draft.parts.push_back(square_part("PART", "PART", 1));
  draft.parts.push_back(square_part("HEAD", "HEAD_BAND", 2));
  draft.parts.push_back(square_part("HEAD", "HEAD_HELMET", 3));
  draft.alternatives = {{"BAND", 9}, {"HELMET", 9}};
  MODEL_HOLDER held(draft);
  const int32_t blocks_before = mem_block_count();
  struct CASE {
    const char* swap;
    const char* part_at_9;
  };
  // NONE matches neither alternative, so index 9 keeps its own part, yet both alternatives are
  // still dropped: 12 parts become 10 objects.
  for (const CASE& c : {CASE{"helmet", "HEAD_HELMET"}, CASE{"BAND", "HEAD_BAND"}, CASE{"NONE", "PART"}}) {
    const char* swaps[] = {c.swap};
    QRM_MODEL* variant = merge_model_parts(held.model, nullptr, 0, swaps, 1);
    EXPECT_EQ(variant->object_count, 10);
    EXPECT_STREQ(variant->objects[9].part_name, c.part_at_9) << c.swap;
    free_model_variant(variant);
  }
  EXPECT_EQ(mem_block_count(), blocks_before);
}

TEST(ModelVariant, VersionFourVariantsUseTheVariantCountsWhereTheFullCountIsSet) {
  QRM_MODEL model = small_draft(4).to_record();
  model.objects[0].variant_vertex_count = 3;
  model.objects[0].variant_face_count = 1;
  QRM_MODEL* variant = merge_model_parts(model, nullptr, 0, nullptr, 0);
  EXPECT_EQ(variant->objects[0].vertex_count, 3);
  EXPECT_EQ(variant->objects[0].colour_count, 3);
  EXPECT_EQ(variant->objects[0].texcoord_count, 3);
  EXPECT_EQ(variant->objects[0].face_count, 1);
  EXPECT_EQ(variant->objects[0].extra_point_count, 0);
  EXPECT_EQ(variant->objects[1].vertex_count, 4);
  free_model_variant(variant);
  // Only the version changes: the same record now yields its full 4 vertices and 2 faces, the
  // variant counts being ignored.
  model.version = 3;
  variant = merge_model_parts(model, nullptr, 0, nullptr, 0);
  EXPECT_EQ(variant->objects[0].vertex_count, 4);
  EXPECT_EQ(variant->objects[0].face_count, 2);
  free_model_variant(variant);
  free_model_contents(model);
}

TEST(ModelVariant, AVariantWhoseFacesOutrunItsVerticesIsLitWithoutOverreading) {
  QRM_MODEL model = small_draft(4).to_record();
  model.objects[0].variant_vertex_count = 2;  // both faces use vertices 2 and 3
  QRM_MODEL* variant = merge_model_parts(model, nullptr, 0, nullptr, 0);
  ASSERT_EQ(variant->objects[0].vertex_count, 2);
  VERTEX_NORMAL_SLOT slots[PLAYER_NORMAL_SLOTS];
  light_vertices(slots, *variant);
  // Each face refers to a vertex beyond the two kept, so none contributes and the normal stays
  // zero.
  EXPECT_EQ(slots[0].normals[0], VECTOR_3D(0, 0, 0));
  free_vertex_normals(slots, PLAYER_NORMAL_SLOTS);
  free_model_variant(variant);
  free_model_contents(model);
}

TEST(ModelVariant, FindsOptionRowsByObjectOrGroupName) {
  MODEL_DRAFT draft = small_draft(4);
  MODEL_OPTION_ROW seam_row = draft.rows[0];
  seam_row.target_is_group = true;
  seam_row.coordinates = {0, 2};
  draft.rows.push_back(seam_row);
  draft.rows.push_back(draft.rows[0]);
  MODEL_HOLDER held(draft);
  // The number counts matches of the name from 0, while the result is the row's index: TORSO owns
  // rows 0 and 2, the group row 1.
  EXPECT_EQ(find_uv_option(held.model, 0, "torso"), 0);
  EXPECT_EQ(find_uv_option(held.model, 1, "TORSO"), 2);
  EXPECT_EQ(find_uv_option(held.model, 0, "FLEXI_NECK"), 1);
  EXPECT_EQ(find_uv_option(held.model, 0, "TORS"), -1);
  EXPECT_EQ(find_uv_option(held.model, 3, "TORSO"), -1);
}

TEST(ModelVariant, BindWritesOnlyWhenEveryDimensionChooses) {
  MODEL_HOLDER held(small_draft(4));
  QRM_TEXCOORD coordinates[4] = {};
  const char* muddy[] = {"MUDDY", "1"};
  // MUDDY is choice 1 and "1" is choice 0, giving combination 1.
  EXPECT_TRUE(bind_model_textures(coordinates, 4, held.model, 0, muddy, 2));
  EXPECT_EQ(coordinates[1].u, 1.0f);
  EXPECT_EQ(coordinates[3].v, 1.0f);
  const char* no_number[] = {"CLEAN"};
  QRM_TEXCOORD untouched[4] = {};
  EXPECT_FALSE(bind_model_textures(untouched, 4, held.model, 0, no_number, 1));
  EXPECT_EQ(untouched[1].u, 0.0f);
  // A short destination keeps what lies inside it.
  QRM_TEXCOORD short_copy[2] = {};
  // Coordinate 3 falls outside the two entries and is skipped, but the call still reports success.
  EXPECT_TRUE(bind_model_textures(short_copy, 2, held.model, 0, muddy, 2));
  EXPECT_EQ(short_copy[1].u, 1.0f);
}

}  // namespace
