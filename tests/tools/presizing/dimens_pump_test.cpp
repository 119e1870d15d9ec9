// The pumping pre-sizing model against hand figures: the hydraulic energy rho g H V (10 m3 lifted 20 m take
// 1000 x 9.80665 x 20 x 10 J = 1.961 MJ; 1 bar x 1 m3 = 0.1 MJ), the pump's power after half of the array losses
// and the 1.2 oversizing, its nominal flow Q = P_hydraulic / pressure, the tank's water balance over the year, the
// tank emptied without PV, the power search and the requirement that cannot be met.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/legacy_bytes.h"
#include "tools/presizing/presizing_legacy_fixture.h"
#include "tools/presizing/dimens_pump.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr int kPumpTestDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double kBarPerMetre = 0.0980665;

// Daily plane irradiation from a function of the day of the year; the months' sums to match.
template <class F>
void Days(TDimensPump& d, F aMJ) {
  d.EnIncidM.fill(0);
  for (int m = 1, first = 1; m <= 12; first += kPumpTestDays[m], ++m)
    for (int k = first; k < first + kPumpTestDays[m]; ++k) {
      d.EnIncidJ[static_cast<size_t>(k)] = aMJ(k);
      d.EnIncidM[static_cast<size_t>(m)] += aMJ(k);
      d.EnIncidM[13] += aMJ(k);
    }
  d.EGlobHorM = d.EnIncidM;
  d.CalculEJour = true;
}

void Needs(TDimensPump& d, double aM3PerDay, double aHeadBar) {
  d.WaterUse->FlowModul = umYearly;
  d.WaterUse->FlowAn = aM3PerDay;
  d.WaterUse->HeadModul = umYearly;
  d.WaterUse->HeadAn = aHeadBar;
}

TEST(DimensPump, DefaultEfficienciesOfThePumpAndItsControl) {
  const struct {
    uint8_t pump;
    tTypeRegulPmp regul;
    double pompe, regulEff;
  } cases[] = {{2, rpBooster, 0.45, 0.75}, {1, rpDirectCpl, 0.45, 0.50}, {3, rpCascade, 0.30, 0.80},
               {3, rpMPPT_ACInv, 0.30, 0.94}, {7, rpNone, 0.30, 0.90}};
  for (const auto& c : cases) {
    TDimensPump d;
    d.TypePump = c.pump;
    d.RegulType = c.regul;
    d.SetDefaultValues();
    EXPECT_DOUBLE_EQ(d.EfficPompe, c.pompe) << int(c.pump);
    EXPECT_DOUBLE_EQ(d.EfficJPompe, 0.85 * c.pompe) << int(c.pump);
    EXPECT_DOUBLE_EQ(d.EfficJRegul, c.regulEff) << int(c.pump);
    EXPECT_DOUBLE_EQ(d.EfficChamp, 0.90);
  }
  TDimensPump fresh;
  EXPECT_EQ(fresh.GetModifVal(), 768u);
  EXPECT_EQ(fresh.NJourStock, 5);
}

TEST(DimensPump, HydraulicEnergyPumpPowerAndFlow) {
  TDimensPump d;
  const double head = 20 * kBarPerMetre;  // 20 m of water
  EXPECT_NEAR(TDimensPump::EnergyHydroDay(10, head), 1000 * 9.80665 * 20 * 10 / 1e6, 1e-9);
  Needs(d, 10, head);
  // Half of the 10 % array losses, then the array is 1.2 times the pump.
  EXPECT_NEAR(d.PNomPompe(1000), 1000 * 0.95 / 1.2, 1e-9);
  d.fPNomPV = 1000;
  d.EfficPompe = 0.45;
  // 791.67 W x 0.45 = 356.25 W of water power against 2 bar (200 kPa): 1.78125 l/s = 6.4125 m3/h.
  EXPECT_NEAR(d.FlowRNom(2), 6.4125, 1e-9);
  EXPECT_NEAR(d.FlowRNom(0), 1000 * 0.95 / 1.2 * 0.45 / (head * 1e5) * 3600, 1e-9);  // the yearly mean head
  d.TankVolume = 12;
  EXPECT_NEAR(d.NJourAutonomie(0), 1.2, 1e-12);
  EXPECT_NEAR(d.TankVolumeAuto(), 50, 1e-12);
  Needs(d, 0, head);
  EXPECT_EQ(d.NJourAutonomie(0), 1);
}

TEST(DimensPump, TheTankBalancesTheWaterOfTheYear) {
  // No sun in December (the tank, half full, loses 31 days of 1 m3 from 50 m3: 19 m3 on 1 January), a sunny
  // summer that overflows it: what entered the tank minus what was delivered is the level's change.
  TDimensPump d;
  Needs(d, 1, 20 * kBarPerMetre);
  d.TankVolume = 100;
  Days(d, [](int k) { return k >= 335 ? 0.0 : k > 150 && k < 240 ? 40.0 : 8.0; });
  d.CalculSysteme(800);
  const double levelEnd = d.SOCJour[365] * 100;
  const double delivered = d.WDemande[13] - d.WLossLoad[13];
  EXPECT_NEAR(d.WPumped[13] - delivered, levelEnd - 19, 1e-9);
  EXPECT_GT(d.WSurplus[13], 0);  // the summer overflowed
  EXPECT_GT(d.ESurplus[13], 0);
  EXPECT_NEAR(d.WDemande[13], 365, 1e-9);
  for (int k = 1; k <= 365; ++k) {
    EXPECT_GE(d.SOCJour[static_cast<size_t>(k)], 0) << k;
    EXPECT_LE(d.SOCJour[static_cast<size_t>(k)], 1) << k;
  }
}

TEST(DimensPump, WithoutPVTheTankEmptiesAndTheNeedsGoUnmet) {
  TDimensPump d;
  Needs(d, 1, 2);
  d.NJourStock = 5;
  d.TankVolume = d.TankVolumeAuto();  // 5 m3, half full at the start: empty after 2.5 days of December
  Days(d, [](int) { return 20.0; });
  EXPECT_NEAR(d.CalculDiffLOL(0), 100, 1e-9);
  EXPECT_NEAR(d.WLossLoad[13], 365, 1e-9);
  EXPECT_NEAR(d.WPumped[13], 0, 1e-12);
  // A power that meets every need leaves nothing missing.
  EXPECT_NEAR(d.CalculDiffLOL(5000), 0, 1e-12);
}

TEST(DimensPump, SearchMeetsTheRequiredMissingShare) {
  TDimensPump d;
  d.Meteo.YearComplete = true;
  for (int m = 0; m < 12; ++m) d.Meteo.DirectMens[2][static_cast<size_t>(m)] = 15.0 * kPumpTestDays[m + 1];
  Needs(d, 10, 2);
  d.TankVolume = 20;
  Days(d, [](int k) { return 8.0 + 10.0 * ((k * 7919) % 13) / 12.0; });  // a changing, repeatable sequence
  d.RequiredLOL = 5;
  std::string message;
  const double p = d.CalculPNomPVReq(0.1, message);
  EXPECT_TRUE(message.empty()) << message;
  EXPECT_NEAR(d.CalculDiffLOL(p), 5, 0.3);
  EXPECT_GT(d.CalculDiffLOL(0.8 * p), 5);
}

TEST(DimensPump, TheSearchKeepsTheTypedLoanAndCostsAndTakesTheKindsEfficiencies) {
  TDimensPump d;
  d.Meteo.YearComplete = true;
  for (int m = 0; m < 12; ++m) d.Meteo.DirectMens[2][static_cast<size_t>(m)] = 15.0 * kPumpTestDays[m + 1];
  Needs(d, 10, 2);
  d.TankVolume = 20;
  Days(d, [](int) { return 12.0; });
  // What the user typed on the page, and efficiencies of another pump kind.
  d.Amortiss = 7, d.TauxInteret = 0.043, d.PrixMod1 = 1.25, d.PrixPumpSurf = 9.5;
  d.TypePump = 3, d.RegulType = rpBooster;
  d.EfficPompe = d.EfficJPompe = d.EfficJRegul = 0.99;
  std::string message;
  (void)d.CalculPNomPVReq(0.1, message);
  EXPECT_DOUBLE_EQ(d.Amortiss, 7);
  EXPECT_DOUBLE_EQ(d.TauxInteret, 0.043);
  EXPECT_DOUBLE_EQ(d.PrixMod1, 1.25);
  EXPECT_DOUBLE_EQ(d.PrixPumpSurf, 9.5);
  EXPECT_DOUBLE_EQ(d.EfficPompe, 0.30);
  EXPECT_DOUBLE_EQ(d.EfficJPompe, 0.85 * 0.30);
  EXPECT_DOUBLE_EQ(d.EfficJRegul, 0.75);
}

TEST(DimensPump, ARequirementTheSunCannotMeetIsRelaxed) {
  // No tank and no sun every other day: half of the water is missing whatever the power.
  TDimensPump d;
  d.Meteo.YearComplete = true;
  for (int m = 0; m < 12; ++m) d.Meteo.DirectMens[2][static_cast<size_t>(m)] = 10.0 * kPumpTestDays[m + 1];
  Needs(d, 10, 2);
  d.TankVolume = 0;
  Days(d, [](int k) { return k % 2 == 0 ? 0.0 : 20.0; });
  d.RequiredLOL = 0;
  std::string message;
  const double p = d.CalculPNomPVReq(0.1, message);
  const double reach = d.RequiredLOL - 0.3;
  EXPECT_GT(reach, 45);
  EXPECT_LT(reach, 55);
  EXPECT_NE(message.find("The minimum available water missing for this situation is "), std::string::npos) << message;
  EXPECT_TRUE(std::isfinite(p));
  EXPECT_GT(p, 0);
}

TEST(DimensPump, NoHeadNeedsNoPower) {
  TDimensPump d;
  Needs(d, 10, 0);
  d.TankVolume = 10;
  Days(d, [](int) { return 20.0; });
  EXPECT_NEAR(d.CalculDiffLOL(100), 0, 1e-12);
  EXPECT_TRUE(std::isfinite(d.EDemande[13]));
  EXPECT_EQ(d.FlowRNom(0), 0);
}

TEST(DimensPump, StoredFormAndCopyKeepThePumpingFields) {
  TDimensPump d;
  d.TypePump = 3;
  d.RegulType = rpMPPT_DCConv;
  d.PumpLayout = plDeepWell;
  d.TankVolume = 42.5;
  d.EfficJRegul = 0.93;
  Needs(d, 12.5, 3);
  auto out = TDOSStr::FromString({}, dosCreate);
  d.Write(*out);
  const std::string text = out->Text();
  EXPECT_NE(text.find("PVObject_=pvDimensPump"), std::string::npos) << text;
  EXPECT_NE(text.find("RegulType=MPPT_DCConv"), std::string::npos) << text;
  EXPECT_EQ(text.find("HouseHoldUsesDI"), std::string::npos) << text;
  TDimensPump back;
  auto in = TDOSStr::FromString(text);
  const tErrorRec r = back.Read(*in);
  ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
  EXPECT_EQ(back.TypePump, 3);
  EXPECT_EQ(back.RegulType, rpMPPT_DCConv);
  EXPECT_EQ(back.PumpLayout, plDeepWell);
  EXPECT_DOUBLE_EQ(back.TankVolume, 42.5);
  EXPECT_DOUBLE_EQ(back.EfficJRegul, 0.93);
  EXPECT_DOUBLE_EQ(back.WaterUse->FlowAn, 12.5);
  EXPECT_DOUBLE_EQ(back.WaterUse->HeadAn, 3);
  TDimensPump copy;
  copy.CopyInst(d);
  EXPECT_EQ(copy.PumpLayout, plDeepWell);
  EXPECT_DOUBLE_EQ(copy.TankVolume, 42.5);
  EXPECT_DOUBLE_EQ(copy.WaterUse->FlowAn, 12.5);
}

TEST(DimensPump, OlderUntaggedLayout) {
  using namespace tarvik_testing::legacy;
  std::string bytes = Header("DimensPump", "Old well", "4.10") + PresizingMeteoPart(0.25, 0, "Well site");
  for (int k = 0; k < 22; ++k) bytes += Real48(k == 0 ? 6 : 1);
  bytes += CLN();
  bytes += "2;Booster;DeepWell\r\n";
  const double reals[12] = {30, 100, 0.125, 900, 0.5, 0.375, 0.75, 50, 0.25, 9, 9, 9};
  for (double r : reals) bytes += Real48(r);
  bytes += CLN();
  TDimensPump d;
  auto in = TDOSStr::FromBytes(bytes);
  (void)d.Read(*in);  // the water needs block is missing here: its reader's verdict stands
  EXPECT_FALSE(d.UsesTags);
  EXPECT_DOUBLE_EQ(d.NJourStock, 6);
  EXPECT_EQ(d.TypePump, 2);
  EXPECT_EQ(d.RegulType, rpBooster);
  EXPECT_EQ(d.PumpLayout, plDeepWell);
  EXPECT_DOUBLE_EQ(d.TankVolume, 30);
  EXPECT_DOUBLE_EQ(d.DiamPipe, 0.125);
  EXPECT_DOUBLE_EQ(d.EfficJRegul, 0.75);
  EXPECT_DOUBLE_EQ(d.WaterCost, 0.25);
}

TEST(DimensPump, ThePumpingSystemSizesThroughItsView) {
  TDimensPump d;
  d.Meteo.YearComplete = true;
  for (int m = 0; m < 12; ++m) d.Meteo.DirectMens[2][static_cast<size_t>(m)] = 15.0 * kPumpTestDays[m + 1];
  Needs(d, 10, 2);
  Days(d, [](int k) { return 8.0 + 10.0 * ((k * 7919) % 13) / 12.0; });
  TDimensPumpPreSizing view(d);
  view.TypePump = 2;
  view.RegulType = rpBooster;
  view.SetDefaultValues();
  EXPECT_DOUBLE_EQ(view.EfficJPompe, 0.3825);
  view.TankVolume = view.TankVolumeAuto();
  EXPECT_DOUBLE_EQ(view.TankVolume, 50);
  std::string message;
  const double p = view.CalculPNomPVReq(0.1, message);
  EXPECT_GT(p, 0);
  EXPECT_DOUBLE_EQ(view.PNomPompe(p), d.PNomPompe(p));
}

}  // namespace
}  // namespace tarvik
