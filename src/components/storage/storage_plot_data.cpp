/*
 * Turns a battery model, and a controller's thresholds on it, into plot contents: axes, curves,
 * marks, straight lines and labels, with no drawing done here. The parameter diagrams come in two
 * steps, first the curves with their axis range, then the lines that must reach the frame's edges,
 * which a caller may add later with its graded frame. The charge and discharge diagrams go through
 * a working copy of the battery: titles and axis limits come first, because the curves read the
 * horizontal axis to place their points. Model values are per cell or element, and are multiplied
 * by voltage and current factors on their way to the display.
 */
#include "components/storage/storage_plot_data.h"

#include <algorithm>
#include <cmath>

#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Blue sits in the highest byte and red in the lowest, as kBlue and kOrange show. A web-style
// RRGGBB value put here would come out with red and blue swapped.
constexpr uint32_t kBlack = 0x000000, kOrange = 0x0080FF, kViolet = 0xFF0080, kBlue = 0xFF0000,
                   kDarkGreen = 0x004000, kGrey = 0x808080;

std::string Cap(std::string_view key) { return T(key, toCapital); }
// The trailing space lets a unit or a bracket follow directly, as in CapB("Temperature") + "[°C]".
std::string CapB(std::string_view key) { return T(key, toCapital | toSpaceAfter); }

TContentChannel Curve(int number, TContentLine line, uint32_t color) {
  TContentChannel c;
  c.Number = number;
  c.Line = line;
  c.Color = color;
  return c;
}

// The points of a profile the diagram shows without editing them: orange symbols of 0.9 mm, not a channel (the
// channel of points is the edited profile's).
void ProfileMarks(TCurveSetContent& out, const TProfile& p, double yFactor = 1.0) {
  // Profile points are numbered from 1 to NPtsEff inclusive. An empty profile adds no marks.
  for (int32_t k = 1; k <= p.NPtsEff; ++k) out.Marks.push_back({{p.P(k).X, p.P(k).Y * yFactor}, 1, 1, 0.9, kOrange});
}

// The points of a profile of the battery, their values times yFactor (the displayed voltage or current).
TContentChannel ProfilePoints(const TProfile& p, double yFactor = 1.0) {
  // Number 3 leaves 1 to the model's curve and 2 to the second curve of the cycle-life diagram.
  TContentChannel c = Curve(3, TContentLine::clDottedN, kOrange);
  c.Kind = TContentCurveKind::ckPoints;
  c.PointStyle = 1;
  for (int32_t k = 1; k <= p.NPtsEff; ++k) c.Points.push_back({p.P(k).X, p.P(k).Y * yFactor});
  return c;
}

// The number is taken from the count of channels already in out, so it grows as segments are
// pushed: with three channels present, two segments get 13 and 14. Curves therefore have to be in
// out before the first segment, and their own numbers must stay below 10 to remain distinct.
void Segment(TCurveSetContent& out, double x1, double y1, double x2, double y2, uint32_t color,
             TContentLine line = TContentLine::clDotLineM) {
  // A segment is a two-point channel of its own, after the others.
  TContentChannel c = Curve(10 + static_cast<int>(out.Channels.size()), line, color);
  c.Points = {{x1, y1}, {x2, y2}};
  out.Channels.push_back(std::move(c));
}

// The reference temperature's value yr: the two dotted black segments from the frame's left edge and its bottom.
void ReferenceAt(TCurveSetContent& out, const TBattPlotFrame& f, double tRef, double yr) {
  Segment(out, f.XLow, yr, tRef, yr, kBlack, TContentLine::clDottedN);
  Segment(out, tRef, f.YLow, tRef, yr, kBlack, TContentLine::clDottedN);
}

// A lithium battery's cut-off voltages as violet lines from x1 to x2, each named at xText: the charge line's name
// above it, the discharge line's below.
void CutOffVoltageLines(const TBattery& b, double mv, TCurveSetContent& out, double x1, double x2, double xText) {
  // The limits are stored per cell, and mv brings them to the displayed voltage, so that they fall
  // on the same scale as the curves. dy is the label's vertical offset, its sign choosing the side
  // of the line.
  const struct {
    double v;
    const char* key;
    double dy;
  } limits[2] = {{b.VMaxCharge * mv, "ChargeCutOffVoltage", 2}, {b.VMinDischarge * mv, "DisChargeCutOffVoltage", -2}};
  for (const auto& l : limits) {
    Segment(out, x1, l.v, x2, l.v, kViolet);
    out.Texts.push_back(ContentTextAt(T(l.key, toCapital | toEqualAfter) + ReStrSignif(l.v, 0, 3, 1) + " " + UName_V(),
                                      {xText, l.v}, 0, l.dy, 1, kViolet));
  }
}

}  // namespace

std::string BattCurveKindStr(tFullModelMode aMode) {
  switch (aMode) {
    case fmChargeVoltage: return Cap("ChargeVoltage");
    case fmDisChargeVoltage: return Cap("DischargeVoltage");
    case fmCapacity: return Cap("Capacity");
    default: return Cap("Undefined");
  }
}

TCurveSetContent BatteryParamsPlotContent(const TBattery& b, tBattPlotKind aKind, const TBattParamsPlotOptions& o) {
  TCurveSetContent out = BatteryParamsCurves(b, aKind, o);
  // The frame is a copy of the axis range left by BatteryParamsCurves. For a kind that call
  // rejects, the frame lines add nothing either, so the content stays empty.
  BatteryParamsFrameLines(b, aKind, o, {out.AxisX.ValMin, out.AxisX.ValMax, out.AxisY.ValMin, out.AxisY.ValMax}, out);
  return out;
}

TCurveSetContent BatteryParamsCurves(const TBattery& b, tBattPlotKind aKind, const TBattParamsPlotOptions& o) {
  TCurveSetContent out;
  // This test relies on the order of tBattPlotKind: a new parameter kind has to be declared before
  // bkChargeDisch_SOC to get past it.
  if (aKind == bkNone || aKind >= bkChargeDisch_SOC) return out;
  const double mv = b.MultVoltage(true), mi = b.MultCurrent(true);
  const bool li = IsLithium(b.BattTechnol), la = IsLeadAcid(b.BattTechnol);
  // Divisor of the capacities. With absolute values it is 1 and the result is in Ah; otherwise mi
  // cancels out and the ratio to C10 remains. For a C10 of 100 Ah per cell, mi = 2 and a capacity
  // of 80 Ah, the curve shows 160 in the first case and 160 / 200 = 0.8 in the second.
  const double n = o.ShowAbsValues ? 1 : mi * b.CapNomC10;
  TContentAxis& x = out.AxisX;
  TContentAxis& y = out.AxisY;
  auto fixedX = [&](double lo, double hi, double div, int sub) {
    x.ValMin = lo;
    x.ValMax = hi;
    x.MainDiv = div;
    x.NSubDiv = sub;
    x.Fixed = true;
  };
  TContentChannel c1 = Curve(1, TContentLine::clDouble, kBlack);
  // Samples f at 50 points, both ends of the axis included, since i / 49 runs from 0 to 1. It
  // reads the x range when called and fills c1, so the range must be set before it and c1 must not
  // be moved into the channels until after it.
  auto grid = [&](auto f) {
    for (int i = 0; i < 50; ++i) {
      const double xi = x.ValMin + i * (x.ValMax - x.ValMin) / 49;
      c1.Points.push_back({xi, f(xi)});
    }
  };
  // A lithium battery's temperature axis starts 10 degrees below its lowest discharging
  // temperature, so that this limit falls inside the frame: -20 gives -30. Without a defined
  // limit, or for another technology, it starts at -20.
  const double tLow = li && !std::isnan(b.TempMinDisch) ? b.TempMinDisch - 10 : -20;
  const std::string capTitle = o.ShowAbsValues ? CapB("EffectiveCapacity") + "[Ah]" : CapB("CorrectionFactor") + "/ C10 ";
  switch (aKind) {
    case bkVoc_SOC: {
      fixedX(0, 1, 0.2, 2);
      x.Title = o.Voc_XAxisSOC ? CapB("StateOfCharge") + "(SOC)" : CapB("DepthOfDischarge") + "(DOD)";
      // The cell's cut-off voltages bound a lithium diagram; other technologies get a fixed 1.7 to
      // 2.2 V per cell.
      y.ValMin = (li ? b.VMinDischarge : 1.7) * mv;
      y.ValMax = (li ? b.VMaxCharge : 2.2) * mv;
      y.Title = CapB("OpenCircuitVoltage") +
                (b.BattModeAff == bmByElement ? " [V/" + b.ElemStr(true) + "]" : std::string(" [V]"));
      out.TitleLines = {T("OpenCircuitVoc", toCapital | toEqualAfter) + "f(" + (o.Voc_XAxisSOC ? "SOC" : "DOD") + ")"};
      // Zero current gives the open-circuit voltage. The model expects a SOC, so an abscissa in
      // DOD is turned round first.
      grid([&](double xi) { return b.VBattCell(0, b.BattTempRef, o.Voc_XAxisSOC ? xi : 1 - xi) * mv; });
      out.Channels.push_back(std::move(c1));
      // The operating point is given in the axis's own quantity, so only the model call needs
      // converting: a DOD of 0.3 is marked at x = 0.3 with the voltage of SOC 0.7. Points within
      // 0.01 of either end are not marked.
      if (o.Voc_SOCorDOD > 0.01 && o.Voc_SOCorDOD < 0.99) {
        const double s = o.Voc_XAxisSOC ? o.Voc_SOCorDOD : 1 - o.Voc_SOCorDOD;
        out.Marks.push_back({{o.Voc_SOCorDOD, b.VBattCell(0, b.BattTempRef, s) * mv}, 1, 1, 0.9, kOrange});
      }
      // The half-charge point needs no conversion, as SOC 0.5 and DOD 0.5 are the same state.
      out.Marks.push_back({{0.5, b.VHalfSOC * mv}, 1, 1, 0.9, kBlack});
      y.ExtMin = 0.15;
      y.ExtMax = 0.1;
      return out;
    }
    case bkCapa_DischRateH:
    case bkCapa_DischRateA: {
      const bool hours = aKind == bkCapa_DischRateH;
      // The hours run over a fixed 0 to 200 h; the current axis is graded from the battery's C10 current.
      if (hours) fixedX(0, 200, 0, 0);
      x.ValMin = 0;
      // The current axis ends at a fifth of C10, in displayed amperes: 20 A for 100 Ah.
      x.ValMax = hours ? 200 : 0.2 * b.CapNomC10 * mi;
      x.Title = CapB("DischargeRate") + (hours ? "[" + T("Hours") + "]" : std::string("[Amps]"));
      y.Title = capTitle;
      out.TitleLines = {T(hours ? "CapacityVsDischRate" : "CapacityVsDischCurr")};
      for (int i = 0; i < 50; ++i) {
        const double xi = i * x.ValMax / 49;
        // The model takes cell current, hence xi / mi, and returns cell capacity, hence the
        // product with mi. On the hour axis xi is a duration and is passed on unscaled.
        const double yi = hours ? mi * b.GetCapa_DischHours(xi, 0) / n : mi * b.GetCapa_DischAmps(xi / mi, 0) / n;
        c1.Points.push_back({xi, yi});
      }
      // The range is read at chosen rates instead of being searched among the points. The low end
      // comes from a 2 h discharge or the strongest current, the high end from 200 h or zero
      // current, since capacity shrinks as the discharge gets faster. The curve's first point at 0
      // h does not count in the range.
      y.ValMin = hours ? mi * b.GetCapa_DischHours(2, 0) / n : mi * b.GetCapa_DischAmps(x.ValMax / mi, 0) / n;
      y.ValMax = hours ? mi * b.GetCapa_DischHours(x.ValMax, 0) / n : mi * b.GetCapa_DischAmps(0, 0) / n;
      out.Channels.push_back(std::move(c1));
      // The profile's values are plotted as stored, so they are shown only on the hour axis with
      // capacities relative to C10.
      if (hours && la && !o.ShowAbsValues && mi == 1) out.Channels.push_back(ProfilePoints(*b.Capa_DischRate));
      return out;
    }
    case bkCapa_Temperature:
    case bkResInt_Temp: {
      fixedX(tLow, 50, 0, 0);
      x.Title = CapB("Temperature") + "[°C]";
      if (aKind == bkCapa_Temperature) {
        y.Title = T("CapacityCorrFactor");
        out.TitleLines = {T("CapacityCorrForTemp")};
        grid([&](double xi) { return b.RelCapa_Temperature(xi); });
        // The two ends of the temperature range give the vertical bounds, which suits a factor
        // that rises with temperature.
        y.ValMin = b.RelCapa_Temperature(x.ValMin);
        y.ValMax = b.RelCapa_Temperature(x.ValMax);
        out.Channels.push_back(std::move(c1));
        out.Channels.push_back(ProfilePoints(*b.Capa_Temperature));
      } else {
        y.Title = T("ResistanceCorrFactor");
        out.TitleLines = {T("IntResFactor_f_Temp")};
        grid([&](double xi) { return b.ResIntTempCorr(b.ActivEResInt, xi); });
        y.ValMin = 0;
        // The resistance factor runs the other way: its value at the coldest end is the top of the
        // axis.
        y.ValMax = b.ResIntTempCorr(b.ActivEResInt, x.ValMin);
        out.Channels.push_back(std::move(c1));
      }
      return out;
    }
    case bkResInt_SOC_EOC:
      // Only the last tenth of the charge is sampled, and the vertical range of 0 to 10 is the
      // same for every battery.
      x.ValMin = 0.9;
      x.ValMax = 1;
      x.Title = "SOC " + T("EndOfCharge", toBrackets);
      y.ValMin = 0;
      y.ValMax = 10;
      y.Title = T("ResistanceCorrFactor");
      out.TitleLines = {T("ResIncreaseEndOfCharge")};
      grid([&](double xi) { return b.ResIntSOCCorr(xi); });
      out.Channels.push_back(std::move(c1));
      return out;
    case bkGassing_SOC:
      x.ValMin = 0.8;
      x.ValMax = 1;
      x.Title = "SOC " + T("EndOfCharge", toBrackets);
      y.ValMin = 0;
      // The function's value at full charge sets the top of the axis.
      y.ValMax = b.DVGassShape->Interpole(1, 1);
      y.Title = T("GassingFunction");
      out.TitleLines = {T("OverchargeGassingFunc")};
      grid([&](double xi) { return b.DVGassShape->Interpole(xi, 1); });
      out.Channels.push_back(std::move(c1));
      ProfileMarks(out, *b.DVGassShape);
      return out;
    case bkMaxVGass_Rate:
      fixedX(0, 200, 0, 0);
      x.Title = CapB("ChargeRate") + "[" + T("Hours") + "]";
      y.ValMin = 2.2 * mv;
      // The voltage for a 5 h charge closes the range at the top. The grid starts at 0 h, so
      // points for shorter charges do not influence it.
      y.ValMax = b.VMaxCharge_Rate->Interpole(5, 1) * mv;
      y.Title = CapB("MaxChargingVoltage") + "[V]";
      out.TitleLines = {CapB("MaxChargingVoltage") + T("gassing", toBrackets)};
      grid([&](double xi) { return b.VMaxCharge_Rate->Interpole(xi, 1) * mv; });
      out.Channels.push_back(std::move(c1));
      // The profile holds voltages per cell, so its points need the same factor as the curve to
      // lie on it.
      ProfileMarks(out, *b.VMaxCharge_Rate, mv);
      return out;
    case bkNbCycle_DOD: {
      // The axis starts at 0.2, or at the profile's first point if that lies lower: a first point
      // at 0.1 moves the start to 0.1, one at 0.3 leaves it at 0.2. P(1) is read only when the
      // profile has points.
      const double x0 = b.NbCycleMax->NPtsEff > 0 ? std::min(0.2, b.NbCycleMax->P(1).X) : 0.2;
      fixedX(x0, 1, 0.2, 2);
      x.Title = CapB("DepthOfDischarge") + "(DOD = 1 - SOC)";
      // The bounds are crossed on purpose: deeper discharges allow fewer cycles, so the right end
      // of the axis gives the lowest value.
      y.ValMin = b.NbCycles(x.ValMax);
      y.ValMax = b.NbCycles(x.ValMin);
      y.Title = T("NumberOfCycles");
      out.TitleLines = {T("NumberOfCyclesf_DOD")};
      y.ExtMin = 0.1;
      grid([&](double xi) { return b.NbCycles(xi); });
      c1.Title = T("StoredEnergy", toCapital | toEqualAfter) + ReStr(b.LifeTotalEnergy(0.6), 0, 0) + " " + UName_kWh();
      // The cycles if the energy cycled over the life stayed that of the profile's first point.
      TContentChannel c2 = Curve(2, TContentLine::clDottedN, kBlue);
      c2.Title = CapB("NoDODDegrad") + T("hyperbola", toBrackets);
      // With an empty profile there is no reference point, and the second channel goes out with
      // its title but no points.
      if (b.NbCycleMax->NPtsEff > 0) {
        const double x1 = b.NbCycleMax->P(1).X, y1 = b.NbCycleMax->P(1).Y;
        // The abscissas are copied from c1, so this has to come before c1 is moved into the
        // channels.
        for (const TContentPoint& p : c1.Points) c2.Points.push_back({p.X, TBattery::NBCycle_Model(p.X, x1, y1, 0)});
      }
      out.Channels.push_back(std::move(c1));
      out.Channels.push_back(std::move(c2));
      out.Channels.push_back(ProfilePoints(*b.NbCycleMax));
      return out;
    }
    case bkSelfDisch_Temp:
      fixedX(-10, 50, 0, 0);
      x.Title = CapB("Temperature") + "[°C]";
      y.ValMin = 0;
      y.ValMax = b.ISelfDischarge(x.ValMax) * 1000;
      y.Title = T("DischCurrent", toSpaceAfter) + "[mA]";
      out.TitleLines = {Cap("SelfDischargeCurrent")};
      grid([&](double xi) { return b.ISelfDischarge(xi) * 1000; });
      out.Channels.push_back(std::move(c1));
      // The self-discharge profile holds factors relative to the reference current. Multiplying by
      // that current in mA puts its points on the curve's scale.
      ProfileMarks(out, *b.SelfDisch_Temp, b.ISelfDischRef * 1000);
      return out;
    default: return out;
  }
}

// Adds to a content that already has its curves. It takes positions from f and leaves the axes
// alone, so f can be wider than the data's range. Kinds with nothing to draw up to the edges fall
// through to the default.
void BatteryParamsFrameLines(const TBattery& b, tBattPlotKind aKind, const TBattParamsPlotOptions& o,
                             const TBattPlotFrame& f, TCurveSetContent& out) {
  const double mv = b.MultVoltage(true), mi = b.MultCurrent(true);
  const bool li = IsLithium(b.BattTechnol);
  switch (aKind) {
    case bkVoc_SOC: {
      if (!li) return;
      // The technology's cut-off voltages across the frame, named at its middle.
      CutOffVoltageLines(b, mv, out, f.XLow, f.XUp, (f.XLow + f.XUp) / 2);
      return;
    }
    case bkCapa_DischRateH:
    case bkCapa_DischRateA: {
      const bool hours = aKind == bkCapa_DischRateH;
      // The C10 line follows the vertical axis: an Ah value with absolute values, 1 with relative
      // ones. Its label gives the capacity in Ah in both cases.
      const double cRef = o.ShowAbsValues ? mi * b.CapNomC10 : 1;
      Segment(out, f.XLow, cRef, f.XUp, cRef, kViolet);
      // Centred in the frame under the line (hours), or ending 2 mm inside the frame's right edge above it.
      out.Texts.push_back(ContentTextAt(Cap("C10Capacity") + " = " + ReStrSignif(mi * b.CapNomC10, 0, 3, 1) + " " + UName_Ah(),
                                        {hours ? (f.XLow + f.XUp) / 2 : f.XUp, cRef}, hours ? 0.0 : -2.0,
                                        hours ? -2.0 : 2.0, hours ? 1 : 2, kViolet));
      // The rate that defines C10, as 10 hours or as a tenth of the capacity in amperes: 200 Ah
      // gives 20 A, the middle of an axis that ends at 40 A.
      const double xRef = hours ? 10 : mi * b.CapNomC10 / 10;
      Segment(out, xRef, f.YLow, xRef, f.YUp, kViolet, TContentLine::clDouble);
      return;
    }
    case bkCapa_Temperature: {
      ReferenceAt(out, f, b.BattTempRef, b.Capa_Temperature->Interpole(b.BattTempRef, 1));
      if (!li) return;
      // An undefined limit becomes -100, which lies left of the frame, so the tests against f.XLow
      // below drop both its line and its label.
      const double tc = std::isnan(b.TempMinCharge) ? -100 : b.TempMinCharge;
      const double td = std::isnan(b.TempMinDisch) ? -100 : b.TempMinDisch;
      for (double tt : {tc, td})
        if (tt > f.XLow) Segment(out, tt, f.YLow, tt, f.YUp, kViolet);
      auto label = [&](const char* key, double tt) {
        // Read upwards along its line, ending 2 mm under the frame's top.
        TContentText l = ContentTextAt(T(key, toCapital | toEqualAfter) + ReStr(tt, 0, 0) + UName_DegC(), {tt, f.YUp},
                                       -2, -2, 2, kViolet);
        l.Dir = 90;
        out.Texts.push_back(std::move(l));
      };
      // Two limits at most 2 degrees apart would have their names written over each other, so a
      // single name stands for both, although both lines are drawn. With 0 for charging and -20
      // for discharging, each line gets its own name. If only the discharging limit is inside the
      // frame, the other branch names it alone.
      if (tc > f.XLow && std::fabs(tc - td) <= 2) {
        label("MinOperatingTemp", tc);
      } else {
        if (tc > f.XLow) label("MinChargingTemp", tc);
        if (td > f.XLow) label("MinDischargingTemp", td);
      }
      return;
    }
    case bkResInt_Temp: {
      // The lowest operating temperature of the technology, when it lies well inside the range.
      const double t = std::min(std::isnan(b.TempMinCharge) ? 100.0 : b.TempMinCharge,
                                std::isnan(b.TempMinDisch) ? 100.0 : b.TempMinDisch);
      if (t > f.XLow + 4) {
        Segment(out, t, f.YLow, t, f.YUp, kViolet);
        // Read upwards along its line from 5 mm above the frame's bottom.
        TContentText l = ContentTextAt(Cap("MinOperatingTemper"), {t, f.YLow}, -2, 5, 0, kViolet);
        l.Dir = 90;
        out.Texts.push_back(std::move(l));
      }
      ReferenceAt(out, f, b.BattTempRef, b.ResIntTempCorr(b.ActivEResInt, b.BattTempRef));
      return;
    }
    case bkSelfDisch_Temp: {
      // The same scaling as the profile's marks: the factor at the reference temperature times the
      // reference current, in mA.
      const double yr = b.ISelfDischRef * b.SelfDisch_Temp->Interpole(b.BattTempRef, 1) * 1000;
      ReferenceAt(out, f, b.BattTempRef, yr);
      out.Texts.push_back(ContentTextAt(T("RefCurrent", toCapital | toEqualAfter) + ReStr(b.ISelfDischRef * 1000, 0, 1) +
                                            " " + UName_mA(),
                                        {f.XLow, yr}, 2, 3, 0, kBlack));
      return;
    }
    default: return;
  }
}

TBattCurvesSettings TBattCurvesSettings::Defaults(const TBattery& b) {
  TBattCurvesSettings s;
  const double hours[3] = {100, 20, 5};
  for (int i = 0; i < 3; ++i) {
    // For a C10 of 100 Ah this gives 1, 5 and 20 A per cell, so the currents rise with the index.
    s.Current[static_cast<size_t>(i)] = b.CapNomC10 / hours[i];
    s.Temperature[static_cast<size_t>(i)] = b.BattTempRef;
  }
  s.TRefPlot = b.BattTempRef;
  return s;
}

std::string BatteryCurvesWindowCaption(const TBattery& b) {
  const char* key = b.BattModeAff == bmByElement  ? "VoltageOfOneElement"
                    : b.BattModeAff == bmByString ? "StringVoltage"
                    : b.BattModeAff == bmWholeBatt ? "BatteryVoltage"
                                                   : "BatteryPackVoltage";
  // The inner text is translated first and then inserted into the caption's own translated
  // sentence.
  return T("XXAccordingToTheModel", {T(key)});
}

bool AreIdenticalTemp(const std::array<double, 3>& aTemperatures) {
  // Both comparisons are made with the first temperature, so the other two may differ by up to 1
  // degree: 20, 19.5 and 20.5 count as identical. Curves that are not shown count as well.
  return std::fabs(aTemperatures[1] - aTemperatures[0]) <= 0.5 && std::fabs(aTemperatures[2] - aTemperatures[0]) <= 0.5;
}

// Each bound starts from the opposite extreme and is pulled in by the ticked curves. With no curve
// ticked the starting values come back, with IMin above IMax.
TBattCurvesRange BattCurvesRangeOf(const TBattCurvesSettings& s) {
  TBattCurvesRange r;
  for (size_t i = 0; i < 3; ++i) {
    if (!s.Shown[i]) continue;
    r.IMin = std::min(r.IMin, s.Current[i]);
    r.IMax = std::max(r.IMax, s.Current[i]);
    r.TMin = std::min(r.TMin, s.Temperature[i]);
    r.TMax = std::max(r.TMax, s.Temperature[i]);
  }
  return r;
}

void BatteryCurvesTitles(const TBattery& w, tBattPlotKind aKind, const TBattCurvesSettings& s, TCurveSetContent& out) {
  const double mv = w.MultVoltage(true), mi = w.MultCurrent(true);
  // Replaces any title lines already in out; the second one must exist before the temperature is
  // appended to it.
  out.TitleLines = {T(w.BattModeAff == bmByElement ? "BatteryCell" : "BatteryBlock", toCapital) + ": " +
                        w.Commercial->Manuf_Model(),
                    ReStrSignif(w.VNomCell * mv, 0, 3, 2) + " " + UName_V() + ", " + Cap("NominalCapacityAtC10") +
                        " = " + ReStrSignif(w.CapNomC10 * mi, 0, 3, 2) + " " + UName_Ah()};
  // A temperature common to the three curves is named once here. When they differ, BattCurveLegend
  // writes it into each curve's title instead; the SOC diagram has it here in either case.
  if (aKind == bkChargeDisch_SOC || AreIdenticalTemp(s.Temperature))
    out.TitleLines[1] += ", " + Cap("Temp_Short") + " = " + ReStr(s.TRefPlot, 0, 0) + UName_DegC();
  TContentAxis& x = out.AxisX;
  switch (aKind) {
    case bkChargeDisch_SOC: x.Title = CapB("StateOfCharge") + "(SOC)"; break;
    case bkChargeVoltage_Ah:
    case bkDisChargeVoltage_Ah:
      x.Title = CapB(aKind == bkChargeVoltage_Ah ? "StateOfCharge" : "DepthOfDischarge") + "[" + UName_Ah() + "]";
      break;
    case bkChargeVoltage_Time: x.Title = CapB("ChargingTime") + "[" + T("Hours") + "]"; break;
    // Discharge against time is the kind that ends here, as BatteryCurvesPlotContent lets no kind
    // outside the charge and discharge diagrams through.
    default: x.Title = CapB("DischargeTime") + "[" + T("Hours") + "]";
  }
  const bool li = IsLithium(w.BattTechnol);
  const char* vTitle = w.BattModeAff == bmByElement ? (li ? "CellVoltage" : "ElementVoltage")
                       : w.BattModeAff == bmByString ? "StringVoltage"
                       : w.BattModeAff == bmWholeBatt ? "BatteryVoltage" : "BatteryPackVoltage";
  out.AxisY.Title = CapB(vTitle) + "[" + UName_V() + "]";
}

void BatteryCurvesAxisLimits(const TBattery& w, tBattPlotKind aKind, const TBattCurvesSettings& s, TCurveSetContent& out) {
  const double mv = w.MultVoltage(true), mi = w.MultCurrent(true);
  const TBattCurvesRange r = BattCurvesRangeOf(s);
  // Charging current is positive in the model and discharging current negative, whereas the
  // settings hold both as positive values. The minus signs below make that conversion.
  auto v = [&](double i, double t, double soc) { return w.VBattCell(i, t, soc) * mv; };
  TContentAxis& x = out.AxisX;
  TContentAxis& y = out.AxisY;
  if (IsLithium(w.BattTechnol)) {
    // The cut-off voltages bound the range, each moved out by a tenth of it.
    y.ValMin = w.VMinDischarge * mv;
    y.ValMax = w.VMaxCharge * mv;
    y.ExtMin = y.ExtMax = 0.1;
  } else if (aKind == bkChargeDisch_SOC) {
    // For a battery without cut-off voltages the range comes from the extreme operating points:
    // the strongest discharge of an empty cold battery below, the strongest charge above. The
    // upper point is taken at SOC 0.96, so the steep end of the charging curve does not stretch
    // the axis.
    y.ValMin = v(-r.IMax, r.TMin, 0);
    y.ValMax = v(r.IMax, s.TRefPlot, 0.96);
  } else if (aKind == bkChargeVoltage_Ah || aKind == bkChargeVoltage_Time) {
    // While charging, the weakest current at the highest temperature gives the lowest voltage, and
    // the strongest at the lowest temperature the highest one.
    y.ValMin = v(r.IMin, r.TMax, 0);
    y.ValMax = v(r.IMax, r.TMin, 0.96);
  } else {
    // While discharging, the strongest current gives the lower bound and the weakest the upper
    // one.
    y.ValMin = v(-r.IMax, r.TMax, 0);
    y.ValMax = v(-r.IMin, r.TMin, 0.96);
  }
  x.ValMin = 0;
  x.Logarithmic = false;
  x.Grid = y.Grid = true;
  switch (aKind) {
    case bkChargeDisch_SOC: x.ValMax = 1; break;
    case bkChargeVoltage_Ah:
    // The weakest ticked current sets the width, because it draws the largest capacity; mi
    // converts it to the displayed Ah.
    case bkDisChargeVoltage_Ah: x.ValMax = w.CapacityEffCell(r.IMin, r.TMin) * mi; break;
    case bkChargeVoltage_Time:
      // A logarithmic axis cannot start at zero, so time starts at 1 h.
      x.ValMin = 1;
      x.Logarithmic = true;
      // The longest charge belongs to the weakest current, lengthened by the charge efficiency and
      // a 5 % margin: 100 Ah at 5 A with an efficiency of 0.97 gives 100 / (5 x 0.97 x 0.95),
      // about 21.7 h. The test avoids dividing by a zero current.
      x.ValMax = r.IMin > 0 ? w.CapNomC10 / (r.IMin * w.EfficI * 0.95) : 1;
      break;
    default:
      x.ValMin = 1;
      x.Logarithmic = true;
      x.ValMax = r.IMin > 0 ? w.CapNomC10 / r.IMin : 1;
  }
}

namespace {

std::string BattCurveLegend(const TBattery& w, const TBattCurvesSettings& s, const char* key, size_t i) {
  const double mi = w.MultCurrent(true);
  const double cur = s.Current[i], t = s.Temperature[i];
  const double c = w.CapacityEffCell(cur, t);
  // The duration follows from the effective capacity at this current, not from C10: 80 Ah left at
  // 20 A gives 4 h. Both values are per cell, so no factor is needed. Durations below 20 h keep
  // one decimal.
  const double h = cur > 0 ? c / cur : 0;
  std::string text = CapB(key) + ReStrSignif(cur * mi, 0, 2, 2) + " " + UName_A() + " (" + ReStr(h, 0, h < 20 ? 1 : 0) +
                     " " + T("Hours") + ")";
  if (!AreIdenticalTemp(s.Temperature)) text += ", " + Cap("Temp_Short") + " = " + ReStr(t, 0, 0) + UName_DegC();
  return text;
}

}  // namespace

void BatteryChargeCurves(TBattery& w, tBattPlotKind aKind, const TBattCurvesSettings& s, TCurveSetContent& out) {
  const double mv = w.MultVoltage(true), mi = w.MultCurrent(true);
  // At least two points, so that n - 1 can be used as a divisor.
  const int n = std::max(s.NPoints, 2);
  const TContentAxis& x = out.AxisX;
  // The curves are added from the third to the first, but each keeps the number i + 1 whatever the
  // order or the ticks.
  for (int i = 2; i >= 0; --i) {
    if (!s.Shown[static_cast<size_t>(i)]) continue;
    const double cur = s.Current[static_cast<size_t>(i)], t = s.Temperature[static_cast<size_t>(i)];
    const double c = w.CapacityEffCell(cur, t);
    TContentChannel ch = Curve(i + 1, TContentLine::clDouble, 0);
    ch.Title = BattCurveLegend(w, s, "Charge", static_cast<size_t>(i));
    double step, soc = 0, iGass = 0;
    // The curve starts one step above empty, since xk = k * step. With 80 points the step is 1/79,
    // SOC 1 is reached at the 79th point, and the full-charge test ends the loop there.
    if (aKind == bkChargeDisch_SOC) step = 1.0 / (n - 1);
    else if (aKind == bkChargeVoltage_Ah) step = (x.ValMax - x.ValMin) / mi / (n - 1);
    else {
      step = (c / (cur * w.EfficI * 0.9) - 1) / (n - 1);
      // Time starts at 1 h, so the first hour's charge is already counted before the loop: 5 A
      // into 100 Ah gives a SOC of 0.05.
      soc = c > 0 ? cur / c : 0;
    }
    WriteLogMsg("*** Begin, SOC = " + ReStr(soc, 0, 3) + ", lIBatt = " + ReStr(cur, 0, 3) + " " + UName_A() +
                    ", lDX = " + ReStr(step, 0, 3) + " " + UName_Ah() + ", lCapacity = " + ReStr(c, 0, 3) + " " +
                    UName_Ah() + ", lCapacity2 = " + ReStr(c, 0, 3) + " " + UName_Ah(),
                "TBatteryPlot", "DrawChargeCurves", ltDev);
    for (int k = 1; k <= n; ++k) {
      double xk;
      if (aKind == bkChargeDisch_SOC) {
        xk = k * step;
        soc = xk;
      } else if (aKind == bkChargeVoltage_Ah) {
        xk = (k - 1) * step * mi;
        // Ah divided by A gives the hours this step lasts; a zero current gives a duration of zero
        // instead of a division by zero.
        soc = w.GetSOCNextCell(soc, cur, t, iGass, cur > 0 ? step / cur : 0, true);
      } else {
        xk = 1 + (k - 1) * step;
        soc = w.GetSOCNextCell(soc, cur, t, iGass, step, true);
      }
      TBattVoltOutputs o;
      ch.Points.push_back({xk, w.VBattCell(cur, t, soc, &o) * mv});
      // The gassing current found at this voltage enters the next SOC step, so the points must be
      // computed in order. The first step of each curve has none.
      iGass = o.IGass;
      // The point at full charge has already been stored, so the curve ends on it.
      if (soc >= 0.9995) break;
    }
    out.Channels.push_back(std::move(ch));
  }
}

// Treats the abscissa itself as a SOC, so it fits only the diagram against SOC. Its number, 4,
// lies between the charge curves' 1 to 3 and the discharge curves' 5 to 7.
void BatteryOpenCircuitCurve(const TBattery& w, const TBattCurvesSettings& s, TCurveSetContent& out) {
  const double mv = w.MultVoltage(true);
  const int n = std::max(s.NPoints, 2);
  const TContentAxis& x = out.AxisX;
  TContentChannel oc = Curve(4, TContentLine::clSingle, kGrey);
  oc.Title = Cap("OpenCircuit");
  for (int k = 1; k <= n; ++k) {
    const double xk = x.ValMin + (k - 1) * (x.ValMax - x.ValMin) / (n - 1);
    oc.Points.push_back({xk, w.VBattCell(0, s.Temperature[0], xk) * mv});
  }
  out.Channels.push_back(std::move(oc));
}

void BatteryDischargeCurves(TBattery& w, tBattPlotKind aKind, const TBattCurvesSettings& s, TCurveSetContent& out) {
  const double mv = w.MultVoltage(true), mi = w.MultCurrent(true);
  const int n = std::max(s.NPoints, 2);
  const TContentAxis& x = out.AxisX;
  for (int i = 0; i < 3; ++i) {
    if (!s.Shown[static_cast<size_t>(i)]) continue;
    const double cur = s.Current[static_cast<size_t>(i)], t = s.Temperature[static_cast<size_t>(i)];
    const double c = w.CapacityEffCell(cur, t);
    TContentChannel ch = Curve(5 + i, TContentLine::clDouble, 0);
    ch.Title = BattCurveLegend(w, s, "Discharge", static_cast<size_t>(i));
    double step;
    if (aKind == bkChargeDisch_SOC) step = (x.ValMax - x.ValMin) / (n - 1);
    else if (aKind == bkDisChargeVoltage_Ah) step = c * mi / (n - 1);
    else step = (cur > 0 ? c / cur : 0) / (n - 1);
    // Against Ah or time, each curve starts from a full battery. Against SOC this value is
    // overwritten at the first point.
    double soc = 1;
    for (int k = 1; k <= n; ++k) {
      const double xk = x.ValMin + (k - 1) * step;
      if (aKind == bkChargeDisch_SOC) soc = xk;
      else if (aKind == bkDisChargeVoltage_Ah) soc = w.GetSOCNextCell(soc, -cur, t, 0, cur > 0 ? step / (cur * mi) : 0, true);
      else soc = w.GetSOCNextCell(soc, -cur, t, 0, step, true);
      ch.Points.push_back({xk, w.VBattCell(-cur, t, soc) * mv});
      // Stops once the battery is practically empty. The SOC diagram is excluded because its curve
      // starts at SOC 0 and would end after a single point.
      if (aKind != bkChargeDisch_SOC && soc < 0.01) break;
    }
    out.Channels.push_back(std::move(ch));
  }
}

// Reads the horizontal range, so the axis limits must be set, and comes after the curves, so its
// lines are numbered beyond theirs. Other technologies get no lines.
void BatteryLimitsLiIon(const TBattery& w, TCurveSetContent& out) {
  if (!IsLithium(w.BattTechnol)) return;
  const double mv = w.MultVoltage(true);
  const TContentAxis& x = out.AxisX;
  // The cut-off voltages named on their lines at 70 % of the width.
  CutOffVoltageLines(w, mv, out, x.ValMin, x.ValMax, x.ValMin + 0.7 * (x.ValMax - x.ValMin));
}

std::unique_ptr<TBattery> BatteryCurvesWorkCopy(const TBattery& b) {
  // The curves step a battery's SOC: they do it on a copy, so that drawing leaves the battery (its SOC, capacity
  // mode and discharge memory) as the simulation or the dialog left it.
  auto w = std::make_unique<TBattery>();
  w->CopyInst(b);
  // Set after the copy, which would otherwise bring back the battery's own capacity mode.
  w->CapacityMode = cmCapaEff;
  return w;
}

TCurveSetContent BatteryCurvesPlotContent(const TBattery& b, tBattPlotKind aKind, const TBattCurvesSettings& s) {
  TCurveSetContent out;
  // Relies on the enum's order: the charge and discharge kinds lie between bkChargeDisch_SOC and
  // bkLast.
  if (aKind < bkChargeDisch_SOC || aKind >= bkLast) return out;
  const std::unique_ptr<TBattery> w = BatteryCurvesWorkCopy(b);
  BatteryCurvesTitles(*w, aKind, s, out);
  BatteryCurvesAxisLimits(*w, aKind, s, out);
  if (aKind == bkChargeDisch_SOC) {
    BatteryChargeCurves(*w, aKind, s, out);
    BatteryOpenCircuitCurve(*w, s, out);
    BatteryDischargeCurves(*w, aKind, s, out);
  } else if (aKind == bkChargeVoltage_Ah || aKind == bkChargeVoltage_Time) {
    BatteryChargeCurves(*w, aKind, s, out);
  } else {
    BatteryDischargeCurves(*w, aKind, s, out);
  }
  BatteryLimitsLiIon(*w, out);
  return out;
}

// No working copy is needed here: the voltages are computed directly for given currents and SOC
// values, without stepping the battery's charge.
TCurveSetContent ControllerThresholdPlotContent(const TSAController& c, const TBattery& b,
                                                const TControlPlotSettings& s) {
  TCurveSetContent out;
  // Factor from the voltage of one element to the displayed one: 2 V with 12 elements in a pack
  // shows as 24 V. Curves and thresholds must both use it to stay comparable.
  double m = 0;
  switch (b.BattModeAff) {
    case bmByElement: m = 1; break;
    case bmWholeBatt: m = b.NCellSerieTot(); break;
    case bmPackBatt: m = s.NElemTot; break;
    // No voltage factor for the other modes: the element voltage is shown.
    default: m = 1;
  }
  // The settings hold currents of the whole battery, shared among the packs in parallel: 40 A over
  // 4 packs is 10 A each. A count of zero or less is taken as 1.
  const double np = c.NBattPackParall() > 0 ? c.NBattPackParall() : 1;
  const bool disDefined = std::fabs(s.IDischarge + 9999) > 1e-6;
  const bool bkDefined = std::fabs(s.IChargeBUp + 9999) > 1e-6;
  // Discharging current is negative here, unlike in TBattCurvesSettings. When it is undefined, the
  // mirrored charging current stands in, so the axis still has a lower bound, while the curve
  // itself is left out below.
  const double id = disDefined ? s.IDischarge : -s.ICharge;
  auto v = [&](double i, double soc) { return m * b.VBattCell(i, s.TRefPlot, soc); };
  out.TitleLines = {T("Battery", toCapital | toSpaceColonAfter) + " " + b.Commercial->Manuf_Model()};
  if (std::fabs(b.CapNomC10) > 1e-9)
    out.TitleLines.push_back(ReStr(b.VNomCell * b.NCellSerieTot(), 4, 0) + " V, " + T("NominalCapacityAtC10") + " = " +
                             ReStr(b.CapNomC10, 0, 0) + " Ah, " + T("Temper_short", toEqualAfter) +
                             ReStr(s.TRefPlot, 0, 0) + UName_DegC());
  out.AxisX = {CapB("StateOfCharge") + "(SOC)", 0, 1, 0.2, 2, true};
  out.AxisY.ValMin = v(id / np, 0);
  out.AxisY.ValMax = v(s.ICharge / np, 1);
  // A lead-acid battery's charging curve rises steeply near full charge: the range stops a fifth below its top.
  out.AxisY.ExtMax = IsLeadAcid(b.BattTechnol) ? -0.2 : 0.07;
  out.AxisY.Title = b.BattModeAff == bmByElement ? b.ElemStr(false) + " " + T("Voltage", toSpaceAfter) + "[V]"
                    : b.BattModeAff == bmWholeBatt ? CapB("BatteryVoltage") + "[V]"
                                                   : CapB("BatteryPackVoltage") + "[V]";
  out.Straights.push_back({0, m * const_cast<TSAController&>(c).VNomBattery(btPb_Open_Tub), TContentLine::clDotLineS, 0});
  const int n = std::max(s.NPoints, 2);
  TContentChannel c1 = Curve(1, TContentLine::clDouble, kBlack), c2 = Curve(2, TContentLine::clSingle, kBlue),
                  c3 = Curve(3, TContentLine::clSingle, kOrange), c4 = Curve(4, TContentLine::clDottedN, kDarkGreen);
  c1.Title = T("OpenCircuitBattVoltage");
  c2.Title = CapB("Charging") + ReStr(s.ICharge, 0, 1) + " " + UName_A();
  c3.Title = CapB("Discharging") + ReStr(s.IDischarge, 0, 1) + " " + UName_A();
  c4.Title = CapB("BackUp") + ReStr(s.IChargeBUp, 0, 1) + " " + UName_A();
  for (int k = 1; k <= n; ++k) {
    // The factor 1.0 makes this a floating-point division; with integers every point but the last
    // would fall on 0.
    const double x = (k - 1) * 1.0 / (n - 1);
    c1.Points.push_back({x, v(0, x)});
    c2.Points.push_back({x, v(s.ICharge / np, x)});
    c3.Points.push_back({x, v(id / np, x)});
    // The back-up curve ends below SOC 0.8: the generator stops before.
    if (x < 0.8) c4.Points.push_back({x, v(s.IChargeBUp / np, x)});
  }
  out.Channels.push_back(std::move(c1));
  out.Channels.push_back(std::move(c2));
  // Undefined currents had their points computed like the others and are dropped only here. The
  // remaining curves keep their numbers and colours.
  if (disDefined) out.Channels.push_back(std::move(c3));
  if (bkDefined) out.Channels.push_back(std::move(c4));
  int nTh = 2;
  // nTh takes the first entries of kTh: two for charging, four with discharging, six with the
  // back-up generator. The order of that table is therefore part of the logic, and the back-up
  // thresholds appear only when a discharging current is defined.
  if (disDefined) nTh = (c.HasBackUpControl() || c.UsesBackUp()) ? 6 : 4;
  // Each threshold: an arrow from its (SOC, voltage) place, pointing away from the curves, joined down or up to the
  // open-circuit curve at that SOC, where a point marks it; its voltage written by the arrow.
  struct Th {
    // k is the key under which the controller gives the threshold's voltage and SOC. The angle
    // turns the arrow, dx and dy shift its label, and posHor says whether the label starts (0) or
    // ends (2) at that place.
    TThreshIndex k;
    uint32_t color;
    double angle, dx, dy;
    int posHor;
  };
  static constexpr Th kTh[6] = {{thChDecl, kBlue, -180, -2, 2, 2},       {thChEncl, kBlue, 0, 2, -3, 0},
                                {thDechDecl, kOrange, 0, 2, -2, 0},      {thDechEncl, kOrange, 0, 2, -2, 0},
                                {thBkUpEncl, kDarkGreen, -180, -4, 2, 2}, {thBkUpDecl, kDarkGreen, -180, -2, 2, 2}};
  for (int k = 0; k < nTh; ++k) {
    const Th& t = kTh[k];
    // vo comes from the same function as the open-circuit curve, so the mark lies on that curve
    // even when the threshold's SOC falls between two sampled points.
    const double vv = m * c.VEffAt(t.k), soc = c.SOCAt(t.k), vo = v(0, soc);
    out.Arrows.push_back({{soc, vv}, t.angle, 18, 3.5, 8, TContentLine::clDouble, t.color});
    out.Segments.push_back({{soc, vv}, {soc, vo}, TContentLine::clSingle, t.color});
    out.Marks.push_back({{soc, vo}, 1, 1, 1.0, t.color});
    TContentText label{ReStr(vv, 0, 2) + " " + UName_V(), {soc, vv}, t.dx, t.dy};
    label.PosHor = t.posHor;
    label.Color = t.color;
    out.Texts.push_back(std::move(label));
  }
  return out;
}

}  // namespace tarvik
