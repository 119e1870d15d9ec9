// The editable pump curve: axes of an empty first curve from the pump's limits, a dragged point kept inside the
// frame and a thirtieth of the visible range from its neighbours, the curve drawn only across the frame.
#include "components/pumping/pump_curve_edit.h"

#include <gtest/gtest.h>

#include <memory>

#include "components/pumping/pump.h"
#include "components/pumping/pump_fixtures.h"
#include "util/math/profile.h"

namespace tarvik {
namespace {

std::unique_ptr<TProfile> Curve(std::initializer_list<std::pair<double, double>> pts) {
  auto p = std::make_unique<TProfile>(3, 0);
  for (const auto& [x, y] : pts) p->AddPoint(x, y);
  p->Compile(kPrfOptSortUnique);
  return p;
}

TEST(PumpCurveEdit, PowerShownInKilowatts) {
  const TPumpCurveEditAxes a = PumpCurveEditAxes(ppF_P_HParam, ppNone, 1000, "kW");
  EXPECT_DOUBLE_EQ(a.MultX, 0.001);
  EXPECT_NE(a.TitleX.find("[kW]"), std::string::npos);
  EXPECT_LE(a.TitXL.size(), 10u);
  const TPumpCurveEditAxes b = PumpCurveEditAxes(ppH_F_UParam, ppP_F_UParam, 1000, "kW");
  EXPECT_DOUBLE_EQ(b.MultZ, 0.001);  // the power of the other family, in kW
}

TEST(PumpCurveEdit, EmptyFirstCurveTakesThePumpLimits) {
  TPump p;
  test::MakeFlowPower(p);
  p.FlowR_HMin = 5;
  p.FlowR_HMax = 3;
  TProfile empty(3, 0);
  struct Case {
    tPumpParamType t;
    double xMax, yMax;
  };
  for (const Case& c : {Case{ppF_P_HParam, 900, 5}, Case{ppE_F_UParam, 3, 60},
                        Case{ppI_U_HParam, 65, 40}}) {
    const TPumpCurveEditAxes a = PumpCurveEditAxes(c.t, ppNone, 1, "W");
    TContentAxis x, y;
    PumpCurveEditLimits(p, c.t, &empty, 1, a, x, y);
    EXPECT_EQ(x.ValMin, 0);
    EXPECT_DOUBLE_EQ(x.ValMax, c.xMax) << c.t;
    EXPECT_DOUBLE_EQ(y.ValMax, c.yMax) << c.t;
  }
  // Once the family has curves, their extents: F(P) at 4 and 2 bar reach 1000 W and 9 m3/h.
  const TPumpCurveEditAxes a = PumpCurveEditAxes(ppF_P_HParam, ppNone, 1, "W");
  TContentAxis x, y;
  PumpCurveEditLimits(p, ppF_P_HParam, p.GetCurveByType(ppF_P_HParam, 1), 1, a, x, y);
  EXPECT_DOUBLE_EQ(x.ValMax, 1000);
  EXPECT_DOUBLE_EQ(y.ValMax, 9);
  EXPECT_EQ(y.ValMin, 0);
}

TEST(PumpCurveEdit, DraggedPointStaysInOrderAndInTheFrame) {
  const TPumpCurveEditAxes a = PumpCurveEditAxes(ppF_P_HParam, ppNone, 1, "W");
  TContentAxis x, y;
  x.ValMin = 0, x.ValMax = 9;  // a third of a unit between neighbours
  y.ValMin = 0, y.ValMax = 8;
  struct Case {
    int no;
    double toX, toY, x, y;
  };
  for (const Case& c : {Case{2, 8.9, 100, 6 - 0.3, 8}, Case{2, 0.1, -1, 0.3, 0}, Case{1, -5, 4, 0, 4},
                        Case{3, 20, 4, 9, 4}, Case{2, 4, 5, 4, 5}}) {
    auto curve = Curve({{0, 1}, {3, 2}, {6, 3}});
    const TContentPoint p = PumpCurveDragPoint(*curve, c.no, c.toX, c.toY, a, x, y);
    EXPECT_NEAR(p.X, c.x, 1e-9) << c.no << " " << c.toX;
    EXPECT_NEAR(p.Y, c.y, 1e-9) << c.no << " " << c.toY;
  }
}

TEST(PumpCurveEdit, LineOnlyAcrossTheFrame) {
  auto curve = Curve({{0, 0}, {5, 5}, {10, 10}});
  const TPumpCurveEditAxes a = PumpCurveEditAxes(ppF_P_HParam, ppNone, 1, "W");
  const std::vector<TContentPoint> l = PumpCurveEditLine(*curve, a, 2, 8);
  ASSERT_EQ(l.size(), 60u);
  EXPECT_DOUBLE_EQ(l.front().X, 2);
  EXPECT_DOUBLE_EQ(l.back().X, 8);
  EXPECT_NEAR(l[30].Y, l[30].X, 1e-6);  // the straight curve through its points
}

}  // namespace
}  // namespace tarvik
