#pragma once
// Which tool a press on the tables plot starts, from the page shown, the button, the Ctrl key and what lies under
// the pointer. The editor then acts by the tool (suppress or restore a module, attribute a string, pan ...); the
// rule itself draws nothing and is checked without a window.
#include <cstdint>

#include "plot/modulelayout/ml_tables_plot.h"
#include "ui/modulelayout/ml_editor_rules.h"

namespace tarvik::ui {

enum class tMLButton : uint8_t { Left, Right, Middle };

struct TMLPress {
  tMLPage Page = tMLPage::Mechanical;
  tMLButton Button = tMLButton::Left;
  bool Ctrl = false;
  bool SwapMode = false;      // the Swap Modules action is on
  int ModulesAvailable = 0;   // modules of the hit table's orientation still to place
  int StringChosen = 0;       // the string chosen in the strings tree (0: none)
  double Zoom = 1.0;          // the plot's zoom (1: the whole drawing)
};

struct TMLHit {
  int Table = 0;           // table under the pointer (0: none)
  int Module = 0;          // module under the pointer (0: none), suppressed ones included
  bool Suppressed = false;
  bool Attributed = false;
  int PolyPlace = 0;       // polygon tables: 1 on a module, 2 on a free place beside one, 0 elsewhere
};

tMouseTool MLPressTool(const TMLPress& aPress, const TMLHit& aHit);

// Above this many placed modules in the orientation shown, a pan draws the tables without their modules, so that
// the drawing keeps up with the pointer.
constexpr int32_t kMLPanFullDrawMaxModules = 500;

// A pan of the zoomed plot: the window's new low end on one axis when the pointer moved by aMoved (drawing
// metres) from where the pan began with the window at aLowAtStart; never below 0 nor beyond aMax - 2.
double MLPannedLow(double aLowAtStart, double aMoved, double aMax);

}  // namespace tarvik::ui
