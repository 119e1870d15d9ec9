/*
 * Composes a PV module's printed report as a tree of blocks, and builds two more curve sets: shunt
 * resistance against irradiance, and voltages and power against temperature. PVModuleReportContent
 * makes the top block and calls one helper per print option; each helper hangs two-column blocks
 * under it and fills them with label, value and unit. The module carries shared state here:
 * computing the maximum power point overwrites its stored results. The report therefore brings
 * them to standard conditions whatever the options, while the temperature plot saves them and puts
 * them back.
 */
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
  // Both point into the block's own child list, so they hold only while no further child is added
  // to that block.
  TReportBlockContent* Left;
  TReportBlockContent* Right;
};

TSides AddOptionBlock(TReportBlockContent& top, std::string title, std::string name) {
  TReportBlockContent& b = top.AddChild(std::move(title), std::move(name));
  b.BlockWidth = kFullWidth;
  b.ChildColumns = 2;
  // Room for both children is made first: without it, adding the right one could move the left one
  // and leave l dangling.
  b.Children.reserve(2);
  TReportBlockContent& l = b.AddChild({}, {});
  TReportBlockContent& r = b.AddChild({}, {});
  return {&l, &r};
}

void AddSTCPower(TReportBlockContent& top, const TPVModule& m) {
  const TSides s = AddOptionBlock(top, {}, "PVModGeneralParameters");
  // The apparent size gets its own lines only when it is a real one, and the same test decides for
  // the left and the right column.
  const double appArea = m.LargApp * m.LongApp;
  // 0.1 m x 0.1 m is no apparent size: the product's rounding error must not make it one.
  const bool apparent = appArea > 0.01 + 1e-9;
  // A module without commercial data prints a size of 0 x 0 instead of reading through a null
  // pointer.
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
  // A cell area of zero means none was given, and the line is left out. Otherwise the area is per
  // cell in cm², and the division by 10000 turns the total into m²: 243 cm² times 60 cells gives
  // 1.458 m².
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
  // This power is the product of the two specified values, not a result of the model: 31 V times 9
  // A prints 279 W. The model's own figure appears in the block of results at standard conditions.
  s.Left->AddLine(" => " + LabelAbbr("MaximumPower", "Pmpp"), ReStr(m.Imp * m.Vmp, 0, 1), U(uiW));
  s.Right->AddLine(LabelAbbr("ReferenceIrradiance", "GRef"), ReStr(m.GRef, 0, 0), U(uiW_m2));
  s.Right->AddLine(LabelAbbr("ShortCircuitCurrent", "Isc"), ReStr(m.ISC, 0, 2), U(uiA));
  s.Right->AddLine(LabelAbbr("MaxPowerPointCurrent", "Impp"), ReStr(m.Imp, 0, 2), U(uiA));
  s.Right->AddLine(LabelAbbr("IscTemperatureCoeff", "muIsc"), ReStr(m.MuISC, 0, 1), PerDegC(uimA));
}

void AddSingleDiode(TReportBlockContent& top, TPVModule& m) {
  const TSides s = AddOptionBlock(top, T("OneDiodeModelParameter"), "PVModOneDiode");
  // Decides two lines at once, the specified power coefficient on the left and the diode factor's
  // coefficient on the right, so that they appear or disappear together.
  const bool muGammaShown = m.UsesCorrmuGamma() || m.CalculBit(kPVMThinFilmD2MuTau);
  s.Left->AddLine(LabelAbbr("ShuntResistance", "Rshunt", toCapital, toCapital), ReStr(m.Rshunt, 0, 0), U(uiOhm));
  s.Left->AddLine(LabelAbbr("SerieResistance", "Rserie", toCapital, toCapital), ReStr(m.Rserie, 0, 2), U(uiOhm));
  if (muGammaShown)
    s.Left->AddLine(LabelAbbr("SpecifiedPmaxTemperCoeff", "muPMaxR"), ReStr(m.muPMaxReq, 0, 2), PerDegC(uiPCent));
  // Small saturation currents get a third decimal, as 0.052 nA would lose its last digit with two;
  // above 1 nA two are enough.
  s.Right->AddLine(LabelAbbr("DiodeSaturationCurrent", "IoRef", 0, toCapital),
                   ReStr(m.I0Ref, 0, m.I0Ref > 1 ? 2 : 3), U(uinA));
  // Evaluated by the model at standard conditions, not at the module's own reference irradiance
  // and temperature, which may differ.
  s.Right->AddLine(LabelAbbr("VocTempCoefficient", "muVoc", 0, toCapital),
                   ReStr(m.GetmuVoc_mV(TPVModule::G_STC(), TPVModule::T_STC()), 0, 0), PerDegC(uimV));
  s.Right->AddLine(LabelAbbr("DiodeQualityFactor", "Gamma", 0, toCapital), ReStr(m.Gamma, 0, 2), {});
  if (muGammaShown)
    s.Right->AddLine(LabelAbbr("DiodeFactorTemperCoeff", "MuGamma"), ReStr(m.muGamma, 0, 3), "1/" + U(uiDegC));

  // A separate block under top, not a part of the one above. The lines of s are complete by now,
  // so adding this sibling cannot disturb them.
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
  // A remark without value or unit. It takes the first row on the right, beside the reverse
  // coefficient it explains, and keeps the two bypass diode lines level with each other.
  s.Right->AddLine("(" + T("QuadraticFactorPCell") + ")");
  s.Right->AddLine(T("DirectVoltageOfByPass"), ReStr(m.VRevDiode, 0, 1), U(uiV));
}

// muPMax at the module's reference conditions; the coefficient's evaluations at other temperatures must not
// leave their maximum power point in the module's results, which stay those at standard conditions.
void SetMuPMaxKeepingSTC(TPVModule& m) {
  // Captures whatever results the module holds at this moment, so the caller must have brought
  // them to standard conditions first, as both callers do with MiseAJourPMax.
  const TPVModuleMppResults stc(m);
  // The coefficient is stored in the module and read after the restore: AddSTCResults prints it
  // from there.
  m.muPMax = m.CalculmuPMax(m.GRef, m.TRef, 0);
  stc.Restore(m);
}

void AddSTCResults(TReportBlockContent& top, TPVModule& m) {
  const double tStc = TPVModule::T_STC(), gStc = TPVModule::G_STC();
  const std::string title = T("ModelResults_STC") + "  (STC:  T=" + ReStr(tStc, 0, 0) + " " + U(uiDegC) +
                            ",  G=" + ReStr(gStc, 0, 0) + " " + U(uiW_m2) + ",  AM=1.5)";
  const TSides s = AddOptionBlock(top, title, "PVModSTC");
  // Has to come before the lines: VMax, PMax, IMax and the efficiencies are read from the module's
  // stored results, which would otherwise belong to the last conditions computed.
  m.MiseAJourPMax(gStc, tStc);
  const std::string eff = T("Efficiency", toCapital);
  s.Left->AddLine(LabelAbbr("MaxPowerPointVoltage", "Vmpp"), ReStr(m.VMax, 5, 1), U(uiV));
  s.Left->AddLine(LabelAbbr("MaximumPower", "Pmpp", toCapital), ReStr(m.PMax, 7, 1), U(uiWp));
  s.Left->AddLine(eff + "(/ " + T("ModuleArea_Short") + ")" + " (" + T("Eff_Mod") + ")", ReStr(m.EfficB, 5, 1),
                  U(uiPCent));
  // Without a cell area there is nothing to refer this efficiency to, so the line is skipped, as
  // the cells' area is in AddSTCPower.
  if (m.CellAreaSpec > 1e-9) {
    s.Left->AddLine(eff + "(/ " + T("CellsArea_Short") + ")" + " (" + T("Eff_Cells") + ")", ReStr(m.EfficC, 5, 1),
                    U(uiPCent));
  }
  // Must precede the line that prints muPMax. Since it puts the maximum power point back, the
  // current and the fill factor printed after it still belong to standard conditions.
  SetMuPMaxKeepingSTC(m);
  s.Right->AddLine(LabelAbbr("MaxPowerPointCurrent", "Impp"), ReStr(m.IMax, 5, 2), U(uiA));
  s.Right->AddLine(LabelAbbr("PowerTemperCoeff", "muPmpp"), ReStr(m.muPMax, 5, 2), PerDegC(uiPCent));
  s.Right->AddLine(T("FillFactor") + " (FF)", ReStr(m.FF, 5, 3), {});
}


}  // namespace

std::string_view PVModuleTechnolReportText(tModTechnol aTechnol) {
  const auto i = static_cast<size_t>(aTechnol);
  // A value outside the table, including a negative one, which becomes huge as size_t, gives the
  // last label. The view refers to string literals, so it stays valid for the whole run of the
  // program.
  return i < kTechnolReportLabels.size() ? kTechnolReportLabels[i] : kTechnolReportLabels.back();
}

std::string PVModulePNomText(double aPNom) {
  // Whole powers print without a decimal and a visible fraction gets one: 250 and 250.04 print as
  // 250, 250.5 as 250.5. The test looks at the part above the whole number only, so 249.97 keeps
  // its decimal and prints as 250.0.
  const double frac = aPNom - std::floor(aPNom);
  return ReStr(aPNom, 0, frac > 0.05 ? 1 : 0);
}

TPrintOptions TPVModule::GetPrintOptions() const {
  // Of these, PVModuleReportContent tests the six proPann options, one for each panel; the first
  // three are not read there.
  return {TPrintOption::proGlbNewPage,          TPrintOption::proObjNameAndComment,
          TPrintOption::proObjFileNameAndDate,  TPrintOption::proPannSTCPower,
          TPrintOption::proPannModelSpecs,      TPrintOption::proPannSingleDiodeParams,
          TPrintOption::proPannSpecialParams,   TPrintOption::proPannSTCResults,
          TPrintOption::proPannIVPlot};
}

// The module is taken by non-const reference because printing updates its stored results. The
// order of the calls below is the order of the blocks in the report.
TReportBlockContent PVModuleReportContent(TPVModule& m, const TPrintOptions& opt) {
  TReportBlockContent top;
  top.Name = "PVModuleMainPrint";
  top.Title = T("PVModule", toCapital) + " - " + (m.Commercial ? m.Commercial->Model : std::string());
  top.ChildColumns = 2;

  {
    // This block and the next are added even without commercial data, only empty, so that the
    // number of blocks before the panels does not depend on it. The braces keep each reference
    // from being used after a later AddChild, which may move the blocks.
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
    // Same order as in AddSTCResults: first the results at standard conditions, then the
    // coefficient, whose helper puts back what it found.
    SetMuPMaxKeepingSTC(m);
  }
  if (opt.Has(TPrintOption::proPannIVPlot)) {
    TReportBlockContent& img = top.AddChild({}, "PVModIV");
    TReportImageSlot slot;
    // The slot holds the plot's content itself, so its title can be changed here without touching
    // other uses of the plot.
    slot.Plot = PVModuleIVPlotContent(m);
    // The report's block names the module already: the printed plot carries no title of its own.
    if (!slot.Plot.TitleLines.empty()) slot.Plot.TitleLines.front().clear();
    slot.Scale = 0.9;
    slot.AspectRatio = 16.0 / 9.0;
    slot.ColumnsInParent = 3;
    slot.MarginMm = -1;
    // Nothing reads slot after this, so the plot's points are moved instead of copied.
    img.Image = std::move(slot);
  }
  return top;
}

TCurveSetContent PVModuleRShuntPlotContent(TPVModule& m) {
  constexpr int kN = 40;
  TCurveSetContent plot;
  plot.TitleLines = {T("RshuntAsF_Irradiance")};
  plot.AxisX = {T("Irradiance", toCapital) + " " + TUnits::UName(uiW_m2, true), 0, 1000, 200, 4, true};
  // Up to the zero-irradiance value, or to the module's own shunt resistance (its reference point) when that one
  // is higher: the point would otherwise stand above the axis.
  plot.AxisY = {T("R_shunt", toCapital) + " " + TUnits::UName(uiOhm, true), 0, std::max(m.RShunt_0, m.Rshunt) * 1.05,
                0, 0, false};
  TContentChannel& law = plot.Channels.emplace_back();
  law.Number = 1;
  law.Title = T("EffectiveRshunt", toCapital);
  law.Line = TContentLine::clDouble;
  law.Color = 0x800000;
  for (int k = 0; k < kN; ++k) {
    // With 40 samples and 39 steps both ends are included: k = 0 gives the zero-irradiance value,
    // k = 39 exactly 1000 W/m².
    const double g = k * 1000.0 / (kN - 1);
    law.Points.push_back({g, m.RShuntEff(g)});
  }
  // Needs the profile and at least one point in it. An empty profile counts as no measurement,
  // which sets both the dot's size and whether the third channel exists.
  const bool measured = m.RpMesure && m.RpMesure->NPtsEff > 0;
  // law is complete before this call. Each new channel may move the earlier ones, so none of these
  // references may be used once the next is opened.
  TContentChannel& ref = plot.Channels.emplace_back();
  ref.Number = 2;
  ref.Kind = TContentCurveKind::ckPoints;
  ref.PointStyle = 1;
  // Points of 0.9 mm, 0.8 mm among measured ones.
  ref.PointRadiusMm = measured ? 0.8 : 0.9;
  ref.Color = 0x000000;
  ref.Points = {{m.GRef, m.Rshunt}};
  ref.Title = T("RshRef") + " = " + ReStr(m.Rshunt, 0, 0) + " " + TUnits::UName(uiOhm, true) + " " +
              T("AtXX", {ReStr(m.GRef, 0, 0) + " " + U(uiW_m2)}) + " ";
  if (measured) {
    TContentChannel& pts = plot.Channels.emplace_back();
    pts.Number = 3;
    pts.Kind = TContentCurveKind::ckPoints;
    pts.PointStyle = 1;
    pts.PointRadiusMm = 0.8;
    pts.Color = 0x000080;
    for (int32_t i = 1; i <= m.RpMesure->NPtsEff; ++i) pts.Points.push_back({m.RpMesure->P(i).X, m.RpMesure->P(i).Y});
    // "Fitted" while the law is still the one fitted on the points, else the points are only shown against it.
    const bool fitted = std::abs(m.RShunt_0 - m.RP0Fit) < 2 && std::abs(m.RShuntExp - m.RPExpFit) < 0.05;
    // The title gives the root of the mean deviation measure, which brings it back to Ohm: a value
    // of 2500 is shown as 50. It is taken with the module's present parameters, so it follows the
    // drawn law even when that is no longer the fitted one.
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
  // Taken before the sweep, because every PMaxPV call below leaves its own maximum power point in
  // the module.
  const TPVModuleMppResults saved(m);
  const bool sandia = m.UsesSandiaModel();
  // The sweep runs with the Sandia option off, so that all three curves come from the same model;
  // the setting is put back right after the loop.
  m.SetCalculBit(kPVMUsesSandia, false);
  std::array<double, kN> t{}, voc{}, vmp{}, pmp{};
  // Index of the sample that stands for the reference temperature. With TRef = 25 and steps of 60
  // / 39, about 1.54 °C, it ends at 10, which is 25.38 °C: the coefficients and the reference
  // power belong to that sample, not exactly to TRef.
  size_t ref = 0;
  for (size_t k = 0; k < kN; ++k) {
    t[k] = kTLow + static_cast<double>(k) * (kTUp - kTLow) / (kN - 1);
    voc[k] = m.CaractV(m.GRef, t[k], 0, 1, 1e-5);
    // Its outcome is read from VMax and PMax on the next lines, before another call can replace
    // it.
    m.PMaxPV(m.GRef, t[k], 1, 1e-5);
    vmp[k] = m.VMax;
    pmp[k] = m.PMax;
    // The sweep point nearest to the reference temperature, the first of two equally near.
    if (std::abs(t[k] - m.TRef) < std::abs(t[ref] - m.TRef) - 1e-9) ref = k;
  }
  m.SetCalculBit(kPVMUsesSandia, sandia);
  // The module is given back as it was: a plot left at the sweep's last temperature would change the maximum-power
  // figures its dialog shows.
  saved.Restore(m);
  // Central differences at the reference; none at either end of the sweep.
  auto slope = [&](const std::array<double, kN>& x) {
    // A reference at or beyond an end of the sweep has a neighbour on one side only. The slope is
    // then 0, which also keeps the indices below inside the arrays.
    if (ref == 0 || ref + 1 == kN) return 0.0;
    // The two neighbours are about 3.08 °C apart: a voltage 0.4 V lower at the warmer one gives
    // -0.13 V/K.
    return (x[ref + 1] - x[ref - 1]) / (t[ref + 1] - t[ref - 1]);
  };
  const double dVoc = slope(voc), dVmp = slope(vmp), dPmp = slope(pmp);
  // Voc and Vmpp share the left axis, so its lower end follows the lowest Vmpp and its upper end
  // the highest Voc. The factor 0.7 below leaves room under the curves.
  const double vLow = *std::min_element(vmp.begin(), vmp.end()), vUp = *std::max_element(voc.begin(), voc.end());
  const double pLow = *std::min_element(pmp.begin(), pmp.end()), pUp = *std::max_element(pmp.begin(), pmp.end());
  plot.AxisY = {T("Voltage", toCapital) + " " + TUnits::UName(uiV, true), 0.7 * vLow, vUp, 0, 0, false};
  plot.AxisY2 = TContentAxis{T("MaxPower", toCapital) + " " + TUnits::UName(uiW, true), 0.7 * pLow, pUp, 0, 0, false};
  // Percent of the value at the reference sample: -0.13 V/K at 39 V is -0.33 %/K. A value of zero
  // gives 0 instead of a division.
  auto relative = [](double d, double x) { return std::abs(x) > 1e-12 ? d * 100 / x : 0.0; };
  auto voltageTitle = [&](std::string_view key, double d, double x) {
    // The slope is in V/K and is shown in mV/K, hence the factor 1000; the relative figure uses
    // the unscaled slope.
    return AddColon(T(key)) + " " + ReStr(d * 1000, 0, 1) + " " + U(uimV) + "/K (" + ReStr(relative(d, x), 0, 2) +
           " " + U(uiPCent) + "/K)";
  };
  // Copies one swept quantity into its own channel. The numbers 1 to 3 are used here, 4 and 5 by
  // the reference line and dot below.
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
  // The reference power: a dotted line from it to the right end of the axis, its value written at the line's end
  // (above a falling power curve, below a rising one), and a dot on it.
  TContentText pRef;
  pRef.Text = "PRef=" + ReStr(pmp[ref], 0, 1) + " " + U(uiWp);
  pRef.At = {kTUp, pmp[ref]};
  pRef.OffsetXmm = -1.5;
  pRef.OffsetYmm = dPmp > 0 ? -2 : dPmp < 0 ? 2 : 0;
  pRef.PosHor = 2;
  // Power belongs to the right axis; the text, the line and the dot must all say so, or the value
  // in W would be placed on the voltage scale.
  pRef.SecondaryAxis = true;
  plot.Texts.push_back(std::move(pRef));
  TContentChannel& line = plot.Channels.emplace_back();
  line.Number = 4;
  line.Line = TContentLine::clDottedN;
  line.Color = kBlue;
  line.SecondaryAxis = true;
  line.Points = {{t[ref], pmp[ref]}, {kTUp, pmp[ref]}};
  TContentChannel& dot = plot.Channels.emplace_back();
  dot.Number = 5;
  dot.Kind = TContentCurveKind::ckPoints;
  dot.PointStyle = 1;
  dot.PointRadiusMm = 0.7;
  dot.Line = TContentLine::clDouble;  // its symbol drawn two pixels thick
  dot.Color = kBlue;
  dot.SecondaryAxis = true;
  dot.Points = {{t[ref], pmp[ref]}};
  return plot;
}

}  // namespace tarvik
