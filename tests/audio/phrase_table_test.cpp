// The built-in phrase table and the phrase groups built from it before the generator is seeded.
#include "audio/phrase_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/phrase_groups.h"
#include "audio/pre_seed_initialisers.h"
#include "audio/sfx_bank.h"
#include "core/labelled_allocator.h"
#include "core/random.h"

namespace {

// Left out of the count of distinct names below, though its entries still count towards the total
// and the kinds.
constexpr int32_t VENUE_CODES_GROUP = 848;

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Walks the whole table once and compares its totals with fixed numbers, so a lost, added or moved
// entry shows up even where no single name is checked.
TEST(PhraseTable, HoldsItsGroupsNamesAndKinds) {
  static_assert(PHRASE_GROUP_COUNT == 851 && PHRASE_NAME_COUNT == 2877);
  int32_t names = 0;
  int32_t single_empty = 0;
  int32_t resident_groups = 0;
  int32_t resident_slots = 0;
  std::vector<int32_t> more_names_than_slots;
  std::map<int32_t, int32_t> kinds;
  std::set<std::string> distinct;
  std::set<std::string> name_bearing;
  for (int32_t g = 0; g < PHRASE_GROUP_COUNT; ++g) {
    const int32_t count = phrase_variant_count(g);
    ASSERT_GE(count, 1) << g;
    names += count;
    if (count == 1 && phrase_name(g, 0)->name[0] == '\0') ++single_empty;
    const int32_t resident = phrase_resident_count(g);
    ASSERT_LE(resident, count) << g;
    if (resident > 0) {
      ++resident_groups;
      resident_slots += resident;
      // Only groups with at least one resident slot are considered. Those with more names than
      // slots are listed by id, in rising order.
      if (count > resident) more_names_than_slots.push_back(g);
    }
    for (int32_t v = 0; v < count; ++v) {
      const PHRASE_NAME& n = *phrase_name(g, v);
      // The length must be below the field's size, which leaves room for the terminating zero.
      ASSERT_LT(std::strlen(n.name), sizeof n.name);
      if (n.kind != 0) ++kinds[n.kind];
      // The kind is counted above this skip, so the kinds add up to 266 entries while the set of
      // names bearing a kind holds 265.
      if (g == VENUE_CODES_GROUP || n.name[0] == '\0') continue;
      distinct.insert(n.name);
      if (n.kind != 0) name_bearing.insert(n.name);
    }
  }
  EXPECT_EQ(names, 2877);
  EXPECT_EQ(kinds, (std::map<int32_t, int32_t>{{1, 147}, {2, 35}, {5, 17}, {6, 23}, {7, 5}, {9, 29}, {10, 1}, {13, 9}}));
  EXPECT_EQ(single_empty, 30);
  EXPECT_EQ(resident_groups, 79);
  EXPECT_EQ(resident_slots, 326);
  EXPECT_EQ(more_names_than_slots, (std::vector<int32_t>{42, 58, 61, 67, 82, 87, 107, 123, 172, 182, 206, 211, 232,
                                                         240, 305, 440, 441, 447, 450}));
  EXPECT_EQ(distinct.size(), 2762u);
  EXPECT_EQ(name_bearing.size(), 265u);
  std::set<std::string> folded;
  // Two names differing only in case would fold into one and make this set smaller than the other.
  for (const std::string& n : distinct) folded.insert(lower(n));
  EXPECT_EQ(folded.size(), distinct.size()) << "two names differ only by case";
  EXPECT_TRUE(distinct.count("P_01_19(1)"));
}

TEST(PhraseTable, IndexedGroupsKeepTheirVariantOrder) {
  // Distances along the pitch, variant 6 the empty one.
  const std::vector<std::string> distances = {"P_01_28", "P_01_29", "P_01_30", "P_01_31", "P_01_32",
                                              "P_01_33", "",        "P_01_34", "P_01_35", "P_01_36"};
  ASSERT_EQ(phrase_variant_count(13), 10);
  for (int32_t v = 0; v < 10; ++v) EXPECT_EQ(phrase_name(13, v)->name, distances[static_cast<size_t>(v)]) << v;
  EXPECT_STREQ(phrase_name(373, 5)->name, "P_12_10togo_01");
  EXPECT_STREQ(phrase_name(4, 21)->name, "PR_22_B");
  EXPECT_STREQ(phrase_name(3, 13)->name, "PR_fback_C");
  ASSERT_EQ(phrase_variant_count(VENUE_CODES_GROUP), 22);
  int32_t codes = 0;
  for (int32_t v = 0; v < 22; ++v) codes += phrase_name(VENUE_CODES_GROUP, v)->name[0] != '\0' ? 1 : 0;
  EXPECT_EQ(codes, 11);
  // Group 0 has a single variant, so index 1 is already past its end and gives null. Likewise 851
  // is one past the last group id and counts no variants.
  EXPECT_EQ(phrase_name(0, 1), nullptr);
  EXPECT_EQ(phrase_variant_count(851), 0);
}

TEST(PhraseTable, GroupsDrawTheirFirstRotationsInIdOrderBeforeTheBank) {
  random_seed(1);
  std::vector<int32_t> draws;
  // Draws one value more than there are groups: the last one is for the thunder interval.
  for (int32_t i = 0; i <= PHRASE_GROUP_COUNT; ++i) draws.push_back(random_int());
  // The first two values that the Microsoft C runtime's rand gives for seed 1.
  EXPECT_EQ(draws[0], 41);
  EXPECT_EQ(draws[1], 18467);

  const int32_t blocks_before = mem_block_count();
  // Seeding again makes the initialisers draw the same sequence as the list above.
  random_seed(1);
  run_pre_seed_initialisers();
  for (int32_t g = 0; g < PHRASE_GROUP_COUNT; ++g) {
    ASSERT_NE(phrase_groups[g], nullptr) << g;
    const int32_t count = phrase_variant_count(g);
    // Group g must use draw number g, so one extra or missing draw would shift every later group.
    // Group 13 has ten variants, so its rotation is the last digit of its draw.
    EXPECT_EQ(phrase_groups[g]->rotation, draws[static_cast<size_t>(g)] % count) << g;
    EXPECT_EQ(phrase_groups[g]->variant_count, count);
    EXPECT_EQ(phrase_groups[g]->resident_count, phrase_resident_count(g));
    for (int32_t v = 0; v < count; ++v) EXPECT_EQ(phrase_groups[g]->slots[v].sample, PHRASE_SLOT_NOT_LOADED);
  }
  // The draw after the last group's, reduced to 0 to 5, which shows that the bank is initialised
  // after the groups.
  EXPECT_EQ(sfx_bank.thunder_interval, draws[PHRASE_GROUP_COUNT] % 6);
  // A second build gives the first one's slot arrays back; release gives back every one.
  const int32_t built = mem_block_count();
  run_pre_seed_initialisers();
  EXPECT_EQ(mem_block_count(), built);
  release_phrase_groups();
  EXPECT_EQ(phrase_groups[13], nullptr);
  // Not an exact match, because groups built before this test were in the first count and have now
  // been released too.
  EXPECT_LE(mem_block_count(), blocks_before);
  // The groups are global and were just released, so they are built again for whatever runs next
  // in this process.
  build_phrase_groups();
}

}  // namespace
