/*
 * Decides which sections a variant's report has and in what order, and makes the titles and names
 * that go with it. Facts about the variant first become a set of print options; the section list
 * is then built from those options, with a few facts checked again. The texts, the energy unit and
 * the file name are worked out by separate helpers that depend on their arguments and the text
 * table and change nothing in the variant.
 */
#include "simulation/output/variant_report.h"

#include <algorithm>
#include <cctype>

#include "simulation/output/simul_plot.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

using enum TPrintOption;

// Takes what follows the last dot: "Plant.vc1" gives "VC1", and a name without a dot gives an
// empty text.
std::string UpperExtension(std::string_view aNomF) {
  const size_t dot = aNomF.rfind('.');
  std::string ext = dot == std::string_view::npos ? std::string() : std::string(aNomF.substr(dot + 1));
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // signed char can hold.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

TPrintOptions VariantPrintOptions(const TVariantReportFacts& f) {
  // These four are on for every variant; the rest depend on the facts.
  TPrintOptions o{proVCSummary, proVCParams, proVCMainRes, proVCPredefPlots};
  if (f.HasNotes) o.Include(proVCNotes);
  if (f.HorizonDefined) o.Include(proVCHorizon);
  if (f.SceneShadings) o.Include(proVCShadings);
  if (f.NeedsWithProfile) o.Include(proVCUsersNeeds);
  // Version 3.4.0 itself is not older, so it gets the loss diagram.
  if (!f.StoredVersion.IsOlderThan(3, 4, 0)) o.Include(proVCLossDiagram);
  if (f.HasAgingTool) o.Include(proVCAgingResult);
  if (f.ModuleLayoutPrinted) o.Include(proVCModLayoutFinalReport);
  if (f.P50P90Defined) o.Include(proVCP50P90);
  if (f.SystemType == stGrid && f.CircuitValid) o.Include(proVCCircuitDiagram);
  if (f.EcoEvalValid) {
    o.Include(proVCEconomicEval);
    // Nested on purpose: the financial balance is never chosen without a valid economic
    // evaluation.
    if (f.PrintFinancial) o.Include(proVCFinancialBalance);
  }
  if ((f.SystemType == stGrid || f.SystemType == stDCGrid) && f.CarbonBalancePrinted) o.Include(proVCCarbonBalance);
  return o;
}

std::string VariantSimulationText(const TDate& aDateCalcul, const TVersion& aVersionSimul) {
  const std::string date = DateStr(aDateCalcul, "dd/mm/yy hh:nn");
  // A default version means none is known, and the text then gives the date alone.
  if (aVersionSimul.IsNewerThan(TVersion{})) return T("SimOnXXWithVerXX", {date, aVersionSimul.ToString()});
  return T("SimOnXX", {date});
}

std::string VariantPrintTitle(std::string_view aNomF, std::string_view aComment, const TDate& aDateCalcul,
                              const TVersion& aVersionSimul) {
  return UpperExtension(aNomF) + ", " + std::string(aComment) + ", " + VariantSimulationText(aDateCalcul, aVersionSimul);
}

std::string VariantHeaderSimText(std::string_view aNomF, const TDate& aDateCalcul, const TVersion& aVersionSimul) {
  return UpperExtension(aNomF) + ", " + VariantSimulationText(aDateCalcul, aVersionSimul);
}

tUnitIdent ReportEnergyUnit(tUnitIdent aSetting, double aEkWh) {
  // The setting counts only if it is one of these three units. Otherwise the size decides: 4999
  // kWh stays in kWh, 5000 goes to MWh and 5000000 to GWh.
  if (aSetting == uikWh || aSetting == uiMWh || aSetting == uiGWh) return aSetting;
  if (aEkWh < 5000) return uikWh;
  if (aEkWh < 5000000) return uiMWh;
  return uiGWh;
}

// Returns the reason for refusing the name, as words that can follow "the name is refused:", or an
// empty text when it is accepted.
std::string ReportNameProblem(std::string_view aName) {
  if (aName.empty()) return "it is empty";
  if (aName == "." || aName == "..") return "it names a folder";
  for (const char c : aName) {
    if (c == '/' || c == '\\') return "it holds a folder separator";
    // Without the cast, bytes above 0x7F, as in UTF-8 letters, would be negative where char is
    // signed and would pass for control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "it holds a control character";
  }
  return {};
}

std::string PdfReportName(std::string_view aNomF, std::string_view aName) {
  // A refused name gives an empty result, which the caller has to check for.
  if (!ReportNameProblem(aName).empty()) return {};
  std::string name(aNomF);
  // "Plant.VC1" with the name "Report" gives "Plant_VC1_Report".
  if (const size_t dot = name.find('.'); dot != std::string::npos) name[dot] = '_';
  return name + "_" + std::string(aName);
}

bool ShowsAmongPredefGraphs(const TSimulPlot& aPlot) {
  using enum tPlotDefault;
  // The report flag is not enough by itself: three default plots are held back even when it is
  // set.
  return aPlot.ShowOnReport && aPlot.PlotDefault != pdLossDiagr && aPlot.PlotDefault != pdNormProd &&
         aPlot.PlotDefault != pdPR;
}

std::vector<TVariantReportSection> VariantReportSections(const TPrintOptions& aOptions,
                                                         const TVariantReportFacts& aFacts) {
  std::vector<TVariantReportSection> s;
  // This option replaces the whole report: the others are ignored and its single section stays out
  // of the table of contents.
  if (aOptions.Has(proVCalcFromML)) {
    s.push_back({proVCalcFromML, "VCalcFromML", {}, false});
    return s;
  }
  auto add = [&](TPrintOption o, std::string aPage, std::string aTitle, bool aInToc = true) {
    // The options filter the sections but never order them; the order comes from the calls below.
    if (aOptions.Has(o)) s.push_back({o, std::move(aPage), std::move(aTitle), aInToc});
  };
  // In the order the report options list the sections (the options' own order): the report dialog
  // (ui/report/report_options_rules.cpp) shows that list as the document's outline, and its pages must follow it.
  add(proCoverPage, {}, T("CoverPage", toCapital), false);
  add(proVCSummary, "PrjSummary", T("ProjectAndResultsSummary"));
  add(proVCNotes, "VCNotes", T("VariantNotes", toCapital));
  add(proVCParams, "VCSimParams",
      T("GeneralParameters") + ", " + T("PVArrayCharacteristics") + ", " + T("SystemLosses"));
  add(proVCHorizon, "VCHorizon", T("HorizonDef"));
  add(proVCShadings, "VCShadings", T("NearShadingsDef") + " - " + T("IsoShadingsDiagram"));
  add(proVCUsersNeeds, "VCUsersNeeds", T("UsersNeedsDef"));
  add(proVCMainRes, "VCMainRes", T("MainResults"));
  // The single-line diagram adds its own pages.
  add(proVCCircuitDiagram, {}, T("SingleLineDiagram", toCapital));
  add(proVCLossDiagram, "VCLossDiagram", T("LossDiagram"));
  add(proVCEconomicEval, "VCEconomicEval", T("CostOfTheSystem"));
  add(proVCFinancialBalance, "VCFinancialBalance", T("FinancialAnalysis"));
  add(proVCCarbonBalance, "VCCarbonBalance", T("CO2ReportTitle"));
  // Two conditions hold here: the option, which follows P50P90Defined, and this separate fact
  // about the report.
  if (aFacts.P50P90OnReport) add(proVCP50P90, "VCP50P90", T("P50P90evaluation"));
  add(proVCModLayoutFinalReport, "VCModLayoutFinalReport", T("ModuleLayout", toCapital));
  add(proVCAgingResult, "VCAgingResult", T("AgeingToolRes"));
  // The option is on for every variant, so it is this fact that drops the section when there are
  // no graphs to show.
  if (aFacts.HasPredefGraphs) add(proVCPredefPlots, "VCPredefPlot", T("PredefGraphs"));
  return s;
}

}  // namespace tarvik
