// The detailed stand-alone sizing as a user works it: the capacity edited by steps of its size, the minimum state
// of charge and the array efficiency typed and kept by OK, the statistics growing by 30 years a "Calculate", Cancel
// giving the model back. Without a window: the capacity's steps and how a power is shown.
#include <memory>
#include <string>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "project/needs/user_needs.h"
#include "site/geo_site.h"
#include "tools/presizing/dimens_isole.h"
#include "ui/framework/ui_text.h"
#include "ui/presizing/presizing_rules.h"
#include "ui/presizing/sa_presizing_form.h"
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
  const QString thirty = UiText("UiPsYearsChecked").replace(QStringLiteral("{1}"), QStringLiteral("30"));
  EXPECT_EQ(Dlg->Value("CalculateStateLabel")->text(), thirty);
  // The power that meets the loss of load in 99 % of the years lies 2.326 spreads above the average (the normal
  // law's 99 % quantile).
  EXPECT_NEAR(Model.PNomPV_P99, Model.PNomPV_Aver + 2.326 * Model.PNomPV_RMS, 0.001 * Model.PNomPV_Aver);
  EXPECT_GE(Model.PNomPV_Worst, Model.PNomPV_Aver);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Dlg->CalculateButton()));
  EXPECT_EQ(Model.NPNomPV_Accum, 60);
  EXPECT_EQ(Dlg->Value("CalculateStateLabel")->text(),
            UiText("UiPsYearsChecked").replace(QStringLiteral("{1}"), QStringLiteral("60")));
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

}  // namespace
}  // namespace tarvik::ui
