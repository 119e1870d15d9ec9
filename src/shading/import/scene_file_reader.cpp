#include "shading/import/scene_file_reader.h"

#include "util/files/program_module.h"

// Programs that link the assimp reader in define the entry themselves; in the others the weak reference stays null
// and the module is loaded.
extern "C" const tarvik::TSceneFileReader* TarvikSceneFileReader(int aVersion) __attribute__((weak));

namespace tarvik {

namespace {

struct TLoadedReader {
  const TSceneFileReader* Reader = nullptr;
  std::string Why;
};

TLoadedReader LoadSceneFileModule() {
  TLoadedReader r;
  const TProgramModule m = LoadProgramModule(kSceneFileModuleName, kSceneFileReaderEntryName, "the 3D file module");
  if (m.Entry == nullptr) {
    r.Why = m.Why;
    return r;
  }
  r.Reader = reinterpret_cast<TSceneFileReaderEntry>(m.Entry)(kSceneFileReaderVersion);
  if (r.Reader == nullptr)
    r.Why = std::string("the 3D file module ") + kSceneFileModuleName + " does not belong to this version of the program";
  return r;
}

}  // namespace

const TSceneFileReader* SceneFileReader(std::string& bWhy) {
  if (TarvikSceneFileReader != nullptr) return TarvikSceneFileReader(kSceneFileReaderVersion);
  static const TLoadedReader loaded = LoadSceneFileModule();
  if (loaded.Reader == nullptr) bWhy = loaded.Why;
  return loaded.Reader;
}

}  // namespace tarvik
