#pragma once
// The near-shading windows the 3D editor keeps beside it (its Tools menu): the orientations, the backtracking and
// the partial system of trackers, and the object table, each over the editor's working scene, its changes one undo
// step of the editor (the backtracking's: the editor's Cancel) and its selection the editor's.
namespace tarvik::ui {

// Registers them with the editor (once, at start-up).
void RegisterShadingToolDialogs();

}  // namespace tarvik::ui
