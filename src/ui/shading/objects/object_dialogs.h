#pragma once
// The shading objects' dialogs registered with the 3D editor for their kinds (the program's start and the tests call
// it): elementary shapes, buildings, generic meshes, extruded polygons and grounds; the tools of the Tools menu
// that run modally (the orientation analysis, the thin objects study).

namespace tarvik::ui {

void RegisterObjectDialogs();
// The review of a 3D file's import before its objects enter the scene (the program's start): apart, since an import
// run without it finishes at once, as the tests of the import itself expect.
void RegisterImportReviewDialog();

}  // namespace tarvik::ui
