// The nominal values of a system's battery pack describe the pack its hourly voltages come from, whatever unit
// the battery file describes: single cells, modules, or a file of cells that also states a string of them.
#include <gtest/gtest.h>

#include <memory>

#include "components/storage/battery.h"
#include "project/system/system.h"

namespace tarvik {
namespace {

TEST(BatteryPackValues, NominalValuesMatchTheHourlyPack) {
  struct Case {
    const char* what;
    TBattCategory category;
    int cellSerie, blockSerie;
    double vCell, capC10;
    int nSerie, nParall;
    double vNom;   // V, hand figure: cells in series of the pack x cell voltage
    int nElem;     // cells in series of the pack
    double cNom;   // Ah
  };
  const Case cases[] = {
      // 24 single 2 V cells of 500 Ah: 48 V, 500 Ah.
      {"cells", bcElement, 1, 1, 2.0, 500, 24, 1, 48, 24, 500},
      // The same cell in a file that also states a string of 24: the system's 24 in series are those cells, not
      // 24 strings of 24 (1152 V).
      {"cell file stating a string", bcElement, 1, 24, 2.0, 500, 24, 1, 48, 24, 500},
      // Four 12 V modules of 100 Ah, two strings: 48 V, 200 Ah.
      {"modules", bcBatteryModule, 6, 1, 2.0, 100, 4, 2, 48, 24, 200},
  };
  for (const Case& c : cases) {
    TSysteme sys;
    sys.SystemType = stBattery;
    auto b = std::make_unique<TBattery>();
    b->BattTechnol = btPb_Open_Tub;
    b->SetDefaultParameters(0);
    b->Category = c.category;
    b->NCellSerie = c.cellSerie;
    b->NBlockSerie = c.blockSerie;
    b->VNomCell = c.vCell;
    b->CapNomC10 = c.capC10;
    sys.Batterie = std::move(b);
    sys.NomFBattery = "Pack.BTR";
    sys.NBattSerie = static_cast<int16_t>(c.nSerie);
    sys.NBattParall = static_cast<int16_t>(c.nParall);
    ASSERT_NE(sys.BatteryModel(), nullptr) << c.what;
    EXPECT_DOUBLE_EQ(sys.VNomBatt(), c.vNom) << c.what;
    EXPECT_EQ(sys.NBattElem(), c.nElem) << c.what;
    EXPECT_DOUBLE_EQ(sys.CNomBatt(), c.cNom) << c.what;
    // At rest and half charged a lead-acid pack sits near 2.0 to 2.1 V per cell.
    double ieff = 0, dvg = 0, ig = 0;
    const double v = sys.VBatteries(0.0, 20.0, 0.5, ieff, dvg, ig);
    EXPECT_GT(v / sys.VNomBatt(), 0.95) << c.what;
    EXPECT_LT(v / sys.VNomBatt(), 1.1) << c.what;
  }
}

}  // namespace
}  // namespace tarvik
