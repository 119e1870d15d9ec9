// A Helios 3D exchange file (".h2p"): its tables, inserts, terrain and solids read into a scene of their own, in
// either hemisphere, then merged into another scene.
#include "harness_common.h"
#include "shading/import/helios_import.h"
#include "shading/scene/shd_scene.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("scene.h2p", fuzz::AsText(data, size));
  TShdScene read;
  THeliosReport report;
  TImportError err;
  if (ReadHelios3D(path, size % 2 == 0 ? 1 : -1, read, {}, report, err)) {
    TShdScene target;
    MergeHeliosScene(target, read, size % 3 == 0);
  }
  return 0;
}
