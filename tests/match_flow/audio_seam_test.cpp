// The match's audio seam takes a table that leaves entries out and fills them with the null audio.
#include "match_flow/audio_seam.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

int updates = 0;

TEST(AudioSeam, EntriesLeftOutOfAnInstalledTableAreTheNullAudiosAndTheTableIsCopied) {
  MATCH_AUDIO_SEAM partial = {};
  partial.crowd_update = [](float) { ++updates; };
  install_audio_seam(&partial);
  partial.crowd_update = nullptr;  // the installed copy keeps the entry
  const MATCH_AUDIO_SEAM& seam = audio_seam();
  updates = 0;
  seam.crowd_update(1.0f);
  EXPECT_EQ(updates, 1);
  // Every other entry answers, doing nothing.
  seam.crowd_start_match();
  seam.sfx_play_effect(3);
  seam.sfx_play_effect_scaled(1, 80);
  seam.sfx_pause_rain();
  seam.sfx_resume_rain();
  seam.crowd_take_snapshot();
  seam.crowd_restore_snapshot();
  seam.crowd_settle_to_murmur();
  seam.commentary_raise_event(33);
  // The table is nothing but its entries: none of them is left empty.
  unsigned char bytes[sizeof(MATCH_AUDIO_SEAM)];
  std::memcpy(bytes, &seam, sizeof bytes);
  for (size_t i = 0; i < sizeof bytes; i += sizeof(uintptr_t)) {
    uintptr_t entry = 0;
    std::memcpy(&entry, bytes + i, sizeof entry);
    EXPECT_NE(entry, 0u) << "entry " << i / sizeof(uintptr_t);
  }
  install_audio_seam(nullptr);
  audio_seam().crowd_update(1.0f);
  EXPECT_EQ(updates, 1);
}

}  // namespace
