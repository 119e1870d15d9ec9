// The single-line diagram in millimetres: the fitting scale and the printed size worked out by hand, and the
// layout of a small circuit drawn on the recording canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../../project/array/array_fakes.h"
#include "components/converters/grid_inverter.h"
#include "plot/circuit/circuit_diagram.h"
#include "plot/engine/recording_canvas.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/system/system.h"

namespace tarvik {
namespace {

TEST(CircuitDiagram, FitScaleAndPrintedSize) {
  // A 300 mm wide box on a portrait A4 sheet (draw width 210 - 16 = 194 mm): (194 - 30) / 300 = 0.5467.
  const TDiagramBox wide{50, 0, 300, 100};
  EXPECT_NEAR(DiagramFitScale(wide, PaperDrawWidth(210), PaperDrawHeight(297), 5, 10), 164.0 / 300, 1e-12);
  // A small circuit is never enlarged; a tall one is limited by the height: (281 - 30 - 5 - 10) / 500.
  EXPECT_DOUBLE_EQ(DiagramFitScale({10, 0, 50, 20}, 194, 281, 5, 10), 1.0);
  EXPECT_NEAR(DiagramFitScale({0, 0, 100, 500}, 194, 281, 5, 10), 236.0 / 500, 1e-12);
  // A4 landscape at 160 pixels per inch: trunc(297 x 6.2992) by trunc(210 x 6.2992).
  const TTextSize s = DiagramPrintSize(pfA4, poLandscape);
  EXPECT_EQ(s.Width, 1870);
  EXPECT_EQ(s.Height, 1322);
  EXPECT_DOUBLE_EQ(PaperWidth(pfA3, poPortrait), 297);
  EXPECT_DOUBLE_EQ(PaperHeight(pfUSLegal, poPortrait), 356);
}

TEST(CircuitDiagram, NodesInColumnsLeftOfTheirParent) {
  RegisterSystemCircuitClass();
  testing::FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  v.System->SystemType = stGrid;
  TMainArray a(&v);
  TSubArray* sa = testing::AddModuleSubArray(a, "M400", 400, 20, 20);
  sa->Inverter = std::make_unique<TGridInverter>();
  sa->Inverter->Commercial->Model = "Inv50";
  sa->NInverter = 3;
  TCircuitBuilder b(&a);
  TErrorList e;
  b.UpdateCircuit(e);
  TCircuitDiagram d(b);
  // Injection point, two inverter groups (1 x 6 strings, 2 x 7), each with its string node.
  ASSERT_EQ(d.Nodes().size(), 5u);
  const auto& ip = d.Nodes()[0];
  const auto& inv1 = d.Nodes()[1];
  const auto& str1 = d.Nodes()[2];
  const auto& inv2 = d.Nodes()[3];
  EXPECT_DOUBLE_EQ(ip.X, 0);
  // Children 40 mm to the left of the parent's input side: the injection point is 10 mm wide, an inverter 7.
  EXPECT_DOUBLE_EQ(inv1.X, -10 - 40);
  EXPECT_DOUBLE_EQ(str1.X, -10 - 40 - 7 - 40);
  EXPECT_DOUBLE_EQ(inv1.Y, str1.Y);
  // The second group hangs below the first, and both are centred on the injection point.
  EXPECT_LT(inv2.Y, inv1.Y - 7);
  EXPECT_NEAR(inv1.Y + inv2.Y, 0, 1e-9);
  EXPECT_EQ(inv2.Label, "2 x Inverter");
  EXPECT_DOUBLE_EQ(d.Scale(), 1.0);
  // Drawn at 2 px/mm: the second inverter's label stands centred under its symbol, on the sheet.
  TRecordingCanvas cv(420, 594);
  d.Draw(cv, 2.0);
  const TRecordedPrimitive* t = cv.FindText("2 x Inverter");
  ASSERT_NE(t, nullptr);
  const double xMid = d.SheetX(inv2.X - 3.5), yTop = d.SheetY(inv2.Y - 3.5 - 1.0583333333333331);
  cv.Font.Size = 10;  // the labels' size at scale 1
  const TTextSize ext = cv.TextExtent("2 x Inverter");
  EXPECT_NEAR(t->Points[0].X + ext.Width / 2.0, xMid * 2, 1.5);
  EXPECT_NEAR(t->Points[0].Y, (297 - yTop) * 2, 1.0);
  EXPECT_NE(cv.FindText("Single-line diagram"), nullptr);
}

}  // namespace
}  // namespace tarvik
