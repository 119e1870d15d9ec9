#pragma once
// A field of tables resized in the 3D view by the one handle on its table: the corner opposite the origin corner
// (by TypeOrigine) follows the pointer in the plane of the PV face. The pitches of a shed or tracker field grow
// with the table so that the free space between rows stays the same; a frame tracker keeps its frame margins.
#include "shading/tools/tool_input.h"

namespace tarvik {

class TShdTableField;

// The vertex carrying the handle: 3 for TypeOrigine 3; 1 for 4 and 5; 0 for 6; 2 for 1, 2 and 7; -1 (no handle)
// for 0 and from 8 up.
int TableFieldHandleVertex(const TShdTableField& aField);
// The table sized so that its handle lies at aPoint, a scene point in the plane of the PV face (measured in that
// plane): never below 0.1 m (the length of a tracker with a central gap never below the gap and its inactive
// bands). False (nothing changed) without a handle or a PV face.
bool TableFieldResizeTo(TShdTableField& aField, TVector3f aPoint);
// The pixel (X, Y) met with the PV face's plane, then TableFieldResizeTo; in a side view the hit keeps the x of
// the face's vertex 2. False when the ray misses the plane.
bool TableFieldDragTo(TShdTableField& aField, const TViewCamera& aCamera, int aX, int aY);

}  // namespace tarvik
