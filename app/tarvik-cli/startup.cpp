#include "startup.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/environment/app_version.h"
#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "meteo/meteo_timeshift.h"
#include "tools/registry/stored_classes.h"
#include "util/core/filled_room.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/output_lock.h"

namespace tarvik::cli {

void RegisterObjectClasses() { RegisterStoredClasses(); }

// Every file a command writes carries the program's version, and a file of this version is read as one of its
// own (its computed values kept); without it the files said 0.0.0 and were refused when read back.
void SetProgramVersion() { SetRuntimeVersion(kAppVersion); }

void LoadTexts() {
  static std::once_flag once;
  std::call_once(once, [] {
    const TTarvikFolders folders = ResolveSystemFolders();
    std::string dataRO = folders.DataROPath;
    if (!dataRO.empty() && dataRO.back() != '/') dataRO += '/';
    RuntimeEnv().DataROPath = dataRO;
    auto texts = std::make_unique<TTexts>();
    texts->SetEncryption(true);  // a clear file is read as it is
    texts->SetPassPhrase(TextsPassPhrase(InitVar.get()));
    if (texts->ReadFile(dataRO + "Texts.csv") == 0) GlobalTexts = std::move(texts);
  });
}

void LoadHiddenParams() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::string dataRO = ResolveSystemFolders().DataROPath;
    if (!dataRO.empty() && dataRO.back() != '/') dataRO += '/';
    TParams params;
    // A damaged line is skipped and the rest read: the command goes on with the values it could read.
    if (dataRO.empty() || params.ReadFile(dataRO + "Param.dat").ErrCode == ebIOF_FileNotFound) {
      params.Clear();
      params.LoadBuiltInDefaults();
    }
    SetGlobalParams(std::move(params));
    InstallGlobalParams();
  });
}

void UseClearSkyDaysCache() {
  std::string folder;
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  if (xdg != nullptr && xdg[0] == '/') folder = std::string(xdg) + "/tarvik";
  else if (home != nullptr && home[0] == '/') folder = std::string(home) + "/.cache/tarvik";
  struct stat self {};
  if (folder.empty() || ::stat("/proc/self/exe", &self) != 0) return;
  uint64_t stamp = 1469598103934665603ull;
  for (const uint64_t v : {static_cast<uint64_t>(self.st_size), static_cast<uint64_t>(self.st_mtim.tv_sec),
                           static_cast<uint64_t>(self.st_mtim.tv_nsec), static_cast<uint64_t>(self.st_ino)})
    stamp = (stamp ^ v) * 1099511628211ull;
  SetClearSkyDaysCache(folder, stamp);
}

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitised = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitised = true;
#else
constexpr bool kSanitised = false;
#endif
#else
constexpr bool kSanitised = false;
#endif

std::vector<std::shared_ptr<const void>>& KeptObjects() {
  static std::vector<std::shared_ptr<const void>> kept;
  return kept;
}

}  // namespace

void KeepUntilExit(std::shared_ptr<const void> aObject) {
  if (aObject) KeptObjects().push_back(std::move(aObject));
}

void PrepareRunMemory(std::size_t aBytes) {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
  if constexpr (kSanitised) return;
  if (aBytes == 0) return;
  // A block of the whole size from the heap (not a mapping of its own), kept there once freed.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(std::max<std::size_t>(aBytes, 32u << 20)));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::max<std::size_t>(4 * aBytes, 128u << 20)));
  // The room is made ready as 2 MiB huge pages where the system gives them on request: one entry and one
  // clearing each cost about a fifth of the same room in small pages (512 faults' worth of book-keeping each).
  // The heap's free end is first moved to a 2 MiB boundary by a block that is never touched (so it costs no
  // memory), for the run's blocks to start on whole huge pages; where that does not hold, the room is made
  // ready from the block's start as it is.
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const std::size_t room = (aBytes + kHuge - 1) / kHuge * kHuge;
  void* block = std::malloc(room + kHuge);
  if (block == nullptr) return;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
  auto from = (start + page - 1) & ~(page - 1);
  const auto hugeFrom = (start + kHuge - 1) & ~(kHuge - 1);
  const auto hugeTo = hugeFrom + room;
  std::free(block);  // back into the heap's free end, which it was cut from
  // The lead block takes the free end's first (hugeFrom - start) bytes: a block that large comes from the free
  // end itself, nothing earlier being free in the heap at this point (it is checked, not assumed).
  constexpr std::uintptr_t kFromFreeEnd = std::uintptr_t{64} << 10;
  if (hugeFrom - start >= kFromFreeEnd) {
    void* lead = std::malloc(hugeFrom - start - sizeof(std::size_t));
    if (reinterpret_cast<std::uintptr_t>(lead) == start) from = hugeFrom;  // kept for the process's life, its pages never touched
    else std::free(lead);
  }
  // Refused (no huge pages, older kernels), small pages serve; the rest of the room is made ready all the same.
  (void)madvise(reinterpret_cast<void*>(hugeFrom), room, MADV_HUGEPAGE);
  // Older kernels refuse the request (EINVAL): the pages then fault on first use, as without it.
  if (hugeTo > from) (void)madvise(reinterpret_cast<void*>(from), hugeTo - from, MADV_POPULATE_WRITE);
  // The large tables filled once (the texts, the sun's hours) then take their room from it too.
  (void)TakeFilledRoomsFromHeap();
#else
  (void)aBytes;
#endif
}

void EndProcess(int aCode) {
  // The locks go with the process; their files would stay.
  ReleaseHeldOutputs();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  if constexpr (kSanitised) std::exit(aCode);
  std::_Exit(aCode);
}

}  // namespace tarvik::cli
