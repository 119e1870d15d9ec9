// The construction of a tracker row in its tracking position, its tracking angles, its making from a fixed table,
// one table made a tracker of its own, and which obstacles can shade its tables.
#include <algorithm>
#include <cmath>
#include <exception>

#include "shading/elementary/elem_object.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_object_list.h"
#include "site/geo_site.h"
#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/core/runtime_env.h"
#include "util/math/math_angles.h"

namespace tarvik {

namespace tracker_field_geometry_detail {

constexpr double kTrkGeoHalfPi = 1.57079633;
constexpr double kTrkGeoEqualAz = 0.001;

bool AxisAlongWidth(TFieldType k) { return k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackFrameEW; }

// A site standing for a hemisphere (northern for a sign of +1).
const TGeoSite& HemisphereSite(int sgnLat) {
  struct THemispheres {
    TGeoSite North, South;
    THemispheres() {
      North.Latitude = 0.7853982;
      South.Latitude = -0.7853982;
    }
  };
  static const THemispheres sites;
  return sgnLat < 0 ? sites.South : sites.North;
}

TVector3f Mid(TVector3f a, TVector3f b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }

}  // namespace tracker_field_geometry_detail

TTrackerShape TShdTrackerField::Shape() const {
  TTrackerShape s;
  s.Kind = FieldType();
  s.LongShed = LongShed;
  s.LargShed = LargShed;
  s.Cadre = Cadre;
  s.TypeOrigine = TypeOrigine;
  s.NTablesInArray = NTablesInArray;
  s.PitchEW = PitchEW;
  s.PitchNS = PitchNS;
  s.PitchSlope = PitchSlope;
  s.CentralGap = PlanSuiv ? PlanSuiv->CentralGap : 0.0;
  s.DefinedByModules = IsDefByModules();
  s.NModInHeight = NModInHeight;
  s.SurfActive = LongShed * LargShed * std::max<int>(1, NTablesInArray);
  s.FrameLarg = FrameLarg;
  s.FrameLong = FrameLong;
  return s;
}

TTrackerAngles TShdTrackerField::Angles() const {
  TTrackerAngles a;
  a.InclPlanSuiv = InclPlanSuiv;
  a.AzimPlanSuiv = AzimPlanSuiv;
  a.PhiPlanSuiv = PhiPlanSuiv;
  if (PlanSuiv) {
    a.InclAxe = PlanSuiv->InclAxe;
    a.AzimAxe = PlanSuiv->AzimAxe;
    a.InclModR = PlanSuiv->InclModR;
    a.InclFrR = PlanSuiv->InclFrR;
  }
  a.AxisPosY = AxisPosY;
  a.SgnLatProjet = SgnLatProjet();
  return a;
}

void TShdTrackerField::SetOrientationsPlanSuiv() {
  if (!PlanSuiv) return;
  TPlanCapteurs& p = *PlanSuiv;
  // The tracking laws ask the site only for its hemisphere: the plane of a row in a scene that no variant holds
  // takes the scene's for the time of the call (without a site it would not follow the sun at all).
  struct TLentSite {
    TPlanCapteurs& Plane;
    bool Lent;
    ~TLentSite() {
      if (Lent) Plane.SetSiteRef(nullptr);
    }
  } lent{p, p.Site() == nullptr};
  if (lent.Lent) p.SetSiteRef(&tracker_field_geometry_detail::HemisphereSite(SgnLatProjet()));
  const double s = p.SgnLat();
  const TFieldType k = p.FieldType;
  if (HSuiv > 0.001745329) {
    p.AzimAxe = DAzimut;
    const double keep = p.AzimShdObject;
    p.AzimShdObject = 0;
    p.OrientationPlanSuiveur(HSuiv, AzSuiv);
    p.AzimAxe = 0;
    p.AzimShdObject = keep;
    InclPlanSuiv = p.InclPlR;
    AzimPlanSuiv = NormAngle(p.AzPlR - DAzimut, 1) * s;
    PhiPlanSuiv = p.PhiAxe * s;
  } else if (HSuiv < -1e-9) {
    switch (k) {
      case ftTrackHorizNSAxis:
      case ftTrackTiltedAxis:
        InclPlanSuiv = p.SuivAxeOblInclPhi(PhiSuiv);
        AzimPlanSuiv = p.AzPlR * s;
        PhiPlanSuiv = PhiSuiv * s;
        break;
      case ftTrackVertAxis: {
        TTrackerAngles a = Angles();
        TrackerDemandedAngles(k, PhiSuiv, TiltSuiv, DAzimut, p.InclMin, s, a);
        InclPlanSuiv = a.InclPlanSuiv, AzimPlanSuiv = a.AzimPlanSuiv, PhiPlanSuiv = a.PhiPlanSuiv;
        p.InclPlR = p.InclMin;
        p.AzPlR = PhiSuiv;
        break;
      }
      case ftTrackHorizAxis:
      case ftTrackSunShield:
      case ftTrackTwoAxis: {
        TTrackerAngles a = Angles();
        TrackerDemandedAngles(k, PhiSuiv, TiltSuiv, DAzimut, p.InclMin, s, a);
        InclPlanSuiv = a.InclPlanSuiv, AzimPlanSuiv = a.AzimPlanSuiv, PhiPlanSuiv = a.PhiPlanSuiv;
        break;
      }
      case ftTrackFrameNS:
        p.PhiAxe = PhiSuiv;
        p.InclModR = TiltSuiv;
        p.GetAngPlane_FrameNS(PhiSuiv, TiltSuiv, p.InclPlR, p.AzPlR);
        InclPlanSuiv = p.InclPlR;
        AzimPlanSuiv = p.AzPlR * s;
        PhiPlanSuiv = p.PhiAxe * s;
        break;
      case ftTrackFrameEW:
        p.AzimAxe = 0;
        p.AzFrR = 0;
        p.PhiAxe = PhiSuiv;
        p.InclFrR = TiltSuiv;
        p.GetAngPlane_FrameEW(TiltSuiv, PhiSuiv, p.InclPlR, p.AzPlR);
        InclPlanSuiv = p.InclPlR;
        AzimPlanSuiv = p.AzPlR * s;
        PhiPlanSuiv = p.PhiAxe * s;
        p.InclModR = p.PhiAxe;
        break;
      default:
        break;
    }
  } else if (k == ftTrackHorizAxis || k == ftTrackVertAxis || k == ftTrackSunShield) {
    InclPlanSuiv = TiltSuiv;
  } else {
    PhiPlanSuiv = PhiSuiv;
  }
}

void TShdTrackerField::Coord2DToSuiv(TVector3f& v, int noShed) const {
  if (!PlanSuiv) return;
  const TTrackerShape s = Shape();
  const TTrackerAngles a = Angles();
  if (s.Kind != ftTrackVertAxis) {
    TrackerCoord2DToSuiv(s, a, v, noShed);
    return;
  }
  // The vertical axis turns about a pivot that depends on where the axis stands.
  const int n = noShed < 1 ? 1 : noShed;
  const TVector3f t = TrackerTableOffset(s, n);
  v = {v.x - t.x, v.y - t.y, v.z - t.z};
  RotateVertexAroundX(v, InclPlanSuiv);
  bool shifted = false;
  const TVector3f pivot = VertAxisPivot(std::cos(InclPlanSuiv), shifted);
  if (shifted) v = {v.x + t.x, v.y + t.y, v.z + t.z};
  TVector3f d{v.x - pivot.x, v.y - pivot.y, v.z - pivot.z};
  RotateVertexAroundZ(d, AzimPlanSuiv);
  v = {d.x + pivot.x, d.y + pivot.y, d.z + pivot.z};
  if (shifted) v = {v.x - t.x, v.y - t.y, v.z - t.z};
  v = {v.x + t.x, v.y + t.y, v.z + t.z};
}

TVector3f TShdTrackerField::VertAxisPivot(double c, bool& shifted) const {
  const TTrackerShape s = Shape();
  const double l = s.Lt(), w = s.Wt();
  const int nt = NTablesInArray;
  shifted = IsAxisInObject() || IsAxisInScene();
  if (IsAxisInObject()) {
    double px = 0, py = 0;
    switch (AxisOrig) {
      case 1:
      case 4: px = PitchEW * (nt - 1) - XOPtsOmbre, py = -YOPtsOmbre - PitchNS / c * (nt - 1); break;
      case 3:
      case 6: px = -XOPtsOmbre - l, py = -YOPtsOmbre; break;
      default: px = (PitchEW * (nt - 1) - l) / 2 - XOPtsOmbre, py = -YOPtsOmbre - PitchNS / c * (nt - 1) / 2; break;
    }
    if (AxisOrig >= 4 && AxisOrig <= 6) py -= w;
    else if (AxisOrig == 7) py -= w / 2;
    return {float(px), float(py * c), 0.0f};
  }
  if (IsAxisInScene()) {
    TVector3f pivot = AbsoluteToLocal(TVector3f{float(AxisPosX), float(AxisPosY), 0.0f});
    pivot.z = 0;
    return pivot;
  }
  const double px = (AxisOrig == 1 || AxisOrig == 4)   ? -XOPtsOmbre
                    : (AxisOrig == 3 || AxisOrig == 6) ? -XOPtsOmbre - l
                                                       : -XOPtsOmbre - l / 2;
  const double py = AxisOrig <= 3 ? -YOPtsOmbre : AxisOrig <= 6 ? -YOPtsOmbre - w : -YOPtsOmbre - w / 2;
  return {float(px), float(py * c), 0.0f};
}

void TShdTrackerField::CoordSuivTo2D(TPoint3D& p, int noShed, bool backToShed) const {
  if (!PlanSuiv) return;
  const TTrackerShape s = Shape();
  if (s.Kind != ftTrackVertAxis) {
    TrackerCoordSuivTo2D(s, Angles(), p, noShed, backToShed);
    return;
  }
  // Coord2DToSuiv backwards: the turn about the pivot undone, then the tilt, each the same angle negated.
  const TVector3f tf = TrackerTableOffset(s, noShed < 1 ? 1 : noShed);
  const TPoint3D t(tf.x, tf.y, tf.z);
  bool shifted = false;
  const TVector3f pv = VertAxisPivot(std::cos(InclPlanSuiv), shifted);
  const TPoint3D pivot(pv.x, pv.y, pv.z);
  if (!shifted) p.Translation(false, t);
  p.Translation(false, pivot);
  // A turn by a about z, (x, y) -> (c x + s y, -s x + c y), is undone by the turn by -a; likewise about x.
  const double ca = std::cos(AzimPlanSuiv), sa = std::sin(AzimPlanSuiv);
  p.SetP(ca * p.X - sa * p.Y, sa * p.X + ca * p.Y, p.Z);
  p.Translation(true, pivot);
  if (shifted) p.Translation(false, t);
  const double ci = std::cos(InclPlanSuiv), si = std::sin(InclPlanSuiv);
  p.SetP(p.X, ci * p.Y - si * p.Z, si * p.Y + ci * p.Z);
  if (backToShed) p.Translation(true, t);
}

void TShdTrackerField::ConstruitObjet3D() {
  // Table 1 flat (tilt 0) with its PV face and frame face, as a table field builds it.
  TShdField::ConstruitObjet3D();
  const double keptTilt = DInclin;
  DInclin = 0;
  AddFramedTableVertices();
  DInclin = keptTilt;
  const int n = std::clamp<int>(NTablesInArray, 1, 10000);
  NTablesInArray = int16_t(n);
  NElements = int32_t(3 * n);
  const bool frame = HasFrame();
  const TTrackerShape shape = Shape();
  const TFieldType k = shape.Kind;
  int v = 8;
  TVector3f p9, p10;
  const bool axis = TrackerAxisPoints(shape, DInclin, BaseSlope, p9, p10);
  if (axis) {
    v = 10;
    AddVertex(p9, true);
    AddVertex(p10, true);
  } else if (k == ftTrackVertAxis) {
    v = 10;
    SetOrigine2D();
    double ax = 0, ay = 0;
    const double l = shape.Lt(), w = shape.Wt(), ci = std::cos(PlanSuiv ? PlanSuiv->InclMin : 0.0);
    if (IsAxisInObject()) {
      switch (AxisOrig) {
        case 1:
        case 4: ax = PitchEW * (n - 1) - XOPtsOmbre, ay = -YOPtsOmbre - PitchNS / ci * (n - 1); break;
        case 3:
        case 6: ax = -XOPtsOmbre - l, ay = -YOPtsOmbre; break;
        default: ax = (PitchEW * (n - 1) - l) / 2 - XOPtsOmbre, ay = -YOPtsOmbre - PitchNS / ci * (n - 1) / 2; break;
      }
      if (AxisOrig >= 4 && AxisOrig <= 6) ay -= w;
      else if (AxisOrig == 7) ay -= w / 2;
    } else if (!IsAxisInScene()) {
      ax = (AxisOrig == 1 || AxisOrig == 4) ? -XOPtsOmbre : (AxisOrig == 3 || AxisOrig == 6) ? -XOPtsOmbre - l : -XOPtsOmbre - l / 2;
      ay = AxisOrig <= 3 ? -YOPtsOmbre : AxisOrig <= 6 ? -YOPtsOmbre - w : -YOPtsOmbre - w / 2;
    }
    AddVertex(ax, ay, 0.0, true);
    AddVertex(ax, ay, 0.0, true);
  }
  std::array<TVector3f, 4> gap;
  const bool hasGap = axis && tracker_field_geometry_detail::AxisAlongWidth(k) && k != ftTrackFrameEW && TrackerCentralGapPoints(shape, gap);
  if (hasGap) {
    v = 14;
    for (const TVector3f& g : gap) AddVertex(g, true);
  }
  double dx = 0, dy = 0, dz = 0;
  PositionneShed(1, dx, dy, dz);
  const TVector3f step{float(dx), float(dy), float(dz)};
  for (int t = 1; t < n; ++t)
    for (int i = 0; i < v; ++i) AddVertex(Vertices()[size_t(v * (t - 1) + i)] + step, true);
  if (k == ftTrackSunShield)
    VerticesTranslate(TVector3f{float(PitchEW), float(-PitchNS * std::cos(PitchSlope)), float(PitchNS * std::sin(PitchSlope))});
  SetOrientationsPlanSuiv();
  {
    TVertexArray& pts = MutableVertices();
    for (size_t i = 0; i < pts.size(); ++i) Coord2DToSuiv(pts[i], int(i) / v + 1);
  }
  if (k == ftTrackVertAxis && v == 10) {
    TVertexArray& pts = MutableVertices();
    if (IsAxisInScene()) {
      TVector3f c = AbsoluteToLocal(TVector3f{float(AxisPosX), float(AxisPosY), 0.0f});
      pts[8] = pts[9] = c;
    }
    for (int t = 0; t < n; ++t) {
      const size_t b = size_t(v * t);
      if (IsAxisInObject() || IsAxisInScene()) pts[b + 8] = pts[8], pts[b + 9] = pts[9];
      pts[b + 9].z = (IsAxisInScene() || AxisOrig >= 4) ? pts[2].z : pts[0].z;
      if (AxisOrig == 7 && !IsAxisInScene()) pts[b + 9].z = (pts[0].z + pts[2].z) / 2;
      pts[b + 8].z = pts[0].z;
    }
  }
  SetCalculBit(kTrkUsesFrameBit, false);
  // Faces of every table: PV face (or the two halves around the gap), frame face, axis. Table 1 keeps the order
  // in which it is made: its frame face, its axis, then the halves that replace its whole PV face (without bands
  // the axis comes first and the frame of the halves after it); the other tables end with their axis.
  for (int t = 0; t < n; ++t) {
    const int32_t b = v * t;
    const bool axisFirst = hasGap && t == 0;
    if (hasGap) {
      TFace left = NewFace(this, {b + 4, b + 10, b + 11, b + 7});
      TFace right = NewFace(this, {b + 6, b + 13, b + 12, b + 5});
      for (TFace* f : {&left, &right}) f->IsPV = true, f->ParentSubObjNb = t + 1;
      TFace fr = frame ? NewFaceOfKind(TFaceKind::fkFrame, this, {b, b + 1, b + 2, b + 3})
                       : NewFaceOfKind(TFaceKind::fkFrame, this, {b + 4, b + 5, b + 6, b + 7});
      fr.ParentSubObjNb = t + 1;
      fr.FrameFaceIndex = -1;
      if (axisFirst && !frame) AddFace(TFaceKind::fkTrackerAxis, {b + 8, b + 9}, 192, -1);
      AddFace(fr, 0, 5263440);
      left.FrameFaceIndex = right.FrameFaceIndex = NFaces() - 1;
      if (axisFirst && frame) AddFace(TFaceKind::fkTrackerAxis, {b + 8, b + 9}, 192, -1);
      AddFace(left);
      AddFace(right);
    } else {
      TFace pv = NewFace(this, {b + 4, b + 5, b + 6, b + 7});
      pv.IsPV = true;
      pv.ParentSubObjNb = t + 1;
      pv.FrameFaceIndex = -1;
      AddFace(pv);
      const int pvIndex = NFaces() - 1;
      if (frame) {
        TFace fr = NewFaceOfKind(TFaceKind::fkFrame, this, {b, b + 1, b + 2, b + 3});
        fr.ParentSubObjNb = t + 1;
        fr.FrameFaceIndex = -1;
        if (AddFace(fr, 0, 5263440)) Faces()[size_t(pvIndex)]->FrameFaceIndex = NFaces() - 1;
      }
    }
    if (v >= 10 && !axisFirst) AddFace(TFaceKind::fkTrackerAxis, {b + 8, b + 9}, 192, -1);
  }
  AddFrameBars();
  // Each PV face laid out its module strings when it was added, in the tracking position.
  SetAbsoluteVertices();
}

void TShdTrackerField::AddFrameBars() {
  const TFieldType k = FieldType();
  const double ft = FrameThick, fl = FrameLarg, fg = FrameLong;
  const int o = TypeOrigine;
  const bool mid = o == 2 || o == 5 || o == 7;
  std::array<std::array<double, 3>, 4> box{}, move{};
  std::array<const char*, 4> names{"Frame Left", "Frame Right", "Frame Front", "Frame Behind"};
  if (k == ftTrackFrameNS) {
    // Bars along the frame's length on both sides, bars across it at its two ends.
    box = {{{ft, fg, ft}, {ft, fg, ft}, {fl - 2 * ft, ft, ft}, {fl - 2 * ft, ft, ft}}};
    const double x0 = mid ? fl / 2 : (o == 3 || o == 6) ? fl - ft : ft;
    const double y0 = ft - fg + PitchDeb, z0 = -AxisPosY;
    move = {{{x0 - ft + 0.001, y0, z0}, {x0 - fl - 0.001, y0, z0}, {x0 - fl + ft, y0 + fg - ft, z0}, {x0 - fl + ft, y0, z0}}};
  } else {
    names[2] = "Frame Bottom", names[3] = "Frame Top";
    box = {{{ft, fl, ft}, {ft, fl, ft}, {fg - 2 * ft, ft, ft}, {fg - 2 * ft, ft, ft}}};
    const double x0 = mid ? fg / 2 : (o == 3 || o == 6) ? (fg + LongShed) / 2 : (fg - LongShed) / 2;
    const double y0 = (o >= 1 && o <= 3) ? ft - fl : o == 7 ? -fl / 2 : -ft, z0 = -ft / 2;
    move = {{{x0 - ft + 0.001, y0, z0}, {x0 - fg - 0.001, y0, z0}, {x0 - fg + ft, y0, z0}, {x0 - fg + ft, y0 + fl - ft, z0}}};
  }
  // Only frame trackers have bars, and a frame of no size none (a single table made a tracker of its own); bars
  // still held from a copy are laid in all the same.
  const bool sized = (k == ftTrackFrameNS || k == ftTrackFrameEW) && ft > 1e-9 && fl > 2 * ft && fg > 2 * ft;
  for (size_t b = 0; b < 4 && sized; ++b) {
    if (!Frame[b]) Frame[b] = std::make_unique<TShdElemObject>(this);
    TShdElemObject& bar = *Frame[b];
    bar.SetKind(oeParallelepipede);
    bar.Comment = names[b];
    bar.Param[1] = box[b][0], bar.Param[2] = box[b][1], bar.Param[3] = box[b][2];
    bar.ConstruitObjet3D();
    bar.VerticesTranslate(TVector3f{float(move[b][0]), float(move[b][1]), float(move[b][2])});
    if (k == ftTrackFrameNS) {
      bar.VerticesRotateAroundY(PhiPlanSuiv);
      bar.VerticesRotateAroundX(PlanSuiv ? PlanSuiv->InclAxe : 0.0);
    } else {
      bar.VerticesRotateAroundX(PlanSuiv ? PlanSuiv->InclFrR : 0.0);
    }
  }
  // The bars' faces become the field's own, black and dark grey; the bars themselves live no longer than this.
  for (auto& bar : Frame) {
    if (!bar) continue;
    const int32_t base = NVertices();
    for (const TVector3f& v : bar->Vertices()) AddVertex(v, true);
    for (const auto& f : bar->Faces()) {
      std::vector<int32_t> idx;
      for (int32_t i : f->Indices) idx.push_back(base + i);
      AddFace(f->Kind, idx, 0, 5263440);
    }
    bar.reset();
  }
}

void TShdTrackerField::SetPlanSuiv(double phi, double theta) {
  HSuiv = -0.1745329;
  PhiSuiv = phi;
  TiltSuiv = theta;
  ConstruitObjet3D();
}

void TShdTrackerField::SetSunPosition(double hSol, double azSol) {
  HSuiv = hSol;
  AzSuiv = azSol;
  ConstruitObjet3D();
}

void TShdTrackerField::RAZOrientation() {
  HSuiv = -0.01745329;
  AzSuiv = 0;
  PhiSuiv = 0;
  try {
    const TFieldType k = FieldType();
    if (k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis) HSuiv = 0;
    else if (k == ftTrackHorizAxis || k == ftTrackTwoAxis) HSuiv = 1.57079633 - DInclin;
    else if (k == ftTrackSunShield && PlanSuiv) HSuiv = 1.57079633 - PlanSuiv->InclMin;
    ConstruitObjet3D();
  } catch (const std::exception& e) {
    // The tracking plane's address tells a row without its plane from one whose plane is damaged.
    WriteLogMsg(std::string(e.what()) + ", Plansuiv=" + PointerToStr(PlanSuiv.get()), "TShdTrackerField",
                "RAZOrientation", ltErr);
    throw;
  }
}

std::unique_ptr<TShdTrackerField> TShdTrackerField::CreateTrackerFromArray(TObjPV* parent, int noTracker,
                                                                           bool active) const {
  if (noTracker < 1 || noTracker > NTablesInArray) return nullptr;
  auto t = std::make_unique<TShdTrackerField>(parent);
  t->CopyInst(*this);
  t->SetParentObj(parent);
  t->ResetModifVal();
  t->Calcul = (Calcul & 0x1E44u) | (1u << kTrkFromArrayBit) | (Calcul & (7u << kTrkAxisInObjectBit));
  t->Comment = Comment + ", NoObj = " + std::to_string(NoObjInList);
  if (NTablesInArray > 1) t->Comment += ", NoTracker = " + std::to_string(noTracker);
  t->NTablesInArray = 1;
  if (t->PlanSuiv) t->PlanSuiv->NSheds = 1;
  if (!active) {
    t->Cadre = {Cadre[0] + LongShed / 2, Cadre[1] + LargShed / 2, Cadre[2] + LongShed / 2, Cadre[3] + LargShed / 2};
    t->LongShed = t->LargShed = 0;
  }
  double dx = 0, dy = 0, dz = 0;
  PositionneShed(noTracker - 1, dx, dy, dz);
  TPoint3D d(dx, dy, dz);
  d.Rotation(true, DAzimut, 0);
  t->DOrigine.Translation(true, d);
  if (FieldType() == ftTrackFrameNS || FieldType() == ftTrackFrameEW) t->FrameLarg = t->FrameLong = t->FrameThick = 0;
  t->ConstruitObjet3D();
  if (!active && t->NFaces() > 0) t->Faces().front()->IsPV = false;
  return t;
}

bool TShdTrackerField::TakeImportedTracking(TFieldType fieldType, double azimMin, double azimMax, double inclMin,
                                            double inclMax, double modSpacingX, double modSpacingY) {
  // Only a tracking kind makes a tracker of the imported object; anything else stays the table it was made from.
  if (!PlanSuiv || fieldType < ftTrackHorizNSAxis || fieldType > ftTrackFrameEW) return false;
  ModSpacingX = modSpacingX;
  ModSpacingY = modSpacingY;
  PlanSuiv->FieldType = fieldType;
  PlanSuiv->AzimMin = azimMin;
  PlanSuiv->AzimMax = azimMax;
  PlanSuiv->InclMin = inclMin;
  PlanSuiv->InclMax = inclMax;
  PlanSuiv->Pitch = 0;
  PitchNS = PitchEW = 0;
  return true;
}

bool TShdTrackerField::BuildFromFixedPlane(const TShdField& aField, int aNum, bool closest) {
  using namespace tracker_field_geometry_detail;
  if (!PlanSuiv) return false;
  TPlanCapteurs& p = *PlanSuiv;
  // The source: a table field, table aNum of a shed or dome row, or rectangle aNum of a rectangular field. A
  // table's outer corners place the tracker, which takes the table's bands with it: it then covers the table
  // exactly (its active corners would shift the tracker by a band). A rectangle has no bands: its PV face.
  const auto* table = dynamic_cast<const TShdTableField*>(&aField);
  const auto* rect = dynamic_cast<const TShdRectField*>(&aField);
  const bool isShed = dynamic_cast<const TShdShedField*>(&aField) != nullptr;
  if (table == nullptr && rect == nullptr) return false;
  std::array<TVector3f, 4> v{};
  if (table != nullptr) {
    const int no = isShed ? std::clamp<int>(aNum, 1, std::max<int>(1, table->NTablesInArray)) : 1;
    if (table->VerticesAbsolute().size() < size_t(8 * no)) return false;
    for (int q = 0; q < 4; ++q) v[size_t(q)] = table->GetTableCoord(no, q + 1);
  } else {
    const PFace face = aField.GetNthPVFace(std::max(aNum, 1));
    if (face == nullptr) return false;
    const TVertexArray corners = face->GetVerticesAbsolute();
    if (corners.size() < 4) return false;
    for (size_t q = 0; q < 4; ++q) v[q] = corners[q];
  }
  double srcLong = 0, srcLarg = 0;
  if (rect != nullptr) {
    const size_t i = size_t(std::max(aNum, 1) - 1);
    if (i >= rect->LongA.size() || i >= rect->LargA.size()) return false;
    srcLong = rect->LongA[i], srcLarg = rect->LargA[i];
  } else {
    srcLong = table->LongShed, srcLarg = table->LargShed;
  }
  NTablesInArray = 1;
  p.Pitch = 0;
  PitchNS = PitchEW = 0;
  if (aField.IsDefByModules()) {
    SetDefByModules(true);
    PVModuleF = aField.PVModuleF;
    PVModSizeStr = aField.PVModSizeStr;
    ModSpacingX = aField.ModSpacingX;
    ModSpacingY = aField.ModSpacingY;
    NModInLength = aField.NModInLength;
    NModInHeight = aField.NModInHeight;
    ModuleOrient = aField.ModuleOrient;
  }
  bool result = false;
  p.AzimAxe = 0;
  // Every source gives its orientation, as a table does: the tracker then stands where the table stood.
  DAzimut = p.AzPlR = aField.DAzimut;
  DInclin = p.InclAxe = aField.DInclin;
  LongShed = srcLong;
  LargShed = srcLarg;
  if (rect != nullptr) Cadre = {0, 0, 0, 0};
  else Cadre = table->Cadre;
  const TVector3f c = Mid(v[0], v[2]), lo = Mid(v[0], v[1]), up = Mid(v[2], v[3]), le = Mid(v[0], v[3]),
                  ri = Mid(v[1], v[2]);
  // The back faces of a dome pair are turned half a turn under the main field's azimuth: their edges face the
  // other way.
  const auto* dome = dynamic_cast<const TShdDomeField*>(&aField);
  const bool turned = dome != nullptr && !dome->IsMainField() && dome->GetPairField() != nullptr;
  const TVector3f loT = turned ? up : lo, upT = turned ? lo : up, leT = turned ? ri : le, riT = turned ? le : ri;
  const double srcTilt = aField.DInclin, srcSlope = rect != nullptr ? 0.0 : table->BaseSlope;
  const double sgn = SgnLatProjet();
  auto swap = [&]() {
    LongShed = srcLarg;
    LargShed = srcLong;
  };
  auto quarter = [this, sgn]() { DAzimut = NormAngle(DAzimut + sgn * 1.57079633, 1); };
  auto mirror = [&p]() {
    const double a = p.AzimMin;
    p.AzimMin = -p.AzimMax;
    p.AzimMax = -a;
  };
  auto setOrigin = [this, &p](TVector3f o) {
    DOrigine = TPoint3D(o.x, o.y, o.z);
    p.AzPlR = DAzimut;
  };
  // The azimuth brought within a quarter turn of the equator; with a shift the origin moves to the row's far end,
  // the table's whole length away, bands included (the origin stands on the outer edge).
  // Answers -1 after subtracting pi, +1 after adding it, 0 without a flip.
  auto flip = [&](double t, bool shift) {
    int dir = 0;
    if (DAzimut > kTrkGeoHalfPi + kTrkGeoEqualAz) DAzimut -= M_PI, p.AzPlR -= M_PI, dir = -1;
    else if (DAzimut < -kTrkGeoHalfPi - kTrkGeoEqualAz) DAzimut += M_PI, p.AzPlR += M_PI, dir = 1;
    if (dir != 0 && shift) {
      const double along = std::max(LongShed + Cadre[0] + Cadre[2], LargShed + Cadre[1] + Cadre[3]);
      TVector3f d{0.0f, float(along), 0.0f};
      RotateVertexAroundX(d, -t);
      RotateVertexAroundZ(d, sgn * p.AzPlR);
      DOrigine.Translation(true, TPoint3D(d.x, d.y, d.z));
    }
    return dir;
  };
  // A rectangle's plane azimuth alone brought within a quarter turn of the equator.
  auto flipPlane = [&p]() {
    if (p.AzPlR > kTrkGeoHalfPi + kTrkGeoEqualAz) p.AzPlR -= M_PI;
    else if (p.AzPlR < -kTrkGeoHalfPi - kTrkGeoEqualAz) p.AzPlR += M_PI;
  };
  const double az = DAzimut;
  const bool south = az <= M_PI / 4 + kTrkGeoEqualAz && az > -M_PI / 4 + kTrkGeoEqualAz;
  const bool north = az > 3 * M_PI / 4 + kTrkGeoEqualAz || az <= -3 * M_PI / 4 + kTrkGeoEqualAz;
  const bool wide = srcLarg >= srcLong;
  switch (p.FieldType) {
    case ftTrackTwoAxis:
      setOrigin(rect != nullptr && TypeOrigine == 2 ? lo : c);
      p.InclPlR = srcTilt;
      if (rect != nullptr) flipPlane();
      result = true;
      break;
    case ftTrackVertAxis:
      setOrigin(TypeOrigine == 2 ? lo : c);
      p.InclPlR = p.InclMin = srcTilt;
      if (rect != nullptr) {
        DInclin = p.InclMin;
        p.InclAxe = 0;
        flipPlane();
      }
      result = true;
      break;
    case ftTrackHorizAxis:
      if (!closest && rect != nullptr) {
        TVector3f o = TypeOrigine == 2 ? lo : c;
        if (wide) {
          swap(), quarter();
          if (TypeOrigine == 2) o = le;
        }
        setOrigin(o);
        DInclin = p.InclPlR = 0;
        if (DAzimut > kTrkGeoHalfPi + kTrkGeoEqualAz) DAzimut -= M_PI, p.AzPlR -= M_PI;
        if (p.AzPlR < -kTrkGeoHalfPi - kTrkGeoEqualAz) DAzimut += M_PI, p.AzPlR += M_PI;
        result = true;
        break;
      }
      if (!closest) {
        setOrigin(TypeOrigine == 2 ? lo : c);
        p.InclPlR = srcTilt;
        result = true;
        break;
      }
      DInclin = 0;
      // A rectangle has no slope of its own: its plane keeps the tilt it was given.
      if (rect == nullptr) p.InclPlR = wide ? srcTilt : srcSlope;
      {
        TVector3f o = loT;
        bool shift = true;
        if (south) {
          if (rect == nullptr) p.InclPlR = srcTilt;
        } else if (north && srcLong > srcLarg) {
          o = upT, shift = false;
          if (rect == nullptr) p.InclPlR = srcTilt;
        } else if (north) {
          shift = TypeOrigine != 7;
        } else if (az < 0) {
          o = leT, shift = TypeOrigine != 7;
          if (rect == nullptr) p.InclPlR = srcSlope;
          swap(), quarter();
        } else if (wide) {
          o = riT, shift = false;
          swap();
          if (rect == nullptr) p.InclPlR = srcSlope;
          quarter();
        } else {
          o = leT, shift = TypeOrigine != 7;
          swap(), quarter();
        }
        setOrigin(TypeOrigine == 7 ? c : o);
        result = true;
        const int dir = flip(rect != nullptr ? 0.0 : p.InclPlR, shift);
        if (dir != 0) {
          mirror();
          if (rect == nullptr) {
            p.InclPlR = -p.InclPlR;
            if (dir > 0) p.InclMin = -p.InclMin;
          }
        }
      }
      break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis: {
      TypeOrigine = 2;
      TVector3f o = loT;
      bool shift = true;
      if (!closest) {
        if (wide) {
          DInclin = srcTilt;
        } else {
          swap();
          o = le;
          DInclin = srcSlope;
          quarter();
        }
        // The back faces of a dome start from the edge facing the main field's origin.
        if (turned) o = ri;
      } else {
        DInclin = wide ? srcTilt : srcSlope;
        if (south) {
          DInclin = srcTilt;
        } else if (north && srcLong > srcLarg) {
          o = upT, shift = false;
          DInclin = srcTilt;
        } else if (north) {
          // the lower edge, shifted after a flip
        } else if (az < 0) {
          o = leT;
          DInclin = srcSlope;
          swap(), quarter();
        } else if (wide) {
          o = riT, shift = false;
          swap();
          DInclin = srcSlope;
          quarter();
        } else {
          o = leT;
          swap(), quarter();
        }
      }
      setOrigin(o);
      p.InclPlR = DInclin;
      result = true;
      const int dir = flip(DInclin, shift);
      if (dir != 0) {
        mirror();
        DInclin = -DInclin;
        p.InclPlR = -p.InclPlR;
        if (dir > 0) p.InclMin = -p.InclMin;
      }
      const double flat = isShed ? 0.001745329 : 1e-9;
      if (p.FieldType == ftTrackTiltedAxis && std::fabs(DInclin) < flat) p.FieldType = ftTrackHorizNSAxis;
      break;
    }
    default:
      // A rectangle takes any other kind as it stands.
      result = rect != nullptr;
      break;
  }
  const TFieldType k = p.FieldType;
  if (k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackFrameNS) p.InclAxe = DInclin;
  TPlanCapteurs::CheckHorizNSAxisFieldType(p.FieldType, p.InclAxe);
  if (result) RAZNewObj();
  if (closest) CheckDefByModules(7, 0, 0.03);
  // The developer's trace of the conversion: the tracker as set, then as built (the caller builds it otherwise).
  if (RuntimeEnv().Debug) {
    WriteLogMsg("Before construitObjet3D\r\n" + DisplayStr(1161), "TShdTrackerField", "BuildFromFixed OUT", ltDev);
    ConstruitObjet3D();
    WriteLogMsg("After construitObjet3D\r\n" + DisplayStr(1161), "TShdTrackerField", "BuildFromFixed OUT", ltDev);
  }
  return result;
}

void TShdTrackerField::SetPlanChamp(int noTable) {
  if (noTable < 1) noTable = 1;
  const int v = std::max(1, NVerticesByTable() > 0 ? NVerticesByTable() : 8);
  const auto& pts = VerticesAbsolute();
  PlanChamp.RAZ();
  if (pts.size() < size_t(noTable) * size_t(v)) return;
  const size_t b = size_t(noTable - 1) * size_t(v);
  if (PlanChamp.Def3Vertices(pts[b], pts[b + 1], pts[b + 2], false) != 0) PlanChamp.RAZ();
}

int TShdTrackerField::CheckObjShading(int i, int j, const TShdObject* obstacle) const {
  if (obstacle == nullptr) return 0;
  // How far the test went, for the log of a failure.
  int step = 0;
  try {
    return CheckObjShadingSteps(i, j, *obstacle, step);
  } catch (const std::exception& e) {
    WriteLogMsg(std::string(e.what()) + ", PosErr = " + std::to_string(step) + "\r\nCalcul Ombre sur NoChamp = " +
                    std::to_string(NoObjInList) + ", NoSousChamp = " + std::to_string(i) +
                    "\r\nObstacle: NoObjShd = " + std::to_string(obstacle->NoObjInList) +
                    ", NoSsObjShd = " + std::to_string(j),
                "TShdTrackerField", "CheckObjShading", ltErr);
    throw;
  }
}

int TShdTrackerField::CheckObjShadingSteps(int i, int j, const TShdObject& obstacleRef, int& step) const {
  const TShdObject* obstacle = &obstacleRef;
  step = 0;
  const TFieldType k = FieldType();
  if (obstacle == this) {
    if (i == j) return 0;
    switch (k) {
      case ftTrackHorizNSAxis:
      case ftTrackTiltedAxis:
        if (!(std::fabs(PitchEW) > 0.05)) return 0;
        if (AzimPlanSuiv > -0.01745329 && j == i + 1) return 2;
        if (AzimPlanSuiv < 0.01745329 && j == i - 1) return 1;
        return 0;
      case ftTrackHorizAxis:
      case ftTrackFrameNS:
        return (j == i - 1 || (j == i + 1 && PlanSuiv && PlanSuiv->InclMin < 0) || j > NTablesInArray) ? 3 : 0;
      case ftTrackSunShield: return j == i + 1 ? 3 : 0;
      case ftTrackFrameEW: return j == i - 1 ? 1 : j == i + 1 ? 2 : j > NTablesInArray ? 3 : 0;
      default: return (j == i + 1 || j == i - 1) ? 3 : 0;
    }
  }
  if (k == ftTrackFrameNS) {
    // N-S frames: two frames in one line along y shade each other only by their facing end tables; a frame
    // beyond the next column of frames shades none.
    const double dx = obstacle->DOrigine.X - DOrigine.X;
    if (std::fabs(dx) < 0.4 * FrameLarg) {
      if (DOrigine.Y > obstacle->DOrigine.Y && i == 1 && j == obstacle->NSousObjets()) return 3;
      if (obstacle->DOrigine.Y > DOrigine.Y && i == NTablesInArray && j == 1) return 3;
      return 0;
    }
    if (auto* owner = dynamic_cast<TShdObjectListOwner*>(GetParentObj()); owner && owner->OwnedObjectsList()) {
      double dPlus = 1000, dMinus = -1000;
      for (const TShdField* f : owner->OwnedObjectsList()->Fields()) {
        const double d = f->DOrigine.X - DOrigine.X;
        if (d > 0 && d < dPlus) dPlus = d;
        if (d < 0 && d > dMinus) dMinus = d;
      }
      if (dx > 1.5 * dPlus || dx < 1.5 * dMinus) return 0;
    }
    return 3;
  }
  if (k == ftTrackFrameEW) return 3;
  if (k != ftTrackHorizNSAxis && k != ftTrackTiltedAxis && k != ftTrackHorizAxis && k != ftTrackVertAxis &&
      k != ftTrackTwoAxis)
    return 3;
  if (obstacle->IsBehind(PlanChamp, j)) return 0;
  // The lower edge of table i's active area, turned into the tracker's azimuth.
  std::array<TVector3f, 4> edge;
  for (int q = 0; q < 4; ++q) edge[size_t(q)] = GetTableCoord(i, 5 + q);
  std::array<int, 4> order{0, 1, 2, 3};
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return edge[size_t(a)].z < edge[size_t(b)].z; });
  TVector3f p1 = edge[size_t(order[0])], p2 = edge[size_t(order[1])];
  RotateVertexAroundZ(p1, -AzimPlanSuiv);
  RotateVertexAroundZ(p2, -AzimPlanSuiv);
  const auto* other = dynamic_cast<const TShdTrackerField*>(obstacle);
  if (other == nullptr) return TShdObject::CheckShadingOnSegment(p1, p2, j, *obstacle, InclPlanSuiv, AzimPlanSuiv);
  step = 3;
  std::array<TVector3f, 4> top;
  for (int q = 0; q < 4; ++q) top[size_t(q)] = other->GetTableCoord(j, 1 + q);
  std::array<int, 4> idx{0, 1, 2, 3};
  std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return top[size_t(a)].z > top[size_t(b)].z; });
  TVector3f o1 = top[size_t(idx[0])], o2 = top[size_t(idx[1])];
  RotateVertexAroundZ(o1, -AzimPlanSuiv);
  RotateVertexAroundZ(o2, -AzimPlanSuiv);
  const double lim = 2 * 0.035;
  const int r1 = TShdObject::CheckShadingOnPoint(p1, o1, o2, InclPlanSuiv, AzimPlanSuiv, lim);
  const int r2 = TShdObject::CheckShadingOnPoint(p2, o1, o2, InclPlanSuiv, AzimPlanSuiv, lim);
  step = 4;
  int res = std::max(r1, 0) | std::max(r2, 0);
  if (AzimPlanSuiv > 0.78539805) res &= ~1;
  if (AzimPlanSuiv < -0.78539805) res &= ~2;
  return res;
}

bool TShdTrackerField::RetryFitWithoutGap(int option, int noTable, double tol) {
  if (!PlanSuiv || !(PlanSuiv->CentralGap > 0.001)) return false;
  const double gap = PlanSuiv->CentralGap;
  PlanSuiv->CentralGap = 0;
  const bool fits = CheckDefByModules(option, noTable, tol);
  if (!fits) PlanSuiv->CentralGap = gap;
  // The variant's trackers are one definition: its collector plane loses the gap with the field.
  else if (const TShdSceneContext* scene = SceneContext(); scene != nullptr && scene->EnIncid_PlanCapteurs() != nullptr)
    scene->EnIncid_PlanCapteurs()->CentralGap = 0;
  return fits;
}

}  // namespace tarvik
