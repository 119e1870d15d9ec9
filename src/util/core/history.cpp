/*
 * Keeps a bounded list of undo steps with fCurrentIndex on the latest applied one, or -1 when
 * there is none. Steps above that index are the redoable ones, and NewStep discards them before
 * appending. The typed getters of a step return an empty result when the key is absent.
 */
#include "util/core/history.h"

#include <algorithm>

namespace tarvik {

const TValue* THistoryStep::Find(const std::string& aKey) const {
  auto it = fValues.find(aKey);
  return it != fValues.end() ? &it->second : nullptr;
}

std::optional<int16_t> THistoryStep::GetSmallInt(const std::string& aKey) const {
  const TValue* v = Find(aKey);
  return v != nullptr ? ValueAsSmallInt(*v) : std::nullopt;
}

std::optional<int32_t> THistoryStep::GetInteger(const std::string& aKey) const {
  const TValue* v = Find(aKey);
  return v != nullptr ? ValueAsInteger(*v) : std::nullopt;
}

std::optional<bool> THistoryStep::GetBoolean(const std::string& aKey) const {
  const TValue* v = Find(aKey);
  return v != nullptr ? ValueAsBoolean(*v) : std::nullopt;
}

std::optional<double> THistoryStep::GetReal(const std::string& aKey) const {
  const TValue* v = Find(aKey);
  return v != nullptr ? ValueAsReal(*v) : std::nullopt;
}

std::shared_ptr<void> THistoryStep::GetObject(const std::string& aKey) const {
  const TValue* v = Find(aKey);
  return v != nullptr ? ValueAsObject(*v) : nullptr;
}

THistoryStep& THistory::NewStep() {
  // With an index of -1 this empties the list; otherwise it keeps the current step and those
  // before it.
  fSteps.resize(static_cast<size_t>(fCurrentIndex + 1));  // the redoable steps go
  ++fCurrentIndex;
  fSteps.push_back(NewStepObject());
  // With a maximum of 10 the index may reach 11; a step that would take it to 12 pushes the oldest
  // out.
  if (fCurrentIndex > fMaxStepsNb + 1) DropOldest(1);
  return *fSteps[static_cast<size_t>(fCurrentIndex)];
}

void THistory::DropOldest(int count) {
  count = std::min(count, StepCount());
  if (count <= 0) return;
  fSteps.erase(fSteps.begin(), fSteps.begin() + count);
  // Positions shift down by count, so the index still denotes the same step.
  fCurrentIndex -= count;
}

void THistory::Clear() {
  fSteps.clear();
  fCurrentIndex = -1;
}

void THistory::Undo() {
  if (!CanUndo()) return;
  NotifyListeners(&fOnBeforeUndo, this);
  fSteps[static_cast<size_t>(fCurrentIndex)]->Undo();
  NotifyListeners(&fOnAfterUndo, this);
  // Moved only after both notifications, so listeners find the index on the step being undone.
  --fCurrentIndex;
}

void THistory::Redo() {
  if (!CanRedo()) return;
  // Moved first, so that here too listeners see the index on the step concerned.
  ++fCurrentIndex;
  NotifyListeners(&fOnBeforeRedo, this);
  fSteps[static_cast<size_t>(fCurrentIndex)]->Redo();
  NotifyListeners(&fOnAfterRedo, this);
}

void THistory::CancelCurrentStep() {
  // The step at index 0 cannot be cancelled.
  if (fCurrentIndex <= 0) return;
  // Removed without calling its Undo; later steps move down one place and stay redoable.
  fSteps.erase(fSteps.begin() + fCurrentIndex);
  --fCurrentIndex;
}

THistoryStep* THistory::Step(int aIndex) {
  if (aIndex < 0 || aIndex >= StepCount()) return nullptr;
  return fSteps[static_cast<size_t>(aIndex)].get();
}

void THistory::SetMaxStepsNb(int Value) {
  if (Value < 0) Value = 0;
  // The same rule as NewStep: the current step may be at most Value + 1. Only the steps beyond that go, so a
  // history that already fits the lower bound keeps all of its undo steps.
  if (Value < fMaxStepsNb && fCurrentIndex > Value + 1) DropOldest(fCurrentIndex - (Value + 1));
  fMaxStepsNb = Value;
}

}  // namespace tarvik
