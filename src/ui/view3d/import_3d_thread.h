#pragma once
// The 3D imports of the near-shading editor on a worker under the progress window, with its Abort: the model
// reading, the finishing with the import result's settings, and the ground points. The worker fills only its own
// result; the caller's scene is touched by the caller alone, on the main thread, after the worker has ended. An
// aborted or failed reading leaves nothing (its objects are dropped: the editor adds nothing after a failed read and
// shows why, the 3DS reader's error under "Import 3DS"); an aborted finishing hands over what it finished. Questions
// (the simplification of a large ground) are asked on the main thread, before the worker that simplifies starts.
// These runs are functions over a worker rather than thread classes with their fields (an import thread holding
// Objects, UnitScale and Translation, a finishing one holding FinalObjects): the progress window owns the one
// worker, and the results come back in plain structs the tests read without a thread.
#include <functional>
#include <memory>
#include <string>

#include "shading/import/ground_points.h"
#include "shading/import/helios_import.h"
#include "shading/import/model_import.h"
#include "ui/framework/thread_progress_form.h"

class QWidget;

namespace tarvik::ui {

// Hooks of the runs (tests press Abort or answer there).
struct TImport3DHooks {
  std::function<void(TThreadProgressForm&)> OnStart;
  std::function<void(TThreadProgressForm&)> OnRefresh;
  // Whether to simplify a ground of that many vertices (default: a Yes/No box).
  std::function<bool(int aVertices)> AskSimplify;
};

// tThreadResult of the run; on trDone aResult holds the objects, otherwise nothing (aError says why on trFailed).
int RunModelImport(QWidget* aParent, const std::string& aPath, const TModelImportSettings& aSettings,
                   TModelImportResult& aResult, TImportError& aError, const TImport3DHooks& aHooks = {});
// Finishes aObjects into aFinal; on an abort aFinal holds the objects finished before it and aObjects the others.
int RunImportFinish(QWidget* aParent, TImportedObjects& aObjects, const TImportFinishSettings& aSettings,
                    TShdObjectList& aFinal, const TImport3DHooks& aHooks = {});
// The ground of a point file, or null (aReport and aError say why; aReport.Aborted after an abort).
std::unique_ptr<TShdGroundObject> RunGroundPointsImport(QWidget* aParent, const std::string& aPath,
                                                        TGroundPointsReport& aReport, TImportError& aError,
                                                        const TImport3DHooks& aHooks = {});

// A Helios 3D file read on the worker into a scene of its own, then (on trDone, here on the main thread) its large
// grounds offered for simplification and its objects merged into aScene: replacing its objects when aCleanScene.
// aScene is never touched while the worker runs.
int RunHeliosImport(QWidget* aParent, const std::string& aPath, int aLatitudeSign, TShdScene& aScene,
                    bool aCleanScene, THeliosReport& aReport, TImportError& aError, const TImport3DHooks& aHooks = {});

}  // namespace tarvik::ui
