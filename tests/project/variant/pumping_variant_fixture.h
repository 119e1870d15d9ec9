#pragma once
// Variants for the input checks: a grid variant on a fixed plane, its sub-arrays, and a pumping variant of the demo
// pump and modules on a well that passes the system's own hydraulic checks.
#include <filesystem>
#include <memory>
#include <string>

#include "base/objects/hydraulic_circuit.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"

namespace tarvik::test {

// A grid variant on a fixed plane.
inline std::unique_ptr<TVCalcul> GridVariant() {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftFixedPlane;
  pc.IsDefined = true;
  pc.NOrient = 1;
  v->Systeme->SystemType = stGrid;
  return v;
}

// A sub-array of nSer x nStr modules of pnom W on nInv inverters of pInv kW (the new variant's first sub-array,
// then new ones).
inline TSubArray* AddSubArray(TVCalcul& v, int nSer, int nStr, double pnom, int nInv = 1, double pInv = 5) {
  TMainArray& a = *v.MainArray();
  const bool reuse = a.NSubArrays() == 1 && a.SubArray(1)->NomFPann.empty() && !a.SubArray(1)->PVModule;
  auto fresh = reuse ? nullptr : std::make_unique<TSubArray>(&a);
  TSubArray* sa = reuse ? a.SubArray(1) : fresh.get();
  sa->Comment = "Roof " + std::to_string(a.NSubArrays() + (reuse ? 0 : 1));
  sa->NomFPann = "Module.PAN";
  sa->PVModule = std::make_unique<TPVModule>();
  sa->PVModule->PNom = pnom;
  sa->PVModule->SetParentObj(sa);
  sa->NomFInverter = "Inverter.OND";
  sa->Inverter = std::make_unique<TGridInverter>();
  sa->Inverter->Converter->PNomConv = pInv;
  sa->Inverter->SetParentObj(sa);
  sa->NModSerie = nSer;
  sa->NStringCh = nStr;
  sa->NInverter = nInv;
  sa->NoOrientation = 1;
  if (fresh) a.AddSubArray(std::move(fresh));
  return sa;
}

struct Checks {
  explicit Checks(TVCalcul& v) : source(v), checks(source) {}
  TVCalculCheckSource source;
  TVariantChecks checks;
};

// A well that passes the system's own hydraulic checks: static level 10 m down, 0.5 m lower per m3/h, down to
// 20 m, pump at 22 m, a 4 m3 tank of 1.5 m diameter fed from the top at 5 m, 40 m of DN25 pipe.
inline void ValidWell(TSysteme& sys) {
  sys.PmpSystLayout = plWell;
  sys.StaticDepth = -10;
  sys.SpecDrawDown = -0.5;
  sys.DynamicLowerLevel = -20;
  sys.PumpDepth = -22;
  sys.TankVolume = 4;
  sys.TankDiameter = 1.5;
  sys.FeedingAltit = 5;
  auto circuit = std::make_unique<TCircuit>(ftWater, &sys);
  circuit->AddPipe(40, "DN25");
  sys.HydroCircuit = std::move(circuit);
}

inline std::unique_ptr<TObjPV> DemoComponent(tObjPVType aKind, const char* aRelPath) {
  std::unique_ptr<TObjPV> obj;
  ReadObjetPV(aKind, (std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / aRelPath).string(), obj);
  if (obj) obj->SetObjectLoaded();
  return obj;
}

// A pumping variant on a valid well: the demo pump (48 V nominal, at most 1070.8 W at its heads) fed by nSer x nStr
// demo 400 W modules (Vmp 41.2 V, Imp 9.71 A at STC) through the controller of a kind.
struct PumpingFixture {
  explicit PumpingFixture(int nSer, int nStr, tTypeRegulPmp aKind) : v(GridVariant()) {
    TSysteme& sys = *v->Systeme;
    sys.SystemType = stPumping;
    ValidWell(sys);
    sys.Pump = DemoComponent(pvPump, "DataRO/Demo/Pumps/Demo_Centrifugal_1kW.PMP");
    sys.Pump->SetParentObj(&sys);
    sys.NomFPump = "Demo_Centrifugal_1kW.PMP";
    sa = AddSubArray(*v, nSer, nStr, 400);
    sa->PVModule.reset(
        static_cast<TPVModule*>(DemoComponent(pvModule, "DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan").release()));
    sa->PVModule->SetParentObj(sa);
    sa->Inverter.reset();
    sa->NomFInverter.clear();
    if (aKind != rpNone) {
      auto c = std::make_unique<TPmpController>();
      c->TypeRegulPmp = aKind;
      c->SetConverterFromType(aKind);
      if (c->HasConverter()) {
        c->Converter = std::make_unique<TConverter>(c.get());
        c->SetConverterFromType(aKind);
      }
      ctl = c.get();
      sa->Controller = std::move(c);
      sa->NomFController = "Controller.RLP";
      // A controller of the maker's, not the universal one sized from the system.
      sa->SetCalcul2Bit(sa_bits::kUniversalController, false);
    }
  }
  TPump& Pump() { return *static_cast<TPump*>(v->Systeme->Pump.get()); }
  std::unique_ptr<TVCalcul> v;
  TSubArray* sa = nullptr;
  TPmpController* ctl = nullptr;
};

// The module of a pumping fixture brought to its operating values the way the check brings it, so that a row
// can place the converter's limits around the array's voltages.
struct ArrayVoltages {
  double va, vt, voc, ia;
};
inline ArrayVoltages OperatingValues(PumpingFixture& f, Checks& k) {
  const TPVModule::TProjectDesign design = k.source.ProjectDesign();
  TPVModule& m = *f.sa->PVModule;
  m.MiseAJourPMax(TPVModule::G_STC(), TPVModule::T_STC(), &design);
  return {m.VMppOper * f.sa->NModSerie, m.VmppTMin * f.sa->NModSerie, m.VocMax * f.sa->NModSerie,
          m.IMppOper * f.sa->NStringCh};
}

}  // namespace tarvik::test
