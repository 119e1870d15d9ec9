// The system blocks of the report: the battery pack and PV array of a stand-alone system, the inverters with the
// grid limit or the DC/AC ratio, the DC grid's regulation, and when the horizon is shown.
#include "simulation/output/system_report.h"

#include <gtest/gtest.h>

#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/system/unavailability.h"
#include "project/system/unavailability_plot.h"
#include "simulation/engine/kind_run_fixture.h"
#include "site/horizon.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

using namespace kind_run_test;

TEST(SystemReport, StandAloneShowsItsBatteryPackAndArray) {
  TStandAloneCase c(3);
  ASSERT_NE(c.Systeme.Batterie, nullptr);
  // The system counts the battery object as one unit of the bank: here a single 2 V element.
  dynamic_cast<TBattery&>(*c.Systeme.Batterie).NBlockSerie = 1;
  c.Systeme.NBattParall = 2;
  TSystemReportInputs in;
  in.SystemKind = stBattery;
  in.Array = &c.Array;
  in.Systeme = &c.Systeme;
  TReportBlockContent p;
  PrintTotalSystemPowers(in, p);
  const TReportBlockContent* pack = p.Find("TotalBatterySize");
  ASSERT_NE(pack, nullptr);
  // 24 cells of 2 V in series, two strings of 500 Ah: 48 elements, 48 V, 1000 Ah.
  const TReportLine* units = pack->FindLine(T("NbOfUnits"));
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units->Value, "48");
  EXPECT_EQ(pack->FindLine(T("Voltage", toCapital))->Value, "48");
  EXPECT_EQ(pack->FindLine(T("Capacity", toCapital))->Value, "1000");
  const TReportBlockContent* pv = p.Find("TotalPVpower");
  ASSERT_NE(pv, nullptr);
  EXPECT_EQ(pv->FindLine(T("NbOfModules"))->Value, "6");
  // Without a horizon above 1 degree a stand-alone system shows none.
  PrintHorizon(in, p);
  EXPECT_EQ(p.Find("HorizonSummary"), nullptr);
}

// A weak grid's storage tells its outages and shows them month by month beside.
TEST(SystemReport, WeakGridStorageShowsItsOutages) {
  TGridStorage g;
  g.Strategy = gsWeakGrid;
  g.GridUnavail = std::make_unique<TUnavailability>();
  TSystemReportInputs in;
  in.SystemKind = stGrid;
  in.UsesGridStorage = true;
  in.GridStorage = &g;
  TReportBlockContent p;
  PrintGridStorage(in, p);
  const TReportBlockContent* unavail = p.Find("VCSysGridBattUnavail");
  ASSERT_NE(unavail, nullptr);
  const TReportBlockContent* plot = p.Find("VCSysGridBattUnavailPlot");
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(plot->Image.has_value());
  EXPECT_TRUE(plot->Title.empty());
  EXPECT_NEAR(plot->Image->AspectRatio, 4.0 / 3.0, 1e-12);
  EXPECT_EQ(plot->Image->Plot.TitleLines, UnavailabilityPlot(*g.Unavail()).TitleLines);
}

TEST(SystemReport, GridShowsTheLimitOrTheRatioAndItsHorizon) {
  TMainArray array;
  AddSubArray(array, 2, 3);
  TSysteme sys;
  sys.SystemType = stGrid;
  TSystemReportInputs in;
  in.SystemKind = stGrid;
  in.Array = &array;
  in.Systeme = &sys;
  for (bool limited : {false, true}) {
    sys.SetBit(kSysBitPowerLimGrid, limited);
    sys.PLimGrid = 2;
    TReportBlockContent p;
    PrintTotalSystemPowers(in, p);
    const TReportBlockContent* inv = p.Find("TotalInvInput");
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(inv->FindLine(T("GridLimPNom")) != nullptr, limited);
    EXPECT_EQ(inv->FindLine(T("PnomRatio", toCapital)) != nullptr, !limited);
    if (limited) {
      EXPECT_EQ(inv->FindLine(T("GridLimPNom"))->Value, "1.200");  // 2.4 kWp / 2 kW
    }
  }
  TReportBlockContent h;
  PrintHorizon(in, h);
  const TReportBlockContent* hb = h.Find("HorizonSummary");
  ASSERT_NE(hb, nullptr);
  EXPECT_NE(hb->FindLine(T("FreeHorizon")), nullptr);
}

TEST(SystemReport, DCGridRegulationOutsideItsKindsIsLeftEmpty) {
  TSysteme sys;
  sys.SystemType = stDCGrid;
  sys.VNomAlim = 600;
  TSystemReportInputs in;
  in.SystemKind = stDCGrid;
  in.Systeme = &sys;
  for (int regul : {2, 5}) {
    sys.TypeRegul = static_cast<int16_t>(regul);
    TReportBlockContent p;
    PrintTotalSystemPowers(in, p);
    const TReportBlockContent* dc = p.Find("TotalDCparams");
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->FindLine(T("NominalVoltage"))->Value, "600");
    EXPECT_EQ(dc->FindLine(T("OvervoltageRegulation"))->Value, regul == 2 ? T("CutModuleStrings") : "");
  }
}

}  // namespace
}  // namespace tarvik
