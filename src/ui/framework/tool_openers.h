#pragma once
// The tools that work on no project (the tools window's buttons, shell/tools_form.h): each tool's own folder
// registers how its dialog opens, so that the window, high in the order of the folders, opens dialogs of the
// folders below it without including them, and those folders register without including the window.
#include <functional>

namespace tarvik::ui {

class TFormAnc;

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
// The opener registered for a tool, empty when none is.
const TToolOpener& ToolOpener(TToolKind aKind);

}  // namespace tarvik::ui
