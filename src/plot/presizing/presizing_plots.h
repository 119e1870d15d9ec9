#pragma once
// The monthly bar plots of the three pre-sizing models: 13 positions, the months at 0..11 and the year at 12 set
// apart by a dotted line, the bars of the channels side by side within 70 % of a position. Energies are shown as
// daily means (kWh or kWh/m² a day: MJ over 3.6 times the days of the month, of the year at the year's place).
// Each plot reads its model at every paint and owns only its values.
//
// Grid, kind 1: the irradiation (horizontal, with the horizon, on the plane, with the sheds or sun shields, as far
// as switched on); kind 2: the system's output. Stand-alone, kind 1: the PV energy available and the needs; kind
// 2: the batteries' mean state of charge and the loss-of-load probability. Pumping, kind 1: the PV energy, the
// energy needs and the water needs (m³ a day, on the right-hand axis); kind 2: the tank's mean filling and the
// missing water.
#include "plot/engine/curve_plot.h"

namespace tarvik {

class TDimensGrid;
class TDimensIsole;
class TDimensPump;

// The days of a position (1..12 a month, 13 the year).
int PresizingPlotDays(int aPos);

class TDimensGridPlot : public TPlotCourbe {
 public:
  TDimensGridPlot(TDimensGrid& aModel, int aNoPlot, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  TDimensGrid& DimensGrid;
  int NoPlot;  // 1 or 2
  // The channels drawn at the last paint (a channel whose year is not above 0 is not drawn).
  int NDrawn = 0;
};

class TDimensIsolePlot : public TPlotCourbe {
 public:
  TDimensIsolePlot(TDimensIsole& aModel, int aNoPlot, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  TDimensIsole& DimensIsole;
  int NoPlot;
};

class TDimensPumpPlot : public TPlotCourbe {
 public:
  TDimensPumpPlot(TDimensPump& aModel, int aNoPlot, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  TDimensPump& DimensPump;
  int NoPlot;
  // The scale buttons the frame asks the showing window for (bits of DrawFrame's upDown; none by default).
  int ScaleUpDowns = 0;
};

}  // namespace tarvik
