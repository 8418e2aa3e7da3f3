// The team family: the 21 text team sheets of tools/sample_data/teams, built into this program,
// read with the squad's own text reader and written in the binary form into data/teams and
// data/user_teams.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "match_model/squad.h"
#include "match_model/team_file.h"
#include "sample_data/family_registry.h"
#include "sample_data/team_sheets.h"
#include "sample_data/tree_writer.h"
#include "teamfile/team_file_check.h"

// One list of base names, expanded three times below: into assembly that embeds the texts, into
// declarations of their labels, and into the table the code walks. A name added here reaches all
// three, but it must fit into a C identifier and have a matching .txt sheet at build time. It also
// names the .dat file.
#define TEAM_SOURCES(X)                                                                         \
  X(argentina) X(australia) X(canada) X(england) X(fiji) X(france) X(ireland) X(italy) X(japan) \
  X(namibia) X(new_zealand) X(romania) X(scotland) X(south_africa) X(spain) X(tonga)            \
  X(uruguay) X(usa) X(wales) X(samoa) X(training)

// The sheets are taken into the program when it is built, so the tree never depends on where
// the source folder lies.
#define EMBED_TEAM_SOURCE(base)                                        \
  ".global tz_team_text_" #base "\n.hidden tz_team_text_" #base "\n"   \
  ".global tz_team_text_" #base "_end\n.hidden tz_team_text_" #base "_end\n" \
  "tz_team_text_" #base ":\n.incbin \"" TRYZONE_TEAM_SOURCES "/" #base ".txt\"\n" \
  "tz_team_text_" #base "_end:\n"
// The .incbin directive copies the raw bytes of a sheet and adds no closing zero, which is why
// each text has an _end label to give its length. The pop returns the assembler to its former
// section, so that what follows does not land in .rodata.
asm(".pushsection .rodata\n" TEAM_SOURCES(EMBED_TEAM_SOURCE) ".popsection\n");
#undef EMBED_TEAM_SOURCE

// C linkage keeps the names unmangled so that they match the assembly labels. They are declared as
// arrays because the label is the address of the text itself; a pointer declaration would take the
// first bytes of the text for an address.
#define DECLARE_TEAM_SOURCE(base) extern "C" const char tz_team_text_##base[], tz_team_text_##base##_end[];
TEAM_SOURCES(DECLARE_TEAM_SOURCE)
#undef DECLARE_TEAM_SOURCE

namespace {

namespace fs = std::filesystem;

struct TEAM_SOURCE {
  const char* base;
  const char* start;
  const char* end;
};

#define LIST_TEAM_SOURCE(base) {#base, tz_team_text_##base, tz_team_text_##base##_end},
const TEAM_SOURCE team_sources[] = {TEAM_SOURCES(LIST_TEAM_SOURCE)};
#undef LIST_TEAM_SOURCE

const char* const team_folders[] = {"teams", "user_teams"};

fs::path team_path(const fs::path& root, const char* folder, const char* base) {
  return root / "data" / folder / (std::string(base) + ".dat");
}

bool read_squad_text(const TEAM_SOURCE& source, SQUAD& squad) {
  return squad.read_text(source.start, static_cast<int32_t>(source.end - source.start));
}

// Each sheet is parsed and encoded once and the result written to both folders, so the two copies
// get the same bytes. The folders are made first because an output stream does not create them.
void write_team_files(const fs::path& root) {
  for (const char* folder : team_folders) fs::create_directories(root / "data" / folder);
  for (const TEAM_SOURCE& source : team_sources) {
    SQUAD squad;
    if (!read_squad_text(source, squad)) {
      std::fprintf(stderr, "teams: the sheet of %s has no complete header\n", source.base);
      std::exit(1);
    }
    std::vector<uint8_t> bytes;
    squad.write_dat(bytes);
    for (const char* folder : team_folders) {
      std::ofstream out(team_path(root, folder, source.base), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        std::fprintf(stderr, "teams: %s cannot be written\n", team_path(root, folder, source.base).c_str());
        std::exit(1);
      }
    }
  }
}

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

// Whether a playing position is a forward's (the bench's back-row, lock, prop and hooker
// included); the unselected players alternate.
bool forward_position(int32_t position) {
  // Positions 0 to 7 are forwards and 8 to 14 backs; on the bench 15 to 17 are backs and 18 to 21
  // forwards. From 22 on the even numbers are forwards, so 22 is one and 23 is not.
  if (position < 8) return true;
  if (position < 15) return false;
  if (position < 22) return position >= 18;
  return position % 2 == 0;
}

// The sample set's own promises, beyond what any sound team file keeps.
std::string sample_squad_problem(const SQUAD& squad) {
  if (squad.kicker_slot != 9) return "kicker slot is not the fly-half's";
  if (!in_range(squad.ranking, 1, 21)) return "ranking outside 1-21";
  if (squad.title == nullptr || squad.title[0] == 0 || squad.name_by_language[0] == nullptr ||
      squad.name_by_language[0][0] == 0 || squad.name_by_language[1] == nullptr ||
      squad.name_by_language[1][0] == 0)
    return "an empty title or name";
  // This bound must be tested before the loop, which uses player_count as its limit when it
  // indexes the players.
  if (!in_range(squad.player_count, 22, 30)) return "not 22 to 30 players";
  for (int i = 0; i < squad.player_count; ++i) {
    const SQUAD_PLAYER& p = squad.players[i];
    const std::string who = "player " + std::to_string(i) + " ";
    const int32_t expected_position = i;
    if (p.position != expected_position) return who + "is not in his shirt or bench order";
    if (!in_range(p.height_cm, 170, 200)) return who + "height outside 170-200 cm";
    if (!in_range(p.weight_kg, 66, 130)) return who + "weight outside 66-130 kg";
    for (uint8_t rating : p.ratings) {
      if (!in_range(rating, 40, 95)) return who + "has a rating outside 40-95";
    }
    const bool forward = forward_position(p.position);
    // A forward needs strength strictly above speed, while a back passes on a tie: 70 and 70 is
    // refused for a forward and accepted for a back.
    if (forward != (p.ratings[RATING_STRENGTH] > p.ratings[RATING_SPEED]))
      return who + (forward ? "is a forward faster than he is strong" : "is a back stronger than he is fast");
    // Each skin owns four consecutive faces: skin 2 allows face textures 8 to 11.
    if (!in_range(p.skin, 0, 4) || p.face_texture < 4 * p.skin || p.face_texture > 4 * p.skin + 3)
      return who + "face does not belong to his skin";
    if (!in_range(p.hair_length, 0, 2) || !in_range(p.hair_colour, 0, 3) || !in_range(p.facial_hair, 0, 3) ||
        !in_range(p.headgear, 0, 2))
      return who + "looks outside their keyword tables";
    for (const char* text : {p.name, p.second_text, p.profile, p.third_text}) {
      if (text == nullptr || text[0] == 0) return who + "has an empty text";
    }
  }
  return "";
}

std::vector<std::string> check_team_files(const fs::path& root) {
  std::vector<std::string> problems;
  std::set<int> rankings;
  int lightest_squad = 47;
  int largest_squad = 0;
  for (const TEAM_SOURCE& source : team_sources) {
    std::vector<uint8_t> first_copy;
    for (const char* folder : team_folders) {
      const fs::path path = team_path(root, folder, source.base);
      std::vector<uint8_t> bytes;
      if (!read_tree_bytes(path, path.string(), bytes, problems)) continue;
      std::string problem = team_file_problem(source.base, bytes);
      SQUAD squad;
      // The bytes are decoded only once the format check has found no problem in them, and the
      // sample rules then work on the decoded squad.
      if (problem.empty()) {
        squad.read_dat(bytes.data(), static_cast<int32_t>(bytes.size()));
        problem = sample_squad_problem(squad);
      }
      if (!problem.empty()) {
        problems.push_back(path.string() + ": " + problem);
        continue;
      }
      // Only a copy that passed gets here, so a team counts once in the figures below. If the copy
      // in the first folder failed, the one in the second takes its place.
      if (first_copy.empty()) {
        first_copy = bytes;
        rankings.insert(squad.ranking);
        lightest_squad = std::min<int>(lightest_squad, squad.player_count);
        largest_squad = std::max<int>(largest_squad, squad.player_count);
      } else if (bytes != first_copy) {
        problems.push_back(path.string() + ": differs from the default team file");
      }
    }
  }
  // These rules concern the whole set and would mislead with a team left out, so they wait until
  // no file has a problem. With 21 teams and rankings held to 1-21, distinct rankings mean that
  // each number is used exactly once.
  if (problems.empty()) {
    if (rankings.size() != std::size(team_sources)) problems.push_back("rankings are not distinct");
    if (lightest_squad != 22 || largest_squad != 30) problems.push_back("no squad of 22 or none of 30");
  }
  return problems;
}

const SAMPLE_FAMILY team_family("teams", write_team_files, check_team_files);

}  // namespace

// Reads the embedded text rather than the written .dat files, so it does not need the team family
// to have run first. The id is turned into a base name, which is then looked up in the table.
bool read_team_sheet(int32_t team_id, SQUAD& squad) {
  const char* base = team_file_base_name(team_id);
  if (base == nullptr) return false;
  for (const TEAM_SOURCE& source : team_sources) {
    if (std::string(source.base) == base) return read_squad_text(source, squad);
  }
  return false;
}
