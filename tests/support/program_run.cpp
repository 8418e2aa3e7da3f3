/*
 * Runs shell commands for the tests and manages the folders they work in. Failure to start a
 * command or make a temporary folder shows in the result, while a failed copy throws.
 */
#include "support/program_run.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

PROGRAM_RUN run_program(const std::string& command) {
  PROGRAM_RUN run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  // Anything but a normal exit leaves exit_code at -1.
  if (status != -1 && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}

TEMP_FOLDER::TEMP_FOLDER(const std::string& prefix) {
  std::error_code error;
  const fs::path root = fs::temp_directory_path(error);
  if (error) return;
  std::string pattern = (root / (prefix + "_XXXXXX")).string();
  // mkdtemp overwrites the six X characters in place, so pattern must be writable and holds the
  // real name only afterwards.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TEMP_FOLDER::~TEMP_FOLDER() {
  // A folder a test left unreadable must not turn into a crash on the way out.
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

void copy_data_tree(const fs::path& to, const fs::path& part) {
  const fs::path from = part.empty() ? fs::path(TRYZONE_DATA_DIR) : fs::path(TRYZONE_DATA_DIR) / part;
  // The copy makes only the last folder of its target, so the parents of a nested part must
  // already exist.
  fs::copy(from, part.empty() ? to : to / part, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}
