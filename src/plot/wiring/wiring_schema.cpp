#include "plot/wiring/wiring_schema.h"

#include <algorithm>
#include <cmath>

#include "project/losses/wiring_resistance.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

constexpr uint32_t kSchemaBlack = 0x000000, kSchemaBlue = 0xFF0000, kSchemaFuchsia = 0xFF00FF,
                   kSchemaLime = 0x00FF00, kSchemaRed = 0x0000FF;

// The counts of a sketch are rounded as the dialog rounds the groups: a half to the even neighbour.
int32_t SchemaRound(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

struct TSchemaDraw {
  TCurveSetContent& C;
  int Number = 1;
  void Line(double x1, double y1, double x2, double y2, TContentLine aLine, uint32_t aColor) {
    TContentChannel ch;
    ch.Number = Number++;
    ch.Line = aLine;
    ch.Color = aColor;
    ch.Points = {{x1, y1}, {x2, y2}};
    C.Channels.push_back(std::move(ch));
  }
  void Poly(std::vector<TContentPoint> aPoints, TContentLine aLine, uint32_t aColor) {
    TContentChannel ch;
    ch.Number = Number++;
    ch.Line = aLine;
    ch.Color = aColor;
    ch.Points = std::move(aPoints);
    C.Channels.push_back(std::move(ch));
  }
  void Rect(double x1, double y1, double x2, double y2, TContentLine aLine, uint32_t aColor) {
    Poly({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}, aLine, aColor);
  }
  void Text(const std::string& aText, double x, double y, int aPosHor) {
    TContentText t;
    t.Text = aText;
    t.At = {x, y};
    t.PosHor = aPosHor;
    C.Texts.push_back(std::move(t));
  }
  // A diode standing upright (current downwards) centred on (x, y): a triangle of 3 x 3, its bar below, leads of
  // aLead above and below.
  void Diode(double x, double y, double aLead) {
    Poly({{x - 1.5, y + 1.5}, {x + 1.5, y + 1.5}, {x, y - 1.5}, {x - 1.5, y + 1.5}}, TContentLine::clSingle,
         kSchemaBlack);
    Line(x - 1.5, y - 1.5, x + 1.5, y - 1.5, TContentLine::clSingle, kSchemaBlack);
    Line(x, y + 1.5, x, y + 1.5 + aLead, TContentLine::clSingle, kSchemaBlack);
    Line(x, y - 1.5, x, y - 1.5 - aLead, TContentLine::clSingle, kSchemaBlack);
  }
  // A switch along a horizontal wire at level y, its gap of aLength centred on x, open upwards.
  void Switch(double x, double y, double aLength, uint32_t aColor) {
    Line(x - aLength / 2, y, x + aLength / 2 - 0.5, y + aLength / 3, TContentLine::clSingle, kSchemaBlack);
    Line(x + aLength / 2, y, x + aLength / 2, y + 1, TContentLine::clSingle, aColor);
  }
  // An inverter (15 x 19.5) centred on (x, y): its box, the diagonal, the DC sign above it and the AC sign below.
  void Inverter(double x, double y) {
    Rect(x - 7.5, y + 9.75, x + 7.5, y - 9.75, TContentLine::clDouble, kSchemaBlack);
    Line(x - 7.5, y - 9.75, x + 7.5, y + 9.75, TContentLine::clSingle, kSchemaBlack);
    Line(x - 5.5, y + 6.5, x - 1.5, y + 6.5, TContentLine::clSingle, kSchemaBlack);
    Line(x - 5.5, y + 5, x - 1.5, y + 5, TContentLine::clSingle, kSchemaBlack);
    std::vector<TContentPoint> wave;
    for (int k = 0; k <= 8; ++k)
      wave.push_back({x + 1.5 + 0.5 * k, y - 6 + 1.2 * std::sin(k * 3.14159265358979 / 4)});
    Poly(std::move(wave), TContentLine::clSingle, kSchemaBlack);
  }
  // A column of n module symbols centred on x between the wire levels +y and -y; with more than six modules in
  // series the third is a dotted line (modules left out).
  void Modules(double x, double y, int32_t aNModSerie, TContentLine aLead) {
    const int32_t n = std::min<int32_t>(6, aNModSerie);
    double above = y;
    for (int32_t k = n; k >= 1; --k) {
      const double yc = 12 * (k - (n + 1) / 2.0);
      if (aNModSerie > 6 && k == 3) {
        // From the module above it down past its own place: the modules left out.
        Line(x, yc + 12 - 4.2, x, yc - 6, TContentLine::clDottedN, kSchemaBlue);
        above = yc - 6;
        continue;
      }
      Line(x, above, x, yc + 4.2, aLead, kSchemaBlack);
      Rect(x - 3, yc + 4.2, x + 3, yc - 4.2, TContentLine::clDouble, kSchemaBlack);
      above = yc - 4.2;
    }
    Line(x, above, x, -y, aLead, kSchemaBlack);
  }
};

}  // namespace

TWiringSchema WiringSchemaContent(const TWiringResistance& aWiring, const TWiringSchemaInputs& aIn, double aXMax) {
  TWiringSchema out;
  TCurveSetContent& c = out.Content;
  c.AxisX.ValMin = 0;
  c.AxisX.ValMax = std::max(aXMax, kWiringSchemaMinXMax);
  c.AxisX.Fixed = true;
  c.AxisX.MainDiv = c.AxisX.ValMax;
  c.AxisY.ValMin = -50;
  c.AxisY.ValMax = 50;
  c.AxisY.Fixed = true;
  c.AxisY.MainDiv = 100;
  const int32_t strings = std::max(aIn.NStringCh, 1);
  const int32_t groups = std::max<int32_t>(aWiring.NGroupP, 1);
  std::string title = aWiring.TypeLayout == 2
                          ? std::to_string(groups) + " groups of " +
                                std::to_string(SchemaRound(static_cast<double>(strings) / groups)) +
                                " parallel strings"
                          : std::to_string(strings) + " parallel strings";
  out.NInvEff = 1;
  if (aWiring.NMPPTEff > 1) {
    if (aIn.SystemType == stGrid) {
      std::string inverters = std::to_string(aIn.NInverter) + " inverters";
      out.NInvEff = aIn.NInverter;
      const int32_t perInv = std::max(aIn.InverterNbMPPT, 1);
      if (perInv > 1) {
        const int32_t n = aIn.UsesMultiMPPT ? aIn.NInvMPPT : aIn.NInverter * perInv;
        const int32_t b = (n + perInv - 1) / perInv;
        out.NInvEff = b;
        inverters = std::to_string(n) + " MPPT inputs (" + std::to_string(b) +
                    (n == b * perInv ? " inverters)" : " concerned inverters)");
      }
      title += " on " + inverters;
    } else {
      title += " with " + std::to_string(aIn.NInverter) + " converters";
    }
  }
  c.TitleLines.push_back(title);
  TSchemaDraw d{c};
  // The main circuits' levels.
  const int32_t mains = std::max<int32_t>(aWiring.NMPPTEff, 1);
  const double ys[3] = {mains == 1 ? 0.0 : mains == 2 ? 12.5 : 25.0, mains == 2 ? -12.5 : 0.0, -25.0};
  const double y1 = ys[0];
  double mainRight = 128;
  if (aWiring.TypeLayout != 2) {
    d.Rect(112, y1 + 8, 128, y1 - 8, TContentLine::clDouble, kSchemaBlack);
    d.Diode(120, y1 + 4, 3);
    d.Line(112, y1, 128, y1, TContentLine::clDottedN, kSchemaBlack);
    const int32_t m = std::min<int32_t>(6, strings);
    for (int32_t i = 1; i <= m; ++i) {
      const double x = 12.0 * i, y = 50 - 2.0 * i;
      // The strings left out stand for themselves as one dotted column, wired as the others.
      if (strings > 6 && i == 5) d.Line(x, y, x, -y, TContentLine::clDottedN, kSchemaBlue);
      else d.Modules(x, y, aIn.NModSerie, TContentLine::clSingle);
      const double entry = 120 - 2 * (i - m / 2.0 - 0.5);
      d.Line(x, y, entry, y, TContentLine::clSingle, kSchemaBlue);
      d.Line(x, -y, entry, -y, TContentLine::clSingle, kSchemaBlue);
      d.Line(entry, y, entry, y1 + 8, TContentLine::clSingle, kSchemaBlue);
      d.Line(entry, -y, entry, y1 - 8, TContentLine::clSingle, kSchemaBlue);
    }
  } else {
    const int32_t s = std::min<int32_t>(5, SchemaRound(static_cast<double>(strings) / groups));
    d.Rect(122, y1 + 8, 138, y1 - 8, TContentLine::clDouble, kSchemaBlack);
    mainRight = 138;
    for (int g = 1; g <= 2; ++g) {
      const double xg = g == 1 ? 30 : 90;
      d.Rect(xg - 4, 44, xg + 4, 36, TContentLine::clDouble, kSchemaBlack);
      d.Rect(xg - 4, -36, xg + 4, -44, TContentLine::clDouble, kSchemaBlack);
      d.Diode(xg, 40, 2);
      for (int32_t j = 1; j <= s; ++j) {
        const double x = xg + 10.0 * (j - 3);
        const double level = j == 1 || j == 5 ? 44 - 8.0 / 3 : j == 2 || j == 4 ? 36 + 8.0 / 3 : 36;
        const double boxX = j <= 2 ? xg - 4 : j == 3 ? xg : xg + 4;
        d.Modules(x, level, aIn.NModSerie, TContentLine::clDouble);
        d.Line(x, level, boxX, level, TContentLine::clSingle, kSchemaBlue);
        d.Line(x, -level, boxX, -level, TContentLine::clSingle, kSchemaBlue);
      }
      const double entry = 130 - 2 * (g - 1.5), level = 50 - 2.0 * (g - 1);
      d.Line(xg, 44, xg, level, TContentLine::clDouble, kSchemaFuchsia);
      d.Line(xg, level, entry, level, TContentLine::clDouble, kSchemaFuchsia);
      d.Line(entry, level, entry, y1 + 8, TContentLine::clDouble, kSchemaFuchsia);
      d.Line(xg, -44, xg, -level, TContentLine::clDouble, kSchemaFuchsia);
      d.Line(xg, -level, entry, -level, TContentLine::clDouble, kSchemaFuchsia);
      d.Line(entry, -level, entry, y1 - 8, TContentLine::clDouble, kSchemaFuchsia);
    }
  }
  if (aIn.SystemType == stGrid) {
    for (int32_t i = 1; i <= std::min<int32_t>(3, out.NInvEff); ++i) {
      const double yi = ys[i - 1];
      d.Inverter(190, yi);
      const double from = i == 1 ? mainRight : mainRight + 30;
      // The main circuit is drawn triple; the other inverters' wires dotted (there is no dotted triple line).
      const TContentLine fmt = i == 1 ? TContentLine::clTriple : TContentLine::clDottedN;
      d.Line(from, yi + 4, 182.5, yi + 4, fmt, kSchemaLime);
      d.Line(from, yi - 4, 182.5, yi - 4, fmt, kSchemaLime);
    }
  } else if (aIn.SystemType == stBattery) {
    // The battery in perspective (25 x 18.75 in front) with its two terminals on top.
    const double bx = 170, by = -28.125, top = by + 9.375, terminal = top + 3;
    d.Rect(bx - 12.5, top, bx + 12.5, by - 9.375, TContentLine::clDouble, kSchemaBlack);
    d.Poly({{bx - 12.5, top}, {bx - 9.5, top + 2}, {bx + 15.5, top + 2}, {bx + 15.5, by - 7.375}, {bx + 12.5, by - 9.375}},
           TContentLine::clDouble, kSchemaBlack);
    d.Line(bx + 12.5, top, bx + 15.5, top + 2, TContentLine::clDouble, kSchemaBlack);
    for (const double tx : {165.625, 180.625}) d.Rect(tx - 1, terminal, tx + 1, top + 1, TContentLine::clDouble, kSchemaRed);
    d.Text(T("Battery", toCapital), bx, by, 1);
    // The negative wire straight to the battery.
    d.Poly({{mainRight, y1 - 4}, {165.625, y1 - 4}, {165.625, terminal}}, TContentLine::clTriple, kSchemaLime);
    // The fuse between the battery and the controller, its upper lead reaching the switches' level.
    const double fx = 180.625, level = 25;
    d.Rect(fx - 2, 5, fx + 2, -5, TContentLine::clDouble, kSchemaBlack);
    d.Line(fx, 5, fx, level, TContentLine::clTriple, kSchemaLime);
    d.Line(fx, -5, fx, terminal, TContentLine::clTriple, kSchemaLime);
    d.Text(T("Fuse", toCapital), fx + 4, 0, 0);
    // The controller: a dotted double box around its two switches.
    d.Rect(fx - 16, level + 7.5, fx + 16, level - 7.5, TContentLine::clDottedN, kSchemaBlack);
    d.Rect(fx - 15.5, level + 7, fx + 15.5, level - 7, TContentLine::clDottedN, kSchemaBlack);
    d.Text(T("Controller", toCapital), fx, 35.5, 1);
    // The positive wire up to the charge switch, the load switch out to the user.
    const double right = c.AxisX.ValMax;
    d.Poly({{mainRight, y1 + 4}, {148.625, y1 + 4}, {148.625, level}, {172.625 - 3, level}}, TContentLine::clTriple,
           kSchemaLime);
    d.Switch(172.625, level, 6, kSchemaLime);
    d.Line(172.625 + 3, level, 188.625 - 3, level, TContentLine::clTriple, kSchemaLime);
    d.Switch(188.625, level, 6, kSchemaBlack);
    d.Line(188.625 + 3, level, right, level, TContentLine::clDouble, kSchemaBlack);
    d.Text(T("User", toCapital), right - 0.5, level + 4, 2);
  }
  return out;
}

void TWiringPlot::SetSketch(const TWiringResistance* aWiring, const TWiringSchemaInputs& aInputs) {
  fWiring = aWiring;
  fInputs = aInputs;
  Build();
}

void TWiringPlot::Build() {
  if (fWiring != nullptr) Content = WiringSchemaContent(*fWiring, fInputs, fXMax).Content;
}

void TWiringPlot::Paint() {
  // A sketch, not a graph: the axes show no graduations and no values.
  for (int pass = 0; pass < 2; ++pass) {
    for (TPlotAxe* a : {AxeX, AxeY})
      if (a != nullptr) {
        a->GradSide.fill(tGradSide::gsNone);
        a->LabelSide.fill(tLabelSide::lsNone);
      }
    TCurveSetPlot::Paint();
    if (!Canvas || AxeX == nullptr || AxeY == nullptr) return;
    // The x range that gives the frame's millimetres per unit on x the same as on y (100 units high).
    const double h = AxeY->ObjUp - AxeY->ObjLow, w = AxeX->ObjUp - AxeX->ObjLow;
    if (!(h > 1e-9) || !(w > 1e-9)) return;
    const double xMax = std::max(100 * w / h, kWiringSchemaMinXMax);
    if (std::fabs(xMax - fXMax) < 0.01) return;
    // The first paint on a canvas of other proportions: drawn again over the range that fits it.
    fXMax = xMax;
    Build();
  }
}

}  // namespace tarvik
