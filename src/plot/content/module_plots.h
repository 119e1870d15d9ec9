#pragma once
// The PV module dialog's plots as curve plots: each keeps the module it draws (not owned) and the settings its
// dialog sets, and builds its content from the module again at every paint, so that a dialog only changes a
// setting or the module and repaints.
#include "components/pv_module/pv_module_plots.h"
#include "components/pv_module/pv_module_report.h"
#include "plot/content/curve_set_plot.h"

namespace tarvik {

class TPVModule;
class TMeasPoints;

// The characteristic families (I-V, P-V, efficiency against irradiance or temperature). Repainting the same kind
// and family keeps the axes' divisions (as the user set them); another kind or family, or the first paints, grade
// them again. The drawers write on the content being painted at GIncid and TempM (the values of the last curve
// drawn after a paint).
class TPVModulePlot : public TCurveSetPlot {
 public:
  // Printed without colours, the five curves are black (told apart by their line styles and texts).
  explicit TPVModulePlot(TPVModule& aModule, tPlotMode aMode = tPlotMode::pmImage)
      : TCurveSetPlot({}, aMode), PVModulePlt(aModule) {
    for (int c = 1; c <= 5; ++c) ColorPlot[c][4] = kClBlack;
  }
  void Paint() override;
  // The curve titles 5 mm inside the frame's left side: from its top, or 35 mm above its bottom for the families
  // whose curves fill the top left (I-V curves by temperature or resistance, efficiencies).
  void PlaceLegendStart() override;
  // The drawers' column lines: the running-temperature note 20 mm above the frame's bottom left, the relative-
  // efficiency table in the middle of the frame's lower half, the ambient note of the running temperature at its
  // top right; the other lines head the curve-title column, the titles following under them.
  bool PlaceColumn(double& bX, double& bY, int& bPosHor) override;
  size_t DrawsIVCurve(int aNoChannel, uint32_t aOptions, int aNoStyleLigne, uint32_t aColor);
  size_t EfficacitePMax(int aNoChannel, uint32_t aOptions, int aNoStyleLigne, uint32_t aColor);
  void RelativeEfficTable(int aOptions, double aTemp);
  TPVModule& PVModulePlt;
  TPVModuleIVPlotSettings Settings;
  // The kind and family of the last paint that graded the axes.
  int PlotTypeA = 0, ParamTypeA = 0;
  double GIncid = 1000, TempM = 25;
  // Set when the user moved a scale (the arrows of a window): the bounds then stay as they are until the kind or
  // family of curves changes, instead of following each new range.
  bool KeepBounds = false;

 protected:
  TPVModuleIVPlotState State() const;
  // Where the curve-title column starts (mm), and whether the column lines are written at its head.
  double ColumnStartY() const;
  bool ColumnLinesHeadTheTitles() const;
  void KeepState(const TPVModuleIVPlotState& aState);
};

// The model through the datasheet points: Settings.PlotType 1 I-V, 2 P-V, 5 relative efficiency at 25 °C.
class TPVModuleModelPlot : public TPVModulePlot {
 public:
  explicit TPVModuleModelPlot(TPVModule& aModule, tPlotMode aMode = tPlotMode::pmImage) : TPVModulePlot(aModule, aMode) {
    Settings.ModelePlot = true;
  }
  void Paint() override;
  // The three model curves' titles 2 mm inside the frame's left side: 18 mm above its bottom under the I-V curves,
  // 4 mm under its top beside the P-V curves (the relative efficiency keeps the characteristic plot's place).
  void PlaceLegendStart() override;

 protected:
  // Narrower margins than the engine's: the three series-resistance curves and their legend need the room.
  void AdjustPageLayout() override;
};

// The low-light operating points against the model: PlotKind 1 efficiencies, 2 relative efficiencies, 3 their
// errors, 4 the Isc check. PlotKindA keeps the kind of the previous paint: repainting the same kind keeps the Y
// axis as it was (as the user scaled it); a new kind, or the first paints (NPaint reset to 0 by the dialog),
// grade it from the values. ShowModule keeps one more line free above the curve titles.
class TOperPointsPlot : public TCurveSetPlot {
 public:
  explicit TOperPointsPlot(TPVModule& aModule, tPlotMode aMode = tPlotMode::pmImage)
      : TCurveSetPlot({}, aMode), PVModulePlt(aModule) {}
  void Paint() override;
  void AdjustPageLayout() override;
  void PlaceLegendStart() override;
  bool PlaceColumn(double& bX, double& bY, int& bPosHor) override;
  TPVModule& PVModulePlt;
  int PlotKind = 1;
  int PlotKindA = 0;
  bool ShowModule = false;
};

// A measured I-V curve against the model (PlotModel) or with its measured shunt slope.
class TMeasPointsPlot : public TCurveSetPlot {
 public:
  explicit TMeasPointsPlot(TMeasPoints& aMeasPoints, tPlotMode aMode = tPlotMode::pmImage)
      : TCurveSetPlot({}, aMode), MeasPoints(aMeasPoints) {}
  void Paint() override;
  void AdjustPageLayout() override;
  void PlaceLegendStart() override;
  TMeasPoints& MeasPoints;
  bool PlotModel = false;
};

// The Sandia factors: Mode 1 spectral against air mass, 2 incidence angle.
class TSandiaParamPlot : public TCurveSetPlot {
 public:
  TSandiaParamPlot(TPVModule& aModule, int aMode, tPlotMode aPlotMode = tPlotMode::pmImage)
      : TCurveSetPlot({}, aPlotMode), PVModule(aModule), Mode(aMode) {}
  void Paint() override;
  void AdjustPageLayout() override;
  void PlaceLegendStart() override;
  TPVModule& PVModule;
  int Mode = 1;
};

// The spectral correction against air mass for several clearness indices.
class TSpectralCorrPlot : public TCurveSetPlot {
 public:
  explicit TSpectralCorrPlot(TPVModule& aModule, tPlotMode aMode = tPlotMode::pmImage)
      : TCurveSetPlot({}, aMode), PVModule(aModule) {}
  void Paint() override;
  void AdjustPageLayout() override;
  void PlaceLegendStart() override;
  TPVModule& PVModule;
};

// The concentrator's utilisation factor: NoCorr 1 against DNI, 2 air mass, 3 ambient temperature.
class TCPVUtilisFactorPlot : public TCurveSetPlot {
 public:
  explicit TCPVUtilisFactorPlot(TPVModule& aModule, tPlotMode aMode = tPlotMode::pmImage)
      : TCurveSetPlot({}, aMode), PVModule(aModule) {}
  void Paint() override;
  void AdjustPageLayout() override;
  TPVModule& PVModule;
  int NoCorr = 1;
};

// The effective shunt resistance against irradiance with its measured points; the measured point NoPointDrag (from
// 1, 0 for none) drawn again in red while the dialog drags it.
class TRShuntPlot : public TCurveSetPlot {
 public:
  explicit TRShuntPlot(TPVModule& aModule, tPlotMode aMode = tPlotMode::pmImage)
      : TCurveSetPlot({}, aMode), PVModule(aModule) {}
  void Paint() override;
  void AdjustPageLayout() override;
  void PlaceLegendStart() override;
  TPVModule& PVModule;
};

// TypePlot 1 Voc, 2 its temperature coefficient, 3 the Pmpp coefficient, 4 the largest series resistance against
// the shunt resistance, whose values span the X axis as graded from 0.8 to 2.5 times the module's.
class TVcoPlot : public TCurveSetPlot {
 public:
  explicit TVcoPlot(TPVModule& aModule, tPlotMode aMode = tPlotMode::pmImage)
      : TCurveSetPlot({}, aMode), PVModule(aModule) {}
  void Paint() override;
  void AdjustPageLayout() override;
  void PlaceLegendStart() override;
  TPVModule& PVModule;
  int TypePlot = 1;
};

// Voc, Vmpp and Pmpp against module temperature with their coefficients.
class TTempCoeffPlot : public TCurveSetPlot {
 public:
  explicit TTempCoeffPlot(TPVModule& aModule, tPlotMode aMode = tPlotMode::pmImage)
      : TCurveSetPlot({}, aMode), PVModule(aModule) {}
  void Paint() override;
  void AdjustPageLayout() override;
  void PlaceLegendStart() override;
  TPVModule& PVModule;
};

}  // namespace tarvik
