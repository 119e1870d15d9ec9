#pragma once
// The loss diagram of a run: one vertical band that flows from the horizontal global irradiation at the top down to
// the energy the system delivers. The band's width is proportional to what flows at that height (irradiation
// against the page's energy scale, then, from the array's nominal energy on, energies at the width the band has
// there). Each loss leaves the band on its right as a bent arrow as wide as the loss, each gain enters there;
// energies from outside the system (from the grid, missing, a back-up generator) enter from the left. Every main
// energy is drawn by the stage of its kind: titles in the label column, values inside the band, the split between
// the grid and the user, the battery, the pump and the water.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plot/engine/plot_base.h"
#include "simulation/output/loss_tree.h"

namespace tarvik {

// The tree as a listing (command line, result panes): per element its depth (0 a main energy, 1 a main loss, 2 a
// detail), label, value (a level, or for a loss the amount lost, a gain negative; the value rule of the tree's texts,
// LossValueRuleOf, picks the level of a battery stage and the energy a missing or back-up addition brings, whose
// share is of the load), unit, share of the level before it (a loss positive; empty for a level), variable and
// kind.
struct TLossListingRow {
  int Depth = 0;
  std::string Label, Value, Unit, Share, Variable, Kind;
};
std::vector<TLossListingRow> LossTreeListing(const TLossTree& aTree);

// The drawing of a loss tree. Coordinates are page millimetres, X to the right and Y upward; the diagram runs
// towards decreasing Y in steps of the line spacing InterLig.
class TLossPlot : public TPlot, public TLossScale {
 public:
  TLossPlot(TLossTree aTree, const TLossTreeFacts& aFacts, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  double HorizontalScale() const override { return Scale; }

  // The first element of a variable in tree order (details included); null when absent.
  const TLossElement* LossElementByVarIdent(TVarIdent aVar) const { return Tree.LossElementByVarIdent(aVar); }
  // Whether a value is written plainly: always without a compared plot or when differences are not shown; an
  // element the compared plot lacks, or a value that reads differently at aNDec decimals, is highlighted.
  bool IsEqualToComparedPlotValue(const TLossElement& aElement, tLossElementValue aValue, int aNDec) const;

  TLossTree Tree;  // its elements measure their widths on this plot
  tSystemType TypeSyst = stGrid;
  bool BackUp = false;
  tTypeRegulPmp TypeRegulPmp = rpNone;
  int EnergyNDec = 0, PCNDec = 1;
  tUnitIdent EnergyUnit = uikWh, HeadUnit = uimeterW, VolPmpUnit = uim3_year;
  // The diagram of another variant; values that differ from it are highlighted when ShowDifferences is on.
  std::unique_ptr<TLossPlot> ComparedPlot;
  bool ShowDifferences = false;
  // The size of the element titles and percentages (points; 0: the mode's own, 11 printed, 10 on screen); the
  // report places its diagram with 14. Texts that do not fit still shrink as the mode's own do.
  int TitleTextSize = 0;

  // What the last paint gave: the line spacing (mm), the preview passes, and per main element drawn its variable
  // and the band's edges where its stage left them (for the left additions, the edges after the arrow).
  double InterLig = 5;
  int NPasses = 0;
  struct TStageDrawn {
    TVarIdent Var = viNone;
    double XL = 0, XR = 0, Y = 0;
  };
  std::vector<TStageDrawn> Stages;
  // The split of the grid energy (X1Aux when the split is drawn) and the dotted line from it, 0 when none.
  double SplitX = 0, DottedX = 0;
  bool IsScaled() const { return fIsScaled; }
  double ReducedScale() const { return fScale; }

  // The positions of the last paint as text, for finding out why a diagram is laid out as it is: bit 0 the
  // current arrow's edges, the title's place, the arrow radius and the last arrow's width (under a heading line);
  // bit 1 the heights where the array's output, the battery and the missing water start; bit 2 the auxiliary
  // points. Lines end with CR LF; a blank line closes each group of edges.
  std::string DisplayStr(int aOptions) const;

 protected:
  // The energy scale (energy per mm): the page's at the start, the array's nominal energy's from that stage on.
  double Scale = 0;
  double XLOrig = 0, XROrig = 0, YOrig = 0;
  double XMinEff = 100, YMinEff = 100, XMaxEff = 0;
  double X1Aux = 0, Y1Aux = 0, X2Aux = 0, Y2Aux = 0, X3Aux = 0, Y3Aux = 0;
  double fYBeforeTitle = 0, fXAfterTexts = 0, fXShift = 0, fScale = 2;
  bool fIsScaled = false;
  double XLCurr = 0, YLUCurr = 0, YLLCurr = 0, YLECurr = 0, YLBCurr = 0, YLWCurr = 0;
  double XRCurr = 0, YRUCurr = 0, YRPCurr = 0, YRLCurr = 0;
  double YLPCurr = 0;  // the left arrow's spike, listed by DisplayStr
  double XLMem = 0, XRMem = 0, YUMem = 0;
  double RadiusInt = 2, DXRLossA = 0;
  double XTitle = 0, YTitle = 0;
  double fKeptInterLig = 5, fMargeFrac = 0.1;
  // The band's share of the page width, and the rightmost end of the texts of a pass (mm).
  double fCadreFrac = 0.3, fXMaxText = 0;
  // Points taken off the texts' sizes when even the narrowest band leaves them no room.
  int fTextShrink = 0;
  bool fFinalPass = false;
  // After a preview pass: the left margin and the band's width for texts that ran past the right edge; whether
  // they changed.
  bool FitTextsAtTheRight();

 private:
  void PassBody(bool aPreview);
  void LogPreviewPass() const;
  void DrawNodes();
  void PaintMainEnergy(TLossTreeNode& aNode);
  void PaintMainPC(TLossTreeNode& aNode);
  void PaintSecondPC(TLossTreeNode& aSecond);
  void DrawArrowHead(bool aBase, double X1, double Y1, double X2, double Y2, double LExt, double AngleDeg);
  void Chevron(double y) { DrawArrowHead(false, XRCurr, y, XLCurr, y, 0, 10); }
  double DrawArrowRight(TLossTreeNode& aNode);
  double DrawArrowLeft(double aYT, double aYP, const std::string& aVal1, const std::string& aVal2,
                       TLossTreeNode& aNode);
  void DrawBigEMissing_BkUp(TLossTreeNode& aNode);
  // Energy from outside the system (from the grid, missing) as an arrow from the left below 30 % of the energy
  // before it, else as a band beside the main band from aBandTop; returns whether it was an arrow.
  bool OutsideEnergy(TLossTreeNode& aNode, double aArrowY, double aBandTop, bool aBandChevron);
  double DrawScaleAndBox();
  void Record(TVarIdent aVar);

  // Irradiance and array stages.
  void DrawMainEn_GlobHor(TLossTreeNode& aNode);
  void DrawMainEn_EStnDrd(TLossTreeNode& aNode);
  void DrawMainEn_GlobInc(TLossTreeNode& aNode);
  double DrawMainPC_ReflLss(TLossTreeNode& aNode);
  void DrawMainEn_GlobGnd(TLossTreeNode& aNode);
  void DrawMainEn_GlobBak(TLossTreeNode& aNode);
  void DrawMainEn_GlobEff(TLossTreeNode& aNode);
  void DrawMainEn_EArrNom(TLossTreeNode& aNode);
  // Output stages.
  void DrawMainEn_EOutInv(TLossTreeNode& aNode);
  void DrawMainEn_E_Avail(TLossTreeNode& aNode);
  void DrawMainEn_E_Grid(TLossTreeNode& aNode);
  void DrawMainEn_E_Solar(TLossTreeNode& aNode);
  void DrawMainEn_EFrGrid(TLossTreeNode& aNode);
  void DrawMainEn_E_Miss(TLossTreeNode& aNode);
  void DrawMainEn_EReGrid(TLossTreeNode& aNode);
  void DrawMainEn_EApGrid(TLossTreeNode& aNode);
  // The reactive and apparent energies under the grid energy, aLines lower, their value bold or not.
  void DrawFinalGridEnergy(TLossTreeNode& aNode, double aLines, bool aBold);
  void DrawMainEn_EBattCH(TLossTreeNode& aNode);
  void DrawMainEn_E_User(TLossTreeNode& aNode);
  void DrawMainEn_E_UserDCGrid(TLossTreeNode& aNode);
  void DrawMainEn_E_UserBattery(TLossTreeNode& aNode);
  void DrawMainEn_E_Load(TLossTreeNode& aNode);
  void DrawMainEn_E_PmpOp(TLossTreeNode& aNode);
  void DrawMainEn_E_Hydro(TLossTreeNode& aNode);
  void DrawMainPC_H_Stat(TLossTreeNode& aNode);
  void DrawMainEn_WPumped(TLossTreeNode& aNode);
  void DrawMainEn_W_Used(TLossTreeNode& aNode);
  void DrawMainEn_W_Miss(TLossTreeNode& aNode);
  void DrawMainPC_WStoBal(TLossTreeNode& aNode);

  // Drawing helpers; a width or position that is not a number counts as 0.
  static double Finite(double v) { return std::isfinite(v) ? v : 0.0; }
  void RightEdge(double y) { LigneObj(XRCurr, YRUCurr, XRCurr, y); }
  void LeftEdge(double y) { LigneObj(XLCurr, YLUCurr, XLCurr, y); }
  void Dotted(double x1, double y1, double x2, double y2);
  void Title(const std::string& aText);
  void CentredValue(const std::string& aText, bool aHighlight);
  std::string EnergyText(const TLossElement& e) const;
  std::string EnergyTextInUnit(const TLossElement& e) const;
  bool Differs(const TLossElement& e, tLossElementValue v, int aNDec) const {
    return !IsEqualToComparedPlotValue(e, v, aNDec);
  }
  void Write(double x, double y, const std::string& aText, const TStyleText& aStyle, bool aHighlight = false);
};

// The loss diagram of a variant: the tree filled from its results with the whole period's title.
class TLossDiagramPlot : public TLossPlot {
 public:
  TLossDiagramPlot(TLossTree aTree, const TLossTreeFacts& aFacts, tPlotMode aPlotMode = tPlotMode::pmBitMap)
      : TLossPlot(std::move(aTree), aFacts, aPlotMode) {}
  void Paint() override;
  // The window's bitmap diagram gives its pictures without the page's empty margins.
  bool CropsPictureToContent() const override { return PlotMode == tPlotMode::pmBitMap; }
  // An empty main title becomes the whole-year title while this is on (a report clears it and titles the page).
  bool DefaultTitle = true;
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
