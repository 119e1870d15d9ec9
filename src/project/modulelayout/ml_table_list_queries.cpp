// The table list's remaining questions by orientation (module counts and areas, the thinnest table, the mean
// height of a line on the drawing, a dome's associated orientation) and the operations it passes on to every
// table in list order.
#include <algorithm>

#include "project/modulelayout/module_layout.h"

namespace tarvik {

namespace {

bool MLQueryNum(const TMLTable& t, int32_t aNoOrient) { return aNoOrient == 0 || t.NoOrient3D == aNoOrient; }
bool MLQueryEff(const TMLTable& t, int32_t aNoOrient) { return aNoOrient == 0 || t.NoOrientEff() == aNoOrient; }

}  // namespace

double TMLTable::ModulesArea() const {
  if (Modules.empty()) return 0;
  const auto n = std::count_if(Modules.begin(), Modules.end(), [](const auto& m) { return !m->Suppressed; });
  return Modules.front()->ModuleArea() * static_cast<double>(n);
}

int32_t TModuleLayout::NModOnLines(int32_t aNoOrient) const {
  int32_t n = 0;
  for (int32_t i = 1; i <= NMLTables(); ++i)
    if (MLQueryEff(*MLTable(i), aNoOrient)) n += MLTable(i)->NColMod;
  return n;
}

int32_t TModuleLayout::NLigInTablesMin(int32_t aNoOrient) const {
  int32_t n = 100;
  for (int32_t i = 1; i <= NMLTables(); ++i)
    if (MLQueryNum(*MLTable(i), aNoOrient)) n = std::min(n, MLTable(i)->NLigMod);
  return n;
}

int32_t TModuleLayout::NColInAllTables(int32_t aNoOrient) const {
  int32_t n = 0;
  for (int32_t i = 1; i <= NMLTables(); ++i)
    if (MLQueryNum(*MLTable(i), aNoOrient)) n += MLTable(i)->NColMod;
  return n;
}

double TModuleLayout::YPlotOrigAver(int32_t aNoOrient, int32_t aNoLine) const {
  // The line's tables by column; a line without tables (or with a column missing) has its found tables' mean, 0
  // without any.
  double sum = 0;
  int32_t n = 0;
  const int32_t cols = NoColMax(aNoOrient, aNoLine, true);
  for (int32_t col = 1; col <= cols; ++col)
    for (int32_t i = 1; i <= NMLTables(); ++i) {
      const TMLTable& t = *MLTable(i);
      if (MLQueryEff(t, aNoOrient) && t.NoLigTable == aNoLine && t.NoColTable == col) {
        sum += t.YPlotOrig;
        ++n;
        break;
      }
    }
  return n > 0 ? sum / n : 0;
}

double TModuleLayout::ModulesArea(int32_t aNoOrient) const {
  double a = 0;
  for (int32_t i = 1; i <= NMLTables(); ++i)
    if (MLQueryNum(*MLTable(i), aNoOrient)) a += MLTable(i)->ModulesArea();
  return a;
}

double TModuleLayout::ShadedArea(int32_t aNoOrient) const {
  double a = 0;
  for (int32_t i = 1; i <= NMLTables(); ++i)
    if (MLQueryNum(*MLTable(i), aNoOrient)) a += MLTable(i)->ShadedArea();
  return a;
}

int32_t TModuleLayout::NoOrientAss(int32_t aNoOrient) const {
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (t.NoOrient3D == aNoOrient && t.IsDomeMainOrient()) return t.NoOrientAss();
  }
  return 0;
}

void TModuleLayout::RAZShadeStates() {
  for (int32_t i = 1; i <= NMLTables(); ++i) MLTable(i)->RAZShadeStates();
}

tErrorRec TModuleLayout::UpdateAttrInInvCircuits() {
  tErrorRec rec;
  for (int32_t i = 1; i <= NMLTables(); ++i) rec.KeepFirstError(MLTable(i)->UpdateAttrInInvCircuits());
  return rec;
}

tErrorRec TModuleLayout::UpdateSubArrayPar() {
  tErrorRec rec;
  for (int32_t i = 1; i <= NMLTables(); ++i) rec.KeepFirstError(MLTable(i)->UpdateSubArrayPar());
  return rec;
}

}  // namespace tarvik
