// The module characteristic plot (families of I-V and P-V curves, efficiency against irradiance or temperature,
// the relative efficiencies at low light) and the model page's plot, built from three drawers that write one curve
// or the table into the content: DrawsIVCurve, EfficacitePMax and RelativeEfficTable, steered by option words.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/pv_module_report.h"
#include "components/pv_module/sandia_module.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr bool IVPlotBit(uint32_t aWord, int aBit) { return ((aWord >> aBit) & 1u) != 0; }
constexpr uint32_t IVPlotBits(std::initializer_list<int> aBits) {
  uint32_t w = 0;
  for (int b : aBits) w |= 1u << b;
  return w;
}

std::string IVPlotU(tUnitIdent u) { return TUnits::UName(u); }

// Channel colours of the plot engine's screen palette, by channel 1..5 ($BBGGRR).
constexpr uint32_t kIVPlotDotGreen = 0x004000;

// "Key = " as the plot's texts write it.
std::string IVPlotKeyEq(std::string_view key) { return T(key, toCapital | toEqualAfter); }
std::string IVPlotIrradText(double g) { return IVPlotKeyEq("IncidentIrrad") + ReStr(g, 0, 0) + " " + IVPlotU(uiW_m2); }
std::string IVPlotTempText(double t) { return IVPlotKeyEq("CellsTemp") + ReStr(t, 0, 0) + " " + IVPlotU(uiDegC); }
std::string IVPlotPmppText(double p) { return IVPlotKeyEq("Pmpp") + ReStr(p, 0, 1) + " " + IVPlotU(uiW); }
std::string IVPlotRsText(double r) { return IVPlotKeyEq("SerieRes") + ReStr(r, 0, 3) + " " + IVPlotU(uiOhm); }
std::string IVPlotRshText(double r) { return IVPlotKeyEq("ShuntRes") + ReStr(r, 0, 0) + " " + IVPlotU(uiOhm); }
std::string IVPlotAmbientText(double tAmb, double u) {
  return IVPlotKeyEq("T_Amb") + ReStr(tAmb, 0, 0) + " " + IVPlotU(uiDegC) + ", " + IVPlotKeyEq("U_Value") +
         ReStr(u, 0, 0) + " " + IVPlotU(uiW_m2K);
}

// The line of a line-style number as the plot engine maps it: 1 double, 3, 4, 7 and 8 dotted, 5 and 11 short
// dash-dot, 6 and 12 long dash-dot, any other single.
TContentLine IVPlotLineOfStyle(int aStyle) {
  switch (aStyle) {
    case 1: return TContentLine::clDouble;
    case 3: case 4: case 7: case 8: return TContentLine::clDottedN;
    case 5: case 11: return TContentLine::clDotLineS;
    case 6: case 12: return TContentLine::clDotLineM;
    default: return TContentLine::clSingle;
  }
}

// A new curve of the family: its channel number, line, point symbol and colour.
TContentChannel& IVPlotAddCurve(std::vector<TContentChannel>& bChannels, int aNumber, TContentLine aLine,
                                int aPointStyle, uint32_t aColor) {
  TContentChannel& ch = bChannels.emplace_back();
  ch.Number = aNumber;
  ch.Line = aLine;
  ch.PointStyle = aPointStyle;
  ch.Color = aColor;
  return ch;
}

// The module's efficiency at its maximum power point, % of the irradiance on its area, at spectral factor aS
// with the model the module is set to.
double IVPlotEffic(TPVModule& m, double g, double t, double aS = 1) {
  const double area = m.ModuleAreaEff();
  if (g < 1e-9 || area < 1e-9) return 0;
  return m.PMaxPV(g, t, aS, 1e-5) * 100 / (g * area);
}

// The Sandia model's spectral factor at an irradiance: 1, or with the module's air-mass option its factor at the
// air mass estimated from the irradiance.
double IVPlotSandiaSpectral(const TPVModule& m, double g) {
  if (!m.SandiaModule || !m.CalculBit(kPVMPlotOption)) return 1.0;
  return m.SandiaModule->FSpectralCorr_Sandia(AirMassFromGIncid(g), m.SandiaAMCorr);
}

// A curve title: the channel's legend entry, or one more legend-only entry when the channel has one already.
void IVPlotTitle(TCurveSetContent& plot, size_t aChannel, std::string aText) {
  TContentChannel& ch = plot.Channels[aChannel];
  if (ch.Title.empty()) {
    ch.Title = std::move(aText);
    return;
  }
  TContentChannel legend;
  legend.Number = ch.Number;
  legend.Title = std::move(aText);
  legend.Line = ch.Line;
  legend.PointStyle = ch.PointStyle;
  legend.Color = ch.Color;
  legend.LegendWhenEmpty = true;
  plot.Channels.push_back(std::move(legend));
}

}  // namespace

uint32_t PVModuleIVPlotOptions(int aPlotType, int aParamType, bool aTempIrrad) {
  if (aPlotType == 3 && aTempIrrad) return IVPlotBits({18, 29, 30});
  switch (aPlotType) {
    case 1:
      switch (aParamType) {
        case 1: return aTempIrrad ? IVPlotBits({0, 1, 7, 22}) : IVPlotBits({0, 1, 4, 8});
        case 2: return IVPlotBits({0, 5, 10});
        case 3: return IVPlotBits({0, 9, 13, 16});
        default: return IVPlotBits({0, 9, 12, 17});
      }
    case 2:
      switch (aParamType) {
        case 1: return aTempIrrad ? IVPlotBits({0, 1, 11, 22, 31}) : IVPlotBits({0, 1, 6, 8, 31});
        case 2: return IVPlotBits({0, 5, 10, 31});
        case 3: return IVPlotBits({0, 9, 13, 16, 31});
        default: return IVPlotBits({0, 9, 12, 17, 31});
      }
    case 3:
      switch (aParamType) {
        case 1: return 0;
        case 2: return IVPlotBits({10, 30});
        case 3: return IVPlotBits({9, 13, 16, 30});
        default: return IVPlotBits({8, 12, 17, 30});
      }
    case 4:
      switch (aParamType) {
        case 1: return IVPlotBits({6, 31});
        case 2: return 0;
        case 3: return IVPlotBits({9, 13, 16, 31});
        default: return IVPlotBits({5, 12, 17, 31});
      }
    default: return 0;
  }
}

size_t DrawsIVCurve(TCurveSetContent& plot, TPVModule& m, TPVModuleIVPlotState& st, int aNoChannel,
                    uint32_t aOptions, int aNoStyleLigne, uint32_t aColor) {
  const bool sandia = m.UsesSandiaModel();
  m.SetCalculBit(kPVMUsesSandia, false);
  const bool power = IVPlotBit(aOptions, 31);
  const double g = st.GIncid, t = st.TempM;
  const int nPts = std::max(st.Settings.NPoints, 4);
  TProfile prf(3, nPts);
  // The curve from short circuit (or from its reverse segment) to open circuit, of the whole module; it also
  // leaves the maximum power point in the module's results.
  m.SetIV_Profile(g, t, 1, prf, IVPlotBit(aOptions, 14), false, plot.AxisX.ValMin, plot.AxisY.ValMax,
                  "PVModuleIVPlot");
  const size_t index = plot.Channels.size();
  {
    TContentChannel& ch = IVPlotAddCurve(plot.Channels, aNoChannel, IVPlotLineOfStyle(aNoStyleLigne), 1, aColor);
    ch.Points.reserve(static_cast<size_t>(prf.NPtsEff));
    for (int32_t k = 1; k <= prf.NPtsEff; ++k)
      ch.Points.push_back({prf.P(k).X, power ? prf.P(k).X * prf.P(k).Y : prf.P(k).Y});
  }
  const double pMax = m.PMax;
  const TContentPoint mpp{m.VMax, power ? m.PMax : m.IMax};
  if (IVPlotBit(aOptions, 0)) plot.Marks.push_back({mpp, 21, 2, st.RayonPt, aColor});
  if (IVPlotBit(aOptions, 1))
    plot.Texts.push_back({ReStr(pMax, 0, 1) + " " + IVPlotU(uiW), mpp, -st.RayonPt, st.RayonPt + 2.5});
  const std::string maxPower = IVPlotKeyEq("MaxPower") + ReStr(pMax, 0, 1) + " " + IVPlotU(uiW);
  if (IVPlotBit(aOptions, 2)) plot.ColumnLines.push_back(maxPower);
  if (IVPlotBit(aOptions, 3)) IVPlotTitle(plot, index, maxPower);
  // On-curve texts 3 mm above the curve at 20 % (or 15 %) of the voltage axis.
  auto onCurve = [&](double aShare, std::string aText) {
    const double v = aShare * (plot.AxisX.ValMax - plot.AxisX.ValMin);
    plot.Texts.push_back({std::move(aText), {v, m.CaractI(g, t, v, 1, 1e-6)}, 0, 3});
  };
  if (IVPlotBit(aOptions, 4)) onCurve(0.2, IVPlotIrradText(g));
  if (IVPlotBit(aOptions, 7))
    onCurve(0.15, ReStr(g, 0, 0) + " " + IVPlotU(uiW_m2) + ", " + ReStr(t, 0, 0) + " " + IVPlotU(uiDegC));
  if (IVPlotBit(aOptions, 5)) plot.ColumnLines.push_back(IVPlotIrradText(g));
  if (IVPlotBit(aOptions, 8)) plot.ColumnLines.push_back(IVPlotTempText(t));
  if (IVPlotBit(aOptions, 9)) plot.ColumnLines.push_back(IVPlotTempText(t) + ", " + IVPlotIrradText(g));
  // The ambient note stands at the top right, where the text column begins.
  if (IVPlotBit(aOptions, 22)) plot.ColumnLines.push_back(IVPlotAmbientText(st.Settings.Param1, st.Settings.Param2));
  if (IVPlotBit(aOptions, 6)) IVPlotTitle(plot, index, IVPlotIrradText(g));
  if (IVPlotBit(aOptions, 10)) IVPlotTitle(plot, index, IVPlotTempText(t) + ", " + IVPlotPmppText(pMax));
  if (IVPlotBit(aOptions, 11))
    IVPlotTitle(plot, index,
                IVPlotKeyEq("Irrad_Short") + ReStr(g, 0, 0) + " " + IVPlotU(uiW_m2) + ", " +
                    IVPlotKeyEq("Temper_short") + ReStr(t, 0, 0) + " " + IVPlotU(uiDegC));
  if (IVPlotBit(aOptions, 12)) plot.ColumnLines.push_back(IVPlotRsText(m.Rserie));
  if (IVPlotBit(aOptions, 16)) plot.ColumnLines.push_back(IVPlotRshText(m.Rshunt));
  if (IVPlotBit(aOptions, 13)) IVPlotTitle(plot, index, IVPlotRsText(m.Rserie) + ", " + IVPlotPmppText(pMax));
  if (IVPlotBit(aOptions, 17)) IVPlotTitle(plot, index, IVPlotRshText(m.Rshunt) + ", " + IVPlotPmppText(pMax));
  if (IVPlotBit(aOptions, 20))
    plot.ColumnLines.push_back(IVPlotKeyEq("Voc") + ReStr(m.Voc, 0, 2) + " " + IVPlotU(uiV) + ", " +
                               IVPlotKeyEq("Isc") + ReStr(m.ISC, 0, 2) + " " + IVPlotU(uiA));
  if (IVPlotBit(aOptions, 21))
    plot.ColumnLines.push_back(IVPlotKeyEq("Vmax") + ReStr(m.VMax, 0, 2) + " " + IVPlotU(uiV) + ", " +
                               IVPlotKeyEq("Imax") + ReStr(m.IMax, 0, 2) + " " + IVPlotU(uiA));
  // (Bit 31's line at zero voltage lies on the frame's left side: the voltage axis starts at 0.)
  if (IVPlotBit(aOptions, 24) && m.SandiaModule) {
    // The Sandia model's curve at the same conditions (channel + 5, dash-dot) and its five characteristic points
    // (open circles).
    const TSandiaPanneauPV& sm = *m.SandiaModule;
    const double s = IVPlotSandiaSpectral(m, g);
    m.SetCalculBit(kPVMUsesSandia, true);
    TProfile sp(3, nPts);
    m.SetIV_Profile(g, t, s, sp, IVPlotBit(aOptions, 14), false, plot.AxisX.ValMin, plot.AxisY.ValMax,
                    "PVModuleIVPlot");
    m.SetCalculBit(kPVMUsesSandia, false);
    TContentChannel& ch = IVPlotAddCurve(plot.Channels, aNoChannel + 5, TContentLine::clDotLineM, 1, aColor);
    for (int32_t k = 1; k <= sp.NPtsEff; ++k)
      ch.Points.push_back({sp.P(k).X, power ? sp.P(k).X * sp.P(k).Y : sp.P(k).Y});
    const double voc = sm.Voc_Sandia(g, t, s), vmp = sm.Vmp_Sandia(g, t, s);
    const TContentPoint pts[] = {{0, sm.Isc_Sandia(g, t, s)},
                                 {voc, 0},
                                 {vmp, sm.Imp_Sandia(g, t, s)},
                                 {vmp / 2, sm.Ix_Sandia(g, t, s)},
                                 {(voc + vmp) / 2, sm.Ixx_Sandia(g, t, s)}};
    for (const TContentPoint& q : pts)
      plot.Marks.push_back({{q.X, power ? q.X * q.Y : q.Y}, 11, 2, 0.7 * st.RayonPt, aColor});
  }
  m.SetCalculBit(kPVMUsesSandia, sandia);
  return index;
}

size_t EfficacitePMax(TCurveSetContent& plot, TPVModule& m, TPVModuleIVPlotState& st, int aNoChannel,
                      uint32_t aOptions, int aNoStyleLigne, uint32_t aColor) {
  const bool sandia = m.UsesSandiaModel();
  m.SetCalculBit(kPVMUsesSandia, false);
  const TPVModuleIVPlotSettings& set = st.Settings;
  const bool relative = IVPlotBit(aOptions, 24);
  const double d = (plot.AxisX.ValMax - plot.AxisX.ValMin) / 50;
  // The sweep from d to 50 d: the irradiance (bit 30) or the cell temperature (bit 31) is the abscissa; bit 29
  // takes each point's cell temperature from the thermal balance.
  auto sweep = [&](TContentChannel& ch, double aRef, bool aSandia) {
    for (int k = 1; k <= 50; ++k) {
      const double x = k * d;
      if (IVPlotBit(aOptions, 30)) st.GIncid = x;
      if (IVPlotBit(aOptions, 31)) st.TempM = x;
      if (IVPlotBit(aOptions, 29)) st.TempM = m.TempModule(st.GIncid, set.Param1, set.Param2, 0, 0);
      double y = IVPlotEffic(m, st.GIncid, st.TempM, aSandia ? IVPlotSandiaSpectral(m, st.GIncid) : 1.0);
      if (relative) y = aRef > 1e-9 ? (y / aRef - 1) * 100 : 0.0;
      ch.Points.push_back({x, y});
    }
  };
  const double r = IVPlotEffic(m, 1000, st.TempM);
  const size_t index = plot.Channels.size();
  {
    TContentChannel& ch = IVPlotAddCurve(plot.Channels, aNoChannel, IVPlotLineOfStyle(aNoStyleLigne), 3, aColor);
    ch.Points.reserve(50);
    const double tBefore = st.TempM;
    sweep(ch, r, false);
    if (relative) {
      // The extras read the curve just drawn, at the temperature it was referred to.
      const double tRel = tBefore;
      auto rel = [&](double g) { return r > 1e-9 ? (IVPlotEffic(m, g, tRel) / r - 1) * 100 : 0.0; };
      if (IVPlotBit(aOptions, 25)) plot.Straights.push_back({0, 0, TContentLine::clDottedN, 0x000000});
      if (IVPlotBit(aOptions, 26) && !IVPlotBit(aOptions, 27))
        plot.Marks.push_back({{200, rel(200)}, 21, 2, 1, kIVPlotDotGreen});
      if (IVPlotBit(aOptions, 27))
        for (double g : {200.0, 400.0, 600.0, 800.0, 1000.0}) plot.Marks.push_back({{g, rel(g)}, 21, 2, 1, kIVPlotDotGreen});
      if (IVPlotBit(aOptions, 28)) RelativeEfficTable(plot, m, st, 1, tRel);
    }
  }
  if (sandia && m.SandiaModule) {
    // The same sweep with the Sandia model, its own reference at 1000 W/m².
    m.SetCalculBit(kPVMUsesSandia, true);
    const double rS = IVPlotEffic(m, 1000, st.TempM, IVPlotSandiaSpectral(m, 1000));
    WriteLogMsg("lEffRef (Sandia) = " + ReStr(rS, 0, 3), "TPVModulePlot", "EfficacitePMax", ltNorm);
    TContentChannel& ch = IVPlotAddCurve(plot.Channels, aNoChannel + 5, TContentLine::clSingle, 3, aColor);
    sweep(ch, rS, true);
    m.SetCalculBit(kPVMUsesSandia, false);
  }
  // Written after the sweep: a swept quantity shows the value of the last point.
  const double g = st.GIncid, t = st.TempM;
  if (IVPlotBit(aOptions, 5)) plot.ColumnLines.push_back(IVPlotIrradText(g));
  if (IVPlotBit(aOptions, 8)) plot.ColumnLines.push_back(IVPlotTempText(t));
  if (IVPlotBit(aOptions, 9)) plot.ColumnLines.push_back(IVPlotTempText(t) + ", " + IVPlotIrradText(g));
  if (IVPlotBit(aOptions, 6)) IVPlotTitle(plot, index, IVPlotIrradText(g));
  if (IVPlotBit(aOptions, 10)) IVPlotTitle(plot, index, IVPlotTempText(t));
  if (IVPlotBit(aOptions, 12)) plot.ColumnLines.push_back(IVPlotRsText(m.Rserie));
  if (IVPlotBit(aOptions, 16)) plot.ColumnLines.push_back(IVPlotRshText(m.Rshunt));
  if (IVPlotBit(aOptions, 13)) IVPlotTitle(plot, index, IVPlotRsText(m.Rserie));
  if (IVPlotBit(aOptions, 17)) IVPlotTitle(plot, index, IVPlotRshText(m.Rshunt));
  if (IVPlotBit(aOptions, 18)) {
    plot.ColumnLines.push_back(T("RealisticRunningTemp", toCapital));
    plot.ColumnLines.push_back(IVPlotAmbientText(set.Param1, set.Param2));
  }
  m.SetCalculBit(kPVMUsesSandia, sandia);
  return index;
}

void RelativeEfficTable(TCurveSetContent& plot, TPVModule& m, const TPVModuleIVPlotState& st, int aOptions,
                        double aTemp) {
  const TPVModuleIVPlotSettings& set = st.Settings;
  if ((aOptions & 6) != 0) {
    plot.ColumnLines.push_back(T("RelativeEfficiency", toCapital));
    plot.ColumnLines.push_back(T((aOptions & 2) != 0 ? "WithRespectToSTC" : "WithRespectTo1000Wm2"));
  }
  const bool sandia = m.UsesSandiaModel();
  auto tempAt = [&](double g) { return set.TempIrrad ? m.TempModule(g, set.Param1, set.Param2, 0, 0) : aTemp; };
  const double tRef = tempAt(1000);
  m.SetCalculBit(kPVMUsesSandia, false);
  const double e = IVPlotEffic(m, 1000, tRef);
  // The Sandia model's column, beside the one-diode model's, when the reference line is written: headed "Tarvik"
  // 12 mm and "Sandia" 28 mm right of the rows, its values in blue at the second heading.
  constexpr uint32_t kSandiaBlue = 0xFF0000;
  bool sandiaColumn = false;
  double eS = 0;
  // The lines after the reference one stand 2 mm further right.
  double indent = 0;
  const auto addLine = [&](std::string aLine) {
    plot.ColumnLines.push_back(std::move(aLine));
    plot.ColumnIndentmm.resize(plot.ColumnLines.size(), 0.0);
    plot.ColumnIndentmm.back() = indent;
    return plot.ColumnLines.size() - 1;
  };
  if ((aOptions & 8) != 0) {
    std::string ref = "1000 " + IVPlotU(uiW_m2) + ",";
    if (set.TempIrrad)
      ref += T("Temp_Short", toCapital | toSpaceBefore | toEqualAfter) + ReStr(tRef, 0, 1) + IVPlotU(uiDegC) + ",";
    ref += T("Effic_Short", toCapital | toSpaceBefore | toEqualAfter) + ReStr(e, 0, 2) + " " + IVPlotU(uiPCent);
    const size_t refLine = addLine(ref);
    indent = 2;
    if (sandia && m.SandiaModule) {
      m.SetCalculBit(kPVMUsesSandia, true);
      eS = IVPlotEffic(m, 1000, tRef, IVPlotSandiaSpectral(m, 1000));
      m.SetCalculBit(kPVMUsesSandia, false);
      sandiaColumn = eS > 1e-9;
    }
    if (sandiaColumn) {
      const size_t heads = addLine("");
      plot.ColumnCells.push_back({heads, 12, "Tarvik", -1});
      plot.ColumnCells.push_back({heads, 28, "Sandia", kSandiaBlue});
    } else {
      // Half a line more under the reference line (the column's lines are 4 mm apart).
      plot.ColumnGapsAftermm.resize(refLine + 1, 0.0);
      plot.ColumnGapsAftermm[refLine] = 2;
    }
  }
  if ((aOptions & 1) != 0 && e > 1e-9) {
    for (double g : {800.0, 600.0, 400.0, 200.0}) {
      const double t = tempAt(g);
      const double rel = (IVPlotEffic(m, g, t) - e) * 100 / e;
      const std::string value = (rel > 1e-9 ? "+" : "") + ReStr(rel, 0, 1) + " " + IVPlotU(uiPCent);
      std::string row = ReStr(g, 0, 0) + " " + IVPlotU(uiW_m2) + ",  ";
      if (set.TempIrrad)
        row = ReStr(g, 0, 0) + " " + IVPlotU(uiW_m2) + ", " + IVPlotKeyEq("Temp_Short") + ReStr(t, 0, 1) +
              IVPlotU(uiDegC) + ", ";
      row += value;
      const size_t line = addLine(row);
      if (sandiaColumn) {
        m.SetCalculBit(kPVMUsesSandia, true);
        const double relS = (IVPlotEffic(m, g, t, IVPlotSandiaSpectral(m, g)) - eS) * 100 / eS;
        m.SetCalculBit(kPVMUsesSandia, false);
        plot.ColumnCells.push_back({line, 28, ReStr(relS, 0, 1) + " " + IVPlotU(uiPCent), kSandiaBlue});
      }
    }
  }
  m.SetCalculBit(kPVMUsesSandia, sandia);
}

TCurveSetContent PVModuleIVPlotContent(TPVModule& m, const TPVModuleIVPlotSettings& set, TPVModuleIVPlotState* bState) {
  TCurveSetContent plot;
  if (!set.ModelePlot) {
    const std::string manufModel = m.Commercial ? m.Commercial->Manuf_Model() : T("NotDefined");
    plot.TitleLines.push_back(AddColon(T("PVModule", toCapital)) + " " + manufModel);
  }

  // The plot changes the module for its curves and gives it back as it found it.
  const TPVModuleMppResults saved(m);
  const double savedRserie = m.Rserie, savedRshunt = m.Rshunt;
  // The scales come from the one-diode model even for a module that uses the Sandia model.
  const bool sandia = m.UsesSandiaModel();
  m.SetCalculBit(kPVMUsesSandia, false);

  TPVModuleIVPlotState st;
  st.Settings = set;
  const int kind = std::clamp(set.PlotType, 1, 5);
  const int param = std::clamp(set.ParamType, 1, 4);
  st.Settings.PlotType = kind;
  st.Settings.ParamType = param;
  double pMax = 0, pMin = 0;
  bool any = false;
  for (double p : set.ParamP) {
    if (std::abs(p) < 1e-9) continue;
    pMax = any ? std::max(pMax, p) : p;
    pMin = any ? std::min(pMin, p) : p;
    any = true;
  }
  // The reference conditions of the scales.
  const double gRef = param == 1 ? pMax : set.Param1;
  double tRef = param == 1 ? set.Param1 : param == 2 ? pMin : set.Param2;
  st.GIncid = gRef;
  st.TempM = tRef;
  auto axisTitle = [](std::string_view key, tUnitIdent u) {
    return T(key, toCapital | toSpaceAfter) + TUnits::UName(u, true);
  };
  plot.AxisX.ValMin = 0;
  plot.AxisY.ValMin = 0;
  if (kind == 1 || kind == 2) {
    const double voc = gRef > 0 ? m.CaractV(gRef, tRef, 0, 1, 1e-5) : 0.0;
    plot.AxisX.Title = axisTitle("Voltage", uiV);
    plot.AxisX.ValMax = voc * (param == 1 ? 1.05 : 1.0);
    if (kind == 1) {
      const double isc = gRef > 0 ? m.CaractI(gRef, tRef, 0, 1, 1e-6) : 0.0;
      plot.AxisY.Title = axisTitle("Current", uiA);
      plot.AxisY.ValMax = isc * (param == 1 ? 1.1 : 1.03);
    } else {
      plot.AxisY.Title = axisTitle("Power", uiW);
      plot.AxisY.ValMax = gRef > 0 ? m.PMaxPV(gRef, tRef, 1, 1e-5) * (param == 3 ? 1.2 : 1.05) : 0.0;
    }
  } else if (kind == 3) {
    // For one cell temperature per curve the scale is that of the coolest; otherwise the given one (for the
    // irradiance family, its cell temperature).
    const double t = param == 2 ? pMin : param == 1 ? set.Param1 : set.Param2;
    plot.AxisX.Title = axisTitle("IncidentGlobal", uiW_m2);
    plot.AxisX.ValMax = 1000;
    plot.AxisY.Title = axisTitle("EfficiencyAtPmax", uiPCent);
    plot.AxisY.ValMax = IVPlotEffic(m, 1000, param == 1 ? set.Param2 : t) * 1.05;
    st.GIncid = 1000;
    st.TempM = t;
  } else if (kind == 4) {
    const double g = param == 1 ? pMax : set.Param1;
    plot.AxisX.Title = axisTitle("CellsTemp", uiDegC);
    plot.AxisX.ValMax = 80;
    plot.AxisY.Title = axisTitle("EfficiencyAtPmax", uiPCent);
    plot.AxisY.ValMax = IVPlotEffic(m, g, 0);
    st.GIncid = g;
    st.TempM = 0;
  } else {
    plot.AxisX.Title = axisTitle("IncidentGlobal", uiW_m2);
    plot.AxisX.ValMax = 1000;
    plot.AxisY.Title = axisTitle("RelativeEfficiency", uiPCent);
    plot.AxisY.ValMin = -6;
    plot.AxisY.ValMax = 2;
    st.TempM = set.Param2;
  }
  m.SetCalculBit(kPVMUsesSandia, sandia);

  if (!set.ModelePlot && kind != 5) {
    st.RayonPt = 1.2;
    uint32_t word = PVModuleIVPlotOptions(kind, param, set.TempIrrad);
    constexpr uint32_t kSandiaBit = 1u << 24;
    // The column lines the family shares go with its first curve only.
    constexpr uint32_t kFirstCurveOnly = 0xFFBEECDFu;
    for (size_t i = 0; i < set.ParamP.size(); ++i) {
      const double p = set.ParamP[i];
      if (std::abs(p) < 1e-9) continue;
      switch (param) {
        case 1: st.GIncid = p; break;
        case 2: st.TempM = p; break;
        case 3: m.Rserie = p / 1000; break;
        default: m.Rshunt = p; break;
      }
      if (set.TempIrrad) st.TempM = m.TempModule(st.GIncid, set.Param1, set.Param2, 0, 0);
      const int channel = static_cast<int>(i) + 1;
      if (kind == 1 || kind == 2) {
        const uint32_t w = sandia && m.SandiaModule ? word | kSandiaBit : word & ~kSandiaBit;
        DrawsIVCurve(plot, m, st, channel, w, set.LineStyles[i], set.ChannelColors[i]);
      } else {
        EfficacitePMax(plot, m, st, channel, word & ~kSandiaBit, set.LineStyles[i], set.ChannelColors[i]);
      }
      word &= kFirstCurveOnly;
      m.Rserie = savedRserie;
      m.Rshunt = savedRshunt;
      // A running temperature gives one curve: the irradiance sets it.
      if (kind == 3 && set.TempIrrad) break;
    }
    if (kind == 3 && param == 2) RelativeEfficTable(plot, m, st, 11, 25);
  }

  m.Rserie = savedRserie;
  m.Rshunt = savedRshunt;
  m.SetCalculBit(kPVMUsesSandia, sandia);
  saved.Restore(m);
  if (bState != nullptr) *bState = st;
  return plot;
}

TCurveSetContent PVModuleModelPlotContent(TPVModule& m, int aPlotType) {
  const int kind = aPlotType == 2 ? 2 : aPlotType == 5 ? 5 : 1;
  // The characteristic plot's axes for one curve at the reference conditions.
  TPVModuleIVPlotSettings set;
  set.PlotType = kind;
  set.ParamType = 1;
  set.ParamP = {m.GRef, 0, 0, 0, 0};
  set.Param1 = m.TRef;
  set.Param2 = 25;
  set.ModelePlot = true;
  TPVModuleIVPlotState st;
  TCurveSetContent plot = PVModuleIVPlotContent(m, set, &st);
  const std::string cellsTemp = T("CellsTemp") + " = " + ReStr(m.TRef, 0, 0) + " " + IVPlotU(uiDegC);
  if (kind == 5) {
    plot.TitleLines = {T("RelEfficiencyWRSTC"), cellsTemp};
  } else {
    plot.TitleLines = {T("ModelThroughIscMppVoc"), T("IncidentIrrad", toCapital) + " = " + ReStr(m.GRef, 0, 0) +
                                                       " " + IVPlotU(uiW_m2) + ",  " + cellsTemp};
  }

  const TPVModuleMppResults saved(m);
  if (kind == 5) {
    // The relative efficiency at 25 °C whatever the reference temperature, its zero line, dots at 200 to
    // 1000 W/m² and the rows of the relative-efficiency table.
    st.TempM = 25;
    EfficacitePMax(plot, m, st, 1, IVPlotBits({24, 25, 27, 28, 30}), 1, 0x008000);
  } else {
    const bool sandia = m.UsesSandiaModel();
    m.SetCalculBit(kPVMUsesSandia, false);
    const bool power = kind == 2;
    if (!power) {
      // The shunt slope from the short-circuit current, named at the right end of the X axis.
      const double rsh = std::max(m.Rshunt, 1.0);
      const double ve = plot.AxisX.ValMax, ie = m.ISC - ve / rsh;
      plot.Straights.push_back({-1 / rsh, m.ISC, TContentLine::clDottedN, 0x000000});
      plot.Texts.push_back({"Rsh= " + ReStr(m.Rshunt, 0, 0) + " " + TUnits::UName(uiOhm, false), {ve, ie}, -3, 2});
    }
    m.PushModel();
    const double ownRs = m.Rserie;
    struct Curve {
      const char* label;
      double rs;
      uint32_t color;
    };
    // Listed top down as the legend shows them: the module's own resistance above the two bounds.
    const Curve curves[] = {{"Rserie", ownRs, 0x000000}, {"RSmin", 0, 0x00FF00}, {"RSmax", m.RSMax, 0xFF0000}};
    const uint32_t word = power ? 1u << 31 : 0u;
    st.GIncid = m.GRef;
    st.TempM = m.TRef;
    int channel = 0;
    for (const Curve& c : curves) {
      ++channel;
      m.Rserie = c.rs;
      std::string title = std::string(c.label) + " = " + ReStr(c.rs, 0, 3) + " " + TUnits::UName(uiOhm, false);
      if (m.CalculModele(false, false, false).HasFatalError()) {
        // No curve; the legend entry says why.
        TContentChannel& ch = plot.Channels.emplace_back();
        ch.Number = channel;
        ch.Line = TContentLine::clDouble;
        ch.PointStyle = 1;
        ch.Color = c.color;
        ch.LegendWhenEmpty = true;
        ch.Title = title + ": " + T("Impossible");
        continue;
      }
      const size_t at = DrawsIVCurve(plot, m, st, channel, word, 1, c.color);
      plot.Channels[at].Title = std::move(title);
    }
    m.PopModel();
    constexpr uint32_t kRed = 0x0000FF;
    plot.Marks.push_back({{m.Voc, 0}, 21, 2, 1.2, kRed});
    if (power) {
      plot.Marks.push_back({{m.Vmp, m.Vmp * m.Imp}, 21, 2, 1.2, kRed});
    } else {
      plot.Marks.push_back({{0, m.ISC}, 21, 2, 1.2, kRed});
      plot.Marks.push_back({{m.Vmp, m.Imp}, 21, 2, 1.2, kRed});
    }
    m.SetCalculBit(kPVMUsesSandia, sandia);
  }
  saved.Restore(m);
  return plot;
}

}  // namespace tarvik
