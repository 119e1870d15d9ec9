#include "base/environment/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace tarvik {

namespace {

// The shared object's name with its ABI version: the unversioned name exists only with the development files.
constexpr const char* kCurlSoName = "libcurl.so.4";

struct TCurlLoad {
  TCurlLibrary Library{};
  std::string Failure;
  bool Loaded = false;
};

template <class F>
bool CurlSymbol(void* handle, const char* name, F& target, std::string& failure) {
  void* address = dlsym(handle, name);
  if (address == nullptr) {
    failure = std::string(kCurlSoName) + " has no function " + name;
    return false;
  }
  target = reinterpret_cast<F>(address);
  return true;
}

TCurlLoad LoadCurl() {
  TCurlLoad load;
  void* handle = dlopen(kCurlSoName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    load.Failure = "the HTTP library " + std::string(kCurlSoName) + " could not be opened" +
                   (error != nullptr ? ": " + std::string(error) : std::string());
    return load;
  }
  TCurlLibrary& l = load.Library;
  decltype(&curl_global_init) globalInit = nullptr;
  if (!CurlSymbol(handle, "curl_global_init", globalInit, load.Failure) ||
      !CurlSymbol(handle, "curl_easy_init", l.EasyInit, load.Failure) ||
      !CurlSymbol(handle, "curl_easy_setopt", l.EasySetopt, load.Failure) ||
      !CurlSymbol(handle, "curl_easy_perform", l.EasyPerform, load.Failure) ||
      !CurlSymbol(handle, "curl_easy_getinfo", l.EasyGetinfo, load.Failure) ||
      !CurlSymbol(handle, "curl_easy_cleanup", l.EasyCleanup, load.Failure) ||
      !CurlSymbol(handle, "curl_easy_strerror", l.EasyStrerror, load.Failure) ||
      !CurlSymbol(handle, "curl_slist_append", l.SlistAppend, load.Failure) ||
      !CurlSymbol(handle, "curl_slist_free_all", l.SlistFreeAll, load.Failure))
    return load;
  // Once per process, before any handle exists and before other threads use the library.
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    load.Failure = "the HTTP library could not be initialised";
    return load;
  }
  load.Loaded = true;
  return load;
}

}  // namespace

const TCurlLibrary* CurlLibrary(std::string& why) {
  static std::once_flag once;
  static TCurlLoad load;
  std::call_once(once, [] { load = LoadCurl(); });
  if (!load.Loaded) {
    why = load.Failure;
    return nullptr;
  }
  return &load.Library;
}

}  // namespace tarvik
