// The shaded-cells study of the array behaviour tool (see shaded_cell_plot.h).
#include "plot/array/shaded_cell_plot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/iv_shading/pv_module_shd.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Colours ($BBGGRR).
constexpr uint32_t kScGreen = 0x008000, kScViolet = 0xFF0080, kScBlue = 0xFF0000, kScOrange = 0x0080FF,
                   kScRoseBrown = 0x6070B8, kScRed = 0x0000FF, kScMaroon = 0x000080, kScBlack = 0x000000,
                   kScDarkGreen = 0x004000, kScMidGreen = 0x00B000, kScLime = 0x00FF00;
// DrawMPPLabel options: power plot, dot, label, one decimal, "Pmpp2 = ".
constexpr int32_t kScPower = 1, kScDot = 16, kScLabel = 32, kScOneDec = 1 << 7, kScPmpp2 = 1 << 10;
// Lowest voltage of a cell curve's reverse branch, and of the unshaded rest of a sub-module, V.
constexpr double kScCellRevLimit = -40, kScRestRevLimit = -60;
// Highest current of a module curve's reverse segment, A.
constexpr double kScRevCurrent = 30;
// Above this a shaded cell does not survive, °C.
constexpr double kScDestroyedTemp = 180;

// Puts the module's diode count and reverse voltage back however the paint ends.
class TScModuleGuard {
 public:
  explicit TScModuleGuard(TPVModuleShd& aM) : fM(aM), fNDiode(aM.NDiode), fVRev(aM.VRevDiode), fNCelP(aM.NCelP) {}
  ~TScModuleGuard() {
    fM.NDiode = fNDiode;
    fM.VRevDiode = fVRev;
    fM.NCelP = fNCelP;
  }
  TScModuleGuard(const TScModuleGuard&) = delete;
  TScModuleGuard& operator=(const TScModuleGuard&) = delete;

 private:
  TPVModuleShd& fM;
  int32_t fNDiode;
  double fVRev;
  int32_t fNCelP;
};

class TScPainter {
 public:
  TScPainter(TPVModuleShd& aM, TShadedCellStudy& bS) : m(aM), s(bS), pv(bS.PVMode) {}
  TCurveSetContent Run();

 private:
  TPVModuleShd& m;
  TShadedCellStudy& s;
  TCurveSetContent c;
  bool pv;
  double voc = 0, isc = 0, pmax = 0;

  TProfile NewProfile() const { return TProfile(1, std::max<int32_t>(m.Npoints, 60)); }
  // One lit (aShaded false) or shaded cell of the module, its reverse branch down to aLimV.
  void Cell(bool aShaded, TProfile& p) {
    (void)m.IVProfile(aShaded ? ShdCellDiffInc(s) : s.GlobInc, s.TempPann, 1, p, true, true, kScCellRevLimit,
                      3 * std::max(m.ISC, 0.1), "ShadedCellContent");
  }
  // The module with aNDiode bypass diodes, its reverse segment down to aLimV.
  void ModuleCurve(int32_t aNDiode, double aLimV, TProfile& p) {
    const int32_t keep = m.NDiode;
    m.NDiode = aNDiode;
    (void)m.IVProfile(s.GlobInc, s.TempPann, 1, p, true, false, aLimV, kScRevCurrent, "ShadedCellContent");
    m.NDiode = keep;
  }
  std::vector<TContentPoint> Points(const TProfile& aP, bool aPower) const {
    std::vector<TContentPoint> pts;
    pts.reserve(static_cast<size_t>(std::max(aP.NPtsEff, 0)));
    for (int32_t k = 1; k <= aP.NPtsEff; ++k) {
      const TProfilePoint& q = aP.P(k);
      pts.push_back({q.X, aPower ? q.X * q.Y : q.Y});
    }
    return pts;
  }
  TContentChannel& Draw(int32_t aChannel, const TProfile* aP, TContentLine aLine, uint32_t aColor,
                        std::string aTitle = {}) {
    TContentChannel& ch = c.Channels.emplace_back();
    ch.Number = aChannel;
    ch.Line = aLine;
    ch.Color = aColor;
    ch.Title = std::move(aTitle);
    if (aP != nullptr) ch.Points = Points(*aP, pv);
    ch.LegendWhenEmpty = aP == nullptr;
    return ch;
  }
  void Text(std::string aText, double aX, double aY, double aDx, double aDy, int aPos, int64_t aColor = -1) {
    TContentText& t = c.Texts.emplace_back();
    t.Text = std::move(aText);
    t.At = {aX, aY};
    t.OffsetXmm = aDx;
    t.OffsetYmm = aDy;
    t.PosHor = aPos;
    t.Color = aColor;
  }
  double Y(double aV, double aI) const { return pv ? aV * aI : aI; }
  void Axes();
  void Titles();
  void InfoBlock();
  // Where the curve titles start, by study and mode: clear of the curves each study draws.
  void LegendOrigin();
  // aApartFromRef: both labels kept 4 mm off the unshaded array's label registered before (the first then does not
  // take its place as the label the second keeps clear of).
  void MppLabels(TProfile& aP, bool aExchange, bool aDiodeRule, bool aApartFromRef = false);
  void CellReverse();
  void OneModule();
  void StringArray();
  void NbCellsEffect();
  void ShortCircuitPoints(double aVd, double aId, TProfile& bS);
  // Two arrows at current aI pointing away from each other, left from aVLeft and right from aVRight, and the
  // diode loss's text aTextMm right of the second.
  void DiodeLossArrows(double aVLeft, double aVRight, double aI, double aTextMm);
};

void TScPainter::DiodeLossArrows(double aVLeft, double aVRight, double aI, double aTextMm) {
  // About 7 mm of a frame 170 mm wide, heads of 3 mm.
  const double len = 0.04 * (c.AxisX.ValMax - c.AxisX.ValMin), head = 0.4 * len;
  const double hy = 0.015 * (c.AxisY.ValMax - c.AxisY.ValMin);
  for (const double dir : {-1.0, 1.0}) {
    const double from = dir < 0 ? aVLeft : aVRight, tip = from + dir * len;
    TContentChannel& a = Draw(6, nullptr, TContentLine::clSingle, kScBlack);
    a.LegendWhenEmpty = false;
    a.Points = {{from, aI}, {tip, aI}, {tip - dir * head, aI + hy}, {tip, aI}, {tip - dir * head, aI - hy}};
  }
  Text(T("DiodeLoss"), aVRight, aI, aTextMm, -1, 0);
}

void TScPainter::Axes() {
  const int32_t nSer = std::max(s.NModSerie, 1), nPar = std::max(s.NModParall, 1);
  double x0 = 0, x1 = 1, div = 0;
  switch (s.StudyKind) {
    case tShdCellStudy::scCellReverse:
      x0 = pv ? -2 : -20;
      x1 = pv ? 5 : 10;
      break;
    case tShdCellStudy::scOneModule:
      x0 = pv ? -20 : (s.NDiodeReq > 1 ? -voc / 2 : -voc);
      x1 = voc;
      if (nSer <= 2) div = 10;
      break;
    case tShdCellStudy::scStringArray:
      x0 = pv ? -10 : -voc / 2;
      x1 = nSer * voc;
      if (nSer <= 2) div = 10;
      break;
    default:
      if (s.NbCellsKind == 1) {
        x0 = pv ? -0.5 : -1;
        x1 = 1;
        div = 0.2;
      } else if (s.NbCellsKind == 2) {
        x0 = -4;
        x1 = 14;
        div = 5;
      } else {
        x0 = -voc / 2;
        x1 = voc;
        div = 5;
      }
      break;
  }
  c.AxisX.Title = T("Voltage", toCapital) + " " + TUnits::UName(uiV, true);
  c.AxisX.ValMin = x0;
  c.AxisX.ValMax = x1;
  c.AxisX.MainDiv = div;
  double yMax = 1.25 * isc * nPar;
  if (pv) {
    yMax = 1.25 * pmax * nSer * nPar;
    if (s.StudyKind == tShdCellStudy::scNbCellsEffect && s.NbCellsKind == 1)
      yMax = 1.25 * pmax / std::max(m.NCelS * m.NCelP, 1);
    else if (s.StudyKind == tShdCellStudy::scNbCellsEffect && s.NbCellsKind == 2)
      yMax = pmax / std::max(m.NDiode, 1);
  }
  c.AxisY.Title = pv ? T("Power", toCapital) + " " + TUnits::UName(uiW, true)
                     : T("Current", toCapital) + " " + TUnits::UName(uiA, true);
  c.AxisY.ValMin = 0;
  c.AxisY.ValMax = std::max(yMax, 0.1);
  // The line of 0 V.
  TContentChannel& zero = c.Channels.emplace_back();
  zero.Number = 9;
  zero.Line = TContentLine::clTriple;
  zero.Color = kScBlack;
  zero.Points = {{0, c.AxisY.ValMin}, {0, c.AxisY.ValMax}};
}

void TScPainter::Titles() {
  if (std::string side = ShdSidePlotTitle(s); !side.empty()) s.SidePlotTitle = std::move(side);
  switch (s.StudyKind) {
    case tShdCellStudy::scCellReverse: c.TitleLines.push_back(T("CellReverseCharacteristics")); break;
    case tShdCellStudy::scOneModule:
      c.TitleLines.push_back(T("PartialShadingOneModule") + ", " + IntStr(s.NCellShaded) + " " + T("ShadedCells"));
      break;
    case tShdCellStudy::scStringArray:
      c.TitleLines.push_back(s.NModParall <= 1
                                 ? T("PartialShadingStringXXModules", {IntStr(s.NModSerie)})
                                 : T("PartialShadingArrayXXStringsYYModules",
                                     {IntStr(s.NModParall), IntStr(s.NModSerie)}));
      break;
    default: c.TitleLines.push_back(T("EffectNbShadedCellsSubmodule")); break;
  }
  const std::string model = m.Commercial ? m.Commercial->Model : std::string{};
  const std::string manuf = m.Commercial ? m.Commercial->Manufacturer : std::string{};
  // ", " between the manufacturer and the cell count, which would else run together ("of Tarvik72 cells").
  std::string t2 = T("PVModule") + " " + model + " " + T("OfXX", {manuf}) + ", " + IntStr(m.NCelS) + " " + T("Cells");
  if (m.NCelP > 1) t2 += " " + T("inSeries") + ", " + IntStr(m.NCelP) + " " + T("inParallel");
  c.TitleLines.push_back(t2);
}

void TScPainter::InfoBlock() {
  std::vector<std::string> lines;
  std::vector<bool> bold;
  if (s.StudyKind != tShdCellStudy::scCellReverse) {
    lines.push_back(s.NDiodeReq == 0   ? T("ModuleWithoutDiodes")
                    : s.NDiodeReq == 1 ? T("OneDiodePerModule")
                                       : T("XXDiodesPerModule", {IntStr(s.NDiodeReq)}));
    bold.push_back(true);
  }
  lines.push_back(T("IncidentIrrad") + " = " + ReStr(s.GlobInc, 0, 0) + " " + TUnits::UName(uiW_m2));
  lines.push_back(T("OperatingCellTempEqXXDegC", {ReStr(s.TempPann, 0, 0)}));
  if (s.StudyKind == tShdCellStudy::scCellReverse)
    lines.push_back(T("CellTempTModEqXXandUEqYY", {ReStr(s.TempPann, 0, 0), ReStr(s.KTCell, 0, 0)}));
  const tSubModLayout lay = m.SubModLayout;
  if (lay == slTwinHalfCells || lay == slTwinThrdCells5 || lay == slTwinThrdCells6 || lay == slShingledCells) {
    // Its line of the column is left empty and the warning written on it in orange; the column's cells are not
    // bold, so the line itself stays bold for the reader who looks for it.
    bold.resize(lines.size(), false);
    bold.push_back(true);
    c.ColumnCells.push_back({.Line = lines.size(), .OffsetXmm = 0, .Text = T("HalfCuttedCellNotTreated"), .Color = kScOrange});
    lines.push_back(std::string{});
  }
  bold.resize(lines.size(), false);
  c.ColumnLinesBold = std::move(bold);
  c.ColumnLines = std::move(lines);
}

void TScPainter::LegendOrigin() {
  // Measured from the frame: X from its left side (share of its width plus mm), Y down from its top.
  const auto at = [this](double aXFrame, double aXMm, double aBelowTopMm) {
    c.LegendPlace = TContentLegendPlace{.YFromMarge = true, .YMm = -aBelowTopMm, .XFromMarge = true, .XMm = aXMm,
                                        .YFromFrameEnd = true, .XFrame = aXFrame};
  };
  const double span = c.AxisX.ValMax - c.AxisX.ValMin;
  switch (s.StudyKind) {
    case tShdCellStudy::scCellReverse: at(0.7, 0, 4); break;
    case tShdCellStudy::scOneModule: at(0.55, 0, 4); break;
    case tShdCellStudy::scStringArray: pv ? at(0, 5, 22) : at(0.5, 0, 3); break;
    case tShdCellStudy::scNbCellsEffect:
      if (pv || !(span > 0)) at(0, 5, 16);
      else at((0.5 - c.AxisX.ValMin) / span, 0, 3);  // at 0.5 V
      break;
    default: at(0.5, 5, 4); break;
  }
}

void TScPainter::MppLabels(TProfile& aP, bool aExchange, bool aDiodeRule, bool aApartFromRef) {
  if (aP.NPtsEff < 2) return;
  double v1 = 0, i1 = 0, v2 = 0, i2 = 0;
  double p1 = aP.MaximumProduit(1e-4, v1, i1, 5, 0.995, 0.98);
  double p2 = aP.MaximumProduit(1e-4, v2, i2, 6, 0.995, 0.98);
  if (aExchange && p2 > p1) {
    std::swap(p1, p2);
    std::swap(v1, v2);
    std::swap(i1, i2);
  }
  const bool second = !(aDiodeRule && s.NDiodeReq < 2) && std::fabs(p1 - p2) >= 1;
  const int32_t pw = pv ? kScPower : 0;
  if (p1 > 1e-9)
    m.DrawMPPLabel(pw | kScDot | kScLabel | kScOneDec | (aApartFromRef ? 8 : 4), &c, v1, i1, 1.5, 1.0, {}, kScBlack);
  if (second && p2 > 1e-9)
    m.DrawMPPLabel(pw | kScDot | kScLabel | kScOneDec | 8 | (p1 > 0 ? kScPmpp2 : 0), &c, v2, i2, -10, 3, {},
                   kScBlack);
}

void TScPainter::CellReverse() {
  const int32_t n = std::clamp(s.NCellRev, 1, 8), nCelP = std::max(m.NCelP, 1);
  TProfile lit = NewProfile();
  Cell(false, lit);
  (void)lit.MultTableC(n, nCelP, 0);
  Draw(1, &lit, TContentLine::clSingle, kScGreen, n == 1 ? T("UnshadedCell") : IntStr(n) + " " + T("UnshadedCells"));
  static constexpr std::array<uint32_t, 5> kColors{kScOrange, kScRoseBrown, kScBlue, kScRed, kScGreen};
  static constexpr std::array<const char*, 4> kNames{"FirstCell", "SecondCell", "ThirdCell", "OtherCells"};
  TProfile shaded = NewProfile();
  Cell(true, shaded);
  std::vector<TContentPoint> last;
  for (int32_t i = 1; i <= n; ++i) {
    TProfile p = NewProfile();
    p.CopyInst(&shaded);
    (void)p.MultTableC(i, nCelP, 0);
    const bool isLast = i == n;
    std::string title;
    if (n == 1)
      title = T("ShadedCell");
    else if (isLast)
      title = IntStr(n) + " " + T("ShadedCells");
    else if (i <= 4)
      title = T(kNames[static_cast<size_t>(i - 1)]);
    Draw(2, &p, isLast ? TContentLine::clDouble : TContentLine::clSingle,
         isLast ? kScViolet : i <= 5 ? kColors[static_cast<size_t>(i - 1)] : kScBlack, title);
    if (isLast) last = Points(p, false);
  }
  // The hot spot: where the shaded cells dissipate 10 to 60 W, and how hot they get.
  for (const double p : {10.0, 20.0, 40.0, 60.0}) {
    double v = 0, i = 0;
    if (!ShdReversePowerPoint(last, p, v, i) || v <= c.AxisX.ValMin) continue;
    const double y = Y(v, i);
    c.Marks.push_back({{v, y}, 1, 1, 0.9, kScRed});
    Text(T("PEQXXW", {ReStr(p, 0, 0)}), v, y, 0, 6, 1, kScBlue);
    Text(ReStr(m.TempCell(p, s.TempPann, s.KTCell, n), 0, 0) + " " + TUnits::UName(uiDegC), v, y, 0, 2.5, 1,
         kScBlue);
  }
}

void TScPainter::ShortCircuitPoints(double aVd, double aId, TProfile& bS) {
  if (pv || bS.NPtsEff < 2) return;
  const double vl = bS.InterpoleInv(aId, 1e-4);
  WriteLogMsg("Vd = " + ReStr(aVd, 0, 3) + ", Id = " + ReStr(aId, 0, 3) + " ;  Vl = " + ReStr(vl, 0, 3) +
                  ", Id = " + ReStr(aId, 0, 3),
              "TCaractOmbrePlot", "DrawShortCircuitPoints", ltNorm);
  if (!(std::fabs(aId) > 0.1 && std::fabs(vl) > 0.1)) return;
  if (m.NDiode > 0 && s.NDiodeReq > 0) {
    // The shaded cells' curve stops where the diode takes the current (keeping at least three of its points).
    std::vector<TContentPoint> pts = Points(bS, false);
    size_t first = 0;
    while (first < pts.size() && pts[first].X < vl && pts.size() - first > 3) ++first;
    pts.erase(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(first));
    pts.insert(pts.begin(), {vl, aId});
    TContentChannel& ch = Draw(2, nullptr, TContentLine::clDouble, kScViolet);
    ch.LegendWhenEmpty = false;
    ch.Points = std::move(pts);
  }
  TContentChannel& seg = Draw(1, nullptr, TContentLine::clDottedL, kScBlack);
  seg.LegendWhenEmpty = false;
  seg.Points = {{vl, aId}, {aVd, aId}};
  c.Marks.push_back({{vl, aId}, 1, 1, 1.0, kScRed});
  const double p = -vl * aId;
  const double area = m.CellArea();
  const double t = area > 0 && s.KTCell > 0 ? s.TempPann + p / (s.KTCell * area * std::max(s.NCellShaded, 1))
                                            : s.TempPann;
  const int pos = s.NDiodeReq != 0 ? 1 : 0;
  // The stored text of "ProtectionByDiode" speaks of a series diode, as the voltage optimiser's diode group needs
  // it; here the bypass diode protects the cells, so it has its own text.
  Text(T(s.NDiodeReq != 0 ? "ProtectionByBypassDiode" : "ShortcuttedModule") + ":", vl, aId, 1, 6.5, pos);
  Text("P = " + ReStr(p, 0, 0) + " " + TUnits::UName(uiW) + ", " + T("T_Short") + "c =" + ReStr(t, 0, 0) +
           TUnits::UName(uiDegC),
       vl, aId, 1, 3, pos);
  for (size_t k = c.Texts.size() - 2; k < c.Texts.size(); ++k) {
    c.Texts[k].OnBackground = true;
    c.Texts[k].ClearOfLeftMargin = true;
  }
}

void TScPainter::OneModule() {
  const int32_t nCelS = std::max(m.NCelS, 1), nCelP = std::max(m.NCelP, 1);
  const int32_t nShd = std::max(s.NCellShaded, 1);
  TProfile shaded = NewProfile();
  Cell(true, shaded);
  TProfile S = NewProfile();
  for (int32_t i = 1; i <= nShd; ++i) {
    S.CopyInst(&shaded);
    (void)S.MultTableC(i, nCelP, 0);
    const bool isLast = i == nShd;
    std::string title;
    if (i == 1)
      title = T(nShd == 1 ? "ShadedCell" : "FirstShadedCell");
    else if (i == 2)
      title = T(nShd == 2 ? "TwoShadedCells" : "SecondShadedCell");
    else if (isLast)
      title = IntStr(nShd) + " " + T("ShadedCells");
    if (!isLast && i > 2) continue;
    const TContentLine line = isLast ? TContentLine::clDouble : TContentLine::clDotLineM;
    const uint32_t colour = isLast ? kScViolet : i == 1 ? kScMaroon : kScOrange;
    // With diodes the diode cuts the shaded cells' curve: only its legend stands for them.
    if (s.NDiodeReq == 0)
      Draw(2, &S, line, colour, title);
    else if (isLast)
      Draw(2, nullptr, line, colour, title);
  }
  s.NCellSubMod = s.NDiodeReq > 1 ? nCelS / s.NDiodeReq : nCelS;
  const int32_t nRest = std::max(s.NCellSubMod - nShd, 0);
  TProfile U = NewProfile();
  Cell(false, U);
  (void)U.MultTableC(nRest, nCelP, 0);
  (void)m.SetRevCurve(&U, kScRestRevLimit);
  Draw(3, &U, TContentLine::clSingle, kScGreen, T("XXOtherUnshadedCells", {IntStr(nRest)}));
  TProfile R = NewProfile();
  R.CopyInst(&U);
  (void)m.AddSerie(&S, &R, 1, 0, s.NDiodeReq != 0 ? 1 : 0);
  Draw(4, &R, TContentLine::clDouble, s.NDiodeReq > 1 ? kScBlue : kScBlack,
       T(s.NDiodeReq > 1 ? "ResultantShadedSubModule" : "ResultantShadedModule"));
  double vd = 0, id = R.Interpole(0);
  if (s.NDiodeReq != 0 && R.NPtsEff >= 2) {
    vd = R.P(2).X;
    id = R.P(2).Y;
  }
  const double im = (U.Interpole(0) + S.Interpole(0)) / 2, vm = R.InterpoleInv(im, 1e-4);
  if (std::max(s.NDiodeReq, 1) > 1) {
    // The other sub-modules of the module, unshaded, added one by one.
    TProfile mod = NewProfile();
    ModuleCurve(s.NDiodeReq, 1.3 * c.AxisX.ValMin, mod);
    (void)mod.MultTableC(static_cast<double>(s.NCellSubMod) / nCelS, 1, 0);
    TProfile str = NewProfile();
    str.CopyInst(&R);
    for (int32_t k = 1; k < s.NDiodeReq; ++k) {
      (void)m.AddSerie(&mod, &str, 1, 0, 0);
      Draw(5, &str, TContentLine::clDouble, kScDarkGreen, k == 1 ? T("OtherUnshadedSubModules") : std::string{});
    }
    MppLabels(str, true, true);
  } else {
    // One sub-module is the whole module: its resultant carries the module's maximum.
    MppLabels(R, true, true);
  }
  ShortCircuitPoints(vd, id, S);
  s.ForcedProtected = false;
  s.HasForcedPoint = false;
  if (s.ShowForcedCurrent && !pv) {
    if (s.ForcedCurrent <= 0) s.ForcedCurrent = 0.8 * id;
    const double fi = s.ForcedCurrent;
    TContentChannel& line = Draw(1, nullptr, TContentLine::clTriple, kScOrange);
    line.LegendWhenEmpty = false;
    line.Points = {{c.AxisX.ValMin, fi}, {c.AxisX.ValMax, fi}};
    Text(T("ExternallyForcedCurrent") + " " + ReStr(fi, 0, 2) + " " + TUnits::UName(uiA), 0, fi, 2, 2, 0,
         kScOrange);
    const double vf = S.InterpoleInv(fi, 1e-4);
    s.ForcedVoltage = vf;
    s.ForcedPower = -fi * vf;
    s.ForcedCellTemp = m.TempCell(s.ForcedPower, s.TempPann, s.KTCell, nShd);
    TContentPoint at{std::max(vf, c.AxisX.ValMin), fi};
    s.ForcedProtected = s.NDiodeReq > 0 && fi > id;
    if (s.ForcedProtected) at.X = R.InterpoleInv(fi, 1e-4);
    c.Marks.push_back({at, 1, 1, 1.0, kScRed});
    s.HasForcedPoint = true;
    s.ForcedPoint = at;
    if (s.ForcedProtected) {
      Text(T("ProtectionByBypassDiode"), 0, fi, -2, 2, 2);
    } else {
      // At Vf itself while it is on the axis, else 2 mm right of the left margin.
      const bool visible = vf > c.AxisX.ValMin;
      const double x = visible ? vf : c.AxisX.ValMin;
      const double dx = visible ? 0 : 2;
      Text("V = " + ReStr(vf, 0, 1) + " " + TUnits::UName(uiV) + " , " + T("P_Short") + " = " +
               ReStr(s.ForcedPower, 0, 0) + " " + TUnits::UName(uiW),
           x, fi, dx, 6, 0);
      Text(T("T_Short") + T("Cell") + " = " + ReStr(s.ForcedCellTemp, 0, 0) + TUnits::UName(uiDegC), x, fi, dx, 2.5,
           0);
      if (s.ForcedCellTemp > kScDestroyedTemp) Text(T("Destroyed"), x, fi, dx + 20, 2.5, 0, kScRed);
    }
  }
  // The diode loss: the voltage of the shaded sub-module lost between the resultant and 0 V.
  if (!pv && s.NDiodeReq > 1 && std::isfinite(vm)) DiodeLossArrows(vm, 0, im, 9);
}

void TScPainter::StringArray() {
  const int32_t nSer = std::max(s.NModSerie, 1), nPar = std::max(s.NModParall, 1);
  TProfile arr = NewProfile();
  ModuleCurve(m.NDiode, kScCellRevLimit, arr);
  (void)arr.MultTableC(nSer, nPar, 0);
  Draw(1, &arr, TContentLine::clDottedN, kScGreen);
  double vRef = 0, iRef = 0;
  arr.MaximumProduit(1e-4, vRef, iRef, 3, 0.995, 0.98);
  m.PmppLabelNo = -1;
  m.DrawMPPLabel((pv ? kScPower : 0) | kScDot | kScLabel | kScOneDec | 4, &c, vRef, iRef, 1.5, 1.0, {}, kScGreen);
  const int32_t nShd = std::max(s.NCellShaded, 1);
  Draw(2, nullptr, TContentLine::clDouble, kScViolet,
       nShd == 1 ? T("ShadedCell") : IntStr(nShd) + " " + T("ShadedCells") + "/" + T("Submodule"));
  TProfile S = NewProfile();
  Cell(true, S);
  (void)S.MultTableC(nShd, 1, 0);
  TProfile sub = NewProfile();
  ModuleCurve(s.NDiodeReq, 1.3 * c.AxisX.ValMin, sub);
  if (s.NDiodeReq > 0) (void)sub.MultTableC(1.0 / s.NDiodeReq, 1, 0);
  m.NDiode = s.NDiodeReq;
  // As the module makes its own shaded sub-module curves (SetShdSubModules_IVProfile): each cell carries the whole
  // module current, like the unshaded sub-module it is added to (the guard gives NCelP back after the paint).
  m.NCelP = 1;
  (void)m.SetShdSubModule_IVProfile(s.GlobInc, ShdCellDiffInc(s), s.TempPann, 1, s.NDiodeReq, -nShd);
  TProfile shdSub = NewProfile();
  shdSub.CopyInst(m.ShdSubModuleProfile(1));
  double id = 0, vd = 0;
  if (s.NDiodeReq == 0) id = shdSub.Interpole(0);
  const bool diodes = s.NDiodeReq > 0;
  const std::string unTitle = T(diodes ? "UnshadedSubModules" : "UnshadedModules");
  const std::string shTitle = diodes ? IntStr(s.NSubMod1Shaded) + " " + T("ShadedSubmodules") : T("ShadedModules");
  const double im = ((sub.NPtsEff >= 4 ? sub.P(4).Y : sub.Interpole(0)) + S.Interpole(0)) / 2;
  TProfile str = NewProfile();
  str.RAZTableC(0);
  double vu = 0, vs = 0;
  bool unTitled = false, shTitled = false;
  const int32_t tot = std::max(s.NSubModTot, 1);
  for (int32_t i = 1; i <= tot; ++i) {
    const bool shadedHere = s.DrawShdFirst ? i <= s.NSubMod1Shaded : i > tot - s.NSubMod1Shaded;
    (void)m.AddSerie(shadedHere ? &shdSub : &sub, &str, 1, 0, 0);
    if (shadedHere) {
      Draw(3, &str, TContentLine::clDouble, kScBlue, shTitled ? std::string{} : shTitle);
      shTitled = true;
      vd = str.InterpoleInv(id, 1e-4);
      vs = str.InterpoleInv(im, 1e-4);
    } else {
      Draw(4, &str, TContentLine::clDouble, kScMidGreen, unTitled ? std::string{} : unTitle);
      unTitled = true;
      vu = str.InterpoleInv(im, 1e-4);
    }
  }
  if (s.DrawShdFirst) vu = 0;
  for (int32_t j = 2; j <= nPar; ++j) {
    TProfile q = NewProfile();
    for (int32_t k = 1; k <= tot; ++k) {
      q.CopyInst(&str);
      TProfile p = NewProfile();
      p.CopyInst(&sub);
      (void)p.MultTableC(k, 1, 0);
      (void)m.AddParall(&p, &q, j, 1, tot, 0, 0);
      Draw(5, &q, k == tot ? TContentLine::clDouble : TContentLine::clSingle, kScLime);
    }
    str.CopyInst(&q);
  }
  MppLabels(str, false, false, true);
  ShortCircuitPoints(vd, id, S);
  if (!pv && diodes && s.TauxOmbrage > 0.4 && std::isfinite(vs) && std::isfinite(vu))
    DiodeLossArrows(vs, vu, im, 12);
}

void TScPainter::NbCellsEffect() {
  s.NDiodeReq = m.NDiode;
  const int32_t nDiode = std::max(m.NDiode, 1);
  const int32_t cellsSub = std::max(std::max(m.NCelS, 1) / nDiode, 1);
  m.NCelP = 1;  // each cell carries the whole module current, as in StringArray
  const auto subWith = [&](int32_t aCells, TProfile& bP) {
    (void)m.SetShdSubModule_IVProfile(s.GlobInc, ShdCellDiffInc(s), s.TempPann, 1, s.NDiodeReq,
                                      -std::min(aCells, cellsSub));
    bP.CopyInst(m.ShdSubModuleProfile(1));
  };
  const auto title = [&](int32_t aCells) {
    return aCells >= cellsSub ? T("FullyShadedSubmodule") : T("SubmoduleWithXXShadedCells", {IntStr(aCells)});
  };
  // The unshaded sub-module.
  (void)m.SetShdSubModule_IVProfile(s.GlobInc, ShdCellDiffInc(s), s.TempPann, 1, s.NDiodeReq, 0);
  TProfile lit = NewProfile();
  lit.CopyInst(m.ShdSubModuleProfile(0));
  if (s.NbCellsKind == 2) {
    Draw(1, &lit, TContentLine::clDottedN, kScGreen, T("UnshadedSubModule"));
    static constexpr std::array<uint32_t, 6> kColors{kScRoseBrown, kScRed, kScOrange, kScViolet, kScBlue, kScBlack};
    const std::array<int32_t, 6> counts{1, 2, 3, 4, 10, cellsSub};
    for (size_t k = 0; k < counts.size(); ++k) {
      TProfile p = NewProfile();
      subWith(counts[k], p);
      const bool edge = k == 0 || k + 1 == counts.size();
      Draw(2, &p, edge ? TContentLine::clDouble : TContentLine::clSingle, kColors[k], title(counts[k]));
      if (k == 0 || k + 1 == counts.size()) {
        double v = 0, i = 0;
        p.MaximumProduit(1e-4, v, i, 3, 0.995, 0.98);
        if (k == 0)
          m.DrawMPPLabel((pv ? kScPower : 0) | kScDot | kScLabel | kScOneDec, &c, v, i, 1.5, 1.0, {}, kColors[k]);
        else
          m.DrawMPPLabel((pv ? kScPower : 0) | kScDot | kScLabel | kScOneDec, &c, v, i, -20, -3, {}, kColors[k]);
      }
    }
  } else if (s.NbCellsKind == 3) {
    TProfile whole = NewProfile();
    whole.CopyInst(&lit);
    (void)whole.MultTableC(nDiode, 1, 0);
    Draw(1, &whole, TContentLine::clDottedN, kScGreen, T("UnshadedModule"));
    const int32_t nLit = std::clamp(nDiode - s.NSubModShaded, 0, nDiode);
    TProfile part = NewProfile();
    part.RAZTableC(0);
    for (int32_t i = 1; i <= nLit; ++i) {
      (void)m.AddSerie(&lit, &part, 1, 0, 0);
      Draw(1, &part, TContentLine::clDouble, kScBlue, i == 1 ? T("UnshadedSubModule") : std::string{});
    }
    static constexpr std::array<uint32_t, 5> kColors{kScRoseBrown, kScRed, kScOrange, kScViolet, kScBlack};
    const std::array<int32_t, 5> counts{1, 2, 3, 10, cellsSub};
    for (size_t k = 0; k < counts.size() && nLit < nDiode; ++k) {
      TProfile shd = NewProfile();
      subWith(counts[k], shd);
      TProfile sum = NewProfile();
      sum.CopyInst(&part);
      for (int32_t n = nLit + 1; n <= nDiode; ++n) {
        (void)m.AddSerie(&shd, &sum, 1, 0, 0);
        Draw(2, &sum, TContentLine::clSingle, kColors[k], n == nLit + 1 ? title(counts[k]) : std::string{});
      }
    }
  }
}

TCurveSetContent TScPainter::Run() {
  TScModuleGuard guard(m);
  if (!m.IsValidModel()) return c;
  (void)m.SetMain_IVProfiles(s.GlobInc, ShdCellDiffInc(s), s.TempPann, 1, msArrCharact);
  // A module that states no reverse voltage of its bypass diodes (not negative) is drawn with the usual one; the
  // guard puts its own back.
  if (m.VRevDiode >= -1e-9) m.VRevDiode = GlobalParams().GetVal(pi_DiodeShuntVolt, -0.7);
  if (s.StudyKind == tShdCellStudy::scOneModule || s.StudyKind == tShdCellStudy::scNbCellsEffect) {
    s.NModSerie = 1;
    s.NModParall = 1;
  }
  voc = m.CaractV(s.GlobInc, s.TempPann, 0, 1, 1e-5);
  isc = m.CaractI(s.GlobInc, s.TempPann, 0, 1, 1e-6);
  pmax = m.PMaxPV(s.GlobInc, s.TempPann, 1, 1e-5);
  if (s.StudyKind == tShdCellStudy::scSubModLoss) return c;
  Titles();
  Axes();
  switch (s.StudyKind) {
    case tShdCellStudy::scCellReverse: CellReverse(); break;
    case tShdCellStudy::scOneModule: OneModule(); break;
    case tShdCellStudy::scStringArray: StringArray(); break;
    default: NbCellsEffect(); break;
  }
  InfoBlock();
  LegendOrigin();
  return std::move(c);
}

}  // namespace

std::string ShdSidePlotTitle(const TShadedCellStudy& aS) {
  switch (aS.StudyKind) {
    case tShdCellStudy::scCellReverse: return T("StudyShadedUnshadedCell");
    case tShdCellStudy::scOneModule: return T("IVCharactWithPartialShadings");
    case tShdCellStudy::scStringArray:
      return T("ArrayCharXXCellsInYYSubModules",
               {IntStr(aS.NCellShaded), IntStr(aS.NSubMod1Shaded + aS.NSubMod2Shaded)});
    default: return {};
  }
}

bool ShdReversePowerPoint(const std::vector<TContentPoint>& aIV, double aPower, double& bV, double& bI) {
  // From the last point at or below 0 V towards the most negative voltage, on each straight piece of the curve:
  // I = Ia + k (V - Va), so that V I = -P is a quadratic in V.
  size_t k = aIV.size();
  while (k > 0 && aIV[k - 1].X > 0) --k;
  for (; k >= 2; --k) {
    const TContentPoint& a = aIV[k - 1];
    const TContentPoint& b = aIV[k - 2];
    if (!(a.X * a.Y >= -aPower && b.X * b.Y <= -aPower) || a.X == b.X) continue;
    const double slope = (a.Y - b.Y) / (a.X - b.X), i0 = a.Y - slope * a.X;
    // slope V^2 + i0 V + P = 0, the root inside [b.X, a.X].
    double v = 0;
    if (std::fabs(slope) < 1e-12) {
      v = -aPower / i0;
    } else {
      const double d = i0 * i0 - 4 * slope * aPower;
      if (d < 0) continue;
      const double r1 = (-i0 + std::sqrt(d)) / (2 * slope), r2 = (-i0 - std::sqrt(d)) / (2 * slope);
      v = r1 >= b.X - 1e-12 && r1 <= a.X + 1e-12 ? r1 : r2;
    }
    if (!(v < 0)) continue;
    bV = v;
    bI = aPower / -v;
    return true;
  }
  return false;
}

TCurveSetContent ShadedCellContent(TPVModuleShd& aModule, TShadedCellStudy& bStudy) {
  return TScPainter(aModule, bStudy).Run();
}

bool TCaractOmbrePlot::PlaceColumn(double& bX, double& bY, int& bPosHor) {
  bX = MargeX + 5;
  bY = Study.StudyKind == tShdCellStudy::scCellReverse ? MargeY + 12 : MargeY + CadreY - 4;
  bPosHor = 0;
  return true;
}

bool TCaractOmbrePlot::GrabForcedPoint(int aPx, int aPy) const {
  if (!Study.HasForcedPoint) return false;
  double x = 0, y = 0;
  DataAt(aPx, aPy, x, y);
  const double dx = (x - Study.ForcedPoint.X) * MmPerUnitX(), dy = (y - Study.ForcedPoint.Y) * MmPerUnitY();
  return std::hypot(dx, dy) <= 1.0;
}

bool TCaractOmbrePlot::DragForcedPoint(int aPy) {
  if (!Study.HasForcedPoint) return false;
  double x = 0, y = 0;
  DataAt(0, aPy, x, y);
  // A current of 0 or less would be placed again at the next paint: the smallest kept is 1 mA.
  Study.ForcedCurrent = std::max(y, 1e-3);
  return true;
}

void TCaractOmbrePlot::Paint() {
  if (fPainting || Module == nullptr) return;
  fPainting = true;
  struct TDone {
    bool& b;
    ~TDone() { b = false; }
  } done{fPainting};
  Content = ShadedCellContent(*Module, Study);
  // The first two paints and a paint for another study, mode or count take the study's axes; otherwise the
  // scales the user stepped stay.
  const std::array<int32_t, 5> axesFor{Study.PVMode ? 1 : 0, Study.NModParall, static_cast<int32_t>(Study.StudyKind),
                                       Study.NbCellsKind, Study.NModSerie};
  if (Paints >= 2 && axesFor == fLastAxesFor) {
    for (const auto& [content, axe] : {std::pair{&Content.AxisX, AxeX}, std::pair{&Content.AxisY, AxeY}}) {
      if (axe == nullptr) continue;
      content->ValMin = axe->ValLow;
      content->ValMax = axe->ValUp;
      content->MainDiv = axe->MainDiv;
      content->NSubDiv = axe->NSubDiv;
      content->Fixed = true;
    }
  }
  fLastAxesFor = axesFor;
  ++Paints;
  TCurveSetPlot::Paint();
}

}  // namespace tarvik
