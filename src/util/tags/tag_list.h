#pragma once
// The tag list: the ordered elements through which an object writes its fields as indented "Name=value" lines
// and reads them back. Reading is tolerant: a line finds its element by name (case ignored, surrounding blanks
// ignored, or by its short name cut before "_", "," or a space); lines of undeclared tags are skipped together
// with their deeper-indented block; a few tag names of older files are rewritten; old blocks can be read into
// scratch (legacy) objects that the owner converts afterwards.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "util/core/error_rec.h"
#include "util/tags/tag_elem.h"

namespace tarvik {

class TDOSStr;
class TTagReader;
class TTaggedObject;

// Options of WriteTagList and WriteEndTag.
inline constexpr int32_t kTagListEndAtIndent = 1 << 5;  // WriteEndTag: end line at NSPIndent, not lowered first
inline constexpr int32_t kTagListNoEndTag = 1 << 9;     // WriteTagList: no end line, stop before an EndTag element

// Count of skipped tag lines above which object-file readers report efIOE_TooMuchTagsSkipped in debug mode.
inline constexpr int32_t MaxTagsSkipped = 40;

// Process-wide trace switches (read without a lock): one log line per line read / per element written.
extern bool TagReadTrace;
extern bool DetailTrace;

// Creates the scratch objects of legacy blocks. The stored-object layer registers it: the tag layer cannot
// create stored objects (nor their block elements) itself.
class TLegacyObjectFactory {
 public:
  virtual ~TLegacyObjectFactory() = default;
  // A new empty object of the kind, made a child of parent; null when the parent is not a stored object or the
  // kind cannot be created (message then tells why).
  virtual std::unique_ptr<TTaggedObject> CreateLegacyObject(int kind, TTaggedObject* parent, std::string& message) = 0;
  // The element that reads the object's block under tagName (an existing-object element).
  virtual std::unique_ptr<TTagElem> CreateObjectElem(const std::string& tagName, TTaggedObject* object,
                                                     int32_t indent) = 0;
};
void SetLegacyObjectFactory(TLegacyObjectFactory* factory);

class TTagList {
 public:
  explicit TTagList(TTaggedObject* owner = nullptr, int32_t indent = 0);
  ~TTagList();

  TTagList(const TTagList&) = delete;
  TTagList& operator=(const TTagList&) = delete;

  // ---- Elements (owned, in declaration order; indices are 1-based) ----
  int Count() const { return static_cast<int>(fItems.size()); }
  // Appends the element and returns it (null elements are refused).
  TTagElem* Add(std::unique_ptr<TTagElem> elem);
  // Creates an element of kind E and appends it: list.AddNew<TTagReal>("Albedo", &fAlbedo, indent, ...).
  template <class E, class... Args>
  E* AddNew(Args&&... args) {
    auto elem = std::make_unique<E>(std::forward<Args>(args)...);
    E* raw = elem.get();
    Add(std::move(elem));
    return raw;
  }
  TTagElem* GetTagByIndex(int index) const;
  // 1-based index of the first element whose name (cut before "=") contains the name (case and blanks
  // ignored), -1 when none does.
  int GetTagIndex(std::string_view tagName) const;
  // The element's name trimmed and cut before its first "="; option bit 0 also cuts before its first "_".
  static std::string GetTagName(const TTagElem& elem, int options = 0);
  // The element named by a line's tag name (equal to it or to its short name; the first in list order).
  // The options go to GetTagName for the declared names.
  TTagElem* GetTagByName(std::string_view tagName, int options = 0) const;
  TTagElem* GetTagByVarAdr(const void* varAdr) const;
  // Inserts after the first element whose name contains tagName (at the start when none does); returns the
  // 0-based insertion position.
  int InsertAfter(std::string_view tagName, std::unique_ptr<TTagElem> elem);
  // Frees every element and every legacy object.
  void ClearAll();

  // ---- Line parsing ----
  // Text before the first "=" (or the whole line), trimmed; option bit 0 cuts it before its first "_" first.
  static std::string GetTagNameFromLine(std::string_view line, int options = 0);
  // Text after the first "=", trimmed; "" without "=".
  static std::string GetTagValueFromLine(std::string_view line);
  // Number of leading spaces (character 32 only).
  static int GetNIndentFromLine(std::string_view line);
  // The line with the tag names of older files rewritten (depends on the owner's class and version).
  std::string ReplaceSpecificTags(std::string_view line) const;
  // The same into out; false (out untouched) when the line needs no rewriting.
  bool ReplaceSpecificTagsInto(std::string_view line, std::string& out) const;

  // ---- Precision of written reals, looked up by the address of the owner's variable ----
  int GetTagNDec(const void* varAdr, int defaultNDec) const;
  int GetTagNDecX(const void* varAdr, int defaultNDec) const;
  int GetTagNDecY(const void* varAdr, int defaultNDec) const;
  int GetTagNDecP(const void* varAdr, int defaultNDec) const;
  // 10^-NDec of the real tag bound to the address (single precision), else the default.
  double RealFromNDec(const void* varAdr, double defaultValue) const;

  // ---- Writing ----
  // The active elements, then (unless kTagListNoEndTag) the end line. Returns the sum of the element results.
  int WriteTagList(TDOSStr& stream, int32_t options = 0);
  int WriteTagByName(std::string_view tagName, TDOSStr& stream);
  // indent spaces, the name, and "=" and the value (untrimmed) when the value is not empty.
  static int WriteTag_Line(std::string_view tagName, std::string_view value, int indent, TDOSStr& stream);
  // The end line at NSPIndent - 2 (NSPIndent is lowered and kept), or at NSPIndent with kTagListEndAtIndent.
  int WriteEndTag(TDOSStr& stream, int32_t options = 0);

  // ---- Reading ----
  // Reads lines until the end line, a stop tag, the end of the stream or no progress. Returns the most severe
  // record met (the last element's record unless an earlier one was more severe); ewIOF_NoTagIdentified when
  // no element was read.
  tErrorRec ReadTagList(TDOSStr& stream);
  // The next line (trailing spaces, "/" and ";" removed); with putBack the position is restored (the line
  // counter is not).
  std::string GetNextLine(TDOSStr& stream, bool putBack);
  // The value text (after "=", untrimmed; " " for a line without "=") of the first line whose tag name occurs
  // in tagName; "" when none before LastTagList / EndTag. putBack restores the position after a find; the
  // position is always restored when nothing is found.
  std::string SearchTag_Value(TDOSStr& stream, std::string_view tagName, bool putBack);
  // Skips lines up to and including the end line; efIOE_TagNotFound (position restored) when there is none.
  tErrorRec ReadUpToEndTag(TDOSStr& stream);
  // Takes the values from the node's children, element by element; stops at the first error.
  tErrorRec GetFromTagReader(const TTagReader& node);

  // ---- Legacy values and objects ----
  // Gives the element a scratch variable of its own and appends it.
  void AddLegacy(std::unique_ptr<TTagElem> elem);
  // A scratch stored object of the kind, filled by an old block named tagName; fetched afterwards with
  // GetLegacyObject(identifier). Returns false (nothing added) when the parent is not a stored object or the
  // kind cannot be created; the reason goes to the log.
  bool AddLegacyObject(int kind, const std::string& identifier, const std::string& tagName, int options,
                       TTaggedObject* parent);
  TTaggedObject* GetLegacyObject(const std::string& identifier) const;

  // Table of the elements for logs.
  std::string DisplayStr(int options = 0) const;
  // The owner's class name, or "owner not assigned".
  std::string OwnerText() const;

  TTaggedObject* Owner = nullptr;
  char SeparTags = '=';
  bool UsesIndent = true;
  int32_t NSPIndent = 0;
  bool EndTagFound = false;
  std::string FirstTag;
  std::string LastTagToRead;
  std::string LastTagList;
  std::string LastTagSpec;
  std::string EndTag = "EndTags";
  std::string BufError;

 private:
  TTagElem* FindByUpperName(std::string_view upperName, std::string_view upperShort) const;
  void BuildNameIndex() const;
  void InvalidateIndex() { fIndexValid = false; }

  std::vector<std::unique_ptr<TTagElem>> fItems;
  std::unique_ptr<std::map<std::string, std::unique_ptr<TTaggedObject>>> fLegacyObjects;
  // Upper-cased element name -> first 0-based index; rebuilt after the list changes.
  mutable std::unordered_map<std::string, int> fNameIndex;
  mutable bool fIndexValid = false;
};

}  // namespace tarvik
