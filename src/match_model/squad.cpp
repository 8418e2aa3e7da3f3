/*
 * Stores the squads and the match officials in fixed arrays and gives access to them by team id,
 * slot and player index. Each record owns heap copies of its texts: copying duplicates them,
 * swapping exchanges the pointers and clearing frees them. The free functions first find the
 * squad, then take the player through the bounds-checked player(), and report a failed lookup with
 * null, -1, 0 or false. Returned pointers lead into the shared storage, so a later swap or clear
 * changes what they show.
 */
#include "match_model/squad.h"

#include <cstring>
#include <utility>

#include "core/random.h"
#include "match_model/settings_seam.h"

namespace {

SQUAD squad_slots[SQUAD_SLOT_COUNT];
SQUAD_PLAYER officials[OFFICIAL_COUNT];

// Folds A to Z only; bytes of accented letters pass through unchanged.
char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Takes what follows the last blank, so a surname of several words counts by its last word. The
// result points into the given name and must not be freed.
const char* surname_of(const char* name) {
  if (name == nullptr) return "";
  const char* blank = std::strrchr(name, ' ');
  return blank != nullptr ? blank + 1 : name;
}

// Nulling the pointer lets the same text be freed again without harm, as happens when a cleared
// record is destroyed.
void free_text(char*& text) {
  delete[] text;
  text = nullptr;
}

}  // namespace

// The caller owns the copy and must release it with delete[]. Null stays null and is not turned
// into an empty text.
char* duplicate_text(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t n = std::strlen(text) + 1;
  char* copy = new char[n];
  std::memcpy(copy, text, n);
  return copy;
}

void replace_text(char*& slot, const char* text) {
  // Copying before deleting keeps this correct when text points into the slot's own buffer.
  char* copy = duplicate_text(text);
  delete[] slot;
  slot = copy;
}

// Ignores ASCII case and treats null as empty. A name that is the start of another sorts first:
// "smith" against "Smithson" meets the terminator against s and gives -1.
int compare_names(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  for (;; ++a, ++b) {
    // Unsigned, so that bytes above 127 sort after the ASCII letters whatever the sign of char.
    const unsigned char ca = static_cast<unsigned char>(lower_ascii(*a));
    const unsigned char cb = static_cast<unsigned char>(lower_ascii(*b));
    if (ca != cb || ca == 0) return ca < cb ? -1 : (ca > cb ? 1 : 0);
  }
}

SQUAD_PLAYER::~SQUAD_PLAYER() { free_texts(); }

void SQUAD_PLAYER::free_texts() {
  free_text(name);
  free_text(second_text);
  free_text(profile);
  free_text(third_text);
}

// Leaves both records with their own texts, the old ones here being freed. A field added to
// SQUAD_PLAYER needs a line both here and in swap_with.
void SQUAD_PLAYER::copy_from(const SQUAD_PLAYER& o) {
  if (&o == this) return;
  team_id = o.team_id;
  sort_position = o.sort_position;
  replace_text(name, o.name);
  footedness = o.footedness;
  height_cm = o.height_cm;
  weight_kg = o.weight_kg;
  std::memcpy(ratings, o.ratings, sizeof ratings);
  position = o.position;
  replace_text(second_text, o.second_text);
  replace_text(profile, o.profile);
  replace_text(third_text, o.third_text);
  hair_length = o.hair_length;
  hair_colour = o.hair_colour;
  skin = o.skin;
  facial_hair = o.facial_hair;
  face_texture = o.face_texture;
  headgear = o.headgear;
  kit_state = o.kit_state;
  marked = o.marked;
  squad_index = o.squad_index;
}

// Exchanges the text pointers, so ownership moves without allocation. The sort position travels
// with the player, which keeps an earlier surname order valid.
void SQUAD_PLAYER::swap_with(SQUAD_PLAYER& o) {
  std::swap(team_id, o.team_id);
  std::swap(sort_position, o.sort_position);
  std::swap(name, o.name);
  std::swap(footedness, o.footedness);
  std::swap(height_cm, o.height_cm);
  std::swap(weight_kg, o.weight_kg);
  std::swap(ratings, o.ratings);
  std::swap(position, o.position);
  std::swap(second_text, o.second_text);
  std::swap(profile, o.profile);
  std::swap(third_text, o.third_text);
  std::swap(hair_length, o.hair_length);
  std::swap(hair_colour, o.hair_colour);
  std::swap(skin, o.skin);
  std::swap(facial_hair, o.facial_hair);
  std::swap(face_texture, o.face_texture);
  std::swap(headgear, o.headgear);
  std::swap(kit_state, o.kit_state);
  std::swap(marked, o.marked);
  std::swap(squad_index, o.squad_index);
}

SQUAD::~SQUAD() { clear(); }

// Checked against the capacity, not player_count, so a place beyond the last filled one still
// yields a record.
SQUAD_PLAYER* SQUAD::player(int i) { return i >= 0 && i < SQUAD_CAPACITY ? &players[i] : nullptr; }

const SQUAD_PLAYER* SQUAD::player(int i) const {
  return i >= 0 && i < SQUAD_CAPACITY ? &players[i] : nullptr;
}

void SQUAD::clear() {
  free_text(title);
  free_text(name_by_language[0]);
  free_text(name_by_language[1]);
  // Only the players' texts go; their ratings and other numbers stay until overwritten.
  for (SQUAD_PLAYER& p : players) p.free_texts();
  team_id = NO_TEAM_ID;
  ranking = 0;
  // One past the last place, so player() gives null for it: no kicker is chosen.
  kicker_slot = SQUAD_CAPACITY;
  player_count = 0;
}

const char* SQUAD::display_name() const {
  const int32_t language = settings_seam().current_language();
  // Keeps the index within the two stored names.
  if (language != 0 && language != 1) return nullptr;
  return name_by_language[language];
}

void SQUAD::copy_from(const SQUAD& o) {
  if (&o == this) return;
  replace_text(title, o.title);
  replace_text(name_by_language[0], o.name_by_language[0]);
  replace_text(name_by_language[1], o.name_by_language[1]);
  team_id = o.team_id;
  ranking = o.ranking;
  kicker_slot = o.kicker_slot;
  player_count = o.player_count;
  for (int i = 0; i < SQUAD_CAPACITY; ++i) players[i].copy_from(o.players[i]);
}

void SQUAD::swap_with(SQUAD& o) {
  std::swap(title, o.title);
  std::swap(name_by_language, o.name_by_language);
  std::swap(team_id, o.team_id);
  std::swap(ranking, o.ranking);
  std::swap(kicker_slot, o.kicker_slot);
  std::swap(player_count, o.player_count);
  for (int i = 0; i < SQUAD_CAPACITY; ++i) players[i].swap_with(o.players[i]);
}

// Sorts a list of indices and writes only sort_position; the players keep their places. With
// surnames B, C, A in places 0, 1, 2 the order becomes 2, 0, 1 and the sort positions 1, 2, 0.
void SQUAD::sort_by_surname() {
  uint8_t order[SQUAD_CAPACITY];
  const int count = player_count <= SQUAD_CAPACITY ? player_count : SQUAD_CAPACITY;
  for (int i = 0; i < count; ++i) order[i] = static_cast<uint8_t>(i);
  // Strictly greater, so equal names are not exchanged; otherwise the passes below would never
  // end. The full name decides between equal surnames.
  auto greater = [this](uint8_t a, uint8_t b) {
    const int by_surname = compare_names(surname_of(players[a].name), surname_of(players[b].name));
    if (by_surname != 0) return by_surname > 0;
    return compare_names(players[a].name, players[b].name) > 0;
  };
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < count; ++i) {
      if (greater(order[i], order[i + 1])) {
        std::swap(order[i], order[i + 1]);
        swapped = true;
      }
    }
  }
  for (int place = 0; place < count; ++place) players[order[place]].sort_position = static_cast<uint8_t>(place);
}

SQUAD* squad_for_side(int32_t slot) {
  return slot >= 0 && slot < SQUAD_SLOT_COUNT ? &squad_slots[slot] : nullptr;
}

SQUAD* find_team_squad(int32_t team_id) {
  // Cleared squads carry this id, so a search for it would return an empty slot as if it were a
  // team.
  if (team_id == NO_TEAM_ID) return nullptr;
  for (SQUAD& squad : squad_slots) {
    if (squad.team_id == team_id) return &squad;
  }
  return nullptr;
}

int32_t first_empty_squad_slot() {
  for (int32_t slot = 0; slot < SQUAD_SLOT_COUNT; ++slot) {
    if (squad_slots[slot].is_empty()) return slot;
  }
  return -1;
}

// Does nothing for a bad index or equal ones. kicker_slot is left alone: it is a place number, so
// after the swap it names whoever now stands there.
void swap_squad_players(SQUAD& squad, int32_t a, int32_t b) {
  SQUAD_PLAYER* first = squad.player(a);
  SQUAD_PLAYER* second = squad.player(b);
  if (first == nullptr || second == nullptr || a == b) return;
  first->swap_with(*second);
}

namespace {

// A slot of 0 or more wins and team_id is then ignored; a slot out of range gives null without
// trying the id.
SQUAD* squad_by_id_or_slot(int32_t team_id, int32_t slot) {
  return slot >= 0 ? squad_for_side(slot) : find_team_squad(team_id);
}

SQUAD_PLAYER* team_player(int32_t team_id, int32_t player, int32_t slot = -1) {
  SQUAD* squad = squad_by_id_or_slot(team_id, slot);
  return squad != nullptr ? squad->player(player) : nullptr;
}

}  // namespace

void free_team_squad(int32_t team_id, int32_t slot) {
  SQUAD* squad = squad_by_id_or_slot(team_id, slot);
  if (squad != nullptr) squad->clear();
}

int32_t squad_player_count(int32_t team_id) {
  const SQUAD* squad = find_team_squad(team_id);
  return squad != nullptr ? squad->player_count : 0;
}

bool get_squad_player_ref(int32_t team_id, int32_t player, SQUAD_PLAYER_REF& out) {
  const SQUAD_PLAYER* record = team_player(team_id, player);
  if (record == nullptr) return false;
  out = {record->team_id, record->sort_position};
  return true;
}

// Null means either no such record or a record without a name. The text still belongs to the
// record.
const char* squad_player_name(int32_t team_id, int32_t player, int32_t slot) {
  const SQUAD_PLAYER* record = team_player(team_id, player, slot);
  return record != nullptr ? record->name : nullptr;
}

const char* squad_player_last_text(int32_t team_id, int32_t player) {
  const SQUAD_PLAYER* record = team_player(team_id, player);
  return record != nullptr ? record->third_text : nullptr;
}

const char* squad_name(int32_t team_id) {
  const SQUAD* squad = find_team_squad(team_id);
  return squad != nullptr ? squad->display_name() : nullptr;
}

// Besides -1 for an unknown team, this can return SQUAD_CAPACITY, the value clear() leaves when no
// kicker is set.
int32_t squad_get_kicker(int32_t team_id) {
  const SQUAD* squad = find_team_squad(team_id);
  return squad != nullptr ? squad->kicker_slot : -1;
}

bool squad_set_kicker(int32_t team_id, int32_t player) {
  SQUAD* squad = find_team_squad(team_id);
  if (squad == nullptr || squad->player(player) == nullptr) return false;
  squad->kicker_slot = player;
  return true;
}

int32_t squad_player_position(int32_t team_id, int32_t player) {
  const SQUAD_PLAYER* record = team_player(team_id, player);
  return record != nullptr ? record->position : -1;
}

// Checks both indices first so that it can report failure, which swap_squad_players does not.
// Equal indices return true with nothing moved.
bool squad_swap_players(int32_t team_id, int32_t a, int32_t b) {
  SQUAD* squad = find_team_squad(team_id);
  if (squad == nullptr || squad->player(a) == nullptr || squad->player(b) == nullptr) return false;
  swap_squad_players(*squad, a, b);
  return true;
}

SQUAD_PLAYER* squad_mark_player(int32_t team_id, int32_t player, int32_t slot) {
  SQUAD_PLAYER* record = team_player(team_id, player, slot);
  if (record != nullptr) record->marked = 1;
  return record;
}

bool squad_player_marked(int32_t team_id, int32_t player, int32_t slot) {
  const SQUAD_PLAYER* record = team_player(team_id, player, slot);
  return record != nullptr && record->marked != 0;
}

SQUAD_PLAYER* official_record(int32_t i) { return i >= 0 && i < OFFICIAL_COUNT ? &officials[i] : nullptr; }

void make_random_player(SQUAD_PLAYER& record, int32_t i) {
  static const char* const official_names[OFFICIAL_COUNT] = {"REF", "TOP_TOUCH_JUDGE",
                                                             "BOTTOM_TOUCH_JUDGE"};
  auto random_below = [](int n) { return random_int() % n; };
  record.team_id = OFFICIAL_TEAM_ID;
  record.sort_position = 255;
  // Must come before the name is set, or the old text would leak. It also leaves the name null
  // when i is no official's index.
  record.free_texts();
  if (i >= 0 && i < OFFICIAL_COUNT) record.name = duplicate_text(official_names[i]);
  record.footedness = 1;
  // Gives 70 to 94.
  for (int r = 0; r < 9; ++r) record.ratings[r] = static_cast<uint8_t>(70 + random_below(25));
  record.ratings[RATING_AGGRESSION] = static_cast<uint8_t>(70 + random_below(25));
  record.ratings[RATING_AGILITY] = static_cast<uint8_t>(70 + random_below(25));
  record.ratings[RATING_THIRTEENTH] = static_cast<uint8_t>(70 + random_below(25));
  record.position = -1;
  const int skin = random_below(4);
  record.skin = skin;
  // Textures go in groups of four per skin, of which the first three are drawn: skin 2 gives 8, 9
  // or 10.
  record.face_texture = 4 * skin + random_below(3);
  record.hair_colour = skin <= 1 ? random_below(2) : 2;
  const int hair = random_below(100);
  // Of the hundred values, 0-4 give length 0, 5-9 give 1 and the other ninety give 2.
  record.hair_length = hair < 5 ? 0 : (hair < 10 ? 1 : 2);
  const int facial = random_below(100);
  // Kinds 3, 2 and 1 get five values in a hundred each; the remaining 85 give 0.
  record.facial_hair = facial < 5 ? 3 : (facial < 10 ? 2 : (facial < 15 ? 1 : 0));
  record.height_cm = 170 + random_below(20);
  record.weight_kg = static_cast<uint8_t>(66 + random_below(19));
  record.headgear = 0;
  record.kit_state = 0;
}
