#include "base/objects/tag_list_objects.h"

#include <array>
#include <atomic>

#include "util/core/object_utils.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

struct TKindText {
  std::string_view TypeWord;
  std::string_view ElementTag;
  bool Block;
};

constexpr std::array<TKindText, toLast + 1> kKinds = {{
    {"tPoint", "Point", true},                                // toNone
    {"tOperPoint", "Point", false},                           // toOperPoints
    {"tMeasPoint", "Point", false},                           // toMeasPoints
    {"tPoint", "Module", false},                              // toPLModule
    {"tModule", "Module", false},                             // toMLModule
    {"tChampZone", "Zone", true},                             // toChampZone
    {"tChampZoneRow", "Row", true},                           // toChampZoneRow
    {"TGroupeObjetsOmbrage", "ObjectsGroup", true},           // toGroupeObjetsOmbrage
    {"TSEInverterInputs", "SEInverter", false},               // toSEInverter
    {"THWInverter", "HWInverter", false},                     // toHWInverter
    {"tVarASCII", "VarASCII", true},                          // toVarASCII
    {"tPipe", "Pipe", true},                                  // toPipe
    {"InvestmentCost", "InvestmentCost", true},               // toInvestmentCost
    {"OperatingCost", "OperatingCost", true},                 // toOperatingCost
    {"Loan", "Loan", true},                                   // toLoan
    {"tPoint", "Point", true},                                // toLast
}};

// Filled at start-up, read whenever a list is read, by any thread: atomic slots.
std::array<std::atomic<TListElementCreator>, toLast + 1>& Creators() {
  static std::array<std::atomic<TListElementCreator>, toLast + 1> creators{};
  return creators;
}

const TKindText& Kind(tTaggedObjectType k) { return kKinds[k <= toLast ? k : toNone]; }

}  // namespace

std::string_view TaggedObjectTypeWord(tTaggedObjectType kind) { return Kind(kind).TypeWord; }
std::string_view TaggedObjectElementTag(tTaggedObjectType kind) { return Kind(kind).ElementTag; }
bool TaggedObjectIsBlock(tTaggedObjectType kind) { return Kind(kind).Block; }

bool RegisterListElementClass(tTaggedObjectType kind, TListElementCreator creator) {
  if (kind > toLast) return false;
  Creators()[kind].store(creator, std::memory_order_release);
  return true;
}

TTagListObjects::TTagListObjects(std::string aTagName, TList* bList, int32_t aNSPIndent, int32_t aOptions,
                                 tTaggedObjectType aTaggedObjectType, TTaggedObject* aParent)
    : TTagElem(aTagName + ", list of", bList, aNSPIndent, aOptions),
      TaggedObjectType(aTaggedObjectType),
      fParent(aParent),
      fDeclaredName(std::move(aTagName)) {
  VarType = vtListObjects;
}

TTagListObjects::~TTagListObjects() { TTagListObjects::DestroyVar(); }

void TTagListObjects::CreateVar() { CreateOwnVar<TList>(); }

void TTagListObjects::DestroyVar() { DestroyOwnVar<TList>(); }

int TTagListObjects::WriteTag(TDOSStr& S) {
  if (!HasList() || ItemCount() == 0) return 0;
  const TKindText& k = Kind(TaggedObjectType);
  int lines = 0;
  const auto line = [&](std::string_view name, std::string_view value, int indent) {
    TTagList::WriteTag_Line(name, value, indent, S);
    ++lines;
  };
  if (TagBitOn(TagOptions, 12)) line("", "", 0);
  line(TagName, std::to_string(ItemCount()) + " " + std::string(k.TypeWord), NSPIndent);
  const int32_t elemIndent = TagBitOn(TagOptions, 4) ? NSPIndent : NSPIndent + 2;
  int i = 0;
  for (size_t n = 0; n < ItemCount(); ++n) {
    TTaggedObject* e = ItemAt(n);
    ++i;
    if (k.Block) {
      line(k.ElementTag, std::to_string(i), elemIndent);
      if (e) {
        e->NSPIndent = elemIndent + 2;
        e->Write(S);
      }
    } else if (e) {
      line(std::string(k.ElementTag) + "_" + std::to_string(i), e->WriteTagField(), elemIndent);
    }
  }
  const size_t comma = fDeclaredName.find(',');
  line("End of List " + fDeclaredName.substr(0, comma), "", NSPIndent);
  if (TagBitOn(TagOptions, 13)) line("", "", 0);
  return lines;
}

bool TTagListObjects::NextLine(TDOSStr& S, std::string& name, std::string& value, std::string& line) {
  while (S.ReadLine(line, 0, kStripSpaces)) {
    if (TrimSpacesView(line).empty()) continue;
    const size_t eq = line.find('=');
    name = TrimSpaces(std::string_view(line).substr(0, eq == std::string::npos ? line.size() : eq));
    value = eq == std::string::npos ? std::string() : TrimSpaces(std::string_view(line).substr(eq + 1));
    return true;
  }
  return false;
}

tErrorRec TTagListObjects::ReadTag(TDOSStr& S) {
  tErrorRec rec;
  ++NRead;
  if (!HasList()) {
    rec.SetError(efIOF_ListNotCreated, {}, TagName);
    return rec;
  }
  // The kinds without element class create and read no element; the list's end line is still taken below.
  const bool noClass = TaggedObjectType == toNone || TaggedObjectType >= toLast;
  const int n = noClass ? 0 : ValLinStr(Field, 1);
  const TListElementCreator create =
      noClass ? nullptr : Creators()[TaggedObjectType].load(std::memory_order_acquire);
  if (n > 0 && create == nullptr) {
    rec.SetError(efGEN_UndefInstance, {}, "TaggedObjectType = " + std::string(Kind(TaggedObjectType).TypeWord) +
                                              " not registered");
    rec.EContext = TagName;
    return rec;
  }
  const TKindText& k = Kind(TaggedObjectType);
  std::string name, value, line;
  bool endRead = false;
  for (int i = 1; i <= n; ++i) {
    const int64_t before = S.Position();
    if (!NextLine(S, name, value, line)) break;
    std::unique_ptr<TTaggedObject> e = create(fParent, i);
    if (!e) break;
    if (!k.Block) {
      // The line's name is not compared with the element tag, but an end line is never taken for an element: a
      // count above the lines held would otherwise read the end line and the owner's next fields as elements.
      if (name.rfind("End of List", 0) == 0) {
        rec.SetError(ewIOE_UnexpectedListEnd, {}, name);
        endRead = true;
        break;
      }
      e->ReadTagField(value);
      Append(std::move(e));
      continue;
    }
    // An end line first: "End of List Pipes" also contains the element tag "Pipe".
    const bool endLine = name.rfind("End", 0) == 0;
    if (endLine || UpperCaseStr(name).find(UpperCaseStr(k.ElementTag)) == std::string::npos) {
      if (endLine || name.find("End") != std::string::npos) {
        rec.SetError(ewIOE_UnexpectedListEnd, {}, name);
        endRead = true;
      } else {
        rec.SetError(ewIOE_UnexpectedTag, {}, std::string(k.ElementTag), name);
        S.Seek(before);  // the line belongs to the enclosing object
        S.NoLigne -= 1;
      }
      break;
    }
    // The element read back takes the indentation its writer gives it (the list's, one step in), so that a block
    // written again after a read lines up as before.
    e->NSPIndent = NSPIndent + 4;
    e->Read(S);
    if (TaggedObjectType == toVarASCII && !BoundToTaggedObjectList()) {
      // The columns of a format are read into a list of any tagged object only.
      if (rec.HasNoErrorOrWarning()) {
        rec.SetError(efGEN_UndefInstance, {}, PointerToStr(VarAdr) + ", Waited TList<TTaggedObject>");
        rec.EContext = "TaggedObjectType = " + TaggedObjectTypeStr(TaggedObjectType);
        ShowWarning("Read List of <TaggedObjects>\r\n" + rec.DisplayStr(0), "TTagListObjects.ReadTag");
      }
      continue;
    }
    Append(std::move(e));
  }
  if (!endRead) {
    // The end line; anything else is left to the enclosing list.
    const int64_t before = S.Position();
    if (NextLine(S, name, value, line) && TrimSpacesView(line).rfind("End of List", 0) != 0) {
      S.Seek(before);
      S.NoLigne -= 1;
    }
  }
  return rec;
}

}  // namespace tarvik
