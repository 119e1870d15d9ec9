#pragma once
// The sketch of a sub-array's DC wiring as plot content: strings of module symbols (at most six strings of six
// modules, the rest abbreviated by dotted lines), the string wires, the group boxes and group wires of the group
// layout (two groups of at most five strings), the main box and the main wires to the inverters (at most three).
// Data units: y from -50 to 50, x from 0 to 204.5 or more, equal on both axes when drawn by TWiringPlot.
#include <cstdint>
#include <string>

#include "components/content/report_content.h"
#include "plot/content/curve_set_plot.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TWiringResistance;

// What the sketch reads of the sub-array besides the wiring.
struct TWiringSchemaInputs {
  int32_t NStringCh = 1;
  int32_t NModSerie = 1;
  int32_t NInverter = 1;
  int32_t NInvMPPT = 1;
  int32_t InverterNbMPPT = 1;  // MPPT inputs of one inverter of the sub-array's model
  bool UsesMultiMPPT = false;
  tSystemType SystemType = stGrid;
};

// The x range the sketch needs (inverters centred at 190, 15 wide).
inline constexpr double kWiringSchemaMinXMax = 204.5;

struct TWiringSchema {
  TCurveSetContent Content;
  int32_t NInvEff = 1;  // inverters the main circuit reaches (drawn up to three)
};

// The title follows the layout and the inverters: "10 parallel strings", "4 groups of 7 parallel strings", then
// " on 8 MPPT inputs (4 inverters)" or " (4 concerned inverters)" when the inputs do not fill the inverters.
// aXMax: the right edge of the frame in data units (the user's wire of a stand-alone system reaches it).
TWiringSchema WiringSchemaContent(const TWiringResistance& aWiring, const TWiringSchemaInputs& aInputs,
                                  double aXMax = kWiringSchemaMinXMax);

// The sketch on a canvas: no graduations or labels, and one data unit as long on both axes (the x range follows
// the frame's proportions, never narrower than the sketch).
class TWiringPlot : public TCurveSetPlot {
 public:
  explicit TWiringPlot(tPlotMode aMode = tPlotMode::pmImage) : TCurveSetPlot(TCurveSetContent{}, aMode) {}
  // What to draw: the wiring (kept, not owned) and what the sketch reads of its sub-array.
  void SetSketch(const TWiringResistance* aWiring, const TWiringSchemaInputs& aInputs);
  void Paint() override;
  double XMax() const { return fXMax; }

 private:
  void Build();
  const TWiringResistance* fWiring = nullptr;
  TWiringSchemaInputs fInputs;
  double fXMax = kWiringSchemaMinXMax;
};

}  // namespace tarvik
