#include "shading/lists/tag_shd_obj_list.h"

#include <chrono>
#include <cstdlib>

#include "shading/faceted/generic_object.h"
#include "util/core/log.h"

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

TTagShdObjList::~TTagShdObjList() { TTagShdObjList::DestroyVar(); }

void TTagShdObjList::CreateVar() {
  DestroyVar();
  VarAdr = new TShdObjectList(0, fParent);
  VarOwn = true;
}

void TTagShdObjList::DestroyVar() { DestroyOwnVar<TShdObjectList>(); }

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
    obj->TagOptions = TagOptions;
    if (fParent) obj->SetParentObj(fParent);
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
  const auto started = std::chrono::steady_clock::now();
  list->ClearAll();
  const int waited = std::atoi(TrimSpaces(Field).c_str());
  const std::string end = "End of " + fName;
  std::string line;
  int64_t start;
  int32_t startLine;
  // The first line of the current run of lines that name no object (-1 outside a run): a few stray lines are
  // passed over, a longer run means the list is not what it claims and reading stops there.
  int32_t firstBad = -1;
  while (PeekLine(S, line, start, startLine)) {
    if (SameTextAscii(line, end)) break;
    const size_t eq = line.find('=');
    std::string kindValue = eq == std::string::npos ? std::string() : TrimSpaces(std::string_view(line).substr(eq + 1));
    const bool header = StartsTextAscii(line, kObjectHeader) && eq != std::string::npos;
    const tObjPVType kind = header ? ObjPVTypeFromName(kindValue) : pvNone;
    std::unique_ptr<TObjPV> made;
    if (kind != pvNone) CreateObjPVOfType(kind, made);
    auto* shd = dynamic_cast<TShdObject*>(made.get());
    if (!shd && header) {
      // An object header of a kind this program cannot hold (a newer file's): that object is passed over whole,
      // so the objects after it are still read.
      tErrorRec bad;
      bad.SetError(efGEN_UndefInstance, {}, kindValue.substr(0, 240));
      bad.EContext = TagName;
      rec.CombineError(bad);
      SkipShdObject(S, kindValue);
      firstBad = -1;
      continue;
    }
    if (!shd) {
      if (firstBad < 0) firstBad = startLine;
      if (startLine - firstBad > 4) {
        Rewind(S, start, startLine);
        const std::string value = (eq == std::string::npos ? line : kindValue).substr(0, 240);
        rec.SetError(ewIOE_UnexpectedObjPV, {}, TagBitOn(TagOptions, 17) ? "Shd..." : "VarIDent", value);
        WriteLogMsg("Sortie avec LigDeb = " + std::to_string(startLine) + ", LigDebErr = " + std::to_string(firstBad) +
                        "\r\n" + rec.EMessage,
                    "TTagShdObjList", "ReadTag", ltErr);
        break;
      }
      continue;
    }
    firstBad = -1;
    made.release();
    std::unique_ptr<TShdObject> obj(shd);
    obj->SetParentObj(fParent ? fParent : list->GetParentObj());
    obj->NSPIndent = NSPIndent + 2;
    Rewind(S, start, startLine);
    tErrorRec r = obj->Read(S);
    const bool failed = !r.HasNoFatalError();
    if (failed) r.EContext = "Reading PV Object " + std::string(ObjPVTypeValueName(kind));
    rec.CombineError(r);
    // An object read only in part is not kept: the list ends with the objects before it.
    if (failed) break;
    // A mesh without vertices has nothing to show or to cast: it is not kept.
    const auto* mesh = dynamic_cast<const TShdGenericObject*>(obj.get());
    if (mesh == nullptr || mesh->NVertices() > 0) list->Add(std::move(obj));
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  std::string out = "OUT Read TShdObjectList, " + std::to_string(ms.count()) + " ms, NObjects Waited = " +
                    std::to_string(waited) + ", NObjects Read = " + std::to_string(list->Count());
  if (!rec.HasNoFatalError()) out += "\r\n" + rec.EMessage;
  WriteLogMsg(out, "TTagShdObjList", "ReadTag", ltDev);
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
