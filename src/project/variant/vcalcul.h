#pragma once
// The calculation variant (TVCalcul, kind pvVCalcul): one complete simulation case of a project. It owns its own
// copy of every object its simulation reads (site and meteo, incident-energy object with the collector plane,
// horizon, system, user needs, P50-P90, grid storage, PV array, scene ...), the results of its last run (the
// variable list and the information lines) and the input status records; it is stored as one tagged text file
// beside its project file ("<project>.VC0" ...).
//
// The near-shading scene is an object of the shading area, created through the object factory and reached through
// its narrow interface (TVariantScene); the module layout is the project area's own TModuleLayout. Objects of parts
// of the program that do not read them yet (economic evaluation, batch
// settings, carbon balance, optimisation scans, ageing tool, output file, simulation plots) are kept as verbatim
// blocks (TOpaqueBlock): a variant file that holds them loads and
// saves unchanged. Tags of later program versions are kept the same way and written back at their place.
//
// A variant and everything it owns is used by one thread at a time; parallel runs work on copies (CopyInst).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "project/array/array_links.h"
#include "project/variant/carbon_balance_info.h"
#include "project/variant/diffuse_factors.h"
#include "project/variant/result_export_choice.h"
#include "project/variant/variant_needs_context.h"
#include "project/variant/variant_storage_views.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system_links.h"
#include "util/tags/opaque_block.h"
#include "simvars/var_context.h"
#include "simvars/month_table.h"
#include "simvars/par_simul.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul.h"
#include "util/core/bit_sets.h"
#include "util/core/error_rec.h"
#include "util/core/worker_thread.h"
#include "util/math/profile.h"
#include "util/tags/enum_codes.h"
#include "util/text/units.h"

namespace tarvik {

// Bit 5 of a modification word: data eliminated by the user in the measured data of a comparison.
inline constexpr int kModifDataElim = 5;

class TProjet;
class TGeoSite;
class TMeteo;
class TEnIncidente;
class TStoredHorizon;
class TSysteme;
class TModuleLayout;
class TUserNeeds;
class TP50_P90;
class TGridStorage;
class TUnavailability;
class TVarSimulList;
class TParSimul;
class TMainArray;
class TTagList;
class TVariantScene;

inline constexpr int kVEStatusCount = static_cast<int>(veLast) + 1;

// Calculation flag bits of a variant (Calcul).
inline constexpr int kVCBitSimulDone = 0;
inline constexpr int kVCBitSimulFich = 14;
inline constexpr int kVCBitEcoEval = 17;
inline constexpr int kVCBitEcoEvalValid = 18;
inline constexpr int kVCBitSelfConsumption = 19;
inline constexpr int kVCBitBatchDefined = 20;
inline constexpr int kVCBitBatchUsed = 21;
inline constexpr int kVCBitResultExport = 22;
inline constexpr int kVCBitOptimizedSimul = 23;
inline constexpr int kVCBitP50P90 = 24;
inline constexpr int kVCBitP50P90EApp = 25;
inline constexpr int kVCBitCarbonBalance = 26;
inline constexpr int kVCBitOptimScans = 27;
inline constexpr int kVCBitAgingTool = 29;

// The interfaces through which the system, the PV array, the variables and the plane reach their variant. Their methods that
// share a name with a field of the variant forward to Link* methods, so that the variant may keep the field names.
class TVCalculLinks : public TObjPV,
                      public TVariantContext,
                      public TSystemVariantLinks,
                      public TArrayVariantLinks,
                      public TCollPlaneOwner {
 public:
  TVCalculLinks(tObjPVType aKind, TObjPV* aParent) : TObjPV(aKind, aParent) {}

  // TVariantContext
  TDate DateDebS() const override { return LinkDateDebS(); }
  TDate DateFinS() const override { return LinkDateFinS(); }
  const TSystemContext* Systeme() const override { return LinkSystemContext(); }
  const TArrayContext* MainArray() const override { return LinkMainArray(); }
  // TSystemVariantLinks
  TSysteme* Systeme() override { return LinkSysteme(); }
  TGridStorage* GridStorage() override { return LinkGridStorage(); }
  TUserNeeds* UserNeeds() override { return LinkUserNeeds(); }
  const TGeoSite* SiteSimul() const override { return LinkSiteSimul(); }
  TVarSimulList* VarList() override { return LinkVarList(); }
  std::vector<std::string>* ResultsInfos() override { return LinkResultsInfos(); }
  const TMeteo* MeteoSimul() const override { return LinkMeteoSimul(); }
  // TCollPlaneOwner and TArrayVariantLinks
  bool PerezUsedInSimul() const override { return LinkPerezUsedInSimul(); }

 protected:
  virtual TDate LinkDateDebS() const = 0;
  virtual TDate LinkDateFinS() const = 0;
  virtual TSysteme* LinkSysteme() = 0;
  virtual const TSystemContext* LinkSystemContext() const = 0;
  virtual TGridStorage* LinkGridStorage() = 0;
  virtual TUserNeeds* LinkUserNeeds() = 0;
  virtual const TGeoSite* LinkSiteSimul() const = 0;
  virtual TVarSimulList* LinkVarList() = 0;
  virtual std::vector<std::string>* LinkResultsInfos() = 0;
  virtual const TMeteo* LinkMeteoSimul() const = 0;
  virtual bool LinkPerezUsedInSimul() const = 0;
  virtual const TArrayContext* LinkMainArray() const = 0;
};

class TVCalcul : public TVCalculLinks, public ICarbonBalanceVCalculInfo {
 public:
  // The variant of a project; without one, of the open project (an empty one is opened when there is none).
  explicit TVCalcul(std::shared_ptr<TProjet> aProjet = nullptr);
  ~TVCalcul() override;

  std::string_view ClassName() const override { return "TVCalcul"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- Object (create, copy, compare) ----
  void InitInst(int aOptions = 0) override;
  void CopyInst(const TObjPV& aSource) override;
  // The project's file name with the kind's first extension ("Farm.VC0", "Farm.CM0"); the base's name while the
  // project has none.
  std::string NewNomF() const override;
  // The base's bit 0, then: 1 dates, 2 report settings and notes, 3 site, 4 meteo, 6 horizon, 7 PV array,
  // 8 system, 9 scene, 10 module layout, 11 user needs, 12 economic evaluation, 13 batch settings, 14 P50-P90,
  // 15 carbon balance, 17 output file, 18 plots, 19 variables, 20 grid storage or orientation groups.
  uint32_t IsEqual(const TObjPV& aRef, uint32_t aCalculMask = 0xFFFFFFFFu, bool aCompareComment = true) const override;
  TVersion GetVersion() const override { return TObjPV::GetVersion(); }
  void SetComponentsParentObj();
  // Sign of the simulation site's latitude (1 without site).
  int8_t SgnLat() const;
  // Diagnostic of the variant's ownership: one developer log line naming the caller and the addresses of the
  // variant, of its near-shading scene and of its module layout with their owner; returns the line's text. A
  // failure while building it is logged and shown, then passed on.
  std::string TestInstance(const std::string& aCaller) const;

  // ---- File ----
  void SetTagList(int aOptions) override;
  tErrorRec Read(TDOSStr& S) override;
  tErrorRec ReadBody(TDOSStr& S) override;
  tErrorRec ReadLegacyBody(TDOSStr& S) override;
  int Write(TDOSStr& S) override;
  // Reads only the header (comment, version, flags): for lists of variants.
  void ReadTObjPV(TDOSStr& S);
  // The name of a new variant file of the same project: the last character of NomF stepped to the first free
  // base-36 digit among the files of the variant's folder and of the other "Projects" folder (VCZ -> VD0).
  std::string GetNextVCName() const;
  // The variant of a project by its name or extension ("VC3", "Demo.VC3"); efCMDMissingVariant when the
  // project or the file is missing.
  static tErrorRec LoadVariant(const std::string& aVariantName, std::shared_ptr<TProjet> aProject,
                               std::unique_ptr<TVCalcul>& aVariant);
  // The variant number of a file name: 36 x (second letter of the extension - 'C') + base-36 digit.
  static int32_t VariantNumberFromName(const std::string& aNomF);

  // ---- State ----
  bool GetBit(int n) const { return ((Calcul >> n) & 1u) != 0; }
  void SetBit(int n, bool v) { Calcul = v ? (Calcul | (1u << n)) : (Calcul & ~(1u << n)); }
  bool isSimulationDone() const { return GetBit(kVCBitSimulDone); }
  bool isSimulFichDefined() const { return GetBit(kVCBitSimulFich); }
  bool isEcoEvalDefined() const { return GetBit(kVCBitEcoEval); }
  void SetEcoEvalDefined(bool v) { SetBit(kVCBitEcoEval, v); }
  bool isEcoEvalValid() const { return GetBit(kVCBitEcoEvalValid); }
  void SetEcoEvalValid(bool v) { SetBit(kVCBitEcoEvalValid, v); }
  bool isBatchDefined() const { return GetBit(kVCBitBatchDefined); }
  // Bit 21: this variant is simulated as one line of a batch (set on the line's own copy by the batch run).
  bool isBatchUsed() const { return GetBit(kVCBitBatchUsed); }
  // The batch mode: the variant has a batch definition and the user activated it in the batch dialog; the next
  // simulation then runs the batch. Never stored: it lasts until the user declines the batch or the program ends.
  bool IsBatchModeActivated() const { return BatchActivated && !BatchSimul.IsEmpty(); }
  void DeactivateBatchMode() { BatchActivated = false; }
  bool isResultExportDefined() const { return GetBit(kVCBitResultExport); }
  bool usesOptimizedSimul() const { return GetBit(kVCBitOptimizedSimul); }
  void SetOptimizedSimul(bool v) { SetBit(kVCBitOptimizedSimul, v); }
  bool isP50_P90Defined() const { return GetBit(kVCBitP50P90); }
  bool isP50_P90EApp() const { return GetBit(kVCBitP50P90EApp); }
  bool isCarbonBalanceDefined() const { return GetBit(kVCBitCarbonBalance); }
  bool isOptimizToolDefined() const { return GetBit(kVCBitOptimScans); }
  bool isAgingToolDefined() const { return GetBit(kVCBitAgingTool); }

  void SetSimulationSuccessful() override;
  void SetSimulationAborted() override;
  void SetResultsLoaded() override;
  bool HasValidResults() const override;
  std::string HasValidResultsStr() const;
  bool NeedsSaving() const override;
  bool NeedsSavingLog(bool aLog) const;
  std::string NeedsSavingStr() const;
  // The comparison of measured data with the run's results: nothing to compare for a plain variant; the
  // measured-data variant compares at the run's start, after each hour and at its end.
  virtual void CompareMesInit() {}
  virtual void CompareMesAccum() {}
  virtual void CompareMesMoyennes() {}
  // Before a new run or when results are discarded. The ageing tool's settings stay: only its results go.
  virtual void RAZSimul();
  // Frees everything the variant owns, each field left absent (or empty); the project and the scene that stands
  // for the variant's are not the variant's to free. A failure is logged with the step it happened in, shown to
  // the developer and passed on.
  void FreeInstanceTVC();
  // The model tests of a run, at its initialisation and after each hour: a developer's check of the models on
  // chosen hours, numbered by TestModele. No setting of the program turns one on, so both do nothing while the
  // number is not positive; the run calls them all the same, where a test would take its values.
  void TestsModeleInit() {
    if (TestModele <= 0) return;
  }
  void TestsModeleAccum() {
    if (TestModele <= 0) return;
  }
  // Drops the yearly results of the ageing tool's last study (its runs and their count); the study's settings
  // (years, gap, degradation parameters) stay, as the user gave them.
  void DiscardAgingResults();
  // The tool blocks (economic evaluation, carbon balance, ageing tool) taken as the file's: called once the
  // variant is read or written.
  void ToolBlocksSaved();
  bool EcoEvaluationNeedsSaving() const { return EcoEvaluation != fEcoEvaluationSaved; }
  bool CarbonBalanceNeedsSaving() const { return CarbonBalance != fCarbonBalanceSaved; }
  bool AgingToolNeedsSaving() const { return AgingTool != fAgingToolSaved; }
  // The "left at its default" flags of every sub-array's mismatch and module quality losses cleared where the value
  // stands away from its default (MPP mismatch by more than 0.05, string mismatch and quality by more than 0.02).
  // Not part of the reading: for a caller that wants a file's flags to follow its values.
  void Read_CheckDefaults();
  // The questions around a run (answers 6 yes, 7 no, 0 not asked): simulate again a variant that has results
  // (6 at once when the user asked not to be warned), save the variant after a run (and, declined, the data
  // eliminated by the user), recompute shading tables of an older version.
  int VariantComputedMessage();
  int VariantSaveMessage();
  // Data eliminated by the user and kept in the measured data of a comparison variant, not saved yet, the
  // question about saving them, and that question asked (0 when there is nothing to save); the results window
  // asks it when it closes.
  bool MeasuredDataElimChanged() const;
  std::string DataElimSaveText() const;
  int DataElimSaveMessage();
  int ComputeShdTableMessage();
  void RAZVEStatus();
  // The text after the 4-character key of the first information line that starts with it ("BRE_").
  std::string GetResultsInfo(const std::string& anID) const;
  // Debug text: "VCalcul " and the file name; with bit 8 of aOptions and a batch simulation, that batch's own
  // text on the next line.
  std::string DisplayStr(int aOptions) const;
  using TObjPV::DisplayStr;

  // ---- Queries ----
  const TGeoSite* GetSiteEff() const;
  const TGeoSite* GetSitePrj() const;
  const TMeteo* GetMeteoEff() const;
  TPlanCapteurs* GetPlanCapteurs() const;
  TFieldType GetFieldType() const;
  tSystemType GetSystemType() const;
  // The project's meteo data (none without project).
  TMeteo* GetMeteoPrj() const;
  // A grid system some of whose sub-arrays' inverters have auxiliary (night) losses.
  bool HasAuxLosses() const;
  bool HasNightLosses() const;
  // Adds to the list what the spectral correction can rely on: the water content of the current project's meteo
  // data, and whether the array's modules are of one technology. Nothing without a list.
  void SpctCrrPossible(TErrorList* aErrorList) const;
  bool UsesSelfConsumption() const override;
  bool UsesNetMetering() const { return UsesSelfConsumption(); }
  bool SelfConsumptionDefined() const;
  bool usesGridStorage() const override;
  bool IsPeakShaving() const;
  tGridStorageStrategy GetgsStrategy() const;
  tGridStorageStrategy GridStorageStrategy() const override { return GetgsStrategy(); }
  bool HasTracking() const override;
  // Tracking whose shading the near-shading scene computes (linear or by module strings): false until this
  // program reads the scene.
  bool IsTrackingShd() const;
  // The scene's factor tables of its simulation's modes are complete and valid but some were computed by an older
  // program: batch runs compute them again. Not const: the check frees the tables of an orientation that no longer
  // matches the collector plane.
  bool ShdTableFromOldVersion();
  bool HasBackTracking() const;
  bool IsBackTracking() const;
  // The computed kind (the scene's rules apply once the scene is read by this program; until then a variant with
  // a scene block counts as shaded by its fields only through the legacy plane).
  TSystemKind GetSystemKind() const;
  static std::string SystemKindLibStr(TSystemKind aSystemKind);
  // Yearly production of the carbon balance (unit aUnit), renormalised to a full year.
  double GetAnnualProduction(tUnitIdent aUnit) const override;
  // The array's bifacial model; none when the array holds none that this program reads.
  TBifacialModel* Bifacial() const;
  // Quick yearly estimate of the sub-arrays' production before any simulation (kWh): from the project site's
  // monthly values transposed onto the plane (horizon, rows' mutual shading and IAM included). aModeR 1: the
  // effective irradiation of the plane (kWh/m2); 2: the array's DC energy; 3: the system's output. ANoSsChamp 0:
  // the sum over the sub-arrays. Selects the sub-array asked (the selection stays).
  double PreCalculProduction(int aModeR, int ANoSsChamp);

  // ---- Input checks ----
  // The checks before a run: the first error, else the last warning kept.
  tErrorRec VerifVCalcul(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // The full input check before a run; a result above esSerious must keep the run from starting.
  tErrorRec ReadyForSimulation();
  // The check of the system kind and of the detailed losses alone, as a run's initialisation asks them.
  // The near-shading definition: the scene's own checks and its areas against the array (changes the scene's
  // modes and flags as the check finds).
  tErrorRec VerifShadings(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  tErrorRec VerifSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  tErrorRec VerifGridSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  tErrorRec VerifBatterySystem(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // The pumping check alone, limited to the groups aOptions names (eoParam1 pump and hydraulics, eoParam2 array
  // and controller, eoParam4 module choice; none named: all), as the pumping system dialog's pages ask it.
  tErrorRec VerifPumpingSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  tErrorRec VerifLosses(tErrOptions aOptions);
  // A batch line's variant change: the project's variant of that extension is read and taken up whole, with this
  // variant's batch and output file definitions. Nothing for an empty extension or this variant's own.
  tErrorRec ChangeVariant(const std::string& aExtension);
  // A batch line's output file name: with an extension the file is written (without its closing message), without
  // one no file; nothing for a variant without output file definition.
  tErrorRec SetHourlyFileName(const std::string& aName);
  // A batch line's grid unavailability file, for a weak grid whose outages are read from a file.
  tErrorRec SetGridUnavFile(const std::string& aName);
  TUnavailability* WeakGridUnavailability() const;
  // The areas of the array against the scene's fields for one orientation.
  tErrorRec VerifAreas(tErrOptions aOptions, TErrorCode aErrCodeBeg, int aNoOrient);
  // Every area's check into VEStatus (one record per input area); returns the most severe.
  tErrorRec SetAllVEStatus();
  // The simulated period and the energy balances of the stored results.
  tErrorRec VerifSimulResults();

  // ---- Errors of a run ----
  // Counts the hourly records of the error list by code and inserts, after the records of the initialisation,
  // one summary with advice for each kind of problem that occurred often.
  void AccumSimulErrors();
  // The list in three sections (initialisation, summaries, hourly records); aOpt 2: separated text. aStyles, when
  // given, gets the look of each line for a display: a section heading (blue, bold), a record's message (bold),
  // its context, advice or an hourly record (regular).
  enum class TErrorLineStyle { elHeading, elMessage, elDetail };
  void ShowSimulErrors(std::vector<std::string>* aErrorStr, int aOpt,
                       std::vector<TErrorLineStyle>* aStyles = nullptr) const;
  // The clipboard text: three header lines, then the separated layout (aNErrMax < 0: the whole list; empty when
  // there is nothing to copy).
  std::string SimulErrorsText(int aNErrMax) const;
  void WriteErrorsToClipB(int aNErrMax) const;
  std::unique_ptr<TNSimErrorList> NSimErrorList;

  // ---- Results (variables, month tables, getters) ----
  void CreateDefaultVariables();
  void SetContextVariables();
  void SetVariable(TVarIdent aVarIdent, bool Exist);
  void SetContextMonthTables(bool aDefault);
  bool MTable_Default_To_Custom();
  bool MTable_Custom_To_Default();
  // The free columns 7 to 10 of the monthly balance table of the variant's system kind as it has them by default
  // (viNone for a kind without that table); the month tables are left set for the variant's own columns.
  std::array<TVarIdent, 4> DefaultTableColumns();
  // The variables whose hourly values a run keeps (the others keep months); a change records the variant edited.
  void SetHourlyVars(const TVarIdentSet& aVarIdentSet);
  TVarIdentSet GetHourlyVars();
  // The simulation plots: every one deleted (NoSimulPlot 0); the user's own deleted, the predefined kept as they
  // stand (NoSimulPlot 1); the values collected by the last run freed, the definitions kept.
  void SimulPlotsClearAll();
  void SimulPlotsClearCustom();
  void SimulPlotsClearData();
  double GetUsefulEnergy(tUnitIdent aUnits, bool aRenormYear) const;
  double GetMaxEnergykWh() const;
  tUnitIdent SuggestedEnergyUnits() const;
  double GetBifacialPR() const;
  // The carbon balance's view of the array and site (0 or empty without array or site).
  double GetPNomPV() const override;
  double GetPNomInvAC() const override;
  int32_t GetNModules() const override;
  int32_t GetNInverters() const override;
  double GetModulesArea() const override;
  std::string GetSiteCountry() const override;
  // Tables of the scene's tracker fields when the array tracks; 0 without scene.
  int32_t GetNTrackers() const override;
  double GetModulesWeight() const override;
  // Power-weighted mean cell dimension of the array's modules (m; 0 when none is known).
  double GetCellWidth() const override;
  // The scene the report and the system summary read: the one an editor set for the time of its edit, else the
  // variant's own (none when the variant has no scene).
  const TObjPV* GetCurrentShdScene() const;
  void SetCurrentShdScene(const TObjPV* aShdScene) { fCurrentShdScene = aShdScene; }
  // The variant's scene through its interface; nullptr without scene (or when no scene class is registered).
  TVariantScene* Scene() const;
  // A new empty scene of the registered class, the variant its parent, its latitude sign the site's; nullptr when
  // no scene class is registered. Replaces any former scene.
  TVariantScene* CreateShdScene();
  // The comment of the variant's project file ("<name>.prj" beside the variant); empty when it cannot be read.
  std::string GetProjectComment() const;
  // Yearly results of the last run; percentages and ratios are 0 below 0.01 kWh or m3 (0.1 kWh of pump energy).
  double GetSpecificProd() const;  // kWh/kWp over the period; 0 without nominal power
  double GetEArrMPP(tUnitIdent aUnits) const;
  double GetWPumped(tUnitIdent aUnits) const;
  double GetWNeeds(tUnitIdent aUnits) const;
  double GetMissingWater() const;  // % of the needs
  double GetEnergyPump(tUnitIdent aUnits) const;
  double GetUnusedEnergy(tUnitIdent aUnits) const;
  double GetEHydro(tUnitIdent aUnits) const;
  double GetUnusedFrac() const;      // % of the array's energy
  double GetPumpSpecEnergy() const;  // kWh/m3
  double GetSystemEffic() const;     // %
  double GetPumpEffic() const;       // %
  // A variable's total over the period (value 14) in a unit; 0 when absent.
  double TotalOf(TVarIdent aVarIdent, tVarAcc aVarAcc, tUnitIdent aUnit) const;

  // ---- Diffuse factors ----
  void RAZFacteursDiffus();
  void CalculFacteursDiffus();
  // The same with the positions the trackers' own shadings need (several per kind, interpolated hourly);
  // CalculFacteursDiffus() passes IsTrackingShd(). aProgressHandler, when set, hears the fraction of the positions
  // done (its answer is not asked: the integrals are needed whole).
  void CalculFacteursDiffus(bool aTrackingShd, const TProgressEvent& aProgressHandler = {});
  // Interpolation profiles of the tracker kinds from the computed tables (entries 1..NValDiffus); none for the
  // other kinds.
  void BuildDiffusProfiles(bool aTrackingShd);
  void GetFacteursDiffus(int aNoVal, double aInclPlR, double aAzimPlR, double aPhiAxe, double aInclModR);
  // The same factors, answered without touching the variant: the hourly look-up of a run, which may share the
  // variant with other runs. aPlane is the plane whose tracking position (PhiAxe) the kinds read, the run's own.
  TDiffuseFactors DiffuseFactorsAt(const TPlanCapteurs* aPlane, int aNoVal, double aInclPlR, double aAzimPlR,
                                   double aPhiAxe, double aInclModR) const;
  std::string FactDiffusDisplayStr() const;
  int NoValRUpDate(int NoValRA) const;
  // IAM of the main array's effective sub-array at an incidence angle (1 without array or IAM model).
  double FacteurIAM(double aAngIncR) const;
  // Horizon and near-shading attenuation of a direction (1: nothing lost).
  double FactOmbrage_Hrz_Shd(double aHSolR, double aAzSolR, double aAngIncR) const;
  // The scene whose linear factor tables the integrals read: a run's own copy of the variant's scene, which holds
  // the tables that run computed; none (the default) the variant's own scene. Not owned; the caller clears it.
  void SetDiffuseScene(const TVariantScene* aScene) { fDiffuseScene = aScene; }
  // The scene's linear table that the horizon-and-shading attenuation of a direction reads (0: none), set by
  // CalculFacteursDiffus for the position it computes and cleared after it.
  void SetShdTableEff(const TVariantScene* aScene, int aNoTable) {
    fShdSceneEff = aNoTable > 0 ? aScene : nullptr;
    fShdTableEff = aScene != nullptr ? aNoTable : 0;
  }
  // Losses (1 - mean attenuation) over the sky (option 3) or the ground (option 13). The IAM ones are those of
  // one sub-array (aNoSubArray > 0; -1: the sub-array of orientation aNoOrient; 0: the mean of all sub-arrays
  // weighted by their nominal power), seen on the plane of its own orientation; the selected sub-array and the
  // plane's position are restored afterwards.
  double FacteurDiffus_IAM(int aNoSubArray, int aNoOrient, uint8_t aNoOpt, int aNHSol, int aNAzSol);
  double FactDiffus_Hrz_Shd(uint8_t aNoOpt, int aNHSol, int aNAzSol);
  double FactDiffus_Hrz_Shd_IAM(int aNoSubArray, int aNoOrient, uint8_t aNoOpt, int aNHSol, int aNAzSol);
  // The ground's integrals are the same operations, the caller passing the ground's option (13).
  double FacteurAlbedo_IAM(int aNoSubArray, int aNoOrient, uint8_t aNoOpt, int aNHSol, int aNAzSol) {
    return FacteurDiffus_IAM(aNoSubArray, aNoOrient, aNoOpt, aNHSol, aNAzSol);
  }
  double FactAlbedo_Hrz_Shd(uint8_t aNoOpt, int aNHSol, int aNAzSol) {
    return FactDiffus_Hrz_Shd(aNoOpt, aNHSol, aNAzSol);
  }
  double FactAlbedo_Hrz_Shd_IAM(int aNoSubArray, int aNoOrient, uint8_t aNoOpt, int aNHSol, int aNAzSol) {
    return FactDiffus_Hrz_Shd_IAM(aNoSubArray, aNoOrient, aNoOpt, aNHSol, aNAzSol);
  }

  // ---- Orientation geometry ----
  double GetTilt() const;
  double GetAzimuth() const;
  int GetNTables() const;
  RealI GetPitch(int aNoOrient, int aOption) const;
  RealI GetWidth(bool aInactive) const;
  RealI GetInactivebands(bool aSide) const;
  RealI GetGCR(int aOption) const;
  RealI GetLimitAngle(int aOption) const;
  void SetTiltR(double aTilt);
  void SetAzimuth(double aAzimuth);
  tErrorRec SetPitch(double aPitch);
  // aGCR in percent.
  void SetGCR(double aGCR);
  tErrorRec SetWidth(double aWidth, bool aInactive);
  tErrorRec SetLimitAngleKeepTilt(double aLimitAngle);
  tErrorRec SetTiltKeepLimitAngle(double aTilt);
  double GetTrackingParameter(tParIdent ParIdent) const;
  tErrorRec SetTrackingParameterReal(tParIdent ParIdent, double aValue);
  tErrorRec SetTrackingParameter(const TParSimul& aParSimul);
  // The first orientation group of the variant and its orientation (none when the list is empty).
  const TOrientGroup* GetFirstOrientGroup() const;
  const TOrientParams* GetFirstOrientParams() const;
  // aOption bit 1: the ground the rows occupy (m2). Bit 4 always: a value from the rows' pitch, not from the
  // real ground of the scene.
  RealI GetGroundArea(int aOption) const;
  tErrorRec SetShedLength(double aLength);
  // Height of the rows above the ground and yearly ground albedo of the bifacial model (0 without one).
  void SetHeight(double aHeight);
  double GetHeightBiFi() const;
  void SetGroundAlbedoYear(double aGroundAlbedo);
  double GetGroundAlbedoYear() const;

  // ---- Batch parameters ----
  tErrorRec GetParSimul(TParSimul* aParSimul) const override;
  tErrorRec SetParSimul(TParSimul& aParSimul);
  bool IsPertinent(tParIdent aParIdent) const;
  bool HasOrientationParameter(tParIdent ParIdent) const;
  bool HasTrackingParameter(tParIdent ParIdent) const;
  // After the project's site changed: keeps the project's meteo when its climate lies within aDistMaxSyn of the
  // new site, else takes the nearest listed meteo within that distance, else a synthetic year for the site.
  void OnpiSiteDefHandleMeteo(double aDistMaxSyn);
  // Makes the meteo file aValParam the project's when it reads and passes its check below blocking severity;
  // 158 when it cannot be read. A failed read leaves the project's meteo as it was.
  tErrorRec OnpiMeteoDefHandleMeteo(const std::string& aValParam);
  tErrorRec SetSiteDef(const std::string& aValue);

  // ---- TVarOwnerContext ----
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return DateDebS; }
  TDate PeriodEnd() const override { return DateFinS; }
  tSystemType SystemType() const override { return GetSystemType(); }
  // Nominal PV power of the array (kWp).
  double PNomArray() const override;
  // The main array's modules concentrate the light; the acceptance angles (degrees) of the selected sub-array's.
  bool IsConcentrating() const override;
  bool AcceptAngles(double& bFull, double& bNull) const override;
  // The optimised tracking's horizon-and-shading losses on diffuse and albedo for the plane's current position.
  // Answered through DiffuseFactorsAt, not by GetFacteursDiffus into the variant's own fields: a run turns a copy
  // of the plane hour by hour while other runs may read the same variant.
  void DiffuseFactors(const TPlanCapteurs& aPlane, double& bFd, double& bFa) const override;
  TObjPV* AsObjPV() const override { return const_cast<TVCalcul*>(this); }
  // TSystemVariantLinks
  tSystemType ProjectSystemType() const override;
  TSystemPumpController* PumpController() override;
  bool IsSimulationDone() const override { return isSimulationDone(); }
  // Through the provider the economic evaluation installs (it lives above the variant); 0 without one.
  double EcoBatteryUnitPrice() const override;
  using TEcoBatteryPriceProvider = double (*)(const TVCalcul&);
  static void SetEcoBatteryPriceProvider(TEcoBatteryPriceProvider aProvider);
  bool IsP50_P90EApp() const override { return isP50_P90EApp(); }
  // The yearly useful energy and horizontal global of the last run, as the probabilistic evaluation reads them.
  double UsefulEnergy_kWh() const override { return GetUsefulEnergy(uikWh, false); }
  double YearlyGlobHor_kWhm2() const override { return TotalOf(viGlobHor, vaYear, uikWh_m2); }
  bool SimulPeriod(TDate& first, TDate& last) const override;
  // The period of the project's meteo file, else of the meteo data loaded for a simulation; false when neither has
  // one (the unavailability's random periods are drawn within it).
  bool MeteoPeriod(TDate& first, TDate& last) const override;
  // TCollPlaneOwner
  const TGeoSite* ProjectSite() const override;
  const TObjPV* OwnerVariant() const override { return this; }
  const TObjPV* OwnerMeteo() const override;
  const TObjPV* OwnerArray() const override;
  const TObjPV* OwnerScene() const override;
  bool SceneTrackerAzimuth(double& bDAzimut) const override;
  bool SceneTrackerRefPlane(double& bPitch, double& bWidth, double& bBandTop, double& bBandBottom) const override;
  // What the system reads of the array.
  bool HasMainArray() const override { return fMainArray != nullptr; }
  TMainArray* SystemMainArray() override { return fMainArray.get(); }
  int NSubArrays() const override;
  TSubArrayInverterInfo SubArrayInverter(int aNoSubArray) const override;
  double CosPhiAver(int aMonth) const override;
  // What the system and the grid storage read of the needs and the array.
  double NeedsHour(const TDate& aDate) const override;
  bool HasLoadType() const override;
  bool NeedsAreValid() const override;
  double NeedsPLoadAver() const override;
  double NeedsPLoadMax() const override;
  bool HasWaterNeeds() const override;
  double WaterFlowAn() const override;
  double WaterHeadMois(int aMonth) const override;
  double WaterFlowValAn() const override;
  double WaterHeadMoyAn() const override;
  double PNomPV() const override;
  double PMaxAC_ClearSky() const override;
  double Overload_ClearDay(double aPLimGrid, int aSeason) const override;
  int EffectiveSubArrayNModSerie() const override;
  int EffectiveSubArrayNStringChEff() const override;
  int SelectedSubArrayNInverter() const override;
  TSAController* Controller(int aNoSubArray) override;
  tSystemType ArraySystemType() const override;
  const TConverter* SubArrayConverter(int aNoSubArray) const override;
  int SubArrayNUnits(int aNoSubArray) const override;
  int SelectedSubArrayNo() const override;
  // Loading the components once the file is read (sub_array_components.cpp).
  std::string ProjectFolder() const override;
  bool ReadSubArrayComponents(tSystemType aKind, const TVersion& aFileVersion, TErrorList& bErrors) override;
  bool TakeOldControllerRef(const std::string& aName, const TDate& aDate) override;
  bool TakeOldInverterRef(int aNInverter, const std::string& aName, const TDate& aDate) override;
  void TakeOldSystemFlags(TSysteme& bSysteme) override;
  bool TakeOldSubArrayMPPT(const double (&aValues)[5], bool bUniversal) override;
  void ArrayAfterComponents(const TVersion& aFileVersion) override;
  void AgeingAfterComponents() override;
  // The SolarEdge inverters' AC power shared over their inputs once the inverters are loaded, and the list told
  // in the log (the file keeps the inputs, not their shares).
  void DispatchSEInverterListAfterReading();
  void SystemToControllers(tSystemType aKind) override;
  // TArrayVariantLinks
  TObjPV* ProjetObj() const override;
  TSysteme* SystemeObj() const override { return Systeme.get(); }
  TObjPV* UserNeedsObj() const override;
  TPlanCapteurs* PlanCapteursObj() const override { return GetPlanCapteurs(); }
  const TGeoSite* SiteSimulObj() const override { return SiteSimul.get(); }
  TGeoSite* SiteSimulForHour() const override { return SiteSimul.get(); }
  TVarSimulList* VarListObj() const override { return VarList.get(); }
  bool UsesOptimizedSimul() const override { return usesOptimizedSimul(); }
  // The scene's simulation takes the module layout's electrical shading.
  bool SimulatesModLayoutShading() const override;
  // The status flags of the scene's rows: the pitch (GetPitch with option 2) and the width with the inactive bands
  // (GetWidth); false without a scene.
  bool SceneRowsStatus(int32_t aNoOrient, uint32_t& bPitchFlags, uint32_t& bWidthFlags) const override;
  double MeteoTimeShift() const override;

  // ---- PV array ----
  // The variant's PV array (always present; it may hold no sub-array). The const view of the variables'
  // contexts keeps the name MainArray() on a const variant; const callers that want the array use GetMainArray.
  TMainArray* MainArray() { return fMainArray.get(); }
  using TVCalculLinks::MainArray;
  const TMainArray* GetMainArray() const { return fMainArray.get(); }
  TMainArray* GetMainArray() { return fMainArray.get(); }
  // The variant and its system as its battery, charge controllers and back-up generator read them.
  const TVariantStorageViews& StorageViews() const { return *fStorageViews; }

  // ---- Owned objects ----
  std::shared_ptr<TProjet> Projet;
  std::unique_ptr<TGeoSite> SiteSimul;
  std::unique_ptr<TMeteo> MeteoSimul;
  std::unique_ptr<TEnIncidente> fLegacyEnIncidente;
  std::unique_ptr<TStoredHorizon> Horizon;
  // The near-shading scene (kind pvShading, its class registered by the shading area); none when the variant has
  // no scene.
  std::unique_ptr<TObjPV> ShdScene;
  std::unique_ptr<TMainArray> fMainArray;
  std::unique_ptr<TVariantStorageViews> fStorageViews;
  // What the user needs read of this variant; made before them and kept while they live.
  std::unique_ptr<TVariantNeedsContext> fNeedsContext;
  std::unique_ptr<TSysteme> Systeme;
  // The module layout of the array on the scene's tables (always present; without tables it is not used).
  std::unique_ptr<TModuleLayout> ModuleLayout;
  std::unique_ptr<TUserNeeds> UserNeeds;
  std::unique_ptr<TP50_P90> P50_P90;
  TOrientationList Orientations;
  TOpaqueBlock SimulPlots;
  std::unique_ptr<TVarSimulList> VarList;
  std::vector<std::string> ResultsInfos;
  std::vector<std::string> UserTextNotebook;
  // On demand.
  TOpaqueBlock EcoEvaluation;
  std::unique_ptr<TGridStorage> GridStorage;
  TOpaqueBlock CarbonBalance;
  TOpaqueBlock OptimizationScans;
  TOpaqueBlock AgingTool;
  TOpaqueBlock BatchSimul;
  // The batch definition's activation, kept beside its block (see IsBatchModeActivated).
  bool BatchActivated = false;
  TOpaqueBlock SimulFich;
  // The results dialog's export settings, once the dialog has made them (not copied with the variant).
  std::unique_ptr<TResultExportChoice> ResultExport;
  // The monthly result tables adjusted for this variant (each variant its own: adjusting one for a report or a
  // result view changes no other variant's, and no table shared between threads).
  std::array<TMonthTable, kMonthTableCount> MonthTables;
  // Tags of later program versions, written back at their place.
  TUnknownTags UnknownTags;

  std::array<tErrorRec, kVEStatusCount> VEStatus{};
  // Not owned: a scene that stands for ShdScene while an editor works on a copy of it.
  const TObjPV* fCurrentShdScene = nullptr;
  // Not owned: see SetDiffuseScene and SetShdTableEff.
  const TVariantScene* fDiffuseScene = nullptr;
  const TVariantScene* fShdSceneEff = nullptr;
  int fShdTableEff = 0;
  // The economic evaluation, carbon balance and ageing tool blocks as the file holds them (after reading or
  // writing): the blocks carry no modification state of their own, so a change shows as a difference.
  TOpaqueBlock fEcoEvaluationSaved, fCarbonBalanceSaved, fAgingToolSaved;

  // ---- Plain fields ----
  int32_t NoVCalcul = -1;
  bool DoFullRead = true;
  // Where the reading of an older file stands (its step and the stream's position then), for the report of a
  // reading that fails on the way.
  int32_t ReadPosErr = 0;
  int64_t ReadPosErrAt = 0;
  TDate DateDebS = kDefaultDate, DateFinS = kDefaultDate;
  TDate DateDebSPrev = kDefaultDate, DateFinSPrev = kDefaultDate;
  TDate DateCalcul = kDefaultDate;
  TVersion VersionSimul;
  // Messages of the last run, counted from its start.
  uint16_t SimulMessages = 0;
  uint32_t SimDuration = 0;
  // The model test of the runs (TestsModeleInit); 0 after the initialisation: none. Its measured hours and their
  // three values, empty until a test takes them.
  int32_t TestModele = 0;
  int32_t NMesTest = 0;
  std::vector<TDate> DateTest;
  std::array<std::vector<double>, 3> ValTest;
  uint8_t NoSimulPlot = 2;
  uint8_t NSimulValHor = 0;
  uint32_t ReportOptions = 0;
  bool SystemKindCustom = false;
  std::string SystemKindString;
  bool CoverPageCustomVCName = false;
  std::string CoverPageVCNameText;
  bool WriteNotesOnReport = false;
  bool NotesNeedsSaving = false;
  bool PRCorrTemp = false;
  TVarIdent TableCol_7 = viNone, TableCol_8 = viNone, TableCol_9 = viNone, TableCol_10 = viNone;
  tUnitIdent VCPowerUnits = uikW;
  tUnitIdent VCEnergyUnits = uikWh;
  tTranspositionAlgorithm TranspositionAlgorithm = trNone;
  tACLossesRef ACLossesRef = lrSTC;
  bool PerezUsedInSimul = false;
  // The project's monthly albedo the results were computed with (1..12; all 0 when the file does not say: results
  // of older files). Stored with the results.
  std::array<double, 13> AlbedoSimul{};
  // Whether the results were computed with the project's settings as they stand (its albedo, transposition and
  // reference of the AC losses): the project changed since, they are those of another project.
  bool ResultsOfProjectSettings() const;

  // ---- Diffuse and albedo factors ----
  static constexpr int kNValMax = 28;
  using TFactTable = std::array<double, kNValMax + 1>;
  int NValDiffus = 1, NoValDiffus = 0;
  double FHrzDiffus = 0, FHrzAlbedo = 0, FIAMDiffus = 0, FIAMAlbedo = 0, FHrz_ShdDiffus = 0, FHrz_ShdAlbedo = 0,
         FHrz_Shd_IAMDiffus = 0, FHrz_Shd_IAMAlbedo = 0;
  TFactTable DiffInclPlR{}, DiffAzPlR{}, DiffPhi{}, DiffTheta{}, FHrzDiffusT{}, FHrzAlbedoT{}, FIAMDiffusT{},
      FIAMAlbedoT{}, FHrz_ShdDiffusT{}, FHrz_ShdAlbedoT{}, FHrz_Shd_IAMDiffusT{}, FHrz_Shd_IAMAlbedoT{};
  // Interpolation profiles of the trackers, profiles 1..7 of six families (the IAM-only factors are read from
  // their tables): one profile over the rotation or tilt, or for the two-axis and frame grids one profile over
  // the tilt per azimuth, whose azimuth (degrees) is also kept as a number for the hourly look-up.
  static constexpr int kNProfilDiffus = 7;
  using TDiffusProfiles = std::array<std::unique_ptr<TProfile>, kNProfilDiffus + 1>;
  TDiffusProfiles FHrz_DiffusProfil, FHrz_AlbedoProfil, FHrz_ShdDiffusProfil, FHrz_ShdAlbedoProfil,
      FHrz_Shd_IAMDiffusProfil, FHrz_Shd_IAMAlbedoProfil;
  int NProfilDiffus = 0;
  std::array<double, kNProfilDiffus + 1> DiffProfilAzimDeg{};
  // The last CalculFacteursDiffus took the scene's shading of the sky and the ground into the horizon-and-shading
  // factors (a plane of fixed orientations whose scene takes linear shadings, or shaded trackers): the hour then
  // adds no diffuse or albedo loss of the scene of its own.
  bool DiffuseHoldsScene = false;

 protected:
  // Tags a derived variant declares right after the variant's tag aTagName.
  virtual void AddOwnTagsAfter(const std::string& /*aTagName*/, TTagList& /*aList*/, bool /*aReading*/) {}
  TDate LinkDateDebS() const override { return DateDebS; }
  TDate LinkDateFinS() const override { return DateFinS; }
  TSysteme* LinkSysteme() override { return Systeme.get(); }
  const TSystemContext* LinkSystemContext() const override;
  TGridStorage* LinkGridStorage() override { return GridStorage.get(); }
  TUserNeeds* LinkUserNeeds() override { return UserNeeds.get(); }
  const TGeoSite* LinkSiteSimul() const override { return SiteSimul.get(); }
  TVarSimulList* LinkVarList() override { return VarList.get(); }
  std::vector<std::string>* LinkResultsInfos() override { return &ResultsInfos; }
  const TMeteo* LinkMeteoSimul() const override { return MeteoSimul.get(); }
  bool LinkPerezUsedInSimul() const override { return PerezUsedInSimul; }
  const TArrayContext* LinkMainArray() const override;

 private:
  std::string TestInstanceText(const std::string& aCaller) const;
  // The grid storage while a file is read (the reading element creates it through a TObjPV owner).
  std::unique_ptr<TObjPV> fGridStorageRead;
  // The converter choice an older file kept in the system's option bits 2, 3 and 4, as the system's reader handed
  // it over (it clears them): the end of an older binary file's reading gives it to the selected sub-array.
  uint32_t fOlderSystemFlags = 0;
  void CreateOwned();
  void LinkPlane();
  // Steps after reading a file (older versions brought up to date, stale results dropped).
  void RepairsAfterRead(const tErrorRec& aReadResult);
  // The MV transformers' loss fractions of the model from the stored ones, which are referred to the STC output
  // (files before 8.0.0 by their own rule), and the stored ones from the model before writing.
  void TrfFractionsFromStored(bool aOlderFile);
  // The ageing tool's degradation parameters become the array's (files before 7.3.2, whose tool studied the
  // array's own parameters).
  void AgingToolTakesArrayAgeing();
  // The optimizers of a file just read: Huawei ones without a saved inverter dropped, the vendor lists rebuilt
  // and their rules read (the rules' message shown when they cannot be read).
  tErrorRec Read_Optimizers();
  // The ageing study of a file just read brought to the current model (see SetAgingToolReader).
  void Read_AgingTool();
  void StoreTrfFractionsAtSTC();
};

bool RegisterVCalculClass();

// The steps of reading a variant's ageing study that need the study's own model (its runs' yearly results taken
// from their kept variables for files before 7.3.2, the log of its runs). That model lives in a layer above the
// variant, which installs them here; the variant keeps the study as the block it read, so without them the block
// stays as read. aOlderThan732: the file is older than 7.3.2. Null uninstalls.
using TAgingToolReader = void (*)(TVCalcul& bVariant, bool aOlderThan732);
void SetAgingToolReader(TAgingToolReader aReader);

// The results of a pumping array's converter: its output and losses when the controller of the selected
// sub-array converts by its regulation type (the pumping run works the converter by that type, whatever the
// controller's flags as read); none otherwise.
std::vector<TVarIdent> PumpConverterVariables(const TMainArray* aArray);
// A tracker's angles of the hour for a plane of that kind: the plane's tilt and azimuth and the rotation angle for
// every tracker (unlimited rows included: their plane turns every hour as well), a frame's module tilt for the
// frame trackers; none for a fixed plane.
std::vector<TVarIdent> TrackerVariables(TFieldType aFieldType);

}  // namespace tarvik
