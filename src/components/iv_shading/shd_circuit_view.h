#pragma once
// What the string and array curves read of an inverter input of the module layout, and where they draw their
// partial sums. The module layout (project layer) implements the circuit and module views, the inverter-circuit
// plot implements the painter; the curves never see their classes.
#include <cstdint>
#include <string>

#include "util/math/profile.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

// One module placed in the layout, as its shading state.
class TShdModuleView {
 public:
  virtual ~TShdModuleView() = default;
  // Bit i - 1 set when sub-module i (for twin layouts: half i, the second halves after the first ones) has at
  // least one shaded corner.
  virtual uint64_t SubModShadeState() const = 0;
  // Shaded corners (0 to 4) of sub-module aSubMod (from 1).
  virtual int32_t NCornerShaded(int32_t aSubMod) const = 0;
  // What the module is, for the log (its record); empty by default.
  virtual std::string Description() const { return {}; }
};

// The hour's conditions of an inverter input's orientation: the effective global irradiance, the diffuse part
// that reaches shaded cells (W/m²), the module temperature (°C), and the voltage factor of the developer's test
// drawings of the sub-module curves.
struct TShdCircuitConditions {
  double GlobPlEff = 0;
  double DiffShaded = 0;
  double TempModEff = 25;
  double ZoomTest = 1;
};

// One inverter input: its strings of modules and, when present, their optimizers.
class TShdInvCircuitView {
 public:
  virtual ~TShdInvCircuitView() = default;
  virtual TShdCircuitConditions ShdConditions() const { return {}; }
  virtual int32_t NModSerie() const = 0;
  virtual int32_t NOptSerie() const { return 0; }
  // Sub-modules of string aString (from 1) with aNCorners shaded corners; a negative aNCorners gives the sum over
  // 1 to 4.
  virtual int32_t NSubModShdStr(int32_t aString, int32_t aNCorners) const = 0;
  // Module aModule (from 1) of string aString; null when the circuit does not define it.
  virtual const TShdModuleView* ModuleInv(int32_t aString, int32_t aModule) const = 0;
  // Sub-modules of the whole input with aNCorners (0 to 4) shaded corners.
  virtual int32_t NSubModShdInv(int32_t /*aNCorners*/) const { return 0; }
  virtual tOptimizerType OptimizType() const { return opNone; }
  // Modules at optimizer aOpt (from 1), the number of its first module, and a module number brought back into
  // 1 to NModSerie.
  virtual int32_t NModInOptimizer(int32_t /*aOpt*/) const { return 1; }
  virtual int32_t NoModBegOptimizer(int32_t aOpt) const { return aOpt; }
  virtual int32_t NoModInString(int32_t aNoMod) const {
    const int32_t n = NModSerie();
    return n > 0 ? (aNoMod - 1) % n + 1 : aNoMod;
  }
};

// The inverter-circuit plot in its detailed IV mode. aColor is 0xBBGGRR.
class TShdCurvePainter {
 public:
  virtual ~TShdCurvePainter() = default;
  // Option bit 1: the points at negative voltage are drawn too.
  virtual void PaintIVShaded(const TProfile& aProfile, int32_t aOptions, uint32_t aColor, double aVoltFactor) = 0;
  // The title of the next curve painted (the test drawings name their curves); empty clears it.
  virtual void SetCurveTitle(const std::string& /*aTitle*/) {}
  // The input's unshaded curve, drawn under its shaded strings once the module's curves are built.
  virtual void PaintIVNoShadings() {}
  // The input's resulting curve and its operating point, drawn once the point is taken ($00BBGGRR colour).
  virtual void PaintGlobShaded(uint32_t /*aColor*/) {}
};

}  // namespace tarvik
