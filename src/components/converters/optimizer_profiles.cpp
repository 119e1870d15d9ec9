// Output IV characteristics of the DC optimizers: drawn from the operating power and the limits (SolarEdge,
// Ampt) or reshaped from the IV curve of the optimizer's input (Ampt string, buck-only kinds, sub-module
// optimizers). Every builder writes into the caller's profile and allocates nothing beyond what an insertion
// into a full profile needs.
#include <algorithm>
#include <cmath>
#include <string>

#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// Powers, voltages and slopes below this count as zero; the tests against it keep the divisions
// further down away from a zero divisor.
constexpr double kNullP = 1e-9;
// Upper bound on halvings in the bisections: 21 of them narrow a 100 V bracket to about 0.05 mV,
// so a search ends even when its current tolerance is not met.
constexpr int kBisectMax = 21;

// Voltage where the hyperbola of power p meets the current limit I = io + s V.
double CurrentLimitV(double io, double s, double p) {
  // Without a slope the limit is a flat current, and 300 W at 10 A gives 30 V. A zero limit
  // current gives 0 V.
  if (std::fabs(s) < kNullP) return io > kNullP ? p / io : 0;
  // Positive root of s V² + io V - p = 0. With io = 10 A, s = 0.1 A/V and p = 300 W: (sqrt(100 +
  // 120) - 10) / 0.2 = 24.16 V, where the line carries 12.42 A. The clamp at zero matters for a
  // negative slope, when the hyperbola may lie wholly above the line.
  return (std::sqrt(std::max(0.0, io * io + 4 * s * p)) - io) / (2 * s);
}

// The slot counts from 0 and is not checked, so the caller must keep it within the allocated
// points. The whole point is reset first, so nothing else stored in it survives from an earlier
// curve.
void SetPoint(TProfile& prof, int32_t slot, double v, double i) {
  TProfilePoint& pt = prof.Pts[static_cast<size_t>(slot)];
  pt = TProfilePoint{};
  pt.X = v;
  pt.Y = i;
}

}  // namespace

namespace {
// Caller texts of the module curves and of the profile builders, built once (the builders run every hour).
const std::string kCurve_MaximVoptLimits = "MaximVoptLimits";
const std::string kCurve_SetAMPT_IVProfile = "SetAMPT_IVProfile";
const std::string kCurve_SetBuckOnly_IVProfile = "SetBuckOnly_IVProfile";
const std::string kCurve_SetMaxim_IVProfile = "SetMaxim_IVProfile";
const std::string kCurve_SetAMPTStr_IVProfile = "SetAMPTStr_IVProfile";
const std::string kCurve_SetTigo_IVProfile = "SetTigo_IVProfile";
}  // namespace

// A point that is found keeps its own current, and aI serves only for an insertion. An insertion
// moves the points of higher voltage up by one, so indices taken earlier for those no longer hold.
int32_t FindOrInsertPoint(TProfile& aProfile, double aV, double aI) {
  const int32_t k = aProfile.NoPointX(aV, 0.01);
  if (k >= 0) return k;
  return aProfile.InsertPoint(aV, aI);
}

struct TOptimizer::TCurveMaxima {
  double P1 = 0, V1 = 0, I1 = 0;
  double P2 = 0, V2 = 0, I2 = 0;
  double Xc = 0, Yc = 0;
  double Xv = 0, Yv = 0;
  double Pr = 0;
  bool VoltageLimitCrossed = false;
};

// Slots 1 and 2 lie on the current limit line, at the diode voltage and at 0 V. Slot 0 follows the
// diode resistance up to aIRev: with -0.7 V, 0.01 ohm, a flat 15 A limit and aIRev = 45 A it falls
// at -0.7 - 0.01 x 30 = -1.0 V. aIRev must exceed the current of slot 1, or the voltages are no
// longer increasing.
void TOptimizer::SetReverseSegment(TProfile& out, double aIRev, double s, bool aPoint0AtIo) const {
  const double io = Converter->IMaxAC;
  const double i1 = io + s * VRevDiode;
  SetPoint(out, 0, VRevDiode - RRevDiode * (aIRev - (aPoint0AtIo ? io : i1)), aIRev);
  SetPoint(out, 1, VRevDiode, i1);
  SetPoint(out, 2, 0, io);
}

tErrorRec TOptimizer::SetAMPT_IVProfile(double aPOper, double aIRev, TProfile& aOutProfile) {
  tErrorRec res;
  // The constant-power segment spreads over N - 5 intervals: a profile is given at least 6 points.
  aOutProfile.RAZTableC(std::max<int32_t>(aOutProfile.NPtsMax, 6));
  const TConverter& c = *Converter;
  // Below the threshold power no curve is drawn, no error is reported, and Plateau keeps the
  // values of the previous build.
  if (aPOper <= c.PThresh) return res;
  const double P = std::min(aPOper, AmptPLimit(false));
  const double io = c.IMaxAC;
  // At least three times the limit current, so that the first point stays to the left of the diode
  // voltage.
  const double iRev = std::max(aIRev, 3 * io);
  const double v1 = AmptV_CurrentLimit(P, false);
  const double v2 = AmptV_VoltageLimit(P, false);
  const int32_t N = aOutProfile.NPtsMax;
  SetReverseSegment(aOutProfile, iRev, c.ILimSlope / 1000, false);
  // Slot 3 falls on v1 and slot N - 2 on v2, evenly spaced in voltage at constant power. With N =
  // 6 only these two are drawn, and the divisor N - 5 is 1.
  for (int32_t i = 3; i <= N - 2; ++i) {
    const double v = v1 + (v2 - v1) * (i - 3) / (N - 5);
    SetPoint(aOutProfile, i, v, v > kNullP ? P / v : io);
  }
  SetPoint(aOutProfile, N - 1, c.VOutMax, 0);
  aOutProfile.NPtsEff = N;
  res = aOutProfile.CompileE((1 << 16) | (1 << 17), kCurve_SetAMPT_IVProfile);
  Plateau.Pmpp = P;
  Plateau.Vmin = v1;
  Plateau.VMax = v2;
  Plateau.PDiff = 0;
  return res;
}

// Draws a straight line from (0, io) to the corner at v1, the constant-power hyperbola to v2, then
// a straight line down to zero current at VOutMax. The two corners come from the same limit
// functions as in SetAMPT_IVProfile.
tErrorRec TOptimizer::SetSolarEdge_IVProfile(double aPOper, double aIRev, TProfile& aProfile) {
  tErrorRec res;
  // Below 10 points the three segments cannot all be drawn: the profile is given that minimum.
  aProfile.RAZTableC(std::max<int32_t>(aProfile.NPtsMax, 10));
  const TConverter& c = *Converter;
  if (aPOper <= c.PThresh) return res;
  const double P = std::min(aPOper, AmptPLimit(false));
  const double io = c.IMaxAC;
  const double iRev = std::max(aIRev, 3 * io);
  const double v1 = AmptV_CurrentLimit(P, false);
  const double v2 = AmptV_VoltageLimit(P, false);
  const double vo = c.VOutMax;
  const double ic = v1 > kNullP ? P / v1 : io;
  const double iv = v2 > kNullP ? P / v2 : 0;
  const int32_t N = aProfile.NPtsMax;

  SetReverseSegment(aProfile, iRev, c.ILimSlope / 1000, true);
  // Each straight segment gets about 15 % of the points and at least 3, the hyperbola the rest.
  // For N = 100, r = 15 and n = 68, so 3 + 14 + 67 + 16 points fill exactly the 100 slots.
  // Changing one loop bound below means changing the others, or slots are left empty or overrun.
  int32_t r = std::max<int32_t>(3, static_cast<int32_t>(std::nearbyint(0.15 * (N - 2))));
  int32_t n = N - 2 - 2 * r;
  while (n < 1 && r > 3) {
    --r;
    n = N - 2 - 2 * r;
  }
  int32_t slot = 3;
  // Starts at k = 1 because (0, io) is already in slot 2; the last step lands on the corner (v1,
  // ic), so the hyperbola loop also begins one step past its start.
  for (int32_t k = 1; k <= r - 1; ++k) SetPoint(aProfile, slot++, v1 * k / (r - 1), io - (io - ic) * k / (r - 1));
  for (int32_t l = 1; l <= n - 1; ++l) {
    const double v = v1 + (v2 - v1) * l / (n - 1);
    SetPoint(aProfile, slot++, v, v > kNullP ? P / v : ic);
  }
  for (int32_t l = 1; l <= r + 1; ++l) SetPoint(aProfile, slot++, v2 + (vo - v2) * l / (r + 1), iv - iv * l / (r + 1));
  aProfile.NPtsEff = N;
  res = aProfile.CompileE(1 | 8 | 128);
  Plateau.Pmpp = P;
  Plateau.Vmin = v1;
  Plateau.VMax = v2;
  Plateau.VNom = (v1 + v2) / 2;
  Plateau.PDiff = 0.1;
  return res;
}

// ---- Common steps of the builders that reshape an input curve ----

void TOptimizer::FindCurveMaxima(TProfile& in, TCurveMaxima& m) const {
  m.P1 = in.MaximumProduit(0.01, m.V1, m.I1, 5, 0.995, 0.98);
  m.P2 = in.MaximumProduit(0.01, m.V2, m.I2, 8, 0.995, 0.98);
  // Both searches can end on the same peak. Within 0.5 V they count as one, and the second is
  // cleared so that the later steps see a single maximum.
  if (std::fabs(m.V1 - m.V2) < 0.5) m.P2 = m.V2 = m.I2 = 0;
}

// Finds where the curve, coming down from the higher peak, reaches the power of the lower one.
// With P2 = 200 W and a first peak of 300 W at 30 V, the hyperbola gives 6.67 A there against 10 A
// on the curve, so d is negative and the V1 end moves. The bracket runs from V1 to V2 whichever is
// larger.
void TOptimizer::CrossSecondMax(TProfile& in, TCurveMaxima& m) const {
  m.Xc = m.Yc = 0;
  if (!(m.P2 > kNullP && m.P2 < m.P1)) return;
  double lo = m.V1, hi = m.V2, v = lo;
  for (int it = 0; it < kBisectMax; ++it) {
    v = (lo + hi) / 2;
    const double d = m.P2 / v - in.Interpole(v, 0);
    if (std::fabs(d) < 0.002) break;
    if (d > 0)
      hi = v;
    else
      lo = v;
  }
  m.Xc = v;
  m.Yc = m.P2 / v;
}

// Intersects the input curve with the voltage limit line I = t (V - Vu), where t is negative. It
// returns false, with Xv and Yv at 0, when Vu is 1 V or less or when the curve reaches zero
// current before Vu.
bool TOptimizer::CrossVoltageLimit(TProfile& in, TCurveMaxima& m, double t, double Vu) const {
  m.Xv = m.Yv = 0;
  m.VoltageLimitCrossed = false;
  if (!(Vu > 1)) return false;
  if (!(in.InterpoleInv(0, 1e-4) > Vu)) return false;
  // The limit lies beyond both maxima, so the power to hold there is that of the second one when
  // it exists.
  m.Pr = m.P2 >= kNullP ? m.P2 : m.P1;
  const double vMax = std::max(m.V1, m.V2);
  // At the left end the line should be above the curve and at Vu, where it reaches zero, below it.
  // If the maximum already lies past the limit, this does not hold and the fallback below takes
  // over.
  double lo = vMax, hi = Vu, v = lo;
  int count = 0;
  for (int it = 0; it < kBisectMax; ++it) {
    v = (lo + hi) / 2;
    ++count;
    const double d = t * (v - Vu) - in.Interpole(v, 0);
    if (std::fabs(d) < 0.005) break;
    if (d < 0)
      hi = v;
    else
      lo = v;
  }
  m.Xv = v;
  m.Yv = in.Interpole(v, 0);
  // Twenty halvings or more mean the search was pushed against one end of the bracket without
  // meeting the tolerance. A crossing to the left of the maximum is refused too, since the output
  // follows constant power there and not the input curve.
  if (count >= 20 || vMax > m.Xv) {
    // The limit line meets the hyperbola of the reference power instead.
    const double disc = std::fabs(t) > kNullP ? Vu * Vu + 4 * m.Pr / t : Vu * Vu;
    // Larger root of V² - Vu V - Pr / t = 0. With Vu = 60 V, t = -1 A/V and Pr = 500 W: (60 +
    // sqrt(3600 - 2000)) / 2 = 50 V and 10 A, which is also what the line gives. Without a slope
    // the result is Vu itself.
    m.Xv = (Vu + std::sqrt(std::max(0.0, disc))) / 2;
    m.Yv = m.Xv > kNullP ? m.Pr / m.Xv : 0;
  }
  m.VoltageLimitCrossed = true;
  return true;
}

// The output begins as a copy of the input, so the parts not redrawn afterwards follow the input
// curve. The first three points are replaced only if the limit current exceeds the current of the
// third one; otherwise the input's own start is kept.
void TOptimizer::StartFromInput(const TProfile& in, TProfile& out, double s) const {
  out.CopyInst(&in);
  const double io = Converter->IMaxAC;
  if (out.NPtsMax >= 3 && io > out.Pts[2].Y) SetReverseSegment(out, 3 * io, s, false);
}

// Replaces the dip between the two maxima by constant power P2, from the crossing found by
// CrossSecondMax to V2. The existing points between a and b are moved, not added: with a = 20, b =
// 24, Xc = 30 V and V2 = 38 V they go to 32, 34 and 36 V.
int32_t TOptimizer::SecondMaxSegment(TProfile& out, const TCurveMaxima& m) const {
  if (!(m.P2 > 0 && m.P2 < m.P1)) return 0;
  const int32_t a = FindOrInsertPoint(out, m.Xc, m.Yc);
  const int32_t b = FindOrInsertPoint(out, m.V2, m.I2);
  const double va = out.Pts[static_cast<size_t>(a)].X;
  for (int32_t j = a + 1; j <= b - 1; ++j) {
    const double v = va + (m.V2 - m.Xc) * (j - a) / (b - a);
    SetPoint(out, j, v, m.P2 / v);
  }
  return a;
}

// Ends the curve with a straight line from (Xv, Yv) to (Vu, 0). The points after k must be wiped,
// as they still hold the input curve beyond the limit. If k is the last slot there is no room for
// the end point and the curve is left as it is.
int32_t TOptimizer::ClipAtVoltageLimit(TProfile& out, double Xv, double Yv, double Vu) const {
  const int32_t k = FindOrInsertPoint(out, Xv, Yv);
  if (k < out.NPtsMax - 1) {
    for (int32_t j = k + 1; j < out.NPtsMax; ++j) TProfile::RAZPoint(out.Pts[static_cast<size_t>(j)]);
    SetPoint(out, k + 1, Vu, 0);
    // Point k and the end point make k + 2 points in use; a smaller count is not raised.
    out.NPtsEff = std::min(out.NPtsEff, k + 2);
  }
  return k;
}

tErrorRec TOptimizer::SetAMPTStr_IVProfile(TProfile* aINProfile, TProfile* aOUTProfile) {
  tErrorRec res;
  if (!Converter || aINProfile == nullptr || aOUTProfile == nullptr || !aINProfile->IsValid(255)) return res;
  const TConverter& c = *Converter;
  TProfile& in = *aINProfile;
  TProfile& out = *aOUTProfile;
  // Works on one of the two inputs, which carries half of the output voltage: VOutMax is halved
  // and the slopes are doubled so that the current limits stay the same. VOutMax = 120 V and
  // VLimSlope = -500 give Vu = 60 V and t = -1 A/V.
  const double s = 2 * c.ILimSlope / 1000, t = 2 * c.VLimSlope / 1000, Vu = c.VOutMax / 2;
  TCurveMaxima m;
  FindCurveMaxima(in, m);
  CrossSecondMax(in, m);
  CrossVoltageLimit(in, m, t, Vu);
  StartFromInput(in, out, s);

  const double pm = std::min(std::max(m.P1, m.P2), AmptPLimit(false));
  const double vcl = CurrentLimitV(c.IMaxAC, s, pm);
  const double icl = vcl > kNullP ? pm / vcl : c.IMaxAC;
  if (out.NPtsMax >= 4) SetPoint(out, 3, vcl, icl);
  const int32_t mpp = FindOrInsertPoint(out, m.V1, m.I1);
  // The copied points between the corner in slot 3 and the maximum are respaced evenly and put on
  // the P1 hyperbola. With mpp at 4 or less there is nothing between them.
  for (int32_t j = 4; j <= mpp - 1; ++j) {
    const double v = vcl + (m.V1 - vcl) * (j - 3) / (mpp - 3);
    SetPoint(out, j, v, m.P1 / v);
  }
  SecondMaxSegment(out, m);
  // Clipping comes after the second-maximum segment because it discards everything beyond the
  // limit; in the reverse order that segment could insert points behind the end of the curve.
  if (m.Xv > 1) ClipAtVoltageLimit(out, m.Xv, m.Yv, Vu);
  out.ReduceNptsEff(4, in.NPtsMax, kCurve_SetAMPTStr_IVProfile);
  res = out.CompileE(1 | 8 | 128 | (1 << 17), kCurve_SetAMPTStr_IVProfile);

  Plateau.Pmpp = m.P1;
  Plateau.Vmin = vcl;
  Plateau.VMax = m.V1;
  Plateau.VNom = (m.V2 > 0 && m.P2 > m.P1) ? std::min(m.Xv, m.V2) : std::min(m.Xv, m.V1);
  Plateau.PDiff = 0;
  return res;
}

tErrorRec TOptimizer::SetBuckOnly_IVProfile(TProfile* aINProfile, TProfile* aOUTProfile) {
  tErrorRec res;
  if (!Converter || aINProfile == nullptr || aOUTProfile == nullptr) return res;
  const TConverter& c = *Converter;
  TProfile& in = *aINProfile;
  TProfile& out = *aOUTProfile;
  const double s = c.ILimSlope / 1000, t = c.VLimSlope / 1000, Vu = c.VOutMax, io = c.IMaxAC;
  TCurveMaxima m;
  FindCurveMaxima(in, m);
  // The higher of the two maxima sets the operating power, and its voltage is the input voltage of
  // every duty cycle below.
  const double pop = m.P1 >= m.P2 ? m.P1 : m.P2;
  const double vref = m.P1 >= m.P2 ? m.V1 : m.V2;
  // The corner at the current limit, derated by the duty cycle there.
  const double v0 = CurrentLimitV(io, s, pop);
  // The derating depends on the corner voltage, which itself depends on the derated power; one
  // correction pass is made. With 400 W, a flat 20 A limit and vref = 40 V, v0 = 20 V and the
  // ratio is 0.5; a factor of 0.98 would give pd = 392 W and move the corner to 19.6 V.
  const double d = vref > kNullP ? EfficDerate_DutyCycle(v0 / vref, pop) : 1;
  const double pd = pop * d;
  const double vcl = CurrentLimitV(io, s, pd);
  const double icl = vcl > kNullP ? pd / vcl : io;

  CrossSecondMax(in, m);
  const double pw = CrossVoltageLimit(in, m, t, Vu) ? m.Pr : pd;
  StartFromInput(in, out, s);

  if (out.NPtsMax >= 4) SetPoint(out, 3, vcl, icl);
  const double x3 = m.P1 > m.P2 ? m.V1 : m.V2;
  const int32_t mpp = FindOrInsertPoint(out, x3, x3 > kNullP ? pw / x3 : 0);
  const double pm = std::max(m.P1, m.P2);
  // Each point is derated for its own ratio v / vref, so the power along this segment is not
  // strictly constant.
  for (int32_t j = 4; j <= mpp - 1; ++j) {
    const double v = vcl + (x3 - vcl) * (j - 3) / (mpp - 3);
    SetPoint(out, j, v, (pm / v) * (vref > kNullP ? EfficDerate_DutyCycle(v / vref, pm) : 1));
  }
  const int32_t noPLim2 = SecondMaxSegment(out, m);
  // The limit crossing is computed in either case, but the curve is cut there only when voltage
  // clipping is enabled.
  const int32_t noPLim3 = UsesVoltageClipping() && m.Xv > 1 ? ClipAtVoltageLimit(out, m.Xv, m.Yv, Vu) : 0;
  out.ReduceNptsEff(4, in.NPtsMax, kCurve_SetBuckOnly_IVProfile);
  res = out.CompileE(1 | 8 | 128 | (1 << 17), kCurve_SetBuckOnly_IVProfile);
  // The text is assembled only while tracing is on, which spares the hourly calls the string
  // building. Both slopes are printed with their sign reversed.
  if (DebugTraceIsOn()) {
    const auto r = [](double x) { return ReStr(x, 7, 2); };
    const auto n = [](int32_t i) { return IntStr(i, 2); };
    WriteLogMsg("Converter      VOutMax = " + r(Vu) + ", IMax DC = " + ReStr(io, 5, 1) +
                    ", UsesVoltageClipping = " + BoolStr(UsesVoltageClipping()) + "\r\nILimSlope = " + r(-s) +
                    ", VLimSlope = " + r(-t) + "\r\nPmpp1 = " + r(m.P1) + ", Vmpp1 = " + r(m.V1) + ", Impp1 = " +
                    r(m.I1) + ", lNoPPmpp = " + n(mpp) + "\r\nPmpp2 = " + r(m.P2) + ", Vmpp2 = " + r(m.V2) +
                    ", Impp2 = " + r(m.I2) + "\r\nCurrent Limit  , VLim1 = " + r(vcl) + ", ILim1 = " + r(icl) +
                    ", lNoPLim1 = " + n(3) + "\r\nOn I/V curve   , VLim2 = " + r(m.Xc) + ", ILim2 = " + r(m.Yc) +
                    ", lNoPLim2 = " + n(noPLim2) + "\r\nVoltage Limit  , VLim3 = " + r(m.Xv) + ", ILim3 = " +
                    r(m.Yv) + ", lNoPLim3 = " + n(noPLim3) + "\r\n\naOutProfile = " + out.DisplayStr(0, 1, 3, 1, 1, 0, 0),
                "TOptimizer", "SetBuckOnly_IVProfile", ltDev);
  }

  Plateau.Pmpp = m.P1;
  Plateau.Vmin = vcl;
  Plateau.VMax = m.V1;
  Plateau.VNom = m.V1;
  Plateau.PDiff = 0;
  return res;
}

// Builds the output for an input whose voltages are multiplied by the ratio and currents divided
// by it, which keeps the power: with a ratio of 2, 40 V and 10 A become 80 V and 5 A. A ratio
// within 0.001 of 1, a null ratio or a missing profile goes to the plain form.
tErrorRec TOptimizer::SetBuckOnly_IVProfile(TProfile* aINProfile, TProfile* aOUTProfile, double aHWLongStringRatio) {
  const double r = aHWLongStringRatio;
  if (std::fabs(r - 1) < 0.001 || aINProfile == nullptr || aOUTProfile == nullptr || std::fabs(r) < kNullP)
    return SetBuckOnly_IVProfile(aINProfile, aOUTProfile);
  tErrorRec res;
  TProfile& in = *aINProfile;
  TProfile& out = *aOUTProfile;
  out.RAZTableC(0);
  // The caller's input is rescaled in place and restored at the end, so no return may be added in
  // between. The output must be a different object, as it is reset before the input is read.
  in.MultTableC(r, 1 / r, 0);
  double vm = 0, im = 0;
  in.MaximumProduit(0.01, vm, im, 0, 0.995, 0.98);
  const double io = Converter->IMaxAC;
  // When the scaled current at maximum power exceeds the limit, the curve follows the limit line
  // up to xa, the last voltage where the input still carries io, and the input curve after it. No
  // constant-power segment is drawn in this case.
  if (im > io) {
    const double si = Converter->ILimSlope / 1000;
    out.AddPoint(VRevDiode - RRevDiode * 2 * io, 3 * io);
    out.AddPoint(VRevDiode, io);
    out.AddPoint(0, io);
    const double xa = in.InterpoleInvLast(io, 1e-4);
    out.AddPoint(xa, io + si * xa);
    for (int32_t i = 1; i <= in.NPtsEff; ++i)
      if (in.P(i).X > xa) out.AddPoint(in.P(i).X, in.P(i).Y);
    out.Compile(1 | 4);
  } else {
    SetBuckOnly_IVProfile(&in, &out);
  }
  in.MultTableC(1 / r, r, 0);
  return res;
}

// ---- Sub-module optimizers ----

namespace {
// Maximum power point of a sub-module curve: of the two readings, the one at the higher voltage.
void SubModuleMpp(TProfile& prof, double& p, double& v, double& i) {
  double v5 = 0, i5 = 0, v6 = 0, i6 = 0;
  const double p5 = prof.MaximumProduit(5, v5, i5, 0, 0.995, 0.98);
  const double p6 = prof.MaximumProduit(6, v6, i6, 0, 0.995, 0.98);
  // When both readings give the same voltage, the first one is kept.
  if (v6 > v5) {
    p = p6, v = v6, i = i6;
  } else {
    p = p5, v = v5, i = i5;
  }
}
}  // namespace

// Works on a single sub-module curve; the overload taking an irradiance multiplies the result back
// to the module. A missing module, a curve of two points or fewer, or an unknown mode gives 0.
double TOptimizer::MaximVoptLimits(int32_t aMode, TProfile& prof) const {
  if (PVModule() == nullptr || prof.NPtsEff <= 2 || aMode < 1 || aMode > 3) return 0;
  const TConverter& c = *Converter;
  const double io = c.IMaxAC, si = c.ILimSlope / 1000, sv = c.VLimSlope / 1000, vo = c.VOutMax;
  const bool clip = UsesVoltageClipping();
  double p = 0, v = 0, i = 0;
  SubModuleMpp(prof, p, v, i);
  const auto upperHyperbola = [&]() {
    const double disc = std::fabs(sv) > kNullP ? vo * vo + 4 * p / sv : vo * vo;
    return (vo + std::sqrt(std::max(0.0, disc))) / 2;
  };
  switch (aMode) {
    case 1: {
      // The stored slope is already that of one sub-module; the limit is drawn with it multiplied once more.
      const double s = si * NSubModMaxim;
      // The corner exists only if the limit line passes above the maximum power point. With a flat
      // 12 A limit and 9.5 V, 9 A at the maximum: 85.5 W / 12 A = 7.125 V. Otherwise 0 tells
      // SetMaxim_IVProfile that there is no corner to draw.
      return io + s * v > i ? CurrentLimitV(io, s, p) : 0;
    }
    case 2:
      if (!clip) return v;
      // vo + i / sv is where the limit line carries the current i. With vo = 12 V, sv = -5 A/V and
      // i = 10 A that is 10 V: a maximum at 9 V is unaffected, while one at 11 V (110 W) is
      // brought back to 9.74 V by the hyperbola.
      if (std::fabs(sv) < kNullP || vo + i / sv > v) return v;
      return upperHyperbola();
    default: {
      const double voc = prof.InterpoleInv(0, 1e-4);
      if (!(clip && voc > vo)) return voc;
      // The search starts where the line carries twice the current of the maximum, so that it
      // begins above the curve, and ends at vo, where the line is at zero.
      double lo = std::fabs(sv) > kNullP ? vo + 2 * i / sv : 0, hi = vo, mid = lo;
      for (int it = 0; it < kBisectMax; ++it) {
        mid = (lo + hi) / 2;
        const double d = sv * (mid - vo) - prof.Interpole(mid, 0);
        if (std::fabs(d) < 0.005) break;
        if (d > 0)
          lo = mid;
        else
          hi = mid;
      }
      // Left of the maximum the output holds constant power, so the limit is then taken on the
      // hyperbola.
      return mid > v ? mid : upperHyperbola();
    }
  }
}

double TOptimizer::MaximVoptLimits(int32_t aMode, double aGincid, double aTemp, double aSpectr) {
  TPVModule* module = PVModule();
  if (module == nullptr || aMode < 1 || aMode > 3) return 0;
  const int32_t nDiode = std::max<int32_t>(1, module->NDiode);
  TShdSubModuleCurves* shd = ShdCurves();
  if (shd != nullptr) {
    shd->CreatesProfiles(0);
    // The same irradiance is given twice, which makes the sub-module evenly lit. This rewrites
    // profile 0 of the shared shaded-curve object.
    shd->SetShdSubModule_IVProfile(aGincid, aGincid, aTemp, aSpectr, nDiode, 0);
    TProfile* sub = shd->ShdSubModule_IVProfile(0);
    return sub != nullptr ? MaximVoptLimits(aMode, *sub) * nDiode : 0;
  }
  // Without a shaded-curve object the sub-module curve of an evenly lit module is the module's curve with its
  // voltages divided by the number of sub-modules.
  TProfile& sub = ScratchCurve(ModuleCurvePoints());
  const tErrorRec r =
      module->IVProfile(aGincid, aTemp, aSpectr, sub, true, false, -0.7, 30, kCurve_MaximVoptLimits);
  if (r.HasErrorOrWarning()) return 0;
  // With three sub-modules a 33 V module point becomes 11 V at the same current; the result below
  // is multiplied back by nDiode.
  sub.MultTableC(1.0 / nDiode, 1, 0);
  return MaximVoptLimits(aMode, sub) * nDiode;
}

// The operating voltage is the smaller of Vmpp and the voltage where the aPmpp hyperbola meets the
// output voltage limit line.
double TOptimizer::MaximVoptOper(double aPmpp, double aVmpp) const {
  if (!UsesVoltageClipping()) return aVmpp;
  const double vo = Converter->VOutMax, sv = Converter->VLimSlope / 1000;
  const double disc = std::fabs(sv) > kNullP ? vo * vo + 4 * aPmpp / sv : vo * vo;
  return std::min(aVmpp, (vo + std::sqrt(std::max(0.0, disc))) / 2);
}

tErrorRec TOptimizer::SetMaxim_IVProfile(int32_t aNCShd, double aIRev, TProfile* aINProfile, TProfile& aOutProfile) {
  tErrorRec res;
  if (PVModule() == nullptr) return res;
  TProfile* inP = aINProfile;
  if (inP == nullptr) {
    TShdSubModuleCurves* shd = ShdCurves();
    if (shd != nullptr) inP = shd->ShdSubModule_IVProfile(std::clamp<int32_t>(aNCShd, 0, 1));
  }
  if (inP == nullptr || inP->NPtsEff < 3) return res;
  TProfile& in = *inP;
  TProfile& out = aOutProfile;
  const TConverter& c = *Converter;
  const double si = c.ILimSlope / 1000, vo = c.VOutMax;
  out.CopyInst(&in);
  double p = 0, v = 0, i = 0;
  SubModuleMpp(in, p, v, i);
  const double e = MaximVoptLimits(1, in);
  const double ie = e > kNullP ? p / e : 0;
  // When MaximVoptLimits found no corner, ie is 0 and the start of the input curve is kept.
  if (out.NPtsMax >= 4 && ie > out.Pts[2].Y) {
    SetReverseSegment(out, aIRev, si, false);
    SetPoint(out, 3, e, ie);
  }
  const int32_t m = FindOrInsertPoint(out, v, v > kNullP ? p / v : 0);
  const double x3 = out.Pts[3].X;
  for (int32_t j = 4; j <= m && m > 3; ++j) {
    const double vj = x3 + (v - e) * (j - 3) / (m - 3);
    SetPoint(out, j, vj, vj > kNullP ? p / vj : 0);
  }
  double vc = 0;
  if (UsesVoltageClipping()) {
    // The points have just been moved, so the profile is compiled again before Interpole reads it.
    out.CompileE(1 | 8);
    vc = MaximVoptLimits(3, in);
    const double ic = v > vc ? (vc > kNullP ? p / vc : 0) : out.Interpole(vc, 0);
    int32_t k = out.NoPointX(vc, 0.001);
    // A new point is inserted only if it stays more than 0.05 V below vo, which keeps it apart
    // from the end point (vo, 0) set after it.
    if (k < 0 && vc < vo - 0.05) k = out.InsertPoint(vc, ic);
    if (k < 0) k = out.NoPointX(vc, -1);
    if (k >= 0 && k < out.NPtsMax - 2) {
      for (int32_t j = k + 1; j < out.NPtsMax; ++j) TProfile::RAZPoint(out.Pts[static_cast<size_t>(j)]);
      SetPoint(out, k + 1, vo, 0);
      out.NPtsEff = std::min(out.NPtsEff, k + 2);
    }
  }
  out.ReduceNptsEff(4, in.NPtsMax, kCurve_SetMaxim_IVProfile);
  res = out.CompileE(1 | 8 | (1 << 17) | (1 << 18) | (1 << 19) | (1 << 20), kCurve_SetMaxim_IVProfile);
  Plateau.Pmpp = p;
  Plateau.Vmin = e;
  Plateau.VMax = UsesVoltageClipping() ? std::min(vc, v) : 0;
  Plateau.VNom = v;
  Plateau.PDiff = 0;
  return res;
}

tErrorRec TOptimizer::SetMaxim_IVProfile(double aGIncid, double aTemp, double aSpectrlCorr, double /*aPOper*/,
                                         double aIRev, int32_t aNPts, TProfile& aOutProfile) {
  tErrorRec res;
  TPVModule* module = PVModule();
  if (module == nullptr) return res;
  // At least 4 points, since the current limit corner occupies slot 3.
  TProfile& prof = ScratchCurve(std::max<int32_t>(aNPts, 4));
  res = module->IVProfile(aGIncid, aTemp, aSpectrlCorr, prof, true, false, -0.7, 30, kCurve_SetMaxim_IVProfile);
  prof.MultTableC(1.0 / std::max<int32_t>(1, module->NDiode), 1, 0);
  if (res.HasNoErrorOrWarning()) res = SetMaxim_IVProfile(0, aIRev, &prof, aOutProfile);
  return res;
}

// ---- Forms built from an operating power ----

TProfile& TOptimizer::ScratchCurve(int32_t aNPts) {
  // One buffer serves every form built from a module curve, so the returned reference holds only
  // until the next call. The builders that receive it must not ask for another scratch curve, and
  // one optimizer cannot run these forms from two threads at once.
  if (!fScratchCurve || fScratchCurve->NPtsMax != aNPts)
    fScratchCurve = std::make_unique<TProfile>(1, aNPts);
  else
    fScratchCurve->RAZTableC(0);
  return *fScratchCurve;
}

int32_t TOptimizer::ModuleCurvePoints() const {
  // The shaded-curve object gives the number of points of the module's profiles; 100 otherwise.
  const TShdSubModuleCurves* shd = ShdCurves();
  return shd != nullptr && shd->Npoints() >= 4 ? shd->Npoints() : 100;
}

tErrorRec TOptimizer::SetAMPTStr_IVProfile(int32_t aNModulesIN, double aPOper, double aTemp, double aSpectrlCorr,
                                           TProfile& aOutProfile) {
  tErrorRec res;
  TPVModule* module = PVModule();
  if (module == nullptr || aNModulesIN < 1) return res;
  // The power is shared equally between the modules in series, then their voltages are added: 2000
  // W over 5 modules is 400 W each, and a 40 V point becomes 200 V at the same current.
  const double g = module->GIncidOper(aPOper / aNModulesIN, aTemp, aSpectrlCorr);
  TProfile& prof = ScratchCurve(ModuleCurvePoints());
  res = module->IVProfile(g, aTemp, aSpectrlCorr, prof, true, false, -2.1, 30, kCurve_SetAMPTStr_IVProfile);
  prof.MultTableC(aNModulesIN, 1, 0);
  if (res.HasNoErrorOrWarning()) res = SetAMPTStr_IVProfile(&prof, &aOutProfile);
  return res;
}

tErrorRec TOptimizer::SetBuckOnly_IVProfile(double aPOper, double aTemp, double aSpectrlCorr, TProfile& aOUTProfile) {
  tErrorRec res;
  TPVModule* module = PVModule();
  if (module == nullptr) return res;
  // Here aPOper is used undivided for a single module, unlike the Ampt string form, although the
  // voltages are then multiplied by NModINSerie. Callers must pass the power accordingly.
  const double g = module->GIncidOper(aPOper, aTemp, aSpectrlCorr);
  TProfile& prof = ScratchCurve(ModuleCurvePoints());
  res = module->IVProfile(g, aTemp, aSpectrlCorr, prof, true, false, -2.1, 30, kCurve_SetTigo_IVProfile);
  prof.MultTableC(std::max(NModINSerie, 1), 1, 0);
  if (res.HasNoErrorOrWarning()) res = SetBuckOnly_IVProfile(&prof, &aOUTProfile);
  return res;
}

}  // namespace tarvik
