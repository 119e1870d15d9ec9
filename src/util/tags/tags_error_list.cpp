/*
 * Stores an error list, or an object that already exists, as a block of lines. The list is framed
 * by a count line and an "End of" line, with numbered records between them that the reader
 * rebuilds one at a time. The object gets a header line and then writes and reads its own lines,
 * at a depth handed to it just before. The list borrows TagName, Field and NSPIndent for each line
 * it writes, and restores the name and depth afterwards.
 */
#include "util/tags/tags_error_list.h"

#include <vector>

#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// part occurs in text, case and surrounding blanks ignored.
bool ContainedIn(std::string_view part, std::string_view text) { return SameStrOpt(part, text, 15); }

}  // namespace

// ---- TTagErrorList ----

TTagErrorList::TTagErrorList(std::string aTagName, TErrorList* bErrorList, int32_t aNSPIndent, int32_t aOptions)
    : TTagElem(std::move(aTagName), bErrorList, aNSPIndent, aOptions) {
  VarType = vtErrorList;
}

// The cleanup has to happen here, since a base destructor can no longer reach this class's
// override.
TTagErrorList::~TTagErrorList() { TTagErrorList::DestroyVar(); }

void TTagErrorList::CreateVar() { CreateOwnVar<TErrorList>(); }

void TTagErrorList::DestroyVar() { DestroyOwnVar<TErrorList>(); }

// For a list "Errors" of two records, the second stored as two values, the names are "Errors,
// Count", "Err_1", "Err_2", "Err_2_contd" and "End of Errors". A null or empty list writes nothing
// at all. The optional blank lines are not added to the result.
int TTagErrorList::WriteTag(TDOSStr& S) {
  const TErrorList* list = Var<TErrorList>();
  if (list == nullptr || list->Empty()) return 0;
  const std::string declared = TagName;
  const int32_t indent = NSPIndent;
  int result = 0;
  if (TagBitOn(TagOptions, 12)) S.WriteLn("");
  TagName = declared + ", Count";
  Field = IntStr(list->Count(), 0);
  result += WriteFieldLine(S);
  NSPIndent = indent + 2;
  for (int i = 0; i < list->Count(); ++i) {
    const std::string name = "Err_" + std::to_string(i + 1);
    const std::vector<std::string> values = ErrorRecStoredValues((*list)[i]);
    for (size_t k = 0; k < values.size(); ++k) {
      TagName = k == 0 ? name : name + "_contd";
      Field = values[k];
      result += WriteFieldLine(S);
    }
  }
  NSPIndent = indent;
  TagName = "End of " + declared;
  Field.clear();
  result += WriteFieldLine(S);
  if (TagBitOn(TagOptions, 13)) S.WriteLn("");
  TagName = declared;
  return result;
}

// Without a list no line is consumed. The old content is cleared only once the first line has been
// read without a severe error. The stored count is not used: the end line or the end of the stream
// closes the block.
tErrorRec TTagErrorList::ReadTag(TDOSStr& S) {
  TErrorList* list = Var<TErrorList>();
  if (list == nullptr) return {};
  const std::string declared = TagName;
  tErrorRec rec = ReadLineBase(S);
  if (rec.GetSeverity() < esWellDef) {
    list->Clear();
    const std::string endName = "End of " + declared;
    ReadObj = true;
    TStoredErrorRecReader reader;
    bool atEnd = false;
    // Reads one line; false at the end of the block or of the stream.
    auto nextLine = [&]() {
      if (S.EndFile()) return false;
      ReadLineBase(S);  // a line's own reading errors do not stop the block
      // An empty last line counts as the end of the stream. Records read up to there stay in the
      // list.
      if (TagLine.empty() && S.EndFile()) return false;
      if (ContainedIn(endName, TagName)) {
        // The end line may turn up while a record still waits for continuations; the flag then
        // stops the outer loop too, without reading past the block.
        atEnd = true;
        return false;
      }
      return true;
    };
    while (!atEnd && nextLine()) {
      // Other lines are skipped. The number after "Err_" is not checked, so the order in the file
      // gives the order in the list.
      if (!ContainedIn("Err_", TagName)) continue;
      reader.Start(Field);
      // Continuation lines follow their record; the block's end line is never taken for one.
      while (reader.WantsContinuation() && nextLine()) reader.Continue(Field);
      // Reached also when the block ends before the expected continuations, so a cut-off record is
      // still added.
      list->Add(reader.Record());
    }
    ReadObj = false;
  }
  TagName = declared;
  return rec;
}

// ---- TTagExistingObject ----

TTagExistingObject::TTagExistingObject(std::string aTagName, std::string aTagField, TTaggedObject* bObject,
                                       int32_t aNSPIndent, int32_t aOptions)
    : TTagElem(std::move(aTagName), bObject, aNSPIndent, aOptions) {
  VarType = vtTaggedObject;
  ReadObj = true;
  // The value of the header line; WriteTag writes it as it stands.
  Field = std::move(aTagField);
}

TTagExistingObject::~TTagExistingObject() { TTagExistingObject::DestroyVar(); }

// Creates nothing: it takes over the object already given, which DestroyVar will then delete.
void TTagExistingObject::CreateVar() { VarOwn = VarAdr != nullptr; }

// Deletes the object when it is owned or when option bit 1 asks for it. Clearing the pointer lets
// the destructor call this again without a second delete.
void TTagExistingObject::DestroyVar() {
  if (VarOwn || TagBitOn(TagOptions, 1)) delete Object();
  VarOwn = false;
  VarAdr = nullptr;
}

int TTagExistingObject::WriteTag(TDOSStr& S) {
  TTaggedObject* object = Object();
  if (object == nullptr) {
    if (RuntimeEnv().Debug)
      ShowWarning("Tag " + TagName + "\r\n" + GetErrorMessage(efIOF_ObjectNotCreated), "TTagExistingObject.WriteTag");
    return 0;
  }
  if (TagBitOn(TagOptions, 12)) S.WriteLn("");
  // The result covers the header line only, not the lines the object writes.
  const int result = WriteFieldLine(S);
  // The indentation is raised for the object's lines and lowered again by what was raised: with the object at the
  // header's depth nothing changes, so repeated writes never shift the block.
  const int32_t raise = TagBitOn(TagOptions, 4) ? 0 : 2;
  // By default, with the header at depth 4, the object writes at 6 and the element returns to 4.
  NSPIndent += raise;
  object->NSPIndent = NSPIndent;
  object->Write(S);
  if (TagBitOn(TagOptions, 13)) S.WriteLn("");
  if (!TagBitOn(TagOptions, 5)) NSPIndent -= raise;
  return result;
}

tErrorRec TTagExistingObject::ReadTag(TDOSStr& S) {
  tErrorRec rec;
  ++NRead;
  if (TTaggedObject* object = Object()) {
    object->NSPIndent = NSPIndent;
    rec = ReadObject(S, *object);
  } else {
    rec.ErrCode = efIOF_ObjectNotCreated;
  }
  // This message marks a normal end, so it is dropped before the test below could log it or pass
  // it on.
  if (SameStrOpt("End of Remarks", rec.EMessage, 15)) rec.Clear();
  if (rec.NotEmpty()) {
    // Severity only chooses the wording and the log level; the record goes back to the caller
    // either way.
    const bool lesser = rec.GetSeverity() < esSerious;
    WriteLogMsg(rec.EMessage + (lesser ? " (WarnCode = " : " (ErrCode = ") + ErrorCodeName(rec.ErrCode, false) + ")",
                "TTagExistingObject", "ReadTag", lesser ? ltWarn : ltErr);
  }
  return rec;
}

// Two missing objects are equal, and one missing object is a difference without details. Otherwise
// the collected differences decide, and their messages are joined by commas into one record.
tErrorRec TTagExistingObject::CompareVal(TTagElem& ref) {
  auto* other = dynamic_cast<TTagExistingObject*>(&ref);
  if (other == nullptr) return WrongTypeRec(ref);
  tErrorRec rec;
  TTaggedObject* mine = Object();
  TTaggedObject* theirs = other->Object();
  if (mine == nullptr && theirs == nullptr) return rec;
  if (mine == nullptr || theirs == nullptr) {
    rec.SetError(eiTAG_TagValuesDiffer, {}, TagName);
    return rec;
  }
  TErrorList differences;
  mine->IsEqualTL(*theirs, differences);
  if (differences.Count() > 0) rec.SetError(eiTAG_TagValuesDiffer, {}, TagName, differences.AllMessages(","));
  return rec;
}

}  // namespace tarvik
