// The counts of the stand-alone and pumping sizings against hand figures. Stand-alone: batteries in series the
// nearest whole number of the pack voltage over the battery's (48 V of 12 V batteries: 4; 50 V: 4, 4.17
// rounded; 6 V: 1, never fewer; 30 V: 2, 2.5 to the even count), strings of batteries for a capacity
// (1 .. 5000), and the battery voltage the pre-sizing starts from (the load's default proposed again for a new
// battery, or when 12 V would serve a load that asks for more than 24 V). Pumping: below.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>

#include "common/developer_boxes.h"
#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/system/system_links.h"
#include "project/variant/vcalcul.h"
#include "util/files/dos_str.h"

#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/pumping_sizing.h"
#include "tools/presizing/standalone_sizing.h"

namespace tarvik {
namespace {

TEST(StandaloneSizing, BatteriesInSeriesAndInParallel) {
  const struct {
    double Pack, Battery;
    int Series;
  } series[] = {{48, 12, 4}, {50, 12, 4}, {6, 12, 1}, {30, 12, 2}, {42, 12, 4}, {48, 2, 24},
                // A battery without a voltage, or a voltage that is no number, gives one battery, never a division.
                {48, 0, 1}, {std::numeric_limits<double>::quiet_NaN(), 12, 1}};
  for (const auto& c : series)
    EXPECT_EQ(BatteriesInSeries(c.Pack, c.Battery), c.Series) << c.Pack << " V of " << c.Battery << " V";
  const struct {
    double Capacity, String;
    int Parallel;
  } parallel[] = {{437, 100, 4}, {450, 100, 4}, {460, 100, 5}, {10, 100, 1}, {1e9, 100, 5000}, {437, 0, 1}};
  for (const auto& c : parallel)
    EXPECT_EQ(BatteriesInParallel(c.Capacity, c.String), c.Parallel) << c.Capacity << " Ah of " << c.String << " Ah";
}

TEST(StandaloneSizing, PresizingVoltageFollowsTheLoad) {
  // The defaults of the loads: below 80 W 12 V, below 300 W 24 V, below 1200 W 48 V, below 10 kW 96 V, else 240 V.
  const struct {
    double LoadW, Default;
  } loads[] = {{79, 12}, {80, 24}, {299, 24}, {300, 48}, {1200, 96}, {10000, 240}};
  for (const auto& l : loads) {
    const double d = TDimensIsole::UBatterieDefautOf(l.LoadW);
    EXPECT_EQ(d, l.Default) << l.LoadW << " W";
    // A new battery takes the default; the user's 24 V stays otherwise.
    EXPECT_EQ(PresizingVoltage(true, 24, d), d);
    EXPECT_EQ(PresizingVoltage(false, 24, d), 24);
    // A 12 V pack is kept for a load that asks up to 24 V, replaced above.
    EXPECT_EQ(PresizingVoltage(false, 12, d), d > 24.01 ? d : 12) << l.LoadW << " W";
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The counts of the pumping sizing against hand figures: pumps in parallel the whole number that fall short, plus
// one (25 m³/h of 10 m³/h pumps: 3; 20 m³/h: 3 as well; a pump that gives nothing at the head: 1), modules in series
// for the pumps' voltage (2 pumps of 48 V, modules of 30 V: 1.25 x 96 / 30 = 4), strings for the current, and
// the strings for a power with a module of no power ending at once instead of searching for ever.
TEST(PumpingSizing, CountsOfPumpsModulesAndStrings) {
  const struct {
    double Flow, OnePump;
    int Parallel;
  } pumps[] = {{25, 10, 3}, {20, 10, 3}, {9, 10, 1}, {25, 0.005, 1}, {25, 0, 1}};
  for (const auto& c : pumps) EXPECT_EQ(PumpsInParallel(c.Flow, c.OnePump), c.Parallel) << c.Flow << " m3/h";
  EXPECT_EQ(PumpModulesInSeries(96, 30), 4);
  // 1.25 x 100 / 30 = 4.17: 4, the ratio 1.04 not above 1.2.
  EXPECT_EQ(PumpModulesInSeries(100, 30), 4);
  EXPECT_EQ(PumpModulesInSeries(96, 0), 1);
  // 1.3 x 20 A / 8 A = 3.25: 3, then 1.08 stays.
  EXPECT_EQ(PumpStrings(20, 8, 1.3), 3);
  EXPECT_EQ(PumpStrings(20, 0, 1.3), 1);
  // 1000 W of pumps, 4 modules of 250 W: 1.2 kW needs 2 strings (1 string gives 1 kW, not above 1.2 kW).
  EXPECT_EQ(StringsForPower(1000, 4, 250), 2);
  EXPECT_EQ(StringsForPower(1000, 4, 0), 1);
}

TEST(PumpingSizing, ControlModesAndBatteryBuffer) {
  // A DC pump alone: no cascading; two in parallel: cascading after the booster; an AC pump: the inverters only.
  EXPECT_EQ(OfferedControlModes(false, 1),
            (std::vector<tTypeRegulPmp>{rpNone, rpDirectCpl, rpBooster, rpReconfig, rpMPPT_DCConv, rpDC_DCConv}));
  EXPECT_EQ(OfferedControlModes(false, 2)[3], rpCascade);
  EXPECT_EQ(OfferedControlModes(true, 3), (std::vector<tTypeRegulPmp>{rpMPPT_ACInv, rpDC_ACInv}));
  const struct {
    const char* what;
    double uPump, iPump;
    int nSerie, nParall;
    double uBatt, c10;
    int battSerie, battParall;
  } cases[] = {
      // Two 48 V pumps in series on 2 V cells x 6 (12 V batteries): 8 in series; 5 x 10 A x 2 over 100 Ah: 1.
      {"12 V blocks", 48, 10, 2, 2, 12, 100, 8, 1},
      // One 48 V pump of 919.6 W (19.16 A) on a 2 V 500 Ah cell: 24 in series; 5 x 19.16 / 500 = 0.19, still 1.
      {"2 V cells", 48, 919.6 / 48, 1, 1, 2, 500, 24, 1},
      // The same pump, three in parallel, on 50 Ah: 5 x 19.16 x 3 / 50 = 5.7, 6 strings.
      {"small cells", 48, 919.6 / 48, 1, 3, 2, 50, 24, 6},
      // A battery of no voltage or capacity proposes nothing: the counts kept (3 and 2), never a division by zero.
      {"no battery figures", 48, 10, 2, 2, 0, 0, 3, 2},
      {"no voltage", 48, 10, 2, 2, 0, 100, 3, 1},
      {"no capacity", 48, 10, 2, 2, 12, 0, 8, 2},
  };
  for (const auto& c : cases) {
    const TBatteryBufferDefaults d =
        BatteryPackAdjust(c.uPump, c.nSerie, c.iPump, c.nParall, c.uBatt, c.c10, TBatteryBufferDefaults{3, 2});
    EXPECT_EQ(d.NBattSerie, c.battSerie) << c.what;
    EXPECT_EQ(d.NBattParall, c.battParall) << c.what;
  }
}

// A pre-sizing that fails inside, as a component's curve or the library may: the adjustment lets nothing out,
// reports the message with the step it stopped at under the dialog's name, and leaves the counts as they were.
class TFailingPreSizing final : public TPumpPreSizing {
 public:
  void SetDefaultValues() override { throw std::runtime_error("no efficiency for this pump kind"); }
  double TankVolumeAuto() const override { return 0; }
  double CalculPNomPVReq(double, std::string&) override { return 0; }
  double PNomPompe(double) const override { return 0; }
  double FlowRNom(double) const override { return 0; }
};

TEST(PumpingSizing, AnExceptionInTheAdjustmentIsReportedAndTheCountsStay) {
  if (RuntimeEnv().DataROPath.empty()) RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  const std::filesystem::path dir = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Projects";
  auto prj = std::make_shared<TProjet>(false);
  prj->LoadMeteoOnRead = false;
  TDOSStr in((dir / "Greensboro_Pumping.PRJ").string(), dosRead);
  ASSERT_TRUE(prj->Read(in).HasNoFatalError());
  prj->CheminS = dir.string() + "/";
  prj->NomF = "Greensboro_Pumping.PRJ";
  std::unique_ptr<TVCalcul> variant;
  ASSERT_TRUE(TVCalcul::LoadVariant("VC0", prj, variant).HasNoFatalError());
  ASSERT_NE(variant->Systeme, nullptr);
  ASSERT_NE(variant->GetMainArray(), nullptr);
  TSysteme& sys = *variant->Systeme;
  TSubArray& sa = *variant->GetMainArray()->SubArrayEff();
  const auto parallel = sys.NPumpsEParall;
  const auto series = sa.NModSerie;
  TPumpingDefaults defaults;
  defaults.NPumpsParall = 7;
  TFailingPreSizing failing;
  test::TDeveloperBoxes boxes;
  std::string text = "kept";
  EXPECT_NO_THROW(text = PumpSystemAdjust(*variant, failing, kPumpingAll, defaults));
  boxes.End();
  EXPECT_TRUE(text.empty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown.front(), "TSystemePumpingForm.AjusteSysteme: no efficiency for this pump kind\nPosition = 0");
  EXPECT_EQ(sys.NPumpsEParall, parallel);
  EXPECT_EQ(sa.NModSerie, series);
  EXPECT_EQ(defaults.NPumpsParall, 7);
}

}  // namespace
}  // namespace tarvik
