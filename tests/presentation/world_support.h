// Plumbing of the stadium world, world frame and looks tests: a private copy of the sample tree
// entered with the display started on a renderer, the file log read back, squad records made up
// for looks, and everything the world and the looks hold given back between tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "match_model/settings_seam.h"
#include "match_model/squad.h"
#include "presentation/match_sources.h"
#include "presentation/match_world.h"
#include "presentation/player_looks.h"
#include "scene_support.h"

namespace world_test {

// The sample tree (without the clips, which nothing here reads) under the scene fixture.
class WORLD_FIXTURE {
 public:
  void start(int32_t software) {
    ASSERT_FALSE(scene.tree.path().empty());
    for (const char* part : {"game/data/pgfs", "game/data/qrms", "game/data/stadia", "game/data/textures"}) {
      std::filesystem::create_directories(scene.tree.path() / part);
      copy_data_tree(scene.tree.path(), part);
    }
    scene.start(software);
    match_world.settings = VENUE_SETTINGS{};
  }
  void stop() {
    if (is_software() != 0) {
      free_venue_sw();
    } else {
      free_venue();
    }
    clear_carrier_packet();
    install_settings_seam(nullptr);
    install_replay_sources(nullptr);
    match_world.settings = VENUE_SETTINGS{};
    scene.stop();
  }
  std::filesystem::path root() const { return scene.tree.path(); }
  scene_test::SCENE_FIXTURE scene;
};

// TRYZONE_FILE_LOG pointed at a fresh file for the test's lifetime; the paths opened so far.
class FILE_LOG {
 public:
  explicit FILE_LOG(const std::filesystem::path& path) : path_(path) {
    std::filesystem::remove(path_);
    setenv("TRYZONE_FILE_LOG", path_.c_str(), 1);
  }
  ~FILE_LOG() { unsetenv("TRYZONE_FILE_LOG"); }
  std::set<std::string> opened() const {
    std::set<std::string> paths;
    std::ifstream in(path_);
    std::string line;
    const std::string prefix = "read opened ";
    while (std::getline(in, line)) {
      if (line.rfind(prefix, 0) == 0) paths.insert(line.substr(prefix.size()));
    }
    return paths;
  }
  std::set<std::string> failed() const {
    std::set<std::string> paths;
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
      if (line.find(" failed ") != std::string::npos) paths.insert(line);
    }
    return paths;
  }
  void clear() const { std::filesystem::remove(path_); }

 private:
  std::filesystem::path path_;
};

// A squad record with looks and a body.
inline void make_person(SQUAD_PLAYER& record, int32_t team_id, int32_t height_cm, int32_t weight_kg) {
  record.team_id = team_id;
  record.height_cm = height_cm;
  record.weight_kg = static_cast<uint8_t>(weight_kg);
  record.face_texture = 2;
  record.facial_hair = 0;
  record.skin = 0;
  record.hair_colour = 1;
  record.hair_length = 2;
  record.headgear = 0;
  record.kit_state = 0;
}

}  // namespace world_test
