#include "plot/qt/picture_backend.h"

#include "util/files/program_module.h"

// Programs that link the QPainter back end in (the picture tests and benchmarks) define the entry themselves; in
// the others the weak reference stays null and the module is loaded.
extern "C" tarvik::TPictureBackend* TarvikPictureBackend(int aVersion) __attribute__((weak));

namespace tarvik {

TPictureBackend* PictureBackend(std::string& aWhy) {
  if (TarvikPictureBackend != nullptr) return TarvikPictureBackend(kPictureBackendVersion);
  return LoadedModuleObject<TPictureBackend>(kPictureModuleName, kPictureEntryName, "the picture module",
                                             kPictureBackendVersion, aWhy);
}

}  // namespace tarvik
