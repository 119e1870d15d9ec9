#pragma once
// The "Additional Data" page of the PV module dialog: its sub-pages of measured low-light points, measured I-V
// curve, Sandia parameters (while a Sandia module is associated), customised IAM, secondary parameters and
// degradation. The page binds every sub-page's controls when the dialog opens and refreshes the one shown; leaving
// the low-light or the measured curve sub-page may ask a question first (the sub-pages' MayLeave).
#include <memory>
#include <vector>

#include "ui/components/pvmodule/model_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace tarvik::ui {

class TLowLightPage;
class TIAMCustomPage;
class TMeasuredIVPage;
class TSandiaChoice;
class TSandiaPage;

inline constexpr int kADAssociateSandiaId = 650;
inline constexpr int kADQuadraticId = 700, kADDiodeRevId = 701, kADDiodeMaxId = 702, kADAbsorbId = 703,
                     kADLidId = 704, kADLightSoakId = 705, kADMuVocId = 706, kADDegradId = 711, kADDegradShareId = 712;

class TAdditionalDataPage : public TPVModuleSubPage {
 public:
  // The explanation labels of the secondary parameters and the degradation.
  static constexpr int kInfoCount = 6;
  TAdditionalDataPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController);
  ~TAdditionalDataPage() override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  // Shows the dialog's "Basic data" page; set by the dialog.
  std::function<void()> OnShowBasicData;
  void OnEnter() override;
  bool MayLeave() override;
  void OnClickApplyDegradation();
  // The Sandia module chosen in the header's list (the empty entry, index 0, removes the association). With a
  // sender, the controls are read back first and an invalid one stops it.
  void OnChangeSandiaModule(QWidget* aSender);

  QTabWidget* SubPages() const { return fSubPages; }
  QCheckBox* AssociateSandiaCheckB() const { return fAssocSandiaCheckB; }
  QComboBox* SandiaAssocComboB() const { return fSandiaCombo; }
  // The title grid and the combo box of the Sandia choice, in the columns of the Sandia list.
  TSandiaChoice* SandiaChoice() const { return fSandiaChoice; }
  QLabel* AssocSandiaLabel() const { return fAssocSandiaLabel; }
  QLabel* AddDataInfoLabel() const { return fInfoLabel; }
  // The Sandia database holds modules of this module's manufacturer.
  bool SandiaAvailable = false;
  TLowLightPage* LowLight() const { return fLowLight; }
  TIAMCustomPage* IAMCustom() const { return fIAM; }
  TMeasuredIVPage* MeasuredIV() const { return fMeas; }
  TSandiaPage* Sandia() const { return fSandia; }
  QWidget* SecondaryTab() const { return fSecondaryTab; }
  QWidget* DegradationTab() const { return fDegradTab; }
  QLineEdit* DegradFactorEdit() const { return fDegradEdit; }
  QLineEdit* DegradShareEdit() const { return fDegradShareEdit; }
  QPushButton* DegradApplyBtn() const { return fDegradApplyBtn; }
  QLabel* DegradedModLabel() const { return fDegradedLabel; }
  QLineEdit* MuVocSpecEdit() const { return fMuVocEdit; }
  QLabel* MuVocSpecVLabel() const { return fMuVocVLabel; }
  QCheckBox* QuadraticCheckB() const { return fQuadCheckB; }
  QLineEdit* QuadraticEdit() const { return fQuadEdit; }
  double MuVocSpecPCDlg = 0;

 private:
  void StoreSecondary();
  void StoreSandiaHeader();
  void ApplySandiaChoice();
  void FillSandiaCombo();
  void StoreDegradation();
  void OnChangingDataPage(int aNew);
  std::vector<TPVModuleSubPage*> SubPageList() const;

  QLabel* fCommentLabel;
  QLabel* fDescription = nullptr;  // the caption of the title row
  QHBoxLayout* fHeader;
  QCheckBox* fAssocSandiaCheckB;
  TSandiaChoice* fSandiaChoice;
  QComboBox* fSandiaCombo;
  QLabel *fAssocSandiaLabel, *fInfoLabel;
  // The Sandia list's element number of each row of the choice after the empty one.
  std::vector<int> fSandiaEntries;
  QTabWidget* fSubPages;
  int fCurrent = 0;
  bool fSwitching = false;
  TLowLightPage* fLowLight;
  TMeasuredIVPage* fMeas;
  TSandiaPage* fSandia;
  TIAMCustomPage* fIAM;
  QWidget *fSecondaryTab, *fDegradTab;
  QLabel *fQuadLabel, *fDiodeRevLabel, *fDiodeMaxLabel, *fAbsorbLabel, *fLidLabel, *fLightSoakLabel, *fMuVocLabel,
      *fMuVocVLabel, *fSecDefaultLabel, *fSingleCellReverseLabel;
  QGroupBox *fReverseGroup, *fAbsorbGroup, *fSpecificLossGroup, *fDegradationGroup;
  QLineEdit *fQuadEdit, *fDiodeRevEdit, *fDiodeMaxEdit, *fAbsorbEdit, *fLidEdit, *fLightSoakEdit, *fMuVocEdit;
  QCheckBox *fQuadCheckB, *fDiodeRevCheckB, *fAbsorbCheckB;
  QLabel *fDegradLabel, *fDegradShareLabel, *fDegradInfoLabel, *fDegradedLabel;
  QLabel* fInfos[kInfoCount] = {};
  QLineEdit *fDegradEdit, *fDegradShareEdit;
  QToolButton *fDegradUp, *fDegradDown, *fShareUp, *fShareDown;
  QLabel* fByPassLabel = nullptr;
  QLineEdit* fByPassEdit = nullptr;
  QToolButton *fByPassUp = nullptr, *fByPassDown = nullptr;
  QPushButton* fDegradApplyBtn;
};

}  // namespace tarvik::ui
