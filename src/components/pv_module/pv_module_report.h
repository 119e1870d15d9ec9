#pragma once
// What the report shows of a PV module: its top-level block (commercial identity, datasheet values, model
// parameters, model results at standard test conditions) and its I-V characteristic plot, as plain content for
// the report and plot layers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "components/content/report_content.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TPVModule;

// Technology label shown in the report ("None", "Si-mono", ..., "Not Specified"); untranslated.
std::string_view PVModuleTechnolReportText(tModTechnol aTechnol);

// Text of the module's nominal power: one decimal when its fractional part exceeds 0.05, else none.
std::string PVModulePNomText(double aPNom);

// The module's report block "PVModuleMainPrint" for the report options: title, the two commercial sub-blocks,
// then one full-width 2-column child per option of the module (each with a left and a right line block), and the
// I-V plot image block with proPannIVPlot. Like printing, this leaves the module's maximum-power-point results
// (VMax, IMax, PMax, EfficB, EfficC, FF and the operating-point values) at standard test conditions and muPMax at
// the coefficient computed at GRef, TRef, whatever the options.
TReportBlockContent PVModuleReportContent(TPVModule& aModule, const TPrintOptions& aOptions);

// The settings of the module characteristic plot. PlotType: 1 I-V curves, 2 P-V curves, 3 efficiency at the
// maximum power point against irradiance, 4 against cell temperature, 5 the axes of the relative efficiency
// against irradiance. ParamType says what ParamP holds, one curve per non-zero entry: 1 irradiances (W/m²) at
// cell temperature Param1 (°C); 2 cell temperatures at irradiance Param1; 3 series resistances (mOhm) and 4 shunt
// resistances (Ohm), at irradiance Param1 and cell temperature Param2. With TempIrrad, Param1 is the ambient
// temperature and Param2 the thermal loss factor (W/m²K): each curve's or point's cell temperature follows from
// the module's thermal balance at its irradiance.
struct TPVModuleIVPlotSettings {
  std::array<double, 5> ParamP{1000, 800, 600, 400, 200};
  double Param1 = 25;
  double Param2 = 25;
  int PlotType = 1;
  int ParamType = 1;
  bool TempIrrad = false;
  int NPoints = 60;  // values per I-V or P-V curve
  bool ModelePlot = false;  // the model plot's use: the title and axes only, no curve
  // The curves' colours ($BBGGRR) and line styles (the plot engine's numbers, 1 a double line), curve by curve: the
  // plot's channel colours and print styles, the engine's defaults here.
  std::array<uint32_t, 5> ChannelColors{0x000080, 0x008000, 0xFF0080, 0x800000, 0x808080};
  std::array<int, 5> LineStyles{1, 1, 1, 1, 1};
};

// The working state of the characteristic plot's drawers: the settings, the irradiance (W/m²) and cell temperature
// (°C) of the curve being drawn (what its texts show; a drawer that sweeps one of them leaves the last value), and
// the radius of the maximum-power dots (mm).
struct TPVModuleIVPlotState {
  TPVModuleIVPlotSettings Settings;
  double GIncid = 1000;
  double TempM = 25;
  double RayonPt = 1.2;
};

// The option word of the characteristic plot's curves for a plot kind and what varies (0 when the combination
// has none). Bits, for DrawsIVCurve / EfficacitePMax (- : ignored):
//   0 maximum-power dot / -           1 its power beside it / -       2 column line "MaxPower = " / -
//   3 curve title, as bit 2 / -       4 the irradiance written on the curve, at 20 % of the voltage axis / -
//   5 column line of the irradiance   6 curve title of the irradiance
//   7 irradiance and temperature on the curve, at 15 % / -          8 column line of the cell temperature
//   9 column line of the cell temperature and the irradiance
//  10 curve title: cell temperature and Pmpp / cell temperature
//  11 curve title: short irradiance and temperature / -              12 column line of the series resistance
//  13 curve title: series resistance and Pmpp / series resistance    14 the reverse-bias segment / -
//  16 column line of the shunt resistance
//  17 curve title: shunt resistance and Pmpp / shunt resistance      18 - / the running-temperature note
//  20 column line Voc, Isc / -        21 column line Vmax, Imax / -   22 the ambient note / -
//  24 the Sandia curve and its five points / relative efficiency (to 1000 W/m²), with 25 its zero line, 26 a dot
//     at 200 W/m², 27 dots at 200 to 1000 W/m², 28 the relative-efficiency table's rows
//  29 - / each point's cell temperature from the thermal balance   30 - / X is the irradiance
//  31 power instead of current / X is the cell temperature
uint32_t PVModuleIVPlotOptions(int aPlotType, int aParamType, bool aTempIrrad);

// One I-V (or, with bit 31, P-V) curve of aModule at aState's GIncid and TempM on channel aNoChannel, in line
// style aNoStyleLigne (1 double, 3/4/7/8 dotted, 5/11 and 6/12 dash-dot, else single) and aColor ($BBGGRR), with
// the texts of aOptions. The module's maximum-power-point results are those of the curve afterwards; its Sandia
// option is cleared for the one-diode curve and restored. Returns the index of the curve's channel in bPlot.
size_t DrawsIVCurve(TCurveSetContent& bPlot, TPVModule& aModule, TPVModuleIVPlotState& aState, int aNoChannel,
                    uint32_t aOptions, int aNoStyleLigne, uint32_t aColor);
// One efficiency curve of 50 points over the X axis (from its first fiftieth), absolute or relative (bit 24),
// against the irradiance (bit 30) or the cell temperature (bit 31); a module that uses the Sandia model adds the
// same sweep with that model (channel + 5). The texts come after the sweep. Returns the curve's channel index.
size_t EfficacitePMax(TCurveSetContent& bPlot, TPVModule& aModule, TPVModuleIVPlotState& aState, int aNoChannel,
                      uint32_t aOptions, int aNoStyleLigne, uint32_t aColor);
// The relative efficiencies at 800 to 200 W/m² against 1000 W/m² at cell temperature aTemp (with the settings'
// TempIrrad, each at its running temperature) as lines of the text column. aOptions bit 0 the rows, 1 the heading
// relative to STC, 2 relative to 1000 W/m², 3 the reference line (and, for a module that uses the Sandia model,
// its column beside the rows).
void RelativeEfficTable(TCurveSetContent& bPlot, TPVModule& aModule, const TPVModuleIVPlotState& aState,
                        int aOptions, double aTemp);

// Content of the module characteristic plot: title (the module's name), axes by kind, one curve per ParamP entry
// (channel i for entry i) in the channel colours, drawn by DrawsIVCurve or EfficacitePMax with the option word of
// PVModuleIVPlotOptions. I-V and P-V curves carry their maximum-power-point dot, the family of irradiances also
// its power beside it; the I-V family of irradiances writes each irradiance on its curve, the other families name
// each curve in its legend entry (with its maximum power); the values common to the family go to the text column
// once.
// The efficiency against irradiance for several temperatures adds the relative-efficiency table (800 to 200 W/m²
// against 1000 W/m²) to the text column. A module that uses the Sandia model adds, per I-V or P-V curve, the
// Sandia curve (channel i + 5) and its five points. The module is left as it was: its series and shunt
// resistances, model option and maximum-power-point results.
// bState, when given, receives the drawers' state after the last curve.
TCurveSetContent PVModuleIVPlotContent(TPVModule& aModule, const TPVModuleIVPlotSettings& aSettings = {},
                                       TPVModuleIVPlotState* bState = nullptr);

// Content of the model page's small plot: how the one-diode model passes through the datasheet points at the
// module's reference conditions (GRef, TRef). aPlotType 1 (I-V) or 2 (P-V): the axes of the characteristic plot
// and three model curves, each fitted again for its series resistance: channel 1 the module's own (black),
// channel 2 none (RSmin, lime), channel 3 the largest (RSmax, blue); a resistance that admits no model keeps its
// legend entry, ending with the text of "Impossible", and draws no curve. The datasheet points (Isc, Vmpp/Impp,
// Voc) are red marks; the I-V kind adds the shunt slope from Isc as a dotted line with its "Rsh= " text.
// aPlotType 5: the relative efficiency against irradiance at 25 °C (channel 1, green), its zero line, dots at 200
// to 1000 W/m² and the table of relative efficiencies at 800 to 200 W/m² in the text column; the subtitle names
// TRef. The module's model (series resistance included) and its maximum-power-point results are restored.
TCurveSetContent PVModuleModelPlotContent(TPVModule& aModule, int aPlotType);

// Content of the plot of the shunt resistance against irradiance (0 to 1000 W/m²): the module's effective shunt
// resistance law (channel 1, 40 values, navy), its reference value at GRef (channel 2, one point) and, when the
// module has measured values, those points (channel 3, maroon) titled as the points the law was fitted on while
// RShunt_0 and RShuntExp are within 2 Ohm and 0.05 of the fitted ones, with the root mean square of their
// deviation from the law. The module is only read.
TCurveSetContent PVModuleRShuntPlotContent(TPVModule& aModule);

// Content of the plot of Voc (channel 1, maroon), Vmpp (2, red) and Pmpp (3, blue, secondary axis) against the
// module temperature at GRef, 40 values from 10 to 70 °C. Each legend entry gives its temperature coefficient by
// central differences at the sweep point nearest TRef (0 at either end of the sweep), absolute and relative to
// its value there; channel 4 is the reference power's dotted line to the axis's end, named "PRef=" and the
// power, channel 5 its dot. The module's maximum-power-point results are restored.
TCurveSetContent PVModuleTempCoeffPlotContent(TPVModule& aModule);

}  // namespace tarvik
