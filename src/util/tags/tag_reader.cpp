#include "util/tags/tag_reader.h"

#include <array>
#include <cctype>
#include <istream>

#include "util/files/dos_str.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr std::array<std::string_view, 7> kOpeningNames = {"VarSimul_",  "System Circuit",  "Children", "BaseNode",
                                                           "Node Start", "CableDefinition", "CableType"};
constexpr std::array<std::string_view, 11> kClosingTexts = {
    "End of the List ",    " End of VarSimul",     "System Circuit End",
    "Children=End",        "BaseNode=End",         "Node End",
    "End of TCircuitNode", "End of TCircuitNode;", "End of PVObject pvCircuit",
    "CableDefinition=End", "CableType=End"};
constexpr std::array<std::string_view, 2> kContinuationTexts = {"contd,", "contd+"};

template <size_t N>
bool ContainsAny(std::string_view text, const std::array<std::string_view, N>& table) {
  for (std::string_view t : table)
    if (text.find(t) != std::string_view::npos) return true;
  return false;
}

// Position of the first occurrence of part in text, ASCII case ignored.
size_t FindNoCase(std::string_view text, std::string_view part) {
  if (part.empty() || part.size() > text.size()) return std::string_view::npos;
  for (size_t i = 0; i + part.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < part.size() &&
           std::toupper(static_cast<unsigned char>(text[i + k])) == std::toupper(static_cast<unsigned char>(part[k])))
      ++k;
    if (k == part.size()) return i;
  }
  return std::string_view::npos;
}

// The name (first part, trimmed) and value (second part) of a line split at "="; text after a second "="
// is dropped. hasValue tells whether the line holds "=".
void SplitLine(std::string_view line, std::string_view& name, std::string_view& value, bool& hasValue) {
  size_t p = line.find('=');
  hasValue = p != std::string_view::npos;
  name = TrimSpacesView(hasValue ? line.substr(0, p) : line);
  if (!hasValue) {
    value = {};
    return;
  }
  std::string_view rest = line.substr(p + 1);
  size_t q = rest.find('=');
  value = q == std::string_view::npos ? rest : rest.substr(0, q);
}

}  // namespace

TTagReader::TTagReader(std::string name, std::string value)
    : F_TagName(std::move(name)), F_TagValue(std::move(value)) {}

TTagReader::~TTagReader() = default;

void TTagReader::Add(std::unique_ptr<TTagReader> child) {
  if (child) Children.push_back(std::move(child));
}

const TTagReader* TTagReader::FindChild(std::string_view name) const {
  std::string_view wanted = TrimSpacesView(name);
  for (const auto& c : Children)
    if (TrimSpacesView(c->F_TagName) == wanted) return c.get();
  return nullptr;
}

bool TTagReader::OpensChildren(std::string_view name) { return ContainsAny(name, kOpeningNames); }
bool TTagReader::IsEndLine(std::string_view line) { return ContainsAny(line, kClosingTexts); }
bool TTagReader::HasContinuation(std::string_view value) { return ContainsAny(value, kContinuationTexts); }

std::string TTagReader::StripContinuation(std::string_view value) {
  std::string out(value);
  for (std::string_view t : kContinuationTexts) {
    size_t p = FindNoCase(out, t);
    if (p != std::string_view::npos) out.erase(p, t.size());
  }
  return out;
}

template <class NextLine>
void TTagReader::ReadLines(NextLine& next) {
  // The open nodes, innermost last: a loop over lines rather than one call per opening line, so that a file of
  // opening lines cannot overflow the stack. Below kMaxDepth an opening line is kept as a plain node (no real tree
  // nests that deep; the tree's own destruction stays shallow).
  std::vector<TTagReader*> open{this};
  std::string line, more;
  while (next(line)) {
    if (line.empty()) continue;
    if (IsEndLine(line)) {
      open.pop_back();
      if (open.empty()) return;
      continue;
    }
    std::string_view name, value;
    bool hasValue;
    SplitLine(line, name, value, hasValue);
    std::string fullValue(TrimSpacesView(value));
    while (HasContinuation(fullValue)) {
      bool got = false;
      while ((got = next(more)) && more.empty()) {
      }
      if (!got) break;
      std::string_view n2, v2;
      bool has2;
      SplitLine(more, n2, v2, has2);
      // A continuation line without "=" is taken whole, so that no value text is lost.
      fullValue = StripContinuation(fullValue) + std::string(has2 ? v2 : std::string_view(more));
    }
    auto child = std::make_unique<TTagReader>(std::string(name), std::move(fullValue));
    TTagReader* c = child.get();
    open.back()->Add(std::move(child));
    if (OpensChildren(c->F_TagName) && open.size() <= kMaxDepth) open.push_back(c);
  }
}

void TTagReader::Read(TDOSStr& stream) {
  auto next = [&stream](std::string& line) { return stream.ReadLine(line, 0, kStripSpacesSlashSemicolon); };
  ReadLines(next);
}

void TTagReader::Read(std::istream& reader) {
  auto next = [&reader](std::string& line) {
    if (!std::getline(reader, line)) {
      line.clear();
      return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  ReadLines(next);
}

void TTagReader::ReadText(std::string_view text) {
  size_t pos = 0;
  auto next = [&](std::string& line) {
    if (pos >= text.size()) {
      line.clear();
      return false;
    }
    size_t e = pos;
    while (e < text.size() && text[e] != '\n' && text[e] != '\r') ++e;
    line.assign(text.substr(pos, e - pos));
    if (e < text.size() && text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ++e;
    pos = e + 1;
    return true;
  };
  ReadLines(next);
}

}  // namespace tarvik
