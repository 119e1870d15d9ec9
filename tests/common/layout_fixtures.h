#pragma once
// Shared fixtures of the module layout's tests: the demo 330 Wp module (60 cells, 3 bypass diodes,
// 1.675 x 0.996 m) with a crystalline cell's reverse coefficient, and the tables of it the tests shade.
#include <string>

#include "common/test_paths.h"
#include "components/pv_module/pv_module.h"
#include "geometry/polygons.h"
#include "project/modulelayout/ml_table.h"

namespace tarvik::testing_layout {

// False when the module file cannot be read.
inline bool LoadDemo330Module(TPVModule& m) {
  if (m.ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo330M.pan") != 0)
    return false;
  m.BRev = 12.6;
  return true;
}

// One row of ten modules in the given orientation, 2 cm apart.
inline void FillRowOfTen(TMLTable& t, tModuleOrient aOrient) {
  t.ModLength = 1.675;
  t.ModWidth = 0.996;
  t.ModOrient = aOrient;
  t.ModSpacingX = t.ModSpacingY = 0.02;
  t.MainWidth = 10 * (t.ModWidthInTable() + 0.02) - 0.02;
  t.MainHeight = t.ModHeightInTable();
  t.FillModules();
}

// Five rows of twenty modules: 100 modules.
inline void FillBlockOfHundred(TMLTable& t) {
  t.ModLength = 1.675;
  t.ModWidth = 0.996;
  t.MainWidth = 20 * 1.695;
  t.MainHeight = 5 * 1.016;
  t.FillModules();
}

// A shade over the block's bottom, its top edge rising from 0.9 to 1.4 m across the table.
inline TPoly2D BlockShade() {
  TPoly2D s(4);
  s.AddXY(-1, -1);
  s.AddXY(40, -1);
  s.AddXY(40, 1.4);
  s.AddXY(-1, 0.9);
  return s;
}

}  // namespace tarvik::testing_layout
