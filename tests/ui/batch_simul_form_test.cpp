// The batch simulation dialog on a copy of the demo tree, as a user prepares a batch: the parameters the runs vary
// are ticked on the pages the variant's system offers, the result variables chosen, and OK writes the parameter
// file (one run of the variant's present values) into the batch folder and keeps the settings in the variant;
// without a result variable OK stays on the results page; Cancel leaves the variant's settings as they were. The
// rules of the pages and of the exclusive parameters are checked without a window.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include "ui/framework/ui_text.h"
#include <QTimer>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"

#include "common/temp_folder.h"
#include "project/batch/batch_simul.h"
#include "project/batch/batch_table.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/result_var_selector.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/results/simul_fich_form.h"
#include "ui/shell/main_window.h"
#include "ui/simulation/simulation_rules.h"
#include "ui/tools/batch_simul_form.h"
#include "ui/tools/batch_simul_rules.h"
#include "ui/framework/qt_ui_bridge.h"
#include "util/core/error_rec.h"
#include "util/files/file_ops.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Press;

class BatchSimulFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("batch_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("batch_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    // The simulation dialog that opens the batch has made the variant's variables.
    PrepareVariantForSimulation(*Variant);
    // No result variables of an earlier batch in the preferences.
    if (InitVar) InitVar->BatchTabVal.clear();
  }
  template <class T>
  static T* Find(QWidget& aDlg, const char* aName) {
    T* w = aDlg.findChild<T*>(QLatin1String(aName));
    EXPECT_NE(w, nullptr) << aName;
    return w;
  }
  static void ToPage(TBatchSimulForm& aDlg, int aGeneral, int aParams = -1) {
    Find<QTabWidget>(aDlg, "GeneralPageControl")->setCurrentIndex(aGeneral);
    if (aParams >= 0) Find<QTabWidget>(aDlg, "ParamsPageControl")->setCurrentIndex(aParams);
  }

  // What the box of a parameter file without title line says.
  static QString EmptyFileMessage(const std::string& aFile) {
    tErrorRec r;
    r.SetError(ewBTM_EmptyParameterFile, {}, aFile);
    return QString::fromStdString(r.EMessage);
  }

  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  test::TTempFolder Folder;
};

TEST_F(BatchSimulFormTest, OkWritesTheParameterFileOfTheTickedParametersAndKeepsTheSettings) {
  tarvik_testing::TMessageHook hook;
  std::string written;
  {
    TBatchSimulForm dlg(Window->ProjectForm(), *Variant, Folder.Dir());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    // Batch mode is proposed at every opening; F1 gives the batch's help topic.
    EXPECT_TRUE(Find<QCheckBox>(dlg, "BatchActivateCheckB")->isChecked());
    EXPECT_EQ(dlg.HelpScreen(), 57);
    // The demo's fixed plane: its tilt and azimuth are offered, the sheds' and trackers' parameters are not.
    ToPage(dlg, 1, 1);
    QCheckBox* tilt = Find<QCheckBox>(dlg, "FixedTiltCheckB");
    ASSERT_TRUE(tilt->isVisible());
    EXPECT_FALSE(Find<QWidget>(dlg, "ShedsGroupB")->isVisible());
    EXPECT_FALSE(Find<QWidget>(dlg, "UnlimTrackGroupB")->isVisible());
    Press(tilt);
    EXPECT_TRUE(dlg.Batch().IsUsedForBatch(piFixedTilt));
    ToPage(dlg, 1, 4);
    Press(Find<QCheckBox>(dlg, "SoilingLossCheckB"));
    ToPage(dlg, 2);
    Press(dlg, QStringLiteral("SelectAllBtn"));
    ASSERT_GT(dlg.Selector().GetNVar(), 0);
    Press(dlg, QStringLiteral("OKBtn"));
    EXPECT_FALSE(dlg.isVisible());
    written = dlg.Batch().ParamsFileName;
  }
  // The user is told which file to complete, and where.
  ASSERT_FALSE(hook.Messages().empty());
  EXPECT_NE(hook.Messages().back().Text.toStdString().find(written), std::string::npos);
  TBatchParametersTable file;
  ASSERT_TRUE(file.LoadFromFile(Folder.File(written), nullptr, true).IsEmpty());
  ASSERT_EQ(file.SIMLines().size(), 1u);
  const int run = file.SIMLines()[0];
  EXPECT_NEAR(std::stod(file.GetUserPar(piFixedTilt, run)), Variant->GetTilt() * 180 / M_PI, 0.05);
  EXPECT_TRUE(file.ContainsUserPar(piSoilingLoss));
  TBatchSimul kept;
  ASSERT_FALSE(kept.ReadBlock(Variant->BatchSimul).HasFatalError());
  // Each run names itself by its comment, always the last column.
  EXPECT_EQ(kept.GetUsedParams(), (std::vector<tParIdent>{piFixedTilt, piSoilingLoss, piComment}));
  EXPECT_EQ(kept.ParamsFileName, written);
  EXPECT_FALSE(kept.GetResultVars().empty());
  EXPECT_TRUE(Variant->isBatchDefined());
  // The variables chosen are kept in the preferences: a variant without a batch of its own is proposed them.
  ASSERT_NE(InitVar, nullptr);
  EXPECT_EQ(InitVar->BatchTabVal, kept.ResultVarsPrefText());
  Variant->BatchSimul = TOpaqueBlock{};
  TBatchSimulForm next(Window->ProjectForm(), *Variant, Folder.Dir());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(next));
  EXPECT_EQ(next.Batch().GetResultVars(), kept.GetResultVars());
  EXPECT_EQ(next.Selector().GetVarIdents(), kept.GetResultVars());
  Press(next, QStringLiteral("CancelBtn"));
}

// Hourly files of every run asked of a variant without an output file definition: OK says so and opens the
// output file dialog; cancelled there, the batch dialog stays open and nothing is written; defined there, the
// same OK keeps the batch and the variant has its definition.
TEST_F(BatchSimulFormTest, HourlyFilesWithoutAnOutputDefinitionOpenItsDialog) {
  ASSERT_FALSE(Variant->isSimulFichDefined());
  tarvik_testing::TMessageHook hook;
  TBatchSimulForm dlg(Window->ProjectForm(), *Variant, Folder.Dir());
  int opened = 0;
  bool define = false;
  dlg.OnOutputFileDialog = [&](TSimulFichForm& aForm) {
    ++opened;
    // Acted on once it runs its own loop.
    std::function<void()> act = [&aForm, &define, &act] {
      if (!aForm.isVisible() || !aForm.FormReady()) {
        QTimer::singleShot(10, &aForm, act);
        return;
      }
      Press(aForm, define ? QStringLiteral("OKBtn") : QStringLiteral("CancelBtn"));
      if (aForm.isVisible()) aForm.reject();
    };
    QTimer::singleShot(10, &aForm, act);
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ToPage(dlg, 1, 0);
  Press(Find<QCheckBox>(dlg, "CreateHourlyFileCheckB"));
  ASSERT_TRUE(dlg.Batch().IsUsedForBatch(piHourlyFile));
  ToPage(dlg, 1, 1);
  Press(Find<QCheckBox>(dlg, "FixedTiltCheckB"));
  ToPage(dlg, 2);
  Press(dlg, QStringLiteral("SelectAllBtn"));
  Press(dlg, QStringLiteral("OKBtn"));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(Variant->isSimulFichDefined());
  EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));
  ASSERT_TRUE(InitVar);
  EXPECT_TRUE(InitVar->BatchTabVal.empty());  // a refused OK proposes nothing for the next batch
  ASSERT_FALSE(hook.Messages().empty());
  EXPECT_TRUE(std::any_of(hook.Messages().begin(), hook.Messages().end(), [](const auto& m) {
    return m.Text == UiText("YouHaveToDefineHourlyFile") + QStringLiteral(" ! ");
  }));
  define = true;
  Press(dlg, QStringLiteral("OKBtn"));
  EXPECT_EQ(opened, 2);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(Variant->isSimulFichDefined());
  EXPECT_FALSE(std::filesystem::is_empty(Folder.Path()));
  EXPECT_TRUE(Variant->isBatchDefined());
  EXPECT_FALSE(InitVar->BatchTabVal.empty());
}

TEST_F(BatchSimulFormTest, NoResultVariableKeepsTheDialogOpenAndCancelChangesNothing) {
  const TOpaqueBlock before = Variant->BatchSimul;
  tarvik_testing::TMessageHook hook;
  TBatchSimulForm dlg(Window->ProjectForm(), *Variant, Folder.Dir());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ToPage(dlg, 1, 1);
  Press(Find<QCheckBox>(dlg, "FixedTiltCheckB"));
  ToPage(dlg, 2);
  Press(dlg, QStringLiteral("UnselectAllBtn"));
  ToPage(dlg, 0);
  Press(dlg, QStringLiteral("OKBtn"));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(Find<QTabWidget>(dlg, "GeneralPageControl")->currentIndex(), 2);
  ASSERT_FALSE(hook.Messages().empty());
  EXPECT_EQ(hook.Messages().back().Text, UiText("PleaseDefineVariables") + QStringLiteral(" ! "));
  EXPECT_EQ(hook.Messages().back().Caption, UiText("Warning", toCapital));
  Press(dlg, QStringLiteral("CancelBtn"));
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(Variant->BatchSimul == before);
  EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));
}

// A variant never simulated, its batch opened from the main window's Tools menu: the runs' variables are offered all
// the same (those a run of its kind makes), Expand all shows them, Select all ticks them and OK takes them.
TEST_F(BatchSimulFormTest, AVariantNeverSimulatedOffersTheVariablesOfItsRuns) {
  Variant->RAZSimul();
  Variant->VarList->Clear();
  QAction* entry = nullptr;
  for (QAction* a : Window->findChildren<QAction*>())
    if (a->text() == UiText("UiBatchSimulation")) entry = a;
  ASSERT_NE(entry, nullptr);
  int expanded = -1, ticked = -1;
  bool closedByOk = false;
  tarvik_testing::TMessageHook hook;
  QTimer::singleShot(0, Window.get(), [&] {
    auto* dlg = dynamic_cast<TBatchSimulForm*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    tarvik_testing::WhenShownReady(*dlg, [&, dlg] {
      ToPage(*dlg, 1, 1);
      Press(Find<QCheckBox>(*dlg, "FixedTiltCheckB"));
      ToPage(*dlg, 2);
      Press(*dlg, QStringLiteral("ExpandAllBtn"));
      auto* tree = Find<QTreeWidget>(*dlg, "ParamsTreeView");
      expanded = 0;
      for (int i = 0; i < tree->topLevelItemCount(); ++i) expanded += tree->topLevelItem(i)->isExpanded() ? 1 : 0;
      Press(*dlg, QStringLiteral("SelectAllBtn"));
      ticked = dlg->Selector().GetNVar();
      Press(*dlg, QStringLiteral("OKBtn"));
      closedByOk = !dlg->isVisible();
      if (!closedByOk) dlg->reject();
    });
  });
  entry->trigger();
  EXPECT_GT(expanded, 0);
  EXPECT_GT(ticked, 0);
  EXPECT_TRUE(closedByOk) << (hook.Messages().empty() ? std::string() : hook.Messages().back().Text.toStdString());
  TBatchSimul kept;
  ASSERT_FALSE(kept.ReadBlock(Variant->BatchSimul).HasFatalError());
  const TVarIdentSet vars = kept.GetResultVars();
  EXPECT_NE(std::find(vars.begin(), vars.end(), viE_Grid), vars.end());
}

// "Open in the file manager" goes through the program's folder opener: a missing batch folder is offered for
// creation first (the program's Yes/No box), and No leaves the disk as it was.
TEST_F(BatchSimulFormTest, TheFolderButtonOpensTheBatchFolderThroughTheProgramsOpener) {
  struct TBoxes : TQtUiBridge {
    int MessageBox(const std::string& aText, const std::string&, uint16_t) override {
      Texts.push_back(aText);
      return Answer;
    }
    int Answer = kIdNo;
    std::vector<std::string> Texts;
  } boxes;
  TUiBridge* previous = &UiBridge();
  SetUiBridge(&boxes);
  std::vector<std::string> opened;
  SetFolderOpener([&opened](const std::string& aFolder) {
    opened.push_back(aFolder);
    return true;
  });
  const std::string folder = Folder.File("runs");
  {
    TBatchSimulForm dlg(Window->ProjectForm(), *Variant, folder);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    Press(dlg, QStringLiteral("OpenInExpPngBitBtn"));
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_NE(boxes.Texts[0].find(folder), std::string::npos) << boxes.Texts[0];
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(std::filesystem::exists(folder));
    boxes.Answer = kIdYes;
    Press(dlg, QStringLiteral("OpenInExpPngBitBtn"));
    dlg.reject();
  }
  SetFolderOpener(nullptr);
  SetUiBridge(previous);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(std::filesystem::path(opened[0]).lexically_normal(), std::filesystem::path(folder).lexically_normal());
}

// The pages' words and the boxes' hints, each with its ending; the inverters' power box is there but never shown.
TEST_F(BatchSimulFormTest, InfoLabelsAndHintsCarryTheirTextsAndEndings) {
  TBatchSimulForm dlg(Window->ProjectForm(), *Variant, Folder.File("runs"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  const auto point = [](const char* aKey) {
    const QString t = UiText(aKey);
    return t.endsWith(QLatin1Char('.')) ? t : t + QStringLiteral(". ");
  };
  const struct {
    const char* Name;
    QString Label, Hint;
  } cases[] = {
      {"BatchInfoLabel", point("BatchDescription"), {}},
      {"MeteoInfoLabel", UiText("BatchMeteoFilesInfo"), {}},
      {"SaveModeInfoLabel", point("ResultsSaveCSVInfo"), {}},
      {"ShadingTabInfoLabel", UiText("ParamsRegularTrackers") + QStringLiteral(" ! "), {}},
      {"SystemParamsInfoLabel", UiText("OneSubArrayOnlyInfo") + QStringLiteral(" ! "), {}},
      {"VariableSelectInfolabel", UiText("ForAddingVariable"), {}},
      {"MeteoSpecCheckB", {}, UiText("BatchMeteoHint")},
      {"CreateHourlyFileCheckB", {}, UiText("BatchParHourlyFileHint")},
      {"OpenInExpPngBitBtn", {}, UiText("ClickToOpenFolderInWindows")},
      {"SelectAllBtn", {}, UiText("ResultVarSelectAll")},
      {"HelpAction", {}, UiText("Help")},
  };
  for (const auto& c : cases) {
    QWidget* w = Find<QWidget>(dlg, c.Name);
    ASSERT_NE(w, nullptr);
    if (!c.Label.isEmpty()) {
      auto* label = qobject_cast<QLabel*>(w);
      ASSERT_NE(label, nullptr) << c.Name;
      EXPECT_EQ(label->text(), c.Label) << c.Name;
    }
    if (!c.Hint.isEmpty()) {
      EXPECT_EQ(w->toolTip(), c.Hint) << c.Name;
    }
  }
  auto* pnom = Find<QCheckBox>(dlg, "PNomInverterCheckB");
  ASSERT_NE(pnom, nullptr);
  EXPECT_EQ(pnom->text(), UiText("BatchParPnomInv"));
  ToPage(dlg, 1, 3);
  EXPECT_FALSE(pnom->isVisible());
  dlg.reject();
}

// An existing parameter file of the project gives the parameters its columns name, and OK keeps its runs; a file
// without title line is refused with a word and the dialog goes back to a new file.
TEST_F(BatchSimulFormTest, AnExistingFileOfTheProjectGivesItsColumnsAndKeepsItsRuns) {
  const std::string empty = "Greensboro_Demo_BatchParams_0.CSV", runs = "Greensboro_Demo_BatchParams_1.CSV";
  {
    std::ofstream(Folder.File(runs), std::ios::binary) << "Ident;Plane\r\n;tilt\r\n;[deg]\r\n\r\n"
                                                          "SIM_1;10\r\nSIM_2;40\r\n";
    std::ofstream(Folder.File(empty), std::ios::binary) << "nothing here\r\n";
  }
  tarvik_testing::TMessageHook hook;
  {
    TBatchSimulForm dlg(Window->ProjectForm(), *Variant, Folder.Dir());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    QRadioButton* existing = Find<QRadioButton>(dlg, "ExistParamsFileRadioB");
    ASSERT_TRUE(existing->isEnabled());
    Press(existing);  // the project's last file
    EXPECT_TRUE(existing->isChecked());
    EXPECT_TRUE(dlg.Batch().IsUsedForBatch(piFixedTilt));
    ToPage(dlg, 1, 1);
    EXPECT_TRUE(Find<QCheckBox>(dlg, "FixedTiltCheckB")->isChecked());
    ToPage(dlg, 2);
    Press(dlg, QStringLiteral("SelectAllBtn"));
    Press(dlg, QStringLiteral("OKBtn"));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.Batch().ParamsFileName, runs);
  }
  TBatchParametersTable file;
  ASSERT_TRUE(file.LoadFromFile(Folder.File(runs), nullptr, true).IsEmpty());
  ASSERT_EQ(file.SIMLines().size(), 2u);
  EXPECT_EQ(file.GetUserPar(piFixedTilt, file.SIMLines()[1]), "40");
  const size_t told = hook.Messages().size();
  TBatchSimulForm dlg(Window->ProjectForm(), *Variant, Folder.Dir());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  Press(Find<QRadioButton>(dlg, "ExistParamsFileRadioB"));
  tarvik_testing::Choose(Find<QComboBox>(dlg, "BatchParamsExistingComboB"), QString::fromStdString(empty));
  ASSERT_EQ(hook.Messages().size(), told + 1);
  // The file without title line is told as an error, under that caption, with the warning icon.
  EXPECT_EQ(hook.LastText(), EmptyFileMessage(empty));
  EXPECT_EQ(hook.Messages().back().Caption, UiText("Error", toCapital));
  EXPECT_EQ(hook.Messages().back().Type, mtWarning);
  EXPECT_TRUE(Find<QRadioButton>(dlg, "NewParamsFileRadioB")->isChecked());
  Press(dlg, QStringLiteral("CancelBtn"));
}

// The project's only parameter file has no title line: choosing "existing file" tells so and goes back to a new file.
TEST_F(BatchSimulFormTest, AnExistingFileWithoutTitleLineIsToldAndANewFileKept) {
  const std::string empty = "Greensboro_Demo_BatchParams_0.CSV";
  std::ofstream(Folder.File(empty), std::ios::binary) << "nothing here\r\n";
  tarvik_testing::TMessageHook hook;
  TBatchSimulForm dlg(Window->ProjectForm(), *Variant, Folder.Dir());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  const size_t told = hook.Messages().size();
  Press(Find<QRadioButton>(dlg, "ExistParamsFileRadioB"));
  ASSERT_EQ(hook.Messages().size(), told + 1);
  EXPECT_EQ(hook.LastText(), EmptyFileMessage(empty));
  EXPECT_EQ(hook.Messages().back().Caption, UiText("Error", toCapital));
  EXPECT_EQ(hook.Messages().back().Type, mtWarning);
  EXPECT_TRUE(Find<QRadioButton>(dlg, "NewParamsFileRadioB")->isChecked());
  Press(dlg, QStringLiteral("CancelBtn"));
}

// "Copy from result file" takes the result columns of a batch's results file, in their order; a missing file is said
// and changes nothing.
TEST_F(BatchSimulFormTest, TheResultVariablesOfAResultsFileAreTakenInTheirOrder) {
  const std::string results = Folder.File("Farm_BatchResults_0.CSV");
  {
    std::ofstream(results, std::ios::binary) << "Ident;Plane;E_Grid;GlobHor\r\n;tilt;kWh;kWh/m2\r\n;[deg];;\r\n"
                                                "SIM_1;20;100;1500\r\n";
  }
  tarvik_testing::TMessageHook hook;
  TBatchSimulForm dlg(Window->ProjectForm(), *Variant, Folder.Dir());
  QString chosen = QString::fromStdString(results);
  dlg.ChooseResultFile = [&chosen](const QString&) { return chosen; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ToPage(dlg, 2);
  Press(dlg, QStringLiteral("CopyResultVarBtn"));
  EXPECT_EQ(dlg.Selector().GetVarIdents(), (TVarIdentSet{viE_Grid, viGlobHor}));
  EXPECT_EQ(dlg.Batch().GetResultVars(), (TVarIdentSet{viE_Grid, viGlobHor}));
  auto* count = dlg.findChild<QLabel*>(QStringLiteral("ResultVarCountLabel"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), QStringLiteral("2 ") + UiText("VariablesToBeStored"));
  chosen = QString::fromStdString(Folder.File("None_BatchResults_0.CSV"));
  Press(dlg, QStringLiteral("CopyResultVarBtn"));
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_FALSE(hook.Messages()[0].Text.isEmpty());
  EXPECT_EQ(dlg.Selector().GetVarIdents(), (TVarIdentSet{viE_Grid, viGlobHor}));
  // A file of the name that holds no table of results is said, and the choice made stays.
  chosen = QString::fromStdString(Folder.File("Junk_BatchResults_0.CSV"));
  { std::ofstream(chosen.toStdString(), std::ios::binary) << "not;a table\r\nof;results\r\n"; }
  Press(dlg, QStringLiteral("CopyResultVarBtn"));
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_TRUE(hook.Messages()[1].Text.contains(chosen)) << hook.Messages()[1].Text.toStdString();
  EXPECT_EQ(dlg.Selector().GetVarIdents(), (TVarIdentSet{viE_Grid, viGlobHor}));
  EXPECT_EQ(dlg.Batch().GetResultVars(), (TVarIdentSet{viE_Grid, viGlobHor}));
  Press(dlg, QStringLiteral("CancelBtn"));
}

// A batch folder deep in the disk is shown cut in its middle, whole in its tip: the window keeps a laptop's width.
TEST_F(BatchSimulFormTest, ALongBatchFolderIsCutAndTheWindowStaysNarrow) {
  std::string deep = Folder.Dir();
  for (int k = 0; k < 12; ++k) deep += "/a_rather_long_folder_name_" + std::to_string(k);
  TBatchSimulForm dlg(Window->ProjectForm(), *Variant, deep);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto* label = Find<QLabel>(dlg, "FilesStoredVLabel");
  EXPECT_EQ(label->toolTip(), QString::fromStdString(deep));
  EXPECT_LT(label->text().size(), static_cast<qsizetype>(deep.size()));
  // Cut at its end: the beginning of the path stays, followed by "...".
  ASSERT_TRUE(label->text().endsWith(QStringLiteral("...")));
  EXPECT_TRUE(QString::fromStdString(deep).startsWith(label->text().chopped(3)));
  EXPECT_LE(dlg.minimumSizeHint().width(), 1356);
  Press(dlg, QStringLiteral("CancelBtn"));
  // A folder that fits is shown whole, without a tip.
  TBatchSimulForm near(Window->ProjectForm(), *Variant, Folder.File("b"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(near));
  label = Find<QLabel>(near, "FilesStoredVLabel");
  EXPECT_EQ(label->text(), QString::fromStdString(Folder.File("b")));
  EXPECT_TRUE(label->toolTip().isEmpty());
  Press(near, QStringLiteral("CancelBtn"));
}

// The results combo box offers the new results file, then the batch folder's results files of the project, each
// with its place in the folder's listing; the choice stays on the new file, whose name alone is shown.
TEST_F(BatchSimulFormTest, TheResultsFilesOfTheProjectFollowTheNewFile) {
  for (const char* name : {"Greensboro_Demo_BatchResults_0.CSV", "Greensboro_Demo_BatchResults_A.csv",
                           "Greensboro_Demo_BatchResults.CSV", "Other_BatchResults_1.CSV"})
    std::ofstream(Folder.File(name), std::ios::binary) << "Ident;E_Grid\r\n";
  TBatchSimulForm dlg(Window->ProjectForm(), *Variant, Folder.Dir());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto* combo = Find<QComboBox>(dlg, "BatchResultExistingComboB");
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(combo->itemData(0).toInt(), 100);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("Greensboro_Demo_BatchResults_1.CSV"));
  EXPECT_EQ(combo->itemText(1), QStringLiteral("Greensboro_Demo_BatchResults_0.CSV"));
  EXPECT_EQ(combo->itemData(1).toInt(), 1);
  EXPECT_EQ(combo->itemText(2), QStringLiteral("Greensboro_Demo_BatchResults_A.csv"));
  EXPECT_EQ(combo->itemData(2).toInt(), 2);
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_TRUE(Find<QRadioButton>(dlg, "ExistResultFileRadioB")->isEnabled());
  for (const char* hidden : {"ResultsNewGroupB", "AppendResultCheckB"})
    EXPECT_FALSE(Find<QWidget>(dlg, hidden)->isVisibleTo(&dlg)) << hidden;
  Press(dlg, QStringLiteral("CancelBtn"));
  // Without results files of the project the existing-file choice is off.
  std::filesystem::remove(Folder.File("Greensboro_Demo_BatchResults_0.CSV"));
  std::filesystem::remove(Folder.File("Greensboro_Demo_BatchResults_A.csv"));
  TBatchSimulForm none(Window->ProjectForm(), *Variant, Folder.Dir());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(none));
  EXPECT_EQ(Find<QComboBox>(none, "BatchResultExistingComboB")->count(), 1);
  EXPECT_FALSE(Find<QRadioButton>(none, "ExistResultFileRadioB")->isEnabled());
  Press(none, QStringLiteral("CancelBtn"));
}

// The binding of a parameter box: a click writes the flag through the setter, a store shows the getter's flag
// without a click; without a setter nothing is written, without a getter every read-back is a change; another kind
// of control is refused with its class named.
TEST(BatchParamCheckBox, ReadsAndShowsTheFlagOfItsParameter) {
  tarvik_testing::EnsureUiApp();
  struct TCase {
    bool Getter, Setter, Flag, Ticked;
    bool Changed, FlagAfter;
  } cases[] = {
      {true, true, false, true, true, true},     // ticked: written
      {true, true, true, true, false, true},     // as the flag: no change
      {true, false, false, true, false, false},  // no setter: never read back
      {false, true, true, true, true, true},     // no getter: a change each time
  };
  for (const TCase& c : cases) {
    QCheckBox box;
    bool flag = c.Flag;
    int clicks = 0;
    QObject::connect(&box, &QCheckBox::toggled, [&clicks] { ++clicks; });
    TParIdentBooleanGetter get;
    TParIdentBooleanSetter set;
    if (c.Getter) get = [&flag](tParIdent p) { return p == piFixedTilt && flag; };
    if (c.Setter) set = [&flag](tParIdent p, bool v) { if (p == piFixedTilt) flag = v; };
    TTransferControlParamBoolCheckB b(120, piFixedTilt, set, get, &box);
    b.StoreVariable();
    EXPECT_EQ(box.isChecked(), c.Getter && c.Flag);
    EXPECT_EQ(clicks, 0);
    box.setChecked(c.Ticked);
    EXPECT_TRUE(b.RestoreVariable());
    EXPECT_EQ(b.Changed(), c.Changed) << c.Getter << c.Setter;
    EXPECT_EQ(flag, c.FlagAfter) << c.Getter << c.Setter;
  }
  QCheckBox box, other;
  QLineEdit edit;
  TTransferControlParamBoolCheckB b(120, piFixedTilt, {}, {}, &box);
  EXPECT_FALSE(b.SetControl(&edit));
  EXPECT_EQ(b.Message(), "TTransferControlParamBoolCheckB, trying to assign an invalid control type : QLineEdit");
  EXPECT_EQ(b.GetControl(), &box);
  EXPECT_TRUE(b.SetControl(&other));
  EXPECT_EQ(b.GetControl(), &other);
}

// The pages and groups of the parameters follow the variant's plane and scene.
TEST(BatchSimulRules, PagesAndGroupsFollowTheSystem) {
  struct TCase {
    TBatchVariantKind Kind;
    bool Plane, Fixed, Sheds, Track, Shadings, ShedsArray, TrackingArrays;
    bool Unavailability = false;
  };
  const TCase cases[] = {
      {{.FieldType = ftFixedPlane}, true, true, false, false, false, false, false},
      {{.FieldType = ftSeasonalTilt}, true, true, false, false, false, false, false},
      {{.FieldType = ftSheds}, true, false, true, false, false, false, false},
      {{.FieldType = ftUnlimTracking}, true, false, false, true, false, false, false},
      {{.FieldType = ftHorizontal}, false, false, false, false, false, false, false},
      // A scene of sheds shades the runs only when its fields are used by the simulation.
      {{.FieldType = ftFixedPlane, .ShedsArray = true}, true, true, false, false, false, false, false},
      {{.FieldType = ftFixedPlane, .HasShadingParams = true, .ShedsArray = true}, true, true, false, false, true, true,
       false},
      {{.FieldType = ftTrackHorizNSAxis, .HasShadingParams = true, .TrackingArray = true}, false, false, false, false, true,
       false, true},
      // A bifacial variant whose scene is of neither kind is offered the sheds' parameters.
      {{.FieldType = ftFixedPlane, .HasShadingParams = true, .Bifacial = true}, true, true, false, false, true, true,
       false},
      // The unavailability parameters are offered to a debugging run only.
      {{.FieldType = ftHorizontal, .Debug = true}, false, false, false, false, false, false, false, true},
  };
  for (const TCase& c : cases) {
    const TBatchLayout l = BatchLayout(c.Kind);
    const std::string at = std::to_string(&c - cases);
    EXPECT_EQ(l.PlanePage, c.Plane) << at;
    EXPECT_EQ(l.FixedPlane, c.Fixed) << at;
    EXPECT_EQ(l.Sheds, c.Sheds) << at;
    EXPECT_EQ(l.UnlimTrack, c.Track) << at;
    EXPECT_EQ(l.ShadingsPage, c.Shadings) << at;
    EXPECT_EQ(l.ShedsArray, c.ShedsArray) << at;
    EXPECT_EQ(l.TrackingArrays, c.TrackingArrays) << at;
    EXPECT_EQ(l.Unavailability, c.Unavailability) << at;
  }
}

// Ticking the tilt kept with the limit angle disables the tilt and the pitch; unticked, they are enabled again.
// The settings themselves clear the flags the ticked one excludes.
TEST(BatchSimulRules, ExclusiveParametersDisableEachOther) {
  TBatchSimul batch;
  const auto used = [&batch](tParIdent p) { return batch.IsUsedForBatch(p); };
  const auto state = [](const std::vector<std::pair<std::string, bool>>& aRules, const std::string& aBox) {
    int last = -1;
    for (const auto& [name, on] : aRules)
      if (name == aBox) last = on ? 1 : 0;
    return last;
  };
  batch.UsedForBatch(piShedTilt, true);
  batch.UsedForBatch(piShedTilt_AngLim, true);
  EXPECT_FALSE(batch.IsUsedForBatch(piShedTilt));
  auto r = BatchEnabling("Tilt_FixLimAngleCheckB", used);
  EXPECT_EQ(state(r, "ShedsTiltCheckB"), 0);
  EXPECT_EQ(state(r, "ShedsPitchCheckB"), 0);
  batch.UsedForBatch(piShedTilt_AngLim, false);
  r = BatchEnabling("Tilt_FixLimAngleCheckB", used);
  EXPECT_EQ(state(r, "ShedsTiltCheckB"), 1);
  EXPECT_EQ(state(r, "ShedsPitchCheckB"), 1);
  // The tilt alone: the limit angle kept with it stays possible, the tilt kept with the limit angle does not.
  batch.UsedForBatch(piShedTilt, true);
  r = BatchEnabling("", used);
  EXPECT_EQ(state(r, "Tilt_FixLimAngleCheckB"), 0);
  EXPECT_EQ(state(r, "LimAngle_FixTiltCheckB"), 1);
  // A click on another box leaves a box the rules disabled for its own cause as it is.
  batch.UsedForBatch(piShedTilt, false);
  batch.UsedForBatch(piShed3DTilt_AngLim, true);
  r = BatchEnabling("SoilingLossCheckB", used);
  EXPECT_EQ(state(r, "FixedTiltCheckB"), -1);
  r = BatchEnabling("", used);
  EXPECT_EQ(state(r, "FixedTiltCheckB"), 0);
  EXPECT_EQ(state(r, "Sheds3DPitchCheckB"), 0);
}

TEST(BatchSimulRules, EveryParameterBoxHasItsOwnIdAndAGroup) {
  std::vector<int> ids;
  for (const TBatchParamBox& b : BatchParamBoxes()) {
    ids.push_back(b.ID);
    EXPECT_GE(b.Group, 0);
    EXPECT_LT(b.Group, static_cast<int>(BatchGroups().size()));
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(BatchSeparatorChoice(BatchSeparatorChar(c)), c);
}

}  // namespace
}  // namespace tarvik::ui
