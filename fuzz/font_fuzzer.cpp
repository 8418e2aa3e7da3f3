// Font descriptions (".FKF").
#include <cstddef>
#include <cstdint>
#include <string>

#include "menu/font_file.h"

// A refused description ends the run early; an accepted one has font_page_name called for each
// page number from 0 to page_count - 1.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FONT_DESCRIPTION font;
  std::string problem;
  if (!parse_font_description(data, size, font, problem)) return 0;
  for (uint32_t p = 0; p < font.page_count; ++p) font_page_name("font.FKF", static_cast<int32_t>(p));
  return 0;
}
