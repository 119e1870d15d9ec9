#pragma once
// The "Measured I-V Curve" sub-page: a measured curve of the module, typed or pasted, eight rows at a time; the one-
// diode model fitted on it (on the "Model" inner page) and, on request, given to the module.
#include <memory>

#include "ui/components/pvmodule/model_page.h"

class QCheckBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QString;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TMeasPointsPlot;
}

namespace tarvik::ui {

class TPVModelImage;

inline constexpr int kMeasNPtsId = 620, kMeasVId = 621, kMeasIId = 631, kMeasGRefId = 641, kMeasTRefId = 642,
                     kMeasRShuntId = 643, kMeasRSerieId = 644,
                     kMeasRows = 8, kMeasMaxPoints = 500;

class TMeasuredIVPage : public TPVModuleSubPage {
 public:
  TMeasuredIVPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController);
  ~TMeasuredIVPage() override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  bool MayLeave() override;
  // Pastes a text as the clipboard would give it: voltages (and currents, two series) or currents only.
  void PasteText(const std::string& aTextIn, bool aVoltages);
  // A zero point in front of the current row's point (the row whose edit was left last), or a delete of that
  // point after a confirmation; without a current row, a box says to choose one first.
  void OnClickInsertMeasPoint();
  void OnClickSupprMeasPoint();
  // The row (1..8) whose voltage or current edit was left last, 0 when another control was.
  int CurrentRow() const { return fCurrentRow; }
  QPushButton* InsertButton() const { return fInsert; }
  QPushButton* DeleteButton() const { return fDelete; }
  QLineEdit* VoltageEdit(int aRow) const { return fVEdits[aRow - 1]; }
  void OnClickOptimizeOnMeas();
  void OnClickSetModelToModule();
  int NMeasPoints = 0;
  int NoMeasPointDeb = 1;
  QLabel* WarningLabel() const { return fWarning; }
  QTabWidget* InnerPages() const { return fInner; }
  QLineEdit* RShuntEdit() const { return fRShEdit; }
  QLineEdit* RSerieEdit() const { return fRSeEdit; }
  QCheckBox* RShuntDefaultBox() const { return fRShCheckB; }
  QCheckBox* RSerieDefaultBox() const { return fRSeCheckB; }

 protected:
  // The up arrow in the first row and the down arrow in the last one scroll the table by one point.
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  // The point of the current row for Insert and Delete (the typed values read back first), 0 for none: no points,
  // a wrong typed value, a row past the points, or no current row (aNoRowKey's box says to choose one).
  int SelectedMeasPoint(const char* aNoRowKey);
  // The defaults of the two resistance boxes: the measured module's resistances as its model now has them.
  void SetResistanceDefaults();

  QTabWidget* fInner;
  QLineEdit* fNPtsEdit;
  QLabel* fRowLabels[kMeasRows];
  QLineEdit* fVEdits[kMeasRows];
  QLineEdit* fIEdits[kMeasRows];
  QLabel* fPLabels[kMeasRows];
  QScrollBar* fScroll;
  QToolButton *fNPtsUp = nullptr, *fNPtsDown = nullptr;
  QPushButton *fPasteV, *fPasteI, *fOptimize, *fSetToModule, *fInsert, *fDelete;
  int fCurrentRow = 0;
  static constexpr int kMeasValues = 10;
  QLabel* fValueL[kMeasValues];
  QLabel* fValueV[kMeasValues];
  QLineEdit *fGRefEdit, *fTRefEdit, *fRShEdit, *fRSeEdit;
  QCheckBox *fRShCheckB, *fRSeCheckB;
  QLabel *fRShLabel, *fRSeLabel;
  QLabel *fGRefLabel, *fTRefLabel;
  QLabel* fNPtsLabel;
  QLabel* fColTitles[4];
  QGroupBox *fMeasPointsGroup, *fMeasModelParamsGroup;
  QLabel* fWarning;
  QLabel* fInfoLabel = nullptr;
  TPVModelImage* fImage;
  std::unique_ptr<TMeasPointsPlot> fPlot;
  double fDummy = 0;
};

}  // namespace tarvik::ui
