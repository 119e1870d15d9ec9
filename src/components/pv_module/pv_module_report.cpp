#include "components/pv_module/pv_module_report.h"

#include <algorithm>
#include <cmath>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/sandia_module.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr int kFullWidth = 99;

// Labels, indexed by tModTechnol (the same table as the module file's).
constexpr std::array<std::string_view, 16> kTechnolReportLabels = {
    "None", "Si-mono", "Si-poly", "Si-EFG", "a-Si:H single", "a-Si:H tandem", "a-Si:H tripple", "uCSi-aSi:H",
    "CdTe", "CIS", "CSG", "HIT", "GaAs", "GaInP2/GaAs/Ge", "Organic", "Not Specified"};

std::string U(tUnitIdent u) { return TUnits::UName(u); }
std::string PerDegC(tUnitIdent u) { return U(u) + "/" + U(uiDegC); }

// "A" ("B"): the text of a key, then the text of another key in parentheses.
std::string LabelAbbr(std::string_view key, std::string_view abbr, tTextOptions keyOpt = 0,
                      tTextOptions abbrOpt = 0) {
  return T(key, keyOpt) + " (" + T(abbr, abbrOpt) + ")";
}

// A full-width 2-column option block with its left and right line blocks.
struct TSides {
  TReportBlockContent* Left;
  TReportBlockContent* Right;
};

TSides AddOptionBlock(TReportBlockContent& top, std::string title, std::string name) {
  TReportBlockContent& b = top.AddChild(std::move(title), std::move(name));
  b.BlockWidth = kFullWidth;
  b.ChildColumns = 2;
  b.Children.reserve(2);
  TReportBlockContent& l = b.AddChild({}, {});
  TReportBlockContent& r = b.AddChild({}, {});
  return {&l, &r};
}

void AddSTCPower(TReportBlockContent& top, const TPVModule& m) {
  const TSides s = AddOptionBlock(top, {}, "PVModGeneralParameters");
  const double appArea = m.LargApp * m.LongApp;
  // 0.1 m x 0.1 m is no apparent size: the product's rounding error must not make it one.
  const bool apparent = appArea > 0.01 + 1e-9;
  const double w = m.Commercial ? m.Commercial->Largeur : 0.0;
  const double h = m.Commercial ? m.Commercial->Hauteur : 0.0;
  s.Left->AddLine(T("PNom") + " " + T("STCPower_Manuf"), PVModulePNomText(m.PNom), U(uiWp));
  s.Left->AddLine(T("ModuleSize_WxL"), ReStr(w, 0, 3) + " x " + ReStr(h, 0, 3), U(uim));
  if (apparent)
    s.Left->AddLine(T("Tile_ApparentSizes"), ReStr(m.LargApp, 0, 3) + " x " + ReStr(m.LongApp, 0, 3), U(uim));
  s.Left->AddLine(T("NumberOfCells"), IntStr(m.NCelP) + " x " + IntStr(m.NCelS), {});

  s.Right->AddLine(T("Technology", toCapital), std::string(PVModuleTechnolReportText(m.Technol)), {});
  s.Right->AddLine(LabelAbbr("RoughModuleArea", "AModule"), ReStr(m.ModuleArea(), 0, 2), U(uim2));
  if (apparent) s.Right->AddLine(LabelAbbr("ApparentModuleArea", "A_Apparent"), ReStr(appArea, 0, 2), U(uim2));
  if (m.CellAreaSpec > 1e-9) {
    s.Right->AddLine(LabelAbbr("SensitiveArea_Cells", "ACells"),
                     ReStr(m.CellAreaSpec * m.NCelS * m.NCelP / 10000.0, 0, 2), U(uim2));
  }
}

void AddModelSpecs(TReportBlockContent& top, const TPVModule& m) {
  const TSides s =
      AddOptionBlock(top, T("SpecificationsForModel") + " (" + T("ManufacturerOrMeasurement") + ")", "PVModModel");
  s.Left->AddLine(LabelAbbr("ReferenceTemperature", "TRef"), ReStr(m.TRef, 0, 0), U(uiDegC));
  s.Left->AddLine(LabelAbbr("OpenCircuitVoltage", "Voc"), ReStr(m.Voc, 0, 1), U(uiV));
  s.Left->AddLine(LabelAbbr("MaxPowerPointVoltage", "Vmpp"), ReStr(m.Vmp, 0, 1), U(uiV));
  s.Left->AddLine(" => " + LabelAbbr("MaximumPower", "Pmpp"), ReStr(m.Imp * m.Vmp, 0, 1), U(uiW));
  s.Right->AddLine(LabelAbbr("ReferenceIrradiance", "GRef"), ReStr(m.GRef, 0, 0), U(uiW_m2));
  s.Right->AddLine(LabelAbbr("ShortCircuitCurrent", "Isc"), ReStr(m.ISC, 0, 2), U(uiA));
  s.Right->AddLine(LabelAbbr("MaxPowerPointCurrent", "Impp"), ReStr(m.Imp, 0, 2), U(uiA));
  s.Right->AddLine(LabelAbbr("IscTemperatureCoeff", "muIsc"), ReStr(m.MuISC, 0, 1), PerDegC(uimA));
}

void AddSingleDiode(TReportBlockContent& top, TPVModule& m) {
  const TSides s = AddOptionBlock(top, T("OneDiodeModelParameter"), "PVModOneDiode");
  const bool muGammaShown = m.UsesCorrmuGamma() || m.CalculBit(kPVMThinFilmD2MuTau);
  s.Left->AddLine(LabelAbbr("ShuntResistance", "Rshunt", toCapital, toCapital), ReStr(m.Rshunt, 0, 0), U(uiOhm));
  s.Left->AddLine(LabelAbbr("SerieResistance", "Rserie", toCapital, toCapital), ReStr(m.Rserie, 0, 2), U(uiOhm));
  if (muGammaShown)
    s.Left->AddLine(LabelAbbr("SpecifiedPmaxTemperCoeff", "muPMaxR"), ReStr(m.muPMaxReq, 0, 2), PerDegC(uiPCent));
  s.Right->AddLine(LabelAbbr("DiodeSaturationCurrent", "IoRef", 0, toCapital),
                   ReStr(m.I0Ref, 0, m.I0Ref > 1 ? 2 : 3), U(uinA));
  s.Right->AddLine(LabelAbbr("VocTempCoefficient", "muVoc", 0, toCapital),
                   ReStr(m.GetmuVoc_mV(TPVModule::G_STC(), TPVModule::T_STC()), 0, 0), PerDegC(uimV));
  s.Right->AddLine(LabelAbbr("DiodeQualityFactor", "Gamma", 0, toCapital), ReStr(m.Gamma, 0, 2), {});
  if (muGammaShown)
    s.Right->AddLine(LabelAbbr("DiodeFactorTemperCoeff", "MuGamma"), ReStr(m.muGamma, 0, 3), "1/" + U(uiDegC));

  if (m.UsesRecombD2MuTau() && !m.CalculBit(kPVMExternalParams)) {
    const TSides t = AddOptionBlock(top, T("SpecialParamForAmorphous"), "PVModThinFilm");
    t.Left->AddLine(LabelAbbr("RshuntExponential", "Rsh_G_0"), ReStr(m.RShunt_0, 0, 0), U(uiOhm));
    t.Left->AddLine(LabelAbbr("ExponentialParameter", "Rsh_Exp"), ReStr(m.RShuntExp, 0, 1), U(uiOhm));
    t.Right->AddLine(LabelAbbr("RecombinationParameter", "Di2MuTau"), ReStr(m.D2MuTau, 0, 2), "1/" + U(uiV));
    t.Right->AddLine(T("SpectralCorrEnabled"), T(m.CalculBit(kPVMSpectralCorr) ? "Yes" : "No", toCapital), {});
  }
}

void AddSpecialParams(TReportBlockContent& top, const TPVModule& m) {
  const TSides s = AddOptionBlock(top, T("ReverseBiasParameters"), "PVModSpecialParams");
  s.Left->AddLine(LabelAbbr("ReverseChar_Dark", "BRev"), ReStr(m.ARev, 0, 2), U(uimA) + "/" + U(uiV) + "²");
  s.Left->AddLine(T("NbOfBypassDiodes_Mod"), IntStr(m.NDiode, 2), {});
  s.Right->AddLine("(" + T("QuadraticFactorPCell") + ")");
  s.Right->AddLine(T("DirectVoltageOfByPass"), ReStr(m.VRevDiode, 0, 1), U(uiV));
}

// The maximum-power-point results an evaluation overwrites.
struct TMppResults {
  double VMax, IMax, PMax;
  explicit TMppResults(const TPVModule& m) : VMax(m.VMax), IMax(m.IMax), PMax(m.PMax) {}
  void Restore(TPVModule& m) const {
    m.VMax = VMax;
    m.IMax = IMax;
    m.PMax = PMax;
  }
};

// muPMax at the module's reference conditions; the coefficient's evaluations at other temperatures must not
// leave their maximum power point in the module's results, which stay those at standard conditions.
void SetMuPMaxKeepingSTC(TPVModule& m) {
  const TMppResults stc(m);
  m.muPMax = m.CalculmuPMax(m.GRef, m.TRef, 0);
  stc.Restore(m);
}

void AddSTCResults(TReportBlockContent& top, TPVModule& m) {
  const double tStc = TPVModule::T_STC(), gStc = TPVModule::G_STC();
  const std::string title = T("ModelResults_STC") + "  (STC:  T=" + ReStr(tStc, 0, 0) + " " + U(uiDegC) +
                            ",  G=" + ReStr(gStc, 0, 0) + " " + U(uiW_m2) + ",  AM=1.5)";
  const TSides s = AddOptionBlock(top, title, "PVModSTC");
  m.MiseAJourPMax(gStc, tStc);
  const std::string eff = T("Efficiency", toCapital);
  s.Left->AddLine(LabelAbbr("MaxPowerPointVoltage", "Vmpp"), ReStr(m.VMax, 5, 1), U(uiV));
  s.Left->AddLine(LabelAbbr("MaximumPower", "Pmpp", toCapital), ReStr(m.PMax, 7, 1), U(uiWp));
  s.Left->AddLine(eff + "(/ " + T("ModuleArea_Short") + ")" + " (" + T("Eff_Mod") + ")", ReStr(m.EfficB, 5, 1),
                  U(uiPCent));
  if (m.CellAreaSpec > 1e-9) {
    s.Left->AddLine(eff + "(/ " + T("CellsArea_Short") + ")" + " (" + T("Eff_Cells") + ")", ReStr(m.EfficC, 5, 1),
                    U(uiPCent));
  }
  SetMuPMaxKeepingSTC(m);
  s.Right->AddLine(LabelAbbr("MaxPowerPointCurrent", "Impp"), ReStr(m.IMax, 5, 2), U(uiA));
  s.Right->AddLine(LabelAbbr("PowerTemperCoeff", "muPmpp"), ReStr(m.muPMax, 5, 2), PerDegC(uiPCent));
  s.Right->AddLine(T("FillFactor") + " (FF)", ReStr(m.FF, 5, 3), {});
}

// Channel colours of the plot engine's screen palette, by channel 1..5 ($BBGGRR).
constexpr std::array<uint32_t, 5> kChannelColors = {0x000080, 0x008000, 0xFF0080, 0x800000, 0x808080};
// Radius (mm) of the maximum-power-point dots.
constexpr double kMppDotRadius = 1.2;

// The Sandia model's curve at the same conditions (channel + 5, dash-dot) and its five characteristic points
// (open circles). The spectral factor is 1, or with the module's Sandia air-mass option its air-mass factor at
// the air mass estimated from the irradiance.
void AddSandiaCurve(TCurveSetContent& plot, TPVModule& m, double g, double tCell, int channel, uint32_t color,
                    int nPts, bool power = false) {
  const TSandiaPanneauPV& sm = *m.SandiaModule;
  const double s = m.CalculBit(kPVMPlotOption) ? sm.FSpectralCorr_Sandia(AirMassFromGIncid(g), m.SandiaAMCorr) : 1.0;
  m.SetCalculBit(kPVMUsesSandia, true);
  TProfile prf(3, nPts);
  m.SetIV_Profile(g, tCell, s, prf, false, false, plot.AxisX.ValMin, plot.AxisY.ValMax, "PVModuleIVPlot");
  m.SetCalculBit(kPVMUsesSandia, false);
  TContentChannel& ch = plot.Channels.emplace_back();
  ch.Number = channel + 5;
  ch.Line = TContentLine::clDotLineM;
  ch.PointStyle = 1;
  ch.Color = color;
  for (int32_t k = 1; k <= prf.NPtsEff; ++k)
    ch.Points.push_back({prf.P(k).X, power ? prf.P(k).X * prf.P(k).Y : prf.P(k).Y});
  const double voc = sm.Voc_Sandia(g, tCell, s), vmp = sm.Vmp_Sandia(g, tCell, s);
  const TContentPoint pts[] = {{0, sm.Isc_Sandia(g, tCell, s)},
                               {voc, 0},
                               {vmp, sm.Imp_Sandia(g, tCell, s)},
                               {vmp / 2, sm.Ix_Sandia(g, tCell, s)},
                               {(voc + vmp) / 2, sm.Ixx_Sandia(g, tCell, s)}};
  for (const TContentPoint& q : pts)
    plot.Marks.push_back({{q.X, power ? q.X * q.Y : q.Y}, 11, 2, 0.7 * kMppDotRadius, color});
}

}  // namespace

std::string_view PVModuleTechnolReportText(tModTechnol aTechnol) {
  const auto i = static_cast<size_t>(aTechnol);
  return i < kTechnolReportLabels.size() ? kTechnolReportLabels[i] : kTechnolReportLabels.back();
}

std::string PVModulePNomText(double aPNom) {
  const double frac = aPNom - std::floor(aPNom);
  return ReStr(aPNom, 0, frac > 0.05 ? 1 : 0);
}

TReportBlockContent PVModuleReportContent(TPVModule& m, const TPrintOptions& opt) {
  TReportBlockContent top;
  top.Name = "PVModuleMainPrint";
  top.Title = T("PVModule", toCapital) + " - " + (m.Commercial ? m.Commercial->Model : std::string());
  top.ChildColumns = 2;

  {
    TReportBlockContent& general = top.AddChild({}, "PVModGeneralParameters");
    if (m.Commercial) AddCommercialContent(general, *m.Commercial, m, {TPrintOption::proCommManufModel});
  }
  {
    TReportBlockContent& source = top.AddChild({}, "PVModSourceAvailDate");
    if (m.Commercial) {
      AddCommercialContent(source, *m.Commercial, m,
                           {TPrintOption::proCommAvailability, TPrintOption::proCommDataSource,
                            TPrintOption::proCommFileNameAndDate});
    }
  }

  if (opt.Has(TPrintOption::proPannSTCPower)) AddSTCPower(top, m);
  if (opt.Has(TPrintOption::proPannModelSpecs)) AddModelSpecs(top, m);
  if (opt.Has(TPrintOption::proPannSingleDiodeParams)) AddSingleDiode(top, m);
  if (opt.Has(TPrintOption::proPannSpecialParams)) AddSpecialParams(top, m);
  if (opt.Has(TPrintOption::proPannSTCResults)) {
    AddSTCResults(top, m);
  } else {
    // Printing leaves the summary values at standard conditions whatever the options.
    m.MiseAJourPMax(TPVModule::G_STC(), TPVModule::T_STC());
    SetMuPMaxKeepingSTC(m);
  }
  if (opt.Has(TPrintOption::proPannIVPlot)) {
    TReportBlockContent& img = top.AddChild({}, "PVModIV");
    TReportImageSlot slot;
    slot.Plot = PVModuleIVPlotContent(m);
    slot.Scale = 0.9;
    slot.AspectRatio = 16.0 / 9.0;
    slot.ColumnsInParent = 3;
    slot.MarginMm = -1;
    img.Image = std::move(slot);
  }
  return top;
}

namespace {

// "Key = " as the plot's texts write it.
std::string PlotKeyEq(std::string_view key) { return T(key, toCapital | toEqualAfter); }

std::string PlotIrradText(double g) { return PlotKeyEq("IncidentIrrad") + ReStr(g, 0, 0) + " " + U(uiW_m2); }
std::string PlotTempText(double t) { return PlotKeyEq("CellsTemp") + ReStr(t, 0, 0) + " " + U(uiDegC); }
std::string PlotPmppText(double p) { return PlotKeyEq("Pmpp") + ReStr(p, 0, 1) + " " + U(uiW); }
std::string PlotRsText(double r) { return PlotKeyEq("SerieRes") + ReStr(r, 0, 3) + " " + U(uiOhm); }
std::string PlotRshText(double r) { return PlotKeyEq("ShuntRes") + ReStr(r, 0, 0) + " " + U(uiOhm); }
std::string PlotAmbientText(double tAmb, double u) {
  return PlotKeyEq("T_Amb") + ReStr(tAmb, 0, 0) + " " + U(uiDegC) + ", " + PlotKeyEq("U_Value") + ReStr(u, 0, 0) +
         " " + U(uiW_m2K);
}

// The module's efficiency at its maximum power point, % of the irradiance on its area.
double PlotEffic(TPVModule& m, double g, double t) {
  const double area = m.ModuleAreaEff();
  if (g < 1e-9 || area < 1e-9) return 0;
  return m.PMaxPV(g, t, 1, 1e-5) * 100 / (g * area);
}

// The relative efficiencies at 800 to 200 W/m² against 1000 W/m², as lines of the text column.
void AddRelativeEfficTable(TCurveSetContent& plot, TPVModule& m, const TPVModuleIVPlotSettings& set, double aTemp) {
  auto tempAt = [&](double g) { return set.TempIrrad ? m.TempModule(g, set.Param1, set.Param2, 0, 0) : aTemp; };
  plot.ColumnLines.push_back(T("RelativeEfficiency", toCapital));
  plot.ColumnLines.push_back(T("WithRespectToSTC"));
  const double tRef = tempAt(1000);
  const double e = PlotEffic(m, 1000, tRef);
  std::string ref = "1000 " + U(uiW_m2) + ",";
  if (set.TempIrrad) ref += T("Temp_Short", toCapital | toSpaceBefore | toEqualAfter) + ReStr(tRef, 0, 1) + U(uiDegC) + ",";
  ref += T("Effic_Short", toCapital | toSpaceBefore | toEqualAfter) + ReStr(e, 0, 2) + " " + U(uiPCent);
  plot.ColumnLines.push_back(ref);
  if (e < 1e-9) return;
  for (double g : {800.0, 600.0, 400.0, 200.0}) {
    const double t = tempAt(g);
    const double rel = (PlotEffic(m, g, t) - e) * 100 / e;
    const std::string value = (rel > 1e-9 ? "+" : "") + ReStr(rel, 0, 1) + " " + U(uiPCent);
    std::string row = ReStr(g, 0, 0) + " " + U(uiW_m2) + ",  ";
    if (set.TempIrrad)
      row = ReStr(g, 0, 0) + " " + U(uiW_m2) + ", " + PlotKeyEq("Temp_Short") + ReStr(t, 0, 1) + U(uiDegC) + ", ";
    plot.ColumnLines.push_back(row + value);
  }
}

}  // namespace

TCurveSetContent PVModuleIVPlotContent(TPVModule& m, const TPVModuleIVPlotSettings& set) {
  TCurveSetContent plot;
  const std::string manufModel = m.Commercial ? m.Commercial->Manuf_Model() : T("NotDefined");
  plot.TitleLines.push_back(AddColon(T("PVModule", toCapital)) + " " + manufModel);

  // The plot changes the module for its curves and gives it back as it found it.
  const TMppResults saved(m);
  const double savedRserie = m.Rserie, savedRshunt = m.Rshunt;
  // The scales come from the one-diode model even for a module that uses the Sandia model.
  const bool sandia = m.UsesSandiaModel();
  m.SetCalculBit(kPVMUsesSandia, false);

  const int kind = std::clamp(set.PlotType, 1, 5);
  const int param = std::clamp(set.ParamType, 1, 4);
  double pMax = 0, pMin = 0;
  bool any = false;
  for (double p : set.ParamP) {
    if (std::abs(p) < 1e-9) continue;
    pMax = any ? std::max(pMax, p) : p;
    pMin = any ? std::min(pMin, p) : p;
    any = true;
  }
  // The reference conditions of the scales.
  double gRef = param == 1 ? pMax : set.Param1;
  double tRef = param == 1 ? set.Param1 : param == 2 ? pMin : set.Param2;
  if (set.TempIrrad && (kind == 1 || kind == 2)) tRef = m.TempModule(gRef, set.Param1, set.Param2, 0, 0);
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
    const double t = param == 2 ? pMin : set.Param2;
    plot.AxisX.Title = axisTitle("IncidentGlobal", uiW_m2);
    plot.AxisX.ValMax = 1000;
    plot.AxisY.Title = axisTitle("EfficiencyAtPmax", uiPCent);
    plot.AxisY.ValMax = PlotEffic(m, 1000, t) * 1.05;
  } else if (kind == 4) {
    const double g = param == 1 ? pMax : set.Param1;
    plot.AxisX.Title = axisTitle("CellsTemp", uiDegC);
    plot.AxisX.ValMax = 80;
    plot.AxisY.Title = axisTitle("EfficiencyAtPmax", uiPCent);
    plot.AxisY.ValMax = PlotEffic(m, g, 0);
  } else {
    plot.AxisX.Title = axisTitle("IncidentGlobal", uiW_m2);
    plot.AxisX.ValMax = 1000;
    plot.AxisY.Title = axisTitle("RelativeEfficiency", uiPCent);
    plot.AxisY.ValMin = -6;
    plot.AxisY.ValMax = 2;
  }

  const int nPts = std::max(set.NPoints, 4);
  TProfile prf(3, nPts);
  bool first = true;
  for (size_t i = 0; kind != 5 && i < set.ParamP.size(); ++i) {
    const double p = set.ParamP[i];
    if (std::abs(p) < 1e-9) continue;
    const int channel = static_cast<int>(i) + 1;
    const uint32_t color = kChannelColors[i];
    double g = set.Param1, t = param == 1 ? set.Param1 : set.Param2;
    switch (param) {
      case 1: g = p; break;
      case 2: t = p; break;
      case 3: m.Rserie = p / 1000; break;
      default: m.Rshunt = p; break;
    }
    if (set.TempIrrad) t = m.TempModule(g, set.Param1, set.Param2, 0, 0);
    TContentChannel& ch = plot.Channels.emplace_back();
    ch.Number = channel;
    ch.Kind = TContentCurveKind::ckCurve;
    ch.Line = TContentLine::clDouble;
    ch.Color = color;

    if (kind == 1 || kind == 2) {
      const bool power = kind == 2;
      // The curve reaches from short circuit to open circuit (no reverse segment, whole module).
      m.SetIV_Profile(g, t, 1, prf, false, false, plot.AxisX.ValMin, plot.AxisY.ValMax, "PVModuleIVPlot");
      ch.PointStyle = 1;
      ch.Points.reserve(static_cast<size_t>(prf.NPtsEff));
      for (int32_t k = 1; k <= prf.NPtsEff; ++k)
        ch.Points.push_back({prf.P(k).X, power ? prf.P(k).X * prf.P(k).Y : prf.P(k).Y});
      // Maximum-power-point dot with its power beside it.
      const TContentPoint mpp{m.VMax, power ? m.PMax : m.IMax};
      plot.Marks.push_back({mpp, 21, 2, kMppDotRadius, color});
      plot.Texts.push_back({ReStr(m.PMax, 0, 1) + " " + U(uiW), mpp, -kMppDotRadius, kMppDotRadius + 2.5});
      if (param == 1 && !power) {
        // The irradiance (and the running temperature) written on the curve, 3 mm above it.
        const double v = (set.TempIrrad ? 0.15 : 0.2) * (plot.AxisX.ValMax - plot.AxisX.ValMin);
        const std::string text = set.TempIrrad ? ReStr(g, 0, 0) + " " + U(uiW_m2) + ", " + ReStr(t, 0, 0) + " " +
                                                     U(uiDegC)
                                               : PlotIrradText(g);
        plot.Texts.push_back({text, {v, m.CaractI(g, t, v, 1, 1e-6)}, 0, 3});
      } else if (param == 1) {
        ch.Title = set.TempIrrad ? PlotKeyEq("Irrad_Short") + ReStr(g, 0, 0) + " " + U(uiW_m2) + ", " +
                                       PlotKeyEq("Temper_short") + ReStr(t, 0, 0) + " " + U(uiDegC)
                                 : PlotIrradText(g);
      } else if (param == 2) {
        ch.Title = PlotTempText(t) + ", " + PlotPmppText(m.PMax);
      } else if (param == 3) {
        ch.Title = PlotRsText(m.Rserie) + ", " + PlotPmppText(m.PMax);
      } else {
        ch.Title = PlotRshText(m.Rshunt) + ", " + PlotPmppText(m.PMax);
      }
      if (first) {
        // What the family shares: written once in the text column.
        if (param == 1 && !set.TempIrrad) plot.ColumnLines.push_back(PlotTempText(t));
        if (param == 1 && set.TempIrrad) plot.ColumnLines.push_back(PlotAmbientText(set.Param1, set.Param2));
        if (param == 2) plot.ColumnLines.push_back(PlotIrradText(g));
        if (param >= 3) plot.ColumnLines.push_back(PlotTempText(t) + ", " + PlotIrradText(g));
        if (param == 3) plot.ColumnLines.push_back(PlotRshText(m.Rshunt));
        if (param == 4) plot.ColumnLines.push_back(PlotRsText(m.Rserie));
      }
      if (sandia && m.SandiaModule) AddSandiaCurve(plot, m, g, t, channel, color, nPts, power);
    } else {
      // Efficiency at the maximum power point over 50 points of the X axis, from its first step.
      ch.PointStyle = 3;
      const double d = (plot.AxisX.ValMax - plot.AxisX.ValMin) / 50;
      for (int k = 1; k <= 50; ++k) {
        const double x = k * d;
        if (kind == 3) g = x;
        if (kind == 4) t = x;
        if (kind == 3 && set.TempIrrad) t = m.TempModule(g, set.Param1, set.Param2, 0, 0);
        ch.Points.push_back({x, PlotEffic(m, g, t)});
      }
      if (kind == 3 && set.TempIrrad) {
        plot.ColumnLines.push_back(T("RealisticRunningTemp", toCapital));
        plot.ColumnLines.push_back(PlotAmbientText(set.Param1, set.Param2));
      } else if (kind == 3 && param == 2) {
        ch.Title = PlotTempText(t);
      } else if (kind == 4 && param == 1) {
        ch.Title = PlotIrradText(g);
      } else if (param == 3) {
        ch.Title = PlotRsText(m.Rserie);
      } else if (param == 4) {
        ch.Title = PlotRshText(m.Rshunt);
      }
      if (first && !set.TempIrrad) {
        if (param == 3) plot.ColumnLines.push_back(PlotTempText(t) + ", " + PlotIrradText(g));
        if (param == 4 && kind == 3) plot.ColumnLines.push_back(PlotTempText(t));
        if (param == 4 && kind == 4) plot.ColumnLines.push_back(PlotIrradText(g));
        if (param == 3) plot.ColumnLines.push_back(PlotRshText(m.Rshunt));
        if (param == 4) plot.ColumnLines.push_back(PlotRsText(m.Rserie));
      }
      m.Rserie = savedRserie;
      m.Rshunt = savedRshunt;
      // A running temperature gives one curve: the irradiance sets it.
      if (kind == 3 && set.TempIrrad) {
        first = false;
        break;
      }
    }
    m.Rserie = savedRserie;
    m.Rshunt = savedRshunt;
    first = false;
  }
  if (kind == 3 && param == 2 && !set.TempIrrad) AddRelativeEfficTable(plot, m, set, 25);

  m.Rserie = savedRserie;
  m.Rshunt = savedRshunt;
  m.SetCalculBit(kPVMUsesSandia, sandia);
  saved.Restore(m);
  return plot;
}

TCurveSetContent PVModuleModelPlotContent(TPVModule& m, int aPlotType) {
  const int kind = aPlotType == 2 ? 2 : aPlotType == 5 ? 5 : 1;
  // The characteristic plot's axes for one curve at the reference conditions; its curves are not shown.
  TPVModuleIVPlotSettings set;
  set.PlotType = kind;
  set.ParamType = 1;
  set.ParamP = {m.GRef, 0, 0, 0, 0};
  set.Param1 = m.TRef;
  set.Param2 = 25;
  TCurveSetContent axes = PVModuleIVPlotContent(m, set);
  TCurveSetContent plot;
  plot.AxisX = axes.AxisX;
  plot.AxisY = axes.AxisY;
  const std::string cellsTemp = T("CellsTemp", toCapital) + " = " + ReStr(m.TRef, 0, 0) + " " + U(uiDegC);
  if (kind == 5) {
    plot.TitleLines = {T("RelEfficiencyWRSTC"), cellsTemp};
  } else {
    plot.TitleLines = {T("ModelThroughIscMppVoc"), T("IncidentIrrad", toCapital) + " = " + ReStr(m.GRef, 0, 0) +
                                                       " " + U(uiW_m2) + ",  " + cellsTemp};
  }

  const TMppResults saved(m);
  const bool sandia = m.UsesSandiaModel();
  m.SetCalculBit(kPVMUsesSandia, false);
  if (kind == 5) {
    // The relative efficiency at 25 °C whatever the reference temperature: 50 points from 20 W/m² on.
    constexpr double kTemp = 25;
    const double r = PlotEffic(m, 1000, kTemp);
    TContentChannel& ch = plot.Channels.emplace_back();
    ch.Number = 1;
    ch.Line = TContentLine::clDouble;
    ch.PointStyle = 3;
    ch.Color = 0x008000;
    const double d = (plot.AxisX.ValMax - plot.AxisX.ValMin) / 50;
    auto rel = [&](double g) { return r > 1e-9 ? (PlotEffic(m, g, kTemp) / r - 1) * 100 : 0.0; };
    for (int k = 1; k <= 50; ++k) ch.Points.push_back({k * d, rel(k * d)});
    plot.Straights.push_back({0, 0, TContentLine::clDottedN, 0x000000});
    for (double g : {200.0, 400.0, 600.0, 800.0, 1000.0}) plot.Marks.push_back({{g, rel(g)}, 21, 2, 1, 0x004000});
    // The table's rows only (no heading, no reference line).
    for (double g : {800.0, 600.0, 400.0, 200.0}) {
      if (r < 1e-9) break;
      const double v = rel(g);
      plot.ColumnLines.push_back(ReStr(g, 0, 0) + " " + U(uiW_m2) + ",  " + (v > 1e-9 ? "+" : "") + ReStr(v, 0, 1) +
                                 " " + U(uiPCent));
    }
  } else {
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
    TProfile prf(3, 60);
    int channel = 0;
    for (const Curve& c : curves) {
      TContentChannel& ch = plot.Channels.emplace_back();
      ch.Number = ++channel;
      ch.Line = TContentLine::clDouble;
      ch.PointStyle = 1;
      ch.Color = c.color;
      ch.LegendWhenEmpty = true;
      m.Rserie = c.rs;
      ch.Title = std::string(c.label) + " = " + ReStr(c.rs, 0, 3) + " " + TUnits::UName(uiOhm, false);
      if (m.CalculModele(false, false, false).HasFatalError()) {
        ch.Title += ": " + T("Impossible");
        continue;
      }
      m.SetIV_Profile(m.GRef, m.TRef, 1, prf, false, false, plot.AxisX.ValMin, plot.AxisY.ValMax, "ModelPlot");
      for (int32_t k = 1; k <= prf.NPtsEff; ++k)
        ch.Points.push_back({prf.P(k).X, power ? prf.P(k).X * prf.P(k).Y : prf.P(k).Y});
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
  }
  m.SetCalculBit(kPVMUsesSandia, sandia);
  saved.Restore(m);
  return plot;
}

TCurveSetContent PVModuleRShuntPlotContent(TPVModule& m) {
  constexpr int kN = 40;
  TCurveSetContent plot;
  plot.TitleLines = {T("RshuntAsF_Irradiance")};
  plot.AxisX = {T("Irradiance", toCapital) + " " + TUnits::UName(uiW_m2, true), 0, 1000, 200, 4, true};
  plot.AxisY = {T("R_shunt", toCapital) + " " + TUnits::UName(uiOhm, true), 0, std::max(m.RShunt_0, m.Rshunt) * 1.05,
                0, 0, false};
  TContentChannel& law = plot.Channels.emplace_back();
  law.Number = 1;
  law.Title = T("EffectiveRshunt", toCapital);
  law.Line = TContentLine::clDouble;
  law.Color = 0x800000;
  for (int k = 0; k < kN; ++k) {
    const double g = k * 1000.0 / (kN - 1);
    law.Points.push_back({g, m.RShuntEff(g)});
  }
  const bool measured = m.RpMesure && m.RpMesure->NPtsEff > 0;
  TContentChannel& ref = plot.Channels.emplace_back();
  ref.Number = 2;
  ref.Kind = TContentCurveKind::ckPoints;
  ref.PointStyle = 1;
  ref.Color = 0x000000;
  ref.Points = {{m.GRef, m.Rshunt}};
  ref.Title = T("RshRef") + " = " + ReStr(m.Rshunt, 0, 0) + " " + TUnits::UName(uiOhm, true) + " " +
              T("AtXX", {ReStr(m.GRef, 0, 0) + " " + U(uiW_m2)}) + " ";
  if (measured) {
    TContentChannel& pts = plot.Channels.emplace_back();
    pts.Number = 3;
    pts.Kind = TContentCurveKind::ckPoints;
    pts.PointStyle = 1;
    pts.Color = 0x000080;
    for (int32_t i = 1; i <= m.RpMesure->NPtsEff; ++i) pts.Points.push_back({m.RpMesure->P(i).X, m.RpMesure->P(i).Y});
    // "Fitted" while the law is still the one fitted on the points, else the points are only shown against it.
    const bool fitted = std::abs(m.RShunt_0 - m.RP0Fit) < 2 && std::abs(m.RShuntExp - m.RPExpFit) < 0.05;
    pts.Title = T(fitted ? "FitOverPoints" : "MeasuredPoints", toCapital) + ", Chi2=" +
                ReStr(std::sqrt(m.RShuntMesChi2(m.RShunt_0, m.RShuntExp)), 0, 0) + " " + U(uiOhm);
  }
  return plot;
}

TCurveSetContent PVModuleTempCoeffPlotContent(TPVModule& m) {
  constexpr int kN = 40;
  constexpr double kTLow = 10, kTUp = 70;
  constexpr uint32_t kMaroon = 0x000080, kRed = 0x0000FF, kBlue = 0xFF0000;
  TCurveSetContent plot;
  plot.TitleLines = {T("Voltage_Power_Temp")};
  plot.AxisX = {T("ModuleTemp") + " " + TUnits::UName(uiDegC, true), kTLow, kTUp, 10, 2, true};
  const TMppResults saved(m);
  const bool sandia = m.UsesSandiaModel();
  m.SetCalculBit(kPVMUsesSandia, false);
  std::array<double, kN> t{}, voc{}, vmp{}, pmp{};
  size_t ref = 0;
  for (size_t k = 0; k < kN; ++k) {
    t[k] = kTLow + static_cast<double>(k) * (kTUp - kTLow) / (kN - 1);
    voc[k] = m.CaractV(m.GRef, t[k], 0, 1, 1e-5);
    m.PMaxPV(m.GRef, t[k], 1, 1e-5);
    vmp[k] = m.VMax;
    pmp[k] = m.PMax;
    // The sweep point nearest to the reference temperature, the first of two equally near.
    if (std::abs(t[k] - m.TRef) < std::abs(t[ref] - m.TRef) - 1e-9) ref = k;
  }
  m.SetCalculBit(kPVMUsesSandia, sandia);
  saved.Restore(m);
  // Central differences at the reference; none at either end of the sweep.
  auto slope = [&](const std::array<double, kN>& x) {
    if (ref == 0 || ref + 1 == kN) return 0.0;
    return (x[ref + 1] - x[ref - 1]) / (t[ref + 1] - t[ref - 1]);
  };
  const double dVoc = slope(voc), dVmp = slope(vmp), dPmp = slope(pmp);
  const double vLow = *std::min_element(vmp.begin(), vmp.end()), vUp = *std::max_element(voc.begin(), voc.end());
  const double pLow = *std::min_element(pmp.begin(), pmp.end()), pUp = *std::max_element(pmp.begin(), pmp.end());
  plot.AxisY = {T("Voltage", toCapital) + " " + TUnits::UName(uiV, true), 0.7 * vLow, vUp, 0, 0, false};
  plot.AxisY2 = TContentAxis{T("MaxPower", toCapital) + " " + TUnits::UName(uiW, true), 0.7 * pLow, pUp, 0, 0, false};
  auto relative = [](double d, double x) { return std::abs(x) > 1e-12 ? d * 100 / x : 0.0; };
  auto voltageTitle = [&](std::string_view key, double d, double x) {
    return AddColon(T(key)) + " " + ReStr(d * 1000, 0, 1) + " " + U(uimV) + "/K (" + ReStr(relative(d, x), 0, 2) +
           " " + U(uiPCent) + "/K)";
  };
  auto add = [&](int number, const std::array<double, kN>& y, uint32_t color, int pointStyle, std::string title,
                 bool secondary) {
    TContentChannel& ch = plot.Channels.emplace_back();
    ch.Number = number;
    ch.Title = std::move(title);
    ch.Line = TContentLine::clDouble;
    ch.PointStyle = pointStyle;
    ch.Color = color;
    ch.SecondaryAxis = secondary;
    for (size_t k = 0; k < kN; ++k) ch.Points.push_back({t[k], y[k]});
  };
  add(1, voc, kMaroon, 0, voltageTitle("Voc", dVoc, voc[ref]), false);
  add(2, vmp, kRed, 1, voltageTitle("Vmpp", dVmp, vmp[ref]), false);
  add(3, pmp, kBlue, 1,
      AddColon(T("Pmpp")) + " " + ReStr(dPmp, 0, 3) + " " + U(uiW) + "/K (" + ReStr(relative(dPmp, pmp[ref]), 0, 2) +
          " " + U(uiPCent) + "/K)",
      true);
  // The reference power: a dotted line from it to the right end of the axis, named with its value in the legend,
  // and a dot on it.
  TContentChannel& line = plot.Channels.emplace_back();
  line.Number = 4;
  line.Title = "PRef=" + ReStr(pmp[ref], 0, 1) + " " + U(uiWp);
  line.Line = TContentLine::clDottedN;
  line.Color = kBlue;
  line.SecondaryAxis = true;
  line.Points = {{t[ref], pmp[ref]}, {kTUp, pmp[ref]}};
  TContentChannel& dot = plot.Channels.emplace_back();
  dot.Number = 5;
  dot.Kind = TContentCurveKind::ckPoints;
  dot.PointStyle = 1;
  dot.Color = kBlue;
  dot.SecondaryAxis = true;
  dot.Points = {{t[ref], pmp[ref]}};
  return plot;
}

}  // namespace tarvik
