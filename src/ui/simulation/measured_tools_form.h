#pragma once
// The measured-data tools of a real system, each a button that opens its dialog over this window: the import of
// measured-data files in the user's own formats, the link, merge and cut of measured-data files, their tables and
// graphs, and the analysis of measured data against a simulation. The window holds no data; it stays open until
// Close (Escape, the close box).
#include <functional>

#include "ui/framework/form_anc.h"

class QPushButton;

namespace tarvik::ui {

inline constexpr int kMeasuredToolsHelpTopic = 77;

class TMeasuredToolsForm : public TFormAnc {
 public:
  explicit TMeasuredToolsForm(QWidget* aParent);

  // The dialogs the buttons open; unset: the program's own (tests set them).
  std::function<void(QWidget*)> OpenImport, OpenTransform, OpenTablesGraphs;
  // The analysis of measured data against a simulation: the dashboard switched to the measured-data variants
  // (the main window's); true when it was, and this window then closes so that the dashboard is reached.
  std::function<bool(QWidget*)> OpenAnalysis;
  QPushButton* AnalysisButton() const { return fAnalysis; }

 protected:
  void RevertModel() override {}  // nothing of its own to give back

 private:
  QPushButton* fAnalysis = nullptr;
};

}  // namespace tarvik::ui
