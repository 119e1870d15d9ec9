#pragma once
// The blocks of the economic objects in a variant file (evaluation, carbon balance): the block's lines as a tree of
// tag lines by indentation, and the stored fields as tags that read and write one value each. Names and values
// are read whatever their case; a value that does not read leaves its field as it was and is reported.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "util/core/error_rec.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/files/read_limits.h"
#include "util/tags/tag_list.h"
#include "util/text/enum_info.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

// ---- the block as a tree of tag lines by indentation ----

struct TEcoNode {
  std::string Name;
  std::string Value;
  int Indent = 0;
  size_t Line = 0;      // index in the block's lines
  size_t LineEnd = 0;   // one past its last line (children and a closing "End" line at its own depth included)
  std::vector<TEcoNode> Children;
};

inline constexpr size_t kEcoMaxDepth = 32;

inline int EcoIndentOf(const std::string& l) {
  int n = 0;
  while (static_cast<size_t>(n) < l.size() && l[static_cast<size_t>(n)] == ' ') ++n;
  return n;
}

inline bool EcoIsEndLine(const TEcoNode& n) { return n.Name.rfind("End", 0) == 0; }

// A kept block of lines moved as a whole so that its first line stands at aIndent (a line that would go below 0
// stands at 0). A block read at another depth than the one it is written at (a stray line of a damaged file)
// would otherwise read back inside the tag before it.
inline std::vector<std::string> EcoReindented(const std::vector<std::string>& aLines, int aIndent) {
  if (aLines.empty()) return {};
  const int shift = aIndent - EcoIndentOf(aLines.front());
  std::vector<std::string> out;
  out.reserve(aLines.size());
  for (const std::string& l : aLines) {
    const int indent = EcoIndentOf(l);
    if (static_cast<size_t>(indent) == l.size()) {
      out.push_back(l);  // a blank line
      continue;
    }
    out.push_back(std::string(static_cast<size_t>(std::max(indent + shift, 0)), ' ') + l.substr(static_cast<size_t>(indent)));
  }
  return out;
}

// The lines after the header become children of the deepest open node with a smaller indentation; an "End" line
// at a node's own depth right after its children closes that node.
inline void EcoParse(const std::vector<std::string>& lines, TEcoNode& root) {
  std::vector<TEcoNode*> path{&root};
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (TrimSpaces(l).empty()) continue;
    TEcoNode n;
    n.Indent = EcoIndentOf(l);
    const size_t eq = l.find('=');
    n.Name = TrimSpaces(l.substr(0, eq));
    n.Value = eq == std::string::npos ? std::string() : TrimSpaces(l.substr(eq + 1));
    n.Line = i;
    n.LineEnd = i + 1;
    if (n.Indent <= root.Indent) {
      if (EcoIsEndLine(n)) break;  // the block's end line
      n.Indent = root.Indent + 1;  // a stray line: kept inside the block
    }
    while (path.size() > 1 && path.back()->Indent >= n.Indent) {
      TEcoNode* closed = path.back();
      path.pop_back();
      if (closed->Indent == n.Indent && EcoIsEndLine(n) && !closed->Children.empty() && !EcoIsEndLine(*closed)) {
        closed->LineEnd = i + 1;
        n.Name.clear();  // consumed as the closing line
        break;
      }
    }
    for (TEcoNode* p : path) p->LineEnd = std::max(p->LineEnd, i + 1);
    if (n.Name.empty()) continue;
    TEcoNode* parent = path.back();
    parent->Children.push_back(std::move(n));
    if (path.size() < kEcoMaxDepth) path.push_back(&parent->Children.back());
  }
}

// ---- values ----

inline bool EcoParseReal(const std::string& s, double& v) {
  std::string t = TrimSpaces(s);
  std::replace(t.begin(), t.end(), ',', '.');
  if (t.empty()) return false;
  char* end = nullptr;
  const double x = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || *end != '\0' || !std::isfinite(x)) return false;
  v = x;
  return true;
}

inline bool EcoParseInt(const std::string& s, int32_t& v) {
  double x = 0;
  if (!EcoParseReal(s, x) || x < -2147483648.0 || x > 2147483647.0) return false;
  v = static_cast<int32_t>(std::lround(x));
  return true;
}

// The value in full with nDec decimals: a large amount is never cut short (the text of 1e200 has 204
// characters), so that what is written reads back to the same number.
inline std::string EcoRealText(double v, int nDec) { return FixedPointText(v, nDec); }

// Whether a value's text is all zeros: such a value reads back as 0, which is not written.
inline bool EcoTextIsZero(const std::string& aText) { return aText.find_first_not_of("-0.") == std::string::npos; }

template <class E>
bool EcoParseEnum(const std::string& s, E& v) {
  const TEnumTypeInfo& info = EnumTypeInfo<E>();
  int o = info.Ordinal(s);
  if (o < 0) o = info.Ordinal(std::string(info.Prefix()) + s);
  if (o < 0) return false;
  v = static_cast<E>(o);
  return true;
}

template <class E>
std::string EcoEnumText(E v, bool withPrefix) {
  const TEnumTypeInfo& info = EnumTypeInfo<E>();
  std::string n(info.Name(static_cast<int>(v)));
  if (!withPrefix && n.rfind(info.Prefix(), 0) == 0) n = n.substr(info.Prefix().size());
  return n;
}

// One stored field: how it is read and written.
struct TEcoTag {
  std::string Name;
  std::string OldName;  // name written by versions before 7.0.0
  std::function<bool(const std::string&)> Read;
  std::function<std::string()> Write;  // "" writes nothing
  // A real brought to the decimals it is written with (none for other kinds).
  std::function<void()> Round = nullptr;
};

inline TEcoTag EcoReal(std::string name, double* v, int nDec, bool writeZero = false, std::string oldName = {}) {
  return {std::move(name), std::move(oldName), [v](const std::string& s) { return EcoParseReal(s, *v); },
          [v, nDec, writeZero]() {
            // A value whose text is zero is left out as a zero is: written once, it would read back as none.
            const std::string t = EcoRealText(*v, nDec);
            return !writeZero && EcoTextIsZero(t) ? std::string() : t;
          },
          [v, nDec] { (void)EcoParseReal(EcoRealText(*v, nDec), *v); }};
}
inline TEcoTag EcoInt(std::string name, int32_t* v, bool writeZero = false) {
  return {std::move(name), {}, [v](const std::string& s) { return EcoParseInt(s, *v); },
          [v, writeZero]() { return *v == 0 && !writeZero ? std::string() : std::to_string(*v); }};
}
inline TEcoTag EcoByte(std::string name, uint8_t* v, bool writeZero = false) {
  return {std::move(name), {},
          [v](const std::string& s) {
            int32_t x = 0;
            if (!EcoParseInt(s, x) || x < 0 || x > 255) return false;
            *v = static_cast<uint8_t>(x);
            return true;
          },
          [v, writeZero]() { return *v == 0 && !writeZero ? std::string() : std::to_string(*v); }};
}
inline TEcoTag EcoBool(std::string name, bool* v) {
  return {std::move(name), {},
          [v](const std::string& s) {
            const std::string u = UpperCaseStr(TrimSpaces(s));
            if (u == "TRUE" || u == "1") *v = true;
            else if (u == "FALSE" || u == "0") *v = false;
            else return false;
            return true;
          },
          [v]() { return std::string(*v ? "True" : "False"); }};
}
// An empty text is not written, so an empty value read leaves the text as a missing tag does.
inline TEcoTag EcoText(std::string name, std::string* v) {
  return {std::move(name), {},
          [v](const std::string& s) {
            if (!s.empty()) *v = s;
            return true;
          },
          [v]() { return *v; }};
}
template <class E>
TEcoTag EcoEnum(std::string name, E* v, bool withPrefix, bool writeFirst = false) {
  return {std::move(name), {}, [v](const std::string& s) { return EcoParseEnum(s, *v); },
          [v, withPrefix, writeFirst]() {
            return (static_cast<int>(*v) == 0 && !writeFirst) ? std::string() : EcoEnumText(*v, withPrefix);
          }};
}
// Hour types (24 values from hour 0) or month types (12 values from index 1), comma-separated.
inline TEcoTag EcoBytes(std::string name, uint8_t* v, int n) {
  return {std::move(name), {},
          [v, n](const std::string& s) {
            std::vector<uint8_t> got;
            size_t p = 0;
            while (p <= s.size() && static_cast<int>(got.size()) < n) {
              const size_t c = std::min(s.find(',', p), s.size());
              const std::string item = TrimSpaces(s.substr(p, c - p));
              if (!item.empty()) {
                int32_t x = 0;
                if (!EcoParseInt(item, x) || x < 0 || x > 255) return false;
                got.push_back(static_cast<uint8_t>(x));
              }
              p = c + 1;
            }
            if (static_cast<int>(got.size()) != n) return false;
            std::copy(got.begin(), got.end(), v);
            return true;
          },
          [v, n]() {
            std::string t;
            for (int i = 0; i < n; ++i) t += std::to_string(v[i]) + ",";
            return t;
          }};
}

inline void EcoLine(std::vector<std::string>& out, int indent, const std::string& name, const std::string& value) {
  out.push_back(std::string(static_cast<size_t>(std::max(indent, 0)), ' ') + name + (value.empty() ? "" : "=" + value));
}

inline void EcoWriteTags(std::vector<std::string>& out, int indent, const std::vector<TEcoTag>& tags) {
  for (const TEcoTag& t : tags) {
    const std::string v = t.Write();
    if (!v.empty()) EcoLine(out, indent, t.Name, v);
  }
}

inline tErrorRec EcoError(TErrorCode code, const TEcoNode& n, const std::string& what,
                          const std::string& aBlock = "EconomicEval") {
  tErrorRec rec;
  rec.SetError(code, {}, n.Name, n.Value);
  rec.EContext = aBlock + ", line " + std::to_string(n.Line + 1) + ": " + what;
  // The message names the field and the value as written ("Read error" alone left the user to guess which of
  // the evaluation's fields it was).
  rec.EMessage += ": " + n.Name + "=" + QuoteInput(TrimSpaces(n.Value), 40) + " (" + rec.EContext + ")";
  return rec;
}

// A line the block does not declare, logged as the common tag reader logs one while its trace is on, and
// counted among the skipped tags when it is dropped (one that is kept and written back is not skipped). The line
// number is the line's place in the block, header first: the block is read after the file has been.
inline void EcoLogUndeclared(const TEcoNode& c, std::string_view aOwner, bool aKept) {
  if (TagReadTrace)
    WriteLogMsg("NoLine=" + std::to_string(c.Line + 1) + ", " + FixLengthLeft(aOwner, 16) +
                    ", Line ***NOT  read = " + c.Name + (c.Value.empty() ? "" : "=" + c.Value),
                "TTagList", "ReadTagList", ltDev);
  if (!aKept && c.Name.rfind("End", 0) != 0) ++ThreadGlobalVars().NTagsSkipped;
}

// Reads the children of a node into the tags; returns the first error. Names not declared go to unknown when
// given (else they are dropped); either way they are logged (EcoLogUndeclared) under aOwner. The old names are
// accepted whatever the version: they never name anything else.
inline tErrorRec EcoReadTags(const TEcoNode& node, const std::vector<TEcoTag>& tags,
                             const std::function<bool(const TEcoNode&)>& special,
                             std::vector<const TEcoNode*>* unknown, const std::string& aBlock = "EconomicEval",
                             std::string_view aOwner = "TEcoEvaluation") {
  tErrorRec first;
  for (const TEcoNode& c : node.Children) {
    if (EcoIsEndLine(c)) continue;
    if (special && special(c)) continue;
    const TEcoTag* found = nullptr;
    for (const TEcoTag& t : tags)
      if (SameTextAscii(c.Name, t.Name) || (!t.OldName.empty() && SameTextAscii(c.Name, t.OldName))) found = &t;
    if (found == nullptr) {
      EcoLogUndeclared(c, aOwner, unknown != nullptr);
      if (unknown != nullptr) unknown->push_back(&c);
      continue;
    }
    if (!found->Read(c.Value) && first.IsEmpty()) first = EcoError(efIOF_ReadError, c, "value not read", aBlock);
  }
  return first;
}

inline std::vector<std::string> EcoNodeLines(const std::vector<std::string>& lines, const TEcoNode& n) {
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(n.Line),
                                  lines.begin() + static_cast<std::ptrdiff_t>(std::min(n.LineEnd, lines.size())));
}


}  // namespace tarvik
