// Shared set-up of the speaker tests: a headless sound device, a small commentary tree in this
// test's own folder (written with the sample-data writers), two squads bound to the match teams,
// and the speaker's events collected.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/commentary_director.h"
#include "audio/commentary_speaker.h"
#include "audio/phrase_groups.h"
#include "core/random.h"
#include "core/sound_library.h"
#include "core/sound_test_support.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "sample_data/fka_writer.h"
#include "sample_data/wav_writer.h"
#include "support/program_run.h"

namespace speaker_fixture {

namespace fs = std::filesystem;

// 2n samples, so exactly n bytes of compressed data; a tone whose pitch tells records apart.
inline std::vector<int16_t> tone_of_bytes(int32_t data_bytes, double hz = 440.0) {
  return sound_test_support::sine(hz, 8000.0, 2 * data_bytes);
}

inline std::vector<uint8_t> record_of_bytes(int32_t data_bytes, double hz = 440.0) {
  return fka_mono_bytes(tone_of_bytes(data_bytes, hz), 22050);
}

inline int32_t used_sample_slots() {
  int32_t used = 0;
  for (int32_t slot = 0; slot < SAMPLE_SLOTS; ++slot) {
    const SAMPLE_SLOT& s = sample_slot(slot);
    if (s.compressed != nullptr || s.voices[0] != nullptr || s.voices[1] != nullptr || s.voices[2] != nullptr) ++used;
  }
  return used;
}

inline std::vector<SPEECH_EVENT>& events() {
  static std::vector<SPEECH_EVENT> list;
  return list;
}

inline void collect(const SPEECH_EVENT& event) { events().push_back(event); }

inline int32_t settings_on = 1;
inline int32_t settings_volume = 108;
inline const COMMENTARY_SETTINGS_SEAM TEST_SETTINGS = {[] { return settings_on; }, [] { return settings_volume; }};

class SPEAKER_FIXTURE : public sound_test_support::SOUND_FIXTURE {
 protected:
  void SetUp() override {
    SOUND_FIXTURE::SetUp();
    platform::headless_audio::fail_next_buffer_locks(0);
    ASSERT_FALSE(tree.path().empty());
    for (const char* folder : {"play_by_play", "colour", "eng_cd"}) fs::create_directories(root() / folder);
    previous = fs::current_path();
    fs::current_path(tree.path());
    settings_on = 1;
    settings_volume = 108;
    install_commentary_settings_seam(&TEST_SETTINGS);
    events().clear();
    install_speech_watcher(collect);
    random_seed(1);
    build_phrase_groups();
    speaker = COMMENTARY_SPEAKER();
    commentary_director.clock = 0.0f;
    bind_team(0, 0);
    bind_team(1, 1);
  }
  void TearDown() override {
    unload_commentary();
    speaker = COMMENTARY_SPEAKER();
    install_speech_watcher(nullptr);
    install_commentary_settings_seam(nullptr);
    for (TEAM& team : teams) {
      team.squad = nullptr;
      for (PLAYER& p : team.players) p.squad_player = nullptr;
    }
    commentary_director.clock = 0.0f;
    fs::current_path(previous);
  }

  fs::path root() const { return tree.path() / "english_commentary"; }

  // Team index t plays team id `id`; on-field slot i is squad member member_of(i).
  template <typename MEMBER = int32_t (*)(int32_t)>
  void bind_team(int32_t t, int32_t id, MEMBER member_of = [](int32_t i) { return i; }) {
    SQUAD& squad = squads[t];
    squad.team_id = id;
    for (int32_t j = 0; j < SQUAD_CAPACITY; ++j) squad.players[j].squad_index = static_cast<uint8_t>(j);
    TEAM& team = teams[t];
    team.squad = &squad;
    team.team_index = t;
    for (int32_t i = 0; i < TEAM_SIZE; ++i) {
      PLAYER& p = team.players[i];
      p.team_index = t;
      p.slot = i;
      p.squad_player = &squad.players[member_of(i)];
    }
  }

  // A name file of `count` records, record r holding 100 + r + extra data bytes.
  void write_name_file(const char* code, int32_t count, int32_t extra = 0) {
    std::vector<std::vector<uint8_t>> records;
    for (int32_t r = 0; r < count; ++r) records.push_back(record_of_bytes(100 + r + extra, 200.0 + 10.0 * r));
    write_bytes(root() / "eng_cd" / (std::string(code) + ".DAT"), name_file_bytes(records));
  }
  void write_phrase(const char* folder, const char* name, int32_t data_bytes, double hz = 440.0) {
    write_bytes(root() / folder / (std::string(name) + ".FKA"), record_of_bytes(data_bytes, hz));
  }
  void write_stream(const char* folder, const char* name, int32_t samples) {
    write_bytes(root() / folder / (std::string(name) + ".WAV"),
                wav_pcm16_mono_bytes(sound_test_support::sine(300.0, 6000.0, samples)));
  }
  static void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(write_file_bytes(path, bytes)) << path;
  }
  // The commentary clock moves with the sound's clock, as a running match moves them.
  static void at(float seconds) {
    commentary_director.clock = seconds;
    platform::headless_clock::set_ms(static_cast<uint32_t>(std::lround(seconds * 1000.0f)));
  }
  static PLAYER* player(int32_t t, int32_t slot) { return &teams[t].players[slot]; }
  static const SPEECH_EVENT* last_event() { return events().empty() ? nullptr : &events().back(); }

  TEMP_FOLDER tree{"speaker"};
  fs::path previous;
  SQUAD squads[2];
};

// Both teams' name files and two resident phrases (groups 186, a second long, and 201) loaded.
class SPEAKER_LOADED_FIXTURE : public SPEAKER_FIXTURE {
 protected:
  static constexpr int32_t NAME_FILE_RECORDS = 146;
  void SetUp() override {
    SPEAKER_FIXTURE::SetUp();
    write_name_file("TEAM01", NAME_FILE_RECORDS);
    write_name_file("TEAM02", NAME_FILE_RECORDS);
    write_phrase("play_by_play", "P_04_23", 11025);
    write_phrase("play_by_play", "P_23_37", 5000);
    ASSERT_TRUE(load_commentary());
    events().clear();
  }
};

}  // namespace speaker_fixture
