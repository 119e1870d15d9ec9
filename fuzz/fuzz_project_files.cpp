// The project file (".PRJ") and the blocks it holds or that the variant holds: the system block (grid, DC grid,
// stand-alone or pumping, tagged or in the older binary layout), the collector plane and the orientation record,
// and the input blocks of the older binary variant files: the incident-energy object with its plane, the PV field
// (with its sub-fields, IAM block and wiring records) read into the array, and the wiring's record alone.
// A part read without a fatal error is written back and the written text read again, as a save after loading and
// the next opening would. Component files named by a block are looked for in the scratch workspace (none there).
//
// The first byte chooses the part (project, system block, collector plane, orientation record, incident-energy
// object, array, wiring record), the rest is the text.
#include <memory>
#include <string>

#include "base/objects/obj_pv.h"
#include "harness_common.h"
#include "project/array/main_array.h"
#include "project/losses/wiring_resistance.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/en_incidente.h"
#include "project/vendor/array_parts.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "site/orient_params.h"
#include "util/files/dos_str.h"

using namespace tarvik;

namespace {

template <class T>
void ReadWriteRead(T& aFirst, T& aSecond, std::string_view aText) {
  auto in = TDOSStr::FromBytes(std::string(aText));
  if (aFirst.Read(*in).HasFatalError()) return;
  auto out = TDOSStr::FromString({}, dosCreate);
  aFirst.Write(*out);
  auto again = TDOSStr::FromString(out->TakeText());
  (void)aSecond.Read(*again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  static const bool registered = (RegisterArrayParts(), true);
  (void)registered;
  switch (data[0] % 7) {
    case 0: {
      TProjet first(false), second(false);
      ReadWriteRead(first, second, text);
      break;
    }
    case 1: {
      TSysteme first, second;
      ReadWriteRead(first, second, text);
      break;
    }
    case 2: {
      TPlanCapteurs first, second;
      ReadWriteRead(first, second, text);
      if (first.IsDefined) (void)first.DisplayStr(0);
      break;
    }
    case 4: {
      TEnIncidente first, second;
      ReadWriteRead(first, second, text);
      break;
    }
    case 5: {
      TMainArray first, second;
      ReadWriteRead(first, second, text);
      break;
    }
    case 6: {
      TWiringResistance w;
      w.NSPIndent = 0;
      auto in = TDOSStr::FromBytes(std::string(text));
      (void)w.Read(*in);
      (void)w.ResGlobal();
      break;
    }
    default: {
      TOrientParams a, b;
      TOrientParamsRW first(&a), second(&b);
      ReadWriteRead(first, second, text);
      (void)a.Title();
      (void)a.DisplayStr();
      break;
    }
  }
  return 0;
}
