#pragma once
// Tag elements of text fields: one character, one string, a fixed array of strings on one line, a string list as
// a block of one line per string, and a string list as one ";"-delimited line (continued on "_contd" lines when
// long).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/tags/tag_elem.h"

namespace tarvik {

// TTagString: write the line even for an empty string.
inline constexpr int32_t kTagOptWriteEmpty = 1 << 2;
// TTagStringList: an empty line before / after the block.
inline constexpr int32_t kTagOptEmptyLineBefore = 1 << 12;
inline constexpr int32_t kTagOptEmptyLineAfter = 1 << 13;

// One character, written as "$" and its code in four hexadecimal digits ("$0041"). Reads a "$" code, or a text of
// one character; anything else reads as "?". Binds a 16-bit character or a single-byte one (codes above 127,
// which a single byte of UTF-8 text cannot hold, read as "?").
class TTagChar : public TTagElem {
 public:
  TTagChar(std::string aTagName, char16_t* bChar, int32_t aNSPIndent, int32_t aOptions = 0);
  TTagChar(std::string aTagName, char* bChar, int32_t aNSPIndent, int32_t aOptions = 0);
  std::string_view ClassName() const override { return "TTagChar"; }
  int WriteTag(TDOSStr& S) override;
  // A "$" text that is no hexadecimal code reads as "?" and answers efGEN_InvalidNumberFormat.
  tErrorRec ReadTag(TDOSStr& S) override;
  // Read through the tag tree as well: a tree read stops at the first element that cannot convert its value
  // (the base record), and the fields after this one would be lost.
  tErrorRec SetVar() override;
  // Two bytes for the 16-bit character; the single-byte binding owns the one byte it writes.
  uint32_t GetVarSize() const override { return fWide ? 2 : 1; }

 private:
  bool fWide;
};

// One string; an empty string writes no line unless kTagOptWriteEmpty. The line writer trims the value.
class TTagString : public TTagElem {
 public:
  TTagString(std::string aTagName, std::string* bString, int32_t aNSPIndent, int32_t aOptions = 0);
  std::string_view ClassName() const override { return "TTagString"; }
  int WriteTag(TDOSStr& S) override;
  tErrorRec ReadTag(TDOSStr& S) override;
  tErrorRec SetVar() override;
  // Exact comparison (case counts).
  tErrorRec CompareVal(TTagElem& ref) override;
  // One object reference, as the other string and list tags; CreateVar makes the string itself.
  uint32_t GetVarSize() const override { return 8; }
  void CreateVar() override;
  void DestroyVar() override;
  ~TTagString() override;
};

// NValues strings from *bString on, written as one comma-separated value (commas inside a string become
// blanks), continued on "_contd" lines when long.
class TTagStringArray : public TTagElem {
 public:
  TTagStringArray(std::string aTagName, std::string* bString, int32_t aNSPIndent, int32_t aOptions, int aNStrings);
  std::string_view ClassName() const override { return "TTagStringArray"; }
  int WriteTag(TDOSStr& S) override;
  tErrorRec ReadTag(TDOSStr& S) override;
  // Read through the tag tree as well: a tree read stops at the first element that cannot convert its value
  // (the base record), and the fields after this one would be lost.
  tErrorRec SetVar() override;
  // One reference per string; CreateVar makes the strings themselves.
  uint32_t GetVarSize() const override { return static_cast<uint32_t>(NValues) * 8; }
  void CreateVar() override;
  void DestroyVar() override;
  ~TTagStringArray() override;

  int NValues;

 private:
  void StoreTokens(std::string_view text, int& index, bool& contd);
};

// A string list as a block: "Name, Count=n", then "  Str_1=..." lines, then "End of Name".
class TTagStringList : public TTagElem {
 public:
  TTagStringList(std::string aTagName, std::vector<std::string>* bStringList, int32_t aNSPIndent,
                 int32_t aOptions = 0);
  std::string_view ClassName() const override { return "TTagStringList"; }
  int WriteTag(TDOSStr& S) override;
  tErrorRec ReadTag(TDOSStr& S) override;
  uint32_t GetVarSize() const override { return 8; }  // one list reference; CreateVar makes the list
  void CreateVar() override;
  void DestroyVar() override;
  ~TTagStringList() override;
};

// A string list as one ";"-delimited value (strings with blanks, ";", double quotes or control characters
// between double quotes), cut into "_contd" lines when long.
class TTagStringListCSV : public TTagElem {
 public:
  TTagStringListCSV(std::string aTagName, std::vector<std::string>* bStringList, int32_t aNSPIndent,
                    int32_t aOptions = 0);
  std::string_view ClassName() const override { return "TTagStringListCSV"; }
  int WriteTag(TDOSStr& S) override;
  tErrorRec ReadTag(TDOSStr& S) override;
  // Read through the tag tree as well: a tree read stops at the first element that cannot convert its value
  // (the base record), and the fields after this one would be lost.
  // The tree reader joins continuation lines before: Field holds the whole delimited text.
  tErrorRec SetVar() override;
  uint32_t GetVarSize() const override { return 8; }  // one list reference; CreateVar makes the list
  void CreateVar() override;
  void DestroyVar() override;
  ~TTagStringListCSV() override;
};

// The delimited text of a string list: strings joined by separ, a string holding a blank, separ, a double quote
// or a control character written between double quotes with its double quotes doubled.
std::string StringsToDelimitedText(const std::vector<std::string>& list, char separ = ';');
// The reverse: strings separated at separ and, outside double quotes, at blanks and control characters.
std::vector<std::string> DelimitedTextToStrings(std::string_view text, char separ = ';');

}  // namespace tarvik
