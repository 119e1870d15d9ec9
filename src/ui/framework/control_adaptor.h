#pragma once
// Bindings of a value of any type T (an enumeration, a text, a flag, an object pointer, a record) shown in a
// control whose entries stand for values of T. A control adaptor knows one control and how a T shows in it; the
// transfer control around it moves the value between the model and the adaptor. T needs only its own equality
// and its value-initialised default (the first enumerator, false, "", no object, an all-zero record), which is
// what a control without a choice reads as.
#include <algorithm>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QString>

#include "ui/framework/control_helpers.h"
#include "ui/framework/transfer_controller.h"

namespace tarvik::ui {

template <AdaptorValue T>
class TControlAdaptor {
 public:
  virtual ~TControlAdaptor() = default;
  // Whether the control holds a value at all (a radio button that is off holds none).
  virtual bool HasControlValue() const { return true; }
  virtual void SetControlValue(const T& aNewValue) = 0;
  virtual T GetControlValue() = 0;
  virtual QWidget* GetControl() const = 0;
  // Switches to another control of the adaptor's class; false, the adaptor unchanged and Message() saying why,
  // for anything else (no control included): the text an exception would carry, as a value, since no exception
  // crosses the interface's layers.
  virtual bool SetControl(QWidget* aControl) = 0;
  TControlAdaptor* SetOptions(TTransferControlOptions aOptions) {
    fOptions = aOptions;
    return this;
  }
  TTransferControlOptions Options() const { return fOptions; }
  const std::string& Message() const { return fMessage; }

 protected:
  bool RefuseControl(const char* aAdaptor, const char* aVerb, const QWidget* aControl) {
    fMessage = std::string(aAdaptor) + ", trying to " + aVerb + " an invalid control type : " +
               (aControl == nullptr ? std::string("(none)") : std::string(aControl->metaObject()->className()));
    return false;
  }
  TTransferControlOptions fOptions = 0;
  std::string fMessage;
};

// A combo box whose items stand for values; an item may also be a caption only (a heading, an empty choice).
// With tcoNoNilObject an entry for the default value is such a caption. A sorted adaptor keeps the captions in
// order (case-insensitive), a new caption going after the equal ones already there.
template <AdaptorValue T>
class TComboBoxAdaptor : public TControlAdaptor<T> {
 public:
  explicit TComboBoxAdaptor(QComboBox* aComboBox, bool aSorted = false) : fComboBox(aComboBox), fSorted(aSorted) {}

  void AddEntry(const QString& aCaption, const T& aValue) {
    const bool valueLess = (this->fOptions & tcoNoNilObject) != 0 && aValue == T{};
    int idx = fComboBox->count();
    if (fSorted) {
      while (idx > 0 && QString::compare(fComboBox->itemText(idx - 1), aCaption, Qt::CaseInsensitive) > 0) --idx;
      // The items from idx on move one down.
      std::map<int, T> shifted;
      for (auto& [k, v] : fIndexValue) shifted.emplace(k >= idx ? k + 1 : k, v);
      fIndexValue = std::move(shifted);
      for (auto& e : fValueIndex)
        if (e.second >= idx) ++e.second;
    }
    fComboBox->insertItem(idx, aCaption);
    if (!valueLess) {
      SetValueIndex(aValue, idx);
      fIndexValue[idx] = aValue;
    }
  }
  // The item of a value (nothing for a value never added); the selection goes to the item that took its place.
  void RemoveEntry(const T& aValue) {
    const auto at = FindValue(aValue);
    if (at == fValueIndex.end()) return;
    const int idx = at->second;
    fComboBox->removeItem(idx);
    fValueIndex.erase(at);
    AfterRemove(idx);
  }
  // The item at aIdx, when it stands for a value (a caption-only item stays). Named apart from RemoveEntry: for an
  // integer T, RemoveEntry(const T&) and RemoveEntry(int) would be one ambiguous overload.
  void RemoveEntryAt(int aIdx) {
    const auto it = fIndexValue.find(aIdx);
    if (it == fIndexValue.end()) return;
    const auto at = FindValue(it->second);
    fComboBox->removeItem(aIdx);
    if (at != fValueIndex.end()) fValueIndex.erase(at);
    AfterRemove(aIdx);
  }
  void Clear() {
    fValueIndex.clear();
    fIndexValue.clear();
    fComboBox->clear();
  }
  // Whether the item at aIdx stands for a value.
  bool HasValueAt(int aIdx) const { return fIndexValue.contains(aIdx); }

  // No choice, or a caption-only one, is no value: reading it back leaves the variable as it was (writing the
  // default there would change the model behind the user's back). With tcoNoNilObject a caption-only choice
  // stands for the next real one, and the caption for the default is the user's choice of it.
  bool HasControlValue() const override {
    if ((this->fOptions & tcoNoNilObject) != 0) return fComboBox->count() > 0;
    return fIndexValue.contains(fComboBox->currentIndex());
  }

  // A value never added shows as no selection.
  void SetControlValue(const T& aNewValue) override {
    const auto at = FindValue(aNewValue);
    fComboBox->setCurrentIndex(at == fValueIndex.end() ? -1 : at->second);
  }
  T GetControlValue() override {
    if ((this->fOptions & tcoNoNilObject) != 0) {
      // A caption-only choice (or none) stands for the first real choice below it.
      int i = fComboBox->currentIndex();
      const int last = fComboBox->count() - 1;
      while (i < last && !fIndexValue.contains(i)) ++i;
      if (i != fComboBox->currentIndex()) fComboBox->setCurrentIndex(i);
    }
    const auto it = fIndexValue.find(fComboBox->currentIndex());
    return it == fIndexValue.end() ? T{} : it->second;
  }
  QWidget* GetControl() const override { return fComboBox; }
  bool SetControl(QWidget* aControl) override {
    auto* combo = qobject_cast<QComboBox*>(aControl);
    if (combo == nullptr) return this->RefuseControl("TComboBoxAdaptor", "affect", aControl);
    fComboBox = combo;
    return true;
  }

 private:
  using TValueIndex = std::vector<std::pair<T, int>>;
  typename TValueIndex::iterator FindValue(const T& aValue) {
    return std::find_if(fValueIndex.begin(), fValueIndex.end(), [&](const auto& e) { return e.first == aValue; });
  }
  void SetValueIndex(const T& aValue, int aIdx) {
    const auto at = FindValue(aValue);
    if (at == fValueIndex.end())
      fValueIndex.emplace_back(aValue, aIdx);
    else
      at->second = aIdx;
  }
  void AfterRemove(int aIdx) {
    for (const auto& [k, v] : fIndexValue)
      if (k > aIdx) SetValueIndex(v, k - 1);
    // A value that two items stood for keeps the one it was shown with.
    fIndexValue.clear();
    for (const auto& [v, k] : fValueIndex) fIndexValue[k] = v;
    fComboBox->setCurrentIndex(std::min(aIdx, fComboBox->count() - 1));
  }

  QPointer<QComboBox> fComboBox;  // may go before the binding
  bool fSorted;
  TValueIndex fValueIndex;
  std::map<int, T> fIndexValue;
};

// One radio button standing for one value: on exactly when the variable holds it. A button that is off holds no
// value, so that of the buttons of one variable only the one that is on writes.
template <AdaptorValue T>
class TRadioButtonAdaptor : public TControlAdaptor<T> {
 public:
  TRadioButtonAdaptor(T aSelectValue, QRadioButton* aRadioButton)
      : fRadioButton(aRadioButton), fCheckValue(std::move(aSelectValue)) {}
  bool HasControlValue() const override { return fRadioButton->isChecked(); }
  void SetControlValue(const T& aNewValue) override { RadioButtonSetCheckedNoEvent(fRadioButton, aNewValue == fCheckValue); }
  T GetControlValue() override { return fRadioButton->isChecked() ? fCheckValue : T{}; }
  QWidget* GetControl() const override { return fRadioButton; }
  bool SetControl(QWidget* aControl) override {
    auto* button = qobject_cast<QRadioButton*>(aControl);
    if (button == nullptr) return this->RefuseControl("TRadioButtonAdaptor", "assign", aControl);
    fRadioButton = button;
    return true;
  }

 private:
  QPointer<QRadioButton> fRadioButton;
  T fCheckValue;
};

// The transfer control that owns one adaptor and moves its value from and to a getter and setter, or a
// variable. It is always valid: an adaptor's control holds a choice or none, never a wrong entry.
template <AdaptorValue T>
class TTransferControlAdaptor : public TTransferControl {
 public:
  TTransferControlAdaptor(int aID, TGetter<T> aGetter, TSetter<T> aSetter, std::unique_ptr<TControlAdaptor<T>> aAdaptor)
      : TTransferControl(aID, aAdaptor->GetControl()),
        fAdaptor(std::move(aAdaptor)),
        fGetter(std::move(aGetter)),
        fSetter(std::move(aSetter)) {}
  TTransferControlAdaptor(int aID, T& aValue, std::unique_ptr<TControlAdaptor<T>> aAdaptor)
      : TTransferControl(aID, aAdaptor->GetControl()), fAdaptor(std::move(aAdaptor)), fValue(&aValue) {
    // Found by its variable's address like every binding by reference: dialogs store, read back and ask for the
    // change of an adaptor's value by that address as for the others.
    fVarPtr = &aValue;
  }

  TControlAdaptor<T>* Adaptor() const { return fAdaptor.get(); }
  // From then on the value goes through the accessors: the binding no longer answers to the variable's address, and
  // forgets the value it remembered.
  TTransferControlAdaptor* SetAccessors(TGetter<T> aGetter, TSetter<T> aSetter) {
    fGetter = std::move(aGetter);
    fSetter = std::move(aSetter);
    fVarPtr = nullptr;
    fMemValue.reset();
    return this;
  }
  // Storing or reading back turned off one at a time (SetEnabled, Disable and DisableRestore of the base act on both
  // or on the read-back).
  void SetEnableStore(bool aEnable) { fEnableStore = aEnable; }
  void SetEnableRestore(bool aEnable) { fEnableRestore = aEnable; }

  bool SetControl(QWidget* aControl) override {
    if (!fAdaptor->SetControl(aControl)) {
      fMessage = fAdaptor->Message();
      return false;
    }
    fControl = aControl;
    return true;
  }
  // The value remembered in the adaptor's own type (an object, a record: no kind of the base holds it).
  void StoreValue() override { fMemValue = Current(); }
  void RestoreValue() override {
    if (fMemValue) Write(*fMemValue);
  }
  bool ModifValue() const override { return fMemValue && !(Current() == *fMemValue); }
  bool ValueToGiveBack() const override { return ModifValue(); }
  bool HasStoredValue() const override { return fMemValue.has_value(); }

 protected:
  void DoStoreVariable() override {
    if (!fEnableStore) return;
    if (fGetter)
      fAdaptor->SetControlValue(fGetter());
    else if (fValue != nullptr)
      fAdaptor->SetControlValue(*fValue);
  }
  bool DoRestoreVariable() override {
    fChanged = false;
    if (!fEnableRestore || !Showing() || !fAdaptor->HasControlValue()) return true;
    const T value = fAdaptor->GetControlValue();
    if (value == Current()) return true;
    fChanged = true;
    Write(value);
    return true;
  }

 private:
  T Current() const { return fGetter ? fGetter() : fValue != nullptr ? *fValue : T{}; }
  void Write(const T& aValue) {
    if (fSetter)
      fSetter(aValue);
    else if (fValue != nullptr)
      *fValue = aValue;
  }

  std::optional<T> fMemValue;
  std::unique_ptr<TControlAdaptor<T>> fAdaptor;
  TGetter<T> fGetter;
  TSetter<T> fSetter;
  T* fValue = nullptr;
};

// ---- Registrations: the controller owns the binding, the binding owns the adaptor ----

template <AdaptorValue T>
TComboBoxAdaptor<T>* TTransferController::AddRecAdaptor(int aID, TGetter<T> aGetter, TSetter<T> aSetter,
                                                        QComboBox* aComboBox, TTransferControlOptions aOptions,
                                                        bool aSorted) {
  auto adaptor = std::make_unique<TComboBoxAdaptor<T>>(aComboBox, aSorted);
  adaptor->SetOptions(aOptions);
  TComboBoxAdaptor<T>* result = adaptor.get();
  auto c =
      std::make_unique<TTransferControlAdaptor<T>>(aID, std::move(aGetter), std::move(aSetter), std::move(adaptor));
  c->SetOptions(aOptions);
  AddTransferControl(std::move(c));
  return result;
}
template <AdaptorValue T>
TComboBoxAdaptor<T>* TTransferController::AddRecAdaptor(int aID, T& aVar, QComboBox* aComboBox,
                                                        TTransferControlOptions aOptions, bool aSorted) {
  auto adaptor = std::make_unique<TComboBoxAdaptor<T>>(aComboBox, aSorted);
  adaptor->SetOptions(aOptions);
  TComboBoxAdaptor<T>* result = adaptor.get();
  auto c = std::make_unique<TTransferControlAdaptor<T>>(aID, aVar, std::move(adaptor));
  c->SetOptions(aOptions);
  AddTransferControl(std::move(c));
  return result;
}
template <AdaptorValue T>
TTransferControlAdaptor<T>* TTransferController::AddRecAdaptor(int aID, T aSelectValue, TGetter<T> aGetter,
                                                               TSetter<T> aSetter, QRadioButton* aRadioButton,
                                                               TTransferControlOptions aOptions) {
  auto adaptor = std::make_unique<TRadioButtonAdaptor<T>>(std::move(aSelectValue), aRadioButton);
  adaptor->SetOptions(aOptions);
  auto c =
      std::make_unique<TTransferControlAdaptor<T>>(aID, std::move(aGetter), std::move(aSetter), std::move(adaptor));
  c->SetOptions(aOptions);
  return static_cast<TTransferControlAdaptor<T>*>(AddTransferControl(std::move(c)));
}

}  // namespace tarvik::ui
