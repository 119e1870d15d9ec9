#pragma once
// The preview of a document that has no file yet (a plot, a table) in the report preview window. The framework's
// windows print through it, but the preview window is the report folder's, above the framework: every program that
// opens the framework's windows (the desktop, the tests' and the benchmarks' applications) sets it once at start-up
// (InstallWindowOpeners).
#include <functional>

class QWidget;

namespace tarvik {
class TPrint;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

// Shows aPrint in a preview window over aParent until it is closed; aVariant (may be null) is the variant the
// document reports on. Throws std::runtime_error when the document cannot be written. Answers the window's result.
using TPrintPreview = std::function<int(QWidget* aParent, TPrint& aPrint, TVCalcul* aVariant)>;
void SetPrintPreview(TPrintPreview aPreview);
bool PrintPreviewSet();
// The preview set. None set is a program's fault, never a Print that does nothing: it throws std::logic_error, whose
// text the plot's and the table's windows tell their user.
int ShowPrintPreview(QWidget* aParent, TPrint& aPrint, TVCalcul* aVariant);

}  // namespace tarvik::ui
