// The detailed stand-alone sizing as a user works it: the capacity edited by steps of its size, the minimum state
// of charge and the array efficiency typed and kept by OK, the statistics growing by 30 years a "Calculate", Cancel
// giving the model back; the stand-alone system dialog's "Detailed pre-sizing" opening it on its own pre-sizing and
// taking what OK gives. Without a window: the capacity's steps and how a power is shown.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QPalette>
#include <QStackedWidget>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "project/economics/currencies.h"
#include "project/needs/user_needs.h"
#include "project/system/system.h"
#include "site/geo_site.h"
#include "tools/presizing/dimens_isole.h"
#include "plot/content/curve_set_plot.h"
#include "plot/presizing/presizing_plots.h"
#include "plot/presizing/standalone_plots.h"
#include "ui/components/common/currency_combo.h"
#include "ui/presizing/presizing_pages.h"
#include "tools/presizing/standalone_studies.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "ui/presizing/presizing_rules.h"
#include "ui/presizing/sa_presizing_form.h"
#include "util/text/units.h"
#include "ui/system/standalone_system_form.h"
#include "presizing_test_support.h"
#include "system_dialog_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(PresizingDetailRules, TheCapacityStepsFollowItsSize) {
  const struct {
    double In, Out;
  } cases[] = {{15.4, 15}, {19.6, 20}, {97, 95}, {437, 440}, {1990, 2000}, {2080, 2100}};
  for (const auto& c : cases) EXPECT_EQ(PresizeSteppedCapacity(c.In), c.Out) << c.In;
}

TEST(PresizingDetailRules, APowerIsShownInItsUnit) {
  const struct {
    double W;
    int Unit;
    int Decimals;
  } cases[] = {{1500, 0, 0}, {2500, 1, 2}, {25000, 1, 1}, {150000, 1, 0}, {3e6, 2, 2}, {2.5e7, 2, 1}};
  for (const auto& c : cases) {
    const TPresizePowerShown s = PresizePowerShown(c.W);
    EXPECT_EQ(s.Unit, c.Unit) << c.W;
    EXPECT_EQ(s.Decimals, c.Decimals) << c.W;
    EXPECT_DOUBLE_EQ(s.Factor, c.Unit == 0 ? 1 : c.Unit == 1 ? 1e-3 : 1e-6) << c.W;
  }
}

class PresizingDetailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const std::string demo = tarvik_testing::CopyDemoTree(QStringLiteral("presizing_detail")).toStdString() + "/..";
    ASSERT_FALSE(ReadGeoSiteFile(demo + "/Sites/Greensboro_USA.SIT", Model.Site).HasFatalError());
    // The demo's household, on a plane tilted 45°.
    TUserNeeds needs;
    ASSERT_EQ(needs.ReadObjet(demo + "/Needs/Demo_Household.LOD"), 0);
    needs.LoadUtilDomJour();
    Model.HouseHoldUses()->CopyInst(needs.HouseHoldUses.get());
    Model.Meteo.OrientParams().Tilt = Model.Meteo.OrientParams().InstTilt = 45 * 0.0174533;
    Model.RandomSeed = 3;
    Model.CalculPNomPVGlob(31, 0.1);
    Model.CBatteries = 437;
  }
  void Show() {
    Dlg = std::make_unique<TSAPresizingForm>(nullptr, Model);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  QLineEdit* Edit(const char* aName) const { return Dlg->Named<QLineEdit>(QLatin1String(aName)); }
  std::string Shown(const char* aName) const { return Dlg->Value(aName)->text().toStdString(); }

  TDimensIsole Model;
  std::unique_ptr<TSAPresizingForm> Dlg;
};

TEST_F(PresizingDetailTest, TypedValuesAreKeptByOKAndTheStatisticsGrow) {
  ASSERT_NO_FATAL_FAILURE(Show());
  EXPECT_EQ(Edit("BatteryCapacityEdit")->text(), QStringLiteral("440"));
  // Every value is its opening one: each box ticked.
  for (const char* box : {"RequiredePLOLCheckB", "BatteryCapacityCheckB", "MinimumSOCCheckB", "ArrayEfficCheckB",
                          "BatteryVoltageCheckB"})
    EXPECT_TRUE(Dlg->Named<QCheckBox>(QLatin1String(box))->isChecked()) << box;
  EXPECT_EQ(Model.NPNomPV_Accum, 30);
  const QString thirty = UiText("PLOLCheckedXXYears").replace(QStringLiteral("{1}"), QStringLiteral("30"));
  EXPECT_EQ(Dlg->Value("CalculateStateLabel")->text(), thirty);
  // What the parameters give at once stands with them; the searched powers with the results.
  for (const char* v : {"SolarFractionVLabel", "StoredEnergyVLabel", "StoredDaysVLabel"})
    EXPECT_EQ(Dlg->Value(v)->parentWidget()->objectName(), QStringLiteral("SizingParamsGroupB")) << v;
  EXPECT_EQ(Dlg->Value("PowerAverageVLabel")->parentWidget()->objectName(), QStringLiteral("SizingResultsGroupB"));
  // The power that meets the loss of load in 99 % of the years lies 2.326 spreads above the average (the normal
  // law's 99 % quantile).
  EXPECT_NEAR(Model.PNomPV_P99, Model.PNomPV_Aver + 2.326 * Model.PNomPV_RMS, 0.001 * Model.PNomPV_Aver);
  EXPECT_GE(Model.PNomPV_Worst, Model.PNomPV_Aver);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Dlg->CalculateButton()));
  EXPECT_EQ(Model.NPNomPV_Accum, 60);
  EXPECT_EQ(Dlg->Value("CalculateStateLabel")->text(),
            UiText("PLOLCheckedXXYears").replace(QStringLiteral("{1}"), QStringLiteral("60")));
  // A new capacity starts the statistics again from 30 years.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("BatteryCapacityEdit"), QStringLiteral("600")));
  EXPECT_EQ(Model.NPNomPV_Accum, 30);
  EXPECT_FALSE(Dlg->Named<QCheckBox>(QStringLiteral("BatteryCapacityCheckB"))->isChecked());
  // Typed without leaving the edit, then OK: the minimum state of charge and the efficiency are the model's.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("MinimumSOCEdit"), QStringLiteral("30")));
  EXPECT_FALSE(Dlg->Named<QCheckBox>(QStringLiteral("MinimumSOCCheckB"))->isChecked());
  tarvik_testing::RetypeEdit(Edit("ArrayEfficEdit"), QStringLiteral("70"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn")));
  EXPECT_EQ(Dlg->result(), static_cast<int>(mrOk));
  EXPECT_DOUBLE_EQ(Model.SOCMin, 0.30);
  EXPECT_DOUBLE_EQ(Model.EfficChamp, 0.70);
  EXPECT_DOUBLE_EQ(Model.CBatteries, 600);
}

// The two groups' titles in bold over their lines, which keep their own weight (values bold, captions not); the
// years the statistics hold in bold green, centred.
TEST_F(PresizingDetailTest, TheGroupTitlesAndTheYearsCheckedStandOut) {
  ASSERT_NO_FATAL_FAILURE(Show());
  for (const char* name : {"SizingParamsGroupB", "SizingResultsGroupB"})
    EXPECT_TRUE(Dlg->Named<QGroupBox>(QLatin1String(name))->font().bold()) << name;
  EXPECT_FALSE(Dlg->Named<QLabel>(QStringLiteral("FromProjectLabel"))->font().bold());
  EXPECT_FALSE(Edit("BatteryCapacityEdit")->font().bold());
  EXPECT_TRUE(Dlg->Value("SolarFractionVLabel")->font().bold());
  EXPECT_TRUE(Dlg->Value("PowerWorstVLabel")->font().bold());
  const QLabel* state = Dlg->Value("CalculateStateLabel");
  EXPECT_TRUE(state->font().bold());
  EXPECT_EQ(state->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  EXPECT_EQ(state->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// Each parameter's up-down steps its edit and, after the pause, the model: by 1 (%, the shown unit of the state of
// charge and the efficiency), by 6 V for the voltage, and for the capacity by the step of the capacity the dialog
// was opened with (437 Ah: 20; 1990 Ah: 50, though stepped to 2000).
TEST_F(PresizingDetailTest, TheUpDownsStepTheirParametersIntoTheModel) {
  const double lol = Model.RequiredLOL, soc = Model.SOCMin, effic = Model.EfficChamp, volts = Model.UBatterie;
  ASSERT_NO_FATAL_FAILURE(Show());
  tarvik_testing::ReadBackAfterTyping(*Dlg);
  const struct {
    const char* Arrows;
    int Clicks;
    std::function<double()> Value;
    double Expected;
  } cases[] = {
      {"RequiredePLOLUpDown", 2, [&] { return Model.RequiredLOL; }, lol + 2},
      {"BatteryCapacityUpDown", 1, [&] { return Model.CBatteries; }, 460},
      {"MinimumSOCUpDown", -3, [&] { return Model.SOCMin; }, soc - 0.03},
      {"ArrayEfficUpDown", 1, [&] { return Model.EfficChamp; }, effic + 0.01},
      {"BatteryVoltageUpDown", 1, [&] { return Model.UBatterie; }, volts + 6},
  };
  for (const auto& c : cases) {
    auto* up = Dlg->findChild<QToolButton*>(QLatin1String(c.Arrows) + QStringLiteral("Up"));
    auto* down = Dlg->findChild<QToolButton*>(QLatin1String(c.Arrows) + QStringLiteral("Down"));
    ASSERT_TRUE(up != nullptr && down != nullptr) << c.Arrows;
    for (int k = 0; k < std::abs(c.Clicks); ++k) QTest::mouseClick(c.Clicks > 0 ? up : down, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::fabs(c.Value() - c.Expected) < 1e-9; }, 5000))
        << c.Arrows << ": " << c.Value();
  }
  Dlg.reset();
  Model.CBatteries = 1990;
  ASSERT_NO_FATAL_FAILURE(Show());
  tarvik_testing::ReadBackAfterTyping(*Dlg);
  EXPECT_EQ(Edit("BatteryCapacityEdit")->text(), QStringLiteral("2000"));
  QTest::mouseClick(Dlg->findChild<QToolButton*>(QStringLiteral("BatteryCapacityUpDownUp")), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Model.CBatteries == 2050; }, 5000)) << Model.CBatteries;
}

TEST_F(PresizingDetailTest, CancelGivesTheModelBack) {
  const double socMin = Model.SOCMin, lol = Model.RequiredLOL, volts = Model.UBatterie;
  ASSERT_NO_FATAL_FAILURE(Show());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("BatteryCapacityEdit"), QStringLiteral("800")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("MinimumSOCEdit"), QStringLiteral("40")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("RequiredePLOLEdit"), QStringLiteral("80")));
  EXPECT_DOUBLE_EQ(Model.RequiredLOL, 50);  // out of range: brought to the limit
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn")));
  EXPECT_EQ(Dlg->result(), static_cast<int>(mrCancel));
  EXPECT_DOUBLE_EQ(Model.CBatteries, 437);
  EXPECT_DOUBLE_EQ(Model.SOCMin, socMin);
  EXPECT_DOUBLE_EQ(Model.RequiredLOL, lol);
  EXPECT_DOUBLE_EQ(Model.UBatterie, volts);
}

TEST_F(PresizingDetailTest, TheLossOfLoadCurvesAreDrawnAtOpeningAndComputedOnceForTheSameConditions) {
  ASSERT_NO_FATAL_FAILURE(Show());
  auto* plolView = Dlg->Named<TPlotView>(QStringLiteral("PArrayPlotImage"));
  auto* histoView = Dlg->Named<TPlotView>(QStringLiteral("PNomDistribImage"));
  // The curves first, under their subtitle.
  EXPECT_EQ(Dlg->PlotType(), 1);
  EXPECT_TRUE(Dlg->Named<QRadioButton>(QStringLiteral("PLOLProbabilityRadioB"))->isChecked());
  EXPECT_TRUE(plolView->isVisible());
  EXPECT_FALSE(histoView->isVisible());
  EXPECT_TRUE(Dlg->Named<QLabel>(QStringLiteral("InfoPLOLLabel"))->isVisible());
  EXPECT_FALSE(Dlg->Named<QLabel>(QStringLiteral("InfoHistoLabel"))->isVisible());
  EXPECT_EQ(Dlg->CurveRuns(), 1);
  (void)plolView->Render(640, 480);
  const TCurveSetContent content = Dlg->PlolPlot().Content;
  // The battery of the dialog (440 Ah), its half and one and a half; the required 5 % met at the power searched.
  const TPlolCurves& c = Dlg->Curves();
  EXPECT_DOUBLE_EQ(c.CurveCapacity[0], 440);
  ASSERT_NE(content.Channel(1), nullptr);
  ASSERT_NE(content.Channel(3), nullptr);
  const auto& pts = content.Channel(1)->Points;
  const double f = c.PMax > 2000 ? 1e-3 : 1;
  size_t i = 1;
  while (i + 1 < pts.size() && pts[i].X < c.PReq * f) ++i;
  const double t = (c.PReq * f - pts[i - 1].X) / (pts[i].X - pts[i - 1].X);
  EXPECT_NEAR(pts[i - 1].Y + t * (pts[i].Y - pts[i - 1].Y), 5, 0.5);
  // The distribution instead, then the curves again under the same conditions: kept. A new capacity: computed
  // again at once.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("PnomPVProbabilityRadioB")));
  EXPECT_EQ(Dlg->PlotType(), 2);
  EXPECT_FALSE(plolView->isVisible());
  EXPECT_TRUE(histoView->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("PLOLProbabilityRadioB")));
  EXPECT_EQ(Dlg->PlotType(), 1);
  EXPECT_EQ(Dlg->CurveRuns(), 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("BatteryCapacityEdit"), QStringLiteral("600")));
  EXPECT_EQ(Dlg->CurveRuns(), 2);
  EXPECT_DOUBLE_EQ(Dlg->Curves().CurveCapacity[0], 600);
  EXPECT_DOUBLE_EQ(Dlg->PlolPlot().Curves.CurveCapacity[0], 600);
}

TEST_F(PresizingDetailTest, TheDistributionShowsTheYearsOnTheNormalLawsScale) {
  ASSERT_NO_FATAL_FAILURE(Show());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("PnomPVProbabilityRadioB")));
  EXPECT_TRUE(Dlg->Named<QLabel>(QStringLiteral("InfoHistoLabel"))->isVisible());
  (void)Dlg->Named<TPlotView>(QStringLiteral("PNomDistribImage"))->Render(640, 480);
  const TCurveSetContent content = Dlg->DistributionPlot().Content;
  ASSERT_NE(content.Channel(1), nullptr);
  ASSERT_NE(content.Channel(2), nullptr);
  EXPECT_EQ(Model.NPNomPV_Accum, 30);  // enough years: none added
  // Each bar is a share of the years per spread: over the bins' width in spreads they add up to the 100 % of the
  // years inside the plot (a year beyond three spreads may lie outside).
  const TPowerHistogram h = PowerHistogramOf(Model);
  double share = 0;
  for (const TContentPoint& b : content.Channel(1)->Points) share += b.Y * h.BinWidth / Model.PNomPV_RMS;
  EXPECT_LE(share, 100 + 1e-6);
  EXPECT_GE(share, 90);
}

TEST_F(PresizingDetailTest, TheResultsPageShowsItsTwoPlotsOfTheModel) {
  TDimensIsoleResultForm page(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
  std::vector<int> kinds;
  double yearLol = -1;
  // The page opens on its first plot, drawn in its picture; each button draws its own there.
  if (auto* p = dynamic_cast<TDimensIsolePlot*>(page.Plot())) kinds.push_back(p->NoPlot);
  for (const char* button : {"LOLPlotSpeedB", "CostsSpeedB", "ProdPlotSpeedB", "TableSpeedB", "LOLPlotSpeedB"}) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(page, QLatin1String(button)));
    auto* p = dynamic_cast<TDimensIsolePlot*>(page.Plot());
    if (p == nullptr) continue;
    kinds.push_back(p->NoPlot);
    page.PlotView()->Render(640, 480);  // the plot reads its model when it paints
    if (p->NoPlot == 2) yearLol = p->YPl[2][12];
  }
  EXPECT_EQ(kinds, (std::vector<int>{1, 2, 1, 2}));
  EXPECT_TRUE(page.Image()->isVisible());
  // The page searched the power for the required 5 %: the year's loss of load plotted is that one.
  EXPECT_NEAR(yearLol, 5, 0.2);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(page, QStringLiteral("OKBtn")));
}

TEST_F(PresizingDetailTest, TheRequiredLossOfLoadMayReach90PercentOnceAbove45) {
  tarvik_testing::TMessageHook messages;
  messages.Default = false;
  TDimensIsoleResultForm page(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
  QLineEdit* lol = page.Named<QLineEdit>(QStringLiteral("LOLEdit"));
  const double before = Model.RequiredLOL;
  // At most 50 % at first; 45 is no reason to allow more.
  tarvik_testing::Type(lol, QStringLiteral("60"));
  EXPECT_DOUBLE_EQ(Model.RequiredLOL, before);
  tarvik_testing::Type(lol, QStringLiteral("45"));
  EXPECT_DOUBLE_EQ(Model.RequiredLOL, 45);
  tarvik_testing::Type(lol, QStringLiteral("60"));
  EXPECT_DOUBLE_EQ(Model.RequiredLOL, 45);
  // Above 45 the bound becomes 90, and stays so while the page is open.
  tarvik_testing::Type(lol, QStringLiteral("46"));
  tarvik_testing::Type(lol, QStringLiteral("80"));
  EXPECT_DOUBLE_EQ(Model.RequiredLOL, 80);
  tarvik_testing::Type(lol, QStringLiteral("10"));
  tarvik_testing::Type(lol, QStringLiteral("85"));
  EXPECT_DOUBLE_EQ(Model.RequiredLOL, 85);
  page.reject();
}

TEST_F(PresizingDetailTest, ARateTypedIsTheNextDefaultAndCancelKeepsWhatWasTyped) {
  tarvik_testing::TMessageHook messages;
  messages.Default = false;
  ASSERT_NE(InitVar, nullptr);
  const int32_t kept = InitVar->LastRate;
  TDimensIsoleResultForm page(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(page.Named<QLineEdit>(QStringLiteral("RateEdit")), QStringLiteral("4.5")));
  EXPECT_EQ(InitVar->LastRate, 450);
  // Cancel leaves the autonomy typed and the battery sized for it together.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(page.Named<QLineEdit>(QStringLiteral("AutonomyEdit")), QStringLiteral("9")));
  const double capacity = Model.CBatteries;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(page, QStringLiteral("CancelBtn")));
  EXPECT_DOUBLE_EQ(Model.NJourStock, 9);
  EXPECT_DOUBLE_EQ(Model.CBatteries, capacity);
  EXPECT_DOUBLE_EQ(Model.TauxInteret, 4.5);
  InitVar->LastRate = kept;
}

// The program's currencies for a test: EUR, CHF worth two euros' units, and one without a rate; given back after.
class PresizingCostsTest : public PresizingDetailTest {
 protected:
  void SetUp() override {
    PresizingDetailTest::SetUp();
    {
      std::lock_guard lock(ProgramCurrenciesLock());
      TCurrencies& cur = ProgramCurrencies();
      Kept = cur;
      cur.Items = {TCurrency("Euro", "EUR"), TCurrency("Swiss franc", "CHF"), TCurrency("Nowhere money", "XXX")};
      cur.Items[1].Rate = 2;
      cur.Items[2].Rate = 0;
      cur.SetCurrentCurrency("EUR");
    }
    if (InitVar) {
      KeptCode = InitVar->LastCurrency;
      InitVar->LastCurrency = "EUR";
    }
    Messages.Default = false;
  }
  void TearDown() override {
    {
      std::lock_guard lock(ProgramCurrenciesLock());
      ProgramCurrencies() = Kept;
    }
    if (InitVar) InitVar->LastCurrency = KeptCode;
  }
  static double Number(const QLabel* aLabel) { return aLabel->text().toDouble(); }

  tarvik_testing::TMessageHook Messages;
  TCurrencies Kept;
  std::string KeptCode;
};

TEST_F(PresizingCostsTest, TheEconomicViewShowsTheCostsInTheCurrencyChosen) {
  TDimensIsoleResultForm page(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
  tarvik_testing::Type(page.Named<QLineEdit>(QStringLiteral("RateEdit")), QStringLiteral("5"));
  tarvik_testing::Press(page, QStringLiteral("CostsSpeedB"));
  EXPECT_TRUE(page.EconomicsShown());
  EXPECT_FALSE(page.Image()->isVisible());
  EXPECT_EQ(page.Plot(), nullptr);
  const double invest = Number(page.Value("InvestVLabel"));
  ASSERT_GT(invest, 100);
  EXPECT_EQ(page.Value("InvestVLabel")->text(), page.Value("CostVLabel")->text());
  // The yearly cost is the loan's annuity and the maintenance; the annuity is the investment's at the loan's
  // rate over its years: i / (1 - (1 + i)^-n).
  const double annuities = Number(page.Value("AnnuitiesVLabel")), upkeep = Number(page.Value("MaintenanceVLabel"));
  EXPECT_NEAR(Number(page.Value("YearlyCostVLabel")), annuities + upkeep, 1.0);
  const double i = 0.05, n = std::round(Model.Amortiss);
  ASSERT_GE(n, 1);
  EXPECT_NEAR(annuities / invest, i / (1 - std::pow(1 + i, -n)), 0.002);
  EXPECT_EQ(page.RowUnit(page.Value("InvestVLabel"))->text(), QStringLiteral("EUR"));
  // A yearly cost per "yr", the energy's per kWh, in the evaluation and in the results.
  for (const char* name : {"AnnuitiesVLabel", "MaintenanceVLabel", "YearlyCostVLabel"})
    EXPECT_EQ(page.RowUnit(page.Value(name))->text(), QStringLiteral("EUR/yr")) << name;
  EXPECT_EQ(page.RowUnit(page.Value("EnergyCostVLabel"))->text(), QStringLiteral("EUR/kWh"));
  EXPECT_EQ(page.RowUnit(page.Value("EnCostVLabel"))->text(), QStringLiteral("EUR/kWh"));
  // Nothing to copy on this view.
  QApplication::clipboard()->setText(QStringLiteral("kept"));
  tarvik_testing::Press(page, QStringLiteral("ClipBoardSpeedB"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
  // In Swiss francs, twice as many, and remembered for the next pages.
  tarvik_testing::Choose(page.CurrencyCombo(), 1);
  EXPECT_NEAR(Number(page.Value("InvestVLabel")), 2 * invest, 2);
  EXPECT_EQ(page.RowUnit(page.Value("InvestVLabel"))->text(), QStringLiteral("CHF"));
  if (InitVar) {
    EXPECT_EQ(InitVar->LastCurrency, "CHF");
  }
  // A currency without a rate is refused: the costs stay in francs.
  const QString chf = page.Value("InvestVLabel")->text();
  page.CurrencyCombo()->setFocus();
  QTest::keyClick(page.CurrencyCombo(), Qt::Key_Down);
  EXPECT_EQ(Messages.LastText(), QString::fromStdString(CurrencyNotDefinedText("XXX")));
  EXPECT_EQ(page.CurrencyCombo()->currentIndex(), 1);
  EXPECT_EQ(page.Value("InvestVLabel")->text(), chf);
  // The table again.
  tarvik_testing::Press(page, QStringLiteral("TableSpeedB"));
  EXPECT_FALSE(page.EconomicsShown());
  EXPECT_TRUE(page.Image()->isVisible());
  ASSERT_NE(page.Tab(), nullptr);
  // Copied, the table goes to the clipboard as text: the year's row, its loss of load beside its SOC.
  {
    const tarvik_testing::TSystemClipboardInUse systemClipboard;
    tarvik_testing::Press(page, QStringLiteral("ClipBoardSpeedB"));
    const QList<QStringList> lines = tarvik_testing::TableRows(QApplication::clipboard()->text());
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[14].value(7).toStdString(), tarvik_testing::TableCell(*page.Tab(), 8, 15));
    EXPECT_FALSE(tarvik_testing::TableCell(*page.Tab(), 8, 15).empty());
  }
  page.reject();
}

TEST_F(PresizingCostsTest, EachHelpButtonOpensItsTopic) {
  TDimensIsoleResultForm page(nullptr, Model);
  QString told;
  page.TellHelp = [&told](const QString& aText) { told = aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
  const struct {
    const char* Button;
    int Topic;
  } cases[] = {{"HelpDimensBtn", 612}, {"HelpLOLBtn", 613}, {"PngSpeedButton1", 614}, {"CostsHelpBtn", 615}, {"HelpAutonomyBtn", 616}};
  for (const auto& c : cases) {
    told.clear();
    tarvik_testing::Press(page, QLatin1String(c.Button));
    // No page of these topics is installed: the message names the one asked.
    EXPECT_TRUE(told.contains(QStringLiteral("%1.html").arg(c.Topic))) << c.Button << ": " << told.toStdString();
  }
  page.reject();
}

class PresizingDetailOpenerTest : public tarvik_testing::SystemDialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenDemo(QStringLiteral("presizing_detail_opener"), QStringLiteral("Greensboro_StandAlone.PRJ")));
    Form = std::make_unique<TSystemeBattForm>(Window->ProjectForm(), *Variant);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Form));
  }
  void TearDown() override {
    Form.reset();
    Window.reset();
  }
  // Presses "Detailed pre-sizing" and runs aAct in the detailed dialog once it is active.
  void InDetailedSizing(std::function<void(TSAPresizingForm&)> aAct) {
    bool seen = false;
    tarvik_testing::WhenModal<TSAPresizingForm>([&seen, aAct](TSAPresizingForm& aDlg) {
      seen = true;
      aAct(aDlg);
    });
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("DetailedPresizingBtn")));
    ASSERT_TRUE(seen);
  }
  std::unique_ptr<TSystemeBattForm> Form;
};

TEST_F(PresizingDetailOpenerTest, OKGivesTheSystemTheConditionsAndThePowerOf99PercentOfTheYears) {
  TDimensIsole& m = Form->PreSizing();
  ASSERT_GT(m.PMoyUtile, 0);
  double shownAverage = 0;
  ASSERT_NO_FATAL_FAILURE(InDetailedSizing([&](TSAPresizingForm& aDlg) {
    shownAverage = m.PNomPV_Aver;
    tarvik_testing::Type(aDlg.Named<QLineEdit>(QStringLiteral("RequiredePLOLEdit")), QStringLiteral("2"));
    tarvik_testing::Press(aDlg, QStringLiteral("OKBtn"));
  }));
  // By hand: the need over the worst month's irradiation on the plane and the array's efficiency, at 1 kW/m² for
  // the rating: November, 159.4 MJ over 391.6 MJ/m² x 0.8, 509 Wp. The 5 % of days allowed short and the battery's
  // four days carry part of the worst month; the random years' bad weeks and the battery's losses on what is used at
  // night ask more: the search lands within a quarter of that figure.
  double worst = 1e9;  // m² of irradiation per MJ of need
  for (int k = 1; k <= 12; ++k)
    worst = std::min(worst, m.EnIncidM[static_cast<size_t>(k)] / m.EDemande[static_cast<size_t>(k)]);
  const double byHand = 1000 / (worst * m.EfficChamp);
  EXPECT_NEAR(byHand, 509, 1);
  EXPECT_GT(shownAverage, 0.75 * byHand);
  EXPECT_LT(shownAverage, 1.25 * byHand);
  const TSysteme& sys = *Variant->Systeme;
  EXPECT_DOUBLE_EQ(sys.PreSizingLOL, 2);
  EXPECT_DOUBLE_EQ(sys.PreSizingPNomPV, m.PNomPV_P99);
  EXPECT_GT(m.PNomPV_P99, shownAverage);  // a lower loss of load asks more power
  EXPECT_DOUBLE_EQ(sys.PreSizingCapacity, m.CBatteries);
  EXPECT_TRUE(Form->PresizingLabel()->text().contains(QString::number(m.PNomPV_P99, 'f', 0)))
      << Form->PresizingLabel()->text().toStdString();
}

TEST_F(PresizingDetailOpenerTest, CancelLeavesTheSystemAndThePresizingOnTheVariantsNeeds) {
  const TSysteme& sys = *Variant->Systeme;
  const double power = sys.PreSizingPNomPV, lol = sys.PreSizingLOL;
  ASSERT_GT(power, 0);
  ASSERT_NO_FATAL_FAILURE(InDetailedSizing([](TSAPresizingForm& aDlg) {
    tarvik_testing::Type(aDlg.Named<QLineEdit>(QStringLiteral("BatteryCapacityEdit")), QStringLiteral("600"));
    tarvik_testing::Press(aDlg, QStringLiteral("CancelBtn"));
  }));
  EXPECT_DOUBLE_EQ(sys.PreSizingPNomPV, power);
  EXPECT_DOUBLE_EQ(sys.PreSizingLOL, lol);
  // The pre-sizing still reads the variant's household uses, not the copy the detailed dialog freed.
  EXPECT_EQ(Form->PreSizing().HouseHoldUses(), Variant->UserNeeds->HouseHoldUses.get());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Form->findChild<QLineEdit*>(QStringLiteral("EnterLOLEdit")), QStringLiteral("5.5")));
  EXPECT_GT(sys.PreSizingPNomPV, 0.8 * power);
}

}  // namespace
}  // namespace tarvik::ui
