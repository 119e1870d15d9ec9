// The system block: defaults, what each kind writes, round trips, comparison tolerances, the conversions of older
// versions and the older untagged binary block.
#include <gtest/gtest.h>


#include "base/objects/hydraulic_circuit.h"
#include "common/range_refusal.h"
#include "common/shipped_texts.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/project_fakes.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simvars/par_simul.h"
#include "util/core/global_vars.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

class SystemBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    keep_ = ThreadGlobalVars().ReadVariantWithResults;
    // Blocks are read alone: no component file to load.
    ThreadGlobalVars().ReadVariantWithResults = false;
  }
  void TearDown() override { ThreadGlobalVars().ReadVariantWithResults = keep_; }

  static std::string Text(TSysteme& s) {
    auto out = TDOSStr::FromString("", dosCreate);
    s.Write(*out);
    return out->Text();
  }
  static tErrorRec ReadText(const std::string& text, TSysteme& s) {
    auto in = TDOSStr::FromString(text);
    return s.Read(*in);
  }
  static std::string WithVersion(std::string text, const std::string& version) {
    const size_t p = text.find("Version=");
    const size_t e = text.find_first_of("\r\n", p);
    return text.substr(0, p) + "Version=" + version + text.substr(e);
  }
  static void AddBattery(TSysteme& s) {
    s.Batterie = std::make_unique<TObjPV>(pvBattery);
    s.NomFBattery = "Generic_12V_100Ah.BTR";
    s.DateFBattery = MakeTDate(2021, 3, 4, 10, 30, 0);
  }

  bool keep_ = true;
};

TEST_F(SystemBlock, GridSystemWithoutOptionsWritesOnlyItsKind) {
  TSysteme s;
  s.SystemType = stGrid;
  s.Calcul = 0;
  const std::string t = Text(s);
  EXPECT_NE(t.find("SystemType=Grid"), std::string::npos);
  for (const char* absent : {"TanPhi", "PLimGrid", "TempFixed", "AuxPower", "Unav", "Batt", "VNomAlim", "PreSizing"})
    EXPECT_EQ(t.find(absent), std::string::npos) << absent;
}

// Zero is a meaningful value of some fields whose default is not zero: it must come back as zero, not as the
// default (a fixed inverter temperature of 0 degC, a general cut of the DC grid, a fully worn battery). Fields
// for which zero is no valid value still read back their default.
TEST_F(SystemBlock, ZeroValuesSurviveWhereZeroIsMeaningful) {
  struct Case {
    const char* name;
    tSystemType kind;
    std::function<void(TSysteme&)> set;
    std::function<double(const TSysteme&)> get;
    double expected;
  };
  const std::vector<Case> cases = {
      {"TempFixed", stGrid, [](TSysteme& s) { s.SetBit(kSysBitInvTempFixed, true); s.TempFixed = 0; },
       [](const TSysteme& s) { return s.TempFixed; }, 0.0},
      {"TypeRegul", stDCGrid, [](TSysteme& s) { s.TypeRegul = 0; },
       [](const TSysteme& s) { return s.TypeRegul; }, 0.0},
      {"SOWCyclesBeg", stBattery, [](TSysteme& s) { AddBattery(s); s.SOWCyclesBeg = 0; },
       [](const TSysteme& s) { return s.SOWCyclesBeg; }, 0.0},
      {"TempBattRef", stBattery, [](TSysteme& s) { AddBattery(s); s.TempBattRef = 0; },
       [](const TSysteme& s) { return s.TempBattRef; }, 0.0},
      {"VNomAlim", stDCGrid, [](TSysteme& s) { s.VNomAlim = 0; },
       [](const TSysteme& s) { return s.VNomAlim; }, 600.0},
      {"NBattSerie", stBattery, [](TSysteme& s) { AddBattery(s); s.NBattSerie = 0; },
       [](const TSysteme& s) { return s.NBattSerie; }, 1.0},
  };
  for (const Case& c : cases) {
    TSysteme s;
    s.SystemType = c.kind;
    c.set(s);
    TSysteme r;
    ReadText(Text(s), r);
    EXPECT_DOUBLE_EQ(c.get(r), c.expected) << c.name;
  }
}

TEST_F(SystemBlock, EveryKindRoundTrips) {
  std::vector<std::unique_ptr<TSysteme>> systems;
  {
    auto s = std::make_unique<TSysteme>();
    s->SystemType = stGrid;
    for (int b : {kSysBitInvTempShift, kSysBitUnavail, kSysBitAuxiliaries, kSysBitPowerFactor, kSysBitMonthlyPF,
                  kSysBitPowerLimGrid, kSysBitLimGridInjection})
      s->SetBit(b, true);
    s->TempShift = 7.5;
    s->TanPhi = 0.328;
    for (int m = 1; m <= 12; ++m) s->TanPhiM[m] = 0.01 * m;
    s->PLimGrid = 812.5;
    s->LimGrSeparLoss = true;
    s->AuxPower_Const = 150;
    s->AuxPower_CThresh = 2;
    s->AuxPower_Night = 12;
    s->UnavTotDuration = 2.5;
    s->UnavNbPeriods = 2;
    s->UnavDuration[1] = 30;
    s->UnavDuration[2] = 30;
    s->UnavBegDateTime[1] = MakeTDate(1990, 3, 2, 10, 0, 0);
    s->UnavBegDateTime[2] = MakeTDate(1990, 8, 20, 4, 0, 0);
    systems.push_back(std::move(s));
  }
  {
    auto s = std::make_unique<TSysteme>();
    s->SystemType = stDCGrid;
    s->TypeRegul = 2;
    s->VNomAlim = 750;
    s->VPVMax = 1000;
    s->RResPV = 0.1234;
    s->RResAlim = 0.5;
    systems.push_back(std::move(s));
  }
  {
    auto s = std::make_unique<TSysteme>();
    s->SystemType = stBattery;
    AddBattery(*s);
    s->SetBit(kSysBitBattery, true);
    s->PreSizingLOL = 2.5;
    s->PreSizingNJours = 5;
    s->PreSizingUBattery = 48;
    s->NBattSerie = 4;
    s->NBattParall = 3;
    s->TypeTempBatt = 2;
    for (int m = 1; m <= 12; ++m) s->TempBattMois[m] = static_cast<int16_t>(10 + m);
    s->SOWCyclesBeg = 0.9;
    s->Coefftemp_Syst = -5;
    systems.push_back(std::move(s));
  }
  {
    auto s = std::make_unique<TSysteme>();
    s->SystemType = stPumping;
    s->PmpSystLayout = plPressuris;
    s->PumpingFlags = 1;
    s->NPumpsESerie = 2;
    s->NPumpsEParall = 3;
    s->NPumpsWParall = 6;
    s->StaticDepth = -20;
    s->DynamicLowerLevel = -30;
    s->SpecDrawDown = -0.5;
    s->TankVolume = 0.3;
    s->PressurizMax = 4;
    s->PressurVolMax = 0.1;
    s->CascThreshSyst = {0, 100, 200, 300, 400};
    s->NomFPump = "Pump.PMP";
    s->HydroCircuit = std::make_unique<TCircuit>(ftWater, s.get());
    systems.push_back(std::move(s));
  }
  // The power factor is stored only for inverters that allow one: the grid system belongs to such a variant.
  testing::FakeVariant variant;
  TSubArrayInverterInfo inv;
  inv.HasInverter = inv.HasPowerFactor = true;
  inv.PNomInvAC = 100;
  variant.inverters = {inv};
  systems[0]->SetParentObj(&variant);
  for (auto& s : systems) {
    TSysteme r(s->GetParentObj());
    const tErrorRec rec = ReadText(Text(*s), r);
    EXPECT_TRUE(rec.HasNoErrorOrWarning()) << SystemTypeStr(s->SystemType) << " " << rec.EMessage;
    // The working copy of the references and the objects do not travel; everything stored compares equal.
    if (s->SystemType == stBattery) AddBattery(r);
    EXPECT_EQ(r.IsEqual(*s), 0u) << SystemTypeStr(s->SystemType);
    EXPECT_EQ(r.SystemType, s->SystemType);
  }
  // A few values read back literally, beyond the comparison's tolerances.
  TSysteme r;
  ReadText(Text(*systems[3]), r);
  EXPECT_EQ(r.NPumpsWParall, 6);
  EXPECT_DOUBLE_EQ(r.StaticDepth, -20);
  EXPECT_NE(r.HydroCircuit, nullptr);
}

// The stand-alone pre-sizing's keys and the battery counts, stored with values no system has, are refused by name
// rather than sized on: a pack voltage of NaN, 0 or 1e308 proposed 1 battery in series, a loss-of-load
// probability of NaN went through, -1 batteries in series were read as such. A zero count stays readable.
TEST_F(SystemBlock, PresizingAndBatteryCountsNoSystemHasAreRefusedByName) {
  const test::TShippedTexts texts;  // the range in the message
  TSysteme good;
  good.SystemType = stBattery;
  AddBattery(good);
  good.SetBit(kSysBitBattery, true);
  good.PreSizingLOL = 2.5;
  good.PreSizingUBattery = 48;
  good.NBattSerie = 4;
  good.NBattParall = 3;
  const std::string text = Text(good);
  const struct {
    const char* Tag;
    const char* Value;
    bool Refused;
  } cases[] = {
      {"PreSizingUBattery", "48.0", false}, {"PreSizingUBattery", "NaN", true}, {"PreSizingUBattery", "-48", true},
      {"PreSizingUBattery", "0", true},     {"PreSizingUBattery", "1e308", true}, {"PreSizingUBattery", "", true},
      {"PreSizingUBattery", "600", false},  {"PreSizingLOL", "NaN", true},      {"PreSizingLOL", "-1", true},
      {"PreSizingLOL", "150", true},        {"PreSizingLOL", "0", false},       {"NBattSerie", "-1", true},
      {"NBattSerie", "abc", true},          {"NBattSerie", "40000", true},      {"NBattSerie", "0", false},
      {"NBattSerie", "1000", false},        {"NBattParall", "-3", true},        {"NBattParall", "5000", false},
      {"PreSizingNJours", "4", false},      {"PreSizingNJours", "50", false},   {"PreSizingNJours", "1000", true},
      {"PreSizingNJours", "1e6", true},     {"PreSizingNJours", "0.5", true},   {"PreSizingNJours", "NaN", true},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.Tag) + "=" + c.Value;
    const std::string changed = test::WithTagValue(text, c.Tag, c.Value);
    ASSERT_FALSE(changed.empty()) << what;
    TSysteme r;
    const tErrorRec rec = ReadText(changed, r);
    if (!c.Refused) {
      EXPECT_TRUE(rec.HasNoFatalError()) << what << ": " << rec.EMessage;
      continue;
    }
    EXPECT_TRUE(rec.HasFatalError()) << what;
    EXPECT_NE(rec.EMessage.find(std::string(c.Tag) + " read as"), std::string::npos) << what << ": " << rec.EMessage;
    EXPECT_NE(rec.EMessage.find("outside its range"), std::string::npos) << what << ": " << rec.EMessage;
  }
}

TEST_F(SystemBlock, LaterOfBothBatteryCountTagsWins) {
  TSysteme r;
  const std::string t =
      "PVObject_=pvSystem\n  Flags=$00000000\n  SystemType=Pumping\n  NBattSerie=2\n  NBattSeriePmp=5\n"
      "End of PVObject pvSystem\n";
  ReadText(t, r);
  EXPECT_EQ(r.NBattSerie, 5);
  EXPECT_FALSE(Text(r).find("PumpControllerFile") != std::string::npos);
}

TEST_F(SystemBlock, ComparisonTolerances) {
  TSysteme a, b;
  for (TSysteme* s : {&a, &b}) {
    s->SystemType = stGrid;
    s->SetBit(kSysBitPowerFactor, true);
  }
  b.TanPhi = 0.005;
  EXPECT_EQ(a.IsEqual(b), 0u);
  b.TanPhi = 0.01;
  EXPECT_EQ(a.IsEqual(b), 1u << 20);
  b.TanPhi = 0;
  b.SystemType = stDCGrid;
  EXPECT_TRUE(a.IsEqual(b) & 2u);
}

TEST_F(SystemBlock, CopyReplacesOwnedObjects) {
  TSysteme withCircuit, without;
  withCircuit.SystemType = without.SystemType = stPumping;
  withCircuit.HydroCircuit = std::make_unique<TCircuit>(ftWater, &withCircuit);
  withCircuit.CopyInst(without);
  EXPECT_EQ(withCircuit.HydroCircuit, nullptr);
  without.TempFixed = 31;
  TSysteme copy;
  copy.CopyInst(without);
  EXPECT_EQ(copy.IsEqual(without), 0u);
  EXPECT_DOUBLE_EQ(copy.TempFixed, 31);
}

// Older versions: depths stored positive before 7.0.4; night auxiliaries included the constant ones before
// 6.7.8 when the threshold was below 1 kW; a stand-alone system always has its battery bit.
TEST_F(SystemBlock, OlderVersionsAreConverted) {
  TSysteme pumping;
  pumping.SystemType = stPumping;
  pumping.StaticDepth = 20;
  pumping.NPumpsESerie = 2;
  pumping.NPumpsWParall = 9;
  const std::string t = Text(pumping);
  TSysteme r703, r704;
  ReadText(WithVersion(t, "7.0.3"), r703);
  ReadText(WithVersion(t, "7.0.4"), r704);
  EXPECT_DOUBLE_EQ(r703.StaticDepth, -20);
  EXPECT_DOUBLE_EQ(r704.StaticDepth, 20);
  EXPECT_EQ(r704.NPumpsWParall, 2);

  struct AuxCase {
    double thresh, expectedNight;
  };
  for (const AuxCase c : {AuxCase{0.5, 15}, AuxCase{1.0, 5}}) {
    TSysteme g;
    g.SystemType = stGrid;
    g.SetBit(kSysBitAuxiliaries, true);
    g.AuxPower_CThresh = c.thresh;
    g.AuxPower_Const = 10;
    g.AuxPower_Night = 5;
    TSysteme r;
    ReadText(WithVersion(Text(g), "6.7.7"), r);
    EXPECT_DOUBLE_EQ(r.AuxPower_Night, c.expectedNight) << c.thresh;
  }

  TSysteme sa;
  ReadText("PVObject_=pvSystem\n  Flags=$00000000\n  SystemType=Battery\nEnd of PVObject pvSystem\n", sa);
  EXPECT_TRUE(sa.GetBit(kSysBitBattery));
}

TEST_F(SystemBlock, BatchParameters) {
  TSysteme s;
  struct Case {
    int32_t value;
    int16_t stored;
  };
  for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{4, 4}}) {
    TParSimul p(piNBattParall);
    p.SetValue(TValue(std::in_place_type<int32_t>, c.value));
    s.SetParSimul(p);
    EXPECT_EQ(s.NBattParall, c.stored) << c.value;
  }
  TParSimul grid(piGridLimit);
  grid.SetValue(MakeRealValue(0.0));
  s.PLimGrid = 5;
  s.SetParSimul(grid);
  EXPECT_DOUBLE_EQ(s.PLimGrid, 0.0);
  TParSimul sow(piSOWCyclesBeg);
  TSysteme fresh;
  fresh.GetParSimul(sow);
  EXPECT_DOUBLE_EQ(ValueAsReal(sow.GetValue()).value_or(-1), 1.0);
}

TEST_F(SystemBlock, KindTexts) {
  TSysteme s;
  s.SystemType = stBattery;
  EXPECT_EQ(s.SystemTypeLStr(3), "");
  EXPECT_FALSE(s.SystemTypeLStr(0).empty());
  s.SystemType = stNone;
  EXPECT_EQ(s.SystemTypeLStr(0), "");
}

// ---- The older untagged block ----

// The six-byte reals of these fixtures are written by hand: exponent byte biased by 129, then the 39-bit
// mantissa least significant byte first with an implicit leading 1, the sign in the top bit of the last byte.
//   1.0 = 2^0            -> 81 00 00 00 00 00
//   2.0 = 2^1            -> 82 00 00 00 00 00
//   12  = 1.5 x 2^3      -> 84 00 00 00 00 40
//   20  = 1.25 x 2^4     -> 85 00 00 00 00 20
//   600 = 1.171875 x 2^9 -> 8A 00 00 00 00 16
//   -5  = -1.25 x 2^2    -> 83 00 00 00 00 A0
//   0                    -> 00 00 00 00 00 00
std::string R48(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}
const std::string k0 = R48({0, 0, 0, 0, 0, 0});
const std::string k1 = R48({0x81, 0, 0, 0, 0, 0});
const std::string k2 = R48({0x82, 0, 0, 0, 0, 0});
const std::string k12 = R48({0x84, 0, 0, 0, 0, 0x40});
const std::string k20 = R48({0x85, 0, 0, 0, 0, 0x20});
const std::string k600 = R48({0x8A, 0, 0, 0, 0, 0x16});
const std::string kM5 = R48({0x83, 0, 0, 0, 0, 0xA0});
std::string I16(int v) { return R48({v & 0xFF, (v >> 8) & 0xFF}); }
const std::string kSep = "/\r\n";

TEST_F(SystemBlock, UntaggedDCGridBlock) {
  std::string bytes = "pvSystem;DC grid\r\nVersion=6.41;Flags=$00000001;0;0\r\n";
  bytes += R48({2, 0}) + kSep;           // kind, reserved
  bytes += I16(0) + k600 + k600 + k1 + k2 + kSep;  // general cut, 600 V, 600 V, 1 Ohm, 2 Ohm
  TSysteme s;
  auto in = TDOSStr::FromBytes(bytes);
  const tErrorRec rec = s.Read(*in);
  EXPECT_TRUE(rec.HasNoErrorOrWarning()) << rec.EMessage;
  EXPECT_FALSE(s.UsesTags);
  EXPECT_EQ(s.SystemType, stDCGrid);
  EXPECT_EQ(s.TypeRegul, 0);
  EXPECT_DOUBLE_EQ(s.VNomAlim, 600);
  EXPECT_DOUBLE_EQ(s.RResPV, 1);
  EXPECT_DOUBLE_EQ(s.RResAlim, 2);
  EXPECT_FALSE(s.GetBit(kSysBitOldBlock));
}

TEST_F(SystemBlock, UntaggedStandAloneBlock) {
  std::string bytes = "pvSystem;Stand-alone\r\nVersion=6.41;Flags=$00000000;0;0\r\n";
  bytes += R48({3, 0}) + kSep;
  bytes += k1 + k2 + k12 + k600 + k20;  // pre-sizing: LOL 1, 2 days, 12 V, 600 Ah, 20 W
  bytes += k0 + k0 + k0 + k0 + k0;      // MPPT values of the first sub-array
  bytes += k0 + k0 + k0;                // reserved
  bytes += k2 + kM5;                    // PEffBackUp 2 kW, Coefftemp -5
  bytes += I16(2) + I16(4) + I16(3) + I16(2) + I16(0) + I16(0) + I16(0) + I16(0);
  bytes += k20;
  for (int m = 1; m <= 12; ++m) bytes += I16(m);
  bytes += kSep;
  bytes += "Batt_A.BTR;01/02/15 10:00\r\n";
  bytes += " defaultregulmppt.rlt;01/02/15 10:00\r\n";
  bytes += "Genset.GEN;01/02/15 10:00\r\n";
  TSysteme s;
  auto in = TDOSStr::FromBytes(bytes);
  const tErrorRec rec = s.Read(*in);
  EXPECT_TRUE(rec.HasNoErrorOrWarning()) << rec.EMessage;
  EXPECT_EQ(s.SystemType, stBattery);
  EXPECT_DOUBLE_EQ(s.PreSizingUBattery, 12);
  EXPECT_DOUBLE_EQ(s.PreSizingCapacity, 600);
  EXPECT_DOUBLE_EQ(s.Coefftemp_Syst, -5);
  EXPECT_EQ(s.NBattSerie, 4);
  EXPECT_EQ(s.NBattParall, 3);
  EXPECT_EQ(s.TypeTempBatt, 2);
  EXPECT_EQ(s.TempBattMois[12], 12);
  EXPECT_TRUE(s.GetBit(kSysBitBackUp));  // back-up mode 2
  EXPECT_TRUE(s.GetBit(kSysBitBattery));
  EXPECT_EQ(s.NomFBattery, "Batt_A.BTR");
  EXPECT_EQ(s.NomFControllerOld, "Universal_Controller_LA_MPPT.RLT");
  EXPECT_EQ(s.NomFGenset, "Genset.GEN");
  EXPECT_EQ(s.DateFBattery.Year, 15);
}

// Grid files before 4.5.1 named the inverter in the system's block: it goes to the first sub-array of the variant
// (read before the system), the number of inverters with it from 3.0.0 on; without a sub-array it stays here.
TEST_F(SystemBlock, UntaggedOlderGridInverterGoesToTheFirstSubArray) {
  const std::string inverter = "Inv_A.OND;01/02/05 10:00\r\n";
  const std::string withCount = R48({1, 0}) + kSep + I16(3) + kSep + inverter;
  {
    TVCalcul v(std::make_shared<TProjet>(false));
    TSysteme s(&v);
    auto in = TDOSStr::FromBytes("pvSystem;Grid\r\nVersion=4.41;Flags=$00000000;0;0\r\n" + withCount);
    EXPECT_TRUE(s.Read(*in).HasNoErrorOrWarning());
    const TSubArray& first = *v.GetMainArray()->SubArray(1);
    EXPECT_EQ(first.NomFInverter, "Inv_A.OND");
    EXPECT_EQ(first.DateFInverter.Year, 5);
    EXPECT_EQ(first.NInverter, 3);
    EXPECT_TRUE(s.NomFSAInverter.empty());
  }
  {
    TVCalcul v(std::make_shared<TProjet>(false));
    TSysteme s(&v);
    auto in = TDOSStr::FromBytes("pvSystem;Grid\r\nVersion=2.91;Flags=$00000000;0;0\r\n" + R48({1, 0}) + kSep +
                                 inverter);
    EXPECT_TRUE(s.Read(*in).HasNoErrorOrWarning());
    EXPECT_EQ(v.GetMainArray()->SubArray(1)->NomFInverter, "Inv_A.OND");
    EXPECT_EQ(v.GetMainArray()->SubArray(1)->NInverter, 0);  // these files held no count
  }
  TSysteme alone;
  auto in = TDOSStr::FromBytes("pvSystem;Grid\r\nVersion=4.41;Flags=$00000000;0;0\r\n" + withCount);
  EXPECT_TRUE(alone.Read(*in).HasNoErrorOrWarning());
  EXPECT_EQ(alone.NomFSAInverter, "Inv_A.OND");
}

TEST_F(SystemBlock, TruncatedUntaggedBlockIsAnError) {
  std::string bytes = "pvSystem;cut\r\nVersion=6.41;Flags=$00000000;0;0\r\n";
  bytes += R48({2, 0}) + kSep + I16(1) + k600;  // stops inside the DC-grid values
  TSysteme s;
  auto in = TDOSStr::FromBytes(bytes);
  const tErrorRec rec = s.Read(*in);
  EXPECT_TRUE(rec.HasErrorOrWarning());
}

}  // namespace
}  // namespace tarvik
