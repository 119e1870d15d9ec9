/*
 * Frames stored objects as tagged text and makes empty objects by kind. Class registrations fill
 * one table of factories indexed by kind, and CreateObjPVOfType looks a kind up there, also on
 * behalf of the tag lists when they meet a legacy block. Reading goes from Read, which checks the
 * header line, to ReadBody, which builds the tag list and lets it consume the rest. Writing uses
 * the same list, built with the header element in it.
 */
#include "base/obj_pv.h"

#include <array>
#include <cctype>

#include "util/dos_str.h"
#include "util/string_utils.h"
#include "util/tag_elem.h"
#include "util/tag_list.h"

namespace tarvik {

namespace {

// Expanded from the same macro list as the enumeration, so the index of a name is its kind's
// value. A kind inserted in the middle shifts both together.
constexpr std::array<std::string_view, pvLast + 1> kObjPVTypeNames = {
#define TARVIK_OBJPV_NAME(name) #name,
    TARVIK_OBJPV_TYPES(TARVIK_OBJPV_NAME)
#undef TARVIK_OBJPV_NAME
};

// The table is a local static, built at the first call, so registrations running during static
// initialisation of other source files find it ready. Kinds not registered hold a null factory.
std::array<TObjPVFactory, pvLast + 1>& Registry() {
  static std::array<TObjPVFactory, pvLast + 1> registry{};
  return registry;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// The three array kinds are read in each other's place.
bool IsArrayKind(tObjPVType k) { return k == pvArray || k == pvMainArray || k == pvSubArray; }

// The header line of a stored object: "PVObject_" + name, "=", "pv" + kind. Written always; the object reads
// its header itself, so the list never converts it.
class TTagObjPVHeader : public TTagElem {
 public:
  TTagObjPVHeader(std::string tagName, std::string value, int32_t indent)
      : TTagElem(std::move(tagName), nullptr, indent, 0) {
    Field = std::move(value);
    fValue = Field;
  }
  std::string_view ClassName() const override { return "TTagObjPVHeader"; }
  int WriteTag(TDOSStr& stream) override {
    // Field is set again from the kept copy, so the line written does not depend on what happened
    // to Field since construction.
    Field = fValue;
    return WriteFieldLine(stream);
  }
  uint32_t GetVarSize() const override { return 0; }

 private:
  std::string fValue;
};

// The block of a legacy object, read into the scratch object and never written back.
class TTagLegacyObjPV : public TTagElem {
 public:
  TTagLegacyObjPV(const std::string& tagName, TObjPV* object, int32_t indent)
      : TTagElem(tagName, object, indent, 0), fObject(object) {
    Field = tagName;
    VarType = vtPVObject;
  }
  std::string_view ClassName() const override { return "TTagLegacyObjPV"; }
  int WriteTag(TDOSStr& /*stream*/) override { return 0; }
  // Reads the element's own line first, then hands the stream to the object for the lines that
  // follow. Without an object, only that first line is consumed.
  tErrorRec ReadTag(TDOSStr& stream) override {
    tErrorRec rec = ReadLineBase(stream);
    if (rec.NotEmpty() || fObject == nullptr) return rec;
    // Must precede ReadBody, which builds the object's tag list.
    fObject->NSPIndent = NSPIndent;
    return fObject->ReadBody(stream);
  }
  uint32_t GetVarSize() const override { return 0; }

 private:
  TObjPV* fObject;
};

class TObjPVLegacyFactory : public TLegacyObjectFactory {
 public:
  std::unique_ptr<TTaggedObject> CreateLegacyObject(int kind, TTaggedObject* parent, std::string& message) override {
    auto* parentPV = dynamic_cast<TObjPV*>(parent);
    if (parentPV == nullptr) {
      message = "Legacy object must be a TObjPV";
      return nullptr;
    }
    // The range is tested on the int, before the cast to the one-byte enumeration: 256 would
    // otherwise wrap to 0 and pass as pvNone.
    if (kind < 0 || kind > pvLast) {
      message = "ObjPVType = " + std::to_string(kind) + " not supported";
      return nullptr;
    }
    std::unique_ptr<TObjPV> obj;
    tErrorRec rec = CreateObjPVOfType(static_cast<tObjPVType>(kind), obj);
    if (!obj) {
      message = rec.EMessage;
      return nullptr;
    }
    // Registered factories take no argument, so the parent can only be attached once the object
    // exists.
    obj->SetParentObj(parentPV);
    return obj;
  }
  std::unique_ptr<TTagElem> CreateObjectElem(const std::string& tagName, TTaggedObject* object,
                                             int32_t indent) override {
    return std::make_unique<TTagLegacyObjPV>(tagName, dynamic_cast<TObjPV*>(object), indent);
  }
};

}  // namespace

std::string_view ObjPVTypeName(tObjPVType kind) { return kind <= pvLast ? kObjPVTypeNames[kind] : std::string_view{}; }

// An unknown name and the name "pvNone" give the same answer, so a caller cannot tell them apart
// by the result.
tObjPVType ObjPVTypeFromName(std::string_view name) {
  name = TrimSpacesView(name);
  for (size_t i = 0; i < kObjPVTypeNames.size(); ++i)
    if (EqualNoCase(kObjPVTypeNames[i], name)) return static_cast<tObjPVType>(i);
  return pvNone;
}

void InstallObjPVLegacyFactory() {
  static TObjPVLegacyFactory factory;
  SetLegacyObjectFactory(&factory);
}

bool RegisterObjPVClass(tObjPVType kind, TObjPVFactory factory) {
  InstallObjPVLegacyFactory();
  if (kind > pvLast) return false;
  Registry()[kind] = factory;
  return true;
}

// obj is emptied first, so a former object never survives a failure. A factory that returns null
// is reported like a kind without a factory.
tErrorRec CreateObjPVOfType(tObjPVType kind, std::unique_ptr<TObjPV>& obj) {
  obj.reset();
  tErrorRec rec;
  TObjPVFactory f = kind <= pvLast ? Registry()[kind] : nullptr;
  if (f != nullptr) obj = f();
  if (!obj) {
    rec.ErrCode = efIOE_UnrecognizedPVObject;
    rec.EMessage = "ObjPVType = " + std::string(kind <= pvLast ? ObjPVTypeName(kind) : "?") + " not supported";
  }
  return rec;
}

// ---- TObjPV ----

TObjPV::TObjPV(tObjPVType kind, TObjPV* parent) : ObjPVType(kind), fParent(parent) {}

TObjPV::~TObjPV() = default;

std::unique_ptr<TTaggedObject> TObjPV::NewInstance() const { return std::make_unique<TObjPV>(ObjPVType); }

void TObjPV::SetTagList(int options) {
  TTaggedObject::SetTagList(options);
  // For a pvModule named "X" the framing is "PVObject_X=pvModule" and "End of PVObject pvModule".
  // Both follow from VarName and ObjPVType, which must be set before this call.
  TagList->FirstTag = HeaderTagName() + "=" + HeaderValue();
  TagList->EndTag = EndTagText();
  TagList->LastTagList = TagList->EndTag;
  // The header line is written by the list but read by the object itself: a list built for reading does not
  // declare it, so that the header of a nested object of the same name is never taken for this one's.
  if ((options & 1) == 0) TagList->AddNew<TTagObjPVHeader>(HeaderTagName(), HeaderValue(), TagList->NSPIndent);
  // Comes after the header element, which keeps the outer depth; the elements added from here on,
  // those of subclasses included, sit two spaces deeper.
  TagList->NSPIndent += 2;
  if (!TagBitOn(TagOptions, 15)) TagList->AddNew<TTagVersion>("Version", &fVersion, TagList->NSPIndent, false);
  TagList->AddNew<TTagLongWord>("Flags", &Calcul, TagList->NSPIndent, kTagOptHex | kTagOptWriteZero);
}

tErrorRec TObjPV::Read(TDOSStr& stream) {
  tErrorRec rec;
  // Position and line number are saved together, so that putting the line back also keeps the line
  // count right.
  const int64_t start = stream.Position();
  const int32_t startLine = stream.NoLigne;
  std::string line;
  while (stream.ReadLine(line, 0, kStripSpaces) && line.empty()) {
  }
  auto putBack = [&]() {
    stream.Seek(start);
    stream.NoLigne = startLine;
  };
  // A line with "=" is a field or a header, so a value that happens to contain "End of " does not
  // end the list.
  if (line.find('=') == std::string::npos &&
      (line.find("End of ") != std::string::npos || line.find("EndTags") != std::string::npos ||
       line.find("  End") != std::string::npos)) {
    putBack();
    rec.SetError(ewIOF_EndOfList);
    return rec;
  }
  size_t eq = line.find('=');
  std::string_view name = TrimSpacesView(std::string_view(line).substr(0, eq == std::string::npos ? line.size() : eq));
  if (!StartsNoCase(name, "PVObject_")) {
    putBack();
    rec.SetError(efIOE_UnrecognizedPVObject, {}, line);
    return rec;
  }
  std::string_view value =
      eq == std::string::npos ? std::string_view{} : TrimSpacesView(std::string_view(line).substr(eq + 1));
  tObjPVType found = ObjPVTypeFromName(value);
  // Here the header stays consumed, unlike in the two cases above: the stream is left at the
  // object's first line.
  if (found != ObjPVType && !(IsArrayKind(found) && IsArrayKind(ObjPVType))) {
    rec.SetError(efIOE_UnexpectedPVObject, {}, std::string(ObjPVTypeName(ObjPVType)), std::string(value));
    return rec;
  }
  // 9 is the length of "PVObject_": "PVObject_Abc" gives "Abc". The name is stored before ReadBody
  // because the list's first tag is made from it.
  VarName = std::string(name.substr(9));
  return ReadBody(stream);
}

tErrorRec TObjPV::ReadBody(TDOSStr& stream) {
  // Bit 0 asks for a reading list, which leaves the header element out. The call is virtual, so a
  // subclass's own fields are declared too.
  SetTagList(1);
  return TagList->ReadTagList(stream);
}

}  // namespace tarvik
