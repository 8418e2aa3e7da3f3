/*
 * Checks the tables derived from the loaded clips: gait rows, turns on the spot, contact tracks
 * and end predictors. Tests on the DerivedTables fixture read global tables filled from the shared
 * sample tree, so they mostly compare a table with the clip or row it came from. The plain tests
 * build their own small inputs, which lets them reach faults and ties that the sample tree does
 * not show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "animation/anim_table.h"
#include "animation/contact_pairs.h"
#include "animation/end_predictors.h"
#include "animation/gait_table.h"
#include "animation/turn_table.h"
#include "clip_fixtures.h"
#include "match_model/kick_state.h"
#include "sample_data/dlt_writer.h"

namespace {

class DerivedTables : public testing::Test {
 protected:
  // Only the first call pays for writing and loading. A fatal failure in here makes the framework
  // skip the test body, so no test reads half-filled tables.
  void SetUp() override { load_sample_clip_tree(); }
};

// Gives a braced list a vector type at the call. The members run time, x, y, z, with lengths in
// centimetres as the writer takes them.
std::vector<DLT_KEY> keys_cm(std::initializer_list<DLT_KEY> list) { return std::vector<DLT_KEY>(list); }

}  // namespace

TEST_F(DerivedTables, GaitRowsRiseAndTheTopRowTakesEverySpeedAboveTheLowerBounds) {
  for (int set = 0; set < GAIT_TABLE_SETS; ++set) {
    // -1 means that no run cycle in the set is at fault; otherwise the result is a slot number.
    EXPECT_EQ(gait_set_bad_slot(gait_table, set), -1);
    EXPECT_EQ(gait_table.rows[set][0].lower_bound, 0.0f);
    EXPECT_EQ(gait_table.rows[set][3].upper_bound, 12.0f);
    for (int row = 0; row < GAIT_TABLE_ROWS; ++row) {
      const float phase = gait_table.rows[set][row].stride_phase;
      // The stride phase is a half-open range: 100 would be the same point of the stride as 0.
      EXPECT_GE(phase, 0.0f);
      EXPECT_LT(phase, 100.0f);
    }
  }
  struct CASE {
    float speed, scale;
    int set;
    int32_t cycle;
  };
  const GAIT_TABLE_ROW* r = gait_table.rows[0];
  // A row includes its own upper bound, and 0.01 above it the next row takes over. The top row has
  // no ceiling in use: 20 still picks cycle 8, or 9 in set 1, although its stored bound is 12.
  const CASE cases[] = {
      {0.0f, 1.0f, 0, 2},
      {r[0].upper_bound, 1.0f, 0, 2},                 // at the bound the slower row holds
      {r[0].upper_bound + 0.01f, 1.0f, 0, 4},
      {r[2].upper_bound + 0.01f, 1.0f, 0, 8},
      {20.0f, 1.0f, 0, 8},                            // 12 m/s is no limit
      {r[0].upper_bound * 1.1f, 1.1f, 0, 2},          // bounds scale with the body
      {20.0f, 1.0f, 1, 9},
  };
  for (const CASE& c : cases) {
    float rate = 0.0f, phase = 0.0f;
    EXPECT_EQ(gait_table.pick_run_cycle(c.speed, c.scale, c.set, rate, phase), c.cycle) << c.speed;
  }
  float rate = 0.0f, phase = 0.0f;
  gait_table.pick_run_cycle(3.0f, 1.0f, 0, rate, phase);
  // A speed of 3 falls in the first row, and the rate is how much faster than its natural speed
  // that cycle has to play.
  EXPECT_FLOAT_EQ(rate, 3.0f / r[0].run_speed);
}

TEST_F(DerivedTables, StopsFollowTheEndTurnOnlyEmptyHanded) {
  struct CASE {
    int set;
    float turn;
    int32_t stop;
  };
  // 0.78 and 0.80 lie either side of a quarter of pi (0.785), where the straight stop gives way to
  // a sideways one, with the sign choosing between 20 and 24. At three quarters of pi and beyond
  // it is 28. Set 1 gives 15 for every turn tried.
  const CASE cases[] = {
      {0, 0.0f, 14},  {0, 0.78f, 14}, {0, 0.80f, 20}, {0, -0.80f, 24}, {0, 2.3561945f, 28},
      {0, -3.0f, 28}, {1, 0.0f, 15},  {1, 1.5f, 15},  {1, -3.0f, 15},
  };
  for (const CASE& c : cases) {
    float travel = 0.0f;
    EXPECT_EQ(gait_table.pick_stop(5.5f, 1.0f, c.set, c.turn, travel), c.stop) << c.set << " " << c.turn;
    EXPECT_GT(travel, 0.0f);
  }
  // -1 marks a stop that set 1 does not have, so its longest stop is the straight one.
  EXPECT_EQ(gait_table.rows[1][2].stop_one_way.anim, -1);
  EXPECT_EQ(gait_table.rows[1][2].longest_stop.anim, 15);
  // With no faster row left the travel is 0. At speed 1 the next row is row 1, and a body scale of
  // 2 doubles its travel.
  EXPECT_EQ(gait_table.next_row_stop_travel(9.0f, 1.0f, 0), 0.0f);
  EXPECT_FLOAT_EQ(gait_table.next_row_stop_travel(1.0f, 2.0f, 0), 2.0f * gait_table.rows[0][1].longest_stop.travel);
}

TEST(GaitTableFault, ARunCycleWithoutForwardSpeedIsNamed) {
  GAIT_TABLE table;
  // Rows 1 and 2 share a speed, and equal is not rising, so the later one is named: row 2 plays
  // cycle 6. Raising it to 6 clears the set, and a first row at 0 is then named by its cycle, 2.
  const float speeds[GAIT_TABLE_ROWS] = {2.0f, 4.0f, 4.0f, 8.0f};
  for (int row = 0; row < GAIT_TABLE_ROWS; ++row) {
    table.rows[0][row].run_cycle = 2 + 2 * row;
    table.rows[0][row].run_speed = speeds[row];
  }
  EXPECT_EQ(gait_set_bad_slot(table, 0), 6);
  table.rows[0][2].run_speed = 6.0f;
  EXPECT_EQ(gait_set_bad_slot(table, 0), -1);
  table.rows[0][0].run_speed = 0.0f;
  EXPECT_EQ(gait_set_bad_slot(table, 0), 2);
}

TEST_F(DerivedTables, TurnsOnTheSpotByAngle) {
  const TURN_ENTRY* e = turn_table.entries[0];
  EXPECT_GT(e[0].yaw, 0.0f);
  EXPECT_LT(e[0].yaw, e[1].yaw);
  EXPECT_LT(e[1].yaw, 3.1415927f);
  struct CASE {
    float angle;
    bool found;
    int32_t anim;
  };
  // Half the smallest turn is the least angle worth a clip; below it the player is nearer to not
  // turning.
  const float half = 0.5f * e[0].yaw;
  // nextafter gives the closest float below the bound, so the first two cases show that the bound
  // itself counts as a turn. Thresholds are inclusive as well, and negative angles use the clips
  // for the other side.
  const CASE cases[] = {
      {half, true, 59},
      {std::nextafter(half, 0.0f), false, -1},
      {-half, true, 62},
      {e[0].threshold, true, 60},
      {-e[1].threshold, true, 64},
      {3.1f, true, 61},
  };
  for (const CASE& c : cases) {
    int32_t anim = -1;
    EXPECT_EQ(pick_turn_anim(c.angle, anim, 0), c.found) << c.angle;
    // The clip number is compared only when a turn was found.
    if (c.found) {
      EXPECT_EQ(anim, c.anim) << c.angle;
    }
  }
  int32_t anim = -1;
  ASSERT_TRUE(pick_turn_anim(-3.1f, anim, 1));
  EXPECT_EQ(anim, 70);
}

TEST(DltTrack, TheReaderRefusesShortOrDisorderedFiles) {
  // Two keys are the fewest the reader takes, so each broken file below is one step away from a
  // valid one.
  std::vector<uint8_t> good = dlt_file_bytes(0.5f, keys_cm({{0.0f, 100, 7, -200}, {0.5f, 150, 7, -100}}));
  struct CASE {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  // The "times fall" case repeats 0.5, which shows that times must strictly rise. Both a missing
  // byte and a spare one are refused, so the size has to fit the key count exactly.
  const CASE cases[] = {
      {"one key", dlt_file_bytes(0.0f, keys_cm({{0.0f, 0, 0, 0}}))},
      {"cut short", cut},
      {"longer", longer},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 6)},
      {"times fall", dlt_file_bytes(0.0f, keys_cm({{0.5f, 0, 0, 0}, {0.5f, 1, 0, 0}}))},
      {"huge count", [] {
         std::vector<uint8_t> b = dlt_file_bytes(0.0f, keys_cm({{0.0f, 0, 0, 0}, {1.0f, 0, 0, 0}}));
         b[3] = 0x40;
         return b;
       }()},
  };
  for (const CASE& c : cases) {
    // Reset for each case, so a reason left from the previous one cannot pass for a new one.
    const char* reason = nullptr;
    EXPECT_EQ(dlt_parse(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), 0, &reason), nullptr) << c.what;
    EXPECT_NE(reason, nullptr) << c.what;
  }
  DLT_TRACK* plain = dlt_parse(good.data(), static_cast<int32_t>(good.size()), 0, nullptr);
  // The third argument mirrors the track: heading offset and x change sign. The reader also turns
  // centimetres into metres, 150 into 1.5 and -200 into -2.0, and flattens the height of 7 to 0.
  DLT_TRACK* mirrored = dlt_parse(good.data(), static_cast<int32_t>(good.size()), 1, nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(mirrored, nullptr);
  EXPECT_FLOAT_EQ(plain->heading_offset, 0.5f);
  EXPECT_FLOAT_EQ(mirrored->heading_offset, -0.5f);
  EXPECT_FLOAT_EQ(plain->keys[1].x, 1.5f);
  EXPECT_FLOAT_EQ(mirrored->keys[1].x, -1.5f);
  EXPECT_EQ(plain->keys[0].y, 0.0f);
  EXPECT_FLOAT_EQ(plain->keys[0].z, -2.0f);
  dlt_free(plain);
  dlt_free(mirrored);
}

TEST_F(DerivedTables, ContactRowsHoldTheirTracksAndMirrorsReflectThem) {
  for (int row = 0; row < CONTACT_PAIR_COUNT; ++row) {
    const CONTACT_PAIR& c = contact_pairs[row];
    EXPECT_EQ(c.primary, CONTACT_PAIR_SOURCES[row].primary);
    ASSERT_NE(c.track, nullptr);
    EXPECT_GE(c.track->key_count, 2);
    // A track must last as long as the primary's clip, or the partner would run out of keys before
    // the contact ends. The 1e-4 allows for rounding in the times.
    EXPECT_GE(c.track->keys[c.track->key_count - 1].time + 1e-4f, anim_get_end_time(anim_slot(c.primary).clip)) << row;
  }
  // Each of these rows mirrors the one just before it, so 7 is compared with 6. Sides swap, while
  // times and forward distances stay.
  for (int row : {7, 12, 14, 16}) {
    const DLT_TRACK* a = contact_pairs[row - 1].track;
    const DLT_TRACK* b = contact_pairs[row].track;
    ASSERT_EQ(a->key_count, b->key_count);
    EXPECT_FLOAT_EQ(b->heading_offset, -a->heading_offset);
    for (int i = 0; i < a->key_count; ++i) {
      EXPECT_EQ(b->keys[i].time, a->keys[i].time);
      EXPECT_FLOAT_EQ(b->keys[i].x, -a->keys[i].x);
      EXPECT_FLOAT_EQ(b->keys[i].z, a->keys[i].z);
    }
    EXPECT_FLOAT_EQ(contact_pairs[row].end_displacement.x, -contact_pairs[row - 1].end_displacement.x);
  }
}

TEST_F(DerivedTables, PartnerOffsetsInterpolateExtrapolateBeforeAndHoldAfter) {
  const int row = 9;
  const DLT_TRACK* t = contact_pairs[row].track;
  const DLT_KEY& k0 = t->keys[0];
  const DLT_KEY& k1 = t->keys[1];
  const DLT_KEY& last = t->keys[t->key_count - 1];
  // Starts on a later key on purpose: a time before the track must bring the cursor back to 0.
  int32_t cursor = 5;
  VECTOR_3D out;
  CONTACT_PAIR::partner_offset_at(row, -0.1f, cursor, out, 1.0f);
  EXPECT_EQ(cursor, 0);
  // Negative before the first key, so the first segment's line is carried on backwards. If the
  // keys were at 0 and 0.1 s, f would be -1, a whole segment back.
  const float f = (-0.1f - k0.time) / (k1.time - k0.time);
  EXPECT_NEAR(out.z, k0.z + (k1.z - k0.z) * f, 1e-5f);
  // The last key's own time is included, so the hold must join the track without a jump. The scale
  // of 2 applies to held offsets too.
  for (float after : {last.time, last.time + 0.5f, 100.0f}) {
    CONTACT_PAIR::partner_offset_at(row, after, cursor, out, 2.0f);
    EXPECT_FLOAT_EQ(out.x, 2.0f * last.x);
    EXPECT_FLOAT_EQ(out.z, 2.0f * last.z);
  }
  const float mid = 0.5f * (t->keys[3].time + t->keys[4].time);
  CONTACT_PAIR::partner_offset_at(row, mid, cursor, out, 1.0f);
  // The cursor is the key that opens the segment, and it has to come back here from the end of the
  // track.
  EXPECT_EQ(cursor, 3);
  EXPECT_NEAR(out.z, 0.5f * (t->keys[3].z + t->keys[4].z), 1e-5f);
}

TEST(EndPredictorExtremes, StrictRunningValuesFromTheirStarts) {
  struct CASE {
    std::vector<float> heights;
    std::vector<float> durations;
    int32_t highest, lowest, longest;
  };
  // The highest and longest start from 0 and the lowest from 100, and only a strictly better value
  // replaces them. Ties therefore keep the earlier index: heights 2, 2 give 1 and durations 3, 3
  // give 2.
  const CASE cases[] = {
      {{1.0f, 2.0f, 2.0f, 0.5f}, {1.0f, 1.0f, 3.0f, 3.0f}, 1, 3, 2},
      {{-1.0f, -2.0f}, {0.0f, 0.0f}, 0, 1, 0},       // nothing above 0 or longer than 0: index 0
      {{150.0f, 120.0f}, {1.0f, 2.0f}, 0, 0, 1},     // nothing below 100: index 0
  };
  for (const CASE& c : cases) {
    std::vector<ANIM_END_PREDICTOR> p(c.heights.size());
    for (size_t i = 0; i < p.size(); ++i) {
      p[i].end_offset.y = c.heights[i];
      p[i].duration = c.durations[i];
    }
    // -1 is no valid index, so an answer of 0 shows that the function wrote it.
    int32_t hi = -1, lo = -1, longest = -1;
    find_predictor_extremes(p.data(), static_cast<int>(p.size()), hi, lo, longest);
    EXPECT_EQ(hi, c.highest);
    EXPECT_EQ(lo, c.lowest);
    EXPECT_EQ(longest, c.longest);
  }
}

TEST_F(DerivedTables, PredictorsReadTheirClipsEnds) {
  const DERIVED_ANIM_TABLES& t = derived_anim_tables;
  // The dive's chain adds half a metre across in both points.
  ANIM_CHAIN_PREDICTOR plain;
  // Predicts the same clip with no added offset, as the baseline for the two differences below.
  plain.predict_root_point(313, ZERO_VECTOR);
  EXPECT_NEAR(t.chains[6].ball_point.x - plain.ball_point.x, 0.5f, 1e-5f);
  EXPECT_NEAR(t.chains[6].end_offset.x - plain.end_offset.x, 0.5f, 1e-5f);
  // Comparing addresses shows that the pick-ups are a view into the chain predictors from entry 10
  // on, not a copy.
  EXPECT_EQ(&pickup_predictor_at(0), &anim_chain_predictor_at(10));
  EXPECT_EQ(pickup_predictor_at(0).animation, 470);
  // The same lineout chain with the right hand differs only by the bone.
  EXPECT_EQ(t.lineout.predictors[4].duration, t.lineout.predictors[6].duration);
  EXPECT_EQ(t.lineout.predictors[4].animation, t.lineout.predictors[6].animation);
  EXPECT_FLOAT_EQ(t.catches.predictors[3].duration, anim_get_end_time(anim_slot(226).clip));
  for (int i = 0; i < KICK_CONTACT_POINT_COUNT; ++i) {
    EXPECT_FLOAT_EQ(kick_state.contact_points[i].length, anim_get_end_time(anim_slot(KICK_CONTACT_CLIPS[i]).clip));
  }
  // Bearings are in radians about a quarter turn to either side, so the sign is dropped. 80
  // degrees is 1.396, which is 0.175 from 1.571 and within the 0.2.
  EXPECT_NEAR(std::fabs(t.official_bearings[0]), 1.5707964f, 0.2f);
  EXPECT_NEAR(std::fabs(t.official_bearings[1]), 1.5707964f, 0.2f);
  VECTOR_3D scaled;
  t.catches.predictors[0].get_scaled_end_offset(scaled, 2.0f);
  EXPECT_FLOAT_EQ(scaled.y, 2.0f * t.catches.predictors[0].end_offset.y);
}

TEST(DltTrackDeath, MissingOrBrokenTrackFilesAreFatal) {
  // The load ends the process, so the framework runs it in a child and checks the exit code and
  // the error text there.
  EXPECT_EXIT(dlt_load("game/data/pafs/tackle/none.dlt", 0), testing::ExitedWithCode(1),
              "File not found: game/data/pafs/tackle/none.dlt");
  const std::vector<uint8_t> bytes = dlt_file_bytes(0.0f, keys_cm({{0.0f, 0, 0, 0}, {0.0f, 1, 0, 0}}));
  std::ofstream("still.dlt", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The pattern is a regular expression, so the bracket is escaped. Two keys at time 0 make the
  // parser refuse the file, and its reason must reach the message.
  EXPECT_EXIT(dlt_load("still.dlt", 0), testing::ExitedWithCode(1), "Couldn't load file: still.dlt \\(key times");
}
