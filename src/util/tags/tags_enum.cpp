/*
 * Turns enumeration variables into lines of value names and back. Writing takes ordinals from the
 * raw variable, looks up their names in the type's description and gathers them in Field; reading
 * splits Field, looks up the ordinals and reports an unknown name in the returned record. One
 * value takes one line, while the array and the set share WriteNameList and ReadContinuation to
 * spread over several. Continuation lines change TagName, so the declared name is saved first and
 * put back afterwards.
 */
#include "util/tags/tags_enum.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// A list line is continued when it would pass this length.
constexpr size_t kEnumLineLimit = 300;
// The comma belongs to the mark: a reader that splits at commas then finds "contd" as a field of
// its own.
constexpr std::string_view kContdComma = "contd,";

struct TLegacyName {
  std::string_view Old, New;
};
// Whole names are compared, so a prefixed name needs its own entry: "BeamH" does not match
// "viBeamH".
constexpr TLegacyName kLegacyNames[] = {
    {"SubField", "MLTable"},       {"BkFFLss", "BkVFLss"},        {"WeCycle", "SOWCycl"},
    {"WeState", "SOWStat"},        {"DiffIsoH", "DifIHor"},       {"BeamH", "BeamHor"},
    {"CircSolH", "CircHor"},       {"HorizonV", "HBndVrt"},       {"AlbV", "AlbVrt"},
    {"BeamN", "BeamNor"},          {"CircSolN", "CircNor"},       {"BeamT", "BeamTrp"},
    {"DiffIsoT", "DifITrp"},       {"CircSolT", "CircTrp"},       {"HorizonT", "HBndTrp"},
    {"AlbT", "AlbTrp"},            {"GlobT", "GlobTrp"},          {"ETrfLss", "EMVTrfL"},
    {"viBkFFLss", "viBkVFLss"},    {"viWeCycle", "viSOWCycl"},    {"viWeState", "viSOWStat"},
    {"viDiffIsoH", "viDifIHor"},   {"viBeamH", "viBeamHor"},      {"viCircSolH", "viCircHor"},
    {"viHorizonV", "viHBndVrt"},   {"viAlbV", "viAlbVrt"},        {"viBeamN", "viBeamNor"},
    {"viCircSolN", "viCircNor"},   {"viBeamT", "viBeamTrp"},      {"viDiffIsoT", "viDifITrp"},
    {"viCircSolT", "viCircTrp"},   {"viHorizonT", "viHBndTrp"},   {"viAlbT", "viAlbTrp"},
    {"viGlobT", "viGlobTrp"},      {"viETrfLss", "viEMVTrfL"},    {"caEfficiencyf_PIn", "caEfficf_PIn"},
    {"caEfficiencyf_POut", "caEfficf_POut"},
};

bool SameTagName(std::string_view a, std::string_view b) {
  return SameStrOpt(a, b, soIgnoreCase | soTrimLeft | soTrimRight);
}

// The index counts elements, not bytes: with two-byte values index 3 reads bytes 6 and 7. The copy
// through memcpy works at any alignment. Nothing is checked here, so callers must rule out a null
// variable and an index past its end.
int ReadOrdinalAt(const void* var, bool twoBytes, int index) {
  if (twoBytes) {
    uint16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(var) + 2 * index, 2);
    return v;
  }
  return static_cast<const uint8_t*>(var)[index];
}

void WriteOrdinalAt(void* var, bool twoBytes, int index, int ordinal) {
  if (twoBytes) {
    const uint16_t v = ToWordSat(ordinal);
    std::memcpy(static_cast<uint8_t*>(var) + 2 * index, &v, 2);
  } else {
    static_cast<uint8_t*>(var)[index] = ToByteSat(ordinal);
  }
}

// Writes the names over as many lines as needed: each full line ends with "contd," and the next ones carry the
// declared name followed by "_contd". moreAlways: count the continuation mark even for the last name.
int WriteNameList(TTagElem& e, TDOSStr& S, const std::vector<std::string_view>& names, bool moreAlways) {
  const std::string declared = e.TagName;
  int result = 0;
  e.Field.clear();
  for (size_t i = 0; i < names.size(); ++i) {
    const bool more = moreAlways || i + 1 < names.size();
    // With indentation 4, a tag name of 10, 265 characters in Field and a next name of 12, the sum
    // is 4+10+1+265+12+1+3 = 296. If more names follow, the 6 characters of "contd," make it 302,
    // and the line is closed before this name; as the last name of an array it still fits.
    const size_t length = static_cast<size_t>(std::max(e.NSPIndent, 0)) + e.TagName.size() + 1 + e.Field.size() +
                          names[i].size() + 1 + 3 + (more ? kContdComma.size() : 0);
    if (length > kEnumLineLimit) {
      e.Field += kContdComma;
      result += e.WriteFieldLine(S);
      e.TagName = declared + "_contd";
      e.Field.clear();
    }
    e.Field.append(names[i]).push_back(',');
  }
  // Runs even for an empty list of names, so an empty set still gets its line.
  result += e.WriteFieldLine(S);
  e.TagName = declared;
  return result;
}

// Reads the element's next own line; false (with efIOE_UnexpectedTag) when it is no continuation line of the
// declared tag.
bool ReadContinuation(TTagElem& e, TDOSStr& S, const std::string& declared, tErrorRec& rec, bool setDetailed) {
  // The line read brings its own name in TagName, which the test below compares with the expected
  // one. Callers must therefore hold the declared name in a copy.
  e.ReadObj = true;
  const tErrorRec lineRec = e.ReadLineBase(S);
  e.ReadObj = false;
  if (lineRec.IsEmpty() && SameTagName(e.TagName, declared + "_contd")) return true;
  // The set keeps an earlier error and also names the tag that was found; the array sets this
  // error whatever rec held before.
  if (setDetailed) {
    if (rec.IsEmpty()) rec.SetError(efIOE_UnexpectedTag, {}, e.TagName + " instead of: " + declared + "_contd");
  } else {
    rec.SetError(efIOE_UnexpectedTag, {}, declared + "_contd");
  }
  return false;
}

}  // namespace

// The result points into the static table, so it stays valid after the call.
std::string_view LegacyEnumName(std::string_view aText) {
  for (const TLegacyName& n : kLegacyNames)
    if (SameStrOpt(n.Old, aText, soIgnoreCase | soTrimLeft | soTrimRight)) return n.New;
  return {};
}

// ---- TTagEnum ----

TTagEnum::TTagEnum(std::string aTagName, void* aVar, int32_t aNSPIndent, int32_t aOptions,
                   const TEnumTypeInfo& aTypeInfo, std::string aPrefix)
    : TTagElem(std::move(aTagName), aVar, aNSPIndent, aOptions), TypeInfo(aTypeInfo), Prefix(std::move(aPrefix)) {
  VarType = (aOptions & kTagOptEnumTwoBytes) ? vtWEnumerated : vtEnumerated;
}

// A missing variable counts as ordinal 0, which by default writes no line.
int TTagEnum::Ordinal() const { return VarAdr ? ReadOrdinalAt(VarAdr, VarType == vtWEnumerated, 0) : 0; }

// An empty Field is the signal to WriteTag that no line is due. CompareVal uses the same text for
// its message, so there ordinal 0 shows as empty unless kTagOptEnumWriteFirst is set.
void TTagEnum::SetField() {
  Field.clear();
  const int ordinal = Ordinal();
  if (!(TagOptions & kTagOptEnumWriteFirst) && ordinal == 0) return;
  std::string_view name = TypeInfo.Name(ordinal);
  // The prefix is cut by length, without comparing it: two characters off "abOpen" give "Open".
  // The minimum keeps remove_prefix within a name shorter than the prefix, where it would be
  // undefined.
  if (!(TagOptions & kTagOptEnumWithPrefix)) name.remove_prefix(std::min(Prefix.size(), name.size()));
  Field = name;
}

int TTagEnum::WriteTag(TDOSStr& S) {
  SetField();
  if (Field.empty()) return 0;
  return WriteFieldLine(S);
}

// SetVar runs only after a read without any record, so a failed line leaves the variable as it
// was.
tErrorRec TTagEnum::ReadTag(TDOSStr& S) {
  tErrorRec rec = ReadLineBase(S);
  if (rec.IsEmpty()) rec = SetVar();
  return rec;
}

// Tries the text as read, then with the prefix, then as a former name. The order matters because
// the second try leaves the prefix in Field: with prefix "vi", "BeamH" becomes "viBeamH", and the
// table must hold that form to give "viBeamHor".
tErrorRec TTagEnum::SetVar() {
  tErrorRec rec;
  try {
    int ordinal = TypeInfo.Ordinal(Field);
    if (ordinal < 0 && !(TagOptions & kTagOptEnumWithPrefix)) {
      Field = Prefix + Field;
      ordinal = TypeInfo.Ordinal(Field);
    }
    if (ordinal < 0) {
      const std::string_view replacement = LegacyEnumName(Field);
      if (!replacement.empty()) {
        if (TagReadTrace)
          WriteLogMsg("Field = " + Field + ",  Replaced by = " + std::string(replacement), "TTagEnum", "SetVar",
                      ltDev);
        Field = replacement;
        ordinal = TypeInfo.Ordinal(Field);
      }
    }
    // An unknown name is reported and logged, yet ordinal 0 is stored, so the variable does not
    // keep its previous value.
    if (!Field.empty() && ordinal < 0) {
      rec.SetError(efIOE_UnrecognizedEnum, {}, TagName, Field);
      WriteLogMsg(rec.EMessage, "TTagEnum", "SetVar", ltErr);
      ordinal = 0;
    }
    if (VarAdr) WriteOrdinalAt(VarAdr, VarType == vtWEnumerated, 0, std::max(ordinal, 0));
  } catch (const std::exception& e) {
    // Told where it arose, so that the file that broke the reading is named before the caller unwinds.
    ReportError(e.what(), "TTagEnum", "SetVar");
    throw;
  }
  return rec;
}

// Only the ordinals decide; the type descriptions are not compared. Field is rewritten in both
// elements when they differ.
tErrorRec TTagEnum::CompareVal(TTagElem& ref) {
  auto* other = dynamic_cast<TTagEnum*>(&ref);
  if (!other) return WrongTypeRec(ref);
  if (Ordinal() == other->Ordinal()) return {};
  SetField();
  other->SetField();
  return ValuesDifferRec(Field, other->Field);
}

// ---- TTagEnumArray ----

TTagEnumArray::TTagEnumArray(std::string aTagName, void* aVar, int32_t aNSPIndent, int32_t aOptions, int aNValues,
                             const TEnumTypeInfo& aTypeInfo, std::string_view /*aPrefix: not kept*/)
    : TTagElem(std::move(aTagName), aVar, aNSPIndent, 0), TypeInfo(aTypeInfo), NValues(std::max(aNValues, 0)) {
  // Of aOptions only the size bit is used, and the base gets 0. Options such as
  // kTagOptEnumWriteFirst have no effect on an array.
  VarType = (aOptions & kTagOptEnumTwoBytes) ? vtWEnumerated : vtEnumerated;
}

// Ordinal 0 is written like the others, since a value's place in the text is its index.
int TTagEnumArray::WriteTag(TDOSStr& S) {
  if (!VarAdr) return 0;
  std::vector<std::string_view> names;
  names.reserve(static_cast<size_t>(NValues));
  for (int i = 0; i < NValues; ++i) names.push_back(TypeInfo.Name(ReadOrdinalAt(VarAdr, VarType == vtWEnumerated, i)));
  return WriteNameList(*this, S, names, false);
}

tErrorRec TTagEnumArray::ReadTag(TDOSStr& S) {
  tErrorRec rec = ReadLineBase(S);
  if (rec.NotEmpty() || !VarAdr) return rec;
  const std::string declared = TagName;
  int index = 0;
  size_t pos = 0;
  // A closing comma adds no element: in "A,B," pos goes 0, 2, 4 and stops at the end. When the
  // text has fewer names than NValues, the remaining elements keep their old values.
  while (pos < Field.size()) {
    size_t comma = Field.find(',', pos);
    if (comma == std::string::npos) comma = Field.size();
    const std::string field(TrimSpacesView(std::string_view(Field).substr(pos, comma - pos)));
    pos = comma + 1;
    if (field == "contd") {
      // After a wrongly named line the values of that line are taken all the same.
      ReadContinuation(*this, S, declared, rec, false);
      // Field now holds another line, so scanning starts again at its first character while index
      // carries on.
      pos = 0;
      continue;
    }
    int ordinal = TypeInfo.Ordinal(field);
    if (ordinal < 0) ordinal = TypeInfo.Ordinal(Prefix + field);
    if (!field.empty() && ordinal < 0) {
      rec.SetError(efIOE_UnrecognizedEnum, {}, declared, field);
      // The unknown name still takes up its element, which keeps the later ones at their right
      // index.
      ordinal = 0;
    }
    // The array holds NValues elements: further fields are not stored.
    if (index < NValues) WriteOrdinalAt(VarAdr, VarType == vtWEnumerated, index++, std::max(ordinal, 0));
  }
  TagName = declared;
  return rec;
}

// ---- TTagEnumSet ----

TTagEnumSet::TTagEnumSet(std::string aTagName, void* aVar, uint32_t bits, int32_t aNSPIndent,
                         const TEnumTypeInfo& aTypeInfo)
    : TTagElem(std::move(aTagName), aVar, aNSPIndent, 0), EnumTypeInfo(aTypeInfo), fBits(bits) {
  VarType = vtEnumerated;
}

// The capacity 256 also marks the holder as a bitset; Test, Store and GetVarSize choose their
// branch by it.
TTagEnumSet::TTagEnumSet(std::string aTagName, std::bitset<256>* aSet, int32_t aNSPIndent,
                         const TEnumTypeInfo& aTypeInfo)
    : TTagEnumSet(std::move(aTagName), static_cast<void*>(aSet), 256, aNSPIndent, aTypeInfo) {}

// The bounds check also protects the shift below, which is undefined from 64 on. Values of the
// type beyond the mask's capacity simply test as absent.
bool TTagEnumSet::Test(int ordinal) const {
  if (!VarAdr || ordinal < 0 || static_cast<uint32_t>(ordinal) >= fBits) return false;
  if (fBits == 256) return static_cast<const std::bitset<256>*>(VarAdr)->test(static_cast<size_t>(ordinal));
  uint64_t mask = 0;
  std::memcpy(&mask, VarAdr, fBits / 8);  // the low bytes of a little-endian mask
  return (mask >> ordinal) & 1u;
}

// Replaces the whole variable, so members not in the set are cleared. Ordinals 0 and 3 give the
// mask 1 + 8 = 9, of which a one-byte variable receives the lowest byte.
void TTagEnumSet::Store(const std::bitset<256>& set) {
  if (!VarAdr) return;
  if (fBits == 256) {
    *static_cast<std::bitset<256>*>(VarAdr) = set;
    return;
  }
  uint64_t mask = 0;
  for (uint32_t i = 0; i < fBits; ++i)
    if (set.test(i)) mask |= uint64_t{1} << i;
  std::memcpy(VarAdr, &mask, fBits / 8);
}

// Room for the continuation mark is counted even for the last name, so a set may break its line
// slightly earlier than an array would.
int TTagEnumSet::WriteTag(TDOSStr& S) {
  std::vector<std::string_view> names;
  for (int i = 0; i < EnumTypeInfo.Count(); ++i)
    if (Test(i)) names.push_back(EnumTypeInfo.Name(i));
  return WriteNameList(*this, S, names, true);
}

// Members collect in a local set and reach the variable only at the end, if rec holds no error or
// warning. One unknown name thus leaves the old set whole.
tErrorRec TTagEnumSet::ReadTag(TDOSStr& S) {
  const std::string declared = TagName;
  std::bitset<256> set;
  tErrorRec rec = ReadLineBase(S);
  if (rec.GetSeverity() >= esWellDef) return rec;
  bool reading = true;
  while (reading) {
    // Cleared on each pass, so only a "contd" followed by a rightly named line leads to another
    // round.
    reading = false;
    for (const std::string& raw : SplitFields(Field, ',')) {
      const std::string_view part = TrimSpacesView(raw);
      if (part.empty()) continue;
      if (part == "contd") {
        reading = ReadContinuation(*this, S, declared, rec, true);
        // Leaves the parts of the old line, because Field already holds the next one.
        break;
      }
      const int ordinal = EnumTypeInfo.Ordinal(part);
      // A member the variable cannot hold is as unknown as a name the type does not have.
      if (ordinal < 0 || static_cast<uint32_t>(ordinal) >= fBits) {
        if (rec.IsEmpty()) rec.SetError(efIOE_UnrecognizedEnum, {}, declared + " field: " + std::string(part));
        break;
      }
      set.set(static_cast<size_t>(LimitI(ordinal, 0, EnumTypeInfo.Count() - 1)));
    }
  }
  TagName = declared;
  if (rec.HasNoErrorOrWarning()) Store(set);
  return rec;
}

}  // namespace tarvik
