#pragma once
// The optimizer of the plot tests: 350 W, taking 12 A up to 60 V at its input (MPP range 8 to 48 V), giving up to
// 15 A and 60 V at its output.
#include "components/converters/converter.h"
#include "components/converters/optimizer.h"

namespace tarvik::opt_plot_testing {

inline void SetTestConverter(TOptimizer& o, tOptimizerType aKind) {
  o.OptimizType = aKind;
  TConverter& c = *o.Converter;
  c.PNomConv = 0.35;
  c.IMaxDC = 12;
  c.VAbsMax = 60;
  c.VMppMin = 8;
  c.VMPPMax = 48;
  c.IMaxAC = 15;
  c.ILimSlope = -2;
  c.VLimSlope = -500;
  c.VOutMax = 60;
  c.PThresh = 5;
}

}  // namespace tarvik::opt_plot_testing
