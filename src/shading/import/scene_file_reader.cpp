#include "shading/import/scene_file_reader.h"

#include "util/files/program_module.h"

// Programs that link the assimp reader in define the entry themselves; in the others the weak reference stays null
// and the module is loaded.
extern "C" const tarvik::TSceneFileReader* TarvikSceneFileReader(int aVersion) __attribute__((weak));

namespace tarvik {

const TSceneFileReader* SceneFileReader(std::string& bWhy) {
  if (TarvikSceneFileReader != nullptr) return TarvikSceneFileReader(kSceneFileReaderVersion);
  return LoadedModuleObject<const TSceneFileReader>(kSceneFileModuleName, kSceneFileReaderEntryName,
                                                    "the 3D file module", kSceneFileReaderVersion, bWhy);
}

}  // namespace tarvik
