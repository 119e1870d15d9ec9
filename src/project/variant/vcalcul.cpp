/*
 * Builds, copies, compares and takes down a variant, and answers questions about it for the code
 * that sees it through its link interfaces. The constructor settles the project first, then
 * CreateOwned makes the owned objects, which point back to the variant; FreeInstanceTVC releases
 * them before the members and bases go. CopyInst copies the contents object by object, then turns
 * parent links from the source to the receiver and settles the controllers again. IsEqual walks
 * much the same parts and reports differences as bits. The many short getters read the owned
 * objects at each call and give a neutral value when one is absent.
 */
#include "project/variant/vcalcul.h"
#include "project/modulelayout/module_layout.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "components/converters/grid_inverter.h"
#include "components/storage/sa_controller.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "components/pv_module/pv_module.h"
#include "project/array_yield/clear_day.h"
#include "project/batch/batch_simul.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/project/p50_p90.h"
#include "project/project/project.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/compare_mes.h"
#include "project/variant/en_incidente.h"
#include "project/variant/variant_storage_views.h"
#include "project/variant/vcalcul_mes.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/core/ui_bridge.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// Only elements 1 to 5 decide; a difference in any other element of the dates does not count.
bool SameDate5(const TDate& a, const TDate& b) {
  for (int i = 1; i <= 5; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

// The two adapters receive the variant before it is fully built. That works because their
// constructors only store the reference; they must not call the variant there.
TVCalcul::TVCalcul(std::shared_ptr<TProjet> aProjet)
    : TVCalculLinks(pvVCalcul, nullptr),
      fStorageViews(std::make_unique<TVariantStorageViews>(*this)),
      fNeedsContext(std::make_unique<TVariantNeedsContext>(*this)) {
  // Runs before the project and the owned objects exist, so InitInst may set plain values but must
  // not count on Systeme, UserNeeds or the array.
  InitInst();
  Projet = std::move(aProjet);
  // Without a given project the variant joins the current one. If there is none either, the new
  // project is also made current, so that the next variant built this way shares it.
  if (!Projet) {
    Projet = CurrentProject();
    if (!Projet) {
      Projet = std::make_shared<TProjet>(false);
      SetCurrentProject(Projet);
    }
  }
  CreateOwned();
}

// Needs Projet to be settled already: the simulation dates come from its meteo file and LinkPlane
// takes its transposition model.
void TVCalcul::CreateOwned() {
  SiteSimul = std::make_unique<TGeoSite>(this);
  MeteoSimul = std::make_unique<TMeteo>();
  MeteoSimul->SetParentObj(this);
  MeteoSimul->ReadData = false;
  if (Projet && Projet->MeteoPrj) {
    DateDebS = Projet->MeteoPrj->DateDebF;
    DateFinS = Projet->MeteoPrj->DateFinF;
  } else {
    // The generic year 1990, first to last hour.
    DateDebS = TDate{90, 1, 1, 0, 0, 0};
    DateFinS = TDate{90, 12, 31, 23, 0, 0};
  }
  fLegacyEnIncidente = std::make_unique<TEnIncidente>(this);
  Horizon = std::make_unique<TStoredHorizon>(this);
  fMainArray = std::make_unique<TMainArray>(this);
  // A new array holds one sub-array to define, as the array keeps at least one once it is edited or copied.
  fMainArray->EnsureFirstSubArray();
  Systeme = std::make_unique<TSysteme>(this);
  ModuleLayout = std::make_unique<TModuleLayout>(this);
  // The needs receive a plain pointer to the context the variant owns, so the context has to live
  // longer than they do. FreeInstanceTVC ensures it by releasing UserNeeds while the variant's
  // members still stand.
  UserNeeds = std::make_unique<TUserNeeds>(this, fNeedsContext.get());
  P50_P90 = std::make_unique<TP50_P90>(this);
  VarList = std::make_unique<TVarSimulList>(this);
  LinkPlane();
  // A new variant starts with exactly one orientation group, a fixed plane at its default values.
  Orientations.clear();
  TOrientGroup g;
  TPlanCapteurs fixed;
  fixed.FieldType = ftFixedPlane;
  fixed.SetDefaultValues();
  fixed.ToOrientParams(0, g.Params);
  g.SetDefaultName();
  Orientations.push_back(std::move(g));
}

// Called after the plane has been created and again after it has been copied, since a copied plane
// has to answer to this variant. The transposition model comes from this variant's project, and
// stays as it was when there is no project.
void TVCalcul::LinkPlane() {
  if (fLegacyEnIncidente && fLegacyEnIncidente->PlanCapteurs) {
    fLegacyEnIncidente->PlanCapteurs->SetOwner(this);
    if (Projet) fLegacyEnIncidente->PlanCapteurs->TranspositionAlgorithm = Projet->TranspositionAlgorithm;
  }
}

// Bit 256 of the options asks for the batch settings as well. They are kept as an unread block,
// parsed here into a temporary; a block with a fatal read error is left out of the text.
std::string TVCalcul::DisplayStr(int aOptions) const {
  std::string out = "VCalcul " + NomF;
  if ((aOptions & 256) != 0 && !BatchSimul.IsEmpty()) {
    TBatchSimul batch;
    if (batch.ReadBlock(BatchSimul).HasNoFatalError()) out += "\r\n" + batch.DisplayStr(256);
  }
  return out;
}

// The variant takes the project's file name with its extension replaced by that of the variant
// type. Without a named project the general rule of the base class applies.
std::string TVCalcul::NewNomF() const {
  if (!Projet || Projet->NomF.empty()) return TObjPV::NewNomF();
  return NomFichSansExt(Projet->NomF) + ObjPVTypeExt(ObjPVType, true);
}

// A new owned object needs its own step name set before its release, or a failure would be
// reported under the name of the step before it.
void TVCalcul::FreeInstanceTVC() {
  // Each step by the name its failure is reported under; the owned objects point back to the variant, so they go
  // before the variant's bases.
  const char* step = "Datetest";
  try {
    DateTest.clear();
    step = "Valtest";
    // Empties each list but keeps the number of lists.
    for (std::vector<double>& v : ValTest) v.clear();
    NMesTest = 0;
    step = "NSimErrorList";
    NSimErrorList.reset();
    step = "VarList";
    VarList.reset();
    step = "ResultsInfos";
    ResultsInfos.clear();
    step = "AgeingResult";
    AgingTool = {};
    step = "BatchSimul";
    BatchSimul = {};
    step = "ResultExport";
    ResultExport.reset();
    step = "SimulFich";
    SimulFich = {};
    step = "SimulPlot";
    SimulPlots = {};
    step = "CarbonBalance";
    CarbonBalance = {};
    step = "P50_P90";
    P50_P90.reset();
    step = "EcoEvaluation";
    EcoEvaluation = {};
    step = "OptimizationTool";
    OptimizationScans = {};
    step = "RAZFacteursDiffus";
    RAZFacteursDiffus();
    step = "GridStorage";
    GridStorage.reset();
    step = "UserNeeds";
    UserNeeds.reset();
    step = "ModuleLayout";
    ModuleLayout.reset();
    step = "Ombrage";
    ShdScene.reset();
    step = "Systeme";
    Systeme.reset();
    step = "ChampPV";
    fMainArray.reset();
    step = "Horizon";
    Horizon.reset();
    step = "EnIncidente";
    fLegacyEnIncidente.reset();
    step = "Orientations";
    Orientations.clear();
    step = "SiteSimul";
    SiteSimul.reset();
    step = "MeteoSimul";
    MeteoSimul.reset();
    step = "userTextNotebook";
    UserTextNotebook.clear();
  } catch (...) {
    const std::string text = "File " + NomF + "\r\nError when destroying " + step;
    WriteLogMsg(text, "TVCalcul", "FreeInstanceTVC", ltErr);
    (void)ShowWarning(text, "TVCalcul.FreeInstanceTVC");
    // Passed on after logging, so a direct caller learns that the release stopped part way: the
    // objects of the later steps are still held.
    throw;
  }
}

TVCalcul::~TVCalcul() {
  // A destructor cannot pass an exception on without ending the program: the failure has been logged and shown
  // with its step by FreeInstanceTVC, and the rest of the variant goes all the same.
  try {
    FreeInstanceTVC();
  } catch (...) {
  }
  WriteLogMsg("Destroys VCalcul = " + PointerToStr(this) + ", NomF = " + NomF, "TVCalcul", "Destroy", ltNorm);
}

// The new variant shares this one's project but holds default values; copying the contents is left
// to CopyInst.
std::unique_ptr<TTaggedObject> TVCalcul::NewInstance() const { return std::make_unique<TVCalcul>(Projet); }

void TVCalcul::InitInst(int aOptions) {
  TObjPV::InitInst(aOptions);
  NoVCalcul = -1;
  DoFullRead = true;
  DateCalcul = kDefaultDate;
  VersionSimul = TVersion{};
  SimulMessages = 0;
  SimDuration = 0;
  TestModele = 0;
  NoSimulPlot = 2;
  NSimulValHor = 0;
  ReportOptions = 0;
  SystemKindCustom = false;
  SystemKindString.clear();
  CoverPageCustomVCName = false;
  CoverPageVCNameText.clear();
  WriteNotesOnReport = false;
  NotesNeedsSaving = false;
  PRCorrTemp = false;
  TableCol_7 = TableCol_8 = TableCol_9 = TableCol_10 = viNone;
  VCPowerUnits = uikW;
  VCEnergyUnits = uikWh;
  TranspositionAlgorithm = trNone;
  ACLossesRef = lrSTC;
  PerezUsedInSimul = false;
  AlbedoSimul.fill(0.0);
  UserTextNotebook.clear();
  RAZFacteursDiffus();
}

// Both variants must still hold the objects made by CreateOwned, as most of them are used here
// without a test. The project is not copied: the receiver keeps its own. A source of another class
// leaves the receiver untouched.
void TVCalcul::CopyInst(const TObjPV& aSource) {
  const auto* src = dynamic_cast<const TVCalcul*>(&aSource);
  if (src == nullptr) return;
  // Read before the base class copies its part, so that the receiver's own flag decides. When bit
  // 9 is set, the receiver keeps its batch settings.
  const bool copyBatch = !GetModifBit(9);
  TObjPV::CopyInst(aSource);
  // The copy belongs to no parent until its caller gives it one.
  SetParentObj(nullptr);
  NoVCalcul = src->NoVCalcul;
  DateDebS = src->DateDebS;
  DateFinS = src->DateFinS;
  NSimulValHor = src->NSimulValHor;
  DateCalcul = src->DateCalcul;
  DateDebSPrev = src->DateDebSPrev;
  DateFinSPrev = src->DateFinSPrev;
  ReportOptions = src->ReportOptions;
  CoverPageCustomVCName = src->CoverPageCustomVCName;
  CoverPageVCNameText = src->CoverPageVCNameText;
  UserTextNotebook = src->UserTextNotebook;
  WriteNotesOnReport = src->WriteNotesOnReport;
  SystemKindCustom = src->SystemKindCustom;
  SystemKindString = src->SystemKindString;
  AlbedoSimul = src->AlbedoSimul;
  PRCorrTemp = src->PRCorrTemp;
  TableCol_7 = src->TableCol_7;
  TableCol_8 = src->TableCol_8;
  TableCol_9 = src->TableCol_9;
  TableCol_10 = src->TableCol_10;
  VCPowerUnits = src->VCPowerUnits;
  VCEnergyUnits = src->VCEnergyUnits;
  VEStatus = src->VEStatus;

  fLegacyEnIncidente->CopyInst(*src->fLegacyEnIncidente);
  Horizon->CopyInst(*src->Horizon);
  // The scene is held by its base type, so the copy is created from the source's type code and
  // then filled. If that type cannot be created, the receiver ends with no scene rather than with
  // its old one.
  ShdScene.reset();
  if (src->ShdScene) {
    std::unique_ptr<TObjPV> copy;
    if (CreateObjPVOfType(src->ShdScene->ObjPVType, copy).HasNoFatalError() && copy) {
      copy->CopyInst(*src->ShdScene);
      ShdScene = std::move(copy);
    }
  }
  fMainArray->CopyInst(*src->fMainArray);
  // The transformer fractions as stored (at their reference) go with the copy, or a saved copy would lose them.
  fMainArray->MVTrfIronLossFrac_STC = src->fMainArray->MVTrfIronLossFrac_STC;
  fMainArray->MVTrfResLossFrac_STC = src->fMainArray->MVTrfResLossFrac_STC;
  // Bounded by both counts, so neither array is read past its last sub-array should the copy end
  // with a different number.
  for (int32_t i = 1; i <= fMainArray->NSubArrays() && i <= src->fMainArray->NSubArrays(); ++i) {
    fMainArray->SubArray(i)->MVTrfIronLossFrac_STC = src->fMainArray->SubArray(i)->MVTrfIronLossFrac_STC;
    fMainArray->SubArray(i)->MVTrfResLossFrac_STC = src->fMainArray->SubArray(i)->MVTrfResLossFrac_STC;
  }
  Systeme->CopyInst(*src->Systeme);
  UserNeeds->CopyInst(*src->UserNeeds);
  ModuleLayout->CopyInst(*src->ModuleLayout);
  P50_P90->CopyInst(src->P50_P90.get());
  VarList->CopyInst(src->VarList.get());
  ResultsInfos = src->ResultsInfos;
  Orientations = src->Orientations;
  UnknownTags = src->UnknownTags;

  // Parents: the receiver's objects belong to the receiver when the source's belonged to the source.
  auto reparent = [&](TObjPV* own, const TObjPV* theirs) {
    if (theirs->GetParentObj() == src) own->SetParentObj(this);
  };
  reparent(fLegacyEnIncidente.get(), src->fLegacyEnIncidente.get());
  reparent(Horizon.get(), src->Horizon.get());
  reparent(fMainArray.get(), src->fMainArray.get());
  reparent(Systeme.get(), src->Systeme.get());
  reparent(UserNeeds.get(), src->UserNeeds.get());
  reparent(ModuleLayout.get(), src->ModuleLayout.get());
  if (ShdScene) reparent(ShdScene.get(), src->ShdScene.get());
  // The copied P50/P90 settings and result list read the system and array through their parent: a run on the
  // copy must read the copy's.
  if (P50_P90->ParentObj == src) P50_P90->ParentObj = this;
  // The list knows its variant by the TVarOwnerContext base, so the source is compared as that
  // base.
  if (VarList->Parent == static_cast<const TVarOwnerContext*>(src)) VarList->Parent = this;
  // Has to follow the copy of the plane, which would otherwise keep whatever owner and
  // transposition model the copy gave it.
  LinkPlane();
  // The copied controllers point to no battery and hold the source's transfers: the receiver's system settles
  // them again (its battery, thresholds and currents; its pumps).
  SystemToControllers(Systeme->SystemType);

  // Grid storage is optional: the receiver's is dropped first, so a source without one leaves none
  // behind. When there is one, its parent is this variant, whatever the source's was.
  GridStorage.reset();
  if (src->GridStorage) {
    GridStorage = std::make_unique<TGridStorage>(this);
    GridStorage->CopyInst(*src->GridStorage);
    GridStorage->SetParentObj(this);
  }
  EcoEvaluation = src->EcoEvaluation;
  // The ageing tool is kept as the block it was read from: it builds its ageing array only when the tool runs,
  // so a copy has no array of its own whose address a log line could give beside the variant's.
  AgingTool = src->AgingTool;
  CarbonBalance = src->CarbonBalance;
  fEcoEvaluationSaved = src->fEcoEvaluationSaved;
  fCarbonBalanceSaved = src->fCarbonBalanceSaved;
  fAgingToolSaved = src->fAgingToolSaved;
  if (src->SiteSimul) {
    SiteSimul->CopyInst(*src->SiteSimul);
    if (src->SiteSimul->GetParentObj() == src) SiteSimul->SetParentObj(this);
  }
  if (src->MeteoSimul) {
    MeteoSimul->CopyInst(*src->MeteoSimul);
    if (src->MeteoSimul->GetParentObj() == src) MeteoSimul->SetParentObj(this);
  }
  // The receiver's own plots are cleared first, then replaced by the source's.
  SimulPlotsClearAll();
  SimulPlots = src->SimulPlots;
  SimulFich = src->SimulFich;
  if (copyBatch) {
    BatchSimul = src->BatchSimul;
    BatchActivated = src->BatchActivated;
  }
}

// Zero means equal; otherwise the set bits tell which parts differ, added to those of the base
// class. If only the horizon (bit 6) and the array (bit 7) differ, the bits added are 64 + 128 =
// 192. The bit numbers are the result's meaning for callers, so they should not be renumbered.
uint32_t TVCalcul::IsEqual(const TObjPV& aRef, uint32_t aCalculMask, bool aCompareComment) const {
  uint32_t r = TObjPV::IsEqual(aRef, aCalculMask, aCompareComment);
  const auto* ref = dynamic_cast<const TVCalcul*>(&aRef);
  // Another class cannot be compared further: bit 0 is set and the rest is skipped.
  if (ref == nullptr) return r | 1u;
  auto bit = [&r](int n, bool differ) {
    if (differ) r |= 1u << n;
  };
  bit(1, !SameDate5(DateDebS, ref->DateDebS) || !SameDate5(DateFinS, ref->DateFinS) ||
             NSimulValHor != ref->NSimulValHor || !SameDate5(DateCalcul, ref->DateCalcul));
  bit(2, ReportOptions != ref->ReportOptions || SystemKindCustom != ref->SystemKindCustom ||
             SystemKindString != ref->SystemKindString || TableCol_7 != ref->TableCol_7 ||
             TableCol_8 != ref->TableCol_8 || TableCol_9 != ref->TableCol_9 || TableCol_10 != ref->TableCol_10 ||
             VCPowerUnits != ref->VCPowerUnits || VCEnergyUnits != ref->VCEnergyUnits ||
             UserTextNotebook != ref->UserTextNotebook || WriteNotesOnReport != ref->WriteNotesOnReport);
  // For optional parts, absent on both sides is equal, absent on one side is a difference, and the
  // contents are compared only when both are there.
  bit(3, (SiteSimul == nullptr) != (ref->SiteSimul == nullptr) ||
             (SiteSimul && ref->SiteSimul && SiteSimul->isEqual(*ref->SiteSimul) != 0));
  bit(4, (MeteoSimul == nullptr) != (ref->MeteoSimul == nullptr) ||
             (MeteoSimul && ref->MeteoSimul && MeteoSimul->IsEqual(*ref->MeteoSimul, 0xFFFFFFFFu, false) != 0));
  // Two horizons that are both undefined count as equal whatever they still hold; their contents
  // are compared only when both are defined.
  const bool hrzDef = Horizon && Horizon->Horizon.IsDefined();
  const bool refHrzDef = ref->Horizon && ref->Horizon->Horizon.IsDefined();
  bit(6, (Horizon == nullptr) != (ref->Horizon == nullptr) || hrzDef != refHrzDef ||
             (hrzDef && refHrzDef && Horizon->IsEqual(*ref->Horizon) != 0));
  const uint32_t arrayDiff = fMainArray->IsEqual(*ref->fMainArray, 0xFFFFFFFFu, true);
  bit(7, arrayDiff != 0);
  WriteLogMsg("MainArray.IsEqual = " + HexStrLW(arrayDiff), "TVCalcul", "IsEqual M", ltDev);
  // For a pumping system bit 14 is taken out of the mask given to the system's comparison:
  // 0xFFFFBFFF instead of 0xFFFFFFFF.
  const uint32_t sysMask = GetSystemType() == stPumping ? ~(1u << 14) : 0xFFFFFFFFu;
  // Unlike the optional parts above, a missing system counts as a difference even when both
  // variants lack it. The user needs follow the same rule.
  bit(8, !Systeme || !ref->Systeme || Systeme->IsEqual(*ref->Systeme, sysMask, true) != 0);
  bit(9, bool(ShdScene) != bool(ref->ShdScene) || (ShdScene && ShdScene->IsEqual(*ref->ShdScene) != 0));
  bit(10, ModuleLayout->IsEqual(*ref->ModuleLayout, 0xFFFFFFFFu, true) != 0);
  bit(11, !UserNeeds || !ref->UserNeeds || UserNeeds->IsEqual(*ref->UserNeeds, 0xFFFFFFFFu, true) != 0);
  bit(20, (GridStorage == nullptr) != (ref->GridStorage == nullptr) ||
              (GridStorage && ref->GridStorage && GridStorage->IsEqual(*ref->GridStorage) != 0));
  bit(12, !(EcoEvaluation == ref->EcoEvaluation));
  bit(13, !(BatchSimul == ref->BatchSimul));
  bit(14, (P50_P90 == nullptr) != (ref->P50_P90 == nullptr) ||
              (P50_P90 && ref->P50_P90 && P50_P90->IsEqual(*ref->P50_P90, 0xFFFF) != 0));
  bit(15, !(CarbonBalance == ref->CarbonBalance));
  bit(17, !(SimulFich == ref->SimulFich));
  bit(18, !(SimulPlots == ref->SimulPlots));
  bit(19, (VarList == nullptr) != (ref->VarList == nullptr) ||
              (VarList && ref->VarList && VarList->IsEqual(ref->VarList.get()) != 0));
  // Groups are compared by position, so the same groups in another order differ. The size test
  // comes first and stops the loop from reading past the shorter list.
  bool orientDiffer = Orientations.size() != ref->Orientations.size();
  for (size_t i = 0; !orientDiffer && i < Orientations.size(); ++i)
    orientDiffer = Orientations[i].IsEqual(ref->Orientations[i]) != 0;
  bit(20, orientDiffer);
  return r;
}

// Each object is attached to the variant before it passes the link on to its own components, so
// the chain of parents is complete from the top down.
void TVCalcul::SetComponentsParentObj() {
  if (Systeme) {
    Systeme->SetParentObj(this);
    Systeme->SetComponentsParentObj();
  }
  if (fMainArray) {
    fMainArray->SetParentObj(this);
    fMainArray->SetComponentsParentObj();
  }
}

double TVCalcul::PNomArray() const { return fMainArray ? fMainArray->PNomPV(0, 0) : 0.0; }

TSystemPumpController* TVCalcul::PumpController() { return fStorageViews->PumpController(); }

int TVCalcul::NSubArrays() const { return fMainArray ? fMainArray->NSubArrays() : 0; }

// Filled in stages. An unknown sub-array gives the defaults; one without an inverter object still
// gives the file name and the count, so HasInverter has to be tested before the remaining values
// are used.
TSubArrayInverterInfo TVCalcul::SubArrayInverter(int aNoSubArray) const {
  TSubArrayInverterInfo info;
  const TSubArray* sa = fMainArray ? fMainArray->SubArray(aNoSubArray) : nullptr;
  if (sa == nullptr) return info;
  info.NomFInverter = sa->NomFInverter;
  // The total may be fractional and is rounded to the nearest whole number: 2.6 inverters give 3.
  info.NInverterTot = static_cast<int>(std::lround(sa->NInverterTot()));
  const TGridInverter* inv = sa->Inverter.get();
  if (inv == nullptr) return info;
  info.HasInverter = true;
  info.PNomInvAC = sa->PNomInvAC();
  // The auxiliaries, power-factor range and limitations of the inverter: the system's grid options read them.
  info.HasPowerFactor = inv->HasPowerFactor();
  info.TanPhiMin = inv->TanPhiMin;
  info.TanPhiMax = inv->TanPhiMax;
  info.AuxLoss = inv->Aux_Loss;
  info.AuxThresh = inv->Aux_Thresh;
  info.NightLoss = inv->Night_Loss;
  info.HasPnomOverload = inv->HasPnomOverload();
  info.HasTempLimitation = inv->HasTempLimitation();
  return info;
}

TMeteo* TVCalcul::GetMeteoPrj() const { return Projet ? Projet->MeteoPrj.get() : nullptr; }

namespace {
// Sub-arrays are numbered from 1. Those without an inverter are passed over, and the search ends
// at the first inverter that meets the test.
template <class F>
bool AnyInverter(const TMainArray* aArray, F aTest) {
  if (aArray == nullptr) return false;
  for (int32_t i = 1; i <= aArray->NSubArrays(); ++i) {
    const TSubArray* sa = aArray->SubArray(i);
    if (sa != nullptr && sa->Inverter && aTest(*sa->Inverter)) return true;
  }
  return false;
}
}  // namespace

// The small threshold keeps a rounding residue from counting as a loss. Systems not connected to
// the grid answer false whatever their inverters hold.
bool TVCalcul::HasAuxLosses() const {
  return GetSystemType() == stGrid &&
         AnyInverter(fMainArray.get(), [](const TGridInverter& aInv) { return aInv.Aux_Loss > 1e-9; });
}

bool TVCalcul::HasNightLosses() const {
  return GetSystemType() == stGrid &&
         AnyInverter(fMainArray.get(), [](const TGridInverter& aInv) { return aInv.Night_Loss > 1e-9; });
}

void TVCalcul::SpctCrrPossible(TErrorList* aErrorList) const {
  if (aErrorList == nullptr) return;
  // The variant's own project's meteo file: the desktop keeps no "current project" beside the open one.
  const TMeteo* m = GetMeteoPrj();
  // The current project serves only when the variant's own gives no meteo file.
  if (m == nullptr) {
    const std::shared_ptr<TProjet> prj = CurrentProject();
    m = prj ? prj->MeteoPrj.get() : nullptr;
  }
  const TVarSimulList* meteo = m != nullptr ? m->VarMeteo.get() : nullptr;
  tErrorRec r;
  // The order matters: viPrecWat is preferred, viRelHum is the second choice, and exactly one of
  // the three messages is added.
  if (meteo != nullptr && meteo->Contains(viPrecWat))
    r.SetError(eiSPC_PrecWatAvailable);
  else if (meteo != nullptr && meteo->Contains(viRelHum))
    r.SetError(eiSPC_RelHumAvailable);
  else
    r.SetError(ewSPC_PrecWatNotAvailable);
  aErrorList->Add(r);
  // A second message is added unless the array has exactly one module technology, so it also
  // appears when there is no array.
  if (!fMainArray || fMainArray->NModuleTech() != 1) {
    tErrorRec t;
    t.SetError(ewSPC_SeveralModuleTypes);
    aErrorList->Add(t);
  }
}

// Without an array the factor is 1, which leaves a power unchanged when multiplied.
double TVCalcul::CosPhiAver(int aMonth) const { return fMainArray ? fMainArray->CosPhiAver(aMonth) : 1.0; }

double TVCalcul::NeedsHour(const TDate& aDate) const { return UserNeeds ? UserNeeds->NeedsHour(aDate) : 0.0; }
bool TVCalcul::HasLoadType() const { return UserNeeds && static_cast<int>(UserNeeds->LoadType) != 0; }
bool TVCalcul::NeedsAreValid() const { return UserNeeds && UserNeeds->IsValidUserneeds(); }
double TVCalcul::NeedsPLoadAver() const { return UserNeeds ? UserNeeds->PLoadAver() : 0.0; }
double TVCalcul::NeedsPLoadMax() const { return UserNeeds ? UserNeeds->PLoadMax() : 0.0; }
// The water getters below go through this test before they touch WaterUse, which may be absent
// even when the user needs exist.
bool TVCalcul::HasWaterNeeds() const { return UserNeeds && UserNeeds->WaterUse != nullptr; }
// The yearly water volume as a mean day (m3/day).
double TVCalcul::WaterFlowAn() const { return HasWaterNeeds() ? UserNeeds->WaterUse->FlowValAn() / 365.0 : 0.0; }
// The static head of a month (bar), as its days see it.
double TVCalcul::WaterHeadMois(int aMonth) const {
  // Months run from 1 to 12; any other number gives 0 instead of building an impossible date.
  if (!HasWaterNeeds() || aMonth < 1 || aMonth > 12) return 0.0;
  return UserNeeds->WaterUse->HeadValJour(MakeTDate(90, aMonth, 15, 0, 0, 0));
}
double TVCalcul::WaterFlowValAn() const { return HasWaterNeeds() ? UserNeeds->WaterUse->FlowValAn() : 0.0; }
double TVCalcul::WaterHeadMoyAn() const { return HasWaterNeeds() ? UserNeeds->WaterUse->HeadMoyAn() : 0.0; }
double TVCalcul::PNomPV() const { return fMainArray ? fMainArray->PNomPV(0, 0) : 0.0; }
// The free function also returns an irradiance and a date, which are dropped here. Its name is
// written in full because the member of the same name hides it inside the class.
double TVCalcul::PMaxAC_ClearSky() const {
  if (!fMainArray || fMainArray->NSubArrays() == 0) return 0.0;
  double glob = 0;
  TDate date = kDefaultDate;
  return ::tarvik::PMaxAC_ClearSky(*fMainArray, glob, date);
}
double TVCalcul::Overload_ClearDay(double aPLimGrid, int aSeason) const {
  return fMainArray && fMainArray->NSubArrays() > 0 ? ::tarvik::Overload_ClearDay(*fMainArray, aPLimGrid, aSeason)
                                                    : 0.0;
}
// The effective sub-array is asked for only when the array has at least one; the neighbouring
// getters rely on the same test.
int TVCalcul::EffectiveSubArrayNModSerie() const {
  return fMainArray && fMainArray->NSubArrays() > 0 ? fMainArray->SubArrayEff()->NModSerie : 0;
}
int TVCalcul::EffectiveSubArrayNStringChEff() const {
  return fMainArray && fMainArray->NSubArrays() > 0 ? fMainArray->SubArrayEff()->NStringChEff : 0;
}
// Falls back to 1 where the two getters above fall back to 0.
int TVCalcul::SelectedSubArrayNInverter() const {
  return fMainArray && fMainArray->NSubArrays() > 0 ? fMainArray->SubArrayEff()->NInverter : 1;
}
// Numbers below 1 are taken as the first sub-array, so 0 may be passed for a variant with a single
// one.
TSAController* TVCalcul::Controller(int aNoSubArray) {
  TSubArray* sa = fMainArray ? fMainArray->SubArray(std::max(aNoSubArray, 1)) : nullptr;
  return sa != nullptr ? sa->Controller.get() : nullptr;
}
tSystemType TVCalcul::ArraySystemType() const { return fMainArray ? fMainArray->SystemType() : stNone; }
// The sub-array's own system type decides where the converter is: in the inverter for a grid
// system, in the controller for a battery or pumping system. The result is null for other types or
// when that device is missing.
const TConverter* TVCalcul::SubArrayConverter(int aNoSubArray) const {
  const TSubArray* sa = fMainArray ? fMainArray->SubArray(std::max(aNoSubArray, 1)) : nullptr;
  if (sa == nullptr) return nullptr;
  switch (sa->SystemType()) {
    case stGrid: return sa->Inverter ? sa->Inverter->Converter.get() : nullptr;
    case stBattery:
    case stPumping: return sa->Controller ? sa->Controller->Converter.get() : nullptr;
    default: return nullptr;
  }
}
int TVCalcul::SubArrayNUnits(int aNoSubArray) const {
  const TSubArray* sa = fMainArray ? fMainArray->SubArray(std::max(aNoSubArray, 1)) : nullptr;
  return sa != nullptr ? sa->NInverter : 0;
}
// Sub-array numbers start at 1, so 0 says that none is selected.
int TVCalcul::SelectedSubArrayNo() const {
  return fMainArray && fMainArray->NSubArrays() > 0 ? fMainArray->NoSubArrayEff() : 0;
}

bool TVCalcul::IsConcentrating() const { return fMainArray && fMainArray->IsConcentrating(); }

// The stored angles are in radians and are returned in degrees: 0.0087266 / 0.0174533 gives 0.5.
// On false both outputs keep their former values, so the caller must test the result.
bool TVCalcul::AcceptAngles(double& bFull, double& bNull) const {
  const int no = SelectedSubArrayNo();
  const TSubArray* sa = no > 0 ? fMainArray->SubArray(no) : nullptr;
  if (sa == nullptr || !sa->PVModule) return false;
  bFull = sa->PVModule->FullAcceptAngle / 0.017453292519943295;
  bNull = sa->PVModule->NullAcceptAngle / 0.017453292519943295;
  return true;
}

// The variant shares ownership of the project; the plain pointer does not extend its life.
TObjPV* TVCalcul::ProjetObj() const { return Projet.get(); }

TObjPV* TVCalcul::UserNeedsObj() const { return UserNeeds.get(); }

double TVCalcul::MeteoTimeShift() const { return MeteoSimul ? MeteoSimul->TimeShift : 0.0; }

const TArrayContext* TVCalcul::LinkMainArray() const { return fMainArray.get(); }
const TSystemContext* TVCalcul::LinkSystemContext() const { return Systeme ? &Systeme->VarContext() : nullptr; }

// Gives 0 on the equator, and 1 when there is no site. A latitude of -33.9 gives -1. Callers that
// need only two hemispheres have to settle the 0 themselves.
int8_t TVCalcul::SgnLat() const {
  if (!SiteSimul) return 1;
  const double lat = SiteSimul->Latitude;
  return lat > 0 ? 1 : (lat < 0 ? -1 : 0);
}

// The failure is logged and shown with the caller's name, then passed on, so the caller still has
// to handle it.
std::string TVCalcul::TestInstance(const std::string& aCaller) const {
  try {
    return TestInstanceText(aCaller);
  } catch (const std::exception& e) {
    WriteLogMsg("Call from " + aCaller + ", Self = " + PointerToStr(this) + "\r\n" + e.what(), "TVCalcul",
                "TestInstance", ltErr);
    ShowWarning(std::string("Call from ") + aCaller + "\r\n" + e.what(), "TVCalcul.TestInstance");
    throw;
  }
}

std::string TVCalcul::TestInstanceText(const std::string& aCaller) const {
  // The scene and the module layout must name the variant as their parent, and the layout's first table the
  // layout: each line gives the parent each one really holds, so that a wrong owner shows.
  auto parentOf = [](const TObjPV* aObj) { return PointerToStr(aObj != nullptr ? aObj->GetParentObj() : nullptr); };
  std::string text = "Call from " + aCaller + "\r\nVCalcul (Self) = " + PointerToStr(this) + ", Comment = " + Comment +
                     "\r\nOmbrage =      " + PointerToStr(ShdScene.get()) + ", ParentObj (= VCalcul) = " +
                     parentOf(ShdScene.get()) + "\r\nModuleLayout = " + PointerToStr(ModuleLayout.get()) +
                     ", ParentObj (= VCalcul) = " + parentOf(ModuleLayout.get());
  if (const TMLTable* t = ModuleLayout ? ModuleLayout->MLTable(1) : nullptr) {
    // The table that the first module names as its holder, to be set beside the table itself: the
    // two addresses in the text should agree. An empty table, or an empty first place, gives null.
    const TMLTable* holder = !t->Modules.empty() && t->Modules.front() ? t->Modules.front()->Table : nullptr;
    text += "\r\nMLTable(1) = " + PointerToStr(t) + ", MLTable(1).Modules.SubField = " + PointerToStr(holder) +
            ", MLTable(1).ParentObj (ModuleLayout) = " + parentOf(t);
  }
  WriteLogMsg(text, "TVCalcul", "TestInstance", ltDev);
  return text;
}

tSystemType TVCalcul::ProjectSystemType() const { return Projet ? Projet->GetSystemType() : stNone; }

namespace {
// One provider serves all variants. It is atomic because it may be set on one thread while a run
// reads it on another.
std::atomic<TVCalcul::TEcoBatteryPriceProvider> gEcoBatteryPriceProvider{nullptr};
}  // namespace

void TVCalcul::SetEcoBatteryPriceProvider(TEcoBatteryPriceProvider aProvider) { gEcoBatteryPriceProvider = aProvider; }

double TVCalcul::EcoBatteryUnitPrice() const {
  // Loaded once, so that the pointer tested is the pointer called even if the provider changes in
  // between.
  const TEcoBatteryPriceProvider f = gEcoBatteryPriceProvider.load();
  return f != nullptr && isEcoEvalDefined() && !EcoEvaluation.IsEmpty() ? f(*this) : 0.0;
}

bool TVCalcul::SimulPeriod(TDate& first, TDate& last) const {
  first = DateDebS;
  last = DateFinS;
  return true;
}

// The project's meteo file comes before the one of the simulation. A file without a start date, or
// whose end is not after its start, has no usable period: the result is false and both outputs
// stay as they were.
bool TVCalcul::MeteoPeriod(TDate& first, TDate& last) const {
  const TMeteo* m = GetMeteoPrj() != nullptr ? GetMeteoPrj() : MeteoSimul.get();
  if (m == nullptr || m->DateDebF == kDefaultDate || TDateHourDiff(m->DateFinF, m->DateDebF) <= 0) return false;
  first = m->DateDebF;
  last = m->DateFinF;
  return true;
}

// Points into the project, so it is valid only while that project lives.
const TGeoSite* TVCalcul::ProjectSite() const { return Projet ? &Projet->SitePrj : nullptr; }
const TObjPV* TVCalcul::OwnerMeteo() const { return MeteoSimul.get(); }
const TObjPV* TVCalcul::OwnerArray() const { return fMainArray.get(); }
const TObjPV* TVCalcul::OwnerScene() const { return ShdScene.get(); }

// The storage finders and the related classes are registered along with the variant, so one call
// at start-up is enough. The result tells only about the variant's own class. A variant made by
// this factory is given no project and takes the current one.
bool RegisterVCalculClass() {
  RegisterVariantStorageViews();
  RegisterEnIncidenteClass();
  RegisterCompareMesClass();
  RegisterVCalculMesClass();
  return RegisterObjPVClass(pvVCalcul, [] { return std::unique_ptr<TObjPV>(new TVCalcul()); });
}

}  // namespace tarvik
