#pragma once
// The small label that floats beside the mouse over a plot: its size in screen units (scaled by the screen
// factor), its place kept whole on the canvas, and its one to four text lines. The window keeps the pixels under
// the label and puts them back when it is hidden; here the label is drawn on the canvas given.
#include <string>
#include <vector>

#include "plot/engine/canvas.h"
#include "plot/engine/canvas_helpers.h"

namespace tarvik {

class TMouseLabel {
 public:
  // Colour 0 takes the tooltip background (light yellow).
  TMouseLabel(int aWidth, int aHeight, int aXOff, int aYOff, TPlotColor aColor, double aScreenScale = 1.0);

  void SetSize(int aWidth, int aHeight);
  // The label's place for the mouse at (x, y): its lower-left corner XOffset right of and YOffset above the
  // mouse, moved (not resized) to lie within the clip rectangle.
  TPixRect PlaceFor(int x, int y, const TPixRect& clip) const;
  // The label's box at ParentRect: filled with its colour, framed by a black line of one pixel.
  void ClearClient(TPlotCanvas& canvas) const;
  // The prepared lines (Lines) shown at the mouse: placed by PlaceFor, the box cleared, the texts written.
  TPixRect ShowLabel(TPlotCanvas& canvas, int x, int y);
  // The label with one to four lines at the mouse; the width grows to the widest text + 10 and never shrinks.
  // Returns the rectangle drawn.
  TPixRect ShowLines(TPlotCanvas& canvas, int x, int y, const std::vector<std::string>& lines);
  TPixRect ShowLabel1Ligne(TPlotCanvas& canvas, int x, int y, const std::string& aLabel1);
  TPixRect ShowLabel2Ligne(TPlotCanvas& canvas, int x, int y, const std::string& aLabel1, const std::string& aLabel2);
  TPixRect ShowLabel3Ligne(TPlotCanvas& canvas, int x, int y, const std::string& aLabel1, const std::string& aLabel2,
                           const std::string& aLabel3);
  TPixRect ShowLabel4Ligne(TPlotCanvas& canvas, int x, int y, const std::string& aLabel1, const std::string& aLabel2,
                           const std::string& aLabel3, const std::string& aLabel4);
  // A 3D point's coordinates as its view sees them (Point3DLines); a mode without coordinates shows nothing and
  // leaves the label as it was.
  TPixRect ShowLabelPoint3D(TPlotCanvas& canvas, int x, int y, int modeObserv, int nCar, int nDec, double xp,
                            double yp, double zp);
  // The coordinates of a 3D point by view: modes 1, 2 X, Y and Z; 3 X, Y; 4 X, Z; 5 Y, Z; others nothing (an
  // empty list is returned and nothing is drawn).
  std::vector<std::string> Point3DLines(int modeObserv, int nCar, int nDec, double xp, double yp, double zp) const;
  void HideLabel() { Saved = false; }

  int fWidth = 0, fHeight = 0;  // wanted size in screen units
  int PixWidth = 0, PixHeight = 0;
  int XOffset = 0, YOffset = 0;
  bool Saved = false;  // shown (the window holds the pixels under it)
  TPixRect ParentRect;
  TPlotColor Colorlabel = 0xE1FFFF;
  double ScreenScale = 1.0;
  std::vector<std::string> Lines;  // the lines ShowLabel writes
};

}  // namespace tarvik
