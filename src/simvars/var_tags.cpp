// Tag elements of the simulation variables: the block of a variable set and the lines of identifiers.
#include "simvars/var_tags.h"

#include <string>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

// ---------------------------------------------------------------------------------------------------------------
// The block of a variable set

TTagVarSimulList::TTagVarSimulList(std::string aTagName, std::unique_ptr<TVarSimulList>* bVarSimulList,
                                   int32_t aNSPIndent, int32_t aOptions, const TVarOwnerContext* aParent)
    : TTagElem(aTagName + ", list of", nullptr, aNSPIndent, aOptions), fParent(aParent), fListPtr(bVarSimulList) {
  VarType = vtListObjects;
}

// This form keeps a plain pointer and never deletes it, so the caller's list must outlive the tag.
TTagVarSimulList::TTagVarSimulList(std::string aTagName, TVarSimulList* bVarSimulList, int32_t aNSPIndent,
                                   int32_t aOptions, const TVarOwnerContext* aParent)
    : TTagElem(aTagName + ", list of", nullptr, aNSPIndent, aOptions), fParent(aParent), fListRef(bVarSimulList) {
  VarType = vtListObjects;
}

TTagVarSimulList::~TTagVarSimulList() { DestroyVar(); }

// A list made by CreateVar comes first, then the caller's unique_ptr, then the plain pointer. The
// unique_ptr is looked up again on each call, so a list that its owner creates or replaces later
// is still found. The result can be null.
TVarSimulList* TTagVarSimulList::List() const {
  if (fOwnList) return fOwnList.get();
  if (fListPtr != nullptr) return fListPtr->get();
  return fListRef;
}

void* TTagVarSimulList::GetVar() { return List(); }

void TTagVarSimulList::CreateVar() {
  DestroyVar();
  fOwnList = std::make_unique<TVarSimulList>(fParent);
  VarOwn = true;
}

// Frees only the list made by CreateVar. A list supplied by the caller stays untouched, and List()
// falls back to it afterwards.
void TTagVarSimulList::DestroyVar() {
  fOwnList.reset();
  VarOwn = false;
  VarAdr = nullptr;
}

int TTagVarSimulList::WriteTag(TDOSStr& S) {
  TVarSimulList* list = List();
  // A missing or empty list leaves no trace in the output, not even a header.
  if (list == nullptr || list->Count() == 0) return 0;
  const std::string declared = TagName;
  const size_t comma = declared.find(',');
  // The constructors append ", list of", so a tag built as "Vars" is declared as "Vars, list of"
  // and its closing line reads "End of the List Vars".
  const std::string shortName = declared.substr(0, comma);
  const bool emptyLines = TagBitOn(TagOptions, 12);
  int result = 0;
  if (emptyLines) S.WriteLn("");
  result += TTagList::WriteTag_Line(declared, std::to_string(list->Count()) + " TVarSimul", NSPIndent, S);
  // With NSPIndent 4, entry headings go to 6 and their contents to 8; with bit 4 set, they go to 4
  // and 6.
  const int32_t inner = TagBitOn(TagOptions, 4) ? NSPIndent : NSPIndent + 2;
  for (int k = 1; k <= list->Count(); ++k) {
    TVarSimul* v = list->Items(k - 1);
    // Entries not written leave a gap in the numbering; the header's count includes them.
    if (v == nullptr || !v->IsSignificant()) continue;
    if (emptyLines) S.WriteLn("");
    result += TTagList::WriteTag_Line("VarSimul_" + std::to_string(k), VarIdentToStr(v->VarIdent), inner, S);
    // The indent is stored in the entry itself, must be set before Write, and stays changed
    // afterwards.
    v->NSPIndent = inner + 2;
    v->Write(S);
  }
  result += TTagList::WriteTag_Line("End of the List " + shortName, "", NSPIndent, S);
  if (TagBitOn(TagOptions, 13)) S.WriteLn("");
  TagName = declared;
  return result;
}

tErrorRec TTagVarSimulList::ReadTag(TDOSStr& S) {
  tErrorRec result;
  ++NRead;
  TVarSimulList* list = List();
  if (list == nullptr) {
    result.SetError(efIOF_ListNotCreated, {}, TagName);
    return result;
  }
  // The list is emptied and refilled only for a positive number in Field; otherwise it keeps its
  // entries and the result stays a default tErrorRec.
  if (ValLinStr(Field, 1) > 0) {
    list->Clear();
    list->NSPIndent = NSPIndent;
    result = list->Read(S);
  }
  return result;
}

// ---------------------------------------------------------------------------------------------------------------
// Lines of identifiers

namespace {

// An index out of range or a null array gives an empty string.
std::string IdentItemStr(const std::vector<TVarIdent>* a, int i, const TTagFlags& flags) {
  if (a == nullptr || i < 0 || i >= static_cast<int>(a->size())) return {};
  const std::string name = VarIdentToStr((*a)[static_cast<size_t>(i)]);
  return flags.Has(tfEnumWithPrefix) ? "vi" + name : name;
}

void IdentSetItem(std::vector<TVarIdent>* a, std::string_view text, int i, const TTagFlags& flags) {
  if (a == nullptr || i < 0 || i >= static_cast<int>(a->size())) return;
  // Blanks around an element (a hand-edited line) are not part of the name, nor of its prefix.
  text = TrimSpacesView(text);
  // Two characters are cut without comparing them to "vi": " viAbc " is trimmed to "viAbc", then
  // becomes "Abc". Text of two characters or fewer becomes empty.
  if (flags.Has(tfEnumWithPrefix)) text = text.size() > 2 ? text.substr(2) : std::string_view{};
  (*a)[static_cast<size_t>(i)] = StrToVarIdent(TrimSpacesView(text));
}

}  // namespace

TTagVarIdentDynArray::TTagVarIdentDynArray(std::string ATagName, TVarIdentSet* aArray, int32_t aNSPIndent,
                                           TTagFlags aTagFlags)
    : TTagDynArray(std::move(ATagName), aNSPIndent, aTagFlags), fVarIdentArray(aArray) {}

TTagVarIdentDynArray::~TTagVarIdentDynArray() { DestroyVar(); }

// A set supplied by the caller is not deleted here; the tag merely stops pointing to it.
void TTagVarIdentDynArray::CreateVar() {
  DestroyVar();
  fVarIdentArray = new TVarIdentSet();
  VarOwn = true;
}

void TTagVarIdentDynArray::DestroyVar() {
  // VarOwn decides whether the set may be deleted. A borrowed set survives, and the tag goes on
  // pointing to it.
  if (VarOwn) {
    delete fVarIdentArray;
    fVarIdentArray = nullptr;
  }
  VarOwn = false;
  VarAdr = nullptr;
}

int TTagVarIdentDynArray::GetCount() const {
  return fVarIdentArray != nullptr ? static_cast<int>(fVarIdentArray->size()) : 0;
}

void TTagVarIdentDynArray::SetCount(int n) {
  // Growing fills the new places with viNone, and shrinking drops the tail. A negative n counts as
  // 0, since the cast to size_t would otherwise turn it into a huge size.
  if (fVarIdentArray != nullptr) fVarIdentArray->resize(static_cast<size_t>(n < 0 ? 0 : n), viNone);
}

std::string TTagVarIdentDynArray::GetItemStr(int i) const { return IdentItemStr(fVarIdentArray, i, fTagFlags); }

void TTagVarIdentDynArray::SetItemStr(std::string_view text, int i) {
  IdentSetItem(fVarIdentArray, text, i, fTagFlags);
}

}  // namespace tarvik
