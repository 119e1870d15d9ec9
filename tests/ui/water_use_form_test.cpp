// The water use dialog over the demo pumping variant, as a user types into it: a well's levels typed as depths,
// the drawdown and the maximum flow rate as two faces of one drop, the tank's third dimension, the needs that OK
// refuses, a model of another kind refused, and Cancel that gives back the needs and the system.
#include <cmath>
#include <memory>
#include <vector>
#include <numbers>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QComboBox>
#include <QMouseEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include "plot/simulation/simul_plot_paint.h"

#include "plot/content/curve_set_plot.h"
#include "components/pumping/pump.h"
#include "base/environment/params.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/household.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "plot/engine/plot_axis.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/text/units.h"
#include "ui/framework/orientation_views.h"
#include "util/math/fluids.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "base/objects/hydraulic_circuit.h"
#include "plot/content/curve_set_plot.h"
#include "ui/userneeds/pipe_definition_form.h"
#include "plot/editing/pumping_circuit_plot.h"
#include "ui/userneeds/water_circuit_rules.h"
#include "ui/userneeds/water_use_form.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(WaterCircuitRules, WellLevelsAndTankFollowWhatIsTyped) {
  TSysteme s;
  s.PmpSystLayout = plWell;
  s.StaticDepth = 12;  // typed as a depth
  double maxFlow = 0;
  WellAfterEdit(s, tWellEdit::weStaticDepth, maxFlow);
  EXPECT_DOUBLE_EQ(s.StaticDepth, -12);
  EXPECT_DOUBLE_EQ(s.DynamicLowerLevel, -17);
  EXPECT_DOUBLE_EQ(s.PumpDepth, -22);
  // 4 m3/h at most between -12 and -20 m: -2 m per m3/h; and back, 2 m per m3/h gives 4 m3/h.
  s.DynamicLowerLevel = -20;
  maxFlow = 4;
  WellAfterEdit(s, tWellEdit::weMaxFlow, maxFlow);
  EXPECT_DOUBLE_EQ(s.SpecDrawDown, -2);
  s.SpecDrawDown = 4;
  WellAfterEdit(s, tWellEdit::weDrawDown, maxFlow);
  EXPECT_DOUBLE_EQ(s.SpecDrawDown, -4);
  EXPECT_DOUBLE_EQ(maxFlow, 2);
  // 10 m3 over 2 m: a diameter of sqrt(20 / pi); over a diameter of 2 m without height: 10 / pi m high.
  s.TankVolume = 10, s.TankFullHeight = 2, s.TankDiameter = 0;
  TankAfterEdit(s, tTankEdit::teVolume);
  EXPECT_NEAR(s.TankDiameter, std::sqrt(20 / std::numbers::pi), 1e-12);
  s.TankFullHeight = 0, s.TankDiameter = 2;
  TankAfterEdit(s, tTankEdit::teVolume);
  EXPECT_NEAR(s.TankFullHeight, 10 / std::numbers::pi, 1e-12);
}

// A well's drawdown as the run judges it: not given, or not below 0, is refused whatever else the circuit lacks
// (a level not given yet is its own message); a lake has none to give.
TEST(WaterCircuitRules, AWellsDrawdownIsJudgedAsTheRunJudgesIt) {
  const struct {
    TPmpSystLayout Layout;
    double Static, DrawDown;
    TErrorCode Expected;
  } cases[] = {
      {plWell, -10, 0, efPHC_SpecDrawdownNeg},   {plWell, -10, 0.5, efPHC_SpecDrawdownNeg},
      {plWell, -10, -9999, efPHC_DefSpecDrawdown}, {plWell, 0, 0, efPHC_SpecDrawdownNeg},
      {plWell, -10, -1, ecNone},                  {plLake, -10, 0, ecNone},
  };
  for (const auto& k : cases) {
    TSysteme s;
    s.PmpSystLayout = k.Layout, s.StaticDepth = k.Static, s.SpecDrawDown = k.DrawDown;
    s.DynamicLowerLevel = -30, s.PumpDepth = -35;
    EXPECT_EQ(WellDrawdownCheck(s).ErrCode, k.Expected) << k.Layout << " " << k.Static << " " << k.DrawDown;
  }
}

TEST(WaterCircuitRules, TheCircuitCurveHasItsPartsAndLeavesTheSystemAlone) {
  TSysteme s;
  s.PmpSystLayout = plWell;
  s.StaticDepth = -12, s.DynamicLowerLevel = -20, s.SpecDrawDown = -2, s.PumpDepth = -25;
  s.FeedingAltit = 5, s.TankFullHeight = 3, s.TankLevel = 0.5, s.FlowR = 7;
  const TCurveSetContent c = PumpingCircuitContent(s, 6);
  ASSERT_EQ(c.Channels.size(), 4u);
  // Without friction losses (no pipe) the total at zero flow is the level difference: 12 m down, 5 m up.
  EXPECT_NEAR(c.Channel(1)->Points.front().Y, 17, 1e-9);
  EXPECT_NEAR(c.Channel(2)->Points.front().Y, 17, 1e-9);
  // At 6 m3/h the drawdown adds 2 m per m3/h.
  EXPECT_NEAR(c.Channel(3)->Points.back().Y, 12, 1e-9);
  EXPECT_NEAR(c.Channel(2)->Points.back().Y, 29, 1e-9);
  // The well's limit: (-20 + 12) / -2 = 4 m3/h.
  EXPECT_NEAR(c.Channel(4)->Points.front().X, 4, 1e-9);
  EXPECT_DOUBLE_EQ(s.TankLevel, 0.5);
  EXPECT_DOUBLE_EQ(s.FlowR, 7);
  EXPECT_DOUBLE_EQ(s.SpecDrawDown, -2);
  // No drawdown: the total and the level only; a nominal flow below 1 m3/h gives an axis to 1.
  s.SpecDrawDown = 0;
  const TCurveSetContent flat = PumpingCircuitContent(s, 0.3);
  EXPECT_EQ(flat.Channels.size(), 2u);
  EXPECT_NEAR(flat.Channel(1)->Points.back().X, 1, 1e-12);
}

// The pipe's friction loss alone: one curve, rising from 0 with the flow rate, the heads sized on it and not on
// the level difference; the system left as it was.
TEST(WaterCircuitRules, ThePipesOnlyCurveIsTheFrictionLossAlone) {
  TSysteme s;
  s.PmpSystLayout = plWell;
  s.StaticDepth = -12, s.DynamicLowerLevel = -20, s.SpecDrawDown = -2, s.PumpDepth = -25;
  s.FeedingAltit = 5, s.TankFullHeight = 3, s.TankLevel = 0.5, s.FlowR = 7;
  auto circuit = std::make_unique<TCircuit>();
  TPipe* pipe = circuit->AddPipe(200, "");
  pipe->NoPipeDef = 26;  // the smallest polyethylene pipe
  pipe->SetPipeParams(pipe->NoPipeDef);
  s.HydroCircuit = std::move(circuit);
  const TCurveSetContent c = PumpingCircuitContent(s, 6, uim3_h, uimeterW, kCircuitPipesOnly);
  ASSERT_EQ(c.Channels.size(), 1u);
  const TContentChannel& loss = *c.Channel(1);
  EXPECT_EQ(loss.Title, T("PipeFrictionLoss"));
  EXPECT_EQ(loss.Points.size(), 20u);
  EXPECT_NEAR(loss.Points.front().Y, 0, 1e-12);
  const double atNominal = s.HeadPipes(6) / TUnits::Mult(uimeterW, vaHour, 4, 1.0);
  ASSERT_GT(atNominal, 1);
  EXPECT_NEAR(loss.Points.back().Y, atNominal, 1e-9);
  EXPECT_NEAR(c.AxisY.ValMax, atNominal * 1.2, 1e-9);
  // The total of the same circuit stands above the loss by the level difference.
  const TCurveSetContent total = PumpingCircuitContent(s, 6);
  EXPECT_NEAR(total.Channel(1)->Points.back().Y - loss.Points.back().Y, 29, 1e-9);
  EXPECT_DOUBLE_EQ(s.TankLevel, 0.5);
  EXPECT_DOUBLE_EQ(s.FlowR, 7);
}

TEST(WaterCircuitRules, AVesselsAirCushionFollowsBoylesLaw) {
  // 0.1 m3 of air at 4 bar in a vessel of 0.3 m3 of water: 0.2 m3 at 2 bar, and at 1 bar no more than the
  // vessel's 0.4 m3. 0.25 m3 typed at 2 bar means 2 x 0.25 / 0.1 = 5 bar at the top.
  const struct {
    tVesselEdit Edit;
    double Min, VolMin;
    double ExpVolMin, ExpMax;
  } cases[] = {
      {tVesselEdit::veMinPressure, 2, 0, 0.2, 4},   {tVesselEdit::veMinPressure, 1, 0, 0.4, 4},
      {tVesselEdit::veMaxPressure, 2, 0, 0.2, 4},   {tVesselEdit::veVolAtMax, 2, 0, 0, 4},
      {tVesselEdit::veVolAtMax, 2, 0.1, 0.2, 4},    {tVesselEdit::veVolAtMin, 2, 0.25, 0.25, 5},
      {tVesselEdit::veVolAtMin, 5, 0.25, 0.25, 4},  // a lowest pressure over the highest sets nothing
  };
  for (const auto& k : cases) {
    TSysteme s;
    s.PmpSystLayout = plPressuris;
    s.PressurizMax = 4, s.PressurVolMax = 0.1, s.TankVolume = 0.3, s.PressurizMin = k.Min;
    double volMin = k.VolMin;
    VesselAfterEdit(s, k.Edit, volMin);
    EXPECT_NEAR(volMin, k.ExpVolMin, 1e-12) << static_cast<int>(k.Edit) << " " << k.Min;
    EXPECT_NEAR(s.PressurizMax, k.ExpMax, 1e-12) << static_cast<int>(k.Edit) << " " << k.Min;
  }
}

class WaterUseFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("water_use_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("water_use_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Pumping.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    ASSERT_EQ(Variant->Systeme->SystemType, stPumping);
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
  }
  void Show() {
    Dlg = std::make_unique<TWaterUseForm>(Window.get());
    Dlg->Tell = [this](const QString&, const QString& aText) { Told = aText; };
    Dlg->SetVariant(*Variant);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void Type(int aID, const QString& aText) {
    QLineEdit* e = Dlg->Edit(aID);
    ASSERT_TRUE(e->isVisible()) << aID;
    tarvik_testing::RetypeEdit(e, aText);
    QTest::keyClick(e, Qt::Key_Tab);
  }
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  std::unique_ptr<TWaterUseForm> Dlg;
  QString Told;
};

TEST_F(WaterUseFormTest, AWellTypedAsDepthsAndATankFromTwoDimensions) {
  TSysteme& s = *Variant->Systeme;
  s.StaticDepth = 0, s.DynamicLowerLevel = 0, s.PumpDepth = 0;
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  Dlg->LayoutCombo()->setCurrentIndex(0);  // a deep well
  emit Dlg->LayoutCombo()->activated(0);
  ASSERT_EQ(s.PmpSystLayout, plWell);
  Type(kWuStaticId, QStringLiteral("12"));
  EXPECT_EQ(Dlg->Edit(kWuStaticId)->text(), QStringLiteral("-12.0"));
  EXPECT_EQ(Dlg->Edit(kWuLowerLevelId)->text(), QStringLiteral("-17.0"));
  EXPECT_EQ(Dlg->Edit(kWuPumpDepthId)->text(), QStringLiteral("-22.0"));
  Type(kWuTankHeightId, QStringLiteral("2"));
  Type(kWuTankVolumeId, QStringLiteral("10"));
  EXPECT_EQ(Dlg->Edit(kWuTankDiameterId)->text(), QStringLiteral("2.52"));
}

// A well's lowest dynamic level and pump level are put under its static level whenever the circuit is shown, not
// only after one of its edits: a new well (levels 0) opens at -5 and -10 m, a lake turned into a well gets them
// 5 and 10 m under its level, and OK keeps them.
TEST_F(WaterUseFormTest, AWellsLevelsUnderItsStaticLevelWhateverWasTyped) {
  TSysteme& s = *Variant->Systeme;
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  const double level = -1.5 / kBarPerMeter;  // the yearly head of 1.5 bar, so OK keeps the level
  const struct {
    TPmpSystLayout Layout;
    double Static, Lower, Pump;
    bool Ok;
  } cases[] = {{plWell, 0, 0, 0, false}, {plLake, level, 0, level + 2, true}};
  for (const auto& k : cases) {
    s.PmpSystLayout = k.Layout, s.StaticDepth = k.Static, s.DynamicLowerLevel = k.Lower, s.PumpDepth = k.Pump;
    s.SpecDrawDown = -1;
    w.FlowModul = umYearly, w.FlowAn = 8, w.HeadModul = umYearly, w.HeadAn = 1.5;
    ASSERT_NO_FATAL_FAILURE(Show());
    Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
    if (k.Layout != plWell) {
      Dlg->LayoutCombo()->setCurrentIndex(0);  // a deep well
      emit Dlg->LayoutCombo()->activated(0);
    }
    ASSERT_EQ(s.PmpSystLayout, plWell);
    EXPECT_EQ(Dlg->Edit(kWuLowerLevelId)->text(), QString::number(k.Static - 5, 'f', 1)) << k.Layout;
    EXPECT_EQ(Dlg->Edit(kWuPumpDepthId)->text(), QString::number(k.Static - 10, 'f', 1)) << k.Layout;
    if (!k.Ok) {
      Dlg->reject();
      continue;
    }
    Told.clear();
    QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
    ASSERT_EQ(Dlg->result(), mrOk) << Told.toStdString();
    EXPECT_NEAR(s.DynamicLowerLevel, level - 5, 1e-9);
    EXPECT_NEAR(s.PumpDepth, level - 10, 1e-9);
  }
}

// The demo's tank is given by its volume and diameter (60 m3, 5 m across): its full height shows the 3.06 m they
// give, and OK without a change stores nothing; typed, the height is stored.
TEST_F(WaterUseFormTest, TheProductionEstimateIsTakenWithoutMovingTheSubArrayShown) {
  // A second sub-array like the first: the estimate reads that one (a pumping system's output estimate may be 0).
  TMainArray& a = *Variant->GetMainArray();
  ASSERT_EQ(a.NSubArrays(), 1);
  auto second = std::make_unique<TSubArray>(&a);
  second->CopyInstTyped(*a.SubArray(1));
  a.AddSubArray(std::move(second));
  a.SelectSubArray(1);
  const double expected = Variant->PreCalculProduction(3, 2);
  ASSERT_EQ(a.NoSubArrayEff(), 2);  // the estimate selects the sub-array it reads
  a.SelectSubArray(1);
  ASSERT_NO_FATAL_FAILURE(Show());
  EXPECT_DOUBLE_EQ(Dlg->PreProdPV(), expected);
  EXPECT_EQ(a.NoSubArrayEff(), 1);
}

TEST_F(WaterUseFormTest, ATankOfVolumeAndDiameterShowsItsFullHeight) {
  TSysteme& s = *Variant->Systeme;
  ASSERT_DOUBLE_EQ(s.TankVolume, 60);
  ASSERT_DOUBLE_EQ(s.TankDiameter, 5);
  ASSERT_DOUBLE_EQ(s.TankFullHeight, 0);
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  EXPECT_EQ(Dlg->Edit(kWuTankHeightId)->text(), QStringLiteral("3.06"));
  QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
  ASSERT_EQ(Dlg->result(), mrOk);
  EXPECT_DOUBLE_EQ(s.TankFullHeight, 0);
  EXPECT_DOUBLE_EQ(s.TankDiameter, 5);
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  Type(kWuTankHeightId, QStringLiteral("2.40"));
  EXPECT_DOUBLE_EQ(s.TankFullHeight, 2.4);
  EXPECT_EQ(Dlg->Edit(kWuTankDiameterId)->text(), QStringLiteral("5.64"));
}

// The yearly energies are totals: with the user's energy unit left on the power chosen for hourly values (W, kW),
// they read as in the energy unit of its family (kWh, MWh), never in W.
TEST_F(WaterUseFormTest, TheYearlyEnergiesAreInAnEnergyUnit) {
  ASSERT_NE(GlobalUnits, nullptr);
  const tUnitIdent kept = GlobalUnits->EnergyUnit;
  const auto summary = [this](tUnitIdent aUnit) {
    GlobalUnits->EnergyUnit = aUnit;
    Show();
    Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
    const QStringList shown = {Dlg->SummaryValue(kWuSumHydroEnergy)->text(), Dlg->SummaryValue(kWuSumPVEnergy)->text()};
    Dlg->reject();
    return shown;
  };
  const struct {
    tUnitIdent Hourly, Total;
  } cases[] = {{uiW, uikWh}, {uikW, uiMWh}};
  for (const auto& c : cases) {
    const QStringList total = summary(c.Total);
    ASSERT_FALSE(total.front().isEmpty());
    EXPECT_EQ(summary(c.Hourly), total) << TUnits::UName(c.Hourly);
  }
  EXPECT_TRUE(summary(uiW).front().endsWith(QStringLiteral(" kWh"))) << summary(uiW).front().toStdString();
  GlobalUnits->EnergyUnit = kept;
}

TEST_F(WaterUseFormTest, OkRefusesNeedsWithoutWaterAndCancelGivesAllBack) {
  TUserNeeds& n = *Variant->UserNeeds;
  TUserNeeds needsAtOpen;
  needsAtOpen.CopyInst(n);
  TSysteme systemAtOpen;
  systemAtOpen.CopyInst(*Variant->Systeme);
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
  QTest::mouseClick(Dlg->FlowModulButton(1), Qt::LeftButton, {}, QPoint(8, Dlg->FlowModulButton(1)->height() / 2));
  Type(kWuFlowYearId, QStringLiteral("0"));
  Told.clear();
  QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_FALSE(Told.isEmpty());
  // More edits, on both pages, then a model of another kind refused.
  Type(kWuFlowYearId, QStringLiteral("25"));
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  Type(kWuTankVolumeId, QStringLiteral("80"));
  Type(kWuPipeLengthId, QStringLiteral("120"));
  Told.clear();
  Dlg->ChooseModel = [](std::unique_ptr<TObjPV>& bObj) {
    auto load = std::make_unique<TUserNeeds>();
    load->LoadType = ltConstant;
    bObj = std::move(load);
    return static_cast<int>(mrOk);
  };
  QTest::mouseClick(Dlg->LoadButton(), Qt::LeftButton);
  EXPECT_FALSE(Told.isEmpty());
  EXPECT_EQ(n.LoadType, ltWaterNeeds);
  QTest::mouseClick(Dlg->CancelButton(), Qt::LeftButton);
  EXPECT_EQ(Dlg->result(), mrCancel);
  EXPECT_EQ(n.IsEqual(needsAtOpen), 0u);
  EXPECT_EQ(Variant->Systeme->IsEqual(systemAtOpen), 0u);
  EXPECT_DOUBLE_EQ(Variant->Systeme->TankVolume, systemAtOpen.TankVolume);
}

// The circuit's check in the dialog speaks to the user of the dialog, and with a sound circuit it asks for the
// water needs still missing.
TEST_F(WaterUseFormTest, TheCircuitsCheckAsksForTheMissingWaterNeeds) {
  ASSERT_NO_FATAL_FAILURE(Show());
  const QString ask = UiText("PleaseDefineWaterNeeds");
  Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
  QTest::mouseClick(Dlg->FlowModulButton(1), Qt::LeftButton, {}, QPoint(8, Dlg->FlowModulButton(1)->height() / 2));
  for (const bool none : {true, false}) {
    Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
    Type(kWuFlowYearId, none ? QStringLiteral("0") : QStringLiteral("25"));
    Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
    Type(kWuTankVolumeId, none ? QStringLiteral("80") : QStringLiteral("81"));
    EXPECT_EQ(Dlg->CircuitWarning()->text().contains(ask), none) << Dlg->CircuitWarning()->text().toStdString();
  }
}

// The elbows are counted with the arrows beside their edit, never below none; Cancel gives the pipe back.
TEST_F(WaterUseFormTest, TheElbowsAreCountedWithTheArrows) {
  auto* circuit = static_cast<TCircuit*>(Variant->Systeme->HydroCircuit.get());
  ASSERT_NE(circuit, nullptr);
  ASSERT_NE(circuit->Pipe(1), nullptr);
  circuit->Pipe(1)->NElbows = 1;
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  TPipe& pipe = *static_cast<TCircuit*>(Variant->Systeme->HydroCircuit.get())->Pipe(1);
  QTest::mouseClick(Dlg->ElbowsUp(), Qt::LeftButton);
  QTest::mouseClick(Dlg->ElbowsUp(), Qt::LeftButton);
  EXPECT_EQ(pipe.NElbows, 3);
  EXPECT_EQ(Dlg->Edit(kWuElbowsId)->text(), QStringLiteral("3"));
  for (int i = 0; i < 5; ++i) QTest::mouseClick(Dlg->ElbowsDown(), Qt::LeftButton);
  EXPECT_EQ(pipe.NElbows, 0);
  Type(kWuElbowsId, QStringLiteral("-2"));
  EXPECT_EQ(pipe.NElbows, 0);
  QTest::mouseClick(Dlg->CancelButton(), Qt::LeftButton);
  EXPECT_EQ(static_cast<TCircuit*>(Variant->Systeme->HydroCircuit.get())->Pipe(1)->NElbows, 1);
}

// A level typed on the circuit and OK at once: the heads take it as on leaving the page, never the level theirs;
// seasonal or monthly heads refused their rescaling keep the dialog open, saying the two disagree.
TEST_F(WaterUseFormTest, OkOnTheCircuitKeepsTheLevelJustTyped) {
  TSysteme& s = *Variant->Systeme;
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  const struct {
    tUsesModul Modul;
    bool Yes, Closes;
    double Level, Head;  // after: m, the yearly average head in bar (20 m = 1.962 bar)
  } cases[] = {
      {umYearly, false, true, -20, 1.962},
      {umMonthly, true, true, -20, 1.962},
      {umMonthly, false, false, -20, 1.5},
  };
  for (const auto& k : cases) {
    s.PmpSystLayout = plWell, s.StaticDepth = -1.5 / kBarPerMeter, s.DynamicLowerLevel = -30, s.PumpDepth = -35;
    s.SpecDrawDown = -1;
    w.FlowModul = umYearly, w.FlowAn = 8;
    w.HeadModul = k.Modul, w.HeadAn = 1.5, w.HeadMois.fill(1.5);
    ASSERT_NO_FATAL_FAILURE(Show());
    Dlg->Ask = [&k](const QString&) { return k.Yes; };
    Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
    Type(kWuStaticId, QStringLiteral("20"));
    Told.clear();
    QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
    const std::string name = std::to_string(static_cast<int>(k.Modul)) + (k.Yes ? " yes" : " no");
    EXPECT_EQ(Dlg->isVisible(), !k.Closes) << name;
    EXPECT_EQ(Told.isEmpty(), k.Closes) << name;
    EXPECT_NEAR(s.StaticDepth, k.Level, 1e-9) << name;
    EXPECT_NEAR(w.HeadMoyAn(), k.Head, 1e-9) << name;
    if (Dlg->isVisible()) Dlg->reject();
  }
}

// A well's drawdown must sink the level as it is pumped, as the run asks: OK refuses a drawdown of 0 and says so
// by the field's name, on the circuit page; 1 m per m3/h typed is held as -1 and OK takes it.
TEST_F(WaterUseFormTest, OkRefusesAWellWithoutTheDrawdownTheRunAsksFor) {
  TSysteme& s = *Variant->Systeme;
  const struct {
    const char* Typed;
    bool Closes;
    double Held;  // m per m3/h
  } cases[] = {{"0", false, 0}, {"1", true, -1}};
  for (const auto& k : cases) {
    s.PmpSystLayout = plWell, s.StaticDepth = -10, s.DynamicLowerLevel = -30, s.PumpDepth = -35, s.SpecDrawDown = -2;
    ASSERT_NO_FATAL_FAILURE(Show());
    Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
    Type(kWuDrawDownId, QLatin1String(k.Typed));
    EXPECT_DOUBLE_EQ(s.SpecDrawDown, k.Held) << k.Typed;
    Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
    Told.clear();
    QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
    EXPECT_EQ(Dlg->isVisible(), !k.Closes) << k.Typed;
    if (k.Closes) {
      EXPECT_TRUE(Told.isEmpty()) << Told.toStdString();
      continue;
    }
    // The message names the value with its unit, as the row shows them.
    EXPECT_TRUE(Told.startsWith(UiText("SpecificDrawdown", toCapital) + QStringLiteral(" [") +
                                Dlg->RowUnit(Dlg->Edit(kWuDrawDownId))->text() + QStringLiteral("]: ")))
        << Told.toStdString();
    EXPECT_TRUE(Told.contains(UiText("SpecDrawdownSBNeg"), Qt::CaseInsensitive)) << Told.toStdString();
    EXPECT_EQ(Dlg->Pages()->currentWidget(), Dlg->CircuitPage());
    Dlg->reject();
  }
}

// Volumes and heads are never negative, the volumes at most 100,000 m3 a day: a value out of range is refused and
// the needs keep theirs.
TEST_F(WaterUseFormTest, VolumesAndHeadsOutOfRangeAreRefused) {
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  w.FlowModul = umYearly, w.FlowAn = 12, w.HeadModul = umYearly, w.HeadAn = 2;
  w.UnitVolPmp = uim3_day;
  const struct {
    int ID;
    const char* Text;
    double Flow, Head;  // held after (m3 a day, bar)
  } cases[] = {
      {kWuFlowYearId, "-5", 12, 2},
      {kWuFlowYearId, "200000", 12, 2},
      {kWuFlowYearId, "90000", 90000, 2},
      {kWuHeadYearId, "-3", 12, 2},
  };
  for (const auto& k : cases) {
    ASSERT_NO_FATAL_FAILURE(Show());
    Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
    tarvik_testing::RetypeEdit(Dlg->Edit(k.ID), QLatin1String(k.Text));
    QTest::keyClick(Dlg->Edit(k.ID), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(w.FlowAn, k.Flow) << k.ID << " " << k.Text;
    EXPECT_DOUBLE_EQ(w.HeadAn, k.Head) << k.ID << " " << k.Text;
    Dlg->reject();
  }
}

TEST_F(WaterUseFormTest, LeavingTheCircuitAsksBeforeRescalingTheMonthlyHeads) {
  TSysteme& s = *Variant->Systeme;
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  s.PmpSystLayout = plWell;
  w.HeadModul = umMonthly;
  w.HeadMois.fill(1.5);  // 1.5 bar a month
  w.HeadAn = 0.7;
  for (const bool yes : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(Show());
    int asked = 0;
    Dlg->Ask = [&asked, yes](const QString&) { return ++asked, yes; };
    Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
    Type(kWuStaticId, QStringLiteral("-20"));
    Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
    EXPECT_EQ(asked, 1) << yes;
    // No: the heads stay, the yearly one too; Yes: 20 m is 1.962 bar, each month times 1.962 / 1.5.
    EXPECT_NEAR(w.HeadMois[4], yes ? 1.962 : 1.5, 1e-9) << yes;
    EXPECT_NEAR(w.HeadAn, yes ? 1.962 : 0.7, 1e-9) << yes;
    Dlg->reject();
  }
}

TEST_F(WaterUseFormTest, MonthlyVolumesAndHeadsStartFromTheYearAndTakeTheOperators) {
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  w.FlowModul = umYearly, w.FlowAn = 5, w.FlowMois.fill(0);
  w.HeadModul = umMonthly, w.HeadMois.fill(0), w.HeadAn = 0;
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
  auto click = [](QAbstractButton* aButton) {
    QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(8, aButton->height() / 2));
  };
  EXPECT_FALSE(Dlg->MonthWorkOut(false)->isVisible());
  EXPECT_FALSE(Dlg->Pages()->isTabVisible(Dlg->Pages()->indexOf(Dlg->MonthlyPage(false))));
  click(Dlg->FlowModulButton(3));
  EXPECT_TRUE(Dlg->Pages()->isTabVisible(Dlg->Pages()->indexOf(Dlg->MonthlyPage(false))));
  click(Dlg->MonthlyButton(false));
  EXPECT_EQ(Dlg->Pages()->currentWidget(), Dlg->MonthlyPage(false));
  ASSERT_TRUE(Dlg->MonthWorkOut(false)->isVisible());
  EXPECT_DOUBLE_EQ(w.FlowMois[7], 5);  // empty months take the yearly 5 m3 a day
  EXPECT_EQ(Dlg->Edit(kWuFlowMonth1Id + 7)->text(), QStringLiteral("5.00"));  // three significant digits
  // Renormalised to 3650 m3 a year, a daily mean of 10: every month doubles, unequal ones keep their ratio.
  Type(kWuFlowMonth1Id, QStringLiteral("2.5"));
  Type(kWuFlowMonth1Id + 1, QStringLiteral("7.5"));
  EXPECT_DOUBLE_EQ(w.FlowMois[0], 2.5);
  struct Case {
    bool Head;
    int Oper;
    const char* Value;
    double Month0, Month7;
  };
  const Case cases[] = {
      {false, 4, "3650", 5, 10},
      {false, 3, "1.5", 7.5, 15},
      {false, 2, "1", 8.5, 16},
      {false, 1, "12", 12, 12},
      {true, 4, "20", 1.962, 1.962},  // heads all 0: renormalised they take the value, 20 m = 1.962 bar
      {true, 2, "10", 2.943, 2.943},
  };
  for (const Case& k : cases) {
    Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage(k.Head));
    click(Dlg->MonthOperButton(k.Head, k.Oper));
    tarvik_testing::RetypeEdit(Dlg->MonthOperEdit(k.Head), QLatin1String(k.Value));
    QTest::keyClick(Dlg->MonthOperEdit(k.Head), Qt::Key_Tab);
    click(Dlg->MonthWorkOut(k.Head));
    const auto& months = k.Head ? w.HeadMois : w.FlowMois;
    EXPECT_NEAR(months[0], k.Month0, 1e-9) << k.Oper << k.Head;
    EXPECT_NEAR(months[7], k.Month7, 1e-9) << k.Oper << k.Head;
    double mean = 0;
    for (const double v : months) mean += v / 12;
    EXPECT_NEAR(k.Head ? w.HeadAn : w.FlowAn, mean, 1e-9) << k.Oper << k.Head;
  }
  // An operand of 0 is refused, the months left.
  Told.clear();
  click(Dlg->MonthWorkOut(false));
  EXPECT_FALSE(Told.isEmpty());
  EXPECT_DOUBLE_EQ(w.FlowMois[3], 12);
  // Months with January at 0 but June set are the user's: switching to monthly again leaves them.
  Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
  click(Dlg->FlowModulButton(1));
  EXPECT_FALSE(Dlg->Pages()->isTabVisible(Dlg->Pages()->indexOf(Dlg->MonthlyPage(false))));
  w.FlowMois[0] = 0, w.FlowMois[5] = 3, w.FlowAn = 5;
  click(Dlg->FlowModulButton(3));
  EXPECT_DOUBLE_EQ(w.FlowMois[0], 0);
  EXPECT_DOUBLE_EQ(w.FlowMois[8], 12);
}

// The unit choosers: the user's current units (flow rate, head) outlive the dialog, so they are put back after.
class WaterUseUnitsTest : public WaterUseFormTest {
 protected:
  void SetUp() override {
    WaterUseFormTest::SetUp();
    Saved = *GlobalUnits;
  }
  void TearDown() override {
    WaterUseFormTest::TearDown();
    *GlobalUnits = Saved;
  }
  void Choose(QComboBox* aCombo, tUnitIdent aUnit) {
    ASSERT_TRUE(aCombo->isVisible());
    const int i = aCombo->findText(QString::fromStdString(TUnits::UName(aUnit)));
    ASSERT_GE(i, 0) << TUnits::UName(aUnit);
    aCombo->setCurrentIndex(i);
    emit aCombo->activated(i);
  }
  TUnits Saved;
};

TEST_F(WaterUseUnitsTest, TheWellsFlowRateAndTheHeadsInTheChosenUnitsHeldInCubicMetresAndBar) {
  TSysteme& s = *Variant->Systeme;
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  s.StaticDepth = 0, s.DynamicLowerLevel = 0, s.PumpDepth = 0;
  w.FlowModul = umYearly, w.FlowAn = 5, w.HeadModul = umYearly, w.HeadAn = 1;
  w.UnitFlowR = uim3_h, w.UnitHead = uimeterW, w.UnitVolPmp = uim3_day;
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
  ASSERT_NO_FATAL_FAILURE(Choose(Dlg->HeadUnitsCombo(), uibar));
  EXPECT_EQ(GlobalUnits->HeadUnit, uibar);
  Type(kWuHeadYearId, QStringLiteral("3"));
  EXPECT_DOUBLE_EQ(w.HeadAn, 3);
  ASSERT_NO_FATAL_FAILURE(Choose(Dlg->HeadUnitsCombo(), uimeterW));
  EXPECT_EQ(Dlg->Edit(kWuHeadYearId)->text(), QStringLiteral("30.6"));  // 3 bar / 0.0981 bar a metre
  Type(kWuHeadYearId, QStringLiteral("10"));
  EXPECT_NEAR(w.HeadAn, 0.981, 1e-12);
  ASSERT_NO_FATAL_FAILURE(Choose(Dlg->FlowRUnitsCombo(), uil_sec));
  EXPECT_EQ(GlobalUnits->FlowRUnit, uil_sec);
  // On the well: a drop of 5 m at 2 l/s (7.2 m3/h) is 2.5 m per l/s.
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  Dlg->LayoutCombo()->setCurrentIndex(0);  // a deep well
  emit Dlg->LayoutCombo()->activated(0);
  Type(kWuStaticId, QStringLiteral("12"));
  Type(kWuLowerLevelId, QStringLiteral("17"));
  Type(kWuMaxFlowId, QStringLiteral("2"));
  EXPECT_NEAR(Dlg->MaxFlowR(), 7.2, 1e-12);
  EXPECT_EQ(Dlg->Edit(kWuDrawDownId)->text(), QStringLiteral("-2.50"));
  EXPECT_NEAR(s.SpecDrawDown, -5 / 7.2, 1e-12);
  // The well's rows name the chosen unit in their unit cells, their captions none.
  EXPECT_EQ(Dlg->RowUnit(Dlg->Edit(kWuMaxFlowId))->text(), QString::fromStdString(TUnits::UName(uil_sec)));
  EXPECT_EQ(Dlg->RowUnit(Dlg->Edit(kWuDrawDownId))->text(),
            QString::fromStdString(TUnits::UName(uim) + "/" + TUnits::UName(uil_sec)));
  EXPECT_EQ(Dlg->FieldLabel(kWuMaxFlowId)->text(), UiText("MaxFlowrate", toCapital));
  // The circuit's curve in l/s: the well's limit stands at 2.
  const TCurveSetContent& plot = Dlg->CircuitPlot().Content;
  ASSERT_EQ(plot.Channels.size(), 4u);
  EXPECT_NEAR(plot.Channels[3].Points.front().X, 2, 1e-9);
  EXPECT_NE(plot.AxisX.Title.find(TUnits::UName(uil_sec)), std::string::npos);
}

// The dialog shows the needs in their own units and the user may choose others: they become the user's current
// units, and stay so after OK and after Cancel alike (Cancel gives the needs back, not the display units).
TEST_F(WaterUseUnitsTest, TheUnitsChosenOutliveOkAndCancel) {
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  w.FlowModul = umYearly, w.FlowAn = 5, w.HeadModul = umYearly;
  w.UnitFlowR = uim3_h, w.UnitHead = uibar, w.UnitVolPmp = uim3_day;
  for (const bool ok : {false, true}) {
    GlobalUnits->FlowRUnit = uim3_h, GlobalUnits->HeadUnit = uimeterW;
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(GlobalUnits->HeadUnit, uibar);  // the needs' own
    const tUnitIdent volume = GlobalUnits->VolPmpUnit;
    Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
    ASSERT_NO_FATAL_FAILURE(Choose(Dlg->FlowRUnitsCombo(), uil_sec));
    QTest::mouseClick(ok ? Dlg->OkButton() : Dlg->CancelButton(), Qt::LeftButton);
    ASSERT_FALSE(Dlg->isVisible()) << Told.toStdString();
    EXPECT_EQ(GlobalUnits->FlowRUnit, uil_sec) << ok;
    EXPECT_EQ(GlobalUnits->HeadUnit, uibar) << ok;
    EXPECT_EQ(GlobalUnits->VolPmpUnit, volume) << ok;
  }
}

TEST_F(WaterUseUnitsTest, TheMonthsInTheirOwnUnitsKeptWithTheNeeds) {
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  w.FlowModul = umMonthly, w.FlowMois.fill(10), w.FlowAn = 10;
  w.HeadModul = umMonthly, w.HeadMois.fill(0.981), w.HeadAn = 0.981;
  w.UnitFlowR = uim3_h, w.UnitHead = uimeterW, w.UnitVolPmp = uim3_day;
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
  EXPECT_EQ(Dlg->Edit(kWuHeadMonth1Id)->text(), QStringLiteral("10.0"));
  struct Case {
    tUnitIdent Unit;
    const char* Jan;  // 10 m3 a day in January
    const char* Feb;
  };
  // 31 and 28 days a month; a US gallon is 3.785412 litres.
  const Case cases[] = {{uim3_month, "310", "280"}, {uiGalUS_d, "2642", "2642"}, {uim3_day, "10.0", "10.0"}};
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage(false));
  for (const Case& k : cases) {
    ASSERT_NO_FATAL_FAILURE(Choose(Dlg->MonthUnitsCombo(false), k.Unit));
    EXPECT_EQ(Dlg->Edit(kWuFlowMonth1Id)->text(), QLatin1String(k.Jan)) << TUnits::UName(k.Unit);
    EXPECT_EQ(Dlg->Edit(kWuFlowMonth1Id + 1)->text(), QLatin1String(k.Feb)) << TUnits::UName(k.Unit);
    EXPECT_EQ(w.UnitVolPmp, k.Unit);
  }
  ASSERT_NO_FATAL_FAILURE(Choose(Dlg->MonthUnitsCombo(false), uim3_month));
  Type(kWuFlowMonth1Id + 1, QStringLiteral("140"));
  EXPECT_NEAR(w.FlowMois[1], 5, 1e-12);  // 140 m3 over February's 28 days
  EXPECT_NEAR(w.FlowMois[0], 10, 1e-12);
  // The year follows: a daily mean of (11 x 10 + 5) / 12, 3497.9 m3 over 365 days.
  EXPECT_NEAR(w.FlowAn, 115.0 / 12, 1e-12);
  EXPECT_EQ(Dlg->MonthYearSum()->text(), QStringLiteral("3498 ") + QString::fromStdString(TUnits::UName(uim3)));
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage(true));
  ASSERT_NO_FATAL_FAILURE(Choose(Dlg->MonthUnitsCombo(true), uibar));
  EXPECT_EQ(Dlg->Edit(kWuHeadMonth1Id + 5)->text(), QStringLiteral("0.981"));
  Type(kWuHeadMonth1Id + 5, QStringLiteral("1.5"));
  EXPECT_DOUBLE_EQ(w.HeadMois[5], 1.5);
  // The operator's value in the months' unit: 2 bar everywhere.
  QTest::mouseClick(Dlg->MonthOperButton(true, 1), Qt::LeftButton, {}, QPoint(8, Dlg->MonthOperButton(true, 1)->height() / 2));
  tarvik_testing::RetypeEdit(Dlg->MonthOperEdit(true), QStringLiteral("2"));
  QTest::keyClick(Dlg->MonthOperEdit(true), Qt::Key_Tab);
  QTest::mouseClick(Dlg->MonthWorkOut(true), Qt::LeftButton, {}, QPoint(8, Dlg->MonthWorkOut(true)->height() / 2));
  EXPECT_DOUBLE_EQ(w.HeadMois[0], 2);
  EXPECT_DOUBLE_EQ(w.HeadMois[11], 2);
  // OK keeps the months' units with the needs, and the next opening shows them so.
  QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
  ASSERT_FALSE(Dlg->isVisible()) << Told.toStdString();
  EXPECT_EQ(w.UnitVolPmp, uim3_month);
  EXPECT_EQ(w.UnitHead, uibar);
  EXPECT_NEAR(w.FlowMois[1], 5, 1e-12);
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
  EXPECT_EQ(Dlg->MonthUnitsCombo(false)->currentText(), QString::fromStdString(TUnits::UName(uim3_month)));
  EXPECT_EQ(Dlg->Edit(kWuFlowMonth1Id + 1)->text(), QStringLiteral("140"));
  EXPECT_EQ(Dlg->Edit(kWuHeadMonth1Id)->text(), QStringLiteral("2.00"));
}

// A drag on a monthly plot from the point of month aMonth (aAbove pixels over it) to the value aY (in the unit
// shown), as the mouse does it; the text shown beside the pointer before it is let go.
QString WuDrag(TOrientDrawView* aView, TContentStandardPlot& aPlot, int aMonth, double aY, int aAbove = 0) {
  aView->Redraw();
  const double at = aPlot.YPl[1][static_cast<size_t>(aMonth - 1)];
  const QPoint from(aPlot.AxeX->ValPixS(aMonth - 0.5, false), aPlot.AxeY->ValPixS(at, false) - aAbove);
  const QPoint to(from.x(), aPlot.AxeY->ValPixS(aY, false));
  QTest::mousePress(aView, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), aView->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(aView, &move);
  const QString hover = QToolTip::text();
  QTest::mouseRelease(aView, Qt::LeftButton, {}, to);
  return hover;
}

TEST(WaterCircuitRules, ALakesSubmersiblePumpStaysUnderTheWater) {
  const struct {
    TPumpLayout Pump;
    double Level, PumpLevel, Expected, ExpectedLevel;
  } cases[] = {
      {plDeepWell, -3, -1, -5, -3},         // above the water: 2 m under it
      {plDeepWell, -3, -4, -4, -3},         // under it already
      {plSurface, -3, -1, -1, -3},          // a surface pump stands above the water
      {plSurface, 2, -1, -1, -2},           // a level over the surface pump was typed with the wrong sign
      {plNone, -3, -1, -1, -3},
      {plDeepWell, -9999, -1, -1, -9999},   // no level yet
      {plSurface, -9999, -10000, -10000, -9999},
  };
  for (const auto& k : cases) {
    TSysteme s;
    s.PmpSystLayout = plLake;
    s.StaticDepth = k.Level, s.PumpDepth = k.PumpLevel;
    LakePumpAfterEdit(s, k.Pump);
    EXPECT_DOUBLE_EQ(s.PumpDepth, k.Expected) << static_cast<int>(k.Pump) << " " << k.Level << " " << k.PumpLevel;
    EXPECT_DOUBLE_EQ(s.StaticDepth, k.ExpectedLevel) << static_cast<int>(k.Pump) << " " << k.Level << " " << k.PumpLevel;
  }
}

TEST(WaterCircuitRules, ADraggedMonthNeverGoesBelowZeroAndTheMeanFollows) {
  std::array<double, 12> months{};
  months.fill(6);
  double mean = 6;
  DragWaterMonth(months, mean, 3, 18);  // one month 12 up: the mean 1 up
  EXPECT_DOUBLE_EQ(months[2], 18);
  EXPECT_DOUBLE_EQ(mean, 7);
  DragWaterMonth(months, mean, 12, -4);
  EXPECT_DOUBLE_EQ(months[11], 0);
  EXPECT_DOUBLE_EQ(mean, 6.5);
  DragWaterMonth(months, mean, 13, 100);  // no such month
  EXPECT_DOUBLE_EQ(mean, 6.5);
}

TEST_F(WaterUseUnitsTest, TheMonthsAreDraggedOnTheirPlotsAndCancelGivesThemBack) {
  TUserNeeds& n = *Variant->UserNeeds;
  TWaterUse& w = *n.WaterUse;
  w.FlowModul = umMonthly, w.FlowMois.fill(10), w.FlowAn = 10;
  w.HeadModul = umMonthly, w.HeadMois.fill(10 * kBarPerMeter), w.HeadAn = 10 * kBarPerMeter;
  w.UnitVolPmp = uim3_month, w.UnitHead = uimeterW;
  TUserNeeds atOpen;
  atOpen.CopyInst(n);
  ASSERT_NO_FATAL_FAILURE(Show());
  struct Case {
    bool Head;
    int Month;
    double To;        // where the pointer is let go, in the unit shown
    double Expected;  // the month then held (m3 a day, bar)
    double Tol;       // about two pixels of the axis
  };
  const Case cases[] = {
      {false, 2, 350, 350.0 / 28, 0.2},   // 350 m3 over February's 28 days
      {false, 7, 124, 124.0 / 31, 0.2},   // July's 31 days
      {false, 3, -30, 0, 0},              // under the axis: 0, never below
      {true, 6, 12, 12 * kBarPerMeter, 0.02},
  };
  for (const Case& k : cases) {
    Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage(k.Head));
    QTRY_VERIFY(Dlg->MonthPlotView(k.Head)->isVisible());
    const auto& months = k.Head ? w.HeadMois : w.FlowMois;
    const auto before = months;
    const QString hover = WuDrag(Dlg->MonthPlotView(k.Head), Dlg->MonthPlot(k.Head), k.Month, k.To);
    EXPECT_NEAR(months[static_cast<size_t>(k.Month - 1)], k.Expected, k.Tol) << k.Head << k.Month;
    for (size_t m = 0; m < 12; ++m) {
      if (m != static_cast<size_t>(k.Month - 1)) {
        EXPECT_DOUBLE_EQ(months[m], before[m]) << k.Head << m;
      }
    }
    double mean = 0;
    for (const double v : months) mean += v / 12;
    EXPECT_NEAR(k.Head ? w.HeadAn : w.FlowAn, mean, 1e-12) << k.Head << k.Month;
    // The edit and the plot show the month dragged.
    const int id = (k.Head ? kWuHeadMonth1Id : kWuFlowMonth1Id) + k.Month - 1;
    const double shown = k.Head ? months[static_cast<size_t>(k.Month - 1)] / kBarPerMeter
                                : months[static_cast<size_t>(k.Month - 1)] * NeedsMonthDays(k.Month);
    EXPECT_NEAR(Dlg->Edit(id)->text().toDouble(), shown, 1) << k.Head << k.Month;
    EXPECT_EQ(hover, Dlg->Edit(id)->text() + QLatin1Char(' ') + QString::fromStdString(TUnits::UName(k.Head ? uimeterW : uim3_month)));
    // The plot holds its values in single precision.
    EXPECT_NEAR(Dlg->MonthPlot(k.Head).YPl[1][static_cast<size_t>(k.Month - 1)], shown, 1e-6 * std::max(shown, 1.0));
  }
  // A press away from every point (a few millimetres over one) takes no month: nothing follows the pointer.
  for (const bool head : {false, true}) {
    Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage(head));
    QTRY_VERIFY(Dlg->MonthPlotView(head)->isVisible());
    // Each plot is the needs' profile as an image: its page and the needs' title over it.
    const TContentStandardPlot& plot = Dlg->MonthPlot(head);
    ASSERT_TRUE(plot.PageLayout.has_value()) << head;
    EXPECT_DOUBLE_EQ(plot.PageLayout->MargeX, 10) << head;
    TUserNeeds kind;
    kind.CopyInst(n);
    kind.LoadType = head ? ltWaterHead : ltWaterNeeds;
    EXPECT_EQ(plot.Tit1, kind.FullTitleStr()) << head;
    const auto before = head ? w.HeadMois : w.FlowMois;
    WuDrag(Dlg->MonthPlotView(head), Dlg->MonthPlot(head), 5, 0, 20);
    EXPECT_EQ(head ? w.HeadMois : w.FlowMois, before) << head;
  }
  // Going through the months with the arrow keys, and typing what a month shows give or take less than its last
  // decimal, leaves the dragged values as fine as they were (February's 12.5 m3 a day within a pixel, shown to the
  // m3 a month).
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage(false));
  const auto dragged = w.FlowMois;
  Dlg->Edit(kWuFlowMonth1Id)->setFocus();
  for (int m = 2; m <= 8; ++m) {
    QTest::keyClick(Dlg->Edit(kWuFlowMonth1Id + m - 2), Qt::Key_Down);
    EXPECT_TRUE(Dlg->Edit(kWuFlowMonth1Id + m - 1)->hasFocus()) << m;
  }
  ASSERT_FALSE(Dlg->Edit(kWuFlowMonth1Id + 1)->text().contains(QLatin1Char('.')));
  Type(kWuFlowMonth1Id + 1, Dlg->Edit(kWuFlowMonth1Id + 1)->text() + QStringLiteral(".2"));
  for (size_t m = 0; m < 12; ++m) EXPECT_DOUBLE_EQ(w.FlowMois[m], dragged[m]) << m;
  // After the drags the volumes' mean: 9 months at 10 m3 a day, 12.5, 4 and 0; shown in 30-day months (m3 a
  // month), and the year's 365 days of it.
  const double mean = (9 * 10 + 350.0 / 28 + 124.0 / 31) / 12;
  EXPECT_NEAR(w.FlowAn, mean, 0.04);
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage(false));
  EXPECT_NEAR(Dlg->MonthAverage(false)->text().section(QLatin1Char(' '), 0, 0).toDouble(), w.FlowAn * 30, 0.51);
  EXPECT_NEAR(Dlg->MonthYearSum()->text().section(QLatin1Char(' '), 0, 0).toDouble(), w.FlowAn * 365, 0.51);
  QTest::mouseClick(Dlg->CancelButton(), Qt::LeftButton);
  EXPECT_EQ(n.IsEqual(atOpen), 0u);
  EXPECT_DOUBLE_EQ(n.WaterUse->FlowMois[1], 10);
}

TEST_F(WaterUseUnitsTest, TheYearlySummaryInTheUsersUnits) {
  TSysteme& s = *Variant->Systeme;
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  // 10 m3 a day all year at a 2 bar head, pumped up to a tank fed from the top 5 m above the ground.
  s.PmpSystLayout = plWell, s.PumpingFlags &= ~1u, s.FeedingAltit = 5;
  s.StaticDepth = -2 / kBarPerMeter;  // the level agreeing with the yearly head
  w.FlowModul = umMonthly, w.FlowMois.fill(10), w.FlowAn = 10;
  w.HeadModul = umYearly, w.HeadAn = 2;
  w.UnitFlowR = uim3_h, w.UnitHead = uimeterW, w.UnitVolPmp = uim3_day;
  GlobalUnits->EnergyUnit = uikWh;
  ASSERT_NO_FATAL_FAILURE(Show());
  // 3650 m3 a year; the head 2 bar + 5 m x 0.0981 = 2.4905 bar (25.39 m); the energy 3650 x 2.4905 x 0.1 =
  // 909.0 MJ = 252.5 kWh, and with 90 % x 90 % x 40 % from the array to the water 779.3 kWh; with the user's
  // 90 %, 94 % and 30 %, 994.9 kWh.
  struct Case {
    tUnitIdent Volume, Head;
    const char *Daily, *Year, *MeanHead;
    double MPPEffic, PumpEffic;
    const char* PVEnergy;
  };
  const Case cases[] = {
      {uim3_day, uimeterW, "10.0 ", "3650 ", "25.4 ", 90, 40, "779"},
      {uiGalUS_d, uibar, "2642 ", "964 ", "2.49 ", 94, 30, "995"},  // 3.785412 litres a US gallon; the year in thousands
  };
  const TParams paramsAtStart = GlobalParams();
  for (const Case& k : cases) {
    TParams params = paramsAtStart;
    ASSERT_TRUE(params.Holds(pi_ArrayEffic) && params.Holds(pi_MPPConvEffic) && params.Holds(pi_CentrPumpEffic));
    params.SetVal(pi_ArrayEffic, 90);
    params.SetVal(pi_MPPConvEffic, k.MPPEffic);
    params.SetVal(pi_CentrPumpEffic, k.PumpEffic);
    SetGlobalParams(params);
    Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage(false));
    ASSERT_NO_FATAL_FAILURE(Choose(Dlg->MonthUnitsCombo(false), k.Volume));
    Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
    ASSERT_NO_FATAL_FAILURE(Choose(Dlg->HeadUnitsCombo(), k.Head));
    const QString daily = Dlg->SummaryValue(kWuSumDailyMean)->text();
    const QString year = Dlg->SummaryValue(kWuSumYearVolume)->text();
    const QString head = Dlg->SummaryValue(kWuSumMeanHead)->text();
    EXPECT_EQ(daily, QLatin1String(k.Daily) + QString::fromStdString(TUnits::UName(k.Volume)));
    EXPECT_EQ(year, QLatin1String(k.Year) + QString::fromStdString(TUnits::UName(TUnits::UnitGlob(k.Volume))));
    EXPECT_EQ(head, QLatin1String(k.MeanHead) + QString::fromStdString(TUnits::UName(k.Head)));
    const QString kWh = QLatin1Char(' ') + QString::fromStdString(TUnits::UName(uikWh));
    EXPECT_EQ(Dlg->SummaryValue(kWuSumHydroEnergy)->text(), QStringLiteral("253") + kWh);
    EXPECT_EQ(Dlg->SummaryValue(kWuSumPVEnergy)->text(), QLatin1String(k.PVEnergy) + kWh);
  }
  SetGlobalParams(paramsAtStart);
}

TEST_F(WaterUseUnitsTest, TheHeadsTheCircuitAddsAtTheFlowThatPumpsTheLargestDayInFiveHours) {
  TSysteme& s = *Variant->Systeme;
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  // 50 m3 a day in five hours: 10 m3/h; a drawdown of 0.5 m per m3/h then lowers a well's water by 5 m.
  s.FeedingAltit = 5, s.SpecDrawDown = -0.5, s.StaticDepth = -10, s.DynamicLowerLevel = -30, s.PumpDepth = -35;
  w.FlowModul = umYearly, w.FlowAn = 50, w.HeadModul = umYearly, w.HeadAn = 10 * kBarPerMeter;
  w.UnitFlowR = uim3_h, w.UnitHead = uimeterW, w.UnitVolPmp = uim3_day;
  const struct {
    TPmpSystLayout Layout;
    const char* TitleKey;
    bool Drawdown;
  } cases[] = {{plWell, "WellStaticDepthVar", true}, {plLake, "LakeWaterLevelVar", false}};
  for (const auto& k : cases) {
    s.PmpSystLayout = k.Layout;
    ASSERT_NO_FATAL_FAILURE(Show());
    Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
    EXPECT_TRUE(Dlg->HeadsFlowRate()->text().contains(QStringLiteral("10.0 ") + QString::fromStdString(TUnits::UName(uim3_h))))
        << Dlg->HeadsFlowRate()->text().toStdString();
    EXPECT_EQ(Dlg->FeedingHead()->text(), QStringLiteral("5 ") + QString::fromStdString(TUnits::UName(uim)));
    // What the head stands for names its group and the monthly page's button, the unit standing beside the value.
    EXPECT_EQ(Dlg->HeadModulButton(1)->parentWidget()->property("title").toString(), UiText(k.TitleKey, toCapital));
    EXPECT_EQ(Dlg->MonthlyButton(true)->text(), UiText("MonthlyLevels"));
    EXPECT_EQ(Dlg->DrawdownHead()->isVisible(), k.Drawdown);
    if (k.Drawdown) {
      EXPECT_TRUE(Dlg->DrawdownHead()->text().startsWith(QStringLiteral("5.0"))) << Dlg->DrawdownHead()->text().toStdString();
    }
    // Needs without water: the line says so, and changes once there is some.
    Type(kWuFlowYearId, QStringLiteral("0"));
    const QString without = Dlg->NeedsWarning()->text();
    EXPECT_TRUE(Dlg->NeedsWarning()->isVisible());
    EXPECT_FALSE(without.isEmpty());
    // It states the fact; "please define" is the wording of the checks that send the user to this dialog.
    EXPECT_TRUE(without.startsWith(UiText("WaterNeedsNotDefined"))) << without.toStdString();
    Type(kWuFlowYearId, QStringLiteral("50"));
    EXPECT_NE(Dlg->NeedsWarning()->text(), without);
    Dlg->reject();
  }
}

// A lake's water level counts from the ground and its pump draws from near the water: both say so beside their edits,
// which a well's do not.
TEST_F(WaterUseFormTest, ALakesLevelsSayFromWhereTheyCountAndWhatBoundsThem) {
  TSysteme& s = *Variant->Systeme;
  s.StaticDepth = -3, s.PumpDepth = -5;
  const struct {
    int Row;
    bool Lake;
  } cases[] = {{0, false}, {1, true}};
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  for (const auto& k : cases) {
    Dlg->LayoutCombo()->setCurrentIndex(k.Row);
    emit Dlg->LayoutCombo()->activated(k.Row);
    ASSERT_EQ(s.PmpSystLayout, k.Lake ? plLake : plWell);
    EXPECT_EQ(Dlg->GroundNote()->isVisible(), k.Lake) << k.Row;
    EXPECT_EQ(Dlg->NotHigherNote()->isVisible(), k.Lake) << k.Row;
    // The shared group and its level, pump depth and help take the names of the source shown.
    for (const char* name : {k.Lake ? "grpLakeSystem" : "WellCaractGroupB", k.Lake ? "edtLakeDepth" : "StaticDepthEdit",
                             k.Lake ? "edtLake_PumpDepth" : "PumpDepthEdit", k.Lake ? "btnLakeHelp" : "btnWellHelp"}) {
      QWidget* w = Dlg->findChild<QWidget*>(QLatin1String(name));
      ASSERT_NE(w, nullptr) << name;
      EXPECT_TRUE(w->isVisible()) << name;
    }
  }
  for (const char* name : {"cbbSystType", "lblSystType", "grpStorageTank", "edtTankVolume", "lblFeedingAlt",
                           "chkBottomAlim", "btnTankHelp", "grpHydrCircuit", "cbbPipeChoice", "edtPipeLength",
                           "edtNbElbows", "udNbElbowsUp", "udNbElbowsDown", "edtFrictionLoss", "btnCustomizedPipe",
                           "btnFrictionLossHelp", "imgHeadPlot", "grpModel", "btnModelLoad", "btnModelSave",
                           "edtComment"})
    EXPECT_TRUE(Dlg->findChild<QWidget*>(QLatin1String(name)) != nullptr && Dlg->findChild<QWidget*>(QLatin1String(name))->isVisible())
        << name;
  EXPECT_EQ(Dlg->GroundNote()->text(), QStringLiteral("(with respect to the ground)"));
  EXPECT_EQ(Dlg->NotHigherNote()->text(), QStringLiteral("(cannot be higher than a few metres above the water)"));
}

// The seasonal volumes and heads are captioned with the unit they are typed in, the one the user chooses.
TEST_F(WaterUseUnitsTest, TheSeasonalGroupsNameTheirUnit) {
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  w.FlowModul = umSeasonal, w.FlowSais = {5, 5, 5, 5}, w.HeadModul = umSeasonal, w.HeadSais = {1, 1, 1, 1};
  w.UnitFlowR = uim3_h, w.UnitHead = uimeterW, w.UnitVolPmp = uim3_day;
  GlobalUnits->HeadUnit = uimeterW;
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
  ASSERT_TRUE(Dlg->SeasonGroup(false)->isVisible());
  ASSERT_TRUE(Dlg->SeasonGroup(true)->isVisible());
  const auto unit = [](tUnitIdent aUnit) { return QString::fromStdString(TUnits::UName(aUnit)); };
  EXPECT_EQ(Dlg->SeasonGroup(false)->title(), QStringLiteral("Water (") + unit(uim3_day) + QLatin1Char(')'));
  EXPECT_EQ(Dlg->SeasonGroup(true)->title(), QStringLiteral("Head (") + unit(uimeterW) + QLatin1Char(')'));
  ASSERT_NO_FATAL_FAILURE(Choose(Dlg->HeadUnitsCombo(), uibar));
  EXPECT_EQ(Dlg->SeasonGroup(true)->title(), QStringLiteral("Head (") + unit(uibar) + QLatin1Char(')'));
  // One value for the year has its unit beside it; the groups are named by what they hold alone.
  EXPECT_EQ(Dlg->YearUnit(false)->text(), unit(uim3_day));
  EXPECT_EQ(Dlg->YearUnit(true)->text(), unit(uibar));
  EXPECT_EQ(Dlg->FlowModulButton(1)->parentWidget()->property("title").toString(), UiText("WaterNeeds", toCapital));
  EXPECT_EQ(Dlg->MonthlyButton(false)->text(), UiText("MonthlyNeeds", toCapital));
  // Back to one volume for the year: the seasons go.
  QTest::mouseClick(Dlg->FlowModulButton(1), Qt::LeftButton);
  EXPECT_FALSE(Dlg->SeasonGroup(false)->isVisible());
}

// The needs page names its yearly values, the flow its dynamic heads are given at, and the head's unit; a vessel's
// pressures at the pump have their caption, and its head's unit is a pressure's.
TEST_F(WaterUseUnitsTest, TheNeedsPageCaptionsItsYearlyValuesAndTheVesselsPressures) {
  TSysteme& s = *Variant->Systeme;
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  w.FlowModul = umYearly, w.FlowAn = 10, w.HeadModul = umYearly, w.HeadAn = 1;
  for (const bool vessel : {false, true}) {
    s.PmpSystLayout = vessel ? plPressuris : plWell;
    if (vessel) s.PressurizMin = 2, s.PressurizMax = 4, s.PressurVolMax = 0.5;
    ASSERT_NO_FATAL_FAILURE(Show());
    Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
    EXPECT_EQ(Dlg->YearCaption(false)->text(), UiText("WholeYearNeeds", toColonAfter)) << vessel;
    EXPECT_TRUE(Dlg->YearCaption(false)->isVisible()) << vessel;
    EXPECT_EQ(Dlg->YearCaption(true)->text(), UiText("WholeYear", toCapital | toColonAfter)) << vessel;
    EXPECT_EQ(Dlg->YearCaption(true)->isVisible(), !vessel);  // a vessel's head is its pressures
    EXPECT_EQ(Dlg->ModulButton(false, 1)->text(), UiText("YearlyAverage", toCapital));
    EXPECT_EQ(Dlg->ModulButton(true, 1)->text(), UiText("YearlyConstant", toCapital));
    EXPECT_EQ(Dlg->DynamicHeadsCaption()->text(), UiText("DynamicHeads", toCapital));
    EXPECT_EQ(Dlg->PressureCaption()->text(), UiText("PressureAtPump", toCapital | toColonAfter));
    EXPECT_EQ(Dlg->PressureCaption()->isVisible(), vessel);
    EXPECT_EQ(Dlg->HeadUnitsLabel()->text(), UiText(vessel ? "Pressure" : "Head", toCapital)) << vessel;
    EXPECT_FALSE(Dlg->YearCaption(false)->text().startsWith(QLatin1Char('W')));  // the key, not a fallback
    Dlg->reject();
  }
}

TEST_F(WaterUseUnitsTest, APressureVesselReadFromAFileKeepsItsLayoutAndOneHeadForTheYear) {
  TSysteme& s = *Variant->Systeme;
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  s.PmpSystLayout = plPressuris;
  s.PressurizMin = 2, s.PressurizMax = 4, s.PressurVolMax = 0.5, s.StaticDepth = -10;
  const double tankLevel = s.TankLevel;
  w.FlowModul = umYearly, w.FlowAn = 10;
  w.HeadModul = umMonthly, w.HeadMois.fill(3), w.HeadAn = 3;
  w.UnitFlowR = uim3_h, w.UnitHead = uibar, w.UnitVolPmp = uim3_day;
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
  EXPECT_EQ(w.HeadModul, umYearly);
  EXPECT_TRUE(Dlg->HeadModulButton(1)->isChecked());
  EXPECT_FALSE(Dlg->HeadModulButton(2)->isEnabled());
  EXPECT_FALSE(Dlg->HeadModulButton(3)->isEnabled());
  EXPECT_FALSE(Dlg->Edit(kWuHeadYearId)->isVisible());
  // At its lowest pressure, without flow: 2 bar over the 10 m (0.981 bar) of the level.
  ASSERT_TRUE(Dlg->PressureMin()->isVisible());
  EXPECT_TRUE(Dlg->PressureMin()->text().endsWith(QStringLiteral("2.98 ") + QString::fromStdString(TUnits::UName(uibar))))
      << Dlg->PressureMin()->text().toStdString();
  EXPECT_DOUBLE_EQ(s.TankLevel, tankLevel);
  // The year's mean head: the vessel's mean pressure, 3 bar, over the level: 3.98 bar.
  EXPECT_EQ(Dlg->SummaryValue(kWuSumMeanHead)->text(), QStringLiteral("3.98 ") + QString::fromStdString(TUnits::UName(uibar)));
  QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
  ASSERT_FALSE(Dlg->isVisible()) << Told.toStdString();
  EXPECT_EQ(s.PmpSystLayout, plPressuris);
  EXPECT_DOUBLE_EQ(s.StaticDepth, -10);
  // Its layout is offered with the others; a well chosen is a well.
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  ASSERT_EQ(Dlg->LayoutCombo()->count(), 3);
  EXPECT_EQ(Dlg->LayoutCombo()->currentIndex(), 2);
  Dlg->LayoutCombo()->setCurrentIndex(0);
  emit Dlg->LayoutCombo()->activated(0);
  EXPECT_EQ(s.PmpSystLayout, plWell);
  EXPECT_TRUE(Dlg->HeadModulButton(3)->isEnabled());
}

// A vessel read from a file: its own group (no well's), always fed from below, the pump's level typed there, its
// air cushion by Boyle's law; Cancel gives all back.
TEST_F(WaterUseFormTest, APressureVesselsGroupAndItsAirCushion) {
  TSysteme& s = *Variant->Systeme;
  s.PmpSystLayout = plPressuris;
  s.PumpingFlags &= ~1u;
  s.PressurizMax = 4, s.PressurizMin = 3, s.PressurVolMax = 0.1, s.TankVolume = 0.3, s.StaticDepth = -10;
  TSysteme atOpen;
  atOpen.CopyInst(s);
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  EXPECT_FALSE(Dlg->WellGroup()->isVisible());
  ASSERT_TRUE(Dlg->PressureGroup()->isVisible());
  EXPECT_FALSE(Dlg->BottomFeedBox()->isVisible());
  EXPECT_NE(s.PumpingFlags & 1u, 0u);
  EXPECT_TRUE(Dlg->FieldLabel(kWuFeedingId)->text().startsWith(UiText("BottomAltitude", toCapital)));
  EXPECT_EQ(Dlg->AspirationEdit()->text(), QStringLiteral("-10.0"));
  EXPECT_EQ(Dlg->Edit(kWuVolAtMinId)->text(), QStringLiteral("0.1"));  // 4 x 0.1 / 3 = 0.133 m3
  Type(kWuMinPressureId, QStringLiteral("2"));
  EXPECT_EQ(Dlg->Edit(kWuVolAtMinId)->text(), QStringLiteral("0.2"));
  EXPECT_NEAR(Dlg->VolAtMinPressure(), 0.2, 1e-12);
  Type(kWuVolAtMinId, QStringLiteral("0.3"));  // at 2 bar: 2 x 0.3 / 0.1 = 6 bar at the top
  EXPECT_NEAR(s.PressurizMax, 6, 1e-12);
  EXPECT_EQ(Dlg->Edit(kWuMaxPressureId)->text(), QStringLiteral("6.0"));
  tarvik_testing::RetypeEdit(Dlg->AspirationEdit(), QStringLiteral("-3"));
  QTest::keyClick(Dlg->AspirationEdit(), Qt::Key_Tab);
  EXPECT_DOUBLE_EQ(s.StaticDepth, -3);
  QTest::mouseClick(Dlg->CancelButton(), Qt::LeftButton);
  EXPECT_EQ(s.IsEqual(atOpen), 0u);
  EXPECT_EQ(s.PumpingFlags & 1u, 0u);
}

// Fed from below its level, the tank's altitude is its bottom's: the edit then shows and writes that one, and
// the feeding altitude is left as it was.
TEST_F(WaterUseFormTest, TheTanksAltitudeIsItsBottomsWhenFedFromBelow) {
  TSysteme& s = *Variant->Systeme;
  s.PmpSystLayout = plWell;
  s.PumpingFlags &= ~1u;
  s.FeedingAltit = 6, s.TankBottomAltit = 2;
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  QCheckBox* bottom = Dlg->BottomFeedBox();
  ASSERT_TRUE(bottom->isVisible());
  EXPECT_EQ(Dlg->Edit(kWuFeedingId)->text(), QStringLiteral("6.00"));
  EXPECT_TRUE(Dlg->FieldLabel(kWuFeedingId)->text().startsWith(UiText("FeedingAltitude", toCapital)));
  QTest::mouseClick(bottom, Qt::LeftButton, {}, QPoint(6, bottom->height() / 2));
  ASSERT_NE(s.PumpingFlags & 1u, 0u);
  EXPECT_EQ(Dlg->Edit(kWuFeedingId)->text(), QStringLiteral("2.00"));
  EXPECT_TRUE(Dlg->FieldLabel(kWuFeedingId)->text().startsWith(UiText("BottomAltitude", toCapital)));
  Type(kWuFeedingId, QStringLiteral("3.5"));
  EXPECT_DOUBLE_EQ(s.TankBottomAltit, 3.5);
  EXPECT_DOUBLE_EQ(s.FeedingAltit, 6);
  QTest::mouseClick(bottom, Qt::LeftButton, {}, QPoint(6, bottom->height() / 2));
  EXPECT_EQ(Dlg->Edit(kWuFeedingId)->text(), QStringLiteral("6.00"));
}

// A lake pumped by the variant's submersible pump: a pump level typed above the water goes 2 m under it.
TEST_F(WaterUseFormTest, ALakesSubmersiblePumpIsPutUnderTheWater) {
  TSysteme& s = *Variant->Systeme;
  auto pump = std::make_unique<TPump>();
  pump->PumpLayout = plDeepWell;
  s.Pump = std::move(pump);
  s.PmpSystLayout = plLake;
  s.StaticDepth = -3, s.PumpDepth = -6;
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  Type(kWuStaticId, QStringLiteral("4"));
  EXPECT_DOUBLE_EQ(s.StaticDepth, -4);
  Type(kWuPumpDepthId, QStringLiteral("-1"));
  EXPECT_DOUBLE_EQ(s.PumpDepth, -6);
  EXPECT_EQ(Dlg->Edit(kWuPumpDepthId)->text(), QStringLiteral("-6.0"));
}

// A pumping system just made lifts its water from its static level all year: 20 m of water are 1.962 bar. A
// system read from its file keeps the heads it has. The caption names the variant.
TEST_F(WaterUseFormTest, ANewPumpingSystemStartsWithItsStaticLevelAsTheYearlyHead) {
  TSysteme& s = *Variant->Systeme;
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  s.PmpSystLayout = plWell;
  s.StaticDepth = -20;
  ASSERT_TRUE(s.GetModifBit(15));  // read from the file, it still bears it
  for (const bool isNew : {false, true}) {
    w.HeadModul = umMonthly;
    w.HeadAn = 5;
    if (isNew) s.SetNewObj();
    else s.RAZNewObj();
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(w.HeadModul, isNew ? umYearly : umMonthly);
    EXPECT_NEAR(w.HeadAn, isNew ? 1.962 : 5, 1e-9);
    Dlg->reject();
  }
  EXPECT_TRUE(Dlg->windowTitle().endsWith(QStringLiteral(", Variant \"") + QString::fromStdString(Variant->Comment) +
                                          QLatin1Char('"')))
      << Dlg->windowTitle().toStdString();
}

TEST_F(WaterUseFormTest, TheCircuitCurveKeepsTheRangeItsScaleButtonsChoseWhileItSuitsTheCircuit) {
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  TComponentPlotPane* pane = Dlg->CircuitPlotPane();
  TCurveSetPlot& plot = Dlg->CircuitPlot();
  (void)pane->View()->grab();
  ASSERT_TRUE(pane->ScaleXUpDown()->isVisibleTo(pane));
  ASSERT_TRUE(pane->ScaleYUpDown()->isVisibleTo(pane));
  const double fitted = plot.AxeX->ValUp;
  QTest::mouseClick(pane->ScaleXUpDown()->Next(), Qt::LeftButton);
  (void)pane->View()->grab();
  const double stepped = plot.AxeX->ValUp;
  ASSERT_GT(stepped, fitted);
  // The curves run to the new end, and an edit of the circuit keeps it.
  EXPECT_NEAR(plot.Content.Channel(1)->Points.back().X, stepped, 1e-9);
  Type(kWuPipeLengthId, QStringLiteral("60"));
  (void)pane->View()->grab();
  EXPECT_DOUBLE_EQ(plot.AxeX->ValUp, stepped);
  // Another layout fits the axes again.
  Dlg->LayoutCombo()->setCurrentIndex(0);
  emit Dlg->LayoutCombo()->activated(0);
  Dlg->LayoutCombo()->setCurrentIndex(1);
  emit Dlg->LayoutCombo()->activated(1);
  (void)pane->View()->grab();
  EXPECT_LT(plot.AxeX->ValUp, stepped);
}

// A model keeps the user's description (without one, the needs' title describes it), and saving leaves the
// needs as they were; needs without water, or a level the user will not carry over to the heads, are not saved.
TEST_F(WaterUseFormTest, SavingAModelKeepsTheNeedsAsTheyWere) {
  TUserNeeds& n = *Variant->UserNeeds;
  for (const char* comment : {"mine", ""}) {
    n.Comment = comment;
    const bool needsSaving = n.NeedsSaving();
    ASSERT_NO_FATAL_FAILURE(Show());
    Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
    std::unique_ptr<TUserNeeds> saved;
    Dlg->SaveModel = [&saved](TUserNeeds& bNeeds) {
      saved = std::make_unique<TUserNeeds>();
      saved->CopyInst(bNeeds);
      saved->Comment = bNeeds.Comment;
      return static_cast<int>(mrOk);
    };
    QTest::mouseClick(Dlg->SaveButton(), Qt::LeftButton);
    ASSERT_NE(saved, nullptr) << comment;
    EXPECT_EQ(saved->LoadType, ltWaterNeeds);
    ASSERT_NE(saved->WaterUse, nullptr);
    EXPECT_DOUBLE_EQ(saved->WaterUse->FlowAn, n.WaterUse->FlowAn);
    EXPECT_EQ(saved->Comment, *comment != 0 ? std::string(comment) : n.FullTitleStr()) << comment;
    EXPECT_EQ(n.Comment, saved->Comment) << comment;
    EXPECT_EQ(n.NeedsSaving(), needsSaving) << comment;
    Dlg->reject();
  }
}

TEST_F(WaterUseFormTest, NeedsThatCouldNotCloseAreNotSaved) {
  TSysteme& s = *Variant->Systeme;
  TWaterUse& w = *Variant->UserNeeds->WaterUse;
  s.PmpSystLayout = plWell;
  w.FlowModul = umYearly, w.FlowAn = 8;
  w.HeadModul = umMonthly, w.HeadMois.fill(1.5);
  s.StaticDepth = -1.5 / kBarPerMeter;
  ASSERT_NO_FATAL_FAILURE(Show());
  int saves = 0;
  Dlg->SaveModel = [&saves](TUserNeeds&) { return ++saves, static_cast<int>(mrOk); };
  Dlg->Ask = [](const QString&) { return false; };
  // A level of 20 m typed on the circuit, the monthly heads not rescaled: level and heads disagree.
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  Type(kWuStaticId, QStringLiteral("20"));
  Told.clear();
  QTest::mouseClick(Dlg->SaveButton(), Qt::LeftButton);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(Told, UiText("WUValuesIncoherentForSaving", toCapital | toExclamAfter));  // nothing saved
  EXPECT_DOUBLE_EQ(w.HeadMois[3], 1.5);
  // Needs without water: OK's message, nothing saved.
  Dlg->Pages()->setCurrentWidget(Dlg->NeedsPage());
  Type(kWuFlowYearId, QStringLiteral("0"));
  Told.clear();
  QTest::mouseClick(Dlg->SaveButton(), Qt::LeftButton);
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(Told.isEmpty());
  EXPECT_NE(Told, UiText("WUValuesIncoherentForSaving", toCapital | toExclamAfter));
  Type(kWuFlowYearId, QStringLiteral("8"));
  QTest::mouseClick(Dlg->SaveButton(), Qt::LeftButton);
  EXPECT_EQ(saves, 1);
}

// The pre-sizing's own needs, given by year (12 m3 a day, 20 m), edited on the two monthly pages only, as the user
// types them: OK keeps the months typed and their means, Cancel gives the needs back as they were.
TEST_F(WaterUseFormTest, ThePreSizingEditsItsOwnNeedsOnTheMonthlyPagesOnly) {
  TUserNeeds needs;
  needs.LoadType = ltWaterNeeds;
  needs.WaterUse = std::make_unique<TWaterUse>();
  needs.Calcul |= 1u << kLoadBitWater;
  needs.WaterUse->FlowAn = 12;
  needs.WaterUse->HeadAn = 20 * kBarPerMeter;
  TUserNeeds atOpen;
  atOpen.CopyInst(needs);
  TSysteme systemAtOpen;
  systemAtOpen.CopyInst(*Variant->Systeme);
  for (const bool ok : {false, true}) {
    Dlg = std::make_unique<TWaterUseForm>(Window.get());
    Dlg->Tell = [this](const QString&, const QString& aText) { Told = aText; };
    Dlg->SetPreSizing(needs);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
    QTabWidget* pages = Dlg->Pages();
    auto shown = [pages](QWidget* aPage) { return pages->isTabVisible(pages->indexOf(aPage)); };
    EXPECT_FALSE(shown(Dlg->CircuitPage()));
    EXPECT_FALSE(shown(Dlg->NeedsPage()));
    EXPECT_TRUE(shown(Dlg->MonthlyPage(false)));
    EXPECT_TRUE(shown(Dlg->MonthlyPage(true)));
    EXPECT_EQ(pages->currentWidget(), Dlg->MonthlyPage(false));
    // The empty months start from the year's values, each page with its unit.
    EXPECT_EQ(Dlg->Edit(kWuFlowMonth1Id + 5)->text(), QStringLiteral("12.0"));
    EXPECT_TRUE(Dlg->MonthUnitsCombo(false)->isVisible());
    // 10 m3 a day, 41 in January: 10 x 365 + 31 x 31 = 4611 m3 in the year, 12.633 m3 a day. The page sums up
    // 365 days of the months' plain mean, 151 / 12 x 365 = 4593.
    for (int m = 0; m < 12; ++m) Type(kWuFlowMonth1Id + m, m == 0 ? QStringLiteral("41") : QStringLiteral("10"));
    EXPECT_EQ(Dlg->MonthYearSum()->text().left(5), QStringLiteral("4593 "));
    pages->setCurrentWidget(Dlg->MonthlyPage(true));
    EXPECT_EQ(Dlg->Edit(kWuHeadMonth1Id + 8)->text(), QStringLiteral("20.0"));
    EXPECT_TRUE(Dlg->MonthUnitsCombo(true)->isVisible());
    // 20 m from January to June (181 days), 30 m from July (184 days): 9140 / 365 = 25.041 m over the year.
    for (int m = 0; m < 12; ++m) Type(kWuHeadMonth1Id + m, m < 6 ? QStringLiteral("20") : QStringLiteral("30"));
    QTest::mouseClick(ok ? Dlg->OkButton() : Dlg->CancelButton(), Qt::LeftButton);
    ASSERT_FALSE(Dlg->isVisible()) << Told.toStdString();
    const TWaterUse& w = *needs.WaterUse;
    if (ok) {
      EXPECT_EQ(w.FlowModul, umMonthly);
      EXPECT_EQ(w.HeadModul, umMonthly);
      EXPECT_DOUBLE_EQ(w.FlowMois[0], 41);
      EXPECT_DOUBLE_EQ(w.FlowMois[6], 10);
      EXPECT_NEAR(w.FlowAn, 4611.0 / 365, 1e-9);
      EXPECT_NEAR(w.FlowValAn(), 4611, 1e-6);
      EXPECT_NEAR(w.HeadMois[0], 20 * kBarPerMeter, 1e-9);
      EXPECT_NEAR(w.HeadMois[11], 30 * kBarPerMeter, 1e-9);
      EXPECT_NEAR(w.HeadAn, 9140.0 / 365 * kBarPerMeter, 1e-9);
      EXPECT_TRUE(Dlg->Changed());
    } else {
      EXPECT_EQ(needs.IsEqual(atOpen), 0u);
      EXPECT_EQ(w.FlowModul, umYearly);
      EXPECT_DOUBLE_EQ(w.FlowMois[0], 0);
    }
  }
  EXPECT_EQ(Variant->Systeme->IsEqual(systemAtOpen), 0u);  // the variant's system is none of its business
}

TEST(WaterCircuitRules, TheLayoutsPictureAndTheSourcesHelp) {
  const struct {
    TPmpSystLayout Layout;
    bool Bottom;
    tPumpPicture Picture;
    int Help;
  } cases[] = {
      {plWell, false, tPumpPicture::ppWellUp, 556},     {plWell, true, tPumpPicture::ppWellBottom, 556},
      {plLake, false, tPumpPicture::ppLakeUp, 557},     {plLake, true, tPumpPicture::ppLakeBottom, 557},
      {plPressuris, true, tPumpPicture::ppPressure, 558}, {plPressuris, false, tPumpPicture::ppPressure, 558},
      {plsNone, false, tPumpPicture::ppNone, 556},      {plClosed, true, tPumpPicture::ppNone, 556},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(PumpLayoutPicture(k.Layout, k.Bottom), k.Picture) << static_cast<int>(k.Layout) << k.Bottom;
    EXPECT_EQ(PumpSourceHelpTopic(k.Layout), k.Help) << static_cast<int>(k.Layout);
  }
}

// The picture beside the layout choice follows the layout and the bottom feed as the user changes them, each
// drawn differently; a vessel read from a file shows its own.
TEST_F(WaterUseFormTest, TheLayoutsPictureFollowsTheChoiceAndTheBottomFeed) {
  TSysteme& s = *Variant->Systeme;
  s.PumpingFlags &= ~1u;
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  TPumpLayoutView* picture = Dlg->LayoutPicture();
  ASSERT_TRUE(picture->isVisible());
  auto* bottom = Dlg->findChild<QCheckBox*>(QStringLiteral("chkBottomAlim"));
  ASSERT_NE(bottom, nullptr);
  std::vector<QImage> drawn;
  for (const int layout : {0, 1}) {
    Dlg->LayoutCombo()->setCurrentIndex(layout);
    emit Dlg->LayoutCombo()->activated(layout);
    for (const bool below : {false, true}) {
      if (bottom->isChecked() != below) QTest::mouseClick(bottom, Qt::LeftButton, {}, QPoint(6, bottom->height() / 2));
      ASSERT_EQ((s.PumpingFlags & 1u) != 0, below);
      const tPumpPicture expected = layout == 0 ? (below ? tPumpPicture::ppWellBottom : tPumpPicture::ppWellUp)
                                                : (below ? tPumpPicture::ppLakeBottom : tPumpPicture::ppLakeUp);
      EXPECT_EQ(picture->Kind(), expected) << layout << below;
      drawn.push_back(picture->grab().toImage());
    }
  }
  for (size_t i = 0; i < drawn.size(); ++i)
    for (size_t j = i + 1; j < drawn.size(); ++j) EXPECT_NE(drawn[i], drawn[j]) << i << " " << j;
  Dlg->reject();
  s.PmpSystLayout = plPressuris;
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  EXPECT_EQ(Dlg->LayoutPicture()->Kind(), tPumpPicture::ppPressure);
}

// Each group's "?" opens its topic; the source's follows the layout.
TEST_F(WaterUseFormTest, EachGroupsHelpButtonOpensItsTopic) {
  ASSERT_NO_FATAL_FAILURE(Show());
  QString told;
  Dlg->TellHelp = [&told](const QString& aText) { told = aText; };
  const struct {
    bool Circuit;
    int Layout;  // the layout chosen first (-1 as it is)
    int Button;
    int Topic;
  } cases[] = {{true, 0, 556, 556},  {true, 1, 556, 557},  {true, -1, 559, 559},
               {true, -1, 560, 560}, {false, -1, 569, 569}, {false, -1, 568, 568}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Topic);
    Dlg->Pages()->setCurrentWidget(k.Circuit ? Dlg->CircuitPage() : Dlg->NeedsPage());
    if (k.Layout >= 0) {
      Dlg->LayoutCombo()->setCurrentIndex(k.Layout);
      emit Dlg->LayoutCombo()->activated(k.Layout);
    }
    QToolButton* b = Dlg->HelpButton(k.Button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible());
    told.clear();
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(told.contains(QString::number(k.Topic) + QStringLiteral(".html"))) << told.toStdString();
  }
}

TEST_F(WaterUseFormTest, TheDashboardOffersTheWaterUseOfAPumpingVariant) {
  EXPECT_TRUE(Window->ProjectForm()->WaterUseButton()->isEnabled());
  EXPECT_FALSE(Window->ProjectForm()->DomesticUseButton()->isEnabled());
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// The pipe dialog: the wall keeps its thickness as a diameter is typed; the figures of a 25 mm and a 40 mm pipe;
// a view-only pipe offers only Close; Cancel gives the pipe back.
class PipeDefinitionFormTest : public ::testing::Test {
 protected:
  void SetUp() override { tarvik_testing::EnsureUiApp(); }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
  }
  void Show(int aNoPipe) {
    Dlg = std::make_unique<TPipeDefinitionForm>(nullptr);
    Dlg->SetPipe(Pipe, aNoPipe);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void Type(int aID, const QString& aText) { tarvik_testing::Type(Dlg->Control<QLineEdit>(aID), aText); }
  TPipe Pipe;
  std::unique_ptr<TPipeDefinitionForm> Dlg;
};

TEST_F(PipeDefinitionFormTest, TheWallKeepsItsThickness) {
  Pipe.DiamInt = 0.040, Pipe.DiamExt = 0.044;
  ASSERT_NO_FATAL_FAILURE(Show(kCustomPipeNumber));
  EXPECT_EQ(Dlg->Control<QLineEdit>(kPdThicknessId)->text(), QStringLiteral("2.0"));
  Type(kPdIntDiamId, QStringLiteral("42"));
  EXPECT_NEAR(Pipe.DiamExt, 0.046, 1e-12);
  Type(kPdThicknessId, QStringLiteral("3"));
  EXPECT_NEAR(Pipe.DiamExt, 0.048, 1e-12);  // 42 + 2 x 3 mm
  // Out of range (below 1 mm): refused, the pipe unchanged.
  Type(kPdIntDiamId, QStringLiteral("0.5"));
  EXPECT_NEAR(Pipe.DiamInt, 0.042, 1e-12);
  QTest::mouseClick(Dlg->CancelButton(), Qt::LeftButton);
  EXPECT_NEAR(Pipe.DiamInt, 0.040, 1e-12);
  EXPECT_NEAR(Pipe.DiamExt, 0.044, 1e-12);
}

TEST_F(PipeDefinitionFormTest, AnExternalDiameterBelowTheWallLeavesTheInsideItsMinimum) {
  // 40 mm inside a 2 mm wall; 3 mm typed outside: 3 - 2 x 2 would be -1 mm inside. The inside keeps 1 mm and the
  // wall takes the 2 mm left, 1 mm on each side.
  Pipe.DiamInt = 0.040, Pipe.DiamExt = 0.044;
  ASSERT_NO_FATAL_FAILURE(Show(kCustomPipeNumber));
  Type(kPdExtDiamId, QStringLiteral("3"));
  EXPECT_NEAR(Pipe.DiamExt, 0.003, 1e-12);
  EXPECT_NEAR(Pipe.DiamInt, 0.001, 1e-12);
  EXPECT_EQ(Dlg->Control<QLineEdit>(kPdThicknessId)->text(), QStringLiteral("1.0"));
  // An ordinary one still keeps its wall: 30 mm outside, 26 mm inside.
  Type(kPdThicknessId, QStringLiteral("2"));
  Type(kPdExtDiamId, QStringLiteral("30"));
  EXPECT_NEAR(Pipe.DiamInt, 0.026, 1e-12);
}

TEST_F(PipeDefinitionFormTest, SectionAndContentsAndTheViewOnlyPipe) {
  // 25 mm: pi x 2.5^2 / 4 = 4.91 cm2, 0.491 L a metre; 40 mm: 12.6 cm2, 1.26 L.
  const struct {
    double Diam;
    const char *Shown, *Section, *Contents;
  } cases[] = {{0.025, "25.0", "4.91", "0.491"}, {0.040, "40", "12.6", "1.26"}};
  for (const auto& c : cases) {
    Pipe.DiamInt = c.Diam, Pipe.DiamExt = c.Diam + 0.004;
    ASSERT_NO_FATAL_FAILURE(Show(5));
    EXPECT_FALSE(Dlg->OkButton()->isVisible());
    EXPECT_TRUE(Dlg->CloseButton()->isVisible());
    EXPECT_FALSE(Dlg->Control<QLineEdit>(kPdIntDiamId)->isVisible());
    EXPECT_EQ(Dlg->ValueLabel(kPdIntDiamId)->text(), QLatin1String(c.Shown));
    EXPECT_TRUE(Dlg->SectionLabel()->text().startsWith(QLatin1String(c.Section))) << c.Diam;
    EXPECT_TRUE(Dlg->ContentsLabel()->text().startsWith(QLatin1String(c.Contents))) << c.Diam;
    Dlg->reject();
  }
}

// The kind is written only when the user chooses one: a rectangular duct, which the box does not offer, keeps its
// kind when shown or opened as the customized pipe, and Cancel gives back a kind chosen.
TEST_F(PipeDefinitionFormTest, TheKindIsWrittenOnlyWhenChosen) {
  const struct {
    tPipeType Type;
    int NoPipe;
    bool ChoosePE, Ok;
    tPipeType After;
  } cases[] = {
      {tPipeType::ptRect, 5, false, true, tPipeType::ptRect},
      {tPipeType::ptRect, kCustomPipeNumber, false, true, tPipeType::ptRect},
      {tPipeType::ptCopper, kCustomPipeNumber, true, false, tPipeType::ptCopper},
      {tPipeType::ptCopper, kCustomPipeNumber, true, true, tPipeType::ptPE},
  };
  for (const auto& c : cases) {
    const std::string name = std::to_string(static_cast<int>(c.Type)) + "/" + std::to_string(c.NoPipe) + "/" +
                             std::to_string(c.ChoosePE) + std::to_string(c.Ok);
    Pipe.PipeType = c.Type;
    Pipe.DiamInt = 0.040, Pipe.DiamExt = 0.044;
    TPipe atOpen;
    atOpen.CopyInst(&Pipe);
    ASSERT_NO_FATAL_FAILURE(Show(c.NoPipe));
    if (c.NoPipe != kCustomPipeNumber) {
      EXPECT_EQ(Dlg->ValueLabel(kPdKindId)->text(), UiText("RectangularSteel", toCapital)) << name;
    }
    if (c.ChoosePE) {
      Dlg->KindCombo()->setFocus();
      QTest::keyClick(Dlg->KindCombo(), Qt::Key_End);  // the last kind offered: polyethylene
      QTest::keyClick(Dlg->KindCombo(), Qt::Key_Tab);
      ASSERT_EQ(Pipe.PipeType, tPipeType::ptPE) << name;
    }
    QTest::mouseClick(c.NoPipe != kCustomPipeNumber ? Dlg->CloseButton() : c.Ok ? Dlg->OkButton() : Dlg->CancelButton(),
                      Qt::LeftButton);
    ASSERT_FALSE(Dlg->isVisible()) << name;
    EXPECT_EQ(Pipe.PipeType, c.After) << name;
    if (!c.Ok) {
      EXPECT_EQ(Pipe.IsEqual(&atOpen), 0u) << name;
    }
  }
}

TEST_F(WaterUseFormTest, ACustomizedPipeGoesIntoTheCircuitAndCancelTakesItBack) {
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->Pages()->setCurrentWidget(Dlg->CircuitPage());
  const int itemsBefore = Dlg->PipeCombo()->count();
  Dlg->RunPipe = [](TPipe& bPipe) {
    bPipe.PipeName = "My pipe";
    bPipe.DiamInt = 0.05, bPipe.DiamExt = 0.056;
    return static_cast<int>(mrOk);
  };
  QTest::mouseClick(Dlg->CustomPipeButton(), Qt::LeftButton);
  auto* circuit = static_cast<TCircuit*>(Variant->Systeme->HydroCircuit.get());
  EXPECT_EQ(circuit->Pipe(1)->PipeName, "My pipe");
  EXPECT_EQ(circuit->Pipe(1)->NoPipeDef, kCustomPipeNumber);
  EXPECT_NEAR(circuit->Pipe(1)->DiamInt, 0.05, 1e-12);
  EXPECT_EQ(Dlg->PipeCombo()->count(), itemsBefore + 1);
  EXPECT_EQ(Dlg->PipeCombo()->currentText(), QStringLiteral("My pipe"));
  QTest::mouseClick(Dlg->CancelButton(), Qt::LeftButton);
  circuit = static_cast<TCircuit*>(Variant->Systeme->HydroCircuit.get());
  EXPECT_NE(circuit->Pipe(1)->PipeName, "My pipe");
  EXPECT_TRUE(circuit->CustomPipe.PipeName.empty());
}

}  // namespace
}  // namespace tarvik::ui
