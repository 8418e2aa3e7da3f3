// TGA pictures, read from a stream as the texture manager, the fonts and the icon sets read them.
#include <cstddef>
#include <cstdint>

#include "engine/tga_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MEMORY_FILE file;
  file.hold(data, size);
  std::FILE* stream = file.open_stream();
  TGA_PICTURE picture;
  tga_read(stream, picture);
  std::fclose(stream);
  return 0;
}
