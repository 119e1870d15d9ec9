#pragma once
// The shading objects' dialogs registered with the 3D editor for their kinds (the program's start and the tests call
// it): elementary shapes, buildings, generic meshes, extruded polygons and grounds.

namespace tarvik::ui {

void RegisterObjectDialogs();

}  // namespace tarvik::ui
