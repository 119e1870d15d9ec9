// The array characteristics plot: the ideal array against the module's own maximum power, the losses step by
// step, the power unit, and the sub-array left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/test_paths.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/variant/array_plot_data.h"
#include "project/variant/vcalcul.h"

namespace tarvik {
namespace {

std::unique_ptr<TPVModule> DemoModule() {
  const auto path = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan";
  std::unique_ptr<TObjPV> obj;
  ReadObjetPV(pvModule, path.string(), obj);
  auto* m = dynamic_cast<TPVModule*>(obj.get());
  if (m == nullptr || !m->IsValidModel()) return nullptr;
  obj.release();
  return std::unique_ptr<TPVModule>(m);
}

struct PlotFixture {
  explicit PlotFixture(int nStrings) : v(std::make_shared<TProjet>(false)) {
    auto s = std::make_unique<TSubArray>(v.MainArray());
    s->PVModule = DemoModule();
    s->NomFPann = "Tarvik_TarvikDemo400M.pan";
    s->NModSerie = 15;
    s->NStringCh = nStrings;
    s->PMismMPP = 2.0;
    s->RSCablageCh = 200;
    s->PQualityModP = 0.5;
    sa = s.get();
    v.MainArray()->AddSubArray(std::move(s));
  }
  TVCalcul v;
  TSubArray* sa = nullptr;
};

TEST(ArrayPlot, IdealArrayAndLossesStepByStep) {
  PlotFixture f(1);
  ASSERT_TRUE(f.sa->PVModule) << "demo module";
  TArrayPlotConditions c = DefaultArrayPlotConditions(*f.sa);
  EXPECT_FALSE(c.Tracer[7]) << "no series diode";
  TArrayPlotValues p;
  ASSERT_TRUE(ArrayCharacteristicsPlot(*f.sa, c, p));
  // The ideal array is 15 modules at their own maximum power point at 800 W/m² and 25 °C.
  const double module800 = f.sa->PVModule->PMaxPV(800, 25, 1, 1e-5);
  EXPECT_NEAR(p.PRef, 15 * module800, 0.01 * p.PRef);
  EXPECT_EQ(p.PowerUnit, "kW");
  EXPECT_EQ(p.PowerDecimals, 2);
  ASSERT_EQ(p.Steps.size(), 6u);
  EXPECT_DOUBLE_EQ(p.Steps[0].LossPC, 0.0);
  for (const TArrayPlotStep& s : p.Steps) {
    EXPECT_EQ(s.V.size(), 80u);
    EXPECT_GT(s.I.front(), s.I.back()) << "from short circuit to open circuit, step " << s.Step;
    if (s.Step > 1) {
      EXPECT_GT(s.LossPC, 0.0) << "every loss lowers the power, step " << s.Step;
    }
  }
  // A declared mismatch of 2 % at the maximum power point: the reshaped curve loses about that much.
  EXPECT_GT(p.Steps[2].LossPC, 1.5);
  EXPECT_LT(p.Steps[2].LossPC, 3.5);
  // The module heats above 25 °C at 800 W/m² and 20 °C ambient: a loss of about 0.3 to 0.5 %/K.
  const TArrayPlotStep& temp = p.Steps[4];
  EXPECT_GT(temp.T, 40);
  EXPECT_NEAR(temp.LossPC / (temp.T - 25), 0.4, 0.15);
  EXPECT_NEAR(p.GlobalLossPC, (p.PRef - p.PFinal) * 100 / p.PRef, 1e-9);
  // The sub-array keeps its values.
  EXPECT_DOUBLE_EQ(f.sa->PMismMPP, 2.0);
  EXPECT_DOUBLE_EQ(f.sa->RSCablageCh, 200);
  EXPECT_NEAR(f.sa->PVModule->PMaxPV(800, 25, 1, 1e-5), module800, 1e-6);
}

TEST(ArrayPlot, OnlyTheIdealStepAndThePowerUnit) {
  struct Case {
    int strings;
    const char* unit;
    int decimals;
  } const cases[] = {{1, "kW", 2}, {3, "kW", 1}};
  for (const Case& k : cases) {
    PlotFixture f(k.strings);
    ASSERT_TRUE(f.sa->PVModule);
    TArrayPlotConditions c = DefaultArrayPlotConditions(*f.sa);
    for (int i = 2; i <= 8; ++i) c.Tracer[static_cast<size_t>(i)] = false;
    TArrayPlotValues p;
    ASSERT_TRUE(ArrayCharacteristicsPlot(*f.sa, c, p));
    ASSERT_EQ(p.Steps.size(), 1u);
    EXPECT_DOUBLE_EQ(p.PFinal, p.PRef);
    EXPECT_DOUBLE_EQ(p.GlobalLossPC, 0.0);
    EXPECT_EQ(p.PowerUnit, k.unit);
    EXPECT_EQ(p.PowerDecimals, k.decimals);
  }
  // Below 2 kW in W.
  PlotFixture small(1);
  small.sa->NModSerie = 4;
  TArrayPlotValues p;
  ASSERT_TRUE(ArrayCharacteristicsPlot(*small.sa, DefaultArrayPlotConditions(*small.sa), p));
  EXPECT_EQ(p.PowerUnit, "W");
  EXPECT_EQ(p.PowerDecimals, 0);
}

}  // namespace
}  // namespace tarvik
