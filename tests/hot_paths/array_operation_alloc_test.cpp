// One sub-array's hourly chain (maximum power point, current by each method of the characteristic, inverter,
// AC accounting) allocates nothing once its hour state exists, at night, in normal operation and in overload.
#include <gtest/gtest.h>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "components/test_modules.h"
#include "hot_paths/allocation_counter.h"
#include "project/array_operation/ac_circuit.h"
#include "project/array_operation/array_iv.h"
#include "project/array_operation/inverter_operation.h"

namespace tarvik {
namespace {

using testing_alloc::AllocationsOfThisThread;

TEST(ArrayOperation, SubArrayHourlyChainAllocatesNothing) {
  TPVModule mod;
  testing_modules::Fill400WpModule(mod);
  ASSERT_FALSE(mod.CalculModele(false, true, false).HasFatalError());
  TGridInverter inv;
  TConverter& c = *inv.Converter;
  c.PNomConv = 10;
  c.VMppMin = 200;
  c.VMPPMax = 800;
  c.PThresh = 50;
  c.VOutConv = 400;
  c.MonoTri = coTri;
  TProfile* p = c.NewOwnProfile();
  p->Mode = 1;
  p->RAZTableC(2);
  p->AddPoint(0, 0);
  // 19400 out for 20000 in: 97 % efficiency at the upper point.
  p->AddPoint(20000, 19400);
  p->Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff);
  TSubArrayModel m;
  m.Module = &mod;
  m.Inverter = &inv;
  m.NModSerie = 16;
  m.NStringCh = 2;
  m.RSCablageEff = 300;
  TIVCurveTable table;
  // Built once, before any counting; each hour's TArrayIV only receives a pointer to it.
  table.CalculTableCaract(m, 2);
  TSubArrayHour h;
  h.NStringChEff = h.NStrPerMPPTLow = 2;
  h.PNomAC_InMPPT = h.PNomAC_MPPTLow = h.PNomAC_MPPTHigh = 10;
  TArrayAC ac;
  ac.ResACDefined = ac.ResACByInverter = true;
  TSubArrayAC sub;
  sub.VOutConv = 400;
  sub.PNomInvAC = 10;
  sub.PAC_STC = 12;
  sub.ACWireNoSect = 4;
  sub.ACWireLength = 25;
  sub.HasOwnMVTrf = true;
  // The vector holds a copy, so the chain below works on ac.SubArrays[0] and later changes to sub
  // would not reach it.
  ac.SubArrays.push_back(sub);
  ac.InitValuesAC_Ref(0);
  TACLossesHour losses;
  double sum = 0;
  auto hourChain = [&] {
    for (double epsi : {0.0, -1.0, 1e-5}) {
      for (double g : {0.0, 150.0, 600.0, 1000.0}) {  // night, normal, overload limited on the curve
        // The same h serves all 12 hours of a pass (3 epsi by 4 irradiances), so it is restarted
        // before each one.
        h.StartHour();
        TArrayIV iv(m, h, &table);
        const double pMpp = iv.PMaxChamp(g, 35, 1, 1e-5, true);
        // One power, voltage and current are set at every stage, so no array loss separates the
        // maximum power point from the inverter input.
        h.PArrMPPInv = h.PArrayInv = h.PArrINArrLss = h.PArrOUTArrLss = pMpp;
        h.UArrayInv = h.UArray = h.UArrINArrLss = h.UArrOUTArrLss = h.VChMax;
        h.IArrayInv = h.IChMax;
        h.ArrayONInv = 1;
        // Kept before the inverter step, which works on the same h, because the current below is
        // wanted at 95 % of the maximum power voltage.
        const double vMpp = h.VChMax;
        const TDate d{26, 6, 21, 12, 0, 0};
        const double out = TInverterOperation(m, h).POutInverter(1, d, g, g, 20, 35, epsi).RValue;
        sum += iv.CaractICh(g, 35, 0.95 * vMpp, 1, kIVWithWiring, epsi);
        CalculACCircuit(ac, ac.SubArrays[0], out, 6, losses);
        sum += out + losses.EMVTrfL;
      }
    }
  };
  // The first pass absorbs one-time set-up under the very conditions that the second pass is
  // counted on.
  hourChain();
  const long before = AllocationsOfThisThread();
  hourChain();
  // Only the difference matters, since the set-up above has already raised the thread's count.
  EXPECT_EQ(AllocationsOfThisThread() - before, 0);
  // A positive sum shows that the chain did not just return zeros.
  EXPECT_GT(sum, 0);
}

}  // namespace
}  // namespace tarvik
