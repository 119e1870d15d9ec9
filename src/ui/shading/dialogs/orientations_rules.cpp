/*
 * Computes, without any widget, how scene orientations compare with the system and which numbers a
 * deletion or a grouping must use. SystemMatch has the scene look up its orientations in the
 * collector plane, classifies each by active area over modules' area, and turns the class into a
 * coloured line and the flags that Global reads. GroupOnReferenceField rewrites orientation
 * numbers in the scene, while SystemTreeRows only reads the plane and the array it is given. No
 * result is kept here between calls; what lasts is in the scene.
 */
#include "ui/shading/dialogs/orientations_rules.h"

#include <cmath>
#include <cstdio>

#include "base/environment/params.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "site/orient_params.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

std::string Fixed(double aValue, int aDecimals) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", aDecimals, aValue);
  return b;
}

// A sentence that goes on: its final full stop, added when it has none.
std::string WithStop(std::string aText) {
  while (!aText.empty() && aText.back() == ' ') aText.pop_back();
  // Trailing blanks are gone by now, so "lower. " keeps its single stop and "lower " gains one; an
  // empty text becomes a lone stop.
  if (aText.empty() || aText.back() != '.') aText += '.';
  return aText + " ";
}

}  // namespace

// Takes radians: 0.5236 gives 30.0 before the unit.
std::string DegUnitStr(double aRad) { return Fixed(aRad * 180.0 / M_PI, 1) + " " + TUnits::UName(uiDeg); }
std::string AreaUnitStr(double aM2) { return Fixed(aM2, 1) + " " + TUnits::UName(uim2); }

// Each lookup is handed the struct's own initial value for that limit. Only the upper absolute
// limit goes through the project, so one project can accept a larger scene area without changing
// the others.
TOrientAreaLimits TOrientAreaLimits::FromParams() {
  const TParams& p = GlobalParams();
  TOrientAreaLimits l;
  l.AbsMin = p.GetVal(pi_ShdFldAreaAbsMin, l.AbsMin);
  l.AbsMax = ProjectParamVal(pi_ShdFldAreaAbsMax, l.AbsMax);
  l.WrnMin = p.GetVal(pi_ShdFldAreaWrnMin, l.WrnMin);
  l.WrnMax = p.GetVal(pi_ShdFldAreaWrnMax, l.WrnMax);
  return l;
}

// The order of the tests matters: the plane must exist before its modules count, and the absolute
// limits come before the warning ones. With the initial limits and 100 m2 of modules, 90 m2 active
// is omAreaOut (0.90 < 0.92), 95 is omLower, 120 is omMatch, 160 is omLarger and 260 is omAreaOut
// again. A ratio equal to a limit still passes it.
tOrientMatch ClassifyOrientMatch(int aNoOrientInPC, double aActiveArea, double aModulesArea,
                                 const TOrientAreaLimits& aLimits) {
  if (aNoOrientInPC < 1) return tOrientMatch::omNoMatch;
  // Written as a negation so that a NaN area stops here as well as zero or a negative one, before
  // the division.
  if (!(aModulesArea > 0)) return tOrientMatch::omNoModules;
  const double r = aActiveArea / aModulesArea;
  if (r < aLimits.AbsMin || r > aLimits.AbsMax) return tOrientMatch::omAreaOut;
  if (r < aLimits.WrnMin) return tOrientMatch::omLower;
  if (r > aLimits.WrnMax) return tOrientMatch::omLarger;
  return tOrientMatch::omMatch;
}

const char* OrientMatchIcon(tOrientMatch aMatch) {
  switch (aMatch) {
    case tOrientMatch::omMatch: return "StatusGreenOn";
    case tOrientMatch::omLower:
    case tOrientMatch::omLarger: return "StatusOrangeOn";
    default: return "StatusRedOn";
  }
}

// An error outranks a warning, so a scene with both closes on the red line.
TOrientMatchLine TSystemMatch::Global() const {
  if (Error) return {T("ShdOrientNoMatchErrGlobal"), kOrientRed};
  if (Warning) return {T("ShdOrientNoMatchWarnGlobal"), kOrientOrange};
  return {T("ShdOrientMatchWithSystemGlobal"), kOrientGreen};
}

// The three flags are independent of each other. Error and Warning gather over all lines, whereas
// AllMatched only tells that every orientation was found in the plane: it stays true beside an
// Error caused by missing modules or by areas out of limits.
TSystemMatch SystemMatch(TShdScene& bScene, const TMainArray* aArray, const TOrientAreaLimits& aLimits) {
  TSystemMatch m;
  m.Status.fill(tOrientMatch::omNoMatch);
  // Without orientations AllMatched keeps its initial false and every status stays omNoMatch.
  if (bScene.NOrient_Shd <= 0) {
    m.Lines.push_back({T("ShdOrientNoOrient"), kOrientRed});
    m.Error = true;
    return m;
  }
  // Must run before the loop, since it writes the NoOrientInPC numbers read there.
  bScene.FindOrientInPlanCapt();
  m.AllMatched = true;
  const std::string m2 = " " + TUnits::UName(uim2);
  // Numbers start at 1 and Status has nine entries, so entry 0 is unused and 8 is the last valid
  // index.
  for (int n = 1; n <= std::min(bScene.NOrient_Shd, 8); ++n) {
    const int pc = bScene.NoOrientInPC[static_cast<size_t>(n)];
    // Without an array the area is 0, which classifies a found orientation as omNoModules.
    const double modules = pc >= 1 && aArray != nullptr ? aArray->ModulesArea(pc) : 0.0;
    const double active = bScene.SurfActive(n, false);
    const tOrientMatch s = ClassifyOrientMatch(pc, active, modules, aLimits);
    m.Status[static_cast<size_t>(n)] = s;
    const std::string p = T("Orientation", toCapital) + " #" + std::to_string(n);
    switch (s) {
      case tOrientMatch::omNoMatch:
        m.Lines.push_back({p + " " + T("ShdOrientNoMatch"), kOrientRed});
        m.Error = true;
        m.AllMatched = false;
        break;
      case tOrientMatch::omNoModules:
        m.Lines.push_back({p + " " + T("ShdOrientMatchWithSystemNoSubArr"), kOrientRed});
        m.Error = true;
        break;
      case tOrientMatch::omAreaOut:
        m.Lines.push_back({p + ", " + T("Area", toCapital) + " = " + Fixed(active, 0) + m2 + ", " +
                               T("ShdOrientExpected") + " " + Fixed(modules, 0) + m2,
                           kOrientRed});
        m.Error = true;
        break;
      case tOrientMatch::omLower:
        m.Lines.push_back({p + " : " + WithStop(T("TheShadingAreaIsSlightlyLower")), kOrientOrange});
        m.Warning = true;
        break;
      case tOrientMatch::omLarger:
        m.Lines.push_back({p + " : " + WithStop(T("TheShadingAreaIsSigniflarger")), kOrientOrange});
        m.Warning = true;
        break;
      case tOrientMatch::omMatch: m.Lines.push_back({p + " " + T("ShdOrientMatchWithSystem"), kOrientGreen}); break;
    }
  }
  return m;
}

// Works on its own copy, comparing with numbers already lowered by the earlier deletions. For 2,
// 5, 3: deleting 2 turns 5 into 4 and 3 into 2; deleting 4 leaves that 2 alone; the answer is 2,
// 4, 2. The result is only right if the deletions are run in this same order.
std::vector<int> DeletionSequence(std::vector<int> aSelected) {
  for (size_t i = 0; i < aSelected.size(); ++i)
    for (size_t j = i + 1; j < aSelected.size(); ++j)
      if (aSelected[j] > aSelected[i]) --aSelected[j];
  return aSelected;
}

// aListed only decides which fields lose their stored number; the search then covers all fields of
// the scene, so unlisted automatic fields can join too. A listed field too far from the reference
// stays automatic and gets its orientation from the final recomputation.
int GroupOnReferenceField(TShdScene& bScene, const TShdField& aRef, const std::vector<TShdField*>& aListed,
                          int aCurrent) {
  for (TShdField* f : aListed)
    if (f != nullptr) f->SetNoOrient(-1);
  // Averaging on, every field would answer the scene's averaged plane and all would join the reference: the
  // grouping compares each field's own plane.
  const bool averaging = bScene.UsesOrientAverage();
  if (averaging) bScene.DisableOrientAverage();
  // Read after averaging is off, so that the reference is also represented by its own plane.
  const double refTilt = aRef.PlaneTilt(), refAzim = aRef.PlaneAzim();
  int joined = 0;
  for (TShdField* g : bScene.ObjectsList.Fields()) {
    if (g == nullptr || g->HasCustomOrient()) continue;
    const double tilt = g->PlaneTilt(), azim = g->PlaneAzim();
    // Between two horizontal planes the angle is zero whatever their azimuths, hence the
    // comparison by azimuth when the scene asks for it.
    const double d = bScene.OrientTiltZero && std::fabs(refTilt) < 1e-9 && std::fabs(tilt) < 1e-9
                         ? azim - refAzim
                         : AngBetweenPlanes(refTilt, refAzim, tilt, azim);
    // The small margin lets identical planes join even with a tolerance of 0.
    if (std::fabs(d) < bScene.OrientTolerance + 1e-9) {
      g->SetNoOrient(aCurrent);
      ++joined;
    }
  }
  // Restored before the numbers are stored and recomputed, so those steps run in the scene's usual
  // mode.
  if (averaging) bScene.EnableOrientAverage();
  bScene.RAZActiveSurfCalc();
  bScene.StoreCustomOrientations();
  bScene.RecomputeOrientations(false);
  return joined;
}

namespace {

// aNo matters only for the seasonal and the fixed or multiple planes; a field type not listed
// gives an empty name.
std::string OrientationName(const TPlanCapteurs& aPlane, int aNo) {
  const auto tracking = [](const char* aKey) { return T(aKey, toCapital) + ": "; };
  switch (aPlane.FieldType) {
    case ftSeasonalTilt: return T(aNo == 1 ? "ShdOrientSeasonalSummer" : "ShdOrientSeasonalWinter");
    case ftHorizontal:
    case ftFixedPlane:
    case ftMultiOrient: return T("OrientationX", {std::to_string(aNo)});
    case ftTrackHorizNSAxis: return tracking("HorizontalNSAxisTracking");
    case ftTrackTiltedAxis: return tracking("TiltedAxisTracking");
    case ftTrackHorizAxis: return tracking("HorizontalEWAxisTracking");
    case ftTrackVertAxis: return tracking("VerticalAxisTracking");
    case ftTrackTwoAxis: return tracking("TwoAxis");
    case ftTrackSunShield: return T("TrackingSunshields");
    case ftTrackFrameNS: return T("TrackingFrame") + " NS";
    case ftTrackFrameEW: return T("TrackingFrame") + " EW";
    case ftSheds: return T("UnlimitedSheds");
    case ftSunShields: return T("UnlimitedSunShields", toCapital);
    default: return {};
  }
}

}  // namespace

// A plane with several orientations gets one row for each, up to eight. A tracking plane also gets
// a row holding all the sub-arrays, numbered 1 when it has fewer than two orientations.
std::vector<TSystemTreeRow> SystemTreeRows(const TPlanCapteurs& aPlane, const TMainArray& aArray) {
  std::vector<TSystemTreeRow> rows;
  const auto modules = aArray.NModulesByOrient();
  const auto orientation = [&](int aNo) {
    TSystemTreeRow r;
    r.Kind = 0;
    r.No = aNo;
    r.Cells[1] = OrientationName(aPlane, aNo);
    const size_t i = static_cast<size_t>(std::clamp(aNo, 1, 8));
    if (!aPlane.IsTracking()) {
      // These two types keep a plane per orientation in the Multi arrays; the others have a single
      // plane. Tracking planes leave both angle cells blank.
      const bool multi = aPlane.FieldType == ftMultiOrient || aPlane.FieldType == ftSeasonalTilt;
      r.Cells[2] = DegUnitStr(multi ? aPlane.AzimPlMulti[i] : aPlane.AzPlR);
      r.Cells[3] = DegUnitStr(multi ? aPlane.InclPlMulti[i] : aPlane.InclPlR);
    }
    r.Cells[4] = std::to_string(modules[i]);
    r.Cells[5] = AreaUnitStr(aArray.ModulesArea(aNo));
    return r;
  };
  // Dereferences the sub-array unchecked: callers test it for null first.
  const auto subArray = [&](int aNo) {
    const TSubArray* s = aArray.SubArray(aNo);
    TSystemTreeRow r;
    r.Kind = 2;
    r.No = aNo;
    r.Cells[1] = s->Comment;
    r.Cells[4] = std::to_string(s->NModuleTot(0));
    r.Cells[5] = AreaUnitStr(s->ModulesArea(0));
    return r;
  };
  if (aPlane.NOrient >= 2) {
    for (int n = 1; n <= std::min<int>(aPlane.NOrient, 8); ++n) {
      TSystemTreeRow r = orientation(n);
      for (int k = 1; k <= aArray.NSubArrays(); ++k) {
        const TSubArray* s = aArray.SubArray(k);
        // A mixed sub-array is listed under both orientations 1 and 2, so the children's modules
        // may add up to more than the system has.
        if (s != nullptr && (s->NoOrientation == n || (s->IsMixedOrientation() && (n == 1 || n == 2))))
          r.Children.push_back(subArray(k));
      }
      rows.push_back(std::move(r));
    }
  }
  if (aPlane.IsTracking()) {
    TSystemTreeRow r = orientation(aPlane.NOrient >= 2 ? aPlane.NOrient : 1);
    for (int k = 1; k <= aArray.NSubArrays(); ++k)
      if (aArray.SubArray(k) != nullptr) r.Children.push_back(subArray(k));
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace tarvik::ui
