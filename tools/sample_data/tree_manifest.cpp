/*
 * Gathers the data files declared by the registered families and by the built-in path lists into
 * one sorted list, and turns such a list into text. The built-in lists are parsed at run time, and
 * a malformed one ends the run. After sorting, entries that name the same file in different
 * spellings are compared, and a disagreement about the kind ends the run too. A separate lookup
 * finds a file on disk.
 */
#include "sample_data/tree_manifest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/file_system.h"

namespace {

// A row whose layer is null ends the table, and keeps the array valid when the generated lists are
// empty.
struct PATH_LIST {
  const char* layer;
  const char* text;
};

// Generated at build time from the layers' lists.
const PATH_LIST path_lists[] = {
#include "manifest_lists.inc"
    {nullptr, nullptr},
};

// Compares with manifest_kind_name so that parsing and printing share one spelling; a new kind
// must be added to this candidate list too.
bool kind_from_name(const std::string& name, MANIFEST_KIND& kind) {
  for (MANIFEST_KIND candidate : {MANIFEST_KIND::required, MANIFEST_KIND::optional, MANIFEST_KIND::created}) {
    if (name == manifest_kind_name(candidate)) {
      kind = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

const char* manifest_kind_name(MANIFEST_KIND kind) {
  switch (kind) {
    case MANIFEST_KIND::required: return "required";
    case MANIFEST_KIND::optional: return "optional";
    case MANIFEST_KIND::created: return "created";
  }
  return "required";
}

bool parse_manifest_list(const std::string& text, std::vector<MANIFEST_ENTRY>& entries, std::string& problem) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Only the first space separates, so a path may itself hold spaces. The line "required " has
    // its space at index 8 and a size of 9, and is refused for lacking a path.
    const size_t space = line.find(' ');
    MANIFEST_ENTRY entry;
    if (space == std::string::npos || space + 1 >= line.size() || !kind_from_name(line.substr(0, space), entry.kind)) {
      problem = "not \"<required|optional|created> <path>\": " + line;
      return false;
    }
    entry.path = line.substr(space + 1);
    entries.push_back(entry);
  }
  return true;
}

std::vector<MANIFEST_LINE> tree_manifest() {
  std::vector<MANIFEST_LINE> lines;
  for (const SAMPLE_FAMILY* family : sample_families()) {
    if (!family->manifest) continue;
    for (const MANIFEST_ENTRY& entry : family->manifest()) lines.push_back({family->name, entry});
  }
  for (const PATH_LIST* list = path_lists; list->layer != nullptr; ++list) {
    std::vector<MANIFEST_ENTRY> entries;
    std::string problem;
    if (!parse_manifest_list(list->text, entries, problem)) {
      std::fprintf(stderr, "sample_data: the path list of %s: %s\n", list->layer, problem.c_str());
      std::exit(1);
    }
    for (const MANIFEST_ENTRY& entry : entries) lines.push_back({list->layer, entry});
  }
  std::stable_sort(lines.begin(), lines.end(), [](const MANIFEST_LINE& a, const MANIFEST_LINE& b) {
    return a.family != b.family ? a.family < b.family : a.entry.path < b.entry.path;
  });
  // The program finds a file in any case and with either separator: one file, one kind.
  std::map<std::string, const MANIFEST_LINE*> by_file;
  // The map points into lines, so the vector must not be changed or re-sorted while the map is in
  // use.
  for (const MANIFEST_LINE& line : lines) {
    std::string key = line.entry.path;
    for (char& c : key) {
      if (c == '\\') c = '/';
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const auto [it, fresh] = by_file.emplace(key, &line);
    // A file may be listed more than once as long as the kind agrees, and its lines then all stay
    // in the result.
    if (!fresh && it->second->entry.kind != line.entry.kind) {
      std::fprintf(stderr, "sample_data: %s lists %s as %s, %s as %s\n", it->second->family.c_str(),
                   it->second->entry.path.c_str(), manifest_kind_name(it->second->entry.kind), line.family.c_str(),
                   manifest_kind_name(line.entry.kind));
      std::exit(1);
    }
  }
  return lines;
}

std::string manifest_text(const std::vector<MANIFEST_LINE>& lines) {
  std::string text;
  for (const MANIFEST_LINE& line : lines) {
    text += manifest_kind_name(line.entry.kind);
    text += ' ';
    text += line.family;
    text += ' ';
    text += line.entry.path;
    text += '\n';
  }
  return text;
}

std::filesystem::path find_tree_file(const std::filesystem::path& root, const std::string& program_path) {
  const std::string real = platform::resolve_path_for_read((root.string() + "/" + program_path).c_str());
  std::error_code error;
  // With the error code, a failed lookup gives an empty path instead of an exception; a folder
  // gives one too.
  if (real.empty() || !std::filesystem::is_regular_file(real, error)) return {};
  return real;
}
