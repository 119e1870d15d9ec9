/*
 * Builds older database files byte by byte and checks that the sort keys read from them reach the
 * right fields. Most tests call the reader directly through Read; the last two install it with
 * RegisterLegacyKeysReader and go through ReadFromFile on a temporary file. The binary records
 * have fixed offsets, so the filler counts matter as much as the values. The installed reader and
 * the class factories are process-wide, so the tests that change them put them back or clear them.
 */
#include "base/objects/legacy_keys.h"
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/objects/obj_pv.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_string.h"

namespace tarvik {
namespace {

// Six-byte reals, hand-encoded: exponent byte (bias 129), mantissa bytes low first, sign in the top bit of the last.
const std::string kReal100("\x87\x00\x00\x00\x00\x48", 6);  // 1.5625 * 2^6
// 0x88 is 136, so the power is 136 - 129 = 7, and 0x66 is 102, so the mantissa is 1 + 102/128 =
// 1.796875. The explicit length 6 is needed because a zero byte would otherwise end the string.
const std::string kReal230("\x88\x00\x00\x00\x00\x66", 6);  // 1.796875 * 2^7
const std::string kReal48("\x86\x00\x00\x00\x00\x40", 6);   // 1.5 * 2^5
const std::string kReal12("\x84\x00\x00\x00\x00\x40", 6);   // 1.5 * 2^3

// The kind must be set before reading, as the first line of the file is checked against it.
void Init(TSortObject& k, tObjPVType kind) {
  k.ObjPVType = kind;
  k.SetStatusBit(kSortTagsRead);
}

// The first line is handed over as already read, so the stream starts at the version line. The
// rest may hold raw binary, zero bytes included.
tErrorRec Read(TSortObject& k, const std::string& first, const std::string& rest) {
  auto s = TDOSStr::FromBytes(rest);
  return ReadLegacySortKeys(k, *s, first, "x.PAN");
}

TEST(LegacyKeysTest, HeaderChecks) {
  TSortObject k;
  Init(k, pvModule);
  EXPECT_EQ(Read(k, "pvMeteo;Geneva", "").ErrCode, efIOE_UnexpectedPVObject);
  EXPECT_EQ(Read(k, "x", "").ErrCode, efIOE_UnrecognizedPVObject);
  // 1222 is the inverter code: not a module.
  EXPECT_EQ(Read(k, std::string("\xC6\x04", 2) + "Comment", "").ErrCode, efIOE_UnexpectedPVObject);
  TSortObject inv;
  Init(inv, pvGInverter);
  // The code is stored low byte first, C6 04 for 0x04C6 = 1222, and the comment follows it with no
  // separator. Its commas split it into Manuf, Model and Source.
  EXPECT_FALSE(Read(inv, std::string("\xC6\x04", 2) + "Acme,Inv 5k,Maker 2001", "Version=3.00;C=$1F;2001;2003\r\n")
                   .HasErrorOrWarning());
  EXPECT_EQ(inv.Manuf, "Acme");
  EXPECT_EQ(inv.Model, "Inv 5k");
  EXPECT_EQ(inv.Source, "Maker 2001");
  EXPECT_EQ(inv.Comment, "Acme\tInv 5k\tMaker 2001");  // the list's label shows the fields apart
  EXPECT_EQ(inv.fCalcul, 0x1Fu);
  EXPECT_EQ(inv.YearBeg, 2001);
  EXPECT_EQ(inv.YearEnd, 2003);
  // The version line gives the keys their version too ("3.00" is 3.0.0; "3.41" is 3.4.1).
  EXPECT_EQ(inv.GetVersion().ToString(), TVersion(3, 0, 0).ToString());
  TSortObject mod;
  Init(mod, pvModule);
  Read(mod, "pvModule;A,B,C", "Version=3.41;C=0;0;0\r\n");
  EXPECT_EQ(mod.GetVersion().ToString(), TVersion(3, 4, 1).ToString());
}

TEST(LegacyKeysTest, TabCommentKeepsCommas) {
  TSortObject k;
  Init(k, pvModule);
  // Once the comment contains tabs, only they separate the fields, so the comma stays inside the
  // maker's name.
  EXPECT_FALSE(Read(k, "pvModule;A, B\tM1\tS", "").HasErrorOrWarning());
  EXPECT_EQ(k.Manuf, "A, B");
  EXPECT_EQ(k.Model, "M1");
  EXPECT_EQ(k.Source, "S");
}

TEST(LegacyKeysTest, OldModuleTechnologyLimitedTo12) {
  TSortObject k;
  Init(k, pvModule);
  std::string rest = "Version=3.39;C=0;0;0\r\n";
  // The record is a four-byte technology, the nominal power, 72 bytes passed over and the nominal
  // voltage. 0x0F is 15, above the limit of 12, and gives mtNotSpec without disturbing the reals
  // after it.
  rest += std::string("\x0F\x00\x00\x00", 4) + kReal100 + std::string(72, '\0') + kReal48;
  EXPECT_FALSE(Read(k, "pvModule;A,B,C", rest).HasErrorOrWarning());
  EXPECT_EQ(k.Technol, mtNotSpec);
  EXPECT_DOUBLE_EQ(k.PNom, 100.0);
  EXPECT_DOUBLE_EQ(k.VNom, 48.0);
}

TEST(LegacyKeysTest, InverterDcDcReadsVNomAfterSevenReals) {
  // Both modes read the same layout; only mode 2 takes VNom from the last real, and mode 1 leaves
  // it at 0.
  for (int mode : {1, 2}) {
    TSortObject k;
  Init(k, pvGInverter);
    std::string rest = "Version=6.00;C=0;0;0\r\n";
    // The mode byte sits at offset 79 and the reals start at 83, so a change in either filler
    // shifts every value after it.
    rest += std::string(79, '\0') + std::string(1, static_cast<char>(mode)) + std::string(3, '\0');
    rest += kReal100 + kReal100 + kReal48 + kReal230;
    // The seven skipped reals are 12 and the wanted one is 230, so skipping one too few would show
    // up as 12 in VNom.
    for (int i = 0; i < 7; ++i) rest += kReal12;
    rest += kReal230;
    EXPECT_FALSE(Read(k, "pvGInverter;A", rest).HasErrorOrWarning());
    EXPECT_DOUBLE_EQ(k.PNom, 100.0);
    EXPECT_DOUBLE_EQ(k.Vmin, 48.0);
    EXPECT_DOUBLE_EQ(k.Vmax, 230.0);
    EXPECT_DOUBLE_EQ(k.VNom, mode == 2 ? 230.0 : 0.0) << mode;
  }
}

TEST(LegacyKeysTest, OldRegulatorTechnologyAndVmaxFlag) {
  TSortObject k;
  Init(k, pvRegulator);
  std::string rest = "Version=3.40;C=0;0;0\r\n";
  // Six bytes are passed over, then come the technology and four reals. The second real, 48, does
  // not reach Vmax, which stays 0, but it must still be consumed for IMax and IMaxOut to get 100
  // and 230.
  rest += std::string(6, '\0') + std::string("\x10\x00\x00\x00", 4) + kReal12 + kReal48 + kReal100 + kReal230;
  EXPECT_FALSE(Read(k, "pvRegulator;A", rest).HasErrorOrWarning());
  EXPECT_EQ(k.RegTechnol, rtDCDC_Conv);
  EXPECT_DOUBLE_EQ(k.Vmin, 12.0);
  EXPECT_DOUBLE_EQ(k.Vmax, 0.0);
  EXPECT_DOUBLE_EQ(k.IMax, 100.0);
  EXPECT_DOUBLE_EQ(k.IMaxOut, 230.0);
  EXPECT_TRUE(k.ControlsLABattery);
}

TEST(LegacyKeysTest, BatteryAndAddressRecords) {
  TSortObject b;
  Init(b, pvBattery);
  std::string rest = "Version=3.00;C=0;0;0\r\n";
  // The cell count 0x0C, 12, stands at offset 3, and the capacity and voltage follow from offset
  // 5. The length is explicit because the string begins with zero bytes.
  rest += std::string("\0\0\0\x0C\x00", 5) + kReal100 + kReal12;
  EXPECT_FALSE(Read(b, "pvBattery;X", rest).HasErrorOrWarning());
  EXPECT_EQ(b.NCellSerie, 12);
  EXPECT_DOUBLE_EQ(b.CapaNom, 100.0);
  EXPECT_DOUBLE_EQ(b.VNom, 12.0);

  TSortObject a;
  Init(a, pvAddress);
  // Model comes from the fourth line after the version line and Source from the ninth, both with
  // their semicolons removed; Manuf is the first part of the comment.
  EXPECT_FALSE(Read(a, "pvAddress;Acme;x", "Version=3.00;C=0;0;0\r\n1\r\n2\r\n3\r\nMr;X\r\n5\r\n6\r\n7\r\n8\r\nweb;site\r\n")
                   .HasErrorOrWarning());
  EXPECT_EQ(a.Manuf, "Acme");
  EXPECT_EQ(a.Model, "MrX");
  EXPECT_EQ(a.Source, "website");
}

TEST(LegacyKeysTest, InstalledReaderServesReadFromFile) {
  RegisterLegacyKeysReader();
  // The process id in the name keeps test runs going on at the same time from sharing the file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("legacykeys_test_old_" + std::to_string(::getpid()) + ".PAN");
  {
    std::ofstream out(file, std::ios::binary);
    out << "pvModule;Acme,M 100,Lab\r\nVersion=3.39;C=$3;1999;2000\r\n";
    out << std::string("\x02\x00\x00\x00", 4) << kReal100 << std::string(72, '\0') << kReal48;
  }
  TSortObject k;
  // Only the kind is set here, without Init: ReadFromFile has to find its own way to the installed
  // reader.
  k.ObjPVType = pvModule;
  const tErrorRec r = k.ReadFromFile(file.string());
  EXPECT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
  EXPECT_EQ(k.Manuf, "Acme");
  EXPECT_EQ(k.Model, "M 100");
  EXPECT_EQ(k.Technol, mtSiPoly);
  EXPECT_DOUBLE_EQ(k.PNom, 100.0);
  std::filesystem::remove(file);
  SetSortObjectLegacyReader(nullptr);  // other suites rely on the default behaviour
}

// An older site file: "pvSite;comment", the version line, then (in this stand-in class) the country on one line.
class TOldSite : public TObjPV {
 public:
  TOldSite() : TObjPV(pvSite) { InitInst(); }
  void SetTagList(int options) override {
    TObjPV::SetTagList(options);
    TagList->AddNew<TTagString>("Country", &Country, TagList->NSPIndent);
  }
  tErrorRec ReadLegacyBody(TDOSStr& stream) override {
    Country = stream.ReadLn();
    // Notes the logging state in force while the body is being read, which the test can't observe
    // from outside.
    ReadLogged = LogReadEnable;
    return {};
  }
  void SetHeaderOnlyReading() override { HeaderOnly = true; }
  std::string Country;
  // Static because the object made by the factory is out of the test's reach. Both flags start at
  // the value the test does not expect, so a call that never happens makes it fail.
  inline static bool ReadLogged = true;
  inline static bool HeaderOnly = false;
};

TEST(LegacyKeysTest, OldSiteIsReadThroughItsOwnClass) {
  RegisterLegacyKeysReader();
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("legacykeys_test_old_" + std::to_string(::getpid()) + ".SIT");
  {
    std::ofstream out(file, std::ios::binary);
    out << "pvSite;Old village\r\nVersion=3.39;C=$0;0;0\r\nFrance\r\n";
  }
  // The same file is read twice, first with no class for pvSite and then with TOldSite, so the
  // former factory is saved and put back at the end.
  const TObjPVFactory saved = RegisteredObjPVClass(pvSite);
  RegisterObjPVClass(pvSite, nullptr);
  TSortObject k;
  k.ObjPVType = pvSite;
  // Without the site class the file cannot be read.
  k.ReadFromFile(file.string());
  EXPECT_TRUE(k.StatusBit(kSortReadFailed));

  RegisterObjPVClass(pvSite, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TOldSite>(); });
  TSortObject k2;
  k2.ObjPVType = pvSite;
  const tErrorRec r = k2.ReadFromFile(file.string());
  EXPECT_FALSE(r.HasFatalError()) << r.EMessage;
  EXPECT_FALSE(k2.StatusBit(kSortReadFailed));
  EXPECT_TRUE(k2.IsUserData());
  EXPECT_EQ(k2.Comment, "Old village");
  // The country comes from the line read by ReadLegacyBody and ends up in Pays of the sort object.
  EXPECT_EQ(k2.Pays, "France");
  EXPECT_EQ(k2.GetVersion().ToString(), "3.3.9");
  // Filling a list logs no read of its own and asks for the header alone.
  EXPECT_FALSE(TOldSite::ReadLogged);
  EXPECT_TRUE(TOldSite::HeaderOnly);
  RegisterObjPVClass(pvSite, saved);
  std::filesystem::remove(file);
  SetSortObjectLegacyReader(nullptr);
}

}  // namespace
}  // namespace tarvik
