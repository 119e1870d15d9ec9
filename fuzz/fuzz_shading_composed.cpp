// A set of shading objects stored without a scene (as the 3D editor exports a selection), tagged or in its older
// binary form: read, written back and read again, compared and copied.
#include "harness_common.h"
#include "shading/scene/shd_composed_object.h"
#include "util/files/dos_str.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TShdComposedObject set;
  {
    auto in = TDOSStr::FromString(std::string(fuzz::AsText(data, size)), dosRead);
    set.Read(*in);
  }
  {
    // The same bytes as a file gives them: the older form is read from raw bytes.
    TShdComposedObject raw;
    auto in = TDOSStr::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
    raw.Read(*in);
  }
  auto out = TDOSStr::FromString("", dosCreate);
  set.Write(*out);
  TShdComposedObject again;
  {
    auto in = TDOSStr::FromString(out->TakeText(), dosRead);
    again.Read(*in);
  }
  again.ObjectsList.IsEqual(&set.ObjectsList);
  TShdComposedObject copy;
  copy.CopyInst(again);
  return 0;
}
