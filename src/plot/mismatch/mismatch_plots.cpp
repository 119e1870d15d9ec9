#include "plot/mismatch/mismatch_plots.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "components/pv_module/pv_module.h"
#include "plot/engine/plot_styles.h"
#include "tools/mismatch/mismatch_strings.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Colours as $BBGGRR.
// The curve titles of a plot from the frame's left side plus 5 mm, down from its top by aBelowTopMm and a share
// aBelowTopFrame of its height.
TContentLegendPlace MismLegendBelowTop(double aBelowTopMm, double aBelowTopFrame) {
  return TContentLegendPlace{.YFromMarge = true, .YMm = -aBelowTopMm, .XFromMarge = true, .XMm = 5,
                             .YFromFrameEnd = true, .YFrame = -aBelowTopFrame};
}

constexpr uint32_t kMismBlack = 0x000000, kMismGreen = 0x008000, kMismOrange = 0x0080FF, kMismBlue = 0xFF0000,
                   kMismDarkGreen = 0x004000, kMismViolet = 0xFF0080;

std::string MismAxisTitle(const char* aKey, tUnitIdent aUnit) {
  return T(aKey) + " " + TUnits::UName(aUnit, true);
}

TContentAxis MismAxis(const char* aKey, tUnitIdent aUnit, double aMin, double aMax, double aExtension) {
  TContentAxis a;
  a.Title = MismAxisTitle(aKey, aUnit);
  a.ValMin = aMin;
  a.ValMax = aMax + (aMax - aMin) * aExtension;
  return a;
}

void MismAddRect(TCurveSetContent& bContent, const TPoly2D& aPoly, uint32_t aColor, TContentLine aLine, int& bNumber) {
  TContentChannel ch;
  ch.Number = bNumber++;
  ch.Color = aColor;
  ch.Line = aLine;
  for (const TPoint2D& p : aPoly.Points()) ch.Points.push_back({p.X, p.Y});
  if (!aPoly.Points().empty()) ch.Points.push_back({aPoly.Points().front().X, aPoly.Points().front().Y});
  bContent.Channels.push_back(std::move(ch));
}

// A curve of the study as a channel: current, or power with aPower.
TContentChannel MismCurve(const TProfile* aCurve, int aNumber, std::string aTitle, TContentLine aLine, uint32_t aColor,
                          bool aPower) {
  TContentChannel ch;
  ch.Number = aNumber;
  ch.Title = std::move(aTitle);
  ch.Line = aLine;
  ch.Color = aColor;
  if (aCurve != nullptr)
    for (int32_t j = 0; j < aCurve->NPtsEff; ++j) {
      const TProfilePoint& p = aCurve->Pts[static_cast<size_t>(j)];
      ch.Points.push_back({p.X, aPower ? p.X * p.Y : p.Y});
    }
  return ch;
}

struct TMismMpp {
  double P = 0, V = 0, I = 0;
};
TMismMpp MismMppOf(const TMismatchStrings& aStudy, const TProfile* aCurve) {
  TMismMpp m;
  m.P = aStudy.GetPmpp(aCurve, m.V, m.I);
  return m;
}

TContentMark MismMark(double x, double y, uint32_t aColor) { return {{x, y}, 11, 2, 1, aColor}; }

const TColorTable kMismChannelColors = DefaultColorTable();

}  // namespace

std::vector<TMismSegment> MismInputWiring(const TMismatchStrings& aStudy, int aNoInv) {
  std::vector<TMismSegment> seg;
  const TMismInverter* inv = aStudy.MismInverter(aNoInv);
  const TModulestring* first = aStudy.ModuleString(1);
  if (inv == nullptr || first == nullptr) return seg;
  const double dX = 0.1 * first->Length, dY = 0.4 * first->Width, half = 0.5 * inv->Length;
  // The strings of the table's first width set where the wiring comes from; with fewer strings, the last one.
  const int32_t refNo = std::min<int32_t>(aStudy.NbModInStrWidth, static_cast<int32_t>(aStudy.ModuleStrings.size()));
  const TModulestring* ref = aStudy.ModuleString(std::max(refNo, 1));
  const double mid = ((first->Sommets.P(1)->X + dX) + (ref->Sommets.P(2)->X - dX)) / 2;
  const bool right = mid > inv->OrigX + inv->Length / 2;
  const double x1 = right ? inv->OrigX + inv->Length : inv->OrigX - half;
  const double x2 = right ? x1 + half : inv->OrigX;
  const double riser = right ? x2 : x1;
  const double yInv = inv->OrigY + inv->Width / 2;
  seg.push_back({x1, yInv, x2, yInv});
  double low = 100000, high = -100000;
  int32_t prevRow = -1;
  for (int32_t s = inv->NoStrBeg; s <= inv->NoStrEnd; ++s) {
    const TModulestring* str = aStudy.ModuleString(s);
    if (str == nullptr) continue;
    if (str->NoRow != prevRow) {
      low = 100000;
      high = -100000;
    }
    prevRow = str->NoRow;
    const double x0 = str->Sommets.P(1)->X, y0 = str->Sommets.P(1)->Y, x3 = str->Sommets.P(2)->X;
    seg.push_back({x0 + dX, y0, x0 + dX, y0 - dY});
    seg.push_back({x3 - dX, y0, x3 - dX, y0 - dY});
    low = std::min(low, x0 + dX);
    high = std::max(high, x3 - dX);
    const TModulestring* next = s < inv->NoStrEnd ? aStudy.ModuleString(s + 1) : nullptr;
    if (next == nullptr || next->NoRow != str->NoRow) {
      if (right)
        low = std::min(x2, low);
      else
        high = std::max(x1, high);
      seg.push_back({low, y0 - dY, high, y0 - dY});
      seg.push_back({riser, y0 - dY, riser, yInv});
    }
  }
  return seg;
}

TCurveSetContent MismTableContent(const TMismatchStrings& aStudy, double aOrigX, double aOrigY) {
  static constexpr uint32_t kBands[] = {0xA00000, 0x0080FF, 0x008000, 0xFF0080, 0xFF00FF, 0xFFFF00};
  TCurveSetContent c;
  const double length = aStudy.GetTableLength(), width = aStudy.GetTableWidth();
  // Each axis ends 1 m beyond the table's size: the outline stands 0.5 m from the origin, so an axis fitted to the
  // size alone would cut the table's far end and its last modules off.
  c.AxisX = MismAxis("Length", uim, 0, std::min(length, 20.0) + 1, 0);
  c.AxisY = MismAxis("Width", uim, 0, width + 1, 0);
  int number = 1;
  const auto rect = &TMismatchTablePlot::ConstructRect;
  MismAddRect(c, rect(aOrigX, aOrigY, length, width), kMismBlack, TContentLine::clTriple, number);
  const int32_t along = aStudy.NbModInStrWidth > 0 ? (aStudy.NModSerieMism - 1) / aStudy.NbModInStrWidth + 1 : 0;
  const int32_t across = aStudy.NbModInStrWidth * aStudy.NbStrInTable;
  if (along <= 0 || across <= 0) return c;
  const double ml = (length - 0.1) / along - 0.1, mw = (width - 0.1) / across - 0.1;
  for (int32_t i = 1; i <= across; ++i) {
    const int32_t band = std::min<int32_t>((i - 1) / std::max(aStudy.NbModInStrWidth, 1), 5);
    for (int32_t k = 1; k <= along; ++k)
      MismAddRect(c, rect(aOrigX + 0.1 + (k - 1) * (ml + 0.1), aOrigY + 0.1 + (i - 1) * (mw + 0.1), ml, mw), kBands[band],
                  TContentLine::clSingle, number);
  }
  return c;
}

namespace {

// What a string, an inverter and the study draw of themselves on the layout: drawn here, since the study's tools
// sit below the plots and draw nothing.
// A string: its outline in aPen over aFill, its number in its middle while the table's width leaves room for it.
void PlotString(TCurveSetContent& bContent, const TModulestring& aString, double aTableWidth, uint32_t aPen,
                uint32_t aFill, int& bNumber) {
  TContentArea area;
  for (const TPoint2D& p : aString.Sommets.Points()) area.Points.push_back({p.X, p.Y});
  area.Color = aFill;
  bContent.Areas.push_back(std::move(area));
  MismAddRect(bContent, aString.Sommets, aPen, TContentLine::clSingle, bNumber);
  TContentText label{T("Str_Short") + "#" + std::to_string(aString.NoString),
                     {aString.Sommets.P(1)->X + aString.Length / 2, aString.Sommets.P(1)->Y + aString.Width / 2}, 0, 0,
                     1};
  label.SpanY = aTableWidth;
  label.MinSpanMm = 2.5;
  bContent.Texts.push_back(std::move(label));
}

// An inverter: its box in aPen over aFill, its number centred in it while the box is 5 mm wide on the page.
void PlotInverter(TCurveSetContent& bContent, const TMismInverter& aInverter, uint32_t aPen, uint32_t aFill,
                  int& bNumber) {
  TPoly2D box;
  box.AddXY(aInverter.OrigX, aInverter.OrigY);
  box.AddXY(aInverter.OrigX + aInverter.Length, aInverter.OrigY);
  box.AddXY(aInverter.OrigX + aInverter.Length, aInverter.OrigY + aInverter.Width);
  box.AddXY(aInverter.OrigX, aInverter.OrigY + aInverter.Width);
  TContentArea area;
  for (const TPoint2D& p : box.Points()) area.Points.push_back({p.X, p.Y});
  area.Color = aFill;
  bContent.Areas.push_back(std::move(area));
  MismAddRect(bContent, box, aPen, TContentLine::clSingle, bNumber);
  TContentText label{"#" + std::to_string(aInverter.NoInverter),
                     {aInverter.OrigX + aInverter.Length / 2, aInverter.OrigY + aInverter.Width / 2}, 0, 0, 1, aPen};
  label.SpanX = aInverter.Length;  // a box too small on the page keeps no number
  label.MinSpanMm = 5;
  bContent.Texts.push_back(std::move(label));
}

// The wiring of input aNoInv, in green at pen width 2.
void PlotConnexions(TCurveSetContent& bContent, const TMismatchStrings& aStudy, int aNoInv, int& bNumber) {
  for (const TMismSegment& s : MismInputWiring(aStudy, aNoInv)) {
    TContentChannel ch;
    ch.Number = bNumber++;
    ch.Color = kMismGreen;
    ch.Line = TContentLine::clDouble;
    ch.Points = {{s.X1, s.Y1}, {s.X2, s.Y2}};
    bContent.Channels.push_back(std::move(ch));
  }
}

// Fills as $BBGGRR: light grey strings, the selected input's pale blue; pale green inverters, the selected pink.
constexpr uint32_t kMismStringFill = 0xE2E2E2, kMismSelStringFill = 0xF8E8DE, kMismInvFill = 0xB0FFB0,
                   kMismSelInvFill = 0xFF80FF;

}  // namespace

TCurveSetContent MismLayoutContent(const TMismatchStrings& aStudy) {
  TCurveSetContent c;
  c.AxisX = MismAxis("Length", uim, 0, std::max(aStudy.GetArraySizeX(), 1.0), 0);
  c.AxisY = MismAxis("Width", uim, 0, std::max(aStudy.GetArraySizeY(), 1.0), 0);
  // The boxes may stand beyond the array: the axes take them in.
  for (const auto& inv : aStudy.MismInverters) {
    c.AxisX.ValMin = std::min(c.AxisX.ValMin, inv->OrigX - 1);
    c.AxisX.ValMax = std::max(c.AxisX.ValMax, inv->OrigX + inv->Length + 1);
    c.AxisY.ValMin = std::min(c.AxisY.ValMin, inv->OrigY - 1);
    c.AxisY.ValMax = std::max(c.AxisY.ValMax, inv->OrigY + inv->Width + 1);
  }
  int number = 1;
  const int32_t n = aStudy.NInverters();
  const TMismInverter* sel = aStudy.MismInverter(aStudy.NoInvSel);
  // The strings only while an input is selected; the inverters always.
  if (n > 0 && sel != nullptr)
    for (const auto& s : aStudy.ModuleStrings) {
      const bool mine = n > 1 && s->NoString >= sel->NoStrBeg && s->NoString <= sel->NoStrEnd;
      PlotString(c, *s, aStudy.GetTableWidth(), mine ? kMismBlue : kMismBlack,
                 mine ? kMismSelStringFill : kMismStringFill, number);
    }
  for (const auto& inv : aStudy.MismInverters) {
    const bool selected = n > 1 && inv->NoInverter == aStudy.NoInvSel;
    PlotInverter(c, *inv, selected ? kMismViolet : kMismDarkGreen, selected ? kMismSelInvFill : kMismInvFill, number);
  }
  if (sel != nullptr) PlotConnexions(c, aStudy, aStudy.NoInvSel, number);
  return c;
}

TCurveSetContent MismPrincipleContent(const TMismatchStrings& aStudy, int aPlotMode) {
  TCurveSetContent c;
  c.LegendPlace = MismLegendBelowTop(15, 0);
  const bool power = aPlotMode == 2;
  const TMismMode mode = aStudy.PrincipleMode;
  const TProfile* s1 = aStudy.String1IVCurve.get();
  const TMismMpp m1 = MismMppOf(aStudy, s1), m2 = MismMppOf(aStudy, aStudy.String2IVCurve.get()),
                 mm = MismMppOf(aStudy, aStudy.MismatchIVCurve.get());
  const double voc = s1 != nullptr && s1->NPtsEff > 0 ? s1->Pts[static_cast<size_t>(s1->NPtsEff - 1)].X : 1;
  const double isc = s1 != nullptr && s1->NPtsEff > 2 ? s1->Pts[2].Y : 1;
  const bool weaker = mode == mmCurrent || mode == mmCurrStr;
  c.AxisX = MismAxis("StringVoltage", uiV, weaker ? 0 : 0.8 * m1.V, mode == mmCurrent ? 2 * voc : voc, 0.05);
  const double yTop = !power ? isc : mode == mmCurrent ? 2 * m1.P : mode == mmCurrStr ? mm.P : m1.P;
  c.AxisY = power ? MismAxis("StringPower", uiW, 0, yTop, 0.05) : MismAxis("StringCurrent", uiA, 0, yTop, 0.05);
  const std::string modules = T("XXModules", {std::to_string(aStudy.NModSerieMism)});
  switch (mode) {
    case mmRWiring: c.TitleLines.push_back(modules + ", " + T("DifferentWiringResistances")); break;
    case mmTArray: c.TitleLines.push_back(modules + ", " + T("DifferentTemperatures")); break;
    case mmCurrent: c.TitleLines.push_back(T("CurrentMismatch2ModSerie")); break;
    default: c.TitleLines.push_back(T("CurrentMismatch1ModInString")); break;
  }
  std::string t1, t2, t3;
  const double reduced = aStudy.GlobRef * (1 - aStudy.PrincCurrentDiff / 100);
  switch (mode) {
    case mmRWiring:
      t1 = T("MinLength") + " = 20 m";
      t2 = T("MaxLength") + " = " + ReStrN(aStudy.PrincWirelength, 0) + " m";
      t3 = T("MismatchedCharact");
      break;
    case mmTArray:
      t1 = T("LowArrayTemp") + " = " + ReStrN(aStudy.PrincArrayTempLow, 0) + " °C";
      t2 = T("HighArrayTemp") + " = " + ReStrN(aStudy.PrincArrayTempLow + aStudy.PrincArrayTempDiff, 0) +
           " °C";
      t3 = T("MismatchedCharact");
      break;
    case mmCurrent:
      t1 = T("Irradiance") + " = " + ReStrN(aStudy.GlobRef, 0) + " W/m²";
      t2 = T("Irradiance") + " = " + ReStrN(reduced, 0) + " W/m²";
      t3 = T("AddVoltages");
      break;
    default:
      // The rest of the string at full light, its one weaker module at the reduced irradiance.
      t1 = T("String") + ": " + T("Irrad_Short") + " = " + ReStrN(aStudy.GlobRef, 0) + " W/m²";
      t2 = T("Module") + ": " + T("Irrad_Short") + " = " + ReStrN(reduced, 0) + " W/m²";
      t3 = T("AddVoltages");
      break;
  }
  c.Channels.push_back(MismCurve(s1, 1, t1, TContentLine::clSingle, kMismGreen, power));
  c.Channels.push_back(MismCurve(aStudy.String2IVCurve.get(), 2, t2, TContentLine::clSingle, kMismGreen, power));
  c.Channels.push_back(MismCurve(aStudy.MismatchIVCurve.get(), 3, t3, TContentLine::clSingle, kMismOrange, power));
  c.Marks.push_back(MismMark(m1.V, power ? m1.P : m1.I, kMismGreen));
  c.Marks.push_back(MismMark(m2.V, power ? m2.P : m2.I, kMismGreen));
  c.Marks.push_back(MismMark(mm.V, power ? mm.P : mm.I, kMismOrange));
  if (mode == mmCurrent && power) {
    c.Straights.push_back({0, m1.P + m2.P, TContentLine::clDottedN, kMismGreen});
    c.Texts.push_back({T("ModulesPMPPSum") + " = " + ReStrN(m1.P + m2.P, 0) + " W",
                       {c.AxisX.ValMin, m1.P + m2.P}, 5, 1, 0, kMismGreen});
  }
  return c;
}

TCurveSetContent MismPrincParamContent(const TMismatchStrings& aStudy) {
  TCurveSetContent c;
  c.LegendPlace = MismLegendBelowTop(15, 0);
  const TProfile* p = aStudy.MismParamCurve.get();
  const double xMax = p != nullptr && p->NPtsEff > 0 ? std::floor(p->PointXMax()) : 1;
  const double yMax = p != nullptr && p->NPtsEff > 0 ? std::max(p->PointYMax(), 1e-3) : 1;
  const TMismMode mode = aStudy.PrincipleMode;
  c.AxisX = mode == mmRWiring ? MismAxis("WireLength", uim, 0, xMax, 0)
            : mode == mmTArray ? MismAxis("VoltageDifference", uiPCent, 0, xMax, 0)
                               : MismAxis("CurrentDifference", uiPCent, 0, xMax, 0);
  c.AxisY = MismAxis("MismatchLoss", uiPCent, 0, yMax, 0.05);
  c.TitleLines.push_back(T(mode == mmRWiring || mode == mmTArray ? "MismatchBetweenTwoStrings"
                           : mode == mmCurrent                  ? "CurrentMismatch2ModSerie"
                                                                : "CurrentMismatch1ModInString"));
  c.Channels.push_back(MismCurve(p, 1, {}, TContentLine::clDouble, kMismGreen, false));
  return c;
}

namespace {

// The axes of the strings' and the array's curves: from 0.8 x the nominal string voltage to the open circuit of
// the average curve, from 0 to its current at point aIscPoint, 5 % above both.
void MismIVAxes(const TMismatchStrings& aStudy, size_t aIscPoint, const char* aXKey, const char* aYKey,
                TCurveSetContent& bContent) {
  const TProfile* aver = aStudy.AverageIVCurve.get();
  const double isc = aver != nullptr && aver->NPtsEff > static_cast<int32_t>(aIscPoint) ? aver->Pts[aIscPoint].Y : 1;
  const double voc = aver != nullptr && aver->NPtsEff > 0 ? aver->Pts[static_cast<size_t>(aver->NPtsEff - 1)].X : 1;
  const double vn = aStudy.PVmodule ? aStudy.PVmodule->Vmp * aStudy.NModSerieMism : 0;
  // From 0.8 Vn, or from 0.8 Voc when the strings' open-circuit voltage is below Vn (a hot or shaded case), so that
  // the axis never starts beyond its end.
  bContent.AxisX = MismAxis(aXKey, uiV, std::min(0.8 * vn, 0.8 * voc), voc, 0.05);
  bContent.AxisY = MismAxis(aYKey, uiA, 0, std::max(isc, 1e-3), 0.05);
}

}  // namespace

TCurveSetContent MismIVStringsContent(const TMismatchStrings& aStudy) {
  TCurveSetContent c;
  c.LegendPlace = MismLegendBelowTop(0, 0.55);
  const TProfile* aver = aStudy.AverageIVCurve.get();
  MismIVAxes(aStudy, 0, "StringVoltage", "StringCurrent", c);
  const TMismMode mode = aStudy.MismatchMode;
  const bool wiring = mode == mmRWiring;
  const bool distrib = mode == mmGaussianDistrib || mode == mmVSquareDistrib;
  c.TitleLines.push_back(wiring                      ? T("StringsBehaviorWiringResistance")
                         : mode == mmVSquareDistrib ? T("StringsBehaviorVoltageDistribution")
                                                    : std::string());
  c.TitleLines.push_back(T("StringIVCharactXXModInSeries", {std::to_string(aStudy.NModSerieMism)}));
  if (!wiring && !distrib) return c;
  const TProfile* s1 = aStudy.String1IVCurve.get();
  const TProfile* s2 = aStudy.String2IVCurve.get();
  const TMismMpp pa = MismMppOf(aStudy, aver);
  auto pct = [&pa](double aP) { return pa.P > 0 ? (aP - pa.P) * 100 / pa.P : 0; };
  if (wiring) {
    const int32_t inv = aStudy.NoInvSel;
    // An input without strings has no smallest resistance: its curve is drawn without one, and so is its title.
    const double rMin = aStudy.NStringsInv(inv) < 1 ? 0 : aStudy.RWSerieMin(inv);
    c.Channels.push_back(
        MismCurve(aver, 1, T("StringWithoutRWiring"), TContentLine::clDottedN, kMismOrange, false));
    c.Channels.push_back(MismCurve(s1, 2,
                                   T("MaxRWiring") + " = " + ReStrN(aStudy.RWSerieMax(inv), 0) + " mOhm/" +
                                       T("String"),
                                   TContentLine::clDouble, kMismBlue, false));
    c.Channels.push_back(MismCurve(s2, 3,
                                   T("MinRWiring") + " = " + ReStrN(rMin, 0) + " mOhm/" +
                                       T("String"),
                                   TContentLine::clSingle, kMismBlue, false));
    const TMismMpp p1 = MismMppOf(aStudy, s1);
    c.Marks.push_back(MismMark(pa.V, pa.I, kMismOrange));
    c.Texts.push_back({T("Pmpp") + " = " + ReStrN(pa.P, 0) + " W (" + T("WithoutRes") + ")", {pa.V, pa.I}, 5, 0, 0,
                       kMismBlack});
    c.Marks.push_back(MismMark(p1.V, p1.I, kMismBlue));
    c.Texts.push_back({T("Pmpp") + " = " + ReStrN(p1.P, 0) + " W (" + T("WorstRes") + ")", {pa.V, pa.I}, 5, -4, 0,
                       kMismBlack});
    c.Texts.push_back({T("PmppLoss") + " = " + ReStrN(pct(p1.P), 2) + " % (" + T("WorstString") + ")",
                       {pa.V, pa.I}, 5, -8, 0, kMismBlack});
    return c;
  }
  const std::string width = ReStrN(aStudy.VoltDistribWidth, 1) + " %";
  c.Channels.push_back(
      MismCurve(aver, 1, T("UnperturbatedString"), TContentLine::clDottedN, kMismOrange, false));
  c.Channels.push_back(MismCurve(s2, 2, T("StringNominalVoltage") + " +" + width, TContentLine::clDouble,
                                 kMismGreen, false));
  c.Channels.push_back(MismCurve(s1, 3, T("StringNominalVoltage") + " -" + width, TContentLine::clDouble,
                                 kMismBlue, false));
  const TMismMpp p2 = MismMppOf(aStudy, s2), p1 = MismMppOf(aStudy, s1);
  c.Marks.push_back(MismMark(p2.V, p2.I, kMismGreen));
  c.Texts.push_back({T("Pmpp") + " = " + ReStrN(p2.P, 0) + " W (" + ReStrN(pct(p2.P), 1) + " %)", {p2.V, p2.I}, 5, 0, 0,
                     kMismBlack});
  c.Marks.push_back(MismMark(p1.V, p1.I, kMismBlue));
  c.Texts.push_back({T("Pmpp") + " = " + ReStrN(p1.P, 0) + " W (" + ReStrN(pct(p1.P), 1) + " %)", {p2.V, p2.I}, 5, -4, 0,
                     kMismBlack});
  return c;
}

TCurveSetContent MismIVArrayContent(const TMismatchStrings& aStudy) {
  TCurveSetContent c;
  c.LegendPlace = MismLegendBelowTop(0, 0.55);
  const TProfile* aver = aStudy.AverageIVCurve.get();
  MismIVAxes(aStudy, 2, "UArray", "IArray", c);
  const bool wiring = aStudy.MismatchMode == mmRWiring;
  const bool distrib = aStudy.MismatchMode == mmGaussianDistrib || aStudy.MismatchMode == mmVSquareDistrib;
  const int32_t n = wiring ? aStudy.NStringsInv(aStudy.NoInvSel) : distrib ? aStudy.NStringDistrib : 0;
  c.TitleLines.push_back(wiring                                         ? T("MPPTMismatchStringLength")
                         : aStudy.MismatchMode == mmGaussianDistrib    ? T("MismatchGaussianDistrib")
                         : aStudy.MismatchMode == mmVSquareDistrib     ? T("MismatchSquareDistribution")
                                                                       : std::string());
  c.TitleLines.push_back(T("ArrayIVForXXStringsOfYYModulesInSeries",
                           {std::to_string(n), std::to_string(aStudy.NModSerieMism)}));
  if (!wiring && !distrib) return c;
  const TProfile* ref = wiring ? aver : aStudy.String1IVCurve.get();
  const TMismMpp pa = MismMppOf(aStudy, ref), pm = MismMppOf(aStudy, aStudy.MismatchIVCurve.get());
  const int dec = pa.P < 20000 ? 3 : pa.P < 200000 ? 2 : pa.P < 2000000 ? 1 : 0;
  if (wiring) {
    c.Channels.push_back(MismCurve(aStudy.String1IVCurve.get(), 1, T("StringWithoutRWiring"),
                                   TContentLine::clSingle, kMismOrange, false));
    c.Channels.push_back(MismCurve(aver, 2,
                                   T("AverageRWiring") + " = " + ReStrN(aStudy.RWSerieAver(aStudy.NoInvSel), 0) +
                                       " mOhm/string",
                                   TContentLine::clSingle, kMismGreen, false));
  } else {
    c.Channels.push_back(MismCurve(aStudy.String1IVCurve.get(), 1, T("AllStringsIdentical"),
                                   TContentLine::clSingle, kMismOrange, false));
  }
  // The spread's sum says the spread: "(-w % to +w %)."
  const std::string w = ReStrN(aStudy.VoltDistribWidth, 1) + " %";
  c.Channels.push_back(MismCurve(aStudy.MismatchIVCurve.get(), 3,
                                 wiring ? T("MismatchedCurvesAccumulation")
                                        : T("MismCurvesAccumVoltDistrib") + " (" +
                                              T("1To2", {"-" + w, "+" + w}) + ").",
                                 TContentLine::clDouble, kMismBlue, false));
  c.Marks.push_back(MismMark(pa.V, pa.I, kMismGreen));
  c.Marks.push_back(MismMark(pm.V, pm.I, kMismBlue));
  const TContentPoint at{std::max(pa.V, pm.V), pa.I};
  c.Texts.push_back({T("Pmpp") + " = " + ReStrN(pa.P / 1000, static_cast<uint8_t>(dec)) + " kW" +
                         (wiring ? " (" + T("AverageRes") + ")" : ", " + T("Nominal")),
                     at, 5, 0, 0, kMismBlack});
  c.Texts.push_back({T("Pmpp") + " = " + ReStrN(pm.P / 1000, static_cast<uint8_t>(dec)) + " kW, " + T("MismatchResultant"), at, 5,
                     -4, 0, kMismBlack});
  c.Texts.push_back({T("MismatchPMPPLoss") + " = " +
                         ReStrN(pa.P > 0 ? (pm.P - pa.P) * 100 / pa.P : 0, 2) + " %",
                     at, 5, -8, 0, kMismBlack});
  return c;
}

TMismHistogram MismStringsHistogram(const TMismatchStrings& aStudy) {
  TMismHistogram h;
  std::vector<double> values;
  int bins = 0;
  if (aStudy.MismatchMode == mmRWiring) {
    const int32_t inv = aStudy.NoInvSel;
    const double length = aStudy.MaxStringWireLength(inv);
    h.Step = std::max(std::round(length / 15), 2.0);
    h.Origin = 0;
    bins = static_cast<int>(std::lround(length / h.Step)) + 1;
    for (int32_t s = aStudy.NoStringBeg(inv); s <= aStudy.NoStringEnd(inv); ++s)
      if (const TModulestring* str = aStudy.ModuleString(s)) values.push_back(str->WireLength(inv));
  } else if ((aStudy.MismatchMode == mmGaussianDistrib || aStudy.MismatchMode == mmVSquareDistrib) &&
             aStudy.StringsMismList) {
    const double b = aStudy.VoltDistribWidth * (aStudy.MismatchMode == mmGaussianDistrib ? aStudy.NSigma : 1.0);
    h.Step = b <= 1.5 ? 0.2 : b <= 6 ? 0.5 : 1.0;
    h.Origin = -b;
    bins = static_cast<int>(std::lround(2 * b / h.Step)) + 2;
    values = *aStudy.StringsMismList;
  }
  h.Counts.assign(static_cast<size_t>(std::max(bins, 0)), 0);
  for (const double v : values) {
    const long k = std::lround((v - h.Origin) / h.Step);
    if (k >= 0 && k < static_cast<long>(h.Counts.size())) ++h.Counts[static_cast<size_t>(k)];
  }
  return h;
}

TCurveSetContent MismDistribContent(const TMismatchStrings& aStudy) {
  TCurveSetContent c;
  const TMismHistogram h = MismStringsHistogram(aStudy);
  const bool wiring = aStudy.MismatchMode == mmRWiring;
  // Lengths from 0 to the input's longest string wire (and the whole bin it falls in, whose centre may lie a little
  // beyond it), deviations over the spread's width.
  double longest = wiring ? std::max(aStudy.MaxStringWireLength(aStudy.NoInvSel), h.Step) : 0;
  for (size_t i = 0; wiring && i < h.Counts.size(); ++i)
    if (h.Counts[i] > 0) longest = std::max(longest, h.Origin + h.Step * (static_cast<double>(i) + 0.5));
  // The wire lengths in metres are titled by the key of the string's wire length: "StringLength" is the string's
  // length in modules (the dialog's row), which would read wrongly against metres.
  c.AxisX = wiring ? MismAxis("StringWireLength", uim, 0, longest, 0)
                   : MismAxis("VoltageMismatch", uiPCent, h.Origin, -h.Origin, 0);
  if ((aStudy.MismatchMode == mmGaussianDistrib || aStudy.MismatchMode == mmVSquareDistrib) && aStudy.StringsMismList) {
    std::string list;
    for (const double v : *aStudy.StringsMismList) list += (list.empty() ? "" : " ") + ReStrN(v, 2);
    WriteLogMsg("MismatchMode = " + std::to_string(static_cast<int>(aStudy.MismatchMode)) +
                    "  lWidth = " + ReStrN(-h.Origin, 2) + "  StringsMismList = " + list,
                "TStringsDistribPlot", "Paint", ltNorm);
  }
  if (aStudy.MismatchMode == mmVSquareDistrib) {
    c.AxisX.ValMin -= 0.05 * (c.AxisX.ValMax - c.AxisX.ValMin);
    c.AxisX.ValMax += 0.05 * (-h.Origin * 2);
  }
  int top = 1;
  for (const int n : h.Counts) top = std::max(top, n);
  c.AxisY = MismAxis("DistributionNbStrings", uiNone, 0, top, 0.06);
  c.AxisY.Title = T("DistributionNbStrings");
  c.TitleLines.push_back(T("StringDistribution"));
  // One bar per bin, centred on it, filling 0.6 of the step.
  c.BarWidth = 0.6;
  TContentChannel ch;
  ch.Number = 1;
  ch.Kind = TContentCurveKind::ckHisto;
  ch.Line = TContentLine::clDouble;
  ch.Color = kMismBlue;
  for (size_t i = 0; i < h.Counts.size(); ++i)
    ch.Points.push_back({h.Origin + h.Step * static_cast<double>(i), static_cast<double>(h.Counts[i])});
  // The spread's last bin lies beyond its width and is always empty: it is not drawn across the frame's edge.
  while (!ch.Points.empty() && ch.Points.back().Y == 0 && ch.Points.back().X > c.AxisX.ValMax + 1e-9)
    ch.Points.pop_back();
  c.Channels.push_back(std::move(ch));
  if (aStudy.MismatchMode == mmGaussianDistrib) {
    // The normal law of the strings drawn over the bars: the mean and spread of the histogram, scaled so that
    // the area under it is the count of strings times the bin width, as the bars' is.
    double n = 0, sum = 0, sum2 = 0;
    for (size_t i = 0; i < h.Counts.size(); ++i) {
      const double x = h.Origin + h.Step * static_cast<double>(i);
      n += h.Counts[i];
      sum += h.Counts[i] * x;
      sum2 += h.Counts[i] * x * x;
    }
    const double mean = n > 0 ? sum / n : 0;
    const double sigma = n > 0 ? std::sqrt(std::max(sum2 / n - mean * mean, 0.0)) : 0;
    // All strings in one bin (or none) have no spread to draw.
    if (sigma > 1e-9 && aStudy.NptsMism > 1) {
      TContentChannel law;
      law.Number = 2;
      law.Line = TContentLine::clDouble;
      law.Color = kMismBlue;
      const double amplitude = n * h.Step / (sigma * std::sqrt(2 * std::numbers::pi));
      const double x0 = c.AxisX.ValMin, dx = (c.AxisX.ValMax - c.AxisX.ValMin) / (aStudy.NptsMism - 1);
      for (int32_t i = 0; i < aStudy.NptsMism; ++i) {
        const double x = x0 + dx * i, z = (x - mean) / sigma;
        law.Points.push_back({x, amplitude * std::exp(-0.5 * z * z)});
      }
      c.Channels.push_back(std::move(law));
    }
  }
  return c;
}

TCurveSetContent MismParametricContent(const TMismatchStrings& aStudy, int aMode,
                                       const std::vector<TMismParamSeries>& aSeries) {
  TCurveSetContent c;
  const bool wiring = aMode == mmRWiring;
  c.AxisX = wiring ? MismAxis("Irradiance", uiW_m2, 0, 990, 0)
                   : MismAxis(aMode == mmGaussianDistrib ? "VoltageGaussianDistributionRMS" : "VoltageHalfWidthDistrib",
                              uiPCent, 0, 5, 0);
  // The loss at the axis's end: at 1000 W/m² for the real system (the irradiance axis stops short of it), at the
  // widest spread shown for the distributions (their curves run half a step beyond it). Taken from the curves the
  // caller computed, not from a new GetMismatchLossExt of two strings: that computation rewrites the study's curves,
  // which a paint leaves as the last computation left them; for the distributions the two-string curve is the
  // highest anyway, and the real system's top is that of the one curve drawn, its own input's.
  double yMax = 1e-3;
  for (const TMismParamSeries& s : aSeries)
    if (s.Curve)
      for (int32_t j = 0; j < s.Curve->NPtsEff; ++j) {
        const TProfilePoint& p = s.Curve->Pts[static_cast<size_t>(j)];
        if (wiring || p.X <= c.AxisX.ValMax + 1e-9) yMax = std::max(yMax, p.Y);
      }
  c.AxisY = MismAxis("MismatchLoss", uiPCent, 0, yMax, 0.06);
  c.TitleLines.push_back(T(wiring                        ? "MismatchLossFunctionIrradiance"
                           : aMode == mmGaussianDistrib  ? "MismatchLossFunctionGaussianDistr"
                                                         : "MismatchLossFunctionSquareDistr"));
  int number = 1;
  for (const TMismParamSeries& s : aSeries) {
    TContentChannel ch = MismCurve(s.Curve.get(), number++, std::to_string(s.Strings) + " strings",
                                   TContentLine::clDouble, 0, false);
    // The engine's colour of the channel (its first palette).
    ch.Color = static_cast<uint32_t>(kMismChannelColors[static_cast<size_t>((ch.Number - 1) % 5 + 1)][1]);
    c.Channels.push_back(std::move(ch));
  }
  (void)aStudy;
  return c;
}

void TMismPlot::AdjustPageLayout() {
  TCurveSetPlot::AdjustPageLayout();
  if (Margins.Left >= 0) MargeX = Margins.Left;
  if (Margins.Bottom >= 0) MargeY = Margins.Bottom;
  if (Margins.RightInset >= 0) CadreX = PageX - Margins.RightInset;
  if (Margins.BottomInset >= 0) CadreY = PageY - Margins.BottomInset;
}

TMismatchTablePlot::TMismatchTablePlot(const TMismatchStrings& aStudy) : TMismPlot(aStudy) {
  Margins = {5, 5, 10, 10};
  ScaleUpDownBits = 1;
  AspectRatio = 1;
  AxesOnFourSides = false;
}

TPoly2D TMismatchTablePlot::ConstructRect(double aOrigX, double aOrigY, double aLength, double aWidth) {
  TPoly2D p;
  p.AddXY(aOrigX, aOrigY);
  p.AddXY(aOrigX + aLength, aOrigY);
  p.AddXY(aOrigX + aLength, aOrigY + aWidth);
  p.AddXY(aOrigX, aOrigY + aWidth);
  return p;
}

void TMismatchTablePlot::BuildContent() { Content = MismTableContent(MismatchStrings, XOrigShift, YOrigShift); }

TMismatchLayoutPlot::TMismatchLayoutPlot(const TMismatchStrings& aStudy) : TMismPlot(aStudy) {
  Margins = {8, 8, 16, 16};
  ScaleUpDownBits = 3;
  AspectRatio = 1;
  AxesOnFourSides = false;
}

void TMismatchLayoutPlot::BuildContent() {
  Content = MismLayoutContent(MismatchStrings);
  Content.AxisX.ValMin += XOffset;
  Content.AxisX.ValMax += XOffset;
  Content.AxisY.ValMin += YOffset;
  Content.AxisY.ValMax += YOffset;
}

// Top 10 mm, the frame the page's height less 18 mm.
TMismPrinciplePlot::TMismPrinciplePlot(const TMismatchStrings& aStudy, int aPlotMode)
    : TMismPlot(aStudy), PlotMode(aPlotMode) {
  Margins.Bottom = 8;
  Margins.BottomInset = 18;
  ScaleUpDownBits = 1 | 16;
}

void TMismPrinciplePlot::BuildContent() {
  CaseChanged = MismatchStrings.PrincipleMode != PrincipleModeA;
  PrincipleModeA = MismatchStrings.PrincipleMode;
  Content = MismPrincipleContent(MismatchStrings, PlotMode);
}

TMismPrincParamPlot::TMismPrincParamPlot(const TMismatchStrings& aStudy) : TMismPlot(aStudy) {
  Margins.Bottom = 8;
  Margins.BottomInset = 18;
  ScaleUpDownBits = 1 | 16;
}

void TMismPrincParamPlot::BuildContent() {
  PrincipleModeA = MismatchStrings.PrincipleMode;
  Content = MismPrincParamContent(MismatchStrings);
}

void TMismIVStringPlot::BuildContent() { Content = MismIVStringsContent(MismatchStrings); }

void TMismIVArrayPlot::BuildContent() { Content = MismIVArrayContent(MismatchStrings); }

// Top 10 mm, the frame the page's height less 18 mm; left 12 mm, the frame the page's width less 15 mm.
TStringsDistribPlot::TStringsDistribPlot(const TMismatchStrings& aStudy) : TMismPlot(aStudy) {
  Margins = {12, 8, 15, 18};
}

void TStringsDistribPlot::BuildContent() { Content = MismDistribContent(MismatchStrings); }

void TMismParametricPlot::BuildContent() {
  static const std::vector<TMismParamSeries> kNone;
  Content = MismParametricContent(MismatchStrings, MismatchStrings.MismModeCurve, Series != nullptr ? *Series : kNone);
}

}  // namespace tarvik
