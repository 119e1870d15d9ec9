#include "plot/wiring/wiring_schema.h"

#include <algorithm>
#include <cmath>

#include "project/losses/wiring_resistance.h"

namespace tarvik {

namespace {

constexpr uint32_t kSchemaBlack = 0x000000, kSchemaBlue = 0xFF0000, kSchemaFuchsia = 0xFF00FF,
                   kSchemaLime = 0x00FF00;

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
  void Rect(double x1, double y1, double x2, double y2, TContentLine aLine, uint32_t aColor) {
    TContentChannel ch;
    ch.Number = Number++;
    ch.Line = aLine;
    ch.Color = aColor;
    ch.Points = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    C.Channels.push_back(std::move(ch));
  }
  // A column of n module symbols centred on x between the wire levels +y and -y; with more than six modules in
  // series the third is a dotted line (modules left out).
  void Modules(double x, double y, int32_t aNModSerie, TContentLine aLead) {
    const int32_t n = std::min<int32_t>(6, aNModSerie);
    double above = y;
    for (int32_t k = n; k >= 1; --k) {
      const double yc = 12 * (k - (n + 1) / 2.0);
      if (aNModSerie > 6 && k == 3) {
        Line(x, yc + 6, x, yc - 6, TContentLine::clDottedN, kSchemaBlue);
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

TWiringSchema WiringSchemaContent(const TWiringResistance& aWiring, const TWiringSchemaInputs& aIn) {
  TWiringSchema out;
  TCurveSetContent& c = out.Content;
  c.AxisX.ValMin = 0;
  c.AxisX.ValMax = 204.5;
  c.AxisX.Fixed = true;
  c.AxisX.MainDiv = 204.5;
  c.AxisY.ValMin = -50;
  c.AxisY.ValMax = 50;
  c.AxisY.Fixed = true;
  c.AxisY.MainDiv = 100;
  const int32_t strings = std::max(aIn.NStringCh, 1);
  const int32_t groups = std::max<int32_t>(aWiring.NGroupP, 1);
  std::string title = aWiring.TypeLayout == 2
                          ? std::to_string(groups) + " groups of " +
                                std::to_string(static_cast<int32_t>(std::lround(static_cast<double>(strings) / groups))) +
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
    d.Line(112, y1, 128, y1, TContentLine::clDottedN, kSchemaBlack);
    const int32_t m = std::min<int32_t>(6, strings);
    for (int32_t i = 1; i <= m; ++i) {
      const double x = 12.0 * i, y = 50 - 2.0 * i;
      if (strings > 6 && i == 5) {
        d.Line(x, y, x, -y, TContentLine::clDottedN, kSchemaBlue);
        continue;
      }
      d.Modules(x, y, aIn.NModSerie, TContentLine::clSingle);
      const double entry = 120 - 2 * (i - m / 2.0 - 0.5);
      d.Line(x, y, entry, y, TContentLine::clSingle, kSchemaBlue);
      d.Line(x, -y, entry, -y, TContentLine::clSingle, kSchemaBlue);
      d.Line(entry, y, entry, y1 + 8, TContentLine::clSingle, kSchemaBlue);
      d.Line(entry, -y, entry, y1 - 8, TContentLine::clSingle, kSchemaBlue);
    }
  } else {
    const int32_t s = std::min<int32_t>(5, static_cast<int32_t>(std::lround(static_cast<double>(strings) / groups)));
    d.Rect(122, y1 + 8, 138, y1 - 8, TContentLine::clDouble, kSchemaBlack);
    mainRight = 138;
    for (int g = 1; g <= 2; ++g) {
      const double xg = g == 1 ? 30 : 90;
      d.Rect(xg - 4, 44, xg + 4, 36, TContentLine::clDouble, kSchemaBlack);
      d.Rect(xg - 4, -36, xg + 4, -44, TContentLine::clDouble, kSchemaBlack);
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
      d.Rect(182.5, yi + 9.75, 197.5, yi - 9.75, TContentLine::clDouble, kSchemaBlack);
      d.Line(182.5, yi - 9.75, 197.5, yi + 9.75, TContentLine::clSingle, kSchemaBlack);
      const double from = i == 1 ? mainRight : mainRight + 30;
      const TContentLine fmt = i == 1 ? TContentLine::clDouble : TContentLine::clDottedN;
      d.Line(from, yi + 4, 182.5, yi + 4, fmt, kSchemaLime);
      d.Line(from, yi - 4, 182.5, yi - 4, fmt, kSchemaLime);
    }
  }
  return out;
}

}  // namespace tarvik
