// The loss diagram on the recording canvas: the band's width follows each stage, loss and gain of a hand-made
// chain, each loss leaves as a wedge with its share written beside it, and a zero loss draws no wedge.
#include "plot/simulation/loss_diagram_plot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "plot/engine/recording_canvas.h"

namespace tarvik {
namespace {

using enum tLossNodeKind;

TLossNode Node(tLossNodeKind aKind, const char* aLabel, double aValue, bool aIrrad, double aShare = 0) {
  return {aKind, aLabel, aValue, aIrrad, aKind != lnStage, aShare, {}};
}

// 1000 kWh/m2 on the horizontal, 1100 on the plane (+10 %), 55 lost by the incidence angle (5 %), no soiling;
// 200 kWh nominal, 20 lost by temperature (10 %), 9 gained by light soaking (-5 % of 180).
std::vector<TLossNode> Chain() {
  return {Node(lnStage, "Horizontal global", 1000, true),
          Node(lnTransposition, "Global incident in the plane", 1100, true, 10),
          Node(lnLoss, "Incidence angle (IAM)", 55, true, 5),
          Node(lnLoss, "Soiling", 0, true, 0),
          Node(lnStage, "Effective irradiation", 1045, true),
          Node(lnStage, "Array nominal energy", 200, false),
          Node(lnLoss, "Temperature", 20, false, 10),
          Node(lnLoss, "Light soaking", -9, false, -5),
          Node(lnStage, "Array virtual energy at MPP", 189, false)};
}

class LossDiagramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
  }
  void TearDown() override { PlotSettings() = fSaved; }

 private:
  TPlotSettings fSaved;
};

TEST_F(LossDiagramTest, BandFollowsTheChain) {
  TRecordingCanvas canvas(1000, 1200);
  TLossDiagramPlot plot(Chain());
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  ASSERT_EQ(plot.Rows.size(), 9u);
  const double w = plot.Rows[0].Top;  // the horizontal global's width
  ASSERT_GT(w, 10);
  // Widths relative to the stage that starts each part: irradiations to 1000, energies to 200.
  const double expected[9][2] = {{1, 1},           {1, 1.1},   {1.1, 1.045}, {1.045, 1.045}, {1.045, 1.045},
                                 {1, 1},           {1, 0.9},   {0.9, 0.945}, {0.945, 0.945}};
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_NEAR(plot.Rows[i].Top / w, expected[i][0], 1e-9) << i;
    EXPECT_NEAR(plot.Rows[i].Bottom / w, expected[i][1], 1e-9) << i;
  }
  // Nine rows share the height between the title and the foot.
  EXPECT_NEAR(plot.InterLig, (plot.PageY - 20) / 9, 1e-9);
  // Two losses leave as red wedges, the gain enters as a green one; the zero loss has none.
  int red = 0, green = 0;
  for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkPolygon)) {
    if (r->Points.size() != 3) continue;
    red += r->Brush.Color == 0x4040D0u ? 1 : 0;
    green += r->Brush.Color == 0x40A040u ? 1 : 0;
  }
  EXPECT_EQ(red, 2);
  EXPECT_EQ(green, 1);
  // Without a title of its own the diagram takes the whole year's.
  EXPECT_FALSE(plot.Tit1.empty());
  EXPECT_NE(canvas.FindText(plot.Tit1), nullptr);
  for (const char* t : {"1000 kWh/m2", "+10.00 %  Global incident in the plane",
                        "-5.00 %  Incidence angle (IAM)", "0.00 %  Soiling", "+5.00 %  Light soaking", "189.0 kWh",
                        "Array virtual energy at MPP"})
    EXPECT_NE(canvas.FindText(t), nullptr) << t;
}

TEST_F(LossDiagramTest, EmptyTreeDrawsOnlyTheTitle) {
  TRecordingCanvas canvas(400, 300);
  TLossDiagramPlot plot({});
  plot.Tit1 = "Variant A";
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_TRUE(canvas.OfKind(TRecordedKind::rkPolygon).empty());
  EXPECT_NE(canvas.FindText("Variant A"), nullptr);
}

TEST_F(LossDiagramTest, PageHeightGrowsUntilTheLinesAreApart) {
  // A long chain: 60 rows leave less than 4.5 mm a line until the page is high enough.
  std::vector<TLossNode> longChain;
  longChain.push_back(Node(lnStage, "Horizontal global", 1000, true));
  for (int i = 0; i < 59; ++i) longChain.push_back(Node(lnLoss, "Loss", 1, true, 0.1));
  const struct {
    std::vector<TLossNode> Tree;
    double Room;
    double Height;
    int Paints;
  } cases[] = {
      {Chain(), 400, 170, 1},      // nine rows are far apart at once
      {longChain, 160, 170, 1},    // the room is below 171 mm: one paint, ratio 180 / 170
      {longChain, 260, 260, 3},    // 150, 170, 190 mm, then the room left
  };
  for (const auto& c : cases) {
    TLossDiagramPlot plot(c.Tree);
    const TLossDiagramPageSize size = LossDiagramPageHeight(plot, c.Room);
    EXPECT_DOUBLE_EQ(size.Height, c.Height) << c.Room;
    EXPECT_EQ(size.Paints, c.Paints) << c.Room;
    // Drawn 180 mm wide.
    EXPECT_NEAR(plot.PageX, 180, 0.05);
  }
}

// The band's rows from a loss tree: levels from the main energies, the plane's irradiation as a transposition, a
// main loss drawn by its details, an element kept but not drawn left out; the listing gives amounts lost.
TEST_F(LossDiagramTest, RowsAndListingFromTheLossTree) {
  auto element = [](TVarIdent v, tLossType k, double eb, double ea, tUnitIdent u) {
    TLossElement e(nullptr, v, k);
    e.EnergyBefore = eb;
    e.EnergyAfter = ea;
    e.UnitID = u;
    return e;
  };
  TLossTree tree;
  tree.Nodes.push_back({"Horizontal global", element(viGlobHor, tLossType::ltMainEnergy, 0, 1000, uikWh_m2), {}});
  tree.Nodes.push_back({"Global incident", element(viGlobInc, tLossType::ltMainEnergy, 1000, 1100, uikWh_m2), {}});
  tree.Nodes.push_back({"Array nominal", element(viEArrNom, tLossType::ltMainEnergy, 0, 200, uikWh), {}});
  TLossTreeNode array{"Array losses", element(viEArrMPP, tLossType::ltMainPC, 200, 189, uikWh), {}};
  array.Details.push_back({"Temperature", element(viTempLss, tLossType::ltDetailPC, 200, 180, uikWh), {}});
  array.Details.push_back({"Light soaking", element(viLigSoak, tLossType::ltDetailPC, 180, 189, uikWh), {}});
  tree.Nodes.push_back(array);
  tree.Nodes.push_back({"Discharge", element(viEBatDis, tLossType::ltUnused, 189, 150, uikWh), {}});
  tree.Nodes.push_back({"At MPP", element(viEArrMPP, tLossType::ltMainEnergy, 189, 189, uikWh), {}});
  const std::vector<TLossNode> rows = LossDiagramRows(tree);
  ASSERT_EQ(rows.size(), 6u);
  const struct {
    tLossNodeKind Kind;
    double Value, Share;
    bool Irrad;
  } expected[] = {{lnStage, 1000, 0, true},   {lnTransposition, 1100, 10, true}, {lnStage, 200, 0, false},
                  {lnLoss, 20, 10, false},    {lnLoss, -9, -5, false},           {lnStage, 189, 0, false}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Kind, expected[i].Kind) << i;
    EXPECT_NEAR(rows[i].Value, expected[i].Value, 1e-9) << i;
    EXPECT_NEAR(rows[i].Share, expected[i].Share, 1e-9) << i;
    EXPECT_EQ(rows[i].Irradiation, expected[i].Irrad) << i;
  }
  const std::vector<TLossListingRow> listing = LossTreeListing(tree);
  ASSERT_EQ(listing.size(), 8u);
  EXPECT_EQ(listing[3].Depth, 1);
  EXPECT_EQ(listing[3].Value, "11.00");  // 200 - 189 kWh
  EXPECT_EQ(listing[3].Share, "5.50");
  EXPECT_EQ(listing[5].Depth, 2);
  EXPECT_EQ(listing[5].Value, "-9.00");
  EXPECT_EQ(listing[5].Share, "-5.00");
  EXPECT_EQ(listing[5].Variable, "LigSoak");
}

}  // namespace
}  // namespace tarvik
