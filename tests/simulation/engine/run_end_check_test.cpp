// The check a run ends with, on the yearly sums of a day's hours: a result that is no number, or an energy of the
// array below zero, is named; an energy that may be negative (the grid's, a year of night consumption) is not, and
// neither is a sum of nothing that ends a rounding error under zero.
#include "simulation/engine/run_end_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/shipped_texts.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/error_messages.h"

namespace tarvik {
namespace {

class TDayOwner : public TVarOwnerContext {
 public:
  bool IsCalcVariant() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 6, 21, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 6, 21, 23, 0, 0}; }
};

TEST(RunEndCheck, NamesAResultThatIsNoNumberOrAnArrayEnergyBelowZero) {
  const test::TShippedTexts texts;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    const char* What;
    TVarIdent Var;
    double Hour12;  // kWh in the hour at noon, the other hours 0
    TErrorCode Code;
    const char* Named;
  } cases[] = {
      {"an array's energy of -4.49 kWh", viEArray, -4.49, efSIM_YearlyNegative, "EArray of the run is negative (-4.49 kWh)"},
      {"an energy at the maximum power point of -1 kWh", viEArrMPP, -1, efSIM_YearlyNegative, "EArrMPP of the run is negative"},
      {"an array's energy not a number", viEArray, kNaN, efSIM_YearlyNotFinite, "EArray of the run is NaN"},
      {"an array's energy without bound", viEArray, kInf, efSIM_YearlyNotFinite, "EArray of the run is infinite"},
      {"a grid energy without bound", viE_Grid, -kInf, efSIM_YearlyNotFinite, "E_Grid of the run is infinite"},
      {"a grid energy of -4.49 kWh", viE_Grid, -4.49, ecNone, ""},
      {"an array's energy of -0.001 kWh", viEArray, -0.001, ecNone, ""},
      {"an array's energy of 3 kWh", viEArray, 3, ecNone, ""},
  };
  for (const auto& k : cases) {
    TDayOwner owner;
    TVarSimulList list(&owner);
    for (TVarIdent v : {viEArrMPP, viEArray, viE_Grid}) list.CreateAndAddVarSimul(v, vaHour, vsSimul, smSingle);
    // Energies are held in MJ: 3.6 a kWh.
    list.VarSimulByIdent(k.Var)->SetValHorSingle(13, k.Hour12 * 3.6);
    list.AccumValuesFromHours();
    const tErrorRec rec = YearlyResultImpossible(list);
    EXPECT_EQ(rec.ErrCode, k.Code) << k.What << ": " << rec.EMessage;
    EXPECT_NE(rec.EMessage.find(k.Named), std::string::npos) << k.What << ": " << rec.EMessage;
  }
}

}  // namespace
}  // namespace tarvik
