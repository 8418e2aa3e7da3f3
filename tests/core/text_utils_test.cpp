/*
 * Checks the helpers for C strings at their edges, mostly through tables of input and expected
 * result.
 */
#include <gtest/gtest.h>

#include "core/text_utils.h"

TEST(TextUtils, DuplicateCopiesOrPassesNull) {
  char* copy = string_duplicate("player_med");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "player_med");
  // The caller owns the copy and frees it with delete[].
  delete[] copy;
  EXPECT_EQ(string_duplicate(nullptr), nullptr);
}

TEST(TextUtils, StartsWithNeedsALongerText) {
  struct CASE {
    const char* text;
    const char* prefix;
    int result;
  };
  // The text must be strictly longer than the prefix: equal strings give 0, even two empty ones,
  // yet an empty prefix matches a non-empty text.
  const CASE cases[] = {
      {"player_med", "player", 1}, {"player", "player_med", 0}, {"player", "player", 0},
      {"player", "", 1},           {"", "", 0},                  {"Player_med", "player", 0},
  };
  for (const CASE& c : cases) EXPECT_EQ(string_starts_with(c.text, c.prefix), c.result) << c.text << " " << c.prefix;
}

TEST(TextUtils, WordIndexMatchesWholeWordsWithoutCase) {
  struct CASE {
    const char* word;
    int index;
  };
  // Words count from 0; a part of a word, as "tor" or "eck" of "torso" and "neck", gives -1.
  const CASE cases[] = {{"head", 0}, {"NECK", 1}, {"Torso", 2}, {"tor", -1}, {"torsos", -1}, {"eck", -1}};
  for (const CASE& c : cases) EXPECT_EQ(word_index("head neck torso", c.word), c.index) << c.word;
  EXPECT_EQ(word_index(nullptr, "a"), -1);
  EXPECT_EQ(word_index("a", nullptr), -1);
}
