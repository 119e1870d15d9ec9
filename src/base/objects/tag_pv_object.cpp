/*
 * Stores objects inside another object's text, singly or as a counted list, and restores them from
 * it. Reading starts after the tag's own line, with that line's value in Field: the kind named by
 * a header selects or checks the object, which then gets its parent, name and indentation and
 * reads its own lines from the shared stream. SkipObjectBody passes over a body for which no
 * fitting object is at hand, so that the enclosing reader does not take its lines for fields of
 * its own. Writing sets name, indentation and options on the object just before its Write.
 */
#include "base/objects/tag_pv_object.h"

#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tag_reader.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr std::string_view kHeaderPrefix = "PVObject_";

bool EqualsNoCase(std::string_view a, std::string_view b) { return SameTextAscii(a, b); }
bool IsArrayKind(tObjPVType k) { return k == pvArray || k == pvMainArray || k == pvSubArray; }
// The three array kinds stand for one another, so a header naming pvSubArray is accepted by an
// object of kind pvArray.
bool SameKind(tObjPVType a, tObjPVType b) { return a == b || (IsArrayKind(a) && IsArrayKind(b)); }

// The next non-empty line split at its first "="; false at the end of the stream.
bool NextLine(TDOSStr& S, std::string& name, std::string& value) {
  std::string line;
  while (S.ReadLine(line, 0, kStripSpaces)) {
    if (TrimSpacesView(line).empty()) continue;
    // Only the first "=" separates: "A=B=C" gives name "A" and value "B=C". A line without "="
    // becomes a name with an empty value, which is how the "End of ..." lines reach the callers.
    const size_t eq = line.find('=');
    name = TrimSpaces(std::string_view(line).substr(0, eq == std::string::npos ? line.size() : eq));
    value = eq == std::string::npos ? std::string() : TrimSpaces(std::string_view(line).substr(eq + 1));
    return true;
  }
  return false;
}

// Skips the body of an object whose header was just read, up to its own end line (objects of the same kind
// nested in it included).
void SkipObjectBody(TDOSStr& S, std::string_view kindValue) {
  const std::string end = "End of PVObject " + std::string(kindValue);
  std::string name, value;
  // Depth counts the open objects of this kind, starting with the one whose header was read. With
  // one nested object of the same kind it goes 1, 2, 1, 0. Objects of other kinds close with a
  // different end line and need no counting. The end of the stream also ends the loop.
  int depth = 1;
  while (depth > 0 && NextLine(S, name, value)) {
    if (StartsTextAscii(name, kHeaderPrefix) && EqualsNoCase(value, kindValue)) ++depth;
    else if (EqualsNoCase(name, end)) --depth;
  }
}

// Reads the body of an object whose header "PVObject_<name>=<Field>" was read.
tErrorRec ReadEmbedded(TObjPV& obj, std::string_view name, int32_t indent, TObjPV* parent, TDOSStr& S) {
  // InitInst comes first, so that the parent, name and indentation assigned after it stand
  // whatever it sets.
  obj.InitInst();
  obj.SetParentObj(parent);
  obj.VarName = std::string(name);
  obj.NSPIndent = indent;
  obj.UsesTags = true;
  tErrorRec rec = obj.ReadBody(S);
  if (rec.HasNoFatalError()) obj.SetObjectLoaded();
  return rec;
}

}  // namespace

// ---- TTagPVObject ----

TTagPVObject::TTagPVObject(const std::string& aName, std::unique_ptr<TObjPV>* aObj, int32_t aIndent,
                           tObjPVType aKind, int32_t aOptions, TObjPV* aParent)
    : TTagElem(std::string(kHeaderPrefix) + aName, aObj, aIndent, aOptions),
      fOwned(aObj),
      fKind(aKind),
      fParent(aParent),
      fName(aName) {
  VarType = vtPVObject;
}

TTagPVObject::TTagPVObject(const std::string& aName, TObjPV& aObj, int32_t aIndent, int32_t aOptions,
                           TObjPV* aParent)
    : TTagElem(std::string(kHeaderPrefix) + aName, &aObj, aIndent, aOptions),
      fFixed(&aObj),
      fKind(aObj.ObjPVType),
      fParent(aParent),
      fName(aName) {
  VarType = vtPVObject;
}

TObjPV* TTagPVObject::Object() const {
  if (fFixed != nullptr) return fFixed;
  return fOwned != nullptr ? fOwned->get() : nullptr;
}

int TTagPVObject::WriteTag(TDOSStr& S) {
  TObjPV* obj = Object();
  if (obj == nullptr) return 0;
  int n = 0;
  if (TagBitOn(TagOptions, 12)) n += TTagList::WriteTag_Line("", "", 0, S);
  // These settings stay on the object after writing; the tag's values replace whatever it held
  // before.
  obj->VarName = fName;
  obj->NSPIndent = NSPIndent;
  obj->TagOptions = TagOptions;
  n += obj->Write(S);
  if (TagBitOn(TagOptions, 13)) n += TTagList::WriteTag_Line("", "", 0, S);
  return n;
}

tErrorRec TTagPVObject::ReadTag(TDOSStr& S) {
  tErrorRec rec;
  ++NRead;
  const tObjPVType named = ObjPVTypeFromName(Field);
  TObjPV* obj = Object();
  if (obj == nullptr) {
    if (fOwned == nullptr) {
      rec.SetError(efIOF_ListNotCreated, {}, TagName);
      SkipObjectBody(S, Field);
      return rec;
    }
    // The declared kind wins over the one in the header, which is used only when fKind is pvNone.
    // A header naming another kind is then refused by the SameKind test below, and the object
    // created here stays in the caller's pointer.
    const tObjPVType kind = fKind != pvNone ? fKind : named;
    rec = CreateObjPVOfType(kind, *fOwned);
    if (!rec.HasNoFatalError() || !*fOwned) {
      // Creation may report no fatal error and still leave the pointer empty; this turns that case
      // into an error.
      if (rec.HasNoFatalError()) rec.SetError(efGEN_UndefInstance, {}, std::string(ObjPVTypeValueName(kind)));
      rec.EContext = TagName;
      SkipObjectBody(S, Field);
      return rec;
    }
    obj = fOwned->get();
  }
  if (!SameKind(named, obj->ObjPVType)) {
    rec.SetError(efIOE_UnexpectedPVObject, {}, std::string(ObjPVTypeValueName(obj->ObjPVType)), Field);
    SkipObjectBody(S, Field);
    return rec;
  }
  return ReadEmbedded(*obj, fName, NSPIndent, fParent, S);
}

// Takes the same steps as ReadTag from a reader node. No line stream is involved, so an error
// returns at once with nothing to skip.
tErrorRec TTagPVObject::ReadTagReader(const TTagReader& node) {
  tErrorRec rec;
  ++NRead;
  TObjPV* obj = Object();
  const tObjPVType named = ObjPVTypeFromName(node.TagValue());
  if (obj == nullptr && fOwned != nullptr) {
    rec = CreateObjPVOfType(fKind != pvNone ? fKind : named, *fOwned);
    if (!rec.HasNoFatalError()) return rec;
    obj = fOwned->get();
  }
  if (obj == nullptr) {
    rec.SetError(efGEN_UndefInstance, {}, node.TagValue());
    return rec;
  }
  if (!SameKind(named, obj->ObjPVType)) {
    rec.SetError(efIOE_UnexpectedPVObject, {}, std::string(ObjPVTypeValueName(obj->ObjPVType)), node.TagValue());
    return rec;
  }
  obj->InitInst();
  obj->SetParentObj(fParent);
  obj->VarName = fName;
  return obj->ReadTagReader(node);
}

tErrorRec TTagPVObject::CompareVal(TTagElem& ref) {
  auto* r = dynamic_cast<TTagPVObject*>(&ref);
  if (r == nullptr) return WrongTypeRec(ref);
  const TObjPV* a = Object();
  const TObjPV* b = r->Object();
  if (a == nullptr && b == nullptr) return {};
  if (a == nullptr || b == nullptr) return ValuesDifferRec(a ? "object" : "none", b ? "object" : "none");
  // Kinds must match exactly here, unlike in reading: a pvArray and a pvSubArray differ. The kind
  // is tested first, so IsEqual only runs on two objects of one kind.
  if (a->ObjPVType != b->ObjPVType || a->IsEqual(*b) != 0) return ValuesDifferRec(a->DisplayStr(), b->DisplayStr());
  return {};
}

// ---- TTagObjPVList ----

TTagObjPVList::TTagObjPVList(const std::string& aName, TList* aList, int32_t aIndent, int32_t aOptions,
                             TObjPV* aOwner)
    : TTagElem(aName + ", list of", aList, aIndent, aOptions), fOwner(aOwner), fName(aName) {
  VarType = vtListObjects;
}

int TTagObjPVList::WriteTag(TDOSStr& S) {
  TList* list = Var<TList>();
  if (list == nullptr || list->empty()) return 0;
  int n = 0;
  if (TagBitOn(TagOptions, 12)) n += TTagList::WriteTag_Line("", "", 0, S);
  n += TTagList::WriteTag_Line(TagName, std::to_string(list->size()) + " PVObjects", NSPIndent, S);
  int i = 0;
  for (const std::unique_ptr<TObjPV>& obj : *list) {
    ++i;
    if (!obj) continue;
    n += TTagList::WriteTag_Line("", "", 0, S);
    obj->VarName = std::to_string(i);
    obj->NSPIndent = NSPIndent + 2;
    // The list's own options are not handed down: bits 12 and 13 would otherwise be applied by the
    // list and passed to each element as well.
    obj->TagOptions = 0;
    n += obj->Write(S);
  }
  n += TTagList::WriteTag_Line("End of " + fName, "", NSPIndent, S);
  if (TagBitOn(TagOptions, 13)) n += TTagList::WriteTag_Line("", "", 0, S);
  return n;
}

tErrorRec TTagObjPVList::ReadTag(TDOSStr& S) {
  tErrorRec rec;
  ++NRead;
  TList* list = Var<TList>();
  if (list == nullptr) {
    rec.SetError(efIOF_ListNotCreated, {}, TagName);
    return rec;
  }
  const std::string end = "End of " + fName;
  // Field holds the text after "=", such as "3 PVObjects". With a count of zero or less no object
  // is read and only the end line is looked for.
  const int count = ValLinStr(Field, 1);
  std::string name, value;
  bool stop = false;
  // Counts are never trusted for allocation: the objects are read one by one up to the end line.
  for (int i = 1; i <= count && !stop; ++i) {
    // Position and line number are saved together, because a line handed back to the enclosing
    // reader must restore both; otherwise later line numbers would be off by the lines read twice.
    const int64_t before = S.Position();
    const int32_t line = S.NoLigne;
    if (!NextLine(S, name, value)) break;
    if (EqualsNoCase(name, end)) {
      // The end line is already consumed, so the method returns here and does not enter the
      // closing loop, which would look for a second one.
      rec.SetError(ewIOE_UnexpectedListEnd, {}, name);
      return rec;
    }
    if (!StartsTextAscii(name, kHeaderPrefix)) {
      rec.SetError(ewIOE_UnexpectedTag, {}, std::string(kHeaderPrefix), name);
      S.Seek(before);
      S.NoLigne = line;
      return rec;
    }
    std::unique_ptr<TObjPV> obj;
    tErrorRec created = CreateObjPVOfType(ObjPVTypeFromName(value), obj);
    if (!created.HasNoFatalError() || !obj) {
      rec = created;
      if (rec.HasNoFatalError()) rec.SetError(efGEN_UndefInstance, {}, value);
      rec.EContext = TagName;
      // Leaves the unknown object's body first; the closing loop then drops the remaining lines,
      // as stop is set.
      SkipObjectBody(S, value);
      stop = true;
      break;
    }
    tErrorRec r = ReadEmbedded(*obj, name.substr(kHeaderPrefix.size()), NSPIndent + 2, fOwner, S);
    // Only the first fatal error is kept. The element is appended even so and the next one is
    // read; results without a fatal error are not passed on.
    if (!r.HasNoFatalError() && rec.HasNoFatalError()) rec = r;
    list->push_back(std::move(obj));
  }
  // The end line. After an unknown kind the lines of the objects left unread are skipped up to it; otherwise a
  // line that is not the end line belongs to the enclosing object and is left unread.
  for (;;) {
    const int64_t before = S.Position();
    const int32_t line = S.NoLigne;
    if (!NextLine(S, name, value) || EqualsNoCase(name, end)) break;
    if (!stop) {
      S.Seek(before);
      S.NoLigne = line;
      break;
    }
  }
  return rec;
}

tErrorRec TTagObjPVList::CompareVal(TTagElem& ref) {
  auto* r = dynamic_cast<TTagObjPVList*>(&ref);
  if (r == nullptr) return WrongTypeRec(ref);
  const TList* a = Var<TList>();
  const TList* b = r->Var<TList>();
  // A tag without a list counts as an empty list. Elements are then compared by position, so the
  // same objects in another order differ.
  const size_t na = a ? a->size() : 0, nb = b ? b->size() : 0;
  if (na != nb) return ValuesDifferRec(std::to_string(na), std::to_string(nb));
  for (size_t i = 0; i < na; ++i) {
    const TObjPV* x = (*a)[i].get();
    const TObjPV* y = (*b)[i].get();
    if ((x == nullptr) != (y == nullptr)) return ValuesDifferRec(std::to_string(i + 1), "none");
    if (x && (x->ObjPVType != y->ObjPVType || x->IsEqual(*y) != 0))
      return ValuesDifferRec(x->DisplayStr(), y->DisplayStr());
  }
  return {};
}

}  // namespace tarvik
