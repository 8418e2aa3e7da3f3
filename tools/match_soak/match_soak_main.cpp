// Soaks the match runner by hand (never in CI): whole matches with every tick checked, one run per
// seed, a few at a time, then a summary of the count of runs, the failures by kind (a check's text
// with its numbers left out, or the exit code; a run whose statistics disagree with its score line
// counts as one too), the slowest run and the average of each `stat:` line per match.
//   match_soak --data DIR [--seeds N] [--first N] [--jobs N] [--half S] [--runner PATH]
// Each run is `match_runner --data DIR --seed S --step-ms 16 --full-match --check --max-time T`
// (T leaves room for both halves and their stoppages); --half is passed on when given. The
// runner is looked for beside this program unless named. Exit 0 when every run passed, 2 when
// any failed, 1 for bad use.
#include <sys/wait.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tool_support/tool_main.h"

namespace {

struct OPTIONS {
  std::string data;
  std::string runner;
  long seeds = 1000;
  long first = 1;
  long jobs = 4;
  double half = 0.0;  // 0: the runner's own full length
};

struct RUN {
  long seed = 0;
  int exit_code = -1;
  double seconds = 0.0;
  std::string output;
};

int usage() {
  std::fprintf(stderr, "usage: match_soak --data DIR [--seeds N] [--first N] [--jobs N] [--half S] [--runner PATH]\n");
  return 1;
}

bool read_long(const char* text, long least, long& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < least) return false;
  out = value;
  return true;
}

int parse(int argc, char** argv, OPTIONS& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (i + 1 >= argc) return usage();
    const char* value = argv[++i];
    if (name == "--data") {
      o.data = value;
    } else if (name == "--runner") {
      o.runner = value;
    } else if (name == "--seeds") {
      if (!read_long(value, 1, o.seeds)) return usage();
    } else if (name == "--first") {
      if (!read_long(value, 0, o.first)) return usage();
    } else if (name == "--jobs") {
      if (!read_long(value, 1, o.jobs) || o.jobs > 64) return usage();
    } else if (name == "--half") {
      char* end = nullptr;
      o.half = std::strtod(value, &end);
      if (end == value || *end != '\0' || !(o.half > 0.0) || o.half > 2400.0) return usage();
    } else {
      return usage();
    }
  }
  return o.data.empty() ? usage() : 0;
}

// Single quotes around a path, so that the shell takes it as it is.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

RUN run_seed(const OPTIONS& o, long seed) {
  RUN run;
  run.seed = seed;
  const double longest_half = o.half > 0.0 ? o.half : 2400.0;
  std::string command = quoted(o.runner) + " --data " + quoted(o.data) + " --seed " + std::to_string(seed) +
                        " --step-ms 16 --full-match --check --max-time " +
                        std::to_string(static_cast<long>(longest_half * 2.5 + 600.0));
  if (o.half > 0.0) command += " --half " + std::to_string(o.half);
  const auto start = std::chrono::steady_clock::now();
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

// A phase's number names the phase and stays, so that hangs in different phases count apart.
std::string without_numbers(const std::string& text) {
  std::string out;
  bool phase_number = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (!digit) phase_number = false;
    if (digit && (phase_number || (out.size() >= 6 && out.compare(out.size() - 6, 6, "phase ") == 0))) {
      phase_number = true;
      out += text[i];
      continue;
    }
    const bool number = digit || ((text[i] == '-' || text[i] == '.') && i + 1 < text.size() &&
                                  std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0);
    if (!number) {
      out += text[i];
    } else if (out.empty() || out.back() != 'N') {
      out += 'N';
    }
  }
  return out;
}

// The run's statistics and the two numbers of its last score line.
void read_end(const std::string& output, std::map<std::string, std::pair<long, long>>& stats, int score[2],
              std::string& check) {
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("check: ", 0) == 0 && check.empty()) check = line;
    if (line.rfind("stat: ", 0) == 0) {
      char name[64] = {};
      long home = 0;
      long away = 0;
      if (std::sscanf(line.c_str(), "stat: %63s %ld %ld", name, &home, &away) == 3) stats[name] = {home, away};
    }
    if (line.rfind("score: ", 0) == 0) {
      std::istringstream words(line.substr(7));
      int k = 0;
      for (std::string w; words >> w && k < 2;) {
        bool digits = !w.empty();
        for (char c : w) digits = digits && std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (digits) score[k++] = std::atoi(w.c_str());
      }
    }
  }
}

int soak_main(int argc, char** argv) {
  OPTIONS o;
  if (const int bad = parse(argc, argv, o); bad != 0) return bad;
  if (o.runner.empty()) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    o.runner = (self.parent_path() / "match_runner").string();
  }
  if (!std::filesystem::exists(o.runner)) {
    std::fprintf(stderr, "match_soak: no match runner at %s\n", o.runner.c_str());
    return 1;
  }
  std::vector<RUN> runs(static_cast<size_t>(o.seeds));
  std::atomic<long> next{0};
  std::mutex progress;
  long done = 0;
  std::vector<std::thread> workers;
  for (long j = 0; j < o.jobs; ++j) {
    workers.emplace_back([&] {
      for (long k = next++; k < o.seeds; k = next++) {
        runs[static_cast<size_t>(k)] = run_seed(o, o.first + k);
        std::lock_guard<std::mutex> lock(progress);
        ++done;
        if (done % 50 == 0 || done == o.seeds) std::fprintf(stderr, "match_soak: %ld of %ld runs\n", done, o.seeds);
      }
    });
  }
  for (std::thread& w : workers) w.join();

  std::map<std::string, std::vector<long>> failures;
  std::map<std::string, std::pair<double, double>> sums;
  long counted = 0;
  const RUN* slowest = nullptr;
  double total_seconds = 0.0;
  for (const RUN& run : runs) {
    total_seconds += run.seconds;
    if (slowest == nullptr || run.seconds > slowest->seconds) slowest = &run;
    std::map<std::string, std::pair<long, long>> stats;
    int score[2] = {-1, -1};
    std::string check;
    read_end(run.output, stats, score, check);
    std::string kind;
    if (!check.empty()) {
      kind = without_numbers(check);
    } else if (run.exit_code != 0) {
      kind = "exit " + std::to_string(run.exit_code);
    } else if (run.output.find("stopped: resting in phase 65") == std::string::npos) {
      kind = "did not rest at full time";
    } else if (stats.count("points") == 0 || stats["points"].first != score[0] || stats["points"].second != score[1]) {
      kind = "statistics disagree with the score line";
    }
    if (!kind.empty()) {
      failures[kind].push_back(run.seed);
      continue;
    }
    ++counted;
    for (const auto& [name, values] : stats) {
      sums[name].first += static_cast<double>(values.first);
      sums[name].second += static_cast<double>(values.second);
    }
  }
  long failed = 0;
  for (const auto& [kind, seeds] : failures) failed += static_cast<long>(seeds.size());
  std::printf("runs: %ld (seeds %ld to %ld), passed %ld, failed %ld\n", o.seeds, o.first, o.first + o.seeds - 1,
              o.seeds - failed, failed);
  for (const auto& [kind, seeds] : failures) {
    std::printf("failure: %zu x %s (seeds", seeds.size(), kind.c_str());
    for (size_t i = 0; i < seeds.size() && i < 10; ++i) std::printf(" %ld", seeds[i]);
    std::printf("%s)\n", seeds.size() > 10 ? " ..." : "");
  }
  if (slowest != nullptr) {
    std::printf("slowest: seed %ld %.1f s (mean %.1f s a run)\n", slowest->seed, slowest->seconds,
                total_seconds / static_cast<double>(o.seeds));
  }
  for (const auto& [name, sum] : sums) {
    std::printf("average: %s %.2f %.2f\n", name.c_str(), sum.first / static_cast<double>(counted),
                sum.second / static_cast<double>(counted));
  }
  return failed == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("match_soak", [&] { return soak_main(argc, argv); });
}
