/*
 * Runs the 3D imports (model files, the finishing of imported objects, ground points, Helios
 * scenes) on a worker under a progress window and hands the outcome back to the caller. Each run
 * blocks in Import3DRun until the work ends, then sorts the results by the returned code: trDone,
 * trFailed or trAborted. The three readings fill locals that the work captures by reference, and
 * copy or merge them into the caller's arguments only afterwards. Grounds from point files and
 * Helios scenes then pass through an optional simplification, a second run of its own.
 */
#include "ui/view3d/import_3d_thread.h"

#include <QMessageBox>

#include <filesystem>
#include <string>

#include "shading/scene/shd_scene.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

// The readers' progress through the window's sink: their stage texts shown, the abort handed back.
TImportProgress Import3DProgress(TProgressSink& aSink) {
  // The returned function keeps a reference to aSink, so it must not outlive the work call it was
  // made in. The sink's answer is negated because the two sides use opposite senses.
  return [&aSink](double aFraction, const std::string& aStage) { return !aSink.Update(aFraction, aStage); };
}

// OnStart runs before the work begins and before OnRefresh is assigned, so a refresh handler that
// OnStart sets on the form is replaced, even by an empty one.
int Import3DRun(QWidget* aParent, const std::string& aTitleKey, const TImport3DHooks& aHooks,
                const std::function<bool(TProgressSink&)>& aWork, bool aAllowAbort = true) {
  TThreadProgressForm progress(aParent, UiText(aTitleKey));
  if (aHooks.OnStart) aHooks.OnStart(progress);
  progress.OnRefresh = aHooks.OnRefresh;
  return progress.Run(aWork, aAllowAbort);
}

// A ground above kGroundAskSimplifyAbove vertices: the user is asked here, on the main thread, and the decimation
// runs on a worker that cannot be stopped half way.
void Import3DOfferSimplify(QWidget* aParent, TShdGroundObject& aGround, const TImport3DHooks& aHooks) {
  // A ground with exactly kGroundAskSimplifyAbove vertices is left alone; one vertex more brings
  // the question.
  if (aGround.NVertices() <= kGroundAskSimplifyAbove) return;
  const bool yes =
      aHooks.AskSimplify
          ? aHooks.AskSimplify(aGround.NVertices())
          : QMessageBox::warning(aParent, UiText("H3DSimplifyWarningTitle"),
                                 UiText("H3DSimplifyWarning1") + "\r\n" + UiText("H3DSimplifyWarning2") + "\r\n\n" +
                                     UiText("H3DSimplifyWarning3"),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  // Any answer but Yes, closing the box included, keeps the ground at full detail.
  if (!yes) return;
  // The result is ignored: aGround is changed in place and the final false takes away the abort.
  Import3DRun(aParent, "SimplifyingGeometry", aHooks, [&](TProgressSink& aSink) {
    aSink.Update(0.9, T("SimplifyingGeometry") + " ...");
    aGround.Simplify(kGroundSimplifyTarget);
    aGround.ConstruitObjet3D();
    return true;
  }, false);
}

}  // namespace

// On trFailed or trAborted aResult comes back empty, whatever it held before. aError is written on
// trFailed alone, so after the other outcomes it still holds the caller's earlier value.
int RunModelImport(QWidget* aParent, const std::string& aPath, const TModelImportSettings& aSettings,
                   TModelImportResult& aResult, TImportError& aError, const TImport3DHooks& aHooks) {
  TModelImportResult read;
  TImportError error;
  const int r = Import3DRun(aParent, "ReadingFile", aHooks, [&](TProgressSink& aSink) {
    const bool ok = ImportModelFile(aPath, aSettings, Import3DProgress(aSink), read, error);
    // A reading that returns true but is marked Aborted must not count as done, or its partial
    // objects would be handed over.
    return ok && !read.Aborted;
  });
  aResult = TModelImportResult{};
  if (r == trDone) aResult = std::move(read);
  if (r == trFailed) aError = error;
  return r;
}

// Unlike the readings, the worker changes aObjects directly, so the caller must leave it alone
// until this returns. aFinal is added to, not cleared: 2 objects there and 3 finished make 5.
int RunImportFinish(QWidget* aParent, TImportedObjects& aObjects, const TImportFinishSettings& aSettings,
                    TShdObjectList& aFinal, const TImport3DHooks& aHooks) {
  TShdObjectList made;
  const int r = Import3DRun(aParent, "ScalingAndAddingObjects", aHooks, [&](TProgressSink& aSink) {
    return FinishImport(aObjects, aSettings, Import3DProgress(aSink), made);
  });
  // Also on an abort: what was finished (turned and its ground merged) is handed over, the rest stays in aObjects;
  // the caller decides whether any of it is kept.
  for (auto& o : made.ReleaseAll()) aFinal.Add(std::move(o));
  return r;
}

// Returns a ground on trDone only; declining the simplification still returns it, with all its
// vertices.
std::unique_ptr<TShdGroundObject> RunGroundPointsImport(QWidget* aParent, const std::string& aPath,
                                                        TGroundPointsReport& aReport, TImportError& aError,
                                                        const TImport3DHooks& aHooks) {
  std::unique_ptr<TShdGroundObject> ground;
  TGroundPointsReport report;
  TImportError error;
  int r = Import3DRun(aParent, "ImportCSVGround", aHooks, [&](TProgressSink& aSink) {
    // The file named from the start: a large file reads a while before the first line count shows.
    aSink.Update(0, T("IdImportingXX", {std::filesystem::path(aPath).filename().string()}));
    ground = ImportGroundPoints(aPath, Import3DProgress(aSink), {}, report, error);
    return ground != nullptr;
  });
  // The report is copied for every outcome, so the caller can show it after a failure too. Aborted
  // is then set from the run's result, whether or not the reader noted it.
  aReport = report;
  if (r == trAborted) aReport.Aborted = true;
  if (r != trDone) {
    if (r == trFailed) aError = error;
    return nullptr;
  }
  Import3DOfferSimplify(aParent, *ground, aHooks);
  return ground;
}

// aScene changes only in the final merge on trDone; a failed or aborted reading leaves it as it
// was, even with aCleanScene set.
int RunHeliosImport(QWidget* aParent, const std::string& aPath, int aLatitudeSign, TShdScene& aScene,
                    bool aCleanScene, THeliosReport& aReport, TImportError& aError, const TImport3DHooks& aHooks) {
  TShdScene read;
  THeliosReport report;
  TImportError error;
  const int r = Import3DRun(aParent, "ReadingFile", aHooks, [&](TProgressSink& aSink) {
    return ReadHelios3D(aPath, aLatitudeSign, read, Import3DProgress(aSink), report, error);
  });
  aReport = report;
  if (r == trAborted) aReport.Aborted = true;
  if (r == trFailed) aError = error;
  if (r == trDone) {
    if (report.GroundSimplifiedTo > 0)
      UiMessages().Tell(aParent,
                        QString::fromStdString(T("H3DSimplifyError", {std::to_string(report.GroundSimplifiedTo)})),
                        UiText("H3DSimplifyWarningTitle"), mtWarning);
    // Each large ground gets its own question, and the merge waits for all of them, so aScene
    // receives the grounds already reduced.
    for (const auto& o : read.Objects())
      if (auto* g = dynamic_cast<TShdGroundObject*>(o.get())) Import3DOfferSimplify(aParent, *g, aHooks);
    MergeHeliosScene(aScene, read, aCleanScene);
  }
  return r;
}

}  // namespace tarvik::ui
