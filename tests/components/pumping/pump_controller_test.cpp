#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "components/pumping/pump_controller.h"
#include "base/environment/app_version.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TEST(PumpController, NewControllerAndTypes) {
  TPmpController c;
  EXPECT_EQ(c.TypeRegulPmp, rpNone);
  EXPECT_EQ(c.GEffThresh, 500);
  EXPECT_EQ(c.NCascThresh, 1);
  EXPECT_EQ(c.PNomPompe, -9999);
  EXPECT_EQ(c.CascThresh[2], -9999);
  EXPECT_FALSE(c.IsDirectCoupling());
}

// Each of the 14 control types: direct coupling, the converter flags it sets, and the lead-acid bit after reading.
TEST(PumpController, EveryControlType) {
  struct Case {
    tTypeRegulPmp Type;
    bool Direct, Mppt, DcDc, LeadAcid;
  };
  const Case cases[] = {
      {rpNone, false, false, false, false},          {rpDirectCpl, true, false, false, false},
      {rpBooster, true, false, false, false},        {rpCascade, true, false, false, false},
      {rpReconfig, true, false, false, false},       {rpMPPT_DCConv, false, true, false, false},
      {rpDC_DCConv, false, false, true, false},      {rpDC_Cascade, false, false, true, false},
      {rpBatteryBuff, true, false, false, true},     {rpMPPT_Batt, false, true, false, false},
      {rpMPPT_ACInv, false, true, false, false},     {rpDC_ACInv, false, false, true, false},
      {rpDC_Batt_ACInv, false, false, true, true},   {rpMPPT_Batt_ACInv, false, true, false, true},
  };
  for (const Case& k : cases) {
    TPmpController c;
    c.Converter = std::make_unique<TConverter>(&c);
    c.TypeRegulPmp = k.Type;
    c.SetConverterFromType(k.Type);
    SCOPED_TRACE(TypeRegulPmpStr(k.Type));
    EXPECT_EQ(c.IsDirectCoupling(), k.Direct);
    EXPECT_EQ(c.Bit(kPmpCtlBitMPPT), k.Mppt);
    EXPECT_EQ(c.Bit(kPmpCtlBitDCDC), k.DcDc);
    EXPECT_EQ(c.Converter->ModeOper, k.Mppt ? cvMPPT : k.DcDc ? cvDCDC : cvNone);
    c.AfterRead(0);
    EXPECT_EQ(c.Bit(kPmpCtlBitLeadAcid), k.LeadAcid);
    EXPECT_EQ(c.Converter != nullptr, k.Mppt || k.DcDc);  // a converter the type does not use is dropped
  }
}

// The tank-full switch brings the status change forward: on at 0.3 of the step leaves 0.7 of it.
TEST(PumpController, TankFullRule) {
  struct Case {
    double StandAlone, DT;
    bool Was, Is;
    double Result;
    int Type;
  };
  const Case cases[] = {{1.0, 0.005, false, true, 1.0, 3}, {1.0, 0.3, false, true, 0.7, kStatusTankFullOn},
                        {0.2, 0.3, false, true, 0.2, kStatusTankFullOn}, {1.0, 0.3, true, false, 0.3, kStatusTankFullOff},
                        {1.0, 1.7, true, false, 1.0, kStatusTankFullOff}, {0.6, 0.3, true, true, 0.6, 3}};
  TPmpController c;
  for (const Case& k : cases) {
    int type = 3;
    EXPECT_NEAR(c.ModifStatusTime(k.StandAlone, type, k.DT, k.Was, k.Is), k.Result, 1e-12) << k.DT;
    EXPECT_EQ(type, k.Type) << k.DT;
  }
}

TEST(PumpController, TaggedRoundTripAndOldFlags) {
  // Files carry the version of this build, as the program writes them.
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(kAppVersion);
  TPmpController a;
  a.TypeRegulPmp = rpCascade;
  a.NCascThresh = 3;
  a.CascThresh = {300, 450.5, 600};
  a.PNomPompe = 900;
  a.SetBit(kPmpRegBitTankFull, true);
  a.Commercial->Model = "Cascade 3";
  auto w = TDOSStr::FromString({}, dosCreate);
  a.Write(*w);
  const std::string text = w->Text();
  EXPECT_NE(text.find("CascThresh=300.000,450.500,600.000"), std::string::npos) << text;
  TPmpController b;
  auto r = TDOSStr::FromString(text);
  EXPECT_TRUE(b.Read(*r).HasNoFatalError());
  EXPECT_EQ(b.IsEqual(a) & ~0xFFu, 0u);
  EXPECT_TRUE(b.HasTankFullSwitch());
  // A file of version 6.6.3 kept the protections at bits 7 to 14.
  std::string old = text;
  const size_t v = old.find("Version=");
  old.replace(v, old.find('\n', v) - v, "Version=6.6.3");
  const size_t f = old.find("Flags=");
  old.replace(f, old.find('\n', f) - f, "Flags=$00000500");  // bits 8 and 10
  TPmpController c;
  auto r2 = TDOSStr::FromString(old);
  c.Read(*r2);
  EXPECT_TRUE(c.Bit(18));
  EXPECT_TRUE(c.Bit(20));
  EXPECT_FALSE(c.Bit(8));
  EXPECT_FALSE(c.Bit(10));
  EXPECT_TRUE(c.UsesIrradCascade());
  EXPECT_TRUE(c.UsesPowerCascade());
  EXPECT_FALSE(c.PVIProtectionLim());
  SetRuntimeVersion(saved);
}

TEST(PumpController, DatabaseColumns) {
  TPmpController a;
  a.TypeRegulPmp = rpReconfig;
  a.NomF = "Demo_Reconfig.RLP";
  a.Commercial->Manufacturer = "Demo";
  a.Commercial->Model = "Reconfig";
  a.PNomPompe = 800;
  a.GEffThresh = 450;
  a.SetBit(kPmpRegBitMaxCurrent, true);
  // The mechanical block after the converter's columns, empty for a controller without converter.
  a.Commercial->Hauteur = 0.3;
  a.Commercial->Largeur = 0.2;
  a.Commercial->Profondeur = 0.1;
  a.Commercial->Weight = 4.5;
  a.Commercial->Remarks = {"IP65"};
  const std::string line = a.SetToString();
  TPmpController b;
  ASSERT_TRUE(b.IsNewObj());
  b.GetFromString(line);
  EXPECT_NEAR(b.Commercial->Hauteur, 0.3, 1e-9);
  EXPECT_NEAR(b.Commercial->Largeur, 0.2, 1e-9);
  EXPECT_NEAR(b.Commercial->Profondeur, 0.1, 1e-9);
  EXPECT_NEAR(b.Commercial->Weight, 4.5, 1e-9);
  EXPECT_EQ(b.Commercial->Remarks, std::vector<std::string>{"IP65"});
  // Read from the database, as from a file: no new controller.
  EXPECT_FALSE(b.IsNewObj());
  EXPECT_EQ(b.TypeRegulPmp, rpReconfig);
  EXPECT_NEAR(b.PNomPompe, 800, 1e-9);
  EXPECT_NEAR(b.GEffThresh, 450, 1e-9);
  EXPECT_TRUE(b.HasMaxCurrentProtection());
  EXPECT_FALSE(b.HasTankFullSwitch());
  // Flags: any text holding a Y; the count limited to 1..3; an unknown type is noted and gives rpNone.
  struct Case {
    std::string Type, Flag, Count;
    bool FlagOn;
    int N;
    TErrorCode Code;
  };
  const Case cases[] = {{"Booster", " y ", "0", true, 1, ecNone}, {"Booster", "YES", "7", true, 3, ecNone},
                        {"Booster", "N", "2", false, 2, ecNone}, {"Warp", "", "2", false, 2, efREG_UndefPmpTechnol}};
  for (const Case& k : cases) {
    const std::string l = "RLP_;Demo;X;Universal_PmpController_Booster.rlp ;;;;" + k.Type + ";800;48;N;N;;N;;N;;N;N;" +
                          k.Flag + ";N;N;500;N;" + k.Count + ";;;;";
    TPmpController c;
    const tErrorRec rec = c.GetFromString(l);
    EXPECT_EQ(c.HasTankFullSwitch(), k.FlagOn) << k.Flag;
    EXPECT_EQ(c.NCascThresh, k.N) << k.Count;
    EXPECT_EQ(rec.ErrCode, k.Code) << k.Type;
    EXPECT_TRUE(c.IsUniversal());
    EXPECT_EQ(c.ErrorList.HasErrorCode(ewGEN_UnrecognizedVal), k.Code != ecNone);
  }
}

// Six-byte real of the older files: exponent byte (bias 129), 39-bit fraction little-endian, sign bit last.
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

std::string Word(int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

// The older binary file: the stand-alone part (its text line), the fourth line with the control type, the pump
// values with their option word, the commercial block.
TEST(PumpController, OlderBinaryFile) {
  std::string bytes = "pvRegulPumping;Old pump controller\r\n";
  bytes += "Version=6.63;Flags=$00000500;0;0\r\n";  // protections at the old bits 8 and 10
  bytes += ";;;;;;0;PackBatt;;0;1\r\n";
  bytes += "Cascade;\r\n";
  bytes += Word(1) + Word(2) + Word(0) + Word(0);  // option word (bit 0: no irradiance cascade), 2 thresholds
  for (double v : {900.0, 100.0, 500.0, 48.0, 60.0, 12.0, 0.0, 3.5, 300.0, 450.0, 600.0, 550.0, 0.0, 0.0, 0.0, 0.0})
    bytes += Real48(v);
  bytes += "spare\r\n";
  TCommercial com;
  com.Model = "Old cascade";
  auto cs = TDOSStr::FromString({}, dosCreate);
  com.Write(*cs);
  bytes += cs->Text();
  auto s = TDOSStr::FromBytes(bytes);
  TPmpController c;
  const tErrorRec rec = c.Read(*s);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(c.TypeRegulPmp, rpCascade);
  EXPECT_EQ(c.NCascThresh, 2);
  EXPECT_DOUBLE_EQ(c.PNomPompe, 900);
  EXPECT_DOUBLE_EQ(c.PMinPompe, 100);
  EXPECT_DOUBLE_EQ(c.PMaxPompe, 500);
  EXPECT_DOUBLE_EQ(c.VNomPompe, 48);
  EXPECT_DOUBLE_EQ(c.VMaxPompe, 60);
  EXPECT_DOUBLE_EQ(c.IMaxPompe, 12);
  EXPECT_DOUBLE_EQ(c.IStarting, 3.5);
  EXPECT_DOUBLE_EQ(c.CascThresh[1], 450);
  EXPECT_DOUBLE_EQ(c.GEffThresh, 550);
  EXPECT_EQ(c.Commercial->Model, "Old cascade");
  EXPECT_TRUE(c.HasMaxPowerProtection());
  EXPECT_TRUE(c.HasMaxCurrentProtection());
  EXPECT_FALSE(c.UsesIrradCascade());
  EXPECT_TRUE(c.UsesPowerCascade());
  EXPECT_FALSE(c.PVIProtectionLim());
}

// The pump controller is a stand-alone controller: its tank-full rule acts on the stand-alone time of change.
TEST(PumpController, TankFullRuleOnTheStatusMachine) {
  TPmpController c;
  c.SetBit(kRegBitUsesSOC, true);
  c.StatusA.PmpTkFullON = false;
  c.Status.PmpTkFullON = true;
  int32_t type = 0;
  EXPECT_NEAR(c.ModifStatusTime(0.5, 0.6, 24, 25, 5, 20, type, 0.3), 0.7, 1e-12);
  EXPECT_EQ(type, kStatusTankFullOn);
  type = 0;
  EXPECT_NEAR(c.ModifStatusTime(0.5, 0.6, 24, 25, 5, 20, type, 0.005), 1.0, 1e-12);
  EXPECT_EQ(type, 0);
}

}  // namespace
}  // namespace tarvik
