#pragma once
// The editable efficiency curve of the grid inverter dialog, without the drawing: the user selects, drags,
// inserts and deletes points of the inverter's efficiency profile (the working profile, or the profile of the
// selected voltage when the inverter has three). Positions come in data (display) coordinates; the scales
// (millimetres per data unit) let the selection radius be measured on the page. Edits apply to the converter
// at once; a move refreshes its maximum and European (CEC) efficiencies.
//
// The curve plot it draws on, its ordinate's scale handlers and the up-down controls bound to them are those of
// TEfficiencyCurveView (plot layer), which owns this curve's drawing: this layer may not hold a plot object.
#include <string>
#include <vector>

#include "components/converters/converter_plot_data.h"

namespace tarvik {

enum class TEditMouseButton : uint8_t { Left, Right };

class TConvertPlotNew {
 public:
  TConvertPlotNew(TConverter* aConverter, bool aPrinting, double aTemp_PNom = kConvPlotNoTemp,
                  double aCosPhi_PNom = 1);

  // The profile edited: with three voltages that of the selected voltage (none when NoVEff is not 1..3),
  // otherwise the working profile.
  TProfile* EditProfile() const;
  int NPtsAff() const;
  bool InsertionActive() const { return fInsertionActive; }
  void SetInsertionActive(bool on) { fInsertionActive = on; }
  int GetNoVEff() const;
  void SetNoVEff(int aNoVEff);
  tConvertAffMode GetModeAff() const { return fModeAff; }
  // Writes the mode here and to the converter, and the names of the mouse read-out.
  void SetModeAff(tConvertAffMode aModeAff);

  // Point accessors in display units (1..effective count; others read 0 and write nothing).
  float GetXEditProfile(int aIndex) const;
  void SetXEditProfile(int aIndex, float aXVal);
  float GetYEditProfile(int aIndex) const;
  void SetYEditProfile(int aIndex, float aYVal);
  // Writes point aNoPoint (1..11) of the edited profile from display values in this plot's mode.
  void RestoreTableCNew(double aXAff, double aYAff, int aNoPoint);
  // Loads the profile points (channel 1) from the edited profile.
  void SetEditProfile();

  // Everything the plot shows; false when it stops after the frame set-up.
  bool Paint(TCurveSetContent& out);
  void SetOrdinateRange(double vMin, double vMax);

  // Editing.
  void SelectClosestPoint(double x, double y, double mmPerUnitX, double mmPerUnitY);
  void InsertEfficPoint(double x, double y);
  bool DeleteSelectedPoint();
  void OnButtonDown(TEditMouseButton button, double x, double y, double mmPerUnitX, double mmPerUnitY);
  bool MoveMouse(double x, double y);
  void OnButtonUp();
  // The two lines of the mouse read-out of the selected point after the last move (ordinate first).
  std::vector<std::string> ReadOut() const;

  TConverter* Converter = nullptr;
  // Fields rather than accessors: the inverter's efficiency page binds its temperature and cos phi edits to them
  // by reference.
  double Temp_Pnom = kConvPlotNoTemp;
  double CosPhi_PNom = 1;
  std::string TitXL, TitYL;
  int NDecX = 0, NDecY = 0;
  bool PrintON = false;
  int NoPointDrag = 0;
  bool ButtonDown = false;
  bool Drawing = false;
  TConvPlotAxesState Axes;  // Axes.Mult is the display multiplier
  std::vector<TContentPoint> ProfilePoints;

 private:
  double Mult() const { return Axes.Mult; }
  // The steps of Paint: axis titles and scales; the curves (channel 2, or 3 to 5 with three voltages or ratios);
  // one curve into a channel; the curve of the selected voltage; the profile points; the selected curve and the
  // points in the given colours (during a drag); the dotted reference lines.
  bool SetAxesScales();
  TEfficCurveFrame CurveFrame() const;
  void CalcEfficCurves(TCurveSetContent& out) const;
  void CalcEfficCurve(int aChannel, double aTemp, double aCosPhi, TContentChannel& bChannel) const;
  void CalcSelectedCurve(TContentChannel& bChannel) const;
  void DrawEfficCurves(TCurveSetContent& out) const;
  void DrawSelectedCurve(uint32_t aPointColor, uint32_t aCurveColor, TCurveSetContent& out) const;
  void DrawRefLines(TCurveSetContent& out) const;
  tConvertAffMode fModeAff = caNone;
  bool fInsertionActive = false;
};

}  // namespace tarvik
