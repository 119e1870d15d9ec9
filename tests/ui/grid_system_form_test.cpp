// The grid system dialog over a copy of the demo project, driven as a user does: opened from the dashboard's
// System button, sub-arrays added, moved and deleted in the tree, the presizing typed, Resize pressed, the counts
// and their proposals, OK flagging the variant only on a change, and Cancel giving the variant back byte for byte
// while a note typed in the summary window beside it stays.
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <stdexcept>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "base/databases/component_lists.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "util/text/string_utils.h"
#include "components/converters/grid_inverter.h"
#include "base/objects/commercial.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "ui/components/dcconverter/dc_converter_form.h"
#include "util/core/error_messages.h"
#include "project/array_checks/optimizer_sizing.h"
#include "project/bifacial/bifacial.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/grid_system_sizing.h"
#include "project/array_checks/sub_array_sizing.h"
#include "project/array_report/array_report.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/framework/help_window.h"
#include "ui/framework/qt_ui_bridge.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/bifacial_form.h"
#include "ui/gridsystem/circuit_form.h"
#include "ui/gridsystem/grid_system_form.h"
#include "ui/gridsystem/grid_system_lists.h"
#include "ui/gridsystem/grid_system_rules.h"
#include "ui/gridsystem/grid_design_rules.h"
#include "ui/losses/array_sizing_form.h"
#include "project/project/project.h"
#include "components/converters/converter.h"
#include "ui/array/se_inverter_form.h"
#include "project/array/array_links.h"
#include "project/vendor/solar_edge.h"
#include "project/vendor/huawei.h"
#include "project/modulelayout/module_layout.h"
#include "util/core/log.h"
#include "ui/gridsystem/summary_form.h"
#include "project/orientation/coll_plane.h"
#include "ui/project/orientation_rules.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/core/runtime_env.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

std::string FileBytes(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GridSystemFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    // The window tests before these may have filled the process's log up to its line limit, after which it writes
    // nothing more: the count starts again so that the entries the log checks look for are written.
    WithGlobalLog([](TLogFile& aLog) { aLog.NLines = 0; });
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
    if (TSummaryForm::Instance() != nullptr) TSummaryForm::ReleaseSummaryForm();
    Window.reset();
  }
  // aBeforeOpen edits the copy of the demo tree (its Projects folder given) before the project is opened.
  void Open(const char* aProject = "Greensboro_Demo.PRJ", const std::function<void(const QString&)>& aBeforeOpen = {}) {
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("gridsys_demo"));
    if (aBeforeOpen) aBeforeOpen(Projects);
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("gridsys_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    Window->ProjectForm()->Ask = [](const QString&) { return static_cast<int>(QMessageBox::No); };
    Window->show();
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QLatin1String(aProject))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
  }
  void ShowDialog() {
    Dlg = std::make_unique<TSystemegridForm>(Window.get(), *Variant);
    tarvik_testing::ReadBackAfterTyping(*Dlg);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  QAbstractButton* ToolButton(QAction* aAction) {
    auto* bar = Dlg->findChild<QToolBar*>();
    return bar != nullptr ? qobject_cast<QAbstractButton*>(bar->widgetForAction(aAction)) : nullptr;
  }
  QLineEdit* Edit(const char* aName) { return Dlg->findChild<QLineEdit*>(QLatin1String(aName)); }
  TMainArray& Array() { return *Variant->GetMainArray(); }
  std::string Written(const char* aName) {
    const std::string folder = tarvik_testing::UiTestFolder(QStringLiteral("gridsys_files")).toStdString();
    EXPECT_TRUE(Variant->WriteObj(aName, folder).HasNoFatalError());
    return FileBytes(folder + "/" + aName);
  }

  // The first sub-array on Huawei "SUN" optimizers, the array with its Huawei list.
  void GiveHuaweiOptimizers() {
    TMainArray& a = Array();
    TSubArray& s = *a.SubArray(1);
    s.SetCalculBit(sa_bits::kOptimizer, true);
    s.Optimizer = std::make_unique<TOptimizer>();
    s.Optimizer->OptimizType = opHuawei;
    s.Optimizer->Commercial->Model = "SUN2000-450W-P";
    s.OptimizerType = opHuawei;
    a.HWInverterList = CreateArrayPart(apHWInverterList, &a);
    ASSERT_NE(a.HWInverterList, nullptr);
  }
  // The row of the first product (not a maker's line) whose text holds aText, -1 when none.
  static int RowOf(QComboBox* aCombo, const char* aText) {
    for (int r = 0; r < aCombo->count(); ++r)
      if (aCombo->itemData(r).toInt() > 0 && aCombo->itemText(r).contains(QLatin1String(aText))) return r;
    return -1;
  }
  // What the program's log holds so far.
  static std::string LogText() {
    std::ifstream in(GlobalLogFileName(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  std::unique_ptr<TSystemegridForm> Dlg;
};

TEST_F(GridSystemFormTest, TheDashboardsSystemButtonOpensItOnGridVariantsOnly) {
  ASSERT_NO_FATAL_FAILURE(Open());
  QPushButton* system = Window->ProjectForm()->SystemButton();
  ASSERT_TRUE(system->isEnabled());
  EXPECT_TRUE(Window->ProjectForm()->GridStorageButton()->isEnabled());
  bool opened = false;
  QTimer::singleShot(0, [&] {
    QTRY_VERIFY(dynamic_cast<TSystemegridForm*>(QApplication::activeModalWidget()) != nullptr);
    auto* dlg = dynamic_cast<TSystemegridForm*>(QApplication::activeModalWidget());
    QTRY_VERIFY(dlg->FormReady());
    opened = dlg->SelectedSubArray() == Variant->GetMainArray()->SubArray(1);
    tarvik_testing::Press(*dlg, QStringLiteral("CancelBtn"));
  });
  tarvik_testing::Press(system);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(Window->Session().Modified());
  // A DC-grid variant opens its own dialog from the same button.
  Variant->Systeme->SystemType = stDCGrid;
  Window->ProjectForm()->Refresh();
  EXPECT_TRUE(system->isEnabled());
  Variant->Systeme->SystemType = stGrid;
  // A stand-alone variant opens its own dialog from the same button (its test is the stand-alone dialog's).
  ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_StandAlone.PRJ"))));
  EXPECT_TRUE(Window->ProjectForm()->SystemButton()->isEnabled());
}

// The sheds bench opens the dialog on a variant of its own whose kind was never set.
TEST_F(GridSystemFormTest, OpeningMakesTheSystemAGridOneWithItsSolarEdgeList) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Variant->Systeme->SystemType = stNone;
  Array().SEInverterList.reset();
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  EXPECT_EQ(Variant->Systeme->SystemType, stGrid);
  EXPECT_NE(Array().SEInverterList, nullptr);
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
  EXPECT_EQ(Variant->Systeme->SystemType, stGrid);
}

TEST_F(GridSystemFormTest, PresizingFromAPlannedPowerAndResize) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  TSubArray& s = *Array().SubArray(1);
  ASSERT_TRUE(s.IsValidModule());
  const double area = s.PVModule->ModuleAreaEff();
  // Without a planned size the strings have no range or proposal to show.
  EXPECT_FALSE(Dlg->StringsRangeLabel()->isVisible());
  EXPECT_FALSE(Dlg->findChild<QCheckBox*>(QStringLiteral("NModParallEditDef"))->isVisible());
  tarvik_testing::Press(*Dlg, QStringLiteral("PlannedPowerRadioB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("PlannedPowerEdit"), QStringLiteral("10")));
  QTRY_VERIFY(s.UsesPlannedPower());
  EXPECT_EQ(Dlg->findChild<QPushButton*>(QStringLiteral("ResizeBtn"))->toolTip(), UiText("GsPerformsResizingPVarray"));
  // 10 kWp of 400 W modules: 25 modules, their area in the area edit.
  QTRY_COMPARE(s.PNomSizing, 10.0);
  EXPECT_NEAR(s.AreaSizing, 25 * area, 1e-9);
  EXPECT_EQ(Edit("AvailableAreaEdit")->text(), QString::number(std::nearbyint(25 * area)));
  // A planned power applies the proposals at once: about 25 modules on two 5 kW inverters.
  EXPECT_NEAR(s.NModSerie * s.NStringCh, 25, s.NModSerie);
  EXPECT_EQ(s.NInverter, 2);
  // Counts typed by hand: the proposal stays, Resize puts it back.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NModParallEdit"), QStringLiteral("7")));
  QTRY_COMPARE(s.NStringCh, 7);
  EXPECT_TRUE(Dlg->StringsRangeLabel()->isVisible());
  EXPECT_TRUE(Dlg->StringsRangeLabel()->styleSheet().contains(QStringLiteral("ff8000")))
      << Dlg->StringsRangeLabel()->styleSheet().toStdString();
  tarvik_testing::Press(Dlg->ResizeButton());
  EXPECT_EQ(s.NStringCh, static_cast<int>(Dlg->Defaults().NModParall));
  EXPECT_NE(s.NStringCh, 7);
  // An available area instead: 51 m2 of these modules.
  tarvik_testing::Press(*Dlg, QStringLiteral("AvailableAreaRadioB"));
  auto* needed = Dlg->findChild<QLabel*>(QStringLiteral("ModNeededVLabel"));
  // No area yet: the count of modules it takes means nothing.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("AvailableAreaEdit"), QStringLiteral("0")));
  QTRY_COMPARE(s.AreaSizing, 0.0);
  EXPECT_FALSE(needed->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("AvailableAreaEdit"), QStringLiteral("51")));
  QTRY_COMPARE(s.AreaSizing, 51.0);
  EXPECT_TRUE(s.UsesPlannedArea());
  EXPECT_TRUE(needed->isEnabled());
  EXPECT_NEAR(s.PNomSizing, std::nearbyint(51 / area) * 0.4, 1e-9);
  // Presizing switched off by the program: both bits cleared, "no sizing" ticked.
  auto* none = Dlg->findChild<QRadioButton*>(QStringLiteral("NoSizingRadioB"));
  Dlg->UpdateSizingRadioB(true);
  EXPECT_FALSE(s.UsesPlannedPower() || s.UsesPlannedArea());
  EXPECT_TRUE(none->isChecked());
  EXPECT_FALSE(Dlg->findChild<QRadioButton*>(QStringLiteral("AvailableAreaRadioB"))->isChecked());
}

// The module's voltages say the temperatures they hold for: the hottest operating one for Vmpp, the design
// minimum for Voc.
TEST_F(GridSystemFormTest, TheModulesVoltagesSayTheirTemperatures) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  TSubArray& s = *Array().SubArray(1);
  ASSERT_TRUE(s.IsValidModule());
  const TPVModule::TProjectDesign d = TPVModule::DesignOf(s.ProjectDesign());
  const auto shows = [&](const char* aLabel, const char* aName, double aTemp) {
    const QString text = Dlg->findChild<QLabel*>(QLatin1String(aLabel))->text();
    EXPECT_TRUE(text.startsWith(QLatin1String(aName) + QStringLiteral(" (") + QString::number(aTemp, 'f', 0) +
                                QStringLiteral(" \u00B0C)")))
        << text.toStdString();
  };
  shows("ModVmppVLabel", "Vmpp", d.TempOperMax);
  shows("ModVocVLabel", "Voc", d.DesignTempMin);
  EXPECT_TRUE(Dlg->findChild<QLabel*>(QStringLiteral("ModVmppVLabel"))->isEnabled());
  // The voltages' caption; a crystalline module has no initial degradation to say.
  EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("ModVOperLabel"))->text(), UiText("GsSizingVoltage", toCapital) + QStringLiteral(" :"));
  EXPECT_FALSE(Dlg->findChild<QLabel*>(QStringLiteral("ShouldBeLabel"))->isVisible());
  EXPECT_EQ(Dlg->findChild<QRadioButton*>(QStringLiteral("AvailableAreaRadioB"))->text(),
            UiText("GsOrAvailableArea") + QStringLiteral(" (") + UiText("Modules") + QStringLiteral(")"));
  // A module the sizing cannot use: the voltages are greyed, their captions stay and no value of another module;
  // the count of modules needed is greyed too.
  Dlg->reject();
  Dlg.reset();
  TSubArray& t = *Array().SubArray(1);  // Cancel gave the array back anew
  t.PVModule->SetCalculBit(kPVMValidModel, false);
  t.SetCalculBit(sa_bits::kPlannedPower, true);
  t.PNomSizing = 10;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  ASSERT_FALSE(t.IsValidModule());
  EXPECT_FALSE(Dlg->findChild<QLabel*>(QStringLiteral("ModVOperLabel"))->isEnabled());
  for (const char* name : {"ModVmppVLabel", "ModVocVLabel"}) {
    auto* l = Dlg->findChild<QLabel*>(QLatin1String(name));
    EXPECT_FALSE(l->isEnabled()) << name;
    EXPECT_FALSE(l->text().endsWith(QStringLiteral(" V"))) << l->text().toStdString();
  }
  shows("ModVmppVLabel", "Vmpp", d.TempOperMax);
  EXPECT_FALSE(Dlg->findChild<QLabel*>(QStringLiteral("ModNeededVLabel"))->isEnabled());
}

// On the generic 50 kW inverter of 4 MPPT inputs, 100 kWp planned, then 10 strings on 7 inputs (the check's message
// of uneven inputs below): the dialog needs no more than a 1366 pixels wide screen, less its frame; the hints say
// the power to aim at and how the strings share the inputs; the sizing's log lines are written.
TEST_F(GridSystemFormTest, OnAFourInputInverterTheDialogFitsA1366PixelsScreen) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* inverters = Dlg->findChild<QComboBox*>(QStringLiteral("InverterComboB"));
  const int row = RowOf(inverters, "4 MPPT");
  ASSERT_GE(row, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(inverters, row));
  tarvik_testing::Press(*Dlg, QStringLiteral("PlannedPowerRadioB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("PlannedPowerEdit"), QStringLiteral("100")));
  TSubArray& s = *Array().SubArray(1);
  EXPECT_LE(Dlg->minimumSizeHint().width(), 1366 - 10);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NInverterEdit"), QStringLiteral("7")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NModParallEdit"), QStringLiteral("10")));
  ASSERT_EQ(s.NInvMPPT, 7);
  QApplication::processEvents();
  EXPECT_LE(Dlg->minimumSizeHint().width(), 1366 - 10);
  // The count's hint: how the 10 strings share the 7 inputs; the inverter list's, the power to aim at (100 / 1.25).
  EXPECT_EQ(Edit("NInverterEdit")->toolTip(),
            QStringLiteral("10 strings on 7 MPPT inputs\ni.e. 4 inputs with 1 strings and 3 inputs with 2 strings\n"
                           "Or consider disabling Use multi-MPPT so that the inputs share the power"));
  EXPECT_EQ(inverters->toolTip(), QStringLiteral("For the planned power, define an inverter power of about 80 kW"));
  // What the sizing proposed is in the log.
  const std::string log = LogText();
  EXPECT_NE(log.find("SetDefaultValues IN"), std::string::npos);
  EXPECT_NE(log.find("SetDefaultValues OUT"), std::string::npos);
}

// The demo's module is a file beside the project, in none of the list's folders: the list takes it in, so that
// the dialog opens on it, and reads it from there when the user chooses it again.
TEST_F(GridSystemFormTest, TheListsHoldTheSubArraysOwnComponentsAndOkWritesAnotherChoice) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  tarvik_testing::TMessageHook hook;
  TSubArray& s = *Array().SubArray(1);
  QComboBox* modules = Dlg->ModuleCombo();
  ASSERT_GE(modules->currentIndex(), 0);
  EXPECT_TRUE(modules->currentText().contains(QStringLiteral("Tarvik Demo 400M"))) << modules->currentText().toStdString();
  auto* manuf = Dlg->findChild<QComboBox*>(QStringLiteral("ModManufComboB"));
  ASSERT_GE(manuf->currentIndex(), 0);
  EXPECT_EQ(manuf->currentText(), QStringLiteral("Tarvik Demo"));
  QComboBox* inverters = Dlg->InverterCombo();
  ASSERT_GE(inverters->currentIndex(), 0);
  EXPECT_TRUE(inverters->currentText().contains(QStringLiteral("Grid 5 kW"))) << inverters->currentText().toStdString();
  // Another maker's module.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(manuf, QStringLiteral("Generic")));
  ASSERT_GE(RowOf(modules, "Mono 400"), 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modules, RowOf(modules, "Mono 400")));
  QTRY_COMPARE(s.NomFPann, std::string("Generic_Mono_400.PAN"));
  // The demo's module again: read from its own folder, whole.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(manuf, QStringLiteral("Tarvik Demo")));
  ASSERT_GE(RowOf(modules, "Tarvik Demo 400M"), 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modules, RowOf(modules, "Tarvik Demo 400M")));
  QTRY_COMPARE(s.NomFPann, std::string("Tarvik_TarvikDemo400M.pan"));
  ASSERT_TRUE(s.IsValidModule());
  EXPECT_NEAR(s.PVModule->PNom, 400, 1e-9);
  // The generic one kept by OK and written with the variant.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(manuf, QStringLiteral("Generic")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modules, RowOf(modules, "Mono 400")));
  QTRY_COMPARE(s.NomFPann, std::string("Generic_Mono_400.PAN"));
  // The preferences keep it as the last module chosen, by its number in the program's list.
  ASSERT_NE(InitVar, nullptr);
  TListeObjetsPV* global = DatabaseListOfType(pvModule);
  ASSERT_NE(global, nullptr);
  EXPECT_TRUE(SameStrOpt(global->GetNomFByFileNo(InitVar->LastPVModule), "Generic_Mono_400", soIgnoreCase))
      << global->GetNomFByFileNo(InitVar->LastPVModule);
  hook.AnswerNext(true);
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_TRUE(Dlg->Changed());
  EXPECT_NE(Written("Chosen.VC0").find("PVModule=Generic_Mono_400.PAN"), std::string::npos);
}

// The shared list keeps the filter the user chose last ("Favorites", of which the demo's module is none, in the
// availability list or among the makers), and the dialog opened again shows the variant's own module all the same,
// chosen and in its list.
TEST_F(GridSystemFormTest, TheVariantsOwnModuleIsListedWhateverTheFilterChosenLast) {
  // The availability chosen is the preferences' for every later list: given back for the tests that follow.
  struct TKeptAvailability {
    decltype(InitVar->LastModAvail) Kept = InitVar->LastModAvail;
    ~TKeptAvailability() { InitVar->LastModAvail = Kept; }
  } keptAvailability;
  for (const char* combo : {"ModuleAvailComboB", "ModManufComboB"}) {
    SCOPED_TRACE(combo);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ShowDialog());
    tarvik_testing::TMessageHook hook;
    auto* filter = Dlg->findChild<QComboBox*>(QLatin1String(combo));
    ASSERT_NE(filter, nullptr);
    const int favourites = filter->findText(UiText("Favorites"));
    ASSERT_GE(favourites, 0);
    const int before = filter->currentIndex();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(filter, favourites));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Dlg->ButtonRow()->CancelButton()));
    ASSERT_FALSE(Dlg->isVisible());
    Dlg.reset();
    ASSERT_NO_FATAL_FAILURE(ShowDialog());
    QComboBox* modules = Dlg->ModuleCombo();
    ASSERT_GE(modules->currentIndex(), 0) << "no module shown, " << modules->count() << " listed";
    EXPECT_TRUE(modules->currentText().contains(QStringLiteral("Tarvik Demo 400M"))) << modules->currentText().toStdString();
    EXPECT_EQ(Array().SubArray(1)->NomFPann, "Tarvik_TarvikDemo400M.pan");
    // The filter is the program's, kept for the next lists: given back for the tests that follow.
    auto* again = Dlg->findChild<QComboBox*>(QLatin1String(combo));
    ASSERT_NE(again, nullptr);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(again, before));
    Dlg->reject();
    Dlg.reset();
    Window.reset();
  }
}

// The availability chosen last hides the variant's module (the demo's module is no favourite and not in the Sandia
// database): the dialog opened again says so once, naming the module and why, and lists every module, the
// variant's chosen among them.
TEST_F(GridSystemFormTest, TheVariantsModuleHiddenByTheAvailabilityChosenLastIsTold) {
  struct TKeptAvailability {
    decltype(InitVar->LastModAvail) Kept = InitVar->LastModAvail;
    ~TKeptAvailability() { InitVar->LastModAvail = Kept; }
  } keptAvailability;
  struct TCase {
    const char* Filter;
    std::string Told;
  };
  const TCase cases[] = {{"Favorites", T("IsNotPresentInFavorites")},
                         {"SandiaDB", "is not present in the Sandia database."}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Filter);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ShowDialog());
    tarvik_testing::TMessageHook hook;
    auto* filter = Dlg->findChild<QComboBox*>(QStringLiteral("ModuleAvailComboB"));
    ASSERT_NE(filter, nullptr);
    const int before = filter->currentIndex();
    const int chosen = filter->findText(UiText(c.Filter));
    ASSERT_GE(chosen, 0);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(filter, chosen));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Dlg->ButtonRow()->CancelButton()));
    Dlg.reset();
    tarvik_testing::TRecordedBoxes boxes;
    ASSERT_NO_FATAL_FAILURE(ShowDialog());
    ASSERT_EQ(boxes.Texts.size(), 1u);
    const std::string& told = boxes.Texts.front();
    EXPECT_EQ(told.rfind(T("ThePVModule", toCapital) + " \"", 0), 0u) << told;
    EXPECT_NE(told.find("Tarvik Demo 400M"), std::string::npos) << told;
    EXPECT_NE(told.find(c.Told), std::string::npos) << told;
    EXPECT_EQ(boxes.Captions.front(), T("Warning", toCapital));
    auto* again = Dlg->findChild<QComboBox*>(QStringLiteral("ModuleAvailComboB"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->currentData().toInt(), static_cast<int>(ymAll));
    QComboBox* modules = Dlg->ModuleCombo();
    ASSERT_GE(modules->currentIndex(), 0);
    EXPECT_TRUE(modules->currentText().contains(QStringLiteral("Tarvik Demo 400M"))) << modules->currentText().toStdString();
    // The filter is the program's, kept for the next lists: given back for the tests that follow.
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(again, before));
    Dlg->reject();
    Dlg.reset();
    Window.reset();
  }
}

// OK keeps the availability the inverters were last listed by for the next dialog.
TEST_F(GridSystemFormTest, OkKeepsTheInvertersAvailabilityInThePreferences) {
  struct TKeptAvailability {
    decltype(InitVar->LastInvAvail) Kept = InitVar->LastInvAvail;
    ~TKeptAvailability() { InitVar->LastInvAvail = Kept; }
  } keptAvailability;
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  tarvik_testing::TMessageHook hook;
  tarvik_testing::TRecordedBoxes boxes;
  auto* filter = Dlg->findChild<QComboBox*>(QStringLiteral("InverterAvailComboB"));
  ASSERT_NE(filter, nullptr);
  const int before = filter->currentIndex();
  const int chosen = filter->findData(static_cast<int>(ymFavorite));
  ASSERT_GE(chosen, 0);
  ASSERT_NE(chosen, before);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(filter, chosen));
  InitVar->LastInvAvail = ymAll;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Dlg->ButtonRow()->OkButton()));
  EXPECT_EQ(InitVar->LastInvAvail, ymFavorite);
  // The list's filter is the program's: given back for the tests that follow.
  if (Dlg->isVisible()) Dlg->reject();
  Dlg.reset();
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* again = Dlg->findChild<QComboBox*>(QStringLiteral("InverterAvailComboB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(again, before));
  Dlg->reject();
}

// A maker chosen in either list takes the maker's first component; the sizing mends what that breaks but never
// proposes more inverter inputs than the sub-array's strings (the demo's one string of 15 modules), which no
// wiring could fill: the check never ends on "Define at least one string".
TEST_F(GridSystemFormTest, AMakerChosenNeverLeavesMoreInputsThanStrings) {
  for (const char* combo : {"InvManufComboB", "ModManufComboB"}) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ShowDialog());
    tarvik_testing::TMessageHook hook;
    auto* makers = Dlg->findChild<QComboBox*>(QLatin1String(combo));
    ASSERT_NE(makers, nullptr);
    for (int r = 0; r < makers->count(); ++r) {
      const QString maker = makers->itemText(r);
      if (maker.isEmpty()) continue;
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(makers, r));
      const TSubArray& s = *Array().SubArray(1);
      EXPECT_FALSE(Dlg->WarningLabel()->text().contains(UiText("DefineAtLeastOneString")))
          << combo << " " << maker.toStdString() << ": " << s.NStringCh << " strings, " << s.NInverter << " inverters, "
          << s.NInvMPPT << " inputs";
    }
    Dlg->reject();
    Dlg.reset();
    Window.reset();
  }
}

TEST_F(GridSystemFormTest, TreeAddsMovesAndDeletesSubArraysAndCancelGivesTheVariantBack) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const std::string before = Written("Before.VC0");
  ASSERT_FALSE(before.empty());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  tarvik_testing::TMessageHook hook;
  EXPECT_FALSE(Dlg->DeleteAction()->isEnabled());  // an array keeps one sub-array
  tarvik_testing::Press(ToolButton(Dlg->AddAction()));
  tarvik_testing::Press(ToolButton(Dlg->AddAction()));
  ASSERT_EQ(Array().NSubArrays(), 3);
  EXPECT_EQ(Array().SubArray(3)->Comment, "Sub-array #3");
  EXPECT_EQ(Dlg->SelectedSubArray(), Array().SubArray(3));
  EXPECT_EQ(Dlg->TreeModel()->rowCount(), 3);
  EXPECT_EQ(Dlg->TreeModel()->item(2, 0)->text(), QStringLiteral("Sub-array #3"));
  // Each sub-array shows its module and inverter lines.
  EXPECT_EQ(Dlg->TreeModel()->item(2, 0)->rowCount(), 2);
  // Moved up, the third becomes the second, still edited.
  tarvik_testing::Press(ToolButton(Dlg->MoveUpAction()));
  EXPECT_EQ(Array().SubArray(2)->Comment, "Sub-array #3");
  EXPECT_EQ(Dlg->SelectedSubArray(), Array().SubArray(2));
  EXPECT_EQ(Dlg->TreeModel()->item(1, 0)->text(), QStringLiteral("Sub-array #3"));
  // Its strings edited.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NModParallEdit"), QStringLiteral("3")));
  QTRY_COMPARE(Array().SubArray(2)->NStringCh, 3);
  // A "No" to the question deletes nothing; "Yes" deletes the one named.
  hook.AnswerNext(false);
  tarvik_testing::Press(ToolButton(Dlg->DeleteAction()));
  EXPECT_EQ(Array().NSubArrays(), 3);
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_TRUE(hook.LastText().contains(QStringLiteral("Sub-array #3"))) << hook.Texts();
  EXPECT_EQ(hook.Messages().back().Caption, UiText("Warning", toCapital));
  hook.AnswerNext(true);
  tarvik_testing::Press(ToolButton(Dlg->DeleteAction()));
  ASSERT_EQ(Array().NSubArrays(), 2);
  EXPECT_EQ(Array().SubArray(2)->Comment, "Sub-array #2");
  EXPECT_EQ(Dlg->SelectedSubArray(), Array().SubArray(2));
  EXPECT_EQ(Dlg->TreeModel()->rowCount(), 2);
  // A note typed in the summary window beside the dialog is the variant's and stays after Cancel.
  tarvik_testing::Press(Dlg->OverviewButton());
  ASSERT_TRUE(TSummaryForm::IsVisible());
  TSummaryForm::ShowVariantNotes(Dlg.get());
  TSummaryForm* summary = TSummaryForm::Instance();
  ASSERT_NE(summary, nullptr);
  summary->VariantNotesEdit()->setFocus();
  QTest::keyClicks(summary->VariantNotesEdit(), QStringLiteral("Roof survey"));
  QTRY_VERIFY(!Variant->UserTextNotebook.empty());
  const std::vector<std::string> notes = Variant->UserTextNotebook;
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Variant->UserTextNotebook, notes);
  Variant->UserTextNotebook.clear();
  EXPECT_EQ(Written("After.VC0"), before);
}

TEST_F(GridSystemFormTest, OkFlagsTheVariantOnlyWhenTheArrayChanged) {
  ASSERT_NO_FATAL_FAILURE(Open());
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_FALSE(Dlg->Changed());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("SubArrayNameEdit"), QStringLiteral("South roof")));
  QTRY_COMPARE(Array().SubArray(1)->Comment, std::string("South roof"));
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_TRUE(Dlg->Changed());
  EXPECT_EQ(Array().SubArray(1)->Comment, "South roof");
}

// Inverters with auxiliary losses, and a sub-array that was not there at opening: at OK the user is told to
// review the auxiliary losses. OK without a change says nothing.
TEST_F(GridSystemFormTest, OkOverOtherInvertersTellsToReviewTheirAuxiliaryLosses) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NE(Array().SubArray(1)->Inverter, nullptr);
  Array().SubArray(1)->Inverter->Aux_Loss = 20;  // W
  tarvik_testing::TMessageHook hook;
  // The system's notice comes through the program's message boxes, as in the desktop program.
  TQtUiBridge bridge;
  SetUiBridge(&bridge);
  struct TBridgeOff {
    ~TBridgeOff() { SetUiBridge(nullptr); }
  } bridgeOff;
  QStringList boxes;
  const auto answerBoxes = [&boxes] {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [&boxes, timer] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->text();
        box->accept();
      }
      if (QApplication::activeModalWidget() == nullptr) timer->deleteLater();
    });
    timer->start(20);
  };
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  answerBoxes();
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QStringLiteral(" | ")).toStdString();
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  tarvik_testing::Press(ToolButton(Dlg->AddAction()));
  ASSERT_EQ(Array().NSubArrays(), 2);
  answerBoxes();
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  QTRY_VERIFY(!Dlg->isVisible());
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(QString::fromStdString(T("Auxiliaries")), Qt::CaseInsensitive)) << boxes[0].toStdString();
}

// A closing check that only warns closes the dialog after telling it, for information, under "Warning".
TEST_F(GridSystemFormTest, AWarningOfTheClosingCheckIsToldAndTheDialogCloses) {
  ASSERT_NO_FATAL_FAILURE(Open());
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  // The first series count, down from the demo's 15, whose check is a warning only.
  int series = 0;
  for (int n = 14; n >= 5 && series == 0; --n) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NModSerieEdit"), QString::number(n)));
    QTRY_COMPARE(Array().SubArray(1)->NModSerie, n);
    if (Variant->VerifSystem({}, ecNone).GetSeverity() == esWarning) series = n;
  }
  ASSERT_GT(series, 0) << "no series count gives a warning only";
  const int before = hook.Count();
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  EXPECT_FALSE(Dlg->isVisible());
  ASSERT_GT(hook.Count(), before);
  const TUiMessage& told = hook.Messages()[static_cast<size_t>(before)];
  EXPECT_EQ(told.Kind, tUiMessageKind::Tell);
  EXPECT_EQ(told.Caption, UiText("Warning", toCapital));
  EXPECT_EQ(told.Type, mtInformation);
}

TEST_F(GridSystemFormTest, AFatalSystemErrorAsksBeforeClosing) {
  ASSERT_NO_FATAL_FAILURE(Open());
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  // 40 modules in series: far above the inverter's 1000 V.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NModSerieEdit"), QStringLiteral("40")));
  QTRY_COMPARE(Array().SubArray(1)->NModSerie, 40);
  EXPECT_TRUE(Dlg->SeriesRangeLabel()->styleSheet().contains(QStringLiteral("ff0000")));
  EXPECT_TRUE(Dlg->WarningLabel()->styleSheet().contains(QStringLiteral("ff0000")))
      << Dlg->WarningLabel()->styleSheet().toStdString();
  hook.AnswerNext(false);
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  EXPECT_TRUE(Dlg->isVisible());
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.Messages()[0].Kind, tUiMessageKind::Ask);
  EXPECT_EQ(hook.Messages()[0].Caption, UiText("Error", toCapital));
  hook.AnswerNext(true);
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Array().SubArray(1)->NModSerie, 40);
}

TEST_F(GridSystemFormTest, TheDiagramButtonShowsOneCircuitWindowThatGoesWithTheDialog) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  ASSERT_TRUE(Dlg->CircuitButton()->isEnabled()) << Dlg->CircuitButton()->toolTip().toStdString();
  tarvik_testing::Press(Dlg->CircuitButton());
  tarvik_testing::Press(Dlg->CircuitButton());
  TSystemCircuitForm* w = TSystemCircuitForm::Instance();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  int windows = 0;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (dynamic_cast<TSystemCircuitForm*>(t) != nullptr) ++windows;
  EXPECT_EQ(windows, 1);
  Dlg->reject();
  Dlg.reset();
  EXPECT_EQ(TSystemCircuitForm::Instance(), nullptr);
}

TEST_F(GridSystemFormTest, TheModuleOpenButtonShowsTheSubArraysModuleAndItsCancelChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const std::string before = Written("BeforeOpen.VC0");
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QTRY_VERIFY(dynamic_cast<TPVModuleForm*>(QApplication::activeModalWidget()) != nullptr);
    auto* m = dynamic_cast<TPVModuleForm*>(QApplication::activeModalWidget());
    QTRY_VERIFY(m->FormReady());
    shown = true;
    m->reject();
  });
  tarvik_testing::Press(Dlg->ModuleOpenButton());
  EXPECT_TRUE(shown);
  EXPECT_EQ(Array().SubArray(1)->NomFPann, "Tarvik_TarvikDemo400M.pan");
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
  EXPECT_EQ(Written("AfterOpen.VC0"), before);
}

TEST_F(GridSystemFormTest, TheCommandLinesProposalsAreTheDialogsDefaults) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  const std::vector<TSizingProposal> p = GridSizingProposals(Array());
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].NModSerie, static_cast<int>(Dlg->Defaults().NModSerie));
  EXPECT_EQ(p[0].NStringCh, static_cast<int>(Dlg->Defaults().NModParall));
  EXPECT_DOUBLE_EQ(p[0].NInverter, Dlg->Defaults().NInverter);
  // The demo is sized as proposed: 15 x 1 on one inverter, 6 kWp.
  EXPECT_EQ(p[0].NModSerie, 15);
  EXPECT_EQ(p[0].NStringCh, 1);
  EXPECT_NEAR(p[0].PNomKWp, 6.0, 1e-9);
}

TEST_F(GridSystemFormTest, OptimizerFitnessOnACopyOfTheSubArray) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  const uint32_t calcul = s.Calcul;
  TOptimizer se;
  se.OptimizType = opSolarEdge;
  // A SolarEdge optimizer off a SolarEdge inverter: no statement.
  EXPECT_EQ(OptimizerFitness(s, &se, {}), kFitWhite);
  // An element that could not be read is graded by its reading.
  tErrorRec read;
  read.SetError(efOPT_PNomPV_GT_PNomConv, {}, "");
  EXPECT_EQ(OptimizerFitness(s, nullptr, read), kFitRed);
  // The sub-array itself is not changed by the trial.
  TOptimizer tigo;
  tigo.OptimizType = opTigo;
  (void)OptimizerFitness(s, &tigo, {});
  EXPECT_EQ(s.Calcul, calcul);
  EXPECT_EQ(s.Optimizer, nullptr);
}

TEST_F(GridSystemFormTest, TwoOrientationsInOneSubArrayShareItsStrings) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TPlanCapteurs& plane = *Variant->GetPlanCapteurs();
  ChangeFieldType(plane, ftMultiOrient);
  plane.NOrient = 2;
  plane.InclPlMulti[1] = plane.InclPlMulti[2] = 30 * std::numbers::pi / 180;
  plane.AzimPlMulti[1] = -90 * std::numbers::pi / 180;
  plane.AzimPlMulti[2] = 90 * std::numbers::pi / 180;
  TSubArray& s = *Array().SubArray(1);
  s.NStringCh = 12;
  const std::string before = Written("BeforeMixed.VC0");
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* orient = Dlg->findChild<QComboBox*>(QStringLiteral("OrientComboB"));
  ASSERT_NE(orient, nullptr);
  ASSERT_EQ(orient->count(), 3);
  EXPECT_EQ(orient->itemText(2), QStringLiteral("Mixed #1 and #2"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(orient, 2));
  QTRY_VERIFY(s.IsMixedOrientation());
  EXPECT_EQ(s.NoOrientation, 1);  // the stored number; the mixed item stands for both
  EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("AzimutVLabel"))->text(), QStringLiteral("-90° / 90°"));
  // The plane's kind beside the choice; each edit captioned by its orientation.
  auto* kind = Dlg->findChild<QLabel*>(QStringLiteral("OrientVLabel"));
  EXPECT_TRUE(kind->isVisible());
  EXPECT_EQ(kind->text().toStdString(), FieldTypeText(ftMultiOrient));
  EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("MixedOrient1DescLabel"))->text(), UiText("GsOrient_Short") + QStringLiteral(" #1"));
  EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("MixedOrient2DescLabel"))->text(), QStringLiteral("#2"));
  // Every refresh gives the normal cursor back.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // 4 strings to orientation 2 leave 8 to orientation 1.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("MixedOrient2Edit"), QStringLiteral("4")));
  QTRY_COMPARE(s.NStrOrient1, 8);
  tarvik_testing::TMessageHook hook;
  // All the strings, or more, to one orientation: refused, the sharing stays; all but one is taken.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("MixedOrient1Edit"), QStringLiteral("12")));
  QTest::qWait(0);
  EXPECT_EQ(s.NStrOrient1, 8);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("MixedOrient2Edit"), QStringLiteral("40")));
  QTest::qWait(0);
  EXPECT_EQ(s.NStrOrient1, 8);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("MixedOrient1Edit"), QStringLiteral("11")));
  QTRY_COMPARE(s.NStrOrient1, 11);
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
  EXPECT_EQ(Written("AfterMixed.VC0"), before);
}

TEST_F(GridSystemFormTest, OptimizersSwitchedOffAreOfferedAgainWhenSwitchedOn) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  TSubArray& s = *Array().SubArray(1);
  auto* use = Dlg->findChild<QCheckBox*>(QStringLiteral("UseOptimizerCheckB"));
  ASSERT_NE(use, nullptr);
  tarvik_testing::Press(use);
  QTRY_VERIFY(s.UsesOptimizer());
  QComboBox* combo = Dlg->OptimizerCombo();
  ASSERT_TRUE(combo->isVisible());
  int row = -1;
  for (int r = 0; r < combo->count() && row < 0; ++r)
    if (combo->itemData(r).toInt() > 0) row = r;
  if (row < 0) GTEST_SKIP() << "no optimizer in the workspace's list";
  EXPECT_EQ(Dlg->findChild<QPushButton*>(QStringLiteral("DCConverterOpenBtn"))->property("status").toInt(),
            static_cast<int>(tStatusPicture::GreenOff));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(combo, row));
  QTRY_VERIFY(s.Optimizer != nullptr);
  // The optimizer's own check on its button.
  EXPECT_NE(Dlg->findChild<QPushButton*>(QStringLiteral("DCConverterOpenBtn"))->property("status").toInt(),
            static_cast<int>(tStatusPicture::GreenOff));
  const std::string model = s.Optimizer->Commercial->Model;
  // Off: the optimizer goes, the inverter's inputs count again.
  tarvik_testing::Press(use);
  QTRY_VERIFY(!s.UsesOptimizer());
  EXPECT_EQ(s.Optimizer, nullptr);
  EXPECT_TRUE(s.NomFOptimizer.empty());
  EXPECT_EQ(s.OptimizerType, opNone);
  // On again: the same model is chosen at once.
  tarvik_testing::Press(use);
  QTRY_VERIFY(s.Optimizer != nullptr);
  EXPECT_EQ(s.Optimizer->Commercial->Model, model);
}

// The optimizer list is told whether the module has four sub-modules (bit 7 of its sort option), its sort key kept.
TEST_F(GridSystemFormTest, TheOptimizerListKnowsAModuleOfFourSubModules) {
  for (const int diodes : {4, 3}) {
    SCOPED_TRACE(diodes);
    ASSERT_NO_FATAL_FAILURE(Open());
    TSubArray& s = *Array().SubArray(1);
    ASSERT_NE(s.PVModule, nullptr);
    s.PVModule->NDiode = diodes;
    ASSERT_NO_FATAL_FAILURE(ShowDialog());
    auto* use = Dlg->findChild<QCheckBox*>(QStringLiteral("UseOptimizerCheckB"));
    ASSERT_NE(use, nullptr);
    tarvik_testing::Press(use);
    QTRY_VERIFY(s.UsesOptimizer());
    TListeObjetsPV* list = DatabaseListOfType(pvDCConverter);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ((list->TriOption & kOptimizerListFourSubModules) != 0, diodes == 4);
    EXPECT_EQ(list->NoColTri_FromTriOption(), std::max(list->TriOption & 0x7F, 1));
    Dlg->reject();
    Dlg.reset();
    Window.reset();
  }
}

TEST_F(GridSystemFormTest, ASubArrayWithoutInverterIsShownWithItsSizingOff) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  s.NomFInverter.clear();
  s.Inverter.reset();
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* sizing = Dlg->findChild<QLineEdit*>(QStringLiteral("NModSerieEdit"));
  ASSERT_NE(sizing, nullptr);
  EXPECT_FALSE(sizing->isEnabled());
  EXPECT_FALSE(Dlg->findChild<QPushButton*>(QStringLiteral("InverterOpenBtn"))->isEnabled());
  EXPECT_FALSE(Dlg->WarningLabel()->text().isEmpty());  // the check asks for an inverter
  // Presizing without an inverter proposes nothing and changes no count.
  tarvik_testing::Press(*Dlg, QStringLiteral("PlannedPowerRadioB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("PlannedPowerEdit"), QStringLiteral("10")));
  QTRY_COMPARE(s.PNomSizing, 10.0);
  EXPECT_EQ(s.NModSerie, 15);
  EXPECT_EQ(s.NStringCh, 1);
}

// The strings of two orientations are shared out whether or not an inverter is chosen yet.
TEST_F(GridSystemFormTest, TwoOrientationsWithoutInverterOfferTheirSharing) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TPlanCapteurs& plane = *Variant->GetPlanCapteurs();
  ChangeFieldType(plane, ftMultiOrient);
  plane.NOrient = 2;
  TSubArray& s = *Array().SubArray(1);
  s.NStringCh = 4;
  s.SetMixedOrientation(true);
  s.NomFInverter.clear();
  s.Inverter.reset();
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* sharing = Dlg->findChild<QPushButton*>(QStringLiteral("PowerSharingBtn"));
  ASSERT_NE(sharing, nullptr);
  EXPECT_TRUE(sharing->isVisible());
  EXPECT_EQ(sharing->text(), UiText("GsOrientDistrib", toCapital));
}

TEST_F(GridSystemFormTest, HelpOpensTheDialogsTopic) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  tarvik_testing::Press(*Dlg, QStringLiteral("HelpBtn"));
  QTRY_VERIFY(THelpWindow::Existing() != nullptr && THelpWindow::Existing()->isVisible());
  EXPECT_EQ(THelpWindow::Instance().Topic(), kGridSystemHelpTopic);
  EXPECT_EQ(THelpWindow::Instance().Browser()->documentTitle(), QStringLiteral("Grid system"));
  THelpWindow::Instance().close();
}

TEST_F(GridSystemFormTest, InverterColoursAreAskedOncePerCandidate) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  TGridComponentChoice* inv = Dlg->InverterChoice();
  ASSERT_NE(inv, nullptr);
  QComboBox* combo = Dlg->InverterCombo();
  ASSERT_GT(combo->count(), 0);
  int asked = 0;
  inv->SetFitness([&](int aNo) {
    ++asked;
    return aNo % 2 == 0 ? kFitGreen : kFitRed;
  });
  const int first = asked;
  EXPECT_GT(first, 0);
  // Shown again (a refresh, another manufacturer and back): no candidate is asked twice.
  Dlg->StoreVariables();
  inv->ApplyColours();
  EXPECT_EQ(asked, first);
  for (int r = 0; r < combo->count(); ++r) {
    const int no = combo->itemData(r).toInt();
    if (no <= 0) continue;
    const QColor c = combo->itemData(r, Qt::BackgroundRole).value<QColor>();
    // $B0FFB0 is RGB(176, 255, 176), $B0B0FF RGB(255, 176, 176).
    EXPECT_EQ(c, no % 2 == 0 ? QColor(176, 255, 176) : QColor(255, 176, 176)) << r;
  }
}

// Months in three columns of four: the keys stay in the block.
TEST(GridSystemRules, ArrowKeysOfTheMonthlyEdits) {
  const struct {
    int Month;
    TMonthArrows Ids;
  } cases[] = {{1, {0, 0, 105, 102}},      {4, {0, 103, 108, 0}},    {5, {101, 0, 109, 106}},
               {8, {104, 107, 112, 0}},    {9, {105, 0, 0, 110}},    {12, {108, 111, 0, 0}},
               {0, {0, 0, 0, 0}},          {13, {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    const TMonthArrows a = MonthGridArrows(101, c.Month);
    EXPECT_EQ(a.Left, c.Ids.Left) << c.Month;
    EXPECT_EQ(a.Up, c.Ids.Up) << c.Month;
    EXPECT_EQ(a.Right, c.Ids.Right) << c.Month;
    EXPECT_EQ(a.Down, c.Ids.Down) << c.Month;
  }
}

TEST(GridSystemRules, TheBitClearedForACheckComesBackWhateverTheCheckDoes) {
  uint32_t word = (1u << 24) | 5u;
  bool seenCleared = false;
  RunWithBitCleared(word, 24, [&] {
    seenCleared = (word & (1u << 24)) == 0;
    return tErrorRec{};
  });
  EXPECT_TRUE(seenCleared);
  EXPECT_EQ(word, (1u << 24) | 5u);
  // A check that throws: the bit is set again all the same.
  EXPECT_THROW(RunWithBitCleared(word, 24, []() -> tErrorRec { throw std::runtime_error("check failed"); }),
               std::runtime_error);
  EXPECT_EQ(word, (1u << 24) | 5u);
  // A bit that was clear stays clear.
  word = 5u;
  RunWithBitCleared(word, 24, [] { return tErrorRec{}; });
  EXPECT_EQ(word, 5u);
}

// The vendor lists are array parts: the inverters are graded through them by the vendors' pairing rules.
TEST_F(GridSystemFormTest, HuaweiOptimizersGradeTheInvertersByTheVendorsRules) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(GiveHuaweiOptimizers());
  TSubArray& s = *Array().SubArray(1);
  EXPECT_EQ(InverterFitness(s, "Huawei", "SUN2000-5KTL-L1"), kFitGreen);
  EXPECT_EQ(InverterFitness(s, "Generic", "Grid 5 kW 1 MPPT"), kFitOrange);
  // A Tigo optimizer: no rules speak, no colour.
  s.OptimizerType = opTigo;
  EXPECT_EQ(InverterFitness(s, "Huawei", "SUN2000-5KTL-L1"), kFitWhite);
}

// Sungrow optimizers grade the inverters by the rules file of the data folder: a pair it lists green, a Sungrow
// inverter it does not list orange, another maker's inverter no statement.
TEST_F(GridSystemFormTest, SungrowOptimizersGradeTheInvertersByTheRulesFile) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TMainArray& a = Array();
  TSubArray& s = *a.SubArray(1);
  s.SetCalculBit(sa_bits::kOptimizer, true);
  s.Optimizer = std::make_unique<TOptimizer>();
  s.Optimizer->OptimizType = opSungrow;
  s.Optimizer->Commercial->Manufacturer = "Sungrow";
  s.Optimizer->Commercial->Model = "SP600S";
  s.OptimizerType = opSungrow;
  ASSERT_TRUE(GradesInverters(s));
  // "SG3.0RS;SP600S;..." is a line of Sungrow_Rules.csv.
  EXPECT_EQ(InverterFitness(s, "Sungrow", "SG3.0RS"), kFitGreen);
  EXPECT_EQ(InverterFitness(s, "Sungrow", "SG999XX"), kFitOrange);
  EXPECT_EQ(InverterFitness(s, "Generic", "Grid 5 kW 1 MPPT"), kFitWhite);
}

// The line under the optimizer list: what is missing for the pairing, then the optimizer's kind.
TEST_F(GridSystemFormTest, TheOptimizerLineSaysWhatThePairingLacksAndTheOptimizersKind) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  ASSERT_NE(s.Inverter, nullptr);
  ASSERT_FALSE(s.IsSolarEdgeInv());
  s.SetCalculBit(sa_bits::kOptimizer, true);
  s.NomFOptimizer.clear();
  s.Optimizer.reset();
  EXPECT_EQ(OptimizerInfoText(s).Text, T("PleaseChooseOptimizer"));
  EXPECT_EQ(OptimizerInfoText(s).Rgb, 0xFF0000u);
  s.NomFOptimizer = "Chosen.OND";
  s.Optimizer = std::make_unique<TOptimizer>(&s);
  // A SolarEdge optimizer on another maker's inverter.
  s.Optimizer->OptimizType = s.OptimizerType = opSolarEdge;
  EXPECT_EQ(OptimizerInfoText(s).Text, T("SEOptNeedsSEInverter"));
  // A Tigo optimizer clipping its output at 60 V, one per module.
  s.Optimizer->OptimizType = s.OptimizerType = opTigo;
  s.Optimizer->Converter->VOutMax = 60;
  EXPECT_TRUE(OptimizerInfoText(s).Text.empty());
  s.Optimizer->SetCalculBit(kOptBitVoltageClipping, true);
  const TOptimizerInfo clip = OptimizerInfoText(s);
  EXPECT_EQ(clip.Text, T("OptimizerVoutClipping") + " = 60.0 V");
  EXPECT_EQ(clip.Rgb, 0x800000u);
  s.Optimizer->OptimizType = s.OptimizerType = opSungrow;
  EXPECT_EQ(OptimizerInfoText(s).Text, T("SungrowOptimizer"));
  EXPECT_EQ(OptimizerInfoText(s).Rgb, 0x8000FFu);
}

// The inverters' count says what it counts: inverters, MPPT inputs, or for the SolarEdge architecture the
// inverters this sub-array takes part in.
TEST_F(GridSystemFormTest, TheInvertersCountSaysWhatItCounts) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* label = Dlg->findChild<QLabel*>(QStringLiteral("NInverterLabel"));
  ASSERT_NE(label, nullptr);
  ASSERT_FALSE(Array().SubArray(1)->UsesMultiMPPT());
  EXPECT_EQ(label->text(), UiText("GsNbOfInverters", toCapital));
  const auto power = [&] { return Dlg->findChild<QLabel*>(QStringLiteral("InvPowerVLabel"))->text(); };
  EXPECT_TRUE(power().startsWith(UiText("GsGlobalInverterPower", toCapital))) << power().toStdString();
  Dlg->reject();  // gives back the array as it was: new sub-array objects
  Dlg.reset();
  TSubArray& s = *Array().SubArray(1);
  s.SetCalculBit(sa_bits::kOptimizer, true);
  s.NomFOptimizer = "Chosen.OND";
  s.Optimizer = std::make_unique<TOptimizer>(&s);
  s.Optimizer->OptimizType = s.OptimizerType = opSolarEdge;
  ASSERT_TRUE(s.IsSolarEdge());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  label = Dlg->findChild<QLabel*>(QStringLiteral("NInverterLabel"));
  ASSERT_TRUE(Array().SubArray(1)->IsSolarEdge());
  EXPECT_EQ(label->text(), UiText("GsNbConcernedInverters", toCapital));
  // The power the SolarEdge sub-array takes of its inverters.
  EXPECT_TRUE(power().startsWith(UiText("GsInverterPowerUsed", toCapital))) << power().toStdString();
}

// The inverters' default box: offered only with both the module and the inverter named, and not on a SolarEdge
// inverter (its count is of the inverters the sub-array takes part in), whatever the optimizers.
TEST_F(GridSystemFormTest, TheInvertersDefaultBoxNeedsBothFilesAndNoSolarEdgeInverter) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  s.NomFPann.clear();
  s.PVModule.reset();
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* box = Dlg->findChild<QCheckBox*>(QStringLiteral("NInverterCheckB"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_FALSE(box->isEnabled());
  Dlg->reject();
  Dlg.reset();
  TSubArray& se = *Array().SubArray(1);
  ASSERT_NE(se.Inverter, nullptr);
  se.Inverter->Commercial->Remarks.push_back("SolarEdge architecture");
  ASSERT_TRUE(se.IsSolarEdgeInv() && !se.IsSolarEdge());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  box = Dlg->findChild<QCheckBox*>(QStringLiteral("NInverterCheckB"));
  EXPECT_FALSE(box->isVisible());
  const QString power = Dlg->findChild<QLabel*>(QStringLiteral("InvPowerVLabel"))->text();
  EXPECT_TRUE(power.startsWith(UiText("GsInverterPowerUsed", toCapital))) << power.toStdString();
  // The count's arrows take the count's hint.
  EXPECT_EQ(Dlg->findChild<QWidget*>(QStringLiteral("NInverterUpDown"))->toolTip(), Edit("NInverterEdit")->toolTip());
}

// An inverter with two unbalanced inputs: the user picks the input the sub-array takes, and its AC power share
// follows the input; the multi-MPPT box is not offered (the inputs are always used apart).
TEST_F(GridSystemFormTest, AnUnbalancedInverterAsksWhichInputTheSubArrayTakes) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  ASSERT_NE(s.Inverter, nullptr);
  s.Inverter->SetMultiMPPT(true);
  s.Inverter->SetUnbalanced(true);
  s.Inverter->NbMPPT = 2;
  s.SetMainInput(true);
  s.Inverter->ConverterEff.reset();
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  ASSERT_TRUE(Dlg->MainInputRadio()->isVisible());
  EXPECT_TRUE(Dlg->MainInputRadio()->isChecked());
  EXPECT_FALSE(Dlg->findChild<QCheckBox*>(QStringLiteral("UseMultiMPPTCheckB"))->isVisible());
  ASSERT_TRUE(Dlg->SecondInputRadio()->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Dlg->SecondInputRadio()));
  QTRY_VERIFY(!s.UsesMainInput());
  TSubArray expected(&Array());
  expected.CopyInstTyped(s);
  expected.SetPNomAC_InMPPT_Default();
  EXPECT_DOUBLE_EQ(s.PNomAC_InMPPT, expected.PNomAC_InMPPT);
  // Cancel too gives the inputs their converters.
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
  ASSERT_NE(Array().SubArray(1)->Inverter, nullptr);
  EXPECT_NE(Array().SubArray(1)->Inverter->ConverterEff, nullptr);
}

TEST(GridSystemRules, ThePowerSharingPictureFollowsTheArraysSharingState) {
  const struct {
    int state;
    tStatusPicture picture;
  } cases[] = {{-1, tStatusPicture::Red},     {0, tStatusPicture::GreenOff}, {1, tStatusPicture::GreenOff},
               {2, tStatusPicture::GreenOff}, {3, tStatusPicture::GreenOff}, {4, tStatusPicture::GreenOn},
               {5, tStatusPicture::Orange},   {6, tStatusPicture::GreenOn}};
  for (const auto& c : cases) EXPECT_EQ(PowerSharingPicture(c.state), c.picture) << c.state;
}

TEST(GridSystemRules, SlavesStayWithinTheGroupOfTheSubArraysInverters) {
  const struct {
    tMasterSlave kind;
    bool multiMPPT;
    int32_t inverters, slaves;
    bool shown;
    int32_t kept;
  } cases[] = {{msMasterSlave, false, 5, 7, true, 4},  // five inverters: at most four slaves
               {msMaster, false, 3, 2, true, 2},
               {msSlave, false, 1, 3, true, 0},
               {msMasterSlave, true, 5, 2, false, 0},  // a multi-MPPT inverter has no slaves
               {msNo_M_S, false, 5, 2, false, 0}};
  for (const auto& c : cases) {
    TGridInverter inv;
    inv.MasterSlave = c.kind;
    inv.SetMultiMPPT(c.multiMPPT);
    const TSlaveCount n = SlaveCount(&inv, c.inverters, c.slaves);
    EXPECT_EQ(n.Shown, c.shown) << static_cast<int>(c.kind) << " " << c.inverters;
    EXPECT_EQ(n.NInvSlave, c.kept) << static_cast<int>(c.kind) << " " << c.inverters;
  }
  // Without an inverter the count is left as it is.
  EXPECT_EQ(SlaveCount(nullptr, 5, 3).NInvSlave, 3);
  EXPECT_FALSE(SlaveCount(nullptr, 5, 3).Shown);
}

// The bifacial button tells the model's check, which also asks that a 2D model be chosen.
// The bifacial button grades the array's model; a module with no rear side takes the model away.
TEST_F(GridSystemFormTest, TheBifacialButtonAsksForATwoDimensionalModel) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  ASSERT_NE(s.PVModule, nullptr);
  s.PVModule->SetCalculBit(kPVMBiFacial, true);
  auto b = std::make_unique<TBiFacial>(&Array());
  b->fBifacialModelKind = bmTracking3D;
  TBiFacial* bifi = b.get();
  Array().BiFacial = std::move(b);
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* button = Dlg->findChild<QPushButton*>(QStringLiteral("BifacialBtn"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->toolTip().toStdString(), GetErrorMessage(efBIF_ModelNotDefined));
  EXPECT_NE(button->property("status").toInt(), static_cast<int>(tStatusPicture::GreenOn));
  // With a planned power the count of modules needed gives its place to the button.
  tarvik_testing::Press(*Dlg, QStringLiteral("PlannedPowerRadioB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("PlannedPowerEdit"), QStringLiteral("10")));
  QTRY_VERIFY(s.UsesPlannedPower());
  auto* needed = Dlg->findChild<QLabel*>(QStringLiteral("ModNeededVLabel"));
  EXPECT_FALSE(needed->isVisible());
  EXPECT_EQ(bifi->BifacialModelKind(), bmTracking3D);
  s.PVModule->SetCalculBit(kPVMBiFacial, false);
  Dlg->StoreVariables();
  EXPECT_EQ(bifi->BifacialModelKind(), bmNotUsed);
  EXPECT_FALSE(button->isVisible());
  EXPECT_TRUE(needed->isVisible());
  EXPECT_EQ(button->property("status").toInt(), static_cast<int>(tStatusPicture::GreenOff));
}

// A bifacial model chosen flags the array, even when the bifacial dialog is left by Cancel.
TEST_F(GridSystemFormTest, ABifacialModelFlagsTheArrayWhateverClosesItsDialog) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Array().SubArray(1)->PVModule->SetCalculBit(kPVMBiFacial, true);
  auto b = std::make_unique<TBiFacial>(&Array());
  b->fBifacialModelKind = bmTracking3D;
  Array().BiFacial = std::move(b);
  Array().SetCalculBit(ma_bits::kBiFacial, false);
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QTRY_VERIFY(dynamic_cast<TBifacialForm*>(QApplication::activeModalWidget()) != nullptr);
    auto* f = dynamic_cast<TBifacialForm*>(QApplication::activeModalWidget());
    QTRY_VERIFY(f->FormReady());
    shown = true;
    f->reject();
  });
  tarvik_testing::Press(*Dlg, QStringLiteral("BifacialBtn"));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Array().HasBiFacial());
}

// The inverter's and the module's kinds show beside them: a master-slave inverter asks for its slaves in place of
// the sharing state, limited to the group its inverters make; a bifacial module says so.
TEST_F(GridSystemFormTest, MasterSlaveInvertersAskForTheirSlavesAndModuleKindsShow) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  ASSERT_NE(s.Inverter, nullptr);
  ASSERT_NE(s.PVModule, nullptr);
  s.Inverter->SetMultiMPPT(false);
  s.Inverter->MasterSlave = msMasterSlave;
  s.SetMultiMPPT(false);
  s.PVModule->SetCalculBit(kPVMBiFacial, true);
  // A three-phase output for 60 Hz grids.
  ASSERT_NE(s.Inverter->Converter, nullptr);
  s.Inverter->Converter->MonoTri = coTri;
  s.Inverter->Converter->VOutConv = 480;
  s.Inverter->SetGridFrequency(0);
  s.Inverter->SetGridFrequency(2);
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("InverterInfoLabel"))->text().toStdString(),
            UiText("GsOutputVoltage", toCapital).toStdString() + " 480 V Tri 60Hz");
  EXPECT_TRUE(Dlg->findChild<QLabel*>(QStringLiteral("BifacialModuleLabel"))->isVisible());
  EXPECT_FALSE(Dlg->findChild<QLabel*>(QStringLiteral("ConcentratingLabel"))->isVisible());
  EXPECT_FALSE(Dlg->findChild<QLabel*>(QStringLiteral("ACModuleLabel"))->isVisible());
  ASSERT_TRUE(Dlg->SlaveEdit()->isVisible());
  EXPECT_FALSE(Dlg->PowerSharingLabel()->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NInverterEdit"), QStringLiteral("5")));
  QTRY_COMPARE(s.NInverter, 5);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->SlaveEdit(), QStringLiteral("7")));
  QTRY_COMPARE(s.NInvSlave, 4);
  EXPECT_EQ(Dlg->SlaveEdit()->text().trimmed(), QStringLiteral("4"));
  // An inverter of no master-slave kind: no slaves, the sharing state's row again.
  s.Inverter->MasterSlave = msNo_M_S;
  Dlg->StoreVariables();
  EXPECT_EQ(s.NInvSlave, 0);
  EXPECT_FALSE(Dlg->SlaveEdit()->isVisible());
  EXPECT_TRUE(Dlg->PowerSharingLabel()->isVisible());
}

// A SolarEdge optimizer is offered again only while the list keeps to SolarEdge's: switched off there, the list is
// opened to every maker and nothing is offered when they are switched on again.
TEST_F(GridSystemFormTest, AnOptimizerOfTheSolarEdgeListIsNotOfferedAgainOnAnOpenList) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  TSubArray& s = *Array().SubArray(1);
  auto* use = Dlg->findChild<QCheckBox*>(QStringLiteral("UseOptimizerCheckB"));
  tarvik_testing::Press(use);
  QTRY_VERIFY(s.UsesOptimizer());
  QComboBox* combo = Dlg->OptimizerCombo();
  // The shared list may stand on an optimizer already: another one is chosen.
  int row = -1;
  for (int r = 0; r < combo->count() && row < 0; ++r)
    if (combo->itemData(r).toInt() > 0 && r != combo->currentIndex()) row = r;
  if (row < 0) GTEST_SKIP() << "no optimizer in the workspace's list";
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(combo, row));
  QTRY_VERIFY(s.Optimizer != nullptr);
  // The list as a SolarEdge inverter leaves it: SolarEdge optimizers only.
  TListeComposants* list = Dlg->OptimizerChoice()->List();
  ASSERT_NE(list, nullptr);
  list->OptimizTypeL = opSolarEdge;
  tarvik_testing::Press(use);
  QTRY_VERIFY(!s.UsesOptimizer());
  EXPECT_EQ(list->OptimizTypeL, opNone);
  EXPECT_EQ(list->NoObjet, 0);
  tarvik_testing::Press(use);
  QTRY_VERIFY(s.UsesOptimizer());
  EXPECT_EQ(s.Optimizer, nullptr);
  EXPECT_TRUE(s.NomFOptimizer.empty());
}

TEST(GridSystemRules, StatusPicturesFollowTheCheck) {
  const struct {
    TErrorCode code;
    bool infoIsWarning;
    tStatusPicture picture;
  } cases[] = {{ecNone, true, tStatusPicture::GreenOn},
               {efOPT_PNomPV_GT_PNomConv, true, tStatusPicture::Red},
               {ewPAN_Area_NotDefined, false, tStatusPicture::Orange}};
  for (const auto& c : cases) {
    tErrorRec r;
    if (c.code != ecNone) r.SetError(c.code);
    EXPECT_EQ(StatusPictureOf(r, c.infoIsWarning), c.picture) << static_cast<int>(c.code);
  }
}

TEST(GridSystemRules, TheInverterKindShownIsTheLastThatApplies) {
  TGridInverter inv;
  EXPECT_TRUE(InverterKindText(inv, false).Text.empty());
  inv.SetBit(kInvBitStringInv, true);
  inv.NbInputs = 4;
  EXPECT_NE(InverterKindText(inv, false).Text.find('4'), std::string::npos);
  inv.SetMultiMPPT(true);
  inv.NbMPPT = 3;
  EXPECT_NE(InverterKindText(inv, false).Text.find("3 MPPT"), std::string::npos);
  inv.MasterSlave = msSlave;
  EXPECT_TRUE(InverterKindText(inv, false).Red);
  EXPECT_NE(InverterKindText(inv, false).Text.find(T("NotAllowedAsMaster")), std::string::npos);
  // A SolarEdge sub-array always says so.
  const TInverterKindText se = InverterKindText(inv, true);
  EXPECT_EQ(se.Text, T("SolarEdgeArchitecture", toCapital));
  EXPECT_FALSE(se.Red);
}

// The grid output after the inverter's voltage: its phases, then one frequency, else every other set as 50/60.
TEST(GridSystemRules, OutputKindAndFrequencyOfTheInverter) {
  struct TCase {
    tConvertOut kind;
    std::vector<int> frequencies;  // as SetGridFrequency adds them
    const char* text;
  };
  const TCase cases[] = {
      {coMono, {1}, "Mono 50Hz"},       {coTri, {2}, "Tri 60Hz"},        {coBi, {3}, "Bi 16 2/3 Hz"},
      {coTri, {1, 2}, "Tri 50/60Hz"},   {coMono, {1, 3}, "Mono 50/60Hz"}, {coTri, {}, "Tri 50/60Hz"},
  };
  for (const TCase& c : cases) {
    TGridInverter inv;
    inv.Converter->MonoTri = c.kind;
    inv.SetGridFrequency(0);
    for (int f : c.frequencies) inv.SetGridFrequency(f);
    EXPECT_EQ(OutputKindAndFrequency(inv), c.text);
  }
}

TEST(GridSystemRules, OptimizerRangeLabels) {
  EXPECT_EQ(OptSeriesRangeText(8, 25, 10).Text, "8 " + T("GsTo") + " 25");
  EXPECT_EQ(OptSeriesRangeText(8, 25, 26).Rgb, 0xFF0000u);
  EXPECT_EQ(OptSeriesRangeText(8, 25, 25).Rgb, 0x008000u);
  EXPECT_FALSE(OptSeriesRangeText(-9999, 25, 10).Visible);
  EXPECT_FALSE(OptSeriesRangeText(25, 8, 10).Visible);
  const struct {
    TOptStringsRange In;
    std::string Text;
    uint32_t Rgb;
  } strings[] = {
      {{.SerieMin = 8, .NOptSerie = 7, .Min = 1, .Max = 4, .Nom = 2, .Count = 2}, T("GsNotDef"), 0xFF8000},
      {{.SerieMin = -9999, .NOptSerie = 10, .Min = 1, .Max = 4, .Nom = 2, .Count = 2}, T("GsNotDef"), 0xFF8000},
      {{.SerieMin = 8, .NOptSerie = 10, .Min = 1, .Max = 4, .Nom = 2, .Count = 2}, T("1To2", {"1", "4"}), 0x008000},
      {{.SerieMin = 8, .NOptSerie = 10, .Min = 1, .Max = 4, .Nom = 2, .Count = 5}, T("1To2", {"1", "4"}), 0xFF8000},
      {{.SerieMin = 8, .NOptSerie = 10, .Min = 3, .Max = 3, .Nom = 3, .Count = 3}, T("Nominal", toCapital) + " 3", 0x008000},
      {{.Huawei = true, .SerieMin = 8, .NOptSerie = 10, .Min = 1, .Max = 4, .Nom = 2, .Count = 2}, T("Nominal", toCapital) + " 2", 0x008000},
      {{.PlannedSE = true, .SerieMin = 8, .NOptSerie = 10, .Min = 1, .Max = 4, .Nom = 2, .Count = 2}, T("GsPlanned") + " 2", 0x008000},
  };
  for (const auto& c : strings) {
    const TRangeText t = OptStringsRangeText(c.In);
    EXPECT_EQ(t.Text, c.Text);
    EXPECT_EQ(t.Rgb, c.Rgb) << c.Text;
  }
}

TEST(GridSystemRules, RangeLabels) {
  const struct {
    int min, max, count;
    bool visible;
    uint32_t rgb;
  } series[] = {{5, 18, 15, true, 0x008000}, {5, 18, 19, true, 0xFF0000}, {5, 18, 4, true, 0xFF0000},
                {-9999, 18, 15, false, 0}, {18, 5, 15, false, 0}, {7, 7, 7, true, 0x008000}};
  for (const auto& c : series) {
    const TRangeText t = SeriesRangeText(c.min, c.max, c.count);
    EXPECT_EQ(t.Visible, c.visible) << c.min << ".." << c.max;
    if (c.visible) {
      EXPECT_EQ(t.Rgb, c.rgb) << c.count;
    }
  }
  EXPECT_NE(SeriesRangeText(7, 7, 7).Text.find('7'), std::string::npos);
  // Strings only while the series count is within half the least and one and a half times the most.
  EXPECT_TRUE(StringsRangeText(2, 4, 3, 15, 5, 18).Visible);
  EXPECT_FALSE(StringsRangeText(2, 4, 3, 28, 5, 18).Visible);
  EXPECT_EQ(StringsRangeText(2, 4, 5, 15, 5, 18).Rgb, 0xFF8000u);
}

// A SolarEdge roof whose inverters hold fewer strings than the sub-array declares: the strings button's hint
// gives the check's finding and its advice for the dialog, to open the SolarEdge strings tool.
TEST_F(GridSystemFormTest, TheStringsHintGivesTheVendorChecksAdviceForTheDialog) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TMainArray& a = Array();
  TSubArray* sa = a.SubArray(1);
  sa->SetSolarEdge(true);
  sa->OptimizerType = opSolarEdge;
  sa->NOptSerie = 10;
  sa->NStringCh = 3;
  sa->NInverter = 2;
  if (!a.SEInverterList) a.SEInverterList = CreateArrayPart(apSEInverterList, &a);
  TSEInverterList* list = a.SEInverterList->SEList();
  ASSERT_NE(list, nullptr);
  list->ClearList();
  for (int k = 0; k < 2; ++k) list->AppendInverter(1)->NoSAStringsList = {1};
  list->NStringMax = 4;
  list->SEInvListChecked = false;
  const TStatusHint h = StringsConfigStatus(a, 1);
  EXPECT_NE(h.Hint.find(T("SEOpenSolarEdgeStringsTool")), std::string::npos) << h.Hint;
}

// A SolarEdge roof: the vendor's strings dialog opens from the grid dialog; its Cancel gives the array back with
// sub-arrays made anew, and the grid dialog goes on editing the array's own sub-array, not a freed one.
TEST_F(GridSystemFormTest, AfterTheVendorStringsDialogTheDialogEditsTheArraysOwnSubArray) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TMainArray& a = Array();
  TSubArray* sa = a.SubArray(1);
  sa->SetSolarEdge(true);
  sa->OptimizerType = opSolarEdge;
  sa->NOptSerie = 10;
  sa->NStringCh = 3;
  sa->NInverter = 3;
  if (!a.SEInverterList) a.SEInverterList = CreateArrayPart(apSEInverterList, &a);
  ASSERT_NE(a.SEInverterList->SEList(), nullptr);
  TSEInverterList* list = a.SEInverterList->SEList();
  list->ClearList();
  for (int k = 0; k < 3; ++k) list->AppendInverter(1)->NoSAStringsList = {1};
  list->NStringMax = 4;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  ASSERT_TRUE(Dlg->StringsConfigButton()->isVisible());
  // The strings button tells what the vendor check finds: nothing here.
  const QString hint = Dlg->StringsConfigButton()->toolTip();
  EXPECT_TRUE(hint.startsWith(UiText("SolarEdgeHint") + QStringLiteral("\n\n"))) << hint.toStdString();
  EXPECT_EQ(Dlg->StringsConfigButton()->property("status").toInt(), static_cast<int>(tStatusPicture::GreenOn));
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QTRY_VERIFY(dynamic_cast<TSEInverterDefForm*>(QApplication::activeModalWidget()) != nullptr);
    auto* se = dynamic_cast<TSEInverterDefForm*>(QApplication::activeModalWidget());
    QTRY_VERIFY(se->FormReady());
    shown = true;
    se->reject();
  });
  tarvik_testing::Press(Dlg->StringsConfigButton());
  EXPECT_TRUE(shown);
  EXPECT_EQ(Dlg->SelectedSubArray(), a.SubArray(1));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NPowerBoxParallEdit"), QStringLiteral("4")));
  QTRY_COMPARE(a.SubArray(1)->NStringCh, 4);
}

// An optimizer of the sub-array made by hand (not read from a file): its kind, its inputs, and converter limits
// that leave the power as the only bound at the input: 1.2 kW takes three of the demo's 400 W modules.
void GiveHandMadeOptimizer(TSubArray& s, tOptimizerType aKind, int aInputs) {
  s.SetCalculBit(sa_bits::kOptimizer, true);
  s.NomFOptimizer = "HandMade.OND";
  s.Optimizer = std::make_unique<TOptimizer>(&s);
  s.Optimizer->OptimizType = s.OptimizerType = aKind;
  s.Optimizer->CnvNInputs = aInputs;
  s.Optimizer->Converter->VMPPMax = 1000;
  s.Optimizer->Converter->VAbsMax = 1000;
  s.Optimizer->Converter->PNomConv = 1.2;
}

// With a planned power, the proposal of optimizer strings follows the optimizers typed in series; without one the
// proposal is not offered.
TEST_F(GridSystemFormTest, TheOptimizerStringsProposalFollowsTheOptimizersInSeries) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  GiveHandMadeOptimizer(s, opTigo, 1);
  s.Optimizer->SetPVModule(s.PVModule.get());
  s.OptIN_NModSerie = s.OptIN_NModParall = 1;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* box = Dlg->findChild<QCheckBox*>(QStringLiteral("NPowerBoxParallEditDef"));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isVisible());
  tarvik_testing::Press(*Dlg, QStringLiteral("PlannedPowerRadioB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("PlannedPowerEdit"), QStringLiteral("30")));
  QTRY_VERIFY(s.UsesPlannedPower());
  ASSERT_TRUE(box->isVisible());
  // 5 optimizers in series ask for 10 strings, 8 for 5.
  for (const char* series : {"5", "8"}) {
    SCOPED_TRACE(series);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NPowerBoxSerieEdit"), QLatin1String(series)));
    QTRY_COMPARE(s.NOptSerie, QByteArray(series).toInt());
    const TOptSizingInputs in = OptSizingInputsOf(s, OptRuleValuesOf(s));
    ASSERT_NE(NOptSerieMin(in), kOptUndef) << s.Optimizer->VerifOptimizer({}, ecNone).EMessage;
    s.NStringCh = 99;
    Dlg->StoreVariables();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(box));
    QTRY_COMPARE(s.NStringCh, std::max(NOptParallNom(in, s.NOptSerie), 1));
  }
}

// Two dual-input string optimizers in a string: the user edits each one's inputs A and B in turn; the string
// counts all four inputs, and an input above what the optimizer takes is shown in red beside its edit.
TEST_F(GridSystemFormTest, DualInputOptimizersAreEditedOneOptimizerOfTheStringAtATime) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  ASSERT_TRUE(s.IsValidModule());
  ASSERT_DOUBLE_EQ(s.PVModule->PNom, 400);
  GiveHandMadeOptimizer(s, opAmptStr, 2);
  s.NOptSerie = 2;
  s.OptIN_NModSerie = s.OptIN_NModSerie2 = 0;
  s.NoOptAMPTStr = 1;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  EXPECT_FALSE(Edit("OptIN_NModSerieEdit")->isVisible());
  ASSERT_TRUE(Edit("StrC_NModSerieAEdit")->isVisible());
  auto* which = Dlg->findChild<QComboBox*>(QStringLiteral("Strc_NoOptComboB"));
  ASSERT_TRUE(which->isVisible());
  EXPECT_EQ(which->count(), 2);
  EXPECT_EQ(which->itemText(1), QStringLiteral("optimizer #2"));
  // Never set: both inputs at the most the optimizer takes, three modules.
  EXPECT_EQ(Edit("StrC_NModSerieAEdit")->text().trimmed(), QStringLiteral("3"));
  EXPECT_EQ(Dlg->DualSerieALimitLabel()->text(), UiText("Maximum_Short") + QStringLiteral(" 3"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("StrC_NModSerieAEdit"), QStringLiteral("2")));
  QTRY_COMPARE(s.OptIN_NModSerie, 3 * 50 + 2);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(which, 1));
  QTRY_COMPARE(s.NoOptAMPTStr, 2);
  EXPECT_EQ(Edit("StrC_NModSerieBEdit")->text().trimmed(), QStringLiteral("3"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("StrC_NModSerieBEdit"), QStringLiteral("4")));
  QTRY_COMPARE(s.OptIN_NModSerie2, 4 * 50 + 3);
  EXPECT_EQ(s.OptIN_NModSerie, 3 * 50 + 2);
  EXPECT_TRUE(Dlg->findChild<QLabel*>(QStringLiteral("StrC_NModSerieBLimLabel"))->styleSheet().contains(QStringLiteral("ff0000")));
  EXPECT_TRUE(Dlg->DualSerieALimitLabel()->styleSheet().contains(QStringLiteral("008000")));
  // A string of 2 + 3 + 3 + 4 modules; the second optimizer takes 3 + 4 modules of 400 W: 2.8 kW on its 1.2 kW.
  EXPECT_EQ(s.NModSerie, 12);
  const auto label = [&](const char* aName) { return Dlg->findChild<QLabel*>(QLatin1String(aName))->text(); };
  EXPECT_TRUE(label("StrC_TotalPowerVLabel").startsWith(QStringLiteral("2800 Wp"))) << label("StrC_TotalPowerVLabel").toStdString();
  // Each figure after its caption; those of single-input optimizers go with their values.
  EXPECT_EQ(label("StrC_TotalPowerLabel"), QStringLiteral("=> ") + UiText("TotalPVPower"));
  EXPECT_TRUE(Dlg->findChild<QLabel*>(QStringLiteral("StrC_TotalPowerLabel"))->isVisible());
  EXPECT_FALSE(Dlg->findChild<QLabel*>(QStringLiteral("PVPower_PBLabel"))->isVisible());
  EXPECT_TRUE(label("StrC_PNomRatioVLabel").endsWith(QStringLiteral(" 2.33"))) << label("StrC_PNomRatioVLabel").toStdString();
  EXPECT_TRUE(label("PVPowerStringLabel").contains(QStringLiteral("= 12 "))) << label("PVPowerStringLabel").toStdString();
  EXPECT_TRUE(label("PVPowerStringLabel").endsWith(QStringLiteral(" 4800 Wp")));
  EXPECT_EQ(Dlg->findChild<QGroupBox*>(QStringLiteral("DesignGroupB"))->title(), UiText("GsArrDesignAMPTString"));
  // A string holds three of them at most.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NPowerBoxSerieEdit"), QStringLiteral("5")));
  QTRY_COMPARE(s.NOptSerie, 3);
  EXPECT_EQ(which->count(), 3);
  EXPECT_EQ(Edit("NPowerBoxSerieEdit")->text().trimmed(), QStringLiteral("3"));
}

// Single-input optimizers: the modules in series and in parallel at each input are typed and make the string;
// two-input Tigo optimizers take two in series, one in parallel, with nothing to type.
TEST_F(GridSystemFormTest, TheOptimizerInputsAreTypedUnlessTheOptimizerFixesThem) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  GiveHandMadeOptimizer(s, opTigo, 1);
  s.NOptSerie = 10;
  s.OptIN_NModSerie = s.OptIN_NModParall = 1;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  ASSERT_TRUE(Edit("OptIN_NModSerieEdit")->isVisible());
  EXPECT_FALSE(Edit("StrC_NModSerieAEdit")->isVisible());
  EXPECT_EQ(Dlg->findChild<QGroupBox*>(QStringLiteral("DesignGroupB"))->title(), UiText("GsArrDesignTigoOpt"));
  // The modules' own rows give way to the optimizers', and their ranges with them.
  EXPECT_FALSE(Edit("NModSerieEdit")->isVisible());
  EXPECT_FALSE(Dlg->SeriesRangeLabel()->isVisible());
  EXPECT_FALSE(Dlg->StringsRangeLabel()->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("OptIN_NModParallEdit"), QStringLiteral("2")));
  QTRY_COMPARE(s.OptIN_NModParall, 2);
  EXPECT_EQ(s.NModSerie, 10 * 1 * 2);
  // One optimizer takes two 400 W modules in parallel, twice their current; the string, 20 modules.
  const auto label = [&](const char* aName) { return Dlg->findChild<QLabel*>(QLatin1String(aName))->text(); };
  EXPECT_TRUE(label("PVPower_PBVLabel").startsWith(QStringLiteral("800 Wp"))) << label("PVPower_PBVLabel").toStdString();
  for (const auto& [caption, key] : {std::pair{"PVPower_PBLabel", "GsPVpowerPerOptimizer"},
                                     std::pair{"ISCInfoPBLabel", "GsIscPerOptimizer"},
                                     std::pair{"VmpInfoPBLabel", "GsVmpPerOptimizer"}}) {
    EXPECT_EQ(label(caption), QStringLiteral("=> ") + UiText(key)) << caption;
    EXPECT_TRUE(Dlg->findChild<QLabel*>(QLatin1String(caption))->isVisible()) << caption;
  }
  EXPECT_FALSE(Dlg->findChild<QLabel*>(QStringLiteral("StrC_TotalPowerLabel"))->isVisible());
  EXPECT_EQ(label("PVPowerStringPartLabel"),
            UiText("Ie") + QLatin1Char(' ') + UiText("GsPartOfInverterCapacity", toCapital) + QStringLiteral(": "));
  EXPECT_TRUE(label("ISCInfoPBVLabel").contains(QString::number(2 * s.PVModule->ISC, 'f', 1)));
  EXPECT_TRUE(label("PVPowerStringLabel").endsWith(QStringLiteral("20 ") + UiText("Modules") + QStringLiteral(", ") +
                                                   UiText("PNom") + QStringLiteral(" = 8000 Wp")))
      << label("PVPowerStringLabel").toStdString();
  // More than the ten the edit allows is brought back to ten.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("OptIN_NModParallEdit"), QStringLiteral("12")));
  QTRY_COMPARE(s.OptIN_NModParall, 10);
  s.Optimizer->CnvNInputs = 2;
  Dlg->StoreVariables();
  EXPECT_FALSE(Edit("OptIN_NModSerieEdit")->isVisible());
  EXPECT_FALSE(Edit("OptIN_NModParallEdit")->isVisible());
  EXPECT_EQ(s.OptIN_NModSerie, 2);
  EXPECT_EQ(s.OptIN_NModParall, 1);
  EXPECT_EQ(s.NModSerie, 20);
}

// The optimizer's "Open" shows its dialog on the main page, the "Details" of the input modules on its input page.
TEST_F(GridSystemFormTest, TheOptimizerInputsDetailsOpenTheOptimizersInputPage) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  GiveHandMadeOptimizer(s, opTigo, 1);
  s.Optimizer->SetSubArrayView(&s);  // as the sub-array's reading does: the optimizer sees the module
  s.NOptSerie = 10;
  s.OptIN_NModSerie = s.OptIN_NModParall = 1;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* details = Dlg->findChild<QPushButton*>(QStringLiteral("OptInputDetailsBtn"));
  ASSERT_NE(details, nullptr);
  ASSERT_TRUE(details->isVisible());
  EXPECT_EQ(details->text(), UiText("Details", toCapital));
  for (const auto& [button, page] : {std::pair{QStringLiteral("DCConverterOpenBtn"), QStringLiteral("MainParamTab")},
                                     std::pair{QStringLiteral("OptInputDetailsBtn"), QStringLiteral("InputModulesTab")}}) {
    SCOPED_TRACE(button.toStdString());
    QString shown;
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(dynamic_cast<TDCConverterForm*>(QApplication::activeModalWidget()) != nullptr);
      auto* dlg = dynamic_cast<TDCConverterForm*>(QApplication::activeModalWidget());
      shown = dlg->PageControl()->currentWidget()->objectName();
      dlg->reject();
    });
    auto* b = Dlg->findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr);
    tarvik_testing::Press(b);
    EXPECT_EQ(shown, page);
  }
}

// A module that brings the Sandia model offers it; under optimizers the choice goes, and so does the Sandia bit.
// Bipolar inputs say that the voltages are given from the middle point.
TEST_F(GridSystemFormTest, TheSandiaModelIsOfferedForModulesThatBringItAndBipolarInputsAreSaid) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  ASSERT_NE(s.PVModule, nullptr);
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  EXPECT_FALSE(Dlg->ModelGroup()->isVisible());
  EXPECT_FALSE(Dlg->BiPolarInputsLabel()->isVisible());
  s.PVModule->SetCalculBit(kPVMHasSandia, true);
  s.SetCalculBit(sa_bits::kBiPolar, true);
  Dlg->StoreVariables();
  ASSERT_TRUE(Dlg->ModelGroup()->isVisible());
  EXPECT_TRUE(Dlg->BiPolarInputsLabel()->isVisible());
  EXPECT_TRUE(Dlg->findChild<QLabel*>(QStringLiteral("BiPolarP_MLabel"))->isVisible());
  auto* standard = Dlg->findChild<QRadioButton*>(QStringLiteral("StandardModelRadioB"));
  EXPECT_TRUE(standard->isChecked());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Dlg->findChild<QRadioButton*>(QStringLiteral("SandiaModelRadioB"))));
  QTRY_VERIFY(s.UsesSandiaModel());
  tarvik_testing::Press(Dlg->findChild<QCheckBox*>(QStringLiteral("UseOptimizerCheckB")));
  QTRY_VERIFY(s.UsesOptimizer());
  EXPECT_FALSE(Dlg->ModelGroup()->isVisible());
  EXPECT_FALSE(s.UsesSandiaModel());
}

// Each small help button opens its own topic, some by what the sub-array holds.
TEST_F(GridSystemFormTest, TheHelpButtonsOpenTheirTopics) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  ASSERT_NE(s.Inverter, nullptr);
  s.Inverter->SetMultiMPPT(true);
  s.Inverter->NbMPPT = 2;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  QString told;
  Dlg->TellHelp = [&told](const QString& aText) { told = aText; };
  // A topic whose page is installed opens in the help window, the others are said missing by their page.
  const auto opened = [&told](int aTopic) {
    const QString page = QString::number(aTopic) + QStringLiteral(".html");
    if (told.contains(page)) return true;
    return told.isEmpty() && THelpWindow::Existing() != nullptr && THelpWindow::Instance().Topic() == aTopic;
  };
  const auto press = [&](const char* aName) {
    told.clear();
    if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
    auto* b = Dlg->findChild<QPushButton*>(QLatin1String(aName));
    EXPECT_TRUE(b != nullptr && b->isVisible()) << aName;
    if (b != nullptr) QTest::mouseClick(b, Qt::LeftButton);
  };
  const struct {
    const char* Name;
    int Topic;
  } plain[] = {{"SubArrayListHelpBtn", 651}, {"PresizingHelpBtn", 655}, {"ShowSizingHelpBtn", 654},
               {"Multi_MPPT_UseHelpBtn", 673}, {"ArraySizingHelpBtn", 670}};
  for (const auto& k : plain) {
    press(k.Name);
    EXPECT_TRUE(opened(k.Topic)) << k.Name << ": " << told.toStdString();
  }
  // Unbalanced inputs have their own topic.
  s.Inverter->SetUnbalanced(true);
  Dlg->StoreVariables();
  press("Multi_MPPT_UseHelpBtn");
  EXPECT_TRUE(opened(652)) << told.toStdString();
  // The vendors' strings: SolarEdge's or Huawei's topic by the optimizer; another vendor's none.
  TSubArray probe(&Array());
  probe.OptimizerType = opSolarEdge;
  EXPECT_EQ(VendorStringsHelpTopic(&probe), 666);
  probe.OptimizerType = opHuawei;
  EXPECT_EQ(VendorStringsHelpTopic(&probe), 667);
  probe.OptimizerType = opTigo;
  EXPECT_EQ(VendorStringsHelpTopic(&probe), 0);
  EXPECT_EQ(VendorStringsHelpTopic(nullptr), 0);
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
}

// Two sub-arrays sharing one 50 kW inverter of four inputs (three inputs and one): each input at 12.5 kW shares
// it out whole; 14 kW on the three inputs of the first asks 54.5 kW of it, and the warning line says so in place
// of the sub-array's own finding, with the help on that error.
TEST_F(GridSystemFormTest, AnOverSharedInverterTakesTheWarningLineWithItsHelp) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TMainArray& a = Array();
  TGridInverter inv;
  ASSERT_EQ(inv.ReadObjet(RuntimeEnv().DataROPath + "Demo/Inverters/Generic_Grid_50kW.OND"), 0);
  ASSERT_EQ(inv.NbMPPT, 4);
  inv.SetMultiMPPT(true);
  const TSubArray& roof = *a.SubArray(1);
  std::vector<std::unique_ptr<TSubArray>> made;
  for (const int inputs : {3, 1}) {
    auto sa = std::make_unique<TSubArray>(&a);
    sa->CopyInst(roof);
    sa->SubArrayID = 0;
    sa->Inverter = std::make_unique<TGridInverter>();
    sa->Inverter->CopyInst(inv);
    sa->NomFInverter = "Generic_Grid_50kW.OND";
    sa->SetMultiMPPT(true);
    sa->NInvMPPT = inputs;
    // About 14 kWp per 12.5 kW input.
    sa->NStringCh = 2 * inputs;
    made.push_back(std::move(sa));
  }
  for (auto& sa : made) a.AddSubArray(std::move(sa));
  a.DeleteSubArray(1);
  for (int i = 1; i <= 2; ++i) {
    a.SubArray(i)->SetPNomAC_InMPPT_Default();
    a.SubArray(i)->SetPNomSharingConfigId(0);
    a.SubArray(i)->SetPNomSharing(true);
  }
  a.SetPNomSharing(true);
  a.SetAutoEqualPnom(false);
  ASSERT_DOUBLE_EQ(a.SubArray(1)->PNomAC_InMPPT, 12.5);
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  EXPECT_FALSE(Dlg->PowerSharingErrorHelpButton()->isVisible());
  a.SubArray(1)->PNomAC_InMPPT = 14;
  Dlg->StoreVariables();
  ASSERT_TRUE(Dlg->PowerSharingErrorHelpButton()->isVisible()) << Dlg->WarningLabel()->text().toStdString();
  // The configuration named, in the colour of a fatal error.
  EXPECT_TRUE(Dlg->WarningLabel()->text().contains(QStringLiteral("configuration 1"))) << Dlg->WarningLabel()->text().toStdString();
  EXPECT_TRUE(Dlg->WarningLabel()->styleSheet().contains(QStringLiteral("ff0000"), Qt::CaseInsensitive))
      << Dlg->WarningLabel()->styleSheet().toStdString();
  QString told;
  Dlg->TellHelp = [&told](const QString& aText) { told = aText; };
  QTest::mouseClick(Dlg->PowerSharingErrorHelpButton(), Qt::LeftButton);
  EXPECT_TRUE(told.contains(QStringLiteral("67305.html"))) << told.toStdString();
  // Shared out whole again: the sub-array's own finding comes back.
  a.SubArray(1)->PNomAC_InMPPT = 12.5;
  Dlg->StoreVariables();
  EXPECT_FALSE(Dlg->PowerSharingErrorHelpButton()->isVisible());
  EXPECT_EQ(PowerSharingErrorHelpTopic(efPWS_MPPTInputsNotMultiple), 67302);
  EXPECT_EQ(PowerSharingErrorHelpTopic(ecNone), 6730);
}

// 252 modules of 400 W (18 strings of 14) on six inputs of 50 kW inverters with four inputs each: the summary counts
// the two inverters the tree and the report count, the second's unused half said ("1.5" read as a count).
TEST_F(GridSystemFormTest, TheSummaryCountsWholeInvertersAsTheReportDoes) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TMainArray& a = Array();
  TSubArray& s = *a.SubArray(1);
  auto inv = std::make_unique<TGridInverter>();
  ASSERT_EQ(inv->ReadObjet(RuntimeEnv().DataROPath + "Demo/Inverters/Generic_Grid_50kW.OND"), 0);
  ASSERT_EQ(inv->NbMPPT, 4);
  inv->SetMultiMPPT(true);
  s.Inverter = std::move(inv);
  s.NomFInverter = "Generic_Grid_50kW.OND";
  s.SetMultiMPPT(true);
  s.NInvMPPT = 6;
  s.NModSerie = 14;
  s.NStringCh = 18;
  ASSERT_EQ(s.NModuleTot(0), 252);
  ASSERT_DOUBLE_EQ(a.NInverterTot(), 1.5);
  ASSERT_EQ(a.NInverterTotI(), 2);
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  const QString shown = Dlg->findChild<QLabel*>(QStringLiteral("InvNumberTotVLabel"))->text();
  EXPECT_EQ(shown.toStdString(), "2 (0.5 " + T("Unused") + ")");
  TReportBlockContent report;
  PrintTotalInvPower(a, report);
  const TReportLine* count = report.FindLine(T("NbOfInverters"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->Value, "2");
  ASSERT_NE(report.FindLine({}), nullptr);
  EXPECT_EQ(report.FindLine({})->Value, "0.5");
}

// The sub-array's plane: its kind, and its tilt and azimuth only for a plane that keeps them (not for trackers);
// the sub-array's place in the list once there are several.
TEST_F(GridSystemFormTest, TheOrientationGroupShowsThePlanesKindAndTheSubArraysPlace) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* kind = Dlg->findChild<QLabel*>(QStringLiteral("OrientVLabel"));
  auto* order = Dlg->findChild<QLabel*>(QStringLiteral("OrderVLabel"));
  EXPECT_EQ(kind->text().toStdString(), FieldTypeText(ftFixedPlane));
  EXPECT_TRUE(Dlg->findChild<QLabel*>(QStringLiteral("TiltVLabel"))->isVisible());
  auto* orderCaption = Dlg->findChild<QLabel*>(QStringLiteral("OrderLabel"));
  EXPECT_FALSE(order->isVisible());
  EXPECT_FALSE(orderCaption->isVisible());
  tarvik_testing::Press(ToolButton(Dlg->AddAction()));
  ASSERT_EQ(Array().NSubArrays(), 2);
  EXPECT_TRUE(order->isVisible());
  EXPECT_TRUE(orderCaption->isVisible());
  EXPECT_EQ(order->text(), QStringLiteral("#2"));
  EXPECT_GE(Dlg->InverterCombo()->currentIndex(), 0);
  // A sub-array that names no inverter (as a file may hold it) shows none as chosen, though the shared list's
  // current inverter is the first sub-array's.
  Array().SubArray(2)->NomFInverter.clear();
  Array().SubArray(2)->Inverter.reset();
  const auto click = [this](int aRow) {
    const QModelIndex row = Dlg->TreeModel()->index(aRow, 0);
    QTest::mouseClick(Dlg->Tree()->viewport(), Qt::LeftButton, {}, Dlg->Tree()->visualRect(row).center());
  };
  click(0);
  ASSERT_EQ(Dlg->SelectedSubArray(), Array().SubArray(1));
  EXPECT_GE(Dlg->InverterCombo()->currentIndex(), 0);
  click(1);
  ASSERT_EQ(Dlg->SelectedSubArray(), Array().SubArray(2));
  EXPECT_EQ(Dlg->InverterCombo()->currentIndex(), -1);
  Dlg->reject();
  Dlg.reset();
  // The demo's trackers.
  const std::vector<std::string>& files = Window->Session().VariantFiles();
  const auto vc3 = std::find_if(files.begin(), files.end(), [](const std::string& f) { return f.ends_with(".VC3"); });
  ASSERT_NE(vc3, files.end());
  ASSERT_TRUE(Window->Session().SelectVariant(static_cast<int>(vc3 - files.begin())).HasNoFatalError());
  Variant = Window->Session().Variant();
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("OrientVLabel"))->text().toStdString(), FieldTypeText(ftUnlimTracking));
  EXPECT_FALSE(Dlg->findChild<QLabel*>(QStringLiteral("TiltVLabel"))->isVisible());
  EXPECT_FALSE(Dlg->findChild<QLabel*>(QStringLiteral("AzimutVLabel"))->isVisible());
}


// The design group names the project's design temperatures in its voltage captions; a bipolar sub-array counts
// its voltages from the middle point, half the string's. Switching the currents from STC to the highest irradiance
// of the meteo data changes them, their captions and colour, never the operating power.
TEST_F(GridSystemFormTest, TheDesignGroupNamesItsTemperaturesAndIrradiance) {
  ASSERT_NO_FATAL_FAILURE(Open());
  auto* prj = dynamic_cast<TProjet*>(Array().ProjectParent());
  ASSERT_NE(prj, nullptr);
  prj->TempOperMax = 70;
  prj->DesignTempMin = -15;
  TSubArray& s = *Array().SubArray(1);
  ASSERT_TRUE(s.IsValidModule());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  const auto label = [&](const char* aName) {
    auto* l = Dlg->findChild<QLabel*>(QLatin1String(aName));
    EXPECT_NE(l, nullptr) << aName;
    return l != nullptr ? l->text() : QString();
  };
  EXPECT_EQ(label("ArrayVmpp60Label"), QStringLiteral("Vmpp (70°C)"));
  EXPECT_EQ(label("ArrayVocLabel"), QStringLiteral("Voc (-15°C)"));
  // Per module, as the series count may follow the bipolar inputs.
  const double vmppHot = label("ArrayVmpp60VLabel").toDouble() / s.NModSerie;
  ASSERT_GT(vmppHot, 0);
  s.SetCalculBit(sa_bits::kBiPolar, true);
  s.BiPolarFactor = 2;
  s.BiPolarStr = "+/-";
  Dlg->StoreVariables();
  ASSERT_TRUE(label("ArrayVmpp60VLabel").startsWith(QStringLiteral("+/-")));
  EXPECT_NEAR(label("ArrayVmpp60VLabel").mid(3).toDouble(), vmppHot * s.NModSerie / 2, 1);
  s.SetCalculBit(sa_bits::kBiPolar, false);
  s.BiPolarFactor = 1;
  s.BiPolarStr.clear();
  Dlg->StoreVariables();

  // At STC the array's short-circuit current is the data sheet's per string.
  ASSERT_TRUE(Dlg->findChild<QRadioButton*>(QStringLiteral("STCPlaneRadioB"))->isChecked());
  EXPECT_EQ(label("IrradMaxVLabel"), QStringLiteral("1000"));
  EXPECT_NEAR(label("ArrayIccVLabel").toDouble(), s.NStringCh * s.PVModule->ISC, 0.01 * s.NStringCh * s.PVModule->ISC + 0.1);
  EXPECT_NEAR(label("ArrayIscVLabel").toDouble(), s.NStringCh * s.PVModule->ISC, 0.01 * s.NStringCh * s.PVModule->ISC + 0.1);
  EXPECT_TRUE(label("ArrayImppLabel").endsWith(QStringLiteral("(") + UiText("STC") + QStringLiteral(")")));
  const QString power = label("ArrayPowerOperVLabel");
  const QString powerCaption = label("ArrayPowerOperCLabel");
  const double gMax = Array().GlobMaxPlan[1];
  ASSERT_GT(gMax, 500);
  // Below the nameplate power scaled to that irradiance: the cells are warmer than 25 °C.
  const double nameplate = s.NModuleTot(0) * s.PVModule->PNom * gMax / 1e6;
  EXPECT_LT(power.toDouble(), nameplate);
  EXPECT_GT(power.toDouble(), 0.75 * nameplate);
  EXPECT_TRUE(powerCaption.contains(QString::number(gMax, 'f', 0) + QStringLiteral(" W/m²"))) << powerCaption.toStdString();
  EXPECT_TRUE(powerCaption.contains(QString::number(prj->TempOper, 'f', 0) + QStringLiteral("°C")));
  const QString imppSTC = label("ArrayImppVLabel");
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Dlg->findChild<QRadioButton*>(QStringLiteral("MaxPlaneRadioB"))));
  QTRY_COMPARE(label("IrradMaxVLabel"), QString::number(gMax, 'f', 0));
  EXPECT_TRUE(label("ArrayImppLabel").endsWith(QStringLiteral("(") + UiText("GsGMax") + QStringLiteral(")")));
  EXPECT_NE(label("ArrayImppVLabel"), imppSTC);
  // Fewer amperes below 1000 W/m², about in proportion.
  EXPECT_NEAR(label("ArrayImppVLabel").toDouble() / imppSTC.toDouble(), gMax / 1000, 0.08);
  // The operating rows whole, captions and units too, in navy for the irradiance in the data (maroon at STC); the
  // overload's caption in its grade's colour as its value.
  const auto colour = [&](const char* aName) {
    auto* l = Dlg->findChild<QLabel*>(QLatin1String(aName));
    EXPECT_NE(l, nullptr) << aName;
    return l != nullptr ? l->styleSheet() : QString();
  };
  for (const char* name : {"IrradMaxLabel", "IrradMaxVLabel", "IrradMaxULabel", "ArrayImppLabel", "ArrayImppVLabel",
                           "ArrayImppULabel", "ArrayIccLabel", "ArrayIccULabel", "ArrayPowerOperLabel",
                           "ArrayPowerOperULabel", "ArrayPowerOperCLabel"})
    EXPECT_TRUE(colour(name).contains(QStringLiteral("000080"))) << name;
  EXPECT_EQ(colour("OverloadLabel"), colour("OverloadVLabel"));
  EXPECT_EQ(colour("PNomRatioLabel"), colour("OverloadVLabel"));
  EXPECT_FALSE(colour("OverloadVLabel").isEmpty());
  EXPECT_EQ(label("ArrayPowerOperVLabel"), power);
  EXPECT_EQ(label("ArrayPowerOperCLabel"), powerCaption);
}

// The design group's panel follows the optimizers: the string's voltages without them (or with module-integrated
// ones), the output side of the others' strings with their own sizing window button in place of the array's
// currents.
TEST_F(GridSystemFormTest, TheDesignPanelFollowsTheOptimizers) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  struct TCase {
    tOptimizerType Kind;
    const char* Panel;
    bool OptSizing;
  };
  const TCase cases[] = {{opNone, "ArrayOperPanel", false},      {opMaxim, "ArrayOperPanel", false},
                         {opAmpt, "AMPTOutVGroupB", true},       {opAmptStr, "AMPTOutVGroupB", true},
                         {opTigo, "TigoOutVGroupB", true},       {opSungrow, "TigoOutVGroupB", true},
                         {opHuawei, "HuaweiOutVGroupB", true},   {opSolarEdge, "SolarEdgeRefGroupB", true}};
  const char* panels[] = {"ArrayOperPanel", "AMPTOutVGroupB", "TigoOutVGroupB", "HuaweiOutVGroupB", "SolarEdgeRefGroupB"};
  auto* optSizing = Dlg->findChild<QPushButton*>(QStringLiteral("Opt_SizingBtn"));
  ASSERT_NE(optSizing, nullptr);
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    if (c.Kind == opNone) {
      s.SetCalculBit(sa_bits::kOptimizer, false);
      s.OptimizerType = opNone;
    } else {
      GiveHandMadeOptimizer(s, c.Kind, 1);
      s.NOptSerie = 10;
    }
    Dlg->StoreVariables();
    for (const char* p : panels)
      EXPECT_EQ(Dlg->findChild<QWidget*>(QLatin1String(p))->isVisible(), std::string(p) == c.Panel) << p;
    EXPECT_EQ(optSizing->isVisible(), c.OptSizing);
    EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("ArrayImppVLabel"))->isVisible(), !c.OptSizing);
    EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("ArrayIscVLabel"))->isVisible(), !c.OptSizing);
    EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("SEOverloadLossVLabel"))->isVisible(), c.OptSizing);
    EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("OverloadVLabel"))->isVisible(), !c.OptSizing);
  }
  // SolarEdge optimizers hold the inverter's input at its fixed voltage.
  ASSERT_TRUE(s.Inverter && s.Inverter->Converter);
  s.Inverter->Converter->VmppNom = 380;
  Dlg->StoreVariables();
  EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("InvVoltageOperVLabel"))->text(),
            UiText("GsOperatingVoltage", toCapital) + QStringLiteral(": 380 V"));
  // The button opens the one sizing window.
  ASSERT_TRUE(optSizing->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(optSizing));
  EXPECT_NE(ArraySizingWindow(), nullptr);
  CloseArraySizing();
}

// Strings of optimizers: their totals are the optimizer strings' (10 optimizers of two modules in parallel, two
// strings: 40 modules); Tigo strings add the modules' voltages; a Sungrow string is boosted to the inverter's MPP
// window at most, its current following the string's power.
TEST_F(GridSystemFormTest, OptimizerStringsShowTheirTotalsAndOutputVoltages) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  GiveHandMadeOptimizer(s, opTigo, 1);
  s.NOptSerie = 10;
  s.OptIN_NModSerie = 1;
  s.OptIN_NModParall = 2;
  s.NStringCh = 2;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  const auto label = [&](const char* aName) { return Dlg->findChild<QLabel*>(QLatin1String(aName))->text(); };
  EXPECT_EQ(label("SENbModTotVLabel"), QStringLiteral("40"));
  const double area = label("SEAreaVLabel").section(QLatin1Char(' '), 0, 0).toDouble();
  EXPECT_NEAR(area, 40 * s.PVModule->ModuleAreaEff(), 1);
  EXPECT_FALSE(Dlg->findChild<QLabel*>(QStringLiteral("SEPNomRatioVLabel"))->toolTip().isEmpty());
  TPVModule& m = *s.PVModule;
  EXPECT_EQ(Dlg->findChild<QGroupBox*>(QStringLiteral("TigoOutVGroupB"))->title(), UiText("GsTigoVoltages"));
  EXPECT_NEAR(label("TigoVmppVLabel").section(QLatin1Char(' '), 0, 0).toDouble(), 10 * m.VMppTMax, 1);
  EXPECT_FALSE(Dlg->findChild<QLabel*>(QStringLiteral("TigoIMppVLabel"))->isVisible());

  s.OptimizerType = s.Optimizer->OptimizType = opSungrow;
  ASSERT_TRUE(s.Inverter && s.Inverter->Converter);
  const double stringV = 10 * m.VmppTMin;
  s.Inverter->Converter->VMPPMax = 0.8 * stringV;
  Dlg->StoreVariables();
  EXPECT_EQ(Dlg->findChild<QGroupBox*>(QStringLiteral("TigoOutVGroupB"))->title(), UiText("GsSungrowVoltages"));
  ASSERT_TRUE(Dlg->findChild<QLabel*>(QStringLiteral("TigoIMppVLabel"))->isVisible());
  const double vOut = label("TigoVMaxVLabel").section(QLatin1Char(' '), 0, 0).toDouble();
  const double iOut = label("TigoIMppVLabel").section(QLatin1Char(' '), 0, 0).toDouble();
  EXPECT_NEAR(vOut, 0.8 * stringV, 1);
  // The power goes through: the string's power at the lowest operating temperature over the output voltage.
  EXPECT_NEAR(vOut * iOut, stringV * m.ImppTMin, 0.01 * stringV * m.ImppTMin + 0.05 * vOut);
}


// Two orientations in a sub-array of ten strings or fewer are shared out on a slider, each side saying its
// strings; the slider keeps at least one string on each side.
TEST_F(GridSystemFormTest, AFewStringsOfTwoOrientationsAreSharedOnTheSlider) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TPlanCapteurs& plane = *Variant->GetPlanCapteurs();
  ChangeFieldType(plane, ftMultiOrient);
  plane.NOrient = 2;
  TSubArray& s = *Array().SubArray(1);
  s.NStringCh = 6;
  s.SetMixedOrientation(true);
  s.NStrOrient1 = 3;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* slider = Dlg->findChild<QSlider*>(QStringLiteral("MixStrTrackBar"));
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(slider->isVisible());
  EXPECT_FALSE(Edit("MixedOrient1Edit")->isVisible());
  // The slider takes the place of the module count and area.
  const auto shown = [&](const char* aName) { return Dlg->findChild<QLabel*>(QLatin1String(aName))->isVisible(); };
  EXPECT_FALSE(shown("NBModuleVLabel"));
  EXPECT_FALSE(shown("ArrayAreaVLabel"));
  EXPECT_EQ(slider->value(), 3);
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_Right);
  QTRY_COMPARE(s.NStrOrient1, 4);
  const auto label = [&](const char* aName) { return Dlg->findChild<QLabel*>(QLatin1String(aName))->text(); };
  QTRY_VERIFY(label("MixedOrient1Label").endsWith(QStringLiteral("\n4 ") + UiText("GsStr_Short")));
  EXPECT_TRUE(label("MixedOrient2Label").endsWith(QStringLiteral("\n2 ") + UiText("GsStr_Short")));
  QTest::keyClick(slider, Qt::Key_End);
  QTRY_COMPARE(s.NStrOrient1, 5);
  // More strings: the two edits.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NModParallEdit"), QStringLiteral("12")));
  QTRY_COMPARE(s.NStringCh, 12);
  EXPECT_FALSE(slider->isVisible());
  EXPECT_TRUE(Edit("MixedOrient1Edit")->isVisible());
  EXPECT_TRUE(shown("NBModuleVLabel"));
  EXPECT_TRUE(shown("ArrayAreaVLabel"));
}

// A plane tilted by the seasons shows its summer and winter tilts.
TEST_F(GridSystemFormTest, ASeasonalPlaneShowsItsTwoTilts) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TPlanCapteurs& plane = *Variant->GetPlanCapteurs();
  ChangeFieldType(plane, ftSeasonalTilt);
  plane.InclPlMulti[1] = 15 * std::numbers::pi / 180;
  plane.InclPlMulti[2] = 55 * std::numbers::pi / 180;
  plane.AzimPlMulti[1] = 10 * std::numbers::pi / 180;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("TiltVLabel"))->text(),
            UiText("GsSummer_Short", toCapital) + QStringLiteral(": 15°/") + UiText("GsWinter_Short", toCapital) +
                QStringLiteral(" : 55°"));
  EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("AzimutVLabel"))->text(), QStringLiteral("10°"));
}

// Each sub-array's dual-input optimizers are shown from the first of its string; without an advice of the check
// the second warning line recalls how their inputs are given.
TEST_F(GridSystemFormTest, DualInputOptimizersStartFromTheFirstOfTheStringOnEachSubArray) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  GiveHandMadeOptimizer(s, opAmptStr, 2);
  s.NOptSerie = 2;
  s.OptIN_NModSerie = 3 * 50 + 2;
  s.OptIN_NModSerie2 = 4 * 50 + 3;
  // The second optimizer shown when the dialog last closed: it opens on the first.
  s.NoOptAMPTStr = 2;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  EXPECT_EQ(s.NoOptAMPTStr, 1);
  EXPECT_EQ(Edit("StrC_NModSerieAEdit")->text().trimmed(), QStringLiteral("2"));
  auto* which = Dlg->findChild<QComboBox*>(QStringLiteral("Strc_NoOptComboB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(which, 1));
  QTRY_COMPARE(s.NoOptAMPTStr, 2);
  auto* warning2 = Dlg->findChild<QLabel*>(QStringLiteral("Warning2Label"));
  ASSERT_NE(warning2, nullptr);
  EXPECT_TRUE(warning2->isVisible());
  EXPECT_EQ(warning2->text(), UiText("GsAmptNSerieInfo"));
  tarvik_testing::Press(ToolButton(Dlg->AddAction()));
  ASSERT_EQ(Array().NSubArrays(), 2);
  Dlg->Tree()->setCurrentIndex(Dlg->TreeModel()->index(0, 0));
  QTest::mouseClick(Dlg->Tree()->viewport(), Qt::LeftButton, {},
                    Dlg->Tree()->visualRect(Dlg->TreeModel()->index(0, 0)).center());
  QTRY_COMPARE(Dlg->SelectedSubArray(), &s);
  EXPECT_EQ(s.NoOptAMPTStr, 1);
  EXPECT_EQ(s.OptIN_NModSerieA, 2);
  EXPECT_EQ(s.OptIN_NModSerieB, 3);
  EXPECT_EQ(Edit("StrC_NModSerieAEdit")->text().trimmed(), QStringLiteral("2"));
}


// A system that limits what it injects into the grid shows the array's PV power over that limit: 1000 kWp on an
// 800 kW limit is 1.250 (here the demo's power on a limit 1.25 times smaller).
TEST_F(GridSystemFormTest, TheSummaryGivesTheGridLimitRatioWhenTheSystemLimitsInjection) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NE(Variant->Systeme, nullptr);
  TSysteme& sys = *Variant->Systeme;
  sys.SetBit(kSysBitPowerLimGrid, false);
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* ratio = Dlg->findChild<QLabel*>(QStringLiteral("GLimPNomRatioVLabel"));
  ASSERT_NE(ratio, nullptr);
  EXPECT_FALSE(ratio->isVisible());
  sys.SetBit(kSysBitPowerLimGrid, true);
  sys.PLimGrid = Array().PNomPV(0, 0) / 1.25;
  Dlg->StoreVariables();
  EXPECT_TRUE(ratio->isVisible());
  EXPECT_EQ(ratio->text(), QStringLiteral("1.250"));
}


// The SolarEdge inverters' last check holds only until what they are given changes: a count of inverters typed
// sends the next check through every inverter again, a new name does not.
TEST_F(GridSystemFormTest, ACountChangeMakesTheSolarEdgeInvertersCheckedAgain) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Array().SEInverterList = CreateArrayPart(apSEInverterList, &Array());
  TSEInverterList* se = Array().SEInverterList->SEList();
  ASSERT_NE(se, nullptr);
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  se->SEInvListChecked = true;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("SubArrayNameEdit"), QStringLiteral("West roof")));
  QTRY_COMPARE(Array().SubArray(1)->Comment, std::string("West roof"));
  EXPECT_TRUE(se->SEInvListChecked);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NInverterEdit"), QStringLiteral("2")));
  QTRY_VERIFY(!se->SEInvListChecked);
}

// A copy starts on its own inputs (the source's idle secondary input is not the copy's); the arrow keys bind the
// sub-arrays in turn; Clear asks once for all, keeps the first sub-array and makes the SolarEdge inverters checked again against what is left.
TEST_F(GridSystemFormTest, CopyStartsAfreshKeysMoveAndClearKeepsTheFirstSubArray) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Array().SubArray(1)->SetSecondaryNotUsed(true);
  Array().SEInverterList = CreateArrayPart(apSEInverterList, &Array());
  TSEInverterList* se = Array().SEInverterList->SEList();
  ASSERT_NE(se, nullptr);
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  tarvik_testing::TMessageHook hook;
  tarvik_testing::Press(ToolButton(Dlg->CopyAction()));
  tarvik_testing::Press(ToolButton(Dlg->AddAction()));
  ASSERT_EQ(Array().NSubArrays(), 3);
  EXPECT_TRUE(Array().SubArray(1)->IsSecondaryNotUsed());
  EXPECT_FALSE(Array().SubArray(2)->IsSecondaryNotUsed());
  EXPECT_FALSE(Array().SubArray(3)->IsSecondaryNotUsed());
  EXPECT_EQ(Array().SubArray(2)->NModSerie, Array().SubArray(1)->NModSerie);
  // The arrow keys go from sub-array to sub-array, each bound in turn; past the ends nothing moves.
  ASSERT_EQ(Dlg->SelectedSubArray(), Array().SubArray(3));
  QTreeView* tree = Dlg->findChild<QTreeView*>(QStringLiteral("SubArrayTreeView"));
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Down);
  EXPECT_EQ(Dlg->SelectedSubArray(), Array().SubArray(3));
  QTest::keyClick(tree, Qt::Key_Up);
  EXPECT_EQ(Dlg->SelectedSubArray(), Array().SubArray(2));
  QTest::keyClick(tree, Qt::Key_Up);
  EXPECT_EQ(Dlg->SelectedSubArray(), Array().SubArray(1));
  EXPECT_EQ(tree->currentIndex().row(), 0);
  QTest::keyClick(tree, Qt::Key_Down);
  EXPECT_EQ(Dlg->SelectedSubArray(), Array().SubArray(2));
  se->SEInvListChecked = true;
  hook.AnswerNext(false);
  tarvik_testing::Press(ToolButton(Dlg->ClearAction()));
  EXPECT_EQ(Array().NSubArrays(), 3);
  EXPECT_TRUE(se->SEInvListChecked);
  hook.AnswerNext(true);
  tarvik_testing::Press(ToolButton(Dlg->ClearAction()));
  ASSERT_EQ(hook.Count(), 2);
  EXPECT_TRUE(hook.LastText().contains(QStringLiteral("All"))) << hook.Texts();
  ASSERT_EQ(Array().NSubArrays(), 1);
  EXPECT_EQ(Dlg->SelectedSubArray(), Array().SubArray(1));
  EXPECT_EQ(Dlg->TreeModel()->rowCount(), 1);
  EXPECT_FALSE(se->SEInvListChecked);
  EXPECT_FALSE(Dlg->DeleteAction()->isEnabled());
}

// The module-type filter drops a module it leaves out from the sub-array (the demo's 400 W module is not
// bifacial) and lists it no more; Cancel gives the module back, and the shared list leaves the
// filter as it found it.
TEST_F(GridSystemFormTest, TheModuleFilterDropsAModuleItLeavesOut) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const std::string module = Array().SubArray(1)->NomFPann;
  ASSERT_FALSE(module.empty());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  tarvik_testing::TMessageHook hook;
  auto* filter = Dlg->findChild<QComboBox*>(QStringLiteral("PVModFilterComboB"));
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(filter->currentData().toInt(), static_cast<int>(cfAll));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(filter, filter->findData(static_cast<int>(cfBiFacial))));
  EXPECT_NE(Array().SubArray(1)->NomFPann, module);
  // In its place the maker's first module the filter lets through, or none and an empty choice.
  const TSubArray& sub = *Array().SubArray(1);
  if (sub.NomFPann.empty()) {
    EXPECT_EQ(sub.PVModule, nullptr);
    EXPECT_EQ(Dlg->ModuleCombo()->currentIndex(), -1);
  } else {
    ASSERT_NE(sub.PVModule, nullptr);
    EXPECT_TRUE(sub.PVModule->isBiFacial()) << sub.NomFPann;
    EXPECT_GE(Dlg->ModuleCombo()->currentIndex(), 0);
  }
  for (int r = 0; r < Dlg->ModuleCombo()->count(); ++r)
    EXPECT_FALSE(Dlg->ModuleCombo()->itemText(r).contains(QStringLiteral("400M"))) << r;
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Array().SubArray(1)->NomFPann, module);
  ASSERT_NE(Array().SubArray(1)->PVModule, nullptr);
  Dlg.reset();
  const auto* modules = dynamic_cast<const TListeComposants*>(DatabaseListOfType(pvModule));
  ASSERT_NE(modules, nullptr);
  EXPECT_EQ(modules->ChoiceFilter, cfAll);
}

// The demo's 15 modules placed on a table of the module layout, on its one string. OK over a sub-array added and
// moved before it leaves the table's modules without string (the array's strings are no longer those they were
// given); OK over another module of another size (1.722 x 1.134 m for 2.008 x 1.002 m) takes them off the table;
// Cancel leaves the layout alone.
TEST_F(GridSystemFormTest, OkBringsTheModuleLayoutInLineWithTheArray) {
  ASSERT_NO_FATAL_FAILURE(Open());
  if (!Variant->ModuleLayout) Variant->ModuleLayout = std::make_unique<TModuleLayout>(Variant);
  TModuleLayout& l = *Variant->ModuleLayout;
  TSubArray& demo = *Array().SubArray(1);
  ASSERT_EQ(demo.NStringCh * demo.NModSerie, 15);
  TMLTable& t = l.AddMLTable(demo.SubArrayID);
  t.ModLength = demo.PVModule->LongEff();
  t.ModWidth = demo.PVModule->LargEff();
  ASSERT_NEAR(t.ModLength, 2.008, 1e-9);
  t.MainWidth = 7;
  t.MainHeight = 6;
  ASSERT_TRUE(t.FillModules().HasNoErrorOrWarning());
  ASSERT_EQ(t.Modules.size(), 15u);
  for (const auto& m : t.Modules) m->NoStringPar = 1;
  (void)l.DefInvCircuits_FromMainArray();
  const auto strings = [&l] {
    std::vector<int32_t> r;
    for (const auto& m : l.MLTable(1)->Modules) r.push_back(m->NoStringPar);
    return r;
  };
  tarvik_testing::TMessageHook hook;
  // Another module, then Cancel.
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* manuf = Dlg->findChild<QComboBox*>(QStringLiteral("ModManufComboB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(manuf, QStringLiteral("Generic")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->ModuleCombo(), RowOf(Dlg->ModuleCombo(), "Mono 400")));
  QTRY_COMPARE(Array().SubArray(1)->NomFPann, std::string("Generic_Mono_400.PAN"));
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_EQ(strings(), std::vector<int32_t>(15, 1));
  // A sub-array added and moved up, then OK.
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  tarvik_testing::Press(ToolButton(Dlg->AddAction()));
  tarvik_testing::Press(ToolButton(Dlg->MoveUpAction()));
  ASSERT_EQ(Array().NSubArrays(), 2);
  ASSERT_EQ(Array().SubArray(2)->SubArrayID, t.NoSubArrayPar);
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  QTRY_VERIFY(!Dlg->isVisible());
  EXPECT_EQ(strings(), std::vector<int32_t>(15, 0));
  EXPECT_EQ(l.MLTable(1)->Modules.size(), 15u);
  // The demo's sub-array, second in the tree, takes the other module; OK.
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  QTreeView* tree = Dlg->findChild<QTreeView*>(QStringLiteral("SubArrayTreeView"));
  tree->setFocus();
  if (Dlg->SelectedSubArray() != Array().SubArray(2)) QTest::keyClick(tree, Qt::Key_Down);
  ASSERT_EQ(Dlg->SelectedSubArray(), Array().SubArray(2));
  manuf = Dlg->findChild<QComboBox*>(QStringLiteral("ModManufComboB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(manuf, QStringLiteral("Generic")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->ModuleCombo(), RowOf(Dlg->ModuleCombo(), "Mono 400")));
  QTRY_COMPARE(Array().SubArray(2)->NomFPann, std::string("Generic_Mono_400.PAN"));
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  QTRY_VERIFY(!Dlg->isVisible());
  EXPECT_TRUE(l.MLTable(1)->Modules.empty());
  EXPECT_NEAR(l.MLTable(1)->ModLength, 1.722, 1e-9);
  EXPECT_TRUE(l.NeedsSaving());
}

// OK over a Huawei array writes the Huawei list's description into the program log (a developer's entry, written
// in debug mode).
TEST_F(GridSystemFormTest, OkOverHuaweiOptimizersLogsTheHuaweiList) {
  ASSERT_NO_FATAL_FAILURE(Open());
  struct TDebugOn {
    bool Was = RuntimeEnv().Debug;
    TDebugOn() { RuntimeEnv().Debug = true; }
    ~TDebugOn() { RuntimeEnv().Debug = Was; }
  } debug;
  ASSERT_NO_FATAL_FAILURE(GiveHuaweiOptimizers());
  TMainArray& a = Array();
  const TSubArray& s = *a.SubArray(1);
  ASSERT_GT(a.HasHuawei(3), 0);
  (void)a.HWInverterList->HWList()->CreateHWStringsList();
  ASSERT_TRUE(GlobalLogExists());
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  const size_t from = LogText().size();
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  QTRY_VERIFY(!Dlg->isVisible());
  const std::string added = LogText().substr(from);
  EXPECT_NE(added.find("CanClose HW"), std::string::npos) << added;
  EXPECT_NE(added.find("Huawei optimizer management"), std::string::npos) << added;
  // The strings' table: string 1 (position and identifier) of the sub-array.
  const size_t strings = added.find("StringsList, count = ");
  ASSERT_NE(strings, std::string::npos) << added;
  const size_t row = added.find("   1    1  ", strings);
  ASSERT_NE(row, std::string::npos) << added;
  // After the position and identifier (11 characters) and the two models (26 and 12): the sub-array's ID in 6.
  const std::string id = std::to_string(s.SubArrayID);
  EXPECT_EQ(added.substr(row + 49, 6), std::string(6 - id.size(), ' ') + id) << added;
}

// The hidden parameter asks for the developer's check of the SolarEdge rules at opening, on a sub-array whose
// inverter has the SolarEdge architecture: what it finds goes to the log. The demo's database holds no SolarEdge
// inverter, so the rules' SE3000A-US is reported missing from it. Without the parameter, or on another inverter,
// nothing is checked.
TEST_F(GridSystemFormTest, TheSolarEdgeRulesAreCheckedAtOpeningWhenAHiddenParameterAsks) {
  ASSERT_NO_FATAL_FAILURE(Open());
  struct TDebugAndParams {
    bool Was = RuntimeEnv().Debug;
    TParams AtStart = GlobalParams();
    TDebugAndParams() { RuntimeEnv().Debug = true; }
    ~TDebugAndParams() {
      RuntimeEnv().Debug = Was;
      SetGlobalParams(AtStart);
    }
  } restore;
  const auto setParam = [&restore](double aValue) {
    TParams p = restore.AtStart;
    p.SetVal(pi_SECheckRules, aValue);
    SetGlobalParams(p);
  };
  TSubArray& s = *Array().SubArray(1);
  ASSERT_NE(s.Inverter, nullptr);
  ASSERT_FALSE(s.IsSolarEdgeInv());
  struct TCase {
    double param;
    bool solarEdge, checked;
  };
  for (const TCase c : {TCase{0, true, false}, TCase{1, false, false}, TCase{1, true, true}}) {
    SCOPED_TRACE(std::to_string(c.param) + (c.solarEdge ? " SolarEdge" : " other"));
    setParam(c.param);
    s.Inverter->Commercial->Remarks.clear();
    if (c.solarEdge) s.Inverter->Commercial->Remarks.push_back("SolarEdge architecture");
    EXPECT_EQ(CheckSolarEdgeRulesAtOpening(Array(), s, nullptr).has_value(), c.checked);
  }
  ASSERT_TRUE(GlobalLogExists());
  tarvik_testing::TMessageHook hook;
  for (const double param : {0.0, 1.0}) {
    SCOPED_TRACE(param);
    setParam(param);
    const size_t from = LogText().size();
    ASSERT_NO_FATAL_FAILURE(ShowDialog());
    const std::string added = LogText().substr(from);
    EXPECT_EQ(added.find("CheckSolarEdgeRules") != std::string::npos, param > 0) << added;
    if (param > 0) {
      EXPECT_NE(added.find("List of categories as referenced in the SolarEdge Rules"), std::string::npos);
      const size_t missing = added.find("Inverters in the rules, not existing in inverters DB");
      ASSERT_NE(missing, std::string::npos) << added;
      EXPECT_NE(added.find("SE3000A-US", missing), std::string::npos);
    }
    tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
    EXPECT_FALSE(Dlg->isVisible());
  }
}

// Replaces every aFrom by aTo in a text file.
void ReplaceInFile(const QString& aPath, const std::string& aFrom, const std::string& aTo) {
  std::string text = FileBytes(aPath.toStdString());
  for (size_t at = text.find(aFrom); at != std::string::npos; at = text.find(aFrom, at + aTo.size()))
    text.replace(at, aFrom.size(), aTo);
  std::ofstream(aPath.toStdString(), std::ios::binary) << text;
}

// In debug mode the dialog checks the Huawei and Sungrow rules against the inverter database at opening, the
// findings in the log only. The database gets two Huawei inverters announcing optimizers in their remarks (copies of
// the demo's 5 kW inverter): the one the rules register shows its remark in the rules lines' report, the other is
// listed as not registered; a rules inverter the database lacks is reported missing. Outside debug mode nothing is
// checked.
TEST_F(GridSystemFormTest, TheHuaweiAndSungrowRulesAreCheckedAtOpeningInDebugMode) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // The inverters go to the database's folder, and leave it after the test (the dialog closed first: it holds the
  // database list that is made again).
  struct TAddedInverters {
    std::unique_ptr<TSystemegridForm>& Dialog;
    std::vector<QString> Files;
    ~TAddedInverters() {
      Dialog.reset();
      for (const QString& f : Files) QFile::remove(f);
      CreateDatabaseLists();
    }
  } added{Dlg, {}};
  const QString inverters = QString::fromStdString(ObjPVTypeDir(pvGInverter)) + QLatin1Char('/');
  for (const char* model : {"SUN2000-5KTL-L1", "HWX-5000"}) {
    const QString file = inverters + QStringLiteral("Huawei_%1.OND").arg(QLatin1String(model));
    ASSERT_TRUE(QFile::copy(QDir(Projects).filePath(QStringLiteral("../Inverters/Generic_Grid_5kW.OND")), file));
    added.Files.push_back(file);
    ReplaceInFile(file, "Manufacturer=Generic", "Manufacturer=Huawei Technologies");
    ReplaceInFile(file, "Model=Grid 5 kW 1 MPPT", std::string("Model=") + model);
    ReplaceInFile(file, "      Str_2\r\n", "      Str_2=Allows optimizers SUN2000-450W-P\r\n");
  }
  CreateDatabaseLists();
  struct TDebug {
    bool Was = RuntimeEnv().Debug;
    ~TDebug() { RuntimeEnv().Debug = Was; }
  } restore;
  ASSERT_TRUE(GlobalLogExists());
  tarvik_testing::TMessageHook hook;
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "debug mode" : "normal mode");
    RuntimeEnv().Debug = debug;
    const size_t from = LogText().size();
    ASSERT_NO_FATAL_FAILURE(ShowDialog());
    const std::string log = LogText().substr(from);
    EXPECT_EQ(log.find("CheckHuaweiRules") != std::string::npos, debug) << log;
    EXPECT_EQ(log.find("CheckSungrowRules") != std::string::npos, debug) << log;
    if (debug) {
      EXPECT_NE(log.find("*** Checking Inverter filenames,  NInverters = 32"), std::string::npos) << log;
      EXPECT_NE(log.find(", lField = SUN2000-2KTL-L1"), std::string::npos) << log;
      EXPECT_NE(log.find(": SUN2000-5KTL-L1               Remark = Allows optimizers SUN2000-450W-P"),
                std::string::npos)
          << log;
      const size_t notRegistered = log.find("not registered in the rules");
      ASSERT_NE(notRegistered, std::string::npos) << log;
      EXPECT_NE(log.find("Inverter HWX-5000" + std::string(27, ' ') + " Remark = Allows optimizers", notRegistered),
                std::string::npos)
          << log;
      EXPECT_EQ(log.find("Inverter SUN2000-5KTL-L1", notRegistered), std::string::npos) << log;
    }
    tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
    EXPECT_FALSE(Dlg->isVisible());
  }
}

// The demo's roof on a SolarEdge inverter (a copy of the demo's 5 kW inverter under SolarEdge's name, of the
// SolarEdge architecture) with SolarEdge optimizers: the user takes another maker's inverter, and the optimizers,
// which go with SolarEdge inverters only, are dropped. Choosing between two makers that are not SolarEdge keeps
// the optimizers a sub-array has.
TEST_F(GridSystemFormTest, AnInverterMakerOtherThanSolarEdgeDropsTheSolarEdgeOptimizers) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ", [](const QString& aProjects) {
    const QString inverters = QDir(aProjects).filePath(QStringLiteral("../Inverters/"));
    const QString se = inverters + QStringLiteral("SolarEdge_SE5000H.OND");
    ASSERT_TRUE(QFile::copy(inverters + QStringLiteral("Generic_Grid_5kW.OND"), se));
    ReplaceInFile(se, "Manufacturer=Generic", "Manufacturer=SolarEdge");
    ReplaceInFile(se, "Generic\tGrid 5 kW 1 MPPT", "SolarEdge\tSE5000H");
    ReplaceInFile(se, "Model=Grid 5 kW 1 MPPT", "Model=SE5000H");
    ReplaceInFile(se, "      Str_2\r\n", "      Str_2=SolarEdge architecture\r\n");
    ReplaceInFile(QDir(aProjects).filePath(QStringLiteral("Greensboro_Demo.VC0")), "GInverter=Generic_Grid_5kW.OND",
                  "GInverter=SolarEdge_SE5000H.OND");
  }));
  TSubArray& s = *Array().SubArray(1);
  ASSERT_EQ(s.NomFInverter, "SolarEdge_SE5000H.OND");
  ASSERT_TRUE(s.IsSolarEdgeInv());
  const auto giveOptimizer = [&s](tOptimizerType aKind, const char* aFile) {
    s.SetCalculBit(sa_bits::kOptimizer, true);
    s.NomFOptimizer = aFile;
    s.Optimizer = std::make_unique<TOptimizer>(&s);
    s.Optimizer->OptimizType = s.OptimizerType = aKind;
  };
  giveOptimizer(opSolarEdge, "SE_P401.OND");
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* manuf = Dlg->findChild<QComboBox*>(QStringLiteral("InvManufComboB"));
  ASSERT_NE(manuf, nullptr);
  ASSERT_TRUE(manuf->currentText().contains(QStringLiteral("SolarEdge"))) << manuf->currentText().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(manuf, QStringLiteral("Generic")));
  QTRY_VERIFY(!s.UsesOptimizer());
  EXPECT_EQ(s.OptimizerType, opNone);
  EXPECT_TRUE(s.NomFOptimizer.empty());
  EXPECT_EQ(s.Optimizer, nullptr);
  EXPECT_FALSE(s.IsSolarEdgeInv());
  // From one maker to another, neither SolarEdge: the sub-array's Tigo optimizers stay.
  giveOptimizer(opTigo, "Tigo_TS4.OND");
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(manuf, QStringLiteral("Sample Power")));
  QTRY_VERIFY(!s.NomFInverter.empty() && s.NomFInverter != "Generic_Grid_5kW.OND");
  EXPECT_TRUE(s.UsesOptimizer());
  EXPECT_EQ(s.OptimizerType, opTigo);
  EXPECT_EQ(s.NomFOptimizer, "Tigo_TS4.OND");
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
}

// An AC module names its inverter in its remarks ("with <model> of (<maker>)"): choosing it brings that inverter,
// one for each module. The variant's own module is the AC one (the lists hold the database and the variant's own
// components), on another inverter; the user takes another module, then the AC module again.
TEST_F(GridSystemFormTest, AnACModuleBringsItsInverter) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ", [](const QString& aProjects) {
    const QString modules = QDir(aProjects).filePath(QStringLiteral("../PVModules/"));
    const QString file = modules + QStringLiteral("Tarvik_TarvikDemoAC.pan");
    ASSERT_TRUE(QFile::copy(modules + QStringLiteral("Tarvik_TarvikDemo400M.pan"), file));
    ReplaceInFile(file, "Tarvik Demo 400M", "Tarvik Demo AC 400");
    ReplaceInFile(file, "  End of PVObject pvCommercial",
                  "    Remarks, Count=1\r\n      Str_1=AC Module with Grid 5 kW 1 MPPT of (Generic)\r\n"
                  "    End of Remarks\r\n  End of PVObject pvCommercial");
    const QString variant = QDir(aProjects).filePath(QStringLiteral("Greensboro_Demo.VC0"));
    ReplaceInFile(variant, "PVModule=Tarvik_TarvikDemo400M.pan", "PVModule=Tarvik_TarvikDemoAC.pan");
    ReplaceInFile(variant, "GInverter=Generic_Grid_5kW.OND", "GInverter=Generic_Grid_50kW.OND");
  }));
  TSubArray& s = *Array().SubArray(1);
  ASSERT_NE(s.PVModule, nullptr);
  ASSERT_TRUE(s.PVModule->IsACModule());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  tarvik_testing::TMessageHook hook;
  QComboBox* modules = Dlg->ModuleCombo();
  auto* manuf = Dlg->findChild<QComboBox*>(QStringLiteral("ModManufComboB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(manuf, QStringLiteral("Generic")));
  ASSERT_GE(RowOf(modules, "Mono 400"), 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modules, RowOf(modules, "Mono 400")));
  QTRY_COMPARE(s.NomFPann, std::string("Generic_Mono_400.PAN"));
  ASSERT_EQ(s.NomFInverter, "Generic_Grid_50kW.OND");
  const int32_t count = s.NModSerie * s.NStringCh;
  // The maker's list holds the AC module alone: it is taken with the maker.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(manuf, QStringLiteral("Tarvik Demo")));
  QTRY_COMPARE(s.NomFPann, std::string("Tarvik_TarvikDemoAC.pan"));
  EXPECT_EQ(s.NomFInverter, "Generic_Grid_5kW.OND");
  EXPECT_EQ(s.NModSerie, 1);
  EXPECT_EQ(s.NStringCh, count);
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
}

// The module and inverter rows are drawn in columns: each field of the list's row in its own, the column left for
// the rest taking what the fixed ones leave of the width.
TEST_F(GridSystemFormTest, ComponentRowsAreDrawnInColumns) {
  const std::vector<int> modules(std::begin(kModuleColumns), std::end(kModuleColumns));
  const std::vector<int> inverters(std::begin(kInverterColumns), std::end(kInverterColumns));
  struct TCase {
    const std::vector<int>* Widths;
    int Total;
    std::vector<int> Expected;
  };
  for (const TCase& c : {TCase{&modules, 600, {84, 67, 148, 130, 171}}, TCase{&inverters, 500, {50, 65, 34, 46, 220, 75, 10}},
                         TCase{&modules, 300, {84, 67, 148, 130, 0}}})
    EXPECT_EQ(ColumnWidths(*c.Widths, c.Total), c.Expected) << c.Total;
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  for (QComboBox* combo : {Dlg->ModuleCombo(), Dlg->InverterCombo()}) {
    SCOPED_TRACE(combo->objectName().toStdString());
    ASSERT_GE(combo->currentIndex(), 0);
    const QStringList fields = combo->itemData(combo->currentIndex(), Qt::UserRole + 1).toStringList();
    ASSERT_GE(fields.size(), 3);
    // The shown text is the non-empty fields of the same row.
    QStringList shown;
    for (const QString& f : fields)
      if (!f.isEmpty()) shown << f;
    EXPECT_EQ(combo->currentText(), shown.join(QStringLiteral("  ")));
  }
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
}

// The lists' drop-downs, as the user opens them: every field of every row whole in its column (the inverters'
// "200 - 1000 V" and "160 - 800 V" were cut to "200 - 1..." in a column of a smaller font's width).
TEST_F(GridSystemFormTest, TheListsDropDownsShowEveryFieldWhole) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  const std::pair<QComboBox*, TGridComponentChoice*> lists[] = {{Dlg->ModuleCombo(), Dlg->ModuleChoice()},
                                                                {Dlg->InverterCombo(), Dlg->InverterChoice()}};
  for (const auto& [combo, choice] : lists) {
    SCOPED_TRACE(combo->objectName().toStdString());
    ASSERT_NE(choice, nullptr);
    ASSERT_GE(combo->count(), 1);
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 5000));
    const QFontMetrics metrics(combo->view()->font());
    const std::vector<int> columns = choice->DrawnColumns(combo->view()->viewport()->width());
    for (int r = 0; r < combo->count(); ++r) {
      const QStringList fields = combo->itemData(r, Qt::UserRole + 1).toStringList();
      for (int c = 0; c < fields.size() && c < static_cast<int>(columns.size()); ++c) {
        if (fields[c].isEmpty()) continue;
        EXPECT_LE(metrics.horizontalAdvance(fields[c]) + 4, columns[static_cast<size_t>(c)])
            << "row " << r << ", \"" << fields[c].toStdString() << "\" in a column of " << columns[static_cast<size_t>(c)]
            << " px";
      }
    }
    combo->hidePopup();
  }
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
}

// The box of the closing check names where the finding stands on a line of its own, or gives the finding alone:
// never a line of a lone ":" (a context of blanks), nor two colons.
TEST(GridSystemRules, TheClosingCheckTextHasNoLoneColonLine) {
  struct TCase {
    const char* Context;
    const char* Expected;
  };
  for (const TCase& c : {TCase{"", "The inverter is undersized"}, TCase{" ", "The inverter is undersized"},
                         TCase{"Sub-array \"Roof\"", "Sub-array \"Roof\":\nThe inverter is undersized"},
                         TCase{"Sub-field no 1 :", "Sub-field no 1:\nThe inverter is undersized"},
                         TCase{"SubArray: Roof\r\n", "SubArray: Roof:\nThe inverter is undersized"}}) {
    tErrorRec r;
    r.EMessage = "The inverter is undersized";
    r.EContext = c.Context;
    EXPECT_EQ(ClosingCheckText(r), c.Expected) << "context \"" << c.Context << "\"";
  }
}

// The counts step by one with their arrows; an arrow column is shown only with its edit (the slaves' count is
// hidden without a master-slave inverter).
TEST_F(GridSystemFormTest, CountArrowsStepTheCountsAndHideWithTheirEdits) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  TSubArray& s = *Array().SubArray(1);
  const int serie = s.NModSerie;
  const auto arrow = [this](const char* aName) { return Dlg->findChild<QToolButton*>(QLatin1String(aName)); };
  ASSERT_NE(arrow("NModSerieUpDownUp"), nullptr);
  EXPECT_TRUE(arrow("NModSerieUpDownUp")->isVisible());
  tarvik_testing::Press(arrow("NModSerieUpDownUp"));
  QTRY_COMPARE(s.NModSerie, serie + 1);
  tarvik_testing::Press(arrow("NModSerieUpDownDown"));
  QTRY_COMPARE(s.NModSerie, serie);
  ASSERT_FALSE(Dlg->findChild<QLineEdit*>(QStringLiteral("NSlaveEdit"))->isVisible());
  EXPECT_FALSE(Dlg->findChild<QWidget*>(QStringLiteral("NSlaveUpDown"))->isVisible());
  // The strings are stepped with the arrows only while their most is below 1000: hundreds of inverters take more.
  auto* strings = Dlg->findChild<QWidget*>(QStringLiteral("NModParallUpDown"));
  ASSERT_NE(strings, nullptr);
  EXPECT_TRUE(strings->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NInverterEdit"), QStringLiteral("1000")));
  QTRY_COMPARE(s.GetNInverterDlg(), 1000.0);
  ASSERT_GE(NModParallMax(s), 1000);
  EXPECT_FALSE(strings->isVisible());
  EXPECT_TRUE(Edit("NModParallEdit")->isVisible());
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
}

// An AC module is its own string on its own inverter: one in series, the strings and inverters follow each other
// whichever is typed, and it takes no optimizer.
TEST_F(GridSystemFormTest, AnACModuleKeepsAStringPerInverter) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  s.PVModule->SetCalculBit(kPVMACModule, true);
  s.SetCalculBit(sa_bits::kOptimizer, true);
  ASSERT_GT(s.NModSerie, 1);
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  EXPECT_EQ(s.NModSerie, 1);
  EXPECT_FALSE(s.UsesOptimizer());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NInverterEdit"), QStringLiteral("7")));
  QTRY_COMPARE(s.NStringCh, 7);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NModParallEdit"), QStringLiteral("5")));
  QTRY_COMPARE(s.NInverter, 5);
  EXPECT_EQ(s.GetNInverterDlg(), 5.0);
  EXPECT_EQ(s.NModSerie, 1);
}

// Modules with their own optimizer: one optimizer per sub-module of each module in series.
TEST_F(GridSystemFormTest, ModulesWithTheirOwnOptimizerCountOnePerSubModule) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  GiveHandMadeOptimizer(s, opMaxim, 1);
  s.PVModule->NDiode = 3;
  s.NOptSerie = 1;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  ASSERT_GT(s.NModSerie, 1);
  EXPECT_EQ(s.NOptSerie, 3 * s.NModSerie);
}

// On a SolarEdge inverter the optimizer list tells by the vendor's rules which optimizers this inverter's kind
// takes: one the rules do not list for it is red, as unfit as an optimizer that fails its own check, whatever
// that check says; one they list is graded by its own check alone.
TEST_F(GridSystemFormTest, OptimizersTheSolarEdgeRulesRefuseForTheInverterAreRed) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ", [](const QString& aProjects) {
    const QString inverters = QDir(aProjects).filePath(QStringLiteral("../Inverters/"));
    const QString se = inverters + QStringLiteral("SolarEdge_SE5000H.OND");
    ASSERT_TRUE(QFile::copy(inverters + QStringLiteral("Generic_Grid_5kW.OND"), se));
    ReplaceInFile(se, "Manufacturer=Generic", "Manufacturer=SolarEdge");
    ReplaceInFile(se, "Generic\tGrid 5 kW 1 MPPT", "SolarEdge\tSE5000H");
    ReplaceInFile(se, "Model=Grid 5 kW 1 MPPT", "Model=SE5000H");
    ReplaceInFile(se, "      Str_2\r\n", "      Str_2=SolarEdge architecture\r\n");
    ReplaceInFile(QDir(aProjects).filePath(QStringLiteral("Greensboro_Demo.VC0")), "GInverter=Generic_Grid_5kW.OND",
                  "GInverter=SolarEdge_SE5000H.OND");
  }));
  TSubArray& s = *Array().SubArray(1);
  ASSERT_TRUE(s.IsSolarEdgeInv());
  // The sample database's 450 W optimizer under SolarEdge's name.
  const auto optimizer = [](const char* aModel) {
    auto o = std::make_unique<TOptimizer>();
    EXPECT_TRUE(o->GetFromString("DCC_;SolarEdge;" + std::string(aModel) +
                                 ";SE_Opt;Tarvik sample;2019;;450;5;60;15;;;4;8;60;80;14;MPPT;Limitation;Limitation;1;;X;"
                                 "99.0;98.5;")
                    .HasNoFatalError());
    o->OptimizType = opSolarEdge;
    return o;
  };
  const std::unique_ptr<TOptimizer> listed = optimizer("P404"), refused = optimizer("P320");
  // Without the vendor's inverter list there is no rule to apply: both are graded by their own check.
  const uint32_t ownCheck = OptimizerFitness(s, listed.get(), {});
  ASSERT_EQ(OptimizerFitness(s, refused.get(), {}), ownCheck);
  // The trial sees the sub-array's module: a 450 W optimizer fits the demo's modules (the trial once saw no module
  // and graded every optimizer red).
  ASSERT_EQ(ownCheck, kFitGreen);
  Array().SEInverterList = CreateArrayPart(apSEInverterList, &Array());
  ASSERT_NE(Array().SEInverterList->SEList(), nullptr);
  EXPECT_EQ(OptimizerFitness(s, listed.get(), {}), ownCheck);
  EXPECT_EQ(OptimizerFitness(s, refused.get(), {}), kFitRed);
}

// The module filter "Vmax 1500V" drops a module whose IEC and UL system voltages both stay below 1400 V (the
// database's 1000 V "Poly 300") and lists it no more; the demo's 1500 V module is listed and stays.
TEST_F(GridSystemFormTest, TheModuleFilterOf1500VoltsKeepsOnlyModulesOf1500Volts) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TSubArray& s = *Array().SubArray(1);
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto* filter = Dlg->findChild<QComboBox*>(QStringLiteral("PVModFilterComboB"));
  auto* manuf = Dlg->findChild<QComboBox*>(QStringLiteral("ModManufComboB"));
  const auto rowOf = [this](const char* aText) { return RowOf(Dlg->ModuleCombo(), aText); };
  const int f1500 = filter->findData(static_cast<int>(cf1500V));
  ASSERT_GE(f1500, 0);
  // The demo's module, of 1500 V, stays under the filter, the last of the list: End goes to it at once.
  ASSERT_EQ(f1500, filter->count() - 1);
  filter->setFocus();
  QTest::keyClick(filter, Qt::Key_End);
  ASSERT_EQ(filter->currentIndex(), f1500);
  EXPECT_EQ(s.NomFPann, "Tarvik_TarvikDemo400M.pan");
  // Read from its own folder beside the project, it is listed by its file's voltage as the database's are.
  EXPECT_GE(rowOf("400M"), 0);
  QTest::keyClick(filter, Qt::Key_Home);
  ASSERT_EQ(filter->currentData().toInt(), static_cast<int>(cfAll));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(manuf, QStringLiteral("Generic")));
  ASSERT_GE(rowOf("Poly 300"), 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->ModuleCombo(), rowOf("Poly 300")));
  QTRY_COMPARE(s.NomFPann, std::string("Generic_Poly_300.PAN"));
  ASSERT_NE(s.PVModule, nullptr);
  ASSERT_LT(s.PVModule->VMaxIEC, 1400);
  filter->setFocus();
  QTest::keyClick(filter, Qt::Key_End);
  ASSERT_EQ(filter->currentIndex(), f1500);
  EXPECT_NE(s.NomFPann, "Generic_Poly_300.PAN");
  EXPECT_TRUE(s.NomFPann.empty() || s.PVModule == nullptr || s.PVModule->VMaxIEC >= 1400) << s.NomFPann;
  EXPECT_LT(rowOf("Poly 300"), 0);
  EXPECT_GE(rowOf("Mono 400"), 0);
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
}

// The planned power takes seven digits, up to 9999999 kWp, and refuses an eighth; the available area the same.
TEST_F(GridSystemFormTest, ThePresizingEditsTakeSevenDigits) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  TSubArray& s = *Array().SubArray(1);
  tarvik_testing::Press(*Dlg, QStringLiteral("PlannedPowerRadioB"));
  tarvik_testing::RetypeEdit(Edit("PlannedPowerEdit"), QStringLiteral("12345678"));
  EXPECT_EQ(Edit("PlannedPowerEdit")->text(), QStringLiteral("1234567"));
  QTest::keyClick(Edit("PlannedPowerEdit"), Qt::Key_Tab);
  QTRY_COMPARE(s.PNomSizing, 1234567.0);
  tarvik_testing::Press(*Dlg, QStringLiteral("AvailableAreaRadioB"));
  tarvik_testing::RetypeEdit(Edit("AvailableAreaEdit"), QStringLiteral("99999999"));
  EXPECT_EQ(Edit("AvailableAreaEdit")->text(), QStringLiteral("9999999"));
  QTest::keyClick(Edit("AvailableAreaEdit"), Qt::Key_Tab);
  QTRY_COMPARE(s.AreaSizing, 9999999.0);
}

// Huawei optimizers on a Huawei inverter, presized on a planned power: strings typed by hand are listed in the
// Huawei strings; Resize gives the proposed strings back, and the Huawei list follows them.
TEST_F(GridSystemFormTest, ResizeGivesTheHuaweiListTheProposedStrings) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(GiveHuaweiOptimizers());
  TSubArray& s = *Array().SubArray(1);
  s.Inverter->Commercial->Manufacturer = "Huawei";
  THWInverterList& hw = *Array().HWInverterList->HWList();
  (void)hw.CreateHWStringsList();
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  tarvik_testing::Press(*Dlg, QStringLiteral("PlannedPowerRadioB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("PlannedPowerEdit"), QStringLiteral("20")));
  QTRY_COMPARE(s.PNomSizing, 20.0);
  const int proposed = s.NStringCh;
  ASSERT_GT(proposed, 0);
  ASSERT_NO_FATAL_FAILURE(
      tarvik_testing::Type(Edit("NPowerBoxParallEdit"), QString::number(proposed + 2)));
  QTRY_COMPARE(s.NStringCh, proposed + 2);
  QTRY_COMPARE(hw.NStrings(), proposed + 2);
  tarvik_testing::Press(Dlg->ResizeButton());
  EXPECT_EQ(s.NStringCh, proposed);
  EXPECT_EQ(hw.NStrings(), proposed);
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
}

// The sizing window shown beside the dialog goes when the dialog ends, by OK or by Cancel.
TEST_F(GridSystemFormTest, TheSizingWindowGoesWithOkAndCancel) {
  ASSERT_NO_FATAL_FAILURE(Open());
  tarvik_testing::TMessageHook hook;
  for (const char* end : {"OKBtn", "CancelBtn"}) {
    SCOPED_TRACE(end);
    ASSERT_NO_FATAL_FAILURE(ShowDialog());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("SizingBtn")));
    ASSERT_NE(ArraySizingWindow(), nullptr);
    Dlg->activateWindow();
    QTRY_VERIFY(Dlg->isActiveWindow());
    tarvik_testing::Press(*Dlg, QLatin1String(end));
    QTRY_VERIFY(!Dlg->isVisible());
    EXPECT_EQ(ArraySizingWindow(), nullptr);
  }
}

}  // namespace
}  // namespace tarvik::ui
