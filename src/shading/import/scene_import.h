#pragma once
// A 3D file of any kind the editor imports, read with the defaults of the import result (the document's unit or
// the scale given, the automatic translation, PV fields only from the PV extension, no ground material, no half
// turn) and added to a scene: what the command line's import runs, and the editor's import without its dialog.
#include <optional>
#include <string>
#include <vector>

#include "shading/import/import_common.h"

namespace tarvik {

class TShdScene;

// Model files (".dae", ".pvc", ".3ds"), ground points (".csv", ".txt"), Helios 3D files (".h2p", northern
// hemisphere). The scene changes only on success; a file
// that gives no object is an error. bDocuments (when given) receives every file read: the file itself, then the
// documents it refers to (a COLLADA node of another document), which no output of the import may replace.
bool ImportFileIntoScene(const std::string& path, std::optional<double> scale, TShdScene& scene, TImportError& error,
                         std::vector<std::string>* bDocuments = nullptr);

}  // namespace tarvik
