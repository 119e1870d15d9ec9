#pragma once
// 3D models made shading objects, in two steps as the editor runs them on its workers:
// 1. reading (ImportModelFile): every primitive group of every placed geometry (COLLADA ".dae" and ".pvc"), or every
//    face group of every mesh object (3D Studio ".3ds"), becomes one generic faceted object, its vertices in model
//    units moved by the automatic translation (on each axis the bound nearest to zero is brought to zero, so that
//    projected coordinates come near the origin). Repeated triangles in an object and objects repeated at the same
//    place are kept once; adjacent coplanar triangles are joined.
// 2. finishing (FinishImport): the user's scale and further translation, PV and ground materials, PV fields made of
//    PV surfaces, the optional half turn, the ground objects merged into one.
// Both work on their own lists only; the caller adds the final objects to its scene.
#include <memory>
#include <string>
#include <vector>

#include "shading/faceted/generic_object.h"
#include "shading/import/import_common.h"
#include "shading/lists/shd_object_list.h"

namespace tarvik {

class TShdField;

using TImportedObjects = std::vector<std::unique_ptr<TShdGenericObject>>;

struct TModelImportResult {
  TImportedObjects Objects;
  double UnitScale = 1.0;  // metres per model unit (COLLADA documents; 1 otherwise)
  TPoint3D Translation;    // the automatic translation already applied, model units
  // The progress asked to stop: Objects holds what was finished before (none for a COLLADA file stopped while its
  // groups are still being cut into faces).
  bool Aborted = false;
  // The files read: the model file, then the documents it refers to (COLLADA nodes of other documents). No output
  // of the import may replace one.
  std::vector<std::string> Documents;
};

struct TModelImportSettings {
  bool SetNameAsId = false;  // COLLADA objects named after their geometry's id rather than "Object N"
};

// A reader of one model file kind.
class IModelImporter {
 public:
  virtual ~IModelImporter() = default;
  virtual std::string GetDescription() const = 0;  // "Collada"
  virtual std::string GetExt() const = 0;          // the extension without its dot ("DAE")
  virtual bool LoadFromFile(const std::string& path, const TModelImportSettings& settings,
                            const TImportProgress& progress, TModelImportResult& result, TImportError& error) = 0;
};

// The model readers by file extension, in registration order: COLLADA (".dae", ".pvc") and 3D Studio (".3ds")
// from the start, others as they are registered. Safe to use from the import workers.
class TModelImportServices {
 public:
  // Appends the reader; its position in the list.
  static int RegisterImporter(std::shared_ptr<IModelImporter> importer);
  // Removes the reader at that position (later ones move down); nothing outside the list.
  static void UnregisterImporter(int index);
  // The registration number of the reader at that position (the count of readers registered before it, removed
  // ones included); -1 outside the list.
  static int GetImporterId(int index);
  static int GetSupportedFileTypesCount();
  // Empty for a position outside the list.
  static std::string GetFileDescription(int index);
  static std::string GetFileExt(int index);
  // The first reader whose extension is the file's (letter case ignored) reads it; false with the error when none
  // does or it fails (the result then holds nothing).
  static bool LoadFromFile(const std::string& path, const TModelImportSettings& settings,
                           const TImportProgress& progress, TModelImportResult& result, TImportError& error);
};

// TModelImportServices::LoadFromFile: ".dae", ".pvc", ".3ds" and any registered kind.
bool ImportModelFile(const std::string& path, const TModelImportSettings& settings, const TImportProgress& progress,
                     TModelImportResult& result, TImportError& error);
// Whether a registered reader takes the file's extension.
bool IsModelFileExtension(const std::string& path);

struct TImportFinishSettings {
  double Scale = 1.0;
  TPoint3D Translation;  // further translation, model units, before the scale
  std::vector<std::string> PVMaterials;
  std::vector<std::string> GroundMaterials;
  bool TransformToTracker = false;
  const TShdField* ParamField = nullptr;  // module and tracker settings of the new PV fields; not owned
  bool SelectClosestAxis = false;
  bool Apply180Rotation = false;
  tOrientDefinition OrientationDefinition = odBestAzimuth;
};

// Moves the objects (from the last to the first) into finalObjects, a list without parent: translated, scaled,
// their origin at their first vertex; PV ones made PV fields, ground ones merged into one ground object. On abort
// the objects not reached stay in objects. False when the progress asked to stop.
bool FinishImport(TImportedObjects& objects, const TImportFinishSettings& settings, const TImportProgress& progress,
                  TShdObjectList& finalObjects);

}  // namespace tarvik
