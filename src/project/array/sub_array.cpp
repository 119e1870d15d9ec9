/*
 * Holds one sub-array of a PV array: wiring counts, losses and the components it owns, with their
 * defaults, deep copy, file tags and comparison. InitInst runs first, from the constructors, and
 * creates the IAM and wiring objects that the copy and SetTagList work with. Orientation, project
 * and system are reached through the parent, from MainArray over VariantLinks to the object
 * wanted, with null or a neutral value when a link is missing. IsEqual and IsEqualLosses return
 * bit masks in which 0 means equal. TSubArrayGroup is a list of sub-array pointers.
 */
#include "project/array/sub_array.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "base/objects/tag_pv_object.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/converters/sub_array_view.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/sa_controller.h"
#include "components/storage/storage_views.h"
#include "project/array/component_copy.h"
#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

// ---- TSubArrayGroup ----

std::unique_ptr<TSubArrayEnumerator> TSubArrayGroup::GetEnumerator() const {
  return std::make_unique<TSubArrayEnumerator>(fSubArrays);
}

// Numbers are 1-based here, while IndexOf and Add use 0-based positions: the sub-array that Add
// placed at 0 is SubArray(1). A number outside 1 to NSubArrays() throws rather than returning
// null.
TSubArray* TSubArrayGroup::SubArray(int32_t aNoSubArray) const {
  if (aNoSubArray < 1 || aNoSubArray > NSubArrays()) throw std::out_of_range("TSubArrayGroup.SubArray: index out of range");
  return fSubArrays[static_cast<size_t>(aNoSubArray - 1)];
}

// Compares addresses, not contents, so an equal copy of a sub-array is not found; -1 when absent.
int32_t TSubArrayGroup::IndexOf(const TSubArray* aSubArray) const {
  const auto it = std::find(fSubArrays.begin(), fSubArrays.end(), aSubArray);
  return it == fSubArrays.end() ? -1 : static_cast<int32_t>(it - fSubArrays.begin());
}

// The sort is stable, so sub-arrays that the comparer ranks equal keep their order. The comparer
// must be a strict ordering, false for two equal items.
void TSubArrayGroup::Sort(const TSubArrayComparer& aComparer) {
  std::stable_sort(fSubArrays.begin(), fSubArrays.end(), aComparer);
}

int32_t TSubArrayGroup::Add(TSubArray* aValue) {
  fSubArrays.push_back(aValue);
  return NSubArrays() - 1;
}

// aItems must not be fSubArrays itself, since a vector may not insert a range of its own elements;
// the overload for a group copies first for this reason.
void TSubArrayGroup::AddRange(const std::vector<TSubArray*>& aItems) {
  fSubArrays.insert(fSubArrays.end(), aItems.begin(), aItems.end());
}

void TSubArrayGroup::AddRange(const TSubArrayGroup& aGroup) {
  // A copy first: the group may be added to itself.
  const std::vector<TSubArray*> items = aGroup.fSubArrays;
  AddRange(items);
}

// ---- TSubArray ----

namespace {

// A gap of exactly tol still counts as no difference.
bool Differs(double a, double b, double tol) { return std::fabs(a - b) > tol; }

bool SameFileName(const std::string& a, const std::string& b) { return SameStrOpt(a, b, 7); }

// Null gives null, so an empty cell of the curve table stays empty in a copy.
std::unique_ptr<TProfile> CopyProfile(const TProfile* aSource) {
  if (aSource == nullptr) return nullptr;
  auto p = std::make_unique<TProfile>();
  p->CopyInst(aSource);
  return p;
}

// The largest counts a sub-array's file may state: ten times any real installation, and with modules in series times
// strings still far inside 32 bits.
constexpr int32_t kMaxStoredModSerie = 1000;
// With 1000 modules in series the product reaches 1,000,000,000, below the 2,147,483,647 that an
// int32_t holds; raising either bound must keep it there.
constexpr int32_t kMaxStoredStrings = 1000000;
constexpr int32_t kMaxStoredInverters = 100000;

}  // namespace

TSubArray::TSubArray() : TObjPV(pvSubArray, nullptr) { TSubArray::InitInst(0); }

// While the base class is being built, a virtual call does not reach the SetParentObj override
// below, so the parent's collection is read here explicitly.
TSubArray::TSubArray(TObjPV* aParentObj) : TObjPV(pvSubArray, aParentObj) {
  TSubArray::InitInst(0);
  ReadCollectionFromParent();
}

// The owned objects are released in this order: the module and its two ageing forms, the inverter, the optimizer,
// the controller, then the characteristic, the IAM, the wiring definition and the curve table. Releasing cannot
// fail here (destructors do not throw), so there is no failure of one release to log and pass on.
TSubArray::~TSubArray() {
  PVModule.reset();
  PVModuleDegrad.reset();
  PVModuleOrig.reset();
  Inverter.reset();
  Optimizer.reset();
  Controller.reset();
  CaractChI.reset();
  IAM.reset();
  WiringResistance.reset();
  for (auto& row : TableCaract)
    for (auto& c : row) c.reset();
}

std::unique_ptr<TTaggedObject> TSubArray::NewInstance() const { return std::make_unique<TSubArray>(); }

// Caches the parent seen as a collection of sub-arrays, null if there is no parent or it is of
// another kind. The cache must be renewed at each change of parent, or NoSubArray would ask the
// old collection.
void TSubArray::ReadCollectionFromParent() {
  fParentCollection = dynamic_cast<ISubArrayCollection*>(GetParentObj());
}

void TSubArray::SetParentObj(TObjPV* AObj) {
  TObjPV::SetParentObj(AObj);
  ReadCollectionFromParent();
}

// Puts every setting back to its default, for a new object or one being reused. The options are
// ignored. The file names are cleared together with the components they refer to, so that no name
// is left without its object.
void TSubArray::InitInst(int /*aOptions*/) {
  const TParams& p = GlobalParams();
  SubArrayID = 0;
  Calcul = kSubArrayCalculDefault;
  Calcul2 = kSubArrayCalcul2Default;
  NomFPann.clear();
  NomFInverter.clear();
  NomFOptimizer.clear();
  NomFController.clear();
  DateFPann = kDefaultDate;
  DateFInverter = kDefaultDate;
  DateFController = kDefaultDate;
  // A fresh object holds no component; a reused one drops what it held.
  PVModule.reset();
  PVModuleOrig.reset();
  PVModuleDegrad.reset();
  Inverter.reset();
  Optimizer.reset();
  Controller.reset();
  OptimizerType = opNone;
  NModSerie = 1;
  NStringCh = 1;
  NStrOrient1 = 0;
  NoOrientation = 1;
  NInverter = 1;
  NInvMPPT = 1;
  NInvSlave = 0;
  OptIN_NModParall = 1;
  OptIN_NModSerie = 1;
  NOptSerie = 1;
  OptIN_NModSerie2 = 0;
  OptIN_NModSerie3 = 0;
  OptIN_NModSerieA = 0;
  OptIN_NModSerieB = 0;
  AreaSizing = 0;
  PNomSizing = 0;
  VInitDegrad = 0;
  // One default serves voltage, current and power alike; the three can be changed separately
  // afterwards.
  const double quality = p.GetVal(pi_ModQuality, 3);
  PQualityModU = quality;
  PQualityModI = quality;
  PQualityModP = quality;
  PMismMPP = p.GetVal(pi_MismatchMPP_Cryst, 2);
  PMismUFixe = p.GetVal(pi_MismatchVolt_Cryst, 4);
  PMismString = 0;
  LIDLoss = 0;
  LightSoaking = 0;
  VDiodeSerie = 0;
  // -1 means no power-sharing configuration. 0 is a valid id, which is why Read tests for >= 0.
  fPNomSharingConfigId = -1;
  PNomAC_InMPPT = 0;
  PNomAC_MPPTLow = 0;
  PNomAC_MPPTHigh = 0;
  // The wiring resistance follows the module once one is loaded; without one it keeps its value.
  RSCablageEff = RSCablageCh;
  VDiodeSerieEff = 0;
  PAC_Ref = VAC_Inv = IAC_Ref = PAC_Ref_Inv = IAC_Ref_Inv = IAC_Ref_MV = 0;
  MonoTriCh = coNone;
  ACWireNoSect = 0;
  ACWireLength = 0;
  MVWireLength = 0;
  // One default for every transformer fraction: the hidden parameters' table (1.5 % resistive, 0.1 % iron).
  MVTrfIronLossFrac = p.GetVal(pi_TrfIronLossFrac, 0.1) / 100;
  // The table holds percent and the field a fraction: 1.5 becomes 0.015.
  MVTrfResLossFrac = p.GetVal(pi_TrfResLossFrac, 1.5) / 100;
  MVTrfDSNomPower = MVTrfDSIronLoss = MVTrfDSCopperLoss = -9999;
  // The maximum efficiency of a converter is never below its European one: 97 % and 95 % as the table has them.
  MPPTEfficMax = p.GetVal(pi_MaxEfficDefault, 97);
  MPPTEfficEuro = p.GetVal(pi_EuroEfficDefault, 95);
  VNomDCIN_User = VmppMin_User = VmppMax_User = 0;
  VChDecl_syst = VChEncl_syst = VDechDecl_syst = VDechEncl_syst = VBkUpEncl_syst = VBkUpDecl_syst = 0;
  SelfCurrentCh_syst = SelfCurrentN_syst = 0;
  // The axes of the curve table are 1-based while kGInc is 0-based, hence the i - 1. The
  // temperatures run from 0 at index 1 to 75 at index 11 in steps of 7.5.
  static constexpr std::array<double, 11> kGInc{10, 50, 100, 160, 240, 340, 460, 600, 750, 900, 1050};
  for (int i = 1; i <= 11; ++i) {
    TableGInc[static_cast<size_t>(i)] = kGInc[static_cast<size_t>(i - 1)];
    TableTemp[static_cast<size_t>(i)] = (i - 1) * 7.5;
    for (auto& cell : TableCaract[static_cast<size_t>(i)]) cell.reset();
  }
  CoupureJour = false;
  DateCoupure = kDefaultDate;
  IsNewSubarray = true;
  IsDefNomFModIN = false;
  IsDefNomFInvIN = false;
  PNomRatio_Histo = 1;
  BiPolarFactor = 1;
  NStringChEff = 1;
  SpectrlCorr = 1;
  // Created last and with this object as parent; a reused sub-array drops its former IAM and
  // wiring definition here.
  IAM = std::make_unique<TIAM>(this);
  WiringResistance = CreateArrayPart(apWiringResistance, this);
}

// Numbers outside 0 to 31 are ignored, because shifting a 32-bit value by 32 or more is undefined.
// Bit 3 sets or clears the mask 8 and leaves the other bits alone.
void TSubArray::SetCalculBit(int n, bool aOn) {
  if (n < 0 || n >= 32) return;
  Calcul = aOn ? (Calcul | (1u << n)) : (Calcul & ~(1u << n));
}

// The same for the second word of flags, which SetTagList stores as Flags2.
void TSubArray::SetCalcul2Bit(int n, bool aOn) {
  if (n < 0 || n >= 32) return;
  Calcul2 = aOn ? (Calcul2 | (1u << n)) : (Calcul2 & ~(1u << n));
}

// Passes the edit on to the main array; a sub-array without one has nobody to tell, and nothing
// happens.
void TSubArray::SetSimulParEdited() {
  if (TMainArray* a = MainArray()) a->SetSimulParEdited();
}

// Points the components back at this sub-array. The inverter and the optimizer need two links, the
// parent and the view through which they read the sub-array's values, so a newly installed one
// must get both.
void TSubArray::SetComponentsParentObj() {
  if (PVModule) PVModule->SetParentObj(this);
  if (Inverter) {
    Inverter->SetParentObj(this);
    Inverter->SetSubArrayView(this);
  }
  if (Optimizer) {
    Optimizer->SetParentObj(this);
    Optimizer->SetSubArrayView(this);
  }
  if (Controller) Controller->SetParentObj(this);
  if (IAM) IAM->SetParentObj(this);
}

// Clears the results of a simulation step. SpectrlCorr goes back to 1, the value InitInst gives
// it, and not to 0 like the others.
void TSubArray::RazVarSimul() {
  SpectrlCorr = 1;
  PArrNom = PArrMPP = PArray = UArray = IArray = ArrayON = 0;
  IL_Oper = IL_PMin = IL_PMax = IL_VMin = IL_VMax = IL_IMax = IL_Nigh = 0;
  EGrdlim = POutInv = Aux_Lss = 0;
}

// A source of another type, or this object itself, changes nothing. The type test comes first
// because the typed copy reads fields that only a TSubArray has.
void TSubArray::CopyInst(const TObjPV& ObjSource) {
  const auto* src = dynamic_cast<const TSubArray*>(&ObjSource);
  if (src == nullptr || src == this) return;
  CopyInstTyped(*src);
}

// Deep copy: the components, profiles and curve tables are duplicated, so both objects can be
// edited and destroyed independently. A field added to the class has to be added here too, or
// copies silently keep their old value.
void TSubArray::CopyInstTyped(const TSubArray& s) {
  TObjPV::CopyInst(s);
  // The copy takes the parent of its source, which also renews the cached collection; the
  // components copied below get this sub-array as parent, not the source.
  SetParentObj(s.GetParentObj());
  Calcul2 = s.Calcul2;
  SubArrayID = s.SubArrayID;
  // Components are copied from memory: the copy keeps what the user edited and does not depend on the files
  // still being there. The file references travel with them.
  NomFPann = s.NomFPann;
  DateFPann = s.DateFPann;
  PVModule = CopyComponent(s.PVModule.get(), this);
  NomFInverter = s.NomFInverter;
  DateFInverter = s.DateFInverter;
  Inverter = CopyComponent(s.Inverter.get(), this);
  NomFOptimizer = s.NomFOptimizer;
  Optimizer = CopyComponent(s.Optimizer.get(), this);
  if (Optimizer) Optimizer->SetSubArrayView(this);
  NomFController = s.NomFController;
  DateFController = s.DateFController;
  Controller = CopyComponent(s.Controller.get(), this);

  NModSerie = s.NModSerie;
  NStringCh = s.NStringCh;
  NStrOrient1 = s.NStrOrient1;
  NoOrientation = s.NoOrientation;
  NInverter = s.NInverter;
  NInvMPPT = s.NInvMPPT;
  NInvSlave = s.NInvSlave;
  OptimizerType = s.OptimizerType;
  OptIN_NModSerie = s.OptIN_NModSerie;
  OptIN_NModParall = s.OptIN_NModParall;
  NOptSerie = s.NOptSerie;
  OptIN_NModSerie2 = s.OptIN_NModSerie2;
  OptIN_NModSerie3 = s.OptIN_NModSerie3;
  AreaSizing = s.AreaSizing;
  PNomSizing = s.PNomSizing;
  fPNomSharingConfigId = s.fPNomSharingConfigId;
  PNomAC_InMPPT = s.PNomAC_InMPPT;
  PNomAC_MPPTLow = s.PNomAC_MPPTLow;
  PNomAC_MPPTHigh = s.PNomAC_MPPTHigh;
  VInitDegrad = s.VInitDegrad;
  PQualityModU = s.PQualityModU;
  PQualityModI = s.PQualityModI;
  PQualityModP = s.PQualityModP;
  PMismMPP = s.PMismMPP;
  PMismUFixe = s.PMismUFixe;
  PMismString = s.PMismString;
  LIDLoss = s.LIDLoss;
  LightSoaking = s.LightSoaking;
  RSCablageCh = s.RSCablageCh;
  VDiodeSerie = s.VDiodeSerie;

  // A source without an IAM leaves the present one in place. Otherwise the contents are copied
  // into the existing object, whose parent is then set again in case the copy brought the source's
  // along.
  if (s.IAM) {
    if (!IAM) IAM = std::make_unique<TIAM>(this);
    IAM->CopyInst(*s.IAM);
    IAM->SetParentObj(this);
  }
  if (s.WiringResistance) WiringResistance = s.WiringResistance->Clone(this);

  MonoTriCh = s.MonoTriCh;
  PAC_Ref = s.PAC_Ref;
  VAC_Inv = s.VAC_Inv;
  IAC_Ref = s.IAC_Ref;
  PAC_Ref_Inv = s.PAC_Ref_Inv;
  IAC_Ref_Inv = s.IAC_Ref_Inv;
  IAC_Ref_MV = s.IAC_Ref_MV;
  ACWireNoSect = s.ACWireNoSect;
  ACWireLength = s.ACWireLength;
  MVWireLength = s.MVWireLength;
  ACWireLoss = s.ACWireLoss;
  MVTrfIronLossFrac = s.MVTrfIronLossFrac;
  MVTrfResLossFrac = s.MVTrfResLossFrac;
  MVTrfDSNomPower = s.MVTrfDSNomPower;
  MVTrfDSIronLoss = s.MVTrfDSIronLoss;
  MVTrfDSCopperLoss = s.MVTrfDSCopperLoss;
  MPPTEfficMax = s.MPPTEfficMax;
  MPPTEfficEuro = s.MPPTEfficEuro;
  VNomDCIN_User = s.VNomDCIN_User;
  VmppMin_User = s.VmppMin_User;
  VmppMax_User = s.VmppMax_User;
  VChDecl_syst = s.VChDecl_syst;
  VChEncl_syst = s.VChEncl_syst;
  VDechDecl_syst = s.VDechDecl_syst;
  VDechEncl_syst = s.VDechEncl_syst;
  VBkUpEncl_syst = s.VBkUpEncl_syst;
  VBkUpDecl_syst = s.VBkUpDecl_syst;
  SelfCurrentCh_syst = s.SelfCurrentCh_syst;
  SelfCurrentN_syst = s.SelfCurrentN_syst;

  // Each curve is held by one owner and has to be duplicated; copying the pointer would not
  // compile.
  CaractChI = CopyProfile(s.CaractChI.get());
  PVModuleOrig = CopyComponent(s.PVModuleOrig.get(), this);
  PVModuleDegrad = CopyComponent(s.PVModuleDegrad.get(), this);

  UsesCaractCHI = s.UsesCaractCHI;
  IsCaractCHIFromML = s.IsCaractCHIFromML;
  IsCaractCHIMixed = s.IsCaractCHIMixed;
  IsCaractCHIGlobEff = s.IsCaractCHIGlobEff;
  NStringChEff = s.NStringChEff;
  ICh = s.ICh;
  VCh = s.VCh;
  IChMax = s.IChMax;
  VChMax = s.VChMax;
  PChMax = s.PChMax;
  RSCablagePC = s.RSCablagePC;
  RSCablageEff = s.RSCablageEff;
  VDiodeSerieEff = s.VDiodeSerieEff;
  ShdElecState = s.ShdElecState;
  VOperModified = s.VOperModified;
  NoOptAMPTStr = s.NoOptAMPTStr;
  OptIN_NModSerieA = s.OptIN_NModSerieA;
  OptIN_NModSerieB = s.OptIN_NModSerieB;
  SpectrlCorr = s.SpectrlCorr;
  PArrNomInv = s.PArrNomInv;
  PArrMPPInv = s.PArrMPPInv;
  PArrayInv = s.PArrayInv;
  UArrayInv = s.UArrayInv;
  IArrayInv = s.IArrayInv;
  ArrayONInv = s.ArrayONInv;
  DegrLssInv = s.DegrLssInv;
  GIncLssInv = s.GIncLssInv;
  TempLssInv = s.TempLssInv;
  SpctCorInv = s.SpctCorInv;
  PShdLinInv = s.PShdLinInv;
  PShdMLLinInv = s.PShdMLLinInv;
  PShdMLElecInv = s.PShdMLElecInv;
  PArrNom = s.PArrNom;
  PArrMPP = s.PArrMPP;
  PArray = s.PArray;
  UArray = s.UArray;
  IArray = s.IArray;
  ArrayON = s.ArrayON;
  IL_Oper = s.IL_Oper;
  IL_PMin = s.IL_PMin;
  IL_PMax = s.IL_PMax;
  IL_VMin = s.IL_VMin;
  IL_VMax = s.IL_VMax;
  IL_IMax = s.IL_IMax;
  IL_Nigh = s.IL_Nigh;
  EGrdlim = s.EGrdlim;
  POutInv = s.POutInv;
  Aux_Lss = s.Aux_Lss;
  PArrayA = s.PArrayA;
  UArrayA = s.UArrayA;
  IArrayA = s.IArrayA;
  IChargingA = s.IChargingA;
  PArrayB = s.PArrayB;
  UArrayB = s.UArrayB;
  IArrayB = s.IArrayB;
  IChargingB = s.IChargingB;
  PInAvail = s.PInAvail;
  PInConv = s.PInConv;
  POutConv = s.POutConv;
  PNomRatio_Histo = s.PNomRatio_Histo;
  BiPolarFactor = s.BiPolarFactor;
  BiPolarStr = s.BiPolarStr;
  FPMisMatch = s.FPMisMatch;
  CoupureJour = s.CoupureJour;
  DateCoupure = s.DateCoupure;
  // The table is used from index 1 to 11 in both directions, as InitInst fills its axes.
  for (size_t i = 1; i <= 11; ++i)
    for (size_t j = 1; j <= 11; ++j) TableCaract[i][j] = CopyProfile(s.TableCaract[i][j].get());
  TableTemp = s.TableTemp;
  TableGInc = s.TableGInc;
}

// Builds the one list that serves both reading and writing. Tags are bound to the addresses of the
// members, so values read land directly in the object. The tag names are the file format: renaming
// one makes existing files lose that value.
void TSubArray::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  // Bit 0 of the options means reading. Each conditional tag below is then registered, since what
  // the file holds is not known yet; on writing only those that apply to this sub-array are.
  const bool rd = (aOptions & 1) != 0;
  // These conditions come from the parent. Without a main array the system type is stNone and
  // dataSheets is false, so on writing the stand-alone and data sheet values are left out.
  const tSystemType sys = SystemType();
  const bool standAlone = sys == stBattery || sys == stPumping;
  const bool mvTrf = IsMVTransfoDefined();
  const TMainArray* array = MainArray();
  const bool dataSheets = array != nullptr && array->IsMVTrfFromDataSheets();
  l.AddNew<TTagLongWord>("Flags2", &Calcul2, ind, kTagOptHex | kTagOptWriteZero);
  l.AddNew<TTagInteger>("SubArrayId", &SubArrayID, ind);
  if (rd || !NomFPann.empty()) {
    l.AddNew<TTagString>("PVModule", &NomFPann, ind);
    l.AddNew<TTagDate>("DateFMod", &DateFPann, ind);
  }
  if (rd || !NomFInverter.empty()) {
    l.AddNew<TTagString>("GInverter", &NomFInverter, ind);
    l.AddNew<TTagDate>("DateFInv", &DateFInverter, ind);
  }
  if (rd || !NomFOptimizer.empty()) l.AddNew<TTagString>("Optimizer", &NomFOptimizer, ind);
  if (rd || !NomFController.empty()) l.AddNew<TTagString>("Controller", &NomFController, ind);
  // The counts stay far below what a sum or a product of them can hold (modules = in series x strings): a count
  // out of its range is a damaged file, refused by name rather than run as a negative or wrapped power.
  l.AddNew<TTagInteger>("NModSerie", &NModSerie, ind)->SetRange(0, kMaxStoredModSerie);
  l.AddNew<TTagInteger>("NStringCh", &NStringCh, ind)->SetRange(0, kMaxStoredStrings);
  l.AddNew<TTagInteger>("NStrOrient1", &NStrOrient1, ind);
  l.AddNew<TTagSmallInt>("NoOrientation", &NoOrientation, ind);
  l.AddNew<TTagInteger>("NInverter", &NInverter, ind)->SetRange(0, kMaxStoredInverters);
  l.AddNew<TTagInteger>("NInvMPPT", &NInvMPPT, ind);
  l.AddNew<TTagInteger>("NInvSlave", &NInvSlave, ind);
  if (rd || UsesOptimizer()) {
    l.AddNew<TTagInteger>("OptIN_NModSerie", &OptIN_NModSerie, ind);
    l.AddNew<TTagInteger>("OptIN_NModParall", &OptIN_NModParall, ind);
    l.AddNew<TTagInteger>("NOptSerie", &NOptSerie, ind);
  }
  // The second and third series counts exist only for opAmptStr with at least two and three
  // optimizers in series; IsEqual compares them under the same conditions.
  if (rd || (OptimizerType == opAmptStr && NOptSerie > 1))
    l.AddNew<TTagInteger>("OptIN_NModSerie2", &OptIN_NModSerie2, ind);
  if (rd || (OptimizerType == opAmptStr && NOptSerie > 2))
    l.AddNew<TTagInteger>("OptIN_NModSerie3", &OptIN_NModSerie3, ind);
  l.AddNew<TTagReal>("AreaSizing", &AreaSizing, ind, 0, 1);
  l.AddNew<TTagReal>("PNomSizing", &PNomSizing, ind, 0, 1);
  l.AddNew<TTagReal>("VInitDegrad", &VInitDegrad, ind, 0, 1);
  l.AddNew<TTagInteger>("PowerSharingInverterId", &fPNomSharingConfigId, ind, kTagOptWriteZero);
  l.AddNew<TTagReal>("PNomAC_InMPPT", &PNomAC_InMPPT, ind, kTagOptWriteZero, 2);
  l.AddNew<TTagReal>("PQualityModU", &PQualityModU, ind, kTagOptWriteZero, 2);
  l.AddNew<TTagReal>("PQualityModI", &PQualityModI, ind, kTagOptWriteZero, 2);
  l.AddNew<TTagReal>("PQualityModP", &PQualityModP, ind, kTagOptWriteZero, 2);
  // A loss is a share of the power: -50 % would add power, and was taken and ignored without a word.
  l.AddNew<TTagReal>("PMismMPP", &PMismMPP, ind, kTagOptWriteZero, 2)->SetRange(0, 100);
  l.AddNew<TTagReal>("PMismUFixe", &PMismUFixe, ind, 0, 2);
  l.AddNew<TTagReal>("PMismString", &PMismString, ind, 0, 2);
  l.AddNew<TTagReal>("LIDLoss", &LIDLoss, ind, kTagOptWriteZero, 2)->SetRange(0, 100);
  l.AddNew<TTagReal>("LightSoaking", &LightSoaking, ind, kTagOptWriteZero, 2);
  // A wiring resistance (mOhm) or loss (% at STC) that is no number or negative is refused by name; the resistance's
  // bound is a kOhm, far above the dialog's 5 Ohm, since a string of high voltage and low current has a few Ohm.
  l.AddNew<TTagReal>("RSCablageCh", &RSCablageCh, ind, kTagOptWriteZero, 3)->SetRange(0, 1e6);
  l.AddNew<TTagReal>("RSCablagePC", &RSCablagePC, ind, kTagOptWriteZero, 2)->SetRange(0, 100);
  l.AddNew<TTagReal>("VDiodeSerie", &VDiodeSerie, ind, kTagOptWriteZero, 2);
  if (IAM) l.AddNew<TTagPVObject>("IAM", *IAM, ind, kObjPVOptNoComment | kObjPVOptNoVersion, this);
  // The detailed wiring definition is written only when the wiring loss is computed from it; on
  // reading it is accepted whenever the object exists.
  if (WiringResistance && (rd || isWiringLExpCalc()))
    l.AddNew<TTagExistingObject>("WiringResistance", "TWiringResistance", WiringResistance.get(), ind);
  l.AddNew<TTagInteger>("ACWireNoSect", &ACWireNoSect, ind, kTagOptWriteZero);
  l.AddNew<TTagReal>("ACWireLength", &ACWireLength, ind, kTagOptWriteZero, 1);
  if (rd || mvTrf) {
    l.AddNew<TTagReal>("MVWireLength", &MVWireLength, ind, kTagOptWriteZero, 1);
    l.AddNew<TTagReal>("TrfIronLossFrac", &MVTrfIronLossFrac_STC, ind, kTagOptWriteZero, 6);
    l.AddNew<TTagReal>("TrfResLossFrac", &MVTrfResLossFrac_STC, ind, kTagOptWriteZero, 6);
  }
  if (rd || (mvTrf && dataSheets)) {
    l.AddNew<TTagReal>("MVTrfDSNomPower", &MVTrfDSNomPower, ind, kTagOptWriteZero, 0);
    l.AddNew<TTagReal>("MVTrfDSIronLoss", &MVTrfDSIronLoss, ind, kTagOptWriteZero, 2);
    l.AddNew<TTagReal>("MVTrfDSCopperLoss", &MVTrfDSCopperLoss, ind, kTagOptWriteZero, 2);
  }
  // Converter and controller values that only battery and pumping systems use.
  if (rd || standAlone) {
    l.AddNew<TTagReal>("MPPTEfficMax", &MPPTEfficMax, ind, 0, 2);
    l.AddNew<TTagReal>("MPPTEfficEuro", &MPPTEfficEuro, ind, 0, 2);
    l.AddNew<TTagReal>("VNomINDCUser", &VNomDCIN_User, ind, 0, 1);
    l.AddNew<TTagReal>("VMinMPPTUser", &VmppMin_User, ind, 0, 1);
    l.AddNew<TTagReal>("VMaxMPPTUser", &VmppMax_User, ind, 0, 1);
    l.AddNew<TTagReal>("VChDecl_syst", &VChDecl_syst, ind, 0, 3);
    l.AddNew<TTagReal>("VChEncl_syst", &VChEncl_syst, ind, 0, 3);
    l.AddNew<TTagReal>("VDechDecl_syst", &VDechDecl_syst, ind, 0, 3);
    l.AddNew<TTagReal>("VDechEncl_syst", &VDechEncl_syst, ind, 0, 3);
    l.AddNew<TTagReal>("VBkUpEncl_syst", &VBkUpEncl_syst, ind, 0, 3);
    l.AddNew<TTagReal>("VBkUpDecl_syst", &VBkUpDecl_syst, ind, 0, 3);
    l.AddNew<TTagReal>("SelfCurrentCh_syst", &SelfCurrentCh_syst, ind, 0, 4);
    l.AddNew<TTagReal>("SelfCurrentN_syst", &SelfCurrentN_syst, ind, 0, 4);
  }
}

// Reads the tags through the base class, then turns what the number parser noted on the side into
// an error of this object. The object is marked as loaded even when an error is returned, so the
// caller has to look at the result.
tErrorRec TSubArray::Read(TDOSStr& S) {
  // ErrStr belongs to the thread and may still hold a failure from earlier work; without this
  // reset it would be blamed on this sub-array.
  ThreadGlobalVars().ErrStr = 0;
  tErrorRec rec = TObjPV::Read(S);
  // An error the base class already reports takes precedence over the general one for a bad
  // number.
  if (rec.ErrCode == ecNone && ThreadGlobalVars().ErrStr != 0) rec.SetError(efGEN_InvalidNumericFormat);
  // The file gives the configuration's id, and sharing is switched on from it; this has to follow
  // the base read, which fills the id.
  if (fPNomSharingConfigId >= 0) SetPNomSharing(true);
  // Set before the transfer, so that the parent's error names the sub-array it came from.
  rec.EContext = "SubArray: " + Comment;
  TransferErrorToParent(rec, (1 << 4) | (1 << 5));
  SetObjectLoaded();
  return rec;
}

// ---- Comparison ----

uint32_t TSubArray::IsEqualLosses(const TSubArray& o) const {
  // Each group of losses has its own bit, and IsEqual merges this mask into its own, so the
  // numbers used here must stay free there. Differences within the tolerances count as equal, so 0
  // does not mean identical values.
  uint32_t d = 0;
  if (Calcul != o.Calcul) d |= 1u << 0;
  if (Calcul2 != o.Calcul2) d |= 1u << 1;
  if (Differs(LIDLoss, o.LIDLoss, 0.1) || Differs(LightSoaking, o.LightSoaking, 0.1)) d |= 1u << 3;
  if (Differs(PMismMPP, o.PMismMPP, 0.05) || Differs(PMismUFixe, o.PMismUFixe, 0.05) ||
      Differs(PMismString, o.PMismString, 0.01) || Differs(PQualityModP, o.PQualityModP, 0.1))
    d |= 1u << 4;
  // The resistance is left out while this sub-array uses the default wiring loss; a change of the
  // way the loss is defined counts as a difference by itself.
  bool wiring = (!isWiringLDefault() && Differs(RSCablageCh, o.RSCablageCh, 0.1)) ||
                Differs(VDiodeSerie, o.VDiodeSerie, 0.01) || isWiringLossPC() != o.isWiringLossPC() ||
                isWiringLExpCalc() != o.isWiringLExpCalc() || isWiringLDefault() != o.isWiringLDefault() ||
                usesWiringLExpCalc() != o.usesWiringLExpCalc();
  // Reached only when both sides use the same wiring mode, as the test above compares it. A
  // definition present on one side only is a difference; two missing ones are equal.
  if (!wiring && isWiringLExpCalc()) {
    if ((WiringResistance == nullptr) != (o.WiringResistance == nullptr))
      wiring = true;
    else if (WiringResistance && WiringResistance->IsEqualPart(*o.WiringResistance) != 0)
      wiring = true;
  }
  if (wiring) d |= 1u << 8;
  const TMainArray* array = MainArray();
  // The AC wire of a sub-array counts only if the main array defines this loss and does so by
  // inverter; otherwise other values for it go unreported.
  if (array != nullptr && array->IsResACDefined() && array->IsResACByInverter() &&
      (ACWireNoSect != o.ACWireNoSect || Differs(ACWireLength, o.ACWireLength, 1)))
    d |= 1u << 9;
  // A transformer on one side only is a difference. The fractions are compared just when both
  // sides have one, so leftover values of an unused transformer do not matter.
  bool mv = IsMVTransfoDefined() != o.IsMVTransfoDefined();
  if (!mv && IsMVTransfoDefined())
    mv = Differs(MVTrfIronLossFrac, o.MVTrfIronLossFrac, 1e-5) || Differs(MVTrfResLossFrac, o.MVTrfResLossFrac, 1e-5) ||
         Differs(MVWireLength, o.MVWireLength, 1);
  // With data sheet values in use, equal fractions are not enough: the figures they rest on are
  // compared as well.
  if (!mv && array != nullptr && array->IsMVTrfFromDataSheets())
    mv = Differs(MVTrfDSNomPower, o.MVTrfDSNomPower, 1) || Differs(MVTrfDSIronLoss, o.MVTrfDSIronLoss, 0.1) ||
         Differs(MVTrfDSCopperLoss, o.MVTrfDSCopperLoss, 0.1);
  if (mv) d |= 1u << 10;
  // Two missing IAMs are equal, one missing is a difference. With both present, the cheap fields
  // come first and the profile is compared point by point only if these agree.
  if ((IAM == nullptr) != (o.IAM == nullptr)) {
    d |= 1u << 11;
  } else if (IAM) {
    bool iam = Differs(IAM->B0_IAM, o.IAM->B0_IAM, 0.005) || IAM->IAMMode != o.IAM->IAMMode;
    if (!iam && (IAM->IAMProfile == nullptr) != (o.IAM->IAMProfile == nullptr)) iam = true;
    if (!iam && IAM->IAMProfile && IAM->IAMProfile->IsEqual(*o.IAM->IAMProfile, 0, 2, 3, 3, 0.01, 0.001) != 0)
      iam = true;
    if (iam) d |= 1u << 11;
  }
  return d;
}

// Full comparison: low bits for flags and losses, bits 16 to 18 for component files, 20 to 26 for
// the layout, 28 to 30 for optimizer, power sharing and stand-alone converter.
uint32_t TSubArray::IsEqual(const TObjPV& aObjPV, uint32_t CalculMask, bool /*CompareComment*/) const {
  // The base class's mask is reduced to bit 0, since its bits would otherwise be mistaken for
  // those used below.
  uint32_t d = TObjPV::IsEqual(aObjPV, CalculMask, true) != 0 ? 1u : 0u;
  const auto* op = dynamic_cast<const TSubArray*>(&aObjPV);
  // Without a sub-array on the other side nothing more can be compared; bit 0 is forced so that
  // the result is never 0.
  if (op == nullptr) return d | 1u;
  const TSubArray& o = *op;
  if (Calcul2 != o.Calcul2) d |= 1u << 1;
  // A module counts as changed when its file name or the file's date differs; values edited in
  // memory do not show here.
  if (!SameFileName(NomFPann, o.NomFPann) || CompareTDate(DateFPann, o.DateFPann, 5) != 0) d |= 1u << 16;
  if (!SameFileName(NomFInverter, o.NomFInverter) || CompareTDate(DateFInverter, o.DateFInverter, 5) != 0)
    d |= 1u << 17;
  if (!SameFileName(NomFController, o.NomFController)) d |= 1u << 18;
  if (NModSerie != o.NModSerie) d |= 1u << 20;
  if (NStringCh != o.NStringCh) d |= 1u << 21;
  if (NStrOrient1 != o.NStrOrient1) d |= 1u << 22;
  if (NoOrientation != o.NoOrientation) d |= 1u << 23;
  if (NInverter != o.NInverter) d |= 1u << 24;
  // The number of inputs is compared only where it is used, so a leftover value does not mark
  // otherwise equal sub-arrays as different.
  if ((UsesMultiMPPT() || IsSolarEdge()) && NInvMPPT != o.NInvMPPT) d |= 1u << 25;
  if (NInvSlave != o.NInvSlave) d |= 1u << 26;
  // Both masks use bit 0 and bit 1, so these two can be set from either side.
  d |= IsEqualLosses(o);
  if (UsesOptimizer()) {
    // A different string count sets this bit as well as bit 21.
    if (OptIN_NModSerie != o.OptIN_NModSerie || OptIN_NModParall != o.OptIN_NModParall || NOptSerie != o.NOptSerie ||
        NStringCh != o.NStringCh)
      d |= 1u << 28;
    if (OptimizerType == opAmptStr && NOptSerie > 1 && OptIN_NModSerie2 != o.OptIN_NModSerie2) d |= 1u << 28;
    if (OptimizerType == opAmptStr && NOptSerie > 2 && OptIN_NModSerie3 != o.OptIN_NModSerie3) d |= 1u << 28;
  }
  if (fPNomSharingConfigId != o.fPNomSharingConfigId || Differs(PNomAC_InMPPT, o.PNomAC_InMPPT, 0.001)) d |= 1u << 29;
  const tSystemType sys = SystemType();
  if ((sys == stBattery || sys == stPumping) &&
      (Differs(MPPTEfficMax, o.MPPTEfficMax, 0.001) || Differs(MPPTEfficEuro, o.MPPTEfficEuro, 0.001) ||
       Differs(VNomDCIN_User, o.VNomDCIN_User, 0.1) || Differs(VmppMin_User, o.VmppMin_User, 0.1) ||
       Differs(VmppMax_User, o.VmppMax_User, 0.1)))
    d |= 1u << 30;
  return d;
}

// aOption bit 0 compares width and length, bit 1 the model name; with neither, any two known sizes
// are equal. An unknown size, an empty string, equals nothing, not even another unknown one.
bool TSubArray::IsEqualModSize(int32_t aOption, const std::string& aPVModSizeStrExt) const {
  const std::string own = GetPVModSizeStr();
  if (own.empty() || aPVModSizeStrExt.empty()) return false;
  if ((aOption & 1) != 0) {
    const double w1 = ValR(NthField(own, 2, ';')), w2 = ValR(NthField(aPVModSizeStrExt, 2, ';'));
    const double l1 = ValR(NthField(own, 3, ';')), l2 = ValR(NthField(aPVModSizeStrExt, 3, ';'));
    // The texts carry three decimals, so half a unit of the last one separates neighbours: 1.001
    // and 1.002 differ by 0.001 and are unequal. The 1e-12 absorbs rounding.
    if (std::fabs(w1 - w2) > 0.0005 + 1e-12 || std::fabs(l1 - l2) > 0.0005 + 1e-12) return false;
  }
  if ((aOption & 2) != 0 && !SameStrOpt(NthField(own, 1, ';'), NthField(aPVModSizeStrExt, 1, ';'), 7)) return false;
  return true;
}

// ---- Parents ----

TMainArray* TSubArray::MainArray() const { return dynamic_cast<TMainArray*>(GetParentObj()); }

// Looked up at each call, so the number follows when sub-arrays are added, removed or sorted. It
// starts at 1; 0 means that there is no parent collection.
int32_t TSubArray::NoSubArray() const {
  return fParentCollection != nullptr ? fParentCollection->IndexOf(this) + 1 : 0;
}

tSystemType TSubArray::SystemType() const {
  const TMainArray* a = MainArray();
  return a != nullptr ? a->SystemType() : stNone;
}

TObjPV* TSubArray::VCalculParent() const {
  const TMainArray* a = MainArray();
  return a != nullptr ? a->VCalculParent() : nullptr;
}

// The links belong to the parent of the main array, two levels above this object. The lookups of
// plane, project, system and user needs go through here and return null when either level is
// missing.
const TArrayVariantLinks* TSubArray::VariantLinks() const {
  const TMainArray* a = MainArray();
  return a != nullptr ? ArrayVariantLinksOf(a->GetParentObj()) : nullptr;
}

TPlanCapteurs* TSubArray::PlanCaptParent() const {
  const TArrayVariantLinks* v = VariantLinks();
  return v != nullptr ? v->PlanCapteursObj() : nullptr;
}

TObjPV* TSubArray::UserNeedsParent() const {
  const TArrayVariantLinks* v = VariantLinks();
  return v != nullptr ? v->UserNeedsObj() : nullptr;
}

TObjPV* TSubArray::ProjectParent() const {
  const TArrayVariantLinks* v = VariantLinks();
  TObjPV* p = v != nullptr ? v->ProjetObj() : nullptr;
  // An object of the wrong type is reported but still returned, so a caller that needs a TProjet
  // casts and tests again, as ProjectDesign does.
  if (p != nullptr && dynamic_cast<TProjet*>(p) == nullptr)
    ShowWarning("Erreur VCalcul.Projet = " + std::string(p->ClassName()), "TSubArray.ProjectParent");
  return p;
}

TSysteme* TSubArray::SystemeParent() const {
  const TArrayVariantLinks* v = VariantLinks();
  return v != nullptr ? v->SystemeObj() : nullptr;
}

TObjPV* TSubArray::BiFacial() const {
  const TMainArray* a = MainArray();
  return a != nullptr ? a->BiFacial.get() : nullptr;
}

bool TSubArray::UsesBiFacial() const {
  const TMainArray* a = MainArray();
  return a != nullptr && a->UsesBiFacial();
}

bool TSubArray::IsTracking() const {
  const TPlanCapteurs* p = PlanCaptParent();
  return p != nullptr && p->IsTracking();
}

// Without a variable list there is no simulated date, and the default date stands in for it.
TDate TSubArray::GetDateSimul() const {
  const TArrayVariantLinks* v = VariantLinks();
  const TVarSimulList* l = v != nullptr ? v->VarListObj() : nullptr;
  return l != nullptr ? l->DateSim : kDefaultDate;
}

double TSubArray::PlaneTilt(bool aSecond) const {
  const TPlanCapteurs* p = PlanCaptParent();
  if (p == nullptr) return 0;
  if (NoOrientation > 0 && p->FieldType == ftMultiOrient) {
    // The second plane is the next orientation. The index is held within 1 to 8: orientation 8
    // asked for its second plane gives 8 again, not 9.
    const int n = std::clamp(NoOrientation + (aSecond ? 1 : 0), 1, 8);
    return p->InclPlMulti[static_cast<size_t>(n)];
  }
  return p->InclPlR;
}

double TSubArray::PlaneAzim(bool aSecond) const {
  const TPlanCapteurs* p = PlanCaptParent();
  if (p == nullptr) return 0;
  if (p->FieldType == ftMultiOrient) {
    // -1 counts as orientation 1, which makes 2 its second plane. An index still not above 0 falls
    // through to the single plane's azimuth.
    int n = NoOrientation == -1 ? 1 : NoOrientation;
    if (aSecond) ++n;
    if (n > 0) return p->AzimPlMulti[static_cast<size_t>(std::min(n, 8))];
  }
  return p->AzPlR;
}

// ---- Module queries ----

bool TSubArray::IsValidModule() const { return !NomFPann.empty() && PVModule && PVModule->IsValidModel(); }

bool TSubArray::HasSpectralCorr() const { return PVModule && ((PVModule->Calcul >> kPVMSpectralCorr) & 1u) != 0; }

// Gives model, width and length separated by semicolons, the field order that IsEqualModSize reads
// back. Without commercial data the model is empty but the sizes keep their places, as in
// ";1.046;1.690"; without a module the whole text is empty.
std::string TSubArray::GetPVModSizeStr() const {
  if (!PVModule) return {};
  const std::string model = PVModule->Commercial ? PVModule->Commercial->Model : std::string();
  return model + ";" + ReStrN(PVModule->LargEff(), 3) + ";" + ReStrN(PVModule->LongEff(), 3);
}

// Tells whether two inputs would give the same simulation result, so that one can stand for both.
// The test is about equal strings or equal power limits, then orientation, then shading.
bool TSubArray::IsEqualSimul(int32_t aNoMPPTSelf, int32_t aNoMPPTExt, double aFactOmbre) const {
  bool equal;
  if (IsHuawei()) {
    // PNomAC_MPPTLow stands for the first input here, so it must already hold that input's limit
    // when this is called; aNoMPPTSelf only appears in the log.
    const double pNomExt = GetPNomAC_MPPTHuawei(aNoMPPTExt, 0);
    equal = std::fabs(pNomExt - PNomAC_MPPTLow) <= 0.01;
    if (DetailTrace)
      WriteLogMsg("aNoMPPTSelf = " + std::to_string(aNoMPPTSelf) + ", aNoMPPTExt = " + std::to_string(aNoMPPTExt) +
                      ", PNomAC_MPPTLow = " + ReStrN(PNomAC_MPPTLow, 3) + ", lPNomExt = " + ReStrN(pNomExt, 3) +
                      ", IsEqual = " + (equal ? "True" : "False"),
                  "TSubArray", "IsEqualSimul", ltTst);
  } else {
    const bool multi = UsesMultiMPPT();
    equal = NStringPerInverter(aNoMPPTSelf, multi, isAlternate) == NStringPerInverter(aNoMPPTExt, multi, isAlternate);
  }
  // In a mixed-orientation sub-array equal string counts are not enough: both inputs must have the
  // same orientation number, at most 10, and the mixing must not apply to all inverters.
  if (equal && IsMixedOrientation()) {
    const int32_t self = NoOrientInverter(aNoMPPTSelf);
    equal = !UsesMixedOrient_AllInverters() && self <= 10 && self == NoOrientInverter(aNoMPPTExt);
  }
  if (equal) {
    // With shading computed from the module layout, inputs wired alike can be shaded differently,
    // so above a factor of 0.005 none stands for another.
    const TArrayVariantLinks* v = VariantLinks();
    if (v != nullptr && v->SimulatesModLayoutShading() && aFactOmbre > 0.005) equal = false;
  }
  return equal;
}

// Returns how many inputs this one represents, itself included, and marks them in aSimulated with
// aNoSimul. With 3, 2, 3 and 2 strings, the call for input 1 marks 1 and 3 and returns 2, and the
// call for input 2 marks 2 and 4.
int32_t TSubArray::GetNIdenticalMPPT(int32_t aNoMPPT, int32_t aNoSimul, double aFactOmbre,
                                     std::vector<int32_t>& aSimulated) const {
  const TArrayVariantLinks* v = VariantLinks();
  // The answer is 1, with nothing marked, when the optimized simulation is off or the input number
  // is outside the list; each input then counts for itself.
  if (v == nullptr || !v->UsesOptimizedSimul() || aSimulated.empty()) return 1;
  const int32_t n = static_cast<int32_t>(aSimulated.size());
  if (aNoMPPT < 1 || aNoMPPT > n) return 1;
  aSimulated[static_cast<size_t>(aNoMPPT - 1)] = aNoSimul;
  int32_t count = 0;
  // Only later inputs are searched, so calls have to go in rising order, leaving out inputs that
  // an earlier call marked; otherwise an input would be counted twice.
  for (int32_t k = aNoMPPT + 1; k <= n; ++k) {
    if (!IsEqualSimul(aNoMPPT, k, aFactOmbre)) continue;
    aSimulated[static_cast<size_t>(k - 1)] = aNoSimul;
    ++count;
  }
  return 1 + count;
}

// ---- What its components read ----

const TPVModule::TProjectDesign* TSubArray::ProjectDesign() const {
  // The result points to fDesign, a member refilled at each call: it lives as long as the
  // sub-array, and a caller must not delete it or expect it to keep old values after the next
  // call. Null means no project.
  const auto* prj = dynamic_cast<const TProjet*>(ProjectParent());
  if (prj == nullptr) return nullptr;
  fDesign.DesignTempMin = prj->DesignTempMin;
  fDesign.TempOperMin = prj->TempOperMin;
  fDesign.TempOper = prj->TempOper;
  fDesign.TempOperMax = prj->TempOperMax;
  return &fDesign;
}

// Highest open-circuit voltage, taken at the lowest temperature, where a module's voltage peaks.
// With 50 V per module and 20 in series the string gives 1000 V; 0 means that no valid module is
// chosen.
double TSubArray::VAbsMaxArray(bool aAtOptInput) const {
  if (!IsValidModule()) return 0;
  // Below -100 the module takes the lowest design temperature of the project (of the hidden parameters).
  const double voc = PVModule->Voc_TMin(-1000, ProjectDesign());
  if (!aAtOptInput) return NModSerie * voc;
  // This optimizer type works on the part of a module behind one bypass diode: 48 V and three
  // diodes give 16 V. The max avoids a division by zero when no diode is stated.
  if (OptimizerType == opMaxim) return voc / std::max(PVModule->NDiode, 1);
  const int32_t n = OptimizerType == opAmptStr ? OptIN_NModSerieEff(0, 2) : OptIN_NModSerie;
  return std::max(n, 1) * voc;
}

// bRatio is cleared first, so it is defined even when the answer is false. False covers a missing
// list as well as a value that is not positive.
bool TSubArray::SEPNomRatioMax(double& bRatio) const {
  bRatio = 0;
  const TMainArray* a = MainArray();
  if (a == nullptr || !a->SEInverterList) return false;
  bRatio = a->SEInverterList->SEPNomRatioMax(NoSubArray());
  return bRatio > 0;
}

// Follows the same contract as SEPNomRatioMax: 0 and false when no positive reference power is
// available.
bool TSubArray::SEPNomOptRef(double& aPNomW) const {
  aPNomW = 0;
  const TMainArray* a = MainArray();
  if (a == nullptr || !a->SEInverterList) return false;
  aPNomW = a->SEInverterList->SEPNomOptRef(NoSubArray());
  return aPNomW > 0;
}

// Identity goes by file name, so two modules from the same file count as identical even if one was
// edited in memory. A missing sub-array or module gives false.
bool TSubArray::HasIdenticalModule(int32_t aNoSsChamp) const {
  const TMainArray* a = MainArray();
  const TSubArray* o = a != nullptr ? a->SubArray(aNoSsChamp) : nullptr;
  return o != nullptr && PVModule && o->PVModule && SameStrOpt(PVModule->NomF, o->PVModule->NomF, 7);
}

bool TSubArray::HasIdenticalInverter(int32_t aNoSsChamp) const {
  // The comparison applies to grid-connected systems only; any other type gives false whatever the
  // files are.
  if (SystemType() != stGrid) return false;
  const TMainArray* a = MainArray();
  const TSubArray* o = a != nullptr ? a->SubArray(aNoSsChamp) : nullptr;
  return o != nullptr && Inverter && o->Inverter && SameStrOpt(Inverter->NomF, o->Inverter->NomF, 7);
}

// Two sub-arrays without a transformer are not equal here, whereas IsEqualLosses sees no
// difference between them: the question is whether both have the same transformer.
bool TSubArray::IsEqualMVTransfo(const TSubArray& aSubArrayExt) const {
  const TSubArray& o = aSubArrayExt;
  if (IsMVTransfoDefined() != o.IsMVTransfoDefined() || !IsMVTransfoDefined()) return false;
  const TMainArray* a = MainArray();
  auto near = [](double x, double y, double tol) { return std::fabs(x - y) <= tol; };
  // With data sheets in use only their three figures decide, and the fractions are not looked at.
  if (a != nullptr && a->IsMVTrfFromDataSheets())
    return near(MVTrfDSNomPower, o.MVTrfDSNomPower, 1) && near(MVTrfDSIronLoss, o.MVTrfDSIronLoss, 1e-4) &&
           near(MVTrfDSCopperLoss, o.MVTrfDSCopperLoss, 1e-4);
  return near(MVTrfIronLossFrac, o.MVTrfIronLossFrac, 1e-4) && near(MVTrfResLossFrac, o.MVTrfResLossFrac, 1e-4);
}


const TStorageSystemView* TSubArray::StorageSystem() const {
  return StorageSystemViewOf(SystemeParent());
}

// Lets code that knows only the type code pvSubArray create a sub-array, so it has to run before
// any object of this type is created through the registry.
void RegisterSubArrayClass() {
  RegisterObjPVClass(pvSubArray, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TSubArray>(); });
}

}  // namespace tarvik
