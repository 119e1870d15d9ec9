#pragma once
// Household consumption: one typical day of appliance use (THouseAppliances: ten fixed channels, each a number of
// appliances, a power and the hours it runs) and the household over the year (THouseHoldUses: one such day per
// period, year, season or month; inside a period a day is a working day, or a week-end day when only stand-by
// consumers may run). Energies of appliances in Wh, of the household in MJ (1 Wh = 0.0036 MJ).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/objects/obj_pv.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tagged_object.h"
#include "util/text/date_type.h"

namespace tarvik {

class TDOSStr;
class THouseHoldUses;
struct TReportBlockContent;
class TTagList;

inline constexpr int kNAppChannels = 10;
inline constexpr int kChannelStandBy = 9;
inline constexpr int kChannelExternal = 10;
inline constexpr uint32_t kAllHours = 0xFFFFFF;

// Not a TTaggedObject: the stored form is one tag list per used channel (fSetTagList) closed by "End Appliances",
// always inside its household's block, so the one-list Read/Write of a tagged object would miss the files' form.
class THouseAppliances {
 public:
  explicit THouseAppliances(THouseHoldUses* aParent = nullptr);
  ~THouseAppliances();
  THouseAppliances(const THouseAppliances&) = delete;
  THouseAppliances& operator=(const THouseAppliances&) = delete;

  // Channel 1..10: nothing used, 2 hour masks, no power (name and entered hours kept). Outside 1..10: nothing.
  void ClearAppl(int aNoAppl);
  // Names, channels cleared; option bit 0: the default masks of channels 4, 5 and 9 and the 1 W stand-by.
  void InitInst(int aOptions);
  // Default hour windows of channel aNoCan (0: all), from aHours[1..10] when given.
  void SetHourDefault(int aNoCan, const double* aHours = nullptr);
  // Hours of use of a channel within aHBeg..aHEnd (the mask count is limited to 1..4 and kept).
  double NHeDayCan(int aNoCan, int aHBeg, int aHEnd) const;
  double EnerDayCan(int aNoCan, int aHBeg, int aHEnd, double aNHour = 0) const;
  double EnerDayTot(int aHBeg, int aHEnd) const;
  double EnerDayTotMJ(int aHBeg, int aHEnd) const { return EnerDayTot(aHBeg, aHEnd) * 0.0036; }
  double EnerStandBy_WE_Day();
  double EnerDayAver();
  double PowerDayMax();
  double PowerDayAver() const { return EnerDayTot(0, 23) / 24; }
  int NAppDefined(int aOption) const;
  // A flat external load of a daily energy (MJ) on channel 10.
  void SetValeurJour(double aEJourMJ);
  tErrorRec VerifAppliances(int aOptions);
  void CopyInst(const THouseAppliances* aSource);
  uint32_t IsEqual(const THouseAppliances* aOther) const;
  // The tag list (made anew at NSPIndent) of channel aNoApp's block: its header "HouseAppliance, NoApp" bound to
  // NoAppRW, "NApp", "AppName", "NValperHour", its NValperHour masks "HoursDefined" and "AppPower", closed by
  // "End HouseAppliance no " and the channel.
  void fSetTagList(int aNoApp, int aOptions);
  // Channel blocks at aIndent, then "NJourW_E" and "End Appliances"; nothing when no channel is used.
  int Write(TDOSStr& S, int aIndent);
  // Blocks up to "End Appliances"; channel 10 is switched off afterwards.
  tErrorRec Read(TDOSStr& S);
  // The older binary form (eight channels).
  tErrorRec ReadLegacy(TDOSStr& S);
  std::string DisplayStr(int aOptions);

  THouseHoldUses* Parent = nullptr;
  int16_t NoAppRW = 0;    // the channel of the block being written
  int32_t NSPIndent = 0;  // indentation of the blocks
  std::unique_ptr<TTagList> TagList;
  std::array<std::string, kNAppChannels + 1> AppName;
  std::array<int16_t, kNAppChannels + 1> NApp{};
  std::array<double, kNAppChannels + 1> NHeDay{};
  std::array<int16_t, kNAppChannels + 1> NValPerHour{};
  std::array<std::array<int32_t, 5>, kNAppChannels + 1> HoursDefined{};
  std::array<double, kNAppChannels + 1> AppPower{};
  int16_t NWorkingDays = 7;
};

// Its modification word holds the warning and fatal-error state of the last check of one of its day profiles.
// The bit of the household uses' modification word that says they are not yet defined.
inline constexpr int kHouseUsesNotDefinedBit = 8;

class THouseHoldUses : public TModifObjPV {
 public:
  THouseHoldUses();
  std::string_view ClassName() const override { return "THouseHoldUses"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<THouseHoldUses>(); }

  // Periods of the modulation: 0, 1, 4, 12 or 2 (weekly).
  int NHouseAppls() const;
  // Period of a date: 1 for the year, the season for the hemisphere, the month; 0 for weekly and no modulation
  // (no day profile: those dates have no load).
  int PeriodOf(const TDate& aDate) const;
  bool isWeekEnd(const TDate& aDate);
  double ValeurH(const TDate& aDate, bool aForceLoad);
  double ValeurJ(const TDate& aDate, bool aForceLoad);
  double StandbyDayValue(const TDate& aDate);
  double ValeurM(const TDate& aDate);
  double ValeurAn(bool aExacte);
  double LoadBetween(TDate aDate1, const TDate& aDate2, bool aForceLoad);
  void ClearExtAppliances();
  // Another period kind, the sets following: from seasons to months each month takes its season's set, from months
  // to seasons each season the set of its first month (summer from June in the north, from December in the south);
  // to or from the year nothing is copied (the year is set 1).
  void ChangeModul(tUsesModul aNew);
  tErrorRec VerifHouseHoldUses(int aOptions, TErrorCode aErrCodeBeg);
  void CopyInst(const THouseHoldUses* aSource);
  uint32_t IsEqual(const THouseHoldUses* aOther) const;
  // "UsesModul" (the last tag to read), closed by "End of HouseHoldUses".
  void SetTagList(int aOptions) override;
  tErrorRec Read(TDOSStr& S) override;
  int Write(TDOSStr& S) override;
  tErrorRec ReadLegacy(TDOSStr& S);
  // Developer text: the object's line, then each period's appliances (bits 0..12 select periods when any is set;
  // bit 16 shows the external channel 10 only).
  std::string DisplayStr(int aOptions);
  // The report pages into aParentBlock (nothing without one): the appliances table of each period (one for the
  // year, one per season, or six of two months each), then the hourly distribution of the day (needs_plot_data.cpp,
  // beside the tables and plots it is made of).
  void Print(TReportBlockContent* aParentBlock) const;

  // The hemisphere of the owner's site (+1 north, -1 south). A value the owner sets (the user needs from their
  // variant, the stand-alone pre-sizing from its site) rather than a look-up through the owner: the owners live in
  // the layers above, and the hourly load reads it every hour from the simulation's workers. Without an owner the
  // seasons are the northern ones. So there is no parent to be missing or of a kind unknown, and no developer
  // warning for either: an object no owner set answers +1, as the look-up would after such a warning.
  int SgnLat = 1;
  tUsesModul UsesModul = umYearly;
  std::array<std::unique_ptr<THouseAppliances>, 13> HouseAppls;  // periods 1..12
};

// Season (1 summer .. 4 spring) of a month for a hemisphere sign.
int NeedsSeasonOfMonth(int aMonth, int aSgnLat);
// Days of month m (February 28), 365 for 13.
int NeedsMonthDays(int aMonth);

}  // namespace tarvik
