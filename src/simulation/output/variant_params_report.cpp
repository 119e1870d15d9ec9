/*
 * Puts together the report pages that describe a variant, by calling the block builders of its
 * parts in a fixed order under one parent block. Small helpers turn a missing system, plane or
 * needs object into an empty text, a null pointer or no block, so the page functions can run on an
 * incomplete variant. Pumping systems have their own forms of the parameter and characteristics
 * pages, which share the plane, horizon and shading steps with the general ones. The order of the
 * calls is the order of the blocks on the page.
 */
#include "simulation/output/variant_params_report.h"

#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pumping/pump_controller_report.h"
#include "project/array/main_array.h"
#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_report.h"
#include "project/array/sub_array.h"
#include "project/array_report/array_report.h"
#include "project/needs/needs_report.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/orientation/orientation_report.h"
#include "project/system/system.h"
#include "project/system/system_report.h"
#include "project/variant/vcalcul.h"
#include "simulation/output/system_report.h"
#include "site/horizon.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

using enum TPrintOption;

// The result borrows pointers to objects the variant owns, so it must not be kept after the
// variant is gone or has had those objects replaced.
TSystemReportInputs InputsOf(TVCalcul& v) {
  TSystemReportInputs in;
  in.SystemKind = v.Systeme ? v.Systeme->SystemType : stNone;
  in.Array = v.GetMainArray();
  in.Systeme = v.Systeme.get();
  // A horizon switched off is reported as none: the run does not see it.
  in.Horizon = v.Horizon && v.Horizon->Horizon.InUse() ? &v.Horizon->Horizon : nullptr;
  in.GridStorage = v.GridStorage.get();
  in.UsesGridStorage = v.usesGridStorage();
  return in;
}

tSystemType KindOf(const TVCalcul& v) { return v.Systeme ? v.Systeme->SystemType : stNone; }

// Without a system the label is empty; the callers still add their block, so the page keeps its
// structure.
std::string SystemTypeLabel(const TVCalcul& v) { return v.Systeme ? v.Systeme->SystemTypeLStr(0) : std::string(); }

std::string PumpingLayoutLabel(const TVCalcul& v) {
  return v.Systeme ? PmpSystLayoutText(v.Systeme->PmpSystLayout) : std::string();
}

void AddPlane(const TVCalcul& v, const TPrintOptions& aOpt, TReportBlockContent& p) {
  if (const TPlanCapteurs* plane = v.GetPlanCapteurs()) p.Children.push_back(OrientationReportSection(*plane, aOpt));
}

void AddNeeds(TVCalcul& v, const TPrintOptions& aOpt, TReportBlockContent& p) {
  if (v.UserNeeds) p.Children.push_back(NeedsReportContent(*v.UserNeeds, aOpt));
}

// Takes a fraction, not a percentage: 0.4 gives 40.
std::string PercentText(double aFraction, int aDecimals) { return ReStr(aFraction * 100, 0, aDecimals); }

}  // namespace

void PrintShadings(tSystemType aKind, const TSceneReportFacts& s, const TPlanCapteurs* aPlane,
                   TReportBlockContent& p) {
  if (!s.Exists) return;
  // These two kinds look at the linear flag alone: a scene marked for module strings but not as
  // linear gives no block.
  if ((aKind == stBattery || aKind == stPumping) && !s.Linear) return;
  TReportBlockContent& b = p.AddChild(T("NearShadings", toCapital), "ShdSceneSummary");
  const std::string mode = T(s.CalculSimul ? "ShdCalcModeSlow" : "ShdCalcModeFast");
  const std::string percent = TUnits::UName(uiPCent);
  // The first matching case wins, so a scene with both the layout and the strings flags set is
  // described by its layout.
  if (s.ModLayout) {
    b.AddLine(T("DetailedElecCalc", toCapital));
    b.AddLine(T("AccToModuleLayout") + " : " + mode);
  } else if (s.Modules) {
    b.AddLine(T("AccordingToStrings", toCapital) + " : " + mode);
    b.AddLine(T("ElectricalEffect"), PercentText(s.FracOmbreMod, 0), percent);
    // The lines of b are complete before the sibling is added, because adding it may move b.
    if (s.HasThinObjects) {
      // A sibling of the shading block.
      TReportBlockContent& thin = p.AddChild(T("ShadingsThinObjects"), "ShdSceneThinObj");
      thin.AddLine(T("AccordingToStrings", toCapital) + " : " + mode);
      thin.AddLine(T("ElectricalEffect"), PercentText(s.FracOmbreThin, 0), percent);
    }
  } else if (s.Linear) {
    b.AddLine(T("LinearShadings") + " : " + mode);
  } else if (aPlane != nullptr && (aPlane->FieldType == ftSheds || aPlane->FieldType == ftSunShields)) {
    b.AddLine(T("MutualShadingsOfSheds"));
    // One bit of a mask, tested on its own as other bits may be set with it. No fraction is at
    // hand in this case, so the line has no value.
    if ((aPlane->Calcul & kPCShedsElec) != 0) b.AddLine(T("ElectricalEffect"));
  } else {
    b.AddLine(T("NoShadings"));
  }
  // The blocks added above may have moved the shading block: it is found again by its name.
  TReportBlockContent* shading = nullptr;
  // The loop runs on after a match, so the last block of that name is taken: the one added above,
  // even if the parent already held another. It is there on every path that gets this far, which
  // is why the pointer is used below without a null test.
  for (TReportBlockContent& c : p.Children)
    if (c.Name == "ShdSceneSummary") shading = &c;
  if (s.UsesPartialShadingsFactor)
    shading->AddChild(T("PartialShadings"), "ShdScenePartialShd")
        .AddLine(T("UsedForCalculation"), PercentText(s.PartialSurfRatio, 1), percent);
  if (s.IsTrackingShd) shading->AddLine(T("DiffuseShading", toCapital), s.TrackerDiffuseShadingDescription, {});
}

void RefreshSystemKindText(TVCalcul& v) {
  // Writes into the variant, so it must run before the kind text is read for a page. A custom text
  // is left untouched.
  if (!v.SystemKindCustom) v.SystemKindString = TVCalcul::SystemKindLibStr(v.GetSystemKind());
}

void PrintVarSummary(TVCalcul& v, const TSceneReportFacts& aScene, TReportBlockContent& p) {
  RefreshSystemKindText(v);
  const tSystemType kind = KindOf(v);
  TReportBlockContent& type = p.AddChild(SystemTypeLabel(v), "SystemType");
  const TMainArray* array = v.GetMainArray();
  // The year line is added now, while the reference is still good: the children added further down
  // may move this block.
  if (array != nullptr && array->UsesDegradation())
    type.AddLine(T("SimulationForYearNoXX", {std::to_string(array->NoYearSimul)}, toCapital));
  switch (kind) {
    case stGrid:
    case stBattery:
      if (!v.SystemKindString.empty()) p.AddChild(v.SystemKindString, "SystemKind");
      break;
    // An empty, unnamed block stands where the other kinds show their kind or layout.
    case stDCGrid: p.AddChild({}, {}); break;
    case stPumping:
      if (const std::string l = PumpingLayoutLabel(v); !l.empty()) p.AddChild(l, "PmpSystemKind");
      break;
    default: break;
  }
  p.AddChild({}, {});
  AddPlane(v, TPrintOptions{proPCOrientation}, p);
  PrintShadings(kind, aScene, v.GetPlanCapteurs(), p);
  PrintTotalSystemPowers(InputsOf(v), p);
  // Pumping systems are described by their water needs, the others by the title and average of the
  // user's needs.
  AddNeeds(v, kind == stPumping ? TPrintOptions{proNeedsWaterNeeds} : TPrintOptions{proNeedsTitleAndAverage}, p);
}

void PrintGeneralSimParameters(TVCalcul& v, const TSceneReportFacts& aScene, TReportBlockContent& p) {
  RefreshSystemKindText(v);
  p.AddChild(SystemTypeLabel(v), "SystemType");
  if (!v.SystemKindString.empty()) p.AddChild(v.SystemKindString, "SystemKind");
  p.AddChild({}, {});
  // Asks for the shed and tracking details and the models as well, where the summary page shows
  // the orientation alone.
  AddPlane(v, TPrintOptions{proPCOrientation, proPCShedTrackDetails, proPCModels}, p);
  // Gathered once for the horizon, the shadings and the grid storage, whose functions decide for
  // themselves whether to print anything.
  const TSystemReportInputs in = InputsOf(v);
  PrintHorizon(in, p);
  PrintShadings(in.SystemKind, aScene, v.GetPlanCapteurs(), p);
  // The bifacial model's parameters, with its monthly ground albedo: the rows' geometry, after the shadings.
  if (const TMainArray* array = v.GetMainArray(); array != nullptr && array->UsesBiFacial())
    if (auto* b = dynamic_cast<TBiFacial*>(array->BiFacial.get())) PrintBifacial(*b, p);
  PrintGridStorage(in, p);
  AddNeeds(v, TPrintOptions{proNeedsTitleAndAverage, proNeedsTable}, p);
  if (v.Systeme) PrintSystem(*v.Systeme, TPrintOptions{proSysPowerFactor}, &p);
}

void PrintGeneralPVCharac(TVCalcul& v, TReportBlockContent& p) {
  // The parent is the report's section block itself: the characteristics go straight into it.
  if (TMainArray* a = v.GetMainArray()) PrintArrayCharacteristics(*a, p, KindOf(v) == stGrid, true);
}

// The kind text is not refreshed here because this page never prints it; the pumping layout takes
// its place.
void PrintGeneralSimParamPumping(TVCalcul& v, const TSceneReportFacts& aScene, TReportBlockContent& p) {
  TReportBlockContent& type = p.AddChild(SystemTypeLabel(v), "SystemType");
  // With a layout label a second block follows and forces the line return. Without one, the type
  // block itself is widened, and that is done in the branch that adds no sibling, so its reference
  // still holds.
  if (const std::string l = PumpingLayoutLabel(v); !l.empty())
    p.AddChild(l, "PmpSystemKind").ForceLineReturn = true;
  else
    type.BlockWidth = 99;
  if (v.Systeme)
    PrintPumpingSystem(*v.Systeme, TPrintOptions{proSysPmpTitleType, proSysPmpSystemDef, proSysPmpStorageDef,
                                                 proSysPmpPipingDef},
                       &p);
  // The plane prints its orientation itself: the variant's incident-energy object, which holds it, stays inside
  // the variant and would only hand this one option on to the plane.
  AddPlane(v, TPrintOptions{proPCOrientation}, p);
  const TSystemReportInputs in = InputsOf(v);
  PrintHorizon(in, p);
  PrintShadings(in.SystemKind, aScene, v.GetPlanCapteurs(), p);
}

TPmpController* SystemPumpController(TVCalcul& v) {
  TMainArray* a = v.GetMainArray();
  // Sub-arrays are numbered from 1 in this call, so at least one must exist before number 1 is
  // asked for.
  if (a == nullptr || a->NSubArrays() < 1) return nullptr;
  const TSubArray* first = a->SubArray(1);
  // The cast gives null both for an empty controller and for one of another class. The pointer
  // returned stays owned by the sub-array.
  return first != nullptr ? dynamic_cast<TPmpController*>(first->Controller.get()) : nullptr;
}

void PrintGeneralPVCharacPumping(TVCalcul& v, TReportBlockContent& p) {
  p.ChildColumns = 2;
  if (TMainArray* a = v.GetMainArray()) PrintArrayCharacteristics(*a, p, false);
  // The monthly table makes sense only for a water use defined by months, so other modes add
  // nothing here.
  if (v.UserNeeds && v.UserNeeds->WaterUse && v.UserNeeds->WaterUse->FlowModul == umMonthly)
    AddNeeds(v, TPrintOptions{proNeedsMensTable}, p);
  TPmpController* c = SystemPumpController(v);
  // Leaving here keeps the array characteristics and the needs table already added.
  if (c == nullptr) return;
  // How the pumps share a converter is told only when the controller hangs under the system.
  TPmpControllerSystemInfo info;
  // Stays null unless the controller's parent is a system. When set it points at the local info,
  // which has to outlive the call that builds the content.
  const TPmpControllerSystemInfo* system = nullptr;
  if (const auto* sys = dynamic_cast<const TSysteme*>(c->GetParentObj())) {
    const auto* pump = dynamic_cast<const TPump*>(sys->Pump.get());
    // Without a pump, or with one of another class, the converter counts as not integrated.
    info.PumpIntegratesPCU = pump != nullptr && pump->IntegrPCU != cvNone;
    info.NPumps = sys->NPumps();
    system = &info;
  }
  TStorageReport r = PmpControllerReportContent(*c, TPrintOptions{proPmpCtlRegulParams}, true, system);
  // Tables (the battery thresholds of a buffered controller) go into the blocks that hold their place.
  for (const TStorageReportTable& t : r.Tables) {
    // The block belongs to the local, non-const r, so writing through the cast pointer is allowed.
    // It has to happen before the block is moved into the parent at the end.
    auto* holder = const_cast<TReportBlockContent*>(r.Block.Find(t.Name));
    if (holder == nullptr) continue;
    // The header goes in as a row ahead of the data: a table of 3 rows adds 4 entries.
    holder->Table.emplace_back(t.Header.begin(), t.Header.end());
    for (const auto& row : t.Rows) holder->Table.emplace_back(row.begin(), row.end());
  }
  p.Children.push_back(std::move(r.Block));
}

}  // namespace tarvik
