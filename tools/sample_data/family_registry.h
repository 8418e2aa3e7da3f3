// The families of the sample data tree. Each family is one source file of this tool that registers
// itself with a static SAMPLE_FAMILY; the generator runs them in name order so output never
// depends on link order.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct SAMPLE_FAMILY {
  using WRITER = std::function<void(const std::filesystem::path& root)>;
  // check: returns the problems found in a written tree (empty when the family is complete).
  using CHECKER = std::function<std::vector<std::string>(const std::filesystem::path& root)>;
  SAMPLE_FAMILY(std::string name, WRITER write, CHECKER check = {});
  std::string name;
  WRITER write;
  CHECKER check;
};

const std::vector<const SAMPLE_FAMILY*>& sample_families();
