/*
 * Works out what a cell of the object table holds for its row, and writes an edited cell back into
 * the scene object. Reading rests on ColumnApplies: CellSortValue, CellCheck and CellText ask it
 * first, because they then cast the object to the kind the column needs. CellSortValue gives raw
 * values, angles in radians, and CellText formats its numbers from them. Writing passes from
 * ColumnEditable to ApplyCellValue, which fills a TCellEdit, offers it to five helpers in turn,
 * lays the modules out again and rebuilds the object. Rows hold plain pointers, so they must not
 * outlive the scene's objects.
 */
#include "ui/shading/dialogs/object_selection_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>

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
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

// Stands for "no value": a cell that does not apply, or text that is no number. NaN compares
// unequal even to itself, so it has to be tested with std::isnan and not with ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Degrees as the table shows them (the program's own degree, not pi / 180).
constexpr double kDegree = 0.01745329;

// One column's fixed data. Each column with an empty Title needs its own case in
// SelectionColumnTitle, since the default branch there looks the Title up as a text key.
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

// The clamp keeps the index inside the table whatever number is cast to the enum: values below 1
// give the first column's entry, values above the count the last one's.
const TColumnDef& Def(TSelectionColumn c) { return kColumns[std::clamp(static_cast<int>(c), 1, kSelectionColumnCount) - 1]; }

// The order is the stored origin code less one: code 1 is LeftLowerCorner and code 7
// RectangleCenter. CellText, CellChoices and ApplyModules all depend on it, so a reordering would
// change the meaning of the codes objects already hold.
constexpr const char* kOriginKeys[] = {"LeftLowerCorner", "LowerCenter",      "RightLowerCorner", "LeftUpperCorner",
                                       "UpperCenter",     "RightUpperCorner", "RectangleCenter"};

bool IsPVFieldKind(tObjPVType k) {
  return k == pvShdArrayTable || k == pvShdArrayRect || k == pvShdArrayPoly || k == pvShdArrayShed ||
         k == pvShdArraySunShield || k == pvShdArrayTracking || k == pvShdArrayDome;
}
// The fields made of repeated rows. CellSortValue casts objects of these kinds to TShdShedField
// without a check to read their pitches, so a kind added here must derive from that class.
bool IsRowFieldKind(tObjPVType k) {
  return k == pvShdArrayShed || k == pvShdArraySunShield || k == pvShdArrayTracking || k == pvShdArrayDome;
}
// The kinds with a baseline slope. CellSortValue reads BaseSlope through Table(o) without a null
// test, so a kind listed here must be a TShdTableField.
bool IsSlopedTableKind(tObjPVType k) { return k == pvShdArrayTable || k == pvShdArrayShed || k == pvShdArrayDome; }
bool IsUncolouredKind(tObjPVType k) { return k == pvShdGround || k == pvShdBuilding; }

TFieldType TrackerType(const TShdObject& o) {
  const auto* t = dynamic_cast<const TShdTrackerField*>(&o);
  return t != nullptr ? t->FieldType() : ftFixedPlane;
}
bool IsTracker(const TShdObject& o) { return dynamic_cast<const TShdTrackerField*>(&o) != nullptr; }
// False for anything that is not a tracker object, whatever its field type, so the callers below
// need no kind test of their own.
bool TrackerIn(const TShdObject& o, std::initializer_list<TFieldType> aKinds) {
  if (!IsTracker(o)) return false;
  const TFieldType t = TrackerType(o);
  return std::find(aKinds.begin(), aKinds.end(), t) != aKinds.end();
}
// Trackers that turn in azimuth have no fixed azimuth to show or edit; their limits appear in the
// axis azimuth columns instead.
bool FreeAzimuth(const TShdObject& o) { return TrackerIn(o, {ftTrackVertAxis, ftTrackTwoAxis}); }
// Same idea for the tilt: where tracking sets it, the Tilt column does not apply. A two-axis
// tracker is in both lists, so it shows neither angle.
bool FreeTilt(const TShdObject& o) { return TrackerIn(o, {ftTrackHorizAxis, ftTrackSunShield, ftTrackTwoAxis, ftTrackFrameEW}); }
bool AxisTiltLimits(const TShdObject& o) {
  return TrackerIn(o, {ftTrackHorizAxis, ftTrackSunShield, ftTrackTwoAxis, ftTrackFrameNS, ftTrackFrameEW});
}
// The two frame trackers are here and in AxisTiltLimits as well, so they have two pairs of limits.
// ApplyTrackerAxis relies on this when it picks the number of a limit.
bool AxisPhiLimits(const TShdObject& o) {
  return TrackerIn(o, {ftTrackHorizNSAxis, ftTrackTiltedAxis, ftTrackFrameNS, ftTrackFrameEW});
}
bool AxisAzimuthLimits(const TShdObject& o) { return TrackerIn(o, {ftTrackVertAxis, ftTrackTwoAxis}); }
// A field turning about a vertical axis, the one case with a choice of axis. The axis columns cast
// such an object to TShdTrackerField on the strength of this test.
bool AxisDefinition(const TShdObject& o) {
  const auto* f = dynamic_cast<const TShdField*>(&o);
  return f != nullptr && IsPVFieldKind(o.ObjPVType) && f->FieldType() == ftTrackVertAxis;
}
// For trackers with a horizontal or tilted N-S axis the X and Y spacing columns are exchanged
// against the stored ModSpacingX and ModSpacingY. CellSortValue and ApplyModules both ask here, so
// that a typed value lands in the field it is shown from.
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
// Null for an object that is no tracker and for a tracker without a plane, so callers test the
// result before they read limits or the gap.
const TPlanCapteurs* TrackingPlane(const TShdObject& o) {
  const auto* t = dynamic_cast<const TShdTrackerField*>(&o);
  return t != nullptr ? t->PlanSuiv.get() : nullptr;
}

std::string Len(double v) { return ReStr(v, 0, 2); }
// Divides by the same constant that TCellEdit::Angle multiplies by, so a typed angle comes back as
// typed: 30 is stored as 0.5235987 and shown as 30 again.
std::string Ang(double v) { return ReStr(v / kDegree, 0, 1); }

// The absolute origin of rectangle n: its local origin turned to face the equator, tilted, then placed.
TVector3f RectOrigin(const TShdRectField& r, int n) {
  // Rectangles count from 1, the arrays from 0. An index past either array reads as 0 for that
  // coordinate, so short arrays give a position and not a read out of bounds.
  const size_t i = static_cast<size_t>(n - 1);
  TVector3f v{static_cast<float>(i < r.XOrig.size() ? r.XOrig[i] : 0.0),
              static_cast<float>(i < r.YOrig.size() ? r.YOrig[i] : 0.0), 0.0f};
  // The half turn about Z must come before the tilt: it changes (x, y) into (-x, -y) in the
  // field's own plane, and the tilt then lifts that plane. In the other order the rectangles would
  // go to the wrong side.
  RotateVertexAroundZ(v, M_PI);
  RotateVertexAroundX(v, r.DInclin);
  return r.LocalToAbsolute(v);
}

}  // namespace

// The form starts its filter with this set; SelectionRows leaves out objects whose kind is not in
// the filter it is given.
tObjPVTypeSet DefaultSelectionKinds() {
  return {pvShdGenObject,     pvShdArrayTable,     pvShdArrayRect, pvShdArrayPoly,       pvShdArrayShed,
          pvShdArraySunShield, pvShdArrayTracking, pvShdArrayDome, pvShdElemObject,      pvShdExtrudedPolygon,
          pvShdBifacialGround, pvShdGround,        pvShdBuilding};
}

// The column's fixed name, the same in every language, unlike the title.
std::string SelectionColumnName(TSelectionColumn aCol) { return Def(aCol).Name; }

std::string SelectionColumnTitle(TSelectionColumn aCol, tLanguage aLanguage) {
  const auto t = [aLanguage](const char* aKey) { return T(aKey, toCapital, false, aLanguage); };
  switch (aCol) {
    case scId: return "#";
    // The shadow column shows no title in its header. SelectionColumnHint and
    // SelectionColumnFromTitle use the text "ShadowCasting" for it instead, so it can still be
    // explained and recognised.
    case scShadowCasting: return {};
    case scNbModulesX:
    case scNbModulesY: return t("NbModules") + " (" + t(aCol == scNbModulesX ? "XCoord" : "YCoord") + ")";
    case scNbRectsX:
    case scNbRectsY: return t("NbOfRectangles") + " (" + t(aCol == scNbRectsX ? "XCoord" : "YCoord") + ")";
    case scAxisX:
    case scAxisY: return t("Axis") + " " + t(aCol == scAxisX ? "XCoord" : "YCoord");
    default: return t(Def(aCol).Title);
  }
}

// Tries the languages in the order given, and within each the columns in table order; the first
// equal title wins. The comparison is exact, case included. An empty title matches nothing, and
// scNone means that no language knew the text.
TSelectionColumn SelectionColumnFromTitle(const std::string& aTitle, const std::vector<tLanguage>& aLanguages) {
  for (const tLanguage lg : aLanguages)
    for (int c = 1; c <= kSelectionColumnCount; ++c) {
      const auto col = static_cast<TSelectionColumn>(c);
      const std::string title = col == scShadowCasting ? T("ShadowCasting", toCapital, false, lg)
                                                       : SelectionColumnTitle(col, lg);
      if (!title.empty() && title == aTitle) return col;
    }
  return scNone;
}

TSelectionColumn SelectionColumnFromTitle(const std::string& aTitle) {
  // The interface's language first, then every other: a table copied in another language reads back.
  std::vector<tLanguage> all;
  for (int lg = lgNone; lg <= lgJapanese; ++lg) all.push_back(static_cast<tLanguage>(lg));
  return SelectionColumnFromTitle(aTitle, all);
}

// Finds the header of a pasted table without knowing its language or its separator. A line matches
// when it starts with "#", the Type title and the Name title of one language, case ignored, with
// exactly one character between them: "#;Type;Name;X" and the same line with tabs both match.
// Returns the line's index, or -1, in which case bLanguages is left as it was.
int SelectionHeaderLine(const std::vector<std::string>& aLines, std::vector<tLanguage>* bLanguages) {
  // Titles come from the texts and may hold characters with a meaning in a regular expression,
  // such as the point of an abbreviation. Escaped, they match only themselves.
  const auto escaped = [](const std::string& aText) {
    std::string r;
    for (const char c : aText) {
      if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) r += '\\';
      r += c;
    }
    return r;
  };
  const std::vector<std::string> types = TAllLanguages("Type"), names = TAllLanguages("Name");
  std::vector<std::pair<std::regex, tLanguage>> headers;
  // Slot 0 of the two lists is English, hence the sum with lgEnglish. A language lacking either
  // text is skipped, since an empty title would make a pattern that matches too much.
  for (size_t lg = 0; lg < types.size() && lg < names.size(); ++lg)
    if (!types[lg].empty() && !names[lg].empty())
      headers.emplace_back(std::regex("^#." + escaped(UpperCaseStr(types[lg])) + "." + escaped(UpperCaseStr(names[lg]))),
                           static_cast<tLanguage>(int(lgEnglish) + int(lg)));
  for (size_t i = 0; i < aLines.size(); ++i) {
    const std::string line = UpperCaseStr(aLines[i]);
    for (const auto& [h, lg] : headers)
      if (std::regex_search(line, h)) {
        // The slots the header cannot tell apart from the one it matched all give their titles: a language whose
        // "Type" and "Name" fall back to English still has its own titles for other columns.
        if (bLanguages != nullptr) {
          bLanguages->clear();
          // The matched language goes first because SelectionColumnFromTitle takes the first
          // language that knows a title; those with the same two words follow as fallbacks.
          const size_t k = size_t(lg) - size_t(lgEnglish);
          bLanguages->push_back(lg);
          for (size_t o = 0; o < types.size() && o < names.size(); ++o)
            if (o != k && types[o] == types[k] && names[o] == names[k])
              bLanguages->push_back(static_cast<tLanguage>(int(lgEnglish) + int(o)));
        }
        return static_cast<int>(i);
      }
  }
  return -1;
}

std::string SelectionColumnHint(TSelectionColumn aCol) {
  return aCol == scShadowCasting ? T("ShadowCasting", toCapital) : SelectionColumnTitle(aCol);
}

int SelectionColumnWidth(TSelectionColumn aCol) { return Def(aCol).Width; }

// The second half of a dome pair. It shows its own values but takes no edits: RebuildEdited
// derives it from the main half.
bool IsSecondaryDome(const TShdObject& aObj) {
  const auto* d = dynamic_cast<const TShdDomeField*>(&aObj);
  return d != nullptr && !d->IsMainField();
}

// Whether the cell has a meaning for this row; if not, it reads as N/A. Rect above 0 means the row
// is one rectangle of a field, and several columns move between the two levels: the number of
// rectangles belongs to the field's row, their length, width and position to the rows below it. A
// column added here needs a matching case in CellSortValue or CellText.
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
    // A rectangular field uses this column for the number of its rectangles, which only its own
    // row shows. It is read-only there, as ColumnEditable accepts just the row kinds.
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
    // Origin and X/Y position exclude each other: an axis placed in the scene has coordinates,
    // while any other is tied to a corner or centre of the object.
    case scAxisOrigin: return AxisDefinition(o) && !static_cast<const TShdTrackerField&>(o).IsAxisInScene();
    case scAxisX: case scAxisY:
      return AxisDefinition(o) && IsTracker(o) && static_cast<const TShdTrackerField&>(o).IsAxisInScene();
    case scPartition: return IsPVFieldKind(k);
    case scNbRectsX: case scNbRectsY: return Partitioned(o);
    case scColor: return !IsUncolouredKind(k);
    default: return false;
  }
}

// The state of a check box: 0 off, 1 on, 2 partly on. Just a building can give 2. With 5 parts
// that may be thin, 5 thin ones give 1, 2 give 2 and none gives 0. A cell that does not apply also
// gives 0, so ask ColumnApplies to tell it from an unticked box.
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

// The cell's value as a number, unrounded and in the object's own units, so angles are in radians.
// NaN where the column does not apply, where it holds words, or where the data is absent. The
// casts and unchecked pointers below are valid only because ColumnApplies has accepted the cell on
// the first line.
double CellSortValue(const TObjSelRow& aRow, TSelectionColumn aCol) {
  if (!ColumnApplies(aRow, aCol)) return kNaN;
  const TShdObject& o = *aRow.Obj;
  const TShdField* f = Field(o);
  const int n = aRow.Rect;
  const TPlanCapteurs* plane = TrackingPlane(o);
  switch (aCol) {
    // Leaves room for 999 sub-rows between two objects: rectangle 3 of object 12 gives 12003,
    // which sorts after 12000 and before 13000.
    case scId: return o.NoObjCreated * 1000.0 + n + aRow.Part;
    case scX: case scY: case scZ: {
      // A rectangle has no stored scene position, so it is computed from the field's placement.
      // This is also why ColumnEditable refuses X, Y and Z on such a row and lets the offsets be
      // edited in the pitch columns.
      if (n > 0) {
        const TVector3f v = RectOrigin(*Rect(o), n);
        return aCol == scX ? v.x : aCol == scY ? v.y : v.z;
      }
      return aCol == scX ? o.DOrigine.X : aCol == scY ? o.DOrigine.Y : o.DOrigine.Z;
    }
    // The second dome half faces the other way, so its azimuth is shown turned by half a turn.
    // Adding two full turns first keeps the argument of fmod positive for the usual angles: 0
    // becomes 3 pi, which leaves pi, shown as 180 degrees. Its baseline slope changes sign for the
    // same reason.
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
    case scThinObject:
      // A building sorts by how many of its parts are thin (its box is only all / some / none of them).
      if (const TShdBuildingObject* b = Building(o)) return b->GetThinObjects();
      return CellCheck(aRow, aCol);
    case scPartition: case scShadowCasting: return CellCheck(aRow, aCol);
    case scNbOfSheds: return f->NTablesInArray;
    case scPitchNS:
      // On a rectangle's row the two pitch columns hold its offsets within the field, YOrig for
      // N-S and XOrig for E-W. A rectangle without an entry gives NaN.
      if (n > 0) return n - 1 < static_cast<int>(Rect(o)->YOrig.size()) ? Rect(o)->YOrig[size_t(n - 1)] : kNaN;
      return static_cast<const TShdShedField&>(o).PitchNS;
    case scPitchEW:
      if (n > 0) return n - 1 < static_cast<int>(Rect(o)->XOrig.size()) ? Rect(o)->XOrig[size_t(n - 1)] : kNaN;
      return static_cast<const TShdShedField&>(o).PitchEW;
    case scNbModulesX: return f->GetNModInLength(n, 0.03);
    case scNbModulesY: return f->GetNModInHeight(n, 0.03);
    case scModulesXSpacing: return SwappedSpacing(o) ? f->ModSpacingY : f->ModSpacingX;
    case scModulesYSpacing: return SwappedSpacing(o) ? f->ModSpacingX : f->ModSpacingY;
    // Cadre runs left, bottom, right, top, which is not the order of the columns. ApplyModules
    // uses the same indices to write.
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

// The key a row is sorted by, which is not always the value its cell shows. aRow.Obj must not be
// null here. Where the column does not apply, the key keeps its default number or empty text.
TCellSortKey CellSortKey(const TObjSelRow& aRow, TSelectionColumn aCol) {
  TCellSortKey k;
  const TShdObject& o = *aRow.Obj;
  const TShdField* f = Field(o);
  TObjSelRow row = aRow;
  if (const TShdRectField* r = Rect(o); r != nullptr && aRow.Building == nullptr) {
    // A rectangular field has no length, width or offsets on its own row, so it would have nothing
    // to sort by. Its first rectangle stands in for it, and the rows of its rectangles get that
    // same key. A field without rectangles keeps row 0 and so no value.
    const bool perRect = aCol == scLength || aCol == scWidth || aCol == scPitchNS || aCol == scPitchEW;
    row.Rect = perRect && r->NTablesInArray > 0 ? 1 : 0;
  }
  if (aCol == scType || aCol == scName || aCol == scPVModule) {
    k.IsText = true;
    if (!ColumnApplies(row, aCol)) return k;
    // The module text is compared whole here, while CellText cuts it at the first semicolon.
    k.Text = aCol == scType ? o.ObjName() : aCol == scName ? o.Comment : f->PVModSizeStr;
    return k;
  }
  // The module counts are the field's own, on its row and on its rectangles' alike.
  const bool applies =
      aCol == scNbModulesX || aCol == scNbModulesY ? DefByModules(o) : ColumnApplies(row, aCol);
  if (!applies) return k;
  switch (aCol) {
    case scId:
      // A building's part takes the number that includes its place in the building; for a field
      // and its rectangles the field's creation number is enough.
      k.Number = aRow.Building != nullptr ? CellSortValue(aRow, aCol) : static_cast<double>(o.NoObjCreated);
      break;
    case scSizeType: k.Number = f->IsDefByModules() ? 1 : 0; break;
    case scModuleOrient: k.Number = static_cast<double>(f->ModuleOrient); break;
    case scNbModulesX: k.Number = f->NModInLength; break;
    case scNbModulesY: k.Number = f->NModInHeight; break;
    case scModulesXSpacing: k.Number = f->ModSpacingX; break;
    case scModulesYSpacing: k.Number = f->ModSpacingY; break;
    case scFrameOrigin: k.Number = Table(o)->TypeOrigine; break;
    case scAxisType: {
      const auto& t = static_cast<const TShdTrackerField&>(o);
      // Individual axes come first, then one axis for the object, then one for the scene, the
      // order in which CellChoices lists them.
      k.Number = t.IsAxisInObject() ? 2 : t.IsAxisInScene() ? 3 : 1;
      break;
    }
    case scAxisOrigin: k.Number = static_cast<const TShdTrackerField&>(o).AxisOrig; break;
    default: k.Number = CellSortValue(row, aCol); break;
  }
  return k;
}

// The columns whose cells show words. Just three of them have text keys in CellSortKey (type, name
// and module); the others sort by their stored code.
bool SortsAsText(TSelectionColumn aCol) {
  switch (aCol) {
    case scType: case scName: case scSizeType: case scPVModule: case scModuleOrient: case scFrameOrigin:
    case scAxisType: case scAxisOrigin: return true;
    default: return false;
  }
}

std::string ColourText(uint32_t aColour) {
  struct TNamed {
    uint32_t Colour;
    const char* Name;
  };
  static constexpr TNamed kStandard[] = {
      {0x000000, "Black"}, {0x000080, "Maroon"}, {0x008000, "Green"},  {0x008080, "Olive"},
      {0x800000, "Navy"},  {0x800080, "Purple"}, {0x808000, "Teal"},   {0x808080, "Gray"},
      {0xC0C0C0, "Silver"}, {0x0000FF, "Red"},   {0x00FF00, "Lime"},   {0x00FFFF, "Yellow"},
      {0xFF0000, "Blue"},  {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"},  {0xFFFFFF, "White"}};
  // The red part is in the lowest byte, as the table above shows with 0x0000FF for Red. Anything
  // above the lower 24 bits is dropped before the comparison.
  const uint32_t c = aColour & 0xFFFFFF;
  for (const TNamed& n : kStandard)
    if (n.Colour == c) return n.Name;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s = "#";
  // Written red first, as in HTML: 0x0080FF has the bytes FF, 80 and 00 from the lowest up and
  // gives "#ff8000".
  for (const uint32_t byte : {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}) {
    s += kHex[byte >> 4];
    s += kHex[byte & 0xF];
  }
  return s;
}

std::string CellText(const TObjSelRow& aRow, TSelectionColumn aCol) {
  if (!ColumnApplies(aRow, aCol)) return T("N_A");
  const TShdObject& o = *aRow.Obj;
  const TShdField* f = Field(o);
  // NaN for the columns of words, whose cases below do not use it. The numeric cases take it from
  // here, so text and sort value come from the same source.
  const double v = CellSortValue(aRow, aCol);
  switch (aCol) {
    case scId:
      // A sub-row shows its parent's number, a point and its own place: "12.3" is rectangle 3 of
      // field 12. For a building's part the number before the point is the building's, not the
      // part's.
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
    // These cells are drawn as a box or a colour, so their text is empty; it is not N/A, because
    // the column does apply.
    case scThinObject: case scPartition: case scShadowCasting: case scColor: return {};
    case scX: case scY: case scZ: case scLength: case scWidth: case scHeight: case scDiameter: case scPitchNS:
    case scPitchEW: case scModulesXSpacing: case scModulesYSpacing: case scFrameLeft: case scFrameRight:
    case scFrameTop: case scFrameBottom: case scAxisX: case scAxisY:
      return Len(v);
    case scNbRectsX: case scNbRectsY: return ReStr(v, 0, 2);
    case scFrameCentralGap: return ReStr(v, 0, 0);
    case scNbOfSheds: case scNbModulesX: case scNbModulesY: return std::to_string(static_cast<long>(v));
    // Whatever reaches this branch is formatted as an angle, so a new column holding a length or a
    // count needs a case above or it would be divided by the degree.
    default: return Ang(v);  // the angles
  }
}

// Chooses the columns shown before the user has made a choice. aSet is a mask, and dcUser includes
// the other three groups. A column is shown when at least one object of the scene can fill it;
// without dcUser just the identity, position and orientation groups are considered. Slot 0 of the
// result stays false, since columns count from 1.
std::array<bool, kSelectionColumnCount + 1> DefaultColumnsVisibility(const TShdScene& aScene, TDisplayColumns aSet) {
  std::array<bool, kSelectionColumnCount + 1> vis{};
  const bool id = aSet & (dcId | dcUser), pos = aSet & (dcPos | dcUser), orient = aSet & (dcOrient | dcUser),
             user = aSet & dcUser;
  // Stops at the first object that passes, and is false for an empty scene. With dcUser such a
  // scene still shows the number, type, name, position, shadow and colour columns.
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
  // Rectangular fields count here although their own row has no length: the rows of their
  // rectangles do.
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

// The caller must pass the text already in lower case, since only the object's side is converted.
// It may occur anywhere, so "12" finds object 112 as well as an object named "Row 12". An empty
// text lets every object through.
bool MatchesSearch(const TShdObject& aObj, const std::string& aLowerText) {
  if (aLowerText.empty()) return true;
  const auto has = [&aLowerText](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s.find(aLowerText) != std::string::npos;
  };
  return has(std::to_string(aObj.NoObjCreated)) || has(aObj.ObjName()) || has(aObj.Comment);
}

// One row per object in scene order, without the rows of rectangles or building parts. Empty slots
// of the scene, kinds outside the filter and excluded objects are passed over; exclusion goes by
// address, not by number.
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

// ---- Editing a cell ----

namespace tarvik::ui {

namespace {

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The key among aKeys whose text, in any language, is aText (case ignored); -1 for none.
int KeyOfText(const std::string& aText, std::initializer_list<const char*> aKeys) {
  const std::string u = Upper(aText);
  int i = 0;
  for (const char* k : aKeys) {
    for (int lg = lgEnglish; lg <= lgJapanese; ++lg) {
      const std::string t = T(k, 0, true, static_cast<tLanguage>(lg));
      if (!t.empty() && Upper(t) == u) return i;
    }
    ++i;
  }
  return -1;
}

// An angle typed in degrees, wrapped into [-180, 180].
double Wrap180(double aDeg) {
  // Shifts by half a turn, reduces, and shifts back: 190 gives 370, then 10, then -170. fmod keeps
  // the sign of its argument, so -190 gives -10 and needs the extra turn to arrive at 170. An
  // entry of 180 comes out as -180.
  double d = std::fmod(aDeg + 180.0, 360.0);
  if (d < 0) d += 360.0;
  return d - 180.0;
}

// Tells whether the value was replaced. The result ends up as the return value of ApplyCellValue,
// so writing an equal value does not cause a rebuild.
bool SetIfDiffers(double& bField, double aValue) {
  if (bField == aValue) return false;  // exact: a stored NaN always differs
  bField = aValue;
  return true;
}

}  // namespace

// Reads a number as a user types it or as a spreadsheet gives it, with point or comma: "12,5 m"
// gives 12.5 and "30 %" gives 30. Anything else gives NaN, which the Apply helpers treat as no
// number.
double CellNumber(const std::string& aText) {
  std::string t = aText;
  // A unit or a sign after the number (letters, spaces, degrees, percent, squares) is the cell's, not the value's.
  while (!t.empty()) {
    const unsigned char c = static_cast<unsigned char>(t.back());
    if (std::isdigit(c) || c == '.' || c == ',') break;
    t.pop_back();
  }
  size_t b = 0;
  while (b < t.size() && t[b] == ' ') ++b;
  t = t.substr(b);
  if (t.empty()) return kNaN;
  size_t i = 0;
  if (t[0] == '-' || t[0] == '+') ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (std::isdigit(c)) {
      // Just one separator is allowed, so "1.234,5" with its thousands point is refused and not
      // misread.
      digits = true;
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
      t[i] = '.';
    } else {
      return kNaN;
    }
  }
  return digits ? std::strtod(t.c_str(), nullptr) : kNaN;
}

// Narrower than ColumnApplies: a value can be shown and yet not be editable, because it is derived
// or belongs to another row. The edit helpers rely on this test for kinds and rows, so a column
// opened here needs a case in one of them.
bool ColumnEditable(const TObjSelRow& aRow, TSelectionColumn aCol) {
  if (aRow.Obj == nullptr || IsSecondaryDome(*aRow.Obj)) return false;
  const TShdObject& o = *aRow.Obj;
  const bool rectNode = aRow.Rect > 0;
  const TShdElemObject* e = Elem(o);
  const TShdField* f = Field(o);
  switch (aCol) {
    case scName: case scX: case scY: case scZ: case scShadowCasting: return !rectNode;
    case scAzimuth: return !rectNode && !FreeAzimuth(o);
    case scTilt: return !rectNode && !FreeTilt(o);
    case scBaseSlope: return !rectNode && IsSlopedTableKind(o.ObjPVType);
    // Without a module size the field could not be laid out by modules, so the choice is offered
    // only once one is set.
    case scSizeType: return !rectNode && f != nullptr && IsPVFieldKind(o.ObjPVType) && !f->PVModSizeStr.empty();
    case scLength:
    case scWidth: {
      const bool elem = e && (aCol == scLength ? e->HasLength() : e->HasWidth());
      // A field defined by modules gets its size from their number and spacing, so length and
      // width are open only when it is defined by size. For a rectangular field they are edited on
      // the rows of its rectangles.
      const bool field = f != nullptr && !f->IsDefByModules() && ((Table(o) != nullptr && Rect(o) == nullptr) || rectNode);
      return elem || field;
    }
    case scHeight: return !rectNode && ((e && e->HasHeight()) || dynamic_cast<const TShdExtrudedPolygon*>(&o));
    case scDiameter: return !rectNode && e && e->HasDiameter();
    case scThinObject: return !rectNode && ColumnApplies(aRow, aCol);
    case scNbOfSheds: return IsRowFieldKind(o.ObjPVType);
    case scPitchNS: case scPitchEW: return IsRowFieldKind(o.ObjPVType) || rectNode;
    case scPVModule: case scModuleOrient: case scModulesXSpacing: case scModulesYSpacing:
      return !rectNode && DefByModules(o);
    case scNbModulesX: case scNbModulesY: return DefByModules(o) && (Rect(o) == nullptr || rectNode);
    case scFrameLeft: case scFrameRight: case scFrameTop: case scFrameBottom: case scFrameOrigin:
      return !rectNode && Table(o) != nullptr;
    case scAxisTiltMin: case scAxisTiltMax: return !rectNode && AxisTiltLimits(o);
    case scAxisPhiMin: case scAxisPhiMax: return !rectNode && AxisPhiLimits(o);
    case scAxisAzimuthMin: case scAxisAzimuthMax: return !rectNode && AxisAzimuthLimits(o);
    case scAxisType: case scAxisOrigin: case scAxisX: case scAxisY: return !rectNode && ColumnApplies(aRow, aCol);
    case scPartition: return !rectNode && IsPVFieldKind(o.ObjPVType);
    case scNbRectsX: case scNbRectsY: return !rectNode && Partitioned(o);
    case scColor: return !rectNode && !IsUncolouredKind(o.ObjPVType);
    default: return false;  // #, Type, the planes, the central gap
  }
}

// The entries of the cell's list, empty when the cell has none or cannot be edited. ApplyCellValue
// gets the chosen entry back as text, so the wording must stay one that KeyOfText, the axis type
// case and the module case can read.
std::vector<std::string> CellChoices(const TObjSelRow& aRow, TSelectionColumn aCol) {
  std::vector<std::string> out;
  if (!ColumnEditable(aRow, aCol)) return out;
  switch (aCol) {
    case scSizeType: return {T("BmByModules", toCapital), T("BySensitiveSize", toCapital)};
    case scModuleOrient: return {T("Landscape", toCapital), T("Portrait", toCapital)};
    case scFrameOrigin: case scAxisOrigin:
      for (const char* k : kOriginKeys) out.push_back(T(k, toCapital));
      return out;
    case scAxisType:
      return {T("IndividualAxis", toCapital), T("ShdTrackCommonAxis") + ", " + T("WithinThisObject"),
              T("ShdTrackCommonAxis") + ", " + T("WithinTheScene")};
    case scPVModule: {
      std::vector<std::string> sizes;
      // The list of modules belongs to the scene, so an object whose direct parent is not the
      // scene gets no choices.
      if (const auto* scene = dynamic_cast<const TShdScene*>(aRow.Obj->GetParentObj()); scene && scene->ModSizeList(sizes))
        for (const std::string& m : sizes) out.push_back(m.substr(0, m.find(';')));
      return out;
    }
    default: return out;
  }
}

namespace {

// One cell's edit of an object: the object in each of its kinds (null where it is not of that kind), the text typed
// read as a number, the module counts of every table (kept across a change of module, orientation or spacing), and
// what the edit did.
struct TCellEdit {
  TShdObject& O;
  double X;
  bool Number;
  int N;  // the rectangle of the row (0: the whole object)
  TShdField* F;
  TShdTableField* Table;
  TShdRectField* Rect;
  TShdElemObject* Elem;
  TShdTrackerField* Tracker;
  TShdShedField* Shed;
  TPlanCapteurs* Plane;
  std::vector<int> LenCounts, HeightCounts;
  bool Layout = false, Changed = false;
  // An angle typed in degrees, within its bounds once wrapped, into a field held in radians.
  void Angle(double& bField, double aMin, double aMax) {
    if (!Number) return;
    const double d = Wrap180(X);
    if (d < aMin || d > aMax) return;
    Changed = SetIfDiffers(bField, d * kDegree);
  }
};

// The name, the origin and the angles of the object.
bool ApplyPlacement(TCellEdit& e, TSelectionColumn aCol, const TCellValue& aValue) {
  TShdObject& o = e.O;
  TShdTableField* table = e.Table;
  TPlanCapteurs* plane = e.Plane;
  const double x = e.X;
  const bool number = e.Number;
  bool& changed = e.Changed;
  switch (aCol) {
    case scName:
      if (aValue.Kind == TCellValue::cvText && o.Comment != aValue.Text) {
        o.Comment = aValue.Text;
        changed = true;
      }
      break;
    case scX: if (number) changed = SetIfDiffers(o.DOrigine.X, x); break;
    case scY: if (number) changed = SetIfDiffers(o.DOrigine.Y, x); break;
    case scZ: if (number) changed = SetIfDiffers(o.DOrigine.Z, x); break;
    case scAzimuth: {
      double lo = -180, hi = 180;
      // A tracker's plane narrows the range to what its kind allows; a fixed object accepts the
      // full turn.
      if (plane != nullptr) plane->GetTrackAzimAxisBounds(lo, hi, 1.0);
      e.Angle(o.DAzimut, lo, hi);
      break;
    }
    case scTilt: {
      double lo = -180, hi = 180;
      if (plane != nullptr) plane->GetTrackTiltAxisBounds(lo, hi, 1.0);
      e.Angle(o.DInclin, lo, hi);
      // The tracker's plane holds its own copy of the tilt and must follow, or the object and its
      // tracking would disagree. For a vertical axis this copy is InclMin, for the other kinds the
      // tilt of the axis, InclAxe.
      if (changed && plane != nullptr) {
        if (plane->FieldType == ftTrackVertAxis) {
          plane->InclMin = o.DInclin;
        } else {
          plane->InclAxe = o.DInclin;
          // A tilted N-S axis is a tilted-axis tracker; brought back to level, a horizontal one again.
          if (plane->FieldType == ftTrackHorizNSAxis || plane->FieldType == ftTrackTiltedAxis)
            plane->FieldType = o.DInclin > 0.001745329 ? ftTrackTiltedAxis : ftTrackHorizNSAxis;
        }
      }
      break;
    }
    case scBaseSlope: if (table != nullptr) e.Angle(table->BaseSlope, -90, 90); break;
    default: return false;
  }
  return true;
}

// The object's definition by modules or by size, its sizes, its thin sides, the sheds' number and pitches.
bool ApplySizes(TCellEdit& e, TSelectionColumn aCol, const TCellValue& aValue) {
  TShdObject& o = e.O;
  TShdField* f = e.F;
  TShdRectField* rect = e.Rect;
  TShdElemObject* elem = e.Elem;
  TShdShedField* shed = e.Shed;
  const double x = e.X;
  const bool number = e.Number;
  const int n = e.N;
  bool& layout = e.Layout;
  bool& changed = e.Changed;
  switch (aCol) {
    case scSizeType: {
      const int k = KeyOfText(aValue.Text, {"BmByModules", "BySensitiveSize"});
      // Skips an unknown text, and a choice the field already has.
      if (k < 0 || f == nullptr || (k == 0) == f->IsDefByModules()) break;
      f->SetDefByModules(k == 0);
      // Only the change to modules needs a layout. It uses the counts ApplyCellValue took before
      // this switch, so the field receives the number of modules counted at its old size.
      layout = k == 0;
      changed = true;
      break;
    }
    case scLength:
    case scWidth: {
      // Zero and negative sizes are refused for elementary objects and fields alike.
      if (!number || x <= 0) break;
      const bool len = aCol == scLength;
      if (elem != nullptr) {
        if ((len ? elem->GetLength() : elem->GetWidth()) != x) {
          len ? elem->SetLength(x) : elem->SetWidth(x);
          changed = true;
        }
      } else if (f != nullptr && (len ? f->GetSensitiveLength(n) : f->GetSensitiveHeight(n)) != x) {
        (void)(len ? f->SetSensitiveLength(x, n, 0.03) : f->SetSensitiveHeight(x, n, 0.03));
        changed = true;
      }
      break;
    }
    case scHeight:
      if (!number) break;
      if (elem != nullptr) {
        if (elem->GetHeight() != x) {
          elem->SetHeight(x);
          changed = true;
        }
      } else if (auto* poly = dynamic_cast<TShdExtrudedPolygon*>(&o)) {
        changed = SetIfDiffers(poly->Height, x);
      }
      break;
    case scDiameter:
      if (number && elem != nullptr && elem->GetDiameter() != x) {
        elem->SetDiameter(x);
        changed = true;
      }
      break;
    case scThinObject:
      if (aValue.Kind != TCellValue::cvBool) break;
      if (elem != nullptr) {
        if (elem->GetThinObject() != aValue.Bool) {
          elem->SetThinObject(aValue.Bool);
          changed = true;
        }
      } else if (auto* b = dynamic_cast<TShdBuildingObject*>(&o)) {
        // A building's box is on only when all its parts are thin. With 2 of 5 thin, ticking makes
        // all 5 thin, while a value of false finds the box already not on and changes nothing.
        const bool all = b->GetThinObjects() >= b->NThinObjects();
        if ((all && !aValue.Bool) || (!all && aValue.Bool)) {
          b->SetThinObjects(aValue.Bool);
          changed = true;
        }
      }
      break;
    case scNbOfSheds:
      // The count is a whole number of at least 1, and fractions are cut off: 3.7 gives 3.
      if (number && x >= 1 && f != nullptr && f->NTablesInArray != static_cast<int16_t>(std::trunc(x))) {
        f->NTablesInArray = static_cast<int16_t>(std::min(std::trunc(x), 32767.0));
        changed = true;
      }
      break;
    case scPitchNS:
    case scPitchEW:
      if (!number) break;
      if (n > 0 && rect != nullptr) {
        // Writes the offsets CellSortValue reads for this row, N-S into YOrig and E-W into XOrig.
        // A rectangle without an entry in the array is left out; the array does not grow.
        std::vector<double>& v = aCol == scPitchNS ? rect->YOrig : rect->XOrig;
        if (size_t(n) <= v.size()) changed = SetIfDiffers(v[size_t(n - 1)], x);
      } else if (shed != nullptr) {
        changed = SetIfDiffers(aCol == scPitchNS ? shed->PitchNS : shed->PitchEW, x);
      }
      break;
    default: return false;
  }
  return true;
}

// The modules on a field: their size, orientation, counts and spacings; a table's frame and origin.
bool ApplyModules(TCellEdit& e, TSelectionColumn aCol, const TCellValue& aValue) {
  TShdObject& o = e.O;
  TShdField* f = e.F;
  TShdTableField* table = e.Table;
  TShdTrackerField* tracker = e.Tracker;
  const double x = e.X;
  const bool number = e.Number;
  const int n = e.N;
  std::vector<int>& lenCounts = e.LenCounts;
  std::vector<int>& heightCounts = e.HeightCounts;
  bool& layout = e.Layout;
  bool& changed = e.Changed;
  switch (aCol) {
    case scPVModule: {
      std::vector<std::string> sizes;
      const auto* scene = dynamic_cast<const TShdScene*>(o.GetParentObj());
      if (f == nullptr || scene == nullptr || !scene->ModSizeList(sizes)) break;
      for (const std::string& m : sizes)
        if (m.substr(0, m.find(';')) == aValue.Text) {
          if (f->PVModSizeStr != m) {
            f->PVModSizeStr = m;
            changed = true;
          }
          layout = true;
          break;
        }
      break;
    }
    case scModuleOrient: {
      const int k = KeyOfText(aValue.Text, {"Landscape", "Portrait"});
      const tModuleOrient mo = k == 0 ? moLandScape : moPortrait;
      // The test of k has to stand here: for an unknown text the line above has already settled on
      // portrait.
      if (k < 0 || f == nullptr || f->ModuleOrient == mo) break;
      f->ModuleOrient = mo;
      layout = changed = true;
      break;
    }
    case scNbModulesX:
    case scNbModulesY:
      if (number && x >= 1) {
        std::vector<int>& v = aCol == scNbModulesX ? lenCounts : heightCounts;
        if (v.empty()) break;
        // The kept counts are changed, not the field; ApplyModuleCounts writes them later.
        // Rectangle 3 changes entry 2, and a whole object's row, with n = 0, changes entry 0. This
        // e is the count and hides the edit of the same name.
        int& e = v[size_t(std::max(n - 1, 0))];
        if (e != static_cast<int>(std::trunc(x))) {
          e = static_cast<int>(std::trunc(x));
          changed = true;
        }
        layout = true;
      }
      break;
    case scModulesXSpacing:
    case scModulesYSpacing:
      if (number && x >= 0 && f != nullptr) {
        const bool swapped = SwappedSpacing(o);
        // The test picks the other field when the spacings are exchanged: in the X column a plain
        // field writes ModSpacingX, and a N-S axis tracker ModSpacingY.
        double& s = (aCol == scModulesXSpacing) != swapped ? f->ModSpacingX : f->ModSpacingY;
        changed = SetIfDiffers(s, x);
        layout = true;
      }
      break;
    case scFrameLeft: case scFrameRight: case scFrameTop: case scFrameBottom:
      if (number && x >= 0 && x <= 100 && table != nullptr) {
        const size_t i = aCol == scFrameLeft ? 0 : aCol == scFrameRight ? 2 : aCol == scFrameTop ? 3 : 1;
        changed = SetIfDiffers(table->Cadre[i], x);
      }
      break;
    case scFrameOrigin:
    case scAxisOrigin: {
      const int k = KeyOfText(aValue.Text, {kOriginKeys[0], kOriginKeys[1], kOriginKeys[2], kOriginKeys[3],
                                            kOriginKeys[4], kOriginKeys[5], kOriginKeys[6]});
      if (k < 0 || (aCol == scFrameOrigin ? table == nullptr : tracker == nullptr)) break;
      uint8_t& t = aCol == scFrameOrigin ? table->TypeOrigine : tracker->AxisOrig;
      // Codes start at 1, so the second key, LowerCenter, is stored as 2. The frame origin and the
      // axis origin share the same codes and differ just in the field they go to.
      if (t != k + 1) {
        t = static_cast<uint8_t>(k + 1);
        changed = true;
      }
      break;
    }
    default: return false;
  }
  return true;
}

// A tracker's limits, its axis's kind and place.
bool ApplyTrackerAxis(TCellEdit& e, TSelectionColumn aCol, const TCellValue& aValue) {
  TShdTrackerField* tracker = e.Tracker;
  TPlanCapteurs* plane = e.Plane;
  const double x = e.X;
  const bool number = e.Number;
  bool& changed = e.Changed;
  switch (aCol) {
    case scAxisTiltMin: case scAxisTiltMax: {
      if (plane == nullptr) break;
      double lo = 0, hi = 0;
      plane->GetTrackLimAngleBounds(aCol == scAxisTiltMin ? 1 : 2, lo, hi, 1.0);
      e.Angle(aCol == scAxisTiltMin ? plane->InclMin : plane->InclMax, lo, hi);
      break;
    }
    case scAxisPhiMin: case scAxisPhiMax: case scAxisAzimuthMin: case scAxisAzimuthMax: {
      if (plane == nullptr) break;
      const bool min = aCol == scAxisPhiMin || aCol == scAxisAzimuthMin;
      // Trackers with limits on two angles number the tilt pair 1 and 2 and this pair 3 and 4;
      // those with a single pair use 1 and 2. The maximum phi of a frame tracker is therefore
      // limit 4, that of a horizontal N-S axis limit 2. The comparison of columns needs the phi
      // columns to stand before the azimuth ones in the enum.
      const bool framed = aCol <= scAxisPhiMax ? (plane->FieldType == ftTrackFrameNS || plane->FieldType == ftTrackFrameEW)
                                               : plane->FieldType == ftTrackTwoAxis;
      double lo = 0, hi = 0;
      plane->GetTrackLimAngleBounds((min ? 1 : 2) + (framed ? 2 : 0), lo, hi, 1.0);
      e.Angle(min ? plane->AzimMin : plane->AzimMax, lo, hi);
      break;
    }
    case scAxisType: {
      if (tracker == nullptr) break;
      // A shared axis is shown as two texts joined by a comma and a space, which is no single key,
      // so it is put together again for each language. The joint must stay the same here, in
      // CellText and in CellChoices. Both halves have to be in the same language.
      std::string u = Upper(aValue.Text);
      int kind = KeyOfText(aValue.Text, {"IndividualAxis"}) == 0 ? 0 : -1;
      for (int lg = lgEnglish; kind < 0 && lg <= lgJapanese; ++lg) {
        const auto L = static_cast<tLanguage>(lg);
        const std::string common = Upper(T("ShdTrackCommonAxis", 0, true, L)) + ", ";
        if (u == common + Upper(T("WithinThisObject", 0, true, L))) kind = 1;
        else if (u == common + Upper(T("WithinTheScene", 0, true, L))) kind = 2;
      }
      if (kind < 0) break;
      const bool inObj = tracker->IsAxisInObject(), inScene = tracker->IsAxisInScene();
      if (kind == 0 && (inObj || inScene)) {
        tracker->SetAxisInObject(false);
        tracker->SetAxisInScene(false);
        // An axis no longer placed in the scene is tied to the object again, starting from the
        // origin the frame uses.
        tracker->AxisOrig = tracker->TypeOrigine;
        changed = true;
      } else if (kind == 1 && !(inObj && !inScene)) {
        tracker->SetAxisInObject(true);
        tracker->SetAxisInScene(false);
        tracker->AxisOrig = tracker->TypeOrigine;
        changed = true;
      } else if (kind == 2 && !(inScene && !inObj)) {
        tracker->SetAxisInObject(false);
        tracker->SetAxisInScene(true);
        // A scene axis starts at the scene's origin; the X and Y columns apply from now on and can
        // move it.
        tracker->AxisPosX = tracker->AxisPosY = 0;
        changed = true;
      }
      break;
    }
    case scAxisX: if (number && tracker != nullptr) changed = SetIfDiffers(tracker->AxisPosX, x); break;
    case scAxisY: if (number && tracker != nullptr) changed = SetIfDiffers(tracker->AxisPosY, x); break;
    default: return false;
  }
  return true;
}

// The field's partition into rectangles, the shadows the object casts and its colour.
bool ApplyPartitionAndLook(TCellEdit& e, TSelectionColumn aCol, const TCellValue& aValue) {
  TShdObject& o = e.O;
  TShdField* f = e.F;
  const double x = e.X;
  const bool number = e.Number;
  bool& changed = e.Changed;
  switch (aCol) {
    case scPartition:
      if (aValue.Kind == TCellValue::cvBool && f != nullptr && (f->DefModules == foModules) != aValue.Bool) {
        if (aValue.Bool) {
          // A new partition starts as one rectangle in each direction, so no counts of an earlier
          // one come back.
          f->DefModules = foModules;
          f->SetNTablesInPartitionX(1);
          f->SetNTablesInPartitionY(1);
        } else {
          f->DefModules = foLinear;
        }
        changed = true;
      }
      break;
    case scNbRectsX:
    case scNbRectsY:
      if (number && x >= 1 && x <= 100 && f != nullptr) {
        // The setter may store something other than x, so the change is judged by reading the
        // count before and after, not by comparing it with the typed number.
        const double before = aCol == scNbRectsX ? f->GetNTablesInPartitionX() : f->GetNTablesInPartitionY();
        aCol == scNbRectsX ? f->SetNTablesInPartitionX(x) : f->SetNTablesInPartitionY(x);
        changed = before != (aCol == scNbRectsX ? f->GetNTablesInPartitionX() : f->GetNTablesInPartitionY());
      }
      break;
    case scShadowCasting:
      if (aValue.Kind == TCellValue::cvBool && o.IsCastingShadows() != aValue.Bool) {
        o.SetShadowCasting(aValue.Bool);
        changed = true;
      }
      break;
    case scColor:
      // A colour is taken as an integer only; a text in this column changes nothing here.
      if (aValue.Kind == TCellValue::cvInt && o.ColorSurf != aValue.Int) {
        o.ColorSurf = aValue.Int;
        changed = true;
      }
      break;
    default: return false;
  }
  return true;
}

// The fields defined by modules take the counts kept for each table again, their modules' orientation fixed.
void ApplyModuleCounts(TCellEdit& e, int aTables) {
  TShdField* f = e.F;
  if (!e.Layout || f == nullptr) return;
  f->SetModOrientFixed(true);
  if (f->IsDefByModules())
    for (int i = 1; i <= aTables && size_t(i) <= e.LenCounts.size(); ++i) {
      // The field has one pair of counts for all its tables, so the pair is set before each call
      // that lays out table i. With counts of 10 and 12, rectangle 1 is laid out with 10 and
      // rectangle 2 with 12.
      f->NModInLength = static_cast<int16_t>(e.LenCounts[size_t(i - 1)]);
      f->NModInHeight = static_cast<int16_t>(e.HeightCounts[size_t(i - 1)]);
      f->AdjustToModules(i);
    }
}

// The object built again; a dome's secondary half follows its main half (its name too).
void RebuildEdited(TShdObject& o) {
  o.ConstruitObjet3D();
  o.StructureChanged();
  if (auto* dome = dynamic_cast<TShdDomeField*>(&o))
    if (TShdDomeField* pair = dome->GetPairField(); pair != nullptr && pair != dome) {
      pair->SetSecondaryField(*dome);
      pair->ConstruitObjet3D();
      pair->StructureChanged();
    }
}

}  // namespace

// Applies one value to one row and returns whether the object changed; a refused value and an
// equal one both give false. It records no undo step, so that is up to the caller. Only text is
// read as a number, which is why numeric columns ignore values of the other kinds.
bool ApplyCellValue(const TShdScene& aScene, const TObjSelRow& aRow, TSelectionColumn aCol, const TCellValue& aValue) {
  if (aRow.Obj == nullptr || !ColumnEditable(aRow, aCol)) return false;
  TShdObject& o = *aRow.Obj;
  // Only the scene's own objects and a building's parts are edited.
  const bool inScene = std::any_of(aScene.Objects().begin(), aScene.Objects().end(),
                                   [&o](const auto& p) { return p.get() == &o; });
  if (!inScene && aRow.Building == nullptr) return false;
  const double x = aValue.Kind == TCellValue::cvText ? CellNumber(aValue.Text) : kNaN;
  auto* f = dynamic_cast<TShdField*>(&o);
  auto* rect = dynamic_cast<TShdRectField*>(&o);
  auto* tracker = dynamic_cast<TShdTrackerField*>(&o);
  // The members are filled in the order of their declaration in TCellEdit, so a member moved or
  // added there has to be moved or added here too.
  TCellEdit e{o,
              x,
              !std::isnan(x),
              aRow.Rect,
              f,
              dynamic_cast<TShdTableField*>(&o),
              rect,
              dynamic_cast<TShdElemObject*>(&o),
              tracker,
              dynamic_cast<TShdShedField*>(&o),
              tracker != nullptr ? tracker->PlanSuiv.get() : nullptr,
              {},
              {}};
  const int tables = rect != nullptr ? std::max<int>(1, rect->NTablesInArray) : 1;
  // The counts must be taken before any helper runs, because afterwards they would come from the
  // new module or spacing. The range test needs the columns from the module to the Y spacing to
  // stay together in the enum. A field that is not rectangular counts as one table.
  if (f != nullptr && (aCol == scSizeType || (aCol >= scPVModule && aCol <= scModulesYSpacing)))
    for (int i = 1; i <= tables; ++i) {
      e.LenCounts.push_back(f->GetNModInLength(i, 0.03));
      e.HeightCounts.push_back(f->GetNModInHeight(i, 0.03));
    }
  (void)(ApplyPlacement(e, aCol, aValue) || ApplySizes(e, aCol, aValue) || ApplyModules(e, aCol, aValue) ||
         ApplyTrackerAxis(e, aCol, aValue) || ApplyPartitionAndLook(e, aCol, aValue));
  ApplyModuleCounts(e, tables);
  // Without a change the 3D shape is not built again, which spares the work when one value goes to
  // many selected rows that mostly have it already.
  if (!e.Changed) return false;
  RebuildEdited(o);
  return true;
}

}  // namespace tarvik::ui
