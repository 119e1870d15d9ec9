/*
 * Draws measured against simulated values and works out the statistics of the points kept. Channel
 * 5 holds the source values; PrePaint derives channel 1 and the axes from them by mode, and
 * FillMonthDays copies one month into channels 1 and 2 for the day bars. Paint runs these before
 * the frame, then Statistiques, whose means set the slopes of some reference lines, then the
 * points and limits. The steps share ModeAff, the period and the flags in DatesPl, and code that
 * changes the flags or the period must set ModifStat, or the old figures stay.
 */
#include "plot/comparison/compare_plot.h"

#include <algorithm>
#include <cmath>

#include "plot/engine/plot_axis.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// The decimals that show 3 significant digits of x, at most 4.
uint8_t ComparePlotDecimals(double x) {
  if (!(std::fabs(x) > 0)) return 0;
  // For 12.3 the floor of log10 is 1, giving 1 decimal; for 0.05 it is -2, giving 4; for 1234 the
  // result of -1 is raised to 0.
  const int d = 2 - static_cast<int>(std::floor(std::log10(std::fabs(x))));
  return static_cast<uint8_t>(std::clamp(d, 0, 4));
}

std::string ComparePlotPercent(double x) { return ReStr(x, 0, 2) + " %"; }

}  // namespace

TComparePlot::TComparePlot(tPlotMode aPlotMode, int aNVal, int aResInt, int aModeAff, tVarAcc aVarAcc)
    : TPlotCourbe(aPlotMode, true), ModeAff(aModeAff), VarAccComp(aVarAcc) {
  const int n = std::max(aNVal, 0);
  NPlotVal[1] = NPlotVal[2] = NPlotVal[5] = n;
  // Bit 7 stands for DatesPl, which is not a channel, so the mask drops it. kCompareOwnArrays
  // (0x90) thus becomes 0x11 here, or 0x13 in the bar modes, which also need channel 2.
  GetMemVal((aResInt & 0x1F) | 1 | (aModeAff == 10 || aModeAff == 11 ? 2 : 0));
  if (aResInt & (1 << 7)) DatesPl.assign(static_cast<size_t>(n), kDefaultDate);
  DateFinAff = ThreadGlobalVars().DateMax;
  MouseLabelWidth = aVarAcc == vaHour ? 90 : 55;
}

double TComparePlot::PointRadius(int n) {
  if (n <= 14) return 1.5;
  if (n <= 31) return 1.2;
  if (n <= 93) return 1.0;
  if (n <= 369) return 0.8;
  return 0.6;
}

TComparePlot::~TComparePlot() {
  // Both hooks run in the destructor's body, while DatesPl and the settings still exist, so they
  // can still read the flags.
  if (DispatchElimPts) DispatchElimPts();
  if (OnDestroy) OnDestroy(*this);
}

void TComparePlot::PrePaint() {
  if (OnPrePaint) OnPrePaint(*this);
  const int n = static_cast<int>(std::min(XPl[5].size(), DatesPl.size()));
  NPlotVal[1] = n;
  CheckMemVal(1);
  for (int c : {2, 4, 5}) NPlotVal[static_cast<size_t>(c)] = 0;  // only channel 1 is drawn
  if (ModeAff == 11) {
    // Both series as bars, each pair within its month (the simulated one is drawn too).
    NPlotVal[2] = n;
    CheckMemVal(2);
    (void)AxeX->SetAxeTime(tAxeType::atMonths, DateDebAff, DateFinAff, false);
  }
  // Paint ends by clearing SetAxe, so the axes must be asked again here to find their ends for the
  // new data.
  for (TPlotAxe* a : {AxeX, AxeY}) a->SetAxe = kSetAxeAll;
  const bool timeAxis = ModeAff == 2 || ModeAff == 3;
  if (timeAxis) {
    const tAxeType t = VarAccComp == vaHour ? tAxeType::atHours : VarAccComp == vaDay ? tAxeType::atDays : tAxeType::atMonths;
    (void)AxeX->SetAxeTime(t, DateDebAff, DateFinAff, true);
  }
  const int res = VarAccComp == vaHour ? 1 : VarAccComp == vaDay ? 2 : 3;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<size_t>(i);
    const double sim = XPl[5][k], mes = YPl[5][k];
    float& x = XPl[1][k];
    float& y = YPl[1][k];
    switch (ModeAff) {
      case 1:
      case 11: y = static_cast<float>(mes); break;
      case 3:
      case 6:
        if (std::fabs(sim) > LimMod) y = static_cast<float>(mes / sim);
        break;
      default: y = static_cast<float>(mes - sim); break;
    }
    switch (ModeAff) {
      case 2:
      case 3: x = static_cast<float>(AxeX->ValSujDate(DatesPl[k], res)); break;
      case 4: {
        double h = DatesPl[k].Hour + DatesPl[k].Minute / 60.0, rise = 0, set = 0, dh = 0;
        // Hours are shifted from legal to solar time when SiteDay answers: 13:30 with a difference
        // of 1.5 gives 12.0. With no site the clock hour is plotted as it stands.
        if (SiteDay && SiteDay(DatesPl[k], rise, set, dh)) h -= dh;
        x = static_cast<float>(h);
        break;
      }
      case 11:
        x = static_cast<float>(AxeX->ValSujDate(DatesPl[k], 3));
        XPl[2][k] = x;
        YPl[2][k] = static_cast<float>(sim);
        break;
      default: x = static_cast<float>(sim); break;
    }
  }
  // The channel is searched for the axes' ends.
  (void)AxeX->SetValMinMax(1, true);
  (void)AxeY->SetValMinMax(1, true);
  if (ModeAff == 1) {
    AxeX->ValMin = AxeY->ValMin = 0.001;
    AxeX->SetAxe = AxeY->SetAxe = static_cast<uint8_t>(kSetAxeAll & ~saMinVal & ~saMaxVal);
  } else if (timeAxis) {
    // A fifth of the span is added on top, where Statistiques writes its lines: -10 to 40 becomes
    // -10 to 50.
    AxeY->ValMax += 0.2 * (AxeY->ValMax - AxeY->ValMin);
    AxeY->SetAxe = static_cast<uint8_t>(kSetAxeAll & ~saMinVal & ~saMaxVal);
  } else if (ModeAff == 4) {
    AxeX->MainDiv = 1;
    AxeX->NDivMax = 26;
  }
  const std::string unit = " [" + NomUniteC + "]";
  const bool bars = ModeAff == 10 || ModeAff == 11;
  // Against time and in the bars the axis is the dates' (the years shown, as the owner titled them).
  if (ModeAff == 1) AxeX->Title = T("SimulatedValues", toCapital) + unit;
  else if (ModeAff == 4) AxeX->Title = T("SolarHour", toCapital);
  else if (timeAxis || bars) AxeX->Title = YearTitle;
  else AxeX->Title.clear();
  if (ModeAff == 1) AxeY->Title = T("MeasuredValues", toCapital) + unit;
  else if (bars) AxeY->Title = T("MeasAndSimulValues", toCapital) + unit;
  else if (ModeAff == 3 || ModeAff == 6) AxeY->Title = T("Measured", toCapital) + " / " + T("SimulatedValues", toCapital);
  else AxeY->Title = T("Measured", toCapital) + " - " + T("SimulatedValues", toCapital) + unit;
  if (fRadius <= 0) fRadius = PointRadius(n);
  fModeAffA = ModeAff;
}

void TComparePlot::SetPeriodAxis() {
  const int n = std::min(NPlotVal[1], static_cast<int>(DatesPl.size()));
  if (n <= 0) return;
  int from = -1, to = -1;
  for (int i = 0; i < n; ++i) {
    const TDate& d = DatesPl[static_cast<size_t>(i)];
    // The loop leaves in from the last point before the period and in to the last one not after
    // its end, which relies on dates in ascending order. With hourly data dated 0:00 to 23:00 and
    // a period of 10 to 12 March, they are 9 March 23:00 and 12 March 23:00.
    if (CompareTDate(d, DateDebAff, 3) < 0) from = i;
    if (CompareTDate(d, DateFinAff, 3) <= 0) to = i;
  }
  const TDate first = DatesPl[static_cast<size_t>(std::max(from, 0))];
  const TDate last = DatesPl[static_cast<size_t>(std::max(to, 0))];
  // A period wholly before the data would give an axis of no length: the period's own axis stays.
  if (CompareTDate(last, first, 4) <= 0) return;
  const tAxeType t = VarAccComp == vaHour ? tAxeType::atHours : VarAccComp == vaDay ? tAxeType::atDays : tAxeType::atMonths;
  (void)AxeX->SetAxeTime(t, first, last, true);
  const int res = VarAccComp == vaHour ? 1 : VarAccComp == vaDay ? 2 : 3;
  // The x values from PrePaint were placed on the former axis, so they must be worked out again
  // after SetAxeTime.
  for (int i = 0; i < n; ++i)
    XPl[1][static_cast<size_t>(i)] = static_cast<float>(AxeX->ValSujDate(DatesPl[static_cast<size_t>(i)], res));
}

bool TComparePlot::ElimPtDate(int aNoPt) const {
  // Point numbers start at 1. One outside the array counts as left out, so callers skip it.
  if (aNoPt < 1 || aNoPt > static_cast<int>(DatesPl.size())) return true;
  const TDate& d = DatesPl[static_cast<size_t>(aNoPt - 1)];
  if (TypePeriode == 2) {
    // Dates are compared down to the hour, day or month according to the step, so a daily value
    // dated at noon on the last day is still in the period.
    const int len = VarAccComp == vaHour ? 4 : VarAccComp == vaDay ? 3 : 2;
    if (CompareTDate(d, DateDebAff, len) < 0 || CompareTDate(d, DateFinAff, len) > 0) return true;
  }
  if (VarAccComp != vaHour) return false;
  const int h = d.Hour;
  if (TypeCutJour == 5) return h < HMin || h > HMax;
  if (TypeCutJour >= 2 && TypeCutJour <= 4) {
    double rise = 0, set = 0, dh = 0;
    if (!SiteDay || !SiteDay(d, rise, set, dh)) return false;
    const int m = TypeCutJour - 2;
    // With sunrise at 6.4 and sunset at 19.8, cut 2 keeps hours 7 to 18 and cut 4, with m = 2,
    // keeps 9 to 16.
    return h <= static_cast<int>(std::trunc(rise)) + m || h >= static_cast<int>(std::trunc(set)) - m;
  }
  return false;
}

// Automatic flags win over those set by hand, and both over the others: flags 0x05 give
// CouleurElim[2]. The caller must pass a number within DatesPl, as no range is checked here.
TPlotColor TComparePlot::PointColor(int aNoPt) const {
  const uint8_t f = DatesPl[static_cast<size_t>(aNoPt - 1)].Second;
  if (f == 0) return kClBlack;
  if (ElimAff == 1 || ElimAff == 2) {
    if (f & 0x03) return CouleurElim[2];
    if (f & 0x0C) return CouleurElim[0];
    return CouleurElim[1];
  }
  return ElimAff == 3 ? kClWhite : kClBlack;
}

std::string TComparePlot::PointDateText(int aNoPt) const {
  const TDate& d = DatesPl[static_cast<size_t>(aNoPt - 1)];
  if (VarAccComp == vaMonth) return DateStr(d, "mmm");
  return DateStr(d, VarAccComp == vaHour ? "dd/mm/yy hh:nn" : "dd/mm/yy", false, '/', 'h');
}

void TComparePlot::TracePoint(int aNoPt, bool aEffaceDate) {
  if (aNoPt < 1 || aNoPt > NPlotVal[1]) return;
  const auto k = static_cast<size_t>(aNoPt - 1);
  const TPlotColor c = PointColor(aNoPt);
  // White means hidden, so the dot is left out unless Clicked is set; then a white dot covers what
  // was drawn there.
  if (c != kClWhite || Clicked) DrawDotSuj(21, 1, XPl[1][k], YPl[1][k], fRadius, c);
  const bool flagged = DatesPl[k].Second != 0;
  if (ElimAff == 2 && (flagged || aEffaceDate)) {
    TStyleText st = AxeX->GradStyle;
    st.PosHor = 0;
    // An unflagged point gets here only with aEffaceDate set; its date is written in white to blot
    // out the one drawn before.
    st.Color = flagged ? static_cast<int64_t>(c) : static_cast<int64_t>(kClWhite);
    TextOutmm(AxeX->ValObj(XPl[1][k]) + 2 + fRadius / 2, AxeY->ValObj(YPl[1][k]), PointDateText(aNoPt), st);
  }
}

void TComparePlot::TraceLimites(int aNoCut) {
  if (aNoCut < 1 || aNoCut > 2 || !(CritereLimAff & (1u << (aNoCut - 1))) || !AxeX || !AxeY) return;
  const auto k = static_cast<size_t>(aNoCut - 1);
  const TPlotColor color = CouleurElim[aNoCut == 1 ? 1 : 2];
  // Each criterion has its own byte in MaskElim: for criterion 2, c is 8 and bit(1) tests 0x200.
  const int c = 8 * (aNoCut - 1);
  auto bit = [&](int b) { return (MaskElim & (1u << (c + b))) != 0; };
  const double xlo = AxeX->ValLow, xhi = AxeX->ValUp, ylo = AxeY->ValLow, yhi = AxeY->ValUp;
  const double ymin = std::min(ylo, yhi), ymax = std::max(ylo, yhi);
  auto seg = [&](double x1, double y1, double x2, double y2) {
    DrawSegment(x1, y1, x2, y2, TLineFmt::lfDottedN, color);
  };
  // A horizontal line outside the frame is not drawn (it would lie on the frame's edge).
  auto horizontal = [&](double x1, double y) {
    if (y >= ymin - 1e-9 && y <= ymax + 1e-9) seg(x1, y, xhi, y);
  };
  const double t = ElimSeuil[k];
  const double x0 = std::fabs(t) > 1e-9 ? xlo + t : xlo;
  for (const bool upper : {false, true}) {
    const double lim = upper ? ElimMax[k] : ElimMin[k];
    // A limit of 0 means none is set, so no line is drawn; the ratio branch below also relies on
    // this when it divides by lim.
    if (std::fabs(lim) <= 1e-9) continue;
    // Below the threshold the limit does not apply: the line starts with a vertical at x0 from the axis' end.
    auto lead = [&](double yTo) {
      if (std::fabs(t) > 1e-9) seg(x0, upper ? yhi : ylo, x0, std::clamp(yTo, ymin, ymax));
    };
    if (ModeAff == 1) {
      if (bit(1)) {
        lead(ylo + lim);
        horizontal(x0, ylo + lim);
      } else if (bit(2)) {
        const double x = xlo + lim;
        if (x >= std::min(xlo, xhi) && x <= std::max(xlo, xhi)) seg(x, ylo, x, yhi);
      } else if (bit(3)) {
        const TSegmentSuj s = DroitePEnds(1, lim);
        if (s.Y1 >= ymin - 1e-9 && s.Y1 <= ymax + 1e-9 && s.Y2 >= ymin - 1e-9 && s.Y2 <= ymax + 1e-9 &&
            s.X1 <= s.X2)
          seg(s.X1, s.Y1, s.X2, s.Y2);
      } else if (bit(4)) {
        lead(lim * x0);
        // From x0 along y = L.x to where it leaves the frame.
        double x2 = xhi, y2 = lim * xhi;
        // With L = 1.2 and both axes from 0 to 100, y would reach 120 at the right edge, so the
        // line stops at y = 100, x = 83.3.
        if (y2 > ymax) y2 = ymax, x2 = ymax / lim;
        else if (y2 < ymin) y2 = ymin, x2 = ymin / lim;
        if (x2 > x0) seg(x0, std::clamp(lim * x0, ymin, ymax), x2, y2);
      }
    } else if ((ModeAff == 2 && bit(3)) || (ModeAff == 3 && bit(4))) {
      horizontal(xlo, ylo + lim);
    }
  }
}

double TComparePlot::StatLineStep() const { return TitCL > 0 ? TitCL / 2 : 4; }

// Paint calls this to reserve room before Statistiques has filled StatLines, so its conditions
// must follow those used there. The percent line is counted even when a near-zero simulated mean
// leaves it empty.
int TComparePlot::StatLineCount() const {
  int n = TypePeriode == 2 ? 1 : 0;
  if (VarAccComp == vaHour && TypeCutJour >= 2 && TypeCutJour <= 5) ++n;
  if (ModeStat & 1u) ++n;
  if (ModeStat & 2u) ++n;
  if (ModeStat & 4u) ++n;
  return n;
}

void TComparePlot::Statistiques() {
  // Figures and texts are kept from one paint to the next and redone only when ModifStat is
  // non-zero; the drawing at the end runs each time.
  if (ModifStat != 0) {
    double sm = 0, ss = 0, se = 0, se2 = 0;
    int k = 0;
    NPtsElim = 0;
    // In the month mode the points shown are a slice of the data: the statistics are those of that slice.
    const int first = ModeAff == 10 ? fFirstShown : 0;
    const int n = NPlotVal[1];
    // The index i counts from 1 through the whole data, not the slice: with fFirstShown = 31 and
    // 28 days shown it runs from 32 to 59.
    for (int i = first + 1; i <= first + n && i <= static_cast<int>(DatesPl.size()); ++i) {
      if (ElimPtDate(i)) continue;
      const auto j = static_cast<size_t>(i - 1);
      if (DatesPl[j].Second != 0) {
        ++NPtsElim;
        continue;
      }
      const double sim = XPl[5][j], mes = YPl[5][j];
      sm += mes;
      ss += sim;
      se += mes - sim;
      se2 += (mes - sim) * (mes - sim);
      ++k;
    }
    NRetained = k;
    if (k == 0) {
      LastDevWarning = "No point retained for the statistics (" + std::to_string(NPtsElim) + " eliminated)";
      (void)ShowWarning(LastDevWarning, "TComparePlot.Statistiques");
    }
    SommeMes = k > 0 ? sm / k : 0;
    SommeSimul = k > 0 ? ss / k : 0;
    ErrMoy = k > 0 ? se / k : 0;
    // This is the root of the mean squared error less the square of the mean error: errors of 1
    // and 3 give 5 - 4, so Sigma is 1. The max stops rounding from putting a tiny negative under
    // the root.
    Sigma = k > 0 ? std::sqrt(std::max(se2 / k - ErrMoy * ErrMoy, 0.0)) : 0;
    StatLines.fill({});
    if (TypePeriode == 2)
      StatLines[1] = T("MeasuredValuesFrom") + " " +
                     T("Date1ToDate2", {DateStr(DateDebAff, "dd/mm/yy"), DateStr(DateFinAff, "dd/mm/yy")});
    if (VarAccComp == vaHour) {
      if (TypeCutJour == 2) StatLines[2] = T("CutsSunriseSunsetTime");
      else if (TypeCutJour == 3) StatLines[2] = T("CutsSunriseSunset1Time");
      else if (TypeCutJour == 4) StatLines[2] = T("CutsSunriseSunset2Time");
      else if (TypeCutJour == 5) StatLines[2] = T("ValuesFrom1To2Hours", {std::to_string(HMin), std::to_string(HMax)});
    }
    if (ModeStat & 1u) {
      std::string l = T("Sum") + " " + std::to_string(k) + " " + T("Points") + ", ";
      if (NPtsElim > 0) l += "(" + T("XXEliminated", {std::to_string(NPtsElim)}) + ") ";
      if (k > 0) {
        l += VarAccComp == vaHour ? "Hourly average  " : VarAccComp == vaDay ? "Daily average  " : "Monthly average  ";
        l += ReStrCompact(SommeSimul, ComparePlotDecimals(SommeSimul)) + " " + NomUniteC;
      }
      StatLines[3] = l;
    }
    const uint8_t dec = ComparePlotDecimals(ErrMoy);
    if (ModeStat & 2u)
      StatLines[4] = "Meas. - Model Error  : aver. = " + ReStrCompact(ErrMoy, dec) + ", rms = " +
                     ReStrCompact(Sigma, dec) + " " + NomUniteC;
    if ((ModeStat & 4u) && SommeSimul > 1e-9)
      StatLines[5] = "Meas. - Model Error  : aver. = " + ComparePlotPercent(100 * ErrMoy / SommeSimul) + ", rms = " +
                     ComparePlotPercent(100 * Sigma / SommeSimul);
    ModifStat = 0;
  }
  double y = MargeY + CadreY - 5;
  for (int i = 1; i <= 5; ++i) {
    if (StatLines[static_cast<size_t>(i)].empty()) continue;
    TStyleText st = TextTitC;
    st.PosHor = 0;
    TextOutmm(MargeX + 4, y, StatLines[static_cast<size_t>(i)], st);
    y -= StatLineStep();
  }
}

void TComparePlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas) return;
  if (NPaint < 2 || ModeAff != fModeAffA) PrePaint();
  // Must follow PrePaint, which resets the counts of channels 1 and 2 and fills channel 1 from the
  // whole data.
  if (ModeAff == 10) FillMonthDays();
  if (TypePeriode == 2 && (ModeAff == 2 || ModeAff == 3)) SetPeriodAxis();
  const bool bars = ModeAff == 10 || ModeAff == 11;
  if (bars) {
    // The series' own values (channel 5 is not drawn) fix the y axis from 0.
    AxeY->ValMin = 0;
    double top = 0;
    for (int c : {1, 2})
      for (int i = 0; i < NPlotVal[static_cast<size_t>(c)]; ++i)
        top = std::max(top, static_cast<double>(YPl[static_cast<size_t>(c)][static_cast<size_t>(i)]));
    // Room above the bars for the statistics lines and, under them, the series' legend.
    const double room = std::min((StatLineCount() + 2) * StatLineStep() + 3, 0.5 * CadreY);
    // Scales the axis so that the tallest bar stops under the reserved room: with a frame of 100,
    // a room of 20 and a top of 8, ValMax is 10 and the bar fills 80.
    AxeY->ValMax = top > 0 ? top * CadreY / std::max(CadreY - room, 1.0) : 1;
    AxeY->SetAxe = static_cast<uint8_t>(kSetAxeAll & ~saMinVal & ~saMaxVal);
  }
  LastFrameError = DrawFrame(ModeAff == 1 ? 3 : bars ? 2 : 35, true, true, true, true, false);
  // Must come before the reference lines, which use the means, ErrMoy and NRetained that it sets.
  Statistiques();
  const int nPts = NRetained;
  auto line = [&](double slope, double y0) { DrawDroiteP(slope, y0, TLineFmt::lfDottedN, kClBlack); };
  const double ratio = SommeSimul > 0.01 ? SommeMes / SommeSimul : 1.0;
  if (ModeAff == 1) {
    if (TraceLignes & 1u) line(1, 0);
    if (TraceLignes & 2u) line(ratio, 0);
    if (TraceLignes & 4u) {
      line(SommeSimul > 0.01 ? (SommeMes + nPts * Sigma) / SommeSimul : ratio, 0);
      line(-Sigma, 0);
    }
  } else if (ModeAff == 2 || ModeAff == 5) {
    if (TraceLignes & 16u) line(0, 0);
    if (TraceLignes & 32u) line(0, ErrMoy);
    if (TraceLignes & 64u) {
      line(0, Sigma);
      line(0, -Sigma);
    }
  } else if (ModeAff == 3 || ModeAff == 6) {
    if (TraceLignes & 16u) line(0, 1);
    if (TraceLignes & 32u) line(0, SommeSimul > 0.01 ? SommeMes / SommeSimul : 0);
  }
  if (bars) {
    SetDebBin(1, 0.7, 2, 1, 1);
    TitC[1] = T("MeasuredValues") + " ";
    TitC[2] = T("SimulatedValues") + " ";
    // The legend under the statistics lines, never over them.
    TextTitC.X = MargeX + 3.5;
    TextTitC.Y = MargeY + CadreY - 5 - StatLineCount() * StatLineStep();
    DrawValues(1, tCurveType::ctHisto, TLineFmt::lfSingle, 0, ColorPlotPr(1, 1));
    DrawValues(2, tCurveType::ctHisto, TLineFmt::lfSingle, 0, ColorPlotPr(2, 1));
    TitC[1].clear();
    TitC[2].clear();
    AxeX->SetAxe = AxeY->SetAxe = 0;
    Clicked = false;
    return;
  }
  for (int i = 1; i <= NPlotVal[1]; ++i)
    if (!ElimPtDate(i)) TracePoint(i, false);
  // Flagged points are drawn a second time so that retained points do not cover them.
  for (int i = 1; i <= NPlotVal[1]; ++i)
    if (!ElimPtDate(i) && DatesPl[static_cast<size_t>(i - 1)].Second != 0) TracePoint(i, false);
  TraceLimites(1);
  TraceLimites(2);
  AxeX->SetAxe = AxeY->SetAxe = 0;
  Clicked = false;
}

bool TComparePlot::OnMouseDown(tMouseButton aButton, int aXP, int aYP) {
  fButtonDown = true;
  ModifStat = 1;
  double dist = 0;
  const int p = NoPointProche(1, aXP, aYP, 1.5, dist);
  if (p <= 0) return false;
  uint8_t& f = DatesPl[static_cast<size_t>(p - 1)].Second;
  const uint8_t before = f;
  const bool hourly = VarAccComp == vaHour;
  if (aButton == tMouseButton::mbLeft) {
    // The mask leaves the daily bits out of the test: flags 0 become 0x04 and 0x02 become 0x06,
    // but a point with 0x01 is already out for hours and stays as it is.
    if (hourly && (f & ~0x0Au) == 0) f |= 0x04;
    else if (!hourly && (f & 0x0A) == 0) f |= 0x08;
  } else if (aButton == tMouseButton::mbRight) {
    // Unflagging clears whatever is not a daily bit, automatic and other flags included: 0x06
    // becomes 0x02.
    if (hourly && f != 0) f &= 0x0A;
    else if (!hourly && (f & 0xFA) != 0) f &= 0x05;
  }
  if (f == before) return false;
  MaskElim |= 0x80;
  if (f > before) MaskElim |= 0x01;
  TracePoint(p, true);
  return true;
}

std::string TComparePlot::OnMouseMove(int aXP, int aYP) {
  if (fButtonDown) return {};
  double dist = 0;
  const int p = NoPointProche(1, aXP, aYP, 1.0, dist);
  return p > 0 ? PointDateText(p) : std::string();
}

void TComparePlot::FillMonthDays() {
  (void)AxeX->SetAxeTime(tAxeType::atDays, DateDebAff, DateFinAff, false);
  const int nd = TDateDayDiff(DateFinAff, DateDebAff) + 1;
  const int n = static_cast<int>(std::min(XPl[5].size(), DatesPl.size()));
  int first = 0;
  while (first < n && CompareTDate(DatesPl[static_cast<size_t>(first)], DateDebAff, 3) < 0) ++first;
  fFirstShown = first;
  // Data may stop within the month: daily values from 1 January to 10 March of a common year give
  // first = 59 and n - first = 10, so March gets 10 bars rather than 31. The slice is taken by
  // count, so it expects one value per day with no gaps.
  const int count = std::clamp(std::min(nd, n - first), 0, n);
  for (int c : {1, 2}) {
    NPlotVal[static_cast<size_t>(c)] = count;
    CheckMemVal(c);
  }
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<size_t>(first + i), j = static_cast<size_t>(i);
    const float x = static_cast<float>(AxeX->ValSujDate(DatesPl[k], 2));
    XPl[1][j] = XPl[2][j] = x;
    YPl[1][j] = YPl[5][k];
    YPl[2][j] = XPl[5][k];
  }
}

void TComparePlot::OnClickPrevMonth() {
  if (ModeAff != 10) return;
  TDate start = DateDebAff;
  // Going to the 1st before changing month avoids a day the other month lacks, such as 31
  // February.
  start.Day = 1;
  start.Hour = start.Minute = start.Second = 0;
  TDateAddMonths(start, -1);
  TDate end = TDateEndOfMonth(2, start);
  // The month's end is compared, so a first month with data only from the 15th can still be shown;
  // a month that ends before the data starts leaves everything as it was.
  if (CompareTDate(end, DateDebF, 3) < 0) return;
  DateDebAff = start;
  DateFinAff = end;
  // The statistics follow the month shown: in the month's bars they are those of the days drawn.
  ModifStat = 1;
  Paint();
}

void TComparePlot::OnClickNextMonth() {
  if (ModeAff != 10) return;
  TDate start = DateDebAff;
  start.Day = 1;
  start.Hour = start.Minute = start.Second = 0;
  TDateAddMonths(start, 1);
  // Here the month's start is compared, so a last month that is only partly filled can still be
  // reached.
  if (CompareTDate(start, DateFinF, 3) > 0) return;
  DateDebAff = start;
  DateFinAff = TDateEndOfMonth(2, start);
  // As for the previous month: the statistics of the days drawn.
  ModifStat = 1;
  Paint();
}

}  // namespace tarvik
