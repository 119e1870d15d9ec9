#pragma once
// The one view the lower layers have of the PV array and of each sub-array, and of the shaded-curve object of a
// sub-array's module. The project's array (TMainArray) implements TArrayView, its sub-arrays (TSubArray)
// implement TSubArrayView, the shaded-module code implements the curves; the components never see their classes.
// TArrayView extends what the simulation variables read of the array (TArrayContext), so that the array is
// reached one way from every layer.
//
// Without a view an optimizer works as on one module of its own (every count 1, no architecture list, the
// design temperatures of the hidden parameters); a stand-alone controller as the only one of its system.
#include <cstdint>

#include "components/pv_module/pv_module.h"
#include "simvars/var_context.h"
#include "util/core/error_rec.h"
#include "util/math/profile.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TIAM;
class TPVModule;
class TSAController;
class TStorageSystemView;

// Sub-module curves of a (possibly shaded) module: profile 0 is a sub-module without shaded cells, profiles 1 to
// 4 shaded configurations.
class TShdSubModuleCurves {
 public:
  static constexpr int32_t kNShdSubModuleProfiles = 5;
  virtual ~TShdSubModuleCurves() = default;
  // Number of points of the IV profiles the object builds.
  virtual int32_t Npoints() const = 0;
  // Prepares the cell, sub-module, module and string profiles for a use mode (0: optimizer).
  virtual void CreatesProfiles(int32_t aUseMode) = 0;
  // Fills profile aConfig with the curve of one of aNSubMod sub-modules under that irradiance.
  virtual tErrorRec SetShdSubModule_IVProfile(double aGBeam, double aGDiffuse, double aTemp, double aSpectrCorr,
                                              int32_t aNSubMod, int32_t aConfig) = 0;
  // Profile aIndex (0 to 4); null when it does not exist.
  virtual TProfile* ShdSubModule_IVProfile(int32_t aIndex) = 0;
};

// Option bits of OptIN_NModSerieEff.
inline constexpr int32_t kOptINFirstInput = 1 << 4;
inline constexpr int32_t kOptINSecondInput = 1 << 5;

// Modules in series at one optimizer from the stored count: a two-input string optimizer stores
// 50 x second + first; option bit 4 asks the first input, bit 5 the second, neither their sum.
inline int32_t OptINNModSerieOf(int32_t aStored, tOptimizerType aKind, int32_t aOptions) {
  if (aKind != opAmptStr) return aStored;
  const int32_t first = aStored % 50, second = aStored / 50;
  if ((aOptions & kOptINFirstInput) != 0) return first;
  if ((aOptions & kOptINSecondInput) != 0) return second;
  return first + second;
}

class TSubArrayView {
 public:
  virtual ~TSubArrayView() = default;
  // Modules in series at optimizer aOptNo (1 to 3), see OptINNModSerieOf.
  virtual int32_t OptIN_NModSerieEff(int32_t aOptNo, int32_t aOptions) const = 0;
  // Strings of modules in parallel at one optimizer input.
  virtual int32_t OptINNModParall() const = 0;
  // Highest open-circuit voltage (V) at one optimizer input (true) or at the string side (false), at the
  // design temperature; 0 without a valid module.
  virtual double VAbsMaxArray(bool aAtOptInput) const = 0;
  // The design values of the sub-array's project (lowest and operating temperatures...); null: the hidden
  // parameters'.
  virtual const TPVModule::TProjectDesign* ProjectDesign() const { return nullptr; }
  // The largest ratio of array nominal power to inverter nominal power that the SolarEdge rules of its main array
  // allow for this sub-array; false when the main array has no such rule list.
  virtual bool SEPNomRatioMax(double& bRatio) const {
    bRatio = 0;
    return false;
  }
  // Reference power (W) of one optimizer of this sub-array under the SolarEdge architecture rules of its main
  // array; false when the main array has no such architecture list.
  virtual bool SEPNomOptRef(double& aPNomW) const {
    aPNomW = 0;
    return false;
  }
  // The sub-array's module and its shaded-curve object (null when absent).
  virtual TPVModule* ModulePV() const { return nullptr; }
  virtual TShdSubModuleCurves* ShdCurves() const { return nullptr; }

  // What a stand-alone controller and its battery read of their sub-array. Without a sub-array the controller
  // works as the only one of its system (one string, one controller, no PV power known).
  // The sub-array's charge controller (null when none).
  virtual TSAController* SAController() const { return nullptr; }
  // Strings of modules in parallel, and controllers (inverters) of the sub-array.
  virtual int32_t StringCount() const { return 1; }
  virtual int32_t InverterCount() const { return 1; }
  // Nominal PV power of the sub-array, kW: the module's nameplate power times the module count / 1000.
  virtual double PNomPVkW() const { return 0; }
  // The system the sub-array belongs to (null when none).
  virtual const TStorageSystemView* StorageSystem() const { return nullptr; }
  // The sub-array's own incidence-angle modifier (null when none).
  virtual const TIAM* SubArrayIAM() const { return nullptr; }
};

class TArrayView : public TArrayContext {
 public:
  // Sub-arrays in list order, counted from 1; SubArrayView is null outside 1..NSubArrayViews.
  virtual int32_t NSubArrayViews() const = 0;
  virtual const TSubArrayView* SubArrayView(int32_t aNumber) const = 0;
  // The selected sub-array (sub-array 1 when none is selected); null when the array has none.
  virtual const TSubArrayView* SubArrayEff() const = 0;
  // Total count of controllers (inverters) of the array's sub-arrays, vendor architectures included.
  virtual double NInverterTot() const = 0;
};

}  // namespace tarvik
