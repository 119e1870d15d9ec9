#pragma once
// The report preview: the pages of a written PDF report rendered by the toolkit's PDF library (what is shown is
// the file itself, never the report drawn again), the bookmarks beside them, page buttons, first / previous /
// next / last, two pages side by side and zoom, the file saved under another name, printed and copied to the
// clipboard (report_output.h). What to show is decided by TPreviewNavigator; this window only
// renders the pages it names.
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "report/preview/preview_model.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPdfDocument;
class QToolButton;

namespace tarvik {

class TPrint;
class TVCalcul;

// The bookmarks of a loaded PDF document in the document's order (every level), pages from 1.
TPreviewDocument PreviewDocumentOf(QPdfDocument& aDoc);

class TReportPreviewForm : public QWidget {
 public:
  explicit TReportPreviewForm(QWidget* aParent = nullptr);
  ~TReportPreviewForm() override;

  // The preview of a report document that has no file yet (a plot, a table): the document is written as a PDF file
  // in a temporary folder, shown in this window modally over aParent until the user closes it, and the file is
  // removed. aVariant (may be null) is the variant the document reports on. Throws std::runtime_error, with what
  // failed, when the document cannot be written or read back; answers 1 once the user closed the preview.
  int Execute(QWidget* aParent, TPrint& aPrint, TVCalcul* aVariant = nullptr);
  TVCalcul* Variant() const { return fVariant; }

  // Shows the window maximised over the work area of its screen; restored, it keeps within that area, centred over
  // the window it came from. Close and Escape close it.
  void ShowOnScreen();
  // Opens a PDF file; false, with bWhy, when the file cannot be read as PDF.
  bool OpenPdf(const QString& aPath, QString* bWhy = nullptr);
  int PageCount() const;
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
  int PageWidth() const { return fWidth; }

  // A page (from 1) rendered at the shown width; a null image outside the document.
  QImage RenderPage(int aPage) const;

  // Saves the shown file under another name (".pdf" added to a name without it), replaced whole or not at all;
  // the shown file itself is refused. False, with bWhy, when it could not be written. bSaved: the name written.
  bool SavePdfAs(const QString& aTarget, QString* bWhy = nullptr, QString* bSaved = nullptr);
  // The Save PDF button: asks for the name (ChooseSaveFile), saves, tells the outcome and offers the folder.
  void OnSaveAs();
  // The name chosen to save under (aProposed: the folder of the last save and the report's name); empty calls it
  // off. Unset: the program's save dialog.
  std::function<QString(const QString& aProposed)> ChooseSaveFile;
  QToolButton* SaveAsButton() const { return fSaveAs; }
  // The result export of the variant reported on (shown only for a variant's report).
  QToolButton* ExportButton() const { return fExport; }
  void OnExport();
  // The variant a PDF opened alone reports on (Execute sets it with the report's energy unit).
  void SetVariant(TVCalcul* aVariant, int aEnergyUnit = 0);

 protected:
  // F9 shows the texts in English and back, as in every dialog.
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  // The buttons' texts in the current language (at building and at F9).
  void SetTextLanguage();
  void Refresh();
  std::unique_ptr<QPdfDocument> fPdf;
  QString fPath;  // the file shown, printed and copied
  TVCalcul* fVariant = nullptr;
  TPreviewDocument fDocument;
  std::unique_ptr<TPreviewNavigator> fNav;
  int fWidth = 700;
  QLabel* fLeft = nullptr;
  QLabel* fRight = nullptr;
  QLabel* fPageText = nullptr;
  QListWidget* fBookmarks = nullptr;
  QToolButton* fPrevious = nullptr;
  QToolButton* fNext = nullptr;
  QToolButton* fClose = nullptr;
  QToolButton* fPrint = nullptr;
  QToolButton* fCopy = nullptr;
  QToolButton* fSaveAs = nullptr;
  QToolButton* fExport = nullptr;
  int fEnergyUnit = 0;  // the report's (a tUnitIdent; 0: kWh)
  QCheckBox* fTwoPages = nullptr;
  std::vector<QToolButton*> fPageButtons;
};

}  // namespace tarvik
