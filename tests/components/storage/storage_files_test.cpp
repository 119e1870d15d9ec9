// The stored forms of the battery (".BTR": tagged and the older layout B built byte by byte), the controller
// (".RLT") and the back-up generator (".GEN"), their copies and comparisons, and the database lines of batteries
// and controllers with the values they lose on the way.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "components/converters/converter.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "base/environment/app_version.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/version_number.h"
#include "util/files/dos_str.h"
#include "util/text/separated_fields.h"

namespace tarvik {
namespace {

template <class T>
std::string WriteToText(T& obj) {
  auto s = TDOSStr::FromString({}, dosCreate);
  obj.Write(*s);
  return s->Text();
}

template <class T>
tErrorRec ReadFromText(T& obj, const std::string& text) {
  auto s = TDOSStr::FromString(text);
  return obj.Read(*s);
}

bool Has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

// Files carry the version of this build, as the program writes them (the version fix-ups of older files must not
// apply to them).
class TBuildVersion {
 public:
  TBuildVersion() : fSaved(RuntimeVersion()) { SetRuntimeVersion(kAppVersion); }
  ~TBuildVersion() { SetRuntimeVersion(fSaved); }
  TBuildVersion(const TBuildVersion&) = delete;
  TBuildVersion& operator=(const TBuildVersion&) = delete;

 private:
  TVersion fSaved;
};

// ---- Battery file ----

TEST(BatteryFile, LeadAcidRoundTrip) {
  TBattery a;
  a.BattTechnol = btPb_Sealed_AGM;
  a.SetDefaultParameters(0);
  a.Category = bcBatteryModule;
  a.NCellSerie = 6;
  a.CapNomC10 = 123.45;
  a.VHalfSOC = 2.051;
  a.DVDech = 0;  // a zero is a value: it must not come back as the default 0.2
  a.Commercial->Manufacturer = "Generic";
  a.Commercial->Model = "AGM 12V";
  a.Capa_DischRate->P(3).Y = 1.2;
  ASSERT_TRUE(a.Capa_DischRate->Compile(137));
  const std::string text = WriteToText(a);
  EXPECT_FALSE(Has(text, "ResCorrAmpl"));
  EXPECT_FALSE(Has(text, "VMax_Charge"));
  EXPECT_FALSE(Has(text, "ActivE_ResInt"));
  EXPECT_TRUE(Has(text, "CapaCourant=TCubicProfile"));
  EXPECT_TRUE(Has(text, "DVDech=0.000"));
  EXPECT_TRUE(Has(text, "BattTechnol=Pb_Sealed_AGM"));
  EXPECT_TRUE(Has(text, "\n  PVObject_Commercial=pvCommercial")) << text;

  TBattery b;
  const tErrorRec rec = ReadFromText(b, text);
  EXPECT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage;
  EXPECT_EQ(b.IsEqual(a, 0xFFFFFFFFu, true) & ~kBattDiffFileName, 0u) << text;
  EXPECT_DOUBLE_EQ(b.DVDech, 0);
  EXPECT_NEAR(b.Capa_DischRate->P(3).Y, 1.2, 1e-9);
  EXPECT_EQ(b.Commercial->Model, "AGM 12V");
}

TEST(BatteryFile, LithiumTagsAndReaderRules) {
  TBattery a;
  a.BattTechnol = btLi_LFP;
  a.SetDefaultParameters(0);
  a.ResCorrAmpl = 0;
  a.TempMinCharge = 0;
  const std::string text = WriteToText(a);
  EXPECT_FALSE(Has(text, "CapaCourant"));
  EXPECT_FALSE(Has(text, "VMaxChargeRate"));
  EXPECT_FALSE(Has(text, "DVGassShape"));
  EXPECT_TRUE(Has(text, "TempMinCharge=0.0"));
  TBattery b;
  (void)ReadFromText(b, text);
  EXPECT_NEAR(b.ResCorrAmpl, b.ValDefault(bpResIntAcoeff), 1e-12);
  EXPECT_DOUBLE_EQ(b.TempMinCharge, 0);
  EXPECT_EQ(b.Capa_DischRate->NPtsEff, 0);
  EXPECT_EQ(b.Category, bcCell);
}

TEST(BatteryFile, OldTagNamesAndCategory) {
  TBattery a;
  std::string text = WriteToText(a);
  // The former names of two tags, and a category that does not fit the cell count.
  auto replace = [&](const std::string& from, const std::string& to) {
    const size_t p = text.find(from);
    ASSERT_NE(p, std::string::npos) << from;
    text.replace(p, from.size(), to);
  };
  replace("NCellSerie=1", "NElem=6");
  replace("VNomCell=2.0", "VNom=2.1");
  TBattery b;
  (void)ReadFromText(b, text);
  EXPECT_EQ(b.NCellSerie, 6);
  EXPECT_DOUBLE_EQ(b.VNomCell, 2.1);
  EXPECT_EQ(b.Category, bcBatteryModule);
}

// A file that is refused (another kind of object) leaves the battery as it was created: none of the fields the
// reader marks as "not in the file" stays a NaN.
TEST(BatteryFile, ARefusedFileLeavesTheCreationValues) {
  TBattery a;
  const std::string good = WriteToText(a);
  std::string otherKind = good;
  const size_t p = otherKind.find("pvBattery");
  ASSERT_NE(p, std::string::npos);
  otherKind.replace(p, 9, "pvModule");
  TBattery b;
  ASSERT_TRUE(ReadFromText(b, otherKind).HasFatalError());
  const double now[] = {b.CVGass, b.VolH2Recomb, b.MEau, b.ResCorrAmpl, b.CapNomC100};
  const double created[] = {a.CVGass, a.VolH2Recomb, a.MEau, a.ResCorrAmpl, a.CapNomC100};
  for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(now[k], created[k]) << k;
}

TEST(BatteryFile, CopyAndComparisonBits) {
  TBattery a;
  a.Commercial->Model = "X";
  TBattery b;
  b.CopyInst(a);
  EXPECT_EQ(b.IsEqual(a), 0u);
  b.VHalfSOC += 0.002;
  EXPECT_EQ(b.IsEqual(a), kBattDiffElectrical);
  b.CopyInst(a);
  b.Capa_DischRate->P(2).Y = 1.1;
  EXPECT_EQ(b.IsEqual(a), kBattDiffProfiles);
  // A profile point is compared to the decimals its file keeps of it: a third decimal written is a third compared.
  a.Capa_Temperature->P(2).Y = 0.951;
  b.CopyInst(a);
  b.Capa_Temperature->P(2).Y = 0.952;
  EXPECT_EQ(b.IsEqual(a), kBattDiffProfiles);
  b.CopyInst(a);
  b.NCellParall = 2;
  EXPECT_EQ(b.IsEqual(a), kBattDiffLayout);
  // A cell voltage is compared to the decimals its file keeps of it: 3.25 V is not 3.2 V.
  b.CopyInst(a);
  b.VNomCell = 3.25;
  a.VNomCell = 3.2;
  EXPECT_EQ(b.IsEqual(a), kBattDiffLayout);
  a.VNomCell = 3.25;
  EXPECT_EQ(b.IsEqual(a), 0u);
  a.CopyInst(a);  // a copy onto itself changes nothing
  EXPECT_EQ(a.Commercial->Model, "X");
}

// Six-byte real: exponent byte (bias 129), 39-bit fraction little-endian, sign in the top bit of the last byte.
std::string Real48(double x) {
  std::string b(6, '\0');
  if (x == 0) return b;
  int e2 = 0;
  const double fr = std::frexp(std::fabs(x), &e2);
  b[0] = static_cast<char>(e2 + 128);
  auto f = static_cast<uint64_t>(std::llround((fr * 2 - 1) * 549755813888.0));
  if (x < 0) f |= uint64_t{1} << 39;
  for (int i = 1; i <= 5; ++i) {
    b[static_cast<size_t>(i)] = static_cast<char>(f & 0xFF);
    f >>= 8;
  }
  return b;
}

std::string Int32(int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

// A binary profile record: mode, slots, points in use, then X, Y and three coefficients per slot.
std::string ProfileRecord(std::initializer_list<std::pair<double, double>> pts) {
  std::string s = Int32(3) + Int32(static_cast<int32_t>(pts.size())) + Int32(static_cast<int32_t>(pts.size()));
  for (const auto& [x, y] : pts) s += Real48(x) + Real48(y) + Real48(0) + Real48(0) + Real48(0);
  return s;
}

TEST(BatteryFile, OlderLayoutBFromBytes) {
  std::string bytes = "pvBattery;Old open tubular\r\n";
  bytes += "Version=6.00;Flags=$00000000;1999;2005\r\n";
  bytes += "3;1;Pb Open Tub\r\n";
  // C10, VNom, TRef, V0, Alpha, coefficient (V/°C), R, EfficI, SOCLD, DVDech, SOCLG, CVGass, ISelf, life, H2, water
  for (double v : {250.0, 2.0, 25.0, 1.95, 0.2, -0.005, 0.002, 0.95, 0.25, 0.15, 0.85, 12.0, 0.02, 8.0, 0.5, 1.5})
    bytes += Real48(v);
  for (int k = 0; k < 10; ++k) bytes += Real48(99);
  bytes += "/\r\n";
  bytes += ProfileRecord({{0, 0.9}, {20, 1.0}, {40, 2.0}});  // self-discharge
  for (int k = 0; k < 5; ++k) bytes += ProfileRecord({});
  TCommercial com;
  com.Manufacturer = "Oldmaker";
  com.Model = "OPzS 250";
  bytes += WriteToText(com);
  auto s = TDOSStr::FromBytes(bytes);
  TBattery b;
  const tErrorRec rec = b.Read(*s);
  EXPECT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage;
  EXPECT_FALSE(b.UsesTags);
  EXPECT_EQ(b.BattModeAff, bmWholeBatt);
  EXPECT_EQ(b.BattTechnol, btPb_Open_Tub);
  EXPECT_DOUBLE_EQ(b.CapNomC10, 250);
  // 1.95 + 0.5 x 0.2 - (25 - 20) x -0.005 = 2.075 V at 20 °C.
  EXPECT_NEAR(b.VHalfSOC, 2.075, 1e-9);
  EXPECT_NEAR(b.BattCoeffTemp, -5, 1e-9);
  EXPECT_DOUBLE_EQ(b.BattTempRef, 20);
  EXPECT_NEAR(b.EfficI, 0.95, 1e-9);
  EXPECT_NEAR(b.MEau, 1.5, 1e-9);
  EXPECT_EQ(b.SelfDisch_Temp->NPtsEff, 3);
  EXPECT_NEAR(b.SelfDisch_Temp->P(3).Y, 2.0, 1e-9);
  EXPECT_EQ(b.Commercial->Model, "OPzS 250");
  EXPECT_EQ(b.ParObj1, 1999);
}

// ---- Controller file ----

TEST(ControllerFile, NewControllerAndWriteRules) {
  TSAController c;
  c.IMax_DischSpec = 15;  // without load control it is not written, but kept
  const std::string text = WriteToText(c);
  EXPECT_FALSE(Has(text, "IMax_Charging"));
  EXPECT_FALSE(Has(text, "IMax_Discharging"));
  EXPECT_FALSE(Has(text, "IMax_BackUp"));
  EXPECT_FALSE(Has(text, "RegTechnol="));
  EXPECT_TRUE(Has(text, "CorrTempMode=NoCorrTemp"));
  EXPECT_TRUE(Has(text, "SOCChDecl=0.900"));
  EXPECT_TRUE(Has(text, "SOCBkUpDecl=0.450"));
  EXPECT_FALSE(Has(text, "VChDeclRef"));
  EXPECT_FALSE(Has(text, "Converter"));
  EXPECT_DOUBLE_EQ(c.IMax_DischSpec, 15);
}

TEST(ControllerFile, RoundTripAndVoltageThresholds) {
  TBuildVersion version;
  TSAController a;
  a.RegTechnol = rtMPPT_Conv;
  a.SetMPPT(true);
  a.SetBit(kRegBitProfilAuto, true);
  a.Converter = std::make_unique<TConverter>(&a);
  a.Converter->PNomConv = 2.5;
  a.Converter->VOutConv = 12;  // a reader sets it to the nominal battery voltage (6 elements of 2 V)
  ASSERT_FALSE(a.Converter->SetAutoProfile(0, false).HasErrorOrWarning());
  a.SetBit(kRegBitSpecSOC, false);
  a.SetBit(kRegBitLoadControl, true);
  a.IMax_ChargeSpec = 40;
  a.IMax_DischSpec = 30;
  a.VChDeclRef = 2.35;
  a.VChEnclRef = 2.1;
  a.OperTempMin = 0;  // a zero temperature is kept, not replaced by the creation default 15
  a.Commercial->Manufacturer = "Generic Power";
  a.Commercial->Model = "MPPT 40";
  const std::string text = WriteToText(a);
  EXPECT_TRUE(Has(text, "Converter=TConverter"));
  TSAController b;
  const tErrorRec rec = ReadFromText(b, text);
  EXPECT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage;
  // The converter's own fields are the converter's business (its reader completes them); here: the controller's.
  constexpr uint32_t kConverterBits = 0xFu << 21;
  EXPECT_EQ(b.IsEqual(a) & ~kConverterBits, 0u) << text;
  EXPECT_DOUBLE_EQ(b.VChDeclEff, 2.35);  // effective thresholds take the reference ones
  EXPECT_DOUBLE_EQ(b.OperTempMin, 0);
  ASSERT_NE(b.Converter, nullptr);
  EXPECT_NEAR(b.Converter->PNomConv, 2.5, 1e-9);
  // Differences that are no differences: battery technology and element count.
  b.BattTechnol = btLi_LFP;
  b.NBattElemR = 16;
  EXPECT_EQ(b.IsEqual(a) & ~kConverterBits, 0u);
  b.IMax_ChargeSpec = 41;
  EXPECT_EQ(b.IsEqual(a) & ~kConverterBits, 1u << 14);
}

// A stand-alone universal controller whose thresholds are states of charge (discharge cut at 0.30, none of them
// its default) saved as its file and read back: its thresholds keep their form and their six values.
TEST(ControllerFile, AUniversalControllerKeepsItsSOCThresholdsThroughItsFile) {
  TBuildVersion version;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tarvik_rlt_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TSAController a;
  a.SetBit(kRegBitUniversal, true);
  a.SetBit(kRegBitSpecSOC, true);
  a.SOCChDecl = 0.92;
  a.SOCChEncl = 0.78;
  a.SOCDechDecl = 0.30;
  a.SOCDechEncl = 0.45;
  a.SOCBkUpEncl = 0.35;
  a.SOCBkUpDecl = 0.60;
  a.Commercial->Manufacturer = "Universal";
  a.Commercial->Model = "Universal SOC";
  ASSERT_TRUE(a.SpecSOCThresholds());
  ASSERT_TRUE(a.WriteObj("Universal_SOC.RLT", dir.string() + "/").IsEmpty());
  TSAController b;
  ASSERT_EQ(b.ReadObjet((dir / "Universal_SOC.RLT").string()), 0) << b.LastReadError.EMessage;
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(b.IsUniversal());
  EXPECT_TRUE(b.SpecSOCThresholds());
  EXPECT_DOUBLE_EQ(b.SOCDechDecl, 0.30);
  for (int k = thChDecl; k <= thBkUpDecl; ++k)
    EXPECT_DOUBLE_EQ(b.SOCAt(static_cast<TThreshIndex>(k)), a.SOCAt(static_cast<TThreshIndex>(k))) << k;
  constexpr uint32_t kConverterBits = 0xFu << 21;
  EXPECT_EQ(b.IsEqual(a) & ~kConverterBits, 0u);
}

TEST(ControllerFile, ConverterBlockWithoutConverterFlagAndVersionFixUps) {
  TBuildVersion version;
  TSAController a;
  a.SetMPPT(true);
  a.Converter = std::make_unique<TConverter>(&a);
  std::string text = WriteToText(a);
  // The same file without the MPPT flag: the block is read, then the converter dropped.
  const size_t f = text.find("Flags=");
  ASSERT_NE(f, std::string::npos);
  const size_t eol = text.find('\n', f);
  const std::string withoutMPPT = text.substr(0, f) + "Flags=$00000100" + text.substr(eol - (text[eol - 1] == '\r' ? 1 : 0));
  TSAController b;
  (void)ReadFromText(b, withoutMPPT);
  EXPECT_EQ(b.Converter, nullptr);

  // A file of version 6.7.8 with the old back-up bit: load and back-up control on, the old bit cleared.
  std::string old = text.substr(0, f) + "Flags=$00000120" + text.substr(eol - (text[eol - 1] == '\r' ? 1 : 0));
  const size_t v = old.find("Version=");
  const size_t veol = old.find('\r', v);
  old = old.substr(0, v) + "Version=6.7.8" + old.substr(veol);
  TSAController c;
  (void)ReadFromText(c, old);
  EXPECT_EQ(c.GetVersion().ToString(), "6.7.8") << old;
  EXPECT_TRUE(c.HasLoadControl());
  EXPECT_TRUE(c.HasBackUpControl());
  EXPECT_FALSE(c.HasBackUp());
  EXPECT_FALSE(c.ControlsLABattery());  // that fix-up is for 6.6.7 and older
}

// ---- Generator file ----

TEST(GeneratorFile, RoundTripFiguresAndComparison) {
  TGenerator g;
  EXPECT_NEAR(g.Efficiency(), 0.2, 1e-12);
  EXPECT_NEAR(g.ILoadGen(24), 1000.0 / 24, 1e-9);
  EXPECT_DOUBLE_EQ(g.ILoadGen(0), 1000);
  EXPECT_DOUBLE_EQ(g.ILoadGen(0.5), 1000);
  g.PNomGen = 3.5;
  g.CFuelHor = 1.25;
  g.TypeGen = 2;
  TGenerator h;
  (void)ReadFromText(h, WriteToText(g));
  EXPECT_EQ(h.IsEqual(&g, true), 0u);
  h.PNomGen += 0.005;
  EXPECT_EQ(h.IsEqual(&g, true), 0u);
  h.PNomGen += 0.02;
  h.CFuelHor += 0.0005;
  EXPECT_EQ(h.IsEqual(&g, true), kGenDiffPower);
  h.CFuelHor += 0.002;
  EXPECT_EQ(h.IsEqual(&g, true), kGenDiffPower | kGenDiffFuel);
  h.NomF = "other.GEN";
  EXPECT_EQ(h.IsEqual(&g, false), kGenDiffFileName);
  // A power of 0 is stored as such.
  g.PNomGen = 0;
  TGenerator z;
  (void)ReadFromText(z, WriteToText(g));
  EXPECT_DOUBLE_EQ(z.PNomGen, 0);
  EXPECT_DOUBLE_EQ(z.Efficiency(), 0);
}

TEST(GeneratorFile, UntaggedFormWithDamagedCommercialBlock) {
  std::string bytes = "pvGenerator;Old genset\r\n";
  bytes += "Version=5.00;Flags=$00000002;0;0\r\n";
  bytes += std::string(1, '\x03') + Real48(2.5) + Real48(0.9) + "\r\n";
  bytes += "garbage that is no object\r\n";
  auto s = TDOSStr::FromBytes(bytes);
  TGenerator g;
  const tErrorRec rec = g.Read(*s);
  EXPECT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage;
  EXPECT_EQ(g.TypeGen, 3);
  EXPECT_DOUBLE_EQ(g.PNomGen, 2.5);
  EXPECT_NEAR(g.CFuelHor, 0.9, 1e-9);
}

// ---- Database lines ----

TEST(BatteryDatabaseLine, RoundTripAndItsLosses) {
  ThreadGlobalVars().CSVCar = ';';
  TBattery a;
  a.BattTechnol = btPb_Sealed_Gel;
  a.SetDefaultParameters(0);
  a.Category = bcBatteryModule;
  a.NCellSerie = 6;
  a.CapNomC10 = 110;
  a.CapNomC100 = a.GetCapa_DischHours(100, 0);
  a.VNomCell = 2.0;
  a.ResInterne = 0.0015;
  a.PeukertCoeff = 1.3;  // travels only for lithium
  a.Commercial->Manufacturer = "Gel Maker";
  a.Commercial->Model = "G 12-110";
  a.Commercial->Weight = 33;
  a.NomF = "GelMaker_G12-110.BTR";
  const std::string line = a.SetToString();
  EXPECT_EQ(line.rfind("BTR_;Gel Maker;G 12-110;GelMaker_G12-110.BTR;", 0), 0u) << line;
  EXPECT_TRUE(Has(line, ";Pb_Sealed_Gel;BatteryModule;12.0;6;1;;;110.0;")) << line;
  TBattery b;
  const tErrorRec rec = b.GetFromString(line);
  EXPECT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage;
  EXPECT_EQ(b.BattTechnol, btPb_Sealed_Gel);
  EXPECT_EQ(b.Category, bcBatteryModule);
  EXPECT_EQ(b.NCellSerie, 6);
  EXPECT_EQ(b.NBlockSerie, 1);
  EXPECT_NEAR(b.VNomCell, 2.0, 1e-9);
  EXPECT_NEAR(b.CapNomC10, 110, 1e-9);
  EXPECT_NEAR(b.ResInterne, 0.0015, 1e-9);
  EXPECT_NEAR(b.PeukertCoeff, b.ValDefault(bpPeukert), 1e-12);
  EXPECT_NEAR(b.CapNomC100, 110 * b.Capa_DischRate->Interpole(100, 1), 1e-9);
  EXPECT_DOUBLE_EQ(b.DataSheetCap, 0);  // undefined goes out empty and comes back 0
  EXPECT_TRUE(std::isnan(a.VMaxCharge));
  EXPECT_DOUBLE_EQ(b.VMaxCharge, 0);
  EXPECT_EQ(b.IsEqual(a) & kBattDiffProfiles, 0u);
  // 118 columns, each followed by the separator, when all seven remarks are given (6 and 7 only when not empty).
  a.Commercial->Remarks = {"r1", "r2", "r3", "r4", "r5", "r6", "r7"};
  const std::string full = a.SetToString();
  EXPECT_EQ(std::count(full.begin(), full.end(), ';'), 118) << full;
  a.Commercial->Remarks.clear();
  const std::string bare = a.SetToString();
  EXPECT_EQ(std::count(bare.begin(), bare.end(), ';'), 116) << bare;
}

TEST(BatteryDatabaseLine, HeaderAndUnknownTexts) {
  TBattery b;
  EXPECT_EQ(b.GetFromString("XYZ_;a;b;c;d;;;").ErrCode, efGEN_InvalidClipBLine);
  TBattery u;
  (void)u.GetFromString("BTR_;Universal;Lead 12V;UNIVERSAL_LA_12V.BTR;src;;;Unobtainium;;12.0;6;1;;;100.0;");
  EXPECT_TRUE(u.IsUniversal());
  EXPECT_EQ(u.BattTechnol, btNone);
  EXPECT_EQ(u.ErrorList.GetFirst(esWarning).ErrCode, ewGEN_UnrecognizedVal);
  EXPECT_EQ(u.Category, bcBatteryModule);
}

TEST(ControllerDatabaseLine, RoundTrip) {
  ThreadGlobalVars().CSVCar = ';';
  TSAController a;
  a.RegTechnol = rtSerTrans;
  a.RegDisplay = rdLCD;
  a.SetBit(kRegBitLoadControl, true);
  a.SetBit(kRegBitLABattery, true);
  a.VNomSwich = true;
  a.IMax_ChargeSpec = 20;
  a.IMax_DischSpec = 20;
  a.SelfCurrentCh = 0.01;
  a.SelfCurrentN = 0.008;
  a.SOCChDecl = 0.93;
  a.BattTechnol = btPb_Sealed_AGM;
  a.NBattElemR = 6;
  a.Commercial->Manufacturer = "Generic";
  a.Commercial->Model = "PWM 20";
  a.NomF = "Generic_PWM20.RLT";
  const std::string line = a.SetToString();
  EXPECT_TRUE(Has(line, ";SerTrans;LCD;;Y;N;Y;12.0;24.0;20.0;20.0;N/A;10.0;8.0;")) << line;
  TSAController b;
  const tErrorRec rec = b.GetFromString(line);
  EXPECT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage;
  EXPECT_EQ(b.RegTechnol, rtSerTrans);
  EXPECT_TRUE(b.HasLoadControl());
  EXPECT_FALSE(b.HasBackUpControl());
  EXPECT_DOUBLE_EQ(b.IMax_BackUpSpec, -9999);
  EXPECT_NEAR(b.SelfCurrentN, 0.008, 1e-12);
  EXPECT_NEAR(b.SOCChDecl, 0.93, 1e-12);
  EXPECT_EQ(b.BattTechnol, btPb_Sealed_AGM);
  // A number the line cannot give (the weight) is kept as a warning of the controller and, the controller passing
  // its checks, comes back as the line's result.
  std::vector<std::string> f;
  SplitToStringList(&f, line, ';');
  ASSERT_GT(f.size(), 72u);
  f[71] = "heavy";
  std::string damaged;
  for (size_t k = 0; k < f.size(); ++k) damaged += (k ? ";" : "") + f[k];
  TSAController c;
  const tErrorRec warned = c.GetFromString(damaged);
  EXPECT_EQ(warned.ErrCode, ewGEN_InvalidNumFormat) << warned.EMessage;
  EXPECT_TRUE(c.ErrorList.HasErrorCode(ewGEN_InvalidNumFormat));
}

// A fixed-voltage (DC-DC) controller's operating voltage, the one its dialog edits, travels in its database line:
// read back, its converter has it, and the run's check of the converter does not find it undefined.
TEST(ControllerDatabaseLine, AFixedVoltageConverterKeepsItsOperatingVoltage) {
  ThreadGlobalVars().CSVCar = ';';
  TSAController a;
  a.RegTechnol = rtDCDC_Conv;
  a.SetDCDC(true);
  a.Converter = std::make_unique<TConverter>(&a);
  a.Converter->ModeOper = cvDCDC;
  a.Converter->VmppNom = 96;
  a.Converter->VAbsMax = 150;
  a.Converter->PNomConv = 1;
  a.IMax_ChargeSpec = 20;
  a.BattTechnol = btPb_Sealed_AGM;
  a.NBattElemR = 24;
  a.Commercial->Manufacturer = "Generic";
  a.Commercial->Model = "DCDC 20";
  a.NomF = "Generic_DCDC20.RLT";
  TSAController b;
  (void)b.GetFromString(a.SetToString());
  ASSERT_NE(b.Converter, nullptr);
  EXPECT_EQ(b.Converter->ModeOper, cvDCDC);
  EXPECT_DOUBLE_EQ(b.Converter->VmppNom, 96);
  EXPECT_NE(b.Converter->VerifConverter({}, ecNone).ErrCode, efCNV_VmppNomNotDef);
}

TEST(ControllerDatabaseLine, ElementCountFromTheTechnology) {
  // An element count of 0 is taken from the voltage and the technology's cell: 48 V of LFP cells is 15 of
  // 3.2 V, not 24 "2 V elements".
  const std::string head = "REG_;M;X;M_X.RLT;src;;;MPPT_Conv;LCD;;Y;N;N;48;0;60;60;N/A;10;8;N;SOC;SOC;0.96;0.8;0.1;0.35;0.15;0.45;N;Y;";
  TSAController li;
  (void)li.GetFromString(head + "Li_LFP;0;3.2;;;;" + std::string(31, ';') + ";;;;;");
  EXPECT_EQ(li.NBattElemR, 15);
  TSAController la;
  (void)la.GetFromString(head + "Pb_Sealed_AGM;0;2.0;;;;" + std::string(31, ';') + ";;;;;");
  EXPECT_EQ(la.NBattElemR, 24);
  // A damaged line whose voltage gives no countable number of cells leaves the count undetermined and says so.
  const std::string huge = "REG_;M;X;M_X.RLT;src;;;MPPT_Conv;LCD;;Y;N;N;1e300;0;60;60;N/A;10;8;N;SOC;SOC;0.96;0.8;0.1;0.35;0.15;0.45;N;Y;";
  TSAController bad;
  const tErrorRec rec = bad.GetFromString(huge + "Li_LFP;0;3.2;;;;" + std::string(31, ';') + ";;;;;");
  EXPECT_EQ(bad.NBattElemR, 0);
  EXPECT_TRUE(rec.HasErrorOrWarning() || bad.ErrorList.Count() > 0);
}

}  // namespace
}  // namespace tarvik
