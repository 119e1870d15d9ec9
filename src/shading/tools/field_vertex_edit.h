#pragma once
// The vertices of fields and objects edited by their handles in the 3D view: the edited rectangle of a
// rectangular field (its origin corner moves it, its opposite corner sizes it), the outline points of a polygonal
// field and of an extruded polygon (with its height handle), and the vertices of a ground. A new outline point is
// put where the insertion handle stood; the owner deletes the points.
//
// Every point the pointer gives is brought into the object's own frame (its placement undone) before it enters
// the object's figures.
#include <vector>

#include "shading/tools/tool_input.h"

namespace tarvik {

class TShdObject;
class TShdRectField;
class TShdPolyField;
class TShdExtrudedPolygon;
class TShdGroundObject;

// Vertices 4 (n - 1) and 4 n - 2 of the edited rectangle n (NoRectEdited, from 1); none without that rectangle.
std::vector<int> RectFieldHandleVertices(const TShdRectField& aField);
// aPoint: a scene point in the field's plane, taken into the object's own frame before its figure is read: the
// tools work in the scene, so a field placed off the origin or turned would else be read as one at the origin.
bool RectFieldMoveVertex(TShdRectField& aField, int aVertex, TVector3f aPoint);
bool PolyFieldMoveVertex(TShdPolyField& aField, int aVertex, TVector3f aPoint);
// Vertex aVertex below the outline's count moves its outline point to the pointer on the ground (z = 0 of the
// object); the next vertex (the first of the top face) sets the height.
bool ExtrudedPolyMoveVertex(TShdExtrudedPolygon& aObj, int aVertex, TVector3f aPoint);
bool GroundMoveVertex(TShdGroundObject& aGround, int aVertex, TVector3f aPoint);

// The number of outline points (of a polygonal field or an extruded polygon); -1 for another object.
int OutlineCount(const TShdObject& aObj);
// A new outline point at index aPos (past the end appends) where the object's vertex frame point aVertex lies;
// the shape rebuilt. The position it took, -1 for an object without outline.
int OutlineInsertPoint(TShdObject& aObj, int aPos, TVector3f aVertex);
// Outline point aIndex deleted (never below three points); the shape rebuilt.
bool OutlineDeletePoint(TShdObject& aObj, int aIndex);

// The ground's vertex chosen directly (weight 101) is drawn red, the others blue.
TVector4f GroundHandleColor(const TShdObject& aGround, int aVertex);

}  // namespace tarvik
