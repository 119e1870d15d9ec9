#pragma once
// Tag elements of the simulation variables:
// - TTagVarSimulList: the block of a variable set inside its owner's tagged file. The owners declare it as
//     "VarList"    (calculation variant)            options 0x3000: empty lines around the block and each variable
//     "VarMeteo"   (meteo file, measured data)      options 0x3004
//     "VarSimList" (one simulation of a series)     no option
//   and it is written as
//     VarMeteo, list of=9 TVarSimul
//       VarSimul_1=GlobHor
//         ... the variable's own block, up to its "End of VarSimul" line
//     End of the List VarMeteo
// - TTagVarIdentDynArray, TTagVarIdentList: a set or list of identifiers on one line, each name followed by the
//   separator: "VarIdentWr=viGlobHor,viE_Grid," (with tfEnumWithPrefix), "fResultIdents=GlobHor,E_Grid,".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "simvars/var_ident.h"
#include "util/core/error_rec.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tags_dynarray.h"

namespace tarvik {

class TDOSStr;
class TVarSimulList;
class TVarOwnerContext;

class TTagVarSimulList : public TTagElem {
 public:
  // bVarSimulList: the owner's list variable; it may hold null, and CreateVar then gives the element a list of
  // its own (owned by the element, with aParent as the list's owner). The element's name becomes
  // aTagName + ", list of".
  TTagVarSimulList(std::string aTagName, std::unique_ptr<TVarSimulList>* bVarSimulList, int32_t aNSPIndent,
                   int32_t aOptions, const TVarOwnerContext* aParent);
  // The same on a list that the owner holds by value.
  TTagVarSimulList(std::string aTagName, TVarSimulList* bVarSimulList, int32_t aNSPIndent, int32_t aOptions,
                   const TVarOwnerContext* aParent);
  ~TTagVarSimulList() override;
  std::string_view ClassName() const override { return "TTagVarSimulList"; }
  // Nothing for a missing or empty list; otherwise the block. Returns the sum of what the stream reports for the
  // header, the "VarSimul_" lines and the end line (the variables' own blocks are not counted).
  int WriteTag(TDOSStr& S) override;
  // After the header line (its value in Field): a count above 0 clears the list and reads the block up to and
  // including its end line; a count of 0 reads nothing. efIOF_ListNotCreated without a list.
  tErrorRec ReadTag(TDOSStr& S) override;
  void* GetVar() override;
  uint32_t GetVarSize() const override { return sizeof(void*); }
  void CreateVar() override;
  void DestroyVar() override;

  // The bound list (the owner's or the element's own); nullptr when there is none.
  TVarSimulList* List() const;

  const TVarOwnerContext* fParent;

 private:
  std::unique_ptr<TVarSimulList>* fListPtr = nullptr;
  TVarSimulList* fListRef = nullptr;
  std::unique_ptr<TVarSimulList> fOwnList;
};

// A TVarIdentSet (dynamic array of identifiers).
class TTagVarIdentDynArray : public TTagDynArray {
 public:
  TTagVarIdentDynArray(std::string ATagName, TVarIdentSet* aArray, int32_t aNSPIndent, TTagFlags aTagFlags = {});
  ~TTagVarIdentDynArray() override;
  std::string_view ClassName() const override { return "TTagVarIdentDynArray"; }
  void* GetVar() override { return fVarIdentArray; }
  uint32_t GetVarSize() const override { return sizeof(void*); }
  void CreateVar() override;
  void DestroyVar() override;
  int GetCount() const override;
  void SetCount(int n) override;
  std::string GetItemStr(int i) const override;
  void SetItemStr(std::string_view text, int i) override;

  TVarIdentSet* fVarIdentArray;
};

// A list of identifiers: the same storage as the set, under its own class name (comparisons check classes).
class TTagVarIdentList : public TTagVarIdentDynArray {
 public:
  using TTagVarIdentDynArray::TTagVarIdentDynArray;
  std::string_view ClassName() const override { return "TTagVarIdentList"; }
};

}  // namespace tarvik
