// The component dialogs' rules without a window: the commercial page's prices and currency (what Cancel gives
// back and keeps, when the prices count as changed, the conversion), the save dialog's buttons and refused names,
// the contact dialog's changes and file names, and what the PV module dialog computes (by-pass diodes, the Isc
// coefficient, the saturation current's unit, the Graphs page's machine, the special kinds, the cell sizes).
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "components/pv_module/pv_module.h"
#include "project/economics/currencies.h"
#include "project/economics/price_list.h"
#include "ui/components/common/component_pricing.h"
#include "ui/components/common/contact_rules.h"
#include "ui/components/common/save_component_rules.h"
#include "ui/framework/save_object_form.h"
#include "ui/components/pvmodule/pv_module_controller.h"
#include "util/text/number_format.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// Two currencies: 1 EUR the reference, 1 EUR = 1.25 CHF; the third has no rate.
TCurrencies RulesCurrencies() {
  TCurrencies c;
  c.Items = {TCurrency("Euro", "EUR"), TCurrency("Swiss franc", "CHF"), TCurrency("Unrated", "XXX")};
  c.Items[1].Rate = 1.25;
  c.Items[2].Rate = 0;
  c.RefCurrencyNb = 1;
  c.CurrentCurrencyNb = 1;
  return c;
}

TSellerPrice RulesPrice(const std::string& aSeller, double aUnit, bool aCurrent) {
  TSellerPrice p;
  p.ComponentNameF = "Mod.PAN";
  p.ComponentType = pvModule;
  p.SellerNameF = aSeller;
  p.CurrencyCode = "EUR";
  p.UnitPrice = aUnit;
  p.Quantity1 = 10;
  p.Quantity1UnitPrice = aUnit * 0.9;
  p.IsCurrent = aCurrent;
  return p;
}

TEST(ComponentPricingTest, CancelGivesBackThePricesKeepsTheCurrencyLastChosenAndChangesAreSeen) {
  tarvik_testing::EnsureUiApp();
  TPricingSingleton prices;
  TCurrencies cur = RulesCurrencies();
  prices.SetComponentPrices("Mod.PAN", {RulesPrice("A.REV", 100, true), RulesPrice("B.REV", 90, false)});
  TComponentPricing p;
  p.Open(prices, cur, "Mod.PAN", pvModule);
  EXPECT_EQ(p.DisplayedSellerPrice.SellerNameF, "A.REV");
  EXPECT_FALSE(p.PricesChanged());
  // Another current seller is a change; so is an edited price written back.
  p.SelectSeller("B.REV");
  EXPECT_EQ(p.DisplayedSellerPrice.SellerNameF, "B.REV");
  EXPECT_TRUE(p.PricesChanged());
  p.DisplayedSellerPrice.UnitPrice = 80;
  p.WriteDisplayed();
  // A -> B -> A: the prices follow the rates, and come back to the same figures.
  ASSERT_TRUE(p.ChangeCurrency(2));
  EXPECT_NEAR(prices.CurrentSellerPrice("Mod.PAN")->UnitPrice, 80 * 1.25, 1e-9);
  EXPECT_NEAR(prices.CurrentSellerPrice("Mod.PAN")->Quantity1UnitPrice, 81 * 1.25, 1e-9);
  EXPECT_EQ(prices.CurrentSellerPrice("Mod.PAN")->CurrencyCode, "CHF");
  ASSERT_TRUE(p.ChangeCurrency(1));
  EXPECT_NEAR(prices.CurrentSellerPrice("Mod.PAN")->UnitPrice, 80, 1e-9);
  // A currency without rate changes nothing.
  EXPECT_FALSE(p.ChangeCurrency(3));
  EXPECT_EQ(cur.CurrentCurrencyNb, 1);
  EXPECT_NEAR(prices.CurrentSellerPrice("Mod.PAN")->UnitPrice, 80, 1e-9);
  ASSERT_TRUE(p.ChangeCurrency(2));
  // Removing the current seller makes the first remaining one current.
  p.RemoveDisplayed();
  EXPECT_EQ(p.DisplayedSellerPrice.SellerNameF, "A.REV");
  p.RestoreAtOpening();
  EXPECT_FALSE(p.PricesChanged());
  const auto* back = prices.GetComponentPrices("Mod.PAN");
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[1].UnitPrice, 90);
  EXPECT_EQ(prices.CurrentSellerPrice("Mod.PAN")->SellerNameF, "A.REV");
  EXPECT_EQ(cur.CurrentCurrencyNb, 2);  // the currency last chosen stays the program's
}

TEST(ComponentPricingTest, AComponentWithoutPricesEndsWithoutAnEntryAfterCancel) {
  tarvik_testing::EnsureUiApp();
  TPricingSingleton prices;
  TCurrencies cur = RulesCurrencies();
  TComponentPricing p;
  p.Open(prices, cur, "Mod.PAN", pvModule);
  EXPECT_FALSE(p.HasDisplayedSeller());
  EXPECT_EQ(p.OpeningCurrencyCode(), "EUR");
  ASSERT_TRUE(prices.SetSellerPrice(RulesPrice("A.REV", 100, true), false));
  EXPECT_TRUE(p.PricesChanged());
  p.RestoreAtOpening();
  EXPECT_EQ(prices.GetComponentPrices("Mod.PAN"), nullptr);
  EXPECT_FALSE(p.PricesChanged());
}

// A module object named as a case says, with a comment and (optionally) its file in a folder.
struct TSaveRulesCase {
  const char* Name;
  tObjPVType Kind;
  const char* NomF;
  const char* Comment;
  bool FileExists;
  bool Changed, PricesChanged;
  bool Save, SaveAs, SaveMode;
  tSaveNameRefusal Refusal;
};

TEST(SaveComponentRulesTest, ButtonsAndRefusedNames) {
  tarvik_testing::EnsureUiApp();
  const TSaveRulesCase cases[] = {
      {"stored module", pvModule, "Mine.PAN", "Maker\tModel", true, true, false, true, true, true, tSaveNameRefusal::None},
      {"new comment", pvModule, "Mine.PAN", "", true, true, false, false, true, true, tSaveNameRefusal::None},
      {"file not there", pvModule, "Mine.PAN", "Maker\tModel", false, true, false, false, true, true, tSaveNameRefusal::None},
      {"name of new modules", pvModule, "New.PAN", "Maker\tModel", true, true, false, true, true, true,
       tSaveNameRefusal::NotSignificant},
      {"name of new modules, any case", pvModule, "NEW.PAN", "Maker\tModel", true, true, false, true, true, true,
       tSaveNameRefusal::NotSignificant},
      {"wrong extension", pvModule, "Mine.OND", "Maker\tModel", true, true, false, false, true, true,
       tSaveNameRefusal::NotSignificant},
      {"prices alone", pvModule, "New.PAN", "", false, false, true, true, false, false, tSaveNameRefusal::NotSignificant},
      {"battery: no old-version option", pvBattery, "B.BTR", "Battery", true, true, false, true, true, false,
       tSaveNameRefusal::None},
      {"default controller", pvRegulator, " default_MyCtrl.RLT", "Ctrl", true, true, false, false, true, false,
       tSaveNameRefusal::DefaultRegulator},
      {"universal controller", pvRegulator, " Universal_Controller_LA_MPPT.rlt ", "Ctrl", true, true, false, false, true,
       false, tSaveNameRefusal::DefaultRegulator},
      {"a controller of the user", pvRegulator, "Universal_Controller_Mine.RLT", "Ctrl", true, true, false, true, true,
       false, tSaveNameRefusal::None},
  };
  for (const TSaveRulesCase& c : cases) {
    std::unique_ptr<TObjPV> obj;
    if (c.Kind == pvModule)
      obj = std::make_unique<TPVModule>();
    else
      obj = std::make_unique<TObjPV>(c.Kind);
    obj->NomF = c.NomF;
    obj->Comment = c.Comment;
    const TSaveComponentButtons b = SaveComponentButtons(*obj, c.Changed, c.PricesChanged, c.FileExists);
    EXPECT_EQ(b.Save, c.Save) << c.Name;
    EXPECT_EQ(b.SaveAs, c.SaveAs) << c.Name;
    EXPECT_EQ(b.SaveMode, c.SaveMode) << c.Name;
    EXPECT_EQ(SaveNameRefusal(*obj), c.Refusal) << c.Name;
  }
  // A horizon or a variant keeps its name whatever it is.
  TObjPV horizon(pvHorizon);
  horizon.NomF = "New.HOR";
  EXPECT_EQ(SaveNameRefusal(horizon), tSaveNameRefusal::None);
  // A default controller is refused for being one; its name is tested as well, for both to be told.
  TObjPV ctrl(pvRegulator);
  ctrl.NomF = "Default_Ctrl.PAN";
  EXPECT_EQ(SaveNameRefusal(ctrl), tSaveNameRefusal::DefaultRegulator);
  EXPECT_TRUE(SaveNameNotSignificant(ctrl));
  ctrl.NomF = "Default_Ctrl.RLT";
  EXPECT_EQ(SaveNameRefusal(ctrl), tSaveNameRefusal::DefaultRegulator);
  EXPECT_FALSE(SaveNameNotSignificant(ctrl));
}

TEST(SaveComponentRulesTest, ALongPathGetsBlanksAfterItsSeparatorsForTheLabelToFold) {
  const std::string path = "/home/engineer/Tarvik workspace/PVModules/Manufacturer_Model_450W.PAN";
  const std::string shown = WrapPathForLabel(path);
  EXPECT_EQ(shown.find('\n'), std::string::npos);
  const std::string broken = "/" + std::string(kPathBreak);
  EXPECT_NE(shown.find(broken), std::string::npos) << shown;
  EXPECT_EQ(shown.find("/ "), std::string::npos) << shown;  // no blank shown inside the path
  std::string back = shown;
  for (size_t p; (p = back.find(broken)) != std::string::npos;) back.erase(p + 1, kPathBreak.size());
  EXPECT_EQ(back, path);
  EXPECT_EQ(WrapPathForLabel("/short/path.PAN"), "/short/path.PAN");
}

// "Save as" lists a variant's files of the current project, other kinds by their extension; the kinds of the
// program's stored lists get their list; a wild-carded extension is never added to the typed name.
TEST(SaveComponentRulesTest, SaveAsListsTheProjectsVariantsOrTheKindsStoredObjects) {
  tarvik_testing::EnsureUiApp();
  EXPECT_EQ(SaveAsFileMask(pvVCalcul, "/work/Projects/Farm Geneva.PRJ"), "Farm Geneva.V??");
  EXPECT_EQ(SaveAsFileMask(pvVCalculMes, "/work/Projects/Farm Geneva.PRJ"), "Farm Geneva.CM?");
  EXPECT_EQ(SaveAsFileMask(pvModule, "/work/Projects/Farm Geneva.PRJ"), "*.PAN");
  for (tObjPVType k : {pvSite, pvModule, pvGInverter, pvDCConverter, pvBattery, pvPump, pvAddress, pvClient})
    EXPECT_TRUE(SaveAsUsesObjectList(k)) << ObjPVTypeToStr(k);
  for (tObjPVType k : {pvRegulator, pvHorizon, pvVCalcul}) EXPECT_FALSE(SaveAsUsesObjectList(k)) << ObjPVTypeToStr(k);

  TSaveObjPVForm dlg(nullptr);
  dlg.ObjectList = {QStringLiteral("b_Module.PAN"), QStringLiteral("Inverter.OND"), QStringLiteral("A_Module.pan")};
  dlg.Prepare(2 | 8 | kSaveStyleObjectList, QStringLiteral("PV module"), {}, {}, QDir::tempPath(),
              QStringLiteral("*.PAN"), true, QStringLiteral("New.PAN"), false);
  ASSERT_EQ(dlg.Files()->count(), 2);
  EXPECT_EQ(dlg.Files()->item(0)->text(), QStringLiteral("A_Module.pan"));
  EXPECT_EQ(dlg.Files()->item(1)->text(), QStringLiteral("b_Module.PAN"));

  QString written;
  dlg.OnSave = [&written](const QString& aPath, const QString&) { return written = aPath, true; };
  dlg.Prepare(2 | 8, QStringLiteral("Variant"), {}, {}, QDir::tempPath(), QStringLiteral("Farm.V??"), true,
              QStringLiteral("Farm.VC3"), false);
  dlg.show();
  QTest::mouseClick(dlg.SaveAsNewButton(), Qt::LeftButton);
  EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("Farm.VC3"));
}

TEST(ContactRulesTest, ChangesFileNamesAndCategories) {
  tarvik_testing::EnsureUiApp();
  TSeller a, b;
  a.Comment = b.Comment = "Solar Parts";
  a.Calcul = b.Calcul = 1u << 5;
  EXPECT_FALSE(ContactChanged(a, b));
  // A category alone is a change to save (the comparison of the texts alone would not see it).
  b.Calcul |= 1u << 8;
  EXPECT_TRUE(ContactChanged(b, a));
  b.Calcul = a.Calcul | (1u << 20);  // a bit that is no category
  EXPECT_FALSE(ContactChanged(b, a));
  b.Calcul = a.Calcul;
  b.City = "Geneva";
  EXPECT_TRUE(ContactChanged(b, a));
  TClient c1, c2;
  c1.Calcul = 1u << 8;
  EXPECT_FALSE(ContactChanged(c1, c2));  // a client has no categories
  // The first eight characters of the company make the name; a seller already there is never replaced.
  const fs::path dir = fs::path(tarvik_testing::UiTestFolder(QStringLiteral("contact_rules")).toStdString());
  TSeller s;
  s.Comment = "Solar Parts International";
  EXPECT_EQ(NewContactFileName(s, dir.string()), "Solar Pa.REV");
  std::ofstream(dir / "Solar Pa.REV") << "x";
  EXPECT_EQ(NewContactFileName(s, dir.string()), "Solar Pa_2.REV");
  s.Comment = "A.B:C";
  EXPECT_EQ(NewContactFileName(s, dir.string()).find(':'), std::string::npos);
  // A seller created for a component: retailer and the component's kind; none for a DC converter.
  EXPECT_EQ(NewSellerCategories(pvModule), (1u << 5) | (1u << 8));
  EXPECT_EQ(NewSellerCategories(pvGenerator), (1u << 5) | (1u << 14));
  EXPECT_EQ(NewSellerCategories(pvDCConverter), 1u << 5);
  // The seller choice of each component dialog shows makers (bit 4) and retailers (bit 5) of its kind: a kind left
  // out would show the sellers the dialog opened before had chosen.
  const struct {
    tObjPVType Kind;
    uint16_t Shown;
  } choices[] = {{pvModule, 0x130},     {pvGInverter, 0x230}, {pvDCConverter, 0x230}, {pvBattery, 0x430},
                 {pvGenerator, 0x430},  {pvRegulator, 0x830}, {pvPump, 0x1030},      {pvRegulPumping, 0x7FF0}};
  for (const auto& c : choices) EXPECT_EQ(AddSellerSelOption(c.Kind), c.Shown) << ObjPVTypeExt(c.Kind, false);
}

TEST(PVModuleControllerTest, ByPassDiodeMaximumIsecAndSaturationCurrent) {
  tarvik_testing::EnsureUiApp();
  struct {
    tModTechnol Technol;
    int NCelS;
    int Max;
  } cases[] = {{mtSiMono, 72, 5}, {mtSiMono, 63, 4}, {mtSiPoly, 70, 5}, {mtSiMono, 20, 2},  {mtSiMono, 144, 10},
               {mtSiMono, 21, 2}, {mtSiMono, 0, 2},  {mtCdTe, 100, 100}, {mtasiH_Single, 1, 2}};
  for (const auto& c : cases) {
    TPVModule m;
    m.Technol = c.Technol;
    m.NCelS = c.NCelS;
    EXPECT_EQ(ByPassDiodeMax(m), c.Max) << c.NCelS << " cells";
  }
  // 9 A at 0.05 %/°C is 4.5 mA/°C, and back.
  EXPECT_NEAR(MuIscFromPC(0.05, 9), 4.5, 1e-12);
  EXPECT_NEAR(MuIscPCFromMuIsc(4.5, 9), 0.05, 1e-12);
  EXPECT_EQ(MuIscFromPC(kPVUndef, 9), kPVUndef);
  struct {
    double I0;
    double Value;
    int NDec;
    const char* Unit;
  } i0s[] = {{5000, 5000, 2, "uinA"}, {25000, 25, 1, "uiuA"}, {2e7, 20, 1, "uimA"}, {9999.9, 9999.9, 2, "uinA"}};
  for (const auto& c : i0s) {
    const TShownValue v = I0RefShown(c.I0);
    EXPECT_NEAR(v.Value, c.Value, 1e-9) << c.I0;
    EXPECT_EQ(v.NDec, c.NDec) << c.I0;
    EXPECT_EQ(v.Unit, c.Unit) << c.I0;
  }
  TPVModule m;
  m.PmpDegradFactor = 2.5;
  m.ImpDegradFactor = 50;
  EXPECT_EQ(DegradStateText(m), "P 2.5% Imp 50%");
}

// The main parameters' arrows: each kind of value keeps to its range and step, from the value shown (a typed value
// outside the range steps from the range's end; a fraction from its nearest whole number).
TEST(PVModuleControllerTest, GraphsArrowsKeepToTheirRange) {
  struct TCase {
    int TypeParam;
    bool TempIrrad;
    int Which;
    double Shown;
    int Sign;
    double Want;
  };
  const TCase cases[] = {
      {1, false, 1, 1000, 1, 1050},  {1, false, 1, 1180, 1, 1200}, {1, false, 1, 1200, 1, 1200},
      {1, false, 1, 60, -1, 50},     {1, false, 1, 1500, -1, 1150}, {1, false, 1, 999.6, 1, 1050},
      {2, false, 1, 45, 1, 50},      {2, false, 1, 78, 1, 80},     {2, false, 1, -18, -1, -20},
      {2, false, 2, 25, -1, 20},     {5, true, 2, 29, 1, 30},      {5, true, 2, 40, 1, 40},
      {5, true, 2, 15, -1, 15},      {2, true, 2, 29, -1, 28},
  };
  for (const TCase& c : cases) {
    TPVModuleGraphs g;  // I-V curves of irradiance: the temperature following the irradiance is offered
    g.TypeParam1 = g.TypeParam2 = c.TypeParam;
    g.Temp_Irrad = c.TempIrrad;
    EXPECT_DOUBLE_EQ(g.MainParStepped(c.Which, c.Shown, c.Sign), c.Want)
        << c.TypeParam << " " << c.Which << " " << c.Shown << " " << c.Sign;
  }
}

TEST(PVModuleControllerTest, GraphsPageMachine) {
  TPVModuleGraphs g;
  g.UFactor = 29;
  g.Refresh();
  // First showing: I-V curves at 1000 ... 200 W/m², 45 °C.
  EXPECT_EQ(g.TypeParam1, 2);
  EXPECT_EQ(g.Param1, 45);
  EXPECT_EQ(g.ParamP, (std::array<double, 5>{1000, 800, 600, 400, 200}));
  // Efficiency against irradiance cannot vary the irradiance: the parameter goes to the temperature, and back.
  g.OnClickCurveType(2);
  EXPECT_EQ(g.ParamType, 2);
  g.OnClickCurveParam(0);
  EXPECT_EQ(g.PlotType, 4);
  g.OnClickCurveParam(1);
  EXPECT_EQ(g.PlotType, 3);
  // Series resistances: 1000 W/m² (the first irradiance) and 40 °C (the third temperature), 200 to 1000 mOhm.
  g.OnClickCurveType(0);
  g.OnClickCurveParam(2);
  g.Refresh();
  EXPECT_EQ(g.Param1, 1000);
  EXPECT_EQ(g.Param2, 40);
  EXPECT_EQ(g.ParamP, (std::array<double, 5>{200, 400, 600, 800, 1000}));
  // 900 typed as the first irradiance curve, then temperature curves: 900 W/m² is the main irradiance.
  g.OnClickCurveParam(0);
  g.Refresh();
  g.ParamP[0] = 900;
  g.KeepTypedValues();
  g.OnClickCurveParam(1);
  g.Refresh();
  EXPECT_EQ(g.TypeParam1, 1);
  EXPECT_EQ(g.Param1, 900);
  // The temperature following the irradiance: base 25 °C and the loss factor; left, the former temperature back.
  g.OnClickCurveParam(0);
  g.Refresh();
  ASSERT_TRUE(g.TempIrradOffered());
  g.Param1 = 50;
  g.KeepTypedValues();
  g.Temp_Irrad = true;
  g.Refresh();
  EXPECT_EQ(g.Param1, 25);
  EXPECT_EQ(g.Param2, 29);
  g.Param1 = 20;  // a base temperature typed
  g.KeepTypedValues();
  g.Temp_Irrad = false;
  g.Refresh();
  EXPECT_EQ(g.Param1, 50);
  EXPECT_EQ(g.TempBase, 20);
  g.OnClickCurveParam(2);
  g.Refresh();
  EXPECT_FALSE(g.TempIrradOffered());
}

TEST(PVModuleControllerTest, SpecialKindsExcludeOneAnotherAndCellSizesFollowTheEdits) {
  tarvik_testing::EnsureUiApp();
  TPVModule m;
  bool tile = true;
  m.LongApp = 1.7;
  m.LargApp = 1.0;
  m.SetCalculBit(kPVMConcentrating, true);
  m.SetCalculBit(kPVMBiFacial, true);
  SizePageSpecialKinds(m, tile, tPVModuleSender::TileModule);
  EXPECT_FALSE(m.IsConcentrating());
  EXPECT_FALSE(m.isBiFacial());
  EXPECT_NEAR(m.LongApp, 1.7, 1e-12);
  m.SetCalculBit(kPVMConcentrating, true);
  SizePageSpecialKinds(m, tile, tPVModuleSender::Concentrating);
  EXPECT_FALSE(tile);
  EXPECT_EQ(m.LongApp, 0);  // no tile: no apparent area
  m.SetCalculBit(kPVMBiFacial, true);
  SizePageSpecialKinds(m, tile, tPVModuleSender::BiFacial);
  EXPECT_FALSE(m.IsConcentrating());
  EXPECT_TRUE(m.isBiFacial());
  // 1700 x 1000 mm, 60 x 1 cells: a typed width gives the area (width x height x 10000 cm²) and specifies the sizes;
  // a typed area alone makes them automatic again.
  m.Commercial->Hauteur = 1.7;
  m.Commercial->Largeur = 1.0;
  m.NCelS = 60;
  m.NCelP = 1;
  m.Technol = mtSiMono;
  m.SubModLayout = slInLength;
  m.NDiode = 3;
  m.PNom = 300;
  m.CellWidthSpec = 0.158;
  m.CellHeightSpec = 0.16;
  int modified = 0;
  SizePageCellSizes(m, tPVModuleSender::CellWidth, false, modified);
  EXPECT_NEAR(m.CellAreaSpec, 0.158 * 0.16 * 10000, 1e-9);
  EXPECT_TRUE(m.isCellSizesSpec());
  EXPECT_EQ(modified, kCellWidthTyped);
  SizePageCellSizes(m, tPVModuleSender::CellArea, false, modified);
  EXPECT_FALSE(m.isCellSizesSpec());
  // No usable width: the automatic sizes, inside the module.
  m.CellWidthSpec = kPVUndef;
  SizePageCellSizes(m, tPVModuleSender::None, false, modified);
  EXPECT_GT(m.CellWidthSpec, 0.1);
  EXPECT_LT(m.CellWidthSpec, 1.0 / 5);
  EXPECT_NE(modified & kCellSizesAuto, 0);
  EXPECT_NEAR(m.CellAreaSpec, m.CellWidthSpec * m.CellHeightSpec * 10000, 1e-9);

  // The developer's check: the sizes, the cells' share of the area, and the width left beside the cells across.
  struct TCase {
    tSubModLayout Layout;
    double Across;  // in cell widths; 0: no fixed count (the check then subtracts -9999)
  };
  for (const TCase& c : {TCase{slInLength, 6}, TCase{slTwinHalfCells4, 4}, TCase{slTwinThrdCells5, 5},
                         TCase{slStripsW, 1}, TCase{slShingledCells, 0}}) {
    m.SubModLayout = c.Layout;
    const std::array<double, 2> size = m.CellSize();
    const double across = c.Across > 0 ? c.Across * size[0] : -9999;
    const std::string expected =
        "CellSize.X  = " + ReStr(size[0], 0, 3) + ",   Cells area ratio = " +
        ReStr(size[0] * size[1] * m.NCelS * m.NCelP / m.ModuleAreaEff(), 0, 3) + "\nCellSize.Y = " +
        ReStr(size[1], 0, 3) + ",   Cells width bal. = " + ReStr(m.LargEff() - across, 0, 3);
    EXPECT_EQ(SizePageCellSizeTest(m), expected) << static_cast<int>(c.Layout);
  }
}

// The low-light page's working copy: nothing without one; a typed resistance gives its full model again with the
// resistance kept; a copy whose check fails loses its model-valid bit.
TEST(PVModuleControllerTest, WorkingCopyModelFromDefaults) {
  tarvik_testing::EnsureUiApp();
  EXPECT_TRUE(CalculPVModelWrk_FromDefaults(nullptr, true, true).HasNoErrorOrWarning());
  QDir d(tarvik_testing::CopyDemoTree(QStringLiteral("pv_wrk_defaults")));
  d.cdUp();
  TPVModule wrk;
  ASSERT_EQ(wrk.ReadObjet(d.filePath(QStringLiteral("PVModules/Tarvik_TarvikDemo330M.pan")).toStdString()), 0);
  ASSERT_TRUE(wrk.SetFullModele().HasNoFatalError());
  const double i0 = wrk.I0Ref;
  wrk.SetRSerieDefault(false);
  wrk.Rserie = 0.6 * wrk.RSMax;
  const tErrorRec rec = CalculPVModelWrk_FromDefaults(&wrk, true, true);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_TRUE(wrk.IsValidModel());
  EXPECT_NEAR(wrk.Rserie, 0.6 * wrk.RSMax, 1e-9);
  EXPECT_GT(std::fabs(wrk.I0Ref - i0), 1e-6 * i0);  // another series resistance, another diode current
  wrk.Voc = 0.5 * wrk.Vmp;  // no module has its open circuit below its maximum power point
  EXPECT_TRUE(CalculPVModelWrk_FromDefaults(&wrk, true, false).HasFatalError());
  EXPECT_FALSE(wrk.IsValidModel());
}

}  // namespace
}  // namespace tarvik::ui
