// The crowd's sample names, by record: the crowd loads them from the effects folder as
// "<name>.FKA", and the data tree is written from the same tables. An empty name is a record that
// never holds a sample.
#pragma once
#include <cstdint>

constexpr int32_t CROWD_CHANT_RECORDS = 7;
constexpr int32_t CROWD_ONE_SHOT_RECORDS = 8;
constexpr int32_t CROWD_LOOP_RECORDS = 12;

inline constexpr const char* CROWD_SAMPLE_EXTENSION = ".FKA";

inline constexpr const char* crowd_chant_names[CROWD_CHANT_RECORDS] = {
    "", "chant_01", "chant_02", "chant_03", "chant_04", "chant_05", "chant_06",
};

inline constexpr const char* crowd_one_shot_names[CROWD_ONE_SHOT_RECORDS] = {
    "",
    "cheer_hi_lrg_2",      // large: big cheer
    "cheer_hi_lrg_1",      // large: cheer
    "cheer_hi_sml_3",      // small: big cheer
    "cheer_hi_sml_1",      // small: cheer
    "crowd_neg_hi_sml_2",  // groan
    "boo_hi_sml_1",        // boo
    "crowd_neg_lo_sml_2",  // low groan
};

inline constexpr const char* crowd_loop_names[CROWD_LOOP_RECORDS] = {
    "",
    "murmur_lo_sml_1",
    "",
    "murmur_hi_sml_1",
    "murmur_lo_lrg_1",
    "",
    "murmur_hi_lrg_1",
    "cheer_loop_hi_lrg_2",
    "cheer_loop_hi_sml_1",
    "appls_loop_lrg",
    "appls_loop_sml",
    "boo_whistle_loop2",
};

// Venues with a small crowd; every other venue has a large one.
constexpr bool crowd_venue_is_small(int32_t venue) {
  return venue == 1 || venue == 4 || venue == 8 || venue == 13 || venue == 14 || venue == 22;
}
