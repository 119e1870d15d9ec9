// The loss of a shaded string against its number of shaded sub-modules (see submod_loss_plot.h).
#include "plot/array/submod_loss_plot.h"

#include <algorithm>
#include <vector>
#include <memory>
#include <array>
#include <cmath>
#include <string>

#include "components/iv_shading/pv_module_shd.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/math/profile.h"

namespace tarvik {

namespace {

constexpr uint32_t kSmColours[4] = {0xA00000, 0xFF0080, 0x00FF00, 0x0080FF};  // $BBGGRR
constexpr const char* kSmTitles[4] = {"MPPT on One string", "MPPT on Two strings", "MPPT on three strings",
                                      "MPPT on ten strings"};
// The ten strings' curve is noisy (the input's maximum jumps between the strings' knees): straight pieces through
// the means of three points at four anchors.
void SmSmooth(std::vector<TContentPoint>& bPts, int32_t aN) {
  if (aN < 8 || static_cast<int32_t>(bPts.size()) != aN + 1) return;
  const int32_t a[4] = {static_cast<int32_t>(std::lround(0.3 * aN)), static_cast<int32_t>(std::lround(0.5 * aN)),
                        static_cast<int32_t>(std::lround(0.75 * aN)), aN - 2};
  double y[4];
  for (int k = 0; k < 4; ++k) y[k] = (bPts[a[k] - 2].Y + bPts[a[k] - 1].Y + bPts[a[k]].Y) / 3;
  std::string anchors;
  for (int k = 0; k < 4; ++k) anchors += " a" + IntStr(k + 1) + " = " + IntStr(a[k]) + " : " + ReStr(y[k], 0, 2);
  WriteLogMsg("Smoothing anchors:" + anchors, "TShdFactorSubModPlot", "Paint B", ltNorm);
  for (int32_t p = a[0] - 2; p <= aN; ++p) {
    const int seg = p + 1 <= a[1] ? 0 : p + 1 <= a[2] ? 1 : 2;
    const double x = p + 1;
    bPts[static_cast<size_t>(p)].Y = y[seg] + (y[seg + 1] - y[seg]) * (x - a[seg]) / (a[seg + 1] - a[seg]);
  }
  WriteLogMsg("Smoothed from point " + IntStr(a[0] - 2) + " to " + IntStr(aN) + ", last = " +
                  ReStr(bPts[static_cast<size_t>(aN)].Y, 0, 2) + " %",
              "TShdFactorSubModPlot", "Paint C", ltNorm);
}

// The plot's own small layout: one table of modules in landscape, sub-modules along their length, and one input of
// aNStrings strings of aNModules modules, all unshaded.
struct TSmLayout {
  TMLTable Table{nullptr, 1, 1};
  std::vector<std::unique_ptr<TModule>> Modules;
  std::unique_ptr<TInvCircuit> Circuit;
};

void UpdateML(TSmLayout& bL, TPVModuleShd& m, const TSubModLossStudy& aS, int32_t aNModules, int32_t aNStrings) {
  TMLTable& t = bL.Table;
  t.ModOrient = moLandScape;
  t.SubModLayout = slInLength;
  t.IsThinFilm = false;
  t.NDiodes = std::max<int32_t>(m.NDiode, 1);
  t.ModLength = m.LongEff();
  t.ModWidth = m.LargEff();
  bL.Circuit = std::make_unique<TInvCircuit>(1, aNStrings, aNModules);
  TInvCircuit& c = *bL.Circuit;
  c.NoInvCircuit = 1;
  c.NoOrientChPar = 1;
  c.SetPVModule(m);
  c.GlobPlEff = aS.GlobInc;
  c.DiffShaded = aS.GlobInc * aS.DiffFraction / 100;
  c.BeamPlane = c.GlobPlEff - c.DiffShaded;
  c.TempModEff = aS.TempPann;
  // One half-shaded sub-module is a tiny share of the input's area: none is neglected. The threshold is this
  // input's own rather than the program's table lowered for the paint: simulations running in other threads read
  // that table, and their results would change.
  c.ShdFactorMinPC = 0.001;
  const int32_t nSub = t.NSubModules();
  bL.Modules.clear();
  for (int32_t s = 1; s <= aNStrings; ++s)
    for (int32_t k = 1; k <= aNModules; ++k) {
      auto mod = std::make_unique<TModule>(&t);
      mod->NoModule = static_cast<int32_t>(bL.Modules.size()) + 1;
      mod->NoModCol = s;
      mod->NoModLig = k;
      mod->ShadedAreas.assign(static_cast<size_t>(nSub) + 1, 0.0);
      mod->CornerShadeState.assign(4 * static_cast<size_t>(nSub) + 1, 0);
      (void)c.AttributeModule(*mod, s, k);
      bL.Modules.push_back(std::move(mod));
    }
  c.NSubModShdInv0_4 = {};
  c.NSubModShdStr0_4.assign(static_cast<size_t>(aNStrings), std::array<int32_t, 5>{});
  c.NSubModShdInv0_4[0] = aNModules * aNStrings * t.NDiodes;
  for (size_t s = 1; s < c.NSubModShdStr0_4.size(); ++s) c.NSubModShdStr0_4[s][0] = aNModules * t.NDiodes;
  c.NSubModShdTot = 0;
}

}  // namespace

TSubModLossCurves SubModLossCurves(TPVModuleShd& m, const TSubModLossStudy& aS) {
  TSubModLossCurves out;
  const tSubModLayout lay = m.SubModLayout;
  if (!m.IsThinFilm() && lay != slNotDef && lay != slInLength) {
    out.Refused = true;
    return out;
  }
  if (!m.IsValidModel()) return out;
  const int32_t nMod = std::max<int32_t>(aS.NModules, 1);
  TSmLayout layout;
  for (size_t curve = 0; curve < kSubModLossStrings.size(); ++curve) {
    const int32_t strings = kSubModLossStrings[curve];
    UpdateML(layout, m, aS, nMod, strings);
    TInvCircuit& c = *layout.Circuit;
    const int32_t nDiodes = layout.Table.NDiodes;
    const int32_t n = nMod * nDiodes;
    out.NSubModules = n;
    std::vector<TContentPoint>& pts = out.Loss[curve];
    pts.push_back({0, 0});
    int32_t j = 0;
    // The first string's modules (placed first), sub-module by sub-module, each half shaded: its two lower corners.
    for (int32_t k = 1; k <= nMod; ++k) {
      TModule& mod = *layout.Modules[static_cast<size_t>(k - 1)];
      for (int32_t l = 1; l <= nDiodes; ++l) {
        ++j;
        mod.ShadedAreas[static_cast<size_t>(l)] = mod.SubModuleArea() / 2;
        mod.CornerShadeState[static_cast<size_t>(4 * (l - 1) + 1)] = 1;
        mod.CornerShadeState[static_cast<size_t>(4 * (l - 1) + 2)] = 1;
        c.NSubModShdTot = j;
        c.NSubModShdInv0_4[0] = n * strings - j;
        c.NSubModShdInv0_4[2] = j;
        c.NSubModShdStr0_4[0][0] = n - j;
        c.NSubModShdStr0_4[0][2] = j;
        (void)c.CalculPMaxShadings(nullptr, 0, 0);
        const double ps = c.PmppGlEff / strings;
        const double pd = c.PmppShaded - ps * (strings - 1);
        const double loss = ps > 0 ? 100 * (ps - pd) / ps : 0.0;
        pts.push_back({static_cast<double>(j), loss});
        WriteLogMsg("NStrings = " + IntStr(strings) + "  NSubModShd = " + IntStr(j) + "  PmppGlEff = " +
                        ReStr(c.PmppGlEff, 0, 1) + "  PmppShdLin = " + ReStr(c.PmppShdLin, 0, 1) +
                        "  PmppShaded = " + ReStr(c.PmppShaded, 0, 1) + "  Ps = " + ReStr(ps, 0, 1) + "  Pd = " +
                        ReStr(pd, 0, 1) + "  PL = " + ReStr(ps - pd, 0, 1) + "  Loss = " + ReStr(loss, 0, 2) + " %",
                    "TShdFactorSubModPlot", "Paint A", ltNorm);
      }
    }
    if (strings == 10) SmSmooth(pts, n);
  }
  return out;
}

namespace {

constexpr uint32_t kSmViolet = 0xFF0080, kSmBlack = 0x000000;  // $BBGGRR

// How to read the curves, at 0.44 of the string's sub-modules: the electrical loss of two strings above the linear
// model of a sub-module's lower cell (20 %: a sixth of the first sixth of a module), each marked by its dots and
// a line between them; and the bottom third of the sub-modules, the row along the module's lower edge, marked by a
// line at the top of the frame.
void AddSubModLossExplanation(TCurveSetContent& bC, const TSubModLossCurves& aC, int32_t aN) {
  const auto& two = aC.Loss[1];
  const size_t at = static_cast<size_t>(std::lround(0.44 * aN));
  if (at >= two.size()) return;
  const double x = static_cast<double>(at), loss = two[at].Y;
  bC.Marks.push_back({{x, loss}, 1, 1, 1.2, kSmViolet});
  bC.Marks.push_back({{x, 20}, 1, 1, 1.2, kSmBlack});
  bC.Marks.push_back({{x, 0}, 1, 1, 1.2, kSmBlack});
  // Arrows with their heads as two short strokes back from the tip: about 5 mm high on the 100 % axis of a frame
  // some 120 mm high, a sub-module or so wide.
  const auto arrow = [&](TContentPoint aFrom, TContentPoint aTo, double aBackX, double aBackY, double aSideX,
                         double aSideY, uint32_t aColour) {
    bC.Segments.push_back({aFrom, aTo, TContentLine::clSingle, aColour});
    for (const double side : {-1.0, 1.0})
      bC.Segments.push_back(
          {aTo, {aTo.X - aBackX + side * aSideX, aTo.Y - aBackY + side * aSideY}, TContentLine::clSingle, aColour});
  };
  const double wide = 0.012 * aN, tall = 4.0;
  arrow({x, 20}, {x, loss}, 0, loss >= 20 ? tall : -tall, wide, 0, kSmViolet);
  arrow({x, 0}, {x, 20}, 0, tall, wide, 0, kSmBlack);
  bC.Texts.push_back(ContentTextAt("Electrical loss", {x, 60}, 2, 0, 0, kSmViolet));
  bC.Texts.push_back(ContentTextAt("Linear shading", {x, 10}, 2, 0, 0, kSmBlack));
  bC.Texts.push_back(ContentTextAt("Module fraction shaded", {x, 20}, 2, 2, 0, kSmBlack));
  bC.Texts.push_back(ContentTextAt("(between 1 cell and 6 cells)", {x, 20}, 2, -2, 0, kSmBlack));
  const double third = aN / 3.0;
  // The horizontal one's head of about 4 mm.
  arrow({0, 92}, {third, 92}, 0.035 * aN, 0, 0, 1.5, kSmBlack);
}

}  // namespace

TCurveSetContent SubModLossContent(const TSubModLossCurves& aC, int32_t aNModules) {
  TCurveSetContent c;
  c.TitleLines.push_back("Loss on the shaded string as f (Nb of shaded submodules)");
  c.AxisX = {T("NumberOfShadedSubmodules", toCapital), 0, 3.0 * aNModules, 6, 2, true};
  c.AxisY = {"Loss factor [% of shaded string]", 0, 100, 10, 2, true};
  if (aC.Refused) {
    // In the middle of the empty frame, where the curves would be.
    const double mid = 1.5 * aNModules;
    for (const auto& [line, dy] : {std::pair{"This tool is only pertinent for a PV crystalline module", 0.0},
                                   std::pair{"for which the sub-modules are disposed in length", -6.0}}) {
      TContentText t = ContentTextAt(line, {mid, 60}, 0, dy, 1, 0x0080FF);
      t.Bold = true;
      t.SizePt = 14;
      t.KeepsItsPlace = true;
      c.Texts.push_back(std::move(t));
    }
    return c;
  }
  const int32_t n = aC.NSubModules;
  if (n <= 0 || aC.Loss[0].empty()) return c;
  const double lf = aC.Loss[0].back().Y;
  // The legend at the frame's lower right, clear of the curves.
  c.LegendPlace = TContentLegendPlace{.YFromMarge = true, .YMm = 45, .XFromMarge = true, .XMm = -50, .XFrame = 1};
  // Between the two linear models, up to the frame's right side: areas are placed in axis units, the frame's width
  // in millimetres is known only when drawn, and the frame line is drawn over the area's edge in any case, so the
  // corners stand at the axis maximum rather than half a millimetre inside it.
  const double right = c.AxisX.ValMax;
  c.Areas.push_back({{{0, 0}, {right, lf / 6}, {right, lf}}, 0xE2E2E2});
  for (size_t k = 0; k < aC.Loss.size(); ++k) {
    TContentChannel& ch = c.Channels.emplace_back();
    ch.Number = static_cast<int>(k) + 1;
    ch.Title = kSmTitles[k];
    ch.Line = TContentLine::clDouble;
    ch.Color = kSmColours[k];
    ch.Points = aC.Loss[k];
  }
  const auto ref = [&](std::vector<TContentPoint> aPts, uint32_t aColour, const char* aTitle, TContentLine aLine) {
    TContentChannel& ch = c.Channels.emplace_back();
    ch.Number = 5;
    ch.Title = aTitle;
    ch.Line = aLine;
    ch.Color = aColour;
    ch.Points = std::move(aPts);
  };
  ref({{0, 0}, {static_cast<double>(n), lf}}, 0x000000, "Linear, submod. fully shaded", TContentLine::clDotLineMDbl);
  ref({{0, 0}, {static_cast<double>(n), lf / 6}}, 0x000080, "Linear, lower cell shaded", TContentLine::clDotLineMDbl);
  ref({{n / 3.0, 0}, {n / 3.0, 100}}, 0x000000, "1/3 of submodules shaded", TContentLine::clMixtLDbl);
  TContentText third = ContentTextAt("1/3 of submodules shaded", {n / 3.0, 50}, -3, 0, 1, 0x000000);
  third.Dir = 90;
  third.Bold = true;
  third.SizePt = 14;
  c.Texts.push_back(std::move(third));
  AddSubModLossExplanation(c, aC, n);
  TContentText bottom;
  bottom.Text = "Bottom submodules";
  bottom.At = {n / 6.0, 92};
  bottom.OffsetYmm = 2;
  bottom.PosHor = 1;
  c.Texts.push_back(bottom);
  TContentText na;
  na.Text = "Fraction of bottom cell shaded: model not applicable";
  na.At = {0.55 * n, 0};
  na.OffsetYmm = 4;
  na.PosHor = 0;
  c.Texts.push_back(na);
  return c;
}

void TShdFactorSubModPlot::Paint() {
  if (Module == nullptr) return;
  Curves = SubModLossCurves(*Module, Study);
  Content = SubModLossContent(Curves, Study.NModules);
  ++Paints;
  TCurveSetPlot::Paint();
}

}  // namespace tarvik
