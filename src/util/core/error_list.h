#pragma once
// Lists of error records: the errors and warnings that objects, checks and readers collect, and the counters of
// the errors met during a simulation run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/error_rec.h"

namespace tarvik {

// An ordered list of error records, held by value in insertion order. Positions given to the query methods
// (aNoError, aNoErrBeg) are 1-based; the result of the Add forms and the container access are 0-based.
// Add writes each record's 1-based position into its ErrIndex; deleting or extracting does not renumber.
class TErrorList {
 public:
  // ---- list access (0-based) ----
  int Count() const { return static_cast<int>(fItems.size()); }
  bool Empty() const { return fItems.empty(); }
  const tErrorRec& operator[](int index) const { return fItems[static_cast<size_t>(index)]; }
  tErrorRec& operator[](int index) { return fItems[static_cast<size_t>(index)]; }
  const std::vector<tErrorRec>& Items() const { return fItems; }
  std::vector<tErrorRec>::const_iterator begin() const { return fItems.begin(); }
  std::vector<tErrorRec>::const_iterator end() const { return fItems.end(); }
  // Removes the record at a 0-based index (ignored outside the list).
  void Delete(int index);
  void Clear() { fItems.clear(); }

  // ---- queries (1-based positions) ----
  // Copy of the record at position aNoError; an empty record outside 1..Count.
  tErrorRec GetError(int aNoError) const;
  // First record at positions aNoErrBeg..Count of the severity; empty when none.
  tErrorRec GetNextError(int aNoErrBeg, tErrorSeverity aSeverity) const;
  tErrorRec GetFirst(tErrorSeverity aSeverity) const;
  tErrorRec GetLast(tErrorSeverity aSeverity) const;
  // The first warning or error found trying the severities from aSeverity down; empty when none.
  tErrorRec GetHigherError(tErrorSeverity aSeverity) const;
  // EState of the record at position aNoError (ignored outside 1..Count).
  void SetEState(int aNoError, uint32_t aEState);

  // ---- texts ----
  // Messages (bit 0), contexts (bit 1), file names (bit 2) of at most aNMessMax records (at least one), a blank
  // line between records with bit 3; a count header with bit 4 or when the list holds more than one record.
  std::string DispMessages(uint32_t aOptions, int aNMessMax) const;
  // The messages of one severity joined by aSeparator, limited to aMaxMessages messages and aMaxLines lines,
  // with a tail telling how many were left out.
  std::string MessagesStr(tErrorSeverity aSeverity, std::string_view aSeparator, int aMaxMessages,
                          int aMaxLines) const;
  // "Info: ", "Warning: " and "Error: " texts of MessagesStr(.., 5, 20), one per line.
  std::string AllMessages(std::string_view aSeparator) const;

  // ---- adding and removing ----
  // Appends a copy unless its code is ecNone (result 0); the result is the 0-based index.
  int Add(const tErrorRec& aErrorRec);
  // Appends a record with these fields whatever the code (even ecNone); the result is the 0-based index.
  int Add(TErrorCode aErrCode, std::string_view aMessage, std::string_view aContext, std::string_view aAdvice);
  // Appends a record set by tErrorRec::SetError with these arguments (as the first form).
  int Add(TErrorCode aErrorCode, tErrOptions aOptions, const std::string& aStr1 = {}, const std::string& aStr2 = {},
          const std::string& aStr3 = {}, const std::string& aStr4 = {});
  // Adds the record only when no record has its code; otherwise 0.
  int AddIfFirst(const tErrorRec& aErrorRec);
  // Hands the record over: adds it when not empty and resets it. Always 0.
  int AddAndClear(tErrorRec& bErrorRec);

  bool Contains_Code(TErrorCode aErrCode) const;
  bool HasErrorCode(TErrorCode aErrorCode) const { return Contains_Code(aErrorCode); }
  int NError_Code(TErrorCode aErrCode) const;
  int NError_Severity(tErrorSeverity aSeverity) const;
  bool HasSeverity(tErrorSeverity aSeverity) const;
  // Some record is a warning or an error.
  bool HasError() const;
  bool HasFatalError() const;
  bool HasNoFatalError() const { return !HasFatalError(); }
  // No fatal error and at least one warning: a list holding a fatal error reports no warning.
  bool HasWarning() const;
  bool HasNoWarning() const { return !HasSeverity(esWarning); }

  // The first record with the code, removed from the list; empty when none.
  tErrorRec GetErrorCode(TErrorCode aErrorCode);
  // Deletes the first record with the code. Always 0.
  int DeleteItem(TErrorCode aErrCode);
  // Removes every record whose code and message (exact) equal those of an earlier record.
  void RemoveDuplicates();

 private:
  std::vector<tErrorRec> fItems;
};

// The counter of one error code during a simulation run.
struct tNSimErrors {
  TErrorCode ErrCode = ecNone;
  int32_t NOccur = 0;
  double Value1 = 0;  // sum of the first number of each occurrence's message
  double Value2 = 0;  // sum of the second number
};

// One counter per error code met, in order of first occurrence.
class TNSimErrorList {
 public:
  int Count() const { return static_cast<int>(fItems.size()); }
  const tNSimErrors& operator[](int index) const { return fItems[static_cast<size_t>(index)]; }
  const std::vector<tNSimErrors>& Items() const { return fItems; }
  void Clear() { fItems.clear(); }

  // Counts one occurrence of the record's code and adds the first two numbers of its message. Always 1.
  int AddError(const tErrorRec& aErrorRec);
  int NOccurences(TErrorCode aErrorCode) const;
  // Value1 for aNoValue 1, Value2 for 2; 0 otherwise or when the code has no counter.
  double Value(TErrorCode aErrorCode, int aNoValue) const;
  std::string DisplayStr() const;

 private:
  std::vector<tNSimErrors> fItems;
};

// ---- stored text form of error records (used by the error-list tag) ----
// A record is stored as "date;IValue;code name;message", followed by ";contd" when context or advice lines
// follow ("EContext;text" and "EAdvice;text", the first with ";contd" when the advice follows).
// Inside the texts, CR LF is written "%%"; ";" "%" and a lone CR or LF are written "%3B", "%25", "%0D", "%0A",
// so that no text can split its field or pose as the continuation mark; a blank at either end of a text is written
// "%20", as a line's reader trims the blanks at its end.

// The text made safe for one stored field.
std::string EncodeStoredErrorText(std::string_view text);
// Back from the stored form: "%%" gives CR LF and the escapes above their character; any other "%" stays.
std::string DecodeStoredErrorText(std::string_view stored);

// The value texts of the lines of one record: the main line, then the continuation lines (0, 1 or 2).
std::vector<std::string> ErrorRecStoredValues(const tErrorRec& aErrorRec);

// Reading a record back line by line.
class TStoredErrorRecReader {
 public:
  // Starts a record from its main line's value (date;IValue;code name;message[;contd]).
  void Start(std::string_view aValue);
  // Whether a continuation line must follow the line last given.
  bool WantsContinuation() const { return fWantsMore; }
  // Takes a continuation line's value ("EContext;..." or "EAdvice;..."). Only a final "contd" field marks a
  // continuation, so a text that merely contains the word does not swallow the next line.
  void Continue(std::string_view aValue);
  const tErrorRec& Record() const { return fRec; }

 private:
  tErrorRec fRec;
  bool fWantsMore = false;
};

}  // namespace tarvik
