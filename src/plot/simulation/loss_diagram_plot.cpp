#include "plot/simulation/loss_diagram_plot.h"

#include <algorithm>
#include <cmath>

#include "plot/engine/recording_canvas.h"
#include "simvars/var_print.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr double kTan20 = 0.36397023426620234;

// Fixed decimals with a point, whatever the user's settings (the listing is read by programs); no "-0".
std::string LossListingFixed(double v, int decimals) {
  if (!std::isfinite(v)) return "NaN";
  return FixedPointText(v, decimals);
}

// Heads and water volumes carry the energy level on; their own value is what the listing gives.
bool LossDiagramOwnValue(const TLossElement& e) {
  const tUnitVarType k = TUnits::Kind(e.UnitID);
  return k == tUnitVarType::vtHead || k == tUnitVarType::vtVolPmp || k == tUnitVarType::vtWaterVol ||
         e.VaridentL == viWStoBal;
}

// The preview passes lay the diagram out on the target's text metrics and draw nothing.
class TLayoutCanvas final : public TPlotCanvas {
 public:
  explicit TLayoutCanvas(TPlotCanvas& aTarget) : fTarget(aTarget) { FontDpi = aTarget.FontDpi; }
  int Width() const override { return fTarget.Width(); }
  int Height() const override { return fTarget.Height(); }
  void Line(TPixPoint, TPixPoint) override {}
  void Polyline(std::span<const TPixPoint>) override {}
  void Polygon(std::span<const TPixPoint>) override {}
  void FillRect(int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void SetPixel(int, int, TPlotColor) override {}
  void TextOut(int, int, std::string_view, int) override {}
  TTextSize TextExtent(std::string_view text) override {
    const TCanvasFont kept = fTarget.Font;
    fTarget.Font = Font;
    const TTextSize s = fTarget.TextExtent(text);
    fTarget.Font = kept;
    return s;
  }
  void DrawImage(int, int, int, int, const TPlotImage&) override {}
  void SetClip(int, int, int, int) override {}
  void ClearClip() override {}

 private:
  TPlotCanvas& fTarget;
};

}  // namespace

std::vector<TLossListingRow> LossTreeListing(const TLossTree& aTree) {
  std::vector<TLossListingRow> rows;
  std::string unit;
  auto add = [&rows, &unit, &aTree](const TLossTreeNode& n, int aDepth) {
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
    const tLossValueRule rule = LossValueRuleOf(e, aTree.TypeSyst);
    if (LossDiagramOwnValue(e)) {
      r.Value = LossListingFixed(e.EnergySpec, 1);
      if (e.LossTypeL != tLossType::ltMainEnergy && e.EnergyBefore > 1e-9) r.Share = LossListingFixed(-e.LossPC(), 2);
    } else if (rule == tLossValueRule::lvAdded) {
      // What enters from the left (missing, back-up), as a share of the load.
      r.Value = LossListingFixed(e.LosskWh(), dec);
      if (std::fabs(e.EnergySpec) > 1e-9) r.Share = LossListingFixed(e.LosskWh() * 100 / e.EnergySpec, 2);
    } else if (e.LossTypeL == tLossType::ltMainEnergy || e.LossTypeL == tLossType::ltUnused) {
      // A level: the flow through the column, or the stage's own energy where its rule gives one (the stored
      // energy of a battery, a grid battery's charge before the charger).
      r.Value = LossListingFixed(LossRuleValue(e, rule), dec);
    } else {
      // A loss or gain: what it takes off the level before it (in a stand-alone battery the stored energy loses
      // as much as the flow does).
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

TLossPlot::TLossPlot(TLossTree aTree, const TLossTreeFacts& aFacts, tPlotMode aPlotMode)
    : TPlot(aPlotMode, true), Tree(std::move(aTree)) {
  for (TLossTreeNode& n : Tree.Nodes) {
    n.Element.ParentObj = this;
    for (TLossTreeNode& d : n.Details) d.Element.ParentObj = this;
  }
  TypeSyst = aFacts.TypeSyst;
  BackUp = aFacts.BackUp;
  TypeRegulPmp = aFacts.TypeRegulPmp;
  EnergyNDec = aFacts.EnergyNDec;
  PCNDec = aFacts.PCNDec;
  EnergyUnit = aFacts.EnergyUnit;
  HeadUnit = aFacts.HeadUnit;
  VolPmpUnit = aFacts.VolPmpUnit;
}

bool TLossPlot::IsEqualToComparedPlotValue(const TLossElement& aElement, tLossElementValue aValue, int aNDec) const {
  if (!ShowDifferences || !ComparedPlot) return true;
  const TLossElement* other = ComparedPlot->LossElementByVarIdent(aElement.VaridentL);
  if (other == nullptr) return false;
  const auto dec = static_cast<uint8_t>(std::clamp(aNDec, 0, 12));
  return ReStr(aElement.Value(aValue), 0, dec) == ReStr(other->Value(aValue), 0, dec);
}

void TLossPlot::Write(double x, double y, const std::string& aText, const TStyleText& aStyle, bool aHighlight) {
  if (aText.empty()) return;
  TextOutmm(x, y, aText, aStyle, aHighlight);
  const double w = LargTextmm(aText, aStyle);
  XMinEff = std::min(XMinEff, x - w * aStyle.PosHor / 2.0);
  fXMaxText = std::max(fXMaxText, x + w * (1 - aStyle.PosHor / 2.0));
}

void TLossPlot::Dotted(double x1, double y1, double x2, double y2) {
  const double x[2] = {x1, x2}, y[2] = {y1, y2};
  DrawCurve(std::span<const double>(x), std::span<const double>(y), 2, true, GetLineFmtRec(TLineFmt::lfDottedN),
            Canvas ? Canvas->Pen.Color : kClBlack, 0);
}

void TLossPlot::Title(const std::string& aText) {
  TStyleText s = TextTitC;
  s.PosHor = 0;
  Write(XTitle, YTitle, aText, s);
}

void TLossPlot::CentredValue(const std::string& aText, bool aHighlight) {
  TStyleText s = TextG;
  s.PosHor = 1;
  Write((XLCurr + XRCurr) / 2, YTitle, aText, s, aHighlight);
}

std::string TLossPlot::EnergyText(const TLossElement& e) const {
  return ReStr(e.EnergyAfter, 0, static_cast<uint8_t>(EnergyNDec)) + " " + TUnits::UName(e.UnitID);
}

std::string TLossPlot::EnergyTextInUnit(const TLossElement& e) const {
  return ReStr(e.EnergyAfter, 0, static_cast<uint8_t>(EnergyNDec)) + " " + TUnits::UName(EnergyUnit);
}

void TLossPlot::Record(TVarIdent aVar) { Stages.push_back({aVar, XLCurr, XRCurr, YTitle}); }

bool TLossPlot::FitTextsAtTheRight() {
  // Texts larger than the page was laid out for (a screen's fonts at 125 %, a narrow picture) run past its right
  // edge: the drawing moves left into the room its left texts leave, then the band narrows (to half its width at
  // most), so that the labels are read whole.
  const double over = fXMaxText - (PageX - 1);
  if (!(over > 0.1) || PageX <= 1e-9) return false;
  const double freeLeft = std::max(0.0, std::min(XMinEff, XLOrig) - 2);
  const double shift = std::min(over, freeLeft);
  fMargeFrac -= shift / PageX;
  const double wanted = fCadreFrac - (over - shift) / PageX;
  const double narrowed = std::max(0.15, wanted);
  bool moved = shift > 0.05 || narrowed < fCadreFrac - 1e-6;
  fCadreFrac = narrowed;
  // Then smaller texts, by one point a pass and four at most (the screen's labels down to 6 points).
  if (wanted < 0.15 && fTextShrink < 4) {
    ++fTextShrink;
    moved = true;
  }
  return moved;
}

void TLossPlot::Paint() {
  TPlot::Paint();
  Stages.clear();
  NPasses = 0;
  if (!Canvas) return;
  // Each paint starts from the canvas's page: a previous paint may have grown it.
  InitDimPlot();
  TPlotCanvas* target = Canvas;
  const int penWidth = Scaling > 1 ? std::max(1, static_cast<int>(std::lround(Scaling))) : 1;
  XMinEff = YMinEff = 100;
  XMaxEff = 0;
  InterLig = fKeptInterLig = 5;
  fMargeFrac = 0.1;
  fCadreFrac = 0.3;
  fTextShrink = 0;
  {
    TLayoutCanvas layout(*target);
    layout.Pen = target->Pen;
    layout.Pen.Width = penWidth;
    Canvas = &layout;
    fFinalPass = false;
    bool cutRight = false;
    do {
      ++NPasses;
      PassBody(true);
      if (XMinEff < 0 && MargeX > 1e-9) {
        // Texts past the left edge move the drawing right: its right texts move with it, and are fitted where
        // they will stand.
        const double before = fMargeFrac;
        fMargeFrac *= (MargeX - XMinEff + 1) / MargeX;
        fXMaxText += (fMargeFrac - before) * PageX;
      }
      cutRight = FitTextsAtTheRight();
      YMinEff = std::min(YMinEff, YTitle);
      // The last label is written on the line below its place: the picture keeps a line of room under it.
      const double room = InterLig;
      const double f = (PageY - YMinEff + room) / PageY;
      if (YMinEff < 3 * InterLig) {
        const double d = std::min(f, 1.15);
        if (PlotMode == tPlotMode::pmBitMap && NPasses > 1) {
          // A picture grows rather than squeezing its lines further.
          PageY *= d;
          DimPixY = PageY / YPMax;
        } else {
          InterLig /= d;
          fKeptInterLig = InterLig;
        }
      }
      LogPreviewPass();
      // The plot holds no window (its canvas is the form's or the picture's): a maximised form has no rule of its
      // own here, its canvas is simply larger.
    } while ((YMinEff < InterLig || std::isnan(YMinEff) || cutRight) && NPasses < 6);
    // The passes go on while the lowest text is less than a line above the page's bottom (not only below it): the
    // room line kept under the last label must be on the page too.
    Canvas = target;
  }
  Stages.clear();
  TCanvasSaver save(Canvas);
  Canvas->Pen.Width = penWidth;
  fFinalPass = true;
  ClearClient(ColorFondPlot);
  PassBody(false);
}

void TLossPlot::LogPreviewPass() const {
  // The page and the layout as each preview pass left them: a diagram cut or squeezed is explained by these.
  const auto mm = [](double v) { return ReStr(v, 6, 1); };
  const auto px = [](int v) { return IntStr(v, 6); };
  std::string text;
  if (NPasses == 1) {
    text = "PageX   =" + mm(PageX) + ", PageY   =" + mm(PageY) + " mm\r\n" + "MargeX  =" + mm(MargeX) +
           ", MargeY  =" + mm(MargeY) + " mm\r\n" + "XPMax   =" + px(XPMax) + ", YPMax   =" + px(YPMax) +
           " pixel\r\n" + "DimPixX =" + ReStr(DimPixX, 6, 3) + ", DimPixY =" + ReStr(DimPixY, 6, 3) +
           " mm/pixel\r\n" + "XLOrig  =" + mm(XLOrig) + ", YOrig   =" + mm(YOrig) + " mm\r\n" +
           "XROrig  =" + mm(XROrig) + ", XMaxEff =" + mm(XMaxEff) + " mm\r\n" + "XMinEff =" + mm(XMinEff) +
           ", YMinEff =" + mm(YMinEff) + " mm\r\n" + "MargeXC =" + ReStr(fMargeFrac, 6, 4) +
           ", InterLig=" + ReStr(InterLig, 6, 2) + " mm";
    WriteLogMsg(text, "TLossPlot", "Paint, preview init", ltDev);
  } else {
    text = "Adjusts interline or MargeX, NPass = " + std::to_string(NPasses) + "\r\n" + "XMinEff =" + mm(XMinEff) +
           ", YMinEff =" + mm(YMinEff) + " mm\r\n" + "PageY   =" + mm(PageY) + ", InterLig=" + ReStr(InterLig, 6, 2) +
           " mm";
    WriteLogMsg(text, "TLossPlot", "Paint, preview", ltDev);
  }
}

std::string TLossPlot::DisplayStr(int aOptions) const {
  struct TDumpLine {
    const char* Label;
    double Value;
    std::string Comment;
    bool BlankAfter;
  };
  const auto lines = [](const std::vector<TDumpLine>& aLines) {
    std::string out;
    for (const TDumpLine& l : aLines)
      out += std::string(l.Label) + ReStr(l.Value, 5, 0) + l.Comment + (l.BlankAfter ? "\r\n\n" : "\r\n");
    return out;
  };
  std::string s;
  if ((aOptions & 1) != 0)
    s = "Arrows positions [mm]\r\n" +
        lines({{"XLCurr  = ", XLCurr, "  Xleft, current (beg. arrow)", false},
               {"YLUCurr = ", YLUCurr, "  Yup,   current (end preceding arrow)", false},
               {"YLPCurr = ", YLPCurr, "  Y spike arrow", false},
               {"YLLCurr = ", YLLCurr, "  Ylow, bottom of the array", true},
               {"XRCurr  = ", XRCurr, "  Xright, current (beg. arrow)", false},
               {"YRUCurr = ", YRUCurr, "  Yup, current (end preceding arrow)", false},
               {"YRLCurr = ", YRLCurr, "  Ylow, bottom of the array", true},
               {"XTitle  = ", XTitle, "  Predefined in Paint, aligned, don't modify ! ", false},
               {"YTitle  = ", YTitle, "  Usually Y arrow spike ", false},
               {"RadiusInt = ", RadiusInt, "  Interior of arrow ", false},
               {"DXRLossA  = ", DXRLossA, "  Last arrow width", true}});
  if ((aOptions & 2) != 0)
    s += lines({{"YLECurr = ", YLECurr, "  Y title \"Effective energy at output of the array\"", false},
                {"YLBCurr = ", YLBCurr, "  Y title \"Battery storage\"  (for EFrgrid)", false},
                {"YLWCurr = ", YLWCurr, "  Y d\u00e9but fl\u00e8che pour Missing water (pompage)", false}});
  if ((aOptions & 4) != 0)
    s += lines({{"X1Aux  = ", X1Aux, "", false},
                {"Y1Aux  = ", Y1Aux, "", false},
                {"X2Aux  = ", X2Aux, "", false},
                {"Y2Aux  = ", Y2Aux, "", false},
                {"X3Aux  = ", X3Aux, "", false},
                {"Y3Aux  = ", Y3Aux, "", false}});
  return s;
}

void TLossPlot::PassBody(bool aPreview) {
  // The text styles: labels, and values inside the band.
  // The curve plot's styles: the title 13 pt bold, centred at 4 mm under the page's top; labels and values at 10 pt,
  // 11 when printed.
  InitStyleText(TextTit1);
  TextTit1.Size = 13 - fTextShrink;
  TextTit1.Gras = true;
  TextTit1.PosHor = 1;
  InitStyleText(TextTitC);
  TextTitC.Size = (TitleTextSize > 0 ? TitleTextSize : PrintON ? 11 : 10) - fTextShrink;
  TextTitC.PosHor = 0;
  InitStyleText(TextG);
  TextG.Size = (PrintON ? 11 : 10) - fTextShrink;
  MargeX = fMargeFrac * PageX;
  CadreX = fCadreFrac * PageX;
  InitStyleText(TextTit2);
  TextTit2.Size = 10;
  TextTit2.PosHor = 1;
  TextTit2.PosVer = 2;
  // A second title (the period of an exported picture) takes a line of its own under the first.
  MargeY = (Tit1.empty() ? 2 : 12) + (Tit2.empty() ? 0 : 6);
  CadreY = PageY - MargeY;
  double eMax = 0;
  for (TVarIdent v : {viGlobHor, viGlobInc})
    if (const TLossElement* e = LossElementByVarIdent(v)) eMax = std::max(eMax, Finite(e->EnergyAfter));
  Scale = eMax > 0 ? eMax / CadreX : 0.0;
  // Centred titles stay within the page: a long one (a variant's long name) is written smaller, then shortened at
  // its end, never cut on both sides by the page's edges.
  TStyleText tit1 = TextTit1, tit2 = TextTit2;
  TextOutmm(PageX / 2, PageY - 4, FitText(Tit1, tit1, PageX - 4), tit1);
  if (!Tit2.empty()) TextOutmm(PageX / 2, PageY - (Tit1.empty() ? 3 : 9), FitText(Tit2, tit2, PageX - 4), tit2);
  const TLossElement* globHor = LossElementByVarIdent(viGlobHor);
  XLOrig = MargeX;
  XROrig = XLOrig + (globHor != nullptr && Scale > 1e-9 ? Finite(globHor->EnergyAfter) / Scale : 0.0);
  YOrig = PageY - MargeY;
  DrawArrowHead(false, XROrig, YOrig, XLOrig, YOrig, 0, 10);
  XTitle = MargeX + CadreX + 30;
  XLCurr = XLOrig;
  XRCurr = XROrig;
  YLUCurr = YRUCurr = YRLCurr = YOrig;
  YLLCurr = YOrig;
  YTitle = YOrig;
  XMinEff = YMinEff = 100;
  fXMaxText = 0;
  X1Aux = Y1Aux = X2Aux = Y2Aux = X3Aux = Y3Aux = 0;
  InterLig = fKeptInterLig;
  RadiusInt = 2;
  DXRLossA = 0;
  SplitX = DottedX = 0;
  if (aPreview) YLBCurr = YLECurr = XLMem = XRMem = YUMem = 0;
  DrawNodes();
}

void TLossPlot::DrawNodes() {
  double savedL = 0, savedR = 0;
  auto visit = [&](TLossTreeNode& n) {
    const TVarIdent v = n.Element.VaridentL;
    if (v == viEApGrid || v == viEReGrid) {
      XLCurr = savedL;
      XRCurr = savedR;
    }
    if (n.Element.LossTypeL == tLossType::ltMainEnergy) PaintMainEnergy(n);
    else if (n.Element.LossTypeL == tLossType::ltMainPC) PaintMainPC(n);
    if (v == viE_Grid) {
      savedL = XLCurr;
      savedR = XRCurr;
    } else if (v == viE_Solar) {
      savedL = X1Aux;
    }
  };
  for (TLossTreeNode& n : Tree.Nodes) {
    visit(n);
    for (TLossTreeNode& d : n.Details) visit(d);
  }
}

void TLossPlot::PaintMainEnergy(TLossTreeNode& aNode) {
  TextTitC.Gras = true;
  switch (aNode.Element.VaridentL) {
    case viGlobHor: DrawMainEn_GlobHor(aNode); break;
    case viBeamNor:
    case viEArrMPP:
    case viEArray:
    case viOutConv:
    case viE_PmpAv: DrawMainEn_EStnDrd(aNode); break;
    case viGlobInc: DrawMainEn_GlobInc(aNode); break;
    case viGlobEff: DrawMainEn_GlobEff(aNode); break;
    case viGlobGnd: DrawMainEn_GlobGnd(aNode); break;
    case viGlobBak: DrawMainEn_GlobBak(aNode); break;
    case viEArrNom: DrawMainEn_EArrNom(aNode); break;
    case viEBatCh: DrawMainEn_EBattCH(aNode); break;
    case viE_PmpOp: DrawMainEn_E_PmpOp(aNode); break;
    case viE_Hydro: DrawMainEn_E_Hydro(aNode); break;
    case viWPumped: DrawMainEn_WPumped(aNode); break;
    case viW_Used: DrawMainEn_W_Used(aNode); break;
    case viW_Miss: DrawMainEn_W_Miss(aNode); break;
    case viEOutInv: DrawMainEn_EOutInv(aNode); break;
    case viE_Grid: DrawMainEn_E_Grid(aNode); break;
    case viEFrGrid: DrawMainEn_EFrGrid(aNode); break;
    case viE_Solar:
      if (TypeSyst == stGrid) DrawMainEn_E_Solar(aNode);
      else if (TypeSyst == stBattery) DrawMainEn_EStnDrd(aNode);
      break;
    case viEApGrid: DrawMainEn_EApGrid(aNode); break;
    case viEReGrid: DrawMainEn_EReGrid(aNode); break;
    case viE_Avail: DrawMainEn_E_Avail(aNode); break;
    case viE_Load: DrawMainEn_E_Load(aNode); break;
    case viE_User: DrawMainEn_E_User(aNode); break;
    case viE_Miss: DrawMainEn_E_Miss(aNode); break;
    default: break;
  }
  TextTitC.Gras = false;
}

// The energy to the user: a DC grid's closes its band, a stand-alone system's takes the battery's divider; the other
// kinds have none to draw.
void TLossPlot::DrawMainEn_E_User(TLossTreeNode& aNode) {
  if (TypeSyst == stDCGrid) DrawMainEn_E_UserDCGrid(aNode);
  else if (TypeSyst == stBattery) DrawMainEn_E_UserBattery(aNode);
}

// The water tank's storage balance leaves the band as any loss does.
void TLossPlot::DrawMainPC_WStoBal(TLossTreeNode& aNode) { DrawArrowRight(aNode); }

void TLossPlot::PaintMainPC(TLossTreeNode& aNode) {
  TLossElement& e = aNode.Element;
  const TVarIdent v = e.VaridentL;
  if (!aNode.Details.empty()) {
    if (v == viH_Stat) DrawMainPC_H_Stat(aNode);
    for (TLossTreeNode& d : aNode.Details) PaintSecondPC(d);
    return;
  }
  switch (v) {
    case viReflLss:
    case viBkVFLss: DrawMainPC_ReflLss(aNode); return;
    case viH_Stat: DrawMainPC_H_Stat(aNode); return;
    case viWStoBal: DrawMainPC_WStoBal(aNode); return;
    case viEFrGrid:
    case viE_BkUp:
    case viE_Miss: {
      const double w = e.DXRLoss();
      if (w > XLCurr / 2) {
        DrawBigEMissing_BkUp(aNode);
      } else {
        YTitle = v == viE_Miss ? YTitle + 5 * InterLig : v == viEFrGrid ? YLBCurr + 3 * InterLig : YLECurr;
        const double ref = v == viEFrGrid ? e.EnergyBefore : e.EnergySpec;
        const std::string first =
            ref > 1 ? PercentStr(100 * (e.EnergyAfter - e.EnergyBefore) / ref, 0, PCNDec) : std::string();
        const std::string second = ReStr(e.EnergyAfter - e.EnergyBefore, 0, 1) + " " + TUnits::UName(e.UnitID);
        DrawArrowLeft(0, YTitle, first, second, aNode);
        // The user's energy, written below, is centred on the band the arrow widened (a larger addition sets the
        // band's new left edge itself).
        if (v == viE_BkUp) XLMem = XLCurr;
      }
      Record(v);
      if (v == viE_BkUp) {
        TStyleText s = TextG;
        s.PosHor = 1;
        Write((XLMem + XRMem) / 2, YUMem, ReStr(e.EnergyAfter, 0, static_cast<uint8_t>(EnergyNDec)) + " " +
                                             TUnits::UName(EnergyUnit), s, Differs(e, ltvParamspec, EnergyNDec));
      }
      return;
    }
    default: break;
  }
  const double w = Finite(e.DXRLoss());
  if (w <= 0) {
    YTitle = YTitle - InterLig + w / 2;
    DrawArrowRight(aNode);
    YTitle += w / 2;
  } else if (w > 12) {
    DrawMainEn_GlobInc(aNode);
  } else {
    YTitle = YTitle - InterLig - w / 2;
    DrawArrowRight(aNode);
    YTitle = YRUCurr - 0.4 * InterLig;
  }
}

void TLossPlot::PaintSecondPC(TLossTreeNode& aSecond) {
  const TLossElement& e = aSecond.Element;
  const double w = Finite(e.DXRLoss());
  if (Finite(e.LossPC()) < 0.001) {
    YTitle = YTitle - InterLig + w / 2;
    DrawArrowRight(aSecond);
    YTitle += w / 2;
  } else {
    YTitle = YTitle - InterLig - w / 2;
    DrawArrowRight(aSecond);
    YTitle = YTitle - 0.5 * InterLig - w / 2;
  }
}

void TLossPlot::DrawArrowHead(bool aBase, double X1, double Y1, double X2, double Y2, double LExt,
                              double AngleDeg) {
  const double dx = X2 - X1, dy = Y2 - Y1;
  const double f = std::hypot(dx, dy);
  double theta = std::fabs(dx) < 1e-9 ? (dy >= 0 ? M_PI / 2 : 3 * M_PI / 2) : std::atan2(dy, dx);
  if (theta < 0) theta += 2 * M_PI;
  const double t = std::tan(AngleDeg * 0.01745329);
  RealXY c1, c2, apex;
  if (!aBase) {
    c1 = {X1 - LExt, Y1 - LExt * t};
    c2 = {X1 + f + LExt, Y1 - LExt * t};
    apex = {X1 + f / 2, Y1 + (f / 2) * t};
  } else {
    c1 = {X1 - LExt, Y1};
    c2 = {X1 + f + LExt, Y1};
    apex = {X1 + f / 2, Y1 + (f / 2 + LExt) * t};
  }
  c1 = Rotation(X1, Y1, c1.X, c1.Y, theta);
  c2 = Rotation(X1, Y1, c2.X, c2.Y, theta);
  apex = Rotation(X1, Y1, apex.X, apex.Y, theta);
  if (apex.Y < 0 && c1.Y > 0 && c2.Y > 0) apex.Y = std::clamp(apex.Y, 0.25, std::max(0.25, c2.Y));
  LigneObj(c1.X, c1.Y, apex.X, apex.Y);
  LigneObj(c2.X, c2.Y, apex.X, apex.Y);
  if (aBase) LigneObj(c1.X, c1.Y, c2.X, c2.Y);
}

double TLossPlot::DrawArrowRight(TLossTreeNode& aNode) {
  TLossElement& e = aNode.Element;
  const std::string label1 = NthField(aNode.Text, 1), label2 = NthField(aNode.Text, 2);
  double w = Finite(e.DXRLoss());
  const bool scaledRear = e.VaridentL == viBkVFLss && fIsScaled;
  if (scaledRear) w /= fScale;
  const double p = Finite(e.LossPC());
  YTitle -= Finite(e.DYBefore) * InterLig;
  const double R = RadiusInt;
  double tipX;
  if (p <= 0.001) {
    YTitle = std::min(YTitle, YRLCurr - R - w / 2);
    const double yu = YTitle - w / 2, yl = YTitle + w / 2;
    const double cx = XRCurr + R, cy = yu + R;
    RightEdge(cy);
    // The canvas has no arc of its own (a page records polylines): the right-hand bends are the engine's arcs,
    // in 5 degree steps so that they stay round at the widths the losses take on the right.
    Arc(0, cx, cy, R, 5, 180, 270);
    Arc(0, cx, cy, R - w, 5, 180, 270);
    DrawArrowHead(false, cx, yu + 0.01, cx, yl - 0.01, 1, 20);
    tipX = cx - (w / 2) * kTan20;
    XRCurr += w;
    YRUCurr = cy;
    YRLCurr = yl;
    DXRLossA = w;
  } else {
    const double yl = YTitle - w / 2, yu = YTitle + w / 2;
    const double cx = XRCurr + w + R, cy = yl - R;
    RightEdge(cy);
    Arc(0, cx, cy, R, 5, 90, 180);
    Arc(0, cx, cy, R + w, 5, 90, 180);
    DrawArrowHead(false, cx, yl - 0.01, cx, yu + 0.01, 1, 20);
    tipX = cx + (w / 2) * kTan20;
    XRCurr += w;
    YRUCurr = YRLCurr = cy;
    DXRLossA = 0;
  }
  TStyleText pc = TextTitC;
  pc.PosHor = 0;
  const std::string pcText = (p > 0 ? "+" : "") + PercentStr(p, 0, PCNDec);
  Write(tipX + 1, YTitle, pcText, pc, Differs(e, ltvLossPC, PCNDec));
  const double xl = std::max(XTitle, tipX + LargTextmm(pcText, pc) + 2);
  Write(xl, YTitle, label1, pc);
  if (scaledRear) fXAfterTexts = std::max(fXAfterTexts, xl + LargTextmm(label1, pc));
  if (!label2.empty()) {
    Write(xl, YTitle - 0.8 * InterLig, label2, pc);
    if (scaledRear) fXAfterTexts = std::max(fXAfterTexts, xl + LargTextmm(label2, pc));
    YTitle -= 0.8 * InterLig;
  }
  YTitle -= Finite(e.DYAfter) * InterLig;
  return tipX;
}

double TLossPlot::DrawArrowLeft(double aYT, double aYP, const std::string& aVal1, const std::string& aVal2,
                                TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  const double w = Finite(e.DXRLoss());
  const double y = aYT > 0 ? aYT : aYP + std::fabs(w) / 2 + 0.6 * InterLig;
  const double R = RadiusInt;
  const double labelX = XLCurr - 3;
  double yu, yl, tipX;
  if (w >= 0) {
    yu = y - InterLig;
    yl = yu - w;
    const double cx = XLCurr - R - w, cy = yl - R;
    LeftEdge(cy);
    Arc(0, cx, cy, R, 10, 0, 90);
    Arc(0, cx, cy, R + w, 10, 0, 90);
    DrawArrowHead(false, cx, yu + 1e-9, cx, yl - 1e-9, 1, 20);
    tipX = cx + (w / 2) * kTan20;
    XLCurr -= w;
    YLUCurr = YLLCurr = cy;
  } else {
    yu = y - 0.7 * InterLig;
    yl = yu + w;
    const double cx = XLCurr - R, cy = yu + R;
    LeftEdge(cy);
    Arc(0, cx, cy, R, 10, 270, 360);
    Arc(0, cx, cy, R - w, 10, 270, 360);
    DrawArrowHead(false, cx, yl, cx, yu, 1, 20);
    tipX = cx + (w / 2) * kTan20;
    XLCurr -= w;
    YLUCurr = YLLCurr = yl;
  }
  TStyleText s = TextTitC;
  s.PosHor = 2;
  s.Gras = false;
  const std::string first = !aVal1.empty() ? aVal1 : PercentStr(Finite(e.LossPC()), 0, PCNDec);
  Write(tipX - 2, (yu + yl) / 2, first, s);
  if (!aVal2.empty()) Write(tipX - 2, (yu + yl) / 2 - 0.8 * InterLig, aVal2, s);
  // A long label takes two lines, split at the blank nearest its middle.
  s.Gras = true;
  const std::string& label = aNode.Text;
  size_t cut = std::string::npos;
  if (label.size() > 12)
    for (size_t i = 0; i < label.size(); ++i)
      if (label[i] == ' ' && (cut == std::string::npos || std::abs(static_cast<long>(i) - static_cast<long>(label.size() / 2)) <
                                                              std::abs(static_cast<long>(cut) - static_cast<long>(label.size() / 2))))
        cut = i;
  if (cut == std::string::npos) {
    Write(labelX, y, label, s);
  } else {
    Write(labelX, y + 0.7 * InterLig, label.substr(0, cut), s);
    Write(labelX, y, label.substr(cut + 1), s);
  }
  if (e.VaridentL == viEFrGrid || e.VaridentL == viE_Miss) {
    X3Aux = XLCurr + w;
    Y3Aux = YLLCurr;
  }
  return tipX;
}

void TLossPlot::DrawBigEMissing_BkUp(TLossTreeNode& aNode) {
  const TLossElement& e = aNode.Element;
  const double w = Finite(e.DXRLoss());
  const double l0 = XLCurr, r0 = XRCurr, u0 = YLUCurr;
  // The band starts two lines above the battery's title; a system whose diagram drew none (a weak grid served
  // without a battery stage) starts it from the present line rather than from the page's bottom.
  if (YLBCurr <= 0) YLBCurr = YTitle;
  YLUCurr = YLBCurr + 2 * InterLig;
  XRCurr = l0;
  XLCurr = std::max(l0 - w, 2.0);
  const double sag = (XRCurr - XLCurr) * std::sin(10 * 0.01745329) / 2;
  YLUCurr += sag;
  Chevron(YLUCurr);
  XLMem = XLCurr;
  YLBCurr -= 2 * InterLig;
  LigneObj(l0, u0, l0, YTitle + 0.5 * InterLig);
  const double diff = e.EnergyAfter - e.EnergyBefore;
  std::string val;
  if (BackUp) val = ReStr(diff, 0, static_cast<uint8_t>(EnergyNDec)) + " " + TUnits::UName(e.UnitID);
  else if (e.EnergySpec > 1) val = PercentStr(100 * diff / e.EnergySpec, 0, PCNDec);
  TStyleText g = TextG;
  g.PosHor = 1;
  const double xm = (XLCurr + XRCurr) / 2;
  Write(xm, YLUCurr - sag - 0.5 * InterLig, val, g);
  Dotted(XLCurr, YLUCurr, XLCurr, YRLCurr);
  TStyleText t = TextTitC;
  t.Gras = true;
  t.PosHor = 1;
  Write(xm, YLUCurr + 0.5 * InterLig, aNode.Text, t);
  // The energy from outside now runs down beside the former left edge: the site energy's dotted line (weak grid)
  // goes on from where that edge ends, as it does from the end of an arrow.
  if (e.VaridentL == viEFrGrid || e.VaridentL == viE_Miss) {
    X3Aux = l0;
    Y3Aux = YTitle + 0.5 * InterLig;
  }
  if (!BackUp) Write(xm, YTitle, ReStrSignif(diff, 0, 3, 1) + " " + TUnits::UName(e.UnitID), g);
  XRCurr = r0;
}

double TLossPlot::DrawScaleAndBox() {
  if (!fIsScaled) return 0;
  YTitle -= InterLig;
  const std::string text = T("IrradScale", toCapital) + " 1:" + ReStr(fScale, 0, 0);
  const double x1 = XLCurr - fXShift / 2;
  const double x2 = std::clamp(fXAfterTexts + fXShift / 2, XMinEff, std::max(XMinEff, XMaxEff - 1));
  TStyleText s = TextTitC;
  s.PosHor = 2;
  Write(x2 - 2, YTitle + 0.5 * InterLig, text, s);
  const double bx[5] = {x1, x2, x2, x1, x1}, by[5] = {fYBeforeTitle, fYBeforeTitle, YTitle, YTitle, fYBeforeTitle};
  DrawCurve(std::span<const double>(bx), std::span<const double>(by), 5, true, GetLineFmtRec(TLineFmt::lfMixtS),
            kClBlack, 0);
  LigneObj(XLCurr, YTitle + InterLig, XLCurr, fYBeforeTitle - InterLig);
  LigneObj(XLCurr, YTitle + InterLig, XLCurr - fXShift, YTitle);
  Y3Aux = YTitle;
  return YTitle;
}

void TLossDiagramPlot::Paint() {
  if (DefaultTitle && Tit1.empty()) Tit1 = T("LossDiagramOverTheWholeYear");
  TLossPlot::Paint();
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
