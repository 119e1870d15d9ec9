/*
 * Translates the near-shading dialog's choices into the scene's simulation word and back, words
 * the compatibility box, and reruns the distance check after an edit. Making the word and reading
 * it are plain bit work and belong together: a use added to one needs its bit tested in the other.
 * The two column functions build the same three texts, one from the variant's plane and one from
 * the scene, through shared helpers, so that both read alike. The distance check keeps its state
 * in flag bits of the scene's Calcul word.
 */
#include "ui/shading/dialogs/shadings_rules.h"

namespace tarvik::ui {

TShadingsMode ShadingsWord(tShdUse aUse, bool aThinObjects, bool aSlow) {
  TShadingsMode w = 0;
  switch (aUse) {
    case tShdUse::None:
      return 0;
    case tShdUse::Linear:
      w = ShadingsModeBit(foLinear);
      break;
    case tShdUse::Modules:
      w = ShadingsModeBit(foLinear) | ShadingsModeBit(foModules);
      if (aThinObjects) w |= ShadingsModeBit(foThinObject);
      break;
    case tShdUse::ModLayout:
      w = ShadingsModeBit(foLinear) | ShadingsModeBit(foModLayout) | ShadingsModeBit(foCalculSimul);
      break;
  }
  // Linear with aSlow gives foLinear | foCalculSimul; for ModLayout the bit is already set and the
  // OR changes nothing.
  if (aSlow) w |= ShadingsModeBit(foCalculSimul);
  return w;
}

// A word holding foLinear and foModules answers Modules; testing foLinear first would answer
// Linear for it. A word with foThinObject or foCalculSimul but none of the three tested bits reads
// as None.
tShdUse ShdUseOf(TShadingsMode aWord) {
  if ((aWord & ShadingsModeBit(foModLayout)) != 0) return tShdUse::ModLayout;
  if ((aWord & ShadingsModeBit(foModules)) != 0) return tShdUse::Modules;
  if ((aWord & ShadingsModeBit(foLinear)) != 0) return tShdUse::Linear;
  return tShdUse::None;
}

}  // namespace tarvik::ui

#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

bool FallsBackToNoShadings(TErrorCode aCode) {
  switch (aCode) {
    case ebSHD_NoShadingsDefined: case eiSHD_NoShadingsDefined: case efSHD_BkTracking_NoShadings:
    case ewSHD_Tracking_NoShadings: case efSHD_SceneNotDefined:
      return true;
    default:
      return false;
  }
}

namespace {

std::string AreaText(double aArea) { return ReStr(aArea, 0, 0) + " " + UName_m2(); }
// Expects radians: the planes' and the scene's angles are passed in unconverted.
std::string AngleText(double aAngleRad) { return DegStr(aAngleRad, 0, 1) + UName_Deg(); }
std::string Joined(const std::string& a, const std::string& b) { return a + " / " + b; }

}  // namespace

std::string TrackingKindText(TFieldType aKind) {
  switch (aKind) {
    case ftTrackHorizNSAxis: case ftTrackHorizAxis: return T("HorizAxis");
    case ftTrackTiltedAxis: return T("TiltedAxis");
    case ftTrackVertAxis: return T("VertAxis");
    case ftTrackSunShield: return T("SunShield");
    case ftTrackTwoAxis: return T("TwoAxis");
    case ftTrackFrameNS: return T("FrameNS");
    case ftTrackFrameEW: return T("FrameEW");
    default: return {};
  }
}

TShdCompatColumn PlaneColumn(const TPlanCapteurs& aPlane, const std::function<double(int)>& aModulesArea) {
  if (aPlane.IsTracking()) return {AreaText(aModulesArea(0)), T("Tracking"), TrackingKindText(aPlane.FieldType)};
  if (aPlane.NOrient <= 1)
    return {AreaText(aModulesArea(0)), AngleText(aPlane.InclPlMulti[1]), AngleText(aPlane.AzimPlMulti[1])};
  // Orientations count from 1, and index 0 asks for the whole area. Areas of 120 and 80 read "120
  // / 80" with the unit once at the end, while each angle carries its own unit.
  if (aPlane.NOrient == 2)
    return {Joined(ReStr(aModulesArea(1), 0, 0), ReStr(aModulesArea(2), 0, 0)) + " " + UName_m2(),
            Joined(AngleText(aPlane.InclPlMulti[1]), AngleText(aPlane.InclPlMulti[2])),
            Joined(AngleText(aPlane.AzimPlMulti[1]), AngleText(aPlane.AzimPlMulti[2]))};
  std::string tilt = T("ShdInXOrientations");
  // With three orientations "{1}" becomes "3"; a translation without the mark is left as it is.
  if (const size_t at = tilt.find("{1}"); at != std::string::npos) tilt.replace(at, 3, std::to_string(aPlane.NOrient));
  return {AreaText(aModulesArea(0)), tilt, T("ShdCfOverview")};
}

TShdCompatColumn SceneColumn(TShdScene& aScene) {
  if (aScene.NFields() == 0) {
    const std::string u = T("Undefined", toCapital);
    return {u, u, u};
  }
  const auto& items = aScene.ObjectsList.Items();
  // Only the first object is tested: a tracker field there describes the whole scene by its kind,
  // otherwise the cast gives null and the number of orientations decides.
  if (const auto* trk = dynamic_cast<const TShdTrackerField*>(items.front().get()); trk != nullptr)
    return {AreaText(aScene.SurfActive(0, false)), T("Tracking"), TrackingKindText(trk->FieldType())};
  const int n = aScene.NOrient_Shd;
  if (n <= 1)
    return {AreaText(aScene.SurfActive(0, false)), AngleText(aScene.OrientTilt(1)), AngleText(aScene.OrientAzim(1))};
  if (n == 2)
    return {Joined(ReStr(aScene.SurfActive(1, false), 0, 0), ReStr(aScene.SurfActive(2, false), 0, 0)) + " " + UName_m2(),
            Joined(AngleText(aScene.OrientTilt(1)), AngleText(aScene.OrientTilt(2))),
            Joined(AngleText(aScene.OrientAzim(1)), AngleText(aScene.OrientAzim(2)))};
  std::string tilt = T("ShdInXOrientations");
  if (const size_t at = tilt.find("{1}"); at != std::string::npos) tilt.replace(at, 3, std::to_string(n));
  // The pointer to the overview is the overview label's, not the azimuth row's.
  return {AreaText(aScene.SurfActive(0, false)), tilt, {}};
}

}  // namespace tarvik::ui

namespace tarvik::ui {

tErrorRec RecheckDistancesAfterEdit(TShdScene& bScene, double aMinDistance,
                                    const std::function<bool(const std::string& aQuestion)>& aAsk,
                                    const std::function<double()>& aNowMs) {
  using namespace shd_scene_bits;
  // Reads Calcul afresh at each call, so the tests after the check see the flags as the check left
  // them.
  const auto bit = [&bScene](int aBit) { return ((bScene.Calcul >> aBit) & 1u) != 0; };
  const uint32_t passed = 1u << kDistancesOk;
  // With 199 tables the passed flag is dropped without a question; with 200 it is dropped only
  // when it was set, the check is not switched off and the user agrees. A missing aAsk counts as
  // No.
  if (bScene.NTables() < 200) {
    bScene.Calcul &= ~passed;
  } else if (bit(kDistancesOk) && !bit(kDistancesOff) && aAsk && aAsk(T("ShdSceneModifiedCheckDistances"))) {
    bScene.Calcul &= ~passed;
  }
  const double start = aNowMs ? aNowMs() : 0.0;
  double distMin = 0.0;
  const tErrorRec r = bScene.VerifFieldsDistances(tErrOptions{eoDistFields}, aMinDistance, distMin);
  // Without a clock the time is 0, so the offer below, which needs more than 1000 ms, is not made.
  const double took = aNowMs ? aNowMs() - start : 0.0;
  // A failed check leaves the scene unpassed: on a scene where it is long, the user may do without it.
  if (!bit(kDistancesOk) && !bit(kDistancesOff) && took > 1000.0 && aAsk &&
      aAsk(r.EMessage + "\n\n" + T("ShdDistancesCheckIgnoreError")))
    bScene.Calcul |= 1u << kDistancesOff;
  return r;
}

}  // namespace tarvik::ui
