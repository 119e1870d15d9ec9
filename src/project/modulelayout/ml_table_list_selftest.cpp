// The layout's developer tests: the self-test of the table numbering, started from the layout editor (a random
// grid of tables on three orientations, placed, sorted and numbered, its findings shown and the list described in
// the log), and the test date of the developer's test mode.
#include <algorithm>
#include <cmath>
#include <random>

#include "project/modulelayout/ml_display.h"
#include "project/modulelayout/module_layout.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"

namespace tarvik {

tErrorRec TModuleLayout::SortTablesTest(uint32_t aSeed) {
  FreeAll();
  NOrientations = 3;
  std::mt19937 gen(aSeed);
  std::uniform_int_distribution<int> orient(1, 3), col(1, 6), line(1, 8);
  // 3 x 6 x 8 places: 50 tables always find room, a place already taken is drawn again.
  while (NMLTables() < 50) {
    const int o = orient(gen);
    const double x = 30 + 10 * col(gen), y = 5 * line(gen) - 20;
    bool taken = false;
    for (int32_t i = 1; i <= NMLTables() && !taken; ++i) {
      const TMLTable& t = *MLTable(i);
      taken = t.NoOrient3D == o && std::fabs(t.X3DRotOrig - x) < 0.5 && std::fabs(t.Y3DRotOrig - y) < 0.5;
    }
    if (taken) continue;
    TMLTable& t = AddMLTable(0);
    t.NoOrient3D = o;
    t.MainWidth = 9;
    t.MainHeight = 4;
    t.X3DRotOrig = x;
    t.Y3DRotOrig = y;
    t.ModLayoutState = mlDefRect;
  }
  for (int32_t o = 1; o <= 3; ++o) SetPlotOrig(o, 0);
  SortTablesByYPlot();
  tErrorRec last;
  for (int32_t o = 1; o <= 3; ++o) {
    const tErrorRec r = SetNoLigNoCol();
    if (r.HasErrorOrWarning()) {
      (void)ShowWarning(r.EMessage, "TMLTables.SortTablesTest");
      last = r;
    }
  }
  WriteLogMsg(tarvik::DisplayStr(TMLTables{*this}, 1 << 16, 0), "TMLTables", "SortTablesTest", ltNorm);
  return last;
}

void TModuleLayout::SetTestConditions(bool aSceneHasDayFactors) {
  TestML = RuntimeEnv().Debug && aSceneHasDayFactors ? TestML & 0b110 : 0;
  DateOmbreTest = TDate{12, 1, 2, 17, 30, 0};
  ZoomTest = 10.0;
  NoModTest = 2;
  NoStrTest = 1;
  GlobTest = 500;
  DiffTest = 50;
}

bool TModuleLayout::TestDate(double aNHeures) {
  if ((TestML & 1) == 0) return false;
  DateOmbreTest.Year = DateOmbreM.Year;
  const double hours = TDateMinuteDiff(DateOmbreM, DateOmbreTest) / 60.0;
  return hours >= 0 && hours < std::max(aNHeures, 1.0);
}

}  // namespace tarvik
