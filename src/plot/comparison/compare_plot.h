#pragma once
// Measured values against the values simulated for the same dates (hourly, daily or monthly): as a scatter plot,
// or as differences or ratios against time, solar hour or simulated value. Points can be eliminated from the
// comparison automatically (flags set by the owner) or by hand with the mouse; the statistics of the retained
// points (count, means, mean error and its deviation) are written in the plot's corner, with reference lines.
// The flags of each point live in the sixth byte of its date, which the owner reads back afterwards:
//   bit 0 automatic (hourly), 1 automatic (daily), 2 by hand (hourly), 3 by hand (daily), 4..7 other eliminations.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plot/editing/hour_def_plot.h"
#include "plot/engine/curve_plot.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TComparePlot : public TPlotCourbe {
 public:
  // aNVal points; channel 5 holds them (x simulated, y measured, display units) with their dates in DatesPl.
  // Modes: 1 scatter (simulated, measured), 2 measured - simulated against time, 3 measured / simulated against
  // time, 4 measured - simulated against the solar hour, 5 against the simulated value, 6 the ratio against it;
  // bars of both series: 10 the days of the month shown (DateDebAff..DateFinAff), 11 the months of the period.
  // aResInt: the value arrays the plot allocates itself, bit 4 channel 5 and bit 7 DatesPl (kCompareOwnArrays both);
  // channel 1 always, channel 2 too in the bar modes. The owner sizes the others before filling them.
  TComparePlot(tPlotMode aPlotMode, int aNVal, int aResInt, int aModeAff, tVarAcc aVarAcc);
  static constexpr int kCompareOwnArrays = (1 << 4) | (1 << 7);
  // Hands the points' flags back (DispatchElimPts), then tells the owner (OnDestroy).
  ~TComparePlot() override;

  void Paint() override;
  // The plot's own menu commands change what is shown: paint again.
  void OnClickSpecialMenu(int /*aSender*/ = 0) override { Paint(); }
  // Channel 1 and the axes from channel 5 and the mode.
  void PrePaint();
  // The point lies outside the period shown or the daily cut.
  bool ElimPtDate(int aNoPt) const;
  void TracePoint(int aNoPt, bool aEffaceDate);
  // The limits of elimination criterion aNoCut (1 or 2), when CritereLimAff asks for them: dotted lines of the
  // kind MaskElim selects, for ElimMin and ElimMax of the criterion (with its threshold on the simulated value).
  void TraceLimites(int aNoCut);
  // The statistics of the retained points and their text lines (StatLines).
  void Statistiques();
  // The colour of a point by its flags (white: hidden).
  TPlotColor PointColor(int aNoPt) const;
  // The radius (mm) of the points for n points.
  static double PointRadius(int aN);

  // A click flags (left button) or unflags (right button) the point within 1.5 mm; returns whether a flag changed.
  bool OnMouseDown(tMouseButton aButton, int aXP, int aYP);
  // The date of the point within 1 mm of the mouse while no button is down, for the mouse label; empty elsewhere.
  std::string OnMouseMove(int aXP, int aYP);
  void OnMouseUp() { fButtonDown = false; }
  // Mode 10: the previous or next whole month within DateDebF..DateFinF (unchanged at either end), painted.
  void OnClickPrevMonth();
  void OnClickNextMonth();

  int ModeAff = 1;
  tVarAcc VarAccComp = vaHour;
  std::vector<TDate> DatesPl;
  uint32_t TraceLignes = 17;  // reference lines (bits, see Paint)
  uint32_t ModeStat = 0;      // statistics lines: 0 count and mean, 1 mean error and deviation, 2 in percent
  double LimMod = 0.0001;     // smallest |simulated| value for a ratio
  double SommeMes = 0, SommeSimul = 0, ErrMoy = 0, Sigma = 0;
  int NRetained = 0;
  std::string NomUniteC;
  // The title of the date axis (the years of the data), given by the owner: the graphs against time and the bars
  // take it whatever graph came before.
  std::string YearTitle;
  int ElimAff = 1;  // eliminated points: 1 in their colour, 2 with their date, 3 hidden; other values black
  int NPtsElim = 0;
  // Bits 0 and 7: points flagged or unflagged by hand. For criterion k, bits 8(k-1)+1..8(k-1)+4 select its limit
  // lines: in the scatter a horizontal (y = y_lo + L), a vertical (x = x_lo + L), an offset (y = x + L) or a ratio
  // (y = L.x) line, the first bit set winning; against time bit +3 for differences and +4 for ratios.
  uint16_t MaskElim = 0;
  uint8_t CritereLimAff = 0;  // bit k-1: draw the limits of criterion k
  uint8_t ElimMem = 0;        // the owner's elimination setting, kept for it
  // Per criterion 1, 2: lower and upper limits, and the threshold on the simulated value (scatter mode).
  std::array<double, 2> ElimMin{}, ElimMax{}, ElimSeuil{};
  int ModifStat = 21;     // non-zero: the statistics are computed again
  std::array<TPlotColor, 3> CouleurElim = {0x0000FF, 0xFF0080, 0x00FF00};
  bool Clicked = false;
  // Daily cut of hourly points: 1 none, 2 the sunrise and sunset hours, 3 one more hour at each end, 4 two more,
  // 5 the hours HMin..HMax.
  int TypeCutJour = 1;
  int HMin = 0, HMax = 24;
  int TypePeriode = 1;  // 1 all the data, 2 DateDebAff..DateFinAff only
  TDate DateDebAff = kDefaultDate, DateFinAff = kDefaultDate;  // DateFinAff: the thread settings' DateMax at creation
  TDate DateDebF = kDefaultDate, DateFinF = kDefaultDate;  // the data's first and last dates
  // The site's day at a date: sunrise and sunset in the dates' time, and legal minus solar time (hours); false
  // without a site (no cut by the sun, no solar-time shift).
  std::function<bool(const TDate&, double&, double&, double&)> SiteDay;
  // The owner's hooks: DispatchElimPts takes the points' flags back when the plot goes; OnPrePaint is told at the
  // start of each data preparation, OnDestroy when the plot goes.
  std::function<void()> DispatchElimPts;
  std::function<void(TComparePlot&)> OnPrePaint, OnDestroy;
  std::array<std::string, 6> StatLines;  // 1..5
  // The one-line mouse label (the date of the point under the mouse): wide enough for an hour's date, narrower
  // for a day's; 20 high.
  int MouseLabelWidth = 90, MouseLabelHeight = 20;
  // The last developer warning given (statistics of no retained point).
  std::string LastDevWarning;
  tErrorRec LastFrameError;

 private:
  int fModeAffA = 0;
  bool fButtonDown = false;
  double fRadius = 0;
  int fFirstShown = 0;  // mode 10: the first point of the month shown (from 0)
  void FillMonthDays();
  // The statistics lines' step (mm) and how many the settings give (the period, the day cut, the three figures).
  double StatLineStep() const;
  int StatLineCount() const;
  // Against time over the chosen period (modes 2 and 3): the axis from the last point before the period's first day
  // (else the first point) to the last point up to its last day, the points placed again on it.
  void SetPeriodAxis();
  std::string PointDateText(int aNoPt) const;
};

}  // namespace tarvik
