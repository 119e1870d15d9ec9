/*
 * Draws the current or power against voltage of one inverter input under shading, with its maximum
 * power points, operating point and losses. Paint prepares the module curve, the power unit, the
 * titles and the axes, then has the circuit's computation draw the curves, and adds the legend and
 * the inverter's voltage limit last. The drawing methods share the power divisor, the module's
 * short-circuit current and the last marked point, so they depend on Paint having set these up
 * first. The last step also writes back into the circuit: its shaded power, voltage and current
 * become those of the best point inside the inverter's voltage window.
 */
#include "plot/modulelayout/inv_circuit_plot.h"

#include <algorithm>
#include <cmath>

#include "components/content/report_content.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/iv_shading/pv_module_shd.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/module_layout.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/dates.h"
#include "util/text/enum_info.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Red sits in the lowest byte and blue in the third: (255, 128, 0) gives 255 + 128 x 256 = 33023.
constexpr TPlotColor IcpRgb(int r, int g, int b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }
constexpr TPlotColor kIcpDarkBlue = IcpRgb(0, 0, 160), kIcpBlue = IcpRgb(0, 0, 255), kIcpDarkGreen = IcpRgb(0, 64, 0),
                     kIcpViolet = IcpRgb(128, 0, 255);
// Indexed by the number of shaded corners of a sub-module, or of shaded sub-modules in a module,
// from 0 (dark blue) to 4 (green).
constexpr TPlotColor kIcpClassColors[5] = {IcpRgb(0, 0, 160), IcpRgb(128, 0, 0), IcpRgb(255, 0, 0),
                                           IcpRgb(255, 128, 0), IcpRgb(0, 128, 0)};
// The reverse limit and current of the module curve, as the shading computation draws them.
constexpr double kIcpRevLimit = -40, kIcpRevCurrent = 30;

// The legend's loop over shaded sub-modules runs up to the module's own number of them, so a class
// beyond the table falls back to black instead of reading past its end.
TPlotColor IcpClassColor(int32_t n) { return n >= 0 && n <= 4 ? kIcpClassColors[n] : kClBlack; }

// Layouts for which PaintCurveLabels writes no legend by shaded corners.
bool IcpTwinOrShingled(tSubModLayout s) {
  return s == slTwinHalfCells || s == slTwinHalfCells4 || s == slTwinThrdCells5 || s == slTwinThrdCells6 ||
         s == slShingledCells;
}

std::string IcpFix(double v, int32_t nDec) { return ReStrN(v, nDec); }

}  // namespace

// Copies what the plot needs from the converter and the optimizer into plain values. Without a
// main array or a matching sub-array the record is returned as constructed; without an inverter or
// an optimizer the corresponding flag and values are left untouched, and the paint methods test
// those flags before using the values.
TInvCircuitPlotInverter InvCircuitPlotInverterOf(const TModuleLayout& aLayout, const TInvCircuit& aCircuit) {
  TInvCircuitPlotInverter r;
  const TMainArray* array = aLayout.MainArray();
  const TSubArray* sa = array != nullptr ? array->SubArrayById(aCircuit.NoSubArrayPar) : nullptr;
  if (sa == nullptr) return r;
  r.UsesMultiMPPT = array->UsesMultiMPPT();
  if (sa->Inverter && sa->Inverter->Converter) {
    const TConverter& c = *sa->Inverter->Converter;
    r.HasInverter = true;
    r.PNomConv = c.PNomConv;
    r.VMppMin = c.VMppMin;
    r.VMppMax = c.VMPPMax;
    r.VmppNom = c.VmppNom;
    r.ModeDCDC = c.ModeOper == cvDCDC;
  }
  if (sa->UsesOptimizer() && sa->Optimizer) {
    r.HasOptimizer = true;
    // At least 1, because PaintIVNoShadings multiplies the current by it: a zero would flatten the
    // unshaded curve.
    r.NModINParall = std::max<int32_t>(sa->Optimizer->NModINParall, 1);
    if (sa->Optimizer->Converter) r.IMaxAC = std::max(sa->Optimizer->Converter->IMaxAC, 0.0);
  }
  return r;
}

// Chooses the divisor of powers in W and the number of decimals from the inverter's nominal power
// in kW. Up to and including 5 kW powers are shown in W without decimals; above, in kW with 2
// decimals below 50, 1 below 500 and none from 500 on. For 30 kW the result is {1000, 2}, for
// exactly 50 kW {1000, 1}.
TIVPowerDisplay IVPowerDisplay(double aPNomkW) {
  if (aPNomkW <= 5) return {1, 0};
  return {1000, aPNomkW < 50 ? 2 : aPNomkW < 500 ? 1 : 0};
}

// Channels are numbered from 1, so index 0 of the buffers is not filled here. 120 points is a
// starting size: the methods that copy a curve into channels 1, 3 and 5 enlarge the buffers when
// it is longer. Channel 1 takes the strings and the legend, 3 the diode segment, 4 the shaded
// result and 5 the unshaded curve.
TInvCircuitPlot::TInvCircuitPlot(tPlotMode aPlotMode, TInvCircuit* aInvCircuit)
    : TPlotCourbe(aPlotMode, true), InvCircuit(aInvCircuit) {
  for (int ch = 1; ch <= 5; ++ch) {
    XPl[ch].assign(120, 0.0f);
    YPl[ch].assign(120, 0.0f);
  }
}

std::string TInvCircuitPlot::PowerText(double aW) const {
  return IcpFix(aW / MultPmpp, NDecPmpp) + " " + TUnits::UName(MultPmpp < 1.01 ? uiW : uikW);
}

void TInvCircuitPlot::Paint() {
  // The flag stops a paint requested while another is running; each exit after it is set has to
  // clear it, or the plot would never draw again.
  if (Painting || InvCircuit == nullptr) return;
  Painting = true;
  TInvCircuit& c = *InvCircuit;
  TPlotCourbe::Paint();
  // The results read after a paint start from zero, because PaintInverterVmppMin may return before
  // it sets them and those of the previous paint would remain.
  PmppWindow = VmppWindow = POper = VOper = IOper = 0;
  TPVModuleShd* shd = c.ModuleShd();
  if (shd == nullptr || Canvas == nullptr) {
    Painting = false;
    return;
  }
  const double g = c.GlobPlEff, t = c.TempModEff;
  (void)shd->SetModule_IVProfile(g, t, 1.0, -2, kIcpRevLimit, kIcpRevCurrent);
  TProfile& mod = *shd->Module_IVProfile;
  // Voltage at zero current of one module, in spite of the name: the number of modules in series
  // is applied where the voltage axis is set. The current at zero voltage is likewise that of one
  // module and is multiplied by the strings where it is used.
  VocArr = mod.InterpoleInv(0, 1e-4);
  IscMod = mod.Interpole(0);
  const TIVPowerDisplay pd = IVPowerDisplay(Inverter.PNomConv);
  MultPmpp = pd.Mult;
  NDecPmpp = pd.NDec;
  // A title given by the caller is kept for this paint. It is cleared once the frame is drawn, so
  // the next paint writes the irradiance of its own moment unless a new title is given.
  if (Tit1.empty()) {
    const std::string irr = IcpFix(g, 0) + " " + TUnits::UName(uiW_m2);
    Tit1 = T(IVMode() ? "IVCurvesForClearDayXX" : "PVCurvesForClearDayXX", {irr});
  }
  Tit2 = T("Inverter", toCapital | toSpaceAfter) + " #" + std::to_string(c.NoInvInSystem) + ", ";
  if (Inverter.UsesMultiMPPT) Tit2 += T("MPPTNo", toCapital | toSpaceAfter) + std::to_string(c.NoInvMPPT) + ", ";
  if (c.NoStringBeg == c.NoStringEnd())
    Tit2 += T("String") + " #" + std::to_string(c.NoStringBeg);
  else
    Tit2 += T("Strings") + " #" + std::to_string(c.NoStringBeg) + " " + T("To") + " " + std::to_string(c.NoStringEnd());
  const tOptimizerType ot = c.OptimizType();
  ClipAxes = 1 << 2;
  const double iMaxAC = Inverter.HasOptimizer ? Inverter.IMaxAC : 0;
  bool tooSmall = false;
  if (IVMode()) {
    // The top of the axis must exceed the highest expected current by 5 %. With 10 A per module, 2
    // strings and no optimizer it has to reach 21 A, so an axis ending at 20 A is too small.
    tooSmall = AxeY->ValUp < 1.05 * std::max(IscMod, iMaxAC) * c.NStringsInv;
    if (ot == opSolarEdge || ot == opAmpt) ClipAxes |= 1 << 3;
  } else if (PlotIVMode == pmPVSimple) {
    tooSmall = AxeY->ValUp < 1.05 * c.PmppGlEff / MultPmpp;
  }
  // Going back to the first paint makes the block below fit the axes again. A scale change flagged
  // by FromUpDown is exempt, otherwise the range just chosen would be overwritten at once.
  if (tooSmall && NPaint > 1 && !FromUpDown) NPaint = 1;
  // Ranges are set on the first paint or after a change of curve mode; in between they stay as
  // they are, which preserves a scale chosen by the user.
  if (NPaint < 2 || PlotIVMode != PlotIVModeA) {
    AxeX->Title = T("Voltage", toCapital) + " [V]";
    AxeX->ValMax = ot == opSolarEdge ? 1.18 * Inverter.VmppNom : VocArr * c.NModSerie();
    // Leaves room for negative voltages. When the top is the modules' summed open-circuit voltage,
    // this comes to that of one module / 0.7 whatever the string length: 20 modules of 50 V give
    // 1000 V and -1000 / 14 = -71 V. The lower bound of 1 avoids a division by zero for an empty
    // string.
    AxeX->ValMin = -AxeX->ValMax / (0.7 * std::max(c.NModSerie(), 1));
    AxeX->SetAxe = 60;
    if (IVMode()) {
      AxeY->Title = T("Current", toCapital) + " " + TUnits::UName(uiA);
      // With these optimizers the current on the input's side is bounded by their output current,
      // so the axis follows that limit instead of the module's short-circuit current. In the last
      // case the factor 1.1 leaves a margin over the 1.05 tested above, so a freshly fitted axis
      // does not ask for another fit.
      if (ot == opSolarEdge || ot == opAmpt || ot == opAmptStr)
        AxeY->ValMax = 1.05 * iMaxAC * c.NStringsInv;
      else if (ot == opTigo || ot == opMaxim || ot == opHuawei || ot == opSungrow)
        AxeY->ValMax = iMaxAC * c.NStringsInv;
      else
        AxeY->ValMax = 1.1 * IscMod * c.NStringsInv;
    } else {
      AxeY->Title = T("Power", toCapital) + " " + TUnits::UName(MultPmpp <= 1.01 ? uiW : uikW);
      AxeY->ValMax = 1.1 * c.PmppGlEff / MultPmpp;
    }
    AxeY->ValMin = 0;
    AxeY->SetAxe = 60;
  }
  PlotIVModeA = PlotIVMode;
  (void)DrawFrame(3, true, true, true, true, false, TAspectRatioMode::arCenter);
  // A line of slope 100000 through voltage 0 is vertical on the page; the inverter's voltage limit
  // is drawn the same way.
  DrawDroiteP(100000, 0, TLineFmt::lfTriple, 1);
  Tit1.clear();
  // The computation draws the unshaded curve, the strings' curves and the resulting one as it builds them.
  (void)c.CalculPMaxShadings(this, 0, 0);
  PaintCurveLabels();
  PaintInverterVmppMin();
  Painting = false;
}

// Draws one string's curve on top of the array curve accumulated at the time of the call, so that
// the strings appear stacked: where the array already carries 9 A at 300 V, a string giving 8 A
// there is drawn at 17 A. While the array curve has fewer than two points the string is drawn from
// zero. Nothing is drawn outside the detailed current mode.
void TInvCircuitPlot::PaintIVShaded(const TProfile& aCurve, int32_t aOptions, uint32_t aColor, double aMultX) {
  if (PlotIVMode != pmIVDetailed || InvCircuit == nullptr) return;
  TPVModuleShd* shd = InvCircuit->ModuleShd();
  const TProfile* sum = shd != nullptr ? shd->ShdArray_IVProfile.get() : nullptr;
  if (static_cast<int32_t>(XPl[1].size()) < aCurve.NPtsEff) {
    XPl[1].resize(static_cast<size_t>(aCurve.NPtsEff));
    YPl[1].resize(static_cast<size_t>(aCurve.NPtsEff));
  }
  int32_t n = 0;
  for (int32_t k = 1; k <= aCurve.NPtsEff; ++k) {
    const TProfilePoint& p = aCurve.P(k);
    // Points at negative voltage are skipped unless bit 2 of the options asks for them; the
    // tolerance keeps a zero that rounding made slightly negative.
    if ((aOptions & 2) == 0 && p.X < -1e-9) continue;
    const double base = sum != nullptr && sum->NPtsEff > 1 ? sum->Interpole(p.X) : 0.0;
    // Profile points count from 1 and the buffers from 0; n advances for kept points, so skipped
    // ones leave no gap.
    XPl[1][static_cast<size_t>(n)] = static_cast<float>(p.X * aMultX);
    YPl[1][static_cast<size_t>(n)] = static_cast<float>(p.Y + base);
    ++n;
  }
  NPlotVal[1] = n;
  TitC[1] = CurveTitle;
  DrawValues(1, tCurveType::ctCurve, TLineFmt::lfSingle, 1, aColor);
  // The circuits' test output: the points the string curve is made of, as small dots.
  if (ModuleLayout != nullptr && (ModuleLayout->TestML & 4) != 0) {
    const double r = RayonPt;
    RayonPt = 0.4;
    DrawValues(1, tCurveType::ctPoints, TLineFmt::lfSingle, 1, aColor);
    RayonPt = r;
  }
}

// Scales the module curve to the whole input, voltage by the modules in series and current by the
// strings, times the modules in parallel on each optimizer. A point of 40 V and 10 A with 20
// modules in series and 3 strings becomes 800 V and 30 A, or 24 kW in power mode. The module curve
// must be the one Paint has just set, as the maximum power point is read from the same object.
void TInvCircuitPlot::PaintIVNoShadings() {
  TInvCircuit& c = *InvCircuit;
  TPVModuleShd* shd = c.ModuleShd();
  if (shd == nullptr || !shd->Module_IVProfile) return;
  const TProfile& mod = *shd->Module_IVProfile;
  const int32_t nSer = c.NModSerie();
  const double nPar = c.NStringsInv * (Inverter.HasOptimizer ? Inverter.NModINParall : 1);
  const int32_t nPts = mod.NPtsEff;
  // The power curve below leaves out the first and last points, so three are needed for anything
  // to remain.
  if (nPts < 3) return;
  if (static_cast<int32_t>(XPl[5].size()) < nPts + 1) {
    XPl[5].resize(static_cast<size_t>(nPts + 1));
    YPl[5].resize(static_cast<size_t>(nPts + 1));
  }
  if (IVMode()) {
    // The curve starts where the array current leaves the top of the current axis.
    TProfile arr(1, nPts);
    // The scaling is done on a copy, since the module's own curve is still read below and by the
    // circuit's computation. The copy is compiled again after its points are changed and before
    // the voltage is looked up in it.
    arr.CopyInst(&mod);
    for (int32_t k = 1; k <= nPts; ++k) arr.P(k).X *= nSer, arr.P(k).Y *= nPar;
    (void)arr.CompileE(kPrfOptSortUnique);
    XPl[5][0] = static_cast<float>(arr.InterpoleInv(AxeY->ValUp, 0.001));
    YPl[5][0] = static_cast<float>(AxeY->ValUp);
    for (int32_t k = 1; k < nPts; ++k) {
      XPl[5][static_cast<size_t>(k)] = static_cast<float>(mod.P(k).X * nSer);
      YPl[5][static_cast<size_t>(k)] = static_cast<float>(mod.P(k).Y * nPar);
    }
    NPlotVal[5] = nPts - 1;
  } else {
    int32_t n = 0;
    for (int32_t k = 2; k < nPts; ++k, ++n) {
      const double v = mod.P(k).X * nSer, i = mod.P(k).Y * nPar;
      XPl[5][static_cast<size_t>(n)] = static_cast<float>(v);
      YPl[5][static_cast<size_t>(n)] = static_cast<float>(v * i / MultPmpp);
    }
    NPlotVal[5] = n;
  }
  WriteLogMsg(std::string(EnumName(PlotIVMode)) + ", NSerie = " + std::to_string(nSer) + ", NParall = " +
                  ReStrN(nPar, 0) + ", PMax module = " + ReStrN(shd->PMax, 3) + ", array = " +
                  ReStrN(shd->PMax * nSer * nPar, 1),
              "TInvCircuitPlot", "PaintIVNoShadings", ltDev);
  double vref = AxeX->ValUp / 2;
  // Voltage the inverter imposes, used to place texts: nominal for one optimizer type, the lower
  // MPP limit otherwise, and the middle of the axis when there is no inverter.
  if (Inverter.HasInverter) vref = c.OptimizType() == opSolarEdge ? Inverter.VmppNom : Inverter.VMppMin;
  TitC[5] = T("UnShaded");
  TextTitC.X = (Inverter.HasOptimizer && PlotIVMode == pmIVDetailed ? AxeX->ValObj(vref) : AxeX->ValObj(0)) + 5;
  TextTitC.Color = kIcpBlue;
  DrawValues(5, tCurveType::ctCurve, TLineFmt::lfDottedN, 1, kIcpDarkBlue);
  TextTitC.Color = kClBlack;
  const double vmpp = shd->VMax * nSer;
  const double y = IVMode() ? shd->IMax * nPar : shd->IMax * nPar * shd->VMax * nSer / MultPmpp;
  // Kept in members because PaintInverterVmppMin places its own label below this point; it has to
  // be drawn earlier in the same paint.
  XPmpp = AxeX->ValObj(vmpp);
  YPmpp = AxeY->ValObj(y);
  if (Canvas != nullptr) {
    TCanvasSaver save(Canvas);
    Canvas->Pen.Color = Canvas->Brush.Color = Canvas->Font.Color = kIcpDarkBlue;
    DrawDotObj(1, 1, XPmpp, YPmpp, 1, 0, 0, 0, 0, 0);
  }
  TStyleText s;
  s.Color = kIcpBlue;
  const std::string label = "Pmpp = " + PowerText(shd->PMax * nSer * nPar);
  double lx = XPmpp + 2, ly = YPmpp + 3;
  if (c.OptimizType() == opSolarEdge) {
    // The label goes to the side of the point away from the inverter's voltage line, so that the
    // line does not cross it.
    if (vref > vmpp) lx = XPmpp + 1, ly = YPmpp + 4, s.PosHor = 2;
    else lx = XPmpp + 2, ly = YPmpp - 1.5, s.PosHor = 0;
  }
  TextOutmm(lx, ly, label, s);
  WriteLogMsg("PMax = " + ReStrN(shd->PMax, 3) + ", " + label, "TInvCircuitPlot", "PaintIVNoShadings", ltDev);
}

// Draws the input's resulting curve, then its maximum power point with the irradiance and
// electrical losses. These are the circuit's values as computed, before PaintInverterVmppMin may
// replace them by those of the inverter's window.
void TInvCircuitPlot::PaintGlobShaded(TPlotColor aColor) {
  TInvCircuit& c = *InvCircuit;
  TPVModuleShd* shd = c.ModuleShd();
  if (shd == nullptr || !shd->ShdArray_IVProfile || shd->ShdArray_IVProfile->NPtsEff < 3) return;
  TProfile res(1, shd->ShdArray_IVProfile->NPtsEff);
  // The conversion to power is made on a copy: the circuit's curve must stay in current, as
  // PaintInverterVmppMin interpolates a current in it afterwards.
  res.CopyInst(shd->ShdArray_IVProfile.get());
  if (!IVMode()) {
    res.SetProduit(133);
    for (int32_t k = 1; k <= res.NPtsEff; ++k) res.P(k).Y /= MultPmpp;
  }
  TitC[4] = T("ShadedResultant");
  TextTitC.Color = aColor;
  DrawProfile(4, 1025, TLineFmt::lfDouble, 1, &res, aColor);
  TextTitC.Color = kClBlack;
  if (ModuleLayout != nullptr && ModuleLayout->TestDate(1)) {
    const TMainArray* array = ModuleLayout->MainArray();
    const TSubArray* sa = array != nullptr ? array->SubArrayById(c.NoSubArrayPar) : nullptr;
    if (sa != nullptr && sa->UsesOptimizer() && sa->Optimizer)
      WriteLogMsg(sa->Optimizer->DisplayStr(8192), "TInvCircuitPlot", "PaintGlobShaded", ltDev);
    WriteLogMsg("Resulting P/V curve for " + DateStr(ModuleLayout->DateOmbreM, "dd/mm/yy hh:nn") + "\r\n" +
                    res.DisplayStr(0, 1, 3, 1, 1, 0, 0),
                "TInvCircuitPlot", "PaintGlobShaded", ltDev);
  }
  if (IVMode()) {
    // The bypass diodes' segment of the resulting curve, up to the top of the current axis.
    TCurveSetContent diode;
    // The diode segment is drawn into a temporary content that has no axes of its own, so it is
    // given the top of the current axis; its points are then copied to channel 3 of this plot.
    diode.AxisY.ValMax = AxeY->ValUp;
    shd->DrawDiode(0, &res, &diode, 3, TContentLine::clSingle, aColor);
    if (const TContentChannel* ch = diode.Channel(3); ch != nullptr && !ch->Points.empty()) {
      const size_t n = ch->Points.size();
      if (XPl[3].size() < n) XPl[3].resize(n), YPl[3].resize(n);
      for (size_t k = 0; k < n; ++k) {
        XPl[3][k] = static_cast<float>(ch->Points[k].X);
        YPl[3][k] = static_cast<float>(ch->Points[k].Y);
      }
      NPlotVal[3] = static_cast<int32_t>(n);
      TitC[3].clear();
      DrawValues(3, tCurveType::ctCurve, TLineFmt::lfSingle, 1, aColor);
    }
  }
  const tOptimizerType ot = c.OptimizType();
  // For these two types no maximum power point is marked on the resulting curve.
  if (ot == opSolarEdge || ot == opMaxim) return;
  // The circuit holds its power in W, so it is divided like the curve; a current is drawn as it
  // is.
  const double y = IVMode() ? c.ImppShaded : c.PmppShaded / MultPmpp;
  const double xo = AxeX->ValObj(c.VmppShaded), yo = AxeY->ValObj(y);
  if (Canvas != nullptr) {
    TCanvasSaver save(Canvas);
    Canvas->Pen.Color = Canvas->Brush.Color = Canvas->Font.Color = kIcpDarkGreen;
    DrawDotObj(1, 1, xo, yo, 1, 0, 0, 0, 0, 0);
  }
  WriteLogMsg("Effective drawing of the point Pmpp = " + ReStrN(c.PmppShaded, 1) + ", Vmpp = " +
                  ReStrN(c.VmppShaded, 1) + ", Impp = " + ReStrN(c.ImppShaded, 2),
              "TInvCircuitPlot", "PaintGlobShaded", ltDev);
  TStyleText s;
  s.Color = kIcpDarkGreen;
  double lx = xo, ly = yo + 10;
  if (IVMode()) {
    if (Inverter.HasOptimizer) lx = xo + 3, ly = yo + 6, s.PosHor = 0;
    else lx = xo + 1, ly = yo - 3, s.PosHor = 2;
  }
  TextOutmm(lx, ly, "Pmpp = " + PowerText(c.PmppShaded), s);
  TextOutmm(lx, ly - 4, T("IrradLoss", toCapital | toEqualAfter) + IcpFix(100 * c.FactShd_Glob_Lin(), 1) + " " +
                            TUnits::UName(uiPCent), s);
  TextOutmm(lx, ly - 8, T("ElecLoss", toCapital | toEqualAfter) + IcpFix(100 * c.FactShd_Glob_Elec(), 1) + " " +
                            TUnits::UName(uiPCent), s);
}

// Writes one legend line per class of shading that occurs, with its count, in the class's colour.
// It borrows channel 1's title for each line, so it runs after the strings' curves are drawn.
void TInvCircuitPlot::PaintCurveLabels() {
  if (PlotIVMode != pmIVDetailed) return;
  TInvCircuit& c = *InvCircuit;
  const TPVModuleShd* shd = c.ModuleShd();
  if (shd == nullptr) return;
  if (c.OptimizType() == opMaxim) {
    // Maxim optimizers act per sub-module: the modules are counted by their shaded sub-modules.
    for (int32_t k = 0; k <= c.NSubMod(); ++k) {
      const int32_t count = c.NModWitNSubModShd(k);
      if (count <= 0) continue;
      const std::string what = k == 0   ? T("UnshadedModules")
                               : k == 1 ? T("ModulesWith1SubModShd")
                                        : T("ModulesWithXXSubModShd", {std::to_string(k)});
      TitC[1] = std::to_string(count) + " " + what;
      DrawLabel(1, tCurveType::ctCurve, TLineFmt::lfSingle, 1, IcpClassColor(k));
    }
  } else if (!Inverter.HasOptimizer && !IcpTwinOrShingled(shd->SubModLayout)) {
    for (int32_t n = 0; n <= 4; ++n) {
      const int32_t count = c.NSubModShdInv(n);
      if (count <= 0) continue;
      const std::string what = n == 0   ? T("UnshadedSubModules")
                               : n == 1 ? T("SubModWith1Corner")
                                        : T("SubmodWithXXCorners", {std::to_string(n)});
      TitC[1] = std::to_string(count) + " " + what;
      DrawLabel(1, tCurveType::ctCurve, TLineFmt::lfSingle, 1, IcpClassColor(n));
    }
  }
  // Channel 1 is shared with the strings' curves; the last legend text must not stay as its title.
  TitC[1].clear();
}

// Marks the voltage limit of the inverter, the operating point it imposes when the shaded maximum
// lies out of reach, and the best point within its window. It runs last because it uses the
// finished resulting curve and changes the circuit's shaded values.
void TInvCircuitPlot::PaintInverterVmppMin() {
  TInvCircuit& c = *InvCircuit;
  if (!Inverter.HasInverter) return;
  const double vinv = Inverter.ModeDCDC ? Inverter.VmppNom : Inverter.VMppMin;
  DrawDroiteP(100000, vinv, TLineFmt::lfDouble, kIcpBlue);
  TStyleText s;
  s.Color = kIcpBlue;
  s.Dir = 90;
  s.PosHor = 2;
  TextOutmm(AxeX->ValObj(vinv) - 2, MargeY + CadreY - 3,
            T("Inverter", toCapital) + " " + (Inverter.ModeDCDC ? "VmppNom" : "VmppMin"), s);
  // An inverter that can follow the shaded maximum works there, and that point is already drawn.
  // With a lower limit of 450 V, a maximum at 500 V ends here, while one at 400 V continues with
  // the operating point at 450 V. In the DC-DC mode the voltage is fixed, so the point is drawn in
  // either case.
  if (!(vinv > c.VmppShaded || Inverter.ModeDCDC)) return;
  TPVModuleShd* shd = c.ModuleShd();
  if (shd == nullptr || !shd->ShdArray_IVProfile || shd->ShdArray_IVProfile->NPtsEff < 3) return;
  TProfile& curve = *shd->ShdArray_IVProfile;
  double iop = curve.Interpole(vinv), pop = vinv * iop;
  // When the shaded power equals the linear one within 0.1 W there is no electrical loss to show.
  // The power is then taken directly and the current derived from it, 7000 W at 350 V giving 20 A,
  // instead of being read on the curve.
  if (c.OptimizType() == opSolarEdge && std::fabs(c.PmppShaded - c.PmppShdLin) < 0.1) {
    pop = c.PmppShaded;
    iop = vinv > 1e-9 ? pop / vinv : 0;
  }
  const double xo = AxeX->ValObj(vinv), yo = AxeY->ValObj(IVMode() ? iop : pop / MultPmpp);
  if (Canvas != nullptr) {
    TCanvasSaver save(Canvas);
    Canvas->Pen.Color = Canvas->Brush.Color = kIcpViolet;
    DrawDotObj(1, 1, xo, yo, 1, 0, 0, 0, 0, 0);
  }
  // Within 0.1 % of the unshaded power the point counts as unshaded: 9995 W out of 10000 W is
  // taken as 10000 W, so a small interpolation difference is not reported as a loss.
  if (pop > 0.999 * c.PmppGlEff) pop = c.PmppGlEff;
  POper = pop, VOper = vinv, IOper = iop;
  TStyleText v;
  v.Color = kIcpViolet;
  v.PosHor = 0;
  double ly = yo + (Inverter.HasOptimizer ? 10 : 3);
  // Keeps the text at least 3 mm below the unshaded maximum power point, whose label stands just
  // above it.
  if (!Inverter.HasOptimizer && IVMode()) ly = std::min(ly, YPmpp - 3);
  TextOutmm(xo + 2, ly, "Poper = " + PowerText(pop), v);
  if (Inverter.HasOptimizer) {
    const double lin = c.FactShd_Glob_Lin();
    const double elec = c.FactShd_Glob_Elec_Oper(pop);
    TextOutmm(xo + 2, ly - 4, T("IrradLoss", toCapital | toEqualAfter) + IcpFix(100 * lin, 1) + " " + TUnits::UName(uiPCent), v);
    TextOutmm(xo + 2, ly - 8, T("ElecLoss", toCapital | toEqualAfter) + IcpFix(100 * elec, 1) + " " + TUnits::UName(uiPCent), v);
  }
  // The best point the inverter can reach inside its voltage window: it becomes the input's shaded power, so that
  // the editor's losses of the input are those of the point drawn (the next paint computes the input afresh).
  curve.SetProduit(32785);
  if (curve.IsValid(255)) {
    // A search without result, or one ending at zero volts, leaves the circuit's values alone and
    // avoids dividing by zero below. A maximum of 6000 W at 480 V gives 12.5 A.
    double vx = 0, px = 0;
    if (curve.MaxInRange(Inverter.VMppMin, Inverter.VMppMax, vx, px, 0) != 0 && vx > 1e-9) {
      PmppWindow = px, VmppWindow = vx;
      // Written before the electrical loss is requested below, so that the text describes this
      // point and not the unrestricted maximum.
      c.PmppShaded = px;
      c.VmppShaded = vx;
      c.ImppShaded = px / vx;
      XPmpp = AxeX->ValObj(vx);
      YPmpp = AxeY->ValObj(IVMode() ? px / vx : px / MultPmpp);
      if (Canvas != nullptr) {
        TCanvasSaver save(Canvas);
        Canvas->Pen.Color = Canvas->Brush.Color = kIcpDarkGreen;
        DrawDotObj(1, 1, XPmpp, YPmpp, 1, 0, 0, 0, 0, 0);
      }
      TStyleText g;
      g.Color = kIcpDarkGreen;
      g.PosHor = 0;
      const double gy = YPmpp + (IVMode() ? 1 : 10);
      const double elec = c.FactShd_Glob_Elec();
      TextOutmm(XPmpp + 2, gy, "Pmpp = " + PowerText(px), g);
      TextOutmm(XPmpp + 2, gy - 4, T("IrradLoss", toCapital | toEqualAfter) + IcpFix(100 * c.FactShd_Glob_Lin(), 1) +
                                      " " + TUnits::UName(uiPCent), g);
      TextOutmm(XPmpp + 2, gy - 8, T("ElecLoss", toCapital | toEqualAfter) + IcpFix(100 * elec, 1) + " " +
                                      TUnits::UName(uiPCent), g);
    }
  }
  // The search works on the circuit's own curve, not on a copy, so the product set above has to be
  // cancelled with the same code on the way out, whether or not a point was found.
  curve.CancelProduit(32785);
}

}  // namespace tarvik
