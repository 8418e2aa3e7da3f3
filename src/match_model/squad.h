// Squads: a national team's sheet of names, ranking, team id, goal kicker and up to 47 players,
// held in two static slots for the coming match; and the three officials' person records.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int SQUAD_CAPACITY = 47;
constexpr int SQUAD_SLOT_COUNT = 2;
constexpr int RATING_COUNT = 13;
constexpr int OFFICIAL_COUNT = 3;
constexpr int32_t NO_TEAM_ID = -1;
constexpr int32_t TRAINING_TEAM_ID = 20;
constexpr int32_t OFFICIAL_TEAM_ID = 21;

enum RATING_INDEX {
  RATING_SPEED = 0,
  RATING_STRENGTH = 1,
  RATING_STAMINA = 2,
  RATING_BALL_HANDLING = 3,
  RATING_PASSING = 4,
  RATING_TACKLING = 5,
  RATING_KICKING = 6,
  RATING_AWARENESS = 7,
  RATING_JUMPING = 8,
  RATING_AGGRESSION = 9,
  RATING_FITNESS = 10,
  RATING_AGILITY = 11,
  RATING_THIRTEENTH = 12,
};

struct TEAM_FILE_READER;
struct TEAM_FILE_WRITER;
struct TEAM_TEXT_READER;

struct SQUAD_PLAYER {
  int32_t team_id = TRAINING_TEAM_ID;
  // Place in the squad's surname order.
  uint8_t sort_position = SQUAD_CAPACITY;
  // First names, a blank, surname. Every text is owned.
  char* name = nullptr;
  // 1 right-footed, 0 left-footed.
  uint8_t footedness = 1;
  int32_t height_cm = 0;
  uint8_t weight_kg = 0;
  uint8_t ratings[RATING_COUNT] = {};
  // Playing-position index; -1 for an official.
  int32_t position = SQUAD_CAPACITY;
  char* second_text = nullptr;
  char* profile = nullptr;
  char* third_text = nullptr;
  // The looks; one past the end of each keyword table means not chosen.
  int32_t hair_length = 3;
  int32_t hair_colour = 4;
  int32_t skin = 5;
  int32_t facial_hair = 4;
  int32_t face_texture = 20;
  int32_t headgear = 3;
  int32_t kit_state = 0;
  // Taken off injured, or used by the substitution menu.
  uint8_t marked = 0;
  // The record's slot in its squad as the match set-up wrote it; the shirt shows it plus one.
  uint8_t squad_index = 0;

  SQUAD_PLAYER() = default;
  ~SQUAD_PLAYER();
  SQUAD_PLAYER(const SQUAD_PLAYER&) = delete;
  SQUAD_PLAYER& operator=(const SQUAD_PLAYER&) = delete;

  // Every field, texts duplicated.
  void copy_from(const SQUAD_PLAYER& other);
  void swap_with(SQUAD_PLAYER& other);
  void free_texts();
  // The binary record: false (stream in error) on anything but a whole, well-formed record.
  bool read_dat(TEAM_FILE_READER& in);
  void write_dat(TEAM_FILE_WRITER& out) const;
  // One player of the text form; false at the "Squad" terminator or the end of the text.
  bool read_text(TEAM_TEXT_READER& in);
};

struct SQUAD {
  char* title = nullptr;
  // Language 0 English, 1 French.
  char* name_by_language[2] = {nullptr, nullptr};
  int32_t team_id = NO_TEAM_ID;
  uint8_t ranking = 0;
  int32_t kicker_slot = SQUAD_CAPACITY;
  uint8_t player_count = 0;
  SQUAD_PLAYER players[SQUAD_CAPACITY];

  SQUAD() = default;
  ~SQUAD();
  SQUAD(const SQUAD&) = delete;
  SQUAD& operator=(const SQUAD&) = delete;

  // Record i (0-46), or none.
  SQUAD_PLAYER* player(int i);
  const SQUAD_PLAYER* player(int i) const;
  bool is_empty() const { return team_id == NO_TEAM_ID; }

  // By the first of ".fkz", ".dat", ".txt" the path contains; true when a squad was loaded. A
  // missing, unreadable or malformed file leaves the squad as it was; problem (when given) says why,
  // naming the file, and a malformed file is also named in the log.
  bool load(const char* path, std::string* problem = nullptr);
  // ".dat" is written to a temporary file that then replaces the old one; ".fkz" is created empty.
  bool save(const char* path) const;
  // Both readers load the whole squad or nothing; problem (when given) says why nothing.
  bool read_dat(const uint8_t* data, int32_t size, std::string* problem = nullptr);
  void write_dat(std::vector<uint8_t>& out) const;
  bool read_text(const char* text, int32_t size, std::string* problem = nullptr);

  // Gives each player his place in surname order; the records stay where they are.
  void sort_by_surname();
  void clear();
  // The name in the current language, or none.
  const char* display_name() const;
  void copy_from(const SQUAD& other);
  void swap_with(SQUAD& other);
};

// The squad of a slot (0 or 1), or none.
SQUAD* squad_for_side(int32_t slot);
// The loaded squad of a team id, or none.
SQUAD* find_team_squad(int32_t team_id);
// The first empty slot, or -1.
int32_t first_empty_squad_slot();
void swap_squad_players(SQUAD& squad, int32_t a, int32_t b);

// By team id; an id that no loaded squad holds, or a player outside 0-46, gives none, -1 or false.
// An explicit squad slot of 0 or more is used as given.
struct SQUAD_PLAYER_REF {
  int32_t team_id;
  uint8_t sort_position;
};
void free_team_squad(int32_t team_id, int32_t slot = -1);
int32_t squad_player_count(int32_t team_id);
bool get_squad_player_ref(int32_t team_id, int32_t player, SQUAD_PLAYER_REF& out);
const char* squad_player_name(int32_t team_id, int32_t player, int32_t slot = -1);
const char* squad_player_last_text(int32_t team_id, int32_t player);
const char* squad_name(int32_t team_id);
int32_t squad_get_kicker(int32_t team_id);
bool squad_set_kicker(int32_t team_id, int32_t player);
int32_t squad_player_position(int32_t team_id, int32_t player);
bool squad_swap_players(int32_t team_id, int32_t a, int32_t b);
// A negative slot finds the squad by team id.
SQUAD_PLAYER* squad_mark_player(int32_t team_id, int32_t player, int32_t slot);
bool squad_player_marked(int32_t team_id, int32_t player, int32_t slot = -1);

// The referee (0) and the two touch judges (1, 2).
SQUAD_PLAYER* official_record(int32_t i);
// A made-up official for each match: fresh ratings (fitness kept) and a random body.
void make_random_player(SQUAD_PLAYER& record, int32_t i);

// Case-insensitive comparison of two texts (null as empty), as the surname order uses it.
int compare_names(const char* a, const char* b);
// A new[] copy of a text, or none.
char* duplicate_text(const char* text);
void replace_text(char*& slot, const char* text);
