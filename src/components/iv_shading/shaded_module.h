#pragma once
// One module with shaded cells, as the module dialogs and the command line give it: for some sub-modules (the
// cells under one bypass diode, counted from 1), a number of their cells that lose a share of the irradiance.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "components/content/report_content.h"
#include "components/iv_shading/pv_module_shd.h"
#include "util/core/error_rec.h"
#include "util/math/profile.h"

namespace tarvik {

struct TSubModuleShade {
  int32_t SubModule = 1;  // 1 to NDiode (a module without bypass diodes has one); a half of a twin module 1 to 2 NDiode
  int32_t Cells = 0;      // shaded cells of that sub-module
  double Fraction = 0;    // share of the irradiance they lose, 0 to 1
};

// Reads "SUB:CELLS:FRACTION[,SUB:CELLS:FRACTION...]" for a module of aNSub sub-modules of aNCelSub cells; false
// with a one-line reason when a field is missing, not a number, out of range or a sub-module is given twice.
bool ParseSubModuleShades(std::string_view aText, int32_t aNSub, int32_t aNCelSub, std::vector<TSubModuleShade>& bShades,
                          std::string& bError);

// What the shades are given on: the module's sub-modules (one without bypass diodes), or the halves of a twin
// module (the first halves 1 to NDiode, the second ones NDiode + 1 to 2 NDiode).
int32_t ShadeSubModuleCount(const TPVModuleShd& aShd);

// Whether the module's shaded curves can be built: its cells in series divide evenly among its bypass diodes (a
// module without diodes is one sub-module), so that every sub-module has the same cells; false with the reason.
bool ShadeableModule(const TPVModule& aShd, std::string& bWhy);

// True when some cell of the shades loses light.
bool AnyShadeCosts(const std::vector<TSubModuleShade>& aShades);

// The module's curve at (aGlob, aTemp) with the shades applied: its sub-modules in series, each from its lit cells
// and its shaded cells (which get aGlob x (1 - Fraction)) behind its bypass diode; for a twin module each
// sub-module is its two halves in parallel behind their one diode. aShd must hold the module's curves for these
// conditions (SetMain_IVProfiles).
tErrorRec ShadedModuleCurve(TPVModuleShd& aShd, double aGlob, double aTemp,
                            const std::vector<TSubModuleShade>& aShades, TProfile& bCurve);

// A string of aNModules modules in series, the shades on the first one only, the others lit.
tErrorRec ShadedStringCurve(TPVModuleShd& aShd, double aGlob, double aTemp,
                            const std::vector<TSubModuleShade>& aShades, int32_t aNModules, TProfile& bCurve);

// The figures read on a curve: the highest power maximum, the current at 0 V and the voltage at zero current.
struct TShadedCurveFigures {
  double Impp = 0, Vmpp = 0, Pmpp = 0, Isc = 0, Voc = 0;
};
TShadedCurveFigures ShadedCurveFigures(const TProfile& aCurve);

// The plot of the shaded module: the unshaded curve (channel 1) and the shaded one (channel 2), each with its
// maximum power point labelled, for (aGlob, aTemp).
TCurveSetContent ShadedModulePlotContent(TPVModuleShd& aShd, double aGlob, double aTemp,
                                         const std::vector<TSubModuleShade>& aShades);

}  // namespace tarvik
