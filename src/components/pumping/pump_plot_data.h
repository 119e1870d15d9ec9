#pragma once
// The pump's characteristic plots as content: one of twelve kinds of plot, each a family of up to five curves of
// one operating quantity against another (one curve per value of electrical power, head or voltage), computed
// point by point from the operating model, with efficiency labels, threshold points, limit lines, or the pump's
// own data curves with their measured points. Also the pump's data curves of the report as content.
//
// The plot keeps the pump's units inside (bar, m3/h, W, V, A, efficiency as a fraction); the content is in the
// displayed units (a model value divided by its display multiplier). The operating model writes the pump's
// working fields, so the pump is taken non-const; its stored data do not change.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TProfile;
class TPump;

// tPumpPlotType (util/tags/enum_codes.def): pplNone; ppPlotH_F_P head against flow at five powers; ppPlotF_P_H,
// ppPlotF_V_H flow against power or voltage at five heads; ppPlotF_I_H no curves; ppPlotI_F_V current against flow
// at five voltages (channel 1 holds the head); ppPlotI_V_H current against voltage; ppPlotE_F_H, ppPlotE_P_H,
// ppPlotE_V_H efficiency against flow, power or voltage; ppPlotV_P_H voltage against power (all at five heads);
// ppPlotH_F_P_Data and ppPlotH_F_P_Test the pump's stored F-P or H-F curves with their measured points.

// The kind's name without its two-letter prefix ("PlotH_F_P"...).
std::string PumpPlotTypeName(tPumpPlotType aKind);
// The kind of a command-line or settings name ("H_F_P", "F_P_H", ... , "H_F_P_Data", "H_F_P_Test"), pplNone
// when unknown.
tPumpPlotType PumpPlotTypeOfName(const std::string& aName);

class TPumpPlot {
 public:
  // The plot's content knows no window: the one that shows it (the pump dialog's preview, the printed page) gives
  // it its mode and its caption.
  TPumpPlot(TPump& aPompe, tPumpPlotType aPlotType);
  ~TPumpPlot();
  TPumpPlot(const TPumpPlot&) = delete;
  TPumpPlot& operator=(const TPumpPlot&) = delete;

  // The parameter kind, its label, unit and multiplier, and five parameter values chosen from the pump.
  void SetParametres();
  // Units, axis titles, multipliers, provisional ranges and the channels' X ranges.
  void SetUnits_Titres();
  // The curves of the plot's kind; true when at least one channel holds a curve.
  bool SetCurves();
  // One family each: head, flow, current, efficiency and voltage against flow, power or voltage.
  bool SetH_FCurves();
  bool SetF_PCurves();
  bool SetF_VCurves();
  bool SetI_FCurves();
  bool SetI_VCurves();
  bool SetE_FCurves();
  bool SetE_PCurves();
  bool SetE_VCurves();
  bool SetV_PCurves();
  // What a paint draws: the curves over the axes, and the decorations that are switched on.
  TCurveSetContent Content();

  // One channel (1..5) as the efficiency curve against flow or against electrical power at a head (bar), 50
  // values in displayed units; empty outside 1..5.
  std::vector<TContentPoint> PaintEff_FlowR(int aNoC, double aHead);
  std::vector<TContentPoint> PaintEff_Puiss(int aNoC, double aHead);

  const TProfile& Profile(int aChannel) const { return *PlotProfil[static_cast<size_t>(aChannel - 1)]; }

  TPump& PompePlt;
  tPumpPlotType PlotType;
  int NCurves = 0;
  int ParamType = 0;  // 1 voltage, 2 electrical power, 3 head
  std::array<double, 5> ParamP{};
  bool PaintPtsEffic = true, PaintPtsThresh = false, PaintLimits = true;
  std::string NomParam, NomUniteX, NomUniteY, NomUniteP;
  std::string TitleX, TitleY, Tit1;
  int NDecParam = 0;
  double MultX = 1, MultY = 1, MultP = 1;
  double XMinP = 0, XMaxP = 0, YMinP = 0, YMaxP = 0;
  std::array<double, 5> XThresh{}, YThresh{}, XMinTrace{}, XMaxTrace{};
  double EfficMaxP = 0;

 private:
  // The data kinds take the units of the computed kind with the same axes: F-P data as F(P), H-F data as H(F).
  tPumpPlotType SetupKind() const {
    return PlotType == ppPlotH_F_P_Data ? ppPlotF_P_H : PlotType == ppPlotH_F_P_Test ? ppPlotH_F_P : PlotType;
  }
  void PaintPointsEffic(TCurveSetContent& out, int aNPoints);
  void PaintPointsThreshold(TCurveSetContent& out);
  void PaintHeadMinMax(TCurveSetContent& out);
  void PaintCurrentMax(TCurveSetContent& out, int aPosTxt);
  void PaintPowerMax(TCurveSetContent& out);
  void PaintDataCurves(TCurveSetContent& out, bool aHF);
  // The pump's stored F-P and H-F data curves with their measured points.
  void PaintF_PCurves(TCurveSetContent& out) { PaintDataCurves(out, false); }
  void PaintH_FCurves(TCurveSetContent& out) { PaintDataCurves(out, true); }
  double Param(int i) const { return ParamP[static_cast<size_t>(i - 1)]; }
  double& MinT(int i) { return XMinTrace[static_cast<size_t>(i - 1)]; }
  double& MaxT(int i) { return XMaxTrace[static_cast<size_t>(i - 1)]; }
  double PlotYMin() const { return YMinP / MultY; }
  double PlotYMax() const { return YMaxP / MultY; }

  std::array<std::unique_ptr<TProfile>, 5> PlotProfil;
};

// The data curves of the pump's report: the family of plot j (1 or 2) of its curve model, as the editable curve
// plot draws them when printing (every curve of the family with its points, a legend by the parameter). Plot 2
// of a pmFPCurves_ParamH or pmdNone pump has no family (empty content). Built here rather than by the editable
// plot in its printing state: that plot lives in the plot layer above this one, so its printing rules (points in
// style 21 and black, a legend per curve, power in W) are kept here alike.
tPumpParamType PumpReportPlotFamily(TPumpModel aModel, int aPlot);
int PumpReportPlotCount(TPumpModel aModel);
TCurveSetContent PumpProfilePlotContent(const TPump& aPump, tPumpParamType aFamily);

}  // namespace tarvik
