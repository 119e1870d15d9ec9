#pragma once
// The table window: one printable cell table (TTableau) on screen, with a menu to close, print (the report
// preview), copy the table to the clipboard as text or as an image, or write it to a file (TTablWriteForm), and
// the scroll bars and month buttons that the table asks for. One shared instance lives as long as the home window
// (SharedTablForm); the meteo tables' and the shading factor table's windows derive from it.
//
// How a caller uses it, in this order:
//   1. optionally InitPrint(file name, title) and add its own objects to the returned document;
//   2. make the table (screen mode tmForm, 640 x 480 or its own width) and set Tableau (not owned);
//   3. AddTablePrint(table, options) for the table (Execute adds it with empty options when the caller made no
//      document);
//   4. Execute(parent, autoset name); then free the table and clear Tableau.
// Execute always ends with no print document. While the preview runs, the document's tables are in print mode;
// they are back in screen mode afterwards, also when the preview failed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/document/print_options.h"
#include "report/document/table_print.h"
#include "ui/framework/form_anc.h"

class QAction;
class QHBoxLayout;
class QMenu;
class QMenuBar;
class QScrollBar;
class QToolButton;

namespace tarvik {
class TPrint;
class TTableau;
}  // namespace tarvik

namespace tarvik::ui {

class TTablView;

class TTablForm : public TFormAnc {
 public:
  explicit TTablForm(QWidget* aParent = nullptr, const QString& aPrefsName = QStringLiteral("TablForm"));
  ~TTablForm() override;

  // The table shown; not owned.
  TTableau* Tableau = nullptr;
  // Passed to the file writing dialog: give the table a file name not used yet.
  bool AutosetNomFTab = false;
  // The "-month" and "+month" buttons, for a table paged by months (OnClickPrecMonth, OnClickNextMonth); set by
  // the caller before Execute, cleared after it. A table that asks for them itself (MonthButtons) gets them too.
  bool ShowMonthButtons = false;
  // Shows a message (caption, text); a warning box by default.
  std::function<void(const QString& aCaption, const QString& aText)> Tell;
  // Lays the document out and previews it (the report preview by default); throws what failed.
  std::function<void(TPrint& aPrint)> PreviewRunner;

  // Runs the window modally over aParentForm (null: its own parent); answers the modal result. Then ClearPrint.
  int Execute(QWidget* aParentForm = nullptr, bool aAutosetNomFTab = false);
  // What Execute does before the window shows: the print document made when the caller made none, the table on
  // the surface with its frames set up, the scroll bars and month buttons it asks for, the caption from its title.
  void PrepareShow();
  // A new print document (the previous one freed): the file name aFileName, or "Table" when empty, and the title.
  TPrint& InitPrint(const std::string& aFileName = {}, const std::string& aDocumentTitle = {});
  TPrint* PrintDocument() const { return fPrint.get(); }
  // A table added to the print document (made by InitPrint when there is none); the window keeps the printable
  // object and switches the table between print and screen mode around the preview.
  // aLayout, when given, sets the table up for the page before each print (a table with its own print set-up).
  void AddTablePrint(TTableau& aTable, const TPrintOptions& aOptions = {}, TTablePrint::TLayout aLayout = {});
  void ClearPrint();

  // ---- Commands (public so that a caller or a test acts as the user) ----
  void OnCloseTab();
  // The report preview of the document. An error of the preview is reported ("PrintPreviewForm: " and the
  // message, logged and in debug mode shown) and passed on as a std::exception, the tables back in screen mode.
  virtual void OnClickPrint();
  // The copies wait for the dialog's confirmation (CanClose): a refusal copies nothing.
  void OnClickCopyClipboard();
  void OnClickCopyClipbImage();
  void OnClickCopyToFile();
  void OnClickHelp();

  QMenuBar* TablMenu = nullptr;
  QAction *CloseMenu = nullptr, *AbortMenu = nullptr, *PrintMenu = nullptr, *CopyClipBoardMenu = nullptr,
          *CopyClipbImageMenu = nullptr, *CopyFileMenu = nullptr, *Help1 = nullptr;
  QMenu* ExportMenu = nullptr;
  QScrollBar *ScrollBarF = nullptr, *HScrollBarF = nullptr;
  QToolButton *PrecMonthButton = nullptr, *NextMonthButton = nullptr;
  // The surface the table is painted on (the window's client area below the menu).
  QWidget* TableSurface() const;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void resizeEvent(QResizeEvent* aEvent) override;

  // The class and method a failed preview is logged under (a window of its own may name others).
  std::string fPrintLogClass = "TTablForm", fPrintLogMethod = "OnClickPrint";

 private:
  void SyncScrollBars();
  void Repaint();

  std::unique_ptr<TPrint> fPrint;
  std::vector<std::unique_ptr<TTablePrint>> fTablePrints;
  std::vector<TTableau*> fPrintedTables;
  TTablView* fView = nullptr;
  QHBoxLayout* fMonths = nullptr;
};

// The program's shared table window: the one the home window owns (SetSharedTablForm), else one made on first
// use and kept until the program ends (tests, screenshots).
TTablForm& SharedTablForm();
void SetSharedTablForm(TTablForm* aForm);

}  // namespace tarvik::ui
