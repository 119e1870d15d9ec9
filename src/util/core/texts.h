#pragma once
// Translated texts: every text the user sees is looked up by key in the language text file "Texts.csv", which holds
// all languages side by side. The table is read once at start-up and only read afterwards, so T() may be called
// from any thread without a lock.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/core/runtime_env.h"

namespace tarvik {

// The language reached only through a repeated key (translation column 11), and the end marker.
inline constexpr tLanguage lgCustom = static_cast<tLanguage>(11);
inline constexpr tLanguage lgLast = static_cast<tLanguage>(12);

// Option bits of T (a 32-bit set). They apply in the order of their bit numbers.
using tTextOptions = uint32_t;
inline constexpr tTextOptions toCapital = 1u << 0;         // first letter upper-case
inline constexpr tTextOptions toUpper = 1u << 1;           // whole text upper-case
inline constexpr tTextOptions toSpaceBefore = 1u << 4;     // " " before
inline constexpr tTextOptions toSpaceAfter = 1u << 5;      // " " after
inline constexpr tTextOptions toCommaBefore = 1u << 6;     // ", " before
inline constexpr tTextOptions toColonBefore = 1u << 7;     // ": " before
inline constexpr tTextOptions toCommaAfter = 1u << 8;      // ", " after
inline constexpr tTextOptions toPointAfter = 1u << 9;      // ". " after, unless the text already ends with "."
inline constexpr tTextOptions toColonAfter = 1u << 10;     // ": " after
inline constexpr tTextOptions toSpaceColonAfter = 1u << 11;  // " :" after
inline constexpr tTextOptions toEqualAfter = 1u << 12;     // " = " after
inline constexpr tTextOptions toExclamAfter = 1u << 13;    // " ! " after
inline constexpr tTextOptions toQuestionAfter = 1u << 14;  // " ? " after
inline constexpr tTextOptions toBrackets = 1u << 15;       // "(" before and ")" after
inline constexpr tTextOptions toOpenBracket = 1u << 16;    // "(" before
inline constexpr tTextOptions toCloseBracket = 1u << 17;   // ")" after

// Number of translation columns read from each line of the text file (English .. Japanese).
inline constexpr int kTextColumns = 10;

// Case-insensitive (ASCII case folding) hashing and comparison of keys, usable with string_view lookups.
struct TTextKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const noexcept;
};
struct TTextKeyEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

class TTextDictionary;
// One key's translations as they stand in the loaded file: a view of the key's lines in the table, from which a
// translation is cut out, trimmed and given its line ends only when it is asked for. The file is read at every
// start of every program and most of its texts are never shown, so it is not split into 30,000 strings.
class TTextEntry {
 public:
  // Translation slots: kTextColumns per line of the key (a repeated key adds a line: the custom language).
  size_t size() const;
  bool empty() const { return false; }
  // Slot i (0: English), trimmed, with its "\n" and "\N" marks as CR LF; empty beyond the line's fields.
  std::string operator[](size_t i) const;
  std::vector<std::string> All() const;
  // The same translations (wherever each entry's file lies).
  bool operator==(const TTextEntry& aOther) const { return All() == aOther.All(); }

 private:
  friend class TTextDictionary;
  TTextEntry(const TTextDictionary* aDict, uint32_t aRecord) : fDict(aDict), fRecord(aRecord) {}
  std::string_view Line(size_t line) const;  // the fields after the key on the key's line-th line
  const TTextDictionary* fDict;
  uint32_t fRecord;
};

// The keys of the loaded text and where their lines stand, in a few flat arrays: an open-addressed table of
// 32-bit slots over records of offsets into the text. Nine thousand keys are read at every start of every program;
// nodes allocated one by one, or even in an arena, cost a page fault every fifty keys and a cache miss per look-up.
// Keys view the loaded text (or the table's own copy of a key that had to be capitalised). Read-only once built:
// look-ups from any thread.
class TTextDictionary {
 public:
  using value_type = std::pair<std::string_view, TTextEntry>;
  class const_iterator {
   public:
    using value_type = TTextDictionary::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = const value_type&;
    using pointer = const value_type*;
    using iterator_category = std::forward_iterator_tag;
    const_iterator() : fValue({}, TTextEntry(nullptr, 0)) {}
    reference operator*() const { return fValue; }
    pointer operator->() const { return &fValue; }
    const_iterator& operator++() {
      Set(fValue.second.fRecord + 1);
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& o) const { return fValue.second.fRecord == o.fValue.second.fRecord; }

   private:
    friend class TTextDictionary;
    const_iterator(const TTextDictionary* aDict, uint32_t aRecord) : fValue({}, TTextEntry(aDict, aRecord)) {
      Set(aRecord);
    }
    void Set(uint32_t aRecord);
    value_type fValue;
  };
  using iterator = const_iterator;

  size_t size() const { return fRecords.size(); }
  bool empty() const { return fRecords.empty(); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, static_cast<uint32_t>(fRecords.size())); }
  const_iterator find(std::string_view key) const;
  bool contains(std::string_view key) const { return Find(key) != kNone; }
  // The key's entry; std::out_of_range when the table does not hold it.
  TTextEntry at(std::string_view key) const;
  // The same keys with the same translations.
  bool operator==(const TTextDictionary& aOther) const;

 private:
  friend class TTexts;
  friend class TTextEntry;
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  static constexpr uint32_t kKeyCopied = 1u << 31;  // in fRecords[].KeyLen: the key lies in fKeyCopies
  static constexpr uint32_t kHasMore = 1u << 30;    // in fRecords[].KeyLen: the key has repeated lines in fMore
  static constexpr uint32_t kLenMask = kHasMore - 1;
  struct TRecord {
    uint32_t KeyOff, KeyLen, RestOff, RestLen;
  };
  struct TMoreLine {
    uint32_t Record, RestOff, RestLen;
  };
  // Empties the table for a text of about expectedKeys lines, viewed by the records from now on.
  void Reset(std::string_view text, size_t expectedKeys);
  // Adds the key's line: key views the text or is a copy to keep; rest views the text.
  void Add(std::string_view key, bool keyIsCopy, std::string_view rest);
  uint32_t Find(std::string_view key) const;
  // The record of the key of hash h, or kNone with free the slot where it would go.
  uint32_t Probe(std::string_view key, uint64_t h, size_t& free) const;
  std::string_view KeyOf(uint32_t record) const;
  std::string_view View(uint32_t off, uint32_t len) const { return std::string_view(fText + off, len); }
  void Rehash(size_t slots);

  const char* fText = nullptr;
  std::string fKeyCopies;
  std::vector<TRecord> fRecords;
  std::vector<TMoreLine> fMore;
  std::vector<uint32_t> fSlots;  // 0: free; else the record index + 1 in the low fIndexBits, a hash tag above
  uint32_t fIndexBits = 0;
};

class TTexts {
 public:
  TTexts() = default;
  virtual ~TTexts();
  TTexts(const TTexts&) = delete;
  TTexts& operator=(const TTexts&) = delete;

  // Folders scanned by the developer text check: the "src" folder beside the program's folder.
  virtual std::vector<std::string> SourceFolders() const;
  // Loads the file: 0 read without error; -1 file missing; 1 reading a line failed; in debug mode a positive
  // count of keys used in the sources and missing from the file. An enciphered file is deciphered in memory
  // (never into a temporary file). With Encryption on the file is expected enciphered, with it off in clear; a
  // file that only reads as UTF-8 in the other form is read in that form.
  virtual int ReadFile(const std::string& aTextsFile);
  // Loads the (clear) content of a text file already in memory; same results as ReadFile except -1.
  int ReadText(std::string_view content);

  // The lookup core of both T. args may be null when lastArg is -1; lastArg is the index of the last argument.
  void GetText(std::string& result, std::string_view key, const std::string_view* args, int lastArg,
               tTextOptions options, bool noFallback, tLanguage language) const;
  // Number of keys used in the sources (T("...") and CompareTextAllLg("...")) and missing from the table; the
  // missing ones are kept, each as "key (file)", for a developer's listing.
  int CheckSourceTexts();
  const std::vector<std::string>& MissingSourceTexts() const { return fMissingSourceTexts; }

  const TTextDictionary& TextDictionary() const { return fDictionary; }
  bool Encryption() const { return fEncryption; }
  void SetEncryption(bool value) { fEncryption = value; }
  // The pass phrase of the enciphered file: a setting, given by the start-up (empty until set).
  const std::string& PassPhrase() const { return fPassPhrase; }
  void SetPassPhrase(std::string_view value) { fPassPhrase = value; }
  const std::string& TextFilePath() const { return fTextFilePath; }

 private:
  // Adds a line of the table; separators: the bits of its first 64 bytes that are ';' (bit i: byte i).
  bool AddLine(std::string_view line, uint64_t separators);

  std::string fTextFilePath;
  int IndexText(std::string_view content);
  bool ReadIntoMapping(const std::string& aPath);
  void Unmap();

  std::string fContent;  // the loaded text when it is not the mapped file, which the dictionary views
  // The clear text file mapped read-only: its bytes are taken from the page cache as they are, without a copy.
  void* fMapped = nullptr;
  size_t fMappedSize = 0;
  bool fContentValidated = false;  // the text being indexed is known to be UTF-8 throughout
  TTextDictionary fDictionary;
  std::vector<std::string> fMissingSourceTexts;
  bool fEncryption = false;
  std::string fPassPhrase;
};

// The process's text table: null before loading and after a failed load (T then returns keys unchanged).
// Set once on the main thread at start-up, before any worker starts.
extern std::unique_ptr<TTexts> GlobalTexts;

// The translated text of key in the language (lgNone: the calling thread's current language).
std::string T(std::string_view key, tTextOptions options = 0, bool noFallback = false, tLanguage language = lgNone);
// The same with "{1}", "{2}" ... replaced by the arguments in order (first occurrence of each).
std::string T(std::string_view key, std::initializer_list<std::string_view> args, tTextOptions options = 0,
              bool noFallback = false, tLanguage language = lgNone);
std::string T(std::string_view key, std::span<const std::string> args, tTextOptions options = 0,
              bool noFallback = false, tLanguage language = lgNone);

// The text of key for lgEnglish .. lgCustom (11 entries).
std::vector<std::string> TAllLanguages(std::string_view key, tTextOptions options = 0, bool noFallback = false);
// Whether text matches the key's text in one of the 11 language slots (options of SameStrOpt; bit 6: a
// translation occurs within the text, bit 7: the text occurs within a translation).
bool CompareTextAllLg(std::string_view text, std::string_view key, uint8_t options);

// Joiners that follow the current language's typography.
std::string JoinWithSepar(std::string_view first, std::string_view second, std::string_view separ);
std::string AddColon(std::string_view label);
std::string AddPercentSign(std::string_view numberText);
std::string PercentStr(double value, int width, int decimals);
std::string UnitSingleOrPlural(int count);
std::string StringSingleOrPlural(int count);
void SplitTextInTwo(std::string_view text, std::string& first, std::string& second);

}  // namespace tarvik
