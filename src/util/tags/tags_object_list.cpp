#include "util/tags/tags_object_list.h"

#include <bitset>

#include "util/core/global_vars.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_dynarray.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Tag names compared case and surrounding blanks ignored.
bool SameTagName(std::string_view a, std::string_view b) { return SameStrOpt(a, b, 7); }

// A stream position and what reading from it changes, to go back before a block that turned out not to be ours.
class TReadMark {
 public:
  explicit TReadMark(TDOSStr& stream)
      : fStream(stream), fPosition(stream.Position()), fLine(stream.NoLigne),
        fSkipped(ThreadGlobalVars().NTagsSkipped) {}
  bool Progressed() const { return fStream.Position() != fPosition; }
  // Back to the mark. The lines read since are read again by the enclosing list, which counts what it skips.
  void Restore() {
    fStream.Seek(fPosition);
    fStream.NoLigne = fLine;
    ThreadGlobalVars().NTagsSkipped = fSkipped;
  }

 private:
  TDOSStr& fStream;
  int64_t fPosition;
  int32_t fLine;
  int32_t fSkipped;
};

}  // namespace

namespace tags_detail {

int WriteValueLine(TTagElem& tag, std::string_view value, TDOSStr& stream) {
  tag.Field.assign(value);
  return tag.WriteFieldLine(stream);
}

int WriteEndTagsLine(int32_t indent, TDOSStr& stream) {
  return TTagList::WriteTag_Line("EndTags", "", indent < 0 ? 0 : indent, stream);
}

tItemOutcome OwnedItemOutcome(const tErrorRec& rec, bool progressed) {
  if (!progressed) return tItemOutcome::Stop;
  if (rec.ErrCode == ewIOF_NoTagIdentified || rec.ErrCode == ewIOF_EndOfList) return tItemOutcome::Stop;
  const tErrorSeverity severity = rec.GetSeverity();
  if (severity > esSerious) return tItemOutcome::Stop;
  if (severity == esSerious) return tItemOutcome::Drop;
  return tItemOutcome::Append;
}

void SkipOwnClosingLine(const TTagElem& tag, TDOSStr& stream) {
  const int64_t position = stream.Position();
  const int32_t lineNo = stream.NoLigne;
  std::string line;
  while (stream.ReadLine(line, 0, kStripSpaces) && line.empty()) {
  }
  const size_t eq = line.find('=');
  if (eq != std::string::npos && SameTagName(std::string_view(line).substr(0, eq), tag.TagName) &&
      SameTagName(std::string_view(line).substr(eq + 1), "End"))
    return;
  stream.Seek(position);
  stream.NoLigne = lineNo;
}

namespace {

// The scratch object of a dictionary entry: the key (its full value name, no line for the first value) and the
// value's block, both at the tag's indentation.
TTagEnum* DeclareEnumDictEntry(TTaggedObject& scratch, int options, int32_t indent, const TEnumTypeInfo& keyType,
                               uint8_t* key, TTaggedObject& value) {
  scratch.NSPIndent = indent;
  scratch.SetTagList(options);
  TTagEnum* keyTag =
      scratch.TagList->AddNew<TTagEnum>(std::string(keyType.TypeName()), key, indent, 0, keyType, std::string());
  // The value: a header line of its class name alone, then its own block two spaces deeper.
  scratch.TagList->AddNew<TTagExistingObject>(std::string(value.ClassName()), std::string(), &value, indent);
  return keyTag;
}

}  // namespace

int WriteEnumDictEntry(TDOSStr& stream, int32_t indent, const TEnumTypeInfo& keyType, int ordinal,
                       TTaggedObject& value) {
  uint8_t key = static_cast<uint8_t>(ordinal);
  TTaggedObject scratch;
  DeclareEnumDictEntry(scratch, 0, indent, keyType, &key, value);
  return scratch.TagList->WriteTagList(stream, kTagListEndAtIndent);
}

tDictEntry ReadEnumDictEntry(TDOSStr& stream, int32_t indent, const TEnumTypeInfo& keyType, int& ordinal,
                             TTaggedObject& value) {
  TReadMark mark(stream);
  // Every entry starts from the first value: an entry without a key line stands for it.
  uint8_t key = 0;
  TTaggedObject scratch;
  const TTagEnum* keyTag = DeclareEnumDictEntry(scratch, 1, indent, keyType, &key, value);
  const tErrorRec rec = scratch.TagList->ReadTagList(stream);
  ordinal = key;
  if (!mark.Progressed() || rec.ErrCode == ewIOF_NoTagIdentified || (rec.NotEmpty() && !scratch.TagList->EndTagFound)) {
    mark.Restore();
    return tDictEntry::NotAnEntry;
  }
  // A key line whose name is no value of the type was read as the first value: that entry is no one's.
  if (keyTag->NRead > 0 && !TrimSpacesView(keyTag->Field).empty() && keyType.Ordinal(TrimSpacesView(keyTag->Field)) < 0)
    return tDictEntry::PassedOver;
  return tDictEntry::Read;
}

namespace {

constexpr std::string_view kRealDictHeader = "EnumRealDict";
constexpr std::string_view kRealDictEnd = "End of EnumRealDict";

// The scratch object of a real dictionary's inner block, its two elements two spaces deeper than the tag.
void DeclareRealDict(TTaggedObject& scratch, int options, int32_t indent, const TEnumTypeInfo& keyType,
                     std::string_view setTypeName, std::bitset<256>* keys, std::vector<double>* values) {
  scratch.NSPIndent = indent;
  scratch.SetTagList(options);
  scratch.TagList->EndTag = kRealDictEnd;
  scratch.TagList->AddNew<TTagEnumSet>(std::string(setTypeName), keys, indent + 2, keyType);
  scratch.TagList->AddNew<TTagRealDynArray>(std::string(setTypeName) + "Val", values, indent + 2, TTagFlags{}, 2, 0,
                                            1.0);
}

}  // namespace

int WriteEnumRealDict(TTagElem& tag, TDOSStr& stream, const TEnumTypeInfo& keyType, std::string_view setTypeName,
                      const std::vector<std::pair<int, double>>& pairs) {
  const int result = WriteValueLine(tag, kRealDictHeader, stream);
  std::bitset<256> keys;
  std::vector<double> values;
  values.reserve(pairs.size());
  for (const auto& [ordinal, value] : pairs) {
    if (ordinal < 0 || ordinal > 255) continue;
    keys.set(static_cast<size_t>(ordinal));
    values.push_back(value);
  }
  TTaggedObject scratch;
  DeclareRealDict(scratch, 0, tag.NSPIndent, keyType, setTypeName, &keys, &values);
  scratch.TagList->WriteTagList(stream, kTagListEndAtIndent);
  return result;
}

tErrorRec ReadEnumRealDict(TTagElem& tag, TDOSStr& stream, const TEnumTypeInfo& keyType,
                           std::string_view setTypeName, std::vector<std::pair<int, double>>& pairs) {
  pairs.clear();
  TReadMark mark(stream);
  std::bitset<256> keys;
  std::vector<double> values;
  TTaggedObject scratch;
  DeclareRealDict(scratch, 1, tag.NSPIndent, keyType, setTypeName, &keys, &values);
  tErrorRec result = scratch.TagList->ReadTagList(stream);
  if (!result.HasNoErrorOrWarning()) {
    mark.Restore();
    return result;
  }
  for (int ordinal = keyType.Count() - 1; ordinal >= 0; --ordinal) {
    if (!keys.test(static_cast<size_t>(ordinal))) continue;
    if (values.empty()) {
      result.Clear();
      result.SetError(efTAG_ValuesNotAssigned);
      mark.Restore();
      break;
    }
    pairs.emplace_back(ordinal, values.back());
    values.pop_back();
  }
  return result;
}

}  // namespace tags_detail

}  // namespace tarvik
