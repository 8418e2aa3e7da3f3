// Plumbing shared by every test executable: running a built program and collecting what it
// says, a temporary folder that cleans itself up, and private copies of the sample data tree.
#pragma once
#include <filesystem>
#include <string>

struct PROGRAM_RUN {
  int exit_code = -1;  // -1 when the program did not start or did not exit normally
  std::string output;  // its standard output (add " 2>&1" to the command to take standard error too)
};

// Runs the command through the shell, exactly as written, and waits for it.
PROGRAM_RUN run_program(const std::string& command);

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. The path is empty when the folder could not be made.
class TEMP_FOLDER {
 public:
  explicit TEMP_FOLDER(const std::string& prefix);
  ~TEMP_FOLDER();
  TEMP_FOLDER(const TEMP_FOLDER&) = delete;
  TEMP_FOLDER& operator=(const TEMP_FOLDER&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Copies the built sample data tree, or only the part below it named, to the same place below
// `to`. The shared tree itself is never written.
void copy_data_tree(const std::filesystem::path& to, const std::filesystem::path& part = {});
