#pragma once
// What the string mismatch dialog computes, without widgets: the study on the variant's array, the panel open and
// the graph shown, and the refresh after each change (the sub-array read again when it changed, the geometry's
// follow-ups of the value the user edited, strings and inverter inputs rebuilt, the selected input's figures, the
// curves of the graph shown). The loss curves of the parametric graph are computed here, on a refresh, never while
// a plot paints.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "plot/mismatch/mismatch_plots.h"
#include "tools/mismatch/mismatch_strings.h"

namespace tarvik {
class TMainArray;
}

namespace tarvik::ui {

// The panels of the dialog, from the top.
enum TMismPanel : uint8_t { mpPrinciple, mpDistrib, mpParam, mpSubArray, mpTables, mpRows, mpInverters, mpResults };

// The value the user changed last (the refresh's follow-ups depend on it).
enum class TMismSender : uint8_t {
  msNone, msSubArray, msStringLength, msTotalStrings, msTilt, msNbModInWidth, msNbStringsInRow, msOrientation,
  msLimitAngle, msPitch, msGCR, msNbTablesInX, msTableSpacing, msNbInverters, msInvMode, msInvertersCombo, msInvX,
  msInvY, msWireSection, msDistrib, msNStringDistrib, msParam, msPrinciple, msPanel, msGraph
};

// The figures of the selected input (wiring mode) shown in the results panel.
struct TMismResults {
  bool Valid = false;
  double SpecRes = 0;        // mΩ/m of the string wire
  double WireLength = 0;     // m, mean of the input's strings
  double Resistance = 0;     // mΩ, the input's strings in parallel (their mean resistance over their number)
  double VoltageDrop = 0;    // V at the module's nominal current
  double OhmicLossPct = 0;   // % of the reference group's power
  double MismatchLossPct = 0;
};

// The selected input's inverter, in the inverters panel: its model, the powers of one unit, of the whole pack and
// per string, the input's strings and their wire lengths.
struct TMismInverterInfo {
  bool Valid = false;
  std::string Model;
  bool MultiMPPT = false;
  int32_t NStrings = 0;     // strings on the selected input
  double PNom = 0;          // kW AC of one unit
  double PPack = 0;         // kW AC of all the inputs' units
  double PPerString = 0;    // kW AC per string of the input
  double WireAverage = 0;   // m
  double WireTotal = 0;     // m
};

// The principle graphs' figures: the two curves and their combination at their maximum power points (rows 0, 1,
// 2), the reference power they are compared with (the mean of both strings, or the sum of both modules), and the
// loss of the combination against it.
struct TMismPrincipleResults {
  bool Valid = false;
  double WiringRes = 0;  // mΩ, the long string's wire (2.5 mm² copper)
  std::array<double, 3> P{}, V{}, I{};  // W, V, A
  double PRef = 0;                      // W
  double VoltDiff = 0;                  // V, curve 2 less curve 1
  double VoltDiffPct = 0;               // % of curve 1's voltage
  double LossW = 0;                     // W, PRef less the combination's power
  double LossPct = 0;                   // % of the combination's power
};

// Whether the graph aKind, after the refresh that followed aSender (aPanel: the panel opened or closed, for msPanel),
// draws its axes afresh as on its first drawing, dropping the ends the user's scale buttons kept: the plan after a
// change of its geometry or a sub-array read again (aReread), the table when the sub-array's panel is worked, an
// input's curves after a change of its strings, of their spread or of the panels that define them, or when their
// current (aIsc, A) leaves the kept current axis (aKeptTop, A; 0 when none is kept): above its top, or below 60 % of it.
bool MismRefitsAxes(TMismPlotKind aKind, TMismSender aSender, int aPanel, bool aReread, double aIsc, double aKeptTop);

// The principle figures of the study's last principle curves (none without a module).
TMismPrincipleResults MismPrincipleResults(const TMismatchStrings& aStudy);

class TMismatchSession {
 public:
  explicit TMismatchSession(TMainArray* aArray);

  TMismatchStrings& Study() { return fStudy; }
  const TMismatchStrings& Study() const { return fStudy; }
  TMainArray* Array() const { return fArray; }

  // The refresh after a change of aSender (the first one reads the sub-array and places everything).
  void Refresh(TMismSender aSender);
  // The user opens a panel: the graph follows it while the choice is automatic, some panels set the mode, and the
  // panels that belong to another part of the study close. Several panels may stay open at once.
  void OpenPanel(TMismPanel aPanel);
  // The user closes a panel; closing the spread tool takes the study back to the real system's wires.
  void ClosePanel(TMismPanel aPanel);
  bool IsExpanded(TMismPanel aPanel) const { return Expanded[aPanel]; }
  // The user chose a graph (pkAuto: the graph follows the panels again).
  void ChooseGraph(TMismPlotKind aKind);
  // The update button: the studied sub-array is read again.
  void UpdateSubArray();
  // The selected inverter input from the list: the position edits take its place.
  void SelectInverter(int32_t aNoInv);

  // The mouse on the plan (metres): a press on an input's box (edges included; the first one in list order) selects
  // it and grips it; a move carries it, and with the grouped or per-row placement the grip of input 1 carries every
  // input by the same displacement; the release lets it go. False when the press met no box.
  bool PressOnPlan(double aX, double aY);
  void DragOnPlan(double aX, double aY);
  void ReleaseOnPlan() { MouseDown = false; }
  bool MouseDown = false;

  // The help topic of the help button: the study's tools while one of their panels is open, else the real system.
  int HelpTopic() const {
    return Expanded[mpPrinciple] || Expanded[mpDistrib] || Expanded[mpParam] ? 6451 : 6453;
  }
  // The curves of an input or a spread are offered while a panel that defines one is open.
  bool InputCurvesOffered() const { return Expanded[mpDistrib] || Expanded[mpInverters] || Expanded[mpResults]; }

  // The inverter inputs' list items: "MPPT #i: strings a to b".
  std::vector<std::string> InverterItems() const;
  // The graph's content, from the study as the last refresh left it (aPlotMode 1 current, 2 power for the
  // principle curves).
  TCurveSetContent GraphContent(int aPlotMode = 1) const;
  TCurveSetContent PrincParamContent() const { return MismPrincParamContent(fStudy); }

  TMismPlotKind PlotKind = pkAuto;
  TMismPlotKind PlotKindEff = pkPrinciple;
  // The panels open, from the top; at opening only the principle.
  std::array<bool, 8> Expanded{true, false, false, false, false, false, false, false};
  bool FirstPass = true;
  bool Reread = false;  // the last refresh read the sub-array again
  TMismResults Results;
  TMismPrincipleResults PrincResults;
  TMismInverterInfo InverterInfo;
  // The loss curves of the parametric graph as the last refresh computed them.
  std::vector<TMismParamSeries> ParamSeries;

 private:
  TMainArray* fArray;
  TMismatchStrings fStudy;
  double fGripDX = 0, fGripDY = 0;  // the grip point from the gripped box's corner, m
};

}  // namespace tarvik::ui
