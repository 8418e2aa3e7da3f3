/*
 * Asks the commentary for phrases at set times and writes down what the speaker and the director
 * report. parse_speech_option gathers the says and the two log paths, begin_match_speech opens the
 * logs and installs the watchers, and run_due_says, called after each tick, sends the says whose
 * time has come. The watchers are plain functions, so the log files are shared through file-level
 * pointers, null while there is no log. finish_match_speech takes the watchers out before it
 * closes the files.
 */
#include "runner_speech.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/commentary_director.h"
#include "audio/commentary_speaker.h"
#include "match_flow/match.h"
#include "match_model/team.h"

const char* const RUNNER_SPEECH_USAGE =
    "                    [--say T:G[:V][:p=TEAM.SLOT][:o=TEAM.SLOT]]... [--speech-log FILE]\n"
    "                    [--commentary-log FILE]\n";

namespace {

FILE* log_file = nullptr;
FILE* director_log = nullptr;

const char* director_kind_name(DIRECTOR_EVENT_KIND kind) {
  switch (kind) {
    case DIRECTOR_EVENT_KIND::situation: return "situation";
    case DIRECTOR_EVENT_KIND::offer: return "offer";
    case DIRECTOR_EVENT_KIND::once: return "once";
    case DIRECTOR_EVENT_KIND::queue: return "queue";
    case DIRECTOR_EVENT_KIND::follow_up: return "follow-up";
    case DIRECTOR_EVENT_KIND::follow_up_dropped: return "follow-up-dropped";
    case DIRECTOR_EVENT_KIND::filler: return "filler";
    case DIRECTOR_EVENT_KIND::interrupt: return "interrupt";
    case DIRECTOR_EVENT_KIND::flush: return "flush";
    case DIRECTOR_EVENT_KIND::judged: return "judged";
  }
  // Reached only by a value outside the enumerators named above; the log line still gets a word in
  // that place.
  return "?";
}

void log_director_event(const DIRECTOR_EVENT& e) {
  // The watcher is installed even when no log was asked for or the file could not be opened, so a
  // null file is an ordinary case here.
  if (director_log == nullptr) return;
  std::fprintf(director_log, "t=%.3f %s", static_cast<double>(e.clock), director_kind_name(e.kind));
  // These three kinds have a line shape of their own and end it themselves; the rest break out and
  // share the group and priority fields below.
  switch (e.kind) {
    case DIRECTOR_EVENT_KIND::situation:
      std::fprintf(director_log, " code=%d cause=%s\n", static_cast<int>(e.code), e.cause);
      return;
    case DIRECTOR_EVENT_KIND::judged:
      std::fprintf(director_log, " tracker=%s outcome=%d\n", e.tracker, static_cast<int>(e.outcome));
      return;
    case DIRECTOR_EVENT_KIND::flush:
      std::fputc('\n', director_log);
      return;
    default:
      break;
  }
  std::fprintf(director_log, " group=%d priority=%d", static_cast<int>(e.code), static_cast<int>(e.priority));
  if (e.kind == DIRECTOR_EVENT_KIND::offer || e.kind == DIRECTOR_EVENT_KIND::filler) {
    std::fprintf(director_log, " delay=%.2f", static_cast<double>(e.delay));
  }
  // Accepted or refused is printed just for the four kinds that ask for something; follow-ups and
  // interrupts end after the priority.
  if (e.kind == DIRECTOR_EVENT_KIND::offer || e.kind == DIRECTOR_EVENT_KIND::filler || e.kind == DIRECTOR_EVENT_KIND::once ||
      e.kind == DIRECTOR_EVENT_KIND::queue) {
    std::fprintf(director_log, " %s", e.accepted ? "accepted" : "refused");
  }
  std::fputc('\n', director_log);
}

bool absolute_path(const char* value, std::string& out) {
  if (value[0] == '\0') return false;
  // With an error code the call reports a failure instead of throwing, so a bad path becomes a bad
  // option value.
  std::error_code error;
  out = std::filesystem::absolute(value, error).string();
  return !error;
}

const char* kind_name(SPEECH_EVENT_KIND kind) {
  switch (kind) {
    case SPEECH_EVENT_KIND::load:
      return "load";
    case SPEECH_EVENT_KIND::say:
      return "say";
    case SPEECH_EVENT_KIND::join:
      return "join";
    case SPEECH_EVENT_KIND::stream:
      return "stream";
    case SPEECH_EVENT_KIND::hold:
      return "hold";
    case SPEECH_EVENT_KIND::drop:
      return "drop";
    case SPEECH_EVENT_KIND::queue:
      return "queue";
    case SPEECH_EVENT_KIND::flush:
      return "flush";
    case SPEECH_EVENT_KIND::refuse:
      return "refuse";
  }
  return "?";
}

void log_event(const SPEECH_EVENT& e) {
  if (log_file == nullptr) return;
  std::fprintf(log_file, "t=%.3f %s", static_cast<double>(e.clock), kind_name(e.kind));
  if (e.kind == SPEECH_EVENT_KIND::load) {
    std::fprintf(log_file, " phrase_slots=%d name_rows=%d join_bytes=%d\n", static_cast<int>(e.phrase_slots),
                 static_cast<int>(e.name_rows), static_cast<int>(e.join_bytes));
    return;
  }
  // An empty name is written as "-", so that the name field is not left blank; the reason is added
  // only when there is one.
  std::fprintf(log_file, " group=%d variant=%d name=%s kind=%d row=%d duration=%.4f gap=%.3f priority=%d",
               static_cast<int>(e.group), static_cast<int>(e.variant), e.name[0] != '\0' ? e.name : "-",
               static_cast<int>(e.name_kind), static_cast<int>(e.row), static_cast<double>(e.duration),
               static_cast<double>(e.gap), static_cast<int>(e.priority));
  if (e.reason[0] != '\0') std::fprintf(log_file, " reason=%s", e.reason);
  std::fputc('\n', log_file);
}

bool read_long(const std::string& text, long low, long high, int32_t& out) {
  // Empty text needs its own test: strtol leaves end on the terminating zero, and the text would
  // pass as 0. A number too big for long comes back as the largest long and fails the range. On
  // failure out is left as it was.
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < low || value > high) return false;
  out = static_cast<int32_t>(value);
  return true;
}

// "TEAM.SLOT": a team index and an on-field slot.
bool read_player(const std::string& text, int32_t& team, int32_t& slot) {
  // "0.3" gives team 0 and slot 3. The dot is required, and the bounds keep both numbers usable as
  // indices in player_of.
  const size_t dot = text.find('.');
  return dot != std::string::npos && read_long(text.substr(0, dot), 0, 1, team) &&
         read_long(text.substr(dot + 1), 0, TEAM_SIZE - 1, slot);
}

// "T:G[:V][:p=TEAM.SLOT][:o=TEAM.SLOT]".
bool read_say(const std::string& text, RUNNER_SAY& out) {
  std::vector<std::string> parts;
  size_t from = 0;
  // Cuts at each colon and keeps empty parts, so "12.5:40:2:p=0.3" becomes "12.5", "40", "2" and
  // "p=0.3", while "12.5:" has an empty group that read_long refuses.
  while (true) {
    const size_t colon = text.find(':', from);
    parts.push_back(text.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  if (parts.size() < 2) return false;
  char* end = nullptr;
  out.at = std::strtod(parts[0].c_str(), &end);
  // Written as not at least zero so that NaN is refused along with negative times.
  if (parts[0].empty() || *end != '\0' || !(out.at >= 0.0)) return false;
  // Group 0 lies inside the range given to read_long and is refused separately.
  if (!read_long(parts[1], DROP_HELD_REQUEST, PHRASE_LAST_GROUP, out.group) || out.group == 0) return false;
  // A bare number counts as the variant only in third place: "5:12:1:p=0.3" is read,
  // "5:12:p=0.3:1" is refused. The p= and o= parts may come in either order, and a repeated one
  // overwrites the earlier.
  for (size_t i = 2; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.rfind("p=", 0) == 0) {
      if (!read_player(part.substr(2), out.player_team, out.player_slot)) return false;
    } else if (part.rfind("o=", 0) == 0) {
      if (!read_player(part.substr(2), out.other_team, out.other_slot)) return false;
    } else if (i != 2 || !read_long(part, -1, 99, out.variant)) {
      return false;
    }
  }
  return true;
}

// The team alone is tested, since a successful read_player sets team and slot together and without
// one both stay -1.
PLAYER* player_of(int32_t team, int32_t slot) { return team >= 0 ? &teams[team].players[slot] : nullptr; }

}  // namespace

int parse_speech_option(int argc, char** argv, int& i, RUNNER_SPEECH_OPTIONS& o) {
  const std::string name = argv[i];
  if (name != "--say" && name != "--speech-log" && name != "--commentary-log") return 0;
  if (i + 1 >= argc) return -1;
  const char* value = argv[++i];
  if (name == "--say") {
    RUNNER_SAY say;
    if (!read_say(value, say)) return -1;
    o.says.push_back(say);
    return 1;
  }
  // The names were narrowed at the top and --say has returned, so anything but --speech-log here
  // is --commentary-log.
  return absolute_path(value, name == "--speech-log" ? o.log_path : o.director_log_path) ? 1 : -1;
}

void begin_match_speech(const RUNNER_SPEECH_OPTIONS& o) {
  // A log that cannot be opened is reported and the run goes on without it. An existing file is
  // emptied by the "w" mode.
  if (!o.log_path.empty()) {
    log_file = std::fopen(o.log_path.c_str(), "w");
    if (log_file == nullptr) std::fprintf(stderr, "match_runner: cannot write %s\n", o.log_path.c_str());
  }
  install_speech_watcher(log_event);
  if (!o.director_log_path.empty()) {
    director_log = std::fopen(o.director_log_path.c_str(), "w");
    if (director_log == nullptr) std::fprintf(stderr, "match_runner: cannot write %s\n", o.director_log_path.c_str());
  }
  install_director_watcher(log_director_event);
}

void run_due_says(RUNNER_SPEECH_OPTIONS& o) {
  // Says that fall due on the same tick are sent in command-line order. A say at 12.5 with ticks
  // at 12.48 and 12.52 goes out on the second.
  for (RUNNER_SAY& say : o.says) {
    // The game time the tick gave the commentary; its clock stands still while commentary is off.
    if (say.done || static_cast<double>(match.get_total_time()) < say.at) continue;
    // Marked before the request and whatever its outcome, so a refused phrase is not asked for
    // again on the next tick.
    say.done = true;
    // The director clears a phrase that has run out before it asks for the next.
    if (!is_speaking()) clear_current_phrase();
    PLAYER* player = player_of(say.player_team, say.player_slot);
    PLAYER* other = player_of(say.other_team, say.other_slot);
    // A negative group goes straight to say_phrase without a resident count; an ordinary group
    // with a count of zero takes the on-demand call instead.
    if (say.group < 0 || group_resident_count(say.group) > 0) {
      say_phrase(say.group, say.variant, player, other, COMMENTARY_NO_PRIORITY);
    } else {
      say_phrase_on_demand(say.group, say.variant, player, other, COMMENTARY_NO_PRIORITY);
    }
  }
}

void finish_match_speech() {
  // Watchers go first, so that no event is written to a closed file. Clearing the pointers lets a
  // second call find nothing to close.
  install_speech_watcher(nullptr);
  install_director_watcher(nullptr);
  if (director_log != nullptr) {
    std::fclose(director_log);
    director_log = nullptr;
  }
  if (log_file != nullptr) {
    std::fclose(log_file);
    log_file = nullptr;
  }
}
