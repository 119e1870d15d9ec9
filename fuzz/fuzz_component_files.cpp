// The component files of the stand-alone and pumping systems and of the user's needs (".BTR" batteries, ".RLT"
// controllers, ".GEN" back-up generators, ".PMP" pumps, ".RLP" pumping controllers, ".LOD" needs), tagged or in
// their older layouts, and the database lines of the kinds that have a database. An object read without a fatal
// error is written back and the written text read again, as a save after loading and the next opening would.
//
// The first byte chooses the kind, the second the form (even: a file, odd: a database line), the rest is the
// content.
#include <array>
#include <memory>
#include <string>

#include "base/objects/obj_pv.h"
#include "harness_common.h"
#include "util/files/dos_str.h"

using namespace tarvik;

namespace {

constexpr std::array<tObjPVType, 6> kKinds = {pvBattery, pvRegulator, pvGenerator, pvPump, pvRegulPumping, pvLoad};

bool HasDatabase(tObjPVType aKind) { return aKind != pvGenerator && aKind != pvLoad; }

std::string WriteBack(TObjPV& aObj) {
  auto out = TDOSStr::FromString({}, dosCreate);
  aObj.Write(*out);
  return out->TakeText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const tObjPVType kind = kKinds[data[0] % kKinds.size()];
  const bool line = (data[1] & 1) != 0 && HasDatabase(kind);
  const std::string_view content = fuzz::AsText(data + 2, size - 2);
  std::unique_ptr<TObjPV> obj;
  CreateObjPVOfType(kind, obj);
  if (!obj) return 0;
  tErrorRec rec;
  if (line) {
    rec = obj->GetFromString(content);
  } else {
    auto in = TDOSStr::FromBytes(std::string(content));
    rec = obj->Read(*in);
  }
  if (rec.HasFatalError()) return 0;
  const std::string written = WriteBack(*obj);
  std::unique_ptr<TObjPV> again;
  CreateObjPVOfType(kind, again);
  auto in = TDOSStr::FromString(written);
  (void)again->Read(*in);
  return 0;
}
