// Plot content of the fixed-voltage optimisation.
#include "project/array_report/fixed_voltage_plot.h"

#include <algorithm>
#include <string>

#include "components/pv_module/pv_module.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr uint32_t kRed = 0x0000FF;  // $BBGGRR
constexpr int kPointsPerCurve = 50;
// The plot engine's first palette for channels 1 to 4: a curve and the dot of its optimum share its channel's colour.
constexpr std::array<uint32_t, 4> kChannelColor{0x000080, 0x008000, 0xFF0080, 0x800000};

// The curve k (0 .. 5) as a smooth profile through its seven voltages.
void CurveProfile(const TFixedVoltageOptimisation& o, size_t k, TProfile& bCurve) {
  bCurve.RAZTableC(7);
  for (size_t j = 0; j < 7; ++j) bCurve.AddPoint(o.Voltages[j], o.Power[k][j]);
  bCurve.Compile(kPrfOptSortUnique);
}

std::string CurveLegend(const TFixedVoltageOptimisation& o, size_t k) {
  static constexpr std::array<const char*, 3> kSeason{"Year, Optimal voltage = ", "Summer, Optimal voltage = ",
                                                      "Winter, Optimal voltage = "};
  const std::string head = k < 3 ? kSeason[k] : "After wiring and diode, Optimal = ";
  return head + ReStr(o.ValueVMax[k], 0, 1) + " V";
}

}  // namespace

TCurveSetContent FixedVoltagePlotContent(const TFixedVoltageOptimisation& o, const TFixedVoltagePlotOptions& s,
                                         double& bPOper) {
  // Content only: the margins, the frame and the legend's lines are placed by the one plot painter that draws
  // every plot of the program, from the page or window it draws on, so none of them is given here.
  TCurveSetContent c;
  const double x0 = o.Voltages[0], x1 = o.Voltages[6];
  c.AxisX = {T("FixedOperatingVoltage") + " " + TUnits::UName(uiV, true), x0, x1, 0, 0, true};
  c.AxisY.Title = o.ShowUnit == 2 ? T("RelativeToOptimal") + " " + TUnits::UName(uiPCent, true)
                                  : T("ArrayPower") + " " + TUnits::UName(uiW, true);
  c.AxisY.ValMin = 0;
  c.AxisY.ValMax = std::max(o.ValuePmpp[0], o.ValuePmpp[1]) * 1.05;
  c.AxisY.Fixed = true;
  TProfile curve(3, 7);
  const auto addCurve = [&](size_t k, int channel) {
    CurveProfile(o, k, curve);
    TContentChannel ch;
    ch.Number = channel;
    ch.Title = CurveLegend(o, k);
    const uint32_t colour = kChannelColor[static_cast<size_t>(std::clamp(channel, 1, 4) - 1)];
    ch.Color = colour;
    const double step = (x1 - x0) / (kPointsPerCurve - 1);
    for (int i = 0; i < kPointsPerCurve; ++i) {
      const double x = x0 + i * step;
      const double y = curve.Interpole(x, 1);
      if (y < 0) break;
      ch.Points.push_back({x, y});
    }
    c.Channels.push_back(std::move(ch));
    c.Marks.push_back({{o.ValueVMax[k], o.ValuePMax[k]}, 1, 1, 0.8, colour});
  };
  int first = 0;
  for (size_t season = 0; season < 3; ++season) {
    if (!s.ShowSeason[season]) continue;
    if (first == 0) first = static_cast<int>(season) + 1;
    const int ch = static_cast<int>(season) + 1;
    if (s.ShowArray && s.ShowRes) {
      addCurve(season, 1);
      addCurve(season + 3, 2);
    } else if (s.ShowArray) {
      addCurve(season, ch);
    } else if (s.ShowRes) {
      addCurve(season + 3, ch);
    }
  }
  if (first == 0) return c;
  const size_t s0 = static_cast<size_t>(first - 1);
  // Channel 5 is drawn once per point: the MPP operation, then the chosen voltage.
  const auto point = [&](double x, double y, std::string title) {
    TContentChannel ch;
    ch.Number = 5;
    ch.Kind = TContentCurveKind::ckPoints;
    ch.Line = TContentLine::clDouble;
    ch.PointRadiusMm = 0.5;
    ch.Color = kRed;
    ch.Title = std::move(title);
    ch.Points.push_back({x, y});
    c.Channels.push_back(std::move(ch));
  };
  // One percentage for both points: a curve without optimum shows the percentage written before it.
  double percent = 0;
  if (s.ShowMPP) {
    percent = o.ValuePMax[s0] > 1e-9 ? (o.ValuePmpp[s0] / o.ValuePMax[s0] - 1) * 100 : 0;
    point(o.ValueVmpp[s0], o.ValuePmpp[s0], T("AverMppOperXX", {PercentStr(percent, 0, 1)}));
  }
  if (s.ShowOper && s.VOper > 0) {
    const size_t k = s.ShowRes ? s0 + 3 : s0;
    CurveProfile(o, k, curve);
    bPOper = curve.Interpole(s.VOper, 1);
    if (o.ValuePMax[k] > 1e-9) percent = -(bPOper / o.ValuePMax[k] - 1) * 100;
    point(s.VOper, bPOper, T("ChoosenOperVoltageXX", {PercentStr(percent, 0, 1)}));
  }
  return c;
}

TReportBlockContent FixedVoltageReportPage(const TFixedVoltageOptimisation& aOpt, const TPVModule& aModule,
                                           std::span<const TFixedVoltageHour> aHours,
                                           const TFixedVoltagePageData& d) {
  static constexpr std::array<double, 12> kSections{1.5, 2.5, 4, 6, 10, 16, 25, 35, 50, 70, 95, 120};
  // The page is content for the report layer, which prints its blocks in the order they are read: each group of
  // lines a block of its own, centred or at the page's margin, in its own size (a leading "@" makes a line bold).
  constexpr int kPageWidth = 99;  // the whole width of the page
  TReportBlockContent page;
  page.Name = "FixedVoltageOptimisation";
  const auto text = [&page](const std::string& aName, bool aCentred, double aSizePt) -> TReportBlockContent& {
    TReportBlockContent& b = page.AddChild({}, aName);
    b.BlockWidth = kPageWidth;
    b.LineColumns = {93, 1, 1};
    b.TextCentred = aCentred;
    b.TextSizePt = aSizePt;
    return b;
  };
  // The page leaves half a line between its blocks: the heading's second line comes 1.5 lines under the first,
  // the introduction four lines under it, the meteo file half a line under the introduction.
  TReportBlockContent& title = text("FixedVoltageTitle", true, 14);
  title.AddLine("@PV array used at Fixed voltage :");
  title.SpaceBelowLines = 1;
  TReportBlockContent& subtitle = text("FixedVoltageSubtitle", true, 14);
  subtitle.AddLine("@Optimization of the operating voltage");
  subtitle.SpaceBelowLines = 3.5;
  TReportBlockContent& intro = text("FixedVoltageIntro", false, 11);
  intro.AddLine("Gives the average array power when used at a given fixed voltage,");
  intro.AddLine("calculated hour by hour over the year, summer or winter,  using the following meteo file:");
  TReportBlockContent& meteo = text("FixedVoltageMeteo", true, 11);
  meteo.AddLine("@" + d.MeteoComment);
  meteo.AddLine("@at  " + d.SiteName + "  (" + d.Country + ")");
  TReportBlockContent& plane = text("FixedVoltagePlane", false, 11);
  plane.AddLine("with plane orientation of tilt = " + DegStr(d.Tilt, 0, 1) + "°, and azimuth = " +
                DegStr(d.Azim, 0, 1) + "°");
  if (aOpt.NPSerie <= 1 && aOpt.NPParall <= 1)
    plane.AddLine("and the following PV module:");
  else if (aOpt.NPParall <= 1)
    plane.AddLine("and an array of " + std::to_string(aOpt.NPSerie) + " units of the following PV module:");
  else
    plane.AddLine("and an array of " + std::to_string(aOpt.NPParall) + " strings of " + std::to_string(aOpt.NPSerie) +
                  " units of the following PV module:");
  text("FixedVoltageModule", true, 11).AddLine("@" + d.ModuleModel + "    from    " + d.ModuleManufacturer);
  page.AddChild({}, "LineSeparator");
  TReportBlockContent& seasons = page.AddChild({}, "FixedVoltageSeasonsText");
  seasons.BlockWidth = kPageWidth;
  seasons.LineColumns = {93, 1, 1};
  seasons.TextCentred = true;
  seasons.TextSizePt = 8;
  seasons.AddLine("Array performance according to seasons");
  // Two plots side by side: each pair a row of two columns, each plot half its width less 5 mm between them.
  const auto pair = [&page](const std::string& aName) -> TReportBlockContent& {
    TReportBlockContent& row = page.AddChild({}, aName);
    row.BlockWidth = kPageWidth;
    row.ChildColumns = 2;
    return row;
  };
  const auto plot = [&](TReportBlockContent& row, int unit, bool array, bool res, std::array<bool, 3> seasons,
                        const std::string& name) {
    // Each plot on its own copy of the settings: printing leaves the window's plot as the user set it.
    TFixedVoltageOptimisation o = aOpt;
    o.ShowUnit = unit;
    o.Calculate(aModule, aHours);
    TFixedVoltagePlotOptions show;
    show.ShowArray = array;
    show.ShowRes = res;
    show.ShowSeason = seasons;
    double pOper = 0;
    TReportBlockContent& b = row.AddChild({}, name);
    b.Image = TReportImageSlot{FixedVoltagePlotContent(o, show, pOper), 1, 320.0 / 200.0, 1, 2.5};
  };
  TReportBlockContent& seasonPlots = pair("FixedVoltageSeasonsPlots");
  plot(seasonPlots, 1, true, false, {true, true, true}, "FixedVoltageSeasonsW");
  plot(seasonPlots, 2, true, false, {true, true, true}, "FixedVoltageSeasonsPC");
  const size_t wire = static_cast<size_t>(std::clamp(d.NoWire, 1, 12) - 1);
  TReportBlockContent& wiring = page.AddChild({}, "FixedVoltageWiringText");
  wiring.BlockWidth = kPageWidth;
  wiring.LineColumns = {93, 1, 1};
  wiring.TextCentred = true;
  wiring.TextSizePt = 8;  // the page goes on at the seasons' caption size
  wiring.AddLine("User operating voltage after wiring resistance");
  wiring.AddLine("( Circuit " + ReStr(d.WireLength, 0, 0) + " meter of wire " + ReStrCompact(kSections[wire], 1) +
               " mm², i.e. " + ReStr(aOpt.WireRes * 1000, 0, 0) + " mOhm )");
  TReportBlockContent& wiringPlots = pair("FixedVoltageWiringPlots");
  plot(wiringPlots, 1, true, true, {true, false, false}, "FixedVoltageYearWiring");
  plot(wiringPlots, 1, true, true, {false, true, false}, "FixedVoltageSummerWiring");
  return page;
}

}  // namespace tarvik
