#pragma once
// The sizes of the loss diagram window without a window: the size the diagram is rendered at (its bitmap) and the
// size it is shown at, for a scroll box of SW x SH pixels, through fits, zooms and their deferred renders. The
// picture is 1.2 times as high as wide; 25 pixels are left for a scroll bar; renders stop at 9922 x 14032 pixels
// and are never less than 500 pixels high (shown smaller in a smaller box).
namespace tarvik::ui {

enum class tLossDiagResize { None, FitHeight, FitWidth, ZoomIn, ZoomOut };

struct TLossDiagramView {
  static constexpr int kMargin = 25;
  static constexpr double kAspect = 1.2;
  static constexpr double kZoomStep = 1.2;
  static constexpr int kMaxWidth = 9922;
  static constexpr int kMaxHeight = 14032;
  // The diagram's texts keep their size whatever the render's: below this height its forty-odd lines no longer
  // all fit, so a smaller box shows a render of this height scaled down to the box.
  static constexpr int kMinRenderHeight = 500;

  int BmpW = 0, BmpH = 0;  // render size
  int ImgW = 0, ImgH = 0;  // display size
  int ImgLeft = 0, ImgTop = 0;
  double Scaling = 1;  // text sizes and line widths in the render, within [1, 6.25]
  bool FitHeight = false, FitWidth = false;

  // Each sets the render size (and Scaling) at once and tells which display change goes with it; a zoom that
  // cannot go further answers None and changes nothing.
  tLossDiagResize DoFitHeight(int aSW, int aSH);
  tLossDiagResize DoFitWidth(int aSW, int aSH);
  tLossDiagResize DoZoomIn(int aSW, int aSH);
  tLossDiagResize DoZoomOut(int aSW, int aSH);
  // The display size that goes with a render, applied when that render is shown (or superseded).
  void ApplyResize(tLossDiagResize aEvent, int aSW, int aSH);
};

// The smallest render height for a scroll box aSH high (the box's height less the margin, at least
// kMinRenderHeight), and the render width that goes with it.
int LossDiagramRenderHeight(int aSH);
int LossDiagramRenderWidth(int aSH);

// The period after a month step: months 1..12, 14 the year; Next from December and Previous never past January.
int NextLossMonth(int aMonth);
int PrevLossMonth(int aMonth);
// Monthly values from the year shows January; from a month, the year.
int ToggleLossMonthly(int aMonth);

}  // namespace tarvik::ui
