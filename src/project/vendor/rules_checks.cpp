#include "project/vendor/rules_checks.h"

#include <string>
#include <utility>
#include <vector>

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

// The contiguous run of catalogue entries of a vendor: from the first whose manufacturer names it to the last
// before the first following one that does not ([begin, end) as indices; empty when none names it).
std::pair<size_t, size_t> VendorRun(const std::vector<TCatalogueInverter>& aCatalogue, const char* aVendor) {
  size_t b = 0;
  while (b < aCatalogue.size() && !RulesContains(aCatalogue[b].Manufacturer, aVendor)) ++b;
  size_t e = b;
  while (e < aCatalogue.size() && RulesContains(aCatalogue[e].Manufacturer, aVendor)) ++e;
  return {b, e};
}

// The first part of both checks: the rules lines whose inverter (column 1) begins with "SUN" are looked up in the
// catalogue under the manufacturer "Huawei Technologies". Sungrow lines begin with "SG" or "SH" and their
// catalogue manufacturer is another: for them the lines are those beginning so, looked up among the entries whose
// manufacturer names Sungrow.
std::string LinesReport(const std::vector<std::string>& aLines, const std::vector<TCatalogueInverter>& aCatalogue,
                        bool aHuawei) {
  std::string r = "*** Checking Inverter filenames,  NInverters = " + std::to_string(aLines.size()) + kEol;
  int no = 0;
  for (const std::string& line : aLines) {
    ++no;
    const std::string field = TrimSpaces(RulesField(line, 1));
    if (aHuawei && (field.size() <= 2 || field.compare(0, 3, "SUN") != 0)) continue;
    const TCatalogueInverter* found = nullptr;
    for (const TCatalogueInverter& c : aCatalogue) {
      const bool vendor = aHuawei ? SameModel(c.Manufacturer, "Huawei Technologies")
                                  : RulesContains(c.Manufacturer, "Sungrow");
      if (found == nullptr && vendor && SameModel(c.Model, field)) found = &c;
    }
    const std::string head = "lNoLine =" + PadLeft(std::to_string(no), 3);
    if (found == nullptr) {
      r += head + ", lField = " + PadRight(field, 30) + "Inverter not found in GInverterList" + kEol;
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
  if (rep.Result.HasErrorOrWarning()) {
    WriteLogMsg(rep.Result.EMessage, "THWInverterList", "CheckHuaweiRules", ltErr);
    return rep;
  }
  rep.LinesReport = LinesReport(aList.HWRulesListLines, aCatalogue, true);
  WriteLogMsg(rep.LinesReport, "THWInverterList", "CheckHuaweiRules", ltDev);
  // An inverter counts as registered when a rules line's inverter text is contained in its model.
  const std::string heading = "Inverters with \"Allows Optimizer\" in Remarks, not registered in the rules" + kEol;
  rep.RemarksReport = heading;
  const auto [begin, end] = VendorRun(aCatalogue, "Huawei");
  for (size_t k = begin; k < end; ++k) {
    const TCatalogueInverter& c = aCatalogue[k];
    if (!c.LoadsWithoutError) continue;
    bool registered = false;
    for (const std::string& line : aList.HWRulesListLines) registered = registered || RulesContains(c.Model, RulesField(line, 1));
    const std::string remark = LastAllowRemark(c);
    if (!registered && !remark.empty()) rep.RemarksReport += "Inverter " + PadRight(c.Model, 35) + " Remark = " + remark + kEol;
  }
  // "No Error Found" ends a report that found nothing; written after the first inverter, it would stand above
  // the findings of the later ones.
  if (begin < end && rep.RemarksReport == heading) rep.RemarksReport += "No Error Found" + kEol;
  WriteLogMsg(rep.RemarksReport, "THWInverterList", "CheckHuaweiRules", ltDev);
  return rep;
}

TRulesCheckReport CheckSungrowRules(TSGInverterList& aList, const std::vector<TCatalogueInverter>& aCatalogue) {
  TRulesCheckReport rep;
  if (aList.SGRulesListLines.empty()) rep.Result = aList.ReadCSVFile();
  if (rep.Result.HasErrorOrWarning()) {
    WriteLogMsg(rep.Result.EMessage, "TSGInverterList", "CheckSungrowRules", ltErr);
    return rep;
  }
  // The Sungrow lines against the Sungrow inverters of the catalogue.
  rep.LinesReport = LinesReport(aList.SGRulesListLines, aCatalogue, false);
  WriteLogMsg(rep.LinesReport, "TSGInverterList", "CheckSungrowRules", ltDev);
  const std::string heading = "Inverters with  \"Allows Optimizer\" in Remarks, not registered" + kEol;
  rep.RemarksReport = heading;
  const auto [begin, end] = VendorRun(aCatalogue, "Sungrow");
  for (size_t k = begin; k < end; ++k) {
    const TCatalogueInverter& c = aCatalogue[k];
    if (!c.LoadsWithoutError) continue;
    const TRulesComponent inv{c.Model, c.Manufacturer, 0};
    // No line applies to an inverter without optimizer, so every loaded inverter with an "Allow" remark is
    // listed; the remark says whether the rules know the inverter at all.
    if (!aList.GetLine(&inv, nullptr).empty()) continue;
    const std::string remark = LastAllowRemark(c);
    if (remark.empty()) continue;
    std::string text = "Remark = " + remark;
    if (!aList.isInvExisting(&inv)) text += " doesn't exist in the Sungrow Rules";
    rep.RemarksReport += "Inverter " + PadRight(c.Model, 35) + "Remarks = " + text + kEol;
  }
  // As for the Huawei report: "No Error Found" only when the run found nothing.
  if (begin < end && rep.RemarksReport == heading) rep.RemarksReport += "No Error Found";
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
  return CheckSolarEdgeRules(aList, &aCatalogue, aOptions);
}

TRulesCheckReport CheckSolarEdgeRules(TSEInverterList& aList, const std::vector<TCatalogueInverter>* aCatalogueOrNull,
                                      int aOptions) {
  const uint64_t started = TickCount64();
  TRulesCheckReport rep;
  tErrorRec& rec = rep.Result;
  const auto endLine = [&] {
    WriteLogMsg("End checks " + ElapsedSecStr(started, 3) +
                    (rec.HasErrorOrWarning() ? ", Error = " + rec.EMessage : std::string()),
                "TSEInverterList", "CheckSolarEdgeRules", ltNorm);
  };
  if (aCatalogueOrNull == nullptr) {
    endLine();
    return rep;
  }
  const std::vector<TCatalogueInverter>& aCatalogue = *aCatalogueOrNull;
  if (aList.SolarEdgeRules.empty()) aList.ReadSolarEdgeRules();
  const std::vector<std::string>& lines = aList.SolarEdgeRules;
  // Each table goes to the log as its bit runs (tables at the normal level, findings at the warning and error
  // levels) and to the report.
  const auto table = [&rep](const std::string& aText, const char* aMethod) {
    rep.LinesReport += aText;
    WriteLogMsg(aText, "TSEInverterList", aMethod, ltNorm);
  };
  const auto remark = [&rep](const std::string& aText, tLogType aLevel) {
    rep.RemarksReport += aText;
    WriteLogMsg(aText, "TSEInverterList", "CheckSolarEdgeRules", aLevel);
  };
  // The entries from the first to the last SolarEdge one bound the models the rules are compared with.
  size_t first = aCatalogue.size(), last = 0;
  for (size_t k = 0; k < aCatalogue.size(); ++k)
    if (RulesContains(aCatalogue[k].Manufacturer, "SolarEdge")) {
      if (first == aCatalogue.size()) first = k;
      last = k;
    }
  if ((aOptions & 1) != 0) {
    std::string t = "List of categories as referenced in the SolarEdge Rules" + kEol +
                    "In SolarEdgeRules   NoLig  SolarEdgeInvKind" + kEol;
    for (size_t k = 0; k < lines.size(); ++k) {
      const std::string c1 = TrimRightSpaces(RulesField(lines[k], 1));
      if (c1.empty()) continue;
      t += PadRight(c1, 22) + PadLeft(std::to_string(k + 1), 3) + "  " +
           SolarEdgeInvKindStr(StrToSolarEdgeInvKind(TrimSpaces(c1))) + kEol;
    }
    table(t + kEol, "CheckSolarEdgeRules1");
  }
  if ((aOptions & 2) != 0) {
    std::string t = "Checks that all SE inverters are referenced in the rules" + kEol +
                    "NoObj Inverter                             InvKind" + kEol;
    std::string missing;
    for (size_t k = first; k < aCatalogue.size() && k <= last; ++k) {
      const TCatalogueInverter& c = aCatalogue[k];
      if (!RulesContains(c.Manufacturer, "SolarEdge")) continue;
      const TSolarEdgeInvKind kind = aList.SEInverterKind(c.Model);
      t += PadLeft(std::to_string(k + 1), 4) + "  " + PadRight("\"" + c.Model + "\"", 35) + "  " +
           SolarEdgeInvKindStr(kind) + kEol;
      if (kind == siNone) missing += c.Model + kEol;
    }
    table(t, "CheckSolarEdgeRules");
    if (!missing.empty()) {
      remark("Inverters not referenced in the rules" + kEol + missing, ltErr);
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
      for (size_t k = first; k < aCatalogue.size() && k <= last; ++k) found = found || SameModel(aCatalogue[k].Model, c2);
      if (found) continue;
      bool known = false;
      for (const char* k : kKnownAbsent) known = known || c2 == k;
      list += known ? PadRight(c2, 30) + "Existing in V 6.87" + kEol : c2 + kEol;
      unexpected = unexpected || !known;
    }
    if (!list.empty()) {
      const std::string heading = "Inverters in the rules, not existing in inverters DB";
      remark(heading + kEol + "NB: in VCalcul, referenced by the Filename => Model name not significant" + kEol + list,
             ltWarn);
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
      remark("Redundant inverters in the rules :" + kEol + list, ltWarn);
      if (rec.HasNoErrorOrWarning()) rec.SetError(ewGEN_Warn, {}, "Redundant inverters in the rules :", list);
    }
  }
  if ((aOptions & 256) != 0 && rec.HasErrorOrWarning())
    MessageBoxSafe(rec.EMessage, "Dev - CheckSolarEdgeRules", kMbIconWarning);
  if ((aOptions & 16) != 0) table(SEPropertiesTable(aList, aCatalogue), "CheckSolarEdgeRules");
  endLine();
  return rep;
}

}  // namespace tarvik
