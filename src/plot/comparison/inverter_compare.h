#pragma once
// Measured inverter behaviour against an inverter's efficiency model: the hours of measured data holding the array
// output (input of the inverters) and the inverters' output, drawn as efficiency or output against the array
// output, with the model's curve for the number of inverters installed, the mean and the spread of the differences,
// the points of the inverter's efficiency profile dragged with the mouse, and the profile fitted to the measured
// points. Only the loaded converter changes; nothing is written.
//
// Graph types: 1 measured efficiency (%), 2 measured output, 3 efficiency with the model's, 4 output with the
// model's, 5 efficiency error measured - model (%), 6 output error. Types 3 to 6 need a converter.
// Energies are given in MJ per hour (the program's own unit), shown divided by Mult (the hourly energy display
// unit's multiplier, MJ per unit); the model works per inverter in W: an hour of e MJ on N inverters is
// e / (N x 0.0036) W each.
#include <functional>
#include <string>
#include <vector>

#include "plot/engine/curve_plot.h"

namespace tarvik {

class TConverter;

struct TInvCompareStats {
  int NEff = 0, NOut = 0;                // hours counted
  double EffMean = 0, EffSigma = 0;     // efficiency differences (%)
  double OutMean = 0, OutSigma = 0;     // output differences (display unit)
};

class TEffOnduleurPlot : public TPlotCourbe {
 public:
  TEffOnduleurPlot(tPlotMode aPlotMode, int aTypePlot);

  // The hourly energies of the period (MJ), array output and inverters' output, hour by hour.
  std::vector<double> EArr, EOut;
  int NInverter = 1;
  TConverter* Converter = nullptr;  // not owned
  std::string InverterTitle;        // the inverter's name, in the statistics' first line
  std::string DataName;             // the measured data's file name, after the title
  int TypePlot = 1;
  double Mult = 3.6;  // MJ per unit of the hourly energies shown (kWh: 3.6)
  std::string UnitName = "kWh";
  TInvCompareStats Stats;
  bool Modified = false;  // the converter's profile was dragged or fitted
  // Input power of one inverter at its nominal output (W), set as the model curve is drawn.
  double PInNom = 0;
  // On screen, where the statistics block ends (its bottom left, in pixels): the window puts its "Adjust" button
  // just below it. Not called when printing.
  std::function<void(int aXPix, int aYPix)> OnStatBlockPlaced;

  // An hour counts when its output is positive and its array output above 10 W (0.000036 MJ per inverter hour).
  static bool HourCounts(double aEArr, double aEOut);
  // Channel 1 (the hours that count) and the statistics; the efficiency difference only above the converter's
  // threshold power.
  void Compute();
  // Channel 2 (the model: 100 samples) and channel 3 (the profile's points), for types 3 and 4.
  void ModelCurve();
  // Types 3 and 4: the inverters' nominal point in display values (the array output giving the nominal output, and
  // that output or the efficiency there); false without a converter or on the other types. Sets PInNom.
  bool NominalPoint(double& bX, double& bY);
  // Profile point aNo (1..) moved to the display values (x the array output of all inverters, y the efficiency
  // in % for type 3 or the output of all inverters for type 4), held between its neighbours (input: the larger of
  // it and the one before, plus 1 W; then the smaller of that and the one after, less 1 W; at least 1 W), its
  // output within 0 and its input, the first
  // point's at most 0.8 x the second's; the profile compiled again. False when nothing could be moved.
  bool DragPoint(int aNo, double aXDisp, double aYDisp);
  // The profile fitted to at most 8000 of the hours (whose array output exceeds 10 W), per inverter in W, then its
  // outputs held as a drag holds them; the number of hours used.
  int AdjustInverter();

  void Paint() override;
  // The title (by graph type, with the data's name) and the axes' titles; Paint sets them too.
  void SetTitles();
  // Types 3 and 4: a press on a profile point (within 1.5 mm) takes it; moves drag it; a release lets it go.
  bool OnPointDown(int aXP, int aYP);
  void OnPointMove(int aXP, int aYP);
  void OnPointUp();
  int DraggedPoint() const { return fDragged; }
  // The read-out beside the point dragged: its Y (efficiency in %, 2 decimals, or output), then its X (array
  // output), as shown; energies with 0 decimals in W, 3 in GJ/h and MW, 2 in the other units (kW, MJ/h). Empty
  // when no point is dragged.
  std::vector<std::string> DragLabelLines() const;
  std::vector<std::string> StatLines() const;

 private:
  double ModelOut(double aEArr) const;  // MJ of all inverters for aEArr MJ
  void HoldProfile(int aNo);
  void DrawNominal();
  void DrawStatBlock();
  bool fPainting = false;
  int fDragged = 0;
  int fTypePlotA = 0;
};

}  // namespace tarvik
