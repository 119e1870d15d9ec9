// The pump's report page: the operating conditions with the efficiency from rho g Q H, the voltage rows by
// converter kind, one parameter table per curve from the last to the first.
#include "components/pumping/pump_report.h"

#include <gtest/gtest.h>

#include "components/pumping/pump.h"
#include "components/pumping/pump_fixtures.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

TEST(PumpReport, OperatingConditionsAndTables) {
  TPump p;
  test::MakeFlowPower(p);
  ASSERT_TRUE(p.VerifPump().HasNoErrorOrWarning());
  p.FlowR_HNom = 4.2;  // at 2.5 bar and 700 W: 4.2 m3/h x 2.5 bar = 291.7 W of water, 41.7 %
  const TPumpReport r = PumpReportContent(p, PumpPrintOptions(p));
  ASSERT_GE(r.Tables.size(), 3u);
  const TPumpReportTable& oc = r.Tables[0];
  EXPECT_EQ(oc.Name, "PmpOperatingCondTable");
  ASSERT_GE(oc.Rows.size(), 4u);
  EXPECT_EQ(oc.Rows[3][0], T("Efficiencies", toCapital));
  EXPECT_EQ(oc.Rows[3][2], "41.7");
  // Two F(P) curves, at 4 and 2 bar: the first table shows the last curve (2 bar), power then flow.
  const TPumpReportTable& t1 = r.Tables[1];
  ASSERT_EQ(t1.Rows.size(), 2u);
  EXPECT_EQ(t1.Rows[0][1], "100");
  EXPECT_EQ(t1.Rows[1][3], "9.00");
  EXPECT_EQ(r.Tables[2].Rows[0][2], "600");  // then the 4 bar curve: 200, 600, 1000 W
  // Model block, and no converter-efficiency row for a pump without converter.
  EXPECT_NE(r.Block.Find("PmpModel"), nullptr);
  EXPECT_EQ(r.Block.FindLine(T("ConverterEfficiency")), nullptr);
  EXPECT_NE(r.Block.FindLine(T("OperatingVoltage")), nullptr);
}

// Three first-order and two second-order curves: five tabs, from the last curve of each order to its first.
TEST(PumpReport, ParameterTabsRunFromTheLastCurveOfEachOrder) {
  TPump p;
  test::MakeFlowPower(p);
  p.PumpModel = pmFP_IUCurves_ParamH;
  const double pw[] = {300, 700, 1000}, fl[] = {0, 2, 4};
  p.AddCurve(1, 3, pw, fl, 3);
  const double u[] = {40, 60}, i1[] = {2, 3}, i2[] = {4, 5};
  p.AddCurve(8, 2, u, i1, 2);
  p.AddCurve(8, 4, u, i2, 2);
  ASSERT_EQ(p.NParCurves(1), 3);
  ASSERT_EQ(p.NParCurves(2), 2);
  TParamPompeTab tab(p);
  EXPECT_EQ(tab.NTab, 5);
  EXPECT_EQ(tab.NLigP, 2);
  const struct {
    int Ord, Curve;
  } tabs[] = {{1, 3}, {1, 2}, {1, 1}, {2, 2}, {2, 1}};
  for (int k = 1; k <= 5; ++k) {
    (void)tab.SetParamTab(k);
    EXPECT_EQ(tab.NoOrd, tabs[k - 1].Ord) << k;
    EXPECT_EQ(tab.NoCurve, tabs[k - 1].Curve) << k;
    EXPECT_EQ(tab.Curve1, p.ProfilCurve(tab.NoCurve, tab.NoOrd)) << k;
    EXPECT_EQ(tab.Curve2, nullptr) << k;
    EXPECT_EQ(tab.Paint().Rows.size(), 2u) << k;
  }
}

TEST(PumpReport, DirectConverterHasNoVoltageRowButItsEfficiency) {
  TPump p;
  test::MakeFlowPower(p);
  p.IntegrPCU = cvDirect;
  const TPumpReport r = PumpReportContent(p, PumpPrintOptions(p));
  EXPECT_EQ(r.Block.FindLine(T("OperatingVoltage")), nullptr);
  EXPECT_NE(r.Block.FindLine(T("ConverterEfficiency")), nullptr);
}

}  // namespace
}  // namespace tarvik
