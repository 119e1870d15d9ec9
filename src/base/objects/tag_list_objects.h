#pragma once
// The tag element through which a stored object writes a list of sub-objects in place, inside its own text,
// and reads it back, creating each element with its class and parent. The element classes live in the areas
// that own them: each registers a creator for its element kind (RegisterListElementClass).
//
// Text of a list of N > 0 elements declared as "OperPoints" (I its indentation):
//   I   "OperPoints, list of=N tOperPoint"
//   I+2 one-line elements: "Point_1=<one-line text>" ...; block elements: "Zone=1", then the element's own block
//       two spaces further in (its own end line included) ...
//   I   "End of List OperPoints"
// An empty list writes nothing.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tagged_object.h"
#include "util/tags/tags_object_list.h"

namespace tarvik {

// tTaggedObjectType (the element kinds of a list, toNone .. toLast) is declared with the stored enumerations.

// The type word of the list line, the element tag and whether elements are blocks (else one line each).
std::string_view TaggedObjectTypeWord(tTaggedObjectType kind);
std::string_view TaggedObjectElementTag(tTaggedObjectType kind);
bool TaggedObjectIsBlock(tTaggedObjectType kind);

// A new element of a kind for the declaring object parent; position is the element's 1-based place in the list.
using TListElementCreator = std::unique_ptr<TTaggedObject> (*)(TTaggedObject* parent, int position);
// Registers the creator of a kind (a later registration replaces the former). Returns true (for static use).
bool RegisterListElementClass(tTaggedObjectType kind, TListElementCreator creator);

class TTagListObjects : public TTagElem {
 public:
  using TList = TOwnedObjList<TTaggedObject>;

  // Named aTagName + ", list of", bound to bList (owned by the declaring object). Options: bit 4 keeps the
  // elements at the list line's indentation, bit 12 an empty line before the list, bit 13 one after.
  TTagListObjects(std::string aTagName, TList* bList, int32_t aNSPIndent, int32_t aOptions,
                  tTaggedObjectType aTaggedObjectType, TTaggedObject* aParent);
  std::string_view ClassName() const override { return "TTagListObjects"; }
  // The text form above; returns the number of lines written.
  int WriteTag(TDOSStr& S) override;
  // After the list line (its value in Field): N elements appended to the bound list, then the end line.
  // - no bound list: efIOF_ListNotCreated;
  // - toNone and toLast: no element is created or read; the end line is taken;
  // - a kind without registered class: efGEN_UndefInstance, nothing read (the element lines are left to the
  //   enclosing list, which skips them);
  // - a one-line element line that is the list's end line: ewIOE_UnexpectedListEnd (the line consumed);
  // - a block element line that does not name the element: ewIOE_UnexpectedListEnd (an end line, consumed) or
  //   ewIOE_UnexpectedTag (the line is left unread); the elements read before stay.
  // The results of the elements' own reading are not collected.
  tErrorRec ReadTag(TDOSStr& S) override;
  uint32_t GetVarSize() const override { return sizeof(void*); }
  // An own, empty list of tagged objects as the value; DestroyVar frees an own list. The list holds its elements,
  // so they go with it (nothing read into an own list is left behind).
  void CreateVar() override;
  void DestroyVar() override;
  ~TTagListObjects() override;

  tTaggedObjectType TaggedObjectType;
  TTaggedObject* fParent;
  double* PRParam = nullptr;
  int32_t* PLParam = nullptr;

 protected:
  // The bound list as the tag sees it: whether there is one, its elements, and an element read appended.
  virtual bool HasList() const { return Var<TList>() != nullptr; }
  virtual size_t ItemCount() const { return Var<TList>()->size(); }
  virtual TTaggedObject* ItemAt(size_t i) const { return (*Var<TList>())[i].get(); }
  virtual void Append(std::unique_ptr<TTaggedObject> e) { Var<TList>()->push_back(std::move(e)); }
  // Whether the bound list is a list of any tagged object (elements read from ASCII formats need one).
  virtual bool BoundToTaggedObjectList() const { return true; }

 private:
  // The next non-empty line split into name and value; false at the end of the stream.
  static bool NextLine(TDOSStr& S, std::string& name, std::string& value, std::string& line);
  std::string fDeclaredName;
};

// The same text, bound to a list of one class of elements: an element read that is not of that class is dropped.
template <class T>
  requires std::derived_from<T, TTaggedObject>
class TTagListObjectsOf : public TTagListObjects {
 public:
  TTagListObjectsOf(std::string aTagName, TOwnedObjList<T>* bList, int32_t aNSPIndent, int32_t aOptions,
                    tTaggedObjectType aTaggedObjectType, TTaggedObject* aParent)
      : TTagListObjects(std::move(aTagName), nullptr, aNSPIndent, aOptions, aTaggedObjectType, aParent),
        fTyped(bList) {
    VarAdr = bList;
  }

 protected:
  bool HasList() const override { return fTyped != nullptr; }
  size_t ItemCount() const override { return fTyped->size(); }
  TTaggedObject* ItemAt(size_t i) const override { return (*fTyped)[i].get(); }
  void Append(std::unique_ptr<TTaggedObject> e) override {
    if (auto* t = dynamic_cast<T*>(e.get())) {
      e.release();
      fTyped->push_back(std::unique_ptr<T>(t));
    }
  }
  bool BoundToTaggedObjectList() const override { return false; }

 public:
  void CreateVar() override {
    DestroyVar();
    fOwnTyped = std::make_unique<TOwnedObjList<T>>();
    fTyped = fOwnTyped.get();
    VarAdr = fTyped;
  }
  void DestroyVar() override {
    if (fOwnTyped && fTyped == fOwnTyped.get()) {
      fTyped = nullptr;
      VarAdr = nullptr;
    }
    fOwnTyped.reset();
  }

 private:
  TOwnedObjList<T>* fTyped;
  std::unique_ptr<TOwnedObjList<T>> fOwnTyped;
};

}  // namespace tarvik
