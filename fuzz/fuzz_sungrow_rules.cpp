// The Sungrow rules file: read, then the limits of every line's pair of models.
#include "harness_common.h"
#include "project/vendor/sungrow_rules.h"
#include "util/text/separated_fields.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("Sungrow_Rules.csv", fuzz::AsText(data, size));
  TSGInverterList list;
  list.ReadCSVFileFrom(path);
  const std::vector<std::string> lines = list.SGRulesListLines;
  for (const std::string& line : lines) {
    const TRulesComponent inv{NthField(line, 1), "Sungrow", 2}, opt{NthField(line, 2), "", 0};
    list.isAllowed(&inv, &opt);
    list.isInvExisting(&inv);
    list.NOptMinPerString(&inv, &opt);
    list.NOptMaxPerString(&inv, &opt);
    list.MaxPowerPerString(&inv, &opt);
    list.MaxVoltagePerString(&inv, &opt);
  }
  return 0;
}
