#pragma once
// The "Customised IAM" sub-page: the module's incidence angle modifier follows the default of its front surface,
// or is customised as an ASHRAE law (b0) or a profile of points edited in a six-row table and with the mouse on the
// plot. The user's profile is kept apart while another law is shown, so that choosing the profile again brings it
// back.
#include <memory>

#include "plot/engine/plot_base.h"
#include "ui/components/pvmodule/model_page.h"
#include "ui/components/pvmodule/model_widgets.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TIAMPlot;
}

namespace tarvik::ui {

class TPVModelImage;

inline constexpr int kIAMCFrontId = 670, kIAMCModeId = 671, kIAMCB0Id = 674, kIAMCShowId = 675, kIAMCIncId = 681,
                     kIAMCValId = 691, kIAMCRows = 6;

class TIAMCustomPage : public TPVModuleSubPage {
 public:
  TIAMCustomPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController);
  ~TIAMCustomPage() override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  void OnEnter() override;
  QRadioButton* ModeRadio(int aMode) const { return fModeRadio[aMode - 1]; }
  QComboBox* FrontSurfaceCombo() const { return fFrontCombo; }
  QLabel* DefaultVLabel() const { return fDefaultVLabel; }
  QLineEdit* IncEdit(int aRow) const { return fRows.Inc[aRow]; }
  QLineEdit* ValEdit(int aRow) const { return fRows.Val[aRow]; }
  QPushButton* DeleteButton() const { return fRows.Delete; }
  QPushButton* InsertButton() const { return fRows.Insert; }
  TPVModelImage* Image() const { return fImage; }
  TIAMPlot* Plot() const { return fPlot.get(); }
  int IAMModeDlg = 1;

 private:
  void EnsureIAM();
  QComboBox* fFrontCombo;
  QLabel *fFrontLabel, *fDefaultVLabel, *fB0Label, *fShowLabel;
  QGroupBox* fIncidenceGroup;
  QRadioButton* fModeRadio[3];
  QLineEdit* fB0Edit;
  QCheckBox* fB0CheckB;
  QCheckBox* fShow[3];
  TIAMPointRows fRows;
  QWidget* fPointsGroup;
  TPVModelImage* fImage;
  std::unique_ptr<TIAMPlot> fPlot;
  bool fShowFlags[3] = {true, false, false};
  bool fPlotFlags[3] = {false, false, false};
  TScrollRange fScrollRange;  // the rows' scroll range, as the plot sets it
  // The explanations of Insert and Delete are still to be shown (once in the dialog's run each).
  bool IAMInsertMess = true, IAMDeleteMess = true;
};

}  // namespace tarvik::ui
