// The Huawei rules file: read, then the limits of every line's inverter with each kind of optimizer.
#include "harness_common.h"
#include "project/vendor/huawei.h"
#include "util/text/separated_fields.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("Huawei_Rules.csv", fuzz::AsText(data, size));
  THWInverterList list;
  list.ReadHWRulesFrom(path);
  const std::vector<std::string> lines = list.HWRulesListLines;
  for (const std::string& line : lines) {
    const std::string inv = NthField(line, 1);
    for (const char* opt : {"SUN2000-450W-P2", "SUN2000-600W-P", "MERC-1300W-P", ""}) {
      list.NMPPTMaxPerInverter(inv, opt);
      list.NOptMinPerString(inv, opt);
      list.MaxPowerPerString(inv, opt);
      for (int n = 0; n <= 5; ++n) {
        list.DC_AC_RatioMin(inv, opt, n);
        list.DC_AC_RatioMax(inv, opt, n);
      }
    }
  }
  return 0;
}
