/*
 * Writes small models to files, loads them back and compares the result with the numbers put in. A
 * draft becomes a record, the record is written, and load_model returns a separate converted copy;
 * the record's contents and the loaded model are released by different functions. Other tests
 * cover the row order of the matrix product, the search for bones by name and the fatal exit on a
 * missing or malformed file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/labelled_allocator.h"
#include "model_fixtures.h"
#include "presentation/model_loader.h"

namespace {

// A model file in the test's own working folder.
std::string write_fixture(const std::string& name, const QRM_MODEL& model) {
  const std::filesystem::path path = std::filesystem::current_path() / "fixtures" / name;
  EXPECT_TRUE(write_qrm_file(path, model));
  return path.string();
}

// Puts one point into a vertex and into vectors 0, 3 and 4, so a single load shows which of them
// are converted. The caller frees the record's contents.
QRM_MODEL one_vertex_model(const VECTOR_3D& file_point) {
  QRM_MODEL model = small_draft(4).to_record();
  model.objects[0].vertices[0] = file_point;
  model.objects[0].vectors[3] = file_point;
  model.objects[0].vectors[4] = file_point;
  model.objects[0].vectors[0] = file_point;
  return model;
}

// The file's (x, y, z) becomes (-x, z, -y) times 2.54: 3 becomes y = 7.62 and 2 becomes z = -5.08.
TEST(ModelLoader, ConvertsFileInchesToEngineCentimetres) {
  QRM_MODEL written = one_vertex_model(VECTOR_3D(1, 2, 3));
  const std::string path = write_fixture("convert.qrm", written);
  free_model_contents(written);
  // Counted after the written record is freed, so any difference at the end comes from the loaded
  // models.
  const int32_t blocks_before = mem_block_count();
  QRM_MODEL* model = nullptr;
  load_model(path.c_str(), model);
  ASSERT_NE(model, nullptr);
  for (const VECTOR_3D& v : {model->objects[0].vertices[0], model->objects[0].vectors[3], model->objects[0].vectors[4]}) {
    EXPECT_NEAR(v.x, -2.54f, 1e-5f);
    EXPECT_NEAR(v.y, 7.62f, 1e-5f);
    EXPECT_NEAR(v.z, -5.08f, 1e-5f);
  }
  // Vectors 0 to 2 stay as read.
  EXPECT_EQ(model->objects[0].vectors[0], VECTOR_3D(1, 2, 3));
  // Loading again gives an independent record converted once.
  QRM_MODEL* second = nullptr;
  load_model(path.c_str(), second);
  EXPECT_NE(second, model);
  // A second conversion of the same data would give about -12.9 here.
  EXPECT_NEAR(second->objects[0].vertices[0].y, 7.62f, 1e-5f);
  free_model(second);
  free_model(model);
  free_model(nullptr);
  EXPECT_EQ(mem_block_count(), blocks_before);
}

// The draft takes points in engine space and to_record turns them into file space, so loading has
// to bring back the same numbers. The pivot returns as vector 3.
TEST(ModelLoader, GeneratedPointsLoadWhereTheyWereWanted) {
  MODEL_DRAFT draft = small_draft(4);
  draft.parts[0].vertices[3] = VECTOR_3D(-30, 175.5f, 12);
  draft.parts[0].pivot = VECTOR_3D(9, -5, 0);
  QRM_MODEL written = draft.to_record();
  const std::string path = write_fixture("wanted.qrm", written);
  free_model_contents(written);
  QRM_MODEL* model = nullptr;
  load_model(path.c_str(), model);
  const VECTOR_3D v = model->objects[0].vertices[3];
  EXPECT_NEAR(v.x, -30, 1e-4f);
  EXPECT_NEAR(v.y, 175.5f, 1e-4f);
  EXPECT_NEAR(v.z, 12, 1e-4f);
  EXPECT_NEAR(model->objects[0].vectors[3].x, 9, 1e-5f);
  EXPECT_NEAR(model->objects[0].vectors[3].y, -5, 1e-5f);
  free_model(model);
}

TEST(ModelLoader, AppliesAMatrixRowByRow) {
  MATRIX_3x3 m;
  m.set(1, 2, 3, 4, 5, 6, 7, 8, 9);
  VECTOR_3D v(1, 0, -1);
  EXPECT_EQ(&apply_matrix_to_vector(v, m), &v);
  // Each row times (1, 0, -1): 1 - 3, 4 - 6 and 7 - 9 all give -2. Reading by columns would give
  // -6 first. The vector is changed in place and returned.
  EXPECT_EQ(v, VECTOR_3D(-2, -2, -2));
}

TEST(ModelLoaderDeathTest, AMissingOrMalformedFileIsFatal) {
  // This style starts the test program afresh for each child instead of only forking it.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  QRM_MODEL* model = nullptr;
  EXPECT_EXIT(load_model("fixtures/missing.qrm", model), testing::ExitedWithCode(1), "File not found: fixtures/missing.qrm");
  const std::filesystem::path bad = std::filesystem::current_path() / "fixtures" / "bad.qrm";
  std::filesystem::create_directories(bad.parent_path());
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(bad, std::ios::binary) << "QRM\x04garbage";
  EXPECT_EXIT(load_model(bad.string().c_str(), model), testing::ExitedWithCode(1), "Couldn't load file: .*bad.qrm");
}

TEST(ModelLoader, FindsBonesByTheirFirstFourLettersAndUpperCasesPartNames) {
  MODEL_DRAFT draft = small_draft(4);
  draft.parts[0].part_name = "headgear";
  draft.parts[1].part_name = "HEA";
  QRM_MODEL model = draft.to_record();
  // The search also turns the part names it looks at into upper case, inside the model. "HEA" has
  // only three letters and can't match.
  EXPECT_EQ(find_model_bone(model, 9), 0);
  EXPECT_STREQ(model.objects[0].part_name, "HEADGEAR");
  EXPECT_EQ(find_model_bone(model, -1), -1);
  EXPECT_EQ(find_model_bone(model, MODEL_BONE_WEAPON), -1);
  EXPECT_EQ(find_model_bone(model, 19), -1);
  std::strcpy(model.objects[0].part_name, "HEA");
  EXPECT_EQ(find_model_bone(model, 9), 2);  // only the alternative "HEAD_HELMET" is left
  free_model_contents(model);
}

}  // namespace
