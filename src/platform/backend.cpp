/*
 * Keeps one process-wide backend choice, taken from the environment or set directly, which
 * backend_kind reports to the rest of the platform code.
 */
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {
bool chosen = false;
BACKEND_KIND current = BACKEND_KIND::headless;
}  // namespace

void select_backend_from_environment(BACKEND_KIND default_kind) {
  // A direct select_backend call also counts as a choice, so the environment is then not read.
  if (chosen) return;
  const char* value = std::getenv("TRYZONE_PLATFORM");
  BACKEND_KIND kind = default_kind;
  // An empty variable is treated like an unset one.
  if (value != nullptr && value[0] != '\0') {
    if (std::strcmp(value, "sdl") == 0) {
      kind = BACKEND_KIND::sdl;
    } else if (std::strcmp(value, "headless") == 0) {
      kind = BACKEND_KIND::headless;
    } else {
      std::fprintf(stderr, "TRYZONE_PLATFORM must be \"sdl\" or \"headless\", not \"%s\"\n", value);
      std::exit(1);
    }
  }
  select_backend(kind);
}

void select_backend(BACKEND_KIND kind) {
  current = kind;
  chosen = true;
}

BACKEND_KIND backend_kind() { return current; }

}  // namespace platform
