// The economic evaluation at the end of a run.
#include "simulation/engine/eco_end_of_run.h"

#include <gtest/gtest.h>

#include "demo_variant_fixture.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

// Only an evaluation the user defined is brought in line with the run: a block kept without the flag (the user
// never confirmed it) stays as it is, not valid, and does not become defined.
TEST(EcoEndOfRun, OnlyADefinedEvaluationIsUpdated) {
  std::unique_ptr<TVCalcul> v = test::LoadDemoVariant("VC0");
  ASSERT_NE(v, nullptr);
  ASSERT_FALSE(v->EcoEvaluation.IsEmpty());
  ASSERT_NE(v->VarList, nullptr);
  for (const bool defined : {false, true}) {
    v->SetEcoEvalDefined(defined);
    v->SetEcoEvalValid(false);
    EcoPrepareRunVariables(*v, *v->VarList);
    const tErrorRec rec = EcoEvaluationEndOfRun(*v, *v->VarList);
    EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
    EXPECT_EQ(v->isEcoEvalDefined(), defined);
    EXPECT_EQ(v->isEcoEvalValid(), defined);
  }
}

}  // namespace
}  // namespace tarvik
