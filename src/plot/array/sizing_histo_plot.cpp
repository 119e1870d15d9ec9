// The year's distribution behind the array sizing window (see sizing_histo_plot.h).
#include "plot/array/sizing_histo_plot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "util/core/texts.h"
#include "util/math/histogram.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
// The colour values hold blue in the high byte, then green, then red: 0xA00000 is a dark blue and
// 0x0080FF an orange.
constexpr uint32_t kShGreen = 0x008000, kShViolet = 0xFF0080, kShDarkBlue = 0xA00000, kShOrange = 0x0080FF;
}  // namespace

// Builds the curves, axes and markers for one mode from the hourly histogram of the sub-array's
// orientation. A missing sub-array or an unusable histogram gives empty content. The call is not
// read-only: energy mode has the array fill its power histogram first.
TCurveSetContent SizingHistoContent(TMainArray& aArray, tSizingHistoMode aMode) {
  TCurveSetContent c;
  TSubArray* s = aArray.SubArrayEff();
  if (s == nullptr) return c;
  // Orientations count from 1; a number out of range falls back to the nearest end.
  const size_t o = static_cast<size_t>(std::clamp<int>(s->NoOrientation, 1, cNOrientMax));
  THistogramme* h = aArray.GlobPHisto[o].get();
  if (h == nullptr || h->NCan <= 0 || h->Accum.size() < static_cast<size_t>(h->NCan)) return c;
  int32_t n = h->NCan;
  // Trailing empty bins go, but for one.
  if (h->AccSup < 1e-9)
    while (n > 1 && h->Accum[static_cast<size_t>(n - 1)] < 1e-9) --n;
  // One bin past the last filled one is kept so that the steps can come back down to zero. With 50
  // bins and the last hours in the 40th, n is 41.
  n = std::min<int32_t>(n + 1, h->NCan);
  const bool energy = aMode == tSizingHistoMode::shEnergy;
  // The returned value is ignored; the size test that follows decides whether the powers can be
  // used, so it has to come after this call.
  if (energy) (void)aArray.FillPArrayHisto(aArray.NoSubArrayEff(), s->NModuleTot(0));
  const bool powers = h->AccumPDC.size() >= static_cast<size_t>(n) && h->AccumPAC.size() >= static_cast<size_t>(n);
  // The energy unit: kWh, MWh or GWh, so that the largest bin reads at most a few thousands.
  double eMax = 0;
  // A bin's energy is its AC power times its hours: 50 kW during 500 h gives 25 000 kWh, which
  // passes the 20e3 limit and reads 25 MWh.
  if (powers)
    for (int32_t i = 0; i < n; ++i) eMax = std::max(eMax, h->AccumPAC[static_cast<size_t>(i)] * h->Accum[static_cast<size_t>(i)]);
  tUnitIdent eUnit = uikWh;
  double eMult = 1;
  if (eMax >= 20e6) {
    eUnit = uiGWh;
    eMult = 1e-6;
  } else if (eMax >= 20e3) {
    eUnit = uiMWh;
    eMult = 1e-3;
  }
  TContentChannel dist;
  dist.Number = 1;
  dist.Kind = TContentCurveKind::ckSteps;
  dist.Line = TContentLine::clDouble;
  dist.Color = kShGreen;
  std::vector<TContentPoint>& pts = dist.Points;
  double w = h->XPas;
  if (!energy) {
    for (int32_t i = 1; i <= n; ++i) {
      const double x = h->XInf + h->XPas * (i - 1), hours = h->Accum[static_cast<size_t>(i - 1)];
      // The step starts at the bin's lower edge, but its irradiation is taken at the centre. With
      // XInf 0 and XPas 20, bin 41 starts at 800 W/m², and 100 h at 810 W/m² give 81 kWh/m².
      pts.push_back({x, aMode == tSizingHistoMode::shHours ? hours : hours * (h->XInf + h->XPas * (i - 0.5)) / 1000});
    }
  } else if (powers && n >= 3) {
    for (int32_t i = 1; i <= n; ++i) {
      // A step's edge lies halfway between the DC powers of neighbouring bins: 10 and 12 kW put it
      // at 11.
      const double prev = i >= 2 ? h->AccumPDC[static_cast<size_t>(i - 2)] : 0.0;
      pts.push_back({(prev + h->AccumPDC[static_cast<size_t>(i - 1)]) / 2,
                     h->AccumPAC[static_cast<size_t>(i - 1)] * h->Accum[static_cast<size_t>(i - 1)] * eMult});
    }
    // Must be read before the first point is set to zero: with n = 3 this is that same point, and
    // the width would become 0. The test n >= 3 also keeps the index and the divisor valid.
    w = pts[static_cast<size_t>(n - 3)].X / (n - 2);
    pts.front().X = 0;
    // The last point only closes the outline, one width past its neighbour and at zero height.
    pts.back().X = pts[static_cast<size_t>(n - 2)].X + w;
    pts.back().Y = 0;
    // Bins of nearly equal power would give steps too narrow to see.
    for (size_t k = 1; k + 1 < pts.size(); ++k)
      if (pts[k].X - pts[k - 1].X < w / 4) pts[k].X = (pts[k - 1].X + pts[k + 1].X) / 2;
    TContentChannel lim;
    lim.Number = 2;
    lim.Kind = TContentCurveKind::ckSteps;
    lim.Line = TContentLine::clDouble;
    lim.Color = kShViolet;
    lim.Title = T("ArrayEnergyPowerLim");
    const double pNomDC = s->PNomInvDC(), pNomAC = s->PNomInvAC();
    // What the bins would give with the inverter held at its nominal AC power, only where the step
    // starts above its nominal DC power. The X values are those of the distribution after its
    // adjustments, so both curves step at the same places.
    for (int32_t i = 1; i <= n; ++i)
      if (pts[static_cast<size_t>(i - 1)].X > pNomDC)
        lim.Points.push_back({pts[static_cast<size_t>(i - 1)].X, pNomAC * h->Accum[static_cast<size_t>(i - 1)] * eMult});
    // From here w is the mean bin width quoted in the energy axis title: 123 kW over 41 bins gives
    // 3 kW.
    w = pts.back().X / n;
    c.Channels.push_back(std::move(lim));
  }
  dist.Title = T(aMode == tSizingHistoMode::shHours ? "HoursDistribution"
                 : aMode == tSizingHistoMode::shIrradiation ? "EnergyDistribution"
                                                            : "ArrayEnergyAtMPP");
  double yMax = 0;
  for (const TContentPoint& p : pts) yMax = std::max(yMax, p.Y);
  c.Channels.insert(c.Channels.begin(), std::move(dist));
  // The curve titles 5 mm right of the left margin, from 5 mm below the frame's top, 5 mm apart.
  c.LegendPlace = TContentLegendPlace{.YFromMarge = true, .YMm = -5, .StepMm = 5, .XFromMarge = true, .XMm = 5,
                                      .YFromFrameEnd = true};
  switch (aMode) {
    case tSizingHistoMode::shHours: c.TitleLines.push_back(T("HourlyIrradianceDistrib")); break;
    case tSizingHistoMode::shIrradiation: c.TitleLines.push_back(T("IrradDistributionfIrad")); break;
    default: c.TitleLines.push_back(T("PowerSizing") + " " + T("InverterOutputDistrib")); break;
  }
  if (!energy) {
    c.AxisX = {T("Irradiance", toCapital) + " [W/m²]", 0, 1100 * 1.05, 0, 0, false};
    // The floor of 1 keeps the axis from having zero height when all bins are empty.
    c.AxisY = {aMode == tSizingHistoMode::shHours ? T("Hours", toCapital) : T("Irrad_Short") + " [kWh/m²]", 0,
               std::max(yMax, 1.0) * 1.05, 0, 0, false};
  } else {
    const double xMax = std::max(pts.empty() ? 0.0 : pts.back().X, aArray.PNomPV(0, 0));
    c.AxisX = {T("ArrayPower", toCapital) + " [" + TUnits::UName(uikW) + "]", 0, std::max(xMax, 0.1) * 1.05, 0, 0,
               false};
    c.AxisY = {T("Energy", toCapital) + " [" +
                   T("xxBinOfyy", {TUnits::UName(eUnit), ReStrSignif(w, 0, 3, 3) + " " + TUnits::UName(uikW)}) + "]",
               0, std::max(yMax, 1e-3) * 1.05, 0, 0, false};
    if (s->PVModule) {
      const double pNomDC = s->PNomInvDC(), pNomPV = aArray.PNomPV(0, 0);
      // A downward arrow 0.3 of the axis long, its two-line label at the given place (mm from the tip or the
      // origin): the inverter's below its tip, the array's beside its origin.
      struct TArrowLabel {
        std::string Line1, Line2;
        bool AtTip;
        double OffsetXmm, OffsetYmm, Line2Ymm;
      };
      // Uses the axis maxima, so both axes must be set before it is called. The line returns to
      // the tip between the two barbs, so one stroke draws the whole arrow. With a Y maximum of
      // 50, aFrom 0.6 runs from 30 down to 15, with barbs ending at 17.
      const auto arrow = [&](double aX, double aFrom, uint32_t aColour, const TArrowLabel& aLabel) {
        TContentChannel& a = c.Channels.emplace_back();
        a.Number = 3;
        a.Line = TContentLine::clSingle;
        a.Color = aColour;
        const double y0 = aFrom * c.AxisY.ValMax, y1 = (aFrom - 0.3) * c.AxisY.ValMax,
                     hx = 0.01 * c.AxisX.ValMax, hy = 0.04 * c.AxisY.ValMax;
        a.Points = {{aX, y0}, {aX, y1}, {aX - hx, y1 + hy}, {aX, y1}, {aX + hx, y1 + hy}};
        for (const auto& [text, dy] : {std::pair{aLabel.Line1, aLabel.OffsetYmm}, std::pair{aLabel.Line2, aLabel.Line2Ymm}}) {
          TContentText t;
          t.Text = text;
          t.At = {aX, aLabel.AtTip ? y1 : y0};
          t.OffsetXmm = aLabel.OffsetXmm;
          t.OffsetYmm = dy;
          t.PosHor = 0;
          t.Color = aColour;
          c.Texts.push_back(std::move(t));
        }
      };
      if (pNomDC > 0) {
        arrow(pNomDC, 0.6, kShViolet, {T("Inverter"), T("PnomDC"), true, -5, -3, -6.5});
        // An inverter that may exceed its nominal power when cool gives that power at 25 °C.
        const TConverter* conv = s->Inverter ? s->Inverter->Converter.get() : nullptr;
        if (conv != nullptr && conv->HasPnomOverload()) {
          // Copies the label's second line, so it must directly follow the inverter's arrow; the
          // new line lands at -10 mm.
          TContentText t = c.Texts.back();
          t.Text = "(" + T("AtXX", {"25 " + TUnits::UName(uiDegC)}) + ")";
          t.OffsetYmm -= 3.5;
          c.Texts.push_back(std::move(t));
        }
      }
      // Starting at 0.4, this arrow stays lower than the inverter's, which helps when both powers
      // are close.
      if (pNomPV > 0) arrow(pNomPV, 0.4, kShGreen, {T("Array1"), T("PnomSTC"), false, 1.5, -3, -7});
      // What the user planned in the system dialog: a power, or an area the modules must fit in.
      const auto reference = [&](double aX, TContentLine aLine, uint32_t aColour, const std::string& aText) {
        // A reference beyond the axis is left out and does not stretch it; the negated test also
        // rejects a NaN.
        if (!(aX > c.AxisX.ValMin && aX <= c.AxisX.ValMax)) return;
        TContentChannel& r = c.Channels.emplace_back();
        r.Number = 4;
        r.Line = aLine;
        r.Color = aColour;
        r.Points = {{aX, 0}, {aX, c.AxisY.ValMax}};
        TContentText t;
        t.Text = aText;
        t.At = {aX, c.AxisY.ValMax};
        t.OffsetXmm = 1;
        t.OffsetYmm = -4;
        t.PosHor = 0;
        t.Color = aColour;
        c.Texts.push_back(std::move(t));
      };
      if (s->CalculBit(sa_bits::kPlannedPower))
        reference(s->PNomSizing, TContentLine::clDottedH, kShDarkBlue, T("PnomRequiredSTC"));
      const TPVModule& m = *s->PVModule;
      // The area limits keep the division away from zero and ignore a planned area of 1 or less.
      if (s->CalculBit(sa_bits::kPlannedArea) && m.IsValidModel() && m.ModuleAreaEff() > 0.1 && s->AreaSizing > 1) {
        // Only whole modules count: 100 m² with modules of 2.6 m² gives 38, and at 500 W each the
        // line stands at 19 kW.
        const double modules = std::floor(s->AreaSizing / m.ModuleAreaEff());
        reference(modules * m.PNom / 1000, TContentLine::clDouble, kShOrange, T("MaxSpecifiedArea"));
      }
    }
  }
  return c;
}

void TArraySizingHisto::AdjustPageLayout() {
  MargeY = 8;
  // Leaves 8 on both sides of the frame; the axes are set afterwards, once the new frame is in
  // place.
  CadreY = PageY - 16;
  AxeX->SetCadre();
  AxeY->SetCadre();
}

// The content is rebuilt at each paint, so changes to the array show without a separate update.
// Mode is clamped before the cast, and without an array the plot is painted empty.
void TArraySizingHisto::Paint() {
  Content = Array != nullptr ? SizingHistoContent(*Array, static_cast<tSizingHistoMode>(std::clamp(Mode, 1, 3)))
                             : TCurveSetContent{};
  TCurveSetPlot::Paint();
}

}  // namespace tarvik
