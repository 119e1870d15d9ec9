// What the pump controller dialog computes: what each category shows, when the converter pages show, the
// rescaling between one converter for the set and one per pump, and the nominal output current.
#include <gtest/gtest.h>

#include "components/converters/converter.h"
#include "components/pumping/pump_controller.h"
#include "components/pumping/pump_controller_edit.h"

namespace tarvik {
namespace {

TEST(PumpControllerEdit, WhatEachCategoryShows) {
  struct Case {
    tTypeRegulPmp category;
    TPmpCtlGroup group;
    bool pcu;
    tConvertType mode;
    bool battery;
  };
  const Case cases[] = {
      {rpDirectCpl, TPmpCtlGroup::None, false, cvNone, false},
      {rpBooster, TPmpCtlGroup::Booster, false, cvNone, false},
      {rpCascade, TPmpCtlGroup::Cascading, false, cvNone, false},
      {rpReconfig, TPmpCtlGroup::Reconfig, false, cvNone, false},
      {rpMPPT_DCConv, TPmpCtlGroup::None, true, cvMPPT, false},
      {rpDC_DCConv, TPmpCtlGroup::None, true, cvDCDC, false},
      {rpDC_Cascade, TPmpCtlGroup::Cascading, false, cvDCDC, false},
      {rpBatteryBuff, TPmpCtlGroup::BatteryBuffer, false, cvNone, true},
      {rpMPPT_Batt, TPmpCtlGroup::BatteryBuffer, true, cvMPPT, false},
      {rpMPPT_ACInv, TPmpCtlGroup::None, true, cvMPPT, false},
      {rpDC_ACInv, TPmpCtlGroup::None, true, cvDCDC, false},
      {rpDC_Batt_ACInv, TPmpCtlGroup::None, true, cvDCDC, false},
      {rpMPPT_Batt_ACInv, TPmpCtlGroup::None, true, cvMPPT, true},
  };
  for (const Case& c : cases) {
    const TPmpCtlCategoryView v = PmpCtlCategoryView(c.category);
    const int k = static_cast<int>(c.category);
    EXPECT_EQ(v.Group, c.group) << k;
    EXPECT_EQ(v.PCUGroup, c.pcu) << k;
    EXPECT_EQ(v.Mode, c.mode) << k;
    EXPECT_EQ(v.BatteryPage, c.battery) << k;
  }
}

TEST(PumpControllerEdit, ConverterPagesFollowModeIntegrationAndPower) {
  TPmpController ctl;
  ctl.Converter = std::make_unique<TConverter>(&ctl);
  ctl.Converter->PNomConv = 1.2;
  ctl.SetConverterFromType(rpMPPT_DCConv);
  EXPECT_TRUE(PmpCtlShowsInputPage(ctl));
  EXPECT_TRUE(PmpCtlShowsEfficiencyPage(ctl));
  // The converter within the pump: no page, unless the device is universal.
  ctl.SetBit(kPmpCtlBitConvInPump, true);
  EXPECT_FALSE(PmpCtlShowsInputPage(ctl));
  ctl.SetBit(kPmpCtlBitUniversal, true);
  EXPECT_TRUE(PmpCtlShowsInputPage(ctl));
  ctl.Converter->PNomConv = 0;
  EXPECT_FALSE(PmpCtlShowsEfficiencyPage(ctl));
  ctl.SetConverterFromType(rpDirectCpl);
  EXPECT_FALSE(PmpCtlShowsInputPage(ctl));
}

TEST(PumpControllerEdit, MultipleConverterTwoByThreeAndBack) {
  TPmpController owner;
  TConverter c(&owner);
  c.PMaxOUT = 3.6;
  c.PNomConv = 3;
  c.PThresh = 60;
  c.VMppMin = 200;
  c.VMPPMax = 400;
  c.VAbsMax = 500;
  c.VOutConv = 240;
  c.IDCMax = 18;
  c.VOutMin = 100;
  c.VOutMax = 300;
  // 2 in series, 3 in parallel: powers / 6, voltages / 2, current / 3; the output limits stay.
  PmpCtlRescaleConverter(c, true, 2, 3);
  EXPECT_NEAR(c.PMaxOUT, 0.6, 1e-12);
  EXPECT_NEAR(c.PNomConv, 0.5, 1e-12);
  EXPECT_NEAR(c.PThresh, 10, 1e-12);
  EXPECT_NEAR(c.VMppMin, 100, 1e-12);
  EXPECT_NEAR(c.VMPPMax, 200, 1e-12);
  EXPECT_NEAR(c.VAbsMax, 250, 1e-12);
  EXPECT_NEAR(c.VOutConv, 120, 1e-12);
  EXPECT_NEAR(c.IDCMax, 6, 1e-12);
  EXPECT_EQ(c.VOutMin, 100);
  EXPECT_EQ(c.VOutMax, 300);
  PmpCtlRescaleConverter(c, false, 2, 3);
  EXPECT_NEAR(c.PMaxOUT, 3.6, 1e-12);
  EXPECT_NEAR(c.PNomConv, 3, 1e-12);
  EXPECT_NEAR(c.PThresh, 60, 1e-12);
  EXPECT_NEAR(c.VMppMin, 200, 1e-12);
  EXPECT_NEAR(c.VOutConv, 240, 1e-12);
  EXPECT_NEAR(c.IDCMax, 18, 1e-12);
  // An undefined voltage stays undefined.
  c.VMPPMax = -9999;
  PmpCtlRescaleConverter(c, true, 2, 3);
  EXPECT_EQ(c.VMPPMax, -9999);
}

TEST(PumpControllerEdit, NominalOutputCurrent) {
  TPmpController owner;
  TConverter c(&owner);
  double i = -1;
  c.PNomConv = 1.2;
  c.VOutConv = 240;
  EXPECT_TRUE(PmpCtlNominalOutputCurrent(c, i));
  EXPECT_NEAR(i, 5, 1e-12);
  c.VOutConv = 0;
  EXPECT_FALSE(PmpCtlNominalOutputCurrent(c, i));
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The database line writes an undefined protection value or cascade threshold as an empty field; reading the line
// back gives it undefined again, not a 0 W (V, A) protection.
TEST(PumpControllerEdit, UndefinedValuesSurviveTheTableLine) {
  TPmpController a;
  a.Commercial->Manufacturer = "Maker";
  a.Commercial->Model = "Model";
  a.NomF = "Maker_Model.RLP";
  a.TypeRegulPmp = rpMPPT_DCConv;
  a.PMaxPompe = -9999;
  a.VMaxPompe = 180;
  a.IMaxPompe = -9999;
  a.CascThresh = {300, -9999, -9999};
  const std::string line = a.SetToString();
  TPmpController b;
  ASSERT_FALSE(b.GetFromString(line).HasFatalError()) << line;
  EXPECT_EQ(b.PMaxPompe, -9999);
  EXPECT_EQ(b.VMaxPompe, 180);
  EXPECT_EQ(b.IMaxPompe, -9999);
  EXPECT_EQ(b.CascThresh[0], 300);
  EXPECT_EQ(b.CascThresh[1], -9999);
  EXPECT_EQ(b.CascThresh[2], -9999);
}

}  // namespace
}  // namespace tarvik
