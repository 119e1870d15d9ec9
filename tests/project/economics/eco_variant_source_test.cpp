// The evaluation's view of a simulated variant: the hours it prices are those of the variant's results, brought to
// the year of the balance.
#include "project/economics/eco_variant_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/economics/eco_evaluation.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

// Three days of pumping: the pump at its full flow of 4.3 m3 an hour from 9:00 to 16:00, less in the hours around.
// A run ends by keeping its hours in words, each rounded, while the year is the sum it made of them before: the
// water sold, priced hour by hour at 0.5 a m3, is the water pumped of the year, as the results show it.
TEST(EcoVariantSource, WaterSoldIsTheWaterPumpedOfTheYear) {
  TVCalcul v(std::make_shared<TProjet>(false));
  v.Systeme->SystemType = stPumping;
  TVarSimulList& L = *v.VarList;
  L.DateBeg = TDate{23, 6, 1, 0, 0, 0};
  L.DateEnd = TDate{23, 6, 3, 23, 0, 0};
  TVarSimul* w = L.CreateAndAddVarSimul(viWPumped, vaHour, vsSimul, smSingle);
  ASSERT_TRUE(w->InitSimulData(smSingle, vaHour).HasNoFatalError());
  for (int h = 1; h <= 72; ++h) {
    const int hour = (h - 1) % 24;
    const double flow = hour >= 9 && hour <= 16 ? 4.3 : hour == 7 ? 0.71 : hour == 8 ? 2.93 : hour == 17 ? 1.37 : 0.0;
    w->SetValHorSingle(h, flow);
  }
  L.AccumValuesFromHours();
  v.SetSimulationSuccessful();
  ASSERT_TRUE(w->IsValHorWordAssigned());
  TEcoVariantSource source(&v);
  const double year = source.YearValue(viWPumped, uim3);
  ASSERT_NEAR(year, 3 * (8 * 4.3 + 0.71 + 2.93 + 1.37), 1e-3);
  TEcoEvaluation e(&source);
  e.SellingPriceType = taFixed;
  e.SummerPeakSaleTariff = 0.5;
  e.CalculateIncome(1);
  EXPECT_NEAR(e.VolumePumped(uim3), year, 1e-12);
  EXPECT_NEAR(e.AnnualIncomeCalc[1], 0.5 * year, 1e-9);
}

// The pumping controller is priced by the pump controller's file, the stand-alone one by the sub-array's
// controller: a stand-alone regulator never stands for a pump controller.
TEST(EcoVariantSource, ControllersArePricedByTheirOwnKindOfController) {
  {
    TVCalcul v(std::make_shared<TProjet>(false));
    v.Systeme->SystemType = stPumping;
    auto ctl = std::make_unique<TPmpController>();
    ctl->NomF = "Pumping.RLT";
    v.MainArray()->SubArrayEff()->Controller = std::move(ctl);
    const TEcoVariantSource source(&v);
    EXPECT_EQ(source.ComponentFileName(invControllerPumping, 1), "Pumping.RLT");
  }
  {
    TVCalcul v(std::make_shared<TProjet>(false));
    v.Systeme->SystemType = stBattery;
    auto ctl = std::make_unique<TSAController>();
    ctl->NomF = "Regulator.RLT";
    v.MainArray()->SubArrayEff()->Controller = std::move(ctl);
    const TEcoVariantSource source(&v);
    EXPECT_EQ(source.ComponentFileName(invControllerStAlone, 1), "Regulator.RLT");
    EXPECT_EQ(source.ComponentFileName(invControllerPumping, 1), "");
  }
}

// The battery-replacement provision rests on the battery's lifetime whatever the kind of system: a grid system
// storing its surplus in a battery wears that battery as a stand-alone one does. A 10-year life comes from a year
// of 8760 hours wearing a tenth of the cycling life.
TEST(EcoVariantSource, BatteryLifeTimeWheneverTheSystemUsesABattery) {
  struct Case {
    const char* what;
    tSystemType kind;
    bool battery;
    double years;
  };
  const Case cases[] = {
      {"stand-alone", stBattery, true, 10.0},
      {"grid with storage", stGrid, true, 10.0},
      {"grid without battery", stGrid, false, 0.0},
  };
  for (const Case& c : cases) {
    TVCalcul v(std::make_shared<TProjet>(false));
    v.Systeme->SystemType = c.kind;
    if (c.battery) {
      v.Systeme->Batterie = std::make_unique<TBattery>();
      v.Systeme->NomFBattery = "Pack.BTR";
      v.Systeme->SetBit(kSysBitBattery, true);
    }
    TVarSimulList& L = *v.VarList;
    L.CreateAndAddVarSimul(viSOWCycl, vaMonth, vsSimul, smSingle)->SetValMonth(14, 0.9);
    L.CreateAndAddVarSimul(viSOWStat, vaMonth, vsSimul, smSingle)->SetValMonth(14, 0.95);
    L.CreateAndAddVarSimul(viTMeas, vaMonth, vsSimul, smSingle)->SetValMonth(14, 8760);
    v.SetBit(kVCBitSimulDone, true);
    const TEcoVariantSource source(&v);
    EXPECT_NEAR(source.BatteryLifeTime(), c.years, 1e-9) << c.what;
  }
}

}  // namespace
}  // namespace tarvik
