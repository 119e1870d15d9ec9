#include "shading/import/scene_import.h"

#include "shading/import/ground_points.h"
#include "shading/import/helios_import.h"
#include "shading/import/model_import.h"
#include "shading/scene/shd_scene.h"
#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

std::string SceneImportExt(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find_first_of("/\\", dot) != std::string::npos) return {};
  std::string e = path.substr(dot);
  for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

}  // namespace

bool ImportFileIntoScene(const std::string& path, std::optional<double> scale, TShdScene& scene, TImportError& error,
                         std::vector<std::string>* bDocuments) {
  if (bDocuments != nullptr) *bDocuments = {path};
  std::vector<std::unique_ptr<TShdObject>> made;
  const std::string ext = SceneImportExt(path);
  if (ext == ".h2p") {
    TShdScene read;
    THeliosReport report;
    if (!ReadHelios3D(path, 1, read, {}, report, error)) return false;
    if (read.Objects().empty()) {
      error = {path, 0, report.ErrText.empty() ? "the file holds no object" : report.ErrText};
      return false;
    }
    // The desktop tells a ground cut down in a box; here the same words go to the log, which the command line
    // prints as a warning.
    if (report.GroundSimplifiedTo > 0)
      WriteLogMsg(T("H3DSimplifyError", {std::to_string(report.GroundSimplifiedTo)}), "TShdScene",
                  "ImportFileIntoScene", ltWarn);
    MergeHeliosScene(scene, read, false);
    return true;
  }
  if (ext == ".csv" || ext == ".txt") {
    TGroundPointsReport report;
    auto ground = ImportGroundPoints(path, {}, {}, report, error);
    if (!ground) return false;
    if (scale && *scale != 1.0) {
      ground->VerticesScale(*scale);
      ground->DOrigine = TPoint3D(ground->DOrigine.X * *scale, ground->DOrigine.Y * *scale, ground->DOrigine.Z * *scale);
      ground->ConstruitObjet3D();
    }
    made.push_back(std::move(ground));
  } else {
    TModelImportResult read;
    if (!ImportModelFile(path, {}, {}, read, error)) return false;
    if (bDocuments != nullptr) *bDocuments = read.Documents;
    TImportFinishSettings settings;
    settings.Scale = scale.value_or(read.UnitScale);
    TShdObjectList finalObjects;
    FinishImport(read.Objects, settings, {}, finalObjects);
    made = finalObjects.ReleaseAll();
  }
  if (made.empty()) {
    error = {path, 0, "the file holds no object"};
    return false;
  }
  scene.AddObjects(std::move(made));
  return true;
}

}  // namespace tarvik
