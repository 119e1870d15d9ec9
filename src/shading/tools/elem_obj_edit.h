#pragma once
// An elementary shading object reshaped by its handles in the 3D view: each handle sits on one vertex of the shape,
// is dragged on a plane chosen for it and the view, and the moved vertex gives new values to the kind's
// parameters (with minimum sizes and the shape's own constraints); the shape is then rebuilt from them.
//
// Parameters are named here by their place among the kind's parameters, the first being 0; the object keeps them
// from Param[1] on.
#include <vector>

#include "shading/tools/tool_input.h"

namespace tarvik {

class TShdElemObject;

struct TElemObjHandle {
  int Vertex = 0;
  bool Visible = true;
  // Dragged on a vertical plane facing the camera (the handles that set heights), else on the default plane.
  bool CameraPlane = false;
};

// The handles of the object's kind in order, visible by the camera's view; none for the kinds without handles.
std::vector<TElemObjHandle> ElemObjHandles(const TShdElemObject& aObj, const TViewCamera& aCamera);
// The parameters after the handle on aVertex went to aPoint (in the object's frame, as its vertices), then the
// shape rebuilt. False when no handle sits on aVertex.
bool ElemObjMoveVertex(TShdElemObject& aObj, int aVertex, TVector3f aPoint, const TViewCamera& aCamera);
// The pixel met with the handle's plane (through the vertex, as placed in the scene), then ElemObjMoveVertex.
// False (nothing changed) when the ray misses the plane.
bool ElemObjDragTo(TShdElemObject& aObj, int aVertex, const TViewCamera& aCamera, int aX, int aY);

}  // namespace tarvik
