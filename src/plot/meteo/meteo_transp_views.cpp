#include "plot/meteo/meteo_transp_views.h"

#include <algorithm>
#include <cmath>

#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
int Rnd(double x) { return static_cast<int>(std::nearbyint(x)); }
std::string DegText(double v, int width) { return ReStr(v, static_cast<uint8_t>(width), 0) + "°"; }
}  // namespace

// ---- Table of factors by tilt and azimuth ----

TMeteoTranspTab::TMeteoTranspTab(TMeteoTransp& aTransp, tTablMode aTablMode, int aWidth, int aHeight)
    : TTableau(aTablMode, std::string(), aWidth, aHeight), Transp(aTransp) {
  const double s = TableScreenMetrics().Scale;
  SetNLig(12);
  SetNCol(14);
  Interligne = Rnd(s * 18);
  WT = Rnd(s * 600);
  TitTab1 = aTransp.TitreGeneral();
  TitTab2 = aTransp.TitrePeriode_Global();
  SetupCadres(-249);
  double azim = 0;
  aTransp.PeriodMaximum(azim);
}

void TMeteoTranspTab::SetupCadres(int Opt) {
  if (Opt & 1) {
    YT = 0;
    SetupStandard();
    Ligne[1].Cadre = 0;
    Ligne[2].Cadre = 1;
    Colonne[1].Cadre = 1;
    Colonne[1].Dimension = Rnd(Colonne[1].Dimension * 1.3);
  }
  TTableau::SetupCadres(Opt & ~4);
  // The tracking block: a bold heading and five lines, 0.7 line below the grid; the client grows by it.
  BlockY = YT + HT + Rnd(0.7 * Interligne);
  BlockLabelX = 10 + Rnd(140 * EchellePr);
  BlockValueX = BlockLabelX + Rnd(180 * EchellePr);
  YP[20] = Rnd(EchellePr * 10) + Rnd(6.7 * Interligne);
  if (Opt & 4) TTableau::SetupCadres(4);
}

void TMeteoTranspTab::Paint() {
  TTableau::Paint();
  const TInterpole2D& t = *Transp.TableTranspos[kTranspPeriod];
  const bool wide = Transp.TypeResol == 3;
  TextCell(T("Azimuth", toCapital), 1, 1);
  for (int c = 2; c <= 14; ++c) {
    const double az = wide ? -180 + 30.0 * (c - 2) : -90 + 15.0 * (c - 2);
    TextCell(DegText(az, 4), c, 1);
  }
  TextCell(T("Tilt", toCapital), 1, 2);
  for (int l = 3; l <= 12; ++l) {
    TextCell(DegText(90 - 10.0 * (l - 3), 3), 1, l);
    for (int c = 2; c <= 14; ++c) {
      const double v = Transp.TypeResol == 1 ? t.Element(13 - l, c - 1) : t.Element(25 - 2 * l, 2 * c - 3);
      TextCell(t.Table.empty() ? std::string() : ReStr(v, 4, 2), c, l);
    }
  }
  // Tracking planes and their share of the fixed optimum.
  const double ftMax = Transp.FTMax;
  const double lat = std::isfinite(Transp.fGeoSite.Latitude) ? Transp.fGeoSite.Latitude : 0.0;
  auto line = [&](int k, const std::string& label, int special) {
    const double v = Transp.ValSpeciales[kTranspPeriod][static_cast<size_t>(special)];
    const double pc = ftMax > 1e-9 ? v * 100 / ftMax : 0;
    TextOutTab(0, 2, BlockLabelX, BlockY + k * Interligne, label);
    TextOutTab(0, 1, BlockValueX, BlockY + k * Interligne, T("TFisXX_YYofFixedOptimum", {ReStr(v, 0, 2), ReStr(pc, 0, 0)}));
  };
  Measure().SetFont(FontSizeT(FontSizeStd), true);
  TextOutTab(0, 1, BlockLabelX, BlockY, T("TrackingPlane"));
  Measure().SetFont(FontSizeT(FontSizeStd), false);
  int k = 1;
  line(k++, T("TrackingTwoAxes"), kTranspTwoAxes);
  line(k++, T("HorizontalNSAxis"), kTranspNSAxisHoriz);
  // The axes are named by the rule that places them (tilted at the latitude, or 10° less), as in the orientation
  // dialogs, not by the figure of this one site.
  if (std::fabs(lat) > 0.1745329) line(k++, T("NSaxisTiltEqXX", {T("Lat_Short") + " - 10°"}), kTranspNSAxisLatM10);
  line(k++, T("NSaxisTiltEqXX", {T("Latitude")}), kTranspNSAxisLat);
  line(k++, T("TrackingHorizAxisEW"), kTranspHorizAxisEW);
}

// ---- Monthly factors of a few orientations ----

TMeteoTranspMensTab::TMeteoTranspMensTab(TMeteoTransp& aTransp, tTablMode aTablMode, int aWidth, int aHeight)
    : TTableau(aTablMode, std::string(), aWidth, aHeight), Transp(aTransp) {
  SetNLig(24);
  SetNCol(15);
  Interligne = Rnd(TableScreenMetrics().Scale * 17);
  TitTab1 = aTransp.TitreGeneral();
  SetupCadres(7);
}

void TMeteoTranspMensTab::SetupCadres(int Opt) {
  if (Opt & 1) {
    SetupStandard();
    for (int c : {1, 2}) Colonne[static_cast<size_t>(c)].Dimension = Rnd(Colonne[static_cast<size_t>(c)].Dimension * 1.8);
    for (int l : {1, 2, 3}) Ligne[static_cast<size_t>(l)].Cadre = 1;
    // A line after the tilt 0 row and after each group of azimuths of one tilt.
    for (int l = 3 + NAzimut; l <= NLig; l += NAzimut) Ligne[static_cast<size_t>(l)].Cadre = 1;
  }
  // No block below the grid as the table of factors has: its two tracking planes are rows of the grid, and an
  // empty block would only add blank height to the window and the printed page.
  TTableau::SetupCadres(Opt);
}

double TMeteoTranspMensTab::Value(int n, double tilt, double az, int special) const {
  const double plus = Transp.FacteurTransp(n, special, tilt, az);
  if (special > 0) return OptFT == 3 ? 1.0 : plus;
  const double minus = Transp.FacteurTransp(n, 0, tilt, -az);
  switch (OptFT) {
    case 1:
      return plus;
    case 3:
      // A month without sun has no ratio.
      return std::fabs(plus) > 1e-9 ? minus / plus : 0;
    default:
      return (plus + minus) / 2;
  }
}

void TMeteoTranspMensTab::Paint() {
  TTableau::Paint();
  TextCell(T("Tilt", toCapital), 1, 1);
  TextCell(T("Azimuth", toCapital), 2, 1);
  for (int n = 1; n <= 13; ++n) TextCell(MonthName(n, 4, true), n + 2, 1);
  auto values = [&](int row, double tilt, double az, int special) {
    for (int n = 1; n <= 13; ++n) TextCell(ReStr(Value(n, tilt, az, special), 4, 2), n + 2, row);
  };
  int row = 2;
  TextCell(DegText(0, 3), 1, row);
  TextCell("+/-" + DegText(0, 4), 2, row);
  values(row++, 0, 0, 0);
  for (int i = 2; i <= NInclin; ++i)
    for (int j = 1; j <= NAzimut; ++j, ++row) {
      TextCell(DegText(Inclin[static_cast<size_t>(i)], 3), 1, row);
      TextCell("+/-" + DegText(Azimut[static_cast<size_t>(j)], 4), 2, row);
      values(row, Inclin[static_cast<size_t>(i)], Azimut[static_cast<size_t>(j)], 0);
    }
  TextCell(T("Tracking"), 1, row);
  TextCell(T("2axis", toCapital), 2, row);
  values(row++, 0, 0, kTranspTwoAxes);
  TextCell(T("Tracking"), 1, row);
  TextCell(T("Axis", toCapital) + "=" + T("Lat_Short", toCapital), 2, row);
  values(row, 0, 0, kTranspNSAxisLat);
}

// ---- Iso-factor curves ----

TMeteoTranspPlot::TMeteoTranspPlot(TMeteoTransp& aTransp, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), Transp(aTransp) {
  // Only a window showing the plot reads its caption.
  FormCaption = T("TranspositionFactorTitle");
  for (int c = 1; c <= 4; ++c) NPlotVal[static_cast<size_t>(c)] = 100;
  GetMemVal(15);
  Tit1 = Transp.TitreGeneral();
  Tit2 = Transp.TitrePeriode_Global();
}

void TMeteoTranspPlot::Paint() {
  Tit1 = Transp.TitreGeneral();
  Tit2 = Transp.TitrePeriode_Global();
  TPlotCourbe::Paint();
  if (!Canvas) return;
  const bool wide = Transp.TypeResol == 3;
  AxeX->Title = T("PlaneAzimut") + " [°]";
  AxeX->SetAxe = 0;
  AxeX->ValMin = AxeX->ValLow = wide ? -180 : -90;
  AxeX->ValMax = AxeX->ValUp = wide ? 180 : 90;
  AxeX->MainDiv = wide ? 60 : 30;
  AxeY->Title = T("PlaneTilt") + " [°]";
  AxeY->SetAxe = 0;
  AxeY->ValMin = AxeY->ValLow = 0;
  AxeY->ValMax = AxeY->ValUp = 90;
  AxeY->MainDiv = 15;
  for (int c = 1; c <= 5; ++c) NPlotVal[static_cast<size_t>(c)] = 0;
  NCurves = 0;
  DrawFrame(0, true, true, true, true, false);
  PiecesOfLevel.fill(0);
  const TInterpole2D& period = *Transp.TableTranspos[kTranspPeriod];
  if (period.Table.empty()) return;

  double azMax = 0;
  const double ftMax = Transp.PeriodMaximum(azMax);
  const double tiltMax = Transp.fOrientParams.MaxTilt;
  const bool tilted = tiltMax > 0.01745329;
  const double r = 0.8;
  DrawDotObj(1, 1, AxeX->ValObj(azMax), AxeY->ValObj(tiltMax), r, 0, 0, 0, 0, 0);
  TStyleText ts;
  ts.Size = 8;
  ts.PosHor = 1;
  ts.PosVer = 0;
  TextOutmm(AxeX->ValObj(azMax), AxeY->ValObj(tiltMax) + r + 0.1,
            "FT = " + ReStr(ftMax, 0, 2) + (tilted ? " (100 %)" : ""), ts);
  Transp.SetIsoLevels();

  // The curves are traced on a copy that extrapolates above the 90 degrees tilt: the object's table is left as
  // it is.
  TInterpole2D table;
  table.CopyInst(&period);
  table.ExtY = 2;
  table.YFin = 100;
  ClipAxes = 11;
  const double step = (AxeX->ValUp - AxeX->ValLow) / 72;
  int previous = 1;
  const double dotTop = AxeY->ValObj(tiltMax) + r + 0.2;
  for (int k = 1; k <= 14 && Transp.ValCourbes[static_cast<size_t>(k)] > 0 && previous > 0; ++k) {
    const double level = Transp.ValCourbes[static_cast<size_t>(k)];
    TIsoCurveChannels ch;
    const int n = std::clamp(table.IsoValuesCurve(step, AxeX->ValLow, AxeX->ValUp, level, ch), 0, 4);
    previous = n;
    PiecesOfLevel[static_cast<size_t>(k)] = n;
    const bool odd = (Rnd(level * 20) % 2) != 0;
    const TLineFmt fmt = odd ? static_cast<TLineFmt>(6) : TLineFmt::lfSingle;
    if (!odd && !ch[0].empty()) {
      std::string label = "FT = " + ReStr(level, 0, 1);
      if (tilted && ftMax > 1e-9)
        label += " (" + ReStr(level * 100 / ftMax, 2, 0) + TUnits::UName(uiPCent) + ")";
      int32_t no = 0, nInter = 0;
      table.InterpoleInvY(azMax, level, no, nInter);
      if (nInter > 0) {
        no = nInter;
        const double y = table.InterpoleInvY(azMax, level, no, nInter) + 0.1;
        const double yo = AxeY->ValObj(y);
        const double textH = HautTextmm(label, ts);
        if (yo > dotTop && yo < AxeY->ObjUp - textH - 0.1) TextOutmm(AxeX->ValObj(azMax), yo, label, ts);
      }
    }
    // The traced pieces hold the crossings by their order along the tilt: where a branch leaves the frame, the
    // next crossing takes its place and a piece jumps to another branch or skips azimuths. Each piece is drawn in
    // runs that stop at such a jump, so that no line joins two branches.
    const double maxJump = (AxeY->ValUp - AxeY->ValLow) / 3;
    for (int j = 1; j <= n; ++j) {
      const auto& pts = ch[static_cast<size_t>(j - 1)];
      size_t from = 0;
      while (from < pts.size()) {
        size_t to = from + 1;
        while (to < pts.size() && std::fabs(pts[to].first - pts[to - 1].first) <= 1.5 * step + 1e-9 &&
               std::fabs(pts[to].second - pts[to - 1].second) <= maxJump)
          ++to;
        NPlotVal[static_cast<size_t>(j)] = static_cast<int>(to - from);
        GetMemVal(1 << (j - 1));
        for (size_t i = from; i < to; ++i) {
          XPl[static_cast<size_t>(j)][i - from] = static_cast<float>(pts[i].first);
          YPl[static_cast<size_t>(j)][i - from] = static_cast<float>(pts[i].second);
        }
        if (to - from >= 2) DrawValues(j, tCurveType::ctCurve, fmt, 0, kClBlack);
        from = to;
      }
    }
  }
  ClipAxes = 0;
}

}  // namespace tarvik
