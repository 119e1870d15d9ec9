// A 3D Studio file (".3ds") read through assimp and made objects.
#include "harness_common.h"
#include "shading/import/model_import.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("model.3ds", fuzz::AsText(data, size));
  TModelImportResult read;
  TImportError err;
  ImportModelFile(path, {}, {}, read, err);
  return 0;
}
