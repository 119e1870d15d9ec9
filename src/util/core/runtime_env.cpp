/*
 * Keeps one process-wide environment, a replaceable reader for hidden parameters and a language
 * switch per thread. A thread's own language comes before the process-wide one until
 * RevertLanguage ends the switch.
 */
#include "util/core/runtime_env.h"

#include <atomic>

namespace tarvik {

namespace {
thread_local tLanguage tlsLanguage = lgNone;      // lgNone: no switch on this thread
thread_local tLanguage tlsLanguageSave = lgNone;  // the language in force before the switch
}  // namespace

TRuntimeEnv& RuntimeEnv() {
  static TRuntimeEnv env;
  return env;
}

TVersion RuntimeVersion() {
  const TRuntimeEnv& e = RuntimeEnv();
  return TVersion(e.VersionMajor, e.VersionMinor, e.VersionRelease, e.VersionBuild);
}

void SetRuntimeVersion(const TVersion& version) {
  TRuntimeEnv& e = RuntimeEnv();
  e.VersionMajor = version.Major;
  e.VersionMinor = version.Minor;
  e.VersionRelease = version.Release;
  e.VersionBuild = version.Build;
}

namespace {
std::atomic<THiddenParamReader> gHiddenParamReader{nullptr};
}  // namespace

void SetHiddenParamReader(THiddenParamReader reader) { gHiddenParamReader.store(reader); }

double GetHiddenParamVal(TParamIdent ident, double defaultValue) {
  // Loaded once, so the null test and the call use the same pointer even if another thread
  // replaces the reader in between.
  THiddenParamReader reader = gHiddenParamReader.load();
  return reader != nullptr ? reader(ident, defaultValue) : defaultValue;
}

tLanguage CurrentLanguage() { return tlsLanguage != lgNone ? tlsLanguage : RuntimeEnv().Language; }

void SetLanguageTemporarily(tLanguage language) {
  // Only one earlier language is kept, so a second switch before the revert overwrites what the
  // first one saved.
  tlsLanguageSave = CurrentLanguage();
  tlsLanguage = language;
}

void RevertLanguage() {
  if (tlsLanguageSave == lgNone) return;
  // Going back to lgNone rather than to a copy lets the thread follow later changes of the
  // process-wide language.
  tlsLanguage = tlsLanguageSave == RuntimeEnv().Language ? lgNone : tlsLanguageSave;
  tlsLanguageSave = lgNone;
}

}  // namespace tarvik
