#pragma once
// The base of every plot: the drawing surface and the page geometry in millimetres, the conversions between page
// positions (Obj, mm, Y upwards) and canvas pixels (Pix, Y downwards), the channel colours and styles, and the
// drawing primitives in page millimetres or data values (texts, clipped lines, dashed curves, shapes, symbols).
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "plot/engine/canvas.h"
#include "plot/engine/mouse_label.h"
#include "plot/engine/plot_axis.h"
#include "plot/engine/plot_styles.h"
#include "util/core/error_rec.h"

namespace tarvik {

struct TDataPoint {
  double X = 0, Y = 0;
};

enum class tPlotMode : uint8_t { pmNone, pmForm, pmImage, pmBitMap, pmPreview, pmPrevDraw, pmPrint };
enum class TAspectRatioMode : uint8_t { arCenter, arLow };
enum class TPosTitC : uint8_t { ptcNone, ptLeft, ptRight, ptLow, ptUp, ptCustom };

// The report page a plot is printed on: its canvas and pixel size, its width and the current position in mm.
struct TPrintPage {
  TPlotCanvas* Canvas = nullptr;
  double DimPixPr = 25.4 / 600;  // mm per printer pixel
  int DXPixPage = 0, DYPixPage = 0;
  double DXmmPage = 210;
  double MargeG = 15, MargeD = 15;  // left and right margins, mm
  double XPos = 0, YPos = 0;        // current position, mm
  bool PrintColors = true;
  int TitleFontSize = 11;
};

// A rectangle of the page in mm (Y upwards).
struct TObjRect {
  double Left = 0, Bottom = 0, Right = 0, Top = 0;
  bool Intersects(const TObjRect& o) const {
    return Left < o.Right && o.Left < Right && Bottom < o.Top && o.Bottom < Top;
  }
};

// What a legend must keep clear of in the frame, in data units of the plot's axes (the Y of the secondary axis when
// Secondary): the data's polylines, and boxes (bars, point symbols) grown by PadMm on the page.
struct TFrameObstacles {
  struct TPath {
    std::vector<TDataPoint> Points;
    bool Secondary = false;
  };
  struct TBox {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double PadMm = 0;
    bool Secondary = false;
  };
  std::vector<TPath> Paths;
  std::vector<TBox> Boxes;
};

// The block of legend lines a plot writes in its frame: how many lines, how wide and how far apart in mm, and whether the lines climb
// (stacked bars list their channels bottom up) instead of going down.
struct TFrameLegend {
  int NLines = 0;
  double Width = 0;
  double LineStep = 4;
  bool Upward = false;
};

// The range and position of a scroll bar of the showing window (the window's bar follows these values).
struct TScrollRange {
  int Min = 1, Max = 1, LargeChange = 1, SmallChange = 1, Position = 1;
  bool Visible = true;
};

// Placement of a scale button of the showing window, in pixels.
struct TScaleButtonPlace {
  bool Visible = false;
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

class TPlot {
 public:
  explicit TPlot(tPlotMode aPlotMode = tPlotMode::pmBitMap, bool aDisplayErrors = false);
  virtual ~TPlot();
  TPlot(const TPlot&) = delete;
  TPlot& operator=(const TPlot&) = delete;

  virtual void CopyInst(const TPlot* aSource);
  virtual void InitDimPlot();
  virtual void Initializations() {}
  virtual void Paint();

  // The surface: a canvas whose size gives the plot's pixel extent (pmForm without canvas: 640 x 480).
  void SetCanvas(TPlotCanvas* aCanvas, tPlotMode aPlotMode);

  void ClearClient(TPlotColor aColor);

  // Coordinates.
  int XPix(double xObj, bool limits = false) const;
  int YPix(double yObj, bool limits = false) const;
  double XObjP(int xPix) const { return (xPix - XPOrig) * DimPixX; }
  double YObjP(int yPix) const { return (YPMax - yPix + YPOrig) * DimPixY; }
  struct RealXY {
    double X = 0, Y = 0;
  };
  static RealXY Rotation(double aX0, double aY0, double aX, double aY, double aPhi);
  static RealXY Rotation(double aX, double aY, double aPhi) { return Rotation(0, 0, aX, aY, aPhi); }
  int FontSizeP(int fSize) const;

  // Styles, line formats and colours.
  TLineFmtRec GetLineFmtRec(TLineFmt aLineFmt) const;
  void InitColors() { ColorPlot = DefaultColorTable(); }
  TPlotColor ColorPlotPr(int canal, int palette) const;
  int StylesLignesPr(int canal, int defaut) const;
  TLineFmt LineFmt_Pr(int aChannel, TLineFmt aDefault) const;
  bool PrintingWithoutColors() const { return PrintON && PrintP != nullptr && !PrintP->PrintColors; }

  // Texts.
  // The pixels a TextOutmm of the same arguments covers (the bounding box of the turned text).
  TPixRect TextBoxPix(double x, double y, const std::string& aText, const TStyleText& aStyle);
  void TextOutmm(double x, double y, const std::string& aText, const TStyleText& aStyle, bool aHighlight = false);
  int LargTextPix(const std::string& aText, const TStyleText& aStyle, int& hautTextPix);
  double LargTextmm(const std::string& aText, const TStyleText& aStyle);
  double HautTextmm(const std::string& aText, const TStyleText& aStyle);
  double LeftTextmm(const std::string& aText, const TStyleText& aStyle);
  double RightTextmm(const std::string& aText, const TStyleText& aStyle);
  std::string SetTextExtPl(const std::string& aText, int nP, const TStyleText& aStyle);
  // A text sized down (to LeastTextSize at least), then shortened, until it is at most aWidth mm long.
  std::string FitText(const std::string& aText, TStyleText& bStyle, double aWidth);
  // The smallest size a text is sized down to: 6 points on paper; on a screen picture the size that writes 8 pixels,
  // below which it cannot be read.
  int LeastTextSize() const;
  // Whether a page rectangle meets the obstacles at the axes' present scales.
  bool ObstaclesHit(const TFrameObstacles& aObstacles, const TObjRect& aRect) const;

  // Lines and curves.
  void Line(int x1, int y1, int x2, int y2);
  void LigneObj(double x1, double y1, double x2, double y2);
  void LigneSuj(double x1, double y1, double x2, double y2);
  void LigneObjRad(double x1, double y1, double phi, double r);
  void Polygonmm(std::span<const double> x, std::span<const double> y);
  void DrawCurve(std::span<const float> aXC, std::span<const float> aYC, int aNVal, bool aObj,
                 const TLineFmtRec& aLineFmtRec, int64_t aColor, double aLinePos);
  void DrawCurve(std::span<const double> aXC, std::span<const double> aYC, int aNVal, bool aObj,
                 const TLineFmtRec& aLineFmtRec, int64_t aColor, double aLinePos);
  bool ClipAxesPoint(int xp, int yp) const;

  // Shapes and symbols.
  void Cercle(int aXC, int aYC, double aRayon);
  void Ellipse(double aXC, double aYC, double aAxeHor, double aAxeVer);
  // Returns the number of points drawn.
  int Arc(int opt, double xc, double yc, double rayon, double resol, double angMin, double angMax);
  void Rectangle(int x0, int y0, int width, int height);
  void Rectanglemm(double xmm, double ymm, double width, double height);
  void FillRectmm(double xmm, double ymm, double width, double height);
  void FillRectSuj(double x0Suj, double y0Suj, double width, double height, TPlotColor aColor, int aRetrait);
  void DrawRectangle(double x0Suj, double y0Suj, double width, double height, TPlotColor aPenColor,
                     TPlotColor aBrushColor);
  void DrawPolyColor(std::span<const double> aX, std::span<const double> aY, TPlotColor aPenColor,
                     TPlotColor aBrushColor);
  void DrawDotObj(int aTypeP, int aEpaiss, double aXC, double aYC, double aR, double aErrH, double aErrB,
                  double aErrG, double aErrD, double aLBarre);
  void DrawDotSuj(int aTypeP, int aEpaiss, double aXS, double aYS, double aR, TPlotColor aColor);
  void DrawArrow(double xO, double yO, double inclinD, double aLongueur, double aRayon, TLineFmt aLineFmt,
                 TPlotColor aColor, int typeExtrem, int posExtrem);
  void ProgressBar(double xl, double dx, double yu, double dy, double ratio, const std::string& text, int widthPen,
                   TPlotColor colorPen, TPlotColor colorR1, TPlotColor colorRT);
  // Schematic symbol typeS of the wiring drawings (boxes 2, 3, 11..14, triangles 4, 15, lines 1, 16, 31, sine 8,
  // switches 21, 22, battery box 27, battery 28, inverter 29); opt bits 0, 2, 3 turn it a quarter clockwise, a
  // quarter counter-clockwise or half a turn. Positions and lengths in page mm when obj, else in data units.
  void Symbole(int typeS, int opt, TLineFmt fmt1, TLineFmt fmt2, bool obj, double xc, double yc, double x2, double y2,
               double larg, double haut, double l1, double h1, double l2, double h2, TPlotColor color1,
               TPlotColor color2);

  // Frame: axes computed and drawn, aspect ratio, scale buttons, titles and the no-data text. With AutoFrameRoom the
  // frame first moves its sides in as far as its tick labels, axis titles, titles, legend and scale buttons need
  // to stay apart from each other and inside the page; it never grows beyond the sides the plot gave it.
  tErrorRec DrawFrame(int upDown, bool axeBottom, bool axeLeft, bool axeTop, bool axeRight, bool axeSec,
                      TAspectRatioMode aAspectRatioMode = TAspectRatioMode::arCenter);
  void SetAspectRatio(TAspectRatioMode aAspectRatioMode);
  // Where the scale buttons of bits 0..2 and 4..6 of upDown go (index = bit); (dx, dy) is the image's position in
  // its window.
  std::array<TScaleButtonPlace, 7> ScaleButtonPlaces(int upDown, int dx = 0, int dy = 0) const;
  // The scale buttons the last frame asked for, where it put them (all hidden after a frame in a mode without
  // buttons). The window showing the plot places its own buttons by it after each paint.
  std::array<TScaleButtonPlace, 7> ScaleButtons{};

  // Printing on a report page at its current position; the page, mode and canvas are restored afterwards.
  void Print(TPrintPage& aPrint);
  void Print(const std::string& aTitle, double aPageX, double aPageY, double aScaling, int aTypePosX,
             TPrintPage& aPrint);
  // Left edge in mm of the plot of width w on the report page by PrtTypePosX.
  double PrintLeftEdge(double w, const TPrintPage& aPrint) const;

  // A picture of the plot: the page of aWidth x aHeight screen pixels rendered at aDPI (96: same size). The size
  // in pixels of that picture, then the rendering on a canvas of that size; the plot is left as it was.
  TTextSize PictureSize(int aWidth, int aHeight, int aDPI) const;
  void RenderPicture(TPlotCanvas& aCanvas, int aDPI);
  // Whether its pictures (clipboard images and image files) lose their white margins (TrimBitmapMargins, both
  // sides alike; the whole picture when no cut applies): the loss diagram's page is mostly white around its column.
  virtual bool CropsPictureToContent() const { return false; }

  void PushPage();
  void PopPage();

  // The help topic of the window that shows the plot (0: none); plot classes set it.
  int fHelpScreen = 0;
  tPlotMode PlotMode = tPlotMode::pmNone;
  TPlotCanvas* Canvas = nullptr;
  TPrintPage* PrintP = nullptr;
  std::unique_ptr<TPlotAxe> fAxeX, fAxeY, fAxeZ;  // owned; AxeX/AxeY/AxeZ point to them, swapped by SwapPlotAxes
  TPlotAxe* AxeX = nullptr;
  TPlotAxe* AxeY = nullptr;
  TPlotAxe* AxeZ = nullptr;
  double AspectRatio = 0;
  TAspectRatioMode AspectRatioMode = TAspectRatioMode::arCenter;
  bool AxesPolar = false;
  // The hover label of the showing window's mouse handlers; owned, never shared by CopyInst.
  std::unique_ptr<TMouseLabel> MouseLabel;
  int OptionMenu = 0;
  tErrorRec ErrorRec;
  TStyleText TextTitW, TextTit1, TextTit2, TextTitC, TextG;
  std::string Tit1, Tit2;
  // The caption of the window that shows the plot; empty: the window takes the first title.
  std::string FormCaption;
  TPosTitC PosTitCX = TPosTitC::ptcNone, PosTitCY = TPosTitC::ptcNone;
  TColorTable ColorPlot{};
  mutable std::array<int, 6> StylesLignes{};
  double LinePos = 0;
  TPlotColor ColorFondPlot = kClWhite;
  int64_t ColorFondText = 1;  // 1: transparent
  bool ClearFond = true;
  bool RecordTexts = false;
  // The screen size at creation: the window layer does not hand the screen to the engine, so a full-HD screen
  // stands for it (only copies of the plot read these).
  int XPMaxEcr = 1920, YPMaxEcr = 1080;
  int XPMax = 640, YPMax = 480;
  double DimPixX = 0.2646, DimPixY = 0.2646;
  double PageX = 0, PageY = 0;
  double CadreX = 0, CadreY = 0;
  double MargeX = 0, MargeY = 0;
  double CentreX = 0, CentreY = 0;
  double RayonPolar = 0;
  int XPOrig = 0, YPOrig = 0;
  double Scaling = 1;
  bool ChoixAutoEnable = true;
  uint8_t ClipAxes = 0;
  TLineFmtRec LineFmtCustom;
  int ErrPlot = 0;
  int NPaint = 0;
  bool PrintON = false;
  int PrtTypePosX = 2;
  std::string PrtTitle;
  bool DisplayErrors = false;
  bool HighDPI = false;
  bool AutoFrameRoom = true;
  // Where the legend went at the last frame: in a free corner of the frame, or above it when no corner was free.
  bool LegendAboveFrame = false;
  // A plot that writes its legend at a place of its own once the frame is laid out: the frame then leaves no room
  // for a legend it would never draw there (a legend that found no free corner would push the frame down).
  bool LegendPlacedByPlot = false;

 protected:
  // The legend the plot will write in the frame, and the data it must not cover, as the frame is being laid out
  // (the axes' scales are set); none by default.
  virtual TFrameLegend FrameLegend() { return {}; }
  virtual void FrameObstacles(TFrameObstacles& /*bObstacles*/) {}

  // Pen runs: consecutive pieces whose ends meet are drawn as one polyline, so that a year of hourly points is one
  // stroke with clean joins rather than thousands of separate lines.
  void RunAdd(TPixPoint a, TPixPoint b);
  void RunFlush();
  // The page-clipped segment in mm, added to the current pen run.
  void LigneObjRun(double x1, double y1, double x2, double y2);

 private:
  void MakeFrameRoom(int upDown, bool axeBottom, bool axeLeft, bool axeTop, bool axeRight, bool axeSec);
  void MeasureAxes(bool axeBottom, bool axeLeft, bool axeTop, bool axeRight, bool axeSec);
  void DrawAxes(bool axeBottom, bool axeLeft, bool axeTop, bool axeRight, bool axeSec);
  // The legend's corner in the frame as it stands, raising an automatic Y axis when no corner is free; false when
  // the legend must go above the frame.
  bool PlaceLegendInFrame(const TFrameLegend& aLegend, const TFrameObstacles& aObstacles, bool aMayRaise,
                          bool& bRaised);
  bool ButtonsShown() const;
  // How far out from its axis line the scale buttons of a side start, given what the axis wrote there.
  double ButtonBandStart(const TPlotAxe* aAxe, int aSide, double aSpan1Low, double aSpan1Up, double aSpan2Low,
                         double aSpan2Up) const;
  TObjRect LegendRect(const TFrameLegend& aLegend, double aX, double aY) const;
  // Where the text's corner goes and its extent: the anchoring of TextOutmm.
  void TextPlacement(double x, double y, const std::string& aText, const TStyleText& aStyle, int& bX, int& bY,
                     TTextSize& bExt);
  std::vector<TPixPoint> fRun;
  std::array<double, 6> fPageMem{};
  mutable std::array<bool, 6> fBlackInPrint{};  // channels drawn black in the current black-and-white print
};

// Exchanges two axis references: a plot's paint draws a curve against the right-hand axis with the ordinary
// primitives by exchanging AxeY and AxeZ, then exchanges them back.
void SwapPlotAxes(TPlotAxe*& a, TPlotAxe*& b);
void SwapPlotAxes(TPlot& plot);  // exchanges AxeY and AxeZ

// Saves the canvas pen, brush, font and text mode and puts them back when it goes out of scope.
class TCanvasSaver {
 public:
  explicit TCanvasSaver(TPlotCanvas* c) : fCanvas(c) {
    if (c) {
      fPen = c->Pen;
      fBrush = c->Brush;
      fFont = c->Font;
      fTransparent = c->TransparentText;
      fBack = c->TextBackColor;
    }
  }
  ~TCanvasSaver() {
    if (fCanvas) {
      fCanvas->Pen = fPen;
      fCanvas->Brush = fBrush;
      fCanvas->Font = fFont;
      fCanvas->TransparentText = fTransparent;
      fCanvas->TextBackColor = fBack;
    }
  }
  TCanvasSaver(const TCanvasSaver&) = delete;
  TCanvasSaver& operator=(const TCanvasSaver&) = delete;

 private:
  TPlotCanvas* fCanvas;
  TCanvasPen fPen;
  TCanvasBrush fBrush;
  TCanvasFont fFont;
  bool fTransparent = true;
  TPlotColor fBack = kClWhite;
};

}  // namespace tarvik
