// The demonstration batteries, controller and generator shipped in the data folder: a generator of the files
// (writes only when TARVIK_WRITE_DEMO_FILES is set) and the check that the shipped files read, pass their checks
// and write back to the same text.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/environment/app_version.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// Both tests build their paths from this folder, so a rewrite and the later check work on the same
// files under TARVIK_SOURCE_DATA_DIR.
const fs::path kDemo = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo";

// Serialises into an in-memory TDOSStr opened for creation, so no file on disk is touched. T needs
// a Write that accepts the stream.
template <class T>
std::string WriteText(T& obj) {
  auto s = TDOSStr::FromString({}, dosCreate);
  obj.Write(*s);
  return s->Text();
}

void Name(TObjPV& o, TCommercial& c, const char* manuf, const char* model, const char* source) {
  c.Manufacturer = manuf;
  c.Model = model;
  c.DataSource = source;
  c.YearBeg = "2020";
  o.Comment = std::string(manuf) + " " + model;
}

TEST(StorageDemo, WriteDemoFiles) {
  // Only the variable's presence counts: even an empty value or "0" turns writing on.
  if (std::getenv("TARVIK_WRITE_DEMO_FILES") == nullptr) GTEST_SKIP() << "set TARVIK_WRITE_DEMO_FILES to write them";
  const TVersion saved = RuntimeVersion();
  // The files are written under kAppVersion, whatever version the test process was running with.
  SetRuntimeVersion(kAppVersion);
  fs::create_directories(kDemo / "Batteries");
  fs::create_directories(kDemo / "Regulators");
  fs::create_directories(kDemo / "Gensets");
  {
    // A 2 V tubular cell of 500 Ah (C10), 24 of them make a 48 V string.
    TBattery b;
    b.BattTechnol = btPb_Open_Tub;
    // Applied after the technology is chosen and before the cell's own figures, so the assignments
    // below have the last word over the defaults.
    b.SetDefaultParameters(0);
    b.CapNomC10 = 500;
    b.ResInterne = b.ValDefault(bpResInterne);
    b.ISelfDischRef = b.ValDefault(bpISelfDisch);
    b.NBlockSerie = 24;
    b.Commercial->Weight = 36;
    Name(b, *b.Commercial, "Tarvik", "Demo OPzS 2V 500Ah", "Made-up demonstration values");
    b.NomF = b.NomFDefault();
    // The folder is passed as a string with its trailing slash added by hand, since path::string()
    // gives none here. An empty returned record means success.
    ASSERT_TRUE(b.WriteObj(b.NomF, (kDemo / "Batteries").string() + "/").IsEmpty());
  }
  {
    // A 51.2 V module of 16 LFP cells of 100 Ah.
    TBattery b;
    b.BattTechnol = btLi_LFP;
    b.SetDefaultParameters(0);
    b.Category = bcBatteryModule;
    // 51.2 V over 16 cells in series is 3.2 V per cell.
    b.NCellSerie = 16;
    b.CapNomC10 = 100;
    b.ResInterne = b.ValDefault(bpResInterne);
    b.ISelfDischRef = 0.002;
    // Half the 100 Ah capacity per hour, so a full charge or discharge at this limit takes about
    // two hours.
    b.IMaxCharge = b.IMaxDischarge = 50;
    b.ResCorrAmpl = b.ValDefault(bpResIntAcoeff);
    b.Commercial->Weight = 48;
    Name(b, *b.Commercial, "Tarvik", "Demo LFP 51.2V 100Ah", "Made-up demonstration values");
    b.NomF = b.NomFDefault();
    ASSERT_TRUE(b.WriteObj(b.NomF, (kDemo / "Batteries").string() + "/").IsEmpty());
  }
  {
    TSAController c;
    c.RegTechnol = rtSerTrans;
    c.RegDisplay = rdLCD;
    c.SetBit(kRegBitLoadControl, true);
    c.SetBit(kRegBitLABattery, true);
    c.SetBit(kRegBitBackUpControl, true);  // starts a back-up genset
    // Matches the 48 V string of 24 two-volt cells written above.
    c.VNomAssocBatt[0] = 48;
    c.VNomAssocBatt[1] = 0;
    c.IMax_ChargeSpec = 60;
    c.IMax_DischSpec = 60;
    c.IMax_BackUpSpec = 60;
    c.SelfCurrentCh = 0.02;
    c.SelfCurrentN = 0.01;
    Name(c, *c.Commercial, "Tarvik", "Demo PWM 48V 60A", "Made-up demonstration values");
    c.NomF = c.NomFDefault();
    ASSERT_TRUE(c.WriteObj(c.NomF, (kDemo / "Regulators").string() + "/").IsEmpty());
  }
  {
    TGenerator g;
    g.PNomGen = 3;
    g.CFuelHor = 1.1;
    Name(g, *g.Commercial, "Tarvik", "Demo genset 3kW", "Made-up demonstration values");
    // A fixed name instead of NomFDefault(), because the reading test opens the generator by
    // exactly this name.
    g.NomF = "Tarvik_DemoGenset3kW.GEN";
    ASSERT_TRUE(g.WriteObj(g.NomF, (kDemo / "Gensets").string() + "/").IsEmpty());
  }
  SetRuntimeVersion(saved);
}

TEST(StorageDemo, BundledFilesReadAndPassTheirChecks) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(kDemo / "Batteries")) {
    // The comparison is case-sensitive, so a file ending in ".btr" would be passed over and not
    // counted.
    if (e.path().extension() != ".BTR") continue;
    TBattery b;
    ASSERT_EQ(b.ReadObjet(e.path().string()), 0) << e.path();
    EXPECT_GT(b.CapNomC10, 0) << e.path();
    const tErrorRec rec = b.VerifBattery({}, ecNone);
    EXPECT_FALSE(rec.HasErrorOrWarning()) << e.path() << ": " << rec.EMessage;
    TBattery again;
    auto s = TDOSStr::FromString(WriteText(b));
    ASSERT_FALSE(again.Read(*s).HasErrorOrWarning());
    // The copy is read from text, not from a named file, so it is given the same name before the
    // comparison; IsEqual returns 0 when nothing differs.
    again.NomF = b.NomF;
    EXPECT_EQ(again.IsEqual(b), 0u) << e.path();
    ++n;
  }
  // Guards against an empty folder, where the loop would check nothing and still pass. Further
  // batteries may be added freely.
  EXPECT_GE(n, 2);
  int nc = 0;
  for (const auto& e : fs::directory_iterator(kDemo / "Regulators")) {
    if (e.path().extension() != ".RLT") continue;
    TSAController c;
    ASSERT_EQ(c.ReadObjet(e.path().string()), 0) << e.path();
    // Checked without an associated battery, hence the nullptr.
    EXPECT_EQ(c.VerifController({}, ecNone, nullptr, false, 0, 0, 0, 0, 0).ErrCode, ecNone) << e.path();
    ++nc;
  }
  EXPECT_GE(nc, 1);
  TGenerator g;
  EXPECT_EQ(g.ReadObjet((kDemo / "Gensets" / "Tarvik_DemoGenset3kW.GEN").string()), 0);
  EXPECT_NEAR(g.PNomGen, 3, 1e-9);
}

}  // namespace
}  // namespace tarvik
