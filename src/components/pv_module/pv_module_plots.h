#pragma once
// The PV module dialog's plots of the model against the user's data and of its correction factors, as plain
// content for the plot layer: the low-light operating points and a measured I-V curve against the one-diode model,
// the Sandia, spectral and concentrator utilisation factors, and the open-circuit voltage family (Voc, its
// temperature coefficient, the Pmpp coefficient, the largest series resistance against the shunt resistance).
// Each function reads the module (or its lists) and leaves it as it was.
#include "components/content/report_content.h"

namespace tarvik {

class TPVModule;
class TMeasPoints;

// The low-light operating points of the module's list against the list's working module, one model curve per
// distinct temperature of the points (up to five, 25 °C when none) over 50 W/m² to the largest irradiance (at
// least 1000): aPlotKind 1 efficiencies (%), 2 relative efficiencies (% of the efficiency at 1000 W/m² of the
// same temperature), each with the points (the temperature's colour, black for a temperature not in the table),
// the 1000 W/m², 25 °C reference dot and line and the model's relative efficiencies at 800 to 200 W/m² in the
// text column; 3 the model's relative efficiency at each point minus the stored one; 4 the points' Isc
// deviation from proportionality to the irradiance (points whose deviation cannot be computed left out). The Y
// axis is graded from the values each time. Without a list or a working module only the axes.
TCurveSetContent PVModuleOperPointsPlotContent(TPVModule& aModule, int aPlotKind);

// A measured I-V curve (green points) against the model at the measurement's irradiance and temperature. Without
// aPlotModel, the shunt slope measured from Isc (maroon, when the measure is valid and |Rsh| > 1 Ohm); with it,
// the measuring module's model curve (maroon, max(points, 40) values, when its model is valid) and the measured
// Isc, maximum power and Voc points in red with the measured power.
TCurveSetContent PVModuleMeasPointsPlotContent(TMeasPoints& aMeasPoints, bool aPlotModel);

// The Sandia model's factors (aMode 1: spectral factor against air mass 1 to 6, weighted by SandiaAMCorr when
// the module says so, with the amorphous module's own clear-sky correction; aMode 2: incidence-angle factor from
// 0 to 90 deg with the module's own IAM), 40 values a curve; an incidence curve ends at its first negative value.
// Nothing without the module's Sandia model.
TCurveSetContent PVModuleSandiaParamPlotContent(TPVModule& aModule, int aMode);

// The spectral correction against air mass 1 to 6 for the clearness indices 0.1, 0.2, 0.4, 0.6, 0.8 and the clear
// sky (1.0), relative to the reference air mass.
TCurveSetContent PVModuleSpectralCorrPlotContent(TPVModule& aModule);

// The concentrator's utilisation factor against its direct normal irradiance (aNoCorr 1, W/m²), air mass (2) or
// ambient temperature (3), the two others at their limits: three points, broken at the variable's limit. The
// module's utilisation-factor option is switched on for the computation and left as it was.
TCurveSetContent PVModuleCPVUtilisFactorPlotContent(TPVModule& aModule, int aNoCorr);

// The open-circuit voltage family against module temperature (0 to 70 °C, 13 values) at 1000, 700, 400 and
// 100 W/m²: aTypePlot 1 Voc (V), 2 its temperature coefficient (mV/°C), 3 the Pmpp coefficient (%/°C); 4 the
// largest series resistance that keeps the model through Voc against the shunt resistance (0.8 to 2.5 times the
// module's, negative values as 0, or over aRshLow..aRshUp when given: the bounds a plot graded that axis to).
// Without a valid model the title says so and no curve is drawn. The module's model is restored.
TCurveSetContent PVModuleVcoPlotContent(TPVModule& aModule, int aTypePlot, double aRshLow = 0, double aRshUp = 0);

}  // namespace tarvik
