#include "shading/lists/tag_shd_obj_list.h"

#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace tag_shd_list_detail {

constexpr std::string_view kObjectHeader = "PVObject_";

// The next non-empty line, trimmed, and where it began; false at the end of the stream.
bool PeekLine(TDOSStr& S, std::string& line, int64_t& start, int32_t& startLine) {
  for (;;) {
    start = S.Position();
    startLine = S.NoLigne;
    if (!S.ReadLine(line)) return false;
    line = TrimSpaces(line);
    if (!line.empty()) return true;
  }
}

void Rewind(TDOSStr& S, int64_t start, int32_t startLine) {
  S.Seek(start);
  S.NoLigne = startLine;
}

// After an object's header whose kind cannot be read: every line up to that object's own end line (objects of the
// same kind nested in it included).
void SkipShdObject(TDOSStr& S, std::string_view kindValue) {
  const std::string end = "End of PVObject " + std::string(kindValue);
  std::string line;
  int64_t start;
  int32_t startLine;
  int depth = 1;
  while (depth > 0 && PeekLine(S, line, start, startLine)) {
    const size_t eq = line.find('=');
    if (StartsTextAscii(line, kObjectHeader) && eq != std::string::npos &&
        SameTextAscii(TrimSpacesView(std::string_view(line).substr(eq + 1)), kindValue))
      ++depth;
    else if (SameTextAscii(line, end))
      --depth;
  }
}

}  // namespace tag_shd_list_detail

TTagShdObjList::TTagShdObjList(const std::string& aName, TShdObjectList* aList, int32_t aIndent, int32_t aOptions,
                               TObjPV* aParent)
    : TTagElem(aName + ", list of", aList, aIndent, aOptions), fParent(aParent), fName(aName) {
  VarType = vtListObjects;
}

int TTagShdObjList::WriteTag(TDOSStr& S) {
  auto* list = Var<TShdObjectList>();
  if (list == nullptr || list->Count() == 0) return 0;
  const bool blankLines = TagBitOn(TagOptions, 12);
  int n = 0;
  if (blankLines) n += TTagList::WriteTag_Line("", "", 0, S);
  n += TTagList::WriteTag_Line(TagName, std::to_string(list->Count()) + " TShdObject", NSPIndent, S);
  const int32_t inner = TagBitOn(TagOptions, 4) ? NSPIndent : NSPIndent + 2;
  int i = 0;
  for (const auto& obj : list->Items()) {
    ++i;
    if (!obj) continue;
    if (blankLines) n += TTagList::WriteTag_Line("", "", 0, S);
    obj->VarName = std::to_string(i);
    obj->NSPIndent = inner;
    obj->TagOptions = 0;
    n += obj->Write(S);
  }
  n += TTagList::WriteTag_Line("End of " + fName, "", NSPIndent, S);
  if (TagBitOn(TagOptions, 13)) n += TTagList::WriteTag_Line("", "", 0, S);
  return n;
}

tErrorRec TTagShdObjList::ReadTag(TDOSStr& S) {
  using namespace tag_shd_list_detail;
  tErrorRec rec;
  ++NRead;
  auto* list = Var<TShdObjectList>();
  if (list == nullptr) {
    rec.SetError(efIOF_ListNotCreated, {}, TagName);
    return rec;
  }
  list->ClearAll();
  const std::string end = "End of " + fName;
  std::string line;
  int64_t start;
  int32_t startLine;
  while (PeekLine(S, line, start, startLine)) {
    if (SameTextAscii(line, end)) return rec;
    const size_t eq = line.find('=');
    if (!StartsTextAscii(line, kObjectHeader) || eq == std::string::npos) {
      // A line that is neither an object nor the end belongs to the enclosing object: the list ends here.
      Rewind(S, start, startLine);
      rec.SetErrorIfFirst(ewIOE_UnexpectedTag, {}, end, line.substr(0, 240));
      return rec;
    }
    const std::string kindValue = TrimSpaces(std::string_view(line).substr(eq + 1));
    std::unique_ptr<TObjPV> made;
    const tObjPVType kind = ObjPVTypeFromName(kindValue);
    if (kind != pvNone) CreateObjPVOfType(kind, made);
    auto* shd = dynamic_cast<TShdObject*>(made.get());
    if (!shd) {
      tErrorRec bad;
      bad.SetError(efGEN_UndefInstance, {}, kindValue.substr(0, 240));
      bad.EContext = TagName;
      rec.CombineError(bad);
      SkipShdObject(S, kindValue);
      continue;
    }
    made.release();
    std::unique_ptr<TShdObject> obj(shd);
    obj->SetParentObj(fParent ? fParent : list->GetParentObj());
    obj->NSPIndent = NSPIndent + 2;
    Rewind(S, start, startLine);
    const tErrorRec r = obj->Read(S);
    rec.CombineError(r);
    list->Add(std::move(obj));
  }
  return rec;
}

tErrorRec TTagShdObjList::CompareVal(TTagElem& ref) {
  auto* r = dynamic_cast<TTagShdObjList*>(&ref);
  if (r == nullptr) return WrongTypeRec(ref);
  const auto* a = Var<TShdObjectList>();
  const auto* b = r->Var<TShdObjectList>();
  if (a == nullptr && b == nullptr) return {};
  const int na = a ? a->Count() : 0, nb = b ? b->Count() : 0;
  if (na != nb) return ValuesDifferRec(std::to_string(na), std::to_string(nb));
  if (na > 0 && a->IsEqual(b) != 0) return ValuesDifferRec(fName, r->fName);
  return {};
}

}  // namespace tarvik
