/*
 * Checks how a squad gets in and out of a file. A squad is written with squad_bytes and read back
 * by read_dat or, from a sheet of labelled lines, by read_text; load_squad_file chooses the reader
 * by the file's extension and puts the result in one of two shared slots, which the calls by team
 * id then search. A load that fails must leave the slot as it was. The tests on files set up a
 * SCOPED_TEAM_FOLDER before writing, and those that predict random values seed the shared source
 * again before each run they compare.
 */
#include "match_model/team_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/random.h"
#include "match_model/settings_seam.h"
#include "match_model/team_fixture.h"

namespace {

constexpr const char* SCOTLAND = "data\\teams\\scotland.dat";
constexpr const char* HOSTILE = "data\\teams\\hostile.dat";

// Offset of the player count: the header, then three texts of a length word and their bytes.
size_t count_offset(const std::vector<uint8_t>& b) {
  // Holds for well-formed bytes only, so a case that spoils something must ask for the offset
  // first. The header is seven words; the title "Rt title" then takes 4 + 9 bytes, its closing
  // zero counted, and ends at 41.
  size_t at = 28;
  for (int i = 0; i < 3; ++i) at += 4 + static_cast<size_t>(le32(b, at));
  return at;
}

// The loaded squad is written again and compared with the first bytes, so a stored field that
// read_dat dropped or changed would show even where no line below names it.
TEST(TeamFile, TwoPlayerRoundTripIsByteForByte) {
  SQUAD squad;
  fill_small_squad(squad, 3, "Rt");
  const std::vector<uint8_t> bytes = squad_bytes(squad);
  EXPECT_EQ(le32(bytes, 0), 3976);
  EXPECT_EQ(le32(bytes, 4), 0);
  EXPECT_EQ(le32(bytes, 8), 0);
  EXPECT_EQ(le32(bytes, 12), 0);
  EXPECT_EQ(le32(bytes, 16), 4);   // ranking
  EXPECT_EQ(le32(bytes, 20), 3);   // team id
  EXPECT_EQ(le32(bytes, 24), 1);   // kicker slot
  EXPECT_EQ(le32(bytes, 28), static_cast<int32_t>(std::strlen("Rt title") + 1));
  EXPECT_EQ(std::memcmp(&bytes[32], "Rt title", 9), 0);
  const size_t count_at = count_offset(bytes);
  EXPECT_EQ(le32(bytes, count_at), 2);
  EXPECT_EQ(le32(bytes, count_at + 4), 84);

  // The record image at its fixed offsets, pads and text words zero.
  const size_t image = count_at + 8;
  EXPECT_EQ(le32(bytes, image + 0), 3);
  // Player 0 is Amberley, who comes before Brookfield by surname. The stored 1 therefore differs
  // from what sorting would give, and the last check below can tell a kept position from a
  // computed one.
  EXPECT_EQ(bytes[image + 4], 1);     // sort position
  // Stray pad bytes or live text pointers would make two writes of the same squad differ.
  for (size_t pad : {5, 6, 7, 13, 14, 15, 34, 35, 82, 83}) EXPECT_EQ(bytes[image + pad], 0) << pad;
  for (size_t word : {8, 40, 44, 48}) EXPECT_EQ(le32(bytes, image + word), 0) << word;
  EXPECT_EQ(bytes[image + 12], 0);    // footedness of player 0
  EXPECT_EQ(le32(bytes, image + 16), 180);
  EXPECT_EQ(bytes[image + 20], 90);
  EXPECT_EQ(bytes[image + 21], 40);
  EXPECT_EQ(bytes[image + 33], 52);
  EXPECT_EQ(le32(bytes, image + 36), 0);
  EXPECT_EQ(le32(bytes, image + 60), 3);
  EXPECT_EQ(le32(bytes, image + 68), 13);
  EXPECT_EQ(bytes[image + 81], 0);
  EXPECT_EQ(le32(bytes, image + 84), static_cast<int32_t>(std::strlen("Rt Zed Amberley") + 1));

  SQUAD loaded;
  ASSERT_TRUE(loaded.read_dat(bytes.data(), static_cast<int32_t>(bytes.size())));
  EXPECT_EQ(squad_bytes(loaded), bytes);
  EXPECT_STREQ(loaded.players[1].name, "Rt Ann Brookfield");
  EXPECT_STREQ(loaded.players[1].third_text, "Rt 1.2.1970");
  EXPECT_EQ(loaded.players[1].headgear, 1);
  EXPECT_EQ(loaded.player_count, 2);
  // The file's sort positions are kept, not recomputed.
  EXPECT_EQ(loaded.players[0].sort_position, 1);
}

// A null text goes out as length 1 and a lone zero byte, since a length of 0 is refused on
// reading. It therefore comes back as an empty text, not as null.
TEST(TeamFile, MissingTextIsWrittenEmpty) {
  SQUAD squad;
  fill_small_squad(squad, 5, "Nt");
  replace_text(squad.title, nullptr);
  replace_text(squad.players[0].second_text, nullptr);
  const std::vector<uint8_t> bytes = squad_bytes(squad);
  EXPECT_EQ(le32(bytes, 28), 1);
  EXPECT_EQ(bytes[32], 0);
  SQUAD loaded;
  ASSERT_TRUE(loaded.read_dat(bytes.data(), static_cast<int32_t>(bytes.size())));
  EXPECT_STREQ(loaded.title, "");
  EXPECT_STREQ(loaded.players[0].second_text, "");
}

struct HOSTILE_CASE {
  const char* what;
  void (*spoil)(std::vector<uint8_t>&);
};

TEST(TeamFile, HostileFilesLoadNothingAndLeaveTheSlot) {
  // A squad holds 47 players, so 48 is one too many. 26 bytes end inside the last header word,
  // which starts at 24; count_offset(b) + 4 keeps the count but not the record size after it. The
  // case without a zero overwrites the title's last byte, here at 32 + 9 - 1 = 40.
  const HOSTILE_CASE cases[] = {
      {"magic 3977", [](std::vector<uint8_t>& b) { put_le32(b, 0, 3977); }},
      {"count 48", [](std::vector<uint8_t>& b) { put_le32(b, count_offset(b), 48); }},
      {"count 255", [](std::vector<uint8_t>& b) { put_le32(b, count_offset(b), 255); }},
      {"text length 0", [](std::vector<uint8_t>& b) { put_le32(b, 28, 0); }},
      {"text length huge", [](std::vector<uint8_t>& b) { put_le32(b, 28, 0x7fffffff); }},
      {"negative text length", [](std::vector<uint8_t>& b) { put_le32(b, 28, -5); }},
      {"text without its zero", [](std::vector<uint8_t>& b) { b[32 + static_cast<size_t>(le32(b, 28)) - 1] = 'x'; }},
      {"player text past the end",
       [](std::vector<uint8_t>& b) { put_le32(b, count_offset(b) + 8 + 84, static_cast<int32_t>(b.size())); }},
      {"truncated inside the header", [](std::vector<uint8_t>& b) { b.resize(26); }},
      {"truncated after the header", [](std::vector<uint8_t>& b) { b.resize(count_offset(b) + 4); }},
      {"truncated in the last text", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }},
      {"record word 83", [](std::vector<uint8_t>& b) { put_le32(b, count_offset(b) + 4, 83); }},
      {"empty file", [](std::vector<uint8_t>& b) { b.clear(); }},
  };
  SCOPED_TEAM_FOLDER folder("hostile");
  SQUAD scotland;
  fill_small_squad(scotland, 12, "Sc");
  write_bytes(SCOTLAND, squad_bytes(scotland));
  SQUAD england;
  fill_small_squad(england, 3, "En");
  const std::vector<uint8_t> good = squad_bytes(england);

  for (const HOSTILE_CASE& c : cases) {
    // Reloaded on each pass, so that every case starts with a full slot 0 whose bytes can be
    // compared afterwards.
    ASSERT_NE(load_squad_file(SCOTLAND, 0), nullptr);
    const std::vector<uint8_t> before = squad_bytes(*squad_for_side(0));
    std::vector<uint8_t> spoilt = good;
    c.spoil(spoilt);
    write_bytes(HOSTILE, spoilt);
    EXPECT_EQ(load_squad_file(HOSTILE, 0), nullptr) << c.what;
    EXPECT_EQ(squad_bytes(*squad_for_side(0)), before) << c.what;
    EXPECT_EQ(squad_for_side(0)->team_id, 12) << c.what;
    // Into an empty slot: it stays empty.
    EXPECT_EQ(load_squad_file(HOSTILE, 1), nullptr) << c.what;
    EXPECT_TRUE(squad_for_side(1)->is_empty()) << c.what;
  }
  // The unspoilt file loads.
  write_bytes(HOSTILE, good);
  EXPECT_EQ(load_squad_file(HOSTILE, 0), squad_for_side(0));
  EXPECT_EQ(squad_for_side(0)->team_id, 3);
}

TEST(TeamFile, MissingFileOrUnknownFormLoadsNothing) {
  SCOPED_TEAM_FOLDER folder("missing");
  EXPECT_EQ(load_squad_file("data\\teams\\nobody.dat", -1), nullptr);
  EXPECT_EQ(load_default_team_squad(3, -1), nullptr);
  EXPECT_EQ(load_team_squad(99, -1), nullptr);
  SQUAD squad;
  fill_small_squad(squad, 3, "Xx");
  // The bytes are a good squad file, so only the extension can be the cause of the refusal.
  write_bytes("data\\teams\\england.bin", squad_bytes(squad));
  EXPECT_EQ(load_squad_file("data\\teams\\england.bin", -1), nullptr);
  EXPECT_TRUE(squad_for_side(0)->is_empty());
  EXPECT_TRUE(squad_for_side(1)->is_empty());
}

// Slot -1 means the first empty one: team 1 goes to slot 0 and team 3 to slot 1. With both taken
// the next load is refused instead of replacing a squad, and naming slot 2 does not help.
TEST(TeamFile, SlotsFillFirstEmptyAndRefuseWhenFull) {
  SCOPED_TEAM_FOLDER folder("slots");
  SQUAD squad;
  fill_small_squad(squad, 3, "En");
  write_bytes("data\\teams\\england.dat", squad_bytes(squad));
  fill_small_squad(squad, 1, "Au");
  write_bytes("data\\teams\\australia.dat", squad_bytes(squad));
  EXPECT_EQ(load_default_team_squad(1, -1), squad_for_side(0));
  EXPECT_EQ(load_default_team_squad(3, -1), squad_for_side(1));
  EXPECT_EQ(load_default_team_squad(3, -1), nullptr);
  EXPECT_EQ(load_default_team_squad(3, 2), nullptr);
  EXPECT_EQ(find_team_squad(3), squad_for_side(1));
  EXPECT_STREQ(squad_name(1), "Au side");
}

TEST(TeamFile, SavingReplacesTheUserFileOnlyWhenWritten) {
  SCOPED_TEAM_FOLDER folder("save");
  SQUAD squad;
  fill_small_squad(squad, 3, "Old");
  const std::vector<uint8_t> old_bytes = squad_bytes(squad);
  write_bytes("data\\user_teams\\england.dat", old_bytes);
  ASSERT_NE(load_team_squad(3, 0), nullptr);
  // Changed in memory only, so that the old and the new file differ and the comparison can tell
  // which one is on disk.
  replace_text(squad_for_side(0)->title, "New title");
  // A folder where the temporary file would go makes the write fail: the old file stays.
  std::filesystem::create_directories("data/user_teams/england.dat.tmp");
  EXPECT_FALSE(save_team_squad(3));
  EXPECT_EQ(read_bytes("data\\user_teams\\england.dat"), old_bytes);
  std::filesystem::remove("data/user_teams/england.dat.tmp");

  EXPECT_TRUE(save_team_squad(3));
  EXPECT_EQ(read_bytes("data\\user_teams\\england.dat"), squad_bytes(*squad_for_side(0)));
  EXPECT_FALSE(std::filesystem::exists("data/user_teams/england.dat.tmp"));
  EXPECT_FALSE(save_team_squad(7));  // no such squad loaded
}

TEST(TeamFile, ByIdCallsWithoutTheSquadAnswerNone) {
  SCOPED_TEAM_FOLDER folder("by_id");
  SQUAD_PLAYER_REF ref{};
  // 3 is a proper id whose squad is not loaded, while -1, 21 and 255 lie outside the ids that have
  // a file. All must get the empty answer of each call: 0, false, null or -1.
  for (int32_t id : {-1, 3, 20, 21, 255}) {
    EXPECT_EQ(squad_player_count(id), 0);
    EXPECT_FALSE(get_squad_player_ref(id, 0, ref));
    EXPECT_EQ(squad_player_name(id, 0), nullptr);
    EXPECT_EQ(squad_player_last_text(id, 0), nullptr);
    EXPECT_EQ(squad_name(id), nullptr);
    EXPECT_EQ(squad_get_kicker(id), -1);
    EXPECT_FALSE(squad_set_kicker(id, 3));
    EXPECT_EQ(squad_player_position(id, 0), -1);
    EXPECT_FALSE(squad_swap_players(id, 0, 1));
    EXPECT_EQ(squad_mark_player(id, 0, -1), nullptr);
    EXPECT_FALSE(squad_player_marked(id, 0));
    EXPECT_FALSE(save_team_squad(id));
    free_team_squad(id);
  }
  SQUAD squad;
  fill_small_squad(squad, 3, "En");
  write_bytes("data\\user_teams\\england.dat", squad_bytes(squad));
  ASSERT_NE(load_team_squad(3, 1), nullptr);
  EXPECT_EQ(squad_player_count(3), 2);
  // 47 is the first index past a full squad. The swap must refuse even though its other index is
  // good.
  for (int32_t player : {-1, 47, 1000}) {
    EXPECT_EQ(squad_player_name(3, player), nullptr);
    EXPECT_FALSE(get_squad_player_ref(3, player, ref));
    EXPECT_FALSE(squad_swap_players(3, 0, player));
    EXPECT_FALSE(squad_set_kicker(3, player));
    EXPECT_EQ(squad_mark_player(3, player, 1), nullptr);
  }
  EXPECT_EQ(squad_player_name(3, 0, 5), nullptr);  // no slot 5
}

TEST(TeamFile, ByIdCallsReachTheLoadedSquad) {
  SCOPED_TEAM_FOLDER folder("by_id_loaded");
  SQUAD squad;
  fill_small_squad(squad, 3, "En");
  write_bytes("data\\user_teams\\england.dat", squad_bytes(squad));
  ASSERT_EQ(load_team_squad(3, 1), squad_for_side(1));
  SQUAD_PLAYER_REF ref{};
  ASSERT_TRUE(get_squad_player_ref(3, 1, ref));
  EXPECT_EQ(ref.team_id, 3);
  EXPECT_EQ(ref.sort_position, 0);
  EXPECT_STREQ(squad_player_name(3, 1, 1), "En Ann Brookfield");
  EXPECT_STREQ(squad_player_last_text(3, 0), "En 1.2.1970");
  EXPECT_EQ(squad_player_position(3, 1), 1);
  EXPECT_TRUE(squad_set_kicker(3, 0));
  EXPECT_EQ(squad_get_kicker(3), 0);
  // The exchange moves whole records, so index 0 now holds Brookfield with squad_index 1, and the
  // mark set next on index 1 falls on Amberley.
  ASSERT_TRUE(squad_swap_players(3, 0, 1));
  EXPECT_STREQ(squad_player_name(3, 0), "En Ann Brookfield");
  EXPECT_EQ(squad_for_side(1)->players[0].squad_index, 1);  // moves with the record
  EXPECT_EQ(squad_mark_player(3, 1, -1), &squad_for_side(1)->players[1]);
  EXPECT_TRUE(squad_player_marked(3, 1));
  EXPECT_FALSE(squad_player_marked(3, 0));
  free_team_squad(3);
  EXPECT_TRUE(squad_for_side(1)->is_empty());
  // An emptied squad has kicker 47, an index that squad_set_kicker refuses, so no player is left
  // named as the kicker.
  EXPECT_EQ(squad_for_side(1)->kicker_slot, 47);
  EXPECT_EQ(squad_for_side(1)->title, nullptr);
}

// Without a settings seam the first name is used. A language that has no name gives null and does
// not fall back to another, so a caller has to expect null.
TEST(TeamFile, DisplayNameFollowsTheLanguage) {
  // Static so that the hook, a lambda without captures, can read it while the test changes it.
  static int32_t language = 0;
  static const SETTINGS_SEAM seam = [] {
    SETTINGS_SEAM t{};
    t.current_language = [] { return language; };
    t.home_team_id = [] { return -1; };
    t.away_team_id = [] { return -1; };
    return t;
  }();
  SQUAD squad;
  fill_small_squad(squad, 3, "En");
  EXPECT_STREQ(squad.display_name(), "En side");
  install_settings_seam(&seam);
  language = 1;
  EXPECT_STREQ(squad.display_name(), "En equipe");
  language = 2;
  EXPECT_EQ(squad.display_name(), nullptr);
  install_settings_seam(nullptr);
  EXPECT_STREQ(squad.display_name(), "En side");
}

struct HEIGHT_CASE {
  const char* text;
  int32_t cm;
};

TEST(TeamFile, HeightsInAllThreeForms) {
  // The size of a lone number picks the unit: 2 is metres (200), 6 is feet (72 inches * 2.54 =
  // 182.88, so 183) and 185 is centimetres. Two numbers are feet and inches: 6 2 is 74 * 2.54 =
  // 187.96, rounded to 188. Empty, oversized and not-a-number texts give 0.
  const HEIGHT_CASE cases[] = {
      {"1.85", 185}, {"6 2", 188}, {"185", 185}, {"2", 200},  {"1.7", 170}, {"5'11\"", 180},
      {"6", 183},    {"198.6", 199}, {"", 0},    {"1e30", 0}, {"99999999999", 0}, {"nan", 0},
  };
  for (const HEIGHT_CASE& c : cases) EXPECT_EQ(parse_height(c.text), c.cm) << c.text;
}

// One player's lines in the order read_text expects them, mixing quoted and plain values. The
// order matters: the 13 ratings share one label, so only their place tells them apart.
std::string player_lines(const char* name, const char* height, const char* foot, const char* hair_colour) {
  std::string s = std::string("Name,\"") + name + "\"\n";
  s += std::string("Height,") + height + "\nWeight,101\nFoot," + foot + "\n";
  for (int r = 0; r < 13; ++r) s += "Rating," + std::to_string(50 + r) + "\n";
  s += "Position,8\nClub,Riverside\nBorn,\"3.4.1975\"\n";
  s += std::string("Hair,short\nColour,") + hair_colour + "\nSkin,Pacific\nBeard,TASHE\nFace,PACIFIC2\nHead,Band\n";
  return s;
}

const char* const HEADER = "Title\tA side that runs\nEnglish\tTestland\nFrench\t\"Testlande\"\nRanking\t6\nId\t3\nKicker\t1\n";

bool read_text_squad(SQUAD& squad, const std::string& text) {
  return squad.read_text(text.data(), static_cast<int32_t>(text.size()));
}

// The keywords come in mixed case, so matching must not depend on one style, and an empty Foot
// counts as right. The sheet has no line for a profile, so a fixed text fills it.
TEST(TeamFile, TextFormReadsHeaderAndPlayers) {
  std::string text = HEADER;
  text += player_lines("Bo Zimmer", "1.91", "Left", "Ginger");
  text += "\t\n,,\n\n";  // skipped between values
  text += player_lines("Al Zimmer", "6 2", "right", "BLACK");
  text += player_lines("Cy Abbot", "178", "", "blonde");
  // The value Squad where a name is due ends the sheet, whatever its label; the line after it must
  // not become a player.
  text += "End,Squad\nName,Never Read\n";
  SQUAD squad;
  ASSERT_TRUE(read_text_squad(squad, text));
  EXPECT_STREQ(squad.title, "A side that runs");
  EXPECT_STREQ(squad.name_by_language[0], "Testland");
  EXPECT_STREQ(squad.name_by_language[1], "Testlande");
  EXPECT_EQ(squad.ranking, 6);
  EXPECT_EQ(squad.team_id, 3);
  EXPECT_EQ(squad.kicker_slot, 1);
  ASSERT_EQ(squad.player_count, 3);
  const SQUAD_PLAYER& bo = squad.players[0];
  EXPECT_STREQ(bo.name, "Bo Zimmer");
  EXPECT_EQ(bo.team_id, 3);
  EXPECT_EQ(bo.height_cm, 191);
  EXPECT_EQ(bo.weight_kg, 101);
  EXPECT_EQ(bo.footedness, 0);
  EXPECT_EQ(bo.ratings[0], 50);
  EXPECT_EQ(bo.ratings[12], 62);
  // The sheet counts positions from 1 and the record from 0, so 8 becomes 7.
  EXPECT_EQ(bo.position, 7);
  EXPECT_STREQ(bo.second_text, "Riverside");
  EXPECT_STREQ(bo.profile, "No Profile");
  EXPECT_STREQ(bo.third_text, "3.4.1975");
  EXPECT_EQ(bo.hair_length, 2);
  EXPECT_EQ(bo.hair_colour, 3);
  EXPECT_EQ(bo.skin, 3);
  EXPECT_EQ(bo.facial_hair, 1);
  EXPECT_EQ(bo.face_texture, 13);
  EXPECT_EQ(bo.headgear, 1);
  EXPECT_EQ(squad.players[1].height_cm, 188);
  EXPECT_EQ(squad.players[1].footedness, 1);
  EXPECT_EQ(squad.players[2].footedness, 1);
  EXPECT_EQ(squad.players[2].hair_colour, 0);
  // Surname order, the full name breaking the tie: Abbot, Al Zimmer, Bo Zimmer.
  EXPECT_EQ(squad.players[2].sort_position, 0);
  EXPECT_EQ(squad.players[1].sort_position, 1);
  EXPECT_EQ(squad.players[0].sort_position, 2);
}

TEST(TeamFile, TextFormWithCrLfLinesAndCommaTails) {
  std::string text = HEADER;
  text += player_lines("Di Crane", "1.80", "L", "brown");
  std::string crlf;
  // Each line feed gets a carriage return before it. If the reader kept that, the last value on a
  // line, such as the title, would carry it and fail its check.
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // The extra commas must not hide the end mark, or Squad would begin a second player.
  crlf += "Name,Squad,,\r\n";
  SQUAD squad;
  ASSERT_TRUE(read_text_squad(squad, crlf));
  EXPECT_STREQ(squad.title, "A side that runs");
  EXPECT_STREQ(squad.name_by_language[1], "Testlande");
  ASSERT_EQ(squad.player_count, 1);
  EXPECT_STREQ(squad.players[0].name, "Di Crane");
  EXPECT_STREQ(squad.players[0].third_text, "3.4.1975");
  EXPECT_EQ(squad.players[0].hair_colour, 1);
  EXPECT_EQ(squad.players[0].headgear, 1);
}

TEST(TeamFile, TextFormStopsAtTheEndOrAtAFullSquad) {
  std::string text = HEADER;
  // 50 players are offered and 47 taken: the surplus is dropped and the read still succeeds.
  for (int i = 0; i < 50; ++i) text += player_lines(("P" + std::to_string(i) + " Surname").c_str(), "1.80", "R", "BROWN");
  SQUAD squad;
  ASSERT_TRUE(read_text_squad(squad, text));
  EXPECT_EQ(squad.player_count, 47);

  std::string unfinished = HEADER;
  unfinished += player_lines("Ed Fell", "1.80", "R", "BROWN");
  // This player stops after his height, so he is dropped whole. The squad object is the one just
  // filled with 47, so the count of 1 also shows that a read replaces the old players.
  unfinished += "Name,Half Written\nHeight,1.8\n";
  ASSERT_TRUE(read_text_squad(squad, unfinished));
  EXPECT_EQ(squad.player_count, 1);
  EXPECT_STREQ(squad.players[0].name, "Ed Fell");

  // A header cut short loads nothing.
  SQUAD kept;
  fill_small_squad(kept, 9, "Kp");
  EXPECT_FALSE(read_text_squad(kept, "Title\tOnly\nEnglish\tThis\n"));
  EXPECT_EQ(kept.team_id, 9);
  EXPECT_STREQ(kept.title, "Kp title");
}

TEST(TeamFile, UnknownKeywordDrawsFromTheSharedRandomSource) {
  std::string text = HEADER;
  text += player_lines("Fi Gale", "1.80", "R", "PURPLE");
  // The same seed is set three times: to learn the first draw, to let the reader make it, and to
  // find the second. If the reader drew more or less than once, the number after it would not be
  // that second draw.
  random_seed(5);
  const int expected_colour = random_int() % 4;
  random_seed(5);
  SQUAD squad;
  ASSERT_TRUE(read_text_squad(squad, text));
  EXPECT_EQ(squad.players[0].hair_colour, expected_colour);
  const int after = random_int();
  random_seed(5);
  random_int();
  EXPECT_EQ(after, random_int());  // exactly one draw
}

TEST(TeamFile, TextFileLoadsThroughTheFileLayer) {
  SCOPED_TEAM_FOLDER folder("text_load");
  std::string text = HEADER;
  text += player_lines("Gus Hale", "1.88", "R", "BROWN");
  text += "Name,Squad\n";
  write_bytes("data\\teams\\testland.txt", std::vector<uint8_t>(text.begin(), text.end()));
  SQUAD* squad = load_squad_file("data\\teams\\testland.txt", -1);
  ASSERT_NE(squad, nullptr);
  EXPECT_EQ(squad->player_count, 1);
  EXPECT_EQ(squad->players[0].height_cm, 188);
}

// A number outside its field refuses the whole file, naming the line, where it once wrapped or was cut
// to a byte; the squad keeps what it held.
TEST(TeamFile, TextNumbersOutsideTheirFieldsAreRefusedNamingTheLine) {
  struct CASE {
    std::string from, to;  // one line of the sheet replaced
    std::string problem;
  };
  const CASE cases[] = {
      {"Ranking\t6\n", "Ranking\t300\n", "line 4: ranking 300 is outside 0 to 255"},
      {"Id\t3\n", "Id\t99999999999\n", "line 5: team id 99999999999 is outside -2147483648 to 2147483647"},
      {"Kicker\t1\n", "Kicker\t-99999999999\n", "line 6: kicker slot -99999999999 is outside -2147483648 to 2147483647"},
      {"Weight,101\n", "Weight,256\n", "line 9: weight 256 is outside 0 to 255"},
      {"Rating,52\n", "Rating,-1\n", "line 13: rating -1 is outside 0 to 255"},
      {"Position,8\n", "Position,-2147483648\n", "line 24: position -2147483648 is outside -2147483647 to 2147483647"},
      {"Position,8\n", "Position,99999999999999999999\n", "line 24: position 99999999999999999999 is outside"},
  };
  for (const CASE& c : cases) {
    std::string text = std::string(HEADER) + player_lines("Bo Zimmer", "1.91", "Left", "Ginger");
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    SQUAD squad;
    // A first, good read gives the squad something to lose; it must still hold this player after
    // the refusal.
    ASSERT_TRUE(read_text_squad(squad, std::string(HEADER) + player_lines("Al Kept", "1.80", "L", "brown")));
    std::string problem;
    EXPECT_FALSE(squad.read_text(text.data(), static_cast<int32_t>(text.size()), &problem)) << c.to;
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    EXPECT_STREQ(squad.players[0].name, "Al Kept");
    EXPECT_EQ(squad.player_count, 1);
  }
}

// The loader names the file in its log and in what it tells its caller.
TEST(TeamFile, ARefusedFileIsNamedWithTheReason) {
  SCOPED_TEAM_FOLDER folder("refused");
  std::string text = HEADER;
  text += player_lines("Gus Hale", "1.88", "R", "BROWN");
  text.replace(text.find("Weight,101"), 10, "Weight,999");
  write_bytes("data\\teams\\testland.txt", std::vector<uint8_t>(text.begin(), text.end()));
  // The first four bytes make 0x0F88 = 3976, the right first word, so the file is refused for
  // being short and not for its magic.
  write_bytes("data\\teams\\testland.dat", {0x88, 0x0F, 0, 0, 1});
  struct CASE {
    const char* path;
    std::string why;
  };
  const CASE cases[] = {{"data\\teams\\testland.txt", "line 9: weight 999 is outside 0 to 255"},
                        {"data\\teams\\testland.dat", "a header text or the player count is cut short or malformed"},
                        {"data\\teams\\nowhere.dat", "not found"}};
  for (const CASE& c : cases) {
    std::string problem;
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_squad_file(c.path, -1, &problem), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(problem, std::string(c.path) + ": " + c.why);
    if (c.why != "not found") {
      EXPECT_NE(said.find(std::string(c.path) + ": team file not loaded: " + c.why), std::string::npos) << said;
    }
  }
  std::string problem;
  EXPECT_EQ(load_team_squad(TEAM_ID_COUNT, -1, &problem), nullptr);
  EXPECT_EQ(problem, "team id 21 has no team file");
}

TEST(TeamFile, OfficialsAreMadeUpAfresh) {
  // Many seeds are tried, since a single run of draws would rarely reach the ends of the ranges.
  // The official records are shared, so each pass must overwrite what the last one left.
  for (uint32_t seed = 1; seed < 200; ++seed) {
    random_seed(seed);
    for (int32_t i = 0; i < OFFICIAL_COUNT; ++i) {
      SQUAD_PLAYER& official = *official_record(i);
      // No draw is made for fitness, so the value set here must survive.
      official.ratings[RATING_FITNESS] = 33;
      make_random_player(official, i);
      EXPECT_EQ(official.team_id, OFFICIAL_TEAM_ID);
      EXPECT_EQ(official.sort_position, 255);
      EXPECT_EQ(official.position, -1);
      EXPECT_EQ(official.ratings[RATING_FITNESS], 33);
      for (int r = 0; r < RATING_COUNT; ++r) {
        if (r == RATING_FITNESS) continue;
        EXPECT_GE(official.ratings[r], 70);
        EXPECT_LE(official.ratings[r], 94);
      }
      EXPECT_LE(official.skin, 3);
      // Faces are numbered in groups of four by skin, and an official gets one of the first three:
      // skin 3 gives 12 to 14.
      EXPECT_GE(official.face_texture, 4 * official.skin);
      EXPECT_LE(official.face_texture, 4 * official.skin + 2);
      if (official.skin >= 2) EXPECT_EQ(official.hair_colour, 2);
      else EXPECT_LE(official.hair_colour, 1);
      EXPECT_GE(official.height_cm, 170);
      EXPECT_LE(official.height_cm, 189);
      EXPECT_GE(official.weight_kg, 66);
      EXPECT_LE(official.weight_kg, 84);
      EXPECT_EQ(official.headgear, 0);
      EXPECT_EQ(official.second_text, nullptr);
    }
  }
  EXPECT_STREQ(official_record(0)->name, "REF");
  EXPECT_STREQ(official_record(1)->name, "TOP_TOUCH_JUDGE");
  EXPECT_STREQ(official_record(2)->name, "BOTTOM_TOUCH_JUDGE");
  EXPECT_EQ(official_record(3), nullptr);
}

TEST(TeamFile, OfficialDrawsRatingsThenBody) {
  // Ratings 1-9, 10, 12 and 13 take the first twelve draws.
  random_seed(21);
  // The draws are made first by themselves and then again, from the same seed, for the player, so
  // each rating can be traced to its draw. Fitness uses none, which is why draw 10 already belongs
  // to agility, and the thirteenth goes to the skin. Adding or moving a draw in make_random_player
  // would shift all that follow.
  int draws[12];
  for (int& d : draws) d = random_int();
  const int skin_draw = random_int();
  random_seed(21);
  SQUAD_PLAYER official;
  make_random_player(official, 0);
  for (int r = 0; r < 9; ++r) EXPECT_EQ(official.ratings[r], 70 + draws[r] % 25) << r;
  EXPECT_EQ(official.ratings[RATING_AGGRESSION], 70 + draws[9] % 25);
  EXPECT_EQ(official.ratings[RATING_AGILITY], 70 + draws[10] % 25);
  EXPECT_EQ(official.ratings[RATING_THIRTEENTH], 70 + draws[11] % 25);
  EXPECT_EQ(official.skin, skin_draw % 4);
}

}  // namespace
