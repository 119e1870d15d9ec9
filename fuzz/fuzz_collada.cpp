// A COLLADA document (".dae" or ".pvc"), optionally followed by a second document that its nodes may reference as
// "part.dae#id" (the parts separated by a line "--part--"): read, made objects and finished with the defaults.
#include "harness_common.h"
#include "shading/import/model_import.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts = fuzz::SplitInput(fuzz::AsText(data, size), "--part--\n");
  const std::string path = fuzz::WriteScratchFile("model.pvc", parts.empty() ? std::string_view() : parts[0]);
  fuzz::WriteScratchFile("part.dae", parts.size() > 1 ? parts[1] : std::string_view());
  TModelImportResult read;
  TImportError err;
  if (!ImportModelFile(path, {size % 2 == 0}, {}, read, err)) return 0;
  TImportFinishSettings settings;
  settings.Scale = read.UnitScale;
  settings.GroundMaterials = {"ground"};
  settings.PVMaterials = {"pv"};
  settings.Apply180Rotation = size % 3 == 0;
  TShdObjectList finalObjects;
  FinishImport(read.Objects, settings, {}, finalObjects);
  return 0;
}
