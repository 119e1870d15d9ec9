/*
 * Compiles a pattern once with PCRE2 and turns match results into byte spans over the caller's
 * text. When compilation fails the handle stays null, and Match and CaptureCount then report no
 * match and no groups. Match copies the offsets out of a short-lived match block into a
 * TRegexMatch; MatchAll repeats Match from a moving position, and ReplaceAll rebuilds the text
 * from those matches. Results hold a view of the subject, not a copy.
 */
#include "util/text/regex.h"

// Must precede the include of pcre2.h: it makes the generic pcre2_ names stand for the 8-bit
// functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <utility>

namespace tarvik {

namespace {

constexpr size_t kUnset = std::string_view::npos;

pcre2_code* Code(void* p) { return static_cast<pcre2_code*>(p); }

// Owns one match-data block for the duration of a match.
class TMatchData {
 public:
  // Sizing the block from the pattern gives room for all its groups. Creation can yield null, so
  // Match tests Get() first.
  explicit TMatchData(const pcre2_code* code) : fData(pcre2_match_data_create_from_pattern(code, nullptr)) {}
  ~TMatchData() { pcre2_match_data_free(fData); }
  TMatchData(const TMatchData&) = delete;
  TMatchData& operator=(const TMatchData&) = delete;
  pcre2_match_data* Get() const { return fData; }

 private:
  pcre2_match_data* fData;
};

}  // namespace

bool TRegexMatch::HasGroup(int group) const {
  return group >= 0 && group < GroupCount() && fSpans[static_cast<size_t>(group)].first != kUnset;
}

std::string_view TRegexMatch::Group(int group) const {
  if (!HasGroup(group)) return {};
  const auto& s = fSpans[static_cast<size_t>(group)];
  return fSubject.substr(s.first, s.second - s.first);
}

size_t TRegexMatch::Offset(int group) const { return HasGroup(group) ? fSpans[static_cast<size_t>(group)].first : kUnset; }

size_t TRegexMatch::Length(int group) const {
  if (!HasGroup(group)) return 0;
  const auto& s = fSpans[static_cast<size_t>(group)];
  return s.second - s.first;
}

TRegex::TRegex(std::string_view pattern, uint32_t options) {
  // UTF mode so that a multi-byte character in a class ("°") is one character; invalid UTF-8 in a subject
  // simply fails to match there instead of failing the whole call.
  uint32_t opts = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  if (options & reCaseless) opts |= PCRE2_CASELESS;
  if (options & reMultiline) opts |= PCRE2_MULTILINE;
  if (options & reDotAll) opts |= PCRE2_DOTALL;
  if (options & reUnicodeProps) opts |= PCRE2_UCP;
  if (options & reAnchored) opts |= PCRE2_ANCHORED;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  fCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), opts, &errorCode, &errorOffset,
                        nullptr);
  if (fCode == nullptr) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(errorCode, buffer, sizeof(buffer));
    fError = n > 0 ? std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n)) : "invalid pattern";
    fErrorOffset = errorOffset;
  }
}

TRegex::~TRegex() { pcre2_code_free(Code(fCode)); }

TRegex::TRegex(TRegex&& other) noexcept
    : fCode(std::exchange(other.fCode, nullptr)), fError(std::move(other.fError)), fErrorOffset(other.fErrorOffset) {}

TRegex& TRegex::operator=(TRegex&& other) noexcept {
  // Without this test a self-move would free the handle and then store the same freed pointer
  // again.
  if (this != &other) {
    pcre2_code_free(Code(fCode));
    fCode = std::exchange(other.fCode, nullptr);
    fError = std::move(other.fError);
    fErrorOffset = other.fErrorOffset;
  }
  return *this;
}

int TRegex::CaptureCount() const {
  if (fCode == nullptr) return 0;
  uint32_t n = 0;
  pcre2_pattern_info(Code(fCode), PCRE2_INFO_CAPTURECOUNT, &n);
  return static_cast<int>(n);
}

TRegexMatch TRegex::Match(std::string_view subject, size_t start, uint32_t options) const {
  TRegexMatch m;
  m.fSubject = subject;
  // A start equal to the size is allowed, so an empty match at the very end can be found.
  if (fCode == nullptr || start > subject.size()) return m;
  TMatchData data(Code(fCode));
  if (data.Get() == nullptr) return m;
  uint32_t opts = 0;
  if (options & reNotEmpty) opts |= PCRE2_NOTEMPTY;
  // An empty view may carry a null data pointer; PCRE2 gets a real address instead.
  const char* base = subject.empty() ? "" : subject.data();
  const int rc = pcre2_match(Code(fCode), reinterpret_cast<PCRE2_SPTR>(base), subject.size(), start, opts, data.Get(),
                             nullptr);
  if (rc <= 0) return m;  // no match, an error, or (0) an ovector too small, which cannot happen here
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.Get());
  const uint32_t pairs = pcre2_get_ovector_count(data.Get());
  // rc is one more than the highest group that was set, so unused trailing groups lie beyond it.
  // For (a)|(b) on "a", rc is 2 but groups is 3: group 2 is stored as unset and GroupCount still
  // gives 3.
  const uint32_t groups = static_cast<uint32_t>(CaptureCount()) + 1;
  m.fSpans.reserve(groups);
  for (uint32_t i = 0; i < groups; ++i) {
    if (i < static_cast<uint32_t>(rc) && i < pairs && ov[2 * i] != PCRE2_UNSET)
      m.fSpans.emplace_back(ov[2 * i], ov[2 * i + 1]);
    else
      m.fSpans.emplace_back(kUnset, kUnset);
  }
  m.fMatched = true;
  return m;
}

std::vector<TRegexMatch> TRegex::MatchAll(std::string_view subject, uint32_t options) const {
  std::vector<TRegexMatch> result;
  size_t pos = 0;
  while (pos <= subject.size()) {
    TRegexMatch m = Match(subject, pos, options);
    if (!m) break;
    const size_t end = m.Offset(0) + m.Length(0);
    // After an empty match step over one whole UTF-8 character so the search always moves on.
    if (m.Length(0) == 0) {
      // Bytes of the form 10xxxxxx continue a character. With x* on "é" (two bytes), the empty
      // match at 0 sets pos to 1, the loop moves it to 2, a second empty match is found there, and
      // pos 3 ends the search.
      pos = end + 1;
      while (pos < subject.size() && (static_cast<unsigned char>(subject[pos]) & 0xC0) == 0x80) ++pos;
    } else {
      pos = end;
    }
    result.push_back(std::move(m));
  }
  return result;
}

std::string TRegex::ReplaceAll(std::string_view subject, std::string_view replacement, uint32_t options) const {
  std::string out;
  size_t last = 0;
  for (const TRegexMatch& m : MatchAll(subject, options)) {
    out.append(subject.substr(last, m.Offset(0) - last));
    for (size_t i = 0; i < replacement.size(); ++i) {
      const char c = replacement[i];
      if (c == '$' && i + 1 < replacement.size() && replacement[i + 1] >= '0' && replacement[i + 1] <= '9') {
        int g = replacement[++i] - '0';
        // The second digit is taken only if that group exists. With one capture group GroupCount
        // is 2, so "$12" inserts group 1 followed by a literal "2". A "$" without a digit after it
        // is copied as is.
        if (i + 1 < replacement.size() && replacement[i + 1] >= '0' && replacement[i + 1] <= '9' &&
            g * 10 + (replacement[i + 1] - '0') < m.GroupCount())
          g = g * 10 + (replacement[++i] - '0');
        out.append(m.Group(g));
      } else {
        out += c;
      }
    }
    last = m.Offset(0) + m.Length(0);
  }
  out.append(subject.substr(last));
  return out;
}

}  // namespace tarvik
