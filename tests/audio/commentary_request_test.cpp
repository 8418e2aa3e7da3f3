// Commentary requests: the setter's group check, the special groups, and the stamped copy.
#include "audio/commentary_request.h"

#include <gtest/gtest.h>

#include "audio/commentary_director.h"
#include "match_model/team.h"

namespace {

// Gives the same address on each call, so the tests can compare players by identity.
PLAYER* some_player() { return &teams[0].players[3]; }

// The time is left out on purpose, since a stamped copy differs from its source there even when
// the rest was copied.
bool same_fields(const COMMENTARY_REQUEST& a, const COMMENTARY_REQUEST& b) {
  return a.group() == b.group() && a.variant() == b.variant() && a.player() == b.player() &&
         a.other_player() == b.other_player() && a.priority() == b.priority();
}

TEST(CommentaryRequest, StartsEmpty) {
  const COMMENTARY_CANDIDATE c;
  EXPECT_EQ(c.group(), 0);
  EXPECT_EQ(c.variant(), -1);
  EXPECT_EQ(c.player(), nullptr);
  EXPECT_EQ(c.other_player(), nullptr);
  EXPECT_EQ(c.priority(), -1);
  EXPECT_EQ(c.time(), 0.0f);
  EXPECT_EQ(c.delay, 0.0f);
}

// Table groups run from 1 to 850. A refused set() must change no field at all, so the request is
// first filled with group 7 and other values that would show a partial write. The special group -2
// is refused here too.
TEST(CommentaryRequest, SetTakesOnlyGroupsOfTheTable) {
  struct CASE {
    int32_t group;
    bool taken;
  };
  for (const CASE& c : {CASE{0, false}, CASE{1, true}, CASE{850, true}, CASE{851, false}, CASE{-2, false}}) {
    COMMENTARY_REQUEST r;
    r.set(7, 2, nullptr, nullptr, 5);
    r.set(c.group, 1, some_player(), some_player(), 30);
    EXPECT_EQ(r.group(), c.taken ? c.group : 7) << c.group;
    EXPECT_EQ(r.variant(), c.taken ? 1 : 2) << c.group;
    EXPECT_EQ(r.player(), c.taken ? some_player() : nullptr) << c.group;
    EXPECT_EQ(r.priority(), c.taken ? 30 : 5) << c.group;
  }
}

TEST(CommentaryRequest, SpecialGroupsGoInThroughSetGroup) {
  COMMENTARY_REQUEST r;
  r.set_group(SAY_PLAYER_NAME);
  r.set_player(some_player());
  EXPECT_EQ(r.group(), -2);
  EXPECT_EQ(r.player(), some_player());
  EXPECT_EQ(r.variant(), -1);
}

// Copying and stamping have separate conditions. Group 0 does neither, -1 and 850 do both, and 851
// is not copied but still moves the time to 7.5.
TEST(CommentaryRequest, AssignCopiesTableAndSpecialGroupsAndStampsTheClock) {
  struct CASE {
    int32_t group;
    bool copied;
    bool stamped;
  };
  for (const CASE& c : {CASE{0, false, false}, CASE{-1, true, true}, CASE{850, true, true}, CASE{851, false, true}}) {
    commentary_director.clock = 3.0f;
    STAMPED_REQUEST s;
    s.set(12, 0, nullptr, nullptr, 4);
    s.assign(nullptr);
    // The clock stands at 3.0, so a time of 0 shows that assigning null does not stamp.
    EXPECT_EQ(s.time(), 0.0f);
    const STAMPED_REQUEST before = s;
    COMMENTARY_REQUEST source;
    source.set_group(c.group);
    source.set_player(some_player());
    source.set_priority(9);
    commentary_director.clock = 7.5f;
    s.assign(&source);
    // The cast gives both arms of the choice the same base type.
    EXPECT_TRUE(same_fields(s, c.copied ? source : static_cast<const COMMENTARY_REQUEST&>(before))) << c.group;
    EXPECT_EQ(s.time(), c.stamped ? 7.5f : 0.0f) << c.group;
  }
  // The director's clock is a global, so it is put back for the tests that follow.
  commentary_director.clock = 0.0f;
}

// Checks a row away from the front of the list, and its delay as well as its group, since a stale
// delay would hold back the next candidate placed there.
TEST(CommentaryRequest, MatchStartEmptiesTheDirectorsRecords) {
  commentary_candidates[14].set(30, 1, nullptr, nullptr, 2);
  commentary_candidates[14].delay = 2.5f;
  commentary_follow_up.set(40, 0, nullptr, nullptr, 7);
  commentary_last_said.set(41, 0, nullptr, nullptr, 7);
  clear_commentary_records();
  EXPECT_EQ(commentary_candidates[14].group(), 0);
  EXPECT_EQ(commentary_candidates[14].delay, 0.0f);
  EXPECT_EQ(commentary_follow_up.group(), 0);
  EXPECT_EQ(commentary_last_said.group(), 0);
}

}  // namespace
