#pragma once
// A small owner of a compiled Perl-compatible regular expression (PCRE2, 8-bit code units, UTF-8 patterns and
// subjects). Compile once, match from any number of threads: the compiled code is read-only after construction
// and every match keeps its own match data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// Compile options (a subset of PCRE2's, with stable values of our own).
inline constexpr uint32_t reCaseless = 1u << 0;
inline constexpr uint32_t reMultiline = 1u << 1;
inline constexpr uint32_t reDotAll = 1u << 2;
inline constexpr uint32_t reUnicodeProps = 1u << 3;  // \d, \w and POSIX classes follow Unicode properties
inline constexpr uint32_t reAnchored = 1u << 4;
// Match options.
inline constexpr uint32_t reNotEmpty = 1u << 8;  // an empty match does not count

// The outcome of one match: the subject it ran on and the 1-based capture groups (group 0 is the whole match).
class TRegexMatch {
 public:
  bool Matched() const { return fMatched; }
  explicit operator bool() const { return fMatched; }
  // Number of groups including group 0 (0 when the match failed).
  int GroupCount() const { return static_cast<int>(fSpans.size()); }
  // Whether the group took part in the match.
  bool HasGroup(int group) const;
  // The text of a group; empty for a group that did not take part or does not exist.
  std::string_view Group(int group) const;
  // 0-based byte offset of a group in the subject (npos when it did not take part).
  size_t Offset(int group) const;
  size_t Length(int group) const;

 private:
  friend class TRegex;
  std::string_view fSubject;
  std::vector<std::pair<size_t, size_t>> fSpans;  // start, end; npos start for unset groups
  bool fMatched = false;
};

class TRegex {
 public:
  TRegex() = default;
  explicit TRegex(std::string_view pattern, uint32_t options = 0);
  ~TRegex();
  TRegex(const TRegex&) = delete;
  TRegex& operator=(const TRegex&) = delete;
  TRegex(TRegex&& other) noexcept;
  TRegex& operator=(TRegex&& other) noexcept;

  // Whether the pattern compiled; otherwise ErrorMessage and ErrorOffset (0-based) tell why and where.
  bool Valid() const { return fCode != nullptr; }
  const std::string& ErrorMessage() const { return fError; }
  size_t ErrorOffset() const { return fErrorOffset; }
  // Number of capture groups of the pattern (without group 0).
  int CaptureCount() const;

  // First match at or after the 0-based start offset. The subject must outlive the result. A pattern that did
  // not compile and a subject that is not valid UTF-8 at the match position never match.
  TRegexMatch Match(std::string_view subject, size_t start = 0, uint32_t options = 0) const;
  bool IsMatch(std::string_view subject, uint32_t options = 0) const { return Match(subject, 0, options).Matched(); }
  // Every non-overlapping match, left to right.
  std::vector<TRegexMatch> MatchAll(std::string_view subject, uint32_t options = 0) const;
  // Replaces every match by the replacement, in which $0..$99 stand for the groups.
  std::string ReplaceAll(std::string_view subject, std::string_view replacement, uint32_t options = 0) const;

 private:
  void* fCode = nullptr;  // pcre2_code_8*
  std::string fError;
  size_t fErrorOffset = 0;
};

}  // namespace tarvik
