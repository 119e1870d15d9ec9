#pragma once
// One simulation variable: its definition (from its row of the definition table) and its values per hour, day,
// month and year over the period of its parent list, held compactly (16-bit words scaled between a minimum and a
// maximum once complete, single-precision reals while being filled), with the running slots of a simulation.
//
// The same class holds simulation results, meteo and measured data, hourly parameters and derived display values.
// A variable normally lives in a TVarSimulList, which gives it its period, file version and system kind; a
// stand-alone variable (no list) computes its period from its own dates.
//
// Value numbers count from 1 from the start of the variable's period; monthly entry 14 is the year.
// Raw accessors (GetValHorSingle, SetValMonth ...) throw std::out_of_range for a number outside their array: that
// is a programming error of the caller, never a condition of the data.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "simvars/var_ident.h"
#include "util/core/error_list.h"
#include "util/core/error_rec.h"
#include "util/tags/tagged_object.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TDOSStr;
class TTagReader;
class TVarSimulList;

// Bits of the flag words of viFlags (hourly and daily 16-bit sets of measured data).
inline constexpr uint16_t kFlagHourElimUser = 1;    // bit 0: hour eliminated by the user
inline constexpr uint16_t kFlagDayElimUser = 2;     // bit 1: every hour of the day eliminated by the user
inline constexpr uint16_t kFlagHourElimCond = 4;    // bit 2: hour eliminated by a comparison condition
inline constexpr uint16_t kFlagDayFailing = 8;      // bit 3: every hour of the day eliminated by a condition
inline constexpr uint16_t kFlagsOtherConds = 0xF0;  // bits 4..7: other comparison conditions
inline constexpr uint16_t kFlagMissing = 32768;     // bit 15: value missing
inline constexpr uint16_t kFlagsElimMask = 255;     // any elimination
inline constexpr uint16_t kFlagsMissingMask = 32768;

// Every category bit of SetDefaultValues.
inline constexpr int kAllVarCategories = 0xFFFF;

class TVarSimul : public TTaggedObject {
 public:
  // ParentList, Parent and VarIdent from the arguments; no definition is read until SetDefaultValues.
  explicit TVarSimul(TVarSimulList* aParentList = nullptr, TTaggedObject* aParent = nullptr,
                     TVarIdent aVarIdent = viNone);
  // FreeData, then the base destructor.
  ~TVarSimul() override;

  std::string_view ClassName() const override { return "TVarSimul"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- file forms: tags, tagged text, tag tree, legacy binary ----
  // Declares the variable's tags (bit 0 of aOptions: every tag, for reading).
  void SetTagList(int aOptions) override;
  // The tagged text form, or the legacy binary form when NSPIndent is 0 or less.
  tErrorRec Read(TDOSStr& S) override;
  tErrorRec ReadTagText(TDOSStr& S);
  tErrorRec ReadOldFormat(TDOSStr& S);
  // Reads the variable from a node of the tag tree.
  tErrorRec GetFromTagReader(const TTagReader& TagReader);
  // Returns the number of bytes written.
  int Write(TDOSStr& S) override;
  // Tags first, then the hourly values; differences appended.
  void IsEqualTL(TTaggedObject& aRef, TErrorList& bDifferences) override;
  // Multiplier of the coded hourly values, so that every coded magnitude stays within aMaxValue.
  // aFill: the multiplier then doubled while the values still fit, and cut to four significant digits (written
  // exactly by its tag), so that the codes keep as much of the values as their three digits hold.
  double GetRWMultiplier(int aMaxValue, bool aFill = false) const;
  // efGEN_ValueOutOfRangeRead naming WRFactor when the stored multiplier of the coded hourly values is no
  // multiplier the writer gives (negative, not finite, or above the largest one it gives the variable's kind).
  tErrorRec StoredFactorRangeError() const;

  // ---- definition and storage ----
  // Fills the definition fields chosen by the bits of aCategory from the variable's definition string; the result
  // says whether the variable exists for the system letter aSystem ('*': any system).
  bool SetDefaultValues(char aSystem, int aCategory);
  // Developer check of the whole definition table.
  void CheckSetDefaultValues();
  // Full definition, the period, accumulation by sum, computed variable, hourly single storage.
  void StandardInit(const TDate& DateBeg, const TDate& DateEnd);
  // The same for the year aYearBeg (1 January 00:00 to 31 December 23:00).
  void StandardInit(int aYearBeg);
  // Copy of the definition, period, ranges and values (not the owners, WRFactor, UsessmWord nor the sub-hourly
  // cursor).
  void CopyInst(const TVarSimul& aVarSimul);
  // Bit set of definition differences (0: equal); 1 without a reference.
  uint32_t IsEqual(const TVarSimul* RefVarSimul) const;
  // Hourly and daily values to 16-bit words.
  void SetWordMode();
  // Hourly and daily values to single-precision reals (the flags variable stays in words).
  void SetSingleMode();
  // Counts of hours, days and months from the parent list or from the dates.
  void SetNVal();
  // Ranges of the hourly and daily values (vsSimul and vsShow variables).
  void SetValMinMax();
  bool IsSignificant();
  // Position in the parent list, -1 without one.
  int IndexList() const;
  tStoreMode GetStoreMode() const { return fStoreMode; }
  std::string VarTypeStr() const;
  char VarTypeChar() const;
  // Whether hourly values can be given.
  bool IsHourly() const;
  // A variable holds data when it is computed or measured and stored.
  bool HoldsData() const { return VarStore == vsSimul || VarStore == vsMeas; }

  // ---- flags (viFlags in word storage) ----
  // Flags of an old file in the present layout.
  static uint8_t FlagsNew(uint8_t FlagsOld);
  void SetFlag(int aNoVal, int aNoFlag, tVarAcc aVarAcc);
  void RazFlag(int aNoVal, int aNoFlag, tVarAcc aVarAcc);
  uint16_t GetFlags(int aNoVal, int aOption, tVarAcc aVarAcc) const;
  bool SetFlags(int aNoVal, int aOption, uint16_t aFlags, tVarAcc aVarAcc);
  // Derives the day flags from the hour flags for every day.
  void SetFlagsDays();
  uint16_t ORFlags(tVarAcc aVarAcc) const;
  int NHourElim(int aNoVal, uint16_t aMask, tVarAcc aVarAcc) const;
  // ORs the other variable's words into this one's.
  void MergeFlags(const TVarSimul& aVarSimul);
  std::string DisplayFlags(int aNoDay, int aNMes) const;

  // ---- accumulation ----
  tErrorRec InitSimulData(tStoreMode aStoreMode, tVarAcc aVarAcc);
  void RazAccum(tVarAcc aVarAcc);
  void SimulAccum(int NoVal, int NoValAcc, tVarAcc aVarAcc);
  void NormAverages(int NoVal, tVarAcc aVarAcc);
  // The same steps with the weight variable (and, for the day of an average over the non-null hours, the condition
  // variable) already found: the list's frozen accumulation finds them once per run.
  void SimulAccumWeighted(int NoVal, int NoValAcc, tVarAcc aVarAcc, const TVarSimul* aWeightVar);
  void NormAveragesWeighted(int NoVal, tVarAcc aVarAcc, const TVarSimul* aWeightVar, const TVarSimul* aCondVar);
  // The weight of the running accumulation of an average (time of measure, or the condition); nullptr otherwise.
  const TVarSimul* RunningWeightVar() const;
  // The variable named by VarAssoc1 in the parent list (nullptr without one).
  const TVarSimul* Assoc1Var() const { return ListVar(VarAssoc1); }
  void AccumDaysFromHours();
  void AccumMonthsFromDays();
  void AccumYearFromMonths();
  void AccumAllData();
  void Accum_SetWordMode();
  // The monthly and yearly values a variant's file gave an hourly variable put back over those summed again from
  // its hours (AccumAllData after the reading): the run's own, not those of its coded hours. Nothing for a
  // variable that was given none.
  void RestoreStoredMonths();
  // Combines the first part of a split hour (B) with the second (H) into H; Interv is the share of the first part
  // (negative: not given).
  void AccumuleValB_HSimul(double Interv);

  // The running values of a run: A accumulates over sub-arrays and sub-hourly steps, B holds the first part of a
  // split hour, H the current hour, D the day and M the month being accumulated. They live in the variable, or,
  // while its list has laid out the run's values (TVarSimulList::LayOutRunSlots), in the list's arrays, each kind
  // of value contiguous over the variables so that the hourly steps clear and add them as plain arrays.
  double& ValASim() { return *fSlotA; }
  double& ValBSim() { return *fSlotB; }
  double& ValHSim() { return *fSlotH; }
  double& ValDSim() { return *fSlotD; }
  double& ValMSim() { return *fSlotM; }
  const double& ValASim() const { return *fSlotA; }
  const double& ValBSim() const { return *fSlotB; }
  const double& ValHSim() const { return *fSlotH; }
  const double& ValDSim() const { return *fSlotD; }
  const double& ValMSim() const { return *fSlotM; }
  // Moves the running values to cells A, B, H, D and M, their present values copied there; with aA nullptr, back
  // to the variable's own cells.
  void MoveRunSlots(double* aA, double* aB, double* aH, double* aD, double* aM);
  bool HasOwnRunSlots() const { return fSlotH == &fOwnSlots[2]; }

  double GetValASim() const { return ValASim(); }
  double GetValBSim() const { return ValBSim(); }
  double GetValHSim() const { return ValHSim(); }
  double GetValDSim() const { return ValDSim(); }
  double GetValMSim() const { return ValMSim(); }
  void SetValASim(double aValue) { ValASim() = aValue; }
  void SetValBSim(double aValue) { ValBSim() = aValue; }
  void SetValHSim(double aValue) { ValHSim() = aValue; }
  void SetValDSim(double aValue) { ValDSim() = aValue; }
  void SetValMSim(double aValue) { ValMSim() = aValue; }

  double GetValMonth(int aNoP) const;
  void SetValMonth(int aNoP, double aValue);
  double GetValDaySingle(int aNoP) const;
  double GetValHorSingle(int aNoH) const;
  // Hour aNoH (1..) from whichever storage holds the hourly values, single or word (a list read from a file keeps
  // them in words); 0 outside the values held or without hourly values.
  double GetValHorStored(int aNoH) const;
  void SetValHorSingle(int aNoH, double aValue);
  void AddValHorSingle(int aNoH, double aValue);
  void MultValHorSingle(int aNoH, double aValue);
  void DivValHorSingle(int aNoH, double aValue);
  void SetValHorWord(int aNoP, uint16_t aValue);
  // Adds one sub-hourly record to hour aNoH (averaged variables: the mean of an hour is taken when a later hour
  // starts).
  void SetValSubHour(int aNoH, double aValue);
  double ValHorSingleAvg() const;
  // Monthly values 1.. from the array (at most 12); VarAcc := vaMonth.
  void SetMonthlyVals(std::span<const double> aValArray);
  // Multiplies the stored hourly, daily and monthly values (not the year).
  void Renormalize(double aFactor);
  // Takes hourly values from another variable, up to a new end date.
  void TransferVals(TVarSimul* aVarSimulSec, const TDate& aDateEnd);
  bool IsValHorSingleAssigned() const { return !ValHorSingle.empty(); }
  bool IsValDaySingleAssigned() const { return !ValDaySingle.empty(); }
  bool IsValHorWordAssigned() const { return !ValHorWord.empty(); }
  bool IsValDayWordAssigned() const { return !ValDayWord.empty(); }
  void FreeData();

  // ---- values per period and unit ----
  // Number of the value that holds aDate.
  int NoValD(const TDate& aDate, tVarAcc aVarAcc) const;
  // Start date of value aNoVal.
  TDate DateN(int aNoVal, tVarAcc aVarAcc) const;
  int GetNEntries(tVarAcc aVarAcc) const;
  // Value aNoVal of the period kind in unit aUnit (uiNone: internal unit); aSum is the total of percentage units.
  // Derived (vsShow) values are computed from the other variables of the list at each call.
  double ValueN(int aNoVal, tVarAcc aVarAcc, tUnitIdent aUnit = uiNone, double aSum = 1.0);
  // As ValueN, reading the hourly singles when there are any.
  double ValueNSingle(int NoVal, tVarAcc aVarAcc, tUnitIdent aUnit = uiNone, double aSum = 1.0);
  // Every hourly value 1..NValHor in unit aUnit, exactly as ValueN gives them one by one, and with bDates their
  // start dates (as DateN): one pass over the stored hours for the readers of a whole year.
  void HourValues(tUnitIdent aUnit, std::vector<double>& bValues, std::vector<TDate>* bDates = nullptr,
                  double aSum = 1.0);
  double ValueD(const TDate& aDate, tVarAcc aVarAcc, tUnitIdent aUnit = uiNone, double aSum = 1.0);
  double GetMaxVal(tVarAcc aVarAcc);
  void GetMinMaxVal(tVarAcc aVarAcc, double& bMinVal, double& bMaxVal) const;
  double GetValHMin() const { return ValHMin; }
  double GetValHMax() const { return ValHMax; }
  double GetValDMin() const { return ValDMin; }
  double GetValDMax() const { return ValDMax; }
  double ValMMin() const;
  double ValMMax() const;

  // ---- labels, text columns and display ----
  std::string Libelle(tSystemType aSystemType, bool aConcentration, bool aTest);
  // The variable becomes the group heading of aVarIdent.
  void SetGroupVar(TVarIdent aVarIdent);
  std::string GetStringValue(int aNoVal, tVarAcc aVarAcc, int aNCarCol);
  std::vector<std::string> GetStringColumn(tVarAcc aVarAcc, bool aHeader, int aNCarCol);
  std::vector<TDate> GetDatesColumn(tVarAcc aVarAcc) const;
  std::string DisplayStr(int aOptions);

  // ---- fields ----
  TVarIdent VarIdent = viNone;
  tUnitVarType VarType = tUnitVarType::vtUndef;  // unit kind
  tVarAcc VarAcc = vaNone;                       // finest period kept
  tVarMode VarMode = vmNone;                     // combination over time
  tVarMode VarModeSs = vmNone;                   // combination over the sub-arrays of one step
  tVarStore VarStore = vsGroup;
  TVarIdent VarAssoc1 = viNone;
  TVarIdent VarAssoc2 = viNone;
  TVarIdent VarAssoc3 = viNone;
  TVarIdent VarAssoc4 = viNone;
  tStoreMode fStoreMode = smNone;
  int32_t OldIndex = 0;
  double WRFactor = 0.0;    // multiplier of the coded hourly values; 0: chosen at the next tagged write
  bool UsessmWord = true;   // a stand-alone variable goes to word storage after reading
  std::string Acronym;
  std::string ShortLib;
  TTaggedObject* Parent = nullptr;         // owning object; not owned
  TVarSimulList* ParentList = nullptr;     // list that holds the variable; not owned
  bool LeftAxisSelected = false;
  bool RightAxisSelected = false;
  TDate DateDebut = kDefaultDate;
  TDate DateFin = kDefaultDate;
  int32_t NValMonth = 0;
  int32_t NValDay = 0;
  int32_t NValHor = 0;
  double ValHMin = 0.0;
  double ValHMax = 0.0;
  double ValDMin = 0.0;
  double ValDMax = 0.0;
  std::vector<double> ValMonth;        // 14 entries: months of the period 1..13, year 14
  std::vector<uint16_t> ValDayWord;
  std::vector<float> ValDaySingle;
  std::vector<uint16_t> ValHorWord;
  std::vector<float> ValHorSingle;
  int32_t fAccumNoH = 1;
  int32_t fAccumCounter = 0;

 private:
  std::array<double, 5> fOwnSlots{};
  std::vector<double> fStoredMonths;  // read with the hours, until RestoreStoredMonths
  std::optional<double> fStoredYear;
  double fReadYear = 0.0;              // the "ValYear" tag's value while the variable is read
  double* fSlotA = &fOwnSlots[0];
  double* fSlotB = &fOwnSlots[1];
  double* fSlotH = &fOwnSlots[2];
  double* fSlotD = &fOwnSlots[3];
  double* fSlotM = &fOwnSlots[4];

  // What the variable asks of its parent list (the stand-alone answers when it has none).
  bool ListPeriod(TDate& aBeg, TDate& aEnd) const;
  bool ListCounts(int32_t& aNHour, int32_t& aNDay, int32_t& aNMonth) const;
  bool ListFileVersion(TVersion& aVersion) const;
  tSystemType ListSystemType() const;
  bool ListIsConcentrating() const;
  bool ListDateSim(TDate& aDate) const;
  // The variable of that identifier in the parent list; nullptr without a list or when the list lacks it.
  TVarSimul* ListVar(TVarIdent aVarIdent) const;
  // The weight of the rebuild of longer periods from stored values (aFromHours: days from hours); nullptr when unweighted.
  TVarSimul* RebuildWeightVar(bool aFromHours) const;
  // Value by number in internal units, for the storage and rebuild steps.
  double ReadBack(int aNoVal, tVarAcc aVarAcc);
  // Counts of the period from the list, or from the dates without one.
  void CountsFromPeriod();
  // The first hour (1-based, not limited) of day aNoDay of the period.
  int FirstHourOfDay(int aNoDay) const;
  bool FlagsActive() const;
};

// The start dates of consecutive hours from aFirst (bDates[k] is aFirst plus k hours, as TDateAddHours gives it).
void FillHourDates(const TDate& aFirst, std::span<TDate> bDates);

}  // namespace tarvik
