/*
 * Samples a PV module's model and sets it against the user's low-light points or measured I-V
 * curve, producing plain curve sets: axes, channels of points, marks, straight lines and texts.
 * Each public function builds one TCurveSetContent and returns it by value, opening its channels
 * through PmpAdd or moving in ready ones. The Y range comes from bounds kept while sampling, from
 * PmpYRangeOf once the channels are filled, or from fixed limits. Where a computation writes into
 * the module, such as its maximum power point, Rshunt or an option bit, the order is save,
 * compute, restore, and an early return in between would leave the module changed.
 */
#include "components/pv_module/pv_module_plots.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "components/pv_module/iam.h"
#include "components/pv_module/meas_points.h"
#include "components/pv_module/oper_points.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/sandia_module.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Colours hold red in the low byte and blue in the high one, so 0x0000FF is red and 0x800000 navy.
constexpr uint32_t kPmpGreen = 0x008000, kPmpMaroon = 0x000080, kPmpNavy = 0x800000, kPmpRed = 0x0000FF,
                   kPmpBlack = 0x000000, kPmpOrange = 0x0080FF;
// The plot engine's default curve colours of channel 1, palettes 1 to 5.
constexpr uint32_t kPmpPalette[5] = {0x000080, 0x0000FF, 0xFFFF00, 0x000000, 0x000080};

std::string PmpU(tUnitIdent u) { return TUnits::UName(u); }
std::string PmpUB(tUnitIdent u) { return TUnits::UName(u, true); }

// The model's efficiency at its maximum power point, % of the irradiance on the module's effective area.
double PmpEffic(const TPVModule& m, double g, double t) {
  const double area = m.ModuleAreaEff();
  // No light or no area gives 0 instead of a division by zero.
  if (g < 1e-9 || area < 1e-9) return 0;
  // g * area is the incident power in W: 200 W from 1 m² under 1000 W/m² gives 200 * 100 / 1000 =
  // 20 %.
  return m.MppPoint(g, t, 1, 1e-5).P * 100 / (g * area);
}

// Appends a channel and hands it back for filling. Finish with the reference before adding the
// next channel, since growth of the list may move the channels already in it.
TContentChannel& PmpAdd(TCurveSetContent& p, int aNumber, uint32_t aColor, TContentCurveKind aKind,
                        TContentLine aLine, int aPointStyle, std::string aTitle = {}) {
  TContentChannel& ch = p.Channels.emplace_back();
  ch.Number = aNumber;
  ch.Color = aColor;
  ch.Kind = aKind;
  ch.Line = aLine;
  ch.PointStyle = aPointStyle;
  ch.Title = std::move(aTitle);
  return ch;
}

// The Y range of the channels' values.
void PmpYRangeOf(TCurveSetContent& p) {
  // The bounds start inverted so that the first point sets both. If no channel has a point they
  // stay inverted, and the axis falls back to 0 to 1.
  double lo = 1e300, up = -1e300;
  for (const TContentChannel& c : p.Channels)
    for (const TContentPoint& q : c.Points) lo = std::min(lo, q.Y), up = std::max(up, q.Y);
  if (lo > up) lo = 0, up = 1;
  p.AxisY.ValMin = lo;
  p.AxisY.ValMax = up;
}

}  // namespace

// Kinds 1 and 2 share the first half, curves with points over them, and return from there. Any
// other value reaches the deviation plot, where 4 selects the Isc deviation and the rest the
// efficiency error.
TCurveSetContent PVModuleOperPointsPlotContent(TPVModule& aModule, int aPlotKind) {
  // Serves twice: as the number of samples per model curve and, through nP, as the largest number
  // of list entries looked at.
  constexpr int kNPas = 50;
  TCurveSetContent plot;
  TOperPoints* list = aModule.OperPoints.get();
  const double xMax = list != nullptr ? std::max(list->GRefMax(), 1000.0) : 1000.0;
  plot.AxisX = {T("Irradiance", toCapital), 0, xMax, 200, 0, false};
  // The irradiance axis is set by now, so a module without data still shows an empty frame.
  if (list == nullptr || list->PVModuleWrk == nullptr) return plot;
  const TPVModule& w = *list->PVModuleWrk;
  // SetTempDef has to run before TempDef is copied; its result is taken as the number of
  // temperatures in use.
  int nT = list->SetTempDef();
  std::array<double, 5> temps = list->TempDef;
  if (nT <= 0) nT = 1, temps[0] = 25;
  // temps and colors hold five entries each; a larger count would index past them.
  nT = std::min(nT, 5);
  const uint32_t colors[5] = {0x008000, 0x000080, 0xFF0080, 0x800000, 0x808080};
  const int nP = std::min(list->Count(), kNPas);
  auto tempTitle = [&](int j, int decimals) { return ReStr(temps[static_cast<size_t>(j)], 0, decimals) + " " + PmpU(uiDegC); };
  const bool relative = aPlotKind == 2;
  if (aPlotKind == 1 || aPlotKind == 2) {
    plot.TitleLines = {T(relative ? "RelEfficiencies" : "Efficiencies", toCapital) + " " +
                       T("ModelAndPoints", toBrackets)};
    plot.AxisY.Title = T(relative ? "RelEfficiencies" : "Efficiency", toCapital) + " " + PmpUB(uiPCent);
    plot.LegendLineMm = 5;
    // Relative efficiencies start from -6 to 2 and can only widen that range. Absolute ones start
    // inverted, so the sampled values set the bounds.
    double lo = relative ? -6 : 100, up = relative ? 2 : 0;
    for (int j = 0; j < nT; ++j) {
      const double t = temps[static_cast<size_t>(j)];
      // Each temperature is referred to its own efficiency at 1000 W/m², so the relative curves
      // all meet zero there.
      const double e1000 = PmpEffic(w, 1000, t);
      TContentChannel& ch = PmpAdd(plot, j + 1, colors[j], TContentCurveKind::ckCurve, TContentLine::clDouble, 0,
                                   tempTitle(j, 1));
      for (int k = 0; k < kNPas; ++k) {
        // The 50 samples make 49 steps, both ends included: with xMax = 1000 the step is 950 / 49,
        // about 19.4 W/m².
        const double g = 50 + k * (xMax - 50) / (kNPas - 1);
        double v = PmpEffic(w, g, t);
        // For 18 % here against 20 % at 1000 W/m² the result is (18 - 20) * 100 / 20 = -10 %. A
        // zero reference gives 0.
        if (relative) v = e1000 > 1e-9 ? (v - e1000) * 100 / e1000 : 0;
        ch.Points.push_back({g, v});
        up = std::max(up, v);
        // The low-light end of the curves would squeeze the range the points lie in.
        if (g > 180) lo = std::min(lo, v);
      }
    }
    if (!relative) {
      up += 0.05 * (up - lo);
      // A nearly flat family would otherwise fill the frame with tiny differences. With lo = 19
      // and up = 19.5, the headroom brings up to 19.525, the span is still under 1, and the axis
      // becomes 16 to 20.525.
      if (up - lo < 1) lo -= 3, up += 1;
    }
    plot.AxisY.ValMin = lo;
    plot.AxisY.ValMax = up;
    // The points in the colour of their temperature; a temperature outside the table in black.
    for (int i = 1; i <= nP; ++i) {
      TOperPoint* op = list->OperPoint(i);
      if (op == nullptr) continue;
      // The table number counts from 1, hence the bounds test and the no - 1 when it picks a
      // colour below.
      const int no = list->GetNoTempDef(*op);
      const double v = relative ? op->OPRelEffic : op->Efficiency(5);
      plot.Marks.push_back({{op->OPGRef, v}, 1, 1, 1, no >= 1 && no <= nT ? colors[no - 1] : kPmpBlack});
    }
    // The 1000 W/m², 25 °C reference, when the list has that point.
    const double ref = relative ? list->GetRelEffic_G_T(1000, 25) : list->Efficiency_1000(25);
    // A value that is not above -9998 is the list's sign for a missing point; neither the dot nor
    // the line is drawn then.
    if (ref > -9998) {
      plot.Marks.push_back({{1000, ref}, 1, 1, 1.5, colors[0]});
      plot.Straights.push_back({0, ref, TContentLine::clDottedN, kContentPenColor});
    }
    // The base is the list's efficiency at 1000 W/m² and 25 °C, not the model's, so this column
    // can differ from the 25 °C curve, which is referred to the model itself.
    const double r = list->Efficiency_1000(25);
    plot.ColumnLines.push_back(T("ModelRelEffic_25Deg"));
    for (double g : {800.0, 600.0, 400.0, 200.0}) {
      // Written as a negation so that a missing, zero or NaN base stops the loop; only the
      // column's heading is left then.
      if (!(r > 1e-9)) break;
      const double rel = (PmpEffic(w, g, 25) - r) * 100 / r;
      plot.ColumnLines.push_back(ReStr(g, 0, 0) + " " + PmpU(uiW_m2) + ", " + (rel > 0 ? "+" : "") + ReStr(rel, 0, 2) +
                                 " " + PmpU(uiPCent));
    }
    return plot;
  }
  // The deviations of the points, one channel per temperature.
  const bool isc = aPlotKind == 4;
  plot.TitleLines = {isc ? T("ISC_GRelDiffer_STC") : T("EfficiencyError", toSpaceAfter) + T("Model_Measure", toBrackets)};
  plot.AxisY.Title = isc ? T("ISC_GDiff_STC") + " " + PmpUB(uiPCent) : T("EfficError", toSpaceAfter) + T("Model_Meas", toBrackets);
  plot.LegendLineMm = 3;
  // The channels are prepared for every temperature first, because a point may belong to any of
  // them, and only those that received points go into the plot.
  std::vector<TContentChannel> chans;
  for (int j = 0; j < nT; ++j) {
    TContentChannel c;
    c.Number = j + 1;
    c.Color = colors[j];
    c.Kind = TContentCurveKind::ckPoints;
    c.PointStyle = 1;
    c.PointRadiusMm = 1;
    c.Title = "Temp = " + tempTitle(j, 0);
    chans.push_back(std::move(c));
  }
  // The axis spans at least -3 to 3, so small deviations look small; larger ones widen it.
  double lo = -3, up = 3;
  for (int i = 1; i <= nP; ++i) {
    TOperPoint* op = list->OperPoint(i);
    if (op == nullptr) continue;
    const int no = list->GetNoTempDef(*op);
    // A point whose temperature is not in the table has no channel here and is left out, whereas
    // kinds 1 and 2 draw it in black.
    if (no < 1 || no > nT) continue;
    double v;
    if (isc) {
      v = op->GetISCError();
      if (v > 99) continue;  // not computable
    } else {
      const double model = op->Rel_Effic(3);
      if (model < -9998) continue;
      // Positive when the model is above the stored value: -2.5 against -3.1 gives +0.6.
      v = model - op->OPRelEffic;
    }
    chans[static_cast<size_t>(no - 1)].Points.push_back({op->OPGRef, v});
    lo = std::min(lo, v), up = std::max(up, v);
  }
  // Number and colour were set from the temperature's rank, so they do not shift when an empty
  // channel before them is dropped.
  for (TContentChannel& c : chans)
    if (!c.Points.empty()) plot.Channels.push_back(std::move(c));
  plot.AxisY.ValMin = lo;
  plot.AxisY.ValMax = up;
  plot.Straights.push_back({0, 0, TContentLine::clTriple, kContentPenColor});
  return plot;
}

TCurveSetContent PVModuleMeasPointsPlotContent(TMeasPoints& aMeas, bool aPlotModel) {
  TCurveSetContent plot;
  const TProfile* prf = aMeas.MeasPtProfil.get();
  // Starting values that keep both axes from collapsing when there is no profile or it holds only
  // zeros.
  double vMax = 1, iMax = 0.9;
  if (prf != nullptr)
    for (int32_t k = 1; k <= prf->NPtsEff; ++k) vMax = std::max(vMax, prf->P(k).X), iMax = std::max(iMax, prf->P(k).Y);
  plot.AxisX = {T("Voltage", toCapital), 0, vMax * 1.03, 0, 0, false};
  plot.AxisY = {T("Current", toCapital), 0, iMax * 1.05, 0, 0, false};
  const TPVModule* meas = aMeas.PVModuleMeas.get();
  std::string why;
  // Validity gates only the shunt line; the measured points are drawn whatever the answer.
  const bool valid = aMeas.IsValidMeasure(why);
  if (!aPlotModel && valid) {
    const double rsh = aMeas.RshMeas(), isc = aMeas.IscMeas(), voc = aMeas.VocMeas();
    // Also keeps the division by rsh below away from zero. Negative values pass and make the line
    // rise.
    if (std::abs(rsh) > 1) {
      TContentChannel& ch = PmpAdd(plot, 3, kPmpMaroon, TContentCurveKind::ckCurve, TContentLine::clSingle, 0);
      // A straight line from Isc that loses voc / rsh on its way to Voc: 9 A, 40 V and 400 Ohm end
      // at 9 - 0.1 = 8.9 A.
      ch.Points = {{0, isc}, {voc, isc - voc / rsh}};
      // Its value 22 mm in from the frame's right side, 2 mm above the line's end; a blank between the number and
      // the unit, which the unit's text does not begin with (the two would otherwise run together).
      TContentText& rshText = plot.Texts.emplace_back();
      rshText.Text = "Rsh = " + ReStr(rsh, 0, 0) + " " + T("Ohm");
      rshText.At = {plot.AxisX.ValMax, isc - voc / rsh};
      rshText.OffsetXmm = -22;
      rshText.OffsetYmm = 2;
      rshText.XFromFrameEnd = true;
    }
  }
  // pts is filled completely before the model's channel is added further down, which may move the
  // channels.
  TContentChannel& pts = PmpAdd(plot, 1, kPmpGreen, TContentCurveKind::ckPoints, TContentLine::clDouble, 1);
  pts.PointRadiusMm = 0.6;
  if (meas != nullptr)
    pts.Title = T("Measured") + ", G = " + ReStr(meas->GRef, 0, 0) + " " + PmpU(uiW_m2) + ", T = " +
                ReStr(meas->TRef, 0, 1) + " " + PmpU(uiDegC);
  if (prf != nullptr)
    for (int32_t k = 1; k <= prf->NPtsEff; ++k) pts.Points.push_back({prf->P(k).X, prf->P(k).Y});
  if (aPlotModel && meas != nullptr && meas->IsValidModel()) {
    TPVModule& mm = *aMeas.PVModuleMeas;
    // At least 40 values, so that a measurement of a few points still gets a smooth model curve.
    const int n = std::max(prf != nullptr ? prf->NPtsEff : 0, 40);
    TProfile iv(3, n);
    // The maximum power point held by the measuring module is set aside while the curve is
    // computed. It is put back after the block, so also when the computation reports a fatal
    // error.
    const double vm = mm.VMax, im = mm.IMax, pm = mm.PMax;
    if (!mm.SetIV_Profile(mm.GRef, mm.TRef, 1, iv, false, false, 0, plot.AxisY.ValMax, "MeasPointsPlot").HasFatalError()) {
      TContentChannel& ch = PmpAdd(plot, 2, kPmpMaroon, TContentCurveKind::ckCurve, TContentLine::clSingle, 0,
                                   T("Model_Calc", toCapital));
      for (int32_t k = 1; k <= iv.NPtsEff; ++k) ch.Points.push_back({iv.P(k).X, iv.P(k).Y});
    }
    mm.VMax = vm, mm.IMax = im, mm.PMax = pm;
    // The measured points are marked even if the model curve could not be computed.
    const double vmp = aMeas.VmpMeas(), imp = aMeas.ImpMeas();
    for (TContentPoint q : {TContentPoint{0, aMeas.IscMeas()}, TContentPoint{vmp, imp}, TContentPoint{aMeas.VocMeas(), 0}})
      plot.Marks.push_back({q, 1, 1, 1, kPmpRed});
    plot.Texts.push_back({"Pmpp = " + ReStr(aMeas.PmpMeas(), 0, 1) + " " + PmpU(uiWp), {vmp, imp}, 0, 2});
  }
  return plot;
}

TCurveSetContent PVModuleSandiaParamPlotContent(TPVModule& aModule, int aMode) {
  constexpr int kNPas = 40;
  TCurveSetContent plot;
  const bool spectral = aMode == 1;
  // Any mode other than 1 is the incidence plot.
  const double x0 = spectral ? 1 : 0, x1 = spectral ? 6 : 90;
  plot.AxisX = {T(spectral ? "AirMass" : "IncidenceAngle", toCapital), x0, x1, 0, 0, false};
  // The fixed range of 0 to 1.1 stands for the incidence plot; the spectral one replaces it with
  // the range of its values.
  plot.AxisY = {T(spectral ? "SpectralCorr" : "IAMCorr", toCapital), 0, 1.1, 0, 1, false};
  const TSandiaPanneauPV* s = aModule.SandiaModule.get();
  if (s == nullptr) return plot;
  auto at = [&](int k) { return x0 + k * (x1 - x0) / (kNPas - 1); };
  TContentChannel& sandia = PmpAdd(plot, 1, kPmpGreen, TContentCurveKind::ckCurve, TContentLine::clDouble, 0, "Sandia");
  if (spectral) {
    // As the model applies it: weighted by the module's share of the correction when it says so.
    const double c = aModule.CalculBit(kPVMPlotOption) ? aModule.SandiaAMCorr / 100 : 1.0;
    // c scales the departure from 1, not the factor itself: a factor of 0.9 with c = 0.5 gives 1 -
    // 0.5 * 0.1 = 0.95, and c = 0 a flat line at 1.
    for (int k = 0; k < kNPas; ++k) sandia.Points.push_back({at(k), 1 - c * (1 - s->FSpectralCorr_Sandia(at(k), 100))});
    if (aModule.IsAmorphous() && aModule.CalculBit(kPVMSpectralCorr)) {
      TContentChannel& own = PmpAdd(plot, 2, kPmpBlack, TContentCurveKind::ckCurve, TContentLine::clDouble, 1,
                                    T("TarvikClearSky"));
      own.NegColor = kPmpOrange;
      for (int k = 0; k < kNPas; ++k) {
        const double v = aModule.SpectralCorr(at(k), 1, false);
        own.Points.push_back({at(k), v});
        // Stops after the first negative value, as the incidence curves do.
        if (v < 0) break;
      }
    }
    // Both channels must be complete here, since the range is read from their points.
    PmpYRangeOf(plot);
    const double span = plot.AxisY.ValMax - plot.AxisY.ValMin;
    plot.AxisY.ValMin -= 0.05 * span, plot.AxisY.ValMax += 0.05 * span;
    return plot;
  }
  // The incidence curves end at their first negative value, which belongs to them.
  for (int k = 0; k < kNPas; ++k) {
    const double v = s->FIAMCorr_Sandia(at(k));
    sandia.Points.push_back({at(k), v});
    if (v < 0) break;
  }
  if (aModule.IAM) {
    TContentChannel& own = PmpAdd(plot, 2, kPmpBlack, TContentCurveKind::ckCurve, TContentLine::clDouble, 1, "Tarvik");
    own.NegColor = kPmpOrange;
    for (int k = 0; k < kNPas; ++k) {
      // The axis is in degrees and the factor is asked for in radians: 90 becomes about 1.5708.
      const double v = aModule.IAM->FacteurIAM(at(k) * 0.01745329);
      own.Points.push_back({at(k), v});
      if (v < 0) break;
    }
  }
  return plot;
}

TCurveSetContent PVModuleSpectralCorrPlotContent(TPVModule& aModule) {
  constexpr int kNPas = 6;
  TCurveSetContent plot;
  plot.AxisX = {T("AirMass", toCapital), 1, 6, 1, 1, true};
  plot.AxisY.Title = T("SpectralCorr", toCapital);
  auto curve = [&](int b, double kt, std::string title) {
    // The index wraps after five colours, so a sixth curve gets the first one.
    TContentChannel& ch = PmpAdd(plot, b, kPmpPalette[(b - 1) % 5], TContentCurveKind::ckCurve, TContentLine::clDouble,
                                 0, std::move(title));
    for (int k = 0; k < kNPas; ++k) ch.Points.push_back({1.0 + k, aModule.SpectralCorr(1.0 + k, kt, false)});
  };
  for (int b = 1; b <= 5; ++b) {
    // The formula would give 0 for the first curve, which takes 0.1 instead; the others run 0.2,
    // 0.4, 0.6, 0.8.
    const double kt = b == 1 ? 0.1 : (b - 1) * 0.2;
    curve(b, kt, "Ktcd =" + ReStr(kt, 0, 1) + (b == 1 ? " " + T("Cloudy", toBrackets) : std::string()));
  }
  // The range is that of the five clearness curves; the clear sky comes last, over the others, in the first
  // curve's colour.
  PmpYRangeOf(plot);
  curve(6, 1.0, "Ktcd = 1.0  " + T("ClearSky", toBrackets));
  plot.Channels.back().Color = kPmpPalette[0];
  return plot;
}

TCurveSetContent PVModuleCPVUtilisFactorPlotContent(TPVModule& aModule, int aNoCorr) {
  TCurveSetContent plot;
  // A selector out of range is taken as the nearest valid one.
  const int k = std::clamp(aNoCorr, 1, 3);
  const double lo = k == 1 ? 0 : k == 2 ? 1 : -20, up = k == 1 ? 1000 : k == 2 ? 8 : 80;
  plot.AxisX = {k == 1   ? T("DNI") + " " + PmpUB(uiW_m2)
                : k == 2 ? T("AirMass", toCapital)
                         : T("AmbientTemperature", toCapital) + " " + PmpU(uiDegC),
                lo, up, 0, 0, false};
  const auto& c = aModule.ConcParams;
  // The irradiance limit is stored in thousands of the axis unit: 0.8 becomes 800 W/m².
  const double dniLim = c[3] * 1000, amLim = c[7], tLim = c[11];
  const double lim = k == 1 ? dniLim : k == 2 ? amLim : tLim;
  // Remembers the option so that it can be set back once the three values are computed.
  const bool was = aModule.CalculBit(kPVMCPVUFactor);
  aModule.SetCalculBit(kPVMCPVUFactor, true);
  TContentChannel& ch = PmpAdd(plot, 1, k == 1 ? kPmpMaroon : k == 2 ? kPmpNavy : kPmpGreen, TContentCurveKind::ckCurve,
                               TContentLine::clTriple, 0);
  // One argument varies while the two others stay at their limits. The abscissae rise only while
  // lim lies between lo and up.
  for (double x : {lo, lim, up}) {
    const double f = k == 1 ? aModule.CPVUtilFactor(x, amLim, tLim)
                     : k == 2 ? aModule.CPVUtilFactor(dniLim, x, tLim)
                              : aModule.CPVUtilFactor(dniLim, amLim, x);
    ch.Points.push_back({x, f});
  }
  aModule.SetCalculBit(kPVMCPVUFactor, was);
  PmpYRangeOf(plot);
  // A flat curve has no span; the floor still opens the axis a little, for example 0.99995 to
  // 1.00005 around 1.
  const double span = std::max(plot.AxisY.ValMax - plot.AxisY.ValMin, 1e-3);
  plot.AxisY.ValMin -= 0.05 * span, plot.AxisY.ValMax += 0.05 * span;
  return plot;
}

TCurveSetContent PVModuleVcoPlotContent(TPVModule& m, int aTypePlot, double aRshLow, double aRshUp) {
  constexpr int kNPas = 13;
  TCurveSetContent plot;
  const int type = std::clamp(aTypePlot, 1, 4);
  const bool rs = type == 4;
  // The bounds count only when the upper one is larger; the defaults of 0 and 0 lead to the range
  // derived from the module's own Rshunt.
  if (rs && aRshUp > aRshLow)
    plot.AxisX = {T("ShuntResistance") + " " + PmpUB(uiOhm), aRshLow, aRshUp, 0, 0, true};
  else if (rs)
    plot.AxisX = {T("ShuntResistance") + " " + PmpUB(uiOhm), 0.8 * m.Rshunt, 2.5 * m.Rshunt, 0, 0, false};
  else plot.AxisX = {T("ModuleTemp") + " " + PmpUB(uiDegC), 0, 70, 10, 1, true};
  const char* yKeys[4] = {"Voc", "muVoc", "muPmpp", "RSerieMax"};
  const std::string perDeg = "/" + PmpU(uiDegC) + "]";
  plot.AxisY.Title = T(yKeys[type - 1]) + " " +
                     (type == 1 ? PmpUB(uiV) : type == 2 ? "[" + PmpU(uimV) + perDeg : type == 3 ? "[" + PmpU(uiPCent) + perDeg : PmpUB(uiOhm));
  // Tested after the axes are set, so an invalid model still gives a labelled frame.
  if (!m.IsValidModel()) {
    plot.TitleLines = {T("ModelNotComputed")};
    return plot;
  }
  const char* titles[4] = {"OpenCircuitVoc", "VocTempCoefficient", "PmppTemperCoeff", "RsMaxFunctionRshunt"};
  plot.TitleLines = {T(titles[type - 1])};
  // Read back from the axis, so the samples cover whichever range was chosen above.
  const double x0 = plot.AxisX.ValMin, x1 = plot.AxisX.ValMax;
  auto at = [&](int k) { return x0 + k * (x1 - x0) / (kNPas - 1); };
  if (rs) {
    TContentChannel& ch = PmpAdd(plot, 1, kPmpPalette[0], TContentCurveKind::ckCurve, TContentLine::clDouble, 0,
                                 T("D2MuTau", toEqualAfter) + ReStr(m.D2MuTau, 0, 2) + " /" + PmpU(uiV));
    // The loop overwrites Rshunt with each abscissa. The model is pushed before and popped after,
    // and nothing may return in between.
    m.PushModel();
    for (int k = 0; k < kNPas; ++k) {
      m.Rshunt = at(k);
      ch.Points.push_back({at(k), std::max(m.CalculRSMax_Vco(), 0.0)});
    }
    m.PopModel();
  } else {
    for (int i = 1; i <= 4; ++i) {
      // Gives 1000, 700, 400 and 100 W/m² for i = 1 to 4.
      const double g = 1300 - 300 * i;
      TContentChannel& ch = PmpAdd(plot, i, kPmpPalette[i - 1], TContentCurveKind::ckCurve, TContentLine::clDouble, 0,
                                   T("Gincid", toEqualAfter) + ReStr(g, 0, 0) + " " + PmpU(uiW_m2));
      for (int k = 0; k < kNPas; ++k) {
        const double t = at(k);
        const double v = type == 1 ? m.CaractV(g, t, 0, 1, 1e-5) : type == 2 ? m.GetmuVoc_mV(g, t) : m.CalculmuPMax(g, t, t);
        ch.Points.push_back({t, v});
      }
    }
  }
  PmpYRangeOf(plot);
  return plot;
}

}  // namespace tarvik
