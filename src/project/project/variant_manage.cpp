#include "project/project/variant_manage.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <system_error>

#include "project/variant/vcalcul.h"
#include "util/files/file_ops.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCommentTag = "  Comment=";
// The flags a run sets (its completion and the run's state), all cleared when a variant's results are dropped.
constexpr uint32_t kRunBits = 0x1FFFu;

std::string Extension(const std::string& aFile) {
  const std::string e = fs::path(aFile).extension().string();
  return e.empty() ? e : e.substr(1);
}

std::string WithExtension(const std::string& aFile, const std::string& aExt) {
  fs::path p(aFile);
  p.replace_extension("." + aExt);
  return p.string();
}

bool ReadAll(const std::string& aPath, std::string& bText) {
  std::ifstream in(aPath, std::ios::binary);
  if (!in) return false;
  bText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

tErrorRec FileError(TErrorCode aCode, const std::string& aPath, const std::string& aWhy = {}) {
  tErrorRec r;
  r.SetError(aCode, {}, aPath, aWhy);
  return r;
}

// The journal of one application: every step done, undone in reverse order when a later one fails.
class TJournal {
 public:
  ~TJournal() {
    if (!fCommitted) Undo();
  }
  // Whether the next operation may go (the test seam counts them).
  static bool MayGo() {
    int& left = VariantManageFailAfter();
    if (left < 0) return true;
    if (left == 0) return false;
    --left;
    return true;
  }
  bool Write(const std::string& aPath, const std::string& aText, std::string& bWhy) {
    if (!MayGo()) return (bWhy = "write refused", false);
    std::ofstream out(aPath, std::ios::binary | std::ios::trunc);
    out << aText;
    out.close();
    if (!out) {
      std::error_code ec;
      fs::remove(aPath, ec);
      return (bWhy = "cannot write", false);
    }
    fSteps.push_back({aPath, {}});
    return true;
  }
  bool Rename(const std::string& aFrom, const std::string& aTo, std::string& bWhy) {
    if (!MayGo()) return (bWhy = "rename refused", false);
    std::error_code ec;
    fs::rename(aFrom, aTo, ec);
    if (ec) return (bWhy = ec.message(), false);
    fSteps.push_back({aTo, aFrom});
    return true;
  }
  void Commit() { fCommitted = true; }

 private:
  void Undo() {
    std::error_code ec;
    for (auto it = fSteps.rbegin(); it != fSteps.rend(); ++it) {
      if (it->second.empty())
        fs::remove(it->first, ec);  // a file written
      else
        fs::rename(it->first, it->second, ec);  // a file moved: back where it was
    }
  }
  std::vector<std::pair<std::string, std::string>> fSteps;  // (where it is now, where it was; empty: written)
  bool fCommitted = false;
};

}  // namespace

int& VariantManageFailAfter() {
  static int n = -1;
  return n;
}

std::string StepVariantName(const std::string& aFile) {
  std::string e = Extension(aFile);
  for (int i = static_cast<int>(e.size()) - 1; i >= 0; --i) {
    char& c = e[static_cast<size_t>(i)];
    if (c >= '0' && c < '9') { ++c; break; }
    if (c == '9') { c = 'A'; break; }
    if (c >= 'A' && c < 'Z') { ++c; break; }
    if (c == 'Z' || (c >= 'a' && c <= 'z')) { c = '0'; continue; }  // carries into the character before
    c = 'A';
    break;
  }
  return fs::path(aFile).has_extension() ? WithExtension(aFile, e) : e;
}

std::vector<std::string> PlannedVariantNames(const TVariantManagement& aPlan, const std::string& aFirstExtension) {
  std::vector<std::string> names(aPlan.Rows.size());
  // The extensions the rows hold, in ascending order, go back to the rows in their order.
  std::vector<std::string> pool;
  std::string lastReadOnly;
  for (const TVariantRow& r : aPlan.Rows) {
    if (r.ReadOnly) {
      lastReadOnly = r.File;
      continue;
    }
    pool.push_back(Extension(r.File));
  }
  std::sort(pool.begin(), pool.end());
  size_t next = 0;
  std::string previous;
  for (size_t i = 0; i < aPlan.Rows.size(); ++i) {
    const TVariantRow& r = aPlan.Rows[i];
    if (r.ReadOnly) {
      names[i] = r.File;
      continue;
    }
    const std::string given = WithExtension(r.File, pool[next++]);
    if (r.Deleted) continue;
    if (!aPlan.Renumber) {
      names[i] = given;
    } else {
      // Consecutive from the first extension, or after the last variant of the read-only data.
      const std::string name = !previous.empty()       ? StepVariantName(previous)
                               : !lastReadOnly.empty() ? StepVariantName(WithExtension(r.File, Extension(lastReadOnly)))
                                                       : WithExtension(r.File, aFirstExtension);
      names[i] = previous = name;
    }
  }
  return names;
}

std::string WithVariantComment(const std::string& aText, const std::string& aComment) {
  const std::string eol = aText.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  // A comment is one line: a line break typed into it would end the tag and start another.
  std::string comment = aComment;
  std::replace_if(comment.begin(), comment.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  const std::string line = kCommentTag + comment;
  const size_t headerEnd = aText.find('\n');
  if (headerEnd == std::string::npos) return aText + eol + line + eol;
  // The comment line is the first of the top level, right under the header.
  const size_t start = headerEnd + 1;
  if (aText.compare(start, std::char_traits<char>::length(kCommentTag), kCommentTag) == 0) {
    size_t end = aText.find('\n', start);
    if (end == std::string::npos) end = aText.size();
    else if (end > start && aText[end - 1] == '\r') --end;
    return aText.substr(0, start) + line + aText.substr(end);
  }
  return aText.substr(0, start) + line + eol + aText.substr(start);
}

std::string WithoutVariantResults(const std::string& aText) {
  // The variant's own flags line stands among the top level lines before the first object of the file.
  const std::string tag = "  Flags=$";
  size_t start = aText.find('\n');
  while (start != std::string::npos && start + 1 < aText.size()) {
    ++start;
    size_t end = aText.find('\n', start);
    if (end == std::string::npos) end = aText.size();
    std::string line = aText.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A blank line or an object opens the body: a variant without flags there has none to clear.
    if (line.empty() || line.compare(0, 11, "  PVObject_") == 0) break;
    if (line.compare(0, tag.size(), tag) == 0) {
      const std::string digits = line.substr(tag.size());
      uint32_t flags = 0;
      const auto [next, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), flags, 16);
      if (ec != std::errc() || next != digits.data() + digits.size()) return aText;
      // The run's bits and the evaluation's validity, which answers for the run's energies.
      flags &= ~(kRunBits | (1u << kVCBitEcoEvalValid));
      char hex[9];
      std::snprintf(hex, sizeof hex, "%0*X", static_cast<int>(std::min<size_t>(digits.size(), 8)), flags);
      return aText.substr(0, start) + tag + hex + aText.substr(start + line.size());
    }
    start = end;
  }
  return aText;
}

std::string ReadVariantComment(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  std::string header, line;
  if (!std::getline(in, header) || !std::getline(in, line)) return {};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string tag = kCommentTag;
  return line.compare(0, tag.size(), tag) == 0 ? line.substr(tag.size()) : std::string();
}

tErrorRec ApplyVariantManagement(const TVariantManagement& aPlan, const std::string& aFirstExtension,
                                 const std::string& aRecycleDir, std::vector<std::string>* bRecycled) {
  const std::vector<std::string> names = PlannedVariantNames(aPlan, aFirstExtension);
  std::set<std::string> inPlace;  // the loaded rows' files: what the change may replace
  for (const TVariantRow& r : aPlan.Rows)
    if (!r.ReadOnly && r.Source.empty()) inPlace.insert(r.File);
  // A target held by a file the rows do not list would be lost: refused before anything changes.
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty() || aPlan.Rows[i].ReadOnly) continue;
    std::error_code ec;
    if (fs::exists(names[i], ec) && !inPlace.contains(names[i]))
      return FileError(efIOF_ErrorWritingFile, names[i], "the name is taken by a file the variants' list does not hold");
  }

  // The contents, read whole before anything moves.
  std::vector<std::string> contents(aPlan.Rows.size());
  for (size_t i = 0; i < aPlan.Rows.size(); ++i) {
    const TVariantRow& r = aPlan.Rows[i];
    if (r.ReadOnly || r.Deleted) continue;
    const std::string& from = r.Source.empty() ? r.File : r.Source;
    if (!ReadAll(from, contents[i])) return FileError(efIOF_ErrorReadingFile, from);
    if (!r.Source.empty() || r.CommentEdited) contents[i] = WithVariantComment(contents[i], r.Comment);
    // A copy is a new variant that has not run: the source's results answer for the source only.
    if (!r.Source.empty()) contents[i] = WithoutVariantResults(contents[i]);
  }

  TJournal journal;
  std::string why;
  // 1. Every kept row's content written beside its target.
  std::vector<std::string> staged(aPlan.Rows.size());
  for (size_t i = 0; i < aPlan.Rows.size(); ++i) {
    if (names[i].empty() || aPlan.Rows[i].ReadOnly) continue;
    const fs::path target(names[i]);
    staged[i] = (target.parent_path() / ("." + target.filename().string() + ".new")).string();
    if (!journal.Write(staged[i], contents[i], why)) return FileError(efIOF_ErrorWritingFile, staged[i], why);
  }
  // 2. The files in place set aside.
  std::vector<std::pair<std::string, std::string>> aside;  // (set-aside path, original path)
  for (const std::string& f : inPlace) {
    const fs::path p(f);
    const std::string old = (p.parent_path() / ("." + p.filename().string() + ".old")).string();
    if (!journal.Rename(f, old, why)) return FileError(efIOF_ErrorWritingFile, f, why);
    aside.emplace_back(old, f);
  }
  // 3. The new contents put in place.
  for (size_t i = 0; i < staged.size(); ++i)
    if (!staged[i].empty() && !journal.Rename(staged[i], names[i], why))
      return FileError(efIOF_ErrorWritingFile, names[i], why);
  // 4. The deleted variants into the recycle bin, under their own names.
  std::vector<std::string> recycled;
  for (const TVariantRow& r : aPlan.Rows) {
    if (!r.Deleted || r.ReadOnly || !r.Source.empty()) continue;  // a copy never written leaves no trace
    std::error_code ec;
    fs::create_directories(aRecycleDir, ec);
    const fs::path from(r.File);
    // A variant of that name already in the bin stays there: the new one goes beside it under a dated name.
    const fs::path to = FreeMoveTarget((fs::path(aRecycleDir) / from.filename()).string());
    const auto it = std::find_if(aside.begin(), aside.end(), [&](const auto& a) { return a.second == r.File; });
    if (it == aside.end()) continue;
    if (!journal.Rename(it->first, to.string(), why)) return FileError(efIOF_ErrorWritingFile, to.string(), why);
    recycled.push_back(to.string());
    aside.erase(it);
  }
  journal.Commit();
  // The old contents of the kept files are no longer needed (a file left here is only a hidden leftover).
  for (const auto& a : aside) {
    std::error_code ec;
    fs::remove(a.first, ec);
  }
  if (bRecycled != nullptr) *bRecycled = std::move(recycled);
  return {};
}

}  // namespace tarvik
