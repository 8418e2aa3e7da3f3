// anim_inspect DIR            loads the animation table from the data tree in DIR and prints its counts
// anim_inspect DIR --slot N   also shows slot N: kind, keys, length, total turn, root displacement
// anim_inspect DIR --check    also checks every clip against the rules the sample clips keep
// anim_inspect DIR --gait / --turns / --derived   also prints the tables built from the clips
// anim_inspect DIR --catch    also prints the catch predictors and the chain predictors 0-6
// anim_inspect DIR --contact-fit   also shows how each contact row fits its clips (--check checks it too)
// anim_inspect DIR --kicks / --officials   also prints the kick foot points, the officials' ends
// anim_inspect DIR --set-pieces   also prints the pack lengths, bind offsets, lineout predictors and lifter points
//                                          and their pull-ups' predicted and real travel
// The exit code is non-zero on any violation or bad argument; a broken clip stops the load itself.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "anim_inspect/clip_checks.h"
#include "anim_inspect/contact_fit_report.h"
#include "anim_inspect/derived_report.h"
#include "anim_inspect/pass_catch_report.h"
#include "animation/anim_table.h"
#include "animation/skeleton.h"
#include "animation/skeleton_model_seam.h"
#include "presentation/model_loader.h"
#include "tool_support/tool_main.h"

namespace {

void print_counts() {
  int filled = 0, loads = 0, mirrors = 0;
  std::set<std::string> files;
  for (int slot = 0; slot < ANIM_SLOT_COUNT; ++slot) {
    const ANIM_SLOT& s = anim_slot(slot);
    if (s.clip == nullptr) continue;
    ++filled;
    if (s.owns_clip) {
      ++loads;
      files.insert(std::string(ANIM_SLOT_SOURCES[slot].folder) + "/" + ANIM_SLOT_SOURCES[slot].file);
    } else {
      ++mirrors;
    }
  }
  std::printf("%d slots, %d filled, %d loads, %d files, %d mirrors, %d repeated loads\n", ANIM_SLOT_COUNT, filled, loads,
              static_cast<int>(files.size()), mirrors, loads - static_cast<int>(files.size()));
}

void print_slot(int slot) {
  const ANIM_SLOT& s = anim_slot(slot);
  if (s.clip == nullptr) {
    std::printf("slot %d: empty\n", slot);
    return;
  }
  const VECTOR_3D d = anim_root_displacement(slot);
  std::printf("slot %d: kind %d, %d keys, %.4f s, total turn %.4f rad (%.1f deg), root displacement (%.3f, %.3f, %.3f) m",
              slot, s.clip->kind, s.clip->key_count, anim_get_end_time(s.clip), s.total_turn,
              s.total_turn * 57.29578f, d.x, d.y, d.z);
  if (s.mirrored) std::printf(", mirror of %d", ANIM_SLOT_SOURCES[slot].mirror_of);
  std::printf("\n");
}


int anim_inspect_main(int argc, char** argv) {
  const char* dir = nullptr;
  int slot = -1;
  bool check = false;
  bool gait = false;
  bool turns = false;
  bool derived = false;
  bool catches = false;
  bool contact_fit = false;
  bool kicks = false;
  bool officials = false;
  bool set_pieces = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) {
      check = true;
    } else if (std::strcmp(argv[i], "--gait") == 0) {
      gait = true;
    } else if (std::strcmp(argv[i], "--turns") == 0) {
      turns = true;
    } else if (std::strcmp(argv[i], "--derived") == 0) {
      derived = true;
    } else if (std::strcmp(argv[i], "--catch") == 0) {
      catches = true;
    } else if (std::strcmp(argv[i], "--contact-fit") == 0) {
      contact_fit = true;
    } else if (std::strcmp(argv[i], "--kicks") == 0) {
      kicks = true;
    } else if (std::strcmp(argv[i], "--officials") == 0) {
      officials = true;
    } else if (std::strcmp(argv[i], "--set-pieces") == 0) {
      set_pieces = true;
    } else if (std::strcmp(argv[i], "--slot") == 0 && i + 1 < argc) {
      char* end = nullptr;
      slot = static_cast<int>(std::strtol(argv[++i], &end, 10));
      if (*end != '\0' || slot < 0 || slot >= ANIM_SLOT_COUNT) {
        std::fprintf(stderr, "anim_inspect: slot must be 0 to %d\n", ANIM_SLOT_COUNT - 1);
        return 2;
      }
    } else if (dir == nullptr && argv[i][0] != '-') {
      dir = argv[i];
    } else {
      dir = nullptr;
      break;
    }
  }
  if (dir == nullptr) {
    std::fprintf(stderr, "usage: anim_inspect DIR [--slot N] [--check] [--gait] [--turns] [--derived] [--catch] [--contact-fit]"
                         " [--kicks] [--officials] [--set-pieces]\n");
    return 2;
  }
  std::error_code error;
  std::filesystem::current_path(dir, error);
  if (error) {
    std::fprintf(stderr, "anim_inspect: cannot enter %s\n", dir);
    return 2;
  }
  install_bone_offset_reader(read_model_bone_offsets);
  anim_table_load();
  print_counts();
  if (slot >= 0) print_slot(slot);
  bool tables_ok = true;
  if (gait) tables_ok = print_gait_table() && tables_ok;
  if (turns) tables_ok = print_turn_table() && tables_ok;
  if (derived) tables_ok = print_derived_tables() && tables_ok;
  if (catches) tables_ok = print_catch_predictors() && tables_ok;
  if (contact_fit) {
    const std::vector<std::string> broken = check_contact_fit(true);
    std::printf("%d contact rules broken\n", static_cast<int>(broken.size()));
    tables_ok = broken.empty() && tables_ok;
  }
  if (kicks) tables_ok = print_kick_points() && tables_ok;
  if (officials) tables_ok = print_official_travel() && tables_ok;
  if (set_pieces) tables_ok = print_set_piece_tables() && tables_ok;
  if (!check) return tables_ok ? 0 : 1;
  std::vector<std::string> violations = check_clips();
  for (const std::string& v : check_pass_catch_clips()) violations.push_back(v);
  for (const std::string& v : check_contact_fit(false)) violations.push_back("contact " + v);
  for (const std::string& v : violations) std::printf("%s\n", v.c_str());
  std::printf("%d violations\n", static_cast<int>(violations.size()));
  return violations.empty() && tables_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("anim_inspect", [&] { return anim_inspect_main(argc, argv); });
}
