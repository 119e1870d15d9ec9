// The module layout block of a variant, tagged or in the older untagged form: read, written, read again (what one
// reading writes must read back to the same text), its state derived, its tables filled and shaded by a strip
// along their bottom edges (every count and area must stay finite and bounded).
#include <cmath>
#include <cstdlib>

#include "harness_common.h"
#include "project/modulelayout/module_layout.h"
#include "project/project/project_classes.h"
#include "util/files/dos_str.h"

using namespace tarvik;

namespace {

std::string ModuleLayoutFuzzWritten(TModuleLayout& l) {
  auto out = TDOSStr::FromString("", dosCreate);
  l.Write(*out);
  return out->Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterProjectClasses(), true);
  (void)registered;
  auto in = TDOSStr::FromBytes(std::string(fuzz::AsText(data, size)));
  TModuleLayout l;
  if (l.Read(*in).HasFatalError()) return 0;
  const std::string text = ModuleLayoutFuzzWritten(l);
  TModuleLayout again;
  auto in2 = TDOSStr::FromString(text);
  (void)again.Read(*in2);
  const std::string text2 = ModuleLayoutFuzzWritten(again);
  TModuleLayout third;
  auto in3 = TDOSStr::FromString(text2);
  (void)third.Read(*in3);
  if (ModuleLayoutFuzzWritten(third) != text2) std::abort();
  (void)again.GetModLayoutGlobState(true);
  for (int32_t i = 1; i <= again.NMLTables() && i <= 4; ++i) {
    TMLTable& t = *again.MLTable(i);
    // Sizes a scene would give, bounded so that a damaged file cannot ask for millions of modules.
    t.MainWidth = std::fmod(std::fabs(t.MainWidth), 40.0);
    t.MainHeight = std::fmod(std::fabs(t.MainHeight), 6.0);
    t.ModLength = 1.65;
    t.ModWidth = 1.0;
    if (!(t.ModSpacingX >= 0 && t.ModSpacingX < 1)) t.ModSpacingX = 0.02;
    if (!(t.ModSpacingY >= 0 && t.ModSpacingY < 1)) t.ModSpacingY = 0.02;
    t.FillModules();
    TPoly2D s(4);
    s.AddXY(-1, -1);
    s.AddXY(t.MainWidth + 1, -1);
    s.AddXY(t.MainWidth + 1, 0.3);
    s.AddXY(-1, 0.3);
    t.Shades.push_back(s);
    const double a = t.SetShadesToModules();
    if (!std::isfinite(a) || a < -1e-9) std::abort();
  }
  return 0;
}
