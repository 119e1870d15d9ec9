#include <gtest/gtest.h>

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
  const std::string line = a.SetToString();
  TPmpController b;
  b.GetFromString(line);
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

}  // namespace
}  // namespace tarvik
