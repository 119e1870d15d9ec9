#pragma once
// The tools window (Tools, Tools...): one button per tool that works on no project (the tables and graphs of the
// solar parameters, the plane orientation, the monthly meteo computations, the electrical behaviour of PV
// arrays). A button opens its tool modally over this window, which stays open; a tool that no dialog has
// registered yet is shown disabled. Close ends the window.
#include <array>

#include <QString>

#include "ui/framework/form_anc.h"
#include "ui/framework/tool_openers.h"

class QPushButton;

namespace tarvik::ui {

inline constexpr int kToolsHelpTopic = 4306;

class TToolsForm : public TFormAnc {
 public:
  explicit TToolsForm(QWidget* aParent);
  void SetTextLanguage() override;
  QPushButton* ToolButton(TToolKind aKind) const { return fButtons[static_cast<size_t>(aKind)]; }
  QPushButton* CloseButton() const { return fClose; }

 private:
  std::array<QPushButton*, kToolCount> fButtons{};
  QPushButton* fClose = nullptr;
};

}  // namespace tarvik::ui
