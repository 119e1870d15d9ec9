// Battery pack functions: the universal battery's block layout, battery temperature, pack values without a
// battery, the state of charge after a power step, and the replacement of a worn pack.
#include <gtest/gtest.h>

#include "base/objects/obj_pv_types.h"
#include "util/core/global_vars.h"

#include "project/project_fakes.h"
#include "project/system/system.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using testing::FakeVariant;
using testing::IdealBattery;

struct Universal {
  Universal(double vCell, int technol) {
    sys.Batterie = std::make_unique<TObjPV>(pvBattery);
    sys.NomFBattery = "Universal.BTR";
    auto b = std::make_unique<IdealBattery>();
    b->vNom = vCell * 6;
    b->technol = technol;
    b->universal = true;
    sys.SetBatteryModel(std::move(b));
  }
  // The layout of a requested pack: series blocks, cells per block, parallel strings, pack voltage.
  void Define(double volt, double capa) {
    sys.BattVoltage_Syst = volt;
    sys.BattCapacity_Syst = capa;
    packVoltage = sys.DefineUniversalBatteryBlock();
  }
  TSysteme sys;
  double packVoltage = 0;
};

TEST(BatteryFunctions, UniversalBatteryLayouts) {
  struct Case {
    const char* what;
    double vCell;
    int technol;
    double volt, capa;
    int nSerie, cellsPerBlock, nParall;
    double packVolt;
  };
  const Case cases[] = {
      // Lead-acid 2 V cells: 24 cells; above 500 Ah and at most 30 cells, single cells.
      {"LA 48 V 600 Ah", 2.0, 9, 48, 600, 24, 1, 1, 48},
      {"LA 48 V 400 Ah", 2.0, 9, 48, 400, 4, 6, 2, 48},
      {"LA 18 V 200 Ah", 2.0, 9, 18, 200, 3, 3, 1, 18},
      // Lithium 3.2 V cells: 16 cells make one module; about 100 Ah per string.
      {"Li 51.2 V 300 Ah", 3.2, 13, 51.2, 300, 1, 16, 3, 51.2},
      {"Li 51.2 V 40 Ah", 3.2, 13, 51.2, 40, 1, 16, 1, 51.2},
      {"Li 52 cells", 3.2, 13, 52 * 3.2, 100, 13, 4, 1, 52 * 3.2},
      {"Li 54 cells", 3.2, 13, 54 * 3.2, 100, 6, 8, 1, 48 * 3.2},
      // NiCd 1.2 V cells, single: 48 V / 1.2 V = 40 in series; a string for each 1500 Ah begun.
      {"NiCd 48 V 400 Ah", 1.2, 10, 48, 400, 40, 1, 1, 48},
      {"NiCd 24 V 2000 Ah", 1.2, 10, 24, 2000, 20, 1, 2, 24},
  };
  for (const Case& c : cases) {
    Universal u(c.vCell, c.technol);
    u.Define(c.volt, c.capa);
    EXPECT_EQ(u.sys.NBattSerie, c.nSerie) << c.what;
    EXPECT_EQ(u.sys.UniversalCellSerie, c.cellsPerBlock) << c.what;
    EXPECT_EQ(u.sys.NBattParall, c.nParall) << c.what;
    EXPECT_NEAR(u.packVoltage, c.packVolt, 1e-9) << c.what;
  }
  Universal none(2.0, 0);  // no technology: nothing defined
  none.sys.NBattSerie = 7;
  none.Define(48, 100);
  EXPECT_DOUBLE_EQ(none.packVoltage, 0);
  EXPECT_EQ(none.sys.NBattSerie, 7);
}

TEST(BatteryFunctions, PackWithoutBatteryAndTemperature) {
  TSysteme s;
  EXPECT_DOUBLE_EQ(s.VNomBatt(), 12);
  EXPECT_DOUBLE_EQ(s.CNomBatt(), 100);
  EXPECT_EQ(s.NBattElem(), 6);
  double v = 0, i = 0;
  EXPECT_DOUBLE_EQ(s.GetSOCNextP(0.5, 1, 20, 1, v, i), 0.8);
  s.TypeTempBatt = 4;
  s.TempBattRef = 20;
  EXPECT_DOUBLE_EQ(s.TempBatterie(30, 6), 25);
  s.TypeTempBatt = 2;
  s.TempBattMois[6] = 17;
  EXPECT_DOUBLE_EQ(s.TempBatterie(30, 6), 17);
  s.TypeTempBatt = 3;
  EXPECT_DOUBLE_EQ(s.TempBatterie(30, 6), 30);
}

// 1 kW into a 48 V, 100 Ah pack (4 blocks of 12 V) for one hour: 20.8 A, 20.8 % of the capacity.
TEST(BatteryFunctions, StateOfChargeAfterAPowerStep) {
  TSysteme s;
  s.Batterie = std::make_unique<TObjPV>(pvBattery);
  s.SetBatteryModel(std::make_unique<IdealBattery>());
  s.NBattSerie = 4;
  double v = 0, i = 0;
  const double soc = s.GetSOCNextP(0.5, 1.0, 20, 1.0, v, i);
  EXPECT_NEAR(soc, 0.5 + 1000.0 / 48 / 100, 1e-12);
  EXPECT_NEAR(v, 48, 1e-12);
  EXPECT_NEAR(i, 1000.0 / 48, 1e-12);
  EXPECT_NEAR(s.ENomBatt(3), 4.8, 1e-12);
}

TEST(BatteryFunctions, WornPackIsReplacedOnTheFourth) {
  FakeVariant v;
  TSysteme s(&v);
  s.SOWCycles = 0.0005;
  EXPECT_TRUE(s.CheckBatteryReplacement(MakeTDate(2021, 3, 3, 12, 0, 0)).empty());
  EXPECT_DOUBLE_EQ(s.SOWCycles, 0.0005);
  EXPECT_FALSE(s.CheckBatteryReplacement(MakeTDate(2021, 3, 4, 12, 0, 0)).empty());
  EXPECT_DOUBLE_EQ(s.SOWCycles, 1.0);
  EXPECT_DOUBLE_EQ(s.SOWStatic, 1.0);
  ASSERT_EQ(v.infos.size(), 1u);
  EXPECT_EQ(v.infos[0].rfind("BRE_On 04/03/21", 0), 0u);
  // A user who reads dates month first.
  ThreadGlobalVars().IsDateUS = true;
  s.SOWStatic = 0.0001;
  const std::string us = s.CheckBatteryReplacement(MakeTDate(2021, 5, 4, 12, 0, 0));
  ThreadGlobalVars().IsDateUS = false;
  EXPECT_EQ(us.rfind("On 05/04/21", 0), 0u) << us;
}

TEST(BatteryFunctions, StoredEnergyCostNeedsAKnownLifetime) {
  FakeVariant v;
  TSysteme s(&v);
  EXPECT_DOUBLE_EQ(s.StoredEnergyCost(200), -9999);  // no simulation done
  EXPECT_DOUBLE_EQ(s.BatteryLifeTime(), -9999);
  // A simulation whose results hold no states of wear (no battery in it): no lifetime, no cost per kWh (not a
  // pack worn out in a year, nor a division by an undefined lifetime).
  struct DoneVariant : FakeVariant {
    bool IsSimulationDone() const override { return true; }
    TVarSimulList* VarList() override { return &list; }
    TVarSimulList list;
  } done;
  done.list.AddVariable(viEBatDis);
  TSysteme sys(&done);
  EXPECT_DOUBLE_EQ(sys.BatteryLifeTime(), -9999);
  EXPECT_DOUBLE_EQ(sys.StoredEnergyCost(200), -9999);
}

// Lifetime and cost per stored kWh from the wear of a run, against hand figures: a year wearing 10 % of the
// cycling life gives 10 years; a pack replaced during the run counts its first life whole; half a year wearing
// 5 % also gives 10 years. The cost is the packs' price over the energy they give back in their life.
TEST(BatteryFunctions, LifetimeAndStoredEnergyCostFromTheWear) {
  struct DoneVariant : FakeVariant {
    bool IsSimulationDone() const override { return true; }
    TVarSimulList* VarList() override { return &list; }
    double EcoBatteryUnitPrice() const override { return ecoPrice; }
    double ecoPrice = 0;
    void Year(TVarIdent v, double value) {
      TVarSimul* var = list.VarSimulByIdent(v);
      if (var == nullptr) var = list.CreateAndAddVarSimul(v, vaMonth, vsSimul, smSingle);
      var->SetValMonth(14, value);
    }
    TVarSimulList list;
  };
  struct Case {
    const char* what;
    double cyc, sta, hours;  // yearly states of wear; simulated hours (0: no hour count kept)
    bool replaced;
    double years;
    bool firstQuarter = false;  // the list's period: January to March of 1990 (2160 hours), else none
  };
  const Case cases[] = {
      {"a year", 0.9, 0.95, 0, false, 10.0},
      {"a year, ageing wears most", 0.98, 0.8, 8760, false, 5.0},
      {"a year with a replacement", 0.9, 0.95, 8760, true, 1.0 / 1.1},
      {"half a year", 0.95, 0.97, 4380, false, 10.0},
      // Without an hour count the list's own period gives the hours: a tenth of the life worn in 2160 hours.
      {"a quarter, hours of the list's period", 0.9, 0.95, 0, false, 2160.0 / 8760.0 / 0.1, true},
  };
  for (const Case& c : cases) {
    DoneVariant v;
    if (c.firstQuarter) {
      v.list.DateBeg = TDate{90, 1, 1, 0, 0, 0};
      v.list.DateEnd = TDate{90, 3, 31, 23, 0, 0};
    }
    v.Year(viSOWCycl, c.cyc);
    v.Year(viSOWStat, c.sta);
    if (c.hours > 0) v.Year(viTMeas, c.hours);
    if (c.replaced) v.infos.push_back("BRE_On 04/03/21 : worn");
    TSysteme s(&v);
    EXPECT_NEAR(s.BatteryLifeTime(), c.years, 1e-9) << c.what;
  }
  // 24 blocks of 150 over a 10-year life giving back 1200 kWh a year: 3600 / 12000 = 0.30 per kWh.
  DoneVariant v;
  v.Year(viSOWCycl, 0.9);
  v.Year(viSOWStat, 0.95);
  v.Year(viEBatDis, 1200 * 3.6);
  TSysteme s(&v);
  s.NBattSerie = 24;
  EXPECT_NEAR(s.StoredEnergyCost(150), 0.30, 1e-9);
  // Without a price of its own the cost takes the economic evaluation's battery price; with neither, none.
  EXPECT_DOUBLE_EQ(s.StoredEnergyCost(0), -9999);
  v.ecoPrice = 150;
  EXPECT_NEAR(s.StoredEnergyCost(0), 0.30, 1e-9);
  EXPECT_NEAR(s.StoredEnergyCost(300), 0.60, 1e-9);
  // A run that wore nothing tells no lifetime, and so no cost.
  v.Year(viSOWCycl, 1.0);
  v.Year(viSOWStat, 1.0);
  EXPECT_DOUBLE_EQ(s.BatteryLifeTime(), -9999);
  EXPECT_DOUBLE_EQ(s.StoredEnergyCost(150), -9999);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// Missing components are collected in the system's error list (their names kept); loading goes on and the first
// record comes back with the advice texts.
TEST(SystemComponents, MissingFilesAreCollected) {
  TSysteme s;
  s.SystemType = stBattery;
  s.SetBit(kSysBitBackUp, true);
  s.NomFGenset = "No_such_genset.GEN";
  const tErrorRec r = s.ReadComponents();
  EXPECT_EQ(r.ErrCode, ebSYB_BatteryNotDefined);
  ASSERT_EQ(s.ErrorList.Count(), 2);
  EXPECT_EQ(s.ErrorList[1].ErrCode, efSYS_InvalidGenSet);
  EXPECT_EQ(s.NomFGenset, "No_such_genset.GEN");
  EXPECT_FALSE(s.GetBit(kSysBitBackUp));
  EXPECT_EQ(TSysteme::ModifiedInvNames(" sma_tripower_stp_110_60_core2.ond "), "SMA_Tripower_STP110_60_CORE2.OND");
  EXPECT_EQ(TSysteme::ModifiedInvNames("Other.OND"), "Other.OND");
}

}  // namespace
}  // namespace tarvik

#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

// The universal battery takes the layout found: a lead-acid request of 48 V and 400 Ah gives two strings of four
// 6-cell blocks of 200 Ah; the block's internal resistance is that of its technology for 200 Ah (100 mV at the
// C10 current of 20 A: 5 mOhm) and its current limits half its capacity. A lithium request of 54 cells of 3.2 V
// (172.8 V) becomes six 8-cell modules: the requested voltage follows the layout, 153.6 V.
TEST(BatteryFunctions, UniversalBatteryTakesItsLayout) {
  struct Case {
    const char* what;
    TBattTechnol technol;
    double vCell, volt, capa;
    int cellsPerBlock;
    double blockCapacity, packVolt;
  };
  const Case cases[] = {
      {"LA 48 V 400 Ah", btPb_Open_Plates, 2.0, 48, 400, 6, 200, 48},
      {"Li 54 cells", btLi_LFP, 3.2, 54 * 3.2, 100, 8, 100, 48 * 3.2},
  };
  for (const Case& c : cases) {
    TSysteme s;
    auto block = std::make_unique<TBattery>();
    block->BattTechnol = c.technol;
    block->VNomCell = c.vCell;
    TBattery* b = block.get();
    s.Batterie = std::move(block);
    s.NomFBattery = "Universal.BTR";
    auto model = std::make_unique<IdealBattery>();
    model->vNom = c.vCell * 6;
    model->technol = static_cast<int>(c.technol);
    model->universal = true;
    s.SetBatteryModel(std::move(model));
    s.BattVoltage_Syst = c.volt;
    s.BattCapacity_Syst = c.capa;
    s.SetSystem_To_UniversalBattery(3);
    EXPECT_NEAR(s.BattVoltage_Syst, c.packVolt, 1e-9) << c.what;
    EXPECT_EQ(b->NCellSerie, c.cellsPerBlock) << c.what;
    EXPECT_EQ(b->NCellParall, 1) << c.what;
    EXPECT_NEAR(b->CapNomC10, c.blockCapacity, 1e-9) << c.what;
    EXPECT_NEAR(b->DataSheetCap, c.blockCapacity, 1e-9) << c.what;
    EXPECT_NEAR(b->IMaxCharge, c.blockCapacity / 2, 1e-9) << c.what;
    EXPECT_NEAR(b->IMaxDischarge, c.blockCapacity / 2, 1e-9) << c.what;
  }
  // A lead-acid block of 200 Ah: 0.1 V over the C10 current of 20 A.
  TSysteme s;
  auto block = std::make_unique<TBattery>();
  block->BattTechnol = btPb_Open_Plates;
  TBattery* b = block.get();
  s.Batterie = std::move(block);
  auto model = std::make_unique<IdealBattery>();
  model->universal = true;
  s.SetBatteryModel(std::move(model));
  s.BattVoltage_Syst = 48;
  s.BattCapacity_Syst = 400;
  s.SetSystem_To_UniversalBattery(3);
  EXPECT_NEAR(b->ResInterne, 0.1 / 20, 1e-12);
  // Too small a request changes nothing.
  s.BattVoltage_Syst = 8;
  s.NBattSerie = 9;
  s.SetSystem_To_UniversalBattery(3);
  EXPECT_EQ(s.NBattSerie, 9);
}

// A back-up generator read with the system: the power used is its nominal power when none was given or more was
// asked than it can give, and what was given otherwise.
TEST(SystemComponents, BackUpPowerWithinTheGenerator) {
  testing::TempFolder dir;
  // The generator in the generators' folder of a workspace of its own, where a system names it by its file name.
  struct TRootBack {
    std::string Saved = ObjPVTypeDataRoot();
    ~TRootBack() { SetObjPVTypeDataRoot(Saved); }
  } rootBack;
  SetObjPVTypeDataRoot(dir.str());
  TGenerator gen;
  gen.PNomGen = 10;
  ASSERT_TRUE(gen.WriteObj("Gen10.GEN", ObjPVTypeDir(pvGenerator)).HasNoErrorOrWarning());
  for (const auto& [given, used] : {std::pair{0.0, 10.0}, {12.0, 10.0}, {8.0, 8.0}}) {
    TSysteme s;
    s.SystemType = stBattery;
    s.NomFBattery = "Battery.BTR";
    s.SetBit(kSysBitBackUp, true);
    s.NomFGenset = "Gen10.GEN";
    s.PEffBackUp = given;
    s.ReadComponents();
    ASSERT_NE(s.Generatrice, nullptr);
    EXPECT_TRUE(s.GetBit(kSysBitBackUp)) << given;
    EXPECT_DOUBLE_EQ(s.PEffBackUp, used) << given;
  }
}

class TRecordingBridge : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint16_t style) override {
    Texts.push_back(caption + ": " + text);
    Style = style;
    return 1;
  }
  std::vector<std::string> Texts;
  uint16_t Style = 0;
};

// When the grid dialog closes on other inverters than it opened with, and the inverters have auxiliary losses,
// the user is told once to review them; the same inverters (names compared ignoring case and spaces) say nothing.
TEST(GridOptions, ChangedInvertersAskToReviewAuxiliaries) {
  FakeVariant v;
  TSysteme s(&v);
  s.SystemType = stGrid;
  TSubArrayInverterInfo inv;
  inv.HasInverter = true;
  inv.NomFInverter = "Inv_A.OND";
  inv.NInverterTot = 2;
  inv.AuxLoss = 5;
  v.inverters = {inv, inv};
  TRecordingBridge bridge;
  SetUiBridge(&bridge);
  const TRunContext context = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = rcGUI;  // the dialogs' context: the command line shows no boxes
  struct Case {
    std::vector<std::string> before;
    bool told;
  };
  const Case cases[] = {
      {{"inv_a.ond ", " Inv_A.OND"}, false},
      {{"Inv_A.OND", "Inv_B.OND"}, true},
      {{"Inv_A.OND"}, true},       // the second sub-array is new
      {{"Inv_A.OND", ""}, true},   // it had no inverter
  };
  for (const Case& c : cases) {
    bridge.Texts.clear();
    EXPECT_FALSE(s.AuxiliariesMessage(&c.before));
    const bool asked = !bridge.Texts.empty();
    EXPECT_EQ(asked, c.told) << c.before.size();
  }
  // Without auxiliary losses (at most 1 W) nothing is said.
  v.inverters[0].AuxLoss = v.inverters[1].AuxLoss = 0.2;
  bridge.Texts.clear();
  const std::vector<std::string> other{"Inv_B.OND", "Inv_B.OND"};
  EXPECT_FALSE(s.AuxiliariesMessage(&other));
  EXPECT_TRUE(bridge.Texts.empty());
  EXPECT_FALSE(s.AuxiliariesMessage(nullptr));
  RuntimeEnv().RunContext = context;
  SetUiBridge(nullptr);
}

}  // namespace
}  // namespace tarvik
