#include "ui/shading/dialogs/object_selection_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/vertex_arrays.h"
#include "project/orientation/coll_plane.h"
#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/elementary/extruded_polygon.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Degrees as the table shows them (the program's own degree, not pi / 180).
constexpr double kDegree = 0.01745329;

struct TColumnDef {
  const char* Name;
  const char* Title;  // text key; "" for a title built otherwise
  int Width;
};
// In column order (index = TSelectionColumn - 1).
constexpr TColumnDef kColumns[kSelectionColumnCount] = {
    {"Id", "", 50}, {"Type", "Type", 145}, {"Name", "Name", 165}, {"X", "XCoord", 55}, {"Y", "YCoord", 55},
    {"Z", "ZCoord", 55}, {"Azimuth", "Azimuth_Short", 55}, {"Tilt", "Tilt_VShort", 60},
    {"BaseSlope", "BaselineSlope", 75}, {"PlaneAzimuth", "PlaneAzimut", 90}, {"PlaneTilt", "PlaneTilt_Short", 80},
    {"SizeType", "Sizes", 80}, {"Length", "Length", 70}, {"Width", "Width", 70}, {"Height", "Height", 70},
    {"Diameter", "Diameter", 80}, {"ThinObject", "ShdThinObject", 80}, {"NbOfSheds", "NbOfSheds", 90},
    {"PitchNS", "PitchNS", 80}, {"PitchEW", "PitchEW", 80}, {"PVModule", "PVModule", 120},
    {"ModuleOrient", "ModuleOrientation", 90}, {"NbModulesX", "", 90}, {"NbModulesY", "", 90},
    {"ModulesXSpacing", "BmModulesHSpacing", 90}, {"ModulesYSpacing", "BmModulesVSpacing", 90},
    {"FrameLeft", "FrameLeft", 50}, {"FrameRight", "FrameRight", 50}, {"FrameTop", "FrameTop", 50},
    {"FrameBottom", "FrameBottom", 50}, {"FrameOrigin", "Origin", 120}, {"FrameCentralGap", "CentralGap", 80},
    {"AxisTiltMin", "AxisTiltMin", 80}, {"AxisTiltMax", "AxisTiltMax", 80}, {"AxisPhiMin", "AxisPhiMin", 80},
    {"AxisPhiMax", "AxisPhiMax", 80}, {"AxisAzimuthMin", "AxisAzimuthMin", 80},
    {"AxisAzimuthMax", "AxisAzimuthMax", 80}, {"AxisType", "ShdTrackAxisType", 160},
    {"AxisOrigin", "ShdTrackAxisOrigin", 120}, {"AxisX", "", 55}, {"AxisY", "", 55}, {"Partition", "Partition", 80},
    {"NbRectsX", "", 100}, {"NbRectsY", "", 100}, {"ShadowCasting", "", 50}, {"Color", "Color", 50},
};

const TColumnDef& Def(TSelectionColumn c) { return kColumns[std::clamp(static_cast<int>(c), 1, kSelectionColumnCount) - 1]; }

constexpr const char* kOriginKeys[] = {"LeftLowerCorner", "LowerCenter",      "RightLowerCorner", "LeftUpperCorner",
                                       "UpperCenter",     "RightUpperCorner", "RectangleCenter"};

bool IsPVFieldKind(tObjPVType k) {
  return k == pvShdArrayTable || k == pvShdArrayRect || k == pvShdArrayPoly || k == pvShdArrayShed ||
         k == pvShdArraySunShield || k == pvShdArrayTracking || k == pvShdArrayDome;
}
bool IsRowFieldKind(tObjPVType k) {
  return k == pvShdArrayShed || k == pvShdArraySunShield || k == pvShdArrayTracking || k == pvShdArrayDome;
}
bool IsSlopedTableKind(tObjPVType k) { return k == pvShdArrayTable || k == pvShdArrayShed || k == pvShdArrayDome; }
bool IsUncolouredKind(tObjPVType k) { return k == pvShdGround || k == pvShdBuilding; }

TFieldType TrackerType(const TShdObject& o) {
  const auto* t = dynamic_cast<const TShdTrackerField*>(&o);
  return t != nullptr ? t->FieldType() : ftFixedPlane;
}
bool IsTracker(const TShdObject& o) { return dynamic_cast<const TShdTrackerField*>(&o) != nullptr; }
bool TrackerIn(const TShdObject& o, std::initializer_list<TFieldType> aKinds) {
  if (!IsTracker(o)) return false;
  const TFieldType t = TrackerType(o);
  return std::find(aKinds.begin(), aKinds.end(), t) != aKinds.end();
}
bool FreeAzimuth(const TShdObject& o) { return TrackerIn(o, {ftTrackVertAxis, ftTrackTwoAxis}); }
bool FreeTilt(const TShdObject& o) { return TrackerIn(o, {ftTrackHorizAxis, ftTrackSunShield, ftTrackTwoAxis, ftTrackFrameEW}); }
bool AxisTiltLimits(const TShdObject& o) {
  return TrackerIn(o, {ftTrackHorizAxis, ftTrackSunShield, ftTrackTwoAxis, ftTrackFrameNS, ftTrackFrameEW});
}
bool AxisPhiLimits(const TShdObject& o) {
  return TrackerIn(o, {ftTrackHorizNSAxis, ftTrackTiltedAxis, ftTrackFrameNS, ftTrackFrameEW});
}
bool AxisAzimuthLimits(const TShdObject& o) { return TrackerIn(o, {ftTrackVertAxis, ftTrackTwoAxis}); }
bool AxisDefinition(const TShdObject& o) {
  const auto* f = dynamic_cast<const TShdField*>(&o);
  return f != nullptr && IsPVFieldKind(o.ObjPVType) && f->FieldType() == ftTrackVertAxis;
}
bool SwappedSpacing(const TShdObject& o) { return TrackerIn(o, {ftTrackHorizNSAxis, ftTrackTiltedAxis}); }

const TShdField* Field(const TShdObject& o) { return dynamic_cast<const TShdField*>(&o); }
bool DefByModules(const TShdObject& o) {
  const TShdField* f = Field(o);
  return f != nullptr && IsPVFieldKind(o.ObjPVType) && f->IsDefByModules();
}
bool Partitioned(const TShdObject& o) {
  const TShdField* f = Field(o);
  return f != nullptr && IsPVFieldKind(o.ObjPVType) && f->DefModules == foModules;
}
const TShdElemObject* Elem(const TShdObject& o) { return dynamic_cast<const TShdElemObject*>(&o); }
const TShdTableField* Table(const TShdObject& o) { return dynamic_cast<const TShdTableField*>(&o); }
const TShdRectField* Rect(const TShdObject& o) { return dynamic_cast<const TShdRectField*>(&o); }
const TShdBuildingObject* Building(const TShdObject& o) { return dynamic_cast<const TShdBuildingObject*>(&o); }
const TPlanCapteurs* TrackingPlane(const TShdObject& o) {
  const auto* t = dynamic_cast<const TShdTrackerField*>(&o);
  return t != nullptr ? t->PlanSuiv.get() : nullptr;
}

std::string Len(double v) { return ReStr(v, 0, 2); }
std::string Ang(double v) { return ReStr(v / kDegree, 0, 1); }

// The absolute origin of rectangle n: its local origin turned to face the equator, tilted, then placed.
TVector3f RectOrigin(const TShdRectField& r, int n) {
  const size_t i = static_cast<size_t>(n - 1);
  TVector3f v{static_cast<float>(i < r.XOrig.size() ? r.XOrig[i] : 0.0),
              static_cast<float>(i < r.YOrig.size() ? r.YOrig[i] : 0.0), 0.0f};
  RotateVertexAroundZ(v, M_PI);
  RotateVertexAroundX(v, r.DInclin);
  return r.LocalToAbsolute(v);
}

}  // namespace

tObjPVTypeSet DefaultSelectionKinds() {
  return {pvShdGenObject,     pvShdArrayTable,     pvShdArrayRect, pvShdArrayPoly,       pvShdArrayShed,
          pvShdArraySunShield, pvShdArrayTracking, pvShdArrayDome, pvShdElemObject,      pvShdExtrudedPolygon,
          pvShdBifacialGround, pvShdGround,        pvShdBuilding};
}

std::string SelectionColumnName(TSelectionColumn aCol) { return Def(aCol).Name; }

std::string SelectionColumnTitle(TSelectionColumn aCol) {
  switch (aCol) {
    case scId: return "#";
    case scShadowCasting: return {};
    case scNbModulesX:
    case scNbModulesY:
      return T("NbModules", toCapital) + " (" + T(aCol == scNbModulesX ? "XCoord" : "YCoord", toCapital) + ")";
    case scNbRectsX:
    case scNbRectsY:
      return T("NbOfRectangles", toCapital) + " (" + T(aCol == scNbRectsX ? "XCoord" : "YCoord", toCapital) + ")";
    case scAxisX:
    case scAxisY: return T("Axis", toCapital) + " " + T(aCol == scAxisX ? "XCoord" : "YCoord", toCapital);
    default: return T(Def(aCol).Title, toCapital);
  }
}

std::string SelectionColumnHint(TSelectionColumn aCol) {
  return aCol == scShadowCasting ? T("ShadowCasting", toCapital) : SelectionColumnTitle(aCol);
}

int SelectionColumnWidth(TSelectionColumn aCol) { return Def(aCol).Width; }

bool IsSecondaryDome(const TShdObject& aObj) {
  const auto* d = dynamic_cast<const TShdDomeField*>(&aObj);
  return d != nullptr && !d->IsMainField();
}

bool ColumnApplies(const TObjSelRow& aRow, TSelectionColumn aCol) {
  if (aRow.Obj == nullptr) return false;
  const TShdObject& o = *aRow.Obj;
  const tObjPVType k = o.ObjPVType;
  const bool rectNode = aRow.Rect > 0;
  const TShdElemObject* e = Elem(o);
  switch (aCol) {
    case scId: case scType: case scName: case scX: case scY: case scZ: case scShadowCasting: return true;
    case scAzimuth: return !FreeAzimuth(o);
    case scTilt: return !FreeTilt(o);
    case scBaseSlope: case scPlaneAzimuth: case scPlaneTilt: return IsSlopedTableKind(k);
    case scSizeType: return IsPVFieldKind(k);
    case scLength: return rectNode || (Rect(o) == nullptr && (Table(o) != nullptr || (e && e->HasLength())));
    case scWidth: return rectNode || (Rect(o) == nullptr && (Table(o) != nullptr || (e && e->HasWidth())));
    case scHeight: return (e && e->HasHeight()) || dynamic_cast<const TShdExtrudedPolygon*>(&o) != nullptr;
    case scDiameter: return e && e->HasDiameter();
    case scThinObject: {
      const TShdBuildingObject* b = Building(o);
      return (e && e->HasThinObject()) || (b && b->HasThinObjects());
    }
    case scNbOfSheds: return IsRowFieldKind(k) || (Rect(o) != nullptr && !rectNode);
    case scPitchNS: case scPitchEW: return IsRowFieldKind(k) || rectNode;
    case scPVModule: case scModuleOrient: case scModulesXSpacing: case scModulesYSpacing: return DefByModules(o);
    case scNbModulesX: case scNbModulesY: return DefByModules(o) && (Rect(o) == nullptr || rectNode);
    case scFrameLeft: case scFrameRight: case scFrameTop: case scFrameBottom: case scFrameOrigin:
      return Table(o) != nullptr;
    case scFrameCentralGap: {
      const auto* t = dynamic_cast<const TShdTrackerField*>(&o);
      return t != nullptr && t->IsCentralGapAllowed(0);
    }
    case scAxisTiltMin: case scAxisTiltMax: return AxisTiltLimits(o);
    case scAxisPhiMin: case scAxisPhiMax: return AxisPhiLimits(o);
    case scAxisAzimuthMin: case scAxisAzimuthMax: return AxisAzimuthLimits(o);
    case scAxisType: return AxisDefinition(o);
    case scAxisOrigin: return AxisDefinition(o) && !static_cast<const TShdTrackerField&>(o).IsAxisInScene();
    case scAxisX: case scAxisY:
      return AxisDefinition(o) && IsTracker(o) && static_cast<const TShdTrackerField&>(o).IsAxisInScene();
    case scPartition: return IsPVFieldKind(k);
    case scNbRectsX: case scNbRectsY: return Partitioned(o);
    case scColor: return !IsUncolouredKind(k);
    default: return false;
  }
}

int CellCheck(const TObjSelRow& aRow, TSelectionColumn aCol) {
  if (!ColumnApplies(aRow, aCol)) return 0;
  const TShdObject& o = *aRow.Obj;
  switch (aCol) {
    case scThinObject: {
      if (const TShdElemObject* e = Elem(o)) return e->GetThinObject() ? 1 : 0;
      const TShdBuildingObject* b = Building(o);
      const int n = b->GetThinObjects();
      return n >= b->NThinObjects() ? 1 : n > 0 ? 2 : 0;
    }
    case scPartition: return Partitioned(o) ? 1 : 0;
    case scShadowCasting: return o.IsCastingShadows() ? 1 : 0;
    default: return 0;
  }
}

double CellSortValue(const TObjSelRow& aRow, TSelectionColumn aCol) {
  if (!ColumnApplies(aRow, aCol)) return kNaN;
  const TShdObject& o = *aRow.Obj;
  const TShdField* f = Field(o);
  const int n = aRow.Rect;
  const TPlanCapteurs* plane = TrackingPlane(o);
  switch (aCol) {
    case scId: return o.NoObjCreated * 1000.0 + n + aRow.Part;
    case scX: case scY: case scZ: {
      if (n > 0) {
        const TVector3f v = RectOrigin(*Rect(o), n);
        return aCol == scX ? v.x : aCol == scY ? v.y : v.z;
      }
      return aCol == scX ? o.DOrigine.X : aCol == scY ? o.DOrigine.Y : o.DOrigine.Z;
    }
    case scAzimuth: return IsSecondaryDome(o) ? std::fmod(o.DAzimut - M_PI + 4 * M_PI, 2 * M_PI) : o.DAzimut;
    case scTilt: return o.DInclin;
    case scBaseSlope: return IsSecondaryDome(o) ? -Table(o)->BaseSlope : Table(o)->BaseSlope;
    case scPlaneAzimuth: return f->PlaneAzim();
    case scPlaneTilt: return f->PlaneTilt();
    case scLength:
      if (f != nullptr) return f->GetSensitiveLength(n);
      return Elem(o)->GetLength();
    case scWidth:
      if (f != nullptr) return f->GetSensitiveHeight(n);
      return Elem(o)->GetWidth();
    case scHeight:
      if (const TShdElemObject* e = Elem(o)) return e->GetHeight();
      return static_cast<const TShdExtrudedPolygon&>(o).Height;
    case scDiameter: return Elem(o)->GetDiameter();
    case scThinObject: case scPartition: case scShadowCasting: return CellCheck(aRow, aCol);
    case scNbOfSheds: return f->NTablesInArray;
    case scPitchNS:
      if (n > 0) return n - 1 < static_cast<int>(Rect(o)->YOrig.size()) ? Rect(o)->YOrig[size_t(n - 1)] : kNaN;
      return static_cast<const TShdShedField&>(o).PitchNS;
    case scPitchEW:
      if (n > 0) return n - 1 < static_cast<int>(Rect(o)->XOrig.size()) ? Rect(o)->XOrig[size_t(n - 1)] : kNaN;
      return static_cast<const TShdShedField&>(o).PitchEW;
    case scNbModulesX: return f->GetNModInLength(n, 0.03);
    case scNbModulesY: return f->GetNModInHeight(n, 0.03);
    case scModulesXSpacing: return SwappedSpacing(o) ? f->ModSpacingY : f->ModSpacingX;
    case scModulesYSpacing: return SwappedSpacing(o) ? f->ModSpacingX : f->ModSpacingY;
    case scFrameLeft: return Table(o)->Cadre[0];
    case scFrameRight: return Table(o)->Cadre[2];
    case scFrameTop: return Table(o)->Cadre[3];
    case scFrameBottom: return Table(o)->Cadre[1];
    case scFrameCentralGap: return plane != nullptr ? plane->CentralGap * 100 : kNaN;
    case scAxisTiltMin: return plane ? plane->InclMin : kNaN;
    case scAxisTiltMax: return plane ? plane->InclMax : kNaN;
    case scAxisPhiMin: case scAxisAzimuthMin: return plane ? plane->AzimMin : kNaN;
    case scAxisPhiMax: case scAxisAzimuthMax: return plane ? plane->AzimMax : kNaN;
    case scAxisX: return static_cast<const TShdTrackerField&>(o).AxisPosX;
    case scAxisY: return static_cast<const TShdTrackerField&>(o).AxisPosY;
    case scNbRectsX: return f->GetNTablesInPartitionX();
    case scNbRectsY: return f->GetNTablesInPartitionY();
    case scColor: return o.ColorSurf;
    default: return kNaN;
  }
}

bool SortsAsText(TSelectionColumn aCol) {
  switch (aCol) {
    case scType: case scName: case scSizeType: case scPVModule: case scModuleOrient: case scFrameOrigin:
    case scAxisType: case scAxisOrigin: return true;
    default: return false;
  }
}

std::string CellText(const TObjSelRow& aRow, TSelectionColumn aCol) {
  if (!ColumnApplies(aRow, aCol)) return T("N_A");
  const TShdObject& o = *aRow.Obj;
  const TShdField* f = Field(o);
  const double v = CellSortValue(aRow, aCol);
  switch (aCol) {
    case scId:
      if (aRow.Rect > 0) return std::to_string(o.NoObjCreated) + "." + std::to_string(aRow.Rect);
      if (aRow.Building != nullptr) return std::to_string(aRow.Building->NoObjCreated) + "." + std::to_string(aRow.Part);
      return std::to_string(o.NoObjCreated);
    case scType: {
      // The kinds of fields and objects have their names in the texts; an elementary object names its shape.
      const std::string named = T(o.ObjName(), toCapital, true);
      return named.empty() ? o.ObjName() : named;
    }
    case scName:
      if (aRow.Rect > 0) return o.Comment + " (" + T("ZoneRect", toCapital) + " " + std::to_string(aRow.Rect) + ")";
      return o.Comment;
    case scSizeType: return T(f->IsDefByModules() ? "BmByModules" : "BySensitiveSize", toCapital);
    case scPVModule: return f->PVModSizeStr.substr(0, f->PVModSizeStr.find(';'));
    case scModuleOrient:
      return f->ModuleOrient == moLandScape ? T("Landscape", toCapital)
             : f->ModuleOrient == moPortrait ? T("Portrait", toCapital)
                                              : std::string();
    case scFrameOrigin: {
      const int t = Table(o)->TypeOrigine;
      return t >= 1 && t <= 7 ? T(kOriginKeys[t - 1], toCapital) : std::string();
    }
    case scAxisOrigin: {
      const int t = static_cast<const TShdTrackerField&>(o).AxisOrig;
      return t >= 1 && t <= 7 ? T(kOriginKeys[t - 1], toCapital) : std::string();
    }
    case scAxisType: {
      const auto& t = static_cast<const TShdTrackerField&>(o);
      if (t.IsAxisInObject()) return T("ShdTrackCommonAxis") + ", " + T("WithinThisObject");
      if (t.IsAxisInScene()) return T("ShdTrackCommonAxis") + ", " + T("WithinTheScene");
      return T("IndividualAxis", toCapital);
    }
    case scThinObject: case scPartition: case scShadowCasting: case scColor: return {};
    case scX: case scY: case scZ: case scLength: case scWidth: case scHeight: case scDiameter: case scPitchNS:
    case scPitchEW: case scModulesXSpacing: case scModulesYSpacing: case scFrameLeft: case scFrameRight:
    case scFrameTop: case scFrameBottom: case scAxisX: case scAxisY:
      return Len(v);
    case scNbRectsX: case scNbRectsY: return ReStr(v, 0, 2);
    case scFrameCentralGap: return ReStr(v, 0, 0);
    case scNbOfSheds: case scNbModulesX: case scNbModulesY: return std::to_string(static_cast<long>(v));
    default: return Ang(v);  // the angles
  }
}

std::array<bool, kSelectionColumnCount + 1> DefaultColumnsVisibility(const TShdScene& aScene, TDisplayColumns aSet) {
  std::array<bool, kSelectionColumnCount + 1> vis{};
  const bool id = aSet & (dcId | dcUser), pos = aSet & (dcPos | dcUser), orient = aSet & (dcOrient | dcUser),
             user = aSet & dcUser;
  const auto some = [&aScene](auto&& aTest) {
    for (const auto& o : aScene.Objects())
      if (o && aTest(*o)) return true;
    return false;
  };
  for (int c : {scId, scType, scName}) vis[size_t(c)] = id;
  for (int c : {scX, scY, scZ}) vis[size_t(c)] = pos;
  vis[scAzimuth] = orient && some([](const TShdObject& o) { return !FreeAzimuth(o); });
  vis[scTilt] = orient && some([](const TShdObject& o) { return !FreeTilt(o); });
  const bool sloped = orient && some([](const TShdObject& o) { return IsSlopedTableKind(o.ObjPVType); });
  for (int c : {scBaseSlope, scPlaneAzimuth, scPlaneTilt}) vis[size_t(c)] = sloped;
  if (!user) return vis;
  const bool pv = some([](const TShdObject& o) { return IsPVFieldKind(o.ObjPVType); });
  for (int c : {scSizeType, scPVModule, scModuleOrient, scNbModulesX, scNbModulesY, scModulesXSpacing,
                scModulesYSpacing, scPartition, scNbRectsX, scNbRectsY})
    vis[size_t(c)] = pv;
  vis[scLength] = some([](const TShdObject& o) { return Table(o) || Rect(o) || (Elem(o) && Elem(o)->HasLength()); });
  vis[scWidth] = some([](const TShdObject& o) { return Table(o) || Rect(o) || (Elem(o) && Elem(o)->HasWidth()); });
  vis[scHeight] = some([](const TShdObject& o) {
    return (Elem(o) && Elem(o)->HasHeight()) || dynamic_cast<const TShdExtrudedPolygon*>(&o) != nullptr;
  });
  vis[scDiameter] = some([](const TShdObject& o) { return Elem(o) && Elem(o)->HasDiameter(); });
  vis[scThinObject] = some([](const TShdObject& o) {
    return (Elem(o) && Elem(o)->HasThinObject()) || (Building(o) && Building(o)->HasThinObjects());
  });
  const bool rows = some([](const TShdObject& o) { return IsRowFieldKind(o.ObjPVType) || Rect(o) != nullptr; });
  for (int c : {scNbOfSheds, scPitchNS, scPitchEW}) vis[size_t(c)] = rows;
  const bool tables = some([](const TShdObject& o) { return Table(o) != nullptr; });
  for (int c : {scFrameLeft, scFrameRight, scFrameTop, scFrameBottom, scFrameOrigin}) vis[size_t(c)] = tables;
  vis[scFrameCentralGap] = some([](const TShdObject& o) {
    const auto* t = dynamic_cast<const TShdTrackerField*>(&o);
    return t != nullptr && t->IsCentralGapAllowed(0);
  });
  vis[scAxisTiltMin] = vis[scAxisTiltMax] = some(AxisTiltLimits);
  vis[scAxisPhiMin] = vis[scAxisPhiMax] = some(AxisPhiLimits);
  vis[scAxisAzimuthMin] = vis[scAxisAzimuthMax] = some(AxisAzimuthLimits);
  const bool axis = some(AxisDefinition);
  for (int c : {scAxisType, scAxisOrigin, scAxisX, scAxisY}) vis[size_t(c)] = axis;
  vis[scShadowCasting] = vis[scColor] = true;
  return vis;
}

bool MatchesSearch(const TShdObject& aObj, const std::string& aLowerText) {
  if (aLowerText.empty()) return true;
  const auto has = [&aLowerText](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s.find(aLowerText) != std::string::npos;
  };
  return has(std::to_string(aObj.NoObjCreated)) || has(aObj.ObjName()) || has(aObj.Comment);
}

std::vector<TObjSelRow> SelectionRows(const TShdScene& aScene, const tObjPVTypeSet& aKinds,
                                      const std::vector<const TShdObject*>& aExcluded) {
  std::vector<TObjSelRow> rows;
  for (const auto& o : aScene.Objects()) {
    if (!o || !aKinds.Contains(o->ObjPVType) ||
        std::find(aExcluded.begin(), aExcluded.end(), o.get()) != aExcluded.end())
      continue;
    rows.push_back({o.get()});
  }
  return rows;
}

}  // namespace tarvik::ui
