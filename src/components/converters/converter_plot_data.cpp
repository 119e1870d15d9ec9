/*
 * Builds the drawable content of a converter's efficiency plots: axes, curves, profile points,
 * marks and labels, collected in a TCurveSetContent. TConvertPlot::Paint first settles the axes,
 * because the multiplier and range kept in its Axes state feed every curve sampled afterwards. The
 * mouse handlers work on ProfilePoints, the display copy of the profile that painting and dragging
 * refresh, and write a dragged point back into the converter's ProfilPIO. Some steps switch option
 * bits of the converter's owner off for a while, so the order of computations around them matters.
 * ConvertTempPlotContent stands apart and draws output power against temperature from the
 * converter's limits.
 */
#include "components/converters/converter_plot_data.h"

#include <algorithm>
#include <cmath>

#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Option bit of a grid inverter: its nominal power is an apparent power (kVA).
constexpr int kOwnerBitPNomApparent = 21;

// A converter without a parent matches no kind, so callers fall through to their general case.
bool OwnerIs(const TConverter& conv, tObjPVType kind) {
  return conv.Parent != nullptr && conv.Parent->ObjPVType == kind;
}

bool OwnerBit(const TConverter& conv, int bit) {
  return conv.Parent != nullptr && ((conv.Parent->Calcul >> bit) & 1u) != 0;
}

// Switches option bits of the converter's owner off for a computation and restores them afterwards.
class TOwnerBitsOff {
 public:
  // With mask 0b0110 and Calcul 0b1010, Saved() is 0b0010 and Calcul becomes 0b1000 until the
  // destructor brings back 0b1010. Without an owner nothing changes and Saved() stays 0.
  TOwnerBitsOff(TConverter& conv, uint32_t mask) : fOwner(conv.Parent) {
    if (fOwner == nullptr) return;
    fSaved = fOwner->Calcul & mask;
    fOwner->Calcul &= ~mask;
  }
  ~TOwnerBitsOff() {
    // Only the bits that were set at construction come back. Changes made to bits outside the mask
    // during the scope are kept.
    if (fOwner != nullptr) fOwner->Calcul |= fSaved;
  }
  // Not copyable, since a copy would switch the bits back on at the end of its own life, possibly
  // while the first guard still needs them off.
  TOwnerBitsOff(const TOwnerBitsOff&) = delete;
  TOwnerBitsOff& operator=(const TOwnerBitsOff&) = delete;
  uint32_t Saved() const { return fSaved; }

 private:
  TObjPV* fOwner;
  uint32_t fSaved = 0;
};

// Returns a fraction, not a percentage: a last point of 5000 W in and 4800 W out gives 0.96.
// Points are numbered from 1, so P(NPtsEff) is the last one. The result 0 also stands for a
// missing or empty profile, or one whose last input is zero, and SetConvPlotAxes relies on that to
// reject it.
double LastPointEfficiency(const TProfile* profile) {
  if (profile == nullptr || profile->NPtsEff < 1) return 0;
  const TProfilePoint& p = profile->P(profile->NPtsEff);
  return std::fabs(p.X) < 1e-9 ? 0.0 : p.Y / p.X;
}

}  // namespace

// Any other unit leaves the previous multiplier in force. The suffix function below follows the
// same rule, so the two stay in step.
double ConvPlotMultiplier(tUnitIdent unit, double previous) {
  if (unit == uiW) return 1;
  if (unit == uikW) return 1000;
  return previous;
}

std::string ConvPlotUnitSuffix(tUnitIdent unit, const std::string& previous) {
  if (unit == uiW) return " [W]";
  if (unit == uikW) return " [kW]";
  return previous;
}

bool IsEfficiencyMode(tConvertAffMode mode) { return mode == caEfficf_PIn || mode == caEfficf_POut; }

// Samples one curve at nPts abscissas, in the display unit. Channel 2 reads profile 0 and channels
// 3 to 5 read profiles 1 to 3. A NaN temperature means no temperature limit, and aCosPhi is then
// ignored. On rejected arguments out is left empty, which callers take as no curve to draw.
void ComputeEfficCurve(const TConverter& conv, const TEfficCurveFrame& f, int channel, int nPts, double aTemp,
                       double aCosPhi, std::vector<TContentPoint>& out) {
  out.clear();
  if (channel < 2 || channel > 5 || nPts < 2 || conv.ProfilState > 5) return;
  const bool withTemp = !std::isnan(aTemp);
  const double M = f.Mult;
  int S = 0;
  double a = 0, b = 0;
  switch (f.Mode) {
    case caPOutf_PIn:
      a = (f.XUp - f.XMin) / (nPts - 1);
      break;
    case caEfficf_PIn:
      S = 10;
      // The low end, where efficiency bends most, gets nine short steps b that together span two
      // normal steps a. The remaining nPts - 10 steps are a, so the total is (nPts - 8) * a, the
      // full range. For nPts = 108 over a range of 1000, a is 10 and b about 2.22: 20 + 98 * 10 =
      // 1000. This needs nPts of at least 10.
      a = (f.XUp - f.XMin) / (nPts - 8);
      b = 2 * a / 9;
      break;
    case caEfficf_POut: {
      S = 10;
      // Here the abscissa is output power, so the curve ends at the nominal power and not at XUp,
      // which is scaled for input power.
      const double pn = withTemp ? conv.PNomEffTemp(aTemp) * aCosPhi : conv.PNomConv;
      a = (pn * 1000 / M - f.XMin) / (nPts - 8);
      b = 2 * a / 9;
      break;
    }
    default:
      break;
  }
  const int noProfil = channel - 2;
  // With a temperature, the converter is asked for its output with clNone and the lambda below
  // caps it at the nominal power for that temperature. Without one, the converter's own CompPMax
  // setting applies.
  const tConvertLim lim = withTemp ? clNone : conv.CompPMax;
  const double pLim = withTemp ? conv.PNomEffTemp(aTemp) * aCosPhi * 1000 : 0;
  auto output = [&](double x) {
    double p = conv.POutBrute(x, lim, 0, noProfil);
    if (withTemp && p > pLim) p = pLim;
    return p;  // W
  };
  out.reserve(static_cast<size_t>(nPts));
  double X = f.XMin;
  for (int i = 1; i <= nPts; ++i) {
    // Point 1 sits on XMin. Points 2 to S use the short step; in POut mode S is 0, so all steps
    // are equal.
    if (i >= 2) X += i <= S ? b : a;
    const double x = X * M;
    double y = 0;
    switch (f.Mode) {
      case caPOutf_PIn:
        y = output(x) / M;
        break;
      case caEfficf_PIn:
        // Both powers are in W here, so M cancels out of the percentage. The test avoids dividing
        // by a zero input.
        y = std::fabs(X) < 1e-9 ? 0.0 : output(x) * 100 / x;
        break;
      case caEfficf_POut: {
        // The input found for this output is brought to the display unit first, so that it matches
        // X in the ratio.
        const double p = conv.PInBrute(x, lim, 0, noProfil) / M;
        y = std::fabs(p) < 1e-9 ? 0.0 : X * 100 / p;
        break;
      }
      default:
        break;
    }
    out.push_back({X, y});
  }
}

// Entry i - 1 of out is profile point i, and hit testing and read-out depend on that numbering.
void ProfileDisplayPoints(const TConverter& conv, const TProfile* profile, std::vector<TContentPoint>& out) {
  out.clear();
  if (profile == nullptr) return;
  // NPtsEff is capped by the real size of Pts, so a count that is too large cannot lead to reading
  // past the stored points.
  const int32_t n = std::min<int32_t>(profile->NPtsEff, static_cast<int32_t>(profile->Pts.size()));
  for (int32_t i = 1; i <= n; ++i) {
    float x = 0, y = 0;
    conv.StoreTableC(profile->P(i).X, profile->P(i).Y, x, y);
    out.push_back({x, y});
  }
}

// Takes display coordinates back to profile values, the opposite direction of
// ProfileDisplayPoints.
void RestoreDisplayPoint(const TConverter& conv, TProfile& profile, tConvertAffMode mode, tUnitIdent unit,
                         int aNoPoint, double aXAff, double aYAff) {
  TConverter::RestoreProfilePoint(profile, mode, unit, conv.PThresh, aNoPoint, aXAff, aYAff);
}

// Keeps a dragged point between its neighbours on the axis being dragged, then recompiles the
// profile. With neighbours at 100 and 500, a move to 50 gives 102 and a move to 600 gives 499. An
// index out of range skips the correction, but the profile is still compiled.
bool ConstrainMovedPoint(TProfile& profile, int k, bool onOutput) {
  if (k >= 1 && k <= profile.NPtsEff) {
    TProfilePoint& pt = profile.P(k);
    double& v = onOutput ? pt.Y : pt.X;
    if (k > 1) v = std::max(v, (onOutput ? profile.P(k - 1).Y : profile.P(k - 1).X) + 2);
    // Applied last, so the upper neighbour wins when the gap is tight: between 100 and 102 the
    // point ends at 101.
    if (k < profile.NPtsEff) v = std::min(v, (onOutput ? profile.P(k + 1).Y : profile.P(k + 1).X) - 1);
    // Output may not exceed input. The inner max keeps the upper bound from falling below 0, as
    // std::clamp requires.
    pt.Y = std::clamp(pt.Y, 0.0, std::max(pt.X, 0.0));
  }
  return profile.Compile(kPrfOptElimDoubleX | kPrfOptElimNullXNotFirst | kPrfOptSort);
}

// Returns a point number counted from 1, or 0 when none lies within the radius. Distances are
// taken in millimetres on the page because the two axes have unrelated scales. On equal distance
// the later point wins.
int NearestPointWithin(const std::vector<TContentPoint>& pts, double x, double y, double mmPerUnitX,
                       double mmPerUnitY, double radiusMm) {
  int best = 0;
  double bestD = radiusMm * radiusMm;
  for (size_t i = 0; i < pts.size(); ++i) {
    const double dx = (pts[i].X - x) * mmPerUnitX, dy = (pts[i].Y - y) * mmPerUnitY;
    const double d = dx * dx + dy * dy;
    if (d <= bestD) {
      bestD = d;
      best = static_cast<int>(i) + 1;
    }
  }
  return best;
}

// Brings st up to date for one paint. The abscissa is recomputed on each successful call, while
// the ordinate range is reset only when a setting changes. On a false return the user has been
// warned, and the titles and multiplier are already updated but the ranges are not complete.
bool SetConvPlotAxes(const TConverter& conv, const TProfile* profile, tConvertAffMode mode, double tempPNom,
                     TConvPlotAxesState& st, const char* warnTitle, const char* profileName) {
  st.Mult = ConvPlotMultiplier(conv.UnitAff, st.Mult);
  st.Suffix = ConvPlotUnitSuffix(conv.UnitAff, st.Suffix);
  const bool gi = OwnerIs(conv, pvGInverter);
  const std::string pIn = T(gi ? "PIn_DC" : "PIn"), pOut = T(gi ? "POut_AC" : "POut");
  st.AxisX.Title = (mode == caEfficf_POut ? pOut : pIn) + st.Suffix;
  st.AxisY.Title = mode == caPOutf_PIn ? pOut + st.Suffix : T("Efficiency", toCapital) + " [%]";
  const double M = st.Mult;
  // Input power starts at the threshold, or at 1 W if that is lower, which keeps efficiency curves
  // away from a zero input.
  st.AxisX.ValMin = mode == caEfficf_POut ? 0.0 : std::max(1.0, conv.PThresh) / M;
  const double eta = LastPointEfficiency(profile);
  if (eta < 1e-9) {
    std::string text = std::string("The Converter profile is not defined or not valid : ") + "\n";
    if (profile != nullptr) {
      text += std::string(profileName) + " = ";
      for (int32_t i = 1; i <= profile->NPtsEff && i <= static_cast<int32_t>(profile->Pts.size()); ++i)
        text += profile->DisplayPoint(i, 1) + " ";
    } else
      text += std::string(profileName) + " is not assigned";
    ShowWarning(text, warnTitle);
    return false;
  }
  const double p = std::isnan(tempPNom) ? conv.PNomConv : conv.PNomEffTemp(conv.TPMax);
  // The nominal output in kW is turned into the input it needs, in W. With 5 kW and eta 0.95 that
  // is about 5263 W, shown as 5.26 in kW. A profile reaching further widens the axis, so its last
  // point stays visible.
  st.AxisX.ValMax = std::max(p * 1000 / eta, profile->P(profile->NPtsEff).X) / M;
  st.AxisX.Fixed = true;
  const bool is3V = conv.is3Voltages();
  // No temperature is the same setting as no temperature: were a missing temperature never equal to itself,
  // every paint (a drag step, a resize) would undo the ordinate the user set with the scale buttons.
  const bool sameTemp = std::isnan(tempPNom) ? std::isnan(st.Temp_PNomB) : tempPNom == st.Temp_PNomB;
  const bool changed =
      conv.UnitAff != st.UnitAffB || mode != st.ModeAffB || !sameTemp || is3V != st.is3VoltagesB;
  // Skipping this block when nothing changed is what lets a range given through SetOrdinateRange
  // survive repaints.
  if (changed) {
    st.AxisY.ValMin = 0;
    if (mode == caPOutf_PIn) {
      st.AxisY.ValMax = st.AxisX.ValMax;
    } else if (OwnerIs(conv, pvDCConverter)) {
      st.AxisY.ValMin = 92;
      st.AxisY.ValMax = 102;
    } else if (is3V) {
      st.AxisY.ValMin = 80;
      st.AxisY.ValMax = 100;
    } else {
      // The room above 100 also makes AddConvPlotRefLines draw its 100 % line, which it leaves out
      // on an axis ending at 100.
      st.AxisY.ValMax = 105;
    }
    st.AxisY.Fixed = true;
    st.UnitAffB = conv.UnitAff;
    st.ModeAffB = mode;
    st.Temp_PNomB = tempPNom;
    st.is3VoltagesB = is3V;
  }
  return true;
}

// The 20 to 80 % lines are for printing only and must fall inside the axis: on a 92 to 102 range
// none of them appears.
void AddConvPlotRefLines(tConvertAffMode mode, const TContentAxis& axisY, bool printing, TCurveSetContent& out) {
  if (!IsEfficiencyMode(mode) || axisY.ValMax <= 100) return;
  out.Straights.push_back({0, 100, TContentLine::clDottedN, 1});
  if (!printing) return;
  for (double v : {20.0, 40.0, 60.0, 80.0})
    if (v >= axisY.ValMin && v <= axisY.ValMax) out.Straights.push_back({0, v, TContentLine::clDottedN, 1});
}

// Titles for profiles 1 to 3, stored at index 0 to 2. VNomEff holds either a voltage or a ratio,
// and isVoltageKind tells the caller which reading was used. It is set before the early return, so
// it is valid even when the titles stay empty.
std::array<std::string, 3> ThreeCurveTitles(const TConverter& conv, bool editable, bool& isVoltageKind) {
  std::array<std::string, 3> titles;
  const tOptimizerType kind = conv.OptimizerType();
  const bool dc = OwnerIs(conv, pvDCConverter);
  if (editable) {
    isVoltageKind = !dc;
    if (!dc && !OwnerIs(conv, pvGInverter)) return titles;
  } else {
    isVoltageKind = !(dc && kind != opHuawei);
  }
  for (int k = 1; k <= 3; ++k) {
    const double v = conv.VNomEff[static_cast<size_t>(k)];
    std::string& t = titles[static_cast<size_t>(k - 1)];
    if (isVoltageKind) {
      t = "Eff. for U = " + ReStr(v, 0, 0) + " " + TUnits::UName(uiV);
      continue;
    }
    // The ratio is shown as a percentage, so 0.5 becomes 50.
    const std::string pct = PercentStr(v * 100, 0, 0);
    switch (kind) {
      case opAmpt:
      case opAmptStr:
        t = T("VBoostRatio") + " = " + pct;
        break;
      case opHuawei:
        if (!editable) break;
        [[fallthrough]];
      case opTigo:
      case opMaxim:
      case opSungrow:
        t = k == 1 ? T("NoCurrentBoost") : T("BoostPrct", {pct});
        break;
      default:
        break;
    }
  }
  return titles;
}

TContentLegendPlace ThreeCurveLegendPlace(tConvertAffMode mode, bool isVoltageKind) {
  if (!isVoltageKind) return {.XPage = 0.45, .YPage = 0, .YFromMarge = true, .YMm = 12, .StepMm = 4.5};
  if (mode == caPOutf_PIn) return {.XPage = 0.2, .YPage = 0.6, .YFromMarge = false, .YMm = 0, .StepMm = -4.5};
  return {.XPage = 0.2, .YPage = 0, .YFromMarge = true, .YMm = 6, .StepMm = -4.5};
}

// Channels 3 to 5 take titles 0 to 2 and colours 1 to 3; colour 0 is left to the main curve. They
// are computed without a temperature, so the power factor of 1 has no effect.
void AddThreeEfficCurves(const TConverter& conv, const TEfficCurveFrame& frame, bool editable, TCurveSetContent& out) {
  bool voltageKind = true;
  const std::array<std::string, 3> titles = ThreeCurveTitles(conv, editable, voltageKind);
  // The editable curve's view places these titles itself, by the converter's owner.
  if (!editable) out.LegendPlace = ThreeCurveLegendPlace(frame.Mode, voltageKind);
  for (int c = 3; c <= 5; ++c) {
    TContentChannel ch;
    ch.Number = c;
    ch.Title = titles[static_cast<size_t>(c - 3)];
    ch.Line = TContentLine::clDouble;
    ch.Color = EfficCurveColors[static_cast<size_t>(c - 2)];
    ComputeEfficCurve(conv, frame, c, kConvPlotCurvePoints, kConvPlotNoTemp, 1, ch.Points);
    if (!ch.Points.empty()) out.Channels.push_back(std::move(ch));
  }
}

// ---------------------------------------------------------------------------------------------------------------

TConvertPlot::TConvertPlot(TConverter* aConverter, bool aPrinting, double aTemp_PNom, double aCosPhi_PNom)
    : Converter(aConverter), Temp_Pnom(aTemp_PNom), CosPhi_PNom(aCosPhi_PNom), PrintON(aPrinting) {}

// Holds until the unit, mode, temperature or three-voltage state changes, when SetConvPlotAxes
// puts its default range back.
void TConvertPlot::SetOrdinateRange(double vMin, double vMax) {
  Axes.AxisY.ValMin = vMin;
  Axes.AxisY.ValMax = vMax;
  Axes.AxisY.Fixed = true;
}

// Adds the curve, then the profile points, then the nominal mark. Needs Axes already set by
// SetConvPlotAxes. It also refreshes ProfilePoints, which the mouse handlers and the read-out use
// later.
void TConvertPlot::MainCurve(TCurveSetContent& out, double aTemp, double aCosPhi, uint32_t colorP) {
  TConverter& conv = *Converter;
  const TEfficCurveFrame frame{conv.ModeAff, Axes.Mult, Axes.AxisX.ValMin, Axes.AxisX.ValMax};
  TContentChannel ch;
  ch.Number = 2;
  ch.Line = TContentLine::clDouble;
  ch.Color = EfficCurveColors[0];
  ComputeEfficCurve(conv, frame, 2, kConvPlotCurvePoints, aTemp, aCosPhi, ch.Points);
  if (!ch.Points.empty()) out.Channels.push_back(std::move(ch));

  TContentChannel pts;
  pts.Number = 1;
  pts.Kind = TContentCurveKind::ckPoints;
  pts.Line = TContentLine::clNone;
  ProfileDisplayPoints(conv, conv.ProfilPIO, ProfilePoints);
  pts.Points = ProfilePoints;
  pts.PointStyle = PrintON ? 21 : 1;
  pts.Color = PrintON ? EfficCurveColors[0] : colorP;
  out.Channels.push_back(std::move(pts));

  if (PInNom > 0) {
    const double M = Axes.Mult;
    TContentMark m;
    m.At = {PInNom / M, conv.PNomConv * 1000 / M};
    // In efficiency modes the ordinate becomes output over input: 5 kW out for 5200 W in gives
    // about 96.2 %.
    if (IsEfficiencyMode(conv.ModeAff)) m.At.Y = PInNom / M < 1e-9 ? 0.0 : m.At.Y * 100 / (PInNom / M);
    if (conv.ModeAff == caEfficf_POut) m.At.X = conv.PNomConv * 1000 / M;
    m.Symbol = PrintON ? 1 : 21;
    m.Thickness = 2;
    m.RadiusMm = 1;
    out.Marks.push_back(m);
    out.Texts.push_back({T("PNom"), m.At, 0, 4});
  }
}

// Rebuilds out from scratch. A false return leaves it empty, either because there is no usable
// profile or because the axes could not be set.
bool TConvertPlot::Paint(TCurveSetContent& out) {
  out = TCurveSetContent{};
  if (Converter == nullptr || Converter->ProfilPIO == nullptr || Converter->ProfilPIO->NPtsEff < 1) return false;
  TConverter& conv = *Converter;
  const tConvertAffMode mode = conv.ModeAff;
  if (!SetConvPlotAxes(conv, conv.ProfilPIO, mode, Temp_Pnom, Axes, "TConvertPlot.Paint", "ProfilPIO"))
    return false;
  out.AxisX = Axes.AxisX;
  out.AxisY = Axes.AxisY;

  // Done before the owner's bits are switched off below, so these three curves are computed with
  // the options as the user set them.
  if (conv.is3Voltages() || conv.is3BuckRatios())
    AddThreeEfficCurves(conv, {mode, Axes.Mult, Axes.AxisX.ValMin, Axes.AxisX.ValMax}, false, out);

  const bool gi = OwnerIs(conv, pvGInverter), dc = OwnerIs(conv, pvDCConverter);
  uint32_t mask = 0;
  if (gi || dc) mask |= 1u << kConvBit3Voltages;
  if (dc) mask |= 1u << kConvBit3BuckRatios;
  {
    // The main curve is computed with the multi-curve options off. The block ends right after it,
    // so the owner gets its bits back before Paint returns.
    TOwnerBitsOff off(conv, mask);
    // When printing with one of these options set, the three curves stand alone, without the main
    // curve, its points or the nominal mark.
    if (!(PrintON && off.Saved() != 0)) {
      std::vector<std::string> parts;
      if ((off.Saved() & (1u << kConvBit3Voltages)) != 0) {
        // Clamped because it indexes VNomEff.
        const int n = std::clamp(conv.NoVEff, 0, 3);
        parts.push_back(ReStr(conv.VNomEff[static_cast<size_t>(n)], 0, 0) + " " + TUnits::UName(uiV));
      }
      if (gi && (conv.HasPnomOverload() || conv.HasTempLimitation()))
        parts.push_back("T°C = " + ReStr(Temp_Pnom, 0, 0) + "°C");
      if (gi && OwnerBit(conv, kOwnerBitPNomApparent)) parts.push_back("CosPhi = " + ReStr(CosPhi_PNom, 0, 2));
      std::string title;
      for (const std::string& p : parts) title += (title.empty() ? "" : ", ") + p;
      const size_t first = out.Channels.size();
      MainCurve(out, Temp_Pnom, CosPhi_PNom, ColorPoint);
      // MainCurve adds no channel 2 when its curve is empty; the first new channel is then the
      // points, which must not receive this title.
      if (first < out.Channels.size() && out.Channels[first].Number == 2) out.Channels[first].Title = title;
    }
  }
  AddConvPlotRefLines(mode, Axes.AxisY, PrintON, out);
  return true;
}

// Refreshes the display points before the search, so the hit test matches the current profile. A
// hit within 1.5 mm starts the drag, and ButtonDown must be set first or OnMouseMove would return
// at once.
void TConvertPlot::OnButtonDown(double x, double y, double mmPerUnitX, double mmPerUnitY) {
  if (Converter != nullptr) ProfileDisplayPoints(*Converter, Converter->ProfilPIO, ProfilePoints);
  NoPointDrag = NearestPointWithin(ProfilePoints, x, y, mmPerUnitX, mmPerUnitY, 1.5);
  if (NoPointDrag > 0) {
    ButtonDown = true;
    OnMouseMove(x, y);
  }
}

bool TConvertPlot::OnMouseMove(double x, double y) {
  // Drawing blocks a nested call, for instance from a repaint during the move, from editing the
  // profile a second time.
  if (!ButtonDown || Drawing || NoPointDrag <= 0 || Converter == nullptr) return false;
  TConverter& conv = *Converter;
  Drawing = true;
  bool was3V = false;
  if (OwnerIs(conv, pvGInverter)) {
    was3V = OwnerBit(conv, kConvBit3Voltages);
    // The drag edits the working profile with the plain European weights: the CEC option stays off.
    conv.Parent->Calcul &= ~((1u << kConvBit3Voltages) | (1u << kConvBitCECEffic));
  }
  bool done = false;
  // Checked on each move because compiling the profile can drop points, leaving the dragged number
  // beyond the end.
  if (TProfile* p = conv.ProfilPIO; p != nullptr && NoPointDrag <= p->NPtsEff) {
    RestoreDisplayPoint(conv, *p, conv.ModeAff, conv.UnitAff, NoPointDrag, x, y);
    // The raw mouse position is written first, then corrected in profile units, and only then
    // turned into display points. In output mode the horizontal axis is the output, so Y is the
    // value kept between the neighbours.
    ConstrainMovedPoint(*p, NoPointDrag, conv.ModeAff == caEfficf_POut);
    ProfileDisplayPoints(conv, p, ProfilePoints);
    done = true;
  }
  // Only the three-voltage bit is put back, and only if it was set.
  if (was3V) conv.Parent->Calcul |= 1u << kConvBit3Voltages;
  if (conv.UnitAff == uiW) NDecX = NDecY = 0;
  else if (conv.UnitAff == uikW) NDecX = NDecY = 2;
  // Comes after the unit choice because a percentage keeps two decimals even when power is shown
  // in whole watts.
  if (IsEfficiencyMode(conv.ModeAff)) NDecY = 2;
  Drawing = false;
  return done;
}

// The profile was already edited during the moves, so releasing the button only ends the drag.
void TConvertPlot::OnButtonUp() {
  if (ButtonDown) NoPointDrag = 0;
  ButtonDown = false;
}

// Point numbers start at 1. Number 0, meaning no point hit, gives an empty list, so ReadOutAt can
// pass its search result on unchecked.
std::vector<std::string> TConvertPlot::ReadOut(int noPoint) const {
  if (noPoint < 1 || noPoint > static_cast<int>(ProfilePoints.size())) return {};
  const TContentPoint& p = ProfilePoints[static_cast<size_t>(noPoint - 1)];
  return {TitYL + "=" + ReStr(p.Y, 5, static_cast<uint8_t>(NDecY)),
          TitXL + "=" + ReStr(p.X, 5, static_cast<uint8_t>(NDecX))};
}

TConvertPlot::TReadOut TConvertPlot::ReadOutAt(double x, double y, double mmPerUnitX, double mmPerUnitY) const {
  TReadOut r;
  r.NoPoint = NearestPointWithin(ProfilePoints, x, y, mmPerUnitX, mmPerUnitY, 1.5);
  r.Lines = ReadOut(r.NoPoint);
  return r;
}

// ---------------------------------------------------------------------------------------------------------------

TCurveSetContent ConvertTempPlotContent(const TConverter& conv) {
  // Powers are in kW or kVA here, taken from the converter without the W or kW multiplier of the
  // efficiency plots. The curve is built from pieces that share the point (TPNom, PNomConv), so
  // they join into one line.
  constexpr uint32_t kGreen = 0x008000, kOrange = 0x0080FF;
  TCurveSetContent out;
  const bool overload = conv.HasPnomOverload(), limitation = conv.HasTempLimitation();
  const bool apparent = OwnerBit(conv, kOwnerBitPNomApparent);
  const std::string unit = TUnits::UName(apparent ? uikVA : uikWac);
  auto pw = [](double v) { return ReStrSignif(v, 0, 3, 1); };

  // Starting at 10 keeps the overload plateau visible when it ends at a low temperature: with
  // TPMax at 20, an axis from 20 would give it no width.
  out.AxisX.ValMin = overload && conv.TPMax <= 24 ? 10 : 20;
  out.AxisX.ValMax = 80;
  out.AxisX.Fixed = true;
  out.AxisX.Title = T("Temperature", toCapital) + " [" + TUnits::UName(uiDegC) + "]";
  // The ordinate is extended by a tenth above the maximum output, room for the labels.
  out.AxisY.ValMin = 0;
  out.AxisY.ValMax = conv.PMaxOUT * 1.1;
  out.AxisY.Fixed = true;
  out.AxisY.Title = T("Power", toCapital) + " [" + unit + "]";
  const double xLow = out.AxisX.ValMin, xUp = out.AxisX.ValMax, pNom = conv.PNomConv;
  int next = 1;
  auto channel = [&](std::vector<TContentPoint> pts, TContentLine line, uint32_t color) {
    TContentChannel c;
    c.Number = next++;
    c.Points = std::move(pts);
    c.Line = line;
    c.Color = color;
    out.Channels.push_back(std::move(c));
  };

  // With neither overload nor temperature limit, the power is one flat line over the whole axis
  // and nothing else applies.
  if (!overload && !limitation) {
    channel({{xLow, pNom}, {xUp, pNom}}, TContentLine::clDouble, kGreen);
    const double xMid = (xLow + xUp) / 2;
    out.Texts.push_back({T("PNom") + " = " + pw(pNom) + unit, {xMid, pNom}, 0, 2});
    out.Texts.push_back({T("NoTempReqAboutPNom"), {xMid, 0.7 * pNom}, 0, 0});
    return out;
  }
  out.Marks.push_back({{conv.TPNom, pNom}, 1, 1, 1, kGreen});
  out.Texts.push_back({T("PNom") + " = " + pw(pNom) + " " + unit, {conv.TPNom, pNom}, 1, 2});
  // Dotted guide from the left edge to the nominal point and down to the temperature axis.
  channel({{xLow, pNom}, {conv.TPNom, pNom}, {conv.TPNom, 0}}, TContentLine::clDottedN, kGreen);
  // Without overload the solid line runs flat at nominal power up to TPNom. With overload it runs
  // at PMaxOUT up to TPMax, then slopes down to the nominal point.
  if (!overload) channel({{xLow, pNom}, {conv.TPNom, pNom}}, TContentLine::clDouble, kGreen);
  if (overload) {
    out.Marks.push_back({{conv.TPMax, conv.PMaxOUT}, 1, 1, 1, kGreen});
    out.Texts.push_back({T("Pmax") + " = " + pw(conv.PMaxOUT) + " " + unit, {conv.TPMax, conv.PMaxOUT}, 1, 2});
    channel({{xLow, conv.PMaxOUT}, {conv.TPMax, conv.PMaxOUT}, {conv.TPNom, pNom}}, TContentLine::clDouble, kGreen);
  }
  // Beyond TPNom the output either falls through the two limit points or stays at nominal power to
  // the right edge.
  if (limitation) {
    channel({{conv.TPNom, pNom}, {conv.TPLim1, conv.PLim1}, {conv.TPLimAbs, conv.PLimAbs}}, TContentLine::clDouble,
            kOrange);
  } else {
    channel({{conv.TPNom, pNom}, {xUp, pNom}}, TContentLine::clDouble, kGreen);
    out.Texts.push_back({T("NoTempLimitReq"), {conv.TPNom, 0.7 * pNom}, 2, 0});
  }
  return out;
}

}  // namespace tarvik
