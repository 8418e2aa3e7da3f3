// Which platform backend runs this process: a real SDL2 window for a person, or the headless
// backend that tests, CI and benchmarks drive. Chosen once, before anything else touches the platform.
#pragma once

namespace platform {

enum class BACKEND_KIND { sdl, headless };

// Reads TRYZONE_PLATFORM ("sdl" or "headless"; unset gives default_kind). Any other value prints a
// message on stderr and exits 1. A second call keeps the first choice.
void select_backend_from_environment(BACKEND_KIND default_kind);

// Chooses the backend directly (tests). Replaces an earlier choice.
void select_backend(BACKEND_KIND kind);

// The chosen backend; headless when nothing has chosen yet.
BACKEND_KIND backend_kind();

}  // namespace platform
