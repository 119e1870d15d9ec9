// The lines of a variant's batch simulated side by side, each on its own copy of the project and variant: every
// line's results equal those of the same batch on one thread. Under ThreadSanitizer (./build.sh tsan) any write
// the lines share fails the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/engine/batch_exec.h"
#include "simulation/engine/batch_exec_fixture.h"

namespace tarvik {
namespace {

using BatchExecThreads = TBatchExecFixture;

TEST_F(BatchExecThreads, LinesSideBySideEqualTheLinesOneByOne) {
  WriteParams("SIM_1;0.0;a\r\nSIM_2;10.0;b\r\nSIM_3;20.0;c\r\nSIM_4;30.0;d\r\nSIM_5;40.0;e\r\nSIM_6;50.0;f");
  std::vector<std::vector<std::string>> cells;
  for (int threads : {1, 4}) {
    TBatchExecution exec(*fVariant, fSettings);
    TBatchExecOptions o;
    o.BatchFolder = fDir.Path().string();
    o.Threads = threads;
    const TBatchExecResult r = exec.ExecBatch(o);
    ASSERT_TRUE(r.Result.IsEmpty()) << r.Result.EMessage;
    EXPECT_EQ(r.LinesRun, 6);
    std::vector<std::string> c;
    for (int l : exec.Table().SIMLines())
      c.push_back(exec.Table().GetResultVar(viE_Grid, l) + ";" + exec.Table().GetResultVar(viGlobInc, l));
    cells.push_back(c);
  }
  EXPECT_EQ(cells[0], cells[1]);
}

// An abort answered to the first line written, while the other threads run theirs: the batch ends as aborted, with
// no results file, whatever the lines under way had reached.
TEST_F(BatchExecThreads, AbortFromTheFirstLineStopsTheLinesOnThreads) {
  WriteParams("SIM_1;0.0;a\r\nSIM_2;10.0;b\r\nSIM_3;20.0;c\r\nSIM_4;30.0;d\r\nSIM_5;40.0;e\r\nSIM_6;50.0;f");
  TBatchExecution exec(*fVariant, fSettings);
  TBatchExecOptions o;
  o.BatchFolder = fDir.Path().string();
  o.Threads = 4;
  int told = 0;
  o.LineDone = [&told](int, int, const std::string&, bool) { return ++told == 1 ? prsAbort : prsContinue; };
  const TBatchExecResult r = exec.ExecBatch(o);
  EXPECT_EQ(r.Result.ErrCode, efBTM_BatchAbortedByUser);
  EXPECT_TRUE(r.ResultsFile.empty());
  EXPECT_GE(r.LinesRun, 1);
  EXPECT_GE(told, 1);
}

}  // namespace
}  // namespace tarvik
