// Two arrays in parallel on one input, on the demo module: the sums checked against what a parallel connection
// does by hand (currents add at equal voltage; a branch with a series diode stops at its own open-circuit
// voltage, one without is driven backwards), and the day the track bar may reach.
#include "plot/array/hetero_array_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "components/iv_shading/pv_module_shd.h"
#include "base/objects/commercial.h"
#include "plot/engine/recording_canvas.h"
#include "site/geo_site.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

class HeteroArrayPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    TPVModule mod;
    TDOSStr f(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan", dosRead);
    mod.Read(f);
    if (!mod.IsValidModel()) mod.SetFullModele();
    ASSERT_TRUE(mod.IsValidModel());
    M1.CopyInstShd(mod, msArrCharact);
    M2.CopyInstShd(mod, msArrCharact);
  }
  static double Voc(TProfile& p) { return p.InterpoleInv(0, 1e-4); }
  TPVModuleShd M1, M2;
  THeteroConditions Same{{800, 800}, {45, 45}};
};

TEST_F(HeteroArrayPlot, IdenticalStringsGiveTwiceTheCurrentAndNoLoss) {
  const std::array<THeteroArray, 2> a{THeteroArray{&M1, 10, 1}, THeteroArray{&M2, 10, 1}};
  THeteroResult r;
  ASSERT_TRUE(HeteroArrayCurves(a, Same, 100, r));
  const double voc = Voc(r.Array[0]);
  ASSERT_GT(voc, 300);  // ten modules of some 45 V
  for (const double f : {0.0, 0.3, 0.6, 0.8, 0.9}) {
    const double i1 = r.Array[0].Interpole(f * voc, 1);
    EXPECT_NEAR(r.WithDiode.Interpole(f * voc, 1), 2 * i1, 0.01 * i1) << f;
    EXPECT_NEAR(r.WithoutDiode.Interpole(f * voc, 1), 2 * i1, 0.01 * i1) << f;
  }
  EXPECT_NEAR(Voc(r.WithDiode), voc, 0.01 * voc);
  EXPECT_NEAR(r.PBest, 2 * r.PArray[0], 0.005 * r.PArray[0]);
  EXPECT_NEAR(r.LossPc, 0, 0.5);
  EXPECT_EQ(r.P6, 0) << "one maximum only";
}

TEST_F(HeteroArrayPlot, StringsOfDifferentLengthsShareTheVoltageOfTheShorterOne) {
  // 10 and 8 modules: the connection runs at one voltage, near the short string's maximum, and loses what the
  // long string would have given at its own; a diode keeps the short string from taking a reverse current.
  const std::array<THeteroArray, 2> a{THeteroArray{&M1, 10, 1}, THeteroArray{&M2, 8, 1}};
  THeteroResult r;
  ASSERT_TRUE(HeteroArrayCurves(a, Same, 100, r));
  const double vocLong = Voc(r.Array[0]), vocShort = Voc(r.Array[1]);
  EXPECT_NEAR(vocShort / vocLong, 0.8, 0.005);
  EXPECT_NEAR(r.PArray[1] / r.PArray[0], 0.8, 0.005);
  // Below the short string's open circuit both currents add, with or without diodes.
  for (const double f : {0.2, 0.5, 0.7}) {
    const double v = f * vocShort, i = r.Array[0].Interpole(v, 1) + r.Array[1].Interpole(v, 1);
    EXPECT_NEAR(r.WithDiode.Interpole(v, 1), i, 0.01 * i) << f;
    EXPECT_NEAR(r.WithoutDiode.Interpole(v, 1), i, 0.01 * i) << f;
  }
  // With the diodes the long string alone carries on to its own open circuit.
  EXPECT_NEAR(Voc(r.WithDiode), vocLong, 0.01 * vocLong);
  // Without them the short string is driven backwards: the open circuit falls between the two strings'.
  const double vocWod = Voc(r.WithoutDiode);
  EXPECT_GT(vocWod, vocShort + 1);
  EXPECT_LT(vocWod, vocLong - 1);
  // Neither string runs at its own maximum: a real loss, below what leaving out the long string would give.
  EXPECT_GT(r.LossPc, 1);
  EXPECT_LT(r.LossPc, 100 * r.PArray[0] / (r.PArray[0] + r.PArray[1]));
  EXPECT_LE(r.PBest, r.PArray[0] + r.PArray[1]);
}

TEST_F(HeteroArrayPlot, EastAndWestPlanesAndAnInvalidModule) {
  TGeoSite site;
  site.Latitude = 46.2 * M_PI / 180;
  site.Longitude = 6.1 * M_PI / 180;
  site.TimeZone = 1;
  site.Altitude = 400;
  const TDate morning{26, 6, 21, 9, 0, 0};
  // The same plane: one irradiance and one temperature; east and west in the morning: the east plane gets more.
  const std::array<THeteroArray, 2> same{THeteroArray{&M1, 10, 1, 0.5, 0}, THeteroArray{&M2, 10, 1, 0.5, 0}};
  const THeteroConditions cs = HeteroConditionsAt(site, morning, 1, 0.15, 20, 29, same);
  EXPECT_GT(cs.GInc[0], 300);
  EXPECT_DOUBLE_EQ(cs.GInc[0], cs.GInc[1]);
  EXPECT_NEAR(cs.TModule[0], 20 + cs.GInc[0] * 0.81 / 29, 1e-9);
  // Program azimuths: 0 south, east negative.
  const std::array<THeteroArray, 2> ew{THeteroArray{&M1, 10, 1, 0.5, -M_PI / 2},
                                       THeteroArray{&M2, 10, 1, 0.5, M_PI / 2}};
  const THeteroConditions c = HeteroConditionsAt(site, morning, 1, 0.15, 20, 29, ew);
  EXPECT_GT(c.GInc[0], c.GInc[1] + 100);
  EXPECT_GT(c.TModule[0], c.TModule[1]);
  THeteroResult r;
  ASSERT_TRUE(HeteroArrayCurves(ew, c, 100, r));
  EXPECT_GT(r.LossPc, 0);
  EXPECT_LT(r.LossPc, 3) << "strings alike at different light keep nearly one MPP voltage";

  TPVModuleShd bad;
  const std::array<THeteroArray, 2> invalid{THeteroArray{&M1, 10, 1}, THeteroArray{&bad, 10, 1}};
  EXPECT_FALSE(HeteroArrayCurves(invalid, Same, 100, r));
  EXPECT_FALSE(r.Ok);
}

// The title names the module of both arrays, or each array's own when the two modules differ.
TEST_F(HeteroArrayPlot, TheTitleNamesTheModuleOfBothArraysOrEachOne) {
  TGeoSite site;
  site.Latitude = 46.2 * M_PI / 180;
  site.TimeZone = 1;
  THeteroStudy study;
  study.Arrays = {THeteroArray{&M1, 10, 1, 0.5, 0}, THeteroArray{&M2, 10, 1, 0.5, 0}};
  study.Site = &site;
  study.Date = TDate{26, 6, 21, 12, 0, 0};
  ASSERT_TRUE(M1.Commercial && M2.Commercial);
  THeteroResult r;
  TCurveSetContent c = HeteroArrayContent(study, r);
  ASSERT_FALSE(c.TitleLines.empty());
  EXPECT_EQ(c.TitleLines[0], T("PVModule", toCapital) + " " + M1.Commercial->Manuf_Model());
  // The subtitle's moment: "21/06/26 at 12h00".
  ASSERT_GE(c.TitleLines.size(), 2u);
  EXPECT_EQ(c.TitleLines[1].rfind("21/06/26 " + TrimSpaces(T("AtXX", {""})) + " 12h00, ", 0), 0u) << c.TitleLines[1];
  // The curve titles four of their lines above the bottom margin, at the usual X.
  ASSERT_TRUE(c.LegendPlace.has_value());
  EXPECT_TRUE(c.LegendPlace->YFromMarge && !c.LegendPlace->YFromFrameEnd);
  EXPECT_DOUBLE_EQ(c.LegendPlace->YMm, 4 * c.LegendPlace->StepMm);
  EXPECT_DOUBLE_EQ(c.LegendPlace->StepMm, 4);
  EXPECT_TRUE(c.LegendPlace->XFromMarge);
  EXPECT_DOUBLE_EQ(c.LegendPlace->XMm, 3.5);
  M2.Commercial->Model += " B";
  M1.Comment = "First";
  M2.Comment = "Second";
  c = HeteroArrayContent(study, r);
  ASSERT_FALSE(c.TitleLines.empty());
  EXPECT_EQ(c.TitleLines[0], T("Array", toCapital) + " #1: First," + T("Array", toCapital) + " #2: Second");
}

// The side window's scale buttons step the upper ends; the stepped scale and the first one stay while the
// resultant stays inside them (a little more light), and a resultant leaving them scales again.
TEST_F(HeteroArrayPlot, TheScaleStaysUntilTheResultantLeavesIt) {
  TGeoSite site;
  site.Latitude = 46.2 * M_PI / 180;
  site.TimeZone = 1;
  TRecordingCanvas canvas(800, 600);
  TCaractHeteroPlot plot;
  EXPECT_EQ(plot.ScaleUpDownBits, 1 | 2);
  plot.Study.Arrays = {THeteroArray{&M1, 10, 1, 0.5, 0}, THeteroArray{&M2, 10, 1, 0.5, 0}};
  plot.Study.Site = &site;
  plot.Study.Date = TDate{26, 6, 21, 12, 0, 0};
  plot.Study.FracGlobCC = 0.5;
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  ASSERT_TRUE(plot.Last.Ok);
  const double firstUp = plot.AxeY->ValUp;
  ASSERT_GT(firstUp, plot.Last.WithDiode.Interpole(0, 1));
  plot.Study.FracGlobCC = 0.51;
  plot.Paint();
  ASSERT_LT(plot.Last.WithDiode.Interpole(0, 1), firstUp);
  EXPECT_DOUBLE_EQ(plot.AxeY->ValUp, firstUp);
  plot.OnClickScaleUpDown(plot.AxeY, true);
  const double stepped = plot.AxeY->ValUp;
  ASSERT_GT(stepped, firstUp);
  plot.Paint();
  EXPECT_DOUBLE_EQ(plot.AxeY->ValUp, stepped);
  plot.Study.FracGlobCC = 1;
  plot.Paint();
  const double i0 = plot.Last.WithDiode.Interpole(0, 1);
  ASSERT_GT(i0, stepped);
  EXPECT_GE(plot.AxeY->ValUp, i0);
}

TEST(HeteroDayRange, StartsAfterSunriseEndsBeforeSunsetAndKeepsOnePositionInPolarNight) {
  TGeoSite site;
  site.Latitude = 46.2 * M_PI / 180;
  site.Longitude = 15 * M_PI / 180;  // on its time zone's meridian: solar noon near 12:00 legal
  site.TimeZone = 1;
  const THeteroDayRange d = HeteroDayRange(site, TDate{26, 3, 20, 12, 0, 0});
  // Near the equinox the day runs about 6:00 to 18:00.
  EXPECT_NEAR(d.Min / 4.0, 6.5, 0.5);
  EXPECT_NEAR(d.Max / 4.0, 17.5, 0.5);
  site.Latitude = 80 * M_PI / 180;
  const THeteroDayRange polar = HeteroDayRange(site, TDate{26, 12, 21, 12, 0, 0});
  EXPECT_LE(polar.Max - polar.Min, 1);
  EXPECT_GE(polar.Min, 0);
  EXPECT_LE(polar.Max, 96);
}

}  // namespace
}  // namespace tarvik
