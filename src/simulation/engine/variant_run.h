#pragma once
// The hourly simulation of a variant with its PV array and system: each hour the meteo values and the sun, then the
// step of the variant's system kind. The grid-connected and DC-grid steps live here; the stand-alone and pumping
// steps plug in at the system-kind dispatch (system_steps.cpp).
//
// Before the loop the run takes plain copies of what the hourly chain reads of every sub-array (TSubArraySim: the
// model of project/array_operation, the inputs with their string counts and identical groups, loss percentages),
// and binds the hour values of its variables by index (THourVars). The array, system and components are only read:
// several runs may share them, each with its own variable list and plane. A run never allocates inside the loop.
//
// Units of the hour: irradiation MJ/m² (W/m² × 0.0036), energies MJ (W × 0.0036), powers W, voltages V, currents A,
// temperatures °C, angles rad.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "project/array/mppt_limits.h"
#include "project/array_operation/ac_circuit.h"
#include "project/array_operation/array_iv.h"
#include "project/array_operation/grid_limit.h"
#include "project/array_operation/sub_array_model.h"
#include "project/variant/diffuse_factors.h"
#include "project/modulelayout/module_layout.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/meteo_hour.h"
#include "simulation/engine/run_vars.h"
#include "simulation/engine/simulation.h"
#include "simulation/output/simul_fich_writer.h"
#include "project/losses/mismatch.h"
#include "util/math/profile.h"

namespace tarvik {

class TSunHours;

class TDiffuseFactorsShare;
class TGeoSite;
class THorizon;
class TGridStorage;
class TIAM;
class TMainArray;
class TMeteo;
class TOptimizer;
class TPlanCapteurs;
class TSimulFich;
class TSimulPlotSet;
struct TSimulPlotContext;
class TObjPV;
class TPVModule;
class TSubArray;
class TSpectralCorrection;
class TSunGeom;
class TSysteme;
class TUserNeeds;
class TVarOwnerContext;
class TVariantRun;
class TVCalcul;
class TVCalculMes;
class TBiFacial;

// What a run reads; nothing is owned. The variable list is the run's own.
struct TRunObjects {
  TVarSimulList* VarList = nullptr;
  TMeteo* Meteo = nullptr;
  const TGeoSite* Site = nullptr;
  TPlanCapteurs* Plane = nullptr;  // moved by trackers during an hour, put back at its end
  const TMainArray* Array = nullptr;
  TSysteme* Systeme = nullptr;
  const TUserNeeds* UserNeeds = nullptr;
  TGridStorage* GridStorage = nullptr;
  TDate DateDebS{}, DateFinS{};
  tSystemType SystemKind = stGrid;
  bool UsesPerez = true;
  // How the circumsolar diffuse is counted by the transposition (a concentrating array counts it with the
  // diffuse whatever is chosen here).
  tTranspositionAlgorithm TranspositionAlgorithm = trCircSolSeparate;
  // The ground's albedo of each month (1..12) in place of the site's, when given (a project's settings).
  bool UsesMonthlyAlbedo = false;
  std::array<double, 13> MonthlyAlbedo{};
  // The altitude correction of the meteo hours (an ordinary variant whose project asks for it): monthly factors
  // on the global, and the temperature gradient (degC per metre) times the altitude of the site above the meteo
  // file's.
  bool AltitudeCorrection = false;
  std::array<double, 12> CorrAltitude{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  double CorrAltTemp = 0, AltitudeDiff = 0;
  // The far horizon in use (null: none); it cuts the beam and the circumsolar while the sun is behind it.
  const THorizon* Horizon = nullptr;
  bool OptimizedSimul = false;   // identical inverter inputs computed once
  // The module's maximum power points of each hour by the scan of each solve (the reference the warm-started
  // solves are checked against), rather than warm-started from one another.
  bool ExactMppSolves = false;
  // A grid hour without light through every input's full chain and the allowed powers of every hour, rather than
  // by the night step (the reference the night step is checked against).
  bool FullNightSteps = false;
  bool SelfConsumption = false;
  // The diffuse and albedo factors of the orientation being computed: the variant's, looked up for each prepared
  // orientation and plane position; without a variant, those given here stand for every orientation.
  TDiffuseFactors Diffuse;
  // What the preparation of the variant found and let pass (a sub-array's degraded module with a warning): listed
  // among the run's messages when its initialisations start the list afresh.
  std::vector<tErrorRec> PreparationFindings;
  // The variant's diffuse factors are those of the other runs of a study with its geometry: integrated by the first
  // of them, given to the others (none: the run integrates them itself).
  TDiffuseFactorsShare* DiffuseShare = nullptr;
  std::string Comment;
  // The output file of the run (its output bit on), with the objects its header names.
  TSimulFich* OutputDef = nullptr;
  TSimulFichHeader OutputHeader;
  // The variant's simulation plots, collected through the run (none when null).
  TSimulPlotSet* Plots = nullptr;
  TObjPV* PlotsParent = nullptr;  // the parent of the predefined plots the run installs
  // A measured-data variant: its comparisons of measured and simulated values are built through the run.
  TVCalculMes* Measured = nullptr;
  // The objects serve other runs at the same time (a batch line): the run writes nothing back into them.
  bool SharedObjects = false;
  // The same array as Array, when its new and aged module copies were made for this run alone: the run frees them
  // as it closes (never with SharedObjects).
  TMainArray* AgedArray = nullptr;
  // The variant's batch mode was on when the run was made: a worker thread given the variant's batch runs the
  // batch in place of this run, and a batch line's progress names the variant's comment and the line. An aborted
  // batch line's output file stays open (uncommitted) for the batch to delete.
  bool BatchMode = false;
  // The variant the run simulates: VarList is its own list, the run's errors go to its error list, and the end of
  // the run hands it its state (simulated or aborted), the run's duration, the condensed error summary and the
  // economic evaluation's validity. None for a run whose results stay with its caller (a batch line).
  TVCalcul* Variant = nullptr;
};

// One MPPT input (or inverter unit) of a sub-array.
struct TInputSim {
  int32_t NStrings = 0;     // strings on the input
  int32_t NStrOrient1 = 0;  // of them on the sub-array's first orientation (mixed sub-array)
  int32_t NIdentical = 1;   // inputs this computation stands for
  bool Covered = false;     // identical to an earlier input: not computed
  // Huawei: the AC power (kW) of the inverter input it is wired to (negative: on no inverter of the list), and
  // its allowed power in the hour without the grid limitation.
  double HuaweiPNomAC = -1;
  double HuaweiUnlimLow = 0;
  int32_t HuaweiMPPTUsed = 0;  // inputs used on that inverter
};

// The hourly chain's plain view of one sub-array, and what it works on.
struct TSubArraySim {
  TSubArrayModel Model;
  // The groups of identical inputs hold only while the linear shading of the hour leaves the sub-array unshaded
  // (at most 0.005): the module layout's electrical shading tells its inputs apart.
  bool GroupsWhenUnshaded = false;
  // The run's own copy of the optimizer, whose output-curve builders keep scratch curves.
  std::unique_ptr<TOptimizer> OwnOptimizer;
  TSubArrayHour Hour;
  std::vector<TInputSim> Inputs;
  // ---- Plain values, filled before the loop ----
  const TPVModule* Module = nullptr;
  // The run's own copy of the module when its Sandia option must differ from the shared module's.
  std::unique_ptr<TPVModule> OwnModule;
  // Read through a plain pointer: the hourly optical chain calls it every day hour.
  const TIAM* IAM = nullptr;  // null: no incidence-angle loss
  double PNomRefkW = 0;       // kWp of the module's reference power times the modules
  double PNomPVkW = 0;        // kWp nominal
  double PNomDegradkW = 0;    // kWp of the degraded modules' reference power (0: no degradation)
  double ModulesArea1 = 0, ModulesArea2 = 0;  // m², on the first and second orientation
  int32_t NStringCh = 1;
  int32_t NoOrientation = 1;
  int32_t NStrOrient1 = 0;
  bool Mixed = false;
  bool Tracking = false;
  bool UsesOptimizer = false;
  bool UsesOptimizerOverload = false;
  bool IsSolarEdge = false;
  bool DCDCConverter = false;
  double VmppNomConv = 0;     // V, of a DC-DC converter
  // ---- Spectral response and concentration ----
  bool ModuleSpectral = false;  // the module's own spectral factor (amorphous cells, Sandia model)
  bool CPVUFactor = false;      // the utilisation factor of a concentrating module
  bool Concentrating = false;
  double FracDiffus = 1;        // usable share of the diffuse (concentrating modules)
  double FullAccept = 0, NullAccept = 0;  // rad, full and null acceptance angles (null at least 0.1 deg wider)
  double LightSoaking = 0, QualityLoss = 0, LIDLoss = 0, MismatchLoss = 0;  // %
  double RSCablageCh = 0;     // mΩ, wiring of the whole sub-array
  double VDiodeSerie = 0;
  double PNomACUnitkW = 0;    // allowed AC power of one input
  // ---- The hour's allowed AC power ----
  TMPPTLimitsDef Limits;      // the split between inputs with fewer and more strings
  double PNomConv = 0;        // kW, the inverter's nominal AC power
  int32_t NbMPPT = 1;         // inputs per inverter
  bool OrientSharing = false; // its nominal power is shared between orientations
  int32_t ShareGroup = -1;    // its inverter type among those shared between orientations (-1: none)
  int32_t NInvMPPT = 0;       // MPPT inputs used
  bool IsHuawei = false;
  int32_t HuaweiMPPTPerInverter = 0;  // MPPT inputs used per Huawei inverter (0: not Huawei)
  double HuaweiPNomConv = 0;          // kW, the nominal AC power of its Huawei inverter
  // The allowed powers of the hour's inputs without the grid limitation (kW), for the booking of its loss.
  double PNomUnlimLow = 0, PNomUnlimHigh = 0;
  // The hour's inverter temperature (°C), power factor and effective nominal power (kW) they were computed from.
  double UnlimInvTemp = 0, UnlimCosPhi = 1, UnlimPNomEff = 0;
  // ---- Results of the hour ----
  double PArrNom = 0, PArrMPP = 0, PArray = 0, UArray = 0, IArray = 0, ArrayON = 0;
  double PArrNomInv = 0, DegrLssInv = 0, GIncLssInv = 0, TempLssInv = 0, SpctCorInv = 0;
  double PShdLinInv = 0, PShdMLLinInv = 0, PShdMLElecInv = 0;
  double POutInv = 0;
  // Its share of the array's nominal power (0 for an array without any), fixed for the run.
  double SysFrac = 0;
  // Characteristics of the two orientations of a mixed input.
  TIVProfile C1, C2;
  // The grid step vouches that nothing has written the hour's characteristic since the module step last cleared
  // it: the next module step need not clear it again. Only the grid step sets it; the module step takes it back.
  bool CurveKnownClear = false;
};

// The working values of the hour shared by the steps (irradiation MJ/m², irradiance W/m²).
struct TChainState {
  double GlobInc = 0, BeamInc = 0, CircInc = 0, DiffInc = 0, AlbInc = 0, GIncThr = 0, AngInc = 0;
  double BeamConc = 0, DiffConc = 0, AlbConc = 0;
  double GlobHrz = 0, BeamHrz = 0, CircHrz = 0, DiffHrz = 0, AlbHrz = 0;
  double GlobShd = 0, BeamShd = 0, CircShd = 0, DiffShd = 0, AlbShd = 0;
  double GlobIAM = 0, BeamIAM = 0, CircIAM = 0, DiffIAM = 0, AlbIAM = 0;
  double GlobSlg = 0, BeamSlg = 0, CircSlg = 0, DiffSlg = 0, AlbSlg = 0;
  double GlobEff = 0, BeamEff = 0, CircEff = 0, DiffEff = 0, AlbEff = 0;
  double GlobEffBF = 0, GlobEff_WtShd = 0, GlobEff_Loss = 0;
  double FactOmbreShed = 0, FactOmbreModShed = 0, FactOmbreLin3D = 0, FactOmbreLin = 0, FactOmbreMod = 0;
  double FConcentrAccept = 1;
  double T_Array = 0, T_ArrMeas = 0;
  double PArrayTest = 0, I_BoostRatio = 0, DutyCycle = 1, PChamp = 0;
  double DegrLssTot = 0, GIncLssTot = 0, TempLssTot = 0, SpctCorTot = 0;
  double FracSysTot = 0, PNomPVTot = 0;
  int32_t NoOrientA = -1;
};

// The working state a system kind keeps for one run (the battery pack and controllers of a stand-alone system, the
// tank and pumps of a pumping system): made by the kind's initialisation, owned by the run, so that runs sharing a
// variant's objects never share what changes from hour to hour.
class TSystemKindRun {
 public:
  virtual ~TSystemKindRun() = default;
};

// The initialisation and hourly step of one system kind. Init may be empty; Step runs once per hour after the meteo
// values, also on an hour whose doubtful value the meteo check brought back; only an hour without a meteo record
// is left out.
struct TSystemSteps {
  tErrorRec (*Init)(TVariantRun& aRun) = nullptr;
  tErrorRec (*Step)(TVariantRun& aRun) = nullptr;
};

// The acceptance of a concentrating module for a beam at aAngInc (rad) off its axis: 1 up to half the full
// acceptance angle, falling linearly to 0 at half the null acceptance angle (both rad; a null angle not wider than
// the full one is taken 0.1 deg wider).
double ConcentratorAcceptance(double aAngInc, double aFullAccept, double aNullAccept);

// The effective irradiance (W/m2) as it would be without the linear shading aFactOmbreLin of the beam: the beam is
// restored while more than 1 % of it is left, and left out beyond (too little of it to scale back up).
double IrradianceWithoutLinearShading(double aBeamEff, double aCircEff, double aDiffEff, double aAlbEff,
                                      double aFactOmbreLin);

// aNew kept in bRec when it is a warning or an error more severe than what bRec holds (KeepFirstError); an empty
// record, what nearly every hourly step returns, is passed over without the call.
inline void KeepError(tErrorRec& bRec, const tErrorRec& aNew) {
  if (aNew.NotEmpty()) bRec.KeepFirstError(aNew);
}

// The steps of a system kind (system_steps.cpp).
TSystemSteps SystemStepsOf(tSystemType aKind);

// Creates in aList exactly the variables that the system kind defines, stored for a simulation.
void CreateRunVariables(TVarSimulList& aList, TVarOwnerContext* aOwner, tSystemType aKind);

class TVariantRun : public TSimulVariant {
 public:
  explicit TVariantRun(const TRunObjects& aObjects);
  ~TVariantRun() override;

  TVarSimulList& VarList() override { return *O.VarList; }
  TDate DateDebS() const override { return O.DateDebS; }
  TDate DateFinS() const override { return O.DateFinS; }
  // The variant keeps the last day's hour 23 too.
  void SetDateFinS(const TDate& aDate) override;
  TErrorList& ErrorList() override { return fErrors; }
  std::string Comment() const override { return O.Comment; }
  bool IsBatchModeActivated() const override { return O.BatchMode; }
  tErrorRec SimulInitialisations(TSimulation& aRun) override;
  tErrorRec ExecuteSimulationStep(TSimulation& aRun) override;
  void SetSimDuration(uint64_t aMilliseconds) override;
  // The variant's summaries of the hourly problems met often (nothing without a variant).
  void AccumSimulErrors() override;
  bool HasValidResults() const override;
  TSimulFichWriter* OutputFile() override { return fWriter.get(); }
  void FreeMeteoText() override;
  uint8_t OutputStep() const override;
  // What the plots' default bins and titles read of the run: the system, the array's power and largest voltage.
  TSimulPlotContext PlotContext() const;
  void SetSimulationSuccessful() override;
  // The plots collect the values of the hour just accumulated; the record of a plot that cannot is returned.
  tErrorRec HourlyOutputs() override;
  void SetSimulationAborted() override;
  // After the loop: the weather-corrected performance ratio's reference energy (not after an abort), and the
  // system's yearly power factor when it sets one month by month.
  void ClosingSteps(bool aAborted) override;

  // ---- Shared parts of the system steps ----
  // The incident irradiance of orientation aNoOrient for the hour (0: tracking plane, as orientation 1).
  tErrorRec PrepareOrientation(int aNoOrient);
  // The same, its warning kept in bRec (KeepFirstError).
  void PrepareOrientation(int aNoOrient, tErrorRec& bRec);
  // The optical chain of sub-array aNo (1-based) on the prepared orientation.
  void CalculEffectiveIrrad(int aNo, int aNoOrient);
  // The hour's near-shading factors of orientation aNoOrient from the variant's scene (its tables, or its projection
  // for the hour's sun when its modes ask for it), combined with the rows' own shading found before.
  void NearSceneFactors(int aNoOrient);
  // The maximum power point of aNStrings strings of sub-array aNo and the four module losses.
  void CalculPVModule(int aNo, int32_t aNStrings);
  // The electrical part of the near-shading loss of one input (module strings of the scene; nothing without one).
  // Neither this step nor the next has a fault of its own to report: they return nothing, which spares the hour
  // two error records per input.
  // The module layout's record when it computed the hour, else empty.
  tErrorRec CalculShdElectriques(int aNo, int aNoInv, int aNIdentical, int aNoStrDeb, int aNoStrEnd);
  // From the maximum power point to the converter input: optimizers, light soaking, quality, LID, mismatch,
  // rear-side mismatch and ohmic losses; each booked aNIdentical times.
  void CalculSubArrLoss(int aNo, int aNoInv, int aNIdentical, int32_t aNStrings, double& bPArrMPPInv,
                        double& bPArrayInv, double& bUArrayInv, double& bIArrayInv);
  // An input whose strings share one orientation; aFracInv its share of the sub-array's strings.
  tErrorRec CalculInverterSingle(int aNo, int aNoOrient, int aNoInv, int aNIdentical, double aFracInv,
                                 bool& bRecalcOrient);
  // An input with aNStrOrient1 strings on the first orientation and the others on the next.
  tErrorRec CalculInverterMixed(int aNo, int aNoInv, int32_t aNStrOrient1, int aNIdentical);
  // One grid sub-array over its inputs and inverters; their warnings and errors kept in bRec (KeepFirstError).
  void CalculSubArr_Grid(int aNo, tErrorRec& bRec);
  // CalculSubArr_Grid of a sub-array without mixed inputs whose prepared orientation gets no light this hour (its
  // irradiance below the threshold, zeroed): the module step once for its temperature, then each input's inverter
  // at night (its night consumption), with the same values and the same hour state left for the next hour.
  void NightSubArr_Grid(int aNo);
  // The start of a grid sub-array's hour (its inputs' sums cleared), and its end from the inverters' output aPOut
  // (W): the sub-array's own AC losses and its unavailability.
  void StartSubArrHour_Grid(TSubArraySim& bSub);
  void SubArrOutputSide_Grid(int aNo, double aPOut);
  tErrorRec CalculGridSystem();
  // The AC power every sub-array's inputs may deliver this hour: the inverters' nominal power at their temperature
  // and power factor, lowered by the grid limitation (least loaded sub-arrays first) when the system limits the
  // grid power. Runs before the sub-arrays' inverters.
  void SetAllowedACPowers();
  // The nominal AC power of inverter types shared between orientations, spread over the sub-arrays in proportion
  // to their nominal PV power times the irradiance of their orientation this hour.
  void ShareBetweenOrientations();
  // Sub-array aNo's power at its maximum power point (kW) under the hour's weather, from its plane's transposed
  // irradiance (the orientation is prepared for it).
  double PreEArrMPP(int aNo);
  // The hour's balance when the injection passed the grid limit (a fault of the limitation), for the developer.
  void LogGridLimitExceeded(double aPGridLim) const;
  void CalculSelfConsumption();
  void GridStorageStep();
  // The grid storage's battery at the start of a run: state of charge and wear, and the charging strategy.
  void StartGridStorage();
  tErrorRec CalculDCGridSystem();

  // The bifacial rear side: the run's own copy of the array's bifacial object, initialised for the run's plane
  // (nothing when the array does not model it); the hour's rear-side step after the front effective irradiance,
  // which gives the effective irradiance with the rear's share.
  void InitBifacial();
  double BifacialStep(double aGlobEff);
  bool UsesBifacial() const { return fBiFacial != nullptr; }
  double RearMismatchLoss() const;

  // The share of the hour's sun time (the sun above the horizontal) that the far horizon hides, sampled every five
  // minutes over the hour as the sun of the hour is placed (the meteo file's time shift included); computed once
  // an hour, 0 without a horizon in use.
  double SunBehindHorizonFraction();

  int NSubArrays() const { return static_cast<int>(fSubs.size()); }
  TSubArraySim& Sub(int aNo) { return *fSubs[static_cast<size_t>(aNo - 1)]; }
  const TSunGeom& Sun() const { return *fSun; }

  TRunObjects O;
  TChainState S;
  THourVars V;
  TMeteoHourParams MeteoParams;
  double GlobIncThresh = 7;   // W/m²
  double BeamShdThresh = 5;   // W/m²
  uint64_t SimDurationMs = 0;
  // Hours whose weights did not add up to 1 (logged once each).
  int WeightFaults = 0;
  // Hours whose grid limitation was diagnosed in the log (at most 51 a run).
  int32_t NLogGridLimit = 0;
  // The state of the stand-alone or pumping step (null for the other kinds).
  std::unique_ptr<TSystemKindRun> KindRun;

 private:
  tErrorRec FillSubArrays();
  // The stages of the initialisations, between the progress calls of their start and end.
  tErrorRec InitStages(TSimulation& aRun);
  // The stage InitStages is in, told with an exception that leaves it.
  std::string fInitStage;
  // An ordinary variant's meteo data: efSIM_InvalidMeteo when the check blocks them; its warnings go to the run's
  // list, its other findings to the log, and the run goes on.
  tErrorRec CheckMeteo();
  // The variant's system and detailed losses: a fatal finding is answered (the run stops before its first hour),
  // the other findings go to the run's list.
  tErrorRec CheckInputs();
  // The variant's diffuse and albedo integrals over its orientations, reported as a stage of the run's progress
  // (0.1 of the whole run), and the factors of the plane's orientation taken into O.Diffuse.
  void DiffuseIntegrals(TSimulation& aRun);
  double PlotVoltage();
  double SoilingOfMonth(int aMonth) const;
  // The spectral set-up before the loop: the array's coefficient model, the meteo cells of the precipitable water,
  // the Sandia option of each sub-array's module, the transposition of a concentrating array.
  void SetSpectralAndConcentration();
  // The spectral factor of sub-array aSub for the hour (1 when none applies).
  double SpectralFactor(const TSubArraySim& aSub);
  // What the spectral rules read of the hour, computed at the first sub-array that needs it.
  struct TSpectralHour {
    bool Ready = false;
    double AirMass = 0;  // at the site's altitude; 0 with the sun down
    double Kt = 0;       // horizontal global over the clear-sky global (at least 10 W/m2)
    double PrecWat = 0;  // precipitable water as the variables hold it (cm / 100)
  };
  const TSpectralHour& SpectralHour();

  int64_t fHoursStepped = 0;
  // The variant's error list, or the run's own without a variant.
  TErrorList fOwnErrors;
  TErrorList& fErrors;
  // The run's own copy of the user's needs: their hourly model keeps working values, and runs of a batch share the
  // variant's.
  std::unique_ptr<TUserNeeds> fOwnNeeds;
  std::unique_ptr<TSunGeom> fSun;
  // The sun of every hour of the run, shared with the runs of the same site and hours, and the next hour's place in
  // it.
  std::shared_ptr<const TSunHours> fSunHours;
  int64_t fSunHour = 0;
  std::unique_ptr<TBiFacial> fBiFacial;
  // The site the transposition reads: the run's own copy when the albedo changes month by month, else the site.
  std::unique_ptr<TGeoSite> fOwnSite;
  const TGeoSite* fTranspSite = nullptr;
  // The sun that samples the hour behind the far horizon, and the hour's fraction once computed.
  std::unique_ptr<TSunGeom> fHorizonSun;
  bool fHorizonReady = false;
  double fHorizonFrac = 0;
  // The plane holds rows that shade each other (unlimited sheds, trackers or sun shields), and they shade the
  // strings electrically.
  bool fRows = false, fRowsElec = false;
  // The variant's near-shading scene, read once at the start with its factor tables (computed when missing): the
  // hour's beam factor comes from its tables, its diffuse and albedo losses from their integrals.
  std::unique_ptr<TShdScene> fScene;
  // What the scene's simulation modes ask of the hour, read once: the linear loss of the beam, the module strings'
  // extra loss (with the thin objects'), and the projection of the scene for the hour's sun in place of the tables
  // (asked for by itself or by the module layout).
  bool fSceneLinear = false, fSceneModules = false, fSceneThin = false, fSceneRecompute = false;
  double fSceneDiffus = 0.0, fSceneAlbedo = 0.0;  // the scene's diffuse and albedo losses
  // Reads the scene of the variant's block, computes its tables when missing and adds its diffuse losses.
  tErrorRec LoadNearScene(TSimulation& aRun);
  // The plane takes the scene's orientations (or reference tracker) and, tracking, the backtracking pitch and widths
  // of the scene's trackers, before the run uses it.
  void SceneOrientationsToPlane();
  // The module layout of the run, when the scene shades by it and the layout is ready: the run's own copy of the
  // variant's (the hour writes its shades into it), each input's circuit and voltage limit looked up once
  // ([sub-array][input], from 1). Otherwise null, and ewMLA_MLNotReadyForSimul is recorded.
  std::unique_ptr<TModuleLayout> fLayout;
  std::vector<std::vector<TInvCircuit*>> fLayoutCircuits;
  std::vector<double> fLayoutVLim;
  // The sun position the scene was last projected for (its ShadingFactor, and the layout's shades, are of it).
  double fSceneHSol = -10, fSceneAzSol = -10;
  // The scene projected for the hour's sun, once per sun position, the layout's modules given its shades.
  void SceneOfTheHour(double aHSolR, double aAzSolR);
  void LoadModuleLayout();
  // The scene's shades of the hour's sun onto the layout's modules.
  void ShadesOfTheHourOnLayout(double aHSolR, double aAzSolR);
  // A seasonal plane's season (1 summer, 2 winter) whose tilt the scene's fields stand at; 0 before the first
  // projection of the run.
  int fSceneSeason = 0;
  // The scene's fields brought to the tilt of season aSeason before they are projected for the layout.
  void SceneToSeason(int aSeason);
  // The electrical shading loss of one input by the layout's circuit (strings aNoStringBeg..aNoStringEnd of the
  // input, 0 and 0 all of them).
  tErrorRec CalculModLayout(int aNo, int aNoMPPT, int aNoStringBeg, int aNoStringEnd);
  // What an input and its layout circuit disagree on (orientation, strings, strings of the first orientation),
  // as lines of a log message; empty when they agree.
  std::string ModuleLayoutInputMismatch(int aNo, int32_t aNoMPPT, const TInvCircuit& aCircuit);
  // The variant holds a module layout and a scene: identical inputs are no longer identical under its shades.
  bool VariantHasModuleLayout() const;
  // The incident irradiance of each orientation (0 the tracking plane), with what it keeps between hours.
  std::array<TIncidentHour, 10> fIncident;
  // The meteo and transposition cells of the hour, bound at the initialisations.
  TMeteoHourCells fCells;
  std::unique_ptr<TSimulFichWriter> fWriter;
  std::vector<std::unique_ptr<TSubArraySim>> fSubs;
  TArrayAC fAC;
  // The grid limitation lowers the sub-arrays' allowed powers (a limit without a grid storage); its scratch.
  bool fLowersAllowedPowers = false;
  // SetAllowedACPowers has computed an hour: its entries hold that hour's inputs.
  bool fAllowedValid = false;
  bool fForcePNomAct = false, fForcePNomApp = false;
  double fPNomInvACTot = 0;  // kW, the array's nominal inverter power
  // kWp, the sub-arrays' nominal powers summed in their order, and whether any books its optimizers' power limit as
  // the inverter's overload (Sungrow): both fixed for the run.
  double fPNomPVTot = 0;
  bool fAnyOptimizerOverload = false;
  std::vector<TGridLimitEntry> fLimEntries;
  std::vector<double> fLimAllowed, fLimAvail;
  std::unique_ptr<bool[]> fLimLimited;
  int32_t fShareGroups = 0;  // inverter types shared between orientations (several orientations only)
  std::vector<TOrientShareEntry> fShareEntries;
  TSystemSteps fSteps;
  double fKTh = 20, fKThVent = 0, fSoiling = 0;
  std::array<double, 13> fSoilingM{};
  bool fMonthlySoiling = false;
  // The array's own spectral model (air mass and precipitable water), the run's copy; null when not used.
  std::unique_ptr<TSpectralCorrection> fSpectral;
  bool fSpectralUsed = false;  // some sub-array takes a spectral factor
  TSpectralHour fSpectralHour;
  std::array<double, 13> fLinke{};  // the site's Linke turbidity of each month (1..12)
  // The meteo file's precipitable water, or its relative humidity and temperature to estimate it (null: none).
  TVarSimul *fPrecWatMet = nullptr, *fRelHumMet = nullptr, *fTAmbMet = nullptr;
  // The system books reactive energy by its monthly power factors: a property of the run, not of the hour.
  bool fMonthlyPowerFactor = false;
};

}  // namespace tarvik
