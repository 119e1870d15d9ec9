// The stages of the loss diagram: one operation per main energy (and the main losses that need more than an
// arrow), each continuing the band from where the previous one left it.
#include <algorithm>
#include <cmath>

#include "plot/simulation/loss_diagram_plot.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"

namespace tarvik {

namespace {
// Tangent and sine of 10 degrees, the angle passed to DrawArrowHead for the flat arrow heads.
// Multiplied by half a band's width they estimate how far the tip reaches down, so that a text can
// start below it: 20 mm wide gives 10 * 0.176, about 1.8 mm.
constexpr double kTan10 = 0.17632698070846498;
constexpr double kSin10 = 0.17364817766693033;
// Clamping comes before the narrowing to an unsigned byte; without it a count of -1 would wrap
// round to 255 decimals.
uint8_t Dec(int n) { return static_cast<uint8_t>(std::clamp(n, 0, 12)); }
}  // namespace

// ---- irradiance and array ----

void TLossPlot::DrawMainEn_GlobHor(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  YTitle = YOrig - 0.1 * InterLig;
  // These two lines change the plot's own styles, not copies, so the vertical placement stays in
  // force for the stages painted afterwards. The horizontal placement below is set on a copy and
  // ends with this method.
  TextTitC.PosVer = 1;
  TextG.PosVer = 1;
  Title(aNode.Text);
  TStyleText g = TextG;
  g.PosHor = 1;
  Write((XLOrig + XROrig) / 2, YOrig, ReStr(e.EnergyAfter, 0, 0) + " " + TUnits::UName(e.UnitID), g,
        Differs(e, ltvEnergyAfter, 0));
  Record(e.VaridentL);
}

// DYBefore and DYAfter are numbers of text lines, not millimetres: both are multiplied by
// InterLig. The height of the text is kept in YLECurr before YTitle moves on to where the next
// element is written.
void TLossPlot::DrawMainEn_EStnDrd(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  YRLCurr -= InterLig;
  YTitle = YRLCurr - Finite(e.DYBefore) * InterLig;
  Title(aNode.Text);
  CentredValue(EnergyText(e), Differs(e, ltvEnergyAfter, EnergyNDec));
  YLECurr = YTitle;
  Record(e.VaridentL);
  YTitle = YTitle - Finite(e.DYAfter) * InterLig - InterLig;
}

// Draws the change from one irradiation to the next. A width of zero or more widens the band on
// its right under a 20 degree wedge; a loss is drawn as an arrow, or by DrawMainPC_ReflLss as a
// slanted step when it is wider than 12 mm.
void TLossPlot::DrawMainEn_GlobInc(TLossTreeNode& aNode) {
  TLossElement& e = aNode.Element;
  const double w = Finite(e.DXRLoss());
  YTitle -= InterLig;
  TextTitC.Gras = false;
  TStyleText bold = TextTitC;
  bold.Gras = true;
  bold.PosHor = 0;
  if (w >= 0) {
    YRPCurr = YTitle;
    RightEdge(YRPCurr);
    DrawArrowHead(false, XRCurr + w, YRPCurr, XRCurr, YRPCurr, 0, 20);
    const std::string pc = "+" + PercentStr(Finite(e.LossPC()), 0, 1);
    // For viGlobInc the new right edge is counted from the diagram's original one, for the other
    // variables from the current one. The wedge above has to be drawn first, since it still needs
    // the old XRCurr.
    XRCurr = w + (e.VaridentL == viGlobInc ? XROrig : XRCurr);
    YRUCurr = YRPCurr;
    YRLCurr = YRUCurr - 1.5 * InterLig;
    TStyleText g = TextG;
    g.PosHor = 0;
    Write(XRCurr + 4, YTitle, pc, g, Differs(e, ltvLossPC, 1));
    if (e.VaridentL == viGlobInc) {
      Write(XTitle, YTitle, aNode.Text, bold);
      Record(e.VaridentL);
      YTitle -= InterLig;
    } else {
      TStyleText t = TextTitC;
      t.PosHor = 0;
      Write(XRCurr + 4 + LargTextmm(pc, g), YTitle, aNode.Text, t);
      Record(e.VaridentL);
      YTitle -= 1.5 * InterLig;
    }
    return;
  }
  const std::string text = aNode.Text;
  // The drawing helper gets an empty label, because this method writes it itself, in bold at the
  // title column. Each branch below must put the text back before writing it, or the node would
  // lose its label for later passes.
  aNode.Text.clear();
  if (std::fabs(w) > 12) {
    YTitle += InterLig;
    DrawMainPC_ReflLss(aNode);
    aNode.Text = text;
    Write(XTitle, YTitle, text, bold);
    YTitle -= 0.5 * InterLig;
  } else {
    // w is negative here, so adding half of it lowers the arrow. With a radius of 2 mm and w = -6
    // the arrow is placed 2 + 3 = 5 mm below the title line.
    YTitle = YTitle - RadiusInt + w / 2;
    DrawArrowRight(aNode);
    aNode.Text = text;
    Write(XTitle, YTitle, text, bold);
  }
  Record(e.VaridentL);
}

// Narrows or widens the band by one wide slanted step, with the percentage and label beneath it,
// and returns the height reached. Besides its own variable it serves GlobInc for wide losses, and
// it ends the rear side's part at viBkVFLss, where a reduced drawing is closed by DrawScaleAndBox.
double TLossPlot::DrawMainPC_ReflLss(TLossTreeNode& aNode) {
  TLossElement& e = aNode.Element;
  const TVarIdent v = e.VaridentL;
  double w = Finite(e.DXRLoss());
  if (v == viBkVFLss) {
    // The choice between arrow and step depends on the width as drawn, after reduction: a loss of
    // 20 mm at fScale 2 is 10 mm on the page, below 12, and becomes an arrow.
    const double w1 = fIsScaled ? w / fScale : w;
    if (std::fabs(w1) < 12) {
      YTitle = YTitle - InterLig + w1 / 2;
      DrawArrowRight(aNode);
      YTitle += w1 / 2;
      return fIsScaled ? DrawScaleAndBox() : YTitle;
    }
  }
  const bool rear = v == viReflLss || v == viBkVFLss;
  // The rear side's widths are multiplied by ParamSpec1 / ParamSpec2, as in DrawMainEn_GlobGnd, so
  // both stages must use the same ratio. Bit 0 of LossOptions marks the element while its special
  // width applies and is cleared near the end of this method, after DXRLoss has been read for
  // DXRLossA.
  if (rear && e.ParamSpec2 > 1e-9) {
    e.DXLossSpec = w * e.ParamSpec1 / e.ParamSpec2;
    e.LossOptions |= 1;
    w = e.DXLossSpec;
  }
  const double k = v == viGlobInc ? 1.5 : v == viReflLss ? 3.5 : 2.5;
  const double y = YRUCurr - k * InterLig;
  RightEdge(y);
  const double x0 = XRCurr;
  XRCurr += w;
  // In a reduced drawing this replaces the full-size move just made: w = -30 at fScale 2 takes the
  // edge 15 mm to the left instead of 30.
  if (rear && fIsScaled) XRCurr = x0 + w / fScale;
  DrawArrowHead(false, x0, y, XRCurr, y, 0, 10);
  YTitle = y - std::fabs(XRCurr - x0) / 2 * kTan10 - 0.5 * InterLig;
  TStyleText s = TextTitC;
  s.PosHor = 0;
  std::string text;
  double x;
  const double pc = Finite(e.LossPC());
  if (v == viReflLss) {
    x = XRCurr + 3;
    // LossPC is negative for a loss, so 1 + pc / 100 is the fraction that remains: -80 % is
    // written with 0.20 in the brackets.
    text = PercentStr(pc, 0, PCNDec) + " (" + ReStr(pc / 100 + 1, 0, 2) + " " + T("GroundAlbedoShort", toCapital) + ")";
  } else {
    text = PercentStr(pc, 0, PCNDec);
    const double width = LargTextmm(text, s);
    const double m = (XRCurr + x0) / 2;
    // The text goes under the slanted step, ending 3 mm before its middle, if it fits there to the
    // right of the new edge. With the step from 100 to 60 and a text of 12 mm, the middle 80
    // exceeds 60 + 12 + 3, so x = 65. Otherwise it starts 3 mm right of the edge. The next line
    // keeps its end from lying more than 3 mm before the title column.
    x = m > XRCurr + width + 3 ? m - width - 3 : XRCurr + 3;
    x = std::max(x, XTitle - width - 3);
  }
  const double width = LargTextmm(text, s);
  Write(x, YTitle, text, s, Differs(e, ltvLossPC, PCNDec));
  if (rear && fIsScaled) fXAfterTexts = std::max(fXAfterTexts, x + width);
  const double wl = LargTextmm(aNode.Text, s);
  double lx;
  // The label shares the line of the percentage when the title column starts far enough right, or
  // when earlier texts of a reduced drawing already reach further right than both together would.
  // Otherwise it drops by 0.8 of a line.
  if (XTitle + 4 > x + width || fXAfterTexts > x + width + wl + 3) {
    lx = std::max(XTitle, x + width + 3);
  } else {
    YTitle -= 0.8 * InterLig;
    lx = std::max(XRCurr + 3, XTitle);
  }
  Write(lx, YTitle, aNode.Text, s);
  if (rear && fIsScaled) fXAfterTexts = std::max({fXAfterTexts, lx + wl, XTitle + wl});
  YRUCurr = y;
  // Kept for DrawMainEn_E_PmpOp, which uses the width of the last arrow to find how far down the
  // band must continue.
  DXRLossA = Finite(e.DXRLoss());
  e.LossOptions &= ~1;
  Record(v);
  if (v == viBkVFLss && fIsScaled) {
    YTitle -= 0.5 * InterLig;
    return DrawScaleAndBox();
  }
  return YTitle;
}

// Starts a second band for the rear side, whose left edge is the front band's right edge. The
// front's left edge waits in X1Aux and the top of the common edge in X2Aux, Y2Aux;
// DrawMainEn_GlobBak draws that edge and joins the two bands again, so X1Aux and X2Aux must not be
// reused in between.
void TLossPlot::DrawMainEn_GlobGnd(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  X1Aux = XLCurr;
  XLCurr = XRCurr;
  X2Aux = XLCurr;
  Y2Aux = YRUCurr;
  TextTitC.Gras = false;
  double w = Finite(e.DXRLoss());
  if (e.ParamSpec2 > 1e-9) w = w * e.ParamSpec1 / e.ParamSpec2;
  // The usable width is the canvas's: the plot holds no form of its own, a window hands it the form's canvas, whose
  // pixels are then counted in the same way as a picture's.
  if (PlotMode == tPlotMode::pmBitMap || PlotMode == tPlotMode::pmPrint || PlotMode == tPlotMode::pmForm)
    XMaxEff = XPMax * DimPixX;
  fXAfterTexts = 0;
  // At full width the band must leave 15 mm free at its right; otherwise the rear side is drawn
  // reduced, and later stages follow fIsScaled, fScale and fXShift.
  if (XMaxEff < XLCurr + w + 15) {
    fIsScaled = true;
    fYBeforeTitle = YTitle;
    double wb = 0;
    bool found = false;
    // Looks, from this node onwards, for the viBkVFLss element and takes the full-size width wb of
    // what is left after it. Without such an element wb stays 0 and the reduced band is not
    // shifted.
    for (const TLossTreeNode& n : Tree.Nodes) {
      if (&n == &aNode) found = true;
      if (found && n.Element.VaridentL == viBkVFLss) {
        wb = Scale > 1e-9 ? n.Element.EnergyAfter / Scale : 0.0;
        break;
      }
    }
    fScale = 2;
    for (double d : {2.0, 5.0, 10.0, 20.0, 50.0}) {
      // The shift equals wb - wb / d, so that after viBkVFLss the reduced band ends where the
      // full-size one would. Take XMaxEff 180, XLCurr 80, w 150 and wb 20: d = 2 needs 80 + 10 +
      // 15 + 75 = 180, not less than 180, while d = 5 needs 80 + 16 + 15 + 30 = 141 and is chosen.
      fXShift = (d - 1) * wb / d;
      if (XMaxEff > XLCurr + fXShift + 15 + w / d) {
        fScale = d;
        break;
      }
    }
  }
  if (w < 0) return;
  XRCurr += w;
  const double y = YTitle - InterLig;
  if (fIsScaled) {
    XLCurr += fXShift;
    XRCurr = XLCurr + w / fScale;
    fXAfterTexts = std::max(fXAfterTexts, XRCurr);
  }
  Chevron(y);
  TStyleText s = TextTitC;
  s.Gras = true;
  s.PosHor = 1;
  const double xm = (XLCurr + XRCurr) / 2;
  YTitle = y;
  Write(xm, YTitle, T("Bifacial", toCapital), s);
  YTitle -= 1.5 * InterLig;
  double x = xm;
  // A label that would come closer than 3 mm to the band's left edge is aligned left instead of
  // centred. The line with the area below reuses both x and the style, so the two stay aligned.
  if (XLCurr + 3 > xm - LargTextmm(aNode.Text, s) / 2) {
    x = XLCurr + 4;
    s.PosHor = 0;
  }
  Write(x, YTitle, aNode.Text, s);
  if (fIsScaled) fXAfterTexts = std::max(fXAfterTexts, x + LargTextmm(aNode.Text, s));
  s.Gras = false;
  YTitle -= InterLig;
  const std::string onArea = T("XXOnYY", {ReStr(e.EnergyAfter, 0, 0) + " " + TUnits::UName(uikWh_m2),
                                          ReStr(e.ParamSpec1, 0, 0) + " " + TUnits::UName(uim2)},
                               toCapital);
  Write(x, YTitle, onArea, s, Differs(e, ltvEnergyAfter, 0) || Differs(e, ltvParamspec1, 0));
  if (fIsScaled) fXAfterTexts = std::max(fXAfterTexts, x + LargTextmm(onArea, s));
  Record(e.VaridentL);
  YTitle -= 2 * InterLig;
  YRUCurr = y;
}

void TLossPlot::DrawMainEn_GlobBak(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  YTitle -= InterLig;
  TStyleText s = TextTitC;
  s.Gras = true;
  s.PosHor = 0;
  // The 14 mm leave room for the percentage, which is written right-aligned and ends 1 mm before
  // x.
  const double x = std::max(XTitle, XRCurr + 14);
  Write(x, YTitle, aNode.Text + "  (" + ReStr(e.EnergyAfter, 0, 0) + " " + TUnits::UName(uikWh_m2) + ")", s,
        Differs(e, ltvEnergyAfter, 0));
  // The rear side's share of the front's effective irradiation.
  const auto share = [this](const TLossElement& a) {
    return PercentStr(a.EnergyBefore != 0 ? 100 * a.EnergyAfter / a.EnergyBefore : 0.0, 0, PCNDec);
  };
  // Both shares are compared as formatted texts with this plot's PCNDec, so a difference too small
  // to be read is not highlighted. A compared element with no energy before it has no share to
  // compare.
  bool hl = false;
  if (ShowDifferences && ComparedPlot) {
    const TLossElement* o = ComparedPlot->LossElementByVarIdent(viGlobBak);
    hl = o != nullptr && o->EnergyBefore != 0 && share(*o) != share(e);
  }
  s.PosHor = 2;
  Write(x - 1, YTitle, share(e), s, hl);
  YRLCurr -= InterLig;
  // The drop of two lines is the one DrawMainEn_GlobEff makes to its closing line, so the common
  // edge meets that line, 0.05 mm short of it.
  const double yEnd = YRLCurr - 2 * InterLig + 0.05;
  if (fIsScaled) {
    LigneObj(X2Aux, Y2Aux, X2Aux, Y3Aux);
    LigneObj(X2Aux, Y3Aux, X2Aux, yEnd);
  } else if (Canvas) {
    TCanvasSaver save(Canvas);
    Canvas->Pen.Width += 1;
    LigneObj(X2Aux, Y2Aux, X2Aux, yEnd);
  }
  // The band spans front and rear together from here on: its left edge is again the front's, its
  // right edge stays where the rear side ended.
  XLCurr = X1Aux;
  Record(e.VaridentL);
}

// Closes the irradiation part with both edges and a horizontal line. The node's text holds two
// fields, the value first and the title second. Moving the upper ends to the line at the end lets
// the next stage start its edges there and not draw over these.
void TLossPlot::DrawMainEn_GlobEff(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  YRLCurr -= 2 * InterLig;
  YLLCurr = YRLCurr;
  RightEdge(YRLCurr);
  LeftEdge(YLLCurr);
  LigneObj(XLCurr, YLLCurr, XRCurr, YLLCurr);
  YTitle = YRLCurr + 3;
  Title(NthField(aNode.Text, 2));
  CentredValue(NthField(aNode.Text, 1), Differs(e, ltvEnergyAfter, 0));
  YRUCurr = YRLCurr;
  YLUCurr = YLLCurr;
  Record(e.VaridentL);
}

// Passes from irradiation to energy over a fixed gap of 8 mm, with the conversion texts in its
// middle. The band keeps its width and Scale is set to match: 1200 units over 60 mm give 20 per
// mm, and a later loss of 100 is then 5 mm wide. Stages that divide by Scale after this one rely
// on it.
void TLossPlot::DrawMainEn_EArrNom(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  TStyleText s = TextTitC;
  s.PosHor = 1;
  s.PosVer = 1;
  s.Gras = false;
  Write((XLCurr + XRCurr) / 2, YLLCurr - 4, aNode.Text, s);
  s.PosHor = 0;
  std::string conv = T("PVConversion");
  // A negative ParamSpec1 means that there is no factor to show; the small tolerance still lets a
  // factor of zero be written.
  if (e.ParamSpec1 >= -1e-9) conv += ", " + T("BifacialityFactor", toCapital) + " = " + ReStr(e.ParamSpec1, 0, 2);
  Write(XTitle, YLLCurr - 4, conv, s, Differs(e, ltvParamspec1, 2));
  YLUCurr = YLLCurr - 8;
  YRUCurr = YRLCurr - 8;
  LigneObj(XLCurr, YLUCurr, XRCurr, YRUCurr);
  YTitle = YLUCurr - 0.7 * InterLig;
  s.Gras = true;
  Write(XTitle, YTitle, T("EArrNom"), s);
  CentredValue(EnergyText(e), Differs(e, ltvEnergyAfter, EnergyNDec));
  // From here on widths measure energies: the array's nominal energy keeps the band's width.
  if (XRCurr - XLCurr > 1e-9 && e.EnergyAfter > 0) Scale = e.EnergyAfter / (XRCurr - XLCurr);
  YLLCurr = YLUCurr;
  YRLCurr = YRUCurr;
  Record(e.VaridentL);
}

// ---- outputs ----

void TLossPlot::DrawMainEn_EOutInv(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  const std::string l1 = NthField(aNode.Text, 1), l2 = NthField(aNode.Text, 2);
  YRLCurr -= InterLig;
  YTitle = YRLCurr - Finite(e.DYBefore) * InterLig;
  Title(l1);
  if (!l2.empty()) {
    // Title takes no style, so the weight has to be switched on TextTitC itself for the second
    // line. It is left bold afterwards.
    TextTitC.Gras = false;
    YTitle -= InterLig;
    Title(l2);
    TextTitC.Gras = true;
  }
  CentredValue(EnergyText(e), Differs(e, ltvEnergyAfter, EnergyNDec));
  YLECurr = YTitle;
  Record(e.VaridentL);
  YTitle = YTitle - Finite(e.DYAfter) * InterLig - InterLig;
}

void TLossPlot::DrawMainEn_E_Avail(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  YRLCurr = YRUCurr - 3 * InterLig;
  RightEdge(YRLCurr);
  // When the energy changes by no more than 1 unit, its title and value would only repeat the
  // previous stage. The band still goes on and the stage is recorded.
  if (std::fabs(e.EnergyAfter - e.EnergyBefore) > 1) {
    YTitle = YRLCurr + 2;
    Title(aNode.Text);
    CentredValue(EnergyText(e), Differs(e, ltvEnergyAfter, EnergyNDec));
  }
  YRUCurr = YRLCurr;
  Record(e.VaridentL);
}

void TLossPlot::DrawMainEn_E_Grid(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  const int32_t o = e.LossOptions;
  YRLCurr -= 1.5 * InterLig;
  if ((o & (kLossGridSelf | kLossGridStorage)) != 0) YRLCurr -= InterLig;
  YLLCurr = YRLCurr;
  RightEdge(YRLCurr);
  YRUCurr = YRLCurr;
  YTitle = YRLCurr + 0.5 * InterLig;
  // Without injection the whole band belongs to the user: X1Aux is put on the right edge, and the
  // left edge is left undrawn with YLUCurr unchanged, because DrawMainEn_E_Solar draws it from
  // there.
  if ((o & kLossNoInjection) != 0) {
    X1Aux = XRCurr;
    Y2Aux = YTitle - 1.5 * InterLig;
    Title(aNode.Text);
    Record(e.VaridentL);
    return;
  }
  LeftEdge(YLLCurr);
  YLUCurr = YLLCurr;
  TStyleText g = TextG;
  g.PosHor = 1;
  // With an option bit set the band is divided at X1Aux: 30 out of 100 on a band of 50 mm gives
  // the grid the right 15 mm. Only that part gets its arrow head here; DrawMainEn_E_Solar adds the
  // one for the left part.
  const bool split = o != 0;
  if (split) {
    // The grid's share on the right, the user's on the left.
    X1Aux = XRCurr - (e.EnergyBefore != 0 ? e.EnergyAfter / e.EnergyBefore : 0.0) * (XRCurr - XLCurr);
    Y1Aux = YLLCurr + 2 * InterLig;
    LigneObj(X1Aux, Y1Aux, X1Aux, YLLCurr);
    LigneObj(XRCurr, Y1Aux, XRCurr, YLLCurr);
    DrawArrowHead(false, XRCurr, YRLCurr, X1Aux, YRLCurr, 0, 10);
    X2Aux = (X1Aux + XRCurr) / 2;
    Y2Aux = YTitle - 1.5 * InterLig;
    Write(X2Aux, Y2Aux, T("ToGrid"), g);
    YMinEff = std::min(YMinEff, Y2Aux - InterLig);
    SplitX = X1Aux;
  } else {
    Chevron(YRLCurr);
    X2Aux = (XLCurr + XRCurr) / 2;
  }
  Title(aNode.Text);
  if (split) {
    Write(X2Aux, YTitle, ReStr(e.EnergyAfter, 0, Dec(EnergyNDec)), g, Differs(e, ltvEnergyAfter, EnergyNDec));
    const std::string unit = TUnits::UName(e.UnitID);
    // The divided band may be too narrow for a number with its unit, so the unit stands alone, 1
    // mm right of the band.
    Write(XRCurr + 1 + LargTextmm(unit, g) / 2, YTitle, unit, g);
  } else {
    Write(X2Aux, YTitle, EnergyText(e), g, Differs(e, ltvEnergyAfter, EnergyNDec));
  }
  YMinEff = std::min(YMinEff, YTitle - 3 * InterLig);
  Record(e.VaridentL);
}

// Fills the part left of X1Aux and so must follow DrawMainEn_E_Grid, whose X1Aux, YLLCurr and
// YTitle it uses. After a divided band YLUCurr already equals YLLCurr and the left edge drawn here
// has no length; without injection it is the whole edge.
void TLossPlot::DrawMainEn_E_Solar(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  DrawArrowHead(false, X1Aux, YLLCurr, XLCurr, YLLCurr, 0, 10);
  Y1Aux = YLUCurr;
  LigneObj(XLCurr, Y1Aux, XLCurr, YLLCurr);
  X2Aux = (XLCurr + X1Aux) / 2;
  TStyleText g = TextG;
  g.PosHor = 1;
  const std::string value = ReStr(e.EnergyAfter, 0, Dec(EnergyNDec));
  Write(X2Aux, YTitle, value, g, Differs(e, ltvEnergyAfter, EnergyNDec));
  double w = LargTextmm(value, g);
  if ((e.LossOptions & kLossNoInjection) != 0) {
    TStyleText l = g;
    l.PosHor = 0;
    Write(X1Aux + 2, YTitle, TUnits::UName(EnergyUnit), l);
  }
  for (const auto& [key, dy] : {std::pair{"ToUser", 1.5}, std::pair{"FromSolar", 2.2}}) {
    Write(X2Aux, YTitle - dy * InterLig, T(key), g);
    w = std::max(w, LargTextmm(T(key), g));
  }
  YMinEff = std::min(YMinEff, YTitle - 3 * InterLig);
  // The dotted line uses X3Aux and Y3Aux as an earlier step left them, so it must be drawn before
  // X3Aux gets its new meaning at the end of this method.
  if ((e.LossOptions & kLossWeakGridSelf) != 0) {
    // The user is also served from the grid: a dotted line from the grid's arrow.
    Dotted(X3Aux, Y3Aux, X3Aux, YLLCurr);
    DottedX = X3Aux;
    Write(X2Aux, YTitle - 2.9 * InterLig, T("AndGrid"), g);
    w = std::max(w, LargTextmm(T("AndGrid"), g));
    YMinEff = std::min(YMinEff, YTitle - 4 * InterLig);
  }
  // X3Aux now holds the left end of the widest text here. DrawMainEn_EFrGrid and DrawMainEn_E_Miss
  // keep their own texts 1.5 mm to the left of it.
  X3Aux = X2Aux - w / 2;
  Record(e.VaridentL);
}

// Callers must check Scale first, as it divides here. In both cases XRCurr becomes the main band's
// left edge, so the stage that follows works beside the main band. The limit itself counts as a
// band: 29 of 100 is an arrow, 30 of 100 is not.
bool TLossPlot::OutsideEnergy(TLossTreeNode& aNode, double aArrowY, double aBandTop, bool aBandChevron) {
  TLossElement& e = aNode.Element;
  const double w = e.EnergyAfter / Scale;
  if (e.EnergyAfter < 0.3 * e.EnergyBefore) {
    // Little from outside: an arrow entering from the left, whose value and label the stage writes itself.
    const double keptYLL = YLLCurr, eb = e.EnergyBefore;
    const std::string text = aNode.Text;
    // The energy before and the label are blanked just for DrawArrowLeft and put back at once,
    // since the stage still writes the label and the element is read again later. YLLCurr is
    // restored as well, so that the left edge ends at the main band's bottom.
    e.EnergyBefore = 0;
    aNode.Text.clear();
    XRCurr = XLCurr;
    DrawArrowLeft(0, aArrowY, " ", " ", aNode);
    aNode.Text = text;
    e.EnergyBefore = eb;
    YLLCurr = keptYLL;
    LeftEdge(YLLCurr);
    return true;
  }
  // A band of its own beside the main band, kept 2 mm from the page's edge (its left edge dotted when it would
  // have run past it).
  XRCurr = XLCurr;
  // With XRCurr = 20 and w = 30 the edge would lie at -10; it is held at 2 and dotted, to show
  // that the band is drawn narrower than its energy.
  XLCurr = std::max(XRCurr - w, 2.0);
  YLUCurr = aBandTop;
  if (XRCurr > w) LigneObj(XLCurr, YLUCurr, XLCurr, YLLCurr);
  else Dotted(XLCurr, YLUCurr, XLCurr, YLLCurr);
  if (aBandChevron) Chevron(YLUCurr);
  return false;
}

// Draws the grid's supply beside the user's part, after DrawMainEn_E_Solar has set X3Aux. Y2Aux
// comes from an earlier stage and puts the destination label level with the other one. If the
// supply was an arrow, YLUCurr is raised by the arrow's width and a line, so that the heading
// clears it.
void TLossPlot::DrawMainEn_EFrGrid(TLossTreeNode& aNode) {
  if (Scale <= 1e-9) return;
  TLossElement& e = aNode.Element;
  if (OutsideEnergy(aNode, YTitle + 5 * InterLig, YLLCurr + 8 * InterLig, true))
    YLUCurr = YLUCurr + (XRCurr - XLCurr) + InterLig;
  Chevron(YLLCurr);
  TStyleText g = TextG;
  g.PosHor = 1;
  const std::string value = ReStr(e.EnergyAfter, 0, Dec(EnergyNDec));
  const std::string toUser = T("ToUser"), fromGrid = T("FromGrid");
  const double wt = std::max({LargTextmm(value, g), LargTextmm(toUser, g), LargTextmm(fromGrid, g)});
  // The leftmost of three places wins: the band's centre, 1.5 mm before the solar texts, 0.5 mm
  // inside the right edge. With centre 20, X3Aux 30, XRCurr 25 and a text of 16 mm these are 20,
  // 20.5 and 16.5, so the texts are centred on 16.5.
  X2Aux = std::min({(XLCurr + XRCurr) / 2, X3Aux - wt / 2 - 1.5, XRCurr - wt / 2 - 0.5});
  Write(X2Aux, YTitle, value, g, Differs(e, ltvEnergyAfter, EnergyNDec));
  Write(X2Aux, Y2Aux, toUser, g);
  Write(X2Aux, Y2Aux - 0.7 * InterLig, fromGrid, g);
  // ParamSpec1 is a fraction of the time, written as 100 times its value. When it is present, the
  // heading moves up 1.4 lines to make room for the two extra lines.
  const bool time = e.ParamSpec1 > 1e-9;
  const double yg = YLUCurr + 1.2 * InterLig + (time ? 1.4 * InterLig : 0.0);
  Write(X2Aux, yg, T("Grid"), g);
  Write(X2Aux, yg - 0.7 * InterLig, T("Consumption"), g);
  std::string last = T("Consumption");
  if (time) {
    Write(X2Aux, yg - 1.5 * InterLig, PercentStr(100 * e.ParamSpec1, 0, 1), g, Differs(e, ltvParamspec1, 1));
    Write(X2Aux, yg - 2.2 * InterLig, T("OfTime"), g);
    last = T("OfTime");
  }
  XMinEff = std::min(XMinEff, X2Aux - LargTextmm(last, g) / 2);
  YMinEff = std::min(YMinEff, Y2Aux - 2 * InterLig);
  Record(e.VaridentL);
}

void TLossPlot::DrawMainEn_E_Miss(TLossTreeNode& aNode) {
  if (Scale <= 1e-9) return;
  TLossElement& e = aNode.Element;
  OutsideEnergy(aNode, YTitle + 2.3 * InterLig, BackUp ? YLLCurr - 2 * InterLig : YLLCurr + 2 * InterLig, false);
  Chevron(YLLCurr);
  TStyleText g = TextG;
  g.PosHor = 1;
  const std::string value = EnergyTextInUnit(e), user = T("UserEn"), missing = T("Missing_fem");
  const double wt = std::max({LargTextmm(value, g), LargTextmm(user, g), LargTextmm(missing, g)});
  // The outer maximum comes last and wins over the other limits: a text of 20 mm is never centred
  // left of 10.5, which keeps its left end 0.5 mm inside the page.
  X2Aux = std::max(std::min({(XLCurr + XRCurr) / 2, X3Aux - wt / 2 - 1.5, XRCurr - wt / 2 - 1.5}), wt / 2 + 0.5);
  if (BackUp) YTitle -= 4 * InterLig;
  Write(X2Aux, YTitle, value, g, Differs(e, ltvEnergyAfter, EnergyNDec));
  Write(X2Aux, YTitle - 1.8 * InterLig, user, g);
  Write(X2Aux, YTitle - 2.5 * InterLig, missing, g);
  double half = LargTextmm(user, g) / 2;
  if (e.ParamSpec1 > 1e-9) {
    TStyleText b = g;
    b.Gras = true;
    Write(X2Aux, YTitle + 4.6 * InterLig, T("Missing"), b);
    const std::string pc = PercentStr(100 * e.ParamSpec1, 0, 1);
    Write(X2Aux, YTitle + 3.8 * InterLig, pc, g, Differs(e, ltvParamspec1, 1));
    Write(X2Aux, YTitle + 3 * InterLig, T("OfTime"), g);
    half = LargTextmm(pc, g) / 2;
  }
  XMinEff = std::min(XMinEff, X2Aux - half);
  YMinEff = std::min(YMinEff, YTitle - 4 * InterLig);
  Record(e.VaridentL);
}

void TLossPlot::DrawMainEn_EReGrid(TLossTreeNode& aNode) {
  TextTitC.Gras = false;
  DrawFinalGridEnergy(aNode, 4, false);
}

void TLossPlot::DrawMainEn_EApGrid(TLossTreeNode& aNode) {
  DrawFinalGridEnergy(aNode, 1, true);
  YMinEff = std::min(YMinEff, YTitle - 3 * InterLig);
}

// Writes a further energy below the grid energy without drawing any edge. aBold affects just the
// value; the title takes the weight TextTitC has at that moment. All four edge heights move down
// to this text, so a following stage starts from here.
void TLossPlot::DrawFinalGridEnergy(TLossTreeNode& aNode, double aLines, bool aBold) {
  const TLossElement& e = aNode.Element;
  YRLCurr -= aLines * InterLig;
  YTitle = YRLCurr;
  Title(aNode.Text);
  TStyleText g = TextG;
  g.Gras = aBold;
  g.PosHor = 1;
  Write((XLCurr + XRCurr) / 2, YTitle, EnergyText(e), g, Differs(e, ltvEnergyAfter, EnergyNDec));
  YLLCurr = YLUCurr = YTitle;
  YRUCurr = YRLCurr;
  Record(e.VaridentL);
}

// Shows how the energy divides between direct use and the battery. On grid systems the stored part
// lies on the left of the band, on battery and pumping systems on the right, and X1Aux, Y1Aux are
// left at the lower end of the dividing line for the stages that continue it.
void TLossPlot::DrawMainEn_EBattCH(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  YRLCurr -= InterLig;
  YTitle = YRLCurr;
  Title(T("BatteryStorage"));
  YLLCurr = YLBCurr = YTitle;
  double c = Scale > 1e-9 ? e.EnergyAfter / Scale : 0.0;
  TStyleText g = TextG;
  g.PosHor = 1;
  const auto bothEqual = [&](tLossElementValue a, tLossElementValue b) {
    return !Differs(e, a, 1) && !Differs(e, b, 1);
  };
  if (TypeSyst == stGrid) {
    // The stored part on the left of the band, the direct use on its right.
    X1Aux = X2Aux = XLCurr + c;
    Y1Aux = YRLCurr + 2.5 * InterLig;
    Y2Aux = Y1Aux - 3.5 * InterLig;
    LigneObj(X1Aux, Y1Aux, X2Aux, Y2Aux);
    X3Aux = XLCurr + (Scale > 1e-9 ? e.EnergySpec / Scale : 0.0);
    // The drop equals the sideways move, so the line runs at 45 degrees from the width of
    // EnergyAfter to that of EnergySpec.
    Y3Aux = Y2Aux - (X2Aux - X3Aux);
    LigneObj(X2Aux, Y2Aux, X3Aux, Y3Aux);
    X1Aux = X3Aux;
    Y1Aux = Y3Aux - 2.5 * InterLig;
    LigneObj(X3Aux, Y3Aux, X1Aux, Y1Aux);
    const double y = YRLCurr + 0.5 * InterLig;
    Write((XLCurr + X2Aux) / 2, y, T("Stored"), g);
    Write((X2Aux + XRCurr) / 2, y, T("DirectUse"), g);
    // Guards the division. With 300 of 1000 the labels read 30.0 % stored and 70.0 % direct; the
    // second is 100 minus the first, so both are highlighted together.
    if (e.EnergyBefore > 0.1) {
      const double p = 100 * e.EnergyAfter / e.EnergyBefore;
      const bool hl = !bothEqual(ltvEnergyAfter, ltvEnergyBefore);
      Write((XLCurr + X2Aux) / 2, y - 0.9 * InterLig, PercentStr(p, 0, 1), g, hl);
      Write((X2Aux + XRCurr) / 2, y - 0.9 * InterLig, PercentStr(100 - p, 0, 1), g, hl);
    }
  } else if (TypeSyst == stBattery || TypeSyst == stPumping) {
    // A width greater than the space left of XRCurr is cut so that X2Aux lies 2 mm from the page's
    // left edge.
    if (c > XRCurr) c = XRCurr - 2;
    X1Aux = Scale > 1e-9 ? XRCurr - e.EnergySpec / Scale : XRCurr;
    Y1Aux = YTitle - 0.5 * InterLig;
    Y2Aux = YTitle - 2 * InterLig;
    X2Aux = XRCurr - c;
    const double ea = e.EnergyAfter;
    const auto share = [&](double aPart) { return PercentStr(std::fabs(ea) < 1e-9 ? 0.0 : 100 * aPart / ea, 0, 1); };
    // Each share's label and percentage centred on its band; a band narrower than its label (a small direct use
    // or a small stored part) has them written beside the band, on its left, where no line of the drawing
    // crosses them; a second label there, or one centred where it would touch its neighbour, goes two lines
    // lower.
    const double bandLeft = std::min(X2Aux, X1Aux) - 1;
    double y = YTitle - InterLig, lastRight = -1e9;
    bool leftTaken = false;
    // The calls share y, lastRight and leftTaken, so their order matters: the second label is
    // moved relative to the first, and a drop of two lines stays in effect. A label of 12 mm in a
    // band of 13 mm goes beside it, as 12 + 2 exceeds 13.
    const auto place = [&](const std::string& aLabel, const std::string& aShare, double aFrom, double aTo,
                           bool aHighlight) {
      const double w = std::max(LargTextmm(aLabel, g), LargTextmm(aShare, g));
      TStyleText s = g;
      double x = (aFrom + aTo) / 2, left = x - w / 2, right = x + w / 2;
      if (w + 2 > std::fabs(aTo - aFrom)) {
        s.PosHor = 2;
        x = right = bandLeft;
        if (leftTaken) y -= 2 * InterLig;
        leftTaken = true;
      } else if (left < lastRight + 1) {
        y -= 2 * InterLig;
      }
      Write(x, y, aLabel, s);
      Write(x, y - 0.7 * InterLig, aShare, s, aHighlight);
      lastRight = right;
    };
    place(T("DirectUse"), share(e.ParamSpec), X2Aux, X1Aux, !bothEqual(ltvEnergyAfter, ltvParamspec));
    place(T("Stored"), share(e.EnergySpec), X1Aux, XRCurr, !bothEqual(ltvEnergyAfter, ltvEnergySpec));
  }
  Record(e.VaridentL);
}

// With a back-up addition the band goes on, so the value stays inside it and there is no arrow
// head. Otherwise the band ends here, and the texts are set half a line below the tip of its arrow
// head.
void TLossPlot::DrawMainEn_E_UserDCGrid(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  YRLCurr = YRUCurr - 2 * InterLig;
  if (BackUp) {
    YTitle -= InterLig;
    CentredValue(EnergyTextInUnit(e), Differs(e, ltvEnergyAfter, EnergyNDec));
    Title(T("EnergyToTheUser"));
    RightEdge(YRLCurr);
    YLLCurr = YRLCurr;
    LeftEdge(YLLCurr);
  } else {
    RightEdge(YRLCurr);
    YLLCurr = YRLCurr;
    LeftEdge(YLLCurr);
    DrawArrowHead(false, XRCurr, YRLCurr, XLCurr, YLLCurr, 0, 10);
    YTitle = YLLCurr - (XRCurr - XLCurr) / 2 * kSin10 - 0.5 * InterLig;
    CentredValue(EnergyTextInUnit(e), Differs(e, ltvEnergyAfter, EnergyNDec));
    Title(T("EnergyDeliveredToTheUser"));
  }
  Record(e.VaridentL);
}

void TLossPlot::DrawMainEn_E_UserBattery(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  YRLCurr -= 1.5 * InterLig;
  if (!BackUp) YLLCurr = YRLCurr;
  LeftEdge(YLLCurr);
  RightEdge(YRLCurr);
  YTitle = YRLCurr + 0.5 * InterLig;
  Title(aNode.Text);
  // With a back-up generator the user's energy is written by the back-up addition.
  if (!BackUp) CentredValue(EnergyTextInUnit(e), Differs(e, ltvEnergyAfter, EnergyNDec));
  // The right edge and title height are kept in XRMem and YUMem, because stages that draw beside
  // the band overwrite XRCurr and YTitle.
  XRMem = XRCurr;
  YUMem = YTitle;
  YLUCurr = YLLCurr;
  YRUCurr = YRLCurr;
  // Continues the battery stage's dividing line down to 1.5 lines above this title. An X1Aux of 0
  // means that no line was left to continue.
  if (X1Aux > 0) {
    Y2Aux = YTitle + 1.5 * InterLig;
    LigneObj(X1Aux, Y1Aux, X1Aux, Y2Aux);
  }
  Record(e.VaridentL);
}

void TLossPlot::DrawMainEn_E_Load(TLossTreeNode& aNode) {
  if (TypeSyst != stDCGrid && TypeSyst != stBattery) return;
  const TLossElement& e = aNode.Element;
  YLLCurr = YRLCurr;
  // An edge this close to the page's border may have been held at 2 mm by OutsideEnergy and
  // dotted, so no solid line is drawn there.
  if (XLCurr >= 3) LeftEdge(YLLCurr);
  DrawArrowHead(false, XRCurr, YRLCurr, XLCurr, YLLCurr, 0, 10);
  TStyleText g = TextG;
  g.PosHor = 1;
  const double y = YRLCurr - (XRCurr - XLCurr) / 2 * kSin10 - 0.5 * InterLig;
  Write((XLCurr + XRCurr) / 2, y, EnergyTextInUnit(e), g, Differs(e, ltvEnergyAfter, EnergyNDec));
  YTitle = y;
  Title(aNode.Text);
  Record(e.VaridentL);
}

void TLossPlot::DrawMainEn_E_PmpOp(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  // With a battery buffer the band just goes on by 1.5 lines. Otherwise it must pass the last loss
  // arrow, whose width in DXRLossA is negative: radius 2, width -6 and lines of 5 mm give 2 + 6 +
  // 7.5 = 15.5 mm below the last upper end.
  if (TypeRegulPmp == rpBatteryBuff) YRLCurr -= 1.5 * InterLig;
  else YRLCurr = YRUCurr - RadiusInt + DXRLossA - 1.5 * InterLig;
  YLLCurr = YRLCurr;
  RightEdge(YRLCurr);
  LeftEdge(YLLCurr);
  LigneObj(XLCurr, YLLCurr, XRCurr, YLLCurr);
  YTitle = YRLCurr + 2;
  Title(aNode.Text);
  CentredValue(EnergyTextInUnit(e), Differs(e, ltvEnergyAfter, EnergyNDec));
  Record(e.VaridentL);
}

// Opens a new band one line below the previous one, with the same left edge and a width taken from
// EnergyAfter, while the number written is EnergySpec. YRUCurr must be set first, as the other
// heights derive from it. YLWCurr keeps the top for DrawMainEn_W_Miss.
void TLossPlot::DrawMainEn_E_Hydro(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  YRUCurr = YRLCurr - InterLig;
  YRLCurr = YRUCurr - 2 * InterLig;
  YLUCurr = YRUCurr;
  YLLCurr = YLUCurr - 2 * InterLig;
  XRCurr = XLCurr + (Scale > 1e-9 ? e.EnergyAfter / Scale : 0.0);
  LigneObj(XLCurr, YLUCurr, XRCurr, YRUCurr);
  YTitle = YRUCurr + 0.45 * InterLig;
  Title(aNode.Text);
  TStyleText g = TextG;
  g.PosHor = 1;
  const std::string text = ReStr(e.EnergySpec, 0, Dec(EnergyNDec)) + " " + TUnits::UName(EnergyUnit);
  double x = (XLCurr + XRCurr) / 2;
  // A value wider than its band would stick out at the left, so it starts at the left edge and may
  // run out at the right.
  if (x - LargTextmm(text, g) / 2 < XLCurr) {
    g.PosHor = 0;
    x = XLCurr;
  }
  Write(x, YTitle, text, g, Differs(e, ltvEnergySpec, EnergyNDec));
  g.PosHor = 0;
  Write(XRCurr + 15, YTitle, T("PumpEfficiency") + " = " + PercentStr(100 * e.ParamSpec, 0, 1), g);
  YLWCurr = YLUCurr;
  Record(e.VaridentL);
}

// Adds a line of text without touching the band. YTitle goes down 1.5 lines and comes back half a
// line, a net step of one line for the element that follows.
void TLossPlot::DrawMainPC_H_Stat(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  YTitle -= 1.5 * InterLig;
  TStyleText s = TextTitC;
  s.Gras = false;
  s.PosHor = 0;
  Write(XTitle, YTitle, aNode.Text, s);
  TStyleText g = TextG;
  g.PosHor = 0;
  Write(XRCurr + 2, YTitle, ReStr(e.EnergySpec, 0, Dec(EnergyNDec)) + " " + TUnits::UName(HeadUnit), g,
        Differs(e, ltvEnergySpec, EnergyNDec));
  Record(e.VaridentL);
  YTitle += 0.5 * InterLig;
}

void TLossPlot::DrawMainEn_WPumped(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  YTitle -= InterLig;
  Title(aNode.Text);
  TStyleText g = TextG;
  g.PosHor = 1;
  const std::string vol = ReStr(e.EnergySpec, 0, 0) + " " + TUnits::UName(VolPmpUnit);
  double x = (XLCurr + XRCurr) / 2;
  if (x - LargTextmm(vol, g) / 2 < XLCurr) {
    g.PosHor = 0;
    x = XLCurr;
  }
  Write(x, YTitle, vol, g);
  g.PosHor = 0;
  // The unit decides the number of decimals, and the same count serves the text and the
  // comparison, so a highlight corresponds to a difference that can be read.
  const int hDec = TUnits::NDecUnits(HeadUnit, 2);
  Write(XRCurr + 18, YTitle,
        T("AverHead", toCapital) + " = " + ReStr(e.ParamSpec, 0, Dec(hDec)) + " " + TUnits::UName(HeadUnit), g,
        Differs(e, ltvParamspec, hDec));
  Record(e.VaridentL);
}

void TLossPlot::DrawMainEn_W_Used(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  const double w = Finite(e.DXRLoss());
  // Goes below the last arrow as in DrawMainEn_E_PmpOp, but with this element's own width and 0.8
  // of a line.
  YRLCurr = YLLCurr = YRUCurr - RadiusInt + w - 0.8 * InterLig;
  RightEdge(YRLCurr);
  LeftEdge(YLLCurr);
  DrawArrowHead(false, XRCurr, YRLCurr, XLCurr, YLLCurr, 0, 10);
  YTitle = YRLCurr - 3;
  Title(T("UsersWaterNeeds"));
  const std::string vol = ReStr(e.EnergySpec, 0, 0) + " " + TUnits::UName(VolPmpUnit);
  TStyleText g = TextG;
  // ParamSpec2 is the missing volume; up to 1 unit it is ignored and the supplied volume stands
  // alone. With 900 supplied and 100 missing the share is 900 / 1000, written as 90.0 %.
  if (e.ParamSpec2 > 1) {
    g.PosHor = 0;
    const double share = 100 * e.EnergySpec / (e.EnergySpec + e.ParamSpec2);
    Write(XLCurr + 1, YTitle,
          vol + "  " + T("Supplied_masc") + " (" + PercentStr(share, 0, 1) + " " + T("OfNeeds") + ")", g,
          Differs(e, ltvEnergySpec, 0) || Differs(e, ltvParamspec2, 0));
  } else {
    g.PosHor = 1;
    Write((XLCurr + XRCurr) / 2, YTitle, vol, g, Differs(e, ltvEnergySpec, 0));
  }
  Record(e.VaridentL);
  YTitle -= 3 * InterLig;
}

void TLossPlot::DrawMainEn_W_Miss(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  if (e.EnergySpec <= 1) return;
  // A band on the left of the main band from the start of the water stages.
  YLUCurr = YRUCurr = YLWCurr;
  // The main band's edges are saved because XLCurr and XRCurr are about to describe the missing
  // band. Its width is in proportion to the main one: 40 mm, 100 missing and ParamSpec2 of 800
  // give 5 mm. It stands 2 mm left of the main band and is cut at 2 mm from the page's edge.
  const double l = XLCurr, r = XRCurr;
  XRCurr = l - 2;
  XLCurr = std::max(XRCurr - (e.ParamSpec2 != 0 ? (r - l) * e.EnergySpec / e.ParamSpec2 : 0.0), 2.0);
  RightEdge(YRLCurr);
  LeftEdge(YLLCurr);
  Chevron(YLUCurr);
  DrawArrowHead(false, XRCurr, YRLCurr, XLCurr, YLLCurr, 0, 10);
  TStyleText g = TextG;
  g.PosHor = 2;
  Write(XRCurr - 1, YTitle,
        T("Missing", toCapital) + ": " + ReStr(e.EnergySpec, 0, 0) + " " + TUnits::UName(VolPmpUnit), g,
        Differs(e, ltvEnergySpec, 0));
  Record(e.VaridentL);
}

}  // namespace tarvik
