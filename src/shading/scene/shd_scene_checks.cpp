// The scene's own checks before a simulation: module strings of the fields, orientations of the fields against
// the variant's collector plane, one set of tracking parameters for all trackers, distances between fields and
// obstacles, tables above the ground. Each check answers one record; the first problem found wins.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/scene/shd_scene_description.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace shd_scene_checks_detail {

constexpr double kDegR = 0.01745329;

// Tolerances of the orientation and tracking checks, read from the program's hidden parameters at every check
// (degrees turned into radians as the checks read them): the tilt of sheds against unlimited sheds (3 degrees),
// the tilt and azimuth of tracker axes and tables (4 and 6 degrees), and the pitch over width of the tightest
// backtracking tracker below which the rows stand far too close (1.05) or seem too close (1.3).
struct TCheckTolerances {
  double ShedsTilt, TrackTilt, TrackAzim, BTRatioMin, BTRatioLow;
};

TCheckTolerances CheckTolerances() {
  const TParams& p = GlobalParams();
  return {p.GetVal(pi_ShdShedsTiltTol, 3.0) * kDegR, p.GetVal(pi_ShdTrackTiltTol, 4.0) * kDegR,
          p.GetVal(pi_ShdTrackAzimTol, 6.0) * kDegR, p.GetVal(pi_ShdBTPitchRatioMin, 1.05),
          p.GetVal(pi_ShdBTPitchRatioLow, 1.3)};
}

bool FixedFieldKind(tObjPVType k) {
  return k == pvShdArrayTable || k == pvShdArrayRect || k == pvShdArrayPoly || k == pvShdArrayShed ||
         k == pvShdArraySunShield || k == pvShdArrayDome;
}

bool TrackingFieldType(TFieldType f) { return f >= ftTrackHorizNSAxis && f <= ftTrackFrameEW; }

// Modules of two halves of cells side by side: a portrait string rectangle may hold half a module's height.
bool TwinCellsLayout(tSubModLayout l) {
  return l == slTwinHalfCells || l == slTwinHalfCells4 || l == slTwinThrdCells5 || l == slTwinThrdCells6;
}

std::string DegText(double rad) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f ", rad / kDegR);
  return buf + TUnits::UName(uiDeg);
}

// Two boxes whose plan projections come within a margin of each other.
bool PlanNear(const TAABB& a, const TAABB& b, double margin) {
  return a.Min.x <= b.Max.x + margin && b.Min.x <= a.Max.x + margin && a.Min.y <= b.Max.y + margin &&
         b.Min.y <= a.Max.y + margin;
}

}  // namespace shd_scene_checks_detail

bool TShdScene::VerifModulesDefined() {
  bool all = true;
  for (const auto& o : ObjectsList.Items()) {
    auto* f = dynamic_cast<TShdField*>(o.get());
    if (f == nullptr) continue;
    // A string rectangle without size defines no string.
    if (f->DXStrMod < 1e-9 || f->DYStrMod < 1e-9) f->DefModules = foLinear;
    if (f->DefModules != foModules) all = false;
  }
  return all;
}

tErrorRec TShdScene::VerifFieldsOrientation(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  using namespace shd_scene_checks_detail;
  using namespace shd_scene_bits;
  tErrorRec r;
  const TCheckTolerances tol = CheckTolerances();
  Calcul &= ~((1u << kBaseSlope) | (1u << kOrientCheck));
  if (NOrient_Shd == 0 && !aOptions.Contains(eoParam1)) FindOrientInFields(false);
  std::vector<const TShdField*> fields;
  for (const auto& o : ObjectsList.Items())
    if (const auto* f = dynamic_cast<const TShdField*>(o.get())) fields.push_back(f);
  if (fields.empty() || !FixedFieldKind(fields.front()->ObjPVType)) return r;
  const TPlanCapteurs* pc = EnIncid_PlanCapteurs();
  const TFieldType ft = pc != nullptr ? pc->FieldType : ftFixedPlane;
  const int pcNOrient = pc != nullptr ? pc->NOrient : 1;
  // Ranges: a tilt beyond the vertical only for the seasonal plane, whose winter tilt may lean further.
  for (const TShdField* f : fields) {
    if ((f->DInclin < 0 || f->DInclin > 1.57079633) && ft != ftSeasonalTilt)
      r.SetError(efSHO_TiltOutOfRange, aOptions, f->Comment, DegText(f->DInclin));
    else if (f->DAzimut < -3.14159265358979 || f->DAzimut > 3.14159265358979)
      r.SetError(efSHO_AzimOutOfRange, aOptions, f->Comment, DegText(f->DAzimut));
    if (r.NotEmpty()) {
      r.EAdvice = T("PleaseCorrectInShading");
      return r;
    }
  }
  std::vector<double> slopes;
  const bool average = (Calcul >> 26) & 1u;
  if (!average)
    for (const TShdField* f : fields) {
      if (f->ObjPVType != pvShdArrayShed && f->ObjPVType != pvShdArrayDome) continue;
      const auto* s = dynamic_cast<const TShdTableField*>(f);
      const double b = s != nullptr ? s->BaseSlope : 0.0;
      if (std::fabs(b) > 0.015707961) Calcul |= 1u << kBaseSlope;
      const bool stored =
          std::any_of(slopes.begin(), slopes.end(), [b](double x) { return std::fabs(x - b) <= 0.015707961; });
      if (!stored && slopes.size() < 8) slopes.push_back(b);
    }
  auto runs = [&](int threshold) { return r.IsEmpty() && static_cast<int>(aErrCodeBeg) < threshold; };
  const tSystemType st = SystemType();
  int nNoCorresp = 0;
  const TShdField* firstNoCorresp = nullptr;
  for (const TShdField* f : fields)
    if (f->GetNoOrientInSystem() < 0) {
      if (nNoCorresp++ == 0) firstNoCorresp = f;
    }
  const double s1 = slopes.size() > 0 ? slopes[0] : 0.0, s2 = slopes.size() > 1 ? slopes[1] : 0.0;
  if (runs(efSHO_FixedMixedWithTracking) &&
      std::any_of(fields.begin() + 1, fields.end(), [](const TShdField* f) { return f->ObjPVType == pvShdArrayTracking; }))
    r.SetError(efSHO_FixedMixedWithTracking, aOptions);
  if (runs(efSHO_FixedWithTrackingOrient) && TrackingFieldType(ft)) r.SetError(efSHO_FixedWithTrackingOrient, aOptions);
  if (runs(efSHO_TooMuchOrientations) && st == stGrid && NOrient_Shd > 8)
    r.SetError(efSHO_TooMuchOrientations, aOptions, std::to_string(NOrient_Shd), "8");
  if (runs(efSHO_OneOrientAllowed) && (st == stDCGrid || st == stBattery || st == stPumping) && NOrient_Shd > 1)
    r.SetError(efSHO_OneOrientAllowed, aOptions,
               T(st == stDCGrid ? "WithDCgridSystem" : st == stBattery ? "WithStandAloneSystem" : "WithPumpingSystem"));
  if (runs(efSHO_DiffBaseslopes) && pcNOrient == 1 && !average && NOrient_Shd >= 2 &&
      (std::fabs(s1) > kDegR || std::fabs(s2) > kDegR) && std::fabs(s1 - s2) > 0.03490658)
    r.SetError(efSHO_DiffBaseslopes, aOptions);
  if (runs(efSHO_Unlim_and_3DSheds) && ft == ftSheds && std::fabs(PlaneTilt(1, 0)) > tol.ShedsTilt)
    r.SetError(efSHO_Unlim_and_3DSheds, aOptions);
  if (runs(efSHO_Unlim_and_3DSunshields) && ft == ftSunShields &&
      std::fabs(PlaneTilt(1, 0) - 1.57079633) > tol.ShedsTilt)
    r.SetError(efSHO_Unlim_and_3DSunshields, aOptions);
  if (runs(efSHO_OneOrient_SeveralIn3D) && NOrient_Shd > 1 && pcNOrient == 1)
    r.SetError(efSHO_OneOrient_SeveralIn3D, aOptions, std::to_string(NOrient_Shd));
  if (runs(efSHO_NOrient_NE_NOrient3D) && ft != ftSeasonalTilt && NOrient_Shd != pcNOrient)
    r.SetError(efSHO_NOrient_NE_NOrient3D, aOptions, std::to_string(NOrient_Shd), std::to_string(pcNOrient));
  if (runs(efSHO_Orient_Not_Matching3D) && NOrient_Shd == 1 && pcNOrient == 1 && fields.front()->GetNoOrientInSystem() < 0)
    r.SetError(efSHO_Orient_Not_Matching3D, aOptions, T("Orientation"));
  if (runs(efSHO_3DField_NoCorrespOrient) && nNoCorresp > 1)
    r.SetError(efSHO_3DFields_NoCorrespOrient, aOptions, std::to_string(nNoCorresp), firstNoCorresp->Comment);
  if (runs(efSHO_3DField_NoCorrespOrient) && nNoCorresp == 1)
    r.SetError(efSHO_3DField_NoCorrespOrient, aOptions, firstNoCorresp->Comment);
  if (runs(efSHO_Seasonal_DefSummer) && ft == ftSeasonalTilt &&
      (NOrient_Shd > 1 || fields.front()->GetNoOrientInSystem() != 1))
    r.SetError(efSHO_Seasonal_DefSummer, aOptions, DegText(pc->InclPlMulti[1]), DegText(pc->AzimPlMulti[1]));
  if (aOptions.Contains(eoDialog) &&
      (r.ErrCode == efSHO_FixedWithTrackingOrient || r.ErrCode == efSHO_DiffBaseslopes ||
       (r.ErrCode >= efSHO_OneOrient_SeveralIn3D && r.ErrCode <= efSHO_Seasonal_DefSummer)))
    r.EContext = GetErrorMessage(eiSHD_UpdateOrient_OR_3D);
  return r;
}

tErrorRec TShdScene::VerifTrackingParams(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  using namespace shd_scene_checks_detail;
  using namespace shd_scene_bits;
  tErrorRec r;
  const TCheckTolerances tol = CheckTolerances();
  // The list's field arrays are rebuilt from what the scene holds now.
  ObjectsList.ClearShdArrays();
  std::vector<const TShdField*> fields;
  for (const auto& o : ObjectsList.Items())
    if (const auto* f = dynamic_cast<const TShdField*>(o.get())) fields.push_back(f);
  const int nF = static_cast<int>(fields.size());
  int nT = 0, nBT = 0, nTables = 0;
  const TShdField* firstFixed = nullptr;
  const TShdField* firstTracker = nullptr;
  for (const TShdField* f : fields) {
    nTables += f->NTablesInArray;
    if (f->ObjPVType != pvShdArrayTracking) {
      if (firstFixed == nullptr) firstFixed = f;
      continue;
    }
    ++nT;
    if (firstTracker == nullptr) firstTracker = f;
    const TPlanCapteurs* ps = f->TrackingPlane();
    if ((ps != nullptr && ps->IsBacktracking()) || (ps == nullptr && f->UsesBacktracking())) ++nBT;
  }
  if (nT == nF) Calcul |= 1u << kAllTrackers;
  else Calcul &= ~(1u << kAllTrackers);
  // A scene without fields has no tracker to compare: its callers tell of the missing fields.
  if (nF == 0) return r;
  if (nT > 0 && nT < nF) {
    r.SetError(efSHT_NotAllFieldsTracking, aOptions, std::to_string(nT), firstFixed->Comment);
    return r;
  }
  if (nT != nF) return r;
  TPlanCapteurs* pc = EnIncid_PlanCapteurs();
  auto runs = [&](TErrorCode threshold) { return r.IsEmpty() && aErrCodeBeg < threshold; };
  const TPlanCapteurs* ref = firstTracker->TrackingPlane();
  const bool averaged = IsTiltedAxisAverage();
  // a. One set of tracking parameters: every tracker's plane as the first tracker's (backtracking and the row
  // bookkeeping aside), a single axis within the tolerances of the first one's.
  constexpr uint32_t kCompareMask = ~((1u << 3) | (1u << 8));
  if (runs(efSHT_TrakParamsNotIdentical) && !averaged && ref != nullptr)
    for (const TShdField* f : fields) {
      const TPlanCapteurs* ps = f->TrackingPlane();
      if (ps == nullptr || f == firstTracker) continue;
      std::string why;
      uint32_t cmp = ps->CompareParams(*ref, TPlanCapteurs::kNoAzimuth, TPlanCapteurs::kNoAzimuth, why, kCompareMask);
      const TFieldType k = f->FieldType();
      if (k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackHorizAxis) {
        cmp &= ~(1u << 5);
        if (std::fabs(ps->InclAxe - ref->InclAxe) > tol.TrackTilt ||
            std::fabs(f->DInclin - firstTracker->DInclin) > tol.TrackTilt) {
          cmp |= 1u << 16;
          why = T("AxisTiltsDiffXX_TooHigh", {ReStr((ps->InclAxe - ref->InclAxe) / kDegR, 0, 1)}, toPointAfter);
        }
        if (std::fabs(ps->AzimAxe - ref->AzimAxe) > tol.TrackAzim ||
            std::fabs(f->DAzimut - firstTracker->DAzimut) > tol.TrackAzim) {
          cmp |= 1u << 17;
          why = T("AxisAzimsDiffXX_TooHigh", {ReStr((ps->AzimAxe - ref->AzimAxe) / kDegR, 0, 1)}, toPointAfter);
        }
        if ((cmp & (3u << 16)) != 0) {
          char bits[16];
          std::snprintf(bits, sizeof bits, "%08X", cmp);
          WriteLogMsg("Field \"" + f->Comment + "\", lModifs = " + bits + " with respect to Tracker(1)\r\n" +
                          ShdSceneDisplayStr(*this, 1 << 10, 2),
                      "TShdScene", "VerifTrackingPar A", ltDev);
        }
      }
      if (cmp == 0) continue;
      // Backtracking or rows that differ make a warning: the backtracking takes one reference field.
      const bool rows = (cmp & (1u << 7)) != 0;
      r.SetError(rows ? ewSHT_TrakParamsNotIdentical : efSHT_TrakParamsNotIdentical, aOptions, f->Comment,
                 firstTracker->Comment, why);
      if (rows) {
        const TShdTrackerField* refField = GetTrackingRefField();
        r.EMessage += "\r\n" + (refField != nullptr ? T("FieldUsedForBacktrackingCalculation", {refField->Comment})
                                                      : T("UnassignedFieldUsedForBacktrackingCalculation"));
      }
      break;
    }
  // b. Trackers whose planes the collector plane averages: their axes may differ, within the tolerances only.
  if (runs(efSHT_TrakParamsNotIdentical) && averaged) {
    // The axis of a tracker: its field's angles, or those its plane still holds from an older file (as
    // CleanPlanSuivAzimuts would move them into the field).
    auto axisTilt = [](const TShdField& f) {
      const TPlanCapteurs* p = f.TrackingPlane();
      return p != nullptr && std::fabs(p->InclAxe) > 1e-8 ? p->InclAxe : f.DInclin;
    };
    auto axisAzim = [](const TShdField& f) {
      const TPlanCapteurs* p = f.TrackingPlane();
      return f.DAzimut + (p != nullptr ? p->AzimAxe : 0.0);
    };
    const TShdField *azMin = nullptr, *azMax = nullptr, *tiltMin = nullptr, *tiltMax = nullptr;
    for (const TShdField* f : fields) {
      const TFieldType k = f->FieldType();
      if (k != ftTrackHorizNSAxis && k != ftTrackTiltedAxis) continue;
      if (azMin == nullptr || axisAzim(*f) < axisAzim(*azMin)) azMin = f;
      if (azMax == nullptr || axisAzim(*f) > axisAzim(*azMax)) azMax = f;
      if (tiltMin == nullptr || axisTilt(*f) < axisTilt(*tiltMin)) tiltMin = f;
      if (tiltMax == nullptr || axisTilt(*f) > axisTilt(*tiltMax)) tiltMax = f;
    }
    if (azMin != nullptr) {
      const double azSpread = axisAzim(*azMax) - axisAzim(*azMin), tiltSpread = axisTilt(*tiltMax) - axisTilt(*tiltMin);
      if (azSpread > tol.TrackAzim)
        r.SetError(efSHT_TrakParamsNotIdentical, aOptions, azMin->Comment, azMax->Comment,
                   T("AxisAzimsDiffXX_TooHigh", {ReStr(azSpread / kDegR, 0, 1)}, toPointAfter));
      else if (tiltSpread > tol.TrackTilt)
        r.SetError(efSHT_TrakParamsNotIdentical, aOptions, tiltMin->Comment, tiltMax->Comment,
                   T("AxisTiltsDiffXX_TooHigh", {ReStr(tiltSpread / kDegR, 0, 1)}, toPointAfter));
      if (r.NotEmpty()) WriteLogMsg(r.EMessage, "TShdScene", "VerifTrackingPar B", ltDev);
    }
  }
  // c, d. An east-west axis facing far from the equator.
  const TPlanCapteurs* p1 = fields.front()->TrackingPlane();
  const std::string side = T(SgnLatProjet() > 0 ? "South" : "North", toCapital);
  if (p1 != nullptr && p1->FieldType == ftTrackHorizAxis) {
    if (runs(efSHT_EWAxis_LowAzimuth) && std::fabs(p1->AzimAxe) > 0.6981317)
      r.SetError(efSHT_EWAxis_LowAzimuth, aOptions, " +/-40" + TUnits::UName(uiDeg), side);
    if (runs(ewSHT_EWAxis_LowAzimuth) && std::fabs(p1->AzimAxe) > 0.3490658)
      r.SetError(ewSHT_EWAxis_LowAzimuth, aOptions, side);
  }
  // e, f. Backtracking for all trackers, and on more than one row.
  if (runs(efSHT_NotAllFieldsBackTracking) && nBT > 0 && nBT < nF) {
    r.SetError(efSHT_NotAllFieldsBackTracking, aOptions);
    if (aOptions.Contains(eoDialog)) r.EContext = GetErrorMessage(eiSHD_ChooseBTRConditions);
  }
  if (runs(efSHT_BTNoFieldMultisheds) && nBT == nF && nTables < 2) {
    r.SetError(efSHT_BTNoFieldMultisheds, aOptions);
    if (aOptions.Contains(eoDialog)) r.EContext = GetErrorMessage(eiSHD_CorrectShdScene);
  }
  // g. The tightest backtracking tracker: its pitch over its width (k below warns of a ratio that seems low).
  const TShdTrackerField* worst = nBT == nF ? BackTracking_WorstPitch_Width() : nullptr;
  const double worstRatio = worst != nullptr ? worst->GetInverseGCRForBT() : 0.0;
  if (runs(efSHT_BTPitchONLtotFarToolow) && worst != nullptr && tol.BTRatioMin > worstRatio) {
    r.SetError(efSHT_BTPitchONLtotFarToolow, aOptions, worst->Comment);
    if (aOptions.Contains(eoDialog)) r.EContext = GetErrorMessage(eiSHD_CorrectShdScene);
  }
  // h. The first tracker's plane against the variant's, as step a compares the trackers among themselves: the
  // trackers the scene draws must be those the variant simulates (kind, rotation limits, central gap, wind stow;
  // the field's azimuth as the axis azimuth). A north-south axis is judged within the tolerances, its own axis
  // azimuth added to the field's and the plane's scene azimuth to its axis.
  if (r.IsEmpty() && !averaged && pc != nullptr && p1 != nullptr) {
    const TShdField& f1 = *fields.front();
    std::string why;
    uint32_t cmp = p1->CompareParams(*pc, f1.DAzimut, TPlanCapteurs::kNoAzimuth, why, kCompareMask);
    const TFieldType k = f1.FieldType();
    if (k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis) {
      cmp &= ~(1u << 5);
      const double dTilt = p1->InclAxe - pc->InclAxe;
      if (std::fabs(dTilt) > tol.TrackTilt) {
        cmp |= 1u << 16;
        why = T("AxisTiltsDiffXX_TooHigh", {ReStr(dTilt / kDegR, 0, 1)}, toPointAfter);
      }
      const double dAzim = p1->AzimAxe + f1.DAzimut - (pc->AzimAxe + pc->AzimShdObject);
      if (std::fabs(dAzim) > tol.TrackAzim) {
        cmp |= 1u << 17;
        why = T("AxisAzimsDiffXX_TooHigh", {ReStr(dAzim / kDegR, 0, 1)}, toPointAfter);
      }
    }
    if (cmp != 0) {
      r.SetError(efSHT_TrackParams3D_NE_Orient, aOptions, why);
      if (aOptions.Contains(eoDialog)) r.EContext = GetErrorMessage(eiSHD_UpdateOrient_OR_3D);
    }
  }
  // i, j. Backtracking in the scene and in the variant's plane.
  if (runs(efSHT_BTOffin3D_ONinOrientation) && pc != nullptr && nBT == 0 && pc->IsBacktracking()) {
    r.SetError(efSHT_BTOffin3D_ONinOrientation, aOptions);
    if (aOptions.Contains(eoDialog)) r.EContext = GetErrorMessage(eiSHD_ChooseBTRConditions);
  }
  if (runs(efSHT_BTONin3D_OFFinOrientation) && pc != nullptr && nBT == nF && !pc->IsBacktracking()) {
    r.SetError(efSHT_BTONin3D_OFFinOrientation, aOptions);
    if (aOptions.Contains(eoDialog)) r.EContext = GetErrorMessage(eiSHD_ChooseBTRConditions);
  }
  // k. A backtracking pitch that seems low, asked for only below step g's threshold too.
  if (runs(ewSHT_BTPitchONLtotSeemToolow) && aErrCodeBeg < efSHT_BTPitchONLtotFarToolow && worst != nullptr &&
      tol.BTRatioLow > worstRatio)
    r.SetError(ewSHT_BTPitchONLtotSeemToolow, aOptions, worst->Comment);
  // l. The ground cover ratio the variant finds in the scene against its plane's, to the thousandth.
  if (runs(ewSHT_BTGCRDifferent) && nBT == nF && pc != nullptr) {
    const TVCalcul* v = VCalcul();
    const double gV = v != nullptr ? std::round(v->GetGCR(1).R * 1000) / 1000
                                   : std::numeric_limits<double>::quiet_NaN();
    const double gP = std::round(pc->GetGCR(true) * 1000) / 1000;
    if (std::fabs(gP - gV) > 0.001)
      r.SetError(ewSHT_BTGCRDifferent, aOptions, ReStr(gP, 0, 3), ReStr(gV, 0, 3));
  }
  // m. Backtracking trackers set the plane's backtracking geometry, which goes back to every tracker's plane.
  if (r.GetSeverity() < esFatal && nBT == nF && pc != nullptr && SetBackTrackingParams(*pc) != 0)
    EnIncid_Transferto_PlanSuiv(false);
  return r;
}

tErrorRec TShdScene::VerifFieldsDistances(tErrOptions aOptions, double aDistMinReq, double& bDistMin) {
  using namespace shd_scene_checks_detail;
  using namespace shd_scene_bits;
  tErrorRec r;
  bDistMin = 10000;
  const bool small = NTables() < 30;
  const bool runs = (small || (aOptions.Contains(eoDistFields) && !((Calcul >> kDistancesOk) & 1u))) &&
                    ObjectsList.Count() >= 2 && !((Calcul >> kDistancesOff) & 1u) && NFields() > 0;
  if (!runs) return r;
  // Measuring a large scene takes a while.
  const TBusyCursor busy;
  // Trackers are measured at rest, whatever sun position they were last turned to.
  RAZTracking();
  std::vector<TShdObject*> fields, obstacles;
  for (const auto& o : ObjectsList.Items()) {
    o->SetAbsoluteVertices();
    if (dynamic_cast<TShdField*>(o.get()) != nullptr) fields.push_back(o.get());
    else if (o->ObjPVType != pvShdBifacialGround && o->ObjPVType != pvShdGround) obstacles.push_back(o.get());
  }
  // Pairs are measured within strips of the fields' box, so that a large scene is not quadratic in its fields.
  // The strips run along the rows: bands of x for north-south trackers, whose rows run north-south, else bands of
  // y (a field on a border belongs to both strips).
  std::vector<std::vector<TShdObject*>> slices;
  if (fields.size() <= 500) {
    slices.push_back(fields);
  } else {
    const auto* t1 = dynamic_cast<const TShdTrackerField*>(fields.front());
    const bool alongX = t1 != nullptr && (t1->FieldType() == ftTrackHorizNSAxis || t1->FieldType() == ftTrackTiltedAxis);
    const TAABB box = GetAABBFields();
    const int n = static_cast<int>(fields.size()) / 300 + 1;
    const double lo = alongX ? box.Min.x : box.Min.y, hi = alongX ? box.Max.x : box.Max.y;
    const double w = (hi - lo) / n + 1.0;
    for (int k = 1; k <= n; ++k) {
      const double a = lo + (k - 1) * w, b = lo + k * w;
      const TShdFieldArray in = alongX ? ObjectsList.FieldsSliceX(a, b) : ObjectsList.FieldsSliceY(a, b);
      slices.emplace_back(in.begin(), in.end());
    }
  }
  std::string fieldName, objName;
  auto measure = [&](const TShdObject& f, const TShdObject& g) {
    const double d = PlanNear(f.GetAABBAbsolute(), g.GetAABBAbsolute(), 0.5) ? f.DistanceToObj(g) : 10.0;
    if (d < bDistMin) {
      bDistMin = d;
      if (aDistMinReq > d) {
        fieldName = f.Comment;
        objName = g.Comment;
      }
    }
  };
  for (const auto& slice : slices)
    for (const TShdObject* f : slice) {
      for (const TShdObject* g : slice)
        if (g != f) measure(*f, *g);
      for (const TShdObject* o : obstacles)
        if (PlanNear(f->GetAABBAbsolute(), o->GetAABBAbsolute(), 0.5)) measure(*f, *o);
      // A contact already violates the distance: the rest of this strip can tell no more.
      if (bDistMin < 0.01 && aDistMinReq > bDistMin) break;
    }
  auto clean = [&r] { return r.GetSeverity() <= esInfo; };
  if (clean() && bDistMin < -1e-9) r.SetError(efSHD_ObjectPenetratesField, aOptions, objName, fieldName);
  if (clean() && bDistMin > -1e-9 && bDistMin < 0.01 && aDistMinReq > bDistMin)
    r.SetError(efSHD_ObjectConfusedField, aOptions, fieldName, objName);
  if (clean()) r = VerifFieldsOnGround(aOptions);
  if (clean() && bDistMin > 0.01 && aDistMinReq > bDistMin) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f ", bDistMin * 100);
    r.SetError(ewSHD_ObjectCloseToField, aOptions, objName, fieldName, buf + TUnits::UName(uicm));
  }
  if (r.GetSeverity() >= esWarning) r.EAdvice = GetErrorMessage(eiSHD_EnsureMinSpacing);
  if (r.GetSeverity() < esFatal) Calcul |= 1u << kDistancesOk;
  else Calcul &= ~(1u << kDistancesOk);
  if (aOptions.Contains(eoNotErr1)) r = tErrorRec{};
  return r;
}

tErrorRec TShdScene::VerifFieldsOnGround(tErrOptions /*aOptions*/) {
  tErrorRec r;
  if (ObjectsList.Count() == 0) {
    r.SetError(ebSHD_NoShadingsDefined);
    return r;
  }
  // The ground's altitudes under the tables' vertices are looked up by cell, for the time of the check.
  struct TGroundHashes {
    TShdScene& Scene;
    explicit TGroundHashes(TShdScene& aScene) : Scene(aScene) { Scene.BuildSpaceHashes({pvShdGround}); }
    ~TGroundHashes() { Scene.DestroySpaceHashes({pvShdGround}); }
    TGroundHashes(const TGroundHashes&) = delete;
    TGroundHashes& operator=(const TGroundHashes&) = delete;
  } hashes(*this);
  std::vector<TShdObject*> tables;
  for (const auto& o : ObjectsList.Items())
    if (o->ObjPVType == pvShdArrayTable) tables.push_back(o.get());
  const TShdObjArray grounds = ObjectsList.GroundObjects();
  if (tables.empty() || grounds.empty()) return r;
  for (TShdObject* t : tables) {
    double clearance = 10000;
    bool casting = false;
    t->SetAbsoluteVertices();
    for (const TVector3f& v : t->VerticesAbsolute()) {
      double top = -1.79e308, running = -1.79e308;
      bool found = false;
      for (const TShdObject* g : grounds) {
        if (!g->Altitude(v.x, v.y, running)) continue;
        found = true;
        top = std::max(top, running);
        if (clearance > v.z - top) casting = g->IsCastingShadows();
      }
      if (found) clearance = std::min(clearance, v.z - top);
      if (clearance < 0) break;
    }
    if (clearance < 0) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.1f", -clearance);
      r.SetError(casting ? efSHD_ObjectBelowGround : ewSHD_ObjectBelowGround, {}, t->Comment, buf);
      return r;
    }
  }
  return r;
}

tErrorRec TShdScene::VerifPartitionInStrings(tErrOptions aOptions, const TShdField* aField) {
  using namespace shd_scene_checks_detail;
  tErrorRec r;
  const TPVModule* module = aField != nullptr ? aField->PVModuleField() : nullptr;
  if (aOptions.Contains(eoDialog) && module != nullptr) {
    const bool twin = aField->ModuleOrient == moPortrait && TwinCellsLayout(module->SubModLayout);
    const double h = aField->ModHeightInTable();
    if (!twin && aField->DYStrMod < 0.9 * h) r.SetError(eiSHD_YStrModY_LT_ModHeight, aOptions);
    else if (twin && aField->DYStrMod < 0.45 * h) r.SetError(ewSHD_YStrYTwin_LT_ModHeight, aOptions);
  }
  const TShdField* field = aField != nullptr ? aField : ObjectsList.Field(1);
  if (field == nullptr || !aOptions.Contains(eoParam1)) return r;
  int notSplit = 0, firstSplit = 0;
  const int state = GetPartitionState(1, field, notSplit, firstSplit);
  if (state & 1) r.SetError(eiSHD_NoPartitionDefined, aOptions);
  if (state & (1 << 3)) r.SetError(eiSHD_PartitionDefined, aOptions);
  if (state & (1 << 1)) {
    const TShdField* first = firstSplit > 0 ? ObjectsList.Field(firstSplit) : nullptr;
    r.SetError(ewSHD_PartitionPartiallyDef, aOptions, std::to_string(notSplit),
               first != nullptr ? first->Comment : std::string());
  }
  return r;
}

tErrorRec TShdScene::VerifConvertToTrackers(tErrOptions /*aOptions*/) {
  using namespace shd_scene_checks_detail;
  tErrorRec r;
  const TCheckTolerances tol = CheckTolerances();
  bool hasTables = false, allSuited = true, hasTrackers = false;
  for (const auto& o : ObjectsList.Items()) {
    const auto* f = dynamic_cast<const TShdField*>(o.get());
    if (f == nullptr) continue;
    const tObjPVType k = f->ObjPVType;
    hasTables = hasTables || k == pvShdArrayTable || k == pvShdArrayShed;
    hasTrackers = hasTrackers || k == pvShdArrayTracking;
    allSuited = allSuited && (k == pvShdArrayTable || k == pvShdArrayShed || k == pvShdArrayTracking);
  }
  // The tables and sheds all in one plane, within the tolerances that tell trackers apart.
  bool sameOrient = true;
  const TShdField* ref = nullptr;
  if (allSuited)
    for (const auto& o : ObjectsList.Items()) {
      const auto* f = dynamic_cast<const TShdField*>(o.get());
      if (f == nullptr || (f->ObjPVType != pvShdArrayTable && f->ObjPVType != pvShdArrayShed)) continue;
      if (ref == nullptr)
        ref = f;
      else if (std::fabs(f->DInclin - ref->DInclin) > tol.TrackTilt ||
               std::fabs(f->DAzimut - ref->DAzimut) > tol.TrackAzim)
        sameOrient = false;
    }
  // The trackers there already all of one kind: a horizontal plane names no kind until a tracker does.
  bool sameTrackers = true;
  TFieldType kind = ftHorizontal;
  if (hasTrackers)
    for (const auto& o : ObjectsList.Items()) {
      const auto* f = dynamic_cast<const TShdField*>(o.get());
      if (f == nullptr || f->ObjPVType != pvShdArrayTracking) continue;
      const TPlanCapteurs* ps = f->TrackingPlane();
      const TFieldType t = ps != nullptr ? ps->FieldType : ftHorizontal;
      if (kind == ftHorizontal) kind = t;
      else if (t != kind) sameTrackers = false;
    }
  if (!hasTables) r.SetError(efSHD_NoSuitedTables);
  if (!allSuited) r.SetError(efSHD_NotSuitedTables);
  if (r.HasNoErrorOrWarning() && !sameOrient) r.SetError(efSHD_NotSameOrient);
  if (r.HasNoErrorOrWarning() && !sameTrackers) r.SetError(efSHD_NotSameTrackers);
  return r;
}

}  // namespace tarvik
