#include "util/core/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"

namespace tarvik {
namespace {

// Records the threads that run handlers and answers prsAbort from a given fraction on.
struct Handler {
  double abortFrom = 2.0;
  std::atomic<int> calls{0};
  std::atomic<bool> offMainThread{false};
  TProgressState OnProgress(double fraction, const std::string&) {
    ++calls;
    if (!IsMainThread()) offMainThread = true;
    return fraction >= abortFrom ? prsAbort : prsContinue;
  }
  TProgressState OnDouble(double fraction, double, const std::string&, const std::string&) {
    ++calls;
    return fraction >= abortFrom ? prsAbort : prsContinue;
  }
};

class WorkerThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { SetMainThreadGlobalVars(); }
};

TEST_F(WorkerThreadTest, AbortStopsTheBodyAfterItsCurrentStep) {
  Handler h;
  h.abortFrom = 0.3;
  std::atomic<int> steps{0}, aborts{0};
  TProgressState laterAnswer = prsContinue;
  TTarvikThread worker([&](TTarvikThread& self) {
    for (int i = 1; i <= 10; ++i) {
      ++steps;
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      if (self.UpdateProgress(i / 10.0, "step") == prsAbort) {
        laterAnswer = self.UpdateProgress(i / 10.0, "again");  // later reports keep the answer, no new abort call
        self.UpdateProgress(i / 10.0, "again");
        break;
      }
    }
  });
  worker.SetProgressHandler(TProgressEvent(&h, &Handler::OnProgress));
  worker.SetSyncInterval(1);
  worker.SetOnAbort([&](TTarvikThread&) { ++aborts; });
  worker.Start();
  worker.WaitFor();
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(aborts, 1);
  EXPECT_EQ(laterAnswer, prsAbort);
  EXPECT_TRUE(worker.Aborted());
  EXPECT_TRUE(worker.Terminated());
  EXPECT_FALSE(h.offMainThread);
}

TEST_F(WorkerThreadTest, TerminateClearsTheCallingThreadsCurrentWorker) {
  TTarvikThread* before = nullptr;
  TTarvikThread* after = reinterpret_cast<TTarvikThread*>(1);
  TTarvikThread worker([&](TTarvikThread& self) {
    before = CurrentWorkerThread();
    self.Terminate();
    after = CurrentWorkerThread();
  });
  worker.Start();
  worker.WaitFor();
  EXPECT_EQ(before, &worker);
  EXPECT_EQ(after, nullptr);
  EXPECT_EQ(CurrentWorkerThread(), nullptr);  // the main thread runs none
}

TEST_F(WorkerThreadTest, ReportsWithinTheSyncIntervalOnlyStoreTheirValues) {
  Handler h;
  std::atomic<int> continued{0};
  std::atomic<long> elapsedMs{0};
  TTarvikThread worker([&](TTarvikThread& self) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i)
      if (self.UpdateProgress(i / 1000.0, "x") == prsContinue) ++continued;
    elapsedMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  });
  worker.SetProgressHandler(TProgressEvent(&h, &Handler::OnProgress));
  worker.SetSyncInterval(100);
  worker.Start();
  worker.WaitFor();
  // 1000 reports in a few milliseconds: at most one reached the handler (one more per 100 ms on a slow machine).
  EXPECT_LE(h.calls, 1 + elapsedMs / 100);
  EXPECT_EQ(continued, 1000);
}

TEST_F(WorkerThreadTest, DoubleHandlersDecideWhenBothListsHaveHandlers) {
  Handler single, dbl;
  single.abortFrom = 0.0;  // aborts
  TProgressState answer = prsAbort;
  TTarvikThread worker([&](TTarvikThread& self) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    answer = self.UpdateDoubleProgress(0.5, 0.25, "a", "b");
  });
  worker.SetProgressHandler(TProgressEvent(&single, &Handler::OnProgress));
  worker.SetDoubleProgressHandler(TDoubleProgressEvent(&dbl, &Handler::OnDouble));
  worker.Start();
  worker.WaitFor();
  EXPECT_EQ(single.calls, 1);
  EXPECT_EQ(dbl.calls, 1);
  EXPECT_EQ(answer, prsContinue);
  EXPECT_FALSE(worker.Aborted());
}

TEST_F(WorkerThreadTest, HandlerListsCallEveryoneAndRefuseDuplicates) {
  Handler first, second;
  first.abortFrom = 0.0;
  TProgressEventList list;
  AddProgressHandler(list, TProgressEvent(&first, &Handler::OnProgress));
  AddProgressHandler(list, TProgressEvent(&first, &Handler::OnProgress));
  AddProgressHandler(list, TProgressEvent());
  AddProgressHandler(list, TProgressEvent(&second, &Handler::OnProgress));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(CallProgressHandlers(&list, 0.5, "m"), prsAbort);
  EXPECT_EQ(second.calls, 1);  // still called after the first answered prsAbort
  EXPECT_EQ(CallProgressHandlers(nullptr, 0.5, "m"), prsContinue);
  RemoveProgressHandler(&list, TProgressEvent(&first, &Handler::OnProgress));
  EXPECT_EQ(CallProgressHandlers(&list, 0.5, "m"), prsContinue);

  TTarvikThread worker;
  worker.SetSyncInterval(0);
  worker.SetSyncInterval(100000);
  EXPECT_EQ(worker.SyncInterval(), 0u);
  worker.SetSyncInterval(100);
  EXPECT_EQ(worker.SyncInterval(), 100u);
}

TEST_F(WorkerThreadTest, EachWorkerStartsWithACopyOfTheMainSettings) {
  TGlobalVars& mainVars = ThreadGlobalVars();
  const TGlobalVars saved = mainVars;
  mainVars.DecCar = ',';
  mainVars.NA_Val_Use = 3;
  std::atomic<char> seen1{0}, seen2{0};
  std::atomic<int> ready{0};
  auto body = [&](std::atomic<char>& seen, char mine) {
    return [&seen, &ready, mine](TTarvikThread&) {
      seen = ThreadGlobalVars().DecCar;
      EXPECT_EQ(ThreadGlobalVars().NA_Val_Use, 3);
      ThreadGlobalVars().DecCar = mine;  // changes its own copy only
      ++ready;
      while (ready < 2) std::this_thread::yield();
      EXPECT_EQ(ThreadGlobalVars().DecCar, mine);
    };
  };
  TTarvikThread w1(body(seen1, '#')), w2(body(seen2, '!'));
  w1.Start();
  w2.Start();
  w1.WaitFor();
  w2.WaitFor();
  EXPECT_EQ(seen1, ',');
  EXPECT_EQ(seen2, ',');
  EXPECT_EQ(mainVars.DecCar, ',');
  mainVars = saved;
}

// The main thread goes on with its own work (and its own settings) as soon as it has started a worker: the worker's
// copy is taken when it is started, so that it never reads the main thread's object while that thread writes it.
TEST_F(WorkerThreadTest, AWorkerTakesTheSettingsAsTheyWereWhenItWasStarted) {
  TGlobalVars& mainVars = ThreadGlobalVars();
  const TGlobalVars saved = mainVars;
  mainVars.CSVCar = ',';
  std::atomic<char> seen{0};
  TTarvikThread worker([&seen](TTarvikThread&) { seen = ThreadGlobalVars().CSVCar; });
  worker.Start();
  mainVars.CSVCar = '\t';  // the main thread's next read or write of its settings
  worker.WaitFor();
  EXPECT_EQ(seen, ',');
  mainVars = saved;
}

// A box raised on a worker is shown by the main thread, also while the main thread itself waits for the box lock.
class RecordingBridge : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint16_t style) override {
    if (!IsMainThread()) offMain = true;
    ++boxes;
    return THeadlessUiBridge::MessageBox(text, caption, style);
  }
  std::atomic<int> boxes{0};
  std::atomic<bool> offMain{false};
};

TEST_F(WorkerThreadTest, BoxesOfWorkersAreShownByTheMainThread) {
  RecordingBridge bridge;
  SetUiBridge(&bridge);
  const TRunContext savedContext = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = rcGUI;
  std::atomic<int> yes{0};
  TTarvikThread worker([&](TTarvikThread&) {
    for (int i = 0; i < 20; ++i)
      if (MessageBoxSafe("Continue?", "Worker", kMbYesNo) == kIdYes) ++yes;
    EXPECT_EQ(CurrentWorkerThread() != nullptr, true);
  });
  worker.Start();
  for (int i = 0; i < 20; ++i) MessageBoxSafe("Main", "Main", kMbOK);  // competes for the lock
  worker.WaitFor();
  EXPECT_EQ(yes, 20);
  EXPECT_EQ(bridge.boxes, 40);
  EXPECT_FALSE(bridge.offMain);
  EXPECT_EQ(CurrentWorkerThread(), nullptr);
  RuntimeEnv().RunContext = savedContext;
  SetUiBridge(nullptr);
}

}  // namespace
}  // namespace tarvik
