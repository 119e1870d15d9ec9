#include "tools/scans/optimization_scan.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "util/files/dos_str.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_string.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

namespace fs = std::filesystem;

// Bounds of a results file read back: its lines and their length. A line holds a field for every parameter and
// every result variable of the scan, so a scan of many variables writes lines far above 500 characters: read at
// 500, a file the program wrote itself would lose its last columns.
constexpr size_t kScanMaxLines = 2'000'000;
constexpr size_t kScanMaxLineLength = 64 * 1024;

std::vector<std::string> ScanSplitFields(const std::string& aLine) {
  std::vector<std::string> out;
  size_t begin = 0;
  while (true) {
    const size_t end = aLine.find(';', begin);
    out.push_back(aLine.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return out;
}

// The trailing decimal digits counted up by one with carry; false when they are all 9 (no room left).
bool ScanCountUp(std::string& bStem) {
  size_t i = bStem.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(bStem[i - 1])) != 0) --i;
  if (i == bStem.size()) {
    bStem += "0001";
    return true;
  }
  for (size_t k = bStem.size(); k > i; --k) {
    char& c = bStem[k - 1];
    if (c != '9') {
      ++c;
      return true;
    }
    c = '0';
  }
  // All nines: one more digit, as a counter would.
  bStem.insert(i, "1");
  return true;
}

}  // namespace

TOptimizationScan::TOptimizationScan(const std::string& aNewName, const std::string& aResFilename)
    : Title(aNewName.empty() ? std::string("New Scan") : aNewName), ResultFilename(aResFilename) {
  if (ResultFilename.empty()) {
    ResultFilename = Title + "_Results_0000.CSV";
    std::replace(ResultFilename.begin(), ResultFilename.end(), ' ', '_');
  }
  ParameterIDs = ScannableParIdents();
  ResultVarIDs = {{viGlobInc, uikWh_m2}, {viGlobEff, uikWh_m2}, {viShdLoss, uikWh}, {viShdElec, uikWh},
                  {viEArray, uikWh},     {viE_Grid, uikWh},     {viE_User, uikWh},  {viLCOE, uiNone},
                  {viPaybackPeriod, uiNone}};
}

TOptimizationScan TOptimizationScan::CopyDefinition(const TOptimizationScan* aSource) {
  if (aSource == nullptr) return TOptimizationScan("Empty Set");
  TOptimizationScan copy;
  copy.Title.clear();
  copy.ParameterSet = aSource->ParameterSet;
  copy.ResultFilename = aSource->ResultFilename;
  copy.ParameterIDs = aSource->ParameterIDs;
  copy.ResultVarIDs = aSource->ResultVarIDs;
  return copy;
}

TOptimizationScan& TOptimizationScan::operator=(const TOptimizationScan& aSource) {
  if (this == &aSource) return *this;
  TTaggedObject::CopyInst(aSource);
  Title = aSource.Title;
  ParameterSet = aSource.ParameterSet;
  ResultFilename = aSource.ResultFilename;
  Results = aSource.Results;
  HasResults = aSource.HasResults;
  ResultVarIDs = aSource.ResultVarIDs;
  ParameterIDs = aSource.ParameterIDs;
  ANSITitle = aSource.ANSITitle;
  return *this;
}

void TOptimizationScan::SetTagList(int options) {
  TTaggedObject::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagString>("Title", &Title, ind);
  TagList->AddNew<TTagExistingObject>("ParameterSet", "TParameterSet", &ParameterSet, ind);
  TagList->AddNew<TTagString>("ResultFilename", &ResultFilename, ind);
  // Read only: some stored scans carry a "Start" line, taken and never written back.
  if ((options & 1) != 0) TagList->AddNew<TTagString>("Start", &ANSITitle, ind);
}

void TOptimizationScan::ReadOldFormat(TDOSStr& S) {
  (void)S.ReadLn();  // the opening "/" line
  std::string a, b;
  S.ReadFieldPair(a, b, ';', 300);
  if (SameTextAscii(a, "TOptimizationScan") && SameTextAscii(b, "Start")) {
    while (!S.EndFile() && S.IOError == 0) {
      S.ReadFieldPair(a, b, ';', 300);
      if (SameTextAscii(a, "TOptimizationScan") && SameTextAscii(b, "End")) break;
      if (SameTextAscii(a, "ScanName")) {
        Title = b;
      } else if (SameTextAscii(a, "ParameterSet") && SameTextAscii(b, "TParameterSet")) {
        S.ReadFieldPair(a, b, ';', 300);  // "TParameterSet" "Start"
        if (SameTextAscii(a, "TParameterSet") && SameTextAscii(b, "Start")) ParameterSet.ReadOldFormat(S);
      } else if (SameTextAscii(a, "ResultsFilename")) {
        ResultFilename = b;
      }
    }
  }
  // Past the closing "/" line when it comes soon.
  (void)S.ReadUpToCLN(20);
}

void TOptimizationScan::WriteOldFormat(TDOSStr& S, char aSeparator, const std::string& aIndent) const {
  const std::string in = aIndent + "  ";
  (void)S.WriteLn(aIndent + "/");
  S.WriteFieldPair("TOptimizationScan", "Start", aSeparator, aIndent);
  S.WriteFieldPair("ScanName", Title, aSeparator, in);
  S.WriteFieldPair("ParameterSet", "TParameterSet", aSeparator, in);
  ParameterSet.WriteOldFormat(S, aSeparator, in);
  S.WriteFieldPair("ResultsFilename", ResultFilename, aSeparator, in);
  S.WriteFieldPair("TOptimizationScan", "End", aSeparator, aIndent);
  (void)S.WriteLn(aIndent + "/");
}

std::string TOptimizationScan::GetParameterTitles() const {
  std::string s;
  for (tParIdent p : ParameterIDs) s += ParIdentToStr(p) + ";";
  return s;
}

std::string TOptimizationScan::GetResultsTitles() const {
  std::string s;
  for (const TVarSpec& v : ResultVarIDs) s += VarIdentToStr(v.VarID) + ";";
  return s;
}

bool TOptimizationScan::ResultsContain(TVarIdent aVarIdent) const {
  return std::any_of(Results.begin(), Results.end(), [aVarIdent](const TOptiScanStep& s) { return s.HasResult(aVarIdent); });
}

tErrorRec TOptimizationScan::ValidateFilename(const std::string& aFolder, const std::string& aFileName,
                                              std::string& bFree) {
  tErrorRec rec;
  std::string name = fs::path(aFileName).filename().string();
  for (int k = 0; k <= 999; ++k) {
    std::error_code ec;
    if (!fs::exists(fs::path(aFolder) / name, ec) && !ec) {
      bFree = name;
      return rec;
    }
    const fs::path p(name);
    std::string stem = p.stem().string();
    const std::string ext = p.extension().string();
    (void)ScanCountUp(stem);
    name = stem + ext;
  }
  // Never the last name whatever it holds: a file there would be overwritten.
  rec.SetError(efGEN_Error, {});
  rec.EMessage = "no free results file name from " + aFileName + " in " + aFolder;
  return rec;
}

tErrorRec TOptimizationScan::SaveResults(const std::string& aFolder) {
  std::string text = GetHeaders() + "\n";
  for (const TOptiScanStep& s : Results) text += s.GetValues(ParameterIDs, ResultVarIDs) + "\n";
  std::string name;
  tErrorRec rec = ValidateFilename(aFolder, ResultFilename, name);
  if (rec.HasErrorOrWarning()) return rec;
  const fs::path path = fs::path(aFolder) / name;
  std::ofstream out(path, std::ios::binary);
  if (out) out << text;
  if (out) out.close();
  // Told, not silent: results that were not written would otherwise look saved, and the scan would name a file
  // that does not hold them.
  if (!out) {
    rec.SetError(efGEN_Error, {});
    rec.EMessage = "the results file " + path.string() + " cannot be written";
    return rec;
  }
  ResultFilename = name;
  return rec;
}

tErrorRec TOptimizationScan::LoadResults(const std::string& aFolder) {
  tErrorRec rec;
  const fs::path path = fs::path(aFolder) / fs::path(ResultFilename).filename();
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // The message carries the system's error number, as every other stream error; the path tells the user which.
    const int number = errno != 0 ? errno : ENOENT;
    rec.SetError(efIOF_Generic_IOError, {}, std::to_string(number));
    rec.EMessage = path.string() + ": " + rec.EMessage;
    return rec;
  }
  auto readLine = [&in](std::string& bLine) {
    bLine.clear();
    char c;
    while (in.get(c)) {
      if (c == '\n') return true;
      if (bLine.size() < kScanMaxLineLength) bLine += c;
    }
    return !bLine.empty();
  };
  std::string line;
  // An empty file is an error, not an empty list of results: the dialog takes the first scan whose results load
  // without an error, and a file emptied or cut off is no scan that was run.
  if (!readLine(line)) {
    rec.SetError(efIOF_Generic_IOError, {}, path.string());
    rec.EMessage = path.string() + ": no header line";
    return rec;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A results file saved again by a spreadsheet may begin with the UTF-8 byte-order mark.
  if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  struct TColumn {
    tParIdent Par = piNone;
    TVarIdent Var = viNone;
  };
  std::vector<TColumn> columns;
  for (const std::string& f : ScanSplitFields(line)) {
    TColumn c;
    const std::string t = TrimSpaces(f);
    if (!t.empty()) {
      c.Par = StrToParIdent(t);
      if (c.Par == piNone) c.Var = StrToVarIdent(t);
    }
    columns.push_back(c);
  }
  std::vector<TOptiScanStep> steps;
  size_t lineNo = 1;
  while (readLine(line)) {
    ++lineNo;
    if (steps.size() >= kScanMaxLines) {
      rec.SetError(efIOF_Generic_IOError, {}, path.string());
      rec.EMessage = path.string() + ": more than " + std::to_string(kScanMaxLines) + " lines";
      return rec;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A blank line (one a spreadsheet leaves at the end) is no step: read as one, it would show as a step of no
    // values among the results.
    if (TrimSpaces(line).empty()) continue;
    TOptiScanStep step;
    const std::vector<std::string> fields = ScanSplitFields(line);
    for (size_t k = 0; k < fields.size() && k < columns.size(); ++k) {
      const std::string t = TrimSpaces(fields[k]);
      if (t.empty() || (columns[k].Par == piNone && columns[k].Var == viNone)) continue;
      const double v = ValRAlt(t);
      // A field that is no number means the file was edited or damaged: the load is refused with the line named
      // rather than steps being shown with holes the user cannot see.
      if (std::isnan(v)) {
        rec.SetError(efIOF_Generic_IOError, {}, path.string());
        rec.EMessage = path.string() + " line " + std::to_string(lineNo) + ": '" + t + "' is not a number";
        return rec;
      }
      if (columns[k].Par != piNone) step.SetParameter(columns[k].Par, v);
      else step.SetResult(columns[k].Var, v);
    }
    steps.push_back(std::move(step));
  }
  Results = std::move(steps);
  HasResults = true;
  return rec;
}

std::string NextScanName(const std::string& aName) {
  if (TrimSpaces(aName).empty()) return "New Scan";
  size_t i = aName.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(aName[i - 1])) != 0) --i;
  // The head must end with a character that is not a digit: a name of digits only gets "_1".
  if (i == aName.size() || i == 0) return aName + "_1";
  const std::string digits = aName.substr(i);
  std::string n = digits;
  // Counted up as a decimal number, its width kept unless it grows ("09" gives "10", "9" gives "10").
  size_t k = n.size();
  while (k > 0) {
    --k;
    if (n[k] != '9') {
      ++n[k];
      break;
    }
    n[k] = '0';
    if (k == 0) n.insert(0, "1");
  }
  // Leading zeros are not kept: the number plus one is written as a number.
  size_t z = 0;
  while (z + 1 < n.size() && n[z] == '0') ++z;
  return aName.substr(0, i) + n.substr(z);
}

}  // namespace tarvik
