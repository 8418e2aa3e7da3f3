// The speaker's join of a phrase and a name beside the mixing of the sound it makes: the longest
// name-bearing phrase of the tree joined to the longest name sample of the two teams, against the
// mixer playing that many samples of one voice. The two read as a ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/commentary_director.h"
#include "audio/commentary_speaker.h"
#include "audio/phrase_groups.h"
#include "audio/pre_seed_initialisers.h"
#include "core/file_io.h"
#include "core/labelled_allocator.h"
#include "core/sound_library.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "match_model/team_file.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/sound_buffers.h"

namespace {

int32_t longest_phrase = -1;
int32_t longest_name = -1;
uint32_t joined_samples = 0;

// The bank loaded for England against Australia, and the two samples the join is timed on.
void prepare_join() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  platform::select_backend(platform::BACKEND_KIND::headless);
  platform::headless_clock::set_ms(0);
  if (sound_available() == 0) init_sound();
  run_pre_seed_initialisers();
  std::filesystem::current_path(TRYZONE_DATA_DIR);
  const int32_t ids[2] = {3, 1};
  for (int32_t t = 0; t < 2; ++t) {
    SQUAD* squad = load_team_squad(ids[t], t);
    teams[t].squad = squad;
    for (int32_t i = 0; i < TEAM_SIZE; ++i) {
      teams[t].players[i].team_index = t;
      teams[t].players[i].slot = i;
      teams[t].players[i].squad_player = squad != nullptr ? squad->player(i) : nullptr;
      if (squad != nullptr) squad->player(i)->squad_index = static_cast<uint8_t>(i);
    }
  }
  load_commentary();
  // The longest file any name-bearing variant loads, installed on its own.
  int32_t most = -1;
  std::string path;
  for (int32_t g = 0; g < PHRASE_GROUP_COUNT; ++g) {
    for (int32_t v = 0; v < phrase_variant_count(g); ++v) {
      const PHRASE_NAME& n = *phrase_name(g, v);
      if (n.kind == 0 || n.name[0] == '\0') continue;
      for (const char* folder : {PLAY_BY_PLAY_FOLDER, COLOUR_FOLDER}) {
        const std::string p = std::string(folder) + n.name + ".FKA";
        if (file_exists(p.c_str()) == 0) continue;
        const int32_t size = file_size(p.c_str());
        if (size > most) {
          most = size;
          path = p;
        }
      }
    }
  }
  int32_t size = 0;
  auto* block = static_cast<uint8_t*>(file_load_sized(path.c_str(), &size));
  longest_phrase = install_sample(block, size, -1, 1);
  mem_free(block);
  int32_t name_bytes = 0;
  for (const NAME_SLOT& row : speaker.name_slots) {
    if (row.sample >= 0 && row.data_bytes > name_bytes) {
      name_bytes = row.data_bytes;
      longest_name = row.sample;
    }
  }
  joined_samples = 2u * (static_cast<uint32_t>(most - ADPCM_HEADER_BYTES) + static_cast<uint32_t>(name_bytes));
}

void BM_PhraseJoin(benchmark::State& state) {
  prepare_join();
  for (auto _ : state) {
    benchmark::DoNotOptimize(play_concatenated_sample(longest_phrase, longest_name));
  }
  stop_sample(speaker.concat_slot);
  state.counters["samples"] = joined_samples;
}
BENCHMARK(BM_PhraseJoin);

void BM_MixJoinLength(benchmark::State& state) {
  prepare_join();
  play_concatenated_sample(longest_phrase, longest_name);
  platform::SOUND_BUFFER* voice = sample_slot(speaker.concat_slot).voices[0];
  std::vector<int16_t> out(joined_samples);
  for (auto _ : state) {
    voice->set_current_position(0);
    voice->play(false);
    platform::sound_mixer_render(out.data(), joined_samples);
    benchmark::DoNotOptimize(out.data());
  }
  voice->stop();
  state.counters["samples"] = joined_samples;
}
BENCHMARK(BM_MixJoinLength);

}  // namespace
