#pragma once
// What the converter plots show, computed in the model: the efficiency characteristic of a converter (main
// curve, the curves at three input voltages or boost ratios, the profile points, the nominal-power marker) and
// the temperature derating of a grid inverter, as channels of (x, y) values with their titles and axis ranges.
// The drawing layer turns a TCurveSetContent into a picture; everything here works in data coordinates.
//
// On screen a profile point can be dragged: TConvertPlot keeps the drag state and edits the converter's profile
// in place, keeping the points in order and the output within [0, input].
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "components/converters/converter.h"

namespace tarvik {

// Curve colours ($BBGGRR): main curve (and printed points), the curves of voltage (ratio) 1, 2, 3, and the
// points of a hand-edited profile.
inline constexpr std::array<uint32_t, 5> EfficCurveColors{0x000000, 0x8080FF, 0x80FF80, 0xFFDAC2, 0x0000FF};
inline constexpr uint32_t kConvPlotEraseColor = 0xFFFFFF;
inline constexpr int kConvPlotProfilePoints = 11;  // channel 1: points of the efficiency profile
inline constexpr int kConvPlotCurvePoints = 60;    // channels 2..5: main curve and the three curves
inline constexpr double kConvPlotNoTemp = std::numeric_limits<double>::quiet_NaN();

// Display multiplier of a unit: W 1, kW 1000; any other unit keeps the previous multiplier.
double ConvPlotMultiplier(tUnitIdent unit, double previous);
// Axis suffix of a unit: " [W]", " [kW]"; any other unit keeps the previous suffix.
std::string ConvPlotUnitSuffix(tUnitIdent unit, const std::string& previous);
bool IsEfficiencyMode(tConvertAffMode mode);

// Abscissa range of an efficiency curve, in display values.
struct TEfficCurveFrame {
  tConvertAffMode Mode = caNone;
  double Mult = 1;  // W per display unit
  double XMin = 0;  // abscissa minimum
  double XUp = 0;   // graduated upper bound of the abscissa
};

// Points of one efficiency curve: channel 2 is the main curve (working profile), channels 3..5 the curves of
// voltage (ratio) 1..3. aTemp not-a-number: the converter's own nominal-power behaviour (CompPMax); otherwise
// the output is limited to the nominal power at that temperature times aCosPhi. Nothing when the profile is
// not valid (ProfilState above 5). The abscissae are dense near the start in the efficiency modes.
void ComputeEfficCurve(const TConverter& conv, const TEfficCurveFrame& frame, int channel, int nPts, double aTemp,
                       double aCosPhi, std::vector<TContentPoint>& out);

// Display values of the points of a profile (channel 1), as the converter shows them (StoreTableC).
void ProfileDisplayPoints(const TConverter& conv, const TProfile* profile, std::vector<TContentPoint>& out);

// Writes point aNoPoint (1..11) of a profile from display values in a display mode, with the W factor of the
// display unit (MJ/h, GJ/h, W, kW; others 1). In efficiency-versus-output mode a zero efficiency gives the
// threshold as input for the first point and 0 for the others. Nothing for other indexes or caNone.
void RestoreDisplayPoint(const TConverter& conv, TProfile& profile, tConvertAffMode mode, tUnitIdent unit,
                         int aNoPoint, double aXAff, double aYAff);

// Keeps a moved point k of a profile between its neighbours (the previous one's value + 2 W, the next one's
// - 1 W; input power, or output power in efficiency-versus-output mode), limits its output to [0, input],
// and compiles the profile (sorted, no doubled or null abscissae but the first). Returns the compilation result.
bool ConstrainMovedPoint(TProfile& profile, int k, bool onOutput);

// Index (from 1) of the point nearest to (x, y) within radiusMm, distances measured in page millimetres with
// the given scales (millimetres per data unit on each axis); 0 when none.
int NearestPointWithin(const std::vector<TContentPoint>& pts, double x, double y, double mmPerUnitX,
                       double mmPerUnitY, double radiusMm);

// Ordinate range, title and frame state of the efficiency plots, shared with the editable curve.
struct TConvPlotAxesState {
  TContentAxis AxisX;
  TContentAxis AxisY;
  double Mult = 1;
  std::string Suffix;
  tConvertAffMode ModeAffB = caNone;
  tUnitIdent UnitAffB = uiNone;
  double Temp_PNomB = kConvPlotNoTemp;
  bool is3VoltagesB = false;
};

// Axis titles, abscissa bounds and (when the settings changed) the ordinate range of an efficiency plot in
// display mode `mode`. False, after a developer warning titled warnTitle, when the last point of `profile`
// has no positive efficiency; profileName names it in the warning.
bool SetConvPlotAxes(const TConverter& conv, const TProfile* profile, tConvertAffMode mode, double tempPNom,
                     TConvPlotAxesState& st, const char* warnTitle, const char* profileName);

// Dotted reference lines of the efficiency modes: at 100 when the ordinate goes above it, and when printing
// at 20, 40, 60, 80 within the ordinate's bounds.
void AddConvPlotRefLines(tConvertAffMode mode, const TContentAxis& axisY, bool printing, TCurveSetContent& out);

// Titles of the three curves (channels 3..5) and whether they are voltages (false: boost ratios). The plain
// plot shows voltages for every owner but a DC converter of a boosting kind; the editable curve (editable true)
// titles voltages for a grid inverter, ratios for any DC converter, and nothing for other owners.
std::array<std::string, 3> ThreeCurveTitles(const TConverter& conv, bool editable, bool& isVoltageKind);
// Where the titles of the three curves start: voltages against the input power at (0.2, 0.6) of the page, in the
// efficiency modes 6 mm above the frame's foot at 0.2 of the page's width, each title 4.5 mm above the former
// (clear of the curves, which rise from the lower left); boost ratios at 0.45 of the width, 12 mm above the foot,
// going down.
TContentLegendPlace ThreeCurveLegendPlace(tConvertAffMode mode, bool isVoltageKind);
// The three curves (channels 3..5, at no temperature and cos phi 1) with those titles, added to out.
void AddThreeEfficCurves(const TConverter& conv, const TEfficCurveFrame& frame, bool editable, TCurveSetContent& out);

// The efficiency plot of a converter (DC converters, controllers, the inverter's report block).
class TConvertPlot {
 public:
  TConvertPlot(TConverter* aConverter, bool aPrinting, double aTemp_PNom = kConvPlotNoTemp, double aCosPhi_PNom = 1);

  // Builds everything the plot shows. False when it stops early (no profile point, or a profile without a
  // positive last efficiency: only the frame set-up then).
  bool Paint(TCurveSetContent& out);

  // The user's ordinate scaling (scale buttons): kept until unit, mode, temperature or three-voltage use change.
  void SetOrdinateRange(double vMin, double vMax);

  // Mouse, in data coordinates; mmPerUnitX/Y give the plot's scale. OnButtonDown selects the profile point
  // within 1.5 mm and starts a drag; OnMouseMove moves it (false when nothing was done).
  void OnButtonDown(double x, double y, double mmPerUnitX, double mmPerUnitY);
  bool OnMouseMove(double x, double y);
  void OnButtonUp();
  // The two lines of the mouse read-out for profile point noPoint (ordinate first); empty without the point.
  std::vector<std::string> ReadOut(int noPoint) const;
  // The read-out under the mouse at (x, y): the profile point within 1.5 mm (0 for none) and its lines.
  struct TReadOut {
    int NoPoint = 0;
    std::vector<std::string> Lines;
  };
  TReadOut ReadOutAt(double x, double y, double mmPerUnitX, double mmPerUnitY) const;

  TConverter* Converter = nullptr;
  int NoPointDrag = 0;
  bool ButtonDown = false;
  uint32_t ColorPoint = 0x0000FF;
  std::string TitXL, TitYL;
  int NDecX = 0, NDecY = 0;
  double PInNom = 0;
  double Temp_Pnom = kConvPlotNoTemp;
  double CosPhi_PNom = 1;
  bool PrintON = false;
  bool Drawing = false;
  TConvPlotAxesState Axes;
  std::vector<TContentPoint> ProfilePoints;  // channel 1 in display values

 private:
  void MainCurve(TCurveSetContent& out, double aTemp, double aCosPhi, uint32_t colorP);
};

// The temperature derating of a grid inverter's nominal power (the converter's owner must be a grid inverter):
// the nominal power, the overload at low temperature and the limitation at high temperature, in kW (kVA).
TCurveSetContent ConvertTempPlotContent(const TConverter& conv);

}  // namespace tarvik
