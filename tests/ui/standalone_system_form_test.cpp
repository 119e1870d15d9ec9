// The stand-alone system dialog on a copy of the demo stand-alone project, driven as a user does: the dashboard's
// System button opens it on the variant with its battery read, the battery voltage proposed for the load (79 W:
// 12 V, 300 W: 48 V), the counts sized by the shared sizing, Cancel after many edits (a component dialog closed
// by OK among them) giving the variant back byte for byte, OK flagging the variant edited only on a change; the
// monthly battery temperatures keep the system's other flags.
#include <cmath>
#include <memory>
#include <string>
#include <iterator>
#include <fstream>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QPixmap>
#include <QTest>
#include <QToolButton>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "base/databases/component_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/storage/sa_controller.h"
#include "util/core/log.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "meteo/meteo.h"
#include "site/horizon.h"
#include "tools/presizing/dimens_isole.h"
#include "ui/gridsystem/grid_system_lists.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui/gridsystem/battery_temp_form.h"
#include "ui/system/standalone_system_form.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/controller/sa_controller_form.h"
#include "ui/framework/ui_text.h"
#include "system_dialog_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class StandaloneFormTest : public tarvik_testing::SystemDialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenDemo(QStringLiteral("standalone"), QStringLiteral("Greensboro_StandAlone.PRJ")));
    ASSERT_NE(Variant->GetMainArray(), nullptr);
    ASSERT_EQ(Variant->Systeme->SystemType, stBattery);
  }
  void TearDown() override {
    Form.reset();
    Window.reset();
  }
  TSystemeBattForm& Shown() {
    Form = std::make_unique<TSystemeBattForm>(Window->ProjectForm(), *Variant);
    tarvik_testing::ShowFilledAndActive(*Form);
    return *Form;
  }
  template <class T = QLineEdit>
  T* Get(const char* aName) {
    return Form->findChild<T*>(QLatin1String(aName));
  }
  // The lithium batteries of the shared list, the LFP pack of the database chosen.
  void ChooseLithiumBattery() {
    QComboBox* techno = Get<QComboBox>("BattTechnoComboB");
    ASSERT_NE(techno, nullptr);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(techno, techno->findData(static_cast<int>(baLithium))));
    QComboBox* batteries = Get<QComboBox>("BatterieComboB");
    const int lfp = batteries->findText(QStringLiteral("LFP"), Qt::MatchContains);
    ASSERT_GE(lfp, 0);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(batteries, lfp));
  }

  // The universal controller ticked, in the mode of the radio button aMode.
  void UseTheUniversalController(const char* aMode) {
    if (!Get<QCheckBox>("DefaultRegCheckB")->isChecked()) {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("DefaultRegCheckB")));
    }
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QRadioButton>(aMode)));
  }
  // The dialog closed by OK and the project saved: the command line simulates it, energy goes to the user.
  void SavedAndSimulated() {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
    ASSERT_EQ(Form->result(), mrOk);
    Form.reset();
    ASSERT_TRUE(Window->SaveProject());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ExpectTheCommandLineSimulates(
        QDir(Projects).filePath(QStringLiteral("Greensboro_StandAlone.PRJ")), QStringLiteral("E_User")));
  }

  std::unique_ptr<TSystemeBattForm> Form;
};

TEST_F(StandaloneFormTest, TheDashboardOpensItOnTheVariantWithItsBatteryRead) {
  auto* button = Window->ProjectForm()->findChild<QPushButton*>(QStringLiteral("systemButton"));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  bool seen = false;
  int series = 0;
  QString warning;
  QTimer::singleShot(0, Window.get(), [&] {
    auto* dlg = dynamic_cast<TSystemeBattForm*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    seen = true;
    series = Variant->Systeme->NBattSerie;
    warning = dlg->ArrayWarning()->text() + dlg->StorageWarning()->text();
    tarvik_testing::Press(*dlg, QStringLiteral("CancelBtn"));
  });
  tarvik_testing::Press(button);
  ASSERT_TRUE(seen);
  // The demo's 24 cells of 2 V, read from the battery file: the sizing and the checks see the battery.
  EXPECT_EQ(series, 24);
  EXPECT_FALSE(warning.contains(QStringLiteral("Choose a battery")));
}

// The favourites chosen last as the modules' availability hide the variant's module (the demo's is no favourite):
// the dialog opened again tells so once, naming it and offering to add it, and lists every module with it chosen.
TEST_F(StandaloneFormTest, AModuleTheFavouritesHideIsToldAndListedAgain) {
  struct TKeptAvailability {
    decltype(InitVar->LastModAvail) Kept = InitVar->LastModAvail;
    ~TKeptAvailability() { InitVar->LastModAvail = Kept; }
  } keptAvailability;
  Shown();
  tarvik_testing::TMessageHook hook;
  QComboBox* filter = Get<QComboBox>("ModuleAvailComboB");
  ASSERT_NE(filter, nullptr);
  const int before = filter->currentIndex();
  const int favourites = filter->findText(UiText("Favorites"));
  ASSERT_GE(favourites, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(filter, favourites));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  Form.reset();
  const std::string module = Variant->GetMainArray()->SubArray(1)->PVModule->Commercial->Model;
  tarvik_testing::TRecordedBoxes boxes;
  Shown();
  ASSERT_EQ(boxes.Texts.size(), 1u);
  const std::string& told = boxes.Texts.front();
  EXPECT_EQ(told.rfind(T("ThePVModule", toCapital) + " \"" + module, 0), 0u) << told;
  EXPECT_NE(told.find(T("IsNotPresentInFavorites") + "\r\n\n" + T("WouldYouLikeToAddIt")), std::string::npos) << told;
  EXPECT_EQ(boxes.Captions.front(), T("Warning", toCapital));
  filter = Get<QComboBox>("ModuleAvailComboB");
  EXPECT_EQ(filter->currentData().toInt(), static_cast<int>(ymAll));
  QComboBox* modules = Get<QComboBox>("ModuleComboB");
  ASSERT_GE(modules->currentIndex(), 0);
  EXPECT_TRUE(modules->currentText().contains(QString::fromStdString(module))) << modules->currentText().toStdString();
  // The filter is the program's, kept for the next lists: given back for the tests that follow.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(filter, before));
}

// The simplified sketch: its page shows the typical layout's caption and its picture (the array, the controller, the
// battery, the loads and the generator).
TEST_F(StandaloneFormTest, TheSketchPageShowsTheTypicalLayout) {
  TSystemeBattForm& f = Shown();
  auto* pages = f.findChild<QTabWidget*>(QStringLiteral("DesignPageControl"));
  ASSERT_NE(pages, nullptr);
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(spSchema).center());
  ASSERT_EQ(pages->currentIndex(), spSchema);
  auto* picture = Get<QLabel>("SchemaImage");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->isVisible());
  EXPECT_EQ(picture->pixmap().size(), QSize(480, 260));
  EXPECT_EQ(Get<QLabel>("SchemaLabel")->text(), UiText("TypicalLayoutSASystem"));
  // Beside it, the order of the design: four steps, one a page.
  EXPECT_TRUE(Get<QLabel>("Proc0Label")->isVisible());
  EXPECT_EQ(Get<QLabel>("ProcStep3Label")->text(), QStringLiteral("3. - ") + UiText("PVArrayDesign", toCapital));
  EXPECT_EQ(Get<QLabel>("Proc4Label")->text(), UiText("Proc4_Genset"));
}

// Opening binds the selected sub-array: with a valid module, its power ratio for the overload figures is the one
// the irradiance histogram gives at the accepted overload loss, not the stored one.
TEST_F(StandaloneFormTest, OpeningGivesTheSubArrayItsPowerRatioFromTheHistogram) {
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  ASSERT_NE(sa.PVModule, nullptr);
  sa.PNomRatio_Histo = -1;
  Shown();
  ASSERT_TRUE(sa.PVModule->IsValidModel());
  EXPECT_GT(sa.PNomRatio_Histo, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(StandaloneFormTest, OpensOnThePageOfWhatIsMissingAndSizesTheBatteryPack) {
  TSystemeBattForm& f = Shown();
  EXPECT_EQ(f.HelpScreen(), kStandaloneHelpTopic);
  EXPECT_EQ(f.Pages()->currentIndex(), spSubArray);
  TSysteme& sys = *Variant->Systeme;
  const auto* batt = dynamic_cast<const TBattery*>(sys.Batterie.get());
  ASSERT_NE(batt, nullptr);
  // The demo's battery is one 2 V element of 500 Ah and 36 kg; 24 of them in series make the 48 V pack. The list,
  // the pack figures and the weight say the same.
  EXPECT_DOUBLE_EQ(sys.VNomBatt(), 48.0);
  f.Pages()->setCurrentIndex(spStorage);
  const QString listed = Get<QComboBox>("BatterieComboB")->currentText();
  EXPECT_TRUE(listed.contains(QStringLiteral("2 V")) && !listed.contains(QStringLiteral("48 V"))) << listed.toStdString();
  const QString figures = f.StorageLabel()->text();
  for (const char* part : {"24", "48 V", "864 kg"})
    EXPECT_TRUE(figures.contains(QLatin1String(part))) << part << "\n" << figures.toStdString();
  EXPECT_FALSE(figures.contains(QStringLiteral("576"))) << figures.toStdString();
  // The counts say what they count: the battery's category, in the plural.
  const QString plural = QString::fromStdString(batt->MainCategoryStr(1));
  EXPECT_TRUE(figures.startsWith(QStringLiteral("Number of ") + plural + QStringLiteral(": 24\n"))) << figures.toStdString();
  EXPECT_EQ(f.RowCaption(Get("NBattSerieEdit"))->text().toLower(), plural.toLower() + QStringLiteral(" in series"));
  EXPECT_EQ(f.RowCaption(Get("NBattParallEdit"))->text().toLower(), plural.toLower() + QStringLiteral(" in parallel"));
  f.Pages()->setCurrentIndex(spSubArray);
  // Typing 24 V: 12 cells in series, the capacity suggested over a cell's capacity for the strings, each ticked
  // once set; the pre-sizing now works at the pack's voltage.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("BatteryVoltageEdit"), QStringLiteral("24")));
  EXPECT_EQ(f.Defaults().NBattSerie, 12);
  EXPECT_EQ(sys.NBattSerie, 12);
  EXPECT_DOUBLE_EQ(f.PreSizing().UBatterie, 24);
  const double cap = batt->CapacityEffGlob(1, kBattNaN, kBattNaN);
  ASSERT_GT(cap, 0);
  EXPECT_GT(sys.PreSizingCapacity, 0);
  EXPECT_EQ(f.Defaults().NBattParall, std::max(1, static_cast<int>(std::nearbyint(sys.PreSizingCapacity / cap))));
  f.Pages()->setCurrentIndex(spStorage);
  EXPECT_TRUE(Get<QCheckBox>("NBattSerieCheckB")->isChecked());
  // A count typed away from its default unticks its box; the box puts the default back.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NBattSerieEdit"), QStringLiteral("18")));
  EXPECT_EQ(sys.NBattSerie, 18);
  EXPECT_FALSE(Get<QCheckBox>("NBattSerieCheckB")->isChecked());
  EXPECT_TRUE(f.StorageLabel()->text().contains(QStringLiteral("36 V"))) << f.StorageLabel()->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("NBattSerieCheckB")));
  EXPECT_EQ(sys.NBattSerie, 12);
  // The system overview beside the dialog; a note typed there outlives the dialog's Cancel.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("SystemOverviewBtn")));
  ASSERT_NE(TSummaryForm::Instance(), nullptr);
  ASSERT_TRUE(TSummaryForm::Instance()->isVisible());
  TSummaryForm::ShowVariantNotes(Form.get());
  QTest::keyClicks(TSummaryForm::Instance()->VariantNotesEdit(), QStringLiteral("Battery quote asked"));
  const std::vector<std::string> notesTyped = Variant->UserTextNotebook;
  ASSERT_FALSE(notesTyped.empty());
  Form->activateWindow();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(Variant->UserTextNotebook, notesTyped);
}

TEST_F(StandaloneFormTest, TheBatteryVoltageProposedFollowsTheLoad) {
  // A constant load and no battery yet: the pre-sizing proposes the load's voltage.
  const struct {
    double LoadW, Voltage;
  } cases[] = {{79, 12}, {310, 48}};
  for (const auto& c : cases) {
    Variant->UserNeeds->LoadType = ltConstant;
    Variant->UserNeeds->ChargeCte = c.LoadW / 1000;  // kW
    Variant->Systeme->NomFBattery.clear();
    Variant->Systeme->Batterie.reset();
    TSystemeBattForm& f = Shown();
    EXPECT_NEAR(f.PreSizing().PMoyUtile, c.LoadW, 0.5);
    EXPECT_EQ(Get("BatteryVoltageEdit")->text(), QString::number(c.Voltage)) << c.LoadW << " W";
    // No battery: the Storage page is where the user starts.
    EXPECT_EQ(f.Pages()->currentIndex(), spStorage);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  }
}

// The variant's horizon enters the pre-sizing (the shared check says how).
TEST_F(StandaloneFormTest, TheVariantsHorizonLowersTheIrradianceThePresizingWorksWith) {
  tarvik_testing::ExpectAFarHorizonLowersThePresizing(
      *Variant, [&]() -> const tarvik::TMeteoMens& { return Shown().PreSizing().Meteo; },
      [&] { return Variant->Systeme->PreSizingPNomPV; },
      [&] {
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
        Form.reset();
      });
}

// The pre-sizing takes the monthly meteo of the meteo file's own site when the file covers a whole year (the
// values the simulation meets), the project's site for a shorter file.
TEST_F(StandaloneFormTest, AWholeYearsMeteoFileSizesWithItsOwnSite) {
  auto* met = const_cast<TMeteo*>(Variant->GetMeteoEff());
  ASSERT_NE(met, nullptr);
  ASSERT_NE(met->isFullYear() & 3, 0);
  ASSERT_TRUE(met->SiteMet.isDefined());
  met->SiteMet.SiteName = "Meteo station";
  ASSERT_NE(Variant->GetSitePrj()->SiteName, met->SiteMet.SiteName);
  const TDate end = met->DateFinF;
  for (const bool wholeYear : {true, false}) {
    if (!wholeYear) met->DateFinF = TDate{end.Year, 6, 30, 23, 0, 0};
    TSystemeBattForm& f = Shown();
    EXPECT_EQ(f.PreSizing().Site.SiteName, wholeYear ? met->SiteMet.SiteName : Variant->GetSitePrj()->SiteName);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
    Form.reset();
  }
  met->DateFinF = end;
}

TEST_F(StandaloneFormTest, CancelAfterManyEditsGivesTheVariantBackByteForByte) {
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("standalone_cancel"));
  const std::string before = VariantAsSaved(folder);
  TSystemeBattForm& f = Shown();
  // A component dialog that edits the battery and closes by OK: the battery is the variant's own object.
  int opened = 0;
  f.OpenComponent = [&opened](TObjPV& aComponent) {
    if (auto* b = dynamic_cast<TBattery*>(&aComponent)) b->NCellSerie = 6;
    ++opened;
    return static_cast<int>(mrOk);
  };
  f.Pages()->setCurrentIndex(spStorage);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NBattSerieEdit"), QStringLiteral("7")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NBattParallEdit"), QStringLiteral("3")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("TempModeComboB"), 1));
  EXPECT_TRUE(Get<QPushButton>("MonthlyTempBtn")->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QPushButton>("BatterieOpenBtn")));
  EXPECT_EQ(opened, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("EnterLOLEdit"), QStringLiteral("2")));
  f.Pages()->setCurrentIndex(spSubArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModSerieEdit"), QStringLiteral("3")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("SubArrayNameEdit"), QStringLiteral("Roof")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("DefaultRegCheckB")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QRadioButton>("MPPTOperRadioB")));
  EXPECT_TRUE(f.SubArray().UsesUniversalController());
  EXPECT_TRUE(f.SubArray().UsesMPPTConverter());
  EXPECT_EQ(f.SubArray().NomFController, "Universal_Controller_LA_MPPT.RLT");
  f.Pages()->setCurrentIndex(spBackUp);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("GensetPowerEdit"), QStringLiteral("1.5")));
  EXPECT_DOUBLE_EQ(Variant->Systeme->PEffBackUp, 1.5);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("UsesGensetCheckB")));
  EXPECT_FALSE(Variant->Systeme->Generatrice);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(VariantAsSaved(folder), before);
}

TEST_F(StandaloneFormTest, OKFlagsTheVariantEditedOnlyOnAChange) {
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
  EXPECT_FALSE(Variant->Systeme->NeedsSaving());
  EXPECT_FALSE(Variant->GetMainArray()->NeedsSaving());
  Shown();
  Form->Pages()->setCurrentIndex(spStorage);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NBattParallEdit"), QStringLiteral("2")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  EXPECT_TRUE(Variant->NeedsSaving());
  EXPECT_EQ(Variant->Systeme->NBattParall, 2);
}

TEST_F(StandaloneFormTest, TheCommandLineProposesTheDialogsCounts) {
  const std::string prj = QDir(Projects).filePath(QStringLiteral("Greensboro_StandAlone.PRJ")).toStdString();
  const std::string vc0 = QDir(Projects).filePath(QStringLiteral("Greensboro_StandAlone.VC0")).toStdString();
  const std::string before = FileText(vc0);
  const tarvik_testing::TCliRun run = tarvik_testing::RunCli({QStringLiteral("sizing"), QString::fromStdString(prj)});
  ASSERT_NE(run.ExitCode, -1);
  const std::string& text = run.Text;
  EXPECT_EQ(FileText(vc0), before);
  // subarray;series;strings;inverters (controllers);pnom;area;batt_series;batt_parallel;pumps...
  const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << text;
  const QStringList f = lines[1].split(QLatin1Char(';'));
  ASSERT_GE(f.size(), 8);
  TSystemeBattForm& dlg = Shown();
  const TStandaloneDefaults& d = dlg.Defaults();
  EXPECT_EQ(f[1].toInt(), d.NModSerie);
  EXPECT_EQ(f[2].toInt(), d.NStringCh);
  EXPECT_EQ(f[3].toInt(), d.NControllers);
  EXPECT_EQ(f[6].toInt(), d.NBattSerie);
  EXPECT_EQ(f[7].toInt(), d.NBattParall);
  // The demo's own pack and array are what the sizing proposes for it: 24 cells of 2 V, 2 modules in series.
  EXPECT_EQ(d.NBattSerie, 24);
  EXPECT_EQ(d.NModSerie, 2);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(StandaloneFormTest, TheUniversalControllerFollowsItsModeAndTheBatterysTechnology) {
  TSystemeBattForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("DefaultRegCheckB")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QRadioButton>("MPPTOperRadioB")));
  TSubArray& sa = f.SubArray();
  EXPECT_EQ(sa.NomFController, "Universal_Controller_LA_MPPT.RLT");
  EXPECT_EQ(sa.NInverter, 1);
  EXPECT_TRUE(sa.UsesMPPTConverter());
  EXPECT_FALSE(sa.UsesDCDCConverter());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QRadioButton>("DCDCOperRadioB")));
  EXPECT_EQ(sa.NomFController, "Universal_Controller_LA_DCDC.RLT");
  EXPECT_FALSE(sa.UsesMPPTConverter());
  EXPECT_TRUE(sa.UsesDCDCConverter());
  // The summary names the universal controller by its mode.
  EXPECT_TRUE(f.SummaryLabel()->text().contains(UiText("Controller", toCapital) + QStringLiteral(": Universal DC-DC converter\n")))
      << f.SummaryLabel()->text().toStdString();
  // Lead-acid: all three modes; a lithium battery is never coupled directly.
  EXPECT_TRUE(Get<QRadioButton>("FixedVoltageRadioB")->isEnabled());
  f.Pages()->setCurrentIndex(spStorage);
  ASSERT_NO_FATAL_FAILURE(ChooseLithiumBattery());
  EXPECT_NE(Variant->Systeme->NomFBattery.find("LFP"), std::string::npos) << Variant->Systeme->NomFBattery;
  // The pack counts its battery modules.
  {
    const auto* lfp = dynamic_cast<const TBattery*>(Variant->Systeme->Batterie.get());
    ASSERT_NE(lfp, nullptr);
    const QString plural = QString::fromStdString(lfp->MainCategoryStr(1)).toLower();
    EXPECT_TRUE(plural.contains(QStringLiteral("module"))) << plural.toStdString();
    EXPECT_EQ(f.RowCaption(Get("NBattSerieEdit"))->text().toLower(), plural + QStringLiteral(" in series"));
    EXPECT_EQ(f.RowCaption(Get("NBattParallEdit"))->text().toLower(), plural + QStringLiteral(" in parallel"));
  }
  tarvik_testing::TMessageHook hook;
  f.Pages()->setCurrentIndex(spSubArray);
  // The universal controller charges any battery: nothing to say on leaving the battery.
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_FALSE(Get<QRadioButton>("FixedVoltageRadioB")->isEnabled());
  EXPECT_TRUE(Get<QRadioButton>("MPPTOperRadioB")->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(Variant->Systeme->NomFBattery, "Tarvik_DemoOPzS2V500Ah.BTR");
}

// The universal controller says that its parameters follow the system, in place of the controllers' count; a chosen
// controller shows its count and not that note.
TEST_F(StandaloneFormTest, TheUniversalControllerSaysItsParametersFollowTheSystem) {
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spSubArray);
  QLabel* info = Get<QLabel>("UniversalInfoLabel");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->text(), UiText("OperParamsController") + QLatin1Char('\n') + UiText("OperParamsWillBeAdj"));
  EXPECT_FALSE(UiText("OperParamsWillBeAdj").isEmpty());
  // The demo's PWM controller is a chosen one; the box ticked, then unticked.
  for (const bool universal : {false, true, false}) {
    if (Get<QCheckBox>("DefaultRegCheckB")->isChecked() != universal) {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("DefaultRegCheckB")));
    }
    EXPECT_EQ(f.SubArray().UsesUniversalController(), universal);
    EXPECT_EQ(info->isVisible(), universal);
    EXPECT_EQ(Get("NControllerEdit")->isVisible(), !universal);
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(StandaloneFormTest, TheUniversalControllerIsTheDatabasesAndIsReadBackWithTheProject) {
  TSystemeBattForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("DefaultRegCheckB")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QRadioButton>("MPPTOperRadioB")));
  TSubArray& sa = f.SubArray();
  // The database's line of the mode, shown under the "Generic" maker.
  const TSAController* c = sa.Controller.get();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->IsNewObj());
  EXPECT_TRUE(c->IsUniversal());
  ASSERT_NE(c->Commercial, nullptr);
  EXPECT_EQ(c->Commercial->Model, "Universal controller, MPPT converter");
  ASSERT_NE(c->Converter, nullptr);
  EXPECT_EQ(c->Converter->ModeOper, cvMPPT);
  EXPECT_TRUE(Get<QComboBox>("ControllerComboB")->currentText().contains(QStringLiteral("Universal controller")))
      << Get<QComboBox>("ControllerComboB")->currentText().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  ASSERT_EQ(Form->result(), mrOk);
  Form.reset();
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
  // Read again from its files, the sub-array has its universal controller and the dialog its mode.
  ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_StandAlone.PRJ"))));
  Variant = Window->Session().Variant();
  ASSERT_NE(Variant, nullptr);
  const TSubArray& again = *Variant->GetMainArray()->SubArrayEff();
  EXPECT_EQ(again.NomFController, "Universal_Controller_LA_MPPT.RLT");
  ASSERT_NE(again.Controller, nullptr);
  EXPECT_TRUE(again.Controller->IsUniversal());
  Shown();
  EXPECT_TRUE(Get<QCheckBox>("DefaultRegCheckB")->isChecked());
  EXPECT_TRUE(Get<QRadioButton>("MPPTOperRadioB")->isChecked());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// Each universal controller, chosen by its mode and saved with the project, passes the checks of a run: the command
// line simulates the variant and gives its yearly energy to the user.
TEST_F(StandaloneFormTest, EachUniversalControllerSavedIsSimulated) {
  for (const char* mode : {"MPPTOperRadioB", "DCDCOperRadioB", "FixedVoltageRadioB"}) {
    SCOPED_TRACE(mode);
    TSystemeBattForm& f = Shown();
    ASSERT_NO_FATAL_FAILURE(UseTheUniversalController(mode));
    ASSERT_TRUE(f.SubArray().Controller != nullptr && f.SubArray().Controller->IsUniversal());
    ASSERT_NO_FATAL_FAILURE(SavedAndSimulated());
  }
}

// The universal NiCd battery, given a voltage and a capacity, with the universal MPPT controller, saved with the
// project: the command line simulates the variant.
TEST_F(StandaloneFormTest, TheUniversalBatterySavedIsSimulated) {
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spStorage);
  QComboBox* techno = Get<QComboBox>("BattTechnoComboB");
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(techno, techno->findData(static_cast<int>(baAllTechno))));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("BatManufComboB"), QStringLiteral("Universal")));
  ASSERT_TRUE(Get<QGroupBox>("UniversalBatteryBox")->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("UnivBattVoltageEdit"), QStringLiteral("24")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("UnivBattCapacityEdit"), QStringLiteral("400")));
  f.Pages()->setCurrentIndex(spSubArray);
  ASSERT_NO_FATAL_FAILURE(UseTheUniversalController("MPPTOperRadioB"));
  ASSERT_NE(Variant->Systeme->NomFBattery.find("Universal_NiCd"), std::string::npos) << Variant->Systeme->NomFBattery;
  ASSERT_NO_FATAL_FAILURE(SavedAndSimulated());
}

TEST_F(StandaloneFormTest, AUniversalControllerOpenedAsTheChosenOneBecomesAnOrdinaryOne) {
  TSystemeBattForm& f = Shown();
  int opened = 0;
  f.OpenComponent = [&opened](TObjPV&) {
    ++opened;
    return static_cast<int>(mrCancel);
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("DefaultRegCheckB")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QRadioButton>("MPPTOperRadioB")));
  // Unticked, the universal controller stays the sub-array's, now as a chosen one.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("DefaultRegCheckB")));
  TSubArray& sa = f.SubArray();
  ASSERT_FALSE(sa.UsesUniversalController());
  ASSERT_TRUE(sa.Controller && sa.Controller->IsUniversal());
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QPushButton>("ControllerBtn")));
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_FALSE(sa.Controller->IsUniversal());
  // Told once: opened again, it is an ordinary controller.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QPushButton>("ControllerBtn")));
  EXPECT_EQ(hook.Count(), 1) << hook.Texts();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(StandaloneFormTest, LeavingTheBatteryForAControllerThatCannotChargeItSaysSo) {
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spStorage);
  ASSERT_NO_FATAL_FAILURE(ChooseLithiumBattery());
  tarvik_testing::TMessageHook hook;
  f.Pages()->setCurrentIndex(spSubArray);
  // The demo's lead-acid charge controller and a lithium battery: told once, and the page changes all the same.
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(f.Pages()->currentIndex(), spSubArray);
  // Left for another page, the controllers listed are the battery's all the same.
  f.Pages()->setCurrentIndex(spStorage);
  auto* controllers = dynamic_cast<TListeRegulators*>(f.ControllerChoice()->List());
  ASSERT_NE(controllers, nullptr);
  controllers->BattTechnoSelected = baLeadAcid;
  f.Pages()->setCurrentIndex(spBackUp);
  EXPECT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(controllers->BattTechnoSelected, baLithium);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The battery list draws its rows in columns: four of set widths (widened to a field too wide for them), the fifth
// the rest of the row.
TEST_F(StandaloneFormTest, TheBatteryListDrawsItsRowsInColumns) {
  TSystemeBattForm& f = Shown();
  const std::vector<int> columns = f.BatteryChoice()->DrawnColumns(1000);
  ASSERT_EQ(columns.size(), 5u);
  int fixed = 0;
  for (size_t c = 0; c < 4; ++c) {
    EXPECT_GE(columns[c], kStandaloneBatteryColumns[c]) << c;
    fixed += columns[c];
  }
  EXPECT_EQ(columns[4], std::max(0, 1000 - fixed));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(StandaloneFormTest, TheSharedListsGiveTheControllersOfTheBatteryAndTheirCount) {
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("standalone_lists"));
  const std::string before = VariantAsSaved(folder);
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spStorage);
  ASSERT_NO_FATAL_FAILURE(ChooseLithiumBattery());
  tarvik_testing::TMessageHook hook;
  f.Pages()->setCurrentIndex(spSubArray);
  auto* controllers = dynamic_cast<TListeRegulators*>(f.ControllerChoice()->List());
  ASSERT_NE(controllers, nullptr);
  // The controllers listed are those that charge a lithium battery.
  EXPECT_EQ(controllers->BattTechnoSelected, baLithium);
  // A maker of the database: its first controller for lithium, counted for the array.
  ASSERT_NO_FATAL_FAILURE(
      tarvik_testing::Choose(Get<QComboBox>("ControllerManufComboB"), QStringLiteral("Sample Control")));
  TSubArray& sa = f.SubArray();
  EXPECT_FALSE(sa.UsesUniversalController());
  EXPECT_NE(sa.NomFController.find("Generic_"), std::string::npos) << sa.NomFController;
  EXPECT_TRUE(Get("NControllerEdit")->isVisible());
  EXPECT_EQ(sa.NInverter, f.Defaults().NControllers);
  // The universal controller instead, in the chosen controller's mode (MPPT): one, the list out of use.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("DefaultRegCheckB")));
  EXPECT_TRUE(sa.UsesUniversalController());
  EXPECT_EQ(sa.NomFController, "Universal_Controller_LA_MPPT.RLT");
  EXPECT_EQ(sa.NInverter, 1);
  EXPECT_FALSE(Get("NControllerEdit")->isVisible());
  EXPECT_FALSE(Get<QComboBox>("ControllerComboB")->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(VariantAsSaved(folder), before);
}

TEST_F(StandaloneFormTest, TheControllerListShowsTheCurrentsTheSystemGives) {
  TSystemeBattForm& f = Shown();
  TListeComposants* list = f.ControllerChoice()->List();
  ASSERT_NE(list, nullptr);
  const TSAController* c = nullptr;
  // The universal controllers (the database's "Generic" entries) show the battery voltage and the array's and
  // load's currents, not the database's placeholders.
  ASSERT_NO_FATAL_FAILURE(UseTheUniversalController("MPPTOperRadioB"));
  c = f.SubArray().Controller.get();
  int generic = 0;
  for (int no = 1; no <= list->Count(); ++no) {
    const TSortObject* k = list->SortObject(no);
    if (k == nullptr || k->Manuf != "Generic") continue;
    ++generic;
    EXPECT_EQ(k->Vmin, c->VNomAssocBatt[0]) << k->Model;
    EXPECT_EQ(k->IMax, c->IMax_ChargeSpec) << k->Model;
    EXPECT_EQ(k->IMaxOut, c->IMax_DischSpec) << k->Model;
  }
  EXPECT_EQ(generic, 3);
  // A maker's controller without load control: its line shows the system's discharge current.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("DefaultRegCheckB")));
  ASSERT_NO_FATAL_FAILURE(
      tarvik_testing::Choose(Get<QComboBox>("ControllerManufComboB"), QStringLiteral("Sample Control")));
  TSAController* chosenCtrl = f.SubArray().Controller.get();
  ASSERT_FALSE(chosenCtrl->IsUniversal());
  chosenCtrl->SetBit(kRegBitLoadControl, false);  // the demo database's controllers all control the load
  const TSortObject* chosen = list->SortObject(list->NoObjet);
  ASSERT_NE(chosen, nullptr);
  const double before = chosen->IMaxOut;
  double given = -1;
  f.OpenComponent = [&given](TObjPV& aController) {
    given = static_cast<TSAController&>(aController).IMax_DischSpec;
    return static_cast<int>(mrCancel);
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QPushButton>("ControllerBtn")));
  ASSERT_GT(given, 0);
  EXPECT_NE(given, before);
  EXPECT_EQ(chosen->IMaxOut, given) << chosen->Model;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(StandaloneFormTest, AUniversalBatteryIsTheVoltageAndCapacityTyped) {
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spStorage);
  // The demo's lead-acid battery is a product: no pack to type.
  EXPECT_FALSE(Get<QGroupBox>("UniversalBatteryBox")->isVisible());
  QComboBox* techno = Get<QComboBox>("BattTechnoComboB");
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(techno, techno->findData(static_cast<int>(baAllTechno))));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("BatManufComboB"), QStringLiteral("Universal")));
  QComboBox* batteries = Get<QComboBox>("BatterieComboB");
  const int nicd = batteries->findText(QStringLiteral("NiCd"), Qt::MatchContains);
  ASSERT_GE(nicd, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(batteries, nicd));
  EXPECT_TRUE(Get<QGroupBox>("UniversalBatteryBox")->isVisible());
  // NiCd cells of 1.2 V: 48 V is 40 of them in series.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("UnivBattVoltageEdit"), QStringLiteral("48")));
  TSysteme& sys = *Variant->Systeme;
  EXPECT_NEAR(sys.VNomBatt(), 48, 0.61);
  // The battery's own cells are laid out for it.
  const auto& nicdBattery = static_cast<const TBattery&>(*sys.Batterie);
  EXPECT_NEAR(nicdBattery.VNomBattery() * sys.NBattSerie, 48, 0.61);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(sys.NomFBattery, "Tarvik_DemoOPzS2V500Ah.BTR");
}

TEST_F(StandaloneFormTest, TheBackUpPageShowsTheSystemsGeneratorAndReadsItAgain) {
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spBackUp);
  // The demo's genset, a file beside the project that the workspace's generators do not hold: listed and chosen.
  QComboBox* gensets = Get<QComboBox>("GensetComboB");
  ASSERT_NE(gensets, nullptr);
  EXPECT_TRUE(Get<QCheckBox>("UsesGensetCheckB")->isChecked());
  ASSERT_GE(gensets->currentIndex(), 0);
  EXPECT_TRUE(gensets->currentText().contains(QStringLiteral("Tarvik_DemoGenset3kW"))) << gensets->currentText().toStdString();
  EXPECT_TRUE(Get<QPushButton>("GensetBtn")->isEnabled());
  // A new generator, then the demo's again: read from its file, its 3 kW the limit of the power used.
  auto& sys = *Variant->Systeme;
  const int demoRow = gensets->currentIndex();
  const int newRow = gensets->findText(QStringLiteral("New"), Qt::MatchContains);
  ASSERT_GE(newRow, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(gensets, newRow));
  EXPECT_NE(sys.NomFGenset, "Tarvik_DemoGenset3kW.GEN");
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(gensets, demoRow));
  const auto* gen = dynamic_cast<const TGenerator*>(sys.Generatrice.get());
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(sys.NomFGenset, "Tarvik_DemoGenset3kW.GEN");
  EXPECT_DOUBLE_EQ(gen->PNomGen, 3);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("GensetPowerEdit"), QStringLiteral("5")));
  EXPECT_DOUBLE_EQ(sys.PEffBackUp, 3);
  // Both charging currents named as such, each under the battery's voltage.
  const QString figures = Get<QLabel>("BackUpFiguresLabel")->text();
  const QString volts = QStringLiteral("Battery voltage: ") + QString::number(sys.VNomBatt(), 'f', 0) + QStringLiteral(" V\n");
  EXPECT_TRUE(figures.contains(volts + QStringLiteral("Charging current at full load: "))) << figures.toStdString();
  EXPECT_TRUE(figures.contains(volts + QStringLiteral("Charging current at the effective power: "))) << figures.toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The boxes say what is chosen in them; the controllers' list says what it is filtered on.
TEST_F(StandaloneFormTest, TheBoxesNameWhatIsChosenInThem) {
  TSystemeBattForm& f = Shown();
  QStringList titles;
  for (const QGroupBox* g : f.findChildren<QGroupBox*>()) titles << g->title();
  for (const char* title : {"Specify the battery set", "Choose a PV module", "Sub-array name and orientation",
                            "Control mode and controller"})
    EXPECT_TRUE(titles.contains(QString::fromUtf8(title))) << title << " not in " << titles.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(Get<QComboBox>("ControllerComboB")->toolTip(), QStringLiteral("Controllers shown according to the battery technology"));
  EXPECT_EQ(Get<QRadioButton>("StandardModelRadioB")->text(), QStringLiteral("Tarvik model"));
  EXPECT_EQ(Get<QLabel>("NumberOfModAndStringsLabel")->text(), QStringLiteral("Number of modules and strings"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The back-up page's warning: the demo's system and genset get the array's own finding (slightly oversized); a
// back-up asked for without a generator chosen says so in the page, and that goes once the back-up is unticked.
TEST_F(StandaloneFormTest, TheBackUpPageWarnsOfAGeneratorAskedForAndNotChosen) {
  TSysteme& sys = *Variant->Systeme;
  const struct {
    bool Genset, Untick, SaysGenerator;
  } cases[] = {{true, false, false}, {false, false, true}, {false, true, false}};
  for (const auto& c : cases) {
    if (!c.Genset) {
      sys.NomFGenset.clear();
      sys.Generatrice.reset();
    }
    TSystemeBattForm& f = Shown();
    f.Pages()->setCurrentIndex(spBackUp);
    if (c.Untick) {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("UsesGensetCheckB")));
    }
    QLabel* warning = f.BackUpWarning();
    ASSERT_NE(warning, nullptr);
    const QString text = warning->text();
    EXPECT_TRUE(warning->isVisible()) << c.Genset << c.Untick;
    EXPECT_EQ(text.contains(QStringLiteral("generator"), Qt::CaseInsensitive), c.SaysGenerator) << text.toStdString();
    EXPECT_EQ(text.contains(QStringLiteral("oversized")), !c.SaysGenerator) << text.toStdString();
    EXPECT_EQ(warning->toolTip(), text);
    // The generator's power used and its figures are set only with a generator in use; they stay in sight.
    EXPECT_TRUE(Get("GensetPowerEdit")->isVisible());
    EXPECT_EQ(Get("GensetPowerEdit")->isEnabled(), c.Genset && !c.Untick);
    EXPECT_EQ(Get<QLabel>("BackUpFiguresLabel")->isEnabled(), c.Genset && !c.Untick);
    // The pack's voltage heads both charging blocks; the full load's current is the generator's power over it.
    const QString figures = Get<QLabel>("BackUpFiguresLabel")->text();
    const double v = sys.VNomBatt();
    ASSERT_GT(v, 0.1);
    EXPECT_EQ(figures.count(QString::number(v, 'f', 0) + QStringLiteral(" V")), 2) << figures.toStdString();
    if (c.Genset && !c.Untick) {
      EXPECT_TRUE(figures.contains(QString::number(3000 / v, 'f', 1) + QStringLiteral(" A"))) << figures.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
    Form.reset();
  }
}

TEST_F(StandaloneFormTest, AWrongCountKeepsTheDialogOpenOnIt) {
  // Not a number, or nothing.
  for (const QString& typed : {QStringLiteral("x"), QString()}) {
    TSystemeBattForm& f = Shown();
    f.Pages()->setCurrentIndex(spStorage);
    QLineEdit* parall = Get("NBattParallEdit");
    tarvik_testing::RetypeEdit(parall, typed);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
    EXPECT_TRUE(f.isVisible()) << typed.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), parall) << typed.toStdString();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  }
}

// A wrong count on the Storage page: the page stays, the count focused; put right, the page changes.
TEST_F(StandaloneFormTest, AWrongCountKeepsThePageOnIt) {
  TSystemeBattForm& f = Shown();
  QTabWidget* pages = f.Pages();
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(spStorage).center());
  ASSERT_EQ(pages->currentIndex(), spStorage);
  QLineEdit* parall = Get("NBattParallEdit");
  tarvik_testing::RetypeEdit(parall, QStringLiteral("x"));
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(spSubArray).center());
  EXPECT_EQ(pages->currentIndex(), spStorage);
  EXPECT_EQ(QApplication::focusWidget(), parall);
  tarvik_testing::RetypeEdit(parall, QStringLiteral("2"));
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(spSubArray).center());
  EXPECT_EQ(pages->currentIndex(), spSubArray);
  EXPECT_EQ(Variant->Systeme->NBattParall, 2);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(StandaloneFormTest, MonthlyTemperaturesKeepTheSystemsOtherFlags) {
  TSysteme& sys = *Variant->Systeme;
  sys.SetModifBit(8);
  sys.RAZModifBit(0);
  // OK with nothing typed: the system is not marked modified.
  {
    TSystemeBattTempForm dlg(Window->ProjectForm(), sys);
    tarvik_testing::ShowFilledAndActive(dlg);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg, QStringLiteral("OKBtn")));
    EXPECT_EQ(dlg.result(), mrOk);
  }
  EXPECT_FALSE(sys.GetModified());
  {
    TSystemeBattTempForm dlg(Window->ProjectForm(), sys);
    tarvik_testing::ShowFilledAndActive(dlg);
    // Out of range: refused, the dialog stays open.
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.findChild<QLineEdit*>(QStringLiteral("JanuaryEdit")), QStringLiteral("51")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg, QStringLiteral("OKBtn")));
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.findChild<QLineEdit*>(QStringLiteral("JanuaryEdit")), QStringLiteral("-30")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.findChild<QLineEdit*>(QStringLiteral("JulyEdit")), QStringLiteral("50")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg, QStringLiteral("OKBtn")));
    EXPECT_EQ(dlg.result(), mrOk);
  }
  EXPECT_EQ(sys.TempBattMois[1], -30);
  EXPECT_EQ(sys.TempBattMois[7], 50);
  EXPECT_TRUE(sys.GetModified());
  EXPECT_TRUE(sys.GetModifBit(8));
  // Cancel gives the months back.
  {
    TSystemeBattTempForm dlg(Window->ProjectForm(), sys);
    tarvik_testing::ShowFilledAndActive(dlg);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.findChild<QLineEdit*>(QStringLiteral("FebruaryEdit")), QStringLiteral("5")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg, QStringLiteral("CancelBtn")));
  }
  EXPECT_EQ(sys.TempBattMois[2], 20);
}

// The orientation box shows the plane the sub-array sees: the tilt and azimuth of a fixed plane, the orientation
// chosen on a plane of several, the two tilts of a seasonal plane, no angles for a tracking plane.
TEST_F(StandaloneFormTest, TheOrientationShownIsTheSubArraysOnThePlane) {
  constexpr double kRad = 3.14159265358979323846 / 180;
  TPlanCapteurs& plane = *Variant->GetPlanCapteurs();
  // The demo's plane: fixed, 30° towards the equator.
  {
    Shown();
    EXPECT_FALSE(Get<QComboBox>("OrientComboB")->isVisible());
    EXPECT_TRUE(Get<QLabel>("TiltVLabel")->text().contains(QStringLiteral("30°"))) << Get<QLabel>("TiltVLabel")->text().toStdString();
    // One sub-array: no order to show.
    EXPECT_FALSE(Get<QLabel>("OrderVLabel")->isVisible());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  }
  // Two orientations, 20° east and 40° west: the second chosen shows its own angles.
  {
    const double tilts[2] = {20 * kRad, 40 * kRad}, azims[2] = {-30 * kRad, 45 * kRad};
    plane.SetFixedMultiOrientations(tilts, azims, 2);
    Shown();
    QComboBox* orient = Get<QComboBox>("OrientComboB");
    ASSERT_TRUE(orient->isVisible());
    ASSERT_EQ(orient->count(), 2);
    EXPECT_TRUE(Get<QLabel>("AzimutVLabel")->text().contains(QStringLiteral("-30°")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(orient, 1));
    EXPECT_EQ(Variant->GetMainArray()->SubArray(1)->NoOrientation, 2);
    EXPECT_TRUE(Get<QLabel>("TiltVLabel")->text().contains(QStringLiteral("40°"))) << Get<QLabel>("TiltVLabel")->text().toStdString();
    EXPECT_TRUE(Get<QLabel>("AzimutVLabel")->text().contains(QStringLiteral("45°")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
    EXPECT_EQ(Variant->GetMainArray()->SubArray(1)->NoOrientation, 1);
  }
  // Tilted by the seasons: 10° in summer, 60° in winter.
  {
    plane.FieldType = ftSeasonalTilt;
    plane.InclPlMulti[1] = 10 * kRad;
    plane.InclPlMulti[2] = 60 * kRad;
    Shown();
    const QString tilt = Get<QLabel>("TiltVLabel")->text();
    EXPECT_TRUE(tilt.contains(QStringLiteral(": 10/")) && tilt.contains(QStringLiteral(": 60°"))) << tilt.toStdString();
    EXPECT_FALSE(Get<QComboBox>("OrientComboB")->isVisible());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  }
  // Following the sun: no tilt nor azimuth of its own.
  {
    plane.FieldType = ftUnlimTracking;
    Shown();
    EXPECT_FALSE(Get<QLabel>("TiltVLabel")->isVisible());
    EXPECT_FALSE(Get<QLabel>("AzimutVLabel")->isVisible());
    EXPECT_TRUE(Get<QLabel>("OrientVLabel")->isVisible());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  }
}

// The Sandia model is offered for a module that brings it, and the user's choice is the sub-array's.
TEST_F(StandaloneFormTest, TheSandiaModelIsOfferedForAModuleThatBringsIt) {
  TSystemeBattForm& f = Shown();
  EXPECT_FALSE(Get<QGroupBox>("ModelUsedGroupB")->isVisible());
  TSubArray& sub = f.SubArray();
  ASSERT_NE(sub.PVModule, nullptr);
  sub.PVModule->SetCalculBit(kPVMHasSandia, true);
  // The page shown again: the module's model now offers the choice.
  f.Pages()->setCurrentIndex(spStorage);
  f.Pages()->setCurrentIndex(spSubArray);
  ASSERT_TRUE(Get<QGroupBox>("ModelUsedGroupB")->isVisible());
  EXPECT_TRUE(Get<QRadioButton>("StandardModelRadioB")->isChecked());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QRadioButton>("SandiaModelRadioB")));
  QTRY_VERIFY(sub.UsesSandiaModel());
  // A module without it: the choice goes, and the Sandia bit with it.
  sub.PVModule->SetCalculBit(kPVMHasSandia, false);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModSerieEdit"), QStringLiteral("3")));
  EXPECT_FALSE(Get<QGroupBox>("ModelUsedGroupB")->isVisible());
  EXPECT_FALSE(sub.UsesSandiaModel());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The summary's controller lines for the demo's PWM controller (60 A, no converter): no controllers' power, the
// PV current it takes; the PV daily energy follows the array.
TEST_F(StandaloneFormTest, TheSummaryGivesTheControllersCurrentAndThePVDailyEnergy) {
  TSystemeBattForm& f = Shown();
  const QString summary = f.SummaryLabel()->text();
  EXPECT_TRUE(summary.contains(UiText("MaxPVCurrent", toCapital) + QStringLiteral(": 60 A"))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral(": 1 strings of 2 modules"))) << summary.toStdString();
  EXPECT_FALSE(summary.contains(UiText("ControllerPower")));
  const double one = f.PreProdPV();
  // 660 Wp at Greensboro (about 1600 to 1800 kWh/m² a year on a plane tilted 30° south), less 10 % in the array
  // and 20 % in the battery system: 760 to 860 kWh a year, some 2.2 kWh a day.
  EXPECT_GT(one, 650);
  EXPECT_LT(one, 950);
  const QString label = UiText("AvDailyEnergy") + QStringLiteral(": ");
  const qsizetype at = summary.indexOf(label);
  ASSERT_GE(at, 0) << summary.toStdString();
  EXPECT_NEAR(summary.mid(at + label.size()).section(QLatin1Char(' '), 0, 0).toDouble(), one / 365, 0.06);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModParallEdit"), QStringLiteral("2")));
  // Twice the modules, a little less than twice the energy: the same wiring carries twice the current.
  EXPECT_GT(f.PreProdPV() / one, 1.9);
  EXPECT_LT(f.PreProdPV() / one, 2.0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The summary's night ratio: the needs' share of energy used between sunset and sunrise, a constant load's about
// half of the day's hours.
TEST_F(StandaloneFormTest, TheSummaryGivesTheNeedsNightRatio) {
  const QString label = UiText("NightRatio") + QStringLiteral(": ");
  for (const bool constant : {false, true}) {
    if (constant) {
      Variant->UserNeeds->LoadType = ltConstant;
      Variant->UserNeeds->ChargeCte = 0.2;  // kW
    }
    TSystemeBattForm& f = Shown();
    const QString summary = f.SummaryLabel()->text();
    const qsizetype at = summary.indexOf(label);
    ASSERT_GE(at, 0) << summary.toStdString();
    const QString shown = summary.mid(at + label.size()).section(QLatin1Char('\n'), 0, 0);
    EXPECT_EQ(shown, QString::number(Variant->UserNeeds->NightRatio() * 100, 'f', 1) + QStringLiteral(" %"));
    const double percent = shown.section(QLatin1Char(' '), 0, 0).toDouble();
    EXPECT_GT(percent, constant ? 40 : 1) << shown.toStdString();
    EXPECT_LT(percent, constant ? 60 : 99) << shown.toStdString();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
    Form.reset();
  }
}

// The array's nominal power steps from Wp to kWp at 500 Wp (2 decimals below 5 kWp, 1 below 50 kWp); the
// operating power at maximum irradiance follows it in W or kW with the same decimals.
TEST_F(StandaloneFormTest, TheArrayPowerTakesItsUnitByItsSize) {
  const struct {
    const char* Serie;
    const char* Strings;
    const char* Nominal;
    const char* OperUnit;
    int OperDecimals;
  } cases[] = {{"1", "1", "330 Wp", " W", 0}, {"2", "1", "0.66 kWp", " kW", 2}, {"2", "10", "6.6 kWp", " kW", 1}};
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spSubArray);
  const QString nominal = UiText("ArrayNomPower", toSpaceAfter) + QStringLiteral("(") + UiText("STC") + QStringLiteral("): ");
  const QString oper = UiText("MaxOperatingPower", toCapital) + QStringLiteral(" (") + UiText("AtMaxIrradAnd50C") + QStringLiteral("): ");
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModSerieEdit"), QLatin1String(c.Serie)));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModParallEdit"), QLatin1String(c.Strings)));
    const QString text = f.ArrayLabel()->text();
    EXPECT_TRUE(text.contains(nominal + QLatin1String(c.Nominal) + QLatin1Char('\n'))) << text.toStdString();
    const qsizetype at = text.indexOf(oper);
    ASSERT_GE(at, 0) << text.toStdString();
    const QString value = text.mid(at + oper.size()).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(value.endsWith(QLatin1String(c.OperUnit)) && !value.endsWith(QStringLiteral("p"))) << value.toStdString();
    const QString number = value.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(number.contains(QLatin1Char('.')) ? number.size() - number.indexOf(QLatin1Char('.')) - 1 : 0, c.OperDecimals)
        << value.toStdString();
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// A pack charged in few hours by a large array: the Storage page's warning gives the check's advice after its
// message.
TEST_F(StandaloneFormTest, TheStorageWarningGivesTheChecksAdvice) {
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spSubArray);
  ASSERT_NO_FATAL_FAILURE(UseTheUniversalController("MPPTOperRadioB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModParallEdit"), QStringLiteral("40")));
  f.Pages()->setCurrentIndex(spStorage);
  const tErrorRec check = Variant->VerifBatterySystem({eoDialog}, ecNone);
  ASSERT_FALSE(check.EAdvice.empty()) << check.EMessage;
  const QString text = f.StorageWarning()->text();
  EXPECT_TRUE(f.StorageWarning()->isVisible());
  EXPECT_TRUE(text.startsWith(QString::fromStdString(check.EMessage))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QLatin1Char('\n') + QString::fromStdString(check.EAdvice))) << text.toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The sub-arrays' list is never shown, yet follows the sub-array: its module and controller with their counts.
TEST_F(StandaloneFormTest, TheHiddenSubArrayListFollowsTheSubArray) {
  TSystemeBattForm& f = Shown();
  QTreeWidget* tree = f.SubArrayTree();
  ASSERT_NE(tree, nullptr);
  EXPECT_FALSE(tree->isVisible());
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* node = tree->topLevelItem(0);
  ASSERT_EQ(node->childCount(), 2);
  EXPECT_EQ(node->child(0)->text(0), QStringLiteral("Tarvik_TarvikDemo330M.pan"));
  EXPECT_EQ(node->child(1)->text(0), QStringLiteral("Tarvik_DemoPWM48V60A.RLT"));
  EXPECT_EQ(node->child(1)->text(1), QStringLiteral("1"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModSerieEdit"), QStringLiteral("4")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("SubArrayNameEdit"), QStringLiteral("Roof")));
  EXPECT_EQ(node->child(0)->text(1), QStringLiteral("4"));
  EXPECT_EQ(node->child(0)->text(2), QStringLiteral("1"));
  EXPECT_EQ(node->text(0), QStringLiteral("Roof"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// What the controller holds the modules in series to: the demo's direct-coupling PWM controller the count for
// the 48 V pack (1.3 x 48 V over a module's 25 to 41 V at its operating temperature: 2); a chosen MPPT
// controller its window, with the energy its converter clips; the universal MPPT converter nothing, the count
// typed then its own default.
TEST_F(StandaloneFormTest, TheArrayPageSaysWhatTheControllerHoldsTheCountsTo) {
  TSystemeBattForm& f = Shown();
  const QString shouldBe = UiText("ShouldBe") + QStringLiteral(": ");
  EXPECT_EQ(f.SerieNeed()->text(), shouldBe + QStringLiteral("2 ") + UiText("ModNominal"));
  EXPECT_TRUE(f.StringsNeed()->isVisible());
  EXPECT_FALSE(f.OverloadLabel()->isVisible());
  // One string of the demo's module, 10.3 A short-circuited at 25 °C by its data sheet, 5.2 mA/K more: at 1000 W/m²
  // and the project's 50 °C operating temperature 10.43 A.
  // Under the plane irradiance of STC, with the other currents in maroon.
  const QString currents = f.ArrayCurrentsLabel()->text();
  ASSERT_DOUBLE_EQ(Variant->Projet->TempOper, 50);
  EXPECT_TRUE(currents.contains(UiText("Isc", toCapital) + QStringLiteral(" (") + UiText("AtStc") + QStringLiteral("): 10.4 A"))) << currents.toStdString();
  EXPECT_TRUE(currents.startsWith(QStringLiteral("Operating conditions\n") + UiText("PlaneIrradiance", toCapital) + QStringLiteral(": 1000 W/m²\n") + UiText("Impp", toCapital) + QStringLiteral(" (")))
      << currents.toStdString();
  EXPECT_TRUE(f.ArrayCurrentsLabel()->styleSheet().contains(QStringLiteral("maroon")));
  EXPECT_FALSE(f.ArrayLabel()->text().contains(QStringLiteral("Impp")));
  // The module's own voltages at the design temperatures: 60 °C and -10 °C.
  EXPECT_TRUE(f.ModuleFigures()->text().contains(QStringLiteral("(60°C)"))) << f.ModuleFigures()->text().toStdString();
  EXPECT_TRUE(f.ModuleFigures()->text().contains(QStringLiteral("(-10°C)")));
  // The sample MPPT controller of 3.1 kW: its converter frees the string from the pack's voltage, and the count
  // proposed follows its 60-145 V window, 3 modules (990 Wp, a ratio of 0.32); at 2, 660 Wp is a ratio of 0.21,
  // nothing clipped, green.
  ASSERT_NO_FATAL_FAILURE(
      tarvik_testing::Choose(Get<QComboBox>("ControllerManufComboB"), QStringLiteral("Sample Control")));
  QComboBox* controllers = Get<QComboBox>("ControllerComboB");
  const int mppt = controllers->findText(QStringLiteral("MPPT"), Qt::MatchContains);
  ASSERT_GE(mppt, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(controllers, mppt));
  ASSERT_EQ(f.SubArray().NomFController, "Generic_MPPT_60A.RLT");
  // The sample's converter of 3.1 kW, for a 48 V pack, with its line's MPP window.
  const QString converter = Get<QLabel>("ControllerLabel")->text();
  EXPECT_TRUE(converter.contains(QStringLiteral(": 3.10 kW")) && converter.contains(QStringLiteral(": 48 V")) &&
              converter.contains(QStringLiteral(": 60-145 V")))
      << converter.toStdString();
  EXPECT_FALSE(converter.contains(QStringLiteral("-9999")));
  EXPECT_TRUE(f.SerieNeed()->text().startsWith(shouldBe + UiText("BetweenXAndY").section(QLatin1Char(' '), 0, 0)))
      << f.SerieNeed()->text().toStdString();
  ASSERT_TRUE(f.OverloadLabel()->isVisible());
  EXPECT_EQ(f.SubArray().NModSerie, 3);
  EXPECT_TRUE(f.OverloadLabel()->text().contains(QStringLiteral(": 0.32"))) << f.OverloadLabel()->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModSerieEdit"), QStringLiteral("2")));
  ASSERT_EQ(f.SubArray().NModSerie, 2);
  const QString overload = f.OverloadLabel()->text();
  EXPECT_TRUE(overload.contains(QStringLiteral(": 0.0 %")) && overload.contains(QStringLiteral(": 0.21")))
      << overload.toStdString();
  EXPECT_TRUE(f.OverloadLabel()->styleSheet().contains(QStringLiteral("#008000")));
  // Ten strings, 6.6 kWp on the one 3.1 kW converter (a ratio of 2.1): clipped above some 500 W/m² on the plane,
  // a good tenth of the year's energy and more, red.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModParallEdit"), QStringLiteral("10")));
  ASSERT_EQ(f.SubArray().NInverter, 1);
  const QString clipped = f.OverloadLabel()->text();
  const double loss = clipped.section(QStringLiteral(": "), 1, 1).section(QLatin1Char(' '), 0, 0).toDouble();
  EXPECT_GT(loss, 8) << clipped.toStdString();
  EXPECT_LT(loss, 40) << clipped.toStdString();
  EXPECT_TRUE(f.OverloadLabel()->styleSheet().contains(QStringLiteral("#ff0000"), Qt::CaseInsensitive));
  // Against the project's own limit of 60 % such a loss is no longer too much: orange.
  ASSERT_NE(Variant->Projet, nullptr);
  Variant->Projet->LimOverloadLoss = 60;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModParallEdit"), QStringLiteral("9")));
  EXPECT_TRUE(f.OverloadLabel()->styleSheet().contains(QStringLiteral("#ff8000"), Qt::CaseInsensitive))
      << f.OverloadLabel()->styleSheet().toStdString();
  // The universal MPPT converter: no constraint; 3 in series typed is its default.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("DefaultRegCheckB")));
  ASSERT_TRUE(f.SubArray().UsesUniversalController());
  EXPECT_EQ(f.SerieNeed()->text(), shouldBe + QStringLiteral("No constraint"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModSerieEdit"), QStringLiteral("3")));
  EXPECT_EQ(f.Defaults().NModSerie, 3);
  EXPECT_TRUE(Get<QCheckBox>("NModSerieCheckB")->isChecked());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// Each help button opens its own topic.
TEST_F(StandaloneFormTest, TheHelpButtonsOpenTheirTopics) {
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spSubArray);
  const struct {
    const char* Name;
    int Topic;
  } cases[] = {{"HelpLOLBtn", 613}, {"AutonomyHelpBtn", 616}, {"BatteryVoltageHelpBtn", 614}, {"ControlHelpBtn", 444}};
  for (const auto& c : cases) EXPECT_TRUE(HelpOpens(f, c.Name, c.Topic)) << c.Name;
  // A key used in the dialog turns its F1 to the keyboard topic.
  ASSERT_EQ(f.HelpScreen(), kStandaloneHelpTopic);
  QTest::keyClick(&f, Qt::Key_Shift);
  EXPECT_EQ(f.HelpScreen(), kStandaloneKeyHelpTopic);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// Each value the user steps has its arrows: one a click for the counts and the needs' figures, a battery block
// of 12 V for the voltage; the value is read back as the arrows leave it.
TEST_F(StandaloneFormTest, TheArrowsStepTheirValuesByTheirIncrement) {
  TSystemeBattForm& f = Shown();
  const struct {
    int Page;
    const char* Edit;
    const char* Arrow;
    double Step;
  } cases[] = {{spStorage, "EnterLOLEdit", "EnterLOLUpDownUp", 1},
               {spStorage, "ReqAutonomyEdit", "ReqAutonomyUpDownDown", -1},
               {spStorage, "BatteryVoltageEdit", "BatteryVoltageUpDownUp", 12},
               {spStorage, "NBattSerieEdit", "NBattSerieUpDownUp", 1},
               {spStorage, "NBattParallEdit", "NBattParallUpDownUp", 1},
               {spSubArray, "NModSerieEdit", "NModSerieUpDownUp", 1},
               {spSubArray, "NModParallEdit", "NModParallUpDownUp", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arrow);
    f.Pages()->setCurrentIndex(c.Page);
    QApplication::processEvents();
    auto* arrow = f.findChild<QToolButton*>(QLatin1String(c.Arrow));
    ASSERT_NE(arrow, nullptr);
    const double before = Get(c.Edit)->text().toDouble();
    tarvik_testing::Press(arrow);
    EXPECT_DOUBLE_EQ(Get(c.Edit)->text().toDouble(), before + c.Step);
  }
  for (const char* name : {"InitialSOWCyclesUpDown", "InitialSOWStaticUpDown", "NControllerUpDown"})
    EXPECT_NE(f.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The module list sorts by power or by technology, and keeps showing the sub-array's module.
TEST_F(StandaloneFormTest, TheModuleListSortsByPowerOrTechnology) {
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spSubArray);
  QApplication::processEvents();
  ASSERT_NE(f.ModuleChoice()->List(), nullptr);
  auto* power = Get<QRadioButton>("ModPowerRadioB");
  auto* technology = Get<QRadioButton>("ModTechnolRadioB");
  ASSERT_TRUE(power != nullptr && technology != nullptr);
  EXPECT_TRUE(power->isChecked());
  const QString shown = Get<QComboBox>("ModuleComboB")->currentText();
  ASSERT_FALSE(shown.isEmpty());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(technology));
  EXPECT_EQ(f.ModuleChoice()->List()->TriOption, 2);
  EXPECT_EQ(Get<QComboBox>("ModuleComboB")->currentText(), shown);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(power));
  EXPECT_EQ(f.ModuleChoice()->List()->TriOption, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The stored energy is counted down to the controller's discharge threshold: the demo's at 20 % of charge, 80 %
// of 48 V x 500 Ah, 19.2 kWh; at 30 %, 70 %, on 12 cells of 2 V: 8.4 kWh; each said with its depth of discharge.
TEST_F(StandaloneFormTest, TheStoredEnergyIsTheDepthOfDischargeAllowed) {
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spStorage);
  EXPECT_TRUE(f.StorageLabel()->text().contains(QStringLiteral("(80% DOD): 19.2 kWh"))) << f.StorageLabel()->text().toStdString();
  auto* c = dynamic_cast<TSAController*>(f.SubArray().Controller.get());
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->SpecSOCThresholds());
  c->SOCDechDecl = 0.3;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NBattSerieEdit"), QStringLiteral("12")));
  EXPECT_TRUE(f.StorageLabel()->text().contains(QStringLiteral("(70% DOD): 8.40 kWh"))) << f.StorageLabel()->text().toStdString();
  EXPECT_TRUE(f.SummaryLabel()->text().contains(QStringLiteral("(70% DOD): 8.4"))) << f.SummaryLabel()->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The summary beside the dialog follows the strings typed only when the user wants it refreshed at each change.
TEST_F(StandaloneFormTest, TheSummaryBesideFollowsTheChangesWhenAskedTo) {
  ASSERT_NE(InitVar, nullptr);
  const bool kept = InitVar->AutoRefreshSummary;
  for (const bool automatic : {false, true}) {
    InitVar->AutoRefreshSummary = automatic;
    TSystemeBattForm& f = Shown();
    f.Pages()->setCurrentIndex(spSubArray);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("SystemOverviewBtn")));
    ASSERT_NE(TSummaryForm::Instance(), nullptr);
    Form->activateWindow();
    QTRY_VERIFY(Form->isActiveWindow());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModParallEdit"), QStringLiteral("3")));
    // Three strings of two modules: six.
    EXPECT_EQ(TSummaryForm::Instance()->SummaryEdit()->toPlainText().contains(QStringLiteral("3 strings of 2 modules")),
              automatic)
        << automatic;
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  }
  InitVar->AutoRefreshSummary = kept;
}

// A technology that excludes the pack's battery: the list shows none chosen and the system names none, so that
// the sizing and the checks ask for a battery; Cancel gives the pack's back.
TEST_F(StandaloneFormTest, ATechnologyWithoutThePacksBatteryLeavesNoneChosen) {
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spStorage);
  QComboBox* techno = Get<QComboBox>("BattTechnoComboB");
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(techno, techno->findData(static_cast<int>(baLithium))));
  EXPECT_EQ(Get<QComboBox>("BatterieComboB")->currentIndex(), -1) << Get<QComboBox>("BatterieComboB")->currentText().toStdString();
  EXPECT_TRUE(Variant->Systeme->NomFBattery.empty()) << Variant->Systeme->NomFBattery;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(Variant->Systeme->NomFBattery, "Tarvik_DemoOPzS2V500Ah.BTR");
}

// A maker chosen lists that maker's batteries only and puts the first of them in the pack: the demo's own cell
// (made by "Tarvik", a file beside the project, the pack's when the dialog opened) is not listed under "Generic",
// where it could be the first row and stay the pack's. Under the lead-acid technology the dialog opens on,
// "Generic" offers the sample database's OPzS cell and AGM block; under all technologies its LFP pack as well.
TEST_F(StandaloneFormTest, AMakerChosenPutsItsFirstBatteryInThePack) {
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spStorage);
  QComboBox* techno = Get<QComboBox>("BattTechnoComboB");
  QComboBox* makers = Get<QComboBox>("BatManufComboB");
  QComboBox* batteries = Get<QComboBox>("BatterieComboB");
  TSysteme& sys = *Variant->Systeme;
  ASSERT_EQ(techno->currentData().toInt(), static_cast<int>(baLeadAcid));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(makers, QStringLiteral("Generic")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ExpectTheMakersBatteryChosen(*batteries, sys, "Generic", 2));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(techno, techno->findData(static_cast<int>(baAllTechno))));
  for (const char* before : {"Universal", "Sample Storage"}) {
    SCOPED_TRACE(before);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(makers, QString::fromLatin1(before)));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(makers, QStringLiteral("Generic")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ExpectTheMakersBatteryChosen(*batteries, sys, "Generic", 3));
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(sys.NomFBattery, "Tarvik_DemoOPzS2V500Ah.BTR");
}

// The pre-sizing's suggestion, given in Wp, is put in the planned power of the only sub-array, which is shown and
// read in Wp from then on: 1500 typed there is 1.5 kWp.
TEST_F(StandaloneFormTest, ThePlannedPowerTakesTheSuggestionInWattsPeak) {
  TSystemeBattForm& f = Shown();
  ASSERT_EQ(Variant->GetMainArray()->NSubArrays(), 1);
  f.Pages()->setCurrentIndex(spSubArray);
  QLineEdit* planned = Get("PlannedPowerEdit");
  ASSERT_NE(planned, nullptr);
  EXPECT_EQ(f.RowUnit(planned)->text(), QStringLiteral("kWp"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("EnterLOLEdit"), QStringLiteral("2")));
  const double suggested = Variant->Systeme->PreSizingPNomPV;  // Wp
  ASSERT_GT(suggested, 100);
  EXPECT_DOUBLE_EQ(f.SubArray().PNomSizing, suggested / 1000);
  EXPECT_EQ(f.RowUnit(planned)->text(), QStringLiteral("Wp"));
  // Shown in Wp, to the watt above 200 Wp.
  EXPECT_NEAR(planned->text().toDouble(), suggested, 0.5) << planned->text().toStdString();
  // The pre-sizing panel gives it with the same decimals, its unit followed by " (nom.)".
  EXPECT_TRUE(f.PresizingLabel()->text().contains(QStringLiteral(": ") + planned->text().trimmed() +
                                                  QStringLiteral(" Wp (nom.)")))
      << f.PresizingLabel()->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(planned, QStringLiteral("1500")));
  EXPECT_DOUBLE_EQ(f.SubArray().PNomSizing, 1.5);
  EXPECT_TRUE(f.SubArray().UsesPlannedPower());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// A component the variant names that is neither in the database nor beside the project: its list cannot show it,
// and the user is told once, whatever the pages visited afterwards.
TEST_F(StandaloneFormTest, ANamedComponentItsListCannotShowIsSaidOnce) {
  const struct {
    const char* What;
  } cases[] = {{"battery"}, {"module"}, {"controller"}};
  for (const auto& c : cases) {
    const std::string what = c.What;
    const std::string file = "Nowhere_" + what + (what == "battery" ? ".BTR" : what == "module" ? ".PAN" : ".RLT");
    TSysteme& sys = *Variant->Systeme;
    TSubArray& sa = *Variant->GetMainArray()->SubArray(1);
    const std::string battery = sys.NomFBattery, module = sa.NomFPann, controller = sa.NomFController;
    if (what == "battery") sys.NomFBattery = file, sys.Batterie.reset();
    if (what == "module") sa.NomFPann = file, sa.PVModule.reset();
    if (what == "controller") sa.NomFController = file, sa.Controller.reset();
    tarvik_testing::TMessageHook hook;
    TSystemeBattForm& f = Shown();
    for (const int page : {spStorage, spSubArray, spStorage, spSubArray}) f.Pages()->setCurrentIndex(page);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("ReqAutonomyEdit"), QStringLiteral("5")));
    ASSERT_EQ(hook.Count(), 1) << what << ": " << hook.Texts();
    EXPECT_TRUE(hook.Texts().find(file) != std::string::npos) << hook.Texts();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
    Form.reset();
    // Cancel gave the array back whole: its sub-array is another object now.
    TSubArray& back = *Variant->GetMainArray()->SubArray(1);
    Variant->Systeme->NomFBattery = battery;
    back.NomFPann = module;
    back.NomFController = controller;
  }
}

// A system whose module is still to choose (flag 10) offers no module's figures; once a module is named, by the
// variant or by the user in the list, the flag is cleared and the figures are offered.
TEST_F(StandaloneFormTest, TheModuleFiguresWaitForAModuleChosen) {
  const struct {
    bool Named;
  } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    TSysteme& sys = *Variant->Systeme;
    TSubArray& sa = *Variant->GetMainArray()->SubArray(1);
    sys.SetModifBit(10);
    if (!c.Named) sa.NomFPann.clear(), sa.PVModule.reset();
    TSystemeBattForm& f = Shown();
    f.Pages()->setCurrentIndex(spSubArray);
    auto* figures = Get<QLabel>("ModuleFiguresLabel");
    auto* module = Get<QLabel>("ModuleLabel");
    EXPECT_EQ(sys.GetModifBit(10), !c.Named);
    EXPECT_EQ(module->isEnabled(), c.Named);
    EXPECT_EQ(figures->isEnabled(), c.Named);
    if (!c.Named) {
      QComboBox* modules = Get<QComboBox>("ModuleComboB");
      ASSERT_TRUE(modules->isEnabled());
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Get<QComboBox>("ModManufComboB"), QStringLiteral("Generic")));
      const int row = modules->findText(QStringLiteral("Mono 400"), Qt::MatchContains);
      ASSERT_GE(row, 0);
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modules, row));
      ASSERT_EQ(f.SubArray().NomFPann, "Generic_Mono_400.PAN");
      EXPECT_FALSE(sys.GetModifBit(10));
      EXPECT_TRUE(module->isEnabled());
      EXPECT_TRUE(figures->isEnabled());
      EXPECT_TRUE(Get<QPushButton>("ModuleOpenBtn")->isEnabled());
    }
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
    Form.reset();
  }
}

// Flag 16 of the system says that the DC-DC converter's fixed operating voltage was moved in the controller's own
// dialog (by more than 0.1 V); the dialog left by Cancel says nothing new.
TEST_F(StandaloneFormTest, TheControllersDialogFlagsAMovedDCDCVoltage) {
  const struct {
    const char* Mode;
    double Moved;  // V
    int Result;
    bool Before, After;
  } cases[] = {
      {"DCDCOperRadioB", 5.0, mrOk, false, true},     {"DCDCOperRadioB", 0.05, mrOk, true, false},
      {"DCDCOperRadioB", 0.2, 13, false, true},        {"MPPTOperRadioB", 5.0, mrOk, true, false},
      {"DCDCOperRadioB", 5.0, mrCancel, true, true},   {"DCDCOperRadioB", 5.0, mrCancel, false, false},
  };
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spSubArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QCheckBox>("DefaultRegCheckB")));
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QRadioButton>(c.Mode)));
    auto* ctrl = dynamic_cast<TSAController*>(f.SubArray().Controller.get());
    ASSERT_TRUE(ctrl != nullptr && ctrl->Converter != nullptr) << c.Mode;
    TSysteme& sys = *Variant->Systeme;
    if (c.Before) sys.SetModifBit(16); else sys.RAZModifBit(16);
    f.OpenComponent = [&c](TObjPV& aController) {
      static_cast<TSAController&>(aController).Converter->VMppMin += c.Moved;
      return c.Result;
    };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QPushButton>("ControllerBtn")));
    EXPECT_EQ(sys.GetModifBit(16), c.After) << c.Mode << " moved " << c.Moved << " V, result " << c.Result;
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The controller's description goes to the log when its dialog gives it back (flags and thresholds), and its
// reference thresholds around the list's change to the controller saved.
TEST_F(StandaloneFormTest, TheControllersDescriptionIsLoggedAroundItsDialog) {
  ASSERT_TRUE(GlobalLogExists());
  auto logText = [] {
    std::ifstream in(GlobalLogFileName(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  TSystemeBattForm& f = Shown();
  f.Pages()->setCurrentIndex(spSubArray);
  ASSERT_TRUE(f.SubArray().Controller != nullptr);
  f.OpenComponent = [](TObjPV&) { return 13; };
  const size_t from = logText().size();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QPushButton>("ControllerBtn")));
  const std::string added = logText().substr(from);
  const size_t out = added.find("Out of dialog  SAControllerForm, mrRep = 13");
  ASSERT_NE(out, std::string::npos) << added;
  EXPECT_NE(added.find("Manuf = ", out), std::string::npos) << added;
  EXPECT_NE(added.find("SpecSOCThresholds = ", out), std::string::npos) << added;
  const size_t before = added.find("Before OnchangeController");
  const size_t after = added.find("After OnchangeController");
  ASSERT_NE(before, std::string::npos) << added;
  ASSERT_NE(after, std::string::npos) << added;
  EXPECT_NE(added.find("Reference Thresholds specified as", before), std::string::npos) << added;
  EXPECT_NE(added.find("Controller.NomF = " + f.SubArray().Controller->NomF, after), std::string::npos) << added;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// No battery chosen yet: the array page says where it is chosen and offers no controller till then.
// The demo's PWM controller in its variant reads the variant's own pack and genset: 24 elements of 2 V in series
// (48 V, not the 12 V the page shows for a controller alone) and the back-up current the genset gives into that
// pack, not the controller's rating x 0.8 that it falls back on without a system.
TEST_F(StandaloneFormTest, TheControllerReadsTheVariantsBatteryPackAndGenerator) {
  TSubArray* sub = Variant->GetMainArray()->SubArrayEff();
  ASSERT_NE(sub, nullptr);
  auto* c = dynamic_cast<TSAController*>(sub->Controller.get());
  ASSERT_NE(c, nullptr);
  const auto* gen = dynamic_cast<const TGenerator*>(Variant->Systeme->Generatrice.get());
  ASSERT_NE(gen, nullptr);
  ASSERT_TRUE(Variant->Systeme->UsesBackUp());
  const double iGen = gen->ILoadGen(48);
  ASSERT_GT(iGen, 10);
  // 3 kW into 48 V: 62.5 A; the controller's own operating limit caps it (the specified 60 A x 0.8 = 48 A is
  // only the answer of a controller alone).
  const double keptOper = c->IMax_BackUpOper;
  for (const double oper : {80.0, 50.0}) {
    c->IMax_BackUpOper = oper;
    EXPECT_NEAR(c->IRefBackUp(Variant, 0), std::min(oper, iGen), 1e-9) << oper;
  }
  // An operating current not yet set limits nothing: the genset's 62.5 A, not 0 A.
  c->IMax_BackUpOper = 0;
  EXPECT_NEAR(c->IRefBackUp(Variant, 0), iGen, 1e-9);
  // The genset given 2.4 kW of its 3 kW in the system (the power the run draws from it): 2400 / 48 = 50 A.
  const double keptEffective = Variant->Systeme->PEffBackUp;
  Variant->Systeme->PEffBackUp = 2.4;
  c->IMax_BackUpOper = 80;
  EXPECT_NEAR(c->IRefBackUp(Variant, 0), 50, 1e-9);
  EXPECT_NEAR(c->ILimBackUp(Variant, 0), 80, 1e-9);
  c->IMax_BackUpOper = 0;
  EXPECT_NEAR(c->ILimBackUp(Variant, 0), 50, 1e-9);
  Variant->Systeme->PEffBackUp = keptEffective;
  c->IMax_BackUpOper = keptOper;
  TSAControllerForm dlg(nullptr);
  tarvik_testing::ReadBackOnlyOnLeaving(dlg);
  auto copy = std::make_unique<TSAController>();
  copy->CopyInst(*c);
  copy->SetParentObj(sub);
  ASSERT_TRUE(dlg.Prepare(Variant, copy.get()));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("SystBattVoltageVLabel"))->text(), QStringLiteral("48 ") + ComponentUnit(uiV));
  dlg.reject();
}

TEST_F(StandaloneFormTest, WithoutABatteryTheArrayPageSendsTheUserToTheStoragePage) {
  Variant->Systeme->NomFBattery.clear();
  Variant->Systeme->Batterie.reset();
  TSystemeBattForm& f = Shown();
  ASSERT_EQ(f.Pages()->currentIndex(), spStorage);
  f.Pages()->setCurrentIndex(spSubArray);
  auto* controller = Get<QGroupBox>("ControllerBox");
  ASSERT_NE(controller, nullptr);
  EXPECT_FALSE(controller->isEnabled());
  EXPECT_TRUE(f.ArrayWarning()->text().endsWith(QStringLiteral("(") + f.Pages()->tabText(spStorage) + QLatin1Char(')')))
      << f.ArrayWarning()->text().toStdString();
  f.Pages()->setCurrentIndex(spStorage);
  QComboBox* batteries = Get<QComboBox>("BatterieComboB");
  const int opzs = batteries->findText(QStringLiteral("OPzS"), Qt::MatchContains);
  ASSERT_GE(opzs, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(batteries, opzs));
  f.Pages()->setCurrentIndex(spSubArray);
  EXPECT_TRUE(controller->isEnabled());
  EXPECT_FALSE(f.ArrayWarning()->text().contains(f.Pages()->tabText(spStorage))) << f.ArrayWarning()->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

}  // namespace
}  // namespace tarvik::ui
