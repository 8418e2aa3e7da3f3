// The families of the sample data tree. Each family is one source file of this tool that registers
// itself with a static SAMPLE_FAMILY; the generator runs them in name order so output never
// depends on link order.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// How the program comes to a file of the tree.
enum class MANIFEST_KIND {
  required,  // opened and needed: the tree holds it
  optional,  // only probed for: the program goes on without it
  created,   // written by the program when missing: never in the tree
};

// One file the program opens, with its path as the code spells it ("data\config\tzx7.cfg").
struct MANIFEST_ENTRY {
  std::string path;
  MANIFEST_KIND kind = MANIFEST_KIND::required;
};

struct SAMPLE_FAMILY {
  using WRITER = std::function<void(const std::filesystem::path& root)>;
  // check: returns the problems found in a written tree (empty when the family is complete).
  using CHECKER = std::function<std::vector<std::string>(const std::filesystem::path& root)>;
  // manifest: the family's files, listed from the tables its loader uses.
  using MANIFEST = std::function<std::vector<MANIFEST_ENTRY>()>;
  SAMPLE_FAMILY(std::string name, WRITER write, CHECKER check = {}, MANIFEST manifest = {});
  std::string name;
  WRITER write;
  CHECKER check;
  MANIFEST manifest;
};

const std::vector<const SAMPLE_FAMILY*>& sample_families();
