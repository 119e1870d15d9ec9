#include "plot/qt/picture_backend.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

// Programs that link the QPainter back end in (the picture tests and benchmarks) define the entry themselves; in
// the others the weak reference stays null and the module is loaded.
extern "C" tarvik::TPictureBackend* TarvikPictureBackend(int aVersion) __attribute__((weak));

namespace tarvik {

namespace {

// The folders the module is looked for in: beside the executable (the build tree, and a folder unpacked as is),
// then the library folder of an installation relative to the executable, then the one it was configured for.
std::vector<std::filesystem::path> ModuleFolders() {
  std::vector<std::filesystem::path> folders;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    folders.push_back(exe.parent_path());
    folders.push_back(exe.parent_path().parent_path() / "lib" / "tarvik");
  }
#ifdef TARVIK_PICTURE_MODULE_DIR
  folders.emplace_back(TARVIK_PICTURE_MODULE_DIR);
#endif
  return folders;
}

struct TLoadedBackend {
  TPictureBackend* Backend = nullptr;
  std::string Why;
};

TLoadedBackend LoadModule() {
  TLoadedBackend r;
  std::string tried;
  for (const std::filesystem::path& folder : ModuleFolders()) {
    const std::filesystem::path file = folder / kPictureModuleName;
    tried += (tried.empty() ? "" : ", ") + folder.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    // Kept loaded until the program ends: the toolkit's application object and fonts live that long.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* e = dlerror();
      r.Why = "the picture module " + file.string() + " cannot be loaded: " + (e != nullptr ? e : "unknown reason");
      return r;
    }
    auto entry = reinterpret_cast<TPictureBackendEntry>(dlsym(handle, kPictureEntryName));
    r.Backend = entry != nullptr ? entry(kPictureBackendVersion) : nullptr;
    if (r.Backend == nullptr)
      r.Why = "the picture module " + file.string() + " does not belong to this version of the program";
    return r;
  }
  r.Why = std::string("the picture module ") + kPictureModuleName + " was not found (looked in " + tried + ")";
  return r;
}

}  // namespace

TPictureBackend* PictureBackend(std::string& aWhy) {
  if (TarvikPictureBackend != nullptr) return TarvikPictureBackend(kPictureBackendVersion);
  // Loaded once, by the first thread that asks; the others wait for it.
  static const TLoadedBackend loaded = LoadModule();
  if (loaded.Backend == nullptr) aWhy = loaded.Why;
  return loaded.Backend;
}

}  // namespace tarvik
