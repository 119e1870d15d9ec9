#pragma once
// The loss diagram of a run: one vertical band that flows from the horizontal global irradiation at the top down to
// the energy the system delivers. The band's width is proportional to what flows at that height (the irradiation
// part against the horizontal global, the energy part against the array's nominal energy); each loss leaves the
// band on its right as a wedge as wide as the loss, each gain enters there, and the stages are written across the
// band with their levels on the left and their names on the right.
#include <cstdint>
#include <string>
#include <vector>

#include "plot/engine/plot_base.h"
#include "simulation/output/loss_tree.h"

namespace tarvik {

// One row of the drawn band, made from the loss tree (LossDiagramRows).
enum class tLossNodeKind : uint8_t {
  lnStage,          // a level: Value is the irradiation or energy at that point
  lnTransposition,  // a level reached without a loss arrow (the plane's irradiation, the rear side's notes)
  lnLoss            // Value the energy lost (negative: a gain), Share its % of the level before it
};

struct TLossNode {
  tLossNodeKind Kind = tLossNodeKind::lnStage;
  std::string Label;
  double Value = 0;
  bool Irradiation = false;  // the irradiation part of the band; else energies
  bool HasShare = false;     // no share when the level before is zero
  double Share = 0;          // %
  std::string Unit;          // empty: "kWh/m2" or "kWh" by the part
};

// The unit text of a row.
inline std::string LossNodeUnit(const TLossNode& aNode) {
  return !aNode.Unit.empty() ? aNode.Unit : aNode.Irradiation ? "kWh/m2" : "kWh";
}

// The rows of the band: main energies as levels, each main loss by its details when it has any (they chain from
// where it starts), rear-side stages and elements kept but not drawn left out of the band's width.
std::vector<TLossNode> LossDiagramRows(const TLossTree& aTree);

// The tree as a listing (command line, result panes): per element its depth (0 a main energy, 1 a main loss, 2 a
// detail), label, value (a level, or for a loss the amount lost, a gain negative), unit, share of the level before
// it (a loss positive; empty for a level), variable and kind.
struct TLossListingRow {
  int Depth = 0;
  std::string Label, Value, Unit, Share, Variable, Kind;
};
std::vector<TLossListingRow> LossTreeListing(const TLossTree& aTree);

class TLossDiagramPlot : public TPlot {
 public:
  explicit TLossDiagramPlot(std::vector<TLossNode> aTree, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;

  std::vector<TLossNode> Tree;
  // An empty main title becomes the whole-year title while this is on (a report clears it and titles the page).
  bool DefaultTitle = true;
  // What the last paint gave: the text line spacing (mm), and per node of the tree the band's width (mm) at the
  // top and at the bottom of its row.
  double InterLig = 0;
  struct TRowWidths {
    double Top = 0, Bottom = 0;
  };
  std::vector<TRowWidths> Rows;
};

// The height of the report's loss diagram image, 180 mm wide: drawn off-screen at 600 pixels an inch from 150 mm
// high, 20 mm higher at each pass and, beyond 200 mm, as high as the room left on the page (aRoomMm), until its
// text lines are more than 4.5 mm apart or the height passes aRoomMm - 1. The image then has the ratio
// 180 / Height.
struct TLossDiagramPageSize {
  double Height = 150;  // mm
  int Paints = 0;
};
TLossDiagramPageSize LossDiagramPageHeight(TLossDiagramPlot& aPlot, double aRoomMm);
inline constexpr double kLossDiagramWidthMm = 180;

}  // namespace tarvik
