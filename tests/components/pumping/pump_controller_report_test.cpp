// The pump controller's report section: the cascade's thresholds in the unit of its kind, the protections, the
// converter named by the control type, the stand-alone thresholds of a battery-buffered controller.
#include "components/pumping/pump_controller_report.h"

#include <gtest/gtest.h>

#include "components/pumping/pump_controller.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

TEST(PumpControllerReport, CascadeThresholdsInTheirUnit) {
  for (bool power : {true, false}) {
    TPmpController c;
    c.TypeRegulPmp = rpCascade;
    c.NCascThresh = 2;
    c.CascThresh = {300, 450, 600};
    c.SetBit(kPmpRegBitPowerCascade, power);
    const TStorageReport r = PmpControllerReportContent(c, PmpControllerPrintOptions(c), false);
    const TReportBlockContent* g = r.Block.Find("PumpControllerCharac");
    ASSERT_NE(g, nullptr);
    // Its lines keep the shares 170:15:15 of the block, however wide it is printed.
    EXPECT_TRUE(g->LargeText);
    EXPECT_EQ(g->LineColumns, (std::array<int, 3>{170, 15, 15}));
    // The cascade text, then the 2nd and 3rd pump only.
    ASSERT_EQ(g->Lines.size(), 3u);
    EXPECT_EQ(g->Lines[0].Title, T("DirectCouplingCascade", {"3"}));  // three pumps
    EXPECT_EQ(g->Lines[1].Title, T(power ? "PowerThresh2ndPump" : "IrradThresh2ndPump"));
    EXPECT_EQ(g->Lines[2].Value, "450");
    EXPECT_EQ(g->Lines[2].Unit, power ? UName_W() : UName_W_m2());
  }
}

TEST(PumpControllerReport, ProtectionsAndConverter) {
  TPmpController c;
  c.TypeRegulPmp = rpMPPT_DCConv;
  c.SetConverterFromType(rpMPPT_DCConv);
  c.Converter = std::make_unique<TConverter>(&c);
  c.PMaxPompe = 1200;
  c.SetBit(kPmpRegBitProtectLim, true);
  TPmpControllerSystemInfo sys;
  sys.NPumps = 2;
  const TStorageReport r = PmpControllerReportContent(c, PmpControllerPrintOptions(c), true, &sys);
  EXPECT_EQ(r.Block.Title, T("PumpingController", toCapital));
  const TReportLine* p = r.Block.FindLine(T("MaxPowerProtection"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Value, "1200");
  EXPECT_EQ(r.Block.FindLine(T("ProtectionMode"))->Value, T("Limitation", toCapital));
  EXPECT_EQ(c.Converter->PCUtype, T("MPPT_DCconverter"));
  EXPECT_EQ(c.Converter->PCUComment, T("CommonConverterForAllPumps"));
}

TEST(PumpControllerReport, BatteryBufferedShowsTheBatteryThresholds) {
  TPmpController c;
  c.TypeRegulPmp = rpBatteryBuff;
  c.GEffThresh = 350;
  const TStorageReport r = PmpControllerReportContent(c, PmpControllerPrintOptions(c), false);
  EXPECT_EQ(r.Block.FindLine(T("IrradPumpThreshold"))->Value, "350");
  EXPECT_NE(r.Table("SAControllerRunningThresholds"), nullptr);
}

}  // namespace
}  // namespace tarvik
