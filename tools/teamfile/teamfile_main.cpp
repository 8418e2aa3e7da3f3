// teamfile dump FILE          the header and the players of a binary team file
// teamfile verify FILE...     OK or the first problem of each file; exit 1 on any problem
// teamfile txt2dat IN OUT     a text team file written in the binary form
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "match_model/squad.h"
#include "match_model/team_file.h"
#include "teamfile/team_file_check.h"
#include "tool_support/tool_files.h"
#include "tool_support/tool_main.h"

namespace {

const char* text_or_dash(const char* text) { return text != nullptr && text[0] != 0 ? text : "-"; }

// Needs only a file that loads, not a consistent one, so a squad that verify rejects for its
// kicker slot or file name can still be printed.
int dump(const char* path) {
  std::vector<uint8_t> bytes;
  std::string problem;
  if (!read_tool_file(path, bytes, problem)) {
    std::fprintf(stderr, "%s: %s\n", path, problem.c_str());
    return 1;
  }
  SQUAD squad;
  if (!squad.read_dat(bytes.data(), static_cast<int32_t>(bytes.size()))) {
    // read_dat reports only success or failure, so the checker goes over the same bytes again to
    // put the reason into words.
    std::fprintf(stderr, "%s: %s\n", path, team_file_problem(team_file_base_of(path), bytes).c_str());
    return 1;
  }
  std::printf("file     %s (%zu bytes)\n", path, bytes.size());
  std::printf("magic    %d\n", TEAM_FILE_MAGIC);
  std::printf("title    %s\n", text_or_dash(squad.title));
  std::printf("names    %s / %s\n", text_or_dash(squad.name_by_language[0]), text_or_dash(squad.name_by_language[1]));
  std::printf("ranking  %d\n", squad.ranking);
  std::printf("team id  %d\n", squad.team_id);
  std::printf("kicker   %d\n", squad.kicker_slot);
  std::printf("players  %d\n\n", squad.player_count);
  std::printf("sort rec pos foot  cm  kg  spd str sta han pas tck kck awa jmp agg fit agi 13th  "
              "hl hc sk fh face hg  name / second / third\n");
  // In surname order, as the squad lists show them.
  for (int place = 0; place < squad.player_count; ++place) {
    // The records stay in stored order and are scanned once per place, so "rec" shows the index in
    // the file: if record 7 has sort position 0, it is printed first, with rec 7. Records that
    // share a position are all printed at that place.
    for (int i = 0; i < squad.player_count; ++i) {
      const SQUAD_PLAYER& p = squad.players[i];
      if (p.sort_position != place) continue;
      std::printf("%4d %3d %3d %4s %3d %3d ", p.sort_position, i, p.position, p.footedness ? "R" : "L",
                  p.height_cm, p.weight_kg);
      for (uint8_t r : p.ratings) std::printf(" %3d", r);
      std::printf("  %2d %2d %2d %2d %4d %2d  %s / %s / %s\n", p.hair_length, p.hair_colour, p.skin,
                  p.facial_hair, p.face_texture, p.headgear, text_or_dash(p.name),
                  text_or_dash(p.second_text), text_or_dash(p.third_text));
    }
  }
  return 0;
}

// A bad file does not stop the run; each path gets its own line on stdout, and the exit status
// sums up the whole list.
int verify(int count, char** paths) {
  int problems = 0;
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> bytes;
    std::string problem;
    // An empty problem is the only sign of success. A failed read leaves its own reason there,
    // while a good read has it replaced by the checker's answer.
    if (read_tool_file(paths[i], bytes, problem)) problem = team_file_problem(team_file_base_of(paths[i]), bytes);
    if (problem.empty()) {
      std::printf("%s: OK\n", paths[i]);
    } else {
      std::printf("%s: %s\n", paths[i], problem.c_str());
      ++problems;
    }
  }
  return problems == 0 ? 0 : 1;
}

// The text is parsed in full before the output is opened, so a read or parse error leaves an
// existing output file as it was. The squad does not pass through team_file_problem here; verify
// does that on the written file.
int text_to_binary(const char* in_path, const char* out_path) {
  std::vector<uint8_t> text;
  std::string problem;
  if (!read_tool_file(in_path, text, problem)) {
    std::fprintf(stderr, "%s: %s\n", in_path, problem.c_str());
    return 1;
  }
  SQUAD squad;
  if (!squad.read_text(reinterpret_cast<const char*>(text.data()), static_cast<int32_t>(text.size()), &problem)) {
    std::fprintf(stderr, "%s: %s\n", in_path, problem.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes;
  squad.write_dat(bytes);
  std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after close because closing flushes buffered bytes and can itself fail. A failed open
  // or write also leaves the stream in a failed state, so this one test covers all three.
  if (!out) {
    std::fprintf(stderr, "%s: cannot be written\n", out_path);
    return 1;
  }
  std::printf("%s: %d players written to %s\n", in_path, squad.player_count, out_path);
  return 0;
}

// Status 2 sets a wrong command line apart from the 1 of a failed command.
int usage() {
  std::fprintf(stderr, "usage: teamfile dump FILE | verify FILE... | txt2dat IN OUT\n");
  return 2;
}

int teamfile_main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  if (command == "dump" && argc == 3) return dump(argv[2]);
  // The check above guarantees at least one path: "teamfile verify a b" has argc 4, which gives a
  // count of 2 starting at argv[2].
  if (command == "verify") return verify(argc - 2, argv + 2);
  if (command == "txt2dat" && argc == 4) return text_to_binary(argv[2], argv[3]);
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("teamfile", [&] { return teamfile_main(argc, argv); });
}
