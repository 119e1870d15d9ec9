/*
 * Checks the undo history and the listener lists that it calls. JournalHistory makes steps that
 * write their Undo and Redo calls into one journal, so a test can compare the order of operations
 * as a list of strings. Step numbers come from a counter that goes on when steps are dropped,
 * which tells a new step from an old one at the same index. Recorded values, owned objects and
 * listener removal are tested without that journal.
 */
#include "util/core/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

// A step that records which of its operations ran, in a journal shared by the test.
struct JournalStep : THistoryStep {
  explicit JournalStep(std::vector<std::string>* j, int n) : journal(j), number(n) {}
  void Undo() override { journal->push_back("undo " + std::to_string(number)); }
  void Redo() override { journal->push_back("redo " + std::to_string(number)); }
  std::vector<std::string>* journal;
  int number;
};

// Each step keeps a raw pointer to the journal of this object, so the history must stay in place
// while its steps are in use.
struct JournalHistory : THistory {
  std::vector<std::string> journal;
  int made = 0;
  std::unique_ptr<THistoryStep> NewStepObject() override { return std::make_unique<JournalStep>(&journal, made++); }
  // The cast holds because NewStepObject makes JournalStep objects here. The index must exist:
  // Step gives nullptr outside the range, as for 3 and -1 below.
  int NumberAt(int i) { return static_cast<JournalStep*>(Step(i))->number; }
};

TEST(History, UndoAndRedoMoveAlongTheSteps) {
  JournalHistory h;
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.CanRedo());
  h.NewStep();  // the starting state: never undone
  EXPECT_FALSE(h.CanUndo());
  h.NewStep();
  h.NewStep();
  EXPECT_TRUE(h.CanUndo());
  h.Undo();
  h.Undo();
  h.Undo();  // nothing left to undo
  EXPECT_EQ(h.CurrentIndex(), 0);
  h.Redo();
  // From index 2, two undos reach 0, the third does nothing and the redo returns to 1, so step 1
  // is the last one named.
  EXPECT_EQ(h.journal, (std::vector<std::string>{"undo 2", "undo 1", "redo 1"}));
  EXPECT_TRUE(h.CanRedo());
  h.NewStep();  // the redoable step 2 goes
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(h.StepCount(), 3);
  // The new step takes index 2 of the dropped one but carries number 3, which proves that it was
  // replaced.
  EXPECT_EQ(h.NumberAt(2), 3);
  EXPECT_EQ(h.Step(3), nullptr);
  EXPECT_EQ(h.Step(-1), nullptr);
}

TEST(History, TheBoundDropsTheOldestSteps) {
  JournalHistory h;
  h.SetMaxStepsNb(2);
  for (int i = 0; i < 5; ++i) h.NewStep();
  // The highest index kept is the maximum plus one: 2 gives indices 0 to 3, so of steps 0 to 4 the
  // first has gone.
  EXPECT_EQ(h.StepCount(), 4);
  EXPECT_EQ(h.CurrentIndex(), 3);
  EXPECT_EQ(h.NumberAt(0), 1);

  JournalHistory big;
  for (int i = 0; i < 4; ++i) big.NewStep();  // index 3
  big.SetMaxStepsNb(10);                      // still fits: every undo step stays
  EXPECT_EQ(big.StepCount(), 4);
  EXPECT_EQ(big.CurrentIndex(), 3);
  for (int i = 0; i < 20; ++i) big.NewStep();  // index 23
  big.SetMaxStepsNb(5);                        // the current step may be at most at index 6
  EXPECT_EQ(big.CurrentIndex(), 6);
  EXPECT_EQ(big.StepCount(), 7);
  // Of the steps numbered 0 to 23 the last seven stay, 17 to 23, so the current one is still
  // number 23 although its index fell to 6.
  EXPECT_EQ(big.NumberAt(6), 23);
}

TEST(History, CancelAndClear) {
  JournalHistory h;
  h.NewStep();
  h.CancelCurrentStep();  // the starting state stays
  EXPECT_EQ(h.StepCount(), 1);
  h.NewStep();
  h.CancelCurrentStep();
  EXPECT_EQ(h.StepCount(), 1);
  EXPECT_EQ(h.CurrentIndex(), 0);
  h.Clear();
  EXPECT_EQ(h.CurrentIndex(), -1);
  EXPECT_EQ(h.CurrentStep(), nullptr);
}

TEST(History, ListenersAreToldAroundUndoAndRedo) {
  JournalHistory h;
  struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void Called(void*) { journal->push_back(name); }
  } before{&h.journal, "before undo"}, after{&h.journal, "after undo"}, beforeR{&h.journal, "before redo"},
      afterR{&h.journal, "after redo"};
  AddListener(h.OnBeforeUndo(), TListener(&before, &Listener::Called));
  AddListener(h.OnAfterUndo(), TListener(&after, &Listener::Called));
  AddListener(h.OnBeforeRedo(), TListener(&beforeR, &Listener::Called));
  AddListener(h.OnAfterRedo(), TListener(&afterR, &Listener::Called));
  h.NewStep();
  h.NewStep();
  h.Undo();
  h.Redo();
  EXPECT_EQ(h.journal,
            (std::vector<std::string>{"before undo", "undo 1", "after undo", "before redo", "redo 1", "after redo"}));
}

TEST(History, StepsRecordValuesAndOwnTheirObjects) {
  THistory h;
  THistoryStep& s = h.NewStep();
  EXPECT_FALSE(s.Changed("Height"));
  s.SaveReal("Height", 2.5);
  s.SaveInteger("Count", 70000);
  s.SaveSmallInt("Small", -3);
  s.SaveBoolean("Flag", true);
  EXPECT_TRUE(s.Changed("Height"));
  EXPECT_EQ(s.GetReal("Height"), 2.5);
  EXPECT_EQ(s.GetReal("Count"), 70000.0);  // whole numbers widen
  EXPECT_EQ(s.GetInteger("Small"), -3);
  EXPECT_EQ(s.GetSmallInt("Count"), std::nullopt);  // does not fit
  EXPECT_EQ(s.GetInteger("Height"), std::nullopt);  // a real never narrows
  EXPECT_EQ(s.GetBoolean("Flag"), true);
  EXPECT_EQ(s.GetReal("Missing"), std::nullopt);
  s.SaveReal("Height", 3.0);
  EXPECT_EQ(s.GetReal("Height"), 3.0);

  auto obj = std::make_shared<std::string>("shape");
  std::weak_ptr<std::string> watch = obj;
  // The pointer is moved in, so the step holds the sole strong reference; a copy left in this test
  // would keep watch from expiring.
  s.SaveObject("Shape", std::move(obj));
  EXPECT_EQ(*s.GetObjectAs<std::string>("Shape"), "shape");
  // The step that s refers to ends here too, so s must not be used after this line.
  h.Clear();
  EXPECT_TRUE(watch.expired());  // freed with its step
}

TEST(Listeners, ASelfRemovingListenerIsStillCalledOnceAndTheOthersToo) {
  TListenerList list;
  std::vector<int> calls;
  struct L {
    TListenerList* list;
    std::vector<int>* calls;
    int id;
    void Called(void*) {
      calls->push_back(id);
      // Listener 1 takes itself off the list while NotifyListeners is still walking it; a walk
      // that lost its place would miss listener 2.
      if (id == 1) RemoveListener(list, TListener(this, &L::Called));
    }
  } a{&list, &calls, 1}, b{&list, &calls, 2};
  AddListener(list, TListener(&a, &L::Called));
  AddListener(list, TListener(&b, &L::Called));
  AddListener(list, TListener(&a, &L::Called));
  // The second add of a is ignored as a duplicate.
  ASSERT_EQ(list.size(), 2u);
  NotifyListeners(&list, nullptr);
  NotifyListeners(&list, nullptr);
  NotifyListeners(nullptr, nullptr);
  // The first round calls 1 and 2, the second finds only 2, and the null list adds nothing.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

}  // namespace
}  // namespace tarvik
