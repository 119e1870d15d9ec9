#pragma once
// The written PDF report sent to a printer or to the clipboard. Its pages are read back and rendered by the
// toolkit's PDF library: what is printed or copied is the file itself, never the report drawn again.
#include <QImage>
#include <QString>
#include <functional>
#include <span>

class QPdfDocument;
class QPrinter;
class QProgressDialog;
class QWidget;
class QLabel;

namespace tarvik {

class TPrint;

// The pages asked of the printer dialog: From to To (0: the last page), each in Copies copies, collated (the
// range again and again) or not (each page Copies times in a row).
struct TReportPrintRange {
  int From = 1, To = 0;
  int Copies = 1;
  bool Collate = true;
};

// Prints the file's pages aRange onto bPrinter (in the tests a PDF printer): a new printer page for each, the PDF
// page rendered over the printer's whole page at the printer's resolution (at most 300 px per inch), a landscape
// page turned by 270 degrees onto a portrait sheet. aProgress (may be empty) gets the fraction printed after each
// page and answers false to stop (the printer's job is then withdrawn). Empty when printed, else why not (stopped,
// a file that is no PDF, a range outside it, a printer that cannot start).
QString PrintReportPdf(const QString& aPdfPath, QPrinter& bPrinter, const TReportPrintRange& aRange,
                       const std::function<bool(double)>& aProgress = {});

// PrintReportPdf under a progress window over aParent (the share of the pages sent; Cancel withdraws the job after
// the page being sent and answers why it stopped). aAfterPage, for the tests, sees the window after each page.
// Without aShowProgress (a report that shows no progress) no window opens.
QString PrintReportPdfShowingProgress(QWidget* aParent, const QString& aPdfPath, QPrinter& bPrinter,
                                      const TReportPrintRange& aRange,
                                      const std::function<void(QProgressDialog&)>& aAfterPage = {},
                                      bool aShowProgress = true);

// What the printer dialog chose, printed: the whole report (every page, one copy) into a PDF file (the dialog's
// "Print to File") is the report's file itself, copied there; anything else goes to the printer as
// PrintReportPdfShowingProgress sends it. Empty when done, else why not.
QString PrintReportAsChosen(QWidget* aParent, const QString& aPdfPath, QPrinter& bPrinter, const TReportPrintRange& aRange,
                            bool aShowProgress = true);

// The printer dialog over the file: pages 1 to its count, the range choice enabled and preset to 1 - 1, all pages
// chosen; confirmed, the pages chosen are printed. False when cancelled or failed (bWhy, empty when cancelled).
bool OpenReportPrintDialog(QWidget* aParent, const QString& aPdfPath, QString* bWhy = nullptr, bool aShowProgress = true);

// The print without preview: the document laid out into a PDF file of its own (in a temporary folder) and that
// file offered to the printer dialog (aDialog stands for OpenReportPrintDialog in the tests). A failure of either
// is told in a box (what failed, a blank and the file's name; caption "TPrint") and logged. True when printed.
using TReportPrintDialog = std::function<bool(QWidget* aParent, const QString& aPdfPath, QString* bWhy)>;
bool PrintDocumentOnPrinter(QWidget* aParent, TPrint& bPrint, const TReportPrintDialog& aDialog = {});

// A page (from 1) as the clipboard receives it: 96 px per inch (the page's size in points x 96 / 72, rounded),
// unrotated, on white; a null image outside the document.
QImage ReportClipboardPage(QPdfDocument& aDoc, int aPage);

// Copies the pages one after the other to the clipboard. After each page aNext(page, count) says whether to go
// on (the program asks the user with ClipboardPageMessage). Returns the number of pages copied, or with bWhy -1
// when the file cannot be read, -2 when there is no clipboard.
int CopyReportPdfToClipboard(const QString& aPdfPath, const std::function<bool(int, int)>& aNext,
                             QString* bWhy = nullptr);

// What the user is told after page aPage of aCount has been copied: the page, then the advice to paste it as an
// image before the next page, or, after the last, that it can be pasted.
QString ClipboardPageMessage(int aPage, int aCount);

// The program's copying: CopyReportPdfToClipboard with a box (OK goes on, Cancel ends) after each page.
void CopyReportPdfToClipboardAsking(QWidget* aParent, const QString& aPdfPath);

// ---- a dialog page printed as a form ----

// A row of three labels side by side (a caption, a value, a unit). With a the page end of aLabel2's text, b the
// page start of aLabel3 and c its page end: a text reaching into aLabel3 (b <= a <= c) hides aLabel3; one going
// past it (a > c) moves aLabel2 left to end where aLabel3 starts (12 form pixels to spare) and hides aLabel1; when
// aLabel2 would then start within the first 60 form pixels, it ends where aLabel3 ends instead (4 to spare, at 55
// at least) and aLabel1 and aLabel3 are hidden.
void ShiftLongNameLabels(const TPrint& aPrint, QLabel* aLabel1, QLabel* aLabel2, QLabel* aLabel3);

// A line of values left out of the print: its first label disabled and its first aNV labels hidden.
void SuppressLigne(int aNV, std::span<QLabel* const> aLabels);

}  // namespace tarvik
