/*
 * Writes files into a tree under a root folder, reads them back and looks for names that clash by
 * case. A path is first checked as text, then compared part by part with the names already in each
 * folder, and only then are its folders made and its bytes written, so a refused path creates
 * nothing. The single-file writer lists the folders anew for each file, while the batch writer
 * remembers their names.
 */
#include "sample_data/tree_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>

#include "tool_support/tool_files.h"

namespace fs = std::filesystem;

namespace {

std::string lower_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Keeps empty pieces, so "a//b" gives "a", "" and "b", and a trailing slash gives a final "".
// tree_path_problem relies on this to refuse such paths.
std::vector<std::string> path_components(const std::string& relative) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = relative.find('/', start);
    parts.push_back(relative.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// The entries of a folder, sorted; empty when it does not exist yet.
std::vector<std::string> folder_names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The name in the folder that equals `name` ignoring case but not exactly; empty for none.
std::string case_twin_in(const fs::path& folder, const std::string& name) {
  const std::string lower = lower_ascii(name);
  for (const std::string& existing : folder_names(folder)) {
    if (existing != name && lower_ascii(existing) == lower) return existing;
  }
  return std::string();
}

void collect_twins(const fs::path& root, const fs::path& folder, std::vector<std::string>& twins) {
  std::map<std::string, std::string> first_by_lower;
  for (const std::string& name : folder_names(folder)) {
    // The names arrive sorted, so each later twin is paired with the first spelling: README,
    // ReadMe and readme give two lines, both naming README first.
    auto [it, fresh] = first_by_lower.emplace(lower_ascii(name), name);
    if (!fresh) {
      const std::string where = folder.lexically_relative(root).generic_string();
      twins.push_back((where == "." ? std::string() : where + "/") + it->second + " and " + name);
    }
    std::error_code error;
    // is_directory follows symbolic links, so they are excluded here; a link to a parent folder
    // would otherwise lead the recursion round in circles.
    if (fs::is_directory(folder / name, error) && !fs::is_symlink(folder / name, error)) {
      collect_twins(root, folder / name, twins);
    }
  }
}

}  // namespace

std::string tree_relative_path(const std::string& program_path) {
  std::string relative = program_path;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return relative;
}

std::string tree_path_problem(const std::string& program_path) {
  const std::string relative = tree_relative_path(program_path);
  if (relative.empty()) return "empty path";
  if (relative[0] == '/' || (relative.size() > 1 && relative[1] == ':')) return "absolute path: " + program_path;
  for (const std::string& part : path_components(relative)) {
    if (part.empty()) return "empty name in " + program_path;
    if (part == "." || part == "..") return "leaves the tree: " + program_path;
    // The bytes are taken as unsigned so that those above 0x7F, as in UTF-8 names, do not count as
    // control characters.
    for (unsigned char c : part) {
      if (c < 0x20 || c == 0x7F || std::strchr(":*?\"<>|", c) != nullptr) {
        return "character not allowed in a name: " + program_path;
      }
    }
  }
  return std::string();
}

bool write_tree_file(const fs::path& root, const std::string& program_path, const std::vector<uint8_t>& bytes,
                     std::string& problem) {
  problem = tree_path_problem(program_path);
  if (!problem.empty()) return false;
  fs::path at = root;
  for (const std::string& part : path_components(tree_relative_path(program_path))) {
    // An exact match is no twin, so an existing file of the same name is overwritten. A folder not
    // yet made lists as empty, and the part passes.
    const std::string twin = case_twin_in(at, part);
    if (!twin.empty()) {
      problem = program_path + ": \"" + part + "\" differs only by case from \"" + twin + "\"";
      return false;
    }
    at /= part;
  }
  std::error_code error;
  fs::create_directories(at.parent_path(), error);
  std::ofstream out(at, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test after it also sees a write that fails only at that
  // point.
  out.close();
  if (!out) {
    problem = program_path + ": cannot be written";
    return false;
  }
  return true;
}

void write_tree_file_or_stop(const fs::path& root, const std::string& program_path, const std::vector<uint8_t>& bytes) {
  std::string problem;
  if (write_tree_file(root, program_path, bytes, problem)) return;
  std::fprintf(stderr, "sample_data: %s\n", problem.c_str());
  std::exit(1);
}

void write_tree_files_or_stop(const fs::path& root, const std::vector<TREE_FILE>& files) {
  // By folder: each name in it by its lower-case form, listed the first time the folder is met.
  std::map<std::string, std::map<std::string, std::string>> names_by_folder;
  auto stop = [](const std::string& problem) {
    std::fprintf(stderr, "sample_data: %s\n", problem.c_str());
    std::exit(1);
  };
  for (const TREE_FILE& file : files) {
    const std::string problem = tree_path_problem(file.path);
    if (!problem.empty()) stop(problem);
    fs::path at = root;
    for (const std::string& part : path_components(tree_relative_path(file.path))) {
      // The key is the path built so far, starting at root. The folder is read from disk only when
      // that path is new to the map.
      auto [folder, fresh] = names_by_folder.try_emplace(at.string());
      if (fresh) {
        for (const std::string& name : folder_names(at)) folder->second.emplace(lower_ascii(name), name);
      }
      // Adding the name at once lets later files of the batch be checked against it without
      // another listing: after gfx/Ball.tga, the path gfx/ball.tga finds the key ball.tga holding
      // Ball.tga and stops the run.
      const auto [known, added] = folder->second.emplace(lower_ascii(part), part);
      if (!added && known->second != part) {
        stop(file.path + ": \"" + part + "\" differs only by case from \"" + known->second + "\"");
      }
      at /= part;
    }
    std::error_code error;
    fs::create_directories(at.parent_path(), error);
    std::ofstream out(at, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    out.close();
    if (!out) stop(file.path + ": cannot be written");
  }
}

bool read_tree_bytes(const fs::path& path, const std::string& shown, std::vector<uint8_t>& bytes,
                     std::vector<std::string>& problems) {
  std::error_code error;
  // Tested apart from the read so that an absent file is reported as missing rather than with a
  // read error.
  if (!fs::exists(path, error)) {
    problems.push_back("missing " + shown);
    return false;
  }
  std::string problem;
  if (read_tool_file(path, bytes, problem)) return true;
  problems.push_back(shown + ": " + problem);
  return false;
}

std::vector<std::string> tree_case_twins(const fs::path& root) {
  std::vector<std::string> twins;
  collect_twins(root, root, twins);
  return twins;
}
