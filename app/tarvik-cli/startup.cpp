#include "startup.h"

#include <memory>
#include <mutex>
#include <string>

#include "base/environment/app_version.h"
#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "tools/registry/stored_classes.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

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

}  // namespace tarvik::cli
