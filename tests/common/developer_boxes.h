#pragma once
// The developer warnings a test provokes: while it lives, the program runs as the desktop in debug mode (where
// such warnings become boxes) and every box is kept as "caption<separator>text"; the former run settings and box
// handler come back at its end.
#include <string>
#include <vector>

#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"

namespace tarvik::test {

class TDeveloperBoxes : public THeadlessUiBridge {
 public:
  explicit TDeveloperBoxes(std::string aSeparator = ": ") : fSeparator(std::move(aSeparator)), fSaved(RuntimeEnv()) {
    RuntimeEnv().RunContext = rcGUI;
    RuntimeEnv().Debug = true;
    SetUiBridge(this);
  }
  ~TDeveloperBoxes() override { End(); }
  TDeveloperBoxes(const TDeveloperBoxes&) = delete;
  TDeveloperBoxes& operator=(const TDeveloperBoxes&) = delete;

  int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t) override {
    shown.push_back(aCaption + fSeparator + aText);
    return kIdOK;
  }

  // The former settings and handler back before the end of the test's scope (the boxes stay readable).
  void End() {
    if (fEnded) return;
    fEnded = true;
    SetUiBridge(nullptr);
    RuntimeEnv() = fSaved;
  }

  std::vector<std::string> shown;

 private:
  std::string fSeparator;
  TRuntimeEnv fSaved;
  bool fEnded = false;
};

}  // namespace tarvik::test
