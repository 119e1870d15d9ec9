#pragma once
// One batch parameter or result file in memory: a CSV table and the indexes telling which column holds which
// batch parameter, result variable or the error text, and which lines are runs.
//
// Layout: a header, then the title line (first cell "Ident", any case) with two more title lines below it naming
// the columns (a parameter by its two column titles, exact case, and its unit line; a result variable by its name
// and unit), then the run lines, whose first cell begins with "SIM_" (exact case) and is the run's identifier.
// The parameter file is written by the user (or a spreadsheet) and read here as outside input: every cell access
// is bounded, and a damaged file gives an error record.
#include <map>
#include <string>
#include <vector>

#include "simvars/par_simul.h"
#include "simvars/var_ident.h"
#include "util/core/error_rec.h"
#include "util/files/csv_table.h"

namespace tarvik {

class TBatchParametersTable {
 public:
  TBatchParametersTable();

  // Reads the file (full path): separator voted among ";", "," and tab (";" when none), trailing empty columns
  // removed. With aRemoveInstructions the instruction lines of a written parameter file are removed.
  // efIOF_ErrorReadingFile when the file cannot be read.
  tErrorRec Read(const std::string& aFileName, int aNSkipLines, bool aRemoveInstructions);
  // The same from the bytes of a file already in memory.
  void ReadText(const std::string& aBytes, bool aRemoveInstructions);
  // Read, then the indexes. aDefinedParameters: the parameters that must have a column (null: every parameter
  // is looked for and none is required). Errors: efBTM_NoColumnForParameter, a parameter in two columns.
  tErrorRec LoadFromFile(const std::string& aFileName, const std::vector<tParIdent>* aDefinedParameters,
                         bool aRemoveInstructions);
  // The indexes of a table already read (see LoadFromFile).
  tErrorRec BuildIndexes(const std::vector<tParIdent>* aDefinedParameters);
  // Every titled column must name a parameter: efBTM_ColTitleNotRecognized for the first that does not.
  tErrorRec ValidateInputParameters() const;
  // Writes the table with the separator; false when the stream failed.
  bool Write(TDOSStr& aStream, char aCsvSepar);
  tErrorRec Write(const std::string& aFileName, char aCsvSepar);

  // ---- Making the table ----
  int AddLine(const std::vector<std::string>& aNewLine);
  // Empties the table (its indexes too) and writes the header of a parameter file: titles, the date of writing,
  // the project (column 3) and the variant (the extension of its file name in column 2, its comment in column 3),
  // the instructions (those about run comments only with aUseNoVci), and an empty line.
  void InitializeHeader(const std::string& aProjectName, const std::string& aVariantName,
                        const std::string& aVariantComment, bool aUseNoVci);
  // The header's date line says "modified" with the present date and time (nothing without a date line).
  void UpdateDate();
  // The header's project and variant lines take the names and comment given (nothing for a line not there).
  void UpdateProjectAndVariant(const std::string& aProjectName, const std::string& aVariantName,
                               const std::string& aVariantComment);
  bool HasTitleLines() const { return fTitleLine >= 0; }
  void AddTitleLines();
  // False (nothing added) when the parameter already has a column of that kind.
  bool AddUserParameter(tParIdent aParIdent);
  bool AddShowParameter(tParIdent aParIdent);
  void AddParamsShow(const std::vector<tParIdent>& aAdditionalParams);
  void AddErrorColumn();
  // aUnitName gives the unit name shown under each variable.
  void AddResultVariables(const TVarIdentSet& aResultList, const std::vector<std::string>& aUnitNames);
  int AddSimLine(const std::string& aSIMIdent);

  // ---- Cells ----
  bool ContainsUserPar(tParIdent p) const { return fParamsUsedIndex.contains(p); }
  bool ContainsShowPar(tParIdent p) const { return fParamsShowIndex.contains(p); }
  bool ContainsResultVar(TVarIdent v) const { return fResultVarIndex.contains(v); }
  std::string GetUserPar(tParIdent aParIdent, int aLineIndex) const;
  std::string GetShowPar(tParIdent aParIdent, int aLineIndex) const;
  std::string GetResultVar(TVarIdent aVarIdent, int aLineIndex) const;
  std::string GetErrorMess(int aLineIndex) const;
  std::string GetSIMIdent(int aLineIndex) const;
  void SetUserPar(tParIdent aParIdent, int aLineIndex, const std::string& aValue);
  void SetShowPar(tParIdent aParIdent, int aLineIndex, const std::string& aValue);
  void SetResultVar(TVarIdent aVarIdent, int aLineIndex, const std::string& aValue);
  void SetErrorMess(int aLineIndex, const std::string& aValue);

  // The column of a user parameter; -1 when it has none.
  int UserParColumn(tParIdent aParIdent) const {
    const auto it = fParamsUsedIndex.find(aParIdent);
    return it == fParamsUsedIndex.end() ? -1 : it->second;
  }
  // The parameter identifiers of each index, in identifier order.
  std::vector<tParIdent> UserParams() const;
  std::vector<tParIdent> ShowParams() const;
  const TVarIdentSet& ResultVars() const { return fResultVarList; }
  const std::vector<int>& SIMLines() const { return fSIMLines; }
  // Whether the line is the file's last, cut short: the file ends inside it (no line break after it) and it stops
  // before the last parameter column. Its missing values would silently keep the variant's, so it is not run.
  bool IsLineCut(int aLineIndex) const;
  int ErrorColIndex() const { return fErrorColIndex; }
  int TitleLine() const { return fTitleLine; }
  const TCSVTable& Table() const { return fCSVTable; }
  // The parameter object of an identifier (titles, type), for reading and writing values.
  TParSimul* ParSimul(tParIdent aParIdent) const { return fAllParSimul.GetParSimul(aParIdent); }

 private:
  void FindTitleLine();
  void FindSIMLines();
  int NextFreeColumn() const;
  std::string Cell(int aColumn, int aLine) const;
  void SetCell(int aColumn, int aLine, const std::string& aValue);
  void RemoveInstructions();

  std::map<tParIdent, int> fParamsUsedIndex;
  std::map<tParIdent, int> fParamsShowIndex;
  std::map<TVarIdent, int> fResultVarIndex;
  TVarIdentSet fResultVarList;
  TCSVTable fCSVTable;
  TParSimulList fAllParSimul;
  std::vector<int> fSIMLines;
  int fErrorColIndex = -1;
  int fTitleLine = -1;
  // The table line of a last line without a line break after it (-1 when the file ended with one) and how many
  // fields that line has.
  int fUnendedLine = -1;
  int fUnendedFields = 0;
  void NoteUnendedLastLine(std::string_view aTail);
};

}  // namespace tarvik
