// The pumps' side of the array I-V plot of the pumping demo: each operating point lies where the array's I-V curve
// at its irradiance meets the pumps' characteristic at the total head, the labels name one pump or several, and
// the hover label reads the characteristic's nearest point.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/hydraulic_circuit.h"
#include "common/shipped_texts.h"
#include "components/component_registry.h"
#include "components/pumping/pump.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "plot/engine/plot_axis.h"
#include "plot/engine/recording_canvas.h"
#include "plot/results/array_iv_plot.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/demo_off_grid.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/project/project_classes.h"
#include "simulation/engine/pumping/system_model_adapters.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/variant_source.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// The pumping demo's variant with its components loaded, ready to run (it is not run).
struct TPumpingDemo {
  std::shared_ptr<TProjet> Project = std::make_shared<TProjet>(false);
  std::unique_ptr<TVCalcul> Variant;
  TVariantRunSource Source;
  TPumpingDemo() {
    // The classes a variant file holds, registered as the programs' start-up does (each only once).
    RegisterCommercialClass();
    RegisterContactClasses();
    RegisterHydraulicCircuitClass();
    RegisterGeoSiteClass();
    RegisterHorizonClass();
    RegisterComponentClasses();
    RegisterSystemModelAdapters();
    RegisterUserNeedsClass();
    (void)RegisterCollPlaneClass();
    RegisterProjectClasses();
    const fs::path dir = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Projects";
    Project->LoadMeteoOnRead = false;
    TDOSStr in((dir / kDemoPumpingProjectFile).string(), dosRead);
    if (Project->Read(in).HasFatalError()) return;
    Project->CheminS = dir.string() + "/";
    Project->NomF = kDemoPumpingProjectFile;
    if (TVCalcul::LoadVariant("VC0", Project, Variant).HasFatalError() || !Variant) return;
    auto meteo = std::make_unique<TMeteo>();
    if (meteo->ReadObjet((dir.parent_path() / "Meteo" / Project->NomFMeteo).string()) != 0) {
      Variant.reset();
      return;
    }
    Variant->MeteoSimul = std::move(meteo);
    if (PrepareVariantRun(*Variant, Source).HasFatalError()) Variant.reset();
  }
};

TEST(PumpIVPlot, OperatingPointsWhereArrayAndPumpsMeet) {
  TPumpingDemo d;
  ASSERT_TRUE(d.Variant);
  TSysteme* sys = d.Source.Objects.Systeme;
  const TMainArray* array = d.Source.Objects.Array;
  ASSERT_TRUE(sys != nullptr && array != nullptr && sys->SystemType == stPumping);
  // The demo's pump is fed through the controller's MPPT converter, which the operating point of the pumps does not
  // model: with the converter built into the pump, the pumps run at the array's maximum power point.
  auto* pump = dynamic_cast<TPump*>(sys->Pump.get());
  ASSERT_NE(pump, nullptr);
  pump->IntegrPCU = cvMPPT;
  // One module in series, so that the array's voltage stays within the pump's 65 V.
  const_cast<TSubArray*>(array->SubArray(std::max(1, array->NoSubArrayEff())))->NModSerie = 1;
  TRecordingCanvas canvas(1200, 800);
  TPV_Pump_IV_Plot plot(*array);
  plot.Pumps = sys;
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  // Both axes can be rescaled by their buttons.
  EXPECT_TRUE(plot.ScaleButtons[0].Visible);
  EXPECT_TRUE(plot.ScaleButtons[1].Visible);

  const TSubArray& sub = *array->SubArray(std::max(1, array->NoSubArrayEff()));
  const TPVModule& m = *sub.ModulePV();
  const double ns = sub.NModSerie, np = sub.NStringChEff > 0 ? sub.NStringChEff : sub.NStringCh;
  // The axes hold the array's open circuit and short circuit at standard conditions (the warm curves drawn stop
  // short of the open-circuit voltage, which would fall off a plot fitted to them).
  EXPECT_GE(plot.AxeX->ValUp, ns * m.CaractV(1000, 25, 0, 1.0, 1e-6) - 1e-6);
  EXPECT_GE(plot.AxeY->ValUp, np * m.CaractI(1000, 25, 0, 1.0, 1e-6) - 1e-6);
  EXPECT_LT(plot.AxeX->ValUp, 1.5 * ns * m.CaractV(1000, 25, 0, 1.0, 1e-6));
  int drawn = 0;
  for (int i = 1; i <= 5; ++i) {
    const auto k = static_cast<size_t>(i);
    if (!plot.PumpPointDrawn[k]) continue;
    ++drawn;
    const double U = plot.PumpU[k], I = plot.PumpI[k];
    EXPECT_NEAR(plot.PumpP[k], U * I, 1e-6 * U * I + 1e-9) << i;
    // On the array's curve at this level (the module's current at U / Ns, times the strings), within the wiring
    // losses the operating point takes into account ...
    const double iArray = np * m.CaractI(plot.GIncid[k], plot.TArray[k], U / ns, 1.0, 1e-6);
    EXPECT_NEAR(I, iArray, 0.05 * iArray) << i;
    // ... at its maximum power point, as the curve drawn shows it.
    EXPECT_NEAR(U * I, plot.PMpp[k], 0.01 * plot.PMpp[k]) << i;
    EXPECT_NEAR(U, plot.VMpp[k], 0.03 * plot.VMpp[k]) << i;
    EXPECT_GT(plot.PumpFlow[k], 0.0) << i;
  }
  EXPECT_GE(drawn, 2);  // the weaker levels run the pump; the stronger may exceed its power
  // Operating points grow with the irradiance.
  for (int i = 2; i <= 5; ++i) {
    if (plot.PumpPointDrawn[static_cast<size_t>(i)] && plot.PumpPointDrawn[static_cast<size_t>(i - 1)]) {
      EXPECT_GT(plot.PumpP[static_cast<size_t>(i)], plot.PumpP[static_cast<size_t>(i - 1)]) << i;
    }
  }
  // The characteristic: 50 points up to the pumps' largest voltage, their current never falling.
  ASSERT_EQ(plot.NPlotVal[3], 50);
  for (int k = 1; k < 50; ++k) EXPECT_GE(plot.YPl[3][static_cast<size_t>(k)], plot.YPl[3][static_cast<size_t>(k - 1)] - 1e-4) << k;
  // One pump in parallel: "Pump", never "Pumps"; its maximum power and the limit curve's label.
  const std::string pMax = ReStr(sys->PumpsPMax(-1), 0, 0);
  EXPECT_NE(canvas.FindText("Pump Pmax = " + pMax + " W"), nullptr);
  bool pmaxLabel = false;
  for (const std::string& t : canvas.Texts()) pmaxLabel |= t.rfind("Pmax Pump = " + pMax + " W", 0) == 0;
  EXPECT_TRUE(pmaxLabel);
  for (const std::string& t : canvas.Texts()) EXPECT_EQ(t.find("Pumps"), std::string::npos) << t;

  // Two pumps working in parallel are named so.
  sys->NPumpsWParall = 2;
  TRecordingCanvas canvas2(1200, 800);
  plot.SetCanvas(&canvas2, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_NE(canvas2.FindText("Pumps Pmax = " + ReStr(sys->PumpsPMax(-1), 0, 0) + " W"), nullptr);
  sys->NPumpsWParall = 1;

  // The hover label over the characteristic's middle point; nothing far from it.
  const tarvik::test::TShippedTexts texts;
  const float u = plot.XPl[3][25], i = plot.YPl[3][25];
  const int px = plot.AxeX->ValPixS(u, false), py = plot.AxeY->ValPixS(i, false);
  const std::vector<std::string> lines = plot.PumpPointLines(px, py);
  ASSERT_EQ(lines.size(), 4u);
  // "Head" takes a capital, the flow line keeps the text as written.
  EXPECT_EQ(lines[0].rfind("Head ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("flow ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "Poper " + ReStr(u * i, 0, 0) + " W");
  // The efficiency as a percentage of the language ("12.3%" in English).
  const std::string effic = T("Effic_Short") + " ";
  ASSERT_EQ(lines[3].rfind(effic, 0), 0u) << lines[3];
  const std::string figure = lines[3].substr(effic.size());
  EXPECT_EQ(figure, PercentStr(std::stod(figure), 0, 1)) << lines[3];
  EXPECT_TRUE(plot.PumpPointLines(plot.AxeX->ValPixS(0, false), plot.AxeY->ValPixS(plot.AxeY->ValUp, false)).empty());
  // A scale the user chose (half the voltage range) stays through the next paint.
  const double halfRange = plot.AxeX->ValUp / 2;
  plot.AxeX->ValUp = plot.AxeX->ValMax = halfRange;
  plot.Paint();
  EXPECT_DOUBLE_EQ(plot.AxeX->ValUp, halfRange);
}

// The labels of the pump points, in page mm with Y up: left of 50 mm below the point, right-anchored above it when
// the pumps run below the level's maximum-power voltage, otherwise beside it and never less than 3 mm above the
// last such label.
TEST(PumpIVPlot, PumpPointLabelsKeepClearOfEachOther) {
  struct Case {
    int i;
    double x, y, vm, u, lastBefore;
    double tx, ty;
    int posHor;
    double lastAfter;
  };
  const Case cases[] = {
      {1, 30, 40, 20, 20, 12, 32, 35, 0, 12},  // left of 35 mm: 5 mm below, the last height kept
      {2, 40, 40, 20, 20, 12, 42, 38, 0, 12},  // left of 50 mm: 2 mm below
      {3, 80, 40, 30, 20, 12, 79, 46, 2, 0},   // below the maximum-power voltage: right-anchored, 6 mm above
      {4, 80, 40, 20, 30, 0, 82, 38, 0, 38},   // beside the curve, 2 mm below, far above the floor
      {5, 80, 40, 20, 30, 37, 82, 40, 0, 40},  // a label 2 mm under the last one is lifted to 3 mm above it
      {5, 80, 2, 20, 30, 0, 82, 3, 0, 3},      // the first label stays 3 mm above the page's foot
      {6, 80, 40, 0, 30, 20, 82, 40, 0, 40},   // the pumps' maximum: at the point's height
  };
  for (const Case& c : cases) {
    double last = c.lastBefore;
    const TPumpLabelPlace p = PumpLabelPlace(c.i, c.x, c.y, c.vm, c.u, last);
    EXPECT_DOUBLE_EQ(p.X, c.tx) << c.i << " " << c.x;
    EXPECT_DOUBLE_EQ(p.Y, c.ty) << c.i << " " << c.x << " " << c.y;
    EXPECT_EQ(p.PosHor, c.posHor) << c.i << " " << c.x;
    EXPECT_DOUBLE_EQ(last, c.lastAfter) << c.i << " " << c.x;
  }
}

}  // namespace
}  // namespace tarvik
