// Substitutions and injury replacements: requests, swaps on the field, a replacement coming on
// in the outgoing player's place and shirt with its announcement, and the injury replacement by
// page or by the fixed order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_model/ball.h"
#include "match_model/ball_services_seam.h"
#include "match_model/commentary_seam.h"
#include "match_model/kick_state.h"
#include "match_model/presentation_seam.h"
#include "match_model/ratings.h"
#include "match_model/settings_seam.h"
#include "match_model/squad.h"
#include "open_play_fixture.h"

namespace {

// Keeps what the hooks below were told, mostly as text such as "0 3 17" for team, field slot and
// bench slot, so one vector comparison checks the values, their order and the number of calls.
struct SUBSTITUTION_CALLS {
  std::vector<std::string> notes;
  std::vector<const PLAYER*> notes_on;
  int notes_done = 0;
  std::vector<std::string> name_swaps;
  std::vector<std::string> texts;
  int closes = 0;
  std::vector<std::string> pages;
  // Number index given with each player's words, by his squad record.
  std::vector<std::pair<const SQUAD_PLAYER*, int32_t>> numbers;
};
// Global because the hooks are lambdas without captures and can reach nothing local; SetUp empties
// it for each test.
SUBSTITUTION_CALLS seen;

const PRESENTATION_SEAM numbering = [] {
  PRESENTATION_SEAM t{};
  t.build_numbered_appearance_words = [](PLAYER_APPEARANCE&, const SQUAD_PLAYER* p, int32_t n) {
    seen.numbers.push_back({p, n});
  };
  t.info_string = [](int32_t n) { return n == 57 ? "Substitution for" : n == 58 ? "comes on for" : ""; };
  return t;
}();

const SETTINGS_SEAM announcing = [] {
  SETTINGS_SEAM t{};
  t.team_name = [](int32_t id) { return id == 3 ? "England" : "Elsewhere"; };
  // The seconds are kept as whole tenths: 5.0 appears as "@50" in the expected text.
  t.show_dialogue_text = [](const char* text, float seconds) {
    seen.texts.push_back(std::string(text) + " @" + std::to_string(static_cast<int>(seconds * 10)));
  };
  t.close_dialogue_box = [] { ++seen.closes; };
  t.request_substitution = [](int32_t kind, int32_t team, int32_t slot) {
    seen.pages.push_back(std::to_string(kind) + " " + std::to_string(team) + " " + std::to_string(slot));
  };
  return t;
}();

class Substitutions : public OPEN_PLAY_FIXTURE {
 protected:
  void SetUp() override {
    OPEN_PLAY_FIXTURE::SetUp();
    seen = SUBSTITUTION_CALLS{};
    // Static because the seam is installed by address and is used after SetUp returns. It starts
    // as a copy of the services in place, so only the three note hooks differ.
    static BALL_SERVICES_SEAM noting;
    noting = ball_services();
    noting.substitution_note_set = [](int32_t team, int32_t field, int32_t bench) {
      seen.notes.push_back(std::to_string(team) + " " + std::to_string(field) + " " + std::to_string(bench));
    };
    noting.substitution_note_set_player = [](PLAYER* p) { seen.notes_on.push_back(p); };
    noting.substitution_note_done = [] { ++seen.notes_done; };
    install_ball_services_seam(&noting);
    static const MATCH_COMMENTARY_SEAM naming = [] {
      MATCH_COMMENTARY_SEAM t{};
      t.swap_name_samples = [](int32_t team, int32_t a, int32_t b) {
        seen.name_swaps.push_back(std::to_string(team) + " " + std::to_string(a) + " " + std::to_string(b));
      };
      return t;
    }();
    install_commentary_seam(&naming);
    install_presentation_seam(&numbering);
    install_settings_seam(&announcing);
    // Each record gets a name and statistics that give away its first slot: statistic k of slot s
    // starts as 100 * s + k, so a 302 found in row 6 came from slot 3. The old texts are released
    // first, and the name is duplicated because the record owns it.
    for (int32_t s = 0; s < 22; ++s) {
      SQUAD_PLAYER& record = teams[0].squad->players[s];
      record.free_texts();
      record.name = duplicate_text(("Player " + std::to_string(s)).c_str());
      for (int32_t k = 0; k < 9; ++k) flow->statistics[0][s][k] = 100 * s + k;
    }
    for (TEAM& team : teams) {
      team.clear_substitution_flags();
      team.injured_slot = 0;
      team.substitution_count = 0;
    }
  }
  // kick_state may still point at one of the fixture's players, so it is cleared before the
  // fixture is taken down.
  void TearDown() override {
    install_settings_seam(nullptr);
    install_commentary_seam(nullptr);
    kick_state = KICK_STATE{};
    OPEN_PLAY_FIXTURE::TearDown();
  }
  static TEAM& home() { return teams[0]; }
  static const char* name_in(int32_t slot) { return home().squad->players[slot].name; }
};

// A refused request returns 0 and leaves the checked state alone. An accepted one adds 10 to the
// added time; two bench slots leave nothing queued, while a field and a bench slot wait for
// carry_out_substitution, stored bench first whichever way round they were given.
TEST_F(Substitutions, RequestsQueueAReplacementSwapOnTheFieldOrQueueNothing) {
  struct CASE {
    const char* what;
    int32_t a, b;
    int32_t injured_slot;
    int32_t want_result;
    uint8_t want_pending;
    uint8_t want_injury_pending;
    float want_added;
  };
  const CASE cases[] = {
      {"the same slot twice", 4, 4, 0, 0, 0, 1, 0.0f},
      {"a slot past the bench", 4, 22, 0, 0, 0, 1, 0.0f},
      {"a negative slot", -1, 16, 0, 0, 0, 1, 0.0f},
      {"two bench slots", 16, 18, 0, 1, 0, 1, 10.0f},
      {"field and bench, no injured slot: the injury stays pending", 3, 17, 0, 1, 1, 1, 10.0f},
      {"bench and field, an injured slot: the injury is dropped", 17, 3, 6, 1, 1, 0, 10.0f},
  };
  for (const CASE& c : cases) {
    TEAM& team = home();
    team.clear_substitution_flags();
    // Set in advance to show whether the request drops it. It survives when injured_slot is 0,
    // which stands for none here.
    team.injury_pending = 1;
    team.injured_slot = c.injured_slot;
    // 4 is a marker: an accepted request reloads the slot, giving 9, and a refused one leaves it.
    team.kicker_slot = 4;
    flow->added_time = 0.0f;
    seen.notes.clear();
    EXPECT_EQ(team.request_substitution(c.a, c.b), c.want_result) << c.what;
    EXPECT_EQ(team.substitution_pending, c.want_pending) << c.what;
    EXPECT_EQ(team.injury_pending, c.want_injury_pending) << c.what;
    EXPECT_FLOAT_EQ(flow->added_time, c.want_added) << c.what;
    EXPECT_EQ(team.kicker_slot, c.want_result != 0 ? 9 : 4) << c.what << ": the kicker reloaded";
    if (c.want_pending != 0) {
      EXPECT_EQ(team.substitution_slots[0], 17) << c.what;
      EXPECT_EQ(team.substitution_slots[1], 3) << c.what;
      EXPECT_EQ(seen.notes, std::vector<std::string>{"0 3 17"}) << c.what;
    }
  }
}

// The PLAYER objects stay in their slots and their contents change places, so after the request
// "three" refers to the other man. Whatever pointed at slot 3, here the ball's holder and the
// kicker, must be moved to slot 6.
TEST_F(Substitutions, TwoPlayersOnTheFieldSwapSlotsKeepingTheirPlacesMotionAndShirts) {
  TEAM& team = home();
  PLAYER& three = put(team, 3, VECTOR_3D(-10, 0, 5), 0.5f, VECTOR_3D(2, 0, 1));
  put(team, 6, VECTOR_3D(4, 0, -8), -1.0f);
  carry(three);
  kick_state.kicker = &three;
  team.injury_pending = 1;
  team.injured_slot = 6;
  // An address, not a man: the records trade contents within the array, so this place afterwards
  // holds the record with squad index 6.
  const SQUAD_PLAYER* record_three = &team.squad->players[3];
  team.request_substitution(3, 6);
  // The person of slot 3 now plays in slot 6, where he stood.
  EXPECT_STREQ(name_in(6), "Player 3");
  EXPECT_STREQ(name_in(3), "Player 6");
  EXPECT_EQ(team.players[6].kinematics.position, VECTOR_3D(-10, 0, 5));
  EXPECT_EQ(team.players[6].kinematics.velocity, VECTOR_3D(2, 0, 1));
  EXPECT_FLOAT_EQ(team.players[6].kinematics.heading, 0.5f);
  EXPECT_EQ(team.players[3].kinematics.position, VECTOR_3D(4, 0, -8));
  EXPECT_EQ(team.players[6].slot, 6);
  EXPECT_EQ(team.players[6].squad_player, &team.squad->players[6]);
  // Each keeps his own shirt: the record's squad index goes with him.
  ASSERT_EQ(seen.numbers.size(), 2u);
  EXPECT_EQ(seen.numbers[0].second, 6) << "slot 3 now holds the record of shirt 7";
  EXPECT_EQ(seen.numbers[1].second, 3);
  EXPECT_EQ(record_three->squad_index, 6);
  EXPECT_EQ(ball.get_holder(), &team.players[6]) << "the ball goes with him";
  EXPECT_EQ(kick_state.kicker, &team.players[6]);
  EXPECT_EQ(team.injured_slot, 3) << "the injured player is followed";
  EXPECT_EQ(flow->statistics[0][6][2], 302);
  EXPECT_EQ(flow->statistics[0][3][2], 602);
  EXPECT_EQ(seen.name_swaps, std::vector<std::string>{"0 3 6"});
  EXPECT_EQ(team.substitution_pending, 0);
}

// Unlike a swap on the field, the newcomer takes over the outgoing shirt: his squad_index becomes
// 3, not 17. The body in slot 3 stays where it was and keeps moving, since the records and
// statistics change over beneath it; row 3 now starts at 100 * 17 = 1700.
TEST_F(Substitutions, AReplacementComesOnInTheOutgoingPlayersPlaceAndShirtAndIsAnnounced) {
  TEAM& team = home();
  PLAYER& out = put(team, 3, VECTOR_3D(-12, 0, 7), 1.0f, VECTOR_3D(3, 0, 0));
  // Marker values: deriving the attributes afresh from the newcomer's record would overwrite them
  // and be seen.
  out.attributes.pace = 0.77f;
  out.speed_class[3] = 8.5f;
  team.squad->players[17].ratings[RATING_KICKING] = 99;
  team.squad->players[17].height_cm = 150;
  // The clock at the moment of the change is what entry_time must receive.
  flow->elapsed_time = 1234.5f;
  team.request_substitution(3, 17);
  team.carry_out_substitution();
  EXPECT_STREQ(name_in(3), "Player 17");
  EXPECT_STREQ(name_in(17), "Player 3");
  EXPECT_EQ(out.squad_player, &team.squad->players[3]);
  EXPECT_EQ(out.kinematics.position, VECTOR_3D(-12, 0, 7));
  EXPECT_EQ(out.kinematics.velocity, VECTOR_3D(3, 0, 0));
  EXPECT_FLOAT_EQ(out.attributes.pace, 0.77f) << "nothing derives his attributes again";
  EXPECT_FLOAT_EQ(out.speed_class[3], 8.5f);
  EXPECT_FLOAT_EQ(out.attributes.entry_time, 1234.5f);
  ASSERT_EQ(seen.numbers.size(), 1u);
  EXPECT_EQ(seen.numbers[0].second, 3) << "he wears shirt 4";
  EXPECT_EQ(team.squad->players[3].squad_index, 3);
  EXPECT_EQ(flow->statistics[0][3][0], 1700);
  EXPECT_EQ(team.get_substitution_count(), 1);
  EXPECT_EQ(team.substitution_pending, 0);
  EXPECT_EQ(seen.closes, 1);
  EXPECT_EQ(seen.texts, std::vector<std::string>{"Substitution for England.\nPlayer 17 comes on for Player 3. @50"});
  EXPECT_EQ(seen.notes_on, std::vector<const PLAYER*>{&out});
  EXPECT_EQ(seen.notes_done, 1);
  EXPECT_EQ(calls->commentary_events, std::vector<int32_t>{58});
}

// Slot 9 is the fly-half and 14 the full-back. Only a strictly better full-back takes over, so 70
// against 70 goes to slot 9; with someone else off, 12 keeps the kicks although 80 beats 70.
TEST_F(Substitutions, TakingOffTheKickerMakesTheFlyHalfTheKickerUnlessTheFullBackKicksBetter) {
  struct CASE {
    const char* what;
    int32_t kicker;
    int32_t outgoing;
    uint8_t fly_half, full_back;
    int32_t want;
  };
  const CASE cases[] = {
      {"the kicker off, the fly-half kicks better", 12, 12, 80, 70, 9},
      {"the kicker off, the full-back kicks better", 12, 12, 70, 80, 14},
      {"the kicker off, both alike", 12, 12, 70, 70, 9},
      {"someone else off", 12, 5, 70, 80, 12},
  };
  for (const CASE& c : cases) {
    TEAM& team = home();
    team.squad->kicker_slot = c.kicker;
    team.squad->players[9].ratings[RATING_KICKING] = c.fly_half;
    team.squad->players[14].ratings[RATING_KICKING] = c.full_back;
    team.request_substitution(c.outgoing, 20);
    team.carry_out_substitution();
    EXPECT_EQ(team.squad->kicker_slot, c.want) << c.what;
    team.request_substitution(c.outgoing, 20);  // the player taken off back on, the kicker reloaded
    team.carry_out_substitution();
  }
}

// Marked records are passed over: 17 comes first for slot 8 but is marked, so 18 comes on. The
// injured man's record lands in slot 18 and is marked in turn, which keeps him from being chosen
// again.
TEST_F(Substitutions, TheComputerReplacesAnInjuredPlayerFromHisPositionsOrderAndAPersonIsAsked) {
  TEAM& team = home();
  team.injury_pending = 1;
  team.injured_slot = 8;  // the order 17, 18, 16, ...
  team.squad->players[17].marked = 1;
  team.handle_injury();
  EXPECT_STREQ(name_in(8), "Player 18");
  EXPECT_EQ(team.squad->players[18].marked, 1) << "the injured player's record, now on the bench";
  EXPECT_EQ(team.injury_pending, 0);
  EXPECT_FLOAT_EQ(flow->added_time, 10.0f);
  EXPECT_EQ(seen.notes, std::vector<std::string>{"0 8 18"});

  // Every replacement marked: he stays on and the injury stays pending.
  for (int32_t s = 15; s < 22; ++s) team.squad->players[s].marked = 1;
  // With no one left to choose, handle_injury must give up without touching the squad or the
  // count, which stays 1 from the first replacement.
  team.injury_pending = 1;
  team.injured_slot = 2;
  team.handle_injury();
  EXPECT_STREQ(name_in(2), "Player 2");
  EXPECT_EQ(team.injury_pending, 1);
  EXPECT_EQ(team.get_substitution_count(), 1);

  // A person's team gets the page, and its choice comes on.
  for (int32_t s = 15; s < 22; ++s) team.squad->players[s].marked = 0;
  team.attach_controller(14, 36);
  team.handle_injury();
  // Kind 1, team 0, slot 2. The page is only a request, so the injury stays pending until
  // replace_injured_with receives the choice.
  EXPECT_EQ(seen.pages, std::vector<std::string>{"1 0 2"});
  EXPECT_EQ(team.injury_pending, 1);
  team.replace_injured_with(21);
  EXPECT_STREQ(name_in(2), "Player 21");
  EXPECT_EQ(team.injury_pending, 0);
  EXPECT_EQ(team.squad->players[21].marked, 1);
  // Detached again so that the team does not stay a person's after this test.
  detach_team_controllers(team);
}

}  // namespace
