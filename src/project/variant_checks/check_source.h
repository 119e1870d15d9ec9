#pragma once
// What the input checks read of a variant, through a narrow interface: the checks do not depend on how the
// variant stores its owned objects, and tests give them small fixtures. The variant implements it by
// forwarding to the objects it owns (collector plane, horizon, scene, array, project meteo, tools).
#include <string>
#include <vector>

#include "components/pv_module/pv_module.h"
#include "project/scene_link/variant_scene.h"
#include "util/core/error_rec.h"
#include "util/core/param_ident.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TPlanCapteurs;
class TMeteo;
class THorizon;
class TMainArray;
class TSysteme;
class TUserNeeds;
class TGridStorage;
class TModuleLayout;

class TVariantCheckSource {
 public:
  virtual ~TVariantCheckSource() = default;

  // The collector plane of the incident-energy object; nullptr when the variant has none.
  virtual const TPlanCapteurs* CollectorPlane() const = 0;
  virtual tSystemType SystemType() const = 0;
  // Sign of the site latitude (1 without site).
  virtual int SgnLat() const = 0;
  // The meteo object of the project; nullptr when there is none.
  virtual const TMeteo* ProjectMeteo() const = 0;
  // The variant's horizon; nullptr when it has none.
  virtual THorizon* Horizon() = 0;
  // The near-shading scene; nullptr when the variant has none. The shading check changes its modes and flags.
  virtual TVariantScene* Scene() const = 0;
  // Area of the array's modules, m²: 0 the whole array, i orientation i.
  virtual double ModulesArea(int aNoOrient) const = 0;
  // A hidden parameter as the project sees it (its own value when it has one).
  virtual double ProjectParam(TParamIdent aIdent, double aDefault) const;

  // State of the variant.
  virtual bool IsSimulationDone() const = 0;
  virtual bool HasValidResults() const = 0;
  virtual bool UsesGridStorage() const { return false; }
  virtual bool HasGridStorage() const { return false; }

  // Ageing tool: whether there is one, and the hook that drops its results (its settings stay).
  virtual bool HasAgingTool() const { return false; }
  virtual void DropAgingResults() {}

  // Economic evaluation: whether there is one, and its own check.
  virtual bool HasEcoEvaluation() const { return false; }
  virtual tErrorRec VerifyEcoEvaluation() const { return {}; }
  virtual bool CarbonBalanceNeedsSaving() const { return false; }

  // The PV array, the system, the user needs and the grid storage; nullptr when the variant has none.
  virtual TMainArray* PVArray() { return nullptr; }
  virtual TSysteme* System() { return nullptr; }
  virtual TUserNeeds* Needs() { return nullptr; }
  virtual TGridStorage* Storage() { return nullptr; }
  // The module layout of the array on the scene's tables.
  virtual TModuleLayout* ModuleLayout() { return nullptr; }
  // The layout's construction against the scene's fields (its modules placed, attributed, the scene fit for it);
  // nothing to say without a layout or a scene.
  virtual tErrorRec VerifMLConstruction(tErrOptions /*aOptions*/, TErrorCode /*aErrCodeBeg*/) { return {}; }
  // A measured-data variant, the name of its measured data and the meteo data it simulates with.
  virtual bool IsMeasuredData() const { return false; }
  virtual std::string MeasuredDataName() const { return {}; }
  virtual const TMeteo* SimulMeteo() const { return nullptr; }
  virtual bool P50P90Defined() const { return false; }
  virtual TSystemKind SystemKind() const { return skNone; }
  virtual bool IsBatchModeActivated() const { return false; }
  // The array's largest AC power on a clear day, and its inverters' effective AC power at an inverter temperature
  // (deg C) and cos phi; kW, 0 without array.
  virtual double ArrayPMaxAC_ClearSky() { return 0.0; }
  virtual double ArrayPNomInvACEff(double /*aTemper*/, double /*aCosPhi*/) { return 0.0; }
  // Bit n of the variant's own modification word.
  virtual bool VariantModifBit(int /*aBit*/) const { return false; }
  // The project's design temperatures (deg C): the hidden parameters' defaults without a project.
  virtual TPVModule::TProjectDesign ProjectDesign() const;
  // Stored results: the first and last dates of the result variables (false without them), and the energy
  // balances of the run in their order (0 to 4: effective irradiance, nominal array energy, array energy at the
  // maximum power point, grid system, stand-alone system); an empty record when a balance is not computed.
  virtual bool ResultPeriod(TDate& /*bFirst*/, TDate& /*bLast*/) const { return false; }
  virtual tErrorRec ResultBalance(int /*aNoBalance*/) const { return {}; }
};

}  // namespace tarvik
