#pragma once
// The study of the mismatch between strings in parallel, on the variant's PV array: the principle with two strings
// that differ by one cause, a plan of one sub-array (tables, rows, inverter inputs, string wires) with the wires'
// resistance, voltage drop and mismatch loss of the selected input, a specified spread of string voltages, and the
// loss against irradiance or spread width. Nothing is stored in the variant: the study is the dialog's own and goes
// with it; the array keeps as its selected sub-array the one studied last. The Close button, Escape and the close
// box close it; a wrong entry is refused where it is typed.
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "plot/editing/pump_profile_plot.h"
#include "plot/mismatch/mismatch_plots.h"
#include "ui/array/mismatch_string_rules.h"
#include "ui/framework/form_anc.h"

#include <QWidget>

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
class QToolButton;
class QVBoxLayout;

namespace tarvik {
class TCurveSetPlot;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TComponentPlotPane;
class TPlotView;

// One panel of the dialog's category column: a header that opens or closes its body. Several panels may be open
// at once; the dialog's rules close the panels of the other parts of the study.
class TMismCategoryPanel : public QWidget {
 public:
  TMismCategoryPanel(QWidget* aParent, const char* aName);
  QWidget* Body() const { return fBody; }
  QToolButton* Header() const { return fHeader; }
  bool Expanded() const;
  // Set by the program: no handler runs.
  void SetExpanded(bool aExpanded);
  void SetTitle(const QString& aTitle);
  // The user's click on the header, with the state it asks for.
  std::function<void(bool aExpanded)> UserToggled;

 private:
  QToolButton* fHeader = nullptr;
  QWidget* fBody = nullptr;
};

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
  TMismCategoryPanel* Panel(TMismPanel aPanel) const { return fPanels[aPanel]; }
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
  TCurveSetPlot* MainPlot() const { return fMainPlot; }
  TComponentPlotPane* PrincIVPane() const { return fPrincIVPane; }
  TCurveSetPlot* PrincIVPlot() const { return fPrincIVPlot.get(); }
  TPlotView* DistribView() const { return fDistribView; }
  TCurveSetPlot* DistribPlot() const { return fDistribPlot.get(); }
  QPushButton* CloseButton() const { return fClose; }
  QPushButton* ZoomInButton() const { return fZoomIn; }
  QPushButton* ZoomOutButton() const { return fZoomOut; }
  // The arrow buttons of the tilt, the modules across a string, the strings across a table and the tables in a row.
  QToolButton* UpButton(int aID) const;
  QToolButton* DownButton(int aID) const;
  QLabel* TestLabel() const { return fTestLabel; }

  // The refresh of the whole dialog after a change of aSender.
  void StoreVariables(TMismSender aSender);

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  // The parts of the window, in the order the constructor builds them (the keyboard's order too).
  void BuildPlots(QVBoxLayout* aLeft);
  QWidget* BuildPrinciplePlots();
  void BuildGraphChoice(QVBoxLayout* aLeft);
  void BuildButtonRow(QVBoxLayout* aLeft);
  QWidget* BuildCategoryColumn();
  void BuildPrinciplePanel(QWidget* aBody);
  void BuildDistribPanel(QWidget* aBody);
  void BuildParamPanel(QWidget* aBody);
  void BuildSubArrayPanel(QWidget* aBody);
  void BuildTablesPanel(QWidget* aBody);
  void BuildRowsPanel(QWidget* aBody);
  void BuildInvertersPanel(QWidget* aBody);
  void BuildResultsPanel(QWidget* aBody);
  void ConnectHandlers();
  // A caption of no row (an information line, a column's head), texted by its key at each change of language.
  QLabel* NewCaption(QWidget* aParent, const char* aKey);
  // A label whose text is built at each change of language (a unit of two words, a caption with a sign).
  QLabel* NewUnit(QWidget* aParent, std::function<QString()> aText);
  // The unit label of aControl's row (a TRowUnit::Later one), texted by aText at each change of language.
  void SetLaterUnit(const QWidget* aControl, std::function<QString()> aText);
  void WrapCaptions(std::initializer_list<const QWidget*> aControls);
  // aEdit with its arrow buttons (one step of the binding aID's unit each), in a box that is the row's control.
  QWidget* WithUpDown(QWidget* aParent, QLineEdit* aEdit, int aID, const char* aName);
  TComponentPlotPane* NewPane(QWidget* aParent, TCurveSetPlot* aPlot, const char* aName, size_t aSlot);

  void OnPanelToggled(TMismPanel aPanel, bool aExpanded);
  void ShowPanels();
  void PlaceDistribution();
  void ShowModule();
  void ShowResults();
  void FillInverterCombo();
  void ShowGraph();
  void ShowPrincipleResults();
  void ShowInverterInfo();
  // The zoom buttons: the plan's axes from 0 to their top times aFactor.
  void OnZoom(double aFactor);
  TMismSender SenderOf(const QWidget* aControl) const;

  TVCalcul& fVariant;
  std::unique_ptr<TMismatchSession> fSession;
  // The table, the plan, the input's strings, the input as one array and the loss curves take the main pane in
  // turn (fMainPlot the one shown); the principle plots and the histogram have views of their own.
  std::unique_ptr<TMismatchTablePlot> fTablePlot;
  std::unique_ptr<TMismatchLayoutPlot> fLayoutPlot;
  std::unique_ptr<TMismIVStringPlot> fIVStringPlot;
  std::unique_ptr<TMismIVArrayPlot> fIVArrayPlot;
  std::unique_ptr<TMismParametricPlot> fParametricPlot;
  TMismPlot* fMainPlot = nullptr;
  std::unique_ptr<TMismPrinciplePlot> fPrincIVPlot, fPrincPVPlot;
  std::unique_ptr<TMismPrincParamPlot> fPrincParamPlot;
  std::unique_ptr<TStringsDistribPlot> fDistribPlot;
  int fInvModeItem = 1;
  QWidget* fPlots = nullptr;  // the views (the strings' histogram inside the main one)
  QStackedWidget* fViews = nullptr;
  TPlotView* fMainView = nullptr;
  TPlotView* fDistribView = nullptr;
  int fDistribLeft = -1, fDistribGap = 0;  // pixels from the main view's left and bottom edges, once it is drawn
  TComponentPlotPane* fMainPane = nullptr;
  TComponentPlotPane* fPrincIVPane = nullptr;
  TComponentPlotPane* fPrincPVPane = nullptr;
  TComponentPlotPane* fPrincParamPane = nullptr;
  // The axis ends the scale buttons chose on the main plot (0) and the three principle plots, for the kind shown.
  std::array<std::array<TPumpScaleRange, 2>, 4> fScales{};
  int fScaledKind = -1;
  int fPrincModeShown = -1;  // the principle case the principle graphs last showed
  int fPanelToggled = -1;  // the panel whose header the user clicked, during the refresh that follows
  std::array<TMismCategoryPanel*, 8> fPanels{};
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
  QLabel* fPrincLengthUnit = nullptr;
  QLabel* fTempDiffUnit = nullptr;
  QLabel* fCurrentDiffUnit = nullptr;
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
  QLabel* fModuleName = nullptr;
  QLabel* fModulePower = nullptr;
  QLabel* fModuleSize = nullptr;
  QLabel* fPowerOneString = nullptr;
  QLabel* fPowerGlobal = nullptr;
  QLineEdit* fStringLength = nullptr;
  QLineEdit* fTotalStrings = nullptr;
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
  QLabel* fResistivity = nullptr;
  QLabel* fWireLengthValue = nullptr;
  QLabel* fResValue = nullptr;
  QLabel* fVoltageDrop = nullptr;
  QLabel* fOhmicLoss = nullptr;
  QLabel* fLossValue = nullptr;
  QLabel* fDistribLoss = nullptr;
  QLabel* fTestLabel = nullptr;
  // The edits with arrow buttons: the binding's id, the up and the down button.
  struct TMismUpDown {
    int ID;
    QToolButton *Up, *Down;
  };
  std::vector<TMismUpDown> fUpDowns;
  // Unit labels, their text from the units (or a text key) at each change of language.
  std::vector<std::pair<QLabel*, std::function<QString()>>> fUnits;
  std::vector<QLabel*> fCaptions;
  std::vector<std::pair<QAbstractButton*, const char*>> fButtonTexts;  // radio buttons and their text keys
  QPushButton* fHelp = nullptr;
  QPushButton* fZoomIn = nullptr;
  QPushButton* fZoomOut = nullptr;
  QPushButton* fClose = nullptr;
};

}  // namespace tarvik::ui
