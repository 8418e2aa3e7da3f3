// The remarks that frame a match: the opening words, the competition and the match-up, the
// minutes-to-go calls, the half-time and end-of-match summaries, the leader and what the result
// means, and the words around a substitution.
#include <cmath>
#include <string>

#include "audio/commentary_context.h"
#include "audio/commentary_records.h"
#include "audio/commentary_request.h"
#include "audio/commentary_rule_parts.h"
#include "audio/commentary_rule_support.h"
#include "audio/commentary_speaker.h"
#include "audio/phrase_table.h"
#include "core/file_io.h"
#include "match_flow/match.h"
#include "match_flow/match_setup.h"
#include "match_model/team.h"

namespace {

// The numbers from MODE_TRI_NATIONS to MODE_CALCUTTA must stay in one run, since
// rule_competition_stakes tests them as a range.
constexpr int32_t MODE_FRIENDLY = 4;
constexpr int32_t MODE_WORLD_CUP_POOLS = 5;
constexpr int32_t MODE_WORLD_CUP_KNOCKOUTS = 6;
constexpr int32_t MODE_TRI_NATIONS = 7;
constexpr int32_t MODE_SIX_NATIONS = 8;
constexpr int32_t MODE_BLEDISLOE = 9;
constexpr int32_t MODE_CALCUTTA = 10;
constexpr int32_t FINAL_ROUND = 4;
// Compared with "greater than": a kickoff in hour 13 still counts as day, one in hour 14 as night.
constexpr int32_t NIGHT_AFTER_HOUR = 13;
constexpr int32_t WEATHER_RAIN = 2;
constexpr int32_t WEATHER_STORMY = 3;

// These are team ids as team_id_of returns them, not the team indexes 0 and 1.
constexpr int32_t AUSTRALIA = 1;
constexpr int32_t ENGLAND = 3;
constexpr int32_t FRANCE = 5;
constexpr int32_t IRELAND = 6;
constexpr int32_t ITALY = 7;
constexpr int32_t NEW_ZEALAND = 10;
constexpr int32_t SCOTLAND = 12;
constexpr int32_t SOUTH_AFRICA = 13;
constexpr int32_t WALES = 18;

// Seconds left in the half. A mark's place is also the phrase variant, so 600 is variant 5, and a
// mark added in the middle would shift the variants of those after it.
constexpr int32_t CLOCK_MARKS[] = {60, 120, 180, 240, 300, 600, 900, 1200, 1500, 1800, 2100};
constexpr int32_t FINAL_CLOCK_MARKS = 5;
// Lies between the window of the 300 mark, which ends at 309, and that of the 600 mark, which
// starts at 591, so cutting the list to five marks below it drops no call.
constexpr int32_t FINAL_MARKS_BELOW = 350;
constexpr int32_t CLOCK_WINDOW = 10;
constexpr int32_t CLOCK_PRIORITY = 38;

const char* const COLOUR_FOLDER = "english_commentary\\colour\\";

const COMMENTARY_CONTEXT_SEAM& context() { return commentary_context(); }
int32_t game_mode() { return context().game_mode(); }
int32_t knockout_round() { return context().knockout_round(); }
bool at_night() { return context().kickoff_hour() > NIGHT_AFTER_HOUR; }
// Callers use this value directly as a team index, so it has to be 0 or 1 wherever the match-up
// has a favourite.
int32_t favourite() { return match_review.away_better; }
int32_t by_night(int32_t day, int32_t night) { return at_night() ? night : day; }
int32_t home_id() { return team_id_of(0); }
int32_t away_id() { return team_id_of(1); }

// The venue's place in the opening leads' order; -1 outside it.
int32_t venue_variant(int32_t entries) {
  const int32_t venue = context().venue();
  // The answer is the place in the list, not the venue number. A smaller entries count limits the
  // search to the front of the list, as the World Cup openings do.
  for (int32_t i = 0; i < entries; ++i) {
    if (OPENING_VENUE_ORDER[i] == venue) return i;
  }
  return -1;
}

// A team id as a variant of the group; -1 when the group has no such variant.
int32_t id_variant(int32_t group, int32_t id) { return id >= 0 && id < phrase_variant_count(group) ? id : -1; }

bool colour_wave_exists(int32_t group, int32_t variant) {
  const PHRASE_NAME* name = phrase_name(group, variant);
  // Without this test an empty name would go on to look for a file called just ".WAV".
  if (name == nullptr || name->name[0] == '\0') return false;
  const std::string path = std::string(COLOUR_FOLDER) + name->name + ".WAV";
  return file_exists(path_resolve(path.c_str())) != 0;
}

int32_t tri_nations_opening() {
  // A team playing itself fits neither the by-home nor the pairing lines, so it takes the general
  // opening without spending a draw.
  if (home_id() == away_id()) return by_night(388, 389);
  switch (draw_below(3)) {
    case 0:
      if (home_id() == AUSTRALIA) return 395;
      if (home_id() == NEW_ZEALAND) return 396;
      if (home_id() == SOUTH_AFRICA) return 397;
      return 0;
    case 1:
      if (home_id() == AUSTRALIA && away_id() == NEW_ZEALAND) return by_night(390, 391);
      if (home_id() == AUSTRALIA && away_id() == SOUTH_AFRICA) return 392;
      if (home_id() == AUSTRALIA) return by_night(388, 389);
      if (home_id() == NEW_ZEALAND && away_id() == SOUTH_AFRICA) return 393;
      // Catches the pairings without a line of their own: New Zealand at home to Australia ends
      // here, as does any match with South Africa at home.
      return by_night(388, 389);
    default:
      return by_night(388, 389);
  }
}

int32_t six_nations_by_home() {
  switch (home_id()) {
    case ENGLAND: return 401;
    case FRANCE: return 405;
    case IRELAND: return 406;
    case ITALY: return 404;
    case SCOTLAND: return 402;
    case WALES: return 403;
    default: return by_night(817, 819);
  }
}

int32_t world_cup_knockout_opening() {
  switch (knockout_round()) {
    case 1: return by_night(820, 821);
    case 2: return by_night(822, 823);
    case 3: return by_night(815, 816);
    case FINAL_ROUND: {
      const auto southern = [](int32_t id) { return id == SOUTH_AFRICA || id == AUSTRALIA || id == NEW_ZEALAND; };
      // True when exactly one finalist is southern: Australia against England gives 827, while
      // Australia against New Zealand and England against France both take the general line.
      if (southern(home_id()) != southern(away_id())) return 827;
      return by_night(825, 826);
    }
    default: return 0;
  }
}

// The human team of a World Cup pool intro: team 0 when both are, a drawn one when neither is.
int32_t intro_side() {
  const bool h0 = is_human(0);
  const bool h1 = is_human(1);
  if (h0 && h1) return 0;
  if (h0 != h1) return h0 ? 0 : 1;
  return draw_odd() ? 1 : 0;
}

// Competitions with their own words return from the switch; friendlies and unlisted modes break
// out of it and choose by match-up and weather. A result of 0 means no intro. Draws are made only
// on the branch taken, so the number used varies with the path, which matters to a scripted draw.
int32_t competition_intro_group() {
  const int32_t up = match_review.match_up;
  const int32_t human = only_human_side();
  switch (game_mode()) {
    case MODE_WORLD_CUP_POOLS:
      if (team_ranking(0) <= 7 && team_ranking(1) <= 7) return 594;
      if (up == 3) return is_human(favourite()) ? 595 : 596;
      return context().competition_games_played(team_id_of(intro_side())) > 1 ? 593 : 592;
    case MODE_WORLD_CUP_KNOCKOUTS:
      switch (knockout_round()) {
        case 0: return 610;
        case 1: {
          const auto home_union = [](int32_t id) { return id == ENGLAND || id == SCOTLAND || id == WALES; };
          if (home_union(home_id()) || home_union(away_id())) return draw_odd() ? 608 : 583;
          return 609;
        }
        case 2: return up == 2 ? 612 : up == 3 ? 611 : 584;
        case 3: return 581;
        case FINAL_ROUND: return up == 2 ? 606 : up == 3 ? 607 : 585;
        default: return 0;
      }
    case MODE_TRI_NATIONS:
      // The side is -1 with two human teams as well as with none, so both cases get the neutral
      // 620.
      if (human >= 0) {
        switch (team_id_of(human)) {
          case AUSTRALIA: return 621;
          case NEW_ZEALAND: return 622;
          case SOUTH_AFRICA: return 623;
          default: return 620;
        }
      }
      return 620;
    case MODE_SIX_NATIONS:
      if (human >= 0) {
        switch (home_id()) {
          case ENGLAND: return 614;
          case FRANCE: return 615;
          case IRELAND: return 616;
          case ITALY: return 617;
          case SCOTLAND: return 618;
          case WALES: return 619;
          default: return 582;
        }
      }
      return 582;
    case MODE_BLEDISLOE: return 613;
    case MODE_CALCUTTA: return 0;
    default: break;
  }
  const int32_t weather = context().weather();
  if (up == 0 || up == 2) {
    if (weather == WEATHER_RAIN) return 605;
    return up == 2 ? 604 : 590;
  }
  if (up != 1 && up != 3) return 0;
  if (!is_human(favourite())) {
    // Other modes do not spend this draw. In a friendly of match-up 3, 589 takes about a third,
    // and the coin below splits the rest, leaving 603 and 588 about a third each.
    if (game_mode() == MODE_FRIENDLY && one_in(3)) return 589;
    if (up == 3) return draw_odd() ? 603 : 588;
    return 588;
  }
  if (weather == 0 || weather == 1) return 587;
  if (up == 3) return draw_odd() ? 603 : 586;
  return 586;
}

int32_t knockout_leader_group(int32_t t, int32_t o) {
  // Needs the leader to have the smaller ranking number and the other team to be ranked beyond 4:
  // ranks 2 and 6 pass, ranks 2 and 4 do not.
  const bool f = team_ranking(t) < team_ranking(o) && team_ranking(o) > 4;
  const int32_t oid = team_id_of(o);
  const bool g = oid == 2 || oid == 8 || oid == 9 || oid == 17;
  const int32_t round = knockout_round();
  if (round == 2 && !f && team_ranking(o) < team_ranking(t)) return 561;
  if (round == FINAL_ROUND) {
    if (f && one_in(3)) return 564;
    // The draw is made only when g holds, so 562 can come up for those four team ids alone, about
    // one time in three.
    if (!g || !one_in(3)) return draw_odd() ? 553 : 560;
    return 562;
  }
  // The two one_in calls are separate draws. With f and g both true, 562 gets about 3 in 9, 563
  // about 2 in 9 and 560 the remaining 4.
  if (!g || !one_in(3)) return f && one_in(3) ? 563 : 560;
  return 562;
}

// k is the non-zero code from competition_stakes, s the side spoken about and leader -1 when the
// scores are level. The caller gets here only in the tabled modes, so a mode that is not the World
// Cup pools is one of 7 to 10. A result of 0 means nothing to say.
int32_t stakes_group(int32_t k, int32_t s, int32_t leader, int32_t mode) {
  const bool world_cup = mode == MODE_WORLD_CUP_POOLS;
  const int32_t played = context().competition_games_played(team_id_of(s));
  switch (k) {
    case 1:
      if (leader < 0 || played != 1) return 0;
      if (!world_cup) return leader == s ? 636 : 638;
      if (leader == s) return 632;
      if (team_ranking(leader) > 6) return 634;
      return team_ranking(s) <= 7 ? 633 : 635;
    case 2:
      return world_cup ? 627 : 0;
    case 3:
      // Needs the other side in front; a level score is turned away together with a lead for s.
      if (leader < 0 || leader == s) return 0;
      if (!world_cup) return 639;
      return team_ranking(s) <= 7 || team_ranking(leader) <= 7 ? 629 : 631;
    case 4:
      // s is 0 or 1 here, so a level score, with leader -1, also fails this test.
      if (leader != s) return 0;
      return world_cup ? 628 : 637;
    case 5:
      if (world_cup) return match_review.margin < 7 ? 630 : 624;
      if (mode == MODE_TRI_NATIONS) {
        // About two times in three the leading team gets its own line; the remaining draws, and a
        // leader the switch does not list, fall through to 575.
        if (leader == s && leader >= 0 && !one_in(3)) {
          switch (team_id_of(leader)) {
            case AUSTRALIA: return 572;
            case NEW_ZEALAND: return 573;
            case SOUTH_AFRICA: return 574;
            default: break;
          }
        }
        return 575;
      }
      if (mode == MODE_SIX_NATIONS) {
        if (leader == s && leader >= 0 && !one_in(3)) {
          switch (team_id_of(leader)) {
            case ENGLAND: return 565;
            case FRANCE: return 566;
            case IRELAND: return 567;
            case ITALY: return 568;
            case SCOTLAND: return 569;
            case WALES: return 570;
            default: break;
          }
        }
        return 571;
      }
      // The Bledisloe and Calcutta modes have no words for this code.
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// Unlike the rules that fill a request, this one asks for the phrase itself and returns what
// say_phrase_on_demand answers. It keeps no note of marks already called, so a second call inside
// the same window asks for the phrase again.
bool rule_clock_mark() {
  const int32_t t = static_cast<int32_t>(std::lround(match.get_time_left_in_half()));
  const bool final_marks = game_mode() == MODE_WORLD_CUP_KNOCKOUTS && knockout_round() == FINAL_ROUND &&
                           match.is_second_half() && t < FINAL_MARKS_BELOW;
  const int32_t marks = final_marks ? FINAL_CLOCK_MARKS : static_cast<int32_t>(std::size(CLOCK_MARKS));
  for (int32_t i = 0; i < marks; ++i) {
    const int32_t m = CLOCK_MARKS[i];
    // Both ends are open: the 60 mark takes 51 to 69 seconds. Marks lie at least 60 apart, so
    // windows cannot overlap and the first match is the only one. With 605 seconds left, mark 600
    // matches and variant 5 is asked for.
    if (!(m - CLOCK_WINDOW < t && t < m + CLOCK_WINDOW)) continue;
    const int32_t group = final_marks ? 375 : match.is_first_half() ? 373 : 374;
    return say_phrase_on_demand(group, i, nullptr, nullptr, CLOCK_PRIORITY);
  }
  return false;
}

void rule_late_topic(COMMENTARY_REQUEST& request) {
  const MATCH_REVIEW& review = match_review;
  int32_t group = 0;
  if (review.margin < 9) {
    if (review.match_up == 3 || review.match_up == 1) {
      group = review.leader >= 0 && review.leader == favourite() ? 467 : 466;
    } else {
      group = 464;
    }
  } else if (review.margin <= 10) {
    const float possession = std::fabs(team_seconds(0, STAT_POSSESSION_TIME) - team_seconds(1, STAT_POSSESSION_TIME));
    const float territory = std::fabs(team_seconds(0, STAT_TERRITORY_TIME) - team_seconds(1, STAT_TERRITORY_TIME));
    // Without a match record both differences are 0, so the choice falls to 465.
    if (possession >= 5.0f || territory >= 10.0f) {
      group = !is_human(review.leader) ? 468 : 0;
    } else {
      group = 465;
    }
  }
  // Once a match, whichever of the remarks it was.
  for (int32_t said = 464; said <= 468; ++said) {
    if (!not_yet_said(said)) return;
  }
  // Nothing is noted for a choice of 0, so a later call in the same match can still find its
  // remark.
  if (group == 0) return;
  note_said(group);
  request.set_group(group);
  request.set_priority(63);
}

void rule_opening(COMMENTARY_REQUEST& request) {
  int32_t group = 0;
  switch (game_mode()) {
    case MODE_WORLD_CUP_POOLS:
      group = by_night(813, 814);
      request.set_priority(98);
      break;
    case MODE_WORLD_CUP_KNOCKOUTS:
      request.set_priority(98);
      group = world_cup_knockout_opening();
      break;
    case MODE_TRI_NATIONS:
      if (context().next_fixture(MODE_TRI_NATIONS) == 0) {
        group = 394;
        request.set_priority(99);
      } else {
        group = tri_nations_opening();
      }
      break;
    case MODE_SIX_NATIONS:
      request.set_priority(98);
      if (context().next_fixture(MODE_SIX_NATIONS) == 0) {
        request.set_priority(99);
        group = draw_odd() ? 407 : 818;
      } else if (home_id() != away_id() && !one_in(3)) {
        group = six_nations_by_home();
      } else {
        group = draw_odd() ? by_night(399, 400) : 398;
      }
      break;
    case MODE_BLEDISLOE:
      group = context().next_fixture(MODE_BLEDISLOE) == 0 ? 381 : by_night(382, 383);
      break;
    case MODE_CALCUTTA:
      if (context().next_fixture(MODE_CALCUTTA) == 0) {
        group = 387;
        // This draw comes before the venue is looked at, so even venues 16 and 21 hear the general
        // 384 about one time in three.
        request.set_priority(99);
      } else if (!one_in(3)) {
        const int32_t venue = context().venue();
        group = venue == 16 ? 385 : venue == 21 ? 386 : 384;
      } else {
        group = 384;
      }
      break;
    default:
      request.set_priority(98);
      group = draw_odd() ? by_night(379, 380) : 378;
      break;
  }
  request.set_group(group);
}

void rule_opening_follow_up(COMMENTARY_REQUEST& request) {
  const int32_t weather = context().weather();
  if (game_mode() == MODE_FRIENDLY && (weather == WEATHER_RAIN || weather == WEATHER_STORMY) && draw_odd()) {
    request.set_priority(100);
    // rule_weather_follow_up looks for exactly these two groups, so a change here has to be made
    // there too.
    request.set_group(one_in(3) ? 424 : 419);
    return;
  }
  request.set_priority(101);
  bool world_cup = game_mode() == MODE_WORLD_CUP_POOLS;
  if (game_mode() == MODE_WORLD_CUP_KNOCKOUTS) {
    switch (knockout_round()) {
      case 1: request.set_group(416); return;
      case 2: request.set_group(417); return;
      case FINAL_ROUND: request.set_group(418); return;
      // Rounds 0 and 3 have no line of their own and share the venue words of the pool matches;
      // the other rounds return from the switch.
      case 0: case 3: world_cup = true; break;
      default: request.set_group(0); return;
    }
  }
  if (world_cup) {
    request.set_group(draw_odd() ? by_night(412, 413) : by_night(414, 415));
    // The variant is the venue's place in OPENING_VENUE_ORDER, so the variants of all four groups
    // have to be kept in that order.
    request.variant_index = venue_variant(WORLD_CUP_VENUE_COUNT);
  } else {
    request.set_group(draw_odd() ? by_night(408, 409) : by_night(410, 411));
    request.variant_index = venue_variant(OPENING_VENUE_COUNT);
  }
}

void rule_segue(COMMENTARY_REQUEST& request) {
  request.set_priority(102);
  // The draw is made at night only, when 427 comes up about one time in four.
  request.set_group(at_night() && one_in(4) ? 427 : 426);
}

void rule_competition_intro(COMMENTARY_REQUEST& request) {
  // Read before anything below overwrites the priority the request came in with.
  const bool asked_plain = request.priority() == COMMENTARY_NO_PRIORITY;
  const int32_t group = competition_intro_group();
  request.set_group(group);
  if (group == 0) {
    request.set_priority(COMMENTARY_NO_PRIORITY);
    return;
  }
  const int32_t count = phrase_variant_count(group);
  // A group without variants skips the draw, whose remainder by 0 would be undefined. The variant
  // is fixed here rather than left to the rotation because the file test below must look at the
  // very one that will be said.
  const int32_t variant = count > 0 ? draw_below(count) : COMMENTARY_NEXT_VARIANT;
  request.variant_index = variant;
  // The disk is searched only when the request came without a priority; one that already had a
  // priority gets 94 whether the file exists or not.
  request.set_priority(asked_plain && colour_wave_exists(group, variant) ? 93 : 94);
}

void rule_match_up(COMMENTARY_REQUEST& request) {
  request.set_priority(91);
  const int32_t up = match_review.match_up;
  if (up == 3) {
    const int32_t fav = favourite();
    if (is_human(fav)) {
      request.set_group(576);
      request.variant_index = id_variant(576, team_id_of(fav));
    } else {
      request.set_group(577);
      // 577 takes the team that is not the favourite, hence the variant from other_team; 576 above
      // takes the favourite itself.
      request.variant_index = id_variant(577, team_id_of(other_team(fav)));
    }
  } else if (up == 0 || up == 2) {
    request.set_group(game_mode() == MODE_WORLD_CUP_KNOCKOUTS ? 580 : up == 2 ? 579 : 578);
  } else {
    // Match-up 1 ends here too: it has a favourite for the intro but no match-up line.
    request.set_group(0);
  }
}

// Depends on the order of remarks: 666 comes only while the last group said is still one of the
// two weather lines of rule_opening_follow_up. Another remark in between loses it.
void rule_weather_follow_up(COMMENTARY_REQUEST& request) {
  request.set_priority(92);
  const int32_t last = commentary_last_said.group();
  request.set_group(last == 419 || last == 424 ? 666 : 0);
}

void rule_match_summary(COMMENTARY_REQUEST& request) {
  request.set_priority(41);
  // Above 2 the margin plays no part. Otherwise a margin of 9 still gives 367 and 10 gives 368.
  if (match_review.summary() > 2) request.set_group(366);
  else request.set_group(match_review.margin > 9 ? 368 : 367);
}

void rule_half_time_leader(COMMENTARY_REQUEST& request) {
  const int32_t leader = match_review.leader;
  if (leader == -1) {
    request.set_group(463);
    request.set_priority(42);
    return;
  }
  // Any other leader value leaves the request exactly as it came.
  if (leader != 0 && leader != 1) return;
  request.set_priority(42);
  request.set_player(team_voice(leader));
  if (!is_human(leader)) {
    request.set_group(462);
    return;
  }
  const int32_t margin = match_review.margin;
  // A margin of 8 counts as close only when halves last longer than 240 seconds: with 300-second
  // halves it gives 458 or 459, with 180-second ones 455 or 457.
  if (margin < 8 || (margin < 9 && match.get_half_length() > 240.0f)) {
    request.set_group(leader != favourite() ? 459 : 458);
  } else {
    request.set_group(draw_odd() ? 457 : 455);
  }
}

void rule_leader_topic(COMMENTARY_REQUEST& request) {
  const int32_t t = match_review.leader;
  // With level scores there is no leader to speak of, and the request is left untouched.
  if (t != 0 && t != 1) return;
  const int32_t o = other_team(t);
  request.set_priority(95);
  if (game_mode() == MODE_WORLD_CUP_KNOCKOUTS) {
    // About one time in four a human leader in the final misses 552 and drops through to the
    // general 549. rule_competition_stakes checks for a queued 552 to choose its own words.
    if (knockout_round() == FINAL_ROUND && is_human(t) && !one_in(4)) {
      request.set_player(team_voice(t));
      request.set_group(552);
      return;
    }
    if (!is_human(t)) {
      // A computer team leads, so the remark is given the voice of the side behind; with a human
      // leader it is the leader's own.
      request.set_player(team_voice(o));
      request.set_group(knockout_leader_group(t, o));
      return;
    }
  }
  if (!is_human(t)) {
    request.set_player(team_voice(o));
    request.set_group(match_review.margin < 8 ? 551 : 550);
  } else {
    request.set_player(team_voice(t));
    request.set_group(549);
  }
}

void rule_summary_topic(COMMENTARY_REQUEST& request) {
  const MATCH_REVIEW& r = match_review;
  request.set_priority(95);
  const int32_t summary = r.summary();
  // Catches a lead that shrank without changing hands, such as a margin of 9 before and 5 now. It
  // must be tested before the general branch for a summary above 2, which would swallow it.
  if (summary > 2 && r.previous_leader == r.leader && r.margin < 7 && r.previous_margin > 6) {
    request.set_group(370);
  } else if (summary <= 2 && r.margin >= 9 && commentary_last_said.group() != 368) {
    request.set_group(372);
  } else if (summary > 2) {
    request.set_group(draw_odd() ? 369 : 788);
  } else {
    request.set_group(draw_odd() ? 371 : 789);
  }
}

void rule_competition_stakes(COMMENTARY_REQUEST& request) {
  const int32_t leader = match_review.leader;
  const int32_t human = only_human_side();
  // Prefers the single human team, then the leader, then team 0, so s is a usable index even when
  // the scores are level.
  const int32_t s = human >= 0 ? human : leader >= 0 ? leader : 0;
  const int32_t mode = game_mode();
  int32_t k = 0;
  const bool tabled = mode == MODE_WORLD_CUP_POOLS || (mode >= MODE_TRI_NATIONS && mode <= MODE_CALCUTTA);
  if (tabled) k = context().competition_stakes(s, match.is_full_time());
  int32_t group = 0;
  if (tabled && k != 0) {
    group = stakes_group(k, s, leader, mode);
  } else {
    // This return leaves group and priority alone, whereas a group of 0 further down is written
    // out with no priority.
    if (leader < 0) return;
    if (leader == s) {
      if (mode == MODE_WORLD_CUP_POOLS) {
        if (context().competition_games_played(team_id_of(s)) == 0) group = 842;
      } else if (mode == MODE_WORLD_CUP_KNOCKOUTS) {
        switch (knockout_round()) {
          case 1: group = 843; break;
          case 2: group = 844; break;
          case 3: group = 840; break;
          // Reads what is waiting in the speaker, so the leader remark has to be queued before
          // this rule runs for 846 to be chosen.
          case FINAL_ROUND: group = speaker.queued.group == 552 ? 846 : 847; break;
          default: break;
        }
      }
    }
  }
  request.set_group(group);
  request.set_priority(group != 0 ? 103 : COMMENTARY_NO_PRIORITY);
}

void rule_substitution_lead(COMMENTARY_REQUEST& request) {
  request.set_priority(36);
  request.set_group(draw_odd() ? 249 : 250);
}

void rule_substitution_follow_up(COMMENTARY_REQUEST& request, const SUBSTITUTION_NOTE& note) {
  request.set_priority(7);
  // take_once stands last so that 706 is marked as said only when the other conditions hold.
  if (match.is_second_half() && note.slot_other != 0 && note.flag == 0 && match_review.margin > 7 && take_once(706)) {
    request.set_group(706);
    return;
  }
  const int32_t other = other_team(note.team);
  // The index test comes first because other_team gives -1 for a note without a valid team, and
  // that must not reach the array.
  const bool other_injury = other >= 0 && teams[other].injury_pending != 0;
  if (note.flag == 0 && is_human(note.team) && !other_injury) {
    const int32_t r = draw_below(4);
    // One draw decides both lines: 1 gives 702, 3 gives 705, and 0 or 2 leave the follow-up out,
    // about half the time.
    request.set_group(r == 1 ? 702 : r == 3 ? 705 : 0);
    return;
  }
  request.set_group(0);
}
