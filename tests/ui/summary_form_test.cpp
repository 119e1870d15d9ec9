// The summary and notes window over a copy of the demo project, driven as a user does: shown from the dashboard
// and from the System overview buttons, rendered only when the variant changed, notes typed into the variant and
// the project and saved with them, its two preferences, the card tools.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/needs/user_needs.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "site/horizon.h"
#include "report/document/rich_text.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/modulelayout/module_layout_form.h"
#include "ui/economics/eco_evaluation_form.h"
#include "ui/losses/detailed_losses_form.h"
#include "ui/project/project_form.h"
#include "ui/results/result_form.h"
#include "ui/simulation/simulation_form.h"
#include "ui/shell/main_window.h"
#include "ui/site/horizon_form.h"
#include "ui/userneeds/user_needs_form.h"
#include "util/core/texts.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// The plain lines of stored rich-text notes.
std::string NotesText(const std::vector<std::string>& aLines) {
  std::string all;
  for (const std::string& l : aLines) all += l + "\n";
  std::string text;
  for (const std::string& l : ReadRichText(all).PlainLines()) text += l + "\n";
  return text;
}

class SummaryFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    // The preferences are the program's: every test starts with both off and leaves them so.
    if (InitVar) InitVar->AlwaysNotesAndSum = InitVar->AutoRefreshSummary = false;
  }
  void TearDown() override {
    if (InitVar) InitVar->AlwaysNotesAndSum = InitVar->AutoRefreshSummary = false;
    Window.reset();
  }
  void Open(const char* aProject, const QString& aCopy = QStringLiteral("summary_demo")) {
    Projects = tarvik_testing::CopyDemoTree(aCopy);
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(aCopy + QStringLiteral("_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    Window->ProjectForm()->Ask = [](const QString&) { return static_cast<int>(QMessageBox::No); };
    Window->show();
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QLatin1String(aProject))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
  }
  TSummaryForm& Shown() {
    TSummaryForm::ShowSummary(Window->ProjectForm());
    TSummaryForm* f = TSummaryForm::Instance();
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([f] { return f->FormReady(); }, 5000));
    return *f;
  }
  static std::string SummaryText(const TSummaryForm& f) { return f.SummaryEdit()->toPlainText().toStdString(); }

  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
};

TEST_F(SummaryFormTest, FollowsTheDashboardsVariantAndRendersOnlyWhenItChanged) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ"));
  // Made when the project opened, hidden until asked for.
  ASSERT_NE(TSummaryForm::Instance(), nullptr);
  EXPECT_FALSE(TSummaryForm::IsVisible());
  // A window that is not one the summary stands beside leaves it alone.
  QWidget stranger;
  TSummaryForm::ShowSummary(&stranger);
  EXPECT_FALSE(TSummaryForm::IsVisible());

  TSummaryForm& f = Shown();
  EXPECT_TRUE(TSummaryForm::IsVisible());
  // 15 modules of 400 W on one 5 kW inverter.
  const std::string text = SummaryText(f);
  EXPECT_NE(text.find("Greensboro_Demo.VC0"), std::string::npos) << text;
  EXPECT_NE(text.find(Variant->Comment), std::string::npos);
  EXPECT_NE(text.find("6.00 kWp"), std::string::npos) << text;
  EXPECT_NE(text.find("5.00 kWac"), std::string::npos) << text;
  EXPECT_EQ(f.RenderCount(), 1);

  // Shown again and refreshed over the same variant: not written again.
  TSummaryForm::ShowSummary(Window->ProjectForm());
  TSummaryForm::Refresh();
  EXPECT_EQ(f.RenderCount(), 1);
  // The variant changed: written again, with the change.
  Variant->Comment = "Roof facing south-east";
  TSummaryForm::Refresh();
  EXPECT_EQ(f.RenderCount(), 2);
  EXPECT_NE(SummaryText(f).find("Roof facing south-east"), std::string::npos);
  // A text that the variants' comparison leaves out but the summary shows (a sub-array's name) shows too.
  Variant->GetMainArray()->SubArray(1)->Comment = "East roof";
  TSummaryForm::Refresh();
  EXPECT_EQ(f.RenderCount(), 3);
  EXPECT_NE(SummaryText(f).find("East roof"), std::string::npos);
  // "Refresh summary" writes it whatever changed.
  f.findChild<QAction*>(QStringLiteral("RefreshSummaryAction"))->trigger();
  EXPECT_EQ(f.RenderCount(), 4);

  // Another variant chosen on the dashboard is shown at once.
  QComboBox* variants = Window->ProjectForm()->VariantCombo();
  variants->setCurrentIndex(1);
  emit variants->activated(1);
  ASSERT_NE(Window->Session().Variant(), Variant);
  EXPECT_NE(SummaryText(f).find(Window->Session().Variant()->Comment), std::string::npos) << SummaryText(f);

  // The project closed: the window goes, and without a variant nothing makes it again.
  ASSERT_TRUE(Window->CloseProject());
  EXPECT_EQ(TSummaryForm::Instance(), nullptr);
  EXPECT_FALSE(TSummaryForm::InitSummaryForm());
  TSummaryForm::ShowSummary(Window->ProjectForm());
  EXPECT_EQ(TSummaryForm::Instance(), nullptr);
}

TEST_F(SummaryFormTest, NotesTypedAreTheVariantsAndTheProjectsAndAreSavedWithThem) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ", QStringLiteral("summary_notes")));
  TSummaryForm& f = Shown();
  TSummaryForm::ShowVariantNotes(Window->ProjectForm());
  ASSERT_EQ(f.Card(), TSummaryForm::scVariantNotes);
  EXPECT_TRUE(f.FontToolBar()->isVisible());
  EXPECT_FALSE(f.SummaryToolBar()->isVisible());
  QTest::keyClicks(f.VariantNotesEdit(), QStringLiteral("Roof survey done in May"));
  EXPECT_NE(NotesText(Variant->UserTextNotebook).find("Roof survey done in May"), std::string::npos);
  EXPECT_TRUE(Variant->NotesNeedsSaving);
  EXPECT_TRUE(Window->Session().Modified());
  // Typing is no change that writes the summary again (the notebook would be loaded anew under the caret).
  const int renders = f.RenderCount();
  TSummaryForm::Refresh();
  EXPECT_EQ(f.RenderCount(), renders);
  // Printed in the report when the box is ticked.
  ASSERT_TRUE(f.ReportCheck()->isEnabled());
  QTest::mouseClick(f.ReportCheck(), Qt::LeftButton, {}, QPoint(8, f.ReportCheck()->height() / 2));
  EXPECT_TRUE(Variant->WriteNotesOnReport);

  // The project's notes, and their box replaces the cover page's picture.
  TSummaryForm::ShowProjectNotes(Window->ProjectForm());
  ASSERT_EQ(f.Card(), TSummaryForm::scProjectNotes);
  EXPECT_TRUE(f.ReportCheck()->text().contains(QLatin1Char('(')));
  QTest::keyClicks(f.ProjectNotesEdit(), QStringLiteral("Client asked for a carport"));
  TProjet* project = Window->Session().Project();
  EXPECT_NE(NotesText(project->PrintSettings.CoverPageCustomTexts).find("Client asked for a carport"),
            std::string::npos);
  QTest::mouseClick(f.ReportCheck(), Qt::LeftButton, {}, QPoint(8, f.ReportCheck()->height() / 2));
  EXPECT_TRUE(project->PrintSettings.CoverPImgReplaceByTxt);

  // With the project's "always print the variant notes", the variant's box is ticked and cannot be changed.
  project->PrintSettings.PrintVariantNotes = true;
  Variant->WriteNotesOnReport = false;
  TSummaryForm::ShowVariantNotes(Window->ProjectForm());
  EXPECT_TRUE(f.ReportCheck()->isChecked());
  EXPECT_FALSE(f.ReportCheck()->isEnabled());

  // Saved and opened again: both notes are there.
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
  const QString path = QString::fromStdString(Window->Session().ProjectPath());
  ASSERT_TRUE(Window->CloseProject());
  ASSERT_TRUE(Window->OpenProject(path));
  EXPECT_NE(NotesText(Window->Session().Variant()->UserTextNotebook).find("Roof survey done in May"), std::string::npos);
  EXPECT_NE(NotesText(Window->Session().Project()->PrintSettings.CoverPageCustomTexts).find("Client asked for a carport"),
            std::string::npos);
}

TEST_F(SummaryFormTest, CardToolsKeepTheFontSizeInItsRangeAndCopyTheWholeSummary) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ", QStringLiteral("summary_tools")));
  TSummaryForm& f = Shown();
  TSummaryForm::ShowVariantNotes(Window->ProjectForm());
  QTest::keyClicks(f.VariantNotesEdit(), QStringLiteral("abc"));
  f.VariantNotesEdit()->selectAll();
  struct TSizeCase {
    double From;
    int Step;
    double To;
  };
  for (const TSizeCase& c : {TSizeCase{10, 1, 11}, TSizeCase{10, -1, 9}, TSizeCase{36, 1, 36}, TSizeCase{6, -1, 6}}) {
    f.VariantNotesEdit()->setFontPointSize(c.From);
    f.ChangeFontSize(c.Step);
    EXPECT_DOUBLE_EQ(f.VariantNotesEdit()->fontPointSize(), c.To) << c.From << " " << c.Step;
  }

  // Without a selection the whole summary goes to the clipboard, and the caret stays where it was.
  TSummaryForm::ShowSummary(Window->ProjectForm());
  QTextCursor at = f.SummaryEdit()->textCursor();
  at.setPosition(20);
  f.SummaryEdit()->setTextCursor(at);
  QApplication::clipboard()->clear();
  f.CopySummaryToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), f.SummaryEdit()->toPlainText());
  EXPECT_EQ(f.SummaryEdit()->textCursor().position(), 20);
  EXPECT_FALSE(f.SummaryEdit()->textCursor().hasSelection());

  // The shading summary: the caret where the near-shading part starts.
  TSummaryForm::ShowShdSummary(Window->ProjectForm());
  EXPECT_FALSE(f.AutoRefreshCheck()->isVisible());
  const QString fromCaret = f.SummaryEdit()->toPlainText().mid(f.SummaryEdit()->textCursor().position());
  EXPECT_TRUE(fromCaret.startsWith(QString::fromStdString(T("3DShadingsParameter")))) << fromCaret.toStdString();
}

// The action bars: at least 40 pixels high and as wide as their items and 15 more, their title in grey under the
// buttons, 15 pixels above the bottom; a bar too narrow for its title shows its first five letters and "...".
TEST_F(SummaryFormTest, TheActionBarsShowTheirTitleUnderTheirButtons) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ", QStringLiteral("summary_bars")));
  TSummaryForm& f = Shown();
  QToolBar* bar = f.SummaryToolBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_GE(bar->height(), kSummaryBarHeight);
  EXPECT_EQ(bar->minimumHeight(), kSummaryBarHeight);
  int items = 15;
  for (QAction* a : bar->actions())
    if (QWidget* w = a->isVisible() ? bar->widgetForAction(a) : nullptr) items += w->sizeHint().width();
  EXPECT_GE(bar->minimumWidth(), items);
  auto* caption = bar->findChild<QLabel*>(QStringLiteral("SummaryToolBarCaption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), UiText("SystemSummary", toCapital));
  EXPECT_EQ(caption->geometry().top(), bar->height() - kSummaryBarCaptionRise);
  EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::gray));
  bar->setWindowTitle(QStringLiteral("A title far wider than any bar of a few buttons could ever be, even the widest one"));
  EXPECT_EQ(caption->text(), bar->windowTitle().left(5) + QStringLiteral("..."));
  EXPECT_EQ(f.findChild<QAction*>(QStringLiteral("CloseAction"))->text(), UiText("Close", toCapital));
}

// Print: each card's text under its title (the variant's file name for the summary and the variant notes, the
// project's for the project notes); Ctrl+P prints a notebook and Ctrl+B makes its selection bold.
TEST_F(SummaryFormTest, PrintPutsTheCardsTextUnderItsTitle) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ", QStringLiteral("summary_print")));
  TSummaryForm& f = Shown();
  QStringList printed;
  f.RunPrint = [&printed](QTextDocument& aDoc) { printed << aDoc.toPlainText(); };
  const QString variantName = QString::fromStdString(Variant->NomF);
  const QString projectName = QString::fromStdString(Window->Session().Project()->NomF);
  ASSERT_FALSE(variantName.isEmpty());
  ASSERT_FALSE(projectName.isEmpty());
  ASSERT_NE(variantName, projectName);

  f.findChild<QAction*>(QStringLiteral("PrintSummaryAction"))->trigger();
  ASSERT_EQ(printed.size(), 1);
  EXPECT_EQ(printed[0].section(QLatin1Char('\n'), 0, 0), variantName);
  EXPECT_TRUE(printed[0].contains(f.SummaryEdit()->toPlainText()));
  EXPECT_TRUE(printed[0].contains(QStringLiteral("6.00 kWp"))) << printed[0].toStdString();
  // The window's own text is left as it was.
  EXPECT_FALSE(f.SummaryEdit()->toPlainText().startsWith(variantName + QLatin1Char('\n')));

  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  struct TPrintCase {
    TSummaryForm::tSummaryCard Card;
    const char* Typed;
  };
  for (const TPrintCase& c : {TPrintCase{TSummaryForm::scVariantNotes, "Roof survey done in May"},
                              TPrintCase{TSummaryForm::scProjectNotes, "Client asked for a carport"}}) {
    const bool variant = c.Card == TSummaryForm::scVariantNotes;
    if (variant)
      TSummaryForm::ShowVariantNotes(Window->ProjectForm());
    else
      TSummaryForm::ShowProjectNotes(Window->ProjectForm());
    QTextEdit* notes = variant ? f.VariantNotesEdit() : f.ProjectNotesEdit();
    notes->setFocus();
    QTest::keyClicks(notes, QString::fromLatin1(c.Typed));
    QTest::keyClick(notes, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(printed.size(), variant ? 2 : 3);
    const QString& doc = printed.back();
    EXPECT_EQ(doc.section(QLatin1Char('\n'), 0, 0), variant ? variantName : projectName) << c.Typed;
    EXPECT_TRUE(doc.contains(QString::fromLatin1(c.Typed))) << doc.toStdString();
    EXPECT_FALSE(doc.contains(QStringLiteral("6.00 kWp"))) << doc.toStdString();
  }
  // Ctrl+B on the project notes' whole text.
  QTextEdit* notes = f.ProjectNotesEdit();
  QTest::keyClick(notes, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(notes, Qt::Key_B, Qt::ControlModifier);
  QTextCursor at(notes->document());
  at.setPosition(3);
  EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
}

TEST(SummaryLinks, TheAddressUnderTheClickWithoutTheSentencesPunctuation) {
  const QString text = QStringLiteral("See https://example.org/roof. Or www.tarvik.test/a?b=1), then mail.");
  struct TLinkCase {
    int Pos;
    const char* Link;
  };
  for (const TLinkCase& c : {TLinkCase{0, ""}, TLinkCase{4, "https://example.org/roof"},
                             TLinkCase{27, "https://example.org/roof"}, TLinkCase{28, ""},
                             TLinkCase{33, "www.tarvik.test/a?b=1"}, TLinkCase{54, ""}, TLinkCase{60, ""}})
    EXPECT_EQ(TSummaryForm::LinkAt(text, c.Pos).toStdString(), c.Link) << c.Pos;
}

TEST_F(SummaryFormTest, AClickOnAnAddressInTheNotesOpensIt) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ", QStringLiteral("summary_links")));
  TSummaryForm& f = Shown();
  QString opened;
  f.OpenLink = [&opened](const QString& aUrl) { opened = aUrl; };
  TSummaryForm::ShowVariantNotes(Window->ProjectForm());
  QTest::keyClicks(f.VariantNotesEdit(), QStringLiteral("https://example.org/roof"));
  QTextCursor c = f.VariantNotesEdit()->textCursor();
  c.setPosition(10);
  const QPoint inside = f.VariantNotesEdit()->cursorRect(c).center();
  QTest::mouseClick(f.VariantNotesEdit()->viewport(), Qt::LeftButton, {}, inside);
  EXPECT_EQ(opened.toStdString(), "https://example.org/roof");
}

TEST_F(SummaryFormTest, AlwaysOpenPreferenceShowsTheSummaryWithTheNextProject) {
  if (!InitVar) GTEST_SKIP() << "no preferences loaded";
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ", QStringLiteral("summary_prefs")));
  TSummaryForm& f = Shown();
  QTest::mouseClick(f.AlwaysOpenCheck(), Qt::LeftButton, {}, QPoint(8, f.AlwaysOpenCheck()->height() / 2));
  EXPECT_TRUE(InitVar->AlwaysNotesAndSum);
  ASSERT_TRUE(Window->CloseProject());
  EXPECT_FALSE(TSummaryForm::IsVisible());
  ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_StandAlone.PRJ"))));
  EXPECT_TRUE(TSummaryForm::IsVisible());
  EXPECT_NE(SummaryText(*TSummaryForm::Instance()).find("Greensboro_StandAlone.VC0"), std::string::npos);
}

// The System overview buttons: hidden for a stand-alone system, shown for a grid system; a wrong entry stops the
// click; a click reads the entry back before the summary is shown of the variant so edited.
class SystemOverviewTest : public SummaryFormTest {};

TEST_F(SystemOverviewTest, ModuleLayoutEditor) {
  for (const char* project : {"Greensboro_StandAlone.PRJ", "Greensboro_Demo.PRJ"}) {
    SCOPED_TRACE(project);
    ASSERT_NO_FATAL_FAILURE(Open(project, QStringLiteral("overview_ml")));
    if (!Variant->ModuleLayout) Variant->ModuleLayout = std::make_unique<TModuleLayout>(Variant);
    TModuleLayoutForm dlg(Window.get(), *Variant);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    const bool grid = Variant->Systeme->SystemType == stGrid;
    EXPECT_EQ(dlg.SystemOverviewButton()->isVisible(), grid);
    if (!grid) {
      dlg.reject();
      continue;
    }
    tarvik_testing::RetypeEdit(dlg.Control<QLineEdit>(kMLSpacingXId), QStringLiteral("abc"));
    QTest::mouseClick(dlg.SystemOverviewButton(), Qt::LeftButton);
    EXPECT_FALSE(TSummaryForm::IsVisible());
    tarvik_testing::RetypeEdit(dlg.Control<QLineEdit>(kMLSpacingXId), QStringLiteral("0.35"));
    QTest::mouseClick(dlg.SystemOverviewButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(Variant->ModuleLayout->ModSpacingXDlg, 0.35);
    ASSERT_TRUE(TSummaryForm::IsVisible());
    EXPECT_NE(SummaryText(*TSummaryForm::Instance()).find("6.00 kWp"), std::string::npos);
    dlg.reject();
  }
}

TEST_F(SystemOverviewTest, UserNeedsDialog) {
  for (const char* project : {"Greensboro_StandAlone.PRJ", "Greensboro_Demo.PRJ"}) {
    SCOPED_TRACE(project);
    ASSERT_NO_FATAL_FAILURE(Open(project, QStringLiteral("overview_needs")));
    ASSERT_NE(Variant->UserNeeds, nullptr);
    const bool grid = Variant->Systeme->SystemType == stGrid;
    // A DC grid's summary names its user's needs: the comment typed shows there.
    if (grid) Variant->Systeme->SystemType = stDCGrid;
    // A constant load: its power's edit is on the page.
    Variant->UserNeeds->LoadType = ltConstant;
    TUserNeedsForm dlg(Window.get());
    dlg.SetNeeds(*Variant->UserNeeds);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_EQ(dlg.SystemOverviewButton()->isVisible(), grid);
    if (!grid) {
      dlg.reject();
      continue;
    }
    tarvik_testing::RetypeEdit(dlg.FixedLoadEdit(), QStringLiteral("abc"));
    QTest::mouseClick(dlg.SystemOverviewButton(), Qt::LeftButton);
    EXPECT_FALSE(TSummaryForm::IsVisible());
    tarvik_testing::RetypeEdit(dlg.FixedLoadEdit(), QStringLiteral("0"));
    tarvik_testing::RetypeEdit(dlg.CommentEdit(), QStringLiteral("Office loads"));
    QTest::mouseClick(dlg.SystemOverviewButton(), Qt::LeftButton);
    ASSERT_TRUE(TSummaryForm::IsVisible());
    EXPECT_NE(SummaryText(*TSummaryForm::Instance()).find("Office loads"), std::string::npos)
        << SummaryText(*TSummaryForm::Instance());
    dlg.reject();
  }
}

TEST_F(SystemOverviewTest, HorizonEditor) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ", QStringLiteral("overview_horizon")));
  if (!Variant->Horizon) Variant->Horizon = std::make_unique<TStoredHorizon>(Variant);
  THorizonForm dlg(Window.get());
  ASSERT_TRUE(dlg.Prepare(Variant->GetSiteEff(), *Variant->Horizon));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_TRUE(dlg.SystemOverviewButton()->isEnabled());
  QTest::mouseClick(dlg.SystemOverviewButton(), Qt::LeftButton);
  ASSERT_TRUE(TSummaryForm::IsVisible());
  EXPECT_NE(SummaryText(*TSummaryForm::Instance()).find(Variant->Comment), std::string::npos);
  dlg.reject();
}

// The results, economics, detailed losses and simulation windows, each a window of its own over the home window:
// their "System overview" shows the summary.
TEST_F(SystemOverviewTest, ResultsEconomicsLossesAndSimulationWindows) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ", QStringLiteral("overview_results")));
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<TFormAnc>()>>> dialogs = {
      {"results", [&] { return std::make_unique<TResultForm>(Window.get(), Window->Session(), false); }},
      {"economics", [&] { return std::make_unique<TEcoEvaluationForm>(Window.get(), *Variant); }},
      {"detailed losses", [&] { return std::make_unique<TDetailedLossesForm>(Window.get(), *Variant); }},
      {"simulation", [&] { return std::make_unique<TSimulationForm>(Window.get(), *Variant); }},
  };
  for (const auto& [name, make] : dialogs) {
    SCOPED_TRACE(name);
    if (TSummaryForm::Instance() != nullptr) TSummaryForm::Instance()->close();
    ASSERT_FALSE(TSummaryForm::IsVisible());
    std::unique_ptr<TFormAnc> dlg = make();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
    auto* btn = dlg->findChild<QPushButton*>(QStringLiteral("SystemOverviewBtn"));
    ASSERT_NE(btn, nullptr);
    ASSERT_TRUE(btn->isVisible());
    QTest::mouseClick(btn, Qt::LeftButton);
    ASSERT_TRUE(TSummaryForm::IsVisible());
    EXPECT_NE(SummaryText(*TSummaryForm::Instance()).find(Variant->Comment), std::string::npos);
    dlg->reject();
  }
}

TEST_F(SystemOverviewTest, FromAModalDialogTheWindowStandsOverItUntilItCloses) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ", QStringLiteral("overview_modal")));
  auto dlg = std::make_unique<TUserNeedsForm>(Window.get());
  dlg->SetNeeds(*Variant->UserNeeds);
  dlg->setWindowModality(Qt::ApplicationModal);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
  TSummaryForm::ShowSummary(dlg.get());
  TSummaryForm* f = TSummaryForm::Instance();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->HostWindow(), dlg.get());
  ASSERT_NE(f->windowHandle(), nullptr);
  EXPECT_EQ(f->windowHandle()->transientParent(), dlg->windowHandle());
  // Closed and gone, the dialog leaves the window beside the dashboard, still shown.
  dlg->reject();
  dlg.reset();
  ASSERT_EQ(TSummaryForm::Instance(), f);
  EXPECT_EQ(f->HostWindow(), Window.get());
  EXPECT_TRUE(f->isVisible());
}

}  // namespace
}  // namespace tarvik::ui
