/*
 * Turns stored pump curves into what an editable plot displays, and edits made on the plot or in
 * its value table back into stored curves. The free functions are given a family's axes and
 * multipliers and compute limits, a drawn line or a dragged point from them. The session keeps the
 * page's state: the kinds shown, the number of curves and the highlighted pair, which point into
 * the pump's own curves. Open must come first; Select then sets the pair that the point and table
 * methods work on. Edited curves are compiled after a change, unless the caller of the table
 * method declines it.
 */
#include "components/pumping/pump_curve_edit.h"

#include <algorithm>

#include "components/pumping/pump.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// These factors go from displayed to stored values, so the plot uses their inverse: with MultH()
// at 0.1 a stored head of 3 is displayed as 30. Without global units the factor is 1 and the names
// below are the default units.
double MultF() { return GlobalUnits != nullptr ? GlobalUnits->MultF() : 1.0; }
double MultH() { return GlobalUnits != nullptr ? GlobalUnits->MultH() : 1.0; }
std::string NameF() { return GlobalUnits != nullptr ? GlobalUnits->UNameF(false) : TUnits::UName(uim3_h); }
std::string NameH() { return GlobalUnits != nullptr ? GlobalUnits->UNameH(false) : TUnits::UName(uimeterW); }

std::string Title(const char* key, const std::string& unit) { return T(key, toCapital) + " [" + unit + "]"; }

// Gives the factor for a family's ordinate by the quantity it holds: flow for 1 and 3, head for 2,
// power for 5 and 6. Currents and efficiency are displayed as stored. aPowerMult must not be zero,
// which the caller ensures.
double MultYOf(int t, double aPowerMult) {
  switch (t) {
    case 1:
    case 3: return 1 / MultF();
    case 2: return 1 / MultH();
    case 5:
    case 6: return 1 / aPowerMult;
    default: return 1;
  }
}

std::string Cut10(std::string s) {
  if (s.size() > 10) s.resize(10);
  return s;
}

}  // namespace

// Each switch groups the families by the quantity on one axis, so a new family needs a case in
// each of them and in MultYOf. Family 2, for example, has flow on x and head on y, and takes its
// titles, factors and short names accordingly.
TPumpCurveEditAxes PumpCurveEditAxes(tPumpParamType aShown, tPumpParamType aOther, double aPowerMult,
                                     const std::string& aPowerUnit) {
  TPumpCurveEditAxes a;
  const int t = static_cast<int>(aShown);
  // A null multiplier would give an infinite factor and a negative one would mirror the axis.
  if (aPowerMult <= 0) aPowerMult = 1;
  switch (t) {
    case 1: a.TitleX = Title("Power", aPowerUnit); break;
    case 2:
    case 6:
    case 7: a.TitleX = Title("FlowRate", NameF()); break;
    case 3:
    case 4:
    case 5: a.TitleX = Title("Head", NameH()); break;
    case 8: a.TitleX = Title("Voltage", TUnits::UName(uiV)); break;
    default: break;
  }
  switch (t) {
    case 1:
    case 3: a.TitleY = Title("FlowRate", NameF()); break;
    case 2: a.TitleY = Title("Head", NameH()); break;
    case 4:
    case 8: a.TitleY = Title("DCCurrent", TUnits::UName(uiA)); break;
    case 5:
    case 6: a.TitleY = Title("Power", aPowerUnit); break;
    case 7: a.TitleY = Title("Efficiency", TUnits::UName(uiPCent)); break;
    default: break;
  }
  switch (t) {
    // With power displayed in kW the multiplier is 1000, so a stored 1500 W is placed at 1.5.
    case 1: a.MultX = 1 / aPowerMult; break;
    case 2:
    case 6:
    case 7: a.MultX = 1 / MultF(); break;
    case 3:
    case 4:
    case 5: a.MultX = 1 / MultH(); break;
    default: a.MultX = 1;
  }
  a.MultY = MultYOf(t, aPowerMult);
  // The other family shares the x axis, so it needs only an ordinate factor of its own; without
  // another family this is 1.
  a.MultZ = MultYOf(static_cast<int>(aOther), aPowerMult);
  switch (t) {
    case 1: a.TitXL = T("PIn"); break;
    case 3:
    case 4:
    case 5: a.TitXL = T("Head", toCapital); break;
    case 8: a.TitXL = T("VDC"); break;
    case 2:
    case 6:
    case 7: a.TitXL = T("FlowR_Short", toCapital); break;
    default: break;
  }
  switch (t) {
    case 1:
    case 3: a.TitYL = T("FlowR_Short", toCapital); break;
    case 2: a.TitYL = T("Head", toCapital); break;
    case 4:
    case 8: a.TitYL = T("IDC"); break;
    case 5:
    case 6: a.TitYL = T("PDC"); break;
    case 7: a.TitYL = T("Effic_Short"); break;
    default: break;
  }
  a.TitXL = Cut10(a.TitXL);
  a.TitYL = Cut10(a.TitYL);
  return a;
}

void PumpCurveEditLimits(const TPump& aPump, tPumpParamType aShown, const TProfile* aEdit, int aNoCourbe,
                         const TPumpCurveEditAxes& aAxes, TContentAxis& bX, TContentAxis& bY) {
  // Without an edited curve both axes keep the limits they had.
  if (aEdit == nullptr) return;
  const int t = static_cast<int>(aShown);
  // Starting from zero and only widening keeps the origin inside the frame, also when the curves
  // start further out.
  bX.ValMin = bX.ValMax = bY.ValMin = bY.ValMax = 0;
  if (aNoCourbe != 1 || aEdit->NPtsEff > 1) {
    for (int k = 1; k <= cNProfMax; ++k) {
      // Empty slots and curves without points are passed over. If no curve has a point, both axes
      // stay from 0 to 0.
      const TProfile* c = aPump.GetCurveByType(aShown, k);
      if (c == nullptr || c->NPtsEff < 1) continue;
      bX.ValMin = std::min(bX.ValMin, c->PointXMin(1) * aAxes.MultX);
      bX.ValMax = std::max(bX.ValMax, c->PointXMax(1) * aAxes.MultX);
      bY.ValMin = std::min(bY.ValMin, c->PointYMin(1) * aAxes.MultY);
      bY.ValMax = std::max(bY.ValMax, c->PointYMax(1) * aAxes.MultY);
    }
    return;
  }
  // The first curve still empty: the pump's limits for the family.
  double hx = 0, vy = 0;
  // hx and vy are the pump's limits in stored units; the multipliers are applied below, after the
  // comparison with the point.
  switch (t) {
    case 1: hx = aPump.PNom_HMax, vy = aPump.FlowR_HMin; break;
    case 2: hx = aPump.FlowR_HMax, vy = aPump.Head_Max; break;
    case 3: hx = aPump.Head_Max, vy = aPump.FlowR_HMin; break;
    case 4: hx = aPump.Head_Max, vy = aPump.IMax_Abs; break;
    case 5: hx = aPump.Head_Max, vy = aPump.PNom_HMax; break;
    case 6: hx = aPump.FlowR_HMax, vy = aPump.PNom_HMax; break;
    case 7: hx = aPump.FlowR_HMax, vy = 60; break;
    case 8: hx = aPump.UMax_Abs, vy = aPump.IMax_Abs; break;
    default: return;
  }
  // A single point already entered may lie beyond the pump's limit in x; the axis then extends to
  // it, so that it stays visible.
  const bool hasPoint = !aEdit->Pts.empty() && aEdit->NPtsEff >= 1;
  const double px = hasPoint ? aEdit->Pts[0].X : 0, py = hasPoint ? aEdit->Pts[0].Y : 0;
  bX.ValMax = std::max(hx, px) * aAxes.MultX;
  bY.ValMax = t == 7 ? 60.0 : std::max(vy, py) * aAxes.MultY;
}

std::vector<TContentPoint> PumpCurveEditLine(const TProfile& aCurve, const TPumpCurveEditAxes& aAxes, double aXLow,
                                             double aXUp, int aNValues) {
  std::vector<TContentPoint> out;
  const int n = aCurve.NPtsEff;
  // A count above the stored points would read past the table, fewer than two values would divide
  // by zero in the step, and a null multiplier could not be reversed for the interpolation.
  if (n < 1 || n > static_cast<int>(aCurve.Pts.size()) || aNValues < 2 || aAxes.MultX == 0) return out;
  const double x0 = std::max(aAxes.MultX * aCurve.Pts[0].X, aXLow);
  const double x1 = std::min(aAxes.MultX * aCurve.Pts[static_cast<size_t>(n - 1)].X, aXUp);
  out.reserve(static_cast<size_t>(aNValues));
  for (int i = 0; i < aNValues; ++i) {
    // Steps are taken in displayed units and the curve is read in stored ones. A curve from 0 to
    // 10 in a frame from 2 to 8 with four values is read at 2, 4, 6 and 8.
    const double x = x0 + i * (x1 - x0) / (aNValues - 1);
    out.push_back({x, aAxes.MultY * aCurve.Interpole(x / aAxes.MultX, 1)});
  }
  return out;
}

TContentPoint PumpCurveDragPoint(TProfile& bCurve, int aNoPoint, double aX, double aY, const TPumpCurveEditAxes& aAxes,
                                 const TContentAxis& aXAxis, const TContentAxis& aYAxis) {
  const int n = bCurve.NPtsEff;
  if (aNoPoint < 1 || aNoPoint > n || aNoPoint > static_cast<int>(bCurve.Pts.size()) || aAxes.MultX == 0 ||
      aAxes.MultY == 0)
    return {};
  // With a visible range from 0 to 60 the distance is 2, so a point between neighbours at 10 and
  // 20 can move from 12 to 18. The first and the last point are bounded by the frame on their
  // outer side.
  const double d = (aXAxis.ValMax - aXAxis.ValMin) / 30;
  const size_t i = static_cast<size_t>(aNoPoint - 1);
  const double lo = aNoPoint == 1 ? aXAxis.ValMin : bCurve.Pts[i - 1].X * aAxes.MultX + d;
  const double hi = aNoPoint == n ? aXAxis.ValMax : bCurve.Pts[i + 1].X * aAxes.MultX - d;
  // std::clamp needs ordered bounds. When the neighbours leave no interval, or the axis has no
  // extent, the value is kept as it is.
  auto limit = [](double v, double a, double b) { return a < b ? std::clamp(v, a, b) : v; };
  TProfilePoint& p = bCurve.Pts[i];
  p.X = limit(aX / aAxes.MultX, lo / aAxes.MultX, hi / aAxes.MultX);
  p.Y = limit(aY / aAxes.MultY, aYAxis.ValMin / aAxes.MultY, aYAxis.ValMax / aAxes.MultY);
  (void)bCurve.Compile(0x8095);
  // Read again by its index after the compilation, since p would no longer be valid if the table
  // were rebuilt. The result is in stored units, unlike aX and aY.
  return {bCurve.Pts[i].X, bCurve.Pts[i].Y};
}

}  // namespace tarvik

namespace tarvik {

namespace {

// Ordinate and abscissa names of each kind (1..8), keys of the text file.
constexpr const char* kPumpCurveNames[9][2] = {{"", ""},
                                               {"FlowR_Short", "Power"},
                                               {"Head", "FlowR_Short"},
                                               {"FlowR_Short", "Head"},
                                               {"Current", "Head"},
                                               {"Power", "Head"},
                                               {"Power", "FlowR_Short"},
                                               {"Effic_Short", "FlowR_Short"},
                                               {"Current", "Voltage"}};

// The short flow name is kept as the text file writes it; the other names get a capital.
std::string PumpCurveName(const char* aKey) {
  return std::string(aKey) == "FlowR_Short" ? T(aKey) : T(aKey, toCapital);
}

// Compilations of the edited curves: the point count from the capacity, null abscissas after the first removed,
// doubled abscissas removed, sorted (and the same keeping the point count).
constexpr int32_t kPumpCompileReset = 32901;
// The same value as 0x8095, with which PumpCurveDragPoint compiles.
constexpr int32_t kPumpCompileKeep = 32917;
// For InsertPoint, which appends a point without raising NPtsEff and leaves the count and the
// order to this compilation.
constexpr int32_t kPumpCompileInsert = 32897;

// Each new curve has the full capacity, so that points can be inserted later without replacing it.
std::unique_ptr<TProfile> PumpNewCurve() { return std::make_unique<TProfile>(3, cNProfMax); }

}  // namespace

// The kinds are set before anything else because AddCurve, Entries and Select all read them. The
// old pointers are dropped at once, as they may belong to the page shown before.
void TPumpCurveSession::Open(tPumpParamType aMain, tPumpParamType aAssoc) {
  TypeCourbe = {aMain, aAssoc};
  NTypeCourbe = aAssoc == ppNone ? 1 : 2;
  NoTypeCourbe = 1;
  EditProfile = AssocProfile = nullptr;
  // Only the main kind is counted; the associated curves follow its numbering.
  NCourbes = fPump.NParCurvesByType(aMain);
  if (NCourbes == 0) {
    (void)AddCurve();
  } else {
    (void)Entries();
  }
  NoCourbe = 1;
  (void)Select(0);
}

// Besides the texts, this creates missing associated curves, and callers in this class use it for
// that alone. The order of the entries is the one that Select and SelectedEntry compute with.
std::vector<std::string> TPumpCurveSession::Entries() {
  std::vector<std::string> out;
  for (int t = 1; t <= NTypeCourbe; ++t) {
    const tPumpParamType kind = TypeCourbe[static_cast<size_t>(t - 1)];
    const int k = static_cast<int>(kind);
    if (k < 1 || k > kNPumpFamilies) continue;
    for (int n = 1; n <= NCourbes; ++n) {
      if (t == 2 && fPump.GetCurveByType(kind, n) == nullptr) {
        auto c = PumpNewCurve();
        if (const TProfile* m = fPump.GetCurveByType(MainKind(), n)) {
          // Only the abscissas are copied, because both curves of a pair share them and the value
          // table fills the ordinates.
          for (int i = 0; i < std::min<int>(m->NPtsEff, cNProfMax); ++i) c->Pts[static_cast<size_t>(i)].X = m->Pts[static_cast<size_t>(i)].X;
          c->NPtsEff = std::min<int>(m->NPtsEff, cNProfMax);
          (void)c->Compile(kPumpCompileReset);
        }
        fPump.SetCurveByType(kind, n, std::move(c));
      }
      const double par = fPump.ParamCurveByType(kind, n);
      // These two kinds have one curve per head, the others one per voltage. The head is converted
      // to the display unit, the voltage is shown as stored.
      const bool head = kind == ppF_P_HParam || kind == ppI_U_HParam;
      std::string text = PumpCurveName(kPumpCurveNames[k][0]) + " = " +
                         T("f_XX_", {PumpCurveName(kPumpCurveNames[k][1])}) + ", " +
                         T(head ? "Head" : "Voltage", toCapital) + "=";
      if (head)
        text += ReStr(par / MultH(), 0, static_cast<uint8_t>(GlobalUnits != nullptr ? GlobalUnits->NDecH(2) : 1)) + " " + NameH();
      else
        text += ReStr(par, 0, 0) + " " + TUnits::UName(uiV);
      out.push_back(std::move(text));
    }
  }
  return out;
}

// The reverse of Select. With 3 curves per kind, curve 2 of the associated kind is entry (2 - 1) *
// 3 + 2 - 1 = 4, and Select(4) finds kind 4 / 3 + 1 = 2 and curve 4 % 3 + 1 = 2.
int TPumpCurveSession::SelectedEntry() const {
  if (NoCourbe < 1 || NoCourbe > NCourbes || NoTypeCourbe < 1 || NoTypeCourbe > NTypeCourbe) return -1;
  return (NoTypeCourbe - 1) * NCourbes + NoCourbe - 1;
}

bool TPumpCurveSession::Select(int aIndex) {
  // Cleared before the checks, so that a refused index leaves no curve highlighted; the kind and
  // curve numbers then keep their former values.
  EditProfile = AssocProfile = nullptr;
  if (NCourbes < 1 || aIndex < 0) return false;
  const int t = aIndex / NCourbes + 1, n = aIndex % NCourbes + 1;
  if (t > NTypeCourbe) return false;
  // Must be set before the two kinds are asked for, as both are derived from it.
  NoTypeCourbe = t;
  NoCourbe = n;
  const tPumpParamType m = HighlightedKind(), o = OtherKind();
  EditProfile = fPump.GetCurveByType(m, n);
  if (NTypeCourbe > 1) AssocProfile = fPump.GetCurveByType(o, n);
  // The entry exists even if one of its curves does not: the selection stands, but nothing is
  // seeded.
  if (EditProfile == nullptr || (NTypeCourbe > 1 && AssocProfile == nullptr)) return true;
  // Both pointers are already set, because seeding a later curve also fills the associated one.
  // The step below then serves mainly curve 1 and pairs of which only one curve is empty.
  if (EditProfile->NPtsEff < 1) Seed(*EditProfile, m, n);
  // An empty curve of the other kind takes the abscissas of this one at zero, so that the table can fill it.
  if (AssocProfile != nullptr && AssocProfile->NPtsEff < 1 && EditProfile->NPtsEff > 0) {
    AssocProfile->RAZTableC(cNProfMax);
    for (int i = 0; i < std::min<int>(EditProfile->NPtsEff, cNProfMax); ++i)
      AssocProfile->Pts[static_cast<size_t>(i)].X = EditProfile->Pts[static_cast<size_t>(i)].X;
    AssocProfile->NPtsEff = std::min<int>(EditProfile->NPtsEff, cNProfMax);
    (void)AssocProfile->Compile(kPumpCompileKeep);
  }
  return true;
}

// Fills an empty curve with a starting shape. Curve 1 gets one point at the pump's nominal values
// for its kind; a later curve gets a lowered copy of the ends of the curve before it, so that the
// new one appears just below.
void TPumpCurveSession::Seed(TProfile& bCurve, tPumpParamType aKind, int aNoCourbe) {
  bCurve.RAZTableC(cNProfMax);
  const TPump& p = fPump;
  if (aNoCourbe == 1) {
    double x = 0, y = 0;
    switch (aKind) {
      case ppF_P_HParam: x = p.PNom_HNom, y = p.FlowR_HNom; break;
      case ppH_F_UParam: x = p.FlowR_HNom, y = p.Head_Nom; break;
      case ppF_H_UParam: x = p.Head_Nom, y = p.FlowR_HNom; break;
      case ppI_H_UParam: x = p.Head_Nom, y = p.IElecNom(); break;
      case ppP_H_UParam: x = p.Head_Nom, y = p.PNom_HNom; break;
      case ppP_F_UParam: x = p.FlowR_HNom, y = p.PNom_HNom; break;
      case ppE_F_UParam: x = p.FlowR_HNom, y = 50; break;
      case ppI_U_HParam: x = p.UNom_Oper, y = p.IElecNom(); break;
      default: break;
    }
    bCurve.Pts[0] = {x, y};
    bCurve.NPtsEff = 1;
  } else {
    // The ends of the curve before it at 80 %, for this curve and for its associated one.
    const auto ends = [aNoCourbe, this](tPumpParamType aK, TProfile& bInto) {
      const TProfile* prev = fPump.GetCurveByType(aK, aNoCourbe - 1);
      // Without points to copy, the target is left as it was, which for bCurve means empty.
      if (prev == nullptr || prev->NPtsEff < 1) return;
      const TProfilePoint& a = prev->Pts[0];
      const TProfilePoint& b = prev->Pts[static_cast<size_t>(prev->NPtsEff - 1)];
      bInto.RAZTableC(cNProfMax);
      // Ends at (0, 100) and (40, 50) give (0, 80) and (40, 40): the abscissas stay and only the
      // ordinates are lowered. A single point is both ends, so it counts once.
      bInto.Pts[0] = {a.X, a.Y * 0.8};
      bInto.Pts[1] = {b.X, b.Y * 0.8};
      bInto.NPtsEff = prev->NPtsEff > 1 ? 2 : 1;
    };
    ends(aKind, bCurve);
    if (AssocProfile != nullptr) {
      ends(OtherKind(), *AssocProfile);
      (void)AssocProfile->Compile(kPumpCompileKeep);
    }
  }
  (void)bCurve.Compile(kPumpCompileKeep);
}

// The curve is created empty and takes its points when Select highlights it. NCourbes has to be
// raised before that, since Select refuses an index beyond it.
bool TPumpCurveSession::AddCurve() {
  if (NCourbes >= cNProfMax) return false;
  const int k = static_cast<int>(MainKind());
  if (k < 1 || k > kNPumpFamilies) return false;
  ++NCourbes;
  fPump.NCurves[static_cast<size_t>(k - 1)] = static_cast<int16_t>(fPump.NCurves[static_cast<size_t>(k - 1)] + 1);
  fPump.SetCurveByType(MainKind(), NCourbes, PumpNewCurve());
  if (NTypeCourbe == 2) fPump.SetCurveByType(TypeCourbe[1], NCourbes, PumpNewCurve());
  NoCourbe = NCourbes;
  (void)Entries();
  (void)Select(NCourbes - 1);
  return true;
}

bool TPumpCurveSession::DeleteCurve() {
  if (NCourbes <= 1 || NoCourbe < 1) return false;
  // The highlighted curves are about to be released, so the pointers must go first.
  EditProfile = AssocProfile = nullptr;
  if (NTypeCourbe == 2) fPump.SetCurveByType(TypeCourbe[1], NoCourbe, nullptr);
  fPump.SetCurveByType(MainKind(), NoCourbe, nullptr);
  // Deleting curve 3 of 3 highlights curve 2; deleting curve 1 leaves number 1 highlighted.
  if (NoCourbe > 1) --NoCourbe;
  --NCourbes;
  for (int k = 1; k <= kNPumpFamilies; ++k) (void)fPump.CheckProfiles(static_cast<tPumpParamType>(k));
  (void)Entries();
  (void)Select(NoCourbe - 1);
  return true;
}

bool TPumpCurveSession::DeletePoint(int aNoPoint) {
  bool done = false;
  for (TProfile* c : {EditProfile, AssocProfile})
    if (c != nullptr && aNoPoint > 1 && aNoPoint <= c->NPtsEff && static_cast<int>(c->Pts.size()) >= aNoPoint) {
      // Deletion works by zeroing: the compilation drops null abscissas after the first point.
      // That is why the first point cannot be deleted this way. Each curve is tested on its own
      // count.
      c->Pts[static_cast<size_t>(aNoPoint - 1)] = {};
      (void)c->Compile(kPumpCompileKeep);
      done = true;
    }
  return done;
}

int TPumpCurveSession::InsertPoint(double aX, double aY) {
  if (EditProfile == nullptr || EditProfile->NPtsEff >= EditProfile->NPtsMax || Axes.MultX == 0 || Axes.MultY == 0)
    return 0;
  const double x = aX / Axes.MultX;
  // Written just behind the last point, which the test above has shown to be within the capacity;
  // the compilation then moves it to its place by x.
  EditProfile->Pts[static_cast<size_t>(EditProfile->NPtsEff)] = {x, aY / Axes.MultY};
  (void)EditProfile->Compile(kPumpCompileInsert);
  TProfile* a = AssocProfile;
  if (a == nullptr || a->NPtsEff >= a->NPtsMax) return 0;
  a->Pts[static_cast<size_t>(a->NPtsEff)] = {x, 0};
  (void)a->Compile(kPumpCompileInsert);
  // Sorting has moved the point, so it is looked up by its abscissa. The number stays 0 if it is
  // not found.
  int k = 0;
  for (int i = 1; i <= a->NPtsEff; ++i)
    if (a->Pts[static_cast<size_t>(i - 1)].X == x) k = i;
  if (k < 1 || a->NPtsEff < 2) return k;
  const auto y = [a](int n) { return a->Pts[static_cast<size_t>(n - 1)].Y; };
  // Between neighbours at 100 and 60 the new ordinate is 80, their plain mean whatever their
  // distance in x. At either end it copies its only neighbour.
  a->Pts[static_cast<size_t>(k - 1)].Y = k == 1 ? y(2) : k < a->NPtsEff ? (y(k - 1) + y(k + 1)) / 2 : y(k - 1);
  (void)a->Compile(kPumpCompileInsert);
  return k;
}

// aYMain belongs to the highlighted curve and aYAssoc to the other one, whichever kind is the main
// one. Both curves receive the same x, which keeps their abscissas shared. Rows beyond the curve's
// points are ignored.
void TPumpCurveSession::TableToCurves(const std::array<float, 8>& aX, const std::array<float, 8>& aYMain,
                                      const std::array<float, 8>& aYAssoc, bool aCompile) {
  if (EditProfile == nullptr || Axes.MultX == 0 || Axes.MultY == 0) return;
  const int n = std::min<int>(EditProfile->NPtsEff, 8);
  for (int i = 0; i < n; ++i) {
    const size_t u = static_cast<size_t>(i);
    EditProfile->Pts[u].X = aX[u] / Axes.MultX;
    EditProfile->Pts[u].Y = aYMain[u] / Axes.MultY;
    if (AssocProfile != nullptr && AssocProfile->NPtsEff > i && Axes.MultZ != 0) {
      AssocProfile->Pts[u].X = aX[u] / Axes.MultX;
      AssocProfile->Pts[u].Y = aYAssoc[u] / Axes.MultZ;
    }
  }
  // Without the compilation the points stay in the order of the table, even if their x is not
  // increasing.
  if (!aCompile) return;
  (void)EditProfile->Compile(kPumpCompileReset);
  if (AssocProfile != nullptr) (void)AssocProfile->Compile(kPumpCompileReset);
}

}  // namespace tarvik
