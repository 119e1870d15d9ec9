#pragma once
// The program log of one test, read back as text, and the debug mode switched on for one test (developer entries
// are written only in debug mode).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "util/core/log.h"
#include "util/core/runtime_env.h"

namespace tarvik::shading_test {

class TLogCapture {
 public:
  explicit TLogCapture(const std::string& aName)
      : fDir((std::filesystem::temp_directory_path() / ("tarvik_" + aName + "_" + std::to_string(::getpid()))).string()) {
    std::filesystem::remove_all(fDir);
    fFormer = ReplaceGlobalLog(std::make_unique<TLogFile>(fDir, 16, 20, 5, 5));
  }
  TLogCapture(const TLogCapture&) = delete;
  TLogCapture& operator=(const TLogCapture&) = delete;
  // The program's own log (the window tests' environment opens one) is put back: a later test may write to it.
  ~TLogCapture() {
    CloseGlobalLog();
    std::filesystem::remove_all(fDir);
    if (fFormer) SetGlobalLog(std::move(fFormer));
  }
  // Closes the log and gives what it holds (its file is renamed on closing when it holds no error).
  std::string Text() {
    CloseGlobalLog();
    std::string text;
    for (const auto& e : std::filesystem::directory_iterator(fDir)) {
      std::ifstream in(e.path(), std::ios::binary);
      text.append((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return text;
  }

 private:
  std::string fDir;
  std::unique_ptr<TLogFile> fFormer;
};

class TDebugModeScope {
 public:
  explicit TDebugModeScope(bool aOn) : fSaved(RuntimeEnv().Debug) { RuntimeEnv().Debug = aOn; }
  TDebugModeScope(const TDebugModeScope&) = delete;
  TDebugModeScope& operator=(const TDebugModeScope&) = delete;
  ~TDebugModeScope() { RuntimeEnv().Debug = fSaved; }

 private:
  bool fSaved;
};

}  // namespace tarvik::shading_test
