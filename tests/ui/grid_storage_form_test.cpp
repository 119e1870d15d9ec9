// The grid storage dialog on a copy of the demo grid project, driven as a user does: the strategies and their
// pages, the pack counts, the grid outages drawn at random, read from a file (a bad one refused) and exported,
// OK kept off over a serious error, and Cancel giving the variant back byte for byte while a note typed in the
// summary window beside it stays.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <QCheckBox>

#include <gtest/gtest.h>

#include "plot/storage/unavailability_plot.h"
#include "plot/viewers/text_file_viewer.h"
#include "ui/framework/plot_form.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/commercial.h"
#include "components/storage/battery.h"
#include "ui/gridsystem/grid_system_rules.h"
#include "project/array/main_array.h"
#include "project/array_yield/clear_day.h"
#include "project/needs/user_needs.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/system/unavailability.h"
#include "project/variant/vcalcul.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/framework/button_row.h"
#include "ui/framework/help_window.h"
#include "ui/framework/screen_fit.h"
#include "ui/components/storage/battery_form.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/additional_settings_form.h"
#include "ui/gridsystem/grid_storage_form.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/gridsystem/battery_temp_form.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "system_dialog_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class GridStorageFormTest : public tarvik_testing::SystemDialogTest {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    if (InitVar) InitVar->AlwaysNotesAndSum = InitVar->AutoRefreshSummary = false;
    ASSERT_NO_FATAL_FAILURE(OpenDemo(QStringLiteral("grid_storage"), QStringLiteral("Greensboro_Demo.PRJ")));
    ASSERT_NE(Variant->Systeme, nullptr);
  }
  void TearDown() override {
    Form.reset();
    Window.reset();
  }
  TGridStorageForm& Shown() {
    Form = std::make_unique<TGridStorageForm>(Window->ProjectForm(), *Variant);
    tarvik_testing::ShowFilledAndActive(*Form);
    return *Form;
  }
  // A battery of the demo tree put into the system, as a choice in the database would.
  void GiveBattery() {
    std::unique_ptr<TObjPV> b;
    const std::string file = QDir(Projects).filePath(QStringLiteral("../Batteries/Tarvik_DemoLFP51_2V100Ah.BTR")).toStdString();
    ASSERT_TRUE(ReadObjetPV(pvBattery, file, b).HasNoFatalError());
    b->SetParentObj(Variant->Systeme.get());
    Variant->Systeme->Batterie = std::move(b);
    Variant->Systeme->NomFBattery = "Tarvik_DemoLFP51_2V100Ah.BTR";
  }
  QLineEdit* Edit(const char* aName) { return Form->findChild<QLineEdit*>(QLatin1String(aName)); }

  std::unique_ptr<TGridStorageForm> Form;
};

// "No storage", as a variant without one opens, is a strategy chosen: no call to choose one in the warning panel,
// and OK closes on the variant as it was (the hidden pages' discharging strategy, never chosen, stops nothing).
TEST_F(GridStorageFormTest, NoStorageSaysNothingAndOkLeavesTheVariantAsItWas) {
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("grid_storage_none"));
  ASSERT_EQ(Variant->GridStorage, nullptr);
  const std::string before = VariantAsSaved(folder);
  TGridStorageForm& f = Shown();
  EXPECT_EQ(f.Pages()->currentIndex(), TGridStorageForm::pgNoStorage);
  EXPECT_FALSE(f.Warning()->isVisible()) << f.Warning()->text().toStdString();
  EXPECT_FALSE(f.Warning()->text().contains(UiText("ChooseStorageStrategy")));
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f, QStringLiteral("OKBtn")));
  EXPECT_FALSE(f.isVisible()) << hook.Texts();
  EXPECT_EQ(f.result(), mrOk);
  EXPECT_EQ(Variant->GridStorage, nullptr);
  EXPECT_EQ(VariantAsSaved(folder), before);
}

// A stored storage without a strategy, confirmed so, is no storage: OK takes the object out of the variant.
TEST_F(GridStorageFormTest, OkOverAStoredStorageWithoutStrategyRemovesIt) {
  Variant->GridStorage = std::make_unique<TGridStorage>(Variant);
  Variant->GridStorage->Strategy = gsNoStorage;
  TGridStorageForm& f = Shown();
  ASSERT_EQ(f.Pages()->currentIndex(), TGridStorageForm::pgNoStorage);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f, QStringLiteral("OKBtn")));
  EXPECT_EQ(f.result(), mrOk);
  EXPECT_EQ(Variant->GridStorage, nullptr);
  EXPECT_FALSE(Variant->Systeme->GetBit(kSysBitGridStorage));
}

// The peak-shaving page tells its thresholds as the levels where the battery stops, the charger's Euro efficiency
// as an equivalent one, and the discharging choice whole in its combo's hint.
TEST_F(GridStorageFormTest, TheStrategyCaptionsSayWhatIsSetAndTheDischargingHintFollowsTheChoice) {
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 2));
  ASSERT_EQ(f.Pages()->currentIndex(), TGridStorageForm::pgPeakShaving);
  const auto label = [&f](const char* aName) {
    auto* l = f.findChild<QLabel*>(QLatin1String(aName));
    return l != nullptr ? l->text() : QStringLiteral("<none>");
  };
  EXPECT_EQ(label("PS_ChargingOffLabel"), UiText("MaximumCharging", toCapital) + QStringLiteral("  (OFF)"));
  EXPECT_EQ(label("PS_ChgEuroEfficLabel"),
            UiText("EUROEfficiency", toCapital) + QStringLiteral(" (") + UiText("Equivalent") + QLatin1Char(')'));
  EXPECT_EQ(label("PS_InvEuroEfficLabel"), UiText("EUROEfficiency"));
  EXPECT_EQ(f.findChild<QGroupBox*>(QStringLiteral("SystemKindGroupB"))->title(),
            UiText("SystemKind", toCapital) + QStringLiteral(" - ") + UiText("StorageStrategy", toCapital));
  // The tabs of no storage, peak shaving and weak grid as their texts are written; the weak grid's outages in
  // their own group.
  EXPECT_EQ(f.Pages()->tabText(TGridStorageForm::pgNoStorage), UiText("NoStorageDefined"));
  EXPECT_EQ(f.Pages()->tabText(TGridStorageForm::pgWeakGrid), UiText("WeakGridIslanding"));
  EXPECT_EQ(f.Pages()->tabText(TGridStorageForm::pgPack), UiText("StoragePack", toCapital));
  auto* outages = f.findChild<QGroupBox*>(QStringLiteral("WG_GrisUnavailGroupB"));
  ASSERT_NE(outages, nullptr);
  EXPECT_EQ(outages->title(), UiText("GridUnavailability", toCapital));
  EXPECT_NE(outages->findChild<QLabel*>(QStringLiteral("WG_NbPeriodsVLabel")), nullptr);
  auto* disch = f.findChild<QComboBox*>(QStringLiteral("PS_DischargingComboB"));
  for (int i : {2, 3}) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(disch, i));
    EXPECT_EQ(disch->toolTip(), disch->itemText(i));
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The pack's battery button shows the battery's state: the pale green of none chosen, the green of a battery that
// passes its own check, the red of one that fails it (a capacity of nothing).
TEST_F(GridStorageFormTest, TheBatteryButtonShowsTheBatterysState) {
  const auto status = [this] {
    return Form->findChild<QPushButton*>(QStringLiteral("BatterieOpenBtn"))->property("status").toInt();
  };
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));  // self-consumption
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  ASSERT_TRUE(Form->findChild<QPushButton*>(QStringLiteral("BatterieOpenBtn"))->property("status").isValid());
  EXPECT_EQ(status(), static_cast<int>(tStatusPicture::GreenOff));
  Form->reject();
  Form.reset();
  ASSERT_NO_FATAL_FAILURE(GiveBattery());
  TGridStorageForm& g = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(g.StrategyCombo(), 1));
  g.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  EXPECT_EQ(status(), static_cast<int>(tStatusPicture::GreenOn));
  dynamic_cast<TBattery&>(*Variant->Systeme->Batterie).CapNomC10 = 0;
  g.Pages()->setCurrentIndex(TGridStorageForm::pgSelfConsumption);
  g.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  EXPECT_EQ(status(), static_cast<int>(tStatusPicture::Red));
}

TEST_F(GridStorageFormTest, CancelGivesTheVariantBackButKeepsTheNotesTyped) {
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("grid_storage_cancel"));
  ASSERT_EQ(Variant->GridStorage, nullptr);
  const std::string before = VariantAsSaved(folder);
  const std::vector<std::string> notesBefore = Variant->UserTextNotebook;
  TGridStorageForm& f = Shown();
  ASSERT_NE(Variant->GridStorage, nullptr);  // made for the dialog
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 3));  // weak grid
  EXPECT_TRUE(f.PageShown(TGridStorageForm::pgAvailability));
  EXPECT_FALSE(f.PageShown(TGridStorageForm::pgNoStorage));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgWeakGrid);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("WG_ChargingOffEdit"), QStringLiteral("80")));
  EXPECT_DOUBLE_EQ(Variant->GridStorage->SOCChDecl, 0.8);
  f.Pages()->setCurrentIndex(TGridStorageForm::pgAvailability);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("GA_UnavTimeFracEdit"), QStringLiteral("1")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.SetRandomButton()));
  EXPECT_GT(f.Unavail()->PeriodCount(), 0);
  // The weak-grid page sums the outages up in hours and days.
  f.Pages()->setCurrentIndex(TGridStorageForm::pgWeakGrid);
  const QString periods = f.findChild<QLabel*>(QStringLiteral("WG_NbPeriodsVLabel"))->text();
  EXPECT_TRUE(periods.contains(QStringLiteral(" hours  (")) && periods.endsWith(QStringLiteral(" days)"))) << periods.toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 2));  // peak shaving sets the limit bits
  EXPECT_TRUE(Variant->Systeme->UsesPowerLimGrid());
  // The summary window beside it, and a note typed there.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("SystemOverviewBtn")));
  ASSERT_NE(TSummaryForm::Instance(), nullptr);
  ASSERT_TRUE(TSummaryForm::Instance()->isVisible());
  TSummaryForm::ShowVariantNotes(Form.get());
  QTest::keyClicks(TSummaryForm::Instance()->VariantNotesEdit(), QStringLiteral("Battery quote asked"));
  ASSERT_NE(Variant->UserTextNotebook, notesBefore);
  const std::vector<std::string> notesTyped = Variant->UserTextNotebook;
  Form->activateWindow();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(Form->result(), mrCancel);
  EXPECT_EQ(Variant->GridStorage, nullptr);  // removed again
  EXPECT_EQ(Variant->UserTextNotebook, notesTyped);
  Variant->UserTextNotebook = notesBefore;
  EXPECT_EQ(VariantAsSaved(folder), before);
}

TEST_F(GridStorageFormTest, CancelOverAStorageGivesItBackAsItWas) {
  // A stored weak-grid storage whose powers are not set yet: opening puts defaults in, Cancel takes them out.
  Variant->GridStorage = std::make_unique<TGridStorage>(Variant);
  Variant->GridStorage->Strategy = gsWeakGrid;
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("grid_storage_cancel_existing"));
  const std::string before = VariantAsSaved(folder);
  TGridStorageForm& f = Shown();
  f.Pages()->setCurrentIndex(TGridStorageForm::pgAvailability);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("GA_UnavTimeFracEdit"), QStringLiteral("2")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.SetRandomButton()));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  ASSERT_NE(Variant->GridStorage, nullptr);
  EXPECT_EQ(VariantAsSaved(folder), before);
}

// Whatever the way out, the closing is logged with the outages as they were at opening (a developer's line): here
// a stored weak-grid storage, its fraction retyped, then the dialog left by Cancel and by Escape.
TEST_F(GridStorageFormTest, TheClosingLogsTheOutagesOfTheOpening) {
  struct TDebugOn {
    bool Was = RuntimeEnv().Debug;
    TDebugOn() { RuntimeEnv().Debug = true; }
    ~TDebugOn() { RuntimeEnv().Debug = Was; }
  } debug;
  Variant->GridStorage = std::make_unique<TGridStorage>(Variant);
  Variant->GridStorage->Strategy = gsWeakGrid;
  Variant->GridStorage->GridUnavail = std::make_unique<TUnavailability>(Variant->GridStorage.get());
  Variant->GridStorage->Unavail()->TimeFraction = 0.031;
  ASSERT_TRUE(GlobalLogExists());
  const auto logText = [] {
    std::ifstream in(GlobalLogFileName(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Cancel");
    TGridStorageForm& f = Shown();
    f.Pages()->setCurrentIndex(TGridStorageForm::pgAvailability);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("GA_UnavTimeFracEdit"), QStringLiteral("2")));
    const size_t from = logText().size();
    tarvik_testing::TMessageHook hook;
    if (escape) {
      QTest::keyClick(Form.get(), Qt::Key_Escape);
    } else {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
    }
    QTRY_VERIFY(!Form->isVisible());
    const std::string added = logText().substr(from);
    EXPECT_NE(added.find("TGridStorageForm"), std::string::npos) << added;
    // The fraction of the opening, not the 2 % typed.
    EXPECT_NE(added.find("TimeFraction    = 0.031"), std::string::npos) << added;
  }
}

TEST_F(GridStorageFormTest, RandomOutagesFollowTheTimeFraction) {
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 3));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgAvailability);
  // A new weak grid opens on the random definition, nothing drawn yet.
  EXPECT_TRUE(f.DefModeButton(udRandom)->isChecked());
  EXPECT_EQ(f.ResultLabel(0)->text(), UiText("N_A", toCapital));
  EXPECT_FALSE(f.ResultLabel(0)->isEnabled());
  EXPECT_FALSE(f.ResultLabel(5)->isEnabled());
  EXPECT_FALSE(f.ExportButton()->isEnabled());
  EXPECT_FALSE(f.DefModeButton(udGraph)->isEnabled());
  EXPECT_FALSE(f.SetRandomButton()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("GA_MinDurationEdit"), QStringLiteral("4")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("GA_MaxDurationEdit"), QStringLiteral("20")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("GA_UnavTimeFracEdit"), QStringLiteral("1")));
  // 1 % of the year: 88 hours, 88 / 12 = 7 periods.
  EXPECT_EQ(f.HoursLabel()->text(), QStringLiteral("88 ") + UiText("Hours"));
  EXPECT_EQ(f.Unavail()->NbPeriods, 7);
  EXPECT_EQ(Edit("GA_NbPeriodsEdit")->text(), QStringLiteral("7"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.SetRandomButton()));
  EXPECT_EQ(f.Unavail()->DefMode, udRandom);
  EXPECT_EQ(f.ResultLabel(0)->text(), QString::number(f.Unavail()->PeriodCount()));
  EXPECT_TRUE(f.ResultLabel(0)->isEnabled());
  EXPECT_TRUE(f.ResultLabel(5)->isEnabled());
  // The total in hours and in days, the unit in lower case after the number.
  EXPECT_EQ(f.ResultLabel(1)->text(), QString::number(f.Unavail()->NHoursUnavail(-1)) + QStringLiteral(" hours"));
  EXPECT_EQ(f.ResultLabel(2)->text(),
            QString::number(f.Unavail()->NHoursUnavail(-1) / 24.0, 'f', 1) + QStringLiteral(" days"));
  EXPECT_TRUE(f.ExportButton()->isEnabled());
  // The graph of the outages by month.
  EXPECT_FALSE(f.UnavailPlotPane()->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.DefModeButton(udGraph)));
  EXPECT_EQ(f.DefModeAff(), udGraph);
  EXPECT_TRUE(f.UnavailPlotPane()->isVisible());
  // The calendar draws the outages being edited.
  EXPECT_EQ(f.UnavailPlot()->Unavail, f.Unavail());
  EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("GA_UnavParamsGroupB"))->isVisible());
  // The random view lists the periods drawn under its parameters, a row per period (7 drawn: the eighth row
  // hidden, no scroll bar); a duration typed there is the period's. Drawn periods have no period view of their own.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.DefModeButton(udRandom)));
  EXPECT_FALSE(f.DefModeButton(udPeriods)->isVisible());
  EXPECT_TRUE(f.findChild<QWidget*>(QStringLiteral("GA_UnavParamsGroupB"))->isVisible());
  const int n = f.Unavail()->PeriodCount();
  ASSERT_EQ(n, 7);
  EXPECT_FALSE(f.PeriodsScroll()->isVisible());
  EXPECT_TRUE(f.PeriodDuration(6)->isVisible());
  EXPECT_TRUE(f.PeriodHour(6)->isVisible());
  EXPECT_FALSE(f.PeriodDuration(7)->isVisible());
  EXPECT_EQ(f.PeriodNumber(0)->text(), QStringLiteral("1"));
  const TDate begin = f.Unavail()->GetPeriod(1).DateBeg;
  EXPECT_EQ(f.PeriodHour(0)->time(), QTime(begin.Hour, begin.Minute));
  const int hours = f.Unavail()->NHoursUnavail(-1), first = f.Unavail()->GetPeriod(1).Duration;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.PeriodDuration(0), QString::number(first + 3)));
  EXPECT_EQ(f.Unavail()->GetPeriod(1).Duration, first + 3);
  EXPECT_EQ(f.Unavail()->NHoursUnavail(-1), hours + 3);

  // Exported as an hourly parameters file: one line per hour after the titles.
  const QString file = QDir(tarvik_testing::UiTestFolder(QStringLiteral("grid_storage_export"))).filePath(QStringLiteral("outages.CSV"));
  f.ChooseExportFile = [&](const QString&) { return file; };
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ExportButton()));
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_TRUE(hook.Messages()[0].Text.contains(QStringLiteral("outages.CSV")));
  EXPECT_EQ(hook.Messages()[0].Caption, QStringLiteral("Information"));
  std::ifstream in(file.toStdString());
  int zeros = 0, lines = 0;
  for (std::string l; std::getline(in, l);) {
    ++lines;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.size() > 2 && l.substr(l.size() - 2) == ";0") ++zeros;
  }
  EXPECT_GE(lines, 8760);
  EXPECT_EQ(zeros, f.Unavail()->NHoursUnavail(0));
}

// The random drawing and the file definition each have their help.
TEST_F(GridStorageFormTest, TheOutagesRandomAndFileDefinitionsHaveTheirHelp) {
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 3));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgAvailability);
  const struct {
    tUnavDefMode Mode;
    const char* Button;
    int Topic;
  } cases[] = {{udRandom, "GA_RandomHelpBtn", 6694}, {udRandom, "GA_UnavParamsGroupB", 6694}, {udFile, "GA_FileHelpBtn", 48}};
  for (const auto& k : cases) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.DefModeButton(k.Mode)));
    auto* b = f.findChild<QWidget*>(QLatin1String(k.Button));
    ASSERT_NE(b, nullptr) << k.Button;
    ASSERT_TRUE(b->isVisible()) << k.Button;
    QString told;
    f.TellHelp = [&told](const QString& aText) { told = aText; };
    if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
    if (auto* button = qobject_cast<QPushButton*>(b))
      tarvik_testing::Press(button);
    else
      QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, 4));
    f.TellHelp = {};
    EXPECT_TRUE(told.contains(QString::number(k.Topic) + QStringLiteral(".html")) ||
                (THelpWindow::Existing() != nullptr && THelpWindow::Instance().Topic() == k.Topic))
        << k.Button << ": " << told.toStdString();
  }
}

TEST_F(GridStorageFormTest, AFileThatCannotBeReadKeepsTheOutages) {
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 3));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgAvailability);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("GA_UnavTimeFracEdit"), QStringLiteral("1")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.SetRandomButton()));
  const int periods = f.Unavail()->PeriodCount();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.DefModeButton(udFile)));
  const QString bad = QDir(tarvik_testing::UiTestFolder(QStringLiteral("grid_storage_bad"))).filePath(QStringLiteral("broken.CSV"));
  {
    std::ofstream out(bad.toStdString());
    out << "not;an;hourly;file\n";
  }
  f.ChooseUnavailFile = [&] { return bad; };
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.BrowseButton()));
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_TRUE(hook.Messages()[0].Text.contains(QStringLiteral("\"broken.CSV\""))) << hook.Messages()[0].Text.toStdString();
  EXPECT_EQ(hook.Messages()[0].Caption, QStringLiteral("Error"));
  EXPECT_EQ(f.Unavail()->DefMode, udRandom);
  EXPECT_EQ(f.Unavail()->PeriodCount(), periods);
  // The file's rows say what they show, each caption followed by ": ".
  for (const char* row : {"GA_PathNameVLabel", "GA_FileNameVLabel", "GAFileDateVLabel"}) {
    const QLabel* caption = f.RowCaption(f.findChild<QLabel*>(QLatin1String(row)));
    ASSERT_NE(caption, nullptr) << row;
    EXPECT_TRUE(caption->text().endsWith(QStringLiteral(": "))) << row << ": " << caption->text().toStdString();
  }
}

TEST_F(GridStorageFormTest, PackCountsAreReadWholeAndOkStaysOffOverASeriousError) {
  // User needs of no load yet.
  ASSERT_NE(Variant->UserNeeds, nullptr);
  Variant->UserNeeds->LoadType = ltConstant;
  Variant->UserNeeds->ChargeCte = 0;
  TGridStorageForm& f = Shown();
  // Self-consumption without a battery: the pack page comes first, and without valid user needs the problem
  // keeps OK off.
  EXPECT_EQ(f.HelpScreen(), kGridStorageHelpTopic);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));
  EXPECT_EQ(f.Pages()->currentIndex(), TGridStorageForm::pgPack);
  ASSERT_FALSE(Variant->UserNeeds->IsValidUserneeds());
  ASSERT_TRUE(f.Warning()->isVisible());
  EXPECT_FALSE(f.ButtonRow()->OkButton()->isEnabled());
  // Valid user needs (a constant load of 500 kW) let a storage of the user's load close over the missing battery
  // still shown: the closing check asks about it.
  Variant->UserNeeds->ChargeCte = 500;
  f.Pages()->setCurrentIndex(TGridStorageForm::pgSelfConsumption);
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  ASSERT_TRUE(Variant->UserNeeds->IsValidUserneeds());
  ASSERT_TRUE(f.Warning()->isVisible());
  EXPECT_GE(f.Check().GetSeverity(), esSerious) << f.Warning()->text().toStdString();
  EXPECT_TRUE(f.ButtonRow()->OkButton()->isEnabled());
  Form.reset();
  ASSERT_NO_FATAL_FAILURE(GiveBattery());
  TGridStorageForm& g = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(g.StrategyCombo(), 1));
  g.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NBattSerieEdit"), QStringLiteral("1500")));
  EXPECT_EQ(Variant->Systeme->NBattSerie, 1500);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NBattParallEdit"), QStringLiteral("2500")));
  EXPECT_EQ(Variant->Systeme->NBattParall, 2000);  // clipped to the range
  EXPECT_EQ(g.PackValue("NBatteriesVLabel")->text(), QStringLiteral("3000000"));
}

TEST_F(GridStorageFormTest, AnotherBatteryOfTheSameVoltageOrACellKeepsTheCounts) {
  ASSERT_NO_FATAL_FAILURE(GiveBattery());  // 51.2 V
  Variant->Systeme->NBattSerie = 3;
  Variant->Systeme->NBattParall = 2;
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  auto battery = [this](const char* aFile) {
    std::unique_ptr<TObjPV> b;
    EXPECT_TRUE(ReadObjetPV(pvBattery, QDir(Projects).filePath(QStringLiteral("../Batteries/") + QLatin1String(aFile)).toStdString(), b)
                    .HasNoFatalError());
    return b;
  };
  // The same voltage (ratio 1): the user's counts stay.
  f.ChooseBattery = [&] { return battery("Tarvik_DemoLFP51_2V100Ah.BTR"); };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("BatterieChooseBtn")));
  EXPECT_EQ(Variant->Systeme->NBattSerie, 3);
  EXPECT_EQ(Variant->Systeme->NBattParall, 2);
  // A cell of 5 V or less sizes nothing: the counts stay, the pack is now 3 x 2 V.
  f.ChooseBattery = [&] { return battery("Tarvik_DemoOPzS2V500Ah.BTR"); };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("BatterieChooseBtn")));
  EXPECT_EQ(Variant->Systeme->NomFBattery, "Tarvik_DemoOPzS2V500Ah.BTR");
  EXPECT_EQ(Variant->Systeme->NBattSerie, 3);
  EXPECT_EQ(Variant->Systeme->NBattParall, 2);
  EXPECT_NEAR(Variant->Systeme->VNomBatt(), 6.0, 1e-9);
}

// The page lists the database's batteries; the demo's own battery, a file beside the project, is listed too.
TEST_F(GridStorageFormTest, TheBatteryIsChosenInThePagesListAndThePackFollowsItsVoltage) {
  ASSERT_NO_FATAL_FAILURE(GiveBattery());  // 51.2 V
  Variant->Systeme->NBattSerie = 3;
  Variant->Systeme->NBattParall = 2;
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("grid_storage_list"));
  const std::string before = VariantAsSaved(folder);
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  QComboBox* combo = f.BatteryCombo();
  ASSERT_GE(combo->currentIndex(), 0);
  EXPECT_TRUE(combo->currentText().contains(QStringLiteral("51.2"))) << combo->currentText().toStdString();
  // The list opens on the technology of the system's battery: no lead-acid battery is offered.
  EXPECT_EQ(f.BatteryTechnoCombo()->currentData().toInt(), static_cast<int>(baLithium));
  for (int r = 0; r < combo->count(); ++r) EXPECT_FALSE(combo->itemText(r).contains(QStringLiteral("AGM"))) << r;
  // A 12 V battery under a 153.6 V pack (ratio below 0.4): the pack is sized again near its voltage.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.BatteryTechnoCombo(), 0));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.BatteryManufCombo(), QStringLiteral("Generic")));
  int row = -1;
  for (int r = 0; r < combo->count() && row < 0; ++r)
    if (combo->itemText(r).contains(QStringLiteral("AGM 12V"))) row = r;
  ASSERT_GE(row, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(combo, row));
  EXPECT_NE(Variant->Systeme->NomFBattery.find("Generic_AGM_100"), std::string::npos) << Variant->Systeme->NomFBattery;
  ASSERT_NE(Variant->Systeme->Batterie, nullptr);
  EXPECT_NEAR(Variant->Systeme->VNomBatt(), 153.6, 12.0);
  EXPECT_NE(Variant->Systeme->NBattSerie, 3);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(VariantAsSaved(folder), before);
}

// The universal battery is a pack the user defines: its voltage and capacity are typed on the pack page, and the
// storage's checks of a universal pack without them go away; the temperature's effect on ageing is said.
TEST_F(GridStorageFormTest, TheUniversalBatteryTakesThePackVoltageAndCapacityTyped) {
  ASSERT_NO_FATAL_FAILURE(GiveBattery());
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  auto* info = f.findChild<QLabel*>(QStringLiteral("OperTempInfoLabel"));
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->isVisible());
  EXPECT_TRUE(info->text().contains(UiText("TheBatteryTempAgeing", toCapital)));
  auto* group = f.findChild<QWidget*>(QStringLiteral("UnivBattGroupB"));
  ASSERT_NE(group, nullptr);
  QComboBox* techno = f.BatteryTechnoCombo();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(techno, techno->findData(static_cast<int>(baAllTechno))));
  QStringList makers;
  for (int r = 0; r < f.BatteryManufCombo()->count(); ++r) makers << f.BatteryManufCombo()->itemText(r);
  ASSERT_TRUE(makers.contains(QStringLiteral("Universal"))) << makers.join(QLatin1Char('|')).toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.BatteryManufCombo(), QStringLiteral("Universal")));
  TSysteme& sys = *Variant->Systeme;
  ASSERT_TRUE(sys.usesUniversalBattery()) << sys.NomFBattery;
  ASSERT_TRUE(group->isVisible());
  // A pack the user defines has no counts of batteries or elements to show.
  for (const char* name : {"NBatteriesLabel", "NBatteriesVLabel", "NElememtsLabel", "NElememtsVLabel"})
    EXPECT_FALSE(f.findChild<QLabel*>(QLatin1String(name))->isVisible()) << name;
  EXPECT_TRUE(f.PackValue("BattPackVoltVLabel")->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("UnivBattVoltageEdit"), QStringLiteral("48")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("UnivBattCapacityEdit"), QStringLiteral("400")));
  EXPECT_DOUBLE_EQ(sys.BattVoltage_Syst, 48);
  EXPECT_DOUBLE_EQ(sys.BattCapacity_Syst, 400);
  EXPECT_NEAR(sys.VNomBatt(), 48, 1.5);
  EXPECT_NEAR(sys.CNomBatt(), 400, 20);
  const QString warning = f.Warning()->isVisible() ? f.Warning()->text() : QString();
  EXPECT_FALSE(warning.contains(QString::fromStdString(GetErrorMessage(efSYB_UnivBattVoltage)))) << warning.toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The variant names a battery file that cannot be read (gone from the database): the list shows none, and says
// that the battery is not available.
TEST_F(GridStorageFormTest, ABatteryTheListDoesNotShowIsSaidNotAvailable) {
  Variant->Systeme->NomFBattery = "Gone_Battery_48V.BTR";
  Variant->Systeme->Batterie.reset();
  ASSERT_NE(DatabaseListOfType(pvBattery), nullptr);
  DatabaseListOfType(pvBattery)->NoObjet = 0;
  tarvik_testing::TMessageHook hook;
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  ASSERT_LT(f.BatteryCombo()->currentIndex(), 0);
  EXPECT_NE(hook.Texts().find("Gone_Battery_48V.BTR"), std::string::npos) << hook.Texts();
  EXPECT_NE(hook.Texts().find(T("ComponentNotAvailable")), std::string::npos) << hook.Texts();
  Form->reject();
}

// The pack's Open button shows the battery beside the dialog: its top at the dialog's top, its left 5 pixels right
// of the dialog's right edge. Saved there under another file, the battery is the system's by that file and the
// list shows that file.
TEST_F(GridStorageFormTest, TheBatteryOpensBesideTheDialogAndASaveAsShowsItsFileInTheList) {
  ASSERT_NO_FATAL_FAILURE(GiveBattery());
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  // Half out to the left, so that the battery's dialog has room on the screen at its right.
  f.move(-600, 40);
  QTRY_COMPARE(f.pos(), QPoint(-600, 40));
  const QRect mine = f.geometry().marginsAdded(WindowFrameMargins(f));
  QRect shown;
  bool opened = false;
  std::function<void()> whenOpen = [&] {
    auto* b = dynamic_cast<TBatteryForm*>(QApplication::activeModalWidget());
    if (b == nullptr || !b->FormReady()) {
      QTimer::singleShot(10, &f, whenOpen);
      return;
    }
    opened = true;
    shown = b->geometry().marginsAdded(WindowFrameMargins(*b));
    // Saved under another file of the database, as the save dialog would answer it.
    b->Battery->NomF = "Tarvik_DemoOPzS2V500Ah.BTR";
    b->done(mrYesToAll);
  };
  QTimer::singleShot(0, &f, whenOpen);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f, QStringLiteral("BatterieOpenBtn")));
  ASSERT_TRUE(opened);
  EXPECT_EQ(shown.top(), mine.top());
  EXPECT_EQ(shown.left(), mine.right() + 1 + 5);
  EXPECT_EQ(Variant->Systeme->NomFBattery, "Tarvik_DemoOPzS2V500Ah.BTR");
  TListeObjetsPV* list = DatabaseListOfType(pvBattery);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetNomFByFileNo(list->NoObjet), "Tarvik_DemoOPzS2V500Ah.BTR");
  Form->reject();
}

// A maker chosen lists that maker's batteries only and puts the first of them in the system: the demo's own LFP
// pack (made by "Tarvik", the system's when the dialog opened) is not listed under "Generic". The database's
// "Generic" maker offers its OPzS cell, its AGM block and its LFP pack (the sample lines), whichever maker came
// before.
TEST_F(GridStorageFormTest, AMakerChosenPutsItsFirstBatteryInTheSystem) {
  ASSERT_NO_FATAL_FAILURE(GiveBattery());
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.BatteryTechnoCombo(), 0));
  QComboBox* combo = f.BatteryCombo();
  TSysteme& sys = *Variant->Systeme;
  for (const char* before : {"Tarvik", "Universal", "Sample Storage"}) {
    SCOPED_TRACE(before);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.BatteryManufCombo(), QString::fromLatin1(before)));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.BatteryManufCombo(), QStringLiteral("Generic")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ExpectTheMakersBatteryChosen(*combo, sys, "Generic", 3));
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The pack page tells what the pack is and what it stands for beside the demo's 6 kWp array (15 modules of
// 400 Wp) and a constant load of 0.5 kW: the load empties it in E / 0.5 kW hours.
TEST_F(GridStorageFormTest, ThePackPageTellsWhatThePackStandsForInTheSystem) {
  ASSERT_NE(Variant->UserNeeds, nullptr);
  Variant->UserNeeds->LoadType = ltConstant;
  Variant->UserNeeds->ChargeCte = 0.5;  // kW
  ASSERT_NO_FATAL_FAILURE(GiveBattery());  // 51.2 V, 100 Ah, lithium
  auto* batt = dynamic_cast<TBattery*>(Variant->Systeme->Batterie.get());
  ASSERT_NE(batt, nullptr);
  batt->Category = bcRack;
  Variant->Systeme->NBattSerie = 3;
  Variant->Systeme->NBattParall = 2;
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));  // self-consumption
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  EXPECT_TRUE(f.CategoryLabel()->isVisible());
  EXPECT_TRUE(f.CategoryLabel()->text().contains(UiText("Rack"), Qt::CaseInsensitive)) << f.CategoryLabel()->text().toStdString();
  // The pack's figures count racks, and the cycles are those at half discharge.
  const auto caption = [&](const char* aName) { return f.findChild<QLabel*>(QLatin1String(aName))->text(); };
  EXPECT_EQ(caption("NBatteriesLabel"), QString::fromStdString(T("NumberOfXX", {batt->MainCategoryStr(1)}, toCapital)));
  EXPECT_TRUE(caption("NBatteriesLabel").contains(UiText("Rack"), Qt::CaseInsensitive));
  EXPECT_EQ(caption("NbCyclesLabel"), QString::fromStdString(T("NbCyclesAtXX", {AddPercentSign("50") + " DOD"}, toCapital)));
  EXPECT_EQ(f.PackValue("NBatteriesVLabel")->text(), QStringLiteral("6"));
  EXPECT_EQ(f.PackValue("NbCyclesVLabel")->text(), QString::number(batt->NbCycles(0.5), 'f', 0));
  ASSERT_TRUE(f.SystemInfoGroup()->isVisible());
  EXPECT_FALSE(f.PeakShavingInfoGroup()->isVisible());
  const auto value = [&](const char* aName) { return f.findChild<QLabel*>(QLatin1String(aName))->text(); };
  EXPECT_EQ(value("PVArrayPNomVLabel"), QStringLiteral("6.00"));
  // 3 x 51.2 V x 2 x 100 Ah = 30.72 kWh at full depth; the system's depth of discharge takes its share.
  const double e = Variant->Systeme->ENomBatt(2);
  ASSERT_GT(e, 0.5 * 30.72);
  ASSERT_LE(e, 30.72 + 1e-9);
  EXPECT_EQ(value("DischAverageLoadVLabel"), QString::number(e / 0.5, 'f', 1));
  EXPECT_EQ(value("DischMaximumLoadVLabel"), QString::number(e / 0.5, 'f', 1));
  EXPECT_EQ(value("ChargingTimeVLabel"), QString::number(e / 6.0, 'f', 1));
  EXPECT_EQ(value("AverUserNeedsVLabel"), QStringLiteral("12.0"));  // 0.5 kW x 24 h
  // Peak shaving has its own figures; a plain lead-acid battery says nothing of its kind.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 2));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  EXPECT_FALSE(f.SystemInfoGroup()->isVisible());
  EXPECT_TRUE(f.PeakShavingInfoGroup()->isVisible());
  batt->BattTechnol = btLead_Acid;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  EXPECT_FALSE(f.CategoryLabel()->isVisible());
}

// The pack's counts and wear have arrows that step them within their ranges, and the counts say what the battery
// is (racks here); without a battery the wear cannot be set.
TEST_F(GridStorageFormTest, PackArrowsStepTheCountsAndTheCaptionsSayWhatIsCounted) {
  const auto arrow = [this](const char* aName) { return Form->findChild<QToolButton*>(QLatin1String(aName)); };
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));  // self-consumption, no battery yet
  ASSERT_EQ(f.Pages()->currentIndex(), TGridStorageForm::pgPack);
  EXPECT_FALSE(Edit("InitialSOWCyclesEdit")->isEnabled());
  EXPECT_FALSE(arrow("InitialSOWStaticUpDownUp")->isEnabled());
  Form->reject();
  Form.reset();
  ASSERT_NO_FATAL_FAILURE(GiveBattery());
  dynamic_cast<TBattery&>(*Variant->Systeme->Batterie).Category = bcRack;
  Variant->Systeme->NBattSerie = 3;
  Variant->Systeme->NBattParall = 2;
  Variant->Systeme->SOWCyclesBeg = 1.0;
  TGridStorageForm& g = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(g.StrategyCombo(), 1));
  g.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  EXPECT_TRUE(Edit("InitialSOWCyclesEdit")->isEnabled());
  const QString racks = UiText("Rack") + QLatin1Char('s');
  EXPECT_EQ(g.findChild<QLabel*>(QStringLiteral("NBattSerieLabel"))->text().toLower(),
            (racks + QLatin1Char(' ') + UiText("inSeries")).toLower());
  EXPECT_EQ(g.findChild<QLabel*>(QStringLiteral("NBattParallLabel"))->text().toLower(),
            (racks + QLatin1Char(' ') + UiText("inParallel")).toLower());
  struct TStep {
    const char* Arrow;
    int Serie, Parall;
    double SOW;
  };
  for (const TStep& c : {TStep{"NBattSerieUpDownUp", 4, 2, 1.0}, TStep{"NBattParallUpDownDown", 4, 1, 1.0},
                         TStep{"NBattParallUpDownDown", 4, 1, 1.0},  // not below 1
                         TStep{"InitialSOWCyclesUpDownUp", 4, 1, 1.0},  // not above 100 %
                         TStep{"InitialSOWCyclesUpDownDown", 4, 1, 0.99}}) {
    SCOPED_TRACE(c.Arrow);
    ASSERT_NE(arrow(c.Arrow), nullptr);
    tarvik_testing::Press(arrow(c.Arrow));
    QTRY_COMPARE(Variant->Systeme->NBattSerie, c.Serie);
    QTRY_COMPARE(Variant->Systeme->NBattParall, c.Parall);
    QTRY_VERIFY(std::fabs(Variant->Systeme->SOWCyclesBeg - c.SOW) < 1e-9);
  }
}

// The user needs button shows the needs' state at once, also right after a strategy without a user load: off for
// needs of no load, green for a load defined.
TEST_F(GridStorageFormTest, TheUserNeedsButtonShowsTheNeedsState) {
  Variant->UserNeeds->LoadType = ltConstant;
  for (const auto& [load, picture] : {std::pair{0.0, tStatusPicture::GreenOff}, std::pair{0.5, tStatusPicture::GreenOn}}) {
    SCOPED_TRACE(load);
    Variant->UserNeeds->ChargeCte = load;
    TGridStorageForm& f = Shown();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));  // self-consumption
    auto* needs = f.findChild<QPushButton*>(QStringLiteral("SelfConsumptionBtn"));
    ASSERT_TRUE(needs->property("status").isValid());
    EXPECT_EQ(needs->property("status").toInt(), static_cast<int>(picture));
    Form->reject();
    Form.reset();
  }
}

// The thresholds and efficiencies of a strategy page have their default boxes: a value typed away from the default
// clears the box, a click on it puts the default back.
TEST_F(GridStorageFormTest, TheThresholdsAndEfficienciesComeBackToTheirDefaults) {
  Variant->UserNeeds->LoadType = ltConstant;
  Variant->UserNeeds->ChargeCte = 0.5;
  ASSERT_NO_FATAL_FAILURE(GiveBattery());
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));  // self-consumption
  f.Pages()->setCurrentIndex(TGridStorageForm::pgSelfConsumption);
  TGridStorage& s = *Variant->GridStorage;
  struct TCase {
    const char* Edit;
    const char* Typed;
    double* Value;
    double Typedvalue, Default;
  };
  for (const TCase& c : {TCase{"SC_ChargingOffEdit", "80", &s.SOCChDecl, 0.8, 0.95},
                         TCase{"SC_DischargingOffEdit", "30", &s.SOCDischDecl, 0.3, 0.2},
                         TCase{"SC_ChgMaxEfficEdit", "90", &s.BattChrgMaxEffic, 90, 97},
                         TCase{"SC_InvEuroEfficEdit", "90", &s.BattInvBEuroEffic, 90, 95}}) {
    SCOPED_TRACE(c.Edit);
    QString box = QLatin1String(c.Edit);
    box.chop(4);
    auto* b = f.findChild<QCheckBox*>(box + QStringLiteral("CheckB"));
    ASSERT_NE(b, nullptr);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit(c.Edit), QLatin1String(c.Typed)));
    EXPECT_NEAR(*c.Value, c.Typedvalue, 1e-9);
    EXPECT_FALSE(b->isChecked());
    b->click();
    QTRY_VERIFY(std::fabs(*c.Value - c.Default) < 1e-9);
    EXPECT_TRUE(b->isChecked());
  }
}

// Each strategy page says when the battery charges and when it feeds the user, and how long the converters take
// to fill and empty the pack: the stored energy over the charging and the discharging powers.
TEST_F(GridStorageFormTest, TheStrategyPagesSayHowTheBatteryRunsAndHowLongItTakes) {
  Variant->UserNeeds->LoadType = ltConstant;
  Variant->UserNeeds->ChargeCte = 0.5;
  ASSERT_NO_FATAL_FAILURE(GiveBattery());
  TGridStorageForm& f = Shown();
  const struct {
    int Strategy;
    TGridStorageForm::tPage Page;
    const char* Label;
    const char* Key;
  } cases[] = {{1, TGridStorageForm::pgSelfConsumption, "SC_ChargingCondVLabel", "WhenExcessSolarAvail"},
               {1, TGridStorageForm::pgSelfConsumption, "SC_DischCondVLabel", "AsSoonAsUserNeedsPower"},
               {1, TGridStorageForm::pgSelfConsumption, "SC_DischCondILabel", "SC_DischCondI"},
               {1, TGridStorageForm::pgSelfConsumption, "SC_ChargingCondILabel", "SC_ChargingCondI"},
               {2, TGridStorageForm::pgPeakShaving, "PS_MaxChargingInfoLabel", "PS_MaxChargingI"},
               {3, TGridStorageForm::pgWeakGrid, "WG_DischCondV2Label", "FeedsUserToMinSOC"},
               {3, TGridStorageForm::pgWeakGrid, "WG_DischCondV4Label", "FeedsUserToSelfCSOC"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), c.Strategy));
    f.Pages()->setCurrentIndex(c.Page);
    auto* l = f.findChild<QLabel*>(QLatin1String(c.Label));
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isVisible());
    EXPECT_FALSE(UiText(c.Key).isEmpty());
    EXPECT_TRUE(l->text().startsWith(UiText(c.Key))) << l->text().toStdString();
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgSelfConsumption);
  const TGridStorage& s = *Variant->GridStorage;
  const double e = Variant->Systeme->ENomBatt(2);
  ASSERT_GT(e, 0);
  ASSERT_GT(s.PMaxCharge, 0.1);
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("SC_ChargingTimeVLabel"))->text(), QString::number(e / s.PMaxCharge, 'f', 1));
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("SC_DischTimeVLabel"))->text(), QString::number(e / s.PMaxDisch, 'f', 1));
  EXPECT_TRUE(f.findChild<QLabel*>(QStringLiteral("SC_ChargingTimeLabel"))->text().contains(UiText("FullChargeDuration")));
}

// The storage's own defaults pass its own checks: self-consumption of a constant 0.8 kW load on the demo lithium
// battery (the pack's counts, the charging and discharging powers all by default) says nothing but the energy
// stored, on the pack's page and on the strategy's.
TEST_F(GridStorageFormTest, TheDefaultsOfASelfConsumptionStoragePassItsChecks) {
  ASSERT_NE(Variant->UserNeeds, nullptr);
  Variant->UserNeeds->LoadType = ltConstant;
  Variant->UserNeeds->ChargeCte = 0.8;  // kW
  ASSERT_NO_FATAL_FAILURE(GiveBattery());  // 51.2 V, 100 Ah, lithium
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));  // self-consumption
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  for (const char* box : {"NBattSerieCheckB", "NBattParallCheckB"}) {
    auto* b = f.findChild<QCheckBox*>(QLatin1String(box));
    ASSERT_NE(b, nullptr) << box;
    if (!b->isChecked()) b->click();
    EXPECT_TRUE(b->isChecked()) << box;
  }
  for (int page : {static_cast<int>(TGridStorageForm::pgPack), static_cast<int>(TGridStorageForm::pgSelfConsumption)}) {
    SCOPED_TRACE(page);
    f.Pages()->setCurrentIndex(page);
    const TGridStorage& gs = *Variant->GridStorage;
    EXPECT_FALSE(f.Warning()->isVisible())
        << f.Warning()->text().toStdString() << " (charge " << gs.PMaxCharge << " kW, discharge " << gs.PMaxDisch
        << " kW, pack " << Variant->Systeme->NBattSerie << " x " << Variant->Systeme->NBattParall << ")";
  }
  // OK, saved, reopened in a new session: the dialog shows the same pack with its boxes ticked, the same powers,
  // the same stored energy, and no warning.
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  const QString packInfo = f.findChild<QLabel*>(QStringLiteral("PackInfoLabel")) != nullptr
                               ? f.findChild<QLabel*>(QStringLiteral("PackInfoLabel"))->text()
                               : QString();
  const double charge = Variant->GridStorage->PMaxCharge, discharge = Variant->GridStorage->PMaxDisch;
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f, QStringLiteral("OKBtn")));
  ASSERT_EQ(f.result(), mrOk);
  Form.reset();
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
  const std::string prj = Window->Session().ProjectPath();
  Window.reset();
  Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("grid_storage_admin")));
  Window->ProjectForm()->Tell = [](const QString&) {};
  ASSERT_TRUE(Window->OpenProject(QString::fromStdString(prj)));
  Variant = Window->Session().Variant();
  ASSERT_TRUE(Variant != nullptr && Variant->GridStorage);
  EXPECT_DOUBLE_EQ(Variant->GridStorage->PMaxCharge, charge);
  EXPECT_DOUBLE_EQ(Variant->GridStorage->PMaxDisch, discharge);
  TGridStorageForm& g = Shown();
  g.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  EXPECT_FALSE(g.Warning()->isVisible()) << g.Warning()->text().toStdString();
  for (const char* box : {"NBattSerieCheckB", "NBattParallCheckB"})
    EXPECT_TRUE(g.findChild<QCheckBox*>(QLatin1String(box))->isChecked()) << box;
  if (!packInfo.isEmpty()) {
    EXPECT_EQ(g.findChild<QLabel*>(QStringLiteral("PackInfoLabel"))->text().toStdString(), packInfo.toStdString());
  }
  EXPECT_DOUBLE_EQ(Variant->GridStorage->PMaxCharge, charge);
  EXPECT_DOUBLE_EQ(Variant->GridStorage->PMaxDisch, discharge);
}

// The peak-shaving page tells the clear day's energy above the grid limit, what the pack can take from the peak
// (the whole clear day at no limit, less at a higher one), beside the array's power and clear-sky peak; the
// self-consumption page the user's loads.
TEST_F(GridStorageFormTest, PeakShavingShowsTheClearDaysEnergyAboveTheGridLimit) {
  Variant->UserNeeds->LoadType = ltConstant;
  Variant->UserNeeds->ChargeCte = 0.5;  // kW
  TGridStorageForm& f = Shown();
  const auto label = [&](const char* aName) { return f.findChild<QLabel*>(QLatin1String(aName))->text(); };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));  // self-consumption
  f.Pages()->setCurrentIndex(TGridStorageForm::pgSelfConsumption);
  EXPECT_EQ(label("SC_MaxPVArrayPowerVLabel"), QStringLiteral("6.00"));
  EXPECT_EQ(label("SC_MaxPVArrayPowerULabel"), QStringLiteral("kWp"));
  EXPECT_EQ(label("SC_MaxPowerCDULabel"), QStringLiteral("kWac"));
  EXPECT_EQ(label("SC_AverUserPowerVLabel"), QStringLiteral("0.50"));
  EXPECT_EQ(label("SC_MaxUserPowerVLabel"), QStringLiteral("0.50"));
  // The figures are prefixed by the word as the texts write it, in lower case.
  EXPECT_TRUE(label("SC_MaxPVArrayPowerLabel").startsWith(QStringLiteral("information: "))) << label("SC_MaxPVArrayPowerLabel").toStdString();
  EXPECT_TRUE(label("SC_MaxUserPowerLabel").startsWith(QStringLiteral("information: ")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 2));  // peak shaving
  ASSERT_EQ(f.Pages()->currentIndex(), TGridStorageForm::pgPeakShaving);
  TMainArray& array = *Variant->GetMainArray();
  const double whole = ProdAC_ClearDay(array, csSummer);
  ASSERT_GT(whole, 5.0);
  double previous = 1e9;
  for (const char* limit : {"0", "2", "4.5"}) {
    SCOPED_TRACE(limit);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.GridLimitEdit(), QLatin1String(limit)));
    const double excess = label("PS_OverEnergyDayVLabel").toDouble();
    EXPECT_NEAR(excess, Overload_ClearDay(array, Variant->Systeme->PLimGrid, csSummer), 0.051);
    EXPECT_LT(excess, previous);
    previous = excess;
    EXPECT_EQ(label("PS_OverEnergyDayULabel"), QStringLiteral("kWh/day"));
    if (std::string(limit) == "0") {
      EXPECT_NEAR(excess, whole, 0.051);
    }
  }
  EXPECT_EQ(label("PS_MaxPVArrayPowerVLabel"), QStringLiteral("6.00"));
  EXPECT_EQ(label("PS_MaxPowerCDULabel"), QStringLiteral("kWac"));
  EXPECT_GT(label("PS_MaxPowerCDVLabel").toDouble(), 4.5);
}

TEST_F(GridStorageFormTest, GridLimitIsClippedToTheArrayAndPeakShavingSetsItsBits) {
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 2));
  EXPECT_EQ(f.Pages()->currentIndex(), TGridStorageForm::pgPeakShaving);
  ASSERT_TRUE(f.GridLimitEdit()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.GridLimitEdit(), QStringLiteral("100000")));
  const double pnom = Variant->GetMainArray()->PNomPV(0, 0);
  EXPECT_NEAR(Variant->Systeme->PLimGrid, 0.8 * pnom, 1e-9);
  EXPECT_TRUE(Variant->Systeme->UsesPowerLimGrid());
  EXPECT_FALSE(Variant->Systeme->isLimGridInjection());
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

TEST_F(GridStorageFormTest, TheDashboardOpensTheStorageAndTheAdditionalSettings) {
  TProjectForm& dash = *Window->ProjectForm();
  ASSERT_TRUE(dash.GridStorageButton()->isEnabled());
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<TGridStorageForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    seen = true;
    EXPECT_TRUE(QTest::qWaitFor([dlg] { return dlg->FormReady(); }));
    tarvik_testing::Choose(dlg->StrategyCombo(), 2);
    EXPECT_EQ(Variant->GridStorage->Strategy, gsPeakShaving);
    dlg->reject();
  });
  QTest::mouseClick(dash.GridStorageButton(), Qt::LeftButton);
  ASSERT_TRUE(seen);
  EXPECT_EQ(Variant->GridStorage, nullptr);
  EXPECT_FALSE(Window->Session().Modified());
  // The additional settings: a grid limit typed and OK changes the project.
  seen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<TSystemeAddForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    seen = true;
    EXPECT_TRUE(QTest::qWaitFor([dlg] { return dlg->FormReady(); }));
    dlg->Pages()->setCurrentIndex(TSystemeAddForm::pgGridLimit);
    tarvik_testing::RetypeEdit(dlg->GridLimitEdit(), QStringLiteral("3"));
    QTest::keyClick(dlg->GridLimitEdit(), Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Variant->Systeme->PLimGrid == 3.0; }));
    dlg->ButtonRow()->OkButton()->click();
  });
  QTest::mouseClick(dash.SystemAddButton(), Qt::LeftButton);
  ASSERT_TRUE(seen);
  EXPECT_DOUBLE_EQ(Variant->Systeme->PLimGrid, 3.0);
  EXPECT_TRUE(Window->Session().Modified());
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// The strategies that feed the user see the user's load; the others none, and coming back gives the load kind the
// user had. Self-consumption without a battery starts on the pack page; a discharging kind peak shaving does not
// offer becomes its first one. No storage chosen over none leaves the variant without a storage object at OK.
TEST_F(GridStorageFormTest, StrategiesTakeTheirPagesAndTheUsersLoad) {
  Variant->UserNeeds->LoadType = ltConstant;
  TGridStorageForm& f = Shown();
  ASSERT_NE(Variant->GridStorage, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));  // self-consumption
  EXPECT_EQ(f.Pages()->currentIndex(), TGridStorageForm::pgPack);
  EXPECT_EQ(Variant->UserNeeds->LoadType, ltConstant);
  EXPECT_TRUE(Form->findChild<QPushButton*>(QStringLiteral("SelfConsumptionBtn"))->isVisible());
  Variant->GridStorage->DischStrategy = dsNight;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 2));  // peak shaving
  EXPECT_EQ(f.Pages()->currentIndex(), TGridStorageForm::pgPeakShaving);
  EXPECT_EQ(Variant->UserNeeds->LoadType, ltUnlimited);
  EXPECT_EQ(Variant->GridStorage->DischStrategy, dsImmediate);
  EXPECT_FALSE(Form->findChild<QPushButton*>(QStringLiteral("SelfConsumptionBtn"))->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));
  EXPECT_EQ(Variant->UserNeeds->LoadType, ltConstant);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 0));  // no storage
  EXPECT_EQ(f.Pages()->currentIndex(), TGridStorageForm::pgNoStorage);
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  EXPECT_EQ(Form->result(), mrOk);
  EXPECT_EQ(Variant->GridStorage, nullptr);
  EXPECT_EQ(Variant->UserNeeds->LoadType, ltConstant);
  EXPECT_FALSE(Variant->Systeme->usesGridStorage());
}

// The battery's temperature by its mode: a fixed temperature for the tempered room (and the average with the
// ambient), the monthly values through their own dialog, nothing for the outside ambient. The dialog's Cancel gives
// the months typed back.
TEST_F(GridStorageFormTest, TheTemperatureModeOffersItsValuesAndCancelGivesTheMonthsBack) {
  GiveBattery();
  const int july = Variant->Systeme->TempBattMois[7];
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  auto* combo = Form->findChild<QComboBox*>(QStringLiteral("TempModeComboB"));
  auto* monthly = Form->findChild<QPushButton*>(QStringLiteral("MonthlyTempBtn"));
  ASSERT_NE(monthly, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(combo, 3));  // average of ambient and fixed
  EXPECT_TRUE(Edit("FixedTempEdit")->isVisible());
  EXPECT_FALSE(monthly->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(combo, 2));  // outside ambient
  EXPECT_FALSE(Edit("FixedTempEdit")->isVisible());
  EXPECT_FALSE(monthly->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(combo, 1));  // monthly values
  EXPECT_EQ(Variant->Systeme->TypeTempBatt, 2);
  EXPECT_FALSE(Edit("FixedTempEdit")->isVisible());
  ASSERT_TRUE(monthly->isVisible());
  bool typed = false;
  QTimer::singleShot(0, [&typed] {
    auto* dlg = dynamic_cast<TSystemeBattTempForm*>(QApplication::activeModalWidget());
    if (dlg == nullptr || !QTest::qWaitFor([dlg] { return dlg->FormReady(); }, 5000)) return;
    tarvik_testing::Type(dlg->findChild<QLineEdit*>(QStringLiteral("JulyEdit")), QStringLiteral("33"));
    typed = true;
    tarvik_testing::Press(*dlg, QStringLiteral("OKBtn"));
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(monthly));
  ASSERT_TRUE(typed);
  EXPECT_EQ(Variant->Systeme->TempBattMois[7], 33);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(Variant->Systeme->TempBattMois[7], july);
}

// Outages drawn at random, exported, then read back as a file: the file mode takes the same hours and periods.
TEST_F(GridStorageFormTest, AnExportedFileReadsBackAsTheSameOutages) {
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 3));
  f.Pages()->setCurrentIndex(TGridStorageForm::pgAvailability);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("GA_UnavTimeFracEdit"), QStringLiteral("2")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.SetRandomButton()));
  // The hours off over the year, as the file holds them (periods that touch read back as one).
  const int hours = f.Unavail()->NHoursUnavail(0), periods = f.Unavail()->PeriodCount();
  ASSERT_GT(hours, 0);
  const QString file = QDir(tarvik_testing::UiTestFolder(QStringLiteral("grid_storage_roundtrip"))).filePath(QStringLiteral("outages.CSV"));
  f.ChooseExportFile = [&](const QString&) { return file; };
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ExportButton()));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.DefModeButton(udFile)));
  f.ChooseUnavailFile = [&] { return file; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.BrowseButton()));
  EXPECT_EQ(hook.Count(), 1) << hook.Texts();  // the export's notice only
  EXPECT_EQ(f.Unavail()->DefMode, udReadFile);
  EXPECT_EQ(f.FileNameLabel()->text(), QStringLiteral("outages.CSV"));
  // The file read is shown as it stands, with its date.
  auto* view = f.findChild<TPlotView*>(QStringLiteral("GA_ASCIIFileImage"));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  const auto* shown = dynamic_cast<const TShowFile*>(view->Plot());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(std::any_of(shown->Lines.begin(), shown->Lines.end(),
                          [](const std::string& aLine) { return aLine.find("GrdUnav") != std::string::npos; }));
  EXPECT_GE(shown->Lines.size(), 8760u);
  EXPECT_EQ(shown->ColLabel, (std::vector<std::string>{"", "GridUnav"}));
  // Its bars scroll through the file; a taller dialog shows more of its lines at a time.
  auto* vertical = f.findChild<QScrollBar*>(QStringLiteral("GA_FileVerticalScrollB"));
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(f.findChild<QScrollBar*>(QStringLiteral("GA_FileHorizontalScrollB")), nullptr);
  (void)view->grab();
  const int pageBefore = vertical->pageStep();
  EXPECT_GT(vertical->maximum(), 8000);
  f.resize(f.width(), f.height() + 200);
  QTRY_VERIFY(vertical->pageStep() > pageBefore);
  EXPECT_EQ(view->Plot(), shown);
  EXPECT_FALSE(f.findChild<QLabel*>(QStringLiteral("GAFileDateVLabel"))->text().isEmpty());
  EXPECT_EQ(f.Unavail()->NHoursUnavail(0), hours);
  EXPECT_EQ(f.Unavail()->NHoursUnavail(-1), hours);
  EXPECT_GT(f.Unavail()->PeriodCount(), 0);
  EXPECT_LE(f.Unavail()->PeriodCount(), periods);
  // Periods read from a file have their own view, without the random parameters; their rows stay as the file
  // gives them.
  ASSERT_TRUE(f.DefModeButton(udPeriods)->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.DefModeButton(udPeriods)));
  EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("GA_UnavParamsGroupB"))->isVisible());
  ASSERT_TRUE(f.PeriodDuration(0)->isVisible());
  const int first = f.Unavail()->GetPeriod(1).Duration;
  f.PeriodDuration(0)->setText(QString::number(first + 5));
  emit f.PeriodDuration(0)->editingFinished();
  EXPECT_EQ(f.Unavail()->GetPeriod(1).Duration, first);
}

// Self-consumption on the demo's battery with a count of batteries in series that takes the pack above the highest
// pack voltage (1000 x 51.2 V for 2000 V): over the valid user needs the OK button stays on and its hint says
// what is wrong. The closing check behind OK guards the storage (it reads the model at the moment of closing): it
// asks whether to close anyway; "No" keeps the dialog open on the storage as typed, "Yes" closes it with the
// storage kept, error and all.
TEST_F(GridStorageFormTest, OkOverAFatalStorageErrorAsksWhetherToCloseAnyway) {
  ASSERT_NE(Variant->UserNeeds, nullptr);
  Variant->UserNeeds->LoadType = ltConstant;
  Variant->UserNeeds->ChargeCte = 500;
  ASSERT_NO_FATAL_FAILURE(GiveBattery());
  TGridStorageForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));  // self-consumption
  f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NBattSerieEdit"), QStringLiteral("10")));
  QTRY_VERIFY(f.ButtonRow()->OkButton()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("NBattSerieEdit"), QStringLiteral("1000")));
  ASSERT_EQ(Variant->Systeme->NBattSerie, 1000);
  QTRY_VERIFY(!f.ButtonRow()->OkButton()->toolTip().isEmpty());
  EXPECT_TRUE(f.ButtonRow()->OkButton()->isEnabled());
  EXPECT_GE(f.Check().GetSeverity(), esFatal) << f.Warning()->text().toStdString();
  tarvik_testing::TMessageHook hook;
  for (const bool closeAnyway : {false, true}) {
    SCOPED_TRACE(closeAnyway);
    hook.AnswerNext(closeAnyway);
    f.accept();
    ASSERT_EQ(hook.Count(), 1) << hook.Texts();
    EXPECT_EQ(hook.Messages().back().Kind, tUiMessageKind::Ask);
    EXPECT_EQ(hook.Messages().back().Caption, QStringLiteral("Error"));
    EXPECT_TRUE(hook.LastText().endsWith(QStringLiteral("\n\n") + UiText("DoYouWantToCloseSizing"))) << hook.Texts();
    EXPECT_EQ(f.isVisible(), !closeAnyway);
    hook.Clear();
  }
  EXPECT_EQ(f.result(), mrOk);
  ASSERT_NE(Variant->GridStorage, nullptr);
  EXPECT_EQ(Variant->GridStorage->Strategy, gsSelfConsumption);
  EXPECT_EQ(Variant->Systeme->NBattSerie, 1000);
}

}  // namespace
}  // namespace tarvik::ui
