#pragma once
// Hourly parameter files: a parameter that the user gives as a text file of dated values (the load of the user,
// the unavailability of the grid, an energy tariff). The file's date column and value column are found by their
// titles, the unit (or, for a tariff, the currency) is read from the line under the titles, and the values are
// converted into internal units and kept as the hourly values of the year 1990 in a TVarSimul, which can be
// stored in the owner's file. The simulation reads one value per hour (ValueHour).
//
// User file layout (lines from 1): comment lines ('#' in the first or second character) and blank lines are no
// data; F is the first data line; the title line is the first line among F..F+5 whose first five characters
// contain "Date"; the unit line follows it; the values are read from line F+2 to the end, field 1 holding the
// date (any year: dates are mapped onto 1990 by month, day and hour; 29 February is dropped).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "simvars/var_ident.h"
#include "util/core/error_rec.h"
#include "util/tags/tagged_object.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TDOSStr;
class TVarSimul;
class TVariantContext;

// The currency list of the economic evaluation, as the tariff files need it. The economic evaluation installs
// its list (SetHourlyParamsCurrencies); without one no currency code is known.
class TCurrencyRates {
 public:
  virtual ~TCurrencyRates() = default;
  // 1-based number of a currency code (case and surrounding blanks ignored), 0 when unknown.
  virtual int IdCurrencyNb(std::string_view aCode) const = 0;
  // The rate of a currency (1 for number 0 or beyond the list).
  virtual double Rate(int aCurrencyNb) const = 0;
  // The currency in use.
  virtual int CurrentCurrencyNb() const = 0;
};
// Not owned; must outlive its use. Null removes it.
void SetHourlyParamsCurrencies(const TCurrencyRates* aCurrencies);
const TCurrencyRates* HourlyParamsCurrencies();

// The lines of a user's text file as the hourly parameters read them (the content that the file view shows).
class THourlyFileLines {
 public:
  // Reads the whole file (at most aMaxLines lines, 0 for all). efIOF_ErrorReadingFile when it cannot be read,
  // efIOF_EmptyFile for a file without lines, efIOF_NoDataExceptComm when only comments and blank lines.
  tErrorRec ReadFile(const std::string& aPath, int aMaxLines = 0);
  // The same from a text already in memory (lines split at line feeds, carriage returns removed).
  tErrorRec SetText(std::string_view aText);
  void CopyInst(const THourlyFileLines& aSource) { *this = aSource; }
  // A line that is neither blank nor a comment ('#' as its first or second character).
  static bool IsDataLine(std::string_view aLine);

  std::vector<std::string> Lines;
  int FirstDataLine = 0;  // 1-based; 0 when none
  char Separ = '\0';      // separator of the data lines, '\0' when none
  TDate FileDate = kDefaultDate;
};

class THourlyParams : public TTaggedObject {
 public:
  THourlyParams(TTaggedObject* aParent, TVarIdent aParIdentH);
  ~THourlyParams() override;

  std::string_view ClassName() const override { return "THourlyParams"; }
  // Option bit 0 (or StoreMode 2) includes the values block.
  void SetTagList(int aOptions) override;
  tErrorRec Read(TDOSStr& S) override;
  int Write(TDOSStr& S) override;

  void CopyInst(const THourlyParams* ObjSource);
  // The path of the file; empty without a file name or for an unknown StoreMode.
  std::string FullFileName() const;
  // The checks before the file is opened: a valid file name (efIOF_InvalidFileName), a file that exists
  // (ebIOF_FileNotFound) and can be opened (efIOF_FileAccessDenied).
  tErrorRec VerifFileToRead() const;
  // Checks and opens the file, then reads its values (GetParSimulFromLines). The dialogs that show the file as it
  // is read open it in a view of their own (ReadFromFile of the hourly parameters' dialog) and give its lines here.
  tErrorRec ReadFromFile();
  // Reads the values from the file's lines: titles, unit, dates, then the hourly values.
  tErrorRec GetParSimulFromLines();
  // Factor from the file's unit to internal units; -1 when undefined.
  double GetMultiplicator(std::string_view aCurrencyCode) const;
  // How the values of one hour combine.
  tVarMode GetAccMode() const;
  // efHPA_PleaseDefineFile without a file name.
  tErrorRec VerifParams(uint32_t aOptions) const;
  // The value of the hour of aDate (any year); 0 outside the year.
  double ValueHour(const TDate& aDate) const;
  // The value of the period of aDate (any year) in a unit.
  double ValueN(const TDate& aDate, tVarAcc aVarAcc, tUnitIdent aUnits) const;
  // Sum of the hourly values (kWh for the load); mean (W for the load); largest hourly value (W for the load).
  double YearlySum() const;
  double YearlyAver() const;
  double MaxValue() const;
  // The calculation variant that owns the owner: the variant above a user-needs owner; null otherwise.
  const TVariantContext* VCalcul() const;

  TTaggedObject* Parent = nullptr;  // not owned
  TVarIdent ParIdentH = viNone;
  TVarIdent VarIdentH = viNone;
  tVarAcc VarAccFile = vaHour;
  tUnitIdent ParUnits = uiNone;
  uint8_t DataState = 0;  // 0 no values, 1 read from the user file, 2 read from or written to the tagged form
  char fCSVCar = ';';
  uint8_t StoreMode = 2;  // 0, 1: the workspace's "UserHourlyParams" folder; 2: PathName
  std::string ColTitle, ColTitle2, ColTitle3;
  std::string PathName;
  std::string FileName;
  TDate FileDate = kDefaultDate;
  std::unique_ptr<TVarSimul> ParSimulH;
  std::unique_ptr<THourlyFileLines> ShowFile;  // the file's lines, from ReadFromFile

 private:
  // Hour number (1-based) of a date mapped onto the values' year; 0 when it has no hour of that year.
  int HourOfDate(const TDate& aDate) const;
};

}  // namespace tarvik
