#include "project/vendor/sungrow_rules.h"

#include "project/vendor/rules_file.h"
#include "util/text/string_utils.h"

namespace tarvik {

tErrorRec TSGInverterList::ReadCSVFile() { return ReadCSVFileFrom(RulesFilePath(kFileName)); }

tErrorRec TSGInverterList::ReadCSVFileFrom(const std::string& aPath) {
  std::vector<std::string> lines;
  tErrorRec rec = ReadRulesLines(aPath, [&](const std::string& l) {
    if (l.compare(0, 2, "SG") == 0 || l.compare(0, 2, "SH") == 0) lines.push_back(l);
  });
  if (rec.NotEmpty()) return rec;
  SGRulesListLines = std::move(lines);
  if (SGRulesListLines.size() < 30)
    rec.SetError(efIOF_ErrorReadingFile, {}, kFileName, "only " + std::to_string(SGRulesListLines.size()) + " lines read");
  return rec;
}

void TSGInverterList::CopyInst(const TSGInverterList& aSource, TVendorArray* aMainArray) {
  MainArray = aMainArray;
  SGRulesListLines = aSource.SGRulesListLines;
}

std::string TSGInverterList::GetLine(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer) {
  // Without lines the file is read again, so that a rules file installed meanwhile is found.
  if (SGRulesListLines.empty() && ReadCSVFile().HasErrorOrWarning()) return {};
  if (aInverter == nullptr || aOptimizer == nullptr) return {};
  for (const std::string& l : SGRulesListLines)
    if (RulesContains(aInverter->Model, RulesField(l, 1)) && RulesContains(aOptimizer->Model, RulesField(l, 2)))
      return l;
  return {};
}

bool TSGInverterList::isInvExisting(const TRulesComponent* aInverter) const {
  if (aInverter == nullptr) return false;
  const std::string m = UpperCaseStr(TrimSpaces(aInverter->Model));
  for (const std::string& l : SGRulesListLines)
    if (UpperCaseStr(TrimSpaces(RulesField(l, 1))) == m) return true;
  return false;
}

int32_t TSGInverterList::isAllowed(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer) {
  if (aInverter == nullptr || aOptimizer == nullptr || !RulesContains(aInverter->Manufacturer, "Sungrow")) return 0;
  return GetLine(aInverter, aOptimizer).empty() ? 1 : 2;
}

int32_t TSGInverterList::NOptMinPerString(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer) {
  return RulesFieldInt(GetLine(aInverter, aOptimizer), 3);
}

int32_t TSGInverterList::NOptMaxPerString(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer) {
  return RulesFieldInt(GetLine(aInverter, aOptimizer), 4);
}

double TSGInverterList::MaxPowerPerString(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer) {
  return RulesFieldReal(GetLine(aInverter, aOptimizer), 5) * 1000.0;
}

double TSGInverterList::MaxVoltagePerString(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer) {
  return RulesFieldReal(GetLine(aInverter, aOptimizer), 6);
}

}  // namespace tarvik
