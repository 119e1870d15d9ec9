// The nominal values of a system's battery pack describe the pack its hourly voltages come from, whatever unit
// the battery file describes: single cells, modules, or a file of cells that also states a string of them; the
// universal battery, read with its variant or by the run, gives the pack its system asks for.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "components/storage/battery.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/variant_source.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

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

// A run that reads a stand-alone system's universal battery itself builds the pack the system asks for: 48 V and
// 400 Ah of 1.2 V NiCd cells are 40 cells in series in one string, not the database's single 200 Ah cell.
TEST(BatteryPackValues, TheRunsLoaderBuildsTheUniversalPack) {
  TVCalcul v(nullptr);
  TSysteme& sys = *v.Systeme;
  sys.SystemType = stBattery;
  sys.NomFBattery = "Universal_NiCd_200";
  sys.BattVoltage_Syst = 48;
  sys.BattCapacity_Syst = 400;
  sys.NBattSerie = 24;
  // The universal battery is a line of the shipped battery database.
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  const tErrorRec read = ReadStandAloneComponents(v, nullptr, stBattery, "");
  RuntimeEnv() = saved;
  ASSERT_FALSE(read.HasFatalError());
  ASSERT_TRUE(sys.usesUniversalBattery());
  EXPECT_EQ(sys.NBattSerie, 40);
  EXPECT_EQ(sys.NBattParall, 1);
  EXPECT_NEAR(sys.VNomBatt(), 48.0, 1e-9);
  EXPECT_NEAR(sys.CNomBatt(), 400.0, 1e-9);
}

// A stand-alone variant with the universal battery, read from its file, builds the pack it asks for, as the run's
// loader does: 48 V and 400 Ah of 1.2 V NiCd cells, not the database's single cell in the counts the file last
// held (24 in series: 28.8 V).
TEST(BatteryPackValues, AVariantReadBuildsTheUniversalPack) {
  std::ifstream in(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Projects/Greensboro_StandAlone.VC0",
                   std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string from = "BatteryFile=Tarvik_DemoOPzS2V500Ah.BTR";
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, from.size(),
               "BatteryFile=Universal_NiCd_200\r\n    BattVoltage_Syst=48.00\r\n    BattCapacity_Syst=400.0");
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  TVCalcul v(std::make_shared<TProjet>(false));
  auto stream = TDOSStr::FromString(text);
  const tErrorRec read = v.Read(*stream);
  RuntimeEnv() = saved;
  ASSERT_TRUE(read.HasNoFatalError());
  const TSysteme& sys = *v.Systeme;
  ASSERT_TRUE(sys.usesUniversalBattery());
  EXPECT_EQ(sys.NBattSerie, 40);
  EXPECT_EQ(sys.NBattParall, 1);
  EXPECT_NEAR(sys.VNomBatt(), 48.0, 1e-9);
  EXPECT_NEAR(sys.CNomBatt(), 400.0, 1e-9);
  // Its block keeps a weight, without which the battery's own check refuses it.
  const auto* block = dynamic_cast<const TBattery*>(sys.Batterie.get());
  ASSERT_TRUE(block != nullptr && block->Commercial != nullptr);
  EXPECT_GT(block->Commercial->Weight, 0.0);
}

}  // namespace
}  // namespace tarvik
