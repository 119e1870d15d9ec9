#include "plot/simulation/loss_diagram_plot.h"

#include <algorithm>
#include <cmath>

#include "plot/engine/recording_canvas.h"
#include "util/core/texts.h"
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

}  // namespace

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
