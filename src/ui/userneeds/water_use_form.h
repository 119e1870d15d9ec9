#pragma once
// The water needs of a pumping system and, for a variant, its hydraulic circuit: the source (a deep well with its
// static and lowest dynamic levels, specific drawdown, maximum flow rate, pump level and borehole, or a lake or
// river, whose submersible pump is kept under its water), the storage tank (volume, diameter, full height, the
// altitude of its inlet or, fed from below its level, of its bottom), the pipe (from the standard pipes, length,
// elbows counted with arrows, other losses), and the daily water volume and the head by year, season or month.
// The circuit's check shows under the circuit in its severity's colour, beside the curve of the head the pump must
// give against the flow rate, whose scale buttons choose a range kept while it suits the circuit. A layout the list
// does not offer, read from a file (a pressure vessel), is offered as it stands and kept: the vessel, always fed
// from below, has its own group (its pressures and air volumes, which follow Boyle's law, and the level the pump
// draws from); its head is then one for the year, shown at the vessel's lowest and highest pressure.
// Volumes, heads and flow rates are held in m3 a day, bar and m3/h and shown in the units chosen: the flow-rate
// and head units are the user's current ones (kept after OK and after Cancel), the monthly volumes' and
// heads' units are kept with the water needs. Volumes and heads typed are never negative.
//
// The variant's needs and system are edited in place. OK refuses needs without volume or head and says why; it
// makes the well's static level and the yearly head agree, fills the modulations not chosen and flags the needs
// edited only when they or the system changed. Cancel, Escape and the close box put back the needs and the system
// as they were at opening; the units the user chose stay chosen. A stored model is taken only when it holds water
// needs; the needs are saved as a model through the save dialog only as OK would take them, keeping the user's
// description (a level the user will not carry over to seasonal or monthly heads is not saved).
//
// Monthly volumes and heads are given on pages of their own, offered while their modulation is monthly: the twelve
// values, their unit, their mean (and the volumes' year), an operator on all twelve, and a plot of them whose
// months are dragged with the mouse (never below 0). The needs page sums up the year in the user's units: the
// daily mean and the year's volume, the mean head (a well's with the tank's height), the hydraulic energy and a
// rough PV energy for it; with a circuit, the heads it adds at the flow rate that pumps the largest day in five
// hours, and the line of what the variant's needs still lack (never blocking).
//
// The pre-sizing of a pumping system opens the dialog on its own needs, without variant nor system: only the
// two monthly pages are offered (volumes and heads, each with its unit), so both are taken by month; a series
// still empty starts from the year's value. The model buttons act on those needs.
#include <array>
#include <functional>
#include <map>
#include <memory>

#include <QSize>
#include <QWidget>

#include "plot/editing/pump_profile_plot.h"
#include "ui/framework/form_anc.h"
#include "ui/userneeds/water_circuit_rules.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"
#include "util/text/units.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TContentStandardPlot;
class TPumpingCircuitPlot;
class TObjPV;
class TPipe;
class TSysteme;
class TUserNeeds;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TButtonRow;

class TComponentPlotPane;
class TOrientDrawView;

// The picture of the circuit's layout, drawn from its kind (no image files): where the water comes from, the
// pump, the pipe and the tank it fills over its top or from below its level, or the pressure vessel.
class TPumpLayoutView : public QWidget {
 public:
  explicit TPumpLayoutView(QWidget* aParent);
  QSize sizeHint() const override { return {200, 120}; }
  tPumpPicture Kind() const { return fKind; }
  void SetKind(tPumpPicture aKind);

 protected:
  void paintEvent(QPaintEvent* aEvent) override;

 private:
  tPumpPicture fKind = tPumpPicture::ppNone;
};

inline constexpr int kWaterUseHelpTopic = 551;
inline constexpr int kWuLayoutId = 101;
inline constexpr int kWuStaticId = 102;
inline constexpr int kWuDrawDownId = 103;
inline constexpr int kWuMaxFlowId = 104;
inline constexpr int kWuLowerLevelId = 105;
inline constexpr int kWuPumpDepthId = 106;
inline constexpr int kWuDiameterId = 107;
inline constexpr int kWuMaxPressureId = 121;
inline constexpr int kWuMinPressureId = 122;
inline constexpr int kWuVolAtMaxId = 123;
inline constexpr int kWuVolAtMinId = 124;
inline constexpr int kWuTankVolumeId = 141;
inline constexpr int kWuTankDiameterId = 142;
inline constexpr int kWuTankHeightId = 143;
inline constexpr int kWuFeedingId = 144;
inline constexpr int kWuBottomFeedId = 145;
inline constexpr int kWuPipeId = 151;
inline constexpr int kWuPipeLengthId = 152;
inline constexpr int kWuFrictionId = 153;
inline constexpr int kWuElbowsId = 154;
inline constexpr int kWuCommentId = 200;
inline constexpr int kWuFlowModul1Id = 201;  // to 203: yearly, seasonal, monthly
inline constexpr int kWuFlowYearId = 204;
inline constexpr int kWuFlowSeason1Id = 205;  // to 208
inline constexpr int kWuHeadModul1Id = 211;  // to 213
inline constexpr int kWuHeadYearId = 214;
inline constexpr int kWuHeadSeason1Id = 215;  // to 218
inline constexpr int kWuFlowRUnitsId = 222;
inline constexpr int kWuHeadUnitsId = 223;
inline constexpr int kWuFlowMonthUnitsId = 331;
inline constexpr int kWuHeadMonthUnitsId = 431;
inline constexpr int kWuFlowMonth1Id = 301;   // to 312
inline constexpr int kWuHeadMonth1Id = 401;   // to 412
inline constexpr int kWuFlowOperValueId = 330;
inline constexpr int kWuFlowOper1Id = 332;  // to 335: identical, add, multiply, renormalise
inline constexpr int kWuHeadOperValueId = 430;
inline constexpr int kWuHeadOper1Id = 432;  // to 435
// The rows of the yearly summary.
inline constexpr int kWuSumDailyMean = 0, kWuSumYearVolume = 1, kWuSumHydroEnergy = 2, kWuSumPVEnergy = 3,
                     kWuSumMeanHead = 4;

class TWaterUseForm : public TFormAnc {
 public:
  // The variant's quick production estimate (kWh) taken as the dialog opened; 0 without a variant.
  double PreProdPV() const { return fPreProdPV; }
  explicit TWaterUseForm(QWidget* aParent);
  ~TWaterUseForm() override;
  int Execute(TVCalcul& bVariant);
  using TFormAnc::Execute;
  void SetVariant(TVCalcul& bVariant);
  int ExecutePreSizing(TUserNeeds& bNeeds);
  void SetPreSizing(TUserNeeds& bNeeds);

  bool Changed() const { return fChanged; }
  QTabWidget* Pages() const { return fPages; }
  QWidget* CircuitPage() const { return fCircuitTab; }
  QWidget* NeedsPage() const { return fNeedsTab; }
  QComboBox* LayoutCombo() const { return fLayout; }
  QLineEdit* Edit(int aID) const;
  QGroupBox* WellGroup() const { return fWellGroup; }
  // A lake's notes: its water level counts from the ground, its pump stands at most a few metres above the water.
  QLabel* GroundNote() const { return fGroundNote; }
  QLabel* NotHigherNote() const { return fNotHigherNote; }
  // The seasonal volumes (aHead false) or heads, captioned with their unit.
  QGroupBox* SeasonGroup(bool aHead) const { return fSeasonGroups[aHead ? 1 : 0]; }
  QLabel* YearUnit(bool aHead) const { return fYearUnits[aHead ? 1 : 0]; }
  // The captions of the yearly volume (aHead false) or head, of the vessel's pressures, of the dynamic heads, and
  // of the head's unit combo.
  QLabel* YearCaption(bool aHead) const { return fYearCaptions[aHead ? 1 : 0]; }
  QLabel* PressureCaption() const { return fPressureCaption; }
  QLabel* DynamicHeadsCaption() const { return fDynamicLabel; }
  QLabel* HeadUnitsLabel() const { return fHeadUnitsLabel; }
  QGroupBox* HeadGroup() const { return fHeadGroup; }
  QRadioButton* ModulButton(bool aHead, int aModul) const {
    return (aHead ? fHeadModuls : fFlowModuls)[static_cast<size_t>(aModul)];
  }
  // A pressure vessel's group: its pressures, air volumes and the level the pump draws from (the static level's
  // binding, moved there for a vessel).
  QGroupBox* PressureGroup() const { return fVesselGroup; }
  QLineEdit* AspirationEdit() const { return fAspirEdit; }
  QCheckBox* BottomFeedBox() const { return fBottomFeed; }
  QLabel* FieldLabel(int aID) const;
  // A row's caption with its unit after it in brackets, as a message or a hint names the value.
  QString CaptionWithUnit(int aID) const;
  double VolAtMinPressure() const { return fVolMin; }
  // The picture beside the layout choice.
  TPumpLayoutView* LayoutPicture() const { return fLayoutPicture; }
  // The groups' help buttons, by their topic (the source's group under kWaterWellHelpTopic, whatever the layout).
  QToolButton* HelpButton(int aTopic) const;
  QComboBox* PipeCombo() const { return fPipe; }
  QToolButton* ElbowsUp() const { return fElbowsUp; }
  QToolButton* ElbowsDown() const { return fElbowsDown; }
  QRadioButton* FlowModulButton(int aModul) const { return fFlowModuls[static_cast<size_t>(aModul)]; }
  QRadioButton* HeadModulButton(int aModul) const { return fHeadModuls[static_cast<size_t>(aModul)]; }
  QLabel* CircuitWarning() const { return fWarning; }
  // With a circuit: the heads the circuit adds to the level at the flow rate that pumps the largest day in five
  // hours (the feeding altitude, the pipes' friction, the well's drawdown), that flow rate, and the line of what the
  // variant's needs still lack.
  QLabel* FeedingHead() const { return fFeedingValue; }
  QLabel* PipesHead() const { return fPipesValue; }
  QLabel* DrawdownHead() const { return fDrawdownValue; }
  QLabel* HeadsFlowRate() const { return fAtFlowLabel; }
  QLabel* NeedsWarning() const { return fNeedsWarning; }
  // A pressure vessel's total head at its lowest and highest pressure.
  QLabel* PressureMin() const { return fPressureMin; }
  QLabel* PressureMax() const { return fPressureMax; }
  // The yearly summary: daily mean, year's volume, hydraulic energy, PV energy, mean head (each with its unit).
  QLabel* SummaryValue(int aRow) const { return fSummaryValues[static_cast<size_t>(aRow)]; }
  // The page of the monthly volumes (aHead false) or heads, the needs page's button to it, its plot, its mean and
  // (volumes) the year's sum.
  QWidget* MonthlyPage(bool aHead) const { return fMonthTabs[aHead ? 1 : 0]; }
  QPushButton* MonthlyButton(bool aHead) const { return fMonthBtns[aHead ? 1 : 0]; }
  TOrientDrawView* MonthPlotView(bool aHead) const { return fMonthViews[aHead ? 1 : 0]; }
  TContentStandardPlot& MonthPlot(bool aHead) { return *fMonthPlots[aHead ? 1 : 0]; }
  QLabel* MonthAverage(bool aHead) const { return fMonthAverages[aHead ? 1 : 0]; }
  QLabel* MonthYearSum() const { return fMonthYearSum; }
  QPushButton* LoadButton() const { return fLoadBtn; }
  QPushButton* SaveButton() const { return fSaveBtn; }
  // The operator on the twelve monthly water volumes (aHead false) or heads: its choice, value and button.
  QRadioButton* MonthOperButton(bool aHead, int aOper) const { return fOpers[aHead ? 1 : 0][static_cast<size_t>(aOper)]; }
  QLineEdit* MonthOperEdit(bool aHead) const { return fOperEdits[aHead ? 1 : 0]; }
  QPushButton* MonthWorkOut(bool aHead) const { return fWorkOuts[aHead ? 1 : 0]; }
  QPushButton* CustomPipeButton() const { return fCustomPipeBtn; }
  // The units of the flow rates and of the yearly and seasonal heads (the user's current units), and those of the
  // twelve monthly volumes (aHead false) or heads, which the water needs keep.
  QComboBox* FlowRUnitsCombo() const { return fFlowRUnits; }
  QComboBox* HeadUnitsCombo() const { return fHeadUnits; }
  QComboBox* MonthUnitsCombo(bool aHead) const { return fMonthUnits[aHead ? 1 : 0]; }
  // The pipe dialog on the circuit's customized pipe (its modal result); tests replace it.
  std::function<int(TPipe&)> RunPipe;
  QAbstractButton* OkButton() const;
  QAbstractButton* CancelButton() const;
  double MaxFlowR() const { return fMaxFlowR; }
  // The head against the flow rate of the circuit.
  TPumpingCircuitPlot& CircuitPlot() { return *fCircuitPlot; }
  TComponentPlotPane* CircuitPlotPane() const { return fCircuitPane; }

  std::function<int(std::unique_ptr<TObjPV>&)> ChooseModel;
  std::function<void(const QString&, const QString&)> Tell;
  std::function<bool(const QString&)> Ask;
  // The save dialog on the needs (its result); tests replace it.
  std::function<int(TUserNeeds&)> SaveModel;

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  void RevertModel() override;
  int CanClose() override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  QLineEdit* NewEdit(QWidget* aParent, int aID, const char* aName);
  void BuildCircuit();
  void BuildNeeds();
  void BuildMonthlyPage(size_t aK);
  void RefreshSummary();
  void RefreshAddedHeads();
  void RefreshMonthly();
  // A press picks the month under the pointer on plot aK (0 volumes, 1 heads); a move gives it the value there.
  void OnMouseDownP(size_t aK, int aX, int aY);
  void OnMouseMoveP(size_t aK, int aX, int aY);
  void BindCircuit();
  void Refresh();
  void RefreshCircuit();
  void RefreshCircuitPlot();
  // The text key of the head group's caption for the layout.
  const char* HeadGroupKey() const;
  void BindUnits();
  void RefreshUnits();
  void OnLoadModel();
  void OnSaveModel();
  // The operator of the volumes' page or of the heads' page: one routine, the page being its only difference.
  void OnWorkOut(bool aHead);
  void OnClickWorkOutFlowR() { OnWorkOut(false); }
  void OnClickWorkOutHead() { OnWorkOut(true); }
  void OnPageChanged(int aIndex);
  // The well's or the lake's level and the yearly head made one again, as the page shown is left (or the needs
  // saved): from the circuit the head follows the level, rescaling seasonal or monthly heads when the user agrees
  // (false when refused); from the heads the level follows their average. Only what the user moved leads.
  bool SyncLevelAndHead();
  // The circuit (its layout, levels, tank or pipes), or the heads' yearly average, changed since the dialog opened
  // (a variant that had no water needs: changed).
  bool CircuitMoved() const;
  bool HeadsMoved() const;
  // What OK does before it flags anything: carries a level just typed over to the heads (refused with the
  // rescaling, the dialog stays), refuses needs without volume or head (saying why), makes the level and the head
  // agree and fills the modulations not chosen.
  bool CompleteNeeds();
  void OnCustomPipe();
  void FillPipes();
  // Opened by the pre-sizing, on its own needs: no variant, no circuit, only the monthly pages.
  bool PreSizing() const { return fVariant == nullptr; }

  TVCalcul* fVariant = nullptr;
  double fPreProdPV = 0;
  TUserNeeds* fNeeds = nullptr;
  TSysteme* fSystem = nullptr;
  const TWholeCopy<TUserNeeds>* fNeedsCopy = nullptr;
  const TWholeCopy<TSysteme>* fSystemCopy = nullptr;
  double fVolMin = 0;  // the vessel's air volume at its lowest pressure (m3), shown only
  double fMaxFlowR = 0;
  int fLayoutIdx = 1;  // 1 well, 2 lake, 3 the layout read (fOtherLayout)
  TPmpSystLayout fOtherLayout = plsNone;
  int fFlowModul = 1, fHeadModul = 1;  // 1 yearly, 2 seasonal, 3 monthly
  bool fChanged = false;
  int fPageShown = 0;
  std::map<int, QLineEdit*> fEdits;

  QLineEdit* fComment = nullptr;
  QTabWidget* fPages = nullptr;
  QWidget* fCircuitTab = nullptr;
  QWidget* fNeedsTab = nullptr;
  QLabel* fLayoutLabel = nullptr;
  QComboBox* fLayout = nullptr;
  TPumpLayoutView* fLayoutPicture = nullptr;
  std::map<int, QToolButton*> fHelpButtons;
  QGroupBox* fWellGroup = nullptr;
  QLabel *fGroundNote = nullptr, *fNotHigherNote = nullptr;  // a lake's water level and pump level
  QGroupBox* fVesselGroup = nullptr;
  QLabel* fAspirLabel = nullptr;
  QLineEdit* fAspirEdit = nullptr;
  std::map<int, QLabel*> fLabels;
  QGroupBox* fTankGroup = nullptr;
  QCheckBox* fBottomFeed = nullptr;
  QGroupBox* fPipeGroup = nullptr;
  QComboBox* fPipe = nullptr;
  QToolButton *fElbowsUp = nullptr, *fElbowsDown = nullptr;
  QPushButton* fCustomPipeBtn = nullptr;
  QWidget* fWarningPanel = nullptr;
  QLabel* fWarning = nullptr;
  QGroupBox* fFlowGroup = nullptr;
  QGroupBox* fHeadGroup = nullptr;
  std::array<QRadioButton*, 4> fFlowModuls{}, fHeadModuls{};
  std::array<QLabel*, 2> fYearUnits{};                      // the yearly volume's (0) and head's (1) unit
  std::array<QLabel*, 2> fYearCaptions{};                   // and their captions
  std::array<QGroupBox*, 2> fSeasonGroups{};               // the seasonal volumes (0) and heads (1), with their unit
  std::array<std::array<QLabel*, 4>, 2> fSeasonLabels{};  // the seasons of the volumes (0) and heads (1)
  QWidget* fPressureGroup = nullptr;
  QLabel *fPressureCaption = nullptr, *fPressureMin = nullptr, *fPressureMax = nullptr;
  QGroupBox* fAddedGroup = nullptr;
  QLabel *fFeedingLabel = nullptr, *fFeedingValue = nullptr, *fPipesLabel = nullptr, *fPipesValue = nullptr;
  QLabel *fDrawdownLabel = nullptr, *fDrawdownValue = nullptr, *fAtFlowLabel = nullptr, *fDynamicLabel = nullptr;
  QWidget* fNeedsWarningPanel = nullptr;
  QLabel* fNeedsWarning = nullptr;
  QGroupBox* fSummaryGroup = nullptr;
  std::array<QLabel*, 5> fSummaryLabels{}, fSummaryValues{};
  // The monthly pages, volumes (0) and heads (1).
  std::array<QWidget*, 2> fMonthTabs{};
  std::array<QPushButton*, 2> fMonthBtns{};
  std::array<QGroupBox*, 2> fMonthGroups{};
  std::array<std::array<QLabel*, 12>, 2> fMonthNames{}, fMonthUnitLabels{};
  std::array<QLabel*, 2> fMonthAverageLabels{}, fMonthAverages{};
  QLabel* fMonthYearSumLabel = nullptr;
  QLabel* fMonthYearSum = nullptr;
  std::array<std::unique_ptr<TContentStandardPlot>, 2> fMonthPlots;
  std::array<TOrientDrawView*, 2> fMonthViews{};
  int fDraggedMonth = 0;  // the month being dragged (1..12), 0 none
  QGroupBox* fModelGroup = nullptr;
  QPushButton* fLoadBtn = nullptr;
  QPushButton* fSaveBtn = nullptr;
  // The operators on the monthly volumes (0) and heads (1).
  std::array<QGroupBox*, 2> fOperGroups{};
  std::array<std::array<QRadioButton*, 5>, 2> fOpers{};
  std::array<QLabel*, 2> fOperLabels{}, fOperUnits{};
  std::array<QLineEdit*, 2> fOperEdits{};
  std::array<QPushButton*, 2> fWorkOuts{};
  std::array<int, 2> fOperType{1, 1};
  std::array<double, 2> fOperValue{};
  QGroupBox* fUnitsGroup = nullptr;
  QLabel* fFlowRUnitsLabel = nullptr;
  QLabel* fHeadUnitsLabel = nullptr;
  QComboBox* fFlowRUnits = nullptr;
  QComboBox* fHeadUnits = nullptr;
  std::array<QComboBox*, 2> fMonthUnits{};  // monthly volumes, monthly heads
  tUnitIdent fFlowRUnitAff = uim3_day;       // the unit of the monthly volumes
  tUnitIdent fHeadUnitAff = uimeterW;        // the unit of the monthly heads
  std::unique_ptr<TPumpingCircuitPlot> fCircuitPlot;
  TComponentPlotPane* fCircuitPane = nullptr;
  std::array<TPumpScaleRange, 2> fCircuitScale{};  // the axis ends the scale buttons chose
  TButtonRow* fButtons = nullptr;
};

}  // namespace tarvik::ui
