// The report options of the demo variant, opened from the dashboard's Report button on a copy of the demo tree, as
// a user ticks, types and chooses: Cancel after edits on every page leaves the saved project and variant files
// byte for byte as they were, an OK without a change writes nothing (the help opens the dialog's topic), and an OK after edits writes the project's
// report settings and the variant and shows a report whose PDF file holds what was typed; a plot dragged in the
// list of plots is the variant's first plot after OK.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "report/document/print.h"
#include "report/pdf/report_pdf.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "ui/project/project_form.h"
#include "ui/report/report_options_form.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

std::string RoFileText(const std::filesystem::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReportOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("report_options_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("report_options_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ProjectFile = QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString();
    ASSERT_TRUE(Window->OpenProject(QString::fromStdString(ProjectFile)));
    ASSERT_NE(Window->Session().Variant(), nullptr);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    // The files as this program writes them, to compare with after the dialog.
    ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
    VariantFile = Window->Session().VariantFiles().at(static_cast<size_t>(Window->Session().CurrentVariant()));
    ProjectAtStart = RoFileText(ProjectFile);
    VariantAtStart = RoFileText(VariantFile);
  }

  TVCalcul& Variant() { return *Window->Session().Variant(); }
  TProjet& Project() { return *Window->Session().Project(); }

  // The dialog opened by the dashboard's Report button; aAct acts in it while it is shown.
  void OpenFromDashboard(const std::function<void(TReportOptionsForm&)>& aAct) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dlg = dynamic_cast<TReportOptionsForm*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      seen = true;
      EXPECT_TRUE(QTest::qWaitFor([dlg] { return dlg->FormReady(); }));
      dlg->TransferController().SetChangeInterval(10000000);
      Prepare(*dlg);
      aAct(*dlg);
      if (dlg->isVisible()) dlg->reject();
    });
    auto* button = Window->ProjectForm()->findChild<QPushButton*>(QStringLiteral("reportButton"));
    ASSERT_NE(button, nullptr);
    tarvik_testing::Press(button);
    EXPECT_TRUE(seen);
  }

  // The rich-text window answered as the user would type into it; the report written as a PDF file.
  void Prepare(TReportOptionsForm& bDlg) {
    bDlg.EditRichText = [this](std::vector<std::string>& bLines) {
      bLines = RichTyped;
      return true;
    };
    bDlg.RunPreview = [this](TPrint& aPrint) {
      const std::string pdf = (std::filesystem::path(ProjectFile).parent_path() / "report_options.pdf").string();
      ASSERT_TRUE(WriteReportPdf(aPrint, pdf).Ok);
      PdfFile = pdf;
      ++Previews;
    };
  }

  // Edits on every page of the dialog.
  void EditEverything(TReportOptionsForm& bDlg) {
    bDlg.Pages()->setCurrentIndex(0);
    tarvik_testing::Press(bDlg, QStringLiteral("firstLineCustom"));
    tarvik_testing::Type(bDlg.findChild<QLineEdit*>(QStringLiteral("firstLineEdit")), QStringLiteral("Solar Works Ltd"));
    bDlg.Pages()->setCurrentIndex(1);
    auto* kind = bDlg.findChild<QCheckBox*>(QStringLiteral("kindCheck"));
    if (!kind->isChecked()) tarvik_testing::Press(kind);
    tarvik_testing::Type(bDlg.findChild<QLineEdit*>(QStringLiteral("kindEdit")), QStringLiteral("Carport on the car park"));
    auto* column = bDlg.findChild<QComboBox*>(QStringLiteral("column7Combo"));
    tarvik_testing::Choose(column, column->currentIndex() == 1 ? 2 : 1);
    tarvik_testing::Press(bDlg, QStringLiteral("prPlotCheck"));
    tarvik_testing::Press(bDlg, QStringLiteral("notesCheck"));
    RichTyped = {"Roof survey done in May"};
    tarvik_testing::Press(bDlg, QStringLiteral("notesButton"));
    bDlg.Pages()->setCurrentIndex(2);
    tarvik_testing::Press(bDlg, QStringLiteral("clientShowCheck"));
    tarvik_testing::Press(bDlg, QStringLiteral("coverTextRadio"));
    RichTyped = {"Offer for the town hall"};
    tarvik_testing::Press(bDlg, QStringLiteral("coverTextButton"));
    tarvik_testing::Type(bDlg.findChild<QLineEdit*>(QStringLiteral("coverVariantEdit")), QStringLiteral("Carport, 30 degrees"));
  }

  void ExpectFilesAsAtStart() {
    ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
    EXPECT_EQ(RoFileText(ProjectFile), ProjectAtStart);
    EXPECT_EQ(RoFileText(VariantFile), VariantAtStart);
  }

  std::unique_ptr<TMainWindow> Window;
  std::string ProjectFile, VariantFile, ProjectAtStart, VariantAtStart;
  std::vector<std::string> RichTyped;
  std::string PdfFile;
  int Previews = 0;
};

TEST_F(ReportOptionsTest, CancelAfterEditsOnEveryPageLeavesTheProjectAndVariantFilesAsTheyWere) {
  OpenFromDashboard([this](TReportOptionsForm& dlg) {
    EditEverything(dlg);
    tarvik_testing::Press(dlg, QStringLiteral("CancelBtn"));
    EXPECT_FALSE(dlg.isVisible());
  });
  EXPECT_EQ(Previews, 0);
  EXPECT_FALSE(Window->Session().Modified());
  ExpectFilesAsAtStart();
}

TEST_F(ReportOptionsTest, AnOkWithoutAChangeWritesNothingAndShowsTheReport) {
  OpenFromDashboard([](TReportOptionsForm& dlg) {
    // The help opens the dialog's own topic.
    QString told;
    dlg.TellHelp = [&told](const QString& aText) { told = aText; };
    tarvik_testing::Press(dlg, QStringLiteral("HelpBtn"));
    EXPECT_TRUE(told.contains(QStringLiteral("114.html"))) << told.toStdString();
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.ReportChanged());
  });
  EXPECT_EQ(Previews, 1);
  EXPECT_FALSE(Window->Session().Modified());
  ExpectFilesAsAtStart();
}

TEST_F(ReportOptionsTest, AnOkWritesTheSettingsAndTheVariantAndTheReportShowsThem) {
  const TVarIdent columnAtStart = Variant().TableCol_7;
  OpenFromDashboard([this](TReportOptionsForm& dlg) {
    EditEverything(dlg);
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.ReportChanged());
  });
  const TPrintSettings& s = Project().PrintSettings;
  EXPECT_EQ(s.FirstCommentDisplay, 2);
  EXPECT_EQ(s.FirstCommentText, "Solar Works Ltd");
  EXPECT_TRUE(s.PrintClient);
  EXPECT_TRUE(s.CoverPImgReplaceByTxt);
  ASSERT_FALSE(s.CoverPageCustomTexts.empty());
  EXPECT_NE(s.CoverPageCustomTexts.front().find("Offer for the town hall"), std::string::npos);
  EXPECT_TRUE(Variant().SystemKindCustom);
  EXPECT_EQ(Variant().SystemKindString, "Carport on the car park");
  EXPECT_EQ(Variant().CoverPageVCNameText, "Carport, 30 degrees");
  EXPECT_NE(Variant().TableCol_7, columnAtStart);
  ASSERT_FALSE(Variant().UserTextNotebook.empty());
  EXPECT_TRUE(Window->Session().Modified());

  // The report the preview showed, read from its file: the header line, the kind and the notes are in it.
  ASSERT_EQ(Previews, 1);
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QString::fromStdString(PdfFile), QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(pdf.contains(QStringLiteral("Solar Works Ltd")));
  EXPECT_TRUE(pdf.contains(QStringLiteral("Carport on the car park")));
  EXPECT_TRUE(pdf.contains(QStringLiteral("Roof survey done in May")));

  // Saved and read again, the project and variant keep what the dialog wrote.
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
  ASSERT_TRUE(Window->OpenProject(QString::fromStdString(ProjectFile)));
  EXPECT_EQ(Project().PrintSettings.FirstCommentText, "Solar Works Ltd");
  EXPECT_EQ(Variant().SystemKindString, "Carport on the car park");
}

TEST_F(ReportOptionsTest, APlotDraggedToTheTopIsTheVariantsFirstPlotAfterOk) {
  TSimulPlotSet plots;
  for (const char* title : {"Daily input/output", "Power distribution", "Efficiency"}) {
    plots.Plots.push_back(std::make_unique<TSimulPlot>(&Variant()));
    plots.Plots.back()->Comment = title;
    plots.Plots.back()->ShowOnReport = true;
  }
  WriteSimulPlotsBlock(plots, Variant().SimulPlots, 2);
  OpenFromDashboard([](TReportOptionsForm& dlg) {
    QListWidget* list = dlg.PlotList();
    ASSERT_EQ(list->count(), 3);
    // The third plot dropped above the first (the list's own move, as a drop inside it makes it).
    ASSERT_TRUE(list->model()->moveRow({}, 2, {}, 0));
    EXPECT_EQ(dlg.Session().Work.Plots.front().Title, "Efficiency");
    // The second one left off the report.
    list->item(2)->setCheckState(Qt::Unchecked);
    dlg.RunPreview = [](TPrint&) {};
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  });
  TSimulPlotSet read;
  ASSERT_TRUE(ReadSimulPlotsBlock(Variant().SimulPlots, read, &Variant()).HasNoFatalError());
  ASSERT_EQ(read.Plots.size(), 3u);
  EXPECT_EQ(read.Plots[0]->Comment, "Efficiency");
  EXPECT_EQ(read.Plots[1]->Comment, "Daily input/output");
  EXPECT_EQ(read.Plots[2]->Comment, "Power distribution");
  EXPECT_FALSE(read.Plots[2]->ShowOnReport);
  EXPECT_TRUE(read.Plots[0]->ShowOnReport);
}

// Without the window: a state written back unchanged writes nothing (the default kind text shown stays unstored),
// a kind text of the user's own is stored, and the notes go from lines to one text and back unchanged.
TEST(ReportOptionsRules, OnlyWhatChangedIsWrittenAndTheNotesKeepTheirLines) {
  tarvik_testing::EnsureUiApp();
  TVCalcul v;
  TPrintSettings settings;
  const TReportOptionsTarget target{&settings, &v, nullptr, nullptr};
  TReportOptionsState entry = ReportOptionsStateOf(target);
  entry.KindText = "Grid-connected system";  // shown as the default
  TReportOptionsState work = entry;
  EXPECT_FALSE(ApplyReportOptions(entry, work, target));
  EXPECT_TRUE(v.SystemKindString.empty());
  work.KindText = "Carport";
  work.KindCustom = true;
  EXPECT_TRUE(ApplyReportOptions(entry, work, target));
  EXPECT_EQ(v.SystemKindString, "Carport");
  EXPECT_TRUE(v.SystemKindCustom);

  const std::vector<std::vector<std::string>> notes = {{}, {"Roof survey"}, {"Roof survey", "", "Grid permit asked"}};
  for (const auto& lines : notes) EXPECT_EQ(NotesLines(NotesText(lines)), lines) << NotesText(lines);
}

}  // namespace
}  // namespace tarvik::ui
