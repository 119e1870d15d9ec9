// The report preview over a written PDF file: its pages rendered by the toolkit's PDF library (a page drawn dark
// renders dark, a blank one white), navigation by the preview's rules (first, next, last, page buttons, two
// pages), zoom steps, and a file that is no PDF refused with its reason; the file sent to a printer and to the
// clipboard.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <QPainter>
#include <QPdfWriter>
#include <QClipboard>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QPrinter>
#include <QProgressDialog>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QToolButton>

#include "base/environment/init_var.h"
#include "common/test_paths.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/help_window.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "site/geo_site.h"
#include "ui/framework/window_openers.h"
#include "ui/report/report_output.h"
#include "ui/report/report_preview_form.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "util/files/file_ops.h"
#include "ui_test_app.h"

namespace tarvik {
namespace {

// Three A4 pages; the second one black all over.
QString WriteThreePages(const QString& aFolder) {
  const QString path = aFolder + QStringLiteral("/three.pdf");
  QPdfWriter w(path);
  w.setPageSize(QPageSize(QPageSize::A4));
  w.setResolution(72);
  QPainter p(&w);
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) w.newPage();
    if (page == 2) p.fillRect(QRect(0, 0, w.width(), w.height()), Qt::black);
    else p.drawText(QPoint(50, 50), QStringLiteral("Page %1").arg(page));
  }
  p.end();
  return path;
}

double MeanGrey(const QImage& aImage) {
  double s = 0;
  for (int y = 0; y < aImage.height(); y += 4)
    for (int x = 0; x < aImage.width(); x += 4) s += qGray(aImage.pixel(x, y));
  return s / ((aImage.height() + 3) / 4) / ((aImage.width() + 3) / 4);
}

// A report that cannot be printed says why and names its file, in a box titled by the report and in the log.
TEST(ReportPreview, APrintThatFailsSaysWhyAndNamesTheFile) {
  tarvik_testing::EnsureUiApp();
  const QString path = WriteThreePages(tarvik_testing::UiTestFolder(QStringLiteral("report_preview_print_failed")));
  TReportPreviewForm f;
  ASSERT_TRUE(f.OpenPdf(path));
  f.show();
  ASSERT_TRUE(QFile::remove(path));  // gone since it was shown
  tarvik_testing::TMessageHook messages;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f, QStringLiteral("PreviewPrintBtn")));
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_EQ(messages.Messages()[0].Caption, QStringLiteral("TPrint"));
  EXPECT_TRUE(messages.Messages()[0].Text.endsWith(QLatin1Char(' ') + QFileInfo(path).fileName()))
      << messages.Messages()[0].Text.toStdString();
}

// A picture of the report that cannot be read is told once, with its path, however often the report is written.
TEST(ReportPreview, APictureThatCannotBeReadIsToldOnce) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("report_preview_broken_logo"));
  const std::string broken = (std::filesystem::path(folder.toStdString()) / "logo.png").string();
  std::ofstream(broken) << "not a picture";
  TPrint p;
  p.Settings.HeaderShowLogo = true;
  p.HeaderLogoFile = broken;
  TReportPreviewForm f;
  tarvik_testing::TMessageHook messages;
  QString why;
  ASSERT_TRUE(f.ShowReport(p, nullptr, &why)) << why.toStdString();
  ASSERT_TRUE(f.ShowReport(p, nullptr, &why)) << why.toStdString();
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_EQ(messages.Messages()[0].Caption, QString::fromStdString(T("Error")));
  // The header's logo is a file of the user's data folder: told so, with its path.
  EXPECT_EQ(messages.Messages()[0].Text,
            QString::fromStdString(T("MissingCorruptFilesInWKS", {WrapPathAtDelimiters(broken, 60)})));
}

// The caption names a variant's report; the compared scene's drawing is the 3D editor's, and a drawing that fails
// gives no picture (logged) rather than leaving the preview.
TEST(ReportPreview, CaptionNamesTheVariantAndTheSceneDrawingFallsBackToNone) {
  tarvik_testing::EnsureUiApp();
  TReportPreviewForm f;
  EXPECT_EQ(f.windowTitle().toStdString(), T("Preview"));
  f.SetCaptionFile(QStringLiteral("three.pdf"));  // a file opened on its own
  EXPECT_EQ(f.windowTitle().toStdString(), T("Preview") + " - three.pdf");
  TVCalcul v;
  v.NomF = "Demo.VC3";
  v.Comment = "Roof east";
  f.SetVariant(&v, 0);
  EXPECT_EQ(f.windowTitle().toStdString(), T("Preview") + " - VC3 Roof east");
  const ui::TWindowOpeners saved = ui::WindowOpeners();
  ui::TWindowOpeners o = saved;
  o.ScenePicture = [](QWidget*, const TShdScene&, int aWidth, int aHeight, int) {
    TBitmap b;
    b.Width = aWidth, b.Height = aHeight;
    return b;
  };
  ui::SetWindowOpeners(o);
  TShdScene scene;
  EXPECT_EQ(f.OnPrintShadingsRDP(&f, scene, 40, 20, 96).Width, 40);
  o.ScenePicture = [](QWidget*, const TShdScene&, int, int, int) -> TBitmap { throw std::runtime_error("no view"); };
  ui::SetWindowOpeners(o);
  ASSERT_TRUE(GlobalLogExists());
  WithGlobalLog([](TLogFile& aLog) { aLog.NLines = 0; });  // earlier tests may have filled it to its line limit
  std::ifstream log(GlobalLogFileName());
  log.seekg(0, std::ios::end);  // only what the failed drawing writes
  EXPECT_TRUE(f.OnPrintShadingsRDP(&f, scene, 40, 20, 96).Empty());
  log.clear();
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  const size_t at = text.find("no view");
  ASSERT_NE(at, std::string::npos) << text;
  const std::string line = text.substr(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at));
  // The log's columns are cut to their widths.
  std::string cls = "TPrintPreviewForm", method = "OnPrintShadingsRDP";
  WithGlobalLog([&](TLogFile& aLog) {
    if (aLog.NCContext1 > 0 && cls.size() > static_cast<size_t>(aLog.NCContext1)) cls.resize(static_cast<size_t>(aLog.NCContext1));
    if (aLog.NCContext2 > 0 && method.size() > static_cast<size_t>(aLog.NCContext2))
      method.resize(static_cast<size_t>(aLog.NCContext2));
  });
  EXPECT_NE(line.find(cls), std::string::npos) << line;
  EXPECT_NE(line.find(method), std::string::npos) << line;
  ui::SetWindowOpeners(saved);
}

// The export of a variant's report takes the report's energy unit and its decimals of percentages.
TEST(ReportPreview, TheExportTakesTheReportsUnitAndPercentDecimals) {
  tarvik_testing::EnsureUiApp();
  TPrint p;
  p.Settings.PCNDec = 3;
  p.Settings.EnergyUnit = uiMWh;
  TReportPreviewForm f;
  QString why;
  ASSERT_TRUE(f.ShowReport(p, nullptr, &why)) << why.toStdString();
  TVCalcul v;
  v.NomF = "Demo.VC3";
  f.SetVariant(&v, uiMWh);
  const ui::TWindowOpeners saved = ui::WindowOpeners();
  ui::TWindowOpeners o = saved;
  int decimals = -2;
  tUnitIdent unit = uiNone;
  o.ResultExport = [&](QWidget*, TVCalcul&, tUnitIdent aUnit, int aDecimals) { unit = aUnit, decimals = aDecimals; };
  ui::SetWindowOpeners(o);
  f.show();
  auto* button = f.findChild<QToolButton*>(QStringLiteral("PreviewExportBtn"));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  ui::SetWindowOpeners(saved);
  EXPECT_EQ(decimals, 3);
  EXPECT_EQ(unit, uiMWh);
}

TEST(ReportPreview, PagesRenderedAndNavigated) {
  tarvik_testing::EnsureUiApp();
  const QString path = WriteThreePages(tarvik_testing::UiTestFolder(QStringLiteral("report_preview")));
  TReportPreviewForm f;
  QString why;
  ASSERT_TRUE(f.OpenPdf(path, &why)) << why.toStdString();
  EXPECT_EQ(f.PageCount(), 3);
  const QImage first = f.RenderPage(1);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.width(), f.PageWidth());
  EXPECT_NEAR(static_cast<double>(first.height()) / first.width(), 297.0 / 210.0, 0.01);
  EXPECT_GT(MeanGrey(first), 240);
  EXPECT_LT(MeanGrey(f.RenderPage(2)), 20);
  EXPECT_TRUE(f.RenderPage(4).isNull());
  f.NextPage();
  EXPECT_EQ(f.Navigator()->MainPage(), 2);
  f.LastPage();
  EXPECT_EQ(f.Navigator()->MainPage(), 3);
  f.GoToPage(7);  // beyond the document: nothing changes
  EXPECT_EQ(f.Navigator()->MainPage(), 3);
  EXPECT_TRUE(f.FirstButton()->isEnabled());
  EXPECT_FALSE(f.LastButton()->isEnabled());
  f.FirstPage();
  EXPECT_FALSE(f.FirstButton()->isEnabled());
  EXPECT_TRUE(f.LastButton()->isEnabled());
  f.SetTwoPages(true);
  EXPECT_EQ(f.Navigator()->RightPage(), 2);
  const int w = f.PageWidth();
  f.ZoomIn();
  EXPECT_EQ(f.PageWidth(), ZoomInWidth(w));
  EXPECT_EQ(f.RenderPage(1).width(), ZoomInWidth(w));
}

// A report shown again keeps its page; one that has fewer pages now shows its last.
TEST(ReportPreview, AReloadedReportKeepsThePageShown) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("report_preview_reload"));
  const QString three = WriteThreePages(folder);
  const QString one = folder + QStringLiteral("/one.pdf");
  {
    QPdfWriter w(one);
    QPainter p(&w);
    p.drawText(QPoint(50, 50), QStringLiteral("Page 1"));
  }
  TReportPreviewForm f;
  ASSERT_TRUE(f.OpenPdf(three));
  f.GoToPage(2);
  ASSERT_TRUE(f.OpenPdf(three));
  EXPECT_EQ(f.Navigator()->MainPage(), 2);
  ASSERT_TRUE(f.OpenPdf(one));
  EXPECT_EQ(f.Navigator()->MainPage(), 1);
}

// The pages as a user turns and sizes them: Page Down, End, Home and Up; the page number asked and gone to (a page
// out of the document, or the one shown, changes nothing); Ctrl and the wheel zoom; the wheel at a page's end turns
// to the next page's top, and within the page it scrolls; the middle button drags the page; fit width leaves room for the scroll bar, fit height
// makes the whole A4 page (210 by 297) seen, nothing to scroll, and follows the window.
TEST(ReportPreview, KeysWheelPageNumberAndFitTurnAndSizeThePages) {
  tarvik_testing::EnsureUiApp();
  const QString path = WriteThreePages(tarvik_testing::UiTestFolder(QStringLiteral("report_preview_keys")));
  TReportPreviewForm f;
  ASSERT_TRUE(f.OpenPdf(path));
  f.resize(900, 700);
  f.show();
  f.activateWindow();
  QTRY_VERIFY(f.isActiveWindow());
  const auto page = [&f] { return f.Navigator()->MainPage(); };
  QTest::keyClick(&f, Qt::Key_PageDown);
  EXPECT_EQ(page(), 2);
  QTest::keyClick(&f, Qt::Key_End);
  EXPECT_EQ(page(), 3);
  QTest::keyClick(&f, Qt::Key_Home);
  EXPECT_EQ(page(), 1);
  QTest::keyClick(&f, Qt::Key_PageUp);
  EXPECT_EQ(page(), 1);

  EXPECT_EQ(f.PageNumberButton()->text(), QStringLiteral("Page 1 of 3"));
  for (const auto& [answer, expected] : {std::pair{3, 3}, std::pair{0, 3}, std::pair{9, 3}, std::pair{2, 2}}) {
    f.AskPageNumber = [answer = answer](int, int aCount) {
      EXPECT_EQ(aCount, 3);
      return answer;
    };
    tarvik_testing::Press(f.PageNumberButton());
    EXPECT_EQ(page(), expected) << answer;
  }
  EXPECT_EQ(f.PageNumberButton()->text(), QStringLiteral("Page 2 of 3"));

  QWidget* area = f.PageArea()->viewport();
  const auto wheel = [area](int aDelta, Qt::KeyboardModifiers aKeys) {
    const QPointF at(area->width() / 2.0, area->height() / 2.0);
    QWheelEvent e(at, area->mapToGlobal(at), QPoint(), QPoint(0, aDelta), Qt::NoButton, aKeys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &e);
  };
  const int w = f.PageWidth();
  wheel(120, Qt::ControlModifier);
  EXPECT_EQ(f.PageWidth(), ZoomInWidth(w));
  wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(f.PageWidth(), w);

  // A page taller than the area: within it the wheel scrolls; at its end it turns the page, back at the top.
  // Fitted to the width from a page that needed no scroll bar: the bar that comes finds its room.
  f.FitHeight();
  QApplication::processEvents();
  ASSERT_EQ(f.PageArea()->verticalScrollBar()->maximum(), 0);
  f.FitWidth();
  QApplication::processEvents();
  // As wide as the area, the vertical scroll bar's room (18 pixels) and the margins left.
  EXPECT_LE(f.PageWidth(), area->width() - 18);
  EXPECT_GE(f.PageWidth(), area->width() - 18 - 40);
  EXPECT_EQ(f.PageArea()->horizontalScrollBar()->maximum(), 0);
  QScrollBar* bar = f.PageArea()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(0);
  wheel(-120, Qt::NoModifier);
  EXPECT_EQ(page(), 2);
  EXPECT_GT(bar->value(), 0);
  bar->setValue(bar->maximum());
  wheel(-120, Qt::NoModifier);
  EXPECT_EQ(page(), 3);
  EXPECT_EQ(bar->value(), 0);
  wheel(120, Qt::NoModifier);
  EXPECT_EQ(page(), 2);

  // The middle button drags the page: 100 pixels up shows 100 pixels lower.
  bar->setValue(0);
  const QPoint from(area->width() / 2, area->height() / 2);
  QTest::mousePress(area, Qt::MiddleButton, {}, from);
  QTest::mouseMove(area, from - QPoint(0, 100));
  QTest::mouseRelease(area, Qt::MiddleButton, {}, from - QPoint(0, 100));
  EXPECT_EQ(bar->value(), 100);
  QTest::mouseMove(area, from);  // released: moving no longer drags
  EXPECT_EQ(bar->value(), 100);

  // Fit height: the whole page in sight, its shape kept, nothing left to scroll; so after a resize too.
  tarvik_testing::Press(f.FitHeightButton());
  QApplication::processEvents();
  const auto fitsHeight = [&f, area, bar] {
    const QImage p = f.RenderPage(1);
    return std::abs(p.width() * 297.0 / 210.0 - p.height()) <= 1.5 && p.height() <= area->height() &&
           p.height() >= area->height() - 40 && bar->maximum() == 0;
  };
  QTRY_VERIFY(fitsHeight());
  const int tall = f.PageWidth();
  f.resize(900, 600);
  QTRY_VERIFY(f.PageWidth() < tall && fitsHeight());
  // Two pages side by side on a window wider than high, as a laptop's: fitted to the height, both stand whole,
  // none pushed out of sight on the right.
  f.resize(1100, 700);
  f.SetTwoPages(true);
  tarvik_testing::Press(f.FitHeightButton());
  QApplication::processEvents();
  QTRY_COMPARE(f.PageArea()->horizontalScrollBar()->maximum(), 0);
  EXPECT_LE(2 * f.PageWidth(), area->width());
  f.close();
}

// Save PDF before any PDF was saved opens in the open project's folder (where its files are), not the home folder.
TEST(ReportPreview, TheFirstSavePdfOpensInTheProjectsFolder) {
  tarvik_testing::EnsureUiApp();
  ASSERT_TRUE(InitVar);
  const std::string kept = InitVar->PDFSavePath;
  InitVar->PDFSavePath.clear();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("report_preview_first_save"));
  ui::TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("report_preview_first_save_admin")));
  window.ProjectForm()->Tell = [](const QString&) {};
  ASSERT_TRUE(window.OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  const QString path = WriteThreePages(tarvik_testing::UiTestFolder(QStringLiteral("report_preview_first_save_pdf")));
  TReportPreviewForm f;
  ASSERT_TRUE(f.OpenPdf(path));
  QString proposed;
  f.ChooseSaveFile = [&](const QString& aProposed) {
    proposed = aProposed;
    return QString();
  };
  QTest::mouseClick(f.SaveAsButton(), Qt::LeftButton);
  EXPECT_EQ(QFileInfo(proposed).absoluteDir().canonicalPath(), QDir(projects).canonicalPath()) << proposed.toStdString();
  EXPECT_EQ(QFileInfo(proposed).fileName(), QFileInfo(path).fileName());
  InitVar->PDFSavePath = kept;
}

// F1 in the preview opens the preview's page of the help (a page not installed is said, its file named in the
// box's details).
TEST(ReportPreview, F1OpensThePreviewsHelpPage) {
  tarvik_testing::EnsureUiApp();
  const QString path = WriteThreePages(tarvik_testing::UiTestFolder(QStringLiteral("report_preview_help")));
  TReportPreviewForm f;
  ASSERT_TRUE(f.OpenPdf(path));
  tarvik_testing::TMessageHook hook;
  if (ui::THelpWindow::Existing() != nullptr) ui::THelpWindow::Instance().close();
  QTest::keyClick(&f, Qt::Key_F1);
  const bool opened =
      hook.Count() == 0 ? ui::THelpWindow::Existing() != nullptr && ui::THelpWindow::Instance().Topic() == kReportPreviewHelpTopic
                        : hook.Messages()[0].Details.contains(QStringLiteral("/%1.html").arg(kReportPreviewHelpTopic));
  EXPECT_TRUE(opened) << (hook.Count() > 0 ? hook.Messages()[0].Details.toStdString() : std::string());
  if (ui::THelpWindow::Existing() != nullptr) ui::THelpWindow::Instance().close();
}

// Save PDF through its button: the shown file written whole under the name chosen (".pdf" added), the folder
// remembered for the next save and offered; the shown file itself is refused and stays as it was; calling the
// chooser off writes nothing.
TEST(ReportPreview, SavePdfWritesTheShownFileUnderTheChosenName) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("report_preview_save"));
  const QString path = WriteThreePages(folder);
  QFile shown(path);
  ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
  const QByteArray bytes = shown.readAll();
  shown.close();
  TReportPreviewForm f;
  ASSERT_TRUE(f.OpenPdf(path));
  ASSERT_TRUE(f.SaveAsButton()->isEnabled());
  tarvik_testing::TMessageHook hook;
  hook.Default = false;  // no folder opened
  QString proposed;
  QString answer = folder + QStringLiteral("/saved/../copy");
  QDir(folder).mkpath(QStringLiteral("saved"));
  f.ChooseSaveFile = [&](const QString& aProposed) {
    proposed = aProposed;
    return answer;
  };
  // A file of that name is there already: replaced whole.
  QFile old(folder + QStringLiteral("/copy.pdf"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(QByteArray(100000, 'x'));
  old.close();
  QTest::mouseClick(f.SaveAsButton(), Qt::LeftButton);
  EXPECT_TRUE(proposed.endsWith(QStringLiteral("three.pdf")));
  QFile copy(folder + QStringLiteral("/copy.pdf"));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), bytes);
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.Messages()[0].Kind, ui::tUiMessageKind::Ask);
  ASSERT_TRUE(InitVar);
  EXPECT_EQ(QDir(QString::fromStdString(InitVar->PDFSavePath)).canonicalPath(), QDir(folder).canonicalPath());
  // Onto the shown file: refused and told, the file as it was.
  answer = path;
  QTest::mouseClick(f.SaveAsButton(), Qt::LeftButton);
  ASSERT_EQ(hook.Count(), 2);
  EXPECT_EQ(hook.Messages()[1].Kind, ui::tUiMessageKind::Tell);
  ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
  EXPECT_EQ(shown.readAll(), bytes);
  shown.close();
  // Called off: nothing.
  answer.clear();
  QTest::mouseClick(f.SaveAsButton(), Qt::LeftButton);
  EXPECT_EQ(hook.Count(), 2);
  // Yes to the offer: the folder goes to the program's folder opener (the file manager), nowhere else.
  std::vector<std::string> opened;
  SetFolderOpener([&opened](const std::string& aFolder) {
    opened.push_back(aFolder);
    return true;
  });
  hook.Default = true;
  answer = folder + QStringLiteral("/saved/again");
  QTest::mouseClick(f.SaveAsButton(), Qt::LeftButton);
  SetFolderOpener(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(QDir(QString::fromStdString(opened[0])).canonicalPath(), QDir(folder + QStringLiteral("/saved")).canonicalPath());
}

// The print without preview: the document written as a PDF file of its own, that file handed to the printer
// dialog and gone with its folder afterwards; a failure told with the file's name in a box titled "TPrint", a
// cancel told nowhere.
TEST(ReportOutput, ADocumentPrintedWithoutPreviewGoesToThePrinterDialogAsItsPdf) {
  tarvik_testing::EnsureUiApp();
  TGeoSite site;
  ASSERT_EQ(site.ReadObjet((std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Sites/Greensboro_USA.SIT").string()), 0);
  const std::unique_ptr<IPrintable> printable = MakeObjectPrint(site);
  ASSERT_TRUE(printable);
  TPrint print("Sites/Greensboro");
  print.SetPrintObject(printable.get(), printable->GetPrintOptions());
  QWidget owner;
  QString seen;
  int pages = 0;
  EXPECT_TRUE(PrintDocumentOnPrinter(&owner, print, [&](QWidget* aParent, const QString& aPdf, QString*) {
    EXPECT_EQ(aParent, &owner);
    seen = aPdf;
    QPdfDocument doc;
    if (doc.load(aPdf) == QPdfDocument::Error::None) pages = doc.pageCount();
    return true;
  }));
  EXPECT_TRUE(seen.endsWith(QStringLiteral("/Sites_Greensboro.pdf"))) << seen.toStdString();
  EXPECT_GT(pages, 0);
  EXPECT_FALSE(QFile::exists(seen));
  tarvik_testing::TMessageHook messages;
  EXPECT_FALSE(PrintDocumentOnPrinter(&owner, print, [](QWidget*, const QString&, QString* bWhy) {
    *bWhy = QStringLiteral("printer offline");
    return false;
  }));
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_EQ(messages.Messages()[0].Caption, QStringLiteral("TPrint"));
  EXPECT_EQ(messages.Messages()[0].Text, QStringLiteral("printer offline Sites_Greensboro.pdf"));
  EXPECT_FALSE(PrintDocumentOnPrinter(&owner, print, [](QWidget*, const QString&, QString* bWhy) {
    bWhy->clear();
    return false;
  }));
  EXPECT_EQ(messages.Count(), 1);
}

// The written file goes to a printer (here a PDF printer): the pages of the range in the order of the copies,
// collated or page by page, each over a whole sheet; a range outside the report is refused.
TEST(ReportOutput, PagesPrintedInTheirOrderOnAPdfPrinter) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("report_output_print"));
  const QString path = WriteThreePages(folder);
  struct TCase {
    const char* Name;
    TReportPrintRange Range;
    std::vector<bool> Dark;  // the printed sheets, page 2 being the dark one
  } cases[] = {
      {"all pages", {}, {false, true, false}},
      {"2 to 3 twice, collated", {2, 3, 2, true}, {true, false, true, false}},
      {"2 to 3 twice, page by page", {2, 3, 2, false}, {true, true, false, false}},
  };
  for (const TCase& c : cases) {
    const QString out = folder + QStringLiteral("/printed.pdf");
    QFile::remove(out);
    {
      QPrinter printer;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(out);
      printer.setPageSize(QPageSize(QPageSize::A4));
      ASSERT_EQ(PrintReportPdf(path, printer, c.Range), QString()) << c.Name;
    }
    QPdfDocument printed;
    ASSERT_EQ(printed.load(out), QPdfDocument::Error::None) << c.Name;
    ASSERT_EQ(printed.pageCount(), static_cast<int>(c.Dark.size())) << c.Name;
    for (int i = 0; i < printed.pageCount(); ++i) {
      QImage sheet(200, 283, QImage::Format_RGB32);
      sheet.fill(Qt::white);
      QPainter(&sheet).drawImage(0, 0, printed.render(i, sheet.size()));
      EXPECT_EQ(MeanGrey(sheet) < 20, c.Dark[static_cast<size_t>(i)]) << c.Name << " sheet " << i + 1;
    }
  }
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder + QStringLiteral("/refused.pdf"));
  EXPECT_FALSE(PrintReportPdf(path, printer, {2, 5, 1, true}).isEmpty());
  EXPECT_FALSE(PrintReportPdf(folder + QStringLiteral("/none.pdf"), printer, {}).isEmpty());
}

// "Print to File" of the whole report writes the report's own file (its text kept, as Save PDF writes it); a part
// of it still goes through the printer's pages.
TEST(ReportOutput, TheWholeReportPrintedToAFileIsTheReportsOwnFile) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("report_output_to_file"));
  const QString path = WriteThreePages(folder);
  QFile source(path);
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QByteArray written = source.readAll();
  struct TCase {
    const char* Name;
    TReportPrintRange Range;
    bool Copied;
    int Pages;
  } const cases[] = {
      {"all pages", {}, true, 3},
      {"1 to 3", {1, 3, 1, true}, true, 3},
      {"2 to 3", {2, 3, 1, true}, false, 2},
      {"all pages twice", {1, 0, 2, true}, false, 6},
  };
  for (const TCase& c : cases) {
    const QString out = folder + QStringLiteral("/to_file.pdf");
    QFile::remove(out);
    {
      QPrinter printer;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(out);
      QWidget owner;
      ASSERT_EQ(PrintReportAsChosen(&owner, path, printer, c.Range), QString()) << c.Name;
    }
    QFile printed(out);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << c.Name;
    EXPECT_EQ(printed.readAll() == written, c.Copied) << c.Name;
    QPdfDocument doc;
    ASSERT_EQ(doc.load(out), QPdfDocument::Error::None) << c.Name;
    EXPECT_EQ(doc.pageCount(), c.Pages) << c.Name;
  }
}

// Printing shows its progress over the window it was asked from, a third of the way per page of three; Cancel
// after the first page stops there and says so.
TEST(ReportOutput, PrintingShowsItsProgressAndCancelStops) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("report_output_progress"));
  const QString path = WriteThreePages(folder);
  QWidget owner;
  for (const bool cancel : {false, true}) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder + QStringLiteral("/printed.pdf"));
    std::vector<int> values;
    bool shownOverOwner = true;
    const QString why = PrintReportPdfShowingProgress(&owner, path, printer, {}, [&](QProgressDialog& aProgress) {
      values.push_back(aProgress.value());
      shownOverOwner = shownOverOwner && aProgress.parentWidget() == &owner && aProgress.isVisible();
      if (cancel) aProgress.cancel();
    });
    EXPECT_TRUE(shownOverOwner) << cancel;
    if (cancel) {
      EXPECT_EQ(values, std::vector<int>({333})) << "stopped after the first page";
      EXPECT_FALSE(why.isEmpty());
    } else {
      EXPECT_EQ(values, std::vector<int>({333, 667, 1000}));
      EXPECT_EQ(why, QString());
    }
  }
  // A report that shows no progress prints all the same, without the window.
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder + QStringLiteral("/quiet.pdf"));
  int windows = 0;
  EXPECT_EQ(PrintReportPdfShowingProgress(&owner, path, printer, {}, [&windows](QProgressDialog&) { ++windows; }, false),
            QString());
  EXPECT_EQ(windows, 0);
  QPdfDocument quiet;
  ASSERT_EQ(quiet.load(folder + QStringLiteral("/quiet.pdf")), QPdfDocument::Error::None);
  EXPECT_EQ(quiet.pageCount(), 3);
}

// The pages go to the clipboard one at a time at 96 px per inch (an A4 page: 793 x 1123), the user going on or
// stopping after each; the message names the page and, after the last, says it can be pasted.
TEST(ReportOutput, PagesCopiedToTheClipboardOneAtATime) {
  tarvik_testing::EnsureUiApp();
  const QString path = WriteThreePages(tarvik_testing::UiTestFolder(QStringLiteral("report_output_clipboard")));
  std::vector<int> asked;
  const int copied = CopyReportPdfToClipboard(path, [&asked](int aPage, int aCount) {
    EXPECT_EQ(aCount, 3);
    asked.push_back(aPage);
    return aPage < 2;  // the user stops after the second page
  });
  EXPECT_EQ(copied, 2);
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
  const QImage inClipboard = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(inClipboard.isNull());
  EXPECT_EQ(inClipboard.size(), QSize(793, 1123));  // 595 x 842 pt x 96 / 72, rounded
  EXPECT_LT(MeanGrey(inClipboard), 20);  // the second, dark page
  QString why;
  EXPECT_EQ(CopyReportPdfToClipboard(QStringLiteral("/nonexistent/r.pdf"), {}, &why), -1);
  EXPECT_FALSE(why.isEmpty());
  const QString middle = ClipboardPageMessage(1, 3), lastOne = ClipboardPageMessage(1, 1);
  EXPECT_TRUE(middle.contains(QStringLiteral(" 1/3  ")));
  EXPECT_TRUE(middle.contains(QString::fromStdString(T("BeforeClickingNextPage"))));
  EXPECT_TRUE(lastOne.contains(QString::fromStdString(T("YouCanPasteAsImage"))));
  EXPECT_FALSE(lastOne.contains(QStringLiteral("1/1")));
}

// The demo variant's report as the command line writes it (protected, with outlines): its pages and its bookmarks.
TEST(ReportPreview, TheDemoReportWithItsBookmarks) {
  tarvik_testing::EnsureUiApp();
  const QString out = tarvik_testing::UiTestFolder(QStringLiteral("report_preview_demo")) + QStringLiteral("/demo.pdf");
  const QString demo = QString::fromStdString(
      (std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Projects/Greensboro_Demo.PRJ").string());
  ASSERT_EQ(tarvik_testing::RunCli({QStringLiteral("report"), demo, QStringLiteral("--simulate"), QStringLiteral("--out"), out},
                                   false, {QStringLiteral("ASAN_OPTIONS=detect_leaks=0")})
                .ExitCode,
            0);
  TReportPreviewForm f;
  QString why;
  ASSERT_TRUE(f.OpenPdf(out, &why)) << why.toStdString();
  EXPECT_GE(f.PageCount(), 4);
  const TPdfBookmark loss{"Loss diagram", 0};
  const int page = PageOfBookmark(f.Document(), loss);
  ASSERT_GT(page, 1);
  const int index = static_cast<int>(std::find_if(f.Document().Bookmarks.begin(), f.Document().Bookmarks.end(),
                                                  [](const TPdfBookmark& b) { return b.Title == "Loss diagram"; }) -
                                     f.Document().Bookmarks.begin());
  f.GoToBookmark(index);
  EXPECT_EQ(f.Navigator()->MainPage(), page);
  EXPECT_LT(MeanGrey(f.RenderPage(page)), 254);  // the diagram is drawn
}

// The user opens View > Report preview, picks the file in the file dialog and gets the preview window with its
// pages; cancelling the dialog opens nothing.
TEST(ReportPreview, OpenedFromTheMainWindowsViewMenu) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("report_preview_menu"));
  const QString path = WriteThreePages(folder);
  ui::TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("report_preview_menu_admin")));
  window.ProjectsFolder = folder;
  QStringList told;
  window.ProjectForm()->Tell = [&told](const QString& aText) { told << aText; };
  window.show();
  QAction* entry = nullptr;
  for (QAction* menu : window.menuBar()->actions())
    if (menu->menu() != nullptr)
      for (QAction* a : menu->menu()->actions())
        if (a == window.ReportPreviewAction()) entry = a;
  ASSERT_NE(entry, nullptr);  // in one of the menus
  for (const bool accept : {true, false}) {
    bool dialogSeen = false;
    // The dialog is answered once it is up (polled, so that a dialog shown late is not missed).
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dlg == nullptr || !dlg->isVisible()) return;
      poll.stop();
      dialogSeen = true;
      if (!accept) {
        dlg->reject();
        return;
      }
      if (auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); name != nullptr) {
        name->setFocus();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
      }
      if (dlg->isVisible()) {
        dlg->selectFile(path);
        QMetaObject::invokeMethod(dlg, "accept");
      }
    });
    poll.start();
    entry->trigger();
    EXPECT_TRUE(dialogSeen);
    auto* preview = window.findChild<TReportPreviewForm*>(QStringLiteral("ReportPreview"));
    EXPECT_EQ(preview != nullptr, accept);
    if (preview != nullptr) {
      EXPECT_EQ(preview->PageCount(), 3);
      EXPECT_TRUE(preview->isWindow());
      preview->close();  // deleted with its window
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(window.findChild<TReportPreviewForm*>(QStringLiteral("ReportPreview")), nullptr);
    }
  }
  // A file that is no PDF: no window, the reason in the log.
  const QString bad = folder + QStringLiteral("/bad.pdf");
  QFile out(bad);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("not a PDF document");
  out.close();
  EXPECT_EQ(window.OpenReportPreview(bad), nullptr);
  EXPECT_TRUE(window.LogView()->toPlainText().contains(QStringLiteral("bad.pdf")));
  EXPECT_EQ(told.size(), 1);
}

// The preview the View menu opens takes the screen's work area (maximised), and restored it keeps within it, centred
// over the home window; its Close button and Escape close it.
TEST(ReportPreview, ItOpensOverTheScreensWorkAreaAndCloseOrEscapeClosesIt) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("report_preview_place"));
  const QString path = WriteThreePages(folder);
  ui::TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("report_preview_place_admin")));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect area = window.screen()->availableGeometry();
  for (const bool byEscape : {true, false}) {
    SCOPED_TRACE(byEscape ? "Escape" : "Close");
    QPointer<TReportPreviewForm> preview = window.OpenReportPreview(path);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    EXPECT_TRUE(preview->isMaximized());
    EXPECT_TRUE(area.contains(preview->frameGeometry())) << preview->frameGeometry().y();
    EXPECT_TRUE(area.contains(preview->normalGeometry()));
    // The whole page in sight: as high as the page area.
    QTRY_VERIFY(preview->PageArea()->verticalScrollBar()->maximum() == 0 &&
                preview->RenderPage(1).height() >= preview->PageArea()->viewport()->height() - 40);
    preview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    if (byEscape) {
      QTest::keyClick(preview, Qt::Key_Escape);
    } else {
      auto* close = preview->findChild<QToolButton*>(QStringLiteral("PreviewCloseBtn"));
      ASSERT_NE(close, nullptr);
      EXPECT_EQ(close->text(), QString::fromStdString(T("Close", toCapital)));
      QTest::mouseClick(close, Qt::LeftButton);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());  // closed, and gone with its window
  }
}

// One page or two, and the fit to the height or the width: each pair's pressed button is the one chosen; One page
// and Two pages fit the pages to the height; a zoom step leaves both fits released. Each says what it does.
TEST(ReportPreview, OneOrTwoPagesAndTheFitAreChosenByTheirButtons) {
  tarvik_testing::EnsureUiApp();
  const QString path = WriteThreePages(tarvik_testing::UiTestFolder(QStringLiteral("report_preview_modes")));
  TReportPreviewForm f;
  ASSERT_TRUE(f.OpenPdf(path));
  f.resize(900, 700);
  f.show();
  struct TState {
    bool Two, OnePressed, TwoPressed, HeightPressed, WidthPressed;
  };
  const auto check = [&f](const TState& aWanted, const char* aAfter) {
    SCOPED_TRACE(aAfter);
    EXPECT_EQ(f.Navigator()->TwoPages(), aWanted.Two);
    EXPECT_EQ(f.OnePageButton()->isChecked(), aWanted.OnePressed);
    EXPECT_EQ(f.TwoPagesButton()->isChecked(), aWanted.TwoPressed);
    EXPECT_EQ(f.FitHeightButton()->isChecked(), aWanted.HeightPressed);
    EXPECT_EQ(f.FitWidthButton()->isChecked(), aWanted.WidthPressed);
  };
  check({false, true, false, false, false}, "opened");
  tarvik_testing::Press(f.TwoPagesButton());
  check({true, false, true, true, false}, "Two pages");
  EXPECT_EQ(f.Navigator()->RightPage(), 2);
  tarvik_testing::Press(f.FitWidthButton());
  check({true, false, true, false, true}, "Fit width");
  tarvik_testing::Press(f.TwoPagesButton());  // pressed again: stays so
  check({true, false, true, true, false}, "Two pages again");
  tarvik_testing::Press(f.OnePageButton());
  check({false, true, false, true, false}, "One page");
  tarvik_testing::Press(f.ZoomInButton());
  check({false, true, false, false, false}, "Zoom in");
  for (const auto& [button, key] : {std::pair{f.FitHeightButton(), "FitInHeight"}, std::pair{f.FitWidthButton(), "FitInWidth"},
                                    std::pair{f.OnePageButton(), "ShowSinglePage"},
                                    std::pair{f.TwoPagesButton(), "ShowTwoPages"}})
    EXPECT_EQ(button->toolTip().toStdString(), T(key)) << key;
  f.close();
}

// A report with a landscape page between two portrait ones: that page is shown turned a quarter back, in the
// portrait shape of the others, and the preview's window gives the cancel result once closed.
class TLandscapePageObject final : public IPrintable {
 public:
  TPrintOptions GetPrintOptions() const override { return {TPrintOption::proVCSummary}; }
  std::string GetPrintTitle() const override { return "landscape"; }
  void Print(TPrint& p, const TPrintOptions&, TPrintBlock*) override {
    p.AddPage("Before", {}, true);
    p.AddImagePage(nullptr, "Diagram", 297, 210, true);
    p.AddPage("After", {}, true);
  }
};

TEST(ReportPreview, ALandscapePageIsShownTurnedInThePortraitShape) {
  tarvik_testing::EnsureUiApp();
  TLandscapePageObject o;
  TPrint p;
  p.SetPrintObject(&o);
  TReportPreviewForm f;
  QString why;
  ASSERT_TRUE(f.ShowReport(p, nullptr, &why)) << why.toStdString();
  ASSERT_EQ(f.PageCount(), 3);
  for (const auto& [page, rotation] : {std::pair{0, tPageRotation::ro0}, std::pair{1, tPageRotation::ro0},
                                       std::pair{2, tPageRotation::ro270}, std::pair{3, tPageRotation::ro0},
                                       std::pair{4, tPageRotation::ro0}})
    EXPECT_EQ(GetPageRotation(&p, page), rotation) << page;
  EXPECT_EQ(GetPageRotation(nullptr, 2), tPageRotation::ro0);
  for (int page = 1; page <= 3; ++page) {
    const QImage shown = f.RenderPage(page);
    ASSERT_FALSE(shown.isNull()) << page;
    EXPECT_EQ(shown.width(), f.PageWidth()) << page;
    EXPECT_NEAR(static_cast<double>(shown.height()) / shown.width(), 297.0 / 210.0, 0.01) << page;
  }
  QTimer::singleShot(0, &f, [&f] { f.close(); });
  EXPECT_EQ(f.Execute(nullptr, p), 2);
}

// Without a page nothing that acts on one can be used; the buttons say what they do.
TEST(ReportPreview, WithoutAPageItsCommandsAreOff) {
  tarvik_testing::EnsureUiApp();
  {
    TReportPreviewForm f;
    for (QToolButton* b : {f.PrintButton(), f.ZoomInButton(), f.FirstButton(), f.LastButton(), f.SaveAsButton()})
      EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_EQ(f.LastButton()->toolTip().toStdString(), T("LastPage"));
    const QLabel* pages = f.findChild<QLabel*>(QStringLiteral("PageNumbersLabel"));
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->text().startsWith(QStringLiteral("Pages"))) << pages->text().toStdString();
  }
}

TEST(ReportPreview, AFileThatIsNoPdfIsRefused) {
  tarvik_testing::EnsureUiApp();
  const QString path = tarvik_testing::UiTestFolder(QStringLiteral("report_preview_bad")) + QStringLiteral("/bad.pdf");
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("not a PDF document");
  out.close();
  TReportPreviewForm f;
  QString why;
  EXPECT_FALSE(f.OpenPdf(path, &why));
  EXPECT_TRUE(why.contains(QStringLiteral("bad.pdf"))) << why.toStdString();
  EXPECT_EQ(f.PageCount(), 0);
  EXPECT_FALSE(f.OpenPdf(path + QStringLiteral(".none"), &why));
  EXPECT_TRUE(why.contains(QStringLiteral("bad.pdf.none"))) << why.toStdString();
  // The viewer's answer by case: no path, a missing file, a file that is no PDF.
  struct TCase {
    QString Path;
    TErrorCode Code;
  };
  for (const TCase& c : {TCase{QString(), efIOF_FileNameNotDef}, TCase{path + QStringLiteral(".none"), ebIOF_FileNotFound},
                         TCase{path, efPRT_PDFInvalid}}) {
    const tErrorRec r = f.ShowPrintedPdfInViewer(c.Path);
    EXPECT_EQ(r.ErrCode, c.Code) << c.Path.toStdString();
    EXPECT_FALSE(r.EMessage.empty());
  }
}

// A row of three labels printed as a form: the middle text that runs into the third hides it; one that runs past
// it moves left to end where the third starts and hides the first; moved too far left (within 60 form pixels), it
// ends where the third ends instead and hides both neighbours.
TEST(FormPrintLabels, ALongMiddleTextMakesRoomForItself) {
  tarvik_testing::EnsureUiApp();
  TPrint p;
  p.InitDimPrn(210, 297);
  p.MargeG = p.MargeD = 10;  // 190 mm over the form's 640 pixels
  struct TCase {
    const char* Name;
    int MinWidth, MaxWidth;  // of the middle text, form pixels
    bool FirstShown, ThirdShown;
    int X;  // where the middle label starts afterwards, 0: the width decides (300 - width - 12, or 380 - width - 4)
  };
  for (const TCase& c : {TCase{"short", 10, 45, true, true, 250}, TCase{"into the third", 60, 120, true, false, 250},
                         TCase{"past the third", 140, 220, false, true, 0}, TCase{"far past", 250, 300, false, false, 0}}) {
    QWidget form;
    form.resize(640, 100);
    auto* l1 = new QLabel(QStringLiteral("Caption"), &form);
    auto* l2 = new QLabel(&form);
    auto* l3 = new QLabel(QStringLiteral("unit"), &form);
    l1->setGeometry(0, 10, 200, 20);
    l3->setGeometry(300, 10, 80, 20);
    QString text;
    while (l2->fontMetrics().horizontalAdvance(text) < c.MinWidth) text += QLatin1Char('i');
    const int w = l2->fontMetrics().horizontalAdvance(text);
    ASSERT_LE(w, c.MaxWidth) << c.Name;
    l2->setText(text);
    l2->setGeometry(250, 10, 40, 20);
    ShiftLongNameLabels(p, l1, l2, l3);
    EXPECT_EQ(!l1->isHidden(), c.FirstShown) << c.Name;
    EXPECT_EQ(!l3->isHidden(), c.ThirdShown) << c.Name;
    const int x = c.X != 0 ? c.X : c.ThirdShown ? 300 - w - 12 : std::max(380 - w - 4, 55);
    EXPECT_NEAR(l2->x(), x, 1) << c.Name << " width " << w;
  }
  // A line left out: its first label greyed, its first labels hidden.
  QWidget form;
  std::array<QLabel*, 4> line{};
  for (QLabel*& l : line) l = new QLabel(&form);
  SuppressLigne(3, line);
  EXPECT_FALSE(line[0]->isEnabled());
  EXPECT_TRUE(line[2]->isHidden());
  EXPECT_FALSE(line[3]->isHidden());
}

}  // namespace
}  // namespace tarvik
