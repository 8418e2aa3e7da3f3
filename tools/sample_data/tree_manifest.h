// The manifest: every file the program opens, with its family and kind. Families declare their
// files through the registry; the path lists that layers keep beside their loaders
// (src/<layer>/data_files.txt, lines "<kind> <path>") are built into the generator and join as a
// family named after the layer.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "sample_data/family_registry.h"

struct MANIFEST_LINE {
  std::string family;
  MANIFEST_ENTRY entry;
};

const char* manifest_kind_name(MANIFEST_KIND kind);
// The entries of a path list; false with the line's problem for an unknown kind or a line without
// a path. Blank lines and lines beginning with "#" are skipped.
bool parse_manifest_list(const std::string& text, std::vector<MANIFEST_ENTRY>& entries, std::string& problem);
// Every family's entries, sorted by family and then path. Stops the run on a malformed list.
std::vector<MANIFEST_LINE> tree_manifest();
// "<kind> <family> <path>" per line.
std::string manifest_text(const std::vector<MANIFEST_LINE>& lines);
// The file's real path in the tree, found without regard to case; empty when there is none.
std::filesystem::path find_tree_file(const std::filesystem::path& root, const std::string& program_path);
