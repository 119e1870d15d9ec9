#pragma once
// The report of a simulated variant: one page per section in the report's order (summary with the table of
// contents, parameters, near shadings, main results, loss diagram...), each laid out from the section's content
// blocks. Sections
// whose objects this program does not build yet are left out.
#include <memory>
#include <string>
#include <vector>

#include "plot/simulation/normalised_plot.h"
#include "project/economics/eco_variant_source.h"
#include "report/document/block_content.h"
#include "report/document/print.h"
#include "site/orient_params.h"
#include "simulation/output/loss_tree.h"
#include "simulation/output/result_report.h"
#include "simulation/output/variant_params_report.h"
#include "simulation/output/variant_report.h"
#include "tools/ageing/aging_report.h"

namespace tarvik {

class IScenePictureRenderer;
class TAgingTool;
class TContact;
class THorizon;
class TGeoSite;
class TMeteo;
class TSimulPlotSet;
class TVCalcul;
class TVarSimulList;

struct TVariantPrintInputs {
  TVCalcul* Variant = nullptr;
  TVarSimulList* Results = nullptr;
  TResultReportContext Context;
  TSceneReportFacts Scene;
  TVariantReportFacts Facts;
  // What the main results' normalised productions and performance ratio are drawn from (every system kind).
  TNormalisedInputs Normalised;
  // The meteo data the run read (null: the variant's own, else the project's).
  const TMeteo* Meteo = nullptr;
  // The cover page's lines and contacts.
  std::string ProjectName, ProjectComment;
  const TContact* Client = nullptr;
  const TContact* User = nullptr;
  // The user's own contact from the settings, which User points at when the inputs were made from a variant.
  std::shared_ptr<const TContact> StoredUser;
  // The variant's simulation plots collected through its run (null: none); those flagged for the report (other
  // than the loss diagram, normalised productions and performance ratio) make the page of predefined graphs.
  const TSimulPlotSet* Plots = nullptr;
  // What draws the near-shading scene's 3D picture (null: the picture says it is not available).
  IScenePictureRenderer* ScenePictures = nullptr;
  // The variant's ageing study with its results (null: none) and what its section shows; the study its file
  // stores, when it holds results, read by VariantPrintInputsOf.
  const TAgingTool* Aging = nullptr;
  std::shared_ptr<const TAgingTool> StoredAging;
  TAgingDisplay AgingDisplay;
};

// The ageing study's section offered with the study (one with results); a null study offers the stored one.
void SetVariantPrintAging(TVariantPrintInputs& bIn, const TAgingTool* aTool);

// "Simulated on dd/mm/yy hh:nn with version x.y.z" of the variant's last simulation; empty when it has none.
std::string VariantSimulationText(const TVCalcul& aVariant);

// The loss tree of the variant of the report aPrint is compared with (its ComparedPrint's first object), with its
// facts; false when there is no such report, variant or results.
bool ComparedLossTree(const TPrint& aPrint, TLossTree& bTree, TLossTreeFacts& bFacts);
// The economic evaluation the financial table is compared with: when aPrint shows its differences against another
// report whose first object is a variant holding an evaluation, that evaluation, its income computed when it never
// was; both empty otherwise.
struct TComparedEvaluation {
  std::unique_ptr<TEcoVariantSource> Source;
  std::unique_ptr<TEcoEvaluation> Evaluation;
};
TComparedEvaluation ComparedEvaluation(const TPrint& aPrint);

// The economic evaluation as a printable object of the report: the cost section (investment and operating cost
// tables, the system summary), compared with ComparedEvaluation of the report. It offers no options and has no
// title of its own. Into aParentBlock, or, without one, into a top block "VCEconomicEval" titled with the cost of
// the system, printed onto the report's pages. The evaluation must outlive the printable form.
class TEcoEvaluationPrint final : public IPrintable {
 public:
  explicit TEcoEvaluationPrint(const TEcoEvaluation& aEval) : fEval(aEval) {}
  TPrintOptions GetPrintOptions() const override { return {}; }
  std::string GetPrintTitle() const override { return {}; }
  void Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) override;

 private:
  const TEcoEvaluation& fEval;
};
// The report's document title: the project's comment (else its name) and the variant's comment.
std::string VariantReportTitle(const TVariantPrintInputs& aIn);

// The simulated period as the summary writes it: "dd/mm/yy to dd/mm/yy", or the days and months alone with the
// generic meteo data's mention when both dates are of the generic year.
std::string SimulatedPeriodText(const TDate& aFrom, const TDate& aTo);

// The horizon's section: its average height and the diffuse and albedo factors it leaves on the horizontal and
// on a plane of that tilt and azimuth (radians), the line's points as a table and the line as a graph.
void AddHorizonReportContent(const THorizon& aHorizon, double aTilt, double aAzimuth, TReportBlockContent& bParent);
// The horizon section's sun-path diagram: the horizon line filled below over the day paths, hour lines and year
// band of the site, the limits behind the plane and of its sheds where the plane has them, and the day legend.
inline constexpr const char* kHorizonSunPathSlot = "VCHorizonSunPath";
// The drawer of that diagram for the section's image slot (it keeps copies of the horizon, the plane and the site;
// no site: the diagram's own at latitude 0).
TImageSlotDrawer HorizonSunPathDrawer(const THorizon& aHorizon, const TOrientParams& aOrient, const TGeoSite* aSite);

// A far horizon as a printable object: its average height and factors (on the plane of aOrient), its line's
// table and its graph over the sun paths of aSite (null: none), by the options proHrzHeightDiffuseAlbedo,
// proHrzValuesTable and proHrzGraph; a page of its own when the report asks, its blocks otherwise. It keeps
// copies of what it prints.
std::unique_ptr<IPrintable> HorizonPrint(const THorizon& aHorizon, const TOrientParams& aOrient, const TGeoSite* aSite);

class TVariantPrint final : public IPrintable {
 public:
  explicit TVariantPrint(TVariantPrintInputs aIn) : fIn(std::move(aIn)) {}
  TPrintOptions GetPrintOptions() const override;
  bool IsCalculVariant() const override { return true; }
  // The variant file's extension in capitals, its comment and when it was simulated with which version.
  std::string GetPrintTitle() const override;
  void Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) override;
  // The running header: the extension and the simulation text, the project's comment and the variant's comment.
  void InitPrintHeader(TPrint& bPrint) const;

  // The yearly energy injected as the results summary prints it (value and unit), after a Print.
  const std::string& EGridText() const { return fEGridText; }

 private:
  // The sections aOpt asks for, in the report options' order, and the table of contents (Print, which reports a
  // failure with the section it happened in).
  void PrintSections(TPrint& p, const TPrintOptions& aOpt, TPrintBlock* aParentBlock);
  // The short form alone: the project's name and comment and the variant's comment, on a page without title.
  void PrintShortForm(TPrint& p);
  void PrintCover(TPrint& p);
  void PrintParams(TPrint& p);
  // The project's block of the summary: the simulated site (name, country, location), the albedo, the meteo data
  // and the simulated period.
  void PrintProjectSummary(TPrint& p, TReportBlockContent& bRoot);
  void PrintPredefGraphs(TPrint& p);
  // The ageing study's page(s): parameters and plots, the tables on the same page for 20 years or fewer, else on a
  // page of their own with the parameters again.
  void PrintAging(TPrint& p, const std::string& aTitle);
  // The cost of the system, or the financial analysis (aFinancial), from the variant's evaluation.
  void PrintEconomics(TPrint& p, bool aFinancial, const std::string& aTitle);
  // The main results: production and ratios, the economics, the normalised productions and performance ratio
  // plots, the monthly table and its legend.
  void PrintMainResultsPage(TPrint& p);
  // The array's single-line diagram on a page of its own (A4); false when the array has no circuit.
  bool PrintCircuitDiagram(TPrint& p);
  TVariantPrintInputs fIn;
  int fPrintStep = 0;  // the section being laid out (PrintStepOf), for the report of a failure
  std::string fEGridText;
};

}  // namespace tarvik
