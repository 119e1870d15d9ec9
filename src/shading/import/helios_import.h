#pragma once
// Scene exchange files of the Helios 3D plant design tool (".h2p") rebuilt as near-shading objects: PV tables as
// table fields or tilted-axis trackers, the terrain (DGM) as a ground object, other solids (ShadowObject) as generic
// objects (or the elementary objects they are recognised as). Lengths of tables in millimetres, positions in
// metres with X and Y mirrored (the tool's frame), angles in degrees.
//
// The reader fills a scene of its own (on a worker); the editor's scene is changed only afterwards, on the main
// thread, by MergeHeliosScene.
#include <string>

#include "shading/import/import_common.h"

namespace tarvik {

class TShdScene;

struct THeliosReport {
  // 0 none, 1 no "START", 4 a table without its "10" line, 6 an INSERT code not known (the last fault counts), 7 a
  // point refused (a coordinate that is no number or lies beyond 1e9 m).
  int Err = 0;
  std::string ErrText;  // the user's text of Err; empty when none
  bool Aborted = false;
  // A ground beyond the limit was simplified to that many vertices (0: none was); the user is told.
  int GroundSimplifiedTo = 0;
};

// Reads the file into scene (emptied first). aLatitudeSign -1 for a site in the southern hemisphere. False when the
// file cannot be opened, does not begin with "START" or holds a point refused (an insertion point, a ground or
// shadow object vertex whose coordinate is no number or lies beyond 1e9 m): error set, naming the line, scene empty;
// or on an abort (scene empty). Other faults leave true and are told by the report. A ground above 500000 vertices
// is simplified to that.
bool ReadHelios3D(const std::string& path, int aLatitudeSign, TShdScene& scene, const TImportProgress& progress,
                  THeliosReport& report, TImportError& error);
// The objects read moved into the editor's scene: replacing what it holds when aCleanScene, else added after it.
void MergeHeliosScene(TShdScene& aTarget, TShdScene& aRead, bool aCleanScene);

}  // namespace tarvik
