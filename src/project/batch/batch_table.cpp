/*
 * Reads a batch CSV table, finds its columns and run lines, and builds or extends such a table for
 * writing. On the reading path, Read or ReadText fills the table, strips instruction lines and
 * notes an unfinished last line; BuildIndexes then maps titles to columns, and LoadFromFile chains
 * the two. On the making path, InitializeHeader, AddTitleLines, the column adders and AddSimLine
 * are called in that order, since each relies on the title line or table end left by the one
 * before. The getters and setters go through the column maps, so they find nothing until one of
 * these paths has filled them.
 */
#include "project/batch/batch_table.h"

#include <algorithm>
#include <fstream>

#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The instruction lines of a written parameter file, found by the beginning of their text.
constexpr const char* kInstructionKeys[] = {"BatchParFileDefine", "BatchParFileDontModify", "BatchParFileOnlySIM",
                                            "BatchParFileCommentInstr1", "BatchParFileCommentInstr2",
                                            "BatchParFileCloseExcel"};

// Only ASCII letters are compared without case; accented letters in a translated text must match
// exactly.
bool ContainsNoCase(std::string_view aText, std::string_view aPart) {
  if (aPart.empty()) return true;
  if (aPart.size() > aText.size()) return false;
  for (size_t i = 0; i + aPart.size() <= aText.size(); ++i)
    if (SameTextAscii(aText.substr(i, aPart.size()), aPart)) return true;
  return false;
}

// Only an ASCII first letter is raised; a text starting with any other byte is left as it is, so a
// multi-byte character is not damaged.
std::string ErrorTitle() {
  std::string t = T("Error");
  if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
  return t;
}

}  // namespace

// The parameter list must be filled before anything else: the title lookups and the column adders
// take their titles from it.
TBatchParametersTable::TBatchParametersTable() { fAllParSimul.FillList(); }

// Out-of-range positions give an empty text, and callers count on it: GetErrorMess passes column
// -1 when there is no error column, and BuildIndexes reads the line below the title line even when
// the file ends there.
std::string TBatchParametersTable::Cell(int aColumn, int aLine) const {
  if (aColumn < 0 || aLine < 0 || aColumn >= fCSVTable.NColumns() || aLine >= fCSVTable.NLines()) return {};
  return fCSVTable.GetEntry(aColumn, aLine);
}

// Columns grow on demand but lines do not: writing to column 5 of a 3-column table first adds
// three empty columns, while a line past the end is ignored. Lines must therefore be added before
// their cells are set.
void TBatchParametersTable::SetCell(int aColumn, int aLine, const std::string& aValue) {
  if (aColumn < 0 || aLine < 0 || aLine >= fCSVTable.NLines()) return;
  while (fCSVTable.NColumns() <= aColumn)
    fCSVTable.AddColumn(std::vector<std::string>(static_cast<size_t>(fCSVTable.NLines())));
  fCSVTable.SetEntry(aColumn, aLine, aValue);
}

// Removes at most one line per instruction, the first whose first cell contains the text anywhere.
// It shifts the lines below, so it has to run before any line number (title, runs, unended line)
// is recorded.
void TBatchParametersTable::RemoveInstructions() {
  for (const char* key : kInstructionKeys) {
    std::string searched = T(key);
    const std::string_view k(key);
    // These two texts are searched only up to their first comma, so that they are still found when
    // the file's separator is a comma and the rest of the sentence went into the next cells.
    if (k == "BatchParFileCommentInstr1" || k == "BatchParFileCommentInstr2") searched = searched.substr(0, searched.find(','));
    searched = TrimSpaces(searched);
    // An empty text would match every line.
    if (searched.empty()) continue;
    for (int l = 0; l < fCSVTable.NLines(); ++l) {
      if (ContainsNoCase(TrimSpaces(Cell(0, l)), searched)) {
        // The loop ends right after the removal, so the line that moves up into this index does
        // not have to be looked at again.
        fCSVTable.RemoveLine(l);
        break;
      }
    }
  }
}

tErrorRec TBatchParametersTable::Read(const std::string& aFileName, int aNSkipLines, bool aRemoveInstructions) {
  tErrorRec rec;
  if (fCSVTable.GetCsvSepar(aFileName).HasErrorOrWarning()) fCSVTable.SetCsvSepar(';');
  rec = fCSVTable.Read(aFileName, aNSkipLines, {csvroRemoveTrailingCols});
  if (rec.HasErrorOrWarning()) return rec;
  if (aRemoveInstructions) RemoveInstructions();
  // The file's end, read again: whether its last line was written whole.
  std::ifstream in(aFileName, std::ios::binary | std::ios::ate);
  // The stream was opened at its end, so its position is the file size. At most the last 1 MiB is
  // read back: for a 3 MiB file, reading starts 2 MiB in.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  constexpr std::streamoff kTail = 1 << 20;
  std::string tail(static_cast<size_t>(std::min(size, kTail)), '\0');
  in.seekg(size - static_cast<std::streamoff>(tail.size()));
  if (in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) NoteUnendedLastLine(tail);
  return rec;
}

void TBatchParametersTable::ReadText(const std::string& aBytes, bool aRemoveInstructions) {
  auto vote = TDOSStr::FromBytes(aBytes);
  if (fCSVTable.GetCsvSepar(*vote).HasErrorOrWarning()) fCSVTable.SetCsvSepar(';');
  // A second stream over the same bytes, so that the reading starts at the beginning wherever the
  // separator vote left the first one.
  auto stream = TDOSStr::FromBytes(aBytes);
  fCSVTable.Read(*stream, 0, {csvroRemoveTrailingCols});
  if (aRemoveInstructions) RemoveInstructions();
  NoteUnendedLastLine(aBytes);
}

// Works on the raw text because the table no longer tells whether a line break followed its last
// line. With ";" as separator, a tail "SIM_1;10;5" + line break + "SIM_2;2" gives 2 fields for the
// last line. It needs the separator already chosen and the instruction lines already removed, as
// it stores a table line number.
void TBatchParametersTable::NoteUnendedLastLine(std::string_view aTail) {
  fUnendedLine = -1;
  fUnendedFields = 0;
  if (aTail.empty() || aTail.back() == '\n' || aTail.back() == '\r') return;
  const size_t start = aTail.find_last_of("\r\n");
  const std::string_view last = aTail.substr(start == std::string_view::npos ? 0 : start + 1);
  if (TrimSpaces(last).empty()) return;
  // Fields as the table splits them: separators inside double quotes do not count.
  const char separ = fCSVTable.CsvSepar();
  // A doubled quote inside a quoted field switches the state twice and so leaves it unchanged.
  bool quoted = false;
  int fields = 1;
  for (char ch : last) {
    if (ch == '"') quoted = !quoted;
    else if (ch == separ && !quoted) ++fields;
  }
  // Searching upwards for the first line with a non-blank cell matches the raw last line to its
  // table line without counting lines in the file, which removed instructions would put out of
  // step.
  for (int l = fCSVTable.NLines() - 1; l >= 0; --l) {
    bool empty = true;
    for (int c = 0; c < fCSVTable.NColumns() && empty; ++c) empty = TrimSpaces(Cell(c, l)).empty();
    if (empty) continue;
    fUnendedLine = l;
    fUnendedFields = fields;
    return;
  }
}

// Columns count from 0, hence the + 1: with parameters in columns 1 and 4, five fields are needed
// and a last line with three is cut. The answer depends on the column map, so BuildIndexes must
// have run; without parameter columns no field is needed.
bool TBatchParametersTable::IsLineCut(int aLineIndex) const {
  if (aLineIndex != fUnendedLine) return false;
  int needed = 0;
  for (const auto& [par, column] : fParamsUsedIndex) needed = std::max(needed, column + 1);
  return fUnendedFields < needed;
}

// Only a fatal reading error stops here; otherwise the record returned is the one of BuildIndexes.
tErrorRec TBatchParametersTable::LoadFromFile(const std::string& aFileName,
                                              const std::vector<tParIdent>* aDefinedParameters,
                                              bool aRemoveInstructions) {
  const tErrorRec rec = Read(aFileName, 0, aRemoveInstructions);
  if (rec.HasFatalError()) return rec;
  return BuildIndexes(aDefinedParameters);
}

// A title line already known is kept, whether found here or set by AddTitleLines; InitializeHeader
// is what forgets it.
void TBatchParametersTable::FindTitleLine() {
  if (fTitleLine >= 0) return;
  for (int l = 0; l < fCSVTable.NLines(); ++l)
    if (SameTextAscii(TrimSpaces(Cell(0, l)), "Ident")) {
      fTitleLine = l;
      return;
    }
}

void TBatchParametersTable::FindSIMLines() {
  fSIMLines.clear();
  for (int l = std::max(fTitleLine, 0); l < fCSVTable.NLines(); ++l)
    if (Cell(0, l).starts_with("SIM_")) fSIMLines.push_back(l);
}

// Parameters are mapped first, then result variables, then required columns are checked, and the
// runs are listed last. A parameter found twice returns at once, before the last three steps; a
// missing required column still lets the run lines be listed. The map of shown parameters and the
// error column are not touched.
tErrorRec TBatchParametersTable::BuildIndexes(const std::vector<tParIdent>* aDefinedParameters) {
  tErrorRec rec;
  fParamsUsedIndex.clear();
  FindTitleLine();
  std::vector<tParIdent> candidates;
  if (aDefinedParameters != nullptr) {
    candidates = *aDefinedParameters;
  } else {
    for (int i = kFirstParIdent; i <= kLastParIdent; ++i) candidates.push_back(static_cast<tParIdent>(i));
  }
  if (fTitleLine >= 0) {
    for (int c = 0; c < fCSVTable.NColumns(); ++c) {
      const std::string t1 = Cell(c, fTitleLine);
      if (t1.empty()) continue;
      const std::string t2 = Cell(c, fTitleLine + 1);
      // The column's parameter by its two titles, as a user may have retyped them (case and blanks aside).
      const TParSimul* byTitles = fAllParSimul.ParSimulByTitlesCol(t1, t2);
      // A title that names no parameter is no error here, as it may be a result variable or the
      // error column; ValidateInputParameters is the strict check.
      if (byTitles == nullptr) continue;
      for (tParIdent p : candidates) {
        if (p != byTitles->ParIdent) continue;
        // The map refuses a second entry for the same parameter, which is how the duplicate shows.
        // A list of defined parameters must not name one twice either, as its second occurrence
        // would be refused the same way.
        if (!fParamsUsedIndex.emplace(p, c).second) {
          // One parameter in two columns: which one the runs should read is unknown.
          rec.SetError(efBTM_InvalidParameter, {}, ParIdentToStr(p));
          return rec;
        }
      }
    }
  }
  fResultVarIndex.clear();
  fResultVarList.clear();
  if (fTitleLine >= 0) {
    for (int c = 0; c < fCSVTable.NColumns(); ++c) {
      const std::string t1 = Cell(c, fTitleLine);
      if (t1.empty()) continue;
      const TVarIdent v = StrToVarIdent(t1);
      // The identifier is turned back into text and compared, so only the exact spelling that
      // AddResultVariables writes counts as a result column.
      if (v == viNone || VarIdentToStr(v) != t1) continue;
      // When a variable has several columns, the first one is kept.
      if (fResultVarIndex.emplace(v, c).second) fResultVarList.push_back(v);
    }
  }
  // Only the first missing parameter is reported, in the order of the caller's list.
  if (aDefinedParameters != nullptr) {
    for (tParIdent p : *aDefinedParameters) {
      if (fParamsUsedIndex.contains(p)) continue;
      rec.SetError(efBTM_NoColumnForParameter, {}, ParIdentToStr(p));
      break;
    }
  }
  FindSIMLines();
  return rec;
}

// Meant for a parameter file: apart from "Ident", any titled column that is not a parameter is
// refused, result columns included. Nothing is checked unless all three title lines are there:
// with 10 lines and the title at index 8, only 2 remain and the record stays empty.
tErrorRec TBatchParametersTable::ValidateInputParameters() const {
  tErrorRec rec;
  if (fTitleLine < 0 || fCSVTable.NLines() - fTitleLine < 3) return rec;
  for (int c = 0; c < fCSVTable.NColumns(); ++c) {
    const std::string t1 = Cell(c, fTitleLine);
    if (t1.empty() || t1 == "Ident") continue;
    const std::string t2 = Cell(c, fTitleLine + 1);
    if (fAllParSimul.ParSimulByTitlesCol(t1, t2) != nullptr) continue;
    rec.SetError(efBTM_ColTitleNotRecognized, {}, t1, t2);
    rec.EMessage += "\r\n" + T("BatchParFileDontModify");
    return rec;
  }
  return rec;
}

// Written in UTF-8 (with its mark), whatever the encoding of the parameter file read: the results hold the
// program's own texts (units, comments) as every other file it writes does.
bool TBatchParametersTable::Write(TDOSStr& aStream, char aCsvSepar) {
  // Separator and encoding are set on the table itself and stay in force after the writing.
  fCSVTable.SetCsvSepar(aCsvSepar);
  fCSVTable.SetEncoding(ceUTF8);
  return fCSVTable.Write(aStream);
}

tErrorRec TBatchParametersTable::Write(const std::string& aFileName, char aCsvSepar) {
  fCSVTable.SetCsvSepar(aCsvSepar);
  fCSVTable.SetEncoding(ceUTF8);
  return fCSVTable.Write(aFileName);
}

// An empty list becomes one empty cell; the blank header lines and the two lower title lines are
// made this way.
int TBatchParametersTable::AddLine(const std::vector<std::string>& aNewLine) {
  fCSVTable.AddLine(aNewLine.empty() ? std::vector<std::string>{std::string()} : aNewLine);
  return fCSVTable.NLines() - 1;
}

namespace {

// The first line whose first cell holds aText (empty text: none), -1 when none does.
int BatchHeaderLine(const TBatchParametersTable& aTable, const std::string& aText) {
  // An empty text would be found in the first line, and the caller would then overwrite it.
  if (aText.empty()) return -1;
  for (int l = 0; l < aTable.Table().NLines(); ++l)
    if (aTable.GetSIMIdent(l).find(aText) != std::string::npos) return l;
  return -1;
}

}  // namespace

// All maps and line numbers are reset with the table, since they would otherwise point into the
// old content. The title lines are not written here; AddTitleLines has to follow before any column
// can be added.
void TBatchParametersTable::InitializeHeader(const std::string& aProjectName, const std::string& aVariantName,
                                             const std::string& aVariantComment, bool aUseNoVci) {
  fCSVTable.Clear();
  fParamsUsedIndex.clear();
  fParamsShowIndex.clear();
  fResultVarIndex.clear();
  fResultVarList.clear();
  fSIMLines.clear();
  fErrorColIndex = -1;
  fTitleLine = -1;
  fUnendedLine = -1;
  fUnendedFields = 0;
  AddLine({T("BatchParFileTitle1")});
  AddLine({T("BatchParFileTitle2")});
  const std::string created = T("BatchParFileCreated"), now = DateStr(GetTDateNow(), "dd/mm/yy hh:nn");
  AddLine({T("BatchParFileNameAndDate", {created, now})});
  AddLine({});
  // The empty second cell keeps the project name at column index 2, where UpdateProjectAndVariant
  // rewrites it.
  AddLine({T("Project_"), "", aProjectName});
  AddLine({T("BatchParFileVariant"), aVariantName, aVariantComment});
  AddLine({});
  AddLine({T("BatchParFileDefine")});
  AddLine({T("BatchParFileDontModify")});
  AddLine({T("BatchParFileOnlySIM")});
  if (aUseNoVci) {
    AddLine({});
    AddLine({T("BatchParFileCommentInstr1")});
    AddLine({T("BatchParFileCommentInstr2")});
  }
  AddLine({});
}

// The lines are recognized by the present label texts, so a header whose labels read differently
// is left unchanged.
void TBatchParametersTable::UpdateProjectAndVariant(const std::string& aProjectName, const std::string& aVariantName,
                                                    const std::string& aVariantComment) {
  if (const int l = BatchHeaderLine(*this, T("Project_")); l >= 0) SetCell(2, l, aProjectName);
  if (const int l = BatchHeaderLine(*this, T("BatchParFileVariant")); l >= 0) {
    SetCell(1, l, aVariantName);
    SetCell(2, l, aVariantComment);
  }
}

// The "created" label is tried first, then "modified", because the first update replaces the whole
// cell and later ones find only the second label.
void TBatchParametersTable::UpdateDate() {
  const std::string modified = T("BatchParFileModified");
  int l = BatchHeaderLine(*this, T("BatchParFileCreated"));
  if (l < 0) l = BatchHeaderLine(*this, modified);
  if (l >= 0) SetCell(0, l, T("BatchParFileNameAndDate", {modified, DateStr(GetTDateNow(), "dd/mm/yy hh:nn")}));
}

// The line count before adding is the index of the new title line: the header has 11 lines without
// the run comment instructions, so "Ident" goes to index 11, the second titles to 12 and the third
// to 13.
void TBatchParametersTable::AddTitleLines() {
  fTitleLine = fCSVTable.NLines();
  AddLine({"Ident"});
  AddLine({});
  AddLine({});
}

// Only the title line counts, not the table's width: the project line makes the table 3 columns
// wide, yet with "Ident" alone in the title line the answer is 1. A gap between titled columns is
// not reused.
int TBatchParametersTable::NextFreeColumn() const {
  if (fTitleLine < 0) return 0;
  for (int c = fCSVTable.NColumns() - 1; c >= 0; --c)
    if (!Cell(c, fTitleLine).empty()) return c + 1;
  return 0;
}

// Also false for an unknown parameter or before AddTitleLines. Columns follow the order of the
// calls.
bool TBatchParametersTable::AddUserParameter(tParIdent aParIdent) {
  const TParSimul* par = fAllParSimul.GetParSimul(aParIdent);
  if (par == nullptr || fTitleLine < 0 || fParamsUsedIndex.contains(aParIdent)) return false;
  const int c = NextFreeColumn();
  SetCell(c, fTitleLine, par->TitreCol1);
  SetCell(c, fTitleLine + 1, par->TitreCol2);
  SetCell(c, fTitleLine + 2, par->TitreCol3);
  fParamsUsedIndex.emplace(aParIdent, c);
  return true;
}

// Shown parameters have a map of their own, so a user column of the same parameter does not
// prevent this one.
bool TBatchParametersTable::AddShowParameter(tParIdent aParIdent) {
  const TParSimul* par = fAllParSimul.GetParSimul(aParIdent);
  if (par == nullptr || fTitleLine < 0 || fParamsShowIndex.contains(aParIdent)) return false;
  const int c = NextFreeColumn();
  SetCell(c, fTitleLine, par->TitreCol1);
  SetCell(c, fTitleLine + 1, par->TitreCol2);
  SetCell(c, fTitleLine + 2, par->TitreCol3);
  fParamsShowIndex.emplace(aParIdent, c);
  return true;
}

void TBatchParametersTable::AddParamsShow(const std::vector<tParIdent>& aAdditionalParams) {
  for (tParIdent p : aAdditionalParams) (void)AddShowParameter(p);
}

// The title must not be empty: NextFreeColumn would take the column as free and the next one added
// would overwrite it.
void TBatchParametersTable::AddErrorColumn() {
  if (fTitleLine < 0) return;
  const int c = NextFreeColumn();
  SetCell(c, fTitleLine, ErrorTitle());
  SetCell(c, fTitleLine + 1, {});
  SetCell(c, fTitleLine + 2, {});
  fErrorColIndex = c;
}

// Units are paired with variables by position; a shorter unit list leaves the remaining units
// blank.
void TBatchParametersTable::AddResultVariables(const TVarIdentSet& aResultList,
                                               const std::vector<std::string>& aUnitNames) {
  if (fTitleLine < 0) return;
  int c = NextFreeColumn();
  for (size_t i = 0; i < aResultList.size(); ++i, ++c) {
    const TVarIdent v = aResultList[i];
    SetCell(c, fTitleLine, VarIdentToStr(v));
    SetCell(c, fTitleLine + 1, i < aUnitNames.size() ? aUnitNames[i] : std::string());
    if (fResultVarIndex.emplace(v, c).second) fResultVarList.push_back(v);
  }
}

int TBatchParametersTable::AddSimLine(const std::string& aSIMIdent) {
  int at = fSIMLines.empty() ? fCSVTable.NLines() : fSIMLines.back() + 1;
  fCSVTable.InsertLine(at, {aSIMIdent});
  if (fCSVTable.NColumns() == 0) at = 0;
  FindSIMLines();
  return at;
}

// An empty answer can mean an empty cell, no column or a line out of range; ContainsUserPar tells
// whether the column exists.
std::string TBatchParametersTable::GetUserPar(tParIdent aParIdent, int aLineIndex) const {
  const auto it = fParamsUsedIndex.find(aParIdent);
  return it == fParamsUsedIndex.end() ? std::string() : Cell(it->second, aLineIndex);
}

std::string TBatchParametersTable::GetShowPar(tParIdent aParIdent, int aLineIndex) const {
  const auto it = fParamsShowIndex.find(aParIdent);
  return it == fParamsShowIndex.end() ? std::string() : Cell(it->second, aLineIndex);
}

std::string TBatchParametersTable::GetResultVar(TVarIdent aVarIdent, int aLineIndex) const {
  const auto it = fResultVarIndex.find(aVarIdent);
  return it == fResultVarIndex.end() ? std::string() : Cell(it->second, aLineIndex);
}

std::string TBatchParametersTable::GetErrorMess(int aLineIndex) const { return Cell(fErrorColIndex, aLineIndex); }

std::string TBatchParametersTable::GetSIMIdent(int aLineIndex) const { return Cell(0, aLineIndex); }

// Without a column for the parameter the value is dropped silently, as in the other setters.
void TBatchParametersTable::SetUserPar(tParIdent aParIdent, int aLineIndex, const std::string& aValue) {
  const auto it = fParamsUsedIndex.find(aParIdent);
  if (it != fParamsUsedIndex.end()) SetCell(it->second, aLineIndex, aValue);
}

void TBatchParametersTable::SetShowPar(tParIdent aParIdent, int aLineIndex, const std::string& aValue) {
  const auto it = fParamsShowIndex.find(aParIdent);
  if (it != fParamsShowIndex.end()) SetCell(it->second, aLineIndex, aValue);
}

void TBatchParametersTable::SetResultVar(TVarIdent aVarIdent, int aLineIndex, const std::string& aValue) {
  const auto it = fResultVarIndex.find(aVarIdent);
  if (it != fResultVarIndex.end()) SetCell(it->second, aLineIndex, aValue);
}

// Texts are kept only once AddErrorColumn has been called; reading a file that has an error column
// does not set this index.
void TBatchParametersTable::SetErrorMess(int aLineIndex, const std::string& aValue) {
  if (fErrorColIndex >= 0) SetCell(fErrorColIndex, aLineIndex, aValue);
}

// The order can differ from that of the columns in the file, which UserParColumn gives.
std::vector<tParIdent> TBatchParametersTable::UserParams() const {
  std::vector<tParIdent> out;
  for (const auto& [p, c] : fParamsUsedIndex) out.push_back(p);
  return out;
}

std::vector<tParIdent> TBatchParametersTable::ShowParams() const {
  std::vector<tParIdent> out;
  for (const auto& [p, c] : fParamsShowIndex) out.push_back(p);
  return out;
}

}  // namespace tarvik
