/*
 * Moves a squad between memory and team files. Binary data passes through a cursor over a byte
 * buffer, and text passes through a line reader that also keeps the first range error. Both
 * parsers fill a temporary squad and swap it into place as their last step, so a refused file
 * leaves the target as it was. Loading by team id builds a path, picks a slot and hands over to
 * the squad's own load, which chooses a parser by extension. Saving builds the whole binary image
 * in memory before the file is touched, and the reader and writer must keep the same field order.
 */
#include "match_model/team_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/file_io.h"
#include "core/labelled_allocator.h"
#include "core/random.h"
#include "match_model/settings_seam.h"
#include "platform/file_system.h"
#include "platform/system.h"

// A failure is sticky: the cursor stops, and this and later calls return 0. Callers can therefore
// make a run of reads and test failed once, but must not trust a 0 before that test.
uint32_t TEAM_FILE_READER::read_u32() {
  // The sum is taken in 64 bits so that a cursor near the 32-bit limit cannot wrap round and pass
  // the test.
  if (failed || static_cast<int64_t>(at) + 4 > size) {
    failed = true;
    return 0;
  }
  const uint8_t* p = data + at;
  at += 4;
  // Built byte by byte, so neither host byte order nor alignment matters: 88 0F 00 00 gives
  // 0x0F88, which is 3976.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// On failure out is left untouched, so the caller must not use the buffer after a false result.
bool TEAM_FILE_READER::read_bytes(uint8_t* out, int32_t n) {
  if (failed || n < 0 || static_cast<int64_t>(at) + n > size) {
    failed = true;
    return false;
  }
  std::memcpy(out, data + at, static_cast<size_t>(n));
  at += n;
  return true;
}

char* TEAM_FILE_READER::read_text() {
  const int32_t n = read_i32();
  // The order matters: the last byte is looked at after n is known to be at least 1 and to fit.
  // Comparing n with size - at avoids the overflow that at + n could have. For "usa" the stored
  // length is 4.
  if (failed || n < 1 || n > size - at || data[at + n - 1] != 0) {
    failed = true;
    return nullptr;
  }
  // The caller owns this array and must release it with delete[]; take_text does so when the slot
  // is next replaced.
  char* text = new char[static_cast<size_t>(n)];
  std::memcpy(text, data + at, static_cast<size_t>(n));
  at += n;
  return text;
}

void TEAM_FILE_WRITER::put_u32(uint32_t value) {
  // Low byte first, the mirror of read_u32: 3976 goes out as 88 0F 00 00.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void TEAM_FILE_WRITER::put_bytes(const uint8_t* data, int32_t n) { bytes.insert(bytes.end(), data, data + n); }

void TEAM_FILE_WRITER::put_text(const char* text) {
  if (text == nullptr) text = "";
  // The terminator is counted, so the smallest length written is 1, which is also the smallest
  // read_text accepts.
  const int32_t n = static_cast<int32_t>(std::strlen(text)) + 1;
  put_i32(n);
  put_bytes(reinterpret_cast<const uint8_t*>(text), n);
}

namespace {

// Byte offsets of the player record image.
enum PLAYER_IMAGE_OFFSET {
  // These offsets are the file format, so moving one breaks existing files. The gaps are padding
  // or words the reader ignores. Ratings start at 21 and position at 36, so RATING_COUNT can be at
  // most 15 without an overlap.
  AT_TEAM_ID = 0,
  AT_SORT_POSITION = 4,
  AT_FOOTEDNESS = 12,
  AT_HEIGHT = 16,
  AT_WEIGHT = 20,
  AT_RATINGS = 21,
  AT_POSITION = 36,
  AT_HAIR_LENGTH = 52,
  AT_HAIR_COLOUR = 56,
  AT_SKIN = 60,
  AT_FACIAL_HAIR = 64,
  AT_FACE_TEXTURE = 68,
  AT_HEADGEAR = 72,
  AT_KIT_STATE = 76,
  AT_MARKED = 80,
  AT_SQUAD_INDEX = 81,
};

// There is no bounds check: at must leave four bytes inside the image, so 80 is the highest offset
// usable in an 84-byte record.
int32_t image_int(const uint8_t* image, int at) {
  return static_cast<int32_t>(static_cast<uint32_t>(image[at]) | static_cast<uint32_t>(image[at + 1]) << 8 |
                              static_cast<uint32_t>(image[at + 2]) << 16 |
                              static_cast<uint32_t>(image[at + 3]) << 24);
}

void put_image_int(uint8_t* image, int at, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Takes ownership of text and frees what the slot held, so the slot must hold a new[] array or
// null. A failed read passes null, which leaves the slot empty.
void take_text(char*& slot, char* text) {
  delete[] slot;
  slot = text;
}

}  // namespace

// Fields are overwritten as they are read, so a false result can leave this player half changed.
// SQUAD::read_dat calls it on a temporary squad for that reason.
bool SQUAD_PLAYER::read_dat(TEAM_FILE_READER& in) {
  // The record carries its own size, 84, ahead of the image. Any other value means the layout
  // differs, and the reader is marked failed so that nothing after it is taken.
  if (in.read_i32() != SQUAD_PLAYER_RECORD_SIZE) {
    in.failed = true;
    return false;
  }
  uint8_t image[SQUAD_PLAYER_RECORD_SIZE];
  if (!in.read_bytes(image, SQUAD_PLAYER_RECORD_SIZE)) return false;
  team_id = image_int(image, AT_TEAM_ID);
  // One byte is taken here, and the three bytes after it are ignored, unlike the four-byte fields
  // read through image_int.
  sort_position = image[AT_SORT_POSITION];
  footedness = image[AT_FOOTEDNESS];
  height_cm = image_int(image, AT_HEIGHT);
  weight_kg = image[AT_WEIGHT];
  std::memcpy(ratings, image + AT_RATINGS, RATING_COUNT);
  position = image_int(image, AT_POSITION);
  hair_length = image_int(image, AT_HAIR_LENGTH);
  hair_colour = image_int(image, AT_HAIR_COLOUR);
  skin = image_int(image, AT_SKIN);
  facial_hair = image_int(image, AT_FACIAL_HAIR);
  face_texture = image_int(image, AT_FACE_TEXTURE);
  headgear = image_int(image, AT_HEADGEAR);
  kit_state = image_int(image, AT_KIT_STATE);
  marked = image[AT_MARKED];
  squad_index = image[AT_SQUAD_INDEX];
  // The four texts follow the image in the order write_dat puts them. After one fails the rest
  // come back null, so the single test at the end covers them all.
  take_text(name, in.read_text());
  take_text(second_text, in.read_text());
  take_text(profile, in.read_text());
  take_text(third_text, in.read_text());
  return !in.failed;
}

void SQUAD_PLAYER::write_dat(TEAM_FILE_WRITER& out) const {
  // Pads and the four text words stay zero.
  uint8_t image[SQUAD_PLAYER_RECORD_SIZE] = {};
  put_image_int(image, AT_TEAM_ID, team_id);
  image[AT_SORT_POSITION] = sort_position;
  image[AT_FOOTEDNESS] = footedness;
  put_image_int(image, AT_HEIGHT, height_cm);
  image[AT_WEIGHT] = weight_kg;
  std::memcpy(image + AT_RATINGS, ratings, RATING_COUNT);
  put_image_int(image, AT_POSITION, position);
  put_image_int(image, AT_HAIR_LENGTH, hair_length);
  put_image_int(image, AT_HAIR_COLOUR, hair_colour);
  put_image_int(image, AT_SKIN, skin);
  put_image_int(image, AT_FACIAL_HAIR, facial_hair);
  put_image_int(image, AT_FACE_TEXTURE, face_texture);
  put_image_int(image, AT_HEADGEAR, headgear);
  put_image_int(image, AT_KIT_STATE, kit_state);
  image[AT_MARKED] = marked;
  image[AT_SQUAD_INDEX] = squad_index;
  // The size word must come before the image, because read_dat checks it before it copies
  // anything.
  out.put_i32(SQUAD_PLAYER_RECORD_SIZE);
  out.put_bytes(image, SQUAD_PLAYER_RECORD_SIZE);
  out.put_text(name);
  out.put_text(second_text);
  out.put_text(profile);
  out.put_text(third_text);
}

// Bytes left over after the last player are not looked at. The reason given through problem has no
// path in it; load adds that.
bool SQUAD::read_dat(const uint8_t* data, int32_t size, std::string* problem) {
  auto refuse = [problem](const std::string& why) {
    if (problem != nullptr) *problem = why;
    return false;
  };
  // Read into a copy and take it only when the whole file was sound.
  SQUAD loaded;
  // Starting from the present contents means that whatever the file does not set keeps its current
  // value instead of a default.
  loaded.copy_from(*this);
  TEAM_FILE_READER in(data, size);
  const int32_t magic = in.read_i32();
  // Tested before the magic number, since a failed read yields 0 and would otherwise be reported
  // as a wrong magic number.
  if (in.failed) return refuse("shorter than its magic number");
  if (magic != TEAM_FILE_MAGIC) return refuse("magic number " + std::to_string(magic) + ", not 3976");
  // Three words are passed over unread; write_dat fills the same places with zeros.
  for (int i = 0; i < 3; ++i) in.read_u32();
  loaded.ranking = static_cast<uint8_t>(in.read_u32());
  loaded.team_id = in.read_i32();
  loaded.kicker_slot = in.read_i32();
  take_text(loaded.title, in.read_text());
  take_text(loaded.name_by_language[0], in.read_text());
  take_text(loaded.name_by_language[1], in.read_text());
  // The low byte alone is the count, so a stored word of 0x12F counts as 47 players.
  const uint32_t count = in.read_u32() & 0xff;
  // This check is what stops a cut header from passing as an empty squad: after a failure count is
  // 0, the player loop would not run and the function would report success.
  if (in.failed) return refuse("a header text or the player count is cut short or malformed");
  // Must come before the loop, which indexes the fixed players array with no check of its own.
  if (count > SQUAD_CAPACITY) return refuse("player count " + std::to_string(count) + " above 47");
  for (uint32_t i = 0; i < count; ++i) {
    if (!loaded.players[i].read_dat(in)) return refuse("player " + std::to_string(i) + " is cut short or malformed");
  }
  loaded.player_count = static_cast<uint8_t>(count);
  // Done after the last check, so no failure can follow the change to this squad.
  swap_with(loaded);
  return true;
}

// Appends to bytes without clearing it, so the caller passes an empty vector to get a file image
// on its own.
void SQUAD::write_dat(std::vector<uint8_t>& bytes) const {
  TEAM_FILE_WRITER out{bytes};
  // The clamped count is used both for the stored word and for the loop, so the two agree and the
  // array is not overrun.
  const int count = player_count <= SQUAD_CAPACITY ? player_count : SQUAD_CAPACITY;
  out.put_i32(TEAM_FILE_MAGIC);
  for (int i = 0; i < 3; ++i) out.put_i32(0);
  out.put_i32(ranking);
  out.put_i32(team_id);
  out.put_i32(kicker_slot);
  out.put_text(title);
  out.put_text(name_by_language[0]);
  out.put_text(name_by_language[1]);
  out.put_i32(count);
  for (int i = 0; i < count; ++i) players[i].write_dat(out);
}

// A line longer than 999 bytes comes back in pieces: 2500 bytes, break included, give 999, 999 and
// 502. Callers treat each piece as a line of its own.
bool TEAM_TEXT_READER::read_line(char (&line)[TEAM_TEXT_LINE]) {
  if (at >= size) return false;
  line_start = at;
  int n = 0;
  while (n < TEAM_TEXT_LINE - 1 && at < size) {
    const char c = data[at++];
    line[n++] = c;
    if (c == '\n') break;
  }
  line[n] = 0;
  return true;
}

// Counts the line breaks before the last piece by scanning from the start, which is acceptable
// because it runs when an error message is built. Later pieces of one long line give the same
// number.
int32_t TEAM_TEXT_READER::line_number() const {
  int32_t line = 1;
  for (int32_t i = 0; i < line_start && i < size; ++i) line += data[i] == '\n' ? 1 : 0;
  return line;
}

// Digits are read up to the first character that does not fit, so "12abc" gives 12 and a value
// without digits gives 0. On refusal out keeps its old value.
bool TEAM_TEXT_READER::take_number(const char* value, const char* field, int64_t low, int64_t high, int32_t& out) {
  // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would make a
  // good number look bad.
  errno = 0;
  const long long v = std::strtoll(value, nullptr, 10);
  if (errno == ERANGE || v < low || v > high) {
    // The first problem is kept, so a later one cannot hide where the trouble began.
    if (problem.empty()) {
      problem = "line " + std::to_string(line_number()) + ": " + field + " " + value + " is outside " +
                std::to_string(low) + " to " + std::to_string(high);
    }
    return false;
  }
  // The cast loses nothing as long as high and low lie within 32 bits, which holds for the byte
  // and word ranges the callers pass.
  out = static_cast<int32_t>(v);
  return true;
}

namespace {

// Strips separators and quotes from both ends. With player_value set, the text "Smith",TAB CR LF
// loses its break, then the tab, the comma and the closing quote, leaving Smith. Header values
// skip that last stage, so their trailing commas stay.
void copy_value(const char* from, char (&value)[TEAM_TEXT_LINE], bool player_value) {
  while (*from == ',' || *from == ' ' || *from == '\t') ++from;
  if (*from == '"') ++from;
  size_t n = std::strlen(from);
  std::memcpy(value, from, n + 1);
  // LF goes before CR because a CR LF break ends in LF; the other way round the CR would stay in
  // the value.
  if (n > 0 && value[n - 1] == '\n') value[--n] = 0;
  if (n > 0 && value[n - 1] == '\r') value[--n] = 0;
  if (n > 0 && value[n - 1] == '"') value[--n] = 0;
  if (!player_value) return;
  while (n > 0 && value[n - 1] == '\t') value[--n] = 0;
  while (n > 0 && value[n - 1] == ',') value[--n] = 0;
  while (n > 0 && value[n - 1] == '"') value[--n] = 0;
}

// Decimal integer as the C library reads one, held within 32 bits (for heights, which are
// checked as centimetres instead).
int32_t parse_int(const char* text) {
  // Values past 64 bits are already held at the limit by strtoll, and the tests below narrow them
  // to 32 bits without wrapping.
  const long long v = std::strtoll(text, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The ranges of the text form's numbers: bytes, 32-bit words, and the position, stored less one.
constexpr int64_t BYTE_LOW = 0, BYTE_HIGH = 255;
constexpr int64_t WORD_LOW = INT32_MIN, WORD_HIGH = INT32_MAX;

int32_t whole_centimetres(double height) {
  // Written as a negated range so that NaN, which strtod can return, fails it too and gives 0. It
  // also keeps the rounded result within 32 bits.
  if (!(height > -1.0e9 && height < 1.0e9)) return 0;
  return static_cast<int32_t>(std::lround(height));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The result is stored as the field's value. An unknown keyword draws from the random source, so
// loading the same text twice can give different looks.
int32_t keyword_index(const char* value, const char* const* table, int count) {
  for (int i = 0; i < count; ++i) {
    if (compare_names(value, table[i]) == 0) return i;
  }
  // An unknown keyword takes a random entry of its table.
  return random_int() % count;
}

// The position in each of these tables is the number kept in the player and written to the binary
// file, so reordering or inserting entries changes the meaning of saved squads.
const char* const hair_length_keywords[] = {"BALD", "STUBBLE", "SHORT"};
const char* const hair_colour_keywords[] = {"BLONDE", "BROWN", "BLACK", "GINGER"};
const char* const skin_keywords[] = {"FAIR", "TAN", "ORIENTAL", "PACIFIC", "DARK"};
const char* const facial_hair_keywords[] = {"NONE", "TASHE", "GOATEE", "BEARD"};
// Four faces for each skin, in the order of skin_keywords: TAN3 is 4 * 1 + 2 = 6. The face is read
// on its own and not checked against the skin.
const char* const face_keywords[] = {"FAIR1",     "FAIR2",     "FAIR3",     "FAIR4",     "TAN1",
                                     "TAN2",      "TAN3",      "TAN4",      "ORIENTAL1", "ORIENTAL2",
                                     "ORIENTAL3", "ORIENTAL4", "PACIFIC1",  "PACIFIC2",  "PACIFIC3",
                                     "PACIFIC4",  "DARK1",     "DARK2",     "DARK3",     "DARK4"};
const char* const headgear_keywords[] = {"NONE", "BAND", "HELMET"};

// N comes from the table itself, so the count cannot drift when a keyword is added. The field is
// left alone when the text has ended.
template <int N>
bool read_keyword(TEAM_TEXT_READER& in, const char* const (&table)[N], int32_t& field) {
  char value[TEAM_TEXT_LINE];
  if (!read_team_file_value(in, value)) return false;
  field = keyword_index(value, table, N);
  return true;
}

}  // namespace

bool read_team_file_value(TEAM_TEXT_READER& in, char (&value)[TEAM_TEXT_LINE]) {
  char line[TEAM_TEXT_LINE];
  do {
    if (!in.read_line(line)) return false;
  } while (line[0] == '\t' || line[0] == '\r' || line[0] == '\n' || line[0] == ',');
  // A comma wins over a tab as the end of the label, so "Height,6 2" gives "6 2". A line with
  // neither is taken whole, which is how the end mark "Squad" reaches SQUAD_PLAYER::read_text.
  const char* from = std::strchr(line, ',');
  if (from == nullptr) from = std::strchr(line, '\t');
  copy_value(from != nullptr ? from + 1 : line, value, true);
  return true;
}

// Blank lines are not skipped here, because header values are known by their line position. Only a
// tab ends the label, so a comma inside a title survives.
bool read_team_header_value(TEAM_TEXT_READER& in, char (&value)[TEAM_TEXT_LINE]) {
  char line[TEAM_TEXT_LINE];
  if (!in.read_line(line)) return false;
  const char* from = std::strchr(line, '\t');
  copy_value(from != nullptr ? from + 1 : line, value, false);
  return true;
}

// The whole part picks the unit: up to 2 is metres, 3 to 100 is feet, above that is centimetres.
// "1.85" gives 185 and "182.5" rounds to 183. Text without digits counts as 0 metres.
int32_t parse_height(const char* value) {
  const int32_t whole = parse_int(value);
  if (whole <= 2) return whole_centimetres(std::strtod(value, nullptr) * 100.0);
  if (whole <= 100) {
    const char* p = value;
    while (*p == ' ' || *p == '\t') ++p;
    // parse_int does not say where it stopped, so the blanks, sign and digits of the feet are
    // stepped over again to find the next number. Any run of non-digits may separate the two.
    if (*p == '+' || *p == '-') ++p;
    while (is_digit(*p)) ++p;
    while (*p != 0 && !is_digit(*p)) ++p;
    const int32_t inches = is_digit(*p) ? parse_int(p) : 0;
    // "6 2" gives 2 * 0.0254 + 6 * 0.3048 = 1.8796 m, rounded to 188 cm. Feet alone, as in "6",
    // give 183.
    return whole_centimetres((inches * 0.0254 + whole * 0.3048) * 100.0);
  }
  return whole_centimetres(std::strtod(value, nullptr));
}

// Values are known by their order alone; the labels are not checked. False means the end mark, the
// end of the text or a bad number, and the caller tells the last apart by in.problem. Fields read
// before a false result stay changed.
bool SQUAD_PLAYER::read_text(TEAM_TEXT_READER& in) {
  char value[TEAM_TEXT_LINE];
  // The end mark is looked for where a name is expected, and the match is exact, including case.
  if (!read_team_file_value(in, value) || std::strcmp(value, "Squad") == 0) return false;
  replace_text(name, value);
  if (!read_team_file_value(in, value)) return false;
  height_cm = parse_height(value);
  int32_t number = 0;
  // The number goes through a 32-bit variable so that its range is checked before it is narrowed
  // to a byte.
  if (!read_team_file_value(in, value) || !in.take_number(value, "weight", BYTE_LOW, BYTE_HIGH, number)) return false;
  weight_kg = static_cast<uint8_t>(number);
  if (!read_team_file_value(in, value)) return false;
  // 0 for a value starting with L in either case, 1 for anything else, an empty value included.
  footedness = value[0] == 'L' || value[0] == 'l' ? 0 : 1;
  for (uint8_t& rating : ratings) {
    if (!read_team_file_value(in, value) || !in.take_number(value, "rating", BYTE_LOW, BYTE_HIGH, number)) return false;
    rating = static_cast<uint8_t>(number);
  }
  // The low bound is one higher than the 32-bit minimum so that taking one off below cannot
  // overflow. A written 1 is stored as 0.
  if (!read_team_file_value(in, value) || !in.take_number(value, "position", WORD_LOW + 1, WORD_HIGH, number)) {
    return false;
  }
  position = number - 1;
  if (!read_team_file_value(in, value)) return false;
  replace_text(second_text, value);
  replace_text(profile, "No Profile");
  if (!read_team_file_value(in, value)) return false;
  replace_text(third_text, value);
  if (!read_keyword(in, hair_length_keywords, hair_length)) return false;
  if (!read_keyword(in, hair_colour_keywords, hair_colour)) return false;
  if (!read_keyword(in, skin_keywords, skin)) return false;
  if (!read_keyword(in, facial_hair_keywords, facial_hair)) return false;
  if (!read_keyword(in, face_keywords, face_texture)) return false;
  if (!read_keyword(in, headgear_keywords, headgear)) return false;
  // marked and squad_index have no line in the text form and keep what the player already held.
  kit_state = 0;
  return true;
}

// The header must be complete, but the player list may stop early. A player cut short by the end
// of the text is not counted, and those before it are kept.
bool SQUAD::read_text(const char* text, int32_t size, std::string* problem) {
  SQUAD loaded;
  loaded.copy_from(*this);
  TEAM_TEXT_READER in(text, size);
  auto refuse = [&] {
    // An empty in.problem here means a header line was missing, since a number out of range would
    // have filled it.
    if (problem != nullptr) *problem = in.problem.empty() ? "the header of six lines is incomplete" : in.problem;
    return false;
  };
  char value[TEAM_TEXT_LINE];
  char** header_texts[] = {&loaded.title, &loaded.name_by_language[0], &loaded.name_by_language[1]};
  for (char** header_text : header_texts) {
    if (!read_team_header_value(in, value)) return refuse();
    replace_text(*header_text, value);
  }
  int32_t number = 0;
  if (!read_team_header_value(in, value) || !in.take_number(value, "ranking", BYTE_LOW, BYTE_HIGH, number)) {
    return refuse();
  }
  loaded.ranking = static_cast<uint8_t>(number);
  if (!read_team_header_value(in, value) || !in.take_number(value, "team id", WORD_LOW, WORD_HIGH, loaded.team_id)) {
    return refuse();
  }
  if (!read_team_header_value(in, value) ||
      !in.take_number(value, "kicker slot", WORD_LOW, WORD_HIGH, loaded.kicker_slot)) {
    return refuse();
  }
  // The list ends at "Squad"; a full squad or the end of the text ends it too.
  int count = 0;
  while (count < SQUAD_CAPACITY) {
    SQUAD_PLAYER& p = loaded.players[count];
    // Team id and sort position are not among a player's lines, so they are set here from the
    // header and the place in the list.
    p.team_id = loaded.team_id;
    p.sort_position = static_cast<uint8_t>(count);
    if (!p.read_text(in)) break;
    ++count;
  }
  // The loop stops in the same way for a normal end and for a bad number; this test separates them
  // and refuses the whole file for the latter.
  if (!in.problem.empty()) return refuse();
  loaded.player_count = static_cast<uint8_t>(count);
  loaded.sort_by_surname();
  swap_with(loaded);
  return true;
}

namespace {

// The whole file, or false when it is not there.
bool load_whole_file(const char* path, std::vector<uint8_t>& bytes) {
  if (file_exists(path) == 0) return false;
  int32_t size = 0;
  void* block = file_load_sized(path, &size);
  if (block == nullptr) return false;
  const uint8_t* data = static_cast<const uint8_t*>(block);
  // The bytes are copied out so that the loader's block can be freed here and the caller has
  // nothing to release. A size of zero or less gives an empty vector, which the parsers then
  // refuse.
  bytes.assign(data, data + (size > 0 ? size : 0));
  mem_free(block);
  return true;
}

// Written beside the old file and renamed over it, so a failed write leaves the old one whole.
bool write_replacing(const char* path, const std::vector<uint8_t>& bytes) {
  return file_write_replacing(path, bytes.data(), static_cast<int32_t>(bytes.size())) != 0;
}

}  // namespace

// The format is chosen by looking for the extension anywhere in the path, with .fkz tested first
// and .dat before .txt. A file that exists but cannot be loaded is also reported as not found.
bool SQUAD::load(const char* path, std::string* problem) {
  auto refuse = [problem, path](const std::string& why) {
    // The null test is needed because building a std::string from a null pointer is undefined.
    if (problem != nullptr) *problem = std::string(path != nullptr ? path : "(none)") + ": " + why;
    return false;
  };
  if (path == nullptr) return refuse("no path");
  if (std::strstr(path, ".fkz") != nullptr) return refuse("packed team files are not read");
  const bool binary = std::strstr(path, ".dat") != nullptr;
  if (!binary && std::strstr(path, ".txt") == nullptr) return refuse("neither a .dat nor a .txt team file");
  std::vector<uint8_t> bytes;
  if (!load_whole_file(path, bytes)) return refuse("not found");
  const int32_t size = static_cast<int32_t>(bytes.size());
  std::string why;
  const bool loaded = binary ? read_dat(bytes.data(), size, &why)
                             : read_text(reinterpret_cast<const char*>(bytes.data()), size, &why);
  if (loaded) return true;
  // Content that fails to parse is also sent to the debug output, which matters when the caller
  // passed no problem string. Path and extension refusals are not.
  const std::string line = std::string(path) + ": team file not loaded: " + why + "\n";
  platform::System::debug_output(line.c_str());
  return refuse(why);
}

bool SQUAD::save(const char* path) const {
  if (path == nullptr) return false;
  if (std::strstr(path, ".fkz") != nullptr) return file_write(path, "", 0) != 0;
  // Text team files can be loaded but not saved, so a .txt path returns false here.
  if (std::strstr(path, ".dat") == nullptr) return false;
  std::vector<uint8_t> bytes;
  write_dat(bytes);
  return write_replacing(path, bytes);
}

const char* team_file_base_name(int32_t team_id) {
  // The place in this list is the team id: 3 is england and 20 is training. The order must stay in
  // step with the ids stored in squads and files.
  static const char* const base_names[TEAM_ID_COUNT] = {
      "argentina", "australia", "canada",  "england", "fiji",         "france",  "ireland",
      "italy",     "japan",     "namibia", "new_zealand", "romania",  "scotland", "south_africa",
      "spain",     "tonga",     "uruguay", "usa",     "wales",        "samoa",   "training"};
  if (team_id < 0 || team_id >= TEAM_ID_COUNT) return nullptr;
  return base_names[team_id];
}

bool team_file_path(char (&path)[256], const char* folder, int32_t team_id) {
  const char* base = team_file_base_name(team_id);
  if (base == nullptr) return false;
  // No separator is added, so folder must end in one. The longest path from the two team folders
  // has 32 characters, well inside the buffer.
  std::snprintf(path, sizeof path, "%s%s%s", folder, base, ".dat");
  return true;
}

SQUAD* load_squad_file(const char* path, int32_t slot, std::string* problem) {
  // Resolved before the lookup, so a full set of slots and an unusable slot number both end in the
  // null test below.
  if (slot < 0) slot = first_empty_squad_slot();
  SQUAD* squad = squad_for_side(slot);
  if (squad == nullptr) {
    if (problem != nullptr) *problem = std::string(path != nullptr ? path : "(none)") + ": no free squad slot";
    return nullptr;
  }
  // The pointer returned is the slot's own squad, not a copy.
  return squad->load(path, problem) ? squad : nullptr;
}

namespace {

SQUAD* load_from_folder(const char* folder, int32_t team_id, int32_t slot, std::string* problem) {
  char path[256];
  if (!team_file_path(path, folder, team_id)) {
    if (problem != nullptr) *problem = "team id " + std::to_string(team_id) + " has no team file";
    return nullptr;
  }
  return load_squad_file(path, slot, problem);
}

}  // namespace

SQUAD* load_default_team_squad(int32_t team_id, int32_t slot, std::string* problem) {
  return load_from_folder(DEFAULT_TEAMS_FOLDER, team_id, slot, problem);
}

SQUAD* load_team_squad(int32_t team_id, int32_t slot, std::string* problem) {
  return load_from_folder(USER_TEAMS_FOLDER, team_id, slot, problem);
}

bool save_team_squad(int32_t team_id) {
  // Works on a squad already in a slot; it does not load one, so a team that is not in memory
  // gives false.
  const SQUAD* squad = find_team_squad(team_id);
  char path[256];
  if (squad == nullptr || !team_file_path(path, USER_TEAMS_FOLDER, team_id)) return false;
  return squad->save(path);
}

bool copy_default_team(int32_t team_id) {
  char user_path[256];
  // Built first, so an unknown team id is refused before a slot is filled.
  if (!team_file_path(user_path, USER_TEAMS_FOLDER, team_id)) return false;
  SQUAD* squad = load_default_team_squad(team_id, -1);
  // Without a sound default the user's own file is worth more than an empty squad.
  if (squad == nullptr) return false;
  const bool saved = squad->save(user_path);
  // Cleared whether or not the save worked, so the slot is free again for the next copy.
  squad->clear();
  return saved;
}

bool copy_default_teams() {
  // Both copies run before the results are combined; joining the calls directly with && would skip
  // the away team when the home copy failed.
  const bool home = copy_default_team(settings_seam().home_team_id());
  const bool away = copy_default_team(settings_seam().away_team_id());
  return home && away;
}
