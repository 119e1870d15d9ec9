#pragma once
// The working copy of a user ASCII format's columns while the format dialog is open: one row per variable that the
// dialog offers (ticked when the file holds it), each with its field number, multiplier, unit and, for measured
// data, several consecutive fields gathered into one value by sum or average; and one row per date field of the
// chosen date format. The rows are filled from the format when the dialog opens and written back into the
// format's list of columns at every read-back, so that what the user sees and what is saved never part.
#include <cstdint>
#include <string>
#include <vector>

#include "meteo/meteo_format.h"
#include "util/core/error_rec.h"

namespace tarvik {

inline constexpr int kFormatMaxFieldNo = 80;
inline constexpr int kFormatMaxGather = 10;

// One gathered field of a variable.
struct TFormatField {
  int FieldNo = 0;
  double Mult = 1.0;
  std::string Comment;
};

struct TFormatVarRow {
  TVarIdent VarIdent = viNone;
  bool Measured = false;  // under the measured-data root (measured-data formats only)
  bool Ticked = false;
  int FieldNo = 0;
  double Mult = 1.0;
  tUnitIdent UnitId = uiNone;
  int GatherCount = 1;
  bool GatherSum = true;
  std::string Comment;
  std::vector<TFormatField> Fields;  // one per gathered field while GatherCount > 1
};

struct TFormatDateRow {
  uint8_t DateField = 0;  // kind of date field, as in the format's DateFields
  int FieldNo = 0;
};

class TFormatTree {
 public:
  // aTypeForm 1: meteo format; 2: measured-data format (gathering and the measured variables).
  explicit TFormatTree(int aTypeForm) : fTypeForm(aTypeForm) {}
  int TypeForm() const { return fTypeForm; }

  // The rows offered for the format (all unticked) and its date rows.
  void FillVar(const TMeteoFormat& aFormat);
  // Ticks and fills the rows of the format's columns; gathered entries become field rows.
  void FromFormat(TMeteoFormat& bFormat);
  // Writes the rows back: date field numbers, then the list of columns (existing columns keep their places,
  // newly ticked variables are appended, unticked ones are removed).
  void ToFormat(TMeteoFormat& bFormat) const;
  // Rebuilds the date rows, without field numbers, when the date format, the daily flag or the date mode changed.
  void UpdateDateRows(const TMeteoFormat& aFormat);

  TFormatVarRow* Find(TVarIdent aVarIdent);
  const TFormatVarRow* Find(TVarIdent aVarIdent) const;
  // Ticking gives the default unit; unticking forgets the row's fields.
  void SetTicked(TFormatVarRow& bRow, bool aTicked, const TMeteoFormat& aFormat, bool aTypeIrrad, bool aTypeEner);
  // 1..10 fields; the field rows follow.
  static void SetGatherCount(TFormatVarRow& bRow, int aCount);
  // The first unit offered for the row's variable as the source gives it.
  static void SetDefaultUnit(TFormatVarRow& bRow, const TMeteoFormat& aFormat, bool aTypeIrrad, bool aTypeEner);
  // The accumulation of the units offered for a variable: per day, per hour, or as energies over the step.
  static tVarAcc UnitAccumulation(TVarIdent aVarIdent, const TMeteoFormat& aFormat, bool aTypeIrrad, bool aTypeEner);
  // The units that the unit choice of a row offers (trimmed for numbers of hours).
  static std::vector<tUnitIdent> OfferedUnits(const TFormatVarRow& aRow, const TMeteoFormat& aFormat, bool aTypeIrrad,
                                              bool aTypeEner);

  std::vector<TFormatVarRow> Rows;
  std::vector<TFormatDateRow> DateRows;
  TDateFmtType CachedDateFmt = dfNone;
  bool CachedDaily = false;
  bool NoFieldDateOverflow = false;

 private:
  void BuildDateRows(const TMeteoFormat& aFormat, bool aKeepFieldNumbers);
  int fTypeForm = 1;
};

// Which irradiance variables may be read together: the plane-of-array irradiance of a meteo file stands alone,
// and three of global, diffuse, normal beam and horizontal beam are one too many (error 214); a missing row is
// error 66. Empty when the combination is accepted.
tErrorRec CheckVarCombination(const TFormatTree& aTree);
// What the error 214 of CheckVarCombination names; empty when the irradiances may be read together.
std::string RedundantIrradianceNames(const TFormatTree& aTree);

// The daily / sub-daily switch of the time step: a daily source reads 1440 minutes and remembers the former step,
// which comes back when the user switches to (sub-)hourly data. Returns the largest step the edit accepts.
int ApplySourceDailyStep(TMeteoFormat& bFormat, int16_t& bPasMesureA, bool aFromHourlyChoice);

}  // namespace tarvik
