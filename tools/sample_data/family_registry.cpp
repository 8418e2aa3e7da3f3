/*
 * Collects the families as their constructors run and keeps the list sorted by name.
 */
#include "sample_data/family_registry.h"

#include <algorithm>

namespace {
// Built on the first call, so static families in other sources can register in any initialisation
// order.
std::vector<const SAMPLE_FAMILY*>& registry() {
  static std::vector<const SAMPLE_FAMILY*> families;
  return families;
}
}  // namespace

SAMPLE_FAMILY::SAMPLE_FAMILY(std::string name_, WRITER write_, CHECKER check_, MANIFEST manifest_)
    : name(std::move(name_)), write(std::move(write_)), check(std::move(check_)), manifest(std::move(manifest_)) {
  auto& families = registry();
  // Only the address is kept, so a family must outlive the list's use.
  families.push_back(this);
  std::sort(families.begin(), families.end(),
            [](const SAMPLE_FAMILY* a, const SAMPLE_FAMILY* b) { return a->name < b->name; });
}

const std::vector<const SAMPLE_FAMILY*>& sample_families() { return registry(); }
