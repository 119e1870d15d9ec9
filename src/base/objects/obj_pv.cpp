/*
 * Keeps the table of object factories by kind and implements the common base of stored objects:
 * reading, writing, state flags, copying and comparing. Read looks at the first line that is not
 * blank and takes either the tagged way, through SetTagList and the tag list, or the untagged way,
 * through ReadLegacy and the class's ReadLegacyBody. Both ways end in EndOfReading, which marks
 * the object as loaded or keeps the error for the caller. Write stamps version and date, builds
 * the tag list anew and marks the object as saved when the stream reports no error. A class must
 * be registered before an object of its kind can be created, and registering also installs the
 * factory that tag lists use for legacy blocks.
 */
#include "base/objects/obj_pv.h"

#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/objects/obj_load.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/file_utils.h"
#include "util/files/read_limits.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_string.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Filled at start-up and read whenever an object is created, by any thread: each slot is atomic, so that a
// reader on a worker never races with a registration.
std::array<std::atomic<TObjPVFactory>, pvLast + 1>& Registry() {
  // A static inside the function is built at first use, so registrations from static initialisers
  // of other source files find it whatever their order. A null slot means that the kind is not
  // registered; the size pvLast + 1 makes pvLast itself a valid index.
  static std::array<std::atomic<TObjPVFactory>, pvLast + 1> registry{};
  return registry;
}

// The three array kinds are read in each other's place.
bool IsArrayKind(tObjPVType k) { return k == pvArray || k == pvMainArray || k == pvSubArray; }
// A collector plane is also read from a block that names one of the bifacial models: those models keep their
// plane's orientation under their own kind.
bool SameKindForReading(tObjPVType found, tObjPVType own) {
  // The last case works one way only: a collector plane accepts those two bifacial blocks, but a
  // bifacial object does not accept a plain pvCollPlane block.
  return found == own || (IsArrayKind(found) && IsArrayKind(own)) ||
         (own == pvCollPlane && (found == pvBiFacialSheds || found == pvBiFacialTrackers));
}

bool IsZeroVersion(const TVersion& v) { return v.Major == 0 && v.Minor == 0 && v.Release == 0; }

// The byte value of the character at pos of a line of an old binary header: the byte itself, or the code point
// U+0080..U+00FF when the stream gave the Windows-1252 byte as UTF-8 (both agree for the codes used). Advances pos.
int LegacyByteAt(std::string_view line, size_t& pos) {
  // The end of the line gives -1 and leaves pos where it is, so a caller can tell it from a byte
  // of value 0.
  if (pos >= line.size()) return -1;
  const auto c = static_cast<unsigned char>(line[pos]);
  // C2 and C3 are the only UTF-8 lead bytes for U+0080 to U+00FF. Without a continuation byte
  // after it, such a byte is taken as a plain single byte below.
  if ((c == 0xC2 || c == 0xC3) && pos + 1 < line.size()) {
    const auto d = static_cast<unsigned char>(line[pos + 1]);
    if ((d & 0xC0) == 0x80) {
      pos += 2;
      // For C3 A9 the lead byte gives 3 << 6 = 192 and the second byte 41, together 233 (E9).
      return ((c & 0x1F) << 6) | (d & 0x3F);
    }
  }
  ++pos;
  return c;
}

// The modification date of a file, local time; kDefaultDate when unknown.
TDate FileDate(const std::string& path) {
  // The overload with an error code does not throw for a missing or unreadable file; the default
  // date is returned instead.
  std::error_code ec;
  const auto ft = std::filesystem::last_write_time(path, ec);
  if (ec) return kDefaultDate;
  const auto sys = std::chrono::file_clock::to_sys(ft);
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(sys));
  std::tm tm{};
  // localtime_r fills the caller's structure, whereas localtime uses one shared buffer that
  // parallel readings would overwrite.
  if (localtime_r(&t, &tm) == nullptr) return kDefaultDate;
  TDate d;
  // tm_year counts from 1900 and the field holds two digits: 2024 is 124 and becomes 24. tm_mon
  // starts at 0, hence the 1 added to the month.
  d.Year = static_cast<uint8_t>(tm.tm_year % 100);
  d.Month = static_cast<uint8_t>(tm.tm_mon + 1);
  d.Day = static_cast<uint8_t>(tm.tm_mday);
  d.Hour = static_cast<uint8_t>(tm.tm_hour);
  d.Minute = static_cast<uint8_t>(tm.tm_min);
  d.Second = static_cast<uint8_t>(tm.tm_sec);
  return d;
}

std::string TwoDigits(int v) {
  // Only the last two digits are kept: 7 gives "07" and 124 gives "24".
  std::string s = std::to_string(v % 100);
  return s.size() < 2 ? "0" + s : s;
}

// The header line of a stored object: "PVObject_" + name, "=", "pv" + kind. Written always; the object reads
// its header itself, so the list never converts it.
class TTagObjPVHeader : public TTagElem {
 public:
  // The element has no variable behind it (null address, size 0); its text is kept in fValue.
  TTagObjPVHeader(std::string tagName, std::string value, int32_t indent)
      : TTagElem(std::move(tagName), nullptr, indent, 0) {
    Field = std::move(value);
    fValue = Field;
  }
  std::string_view ClassName() const override { return "TTagObjPVHeader"; }
  int WriteTag(TDOSStr& stream) override {
    // Field is restored from the kept value, so whatever happened to it since the construction
    // does not reach the file.
    Field = fValue;
    return WriteFieldLine(stream);
  }
  uint32_t GetVarSize() const override { return 0; }

 private:
  std::string fValue;
};

// The block of a legacy object, read into the scratch object and never written back. The tag list read its
// "PVObject_" header line already (that is how it knew the block), so the object reads its body alone; the object
// belongs to the list's store of legacy objects, never to the element.
class TTagLegacyObjPV : public TTagExistingObject {
 public:
  TTagLegacyObjPV(const std::string& tagName, TObjPV* object, int32_t indent)
      : TTagExistingObject(tagName, tagName, object, indent, 0) {
    // The object is only borrowed. VarOwn is false, and the destructor and DestroyVar merely drop
    // the pointer, so the store of legacy objects remains its one owner.
    VarType = vtPVObject;
    ReadObj = false;
    VarOwn = false;
  }
  ~TTagLegacyObjPV() override { VarAdr = nullptr; }
  std::string_view ClassName() const override { return "TTagLegacyObjPV"; }
  int WriteTag(TDOSStr& /*stream*/) override { return 0; }
  void CreateVar() override {}
  void DestroyVar() override { VarAdr = nullptr; }

 protected:
  tErrorRec ReadObject(TDOSStr& stream, TTaggedObject& aObject) override {
    auto* pv = dynamic_cast<TObjPV*>(&aObject);
    if (pv == nullptr) return aObject.Read(stream);
    // Read would expect a header in the next line and take the first body line for one. ReadBody
    // goes straight to the tags.
    return pv->ReadBody(stream);
  }
};

class TObjPVLegacyFactory : public TLegacyObjectFactory {
 public:
  std::unique_ptr<TTaggedObject> CreateLegacyObject(int kind, TTaggedObject* parent, std::string& message) override {
    auto* parentPV = dynamic_cast<TObjPV*>(parent);
    if (parentPV == nullptr) {
      message = "Legacy object must be a TObjPV";
      return nullptr;
    }
    // Checked while the kind is still an int, because it comes from outside: the cast and the
    // look-up in the registry need a value from 0 to pvLast.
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
    // With the parent set, GetVersion can fall back to the enclosing object when the block has no
    // version of its own.
    obj->SetParentObj(parentPV);
    return obj;
  }
  std::unique_ptr<TTagElem> CreateObjectElem(const std::string& tagName, TTaggedObject* object,
                                             int32_t indent) override {
    return std::make_unique<TTagLegacyObjPV>(tagName, dynamic_cast<TObjPV*>(object), indent);
  }
};

}  // namespace

// ---- Factory ----

void InstallObjPVLegacyFactory() {
  // Static because only its address is handed over: the factory has to outlive every tag list that
  // uses it. Repeated calls pass the same address.
  static TObjPVLegacyFactory factory;
  SetLegacyObjectFactory(&factory);
}

// Registering a kind again replaces its factory. The legacy factory is installed first, even when
// the kind is then refused as out of range.
bool RegisterObjPVClass(tObjPVType kind, TObjPVFactory factory) {
  InstallObjPVLegacyFactory();
  if (kind > pvLast) return false;
  // The release store pairs with the acquire load in RegisteredObjPVClass: a thread that sees the
  // factory also sees everything written before it was registered.
  Registry()[kind].store(factory, std::memory_order_release);
  return true;
}

bool IsObjPVClassRegistered(tObjPVType kind) { return RegisteredObjPVClass(kind) != nullptr; }

TObjPVFactory RegisteredObjPVClass(tObjPVType kind) {
  // A kind out of range looks like an unregistered one, so callers need a single test for null.
  return kind <= pvLast ? Registry()[kind].load(std::memory_order_acquire) : nullptr;
}

tErrorRec CreateObjPVOfType(tObjPVType kind, std::unique_ptr<TObjPV>& obj) {
  obj.reset();
  tErrorRec rec;
  TObjPVFactory f = RegisteredObjPVClass(kind);
  if (f != nullptr) obj = f();
  // Covers both a kind without factory and a factory that returned nothing. On success the record
  // stays empty.
  if (!obj) {
    rec.ErrCode = efIOE_UnrecognizedPVObject;
    rec.EContext = "CreateObjPV";
    if (kind > pvLast || !CreatableObjPVKinds().Contains(kind)) {
      // A kind the program never makes an object of (a damaged file names it): the user is told.
      rec.EMessage = "ObjPVType = " + ObjPVTypeToStr(kind) + " not supported";
      MessageBoxSafe(rec.EMessage, "CreateObjPV", static_cast<uint16_t>(kMbOK | kMbIconWarning));
    } else {
      // A kind whose class lives in a layer not linked into this program (a tool built on the lower layers alone):
      // only logged, under the value name the stored files use.
      rec.EMessage = "ObjPVType = " + std::string(ObjPVTypeValueName(kind)) + " not supported";
    }
    WriteLogMsg(rec.EMessage, "TObjPV", "CreateObjPV", ltWarn);
  }
  return rec;
}

std::string ObjPVTypeNewName(tObjPVType kind) {
  TObjPVFactory f = RegisteredObjPVClass(kind);
  // A throwaway object is created just to ask its class for the name; without a class the name is
  // made from the kind's text.
  std::unique_ptr<TObjPV> tmp = f != nullptr ? f() : nullptr;
  return tmp ? tmp->NewObjName() : "New " + ObjPVTypeToStr(kind);
}

// ---- TModifObjPV ----

void TModifObjPV::SetModifBit(int n) {
  // Shifting a 32-bit value by 32 or more, or by a negative number, is undefined in C++; such bit
  // numbers are ignored.
  if (n >= 0 && n < 32) Modif |= 1u << n;
}

void TModifObjPV::RAZModifBit(int n) {
  if (n >= 0 && n < 32) Modif &= ~(1u << n);
}

// The file image flag is dropped for either value, so SetModified(false) does not claim that the
// object matches its file; only SetFileImage(true) does.
void TModifObjPV::SetModified(bool value) {
  if (value)
    SetModifBit(kModifModified);
  else
    RAZModifBit(kModifModified);
  RAZModifBit(kModifFileImage);
}

void TModifObjPV::SetInactive(bool value) {
  // Setting the state it already has must not cost the object its file image flag, hence the early
  // return.
  if (value == GetInactive()) return;
  if (value)
    SetModifBit(kModifInactive);
  else
    RAZModifBit(kModifInactive);
  RAZModifBit(kModifFileImage);
}

void TModifObjPV::SetFileImage(bool value) {
  if (value) {
    // The low eight bits are cleared before the flag is set, so the flag survives even if it is
    // one of them. An object that matches its file is no longer new; passing false later does not
    // make it new again.
    Modif &= ~0xFFu;
    SetModifBit(kModifFileImage);
    NewObj = false;
  } else {
    RAZModifBit(kModifFileImage);
  }
}

void TModifObjPV::SetWarning(bool value) {
  if (value)
    SetModifBit(kModifWarning);
  else
    RAZModifBit(kModifWarning);
}

void TModifObjPV::SetFatalError(bool value) {
  if (value)
    SetModifBit(kModifFatalError);
  else
    RAZModifBit(kModifFatalError);
}

// Both flags are cleared first, so the state reflects this record alone and not earlier ones. The
// test with >= relies on the order of the severities.
void TModifObjPV::UpdateEState(const tErrorRec& rec) {
  SetWarning(false);
  SetFatalError(false);
  const tErrorSeverity s = rec.GetSeverity();
  if (s == esWarning) SetWarning(true);
  if (s >= esSerious) SetFatalError(true);
}

void TModifObjPV::SetObjectLoaded() {
  SetFileImage(true);
  F_NeedsSaving = false;
}

void TModifObjPV::SetObjectSaved() {
  SetFileImage(true);
  F_NeedsSaving = false;
}

// A changed simulation parameter makes the former results invalid, and the object then differs
// from what is stored.
void TModifObjPV::SetSimulParEdited() {
  F_NeedsSaving = true;
  F_HasValidResults = false;
}

void TModifObjPV::SetSimulationAborted() {
  // Tested before the flag is cleared: an aborted simulation asks for saving only when it took
  // valid results away.
  if (F_HasValidResults) F_NeedsSaving = true;
  F_HasValidResults = false;
}

void TModifObjPV::CopyModifState(const TModifObjPV& source) {
  Modif = source.Modif;
  NewObj = source.NewObj;
  F_NeedsSaving = source.F_NeedsSaving;
  F_HasValidResults = source.F_HasValidResults;
}

// ---- TObjPV ----

TObjPV::TObjPV(tObjPVType kind, TObjPV* parent) : ObjPVType(kind), fParent(parent) {}

TObjPV::~TObjPV() = default;

std::unique_ptr<TTaggedObject> TObjPV::NewInstance() const { return std::make_unique<TObjPV>(ObjPVType); }

void TObjPV::SetTagList(int options) {
  TTaggedObject::SetTagList(options);
  // Bit 0 of the options means a list for reading; ReadBody passes 1 and Write passes 0.
  const bool reading = (options & 1) != 0;
  TagList->FirstTag = HeaderTagName() + "=" + HeaderValue();
  TagList->EndTag = EndTagText();
  TagList->LastTagList = TagList->EndTag;
  // The header line is written by the list but read by the object itself: a list built for reading does not
  // declare it, so that the header of a nested object of the same name is never taken for this one's.
  if (!reading) TagList->AddNew<TTagObjPVHeader>(HeaderTagName(), HeaderValue(), TagList->NSPIndent);
  // Raised after the header has been added, so the fields stand two columns to its right.
  TagList->NSPIndent += 2;
  const int32_t ind = TagList->NSPIndent;
  // The TagOptions leave tags out of the writing only. A list for reading declares them all,
  // because the file may come from an object written with other options.
  if (reading || (TagOptions & kObjPVOptNoComment) == 0) TagList->AddNew<TTagString>("Comment", &Comment, ind);
  if (reading || (TagOptions & kObjPVOptNoVersion) == 0) TagList->AddNew<TTagVersion>("Version", &fVersion, ind, false);
  if (reading || (TagOptions & kObjPVOptNoParObj) == 0) {
    TagList->AddNew<TTagInteger>("ParObj1", &ParObj1, ind);
    TagList->AddNew<TTagInteger>("ParObj2", &ParObj2, ind);
  }
  TagList->AddNew<TTagLongWord>("Flags", &Calcul, ind, kTagOptHex | kTagOptWriteZero);
}

tErrorRec TObjPV::Read(TDOSStr& stream) {
  tErrorRec rec;
  const int64_t start = stream.Position();
  const int32_t startLine = stream.NoLigne;
  std::string line;
  // Blank lines before the header are skipped; start still lies ahead of them, so putting back
  // returns to where the caller stood.
  while (stream.ReadLine(line, 0, kStripSpaces) && TrimSpacesView(line).empty()) {
  }
  // The line number goes back with the position, or the line reported in later errors would be too
  // high.
  auto putBack = [&]() {
    stream.Seek(start);
    stream.NoLigne = startLine;
  };
  // An end line where an object was expected means that the enclosing list is finished. It is put
  // back for the reader of that list, and the object's state stays untouched. A line with "=" is
  // never taken for an end line, even when its value contains "End of ".
  if (line.find('=') == std::string::npos &&
      (line.find("End of ") != std::string::npos || line.find("EndTags") != std::string::npos ||
       line.find("  End") != std::string::npos)) {
    putBack();
    rec.SetError(ewIOF_EndOfList);
    return rec;
  }
  const size_t eq = line.find('=');
  const std::string_view name =
      TrimSpacesView(std::string_view(line).substr(0, eq == std::string::npos ? line.size() : eq));
  if (StartsTextAscii(name, "PVObject_")) {
    const std::string_view value =
        eq == std::string::npos ? std::string_view{} : TrimSpacesView(std::string_view(line).substr(eq + 1));
    const tObjPVType found = ObjPVTypeFromName(value);
    if (!SameKindForReading(found, ObjPVType)) {
      rec.SetError(efIOE_UnexpectedPVObject, {}, std::string(ObjPVTypeValueName(ObjPVType)), std::string(value));
      // Marking the stream makes ReadObjPV count the reading as failed, whatever the record says.
      stream.IOError = 11;
      WriteLogMsg("Read error : " + rec.EMessage, ClassName(), "Read", ltWarn);
    } else {
      // "PVObject_" has nine characters; what follows is the name of the variable, empty for a
      // header such as "PVObject_=pvHydrCircuit".
      VarName = std::string(name.substr(9));
      UsesTags = true;
      rec = ReadBody(stream);
    }
  } else {
    // The older untagged form: "pv" + kind ";" comment, or a two-byte kind code followed by the comment.
    const std::string_view l = TrimSpacesView(line);
    tObjPVType found = pvNone;
    bool legacy = false;
    std::string comment;
    if (l.size() >= 2 && l[0] == 'p' && l[1] == 'v') {
      legacy = true;
      // The line was tested to begin with "pv", so dropping two characters of its first field
      // leaves the bare kind name.
      found = StrToObjPVType(NthField(l, 1).substr(2));
      comment = TrimSpaces(NthField(l, 2));
    } else {
      size_t pos = 0;
      const int lo = LegacyByteAt(l, pos);
      const int hi = LegacyByteAt(l, pos);
      if (lo >= 0 && hi >= 0 && hi < 256) {
        // The low byte comes first: bytes 18 and 1 give 18 + 256 = 274. The comment starts at pos
        // and not at a fixed 2, since each code byte may have taken two bytes of the line.
        found = ObjPVTypeFromFileCode(static_cast<uint16_t>(lo + 256 * hi));
        legacy = found != pvNone;
        if (legacy) comment = TrimSpaces(l.substr(pos));
      }
    }
    // Nothing was recognised: the line is put back and the stream gets no error, so the caller may
    // still read it in another way.
    if (!legacy) {
      putBack();
      rec.SetError(efIOE_UnrecognizedPVObject, {}, QuoteInput(l));
      return rec;
    }
    // A line starting with "pv" counts as legacy whatever name follows, so a name that does not
    // fit is reported here as unexpected, not as unrecognised.
    if (!SameKindForReading(found, ObjPVType)) {
      rec.SetError(efIOE_UnexpectedPVObject, {}, std::string(ObjPVTypeValueName(ObjPVType)), QuoteInput(l));
      stream.IOError = 11;
      WriteLogMsg("Read error : " + rec.EMessage, ClassName(), "Read", ltWarn);
    } else {
      UsesTags = false;
      Comment = comment;
      rec = ReadLegacy(stream);
    }
  }
  // Only a top-level object belongs to the file as a whole. Nested objects, and those read from a
  // stream without file name, keep their own name, folder and date.
  if (NSPIndent == 0 && fParent == nullptr && !stream.NomFich.empty()) {
    NomF = NomFichSansChemin(stream.NomFich);
    CheminS = CheminFich(false, stream.NomFich);
    DateF = FileDate(stream.NomFich);
  }
  EndOfReading(rec, stream);
  return rec;
}

void TObjPV::EndOfReading(const tErrorRec& aRec, const TDOSStr& aStream) {
  if (aRec.HasNoFatalError()) {
    SetObjectLoaded();
  } else {
    // After a fatal error the state flags stay as they were. The message and the line number are
    // kept for the caller; ReadObjPV shows this message when the stream has an error.
    BufErrObj = aRec.EMessage;
    PosErrObj = aStream.NoLigne;
  }
}

// Expects the stream just after the header line. Read and the legacy block element both come here
// once that line is consumed.
tErrorRec TObjPV::ReadBody(TDOSStr& stream) {
  SetTagList(1);
  return TagList->ReadTagList(stream);
}

tErrorRec TObjPV::ReadLegacy(TDOSStr& stream) {
  // The version line: the version in the four characters from the ninth ("3.41" is 3.4.1), Calcul in
  // hexadecimal after the "=" of the second field, then the two parameters.
  const std::string v = stream.ReadLn(0, kStripSpaces);
  fVersion = TVersion::FromString(v.size() > 8 ? std::string_view(v).substr(8, 4) : std::string_view{});
  std::string flags = NthField(v, 2);
  const size_t eq = flags.find('=');
  // The text up to "=" is dropped and a "$" put in front where missing: "Calcul=1F" becomes "$1F",
  // which is 31. An empty field gives 0.
  if (eq != std::string::npos) flags.erase(0, eq + 1);
  flags = TrimSpaces(flags);
  if (!flags.empty() && flags[0] != '$') flags.insert(flags.begin(), '$');
  Calcul = flags.empty() ? 0u : static_cast<uint32_t>(ValHex64(flags));
  ParObj1 = ValLongInt(TrimSpaces(NthField(v, 3)));
  ParObj2 = ValLongInt(TrimSpaces(NthField(v, 4)));
  // Called last, because the body's reader may need version, flags and parameters to know the
  // layout.
  return ReadLegacyBody(stream);
}

// The base class knows no untagged body and refuses it, naming the version; classes with an older
// layout, such as TCircuit, override this.
tErrorRec TObjPV::ReadLegacyBody(TDOSStr& /*stream*/) {
  tErrorRec rec;
  rec.SetError(efGEN_FormatNoLongerSupp, {}, fVersion.ToString());
  return rec;
}

int TObjPV::Write(TDOSStr& stream) {
  // Writing overwrites the version that was read, so a caller that still needs it must take it
  // before, as ReadLegacySortKeys does. Version and date are set ahead of the tag list, which
  // writes the version.
  fVersion = RuntimeVersion();
  DateF = GetTDateNow();
  SetTagList(0);
  const int n = TagList->WriteTagList(stream, 0);
  UsesTags = true;
  // After a stream error the object keeps its modified state, so it is not taken for saved.
  if (stream.IOError == 0) SetObjectSaved();
  return n;
}

TVersion TObjPV::GetVersion() const {
  if (!IsZeroVersion(fVersion)) return fVersion;
  if (fParent != nullptr) {
    // The parent does the same in turn, so a nested object gets the nearest version set above it
    // before the running one is used.
    const TVersion v = fParent->GetVersion();
    if (!IsZeroVersion(v)) return v;
  }
  return RuntimeVersion();
}

// Back to the state of a new object; kind, version and parent are kept.
void TObjPV::InitInst(int /*options*/) {
  Comment.clear();
  NomF.clear();
  CheminS.clear();
  DateF = kDefaultDate;
  Calcul = 0;
  ParObj1 = 0;
  ParObj2 = 0;
  UsesTags = true;
  ErrorList.Clear();
  BufErrObj.clear();
  PosErrObj = 0;
  Modif = 0;
  NewObj = true;
  F_NeedsSaving = false;
  F_HasValidResults = false;
}

// The kind is copied along with the fields, and the copy points to the same parent as the source.
// The state flags come too, so a copy of an unsaved object also asks for saving.
void TObjPV::CopyInst(const TObjPV& source) {
  if (&source == this) return;
  fVersion = source.fVersion;
  ObjPVType = source.ObjPVType;
  Comment = source.Comment;
  NomF = source.NomF;
  CheminS = source.CheminS;
  DateF = source.DateF;
  Calcul = source.Calcul;
  ParObj1 = source.ParObj1;
  ParObj2 = source.ParObj2;
  UsesTags = source.UsesTags;
  fParent = source.fParent;
  ErrorList = source.ErrorList;
  CopyModifState(source);
}

uint32_t TObjPV::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  std::string first;
  // Only the bits in the mask count: with mask $FFFFFFFE the flags 5 and 4 are equal. The
  // comparison stops at the first difference, which is logged with the full values.
  if ((Calcul & calculMask) != (ref.Calcul & calculMask))
    first = "Flags: $" + HexStrLW(Calcul, 8) + " / $" + HexStrLW(ref.Calcul, 8);
  else if (compareComment && TrimSpaces(Comment) != TrimSpaces(ref.Comment))
    first = "Comment: " + Comment + " / " + ref.Comment;
  else if (ParObj1 != ref.ParObj1 || ParObj2 != ref.ParObj2)
    first = "ParObj: " + std::to_string(ParObj1) + "," + std::to_string(ParObj2) + " / " + std::to_string(ref.ParObj1) +
            "," + std::to_string(ref.ParObj2);
  if (first.empty()) return 0;
  WriteLogMsg(first, ClassName(), "IsEqual", ltDev);
  return 1u;
}

tErrorRec TObjPV::GetFromString(std::string_view line) {
  tErrorRec rec;
  // The message quotes at most the first 40 characters, as a database line can be long.
  rec.SetError(efCOM_InvalidCSVString, {}, std::string(line.substr(0, 40)));
  return rec;
}

std::string TObjPV::GetPrintTitle() const { return Comment.empty() ? ObjName() : Comment; }

std::string TObjPV::NewNomF() const {
  const std::string base = ObjPVTypeNewFileName(ObjPVType);
  if (base.empty()) return {};
  const std::string folder = CheminS.empty() ? ObjPVTypeDir(ObjPVType) : CheminS;
  if (!FichExiste(AddChemin(folder, base))) return base;
  const size_t dot = base.rfind('.');
  const std::string stem = base.substr(0, dot), ext = base.substr(dot);
  // A taken "New.abc" leads to "New_1.abc", then "New_2.abc", up to the first free name. Nothing
  // is created, so the name is free only at the time of the call.
  for (int i = 1;; ++i) {
    std::string name = stem + "_" + std::to_string(i) + ext;
    if (!FichExiste(AddChemin(folder, name))) return name;
  }
}

bool TObjPV::IsNewComment() const {
  const std::string c = TrimSpaces(Comment);
  return c.empty() || c == NewObjName();
}

bool TObjPV::IsEqualComment(const TObjPV& other) const { return SameTextTrimmed(Comment, other.Comment); }

bool TObjPV::IsNewFileName() const {
  const std::string n = TrimSpaces(NomF);
  if (n.empty()) return true;
  const size_t dot = n.rfind('.');
  const std::string stem = dot == std::string::npos ? n : n.substr(0, dot);
  // The stem must be exactly "New": "New.abc" counts as new, but "New_1.abc", as NewNomF makes it,
  // does not.
  return StartsTextAscii(stem, "New") && stem.size() == 3;
}

std::string TObjPV::IsOriginalDBStr() {
  if (IsNewObj()) return T("NewObject", toCapital);
  if (NeedsSaving()) {
    // Asking for the text changes the object: once modified it loses the origin flag for good, so
    // after saving it shows as custom and not as original.
    SetOriginalDB(false);
    return T("ModifiedParameters", toCapital);
  }
  if (IsOriginalDB()) return T("OriginalXXDatabase", {"Tarvik"}, toCapital);
  return T("CustomParameters", toCapital);
}

// Without a parent the record goes back to the caller, who has to deal with it. With one, the
// parent's list takes it over and the empty result means that it was passed on. The context only
// fills a blank one, so the innermost stays.
tErrorRec TObjPV::TransferErrorToParent(const tErrorRec& rec, int options, std::string_view context) {
  tErrorRec r = rec;
  if (!context.empty() && r.EContext.empty()) r.EContext = std::string(context);
  if (fParent == nullptr) return r;
  // The own list's earlier records first, so that the record added to both lists reaches the parent once.
  if (options & (1 << 5))
    for (const tErrorRec& e : ErrorList) fParent->ErrorList.Add(e);
  if (r.NotEmpty()) {
    fParent->ErrorList.Add(r);
    if (options & (1 << 4)) ErrorList.Add(r);
  }
  return {};
}

std::string TObjPV::SaveObjComment(bool save, bool saveAs) const {
  // A horizon is always offered as "save as", whatever the arguments; otherwise saveAs wins over
  // save.
  const bool as = saveAs || ObjPVType == pvHorizon;
  const std::string name = T(ObjPVTypeSaveKey(ObjPVType), save ? 0u : toCapital);
  if (as) return T("SavingXXAs", {name});
  if (save) return T("SavingXX", {name});
  return name;
}

std::string TObjPV::DescrASCII(int options, std::string_view separ) const {
  std::string s;
  if (options & 1) s += ObjName() + std::string(separ);
  if (options & 2) s += NomF + std::string(separ);
  if (options & 4) {
    const std::string d = TwoDigits(DateF.Day), m = TwoDigits(DateF.Month);
    // Bit 32 puts the month first: 5 March 2024, 14:07 reads "05/03/24 14h07" without it and
    // "03/05/24 14h07" with it.
    s += ((options & 32) ? m + "/" + d : d + "/" + m) + "/" + TwoDigits(DateF.Year) + " " + TwoDigits(DateF.Hour) +
         "h" + TwoDigits(DateF.Minute) + std::string(separ);
  }
  if (options & 8) s += Comment + std::string(separ);
  return s;
}

std::string TObjPV::DisplayStr() const {
  return std::string(ObjPVTypeValueName(ObjPVType)) + " \"" + Comment + "\" " + CheminS + NomF;
}

}  // namespace tarvik
