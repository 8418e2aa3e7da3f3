/*
 * Generates the clip files twice into two folders and compares them byte for byte, so a generator
 * whose output varies from one call to the next fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "animation/anim_slot_list.h"
#include "sample_data/anim_clips_plan.h"

namespace {

std::vector<char> bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ClipGenerator, TwoGenerationsAreByteIdentical) {
  const std::filesystem::path a = std::filesystem::absolute("generation_a");
  const std::filesystem::path b = std::filesystem::absolute("generation_b");
  // Leftovers of an interrupted run would otherwise be counted and compared.
  std::filesystem::remove_all(a);
  std::filesystem::remove_all(b);
  ASSERT_TRUE(write_clip_files(a));
  ASSERT_TRUE(write_clip_files(b));
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(a)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::filesystem::path other = b / std::filesystem::relative(entry.path(), a);
    // A file absent from b reads as an empty vector, so it differs from a's unless that is empty
    // too.
    ASSERT_EQ(bytes_of(entry.path()), bytes_of(other)) << entry.path();
  }
  EXPECT_EQ(files, 419);
  std::filesystem::remove_all(a);
  std::filesystem::remove_all(b);
}
