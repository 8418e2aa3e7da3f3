/*
 * Checks the allocator's block, byte and chunk counters against blocks that each test gets from
 * mem_alloc and keeps in the fixture's vector. Each fixture test starts from an empty heap and
 * ends by freeing what it still holds, so a record lost on the way shows up in the teardown. The
 * fatal cases run inside EXPECT_EXIT, in a child process, and leave this process's heap alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/labelled_allocator.h"

using testing::ExitedWithCode;

namespace {

class LabelledAllocator : public testing::Test {
 protected:
  // The record chain only shows its shape from an empty heap.
  void SetUp() override { ASSERT_EQ(mem_block_count(), 0); }
  // An empty heap still counts one chunk, so the expected chunk count here is 1 and not 0.
  void TearDown() override {
    for (void* block : blocks) mem_free(block);
    EXPECT_EQ(mem_block_count(), 0);
    EXPECT_EQ(mem_byte_total(), 0);
    EXPECT_EQ(mem_chunk_count(), 1);
  }
  void allocate(int count, int32_t size = 8) {
    for (int i = 0; i < count; ++i) blocks.push_back(mem_alloc(size, "test block"));
  }
  void free_at(size_t index) {
    mem_free(blocks[index]);
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(index));
  }
  std::vector<void*> blocks;
};

}  // namespace

// The chunk count follows blocks / 256 + 1: the 256th block already adds a chunk, before a 257th
// asks for one. 255 gives 1, 256 gives 2, and 255 + 1 + 256 = 512 gives 3.
TEST_F(LabelledAllocator, FullChunkGrowsTheChainAndOneFreeReleasesIt) {
  allocate(255);
  EXPECT_EQ(mem_chunk_count(), 1);
  allocate(1);
  EXPECT_EQ(mem_block_count(), 256);
  EXPECT_EQ(mem_chunk_count(), 2);
  free_at(0);
  EXPECT_EQ(mem_block_count(), 255);
  EXPECT_EQ(mem_chunk_count(), 1);
  allocate(1);
  EXPECT_EQ(mem_chunk_count(), 2);
  allocate(256);
  EXPECT_EQ(mem_chunk_count(), 3);
}

TEST_F(LabelledAllocator, MiddleFreeKeepsEveryOtherBlockFindable) {
  std::vector<int32_t> sizes;
  for (int32_t i = 0; i < 600; ++i) {
    blocks.push_back(mem_alloc(i + 1, "sized block"));
    sizes.push_back(i + 1);
  }
  int32_t total = 600 * 601 / 2;
  EXPECT_EQ(mem_byte_total(), total);
  // Frees on both sides of the chunk boundaries shift rows across them.
  for (size_t index : {size_t{300}, size_t{10}, size_t{255}, size_t{511}}) {
    // Indexes refer to the list as already shortened: after 300 and 10 are gone, index 255 is the
    // block of 257 bytes, and 511 then is the one of 515. The total goes 180300, 179999, 179988,
    // 179731, 179216.
    total -= sizes[index];
    sizes.erase(sizes.begin() + static_cast<std::ptrdiff_t>(index));
    free_at(index);
    EXPECT_EQ(mem_byte_total(), total);
  }
  EXPECT_EQ(mem_block_count(), 596);
  EXPECT_EQ(mem_chunk_count(), 3);
  // The rest go newest first, then oldest first; each must still be found.
  while (blocks.size() > 300) free_at(blocks.size() - 1);
  while (!blocks.empty()) free_at(0);
}

TEST_F(LabelledAllocator, ByteTotalFollowsSizes) {
  allocate(1, 100);
  allocate(1, 28);
  EXPECT_EQ(mem_byte_total(), 128);
  free_at(0);
  EXPECT_EQ(mem_byte_total(), 28);
}

TEST_F(LabelledAllocator, ZeroByteRequestGetsItsOwnBlock) {
  allocate(2, 0);
  EXPECT_NE(blocks[0], nullptr);
  EXPECT_NE(blocks[0], blocks[1]);
  EXPECT_EQ(mem_block_count(), 2);
  EXPECT_EQ(mem_byte_total(), 0);
}

TEST(LabelledAllocatorDeath, UnknownAddressIsFatal) {
  static int never_allocated;
  EXPECT_EXIT(mem_free(&never_allocated), ExitedWithCode(1), "Error: Error freeing memory");
}

TEST(LabelledAllocatorDeath, SecondFreeIsFatal) {
  EXPECT_EXIT(
      {
        void* block = mem_alloc(16, "freed twice");
        mem_free(block);
        mem_free(block);
      },
      ExitedWithCode(1), "Error: Error freeing memory");
}

TEST(LabelledAllocatorDeath, NegativeSizeIsAnAllocationFailure) {
  EXPECT_EXIT(mem_alloc(-1, "negative"), ExitedWithCode(1), "Error: insufficient free memory");
}
