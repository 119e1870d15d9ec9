#include "util/runtime_env.h"

namespace tarvik {

namespace {
thread_local tLanguage tlsLanguage = lgNone;      // lgNone: no switch on this thread
thread_local tLanguage tlsLanguageSave = lgNone;  // the language in force before the switch
}  // namespace

TRuntimeEnv& RuntimeEnv() {
  static TRuntimeEnv env;
  return env;
}

tLanguage CurrentLanguage() { return tlsLanguage != lgNone ? tlsLanguage : RuntimeEnv().Language; }

void SetLanguageTemporarily(tLanguage language) {
  tlsLanguageSave = CurrentLanguage();
  tlsLanguage = language;
}

void RevertLanguage() {
  if (tlsLanguageSave == lgNone) return;
  tlsLanguage = tlsLanguageSave == RuntimeEnv().Language ? lgNone : tlsLanguageSave;
  tlsLanguageSave = lgNone;
}

}  // namespace tarvik
