// The pump's diagnostic texts: the description with its check table of the flow above the maximum head, and the
// operating model at one point with each function against its inverse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "components/pumping/pump.h"
#include "components/pumping/pump_fixtures.h"

namespace tarvik {
namespace {

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  size_t a = 0;
  for (size_t b = s.find("\r\n"); b != std::string::npos; a = b + 2, b = s.find("\r\n", a)) out.push_back(s.substr(a, b - a));
  if (a < s.size()) out.push_back(s.substr(a));
  return out;
}

// The number after a label in a line.
double After(const std::string& line, const std::string& label) {
  const size_t p = line.find(label);
  return p == std::string::npos ? -1e9 : std::strtod(line.c_str() + p + label.size(), nullptr);
}

TEST(PumpDescription, CheckTableFromTheMaximumHead) {
  TPump p;
  test::MakeFlowPower(p);
  ASSERT_TRUE(p.VerifPump().HasNoErrorOrWarning());
  const std::vector<std::string> l = Lines(p.DisplayStr(65539));
  ASSERT_GE(l.size(), 8u);
  EXPECT_EQ(l[0], "Readin Pump " + p.Commercial->Model + ", Manuf Demo");
  EXPECT_EQ(l[1].rfind("PumpModel = ", 0), 0u);
  EXPECT_EQ(l[2].rfind("Head_Min = ", 0), 0u);
  EXPECT_EQ(l[4].rfind("Head_Max = ", 0), 0u);
  EXPECT_EQ(l[5], "Check FlowR = f(Head) for Power = 900 W");
  // First row at the maximum head, 4 bar = 40.77 m: on the 4 bar curve F = 0.006 (900 - 200) = 4.2 m3/h, lifting
  // 4.2 m3/h over 4 bar is 466.7 W of hydraulic power, 51.85 % of 900 W.
  EXPECT_NEAR(After(l[7], "Head = "), 40.77, 0.01);
  EXPECT_NEAR(After(l[7], "FlowR = "), 4.2, 0.01);
  EXPECT_NEAR(After(l[7], "PHydro = "), 467, 0.6);
  EXPECT_NEAR(After(l[7], "Effic = "), 51.85, 0.02);
  // Rows go up in head until the pump gives no more water; at most 501 rows.
  const std::string& last = l.back();
  EXPECT_NEAR(After(last, "FlowR = "), 0, 1e-9) << last;
  EXPECT_LE(l.size(), 7u + 501u);
  for (size_t i = 8; i < l.size(); ++i) EXPECT_GT(After(l[i], "Head = "), After(l[i - 1], "Head = "));
}

TEST(PumpDescription, FunctionsAgreeWithTheirInverses) {
  TPump p;
  test::MakeFlowPower(p);
  ASSERT_TRUE(p.VerifPump().HasNoErrorOrWarning());
  // At 3 bar, halfway between the curves, each function interpolates linearly in head at its own fixed input:
  // the flow at 600 W is the mean of 2.4 (4 bar) and 5.0 m3/h (2 bar), 3.7 m3/h; the power at 3.7 m3/h the mean of
  // 816.7 and 470 W, 643.3 W, 7.2 % off the 600 W: the text shows how far the two are from being inverses.
  const std::vector<std::string> l = Lines(p.DisplayFunctions(3.0, 600));
  ASSERT_GE(l.size(), 6u);
  EXPECT_EQ(l[0], "Inputs: Head = 30.58 mWater, PElec = 600.0 W");
  EXPECT_EQ(l[1], "**** Eq. fondamentales: ");
  EXPECT_NEAR(After(l[2], "FlowR_fromP_H = "), 3.7, 0.001);
  EXPECT_NEAR(After(l[3], "PElec_fromF_H = "), 643.3, 0.1);
  EXPECT_NEAR(After(l[3], "err = "), 7.2, 0.05);
  EXPECT_NEAR(After(l[4], "err = "), 0, 0.05);
  EXPECT_EQ(l[5], "**** Currents and Voltages");
  EXPECT_EQ(l.back().rfind("PElecSeuil = ", 0), 0u);
}

}  // namespace
}  // namespace tarvik
