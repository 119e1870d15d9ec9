/*
 * Keeps one program-wide preview callback, replaced by the setter, and forwards preview requests
 * to it.
 */
#include "ui/framework/print_preview.h"

#include <stdexcept>
#include <utility>

namespace tarvik::ui {

namespace {

TPrintPreview& Preview() {
  // Made at the first call, so even static initialisers can use it.
  static TPrintPreview preview;
  return preview;
}

}  // namespace

void SetPrintPreview(TPrintPreview aPreview) { Preview() = std::move(aPreview); }

bool PrintPreviewSet() { return static_cast<bool>(Preview()); }

int ShowPrintPreview(QWidget* aParent, TPrint& aPrint, TVCalcul* aVariant) {
  // Calling an empty std::function would throw std::bad_function_call, without this text.
  if (!Preview()) throw std::logic_error("no print preview window: the program did not call InstallWindowOpeners()");
  return Preview()(aParent, aPrint, aVariant);
}

}  // namespace tarvik::ui
