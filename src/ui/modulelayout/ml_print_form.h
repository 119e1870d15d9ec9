#pragma once
// The print pages of a variant's module layout: a list of pages, each drawing the tables of one orientation (all
// of them, the tables chosen, or the tables that chosen inverter inputs feed) as a whole view or as the window
// the user zoomed and dragged to; whether the layout goes into the variant's report; and Print, which previews
// the pages as they stand. It edits the layout's pages in place.
//
// OK takes out the pages that print nothing (no table chosen), numbers the others again and closes. Cancel,
// Escape and the close box give back the pages and the report switch as they were at opening. Either way the
// layout shows again the orientation it showed before and no longer draws a print page.
#include <memory>

#include <QPoint>
#include <QString>

#include "ui/framework/form_anc.h"

class QAction;
class QCheckBox;
class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace tarvik {
class TMLPrintPage;
class TMLTablesPlot;
class TModuleLayout;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TOrientDrawView;

// Binding ids of the print dialog.
inline constexpr int kMLPByOrientId = 101, kMLPByTableId = 102, kMLPByMPPTId = 103;
inline constexpr int kMLPIncludeOnReportId = 110, kMLPWholeViewId = 111, kMLPPartialViewId = 112;

class TModuleLayoutPrintForm : public TFormAnc {
 public:
  // bVariant holds the layout (its ModuleLayout must exist).
  TModuleLayoutPrintForm(QWidget* aParent, TVCalcul& bVariant);
  ~TModuleLayoutPrintForm() override;

  // The refresh after every change: the page's tables rebuilt from its choice, the view drawn.
  void StoreVariables();

  // The page on show (none once OK took out every page).
  TMLPrintPage* Page() const;
  // For tests and the screenshot: the controls a user works with.
  QComboBox* OrientCombo() const { return fOrient; }
  QComboBox* PageCombo() const { return fPages; }
  QRadioButton* ByOrientationRadio() const { return fByOrient; }
  QRadioButton* ByTableRadio() const { return fByTable; }
  QRadioButton* ByMPPTRadio() const { return fByMPPT; }
  QRadioButton* WholeViewRadio() const { return fWholeView; }
  QRadioButton* PartialViewRadio() const { return fPartialView; }
  QCheckBox* IncludeOnReportCheck() const { return fIncludeOnReport; }
  QListWidget* TablesList() const { return fTablesList; }
  QListWidget* InputsList() const { return fInputsList; }
  QAction* AddPageAction() const { return fAddPage; }
  QAction* RemovePageAction() const { return fRemovePage; }
  QAction* ZoomInAction() const { return fZoomIn; }
  QAction* ZoomOutAction() const { return fZoomOut; }
  QPushButton* PrintButton() const { return fPrint; }
  QPushButton* OkButton() const { return ButtonRow()->OkButton(); }
  TOrientDrawView* View() const { return fView; }
  TMLTablesPlot& Plot() const { return *fPlot; }

  void OnChangeOrient();
  void OnChangePage();
  void AddPageActionExecute();
  void RemovePageActionExecute();
  void OnClickZoomIn();
  void OnClickZoomOut();
  // The layout's pages previewed as a report; a failed preview is logged and passed on.
  void OnClickPrint();

 protected:
  void OnExecute() override;
  void RevertModel() override;
  int CanClose() override;
  void SetTextLanguage() override;
  void done(int aResult) override;
  void showEvent(QShowEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void BuildWindow();
  void BindFields();
  void FillOrientCombo();
  void FillPageCombo();
  void FillTablesList();
  void FillInputsList();
  // The page's window and zoom taken from the drawing.
  void RecordWindow();
  // The view drawn afresh for the page (its window and zoom), as when the dialog opens or is resized.
  void FitView();
  void Zoom(double aNewZoom);
  // Leaves print-form mode with the orientation the layout showed at opening (once).
  void LeavePrintMode();

  TVCalcul& fVariant;
  TModuleLayout& fLayout;
  // What Cancel gives back: the pages and the report switch; and the orientation the layout showed.
  std::unique_ptr<TModuleLayout> fPrintIN;
  int32_t fNoOrientSelIN = 1;
  bool fLeft = false;
  std::unique_ptr<TMLTablesPlot> fPlot;
  bool fWholeViewA = true;
  // The drag of the view: where the press was (pixels) and the window's low ends then.
  bool fMouseDown = false;
  QPoint fDragAt;
  double fDragLowX = 0, fDragLowY = 0;

  QComboBox* fOrient = nullptr;
  QRadioButton* fByOrient = nullptr;
  QRadioButton* fByTable = nullptr;
  QRadioButton* fByMPPT = nullptr;
  QListWidget* fTablesList = nullptr;
  QListWidget* fInputsList = nullptr;
  QComboBox* fPages = nullptr;
  QToolBar* fPagesBar = nullptr;
  QAction* fAddPage = nullptr;
  QAction* fRemovePage = nullptr;
  QRadioButton* fWholeView = nullptr;
  QRadioButton* fPartialView = nullptr;
  QCheckBox* fIncludeOnReport = nullptr;
  QToolBar* fPlotBar = nullptr;
  QAction* fZoomIn = nullptr;
  QAction* fZoomOut = nullptr;
  TOrientDrawView* fView = nullptr;
  QPushButton* fPrint = nullptr;
  // Captions set with the texts.
  QGroupBox* fChoiceGroup = nullptr;
  QGroupBox* fViewGroup = nullptr;
  QGroupBox* fReportGroup = nullptr;
  QLabel* fOrientLabel = nullptr;
};

}  // namespace tarvik::ui
