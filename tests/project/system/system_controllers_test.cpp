// The system's view of the controllers and converters of its variant's sub-arrays, on real variants: total
// converter power and each unit's share, which converters the array uses, the controllers' discharge current and
// the depth of discharge the first controller sets.
#include <gtest/gtest.h>

#include <memory>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump_controller.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"

namespace tarvik {
namespace {

struct Unit {
  int n;            // units of the sub-array
  double pConv;     // kW of one unit's converter, 0: none
  tConvertType mode;
  tRegTechnol technol;
  tTypeRegulPmp regulPmp;  // pumping only
  double iDisch;    // A of one unit
};

class Variant {
 public:
  Variant(tSystemType kind, std::initializer_list<Unit> units) : v(std::make_unique<TVCalcul>(std::make_shared<TProjet>(false))) {
    v->Systeme->SystemType = kind;
    TMainArray& a = *v->GetMainArray();
    bool first = true;
    for (const Unit& u : units) {
      std::unique_ptr<TSubArray> fresh = first && a.NSubArrays() == 1 ? nullptr : std::make_unique<TSubArray>(&a);
      TSubArray* sa = fresh ? fresh.get() : a.SubArray(1);
      first = false;
      sa->NInverter = u.n;
      if (kind == stGrid) {
        sa->Inverter = std::make_unique<TGridInverter>();
        sa->Inverter->Converter->PNomConv = u.pConv;
        sa->Inverter->SetParentObj(sa);
      } else {
        std::unique_ptr<TSAController> c;
        if (kind == stPumping) {
          auto pc = std::make_unique<TPmpController>();
          pc->TypeRegulPmp = u.regulPmp;
          c = std::move(pc);
        } else {
          c = std::make_unique<TSAController>();
        }
        c->RegTechnol = u.technol;
        c->IMax_DischOper = u.iDisch;
        if (u.pConv > 0) {
          c->Converter = std::make_unique<TConverter>(c.get());
          c->Converter->PNomConv = u.pConv;
          c->Converter->ModeOper = u.mode;
        } else {
          c->Converter.reset();
        }
        c->SetParentObj(sa);
        sa->Controller = std::move(c);
      }
      if (fresh) a.AddSubArray(std::move(fresh));
    }
  }
  TSysteme& sys() { return *v->Systeme; }
  std::unique_ptr<TVCalcul> v;
};

TEST(SystemControllers, PowersSharesAndConverterKinds) {
  // Stand-alone: 3 MPPT controllers of 2 kW on roof 1, one series (direct) controller without converter on roof 2.
  Variant sa(stBattery, {{3, 2.0, cvMPPT, rtNone, rpNone, 30}, {1, 0.0, cvMPPT, rtSeries, rpNone, 20}});
  EXPECT_DOUBLE_EQ(sa.sys().PNom_Controllers(), 6.0);
  EXPECT_DOUBLE_EQ(sa.sys().Frac_Controller(1), 1.0 / 3.0);  // one unit's share, not the sub-array's
  EXPECT_DOUBLE_EQ(sa.sys().Frac_Controller(0), 1.0 / 3.0);  // 0 is the first sub-array
  EXPECT_DOUBLE_EQ(sa.sys().Frac_Controller(2), 1.0);        // no converter
  EXPECT_TRUE(sa.sys().UsesConverter());
  EXPECT_TRUE(sa.sys().UsesConverterMPPT());
  EXPECT_FALSE(sa.sys().UsesConverterDCDC());
  EXPECT_TRUE(sa.sys().UsesDirectCoupling());
  EXPECT_EQ(sa.sys().Controller(0), sa.v->GetMainArray()->SubArray(1)->Controller.get());
  // 3 x 30 A + 1 x 20 A.
  EXPECT_DOUBLE_EQ(sa.sys().IMaxControllers(0), 110.0);
  EXPECT_DOUBLE_EQ(sa.sys().IMaxControllers(2), 20.0);
  EXPECT_DOUBLE_EQ(sa.sys().IMaxControllers(3), 0.0);

  // DC-DC converters only, no direct coupling.
  Variant dcdc(stBattery, {{2, 1.5, cvDCDC, rtNone, rpNone, 10}});
  EXPECT_DOUBLE_EQ(dcdc.sys().PNom_Controllers(), 3.0);
  EXPECT_FALSE(dcdc.sys().UsesConverterMPPT());
  EXPECT_TRUE(dcdc.sys().UsesConverterDCDC());
  EXPECT_FALSE(dcdc.sys().UsesDirectCoupling());

  // Stand-alone controllers without any converter: shares undefined (1), no converter used.
  Variant direct(stBattery, {{2, 0.0, cvMPPT, rtShunt, rpNone, 10}});
  EXPECT_DOUBLE_EQ(direct.sys().PNom_Controllers(), 0.0);
  EXPECT_DOUBLE_EQ(direct.sys().Frac_Controller(1), 1.0);
  EXPECT_FALSE(direct.sys().UsesConverter());

  // Grid: the inverters' converters count, controllers belong to other kinds.
  Variant grid(stGrid, {{4, 25.0, cvMPPT, rtNone, rpNone, 0}, {1, 100.0, cvMPPT, rtNone, rpNone, 0}});
  EXPECT_DOUBLE_EQ(grid.sys().PNom_Controllers(), 200.0);
  EXPECT_DOUBLE_EQ(grid.sys().Frac_Controller(2), 0.5);
  EXPECT_EQ(grid.sys().Controller(0), nullptr);
  EXPECT_FALSE(grid.sys().UsesConverter());
  EXPECT_FALSE(grid.sys().UsesConverterMPPT());

  // Without a variant nothing is known.
  TSysteme alone;
  alone.SystemType = stBattery;
  EXPECT_DOUBLE_EQ(alone.PNom_Controllers(), 0.0);
  EXPECT_DOUBLE_EQ(alone.Frac_Controller(1), 1.0);
  EXPECT_FALSE(alone.UsesConverter());
  EXPECT_FALSE(alone.UsesDirectCoupling());
  EXPECT_EQ(alone.Controller(1), nullptr);
}

TEST(SystemControllers, PumpingStrategiesThatConvert) {
  struct Case {
    tTypeRegulPmp regul;
    bool converts, direct;
  };
  const Case cases[] = {
      {rpMPPT_DCConv, true, false}, {rpDC_DCConv, true, false},  {rpDC_Cascade, true, false},
      {rpMPPT_Batt, true, false},   {rpMPPT_ACInv, true, false}, {rpDC_ACInv, true, false},
      {rpDC_Batt_ACInv, true, false}, {rpMPPT_Batt_ACInv, true, false},
      {rpDirectCpl, false, true},   {rpBooster, false, true},    {rpBatteryBuff, false, true},
  };
  for (const Case& c : cases) {
    Variant p(stPumping, {{1, 1.0, cvMPPT, rtNone, c.regul, 0}});
    EXPECT_EQ(p.sys().UsesConverter(), c.converts) << static_cast<int>(c.regul);
    EXPECT_EQ(p.sys().UsesDirectCoupling(), c.direct) << static_cast<int>(c.regul);
    EXPECT_NE(p.sys().Controller(0), nullptr);
  }
}

// Components handed to the system (copied, or set by a dialog) answer to it once the variant sets the parents.
TEST(SystemControllers, ComponentsTakeTheSystemAsParent) {
  Variant sa(stBattery, {{1, 0.0, cvMPPT, rtSeries, rpNone, 10}});
  TSysteme& s = sa.sys();
  s.Batterie = std::make_unique<TObjPV>(pvBattery);
  s.Pump = std::make_unique<TObjPV>(pvPump);
  sa.v->SetComponentsParentObj();
  EXPECT_EQ(s.Batterie->GetParentObj(), &s);
  EXPECT_EQ(s.Pump->GetParentObj(), &s);
}

// The system reaches the objects of its variant by its own accessors; asking for a sub-array selects it.
TEST(SystemControllers, VariantObjectsThroughTheSystem) {
  Variant sa(stBattery, {{1, 0.0, cvMPPT, rtSeries, rpNone, 10}, {1, 0.0, cvMPPT, rtSeries, rpNone, 10}});
  TSysteme& s = sa.sys();
  TMainArray& a = *sa.v->GetMainArray();
  EXPECT_EQ(s.VCalcul(), sa.v.get());
  EXPECT_EQ(s.MainArray(), &a);
  a.SelectSubArray(1);
  EXPECT_EQ(s.SubArray(5), a.SubArray(2));  // limited to the existing ones
  EXPECT_EQ(a.NoSubArrayEff(), 2);          // and left selected
  EXPECT_EQ(s.SubArray(0), a.SubArray(1));
  ASSERT_NE(s.UserNeeds(), nullptr);
  EXPECT_EQ(s.UserNeeds(), sa.v->UserNeeds.get());
  EXPECT_EQ(s.GridStorage(), sa.v->GridStorage.get());
  EXPECT_EQ(s.MeteoSys(), sa.v->MeteoSimul.get());
  EXPECT_EQ(s.WaterUse(), s.UserNeeds()->WaterUse.get());
  EXPECT_EQ(s.PumpController(), nullptr);  // a charge controller is no pump controller

  // The system's settings reach every sub-array's controller.
  for (int i = 1; i <= 2; ++i) a.SubArray(i)->Controller->Status.DechargeON = false;
  s.SetSystem_to_Controllers();
  for (int i = 1; i <= 2; ++i) EXPECT_TRUE(a.SubArray(i)->Controller->Status.DechargeON) << i;

  Variant p(stPumping, {{1, 1.0, cvMPPT, rtNone, rpMPPT_Batt, 0}});
  TPmpController* pc = p.sys().PumpController();
  ASSERT_EQ(pc, p.v->GetMainArray()->SubArray(1)->Controller.get());
  pc->SetBit(kRegBitAssocBattery, false);
  p.sys().SetSystem_to_PmpControllers();
  EXPECT_TRUE(pc->Bit(kRegBitAssocBattery));  // a strategy with a battery

  TSysteme alone;
  EXPECT_EQ(alone.VCalcul(), nullptr);
  EXPECT_EQ(alone.MainArray(), nullptr);
  EXPECT_EQ(alone.SubArray(1), nullptr);
  EXPECT_EQ(alone.UserNeeds(), nullptr);
  EXPECT_EQ(alone.WaterUse(), nullptr);
  EXPECT_EQ(alone.GridStorage(), nullptr);
  EXPECT_EQ(alone.MeteoSys(), nullptr);
  EXPECT_EQ(alone.PumpController(), nullptr);
  alone.SetSystem_to_Controllers();
  alone.SetSystem_to_PmpControllers();
}

TEST(SystemControllers, UsableDepthOfDischargeFromTheFirstController) {
  Variant sa(stBattery, {{1, 0.0, cvMPPT, rtSeries, rpNone, 10}});
  TSAController& c = *sa.v->GetMainArray()->SubArray(1)->Controller;
  c.SOCDechDecl = 0.3;
  c.SetBit(kRegBitSpecSOC, false);
  EXPECT_DOUBLE_EQ(sa.sys().DODEff(1), 0.8);  // thresholds in voltage: the hidden parameter's 20 %
  c.SetBit(kRegBitSpecSOC, true);
  EXPECT_DOUBLE_EQ(sa.sys().DODEff(1), 0.7);
  EXPECT_DOUBLE_EQ(sa.sys().DODEff(3), 1.0);
}

}  // namespace
}  // namespace tarvik
