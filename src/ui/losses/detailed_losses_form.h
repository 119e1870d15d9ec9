#pragma once
// The detailed losses of a variant's PV array, one page each: thermal factors, ohmic losses (the wiring pages,
// added by their own module), module quality, LID and mismatch, soiling, IAM, auxiliaries, ageing,
// unavailability, light soaking (CIS modules) and spectral correction. Values of one sub-array are edited on the
// sub-array the selector at the top shows; the others hold for the whole system, as the banner says.
// The dialog edits the variant's array, its sub-arrays and its system in place.
// OK reads every control back (a wrong entry, on any page, keeps the dialog open on it), then books: the array
// is flagged edited only when a loss or the system differs from the opening (OkChanged()); without a change the
// array is given back as the variant held it, the defaults the opening refreshed included.
// Cancel, Escape and the close box give the array (every sub-array with it) and the system back whole, as they
// were when the dialog opened; an ageing model the dialog created goes with them.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include <QString>

#include "plot/array/ageing_plot.h"
#include "plot/engine/plot_base.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/whole_copy.h"
#include "ui/losses/detailed_losses_rules.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace tarvik {
class TCircuitBuilder;
class TObjPV;
class TCurveSetPlot;

class TIAM;
class TIAMPlot;
class TVCalcul;
class TMainArray;
class TSubArray;
class TSysteme;
class TAgeing;
class TSpectralCorrection;
}  // namespace tarvik

namespace tarvik::ui {

class TOhmicPage;

class TSaveObjPVForm;
class TPVModelImage;
struct TIAMPointRows;

// Binding ids, grouped by page.
inline constexpr int kLossUcId = 101, kLossUvId = 102, kLossNOCTId = 103, kLossMountFreeId = 104,
                     kLossMountSemiId = 105, kLossMountInsulId = 106, kLossMountDomesId = 110,
                     kLossNOCTOpenId = 107, kLossNOCTLoadedId = 108, kLossTempMeasuredId = 109;
inline constexpr int kLossMismMPPId = 301, kLossQualityId = 303, kLossStringMismId = 304, kLossQualityDefId = 306,
                     kLossMismMPPDefId = 307, kLossStringMismDefId = 308, kLossLIDId = 311, kLossLIDDefId = 312,
                     kLossLIDModuleId = 313, kLossLightSoakId = 314, kLossLightSoakDefId = 315,
                     kLossLightSoakModuleId = 316;
inline constexpr int kLossAgeingUsedId = 341, kLossAgeingYearId = 342, kLossAgeingFactorId = 343,
                     kLossAgeingMismId = 344, kLossAgeingToolYearId = 345, kLossAgeingDegradId = 351,
                     kLossAgeingIscRMSId = 352, kLossAgeingVocRMSId = 353, kLossAgeingReportId = 354,
                     kLossAgeingEfficId = 355, kLossAgeingLossesId = 356, kLossAgeingKeepMCId = 357,
                     kLossWarrCurveId = 360, kLossWarrStepsId = 361, kLossWarrYear2Id = 362, kLossWarranty1Id = 365;
inline constexpr int kLossSoilYearId = 400, kLossSoilJanId = 401, kLossSoilMonthlyId = 413, kLossSoilYearDefId = 414;
inline constexpr int kLossIAMFromModuleId = 500, kLossIAMModeId = 501, kLossIAMB0Id = 502, kLossIAMNGlassId = 503,
                     kLossIAMNARId = 504, kLossIAMInc1Id = 511, kLossIAMVal1Id = 521, kLossIAMRows = 6;
inline constexpr int kLossAuxUsedId = 551, kLossAuxConstId = 552, kLossAuxCThreshId = 553, kLossAuxPoutId = 554,
                     kLossAuxPThreshId = 555, kLossAuxNightId = 556;
inline constexpr int kLossUnavFracId = 601, kLossUnavDaysId = 602, kLossUnavNbId = 603, kLossUnavDate1Id = 611,
                     kLossUnavHour1Id = 616, kLossUnavDur1Id = 621;
inline constexpr int kLossSpectralId = 701, kLossSpectralTechId = 702, kLossSpectralSetId = 703,
                     kLossSpectralC0Id = 704, kLossSpectralDefSetId = 710;
// Help topics: the dialog's, and each page's in the order of tLossPage.
inline constexpr int kDetailedLossesHelpTopic = 25;
// The help of single losses within a page: the thermal factor, the NOCT, the module quality, the LID, the modules'
// and the strings' mismatch, the spectral correction's FirstSolar model,
// the use of the ageing's draws and warranty.
inline constexpr int kThermalLossHelpTopic = 639, kNOCTHelpTopic = 640, kModQualityHelpTopic = 644,
                     kLIDHelpTopic = 650, kModuleMismatchHelpTopic = 6452, kStringMismatchHelpTopic = 6450,
                     kSpectralModelHelpTopic = 6792, kDegradUseHelpTopic = 679;
inline constexpr std::array<int, lpCount> kLossPageHelpTopics{639, 641, 6450, 677, 646, 440, 678, 675, 676, 6791};

class TDetailedLossesForm : public TFormAnc {
 public:
  // aToolAgeing: the ageing tool's own model (the dialog then shows its ageing page alone, on that model);
  // null: the array's model, created when it has none.
  TDetailedLossesForm(QWidget* aParent, TVCalcul& bVariant, TAgeing* aToolAgeing = nullptr);
  ~TDetailedLossesForm() override;
  using TFormAnc::Execute;

  // Whether OK found a change (and flagged the array edited).
  bool OkChanged() const { return fOkChanged; }

  QTabWidget* Pages() const { return fPages; }
  QWidget* Page(tLossPage aPage) const { return fPage[aPage]; }
  void ShowPage(tLossPage aPage);
  tLossPage ActivePage() const;
  QComboBox* SubArrayCombo() const { return fSubArrays; }
  QLabel* Banner() const { return fBanner; }
  QPushButton* OverviewButton() const { return fOverview; }
  // "Apply this to all sub-arrays" (over the pages of one sub-array) and the single-line diagram (ohmic page).
  QPushButton* CopyToAllButton() const { return fCopyToAll; }
  QPushButton* CircuitButton() const { return fCircuit; }
  QLabel* QualityNegLabel() const { return fQualityNeg; }
  QLabel* OptimizerInfoLabel() const { return fOptimizerInfo; }
  QLabel* WarrantySlopeLabel() const { return fWarrSlope; }
  QLabel* UnavMessageLabel() const { return fUnavMsg; }
  QLabel* UnavOverlapLabel() const { return fUnavOverlap; }
  QLabel* SpectralMeteoLabel() const { return fSpectralMeteo; }
  QGroupBox* SpectralModelGroup() const { return fSpectralModel; }
  QLabel* SpectralModulesLabel() const { return fSpectralModules; }
  // The IAM page: the model list, the profile's point rows, its plot and its insert / delete / copy / paste buttons.
  QComboBox* IAMModeCombo() const { return fIAMMode; }
  TPVModelImage* IAMImage() const { return fIAMImage; }
  // The angle and factor of the point dragged on the IAM plot, beside the mouse.
  QLabel* IAMMouseLabel() const { return fIAMMouse; }
  TIAMPlot* IAMPlot() const { return fIAMPlot.get(); }
  // The ageing page's plot and its more-trials button.
  TCurveSetPlot* AgeingPlot() const;
  QPushButton* AgeingAddStatButton() const { return fAddStat; }
  QPushButton* IAMButton(const char* aObjectName) const;
  // The ageing model the page edits (the tool's, or the array's).
  TAgeing* Ageing() const { return &Ag(); }

  // The ohmic page (DC wiring, AC lines, transformers) is built by the wiring module, which hands its page here;
  // until then the tab holds a disabled note.
  void SetOhmicPage(QWidget* aPage);
  // The seed of the unavailability's random periods (0: from the clock); tests give a fixed one.
  std::function<uint32_t()> UnavSeed = [] { return 0u; };
  // Chooses an ageing model file to read (its modal result, 1 with the model read); default: the object choice
  // window of the ageing models. Tests give their own.
  std::function<int(std::unique_ptr<TObjPV>& bModel)> ChooseAgeingModel;
  // Handed the ageing model's save dialog, shown without its own loop (tests answer it).
  std::function<void(TSaveObjPVForm&)> WhileSavingModel;
  // Runs a tool the module page opens (the module mismatch study, the string mismatch study) and gives its modal
  // result; default: the tool's own modal loop. Tests act in the tool and close it.
  std::function<int(TFormAnc&)> RunTool;
  // The clipboard the IAM page copies its profile to and pastes one from (tests give their own).
  std::function<QString()> ReadClipboard;
  std::function<void(const QString&)> WriteClipboard;

 protected:
  void OnExecute() override;
  void SnapshotModel() override;
  // Every bound value lives in the array or the system, which the whole copies give back: the bindings' own
  // remembered values would be written into whatever sub-array the selector shows at Cancel.
  void RevertModel() override {}
  int CanClose() override;
  void SetTextLanguage() override;
  void ModelGivenBack() override;

 private:
  TSubArray* Sub() const;
  TAgeing& Ag() const;
  TSpectralCorrection* Spectral() const;
  void BuildFrame();
  QWidget* BuildThermal();
  QWidget* BuildModule();
  QWidget* BuildSoiling();
  QWidget* BuildIAM();
  QWidget* BuildAuxiliaries();
  // A page's own help button, opening its topic.
  QPushButton* PageHelpButton(QWidget* aPage, const char* aName, int aTopic);
  QWidget* BuildAgeing();
  QWidget* BuildUnavailability();
  QWidget* BuildLightSoaking();
  QWidget* BuildSpectral();
  void BindSubArrayBit(int aID, QCheckBox* aBox, bool aCalcul2, int aBit);
  void OnStore();
  void OnChangeSubArray(int aIndex);
  // The spectral page's part of the store: what the correction needs and has, and which of its settings apply.
  void StoreVarSpectral();
  // The spectral correction switched on or off (switched on without precipitable water nor humidity: said, and
  // switched on all the same); the first sub-array's module technology's set, chosen or not, and choosing it.
  void SetUseSpectralCorr(bool aOn);
  bool IsSpctCrrDefaultSet() const;
  void SetSpctCrrDefaultSet(bool aOn);
  void OnOpenIAMTool();
  TIAM* SubIAM() const;
  void BindIAM();
  // The IAM page's button hints in the current language.
  void IAMTextLanguage();
  void IAMStep();
  void IAMPageEntered();
  void IAMPageLeft();
  void OnIAMPointMode(bool aInsert);
  void OnIAMCopy();
  void OnIAMPaste();
  void BindAgeing();
  void AgeingStep(const QWidget* aSender);
  void OnAgeingAddStat();
  void OnWarrantyInterp(int aIndex);
  void OnReadAgeingModel();
  void OnRandomUnav();
  void OnSaveAgeingModel();
  void OnCopyToAll();
  void OnCircuit();
  void UpdateSystemCircuit();
  // The thermal page's part of the store (run while the page shows): the mounting defaults exclusive and following
  // the typed factors, the NOCT equivalent, the controls enabled unless the measured temperature is used.
  void StoreVarThermal(const QWidget* aSender);
  void ModuleStep(const QWidget* aSender);
  // The selected sub-array's value or flag of that kind given to the others (the rules' ExtendToOtherArrays),
  // after the user's Yes unless aNoQuestion. False with a single sub-array, and on No.
  bool ExtendToOtherArrays(int aKind, int aIndex, bool aNoQuestion);
  void RefreshPanels();
  // "See the NOCT anyway": the NOCT groups in place of the warning, for the rest of the dialog's run.
  void OnClickSeeNOCT();

  TVCalcul& fVariant;
  TMainArray& fArray;
  TOhmicPage* fOhmicPage = nullptr;
  TSysteme& fSystem;
  TAgeing* fToolAgeing;
  // The array as the dialog shows it at opening (defaults refreshed): what OK compares with.
  std::unique_ptr<TMainArray> fArrayAtOpen;
  const TWholeCopy<TMainArray>* fArrayCopy = nullptr;
  const TWholeCopy<TSysteme>* fSystemCopy = nullptr;
  bool fOkChanged = false;
  std::unique_ptr<TAgeing> fSpareAgeing;
  double fNOCT = 0;

  QTabWidget* fPages = nullptr;
  std::array<QWidget*, lpCount> fPage{};
  QWidget* fSubPanel = nullptr;
  QComboBox* fSubArrays = nullptr;
  QLabel* fBanner = nullptr;
  QPushButton* fOverview = nullptr;
  QPushButton* fCopyToAll = nullptr;
  QPushButton* fCircuit = nullptr;
  std::unique_ptr<TCircuitBuilder> fCircuitBuilder;
  // Thermal
  QLineEdit *fUc = nullptr, *fUv = nullptr, *fNOCTEdit = nullptr;
  std::array<QCheckBox*, 4> fMount{};
  QCheckBox* fTempMeasured = nullptr;
  QRadioButton *fNOCTOpen = nullptr, *fNOCTLoaded = nullptr;
  QGroupBox *fNOCTInfo = nullptr, *fNOCTFactor = nullptr, *fNOCTDef = nullptr;
  std::array<QLabel*, 2> fNOCTInfoText{};
  // The page's explanation, the NOCT's name and its definition (texts of several keys, made in SetTextLanguage).
  QLabel *fThermalInfo = nullptr, *fNOCTFor = nullptr, *fNOCTDefText = nullptr;
  // Module quality
  QLineEdit *fMismMPP = nullptr, *fQuality = nullptr, *fStringMism = nullptr, *fLID = nullptr;
  QCheckBox *fMismMPPDef = nullptr, *fQualityDef = nullptr, *fStringMismDef = nullptr, *fLIDDef = nullptr,
            *fLIDModule = nullptr;
  QLabel *fQualityNeg = nullptr, *fOptimizerInfo = nullptr;
  QGroupBox* fLIDGroup = nullptr;  // shown for crystalline modules only
  // Soiling
  QLineEdit* fSoilYear = nullptr;
  std::array<QLineEdit*, 12> fSoilMonth{};
  QCheckBox* fSoilMonthly = nullptr;
  QCheckBox* fSoilYearDef = nullptr;
  QPushButton* fSoilCopy = nullptr;
  QGroupBox* fSoilMonthGroup = nullptr;  // the twelve months and the copy button
  // IAM
  QCheckBox* fIAMFromModule = nullptr;
  QPushButton* fIAMTool = nullptr;
  QComboBox* fIAMMode = nullptr;
  QLineEdit *fIAMB0 = nullptr, *fIAMNGlass = nullptr, *fIAMNAR = nullptr;
  QCheckBox *fIAMB0Def = nullptr, *fIAMNGlassDef = nullptr, *fIAMNARDef = nullptr;
  QLabel *fIAMB0Label = nullptr, *fIAMNGlassLabel = nullptr, *fIAMNARLabel = nullptr, *fIAMDefaultLabel = nullptr,
         *fIAMInfo = nullptr;
  QWidget* fIAMPoints = nullptr;
  std::unique_ptr<TIAMPointRows> fIAMRows;
  TScrollRange fIAMScrollRange;  // the IAM rows' scroll range, as the plot sets it
  TPVModelImage* fIAMImage = nullptr;
  QLabel* fIAMMouse = nullptr;
  void ShowIAMReadOut(int aX, int aY);
  std::unique_ptr<TIAMPlot> fIAMPlot;
  const TIAM* fIAMPlotOf = nullptr;  // the law the plot was made for (another sub-array's needs another plot)
  bool fIAMPlotOwnerTakes = false;
  // The insert and delete explanations show once per opening.
  bool fInsertMess = true, fDeleteMess = true;
  // The law and its module box as the page showed them on entry: leaving after a change may give it to all.
  std::unique_ptr<TIAM> fIAMAtEntry;
  bool fIAMFromModuleAtEntry = false;
  const TSubArray* fIAMEntrySub = nullptr;
  tLossPage fShownPage = lpThermal;
  // Auxiliaries
  QCheckBox* fAuxUsed = nullptr;
  std::array<QLineEdit*, 5> fAux{};
  QCheckBox *fAuxConstDef = nullptr, *fAuxCThreshDef = nullptr;
  QLabel* fAuxInvDefault = nullptr;
  QLabel* fAuxInfo = nullptr;        // what auxiliaries may be
  QGroupBox *fAuxDayGroup = nullptr, *fAuxNightGroup = nullptr;
  QLabel* fLightSoakInfo = nullptr;  // what light soaking is
  // Ageing
  QCheckBox *fAgeingUsed = nullptr, *fKeepMC = nullptr;
  QLineEdit *fAgeingYear = nullptr, *fDegrad = nullptr;
  std::array<QLineEdit*, 3> fWarrYear{};
  std::array<QLineEdit*, 4> fWarranty{};
  QLabel* fWarrSlope = nullptr;
  QLineEdit *fAgeingFactor = nullptr, *fAgeingMism = nullptr, *fIscRMS = nullptr, *fVocRMS = nullptr,
            *fToolYear = nullptr;
  QCheckBox *fAgeingFactorDef = nullptr, *fAgeingMismDef = nullptr, *fDegradDef = nullptr;
  QCheckBox *fIscRMSDef = nullptr, *fVocRMSDef = nullptr, *fAgeingReport = nullptr, *fWarrCurve = nullptr,
            *fWarrSteps = nullptr;
  std::array<QCheckBox*, 2> fWarrInterp{};
  QRadioButton *fPlotEffic = nullptr, *fPlotLosses = nullptr;
  QPushButton* fAddStat = nullptr;
  QLabel *fNSerieLabel = nullptr, *fNStringsLabel = nullptr, *fMCTrials = nullptr, *fMCYear = nullptr,
         *fMCAver = nullptr, *fMCRMS = nullptr;
  std::array<QLabel*, 5> fMCAt{};
  std::array<QLabel*, 3> fToolLoss{};
  QWidget *fAgeingUseGroup = nullptr, *fAgeingToolGroup = nullptr, *fAgeingSimulPanel = nullptr,
          *fAgeingParamsGroup = nullptr, *fAgeingMCGroup = nullptr, *fAgeingWarrGroup = nullptr;
  TPVModelImage* fAgeingImage = nullptr;
  QPushButton* fAgeingReadBtn = nullptr;
  std::unique_ptr<TAgeingPlot> fAgeingPlot;
  // The year the page shows when opened from the ageing tool.
  int fAgingToolNoYear = 10;
  // Unavailability
  QLineEdit *fUnavFrac = nullptr, *fUnavDays = nullptr, *fUnavNb = nullptr;
  QToolButton *fUnavNbUp = nullptr, *fUnavNbDown = nullptr;
  QPushButton* fUnavRandom = nullptr;
  std::array<QWidget*, 5> fUnavDate{};
  std::array<QWidget*, 5> fUnavHour{};
  std::array<QLineEdit*, 5> fUnavDur{};
  std::array<QLabel*, 5> fUnavUnit{};
  QLabel* fUnavMsg = nullptr;
  QLabel* fUnavOverlap = nullptr;
  QCheckBox* fUnavFracDef = nullptr;
  // Light soaking, spectral
  QLineEdit* fLightSoak = nullptr;
  QCheckBox *fLightSoakDef = nullptr, *fLightSoakModule = nullptr;
  QCheckBox* fSpectral = nullptr;
  QCheckBox* fSpectralTech = nullptr;
  QComboBox* fSpectralSet = nullptr;
  std::array<QLineEdit*, 6> fSpectralCoeff{};
  QCheckBox* fSpectralDefSet = nullptr;
  // The FirstSolar model's group, the panel of its set and that of its coefficients.
  QGroupBox* fSpectralModel = nullptr;
  QWidget *fSpectralSetPanel = nullptr, *fSpectralCoeffPanel = nullptr;
  QLabel *fSpectralMeteo = nullptr, *fSpectralModules = nullptr;
};

}  // namespace tarvik::ui
