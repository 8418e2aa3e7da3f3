/*
 * Checks the text and name lookups against known entries in English and French, then the raw table
 * beneath them. The lookups take only an index and read the language from game_settings, so a test
 * sets that global before a call and has to leave it at English for the tests after it.
 * in_language does both for the table-driven cases. The later tests read STRING_TABLE_ROWS
 * directly to fix the layout that the lookups depend on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "front_end/game_settings.h"
#include "front_end/string_table.h"
#include "front_end/string_table_data.h"

namespace {

enum LANGUAGE { ENGLISH = 0, FRENCH = 1 };

// The text is copied into a string before the language goes back to 0, so the result does not hang
// on the global any more.
std::string in_language(int language, const char* (*lookup)(int), int index) {
  game_settings.language = language;
  const std::string text = lookup(index);
  game_settings.language = 0;
  return text;
}

// One row serves every lookup, as they share a signature; what only names the lookup in a failure
// message.
struct TEXT_CASE {
  const char* (*lookup)(int);
  const char* what;
  int index;
  const char* english;
  const char* french;
};

// Entries with no French of their own must give the English text in both languages. Kick-off times
// run in half hours from 12:00, so index 3 is 13:30 and index 18 is 21:00. The literal "\xe9" "e"
// is split because a hex escape would take the following e as another digit.
TEST(StringTable, TextsAndNamesInBothLanguages) {
  const TEXT_CASE cases[] = {
      {string_text, "string", 0, "Temp", "Oui"},
      {string_text, "string", 1, "Xolo Tryzone", "Xolo Tryzone"},  // no French of its own
      {string_text, "string", 2, "", ""},
      {string_text, "string", 4, "Done", "OK"},
      {string_text, "string", 16, "Off", "Sans"},
      {string_text, "string", 206, "Camera Selection", "Choix cam\xe9ra"},
      {string_text, "string", 216, "Quit Tryzone", "Quitter Xolo Tryzone"},
      {string_text, "string", 329, "Exit Training?", "Quitter l'Entra\xeenement ?"},
      {string_text, "string", 355, "Press a key to reassign", "Press a key to reassign"},
      {team_name, "team", 3, "England", "Angleterre"},
      {team_name, "team", 10, "New Zealand", "Nouvelle-Z\xe9lande"},
      {team_name, "team", 20, "XO All Stars", "XO All Stars"},
      {team_long_name, "long", 4, "Fiji", "L'\xe9quipe des Fidji"},
      {team_long_name, "long", 20, "XO All Stars", "XO All Stars"},
      {team_short_name, "short", 13, "S Africa", "Afr. du Sud"},
      {team_short_name, "short", 3, "England", "Angleterre"},
      {position_name, "position", 7, "No 8", "No 8"},
      {position_name, "position", 8, "Scrum half", "Demi de m\xeal\xe9" "e"},
      {position_name, "position", 22, "Unselected 1", "Non s\xe9lectionn\xe9 1"},
      {position_name, "position", 29, "Unselected 8", "Non s\xe9lectionn\xe9 8"},
      {venue_name, "venue", 21, "Twickenham", "Twickenham"},
      {kickoff_time_text, "kick-off", 0, "12:00", "12:00"},
      {kickoff_time_text, "kick-off", 3, "13:30", "13:30"},
      {kickoff_time_text, "kick-off", 18, "21:00", "21:00"},
  };
  for (const TEXT_CASE& c : cases) {
    EXPECT_EQ(in_language(ENGLISH, c.lookup, c.index), c.english) << c.what << " " << c.index;
    EXPECT_EQ(in_language(FRENCH, c.lookup, c.index), c.french) << c.what << " " << c.index;
  }
}

// The indexes are negative or past the end, such as 356 after the last string 355. The answer must
// be a pointer to an empty text, not null, since in_language builds a std::string from it.
TEST(StringTable, OutsideATableIsAnEmptyText) {
  const TEXT_CASE cases[] = {
      {string_text, "string", -1, "", ""},       {string_text, "string", 356, "", ""},
      {team_name, "team", 21, "", ""},           {team_long_name, "long", -5, "", ""},
      {team_short_name, "short", 21, "", ""},    {position_name, "position", 30, "", ""},
      {venue_name, "venue", 23, "", ""},
      {kickoff_time_text, "kick-off", 19, "", ""},
  };
  for (const TEXT_CASE& c : cases) {
    EXPECT_EQ(in_language(ENGLISH, c.lookup, c.index), "") << c.what << " " << c.index;
    EXPECT_EQ(in_language(FRENCH, c.lookup, c.index), "") << c.what << " " << c.index;
  }
}

TEST(StringTable, TheLeftAltTextEndsInATab) {
  EXPECT_EQ(std::string(string_text(43)), "Left Alt\t");
}

TEST(StringTable, TextsAreWindows1252Bytes) {
  game_settings.language = FRENCH;
  const char* camera = string_text(206);
  game_settings.language = ENGLISH;
  // camera is read after the language has changed back and must still be the French text: the
  // pointer leads to the entry itself, not to something worked out again.
  EXPECT_NE(std::strchr(camera, '\xe9'), nullptr);
  // The ? stands for the accented letter, so both sides are 12 bytes; as UTF-8 the text would be
  // 13.
  EXPECT_EQ(std::strlen(camera), std::strlen("Choix cam?ra"));  // one byte, not a UTF-8 pair
}

TEST(StringTable, EveryRowIsTerminatedWithinItsHalf) {
  for (int id = 0; id < STRING_TABLE_ROW_COUNT; ++id) {
    for (int language = 0; language < 2; ++language) {
      // memchr is held to the size of one half, so a text without a terminator fails here instead
      // of being found to end in the next one.
      const char* text = STRING_TABLE_ROWS[id][language];
      EXPECT_NE(std::memchr(text, 0, STRING_TABLE_TEXT_BYTES), nullptr) << id << " " << language;
    }
  }
  // Rows lie one after another: id n in language l at byte (2n + l) * 256.
  const char* base = &STRING_TABLE_ROWS[0][0][0];
  // For id 206 in French that is byte 413 * 256 = 105728, which also fixes each half at 256 bytes
  // with no gap between rows.
  EXPECT_EQ(STRING_TABLE_ROWS[206][1] - base, (206 * 2 + 1) * 256);
}

TEST(StringTable, EveryIdHasAnEnglishTextButTheBlankRow) {
  for (int id = 0; id < STRING_ID_COUNT; ++id) {
    // Comparing the two conditions checks both ways: row 2 must be blank and no other row may be.
    EXPECT_EQ(std::strlen(string_text(id)) == 0, id == 2) << id;
  }
}

TEST(StringTable, LookupsReadTheLanguageAtEachCall) {
  game_settings.language = FRENCH;
  // Copied at once, so the French text can be compared after the language has changed.
  const std::string before = string_text(5);
  game_settings.language = ENGLISH;
  EXPECT_EQ(before, "Annuler");
  EXPECT_STREQ(string_text(5), "Cancel");
  // A language word other than French reads English rather than past the pair.
  game_settings.language = 7;
  EXPECT_STREQ(string_text(5), "Cancel");
  EXPECT_STREQ(team_name(5), "France");
  game_settings.language = ENGLISH;
}

}  // namespace
