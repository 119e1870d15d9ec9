// The variant's input checks: its check source, the driver before a run and the status records of the dashboard.
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array_yield/clear_day.h"
#include "project/array_yield/inverter_power.h"
#include "project/modulelayout/module_layout.h"
#include "project/project/p50_p90.h"
#include "project/project/project.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant/vcalcul_mes.h"
#include "project/variant_checks/energy_balances.h"
#include "project/variant_checks/variant_checks.h"
#include "simvars/var_simul_list.h"
#include "site/horizon.h"
#include "util/core/error_messages.h"
#include "util/core/texts.h"

namespace tarvik {

// Keeps a reference, not a copy: each method reads the variant as it stands at the moment of the
// call, so the variant must outlive this object. fScene stays null here, which makes Scene() turn
// to the variant's own.
TVCalculCheckSource::TVCalculCheckSource(TVCalcul& aVariant) : fVariant(aVariant) {}

// Only the address of aScene is kept. The caller remains its owner and must keep it alive as long
// as this source is used.
TVCalculCheckSource::TVCalculCheckSource(TVCalcul& aVariant, TVariantScene& aScene)
    : fVariant(aVariant), fScene(&aScene) {}

// Never returns null: the given scene comes first, then the variant's, then fNoScene, so callers
// need no test. fNoScene is mutable because this const method hands it out as a modifiable
// pointer, which is valid only while this source lives.
TVariantScene* TVCalculCheckSource::Scene() const {
  TVariantScene* s = fScene != nullptr ? fScene : fVariant.Scene();
  return s != nullptr ? s : &fNoScene;
}

const TPlanCapteurs* TVCalculCheckSource::CollectorPlane() const { return fVariant.GetPlanCapteurs(); }
tSystemType TVCalculCheckSource::SystemType() const { return fVariant.GetSystemType(); }
int TVCalculCheckSource::SgnLat() const { return fVariant.SgnLat(); }
// Null in two cases: the variant has no project, or its project holds no meteo.
const TMeteo* TVCalculCheckSource::ProjectMeteo() const {
  return fVariant.Projet ? fVariant.Projet->MeteoPrj.get() : nullptr;
}
// The variant's Horizon is a holder whose inner object is the one the checks read. The holder is
// tested first because the address of a member of a null holder would not itself be null.
THorizon* TVCalculCheckSource::Horizon() { return fVariant.Horizon ? &fVariant.Horizon->Horizon : nullptr; }
double TVCalculCheckSource::ModulesArea(int aNoOrient) const {
  const TMainArray* a = fVariant.GetMainArray();
  return a != nullptr ? a->ModulesArea(aNoOrient) : 0.0;
}
// The limits the user set on the variant's project take the place of the program's.
double TVCalculCheckSource::ProjectParam(TParamIdent aIdent, double aDefault) const {
  return ProjectParamVal(fVariant.Projet.get(), aIdent, aDefault);
}
bool TVCalculCheckSource::IsSimulationDone() const { return fVariant.isSimulationDone(); }
bool TVCalculCheckSource::HasValidResults() const { return fVariant.HasValidResults(); }
// Using a storage and having one are separate questions: this reads the variant's setting, while
// HasGridStorage looks for the object itself.
bool TVCalculCheckSource::UsesGridStorage() const { return fVariant.usesGridStorage(); }
bool TVCalculCheckSource::HasGridStorage() const { return fVariant.GridStorage != nullptr; }
bool TVCalculCheckSource::HasAgingTool() const { return !fVariant.AgingTool.IsEmpty(); }
// Acts on the variant itself through the reference, so a check that calls this changes the
// caller's variant.
void TVCalculCheckSource::DropAgingResults() { fVariant.DiscardAgingResults(); }
bool TVCalculCheckSource::HasEcoEvaluation() const {
  return fVariant.isEcoEvalDefined() && !fVariant.EcoEvaluation.IsEmpty();
}
TMainArray* TVCalculCheckSource::PVArray() { return fVariant.GetMainArray(); }
// The variant keeps ownership of what this and the similar getters return; the pointer is null
// when it holds no such object.
TSysteme* TVCalculCheckSource::System() { return fVariant.Systeme.get(); }
TUserNeeds* TVCalculCheckSource::Needs() { return fVariant.UserNeeds.get(); }
TModuleLayout* TVCalculCheckSource::ModuleLayout() { return fVariant.ModuleLayout.get(); }
tErrorRec TVCalculCheckSource::VerifMLConstruction(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  // The scene checked is the one in place of the variant's when given (the 3D editor's copy), else its own.
  auto* scene = fScene != nullptr ? dynamic_cast<TObjPV*>(fScene) : fVariant.ShdScene.get();
  if (!fVariant.ModuleLayout) return {};
  // A given scene that is not a TObjPV becomes null in the cast above and is not replaced by the
  // variant's own. The link belongs to this call and is freed on return; the layout was tested
  // before it because the next line dereferences it.
  const std::unique_ptr<TMLSceneLink> link = MakeMLSceneLink(scene);
  if (link) return link->VerifMLConstruction(*fVariant.ModuleLayout, aOptions, aErrCodeBeg);
  // A layout without a scene: the scene checks stop at their first; the table and module checks are asked for by
  // the layout editor alone, which opens only on a scene.
  tErrorRec r;
  // aErrCodeBeg is the code the checks start from: a caller starting at efMLC_Scene3DNotDefined or
  // beyond is past this check and gets the record as constructed, as does one without eoParam1.
  if (aOptions.Contains(eoParam1) && aErrCodeBeg < efMLC_Scene3DNotDefined) {
    r.SetError(efMLC_Scene3DNotDefined, aOptions);
    r.EContext = T("ModuleLayout", toCapital);
    r.EAdvice = GetErrorMessage(eiMLC_ValidScene3DRequired);
  }
  return r;
}
TGridStorage* TVCalculCheckSource::Storage() { return fVariant.GridStorage.get(); }
bool TVCalculCheckSource::IsMeasuredData() const { return fVariant.ObjPVType == pvVCalculMes; }
std::string TVCalculCheckSource::MeasuredDataName() const {
  // Goes by the object's class, whereas IsMeasuredData goes by its type code. A variant of another
  // class gives an empty name.
  const auto* mes = dynamic_cast<const TVCalculMes*>(&fVariant);
  return mes != nullptr ? mes->NomDataMes : std::string();
}
const TMeteo* TVCalculCheckSource::SimulMeteo() const { return fVariant.MeteoSimul.get(); }
bool TVCalculCheckSource::P50P90Defined() const { return fVariant.P50_P90 && fVariant.P50_P90->IsDefined(); }
TSystemKind TVCalculCheckSource::SystemKind() const { return fVariant.GetSystemKind(); }
// On false both dates are left untouched, so the caller must test the result before reading them.
bool TVCalculCheckSource::ResultPeriod(TDate& bFirst, TDate& bLast) const {
  if (!fVariant.VarList || fVariant.VarList->Count() == 0) return false;
  bFirst = fVariant.VarList->DateBeg;
  bLast = fVariant.VarList->DateEnd;
  return true;
}

tErrorRec TVCalculCheckSource::ResultBalance(int aNoBalance) const {
  TVarSimulList* list = fVariant.VarList.get();
  if (list == nullptr || list->Count() == 0) return {};
  TResultCheckContext ctx;
  ctx.SimulationDone = fVariant.isSimulationDone();
  ctx.SystemType = fVariant.GetSystemType();
  // Without a sub-array the context keeps its default array values, and the balance still runs.
  if (const TMainArray* a = fVariant.GetMainArray(); a != nullptr && a->NSubArrays() > 0) {
    ctx.PNomPV = a->PNomPV(0, 0);
    ctx.PNomRef = a->PNomRef();
    ctx.ModulesArea = a->ModulesArea(0);
    ctx.IsConcentrating = a->IsConcentrating();
    ctx.UsesBiFacial = a->UsesBiFacial();
    ctx.BifacialityFactorAver = ctx.UsesBiFacial ? a->BifacialityFactorAver() : 0.0;
    // The model is looked up whatever UsesBiFacial says, so HasBifacialModel can be true while the
    // average factor above stays 0.
    if (const TBifacialModel* m = a->BifacialModel(); m != nullptr) {
      ctx.HasBifacialModel = true;
      ctx.BifacialityFactor = m->BiFacialityFactor();
    }
    ctx.UsesOptimizer = a->UsesOptimizer();
    ctx.HasChampMixed = a->HasChampMixed();
  }
  // Set outside the array block, so these hold even for a variant without sub-arrays.
  ctx.UsesSelfConsumption = fVariant.UsesSelfConsumption();
  ctx.UsesGridStorage = fVariant.usesGridStorage();
  ctx.Strategy = fVariant.GetgsStrategy();
  ctx.Version = fVariant.GetVersion();
  // Numbers 0 to 4 each run one balance: 3, for example, runs EGridSystemBalance. Another number,
  // such as 5 or -1, gives the same empty record as a list without variables.
  switch (aNoBalance) {
    case 0: return GlobEffBalance(*list, ctx, 0);
    case 1: return EArrNomBalance(*list, ctx, 0);
    case 2: return EArrMPPBalance(*list, ctx, 0);
    case 3: return EGridSystemBalance(*list, ctx, 0);
    case 4: return ESASystemBalance(*list, ctx, 0);
    default: return {};
  }
}

double TVCalculCheckSource::ArrayPMaxAC_ClearSky() {
  TMainArray* a = fVariant.GetMainArray();
  if (a == nullptr || a->NSubArrays() == 0) return 0.0;
  // glob and date only serve the call's parameters; nothing reads them afterwards, and just the
  // power is returned.
  double glob = 0;
  TDate date = kDefaultDate;
  return PMaxAC_ClearSky(*a, glob, date);
}

double TVCalculCheckSource::ArrayPNomInvACEff(double aTemper, double aCosPhi) {
  const TMainArray* a = fVariant.GetMainArray();
  return a != nullptr ? PNomInvACEff(*a, aTemper, aCosPhi) : 0.0;
}

bool TVCalculCheckSource::VariantModifBit(int aBit) const { return fVariant.GetModifBit(aBit); }
// A line of a batch run: its tables are computed by the run when missing.
// The batch mode of the variant, or a line of a batch being run (its own copy, flagged by the batch run).
bool TVCalculCheckSource::IsBatchModeActivated() const {
  return fVariant.IsBatchModeActivated() || fVariant.isBatchUsed();
}

TPVModule::TProjectDesign TVCalculCheckSource::ProjectDesign() const {
  // The base class supplies the design temperatures when there is no project. The qualified name
  // is needed, since a plain call would come back to this override without end.
  if (!fVariant.Projet) return TVariantCheckSource::ProjectDesign();
  const TProjet& p = *fVariant.Projet;
  TPVModule::TProjectDesign d;
  d.DesignTempMin = p.DesignTempMin;
  d.TempOperMin = p.TempOperMin;
  d.TempOper = p.TempOper;
  d.TempOperMax = p.TempOperMax;
  return d;
}

// This and the methods below share one pattern: a source on this variant, with its own scene, then
// the checks built on it. The source is declared first so that it is destroyed last, after the
// checks that refer to it. Both vanish on return and only the error record is kept.
tErrorRec TVCalcul::VerifVCalcul(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  TVCalculCheckSource source(*this);
  TVariantChecks checks(source);
  return checks.VerifVCalcul(aOptions, aErrCodeBeg);
}

tErrorRec TVCalcul::VerifSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  TVCalculCheckSource source(*this);
  TVariantChecks checks(source);
  return checks.VerifSystem(aOptions, aErrCodeBeg);
}

tErrorRec TVCalcul::VerifGridSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  TVCalculCheckSource source(*this);
  TVariantChecks checks(source);
  return checks.VerifGridSystem(aOptions, aErrCodeBeg);
}

tErrorRec TVCalcul::VerifBatterySystem(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  TVCalculCheckSource source(*this);
  TVariantChecks checks(source);
  return checks.VerifBatterySystem(aOptions, aErrCodeBeg);
}

tErrorRec TVCalcul::VerifPumpingSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  TVCalculCheckSource source(*this);
  TVariantChecks checks(source);
  return checks.VerifPumpingSystem(aOptions, aErrCodeBeg);
}

tErrorRec TVCalcul::VerifShadings(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  TVCalculCheckSource source(*this);
  TVariantChecks checks(source);
  return checks.VerifShadings(aOptions, aErrCodeBeg);
}

// Takes no starting error code, unlike the checks around it, so a caller cannot ask it to resume
// from a given one.
tErrorRec TVCalcul::VerifLosses(tErrOptions aOptions) {
  TVCalculCheckSource source(*this);
  TVariantChecks checks(source);
  return checks.VerifLosses(aOptions);
}

tErrorRec TVCalcul::VerifAreas(tErrOptions aOptions, TErrorCode aErrCodeBeg, int aNoOrient) {
  TVCalculCheckSource source(*this);
  TVariantChecks checks(source);
  return checks.VerifAreas(aOptions, aErrCodeBeg, aNoOrient);
}

tErrorRec TVCalcul::SetAllVEStatus() {
  TVCalculCheckSource source(*this);
  TVariantChecks checks(source);
  // Must come before the copy below, which reads the statuses this call leaves in the local checks
  // object.
  const tErrorRec r = checks.SetAllVEStatus();
  // The smaller of the two counts bounds the loop, so neither array is overrun. With counts of 10
  // and 8, say, entries 0 to 7 would be copied and the variant's last two would keep their earlier
  // values.
  for (int i = 0; i < kVEStatusCount && i < kCheckAreaCount; ++i) VEStatus[static_cast<size_t>(i)] = checks.VEStatus[static_cast<size_t>(i)];
  // Returned after the copy, so the variant's statuses are updated even when the record carries an
  // error.
  return r;
}

tErrorRec TVCalcul::VerifSimulResults() {
  TVCalculCheckSource source(*this);
  TVariantChecks checks(source);
  return checks.VerifSimulResults({});
}

}  // namespace tarvik
