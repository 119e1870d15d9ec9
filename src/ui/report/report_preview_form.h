#pragma once
// The report preview: the pages of a written PDF report rendered by the toolkit's PDF library (what is shown is
// the file itself, never the report drawn again), the bookmarks beside them, page buttons, first / previous /
// next / last, two pages side by side and zoom, the file saved under another name, printed and copied to the
// clipboard (report_output.h). What to show is decided by TPreviewNavigator; this window only
// renders the pages it names.
//   A variant's report (SetReportSource) is also made again with other report options or another cover page,
// compared with the report of another variant chosen among the projects (both shown side by side, kept aligned
// section by section through their bookmarks, the differences highlighted in the compared one), and the warnings
// and errors of its simulation are listed beside the pages.
#include <set>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "report/preview/preview_model.h"
#include "util/core/error_rec.h"
#include "ui/report/report_options_rules.h"
#include "util/core/object_utils.h"
#include "util/tags/enum_codes.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPdfDocument;
class QPlainTextEdit;
class QResizeEvent;
class QScrollArea;
class QTemporaryDir;
class QToolButton;

namespace tarvik {

class TPrint;
class TShdScene;
class TVCalcul;

// The bookmarks of a loaded PDF document in the document's order (every level), pages from 1.
TPreviewDocument PreviewDocumentOf(QPdfDocument& aDoc);

// What a variant's report is made of: what its report options edit, and where another variant to compare it with
// is chosen.
struct TPreviewReportSource {
  ui::TReportOptionsTarget Target;
  ui::TReportOptionsSource Source;
  // The simulated copy the report shows (its run's warnings and errors); null: the target's variant.
  const TVCalcul* Reported = nullptr;
  // The projects' folders by precedence: the current project's, the user's, the examples'.
  std::vector<std::string> ProjectFolders;
  tSystemType Kind = stGrid;
};
TPreviewReportSource PreviewReportSourceOf(const ui::TReportOptionsTarget& aTarget,
                                           const ui::TReportOptionsSource& aSource, const TVCalcul* aReported);

// The preview's page of the help (F1).
inline constexpr int kReportPreviewHelpTopic = 4;

class TReportPreviewForm : public QWidget {
 public:
  explicit TReportPreviewForm(QWidget* aParent = nullptr);
  ~TReportPreviewForm() override;

  // The preview of a report document that has no file yet (a plot, a table): the document is written as a PDF file
  // in a temporary folder, shown in this window modally over aParent until the user closes it, and the file is
  // removed. aVariant (may be null) is the variant the document reports on. When the document cannot be written or
  // read back, nothing is shown: the file and what failed are logged and the answer is 0; otherwise the answer is
  // the window's result once the user closed it (2, cancel: the preview has no OK).
  int Execute(QWidget* aParent, TPrint& aPrint, TVCalcul* aVariant = nullptr);
  TVCalcul* Variant() const { return fVariant; }
  // The report written as a PDF file of the preview's own and shown (what Execute shows before its loop); false,
  // with bWhy, when it could not be written or read back. aPrint lives as long as it is shown.
  bool ShowReport(TPrint& aPrint, TVCalcul* aVariant, QString* bWhy = nullptr);

  // Shows the window maximised over the work area of its screen, the page fitted to its height; restored, it keeps
  // within that area, centred over the window it came from. Close and Escape close it.
  void ShowOnScreen();
  // Opens a PDF file; false, with bWhy, when the file cannot be read as PDF.
  bool OpenPdf(const QString& aPath, QString* bWhy = nullptr);
  // Loads a report's PDF file into the viewer: efIOF_FileNameNotDef without a path, ebIOF_FileNotFound for a
  // missing file, efPRT_PDFInvalid (logged) for a file that is no readable PDF; empty when shown.
  tErrorRec ShowPrintedPdfInViewer(const QString& aPath);
  int PageCount() const;
  // The PDF file shown (empty when none).
  const QString& ShownFile() const { return fPath; }
  const TPreviewNavigator* Navigator() const { return fNav.get(); }
  const TPreviewDocument& Document() const { return fDocument; }

  void FirstPage();
  void PreviousPage();
  void NextPage();
  void LastPage();
  void GoToPage(int aPage);
  // The page of a bookmark of the list (its position in the document's order).
  void GoToBookmark(int aIndex);
  void SetTwoPages(bool aOn);
  void ZoomIn();
  void ZoomOut();
  // The page as high as the window's page area, or as wide (room left for the scroll bar); kept so while the
  // window is resized, till a zoom step.
  void FitHeight();
  void FitWidth();
  // The page number asked (Page x of y): a page of the document other than the one shown goes there.
  void OnPageNumber();
  // The page number the user gives (aCurrent proposed, 1..aCount); 0 calls it off. Unset: an input box.
  std::function<int(int aCurrent, int aCount)> AskPageNumber;
  QToolButton* PageNumberButton() const { return fPageText; }
  QToolButton* FitHeightButton() const { return fFitHeight; }
  QToolButton* FitWidthButton() const { return fFitWidth; }
  // One page, or two side by side: each runs its mode and fits the pages to the height; the mode's button pressed.
  QToolButton* OnePageButton() const { return fOnePage; }
  QToolButton* TwoPagesButton() const { return fTwoPages; }
  // Where the pages scroll (the wheel turns them at either end; with Ctrl it zooms).
  QScrollArea* PageArea() const { return fScroll; }
  int PageWidth() const { return fWidth; }

  // A page (from 1) rendered at the shown width; a null image outside the document. A landscape page of the report
  // is shown turned (GetPageRotation), in the portrait shape of the others.
  QImage RenderPage(int aPage) const;
  // The pages whose drawing failed since the last look (the rendering functions are asked from const code).
  QString fCaptionFile;
  mutable std::vector<int> fRenderFailures;

  // Saves the shown file under another name (".pdf" added to a name without it), replaced whole or not at all;
  // the shown file itself is refused. False, with bWhy, when it could not be written. bSaved: the name written.
  bool SavePdfAs(const QString& aTarget, QString* bWhy = nullptr, QString* bSaved = nullptr);
  // The Save PDF button: asks for the name (ChooseSaveFile), saves, tells the outcome and offers the folder.
  void OnSaveAs();
  // The name chosen to save under (aProposed: the folder of the last save and the report's name); empty calls it
  // off. Unset: the program's save dialog.
  std::function<QString(const QString& aProposed)> ChooseSaveFile;
  QToolButton* SaveAsButton() const { return fSaveAs; }
  QToolButton* FirstButton() const { return fFirst; }
  QToolButton* LastButton() const { return fLast; }
  QToolButton* ZoomInButton() const { return fZoomIn; }
  QToolButton* PrintButton() const { return fPrint; }
  QToolButton* NextButton() const { return fNext; }
  // The result export of the variant reported on (shown only for a variant's report).
  QToolButton* ExportButton() const { return fExport; }
  void OnExport();
  // The variant a PDF opened alone reports on (Execute sets it with the report's energy unit).
  // A PDF file opened on its own (the home window's View menu): the caption names it after "Preview".
  void SetCaptionFile(const QString& aFileName);
  void SetVariant(TVCalcul* aVariant, int aEnergyUnit = 0);

  // A variant's report: set before Execute, it offers the report options, the cover page and the comparison.
  void SetReportSource(TPreviewReportSource aSource);
  // Whether report options changed through this preview changed the settings, the client or the variant.
  bool ReportChanged() const { return fReportChanged; }
  // The report options (aCoverPage: opened on the cover page); on OK the report is made again and shown from its
  // first page, a comparison under way made again with it.
  void OnSettings(bool aCoverPage);
  QToolButton* SettingsButton() const { return fSettings; }
  QToolButton* CoverPageButton() const { return fCoverPage; }

  // Compare with another variant: on, the variant chosen (ChooseComparedVariant) is read with its project,
  // simulated and its report laid out with this report's settings, shown beside it; off again, it goes.
  void OnCompare();
  // Highlight differences in the compared report, on and off.
  void OnHighlight();
  bool Comparing() const { return fNav->Comparing(); }
  bool Highlighting() const;
  const TPreviewDocument& ComparedDocument() const { return fComparedDocument; }
  QToolButton* CompareButton() const { return fCompare; }
  QToolButton* HighlightButton() const { return fHighlight; }
  // The variant file to compare with (full path; empty calls it off). Unset: the variant selection dialog over
  // the source's project folders.
  std::function<std::string()> ChooseComparedVariant;
  // The compared variant's scene drawn by the 3D editor (set as the scene's drawing hook where the off-screen
  // renderer cannot serve: a remote desktop, or no rendering context); empty when it cannot be drawn, logged.
  TBitmap OnPrintShadingsRDP(QWidget* aParent, const TShdScene& aScene, int aWidth, int aHeight, int aDpi);
  // The compared page (from 1) rendered at the shown width; a null image outside the compared document.
  QImage RenderComparedPage(int aPage) const;

  // The simulation's warnings and errors beside the pages (shown when there are any).
  QWidget* WarningsPanel() const { return fWarnings; }
  QPlainTextEdit* WarningsText() const { return fWarningsText; }

 protected:
  // F9 shows the texts in English and back, as in every dialog.
  void keyPressEvent(QKeyEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  // The buttons' texts in the current language (at building and at F9).
  void SetTextLanguage();
  // "Page x of y" in the current language.
  void ShowPageNumber();
  void Refresh();
  void ShowWarnings();
  // Writes aPrint as a new PDF file of the preview's folder; empty, with bWhy, when it could not be written.
  QString WriteShownFile(TPrint& aPrint, const char* aStem, QString* bWhy);
  // Lays the compared report out again against the main one and loads it; false, told, when it fails.
  bool RemakeCompared(bool aHighlight);
  void StopComparing();
  QImage NoticeImage(const QImage& aPage) const;
  std::unique_ptr<QTemporaryDir> fFolder;  // the files written by this preview (its own report, the compared one)
  int fFilesWritten = 0;
  // The report's faults already told (a picture that cannot be read): each is told once, not at every rewrite.
  std::set<std::string> fToldWarnings;
  TPrint* fMainPrint = nullptr;                        // the report shown (the caller's or made here again)
  std::unique_ptr<ui::TVariantReportDocument> fRemade;  // the report made again through the report options
  std::unique_ptr<TPreviewReportSource> fSource;
  bool fReportChanged = false;
  std::unique_ptr<QPdfDocument> fCmpPdf;
  TPreviewDocument fComparedDocument;
  ui::TComparedVariant fComparedVariant;
  std::unique_ptr<ui::TVariantReportDocument> fCompared;
  QLabel* fComparedPage = nullptr;
  QToolButton* fSettings = nullptr;
  QToolButton* fCoverPage = nullptr;
  QToolButton* fCompare = nullptr;
  QToolButton* fHighlight = nullptr;
  QWidget* fWarnings = nullptr;
  QLabel* fWarningsTitle = nullptr;
  QPlainTextEdit* fWarningsText = nullptr;
  QToolButton* fWarningsCopy = nullptr;
  QToolButton* fWarningsHide = nullptr;
  std::unique_ptr<QPdfDocument> fPdf;
  QString fPath;  // the file shown, printed and copied
  TVCalcul* fVariant = nullptr;
  TPreviewDocument fDocument;
  std::unique_ptr<TPreviewNavigator> fNav;
  int fWidth = 700;
  QLabel* fLeft = nullptr;
  QLabel* fRight = nullptr;
  QToolButton* fPageText = nullptr;
  QToolButton* fFitHeight = nullptr;
  QToolButton* fFitWidth = nullptr;
  QScrollArea* fScroll = nullptr;
  enum class tPageFit { None, Height, Width };
  tPageFit fFit = tPageFit::None;
  bool fDragging = false;  // the middle button drags the pages
  QPoint fDragPoint;       // where the cursor was at the last step, on the screen
  // fWidth for the fit kept, from the page area's size and the shown page's shape.
  void ApplyFit();
  QListWidget* fBookmarks = nullptr;
  QToolButton* fFirst = nullptr;
  QToolButton* fLast = nullptr;
  QToolButton* fZoomIn = nullptr;
  QToolButton* fZoomOut = nullptr;
  QLabel* fPagesLabel = nullptr;
  QString fTriedPath;  // the file the report was last written to, told when it could not be
  QToolButton* fPrevious = nullptr;
  QToolButton* fNext = nullptr;
  QToolButton* fClose = nullptr;
  QToolButton* fPrint = nullptr;
  QToolButton* fCopy = nullptr;
  QToolButton* fSaveAs = nullptr;
  QToolButton* fExport = nullptr;
  int fEnergyUnit = 0;  // the report's (a tUnitIdent; 0: kWh)
  QToolButton* fOnePage = nullptr;
  QToolButton* fTwoPages = nullptr;
  std::vector<QToolButton*> fPageButtons;
};

}  // namespace tarvik
