#include "project/vendor/rules_checks.h"

#include "project/vendor/huawei.h"
#include "project/vendor/rules_file.h"
#include "project/vendor/solar_edge.h"
#include "project/vendor/sungrow_rules.h"
#include "util/core/log.h"
#include "util/core/system_folders.h"
#include "util/core/ui_bridge.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

const std::string kEol = "\r\n";

std::string LastAllowRemark(const TCatalogueInverter& inv) {
  std::string r;
  for (const std::string& line : inv.Remarks)
    if (line.compare(0, 5, "Allow") == 0) r = line;
  return r;
}

bool SameModel(const std::string& a, const std::string& b) { return UpperCaseStr(TrimSpaces(a)) == UpperCaseStr(TrimSpaces(b)); }

// The first part of both checks: every rules line's inverter (column 1) is looked up in the catalogue among the
// inverters of the vendor.
std::string LinesReport(const std::vector<std::string>& aLines, const std::vector<TCatalogueInverter>& aCatalogue,
                        const char* aVendor) {
  std::string r = "*** Checking Inverter filenames,  NInverters = " + std::to_string(aLines.size()) + kEol;
  int no = 0;
  for (const std::string& line : aLines) {
    ++no;
    const std::string field = TrimSpaces(RulesField(line, 1));
    const TCatalogueInverter* found = nullptr;
    for (const TCatalogueInverter& c : aCatalogue)
      if (RulesContains(c.Manufacturer, aVendor) && SameModel(c.Model, field)) found = &c;
    const std::string head = "lNoLine =" + PadLeft(std::to_string(no), 3);
    if (found == nullptr) {
      r += head + ", lField = " + PadRight(field, 30) + "Inverter not found in the inverter list" + kEol;
    } else if (!found->LoadsWithoutError) {
      r += head + ", lField = " + PadRight(field, 30) + "Loading error = " + found->LoadMessage + kEol;
    } else {
      const std::string remark = LastAllowRemark(*found);
      r += head + ": " + PadRight(found->Model, 30) + (remark.empty() ? "No remark" : "Remark = " + remark) + kEol;
    }
  }
  return r;
}

}  // namespace

TRulesCheckReport CheckHuaweiRules(THWInverterList& aList, const std::vector<TCatalogueInverter>& aCatalogue) {
  TRulesCheckReport rep;
  if (aList.HWRulesListLines.empty()) rep.Result = aList.ReadHWRules();
  if (rep.Result.HasErrorOrWarning() && aList.HWRulesListLines.empty()) {
    WriteLogMsg(rep.Result.EMessage, "THWInverterList", "CheckHuaweiRules", ltErr);
    return rep;
  }
  rep.LinesReport = LinesReport(aList.HWRulesListLines, aCatalogue, "Huawei");
  WriteLogMsg(rep.LinesReport, "THWInverterList", "CheckHuaweiRules", ltDev);
  // An inverter counts as registered when a rules line's inverter text is contained in its model.
  const std::string heading = "Inverters with \"Allows Optimizer\" in Remarks, not registered in the rules" + kEol;
  rep.RemarksReport = heading;
  for (const TCatalogueInverter& c : aCatalogue) {
    if (!RulesContains(c.Manufacturer, "Huawei") || !c.LoadsWithoutError) continue;
    bool registered = false;
    for (const std::string& line : aList.HWRulesListLines) registered = registered || RulesContains(c.Model, RulesField(line, 1));
    const std::string remark = LastAllowRemark(c);
    if (!registered && !remark.empty()) rep.RemarksReport += "Inverter " + PadRight(c.Model, 35) + " Remark = " + remark + kEol;
  }
  if (rep.RemarksReport == heading) rep.RemarksReport += "No Error Found" + kEol;
  WriteLogMsg(rep.RemarksReport, "THWInverterList", "CheckHuaweiRules", ltDev);
  return rep;
}

TRulesCheckReport CheckSungrowRules(TSGInverterList& aList, const std::vector<TCatalogueInverter>& aCatalogue) {
  TRulesCheckReport rep;
  if (aList.SGRulesListLines.empty()) rep.Result = aList.ReadCSVFile();
  if (rep.Result.HasErrorOrWarning() && aList.SGRulesListLines.empty()) {
    WriteLogMsg(rep.Result.EMessage, "TSGInverterList", "CheckSungrowRules", ltErr);
    return rep;
  }
  // The Sungrow lines against the Sungrow inverters of the catalogue.
  rep.LinesReport = LinesReport(aList.SGRulesListLines, aCatalogue, "Sungrow");
  WriteLogMsg(rep.LinesReport, "TSGInverterList", "CheckSungrowRules", ltDev);
  const std::string heading = "Inverters with  \"Allows Optimizer\" in Remarks, not registered" + kEol;
  rep.RemarksReport = heading;
  for (const TCatalogueInverter& c : aCatalogue) {
    if (!RulesContains(c.Manufacturer, "Sungrow") || !c.LoadsWithoutError) continue;
    const std::string remark = LastAllowRemark(c);
    if (remark.empty()) continue;
    const TRulesComponent inv{c.Model, c.Manufacturer, 0};
    std::string text = "Remark = " + remark;
    if (aList.isInvExisting(&inv)) continue;
    text += " doesn't exist in the Sungrow Rules";
    rep.RemarksReport += "Inverter " + PadRight(c.Model, 35) + "Remarks = " + text + kEol;
  }
  if (rep.RemarksReport == heading) rep.RemarksReport += "No Error Found";
  WriteLogMsg(rep.RemarksReport, "TSGInverterList", "CheckSungrowRules", ltDev);
  return rep;
}

namespace {

// The optimizers whose rule line each SolarEdge inverter of the catalogue is shown with.
const char* const kSEOptimizerNames[] = {"P300 EU", "P320 NA", "P370 W",  "P404 EU", "P405 EU", "P405 US",
                                         "P505 W",  "P600 F",  "P600 US", "P605 W",  "P650 EU", "P750 W",
                                         "P730 W",  "P800 W",  "P801 W",  "P800p W", "P850 W",  "P950 W",
                                         "S1200 W", "S1400 W", "H1300",   "M1600",   "All"};

// The limits the rules give each SolarEdge inverter of the catalogue with each optimizer whose own line names it
// first: what is missing shows as a missing row.
std::string SEPropertiesTable(TSEInverterList& aList, const std::vector<TCatalogueInverter>& aCatalogue) {
  std::string r = "Table of the properties attributed to each inverter" + kEol +
                  "If some line missing: add the first optimizer in SolarEdgeBegCol" + kEol +
                  "NoObj Inverter               InvKind       |First optimizer|Lig|  NOpt |  NMod |  PMax| PLim" + kEol;
  for (size_t k = 0; k < aCatalogue.size(); ++k) {
    const TCatalogueInverter& c = aCatalogue[k];
    if (!RulesContains(c.Manufacturer, "SolarEdge")) continue;
    const TSolarEdgeInvKind kind = aList.SEInverterKind(c.Model);
    for (const char* opt : kSEOptimizerNames) {
      const int32_t no = aList.SENoLineData(kind, opt);
      if (no < 1 || no > static_cast<int32_t>(aList.SolarEdgeRules.size())) continue;
      const std::string& line = aList.SolarEdgeRules[static_cast<size_t>(no - 1)];
      const std::string keys = RulesField(line, 3);
      if (!SameModel(keys.substr(0, keys.find(',')), opt)) continue;
      const auto col = [&](int aCol, size_t aWidth) { return PadLeft(TrimSpaces(RulesField(line, aCol)), aWidth); };
      r += PadLeft(std::to_string(k + 1), 4) + "  " + PadRight(c.Model, 20) + "   " +
           PadRight(SolarEdgeInvKindStr(kind), 20) + "|" + PadRight(opt, 9) + "|" + PadLeft(std::to_string(no), 3) +
           "|" + col(4, 3) + col(5, 4) + "|" + col(6, 3) + col(7, 4) + "|" + col(8, 6) + "|" + col(9, 6) + " W" + kEol;
    }
  }
  return r;
}

}  // namespace

TRulesCheckReport CheckSolarEdgeRules(TSEInverterList& aList, const std::vector<TCatalogueInverter>& aCatalogue,
                                      int aOptions) {
  const uint64_t started = TickCount64();
  TRulesCheckReport rep;
  tErrorRec& rec = rep.Result;
  if (aList.SolarEdgeRules.empty()) aList.ReadSolarEdgeRules();
  const std::vector<std::string>& lines = aList.SolarEdgeRules;
  if ((aOptions & 1) != 0) {
    rep.LinesReport += "List of categories as referenced in the SolarEdge Rules" + kEol +
                       "In SolarEdgeRules   NoLig  SolarEdgeInvKind" + kEol;
    for (size_t k = 0; k < lines.size(); ++k) {
      const std::string c1 = TrimRightSpaces(RulesField(lines[k], 1));
      if (c1.empty()) continue;
      rep.LinesReport += PadRight(c1, 22) + PadLeft(std::to_string(k + 1), 3) + "  " +
                         SolarEdgeInvKindStr(StrToSolarEdgeInvKind(TrimSpaces(c1))) + kEol;
    }
    rep.LinesReport += kEol;
  }
  if ((aOptions & 2) != 0) {
    rep.LinesReport += "Checks that all SE inverters are referenced in the rules" + kEol +
                       "NoObj Inverter                             InvKind" + kEol;
    std::string missing;
    for (size_t k = 0; k < aCatalogue.size(); ++k) {
      const TCatalogueInverter& c = aCatalogue[k];
      if (!RulesContains(c.Manufacturer, "SolarEdge")) continue;
      const TSolarEdgeInvKind kind = aList.SEInverterKind(c.Model);
      rep.LinesReport += PadLeft(std::to_string(k + 1), 4) + "  " + PadRight("\"" + c.Model + "\"", 35) + "  " +
                         SolarEdgeInvKindStr(kind) + kEol;
      if (kind == siNone) missing += c.Model + kEol;
    }
    if (!missing.empty()) {
      rep.RemarksReport += "Inverters not referenced in the rules" + kEol + missing;
      rec.SetError(efGEN_Err, {}, "Inverters not referenced in the rules", missing);
    }
  }
  if ((aOptions & 4) != 0) {
    static const char* const kKnownAbsent[] = {"SE66.6KUS/SE100KUS Unit", "SE33.3K-US", "SE33.3K-JP", "SE100K-JP Unit"};
    std::string list;
    bool unexpected = false;
    for (const std::string& l : lines) {
      const std::string c2 = TrimRightSpaces(RulesField(l, 2));
      if (c2.empty() || RulesContains(c2, "SE Universal")) continue;
      bool found = false;
      for (const TCatalogueInverter& c : aCatalogue) found = found || SameModel(c.Model, c2);
      if (found) continue;
      bool known = false;
      for (const char* k : kKnownAbsent) known = known || c2 == k;
      list += known ? PadRight(c2, 30) + "Existing in V 6.87" + kEol : c2 + kEol;
      unexpected = unexpected || !known;
    }
    if (!list.empty()) {
      const std::string heading = "Inverters in the rules, not existing in inverters DB";
      rep.RemarksReport += heading + kEol + "NB: in VCalcul, referenced by the Filename => Model name not significant" +
                           kEol + list;
      if (unexpected && rec.HasNoErrorOrWarning()) rec.SetError(ewGEN_Warn, {}, heading, list);
    }
  }
  if ((aOptions & 8) != 0) {
    std::string list;
    for (size_t k = 0; k < lines.size(); ++k) {
      const std::string c2 = TrimRightSpaces(RulesField(lines[k], 2));
      if (c2.empty()) continue;
      for (size_t j = 0; j < k; ++j)
        if (SameModel(TrimRightSpaces(RulesField(lines[j], 2)), c2)) list += c2 + kEol;
    }
    if (!list.empty()) {
      rep.RemarksReport += "Redundant inverters in the rules :" + kEol + list;
      if (rec.HasNoErrorOrWarning()) rec.SetError(ewGEN_Warn, {}, "Redundant inverters in the rules :", list);
    }
  }
  if ((aOptions & 256) != 0 && rec.HasErrorOrWarning())
    MessageBoxSafe(rec.EMessage, "Dev - CheckSolarEdgeRules", kMbIconWarning);
  if ((aOptions & 16) != 0) rep.LinesReport += SEPropertiesTable(aList, aCatalogue);
  WriteLogMsg(rep.LinesReport + rep.RemarksReport, "TSEInverterList", "CheckSolarEdgeRules", ltDev);
  WriteLogMsg("End checks " + ElapsedSecStr(started, 3) +
                  (rec.HasErrorOrWarning() ? ", Error = " + rec.EMessage : std::string()),
              "TSEInverterList", "CheckSolarEdgeRules", ltNorm);
  return rep;
}

}  // namespace tarvik
