#pragma once
// The copy of a model that Cancel gives back whole: for a dialog whose model changes otherwise than through its
// bindings (a field type that rewrites many fields, a list edited in place, a model read from a file or pasted).
// A dialog registers it once (TFormAnc::KeepWholeCopy) and writes no SnapshotModel or RevertModel for it: the
// copy is taken each time the dialog opens (before SnapshotModel and before the bindings remember their values)
// and given back on Cancel, Escape and the close box (before RevertModel, see TFormAnc::KeepWholeCopy).
//
// The copy goes through the model's CopyInst (the program's deep copy of its objects) when it has one, by
// reference or, for the older objects, by pointer; else through its copy constructor and assignment.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "util/files/dos_str.h"

namespace tarvik::ui {

// The text aModel writes (Write marks it saved: callers hand it a copy).
template <class T>
std::string WrittenText(T& aModel) {
  const std::unique_ptr<TDOSStr> out = TDOSStr::FromString({}, dosCreate);
  (void)aModel.Write(*out);
  return out->TakeText();
}

// What a file holds of a model: the text a copy of it standing alone writes (a copy, so that two models alike in
// all they save write the same text whatever their owners).
template <class T>
std::string SavedText(const T& aModel) {
  T copy;
  copy.CopyInst(aModel);
  return WrittenText(copy);
}
// The same for a model held through its base class (a component of the array or the system): the copy is of the
// model's own class (its NewInstance); empty for none.
template <class T>
std::string SavedTextOfItsKind(const T* aModel) {
  if (aModel == nullptr) return {};
  const auto made = aModel->NewInstance();
  auto* copy = dynamic_cast<T*>(made.get());
  if (copy == nullptr) return {};
  copy->CopyInst(*aModel);
  return WrittenText(*copy);
}

class TWholeCopyBase {
 public:
  virtual ~TWholeCopyBase() = default;
  // Keeps the model as it is now (nothing for a null model).
  virtual void Take() = 0;
  // Gives the kept copy back into the model it was taken from (nothing when none was taken).
  virtual void GiveBack() = 0;
};

template <class T>
class TWholeCopy final : public TWholeCopyBase {
 public:
  // A model that stays where it is.
  explicit TWholeCopy(T& aModel) : fModel(&aModel) {}
  // A model reached through a pointer that the dialog sets later (before it opens): the copy is taken of what the
  // pointer points to at opening; a null pointer keeps nothing.
  explicit TWholeCopy(T* const* aModelPtr) : fModelPtr(aModelPtr) {}
  // A model whose copy must be made otherwise than by default construction: one of a derived kind (the copy keeps
  // the derived fields), or one that needs its owner to exist.
  TWholeCopy(T& aModel, std::function<std::unique_ptr<T>()> aMake) : fModel(&aModel), fMake(std::move(aMake)) {}

  void Take() override {
    fTakenFrom = fModelPtr != nullptr ? *fModelPtr : fModel;
    fCopy.reset();
    if (fTakenFrom == nullptr) return;
    if constexpr (kHasCopyInst) {
      fCopy = fMake ? fMake() : std::make_unique<T>();
      fCopy->CopyInst(*fTakenFrom);
    } else if constexpr (kHasPtrCopyInst) {
      fCopy = fMake ? fMake() : std::make_unique<T>();
      fCopy->CopyInst(fTakenFrom);
    } else {
      fCopy = std::make_unique<T>(*fTakenFrom);
    }
  }
  void GiveBack() override {
    if (fTakenFrom == nullptr || !fCopy) return;
    if constexpr (kHasCopyInst) fTakenFrom->CopyInst(*fCopy);
    else if constexpr (kHasPtrCopyInst) fTakenFrom->CopyInst(static_cast<const T*>(fCopy.get()));
    else *fTakenFrom = *fCopy;
  }
  // The model as it was when the dialog opened (null before, or for a null model): what OK compares with to tell
  // whether the user changed it.
  const T* AtOpen() const { return fCopy.get(); }
  // What Cancel will give back, for the dialog to change when the user did what Cancel must not undo (a layout
  // refused by the checks leaves inactive whatever the dialog ends with).
  T* Kept() const { return fCopy.get(); }
  // OK on a model the dialog's opening prepared (defaults refreshed for its pages, components read) and the user
  // left as it was prepared (it saves what aPrepared saves): the copy is given back, so that what the model saves
  // stays what it was before the dialog opened. True when given back.
  bool GiveBackWhenSavedAs(const T& aPrepared) const {
    if (fTakenFrom == nullptr || !fCopy || SavedText(*fTakenFrom) != SavedText(aPrepared)) return false;
    fTakenFrom->CopyInst(*fCopy);
    return true;
  }

 private:
  static constexpr bool kHasCopyInst = requires(T& a, const T& b) { a.CopyInst(b); };
  static constexpr bool kHasPtrCopyInst = !kHasCopyInst && requires(T& a, const T* b) { a.CopyInst(b); };
  static_assert(kHasCopyInst || kHasPtrCopyInst ? std::default_initializable<T> : std::copy_constructible<T> && std::is_copy_assignable_v<T>,
                "a whole copy needs CopyInst and a default constructor, or copy construction and assignment");

  T* fModel = nullptr;
  T* const* fModelPtr = nullptr;
  T* fTakenFrom = nullptr;
  std::function<std::unique_ptr<T>()> fMake;
  std::unique_ptr<T> fCopy;
};

}  // namespace tarvik::ui
