#pragma once
// The shaded-cells study of the array behaviour tool: what partial shading of cells does to a module's
// characteristics. Four studies share one plot: the reverse characteristic of shaded cells with the power they
// dissipate and the hot-spot temperature it gives; one module with some shaded cells in one sub-module and its
// bypass diodes (with a current forced from outside, as a string would); a string or an array with shaded
// sub-modules; and the effect of the number of shaded cells on a sub-module or a module. The curves come from the
// shaded module model; the plot only sums and draws them, and gives the module's diode count and reverse voltage
// back after each paint.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "plot/content/curve_set_plot.h"

namespace tarvik {

class TPVModuleShd;

enum class tShdCellStudy : int32_t {
  scCellReverse = 0,  // reverse characteristics of shaded cells
  scOneModule = 1,    // one module with shaded cells
  scStringArray = 2,  // a string or an array with shaded sub-modules
  scNbCellsEffect = 3,  // effect of the number of shaded cells
  scSubModLoss = 4,   // the sub-module loss plot's study: nothing drawn here
};

// What the study draws: the dialog's bound values, and what a paint gives back.
struct TShadedCellStudy {
  tShdCellStudy StudyKind = tShdCellStudy::scOneModule;
  int32_t NbCellsKind = 3;  // study 3: 1 one cell, 2 one sub-module, 3 one module
  bool PVMode = false;      // P-V curves in place of I-V
  bool DrawShdFirst = false;
  int32_t NDiodeReq = 0;    // bypass diodes per module (0 none)
  bool UsesDiode = true;    // study 2: the modules with their bypass diodes, or without any
  bool ShowForcedCurrent = true;
  double ForcedCurrent = 0;  // A; 0 or less: placed at 0.8 of the diode current at the next paint
  double TauxOmbrage = 0.8;  // share of the light a shaded cell loses
  int32_t NModSerie = 1, NModParall = 1;
  int32_t NSubModTot = 1;  // sub-modules in one string
  int32_t NCellRev = 1;
  int32_t NCellSubMod = 1;
  int32_t NCellShaded = 1;
  int32_t NSubModShaded = 1;
  int32_t NSubMod1Shaded = 1, NSubMod2Shaded = 0;
  double GlobInc = 1000;  // W/m², on the lit cells
  double TempPann = 45;   // °C, operating cells
  double KTCell = 29;     // W/m²K, a cell's thermal loss factor for the hot spot

  // Given back by a paint.
  std::string SidePlotTitle;
  bool HasForcedPoint = false;
  TContentPoint ForcedPoint;  // where the forced current's point was drawn
  bool ForcedProtected = false;  // the forced current exceeds the diode's: the diode carries it
  double ForcedVoltage = 0, ForcedPower = 0, ForcedCellTemp = 0;  // the shaded cells at the forced current
};

// The diffuse light on a shaded cell.
inline double ShdCellDiffInc(const TShadedCellStudy& aS) { return aS.GlobInc * (1 - aS.TauxOmbrage); }

// The operating point of shaded cells (an I-V curve in increasing voltage) that dissipate aPower (W): the
// voltage where V x I = -aPower, scanning from 0 V down; false when the curve never dissipates that much.
bool ShdReversePowerPoint(const std::vector<TContentPoint>& aIV, double aPower, double& bV, double& bI);

// The side window's caption for the study; empty where the study has none of its own (the cells-effect study: the
// caption stays as it was; the sub-module loss study, whose plot names itself).
std::string ShdSidePlotTitle(const TShadedCellStudy& aS);

// The whole content of the study. aModule is borrowed (its NDiode and curves change during the call and its
// NDiode comes back); bStudy takes the forced current's place and what the paint gives back.
TCurveSetContent ShadedCellContent(TPVModuleShd& aModule, TShadedCellStudy& bStudy);

// The plot the tool shows in its side window: the content built again at each paint from the study.
class TCaractOmbrePlot : public TCurveSetPlot {
 public:
  // The user may move the upper ends of both axes and the voltage's lower end (how far into the reverse region the
  // curves go); the scales stay until the study, the mode or the counts change.
  explicit TCaractOmbrePlot(TPVModuleShd* aModule) : TCurveSetPlot({}, tPlotMode::pmImage), Module(aModule) {
    ScaleUpDownBits = 1 | 2 | 16;
  }
  void Paint() override;
  // The forced current's point under the mouse (within 1.0 mm of the canvas pixel): its drag may start.
  bool GrabForcedPoint(int aPx, int aPy) const;
  // The forced current taken at the mouse's row (never below 0): false when no forced current shows.
  bool DragForcedPoint(int aPy);
  TPVModuleShd* Module;
  TShadedCellStudy Study;
  int Paints = 0;

 protected:
  // The information block: left aligned 5 mm inside the frame, down from its top (the cell study's from near its
  // bottom, where its curves leave room).
  bool PlaceColumn(double& bX, double& bY, int& bPosHor) override;

 private:
  bool fPainting = false;
  // What the axes were made for at the last paint: mode, parallel strings, study, cell kind, modules in series.
  std::array<int32_t, 5> fLastAxesFor{-1, -1, -1, -1, -1};
};

}  // namespace tarvik
