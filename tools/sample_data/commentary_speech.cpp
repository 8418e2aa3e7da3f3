// The commentary: every phrase of the phrase table spoken by espeak-ng from this game's own texts
// (commentary/phrase_texts.txt), and a name file per squad with every member's name in its three
// deliveries and the team's name. The resident phrases go to "play_by_play", all others to
// "colour" (the friendlies' intros as wave files, streamed); the name files to "eng_cd". The
// play-by-play voice says the plain phrases and every name, the colour voice the C_ and j_ phrases.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "audio/commentary_speaker.h"
#include "audio/phrase_table.h"
#include "core/sound_library.h"
#include "core/wave_file.h"
#include "front_end/string_table.h"
#include "match_model/squad.h"
#include "sample_data/family_registry.h"
#include "sample_data/fka_writer.h"
#include "sample_data/speech_synth.h"
#include "sample_data/team_sheets.h"
#include "sample_data/tree_manifest.h"
#include "sample_data/tree_writer.h"
#include "sample_data/wav_writer.h"

// The texts are taken into the program when it is built, so the tree never depends on where the
// source folder lies.
asm(".pushsection .rodata\n"
    ".global tz_phrase_texts\n.hidden tz_phrase_texts\n"
    ".global tz_phrase_texts_end\n.hidden tz_phrase_texts_end\n"
    "tz_phrase_texts:\n.incbin \"" TRYZONE_PHRASE_TEXTS "\"\n"
    "tz_phrase_texts_end:\n"
    ".popsection\n");
extern "C" const char tz_phrase_texts[], tz_phrase_texts_end[];

namespace {

namespace fs = std::filesystem;

constexpr int32_t VENUE_CODES_GROUP = 848;
constexpr int32_t SQUAD_MEMBERS = SQUAD_NAME_RECORDS / 3;
constexpr int MAX_WORKERS = 8;
// An absent squad member's three records: a short silence each.
constexpr int ABSENT_NAME_SAMPLES = 1103;
// The friendlies' introductions are streamed: only their wave files exist.
constexpr int32_t STREAMED_GROUPS[] = {586, 587, 588, 589, 590, 603, 604, 605};

const char* const PLAY_BY_PLAY_VOICE = "en";
const char* const COLOUR_VOICE = "en-gb-scotland";
// Deliveries by variant, so the variants of one group do not all sound alike.
const SPEECH_VOICE PLAY_BY_PLAY[] = {{PLAY_BY_PLAY_VOICE, 188, 52, 70},
                                     {PLAY_BY_PLAY_VOICE, 182, 48, 62},
                                     {PLAY_BY_PLAY_VOICE, 194, 55, 75},
                                     {PLAY_BY_PLAY_VOICE, 185, 50, 66}};
const SPEECH_VOICE COLOUR[] = {{COLOUR_VOICE, 168, 38, 55},
                               {COLOUR_VOICE, 172, 35, 50},
                               {COLOUR_VOICE, 164, 41, 58},
                               {COLOUR_VOICE, 170, 37, 52}};
// A player's name said alone, after a phrase about him, and as the other player of a phrase.
const SPEECH_VOICE NAME_DELIVERY[] = {{PLAY_BY_PLAY_VOICE, 180, 52, 68},
                                      {PLAY_BY_PLAY_VOICE, 186, 47, 50},
                                      {PLAY_BY_PLAY_VOICE, 182, 50, 58}};

struct PHRASE_FILE {
  std::string name;
  int32_t group = 0;
  int32_t variant = 0;
  std::string path;  // as the program spells it
  bool wave = false;
};

[[noreturn]] void stop(const std::string& line) {
  std::fprintf(stderr, "sample_data: commentary: %s\n", line.c_str());
  std::exit(1);
}

bool is_lead_in(const std::string& text) { return text.size() > 2 && text.compare(text.size() - 2, 2, " +") == 0; }

std::map<int32_t, std::vector<std::string>> read_texts() {
  std::map<int32_t, std::vector<std::string>> texts;
  const std::string all(tz_phrase_texts, tz_phrase_texts_end);
  size_t start = 0;
  int line_number = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    size_t from = 0;
    while (true) {
      const size_t bar = line.find('|', from);
      fields.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    char* stop_at = nullptr;
    const long group = std::strtol(fields[0].c_str(), &stop_at, 10);
    if (fields.size() < 2 || *stop_at != '\0' || group < 1 || group > PHRASE_LAST_GROUP) {
      stop("phrase_texts.txt:" + std::to_string(line_number) + ": expected <group>|<text>...");
    }
    if (texts.count(static_cast<int32_t>(group)) != 0) stop("phrase_texts.txt: group " + fields[0] + " twice");
    fields.erase(fields.begin());
    texts[static_cast<int32_t>(group)] = fields;
  }
  return texts;
}

const std::map<int32_t, std::vector<std::string>>& phrase_texts() {
  static const std::map<int32_t, std::vector<std::string>> texts = read_texts();
  return texts;
}

bool is_resident(int32_t group) { return phrase_resident_count(group) > 0; }

bool is_streamed(int32_t group) {
  return std::find(std::begin(STREAMED_GROUPS), std::end(STREAMED_GROUPS), group) != std::end(STREAMED_GROUPS);
}

// Every distinct name of the table but the venue codes, at the first group and variant holding it.
const std::vector<PHRASE_FILE>& phrase_files() {
  static const std::vector<PHRASE_FILE> files = [] {
    std::vector<PHRASE_FILE> out;
    std::set<std::string> seen;
    for (int32_t g = 0; g < PHRASE_GROUP_COUNT; ++g) {
      if (g == VENUE_CODES_GROUP) continue;
      for (int32_t v = 0; v < phrase_variant_count(g); ++v) {
        const std::string name = phrase_name(g, v)->name;
        if (name.empty() || !seen.insert(name).second) continue;
        PHRASE_FILE file;
        file.name = name;
        file.group = g;
        file.variant = v;
        file.wave = is_streamed(g);
        file.path = std::string(is_resident(g) ? PLAY_BY_PLAY_FOLDER : COLOUR_FOLDER) + name + (file.wave ? ".WAV" : ".FKA");
        out.push_back(file);
      }
    }
    std::sort(out.begin(), out.end(), [](const PHRASE_FILE& a, const PHRASE_FILE& b) { return a.path < b.path; });
    return out;
  }();
  return files;
}

std::string replace_all(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// The text a variant says: its own when the line gives one per variant, else the next of the
// texts of its kind (lead-ins for name-bearing variants, plain ones for the others) in turn.
std::string phrase_text(int32_t group, int32_t variant) {
  const auto found = phrase_texts().find(group);
  if (found == phrase_texts().end()) stop("no text for group " + std::to_string(group));
  const std::vector<std::string>& texts = found->second;
  const int32_t count = phrase_variant_count(group);
  const bool leads = phrase_name(group, variant)->kind != 0;
  bool one_each = static_cast<int32_t>(texts.size()) == count;
  for (int32_t v = 0; v < count && one_each; ++v) {
    const PHRASE_NAME& name = *phrase_name(group, v);
    one_each = name.name[0] == '\0' || is_lead_in(texts[static_cast<size_t>(v)]) == (name.kind != 0);
  }
  std::string text;
  if (one_each) {
    text = texts[static_cast<size_t>(variant)];
  } else {
    std::vector<std::string> kind_texts;
    for (const std::string& t : texts) {
      if (t != "-" && is_lead_in(t) == leads) kind_texts.push_back(t);
    }
    if (kind_texts.empty()) {
      stop("group " + std::to_string(group) + " has no " + (leads ? "lead-in" : "plain") + " text for " +
           phrase_name(group, variant)->name);
    }
    int32_t turn = 0;
    for (int32_t v = 0; v < variant; ++v) turn += (phrase_name(group, v)->kind != 0) == leads ? 1 : 0;
    text = kind_texts[static_cast<size_t>(turn) % kind_texts.size()];
  }
  if (is_lead_in(text)) text.resize(text.size() - 2);
  if (text.find("{venue}") != std::string::npos) {
    const int32_t venue = variant < OPENING_VENUE_COUNT ? OPENING_VENUE_ORDER[variant] : -1;
    text = replace_all(text, "{venue}", venue >= 0 ? venue_name(venue) : "this famous old ground");
  }
  if (text.find("{team}") != std::string::npos) text = replace_all(text, "{team}", team_name(variant));
  return text;
}

SPEECH_VOICE phrase_voice(const PHRASE_FILE& file) {
  const bool colour = file.name.rfind("C_", 0) == 0 || file.name.rfind("j_", 0) == 0;
  return (colour ? COLOUR : PLAY_BY_PLAY)[file.variant % 4];
}

std::string surname(const std::string& name) {
  const size_t space = name.find_last_of(' ');
  return space == std::string::npos ? name : name.substr(space + 1);
}

std::string name_file_path(int32_t team_id) {
  return std::string(ENG_CD_FOLDER) + commentary_team_code(team_id) + ".DAT";
}

// A name file's records in order, as speech jobs; an absent squad member's records are silences
// (empty text).
std::vector<SPEECH_JOB> name_file_jobs(int32_t team_id) {
  SQUAD squad;
  if (!read_team_sheet(team_id, squad)) stop("no team sheet for team id " + std::to_string(team_id));
  std::vector<SPEECH_JOB> jobs;
  for (int32_t j = 0; j < SQUAD_MEMBERS; ++j) {
    const char* name = j < squad.player_count ? squad.players[j].name : nullptr;
    for (int32_t k = 0; k < 3; ++k) {
      SPEECH_JOB job;
      job.voice = NAME_DELIVERY[k];
      if (name != nullptr && name[0] != '\0') job.text = k == 0 ? std::string(name) : surname(name);
      jobs.push_back(job);
    }
  }
  for (int32_t r = 0; r < TEAM_SAMPLE_ROWS; ++r) {
    SPEECH_JOB job;
    job.text = team_name(team_id);
    job.voice = PLAY_BY_PLAY[r % 4];
    jobs.push_back(job);
  }
  return jobs;
}

int worker_count() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::max(1, std::min<int>(MAX_WORKERS, static_cast<int>(cores)));
}

void write_commentary(const fs::path& root) {
  // Every distinct text and delivery is spoken once, however many files say it.
  std::vector<SPEECH_JOB> jobs;
  std::map<std::tuple<std::string, std::string, int, int, int>, size_t> known;
  auto job_of = [&jobs, &known](const SPEECH_JOB& job) {
    const auto key = std::make_tuple(job.text, std::string(job.voice.voice), job.voice.rate, job.voice.pitch,
                                     job.voice.range);
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    jobs.push_back(job);
    known[key] = jobs.size() - 1;
    return jobs.size() - 1;
  };
  std::vector<size_t> phrase_jobs;
  for (const PHRASE_FILE& file : phrase_files()) {
    phrase_jobs.push_back(job_of(SPEECH_JOB{phrase_text(file.group, file.variant), phrase_voice(file)}));
  }
  std::vector<std::vector<int64_t>> name_jobs;  // -1: an absent member's silence
  for (int32_t team_id = 0; team_id < TEAM_CODE_COUNT; ++team_id) {
    std::vector<int64_t> records;
    for (const SPEECH_JOB& job : name_file_jobs(team_id)) {
      records.push_back(job.text.empty() ? -1 : static_cast<int64_t>(job_of(job)));
    }
    name_jobs.push_back(records);
  }
  // Workers give back compressed records; the streamed phrases are spoken apart as wave files.
  std::vector<bool> wave_job(jobs.size(), false);
  for (size_t i = 0; i < phrase_files().size(); ++i) {
    if (phrase_files()[i].wave) wave_job[phrase_jobs[i]] = true;
  }
  const std::vector<std::vector<uint8_t>> spoken =
      speech_run_jobs(jobs, worker_count(), [&wave_job](const std::vector<int16_t>& samples, size_t job) {
        return wave_job[job] ? wav_pcm16_mono_bytes(samples, SPEECH_SAMPLE_RATE)
                             : fka_mono_bytes(samples, SPEECH_SAMPLE_RATE);
      });
  std::vector<TREE_FILE> files;
  for (size_t i = 0; i < phrase_files().size(); ++i) files.push_back({phrase_files()[i].path, spoken[phrase_jobs[i]]});
  const std::vector<uint8_t> silence = fka_mono_bytes(std::vector<int16_t>(ABSENT_NAME_SAMPLES, 0), SPEECH_SAMPLE_RATE);
  for (int32_t team_id = 0; team_id < TEAM_CODE_COUNT; ++team_id) {
    std::vector<std::vector<uint8_t>> records;
    for (int64_t job : name_jobs[static_cast<size_t>(team_id)]) {
      records.push_back(job < 0 ? silence : spoken[static_cast<size_t>(job)]);
    }
    files.push_back({name_file_path(team_id), name_file_bytes(records)});
  }
  write_tree_files_or_stop(root, files);
}

std::vector<uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The data bytes of a whole compressed file; -1 when it is not one.
int64_t compressed_data_bytes(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < static_cast<size_t>(ADPCM_HEADER_BYTES)) return -1;
  const ADPCM_SAMPLE_HEADER h = adpcm_header_read(bytes.data());
  if ((h.flags & ADPCM_FLAG_COMPRESSED) == 0 || h.sample_rate != SPEECH_SAMPLE_RATE) return -1;
  if (h.data_bytes != bytes.size() - ADPCM_HEADER_BYTES) return -1;
  return h.data_bytes;
}

std::vector<std::string> check_commentary(const fs::path& root) {
  std::vector<std::string> problems;
  for (const PHRASE_FILE& file : phrase_files()) {
    const fs::path real = find_tree_file(root, file.path);
    if (real.empty()) continue;  // reported as missing from the manifest
    if (file.wave) {
      uint32_t size = 0;
      WAVE_FORMAT* format = nullptr;
      uint8_t* data = nullptr;
      if (wave_load(real.string().c_str(), &size, &format, &data) != 0) {
        problems.push_back(file.path + ": not a wave file");
        continue;
      }
      if (format->channels != 1 || format->bits_per_sample != 16 || format->samples_per_sec != SPEECH_SAMPLE_RATE) {
        problems.push_back(file.path + ": not 16-bit mono at 22,050 Hz");
      }
      wave_release(format, data);
    } else if (compressed_data_bytes(read_bytes(real)) <= 0) {
      problems.push_back(file.path + ": not one compressed record");
    }
  }
  for (int32_t team_id = 0; team_id < TEAM_CODE_COUNT; ++team_id) {
    const fs::path real = find_tree_file(root, name_file_path(team_id));
    if (real.empty()) continue;
    const std::vector<uint8_t> bytes = read_bytes(real);
    size_t offset = 0;
    int32_t records = 0;
    while (offset + ADPCM_HEADER_BYTES <= bytes.size()) {
      const ADPCM_SAMPLE_HEADER h = adpcm_header_read(bytes.data() + offset);
      if ((h.flags & ADPCM_FLAG_COMPRESSED) == 0 || h.data_bytes < static_cast<uint32_t>(MIN_NAME_BYTES)) break;
      offset += ADPCM_HEADER_BYTES + h.data_bytes;
      ++records;
    }
    if (offset != bytes.size() || records != SQUAD_NAME_RECORDS + TEAM_SAMPLE_ROWS) {
      problems.push_back(name_file_path(team_id) + ": not " + std::to_string(SQUAD_NAME_RECORDS + TEAM_SAMPLE_ROWS) +
                         " whole records of " + std::to_string(MIN_NAME_BYTES) + " bytes or more");
    }
  }
  return problems;
}

// What the speaker opens: each phrase's own file; the probes it makes that may miss (an eng_cd
// copy first, the other extension, the other folder when the join is sized) are optional.
std::vector<MANIFEST_ENTRY> commentary_paths() {
  std::vector<MANIFEST_ENTRY> entries;
  std::set<std::string> name_bearing;
  for (int32_t g = 0; g < PHRASE_GROUP_COUNT; ++g) {
    for (int32_t v = 0; v < phrase_variant_count(g); ++v) {
      if (phrase_name(g, v)->kind != 0) name_bearing.insert(phrase_name(g, v)->name);
    }
  }
  auto optional = [&entries](const std::string& path) { entries.push_back({path, MANIFEST_KIND::optional}); };
  for (const PHRASE_FILE& file : phrase_files()) {
    const char* folder = is_resident(file.group) ? PLAY_BY_PLAY_FOLDER : COLOUR_FOLDER;
    const char* other_folder = is_resident(file.group) ? COLOUR_FOLDER : PLAY_BY_PLAY_FOLDER;
    entries.push_back({file.path, MANIFEST_KIND::required});
    optional(std::string(ENG_CD_FOLDER) + file.name + ".FKA");
    optional(std::string(folder) + file.name + (file.wave ? ".FKA" : ".WAV"));
    if (name_bearing.count(file.name) != 0) optional(std::string(other_folder) + file.name + ".FKA");
  }
  for (int32_t v = 0; v < phrase_variant_count(VENUE_CODES_GROUP); ++v) {
    const std::string name = phrase_name(VENUE_CODES_GROUP, v)->name;
    if (name.empty()) continue;
    for (const char* folder : {ENG_CD_FOLDER, COLOUR_FOLDER}) optional(std::string(folder) + name + ".FKA");
    optional(std::string(COLOUR_FOLDER) + name + ".WAV");
  }
  for (int32_t team_id = 0; team_id < TEAM_CODE_COUNT; ++team_id) {
    entries.push_back({name_file_path(team_id), MANIFEST_KIND::required});
  }
  return entries;
}

const SAMPLE_FAMILY commentary_family("commentary", write_commentary, check_commentary, commentary_paths);

}  // namespace
