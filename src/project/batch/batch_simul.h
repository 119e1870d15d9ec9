#pragma once
// The batch settings of a variant: which parameter file describes the runs, which batch parameters the runs vary,
// which yearly results they report, whether each run's variant is saved, and the units of the results.
//
// The variant keeps these settings as a block of tagged lines ("BatchSimul=TBatchSimul" ... "EndTags"); older
// files are converted to that block when they are read. ReadBlock takes the settings from the block, WriteBlock
// puts them back: unchanged settings give back the very lines that were read, so a variant file loads and saves
// unchanged.
//
// BatchActivated is not stored: a variant read from file is never in batch mode.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simvars/par_simul.h"
#include "simvars/var_ident.h"
#include "util/core/error_list.h"
#include "util/tags/opaque_block.h"
#include "util/tags/tagged_object.h"
#include "util/text/units.h"

namespace tarvik {

class TBatchParametersTable;
class TVCalcul;

class TBatchSimul : public TTaggedObject {
 public:
  TBatchSimul();
  ~TBatchSimul() override;
  // The object and its lists alone, for tests: no tag list, no initial values, no preferences read.
  static std::unique_ptr<TBatchSimul> CreateForTests();
  std::string_view ClassName() const override { return "TBatchSimul"; }

  // No parameter file, save mode 1, save-as 1, no PDF report, both units undefined; the result variables unchanged.
  void InitValues();
  void SetTagList(int aOptions) override;
  // Everything, the flags of the parameters rebuilt from the used list.
  void CopyInst(const TBatchSimul& aSource);
  // Never equal (non-zero), not even to itself: whoever compares two settings takes them as changed (the batch
  // dialog edits a copy and always gives it back whole).
  uint32_t IsEqual(const TBatchSimul& /*aRefBatchSimul*/) const { return 1u; }
  // The settings have no check of their own: always an empty record.
  tErrorRec VerifBatchSimul(int /*aOptions*/, int /*aErrCodeBeg*/) const { return {}; }
  // One parameter object per batch parameter, with its used flag.
  const TParSimulList& ParSimulList() const { return fParSimulList; }

  // The settings of a stored block; an empty block gives the initial values. A damaged block is an error and
  // leaves the initial values.
  tErrorRec ReadBlock(const TOpaqueBlock& aBlock);
  // The settings as a block at aIndent (the variant's own tags' indentation). When they are those last read from
  // or written to a block, that block is given back as it was. Settings without parameter file, parameters or
  // results give an empty block.
  void WriteBlock(TOpaqueBlock& bBlock, int aIndent);

  // ---- Used parameters ----
  // Sets one parameter's flag; setting it clears the flags of the parameters that cannot go with it.
  void UsedForBatch(tParIdent aParIdent, bool aValue);
  bool IsUsedForBatch(tParIdent aParIdent) const;
  void RazUsedInBatch();
  // Rebuilds the used list from the flags (the comment last); true when it holds more than the comment.
  bool IsDefined();
  // The identifiers of the used list, in its order.
  std::vector<tParIdent> GetUsedParams() const;
  // The names of the used list (identifiers without "pi").
  const TParNameList& UsedParamsList() const { return fUsedParamsList; }
  // Replaces the used list by these names (unknown names skipped) and sets the flags from it.
  void SetUsedParams(const std::vector<tParIdent>& aParams);
  // Takes the used parameters from a parameter file (full path): the columns of its two title lines that name a
  // parameter, in column order, up to the first column whose two titles are empty; the save mode follows its
  // save columns. A file without title line (or with nothing after it) gives ewBTM_EmptyParameterFile; a missing
  // file ebIOF_FileNotExists, a refused one efIOF_FileAccessDenied, another that cannot be read
  // efIOF_ErrorReadingFile, each with the file's name. The settings change only on success.
  tErrorRec ReadParametersFromFile(const std::string& aPath);
  // Parameters the runs do not set but that change with those they set, shown in the results.
  static std::vector<tParIdent> DetermineParamsShow(const std::vector<tParIdent>& aDefinedParameters);

  // ---- Result variables and units ----
  const TVarIdentSet& GetResultVars() const { return fVarResultList; }
  void SetResultVars(const TVarIdentSet& aVars) { fVarResultList = aVars; }
  // The result variables as the preferences keep the last ones chosen: each name (without "vi") followed by ";".
  std::string ResultVarsPrefText() const;
  // The result variables of such a text, in its order up to its first empty or unknown name; an empty text leaves
  // them as they are.
  void TakeResultVarsPrefText(const std::string& aText);
  // The same with the preferences themselves (their BatchTabVal); nothing without preferences.
  void GetVariablesFromInitVar();
  void SetVariablesToInitVar() const;
  tUnitIdent GetEnergyUnits() const { return fEnergyUnitsYear; }
  void SetEnergyUnits(tUnitIdent aUnit) { fEnergyUnitsYear = aUnit; }
  tUnitIdent GetIrradUnits() const { return fIrradUnitsYear; }
  void SetIrradUnits(tUnitIdent aUnit) { fIrradUnitsYear = aUnit; }

  // The parameter file's separator ('\0' stored: the locale's list separator).
  char GetSeparator() const;
  void SetSeparator(char aCSVCar);
  // The separator as kept, '\0' standing for the locale's list separator looked up at each writing (what the batch
  // dialog's "according to the system" choice keeps).
  char StoredSeparator() const { return fCSVCar; }
  void SetStoredSeparator(char aCSVCar) { fCSVCar = aCSVCar; }

  uint8_t GetSaveMode() const { return fSaveMode; }
  void SetSaveMode(uint8_t aSaveMode) { fSaveMode = aSaveMode; }
  uint8_t GetSaveAs() const { return fSaveAs; }
  void SetSaveAs(uint8_t aSaveAs) { fSaveAs = aSaveAs; }

  // ---- One run line ----
  // Applies the line's parameters to the work variant: the variant file, comment and site first, then the
  // others, then those computed from others (limit angles, AC wiring loss); the shown parameters' values read
  // back into the line. Each parameter's error or warning goes to bExMess; a parameter that cannot be read or
  // taken is skipped. Returns the number applied; none applied adds efBTM_NoParameterChanged.
  int SetParameters(int aInputLine, TBatchParametersTable& aTable, TVCalcul* aVCalculWork, TErrorList& bExMess);
  // One cell; an empty cell receives the variant's present value. True when applied without a fatal error.
  bool SetSingleParameter(tParIdent aParIdent, int aInputLine, TBatchParametersTable& aTable, TVCalcul* aVCalculWork,
                          TErrorList& bExMess);

  // ---- Result file ----
  // The parameter file's name with its first "Params" (any case) replaced by "Results" (without one, "_Results"
  // before the extension), made free in aFolder.
  std::string GetResultsFileName(const std::string& aFolder) const;
  // Takes a results file name in aFolder that no other run has: the name of GetResultsFileName, its variants with
  // the character before the extension stepped, then the name with "_<n>" before the extension, the first that can
  // be created new (an empty file, created in one step of the system). "" when none can be created.
  std::string ReserveResultsFile(const std::string& aFolder) const;
  // Writes the table into aFolder under a name of ReserveResultsFile with ";" and returns the name written;
  // efBTM_OpenSaveFileError (with the path) in bMessages when it cannot be written.
  std::string SaveResultsFile(TBatchParametersTable& aTable, TErrorList& bMessages, const std::string& aFolder) const;

  // Debug text for the log, "BatchSimul object" then by option bits: 2 the parameter file, switch and save
  // choices; 4 the used list (its first ten names); 8 the result variables (the first and last ones of a long
  // list). 256 alone: one line of the object's and the result list's addresses and the count of results.
  std::string DisplayStr(int aOptions) const;

  std::string ParamsFileName;
  bool BatchActivated = false;
  bool SavePdfReport = false;

 private:
  // The stored values as one text, to tell whether the settings changed since the block was read.
  std::string Fingerprint();
  void FlagsFromUsedList();
  struct TBare {};
  explicit TBatchSimul(TBare);

  uint8_t fSaveMode = 1;
  uint8_t fSaveAs = 1;
  TParSimulList fParSimulList;
  TParNameList fUsedParamsList;
  TVarIdentSet fVarResultList;
  char fCSVCar = 0;
  tUnitIdent fEnergyUnitsYear = uiNone;
  tUnitIdent fIrradUnitsYear = uiNone;
  // The tag-list views of the lists (names; identifiers).
  std::vector<std::string> fTagParamNames;
  // The block last read or written, and the settings it holds.
  TOpaqueBlock fBlock;
  std::string fBlockFingerprint;
};

}  // namespace tarvik
