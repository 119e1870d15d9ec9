#pragma once
// The battery dialog's two plots as curve plots. Each keeps the battery it draws (not owned) and builds its content
// from it again at every paint, so that a dialog only changes a setting or the battery and repaints.
// - TBatteryParamsPlot: one curve of the battery model (open-circuit voltage, capacity against the discharge rate
//   or the temperature, resistance factors, gassing, maximum charging voltage, cycle life, self-discharge). Three
//   of them are the battery's own profiles and can be edited with the mouse: capacity against the discharge
//   duration (lead-acid, relative values per element), capacity against the temperature and the number of cycles
//   against the depth of discharge. A left press on one of the profile's points (channel 3) grabs it, the moves
//   drag it (between its neighbours), the release ends the drag; the profile is recompiled at every move and left
//   as it was when the moved points would not compile. A right press opens the point-edit dialog on the point
//   under the mouse (its values typed, or the point deleted) or, away from the points, on a new point there; the
//   cycle-life curve keeps its five points, so only their values are edited.
// - TBatteryPlot: the charge and discharge curves of up to three currents, with the page's settings.
// - TBattControlPlot: the controller-thresholds dialog's plot, the battery voltage against SOC for the open circuit
//   and the charging, discharging and back-up currents with the controller's thresholds as arrows. The voltage
//   range is the battery's at the first paint and whenever its display mode changes; later paints keep the range
//   of the last one, a step of the scale buttons included.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/storage/storage_plot_data.h"
#include "plot/content/curve_set_plot.h"

namespace tarvik {

class TBattery;
class TProfile;
class TSAController;

// What the point-edit dialog of the parameter plot shows and gives back: the names and units of the two values,
// their decimals, the factor from stored to shown values (the depth of discharge is stored as a fraction and shown
// in percent), the point concerned (1-based; 0: a new point) and its stored values.
struct TBattPointEdit {
  std::string XValLabel, XValULabel, YValLabel, YValULabel;
  int XNDecEdit = 1, YNDecEdit = 1;
  double XMultEdit = 1;
  bool CanInsertDelete = true;
  int NoPoint = 0;
  double X = 0, Y = 0;
};

class TBatteryParamsPlot : public TCurveSetPlot {
 public:
  explicit TBatteryParamsPlot(TBattery& aBattery, tPlotMode aMode = tPlotMode::pmImage)
      : TCurveSetPlot({}, aMode), Battery(aBattery) {}

  void Paint() override;
  // The kinds whose profile the mouse edits.
  static bool IsEditableKind(tBattPlotKind aKind);
  // The profile the current kind edits (null for the others, and for a capacity profile not drawn per element).
  TProfile* EditedProfile() const;

  // Mouse, in the plot's pixels: true when something changed (a drag started, a point moved).
  bool OnButtonDown(int aXP, int aYP);
  bool OnMouseMove(int aXP, int aYP);
  void OnButtonUp();
  // The two lines of the drag read-out for the dragged point (empty when no point is dragged).
  std::vector<std::string> MouseLabelLines() const;
  // Right press at a pixel: false when nothing is edited there (a kind that edits no profile, or no point under the
  // mouse where points cannot be added); else bEdit holds the dialog's set-up for the point under the mouse, or
  // for a new point at the data position clicked.
  bool OnRightButtonDown(int aXP, int aYP, TBattPointEdit& bEdit);
  // The dialog's answer: point NoPoint takes (X, Y) (its abscissa kept between its neighbours) or, with aDelete,
  // goes; a new point (NoPoint 0) is inserted. True when the profile changed (PointEditModified is then set).
  bool ApplyPointEdit(const TBattPointEdit& aEdit, bool aDelete);

  TBattery& Battery;
  tBattPlotKind PlotKind = bkNone;
  int32_t NPtsMax = 60;  // values a channel holds (a curve uses 50)
  TBattParamsPlotOptions Options;
  double Voc_DispValue = 0;  // kept for the dialog; the drawing reads neither it nor ShowTechLimits
  bool ShowTechLimits = true;

 protected:
  // The frame of the dialog's page: 12 mm on the left, 3 on the right, 10 below, 8 above; the cycle-life axis never
  // graded below 0.
  void AdjustPageLayout() override;
  // The cycle-life legends start at 30 % of the frame, clear of the curve's steep start.
  void PlaceLegendStart() override;
  // The reference lines and their labels, drawn to the graded axes' bounds and placed against the frame.
  void AxesGraded() override;
};

class TBatteryPlot : public TCurveSetPlot {
 public:
  explicit TBatteryPlot(TBattery& aBattery, tPlotMode aMode = tPlotMode::pmImage);
  ~TBatteryPlot() override;

  void Paint() override;
  // The page's starting values: durations 100, 20 and 5 hours, each current C10 over its duration, every curve
  // drawn at the battery's reference temperature, the full-model results at 50 % SOC.
  void InitParams();
  // The second and third curves within 0.5 °C of the first (ticked or not): one temperature in the title.
  bool AreIdenticalTemp() const;
  // The steps of Paint, each filling its part of the content: the titles, the axes' limits (those of the last
  // paint kept while nothing they follow changes), the curves of charge, of discharge and at open circuit, and the
  // lithium cut-off voltages.
  void SetTitles();
  void SetAxisLimits();
  void DrawChargeCurves();
  void DrawDischargeCurves();
  void DrawOpenCircuit();
  void DrawLimitsLiIon();

  TBattery& Batterie;
  tBattPlotKind PlotKind = bkChargeDisch_SOC;
  std::array<bool, 3> IPlotBox{true, true, true};
  std::array<double, 3> IBattPlot{};  // A per element
  std::array<double, 3> CBattPlot{};  // h: the time in which each current delivers C10
  std::array<double, 3> TBattPlot{};  // °C
  double TRefPlot = 20;
  double SOCForFullModel = 0.5;
  // What the axes' limits were computed for: while none of it changes, a paint keeps the limits of the last one
  // (a step of the scale buttons included).
  TBattModeAff BattModeAffA = bmNone;
  tBattPlotKind PlotKindA = bkNone;
  int NCellSerieA = 0;
  double CapNomC10A = 0, TMinA = 0, TMaxA = 0, TRefPlotA = 0;
  int NPaint = 0;
  int32_t NPtsMax = 80;  // points per curve

 protected:
  // The discharge diagrams' legends start low in the frame, under the curves that fall from the top left.
  void PlaceLegendStart() override;

 private:
  TBattCurvesSettings Settings() const;
  // The copy of the battery whose SOC the curves step during one paint.
  std::unique_ptr<TBattery> fWork;
};

class TBattControlPlot : public TCurveSetPlot {
 public:
  // aTitle names the plot in the caption of a window that shows it; the drawn titles name the battery.
  TBattControlPlot(tPlotMode aPlotMode, const std::string& aTitle, TBattery* aBatterie,
                   const TSAController* aRegulateur, const TControlPlotSettings& aSettings);

  void Paint() override;

  TBattery* BatteriePlt;  // each paint leaves its SOC at the last abscissa drawn
  const TSAController* ControllerPlt;
  bool UsesBack_Up = false;    // set by the dialog, not drawn
  double NBattParallPlt = 1;   // the controller's battery strings in parallel, at every paint
  double VNomBattPlt = 0;      // not drawn
  // The currents (A), the temperature of the curves and the pack's cells in series: the dialog's own settings,
  // which it also rounds and checks the thresholds with, read here at every paint.
  const TControlPlotSettings& Settings;
  int32_t NElemPlt = 0;        // set by the dialog, not drawn
  int32_t NPtsMax = 50;
  TBattModeAff BattModeAffA = bmNone;
};

}  // namespace tarvik
