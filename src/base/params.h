#pragma once
// Hidden model parameters: values outside the program that tune the models, read at start-up from "Param.dat"
// (up to the line "END"). Every caller passes its own default, used when the table does not hold the parameter.
//
// File lines: identifier ";" value [";" further fields, ignored here]. The identifier is the parameter's name, with
// or without its "pi_" prefix (case ignored), or its number; the value is a real with "." as decimal point.
// Empty lines and lines starting with "#" or "//" are skipped; reading stops at the line "END".
#include <map>
#include <string>
#include <string_view>

#include "util/error_rec.h"
#include "util/param_ident.h"

namespace tarvik {

struct TParam {
  TParamIdent ParamIdent = pi_None;
  double DefaultVal = 0;
  double ActualVal = 0;
  // The parameter's number.
  int Id() const { return ParamIdent; }
  // The actual value and the default differ by no more than 1e-7.
  bool IsDefault() const;
};

class TParams {
 public:
  // The current value, or aDefault when the table does not hold the parameter.
  double GetVal(TParamIdent aIdent, double aDefault) const;
  // The same rounded to the nearest integer.
  int32_t GetIntegerVal(TParamIdent aIdent, int32_t aDefault) const;
  // Sets the actual value when the table holds the parameter; otherwise nothing.
  void SetVal(TParamIdent aIdent, double aValue);
  bool Holds(TParamIdent aIdent) const { return fParams.count(aIdent) != 0; }
  // Adds (or replaces) a parameter with its default as actual value.
  void Add(TParamIdent aIdent, double aDefaultVal);
  const TParam* Find(TParamIdent aIdent) const;
  size_t Count() const { return fParams.size(); }
  void Clear() { fParams.clear(); }
  void CopyInst(const TParams& aOther) { fParams = aOther.fParams; }

  // Reads the table from a file / text (see the layout above). Lines with an unknown identifier are skipped and
  // logged; a line whose value is not a number gives efIOF_ErrorReadingFile (line number in IValue) and reading
  // stops there, keeping what was read. A missing file gives ebIOF_FileNotFound.
  tErrorRec ReadFile(const std::string& aFileName);
  tErrorRec ReadText(std::string_view aContent, const std::string& aFileName = {});

 private:
  std::map<TParamIdent, TParam> fParams;
};

// The program's table. Installing it makes GetHiddenParamVal (util/runtime_env.h) read from it.
TParams& GlobalParams();
void InstallGlobalParams();

}  // namespace tarvik
