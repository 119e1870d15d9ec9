#pragma once
// Tagged objects: the base of every object stored in the tagged text format. A subclass says once which of its
// fields are stored, in which order and under which names, by overriding SetTagList; reading, writing and
// comparing are then generic over the list that SetTagList builds (fresh for every call).
//
//   void SetTagList(int options) override {
//     TTaggedObject::SetTagList(options);
//     TagList->AddNew<TTagVersion>("Version", &fVersion, TagList->NSPIndent, false);
//     TagList->AddNew<TTagInteger>("NValues", &fNValues, TagList->NSPIndent);
//   }
//
// A field whose default is not zero must be declared with kTagOptWriteZero (or the kind's equivalent): a zero
// value is otherwise not written, and a fresh object reading the file would keep its non-zero default.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/error_list.h"
#include "util/core/error_rec.h"
#include "util/core/version_number.h"
#include "util/tags/tag_list.h"

namespace tarvik {

class TDOSStr;
class TTagReader;
class TTaggedObject;

// A "class reference" of tagged objects: creates a new empty object of one class.
using TTaggedObjectClass = std::unique_ptr<TTaggedObject> (*)();
template <class T>
std::unique_ptr<TTaggedObject> NewTaggedObject() {
  return std::make_unique<T>();
}

class TTaggedObject {
 public:
  TTaggedObject();
  virtual ~TTaggedObject();

  TTaggedObject(const TTaggedObject&) = delete;
  TTaggedObject& operator=(const TTaggedObject&) = delete;

  // The class name: selects the rewriting of old tag names and is shown in messages.
  virtual std::string_view ClassName() const { return "TTaggedObject"; }
  // A new empty object of the same class (the virtual constructor).
  virtual std::unique_ptr<TTaggedObject> NewInstance() const;

  // Builds the tag list: creates it (owner this, indentation 0) or empties it, then sets its NSPIndent to the
  // object's. options: bit 0 set when the list is built for reading. Overrides call this first, then append.
  virtual void SetTagList(int options);
  // SetTagList(1), then the list's ReadTagList.
  virtual tErrorRec Read(TDOSStr& stream);
  // SetTagList(1), then the list's GetFromTagReader.
  virtual tErrorRec ReadTagReader(const TTagReader& node);
  // Stamps the running program's version, SetTagList(0), then the list's WriteTagList(stream, 0).
  virtual int Write(TDOSStr& stream);
  // The one-line form: the base takes nothing and empties the text / gives an empty text.
  virtual void ReadTagField(std::string& text);
  virtual std::string WriteTagField();
  virtual TVersion GetVersion() const { return fVersion; }
  // Compares every element of this object's list with the reference's element of the same name; appends one
  // record per difference (efIOE_TagNotFound for an element the reference lacks). Empty: equal.
  virtual void IsEqualTL(TTaggedObject& ref, TErrorList& differences);

  void SetVersion(const TVersion& version) { fVersion = version; }
  // The base copies the version only; subclasses copy their own fields.
  void CopyInst(const TTaggedObject& source) { fVersion = source.GetVersion(); }

  TVersion fVersion;
  std::unique_ptr<TTagList> TagList;
  // The element through which the object is read or written when embedded in another object's block.
  TTagElem* ParentTag = nullptr;
  int32_t NSPIndent = 0;
  int32_t TagOptions = 0;
};

// An object stored as a block inside another object's block: hooks before and after reading; written without
// an end line (the enclosing element writes the block's opening and end lines).
class TCompositeTaggedObject : public TTaggedObject {
 public:
  std::string_view ClassName() const override { return "TCompositeTaggedObject"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  tErrorRec Read(TDOSStr& stream) override;
  tErrorRec ReadTagReader(const TTagReader& node) override;
  // SetTagList(0), then WriteTagList(stream, kTagListNoEndTag); the version is not stamped.
  int Write(TDOSStr& stream) override;
  // Defaults for tags that older files lack.
  virtual void BeforeRead() {}
  // Derived fields, recomputed after reading (also after a failed read).
  virtual void AfterRead() {}
};

// A container whose list its creator fills once with elements bound to variables of other objects. Read once.
class TTaggedObjectFixedTagList : public TTaggedObject {
 public:
  TTaggedObjectFixedTagList(int32_t indent, int listOptions);
  std::string_view ClassName() const override { return "TTaggedObjectFixedTagList"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  // The list's ReadTagList, without rebuilding the list.
  tErrorRec Read(TDOSStr& stream) override;
  // The list's WriteTagList(stream, kTagListNoEndTag), without rebuilding the list or stamping the version.
  int Write(TDOSStr& stream) override;
};

}  // namespace tarvik
