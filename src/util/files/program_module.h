#pragma once
// Optional parts of the program kept in modules of their own (shared objects), loaded the first time they are
// needed, so that a command that does not use them starts without their libraries. A module exports one entry
// function; it is looked for beside the executable (the build tree, a folder unpacked as is), then in the library
// folder of an installation relative to the executable, then in the one the program was configured for.
#include <string>

namespace tarvik {

struct TProgramModule {
  void* Entry = nullptr;  // the exported entry, still to be cast to its function type; nullptr on failure
  std::string Why;        // what was tried and what failed, when Entry is nullptr
};

// Loads aFileName (kept loaded until the program ends) and finds aEntryName in it. aWhat names the module in the
// messages ("the picture module").
TProgramModule LoadProgramModule(const std::string& aFileName, const char* aEntryName, const std::string& aWhat);

// A module whose entry, given the contract's version, returns the one object it holds (nullptr for another
// version). Loaded once per object type, by the first thread that asks (the others wait): one module per type. The
// object, or nullptr with bWhy saying what was tried and what failed.
template <class T>
T* LoadedModuleObject(const std::string& aFileName, const char* aEntryName, const std::string& aWhat, int aVersion,
                      std::string& bWhy) {
  struct TLoaded {
    T* Object = nullptr;
    std::string Why;
  };
  static const TLoaded loaded = [&] {
    TLoaded r;
    const TProgramModule m = LoadProgramModule(aFileName, aEntryName, aWhat);
    if (m.Entry == nullptr) {
      r.Why = m.Why;
      return r;
    }
    r.Object = reinterpret_cast<T* (*)(int)>(m.Entry)(aVersion);
    if (r.Object == nullptr) r.Why = aWhat + " " + aFileName + " does not belong to this version of the program";
    return r;
  }();
  if (loaded.Object == nullptr) bWhy = loaded.Why;
  return loaded.Object;
}

}  // namespace tarvik
