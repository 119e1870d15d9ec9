#pragma once
// How the loss of a shaded string grows with its number of shaded sub-modules (each half shaded, behind its
// bypass diode), for one, two, three and ten strings on one MPPT input, against the two linear shading models
// (sub-module fully shaded, lower cell shaded). A string of 20 modules; the other strings of the input unshaded.
// The loss is that of the shaded string: its power with the shading compared with an unshaded string's, the
// input's maximum power point being shared by all strings. It is computed as the module layout computes an
// inverter input's electrical shading: a small layout of its own (one table of modules in landscape, one input),
// rebuilt for each string count, its sub-modules shaded one after the other.
#include <array>
#include <cstdint>
#include <vector>

#include "components/content/report_content.h"
#include "plot/content/curve_set_plot.h"

namespace tarvik {

class TPVModuleShd;

struct TSubModLossStudy {
  double GlobInc = 1000;     // W/m²
  double DiffFraction = 15;  // % of GlobInc on the shaded cells
  double TempPann = 45;      // °C
  int32_t NModules = 20;     // in series in each string
};

inline constexpr std::array<int32_t, 4> kSubModLossStrings{1, 2, 3, 10};

struct TSubModLossCurves {
  // Only crystalline modules whose sub-modules lie along the module's length (or of unknown layout) fit the study.
  bool Refused = false;
  int32_t NSubModules = 0;  // of one string
  // For each string count: (shaded sub-modules, loss of the shaded string in %), from (0, 0).
  std::array<std::vector<TContentPoint>, 4> Loss;
};

// The curves; aModule is borrowed (the layout's input computes on its own copy of it).
TSubModLossCurves SubModLossCurves(TPVModuleShd& aModule, const TSubModLossStudy& aStudy);
TCurveSetContent SubModLossContent(const TSubModLossCurves& aCurves, int32_t aNModules);

class TShdFactorSubModPlot : public TCurveSetPlot {
 public:
  explicit TShdFactorSubModPlot(TPVModuleShd* aModule) : TCurveSetPlot({}, tPlotMode::pmImage), Module(aModule) {}
  void Paint() override;
  TPVModuleShd* Module;
  TSubModLossStudy Study;
  TSubModLossCurves Curves;
  int Paints = 0;
};

}  // namespace tarvik
