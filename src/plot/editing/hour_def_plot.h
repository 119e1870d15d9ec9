#pragma once
// A 24-hour clock face on which hours are picked with the mouse: one to four concentric rings (parts of an hour)
// of 24 sectors, hour 0 at the bottom, 6 on the left, 12 at the top, 18 on the right, running clockwise. Each
// cell (ring, hour) is selected or not; the dialog copies its object's bit sets in and out. The mouse handling
// is plain operations on pixels, so that a window only forwards its events.
// Its users: the household appliances (two rings, the total shown) and the tariff pages of the economic
// evaluation (one ring of 0.5, peak orange and off-peak green). The grid storage is not one of them: it keeps its
// charging and discharging windows as a first and a last hour each (HourBegCharge .. HourEndDisch), which its
// dialog edits as hour fields, and holds no set of hours a dial could show.
#include <array>
#include <cstdint>

#include "plot/engine/curve_plot.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

enum class tMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

class THourDefPlot : public TPlotCourbe {
 public:
  explicit THourDefPlot(tPlotMode aPlotMode = tPlotMode::pmBitMap, bool aShowTotalStr = false);

  void InitDimPlot() override;
  void Paint() override;

  // The hour sector (0..23) of a data point, and its ring (1..NValPerHour; 0 in the centre or outside).
  int NoHour(double aX, double aY) const;
  int NoValPH(double aX, double aY) const;
  // The hours selected, each cell counting 1 / NValPerHour hour.
  double NHoursDef() const;
  bool IsSelected(int aRing, int aHour) const { return (HoursDef[static_cast<size_t>(aRing)] >> aHour & 1u) != 0; }

  // A press selects (left button) or deselects (right button) the cell under the pixel; a move with a button held
  // does the same on the cells it crosses. Each returns whether a cell changed (the plot is then painted again).
  bool OnMouseDown(tMouseButton aButton, int aX, int aY);
  bool OnMouseMove(int aX, int aY);
  void OnMouseUp() { MouseState = msUp; }

  bool fShowTotalStr = false;
  int NValPerHour = 2;                // rings, 1..4
  std::array<uint32_t, 5> HoursDef{};  // rings 1..4: bit h = hour h selected
  TPlotColor ColorSel = 0xFF0000;     // blue
  TPlotColor ColorUnsel = kClWhite;
  double RadiusBase = 1;    // inner circle, data units
  double RadiusInc = 0.2;   // width of a ring
  tMouseState MouseState = msUp;  // which button is held

 private:
  bool MouseCell(int aX, int aY);
  int Rings() const;
};

}  // namespace tarvik
