#include "report/objects/object_print.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>
#include <vector>

#include "base/objects/obj_pv.h"
#include "components/converters/converter_report.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pumping/pump_controller_report.h"
#include "components/pumping/pump_report.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/pv_module_report.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "components/storage/storage_report.h"
#include "meteo/meteo.h"
#include "meteo/meteo_mens.h"
#include "meteo/meteo_transp.h"
#include "meteo/synth_generator.h"
#include "plot/engine/plot_base.h"
#include "plot/presizing/presizing_plots.h"
#include "plot/presizing/presizing_report.h"
#include "plot/solar/azimuth_height_plot.h"
#include "plot/solar/meteo_mens_report.h"
#include "plot/meteo/meteo_plot.h"
#include "plot/meteo/meteo_report.h"
#include "plot/meteo/meteo_table.h"
#include "plot/tables/table_canvas.h"
#include "project/orientation/orientation_report.h"
#include "project/project/project_report.h"
#include "project/system/system.h"
#include "report/document/block_content.h"
#include "report/document/print.h"
#include "report/document/print_block.h"
#include "report/document/table_print.h"
#include "report/objects/scene_print.h"
#include "shading/scene/shd_scene.h"
#include "site/geo_site.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"
#include "tools/presizing/presizing_economics.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

using TMake = std::function<TReportBlockContent(const TPrintOptions&)>;

// The blocks of that stored name, depth first.
void BlocksNamed(TReportBlockContent& b, std::string_view aName, std::vector<TReportBlockContent*>& bOut) {
  if (b.Name == aName) bOut.push_back(&b);
  for (TReportBlockContent& c : b.Children) BlocksNamed(c, aName, bOut);
}

// Each table into the block of its name that holds it (the k-th table of a name into the k-th block of that
// name): the block becomes a report table laid out on the page's width and drawn across its parent, its first
// aHeaderLines rows its header, so that its columns take the widths their texts ask and those past the width go to
// a band below.
void PlaceTable(TReportBlockContent& aRoot, std::string_view aName, std::vector<std::vector<std::string>> aRows,
                std::vector<std::pair<std::string, int>>& bUsed, int aHeaderLines = 1) {
  int k = 0;
  for (auto& [name, n] : bUsed)
    if (name == aName) k = n++;
  if (k == 0) bUsed.emplace_back(std::string(aName), 1);
  std::vector<TReportBlockContent*> holders;
  BlocksNamed(aRoot, aName, holders);
  if (static_cast<size_t>(k) >= holders.size()) return;
  TReportBlockContent& h = *holders[static_cast<size_t>(k)];
  h.Image.reset();
  h.Table = std::move(aRows);
  h.DrawTableAsReportTable(aHeaderLines);
}

class TObjectPrint final : public IPrintable {
 public:
  TObjectPrint(std::string aSection, std::string aTitle, TPrintOptions aDefaults, TMake aMake,
               TImageSlotDrawer aDrawer = {})
      : fSection(std::move(aSection)), fTitle(std::move(aTitle)), fDefaults(aDefaults), fMake(std::move(aMake)),
        fDrawer(std::move(aDrawer)) {
    // The object's report opens its own page: the report's new page before it would stay empty.
    fDefaults.Exclude(TPrintOption::proGlbNewPage);
  }
  TPrintOptions GetPrintOptions() const override { return fDefaults; }
  std::string GetPrintTitle() const override { return fTitle; }
  void Print(TPrint& p, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) override {
    const TReportBlockContent content = fMake(aOpt.Empty() ? fDefaults : aOpt);
    const TImageSlotDrawer* drawer = fDrawer ? &fDrawer : nullptr;
    if (aParentBlock != nullptr) {
      FillBlockFromContent(*aParentBlock, content, drawer);
      return;
    }
    p.AddPage(fSection, fTitle, true);
    if (fBlocksOfItsOwn)
      PrintContentBlocks(p, content, drawer);
    else
      PrintContentBlock(p, content, drawer);
  }
  // The content's children are the object's blocks: alone they are printed as blocks of their own (no frame
  // around them); inside a parent's block they become its children.
  void SetBlocksOfItsOwn() { fBlocksOfItsOwn = true; }

 private:
  std::string fSection, fTitle;
  TPrintOptions fDefaults;
  TMake fMake;
  TImageSlotDrawer fDrawer;
  bool fBlocksOfItsOwn = false;
};

TPrintOptions ObjectDefaults() {
  return {TPrintOption::proObjNameAndComment, TPrintOption::proObjFileNameAndDate};
}

std::unique_ptr<IPrintable> ModulePrint(TPVModule& m) {
  return std::make_unique<TObjectPrint>("PVModule", T("PVModule", toCapital), m.GetPrintOptions(),
                                        [&m](const TPrintOptions& aOpt) { return PVModuleReportContent(m, aOpt); });
}

std::unique_ptr<IPrintable> InverterPrint(TGridInverter& inv) {
  return std::make_unique<TObjectPrint>("Inverter", T("Inverter", toCapital), GridInverterPrintOptions(inv),
                                        [&inv](const TPrintOptions& aOpt) {
                                          TInverterReport r = GridInverterReportContent(inv, aOpt);
                                          if (r.Effic3V) {
                                            const TEffic3VTable& t = *r.Effic3V;
                                            std::vector<std::vector<std::string>> rows{
                                                {t.Header1.begin(), t.Header1.end()},
                                                {t.Header2.begin(), t.Header2.end()}};
                                            for (const auto& row : t.Rows) rows.emplace_back(row.begin(), row.end());
                                            std::vector<std::pair<std::string, int>> used;
                                            PlaceTable(r.Block, "InvGridEffic3V", std::move(rows), used, 2);
                                          }
                                          return r.Block;
                                        });
}

std::unique_ptr<IPrintable> PumpPrint(TPump& pump) {
  return std::make_unique<TObjectPrint>("Pump", T("Pump", toCapital), PumpPrintOptions(pump),
                                        [&pump](const TPrintOptions& aOpt) {
                                          TPumpReport r = PumpReportContent(pump, aOpt);
                                          std::vector<std::pair<std::string, int>> used;
                                          for (TPumpReportTable& t : r.Tables) {
                                            std::vector<std::vector<std::string>> rows{t.Header};
                                            for (auto& row : t.Rows) rows.push_back(std::move(row));
                                            PlaceTable(r.Block, t.Name, std::move(rows), used);
                                          }
                                          return r.Block;
                                        });
}

TReportBlockContent StorageBlock(TStorageReport r) {
  std::vector<std::pair<std::string, int>> used;
  for (const TStorageReportTable& t : r.Tables) {
    std::vector<std::vector<std::string>> rows{{t.Header.begin(), t.Header.end()}};
    for (const auto& row : t.Rows) rows.emplace_back(row.begin(), row.end());
    PlaceTable(r.Block, t.Name, std::move(rows), used);
  }
  return std::move(r.Block);
}

// The site's monthly values (irradiation in kWh/m2 a month) as a table block, with proSitMensValues; with
// proSitKtValues the clearness index of each month and with proSitETValues the extraterrestrial irradiation
// beside them. Nothing when the site has no monthly global.
void AddSiteMonthlyValues(TReportBlockContent& aParent, const TGeoSite& s, const TPrintOptions& aOpt) {
  if (!aOpt.Has(TPrintOption::proSitMensValues) || !s.isGlobMDefined()) return;
  const bool kt = aOpt.Has(TPrintOption::proSitKtValues), et = aOpt.Has(TPrintOption::proSitETValues);
  // The extraterrestrial values depend on the latitude only: a site that has not computed them gets them on a
  // copy, so that printing changes nothing of it.
  TGeoSite extra;
  extra.Latitude = s.Latitude;
  if ((kt || et) && !s.GetSiteOption(lgoExtraTerrMDef)) TGenerSynthe::CalculExtraTerrMensuels(extra);
  const TMonthlyRow& ext = s.GetSiteOption(lgoExtraTerrMDef) ? s.ExtraterrM : extra.ExtraterrM;
  TReportBlockContent& b = aParent.AddChild(T("MonthlyValues", toCapital), "SiteMonthlyValues");
  b.BlockWidth = 99;
  const std::string irr = " [" + TUnits::UName(uikWh_m2) + "]";
  std::vector<std::string> head{T("Month", toCapital), "GlobHor" + irr};
  if (s.isDiffusMDefined()) head.push_back("DiffHor" + irr);
  if (s.isTempMDefined()) head.push_back("T_Amb [" + TUnits::UName(uiDegC) + "]");
  if (s.GetSiteOption(lgoWindMDef)) head.push_back("WindVel [" + TUnits::UName(uim_s) + "]");
  if (kt) head.push_back("KT");
  if (et) head.push_back("GlobExt" + irr);
  b.Table.push_back(head);
  constexpr double kMJToKWh = 1 / 3.6;
  for (int m = 1; m <= 13; ++m) {
    const auto k = static_cast<size_t>(m);
    std::vector<std::string> row{m <= 12 ? MonthName(m, 1, true) : T("Year", toCapital),
                                 ReStr(s.GlobalM[k] * kMJToKWh, 0, 1)};
    if (s.isDiffusMDefined()) row.push_back(ReStr(s.DiffusM[k] * kMJToKWh, 0, 1));
    if (s.isTempMDefined()) row.push_back(ReStr(s.TempM[k], 0, 1));
    if (s.GetSiteOption(lgoWindMDef)) row.push_back(ReStr(s.VitVentM[k], 0, 1));
    if (kt) row.push_back(ext[k] > 0.01 ? ReStr(s.GlobalM[k] / ext[k], 0, 3) : std::string());
    if (et) row.push_back(ReStr(ext[k] * kMJToKWh, 0, 1));
    b.Table.push_back(std::move(row));
  }
}

// The meteo tables and the daily graph are views made from the meteo object when the page is drawn.
std::unique_ptr<IPrintable> MeteoPrint(TMeteo& m) {
  TPrintOptions o = ObjectDefaults();
  // The hour table is printed when asked for, not by default: it runs from the data's first hour, so a print the
  // user limited to a few days would take the year's first hours along.
  for (TPrintOption x : {TPrintOption::proMetSiteName, TPrintOption::proMetSiteLocation,
                         TPrintOption::proMetSiteHour, TPrintOption::proMetSourceFileCarac,
                         TPrintOption::proMetMonthTable, TPrintOption::proMetDayGraph})
    o.Include(x);
  auto make = [&m](const TPrintOptions& aOpt) {
    TMeteoPrintOptions mo;
    mo.FileNameAndDate = aOpt.Has(TPrintOption::proObjFileNameAndDate);
    mo.SiteName = aOpt.Has(TPrintOption::proMetSiteName);
    mo.SiteLocation = aOpt.Has(TPrintOption::proMetSiteLocation);
    mo.SiteHour = aOpt.Has(TPrintOption::proMetSiteHour);
    mo.SourceFileCarac = aOpt.Has(TPrintOption::proMetSourceFileCarac);
    mo.MonthTable = aOpt.Has(TPrintOption::proMetMonthTable);
    mo.DayGraph = aOpt.Has(TPrintOption::proMetDayGraph);
    mo.HourTable = aOpt.Has(TPrintOption::proMetHourTable);
    TReportBlockContent main = MeteoReportContent(m, mo);
    // Synthetic data are described by the monthly values they were generated from: the site prints them into the
    // source block.
    if (mo.SourceFileCarac && m.isSynthetic())
      for (TReportBlockContent& c : main.Children)
        if (c.Name == "MetSourceFileCarac")
          AddSiteMonthlyValues(c, m.SiteMet,
                               {TPrintOption::proSitMensValues, TPrintOption::proSitKtValues,
                                TPrintOption::proSitETValues});
    return main;
  };
  TImageSlotDrawer drawer = [&m](const TReportBlockContent& aSlot, TPrintImageBlock& bImage) {
    if (aSlot.Name == "MetDayGraph") {
      bImage.SetPlot(MakeMeteoReportPlot(m), 1,
                     aSlot.Image && aSlot.Image->AspectRatio > 0 ? aSlot.Image->AspectRatio : 1.3333,
                     bImage.NColInParent(), -1);
      return true;
    }
    // The table is a picture of the block here: it is drawn into the slot's own box, which the block's layout
    // places and sizes; the table's print would put it on the page outside the block.
    std::shared_ptr<TMeteoTab> table(MakeMeteoReportTable(m, aSlot.Name).release());
    if (!table) return false;
    const double ratio = table->HClient > 0 ? static_cast<double>(table->WClient) / table->HClient : 2.3;
    bImage.SetTable(table, 1, ratio, bImage.NColInParent(), -1);
    return true;
  };
  return std::make_unique<TObjectPrint>("Meteo", T("MeteoData", toCapital), o, make, std::move(drawer));
}

// A site as its dialog prints it: name, location, albedo, its monthly values (irradiation in kWh/m2 a month) and
// its sun paths, drawn when the page is.
// The collector plane's section "PVFieldOrientation": a child block of a parent's block, or alone a block of its
// own; the plane's default options (the site, the orientation and the models).
std::unique_ptr<IPrintable> PlanePrint(TPlanCapteurs& aPlane) {
  auto print = std::make_unique<TObjectPrint>("PVFieldOrientation", T("PVFieldOrientation"), PlaneGetPrintOptions(),
                                              [&aPlane](const TPrintOptions& aOpt) {
                                                TReportBlockContent root;
                                                root.Children.push_back(OrientationReportSection(aPlane, aOpt));
                                                return root;
                                              });
  print->SetBlocksOfItsOwn();
  return print;
}

// The project's section: its blocks (site, albedo, meteo data) into a parent's block, or alone into a block
// "PrjSummary" titled "ProjectSummary".
std::unique_ptr<IPrintable> ProjectPrint(TProjet& aProject) {
  TPrintOptions o = ObjectDefaults();
  for (TPrintOption x : {TPrintOption::proPrjSiteNameAndCountryOnly, TPrintOption::proPrjLocation,
                         TPrintOption::proPrjAlbedo, TPrintOption::proPrjMeteoFileName})
    o.Include(x);
  return std::make_unique<TObjectPrint>("ProjectSummary", T("ProjectSummary"), o,
                                        [&aProject](const TPrintOptions& aOpt) {
                                          return ProjectReportSection(aProject, aOpt);
                                        });
}

std::unique_ptr<IPrintable> SitePrint(TGeoSite& s) {
  TPrintOptions o = ObjectDefaults();
  for (TPrintOption x : {TPrintOption::proSitLocation, TPrintOption::proSitAlbedo, TPrintOption::proSitMensValues,
                         TPrintOption::proSitSunPath})
    o.Include(x);
  auto make = [&s](const TPrintOptions& aOpt) {
    TReportBlockContent root;
    root.Name = "GeoSite";
    AddSiteReportContent(root, s, aOpt);
    AddSiteMonthlyValues(root, s, aOpt);
    if (aOpt.Has(TPrintOption::proSitSunPath)) {
      TReportBlockContent& b = root.AddChild(ReplaceAll(T("SolarPathsAt"), "XX", s.SiteName), "SiteSunPath");
      b.BlockWidth = 99;
      b.Image = TReportImageSlot{};
      b.Image->AspectRatio = 4.0 / 3.0;
      b.Image->ColumnsInParent = 99;
    }
    return root;
  };
  TImageSlotDrawer drawer = [&s](const TReportBlockContent& aSlot, TPrintImageBlock& bImage) {
    if (aSlot.Name != "SiteSunPath") return false;
    auto plot = std::make_shared<TAzimuthHeightPlot>(tPlotMode::pmBitMap, std::string{}, 60,
                                                     TAzimuthHeightPlot::kSiteReportOptions, TOrientParams{}, &s,
                                                     nullptr);
    // The site report gives the sun in clock hours, whatever time base the site computes in.
    plot->HLegPlot = true;
    bImage.SetPlot(plot, 1, 4.0 / 3.0, bImage.NColInParent(), -1);
    return true;
  };
  return std::make_unique<TObjectPrint>("GeoSite", T("GeographicalSite", toCapital), o, make, std::move(drawer));
}

// The monthly transposition tool stores its choices, not its sums: its table and bar plot are made from the tool
// when the page is drawn, and compute the year they show.
std::unique_ptr<IPrintable> MeteoMensPrint(TMeteoMens& m) {
  TPrintOptions o = ObjectDefaults();
  for (TPrintOption x : MeteoMensPrintOptions().Codes()) o.Include(x);
  TImageSlotDrawer drawer = [&m](const TReportBlockContent& aSlot, TPrintImageBlock& bImage) {
    if (aSlot.Name == "MeteoMensGraph") {
      bImage.SetPlot(MakeMeteoMensReportPlot(m), 1,
                     aSlot.Image && aSlot.Image->AspectRatio > 0 ? aSlot.Image->AspectRatio : 4.0 / 3.0,
                     bImage.NColInParent(), -1);
      return true;
    }
    if (aSlot.Name != "MeteoMensTable") return false;
    std::shared_ptr<TMeteoMensTab> table(MakeMeteoMensReportTable(m).release());
    const double ratio = table->HClient > 0 ? static_cast<double>(table->WClient) / table->HClient : 1.15;
    bImage.SetTable(table, 1, ratio, bImage.NColInParent(), -1);
    return true;
  };
  return std::make_unique<TObjectPrint>(
      "MeteoMens", T("MeteoMonth", toCapital), o,
      [&m](const TPrintOptions& aOpt) { return MeteoMensReportContent(m, aOpt); }, std::move(drawer));
}

// The monthly plots of a pre-sizing model (slots "<class>1" and "<class>2"), drawn from the model at print time.
template <class TPlot, class TModel>
TImageSlotDrawer PresizingPlotDrawer(TModel& aModel, const std::string& aClass) {
  return [&aModel, aClass](const TReportBlockContent& aSlot, TPrintImageBlock& bImage) {
    if (aSlot.Name != aClass + "1" && aSlot.Name != aClass + "2") return false;
    const int kind = aSlot.Name.back() - '0';
    bImage.SetPlot(std::make_shared<TPlot>(aModel, kind), 1, 16.0 / 9.0, bImage.NColInParent(), -1);
    return true;
  };
}

// A stored pre-sizing model holds its choices, not its results: they are computed as its result page computes
// them (monthly irradiation on the plane, the system, the gross economics) before its report.
std::unique_ptr<IPrintable> PresizingPrint(TObjPV& o, bool aCompute) {
  TPrintOptions base = ObjectDefaults();
  const auto with = [&base](const TPrintOptions& aOwn) {
    TPrintOptions r = base;
    for (TPrintOption x : aOwn.Codes()) r.Include(x);
    return r;
  };
  if (auto* pump = dynamic_cast<TDimensPump*>(&o)) {
    if (aCompute) {
      pump->CalculMeteo();
      pump->CalculEIncJour();
      std::string message;
      pump->fPNomPV = pump->CalculPNomPVReq(0.1, message);
      pump->CalculDiffLOL(pump->fPNomPV);
      (void)CalculEconomiquePump(*pump);
    }
    return std::make_unique<TObjectPrint>(
        "TDimensPump", T("PumpingSystemPresizing", toCapital), with(DimensPumpPrintOptions()),
        [pump](const TPrintOptions& aOpt) { return DimensPumpReportContent(*pump, aOpt); },
        PresizingPlotDrawer<TDimensPumpPlot>(*pump, "TDimensPumpPlot"));
  }
  if (auto* d = dynamic_cast<TDimensIsole*>(&o)) {
    if (aCompute) {
      d->fPNomPV = d->CalculPNomPVGlob(31, 0.1);
      (void)d->CalculPLOL_PC(d->fPNomPV);
      (void)CalculEconomiqueIsole(*d, d->fPNomPV);
    }
    return std::make_unique<TObjectPrint>(
        "TDimensIsole", T("StandAloneSystemPresizing", toCapital), with(DimensIsolePrintOptions()),
        [d](const TPrintOptions& aOpt) { return DimensIsoleReportContent(*d, aOpt); },
        PresizingPlotDrawer<TDimensIsolePlot>(*d, "TDimensIsolePlot"));
  }
  if (auto* g = dynamic_cast<TDimensGrid*>(&o)) {
    if (aCompute) {
      PresizingCalculMeteo(g->Meteo, g->Site, 22);
      g->CalculSysteme();
      DeriveGridPrices(*g, ((g->Calcul >> 14) & 1u) != 0);
      (void)CalculEconomiqueGrid(*g);
    }
    return std::make_unique<TObjectPrint>(
        "TDimensGrid", T("GridSystemPresizing", toCapital), with(DimensGridPrintOptions()),
        [g](const TPrintOptions& aOpt) { return DimensGridReportContent(*g, aOpt); },
        PresizingPlotDrawer<TDimensGridPlot>(*g, "TDimensGridPlot"));
  }
  return nullptr;
}

// The transposition factors offer their print options (site, meteo file, horizon, tracking planes) for the
// reports that hold them, but lay out nothing of their own: their tables and plot are what the user prints.
class TMeteoTranspPrint final : public IPrintable {
 public:
  explicit TMeteoTranspPrint(const TMeteoTransp& aTransp) : fTransp(aTransp) {}
  TPrintOptions GetPrintOptions() const override {
    TPrintOptions o = ObjectDefaults();
    for (TPrintOption x : {TPrintOption::proMetTranspSite, TPrintOption::proMetTranspFile,
                           TPrintOption::proMetTranspHorizon, TPrintOption::proMetTranspTrackPlanes})
      o.Include(x);
    return o;
  }
  std::string GetPrintTitle() const override { return fTransp.GetPrintTitle(); }
  void Print(TPrint&, const TPrintOptions&, TPrintBlock*) override {}

 private:
  const TMeteoTransp& fTransp;
};

}  // namespace

std::unique_ptr<IPrintable> MakeObjectPrint(TObjPV& o) {
  if (auto* m = dynamic_cast<TPVModule*>(&o)) return ModulePrint(*m);
  if (auto* inv = dynamic_cast<TGridInverter*>(&o)) return InverterPrint(*inv);
  if (auto* pump = dynamic_cast<TPump*>(&o)) return PumpPrint(*pump);
  if (auto* b = dynamic_cast<TBattery*>(&o))
    return std::make_unique<TObjectPrint>("Battery", T("Battery", toCapital), BatteryPrintOptions(*b),
                                          [b](const TPrintOptions& aOpt) {
                                            return StorageBlock(BatteryReportContent(*b, aOpt, false));
                                          });
  // A pump controller is a stand-alone controller too: it must be caught before the stand-alone branch.
  if (auto* pc = dynamic_cast<TPmpController*>(&o))
    return std::make_unique<TObjectPrint>(
        "PumpingControllerPrint", T("PumpingController", toCapital), PmpControllerPrintOptions(*pc),
        [pc](const TPrintOptions& aOpt) {
          // How the pumps share a converter is told only when the controller hangs under a system.
          TPmpControllerSystemInfo info;
          const TPmpControllerSystemInfo* system = nullptr;
          if (const auto* sys = dynamic_cast<const TSysteme*>(pc->GetParentObj())) {
            const auto* pump = dynamic_cast<const TPump*>(sys->Pump.get());
            info.PumpIntegratesPCU = pump != nullptr && pump->IntegrPCU != cvNone;
            info.NPumps = sys->NPumps();
            system = &info;
          }
          return StorageBlock(PmpControllerReportContent(*pc, aOpt, false, system));
        });
  if (auto* c = dynamic_cast<TSAController*>(&o))
    return std::make_unique<TObjectPrint>("Controller", T("Controller", toCapital), ControllerPrintOptions(*c),
                                          [c](const TPrintOptions& aOpt) {
                                            return StorageBlock(ControllerReportContent(*c, aOpt, false));
                                          });
  if (auto* g = dynamic_cast<TGenerator*>(&o))
    return std::make_unique<TObjectPrint>("Generator", T("Generator", toCapital), GeneratorPrintOptions(*g),
                                          [g](const TPrintOptions& aOpt) {
                                            return StorageBlock(GeneratorReportContent(*g, aOpt, false));
                                          });
  if (auto* met = dynamic_cast<TMeteo*>(&o)) return MeteoPrint(*met);
  if (auto* mm = dynamic_cast<TMeteoMens*>(&o)) return MeteoMensPrint(*mm);
  if (auto* tr = dynamic_cast<TMeteoTransp*>(&o)) return std::make_unique<TMeteoTranspPrint>(*tr);
  if (auto* scene = dynamic_cast<TShdScene*>(&o)) return MakeScenePrint(*scene);
  if (auto* site = dynamic_cast<TGeoSite*>(&o)) return SitePrint(*site);
  if (auto* plane = dynamic_cast<TPlanCapteurs*>(&o)) return PlanePrint(*plane);
  if (auto* project = dynamic_cast<TProjet*>(&o)) return ProjectPrint(*project);
  return PresizingPrint(o, true);
}

std::unique_ptr<IPrintable> MakePresizingPrint(TObjPV& aModel, bool aCompute) {
  return PresizingPrint(aModel, aCompute);
}

bool ObjectPrintKindOfExtension(std::string_view aExt, int& bKind) {
  std::string e(aExt);
  if (!e.empty() && e.front() == '.') e.erase(0, 1);
  for (char& ch : e) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  static constexpr std::pair<const char*, tObjPVType> kKinds[] = {
      {"PAN", pvModule}, {"OND", pvGInverter}, {"PMP", pvPump},     {"BTR", pvBattery},
      {"RLT", pvRegulator}, {"GEN", pvGenerator}, {"MET", pvMeteo},
      {"MEM", pvMeteoMonth}, {"PSG", pvDimensGrid}, {"PSS", pvDimensIsole}, {"PSP", pvDimensPump}, {"SHD", pvShading}};
  for (const auto& [ext, kind] : kKinds)
    if (e == ext) {
      bKind = kind;
      return true;
    }
  return false;
}

}  // namespace tarvik
