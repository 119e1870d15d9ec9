#pragma once
// Developer checks of the Huawei and Sungrow rules files against the inverter catalogue: which rules lines name
// an inverter the catalogue lacks, and which catalogue inverters announce optimizers ("Allow..." remarks) without
// being registered in the rules. The reports go to the program log (developer level) and are returned.
#include <string>
#include <vector>

#include "util/core/error_rec.h"

namespace tarvik {

class THWInverterList;
class TSEInverterList;
class TSGInverterList;

// One grid inverter of the catalogue as the checks see it: whether it loads, its commercial identity and remarks.
struct TCatalogueInverter {
  std::string Manufacturer;
  std::string Model;
  std::vector<std::string> Remarks;
  bool LoadsWithoutError = true;
  std::string LoadMessage;
};

struct TRulesCheckReport {
  tErrorRec Result;  // the rules could not be read
  std::string LinesReport;
  std::string RemarksReport;
};

TRulesCheckReport CheckHuaweiRules(THWInverterList& aList, const std::vector<TCatalogueInverter>& aCatalogue);
TRulesCheckReport CheckSungrowRules(TSGInverterList& aList, const std::vector<TCatalogueInverter>& aCatalogue);
// aOptions bit 0 the categories of the rules, bit 1 the catalogue's SolarEdge inverters without category
// (efGEN_Err), bit 2 the rules' inverters missing from the catalogue (ewGEN_Warn), bit 3 inverters named twice in
// the rules (ewGEN_Warn). The tables are in LinesReport, the findings in RemarksReport.
TRulesCheckReport CheckSolarEdgeRules(TSEInverterList& aList, const std::vector<TCatalogueInverter>& aCatalogue,
                                      int aOptions);
// The same; without a catalogue (no inverter database) nothing is checked and only the end line is logged.
TRulesCheckReport CheckSolarEdgeRules(TSEInverterList& aList, const std::vector<TCatalogueInverter>* aCatalogue,
                                      int aOptions);

}  // namespace tarvik
