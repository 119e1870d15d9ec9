#pragma once
// What the Shadings 3D and IV pages of the module layout editor show for one step of the computed day, decided
// without drawing: which factor each result row holds and under which caption, when the system's factors are
// worth showing, the diffuse part of the global irradiance, the IV plot's curve modes, and the height of a
// string's node in the strings tree with its squares, one per module.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/tags/enum_codes.h"

#include "components/content/report_content.h"

namespace tarvik {
class TInvCircuit;
class TModuleLayout;
struct TShadingFactorResult;
}

namespace tarvik::ui {

// The four result rows of the Shadings 3D page.
enum class tMLShdRow : uint8_t { Global, Electrical, Beam, Diffuse };
inline constexpr int kMLShdRows = 4;

// A row's caption: the text of Key, followed by ",  " and the text of Second when there is one.
struct TMLShdRowCaption {
  std::string Key;
  std::string Second;
};
// As relative losses (the layout's bit 12 of Calcul set) or as shading factors.
TMLShdRowCaption MLShdRowCaption(tMLShdRow aRow, bool aRelativeLosses);
std::string MLShdGroupCaptionKey(bool aRelativeLosses);
// The whole system's value of a row (a fraction) from the layout's factors of its last computed step. The global
// row is the whole loss over the global irradiance: the shaded area's and the electrical one beyond it (the IV
// page's two relative losses) and the diffuse and albedo parts, so above the IV page's loss of the area alone.
double MLShdSystemFactor(const TModuleLayout& aLayout, tMLShdRow aRow, bool aRelativeLosses);
// The value of a row (a fraction) for one inverter input, from its factors of the last computed step: its own for
// the shaded area (beam) and the electrical loss; the diffuse of its orientation's plane; the global the sum of its
// losses over the global irradiance, the diffuse and albedo parts of its orientation's included, as the whole
// system's is. None without an input.
std::optional<double> MLShdInputFactor(const TModuleLayout& aLayout, const TInvCircuit* aInput, tMLShdRow aRow,
                                       bool aRelativeLosses);
// Whether a row can be given when the scene holds no linear table for every orientation of the layout: without
// one the layout does not know the diffuse shading, so neither that row nor the global one that adds it.
bool MLShdRowKnown(tMLShdRow aRow, bool aDiffuseKnown);
// Below this plane irradiance (W/m²) a step's factors say nothing: the labels keep what they showed.
inline constexpr double kMLShdMinGlobPlane = 10.0;
bool MLShowsSystemFactors(double aGlobPlane);

// The diffuse and albedo part of the global irradiance, in percent; none without any global irradiance (a step
// without sun, or no step computed yet), where the ratio has no meaning.
std::optional<double> MLDiffuseRatioPct(double aGlobPlane, double aBeamPlane);

// The IV plot's curve modes in the order the button goes through them; a mode outside the cycle stays.
tPlotIVMode MLNextPlotIVMode(tPlotIVMode aMode);
// The button's caption key in each mode (the next view it offers).
std::string MLPlotIVModeKey(tPlotIVMode aMode);

// The line an inverter input's box moves to from line aIndex (from 0) by its up arrow (the line above) or its down
// arrow (the line below), passing over the sub-arrays' headers (aHeaders, one flag a line); the same line when there
// is no input line that way.
int MLInvCircuitLineStep(const std::vector<bool>& aHeaders, int aIndex, bool aUp);

// The three columns of a line of the inverter inputs' boxes (inverter, MPPT input, strings), 60, 70 and 180 pixels
// wide from the line's left, each ending 1 pixel beyond its width; a sub-array's header writes its first field over
// the first two columns (the second shrinks to 1 pixel). Left and right ends, in pixels from the line's left.
struct TMLInvColumn {
  int Left = 0, Right = 0;
};
std::array<TMLInvColumn, 3> MLInvLineColumns(bool aHeader);

// A string's node in the strings tree: a 10 x 10 square per module on a 12-pixel pitch from 30 pixels in, rows of
// squares 12 pixels high and 4 pixels more. A tree too narrow for one square (below 48 pixels) draws none and its
// node keeps the default height.
inline constexpr int kMLTreeNodeHeight = 16;
int MLStringSquaresPerRow(int aTreeWidth);
int MLStringNodeHeight(int aTreeWidth, int aNModules);

// A day's losses as a curve set: over the hours of the day (X, decimal hours), the system's relative
// shading losses in percent, linear (from the shaded areas, channel 1) and electrical (from the strings' powers,
// channel 2), each step's loss of power against the unshaded one. Steps without power (no sun on the modules) are
// left out. The titles come as text keys, for the caller to translate.
TCurveSetContent MLDayShadingContent(const std::vector<TShadingFactorResult>& aSteps);

}  // namespace tarvik::ui
