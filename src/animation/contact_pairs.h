// The contact table: 17 pairs of clips captured together (tackles, hand-offs, charge-downs), each
// with the track of where the mover stands relative to the anchor, the primary clip's total root
// movement and the angle window the pair is used in.
#pragma once
#include <cstdint>

#include "animation/dlt_track.h"
#include "match_model/vector_maths.h"

constexpr int CONTACT_PAIR_COUNT = 17;
constexpr const char* CONTACT_TRACK_FOLDER = "game/data/pafs/tackle/";

enum CONTACT_KIND : int32_t {
  CONTACT_STATIC_TACKLE = 0,
  CONTACT_DYNAMIC_TACKLE = 1,
  CONTACT_LOW_IMPACT_TACKLE = 2,
  CONTACT_HAND_OFF_OR_CHARGE_DOWN = 3,
};

// One row as the table is written: clips, track file below CONTACT_TRACK_FOLDER, window, kind.
struct CONTACT_PAIR_SOURCE {
  int32_t primary;
  int32_t partner;  // -1: the partner keeps his own action
  const char* file;
  float upper;
  float lower;
  float facing;
  int32_t kind;
};

inline constexpr CONTACT_PAIR_SOURCE CONTACT_PAIR_SOURCES[CONTACT_PAIR_COUNT] = {
    {148, -1, "chargedown/chargedown265.dlt", 0.7853982f, -0.6283185f, 0.6283185f, 3},
    {144, -1, "chargedown/chargedown266.dlt", 0.7853982f, -0.6283185f, 0.6283185f, 3},
    {150, -1, "chargedown/chargedown257.dlt", 0.7853982f, -0.6283185f, 0.6283185f, 3},
    {146, -1, "chargedown/chargedown252.dlt", 0.7853982f, -0.6283185f, 0.6283185f, 3},
    {71, 75, "dynamic/B289-05.dlt", 1.2566371f, -1.2566371f, 1.0471976f, 1},
    {79, 83, "dynamic/B301-04.dlt", 0.7853982f, -0.7853982f, 0.5235988f, 1},
    {89, 93, "dynamic/B297-01.dlt", 1.2566371f, -1.8849556f, 0.7853982f, 1},
    {99, 103, "dynamic/B297-01.dlt", 1.8849556f, -1.2566371f, 0.7853982f, 1},
    {109, 111, "dynamic/B306-03.dlt", 0.5235988f, -0.5235988f, 0.5235988f, 1},
    {115, 117, "static/B272-01.dlt", 0.7853982f, -0.7853982f, 0.7853982f, 0},
    {152, 158, "low_impact/B360-03.dlt", 0.7853982f, -0.7853982f, 1.0471976f, 2},
    {165, 171, "low_impact/B362-02.dlt", 0.7853982f, -0.7853982f, 1.0471976f, 2},
    {178, 184, "low_impact/B362-02.dlt", 0.7853982f, -0.7853982f, 1.0471976f, 2},
    {133, 132, "handoff/B340-01.dlt", 1.0471976f, -1.0471976f, 1.0471976f, 3},
    {136, 135, "handoff/B340-01.dlt", 1.0471976f, -1.0471976f, 1.0471976f, 3},
    {139, 138, "handoff/B342-04.dlt", 1.0471976f, -1.0471976f, 1.0471976f, 3},
    {142, 141, "handoff/B342-04.dlt", 1.0471976f, -1.0471976f, 1.0471976f, 3},
};

struct CONTACT_PAIR {
  int32_t primary = -1;
  int32_t partner = -1;
  DLT_TRACK* track = nullptr;
  VECTOR_3D end_displacement;  // metres, the primary slot's (x negated for a mirror slot)
  float upper = 0.0f;
  float lower = 0.0f;
  float facing = 0.0f;
  int32_t kind = 0;

  static void end_displacement_of(int row, VECTOR_3D& out, float scale);
  // The cursor moves to the key interval holding t (back to 0 when t is before its key).
  static void find_key(int row, float t, int32_t& cursor);
  // The mover's offset from the anchor at t, interpolated; before the first key it extrapolates
  // along the first interval, at or after the last key it holds the last key.
  static void partner_offset_at(int row, float t, int32_t& cursor, VECTOR_3D& out, float scale);
  static void get(int row, VECTOR_3D& start_offset, float& heading_offset, int32_t& primary, int32_t& partner,
                  float& upper, float& lower, float& facing, int32_t& kind, float scale);
};

extern CONTACT_PAIR contact_pairs[CONTACT_PAIR_COUNT];

// Fills a row: the track loaded with the primary slot's mirroring, the primary's end displacement.
void contact_pair_set(int row, int32_t primary, int32_t partner, const char* path, float upper, float lower,
                      float facing, int32_t kind);
// The 17 rows in order (tracks loaded again when called again).
void contact_table_init();
