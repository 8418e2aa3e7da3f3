#include "platform/backend.h"

int main() {
  platform::select_backend_from_environment(platform::BACKEND_KIND::sdl);
  return 0;
}
