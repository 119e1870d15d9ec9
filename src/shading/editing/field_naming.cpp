/*
 * Names a scene's PV fields by where they stand and gives fixed fields their orientation numbers.
 * NameFields sorts by the orientation number each field already has, so AssignFieldOrientations
 * has to run first when those numbers are still missing. Both take their fields from the scene's
 * object list and change them in place.
 */
#include "shading/editing/field_naming.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shading/fields/dome_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "site/orient_params.h"
#include "util/core/texts.h"

namespace tarvik {

namespace field_naming_detail {

// Sort key of one field. X and Y are whole metres, so that small offsets between tables do not
// split a row: Y of 11.8 and 12.3 both become 12.
struct TFieldPlace {
  long Y = 0, X = 0;  // the origin in the field's own frame, to the metre
  int Orient = 0;
  TShdField* Field = nullptr;
};

std::string Numbered(const char* aKey, int n) { return T(aKey, toCapital) + " #" + std::to_string(n); }

}  // namespace field_naming_detail

namespace naming = field_naming_detail;


// "Table" must match exactly, while "Object " matches as a prefix with its space: "Object 12" is a
// default name, "Table 3" and "Objects" are not, unless the kind's own default is the same.
bool HasDefaultFieldName(const TShdField& aField) {
  const std::string& c = aField.Comment;
  return c == aField.ObjName() || c == "Table" || c.rfind("Object ", 0) == 0;
}

void NameFields(TShdScene& bScene) {
  std::vector<naming::TFieldPlace> places;
  for (TShdField* f : bScene.ObjectsList.Fields()) {
    if (f == nullptr) continue;
    // The origin seen from the field's own frame: its rows run along X there, whatever its azimuth.
    const double a = -f->DAzimut;
    const double x = f->DOrigine.X, y = f->DOrigine.Y;
    naming::TFieldPlace p;
    // Turns the origin by the field's azimuth: with a quarter turn, an origin at (10, 0) gives X 0
    // and Y 10.
    p.X = std::lrint(x * std::cos(a) + y * std::sin(a));
    p.Y = std::lrint(y * std::cos(a) - x * std::sin(a));
    p.Orient = f->GetNoOrient();
    p.Field = f;
    places.push_back(p);
  }
  // From the highest orientation down, then from the back row to the front, then from the highest X.
  std::stable_sort(places.begin(), places.end(), [](const naming::TFieldPlace& l, const naming::TFieldPlace& r) {
    if (l.Orient != r.Orient) return l.Orient > r.Orient;
    if (l.Y != r.Y) return l.Y > r.Y;
    return l.X > r.X;
  });
  int nTrackerArrays = 0, nTrackers = 0, nDomeFields = 0, nDomes = 0, nShedFields = 0, nSheds = 0;
  bool firstTable = true;
  int curOrient = 0, row = 0, col = 0;
  long rowY = 0;
  const bool severalOrients = bScene.NOrient_Shd >= 2;
  for (const naming::TFieldPlace& p : places) {
    TShdField* f = p.Field;
    // Skipped before any counter moves, so a field with a name of its own uses up no number, row
    // or column.
    if (!HasDefaultFieldName(*f)) continue;
    const bool many = f->NTablesInArray > 1;
    if (dynamic_cast<TShdTrackerField*>(f) != nullptr) {
      f->Comment = many ? naming::Numbered("TrackingPVPlane", ++nTrackerArrays) : naming::Numbered("Tracker", ++nTrackers);
    } else if (auto* dome = dynamic_cast<TShdDomeField*>(f)) {
      // The backface field is left to its main field's turn, so a pair takes one number.
      if (!dome->IsMainField()) continue;
      TShdDomeField* pair = dome->GetPairField();
      if (many) {
        dome->Comment = naming::Numbered("Dome_field", ++nDomeFields);
        if (pair) pair->Comment = dome->Comment + T("DomeFieldBackfaces", toSpaceBefore);
      } else {
        dome->Comment = naming::Numbered("Dome", ++nDomes);
        if (pair) pair->Comment = dome->Comment + ", " + T("DomeBackface");
      }
    } else if (dynamic_cast<TShdShedField*>(f) != nullptr) {
      f->Comment = many ? naming::Numbered("Shed_field", ++nShedFields) : naming::Numbered("Shed", ++nSheds);
    } else if (dynamic_cast<TShdTableField*>(f) != nullptr) {
      // Tables at (Y, X) of (12, 30), (12, 20) and (5, 30) in one orientation become Row#1 Col#1,
      // Row#1 Col#2 and Row#2 Col#1. A new orientation starts again at row 1.
      if (firstTable || p.Orient != curOrient) {
        curOrient = p.Orient;
        row = 0;
        col = 0;
      }
      // The col == 0 test opens a row after a change of orientation even when the new table has
      // the same Y as the last one.
      if (firstTable || col == 0 || p.Y != rowY) {
        ++row;
        col = 1;
        rowY = p.Y;
      } else {
        ++col;
      }
      firstTable = false;
      f->Comment = T("Table_Modules", toCapital) + " Row#" + std::to_string(row) + " Col#" + std::to_string(col);
      if (severalOrients) f->Comment += " " + T("Orient_Short", toCapital) + "#" + std::to_string(p.Orient);
    }
  }
}

// Each field is compared with the reference plane, set by the field that opened the orientation
// and not moved by later ones. With equal azimuths and tilts of 20, 20.8 and 21.2 degrees in an
// empty scene, the first two share an orientation and the third, 1.2 degrees off, opens another.
TOrientAssignment AssignFieldOrientations(TShdScene& bScene) {
  TOrientAssignment r;
  constexpr double kOneDegree = 0.01745329;
  for (TShdField* f : bScene.ObjectsList.Fields()) {
    if (f == nullptr || dynamic_cast<TShdTrackerField*>(f) != nullptr) continue;
    int found = 0;
    for (int i = 1; i <= bScene.NOrient_Shd && found == 0; ++i) {
      const double tilt = bScene.OrientTiltRef[size_t(i)], azim = bScene.OrientAzimRef[size_t(i)];
      double diff;
      // As planes, two horizontal fields are 0 apart whatever their azimuths, so only the azimuth
      // can tell them apart here.
      if (bScene.OrientTiltZero && std::abs(tilt) < 1e-9 && std::abs(f->DInclin) < 1e-9) diff = f->DAzimut - azim;
      else diff = AngBetweenPlanes(tilt, azim, f->DInclin, f->DAzimut);
      // In radians and strict: 0.9 degree matches, a full degree does not.
      if (std::abs(diff) < kOneDegree - 1e-9) found = i;
    }
    if (found == 0) {
      found = bScene.AddOrientation();
      if (found < 0) {
        // Eight planes are all the scene holds: this field belongs to none rather than to a wrong one.
        f->SetNoOrient(0);
        ++r.Unassigned;
        continue;
      }
      bScene.OrientTiltRef[size_t(found)] = bScene.OrientTiltMean[size_t(found)] = f->DInclin;
      bScene.OrientAzimRef[size_t(found)] = bScene.OrientAzimMean[size_t(found)] = f->DAzimut;
    }
    f->SetNoOrient(found);
    ++r.Assigned;
  }
  return r;
}

}  // namespace tarvik
