// Files of the sample tree, named as the program spells them ("front_end\gfx\..." or with "/"),
// in their exact case. Names may hold spaces, "+", "(", ")" and "!"; a path that would leave the
// tree, or a name that differs only by case from one already in its folder, is refused: the
// program finds files without regard to case, so two such names could not both be reached.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The path below the tree with "/" separators; "\" in the program's spelling becomes "/".
std::string tree_relative_path(const std::string& program_path);
// Why the path may not be written in a tree (empty when it may): empty, absolute, a "." or ".."
// component, an empty component, or a character no portable file name holds.
std::string tree_path_problem(const std::string& program_path);
// Writes one file of the tree; false with the problem when the path is refused, a case twin of an
// existing name, or the file cannot be written.
bool write_tree_file(const std::filesystem::path& root, const std::string& program_path,
                     const std::vector<uint8_t>& bytes, std::string& problem);
// The same for the generator: a refused path stops the run with the problem.
void write_tree_file_or_stop(const std::filesystem::path& root, const std::string& program_path,
                             const std::vector<uint8_t>& bytes);
// Many files at once, in order, each refused as write_tree_file refuses it (stopping the run); a
// folder is listed only once, so a family of thousands of files in one folder stays quick.
struct TREE_FILE {
  std::string path;  // as the program spells it
  std::vector<uint8_t> bytes;
};
void write_tree_files_or_stop(const std::filesystem::path& root, const std::vector<TREE_FILE>& files);
// Reads a file of a written tree for a check. False with one problem added when it cannot be read:
// "missing <shown>", or "<shown>: " and why (a folder where the file should be, a failed read).
bool read_tree_bytes(const std::filesystem::path& path, const std::string& shown, std::vector<uint8_t>& bytes,
                     std::vector<std::string>& problems);
// Every pair of names in one folder of the tree that differ only by case, sorted.
std::vector<std::string> tree_case_twins(const std::filesystem::path& root);
