// The object files (".PAN", ".OND", ".SIT", ".MET", ".MEF" and every kind whose class is registered), tagged or in
// their older layouts, read through the object factory as a file of that kind would be; an object read without a
// fatal error is written back, as a save after loading would. The first byte is the kind's number (another
// registered kind when that one is not), the rest is the file.
#include <memory>
#include <vector>

#include "base/objects/obj_pv.h"
#include "harness_common.h"
#include "util/files/dos_str.h"

using namespace tarvik;

namespace {

const std::vector<tObjPVType>& RegisteredKinds() {
  static const std::vector<tObjPVType> kinds = [] {
    std::vector<tObjPVType> k;
    for (int i = 0; i <= pvLast; ++i)
      if (IsObjPVClassRegistered(static_cast<tObjPVType>(i))) k.push_back(static_cast<tObjPVType>(i));
    return k;
  }();
  return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || RegisteredKinds().empty()) return 0;
  // The kind's own number when it is registered (so that saved inputs keep their kind when classes are added),
  // else one of the registered kinds.
  const tObjPVType kind = IsObjPVClassRegistered(static_cast<tObjPVType>(data[0]))
                              ? static_cast<tObjPVType>(data[0])
                              : RegisteredKinds()[data[0] % RegisteredKinds().size()];
  std::unique_ptr<TObjPV> obj;
  CreateObjPVOfType(kind, obj);
  if (!obj) return 0;
  auto in = TDOSStr::FromBytes(std::string(fuzz::AsText(data + 1, size - 1)));
  tErrorRec rec = obj->Read(*in);
  if (rec.HasFatalError()) return 0;
  auto out = TDOSStr::FromString({}, dosCreate);
  obj->Write(*out);
  return 0;
}
