#include "shading/fields/shed_field.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <exception>
#include <string>

#include "geometry/vertex_arrays.h"
#include "shading/fields/tracker_field.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_real.h"

namespace tarvik {

namespace shed_field_detail {
constexpr double kHalfPiRounded = 1.57079633;
// Tangent of the elevation under which an obstacle is taken as too low to shade (the shading objects' setting).
constexpr double kLimitTangent = 0.035;
bool IsRowOfSheds(tObjPVType kind) { return kind == pvShdArrayShed || kind == pvShdArrayDome; }
}  // namespace shed_field_detail

TShdShedField::TShdShedField(TObjPV* parent) : TShdTableField(parent) {
  ObjPVType = pvShdArrayShed;
  Comment = ObjName();
  NTablesInArray = 3;
  NElements = 6;
  NElemRes = 0;
  LongShed = 5.0;
  LargShed = 2.0;
  Cadre = {0.02, 0.02, 0.02, 0.02};
  TypeOrigine = 2;
  // A row made in a variant's scene starts at the tilt of the variant's collector plane.
  DInclin = TShdSceneContext::NewFieldTilt(parent, 0.5235987);
}

void TShdShedField::InitSunShields() {
  ObjPVType = pvShdArraySunShield;
  Comment = ObjName();
  LargShed = 1.5;
  PitchNS = 3.0;
  PitchSlope = 1.5707961;
  TypeOrigine = 5;
}

void TShdShedField::CopyInst(const TObjPV& source) {
  // Only a row or a table makes a row: another kind of field takes nothing, not even its common settings.
  if (dynamic_cast<const TShdTableField*>(&source) == nullptr) return;
  TShdTableField::CopyInst(source);
  if (const auto* src = dynamic_cast<const TShdShedField*>(&source)) {
    if (src == this) return;
    PitchNS = src->PitchNS;
    PitchEW = src->PitchEW;
    PitchSlope = src->PitchSlope;
  } else if (dynamic_cast<const TShdTableField*>(&source)) {
    ObjPVType = pvShdArrayShed;
    NTablesInArray = 1;
    NElements = 2;
  }
}

void TShdShedField::CheckPitchsEW() {
  if (NTablesInArray > 1 && PitchEW != 0 && std::fabs(PitchNS) < 0.1 * std::fabs(PitchEW)) {
    const double d = std::fabs(PitchEW) - 0.02 - Cadre[0] - LongShed - Cadre[2];
    if (d < 0) {
      if (Cadre[0] > -d / 2 && Cadre[2] > -d / 2) {
        Cadre[0] += d / 2;
        Cadre[2] += d / 2;
      } else {
        LongShed += d;
      }
    }
  }
  ConstruitObjet3D();
}

uint32_t TShdShedField::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdShedField*>(&ref);
  if (!r) return 1;
  uint32_t res = TShdTableField::IsEqual(ref, calculMask, compareComment);
  if (std::fabs(PitchNS - r->PitchNS) > 0.001 || std::fabs(PitchEW - r->PitchEW) > 0.001 ||
      std::fabs(PitchSlope - r->PitchSlope) > 0.001745329)
    res |= 1u << 9;
  return res;
}

void TShdShedField::SetTagList(int options) {
  TShdTableField::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  // Written even when 0: a new row's pitch is 5 m, so that rows following one another east-west (PitchNS 0) would
  // come back 5 m apart.
  // Negative when the rows follow one another the other way (towards the positive y).
  TagList->AddNew<TTagReal>("PitchNS", &PitchNS, ind, kTagOptWriteZero, 3)->SetRange(-1000, 1000);
  // Rows tilt from slightly backwards to upright, as their dialog allows; trackers widen this again.
  if (TTagElem* tilt = TagList->GetTagByVarAdr(&DInclin)) tilt->SetRange(-20, 90);
  TagList->AddNew<TTagReal>("PitchEW", &PitchEW, ind, kTagOptWriteZero, 3);
  TagList->AddNew<TTagReal>("PitchSlope", &PitchSlope, ind, kTagRealAngle, 1);
}

tErrorRec TShdShedField::Read(TDOSStr& stream) {
  tErrorRec e = TShdTableField::Read(stream);
  // A stored count out of reach of any real layout is a damaged file, not thousands of tables to build; bounded
  // before a failed read returns too, as its scene still builds what was read.
  if (NTablesInArray < 1 || NTablesInArray > 10000) NTablesInArray = 1;
  if (e.GetSeverity() >= esSerious) return e;
  DefModules = ((Calcul >> kShdFieldModulesBit) & 1u) ? foModules : foLinear;
  // Rows stored before 6.6.0 hold no table count: two elements a table.
  if (ObjPVType != pvShdArrayTracking && GetVersion().IsOlderThan(6, 6, 0)) NTablesInArray = int16_t(std::clamp<int32_t>(NElements / 2, 0, 10001));
  if (NTablesInArray < 1 || NTablesInArray > 10000) NTablesInArray = 1;
  // Rows of tables straight behind one another cannot stand inside one another: each takes its width seen from
  // above. A pitch of 0 put every table on the first, each shading all the others (a PR of 0.007). Rows that
  // follow one another east-west (PitchEW given) keep the pitch across them they were stored with. The way the rows
  // follow one another (the pitch's sign) does not bring them closer.
  const double across = LargShed * std::cos(DInclin);
  if (ObjPVType == pvShdArrayShed && NTablesInArray > 1 && std::fabs(PitchEW) < 1e-3 &&
      std::fabs(PitchNS) < across - 1e-3) {
    char value[40];
    std::snprintf(value, sizeof value, "%g", PitchNS);
    tErrorRec overlap;
    overlap.SetError(efGEN_ValueOutOfRangeRead, {}, "PitchNS", value, RangeText(std::floor(across * 1000) / 1000, 1000));
    return overlap;
  }
  // A row whose modules fill its tables is defined by them again, its tables brought to the modules' size; trackers
  // do this themselves once their tracking plane is read.
  if (ObjPVType != pvShdArrayTracking) CheckDefByModules(7, 0, 0.03);
  ConstruitObjet3D();
  return e;
}

double TShdShedField::HeightGR(int option) const {
  double h = TShdTableField::HeightGR(option);
  if ((option & (1 << 7)) && (option & 0x7E) && VerticesAbsolute().size() > 8)
    h += NTablesInArray * (double(GetTableCoord(2, 1).z) - GetTableCoord(1, 1).z) / 2;
  return h;
}

void TShdShedField::PositionneShed(int nSheds, double& dx, double& dy, double& dz) const {
  double a = std::fabs(std::atan2(PitchEW, PitchNS));
  if (a > 3.14159265358979 / 2) a = 3.14159265358979 - a;
  const double s = PitchSlope;
  dx = PitchEW * std::cos(s * std::sin(a)) * nSheds;
  dy = -PitchNS * std::cos(s * std::cos(a)) * nSheds;
  dz = std::sqrt(PitchEW * PitchEW + PitchNS * PitchNS) * std::sin(s) * nSheds;
}

void TShdShedField::ConstruitObjet3D() {
  TShdTableField::ConstruitObjet3D();  // clears the object: this kind builds its own tables
  const int n = std::max<int>(1, NTablesInArray);
  NElements = int32_t(2 * n);
  AddFramedTableVertices();
  double dx = 0, dy = 0, dz = 0;
  PositionneShed(1, dx, dy, dz);
  const TVector3f step{float(dx), float(dy), float(dz)};
  for (int i = 1; i < n; ++i)
    for (int k = 0; k < 8; ++k) AddVertex(Vertices()[size_t(8 * (i - 1) + k)] + step, true);
  if (ObjPVType == pvShdArraySunShield) {
    const double s = PitchSlope;
    VerticesTranslate(TVector3f{float(PitchEW), float(-PitchNS * std::cos(s)), float(PitchNS * std::sin(s))});
  }
  const bool frame = HasFrame();
  for (int i = 0; i < n; ++i) {
    const int32_t b = 8 * i;
    TFace pv = NewFace(this, {b + 4, b + 5, b + 6, b + 7});
    pv.IsPV = true;
    pv.ParentSubObjNb = i + 1;
    pv.FrameFaceIndex = -1;
    AddFace(pv);
    const int pvIndex = NFaces() - 1;
    if (frame) {
      TFace fr = NewFaceOfKind(TFaceKind::fkFrame, this, {b, b + 1, b + 2, b + 3});
      fr.ParentSubObjNb = i + 1;
      fr.FrameFaceIndex = -1;
      if (AddFace(fr, 0, 5263440)) Faces()[size_t(pvIndex)]->FrameFaceIndex = NFaces() - 1;
    }
  }
  // Each PV face laid out its module strings when it was added (its table's place was final then).
  SetAbsoluteVertices();
}

double TShdShedField::AngProfilLim() const {
  const double b = DInclin, s = PitchSlope, p = PitchNS;
  if (ObjPVType == pvShdArrayShed || ObjPVType == pvShdArrayDome) {
    const double a = LargShed + Cadre[3];
    if (b <= 1e-9 || a <= 1e-9) return 0.0;
    if (p - a * std::cos(b - s) <= 1e-9) return shed_field_detail::kHalfPiRounded;
    return std::atan2(a * std::sin(b - s), p - a * std::cos(b - s)) - s;
  }
  if (ObjPVType == pvShdArraySunShield) {
    const double a = LargShed + Cadre[1];
    if (!(b > 1e-9 && s > 1e-9)) return 0.0;
    // The angle of the line to the shield in front is taken as it comes, not folded into (-pi/2, pi/2]: for
    // overlapping shields (P below a.cos(s - b)) the fold would turn a limit below the horizon (always shaded) into
    // one above the zenith (never shaded).
    const double g = std::atan2(a * std::sin(s - b), p - a * std::cos(s - b));
    return 3.14159265358979 - g - s;
  }
  return 0.0;
}

double TShdShedField::Pitch_AngPrfLim(double angLim) const {
  if (ObjPVType == pvShdArraySunShield)
    ShowWarning("Pitch_AngPrfLim Not implemented for SunShields", "TShdShedField.Pitch_AngPrfLim");
  if (ObjPVType != pvShdArrayShed && ObjPVType != pvShdArrayDome) return 0.0;
  const double b = DInclin, s = PitchSlope, a = LargShed + Cadre[3];
  if (!(b > 1e-9 && a > 1e-9 && angLim > 1e-9)) return 0.0;
  const double t = std::tan(angLim + s);
  if (!(std::fabs(t) > 1e-12) || !std::isfinite(t)) return 0.0;
  // Along the ground, as PitchNS steps from row to row (PositionneShed): the inverse of AngProfilLim.
  return a * (std::sin(b - s) / t + std::cos(b - s));
}

tErrorRec TShdShedField::SetPitch(double pitch) {
  tErrorRec e;
  // A pitch below the table's width puts the rows inside one another; a value that is not a number never compares.
  if (!(pitch >= LargShed)) {
    e.SetError(efBTM_InvalidParameterValue, {}, "Pitch sheds invalid: AngLim > 90° !");
    return e;
  }
  if (std::fabs(PitchNS - pitch) > 0.01) {
    PitchNS = pitch;
    e.SetError(eiBTM_ParameterWasSet, {}, "Pitch");
  } else {
    e.SetError(ewBTM_ParameterUnchanged, {}, "Pitch");
  }
  return e;
}

int TShdShedField::CheckObjShading(int noSubField, int noSubObstacle, const TShdObject* obstacle) const {
  if (!obstacle) return 0;
  if (obstacle == this) {
    if (std::fabs(PitchNS) < 0.2) return 0;
    if (PitchNS >= 0) return noSubObstacle == noSubField - 1 ? 3 : 0;
    return noSubObstacle == noSubField + 1 ? 3 : 0;
  }
  // Sun shields on a facade may be shaded from anywhere in front of it: no geometric test narrows that.
  if (!shed_field_detail::IsRowOfSheds(ObjPVType)) return 3;
  // How far the test went, for the log line of a failure.
  int step = 0;
  try {
    // A table wholly under this table's plane (PlanChamp, set for noSubField by the caller) never reaches it.
    if (obstacle->IsBehind(PlanChamp, noSubObstacle)) return 0;
    step = 1;
    const double tilt = PlaneTilt(), azim = PlaneAzim();
    // The lower edge of the active area, the last to leave the shade, in the frame of this field's azimuth.
    TVector3f p1 = GetTableCoord(noSubField, 5), p2 = GetTableCoord(noSubField, 6);
    RotateVertexAroundZ(p1, -azim);
    RotateVertexAroundZ(p2, -azim);
    step = 2;
    const auto* rows = dynamic_cast<const TShdShedField*>(obstacle);
    if (rows == nullptr || !shed_field_detail::IsRowOfSheds(rows->ObjPVType))
      return TShdObject::CheckShadingOnSegment(p1, p2, noSubObstacle, *obstacle, tilt, azim);
    // Another row of sheds shades by the top edge of its table; rows seen under twice the limit elevation do not
    // count.
    step = 3;
    TVector3f t1 = rows->GetTableCoord(noSubObstacle, 3), t2 = rows->GetTableCoord(noSubObstacle, 4);
    RotateVertexAroundZ(t1, -azim);
    RotateVertexAroundZ(t2, -azim);
    const double limTan = 2 * shed_field_detail::kLimitTangent;
    const int r1 = TShdObject::CheckShadingOnPoint(p1, t1, t2, tilt, azim, limTan);
    const int r2 = TShdObject::CheckShadingOnPoint(p2, t1, t2, tilt, azim, limTan);
    step = 4;
    const int result = std::max(r1, 0) | std::max(r2, 0);
    step = 6;
    return result;
  } catch (const std::exception& e) {
    WriteLogMsg(std::string(e.what()) + ", PosErr = " + std::to_string(step) + "\r\nCalcul Ombre sur NoChamp = " +
                    std::to_string(NoObjInList) + ", NoSousChamp = " + std::to_string(noSubField) +
                    "\r\nObstacle: NoObjShd = " + std::to_string(obstacle->NoObjInList) +
                    ", NoSsObjShd = " + std::to_string(noSubObstacle),
                "TShdShedField", "CheckObjShading", ltErr);
    throw;
  }
}

void TShdShedField::SetPlanChamp(int aSsChamp) {
  TShdField::SetPlanChamp(aSsChamp);
  if (ObjPVType == pvShdArrayTracking) return;
  const auto& v = VerticesAbsolute();
  const size_t b = size_t(8) * size_t(std::max(aSsChamp, 1) - 1);
  if (b + 3 <= v.size()) PlanChamp.Def3Vertices(v[b], v[b + 1], v[b + 2], true);
}

bool TShdShedField::IsBehind(const TPlan& plan, int aSsObj) const {
  if (std::fabs(plan.C) < 1e-9) return false;
  const auto& v = VerticesAbsolute();
  size_t from = 0, to = v.size();
  if (aSsObj > 0) {
    const auto* tracker = dynamic_cast<const TShdTrackerField*>(this);
    const size_t per = size_t(tracker != nullptr ? std::max(tracker->NVerticesByTable(), 4) : 8);
    from = per * size_t(aSsObj - 1);
    to = std::min(v.size(), from + 4);
  }
  for (size_t i = from; i < to; ++i)
    if (v[i].z > plan.ZPlan(v[i].x, v[i].y)) return false;
  return true;
}

uint32_t TShdShedField::Color(int opt, int /*noObjet*/, int noElement) const {
  const bool pv = noElement % 2 == 0;
  switch (opt) {
    case 0: return pv ? 0xFF0000u : 0u;
    case 1: return pv ? ColorSurf : 5263440u;
    case 2: return ColorBord;
    default: return 0;
  }
}

tErrorRec TShdShedField::SetSensitiveHeight(double height, int noTable, double tol) {
  tErrorRec rec = TShdTableField::SetSensitiveHeight(height, noTable, tol);
  if (height * std::cos(DInclin) > PitchNS)
    rec.SetError(efBTM_InvalidParameterValue, {}, "Shed height invalid: Lim. angle > 90\u00b0 !");
  return rec;
}

double TShdShedField::SurfActive() const {
  if (IsDefByModules()) return NModInField() * ModLength() * ModWidth();
  return LongShed * LargShed * std::max<int>(1, NTablesInArray);
}

TRealI TShdShedField::GetPitch(int option, double pitchLim) const {
  if ((option & 1) && NTablesInArray > 1) return {PitchNS, NoObjCreated};
  return TShdTableField::GetPitch(option, pitchLim);
}

tErrorRec TShdShedField::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec = TShdTableField::ReadLegacyBody(stream);
  if (rec.GetSeverity() >= esSerious) return rec;
  const TVersion v = GetVersion();
  NTablesInArray = int16_t(std::clamp<int32_t>(NElements / 2, 0, 10000));
  if (v.IsOlderThan(6, 3, 3)) {
    double r[6] = {};
    stream.ReadReals(r, 6);
    LongShed = r[0], LargShed = r[1];
    Cadre = {r[2], r[3], r[4], r[5]};
    PitchNS = stream.ReadReal();
    PitchEW = stream.ReadReal();
    if (v.IsNewerThan(4, 1, 2)) PitchSlope = stream.ReadReal();
    if (v.IsNewerThan(3, 4, 1)) BaseSlope = stream.ReadReal();
    TypeOrigine = stream.ReadByte();
  } else {
    PitchNS = stream.ReadReal();
    PitchEW = stream.ReadReal();
    PitchSlope = stream.ReadReal();
  }
  if (stream.IOError != 0) rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
  return rec;
}

}  // namespace tarvik
