// The sizing histogram on a hand-made irradiance histogram: trailing empty bins cut after one, hours and
// irradiation bin by bin, and a histogram too short to give its mean power step drawn empty rather than divided
// by zero.
#include "plot/array/sizing_histo_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <cmath>
#include <memory>
#include <string>

#include "plot/engine/recording_canvas.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "util/files/dos_str.h"
#include "util/core/texts.h"
#include "util/math/histogram.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

// Bins of 100 W/m² from 0: the hours given, nothing above.
THistogramme& SetHisto(TMainArray& bArray, const std::vector<double>& aHours) {
  bArray.GlobPHisto[1] = std::make_unique<THistogramme>(0.0, 100.0, static_cast<int32_t>(aHours.size()));
  THistogramme& h = *bArray.GlobPHisto[1];
  h.Accum = aHours;
  h.AccSup = 0;
  return h;
}

TEST(SizingHisto, TrailingEmptyBinsAreCutAfterOneAndIrradiationIsHoursTimesMidBin) {
  TMainArray array;
  array.EnsureFirstSubArray();
  SetHisto(array, {10, 20, 30, 0, 0, 0});
  const TCurveSetContent hours = SizingHistoContent(array, tSizingHistoMode::shHours);
  ASSERT_NE(hours.Channel(1), nullptr);
  const auto& p = hours.Channel(1)->Points;
  ASSERT_EQ(p.size(), 4u);  // three bins and one empty
  EXPECT_EQ(p[3].Y, 0);
  EXPECT_EQ(p[2].X, 200);
  // The page: bottom margin 8 mm, the frame 16 mm short of the page; the curve titles 5 mm right of the left margin,
  // the first 5 mm below the frame's top (the frame's room for the axes' labels then moves the bottom margin a
  // little, after the titles are placed).
  TRecordingCanvas canvas(640, 480);
  TArraySizingHisto plot;
  plot.Array = &array;
  plot.Mode = 1;
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_NEAR(plot.TextTitC.X, plot.MargeX + 5, 1e-9);
  EXPECT_NEAR(plot.TextTitC.Y + plot.TitCDY, 8 + (plot.PageY - 16) - 5, 1e-9);
  EXPECT_DOUBLE_EQ(plot.TitCDY, 5);
  const TCurveSetContent irr = SizingHistoContent(array, tSizingHistoMode::shIrradiation);
  // 30 h in the bin of 200 to 300 W/m²: 30 x 250 / 1000 kWh/m².
  EXPECT_DOUBLE_EQ(irr.Channel(1)->Points[2].Y, 30 * 0.25);
}

TEST(SizingHisto, TwoBinsOfPowerDrawNothingInEnergy) {
  TMainArray array;
  array.EnsureFirstSubArray();
  THistogramme& h = SetHisto(array, {5, 6});
  h.AccumPDC = {1, 2};
  h.AccumPAC = {1, 2};
  const TCurveSetContent c = SizingHistoContent(array, tSizingHistoMode::shEnergy);
  ASSERT_NE(c.Channel(1), nullptr);
  EXPECT_TRUE(c.Channel(1)->Points.empty());
  EXPECT_TRUE(std::isfinite(c.AxisY.ValMax));
  EXPECT_TRUE(std::isfinite(c.AxisX.ValMax));
}


// The power and the area the user planned show as lines where they fall: 20 demo modules of 400 W make 8 kW; a
// planned 5 kW stands at 5 kW, and an area of 7.5 modules holds 7 of them, 2.8 kW.
TEST(SizingHisto, PlannedPowerAndAreaStandWhereTheyFallAndOnlyWhenAsked) {
  TMainArray array;
  array.EnsureFirstSubArray();
  TSubArray& s = *array.SubArray(1);
  s.PVModule = std::make_unique<TPVModule>();
  TDOSStr f(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan", dosRead);
  ASSERT_TRUE(s.PVModule->Read(f).HasNoFatalError());
  if (!s.PVModule->IsValidModel()) s.PVModule->SetFullModele();
  s.NModSerie = 10;
  s.NStringCh = 2;
  // Five bins: too few for the array to fill its powers, so the hand ones stay.
  THistogramme& h = SetHisto(array, {50, 40, 30, 20, 10});
  h.AccumPDC = {1, 2, 3, 4, 5};
  h.AccumPAC = {1, 2, 3, 4, 5};
  const auto lineAt = [](const TCurveSetContent& c, uint32_t aColour) {
    for (const TContentChannel& ch : c.Channels)
      if (ch.Number == 4 && ch.Color == aColour) return ch.Points.front().X;
    return -1.0;
  };
  constexpr uint32_t kDarkBlue = 0xA00000, kOrange = 0x0080FF;
  s.PNomSizing = 5;
  s.AreaSizing = 7.5 * s.PVModule->ModuleAreaEff();
  TCurveSetContent c = SizingHistoContent(array, tSizingHistoMode::shEnergy);
  EXPECT_EQ(lineAt(c, kDarkBlue), -1.0);
  EXPECT_EQ(lineAt(c, kOrange), -1.0);
  s.SetCalculBit(sa_bits::kPlannedPower, true);
  s.SetCalculBit(sa_bits::kPlannedArea, true);
  c = SizingHistoContent(array, tSizingHistoMode::shEnergy);
  EXPECT_NEAR(lineAt(c, kDarkBlue), 5, 1e-9);
  // The planned power's line is heavy dotted.
  EXPECT_TRUE(std::any_of(c.Channels.begin(), c.Channels.end(), [&](const TContentChannel& ch) {
    return ch.Number == 4 && ch.Color == kDarkBlue && ch.Line == TContentLine::clDottedH;
  }));
  EXPECT_NEAR(lineAt(c, kOrange), 7 * s.PVModule->PNom / 1000, 1e-9);
  EXPECT_NEAR(lineAt(c, kOrange), 2.8, 0.01);
  // A planned power beyond the axis is not drawn.
  s.PNomSizing = 50;
  c = SizingHistoContent(array, tSizingHistoMode::shEnergy);
  EXPECT_EQ(lineAt(c, kDarkBlue), -1.0);
  // An inverter that may exceed its nominal power when cool says at which temperature its DC power holds.
  s.Inverter = std::make_unique<TGridInverter>();
  TDOSStr inv(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Inverters/Generic_Grid_5kW.OND", dosRead);
  ASSERT_TRUE(s.Inverter->Read(inv).HasNoFatalError());
  s.NInverter = 1;
  const auto saysAt25 = [&] {
    for (const TContentText& t : SizingHistoContent(array, tSizingHistoMode::shEnergy).Texts)
      if (t.Text == "(" + T("AtXX", {"25 " + TUnits::UName(uiDegC)}) + ")") return true;
    return false;
  };
  EXPECT_FALSE(saysAt25());
  s.Inverter->SetBit(kConvBitPnomOverload, true);
  EXPECT_TRUE(saysAt25());
  // Each arrow's label on two lines: what it points at, then which power.
  std::vector<std::string> texts;
  for (const TContentText& t : SizingHistoContent(array, tSizingHistoMode::shEnergy).Texts) texts.push_back(t.Text);
  for (const char* key : {"Inverter", "PnomDC", "Array1", "PnomSTC"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), T(key)), texts.end()) << key;
}

}  // namespace
}  // namespace tarvik
