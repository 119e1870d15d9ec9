// The pumping system dialog on a copy of the demo pumping project, driven as a user does: the dashboard's System
// button opens it with the pre-sizing's suggestions, the pumps in parallel follow the needs' flow and the array
// follows the pumps, Cancel after many edits gives the variant back byte for byte, and the command
// line proposes the dialog's counts without touching the file.
#include <cmath>
#include <fstream>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QColor>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "util/core/log.h"
#include "base/databases/component_lists.h"
#include "base/databases/database_lists.h"
#include "components/converters/converter.h"
#include "components/pumping/pump.h"
#include "components/storage/battery.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "util/text/units.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/sub_array_sizing.h"
#include "components/pumping/pump_controller.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "site/horizon.h"
#include "tools/presizing/dimens_pump.h"
#include "project/project/project.h"
#include "simulation/engine/variant_source.h"
#include "ui/project/project_form.h"
#include "ui/gridsystem/grid_system_lists.h"
#include "ui/shell/main_window.h"
#include "ui/system/pumping_system_form.h"
#include "ui/userneeds/water_use_form.h"
#include "plot/results/array_iv_plot.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "system_dialog_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class PumpingFormTest : public tarvik_testing::SystemDialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenDemo(QStringLiteral("pumping_system"), QStringLiteral("Greensboro_Pumping.PRJ")));
    ASSERT_EQ(Variant->Systeme->SystemType, stPumping);
  }
  void TearDown() override {
    Form.reset();
    Window.reset();
  }
  TSystemPumpingForm& Shown() {
    Form = std::make_unique<TSystemPumpingForm>(Window->ProjectForm(), *Variant);
    tarvik_testing::ShowFilledAndActive(*Form);
    return *Form;
  }
  template <class T = QLineEdit>
  T* Get(const char* aName) {
    return Form->findChild<T*>(QLatin1String(aName));
  }

  std::unique_ptr<TSystemPumpingForm> Form;
};

TEST_F(PumpingFormTest, TheDashboardOpensItWithThePresizingSuggestions) {
  auto* button = Window->ProjectForm()->findChild<QPushButton*>(QStringLiteral("systemButton"));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  bool seen = false;
  double pv = 0;
  QString title;
  QTimer::singleShot(0, Window.get(), [&] {
    auto* dlg = dynamic_cast<TSystemPumpingForm*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    seen = true;
    pv = Variant->Systeme->PreSizingPPNomPV;
    title = dlg->windowTitle();
    tarvik_testing::Press(*dlg, QStringLiteral("CancelBtn"));
  });
  tarvik_testing::Press(button);
  ASSERT_TRUE(seen);
  EXPECT_GT(pv, 0);
  // The title names the variant once, its comment after two blanks.
  EXPECT_EQ(title, UiText("PumpingSystemDefinition", toCommaAfter) + UiText("Variant", toCapital) +
                       QStringLiteral("  \"") + QString::fromStdString(Variant->Comment) + QLatin1Char('"'));
}

// The variant's horizon enters the pre-sizing (the shared check says how).
TEST_F(PumpingFormTest, TheVariantsHorizonLowersTheIrradianceThePresizingWorksWith) {
  tarvik_testing::ExpectAFarHorizonLowersThePresizing(
      *Variant, [&]() -> const tarvik::TMeteoMens& { return Shown().PreSizing().Meteo; },
      [&] { return Variant->Systeme->PreSizingPPNomPV; },
      [&] {
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
        Form.reset();
      });
}

// On a laptop's screen of 1366 x 768 at 125 % (1093 points across) both pages stand whole, their two columns side
// by side: the dialog needs no more width than that.
TEST_F(PumpingFormTest, BothPagesFitALaptopsScreenAt125Percent) {
  TSystemPumpingForm& f = Shown();
  auto* pages = f.findChild<QTabWidget*>(QStringLiteral("SystemPageControl"));
  ASSERT_NE(pages, nullptr);
  for (int page = 0; page < pages->count(); ++page) {
    if (!pages->isTabVisible(page)) continue;
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
    ASSERT_EQ(pages->currentIndex(), page);
    EXPECT_LE(f.minimumSizeHint().width(), 1366 * 4 / 5 - 40) << pages->tabText(page).toStdString();
  }
}

TEST_F(PumpingFormTest, PumpsInParallelFollowTheNeedsAndTheArrayFollowsThePumps) {
  TSystemPumpingForm& f = Shown();
  EXPECT_EQ(f.HelpScreen(), kPumpingHelpTopic);
  TSysteme& sys = *Variant->Systeme;
  auto* pump = dynamic_cast<TPump*>(sys.Pump.get());
  ASSERT_NE(pump, nullptr);
  const double flowOne = pump->FlowRMax(sys.HeadMaxSyst);
  ASSERT_GT(flowOne, 0.01);
  // The needs' nominal flow over one pump's flow at the head, the whole number that fall short plus one.
  EXPECT_EQ(f.Defaults().NPumpsParall, static_cast<int>(sys.PreSizingFlowRNom / flowOne) + 1);
  f.Pages()->setCurrentIndex(ppPump);
  // Two pumps in parallel: the array proposed for twice the power, more modules.
  const int modules1 = f.Defaults().NStringCh * f.Defaults().NModSerie;
  ASSERT_GT(modules1, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NPumpParallEdit"), QStringLiteral("2")));
  EXPECT_EQ(sys.NPumpsEParall, 2);
  EXPECT_EQ(sys.NPumpsWParall, 2);
  EXPECT_GT(f.Defaults().NStringCh * f.Defaults().NModSerie, modules1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(sys.NPumpsEParall, 1);
}

TEST_F(PumpingFormTest, CancelAfterManyEditsGivesTheVariantBackByteForByte) {
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("pumping_cancel"));
  const std::string before = VariantAsSaved(folder);
  TSystemPumpingForm& f = Shown();
  int opened = 0;
  f.OpenComponent = [&opened](TObjPV& aComponent) {
    if (auto* p = dynamic_cast<TPump*>(&aComponent)) p->PMax_Abs *= 2;
    ++opened;
    return static_cast<int>(mrOk);
  };
  f.Pages()->setCurrentIndex(ppPump);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NPumpSerieEdit"), QStringLiteral("2")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QPushButton>("PumpOpenBtn")));
  EXPECT_EQ(opened, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("AcceptedMissingEdit"), QStringLiteral("10")));
  f.Pages()->setCurrentIndex(ppSubArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModSerieEdit"), QStringLiteral("5")));
  // Resize sizes the array on the planned power.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QRadioButton>("PlannedPowerRadioB")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QPushButton>("ResizeBtn")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(VariantAsSaved(folder), before);
}

TEST_F(PumpingFormTest, AControlModeChosenGivesTheSubArrayItsUniversalController) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  QComboBox* modes = f.ControlModeCombo();
  // The demo's pump has a DC motor and works alone: no cascading, no AC inverter.
  EXPECT_EQ(modes->findData(static_cast<int>(rpCascade)), -1);
  EXPECT_EQ(modes->findData(static_cast<int>(rpMPPT_ACInv)), -1);
  const int fixed = modes->findData(static_cast<int>(rpDC_DCConv));
  ASSERT_GE(fixed, 0);
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modes, fixed));
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  // The system accepts a fixed-voltage converter for the demo's pump without a word.
  EXPECT_TRUE(hook.Messages().empty());
  ASSERT_EQ(f.AppliedMode(), rpDC_DCConv);
  EXPECT_TRUE(sa.UsesDCDCConverter());
  EXPECT_FALSE(sa.UsesMPPTConverter());
  EXPECT_TRUE(sa.UsesUniversalController());
  // A universal controller for a pump that does not convert itself has no ranges: neither they nor the counts'
  // default boxes show.
  EXPECT_FALSE(Get<QLabel>("NModSerieRangeLabel")->isVisible());
  EXPECT_FALSE(Get<QCheckBox>("NModSerieCheckB")->isVisible());
  EXPECT_FALSE(Get<QCheckBox>("NModParallCheckB")->isVisible());
  const auto* c = dynamic_cast<const TPmpController*>(sa.Controller.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->TypeRegulPmp, rpDC_DCConv);
  EXPECT_FALSE(sa.NomFController.empty());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(Variant->GetMainArray()->SubArrayEff()->NomFController, "Tarvik_DemoMPPT1200W.RLP");
}

// The demo's sub-array names its own MPPT converter and holds the universal mark, so that a run gives the converter
// the array's voltages and the default efficiencies. The dialog shows it as the converter named (not universal):
// OK after another value typed keeps the converter's own parameters, those its file holds and the saved variant
// reads back, where it had kept the array's (the report after the run and after reopening then differed).
TEST_F(PumpingFormTest, TheNamedControllerShownKeepsItsOwnParametersThroughOk) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  EXPECT_FALSE(Get<QCheckBox>("UniversalContrCheckB")->isChecked());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModParallEdit"), QStringLiteral("2")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  ASSERT_EQ(f.result(), mrOk);
  const TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  EXPECT_EQ(sa.NStringCh, 2);
  EXPECT_FALSE(sa.UsesUniversalController());
  ASSERT_TRUE(sa.Controller && sa.Controller->Converter);
  const TConverter& cv = *sa.Controller->Converter;
  // Tarvik_DemoMPPT1200W.RLP
  EXPECT_DOUBLE_EQ(cv.EfficMax, 96.0);
  EXPECT_DOUBLE_EQ(cv.VMppMin, 40.0);
  EXPECT_DOUBLE_EQ(cv.VMPPMax, 150.0);
  EXPECT_DOUBLE_EQ(cv.VAbsMax, 160.0);
}

// The pump controllers' rows in five columns of set widths, each widened to a field too wide for it.
TEST_F(PumpingFormTest, TheControllerListDrawsItsRowsInColumns) {
  TSystemPumpingForm& f = Shown();
  const std::vector<int> columns = f.ControllerChoice()->DrawnColumns(1000);
  ASSERT_EQ(columns.size(), 5u);
  const int set[] = {60, 128, 180, 120, 100};
  for (size_t c = 0; c < 5; ++c) EXPECT_GE(columns[c], set[c]) << c;
}

TEST_F(PumpingFormTest, TheControllersListedAreThoseOfTheModeWithTheirCount) {
  const std::string before = VariantAsSaved(Projects);
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  QComboBox* controllers = f.ControllerCombo();
  QCheckBox* universal = Get<QCheckBox>("UniversalContrCheckB");
  const auto rows = [controllers] {
    QStringList r;
    for (int i = 0; i < controllers->count(); ++i) r << controllers->itemText(i);
    return r.join(QStringLiteral(" | "));
  };
  // The demo's own MPPT converter, chosen: the MPPT converters of the database beside it, no other mode's; a
  // converter chosen may be counted.
  ASSERT_EQ(f.AppliedMode(), rpMPPT_DCConv);
  EXPECT_FALSE(universal->isChecked());
  EXPECT_TRUE(controllers->isEnabled());
  EXPECT_TRUE(controllers->currentText().contains(QStringLiteral("Demo MPPT"))) << rows().toStdString();
  EXPECT_FALSE(rows().contains(QStringLiteral("Direct coupling"))) << rows().toStdString();
  EXPECT_FALSE(rows().contains(QStringLiteral("Inverter"))) << rows().toStdString();
  EXPECT_TRUE(Get<QPushButton>("ControllerBtn")->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("ControllerManufComboB"), QStringLiteral("Generic")));
  EXPECT_FALSE(rows().contains(QStringLiteral("Direct coupling"))) << rows().toStdString();
  EXPECT_NE(sa.NomFController.find("Generic_MPPT_DCConv_1kW"), std::string::npos) << sa.NomFController;
  const auto* chosen = dynamic_cast<const TPmpController*>(sa.Controller.get());
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->TypeRegulPmp, rpMPPT_DCConv);
  ASSERT_TRUE(Get("NControllerEdit")->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NControllerEdit"), QStringLiteral("2")));
  EXPECT_EQ(sa.NInverter, 2);
  // At most 100 controllers; the arrows step the count.
  {
    tarvik_testing::TMessageHook refused;
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NControllerEdit"), QStringLiteral("150")));
    EXPECT_EQ(sa.NInverter, 2);
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NControllerEdit"), QStringLiteral("100")));
  EXPECT_EQ(sa.NInverter, 100);
  ASSERT_NE(f.findChild<QToolButton*>(QStringLiteral("NControllerUpDownDown")), nullptr);
  tarvik_testing::Press(f.findChild<QToolButton*>(QStringLiteral("NControllerUpDownDown")));
  QTRY_COMPARE(sa.NInverter, 99);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NControllerEdit"), QStringLiteral("2")));
  // A fixed-voltage converter chosen by hand: its universal controller, one, the list out of use.
  QComboBox* modes = f.ControlModeCombo();
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modes, modes->findData(static_cast<int>(rpDC_DCConv))));
  EXPECT_TRUE(universal->isChecked());
  EXPECT_TRUE(sa.UsesUniversalController());
  EXPECT_EQ(sa.NomFController, "Universal_PmpController_DC_DCConv.RLP");
  EXPECT_EQ(sa.NInverter, 1);
  EXPECT_FALSE(Get("NControllerEdit")->isVisible());
  EXPECT_FALSE(controllers->isEnabled());
  EXPECT_TRUE(Get<QLabel>("UnivControllerInfoLabel")->isVisible());
  // The universal controller is the database's own: it opens in its dialog, as the system drives it.
  EXPECT_TRUE(Get<QPushButton>("ControllerBtn")->isEnabled());
  // An AC pump runs on the AC inverter's mode; unticked, the list holds the AC inverters only: the one chosen
  // may be counted.
  f.Pages()->setCurrentIndex(ppPump);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("PumpManufComboB"), QStringLiteral("Generic")));
  const int ac = f.PumpCombo()->findText(QStringLiteral("Deep well helical AC"), Qt::MatchContains);
  ASSERT_GE(ac, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.PumpCombo(), ac));
  ASSERT_EQ(f.AppliedMode(), rpMPPT_ACInv);
  f.Pages()->setCurrentIndex(ppSubArray);
  EXPECT_EQ(sa.NomFController, "Universal_PmpController_MPPT_ACInv.RLP");
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(universal));
  EXPECT_FALSE(sa.UsesUniversalController());
  ASSERT_TRUE(controllers->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("ControllerManufComboB"), QStringLiteral("Sample Pumping")));
  EXPECT_EQ(controllers->count(), 1) << rows().toStdString();
  EXPECT_NE(sa.NomFController.find("SamplePumping_ACInv_5_5"), std::string::npos) << sa.NomFController;
  EXPECT_FALSE(Get<QLabel>("UnivControllerInfoLabel")->isVisible());
  // The pump carries its own MPPT inverter, which the universal controller has set the system to: one controller
  // a pump, the count the pumps' and not typed.
  ASSERT_TRUE(Get("NControllerEdit")->isVisible());
  EXPECT_TRUE(Variant->Systeme->UsesOneControllerPerPump());
  EXPECT_FALSE(Get("NControllerEdit")->isEnabled());
  EXPECT_EQ(sa.NInverter, Variant->Systeme->NPumpsEParall);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(VariantAsSaved(Projects), before);
}

TEST_F(PumpingFormTest, TheUniversalControllerOfAModeIsTheDatabasesAndOpensAgainFromTheSavedVariant) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  QComboBox* modes = f.ControlModeCombo();
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modes, modes->findData(static_cast<int>(rpDC_DCConv))));
  EXPECT_TRUE(hook.Messages().empty()) << hook.Texts();
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  // The controller is the database's line of the mode, shown by the list, a fixed-voltage converter.
  const auto* c = dynamic_cast<const TPmpController*>(sa.Controller.get());
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->IsNewObj());
  EXPECT_TRUE(c->Bit(kPmpCtlBitUniversal));
  EXPECT_EQ(c->TypeRegulPmp, rpDC_DCConv);
  ASSERT_NE(c->Converter, nullptr);
  EXPECT_EQ(c->Converter->ModeOper, cvDCDC);
  EXPECT_EQ(sa.NomFController, "Universal_PmpController_DC_DCConv.RLP");
  EXPECT_EQ(Get<QComboBox>("ControllerManufComboB")->currentText(), QStringLiteral("Universal"));
  EXPECT_TRUE(f.ControllerCombo()->currentText().contains(QStringLiteral("fixed voltage DC converter")))
      << f.ControllerCombo()->currentText().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  ASSERT_EQ(Form->result(), mrOk);
  Form.reset();
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
  // The project read again from its files: the sub-array reads its universal controller back, and the dialog
  // opens on its mode with nothing to say.
  ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Pumping.PRJ"))));
  Variant = Window->Session().Variant();
  ASSERT_NE(Variant, nullptr);
  TSubArray& again = *Variant->GetMainArray()->SubArrayEff();
  const auto* read = dynamic_cast<const TPmpController*>(again.Controller.get());
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->IsNewObj());
  EXPECT_EQ(read->TypeRegulPmp, rpDC_DCConv);
  TSystemPumpingForm& g = Shown();
  g.Pages()->setCurrentIndex(ppSubArray);
  EXPECT_EQ(g.AppliedMode(), rpDC_DCConv);
  EXPECT_TRUE(Get<QCheckBox>("UniversalContrCheckB")->isChecked());
  EXPECT_EQ(again.NomFController, "Universal_PmpController_DC_DCConv.RLP");
  EXPECT_TRUE(hook.Messages().empty()) << hook.Texts();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The universal controller of the fixed-voltage converter mode, saved with the project, passes the checks of a
// run: the command line simulates the variant and pumps water over the year.
TEST_F(PumpingFormTest, TheUniversalControllerSavedIsSimulated) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  QComboBox* modes = f.ControlModeCombo();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modes, modes->findData(static_cast<int>(rpDC_DCConv))));
  ASSERT_EQ(Variant->GetMainArray()->SubArrayEff()->NomFController, "Universal_PmpController_DC_DCConv.RLP");
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  ASSERT_EQ(Form->result(), mrOk);
  Form.reset();
  ASSERT_TRUE(Window->SaveProject());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ExpectTheCommandLineSimulates(
      QDir(Projects).filePath(QStringLiteral("Greensboro_Pumping.PRJ")), QStringLiteral("WPumped")));
}

TEST_F(PumpingFormTest, AModeNoControllerOfTheDatabaseSuitsLeavesABlankControllerAndSaysSo) {
  // A database whose only fixed-voltage converter, the universal one, is withdrawn.
  auto* list = dynamic_cast<TListeComposants*>(CreateDatabaseListOfType(nullptr, pvRegulPumping, true, false));
  ASSERT_NE(list, nullptr);
  const int no = list->NoObjetFich("Universal_PmpController_DC_DCConv.RLP");
  ASSERT_GT(no, 0);
  list->FichDir(no)->NomF = "Withdrawn_DC_DCConv";
  list->SortObject(no)->TypeRegulPmp = rpNone;
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  QComboBox* modes = f.ControlModeCombo();
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modes, modes->findData(static_cast<int>(rpDC_DCConv))));
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_TRUE(hook.LastText().contains(QStringLiteral("No controller of the database suits"))) << hook.Texts();
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  ASSERT_NE(sa.Controller, nullptr);
  EXPECT_TRUE(sa.Controller->IsNewObj());
  EXPECT_TRUE(sa.NomFController.empty());
  EXPECT_EQ(f.ControllerCombo()->count(), 0) << f.ControllerCombo()->itemText(0).toStdString();
  EXPECT_FALSE(Get<QPushButton>("ControllerBtn")->isEnabled());
  // A mode the database has controllers of: its universal one, without a word.
  hook.Clear();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modes, modes->findData(static_cast<int>(rpMPPT_DCConv))));
  EXPECT_EQ(hook.Count(), 0) << hook.Texts();
  EXPECT_EQ(sa.NomFController, "Universal_PmpController_MPPT_DCConv.RLP");
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// A database without the mode's universal controller still has controllers of the mode: the first of them is
// taken, without a word. A maker then chosen without a controller of the mode leaves the sub-array none.
TEST_F(PumpingFormTest, AModeWithoutItsUniversalControllerTakesTheListsFirstAndAnEmptyListNone) {
  auto* list = dynamic_cast<TListeComposants*>(CreateDatabaseListOfType(nullptr, pvRegulPumping, true, false));
  ASSERT_NE(list, nullptr);
  const int no = list->NoObjetFich("Universal_PmpController_MPPT_DCConv.RLP");
  ASSERT_GT(no, 0);
  list->FichDir(no)->NomF = "Withdrawn_MPPT_DCConv";
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  QComboBox* modes = f.ControlModeCombo();
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modes, modes->findData(static_cast<int>(rpDC_DCConv))));
  ASSERT_EQ(sa.NomFController, "Universal_PmpController_DC_DCConv.RLP");
  hook.Clear();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modes, modes->findData(static_cast<int>(rpMPPT_DCConv))));
  EXPECT_EQ(hook.Count(), 0) << hook.Texts();
  const auto* taken = dynamic_cast<const TPmpController*>(sa.Controller.get());
  ASSERT_NE(taken, nullptr);
  EXPECT_FALSE(taken->IsNewObj());
  EXPECT_EQ(taken->TypeRegulPmp, rpMPPT_DCConv);
  EXPECT_FALSE(sa.NomFController.empty());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("UniversalContrCheckB")));
  ASSERT_FALSE(sa.UsesUniversalController());
  QComboBox* makers = Get<QComboBox>("ControllerManufComboB");
  ASSERT_GE(makers->findText(QStringLiteral("Sample Pumping")), 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(makers, QStringLiteral("Sample Pumping")));
  EXPECT_EQ(f.ControllerCombo()->count(), 0) << f.ControllerCombo()->itemText(0).toStdString();
  ASSERT_NE(sa.Controller, nullptr);
  EXPECT_TRUE(sa.Controller->IsNewObj());
  EXPECT_TRUE(sa.NomFController.empty()) << sa.NomFController;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(PumpingFormTest, TheBatteryBufferIsProposedForThePumpsAtOpeningAndAfterAMode) {
  // A 12 V block (6 cells of 2 V) of 50 Ah at C10 beside the demo's 48 V pump, which draws 919.6 W at its nominal
  // head (19.16 A): 48 / 12 = 4 in series; 5 x 19.16 A / 50 Ah = 1.9, 2 strings; with two pumps in parallel
  // 3.8, 4 strings.
  auto battery = std::make_unique<TBattery>();
  battery->VNomCell = 2;
  battery->NCellSerie = 6;
  battery->CapNomC10 = 50;
  Variant->Systeme->Batterie = std::move(battery);
  TSystemPumpingForm& f = Shown();
  EXPECT_EQ(f.BatteryBufferDefaults().NBattSerie, 4);
  EXPECT_EQ(f.BatteryBufferDefaults().NBattParall, 2);
  f.Pages()->setCurrentIndex(ppPump);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NPumpParallEdit"), QStringLiteral("2")));
  f.Pages()->setCurrentIndex(ppSubArray);
  QComboBox* modes = f.ControlModeCombo();
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modes, modes->findData(static_cast<int>(rpDC_DCConv))));
  EXPECT_EQ(f.BatteryBufferDefaults().NBattSerie, 4);
  EXPECT_EQ(f.BatteryBufferDefaults().NBattParall, 4);
  // The counts themselves stay the user's.
  EXPECT_EQ(Variant->Systeme->NBattParall, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// No battery mode is offered for the demo's DC pump, and the battery page stays hidden, also for a variant stored
// with its pumps on a buffer battery (the database's 2 V 500 Ah OPzS cell). That one's buffer is still proposed for
// the pumps at opening: the demo pump draws 919.6 W at 48 V at its nominal head, 19.16 A; 48 V / 2 V = 24 in
// series, 5 x 19.16 A / 500 Ah = 0.19, one string; its stored counts are left as they are. Saved, the command line
// proposes the same counts and says why the demo's pump, given by head and power curves only, cannot run on it.
TEST_F(PumpingFormTest, NoBatteryModeIsOfferedAndTheBatteryPageStaysHidden) {
  const auto offersNoBatteryMode = [](QComboBox* aModes) {
    EXPECT_GT(aModes->count(), 0);
    for (const tTypeRegulPmp m : {rpBatteryBuff, rpMPPT_Batt, rpDC_Batt_ACInv, rpMPPT_Batt_ACInv})
      EXPECT_EQ(aModes->findData(static_cast<int>(m)), -1) << static_cast<int>(m);
  };
  const auto pagesOf = [this](TSystemPumpingForm& f) {
    for (const int page : {ppPump, ppSubArray}) {
      f.Pages()->setCurrentIndex(page);
      EXPECT_FALSE(f.Pages()->isTabVisible(ppBattery)) << page;
    }
    // With two pumps in parallel the list is made again: still no battery mode.
    f.Pages()->setCurrentIndex(ppPump);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NPumpParallEdit"), QStringLiteral("2")));
    f.Pages()->setCurrentIndex(ppSubArray);
    EXPECT_FALSE(f.Pages()->isTabVisible(ppBattery));
  };
  {
    TSystemPumpingForm& f = Shown();
    f.Pages()->setCurrentIndex(ppSubArray);
    offersNoBatteryMode(f.ControlModeCombo());
    ASSERT_NO_FATAL_FAILURE(pagesOf(f));
    offersNoBatteryMode(f.ControlModeCombo());
    EXPECT_GE(f.ControlModeCombo()->findData(static_cast<int>(rpCascade)), 0);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
    Form.reset();
  }
  TSysteme& sys = *Variant->Systeme;
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  auto* ctl = dynamic_cast<TPmpController*>(sa.Controller.get());
  ASSERT_NE(ctl, nullptr);
  ctl->TypeRegulPmp = rpBatteryBuff;
  sa.NomFController = "Universal_PmpController_BatteryBuff.RLP";
  std::unique_ptr<TObjPV> batt;
  ASSERT_TRUE(ReadObjetPV(pvBattery, std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Batteries/Tarvik_DemoOPzS2V500Ah.BTR", batt)
                  .HasNoFatalError());
  ASSERT_NE(dynamic_cast<TBattery*>(batt.get()), nullptr);
  sys.Batterie = std::move(batt);
  sys.NomFBattery = "Tarvik_DemoOPzS2V500Ah.BTR";
  sys.SetBit(kSysBitBattery, true);
  sys.NBattSerie = 3;
  sys.NBattParall = 2;
  {
    tarvik_testing::TMessageHook hook;
    TSystemPumpingForm& f = Shown();
    EXPECT_EQ(f.AppliedMode(), rpBatteryBuff);
    EXPECT_EQ(f.BatteryBufferDefaults().NBattSerie, 24);
    EXPECT_EQ(f.BatteryBufferDefaults().NBattParall, 1);
    f.Pages()->setCurrentIndex(ppSubArray);
    offersNoBatteryMode(f.ControlModeCombo());
    EXPECT_FALSE(f.Pages()->isTabVisible(ppBattery));
    f.Pages()->setCurrentIndex(ppPump);
    f.Pages()->setCurrentIndex(ppSubArray);
    EXPECT_FALSE(f.Pages()->isTabVisible(ppBattery));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
    ASSERT_EQ(Form->result(), mrOk) << hook.Texts();
  }
  EXPECT_EQ(sys.NBattSerie, 3);
  EXPECT_EQ(sys.NBattParall, 2);
  EXPECT_EQ(sys.NomFBattery, "Tarvik_DemoOPzS2V500Ah.BTR");
  ASSERT_TRUE(Window->SaveProject());
  const QString prj = QDir(Projects).filePath(QStringLiteral("Greensboro_Pumping.PRJ"));
  const std::string sizing = tarvik_testing::RunCli({QStringLiteral("sizing"), prj}).Text;
  const QStringList rows = QString::fromStdString(sizing).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 2) << sizing;
  const QStringList fields = rows[1].split(QLatin1Char(';'));
  ASSERT_EQ(fields.size(), 10) << sizing;
  EXPECT_EQ(fields[6].toInt(), 24);
  EXPECT_EQ(fields[7].toInt(), 1);
  const QString text = QString::fromStdString(tarvik_testing::RunCli({QStringLiteral("simulate"), prj}, true).Text);
  const std::optional<QString> pumped = tarvik_testing::CliColumnValue(text.toStdString(), QStringLiteral("WPumped"));
  EXPECT_LT(pumped ? pumped->toDouble() : -1, 0) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("cannot be simulated")) && text.contains(QStringLiteral("I-V curve")))
      << text.toStdString();
}

// Pumps on a buffer battery, stored two in series or two in parallel: the command line proposes the battery counts
// the dialog proposes at opening, each count from its own pumps' figure. The demo's 51.2 V 100 Ah LFP block beside
// the demo's 48 V pump (19.16 A at its nominal head): 2 x 1 pumps, 96 V / 51.2 V = 1.9, 2 in series, 5 x 19.16 A /
// 100 Ah = 0.96, one string; 1 x 2 pumps, one in series and 1.9, 2 strings. Counts taken the wrong way round
// would give 1 x 2 and 2 x 1.
TEST_F(PumpingFormTest, TheCommandLineProposesTheDialogsBufferForPumpsInSeriesOrInParallel) {
  const struct {
    int16_t Serie, Parall;
    int BattSerie, BattParall;
  } cases[] = {{2, 1, 2, 1}, {1, 2, 1, 2}};
  TSysteme& sys = *Variant->Systeme;
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  auto* ctl = dynamic_cast<TPmpController*>(sa.Controller.get());
  ASSERT_NE(ctl, nullptr);
  ctl->TypeRegulPmp = rpBatteryBuff;
  sa.NomFController = "Universal_PmpController_BatteryBuff.RLP";
  sys.SetBit(kSysBitBattery, true);
  sys.NBattSerie = 3;
  sys.NBattParall = 3;
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.Serie) + " x " + std::to_string(c.Parall) + " pumps";
    std::unique_ptr<TObjPV> batt;
    ASSERT_TRUE(ReadObjetPV(pvBattery,
                            std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Batteries/Tarvik_DemoLFP51_2V100Ah.BTR",
                            batt)
                    .HasNoFatalError());
    sys.Batterie = std::move(batt);
    sys.NomFBattery = "Tarvik_DemoLFP51_2V100Ah.BTR";
    sys.NPumpsESerie = c.Serie;
    sys.NPumpsEParall = c.Parall;
    int dialogSerie = 0, dialogParall = 0;
    {
      tarvik_testing::TMessageHook hook;
      TSystemPumpingForm& f = Shown();
      dialogSerie = f.BatteryBufferDefaults().NBattSerie;
      dialogParall = f.BatteryBufferDefaults().NBattParall;
      EXPECT_EQ(dialogSerie, c.BattSerie) << what;
      EXPECT_EQ(dialogParall, c.BattParall) << what;
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
      ASSERT_EQ(Form->result(), mrOk) << what << ": " << hook.Texts();
      Form.reset();
    }
    ASSERT_EQ(sys.NPumpsESerie, c.Serie) << what;
    ASSERT_EQ(sys.NPumpsEParall, c.Parall) << what;
    ASSERT_TRUE(Window->SaveProject()) << what;
    const QString prj = QDir(Projects).filePath(QStringLiteral("Greensboro_Pumping.PRJ"));
    const std::string sizing = tarvik_testing::RunCli({QStringLiteral("sizing"), prj}).Text;
    const QStringList rows = QString::fromStdString(sizing).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 2) << what << ": " << sizing;
    const QStringList fields = rows[1].split(QLatin1Char(';'));
    ASSERT_EQ(fields.size(), 10) << what << ": " << sizing;
    EXPECT_EQ(fields[6].toInt(), dialogSerie) << what << ": " << sizing;
    EXPECT_EQ(fields[7].toInt(), dialogParall) << what << ": " << sizing;
  }
}

// A pump or a module the variant names that its list cannot show (gone from the database and from beside the
// project): the user is told once, whatever the pages visited afterwards.
TEST_F(PumpingFormTest, ANamedComponentItsListCannotShowIsSaidOnce) {
  for (const std::string file : {"Nowhere_pump.PMP", "Nowhere_module.PAN"}) {
    const bool pump = file.find("pump") != std::string::npos;
    TSysteme& sys = *Variant->Systeme;
    std::string& name = pump ? sys.NomFPump : Variant->GetMainArray()->SubArrayEff()->NomFPann;
    const std::string kept = name;
    name = file;
    tarvik_testing::TMessageHook hook;
    TSystemPumpingForm& f = Shown();
    for (const int page : {ppPump, ppSubArray, ppPump, ppSubArray}) f.Pages()->setCurrentIndex(page);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("AcceptedMissingEdit"), QStringLiteral("8")));
    ASSERT_EQ(hook.Count(), 1) << file << ": " << hook.Texts();
    EXPECT_TRUE(hook.Texts().find(file) != std::string::npos) << hook.Texts();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
    Form.reset();
    (pump ? Variant->Systeme->NomFPump : Variant->GetMainArray()->SubArrayEff()->NomFPann) = kept;
  }
}

// The figures say what they stand for: the needs the pre-sizing works on, the pumps' flow together, the array's
// design and the conditions of its currents, the voltage the series are sized on.
TEST_F(PumpingFormTest, TheFiguresNameWhatTheyStandFor) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppPump);
  const QString pump = Get<QLabel>("PumpFiguresLabel")->text();
  EXPECT_TRUE(pump.contains(QStringLiteral(" (all pumps in parallel): "))) << pump.toStdString();
  f.Pages()->setCurrentIndex(ppSubArray);
  const struct {
    const char* Label;
    const char* Holds;
  } cases[] = {
      {"PresizingLabel", "Average daily needs :\n"},
      {"ArrayFiguresLabel", "\nPV array design\nVmpp"},
      {"ArrayFiguresLabel", "\nOperating conditions\nIrradiance on the plane: 1000 W/m²"},
      {"ArrayFiguresLabel", "\nSizing voltage : "},
      {"NumberOfModAndStringsLabel", "Number of modules and strings"},
  };
  for (const auto& c : cases) {
    const QString text = Get<QLabel>(c.Label)->text();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.Holds))) << c.Label << ": \"" << text.toStdString() << "\"";
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The parts the dialog keeps out of sight still carry their captions: the summary page, the back-up generator's
// figures and the sizing buttons; the summary's figures are emptied by a refresh made while it is the page shown.
TEST_F(PumpingFormTest, TheHiddenPartsCarryTheirCaptionsAndTheSummaryEmptiesItsFigures) {
  TSystemPumpingForm& f = Shown();
  const struct {
    const char* Name;
    const char* Text;
  } cases[] = {
      {"UsersNeedsSumLabel", "User's needs"},     {"PNomPV_PLoadSumLabel", "Pnom PV / P load"},
      {"ThresholdsSumLabel", "Thresholds"},       {"NightRatioSumLabel", "Night ratio"},
      {"FullLoadCapabilityLabel", "At full load"}, {"EffectiveOperatingLabel", "At the effective power"},
      {"ChargingCurrentLabel", "Charging current"}, {"ShowSizingBtn", "Show sizing"},
      {"PresizingHelpBtn", "Pre-sizing help"},
  };
  for (const auto& c : cases) {
    auto* w = Get<QWidget>(c.Name);
    ASSERT_NE(w, nullptr) << c.Name;
    EXPECT_EQ(w->property("text").toString(), QString::fromUtf8(c.Text)) << c.Name;
    EXPECT_FALSE(w->isVisible()) << c.Name;
  }
  auto* summary = Get<QWidget>("SystemSummaryTab");
  ASSERT_NE(summary, nullptr);
  QList<QLabel*> values;
  for (QLabel* l : summary->findChildren<QLabel*>())
    if (l->objectName().contains(QStringLiteral("SumV"))) values << l;
  ASSERT_EQ(values.size(), 16);
  for (QLabel* l : values) l->setText(QStringLiteral("stale"));
  f.InfoPages()->setCurrentIndex(ipSummary);
  ASSERT_EQ(f.InfoPages()->currentIndex(), ipSummary);
  f.Pages()->setCurrentIndex(ppPump);  // the page change refreshes the dialog
  for (QLabel* l : values) EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(PumpingFormTest, TheArrayFiguresAreTheModulesDataSheetsAtTheDesignTemperatures) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  ASSERT_NE(sa.NomFPann.find("400"), std::string::npos) << sa.NomFPann;
  const QString text = Get<QLabel>("ArrayFiguresLabel")->text();
  const auto value = [&text](const QString& aLabel) {
    const QRegularExpressionMatch m =
        QRegularExpression(QRegularExpression::escape(aLabel) + QStringLiteral(": ([0-9.]+)")).match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
  };
  // The demo's 400 Wp module: Voc 49.6 V at 25 °C, -139 mV/K, Isc 10.35 A; two in series, one string; the
  // project's design: -10 °C for the open-circuit voltage, 50 °C in operation.
  EXPECT_NEAR(value(QStringLiteral("Voc (-10 °C)")), 49.6 - 0.139 * (-10 - 25), 0.8) << text.toStdString();
  const QString arrayVoc = QStringLiteral("Voc (-10 °C): ") +
                           QString::number(std::nearbyint(2 * value(QStringLiteral("Voc (-10 °C)"))), 'f', 0);
  EXPECT_TRUE(text.contains(arrayVoc)) << text.toStdString();
  EXPECT_NEAR(value(QStringLiteral("Isc")), 10.35, 0.06) << text.toStdString();
  EXPECT_EQ(value(QStringLiteral("Isc")), value(UiText("IscAtStc")));
  EXPECT_EQ(value(UiText("PlaneIrradiance", toCapital)), 1000);
  // 2 x 400 W x (1 - 0.0036 x 25 K) = 0.728 kW, shown with one decimal.
  EXPECT_NEAR(value(UiText("MaxOperatingPower")), 0.7, 1e-9) << text.toStdString();
  EXPECT_EQ(value(UiText("NbModules", toCapital)), 2);
  EXPECT_TRUE(text.contains(UiText("ApproxNeededModules", toCapital) + QStringLiteral(": ") + UiText("N_A", toCapital)));
  // Sized on 1.2 kWp: three modules of 400 Wp needed.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QRadioButton>("PlannedPowerRadioB")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("PlannedPowerEdit"), QStringLiteral("1.2")));
  EXPECT_TRUE(Get<QLabel>("ArrayFiguresLabel")->text().contains(UiText("ApproxNeededModules", toCapital) + QStringLiteral(": 3")))
      << Get<QLabel>("ArrayFiguresLabel")->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(PumpingFormTest, AnotherModuleMakerGivesTheSubArrayTheModuleTheListShows) {
  const std::string before = VariantAsSaved(Projects);
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  const std::string demoModule = sa.NomFPann;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("ModManufComboB"), QStringLiteral("Generic")));
  // The module shown is the one the sub-array holds, the counts sized for it.
  ASSERT_GE(f.ModuleCombo()->currentIndex(), 0);
  EXPECT_NE(sa.NomFPann, demoModule);
  ASSERT_NE(sa.PVModule, nullptr);
  EXPECT_EQ(f.ModuleChoice()->ObjectAt(f.ModuleCombo()->currentIndex()), f.ModuleChoice()->List()->NoObjet);
  EXPECT_EQ(sa.PVModule->NomF, sa.NomFPann);
  EXPECT_EQ(sa.NModSerie, f.Defaults().NModSerie);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(VariantAsSaved(Projects), before);
}

// A filter under which the list holds no module (the Sandia database has none of the demo's modules) leaves the
// sub-array without one, not with the module of before under a list that shows nothing.
TEST_F(PumpingFormTest, AFilterLeavingNoModuleEmptiesTheSubArraysModule) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  ASSERT_FALSE(sa.NomFPann.empty());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("ModManufComboB"), QStringLiteral("Generic")));
  tarvik_testing::TMessageHook hook;
  const int availBefore = Get<QComboBox>("ModuleAvailComboB")->currentIndex();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("ModuleAvailComboB"), UiText("SandiaDB")));
  ASSERT_LT(f.ModuleCombo()->currentIndex(), 0);
  EXPECT_TRUE(sa.NomFPann.empty()) << sa.NomFPann;
  EXPECT_EQ(sa.PVModule, nullptr);
  EXPECT_TRUE(sa.DateFPann == kDefaultDate);
  // The availability chosen is the user's preference: put back for the dialogs after this one.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("ModuleAvailComboB"), availBefore));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// A module chosen in the list is remembered: the next choice of a module opens on it.
TEST_F(PumpingFormTest, AModuleChosenIsTheOneTheNextChoiceOpensOn) {
  ASSERT_TRUE(InitVar);
  const int32_t kept = InitVar->LastPVModule;
  InitVar->LastPVModule = 0;
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("ModManufComboB"), QStringLiteral("Generic")));
  ASSERT_GE(f.ModuleCombo()->currentIndex(), 0);
  const int32_t chosen = f.ModuleChoice()->ObjectAt(f.ModuleCombo()->currentIndex());
  ASSERT_GT(chosen, 0);
  EXPECT_EQ(InitVar->LastPVModule, chosen);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  InitVar->LastPVModule = kept;
}

TEST_F(PumpingFormTest, OKFlagsTheVariantEditedOnlyOnAChangeAndKeepsAWrongCountOpen) {
  // As after a save and a run.
  for (TObjPV* o : {static_cast<TObjPV*>(Variant), static_cast<TObjPV*>(Variant->GetMainArray()),
                    static_cast<TObjPV*>(Variant->Systeme.get()), static_cast<TObjPV*>(Variant->UserNeeds.get())}) {
    o->SetObjectSaved();
    o->SetSimulationSuccessful();
  }
  const std::string saved = Variant->NeedsSavingStr();
  Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  EXPECT_EQ(Form->result(), mrOk);
  EXPECT_EQ(Variant->NeedsSavingStr(), saved);
  EXPECT_FALSE(Variant->GetMainArray()->NeedsSaving());
  // A sub-array naming no controller is given the universal one of its mode to show: no edit of the user's.
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  sa.NomFController.clear();
  sa.Controller.reset();
  Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  EXPECT_EQ(Variant->NeedsSavingStr(), saved);
  // A wrong count: refused, the dialog open on it.
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppPump);
  QLineEdit* parall = Get("NPumpParallEdit");
  tarvik_testing::RetypeEdit(parall, QString());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), parall);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(parall, QStringLiteral("2")));
  // The change closing is noted for the developer in the log.
  const auto logText = [] {
    std::ifstream in(GlobalLogFileName(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  ASSERT_TRUE(GlobalLogExists());
  const size_t logFrom = logText().size();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  EXPECT_EQ(Form->result(), mrOk);
  EXPECT_EQ(Variant->Systeme->NPumpsEParall, 2);
  EXPECT_TRUE(Variant->NeedsSaving());
  const std::string added = logText().substr(logFrom);
  const size_t note = added.find("VCalcul.IsEqual = ");
  ASSERT_NE(note, std::string::npos) << added;
  EXPECT_NE(added.find("MainArray.fUseSprectralCorr = ", note), std::string::npos) << added;
  EXPECT_NE(added.find("VCalculIN : ", note), std::string::npos) << added;
}

TEST_F(PumpingFormTest, AControllerSavedInItsDialogIsTheOneTheListShows) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  // Saved under another name beside the project, as the controller's dialog does.
  f.OpenComponent = [this](TObjPV& aComponent) {
    auto* c = dynamic_cast<TPmpController*>(&aComponent);
    if (c == nullptr) return static_cast<int>(mrCancel);
    c->Commercial->Model = "Saved converter";
    if (c->WriteObj("Tarvik_SavedMPPT.RLP", Projects.toStdString()).HasFatalError()) return static_cast<int>(mrCancel);
    return 14;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QPushButton>("ControllerBtn")));
  EXPECT_EQ(sa.NomFController, "Tarvik_SavedMPPT.RLP");
  EXPECT_TRUE(f.ControllerCombo()->currentText().contains(QStringLiteral("Saved converter")))
      << f.ControllerCombo()->currentText().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(PumpingFormTest, WithoutAPumpItOpensOnThePumpPage) {
  Variant->Systeme->NomFPump.clear();
  Variant->Systeme->Pump.reset();
  TSystemPumpingForm& f = Shown();
  EXPECT_EQ(f.Pages()->currentIndex(), ppPump);
  // No pump: no voltage to colour the modules by, nothing drawn against the array, the modes of a DC motor.
  f.Pages()->setCurrentIndex(ppSubArray);
  EXPECT_FALSE(Get<QPushButton>("PumpIVMatchingBtn")->isVisible());
  EXPECT_GE(f.ControlModeCombo()->findData(static_cast<int>(rpDirectCpl)), 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// Each page tells first what its own check finds: with neither the pump's file nor the module chosen, the array
// page asks for the module and the pump page for the pump.
TEST_F(PumpingFormTest, EachPageTellsItsOwnFindingFirst) {
  Variant->Systeme->NomFPump.clear();
  Variant->MainArray()->SubArray(1)->NomFPann.clear();
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  QApplication::processEvents();
  const QString module = UiText("ChoosePVModule"), pump = UiText("ChoosePump");
  EXPECT_TRUE(f.ArrayWarning()->text().contains(module)) << f.ArrayWarning()->text().toStdString();
  EXPECT_FALSE(f.ArrayWarning()->text().contains(pump)) << f.ArrayWarning()->text().toStdString();
  f.Pages()->setCurrentIndex(ppPump);
  QApplication::processEvents();
  EXPECT_TRUE(f.PumpWarning()->text().contains(pump)) << f.PumpWarning()->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(PumpingFormTest, ThePacksOperatingPointIsTheArraysAt1000WAnd50C) {
  TSystemPumpingForm& f = Shown();
  auto* pump = dynamic_cast<TPump*>(Variant->Systeme->Pump.get());
  ASSERT_NE(pump, nullptr);
  const auto operPower = [&f]() {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^[^:]*: ([0-9.]+) (k?W)")).match(f.PumpsPackLabel()->text());
    return m.hasMatch() ? m.captured(1).toDouble() * (m.captured(2) == QStringLiteral("kW") ? 1000 : 1) : -1.0;
  };
  // The demo's pump has neither current-voltage curves nor a converter of its own: the sub-array's MPPT controller
  // holds the array at its maximum power (728 W, below) and gives the pump what the controller's efficiency leaves
  // (95 to 97 %), at the pump's nominal 48 V; the current is that power over 48 V. Not "N/A".
  f.Pages()->setCurrentIndex(ppPump);
  const QString text = f.PumpsPackLabel()->text();
  EXPECT_FALSE(text.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("N/A"))) << text.toStdString();
  const double p = operPower();
  EXPECT_GT(p, 0.94 * 713) << text.toStdString();
  EXPECT_LT(p, 0.98 * 743) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral(": 48 V"))) << text.toStdString();
  const QRegularExpressionMatch amps = QRegularExpression(QStringLiteral(": ([0-9.]+) A")).match(text);
  ASSERT_TRUE(amps.hasMatch()) << text.toStdString();
  EXPECT_NEAR(amps.captured(1).toDouble(), p / 48, 0.051) << text.toStdString();
  // Nor do its curves meet the array's in a plot.
  EXPECT_FALSE(Get<QPushButton>("IVMatchPlotBtn")->isVisible());
  // With an MPPT converter of its own the pump draws the array's maximum power: 2 modules of 400 Wp at -0.36 %/K,
  // 25 K above the reference: 2 x 400 x (1 - 0.0036 x 25) = 728 W; the one-diode model's own drop with the
  // temperature comes within 2 % of the data sheet's straight line.
  pump->IntegrPCU = cvMPPT;
  f.Pages()->setCurrentIndex(ppSubArray);
  f.Pages()->setCurrentIndex(ppPump);
  EXPECT_NEAR(operPower(), 728, 15) << f.PumpsPackLabel()->text().toStdString();
  // The pack's box shows for more than one pump only.
  const struct {
    int16_t Serie, Parall;
    bool Shown;
  } packs[] = {{1, 1, false}, {1, 2, true}, {2, 1, true}};
  for (const auto& k : packs) {
    f.Pages()->setCurrentIndex(ppSubArray);  // the pump page's counts read back before they are set
    Variant->Systeme->NPumpsESerie = k.Serie;
    Variant->Systeme->NPumpsEParall = k.Parall;
    f.Pages()->setCurrentIndex(ppPump);
    EXPECT_EQ(f.PumpsPackBox()->isVisible(), k.Shown) << k.Serie << " x " << k.Parall;
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The lake's level below the ground is one quantity: the system dialog's smallest head (no flow, no pipes) and the
// water needs' yearly level give the same figure, as the water needs dialog keeps them when it closes.
TEST_F(PumpingFormTest, TheLakesLevelIsOneHeadInTheSystemAndTheWaterNeeds) {
  TSystemPumpingForm& f = Shown();
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Head min\\.: ([0-9.]+) mWC")).match(f.PresizingLabel()->text());
  ASSERT_TRUE(m.hasMatch()) << f.PresizingLabel()->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  Form.reset();
  TWaterUseForm needs(Window.get());
  needs.Tell = [](const QString&, const QString&) {};
  needs.SetVariant(*Variant);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(needs));
  EXPECT_EQ(needs.Edit(kWuHeadYearId)->text(), m.captured(1));
  // 10 m below the ground, 2 m above the pump.
  EXPECT_EQ(m.captured(1), QStringLiteral("10.0"));
  QTest::mouseClick(needs.CancelButton(), Qt::LeftButton);
}

TEST_F(PumpingFormTest, TheHydraulicToolTurnsFlowAndHeadIntoPowerAndBack) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppPump);
  // Display units: m³/h, m of water, kW. 10 m³/h lifted 20 m: 1000 kg/m³ x 9.81 x 10 / 3600 m³/s x 20 m = 545 W.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("PowerUnitsComboB"), QStringLiteral("kW")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("HydroE_FlowREdit"), QStringLiteral("10")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("HydroE_HeadEdit"), QStringLiteral("20")));
  EXPECT_NEAR(Get("HydroE_PowerEdit")->text().toDouble(), 0.545, 0.002);
  // 1 kW at 20 m: 1000 / (9810 x 20) m³/s = 18.35 m³/h.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("HydroE_PowerEdit"), QStringLiteral("1")));
  EXPECT_NEAR(Get("HydroE_FlowREdit")->text().toDouble(), 18.35, 0.06);
  // No head: no flow from a power (the flow typed before stays).
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("HydroE_HeadEdit"), QStringLiteral("0")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("HydroE_PowerEdit"), QStringLiteral("2")));
  EXPECT_NEAR(Get("HydroE_FlowREdit")->text().toDouble(), 18.35, 0.06);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(PumpingFormTest, AnACPumpChosenInTheSharedListRunsOnTheACInverterMode) {
  const std::string before = VariantAsSaved(Projects);
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppPump);
  TSysteme& sys = *Variant->Systeme;
  // The pump list is the program's: the demo's own pump under its maker, the database's under theirs, each row
  // coloured by its heads.
  QComboBox* pumps = f.PumpCombo();
  ASSERT_EQ(pumps->currentIndex(), 0);
  EXPECT_EQ(pumps->toolTip().count(QStringLiteral("\r\n")), 2);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("PumpManufComboB"), QStringLiteral("Generic")));
  ASSERT_GE(pumps->count(), 2);
  for (int r = 0; r < pumps->count(); ++r)
    EXPECT_TRUE(pumps->itemData(r, Qt::BackgroundRole).value<QColor>().isValid()) << pumps->itemText(r).toStdString();
  const int ac = pumps->findText(QStringLiteral("Deep well helical AC"), Qt::MatchContains);
  ASSERT_GE(ac, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(pumps, ac));
  EXPECT_NE(sys.NomFPump.find("Generic_WellHelical_1500"), std::string::npos) << sys.NomFPump;
  const auto* pump = dynamic_cast<const TPump*>(sys.Pump.get());
  ASSERT_NE(pump, nullptr);
  EXPECT_GE(pump->MotorType, mtACMono);
  // A DC mode cannot drive it: the AC inverter's MPPT mode is applied, and only AC modes are offered.
  EXPECT_EQ(f.AppliedMode(), rpMPPT_ACInv);
  f.Pages()->setCurrentIndex(ppSubArray);
  EXPECT_GE(f.ControlModeCombo()->findData(static_cast<int>(rpMPPT_ACInv)), 0);
  EXPECT_EQ(f.ControlModeCombo()->findData(static_cast<int>(rpDirectCpl)), -1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(VariantAsSaved(Projects), before);
}

TEST_F(PumpingFormTest, OKGivesTheWaterNeedsTheProjectsUnits) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppPump);
  QComboBox* heads = Get<QComboBox>("HeadUnitsComboB");
  ASSERT_NE(heads, nullptr);
  const int other = heads->currentIndex() == 0 ? 1 : 0;
  ASSERT_LT(other, heads->count());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(heads, other));
  const tUnitIdent chosen = GlobalUnits->HeadUnit;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  ASSERT_NE(Variant->UserNeeds, nullptr);
  ASSERT_NE(Variant->UserNeeds->WaterUse, nullptr);
  EXPECT_EQ(Variant->UserNeeds->WaterUse->UnitHead, chosen);
}

TEST_F(PumpingFormTest, TheIVMatchingPlotShowsTheArrayAndThePumpsInTheSharedPlotWindow) {
  // The demo's pump given its starting voltages (its current-voltage curves are then known) and coupled directly
  // to the array, where the two curves meet.
  const std::string folder = Variant->Projet->CheminS;
  (void)ReadArrayComponents(*Variant->GetMainArray(), folder);
  (void)ReadStandAloneComponents(*Variant, Variant->GetMainArray(), stPumping, folder);
  auto* pump = dynamic_cast<TPump*>(Variant->Systeme->Pump.get());
  auto* controller = dynamic_cast<TPmpController*>(Variant->GetMainArray()->SubArrayEff()->Controller.get());
  ASSERT_NE(pump, nullptr);
  ASSERT_NE(controller, nullptr);
  pump->UThr_HMin = pump->UThr_HMed = pump->UThr_HMax = 20;
  pump->SetBit(kPmpBitUThresh, true);
  ASSERT_TRUE(pump->IsI_UDefined(false));
  controller->TypeRegulPmp = rpDirectCpl;
  TSystemPumpingForm& f = Shown();
  ASSERT_EQ(f.AppliedMode(), rpDirectCpl);
  f.Pages()->setCurrentIndex(ppSubArray);
  QString caption;
  bool pumpsDrawn = false;
  QString hover;
  QRect hoverBox;
  QPoint mouse;
  f.RunPlotWindow = [&](TPlotForm& aWindow) {
    caption = aWindow.windowTitle();
    auto* plot = dynamic_cast<TPV_Pump_IV_Plot*>(aWindow.Plot);
    pumpsDrawn = plot != nullptr && plot->Pumps == Variant->Systeme.get();
    if (plot == nullptr) return static_cast<int>(mrOk);
    // The mouse over the pump characteristic, no button held: the label of the nearest point.
    aWindow.PrepareShow();
    aWindow.View()->resize(640, 480);  // the pixels the points are taken at, the label kept within them
    aWindow.View()->Render(640, 480);
    if (plot->NPlotVal[3] > 25) {
      const int px = plot->AxeX->ValPixS(plot->XPl[3][25], false), py = plot->AxeY->ValPixS(plot->YPl[3][25], false);
      aWindow.View()->MouseMoved(px, py);
      mouse = QPoint(px, py);
      if (const auto* label = aWindow.findChild<QLabel*>(QStringLiteral("MouseLabel")); label != nullptr && !label->isHidden()) {
        hover = label->text();
        hoverBox = label->geometry();
      }
    }
    return static_cast<int>(mrOk);
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QPushButton>("PumpIVMatchingBtn")));
  EXPECT_TRUE(pumpsDrawn);
  EXPECT_EQ(caption, UiText("MatchingIV_Array_Pump", toCapital));
  EXPECT_EQ(hover.count(QLatin1Char('\n')), 3) << hover.toStdString();
  EXPECT_TRUE(hover.startsWith(UiText("Head", toCapital))) << hover.toStdString();
  // The plot's own label: 105 x 56 pixels at least, its lower-left corner 4 right of and 4 above the mouse.
  EXPECT_GE(hoverBox.width(), 105);
  EXPECT_GE(hoverBox.height(), 56);
  EXPECT_EQ(hoverBox.left(), mouse.x() + 4);
  EXPECT_EQ(hoverBox.top() + hoverBox.height(), mouse.y() - 4);
  // The window keeps no plot once closed.
  EXPECT_EQ(SharedPlotForm().Plot, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(PumpingFormTest, TheCommandLineProposesTheDialogsCounts) {
  const std::string prj = QDir(Projects).filePath(QStringLiteral("Greensboro_Pumping.PRJ")).toStdString();
  const std::string vc0 = QDir(Projects).filePath(QStringLiteral("Greensboro_Pumping.VC0")).toStdString();
  const std::string before = FileText(vc0);
  const tarvik_testing::TCliRun run = tarvik_testing::RunCli({QStringLiteral("sizing"), QString::fromStdString(prj)});
  ASSERT_NE(run.ExitCode, -1);
  const std::string& text = run.Text;
  EXPECT_EQ(FileText(vc0), before);
  const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << text;
  const QStringList f = lines[1].split(QLatin1Char(';'));
  ASSERT_EQ(f.size(), 10);
  const TPumpingDefaults& d = Shown().Defaults();
  EXPECT_EQ(f[1].toInt(), d.NModSerie);
  EXPECT_EQ(f[2].toInt(), d.NStringCh);
  EXPECT_EQ(f[8].toInt(), d.NPumpsSerie);
  EXPECT_EQ(f[9].toInt(), d.NPumpsParall);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The demo's own MPPT converter (80 V nominal, 160 V at most) on 400 Wp modules (about 37 V at their operating
// temperature, 54 V open circuit at -10 °C): two in series is its nominal count and the only one its window
// allows, the default the box puts back; the strings' default is the most the planned power takes.
TEST_F(PumpingFormTest, AChosenControllersRangeIsTheCountsDefault) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  ASSERT_EQ(f.AppliedMode(), rpMPPT_DCConv);
  QLabel* range = Get<QLabel>("NModSerieRangeLabel");
  ASSERT_TRUE(range->isVisible());
  EXPECT_TRUE(Get<QCheckBox>("NModSerieCheckB")->isVisible());
  EXPECT_TRUE(range->text().contains(QStringLiteral("2"))) << range->text().toStdString();
  EXPECT_EQ(f.Defaults().NModSerie, 2);
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModSerieEdit"), QStringLiteral("3")));
  QCheckBox* serieDefault = Get<QCheckBox>("NModSerieCheckB");
  EXPECT_FALSE(serieDefault->isChecked());
  // Three in series are above what the converter takes: red.
  EXPECT_TRUE(range->styleSheet().contains(QStringLiteral("#ff0000"), Qt::CaseInsensitive)) << range->styleSheet().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(serieDefault));
  EXPECT_EQ(sa.NModSerie, 2);
  // A planned power of twice the suggestion: strings of two 400 Wp modules (0.8 kWp) up to 1.2 times it, plus one.
  const double planned = 2 * Variant->Systeme->PreSizingPPNomPV / 1000;
  ASSERT_GT(planned, 0.5);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("PlannedPowerEdit"), QString::number(planned, 'f', 1)));
  const int most = static_cast<int>(1.2 * sa.PNomSizing / 0.8) + 1;
  EXPECT_EQ(f.Defaults().NStringCh, most);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("NModParallCheckB")));
  EXPECT_EQ(sa.NStringCh, most);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// A pump with its own MPPT converter: the page's ranges come from the pump's converter window, set on the
// controller's converter before they are shown, from the first display on.
TEST_F(PumpingFormTest, APumpsOwnConverterSetsTheControllersWindowBeforeTheRanges) {
  auto* pump = dynamic_cast<TPump*>(Variant->Systeme->Pump.get());
  ASSERT_NE(pump, nullptr);
  pump->IntegrPCU = cvMPPT;
  pump->UMin_Conv = 57;
  pump->UMax_Conv = 143;
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  QApplication::processEvents();
  auto* c = dynamic_cast<TPmpController*>(Variant->GetMainArray()->SubArrayEff()->Controller.get());
  ASSERT_TRUE(c != nullptr && c->Converter != nullptr);
  EXPECT_DOUBLE_EQ(c->Converter->VMppMin, 57);
  EXPECT_DOUBLE_EQ(c->Converter->VMPPMax, 143);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The suggestions' heads in the project's head unit: the same heads in metres of water are 1 / 0.0981 times
// those in bar.
TEST_F(PumpingFormTest, TheSuggestedHeadsAreInTheProjectsUnit) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppPump);
  const auto headMax = [&f] {
    const QString text = f.PresizingLabel()->text();
    const QString label = UiText("HeadMax") + QStringLiteral(": ");
    const qsizetype at = text.indexOf(label);
    return at < 0 ? QStringList() : text.mid(at + label.size()).section(QLatin1Char('\n'), 0, 0).section(QStringLiteral("   "), 0, 0).split(QLatin1Char(' '));
  };
  QComboBox* heads = Get<QComboBox>("HeadUnitsComboB");
  const int bar = heads->findText(QStringLiteral("bar"));
  const int metres = heads->findText(QStringLiteral("mWC"));
  ASSERT_GE(bar, 0);
  ASSERT_GE(metres, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(heads, metres));
  const QStringList inMetres = headMax();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(heads, bar));
  const QStringList inBar = headMax();
  ASSERT_EQ(inMetres.size(), 2);
  ASSERT_EQ(inBar.size(), 2);
  EXPECT_EQ(inMetres[1], QStringLiteral("mWC"));
  EXPECT_EQ(inBar[1], QStringLiteral("bar"));
  ASSERT_GT(inBar[0].toDouble(), 0);
  EXPECT_NEAR(inMetres[0].toDouble(), inBar[0].toDouble() / 0.0981, 0.1 / 0.0981);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// Each help button opens its own topic; the control mode's that of the mode applied (an MPPT converter: 565).
TEST_F(PumpingFormTest, TheHelpButtonsOpenTheirTopics) {
  TSystemPumpingForm& f = Shown();
  ASSERT_EQ(f.AppliedMode(), rpMPPT_DCConv);
  f.Pages()->setCurrentIndex(ppPump);
  EXPECT_TRUE(HelpOpens(f, "HelpSizingBtn", 554));
  EXPECT_TRUE(HelpOpens(f, "PumpsHelpBtn", 567));
  f.Pages()->setCurrentIndex(ppSubArray);
  EXPECT_TRUE(HelpOpens(f, "ControlHelpBtn", 583));
  EXPECT_TRUE(HelpOpens(f, "ControlModeHelpBtn", 565));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The hidden buffer page keeps its battery list sortable and the system's generator listed.
TEST_F(PumpingFormTest, TheBufferPageKeepsItsSortAndTheGeneratorListed) {
  TSystemPumpingForm& f = Shown();
  auto* capacity = Get<QRadioButton>("BattCapacityRadioB");
  ASSERT_NE(capacity, nullptr);
  EXPECT_TRUE(Get<QRadioButton>("BattVoltageRadioB")->isChecked());
  capacity->click();
  ASSERT_NE(f.BatteryChoice()->List(), nullptr);
  EXPECT_EQ(f.BatteryChoice()->List()->TriOption, 2);
  EXPECT_NE(Get<QComboBox>("GensetComboB"), nullptr);
  EXPECT_GT(Get<QComboBox>("GensetComboB")->count(), 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// Reconfiguring an array of three modules in series cannot halve it: the system refuses the mode, said as an
// error, and the sub-array keeps the mode it works in with its converter's flags.
TEST_F(PumpingFormTest, AModeTheSystemRefusesKeepsTheModeApplied) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  ASSERT_EQ(f.AppliedMode(), rpMPPT_DCConv);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModSerieEdit"), QStringLiteral("3")));
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  const uint32_t bits = sa.Calcul2;
  QComboBox* modes = f.ControlModeCombo();
  // The reconfiguration is the item above the MPPT converter: one key up chooses it (the combo then goes back).
  ASSERT_EQ(modes->findData(static_cast<int>(rpReconfig)), modes->currentIndex() - 1);
  tarvik_testing::TMessageHook hook;
  modes->setFocus();
  QTest::keyClick(modes, Qt::Key_Up);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].Caption, QStringLiteral("Error"));
  EXPECT_EQ(f.AppliedMode(), rpMPPT_DCConv);
  EXPECT_EQ(modes->currentData().toInt(), static_cast<int>(rpMPPT_DCConv));
  EXPECT_EQ(sa.Calcul2, bits);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// Opening applies the stored mode again: the converter flags the variant holds stay as they are; a mode chosen
// anew sets them from the mode.
TEST_F(PumpingFormTest, OpeningKeepsTheStoredConverterFlagsAndANewModeSetsThem) {
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  sa.SetCalcul2Bit(sa_bits::kAdjustableController, true);
  Variant->Systeme->SetBit(kSysBitBattery, true);
  TSystemPumpingForm& f = Shown();
  ASSERT_EQ(f.AppliedMode(), rpMPPT_DCConv);
  EXPECT_TRUE(sa.Calcul2Bit(sa_bits::kAdjustableController));
  EXPECT_TRUE(Variant->Systeme->GetBit(kSysBitBattery));
  f.Pages()->setCurrentIndex(ppSubArray);
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.ControlModeCombo(),
                                                 f.ControlModeCombo()->findData(static_cast<int>(rpDC_DCConv))));
  EXPECT_FALSE(sa.Calcul2Bit(sa_bits::kAdjustableController));
  EXPECT_FALSE(sa.Calcul2Bit(sa_bits::kMPPTConverter));
  EXPECT_TRUE(sa.Calcul2Bit(sa_bits::kDCDCConverter));
  EXPECT_TRUE(sa.Calcul2Bit(13));
  EXPECT_FALSE(Variant->Systeme->GetBit(kSysBitBattery));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The pump list's hint reads each colour with its colon, padded to one column; the resize button says what it does.
TEST_F(PumpingFormTest, ThePumpHintNamesItsColoursAndTheResizeButtonItsAction) {
  TSystemPumpingForm& f = Shown();
  const QStringList lines = f.PumpCombo()->toolTip().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 3) << f.PumpCombo()->toolTip().toStdString();
  const char* colours[3] = {"Pink", "Green", "Orange"};
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(lines[i].startsWith(UiText(colours[i], toCapital | toColonAfter).leftJustified(9) + QLatin1Char(' ')))
        << lines[i].toStdString();
  EXPECT_EQ(Get<QLabel>("PumpCharactLabel")->text(), UiText("PumpCharacteristics", toCapital));
  f.Pages()->setCurrentIndex(ppSubArray);
  EXPECT_EQ(Get<QPushButton>("ResizeBtn")->toolTip(), UiText("PerformsResizingPVarray"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// Direct coupling needs the pump's current-voltage curves, which the demo's pump (given by head and power curves
// only) has not: the mode typed is refused, said as an error that names what the pump lacks (not as a finding that
// all is well), and the sub-array keeps the mode it works in.
TEST_F(PumpingFormTest, DirectCouplingOfAPumpWithoutCurrentVoltageCurvesIsRefusedAsAnError) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  ASSERT_EQ(f.AppliedMode(), rpMPPT_DCConv);
  QComboBox* modes = f.ControlModeCombo();
  const int direct = modes->findData(static_cast<int>(rpDirectCpl));
  ASSERT_GE(direct, 0);
  ASSERT_TRUE(modes->itemText(direct).startsWith(QLatin1Char('D'))) << modes->itemText(direct).toStdString();
  tarvik_testing::TMessageHook hook;
  modes->setFocus();
  // The first letter of its name typed: the first mode named so after the current one, round the list.
  QTest::keyClick(modes, Qt::Key_D);
  ASSERT_EQ(hook.Messages().size(), 1u) << hook.Texts();
  const QString told = hook.Messages()[0].Text;
  EXPECT_EQ(hook.Messages()[0].Caption, UiText("Error", toCapital));
  EXPECT_TRUE(told.contains(QStringLiteral("Direct coupling")) && told.contains(QStringLiteral("I-V")) &&
              told.contains(QStringLiteral("not defined")))
      << told.toStdString();
  EXPECT_FALSE(told.contains(QStringLiteral("well defined"))) << told.toStdString();
  EXPECT_EQ(f.AppliedMode(), rpMPPT_DCConv);
  EXPECT_EQ(modes->currentData().toInt(), static_cast<int>(rpMPPT_DCConv));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

}  // namespace
}  // namespace tarvik::ui
