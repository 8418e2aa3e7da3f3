// The window icon (".ICO").
#include <cstddef>
#include <cstdint>

#include "platform/icon_file.h"

// Runs the icon decoder over the raw input and discards the image, whatever the decoder returns.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ICON_IMAGE image;
  platform::icon_decode(data, size, &image);
  return 0;
}
