#pragma once
// The "Model Parameters" page of the PV module dialog: the one-diode model of the working module with its seven
// sub-pages (shunt and series resistances, the shunt's irradiance law with its fit on points placed with the mouse,
// the recombination term, the spectral correction, the CPV utilisation factor, the temperature correction on Gamma
// and the explicit parameters). Every value is bound to the module; every derived value and picture follows it at
// each refresh. The default boxes of Rshunt and Rserie ask the module whether the default may replace the value.
#include <initializer_list>
#include <memory>

#include "ui/components/pvmodule/model_page.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TPVModuleModelPlot;
class TRShuntPlot;
class TVcoPlot;
class TSpectralCorrPlot;
class TTempCoeffPlot;
class TCPVUtilisFactorPlot;
}

namespace tarvik::ui {

class TPVModelImage;

// Binding ids of the page.
inline constexpr int kMPRShuntId = 201, kMPRSerieId = 202, kMPRsLowLightId = 203, kMPPlotIVId = 205,
                     kMPPlotPVId = 206, kMPPlotEffId = 207, kMPRSh0Id = 211, kMPRShuntExpId = 212,
                     kMPRShPtId = 214, kMPGIncPtId = 215, kMPRecombId = 221, kMPmuPmppD2Id = 222,
                     kMPVocPlotId = 224, kMPSpectralId = 231, kMPAirMassId = 232, kMPTempCoeffId = 241,
                     kMPmuPMaxId = 242, kMPIoId = 251, kMPCPVUseId = 260, kMPCPVFirstId = 261;

// The PV module dialog's handling of its Rshunt-default box, which its optimisation view runs too: the module asked
// whether the default may replace the shunt resistance (aRShuntLast, Rshunt as of the dialog's last refresh), then
// the default taken, RShunt_0 on its own default again or following Rshunt in proportion, RSMax and the model
// computed again. False when the user kept the resistance.
bool ApplyRShuntDefault(TPVModule& bModule, double aRShuntLast);
// The Rserie-default box's: the module asked whether the default may replace the series resistance, then the
// default taken in place of the fit on the low-light efficiencies.
bool ApplyRSerieDefault(TPVModule& bModule);

class TModelParamsPage : public TPVModuleSubPage {
 public:
  // The sub-pages' explanation labels.
  static constexpr int kInfoCount = 14;
  static constexpr int kExplGroups = 5, kExplCaptions = 14, kExplUnits = 8;
  TModelParamsPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController);
  ~TModelParamsPage() override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  void OnEnter() override;

  // The handlers (also called by the optimisation view, with no sender).
  void OnClickRShuntCheck();
  void OnClickRSerieCheck();
  void OnClickRsLowLightCheckB();
  void OnClickRshuntFit(bool aFromButton);
  // The shunt picture's mouse (pixels of the picture).
  void RShuntImageMouseDown(bool aRight, int aX, int aY);
  void RShuntImageMouseMove(int aX, int aY);
  void RShuntImageMouseUp();
  void OnCliclAdjustD2MuTau();
  void OnClickSetStandardModel();

  QTabWidget* SubPages() const { return fSubPages; }
  QLineEdit* RShuntEdit() const { return fRShuntEdit; }
  QLineEdit* RSerieEdit() const { return fRSerieEdit; }
  QCheckBox* RShuntCheckB() const { return fRShuntCheckB; }
  QCheckBox* RSerieCheckB() const { return fRSerieCheckB; }
  QCheckBox* RsLowLightCheckB() const { return fRsLowLightCheckB; }
  QLabel* DiodeSaturVLabel() const { return fDiodeSaturVLabel; }
  QLabel* MuGammaLabel() const { return fMuGammaLabel; }
  QLabel* RShNPtsLabel() const { return fRShNPtsLabel; }
  QPushButton* RShFitBtn() const { return fRShFitBtn; }
  QPushButton* ShowOptimizationBtn() const { return fShowOptimBtn; }
  TPVModelImage* RShuntImage() const { return fRShuntImage; }
  // The read-out beside the mouse while a known point is dragged (none otherwise).
  QLabel* RShuntMouseLabel() const { return fMouseLabel; }
  TPVModelImage* ModelImage() const { return fModelImage; }
  TRShuntPlot* RShuntPlot() const { return fRShuntPlot.get(); }
  QLineEdit* CPVEdit(int aIndex) const { return fCPVEdits[aIndex]; }
  QLineEdit* AirMassRefEdit() const { return fAirMassRefEdit; }
  // Which sub-pages are offered (model options of the module); called on entering the page.
  void ShowSubPages();
  std::function<void()> OnShowOptimization;
  // The paste of the database keeper's tool (the dialog's paste of a module line).
  std::function<void()> OnDebugPaste;
  QGroupBox* DatabaseUpdateGroup() const { return fDatabaseUpdateGroup; }
  QLabel* DebugRsRsMaxLabel() const { return fDebugRsRsMax; }
  double RShuntLast = 0, RSerieLast = 0, GIncMes = 0, RShMes = 0;
  int TypeVcoPlot = 2;
  // The sub-page shown when the dialog opens (the shunt and series resistances unless set).
  int StartSubPage = 0;

 private:
  // The sub-pages, in their order: the shunt and series resistances, the exponential shunt, the recombination
  // loss, the spectral correction, the CPV utilisation factor, the temperature coefficient, the explicit parameters.
  void BuildRshRsTab();
  void BuildRShuntExpTab();
  void BuildRecombTab();
  void BuildSpectralTab();
  void BuildCPVTab();
  void BuildTempCoeffTab();
  void BuildExplTab();
  void ConnectControls();
  void StoreDatabaseUpdate();
  void StoreRshRs();
  void StoreRShuntExp();
  void StoreRecomb();
  void StoreTempCoeff();
  void StoreExplicit();
  void StoreCPV();
  QWidget* Sender() const;
  QHBoxLayout* InfoFramedRow(QWidget* aTab, std::initializer_list<int> aTop, std::initializer_list<int> aBottom);

  QLabel* fCommentLabel = nullptr;
  QLabel* fDescription = nullptr;  // the caption of the title row
  QLabel* fParamsForTarvikLabel = nullptr;
  QGroupBox* fDatabaseUpdateGroup = nullptr;
  QLabel* fDebugMuPmppLimit = nullptr;
  QLabel* fDebugRsRsMax = nullptr;
  QLabel *fDebugMuPmppLimitLabel = nullptr, *fDebugRsRsMaxLabel = nullptr;
  QPushButton* fDebugPaste = nullptr;
  QTabWidget* fSubPages = nullptr;
  QWidget *fRshRsTab, *fRShuntExpTab, *fRecombTab, *fSpectralTab, *fCPVTab, *fTempCoeffTab, *fExplTab;
  // Rshunt - Rserie
  QLabel *fRShuntLabel, *fRSerieLabel, *fDefaultLabel;
  QLabel *fRShuntRLabel, *fRSerieRLabel, *fRSerieAppRLabel, *fDiodeSaturRLabel, *fGammaRLabel, *fMuVcoRLabel;
  QGroupBox *fRshRsGroup, *fModelPlotGroup, *fRShuntGroup, *fTemperGroup;
  QLabel *fRecombParamLabel, *fRecombDefaultLabel, *fRecombULabel;
  QGroupBox *fRecombGroup, *fRecombGraphGroup, *fSpectralGroup;
  QLineEdit *fRShuntEdit, *fRSerieEdit;
  QCheckBox *fRShuntCheckB, *fRSerieCheckB, *fRsLowLightCheckB;
  QLabel *fRSerieMaxLabel, *fRSerieMaxVLabel, *fRSerieAppLabel, *fRSerieAppVLabel, *fDiodeSaturLabel,
      *fDiodeSaturVLabel, *fGammaLabel, *fGammaVLabel, *fMuGammaLabel, *fMuVcoLabel, *fMuVcoVLabel;
  QRadioButton *fPlotIV, *fPlotPV, *fPlotEff;
  QLabel* fPlotEffDummy;
  TPVModelImage* fModelImage;
  QPushButton* fShowOptimBtn;
  // RShunt expon.
  QLabel *fRSh0Label, *fRShuntExpLabel, *fRSh0DefLabel, *fGIncPtLabel, *fRShPtLabel, *fRShNPtsLabel;
  QLineEdit *fRSh0Edit, *fRShuntExpEdit, *fGIncidPtEdit, *fRShuntPtEdit;
  QCheckBox *fRSh0CheckB, *fRShuntExpCheckB;
  QToolButton *fGIncUp, *fGIncDown, *fRShUp, *fRShDown;
  QPushButton* fRShFitBtn;
  QWidget* fSelectedPointGroup;
  TPVModelImage* fRShuntImage;
  QLabel* fMouseLabel = nullptr;
  // Recombination
  QLabel *fRecombLabel, *fD2MuTauMaxLabel, *fmuPmppD2Label;
  QLineEdit *fRecombEdit, *fmuPmppD2Edit;
  QCheckBox *fRecombCheckB, *fAdjustD2MuTauCheckB;
  QRadioButton* fVcoRadio[4];
  TPVModelImage* fRecombImage;
  // Spectral
  QCheckBox* fSpectralCheckB;
  QLabel* fAirMassRefLabel;
  QLineEdit* fAirMassRefEdit;
  TPVModelImage* fSpectralImage;
  // CPV
  QCheckBox* fUsesCPVCheckB;
  QLabel* fCPVLabels[12];
  QLabel* fCPVUnits[12];
  QGroupBox* fCPVGroups[3];
  QLineEdit* fCPVEdits[12];
  TPVModelImage* fCPVImages[3];
  // Temperature coefficient
  QCheckBox *fTempCoeffCheckB, *fmuPMaxCheckB;
  QLabel *fmuPMaxLabel, *fmuPMaxSTCLabel, *fmuPMaxULabel, *fmuPMaxDefaultLabel, *fmuGammaCoeffLabel, *fmuGammaVLabel;
  QLineEdit* fmuPMaxEdit;
  TPVModelImage* fTempCoeffImage;
  // Explicit parameters
  QLabel* fExplParamsLabel;
  QGroupBox* fExplGroups[kExplGroups];
  QLabel* fExplCaptions[kExplCaptions];
  QLabel* fExplUnits[kExplUnits];
  QLineEdit* fExplEdits[9];
  QLabel *fPhotoGVLabel, *fPhotoTVLabel, *fRshExplVLabel, *fRsh0ExplVLabel, *fRsExplVLabel;
  QPushButton* fSetStdModelBtn;

  QLabel* fInfos[kInfoCount] = {};

  std::unique_ptr<TPVModuleModelPlot> fModelPlot;
  std::unique_ptr<TRShuntPlot> fRShuntPlot;
  std::unique_ptr<TVcoPlot> fVcoPlot;
  std::unique_ptr<TSpectralCorrPlot> fSpectralPlot;
  std::unique_ptr<TTempCoeffPlot> fTempPlot;
  std::unique_ptr<TCPVUtilisFactorPlot> fCPVPlots[3];
  int fPlotType = 1;
  int fNoPointDrag = 0;
  bool fButtonDown = false;
};

}  // namespace tarvik::ui
