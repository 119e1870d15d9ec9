#pragma once
// A linear undo/redo history for editors. An editor opens a new step before a change, records in it (under text
// keys) what it needs to undo and redo the change, and calls Undo and Redo when the user asks. The base step only
// records; each editor derives its own step class and its own history class, whose NewStepObject makes its steps.
// The step at index 0 is the starting state: it is never undone.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/core/listeners.h"
#include "util/core/value.h"

namespace tarvik {

class THistoryStep {
 public:
  THistoryStep() = default;
  virtual ~THistoryStep() = default;
  THistoryStep(const THistoryStep&) = delete;
  THistoryStep& operator=(const THistoryStep&) = delete;

  virtual void Undo() {}
  virtual void Redo() {}

  // Record a value under a key, replacing an earlier one. An object value belongs to the step from then on.
  void SaveSmallInt(const std::string& aKey, int16_t aObject) { fValues[aKey] = TValue(aObject); }
  void SaveInteger(const std::string& aKey, int32_t aObject) { fValues[aKey] = TValue(aObject); }
  void SaveBoolean(const std::string& aKey, bool aObject) { fValues[aKey] = TValue(aObject); }
  void SaveReal(const std::string& aKey, double aObject) { fValues[aKey] = MakeRealValue(aObject); }
  void SaveObject(const std::string& aKey, std::shared_ptr<void> aObject) {
    fValues[aKey] = TValue(std::move(aObject));
  }

  // The value recorded under the key, read as the type; nothing when no value was recorded under the key or the
  // value cannot be read as that type (see util/value.h for the widening rules). Nothing is thrown: the shading
  // editor's steps ask for objects a step may not have recorded (TShadingHistoryStep::GetShdObject) and go on
  // without them, and an exception would leave an undo half done.
  std::optional<int16_t> GetSmallInt(const std::string& aKey) const;
  std::optional<int32_t> GetInteger(const std::string& aKey) const;
  std::optional<bool> GetBoolean(const std::string& aKey) const;
  std::optional<double> GetReal(const std::string& aKey) const;
  std::shared_ptr<void> GetObject(const std::string& aKey) const;
  template <class T>
  std::shared_ptr<T> GetObjectAs(const std::string& aKey) const {
    return std::static_pointer_cast<T>(GetObject(aKey));
  }

  // Whether a value is recorded under the key.
  bool Changed(const std::string& aKey) const { return fValues.find(aKey) != fValues.end(); }

  std::map<std::string, TValue>& Values() { return fValues; }
  const std::map<std::string, TValue>& Values() const { return fValues; }

 private:
  const TValue* Find(const std::string& aKey) const;
  std::map<std::string, TValue> fValues;
};

class THistory {
 public:
  THistory() = default;
  virtual ~THistory() = default;
  THistory(const THistory&) = delete;
  THistory& operator=(const THistory&) = delete;

  // Opens a new step after the current one: the steps that could have been redone are dropped; beyond the bound
  // the oldest step goes.
  THistoryStep& NewStep();
  void Clear();
  void Undo();
  void Redo();
  // Drops the current step (never the starting state at index 0).
  void CancelCurrentStep();

  THistoryStep* CurrentStep() { return Step(fCurrentIndex); }
  THistoryStep* Step(int aIndex);
  int CurrentIndex() const { return fCurrentIndex; }
  int StepCount() const { return static_cast<int>(fSteps.size()); }
  bool CanUndo() const { return fCurrentIndex > 0; }
  bool CanRedo() const { return fCurrentIndex < StepCount() - 1; }

  // The bound on the undoable steps: at most MaxStepsNb + 2 steps are kept. Lowering it drops the oldest steps that
  // no longer fit.
  int MaxStepsNb() const { return fMaxStepsNb; }
  void SetMaxStepsNb(int Value);

  TListenerList& OnAfterRedo() { return fOnAfterRedo; }
  TListenerList& OnAfterUndo() { return fOnAfterUndo; }
  TListenerList& OnBeforeRedo() { return fOnBeforeRedo; }
  TListenerList& OnBeforeUndo() { return fOnBeforeUndo; }

 protected:
  // Makes the object of a new step; editors return their own step class.
  virtual std::unique_ptr<THistoryStep> NewStepObject() { return std::make_unique<THistoryStep>(); }

 private:
  void DropOldest(int count);

  int fMaxStepsNb = 500;
  std::vector<std::unique_ptr<THistoryStep>> fSteps;
  int fCurrentIndex = -1;
  TListenerList fOnAfterRedo, fOnAfterUndo, fOnBeforeRedo, fOnBeforeUndo;
};

}  // namespace tarvik
