// The bifacial block of a variant's array: read, written, read again (what one reading writes must read back to
// the same text), its checks and a few hours of its rear-side calculation without initialisation (no ground
// points: every sum must stay finite).
#include <cmath>
#include <cstdlib>

#include "harness_common.h"
#include "project/bifacial/bifacial.h"
#include "util/files/dos_str.h"

using namespace tarvik;

namespace {

std::string BifiFuzzWritten(TBiFacial& b) {
  auto out = TDOSStr::FromString("", dosCreate);
  b.Write(*out);
  return out->Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto in = TDOSStr::FromBytes(std::string(fuzz::AsText(data, size)));
  TBiFacial b;
  if (b.Read(*in).HasFatalError()) return 0;
  const std::string text = BifiFuzzWritten(b);
  TBiFacial again;
  auto in2 = TDOSStr::FromString(text);
  (void)again.Read(*in2);
  if (BifiFuzzWritten(again) != text) std::abort();
  (void)again.VerifBiFacial({}, ecNone);
  TBifacialHourIn h;
  TBifacialHourOut o;
  for (int k = 0; k < 4; ++k) {
    h.HSol = 0.2 + 0.35 * k;
    h.AzSol = -1.0 + 0.6 * k;
    h.GlobH = 200.0 * k;
    h.DiffH = 60.0 * k;
    h.BeamH = h.GlobH - h.DiffH;
    h.GlobEff = h.GlobH;
    h.Month = k * 4;
    const double r = again.CalculBifacial(h, o);
    if (!std::isfinite(r)) std::abort();
  }
  return 0;
}
