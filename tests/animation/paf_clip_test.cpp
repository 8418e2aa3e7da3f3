/*
 * Builds clip images in memory with paf_file_bytes and gives them to paf_parse, first whole and
 * then spoilt one field at a time. The whole images must come back with the same counts, times and
 * keys. The spoilt ones must give a null clip and a reason. The last two tests go through
 * paf_load, where a missing or malformed file ends the process instead of returning null. A clip
 * that was parsed is released with paf_free by the test that asked for it.
 */
#include "animation/paf_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "animation/anim_table.h"
#include "clip_fixtures.h"
#include "sample_data/paf_writer.h"

namespace {

// Bytes of a clip whose every key differs, so that a key read from the wrong place shows.
std::vector<uint8_t> distinct_clip_bytes(int keys, int position_bones, std::vector<int>* which = nullptr) {
  PAF_CLIP_DATA clip;
  clip.kind = PAF_KIND_ROOT_MOTION;
  clip.time_codes.resize(keys);
  clip.rotations.assign(19, std::vector<QUATERNION>(keys));
  clip.positions.assign(19, {});
  // Quarter seconds are exact in binary, so the checks can name the times: with five keys the last
  // falls at 1.0 and key 2 at 0.5.
  for (int i = 0; i < keys; ++i) clip.time_codes[i] = 0.25f * i;
  for (int b = 0; b < 19; ++b) {
    for (int i = 0; i < keys; ++i) clip.rotations[b][i] = QUATERNION{1.0f * b, 0.5f * i, 2.0f, 3.0f};
  }
  // Position keys on the first bones asked for, then on the ball bone.
  for (int n = 0; n < position_bones; ++n) {
    // The last position track goes to bone 18 and the earlier ones to every fifth bone: asking for
    // 3 gives bones 0, 5 and 18. Ask for at most 5, since a sixth would put n = 4 on bone 20, past
    // the 19 tracks.
    const int b = n == position_bones - 1 ? 18 : n * 5;
    if (which) which->push_back(b);
    clip.positions[b].resize(keys);
    for (int i = 0; i < keys; ++i) clip.positions[b][i] = VECTOR_3D(100.0f * b, 10.0f * i, -1.0f);
  }
  return paf_file_bytes(clip.view());
}

// Writes v low byte first, one byte at a time, so the offset needs no alignment. The cast to
// unsigned makes the shift of a negative value bring in zeros. The caller must leave four bytes
// from the offset on.
void put_i32(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Copies the bit pattern rather than converting the number, so a NaN can be planted too.
void put_f32(std::vector<uint8_t>& bytes, size_t at, float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  put_i32(bytes, at, v);
}

}  // namespace

TEST(PafClip, ReadsWhatTheWriterWrote) {
  std::vector<int> moving;
  const std::vector<uint8_t> bytes = distinct_clip_bytes(5, 3, &moving);
  // Five keys give 19 * 5 = 95 rotation keys and, with three moving bones, 15 position keys.
  ASSERT_EQ(static_cast<int64_t>(bytes.size()), paf_file_size(19, 5, 19 * 5, 3 * 5));
  const char* reason = nullptr;
  PAF_ANIMATION* clip = paf_parse(bytes.data(), static_cast<int32_t>(bytes.size()), &reason);
  ASSERT_NE(clip, nullptr) << reason;
  EXPECT_EQ(clip->bone_count, 19);
  EXPECT_EQ(clip->key_count, 5);
  EXPECT_EQ(clip->kind, PAF_KIND_ROOT_MOTION);
  EXPECT_FLOAT_EQ(anim_get_end_time(clip), 1.0f);
  EXPECT_FLOAT_EQ(anim_get_time_code(clip, 2), 0.5f);
  for (int b = 0; b < 19; ++b) {
    const PAF_TRACK& track = clip->tracks[b];
    ASSERT_EQ(track.rotation_key_count, 5);
    // The w of a rotation names its bone and the x its key, so key 3 must read 0.5 * 3 = 1.5 on
    // each track.
    EXPECT_FLOAT_EQ(track.rotation_keys[3].w, 1.0f * b);
    EXPECT_FLOAT_EQ(track.rotation_keys[3].x, 1.5f);
    const bool has_positions = std::find(moving.begin(), moving.end(), b) != moving.end();
    ASSERT_EQ(track.position_key_count, has_positions ? 5 : 0) << b;
    if (has_positions) {
      EXPECT_FLOAT_EQ(track.position_keys[4].x, 100.0f * b) << b;
      EXPECT_FLOAT_EQ(track.position_keys[4].y, 40.0f) << b;
    } else {
      EXPECT_EQ(track.position_keys, nullptr);
    }
  }
  paf_free(clip);
}

TEST(PafClip, KeyCountIsReadUnaligned) {
  std::vector<uint8_t> bytes = distinct_clip_bytes(3, 2);
  // The bone count takes one byte, so the four-byte key count starts at offset 1, where no int32
  // is aligned.
  EXPECT_EQ(bytes[0], 19);
  EXPECT_EQ(bytes[1], 3);
  EXPECT_EQ(bytes[2] | bytes[3] | bytes[4], 0);
  PAF_ANIMATION* clip = paf_parse(bytes.data(), static_cast<int32_t>(bytes.size()), nullptr);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->key_count, 3);
  paf_free(clip);
}

TEST(PafClip, RefusesMalformedFiles) {
  // Offsets: key count at 1, flag at 6, time codes at 7, track records after 4 K bytes.
  constexpr int K = 4;
  // With K = 4 the time codes fill bytes 7 to 22 and the records start at 23. Records are 16 bytes
  // apart, the rotation count first and the position count 4 bytes on, so bone 7's rotation count
  // is at 23 + 112 = 135.
  constexpr size_t TRACKS = 7 + 4 * K;
  struct CASE {
    const char* name;
    // A plain function pointer takes only lambdas without captures; they can still use K and
    // TRACKS because both are constexpr.
    void (*spoil)(std::vector<uint8_t>&);
  };
  // The times start as 0, 0.25, 0.5 and 0.75, so 0.1 at index 2 falls below its neighbour and 0.25
  // equals it: times must rise strictly.
  const CASE cases[] = {
      {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
      {"one byte over", [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"header only", [](std::vector<uint8_t>& b) { b.resize(5); }},
      {"header claims more keys", [](std::vector<uint8_t>& b) { put_i32(b, 1, K + 1); }},
      {"header claims a huge key count", [](std::vector<uint8_t>& b) { put_i32(b, 1, 0x7fffffff); }},
      {"negative key count", [](std::vector<uint8_t>& b) { put_i32(b, 1, -3); }},
      {"one key", [](std::vector<uint8_t>& b) { put_i32(b, 1, 1); }},
      {"17 bones", [](std::vector<uint8_t>& b) { b[0] = 17; }},
      {"20 bones", [](std::vector<uint8_t>& b) { b[0] = 20; }},
      {"18 bones without the flag", [](std::vector<uint8_t>& b) { b[0] = 18; }},
      {"rotation count not the key count", [](std::vector<uint8_t>& b) { put_i32(b, TRACKS + 16 * 7, K - 1); }},
      {"position count neither none nor one per key", [](std::vector<uint8_t>& b) { put_i32(b, TRACKS + 16 * 0 + 4, 2); }},
      {"time codes fall", [](std::vector<uint8_t>& b) { put_f32(b, 7 + 4 * 2, 0.1f); }},
      {"time codes repeat", [](std::vector<uint8_t>& b) { put_f32(b, 7 + 4 * 2, 0.25f); }},
      {"time code not a number", [](std::vector<uint8_t>& b) { put_f32(b, 7 + 4 * 3, std::nanf("")); }},
  };
  for (const CASE& c : cases) {
    // Fresh bytes for each case, so one fault never hides behind another.
    std::vector<uint8_t> bytes = distinct_clip_bytes(K, 2);
    c.spoil(bytes);
    const char* reason = nullptr;
    EXPECT_EQ(paf_parse(bytes.data(), static_cast<int32_t>(bytes.size()), &reason), nullptr) << c.name;
    EXPECT_NE(reason, nullptr) << c.name;
  }
}

TEST(PafClip, EighteenBonesWithTheFlagSet) {
  PAF_CLIP_DATA clip = make_fixture_clip(3, PAF_KIND_ROOT_MOTION, VECTOR_3D(0, 0, 1));
  // Both track lists must shrink together with the flag set, since the same count without the flag
  // is among the refused cases above.
  clip.rotations.resize(18);
  clip.positions.resize(18);
  clip.bone_set_flag = 1;
  const std::vector<uint8_t> bytes = paf_file_bytes(clip.view());
  PAF_ANIMATION* read = paf_parse(bytes.data(), static_cast<int32_t>(bytes.size()), nullptr);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->bone_count, 18);
  EXPECT_EQ(read->bone_set_flag, 1);
  paf_free(read);
}

TEST(PafClipDeath, MissingFileIsFatal) {
  // The exit happens in a child process, so the test program itself lives on. The text is matched
  // as a regular expression against what the child wrote to stderr.
  EXPECT_EXIT(paf_load(620, "game/data/pafs/locomotion/none.paf"), testing::ExitedWithCode(1),
              "File not found: game/data/pafs/locomotion/none.paf");
}

TEST(PafClipDeath, MalformedFileIsFatalWithItsReason) {
  std::vector<uint8_t> bytes = distinct_clip_bytes(4, 2);
  bytes.pop_back();
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before paf_load opens it.
  std::ofstream("short.paf", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_EXIT(paf_load(620, "short.paf"), testing::ExitedWithCode(1), "Couldn't load file: short.paf \\(size differs");
}
