#pragma once
// The "Measured Low-light data" sub-page: the module's operating points at other irradiances and temperatures
// than STC, edited one at a time in a buffer, compared with the one-diode model of the list's working module, whose
// series and shunt resistances the user tunes (or lets the Rs optimisation fit) to the measured low-light
// efficiencies. Leaving the sub-page offers to give the tuned low-light behaviour to the module; a list holding
// only the STC point is then dropped.
#include <memory>

#include "components/pv_module/oper_points.h"
#include "ui/components/pvmodule/model_page.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TOperPointsPlot;
}

namespace tarvik::ui {

class TPVModelImage;

inline constexpr int kLLIrradId = 600, kLLRSerieId = 609, kLLRShuntId = 610, kLL25DegId = 611, kLLPlotKindId = 612,
                     kLLShowModuleId = 617;

class TLowLightPage : public TPVModuleSubPage {
 public:
  TLowLightPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController);
  ~TLowLightPage() override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  void OnEnter() override;
  bool MayLeave() override;

  void OnClickAddOperPoint();
  void OnClickDeleteOperPoint();
  void OnClickPasteFromClipboard();
  void OnClickOptimizeRs();
  void OnClickLInearizeIsc();
  void FillOperPointsListB(int aOperSel);

  QListWidget* ListBox() const { return fList; }
  QPushButton* AddButton() const { return fAddBtn; }
  TOperPointsPlot* Plot() const { return fPlot.get(); }
  // The arrows of the plot's ordinate: the upper end's (aLow false) or the lower end's, up or down.
  QToolButton* ScaleArrow(bool aLow, bool aUp) const {
    return aLow ? (aUp ? fScaleLowUp : fScaleLowDown) : (aUp ? fScaleUpUp : fScaleUpDown);
  }
  QPushButton* DeleteButton() const { return fDeleteBtn; }
  QPushButton* OptimizeButton() const { return fOptimizeBtn; }
  QLineEdit* IrradEdit() const { return fEdits[0]; }
  QLineEdit* TemperEdit() const { return fEdits[1]; }
  QLineEdit* RSerieEdit() const { return fRSerieEdit; }
  QLabel* InfoLabel() const { return fInfoLabel; }
  QRadioButton* PlotKindRadio(int aKind) const { return fPlotKind[aKind]; }
  // Called when a module whose check fails keeps the user out of the page (after the box saying so).
  std::function<void()> OnEntryRefused;
  TOperPoint OperPointDlg;
  int NoOperPointSel = 0;
  int OPPlotKind = 1;
  bool OPShowModule = false;
  double OPRSerieIN = 0, OPRShuntIN = 0;

 // The working copy of the module the operating points are fitted on (null without points).
  TPVModule* Wrk() const;

 private:
  // The arrow keys' walk over the point's edits, as shown for a point given by its relative efficiency or measured.
  void SetPointArrows(bool aRelEfficCalc);
  void SyncSelection();
  // Pressing a row of the list selects its point; dragging it over another row moves the point there.
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  bool fOperPointButtonDown = false;

  QListWidget* fList;
  QLineEdit* fEdits[8];
  QLabel* fEditLabels[8];
  QLabel* fInfos[3] = {};
  QCheckBox* fRelEfficCheckB;
  QLabel* fRelEfficVLabel;
  QLabel *fRSerieLabel, *fRShuntLabel, *fRSMaxVLabel, *fPmpSTCVLabel, *fErrVLabel, *fRMSVLabel, *fInfoLabel,
      *fRserieInfoLabel, *fNoDataLabel, *fLinearRMSLabel, *fLinearRMSVLabel;
  QWidget* fInfoPanel;
  QLineEdit *fRSerieEdit, *fRShuntEdit;
  QCheckBox *f25DegCheckB, *fShowModuleCheckB;
  QRadioButton* fPlotKind[5];
  QPushButton *fAddBtn, *fDeleteBtn, *fPasteBtn, *fOptimizeBtn, *fLinearizeBtn;
  QWidget* fValuesGroup;
  QGroupBox* fRelativeEfficGroup;
  QLabel* fRETitles[3];
  TPVModelImage* fImage;
  QToolButton *fScaleUpUp, *fScaleUpDown, *fScaleLowUp, *fScaleLowDown;
  std::unique_ptr<TOperPointsPlot> fPlot;
  double fRDummy = 0;
  int32_t fLDummy = 0;
};

}  // namespace tarvik::ui
