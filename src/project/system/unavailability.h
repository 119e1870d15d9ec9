#pragma once
// Grid outages of a weak grid (TUnavailability, kind pvUnavail, owned by the grid storage): for every hour of the
// generic year 1990 whether the grid is there. The outages are drawn at random from a few parameters (with a
// stored seed, so a draw is reproducible) or read from an hourly parameters file; they are held both as a list of
// periods and as an hourly variable (viGrdUnav: 1 available, 0 not), and can be written as a CSV file in the
// standard hourly-parameters format.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "simvars/hourly_params.h"
#include "simvars/var_simul.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

// One outage: the hours DateBeg .. DateBeg + (Duration - 1) h, both included.
struct TUnavPeriod {
  TDate DateBeg{0, 0, 0, 0, 0, 0};
  int32_t Duration = 0;
  double Ratio = 0.0;  // value of the first hour when rebuilt from hourly values; 0 for drawn periods

  void Init();
  TDate DateEnd() const;
  std::string DisplayStr() const;
};

class TUnavailability : public TObjPV {
 public:
  explicit TUnavailability(TObjPV* aParentObj = nullptr);
  ~TUnavailability() override;

  std::string_view ClassName() const override { return "TUnavailability"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  void SetTagList(int aOptions) override;
  // The body, read alone or within the object that holds it (a grid storage's weak grid): the stored hours become
  // its periods and its draw's parameters the ones the dialog compares with.
  tErrorRec ReadBody(TDOSStr& S) override;
  int Write(TDOSStr& S) override;
  void CopyInst(const TObjPV& ObjSource) override;
  uint32_t IsEqual(const TObjPV& aRefObjPV, uint32_t CalculMask = 0xFFFFFFFFu,
                   bool CompareComment = true) const override;

  bool ParamsChanged() const;
  // The variant of the owner (the grid storage or the system holding the outages), or null.
  TObjPV* VCalcul() const;
  // Whether the grid is available at that hour (any year: taken in the year of the hourly values).
  bool AvailValue(const TDate& aDate) const;
  // More than 10 and at most 8750 available hours.
  bool IsValidHourlyVal() const;
  TUnavPeriod GetPeriod(int aNoPeriod) const;
  void SetPeriod(int aNoPeriod, const TUnavPeriod& aPeriod);
  int PeriodCount() const { return static_cast<int>(Periods.size()); }
  // aNoMonth < 0: sum of the periods' durations; 0: hours at 0 over the year; 1..12: in that month.
  int NHoursUnavail(int aNoMonth) const;
  double NHoursUnavAver() const;
  int NHoursUnavMin() const;
  int NHoursUnavMax() const;
  bool isEqualHourlyVal(const TVarSimul* aHourlyVal) const;
  int OverlappingPeriod(const TUnavPeriod& aPeriod) const;
  std::string CheckOverlappings() const;
  void SetRandomPeriods();
  void SortPeriods();
  void TransferPeriodsToVarsimul();
  void TransferVarsimulToPeriods();
  tErrorRec WriteToCSVFile(const std::string& aFileName);
  tErrorRec VerifUnavail(tErrOptions aOptions, tUnavDefMode aDefModeAff) const;
  std::string DisplayStr(int aOptions) const;
  // The hourly values: their count (0 when none) and value aNoH (1-based; 1 available, 0 not).
  int NHourValues() const;
  double HourValue(int aNoH) const;

  tUnavDefMode DefMode = udNone;
  double TimeFraction = 0;
  int32_t NbPeriods = 0;
  int32_t MinDuration = 1;
  int32_t MaxDuration = 20;
  int32_t RandomInit = 1;
  std::vector<TUnavPeriod> Periods;
  std::unique_ptr<TVarSimul> HourlyVal;
  std::unique_ptr<THourlyParams> HourlyParams;
  double TimeFractionA = 0;
  int32_t NbPeriodsA = 0, MinDurationA = 1, MaxDurationA = 20;

 private:
  // Hour number (1-based) of a date taken in the year of the hourly values.
  int HourIndex(const TDate& aDate) const;
};

bool RegisterUnavailabilityClass();

}  // namespace tarvik
