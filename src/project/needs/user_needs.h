#pragma once
// What the user of a stand-alone, DC-grid or pumping system consumes: an electrical load (unlimited, constant,
// monthly energies, daily profiles, power probability profiles, household appliances, an hourly file) or water
// needs and pumping heads. Energies in MJ, powers in kW, water in m3; the ".LOD" file holds energies in kWh. The
// typical year is 1990 (February 28 days).
//
// NeedsHour runs once per simulated hour: it reads the stored values in place and allocates nothing; the
// probability kind draws from the calling thread's own random generator (SeedThreadRandom makes a run repeat).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "project/needs/household.h"
#include "project/needs/needs_context.h"
#include "project/needs/water_use.h"
#include "simvars/hourly_params.h"
#include "util/tags/enum_codes.h"
#include "util/text/units.h"

namespace tarvik {

class TTagList;

// Calcul bits: 0 monthly values, 1..4 hourly series, 9 household, 10 water use, 14 hourly file.
inline constexpr int kLoadBitMonthly = 0;
inline constexpr int kLoadBitHousehold = 9;
inline constexpr int kLoadBitWater = 10;
inline constexpr int kLoadBitHourlyFile = 14;

// The up to four hourly series: daily profiles (25 values: hours 0..23 in MJ, then the day's total) or power
// probability profiles (15 values: bins 1..12 in %, daily energy in MJ, total %, bin width kW).
class TUserNeedsValHoraires {
 public:
  void Clear();
  void PrepareBuffers(uint32_t aMask, bool aClear);
  void CleanBuffers(tUsesModul aUsesModul);
  // Series 1..4 (an empty one first gets 25 zeros); an empty array for other numbers.
  std::vector<double>& GetSeries(int aSerie);
  const std::vector<double>* Series(int aSerie) const;
  double ValueH(int aSerie, int aHour) const;
  double ValueD(int aSerie) const;
  void CopyInst(const TUserNeedsValHoraires& aSource) { fHourlyValues = aSource.fHourlyValues; }
  void MakeTags(TTagList& aList, bool aRead, tLoadType aLoadType, uint32_t aMask);
  void ReadBinaryFormat(TDOSStr& S, const TVersion& aVersion, uint32_t aMask, double aPasPuissance);

  std::array<std::vector<double>, 5> fHourlyValues;  // series 1..4

 private:
  std::vector<double> fNone;
};

// What the closing of the needs' dialog must know of the owner's system: its kind, its battery's nominal voltage
// (stand-alone systems) and its Calcul word, whose bit 27 (kSystemBitNoGridInjection) keeps the PV energy from the
// grid. A null word: no system.
inline constexpr int kSystemBitNoGridInjection = 27;
struct TNeedsSystemAtClose {
  tSystemType Kind = stNone;
  double VNomBatt = 0;
  uint32_t* SystemCalcul = nullptr;
};

// The bit of IsEqual for the display unit of the profiles (UnitIdCh): how the dialogs and the report show the load,
// not what the simulation draws from it.
inline constexpr uint32_t kNeedsDiffDisplayUnit = 1u << 2;

class TUserNeeds : public TObjPV {
 public:
  explicit TUserNeeds(TObjPV* aParent = nullptr, const TNeedsContext* aContext = nullptr);
  ~TUserNeeds() override;
  TUserNeeds(const TUserNeeds&) = delete;
  TUserNeeds& operator=(const TUserNeeds&) = delete;

  std::string_view ClassName() const override { return "TUserNeeds"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- Stored object ----
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  int Write(TDOSStr& stream) override;
  void CopyInst(const TObjPV& source) override;
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // The component mask from the load: a load whose data are missing becomes unlimited.
  void SetCalcul();
  // The definition made consistent before it is kept for a system: the household's modulation taken over and its
  // external channel emptied; the battery voltage of a stand-alone system; a load below 1 MJ a year, or an hourly
  // file that gives no load, becomes unlimited (then yearly, and injection into the grid allowed again); the
  // monthly values kept only where they are used (monthly kind, seasonal or monthly modulation); the hourly series
  // the modulation does not use freed (all of them for the kinds without series).
  void CloseNormalise(const TNeedsSystemAtClose& aSystem);
  // Whether a stored needs model may replace an electrical load: a load of a kind from the constant one to the
  // hourly file (unlimited needs hold nothing to take; water needs belong to pumping systems).
  bool IsElectricalLoadModel() const { return LoadType >= ltConstant && LoadType <= ltHourlyFile; }
  // The load as household appliances (other kinds as a flat external load per month).
  void LoadUtilDomJour();

  // ---- Context ----
  void SetContext(const TNeedsContext* aContext);
  // The variant and its system are reached through this narrow view, not through the parent: the variant's folder
  // builds on this one.
  const TNeedsContext* Context() const { return fContext; }
  // A load without a variant above it (a stored model edited on its own) is a normal state here, not a fault of
  // the caller: it is given the northern hemisphere without a warning.
  int Sgnlat() const { return fContext != nullptr ? fContext->SgnLat() : 1; }
  int NSeriesOfModul() const;
  bool isUserNeedsDefined() const { return LoadType != ltUnlimited; }
  // Tested on the load itself rather than on the Calcul word, which is brought up to date only when the object is
  // written: a load just given its file in the dialog must already tell.
  bool UsesHourlyFile() const { return LoadType == ltHourlyFile && HourlyLoad != nullptr; }
  // An hourly file whose largest hour asks at least 1 W on average.
  bool isValidHourlyFile() const;

  // ---- Hourly load file (HourlyLoad must exist) ----
  void SetBasePath(const std::string& aValue) { HourlyLoad->PathName = aValue; }
  void SetFileName(const std::string& aValue) { HourlyLoad->FileName = aValue; }
  const std::string& GetFilename() const { return HourlyLoad->FileName; }
  // Switching the scaling on scales the values at once; switching it off leaves them scaled.
  void SetRenormYear(bool aValue);
  bool GetRenormYear() const { return fRenormalizeYear; }
  // The target total (kWh) and its reference period: the values are scaled again while the scaling is on.
  void SetYearlySum(double aValue);
  double GetYearlySum() const { return fYearlySum; }
  void SetRenormMonth(tMonth aValue);
  tMonth GetRenormMonth() const { return fRenormMonth; }
  // Reads the hourly file again, then scales it to the target or takes its total as the target. The dialog that
  // shows the file while it is read does so through its own view (a display is no business of this layer).
  tErrorRec ReadFromFile();
  // Before the hour loop of a run: a defined load is marked as the run's image; a file whose values are not kept
  // in the object is read again (and scaled again). The run works on its own copy of the needs, so nothing here
  // touches the variant's object.
  tErrorRec SimulInitialisations();

  // ---- Hourly load model ----
  int SeriesOfDate(const TDate& aDate) const;
  double NeedsHour(const TDate& aDate) const;
  double NeedsDay(const TDate& aDate, tUnitIdent aUnits = uiMJ_d) const;
  double NeedsMonth(const TDate& aDate, tUnitIdent aUnits = uiMJ_d) const;
  double NeedsMonthI(int aNoMois) const;
  double NeedsYear() const;
  double NeedsDayAff(int aNoVAff) const;
  // Smallest, largest and mean of the daily energies of the first days of the twelve months, in aUnits. Only
  // option 0 is built (a monthly load takes any): another answers 0 with a developer warning.
  double NeedsDMin(int aOption, tUnitIdent aUnits = uiMJ_d) const;
  double NeedsDMax(int aOption, tUnitIdent aUnits = uiMJ_d) const;
  double NeedsDMoy(int aOption, tUnitIdent aUnits = uiMJ_d) const;
  // The unit number of the monthly values for a unit number of the hourly ones: itself for constant and monthly
  // loads; for daily profiles and probability loads 12 for unit 4, else 22; 22 for the other kinds.
  uint8_t NoUnitMens(uint8_t aNoUnit) const;
  double NeedsBetween(int aTypeV, const TDate& aDateDeb, const TDate& aDateFin) const;
  double PLoadMax() const;
  double PLoadMin(int aHourMin, int aHourMax) const;
  double PLoadAver() const { return NeedsYear() / 31536; }
  double ILoadMax(double aVNomBatt) const { return aVNomBatt > 0.1 ? PLoadMax() * 1000 / aVNomBatt : 0.0; }
  void RenormJour(int aMois, double aValeurJ);
  void RenormProb(int aNoVal, int aNoVFixe);
  double MoyenneProb(int aNoVal) const;
  void CalculSommes();
  double NightRatio() const;
  double ValHeadH(const TDate& aDate) const { return WaterUse ? WaterUse->HeadValJour(aDate) : 0.0; }
  void RenormHourlyFile();

  // ---- Descriptions (needs_texts.cpp) ----
  std::string LoadTypeDescrStr() const;
  std::string ShortTitleStr() const;
  std::string FullTitleStr() const;
  std::string UsesModulDescrStr() const;
  // 1 working days, 2 week-end days (with their count); empty otherwise.
  std::string PeriodeStr(int aMode) const;
  // One-line summary. Bits: 0 "User's needs :" first (not for unlimited and constant loads); for the kinds
  // monthly to hourly file, 1 appends the yearly energy, 2 the daily average, 3 only the daily average, 4 only the
  // yearly energy.
  std::string TitreStr(int aOpt) const;
  // Developer description: bit 0 the kind, modulation and settings; bit 4 the household's first period.
  std::string DisplayStr(int aOptions) const;

  // ---- Checks ----
  bool IsValidUserneeds() const;
  tErrorRec VerifWaterUse(int32_t aOptions, TErrorCode aErrCodeBeg) const;

  // ---- Fields ----
  tLoadType LoadType = ltUnlimited;
  tUsesModul UsesModul = umYearly;
  tUnitIdent UnitIdCh = uikWh;
  uint8_t NJourSem = 5;
  double ChargeCte = 0;
  double PasPuissance = 0.1;
  uint8_t NValHoraire = 1;
  std::vector<double> ValMens;  // 12 months and the year, MJ
  TUserNeedsValHoraires ValHoraire;
  std::unique_ptr<THouseHoldUses> HouseHoldUses;
  std::unique_ptr<TWaterUse> WaterUse;
  std::unique_ptr<THourlyParams> HourlyLoad;
  bool fRenormalizeYear = false;
  double fYearlySum = 1.0;
  tMonth fRenormMonth = moYear;
  double VNomBattLoad = 12.0;
  int NoMois = 1;
  int NoValAff = 0;
  std::array<int, 5> NoMoisPlot{0, 1, 4, 7, 10};
  double SumValHor = 0, MaxValHor = 0, MaxValMens = 0;
  double MaxValJour = 0;  // held for the dialogs
  uint8_t NPPlot = 0;     // points per curve of the profile plot (12 or 24), set by the plot
  uint8_t NCPlot = 0;     // curves of the profile plot (1, 2 or 4), set by the plot
  // The household block keeps no modification or result state of its own, so the simulation and saving states of
  // the base object are those of the whole load.

 private:
  double ProbabilityDraw(int aSerie) const;
  double DailyOfSeries(int aSerie) const;
  // The daily energies of the first days of the twelve months (false, with a developer warning, for an option not
  // built).
  bool FirstDaysOfMonths(int aOption, tUnitIdent aUnits, const char* aOperation, const char* aText,
                         std::array<double, 12>& aDays) const;
  const TNeedsContext* fContext = nullptr;
};

bool RegisterUserNeedsClass();

}  // namespace tarvik
