#pragma once
// The system clipboard behind the model's clipboard: without it the desktop's copies (a component's line for a
// spreadsheet, the simulation's warnings) would stay in the program's in-memory clipboard, told done and never
// reaching another program, and its pastes would never see what the user copied elsewhere.
#include <string>

#include "util/files/clipboard_str.h"

namespace tarvik::ui {

class TSystemClipboard final : public TClipboard {
 public:
  TClipboardAccess GetText(std::string& text) override;
  TClipboardAccess SetText(const std::string& text) override;
  std::string LastError() const override { return fError; }

 private:
  std::string fError;
};

// Installs the system clipboard for the rest of the program's life (the application object must exist).
void InstallSystemClipboard();

}  // namespace tarvik::ui
