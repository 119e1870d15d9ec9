#include "base/environment/params.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>

#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr std::string_view kClass = "TParams";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool ParseReal(std::string_view s, double& value) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

bool ParseInt(std::string_view s, int& value) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

std::string RealText(double x) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Splits a line at ';' into at most 5 trimmed fields (the caption keeps any further ';').
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  while (out.size() < 4) {
    const size_t sep = line.find(';');
    if (sep == std::string_view::npos) break;
    out.push_back(Trim(line.substr(0, sep)));
    line.remove_prefix(sep + 1);
  }
  out.push_back(Trim(line));
  return out;
}

TParam ParamFromInfo(const TParamInfo& info, double defaultVal) {
  TParam p;
  p.ParamIdent = info.Ident;
  p.Category = info.Category;
  p.Caption = std::string(info.Caption);
  p.Id = info.Ident;
  p.UnitCaption = std::string(info.UnitCaption);
  p.DefaultVal = defaultVal;
  p.ActualVal = defaultVal;
  p.MinVal = info.MinVal;
  p.MaxVal = info.MaxVal;
  p.MinDecimals = info.MinDecimals;
  p.MaxDecimals = info.MaxDecimals;
  return p;
}

std::string ParamLine(const TParamInfo& info, double value) {
  std::string line = std::to_string(info.Ident);
  line += ';';
  line += info.Name;
  line += ';';
  line += RealText(value);
  line += ';';
  line += info.UnitCaption;
  line += ';';
  line += info.Caption;
  line += '\n';
  return line;
}

// Writes the text through the atomic save of the file streams (a temporary file beside the target, renamed over it
// once whole; temporaries of interrupted saves in the folder are removed): readers see the old or the new file.
tErrorRec WriteWhole(const std::string& fileName, const std::string& text, std::string_view method) {
  tErrorRec rec;
  int16_t ioError = 0;
  {
    TDOSStr out(fileName, dosCreate);
    out.WriteMark = false;  // a plain text file, as the shipped one
    if (out.IOError == 0) out.Write(text);
    out.Close();
    ioError = out.IOError;
  }
  if (ioError != 0) {
    rec.SetError(efIOF_ErrorWritingFile, {}, fileName);
    rec.EFileName = fileName;
    WriteLogMsg("Cannot write " + fileName, kClass, method, ltErr);
  }
  return rec;
}

double ReadGlobalParam(TParamIdent ident, double defaultValue) { return GlobalParams().GetVal(ident, defaultValue); }

constexpr std::string_view kFileHeader =
    "# Hidden model parameters. One parameter per line: number ; identifier ; value ; unit ; caption\n"
    "# The value uses '.' as decimal point. Unit and caption are informative. Reading stops at END.\n";

}  // namespace

bool TParam::IsDefault() const { return std::fabs(ActualVal - DefaultVal) <= 1e-7; }

const TParam* TParams::Find(TParamIdent aIdent) const {
  const int n = aIdent;
  if (n <= 0 || static_cast<size_t>(n) >= fParams.size() || fParams[n].Id == 0) return nullptr;
  return &fParams[n];
}

TParam* TParams::FindMutable(int aNumber) { return const_cast<TParam*>(Find(static_cast<TParamIdent>(aNumber))); }

double TParams::GetVal(TParamIdent aIdent, double aDefault) const {
  const TParam* p = Find(aIdent);
  return p ? p->ActualVal : aDefault;
}

double TParams::GetVal(int aNumber, double aDefault) const {
  if (aNumber <= 0 || aNumber > std::numeric_limits<int16_t>::max()) return aDefault;
  return GetVal(static_cast<TParamIdent>(aNumber), aDefault);
}

int32_t TParams::GetIntegerVal(TParamIdent aIdent, int32_t aDefault) const {
  const TParam* p = Find(aIdent);
  if (!p) return aDefault;
  const double v = std::round(p->ActualVal);
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return aDefault;
  return static_cast<int32_t>(v);
}

int32_t TParams::GetIntegerVal(int aNumber, int32_t aDefault) const {
  if (aNumber <= 0 || aNumber > std::numeric_limits<int16_t>::max()) return aDefault;
  return GetIntegerVal(static_cast<TParamIdent>(aNumber), aDefault);
}

void TParams::SetVal(TParamIdent aIdent, double aValue) {
  if (TParam* p = FindMutable(aIdent)) p->ActualVal = aValue;
}

std::vector<TParamIdent> TParams::SortedParams() const {
  std::vector<TParamIdent> out;
  out.reserve(fCount);
  for (const TParamInfo& info : ParamInfos())
    if (Holds(info.Ident)) out.push_back(info.Ident);
  return out;
}

bool TParams::Add(TParamIdent aIdent, double aDefaultVal) {
  const TParamInfo* info = FindParamInfo(aIdent);
  if (!info) return false;
  if (fParams.size() <= static_cast<size_t>(aIdent)) fParams.resize(static_cast<size_t>(aIdent) + 1);
  if (fParams[aIdent].Id == 0) ++fCount;
  fParams[aIdent] = ParamFromInfo(*info, aDefaultVal);
  fCategories |= ParamTitleBit(info->Category);
  return true;
}

void TParams::LoadBuiltInDefaults() {
  for (const TParamInfo& info : ParamInfos())
    if (info.HasDefault()) Add(info.Ident, info.DefaultVal);
}

void TParams::Clear() {
  fParams.clear();
  fCount = 0;
  fCategories = 0;
}

void TParams::CopyInst(const TParams& aOther) {
  if (this == &aOther) return;
  Clear();
  fParams = aOther.fParams;
  fCount = aOther.fCount;
  fCategories = aOther.fCategories;
}

namespace {

// The whole file, read in one go within the size limit of its kind (not through a stream copy: the shipped file is
// read at every start of the command line). A missing file is told apart from one that is there but cannot be read.
tErrorRec ReadParamFile(const std::string& aFileName, std::string& bContent) {
  tErrorRec rec;
  if (ReadWholeFileLimited(aFileName, bContent) == 0) return rec;
  std::error_code ec;
  rec.SetError(std::filesystem::exists(aFileName, ec) ? efIOF_ErrorReadingFile : ebIOF_FileNotFound, {}, aFileName);
  rec.EFileName = aFileName;
  return rec;
}

}  // namespace

tErrorRec TParams::ReadFile(const std::string& aFileName) {
  std::string content;
  tErrorRec rec = ReadParamFile(aFileName, content);
  return rec.NotEmpty() ? rec : ReadText(content, aFileName, false);
}

tErrorRec TParams::ReadModifFile(const std::string& aFileName) {
  std::string content;
  tErrorRec rec = ReadParamFile(aFileName, content);
  // No user file yet: nothing changed.
  if (rec.ErrCode == ebIOF_FileNotFound) return {};
  return rec.NotEmpty() ? rec : ReadText(content, aFileName, true);
}

namespace {

// Whether aName (with or without its "pi_", in any case) is the name of aInfo, as ParamIdentFromName reads it.
bool NamesParam(std::string_view aName, const TParamInfo& aInfo) {
  if (aName.size() > 3 && SameTextAscii(aName.substr(0, 3), "pi_")) aName.remove_prefix(3);
  return aInfo.Name.size() >= 3 && SameTextAscii(aName, aInfo.Name.substr(3));
}

}  // namespace

tErrorRec TParams::ReadText(std::string_view aContent, const std::string& aFileName, bool aModifs) {
  tErrorRec rec;
  auto reject = [&](int lineNo, const std::string& reason) {
    WriteLogMsg(aFileName + ", line " + std::to_string(lineNo) + ": " + reason, kClass, "ReadText", ltWarn);
    if (rec.NotEmpty()) return;  // the first problem is the one reported
    rec.SetError(efIOF_ErrorReadingFile, {}, aFileName);
    rec.EFileName = aFileName;
    rec.IValue = lineNo;
    rec.EContext = "Line " + std::to_string(lineNo) + ": " + reason;
  };
  if (aContent.substr(0, 3) == "\xEF\xBB\xBF") aContent.remove_prefix(3);
  // Room for every known parameter at once: the table is indexed by number, and growing it line by line copied
  // it (captions and all) at each step.
  size_t slots = fParams.size();
  for (const TParamInfo& info : ParamInfos()) slots = std::max(slots, static_cast<size_t>(info.Ident) + 1);
  fParams.reserve(slots);
  int lineNo = 0;
  size_t start = 0;
  while (start < aContent.size()) {
    const size_t lf = aContent.find('\n', start);
    std::string_view line =
        Trim(aContent.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
    start = lf == std::string_view::npos ? aContent.size() : lf + 1;
    ++lineNo;
    if (SameTextAscii(line, "END")) break;
    if (line.empty() || line.front() == '#' || line.substr(0, 2) == "//") continue;
    const std::vector<std::string_view> f = Fields(line);
    if (f.size() < 3) {
      reject(lineNo, "expected number ; identifier ; value, read \"" + std::string(line) + "\"");
      continue;
    }
    const TParamInfo* byNumber = nullptr;
    const TParamInfo* byName = nullptr;
    int number = 0;
    if (!f[0].empty()) {
      if (!ParseInt(f[0], number)) {
        reject(lineNo, "the parameter number \"" + std::string(f[0]) + "\" is not a whole number");
        continue;
      }
      byNumber = FindParamInfo(number);
    }
    if (!f[1].empty()) {
      // A line of the shipped file gives both: its name is compared with the numbered parameter's own, and the
      // index of the names (built on its first use) is only needed for a line named without a known number.
      if (byNumber != nullptr)
        byName = NamesParam(f[1], *byNumber) ? byNumber : nullptr;
      else if (auto ident = ParamIdentFromName(f[1]))
        byName = FindParamInfo(*ident);
    }
    if (!byNumber && !byName) {
      // A parameter of another program version: not an error, the rest of the file is good.
      WriteLogMsg(aFileName + ", line " + std::to_string(lineNo) + ": unknown parameter skipped: " +
                      std::string(line),
                  kClass, "ReadText", ltWarn);
      continue;
    }
    if (!f[0].empty() && !f[1].empty() && byNumber != byName) {
      reject(lineNo, "number " + std::string(f[0]) + " is not the parameter " + std::string(f[1]));
      continue;
    }
    const TParamInfo& info = byNumber ? *byNumber : *byName;
    double value = 0;
    if (!ParseReal(f[2], value)) {
      reject(lineNo, "the value \"" + std::string(f[2]) + "\" of " + std::string(info.Name) + " is not a number");
      continue;
    }
    if (value < info.MinVal || value > info.MaxVal) {
      reject(lineNo, "the value " + RealText(value) + " of " + std::string(info.Name) + " is outside [" +
                         RealText(info.MinVal) + ", " + RealText(info.MaxVal) + "]");
      continue;
    }
    if (!aModifs) {
      Add(info.Ident, value);
    } else if (TParam* p = FindMutable(info.Ident)) {
      p->ActualVal = value;
    } else {
      Add(info.Ident, info.DefaultVal);  // NaN when the callers' defaults apply: the value then stays a change
      FindMutable(info.Ident)->ActualVal = value;
    }
  }
  return rec;
}

tErrorRec TParams::WriteModifs(const std::string& aFileName) const {
  std::string text(kFileHeader);
  text += "# Changes made by the user; they override the shipped values.\n";
  for (const TParamIdent ident : SortedParams()) {
    const TParam& p = *Find(ident);
    if (!p.IsDefault()) text += ParamLine(*FindParamInfo(ident), p.ActualVal);
  }
  text += "END\n";
  return WriteWhole(aFileName, text, "WriteModifs");
}

std::string ParamFileText() {
  std::string text(kFileHeader);
  text += "# Parameters absent from this file take the default that each caller passes.\n";
  TParamTitle category = pt_Last;
  for (const TParamInfo& info : ParamInfos()) {
    if (!info.HasDefault()) continue;
    if (info.Category != category) {
      category = info.Category;
      text += "\n# ";
      text += ParamTitleName(category);
      text += '\n';
    }
    text += ParamLine(info, info.DefaultVal);
  }
  text += "END\n";
  return text;
}

tErrorRec WriteParamFile(const std::string& aFileName) { return WriteWhole(aFileName, ParamFileText(), "WriteParamFile"); }

namespace {

struct TPublishedParams {
  std::mutex Mutex;  // between publishers
  std::vector<std::unique_ptr<const TParams>> Tables;
  std::atomic<const TParams*> Current{nullptr};
  TPublishedParams() {
    Tables.push_back(std::make_unique<const TParams>());
    Current.store(Tables.back().get(), std::memory_order_release);
  }
};

TPublishedParams& Published() {
  static TPublishedParams published;
  return published;
}

}  // namespace

const TParams& GlobalParams() { return *Published().Current.load(std::memory_order_acquire); }

void SetGlobalParams(const TParams& aParams) {
  TParams copy;
  copy.CopyInst(aParams);
  SetGlobalParams(std::move(copy));
}

void SetGlobalParams(TParams&& aParams) {
  auto table = std::make_unique<TParams>(std::move(aParams));
  TPublishedParams& pub = Published();
  std::lock_guard<std::mutex> lock(pub.Mutex);
  pub.Tables.push_back(std::move(table));
  pub.Current.store(pub.Tables.back().get(), std::memory_order_release);
}

void InstallGlobalParams() { SetHiddenParamReader(&ReadGlobalParam); }

}  // namespace tarvik
