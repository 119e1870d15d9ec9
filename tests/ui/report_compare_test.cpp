// The report preview of the demo variant, reached as a user does (the dashboard's Report button, OK in the report
// options): compared with another variant of the project chosen in the variant selection dialog, both reports side
// by side and kept on the same section, the differences highlighted and not; a variant that cannot be read leaves
// the comparison off with its reason; the report options opened from the preview make the report again with what
// was typed, in the same window; the simulation's warnings listed beside the pages, copied and hidden.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "base/environment/analytics.h"

#include "common/test_paths.h"
#include "project/project/project.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "site/geo_site.h"
#include "util/files/clipboard_str.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/button_row.h"
#include "ui/project/project_form.h"
#include "ui/report/report_options_form.h"
#include "ui/report/report_preview_form.h"
#include "ui/shell/main_window.h"
#include "ui/simulation/result_export_form.h"
#include "ui/simulation/variant_selection_form.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// Runs aAct once on the window of type W once it is the modal window on top (polled: it opens within a nested
// loop; a window of that type already open below it is not the one meant).
template <class W>
void WhenShown(const std::function<void(W&)>& aAct, bool* bSeen = nullptr) {
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, aAct, bSeen] {
    auto* found = dynamic_cast<W*>(QApplication::activeModalWidget());
    if (found == nullptr || !found->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    if (bSeen != nullptr) *bSeen = true;
    aAct(*found);
  });
  poll->start();
}

QString PdfText(const QString& aPath) {
  QPdfDocument doc;
  if (doc.load(aPath) != QPdfDocument::Error::None) return {};
  QString all;
  for (int i = 0; i < doc.pageCount(); ++i) all += doc.getAllText(i).text();
  return all;
}

class ReportCompareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("report_compare_demo")).toStdString();
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("report_compare_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QString::fromStdString((Projects / "Greensboro_Demo.PRJ").string())));
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }

  // The dashboard's Report button, OK in the report options unchanged, then aAct in the preview it shows.
  void InPreview(const std::function<void(TReportPreviewForm&)>& aAct) {
    bool options = false, preview = false;
    WhenShown<TReportOptionsForm>(
        [&](TReportOptionsForm& dlg) {
          ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.FormReady(); }));
          WhenShown<TReportPreviewForm>(
              [&](TReportPreviewForm& p) {
                aAct(p);
                p.close();
              },
              &preview);
          tarvik_testing::Press(dlg.ButtonRow()->OkButton());
        },
        &options);
    tarvik_testing::Press(Window->ProjectForm()->findChild<QPushButton*>(QStringLiteral("reportButton")));
    EXPECT_TRUE(options);
    EXPECT_TRUE(preview);
  }

  fs::path Projects;
  std::unique_ptr<TMainWindow> Window;
};

// The preview's Export opens the export of the variant's results (a window of the simulation folder, above it).
TEST_F(ReportCompareTest, ExportOpensTheResultExportOfTheVariant) {
  bool exported = false;
  InPreview([&](TReportPreviewForm& p) {
    ASSERT_TRUE(p.ExportButton()->isVisible());
    WhenShown<TResultExportForm>([](TResultExportForm& dlg) { dlg.reject(); }, &exported);
    tarvik_testing::Press(p.ExportButton());
  });
  EXPECT_TRUE(exported);
}

TEST_F(ReportCompareTest, AnotherVariantChosenIsShownBesideAndKeptOnTheSameSection) {
  InPreview([&](TReportPreviewForm& p) {
    ASSERT_GT(p.PageCount(), 3);
    EXPECT_FALSE(p.HighlightButton()->isVisible());
    // The user chooses the project's variant VC2 in the selection dialog.
    bool chosen = false;
    WhenShown<TVariantSelectionForm>(
        [&](TVariantSelectionForm& dlg) {
          QTreeWidget* tree = dlg.Tree();
          ASSERT_GT(tree->topLevelItemCount(), 0);
          QTreeWidgetItem* demo = tree->topLevelItem(0);
          ASSERT_EQ(demo->text(0), QStringLiteral("Greensboro_Demo"));
          QTreeWidgetItem* vc2 = nullptr;
          for (int i = 0; i < demo->childCount(); ++i)
            if (demo->child(i)->text(0).startsWith(QStringLiteral("VC2"))) vc2 = demo->child(i);
          ASSERT_NE(vc2, nullptr);
          tree->setCurrentItem(vc2);
          tarvik_testing::Press(dlg.ButtonRow()->OkButton());
        },
        &chosen);
    // Usage statistics on: the comparison made is recorded.
    SetGlobalAnalytics(std::make_unique<TAnalytics>(TAnalyticsSettings{"", "", "u", "1.0.0"}));
    tarvik_testing::Press(p.CompareButton());
    const std::string session = GlobalAnalytics()->SessionJson();
    SetGlobalAnalytics(nullptr);
    EXPECT_NE(session.find("\"category\":\"Report\",\"action\":\"Report_Compare\""), std::string::npos) << session;
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(p.Comparing());
    EXPECT_TRUE(p.CompareButton()->isChecked());
    EXPECT_GT(p.ComparedDocument().PageCount, 3);
    EXPECT_FALSE(p.RenderComparedPage(1).isNull());
    auto* cmpView = p.findChild<QLabel*>(QStringLiteral("CompareViewer"));
    ASSERT_NE(cmpView, nullptr);
    EXPECT_TRUE(cmpView->isVisible());
    // Highlighted at first; the user turns it off and on again, the compared report stays on its page.
    EXPECT_TRUE(p.Highlighting());
    tarvik_testing::Press(p.NextButton());
    const int c = p.Navigator()->ComparedPage();
    tarvik_testing::Press(p.HighlightButton());
    EXPECT_FALSE(p.Highlighting());
    EXPECT_EQ(p.Navigator()->ComparedPage(), c);
    tarvik_testing::Press(p.HighlightButton());
    EXPECT_TRUE(p.Highlighting());
    // Page after page the two viewers show the same section, or the notice covers the page whose section the
    // other report lacks (the two variants' reports differ in their sections: one has economics, the other not).
    tarvik_testing::Press(p.FirstButton());
    int notices = 0, same = 0;
    for (int step = 0; step < 40 && p.NextButton()->isEnabled(); ++step) {
      const TPdfBookmark a = BookmarkOfPage(p.Document(), p.Navigator()->MainPage());
      const TPdfBookmark b = BookmarkOfPage(p.ComparedDocument(), p.Navigator()->ComparedPage());
      if (a.Title == b.Title) {
        ++same;
        EXPECT_EQ(p.Navigator()->SectionNotice(), TSectionNotice::snHidden) << a.Title;
      } else if (p.Navigator()->SectionNotice() != TSectionNotice::snHidden) {
        ++notices;
        // The section lacking in the other report is the one covered.
        const bool mainLacking = PageOfBookmark(p.Document(), b) == 0;
        const bool cmpLacking = PageOfBookmark(p.ComparedDocument(), a) == 0;
        EXPECT_TRUE(mainLacking || cmpLacking) << a.Title << " / " << b.Title;
      }
      tarvik_testing::Press(p.NextButton());
    }
    EXPECT_GT(same, 3);
    EXPECT_GT(notices, 0);
    EXPECT_EQ(p.Navigator()->MainPage(), p.PageCount());
    EXPECT_EQ(p.Navigator()->ComparedPage(), p.ComparedDocument().PageCount);
    // Off again: the compared report goes, two pages come back.
    tarvik_testing::Press(p.CompareButton());
    EXPECT_FALSE(p.Comparing());
    EXPECT_FALSE(cmpView->isVisible());
    EXPECT_FALSE(p.HighlightButton()->isVisible());
  });
}

TEST_F(ReportCompareTest, AVariantThatCannotBeReadLeavesTheComparisonOff) {
  // A variant file without its project beside it.
  fs::copy_file(Projects / "Greensboro_Demo.VC0", Projects / "Orphan.VC0");
  tarvik_testing::TMessageHook messages;
  InPreview([&](TReportPreviewForm& p) {
    p.ChooseComparedVariant = [&] { return (Projects / "Orphan.VC0").string(); };
    messages.Clear();
    tarvik_testing::Press(p.CompareButton());
    EXPECT_FALSE(p.Comparing());
    EXPECT_FALSE(p.CompareButton()->isChecked());
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.LastText().contains(QStringLiteral("Orphan.VC0"))) << messages.Texts();
    // Choosing nothing changes nothing.
    p.ChooseComparedVariant = [] { return std::string(); };
    tarvik_testing::Press(p.CompareButton());
    EXPECT_FALSE(p.Comparing());
    EXPECT_EQ(messages.Count(), 1);
  });
}

TEST_F(ReportCompareTest, ReportOptionsFromThePreviewMakeTheReportAgainInIt) {
  InPreview([&](TReportPreviewForm& p) {
    const QString before = p.ShownFile();
    EXPECT_FALSE(PdfText(before).contains(QStringLiteral("Harbour Solar Cooperative")));
    bool seen = false;
    WhenShown<TReportOptionsForm>(
        [&](TReportOptionsForm& dlg) {
          ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.FormReady(); }));
          dlg.Pages()->setCurrentIndex(0);
          tarvik_testing::Press(dlg, QStringLiteral("firstLineCustom"));
          tarvik_testing::Type(dlg.findChild<QLineEdit*>(QStringLiteral("firstLineEdit")),
                               QStringLiteral("Harbour Solar Cooperative"));
          tarvik_testing::Press(dlg.ButtonRow()->OkButton());
        },
        &seen);
    tarvik_testing::Press(p.SettingsButton());
    ASSERT_TRUE(seen);
    EXPECT_TRUE(p.isVisible());  // the same window shows it
    EXPECT_NE(p.ShownFile(), before);
    EXPECT_TRUE(PdfText(p.ShownFile()).contains(QStringLiteral("Harbour Solar Cooperative")));
    EXPECT_EQ(p.Navigator()->MainPage(), 1);
    EXPECT_TRUE(p.ReportChanged());
    // The cover page button opens the options on their cover page; Cancel there keeps the report shown.
    const QString shown = p.ShownFile();
    bool cover = false;
    WhenShown<TReportOptionsForm>(
        [&](TReportOptionsForm& dlg) {
          ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.FormReady(); }));
          EXPECT_EQ(dlg.Pages()->currentIndex(), 2);
          dlg.reject();
        },
        &cover);
    tarvik_testing::Press(p.CoverPageButton());
    EXPECT_TRUE(cover);
    EXPECT_EQ(p.ShownFile(), shown);
  });
  EXPECT_EQ(Window->Session().Project()->PrintSettings.FirstCommentDisplay, 2);
  EXPECT_TRUE(Window->Session().Modified());
}

// The preview's cover page button on a report printed without its cover: the options open on the cover page and,
// after OK, the report is made again with the cover as its first page, the project's settings keeping it on.
TEST_F(ReportCompareTest, TheCoverPageButtonPutsTheCoverOnTheReport) {
  Window->Session().Project()->PrintSettings.PrintCoverPage = false;
  InPreview([&](TReportPreviewForm& p) {
    const int pagesBefore = p.PageCount();
    bool cover = false;
    WhenShown<TReportOptionsForm>(
        [&](TReportOptionsForm& dlg) {
          ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.FormReady(); }));
          EXPECT_EQ(dlg.Pages()->currentIndex(), 2);
          EXPECT_TRUE(dlg.Session().Work.Settings.PrintCoverPage);
          tarvik_testing::Press(dlg.ButtonRow()->OkButton());
        },
        &cover);
    tarvik_testing::Press(p.CoverPageButton());
    ASSERT_TRUE(cover);
    EXPECT_EQ(p.PageCount(), pagesBefore + 1);
  });
  EXPECT_TRUE(Window->Session().Project()->PrintSettings.PrintCoverPage);
}

// A report of a variant whose run met one warning at its start and one at an hour: both listed in the side panel,
// copied to the clipboard with the variant's header, the panel hidden on request; a variant without any shows none.
TEST(ReportPreviewWarnings, TheSimulationsWarningsAreListedCopiedAndHidden) {
  tarvik_testing::EnsureUiApp();
  TGeoSite site;
  ASSERT_EQ(site.ReadObjet((fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Sites/Greensboro_USA.SIT").string()), 0);
  const std::unique_ptr<IPrintable> printable = MakeObjectPrint(site);
  ASSERT_TRUE(printable);
  TPrint print("Greensboro_USA");
  print.SetPrintObject(printable.get(), printable->GetPrintOptions());
  TVCalcul variant;
  variant.Comment = "Carport";
  tErrorRec start;
  start.SetError(efGEN_Error, {}, "The meteo file holds 360 days only");
  start.IValue = 0;
  variant.ErrorList.Add(start);
  tErrorRec hour;
  hour.SetError(efGEN_Error, {}, "Inverter input above its maximum voltage");
  hour.DateVal = TDate{19, 7, 14, 13, 0, 0};
  variant.ErrorList.Add(hour);

  TReportPreviewForm p;
  ASSERT_TRUE(p.ShowReport(print, &variant));
  p.ShowOnScreen();
  EXPECT_TRUE(p.WarningsPanel()->isVisible());
  const QString text = p.WarningsText()->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("The meteo file holds 360 days only"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("14/07/19 13:00:   Error: Inverter input above its maximum voltage"))) << text.toStdString();
  EXPECT_LT(text.indexOf(QStringLiteral("360 days")), text.indexOf(QStringLiteral("Inverter input")));
  // A record's message is bold, an hourly record regular, a section heading blue.
  auto formatOf = [&](const QString& aPart) {
    const QTextBlock b = p.WarningsText()->document()->find(aPart).block();
    return b.begin().fragment().charFormat();
  };
  EXPECT_TRUE(formatOf(QStringLiteral("360 days")).font().bold());
  EXPECT_FALSE(formatOf(QStringLiteral("Inverter input")).font().bold());
  EXPECT_EQ(formatOf(QStringLiteral("*** ")).foreground().color(), QColor(0, 0, 255));
  // At 8 points, black on white.
  EXPECT_EQ(formatOf(QStringLiteral("360 days")).font().pointSizeF(), 8.0);
  EXPECT_EQ(formatOf(QStringLiteral("Inverter input")).foreground().color(), QColor(0, 0, 0));
  EXPECT_EQ(p.WarningsText()->palette().color(QPalette::Base), QColor(Qt::white));
  WriteToClipB("something else", 100);
  tarvik_testing::Press(*p.WarningsPanel(), QStringLiteral("SimulErrCopyBtn"));
  const std::string copied = ReadFromClipB(100000, false);
  EXPECT_NE(copied.find("Carport"), std::string::npos) << copied;
  EXPECT_NE(copied.find("Inverter input above its maximum voltage"), std::string::npos) << copied;
  tarvik_testing::Press(*p.WarningsPanel(), QStringLiteral("SimulErrCloseBtn"));
  EXPECT_FALSE(p.WarningsPanel()->isVisible());
  p.close();

  TVCalcul clean;
  TReportPreviewForm q;
  ASSERT_TRUE(q.ShowReport(print, &clean));
  q.ShowOnScreen();
  EXPECT_FALSE(q.WarningsPanel()->isVisible());
  // A report of no variant offers neither the report options nor the comparison.
  EXPECT_FALSE(q.SettingsButton()->isVisible());
  EXPECT_FALSE(q.CompareButton()->isVisible());
  q.close();
}

}  // namespace
}  // namespace tarvik::ui
