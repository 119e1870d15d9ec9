/*
 * Builds two plots of an optimizer, one of its input and one of a string of them, and the axis and
 * colour helpers that go with them. The input plot sets the module curves at STC and the coldest
 * Voc against the converter's input window, and makes its whole content anew at each paint. The
 * string plot adds identical optimizer outputs one after another, draws a curve per string length
 * and marks the inverter's voltage. It keeps its content between paints, so a range set by the
 * user survives until a change calls for a new axis.
 */
#include "plot/optimizer/optimizer_plots.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/iv_shading/pv_module_shd.h"
#include "plot/engine/plot_axis.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

// The axis is fixed and starts at 0, with aExt as a fraction of headroom: a maximum of 60 with
// 0.05 gives 63.
TContentAxis OptPlotAxis(double aMax, double aExt, std::string aTitle) {
  TContentAxis a;
  a.Title = std::move(aTitle);
  a.ValMin = 0;
  a.ValMax = aMax * (1 + aExt);
  a.Fixed = true;
  return a;
}

// Numbers outside 1..4 take the nearest end's colour (0 gives the first, 7 the last), which keeps
// the index inside the table.
uint32_t OptPlotChainColor(int aNo, bool aBuckOnly) {
  const uint32_t c[] = {kOptPlotGreen, aBuckOnly ? kOptPlotBrown : kOptPlotDarkGreen, kOptPlotViolet, kOptPlotBlue};
  return c[std::clamp(aNo, 1, 4) - 1];
}

namespace {

std::string OptPlotAxisTitle(const char* aKey, const std::string& aUnit) {
  return T(aKey, toCapital) + " [" + aUnit + "]";
}

// The range the user left on the engine's axis (scale buttons) goes back into the content before a repaint that
// does not rebuild the axis.
void OptPlotKeepAxis(const TPlotAxe* aAxe, TContentAxis& bAxis) {
  // Written as a negated comparison, so a range that is empty, reversed or not a number is turned
  // down too.
  if (aAxe == nullptr || !(aAxe->ValUp > aAxe->ValLow)) return;
  bAxis.ValMin = aAxe->ValLow;
  bAxis.ValMax = aAxe->ValUp;
}

}  // namespace

// ---- Input modules ----

TOptimizerInputPlot::TOptimizerInputPlot(TOptimizer& aDCConverter, const TPVModule& aModule)
    : TCurveSetPlot({}, tPlotMode::pmImage), DCConverter(aDCConverter), PVModuleIN(std::make_unique<TPVModuleShd>()) {
  PVModuleIN->Npoints = 80;
  PVModuleIN->CopyInstShd(aModule, msUndef);
  PVModuleIN->Npoints = 80;
}

TOptimizerInputPlot::~TOptimizerInputPlot() = default;

void TOptimizerInputPlot::BuildContent() {
  TCurveSetContent c;
  const TConverter& cv = *DCConverter.Converter;
  TPVModuleShd& m = *PVModuleIN;
  const int32_t ns = std::max(NoInput == 2 ? DCConverter.NModINSerieB : DCConverter.NModINSerie, 1), np = std::max(DCConverter.NModINParall, 1);
  // With 3 optimizers per module, a module Voc of 45 V becomes 15 V at each input. The lower
  // bounds of 1 here and above keep later divisions off zero.
  const double nOpt = std::max(DCConverter.NOptPerModule(), 1);
  m.MiseAJourPMax(1000, 25, Design);
  TMin = TPVModule::DesignOf(Design).DesignTempMin;
  // Voc rises as cells get colder, so the lowest design temperature gives the highest voltage the
  // input meets. The X axis is stretched to hold it even where it passes VAbsMax.
  const double vocTMin = m.CaractV(1000, TMin, 0, 1, 1e-5) / nOpt;
  VocTMinInput = ns * vocTMin;
  c.AxisX = OptPlotAxis(std::max(cv.VAbsMax, VocTMinInput), 0.05, OptPlotAxisTitle("InputVoltage", UName_V()));
  c.AxisY = OptPlotAxis(std::max(cv.IMaxDC, np * m.ISC), 0.05, OptPlotAxisTitle("InputCurrent", UName_A()));
  std::string title = T("InputLimits");
  switch (DCConverter.OptimizType) {
    case opTigo: title = "TIGO " + T("optimizer") + ": " + title; break;
    case opAmpt: title = "AMPT " + T("optimizer") + ": " + title; break;
    case opAmptStr: title = "AMPT " + T("StringOptimizer") + ": " + title; break;
    case opMaxim: title = T("MaximOptimizeurInput"); break;
    case opHuawei: title = "Huawei " + T("optimizer") + ": " + title; break;
    case opSungrow: title = "Sungrow " + T("optimizer") + ": " + title; break;
    default: break;
  }
  c.TitleLines = {title};

  // The converter's input window: maximum current, constant nominal power, maximum voltage.
  // The legend from 11 mm above the frame's bottom, at the plot's own left place (3.5 mm in).
  TContentLegendPlace legend;
  legend.XFromMarge = true;
  legend.XMm = 3.5;
  legend.YFromMarge = true;
  legend.YMm = 11;
  c.LegendPlace = legend;
  TContentChannel lim;
  lim.Number = 1;
  lim.Title = T("ConverterInputLimits");
  lim.Color = kOptPlotViolet;
  // PNomConv is in kW. vpn is the voltage where full current reaches nominal power: 0.4 kW and 10
  // A give 40 V. From there the 20 steps follow I = P / V, so with VAbsMax = 60 V the first point
  // is 41 V and 9.76 A. If vpn lies beyond VAbsMax, the flat part runs to VAbsMax and this curve
  // is skipped.
  const double pn = cv.PNomConv * 1000, vpn = pn / std::max(cv.IMaxDC, 0.1);
  lim.Points.push_back({0, cv.IMaxDC});
  lim.Points.push_back({std::min(vpn, cv.VAbsMax), cv.IMaxDC});
  if (vpn < cv.VAbsMax)
    for (int k = 1; k <= 20; ++k) {
      const double v = vpn + 0.05 * k * (cv.VAbsMax - vpn);
      lim.Points.push_back({v, pn / v});
    }
  lim.Points.push_back({cv.VAbsMax, 0});
  c.Channels.push_back(lim);
  TContentChannel mpp;
  mpp.Number = 2;
  mpp.Title = T("VmppRange");
  mpp.Line = TContentLine::clDottedN;
  // The four points go down at VMppMin, along the axis and up at VMPPMax. Both ends stop at the
  // input window: with 400 W and 10 A, a VMppMin of 12.5 V is cut from 32 A to 10 A, while a
  // VMPPMax of 50 V gives 8 A.
  mpp.Points = {{cv.VMppMin, std::min(cv.IMaxDC, pn / cv.VMppMin)},
                {cv.VMppMin, 0},
                {cv.VMPPMax, 0},
                {cv.VMPPMax, std::min(cv.IMaxDC, pn / cv.VMPPMax)}};
  c.Channels.push_back(mpp);

  // The module at STC; for Maxim one sub-module, which is what one of its optimizers receives.
  TProfile iv(1, m.Npoints);
  (void)m.SetIV_Profile(1000, 25, 1, iv, false, false, 0, c.AxisY.ValMax, "TOptimizerInputPlot");
  double voc = m.CaractV(1000, 25, 0, 1, 1e-5);
  // The profile and voc must shrink together, since the points below are sampled from 0 to voc on
  // that profile.
  if (DCConverter.OptimizType == opMaxim) {
    (void)iv.MultTableC(1 / nOpt, 1, 137);
    voc /= nOpt;
  }
  const int n = std::max(m.Npoints, 2);
  TContentChannel one;
  one.Number = 3;
  one.Color = kOptPlotLime;
  if (ns * np == 1) one.Title = T("PVModule", toCapital) + " " + T("_STC_");
  if (DCConverter.OptimizType == opMaxim) one.Title = T("PvSubModule", toCapital) + " " + T("_STC_");
  for (int i = 1; i <= n; ++i) {
    const double x = voc * (i - 1) / (n - 1);
    one.Points.push_back({x, iv.Interpole(x, 1)});
  }
  c.Channels.push_back(one);
  if (ns * np > 1) {
    TContentChannel all;
    all.Number = 4;
    all.Color = kOptPlotLime;
    all.Title = T("PVModules", toCapital) + " " + T("_STC_");
    for (int i = 1; i <= n; ++i) {
      // The array is read from the one-module profile: a string voltage x is looked up at x / ns
      // and the current multiplied by np. With ns = 2 and voc = 40 V, x = 60 V reads the module at
      // 30 V.
      const double x = ns * voc * (i - 1) / (n - 1);
      all.Points.push_back({x, np * iv.Interpole(x / ns, 1)});
    }
    c.Channels.push_back(all);
  }
  c.Marks.push_back({{m.VMax * ns / nOpt, m.IMax * np}, 1, 1, 1, kOptPlotLime});
  TContentText vocText;
  vocText.Text = T("Voc", toCapital) + " (" + ReStrN(TMin, 0) + UName_DegC() + ")";
  // Just above the frame's bottom, over the dot it names on the X axis, wherever the curves pass.
  vocText.At = {VocTMinInput, c.AxisY.ValMin};
  vocText.OffsetYmm = 2.5;
  vocText.KeepsItsPlace = true;
  vocText.PosHor = 1;
  vocText.Color = kOptPlotFuchsia;
  c.Texts.push_back(vocText);
  c.Marks.push_back({{VocTMinInput, 0}, 1, 1, 1, kOptPlotFuchsia});
  Content = std::move(c);
}

void TOptimizerInputPlot::Paint() {
  BuildContent();
  TCurveSetPlot::Paint();
}

// ---- SolarEdge string ----

TSolarEdgeStringPlot::TSolarEdgeStringPlot(TOptimizer& aDCConverter, TGridInverter* aInverter, TPVModule& aModule)
    : TCurveSetPlot({}, tPlotMode::pmImage),
      DCConverter(aDCConverter),
      Inverter(aInverter),
      PVModule(aModule),
      SEConv_IVCurve(1, 60),
      VAccOut_IVCurve(1, 60) {
  if (Inverter != nullptr && Inverter->HasSolarEdgeArchitecture() && Inverter->Converter &&
      Inverter->Converter->VmppNom > 0)
    InvVoltage = Inverter->Converter->VmppNom;
}

// Adds optimizer aNoOpt to the string and leaves the longer curve in VAccOut_IVCurve and bChannel.
// Optimizers in series carry the same current, so the first call fixes a set of currents and later
// ones add voltages at them. Calls must go 1, 2, 3 and so on with the same bChannel, which hands
// on the voltages of the shorter string.
void TSolarEdgeStringPlot::PaintSolarEdge(int aNoOpt, TContentChannel& bChannel) {
  const int n = NPAcc;
  TProfile& se = SEConv_IVCurve;
  std::vector<double> x(static_cast<size_t>(n + 1), 0.0), y(static_cast<size_t>(n + 1), 0.0);
  const auto at = [&](int k) { return std::clamp(k, 1, std::max(se.NPtsMax, 1)); };
  if (aNoOpt == 1) {
    y[3] = se.P(at(3)).Y;
    const int k1 = std::max(se.FirstPointConstPower(0.1), 1);
    y[6] = se.P(at(k1)).Y;
    // Points 4 and 5 split the stretch before the constant-power part into near thirds: from 15 A
    // at point 3 to 12 A at point 6, d is 0.99 and they get 14.01 and 13.02 A. The stretch after
    // that part is split the same way.
    const double d = 0.33 * (y[3] - y[6]);
    y[4] = y[3] - d;
    y[5] = y[3] - 2 * d;
    const int k2 = std::max(se.LastPointConstPower(0.1), 1);
    y[n - 3] = se.P(at(k2)).Y;
    y[n] = se.P(at(n)).Y;
    const double e = 0.33 * (y[n - 3] - y[n]);
    y[n - 2] = y[n] + 2 * e;
    y[n - 1] = y[n] + e;
    // Points 7 .. N - 4 stop short of point N - 3: the step to it is larger.
    for (int k = 7; k <= n - 4; ++k) y[k] = y[6] - (y[6] - y[n - 3]) * (k - 6) / (n - 6);
  } else {
    // The voltages of the string of aNoOpt - 1 optimizers, at the currents it was built on.
    for (int k = 1; k <= n && k <= static_cast<int>(bChannel.Points.size()); ++k) x[k] = bChannel.Points[k - 1].X;
    // Currents come from the profile, not from the channel, whose Y holds power in P-V.
    for (int k = 1; k <= n && k <= VAccOut_IVCurve.NPtsEff; ++k) y[k] = VAccOut_IVCurve.P(k).Y;
  }
  // Point 3 is left out: it stays at 0 V for each string length.
  for (int k = 4; k <= n; ++k) x[k] += se.InterpoleInv(y[k], 0.001);
  x[2] += se.P(at(2)).X;
  y[2] = se.P(at(2)).Y;
  x[1] += se.P(at(1)).X;
  y[1] = se.P(at(1)).Y;
  VAccOut_IVCurve.RAZTableC(n);
  for (int k = 1; k <= n; ++k) {
    VAccOut_IVCurve.P(k).X = x[k];
    VAccOut_IVCurve.P(k).Y = y[k];
  }
  VAccOut_IVCurve.NPtsEff = n;
  VAccOut_IVCurve.Compile(kPrfOptNoLog | kPrfOptElimDoubleX);
  // The channel keeps every sampled point (the next optimizer adds to the same ones).
  bChannel.Points.clear();
  for (int k = 1; k <= n; ++k) bChannel.Points.push_back({x[k], y[k]});
  if (PlotKind == 2) {
    for (TContentPoint& p : bChannel.Points) p.Y *= p.X;
    bChannel.Points[0] = bChannel.Points[1] = {0, 0};
  }
}

void TSolarEdgeStringPlot::BuildContent() {
  const TConverter& cv = *DCConverter.Converter;
  const int32_t ns = std::max(DCConverter.NModINSerie, 1);
  // Nominal power is the fallback for a module without a valid model; otherwise the power at
  // GlobalP and TOperP replaces it.
  POper = PVModule.PNom * ns;
  if (PVModule.IsValidModel()) {
    // The module's own MPP summary is the dialog's: put back after this evaluation.
    const TPVModuleMppResults kept(PVModule);
    POper = PVModule.PMaxPV(GlobalP, TOperP, 1, 1e-5) * ns;
    kept.Restore(PVModule);
  }
  (void)DCConverter.SetSolarEdge_IVProfile(POper, 50, SEConv_IVCurve);
  const bool firstPaint = NPaint == 0;
  if (!firstPaint) {
    OptPlotKeepAxis(AxeX, Content.AxisX);
    OptPlotKeepAxis(AxeY, Content.AxisY);
  }
  if (firstPaint || NOptSerie != NOptSerieA)
    Content.AxisX = OptPlotAxis(cv.VOutMax * NOptSerie, 0.03, OptPlotAxisTitle("OutputVoltage", UName_V()));
  // Series connection adds voltage and power but not current, so a new count calls for a new Y
  // axis only in P-V.
  if (firstPaint || PlotKind != PlotKindA || (PlotKind == 2 && NOptSerie != NOptSerieA))
    Content.AxisY = PlotKind == 1 ? OptPlotAxis(cv.IMaxAC, 0.1, OptPlotAxisTitle("OutputCurrent", UName_A()))
                                  : OptPlotAxis(POper * NOptSerie, 0.05, OptPlotAxisTitle("OutputPower", UName_W()));
  PlotKindA = PlotKind;
  NOptSerieA = NOptSerie;
  Content.TitleLines = {T("SolaredgeOptimizerString")};
  Content.Channels.clear();
  Content.Texts.clear();
  // Declared outside the loop because PaintSolarEdge reads the previous string's voltages from it;
  // each channel pushed is a copy.
  TContentChannel string;
  for (int i = 1; i <= NOptSerie; ++i) {
    PaintSolarEdge(i, string);
    string.Number = i;
    string.Color = i % 5 == 0 ? kOptPlotDarkGreen : kOptPlotGreen;
    // The lengths the inverter refuses in orange: all when even the whole string is too short.
    if (NOptSerie < NOptMin || i > NOptMax) string.Color = kOptPlotOrange;
    string.Line = TContentLine::clSingle;
    string.PointStyle = 1;
    Content.Channels.push_back(string);
  }
  TContentChannel inv;
  inv.Number = NOptSerie + 1;
  inv.Line = TContentLine::clTriple;
  inv.Color = kOptPlotViolet;
  inv.Points = {{InvVoltage, 0}, {InvVoltage, Content.AxisY.ValMax}};
  Content.Channels.push_back(inv);
  // Two lines: the language file writes them apart with a line break (";" cannot stand in it).
  const std::string lines = T("StringOperSSVoltage");
  // Without a separator sep is npos: the first line takes the whole text and no second one is
  // added.
  const size_t sep = lines.find_first_of(";\n");
  TContentText l1;
  l1.Text = lines.substr(0, sep);
  l1.At = {InvVoltage, 0.9 * Content.AxisY.ValMax};
  l1.OffsetXmm = 1.5;
  l1.PosHor = 0;
  // Beside the line it names: the string curves run on right of it, so a free height would part them.
  l1.KeepsItsPlace = true;
  Content.Texts.push_back(l1);
  if (sep != std::string::npos) {
    TContentText l2 = l1;
    l2.Text = lines.substr(sep + 1);
    l2.OffsetYmm = -3.5;
    Content.Texts.push_back(l2);
  }
}

void TSolarEdgeStringPlot::Paint() {
  BuildContent();
  TCurveSetPlot::Paint();
  ++NPaint;
}

}  // namespace tarvik
