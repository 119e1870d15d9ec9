#include "report/variant/variant_print.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <memory>

#include "plot/circuit/circuit_diagram.h"
#include "plot/economics/fin_results.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "plot/simulation/normalised_plot.h"
#include "plot/solar/azimuth_height_plot.h"
#include "plot/storage/unavailability_plot.h"
#include "project/array/array_links.h"
#include "project/array/main_array.h"
#include "tools/ageing/aging_tool.h"
#include "project/circuit/circuit_builder.h"
#include "project/economics/carbon_balance.h"
#include "project/economics/eco_evaluation.h"
#include "project/economics/eco_report.h"
#include "project/economics/eco_variant_source.h"
#include "simulation/output/month_table_report.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/core/runtime_env.h"
#include "plot/simulation/simul_plot_paint.h"
#include "simulation/output/simul_plot.h"
#include "project/array_report/array_report.h"
#include "project/needs/needs_report.h"
#include "project/needs/user_needs.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/system/system_report.h"
#include "project/orientation/coll_plane.h"
#include "project/project/p50_p90.h"
#include "project/project/project.h"
#include "project/project/project_report.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "meteo/meteo.h"
#include "simvars/var_simul_list.h"
#include "site/horizon.h"
#include "project/variant/vcalcul.h"
#include "report/objects/scene_print.h"
#include "report/variant/cover_page.h"
#include "report/variant/ml_report_page.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "project/modulelayout/module_layout.h"
#include "shading/scene/shd_scene.h"
#include "shading/scene/shd_scene_report.h"
#include "site/geo_site.h"
#include "util/core/texts.h"
#include "report/document/block_content.h"
#include "report/document/print_block.h"
#include "report/document/table_print.h"

namespace tarvik {

namespace {

// The sections this program lays out; the others (module layout, comparisons...) wait for their objects.
bool VariantPrintBuilt(TPrintOption o) {
  switch (o) {
    case TPrintOption::proCoverPage:
    case TPrintOption::proVCSummary:
    case TPrintOption::proVCNotes:
    case TPrintOption::proVCParams:
    case TPrintOption::proVCHorizon:
    case TPrintOption::proVCShadings:
    case TPrintOption::proVCUsersNeeds:
    case TPrintOption::proVCMainRes:
    case TPrintOption::proVCLossDiagram:
    case TPrintOption::proVCPredefPlots:
    case TPrintOption::proVCCircuitDiagram:
    case TPrintOption::proVCP50P90:
    case TPrintOption::proVCEconomicEval:
    case TPrintOption::proVCFinancialBalance:
    case TPrintOption::proVCCarbonBalance:
    case TPrintOption::proVCAgingResult:
    case TPrintOption::proVCModLayoutFinalReport:
      return true;
    default:
      return false;
  }
}

// The number that names a section in the report of a failure while it is laid out.
int PrintStepOf(TPrintOption o) {
  switch (o) {
    case TPrintOption::proCoverPage: return 1;
    case TPrintOption::proVCSummary: return 2;
    case TPrintOption::proVCNotes: return 7;
    case TPrintOption::proVCParams: return 8;
    case TPrintOption::proVCHorizon: return 11;
    case TPrintOption::proVCShadings: return 12;
    case TPrintOption::proVCUsersNeeds: return 13;
    case TPrintOption::proVCMainRes: return 14;
    case TPrintOption::proVCLossDiagram: return 15;
    case TPrintOption::proVCPredefPlots:
    case TPrintOption::proVCAgingResult: return 16;
    case TPrintOption::proVCModLayoutFinalReport: return 17;
    case TPrintOption::proVCP50P90: return 18;
    case TPrintOption::proVCCircuitDiagram: return 19;
    case TPrintOption::proVCEconomicEval: return 20;
    case TPrintOption::proVCFinancialBalance: return 21;
    case TPrintOption::proVCCarbonBalance: return 22;
    default: return 0;
  }
}

}  // namespace

TPrintOptions TVariantPrint::GetPrintOptions() const { return VariantPrintOptions(fIn.Facts); }

std::string TVariantPrint::GetPrintTitle() const {
  if (fIn.Variant == nullptr) return "Variant";
  const TVCalcul& vc = *fIn.Variant;
  return VariantPrintTitle(vc.NomF, vc.Comment, vc.DateCalcul, vc.VersionSimul);
}

void TVariantPrint::InitPrintHeader(TPrint& bPrint) const {
  if (fIn.Variant == nullptr) return;
  const TVCalcul& vc = *fIn.Variant;
  // A variant not saved yet has no extension: the header a caller made from the session's file name stays.
  if (!vc.NomF.empty() || bPrint.SimDateAndVersion.empty())
    bPrint.SimDateAndVersion = VariantHeaderSimText(vc.NomF, vc.DateCalcul, vc.VersionSimul);
  // A project without a comment keeps the name its caller gave (its file's): the header names it all the same.
  if (!fIn.ProjectComment.empty()) bPrint.ProjectName = fIn.ProjectComment;
  bPrint.VariantName = vc.Comment;
}

void TVariantPrint::Print(TPrint& p, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) {
  fPrintStep = 0;
  try {
    PrintSections(p, aOpt, aParentBlock);
  } catch (const std::exception& e) {
    // The section that failed is told with the failure; the caller decides what becomes of the report.
    ReportError("PosErr = " + std::to_string(fPrintStep) + ",  " + e.what(), "TVCalcul", "Print");
    throw;
  }
}

void TVariantPrint::PrintShortForm(TPrint& p) {
  const TVCalcul& vc = *fIn.Variant;
  p.AddPage("VCalcFromML", {}, true);
  TReportBlockContent root;
  TReportBlockContent& b = root.AddChild({}, "VCalcFromML");
  // The project as its cover line names it: its name and its comment.
  b.AddLine(fIn.ProjectComment.empty() ? fIn.ProjectName : fIn.ProjectName + ": " + fIn.ProjectComment);
  b.AddLine(vc.Comment);
  PrintContentBlocks(p, root);
}

void TVariantPrint::PrintSections(TPrint& p, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) {
  TPrintOptions opts = aOpt;
  // A report asked with no section at all (the command line's report of a project whose settings choose none)
  // would be a document without a page: the summary stands in, so the results are still told.
  if (opts.Empty()) opts.Include(TPrintOption::proVCSummary);
  if (fIn.Variant == nullptr || fIn.Results == nullptr) return;
  TVCalcul& vc = *fIn.Variant;
  TVarSimulList& L = *fIn.Results;
  // The project's comment as its file beside the variant holds it: the header, cover and summary name it. The
  // project itself is left as it is (a layout changes no model: a comment the user has not saved yet stays).
  if (const std::string comment = vc.GetProjectComment(); !comment.empty()) fIn.ProjectComment = comment;
  p.ObjectsToPrint = {&vc};
  InitPrintHeader(p);
  // The short form: the project's name and comment and the variant's comment on one page, nothing else.
  if (opts.Has(TPrintOption::proVCalcFromML)) {
    PrintShortForm(p);
    return;
  }
  struct TTocEntry {
    std::string Title;
    int Page;
    std::string Dest;
  };
  std::vector<TTocEntry> toc;
  int summaryPage = 0;
  double tocY = 0;
  if (p.ShowUnitsParams && p.EnergyUnit != uiNone)
    fIn.Context.ForcedEnergyUnit = p.EnergyUnit;
  for (const TVariantReportSection& s : VariantReportSections(opts, fIn.Facts)) {
    if (!VariantPrintBuilt(s.Option)) continue;
    fPrintStep = PrintStepOf(s.Option);
    if (s.Option == TPrintOption::proCoverPage) {
      if (aParentBlock == nullptr) {
        if (p.Settings.CoverPageNumber) toc.push_back({p.Tr("CoverPage", true), 1, {}});
        PrintCover(p);
      }
      continue;
    }
    // The notes have their page only when their text holds a line.
    std::unique_ptr<TRichEditBlock> notes;
    if (s.Option == TPrintOption::proVCNotes) {
      notes = std::make_unique<TRichEditBlock>(p, "VCUserNotes", p.Tr("VariantNotes", true));
      std::string text;
      for (const std::string& line : vc.UserTextNotebook) text += line + "\n";
      if (!notes->SetTextForRichEdit(text)) continue;
    }
    // The single-line diagram adds its own page, of the diagram's sheet.
    if (s.Option == TPrintOption::proVCCircuitDiagram) {
      // Its entry is its first page: the one after the last existing when it starts.
      const int first = p.PageCount() + 1;
      if (aParentBlock == nullptr && PrintCircuitDiagram(p)) toc.push_back({s.Title, first, p.LastSectionBookmark()});
      continue;
    }
    // Inside another block (a report of several objects) the sections follow one another on the pages.
    const int page = aParentBlock != nullptr ? p.CurrentPage() : p.AddPage(s.PageName, s.Title, true);
    if (s.InTableOfContents) toc.push_back({s.Title, page, p.LastSectionBookmark()});
    TReportBlockContent root;
    switch (s.Option) {
      case TPrintOption::proVCSummary: {
        summaryPage = page;
        PrintProjectSummary(p, root);
        // The system's type and kind are its summary's headings, not boxes of their own.
        fPrintStep = 3;
        TReportBlockContent& sys = root.AddChild(p.Tr("SystemSummary"), "VCSummary");
        sys.ChildColumns = 3;
        PrintVarSummary(vc, fIn.Scene, sys);
        fPrintStep = 4;
        TReportBlockContent& res = root.AddChild(p.Tr("ResultsSummary"), "VCSummary");
        res.ChildColumns = 3;
        PrintResultSummary(L, fIn.Context, res);
        if (const TReportBlockContent* prod = res.Find("SummaryProdProducedEnergy"); prod && !prod->Lines.empty())
          fEGridText = prod->Lines.front().Value + " " + prod->Lines.front().Unit;
        PrintContentBlocks(p, root);
        fPrintStep = 5;
        tocY = p.YPos;
        break;
      }
      case TPrintOption::proVCNotes:
        notes->Print();
        break;
      case TPrintOption::proVCParams:
        PrintParams(p);
        break;
      case TPrintOption::proVCHorizon:
        if (vc.Horizon) {
          const TPlanCapteurs* plane = vc.GetPlanCapteurs();
          TReportBlockContent& h = root.AddChild(s.Title, "VCHorizon");
          h.ChildColumns = 2;
          AddHorizonReportContent(vc.Horizon->Horizon, plane != nullptr ? plane->InclPlMulti[1] : 0.0,
                                  plane != nullptr ? plane->AzimPlMulti[1] : 0.0, h);
          // The horizon line over the sun paths of the variant's site, with the limits of its plane.
          TOrientParams orient;
          if (plane != nullptr) plane->ToOrientParams(1, orient);
          const TImageSlotDrawer drawer =
              HorizonSunPathDrawer(vc.Horizon->Horizon, orient, vc.GetSiteEff());
          PrintContentBlocks(p, root, &drawer);
        }
        break;
      case TPrintOption::proVCShadings:
        // The scene's picture under its parameters' title, then its iso-shading diagrams when its tables are
        // complete.
        if (const auto* scene = dynamic_cast<const TShdScene*>(vc.ShdScene.get())) {
          TReportBlockContent& b = root.AddChild(p.Tr("NearShadingsParameter"), "VCShadings");
          b.BlockWidth = 99;
          ShdSceneReportContent(*scene, {TPrintOption::proShdScene}, b);
          // The check that frees nothing and tells nothing: a report leaves the scene's tables as they are. The
          // diagrams are drawn from the linear table, asked for whatever the simulation's mode.
          if (scene->TablesOmbrageValid(TShadingsMode(scene->SimulShadings | ShadingsModeBit(foLinear)), false)) {
            TReportBlockContent& iso = root.AddChild(p.Tr("IsoShadingsDiagram"), "VCShadings");
            iso.BlockWidth = 99;
            ShdSceneReportContent(*scene, {TPrintOption::proShdIsoShadingPlot}, iso);
          }
          const TImageSlotDrawer drawer = ScenePictureDrawer(p, *scene, fIn.ScenePictures);
          PrintContentBlocks(p, root, &drawer);
        }
        break;
      case TPrintOption::proVCUsersNeeds:
        if (vc.UserNeeds) {
          TReportBlockContent& needs = root.AddChild(s.Title, "VCUsersNeeds");
          needs.Children.push_back(NeedsReportContent(
              *vc.UserNeeds, {TPrintOption::proNeedsFullTitle, TPrintOption::proNeedsDetailedTables,
                              TPrintOption::proNeedsPlots}));
          PrintContentBlocks(p, root);
        }
        break;
      case TPrintOption::proVCMainRes:
        PrintMainResultsPage(p);
        break;
      case TPrintOption::proVCPredefPlots:
        PrintPredefGraphs(p);
        break;
      case TPrintOption::proVCP50P90:
        if (vc.P50_P90) {
          const TMeteo* met = vc.MeteoSimul.get();
          TReportBlockContent& b = root.AddChild(s.Title, "VCP50P90");
          PrintP50_P90(*vc.P50_P90, met != nullptr ? met->SourceM : std::string(),
                       met != nullptr ? met->TypeM : std::string(), vc.isP50_P90EApp(), b);
          PrintContentBlocks(p, root);
        }
        break;
      case TPrintOption::proVCEconomicEval:
      case TPrintOption::proVCFinancialBalance:
        PrintEconomics(p, s.Option == TPrintOption::proVCFinancialBalance, s.Title);
        break;
      case TPrintOption::proVCAgingResult:
        PrintAging(p, s.Title);
        break;
      case TPrintOption::proVCModLayoutFinalReport:
        if (vc.ModuleLayout) {
          // The file holds the tables' modules, not their sizes, places and orientations: the scene gives them.
          if (auto* scene = dynamic_cast<TShdScene*>(vc.ShdScene.get())) {
            TMLShdSceneLink link(*scene);
            (void)link.UpDateMLTablesFromShdScene(*vc.ModuleLayout, "Report");
          }
          TPrintBlock block(p, "VCModLayoutFinalReport", p.Tr("ModuleLayout", true));
          PrintModuleLayout(*vc.ModuleLayout, p, &block);
          vc.ModuleLayout->PaintFromPrintForm = false;
          block.Print();
        }
        break;
      case TPrintOption::proVCCarbonBalance: {
        (void)TCarbonBalance::ReadDefinitions(RuntimeEnv().DataROPath);
        TCarbonBalance carbon(&vc);
        if (!carbon.FromBlock(vc.CarbonBalance).HasFatalError()) {
          PrintCarbonBalance(carbon, root);
          PrintContentBlocks(p, root);
        }
        break;
      }
      case TPrintOption::proVCLossDiagram: {
        TPrintBlock main(p, "VCLossDiagram", s.Title);
        main.SetChildNColumns(1);
        TPrintImageBlock& img = main.CreateChildImageBlock({}, "LossDiagramImgBlock");
        TLossTree lossTree;
        TLossTreeFacts facts = fIn.Variant != nullptr ? LossTreeFactsOf(*fIn.Variant) : TLossTreeFacts{};
        // The report's own decimals of the percentages (its options), not those of the user's screen.
        facts.PCNDec = p.Settings.PercentDecimals();
        if (fIn.Variant != nullptr) LossTreeDebugChecks(*fIn.Variant, L, facts, 14);
        lossTree.Fill(L, facts);
        // The image's height: grown from 150 mm until the diagram's lines are spaced comfortably or the page's
        // room is used.
        const double room = p.DYmmPage - p.MargeBFixed - p.YPosBegPrintArea - 5 * p.Interligne - 3;
        TLossDiagramPlot sizing(lossTree, facts);
        sizing.DefaultTitle = false;  // the page is titled by its block: the diagram carries no title of its own
        const TLossDiagramPageSize size = LossDiagramPageHeight(sizing, room);
        // Compared with another variant's report, the diagram shows where its values differ from that variant's.
        TLossTree comparedTree;
        TLossTreeFacts comparedFacts;
        const bool compared = ComparedLossTree(p, comparedTree, comparedFacts);
        auto plot = std::make_shared<TLossDiagramPlot>(lossTree, facts);
        plot->DefaultTitle = false;
        plot->TitleTextSize = 14;
        if (compared) {
          plot->ComparedPlot = std::make_unique<TLossPlot>(comparedTree, comparedFacts, tPlotMode::pmNone);
          plot->ShowDifferences = p.ShowDifferences;
        }
        img.SetPlot(plot, 1, kLossDiagramWidthMm / std::max(size.Height, 1.0), img.NColInParent(), -1);
        img.SetMaxSize(55);
        main.Print();
        break;
      }
      default:
        break;
    }
  }
  // The table of contents on the summary page, once the sections' pages are known.
  fPrintStep = 23;
  // A summary alone lists its own page.
  if (summaryPage > 0) p.SummaryPageNumber = summaryPage;
  if (summaryPage > 0 && !toc.empty()) {
    const int back = p.CurrentPage();
    // Going back to the summary page sets its own paper and orientation again (a landscape page may be current).
    p.GoToPage(summaryPage);
    p.YPos = tocY;
    TPrintBlock contents(p, "TableOfContents", p.Tr("TableOfContents", true));
    contents.SetChildNColumns(1);
    contents.SetTableOfContent(true);
    contents.SetTextColumnsWidth(179, 6, 5);
    // Each entry with its own title: two sections starting on one page would otherwise both carry the first's.
    for (const TTocEntry& e : toc) contents.AddLine(e.Title, std::to_string(e.Page), {}, e.Dest);
    const int pages = p.PageCount();
    contents.Print();
    p.GoToPage(back == pages ? p.PageCount() : back);
  }
}

bool ComparedLossTree(const TPrint& aPrint, TLossTree& bTree, TLossTreeFacts& bFacts) {
  if (aPrint.ComparedPrint == nullptr || aPrint.ComparedPrint->ObjectsToPrint.empty()) return false;
  const auto* other = dynamic_cast<const TVCalcul*>(aPrint.ComparedPrint->ObjectsToPrint.front());
  if (other == nullptr || !other->VarList) return false;
  bFacts = LossTreeFactsOf(*other);
  bFacts.PCNDec = aPrint.Settings.PercentDecimals();
  bTree.Fill(*other->VarList, bFacts);
  return true;
}

TComparedEvaluation ComparedEvaluation(const TPrint& aPrint) {
  TComparedEvaluation c;
  if (!aPrint.ShowDifferences || aPrint.ComparedPrint == nullptr || aPrint.ComparedPrint->ObjectsToPrint.empty())
    return c;
  const auto* other = dynamic_cast<const TVCalcul*>(aPrint.ComparedPrint->ObjectsToPrint.front());
  if (other == nullptr || !other->isEcoEvalDefined() || other->EcoEvaluation.IsEmpty()) return c;
  // The source only reads the variant: its results and components.
  auto source = std::make_unique<TEcoVariantSource>(const_cast<TVCalcul*>(other));
  auto e = std::make_unique<TEcoEvaluation>(source.get());
  if (e->FromBlock(other->EcoEvaluation, other->GetVersion()).HasFatalError()) return c;
  // As that variant's own report gives its figures: the provisions from its components, the income over its life.
  e->UpdateResults();
  c.Source = std::move(source);
  c.Evaluation = std::move(e);
  return c;
}

namespace {
using TAHPlot = TAzimuthHeightPlot;
constexpr int kHorizonReportSunPathOptions = TAHPlot::kOptPlaneLimit | TAHPlot::kOptShedLimits | TAHPlot::kOptLegend |
                                             TAHPlot::kOptHorizonFill | TAHPlot::kOptDayPaths |
                                             TAHPlot::kOptHourLines | TAHPlot::kOptYearBand;
}  // namespace

TImageSlotDrawer HorizonSunPathDrawer(const THorizon& aHorizon, const TOrientParams& aOrient, const TGeoSite* aSite) {
  // The page may be drawn after the variant has changed or gone (a preview kept open): the diagram keeps copies.
  std::shared_ptr<TGeoSite> site;
  if (aSite != nullptr) {
    site = std::make_shared<TGeoSite>();
    site->CopyInst(*aSite);
  }
  return [aHorizon, aOrient, site](const TReportBlockContent& aSlot, TPrintImageBlock& bImage) {
    if (aSlot.Name != kHorizonSunPathSlot) return false;
    // The diagram may write its horizon: it draws a copy of its own, kept with it, and the variant's stays as it is.
    struct TSunPath {
      TSunPath(const THorizon& aH, const TOrientParams& aO, std::shared_ptr<TGeoSite> aSite)
          : Horizon(aH), Site(std::move(aSite)),
            Plot(tPlotMode::pmBitMap, {}, 60, kHorizonReportSunPathOptions, aO, Site.get(), &Horizon) {}
      THorizon Horizon;
      std::shared_ptr<TGeoSite> Site;
      TAzimuthHeightPlot Plot;
    };
    auto held = std::make_shared<TSunPath>(aHorizon, aOrient, site);
    held->Plot.HLegPlot = true;  // the sun in clock hours
    bImage.SetPlot(std::shared_ptr<TPlot>(held, &held->Plot), 1, 4.0 / 3.0, bImage.NColInParent(), -1);
    return true;
  };
}

namespace {
class THorizonPrint final : public IPrintable {
 public:
  THorizonPrint(const THorizon& aHorizon, const TOrientParams& aOrient, const TGeoSite* aSite)
      : fHorizon(aHorizon), fOrient(aOrient), fDrawer(HorizonSunPathDrawer(aHorizon, aOrient, aSite)) {}
  TPrintOptions GetPrintOptions() const override {
    return {TPrintOption::proHrzHeightDiffuseAlbedo, TPrintOption::proHrzValuesTable, TPrintOption::proHrzGraph};
  }
  std::string GetPrintTitle() const override { return T("Horizon", toCapital); }
  void Print(TPrint& p, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) override {
    const TPrintOptions opts = aOpt.Empty() ? GetPrintOptions() : aOpt;
    TReportBlockContent root;
    TReportBlockContent& h = root.AddChild(p.Tr("HorizonDef", true), "Horizon");
    AddHorizonReportContent(fHorizon, fOrient.Tilt, fOrient.Azim, h);
    std::erase_if(h.Children, [&opts](const TReportBlockContent& c) {
      const TPrintOption o = c.Name == "HorizonHeightDiffAlb" ? TPrintOption::proHrzHeightDiffuseAlbedo
                             : c.Name == "HorizonValuesTable" ? TPrintOption::proHrzValuesTable
                                                              : TPrintOption::proHrzGraph;
      return !opts.Has(o);
    });
    if (aParentBlock != nullptr) {
      FillBlockFromContent(*aParentBlock, root, &fDrawer);
      return;
    }
    p.AddPage("Horizon", p.Tr("HorizonDef", true), true);
    PrintContentBlocks(p, root, &fDrawer);
  }

 private:
  THorizon fHorizon;
  TOrientParams fOrient;
  TImageSlotDrawer fDrawer;
};
}  // namespace

std::unique_ptr<IPrintable> HorizonPrint(const THorizon& aHorizon, const TOrientParams& aOrient, const TGeoSite* aSite) {
  return std::make_unique<THorizonPrint>(aHorizon, aOrient, aSite);
}

void AddHorizonReportContent(const THorizon& aHorizon, double aTilt, double aAzimuth, TReportBlockContent& bParent) {
  constexpr double kDeg = 180 / std::numbers::pi;
  THorizon h = aHorizon;  // the factors are computed on a copy: the variant's horizon stays as it is
  h.CalculFDiffus(aTilt, aAzimuth);
  char text[32];
  const auto fixed = [&text](double v, int decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return std::string(text);
  };
  TReportBlockContent& factors = bParent.AddChild(T("HorizonHeightAver", toCapital), "HorizonHeightDiffAlb");
  factors.AddLine(T("AverageHeight"), fixed(h.HauteurMoy() * kDeg, 1), "°");
  factors.AddLine(T("Diffuse") + " (" + T("Horizontal") + ")", fixed(h.FHHDiffus, 3), {});
  factors.AddLine(T("Diffuse") + " (" + T("Plane") + ")", fixed(h.FHPDiffus, 3), {});
  factors.AddLine(T("Albedo"), fixed(h.FHPAlbedo, 3), {});
  const std::vector<THorizonPoint>& line = h.HorizonLine();
  if (line.empty()) return;
  // The line's points side by side in four pairs of columns.
  TReportBlockContent& values = bParent.AddChild(T("HorizonLineTable", toCapital), "HorizonValuesTable");
  constexpr size_t kPairs = 4;
  const size_t rows = (line.size() + kPairs - 1) / kPairs;
  std::vector<std::string> header;
  for (size_t k = 0; k < kPairs; ++k) {
    header.push_back(T("Azimuth") + " [°]");
    header.push_back(T("Height") + " [°]");
  }
  values.Table.push_back(header);
  for (size_t r = 0; r < rows; ++r) {
    std::vector<std::string> row;
    for (size_t k = 0; k < kPairs; ++k) {
      const size_t i = k * rows + r;
      row.push_back(i < line.size() ? fixed(line[i].Azimuth * kDeg, 1) : std::string());
      row.push_back(i < line.size() ? fixed(line[i].Height * kDeg, 1) : std::string());
    }
    values.Table.push_back(std::move(row));
  }
  values.BlockWidth = 99;
  // The horizon line's graph is the sun-path diagram with the line over it (HorizonSunPathDrawer draws it).
  TReportBlockContent& graph = bParent.AddChild(T("HorizonLineGraph", toCapital), kHorizonSunPathSlot);
  graph.BlockWidth = 99;
  graph.Image = TReportImageSlot{};
  graph.Image->AspectRatio = 4.0 / 3.0;
  graph.Image->ColumnsInParent = 99;
}

void TVariantPrint::PrintProjectSummary(TPrint& p, TReportBlockContent& bRoot) {
  TVCalcul& vc = *fIn.Variant;
  TReportBlockContent& b = bRoot.AddChild(p.Tr("ProjectSummary", true), "PrjSummary");
  b.ChildColumns = 3;
  // The project prints the site and the meteo data the run used.
  if (vc.Projet) {
    const TGeoSite* site = vc.GetSiteEff();
    ProjectReportSection(*vc.Projet, site != nullptr ? *site : vc.Projet->SitePrj,
                         fIn.Meteo != nullptr ? fIn.Meteo
                         : vc.MeteoSimul      ? vc.MeteoSimul.get()
                                              : vc.Projet->MeteoPrj.get(),
                         {TPrintOption::proPrjSiteNameAndCountryOnly, TPrintOption::proPrjLocation,
                          TPrintOption::proPrjAlbedo, TPrintOption::proPrjMeteoFileName},
                         &b);
  }
  const TDate from = fIn.Normalised.DateDebS, to = fIn.Normalised.DateFinS;
  if (from != kDefaultDate || to != kDefaultDate) {
    auto met = std::find_if(b.Children.begin(), b.Children.end(),
                            [](const TReportBlockContent& c) { return c.Name == "PrjMetData"; });
    TReportBlockContent& period = met != b.Children.end() ? *met : b.AddChild(p.Tr("MeteoData", true), "PrjMetData");
    // One text: the block is a third of the page wide, too narrow for a title and a value side by side.
    period.AddLine(p.Tr("SimulatedPeriod", true) + ": " + SimulatedPeriodText(from, to));
  }
}

std::string VariantSimulationText(const TVCalcul& aVariant) {
  if (aVariant.DateCalcul == kDefaultDate) return {};
  const std::string date = DateStr(aVariant.DateCalcul, "dd/mm/yy hh:nn");
  if (aVariant.VersionSimul.IsNewerThan(0, 0, 0))
    return T("SimOnXXWithVerXX", {date, aVariant.VersionSimul.ToString(3)});
  return T("SimOnXX", {date});
}

std::string VariantReportTitle(const TVariantPrintInputs& aIn) {
  const std::string project = aIn.ProjectComment.empty() ? aIn.ProjectName : aIn.ProjectComment;
  const std::string variant = aIn.Variant != nullptr ? aIn.Variant->Comment : std::string();
  if (project.empty() || variant.empty()) return project + variant;
  return project + " - " + variant;
}

std::string SimulatedPeriodText(const TDate& aFrom, const TDate& aTo) {
  // Generic meteo data have no year of their own (90): the dates are written without it.
  const bool generic = aFrom.Year == 90 && aTo.Year == 90;
  const char* format = generic ? "dd/mm" : "dd/mm/yy";
  std::string text = T("Date1ToDate2", {DateStr(aFrom, format), DateStr(aTo, format)});
  if (generic) text += " (" + T("GenericMeteoData") + ")";
  return text;
}

void TVariantPrint::PrintParams(TPrint& p) {
  TVCalcul& vc = *fIn.Variant;
  TMainArray* array = vc.GetMainArray();
  TReportBlockContent root;
  // Each section a main block of three columns (unless its printer asks for others).
  auto section = [&root](std::string aTitle, std::string aName) -> TReportBlockContent& {
    TReportBlockContent& b = root.AddChild(std::move(aTitle), std::move(aName));
    b.ChildColumns = 3;
    return b;
  };
  if (fIn.Context.SystemKind == stPumping) {
    PrintGeneralSimParamPumping(vc, fIn.Scene, section(p.Tr("GeneralParameters"), "VCSimParams"));
    PrintGeneralPVCharacPumping(vc, section(p.Tr("PVArrayAndPump"), "VCPVCharac"));
    if (array != nullptr) PrintLossFactors(*array, section(p.Tr("SystemLosses"), "VCLossCharac"));
  } else {
    PrintGeneralSimParameters(vc, fIn.Scene, section(p.Tr("GeneralParameters"), "VCSimParams"));
    TReportBlockContent& pv = section(p.Tr("PVArrayCharacteristics"), "VCPVCharac");
    PrintGeneralPVCharac(vc, pv);
    if (array != nullptr) {
      PrintLossFactors(*array, section(p.Tr("ArrayLosses"), "VCArrayLossCharac"));
      if (!array->IsDCLossGlobal())
        PrintDCWiringLosses(*array, section(p.Tr("BatchParDCWiringLoss"), "VCDCWiringLosses"));
    }
    if (vc.Systeme && (vc.Systeme->UsesAuxiliaries() || vc.Systeme->UnavTotDuration > 0.001))
      PrintSystem(*vc.Systeme, {TPrintOption::proSysAuxiliaries, TPrintOption::proSysUnavailability},
                  &section(p.Tr("SystemLosses"), "VCSystemLosses"));
    if (array != nullptr && array->IsResACDefined()) {
      PrintACWiringLosses(*array, section(p.Tr("BatchParACWiringLoss"), "VCACWiringLosses"));
      if (array->HasMVTransfoGlob() >= 1 || array->IsHVTransfoDefined())
        PrintACTransfoLosses(*array, section(p.Tr("ACLossesInTransfo"), "VCACTransfoLosses"));
    }
  }
  // A section whose object printed nothing is left out.
  std::erase_if(root.Children, [](const TReportBlockContent& c) { return c.Lines.empty() && c.Children.empty(); });
  // The grid outages are drawn by their own calendar plot, from the storage's outages at print time.
  const TUnavailability* outages = vc.GridStorage != nullptr ? vc.GridStorage->Unavail() : nullptr;
  const TImageSlotDrawer drawer = [outages](const TReportBlockContent& aSlot, TPrintImageBlock& bImage) {
    if (aSlot.Name != "VCSysGridBattUnavailPlot" || outages == nullptr) return false;
    bImage.SetPlot(std::make_shared<TUnavailabilityPlot>(tPlotMode::pmPrint, outages), 1,
                   aSlot.Image && aSlot.Image->AspectRatio > 0 ? aSlot.Image->AspectRatio : 4.0 / 3.0,
                   bImage.NColInParent(), -1);
    return true;
  };
  PrintContentBlocks(p, root, &drawer);
}

namespace {

// The yearly financial table as the economic dialog draws it, in its image block: its headers wrapped on two
// lines in their columns, the whole at aScale of the block's width (a long project's rows kept to the page).
void DrawFinResultsTable(TEcoEvaluation& e, const TFinInputs& aIn, double aScale, TPrintImageBlock& bImage) {
  auto table = std::make_shared<TFinResultsTab>(tmPrint, 690, 300, e, aIn, false);
  const double scale = aScale > 0 && aScale < 1 ? aScale : 1.0;
  const double ratio = table->HClient > 0 ? static_cast<double>(table->WClient) / table->HClient : 1.0;
  bImage.SetTable(table, scale, ratio / scale, bImage.NColInParent(), bImage.ImageMargin());
}

}  // namespace

void TVariantPrint::PrintEconomics(TPrint& p, bool aFinancial, const std::string& aTitle) {
  TVCalcul& vc = *fIn.Variant;
  // The evaluation as the run left it in the variant, its income over the project life from the results.
  TEcoVariantSource source(&vc);
  TEcoEvaluation e(&source);
  if (e.FromBlock(vc.EcoEvaluation, vc.GetVersion()).HasFatalError()) return;
  TReportBlockContent root;
  if (aFinancial) {
    TEcoReportFacts facts;
    facts.UsesSelfConsumption = source.UsesSelfConsumption();
    facts.SelfConsumptionDefined = source.SelfConsumptionDefined();
    const TGeoSite* site = vc.GetSiteEff();
    facts.Northern = site == nullptr || !(site->Latitude < 0);
    TReportBlockContent& b = root.AddChild(aTitle, "VCFinancialBalance");
    const TComparedEvaluation compared = ComparedEvaluation(p);
    PrintFinancialResults(e, facts, b, compared.Evaluation.get());
    TFinInputs fin;
    fin.SelfConsumptionDefined = facts.SelfConsumptionDefined;
    fin.UsesSelfConsumption = facts.UsesSelfConsumption;
    fin.SystemKind = e.Source != nullptr ? e.Source->SystemType() : stNone;
    fin.Compared = compared.Evaluation.get();
    const TImageSlotDrawer drawer = [&e, fin](const TReportBlockContent& aSlot, TPrintImageBlock& bImage) {
      if (aSlot.Name != "EcoDetailedTable" || !aSlot.Image) return false;
      DrawFinResultsTable(e, fin, aSlot.Image->Scale, bImage);
      return true;
    };
    PrintContentBlocks(p, root, &drawer);
    return;
  }
  e.UpdateResults();
  TPrintBlock top(p, "VCEconomicEval", T("CostOfTheSystem"));
  top.SetChildNColumns(1);
  TEcoEvaluationPrint(e).Print(p, {}, &top);
  top.Print();
  p.YPos += 0.5 * p.Interligne;
}

void TEcoEvaluationPrint::Print(TPrint& aPrint, const TPrintOptions&, TPrintBlock* aParentBlock) {
  const TComparedEvaluation compared = ComparedEvaluation(aPrint);
  TReportBlockContent section;
  EcoCostSection(fEval, section, compared.Evaluation.get());
  if (aParentBlock != nullptr) {
    FillBlockFromContent(*aParentBlock, section);
    return;
  }
  // Printed alone, the evaluation starts the report's first page.
  if (aPrint.PageCount() == 0) aPrint.AddPage("VCEconomicEval", {}, true);
  TPrintBlock top(aPrint, "VCEconomicEval", T("CostOfTheSystem"));
  top.SetChildNColumns(1);
  FillBlockFromContent(top, section);
  top.Print();
}

void SetVariantPrintAging(TVariantPrintInputs& bIn, const TAgingTool* aTool) {
  if (aTool == nullptr) aTool = bIn.StoredAging.get();
  bIn.Aging = aTool != nullptr && aTool->HasValidResults() ? aTool : nullptr;
  bIn.Facts.HasAgingTool = bIn.Aging != nullptr;
  // The report shows the variables and the unit the study's table was shown with.
  if (bIn.Aging != nullptr) bIn.AgingDisplay = AgingDisplayOf(*bIn.Aging);
}

void TVariantPrint::PrintAging(TPrint& p, const std::string& aTitle) {
  if (fIn.Aging == nullptr) return;
  const TAgingTool& tool = *fIn.Aging;
  // The study's own degradation parameters, else the array's.
  const TAgeingModel* model = dynamic_cast<const TAgeingModel*>(tool.Aging());
  if (model == nullptr)
    if (const TMainArray* array = fIn.Variant->GetMainArray(); array != nullptr)
      model = dynamic_cast<const TAgeingModel*>(array->Ageing.get());
  const bool tablesHere = tool.fNYearsSimul <= 20;
  TReportBlockContent root;
  TPrintOptions first{TPrintOption::proAgingParams, TPrintOption::proAgingGraphs};
  if (tablesHere) first.Include(TPrintOption::proAgingTable);
  AgingReportContent(tool, model, fIn.AgingDisplay, first, root.AddChild(aTitle, "VCAgingResult"));
  PrintContentBlocks(p, root);
  if (tablesHere) return;
  // The table's own page has no title: the reader's outline lists it as the study's next page.
  p.AddPage("VCAgingResult2", {}, true);
  TReportBlockContent second;
  AgingReportContent(tool, model, fIn.AgingDisplay, {TPrintOption::proAgingParams, TPrintOption::proAgingTable},
                     second.AddChild(aTitle, "VCAgingResult2"));
  PrintContentBlocks(p, second);
}

void TVariantPrint::PrintPredefGraphs(TPrint& p) {
  if (fIn.Plots == nullptr) return;
  TPrintBlock main(p, "VCPredefPlot", p.Tr("PredefGraphs"));
  main.SetChildNColumns(1);
  const double width = p.DXmmPage - p.MargeG - p.MargeD;
  const TSimulPlotPaintContext ctx{.MeteoWithoutYear = fIn.Normalised.MeteoWithoutYear};
  // The plots are made as pictures (pmBitMap), not bound to a printer page (pmPrint): the page's image block draws
  // them through RenderPicture at 600 dpi, which paints nothing for a plot already printing on a page.
  for (int n = 1; n <= fIn.Plots->Count(); ++n) {
    const TSimulPlot* plot = fIn.Plots->SimulPlot(n);
    if (plot == nullptr || !ShowsAmongPredefGraphs(*plot)) continue;
    std::shared_ptr<TPlotCourbe> picture;
    if (plot->PlotType == tPlotType::ptVarNorm) {
      // The normalised plots are drawn from the monthly results by their place in the list: 1 to 3 the reference
      // energy, the yields and the loss factors, 4 the performance ratio; there is no other kind.
      if (n > 4) continue;
      // The fourth shows the performance ratio the results stored.
      auto norm = n == 4 ? std::make_shared<TPerformanceRatioPlot>(*fIn.Results, fIn.Normalised, false, tPlotMode::pmBitMap)
                         : std::make_shared<TVarNormaliseePlot>(*fIn.Results, fIn.Normalised, n, false,
                                                                tPlotMode::pmBitMap);
      norm->VarAccPl = vaMonth;
      SetPredefGraphLayout(*norm, width);
      if (fIn.Variant != nullptr) fIn.Variant->NoSimulPlot = static_cast<uint8_t>(n);
      picture = std::move(norm);
    } else {
      picture.reset(PredefGraphPlot(*plot, width, ctx, tPlotMode::pmBitMap).release());
    }
    if (!picture) continue;
    TPrintImageBlock& img = main.CreateChildImageBlock(plot->Comment, "VCSpecialGraphs");
    img.SetPlot(picture, 1, kPredefGraphAspect, img.NColInParent(), -1);
  }
  main.Print();
}

void TVariantPrint::PrintMainResultsPage(TPrint& p) {
  TVCalcul& vc = *fIn.Variant;
  TVarSimulList& L = *fIn.Results;
  TReportBlockContent root;
  PrintMainResults(L, fIn.Context, root);
  // The economics when the evaluation holds investment costs and passes its check.
  bool economics = false;
  if (fIn.Facts.EcoEvalValid) {
    TEcoVariantSource source(&vc);
    TEcoEvaluation e(&source);
    if (!e.FromBlock(vc.EcoEvaluation, vc.GetVersion()).HasFatalError()) {
      const tErrorRec check = e.VerifyEvaluation();
      if (TEcoEvaluation::IndicatorsMeaningful(check)) {
        const double hours = L.Contains(viTMeas) ? L.ValueN(viTMeas, 14, vaYear, uiNone, 1.0) : 8760.0;
        PrintEcoMainResults(e, fIn.Context.PNomPV, 8760 / std::max(hours, 24.0), root);
        economics = true;
      }
    }
  }
  if (!economics && !fIn.Context.PxxMainResults) root.AddChild({}, "LineSeparator");
  // The normalised productions and performance ratio side by side, the monthly table and its legend under them.
  TProdTableInputs table;
  table.SystemKind = fIn.Context.SystemKind;
  table.Columns7To10 = {vc.TableCol_7, vc.TableCol_8, vc.TableCol_9, vc.TableCol_10};
  // The kind's table as the variant sets it by default for its context (its storage, self-consumption and
  // concentrating array), its free columns then put in.
  vc.SetContextMonthTables(true);
  table.VariantTables = &vc.MonthTables;
  if (const TMainArray* array = vc.GetMainArray()) table.Concentrating = array->IsConcentrating();
  table.EconomicsShown = economics;
  PrintProdPlotAndTable(L, table, root);
  TReportBlockContent& plots = root.Children.back();
  std::vector<TReportBlockContent> slots(2);
  for (auto& [slot, title, name] : {std::tuple{&slots[0], "NormalizedProductionsPerKWp", "ProdNormalized"},
                                     std::tuple{&slots[1], "PerformanceRatioPR", "ProdPR"}}) {
    slot->Title = p.Tr(title);
    slot->Name = name;
    slot->BlockWidth = 1;
    TReportImageSlot image;
    image.AspectRatio = 1.8;
    image.Scale = 0.8;
    image.ColumnsInParent = 1;
    slot->Image = std::move(image);
  }
  plots.Children.insert(plots.Children.begin(), std::make_move_iterator(slots.begin()),
                        std::make_move_iterator(slots.end()));
  TVarSimulList* results = fIn.Results;
  const TNormalisedInputs norm = fIn.Normalised;
  const TImageSlotDrawer drawer = [results, norm](const TReportBlockContent& aSlot, TPrintImageBlock& bImage) {
    const int kind = aSlot.Name == "ProdNormalized" ? 2 : aSlot.Name == "ProdPR" ? 4 : 0;
    if (kind == 0) return false;
    // The image block carries the title; the plot is drawn at the slot's scale, as on a screen wider than the
    // half page, so that its legend keeps to its frame.
    bImage.SetPlot(std::make_shared<TVarNormaliseePlot>(*results, norm, kind, false), aSlot.Image->Scale,
                   aSlot.Image->AspectRatio, bImage.NColInParent(), -1);
    return true;
  };
  PrintContentBlocks(p, root, &drawer);
}

bool TVariantPrint::PrintCircuitDiagram(TPrint& p) {
  TMainArray* array = fIn.Variant->GetMainArray();
  if (array == nullptr || array->SystemCircuit == nullptr) return false;
  WriteLogMsg("Printing single line diagram", "TVCalcul", "Print", ltNorm);
  TCircuitBuilder builder(array);
  if (builder.Circuit() == nullptr) return false;
  // The report's sheet is A4; the user's paper for the diagram stays as chosen. What the refresh changed or found
  // is the circuit dialog's to tell.
  const tPaperFormat format = builder.GetPaperFormat();
  builder.SetPaperFormat(pfA4);
  const std::unique_ptr<TCircuitDiagram> built = TCircuitDiagram::Build(builder);
  builder.SetPaperFormat(format);
  TCircuitDiagram& diagram = *built;
  diagram.Title = p.Tr("SingleLineDiagram", true);
  TCircuitTitleBlock& tb = diagram.TitleBlock;
  SetCircuitTitleTexts(tb, fIn.ProjectName, fIn.ProjectComment, fIn.Variant->NomF, fIn.Variant->Comment,
                       GetTDateNow());
  // The author the report's own headers name when its settings give none, so the sheet agrees with the report's
  // other pages.
  tb.Author = !p.Settings.FirstCommentText.empty() ? p.Settings.FirstCommentText : p.FirstCommentSource();
  if (p.Settings.HeaderShowLogo) tb.Logo = p.Picture(p.HeaderLogoFile);
  const std::string error = p.Tr("SLDiag_DisplayError", true);
  p.SendToDictionnary(p.GetUniqueTextKey("VCCircuitDiagram"), diagram.Title);
  p.GeneralTitle = diagram.Title;
  // The sheet is a page of its own paper, without the report's header nor page number: it has its own frame and
  // title block, as the circuit dialog prints it.
  const TCircuitDiagram& d = diagram;
  p.AddImagePage(
      [&d, &error](TPlotCanvas& cv) {
        if (d.Nodes().empty()) {
          // Nothing to draw: the page says so in red, in the middle.
          cv.Font.Size = 7;
          cv.Font.Color = 0x0000FF;
          const TTextSize ts = cv.TextExtent(error);
          cv.TextOut(cv.Width() / 2 - ts.Width / 2, cv.Height() / 2 - ts.Height / 2, error, 0);
        } else {
          d.Draw(cv, std::min(cv.Width() / d.SheetWidth(), cv.Height() / d.SheetHeight()));
        }
      },
      "VCCircuitDiagram", d.SheetWidth(), d.SheetHeight(), false);
  p.GeneralTitle.clear();
  return true;
}

void TVariantPrint::PrintCover(TPrint& p) {
  TVCalcul& vc = *fIn.Variant;
  TReportBlockContent summary;
  PrintVarSummary(vc, fIn.Scene, summary);
  TCoverPage cover;
  if (const TReportBlockContent* t = summary.Find("SystemType")) cover.SystemTypeStr = t->Title;
  cover.SystemPJNameStr = fIn.ProjectComment.empty() ? fIn.ProjectName : fIn.ProjectName + ": " + fIn.ProjectComment;
  // The variant's own name for its cover when it asks for one.
  cover.SystemVCNameStr = vc.CoverPageCustomVCName ? vc.CoverPageVCNameText : p.Tr("Variant", true) + ": " + vc.Comment;
  cover.SystemKindStr = vc.SystemKindString;
  // The array's power for the kinds that have one (grid, DC grid, stand-alone, pumping), its unit scaled to its
  // size. The text has no place for the value: it follows the caption.
  const tSystemType kind = vc.GetSystemType();
  if (kind >= stGrid && kind <= stPumping && fIn.Context.PNomPV > 0)
    cover.SystemPowerStr = p.Tr("SystemPower", true) + ": " + EnergyPowerStr(2, 2, fIn.Context.PNomPV);
  if (const TGeoSite* site = vc.GetSiteEff(); site != nullptr && !site->SiteName.empty())
    cover.SystemLocationStr = site->Country.empty() ? site->SiteName : site->SiteName + " - " + site->Country;
  cover.Client = fIn.Client;
  cover.User = fIn.User;
  cover.Print(p, {}, nullptr);
}

}  // namespace tarvik
