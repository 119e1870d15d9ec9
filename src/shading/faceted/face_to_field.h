#pragma once
// Faces of imported meshes or of any object made into scene objects of their own, as the 3D editor asks: a plain
// generic object holding the face, or a PV field built on the face (a table field on a rectangle, a polygonal field
// on any other outline, a field of trackers when asked for). The new object goes into the list given and is
// returned; the face and its owner are left as they are (a face whose normal points down is worked on reversed).

#include <string>
#include <vector>

#include "shading/lists/shd_object_list.h"
#include "shading/objects/face.h"
#include "shading/objects/shd_field.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

// A generic object holding a copy of the face, as TransformFaceToObject makes it, its origin at the face's first
// scene vertex or, for a face of a table field, at the corner or midpoint that the table's TypeOrigine names (1
// vertex 0, 2 the middle of 0-1, 3 vertex 1, 4 vertex 2, 5 the middle of 2-3, 6 vertex 3, 7 the middle of the
// diagonal 0-2). Numbered after the list's highest creation number and added to the list.
TShdObject* TransformToObject(const TFace& face, TShdObjectList& aList, const std::string& aComment,
                              tObjectSource aSource);

// A PV field on the face, numbered after the list's highest creation number and added to it. A rectangle gives a
// table field whose length, width, base slope, origin (1 cm above the face, at the corner the lowest corners
// choose) and orientation come from the face; with one lowest corner the base edge is chosen by
// aOrientationDefinition (best azimuth, longest edge, nearest to east or west) and the table is re-tilted to make it
// horizontal. With aTransformToTracker and a parameter field, a copy of that field builds tracker rows from the
// table and is returned when it can. Any other outline gives a polygonal field (the registered kind) holding the
// outline in the face's plane turned by pi; null when no kind takes it. Azimuths are given times the latitude sign
// of the face owner's scene.
TShdField* TransformToPVObject(const TFace& face, TShdObjectList& aList, tOrientDefinition aOrientationDefinition,
                               bool aHigherAzimuthIsBetter, const std::string& aComment, bool aTransformToTracker,
                               const TShdField* aParamField, bool aSelectClosestAxis, tObjectSource aSource);

// The azimuth that a table on the face would get with its base edge from vertex a to vertex b (vertices counted as
// the face lists them, reversed when its normal points down), times the latitude sign.
double EdgeBasedAzimuth(const TFace& face, int a, int b);

// TransformToPVObject on every face of the object, commented with the object's comment (and ", face #" and the
// face's number from 1 when it has more than one face). Returns the fields made, in face order.
std::vector<TShdField*> TransformToPVObjects(const TShdObject& obj, TShdObjectList& aList,
                                             tOrientDefinition aOrientationDefinition, bool aHigherAzimuthIsBetter,
                                             bool aTransformToTracker, const TShdField* aParamField,
                                             bool aSelectClosestAxis, tObjectSource aSource);

}  // namespace tarvik
