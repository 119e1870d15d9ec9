// The stand-alone dialog's decisions without a window: the overload loss's colour against the limits (2 % and
// 0.2 %, the program's defaults), and what the modules in series are held to by the controller.
#include <gtest/gtest.h>

#include "ui/system/standalone_rules.h"

namespace tarvik::ui {
namespace {

TEST(StandaloneRules, TheOverloadLossIsColouredByTheLimits) {
  const struct {
    double Loss;
    uint32_t Colour;
  } cases[] = {{0.0, kSaTextGreen}, {0.2, kSaTextGreen}, {0.21, kSaTextOrange},
               {2.0, kSaTextOrange}, {2.01, kSaTextRed}, {15.0, kSaTextRed}};
  for (const auto& c : cases) EXPECT_EQ(OverloadLossColour(c.Loss, 2.0, 0.2), c.Colour) << c.Loss << " %";
}

TEST(StandaloneRules, TheModulesInSeriesFollowTheController) {
  const struct {
    bool Universal;
    int Mode;
    tSeriesNeed Need;
  } cases[] = {
      // The universal converter follows the array: any count.
      {true, 1, tSeriesNeed::NoConstraint},
      {true, 2, tSeriesNeed::NoConstraint},
      // A universal direct coupling charges the battery from the array's voltage.
      {true, 3, tSeriesNeed::Nominal},
      // A chosen MPPT controller: its window; a chosen DC-DC or a direct one: the battery's nominal count.
      {false, 1, tSeriesNeed::Window},
      {false, 2, tSeriesNeed::Nominal},
      {false, 3, tSeriesNeed::Nominal},
      {false, 0, tSeriesNeed::Nominal},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SeriesNeedOf(c.Universal, c.Mode), c.Need) << c.Universal << " " << c.Mode;
}

// The unit follows one controller's converter, not the total: small controllers in number stay in W.
TEST(StandaloneRules, TheControllersPowerIsInWattsForControllersBelowOneKilowatt) {
  const struct {
    double PNomConv;
    int N;
    const char* Text;
  } cases[] = {{0.5, 3, "1500 W"}, {0.6, 4, "2400 W"}, {0.99, 1, "990 W"}, {1.0, 1, "1.00 kW"},
               {1.5, 1, "1.50 kW"}, {3.0, 5, "15.0 kW"}, {12.0, 10, "120 kW"}};
  for (const auto& c : cases) EXPECT_EQ(ControllersPowerText(c.PNomConv, c.N), c.Text) << c.PNomConv << " x " << c.N;
}

}  // namespace
}  // namespace tarvik::ui
