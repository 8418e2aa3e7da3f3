// The device choice (devconfig.dat): its record read from the file and matched against the headless
// drivers, devices and modes, as the display start does.
#include <cstddef>
#include <cstdint>

#include "engine/device_framework.h"
#include "fuzz_support.h"
#include "platform/backend.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::select_backend(platform::BACKEND_KIND::headless);
  enumerate_devices(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MEMORY_FILE file;
  const DEVICE_CONFIG config = read_device_config(file.hold(data, size));
  if (config.valid == 1) select_device(SELECT_FROM_RECORD, &config);
  return 0;
}
