#pragma once
// Tag elements that store an error list as a block of lines (TTagErrorList) and embed an existing tagged object
// in its owner's file (TTagExistingObject).
#include <cstdint>
#include <string>

#include "util/core/error_list.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

// Option bits of both kinds.
inline constexpr int32_t kTagOptObjectOwned = 1 << 1;        // TTagExistingObject frees the object with the tag
inline constexpr int32_t kTagOptObjectSameIndent = 1 << 4;   // the object's lines at the header's depth
inline constexpr int32_t kTagOptObjectKeepIndent = 1 << 5;   // the tag's indentation stays raised after writing
inline constexpr int32_t kTagOptBlankLineBefore = 1 << 12;   // an empty line before the block
inline constexpr int32_t kTagOptBlankLineAfter = 1 << 13;    // an empty line after the block

// An error list as a block:
//     ErrorList, Count=2
//       Err_1=01/07/90 12:00;3;ewGEN_Warning;message;contd
//       Err_1_contd=EContext;context
//       Err_2=SimulInit;0;efIOE_UnexpectedTag;message
//     End of ErrorList
// Texts are stored in the escaped form of error_list.h, so ";", "contd" and line breaks inside them survive.
// Only the date, IValue, code, message, context and advice of each record are stored.
class TTagErrorList : public TTagElem {
 public:
  TTagErrorList(std::string aTagName, TErrorList* bErrorList, int32_t aNSPIndent, int32_t aOptions = 0);
  ~TTagErrorList() override;

  std::string_view ClassName() const override { return "TTagErrorList"; }
  int WriteTag(TDOSStr& S) override;
  tErrorRec ReadTag(TDOSStr& S) override;
  uint32_t GetVarSize() const override { return 8; }
  // An own, empty list.
  void CreateVar() override;
  void DestroyVar() override;
};

// An existing tagged object: a header line ("Converter=TConverter", or the name alone for an empty header text),
// then the object's own lines, two spaces deeper unless kTagOptObjectSameIndent.
class TTagExistingObject : public TTagElem {
 public:
  TTagExistingObject(std::string aTagName, std::string aTagField, TTaggedObject* bObject, int32_t aNSPIndent,
                     int32_t aOptions = 0);
  ~TTagExistingObject() override;

  std::string_view ClassName() const override { return "TTagExistingObject"; }
  int WriteTag(TDOSStr& S) override;
  tErrorRec ReadTag(TDOSStr& S) override;
  tErrorRec CompareVal(TTagElem& ref) override;
  uint32_t GetVarSize() const override { return 8; }
  // Never allocates: the tag takes ownership of the object it has.
  void CreateVar() override;
  // Frees the object when owned (or with kTagOptObjectOwned).
  void DestroyVar() override;

  TTaggedObject* Object() const { return Var<TTaggedObject>(); }

 protected:
  // The object's own reading from the stream (its header line included); a kind whose header the list has read
  // already reads the body alone.
  virtual tErrorRec ReadObject(TDOSStr& S, TTaggedObject& aObject) { return aObject.Read(S); }
};

}  // namespace tarvik
