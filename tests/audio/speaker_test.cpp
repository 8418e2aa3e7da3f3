// The commentary speaker: the bank it loads at match start and gives back at the end, the name
// rows of the teams' name files, the timing of its speech with the held request and the queue, and
// the joins of a phrase and a name.
#include "audio/commentary_speaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "audio/match_audio.h"
#include "core/death_test_support.h"
#include "core/stream_player.h"
#include "match_flow/audio_seam.h"
#include "match_flow/match.h"
#include "match_model/commentary_seam.h"
#include "speaker_fixture.h"
#include "support/sound_files.h"
#include "test_phase.h"

using namespace speaker_fixture;
using platform::headless_audio::capture_begin;
using platform::headless_audio::capture_take;

namespace {

// 135 squad name records, three to a squad member, followed by 11 team samples.
constexpr int32_t NAME_FILE_RECORDS = 146;
constexpr int32_t KIND_ZERO_GROUP = 186;  // resident, one variant: P_04_23
constexpr int32_t SECOND_KIND_ZERO_GROUP = 201;  // resident, one variant: P_23_37
constexpr int32_t PLAYER_PHRASE_GROUP = 304;  // resident, one variant of kind 1: P_02_201

// Gives the plain samples of a compressed record, for comparison with what was captured.
std::vector<int16_t> decoded(const std::vector<uint8_t>& record) { return decode_record_samples(record.data()); }

// The volume table is in hundredths of a decibel, so dividing by 2,000 gives the power of ten for
// an amplitude: -600, or -6 dB, comes out at about 0.5.
double gain_of(int volume) { return std::pow(10.0, sound_volume_table(volume) / 2000.0); }

class SpeakerBank : public SPEAKER_FIXTURE {};
// These tests start with a bank already loaded by the fixture. The other two groups write their
// own files first and load the bank themselves, since what is on disk at load time is what they
// examine.
class SpeakerTiming : public SPEAKER_LOADED_FIXTURE {};
class SpeakerJoin : public SPEAKER_FIXTURE {};

TEST_F(SpeakerBank, LoadsNamesAndResidentVariantsAndGivesEverySlotBack) {
  write_name_file("TEAM01", NAME_FILE_RECORDS);
  write_name_file("TEAM02", NAME_FILE_RECORDS);
  write_phrase("play_by_play", "P_02_201", 3000);
  write_phrase("play_by_play", "P_04_23", 2000);
  // Slots are counted before the load so that the checks measure what the bank itself takes and
  // gives back.
  const int32_t before = used_sample_slots();
  ASSERT_TRUE(load_commentary());
  EXPECT_EQ(speaker.bank_loaded, 1);
  // 15 players and 11 team samples a side, two phrases and the join buffer.
  EXPECT_EQ(used_sample_slots(), before + 2 * (3 * 15 + 11) + 2 + 1);
  ASSERT_FALSE(events().empty());
  EXPECT_EQ(events().back().kind, SPEECH_EVENT_KIND::load);
  // 56 rows a side, 112 in all: three names for each of 15 players, then 11 team samples.
  EXPECT_EQ(events().back().name_rows, 2 * (3 * 15 + 11));
  EXPECT_EQ(events().back().phrase_slots, 2);
  EXPECT_EQ(phrase_groups[PLAYER_PHRASE_GROUP]->slots[0].folder, PLAY_BY_PLAY_FOLDER);
  // The largest name-bearing phrase and the largest name record size the join buffer.
  EXPECT_EQ(speaker.concat_size, 4 * (3000 + 100 + NAME_FILE_RECORDS - 1));
  // A second load keeps the bank as it is.
  EXPECT_FALSE(load_commentary());
  EXPECT_EQ(speaker.name_slots[0].sample >= 0, true);
  // Slot 0 is a sample like any other: the first name loaded sits there and is given back too.
  EXPECT_EQ(speaker.name_slots[0].sample, 0);
  unload_commentary();
  EXPECT_EQ(speaker.bank_loaded, 0);
  // The count must return exactly to where it began; a sample left behind by the unload would show
  // here.
  EXPECT_EQ(used_sample_slots(), before);
  EXPECT_EQ(speaker.name_slots[0].sample, SPEECH_NO_SAMPLE);
}

TEST_F(SpeakerBank, NameFileFillsTheRowsOfEachPlayersSquadIndex) {
  // The home side fields its squad members in reverse; records past the eleventh team sample are
  // never read into rows.
  bind_team(0, 0, [](int32_t i) { return 14 - i; });
  // Four records more than the rows can use.
  write_name_file("TEAM01", NAME_FILE_RECORDS + 4);
  write_name_file("TEAM02", NAME_FILE_RECORDS);
  ASSERT_TRUE(load_commentary());
  for (int32_t i = 0; i < TEAM_SIZE; ++i) {
    for (int32_t k = 0; k < 3; ++k) {
      // Record r is 100 + r bytes long, so a row's length tells which record it was filled from.
      // Home slot 0 fields squad member 14, so its second name is record 43 and must be 143 bytes
      // long.
      EXPECT_EQ(speaker.name_slots[3 * i + k].data_bytes, 100 + 3 * (14 - i) + k) << i << " " << k;
      EXPECT_EQ(speaker.name_slots[NAME_ROWS_PER_TEAM + 3 * i + k].data_bytes, 100 + 3 * i + k);
    }
  }
  for (int32_t r = 0; r < TEAM_SAMPLE_ROWS; ++r) {
    // The team samples follow the squad names in the file: the last row takes record 145, which is
    // 245 bytes long.
    EXPECT_EQ(speaker.name_slots[TEAM_SAMPLE_ROW + r].data_bytes, 100 + SQUAD_NAME_RECORDS + r);
  }
  // The largest name size is 249, the length of record 149, although that record has no row. The
  // search for the largest therefore covers the whole file, not just the rows.
  EXPECT_EQ(speaker.max_name_size, 100 + NAME_FILE_RECORDS + 3);
}

TEST_F(SpeakerBank, SwapMovesTheRowsOfOneTeamWhenBothTeamsShareAnId) {
  // Both teams now read the same name file, so a swap that looked teams up by id could move the
  // wrong side's rows.
  bind_team(1, 0);
  write_name_file("TEAM01", NAME_FILE_RECORDS);
  ASSERT_TRUE(load_commentary());
  NAME_SLOT before[NAME_ROW_COUNT];
  std::copy(std::begin(speaker.name_slots), std::end(speaker.name_slots), before);
  install_match_audio();
  EXPECT_EQ(commentary_seam().swap_name_samples, &swap_name_samples);
  // Swaps slots 2 and 5 of team index 1. With three rows a player these are rows 6 to 8 and 15 to
  // 17 within the team, nine rows apart.
  commentary_seam().swap_name_samples(1, 2, 5);
  for (int32_t row = 0; row < NAME_ROW_COUNT; ++row) {
    int32_t expected = row;
    // This is negative for the home rows, so neither condition below holds and they are expected
    // to stay where they were.
    const int32_t in_team = row - NAME_ROWS_PER_TEAM;
    if (in_team >= 6 && in_team < 9) expected = row + 9;
    if (in_team >= 15 && in_team < 18) expected = row - 9;
    EXPECT_EQ(speaker.name_slots[row].sample, before[expected].sample) << row;
  }
  // install_match_audio set both global seams, so both are taken out again for the tests that
  // follow.
  install_commentary_seam(nullptr);
  install_audio_seam(nullptr);
}

TEST_F(SpeakerBank, EmptyNameFileGivesNoNamesAndATeamWithoutACodeReadsNone) {
  write_bytes(root() / "eng_cd" / "TEAM01.DAT", {});
  // Team id 20 has no file code, so no name file is looked for. A team that has a code but no file
  // would stop the program instead.
  bind_team(1, 20);
  ASSERT_TRUE(load_commentary());
  for (const NAME_SLOT& row : speaker.name_slots) EXPECT_EQ(row.sample, SPEECH_NO_SAMPLE);
  EXPECT_EQ(commentary_team_code(20), nullptr);
  EXPECT_STREQ(commentary_team_code(1), "TEAM02");
  // Nothing can be joined without a name: no join buffer, and a player phrase is refused.
  EXPECT_EQ(speaker.concat_slot, SPEECH_NO_SAMPLE);
  EXPECT_FALSE(say_phrase(SAY_PLAYER_NAME, -1, player(0, 3), nullptr, 2));
  ASSERT_NE(last_event(), nullptr);
  EXPECT_STREQ(last_event()->reason, "no name sample");
  EXPECT_FALSE(is_speaking());
}

TEST_F(SpeakerBank, BrokenNameFilesStopTheProgramNamingThem) {
  std::vector<uint8_t> good = name_file_bytes({record_of_bytes(120), record_of_bytes(130)});
  std::vector<uint8_t> overclaiming = good;
  // The second record still claims 130 data bytes, but 120 are left.
  overclaiming.resize(overclaiming.size() - 10);
  std::vector<uint8_t> uncompressed = good;
  // The first record takes 8 header bytes and 120 data bytes, so the second begins at byte 128.
  // Its flags are at offset 6 and its sample rate at offsets 4 and 5.
  uncompressed[8 + 120 + 6] = ADPCM_FLAG_16BIT;
  std::vector<uint8_t> short_tail = good;
  // Five bytes after the last record are too few for another 8-byte header.
  short_tail.insert(short_tail.end(), {1, 2, 3, 4, 5});
  // A rate the mixer cannot play would stop the program at the name's first play instead.
  std::vector<uint8_t> no_rate = good;
  no_rate[8 + 120 + 4] = 0;
  no_rate[8 + 120 + 5] = 0;
  for (const std::vector<uint8_t>* bytes : {&overclaiming, &uncompressed, &short_tail, &no_rate}) {
    write_bytes(root() / "eng_cd" / "TEAM01.DAT", *bytes);
    // The load runs in a child process, which is the one that exits. The test's own bank stays
    // unloaded, and the loop can go on to the next broken file.
    EXPECT_EXIT(load_commentary(), testing::ExitedWithCode(1), "Couldn't load file: english_commentary.eng_cd.TEAM01.DAT");
  }
  // With the first file good again the load gets as far as the second team, whose file was not
  // written.
  write_bytes(root() / "eng_cd" / "TEAM01.DAT", good);
  EXPECT_EXIT(load_commentary(), testing::ExitedWithCode(1), "File not found: english_commentary.eng_cd.TEAM02.DAT");
}

TEST_F(SpeakerBank, MissingOrCutPhrasesStayUnloadedAndAreNotSaid) {
  write_name_file("TEAM01", NAME_FILE_RECORDS);
  write_name_file("TEAM02", NAME_FILE_RECORDS);
  std::vector<uint8_t> cut = record_of_bytes(2000);
  // The header claims 2,000 data bytes, so a file of 1,000 bytes in all is refused.
  cut.resize(1000);
  write_bytes(root() / "play_by_play" / "P_04_23.FKA", cut);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(load_commentary());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Sample refused, left silent: english_commentary\\play_by_play\\P_04_23.FKA"), std::string::npos)
      << said;
  // The first group's file is cut and the second group's was not written; both end in the same
  // unloaded state, and a request for either is turned down.
  for (int32_t group : {KIND_ZERO_GROUP, SECOND_KIND_ZERO_GROUP}) {
    EXPECT_EQ(phrase_groups[group]->slots[0].sample, PHRASE_SLOT_NOT_LOADED);
    EXPECT_TRUE(is_phrase_group_silent(group));
    EXPECT_FALSE(say_phrase(group, -1, nullptr, nullptr, 10));
    EXPECT_STREQ(last_event()->reason, "not loaded");
  }
}

TEST_F(SpeakerBank, MatchStartLoadsOnlyWithCommentaryOnOutsideTraining) {
  write_name_file("TEAM01", NAME_FILE_RECORDS);
  write_name_file("TEAM02", NAME_FILE_RECORDS);
  MATCH_OPTIONS_VIEW options;
  // The options are a local of this test, so the pointer is cleared again at the end.
  match.match_options = &options;
  struct CASE {
    int32_t on;
    int32_t mode;
    bool loads;
  };
  // Mode 3 is training, where the commentary stays off even with the setting on.
  for (const CASE& c : {CASE{1, 4, true}, CASE{0, 4, false}, CASE{1, 3, false}}) {
    settings_on = c.on;
    options.game_mode = c.mode;
    commentary_start_match();
    EXPECT_EQ(speaker.bank_loaded != 0, c.loads) << c.on << " " << c.mode;
    EXPECT_EQ(is_commentary_enabled(), c.loads);
    // Each case has to begin without a bank, because a load over an existing bank changes nothing.
    unload_commentary();
  }
  match.match_options = nullptr;
}

TEST_F(SpeakerBank, VolumeSettingIsKeptWithinOneTo126) {
  struct CASE {
    int32_t setting;
    uint8_t volume;
  };
  for (const CASE& c : {CASE{0, 1}, CASE{-5, 1}, CASE{108, 108}, CASE{126, 126}, CASE{127, 126}}) {
    settings_volume = c.setting;
    apply_commentary_volume();
    EXPECT_EQ(speaker.commentary_volume, c.volume) << c.setting;
  }
}

TEST_F(SpeakerTiming, PhraseLastsItsSamplesAndGapAndAHeldRequestFollowsCloser) {
  at(0.0f);
  ASSERT_TRUE(say_phrase(KIND_ZERO_GROUP, -1, nullptr, nullptr, 10));
  // 11,025 bytes are 22,050 samples: one second, then the gap.
  EXPECT_FLOAT_EQ(speaker.speech_duration, 1.0f);
  // The full length adds a gap of 0.1 seconds to the samples, and speech counts as over from
  // exactly that moment: still speaking at 1.099, finished at 1.1.
  EXPECT_FLOAT_EQ(speech_length(), 1.1f);
  at(1.099f);
  EXPECT_TRUE(is_speaking());
  at(1.1f);
  EXPECT_FALSE(is_speaking());

  at(2.0f);
  ASSERT_TRUE(say_phrase(KIND_ZERO_GROUP, -1, nullptr, nullptr, 10));
  at(2.5f);
  // The call returns true although nothing new is heard yet: the request is held until the current
  // phrase ends.
  EXPECT_TRUE(say_phrase(SECOND_KIND_ZERO_GROUP, -1, nullptr, nullptr, 12));
  EXPECT_EQ(last_event()->kind, SPEECH_EVENT_KIND::hold);
  EXPECT_EQ(pending_priority(), 12);
  EXPECT_EQ(current_phrase()->group(), KIND_ZERO_GROUP);
  // A held request shortens the gap to 0.05 seconds, so the phrase begun at 2.0 ends at 3.05
  // instead of 3.1.
  at(3.049f);
  EXPECT_TRUE(is_speaking());
  EXPECT_FALSE(say_phrase(SAY_HELD_REQUEST, -1, nullptr, nullptr, -1));
  at(3.05f);
  EXPECT_FALSE(is_speaking());
  // The held request is spoken only when it is asked for in this way, and then with the group and
  // priority it was held with. Nothing is pending afterwards.
  ASSERT_TRUE(say_phrase(SAY_HELD_REQUEST, -1, nullptr, nullptr, -1));
  EXPECT_EQ(current_phrase()->group(), SECOND_KIND_ZERO_GROUP);
  EXPECT_EQ(current_phrase()->priority(), 12);
  EXPECT_FLOAT_EQ(current_phrase()->time(), 3.05f);
  EXPECT_EQ(pending_priority(), -1);
}

TEST_F(SpeakerTiming, WhileSpeakingARequestIsHeldDroppedOrReplaced) {
  struct CASE {
    const char* what;
    int32_t held_priority;  // -1: nothing held yet
    int32_t group;
    int32_t priority;
    int32_t held_after;  // priority held afterwards
  };
  const CASE cases[] = {
      {"nothing held: held", -1, SECOND_KIND_ZERO_GROUP, 3, 3},
      {"lower than the held: dropped", 20, SECOND_KIND_ZERO_GROUP, 19, 20},
      {"at least the held: replaces it", 20, SECOND_KIND_ZERO_GROUP, 20, 20},
      {"the group just said: dropped", 20, KIND_ZERO_GROUP, 30, 20},
  };
  float t = 0.0f;
  for (const CASE& c : cases) {
    // Ten seconds between cases let the previous one-second phrase run out, so the first request
    // of a case is spoken and not held.
    t += 10.0f;
    at(t);
    ASSERT_TRUE(say_phrase(KIND_ZERO_GROUP, -1, nullptr, nullptr, 10)) << c.what;
    at(t + 0.2f);
    if (c.held_priority >= 0) {
      // Group 40 is neither the group being said nor the one offered next, so the rule about
      // repeating a group does not come into play here.
      ASSERT_TRUE(say_phrase(40, 0, nullptr, nullptr, c.held_priority));
    }
    // The result is true whether the request is held or dropped, so the pending priority has to
    // show which of the two happened.
    EXPECT_TRUE(say_phrase(c.group, -1, nullptr, nullptr, c.priority)) << c.what;
    EXPECT_EQ(pending_priority(), c.held_after) << c.what;
    // Names and the held request itself are not held.
    EXPECT_TRUE(say_phrase(SAY_PLAYER_NAME, -1, player(0, 1), nullptr, 99));
    EXPECT_FALSE(say_phrase(SAY_HELD_REQUEST, -1, nullptr, nullptr, -1));
    EXPECT_EQ(pending_priority(), c.held_after) << c.what;
    // Dropping returns false because nothing is said, and it leaves the next case with nothing
    // held.
    EXPECT_FALSE(say_phrase(DROP_HELD_REQUEST, -1, nullptr, nullptr, -1));
    EXPECT_EQ(pending_priority(), -1);
  }
}

TEST_F(SpeakerTiming, QueueKeepsOneRequestOfTheHighestPriority) {
  struct CASE {
    int32_t queued;  // -1: nothing queued
    int32_t offered;
    bool taken;
  };
  // A request of equal priority replaces the queued one; only a lower one is refused.
  for (const CASE& c : {CASE{-1, 0, true}, CASE{5, 5, true}, CASE{5, 6, true}, CASE{5, 4, false}}) {
    clear_queued_phrase();
    if (c.queued >= 0) {
      ASSERT_TRUE(queue_phrase_request(SECOND_KIND_ZERO_GROUP, -1, nullptr, nullptr, c.queued));
    }
    EXPECT_EQ(queue_phrase_request(KIND_ZERO_GROUP, -1, nullptr, nullptr, c.offered), c.taken) << c.queued;
    EXPECT_TRUE(has_queued_phrase());
    EXPECT_EQ(speaker.queued.priority, c.taken ? c.offered : c.queued);
  }
  at(1.0f);
  EXPECT_TRUE(flush_phrase_request());
  EXPECT_FALSE(has_queued_phrase());
  // The last case queued this group at priority 5 and refused the offer at 4, so the older request
  // is the one that gets spoken.
  EXPECT_EQ(current_phrase()->group(), SECOND_KIND_ZERO_GROUP);
  EXPECT_FALSE(flush_phrase_request());
  // A queued on-demand group is said on demand; while a phrase is current it stays queued.
  write_phrase("colour", "P_13_04", 800);
  // Group 41 is not kept in the bank. Its file was written after the load and is read when the
  // request is spoken.
  ASSERT_TRUE(queue_phrase_request(41, -1, nullptr, nullptr, 8));
  EXPECT_FALSE(flush_phrase_request());
  // The refused flush left the request in the queue, so it can be spoken once there is no current
  // phrase.
  clear_current_phrase();
  at(5.0f);
  EXPECT_TRUE(flush_phrase_request());
  EXPECT_EQ(current_phrase()->group(), 41);
  EXPECT_EQ(speaker.last_on_demand_group, 41);
}

TEST_F(SpeakerTiming, ResidentGroupWhoseRotationStartsPastItsSlotsSpeaks) {
  // A load over a loaded bank does nothing, so the fixture's bank has to go before the new files
  // can be picked up.
  unload_commentary();
  // Group 42 keeps five of its thirteen variants.
  for (int32_t v = 0; v < phrase_variant_count(42); ++v) write_phrase("play_by_play", phrase_name(42, v)->name, 500 + v);
  ASSERT_TRUE(load_commentary());
  // 10 is a valid variant number but lies past the five slots that are kept. The request must wrap
  // round to slot 0 and not read slot 10.
  phrase_groups[42]->rotation = 10;
  at(1.0f);
  ASSERT_TRUE(say_phrase(42, -1, nullptr, nullptr, 10));
  EXPECT_EQ(phrase_groups[42]->rotation, 0);
  EXPECT_EQ(current_phrase()->variant(), 0);
  EXPECT_EQ(last_event()->kind, SPEECH_EVENT_KIND::say);
}

TEST_F(SpeakerTiming, StreamedResidentSlotPlaysTheFileItWasMarkedFrom) {
  unload_commentary();
  // Every variant of group 42 exists only as a wave file, each of its own length.
  for (int32_t v = 0; v < phrase_variant_count(42); ++v) write_stream("play_by_play", phrase_name(42, v)->name, 2000 + 100 * v);
  // With this seed at least one slot gets a variant whose number differs from the slot's own, and
  // the test depends on such a slot.
  random_seed(3);
  ASSERT_TRUE(load_commentary());
  const PHRASE_GROUP& g = *phrase_groups[42];
  int32_t moved = -1;
  for (int32_t k = 0; k < g.resident_count; ++k) {
    ASSERT_EQ(g.slots[k].sample, PHRASE_SLOT_STREAMED);
    // Looks for the first slot whose variant number is not its slot number; for the others, a
    // lookup by slot would give the right file by chance.
    if (g.slots[k].name_index != k && moved < 0) moved = k;
  }
  ASSERT_GE(moved, 0);
  const int32_t drawn = g.slots[moved].name_index;
  at(1.0f);
  ASSERT_TRUE(say_phrase(42, moved, nullptr, nullptr, 10));
  EXPECT_EQ(last_event()->kind, SPEECH_EVENT_KIND::stream);
  EXPECT_STREQ(last_event()->name, phrase_name(42, drawn)->name);
  // The wave file's size, header included, at two bytes a sample.
  const int32_t bytes = 44 + 2 * (2000 + 100 * drawn);
  // Variant 3, for example, has 2,300 samples: 44 + 4,600 = 4,644 bytes, counted as 2,322 samples
  // or about 0.105 seconds. A streamed phrase is followed by a gap of 0.2 seconds, twice that of a
  // phrase held in memory.
  EXPECT_FLOAT_EQ(speaker.speech_duration, static_cast<float>(bytes / 2) / 22050.0f);
  EXPECT_FLOAT_EQ(speaker.speech_gap, 0.2f);
  EXPECT_TRUE(stream_status().open);
  stop_speaking();
  EXPECT_FALSE(stream_status().open);
}

TEST_F(SpeakerTiming, NameAloneIsPlayedAndStoppedAndNotSaidTwiceRunning) {
  at(1.0f);
  ASSERT_TRUE(say_phrase(SAY_PLAYER_NAME, -1, player(0, 0), nullptr, 2));
  EXPECT_EQ(last_event()->row, 0);
  // The home full name of slot 0 was the first sample loaded: sound-library slot 0.
  EXPECT_EQ(speaker.last_sample, 0);
  EXPECT_EQ(is_sample_playing(0), 1);
  stop_speaking();
  EXPECT_EQ(is_sample_playing(0), 0);
  at(3.0f);
  // This player was the last one named, so the name is refused even though the earlier speech has
  // been stopped and two seconds have passed.
  EXPECT_FALSE(say_phrase(SAY_PLAYER_NAME, -1, player(0, 0), nullptr, 2));
  EXPECT_STREQ(last_event()->reason, "named last");
  ASSERT_TRUE(say_phrase(SAY_OTHER_PLAYER_NAME, -1, nullptr, player(1, 9), 2));
  // Row 56 + 27 + 2 = 85 is the third name of the away player in slot 9. It comes from record 29,
  // which is 129 bytes or 258 samples long.
  EXPECT_EQ(last_event()->row, NAME_ROWS_PER_TEAM + 3 * 9 + 2);
  EXPECT_FLOAT_EQ(speaker.speech_duration, 2.0f * (100 + 29) / 22050.0f);
}

TEST_F(SpeakerJoin, PhraseAndNameAreHeardOneAfterTheOther) {
  write_name_file("TEAM01", NAME_FILE_RECORDS);
  write_name_file("TEAM02", NAME_FILE_RECORDS);
  write_phrase("play_by_play", "P_02_201", 3000, 620.0);
  ASSERT_TRUE(load_commentary());
  at(1.0f);
  // The capture is opened before the request so that the first sample heard is the first sample of
  // the phrase.
  capture_begin();
  ASSERT_TRUE(say_phrase(PLAYER_PHRASE_GROUP, -1, player(0, 1), nullptr, 19));
  EXPECT_EQ(last_event()->kind, SPEECH_EVENT_KIND::join);
  // Slot 1 owns rows 3 to 5, and the join takes the middle one. That is record 4, with 104 data
  // bytes and a pitch of 240 Hz, as rebuilt below for the comparison.
  EXPECT_EQ(last_event()->row, 4);
  EXPECT_FLOAT_EQ(speaker.speech_duration, 2.0f * (3000 + 104) / 22050.0f);
  // 0.4 seconds are 8,820 samples, more than the 6,208 of phrase and name together, so the capture
  // includes what follows the join.
  at(1.4f);
  const std::vector<int16_t> heard = capture_take();
  std::vector<int16_t> expected = decoded(record_of_bytes(3000, 620.0));
  const std::vector<int16_t> name = decoded(record_of_bytes(104, 240.0));
  expected.insert(expected.end(), name.begin(), name.end());
  ASSERT_GE(heard.size(), expected.size() + 10);
  const double gain = gain_of(108);
  for (size_t i = 0; i < expected.size(); ++i) {
    // One step of difference is allowed for rounding after the volume is applied.
    ASSERT_NEAR(heard[i], expected[i] * gain, 1.0) << i;
  }
  // The join buffer is sized for the longest name and so is longer than this pair; whatever lies
  // past the name must be silent.
  for (size_t i = expected.size(); i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;
}

TEST_F(SpeakerJoin, PlayerNamedThriceRunningGetsNameThenPositionWordThenShirtNumber) {
  write_name_file("TEAM01", NAME_FILE_RECORDS);
  write_name_file("TEAM02", NAME_FILE_RECORDS);
  write_phrase("play_by_play", "P_02_201", 1000);
  write_phrase("colour", "PR_flank_B", 700);
  write_phrase("colour", "PR_06_B", 900);
  ASSERT_TRUE(load_commentary());
  // The three joins differ in what follows the phrase: the name from record 16 with 116 bytes,
  // then the position word with 700, then the shirt number with 900. The duration shows which one
  // was used.
  const int32_t names[] = {100 + 3 * 5 + 1, 700, 900};
  float t = 1.0f;
  for (int32_t name_bytes : names) {
    at(t);
    ASSERT_TRUE(say_phrase(PLAYER_PHRASE_GROUP, -1, player(0, 5), nullptr, 19));
    EXPECT_EQ(last_event()->kind, SPEECH_EVENT_KIND::join);
    EXPECT_FLOAT_EQ(speaker.speech_duration, 2.0f * (1000 + name_bytes) / 22050.0f) << name_bytes;
    // Two seconds are far longer than any of these joins, so the next request finds the speaker
    // free and is not held.
    t += 2.0f;
  }
  // The last substitute is given back with the bank.
  const int32_t loaded = used_sample_slots();
  unload_commentary();
  // The three single slots given back besides the 112 name rows are the resident phrase, the join
  // buffer and the substitute.
  EXPECT_EQ(used_sample_slots(), loaded - 2 * (3 * 15 + 11) - 1 - 1 - 1);
}

TEST_F(SpeakerJoin, TeamKindsTakeTheirRowsWithOrWithoutPlayers) {
  write_name_file("TEAM01", NAME_FILE_RECORDS);
  // The away records are 1,000 bytes longer, so a duration also tells which side's file a name
  // came from.
  write_name_file("TEAM02", NAME_FILE_RECORDS, 1000);
  write_phrase("colour", "J_intro3nat_211", 600);
  write_phrase("colour", "P_16_11", 500);
  ASSERT_TRUE(load_commentary());
  at(1.0f);
  // Kind 13: the away side's last team sample, with no player at all.
  ASSERT_TRUE(say_phrase_on_demand(395, 0, nullptr, nullptr, 90));
  // Row 111, the last of the table, holds the away file's record 145 with 1,245 bytes.
  EXPECT_EQ(last_event()->row, NAME_ROW_COUNT - 1);
  EXPECT_FLOAT_EQ(speaker.speech_duration, 2.0f * (600 + 1100 + 145) / 22050.0f);
  clear_current_phrase();
  at(5.0f);
  // Kind 5 with only the other player: the rows of team index 0.
  ASSERT_TRUE(say_phrase_on_demand(253, 1, nullptr, player(1, 3), 90));
  // The player given belongs to the away side, but the row is the home side's. Its record 137 has
  // 237 bytes; the away record would have 1,237.
  EXPECT_EQ(last_event()->row, TEAM_SAMPLE_ROW + 2);
  EXPECT_FLOAT_EQ(speaker.speech_duration, 2.0f * (500 + 100 + 137) / 22050.0f);
  // Without any player a kind-5 phrase is refused.
  clear_current_phrase();
  at(9.0f);
  EXPECT_FALSE(say_phrase_on_demand(253, 1, nullptr, nullptr, 90));
  EXPECT_STREQ(last_event()->reason, "no player");
}

TEST_F(SpeakerJoin, JoinBufferHoldsTheLargestJoinablePhraseAndSubstitute) {
  write_name_file("TEAM01", NAME_FILE_RECORDS);
  write_name_file("TEAM02", NAME_FILE_RECORDS);
  // The eng_cd copy wins over play_by_play's and is the longest name-bearing phrase; the position
  // word is longer than any name record.
  write_phrase("play_by_play", "P_02_201", 1000);
  write_phrase("eng_cd", "P_02_201", 6000);
  write_phrase("colour", "PR_flank_B", 5000);
  ASSERT_TRUE(load_commentary());
  EXPECT_EQ(phrase_groups[PLAYER_PHRASE_GROUP]->slots[0].folder, ENG_CD_FOLDER);
  // A compressed byte becomes two 16-bit samples, or four bytes, so 11,000 compressed bytes need
  // 44,000 bytes of buffer.
  EXPECT_EQ(speaker.concat_size, 4 * (6000 + 5000));
  at(1.0f);
  ASSERT_TRUE(say_phrase(PLAYER_PHRASE_GROUP, -1, player(0, 5), nullptr, 19));
  // The first mention uses the name itself, record 16 with 116 bytes, and leaves most of the
  // buffer unused.
  EXPECT_FLOAT_EQ(speaker.speech_duration, 2.0f * (6000 + 116) / 22050.0f);
  at(3.0f);
  ASSERT_TRUE(say_phrase(PLAYER_PHRASE_GROUP, -1, player(0, 5), nullptr, 19));
  // The second mention running uses the position word, and phrase and word together fill the
  // buffer to its last byte. A buffer sized by the name records alone would be too small.
  EXPECT_FLOAT_EQ(speaker.speech_duration, 2.0f * (6000 + 5000) / 22050.0f);
}

TEST_F(SpeakerJoin, FailedLockOfTheJoinBufferIsFatal) {
  write_name_file("TEAM01", NAME_FILE_RECORDS);
  write_name_file("TEAM02", NAME_FILE_RECORDS);
  write_phrase("play_by_play", "P_02_201", 1000);
  ASSERT_TRUE(load_commentary());
  at(1.0f);
  // The lock failure is set up after the bank has loaded, so that it strikes the join and not one
  // of the loads. The statement runs in a child process, where the text of the error box is
  // compared before the program exits.
  EXPECT_EXIT(
      {
        death_test_support::watch_box("Can't load WAV file\nSub code: 0X88780096\n\n play_concatenated_sample 2");
        platform::headless_audio::fail_next_buffer_locks(1);
        say_phrase(PLAYER_PHRASE_GROUP, -1, player(0, 1), nullptr, 19);
      },
      testing::ExitedWithCode(1), "box text matches");
}

}  // namespace
