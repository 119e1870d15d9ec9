// What the grid inverter dialog computes, without a window: the AC currents' defaults against the closed form
// P / (V x phases factor), the decimals by nominal power at their bounds, the threshold's default.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/grid_inverter_edit.h"

namespace tarvik {
namespace {

TEST(GridInverterEdit, ACCurrentDefaultsFollowVoltageAndPhases) {
  const struct {
    double PNom, PMax, V;
    tConvertOut Phases;
    double INom, IMax;
  } cases[] = {{100, 110, 400, coTri, 144.34, 158.77},  // 100000 / (400 sqrt 3)
               {5, 5.5, 230, coMono, 21.739, 23.913},   // 5000 / 230
               {10, 10, 240, coBi, 29.463, 29.463},     // 10000 / (240 sqrt 2)
               {5, 4, 230, coMono, 21.739, 21.739},     // a maximum below the nominal counts as the nominal
               {5, 5, 0.5, coMono, 0, 0}};              // no grid voltage, no default
  for (const auto& k : cases) {
    TGridInverter inv;
    TConverter& c = *inv.Converter;
    c.PNomConv = k.PNom;
    c.PMaxOUT = k.PMax;
    c.VOutConv = k.V;
    c.MonoTri = k.Phases;
    const TInverterACCurrents r = InverterACCurrentDefaults(c);
    EXPECT_NEAR(r.INom, k.INom, 0.01) << k.PNom << " kW " << k.V << " V";
    EXPECT_NEAR(r.IMax, k.IMax, 0.01) << k.PNom << " kW " << k.V << " V";
  }
}

TEST(GridInverterEdit, DecimalsByNominalPower) {
  const struct {
    double PNom;
    int Power, Thresh;
  } cases[] = {{0.25, 3, 3}, {0.5, 2, 3}, {4.6, 2, 2}, {10, 1, 0}, {10.5, 1, 1}, {79.9, 1, 1}, {80, 0, 0}, {80.5, 0, 0}};
  for (const auto& k : cases) {
    EXPECT_EQ(InverterPowerNDec(k.PNom), k.Power) << k.PNom;
    EXPECT_EQ(InverterPThreshNDec(k.PNom, false), k.Thresh) << k.PNom;
  }
  EXPECT_EQ(InverterPThreshNDec(5, true), 1);
}

TEST(GridInverterEdit, ThresholdDefaultAndOKTouches) {
  TGridInverter inv;
  TConverter& c = *inv.Converter;
  c.PNomConv = 20;
  c.PMaxOUT = 15;
  InverterMainPageRules(inv, tInverterEditCause::PThreshDefault);
  EXPECT_NEAR(c.PThresh, 100, 1e-9);  // 0.5 % of 20 kW
  EXPECT_TRUE(c.IsDefaultPThresh);
  EXPECT_EQ(c.PMaxOUT, 20);
  InverterMainPageRules(inv, tInverterEditCause::PNomAC);
  EXPECT_FALSE(c.IsDefaultPThresh);
  // Without multi-MPPT the input counts go back to one balanced input.
  inv.NbMPPT = 3;
  inv.SetUnbalanced(true);
  inv.IscMaxMain = 20;
  inv.NbInputsMain = 2;
  InverterFinishForOK(inv, nullptr, 0, 0);
  EXPECT_EQ(inv.NbMPPT, 1);
  EXPECT_FALSE(inv.IsUnbalanced());
  EXPECT_EQ(inv.IscMaxMain, 0);
  EXPECT_EQ(inv.NbInputsMain, 1);
}

}  // namespace
}  // namespace tarvik
