// The additional system settings on a copy of the demo grid project, driven as a user does: the power factor typed
// as cos phi with its sense and month by month, the grid limit switching the limitation on, what OK flags as
// edited, and Cancel giving the variant back byte for byte.
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "plot/content/curve_set_plot.h"
#include "project/project/p50_p90.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/framework/plot_form.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/help_window.h"
#include "ui/gridsystem/additional_settings_form.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "meteo/meteo.h"
#include "system_dialog_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class AdditionalSettingsTest : public tarvik_testing::SystemDialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenDemo(QStringLiteral("additional_settings"), QStringLiteral("Greensboro_Demo.PRJ")));
    ASSERT_EQ(Variant->Systeme->SystemType, stGrid);
  }
  void TearDown() override {
    Form.reset();
    Window.reset();
  }
  TSystemeAddForm& Shown(int aPage) {
    Form = std::make_unique<TSystemeAddForm>(Window->ProjectForm(), *Variant);
    Form->StartPage = aPage;
    tarvik_testing::ShowFilledAndActive(*Form);
    return *Form;
  }
  QLineEdit* Edit(const char* aName) { return Form->findChild<QLineEdit*>(QLatin1String(aName)); }

  std::unique_ptr<TSystemeAddForm> Form;
};

TEST_F(AdditionalSettingsTest, PowerFactorTypedAsCosPhiAndCancelGivesAllBack) {
  // The demo's inverter made one that allows a power factor from -0.8 to 0.8 (tan phi).
  TGridInverter* inv = Variant->GetMainArray()->SubArray(1)->Inverter.get();
  ASSERT_NE(inv, nullptr);
  inv->SetBit(kInvBitPowerFactor, true);
  inv->TanPhiMin = -0.8;
  inv->TanPhiMax = 0.8;
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("additional_cancel"));
  const std::string before = VariantAsSaved(folder);
  TSystemeAddForm& f = Shown(TSystemeAddForm::pgPowerFactor);
  ASSERT_EQ(f.Pages()->currentIndex(), TSystemeAddForm::pgPowerFactor);
  ASSERT_TRUE(f.UsePowerFactorBox()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.UsePowerFactorBox()));
  ASSERT_TRUE(Variant->Systeme->UsesPowerFactor());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("YearlyCosPhiEdit"), QStringLiteral("0.8")));
  EXPECT_NEAR(Variant->Systeme->TanPhi, 0.75, 1e-9);  // from a power factor of 1: lagging
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form->findChild<QRadioButton*>(QStringLiteral("PFLeadingRadioB"))));
  // Leading: 3-4-5, tan phi -0.75.
  EXPECT_NEAR(Variant->Systeme->TanPhi, -0.75, 1e-9);
  EXPECT_EQ(Edit("YearlyTanPhiEdit")->text(), QStringLiteral("-0.750"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form->findChild<QCheckBox*>(QStringLiteral("MonthlyPFCheckB"))));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.MonthKindButton(false, TPowerFactor::mvtLeading)));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.MonthEdit(false, 3), QStringLiteral("0.8")));
  EXPECT_NEAR(Variant->Systeme->TanPhiM[3], -0.75, 1e-9);
  // A cos phi below its range is taken as the range's end.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.MonthEdit(false, 4), QStringLiteral("0.2")));
  EXPECT_NEAR(f.PowerFactor().GetMonthlyVal(4), 0.5, 1e-9);
  // The arrow keys go through the months as their three columns read.
  f.MonthEdit(false, 3)->setFocus();
  const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Down, 4}, {Qt::Key_Down, 4}, {Qt::Key_Right, 8},
                                           {Qt::Key_Right, 12}, {Qt::Key_Left, 8}, {Qt::Key_Up, 7}};
  for (const auto& [key, month] : moves) {
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(QApplication::focusWidget(), f.MonthEdit(false, month)) << month;
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.MonthKindButton(false, TPowerFactor::mvtTanPhi)));
  EXPECT_NEAR(Variant->Systeme->TanPhiM[3], -0.75, 1e-9);  // the signs stay
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(VariantAsSaved(folder), before);
}

// The power factor page says how the inverters' nominal power counts, as their data define it or as forced.
TEST_F(AdditionalSettingsTest, ThePowerFactorPageSaysHowTheInvertersNominalPowerCounts) {
  TGridInverter* inv = Variant->GetMainArray()->SubArray(1)->Inverter.get();
  ASSERT_NE(inv, nullptr);
  inv->SetBit(kInvBitPowerFactor, true);
  TSystemeAddForm& f = Shown(TSystemeAddForm::pgPowerFactor);
  auto* mode = f.findChild<QLabel*>(QStringLiteral("PNomLimitModeLabel"));
  ASSERT_NE(mode, nullptr);
  EXPECT_TRUE(mode->isVisible());
  EXPECT_EQ(mode->text().toStdString(), Variant->GetMainArray()->PNomLimitModeStr(1));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.UsePowerFactorBox()));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.findChild<QCheckBox*>(QStringLiteral("PNomForcedApparentCheckB"))));
  ASSERT_TRUE(Variant->Systeme->IsForcePNomInvAppPower());
  EXPECT_EQ(mode->text().toStdString(), T("PnomLimitForcedTo_XX", {T("ApparentPower")}));
}

// The meteo variability has a help of its own.
TEST_F(AdditionalSettingsTest, TheMeteoVariabilityHasItsHelp) {
  TSystemeAddForm& f = Shown(TSystemeAddForm::pgP50P90);
  auto* b = f.findChild<QPushButton*>(QStringLiteral("MeteoVariabHelpBtn"));
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->isVisible());
  QString told;
  f.TellHelp = [&told](const QString& aText) { told = aText; };
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
  tarvik_testing::Press(b);
  f.TellHelp = {};
  EXPECT_TRUE(told.contains(QStringLiteral("354.html")) ||
              (THelpWindow::Existing() != nullptr && THelpWindow::Instance().Topic() == 354))
      << told.toStdString();
}

// Each page has its help; the leading / lagging choice shows only with a power factor used; the P50-P90 page says
// what the estimation is and names the meteo data it starts from.
TEST_F(AdditionalSettingsTest, EachPageHasItsHelpAndShowsWhatApplies) {
  TGridInverter* inv = Variant->GetMainArray()->SubArray(1)->Inverter.get();
  ASSERT_NE(inv, nullptr);
  inv->SetBit(kInvBitPowerFactor, true);
  Variant->Systeme->SetBit(kSysBitPowerFactor, false);
  TSystemeAddForm& f = Shown(TSystemeAddForm::pgPowerFactor);
  const auto helpOpens = [&f](const char* aName, int aTopic) {
    auto* b = f.findChild<QAbstractButton*>(QLatin1String(aName));
    if (b == nullptr || !b->isVisible()) return false;
    QString told;
    f.TellHelp = [&told](const QString& aText) { told = aText; };
    if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
    QTest::mouseClick(b, Qt::LeftButton);
    f.TellHelp = {};
    return told.contains(QString::number(aTopic) + QStringLiteral(".html")) ||
           (told.isEmpty() && THelpWindow::Existing() != nullptr && THelpWindow::Instance().Topic() == aTopic);
  };
  auto* leading = f.findChild<QRadioButton*>(QStringLiteral("PFLeadingRadioB"));
  EXPECT_FALSE(leading->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.UsePowerFactorBox()));
  EXPECT_TRUE(leading->isVisible());
  EXPECT_TRUE(helpOpens("PowerFactorHelpBtn", 6735));
  f.Pages()->setCurrentIndex(TSystemeAddForm::pgGridLimit);
  QApplication::processEvents();
  EXPECT_TRUE(helpOpens("GridLimitHelpBtn", 6741));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.GridLimitEdit(), QStringLiteral("2.5")));
  EXPECT_TRUE(helpOpens("GridPowerFactorHelpBtn", 6735));
  f.Pages()->setCurrentIndex(TSystemeAddForm::pgP50P90);
  QApplication::processEvents();
  EXPECT_TRUE(helpOpens("P50P90HelpBtn", 712));
  EXPECT_TRUE(f.findChild<QLabel*>(QStringLiteral("P50P90InfoLabel"))->text().startsWith(UiText("P50P90probabilistic")));
  const TMeteo* meteo = Variant->GetMeteoEff();
  ASSERT_NE(meteo, nullptr);
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("DataSourceVLabel"))->text(), QString::fromStdString(meteo->SourceM));
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("DataTypeVLabel"))->text(), QString::fromStdString(meteo->TypeM));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// Down and Up go through the P50-P90 variabilities in turn, from the meteo variability, which leads up to nothing.
TEST_F(AdditionalSettingsTest, TheArrowKeysGoThroughTheVariabilities) {
  TSystemeAddForm& f = Shown(TSystemeAddForm::pgP50P90);
  ASSERT_EQ(f.Pages()->currentIndex(), TSystemeAddForm::pgP50P90);
  Edit("MeteoAnnualVariabEdit")->setFocus();
  const std::pair<Qt::Key, const char*> moves[] = {
      {Qt::Key_Up, "MeteoAnnualVariabEdit"}, {Qt::Key_Down, "PVModuleModEdit"}, {Qt::Key_Down, "InverterEffEdit"},
      {Qt::Key_Down, "SoilingEdit"},         {Qt::Key_Down, "DegradationEdit"}, {Qt::Key_Down, "OtherVariabilitiesEdit"},
      {Qt::Key_Down, "OtherVariabilitiesEdit"}, {Qt::Key_Up, "DegradationEdit"}};
  for (const auto& [key, name] : moves) {
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(QApplication::focusWidget(), Edit(name)) << name;
  }
}

// An estimation never given (no simulation yet) shows the default annual variability, within the edit's range,
// not the "-1.0" that stands for "not given".
TEST_F(AdditionalSettingsTest, AnUndefinedAnnualVariabilityShowsItsDefault) {
  Variant->P50_P90.reset();
  Shown(TSystemeAddForm::pgP50P90);
  ASSERT_NE(Variant->P50_P90, nullptr);
  const double def = Variant->P50_P90->MeteoAnnualVariabDefault();
  ASSERT_GT(def, 0.0);
  EXPECT_EQ(Edit("MeteoAnnualVariabEdit")->text().trimmed(), QString::number(def, 'f', 1));
  EXPECT_TRUE(Form->findChild<QCheckBox*>(QStringLiteral("MeteoAnnualVariabCheckB"))->isChecked());
}

// Cancel gives the variant back, but for the energy the estimations are expressed in: the choice stays.
TEST_F(AdditionalSettingsTest, CancelKeepsTheApparentEnergyChosen) {
  const uint32_t energy = 1u << kVCBitP50P90EApp;
  Variant->Calcul &= ~energy;
  // The choice is offered with the power factor only: the demo's inverter made one that allows it.
  TGridInverter* inv = Variant->GetMainArray()->SubArray(1)->Inverter.get();
  ASSERT_NE(inv, nullptr);
  inv->SetBit(kInvBitPowerFactor, true);
  inv->TanPhiMin = -0.8;
  inv->TanPhiMax = 0.8;
  Variant->Systeme->SetBit(kSysBitPowerFactor, true);
  Shown(TSystemeAddForm::pgP50P90);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form->findChild<QRadioButton*>(QStringLiteral("ApparentEnRadioB"))));
  ASSERT_NE(Variant->Calcul & energy, 0u);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_NE(Variant->Calcul & energy, 0u);
}

TEST_F(AdditionalSettingsTest, CancelTakesAwayAP50P90DefinitionMadeForTheDialog) {
  Variant->P50_P90.reset();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("additional_no_p50"));
  const std::string before = VariantAsSaved(folder);
  Shown(TSystemeAddForm::pgP50P90);
  ASSERT_NE(Variant->P50_P90, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("SoilingEdit"), QStringLiteral("3")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(Variant->P50_P90, nullptr);
  EXPECT_EQ(VariantAsSaved(folder), before);
}

TEST_F(AdditionalSettingsTest, TypingAGridLimitSwitchesItOnAndOkFlagsTheSystem) {
  TSystemeAddForm& f = Shown(TSystemeAddForm::pgGridLimit);
  ASSERT_EQ(f.Pages()->currentIndex(), TSystemeAddForm::pgGridLimit);
  EXPECT_EQ(f.HelpScreen(), kAddGridLimitHelpTopic);
  EXPECT_FALSE(Variant->Systeme->UsesPowerLimGrid());
  EXPECT_EQ(f.PowerRatio()->text(), QStringLiteral("NA"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.GridLimitEdit(), QStringLiteral("2.5")));
  EXPECT_TRUE(Variant->Systeme->UsesPowerLimGrid());
  EXPECT_DOUBLE_EQ(Variant->Systeme->PLimGrid, 2.5);
  EXPECT_NE(f.PowerRatio()->text(), QStringLiteral("NA"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  EXPECT_EQ(f.result(), mrOk);
  EXPECT_TRUE(f.SystemChanged());
  EXPECT_FALSE(f.P50Changed());
}

// The grid page gives the powers of a large array in MW: a limit typed there is read in MW, and the installed
// powers read in the same unit; an apparent-power limit reads in MVA.
TEST_F(AdditionalSettingsTest, ALargeArraysGridLimitIsTypedInMegawatts) {
  TSubArray& s = *Variant->GetMainArray()->SubArray(1);
  s.NStringCh *= 1000;  // some 6 MWp
  const double pnom = Variant->GetMainArray()->PNomPV(0, 0);
  ASSERT_GT(pnom, 3000);
  TSystemeAddForm& f = Shown(TSystemeAddForm::pgGridLimit);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.GridLimitEdit(), QStringLiteral("2.5")));
  EXPECT_DOUBLE_EQ(Variant->Systeme->PLimGrid, 2500);
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("PGridLimitULabel"))->text(), QStringLiteral("MW"));
  EXPECT_EQ(f.PowerRatio()->text(), QString::number(pnom / 2500, 'f', 3));
  auto* apparent = f.findChild<QRadioButton*>(QStringLiteral("PLimApparentRadioB"));
  ASSERT_NE(apparent, nullptr);
  tarvik_testing::Press(apparent);
  QTRY_COMPARE(f.findChild<QLabel*>(QStringLiteral("PGridLimitULabel"))->text(), QStringLiteral("MVA"));
  EXPECT_DOUBLE_EQ(Variant->Systeme->PLimGrid, 2500);
}

TEST_F(AdditionalSettingsTest, OnlyTheEstimationsValuesFlagTheP50P90) {
  TSystemeAddForm& f = Shown(TSystemeAddForm::pgP50P90);
  ASSERT_EQ(f.Pages()->currentIndex(), TSystemeAddForm::pgP50P90);
  EXPECT_EQ(f.HelpScreen(), kAddP50P90HelpTopic);
  // A grid system shows its power factor and grid pages; its inverter has no temperature limit here.
  EXPECT_TRUE(f.PageShown(TSystemeAddForm::pgPowerFactor));
  EXPECT_TRUE(f.PageShown(TSystemeAddForm::pgGridLimit));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("P90Edit"), QStringLiteral("80")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  EXPECT_FALSE(f.P50Changed());
  EXPECT_FALSE(f.SystemChanged());
  Form.reset();
  TSystemeAddForm& g = Shown(TSystemeAddForm::pgP50P90);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("SoilingEdit"), QStringLiteral("3")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  EXPECT_TRUE(g.P50Changed());
  EXPECT_TRUE(Variant->isP50_P90Defined());
}

// A variant not simulated yet has no year-to-year variability of its own (-1: the site's is taken once it runs);
// another variability typed and OK keep it so, where the edit's lower limit had made it 0 %, a year without spread.
TEST_F(AdditionalSettingsTest, AnotherVariabilityTypedLeavesTheMeteoVariabilityNotGiven) {
  ASSERT_FALSE(Variant->HasValidResults());
  if (!Variant->P50_P90) Variant->P50_P90 = std::make_unique<TP50_P90>(Variant);
  Variant->P50_P90->MeteoAnnualVariab = -1;
  Shown(TSystemeAddForm::pgP50P90);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("SoilingEdit"), QStringLiteral("3")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  ASSERT_EQ(Form->result(), mrOk);
  EXPECT_DOUBLE_EQ(Variant->P50_P90->SoilingVariab, 3.0);
  EXPECT_DOUBLE_EQ(Variant->P50_P90->MeteoAnnualVariab, -1.0);
}

// A simulated year of 10 MWh: the page draws the distribution of the production around its P50; the cumulative
// curve passes 50 % at the P50 and 10 % at the P90, whatever the variability.
TEST_F(AdditionalSettingsTest, TheP50P90PageDrawsTheProductionsDistribution) {
  TVarSimul* useful = Variant->VarList->Contains(viEUseful)
                          ? Variant->VarList->VarSimulByIdent(viEUseful)
                          : Variant->VarList->CreateAndAddVarSimul(viEUseful, vaMonth, vsShow, smSingle);
  useful->VarAcc = vaMonth;
  useful->VarStore = vsSimul;
  useful->ValMonth.assign(14, 0.0);
  useful->NValMonth = 12;
  useful->SetValMonth(14, 10000 * 3.6);
  Variant->SetSimulationSuccessful();
  TSystemeAddForm& f = Shown(TSystemeAddForm::pgP50P90);
  ASSERT_TRUE(f.P50PlotPane()->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form->findChild<QRadioButton*>(QStringLiteral("RepartitionRadioB"))));
  EXPECT_EQ(Variant->P50_P90->PlotKind, 2);
  const TCurveSetContent& c = f.P50Plot()->Content;
  ASSERT_GE(c.Marks.size(), 2u);
  EXPECT_NEAR(c.AxisY.ValMax, 1.1, 1e-9);    // the cumulative's axis, reaching above the curve's top of 1
  EXPECT_NEAR(c.Marks[0].At.Y, 0.5, 1e-6);   // P50
  EXPECT_NEAR(c.Marks[1].At.Y, 0.10, 5e-3);  // P90
  // The plot window shows the same plot.
  size_t marks = 0;
  f.WhileP50Graph = [&](TPlotForm& aForm) {
    if (const auto* shown = dynamic_cast<const TCurveSetPlot*>(aForm.Plot)) marks = shown->Content.Marks.size();
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.P50GraphButton()));
  EXPECT_EQ(marks, c.Marks.size());
  // Cancel gives the plot kind back with the rest.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(Variant->P50_P90->PlotKind, 1);
}

}  // namespace
}  // namespace tarvik::ui
