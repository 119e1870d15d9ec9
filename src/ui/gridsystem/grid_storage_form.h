#pragma once
// The battery storage of a grid-connected variant: its strategy (none, self-consumption, peak shaving, weak grid
// with islanding), the battery pack (the battery chosen from the database, its counts in series and in parallel,
// its initial wear and its temperature), the strategy's operating figures (SOC thresholds, the charger and the
// battery-to-grid inverter, the grid limit and the discharging hours of peak shaving) and, for the weak grid, the
// periods when the grid is down (drawn at random, or read from an hourly file; exported as such a file). Only the
// pages of the chosen strategy show. Every change is checked at once; the first problem shows above the pages.
//
// The variant's system, storage and user needs are edited in place.
//   OK      keeps them. OK is off while the check shows a serious, fatal or blocking error (a strategy not chosen
//           yet aside); at OK a fatal storage error asks whether to close anyway, a warning is told. Choosing no
//           storage over a storage that had none gives the variant back as it was. The system and the storage are
//           flagged as edited only when they changed.
//   Cancel  (Escape, the close box) gives back the system, the storage (removed again when the variant had none)
//           and the user needs as they were at opening; the notes typed in the summary window meanwhile stay.
//   Help    the topic of the strategy shown.
#include <functional>
#include <limits>
#include <memory>

#include <QString>

#include "ui/framework/form_anc.h"
#include "ui/gridsystem/grid_storage_rules.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QScrollBar;
class QGroupBox;
class QLabel;
class QLineEdit;
class QResizeEvent;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvik {
class TShowFile;
class TUnavailabilityPlot;
class TGridStorage;
class TObjPV;
class TSysteme;
class TUnavailability;
class TUserNeeds;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TComponentPlotPane;
class TGridComponentChoice;
class TPlotView;

inline constexpr int kGridStorageHelpTopic = 669;
// The outages' random drawing and their hourly file.
inline constexpr int kUnavRandomHelpTopic = 6694, kUnavFileHelpTopic = 48;

inline constexpr int kGsStrategyId = 101;
inline constexpr int kGsNBattSerieId = 108, kGsNBattParallId = 109;
inline constexpr int kGsSOWCyclesId = 111, kGsSOWStaticId = 112;
inline constexpr int kGsUnivVoltageId = 113, kGsUnivCapacityId = 114;
inline constexpr int kGsTempModeId = 121, kGsFixedTempId = 122;
// The strategy pages: 200 + offset (self-consumption), 300 + offset (peak shaving), 400 + offset (weak grid).
inline constexpr int kGsChargingOff = 1, kGsDischargingOff = 3, kGsAllowsInject = 6, kGsMaxCharge = 11,
                     kGsChrgMaxEffic = 12, kGsChrgEuroEffic = 13, kGsMaxDisch = 16, kGsInvMaxEffic = 17,
                     kGsInvEuroEffic = 18;
inline constexpr int kGsMinDischInternalId = 402;
inline constexpr int kGsGridLimitId = 321, kGsDischStrategyId = 322, kGsDischHminId = 323, kGsDischHmaxId = 324;
inline constexpr int kGsDefModeAffId = 451;
inline constexpr int kGsTimeFracId = 455, kGsNbPeriodsId = 456, kGsMinDurId = 457, kGsMaxDurId = 458,
                     kGsRandomInitId = 459;

class TGridStorageForm : public TFormAnc {
 public:
  enum tPage { pgNoStorage = 0, pgPack, pgSelfConsumption, pgPeakShaving, pgWeakGrid, pgAvailability };

  TGridStorageForm(QWidget* aParent, TVCalcul& bVariant);
  ~TGridStorageForm() override;
  // Closes as every dialog does; the closing, whatever its result, is logged with the outages as they were at opening.
  void done(int aResult) override;
  // Runs the dialog modally on the variant (a storage is made when it has none); its modal result.
  // bChanged, when given, tells whether OK left the system or its storage otherwise than they were at opening.
  static int Execute(QWidget* aParent, TVCalcul& bVariant, bool* bChanged = nullptr);
  using TFormAnc::Execute;

  // The file to read the grid outages from, and the file to export them to (empty: none chosen); the file
  // dialogs by default.
  std::function<QString()> ChooseUnavailFile;
  std::function<QString(const QString& aProposed)> ChooseExportFile;
  // The battery chosen in the database (null: none chosen); the database's choice window by default.
  std::function<std::unique_ptr<TObjPV>()> ChooseBattery;

  TGridStorage& Storage() { return *fStorage; }
  TUnavailability* Unavail() const;
  tUnavDefMode DefModeAff() const { return fDefModeAff; }
  QTabWidget* Pages() const { return fTabs; }
  bool PageShown(tPage aPage) const;
  QComboBox* StrategyCombo() const { return fStrategy; }
  QLabel* Warning() const { return fWarning; }
  // The check the warning panel shows.
  const tErrorRec& Check() const { return fCheck; }
  QLabel* HoursLabel() const { return fHoursLabel; }
  QLabel* ResultLabel(int aIndex) const { return fResults[aIndex]; }  // periods, hours, days, mean, min, max
  QRadioButton* DefModeButton(tUnavDefMode aMode) const;
  QPushButton* SetRandomButton() const { return fSetRandom; }
  QPushButton* ExportButton() const { return fExport; }
  QPushButton* BrowseButton() const { return fBrowse; }
  QLabel* FileNameLabel() const { return fFileName; }
  // The pack's figure shown by the value label named aName (NBatteriesVLabel, NbCyclesVLabel ...).
  QLabel* PackValue(const char* aName) const;
  QLabel* CategoryLabel() const { return fCategory; }
  QGroupBox* SystemInfoGroup() const { return fSystemInfo; }
  QGroupBox* PeakShavingInfoGroup() const { return fPeakInfo; }
  QComboBox* BatteryCombo() const { return fBattCombo; }
  QComboBox* BatteryManufCombo() const { return fBattManuf; }
  QComboBox* BatteryTechnoCombo() const { return fBattTechno; }
  // The period list's eight rows (0..7): the beginning (its date, its hour) and the duration of the periods shown, and the bar that
  // scrolls them.
  QDateTimeEdit* PeriodBegin(int aRow) const { return fRowBegin[aRow]; }
  QDateTimeEdit* PeriodHour(int aRow) const { return fRowHour[aRow]; }
  QLineEdit* PeriodDuration(int aRow) const { return fRowDuration[aRow]; }
  QLabel* PeriodNumber(int aRow) const { return fRowNumber[aRow]; }
  QScrollBar* PeriodsScroll() const { return fRowsScroll; }
  // The outages by day of each month, shown in the graph view.
  TComponentPlotPane* UnavailPlotPane() const { return fUnavPane; }
  TUnavailabilityPlot* UnavailPlot() const { return fUnavPlot.get(); }
  QLineEdit* GridLimitEdit() const { return fGridLimit; }

 protected:
  void OnExecute() override;
  void ModelGivenBack() override;
  int CanClose() override;
  // Resized: the file view read again when it has none, at its new size, and the dialog shown again.
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  // The system, storage and needs as they are before the dialog touches them (opening sets defaults).
  void BuildStrategyPage(QWidget* aPage, int aBase);
  void BindStrategyPage(int aBase);
  void BuildPackPage(QWidget* aPage);
  void BuildAvailabilityPage(QWidget* aPage);
  void Refresh();
  void FollowPowerDefaults();
  void RefreshSelfConsumption();
  void RefreshPeakShaving();
  void RefreshWeakGrid();
  void RefreshPack();
  void RefreshAvailability();
  void OnChangePage();
  void ShowPage(tPage aPage);
  void OnUserNeeds();
  void OnChooseBattery();
  void SetupBatteryList();
  void OnBatteryRow(int aRow);
  void OnBatteryTechno(int aRow);
  // The list's current battery made the system's (the one it has already: nothing changes).
  void TakeListBattery();
  // A battery made the system's, the counts adapted to its voltage.
  void TakeBattery(std::unique_ptr<TObjPV> aChosen);
  void OnOpenBattery();
  void OnMonthlyTemperatures();
  void OnSetRandom();
  void FillPeriodRows();
  void OnPeriodRowEdited(int aRow);
  void OnChooseFile();
  void OnExport();
  void SetTextLanguage() override;
  // A "?" button opening aTopic.
  QPushButton* HelpButton(QWidget* aParent, const char* aName, int aTopic);
  // The unavailability's file shown in the file view, read into a copy of its hourly parameters (the outages never
  // change by it); read only when the view shows none or another file.
  void ShowUnavailFile();
  void OnOverview();
  void OnStrategyHelp();
  QWidget* Sender() const;
  tPage ActivePage() const;

  TVCalcul& fVariant;
  TSysteme& fSys;
  TGridStorage* fStorage = nullptr;
  bool fHadStorage = false;
  TUserNeeds* fNeeds = nullptr;  // the variant's needs at opening (none: no copy)
  const TWholeCopy<TSysteme>* fSysCopy = nullptr;
  const TWholeCopy<TUserNeeds>* fNeedsCopy = nullptr;
  const TWholeCopy<TGridStorage>* fStorageCopy = nullptr;
  double fPNomPV = 0;
  tLoadType fLoadTypeIn = ltUnlimited;
  tUnavDefMode fDefModeAff = udRandom;
  bool fIsNewDialog = true, fIsNewBattPack = true, fIsNewPeakShaving = true, fIsNewWeakGrid = true;
  bool fSysChanged = false, fStorageChanged = false;
  tErrorRec fCheck;

  QComboBox* fStrategy = nullptr;
  QPushButton* fNeedsBtn = nullptr;
  QLabel* fWarning = nullptr;
  QTabWidget* fTabs = nullptr;
  QWidget* fPages[6] = {};
  // Strategy pages (index 0 self-consumption, 1 peak shaving, 2 weak grid).
  struct TStrategyControls {
    QLineEdit* ChargingOff = nullptr;
    QLineEdit* DischargingOff = nullptr;
    QCheckBox* AllowsInject = nullptr;
    QLineEdit* MaxCharge = nullptr;
    QCheckBox* MaxChargeDefault = nullptr;
    QLineEdit* ChrgMaxEffic = nullptr;
    QLineEdit* ChrgEuroEffic = nullptr;
    QLineEdit* MaxDisch = nullptr;
    QCheckBox* MaxDischDefault = nullptr;
    QLineEdit* InvMaxEffic = nullptr;
    QLineEdit* InvEuroEffic = nullptr;
    // The hours the charger takes to fill the pack, and the inverter to empty it.
    QLabel *ChargeTime = nullptr, *DischTime = nullptr;
    QCheckBox *ChargingOffDefault = nullptr, *DischargingOffDefault = nullptr;
    QCheckBox *ChrgMaxEfficDefault = nullptr, *ChrgEuroEfficDefault = nullptr;
    QCheckBox *InvMaxEfficDefault = nullptr, *InvEuroEfficDefault = nullptr;
    // The array's power and clear-sky peak; the user's highest and average loads (not on the peak-shaving page).
    QLabel* PNomPV = nullptr;
    QLabel* PMaxAC = nullptr;
    QLabel* MaxUser = nullptr;
    QLabel* AverUser = nullptr;
  } fPageCtl[3];
  QLineEdit* fMinDischInternal = nullptr;
  QCheckBox* fMinDischInternalDefault = nullptr;
  QLineEdit* fGridLimit = nullptr;
  QComboBox* fDischStrategy = nullptr;
  QLineEdit* fDischHmin = nullptr;
  QLineEdit* fDischHmax = nullptr;
  QLabel* fOverEnergy = nullptr;
  QLabel* fWeakGridPeriods = nullptr;
  // Pack page.
  QLabel* fBattery = nullptr;
  QComboBox *fBattTechno = nullptr, *fBattManuf = nullptr, *fBattCombo = nullptr;
  QButtonGroup* fBattSort = nullptr;
  std::unique_ptr<TGridComponentChoice> fBatteries;
  QPushButton* fOpenBattery = nullptr;
  QLineEdit* fNSerie = nullptr;
  QLineEdit* fNParall = nullptr;
  QCheckBox* fNSerieDefault = nullptr;
  QCheckBox* fNParallDefault = nullptr;
  QLineEdit* fSOWCycles = nullptr;
  QLineEdit* fSOWStatic = nullptr;
  QGroupBox* fUnivGroup = nullptr;
  QLineEdit* fUnivVoltage = nullptr;
  QLineEdit* fUnivCapacity = nullptr;
  QComboBox* fTempMode = nullptr;
  QPushButton* fMonthlyTemp = nullptr;
  QLineEdit* fFixedTemp = nullptr;
  QLabel* fCategory = nullptr;
  // The pack's figures, each a caption and its value (and the life energy's unit): the captions of the counts, the
  // stored energy and the cycles are written by the refresh.
  QLabel *fNBatteriesCap = nullptr, *fNBatteries = nullptr, *fNElementsCap = nullptr, *fNElements = nullptr;
  QLabel *fPackVolt = nullptr, *fCapacity = nullptr, *fStoredCap = nullptr, *fStored = nullptr, *fWeight = nullptr;
  QLabel *fNbCyclesCap = nullptr, *fNbCycles = nullptr, *fLifeEnergy = nullptr, *fLifeUnit = nullptr;
  // What the pack stands for in the system: self-consumption and weak grid, and peak shaving. Each row a value
  // and its unit.
  QGroupBox *fSystemInfo = nullptr, *fPeakInfo = nullptr;
  struct TInfoRow {
    QLabel *Value = nullptr, *Unit = nullptr;
  };
  TInfoRow fInfoPNom, fInfoProd, fInfoMaxLoad, fInfoNeeds, fInfoCharge, fInfoDischAver, fInfoDischMax;
  TInfoRow fPeakPNom, fPeakProd, fPeakChargePower, fPeakChargeTime, fPeakDischPower, fPeakDischTime;
  // The array's clear day and clear-sky peak, computed once (the dialog does not change the array).
  bool fClearDayDone = false;
  double fClearDayKWh = 0, fPMaxACClearSky = 0;
  void RefreshSystemInfo(double aStoredKWh);
  // The pack counts' captions, by what the battery is (cells, modules, racks...).
  void ShowCountCaptions();
  // The array's clear-sky peak (kW, computing the clear day once); the clear day's energy above the grid limit,
  // computed again when the limit changes.
  double ClearSkyPeak();
  double fExcessLimit = std::numeric_limits<double>::quiet_NaN(), fExcessKWh = 0;
  // A figure and its unit into a value label of a row and the row's unit label; a strategy page's figures.
  void ShowInfo(QLabel* aValue, const TStorageShown& aShown);
  void ShowPageInfo(const TStrategyControls& aPage, const TStrategyPageInfo& aInfo);
  void ShowLoadPageInfo(const TStrategyControls& aPage);
  void ShowTimes(const TStrategyControls& aPage, double aStoredKWh);
  // Availability page.
  QRadioButton* fModeButtons[4] = {};
  QGroupBox* fRandomGroup = nullptr;
  QGroupBox* fFileGroup = nullptr;
  QLabel* fHoursLabel = nullptr;
  QLabel* fOverlap = nullptr;
  QPushButton* fSetRandom = nullptr;
  QPushButton* fExport = nullptr;
  QPushButton* fBrowse = nullptr;
  QLabel* fPathName = nullptr;
  QLabel* fFileName = nullptr;
  QLabel* fFileDate = nullptr;
  QLabel* fSeedInfo = nullptr;
  QLabel* fTempInfo = nullptr;
  // The file read, drawn as a text file viewer with its two scroll bars.
  TPlotView* fFileImage = nullptr;
  QScrollBar* fFileScrollV = nullptr;
  QScrollBar* fFileScrollH = nullptr;
  std::unique_ptr<TShowFile> fShownFile;
  QLabel* fResults[6] = {};
  QGroupBox* fRowsGroup = nullptr;
  QLabel* fRowNumber[8] = {};
  QDateTimeEdit* fRowBegin[8] = {};  // the date
  QDateTimeEdit* fRowHour[8] = {};   // its hour
  QLineEdit* fRowDuration[8] = {};
  QScrollBar* fRowsScroll = nullptr;
  std::unique_ptr<TUnavailabilityPlot> fUnavPlot;
  TComponentPlotPane* fUnavPane = nullptr;
};

}  // namespace tarvik::ui
