// Editing the efficiency profile on the editable curve: accessors, insertion, deletion, dragging and the
// efficiencies refreshed after a move, against hand values.
#include "components/converters/efficiency_curve_edit.h"

#include <gtest/gtest.h>

#include "base/objects/obj_pv.h"

namespace tarvik {
namespace {

// Nodes at the outputs of the European weights (fractions of 1 kW) with the efficiency chosen at each, so that
// the input needed for each of those outputs is the node's input.
struct TNode {
  double pOut, effic;
};
constexpr TNode kNodes[] = {{50, 0.90}, {100, 0.93}, {200, 0.95}, {300, 0.96},
                            {500, 0.97}, {750, 0.968}, {1000, 0.965}};

void FillHand(TProfile& p) {
  p.RAZTableC(0);
  p.AddPoint(20, 0);
  for (const TNode& n : kNodes) p.AddPoint(n.pOut / n.effic, n.pOut);
  ASSERT_TRUE(p.Compile(141));
}

struct EditFixture : ::testing::Test {
  TObjPV owner{pvGInverter, nullptr};
  TConverter conv{&owner};
  void SetUp() override {
    conv.PNomConv = 1;
    conv.PThresh = 20;
    conv.UnitAff = uiW;
    conv.ModeAff = caEfficf_PIn;
    FillHand(*conv.ProfilPIO);
  }
  const TProfile& prof() const { return *conv.ProfilPIO; }
};

TEST_F(EditFixture, AccessorsReturnWhatWasWritten) {
  struct TCase {
    tConvertAffMode mode;
    tUnitIdent unit;
    float x, y;
  };
  const TCase cases[] = {{caPOutf_PIn, uiW, 150, 140},     {caPOutf_PIn, uikW, 0.15f, 0.14f},
                         {caEfficf_PIn, uiW, 150, 95.5f},  {caEfficf_PIn, uikW, 0.15f, 95.5f},
                         {caEfficf_POut, uiW, 90, 95.5f},  {caEfficf_POut, uikW, 0.09f, 95.5f}};
  for (const TCase& c : cases) {
    FillHand(*conv.ProfilPIO);
    conv.UnitAff = c.unit;
    conv.ModeAff = c.mode;
    TConvertPlotNew plot(&conv, false);
    plot.SetXEditProfile(3, c.x);
    EXPECT_FLOAT_EQ(plot.GetXEditProfile(3), c.x) << c.mode << " " << c.unit;
    plot.SetYEditProfile(3, c.y);
    EXPECT_FLOAT_EQ(plot.GetYEditProfile(3), c.y) << c.mode << " " << c.unit;
    EXPECT_EQ(plot.GetXEditProfile(0), 0);
    EXPECT_EQ(plot.GetYEditProfile(9), 0);
  }
  // Efficiency modes: the efficiency of the first point (no output) is 0; in kW the input is in kW.
  conv.UnitAff = uikW;
  conv.ModeAff = caEfficf_PIn;
  FillHand(*conv.ProfilPIO);
  TConvertPlotNew plot(&conv, false);
  EXPECT_FLOAT_EQ(plot.GetXEditProfile(5), static_cast<float>(0.3125));
  EXPECT_FLOAT_EQ(plot.GetYEditProfile(5), 96);
  EXPECT_EQ(plot.GetYEditProfile(1), 0);
}

TEST_F(EditFixture, RestoreAtZeroEfficiencyVersusOutput) {
  TConvertPlotNew plot(&conv, false);
  plot.SetModeAff(caEfficf_POut);
  EXPECT_EQ(conv.ModeAff, caEfficf_POut);
  EXPECT_EQ(plot.TitXL, "POut");
  plot.RestoreTableCNew(0, 0, 1);
  EXPECT_EQ(prof().P(1).X, 20);  // the threshold for the first point
  plot.RestoreTableCNew(400, 0, 4);
  EXPECT_EQ(prof().P(4).X, 0);
  EXPECT_EQ(prof().P(4).Y, 400);
}

TEST_F(EditFixture, InsertPutsThePointInItsSortedPlace) {
  conv.ProfilState = 3;
  TConvertPlotNew plot(&conv, false);
  plot.InsertEfficPoint(400, 95);  // 400 W in at 95 %: 380 W out
  EXPECT_EQ(prof().NPtsEff, 9);
  EXPECT_EQ(plot.NoPointDrag, 6);  // after (312.5, 300)
  EXPECT_DOUBLE_EQ(prof().P(6).X, 400);
  EXPECT_DOUBLE_EQ(prof().P(6).Y, 380);
  EXPECT_NEAR(prof().P(5).X, 312.5, 1e-9);
  EXPECT_EQ(conv.ProfilState, 0);
  EXPECT_EQ(plot.NPtsAff(), 9);
  plot.InsertEfficPoint(900, 96);
  plot.InsertEfficPoint(980, 96);
  EXPECT_EQ(prof().NPtsEff, 11);
  for (int i = 2; i <= 11; ++i) EXPECT_LT(prof().P(i - 1).X, prof().P(i).X);
  plot.InsertEfficPoint(1000, 96);  // full: nothing
  EXPECT_EQ(prof().NPtsEff, 11);
}

TEST_F(EditFixture, PointInsertedAtZeroEfficiencyVanishes) {
  conv.ModeAff = caEfficf_POut;
  TConvertPlotNew plot(&conv, false);
  plot.InsertEfficPoint(600, 0);
  EXPECT_EQ(prof().NPtsEff, 8);
  EXPECT_EQ(plot.NoPointDrag, 0);
  plot.ButtonDown = true;
  EXPECT_FALSE(plot.MoveMouse(600, 50));
}

TEST_F(EditFixture, DeleteKeepsTheFirstPointAndThreePoints) {
  conv.ModeAff = caPOutf_PIn;
  TConvertPlotNew plot(&conv, false);
  plot.SelectClosestPoint(210.5, 200.3, 1, 1);  // (210.53, 200) within 1 mm
  ASSERT_EQ(plot.NoPointDrag, 4);
  EXPECT_TRUE(plot.DeleteSelectedPoint());
  EXPECT_EQ(prof().NPtsEff, 7);
  EXPECT_NEAR(prof().P(4).X, 312.5, 1e-9);
  EXPECT_EQ(plot.NoPointDrag, 0);
  EXPECT_EQ(conv.ProfilState, 0);
  EXPECT_FALSE(plot.DeleteSelectedPoint());  // nothing selected
  plot.SelectClosestPoint(20, 0, 1, 1);
  ASSERT_EQ(plot.NoPointDrag, 1);
  EXPECT_TRUE(plot.DeleteSelectedPoint());
  EXPECT_EQ(prof().NPtsEff, 7);
  // Down to three points, then no further deletion.
  while (prof().NPtsEff > 3) {
    plot.NoPointDrag = 2;
    plot.DeleteSelectedPoint();
  }
  plot.NoPointDrag = 2;
  EXPECT_TRUE(plot.DeleteSelectedPoint());
  EXPECT_EQ(prof().NPtsEff, 3);
  EXPECT_EQ(plot.NoPointDrag, 0);
}

TEST_F(EditFixture, MouseButtonsSelectInsertAndDelete) {
  conv.ModeAff = caPOutf_PIn;
  TConvertPlotNew plot(&conv, false);
  // Left on an empty place without activation: nothing.
  plot.OnButtonDown(TEditMouseButton::Left, 400, 200, 1, 1);
  EXPECT_EQ(prof().NPtsEff, 8);
  EXPECT_FALSE(plot.ButtonDown);
  plot.OnButtonUp();
  // Right on an empty place inserts and drags.
  plot.OnButtonDown(TEditMouseButton::Right, 400, 380, 1, 1);
  EXPECT_EQ(prof().NPtsEff, 9);
  EXPECT_TRUE(plot.ButtonDown);
  EXPECT_EQ(plot.NoPointDrag, 6);
  plot.OnButtonUp();
  EXPECT_EQ(plot.NoPointDrag, 0);
  // Left inserts once per activation.
  plot.SetInsertionActive(true);
  plot.OnButtonDown(TEditMouseButton::Left, 900, 870, 1, 1);
  plot.OnButtonUp();
  EXPECT_EQ(prof().NPtsEff, 10);
  EXPECT_FALSE(plot.InsertionActive());
  plot.OnButtonDown(TEditMouseButton::Left, 950, 910, 1, 1);
  plot.OnButtonUp();
  EXPECT_EQ(prof().NPtsEff, 10);
  // Right on a point deletes it.
  plot.OnButtonDown(TEditMouseButton::Right, 400, 380, 1, 1);
  EXPECT_EQ(prof().NPtsEff, 9);
  EXPECT_FALSE(plot.ButtonDown);
}

TEST_F(EditFixture, MoveRefreshesEuropeanAndCecEfficiencies) {
  conv.ModeAff = caEfficf_POut;
  conv.EfficMax = 0;
  TConvertPlotNew plot(&conv, false);
  plot.OnButtonDown(TEditMouseButton::Left, 500, 97, 1, 1);  // the node (515.46, 500)
  ASSERT_EQ(plot.NoPointDrag, 6);
  ASSERT_TRUE(plot.MoveMouse(500, 98));
  EXPECT_NEAR(prof().P(6).X, 500 / 0.98, 1e-3);
  EXPECT_NEAR(prof().P(6).Y, 500, 1e-9);
  EXPECT_NEAR(conv.EfficMax, 98, 1e-3);
  // 0.03*0.90 + 0.06*0.93 + 0.13*0.95 + 0.10*0.96 + 0.48*0.98 + 0.20*0.965 = 0.9657
  EXPECT_NEAR(conv.EfficEuro, 96.57, 1e-3);
  owner.Calcul |= 1u << kConvBitCECEffic;
  ASSERT_TRUE(plot.MoveMouse(500, 98));
  // 0.04*0.93 + 0.05*0.95 + 0.12*0.96 + 0.21*0.98 + 0.53*0.968 + 0.05*0.965 = 0.96699
  EXPECT_NEAR(conv.EfficEuro, 96.699, 1e-3);
  // Input bounds apply in every mode: 500 W out at 60 % would need 833 W, beyond the next point's 774.8 W.
  ASSERT_TRUE(plot.MoveMouse(500, 60));
  EXPECT_NEAR(prof().P(6).X, 750 / 0.968 - 1, 1e-6);
  EXPECT_EQ(prof().NPtsEff, 8);
  EXPECT_EQ(plot.NDecY, 2);
  plot.OnButtonUp();
  EXPECT_FALSE(plot.MoveMouse(500, 97));
}

TEST_F(EditFixture, ReadOutInKilowatts) {
  conv.ModeAff = caPOutf_PIn;
  conv.UnitAff = uikW;
  TConvertPlotNew plot(&conv, false);
  plot.OnButtonDown(TEditMouseButton::Left, 0.3125, 0.3, 1000, 1000);
  ASSERT_EQ(plot.NoPointDrag, 5);
  ASSERT_TRUE(plot.MoveMouse(0.4, 0.38));
  const std::vector<std::string> lines = plot.ReadOut();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "POut= 0.38");
  EXPECT_EQ(lines[1], "PIn= 0.40");
}

TEST_F(EditFixture, ThreeVoltagesEditTheSelectedProfile) {
  owner.Calcul |= 1u << kConvBit3Voltages;
  for (int k = 1; k <= 3; ++k) FillHand(*conv.NewVoltageProfile(k));
  conv.VNomEff = {0, 200, 400, 600};
  conv.NoVEff = 0;
  TConvertPlotNew plot(&conv, false);
  EXPECT_EQ(plot.EditProfile(), nullptr);
  EXPECT_EQ(plot.GetXEditProfile(2), 0);
  EXPECT_EQ(plot.NPtsAff(), 0);
  TCurveSetContent c;
  EXPECT_FALSE(plot.Paint(c));
  plot.SetNoVEff(2);
  EXPECT_EQ(plot.EditProfile(), conv.ProfilPIOV[2].get());
  ASSERT_TRUE(plot.Paint(c));
  EXPECT_EQ(c.Channel(2), nullptr);
  ASSERT_NE(c.Channel(4), nullptr);
  EXPECT_EQ(c.Channel(4)->Title, "Eff. for U = 400 V");
  EXPECT_EQ(c.Channel(1)->Color, EfficCurveColors[4]);  // hand-edited profile on screen: red
  TConvertPlotNew printed(&conv, true);
  ASSERT_TRUE(printed.Paint(c));
  EXPECT_EQ(c.Channel(1)->Color, EfficCurveColors[2]);  // colour of the selected voltage
}

// The profile points are drawn as heavy points; while one is dragged they are red even on an automatic profile,
// whose points are otherwise black.
TEST_F(EditFixture, DraggedPointsAreRed) {
  owner.Calcul |= 1u << kConvBitProfilAuto;
  TConvertPlotNew plot(&conv, false);
  TCurveSetContent c;
  ASSERT_TRUE(plot.Paint(c));
  ASSERT_NE(c.Channel(1), nullptr);
  EXPECT_EQ(c.Channel(1)->Kind, TContentCurveKind::ckPoints);
  EXPECT_EQ(c.Channel(1)->Line, TContentLine::clTriple);
  EXPECT_EQ(c.Channel(1)->Color, EfficCurveColors[0]);
  const TProfilePoint& pt = prof().P(5);
  plot.OnButtonDown(TEditMouseButton::Left, pt.X, pt.Y / pt.X * 100, 1, 1);
  ASSERT_EQ(plot.NoPointDrag, 5);
  ASSERT_TRUE(plot.Paint(c));
  EXPECT_EQ(c.Channel(1)->Color, EfficCurveColors[4]);
  ASSERT_NE(c.Channel(2), nullptr);
  EXPECT_EQ(c.Channel(2)->Color, EfficCurveColors[0]);
  plot.OnButtonUp();
  ASSERT_TRUE(plot.Paint(c));
  EXPECT_EQ(c.Channel(1)->Color, EfficCurveColors[0]);
}

}  // namespace
}  // namespace tarvik
