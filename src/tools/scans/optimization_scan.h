#pragma once
// One named optimisation scan of a variant: the parameter set it varies, the parameter and result columns, the
// steps with their results, and the CSV file of those results in a folder of the workspace ("UserOptimization").
// A results file is never overwritten: each save takes the next free name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/scans/scan_parameters.h"
#include "util/core/error_rec.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

// Stored as a block of its title, parameter set and results file (the results stay in their file).
class TOptimizationScan : public TTaggedObject {
 public:
  // Title aNewName ("New Scan" when empty); results file aResFilename, or the title with "_Results_0000.CSV",
  // blanks as "_".
  explicit TOptimizationScan(const std::string& aNewName = {}, const std::string& aResFilename = {});
  TOptimizationScan(const TOptimizationScan& aSource) : TTaggedObject() { *this = aSource; }
  TOptimizationScan& operator=(const TOptimizationScan& aSource);
  // A new scan on the definition of aSource: its parameter set, results file name and both column lists, with no
  // title and no results. Without a source, a new scan named "Empty Set".
  static TOptimizationScan CopyDefinition(const TOptimizationScan* aSource);

  std::string_view ClassName() const override { return "TOptimizationScan"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TOptimizationScan>(); }
  void SetTagList(int options) override;
  // The field-pair form of older variant files: a "/" line, the pairs "TOptimizationScan" "Start", "ScanName",
  // "ParameterSet" and the set's block, "ResultsFilename", "TOptimizationScan" "End", and a closing "/" line.
  // Reading stops at the end of the stream when the closing pair is missing, and ends past the "/" line that
  // follows within 20 characters.
  void ReadOldFormat(TDOSStr& S);
  void WriteOldFormat(TDOSStr& S, char aSeparator, const std::string& aIndent) const;

  std::string GetParameterTitles() const;
  std::string GetResultsTitles() const;
  std::string GetHeaders() const { return GetParameterTitles() + GetResultsTitles(); }
  bool ResultsContain(TVarIdent aVarIdent) const;

  // The first name from aFileName on of which no file exists in aFolder: trailing digits counted up, "0001"
  // appended to a name without; an error when no free name is found within 999 changes.
  static tErrorRec ValidateFilename(const std::string& aFolder, const std::string& aFileName, std::string& bFree);
  // Writes the header and a line per step into aFolder under the next free name, which ResultFilename takes. An
  // error when no name is free or the file cannot be written (ResultFilename then unchanged).
  tErrorRec SaveResults(const std::string& aFolder);
  // Reads aFolder/ResultFilename back into Results; columns that name no parameter or variable are ignored.
  tErrorRec LoadResults(const std::string& aFolder);

  std::string Title;
  TParameterSet ParameterSet;
  std::string ResultFilename;
  std::vector<TOptiScanStep> Results;
  bool HasResults = false;  // Results filled by a run or a load
  std::vector<TVarSpec> ResultVarIDs;
  std::vector<tParIdent> ParameterIDs;
  // The value of a "Start" line read in a scan's block (never written).
  std::string ANSITitle;
};

// The name proposed for a copy of a scan: the trailing number counted up, "_1" appended without one, "New Scan"
// for a blank name.
std::string NextScanName(const std::string& aName);

}  // namespace tarvik
