#pragma once
// The tools window (Tools, Tools...): one button per tool that works on no project (the tables and graphs of the
// solar parameters, the plane orientation, the monthly meteo computations, the electrical behaviour of PV
// arrays). A button opens its tool modally over this window, which stays open; a tool that no dialog has
// registered yet is shown disabled. Close ends the window.
#include <array>
#include <functional>

#include <QString>

#include "ui/framework/form_anc.h"

class QPushButton;

namespace tarvik::ui {

inline constexpr int kToolsHelpTopic = 4306;

// The tools of the window, in the order of its buttons.
enum class TToolKind {
  SolarParameters, PlaneOrientation, MonthlyMeteo, ArrayBehaviour, MeteoCompare, Synthetic, MeteoFiles, TMYGeneration
};
inline constexpr int kToolCount = 8;

// How a tool's dialog opens over its parent (created, executed, freed by the opener); registered by the tool's own
// folder. An empty opener unregisters it.
using TToolOpener = std::function<void(TFormAnc& aParent)>;
void RegisterToolOpener(TToolKind aKind, TToolOpener aOpener);
bool HasToolOpener(TToolKind aKind);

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
