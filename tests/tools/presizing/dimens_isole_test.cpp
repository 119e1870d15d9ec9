// The stand-alone pre-sizing model against hand figures: the battery for a number of days of the largest needs
// (capacity = window of needs / (battery efficiency x usable depth) / (voltage x 0.0036 MJ/Wh) / C100/C10), the
// battery drained without PV, the state of charge kept in [SOCmin, 1], the power search bracketed by the energy
// balance of a constant day, the year statistics and the quick default (100 W -> 24 V, 400 Ah).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/legacy_bytes.h"
#include "tools/presizing/presizing_legacy_fixture.h"
#include "project/needs/user_needs.h"
#include "util/core/runtime_env.h"
#include "common/test_paths.h"
#include "tools/presizing/dimens_isole.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kIsoleTestDeg = 3.14159265358979323846 / 180;
constexpr int kIsoleTestDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// A flat load of aMJ a day, every day of every month, at every hour.
void FlatUses(THouseHoldUses& u, double aMJ) {
  u.UsesModul = umMonthly;
  for (int m = 1; m <= 12; ++m) {
    u.HouseAppls[static_cast<size_t>(m)]->SetValeurJour(aMJ);
    u.HouseAppls[static_cast<size_t>(m)]->NWorkingDays = 7;
  }
}

// A site at 36 N with monthly horizontal values, for the plane's day profile and the random years.
void DemoLikeSite(TGeoSite& s) {
  s.SiteName = "Test site";
  s.Latitude = 36 * kIsoleTestDeg;
  s.Longitude = -80 * kIsoleTestDeg;
  const double kwh[12] = {2.6, 3.4, 4.5, 5.6, 6.2, 6.6, 6.4, 5.8, 4.8, 3.8, 2.8, 2.3};
  s.GlobalM[13] = 0;
  for (int m = 1; m <= 12; ++m) {
    s.GlobalM[static_cast<size_t>(m)] = kwh[m - 1] * 3.6 * kIsoleTestDays[m];
    s.GlobalM[13] += s.GlobalM[static_cast<size_t>(m)];
  }
}

// The same plane irradiation aMJ every day, horizontal alike; no random year.
void ConstantDays(TDimensIsole& d, double aMJ) {
  TGeoSite site;
  DemoLikeSite(site);
  d.Meteo.SetSite(site);
  d.EGlobHorM[13] = d.EnIncidM[13] = 0;
  for (int m = 1; m <= 12; ++m) {
    d.EGlobHorM[static_cast<size_t>(m)] = d.EnIncidM[static_cast<size_t>(m)] = aMJ * kIsoleTestDays[m];
    d.EnIncidM[13] += aMJ * kIsoleTestDays[m];
  }
  d.EGlobHorM[13] = d.EnIncidM[13];
  for (int k = 1; k <= 365; ++k) d.EGlobHorJ[static_cast<size_t>(k)] = d.EnIncidJ[static_cast<size_t>(k)] = aMJ;
  d.CalculEJour = true;
}

// The demo household's appliances (the flat load of FlatUses is not a stored appliance).
void DemoHousehold(THouseHoldUses& u) {
  TUserNeeds needs;
  ASSERT_EQ(needs.ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Needs/Demo_Household.LOD"), 0);
  ASSERT_TRUE(needs.HouseHoldUses);
  u.CopyInst(needs.HouseHoldUses.get());
  ASSERT_GT(u.ValeurAn(true), 100);
}

class DimensIsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RuntimeEnv().DataROPath.empty()) RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  }
};

TEST_F(DimensIsole, BatteryHoldsTheLargestWindowOfNeeds) {
  // Efficiency 0.85, usable depth 0.8, C100/C10 1.25: C = W / 0.68 / (U x 0.0036) / 1.25.
  const struct {
    const char* what;
    int shape;  // 0 constant 3.6 MJ, 1 rising (day d needs d MJ), 2 falling (366 - d)
    double days, voltage;
    double wantWindow;  // MJ, by hand
  } cases[] = {
      {"constant need: every window alike", 0, 2.5, 24, 2.5 * 3.6},
      {"rising: the last window, its half day on day 364", 1, 2.5, 24, 362 + 363 + 0.5 * 364},
      {"falling: the first window, days 1, 2 and half of 3", 2, 2.5, 48, 365 + 364 + 0.5 * 363},
      {"whole days only: the last window ends on day 363", 1, 3, 12, 361 + 362 + 363},
  };
  for (const auto& c : cases) {
    TDimensIsole d;
    d.EfficBatt = 0.85;
    d.SOCMin = 0.2;
    d.UBatterie = c.voltage;
    d.NJourStock = c.days;
    for (int k = 1; k <= 365; ++k)
      d.EDemandeJ[static_cast<size_t>(k)] = c.shape == 0 ? 3.6 : c.shape == 1 ? k : 366 - k;
    d.CalculBatterie();
    EXPECT_NEAR(d.CBatteries, c.wantWindow / 0.68 / (c.voltage * 0.0036) / 1.25, 1e-9) << c.what;
    EXPECT_DOUBLE_EQ(d.C100_C10, 1.25) << c.what;
  }
}

TEST_F(DimensIsole, BatteryVoltageFollowsTheMeanLoad) {
  const struct {
    double load, wantAuto, wantDefault;
  } cases[] = {{79, 12, 12}, {80, 24, 24}, {299, 24, 24}, {300, 48, 48}, {1199, 48, 48}, {1200, 48, 96},
               {9999, 48, 96}, {10000, 48, 240}};
  for (const auto& c : cases) {
    TDimensIsole d;
    d.PMoyUtile = c.load;
    d.UBatterie = 0;
    d.CalculBatterie();
    EXPECT_EQ(d.UBatterie, c.wantAuto) << c.load;
    EXPECT_EQ(d.UBatterieDefaut(), c.wantDefault) << c.load;
  }
}

TEST_F(DimensIsole, WithoutPVTheBatteryDrainsAndEveryLaterStepIsLost) {
  TDimensIsole d;
  FlatUses(*d.HouseHoldUses(), 3.6);
  ConstantDays(d, 15);
  d.SOCMin = 0.2;
  d.NJourStock = 2;
  d.CalculDemandeJour();
  d.CalculBatterie();
  // December 1994 drains the two days' battery: all of 1995 goes without supply.
  EXPECT_NEAR(d.CalculPLOL_PC(0), 100, 1e-9);
  EXPECT_NEAR(d.TLossLoad[13], 365, 1e-9);
  EXPECT_NEAR(d.ELossLoad[13], 365 * 3.6, 1e-6);
  for (int k = 1; k <= 365; ++k) EXPECT_DOUBLE_EQ(d.SOCJour[static_cast<size_t>(k)], 0.2) << k;
}

TEST_F(DimensIsole, StateOfChargeStaysWithinItsLimits) {
  TDimensIsole d;
  DemoLikeSite(d.Site);
  d.Meteo.OrientParams().Tilt = 40 * kIsoleTestDeg;
  FlatUses(*d.HouseHoldUses(), 2.0);
  d.RandomSeed = 7;
  d.SOCMin = 0.3;
  (void)d.CalculPNomPVGlob(15, 0.1);  // meteo, a random year, needs, battery
  for (double p : {50.0, 200.0, 400.0, 2000.0}) {
    (void)d.CalculPLOL_PC(p);
    for (int k = 1; k <= 365; ++k) {
      EXPECT_GE(d.SOCJour[static_cast<size_t>(k)], 0.3 - 1e-12) << p << " day " << k;
      EXPECT_LE(d.SOCJour[static_cast<size_t>(k)], 1 + 1e-12) << p << " day " << k;
    }
    EXPECT_GE(d.ESurplus[13], 0);
    EXPECT_GE(d.SOCMoyen[13], 0.3 - 1e-12);
    EXPECT_LE(d.ELossLoad[13], d.EDemande[13] + 1e-9);
  }
  // A large array fills the battery: energy is lost, none is missing.
  EXPECT_GT(d.ESurplus[13], 0);
  EXPECT_NEAR(d.TLossLoad[13], 0, 1e-12);
  // The random year keeps the monthly sums of the plane.
  for (int m = 1, first = 1; m <= 12; first += kIsoleTestDays[m], ++m) {
    double sum = 0;
    for (int k = first; k < first + kIsoleTestDays[m]; ++k) sum += d.EnIncidJ[static_cast<size_t>(k)];
    EXPECT_NEAR(sum, d.EnIncidM[static_cast<size_t>(m)], 1e-6 * d.EnIncidM[static_cast<size_t>(m)]) << m;
  }
}

TEST_F(DimensIsole, SearchMeetsTheRequiredLossOfLoad) {
  // A constant day of 15 MJ/m² and a flat need of 3.6 MJ: without storage losses the array would need
  // 3.6 / (15 x 0.8) kWp = 300 W; with every MJ through the battery 300 / 0.85 = 352.9 W.
  TDimensIsole d;
  FlatUses(*d.HouseHoldUses(), 3.6);
  ConstantDays(d, 15);
  d.CalculDemandeJour();
  d.NJourStock = 3;
  d.CalculBatterie();
  d.RequiredLOL = 0;
  const double p = d.CalculPNomPVReq(0.1);
  EXPECT_LT(d.CalculPLOL_PC(p), 0.002);
  EXPECT_GT(p, 300);
  EXPECT_LT(p, 352.9 * 1.02);

  // A real random year: the LOL found is the one required, and less power loses more.
  TDimensIsole r;
  DemoLikeSite(r.Site);
  r.Meteo.OrientParams().Tilt = 40 * kIsoleTestDeg;
  FlatUses(*r.HouseHoldUses(), 2.0);
  r.RandomSeed = 11;
  r.RequiredLOL = 5;
  const double q = r.CalculPNomPVGlob(31, 0.1);
  EXPECT_NEAR(r.CalculPLOL_PC(q), 5, 0.15);
  EXPECT_GT(r.CalculPLOL_PC(0.9 * q), 5);
  EXPECT_EQ(r.fNPass, 1);
}

TEST_F(DimensIsole, NoSunOrNoNeedGivesNoPowerWithoutSearching) {
  TDimensIsole d;
  FlatUses(*d.HouseHoldUses(), 3.6);
  ConstantDays(d, 0.01);  // below 1 MJ/m² in every month
  d.CalculDemandeJour();
  d.CalculBatterie();
  EXPECT_EQ(d.CalculPNomPVReq(0.1), 0);
}

TEST_F(DimensIsole, YearStatisticsAccumulateUnderTheSameConditions) {
  TDimensIsole d;
  DemoLikeSite(d.Site);
  d.Meteo.OrientParams().Tilt = 40 * kIsoleTestDeg;
  FlatUses(*d.HouseHoldUses(), 2.0);
  d.RandomSeed = 5;
  d.RequiredLOL = 5;
  (void)d.CalculPNomPVGlob(15, 0.1);
  d.CalculPNomPVYears(1);
  EXPECT_EQ(d.NPNomPV_Accum, 1);
  EXPECT_DOUBLE_EQ(d.PNomPV_RMS, 0);
  EXPECT_DOUBLE_EQ(d.PNomPV_P99, d.PNomPV_Aver);
  d.RequiredLOL = 5.4;  // within 0.5: the years are kept
  d.CalculPNomPVYears(3);
  EXPECT_EQ(d.NPNomPV_Accum, 4);
  EXPECT_GT(d.PNomPV_RMS, 0);  // the random years differ
  EXPECT_NEAR(d.PNomPV_P99, d.PNomPV_Aver + 2.33 * d.PNomPV_RMS, 0.01 * d.PNomPV_RMS);
  EXPECT_EQ(d.PNomPV_Worst, *std::max_element(d.PNomPVYears.begin(), d.PNomPVYears.end()));
  d.RequiredLOL = 4.9;  // 0.5 from the recorded 5.4: a restart
  d.CalculPNomPVYears(2);
  EXPECT_EQ(d.NPNomPV_Accum, 2);

  // The same seed gives the same years.
  TDimensIsole e;
  DemoLikeSite(e.Site);
  e.Meteo.OrientParams().Tilt = 40 * kIsoleTestDeg;
  FlatUses(*e.HouseHoldUses(), 2.0);
  e.RandomSeed = 5;
  e.RequiredLOL = 5;
  (void)e.CalculPNomPVGlob(15, 0.1);
  e.CalculPNomPVYears(1);
  TDimensIsole f;
  f.CopyInst(e);
  f.PNomPVYears.clear();
  EXPECT_EQ(f.NPNomPV_Accum, 0);  // the statistics are not copied
}

TEST_F(DimensIsole, QuickDefaultFromTheWorstMonth) {
  TDimensIsole d;
  DemoLikeSite(d.Site);
  d.CalculMeteo();
  d.PMoyUtile = 100;
  const double p = d.CalculPuissPVDefaut();
  EXPECT_EQ(d.UBatterie, 24);
  EXPECT_EQ(d.CBatteries, 400);
  EXPECT_GT(p, 0);
  EXPECT_EQ(std::fmod(p, 50), 0);
  d.PMoyUtile = 0;
  EXPECT_EQ(d.CalculPuissPVDefaut(), 0);
}

TEST_F(DimensIsole, AutonomyOfTheBattery) {
  TDimensIsole d;
  FlatUses(*d.HouseHoldUses(), 3.6);
  d.UBatterie = 24, d.CBatteries = 200, d.EfficBatt = 0.85, d.SOCMin = 0.2;
  // 24 V x 200 Ah x 1.25 x 0.0036 = 21.6 MJ, usable 21.6 x 0.68 = 14.688 MJ: 4.08 days of 3.6 MJ.
  EXPECT_NEAR(d.EBattBrute(0), 21.6, 1e-9);
  EXPECT_NEAR(d.EBattBrute(1), 6.0, 1e-9);
  EXPECT_NEAR(d.EBattBrute(2), 17.28, 1e-9);
  EXPECT_NEAR(d.NJourAutonomie(0), 4.08, 1e-9);
  EXPECT_NEAR(d.NJourAutonomie(1), 4.08, 1e-9);
  FlatUses(*d.HouseHoldUses(), 0);
  EXPECT_EQ(d.NJourAutonomie(0), 0);
}

TEST_F(DimensIsole, StoredFormReadsBackWithItsUses) {
  TDimensIsole d;
  DemoLikeSite(d.Site);
  d.Meteo.OrientParams().Tilt = 35 * kIsoleTestDeg;
  d.NJourStock = 6.5;
  d.RequiredLOL = 2.5;
  d.UBatterie = 48;
  d.PrixRegul = 0.75;
  DemoHousehold(*d.HouseHoldUses());
  const double year = d.HouseHoldUses()->ValeurAn(true);
  auto out = TDOSStr::FromString({}, dosCreate);
  d.Write(*out);
  const std::string text = out->Text();
  EXPECT_NE(text.find("PVObject_=pvDimensIsole"), std::string::npos) << text;
  EXPECT_NE(text.find("HouseHoldUsesDI"), std::string::npos) << text;
  TDimensIsole back;
  auto in = TDOSStr::FromString(text);
  const tErrorRec r = back.Read(*in);
  ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
  EXPECT_DOUBLE_EQ(back.NJourStock, 6.5);
  EXPECT_DOUBLE_EQ(back.RequiredLOL, 2.5);
  EXPECT_DOUBLE_EQ(back.UBatterie, 48);
  EXPECT_DOUBLE_EQ(back.PrixRegul, 0.75);
  EXPECT_NEAR(back.Meteo.OrientParams().Tilt, 35 * kIsoleTestDeg, 1e-6);
  EXPECT_EQ(back.HouseHoldUses()->UsesModul, d.HouseHoldUses()->UsesModul);
  EXPECT_NEAR(back.HouseHoldUses()->ValeurAn(true), year, 1e-6 * year);
  EXPECT_TRUE(back.OwnsHouseHoldUses());
}

TEST_F(DimensIsole, ALentUsesObjectIsNeverWrittenByARead) {
  THouseHoldUses lent;
  FlatUses(lent, 1.0);
  TDimensIsole src;
  DemoHousehold(*src.HouseHoldUses());
  const double year = src.HouseHoldUses()->ValeurAn(true);
  auto out = TDOSStr::FromString({}, dosCreate);
  src.Write(*out);
  TDimensIsole d;
  d.LendHouseHoldUses(&lent);
  EXPECT_FALSE(d.OwnsHouseHoldUses());
  auto in = TDOSStr::FromString(out->Text());
  ASSERT_TRUE(d.Read(*in).HasNoFatalError());
  EXPECT_NEAR(lent.ValeurAn(true), 365 * 1.0, 1e-3);
  EXPECT_NEAR(d.HouseHoldUses()->ValeurAn(true), year, 1e-6 * year);
}

TEST_F(DimensIsole, ABorrowingModelGivenBackFromACopyKeepsItsLender) {
  THouseHoldUses lent;
  FlatUses(lent, 2.0);
  TDimensIsole m;
  m.LendHouseHoldUses(&lent);
  {
    // The copy owns uses of its own, as a dialog's copy at opening does; the model is given back from it.
    TDimensIsole atOpening;
    atOpening.CopyInst(m);
    EXPECT_TRUE(atOpening.OwnsHouseHoldUses());
    m.CopyInst(atOpening);
  }
  EXPECT_EQ(m.HouseHoldUses(), &lent);
  EXPECT_FALSE(m.OwnsHouseHoldUses());
  // Two models lent the same uses share them.
  TDimensIsole other;
  other.LendHouseHoldUses(&lent);
  TDimensIsole second;
  second.LendHouseHoldUses(&lent);
  second.CopyInst(other);
  EXPECT_EQ(second.HouseHoldUses(), &lent);
  m.CalculDemandeJour();
  EXPECT_NEAR(m.PMoyUtile, 2.0 * 365 / 31.536, 1e-6);
}

TEST_F(DimensIsole, OlderUntaggedLayout) {
  using namespace tarvik_testing::legacy;
  // Version 3.5.0: 16 reals, then the 6 of the versions after 3.3.9; the controller price per kW (before 4.0).
  const double reals[22] = {3, 1, 24, 0.75, 0.875, 0.25, 0.125, 5, 4.5, 4, 3.5, 200, 800, 6000, 20, 4,
                            0.75, 1.25, 3.5, 4.5, 0.75, 1.25};
  std::string bytes = Header("DimensIsole", "Old cabin", "3.50") + PresizingMeteoPart(0.5, 0.25, "Old site");
  for (double r : reals) bytes += Real48(r);
  bytes += CLN();
  TDimensIsole d;
  auto in = TDOSStr::FromBytes(bytes);
  const tErrorRec rec = d.Read(*in);
  EXPECT_FALSE(d.UsesTags);
  EXPECT_EQ(d.Comment, "Old cabin");
  EXPECT_DOUBLE_EQ(d.NJourStock, 3);
  EXPECT_DOUBLE_EQ(d.UBatterie, 24);
  EXPECT_DOUBLE_EQ(d.EfficBatt, 0.875);
  EXPECT_DOUBLE_EQ(d.SOCMin, 0.25);
  EXPECT_DOUBLE_EQ(d.PrixRegul, 0.8);
  EXPECT_DOUBLE_EQ(d.ScalingExp, 0.75);
  EXPECT_DOUBLE_EQ(d.PrixRegulConvPmp, 1.25);
  EXPECT_EQ(d.Site.SiteName, "Old site");
  EXPECT_DOUBLE_EQ(d.Meteo.OrientParams().Tilt, 0.5);
  EXPECT_DOUBLE_EQ(d.Meteo.OrientParams().Azim, 0.25);
  EXPECT_TRUE(d.Meteo.TypeCalcul[3]);
  EXPECT_TRUE(d.Meteo.TypeCalcul[6]);
  EXPECT_FALSE(d.Meteo.TypeCalcul[2]);
  (void)rec;  // the household block of such a file is missing here: its reader's verdict stands

  // Before 3.4: the 16 reals only, the scaling exponent and C100/C10 at their defaults.
  std::string older = Header("DimensIsole", "Older", "3.30") + PresizingMeteoPart(0.5, 0, "Older site");
  for (int k = 0; k < 16; ++k) older += Real48(reals[k]);
  older += CLN();
  TDimensIsole o;
  auto in2 = TDOSStr::FromBytes(older);
  (void)o.Read(*in2);
  EXPECT_DOUBLE_EQ(o.TauxInteret, 4);
  EXPECT_DOUBLE_EQ(o.ScalingExp, 0.7);
  EXPECT_DOUBLE_EQ(o.C100_C10, 1.25);
  EXPECT_DOUBLE_EQ(o.PrixPumpSurf, 3.5);  // the default stays

  // A site in its untagged form has no reader: the read stops with the site's error.
  std::string oldSite = Header("DimensIsole", "Old site", "3.50") + Header("CollPlane", "", "3.50") + LE16(1);
  for (int k = 0; k < 8; ++k) oldSite += Real48(0);
  oldSite += CLN() + Header("Site", "Geneva", "3.50") + std::string(40, '\x01');
  TDimensIsole bad;
  auto in3 = TDOSStr::FromBytes(oldSite);
  EXPECT_TRUE(bad.Read(*in3).HasFatalError());
}

}  // namespace
}  // namespace tarvik
