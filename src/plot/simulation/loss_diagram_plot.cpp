#include "plot/simulation/loss_diagram_plot.h"

#include <algorithm>
#include <cmath>

#include "plot/engine/recording_canvas.h"
#include "simvars/var_print.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// $BBGGRR
constexpr TPlotColor kIrradBand = 0x80F0FF;   // pale yellow
constexpr TPlotColor kEnergyBand = 0xF0D0A0;  // pale blue
constexpr TPlotColor kLossColor = 0x4040D0;   // red
constexpr TPlotColor kGainColor = 0x40A040;   // green
// The widest band, in units of its reference level (a plane may receive more than the horizontal).
constexpr double kMaxLevel = 1.6;

std::string LevelText(const TLossNode& n) {
  const int dec = std::fabs(n.Value) >= 1000 ? 0 : 1;
  return ReStr(n.Value, 0, dec) + " " + LossNodeUnit(n);
}

// A share with its sign; no sign on a share that rounds to zero.
std::string ShareText(double aShare) {
  if (std::fabs(aShare) < 0.005) return ReStr(0.0, 0, 2) + " %";
  return (aShare > 0 ? "+" : "") + ReStr(aShare, 0, 2) + " %";
}

// Fixed decimals with a point, whatever the user's settings (the listing is read by programs); no "-0".
std::string LossListingFixed(double v, int decimals) {
  if (!std::isfinite(v)) return "NaN";
  return FixedPointText(v, decimals);
}

bool LossDiagramRearSide(TVarIdent v) {
  return v == viGlobGnd || v == viReflLss || v == viBkVFLss || v == viDifSBak || v == viBeamBak ||
         v == viBackShd || v == viGlobBak;
}

// Heads and water volumes carry the energy level on; their own value is written beside the label.
bool LossDiagramOwnValue(const TLossElement& e) {
  const tUnitVarType k = TUnits::Kind(e.UnitID);
  return k == tUnitVarType::vtHead || k == tUnitVarType::vtVolPmp || k == tUnitVarType::vtWaterVol ||
         e.VaridentL == viWStoBal;
}

std::string LossDiagramLabel(const TLossTreeNode& n) {
  std::string s = n.Text;
  for (char& c : s)
    if (c == ';') c = ' ';
  const TLossElement& e = n.Element;
  if (LossDiagramOwnValue(e)) s += "  (" + ReStr(e.EnergySpec, 0, 1) + " " + TUnits::UName(e.UnitID) + ")";
  return s;
}

TLossNode LossDiagramLoss(const TLossTreeNode& n) {
  const TLossElement& e = n.Element;
  TLossNode r{tLossNodeKind::lnLoss, LossDiagramLabel(n), e.EnergyBefore - e.EnergyAfter,
              TUnits::Kind(e.UnitID) == tUnitVarType::vtIrrad, e.EnergyBefore > 1e-9, 0, TUnits::UName(e.UnitID)};
  if (r.HasShare) r.Share = -e.LossPC();
  return r;
}

}  // namespace

std::vector<TLossNode> LossDiagramRows(const TLossTree& aTree) {
  std::vector<TLossNode> rows;
  for (const TLossTreeNode& n : aTree.Nodes) {
    const TLossElement& e = n.Element;
    // A factor has no unit of its own: it acts on the level before it.
    const bool irrad = e.UnitID == uiNone ? !rows.empty() && rows.back().Irradiation
                                          : TUnits::Kind(e.UnitID) == tUnitVarType::vtIrrad;
    if (e.LossTypeL == tLossType::ltUnused) continue;
    if (LossDiagramRearSide(e.VaridentL)) {
      // The rear side is told beside the band, which keeps the front's level.
      const double level = rows.empty() ? 0.0 : rows.back().Kind == tLossNodeKind::lnLoss ? -1.0 : rows.back().Value;
      TLossNode note{tLossNodeKind::lnTransposition,
                     LossDiagramLabel(n) + "  " + ReStr(e.EnergyAfter, 0, 1) + " " + TUnits::UName(e.UnitID),
                     level, true, false, 0, TUnits::UName(e.UnitID)};
      if (level >= 0) rows.push_back(std::move(note));
      continue;
    }
    if (e.LossTypeL == tLossType::ltMainEnergy) {
      const bool transposition = e.VaridentL == viGlobInc && !rows.empty() && rows.back().Irradiation &&
                                 rows.back().Kind == tLossNodeKind::lnStage;
      TLossNode r{transposition ? tLossNodeKind::lnTransposition : tLossNodeKind::lnStage, LossDiagramLabel(n),
                  e.EnergyAfter, irrad, false, 0, TUnits::UName(e.UnitID)};
      if (transposition && rows.back().Value > 1e-9) {
        r.HasShare = true;
        r.Share = 100 * (e.EnergyAfter / rows.back().Value - 1);
      }
      rows.push_back(std::move(r));
      continue;
    }
    // Steps that change nothing take no room on the picture (the listing keeps them).
    const size_t first = rows.size();
    auto loss = [&rows](const TLossTreeNode& aNode) {
      if (std::fabs(aNode.Element.EnergyBefore - aNode.Element.EnergyAfter) > 1e-6) rows.push_back(LossDiagramLoss(aNode));
    };
    if (n.Details.empty()) loss(n);
    for (const TLossTreeNode& d : n.Details) loss(d);
    if (e.UnitID == uiNone)
      for (size_t i = first; i < rows.size(); ++i) {
        rows[i].Irradiation = irrad;
        rows[i].Unit = first > 0 ? rows[first - 1].Unit : std::string();
      }
  }
  return rows;
}

std::vector<TLossListingRow> LossTreeListing(const TLossTree& aTree) {
  std::vector<TLossListingRow> rows;
  std::string unit;
  auto add = [&rows, &unit](const TLossTreeNode& n, int aDepth) {
    const TLossElement& e = n.Element;
    const tUnitVarType kind = TUnits::Kind(e.UnitID);
    const int dec = VarPrintDecimals(kind == tUnitVarType::vtIrrad ? kind : tUnitVarType::vtEnergy);
    TLossListingRow r;
    r.Depth = aDepth;
    r.Label = n.Text;
    for (char& c : r.Label)
      if (c == ';') c = ' ';
    // A factor's energies are those of the level it acts on.
    r.Unit = TUnits::UName(e.UnitID);
    if (r.Unit.empty()) r.Unit = unit;
    unit = r.Unit;
    r.Variable = VarIdentToStr(e.VaridentL);
    r.Kind = LossTypeStr(e.LossTypeL);
    if (LossDiagramOwnValue(e)) {
      r.Value = LossListingFixed(e.EnergySpec, 1);
      if (e.LossTypeL != tLossType::ltMainEnergy && e.EnergyBefore > 1e-9) r.Share = LossListingFixed(-e.LossPC(), 2);
    } else if (e.LossTypeL == tLossType::ltMainEnergy || e.LossTypeL == tLossType::ltUnused) {
      r.Value = LossListingFixed(e.EnergyAfter, dec);
    } else {
      r.Value = LossListingFixed(e.EnergyBefore - e.EnergyAfter, dec);
      if (e.EnergyBefore > 1e-9) r.Share = LossListingFixed(-e.LossPC(), 2);
    }
    rows.push_back(std::move(r));
  };
  for (const TLossTreeNode& n : aTree.Nodes) {
    add(n, n.Element.LossTypeL == tLossType::ltMainEnergy || n.Element.LossTypeL == tLossType::ltUnused ? 0 : 1);
    for (const TLossTreeNode& d : n.Details) add(d, 2);
  }
  return rows;
}

TLossDiagramPlot::TLossDiagramPlot(std::vector<TLossNode> aTree, tPlotMode aPlotMode)
    : TPlot(aPlotMode, false), Tree(std::move(aTree)) {}

void TLossDiagramPlot::Paint() {
  TPlot::Paint();
  Rows.assign(Tree.size(), {});
  if (!Canvas) return;
  if (!AxeX) InitDimPlot();
  ClearClient(ColorFondPlot);
  if (DefaultTitle && Tit1.empty()) Tit1 = T("LossDiagramOverTheWholeYear");
  TStyleText title;
  title.Size = 12;
  title.Gras = true;
  title.PosHor = 1;
  title.PosVer = 2;
  TextOutmm(PageX / 2, PageY - 3, Tit1, title);
  if (Tree.empty()) return;

  const double top = PageY - 14, bottom = 6;
  const double h = std::max(top - bottom, 1.0) / static_cast<double>(Tree.size());
  InterLig = h;
  const double xL = 0.30 * PageX, wFull = 0.24 * PageX;
  TStyleText text;
  text.Size = std::clamp(static_cast<int>(std::lround(h / 0.5)), 5, 9);
  text.PosVer = 1;
  TStyleText bold = text;
  bold.Gras = true;

  // Levels are fractions of the group's reference: the horizontal global for irradiations, the array's nominal
  // energy for energies.
  double refIrrad = 0, refEnergy = 0, level = 0;
  bool energyPart = false;
  auto fraction = [&](const TLossNode& n, double v) {
    const double ref = n.Irradiation ? refIrrad : refEnergy;
    return ref > 1e-9 && std::isfinite(v) ? std::clamp(v / ref, 0.0, kMaxLevel) : 0.0;
  };
  auto band = [&](double yT, double yB, double l1, double l2, TPlotColor aColor) {
    TCanvasSaver save(Canvas);
    Canvas->Pen = {aColor, 1, TPenStyle::psSolid};
    Canvas->Brush = {aColor, TBrushStyle::bsSolid};
    const double x[4] = {xL, xL + l1 * wFull, xL + l2 * wFull, xL};
    const double y[4] = {yT, yT, yB, yB};
    if (l1 > 0 || l2 > 0) Polygonmm(x, y);
  };
  for (size_t i = 0; i < Tree.size(); ++i) {
    const TLossNode& n = Tree[i];
    const double yT = top - h * static_cast<double>(i), yB = yT - h, yM = yT - h / 2;
    const TPlotColor bandColor = n.Irradiation ? kIrradBand : kEnergyBand;
    double next = level;
    switch (n.Kind) {
      case tLossNodeKind::lnStage: {
        if (n.Irradiation && refIrrad <= 0) refIrrad = n.Value;
        if (!n.Irradiation && !energyPart) {
          // The first energy stage starts the band again at its full width.
          energyPart = true;
          refEnergy = n.Value;
        }
        next = fraction(n, n.Value);
        band(yT, yB, next, next, bandColor);
        TCanvasSaver save(Canvas);
        Canvas->Pen = {kClBlack, 1, TPenStyle::psSolid};
        LigneObj(xL - 2, yM, xL + std::max(next, 0.05) * wFull + 2, yM);
        TStyleText left = bold;
        left.PosHor = 2;
        TextOutmm(xL - 3, yM, LevelText(n), left);
        TStyleText right = bold;
        right.PosHor = 0;
        TextOutmm(xL + std::max(next, 0.05) * wFull + 3, yM, n.Label, right);
        level = next;
        break;
      }
      case tLossNodeKind::lnTransposition: {
        next = fraction(n, n.Value);
        band(yT, yB, level, next, bandColor);
        TStyleText right = text;
        right.PosHor = 0;
        TextOutmm(xL + std::max(level, next) * wFull + 3, yM,
                  (n.HasShare ? ShareText(n.Share) + "  " : std::string()) + n.Label, right);
        break;
      }
      case tLossNodeKind::lnLoss: {
        const double d = fraction(n, std::fabs(n.Value)) * (n.Value < 0 ? -1 : 1);
        next = std::clamp(level - d, 0.0, kMaxLevel);
        band(yT, yB, level, next, bandColor);
        // The wedge: a loss leaves from the top of the row, a gain enters at its bottom.
        const double xTip = xL + std::max(level, next) * wFull + 5;
        if (std::fabs(level - next) > 1e-9) {
          TCanvasSaver save(Canvas);
          const TPlotColor c = n.Value >= 0 ? kLossColor : kGainColor;
          Canvas->Pen = {c, 1, TPenStyle::psSolid};
          Canvas->Brush = {c, TBrushStyle::bsSolid};
          const double yEdge = n.Value >= 0 ? yT : yB;
          const double x[3] = {xL + next * wFull, xL + level * wFull, xTip};
          const double y[3] = {yEdge, yEdge, yM};
          Polygonmm(x, y);
        }
        TStyleText right = text;
        right.PosHor = 0;
        TextOutmm(xTip + 2, yM, (n.HasShare ? ShareText(-n.Share) + "  " : std::string()) + n.Label, right);
        break;
      }
    }
    Rows[i] = {n.Kind == tLossNodeKind::lnStage ? next : level, next};
    Rows[i].Top *= wFull;
    Rows[i].Bottom *= wFull;
    level = next;
  }
}

TLossDiagramPageSize LossDiagramPageHeight(TLossDiagramPlot& aPlot, double aRoomMm) {
  constexpr double kDpi = 600, kMmPerInch = 25.4;
  const int widthPix = static_cast<int>(std::lround(kLossDiagramWidthMm * kDpi / kMmPerInch));
  // Pixels of 25.4 / 600 mm: the plot's pixel size is the screen's divided by its scaling.
  const bool highDPI = aPlot.HighDPI;
  const double scaling = aPlot.Scaling;
  aPlot.HighDPI = true;
  aPlot.Scaling = PlotSettings().ScreenPixDim * kDpi / kMmPerInch;
  TLossDiagramPageSize size;
  while (true) {
    TRecordingCanvas canvas(widthPix, static_cast<int>(std::lround(size.Height * kDpi / kMmPerInch)));
    aPlot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    aPlot.Paint();
    ++size.Paints;
    size.Height += 20;
    if (size.Height > 200) size.Height = aRoomMm;
    if (aPlot.InterLig > 4.5 || size.Height > aRoomMm - 1) break;
  }
  aPlot.SetCanvas(nullptr, tPlotMode::pmBitMap);
  aPlot.HighDPI = highDPI;
  aPlot.Scaling = scaling;
  return size;
}

}  // namespace tarvik
