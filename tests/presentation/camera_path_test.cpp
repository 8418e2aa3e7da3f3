// Camera paths: files written by the generator's writer read back key for key, malformed files stop
// with an error naming them, playback interpolates between keys and holds at both ends, and the
// path controller turns and places a path around the view it started from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "presentation/camera_path.h"
#include "sample_data/camera_path_writer.h"
#include "support/program_run.h"

namespace {

// Keys as the generator builds them.
constexpr auto key_at = camera_path_key;

// Compares each component within 1e-4, which leaves room for rounding in interpolated and turned
// views. Values that come straight from a file are compared exactly instead. A failure is reported
// at these lines rather than at the caller, so the table-driven test adds a trace naming its row.
void expect_near(const VECTOR_3D& actual, const VECTOR_3D& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class CameraPathFile : public testing::Test {
 protected:
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = folder_.path() / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the returned path is opened for reading. Binary mode stops newline translation from altering
    // key bytes.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  std::string write_keys(const std::string& name, const std::vector<CAMERA_PATH_KEY>& keys) {
    return write(name, camera_path_file_bytes(keys));
  }

  TEMP_FOLDER folder_{"camera_path"};
};

// The gaps are uneven, 1 s and then 2 s, so interpolating by time differs from stepping by key
// number. At 2 s the path is (2 - 1) / (3 - 1) = 0.5 of the way from the second key to the third,
// which puts the eye at (15, 6, -5).
const std::vector<CAMERA_PATH_KEY> three_keys = {
    key_at(0.0f, {0, 10, -20}, {0, 0, 0}),
    key_at(1.0f, {10, 8, -10}, {1, 0, 0}),
    key_at(3.0f, {20, 4, 0}, {3, 2, 0}),
};

TEST_F(CameraPathFile, ReadsBackEveryKeyTheWriterWrote) {
  const std::vector<uint8_t> bytes = camera_path_file_bytes(three_keys);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(CAMERA_PATH_HEADER_BYTES + 3 * CAMERA_PATH_KEY_BYTES));
  CAMERA_PATH path(write("three.cfk", bytes).c_str());
  // Loading leaves the path finished but already posed on its first key; it moves only after
  // restart_camera_path.
  EXPECT_EQ(path.finished, 1);
  EXPECT_EQ(path.current_key, path.first_key);
  expect_near(path.eye, three_keys[0].eye);
  expect_near(path.target, three_keys[0].target);
  const CAMERA_PATH_KEY* key = path.first_key;
  for (const CAMERA_PATH_KEY& expected : three_keys) {
    // Must stop the test here, because a list that ends early would be dereferenced on the next
    // line. The check after the loop catches the opposite case, a list with extra keys.
    ASSERT_NE(key, nullptr);
    // Exact equality holds because the floats pass through the file bit for bit.
    EXPECT_EQ(key->time, expected.time);
    EXPECT_EQ(key->eye, expected.eye);
    EXPECT_EQ(key->target, expected.target);
    key = key->next;
  }
  EXPECT_EQ(key, nullptr);
  VECTOR_3D last;
  path.get_path_last_eye(last);
  EXPECT_EQ(last, three_keys[2].eye);
  path.get_path_last_target(last);
  EXPECT_EQ(last, three_keys[2].target);
}

TEST_F(CameraPathFile, TakesAFullPoolAndIgnoresTheTwoHeaderWords) {
  std::vector<CAMERA_PATH_KEY> keys;
  // Each key's z is its own index, so reading back the pool size minus one as the last z shows
  // that no key was dropped.
  for (int i = 0; i < CAMERA_PATH_POOL_KEYS; ++i) keys.push_back(key_at(0.01f * i, {0, 5, static_cast<float>(i)}, {0, 0, 0}));
  std::vector<uint8_t> bytes = camera_path_file_bytes(keys);
  // Overwrites bytes 0 to 7 only. The key count starts at byte 8 and has to stay intact for the
  // file to load.
  std::memset(bytes.data(), 0x7f, 8);
  CAMERA_PATH path(write("full.cfk", bytes).c_str());
  VECTOR_3D last;
  path.get_path_last_eye(last);
  EXPECT_EQ(last.z, static_cast<float>(CAMERA_PATH_POOL_KEYS - 1));
}

// Stores the value low byte first, so -3 becomes fd ff ff ff. Shifting the unsigned form keeps the
// result well defined for negative values. A failed range check returns from this helper alone:
// the test is marked failed, but its caller carries on with unpatched bytes.
void put_int(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
  ASSERT_LE(at + 4, bytes.size());
  uint8_t* p = bytes.data() + at;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

void put_float(std::vector<uint8_t>& bytes, size_t at, float value) {
  // Copying the bits, rather than converting the value, lets a NaN reach the file as a NaN.
  int32_t bits;
  std::memcpy(&bits, &value, 4);
  put_int(bytes, at, bits);
}

TEST_F(CameraPathFile, StopsWithTheFileNamedOnAMalformedFile) {
  const std::vector<uint8_t> good = camera_path_file_bytes(three_keys);
  struct CASE {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<CASE> cases;
  cases.push_back({"empty.cfk", {}, "shorter than its header"});
  cases.push_back({"header.cfk", std::vector<uint8_t>(good.begin(), good.begin() + 8), "shorter than its header"});
  // One byte short of the 96 that three keys need (12 + 3 * 28), while the header still promises
  // three.
  cases.push_back({"cut.cfk", std::vector<uint8_t>(good.begin(), good.end() - 1), "shorter than its key count"});
  std::vector<uint8_t> bytes = good;
  // The next four cases patch only the count in the same buffer, so each replaces the one before.
  // The key cases start again from the good bytes, since a bad count would be reported first.
  put_int(bytes, 8, 0);
  cases.push_back({"none.cfk", bytes, "no keys"});
  put_int(bytes, 8, -3);
  cases.push_back({"negative.cfk", bytes, "no keys"});
  // The file holds bytes for three keys only, so expecting the pool message also fixes the order
  // of checks: the pool limit comes before the file length.
  put_int(bytes, 8, CAMERA_PATH_POOL_KEYS + 1);
  cases.push_back({"many.cfk", bytes, "more keys than the pool holds"});
  // This count times 28 bytes does not fit in 32 bits, so it has to be refused before a size
  // worked out from it is relied on.
  put_int(bytes, 8, 0x7fffffff);
  cases.push_back({"huge.cfk", bytes, "more keys than the pool holds"});
  bytes = good;
  // Offset 48: past the header and the first key, then 8 bytes into the second key, beyond its
  // time.
  put_float(bytes, 12 + 28 + 8, std::numeric_limits<float>::quiet_NaN());
  cases.push_back({"nan.cfk", bytes, "not a number"});
  bytes = good;
  // Offset 68 is the third key's time. 0.5 falls before the second key's 1.0; equal times are
  // accepted, as the playback test shows.
  put_float(bytes, 12 + 2 * 28, 0.5f);
  cases.push_back({"backwards.cfk", bytes, "before the previous one"});
  for (const CASE& c : cases) {
    const std::string path = write(c.name, c.bytes);
    // The constructor ends the process on a bad file, so it runs in a child process, whose exit
    // code and error output are matched. The pattern requires both the file name and the reason in
    // brackets.
    EXPECT_EXIT(CAMERA_PATH{path.c_str()}, testing::ExitedWithCode(1),
                std::string("Couldn't load file: .*") + c.name + " \\(.*" + c.reason)
        << c.name;
  }
  const std::string missing = (folder_.path() / "absent.cfk").string();
  EXPECT_EXIT(CAMERA_PATH{missing.c_str()}, testing::ExitedWithCode(1), "File not found: .*absent.cfk");
}

TEST_F(CameraPathFile, PlaysBetweenKeysAndHoldsAtBothEnds) {
  const std::string three = write_keys("three.cfk", three_keys);
  const std::string late = write_keys("late.cfk", {key_at(1.0f, {0, 10, 0}, {0, 0, 0}), key_at(2.0f, {10, 10, 0}, {0, 0, 10})});
  const std::string same = write_keys("same.cfk", {key_at(0.0f, {0, 5, 0}, {0, 0, 0}), key_at(0.0f, {4, 5, 0}, {0, 0, 4}),
                                                   key_at(2.0f, {8, 5, 0}, {0, 0, 8})});
  struct CASE {
    const char* what;
    const std::string* file;
    float speed;
    std::vector<float> steps;
    VECTOR_3D eye;
    VECTOR_3D target;
    uint8_t finished;
  };
  // Path time is the sum of the steps times the speed: 0.5 + 0.5 at speed 2 reaches 2 s, the same
  // view as two steps of 1 s at speed 1. Landing exactly on the last key leaves finished at 0;
  // only passing it sets 1. Of two keys at one time the later wins, so their zero-length gap must
  // never be divided by. The steps are exact in binary, so the boundary rows do not hang on
  // rounding.
  const std::vector<CASE> cases = {
      {"at a key", &three, 1.0f, {1.0f}, {10, 8, -10}, {1, 0, 0}, 0},
      {"between keys", &three, 1.0f, {1.0f, 1.0f}, {15, 6, -5}, {2, 1, 0}, 0},
      {"a quarter in", &three, 1.0f, {0.25f}, {2.5f, 9.5f, -17.5f}, {0.25f, 0, 0}, 0},
      {"on the last key", &three, 1.0f, {3.0f}, {20, 4, 0}, {3, 2, 0}, 0},
      {"past the last key", &three, 1.0f, {3.5f}, {20, 4, 0}, {3, 2, 0}, 1},
      {"twice the speed", &three, 2.0f, {0.5f, 0.5f}, {15, 6, -5}, {2, 1, 0}, 0},
      {"paused", &three, 1.0f, {0.5f, 0.0f, 0.0f}, {5, 9, -15}, {0.5f, 0, 0}, 0},
      {"before the first key", &late, 1.0f, {0.5f}, {0, 10, 0}, {0, 0, 0}, 0},
      {"two keys at one time", &same, 1.0f, {0.0f}, {4, 5, 0}, {0, 0, 4}, 0},
  };
  for (const CASE& c : cases) {
    CAMERA_PATH path(c.file->c_str());
    // Required before stepping, because a freshly loaded path counts as finished and a finished
    // path ignores time.
    path.restart_camera_path(c.speed);
    for (float dt : c.steps) path.advance_camera_path(dt);
    SCOPED_TRACE(c.what);
    VECTOR_3D eye;
    VECTOR_3D target;
    path.get_path_eye(eye);
    path.get_path_target(target);
    expect_near(eye, c.eye);
    expect_near(target, c.target);
    EXPECT_EQ(path.finished, c.finished);
  }
}

TEST_F(CameraPathFile, AOneKeyPathFinishesOnItsFirstStepAndAFinishedPathStandsStill) {
  CAMERA_PATH path(write_keys("one.cfk", {key_at(0.0f, {1, 2, 3}, {4, 5, 6})}).c_str());
  path.restart_camera_path(1.0f);
  EXPECT_EQ(path.finished, 0);
  // The only key is at 0 s, so any positive step passes the end.
  path.advance_camera_path(0.02f);
  EXPECT_EQ(path.finished, 1);
  expect_near(path.eye, {1, 2, 3});
  const float time = path.time;
  // A whole second more must not move the clock of a finished path.
  path.advance_camera_path(1.0f);
  EXPECT_EQ(path.time, time);
}

class PathController : public CameraPathFile {
 protected:
  // Sets the shared camera globals that the controller reads and writes. The view looks along +z
  // over the ground, which needs no turn for a path that also ends along +z. The field of view
  // starts at 1.0 so that a change made by start shows up.
  void SetUp() override {
    camera_eye = VECTOR_3D(20, 5, -10);
    camera_target = VECTOR_3D(20, 0, 0);
    camera_fov = 1.0f;
    camera_tick_seconds = 0.02f;
  }
  // The tick length is global, so it is put back to zero for tests outside this fixture; the view
  // is set afresh by each SetUp.
  void TearDown() override { camera_tick_seconds = 0.0f; }
};

TEST_F(PathController, MirrorsAfterTheTurnAndAddsTheStartTarget) {
  const std::string file = write_keys("one.cfk", {key_at(0.0f, {3, 10, 5}, {3, 10, 15})});
  MAX_PATH_CONTROLLER controller;
  // The third argument turns on the mirroring in z. With no turn needed, the key's eye (3, 10, 5)
  // becomes (3, 10, -5), and adding the start target (20, 0, 0) gives (23, 10, -5).
  controller.load(file.c_str(), 1.0f, 1, 0);
  EXPECT_EQ(controller.name_string, "Max Path Controller: " + file);
  controller.active = 1;
  controller.start();
  // start itself sets the field of view to a quarter of pi, 45 degrees, before any update.
  EXPECT_NEAR(camera_fov, 0.7853982f, 1e-6f);
  controller.update();
  expect_near(camera_eye, {23, 10, -5});
  expect_near(camera_target, {23, 10, -15});
  EXPECT_EQ(controller.is_settled(), 1);
}

TEST_F(PathController, EndsLookingTheWayTheCameraLookedAroundThePointItLookedAt) {
  // The camera looks along +x at (10, 0, 0); the path ends behind its origin looking along +z.
  camera_eye = VECTOR_3D(0, 5, 0);
  camera_target = VECTOR_3D(10, 0, 0);
  // The turn carries +z onto +x, so the last eye (0, 4, -10) becomes (-10, 4, 0), and adding the
  // start target (10, 0, 0) gives (0, 4, 0). Heights are unaffected by the turn.
  const std::string file = write_keys("swing.cfk", {key_at(0.0f, {10, 12, 0}, {0, 0, 0}), key_at(1.0f, {0, 4, -10}, {0, 1, 0})});
  MAX_PATH_CONTROLLER controller;
  controller.load(file.c_str(), 1.0f, 0, 0);
  controller.active = 1;
  controller.start();
  EXPECT_EQ(controller.is_settled(), 0);
  // The path lasts 1 s at 0.02 s a tick, so about 50 updates finish it. The limit of 60 keeps a
  // controller that never settles from hanging the test.
  for (int i = 0; i < 60 && !controller.is_settled(); ++i) controller.update();
  EXPECT_EQ(controller.is_settled(), 1);
  expect_near(camera_eye, {0, 4, 0});
  expect_near(camera_target, {10, 1, 0});
}

TEST_F(PathController, ACameraLookingStraightDownStillGivesAFiniteView) {
  // Eye and target share x and z, so the look direction has no length along the ground and gives
  // no heading. Dividing by that length would spread NaN into the view; the test asks only for
  // finite numbers, not for a particular heading.
  camera_eye = VECTOR_3D(5, 30, 5);
  camera_target = VECTOR_3D(5, 0, 5);
  MAX_PATH_CONTROLLER controller;
  controller.load(write_keys("three.cfk", three_keys).c_str(), 1.0f, 0, 0);
  controller.start();
  controller.update();
  for (float value : {camera_eye.x, camera_eye.y, camera_eye.z, camera_target.x, camera_target.y, camera_target.z}) {
    EXPECT_TRUE(std::isfinite(value));
  }
}

TEST_F(PathController, ShutdownLetsGoOfThePathAndTheName) {
  MAX_PATH_CONTROLLER controller;
  controller.load(write_keys("three.cfk", three_keys).c_str(), 1.0f, 0, 0);
  controller.active = 1;
  controller.start();
  // Stopping part way through counts as settled, so nothing waits for the rest of the path.
  controller.stop();
  EXPECT_EQ(controller.is_settled(), 1);
  controller.shutdown();
  EXPECT_EQ(controller.path, nullptr);
  EXPECT_TRUE(controller.name_string.empty());
  EXPECT_EQ(controller.active, 0);
  // With nothing loaded it has nothing to play and leaves the view alone.
  const VECTOR_3D eye = camera_eye;
  // The path is null by now, so update has to cope without one.
  controller.update();
  EXPECT_EQ(camera_eye, eye);
  EXPECT_EQ(controller.is_settled(), 1);
}

TEST(CameraPathNames, NumbersInFourDigitsWithTheVariantBeforeTheNumber) {
  EXPECT_EQ(camera_path_file_name(CAMERA_PATH_SET::scrum, 1), "data\\cameras\\scrums\\scrum_camera_0001.cfk");
  EXPECT_EQ(camera_path_file_name(CAMERA_PATH_SET::line_out_flipped, 10),
            "data\\cameras\\line_outs\\line_camera_flipped_0010.cfk");
  EXPECT_EQ(camera_path_file_name(CAMERA_PATH_SET::intro, 1), "data\\cameras\\intro\\intro_camera_0001.cfk");
}

// Every path the cameras can ask for is in the generated tree, reads, stays above the pitch and
// ends looking along +z of its own frame.
TEST(CameraPathTree, EveryPathReadsAndEndsLookingAlongItsFrame) {
  const std::filesystem::path previous = std::filesystem::current_path();
  // Checked before the change of directory, which throws if the folder is absent.
  ASSERT_TRUE(std::filesystem::exists(TRYZONE_DATA_DIR)) << "the sample tree is built with the project";
  // Path names are relative, and the working directory belongs to the whole process, so it is
  // restored at the end. The checks from here on are EXPECTs, which do not return early, so a
  // failed one still reaches that line.
  std::filesystem::current_path(TRYZONE_DATA_DIR);
  int files = 0;
  for (int32_t set = 0; set < CAMERA_PATH_SET_COUNT; ++set) {
    for (int32_t n = 1; n <= CAMERA_PATH_NAME_TABLE[set].count; ++n) {
      const std::string name = camera_path_file_name(static_cast<CAMERA_PATH_SET>(set), n);
      SCOPED_TRACE(name);
      CAMERA_PATH path(name.c_str());
      ++files;
      // Starting below zero lets the first key sit at 0 s. The strict comparison asks more of
      // generated paths than the reader does, since the reader accepts equal times.
      float time = -1.0f;
      for (const CAMERA_PATH_KEY* key = path.first_key; key != nullptr; key = key->next) {
        EXPECT_GT(key->time, time);
        EXPECT_GE(key->eye.y, 1.0f);
        time = key->time;
      }
      VECTOR_3D eye;
      VECTOR_3D target;
      path.get_path_last_eye(eye);
      path.get_path_last_target(target);
      // The intro's last key looks along +x with no z part, while those of the other sets look
      // along +z with no x part.
      if (static_cast<CAMERA_PATH_SET>(set) == CAMERA_PATH_SET::intro) {
        EXPECT_NEAR(target.z - eye.z, 0.0f, 1e-3f);
        EXPECT_GT(target.x - eye.x, 0.0f);
      } else {
        EXPECT_NEAR(target.x - eye.x, 0.0f, 1e-3f);
        EXPECT_GT(target.z - eye.z, 0.0f);
      }
    }
  }
  // Fixes the total over all sets, so adding or removing a path in the name table means changing
  // this number too.
  EXPECT_EQ(files, 41);
  std::filesystem::current_path(previous);
}

// Played from the intro camera's start view and mirrored in z, the intro lands on its held view.
TEST(CameraPathTree, TheIntroEndsOnTheIntroCamerasHeldView) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(TRYZONE_DATA_DIR);
  MAX_PATH_CONTROLLER controller;
  controller.load(camera_path_file_name(CAMERA_PATH_SET::intro, 1).c_str(), 1.0f, 1, 0);
  // The view has to be in place before start, which places the path around it. The target is the
  // origin, so nothing is added to the played positions.
  camera_eye = VECTOR_3D(0.0f, 25.0f, -65.0f);
  camera_target = VECTOR_3D(0.0f, 0.0f, 0.0f);
  controller.active = 1;
  controller.start();
  // One step of 1000 s runs past the last key, so a single update lands on the final view. The
  // value is global and is reset below.
  camera_tick_seconds = 1000.0f;
  controller.update();
  EXPECT_TRUE(controller.is_settled());
  // The match-run test of the intro expects this same held view, so the two sets of numbers have
  // to change together.
  const float eye[3] = {0.0f, 15.0f, -31.0f};
  const float target[3] = {0.0f, 2.0f, 32.0f};
  const float played_eye[3] = {camera_eye.x, camera_eye.y, camera_eye.z};
  const float played_target[3] = {camera_target.x, camera_target.y, camera_target.z};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(played_eye[i], eye[i], 1e-4f) << i;
    EXPECT_NEAR(played_target[i], target[i], 1e-4f) << i;
  }
  controller.shutdown();
  camera_tick_seconds = 0.0f;
  std::filesystem::current_path(previous);
}

}  // namespace
