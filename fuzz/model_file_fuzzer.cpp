// Model files (".qrm", ".pgf"): the container reader on a stream, then, for a model it takes, the
// loader that reads the file by name and converts it for the engine.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "presentation/model_file.h"
#include "presentation/model_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MEMORY_FILE file;
  file.hold(data, size);
  std::FILE* stream = file.open_stream();
  QRM_MODEL model;
  const bool taken = read_qrm(model, stream);
  std::fclose(stream);
  if (!taken) return 0;
  free_model_contents(model);
  QRM_MODEL* loaded = nullptr;
  load_model(file.path(), loaded);
  free_model(loaded);
  return 0;
}
