// A near-shading scene in its stored form (".SHD" tagged or in its older binary form, or the block nested in a
// variant): its settings, its objects and its factor tables read, written back and read again, compared, copied,
// then computed for one sun position and looked up as the simulation does each hour.
#include <algorithm>
#include <stdexcept>

#include "harness_common.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "util/files/dos_str.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TShdScene scene;
  tErrorRec readRec;
  {
    auto in = TDOSStr::FromString(std::string(fuzz::AsText(data, size)), dosRead);
    readRec = scene.Read(*in);
  }
  {
    // The same bytes as a file gives them: the older binary form is read from raw bytes.
    TShdScene raw;
    auto in = TDOSStr::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
    raw.Read(*in);
    raw.CheckTablesOmbrage(kShdTableKinds, false);
    raw.FacteurOmbrageTab(foLinear, 1, 1, 0.35, -2.9);
  }
  auto out = TDOSStr::FromString("", dosCreate);
  scene.Write(*out);
  TShdScene again;
  {
    auto in = TDOSStr::FromString(out->TakeText(), dosRead);
    again.Read(*in);
  }
  again.IsEqual(scene);
  TShdScene copy;
  copy.CopyInst(scene);
  // A scene of a few objects and fields is computed; a large one only looked up (its tables, when read, stay as
  // they are): an array object of a thousand trackers is a real plant (counted by its tables), whose shading costs what it costs, not a
  // fault of the reader. A scene the reader refused is never computed by the program, which drops it with its
  // variant.
  int tables = 0;
  for (int i = 1; i <= scene.ObjectsList.Count(); ++i)
    if (const auto* f = dynamic_cast<const TShdField*>(scene.ObjectsList.ShdObject(i)); f != nullptr)
      tables += std::max<int>(f->NTablesInArray, 1);
  if (readRec.HasNoFatalError() && scene.ObjectsList.Count() <= 4 && tables <= 64) scene.CalculFactOmbrage(0.3, 0.4);
  for (tFOCalcul k : {foLinear, foModules, foThinObject})
    for (int o = -1; o <= 9; ++o) {
      // A table number past the scene's eight is the caller's fault: it is refused by a range error.
      try {
        scene.FacteurOmbrageTab(k, o, o, 0.35, -2.9);
      } catch (const std::out_of_range&) {
        if (o <= 8) throw;
      }
    }
  scene.FactOmbreDiffus(0, false);
  scene.CheckTablesOmbrage(kShdTableKinds, true);
  return 0;
}
