#include "report/variant/result_export.h"

#include <algorithm>

#include "meteo/meteo.h"
#include "plot/results/result_tables.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simulation/output/loss_tree.h"
#include "util/files/path_utils.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"

namespace tarvik {

namespace {

const TUnits& DisplayUnits() {
  static const TUnits kDefaultUnits;
  return GlobalUnits ? *GlobalUnits : kDefaultUnits;
}

std::vector<std::string> Fields(const std::string& aField) {
  std::vector<std::string> out;
  int cursor = 0;
  while (cursor < static_cast<int>(aField.size())) {
    std::string f = ExtractField(aField, cursor, ';');
    if (f.empty()) break;
    out.push_back(std::move(f));
  }
  return out;
}

}  // namespace

std::vector<tParIdent> ExportableParams(const TVCalcul& aVariant) {
  std::vector<tParIdent> out;
  TParSimulList list;
  list.FillList();
  for (const auto& [id, p] : list.GetEnumerator()) {
    if (p == nullptr || p->ExportEnabled == 0 || p->CheckBLabel.empty()) continue;
    if (aVariant.IsPertinent(id)) out.push_back(id);
  }
  return out;
}

std::string ExportValueText(double aValue, int aNSignif, bool aFactor) {
  const int maxDecimals = aFactor ? std::max(aNSignif - 1, 0) : 3;
  return ReStr(aValue, 0, static_cast<uint8_t>(std::max(SignifDecimals(aValue, aNSignif, maxDecimals), 0)));
}

std::string YearlyResultsLines(const TVCalcul& aVariant, const TResultExportChoice& aChoice, char aSeparator) {
  const std::string s(1, aSeparator);
  // The export's own units: the display units with its energy unit, the program's left alone.
  TUnits units = DisplayUnits();
  units.EnergyUnit = aChoice.EnergyUnit;
  // The parameters' columns are the parameter list's own lines (three title lines, the variant's values); a
  // heading of the list has no value and no column.
  TParSimulList parameters;
  parameters.FillList();
  TParNameList chosen;
  for (tParIdent id : aChoice.Params) {
    const TParSimul* p = parameters.GetParSimul(id);
    if (p != nullptr && p->ParType != TParType::ptGroup) chosen.emplace_back(ParIdentToStr(id), id);
  }
  std::string l2, l3;
  std::string l1 = parameters.ParamTitlesLine(chosen, l2, l3, aSeparator);
  std::string l4 = parameters.ParamValuesLine(&aVariant, chosen, aSeparator);
  l1 += "Results" + s;
  l2 += s;
  l3 += s;
  l4 += s;
  // The variables' part of the lines is the list's own (names, yearly units, values, each followed by the
  // separator), in the export's units and with its separator.
  if (TVarSimulList* list = aVariant.VarList.get()) {
    std::string unitLine;
    l1 += list->ResultsVarLine(aChoice.Vars, unitLine, &units, aSeparator);
    l2 += unitLine;
    l4 += list->ResultsValuesLine(aChoice.Vars, aChoice.NSignif, &units, aSeparator);
  } else {
    for (TVarIdent id : aChoice.Vars) {
      l1 += VarIdentToStr(id) + s;
      l2 += s;
      l4 += s;
    }
  }
  return l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n" + l4;
}

std::string VarNamesField(const TVarIdentSet& aVars) {
  std::string f;
  for (TVarIdent v : aVars) f += VarIdentToStr(v) + ";";
  return f;
}

TVarIdentSet VarNamesFromField(const std::string& aField) {
  TVarIdentSet out;
  for (const std::string& name : Fields(aField)) {
    const TVarIdent v = StrToVarIdent(name);
    if (v == viNone) break;
    out.push_back(v);
  }
  return out;
}

std::string ParNamesField(const std::vector<tParIdent>& aParams) {
  std::string f;
  for (tParIdent p : aParams) f += ParIdentToStr(p) + ";";
  return f;
}

std::vector<tParIdent> ParNamesFromField(const std::string& aField) {
  std::vector<tParIdent> out;
  for (const std::string& name : Fields(aField)) {
    const tParIdent p = StrToParIdent(name);
    if (p == piNone) break;
    out.push_back(p);
  }
  return out;
}

std::string MonthlyTableText(TVCalcul& aVariant, tMonthTableIdent aTable, const std::string& aCustomTitle,
                             const std::vector<TVarIdent>& aCustomColumns, char aSeparator) {
  if (!aVariant.VarList || aVariant.VarList->Count() == 0 || aTable == mtbNone) return {};
  // A predefined table as the variant set it for its context (its grid storage, self-consumption, concentrating
  // array and the user's free columns), as the results dialog shows it.
  TMonthTable table = SharedMonthTable(aTable);
  if (aTable != mtGDPB_Custom && aTable < kMonthTableCount) {
    aVariant.SetContextMonthTables(false);
    table = aVariant.MonthTables[static_cast<size_t>(aTable)];
  }
  if (aTable == mtGDPB_Custom) {
    table.VarMonth.fill(viNone);
    table.NColEff = 0;
    for (size_t i = 0; i < aCustomColumns.size() && static_cast<int>(i) < kMonthTableColumns; ++i)
      table.SetColumn(static_cast<int>(i) + 1, aCustomColumns[i]);
    table.TitleCustom = aCustomTitle;
  }
  if (table.NColEff <= 0) return {};
  TResultTabInputs in;
  in.Comment = aVariant.Comment;
  in.SystemKind = aVariant.GetSystemType();
  in.UsesBackUp = aVariant.Systeme && aVariant.Systeme->UsesBackUp();
  // The months are named without a year for a reference or synthetic year, as the report names them.
  const TMeteo* met = aVariant.MeteoSimul ? aVariant.MeteoSimul.get()
                                          : aVariant.Projet ? aVariant.Projet->MeteoPrj.get() : nullptr;
  in.MeteoWithoutYear = met == nullptr || met->isRefYear() || met->isSynthetic();
  TResultTab tab(tmImage, table, *aVariant.VarList, in, true, false);
  return tab.CopyToString(aSeparator);
}

std::string LossDiagramValuesText(TVCalcul& aVariant, char aSeparator) {
  if (!aVariant.VarList || aVariant.VarList->Count() == 0) return {};
  TLossTree tree;
  const TLossTreeFacts facts = LossTreeFactsOf(aVariant);
  tree.Fill(*aVariant.VarList, facts);
  WriteLogValues(tree);
  return LossTreeClipboardText(tree, facts, ExtensionFich(aVariant.NomF), aVariant.Comment, aSeparator);
}

std::unique_ptr<TLossDiagramPlot> ExportLossDiagramPlot(TVCalcul& aVariant, tUnitIdent aEnergyUnit, int aPCNDec) {
  if (!aVariant.VarList || aVariant.VarList->Count() == 0) return nullptr;
  TLossTree tree;
  TLossTreeFacts facts = LossTreeFactsOf(aVariant);
  facts.EnergyUnit = aEnergyUnit;
  if (aPCNDec >= 0) facts.PCNDec = aPCNDec;
  LossTreeDebugChecks(aVariant, *aVariant.VarList, facts, 14);
  tree.Fill(*aVariant.VarList, facts);
  auto plot = std::make_unique<TLossDiagramPlot>(std::move(tree), facts);
  // Pasted beside the pictures of other variants, the picture says which variant and which period it shows.
  plot->Tit1 = aVariant.Comment;
  plot->Tit2 = T("LossDiagramOverTheWholeYear");
  return plot;
}

}  // namespace tarvik
