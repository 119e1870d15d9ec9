// The pumping check's flows need the pump's operating model (the engine's adapters): the pumps' maximum flow at the
// system's head against the pre-sized nominal flow, and the well's drawdown limit against that flow.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "components/pumping/pump_fixtures.h"
#include "project/variant/pumping_variant_fixture.h"
#include "simulation/engine/pumping/system_model_adapters.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

using test::Checks;
using test::PumpingFixture;

// The fixture's well with 40 m of DN80 pipe instead of DN25: with the pump's model known, the system's own check
// finds DN25 far too narrow for the pump's flow (and DN50 for that of two pumps).
void WidePipes(TSysteme& sys) {
  auto circuit = std::make_unique<TCircuit>(ftWater, &sys);
  circuit->AddPipe(40, "DN80");
  sys.HydroCircuit = std::move(circuit);
}

// The text of the well's message with its argument, the process's texts put back after.
class WellText {
 public:
  WellText() : fSaved(std::move(GlobalTexts)) {
    GlobalTexts = std::make_unique<TTexts>();
    (void)GlobalTexts->ReadText("Err;PumpOversizedForWellXX;pump oversized for the well ({1}\n");
  }
  ~WellText() { GlobalTexts = std::move(fSaved); }
  WellText(const WellText&) = delete;
  WellText& operator=(const WellText&) = delete;

 private:
  std::unique_ptr<TTexts> fSaved;
};

// Four modules in series on a 1.1 kW MPPT converter whose window holds the array's voltages, against the demo pump's
// 1070.8 W. The direct-coupling rows take one module in series: about 37.5 V at 50 C, below 0.92 of the 48 V the
// pump works at, unless the pump is set to the array's voltage.
void MatchConverter(PumpingFixture& f) {
  TConverter& cv = *f.ctl->Converter;
  cv.ModeOper = cvMPPT;
  cv.PNomConv = 1.1;
  cv.VMppMin = 100;
  cv.VMPPMax = 400;
  cv.VAbsMax = 1000;
}

TEST(PumpingSystemCheck, PumpFlowAgainstThePreSizing) {
  RegisterSystemModelAdapters();
  struct Case {
    const char* name;
    double flowRatio;    // the pumps' maximum flow over the pre-sized flow; 0: the pre-sized flow is 0.1 m3/h
    int nParall;         // pumps in parallel on the water side
    double lowestLevel;  // the well's lowest dynamic level (m); its drawdown is 0.5 m per m3/h from 10 m
    int direct;          // 0 a converter; direct coupling 1 with the pump at 48 V, 2 at the array's voltage
    TErrorCode expected;
  } const cases[] = {
      {"matched", 1.2, 1, -20, 0, ecNone},
      {"1.6 times the pre-sizing: warning held back, then reported", 1.6, 1, -20, 0, ewSYP_PmpFRSlightlyOversized},
      {"4.5 times, one pump", 4.5, 1, -20, 0, efSYP_PmpFRStronglyOversized},
      {"4.5 times, two pumps in parallel", 4.5, 2, -20, 0, efSYP_NPumpsParallTooHigh},
      {"0.3 times, one pump", 0.3, 1, -20, 0, efSYP_PmpFRStronglyUndersized},
      {"0.3 times, two pumps in parallel: only the warning", 0.3, 2, -20, 0, ewSYP_PmpFRSlightlyUndersized},
      {"0.7 times", 0.7, 1, -20, 0, ewSYP_PmpFRSlightlyUndersized},
      // 0.1 m3/h is no pre-sizing: the pumps' 100-odd times that flow is not judged.
      {"pre-sized at 0.1 m3/h", 0, 1, -20, 0, ecNone},
      // A well that gives 4 m3/h (2 m of drawdown at 0.5 m per m3/h) under a pump of more than 4.4 m3/h.
      {"pre-sized at 0.1 m3/h, well drawn down", 0, 1, -12, 0, ewSYP_Pump_Oversized_Drawdown},
      {"matched, well drawn down", 1.2, 1, -12, 0, ewSYP_Pump_Oversized_Drawdown},
      // The first warning held back stays the one reported.
      {"1.6 times, well drawn down", 1.6, 1, -12, 0, ewSYP_PmpFRSlightlyOversized},
      // A held-back warning gives way to an error found later.
      {"1.6 times, direct coupling on a matched array", 1.6, 1, -20, 2, ewSYP_PmpFRSlightlyOversized},
      {"1.6 times, direct coupling on too low a voltage", 1.6, 1, -20, 1, efSYP_VArrayStronglyUndersized},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PumpingFixture f(c.direct > 0 ? 1 : 4, 1, c.direct > 0 ? rpDirectCpl : rpMPPT_DCConv);
    TSysteme& sys = *f.v->Systeme;
    if (c.direct > 0) {
      // A pump on the array directly needs its current-voltage curves: flows and powers by head at three voltages.
      auto pump = std::make_unique<TPump>();
      test::MakeFlowHead(*pump);
      ASSERT_TRUE(pump->VerifPump().HasNoErrorOrWarning());
      ASSERT_TRUE(pump->isModelValid());
      pump->SetObjectLoaded();
      pump->SetParentObj(&sys);
      sys.Pump = std::move(pump);
    } else {
      MatchConverter(f);
      // The converter grows with the pumps.
      f.ctl->Converter->PNomConv *= c.nParall;
    }
    sys.NPumpsWParall = static_cast<int16_t>(c.nParall);
    sys.NPumpsEParall = static_cast<int16_t>(c.nParall);
    sys.DynamicLowerLevel = c.lowestLevel;
    WidePipes(sys);
    ASSERT_NE(sys.PumpModel(), nullptr);
    ASSERT_EQ(sys.VerifHydroCircuit({}, ecNone).ErrCode, ecNone);
    // The pumps' flow at the system's head, below what each gives at its lowest head (11.2 m3/h); the drawn-down
    // well's 4 m3/h are less than 0.9 of it.
    const double qp = sys.PumpsFMax(-1);
    ASSERT_GT(qp, 1.0);
    ASSERT_LT(qp, 11.2 * c.nParall);
    if (c.lowestLevel > -20) {
      ASSERT_GT(0.9 * qp, 4.0);
    }
    sys.PreSizingFlowRNom = c.flowRatio > 0 ? qp / c.flowRatio : 0.1;
    sys.SetFatalError(true);
    WellText text;
    Checks k(*f.v);
    if (c.direct == 2) {
      // The pump at the array's operating voltage, and the strings whose current is 1.1 to 1.8 times the pump's.
      const test::ArrayVoltages a = test::OperatingValues(f, k);
      f.Pump().UNom_Oper = a.va;
      const double ip = f.Pump().IElecNom();
      ASSERT_GT(ip, 0.1);
      f.sa->NStringCh = static_cast<int>(std::ceil(1.2 * ip / a.ia));
      ASSERT_GT(f.sa->NStringCh * a.ia / ip, 1.1);
      ASSERT_LT(f.sa->NStringCh * a.ia / ip, 1.8);
    } else if (c.direct == 1) {
      f.sa->NStringCh = 3;
    }
    const tErrorRec r = k.checks.VerifPumpingSystem({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    EXPECT_EQ(sys.GetWarning(), r.GetSeverity() == esWarning);
    EXPECT_EQ(sys.GetFatalError(), r.GetSeverity() >= esSerious);
    if (c.expected == ewSYP_Pump_Oversized_Drawdown) {
      // The well's specific drawdown as held (negative: the level goes down 0.5 m per m3/h).
      EXPECT_EQ(r.EMessage.rfind("pump oversized for the well (-0.50 mCE/m3/h, ", 0), 0u) << r.EMessage;
    }
  }
}

// Each flow finding is tested only from its own code on.
TEST(PumpingSystemCheck, FlowFindingsGatedByTheStartingCode) {
  RegisterSystemModelAdapters();
  struct Case {
    double flowRatio;
    TErrorCode code;
  } const cases[] = {{4.5, efSYP_PmpFRStronglyOversized},
                     {0.3, efSYP_PmpFRStronglyUndersized},
                     {1.6, ewSYP_PmpFRSlightlyOversized},
                     {0.7, ewSYP_PmpFRSlightlyUndersized}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flowRatio);
    PumpingFixture f(4, 1, rpMPPT_DCConv);
    MatchConverter(f);
    TSysteme& sys = *f.v->Systeme;
    WidePipes(sys);
    sys.PreSizingFlowRNom = sys.PumpsFMax(-1) / c.flowRatio;
    Checks k(*f.v);
    EXPECT_EQ(k.checks.VerifPumpingSystem({}, static_cast<TErrorCode>(c.code - 1)).ErrCode, c.code);
    EXPECT_NE(k.checks.VerifPumpingSystem({}, c.code).ErrCode, c.code);
  }
}

}  // namespace
}  // namespace tarvik
