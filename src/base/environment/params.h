#pragma once
// Hidden model parameters: values outside the program that tune the models. The shipped defaults are in
// "Param.dat" (read-only data folder); the user's changes are in "Param_Modif.dat" (administration folder).
// Every read passes its own default, used when the table does not hold the parameter.
//
// File layout (both files, UTF-8): one parameter per line,
//     number ; identifier ; value ; unit ; caption
// Fields are trimmed; the value is a real with "." as decimal point. The number and the identifier (with or
// without "pi_", case ignored) must name the same parameter; either may be left empty. Unit and caption are for
// the reader of the file only: the program takes them from its own table. Empty lines and lines beginning with
// "#" or "//" are comments; reading stops at the line "END". "Param_Modif.dat" holds only the changed values and
// overrides "Param.dat".
#include <string>
#include <string_view>
#include <vector>

#include "util/core/error_rec.h"
#include "util/core/param_ident.h"

namespace tarvik {

struct TParam {
  TParamIdent ParamIdent = pi_None;
  TParamTitle Category = pt_None;
  std::string Caption;
  int Id = 0;  // the parameter's number
  std::string UnitCaption;
  double DefaultVal = 0;  // NaN when no default is known (a parameter only set by the user's file)
  double ActualVal = 0;
  double MinVal = 0;
  double MaxVal = 0;
  int MinDecimals = 0;
  int MaxDecimals = 2;
  // The actual value and the default differ by no more than 1e-7.
  bool IsDefault() const;
};

class TParams {
 public:
  // The current value, or aDefault when the table does not hold the parameter.
  double GetVal(TParamIdent aIdent, double aDefault) const;
  double GetVal(int aNumber, double aDefault) const;
  // The same rounded to the nearest integer (aDefault when the value does not fit).
  int32_t GetIntegerVal(TParamIdent aIdent, int32_t aDefault) const;
  int32_t GetIntegerVal(int aNumber, int32_t aDefault) const;
  // Sets the actual value when the table holds the parameter; otherwise nothing.
  void SetVal(TParamIdent aIdent, double aValue);
  // The parameter's number.
  static int GetId(TParamIdent aIdent) { return static_cast<int>(aIdent); }

  bool Holds(TParamIdent aIdent) const { return Find(aIdent) != nullptr; }
  const TParam* Find(TParamIdent aIdent) const;
  size_t Count() const { return fCount; }
  // Categories that hold parameters, and the held identifiers in display order.
  TParamTitleSet Categories() const { return fCategories; }
  std::vector<TParamIdent> SortedParams() const;

  // Adds (or replaces) a listed parameter whose default and actual value are aDefaultVal; false for a number
  // without a parameter.
  bool Add(TParamIdent aIdent, double aDefaultVal);
  // Holds every listed parameter that has a built-in default, at that default (what the shipped file holds).
  void LoadBuiltInDefaults();
  void Clear();
  // Empties the table, then copies the other table's categories, display order and every parameter.
  void CopyInst(const TParams& aOther);

  // Reads "Param.dat": each line gives a parameter's default and actual value. A missing file gives
  // ebIOF_FileNotFound. Lines with an unknown parameter are skipped and logged. A line whose value is not a
  // number or lies outside the parameter's range is skipped: the record returned then holds
  // efIOF_ErrorReadingFile for the first such line (line number in IValue, reason in EContext), and reading goes
  // on with the next lines.
  tErrorRec ReadFile(const std::string& aFileName);
  // Reads the user's "Param_Modif.dat": each line sets a parameter's actual value (a parameter the table does not
  // hold yet is added with its built-in default). A missing file is no error (nothing was changed).
  tErrorRec ReadModifFile(const std::string& aFileName);
  tErrorRec ReadText(std::string_view aContent, const std::string& aFileName, bool aModifs);

  // Writes the parameters whose value differs from the default to the user's modification file, replacing it
  // in one step (a failure leaves the former file whole). Without changes the file holds no parameter.
  tErrorRec WriteModifs(const std::string& aFileName) const;

 private:
  TParam* FindMutable(int aNumber);
  std::vector<TParam> fParams;  // by number; Id 0 marks a free slot
  size_t fCount = 0;
  TParamTitleSet fCategories = 0;
};

// The text of the shipped "Param.dat": every listed parameter that has a built-in default, in display order.
std::string ParamFileText();
// Writes that text to a file (in one step); used to produce the shipped file.
tErrorRec WriteParamFile(const std::string& aFileName);

// The program's table. A published table never changes, so any thread may read it while simulations run: a
// change (start-up, the parameter editor) fills a table of its own and publishes a copy with SetGlobalParams.
// A reader keeps the table it holds; every published table lives until the process ends (a change is rare and a
// table is a few kilobytes), so no reference ever dangles. Until the first publication the table is empty.
const TParams& GlobalParams();
void SetGlobalParams(const TParams& aParams);
// The same without the copy: the table is taken over (start-up publishes the table it just read).
void SetGlobalParams(TParams&& aParams);
// Makes GetHiddenParamVal (util/runtime_env.h) read from the program's table.
void InstallGlobalParams();

}  // namespace tarvik
