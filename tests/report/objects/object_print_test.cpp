// Stored objects printed as reports of their own, laid out on display-list pages: the pump on its page or inside
// another object's block (no page of its own then), the battery's tables as table blocks, the meteo data's monthly
// table drawn into its image block with its months and yearly sum; a stored grid pre-sizing computed and printed
// with its plots; a kind without a report of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump_controller.h"
#include "common/temp_folder.h"
#include "site/geo_site.h"
#include "tools/presizing/dimens_grid.h"
#include "report/document/print.h"
#include "report/document/print_block.h"
#include "meteo/meteo.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "meteo/meteo_mens.h"
#include "meteo/meteo_transp.h"
#include "plot/meteo/meteo_report.h"
#include "plot/meteo/meteo_table.h"
#include "plot/engine/plot_base.h"
#include "report/document/table_print.h"
#include "report/objects/meteo_tab_print.h"
#include "report/objects/object_print.h"
#include "report/objects/param_solaires_print.h"
#include "meteo/param_solaires.h"
#include "plot/solar/solar_param_tables.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo";

std::unique_ptr<TObjPV> ReadDemo(const std::string& aFile) {
  int kind = 0;
  EXPECT_TRUE(ObjectPrintKindOfExtension(std::filesystem::path(aFile).extension().string(), kind)) << aFile;
  std::unique_ptr<TObjPV> obj;
  const tErrorRec rec = ReadObjetPV(static_cast<tObjPVType>(kind), (kDemo / aFile).string(), obj);
  EXPECT_FALSE(rec.HasFatalError()) << aFile << ": " << rec.EMessage;
  return obj;
}

bool OnAnyPage(const TPrint& p, std::string_view aText) {
  for (int i = 1; i <= p.PageCount(); ++i)
    if (p.Page(i).FindText(aText) != nullptr) return true;
  return false;
}

// Prints another object into a block of its own, as a parent's report does.
class TParentPrint final : public IPrintable {
 public:
  IPrintable* Inner = nullptr;
  TPrintOptions GetPrintOptions() const override { return {}; }
  std::string GetPrintTitle() const override { return "Parent"; }
  void Print(TPrint& p, const TPrintOptions&, TPrintBlock*) override {
    p.AddPage("Parent", {}, true);
    TPrintBlock b(p, "ParentBlock", "Parent block");
    Inner->Print(p, Inner->GetPrintOptions(), &b);
    b.Print();
  }
};

TEST(ObjectPrint, PumpOnItsPageOrInsideItsParentsBlock) {
  std::unique_ptr<TObjPV> pump = ReadDemo("Pumps/Demo_Centrifugal_1kW.PMP");
  ASSERT_NE(pump, nullptr);
  std::unique_ptr<IPrintable> print = MakeObjectPrint(*pump);
  ASSERT_NE(print, nullptr);
  TPrint alone;
  alone.SetPrintObject(print.get());
  alone.Generate();
  EXPECT_TRUE(OnAnyPage(alone, "Pump - Demo Centrifugal 1 kW"));
  EXPECT_TRUE(alone.Page(1).FindText("Pump - Demo Centrifugal 1 kW") != nullptr);  // no empty page before it
  TParentPrint parent;
  parent.Inner = print.get();
  TPrint inside;
  inside.SetPrintObject(&parent);
  inside.Generate();
  EXPECT_TRUE(OnAnyPage(inside, "Parent block"));
  EXPECT_FALSE(OnAnyPage(inside, "Pump - Demo Centrifugal 1 kW"));  // its lines go into the parent's block
  EXPECT_TRUE(OnAnyPage(inside, T("GeneralPumpParameters")));
  for (const TPrintDestination& d : inside.Destinations()) EXPECT_NE(d.Name, "Pump");
}

TEST(ObjectPrint, TablesOfTheBatteryAndTheMeteoData) {
  std::unique_ptr<TObjPV> battery = ReadDemo("Batteries/Tarvik_DemoOPzS2V500Ah.BTR");
  ASSERT_NE(battery, nullptr);
  std::unique_ptr<IPrintable> b = MakeObjectPrint(*battery);
  TPrint pb;
  pb.SetPrintObject(b.get());
  pb.Generate();
  EXPECT_TRUE(OnAnyPage(pb, T("WholeBattery")));
  EXPECT_TRUE(OnAnyPage(pb, "Vnom"));
  std::unique_ptr<TObjPV> meteo = ReadDemo("Meteo/Greensboro_USA_TMY3.MET");
  ASSERT_NE(meteo, nullptr);
  std::unique_ptr<IPrintable> m = MakeObjectPrint(*meteo);
  TPrint pm;
  pm.SetPrintObject(m.get());
  pm.Generate();
  // The monthly table is drawn by the cell table itself: its months and the year's horizontal global.
  EXPECT_TRUE(OnAnyPage(pm, "September"));
  EXPECT_TRUE(OnAnyPage(pm, "1566.2"));
}

// A pump controller is printed with its own section (protections, the cascade's thresholds), not as the
// stand-alone controller it derives from.
TEST(ObjectPrint, PumpControllerPrintsItsOwnSection) {
  TPmpController c;
  c.Commercial->Model = "Cascade 3";
  c.TypeRegulPmp = rpCascade;
  c.NCascThresh = 2;
  c.CascThresh = {300, 450, 600};
  std::unique_ptr<IPrintable> print = MakeObjectPrint(c);
  ASSERT_NE(print, nullptr);
  EXPECT_TRUE(print->GetPrintOptions().Has(TPrintOption::proPmpCtlProtections));
  TPrint p;
  p.SetPrintObject(print.get());
  p.Generate();
  EXPECT_TRUE(OnAnyPage(p, T("PumpingController", toCapital) + " - Cascade 3"));
  EXPECT_TRUE(OnAnyPage(p, T("PumpProtectSystControl")));
  EXPECT_TRUE(OnAnyPage(p, T("IrradThresh3rdPump")));
}

// The inverter's efficiencies at three voltages print as a report table: the captions and the units under them
// are its two header lines, drawn bold; the voltages and efficiencies under them plain.
TEST(ObjectPrint, TheInvertersThreeVoltageEfficienciesAreAReportTable) {
  std::unique_ptr<TObjPV> obj = ReadDemo("Inverters/Generic_Grid_5kW.OND");
  auto* inv = dynamic_cast<TGridInverter*>(obj.get());
  ASSERT_NE(inv, nullptr);
  TConverter& c = *inv->Converter;
  ASSERT_NE(c.ProfilPIO, nullptr);
  inv->Calcul |= 1u << kInvBitEffic3V;
  c.VNomEff = {0, 200, 350, 500};
  for (int k = 1; k <= 3; ++k) c.NewVoltageProfile(k)->CopyInst(c.ProfilPIO);
  c.NoVEff = 2;
  std::unique_ptr<IPrintable> print = MakeObjectPrint(*inv);
  ASSERT_NE(print, nullptr);
  TPrint p;
  p.SetPrintObject(print.get());
  p.Generate();
  int boldPercents = 0, plainVoltages = 0, boldCaptions = 0;
  for (int i = 1; i <= p.PageCount(); ++i)
    for (const TPageItem& it : p.Page(i).Items) {
      if (it.Kind != TRecordedKind::rkText) continue;
      boldPercents += it.Text == "%" && it.Font.Bold;
      plainVoltages += (it.Text == "200" || it.Text == "500") && !it.Font.Bold;
      boldCaptions += it.Text == T("EuropeanAverageEff") && it.Font.Bold;
    }
  EXPECT_EQ(boldPercents, 2);
  EXPECT_EQ(plainVoltages, 2);
  EXPECT_EQ(boldCaptions, 1);
}

// Synthetic data say in their source block which monthly values they were generated from: the site's table with
// the clearness index and the extraterrestrial irradiation of each month; measured data print no such table.
TEST(ObjectPrint, SyntheticMeteoShowsTheMonthlyValuesItWasGeneratedFrom) {
  std::unique_ptr<TObjPV> obj = ReadDemo("Meteo/Greensboro_USA_TMY3.MET");
  auto* meteo = dynamic_cast<TMeteo*>(obj.get());
  ASSERT_NE(meteo, nullptr);
  ASSERT_TRUE(meteo->SiteMet.isGlobMDefined());
  const auto printed = [&meteo] {
    std::unique_ptr<IPrintable> print = MakeObjectPrint(*meteo);
    TPrint p;
    p.SetPrintObject(print.get());
    p.Generate();
    return std::pair{OnAnyPage(p, "KT"), OnAnyPage(p, "GlobExt [" + TUnits::UName(uikWh_m2) + "]")};
  };
  EXPECT_EQ(printed(), std::pair(false, false));
  meteo->SetMetOption(meoSynthetic, true);
  meteo->SetMetOption(meoRefYear, false);
  EXPECT_EQ(printed(), std::pair(true, true));
}

// A site as its dialog prints it: where it lies, its monthly values turned from MJ to kWh per m2 (36 MJ = 10 kWh)
// and its sun paths drawn (their hour labels on the page).
TEST(ObjectPrint, SiteWithItsMonthlyValuesAndSunPaths) {
  TGeoSite site;
  site.SiteName = "Testville";
  site.Country = "Nowhere";
  site.Latitude = 45 * std::numbers::pi / 180;
  site.Longitude = 6 * std::numbers::pi / 180;
  site.TimeZone = 1;
  for (int m = 1; m <= 12; ++m) site.GlobalM[static_cast<size_t>(m)] = 36.0 * m;
  site.GlobalM[13] = 36.0 * 78;
  site.TempM[7] = 21.4;
  site.SetSiteOption(lgoGlobMDef, true);
  site.SetSiteOption(lgoTempMDef, true);
  std::unique_ptr<IPrintable> print = MakeObjectPrint(site);
  ASSERT_NE(print, nullptr);
  TPrint p;
  p.SetPrintObject(print.get());
  p.Generate();
  EXPECT_TRUE(OnAnyPage(p, "Testville"));
  EXPECT_TRUE(OnAnyPage(p, "45.00"));
  EXPECT_TRUE(OnAnyPage(p, "10.0"));    // January, 36 MJ
  EXPECT_TRUE(OnAnyPage(p, "120.0"));   // December, 432 MJ
  EXPECT_TRUE(OnAnyPage(p, "780.0"));   // the year
  EXPECT_TRUE(OnAnyPage(p, "21.4"));    // July's temperature
  EXPECT_TRUE(OnAnyPage(p, "12h"));     // the sun-path diagram's noon
}

// A cell table straight on the page at the report's position: centred on the page, its texts drawn, the
// position just below it; the same as a printable object.
TEST(ObjectPrint, CellTableOnThePage) {
  std::unique_ptr<TObjPV> obj = ReadDemo("Meteo/Greensboro_USA_TMY3.MET");
  auto* meteo = dynamic_cast<TMeteo*>(obj.get());
  ASSERT_NE(meteo, nullptr);
  std::unique_ptr<TMeteoTab> table = MakeMeteoReportTable(*meteo, "MetMonthTable");
  ASSERT_NE(table, nullptr);
  TPrint p;
  p.Generate();
  p.AddPage("Tables", {}, true);
  p.XPos = p.MargeG;
  p.YPos = 60;
  PrintTableOnPage(p, *table, "Monthly sums", -1, 2);
  EXPECT_GT(p.YPos, 60 + 20);
  EXPECT_LT(p.YPos, p.DYmmPage);
  const TPageItem* title = p.Page(p.PageCount()).FindText("Monthly sums");
  ASSERT_NE(title, nullptr);
  EXPECT_NEAR(p.Xmm(title->Points[0].X), p.DXmmPage / 2, 60);  // centred
  EXPECT_NE(p.Page(p.PageCount()).FindText("September"), nullptr);
  TTablePrint printable(*table);
  TPrint q;
  q.SetPrintObject(&printable);
  q.Generate();
  EXPECT_TRUE(OnAnyPage(q, "September"));
}

// The meteo table's own print sets the table up again for the page: frames spoilt since it was made are laid
// out anew before it prints; the other form prints at the report's position with its title.
TEST(ObjectPrint, MeteoTablePrintsSetUpAgain) {
  std::unique_ptr<TObjPV> obj = ReadDemo("Meteo/Greensboro_USA_TMY3.MET");
  auto* meteo = dynamic_cast<TMeteo*>(obj.get());
  ASSERT_NE(meteo, nullptr);
  std::unique_ptr<TMeteoTab> table = MakeMeteoReportTable(*meteo, "MetMonthTable");
  ASSERT_NE(table, nullptr);
  const int dateWidth = table->Colonne[1].Dimension;
  ASSERT_GT(dateWidth, 5);
  table->Colonne[1].Dimension = 5;
  TMeteoTabPrint printable(*table);
  TPrint q;
  q.SetPrintObject(&printable);
  q.Generate();
  EXPECT_TRUE(OnAnyPage(q, "September"));
  EXPECT_EQ(table->Colonne[1].Dimension, dateWidth);
  TPrint p;
  p.Generate();
  p.AddPage("Tables", {}, true);
  p.YPos = 60;
  PrintMeteoTab(*table, "Monthly sums", -1, 2, p);
  EXPECT_NE(p.Page(p.PageCount()).FindText("Monthly sums"), nullptr);
  EXPECT_GT(p.YPos, 60 + 20);
}

// The solar parameter tool's table prints with its cells set up for the page: a width changed on screen is laid
// out afresh, and its rows' dates print.
TEST(ObjectPrint, SolarParameterTableSetsItselfUpForThePage) {
  TGeoSite site;
  site.SiteName = "Testville";
  site.Latitude = 45 * std::numbers::pi / 180;
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.VarStep = vaHour;
  ps.StepValue = 1;
  ps.NSelParam = 1;
  ps.ParamR[1] = 4;
  ps.DateDeb = MakeTDate(26, 6, 21, 0, 0, 0);
  TParamSolairesTab table(tmForm, 640, 480, ps);
  const int dateWidth = table.Colonne[1].Dimension;
  ASSERT_GT(dateWidth, 5);
  table.Colonne[1].Dimension = 5;
  TParamSolairesTabPrint printable(table);
  TPrint q;
  q.SetPrintObject(&printable);
  q.Generate();
  std::string all;
  for (int i = 1; i <= q.PageCount(); ++i)
    for (const std::string& t : q.Page(i).Texts()) all += t + "|";
  EXPECT_NE(all.find("21/06"), std::string::npos) << all;
  EXPECT_EQ(table.Colonne[1].Dimension, dateWidth);
}

// A 10 kWp grid pre-sizing at Greensboro (36.1 deg N), 30 deg facing south, saved and read back: its report
// computes the model first. The yearly yield of about 1400 kWh/kWp is PVWatts' figure for the place (about 1430
// for a fixed 30 deg plane); the two plots are drawn with their legends, the table with its year row.
TEST(ObjectPrint, StoredGridPresizingComputedWithItsPlots) {
  test::TTempFolder dir;
  TDimensGrid g;
  ASSERT_FALSE(ReadGeoSiteFile((kDemo / "Sites/Greensboro_USA.SIT").string(), g.Site).HasFatalError());
  g.Meteo.OrientParams().Tilt = 30 * std::numbers::pi / 180;
  g.Meteo.OrientParams().Azim = 0;
  g.TypeSpec = 2;
  g.ArrayPNom = 10;
  g.Comment = "Roof of the barn";
  ASSERT_FALSE(g.WriteObj("Barn.PSG", dir.Path().string()).HasFatalError());
  int kind = 0;
  ASSERT_TRUE(ObjectPrintKindOfExtension("psg", kind));
  std::unique_ptr<TObjPV> obj;
  ASSERT_FALSE(ReadObjetPV(static_cast<tObjPVType>(kind), (dir.Path() / "Barn.PSG").string(), obj).HasFatalError());
  auto* read = dynamic_cast<TDimensGrid*>(obj.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->AnnualYield, 0);  // a result, not stored
  std::unique_ptr<IPrintable> print = MakeObjectPrint(*obj);
  ASSERT_NE(print, nullptr);
  EXPECT_GT(read->SpecificYield(), 1250);
  EXPECT_LT(read->SpecificYield(), 1600);
  TPrint p;
  p.SetPrintObject(print.get());
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  bool horizontal = false, output = false;
  for (int i = 1; i <= p.PageCount(); ++i)
    for (const std::string& t : p.Page(i).Texts()) {
      horizontal = horizontal || t.starts_with("Global horizontal");
      output = output || (t.starts_with(T("SystemOutputEnergy")) && t.ends_with(" kWh/year"));
    }
  EXPECT_TRUE(horizontal);
  EXPECT_TRUE(output);
  EXPECT_TRUE(OnAnyPage(p, T("Year_short4")));
  EXPECT_TRUE(OnAnyPage(p, T("SpecificProd")));
  // Without the graph option the plots are not drawn.
  TPrint q;
  q.SetPrintObject(print.get(), {TPrintOption::proDimGridTable});
  ASSERT_TRUE(q.Generate().HasNoFatalError());
  bool any = false;
  for (int i = 1; i <= q.PageCount(); ++i)
    for (const std::string& t : q.Page(i).Texts()) any = any || t.starts_with("Global horizontal");
  EXPECT_FALSE(any);
}

// A stored monthly transposition tool (Greensboro's monthly values, its default plane 20 deg facing south) read
// back: it holds no sums; its report's table computes and shows the site's monthly horizontal global, whose yearly
// sum is that of the site's twelve months, and a 20 deg south plane at 36 deg N gains 5 to 25 % over horizontal.
TEST(ObjectPrint, StoredMonthlyToolComputedWithItsTable) {
  test::TTempFolder dir;
  TMeteoMens tool;
  TGeoSite site;
  ASSERT_FALSE(ReadGeoSiteFile((kDemo / "Sites/Greensboro_USA.SIT").string(), site).HasFatalError());
  tool.SetSite(site);
  ASSERT_FALSE(tool.WriteObj("Greensboro.MEM", dir.Path().string()).HasFatalError());
  int kind = 0;
  ASSERT_TRUE(ObjectPrintKindOfExtension("MEM", kind));
  std::unique_ptr<TObjPV> obj;
  ASSERT_FALSE(ReadObjetPV(static_cast<tObjPVType>(kind), (dir.Path() / "Greensboro.MEM").string(), obj).HasFatalError());
  auto* read = dynamic_cast<TMeteoMens*>(obj.get());
  ASSERT_NE(read, nullptr);
  read->NSelect = 2;  // the rows shown are the window's choice, not stored
  read->SelectList[1] = 1, read->SelectList[2] = 3;
  std::unique_ptr<IPrintable> print = MakeObjectPrint(*obj);
  ASSERT_NE(print, nullptr);
  TPrint p;
  p.SetPrintObject(print.get());
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  double year = 0;
  for (int m = 1; m <= 12; ++m) year += site.GlobalM[m];
  ASSERT_GT(year, 1000);
  EXPECT_NEAR(read->GlobalMens(13, 1), year, 0.05 * year / 100);
  EXPECT_GT(read->GlobalMens(13, 3), 1.05 * year);
  EXPECT_LT(read->GlobalMens(13, 3), 1.25 * year);
  EXPECT_TRUE(OnAnyPage(p, "September"));
  char text[32];  // the table's unit is the tool's, MJ/m2
  std::snprintf(text, sizeof text, "%.1f", year);
  EXPECT_TRUE(OnAnyPage(p, text)) << text;
}

// The collector plane's orientation section and the project's summary: alone each on its page under its own
// title; inside a parent's block the plane's section is a child block (its title shown), the project's blocks go
// straight into the parent (no summary title).
TEST(ObjectPrint, PlaneSectionAndProjectSummaryAloneOrInsideAParent) {
  TPlanCapteurs plane;
  plane.FieldType = ftFixedPlane;
  plane.InclPlR = 30 * std::numbers::pi / 180;
  TProjet project(false);
  project.SitePrj.SiteName = "Testville";
  struct Case {
    TObjPV* object;
    std::string title, body;
    bool titleInsideParent;
  };
  const Case cases[] = {{&plane, T("PVFieldOrientation"), T("FixedPlane", toCapital), true},
                        {&project, T("ProjectSummary"), T("ProjectsSettings"), false}};
  for (const Case& c : cases) {
    std::unique_ptr<IPrintable> print = MakeObjectPrint(*c.object);
    ASSERT_NE(print, nullptr) << c.title;
    TPrint alone;
    alone.SetPrintObject(print.get());
    alone.Generate();
    EXPECT_TRUE(alone.Page(1).FindText(c.title) != nullptr) << c.title;
    EXPECT_TRUE(OnAnyPage(alone, c.body)) << c.title;
    TParentPrint parent;
    parent.Inner = print.get();
    TPrint inside;
    inside.SetPrintObject(&parent);
    inside.Generate();
    EXPECT_TRUE(OnAnyPage(inside, "Parent block")) << c.title;
    EXPECT_TRUE(OnAnyPage(inside, c.body)) << c.title;
    EXPECT_EQ(OnAnyPage(inside, c.title), c.titleInsideParent) << c.title;
  }
}

TEST(ObjectPrint, TranspositionFactorsOfferTheirOptionsAndPrintNothing) {
  TMeteoTransp transp;
  std::unique_ptr<IPrintable> print = MakeObjectPrint(transp);
  ASSERT_NE(print, nullptr);
  const TPrintOptions o = print->GetPrintOptions();
  for (TPrintOption x : {TPrintOption::proObjNameAndComment, TPrintOption::proObjFileNameAndDate,
                         TPrintOption::proMetTranspSite, TPrintOption::proMetTranspFile,
                         TPrintOption::proMetTranspHorizon, TPrintOption::proMetTranspTrackPlanes})
    EXPECT_TRUE(o.Has(x)) << static_cast<int>(x);
  EXPECT_FALSE(o.Has(TPrintOption::proMetTransp));
  TPrint p;
  p.SetPrintObject(print.get());
  p.Generate();
  EXPECT_FALSE(OnAnyPage(p, T("TranspositionFactorTitle")));
  for (int i = 1; i <= p.PageCount(); ++i) EXPECT_EQ(p.Page(i).FindText(transp.GetPrintTitle()), nullptr);
}

TEST(ObjectPrint, KindsWithAReportOfTheirOwn) {
  int kind = 0;
  for (const char* e : {"PAN", ".ond", "Pmp", "BTR", "RLT", "GEN", "MET", ".mem", "PSG", ".pss", "PSP"}) EXPECT_TRUE(ObjectPrintKindOfExtension(e, kind)) << e;
  for (const char* e : {"LOD", "PRJ", "SIT", ""}) EXPECT_FALSE(ObjectPrintKindOfExtension(e, kind)) << e;
}

// A plot in the report is named by its print title, and by its first title when it has none.
TEST(ObjectPrint, PlotNamedByItsPrintTitle) {
  TPlot plot(tPlotMode::pmBitMap, false);
  plot.Tit1 = "Daily input energy";
  TPlotPrint printable(plot);
  EXPECT_EQ(printable.GetPrintTitle(), "Daily input energy");
  plot.PrtTitle = "Input energy of the array";
  EXPECT_EQ(printable.GetPrintTitle(), "Input energy of the array");
}

}  // namespace
}  // namespace tarvik
