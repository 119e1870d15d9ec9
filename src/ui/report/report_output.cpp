/*
 * Sends a finished report PDF to a printer, to another PDF file or, page by page, to the
 * clipboard. Printing an open document starts in PrintDocumentOnPrinter, which has the PDF made
 * anew for a temporary folder, then goes through the print dialog to PrintReportAsChosen, which
 * either copies the file or draws its pages as pictures. Page numbers are 1-based here and lowered
 * by one where the PDF library is called. Reasons for a failure travel back as text, left empty on
 * success and when the user dismisses the print dialog. The last two functions only adjust labels
 * of a form.
 */
#include "ui/report/report_output.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

#include "report/document/print.h"
#include "report/pdf/report_pdf.h"
#include "report/preview/preview_model.h"
#include "ui/framework/ui_messages.h"
#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

QString Tq(const char* aKey) { return QString::fromStdString(T(aKey)); }

// The file read back; empty when loaded, else why not.
QString LoadPdf(QPdfDocument& bDoc, const QString& aPath) {
  if (aPath.isEmpty()) return QStringLiteral("no report file");
  const QPdfDocument::Error e = bDoc.load(aPath);
  if (e == QPdfDocument::Error::FileNotFound) return QStringLiteral("the file %1 does not exist").arg(aPath);
  // A document that loads but has no page is refused too, so callers can count on at least page 1.
  if (e != QPdfDocument::Error::None || bDoc.pageCount() <= 0)
    return QStringLiteral("the file %1 is no readable PDF document").arg(aPath);
  return {};
}

// A page rendered at aSize on white (the library leaves the paper transparent).
QImage RenderOnWhite(QPdfDocument& aDoc, int aPage, QSize aSize) {
  QImage page(aSize, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.drawImage(0, 0, aDoc.render(aPage - 1, aSize));
  return page;
}

}  // namespace

// Draws the chosen pages on bPrinter, one picture per sheet, and answers why it stopped, empty
// when all were sent. aProgress gets the fraction done after each page; answering false withdraws
// the job.
QString PrintReportPdf(const QString& aPdfPath, QPrinter& bPrinter, const TReportPrintRange& aRange,
                       const std::function<bool(double)>& aProgress) {
  QPdfDocument doc;
  if (const QString why = LoadPdf(doc, aPdfPath); !why.isEmpty()) return why;
  const int count = doc.pageCount();
  const int last = aRange.To <= 0 ? count : aRange.To;
  // A range outside the report is refused, not trimmed: with 5 pages, 1 to 0 means 1 to 5, while 4
  // to 9 and 4 to 2 are errors.
  if (aRange.From < 1 || last > count || aRange.From > last)
    return QStringLiteral("pages %1 to %2 are not in the report's %3").arg(aRange.From).arg(last).arg(count);
  // Copies are unrolled into one list of page numbers, so the loop below knows nothing of them; a
  // count of zero or less prints once.
  const std::vector<int> pages = PrintPageOrder(aRange.From, last, std::max(aRange.Copies, 1), aRange.Collate);
  bPrinter.setDocName(doc.metaData(QPdfDocument::MetaDataField::Title).toString());
  // The drawing area becomes the whole paper instead of the part inside the printer's margins. The
  // report's pages carry their own margins, which would otherwise be added to the printer's.
  bPrinter.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&bPrinter)) return QStringLiteral("the printer cannot start printing");
  // Pages rendered at most at 300 px/in: a picture of an A4 page at a printer's 1200 px/in weighs 140 MB, and the
  // report's thinnest lines and smallest texts are sharp at 300.
  const int dpi = std::min(bPrinter.resolution(), 300);
  for (size_t i = 0; i < pages.size(); ++i) {
    // The first sheet is opened by begin, so a new one is asked for only from the second on. The
    // number in the message is the place in the print order, copies included, not the report's
    // page number.
    if (i > 0 && !bPrinter.newPage()) {
      painter.end();
      return QStringLiteral("the printer cannot start page %1").arg(i + 1);
    }
    const QSizeF pt = doc.pagePointSize(pages[i] - 1);
    const QRect sheet = painter.viewport();
    // A landscape page on an upright sheet is rendered upright first and its picture turned
    // afterwards, so the size below keeps the page's own width and height.
    const bool turn = pt.width() > pt.height() && sheet.width() < sheet.height();
    // The page at the printer's resolution (capped), then laid over the whole sheet.
    const QSize size(static_cast<int>(std::lround(pt.width() * dpi / 72)),
                     static_cast<int>(std::lround(pt.height() * dpi / 72)));
    QImage image = RenderOnWhite(doc, pages[i], size);
    // 270 degrees clockwise is a quarter turn to the left: the top of the page lies along the left
    // edge of the sheet.
    if (turn) image = image.transformed(QTransform().rotate(270));
    painter.drawImage(sheet, image);
    if (aProgress && !aProgress(static_cast<double>(i + 1) / static_cast<double>(pages.size()))) {
      // Stopped: the job is withdrawn, so that the printer does not go on with the pages sent so far.
      bPrinter.abort();
      painter.end();
      return Tq("PrintingCancelled");
    }
  }
  painter.end();
  return {};
}

// Wraps PrintReportPdf with a window whose Cancel button becomes the false answer that aborts the
// job. aAfterPage may be empty; when given, it sees the window after each page, before the cancel
// state is read.
QString PrintReportPdfShowingProgress(QWidget* aParent, const QString& aPdfPath, QPrinter& bPrinter,
                                      const TReportPrintRange& aRange,
                                      const std::function<void(QProgressDialog&)>& aAfterPage, bool aShowProgress) {
  // A report that shows no progress prints without the window (the events still flow between the pages).
  if (!aShowProgress)
    return PrintReportPdf(aPdfPath, bPrinter, aRange, [](double) {
      QCoreApplication::processEvents();
      return true;
    });
  QProgressDialog progress(Tq("PrintingReport") + QStringLiteral("\n") + Tq("PleaseWait") + QStringLiteral(" ..."),
                           Tq("UiCancel"), 0, 1000, aParent);
  progress.setWindowTitle(Tq("PrintingReport"));
  progress.setWindowModality(Qt::WindowModal);
  // No waiting time: the window appears at the setValue(0) below, before the first page is
  // rendered.
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  // With automatic reset, reaching 1000 would clear the window's state, a cancel included, before
  // it is read after the last page.
  progress.setAutoReset(false);
  progress.setValue(0);
  return PrintReportPdf(aPdfPath, bPrinter, aRange, [&](double aDone) {
    // The bar runs in thousandths: one page done of three gives 333.
    progress.setValue(static_cast<int>(std::lround(aDone * 1000)));
    if (aAfterPage) aAfterPage(progress);
    // A click on Cancel is only received when events are processed, so this must come before
    // wasCanceled is asked.
    QCoreApplication::processEvents();
    return !progress.wasCanceled();
  });
}

// Answers true only when the printing went through. On false, bWhy tells the two cases apart:
// empty when the user closed the dialog, a text when something failed or the printing was
// cancelled midway.
bool OpenReportPrintDialog(QWidget* aParent, const QString& aPdfPath, QString* bWhy, bool aShowProgress) {
  QPdfDocument doc;
  if (const QString why = LoadPdf(doc, aPdfPath); !why.isEmpty()) {
    if (bWhy != nullptr) *bWhy = why;
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, aParent);
  dialog.setMinMax(1, doc.pageCount());
  dialog.setFromTo(1, 1);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  if (dialog.exec() != QDialog::Accepted) {
    if (bWhy != nullptr) bWhy->clear();
    return false;
  }
  TReportPrintRange range;
  // Any choice other than a page range leaves the range at its defaults. The copies stay at 1
  // here, because a printer that repeats them itself would otherwise multiply them twice.
  if (printer.printRange() == QPrinter::PageRange) range = {printer.fromPage(), printer.toPage(), 1, true};
  // The printer repeats the copies itself when it can; otherwise they are sent as pages.
  if (!printer.supportsMultipleCopies()) {
    range.Copies = printer.copyCount();
    range.Collate = printer.collateCopies();
  }
  const QString why = PrintReportAsChosen(aParent, aPdfPath, printer, range, aShowProgress);
  if (bWhy != nullptr) *bWhy = why;
  return why.isEmpty();
}

// Without aDialog the standard print dialog is used. The temporary folder and the PDF in it vanish
// when this function returns, so a dialog passed in must be done with the file by then.
bool PrintDocumentOnPrinter(QWidget* aParent, TPrint& bPrint, const TReportPrintDialog& aDialog) {
  QTemporaryDir folder;
  std::string name = bPrint.FileName().empty() ? std::string("Report") : bPrint.FileName();
  // The name becomes a single file name: "Plant A/B" gives "Plant A_B.pdf", where the slash would
  // have pointed into a subfolder that does not exist.
  for (char& c : name)
    if (c == '/' || c == '\\') c = '_';
  const QString file = QString::fromStdString(name) + QStringLiteral(".pdf");
  const QString path = folder.isValid() ? folder.filePath(file) : QString();
  QString why;
  bool printed = false;
  if (path.isEmpty()) {
    why = QStringLiteral("no temporary folder for the print: ") + folder.errorString();
  } else {
    // The report's own file made anew (what its objects print may have changed since it was last made), copied
    // here under the report's name.
    bPrint.Refresh = true;
    if (const tErrorRec er = PrintDocument(bPrint, folder.path().toStdString()); er.HasErrorOrWarning()) {
      // Told in PrintDocument's box already.
      WriteLogMsg(er.EMessage + " " + file.toStdString(), "TPrint", "OpenPrintDialog", ltWarn);
      return false;
    }
    // The copy is made only when the file is not already in the folder under this name, as
    // QFile::copy does not overwrite.
    if (!QFile::exists(path) && !QFile::copy(QString::fromStdString(bPrint.FilePath()), path))
      why = QStringLiteral("the report's file cannot be copied");
    else
      printed = aDialog ? aDialog(aParent, path, &why)
                        : OpenReportPrintDialog(aParent, path, &why, bPrint.ShowsProgress());
  }
  // An empty reason means the user backed out, which is neither logged nor told.
  if (!printed && !why.isEmpty()) {
    const QString text = why + QLatin1Char(' ') + file;
    WriteLogMsg(text.toStdString(), "TPrint", "OpenPrintDialog", ltWarn);
    ui::UiMessages().Tell(aParent, text, QStringLiteral("TPrint"), mtWarning);
  }
  return printed;
}

QString PrintReportAsChosen(QWidget* aParent, const QString& aPdfPath, QPrinter& bPrinter,
                            const TReportPrintRange& aRange, bool aShowProgress) {
  if (bPrinter.outputFormat() == QPrinter::PdfFormat && !bPrinter.outputFileName().isEmpty()) {
    QPdfDocument doc;
    if (const QString why = LoadPdf(doc, aPdfPath); !why.isEmpty()) return why;
    // For 12 pages, 1 to 0 and 1 to 12 are the whole report; 2 to 12, or two copies, go on to be
    // printed as pictures.
    const bool whole = aRange.From == 1 && (aRange.To <= 0 || aRange.To == doc.pageCount()) && aRange.Copies <= 1;
    doc.close();
    // The whole report printed to a file is the report's own file, with its text, links and bookmarks, as Save
    // PDF writes it: pictures of its pages would weigh megabytes and hold no text to search or copy.
    if (whole) {
      const QString target = bPrinter.outputFileName();
      // Printing onto the report's own file has nothing to do, and must end here: the removal
      // below would delete the only source of the copy.
      if (QFileInfo(target).absoluteFilePath() == QFileInfo(aPdfPath).absoluteFilePath()) return {};
      // QFile::copy fails when the target exists, so the old file has to go first.
      if (QFile::exists(target) && !QFile::remove(target))
        return QStringLiteral("the file %1 cannot be replaced").arg(target);
      if (!QFile::copy(aPdfPath, target)) return QStringLiteral("the file %1 cannot be written").arg(target);
      return {};
    }
  }
  return PrintReportPdfShowingProgress(aParent, aPdfPath, bPrinter, aRange, {}, aShowProgress);
}

// Renders at 96 px/in, screen size: A4 becomes 793 x 1123 pixels. A page number outside the
// document gives a null image.
QImage ReportClipboardPage(QPdfDocument& aDoc, int aPage) {
  if (aPage < 1 || aPage > aDoc.pageCount()) return {};
  const QSizeF pt = aDoc.pagePointSize(aPage - 1);
  const QSize size(static_cast<int>(std::lround(pt.width() * 96 / 72)),
                   static_cast<int>(std::lround(pt.height() * 96 / 72)));
  return RenderOnWhite(aDoc, aPage, size);
}

// Answers the number of pages put on the clipboard, fewer than the report's when aNext stops it,
// or -1 for an unreadable file and -2 for no clipboard; bWhy is written only for these two.
int CopyReportPdfToClipboard(const QString& aPdfPath, const std::function<bool(int, int)>& aNext, QString* bWhy) {
  QPdfDocument doc;
  if (const QString why = LoadPdf(doc, aPdfPath); !why.isEmpty()) {
    if (bWhy != nullptr) *bWhy = why;
    return -1;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) {
    if (bWhy != nullptr) *bWhy = QStringLiteral("no clipboard");
    return -2;
  }
  // A page the clipboard refuses is not seen here (setting its image answers nothing): "the next page is tried"
  // has no case to apply to.
  const int count = doc.pageCount();
  int copied = 0;
  for (int i = 1; i <= count; ++i) {
    clipboard->setImage(ReportClipboardPage(doc, i));
    ++copied;
    // Each image replaces the one before, so aNext is where the caller waits until the page has
    // been pasted. It is called after the last page too, where its answer no longer matters.
    if (aNext && !aNext(i, count)) break;
  }
  return copied;
}

// For page 2 of 5 the text holds "2/5" and asks to paste before going on; the last or only page
// gets the closing wording, and a single page no number.
QString ClipboardPageMessage(int aPage, int aCount) {
  const QString page = aCount == 1 ? QStringLiteral(" ") : QStringLiteral(" %1/%2  ").arg(aPage).arg(aCount);
  QString text = Tq("ThePrinterPage") + page + Tq("IsNowCopiedInClipB") + QStringLiteral("\n\n");
  if (aPage < aCount)
    text += Tq("PleasePasteAsImage") + QStringLiteral(" (") + Tq("ForExampleMSWord") + QStringLiteral("),\n") +
            Tq("BeforeClickingNextPage");
  else
    text += Tq("YouCanPasteAsImage") + QStringLiteral(" \n(") + Tq("ForExampleMSWord") + QStringLiteral(").");
  return text;
}

void CopyReportPdfToClipboardAsking(QWidget* aParent, const QString& aPdfPath) {
  QString why;
  const int copied = CopyReportPdfToClipboard(
      aPdfPath,
      [aParent](int aPage, int aCount) {
        // The box holds the loop until it is answered, leaving time to paste; anything but OK ends
        // the copying.
        return QMessageBox::information(aParent, Tq("CopyingIntoClipboard"), ClipboardPageMessage(aPage, aCount),
                                        QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
      },
      &why);
  if (copied == -1) {
    // The report's file could not be read.
    WriteLogMsg("Error: " + why.toStdString(), "TPrint", "PrintDocToClipBoard", ltWarn);
    QMessageBox::warning(aParent, Tq("PrintError"), Tq("Error") + QStringLiteral(": ") + why);
  } else if (copied < 0) {
    WriteLogMsg(Tq("CopyToClipboardError").toStdString() + ": " + why.toStdString(), "TPrint", "PrintDocToClipBoard",
                ltErr);
    QMessageBox::warning(aParent, Tq("PrintError"), Tq("CopyToClipboardError") + QStringLiteral(": ") + why);
  }
}

// Keeps a long text in aLabel2 from running into aLabel3. With aLabel3 spanning 100 to 130 mm, a
// text ending at 90 changes nothing, one ending at 115 hides aLabel3, and one ending at 140 moves
// aLabel2 left and hides aLabel1.
void ShiftLongNameLabels(const TPrint& aPrint, QLabel* aLabel1, QLabel* aLabel2, QLabel* aLabel3) {
  if (aLabel2 == nullptr || aLabel3 == nullptr) return;
  // Measured from the font, since the text can be wider or narrower than the label that holds it.
  const int textWidth = aLabel2->fontMetrics().horizontalAdvance(aLabel2->text());
  const double widthMm = textWidth * aPrint.PixmmForm();
  const double a = aPrint.XmmPage(aLabel2->x()) + widthMm;
  const double b = aPrint.XmmPage(aLabel3->x());
  const double c = aPrint.XmmPage(aLabel3->x() + aLabel3->width());
  if (b <= a && a <= c) {
    aLabel3->hide();
  } else if (a > c) {
    aLabel2->move(aPrint.XPixForm(b - widthMm) - 12, aLabel2->y());
    if (aLabel1 != nullptr) aLabel1->hide();
    // Too far left: the text is instead ended near the right edge of aLabel3, starting no further
    // left than 55 pixels, and aLabel3 is hidden because the two now overlap.
    if (aLabel2->x() <= 60) {
      aLabel2->move(std::max(aPrint.XPixForm(c - widthMm) - 4, 55), aLabel2->y());
      aLabel3->hide();
    }
  }
}

// Disables the first label and hides the first aNV of them, skipping null entries; with aNV at 0
// the first stays visible but greyed.
void SuppressLigne(int aNV, std::span<QLabel* const> aLabels) {
  if (aLabels.empty()) return;
  if (aLabels.front() != nullptr) aLabels.front()->setEnabled(false);
  // Clamped at both ends: 5 for three labels hides three, and a negative count hides none, where
  // the bare cast would turn it into a huge number and hide them all.
  const size_t n = std::min(aLabels.size(), static_cast<size_t>(std::max(aNV, 0)));
  for (size_t i = 0; i < n; ++i)
    if (aLabels[i] != nullptr) aLabels[i]->hide();
}

}  // namespace tarvik
