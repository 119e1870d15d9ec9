#pragma once
// The variant's side of its report, as data for the report layer: which sections a variant offers by default,
// their order with page names and titles, the report's title and running header, the energy unit of the result
// blocks, the name of the unattended PDF report and the plots that appear among the predefined graphs.
#include <string>
#include <string_view>
#include <vector>

#include "components/content/report_content.h"
#include "util/core/version_number.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TSimulPlot;

// What decides the variant's default sections.
struct TVariantReportFacts {
  bool HasNotes = false;                // the notes hold at least one line
  bool HorizonDefined = false;
  bool SceneShadings = false;           // the scene simulates linear or module shadings, or shows points
  bool NeedsWithProfile = false;        // daily profile, probability or household needs
  TVersion StoredVersion;               // version of the variant's file
  bool HasAgingTool = false;
  bool ModuleLayoutPrinted = false;     // a module layout that asks to be printed on the report
  bool P50P90Defined = false;
  bool P50P90OnReport = false;          // the evaluation asks for its page
  tSystemType SystemType = stNone;
  bool CircuitValid = false;            // the array's single-line diagram can be built
  bool EcoEvalValid = false;            // the economic evaluation checks without error
  bool PrintFinancial = false;
  bool CarbonBalancePrinted = false;
  bool HasPredefGraphs = false;         // at least one plot shows among the predefined graphs
};

// The default sections: always summary, parameters, main results and predefined graphs, the others by the facts.
TPrintOptions VariantPrintOptions(const TVariantReportFacts& aFacts);

// "Simulated on <date> with version <version>" (without the version when it is 0.0.0).
std::string VariantSimulationText(const TDate& aDateCalcul, const TVersion& aVersionSimul);
// The report title: the variant file's extension in capitals, its comment and the simulation text.
std::string VariantPrintTitle(std::string_view aNomF, std::string_view aComment, const TDate& aDateCalcul,
                              const TVersion& aVersionSimul);
// The running header's first part: the extension in capitals and the simulation text.
std::string VariantHeaderSimText(std::string_view aNomF, const TDate& aDateCalcul, const TVersion& aVersionSimul);

// The energy unit of the report: a chosen kWh, MWh or GWh stays; otherwise by the yearly energy aEkWh: kWh below
// 5000, MWh below 5,000,000, GWh above.
tUnitIdent ReportEnergyUnit(tUnitIdent aSetting, double aEkWh);

// The name of the unattended PDF report: the variant file's name with its first "." replaced by "_", then "_"
// and aName ("Farm.VC3" and "Test" give "Farm_VC3_Test"). Empty when aName cannot name a file (see
// ReportNameProblem): a batch line's ident, read from a parameter file, never leads a report out of its folder.
std::string PdfReportName(std::string_view aNomF, std::string_view aName);
// Why aName (a batch line's ident) cannot be the end of a report's file name, "" when it can: it must be one
// plain file-name component, not empty, not "." or "..", without "/" or "\", NUL or another control character.
std::string ReportNameProblem(std::string_view aName);

// A plot is printed among the predefined graphs when it is flagged for the report and is not the loss diagram,
// the normalised productions or the performance ratio (which have their own pages).
bool ShowsAmongPredefGraphs(const TSimulPlot& aPlot);

// One section of the report, in layout order: its option, the stored page name and the title's text key(s)
// (several keys joined as the report writes them); a section without a page has an empty page name.
struct TVariantReportSection {
  TPrintOption Option = TPrintOption::proUndefined;
  std::string PageName;
  std::string Title;
  bool InTableOfContents = true;
};
// The sections of a report with the options aOptions, in the order they are laid out; with proVCalcFromML only the
// short form. Sections whose content would be empty (no qualifying plot, no P50/P90 page asked) are left out.
std::vector<TVariantReportSection> VariantReportSections(const TPrintOptions& aOptions,
                                                         const TVariantReportFacts& aFacts);

}  // namespace tarvik
