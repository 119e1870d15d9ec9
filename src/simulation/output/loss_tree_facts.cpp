// The facts of a variant that its loss tree reads besides the results.
#include <algorithm>

#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "simvars/var_simul_list.h"
#include "simulation/output/loss_tree.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/scene_link/variant_scene.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"

namespace tarvik {

TLossTreeFacts LossTreeFactsOf(const TVCalcul& aVariant) {
  TLossTreeFacts f;
  f.Version = aVariant.GetVersion();
  const TSysteme* sys = aVariant.SystemeObj();
  const TMainArray* arr = aVariant.GetMainArray();
  if (sys) f.TypeSyst = sys->SystemType;
  f.GridStorage = aVariant.usesGridStorage();
  f.SelfConsumption = aVariant.UsesSelfConsumption();
  f.SelfConsumptionDefined = aVariant.SelfConsumptionDefined();
  f.PeakShaving = aVariant.IsPeakShaving();
  f.Strategy = aVariant.GetgsStrategy();
  f.GridStorageAssigned = aVariant.GridStorage != nullptr;
  if (arr) {
    f.Concentrating = arr->IsConcentrating();
    f.ModulesArea = arr->ModulesArea(0);
    f.BiFacialModel = arr->BifacialModel() != nullptr;
    // The rear side's ground irradiation is per square metre of ground: the tree brings it to the modules' area by
    // the ratio the run had. The run takes the rows of the system's plane into its own copy of the model (the
    // variant's model keeps the rows it was last given): a copy brought to the plane the same way gives it.
    if (const auto* bf = dynamic_cast<const TBiFacial*>(arr->BifacialModel())) {
      TBiFacial rows;
      rows.CopyInst(*bf);
      rows.SetParentObj(const_cast<TMainArray*>(arr));
      if (TBiFacialShedModel* m = rows.GetBifiModel()) {
        (void)m->SetShedsFromSystem(true);
        m->TransferSystemToOper();
      }
      f.BiFacialAreaRatio = rows.AreaRatio();
    }
    f.UsesBiFacial = arr->UsesBiFacial();
    f.BiFacialityFactor = arr->BiFacialityFactor();
    f.PNomRef = arr->PNomRef();
    f.NoYearSimul = arr->NoYearSimul;
    f.UsesDegradation = arr->UsesDegradation();
    f.DegradMismFactor = arr->DegradMismFactor;
    if (const TSubArray* sa = arr->SubArray(1)) f.PMismString = sa->PMismString;
    if (const TSubArray* eff = const_cast<TMainArray*>(arr)->SubArrayEff())
      f.MaximOptimizer = eff->UsesOptimizer() && eff->OptimizerType == opMaxim;
    f.ACWiring = arr->IsResACDefined();
    f.MVTransfo = arr->HasMVTransfoGlob() > 0;
    f.HVTransfo = arr->IsHVTransfoDefined();
  }
  if (const TPlanCapteurs* plane = aVariant.GetPlanCapteurs();
      plane != nullptr && (plane->FieldType == ftSheds || plane->FieldType == ftSunShields))
    f.ShedsStringsInWidth = std::max<int>(plane->NStringLarg, 0);
  if (const TVariantScene* scene = aVariant.Scene()) {
    f.ShdByStrings = scene->SimulUses(TSceneShading::Modules);
    f.ShdByModLayout = scene->SimulUses(TSceneShading::ModLayout);
  }
  if (sys) {
    f.NoGridInjection = sys->IsNoGridInjection();
    f.PowerFactor = sys->UsesPowerFactor();
    f.GridLimit = sys->UsesPowerLimGridNoPeakShaving() && sys->LimGrSeparLoss;
    f.CosPhiNominal = sys->CosPhi(0);
    f.LeadingPhase = sys->SignPhi(0) < 0;
    f.CosPhiGlob = sys->CosPhiGlobStr(7);
    f.UsesBackUp = sys->UsesBackUp();
    f.Well = sys->PmpSystLayout == plWell;
    switch (f.TypeSyst) {
      case stDCGrid: {
        TVarSimulList* vars = aVariant.VarListObj();
        f.BackUp = vars != nullptr && vars->Contains(viE_Load);
        break;
      }
      case stBattery:
        f.BackUp = sys->UsesBackUp();
        f.UsesConverter = sys->Converter(1) != nullptr;
        if (const auto* bat = dynamic_cast<const TBattery*>(sys->Batterie.get())) f.LithiumBattery = IsLithium(bat->BattTechnol);
        break;
      case stPumping:
        f.BackUp = sys->UsesBackUp();
        f.UsesConverter = sys->Converter(0) != nullptr;
        if (const auto* c = dynamic_cast<const TPmpController*>(sys->Controller(1))) f.TypeRegulPmp = c->TypeRegulPmp;
        break;
      default: break;
    }
  }
  // The diagram's own units from the user's, sized to the variant's largest energy, in the energy unit the
  // project prints in when it chose one; the user's stay as they are.
  TUnits units = GlobalUnits ? *GlobalUnits : TUnits{};
  const tUnitIdent printUnit = aVariant.Projet ? aVariant.Projet->PrintSettings.EnergyUnit : uiNone;
  units.SetLossDiagramUnits(aVariant.GetMaxEnergykWh(), printUnit);
  f.EnergyUnit = units.EnergyUnit;
  f.IrradUnit = units.IrradUnit;
  f.HeadUnit = units.HeadUnit;
  f.VolPmpUnit = units.VolPmpUnit;
  f.EnergyNDec = units.EnergyNDec;
  f.PCNDec = units.PCNDec;
  return f;
}

}  // namespace tarvik
