/*
 * Checks the reading of the component databases, from telling an enciphered file by its content to
 * the keys kept for each element. The fixture gives each test its own copy of the database files
 * and points the global paths and pass phrase at it; TearDown puts the globals back and deletes
 * the copy. Read makes a list of one kind and fills it from the CSV file found under
 * RuntimeEnv().DataROPath, so a test that wants other files changes that path before calling it.
 * Elements are then looked up by number, counted from 1.
 */
#include "base/databases/component_db.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/databases/database_list.h"
#include "base/environment/init_var.h"
#include "util/core/cipher.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// Both source folders are plain text and are only read here; files are rewritten or removed in the
// copy under dir_.
const fs::path kFixture = fs::path(TARVIK_TEST_DATA_DIR) / "dbcomp" / "DataRO";
const fs::path kShipped = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO";
constexpr std::string_view kPhrase = "fixture pass phrase";

// Binary mode keeps the "\r\n" line ends and the enciphered bytes as they are. A file that cannot
// be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const fs::path& p, std::string_view data) {
  std::ofstream out(p, std::ios::binary);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// A copy of the fixture databases; the module, inverter and battery databases enciphered as the product stores
// them.
class ComponentDBTest : public ::testing::Test {
 protected:
  // The process number keeps test programs running side by side apart. Tests of one process share
  // the folder name, so leftovers are removed before the copy is made. The globals are saved
  // before the first of them changes, since TearDown returns to these copies.
  void SetUp() override {
    savedEnv_ = RuntimeEnv();
    savedPhrase_ = ReadOnlyDataPassPhrase();
    dir_ = fs::temp_directory_path() / ("tarvik_dbcomp_db_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "DataRO");
    for (const auto& e : fs::directory_iterator(kFixture)) {
      const std::string name = e.path().filename().string();
      std::string data = ReadAll(e.path());
      // The fixture files are plain, so this pass enciphers them: the cipher is its own inverse,
      // and the reader's pass with the same phrase gives the text back.
      if (name == kPVModuleDB || name == kInverterDB || name == kBatteryDB) data = DecipherData(data, kPhrase);
      WriteAll(dir_ / "DataRO" / name, data);
    }
    RuntimeEnv().DataROPath = (dir_ / "DataRO").string() + "/";
    SetObjPVTypeDataRoot((dir_ / "User" / "Tarvik7.0_Data").string() + "/");
    SetReadOnlyDataPassPhrase(kPhrase);
  }
  // The environment is restored as a whole, which also undoes a DataROPath changed inside a test.
  // The data root goes back to empty, not to a saved value.
  void TearDown() override {
    SetReadOnlyDataPassPhrase(savedPhrase_);
    SetObjPVTypeDataRoot("");
    RuntimeEnv() = savedEnv_;
    fs::remove_all(dir_);
  }
  // A failed read does not stop the test here, so callers that follow pointers from SortObject
  // assert the element count first.
  std::unique_ptr<TListeObjetsPV> Read(tObjPVType kind) {
    auto l = std::make_unique<TListeObjetsPV>(nullptr, 0, 0, kind);
    l->MessVide = false;
    l->SetMask();
    EXPECT_EQ(l->SetListeFromCSV(), 0);
    return l;
  }

  TRuntimeEnv savedEnv_;
  std::string savedPhrase_;
  fs::path dir_;
};

TEST_F(ComponentDBTest, EncipheredFilesAreRecognisedFromTheirFirstBytes) {
  EXPECT_TRUE(IsEncipheredDataFile((dir_ / "DataRO" / kPVModuleDB).string()));
  EXPECT_TRUE(IsEncipheredDataFile((dir_ / "DataRO" / kBatteryDB).string()));
  EXPECT_FALSE(IsEncipheredDataFile((dir_ / "DataRO" / "ControllersDB.csv").string()));
  EXPECT_FALSE(IsEncipheredDataFile((kFixture / kPVModuleDB).string()));
  // A file that does not exist counts as plain and raises no error.
  EXPECT_FALSE(IsEncipheredDataFile((dir_ / "missing.csv").string()));
  EXPECT_FALSE(LooksEnciphered(""));
  // The literal is split after the byte order mark because a "7" directly behind \xBF would be
  // taken as a further hex digit of the escape.
  EXPECT_FALSE(LooksEnciphered("\xEF\xBB\xBF" "7.0.0;x\r\n"));
  EXPECT_FALSE(LooksEnciphered("7.0.0"));                 // a short one-line file
  EXPECT_TRUE(LooksEnciphered(std::string(600, 'a')));     // no line end in a full sample
  // A control character is enough to decide, even with a proper line end after it.
  EXPECT_TRUE(LooksEnciphered("7.0\x01;x\r\n"));
  for (const char* name : {"PVModuleDB.csv", "InverterDB.csv", "DCConverters.csv", "BatteriesDB.csv",
                           "ControllersDB.csv", "PumpsDB.csv", "PumpControllersDB.csv"})
    EXPECT_FALSE(IsEncipheredDataFile((kShipped / name).string())) << name << ": our databases are plain text";
}

TEST_F(ComponentDBTest, DatabaseVersionsFromFirstField) {
  const std::string ro = RuntimeEnv().DataROPath;
  EXPECT_EQ(TDatabaseUtility::GetPVModuleDBVersion(ro).ToString(), "7.4.1");  // enciphered
  EXPECT_EQ(TDatabaseUtility::GetInverterDBVersion(ro).ToString(), "7.3.0");
  EXPECT_EQ(TDatabaseUtility::GetBatteryDBVersion(ro).ToString(), "7.2.5");
  // Plain files are read as they are.
  const std::string plain = kFixture.string() + "/";
  EXPECT_EQ(TDatabaseUtility::GetPVModuleDBVersion(plain).ToString(), "7.4.1");
  EXPECT_EQ(TDatabaseUtility::GetBatteryDBVersion(kShipped.string() + "/").ToString(), "7.0.0");
  // A line without ";" is the version itself; a missing file the zero version.
  WriteAll(dir_ / "DataRO" / "InverterDB.csv", "6.8.2\r\nheader\r\n");
  // The file just written is plain while the pass phrase is still set: the content decides whether
  // it is deciphered, not its name.
  EXPECT_EQ(TDatabaseUtility::GetInverterDBVersion(ro).ToString(), "6.8.2");
  fs::remove(dir_ / "DataRO" / kBatteryDB);
  const TVersion zero = TDatabaseUtility::GetBatteryDBVersion(ro);
  // Equals compares three parts; the fourth, Build, is checked apart.
  EXPECT_TRUE(zero.Equals(0, 0, 0));
  EXPECT_EQ(zero.Build, 0);
  // The settings put them beside the versions of their last fills for the log.
  TInitVar prefs;
  // The text expected below depends on the steps above: 6.8.2 comes from the rewritten inverter
  // file, 0.0.0 from the removed battery file. Just the module fill is set here, so the two other
  // last fills print as 0.0.0.
  prefs.ModulesBDVersion = TVersion(7, 4, 0);
  EXPECT_EQ(prefs.DatabaseVersionsText(ro),
            "PV modules 7.4.1 (last fill 7.4.0), inverters 6.8.2 (last fill 0.0.0), batteries 0.0.0 (last fill 0.0.0)");
}

TEST_F(ComponentDBTest, ModuleLines) {
  auto l = Read(pvModule);
  EXPECT_EQ(l->fCSVBDVersion.ToString(), "7.4.1");
  ASSERT_EQ(l->fNObjCSV, 4);  // the "Tarvik" line and the "pv_" line give no element
  const TSortObject* a = l->SortObject(1);
  EXPECT_EQ(a->Manuf, "Alpha");
  // An element taken from a database line is named without a file extension.
  EXPECT_EQ(l->GetNomFByFileNo(1), "Alpha_A300");
  EXPECT_EQ(a->YearBeg, 2010);
  EXPECT_EQ(a->YearEnd, 2016);
  EXPECT_DOUBLE_EQ(a->PNom, 300);
  EXPECT_DOUBLE_EQ(a->VNom, 40);
  EXPECT_EQ(a->Technol, mtSiPoly);
  EXPECT_EQ(a->SandiaMod, "Alpha A300");
  EXPECT_TRUE(a->StatusBit(kSortSandiaLine));
  EXPECT_TRUE(a->IsOriginalDB() && a->IsDataRO());
  const TSortObject* b = l->SortObject(2);
  EXPECT_TRUE(b->StatusBit(kSortHighVoltage));
  EXPECT_TRUE(b->StatusBit(kSortModuleFlag23));
  // The first element shows that neither flag is simply set on every line.
  EXPECT_FALSE(a->StatusBit(kSortHighVoltage) || a->StatusBit(kSortModuleFlag23));
  EXPECT_EQ(l->SortObject(3)->Manuf, "Generic");  // trimmed
  EXPECT_TRUE(l->SortObject(4)->StatusBit(kSortOptimizerMod));
}

TEST_F(ComponentDBTest, InverterAndConverterLines) {
  auto inv = Read(pvGInverter);
  ASSERT_EQ(inv->fNObjCSV, 3);
  const TSortObject* s5 = inv->SortObject(1);
  EXPECT_DOUBLE_EQ(s5->PNom, 5);
  EXPECT_EQ(s5->FreqStr, "50 Hz");
  EXPECT_DOUBLE_EQ(s5->VNom, 360);
  EXPECT_DOUBLE_EQ(s5->Vmin, 150);
  EXPECT_DOUBLE_EQ(s5->Vmax, 800);
  EXPECT_EQ(s5->ModeOper, cvMPPT);
  EXPECT_EQ(s5->Transfo, itWithout);
  EXPECT_EQ(inv->SortObject(2)->Transfo, itLFTransfo);
  EXPECT_EQ(inv->SortObject(3)->ModeOper, cvDCDC);

  auto dcc = Read(pvDCConverter);
  ASSERT_EQ(dcc->fNObjCSV, 3);
  EXPECT_EQ(dcc->SortObject(1)->OptimizType, opHuawei);  // the later maker in the match order wins
  EXPECT_EQ(dcc->SortObject(2)->OptimizType, opSolarEdge);
  EXPECT_EQ(dcc->SortObject(3)->OptimizType, opMaxim);
  EXPECT_DOUBLE_EQ(dcc->SortObject(2)->PNom, 450);
}

TEST_F(ComponentDBTest, BatteryAndControllerLines) {
  auto bat = Read(pvBattery);
  ASSERT_EQ(bat->fNObjCSV, 7);
  const TSortObject* lfp = bat->SortObject(1);
  EXPECT_EQ(lfp->BattTechnol, btLi_LFP);
  // 51.2 V agrees with the 16 cells in series checked next, at 3.2 V each.
  EXPECT_DOUBLE_EQ(lfp->VNom, 51.2);
  EXPECT_EQ(lfp->NCellSerie, 16);
  EXPECT_DOUBLE_EQ(lfp->CapaNom, 100);
  EXPECT_DOUBLE_EQ(bat->SortObject(2)->CapaNom, 100);    // C10 0: the C100 capacity 142 / 1.42
  EXPECT_DOUBLE_EQ(bat->SortObject(3)->CapaNom, -9999);  // undefined stays undefined
  EXPECT_EQ(bat->SortObject(4)->BattTechnol, btNiCd_Open_Plates);

  auto reg = Read(pvRegulator);
  ASSERT_EQ(reg->fNObjCSV, 3);
  const TSortObject* pwm = reg->SortObject(1);
  EXPECT_EQ(pwm->RegTechnol, rtSerTrans);
  EXPECT_DOUBLE_EQ(pwm->Vmin, 12);
  EXPECT_DOUBLE_EQ(pwm->Vmax, 0);  // field 13 "no": no second voltage
  EXPECT_DOUBLE_EQ(pwm->IMax, 20);
  EXPECT_DOUBLE_EQ(pwm->IMaxOut, 15);
  EXPECT_TRUE(pwm->ControlsLABattery);
  EXPECT_FALSE(pwm->ControlsLIBattery);
  const TSortObject* mppt = reg->SortObject(2);
  EXPECT_DOUBLE_EQ(mppt->Vmax, 24);
  EXPECT_DOUBLE_EQ(mppt->PNom, 3.2);  // converter power of an MPPT controller
  // The PWM controller has no converter whose power could be taken, so its power stays 0.
  EXPECT_DOUBLE_EQ(pwm->PNom, 0);
}

TEST_F(ComponentDBTest, PumpRecordsAndPumpControllers) {
  auto pmp = Read(pvPump);
  ASSERT_EQ(pmp->fNObjCSV, 2);
  const TSortObject* surf = pmp->SortObject(1);
  EXPECT_EQ(surf->PumpLayout, plSurface);
  EXPECT_EQ(surf->MotorType, mtDCBrushless);
  // Heads are stored scaled by 0.0981: 5 gives 0.4905 and 25 gives 2.4525. The tolerance absorbs
  // the rounding of the product.
  EXPECT_NEAR(surf->HeadMin, 5 * 0.0981, 1e-12);
  EXPECT_NEAR(surf->HeadMax, 25 * 0.0981, 1e-12);
  EXPECT_DOUBLE_EQ(surf->PNom, 300);
  // Only an "END" field closes a record: the word "LEGEND" on the second line does not.
  EXPECT_NE(pmp->ObjectStr(1).find("PMP3_;;;curve 3;END"), std::string::npos);
  // The last record lacks "END": it runs to the end of the file.
  EXPECT_TRUE(pmp->ObjectStr(2).ends_with(";PMP2_;;;no end mark"));
  EXPECT_EQ(pmp->SortObject(2)->PumpType, ptPosDisp);

  auto rlp = Read(pvRegulPumping);
  ASSERT_EQ(rlp->fNObjCSV, 2);
  EXPECT_EQ(rlp->SortObject(1)->TypeRegulPmp, rpDirectCpl);
  EXPECT_DOUBLE_EQ(rlp->SortObject(1)->PNom, 0.5);  // no converter power: the pump power
  EXPECT_DOUBLE_EQ(rlp->SortObject(2)->PNom, 2.0);
}

TEST_F(ComponentDBTest, ShippedPlainDatabasesGiveTheirComponents) {
  // This replaces the folder chosen in SetUp, and Read looks there from now on; TearDown restores
  // the saved environment.
  RuntimeEnv().DataROPath = kShipped.string() + "/";
  // The first entry names std::pair and so fixes the type; the braces after it are converted to
  // that type.
  for (auto [kind, n] : {std::pair{pvDCConverter, 3}, {pvRegulator, 6}, {pvPump, 2}, {pvRegulPumping, 13}}) {
    auto l = Read(kind);
    EXPECT_EQ(l->fNObjCSV, n) << ObjPVTypeToStr(kind);
  }
}

// The module, inverter and battery databases we ship are plain text: the list reader must recognise them and
// not decipher them into noise.
TEST_F(ComponentDBTest, ShippedPlainEncipherableKindsAreRead) {
  // The pass phrase from SetUp is still in force, so a plain file wrongly taken for an enciphered
  // one would really be deciphered and the counts below would fail.
  RuntimeEnv().DataROPath = kShipped.string() + "/";
  EXPECT_EQ(Read(pvModule)->fNObjCSV, 5);
  EXPECT_EQ(Read(pvGInverter)->fNObjCSV, 4);
  EXPECT_EQ(Read(pvBattery)->fNObjCSV, 5);
}

}  // namespace
}  // namespace tarvik
