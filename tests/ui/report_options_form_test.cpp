// The report options of the demo variant, opened from the dashboard's Report button on a copy of the demo tree, as
// a user ticks, types and chooses: Cancel after edits on every page leaves the saved project and variant files
// byte for byte as they were, an OK without a change writes nothing (the help opens the dialog's topic), and an OK after edits writes the project's
// report settings and the variant and shows a report whose PDF file holds what was typed; a plot dragged in the
// list of plots is the variant's first plot after OK.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QRegularExpression>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/contact.h"
#include "base/objects/obj_pv_types.h"
#include "base/objects/user_contact.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "report/document/print.h"
#include "report/pdf/report_pdf.h"
#include "simulation/output/month_table_report.h"
#include "simulation/output/simul_plot.h"
#include "simvars/month_table.h"
#include "simvars/var_simul_list.h"
#include "simulation/output/simul_plot_store.h"
#include "ui/project/project_form.h"
#include "ui/framework/column_list_box.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/user_images.h"
#include "ui/gridsystem/single_line_diagram_view.h"
#include "ui/framework/ui_text.h"
#include "ui/meteo/meteo_file_form.h"
#include "ui/components/common/contact_form.h"
#include "ui/report/report_options_form.h"
#include "ui/report/report_preview_form.h"
#include "ui/shell/main_window.h"
#include "presizing_test_support.h"
#include "ui_test_app.h"
#include "simvars/var_ident.h"
#include "util/text/dates.h"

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
    GetUserContact(InitVar.get(), UserAtStart);
    DefaultsAtStart = InitVar->DefaultPrintSettings;
  }
  // The user's contact and report defaults are the program's, shared by the tests that follow.
  void TearDown() override {
    SetUserContact(*InitVar, UserAtStart);
    InitVar->DefaultPrintSettings = DefaultsAtStart;
  }
  TClient UserAtStart;
  TPrintPrefs DefaultsAtStart;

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
      tarvik_testing::ReadBackOnlyOnLeaving(*dlg);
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
    tarvik_testing::Press(bDlg, QStringLiteral("coverVariantCheck"));
    tarvik_testing::Type(bDlg.findChild<QLineEdit*>(QStringLiteral("coverVariantEdit")), QStringLiteral("Carport, 30 degrees"));
  }

  // The text and the images of the PDF file the preview wrote.
  QString PdfText() const {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QString::fromStdString(PdfFile), QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(60000));
    return QString::fromUtf8(text.readAllStandardOutput());
  }
  int PdfImages() const {
    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QString::fromStdString(PdfFile)});
    EXPECT_TRUE(list.waitForFinished(60000));
    // Two lines of heading, then one line per image.
    return static_cast<int>(QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
  }

  // A section of the report options page's tree by its caption.
  static QTreeWidgetItem* Section(TReportOptionsForm& aDlg, const QString& aCaption) {
    const QList<QTreeWidgetItem*> found =
        aDlg.SectionTree()->findItems(aCaption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
  static QModelIndex IndexOf(QTreeWidget* aTree, QTreeWidgetItem* aItem) {
    if (aItem->parent() == nullptr) return aTree->model()->index(aTree->indexOfTopLevelItem(aItem), 0);
    return aTree->model()->index(aItem->parent()->indexOfChild(aItem), 0, IndexOf(aTree, aItem->parent()));
  }
  // The tick of a tree's line switched with the keyboard.
  static void Toggle(QTreeWidget* aTree, QTreeWidgetItem* aItem) {
    ASSERT_NE(aItem, nullptr);
    tarvik_testing::ToggleCheck(aTree, IndexOf(aTree, aItem));
  }
  // A line pressed, dragged and let go over the upper part (aAbove) or the middle of another.
  static void Drag(QTreeWidget* aTree, QTreeWidgetItem* aItem, QTreeWidgetItem* aOnto, bool aAbove) {
    ASSERT_NE(aItem, nullptr);
    ASSERT_NE(aOnto, nullptr);
    tarvik_testing::ClickCell(aTree, IndexOf(aTree, aItem));
    std::unique_ptr<QMimeData> mime(aTree->model()->mimeData({IndexOf(aTree, aItem)}));
    const QRect r = aTree->visualItemRect(aOnto);
    const QPoint at(r.center().x(), aAbove ? r.top() + 2 : r.center().y());
    QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(aTree->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(aTree->viewport(), &move);
    ASSERT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(aTree->viewport(), &drop);
  }
  // Two predefined plots the run fills, on the report.
  void TwoPlotsOnTheReport() {
    TSimulPlotSet plots;
    auto io = std::make_unique<TSimulPlot>(&Variant());
    io->Comment = "Daily input output";
    io->PlotType = tPlotType::ptScatter;
    io->VarAccP = vaDay;
    io->VarX = viGlobInc;
    io->VarY = viE_Grid;
    io->ShowOnReport = true;
    auto temp = std::make_unique<TSimulPlot>(&Variant());
    temp->Comment = "Array temperature evolution";
    temp->PlotType = tPlotType::ptScatter;
    temp->VarAccP = vaDay;
    temp->VarX = viGlobInc;
    temp->VarY = viTArray;
    temp->ShowOnReport = true;
    plots.Plots.push_back(std::move(io));
    plots.Plots.push_back(std::move(temp));
    WriteSimulPlotsBlock(plots, Variant().SimulPlots, 2);
  }
  // A picture in the user images folder, as the user picks it.
  static QString LogoPicture(const QString& aName) {
    QImage image(240, 120, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    const QString path = UserImagesFolder() + QLatin1Char('/') + aName;
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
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
    // The cover's help on pasting from the clipboard opens its own topic.
    dlg.Pages()->setCurrentIndex(2);
    tarvik_testing::Press(dlg, QStringLiteral("ClipBHelpBtn"));
    EXPECT_TRUE(told.contains(QStringLiteral("105.html"))) << told.toStdString();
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
    dlg.Pages()->setCurrentIndex(1);
    QTreeWidget* tree = dlg.SectionTree();
    QTreeWidgetItem* first = Section(dlg, QStringLiteral("Daily input/output"));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->parent()->childCount(), 3);
    // The third plot dropped above the first.
    Drag(tree, Section(dlg, QStringLiteral("Efficiency")), first, true);
    EXPECT_EQ(dlg.Session().Work.Plots.front().Title, "Efficiency");
    // The second one left off the report.
    Toggle(tree, Section(dlg, QStringLiteral("Power distribution")));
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

TEST_F(ReportOptionsTest, AnUntickedSectionIsNotPrintedAndTheLastTickedSectionStaysTicked) {
  const QString mainResults = QString::fromStdString(T("MainResults", toCapital));
  OpenFromDashboard([](TReportOptionsForm& dlg) { tarvik_testing::Press(dlg, QStringLiteral("OKBtn")); });
  ASSERT_EQ(Previews, 1);
  ASSERT_TRUE(PdfText().contains(QString::fromStdString(T("MainResults"))));

  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(1);
    Toggle(dlg.SectionTree(), Section(dlg, mainResults));
    EXPECT_EQ(Section(dlg, mainResults)->checkState(0), Qt::Unchecked);
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  });
  ASSERT_EQ(Previews, 2);
  EXPECT_FALSE(PdfText().contains(QString::fromStdString(T("MainResults")))) << PdfText().left(2000).toStdString();
  const std::vector<int32_t>& chosen = Project().PrintSettings.PrintedSections;
  EXPECT_EQ(std::count(chosen.begin(), chosen.end(), static_cast<int32_t>(TPrintOption::proVCMainRes)), 0);
  EXPECT_GT(std::count(chosen.begin(), chosen.end(), static_cast<int32_t>(TPrintOption::proVCSummary)), 0);

  // Every section unticked in turn: the last one keeps its tick, and is the one printed.
  QString last;
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(1);
    QTreeWidget* tree = dlg.SectionTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* variant = tree->topLevelItem(0);
    for (int k = 0; k < variant->childCount(); ++k) {
      QTreeWidgetItem* s = variant->child(k);
      if (s->checkState(0) == Qt::Unchecked) continue;
      last = s->text(0);
      Toggle(tree, s);
    }
    ASSERT_FALSE(last.isEmpty());
    int ticked = 0;
    for (int k = 0; k < variant->childCount(); ++k) ticked += variant->child(k)->checkState(0) != Qt::Unchecked;
    EXPECT_EQ(ticked, 1);
    EXPECT_EQ(Section(dlg, last)->checkState(0), Qt::Checked);
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  });
  ASSERT_EQ(Previews, 3);
  const QString pdf = PdfText();
  EXPECT_TRUE(pdf.contains(last, Qt::CaseInsensitive)) << last.toStdString() << "\n" << pdf.left(2000).toStdString();
  EXPECT_FALSE(pdf.contains(QString::fromStdString(T("ProjectAndResultsSummary"))));
}

TEST_F(ReportOptionsTest, UntickedPredefinedGraphsAreNotPrintedAndTheSectionsComeInTheListsOrder) {
  TwoPlotsOnTheReport();
  const QString predef = QString::fromStdString(T("PredefGraphs"));
  OpenFromDashboard([](TReportOptionsForm& dlg) { tarvik_testing::Press(dlg, QStringLiteral("OKBtn")); });
  ASSERT_TRUE(PdfText().contains(predef)) << PdfText().left(3000).toStdString();
  // The sections of the list, in its order, are the order of the pages.
  QStringList listed;
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(1);
    QTreeWidgetItem* variant = dlg.SectionTree()->topLevelItem(0);
    for (int k = 0; k < variant->childCount(); ++k) listed << variant->child(k)->text(0);
    Toggle(dlg.SectionTree(), Section(dlg, predef));
    EXPECT_EQ(Section(dlg, predef)->checkState(0), Qt::Unchecked);
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  });
  const QString pdf = PdfText();
  EXPECT_FALSE(pdf.contains(predef)) << pdf.left(3000).toStdString();
  int at = -1;
  for (const QString& section : listed) {
    if (section == predef || section.compare(QString::fromStdString(T("CoverPage", toCapital)), Qt::CaseInsensitive) == 0)
      continue;
    const int found = pdf.indexOf(section, 0, Qt::CaseInsensitive);
    if (found < 0) continue;
    EXPECT_GT(found, at) << section.toStdString() << " comes before the section listed above it\n" << listed.join('|').toStdString();
    at = std::max(at, found);
  }
}

TEST_F(ReportOptionsTest, TheCoverTellsWhenTheVariantWasSimulatedNotWhenTheReportWasMade) {
  // The variant as a run of 5 March 2024, 10:20 left it.
  Variant().DateCalcul = MakeTDate(2024, 3, 5, 10, 20, 0);
  OpenFromDashboard([](TReportOptionsForm& dlg) { tarvik_testing::Press(dlg, QStringLiteral("OKBtn")); });
  ASSERT_EQ(Previews, 1);
  const QString pdf = PdfText();
  EXPECT_TRUE(pdf.contains(QStringLiteral("05/03/24 10:20"))) << pdf.left(3000).toStdString();
}

TEST_F(ReportOptionsTest, TheFreeColumnsOfferTheGridVariantsVariablesByTheirNames) {
  OpenFromDashboard([](TReportOptionsForm& dlg) {
    auto* column = dlg.findChild<QComboBox*>(QStringLiteral("column7Combo"));
    ASSERT_NE(column, nullptr);
    QStringList items;
    for (int k = 0; k < column->count(); ++k) items << column->itemText(k);
    const std::string all = items.join('|').toStdString();
    EXPECT_GT(column->count(), 5) << all;
    // "E_Grid - Energy injected into grid", not its definition record "E_Grid;  Energy;MG   ;82;  Simul; ...".
    EXPECT_TRUE(items.contains(QStringLiteral("E_Grid - ") + QString::fromStdString(VarLibelle(viE_Grid)))) << all;
    for (const QString& item : items) EXPECT_FALSE(item.contains(';')) << item.toStdString();
    for (const TVarIdent foreign : {viWPumped, viEBatCh})
      EXPECT_LT(column->findData(static_cast<int>(foreign)), 0) << VarIdentName(foreign);
    tarvik_testing::Press(dlg, QStringLiteral("CancelBtn"));
  });
}

TEST_F(ReportOptionsTest, TwoPlotsSwappedInTheTreePrintInThatOrder) {
  TwoPlotsOnTheReport();
  const QString io = QStringLiteral("Daily input output"), temp = QStringLiteral("Array temperature evolution");
  OpenFromDashboard([](TReportOptionsForm& dlg) { tarvik_testing::Press(dlg, QStringLiteral("OKBtn")); });
  QString pdf = PdfText();
  ASSERT_GE(pdf.indexOf(io), 0) << pdf.toStdString();
  ASSERT_GE(pdf.indexOf(temp), 0);
  EXPECT_LT(pdf.indexOf(io), pdf.indexOf(temp));
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(1);
    Drag(dlg.SectionTree(), Section(dlg, temp), Section(dlg, io), true);
    QTreeWidgetItem* plots = Section(dlg, io)->parent();
    EXPECT_EQ(plots->child(0)->text(0), temp);
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  });
  ASSERT_EQ(Previews, 2);
  pdf = PdfText();
  ASSERT_GE(pdf.indexOf(io), 0);
  EXPECT_LT(pdf.indexOf(temp), pdf.indexOf(io));
}

TEST_F(ReportOptionsTest, AnImportedLogoIsPrintedOnThePages) {
  const QString logo = LogoPicture(QStringLiteral("report_options_logo.png"));
  OpenFromDashboard([](TReportOptionsForm& dlg) { tarvik_testing::Press(dlg, QStringLiteral("OKBtn")); });
  const int before = PdfImages();
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(0);
    dlg.SelectImage = [&logo] { return logo; };
    tarvik_testing::Press(dlg, QStringLiteral("importLogoButton"));
    EXPECT_TRUE(dlg.findChild<QCheckBox*>(QStringLiteral("logoCheck"))->isChecked());
    EXPECT_FALSE(dlg.findChild<QLabel*>(QStringLiteral("logoImage"))->pixmap().isNull());
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  });
  ASSERT_EQ(Previews, 2);
  TClient user;
  GetUserContact(InitVar.get(), user);
  EXPECT_EQ(user.Logo, "report_options_logo.png");
  EXPECT_TRUE(Project().PrintSettings.HeaderShowLogo);
  // The logo at the top of every page but the cover.
  EXPECT_GT(PdfImages(), before + 3) << before;
}

TEST_F(ReportOptionsTest, AClientLoadedFromTheStoredClientsIsOnTheCover) {
  TClient stored;
  stored.Comment = "Farm Owner Ltd";
  stored.Person = "Ann Meadow";
  stored.City = "Lyon";
  const std::string dir = ObjPVTypeDir(pvClient, false);
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(stored.WriteObj("Farm_Owner_Ltd.CLT", dir).HasNoFatalError());
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(2);
    bool chosen = false;
    QTimer::singleShot(0, [&] {
      auto* form = dynamic_cast<TChoixObjetPVForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      QTreeView* rows = form->ComponentsLBox();
      for (int r = 0; r < rows->model()->rowCount() && !chosen; ++r)
        for (int c = 0; c < rows->model()->columnCount() && !chosen; ++c)
          if (rows->model()->index(r, c).data().toString() == QStringLiteral("Farm Owner Ltd")) {
            tarvik_testing::ClickCell(rows, rows->model()->index(r, 0));
            chosen = true;
          }
      tarvik_testing::Press(form->OKBtn());
    });
    tarvik_testing::Press(dlg, QStringLiteral("loadClientActionButton"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(dlg.Session().Work.Client.Comment, "Farm Owner Ltd");
    tarvik_testing::Press(dlg, QStringLiteral("clientShowCheck"));
    QTreeWidget* lines = dlg.ClientTree();
    ASSERT_EQ(lines->topLevelItemCount(), 3);  // person, company, city
    for (int k = 0; k < lines->topLevelItemCount(); ++k)
      if (lines->topLevelItem(k)->checkState(0) == Qt::Unchecked) Toggle(lines, lines->topLevelItem(k));
    // The cover's preview shows it as it changes.
    EXPECT_GT(dlg.CoverPreviews(), 0);
    EXPECT_FALSE(dlg.CoverPreviewImage().isNull());
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  });
  ASSERT_EQ(Previews, 1);
  EXPECT_EQ(Project().Client.Comment, "Farm Owner Ltd");
  const QString pdf = PdfText();
  EXPECT_TRUE(pdf.contains(QStringLiteral("Farm Owner Ltd")));
  EXPECT_TRUE(pdf.contains(QStringLiteral("Ann Meadow")));
}

// Every kind of edit, then Cancel: the project and variant files, the project's client and the user's contact are
// as they were, and no report was made.
TEST_F(ReportOptionsTest, CancelAfterSectionsLogosAndContactsLeavesThemAsTheyWere) {
  TwoPlotsOnTheReport();
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
  ProjectAtStart = RoFileText(ProjectFile);
  VariantAtStart = RoFileText(VariantFile);
  const QString logo = LogoPicture(QStringLiteral("report_options_cancel.png"));
  TClient userBefore;
  GetUserContact(InitVar.get(), userBefore);
  const TPrintPrefs defaultsBefore = InitVar->DefaultPrintSettings;
  TClient clientBefore;
  clientBefore.CopyInst(Project().Client);
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.SelectImage = [&logo] { return logo; };
    dlg.EditContact = [](TContact& bContact, int) {
      bContact.Comment = "Typed Company";
      bContact.Person = "Typed Person";
      return true;
    };
    dlg.Pages()->setCurrentIndex(0);
    tarvik_testing::Press(dlg, QStringLiteral("importLogoButton"));
    dlg.Pages()->setCurrentIndex(1);
    Toggle(dlg.SectionTree(), Section(dlg, QString::fromStdString(T("MainResults", toCapital))));
    Drag(dlg.SectionTree(), Section(dlg, QStringLiteral("Array temperature evolution")),
         Section(dlg, QStringLiteral("Daily input output")), true);
    dlg.Pages()->setCurrentIndex(2);
    tarvik_testing::Press(dlg, QStringLiteral("newClientActionButton"));
    tarvik_testing::Press(dlg, QStringLiteral("viewUserActionButton"));
    tarvik_testing::Press(dlg, QStringLiteral("authorLogoActionButton"));
    tarvik_testing::Press(dlg, QStringLiteral("clientLogoActionButton"));
    tarvik_testing::Press(dlg, QStringLiteral("coverImageButton"));
    EXPECT_EQ(dlg.Session().Work.Client.Comment, "Typed Company");
    tarvik_testing::Press(dlg, QStringLiteral("CancelBtn"));
    EXPECT_FALSE(dlg.isVisible());
  });
  EXPECT_EQ(Previews, 0);
  EXPECT_FALSE(Window->Session().Modified());
  EXPECT_EQ(Project().Client.IsEqual(clientBefore), 0u);
  TClient userAfter;
  GetUserContact(InitVar.get(), userAfter);
  EXPECT_EQ(userAfter.IsEqual(userBefore), 0u);
  EXPECT_EQ(InitVar->DefaultPrintSettings.PrintedSections, defaultsBefore.PrintedSections);
  ExpectFilesAsAtStart();
}

// The author's button opens the program's contact dialog (of the components folder, above this one) on the user's
// identity; what is typed there reaches the report's author, and the settings only with the options' own OK.
TEST_F(ReportOptionsTest, TheAuthorsContactIsTypedInTheContactDialogAndLeavesTheSettings) {
  TClient userBefore;
  GetUserContact(InitVar.get(), userBefore);
  bool shown = false;
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(2);
    tarvik_testing::WhenModal<TContactForm>([&](TContactForm& aContact) {
      shown = true;
      tarvik_testing::Type(aContact.Edit(1), QStringLiteral("Typed Author"));
      tarvik_testing::Press(aContact.OkButton());
    });
    tarvik_testing::Press(dlg, QStringLiteral("viewUserActionButton"));
    EXPECT_EQ(dlg.Session().Work.User.Person, "Typed Author");
    tarvik_testing::Press(dlg, QStringLiteral("CancelBtn"));
  });
  EXPECT_TRUE(shown);
  TClient userAfter;
  GetUserContact(InitVar.get(), userAfter);
  EXPECT_EQ(userAfter.IsEqual(userBefore), 0u);
}

TEST_F(ReportOptionsTest, SetAsDefaultIsWhatTheNextNewReportStartsFrom) {
  tarvik_testing::TMessageHook messages;
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(1);
    Toggle(dlg.SectionTree(), Section(dlg, QString::fromStdString(T("MainResults", toCapital))));
    dlg.Pages()->setCurrentIndex(2);
    tarvik_testing::Press(dlg, QStringLiteral("pageNumberCheck"));
    tarvik_testing::Press(dlg, QStringLiteral("SetDefaultBtn"));
    EXPECT_TRUE(dlg.isVisible());
    tarvik_testing::Press(dlg, QStringLiteral("CancelBtn"));
  });
  EXPECT_EQ(messages.LastText(), QString::fromStdString(T("SettingsSavedAsDefault"))) << messages.Texts();
  ASSERT_FALSE(messages.Messages().empty());
  EXPECT_EQ(messages.Messages().back().Caption, QString::fromStdString(T("SaveAsDefault")));
  // Kept in the preferences file too.
  TInitVar read;
  ASSERT_TRUE(read.ReadIniFile(InitVar->FileName).HasNoFatalError());
  EXPECT_TRUE(read.DefaultPrintSettings.CoverPageNumber);
  // A new project's report starts from them: the cover's page number on, the main results left out.
  TProjet fresh;
  EXPECT_TRUE(fresh.PrintSettings.CoverPageNumber);
  const std::vector<int32_t>& chosen = fresh.PrintSettings.PrintedSections;
  ASSERT_FALSE(chosen.empty());
  EXPECT_EQ(std::count(chosen.begin(), chosen.end(), static_cast<int32_t>(TPrintOption::proVCMainRes)), 0);
  EXPECT_GT(std::count(chosen.begin(), chosen.end(), static_cast<int32_t>(TPrintOption::proVCSummary)), 0);
  // The project opened keeps its own settings: Cancel wrote nothing there.
  EXPECT_FALSE(Project().PrintSettings.CoverPageNumber);
}

// The monthly table's free columns open on the defaults of the variant's kind where the variant leaves them empty
// (the demo leaves all four); a column chosen alone is written with the others, so that it prints in its own place;
// the reset button brings the defaults back, and an OK then writes nothing.
TEST_F(ReportOptionsTest, TheMonthlyColumnsShowTheKindsDefaultsAndGoBackToThem) {
  ASSERT_EQ(Variant().TableCol_7, viNone);
  const std::array<TVarIdent, 4> defaults = Variant().DefaultTableColumns();
  ASSERT_NE(defaults[0], viNone);
  const auto shown = [](TReportOptionsForm& aDlg, int aColumn) {
    return static_cast<TVarIdent>(
        aDlg.findChild<QComboBox*>(QStringLiteral("column%1Combo").arg(aColumn))->currentData().toInt());
  };
  TVarIdent chosen = viNone;
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(1);
    for (int c = 7; c <= 10; ++c) EXPECT_EQ(shown(dlg, c), defaults[static_cast<size_t>(c - 7)]) << "column " << c;
    // Column 8 given a variable the table does not show yet (one it shows would be dropped as a repeat), then the
    // defaults back.
    auto* column8 = dlg.findChild<QComboBox*>(QStringLiteral("column8Combo"));
    Variant().SetContextMonthTables(true);
    const TMonthTable& balance = Variant().MonthTables[mtG_Balances];
    int fresh = -1;
    for (int i = 1; i < column8->count() && fresh < 0; ++i) {
      const int id = column8->itemData(i).toInt();
      bool inTable = std::find(defaults.begin(), defaults.end(), static_cast<TVarIdent>(id)) != defaults.end();
      for (int c = 1; c <= 6; ++c) inTable = inTable || balance.Column(c) == id;
      if (!inTable) fresh = i;
    }
    ASSERT_GT(fresh, 0);
    tarvik_testing::Choose(column8, fresh);
    chosen = shown(dlg, 8);
    ASSERT_NE(chosen, defaults[1]);
    tarvik_testing::Press(dlg, QStringLiteral("MthTableRevertBtn"));
    EXPECT_EQ(shown(dlg, 8), defaults[1]);
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
    EXPECT_FALSE(dlg.ReportChanged());
  });
  EXPECT_FALSE(Window->Session().Modified());
  EXPECT_EQ(Variant().TableCol_8, viNone);
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(1);
    auto* column8 = dlg.findChild<QComboBox*>(QStringLiteral("column8Combo"));
    tarvik_testing::Choose(column8, column8->findData(static_cast<int>(chosen)));
    ASSERT_EQ(shown(dlg, 8), chosen);
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  });
  EXPECT_EQ(Variant().TableCol_7, defaults[0]);
  EXPECT_EQ(Variant().TableCol_8, chosen);
  // An empty default column goes on OK, the ones after it moving left.
  std::vector<TVarIdent> rest;
  for (size_t c = 2; c < 4; ++c)
    if (defaults[c] != viNone) rest.push_back(defaults[c]);
  rest.resize(2, viNone);
  EXPECT_EQ(Variant().TableCol_9, rest[0]);
  EXPECT_EQ(Variant().TableCol_10, rest[1]);
}

// A variant with a column of its own: the revert button shows the kind's defaults and leaves the variant's own
// column until OK. A variable chosen twice and an emptied column are dropped on OK, the columns after them moving
// left, and the variant is recorded as edited.
TEST_F(ReportOptionsTest, TheMonthlyColumnsDropRepeatsAndEmptiesOnOkAndTheRevertWaitsForIt) {
  Variant().TableCol_7 = viPR;
  const std::array<TVarIdent, 4> defaults = Variant().DefaultTableColumns();
  ASSERT_NE(defaults[0], viPR);
  const auto shown = [](TReportOptionsForm& aDlg, int aColumn) {
    return static_cast<TVarIdent>(
        aDlg.findChild<QComboBox*>(QStringLiteral("column%1Combo").arg(aColumn))->currentData().toInt());
  };
  TVarIdent last = viNone;
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(1);
    EXPECT_EQ(shown(dlg, 7), viPR);
    tarvik_testing::Press(dlg, QStringLiteral("MthTableRevertBtn"));
    EXPECT_EQ(shown(dlg, 7), defaults[0]);
    EXPECT_EQ(Variant().TableCol_7, viPR);
    auto* column8 = dlg.findChild<QComboBox*>(QStringLiteral("column8Combo"));
    auto* column9 = dlg.findChild<QComboBox*>(QStringLiteral("column9Combo"));
    tarvik_testing::Choose(column8, column8->findData(static_cast<int>(viNone)));
    tarvik_testing::Choose(column9, column9->findData(static_cast<int>(defaults[0])));
    last = shown(dlg, 10);
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
    EXPECT_TRUE(dlg.ReportChanged());
  });
  ASSERT_NE(last, viNone);
  ASSERT_NE(last, defaults[0]);
  EXPECT_EQ(Variant().TableCol_7, defaults[0]);
  EXPECT_EQ(Variant().TableCol_8, last);
  EXPECT_EQ(Variant().TableCol_9, viNone);
  EXPECT_EQ(Variant().TableCol_10, viNone);
  EXPECT_TRUE(Window->Session().Modified());
}

// Once simulated, the monthly table's free columns are offered only what the run computes: the demo's grid system
// without a storage has no energy from the grid, which its kind's tables name (it was offered, chosen for column
// 10, and printed nothing). A variable chosen there prints in column 10 of the report's table.
TEST_F(ReportOptionsTest, TheMonthlyColumnsOfferWhatTheRunComputesAndPrintIt) {
  ASSERT_TRUE(Window->Session().Simulate({}).HasNoFatalError());
  const TVarSimulList& results = *Variant().VarList;
  ASSERT_FALSE(results.Contains(viEFrGrid));
  const auto printed = [&] {
    TProdTableInputs table;
    table.SystemKind = Variant().GetSystemType();
    table.Columns7To10 = {Variant().TableCol_7, Variant().TableCol_8, Variant().TableCol_9, Variant().TableCol_10};
    const TMonthTable t = ReportMonthTable(results, table);
    std::vector<TVarIdent> columns;
    for (int c = 1; c <= t.NColEff; ++c) columns.push_back(t.Column(c));
    return columns;
  };
  const std::vector<TVarIdent> before = printed();
  TVarIdent chosen = viNone;
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(1);
    for (int c = 7; c <= 10; ++c) {
      auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("column%1Combo").arg(c));
      ASSERT_NE(combo, nullptr);
      EXPECT_EQ(combo->findData(static_cast<int>(viEFrGrid)), -1) << "column " << c;
      for (int i = 0; i < combo->count(); ++i) {
        const auto id = static_cast<TVarIdent>(combo->itemData(i).toInt());
        EXPECT_TRUE(id == viNone || results.Contains(id)) << VarIdentName(id) << " offered in column " << c;
        if (chosen == viNone && id != viNone && std::find(before.begin(), before.end(), id) == before.end()) chosen = id;
      }
    }
    auto* column10 = dlg.findChild<QComboBox*>(QStringLiteral("column10Combo"));
    EXPECT_EQ(static_cast<TVarIdent>(column10->currentData().toInt()), viNone);
    ASSERT_NE(chosen, viNone) << "a variable the table does not print yet";
    tarvik_testing::Choose(column10, column10->findData(static_cast<int>(chosen)));
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  });
  // Stored in the first free column: the empty ones before it are dropped, the chosen one moving left.
  const std::array<TVarIdent, 4> stored{Variant().TableCol_7, Variant().TableCol_8, Variant().TableCol_9,
                                        Variant().TableCol_10};
  const auto at = std::find(stored.begin(), stored.end(), chosen);
  ASSERT_NE(at, stored.end());
  EXPECT_EQ(std::find(stored.begin(), at, viNone), at);
  const std::vector<TVarIdent> after = printed();
  EXPECT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after.back(), chosen);
}

// The graphs options (the weather-corrected PR plot, where the predefined plots are chosen) are a grid system's; a
// stand-alone system's report options leave them out. Where the predefined plots are chosen is said by the buttons
// that lead there.
TEST_F(ReportOptionsTest, TheGraphsOptionsAreAGridSystemsOnly) {
  const struct {
    const char* Project;
    bool Shown;
  } cases[] = {{"Greensboro_Demo.PRJ", true}, {"Greensboro_StandAlone.PRJ", false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Window->OpenProject(QFileInfo(QString::fromStdString(ProjectFile)).dir().filePath(QLatin1String(c.Project))));
    OpenFromDashboard([&](TReportOptionsForm& dlg) {
      dlg.Pages()->setCurrentIndex(1);
      EXPECT_EQ(dlg.findChild<QGroupBox*>(QStringLiteral("graphsGroup"))->isVisible(), c.Shown) << c.Project;
      if (c.Shown) {
        const QString info = dlg.findChild<QLabel*>(QStringLiteral("GraphsInfoLabel"))->text();
        EXPECT_TRUE(info.contains(UiText("PredefGraphs"))) << info.toStdString();
        // The way there is named by the buttons the user meets: the project window's Results, then the results
        // window's Predefined graphs.
        EXPECT_TRUE(info.contains(UiText("UiResults"))) << info.toStdString();
        EXPECT_FALSE(info.contains(UiText("DetailedResults"))) << info.toStdString();
      }
      tarvik_testing::Press(dlg, QStringLiteral("CancelBtn"));
    });
  }
}

// The cover's names not made the user's own show the project's and the variant's comments, the empty designations
// their default titles; a name unticked again goes back to its default. The cover text's button and Set as default
// say what they do in their hints.
TEST_F(ReportOptionsTest, TheCoverShowsItsDefaultNamesAndDesignations) {
  Project().PrintSettings.UserDesignation.clear();
  Project().PrintSettings.ClientDesignation.clear();
  Project().PrintSettings.CoverPageCustomPJName = false;
  Variant().CoverPageCustomVCName = false;
  Variant().CoverPageVCNameText.clear();
  const QString project = QStringLiteral(":  ") + QString::fromStdString(Project().Comment);
  const QString variant = QString::fromStdString(T("Variant", toCapital) + ":  " + Variant().Comment);
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(2);
    const auto edit = [&dlg](const char* aName) { return dlg.findChild<QLineEdit*>(QLatin1String(aName)); };
    EXPECT_TRUE(edit("coverProjectEdit")->text().endsWith(project)) << edit("coverProjectEdit")->text().toStdString();
    EXPECT_GT(edit("coverProjectEdit")->text().size(), project.size());  // the project's name before it
    EXPECT_EQ(edit("coverVariantEdit")->text(), variant);
    EXPECT_EQ(edit("userDesignationEdit")->text(), UiText("Author", toCapital));
    EXPECT_EQ(edit("clientDesignationEdit")->text(), UiText("Client", toCapital));
    tarvik_testing::Press(dlg, QStringLiteral("coverVariantCheck"));
    tarvik_testing::Type(edit("coverVariantEdit"), QStringLiteral("Carport, 30 degrees"));
    tarvik_testing::Press(dlg, QStringLiteral("coverVariantCheck"));
    EXPECT_EQ(edit("coverVariantEdit")->text(), variant);
    auto* text = dlg.findChild<QPushButton*>(QStringLiteral("coverTextButton"));
    EXPECT_EQ(text->text(), UiText("ProjectNotes", toCapital));
    EXPECT_EQ(text->toolTip(), UiText("EditText", toCapital) + QStringLiteral(" - ") + UiText("ProjectNotes", toCapital));
    EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("SetDefaultBtn"))->toolTip(),
              UiText("ReportOptions") + QStringLiteral(" - ") + UiText("SetAsDefault"));
    tarvik_testing::Press(dlg, QStringLiteral("CancelBtn"));
  });
}

// The page header's own line shows what its source gives: the user's company, the user's name, nothing, or a text
// of the user's own, which only that choice lets one type.
TEST_F(ReportOptionsTest, TheHeaderLineFollowsTheSourceChosen) {
  TClient user;
  user.CopyInst(UserAtStart);
  user.Comment = "Solar Works Ltd";
  user.Person = "Ann Author";
  SetUserContact(*InitVar, user);
  OpenFromDashboard([](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(0);
    auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("firstLineEdit"));
    const struct {
      const char* Source;
      QString Text;
    } cases[] = {{"firstLineCompany", QStringLiteral("Solar Works Ltd")},
                 {"firstLinePerson", QStringLiteral("Ann Author")},
                 {"firstLineNothing", QString()},
                 {"firstLineCompany", QStringLiteral("Solar Works Ltd")},
                 {"firstLineCustom", QStringLiteral("Solar Works Ltd")}};
    for (const auto& c : cases) {
      tarvik_testing::Press(dlg, QLatin1String(c.Source));
      EXPECT_EQ(edit->text(), c.Text) << c.Source;
      EXPECT_EQ(dlg.Session().Work.Settings.FirstCommentText, c.Text.toStdString()) << c.Source;
      EXPECT_EQ(edit->isEnabled(), std::string(c.Source) == "firstLineCustom") << c.Source;
    }
    tarvik_testing::Type(edit, QStringLiteral("Offer 2027"));
    EXPECT_EQ(dlg.Session().Work.Settings.FirstCommentText, "Offer 2027");
    tarvik_testing::Press(dlg, QStringLiteral("CancelBtn"));
  });
}

// The report's languages are named in the dialog's language, first letter upper-case.
TEST_F(ReportOptionsTest, TheLanguagesAreNamedInTheDialogsLanguage) {
  const tLanguage saved = RuntimeEnv().Language;
  RuntimeEnv().Language = lgFrench;
  OpenFromDashboard([](TReportOptionsForm& dlg) {
    auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("languageCombo"));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 10);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Anglais"));
    EXPECT_EQ(combo->itemText(1), QString::fromUtf8("Français"));
    EXPECT_EQ(combo->itemData(1).toInt(), static_cast<int>(lgFrench));
    tarvik_testing::Press(dlg, QStringLiteral("CancelBtn"));
  });
  RuntimeEnv().Language = saved;
}

// The loss diagram's decimals step with their arrows within 1 to 3, taken at each click; the notes' group has a
// bold header over controls of the usual weight, and its box ticks the notes' section of the tree; the dialog keeps
// room for the cover page beside its preview.
TEST_F(ReportOptionsTest, TheDecimalsStepWithTheirArrowsAndTheNotesSectionFollowsItsBox) {
  Variant().WriteNotesOnReport = false;
  Variant().UserTextNotebook = {"Roof survey done in May"};  // notes to offer
  OpenFromDashboard([](TReportOptionsForm& dlg) {
    EXPECT_EQ(dlg.minimumSize(), QSize(1180, 690));
    dlg.Pages()->setCurrentIndex(1);
    auto* notes = dlg.findChild<QGroupBox*>(QStringLiteral("VariantNotesGroupB"));
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->font().bold());
    EXPECT_FALSE(dlg.findChild<QCheckBox*>(QStringLiteral("notesCheck"))->font().bold());
    auto* up = dlg.findChild<QToolButton*>(QStringLiteral("PCNDecUp"));
    auto* down = dlg.findChild<QToolButton*>(QStringLiteral("PCNDecDown"));
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("decimalsEdit"));
    for (int i = 0; i < 4; ++i) tarvik_testing::Press(up);
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    EXPECT_EQ(dlg.Session().Work.Settings.PCNDec, 3);
    tarvik_testing::Press(down);
    EXPECT_EQ(dlg.Session().Work.Settings.PCNDec, 2);
    for (int i = 0; i < 4; ++i) tarvik_testing::Press(down);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg.Session().Work.Settings.PCNDec, 1);
    const QString notesSection = QString::fromStdString(PrintOptionText(TPrintOption::proVCNotes));
    for (int i = 0; i < 2; ++i) {
      tarvik_testing::Press(dlg, QStringLiteral("notesCheck"));
      const QTreeWidgetItem* node = Section(dlg, notesSection);
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->checkState(0) == Qt::Checked, dlg.Session().Work.Settings.PrintVariantNotes) << i;
    }
    tarvik_testing::Press(dlg, QStringLiteral("CancelBtn"));
  });
}

// A new client typed in the contact dialog becomes the cover's client, and the next choice of a stored client
// opens on the one the dialog stored.
TEST_F(ReportOptionsTest, ANewClientIsTheCoversAndTheOneTheNextChoiceOpensOn) {
  TListeObjetsPV* clients = DatabaseListOfType(pvClient);
  ASSERT_NE(clients, nullptr);
  const int listAtStart = clients->NoObjet;
  const int32_t lastAtStart = InitVar->LastClient;
  OpenFromDashboard([&](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(2);
    dlg.EditContact = [&](TContact& bContact, int aOption) {
      EXPECT_EQ(aOption, 1);
      EXPECT_TRUE(bContact.Person.empty());
      bContact.Person = "Town hall of Greensboro";
      clients->NoObjet = lastAtStart + 3;  // the client file the dialog stored
      return true;
    };
    tarvik_testing::Press(dlg, QStringLiteral("newClientActionButton"));
    EXPECT_EQ(dlg.Session().Work.Client.Person, "Town hall of Greensboro");
    EXPECT_EQ(InitVar->LastClient, lastAtStart + 3);
    tarvik_testing::Press(dlg, QStringLiteral("CancelBtn"));
  });
  clients->NoObjet = listAtStart;
  InitVar->LastClient = lastAtStart;
}

// A logo whose file is gone: its box is off and cannot be ticked, no picture shown; the report goes without it.
TEST_F(ReportOptionsTest, ALogoWhoseFileIsMissingIsLeftOff) {
  TClient user;
  user.CopyInst(UserAtStart);
  user.Logo = "report_options_gone.png";
  SetUserContact(*InitVar, user);
  Project().PrintSettings.HeaderShowLogo = true;
  OpenFromDashboard([](TReportOptionsForm& dlg) {
    dlg.Pages()->setCurrentIndex(0);
    auto* box = dlg.findChild<QCheckBox*>(QStringLiteral("logoCheck"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(dlg.findChild<QLabel*>(QStringLiteral("logoImage"))->isVisible());
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  });
  EXPECT_FALSE(Project().PrintSettings.HeaderShowLogo);
}

// The single-line diagram's print in the preview: its options are the logo alone.
TEST_F(ReportOptionsTest, TheCircuitPrintGetsTheReducedDialog) {
  class TSheet final : public IPrintable {
   public:
    TPrintOptions GetPrintOptions() const override { return {}; }
    std::string GetPrintTitle() const override { return "Sheet"; }
    void Print(TPrint& p, const TPrintOptions&, TPrintBlock*) override { p.AddPage("Circuit", "Sheet", false); }
  } sheet;
  TPrint print("Circuit", "");
  print.Settings.HeaderShowLogo = true;
  print.AddPrintObject(&sheet, {});
  TReportPreviewForm preview;
  ASSERT_TRUE(preview.ShowReport(print, nullptr));
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  ASSERT_TRUE(preview.SettingsButton()->isVisible());
  const QString shownBefore = preview.ShownFile();
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<TReportOptionsForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    seen = true;
    EXPECT_TRUE(QTest::qWaitFor([dlg] { return dlg->FormReady(); }));
    EXPECT_EQ(dlg->Pages()->currentIndex(), 0);
    EXPECT_FALSE(dlg->Pages()->isTabVisible(1));
    EXPECT_FALSE(dlg->Pages()->isTabVisible(2));
    auto* header = dlg->findChild<QGroupBox*>(QStringLiteral("headerGroup"));
    EXPECT_EQ(header->title(), QString::fromStdString(T("Logo", toCapital)));
    for (const char* hidden : {"firstLineBox", "firstLineEdit", "languageCombo"})
      EXPECT_FALSE(dlg->findChild<QWidget*>(QLatin1String(hidden))->isVisible()) << hidden;
    // A logo chosen, then left off the print.
    const QString logo = LogoPicture(QStringLiteral("report_options_circuit.png"));
    dlg->SelectImage = [logo] { return logo; };
    tarvik_testing::Press(*dlg, QStringLiteral("importLogoButton"));
    EXPECT_TRUE(dlg->findChild<QCheckBox*>(QStringLiteral("logoCheck"))->isChecked());
    tarvik_testing::Press(*dlg, QStringLiteral("logoCheck"));
    tarvik_testing::Press(*dlg, QStringLiteral("OKBtn"));
  });
  tarvik_testing::Press(preview.SettingsButton());
  EXPECT_TRUE(seen);
  EXPECT_FALSE(print.Settings.HeaderShowLogo);
  // The print was written again with them.
  EXPECT_NE(preview.ShownFile(), shownBefore);
}

// The hourly table of the demo's meteo file printed from its table window: in the preview's options the user
// moves the start four days on, then chooses the end as two days after it, then one day, then two days typed,
// then two days chosen before the start is moved a day on (the end follows the start), then changes the range
// again and cancels. Each PDF written holds the table's rows from the start chosen to the end, no
// others; Cancel leaves the document and the file shown as they were.
TEST_F(ReportOptionsTest, ADateRangeLimitsADataPrint) {
  const QString meteo = QDir(QFileInfo(QString::fromStdString(ProjectFile)).absolutePath())
                            .filePath(QStringLiteral("../Meteo/Greensboro_USA_TMY3.MET"));
  TMeteoTablesGraphsForm files(nullptr, 1, {QFileInfo(meteo).canonicalFilePath().toStdString()}, 1);
  ASSERT_NE(files.Meteo(), nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(files));
  files.PageControl->setCurrentWidget(files.TablesTab);
  if (!files.TableHourlyRB->isChecked()) tarvik_testing::Press(files.TableHourlyRB);

  struct TCase {
    const char* Name;
    std::function<void(TReportOptionsForm&)> Act;
    bool Ok;
    int Rows;  // the hours printed from the start on
    int StartMoved;  // the days the case moves the start on
  };
  const auto endChoice = [](const char* aChoice) {
    return [aChoice](TReportOptionsForm& d) { tarvik_testing::Press(d, QLatin1String(aChoice)); };
  };
  // The start moved on by days with the keyboard, as the user steps it.
  const auto moveStart = [](TReportOptionsForm& d, int aDays) {
    auto* start = d.findChild<QDateTimeEdit*>(QStringLiteral("begDatePicker"));
    ASSERT_TRUE(start->isVisible());
    start->setFocus();
    start->setCurrentSection(QDateTimeEdit::DaySection);
    for (int i = 0; i < aDays; ++i) QTest::keyClick(start, Qt::Key_Up);
    QTest::keyClick(start, Qt::Key_Tab);
  };
  const std::vector<TCase> cases = {
      {"the start four days on, the end two days after it",
       [&](TReportOptionsForm& d) {
         moveStart(d, 4);
         endChoice("endChoice3")(d);
       },
       true, 48, 4},
      {"one day after it", endChoice("endChoice2"), true, 24, 0},
      {"two days typed",
       [](TReportOptionsForm& d) {
         tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("dateStepsEdit")), QStringLiteral("2"));
       },
       true, 48, 0},
      // The end chosen first, then the start moved: the end follows it.
      {"two days chosen, then the start a day on",
       [&](TReportOptionsForm& d) {
         endChoice("endChoice3")(d);
         moveStart(d, 1);
       },
       true, 48, 1},
      {"one day chosen, then Cancel", endChoice("endChoice2"), false, 48, 0},
  };

  bool printed = false;
  files.WhileTableOpen = [&](TMeteoTabForm& aForm) {
    aForm.PreviewRunner = [&](TPrint& aPrint) {
      TReportPreviewForm preview;
      ASSERT_TRUE(preview.ShowReport(aPrint, nullptr));
      preview.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
      ASSERT_TRUE(preview.SettingsButton()->isVisible());
      TDate start = aPrint.StartDate;
      for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Ok) TDateAddDays(start, c.StartMoved);
        const QString shownBefore = preview.ShownFile();
        const TDate endBefore = aPrint.EndDate;
        bool seen = false;
        QTimer::singleShot(0, [&] {
          auto* dlg = dynamic_cast<TReportOptionsForm*>(QApplication::activeModalWidget());
          ASSERT_NE(dlg, nullptr);
          seen = true;
          EXPECT_TRUE(QTest::qWaitFor([dlg] { return dlg->FormReady(); }));
          tarvik_testing::ReadBackOnlyOnLeaving(*dlg);
          dlg->Pages()->setCurrentIndex(0);
          EXPECT_EQ(dlg->findChild<QRadioButton*>(QStringLiteral("endChoice3"))->text(),
                    QStringLiteral("2 ") + UiText("Days"));
          c.Act(*dlg);
          if (dlg->isVisible()) tarvik_testing::Press(*dlg, c.Ok ? QStringLiteral("OKBtn") : QStringLiteral("CancelBtn"));
        });
        tarvik_testing::Press(preview.SettingsButton());
        ASSERT_TRUE(seen);
        EXPECT_EQ(aPrint.StartDate, start);
        if (!c.Ok) {
          EXPECT_EQ(aPrint.EndDate, endBefore);
          EXPECT_EQ(preview.ShownFile(), shownBefore);
          continue;
        }
        EXPECT_NE(preview.ShownFile(), shownBefore);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {preview.ShownFile(), QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(60000));
        // The table's rows ("dd/mm hhhmm", a typical year has no year): as many as the hours chosen, the first on
        // the day chosen.
        QStringList rows;
        const QRegularExpression row(QStringLiteral("^\\d\\d/\\d\\d(/\\d\\d)? \\d\\dh\\d\\d$"));
        const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString& l : pdf.split(QLatin1Char('\n')))
          if (row.match(l.trimmed()).hasMatch()) rows << l.trimmed();
        ASSERT_EQ(rows.size(), c.Rows) << rows.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(rows.front().startsWith(QStringLiteral("%1/%2").arg(start.Day, 2, 10, QLatin1Char('0'))
                                                .arg(start.Month, 2, 10, QLatin1Char('0'))))
            << rows.front().toStdString();
      }
      printed = true;
    };
    aForm.PrintMenu->trigger();
  };
  QTest::mouseClick(files.TablesBtn, Qt::LeftButton);
  EXPECT_TRUE(printed);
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
