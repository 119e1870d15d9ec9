#pragma once
// Process-wide facts that the runtime services need from the environment manager (which lives in a higher layer
// and fills this at start-up): run context, debug and test modes, the interface language, the running version
// and the folders that the log and the text table use. Read-only after start-up, except where noted.
#include <atomic>
#include <cstdint>
#include <string>

#include "util/core/param_ident.h"
#include "util/core/version_number.h"
#include "util/text/date_type.h"

namespace tarvik {

enum tLanguage : uint8_t {
  lgNone,
  lgEnglish,
  lgFrench,
  lgGerman,
  lgItalian,
  lgSpanish,
  lgPortuguese,
  lgTurkish,
  lgKorean,
  lgChinese,
  lgJapanese,
};

enum TRunContext : uint8_t { rcGUI, rcCommandLine };

struct TRuntimeEnv {
  TRunContext RunContext = rcCommandLine;
  bool Debug = false;
  bool TestMode = false;
  bool BeepSound = false;
  tLanguage Language = lgEnglish;  // the interface language of the process
  int VersionMajor = 0, VersionMinor = 0, VersionRelease = 0, VersionBuild = 0;
  TDate ReleaseDate = kDefaultDate;  // the program's release date (written in the log's first line)
  std::string AdminPath;             // administration folder (logs, preferences), with a trailing '/'
  std::string DataROPath;            // read-only data folder, with a trailing '/'
};

// The process's environment facts. Set up once on the main thread before any worker starts.
TRuntimeEnv& RuntimeEnv();

// The running program's version, from the fields above.
TVersion RuntimeVersion();
void SetRuntimeVersion(const TVersion& version);

// Hidden model parameters live in a higher layer, which installs its reader here at start-up. Until then (and for
// identifiers the table does not hold) the default is the value.
using THiddenParamReader = double (*)(TParamIdent ident, double defaultValue);
void SetHiddenParamReader(THiddenParamReader reader);
double GetHiddenParamVal(TParamIdent ident, double defaultValue);

// The language the calling thread translates into: the process language unless the thread switched it for a
// lookup. The switch is per thread, so one thread asking for English names never changes another's texts.
tLanguage CurrentLanguage();
void SetLanguageTemporarily(tLanguage language);
void RevertLanguage();

}  // namespace tarvik
