/*
 * Builds, compares, copies, stores and reloads a variant's system: its kind, its grid, battery and
 * pump settings, and the component objects it owns. Blocks are written as named tags, while older
 * untagged blocks are read field by field in ReadLegacyBody. Both ways of reading go on to
 * ConvertAfterRead, which hands old array data to the variant, loads the components and sets the
 * bits that follow from the kind; the conversion of old values must run only once per reading.
 * Battery and pump objects are reached through model interfaces, built on demand by registered
 * adapters and cached until the object behind them changes.
 */
#include "project/system/system.h"

#include <cmath>
#include <mutex>

#include "base/objects/hydraulic_circuit.h"
#include "base/objects/tag_pv_object.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "base/environment/init_var.h"
#include "simvars/par_simul.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/file_errors.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The function-local statics here and in the next two functions are created at first use, so an
// adapter can be registered during another unit's static initialisation, whatever the order in
// which units are initialised. This one mutex guards both adapters.
std::mutex& AdapterMutex() {
  static std::mutex m;
  return m;
}
TBatteryModelAdapter& BatteryAdapter() {
  static TBatteryModelAdapter a;
  return a;
}
TPumpModelAdapter& PumpAdapter() {
  static TPumpModelAdapter a;
  return a;
}

// Stored values no system can have, refused by name at reading (a damaged or hand-edited file) rather than sized
// on: the pre-sizing's loss-of-load probability is a percentage; its days of autonomy those of the pre-sizing
// dialog, 1 to 50 (the sizing held 1000 days and a million to the same 26 batteries in parallel); its pack voltage runs from one lead cell (the
// dialogs' least, 2 V) to far above any battery bank; the battery counts stay within what the system dialogs
// offer (2000 in series on a grid storage, 5000 in parallel on a stand-alone system). A zero count stays
// readable: it is taken as 1.
constexpr double kStoredLOLPercent[2] = {0, 100};
constexpr double kStoredAutonomyDays[2] = {1, 50};
constexpr double kStoredPackVoltage[2] = {2, 100000};
constexpr double kStoredBattSerie[2] = {0, 2000};
constexpr double kStoredBattParall[2] = {0, 5000};

// Strictly greater, so a difference equal to the tolerance still counts as equal. With tol 0.1,
// 600 against 600.05 is the same value and 600 against 600.2 is not. A NaN on either side makes
// the comparison false and so reads as no difference.
bool DiffersBy(double a, double b, double tol) { return std::fabs(a - b) > tol; }
bool SameDateToMinute(const TDate& a, const TDate& b) { return CompareTDate(a, b, 5) == 0; }
bool SameName(const std::string& a, const std::string& b) { return TrimSpaces(a) == TrimSpaces(b); }

}  // namespace

// Replaces the adapter that was there before. Models already built stay cached in their systems;
// only a later AdaptBatteryModel call uses the new adapter.
void RegisterBatteryModelAdapter(TBatteryModelAdapter adapter) {
  std::lock_guard lock(AdapterMutex());
  BatteryAdapter() = std::move(adapter);
}
void RegisterPumpModelAdapter(TPumpModelAdapter adapter) {
  std::lock_guard lock(AdapterMutex());
  PumpAdapter() = std::move(adapter);
}
// Returns null when no adapter is registered. The lock is held while the adapter runs, and
// std::mutex is not recursive, so an adapter must not itself call one of these registering or
// adapting functions.
std::unique_ptr<TSystemBatteryModel> AdaptBatteryModel(TObjPV& battery) {
  std::lock_guard lock(AdapterMutex());
  return BatteryAdapter() ? BatteryAdapter()(battery) : nullptr;
}
std::unique_ptr<TSystemPumpModel> AdaptPumpModel(TObjPV& pump) {
  std::lock_guard lock(AdapterMutex());
  return PumpAdapter() ? PumpAdapter()(pump) : nullptr;
}

// Gives null for a null object, for one without a parent and for one whose parent does not offer
// the variant's links, so callers need to test only the one result.
TSystemVariantLinks* VariantLinksOf(const TObjPV* object) {
  if (object == nullptr) return nullptr;
  return dynamic_cast<TSystemVariantLinks*>(object->GetParentObj());
}

// ---- Construction and defaults ----

TSysteme::TSysteme(TObjPV* aParentObj) : TObjPV(pvSystem, aParentObj) {
  // The defaults come first and the kind is settled afterwards: from the variant's project if
  // there is one, else from the last kind used, else it stays stNone. The option and modification
  // bits below depend on that choice.
  TSysteme::InitInst(0);
  SystemType = stNone;
  if (TSystemVariantLinks* links = Links()) SystemType = links->ProjectSystemType();
  if (SystemType == stNone && InitVar) SystemType = InitVar->LastSystemType;
  if (SystemType == stBattery) SetBit(kSysBitBattery, true);
  // The system dialogs and the pre-sizing test and clear these modification bits.
  if (SystemType == stBattery)
    for (int b : {7, 8, 9, 10, 11, 13}) SetModifBit(b);
  if (SystemType == stPumping)
    for (int b : {7, 8, 9, 10, 11, 13, 14, 15}) SetModifBit(b);
}

TSysteme::~TSysteme() = default;

std::unique_ptr<TTaggedObject> TSysteme::NewInstance() const { return std::make_unique<TSysteme>(); }

// Resets the stored settings and the running state of the simulation alike. SystemType, the
// component file names and the Batterie, Generatrice and Pump objects are left as they are; of the
// owned components only the hydraulic circuit is destroyed. A caller that wants an entirely empty
// system has to clear the others itself.
void TSysteme::InitInst(int /*aOptions*/) {
  AuxPower_Const = AuxPower_CThresh = AuxPower_Pout = AuxPower_PThresh = AuxPower_Night = 0;
  SOWCyclesBeg = SOWStaticBeg = 1.0;
  TanPhi = 0;
  PLimGrid = 0;
  LimGrSeparLoss = false;
  TempShift = 0;
  TempFixed = 25;
  TempGrad = 0;
  TanPhiM.fill(0.0);
  TypeRegul = 1;
  VNomAlim = 600;
  VPVMax = 900;
  RResPV = RResAlim = 0;
  PreSizingLOL = 5;
  PreSizingNJours = 4;
  PreSizingUBattery = 12;
  PreSizingCapacity = PreSizingPNomPV = 0;
  IMax_Disch_Syst = IMax_BackUp_Syst = PEffBackUp = Coefftemp_Syst = 0;
  OperTempMin_syst = OperTempMax_syst = 0;
  BattVoltage_Syst = BattCapacity_Syst = 0;
  NBattSerie = NBattParall = TypeTempBatt = 1;
  TempBattRef = 20;
  TempBattMois.fill(20);
  // Months are counted from 1, so slot 0 is only padding. It is zeroed again after the fill, as is
  // slot 0 of UnavDuration below.
  TempBattMois[0] = 0;
  PmpSystLayout = plWell;
  PumpingFlags = 0;
  NPumpsESerie = NPumpsEParall = NPumpsWSerie = NPumpsWParall = 1;
  PreSizingPNJours = 4;
  PreSizingPMissing = 5;
  PreSizingTankVolume = 10;
  PreSizingPNomPompe = PreSizingPPNomPV = PreSizingHeadMax = PreSizingFlowRNom = PreSizingReserve3 = 0;
  StaticDepth = PumpDepth = SpecDrawDown = DynamicLowerLevel = WellDiameter = 0;
  TankVolume = TankDiameter = TankBottomAltit = TankFullHeight = TankLevel = 0;
  FeedingAltit = PressurizMax = PressurizMin = PressurVolMax = 0;
  CascThreshSyst.fill(0.0);
  GEffThreshSyst = 0;
  UnavTotDuration = 0;
  UnavNbPeriods = 0;
  UnavDuration.fill(1);
  UnavDuration[0] = 0;
  UnavBegDateTime.fill(kDefaultDate);
  // A new system's periods start with the meteo data of its variant, when known.
  if (TSystemVariantLinks* links = Links()) {
    TDate first, last;
    // All slots get the first day of the meteo data; its last day is not used. Without a known
    // period they keep the default date given just above.
    if (links->MeteoPeriod(first, last)) UnavBegDateTime.fill(first);
  }
  UnavFraction = 0;
  SOCInit = SOCLast = 0.8;
  SOWCycles = SOWStatic = 1.0;
  PumpRunning = false;
  TankWStored = 0;
  NLogGridLimit = 0;
  GlobIncTemp = TArrayTemp = SpctrlCorrTemp = SOCTemp = TBattTemp = HeadTemp = 0;
  TempBatt = 20;
  SOCBeg = 0;
  SOCEnd = 20;
  FlowR = 0;
  BufTemp.clear();
  HydroCircuit.reset();
}

// ---- Tags ----

void TSysteme::SetTagList(int aOptions) {
  // The block always carries its format version, even embedded in a variant: this program's release number
  // (7.0.0) is below the format changes its reader converts (depths stored positive before 7.0.4), so a block
  // without its own version would be converted again at every reading.
  TagOptions &= ~kObjPVOptNoVersion;
  // The base class has to run before the next line, which dereferences TagList; the fields of the
  // system are then added behind those of the base.
  TObjPV::SetTagList(aOptions);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  // With bit 0 set, every field is registered whatever the kind. Write passes 0, so a saved block
  // holds only the groups that the present kind and option bits use. A new setting needs its tag
  // in the right group here, a line in CopyInst and, if a change of it has to be noticed, a test
  // in IsEqual.
  const bool all = (aOptions & 1) != 0;
  const bool grid = SystemType == stGrid;
  const bool battery = UsesBattery();
  // Zero is a meaningful value of these fields whose default is not zero: written so that it reads back as set.
  const int32_t z = kTagOptWriteZero;

  list.AddNew<TTagEnum>("SystemType", &SystemType, ind, kTagOptEnumWriteFirst);
  if (all || battery) {
    list.AddNew<TTagString>("BatteryFile", &NomFBattery, ind);
    list.AddNew<TTagDate>("BattFileDate", &DateFBattery, ind);
  }
  if (all || UsesBackUp()) {
    list.AddNew<TTagString>("GensetFile", &NomFGenset, ind);
    list.AddNew<TTagDate>("GenSetFileDate", &DateFGenset, ind);
  }
  if (all || SystemType == stPumping) {
    list.AddNew<TTagString>("PumpFile", &NomFPump, ind);
    list.AddNew<TTagDate>("PumpFileDate", &DateFPump, ind);
  }
  if (all) {
    // Older files only: the controller moves to the first sub-array.
    list.AddNew<TTagString>("PumpControllerFile", &NomFPumpControlOld, ind);
    list.AddNew<TTagDate>("PumpContrFileDate", &DateFPumpControlOld, ind);
  }
  if (all || (grid && UsesPowerFactor())) list.AddNew<TTagReal>("TanPhi", &TanPhi, ind, 0, 3);
  // The pointer starts at element 1 and the count is 12, so January to December are stored and the
  // padding slot is not. The other arrays of the list work the same way, with 5 unavailability
  // periods and 4 cascade thresholds.
  if (all || (grid && GetBit(kSysBitMonthlyPF))) list.AddNew<TTagRealArray>("TanPhiM", &TanPhiM[1], ind, 0, 12, 3);
  if (all || (grid && UsesPowerLimGrid())) {
    list.AddNew<TTagReal>("PLimGrid", &PLimGrid, ind, 0, 1);
    list.AddNew<TTagBool>("LimGrSeparLoss", &LimGrSeparLoss, ind);
  }
  if (all || (grid && (GetBit(kSysBitInvTempShift) || GetBit(kSysBitInvTempFixed)))) {
    list.AddNew<TTagReal>("TempShift", &TempShift, ind, 0, 1);
    list.AddNew<TTagReal>("TempFixed", &TempFixed, ind, z, 1);
    list.AddNew<TTagReal>("TempGrad", &TempGrad, ind, 0, 1);
  }
  if (all || battery) {
    list.AddNew<TTagReal>("CycleSOWBeg", &SOWCyclesBeg, ind, z, 3);
    list.AddNew<TTagReal>("StaticSOWBeg", &SOWStaticBeg, ind, z, 3);
    list.AddNew<TTagReal>("BattVoltage_Syst", &BattVoltage_Syst, ind, 0, 2);
    list.AddNew<TTagReal>("BattCapacity_Syst", &BattCapacity_Syst, ind, 0, 1);
  }
  if (all || SystemType == stDCGrid) {
    list.AddNew<TTagSmallInt>("TypeRegul", &TypeRegul, ind, z);
    list.AddNew<TTagReal>("VNomAlim", &VNomAlim, ind, 0, 1);
    list.AddNew<TTagReal>("VPVMax", &VPVMax, ind, 0, 1);
    list.AddNew<TTagReal>("RGridPV", &RResPV, ind, 0, 4);
    list.AddNew<TTagReal>("RGridAlim", &RResAlim, ind, 0, 4);
  }
  if (all || SystemType == stBattery) {
    list.AddNew<TTagReal>("PreSizingLOL", &PreSizingLOL, ind, 0, 3)
        ->SetRange(kStoredLOLPercent[0], kStoredLOLPercent[1]);
    list.AddNew<TTagReal>("PreSizingNJours", &PreSizingNJours, ind, 0, 2)
        ->SetRange(kStoredAutonomyDays[0], kStoredAutonomyDays[1]);
    list.AddNew<TTagReal>("PreSizingUBattery", &PreSizingUBattery, ind, 0, 1)
        ->SetRange(kStoredPackVoltage[0], kStoredPackVoltage[1]);
    list.AddNew<TTagReal>("PreSizingCapacity", &PreSizingCapacity, ind, 0, 1);
    list.AddNew<TTagReal>("PreSizingPNomPV", &PreSizingPNomPV, ind, 0, 2);
  }
  if (all || battery) {
    list.AddNew<TTagReal>("IMax_Disch_Syst", &IMax_Disch_Syst, ind, 0, 1);
    list.AddNew<TTagReal>("IMax_BackUp_Syst", &IMax_BackUp_Syst, ind, 0, 1);
    list.AddNew<TTagReal>("PEffBackUp", &PEffBackUp, ind, 0, 1);
    list.AddNew<TTagReal>("Coefftemp_Syst", &Coefftemp_Syst, ind, 0, 2);
    list.AddNew<TTagSmallInt>("TypeTempBatt", &TypeTempBatt, ind);
    list.AddNew<TTagReal>("TempBattRef", &TempBattRef, ind, z, 1);
    list.AddNew<TTagIntArray>("TempBattMois", &TempBattMois[1], ind, 0, 12);
    list.AddNew<TTagSmallInt>("NBattSerie", &NBattSerie, ind)->SetRange(kStoredBattSerie[0], kStoredBattSerie[1]);
    list.AddNew<TTagSmallInt>("NBattParall", &NBattParall, ind)->SetRange(kStoredBattParall[0], kStoredBattParall[1]);
  }
  if (all || SystemType == stPumping) {
    SetTagListPmpLayout(list);
    list.AddNew<TTagSmallInt>("NPumpsESerie", &NPumpsESerie, ind);
    list.AddNew<TTagSmallInt>("NPumpsEParall", &NPumpsEParall, ind);
    list.AddNew<TTagSmallInt>("NPumpsWSerie", &NPumpsWSerie, ind);
    list.AddNew<TTagSmallInt>("NPumpsWParall", &NPumpsWParall, ind);
    // These are the same two fields as NBattSerie and NBattParall above, under the names used for
    // pumping. When both groups are registered the fields are listed twice, so the ranges of the
    // two entries have to stay alike.
    list.AddNew<TTagSmallInt>("NBattSeriePmp", &NBattSerie, ind)->SetRange(kStoredBattSerie[0], kStoredBattSerie[1]);
    list.AddNew<TTagSmallInt>("NBattParallPmp", &NBattParall, ind)
        ->SetRange(kStoredBattParall[0], kStoredBattParall[1]);
    list.AddNew<TTagReal>("PreSizingPNJours", &PreSizingPNJours, ind, 0, 2);
    list.AddNew<TTagReal>("PreSizingPMissing", &PreSizingPMissing, ind, 0, 2);
    list.AddNew<TTagReal>("PreSizingTankVolume", &PreSizingTankVolume, ind, 0, 1);
    list.AddNew<TTagReal>("PreSizingPNomPompe", &PreSizingPNomPompe, ind, 0, 2);
    list.AddNew<TTagReal>("PreSizingPPNomPV", &PreSizingPPNomPV, ind, 0, 2);
    list.AddNew<TTagReal>("PreSizingHeadMax", &PreSizingHeadMax, ind, 0, 2);
    list.AddNew<TTagReal>("PreSizingFlowRNom", &PreSizingFlowRNom, ind, 0, 3);
  }
  if (all || UsesAuxiliaries()) {
    list.AddNew<TTagReal>("AuxPower_Const", &AuxPower_Const, ind, 0, 3);
    list.AddNew<TTagReal>("AuxPower_CThresh", &AuxPower_CThresh, ind, 0, 3);
    list.AddNew<TTagReal>("AuxPower_Pout", &AuxPower_Pout, ind, 0, 3);
    list.AddNew<TTagReal>("AuxPower_PThresh", &AuxPower_PThresh, ind, 0, 3);
    list.AddNew<TTagReal>("AuxPower_Night", &AuxPower_Night, ind, 0, 3);
  }
  if (all || UsesUnavailability()) {
    list.AddNew<TTagReal>("UnavTotDuration", &UnavTotDuration, ind, 0, 2);
    list.AddNew<TTagInteger>("UnavNbPeriods", &UnavNbPeriods, ind);
    list.AddNew<TTagIntArray>("UnavDuration", &UnavDuration[1], ind, 0, 5);
    list.AddNew<TTagDateArray>("UnavBegDate", &UnavBegDateTime[1], ind, 0, 5);
  }
}

void TSysteme::SetTagListPmpLayout(TTagList& aTagList) {
  const int32_t ind = aTagList.NSPIndent;
  aTagList.AddNew<TTagEnum>("PmpSystLayout", &PmpSystLayout, ind, 0, "pl");
  aTagList.AddNew<TTagWord>("PumpingFlags", &PumpingFlags, ind, kTagOptHex);
  // Negative from format 7.0.4 on, like PumpDepth, WellMaxDepth and SpecDrawDown below.
  // ConvertOlderValues turns the sign for blocks with an older version.
  aTagList.AddNew<TTagReal>("StaticDepth", &StaticDepth, ind, 0, 1);
  aTagList.AddNew<TTagReal>("PumpDepth", &PumpDepth, ind, 0, 1);
  // The name in the file and the name in the code differ: WellMaxDepth is DynamicLowerLevel. The
  // tag name has to stay, or blocks already written would no longer match it.
  aTagList.AddNew<TTagReal>("WellMaxDepth", &DynamicLowerLevel, ind, 0, 1);
  aTagList.AddNew<TTagReal>("WellDiameter", &WellDiameter, ind, 0, 3);
  aTagList.AddNew<TTagReal>("SpecDrawDown", &SpecDrawDown, ind, 0, 3);
  aTagList.AddNew<TTagReal>("TankVolume", &TankVolume, ind, 0, 1);
  aTagList.AddNew<TTagReal>("TankDiameter", &TankDiameter, ind, 0, 2);
  aTagList.AddNew<TTagReal>("TankBottomAltit", &TankBottomAltit, ind, 0, 2);
  aTagList.AddNew<TTagReal>("TankFullHeight", &TankFullHeight, ind, 0, 2);
  aTagList.AddNew<TTagReal>("TankLevel", &TankLevel, ind, 0, 2);
  aTagList.AddNew<TTagReal>("FeedingAltit", &FeedingAltit, ind, 0, 2);
  aTagList.AddNew<TTagReal>("PressurizMax", &PressurizMax, ind, 0, 3);
  aTagList.AddNew<TTagReal>("PressurizMin", &PressurizMin, ind, 0, 3);
  aTagList.AddNew<TTagReal>("PressurVolMax", &PressurVolMax, ind, 0, 3);
  aTagList.AddNew<TTagReal>("GEffThreshSyst", &GEffThreshSyst, ind, 0, 0);
  aTagList.AddNew<TTagRealArray>("CascThreshSyst", &CascThreshSyst[1], ind, 0, 4, 1);
  aTagList.AddNew<TTagPVObject>("HydroCircuit", &HydroCircuit, ind, pvHydrCircuit, 0, this);
}

// ---- Copy and comparison ----

void TSysteme::CopyInst(const TObjPV& ObjSource) {
  const auto* src = dynamic_cast<const TSysteme*>(&ObjSource);
  // A source of another class changes nothing. The test for self-copy is needed because copyOwned
  // empties its target before it looks at the source: copying a system onto itself would destroy
  // its own components.
  if (src == nullptr || src == this) return;
  TObjPV::CopyInst(ObjSource);
  SystemType = src->SystemType;
  AuxPower_Const = src->AuxPower_Const;
  AuxPower_CThresh = src->AuxPower_CThresh;
  AuxPower_Pout = src->AuxPower_Pout;
  AuxPower_PThresh = src->AuxPower_PThresh;
  AuxPower_Night = src->AuxPower_Night;
  SOWCyclesBeg = src->SOWCyclesBeg;
  SOWStaticBeg = src->SOWStaticBeg;
  TanPhi = src->TanPhi;
  PLimGrid = src->PLimGrid;
  LimGrSeparLoss = src->LimGrSeparLoss;
  TempShift = src->TempShift;
  TempFixed = src->TempFixed;
  TempGrad = src->TempGrad;
  TanPhiM = src->TanPhiM;
  TypeRegul = src->TypeRegul;
  VNomAlim = src->VNomAlim;
  VPVMax = src->VPVMax;
  RResPV = src->RResPV;
  RResAlim = src->RResAlim;
  PreSizingLOL = src->PreSizingLOL;
  PreSizingNJours = src->PreSizingNJours;
  PreSizingUBattery = src->PreSizingUBattery;
  PreSizingCapacity = src->PreSizingCapacity;
  PreSizingPNomPV = src->PreSizingPNomPV;
  IMax_Disch_Syst = src->IMax_Disch_Syst;
  IMax_BackUp_Syst = src->IMax_BackUp_Syst;
  PEffBackUp = src->PEffBackUp;
  Coefftemp_Syst = src->Coefftemp_Syst;
  OperTempMin_syst = src->OperTempMin_syst;
  OperTempMax_syst = src->OperTempMax_syst;
  BattVoltage_Syst = src->BattVoltage_Syst;
  BattCapacity_Syst = src->BattCapacity_Syst;
  NBattSerie = src->NBattSerie;
  NBattParall = src->NBattParall;
  TypeTempBatt = src->TypeTempBatt;
  TempBattRef = src->TempBattRef;
  TempBattMois = src->TempBattMois;
  PmpSystLayout = src->PmpSystLayout;
  PumpingFlags = src->PumpingFlags;
  NPumpsESerie = src->NPumpsESerie;
  NPumpsEParall = src->NPumpsEParall;
  NPumpsWSerie = src->NPumpsWSerie;
  NPumpsWParall = src->NPumpsWParall;
  PreSizingPNJours = src->PreSizingPNJours;
  PreSizingPMissing = src->PreSizingPMissing;
  PreSizingTankVolume = src->PreSizingTankVolume;
  PreSizingPNomPompe = src->PreSizingPNomPompe;
  PreSizingPPNomPV = src->PreSizingPPNomPV;
  PreSizingHeadMax = src->PreSizingHeadMax;
  PreSizingFlowRNom = src->PreSizingFlowRNom;
  PreSizingReserve3 = src->PreSizingReserve3;
  StaticDepth = src->StaticDepth;
  PumpDepth = src->PumpDepth;
  SpecDrawDown = src->SpecDrawDown;
  DynamicLowerLevel = src->DynamicLowerLevel;
  WellDiameter = src->WellDiameter;
  TankVolume = src->TankVolume;
  TankDiameter = src->TankDiameter;
  TankBottomAltit = src->TankBottomAltit;
  TankFullHeight = src->TankFullHeight;
  TankLevel = src->TankLevel;
  FeedingAltit = src->FeedingAltit;
  PressurizMax = src->PressurizMax;
  PressurizMin = src->PressurizMin;
  PressurVolMax = src->PressurVolMax;
  CascThreshSyst = src->CascThreshSyst;
  GEffThreshSyst = src->GEffThreshSyst;
  UnavTotDuration = src->UnavTotDuration;
  UnavNbPeriods = src->UnavNbPeriods;
  UnavDuration = src->UnavDuration;
  UnavBegDateTime = src->UnavBegDateTime;
  UnavFraction = src->UnavFraction;
  // The running state is taken along with the settings, so that the copy has the charge, wear and
  // stored water of its source and not the defaults or its own earlier values.
  SOCInit = src->SOCInit;
  SOCLast = src->SOCLast;
  SOWCycles = src->SOWCycles;
  SOWStatic = src->SOWStatic;
  PumpRunning = src->PumpRunning;
  TankWStored = src->TankWStored;
  NLogGridLimit = src->NLogGridLimit;
  GlobIncTemp = src->GlobIncTemp;
  TArrayTemp = src->TArrayTemp;
  SpctrlCorrTemp = src->SpctrlCorrTemp;
  SOCTemp = src->SOCTemp;
  TBattTemp = src->TBattTemp;
  HeadTemp = src->HeadTemp;
  TempBatt = src->TempBatt;
  SOCBeg = src->SOCBeg;
  SOCEnd = src->SOCEnd;
  FlowR = src->FlowR;
  // Each component is copied as an object of its own class: the object factory duplicates only a few kinds, and
  // a copy of a system that lost its battery or pump would simulate another system.
  auto copyOwned = [this](const std::unique_ptr<TObjPV>& from, std::unique_ptr<TObjPV>& to) {
    // Emptying the target first means that a component the source lacks is also removed here,
    // instead of surviving from the earlier state of this system.
    to.reset();
    if (!from) return;
    std::unique_ptr<TTaggedObject> fresh = from->NewInstance();
    auto* obj = dynamic_cast<TObjPV*>(fresh.get());
    // A class that does not override NewInstance would return an object of its base class, and
    // copying into that would lose the derived data. Comparing the class names catches this and
    // sends the component to DuplicateObjPV instead.
    if (obj != nullptr && obj->ClassName() == from->ClassName()) {
      // Here obj and fresh point at the same object. Without the release both smart pointers would
      // own it and it would be deleted twice.
      fresh.release();
      to.reset(obj);
      to->CopyInst(*from);
    } else {
      DuplicateObjPV(from.get(), to);
    }
    // The component has to name this system as its parent and not the source, since the way up to
    // the variant, as in VariantLinksOf, goes through the parent.
    if (to) to->SetParentObj(this);
  };
  copyOwned(src->HydroCircuit, HydroCircuit);
  copyOwned(src->Batterie, Batterie);
  copyOwned(src->Generatrice, Generatrice);
  copyOwned(src->Pump, Pump);
  // The variant's controllers that work with the battery work with the one this copy made: the object they named is
  // gone (a system given back whole by a dialog's Cancel would leave them reading freed memory). A copy standing
  // beside the variant's own system (it names the variant as its parent) leaves them alone.
  if (TSystemVariantLinks* links = Links(); links != nullptr && links->Systeme() == this)
    for (int i = 1; i <= links->NSubArrays(); ++i)
      if (TSAController* c = Controller(i); c != nullptr && c->BatterieReg != nullptr)
        c->BatterieReg = dynamic_cast<TBattery*>(Batterie.get());
  // Models installed directly (not built from an object) are copied through the source's object only.
  fBatteryModel.reset();
  // The cached model belonged to the component that was just replaced. The key is cleared with it,
  // because a new object may be given the address of the old one and would then pass for the one
  // already adapted.
  fBatteryModelFor = nullptr;
  fPumpModel.reset();
  fPumpModelFor = nullptr;
  NomFBattery = src->NomFBattery;
  NomFGenset = src->NomFGenset;
  NomFPump = src->NomFPump;
  NomFPumpControlOld = src->NomFPumpControlOld;
  NomFControllerOld = src->NomFControllerOld;
  NomFSAInverter = src->NomFSAInverter;
  DateFBattery = src->DateFBattery;
  DateFGenset = src->DateFGenset;
  DateFPump = src->DateFPump;
  DateFPumpControlOld = src->DateFPumpControlOld;
  DateFControllerOld = src->DateFControllerOld;
  DateFSAInverter = src->DateFSAInverter;
}

// Returns 0 when nothing differs, a mask with one bit per group of fields otherwise, and all 32
// bits for an object of another class. Which groups are compared is decided mostly by the kind and
// options of this system and not of the reference, so exchanging the two objects can give another
// mask.
uint32_t TSysteme::IsEqual(const TObjPV& aRefObjPV, uint32_t CalculMask, bool CompareComment) const {
  const auto* r = dynamic_cast<const TSysteme*>(&aRefObjPV);
  if (r == nullptr) return 0xFFFFFFFFu;
  uint32_t d = TObjPV::IsEqual(aRefObjPV, CalculMask, CompareComment) != 0 ? 1u : 0u;
  // Only adds bits and never clears one. Calls in a loop therefore accumulate: for bit 11 a single
  // differing month is enough, and equal months after it do not undo it.
  auto set = [&d](int bit, bool cond) {
    if (cond) d |= 1u << bit;
  };
  const tSystemType k = SystemType;
  const bool pumping = k == stPumping;
  set(1, k != r->SystemType);
  set(2, (k == stGrid || k == stBattery || pumping) &&
             (!SameName(NomFBattery, r->NomFBattery) || !SameDateToMinute(DateFBattery, r->DateFBattery)));
  set(3, (k == stBattery || pumping) &&
             (!SameName(NomFGenset, r->NomFGenset) || !SameDateToMinute(DateFGenset, r->DateFGenset)));
  if (pumping) {
    const bool pumpDiff = !SameName(NomFPump, r->NomFPump) || !SameDateToMinute(DateFPump, r->DateFPump);
    const bool ctrlDiff = !SameName(NomFPumpControlOld, r->NomFPumpControlOld) ||
                          !SameDateToMinute(DateFPumpControlOld, r->DateFPumpControlOld);
    set(4, pumpDiff || ctrlDiff);
  }
  set(9, k == stDCGrid &&
             (TypeRegul != r->TypeRegul || DiffersBy(VNomAlim, r->VNomAlim, 0.1) || DiffersBy(VPVMax, r->VPVMax, 0.1) ||
              DiffersBy(RResPV, r->RResPV, 0.1) || DiffersBy(RResAlim, r->RResAlim, 0.1)));
  // Bit 10 joins two tests of different reach. The pre-sizing figures count for stand-alone
  // systems only, the battery counts, wear and temperature settings below for grid systems as
  // well. On a grid system where NBattSerie alone differs, 2 against 3, the mask gets 1 << 10, or
  // 1024.
  const bool b10a = k == stBattery &&
                    (DiffersBy(PreSizingLOL, r->PreSizingLOL, 0.001) || DiffersBy(PreSizingNJours, r->PreSizingNJours, 0.01) ||
                     DiffersBy(PreSizingUBattery, r->PreSizingUBattery, 0.1) || DiffersBy(PEffBackUp, r->PEffBackUp, 0.1));
  const bool b10b =
      (k == stGrid || k == stBattery) &&
      (NBattSerie != r->NBattSerie || NBattParall != r->NBattParall || TypeTempBatt != r->TypeTempBatt ||
       DiffersBy(SOWCyclesBeg, r->SOWCyclesBeg, 0.005) || DiffersBy(SOWStaticBeg, r->SOWStaticBeg, 0.005) ||
       DiffersBy(Coefftemp_Syst, r->Coefftemp_Syst, 0.01) || DiffersBy(OperTempMin_syst, r->OperTempMin_syst, 0.01) ||
       DiffersBy(OperTempMax_syst, r->OperTempMax_syst, 0.01) || DiffersBy(TempBattRef, r->TempBattRef, 0.01));
  set(10, b10a || b10b);
  if (k == stBattery)
    for (int m = 1; m <= 12; ++m) set(11, TempBattMois[m] != r->TempBattMois[m]);
  if (pumping) {
    set(12, PmpSystLayout != r->PmpSystLayout || PumpingFlags != r->PumpingFlags);
    set(13, NPumpsESerie != r->NPumpsESerie || NPumpsEParall != r->NPumpsEParall ||
                NPumpsWSerie != r->NPumpsWSerie || NPumpsWParall != r->NPumpsWParall);
    set(14, DiffersBy(PreSizingPNJours, r->PreSizingPNJours, 0.01) ||
                DiffersBy(PreSizingPMissing, r->PreSizingPMissing, 0.01) ||
                DiffersBy(PreSizingPNomPompe, r->PreSizingPNomPompe, 0.01) ||
                DiffersBy(PreSizingPPNomPV, r->PreSizingPPNomPV, 0.01) ||
                DiffersBy(PreSizingHeadMax, r->PreSizingHeadMax, 0.01) ||
                DiffersBy(PreSizingTankVolume, r->PreSizingTankVolume, 0.1) ||
                DiffersBy(PreSizingFlowRNom, r->PreSizingFlowRNom, 0.001));
    set(15, DiffersBy(StaticDepth, r->StaticDepth, 0.1) || DiffersBy(PumpDepth, r->PumpDepth, 0.1) ||
                DiffersBy(DynamicLowerLevel, r->DynamicLowerLevel, 0.1) || DiffersBy(TankVolume, r->TankVolume, 0.1) ||
                DiffersBy(TankDiameter, r->TankDiameter, 0.01) || DiffersBy(TankBottomAltit, r->TankBottomAltit, 0.01) ||
                DiffersBy(TankFullHeight, r->TankFullHeight, 0.01) || DiffersBy(TankLevel, r->TankLevel, 0.01) ||
                DiffersBy(FeedingAltit, r->FeedingAltit, 0.01) || DiffersBy(WellDiameter, r->WellDiameter, 0.001) ||
                DiffersBy(SpecDrawDown, r->SpecDrawDown, 0.001) || DiffersBy(PressurizMax, r->PressurizMax, 0.001) ||
                DiffersBy(PressurizMin, r->PressurizMin, 0.001) || DiffersBy(PressurVolMax, r->PressurVolMax, 0.001) ||
                DiffersBy(GEffThreshSyst, r->GEffThreshSyst, 1.0));
    for (int i = 1; i <= 4; ++i) set(16, DiffersBy(CascThreshSyst[i], r->CascThreshSyst[i], 0.1));
    // A circuit present on one side only is a difference, and two absent ones are equal. With both
    // present their own IsEqual decides, and any non-zero mask from it is reduced to bit 17.
    if ((HydroCircuit == nullptr) != (r->HydroCircuit == nullptr))
      set(17, true);
    else if (HydroCircuit)
      set(17, HydroCircuit->IsEqual(*r->HydroCircuit, 0xFFFFFFFFu, true) != 0);
  }
  if (UsesAuxiliaries())
    set(18, DiffersBy(AuxPower_Const, r->AuxPower_Const, 0.001) || DiffersBy(AuxPower_CThresh, r->AuxPower_CThresh, 0.001) ||
                DiffersBy(AuxPower_Pout, r->AuxPower_Pout, 0.001) || DiffersBy(AuxPower_PThresh, r->AuxPower_PThresh, 0.001) ||
                DiffersBy(AuxPower_Night, r->AuxPower_Night, 0.001));
  if (UsesUnavailability()) {
    // The five slots are all compared, also those beyond UnavNbPeriods, so a leftover date or
    // duration in a slot not in use sets bit 19 too.
    bool u = DiffersBy(UnavTotDuration, r->UnavTotDuration, 0.01) || UnavNbPeriods != r->UnavNbPeriods;
    for (int i = 1; i <= 5; ++i)
      u = u || UnavDuration[i] != r->UnavDuration[i] || !SameDateToMinute(UnavBegDateTime[i], r->UnavBegDateTime[i]);
    set(19, u);
  }
  {
    // These are bits of the option word Calcul, not of the result mask. Comparing them besides the
    // values makes a changed option set bit 20 even when every tan phi is the same.
    const uint32_t pfBits = (1u << 20) | (1u << 21) | (1u << 22);
    bool pf = (Calcul & pfBits) != (r->Calcul & pfBits) || DiffersBy(TanPhi, r->TanPhi, 0.008726645);
    for (int m = 1; m <= 12; ++m) pf = pf || DiffersBy(TanPhiM[m], r->TanPhiM[m], 0.008726645);
    set(20, pf);
  }
  {
    // Bit 21 is also set by a change of the option bits alone. The temperatures count only when
    // their option is on in this system, and they are compared exactly, without a tolerance.
    const uint32_t tBits = (1u << 14) | (1u << 15);
    set(21, (Calcul & tBits) != (r->Calcul & tBits) ||
                (GetBit(kSysBitInvTempShift) && TempShift != r->TempShift) ||
                (GetBit(kSysBitInvTempFixed) && (TempFixed != r->TempFixed || TempGrad != r->TempGrad)));
  }
  // The limit matters only for a system that may inject. Its value, its form and the way its loss
  // is accounted are compared only when both systems use a limit; when just one does, that alone
  // is the difference.
  if (!IsNoGridInjection()) {
    if (UsesPowerLimGrid() != r->UsesPowerLimGrid())
      set(22, true);
    else if (UsesPowerLimGrid())
      set(22, isLimGridInjection() != r->isLimGridInjection() || LimGrSeparLoss != r->LimGrSeparLoss ||
                  DiffersBy(PLimGrid, r->PLimGrid, 0.01));
  }
  return d;
}

// ---- Component models ----

TSystemBatteryModel* TSysteme::BatteryModel() const {
  // A null key beside a model marks one installed by SetBatteryModel, and that one comes before
  // the Batterie object. Next comes the object itself, if its class offers the interface, and last
  // an adapted model. The result belongs to this system or to its battery, so callers must not
  // delete it or keep it after the battery changes.
  if (fBatteryModel && fBatteryModelFor == nullptr) return fBatteryModel.get();
  if (!Batterie) return nullptr;
  if (auto* m = dynamic_cast<TSystemBatteryModel*>(Batterie.get())) return m;
  if (fBatteryModelFor != Batterie.get()) {
    // This fills a cache from within a const method and takes no lock for it, so two threads must
    // not ask the same system for its first model at once. A null answer is remembered too: the
    // adapter is not asked again until the object or the cache changes.
    fBatteryModel = AdaptBatteryModel(*Batterie);
    fBatteryModelFor = Batterie.get();
  }
  return fBatteryModel.get();
}

// Works as BatteryModel does, with the same order of precedence: an installed model, the pump
// object itself, then an adapted model kept for as long as Pump points to the same object.
TSystemPumpModel* TSysteme::PumpModel() const {
  if (fPumpModel && fPumpModelFor == nullptr) return fPumpModel.get();
  if (!Pump) return nullptr;
  if (auto* m = dynamic_cast<TSystemPumpModel*>(Pump.get())) return m;
  if (fPumpModelFor != Pump.get()) {
    fPumpModel = AdaptPumpModel(*Pump);
    fPumpModelFor = Pump.get();
  }
  return fPumpModel.get();
}

// Clearing the key is what marks the model as installed rather than built from Batterie. Passing
// null ends this state, and the next BatteryModel call goes back to the battery object.
void TSysteme::SetBatteryModel(std::unique_ptr<TSystemBatteryModel> aModel) {
  fBatteryModel = std::move(aModel);
  fBatteryModelFor = nullptr;
}

void TSysteme::SetPumpModel(std::unique_ptr<TSystemPumpModel> aModel) {
  fPumpModel = std::move(aModel);
  fPumpModelFor = nullptr;
}

// ---- Batch parameters and texts ----

tErrorRec TSysteme::SetParSimul(TParSimul& aParSimul) {
  const TValue v = aParSimul.GetValue();
  switch (aParSimul.ParIdent) {
    case piNBattParall: {
      // Takes an integer as it is and rounds a real; a value that is neither counts as 1. The
      // clamp keeps the count usable and within its 16-bit field: 2.6 becomes 3, 0 becomes 1 and
      // 40000 becomes 32767.
      const int32_t n = ValueAsInteger(v).value_or(static_cast<int32_t>(std::lround(ValueAsReal(v).value_or(1))));
      NBattParall = static_cast<int16_t>(std::clamp<int32_t>(n, 1, INT16_MAX));
      break;
    }
    // A value that cannot be read as a real leaves the field as it was, here and in the cases
    // below. Identifiers not listed are passed over without an error.
    case piUnivBattVolt: BattVoltage_Syst = ValueAsReal(v).value_or(BattVoltage_Syst); break;
    case piUnivBattCapa: BattCapacity_Syst = ValueAsReal(v).value_or(BattCapacity_Syst); break;
    case piSOWCyclesBeg: SOWCyclesBeg = ValueAsReal(v).value_or(SOWCyclesBeg); break;
    case piSOWStaticBeg: SOWStaticBeg = ValueAsReal(v).value_or(SOWStaticBeg); break;
    case piGridLimit: PLimGrid = ValueAsReal(v).value_or(PLimGrid); break;
    default: break;
  }
  return {};
}

// The counterpart of SetParSimul, with the same six identifiers; a parameter added to one has to
// be added to the other. For an unknown identifier aParSimul is left as it came and the error
// record is still empty.
tErrorRec TSysteme::GetParSimul(TParSimul& aParSimul) const {
  switch (aParSimul.ParIdent) {
    case piNBattParall: aParSimul.SetValue(TValue(std::in_place_type<int32_t>, NBattParall)); break;
    case piUnivBattVolt: aParSimul.SetValue(MakeRealValue(BattVoltage_Syst)); break;
    case piUnivBattCapa: aParSimul.SetValue(MakeRealValue(BattCapacity_Syst)); break;
    case piSOWCyclesBeg: aParSimul.SetValue(MakeRealValue(SOWCyclesBeg)); break;
    case piSOWStaticBeg: aParSimul.SetValue(MakeRealValue(SOWStaticBeg)); break;
    case piGridLimit: aParSimul.SetValue(MakeRealValue(PLimGrid)); break;
    default: break;
  }
  return {};
}

std::string TSysteme::SystemTypeLStr(int Opt) const {
  // The columns follow the values 1 to 4 of tSystemType, since the lookup takes column SystemType
  // - 1. A change in the order of that enumeration has to be repeated here.
  static constexpr std::string_view kKeys[3][4] = {
      {"GridConnectedSystem", "DCGridSystem", "StandAloneSystem", "PumpingSystem"},
      {"GridConnectedProject", "DCGridProject", "StandAloneProject", "PumpingProject"},
      {"GridConnected", "DCGrid", "StandAlone", "Pumping"}};
  static constexpr std::string_view kBackUp[3] = {"StandAloneBackUpSystem", "StandAloneBackUpProject",
                                                  "StandAloneBackUp"};
  if (SystemType == stNone || SystemType > stPumping) return {};
  int row;
  bool extended = false;
  // 0 to 2 choose a row with the plain names. 5 to 7 choose the same rows but let the special
  // DC-grid and back-up names replace them: 6 gives row 1, so a stand-alone system with a back-up
  // generator uses StandAloneBackUpProject. Other values give an empty text.
  if (Opt >= 0 && Opt <= 2) {
    row = Opt;
  } else if (Opt >= 5 && Opt <= 7) {
    row = Opt - 5;
    extended = true;
  } else {
    return {};
  }
  std::string_view key = kKeys[row][SystemType - 1];
  // There is one key for the three rows, so for a DC-grid system 5, 6 and 7 all give the same
  // text.
  if (extended && SystemType == stDCGrid) key = "DCGridSystem_PubTransp";
  if (extended && SystemType == stBattery && GetBit(kSysBitBackUp)) key = kBackUp[row];
  return T(key);
}

// ---- Reading ----

namespace {

// "name;date" of a component reference in the older untagged block.
void ReadReference(TDOSStr& S, std::string& name, TDate& date) {
  // Uses up one whole line even when it is empty, which keeps the following fields in step. A
  // missing date becomes the default date instead of going to ValDate as an empty text.
  const std::string line = S.ReadLn(0, kStripSpaces);
  name = TrimSpaces(NthField(line, 1));
  const std::string d = TrimSpaces(NthField(line, 2));
  date = d.empty() ? kDefaultDate : ValDate(d, 1);
}

// Maps the three old default controller files to the universal controllers that replace them, so
// DefaultRegulMPPT.RLT becomes Universal_Controller_LA_MPPT.RLT. A name not in the table is
// returned unchanged.
std::string UniversalControllerName(const std::string& name) {
  static constexpr std::pair<std::string_view, std::string_view> kRenamed[] = {
      {"DefaultRegulator.RLT", "Universal_Controller_LA_Direct.RLT"},
      {"DefaultRegulMPPT.RLT", "Universal_Controller_LA_MPPT.RLT"},
      {"DefaultRegulDCDC.RLT", "Universal_Controller_LA_DCDC.RLT"}};
  for (const auto& [from, to] : kRenamed)
    if (SameTextTrimmed(name, from)) return std::string(to);
  return name;
}

}  // namespace

// Reads an untagged block strictly in its stored order. The data carries no names, so every value
// has to be read, even one that is dropped, or all later fields shift. Which groups are present
// depends on the version and the option bits, and these must therefore be known before the call.
tErrorRec TSysteme::ReadLegacyBody(TDOSStr& S) {
  const TVersion v = GetVersion();
  auto reals = [&S](std::initializer_list<double*> fields) {
    for (double* f : fields) {
      // The value is read before the pointer is tested: a null entry in the list skips a stored
      // real without losing the place in the stream.
      const double x = S.ReadReal();
      if (f) *f = x;
    }
  };
  auto skipReals = [&S](int n) {
    for (int i = 0; i < n; ++i) S.ReadReal();
  };
  // A block cut short must not read as zeros: every group checks that its bytes are there.
  const int rs = S.FormatDble ? 8 : 6;
  bool cut = false;
  // Asks for the bytes of a group before any of it is read, so a group cut short leaves its fields
  // untouched. The first failure stays in force, and its code 19 becomes the generic I/O error in
  // StreamErrorRec.
  auto need = [&S, &cut](int64_t n) {
    if (!cut && S.Size() - S.Position() < n) {
      cut = true;
      S.IOError = 19;
    }
    return !cut;
  };
  auto finish = [&S]() { return StreamErrorRec(S, "TSysteme.Read"); };
  // Five bytes: the kind, one byte that is dropped and three for the line end, which the sums
  // below count in the same way.
  if (!need(5)) return finish();
  const uint8_t kind = S.ReadByte();
  // A byte above the last known kind gives stNone. The switch then reads nothing, and only the
  // auxiliaries may still follow.
  SystemType = kind <= stPumping ? static_cast<tSystemType>(kind) : stNone;
  S.ReadByte();
  S.ReadCLN();
  switch (SystemType) {
    case stGrid: {
      if (!v.IsOlderThan(6, 1, 1) && GetBit(kSysBitUnavail)) {
        // Two reals, six 4-byte integers, five 6-byte dates and the line end: 73 bytes with 8-byte
        // reals, 69 with 6-byte ones.
        if (!need(2 * rs + 24 + 30 + 3)) return finish();
        reals({&UnavTotDuration, nullptr});
        UnavNbPeriods = S.ReadInteger();
        for (int i = 1; i <= 5; ++i) UnavDuration[i] = S.ReadInteger();
        for (int i = 1; i <= 5; ++i) UnavBegDateTime[i] = S.ReadDate();
        S.ReadCLN();
      }
      if (GetBit(kSysBitPowerFactor) || GetBit(kSysBitPowerLimGrid) || GetBit(kSysBitInvTempShift) ||
          GetBit(kSysBitInvTempFixed)) {
        // Five values, three that are skipped and twelve months make the 20 reals. The group is
        // stored whole as soon as one of the four options is on, so it is also read whole.
        if (!need(20 * rs)) return finish();
        reals({&TanPhi, &PLimGrid, &TempShift, &TempFixed, &TempGrad});
        skipReals(3);
        for (int m = 1; m <= 12; ++m) TanPhiM[m] = S.ReadReal();
        if (!v.IsOlderThan(6, 1, 2)) S.ReadCLN();
      }
      if (v.IsOlderThan(4, 5, 1)) {
        // The inverter of these files belongs to the first sub-array (read before this block); without one it
        // stays here, where the next reader finds it.
        int16_t nInv = 0;
        // Blocks before 3.0.0 have no inverter count. The variant is then given 0 along with the
        // file name.
        if (!v.IsOlderThan(3, 0, 0)) {
          nInv = S.ReadInt();
          S.ReadCLN();
        }
        ReadReference(S, NomFSAInverter, DateFSAInverter);
        TSystemVariantLinks* links = Links();
        // The reference is cleared only when the variant has accepted it, so the inverter is held
        // in one place, by the sub-array or by this system.
        if (links != nullptr && links->TakeOldInverterRef(nInv, NomFSAInverter, DateFSAInverter)) {
          NomFSAInverter.clear();
          DateFSAInverter = kDefaultDate;
        } else {
          (void)ShowWarning("No sub-array to take the inverter " + NomFSAInverter + " of this older grid system",
                            "TSysteme.read");
        }
      }
      break;
    }
    case stDCGrid:
      if (!need(2 + 4 * rs + 3)) return finish();
      TypeRegul = S.ReadInt();
      reals({&VNomAlim, &VPVMax, &RResPV, &RResAlim});
      S.ReadCLN();
      break;
    case stBattery: {
      // The older form has 6 reals and 16 short integers, the one from 5.0.5 on 16 reals and 20
      // short integers, each with a line end: 83 and 171 bytes with 8-byte reals. A change to the
      // reads below has to be matched in these sums.
      if (!need(v.IsOlderThan(5, 0, 5) ? 5 * rs + 8 + rs + 24 + 3 : 15 * rs + 16 + rs + 24 + 3)) return finish();
      reals({&PreSizingLOL, &PreSizingNJours, &PreSizingUBattery, &PreSizingCapacity, &PreSizingPNomPV});
      int16_t backUpMode = 0;
      if (v.IsOlderThan(5, 0, 5)) {
        backUpMode = S.ReadInt();
        NBattSerie = S.ReadInt();
        NBattParall = S.ReadInt();
        TypeTempBatt = S.ReadInt();
      } else {
        // The MPPT figures of the first sub-array, dropped when there is none.
        double mppt[5];
        // The five figures are read before it is known whether a variant will take them, since
        // they occupy their place in the stream either way.
        for (double& x : mppt) x = S.ReadReal();
        if (TSystemVariantLinks* links = Links()) (void)links->TakeOldSubArrayMPPT(mppt, false);
        skipReals(3);
        reals({&PEffBackUp, &Coefftemp_Syst});
        backUpMode = S.ReadInt();
        NBattSerie = S.ReadInt();
        NBattParall = S.ReadInt();
        TypeTempBatt = S.ReadInt();
        for (int i = 0; i < 4; ++i) S.ReadInt();
      }
      TempBattRef = S.ReadReal();
      for (int m = 1; m <= 12; ++m) TempBattMois[m] = S.ReadInt();
      S.ReadCLN();
      // Mode 2 alone means a back-up generator. The bit has to be set before the references are
      // read, because it decides whether a generator line follows the controller's.
      SetBit(kSysBitBackUp, backUpMode == 2);
      ReadReference(S, NomFBattery, DateFBattery);
      ReadReference(S, NomFControllerOld, DateFControllerOld);
      NomFControllerOld = UniversalControllerName(NomFControllerOld);
      if (GetBit(kSysBitBackUp)) ReadReference(S, NomFGenset, DateFGenset);
      break;
    }
    case stPumping: {
      const std::string layout = TrimSpaces(NthField(S.ReadLn(0, kStripSpaces), 1));
      PmpSystLayout = StrToPmpSystLayout(layout);
      // InitInst leaves the circuit empty, so it is created here before its own block, which comes
      // next in the stream, can be read. An existing circuit is read into again.
      if (!HydroCircuit) HydroCircuit = std::make_unique<TCircuit>(ftWater, this);
      // The circuit's own older block; a failure there shows in the stream's error code.
      HydroCircuit->Read(S);
      // The 16 bytes are the flags word and seven short integers, the last of them dropped. The 28
      // reals include the two null entries in the list below.
      if (!need(16 + 3 + 28 * rs)) return finish();
      PumpingFlags = S.ReadWord();
      NPumpsESerie = S.ReadInt();
      NPumpsEParall = S.ReadInt();
      NPumpsWSerie = S.ReadInt();
      NPumpsWParall = S.ReadInt();
      NBattSerie = S.ReadInt();
      NBattParall = S.ReadInt();
      S.ReadInt();
      S.ReadCLN();
      reals({&PreSizingPNJours, &PreSizingPMissing, &PreSizingTankVolume, &PreSizingPNomPompe, &PreSizingPPNomPV,
             &PreSizingHeadMax, &PreSizingFlowRNom, nullptr, &StaticDepth, &PumpDepth, &DynamicLowerLevel,
             &WellDiameter, &SpecDrawDown, &TankVolume, &TankDiameter, &TankBottomAltit, &TankFullHeight,
             &TankLevel, &FeedingAltit, &PressurizMax, &PressurizMin, &PressurVolMax, &CascThreshSyst[1],
             &CascThreshSyst[2], &CascThreshSyst[3], &CascThreshSyst[4], &GEffThreshSyst, nullptr});
      // Bit 4: a universal controller with its MPPT figures, which belong to the first sub-array. Without one the
      // figures are dropped and the bit stays.
      if (GetBit(4)) {
        double mppt[5];
        for (double& x : mppt) x = S.ReadReal();
        TSystemVariantLinks* links = Links();
        if (links != nullptr && links->TakeOldSubArrayMPPT(mppt, true)) SetBit(4, false);
      }
      if (GetBit(kSysBitBattery)) {
        // With the battery option the counts are stored a second time, and these replace the ones
        // read above. The back-up bit set here decides whether a generator reference is read at
        // the end.
        const int16_t backUpMode = S.ReadInt();
        NBattSerie = S.ReadInt();
        NBattParall = S.ReadInt();
        TypeTempBatt = S.ReadInt();
        for (int i = 0; i < 4; ++i) S.ReadInt();
        SetBit(kSysBitBackUp, backUpMode == 2);
      }
      S.ReadCLN();
      // The stored value gives way to the product of the two electrical counts: 2 in series and 3
      // in parallel make 6. SetKindBits applies the same rule to tagged blocks.
      NPumpsWParall = static_cast<int16_t>(NPumpsESerie * NPumpsEParall);
      ReadReference(S, NomFPump, DateFPump);
      ReadReference(S, NomFPumpControlOld, DateFPumpControlOld);
      if (GetBit(kSysBitBattery)) ReadReference(S, NomFBattery, DateFBattery);
      if (GetBit(kSysBitBackUp)) ReadReference(S, NomFGenset, DateFGenset);
      break;
    }
    default: break;
  }
  // Stands after the switch because this group closes the block of every kind. The last three of
  // its eight reals are dropped.
  if (GetBit(kSysBitAuxiliaries)) {
    if (!need(8 * rs + 3)) return finish();
    reals({&AuxPower_Const, &AuxPower_CThresh, &AuxPower_Pout, &AuxPower_PThresh, &AuxPower_Night});
    skipReals(3);
    S.ReadCLN();
  }
  tErrorRec rec;
  if (S.IOError != 0) {
    rec = StreamErrorRec(S, "TSysteme.Read");
  } else {
    // Cleared only after a reading without a stream error; a block that failed keeps its mark as
    // an old one.
    SetBit(kSysBitOldBlock, false);
  }
  return rec;
}

// Adds to and negates the values in place, so it must run once for each reading. A stored depth of
// 30 becomes -30, and a second pass would turn it back to 30. Likewise a constant auxiliary power
// of 5 with a night power of 2 gives 7 at first and 12 if repeated.
void TSysteme::ConvertOlderValues() {
  const TVersion v = GetVersion();
  if (v.IsOlderThan(6, 7, 8) && AuxPower_CThresh < 1) AuxPower_Night += AuxPower_Const;
  // Older files stored depths as positive numbers.
  if (v.IsOlderThan(7, 0, 4)) {
    StaticDepth = -StaticDepth;
    PumpDepth = -PumpDepth;
    DynamicLowerLevel = -DynamicLowerLevel;
    SpecDrawDown = -SpecDrawDown;
  }
}

void TSysteme::TakeOlderArrayFlags() {
  // Older files kept the converter choices of stand-alone and pumping systems in the system's option bits; they
  // belong to the first sub-array, which the variant read before this block.
  const TVersion v = GetVersion();
  // The limit depends on the kind: grid systems hand their flags over when older than 4.5.0, the
  // other kinds when older than 6.4.0. Without a variant nothing is handed over.
  if ((SystemType == stGrid && v.IsOlderThan(4, 5, 0)) || (SystemType != stGrid && v.IsOlderThan(6, 4, 0)))
    if (TSystemVariantLinks* links = Links()) links->TakeOldSystemFlags(*this);
}

// Restores what follows from the kind whatever the file holds: the battery bit of a stand-alone
// system, modification bit 8 and the product of the pump counts. ConvertAfterRead calls it last,
// when the kind and the counts are final.
void TSysteme::SetKindBits() {
  if (SystemType == stBattery) SetBit(kSysBitBattery, true);
  if (SystemType == stBattery || SystemType == stPumping) SetModifBit(8);
  NPumpsWParall = static_cast<int16_t>(NPumpsESerie * NPumpsEParall);
}

// The common end of both ways of reading. The argument tagged tells whether ReadBody has already
// converted the values; an untagged block has not been through that step and is converted here.
// Errors met while loading the components are added to rec.
void TSysteme::ConvertAfterRead(bool tagged, tErrorRec& rec) {
  TakeOlderArrayFlags();
  // A tagged block was brought to today's values by its body's reading (as within its variant).
  if (!tagged) ConvertOlderValues();
  // A reading that asks for no components (the listing of a project's files) leaves the system's unread, as the
  // sub-arrays' are.
  if (ThreadGlobalVars().ReadVariantWithResults && ThreadGlobalVars().ReadComponents) {
    tErrorRec comp = ReadComponents();
    rec.KeepFirstError(comp);
  }
  SetKindBits();
}

// The variant that reads the block by its body calls this once its project's folder is known: the same steps and
// the same loading as the block's own reading. It reports the number-format flag, the context and the errors of
// its whole file as its own reading's.
tErrorRec TSysteme::SettleAfterBodyRead() {
  tErrorRec rec;
  // True, because the variant has read this block through ReadBody, which converts the values.
  // With false, the depths of a block older than 7.0.4 would change sign a second time.
  ConvertAfterRead(true, rec);
  return rec;
}

// Stamps the block with the later of the program's version and the format's version. A program at
// 7.0.0 that wrote its own number would have its negative depths turned positive at the next
// reading, because the test for blocks before 7.0.4 would apply.
int TSysteme::Write(TDOSStr& S) {
  const TVersion run = RuntimeVersion();
  const TVersion stamp = run.IsOlderThan(kSystemFormatVersion) ? kSystemFormatVersion : run;
  DateF = GetTDateNow();
  SetVersion(stamp);
  // The list is rebuilt just before writing, so that it matches the present kind and options and
  // not those of an earlier reading.
  SetTagList(0);
  const int n = TagList->WriteTagList(S, 0);
  UsesTags = true;
  // After a stream error the object is not marked as saved, so its changes still count as unsaved.
  if (S.IOError == 0) SetObjectSaved();
  return n;
}

tErrorRec TSysteme::ReadBody(TDOSStr& S) {
  tErrorRec rec = TObjPV::ReadBody(S);
  // Days of unavailability as a share of the year: 7.3 days give 0.02. The fraction itself has no
  // tag, so it is worked out again at each reading of a body.
  UnavFraction = UnavTotDuration / 365.0;
  // Here, not only in Read: a system within its variant's file is read by its body alone, and an older file's
  // values are brought to today's meaning there too.
  ConvertOlderValues();
  return rec;
}

tErrorRec TSysteme::Read(TDOSStr& S) {
  // The number-format flag belongs to the thread and may still be set from an earlier reading. It
  // is cleared here so that the test further down sees only what this block caused.
  ThreadGlobalVars().ErrStr = 0;
  ObjPVType = pvSystem;
  // A short or damaged older block shows in the stream's error code (its reads report, they do not throw), which
  // the body's reading turns into the record.
  tErrorRec rec = TObjPV::Read(S);
  const bool tagged = UsesTags;
  // A tagged block is settled even after an error, since its values are found by name. An untagged
  // one is settled only if it was read cleanly: after a failure its fields are partly old
  // defaults, which must not be converted.
  if (tagged || rec.HasNoErrorOrWarning()) ConvertAfterRead(tagged, rec);
  // A bad number is reported only when there is no other error, so it does not hide the earlier
  // one. The flag is then cleared so that the next reading does not report it again.
  if (rec.IsEmpty() && ThreadGlobalVars().ErrStr != 0) {
    rec.SetError(efGEN_InvalidNumericFormat);
    ThreadGlobalVars().ErrStr = 0;
  }
  rec.EContext = "TSysteme.Read";
  rec = TransferErrorToParent(rec, 1 << 5);
  SetObjectLoaded();
  return rec;
}

// Turns the error code of a stream into an error record: 0 gives an empty record, 2 file not found
// and any other code the generic I/O error. A block cut short, code 19, therefore ends as a
// generic error with that code's text and the file's name.
tErrorRec StreamErrorRec(const TDOSStr& S, std::string_view aContext) {
  tErrorRec r;
  if (S.IOError == 0) return r;
  r.SetError(S.IOError == 2 ? ebIOF_FileNotFound : efIOF_Generic_IOError);
  r.EMessage = FileErrorText(S.IOError);
  r.EContext = std::string(aContext);
  r.EFileName = S.NomFich;
  return r;
}

bool RegisterSystemClass() {
  // The static local makes the registration run once, however often and from whichever thread the
  // function is called; later calls return the first result.
  static const bool done = RegisterObjPVClass(pvSystem, []() -> std::unique_ptr<TObjPV> {
    return std::make_unique<TSysteme>();
  });
  return done;
}


}  // namespace tarvik
