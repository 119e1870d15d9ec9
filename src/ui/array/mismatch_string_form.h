#pragma once
// The study of the mismatch between strings in parallel, on the variant's PV array: the principle with two strings
// that differ by one cause, a plan of one sub-array (tables, rows, inverter inputs, string wires) with the wires'
// resistance, voltage drop and mismatch loss of the selected input, a specified spread of string voltages, and the
// loss against irradiance or spread width. Nothing is stored in the variant: the study is the dialog's own and goes
// with it; the array keeps as its selected sub-array the one studied last. The Close button, Escape and the close
// box close it; a wrong entry is refused where it is typed.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "plot/editing/pump_profile_plot.h"
#include "ui/array/mismatch_session.h"
#include "ui/framework/form_anc.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QKeyEvent;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolBox;

namespace tarvik {
class TCurveSetPlot;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TComponentPlotPane;
class TPlotView;

inline constexpr int kMismatchHelpTopic = 6450;
inline constexpr int kMismatchGraphId = 101;
inline constexpr int kMismatchSubArrayId = 111;
inline constexpr int kMismatchStringLengthId = 112;
inline constexpr int kMismatchTotalStringsId = 113;
inline constexpr int kMismatchTiltId = 115;
inline constexpr int kMismatchNbModInWidthId = 116;
inline constexpr int kMismatchNbStringsInRowId = 117;
inline constexpr int kMismatchOrientId = 118;
inline constexpr int kMismatchLimitAngleId = 122;
inline constexpr int kMismatchPitchId = 123;
inline constexpr int kMismatchGCRId = 124;
inline constexpr int kMismatchNbTablesId = 125;
inline constexpr int kMismatchSpacingId = 126;
inline constexpr int kMismatchNbInvId = 141;
inline constexpr int kMismatchInvModeId = 142;
inline constexpr int kMismatchInvertersId = 144;
inline constexpr int kMismatchInvXId = 145;
inline constexpr int kMismatchInvYId = 146;
inline constexpr int kMismatchWireSectionId = 151;
inline constexpr int kMismatchDistribId = 161;
inline constexpr int kMismatchWidthId = 163;
inline constexpr int kMismatchNStringsId = 164;
inline constexpr int kMismatchParamModeId = 171;
inline constexpr int kMismatchPrincModeId = 181;
inline constexpr int kMismatchWireLengthId = 185;
inline constexpr int kMismatchTempDiffId = 186;
inline constexpr int kMismatchCurrentDiffId = 187;

class TMismatchStringForm : public TFormAnc {
 public:
  TMismatchStringForm(QWidget* aParent, TVCalcul& aVariant);
  ~TMismatchStringForm() override;

  TMismatchSession& Session() { return *fSession; }
  QToolBox* Panels() const { return fPanels; }
  QButtonGroup* GraphGroup() const { return fGraph; }
  QButtonGroup* PrincipleGroup() const { return fPrinc; }
  QComboBox* SubArrayCombo() const { return fSubArrayCombo; }
  QPushButton* UpdateButton() const { return fUpdate; }
  QLineEdit* TotalStringsEdit() const { return fTotalStrings; }
  QLineEdit* PitchEdit() const { return fPitch; }
  QLineEdit* GCREdit() const { return fGCR; }
  QLineEdit* NbTablesEdit() const { return fNbTables; }
  QLineEdit* NbInvertersEdit() const { return fNbInv; }
  QComboBox* InvertersCombo() const { return fInvCombo; }
  QLineEdit* InvYEdit() const { return fInvY; }
  QLineEdit* WidthEdit() const { return fWidth; }
  QLineEdit* WireLengthEdit() const { return fPrincLength; }
  QLabel* MismatchLossLabel() const { return fLossValue; }
  QLabel* ResistanceLabel() const { return fResValue; }
  QGroupBox* PrincipleResultsBox() const { return fPrincResults; }
  TPlotView* MainView() const { return fMainView; }
  TComponentPlotPane* MainPane() const { return fMainPane; }
  TCurveSetPlot* MainPlot() const { return fMainPlot.get(); }
  TPlotView* DistribView() const { return fDistribView; }
  TCurveSetPlot* DistribPlot() const { return fDistribPlot.get(); }
  QPushButton* CloseButton() const { return fClose; }
  QPushButton* ZoomInButton() const { return fZoomIn; }
  QPushButton* ZoomOutButton() const { return fZoomOut; }

  // The refresh of the whole dialog after a change of aSender.
  void StoreVariables(TMismSender aSender);

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void OnPanelChanged(int aIndex);
  void FillInverterCombo();
  void ShowGraph();
  void ShowPrincipleResults();
  void ShowInverterInfo();
  // The zoom buttons: the plan's axes from 0 to their top times aFactor.
  void OnZoom(double aFactor);
  TMismSender SenderOf(const QWidget* aControl) const;

  TVCalcul& fVariant;
  std::unique_ptr<TMismatchSession> fSession;
  std::unique_ptr<TCurveSetPlot> fMainPlot, fPrincIVPlot, fPrincPVPlot, fPrincParamPlot, fDistribPlot;
  int fInvModeItem = 1;
  int fPanelShown = 0;
  QWidget* fPlots = nullptr;  // the views and the strings' histogram under them
  QStackedWidget* fViews = nullptr;
  TPlotView* fMainView = nullptr;
  TPlotView* fDistribView = nullptr;
  TComponentPlotPane* fMainPane = nullptr;
  TComponentPlotPane* fPrincIVPane = nullptr;
  TComponentPlotPane* fPrincPVPane = nullptr;
  TComponentPlotPane* fPrincParamPane = nullptr;
  // The axis ends the scale buttons chose on the main plot (0) and the three principle plots, for the kind shown.
  std::array<std::array<TPumpScaleRange, 2>, 4> fScales{};
  int fScaledKind = -1;
  QToolBox* fPanels = nullptr;
  QGroupBox* fGraphBox = nullptr;
  QButtonGroup* fGraph = nullptr;
  QButtonGroup* fPrinc = nullptr;
  QButtonGroup* fDistrib = nullptr;
  QButtonGroup* fParam = nullptr;
  QButtonGroup* fOrient = nullptr;
  QWidget* fGraphFrame = nullptr;
  QWidget* fPrincFrame = nullptr;
  QWidget* fDistribFrame = nullptr;
  QWidget* fParamFrame = nullptr;
  QWidget* fOrientFrame = nullptr;
  QLineEdit* fPrincLength = nullptr;
  QLineEdit* fTempDiff = nullptr;
  QLineEdit* fCurrentDiff = nullptr;
  QLabel* fPrincLengthLabel = nullptr;
  QLabel* fTempDiffLabel = nullptr;
  QLabel* fCurrentDiffLabel = nullptr;
  QLabel* fPrincResLabel = nullptr;
  QLabel* fPrincResValue = nullptr;
  QLabel* fVoltDiffLabel = nullptr;
  QLabel* fVoltDiffValue = nullptr;
  QGroupBox* fPrincResults = nullptr;
  std::array<QLabel*, 4> fPrincRowCaptions{}, fPrincPower{};
  std::array<QLabel*, 3> fPrincVoltage{}, fPrincCurrent{};
  QLabel* fPrincLossValue = nullptr;
  QLabel* fNbInvLabel = nullptr;
  QLabel* fInvNStringLabel = nullptr;
  QLabel* fInvModelValue = nullptr;
  QLabel* fInvNStringValue = nullptr;
  QLabel* fInvPNomValue = nullptr;
  QLabel* fInvPackValue = nullptr;
  QLabel* fInvPerStringValue = nullptr;
  QLabel* fPerStringCaption = nullptr;
  QLabel* fStrLengthAverValue = nullptr;
  QLabel* fStrLengthTotalValue = nullptr;
  QLineEdit* fWidth = nullptr;
  QLineEdit* fNStrings = nullptr;
  QLabel* fWidthLabel = nullptr;
  QLabel* fNStringsLabel = nullptr;
  QComboBox* fSubArrayCombo = nullptr;
  QPushButton* fUpdate = nullptr;
  QLabel* fModuleLabel = nullptr;
  QLineEdit* fStringLength = nullptr;
  QLineEdit* fTotalStrings = nullptr;
  QLabel* fPowerLabel = nullptr;
  QLineEdit* fTilt = nullptr;
  QLineEdit* fNbModInWidth = nullptr;
  QLineEdit* fNbStringsInRow = nullptr;
  QLabel* fTableSize = nullptr;
  QLineEdit* fLimitAngle = nullptr;
  QLineEdit* fPitch = nullptr;
  QLineEdit* fGCR = nullptr;
  QLineEdit* fNbTables = nullptr;
  QLineEdit* fSpacing = nullptr;
  QLabel* fArraySize = nullptr;
  QLineEdit* fNbInv = nullptr;
  QComboBox* fInvMode = nullptr;
  QComboBox* fInvCombo = nullptr;
  QLineEdit* fInvX = nullptr;
  QLineEdit* fInvY = nullptr;
  QComboBox* fWireSection = nullptr;
  QLabel* fResultsText = nullptr;
  QLabel* fResValue = nullptr;
  QLabel* fLossValue = nullptr;
  std::vector<QLabel*> fCaptions;
  std::vector<std::pair<QAbstractButton*, const char*>> fButtonTexts;  // radio buttons and their text keys  // every caption label, in the order of their keys
  QPushButton* fHelp = nullptr;
  QPushButton* fZoomIn = nullptr;
  QPushButton* fZoomOut = nullptr;
  QPushButton* fClose = nullptr;
};

}  // namespace tarvik::ui
