#include "tools/batch/batch_merge.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "util/core/texts.h"
#include "util/files/csv_table.h"

namespace tarvik {

namespace {

constexpr std::uintmax_t kMergeMaxFileBytes = 64ull << 20;
// The batch writes its results in UTF-8 with the byte-order mark: a slice is read without it, and the merged file
// gets it back when the first slice had it (one run over every line writes it too).
constexpr std::string_view kMergeUtf8Bom = "\xEF\xBB\xBF";

// The file's lines with their line ends, so that each one goes back as it was.
std::vector<std::string> MergeRawLines(const std::string& aText) {
  std::vector<std::string> lines;
  size_t b = 0;
  while (b < aText.size()) {
    size_t e = aText.find('\n', b);
    e = e == std::string::npos ? aText.size() : e + 1;
    lines.push_back(aText.substr(b, e - b));
    b = e;
  }
  return lines;
}

std::string MergeLineBody(const std::string& aLine) {
  size_t n = aLine.size();
  while (n > 0 && (aLine[n - 1] == '\n' || aLine[n - 1] == '\r')) --n;
  return aLine.substr(0, n);
}

// The fields of a line split at the separator (quoted fields kept whole).
std::vector<std::string> MergeFields(const std::string& aLine, char aSep) {
  std::vector<std::string> f(1);
  bool quoted = false;
  for (char c : MergeLineBody(aLine)) {
    if (c == '"') quoted = !quoted;
    if (c == aSep && !quoted) f.emplace_back();
    else f.back() += c;
  }
  return f;
}

struct TMergeSlice {
  std::vector<std::string> Lines;
  int ErrorCol = -1;
};

std::string MergeErrorTitle() {
  std::string t = T("Error");
  if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
  return t;
}

}  // namespace

TBatchMergeOutcome MergeBatchResultTexts(const std::vector<std::string>& aTexts, const std::vector<std::string>& aNames) {
  TBatchMergeOutcome out;
  if (aTexts.empty()) {
    out.Message = "no results file to merge";
    return out;
  }
  const char sep = ';';
  const std::string errTitle = MergeErrorTitle();
  std::vector<TMergeSlice> slices(aTexts.size());
  const bool marked = aTexts.front().starts_with(kMergeUtf8Bom);
  for (size_t k = 0; k < aTexts.size(); ++k) {
    TMergeSlice& s = slices[k];
    const std::string_view text = aTexts[k];
    s.Lines = MergeRawLines(std::string(text.starts_with(kMergeUtf8Bom) ? text.substr(kMergeUtf8Bom.size()) : text));
    for (const std::string& l : s.Lines) {
      const std::vector<std::string> f = MergeFields(l, sep);
      if (f.front() != "Ident") continue;
      for (size_t c = 0; c < f.size(); ++c)
        if (f[c] == errTitle) s.ErrorCol = static_cast<int>(c);
      break;
    }
    if (s.ErrorCol < 0) {
      out.Message = "'" + aNames[k] + "' is not a batch results file (no title line with an error column)";
      return out;
    }
  }
  const TMergeSlice& first = slices.front();
  std::string text(marked ? kMergeUtf8Bom : std::string_view());
  std::vector<std::string> missing;
  for (size_t k = 1; k < slices.size(); ++k)
    if (slices[k].Lines.size() != first.Lines.size() || slices[k].ErrorCol != first.ErrorCol) {
      out.Message = "'" + aNames[k] + "' and '" + aNames[0] + "' do not come from one parameter file (their lines differ)";
      return out;
    }
  for (size_t i = 0; i < first.Lines.size(); ++i) {
    const std::vector<std::string> f0 = MergeFields(first.Lines[i], sep);
    const bool run = f0.front().starts_with("SIM_");
    int ranBy = -1;
    for (size_t k = 0; k < slices.size(); ++k) {
      const std::vector<std::string> f = MergeFields(slices[k].Lines[i], sep);
      // Everything up to the error column is the parameter file's: it must be the same in every slice.
      const size_t fixed = run ? static_cast<size_t>(first.ErrorCol) : f.size();
      bool same = f.size() >= fixed && f0.size() >= fixed;
      for (size_t c = 0; same && c < fixed; ++c) same = f[c] == f0[c];
      if (!same || (!run && slices[k].Lines[i] != first.Lines[i])) {
        out.Message = "'" + aNames[k] + "' and '" + aNames[0] + "' do not come from one parameter file (line " +
                      std::to_string(i + 1) + " differs)";
        return out;
      }
      if (!run) continue;
      bool ran = false;
      for (size_t c = fixed; c < f.size() && !ran; ++c) ran = !f[c].empty();
      if (!ran) continue;
      if (ranBy >= 0) {
        out.Message = "line " + f0.front() + " was run by both '" + aNames[static_cast<size_t>(ranBy)] + "' and '" +
                      aNames[k] + "': the slices overlap";
        return out;
      }
      ranBy = static_cast<int>(k);
    }
    if (run) {
      ++out.RunLines;
      if (ranBy < 0) missing.push_back(f0.front());
    }
    text += slices[static_cast<size_t>(std::max(ranBy, 0))].Lines[i];
  }
  if (!missing.empty()) {
    std::string list;
    for (size_t j = 0; j < missing.size() && j < 20; ++j) list += (j ? ", " : "") + missing[j];
    if (missing.size() > 20) list += ", ... (" + std::to_string(missing.size()) + " in all)";
    out.Message = "no slice ran the line(s) " + list;
    return out;
  }
  out.Ok = true;
  out.Text = std::move(text);
  return out;
}

TBatchMergeOutcome MergeBatchResultFiles(const std::vector<std::string>& aFiles) {
  std::vector<std::string> texts;
  for (const std::string& f : aFiles) {
    std::error_code ec;
    TBatchMergeOutcome bad;
    if (!std::filesystem::is_regular_file(f, ec)) {
      bad.Message = "'" + f + "' is not a file that can be read";
      return bad;
    }
    if (std::filesystem::file_size(f, ec) > kMergeMaxFileBytes) {
      bad.Message = "'" + f + "' is larger than a batch results file can be (64 MB)";
      return bad;
    }
    std::ifstream in(f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      bad.Message = "'" + f + "' cannot be read";
      return bad;
    }
    texts.push_back(std::move(bytes));
  }
  return MergeBatchResultTexts(texts, aFiles);
}

}  // namespace tarvik
