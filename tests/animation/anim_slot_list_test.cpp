/*
 * Checks the fixed list of clip slots without loading any clip: how many slots load a file or
 * mirror another, that a mirror leads straight to a loading slot, how many keys are trimmed from a
 * slot's clip, and that the text manifest names the same files as the list.
 */
#include "animation/anim_slot_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>

TEST(AnimSlotList, CountsLoadsFilesMirrorsAndRepeats) {
  int loads = 0;
  int mirrors = 0;
  std::set<std::pair<std::string, std::string>> files;
  for (const ANIM_SLOT_SOURCE& source : ANIM_SLOT_SOURCES) {
    if (source.mirror_of >= 0) {
      ++mirrors;
    } else {
      ++loads;
      files.emplace(source.folder, source.file);
    }
  }
  EXPECT_EQ(loads, 446);
  EXPECT_EQ(static_cast<int>(files.size()), 419);
  EXPECT_EQ(mirrors, 163);
  // The set keeps a file once however many slots load it, so the difference is the number of
  // repeated loads.
  EXPECT_EQ(loads - static_cast<int>(files.size()), 27);
}

TEST(AnimSlotList, MirrorsPointAtLoadingSlots) {
  for (int slot = 0; slot < ANIM_FILLED_SLOT_COUNT; ++slot) {
    const int source = ANIM_SLOT_SOURCES[slot].mirror_of;
    if (source < 0) continue;
    ASSERT_LT(source, ANIM_FILLED_SLOT_COUNT) << slot;
    EXPECT_LT(ANIM_SLOT_SOURCES[source].mirror_of, 0) << slot;
  }
}

TEST(AnimSlotList, MirrorTrimsShortenTheSourceClip) {
  EXPECT_EQ(anim_clip_keys_removed(259), 8);
  EXPECT_EQ(anim_clip_keys_removed(257), 0);
  EXPECT_EQ(anim_clip_keys_removed(233), 30);
  EXPECT_EQ(anim_clip_keys_removed(0), 0);
}

TEST(AnimSlotList, ManifestListNamesEveryClipFileOnce) {
  std::ifstream in(std::string(TRYZONE_SOURCE_DIR) + "/src/animation/data_files.txt");
  ASSERT_TRUE(in);
  std::set<std::string> listed;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // A match at position 0 means the line starts with the nine characters that substr(9) then
    // cuts off.
    ASSERT_EQ(line.rfind("required ", 0), 0u) << line;
    EXPECT_TRUE(listed.insert(line.substr(9)).second) << line;
  }
  std::set<std::string> files;
  for (const ANIM_SLOT_SOURCE& source : ANIM_SLOT_SOURCES) {
    if (source.mirror_of < 0) files.insert(std::string(ANIM_FOLDER_PREFIX) + source.folder + "/" + source.file);
  }
  EXPECT_EQ(listed, files);
}
