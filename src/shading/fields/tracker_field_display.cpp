// The diagnostic texts of a tracker row for the log: its kind, the tracking angles asked and obtained, its plane's
// axis and limits; and the developer's self-test of its construction in three test positions.
#include <cmath>
#include <string>

#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "util/core/log.h"
#include "util/math/math_angles.h"
#include "util/text/enum_info.h"
#include "util/text/number_format.h"

namespace tarvik {

// Builds the log text of a tracker in sections picked by option bits: the low byte goes to the
// base class, bits 8 to 11 add tracker sections, and those four need a tracking plane. The
// self-test below sets the tracking inputs, rebuilds the row, and reads its orientation back from
// several sources, so that disagreements show side by side. Both work on the field's own state, so
// the text describes the last construction. The test changes that state and must restore it before
// returning.
std::string TShdTrackerField::DisplayStr(int aOption, int aNoVBeg, int aNoVEnd, int aNoVSp) const {
  constexpr const char* kEol = "\r\n";
  std::string s;
  // Bits combine: 1161 = 1024 + 128 + 8 + 1 sends bits 0, 3 and 7 to the base text and adds the
  // tracking parameters of bit 10.
  if (aOption & 0xFF) s = TShdField::DisplayStr(aOption, aNoVBeg, aNoVEnd, aNoVSp);
  const TPlanCapteurs* p = PlanSuiv.get();
  auto d0 = [](double a) { return DegStr(a, 0, 1); };
  if ((aOption & (1 << 8)) && p != nullptr) {
    s += "TShdTrackerField: FieldType = " + EnumCodeStr(p->FieldType) + kEol + Comment;
    s += std::string(kEol) + "isBackTracking = " + (p->IsBacktracking() ? "Y" : "N") + kEol;
    s += std::string(kEol) + "Dir. soleil: HSuiv = " + d0(HSuiv) + ",   AzSuiv = " + d0(AzSuiv);
    if (std::fabs(PhiSuiv) > 1e-9 || std::fabs(TiltSuiv) > 1e-9)
      s += std::string(kEol) + "Demandé:     PhiSuiv = " + d0(PhiSuiv) + ", TiltSuiv = " + d0(TiltSuiv);
    // These angles turn the vertices, while the next line prints the plane's own. When following
    // the sun, the azimuth here is relative to the table: with AzPlR at 30°, DAzimut at 10° and a
    // hemisphere sign of +1, it is 20°.
    s += std::string(kEol) + "Operationnel: InclPlanSuiv = " + d0(InclPlanSuiv) + ", AzimPlanSuiv = " +
         d0(AzimPlanSuiv) + ", PhiPlanSuiv = " + d0(PhiPlanSuiv);
    s += std::string(kEol) + "Plan effectif: InclplR = " + d0(p->InclPlR) + ", AzplR = " + d0(p->AzPlR);
    s += std::string(kEol) + "InclAxe = " + d0(p->InclAxe) + ", AzimAxe = " + d0(p->AzimAxe) + ", PhiAxe = " +
         d0(p->PhiAxe);
    s += std::string(kEol) + "InclMin/Max = " + d0(p->InclMin) + "/" + d0(p->InclMax) + ", AzimMin/Max = " +
         d0(p->AzimMin) + "/" + d0(p->AzimMax);
    if (p->FieldType == ftTrackFrameNS || p->FieldType == ftTrackFrameEW)
      s += std::string(kEol) + "Frame: InclFrR = " + d0(p->InclFrR) + ", AzFrR = " + d0(p->AzFrR) +
           ", InclModR = " + d0(p->InclModR);
    s += std::string(kEol) + "Positionne: DInclin = " + d0(DInclin) + ", DAzimut = " + d0(DAzimut);
  }
  if ((aOption & (1 << 9)) && p != nullptr) {
    const auto& v = VerticesAbsolute();
    // The azimuth comes from the first edge of table 1 as built; with fewer than two vertices it
    // is 0 and nothing is indexed.
    const double x = v.size() < 2 ? 0.0 : AngleXY(v[0].y - v[1].y, v[1].x - v[0].x, 2);
    s += std::string(kEol) + "PlanSuiv.AzimAxe = " + d0(p->AzimAxe) + ", " +
         ((p->Calcul >> 2) & 1u ? "Scène globale: " : "Réf. propre: ") + "AzimEff = " + d0(x);
  }
  auto d5 = [](double a) { return DegStr(a, 5, 1); };
  auto d6 = [](double a) { return DegStr(a, 6, 1); };
  if ((aOption & (1 << 10)) && p != nullptr) {
    s += std::string(kEol) + "Tracking parameters : " + kEol + "DInclin =" + d5(DInclin) + ", DAzimut =" +
         d6(DAzimut) + kEol + "InclAxe =" + d5(p->InclAxe) + ", AzimAxe =" + d6(p->AzimAxe) +
         ", AzimShdObject =" + d6(p->AzimShdObject) + kEol + "HSuiv   =" + d5(HSuiv) + ", AzSuiv  =" + d6(AzSuiv);
  }
  if ((aOption & (1 << 11)) && p != nullptr) {
    // The incidence on the plane as built of a sun at the followed position.
    const double t = PlaneTilt(), a = PlaneAzim();
    // Dot product of the sun's direction and the plane's normal, angles in radians. A flat plane
    // (t = 0) with the sun at 30° gives c = 0.5, an incidence of 60°.
    const double c = std::cos(HSuiv) * std::sin(t) * std::cos(AzSuiv - a) + std::sin(HSuiv) * std::cos(t);
    // Rounding can push c just past 1, where acos would return NaN.
    const double incid = std::acos(std::max(-1.0, std::min(1.0, c)));
    s += std::string(kEol) + "Tracking Results = " + kEol + "InclPlR =" + d5(p->InclPlR) + ", AzPlR   =" +
         d6(p->AzPlR) + ", PhiAxe  =" + d6(p->PhiAxe) + kEol + "InclPlanSuiv =" + d5(InclPlanSuiv) +
         ", AzimPlanSuiv =" + d6(AzimPlanSuiv) + ", PhiPlanSuiv  =" + d6(PhiPlanSuiv) + kEol +
         "PlaneTilt    =" + d5(t) + ", PlaneAzim    =" + d6(a) + ", PlaneIncid   =" + d6(incid);
  }
  return s;
}

// Each of the low three bits of aOptions runs one test, and they can be combined. Inputs set by
// one test stay in place for the next.
std::string TShdTrackerField::TestConstruitObjet3D(int aOptions) {
  constexpr const char* kEol = "\r\n";
  auto d6 = [](double a) { return DegStr(a, 6, 1); };
  // The field is put back as it was after the tests.
  TShdTrackerField kept(GetParentObj());
  kept.CopyInst(*this);
  std::string s = "General config: Dinclin = " + d6(DInclin) + ", DAzimut = " + d6(DAzimut) + kEol;
  if (PlanSuiv)
    s += "                InclAxe = " + d6(PlanSuiv->InclAxe) + ", AzimAxe = " + d6(PlanSuiv->AzimAxe) + kEol;
  s += "SgnLat = " + std::to_string(SgnLatProjet()) + "     DOrigine = " + DOrigine.DisplayStr(3) + kEol + kEol;
  auto results = [&]() {
    // The rebuild must come first: it derives the tracking angles and lays the vertices from which
    // SetPlanChamp takes its plane.
    ConstruitObjet3D();
    SetPlanChamp(1);
    double tilt = 0, azim = 0;
    // Tilt and azimuth recomputed from three built corners, a check on the angles reported by the
    // field.
    PlanChamp.Orientation(tilt, azim);
    std::string r = "Res. in tracker's referential:   InclPlanSuiv = " + d6(InclPlanSuiv) + ", AzimPlanSuiv = " +
                    d6(AzimPlanSuiv) + ", PhiPlanSuiv  = " + d6(PhiPlanSuiv) + kEol;
    if (PlanSuiv)
      r += "                                      InclplR = " + d6(PlanSuiv->InclPlR) + ",      AzimPlR = " +
           d6(PlanSuiv->AzPlR) + kEol;
    r += "Ref. glob. from constructed Tracker PlaneTilt = " + d6(PlaneTilt()) + ",    PlaneAzim = " +
         d6(PlaneAzim()) + kEol;
    r += "Recalc. from  PlanChamp                  Tilt = " + d6(tilt) + ",         Azim = " + d6(azim) + kEol;
    // Option 8 is bit 3, in the low byte, so only the base class text is added.
    r += DisplayStr(8) + kEol + kEol;
    return r;
  };
  if (aOptions & 1) {
    // A negative height (-10°) is a switch, not a sun position: SetOrientationsPlanSuiv then uses
    // the demanded angles, here PhiSuiv = 60°.
    HSuiv = -0.1745329;
    PhiSuiv = 1.0471974;
    s += "Test tracker position externally fixed: PhiSuiv = " + d6(PhiSuiv) + kEol + results();
  }
  if (aOptions & 2) {
    // A height of 30° is above the 0.001745329 threshold, so the tracking law computes the angles
    // from the sun and PhiSuiv is ignored.
    HSuiv = 0.5235987;
    AzSuiv = 1.5707961;
    s += "Test from sun's position, evening: HSuiv = " + d6(HSuiv) + ", AzSuiv = " + d6(AzSuiv) + kEol + results();
  }
  if (aOptions & 4) {
    // Same demand as the first test with the table azimuth set to 10°. It runs last, so the other
    // tests keep the field's own azimuth.
    DAzimut = 0.1745329;
    HSuiv = -0.1745329;
    PhiSuiv = 1.0471974;
    s += "Test tracker position externally fixed: PhiSuiv = " + d6(PhiSuiv) + ", DAzimut = " + d6(DAzimut) + kEol +
         results();
  }
  WriteLogMsg(s, "TShdTrackerField", "ConstruitObjet3D Tst", ltDev);
  CopyInst(kept);
  SetParentObj(kept.GetParentObj());
  // The copy restores the inputs; rebuilding brings vertices and faces back into line with them.
  ConstruitObjet3D();
  return s;
}

}  // namespace tarvik
