// The batch's work on the variant's near-shading scene: its factor tables computed once before the lines, with the
// batch's abort, and a scene that a line asks to rebuild built again before the line's checks.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/batch_exec.h"
#include "util/core/error_list.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

TShdScene& ShedsScene(TVCalcul& v) {
  auto scene = std::make_unique<TShdScene>();
  auto rows = std::make_unique<TShdShedField>();
  rows->NTablesInArray = 3;
  rows->LongShed = 10.0;
  rows->LargShed = 2.0;
  rows->DInclin = 0.4;
  rows->PitchNS = 5.0;
  rows->ConstruitObjet3D();
  scene->AddObject(std::move(rows));
  scene->FindOrientInFields(true);
  scene->SetSimulShadings(true, false);
  scene->SetParentObj(&v);
  v.ShdScene = std::move(scene);
  return dynamic_cast<TShdScene&>(*v.ShdScene);
}

TEST(BatchScene, TablesComputedOnceBeforeTheLines) {
  TVCalcul v(std::make_shared<TProjet>(false));
  TShdScene& s = ShedsScene(v);
  ASSERT_FALSE(s.CheckTablesOmbrage(kShdTableKinds, false));
  // An abort asked before the computation leaves no table in use.
  std::atomic<bool> abort{true};
  EXPECT_FALSE(TBatchExecution::CalculTablesOmbrage(v, {}, &abort));
  EXPECT_FALSE(s.CheckTablesOmbrage(kShdTableKinds, false));
  abort = false;
  int reports = 0;
  // The progress names the stage, then the table computation, from its start at 0.
  std::vector<std::pair<double, std::string>> told;
  TBatchExecOptions o;
  o.RunProgress = [&](int aPosition, int, double f1, double, const std::string& m1, const std::string& m2) {
    EXPECT_EQ(aPosition, -1);  // before any line
    ++reports;
    told.emplace_back(f1, m1 + " / " + m2);
    return prsContinue;
  };
  EXPECT_TRUE(TBatchExecution::CalculTablesOmbrage(v, o, &abort));
  EXPECT_TRUE(s.CheckTablesOmbrage(kShdTableKinds, false));
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told.front().first, 0.0);
  for (const auto& [f, text] : told) EXPECT_EQ(text, T("SimulationInit") + " / " + T("CompShdFactTable")) << f;
  // Complete tables are kept as they are.
  const TShdFactorTable* kept = s.TableOmbrLin[1].get();
  EXPECT_TRUE(TBatchExecution::CalculTablesOmbrage(v, o, &abort));
  EXPECT_EQ(s.TableOmbrLin[1].get(), kept);
}

TEST(BatchScene, TablesOfAnOlderProgramComputedAgain) {
  const TVersion running = RuntimeVersion();
  SetRuntimeVersion(TVersion{8, 1, 0});
  TVCalcul v(std::make_shared<TProjet>(false));
  TShdScene& s = ShedsScene(v);
  EXPECT_FALSE(v.ShdTableFromOldVersion()) << "no tables yet: nothing old";
  ASSERT_TRUE(s.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  EXPECT_FALSE(v.ShdTableFromOldVersion());
  for (auto& t : s.TableOmbrLin)
    if (t) t->CalculatedInVersion = TVersion(6, 8, 0);
  EXPECT_TRUE(v.ShdTableFromOldVersion());
  // A scene to be built again for a line will get new tables then: its old ones are not worth computing now.
  s.Calcul |= 1u << shd_scene_bits::kRebuild;
  EXPECT_FALSE(v.ShdTableFromOldVersion());
  s.Calcul &= ~(1u << shd_scene_bits::kRebuild);

  std::atomic<bool> abort{false};
  EXPECT_TRUE(TBatchExecution::CalculTablesOmbrage(v, {}, &abort));
  // Computed again for the whole batch: the tables carry the running version. (Their address says nothing: a new
  // table may take the place the old one freed.)
  for (auto& t : s.TableOmbrLin) {
    if (t) {
      EXPECT_TRUE(t->CalculatedInVersion.Equals(8, 1, 0)) << "computed again for the whole batch";
    }
  }
  EXPECT_FALSE(v.ShdTableFromOldVersion());
  EXPECT_TRUE(s.CheckTablesOmbrage(kShdTableKinds, false));
  SetRuntimeVersion(running);
}

TEST(BatchScene, RebuiltBeforeTheLineWhenAsked) {
  TVCalcul v(std::make_shared<TProjet>(false));
  TShdScene& s = ShedsScene(v);
  ASSERT_TRUE(s.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  ASSERT_EQ(s.SetNSheds(5).ErrCode, eiBTM_ParameterWasSet);
  v.SetBit(kVCBitBatchUsed, true);
  TErrorList errors;
  TBatchExecution::VerifBeforeSimul(nullptr, v, errors);
  EXPECT_FALSE((s.Calcul >> shd_scene_bits::kRebuild) & 1u);
  EXPECT_FALSE(s.CheckTablesOmbrage(kShdTableKinds, false)) << "the tables of the former rows are gone; the run computes new ones";
  for (int i = 1; i <= errors.Count(); ++i)
    EXPECT_NE(errors.GetError(i).ErrCode, ewSHD_TableNotComputed) << "missing tables are no finding in a batch";
}

}  // namespace
}  // namespace tarvik
