#pragma once
// What the report shows of a PV module: its top-level block (commercial identity, datasheet values, model
// parameters, model results at standard test conditions) and its I-V characteristic plot, as plain content for
// the report and plot layers.
#include <array>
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

// The settings of the module characteristic plot that the report uses: I-V curves at the irradiances ParamP
// (W/m², 0 = no curve) and the cell temperature Param1 (°C).
struct TPVModuleIVPlotSettings {
  std::array<double, 5> ParamP{1000, 800, 600, 400, 200};
  double Param1 = 25;
  int NPoints = 60;  // values per curve
};

// Content of the I-V family: title (the module's name), axes 0 .. 1.05 Voc and 0 .. 1.1 Isc at the largest
// irradiance, one 60-point curve per irradiance (channel i for ParamP entry i), the maximum-power-point dot with
// its power beside it, the irradiance written on each curve and the cell-temperature line of the text column.
// A module that uses the Sandia model adds, per curve, the Sandia curve (channel i + 5) and its five points.
// The module's maximum-power-point results are left as they were before the call.
TCurveSetContent PVModuleIVPlotContent(TPVModule& aModule, const TPVModuleIVPlotSettings& aSettings = {});

}  // namespace tarvik
