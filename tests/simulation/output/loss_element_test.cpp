// One element of a loss diagram: its loss in percent, arrow width and text forms.
#include <gtest/gtest.h>

#include "simulation/output/loss_element.h"

namespace tarvik {
namespace {

class TLossElementScale : public TLossScale {
 public:
  double HorizontalScale() const override { return Scale; }
  double Scale = 0.0;
};

TEST(LossElement, LossInPercentAndArrowWidth) {
  TLossElementScale axis;
  struct Case {
    const char* name;
    double before, after, lossPC;
  };
  const Case cases[] = {{"a loss of 25 %", 1000, 750, -25},
                        {"a gain of 10 %", 1000, 1100, 10},
                        {"nothing before", 0, 300, 100},
                        {"negative before", -5, 300, 100}};
  for (const Case& c : cases) {
    TLossElement e(&axis, viEArray, tLossType::ltMainPC);
    e.EnergyBefore = c.before;
    e.EnergyAfter = c.after;
    EXPECT_NEAR(e.LossPC(), c.lossPC, 1e-12) << c.name;
    EXPECT_NEAR(e.Value(ltvLossPC), c.lossPC, 1e-12) << c.name;
  }
  TLossElement e(&axis, viEArray, tLossType::ltMainPC);
  e.EnergyBefore = 1000;
  e.EnergyAfter = 750;
  EXPECT_EQ(e.UnitID, uikWh);
  EXPECT_EQ(e.LosskWh(), -250);
  // No scale yet: no width, even with an explicit one.
  e.LossOptions = 1;
  e.DXLossSpec = 7;
  EXPECT_EQ(e.DXRLoss(), 0.0);
  axis.Scale = 50;  // kWh per mm
  EXPECT_EQ(e.DXRLoss(), 7.0);
  e.LossOptions = 0;
  EXPECT_NEAR(e.DXRLoss(), -5.0, 1e-12);
}

TEST(LossElement, TextForms) {
  TLossElement e(nullptr, viEArray, tLossType::ltDetailPC);
  e.EnergyBefore = 0;
  e.EnergyAfter = 2.5;
  // The record divides by at least 1.
  const std::string rec = e.DisplayStr(1);
  EXPECT_NE(rec.find("Type DetailPC; "), std::string::npos) << rec;
  EXPECT_NE(rec.find("Loss = 250"), std::string::npos) << rec;
  EXPECT_EQ(e.DisplayStr(8), "");
  EXPECT_EQ(LossTypeStr(tLossType::ltNone), "");
  EXPECT_EQ(LossTypeStr(tLossType::ltMainEnergy), "MainEnergy");
  const std::string diag = e.DisplayStr(0);
  EXPECT_NE(diag.find("LossPC = "), std::string::npos) << diag;
  EXPECT_EQ(diag.find("ParamSpec"), std::string::npos) << diag;
  // The fixed-width line: water without decimals.
  e.UnitID = uim3;
  e.EnergyBefore = 1234.5;
  e.EnergySpec = 17.6;
  const std::string line = e.DisplayStr(4);
  EXPECT_EQ(line.size(), 8u + 6 * 9) << line;
  EXPECT_EQ(line.substr(8 + 3 * 9, 9), "       18") << line;
}

}  // namespace
}  // namespace tarvik
