// The in-game text family: the information strings and the referee's decision texts that the
// match reads at its start, one "index,text" line each, in our own short words.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "presentation/info_text.h"
#include "sample_data/family_registry.h"
#include "sample_data/tree_writer.h"

namespace {

namespace fs = std::filesystem;

// The position in the array is the index written to the file, so a string inserted in the middle
// would shift every later one; the numbers at the line ends are only a guide. Too many strings for
// INFO_STRING_COUNT do not compile, while too few leave null pointers at the end, which text_file
// cannot append. Entry 0 is empty but is still written, as the line "0,".
const char* const info_strings[INFO_STRING_COUNT] = {
    "",                                // 0 none
    "Kick-off out on the full",        // 1
    "Kick-off kicked dead",            // 2
    "Restart short of ten metres",     // 3
    "Drop-out into touch",             // 4
    "Drop-out short of the 22",        // 5
    "Penalty kick into touch",         // 6
    "Penalty kicked dead: scrum",      // 7
    "Penalty kicked dead: drop-out",   // 8
    "Penalty kick into touch",         // 9
    "Penalty goal missed by",          // 10
    "Penalty goal by",                 // 11
    "Kicked out on the full by",       // 12
    "Kicked into touch by",            // 13
    "Kicked dead by",                  // 14
    "Free kick into touch",            // 15
    "Conversion missed by",            // 16
    "Conversion by",                   // 17
    "Scrum collapsed by",              // 18
    "Touch",                           // 19
    "Carried into touch by",           // 20
    "Knocked into touch by",           // 21
    "Thrown into touch by",            // 22
    "Ball held up",                    // 23
    "Touch judge flag",                // 24
    "Over the dead-ball line",         // 25
    "Carried dead by",                 // 26
    "Knocked dead by",                 // 27
    "Kick went dead off",              // 28
    "Try scored by",                   // 29
    "Touched down by",                 // 30
    "Kick-off grounded by",            // 31
    "Drop goal by",                    // 32
    "Drop goal missed by",             // 33
    "Forward pass by",                 // 34
    "Half time",                       // 35
    "Kick-off taken by",               // 36
    "Line-out",                        // 37
    "Scrum",                           // 38
    "Ruck",                            // 39
    "Maul",                            // 40
    "Time wasting by",                 // 41
    "Kick to be retaken",              // 42
    "Scrum at the centre",             // 43
    "Line-out at halfway",             // 44
    "Replacement off",                 // 45
    "Kick at goal",                    // 46
    "Kick to touch",                   // 47
    "Tap taken",                       // 48
    "Scrum from the drop-out",         // 49
    "Drop-out: line-out at halfway",   // 50
    "Offside by",                      // 51
    "Offside at the kick by",          // 52
    "Ruck unplayable",                 // 53
    "Scrum wheeled by",                // 54
    "Knock-on by",                     // 55
    "Mark called by",                  // 56
    "Substitution for",                // 57
    "comes on for",                    // 58
    "Advantage over",                  // 59
    "Kick for goal",                   // 60
    "Kick for touch",                  // 61
    "Tap penalty",                     // 62
    "Take the scrum",                  // 63
    "Third scrum offence",             // 64
    "Well played",                     // 65
    "Play on",                         // 66
    "Injury time",                     // 67
    "Time up",                         // 68
    "Full time",                       // 69
};

// Indexed by position in the same way, but numbered independently: 10 is "Penalty to" here and
// "Penalty goal missed by" among the information strings.
const char* const decision_texts[DECISION_TEXT_COUNT] = {
    "",                                // 0 none
    "Restart option to",               // 1
    "Line-out to",                     // 2
    "Scrum to",                        // 3
    "Drop-out to",                     // 4
    "Scrum put-in to",                 // 5
    "Scrum again",                     // 6
    "Line-out throw to",               // 7
    "Free kick to",                    // 8
    "Points to",                       // 9
    "Penalty to",                      // 10
    "Restart after the drop goal by",  // 11
    "Restart after the penalty goal by", // 12
    "Restart after the try by",        // 13
    "Five points to",                  // 14
    "Scored for",                      // 15
    "Advantage to",                    // 16
    "Play on for",                     // 17
    "Throw to",                        // 18
    "Feed to",                         // 19
    "Tap to",                          // 20
    "Mark to",                         // 21
    "Possession to",                   // 22
    "Ball to",                         // 23
    "Put-in to",                       // 24
    "Restart to",                      // 25
    "Ruck ball to",                    // 26
    "Maul ball to",                    // 27
    "Turnover to",                     // 28
    "Nothing given",                   // 29
};


// Entry 19 of the information strings becomes the line "19,Touch". Nothing is quoted or escaped,
// so a text must not hold a newline, which would split it in two; a comma inside a text does not
// disturb the index, as check_file splits at the first one.
std::vector<uint8_t> text_file(const char* const* lines, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(i) + "," + lines[i] + "\n";
  return std::vector<uint8_t>(text.begin(), text.end());
}

void write_texts(const fs::path& root) {
  write_tree_file_or_stop(root, INFO_STRINGS_PATH, text_file(info_strings, INFO_STRING_COUNT));
  write_tree_file_or_stop(root, DECISION_TEXTS_PATH, text_file(decision_texts, DECISION_TEXT_COUNT));
}

// Every line an index below the limit, a comma and a text; every index present.
std::vector<std::string> check_file(const fs::path& root, const char* path, int count) {
  std::vector<std::string> problems;
  std::vector<uint8_t> bytes;
  // A file that cannot be read ends the check here; going on would add a "no line" problem for
  // every index.
  if (!read_tree_bytes(root / tree_relative_path(path), path, bytes, problems)) return problems;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::vector<bool> seen(static_cast<size_t>(count), false);
  std::string line;
  while (std::getline(in, line)) {
    size_t comma = line.find(',');
    int index = -1;
    // One to three characters must stand before the comma, where sscanf stops: "12,Kicked" gives
    // 12. With no comma, a comma in first place, four digits or no number at all, the index keeps
    // its -1 and the line is rejected below.
    if (comma != std::string::npos && comma > 0 && comma <= 3) std::sscanf(line.c_str(), "%d", &index);
    if (index < 0 || index >= count) {
      // A blank line lands here too, having no comma. The newline that ends the last entry does
      // not make one, as getline then finds nothing more.
      problems.push_back(std::string(path) + ": bad line \"" + line + "\"");
      continue;
    }
    // Lines may come in any order and a repeated index passes, since it only sets the same mark
    // again. The text itself is not examined, so the empty entry 0 passes as well.
    seen[static_cast<size_t>(index)] = true;
  }
  // Gaps are known only once the whole file has been read. One damaged line can thus give two
  // problems, the bad line and its missing index.
  for (int i = 0; i < count; ++i) {
    if (!seen[static_cast<size_t>(i)]) problems.push_back(std::string(path) + ": no line " + std::to_string(i));
  }
  return problems;
}

// Both files are checked even when the first has problems, so one run reports on both.
std::vector<std::string> check_texts(const fs::path& root) {
  std::vector<std::string> problems = check_file(root, INFO_STRINGS_PATH, INFO_STRING_COUNT);
  std::vector<std::string> more = check_file(root, DECISION_TEXTS_PATH, DECISION_TEXT_COUNT);
  problems.insert(problems.end(), more.begin(), more.end());
  return problems;
}

// These are the two paths that write_texts fills; a file added there needs its entry here and its
// check in check_texts.
std::vector<MANIFEST_ENTRY> list_texts() {
  return {{INFO_STRINGS_PATH, MANIFEST_KIND::required}, {DECISION_TEXTS_PATH, MANIFEST_KIND::required}};
}

// Nothing else in the file refers to this object: constructing it hands over the write, check and
// list functions, in that order.
const SAMPLE_FAMILY in_game_texts("in_game_texts", write_texts, check_texts, list_texts);

}  // namespace
