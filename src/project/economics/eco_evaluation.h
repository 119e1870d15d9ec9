#pragma once
// The economic evaluation of a variant: investment and operating cost items, financing (own funds, subsidies,
// loans), rates, tariffs with their peak hours, seasons and hourly series, and the yearly financial model built on
// the hourly results of a simulation (income, costs, loans, depreciation, taxes, LCOE, NPV, IRR, payback, ROI).
//
// The evaluation reads its variant only through TEcoSimulSource, so that the model can be tested on a few hand-made
// hours and the variant adapter (eco_variant_source.h) stays the one place that knows the variant.
//
// Stored form: the variant's "EconomicEval=TEcoEvaluation" block up to "End of TEcoEvaluation" (FromBlock,
// ToBlock). Lines of the block that this reader does not know are logged, kept and written back: a variant
// written by a newer version keeps that version's data when this one saves it again.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/objects/obj_pv.h"
#include "simvars/var_ident.h"
#include "util/core/error_rec.h"
#include "util/core/version_number.h"
#include "util/tags/enum_codes.h"
#include "util/tags/opaque_block.h"
#include "util/tags/tagged_object.h"
#include "util/text/date_type.h"
#include "util/text/enum_info.h"
#include "util/text/units.h"

namespace tarvik {

inline constexpr int kEcoMaxYears = 50;
// The largest amount an evaluation holds (a price, own funds, a loan): beyond the cost of any plant in any
// currency, and small enough for its texts to be written in full.
inline constexpr double kEcoMaxAmount = 1e15;
// The lowest discount rate an evaluation takes, a fraction a year (the file's reader and the dialog alike): at -1
// the discounting divides by zero, and closer to it a year's flow weighs (1 + rate)^-n, 1e25 times as much after
// 25 years at -0.9, an NPV no system has.
inline constexpr double kEcoDiscountRateMin = -0.5;
// The largest tariff, in currency units a kWh (or a cubic metre of water).
inline constexpr double kEcoMaxTariff = 1e6;

class TEcoEvaluation;
class TPricingSingleton;
class TVarSimul;

// What the evaluation reads of its variant's simulation. Hourly values are given in the asked unit, with the date
// of each hour, and add up to the year value of the variable (one source for the quantities and the income priced
// hour by hour); year values are whole-year totals.
class TEcoSimulSource {
 public:
  virtual ~TEcoSimulSource() = default;
  virtual tSystemType SystemType() const = 0;
  // False when the variable is missing or holds no hourly values.
  virtual bool HourlyValues(TVarIdent aVar, tUnitIdent aUnit, std::vector<double>& bValues,
                            std::vector<TDate>& bDates) const = 0;
  virtual double YearValue(TVarIdent aVar, tUnitIdent aUnit) const = 0;
  // A grid system with its self-consumption option and a load, or a stand-alone system that sells no energy.
  virtual bool UsesSelfConsumption() const = 0;
  // The user needs describe a self-consumption load.
  virtual bool SelfConsumptionDefined() const = 0;
  // The user needs of a grid system are unlimited (everything is injected).
  virtual bool UnlimitedLoad() const = 0;
  // The yearly losses of performance ratio of the ageing results (fraction, year 1 first); empty when the
  // variant has no ageing results, which leaves production unchanged.
  virtual std::vector<double> PRYearlyLosses() const { return {}; }
  // Litres of fuel per kWh of the back-up generator at nominal power; 0 without a generator.
  virtual double FuelLitresPerKWh() const { return 0.0; }
  // The site lies in North America (daylight-saving dates of the new evaluation).
  virtual bool NorthAmerica() const { return false; }
  // Battery lifetime of the system in years; 0 without a battery.
  virtual double BatteryLifeTime() const { return 0.0; }
  // Version of the variant's file (read) or of the program (written).
  virtual TVersion FileVersion() const = 0;
  // Quantity of a component in the variant: modules and inverters of sub-array aNoSubArray (0: the whole array),
  // batteries (the pack's kWh for the universal battery), controllers, generator, pumps; 0 without one.
  virtual double ComponentQuantity(tInvestmentCostIdent, int /*aNoSubArray*/) const { return 0.0; }
  virtual int NSubArrays() const { return 1; }
  // Different PV module (inverter) types among the sub-arrays.
  virtual int NModuleTypes() const { return 1; }
  virtual int NInverterTypes() const { return 1; }
  virtual bool SubArrayHasInverter(int /*aNoSubArray*/) const { return true; }
  // The commercial model of sub-array aNoSubArray's module (inverter); empty when unknown.
  virtual std::string ModuleModel(int /*aNoSubArray*/) const { return {}; }
  virtual std::string InverterModel(int /*aNoSubArray*/) const { return {}; }

  // ---- what the cost lists and the checks read of the variant ----
  virtual bool UsesBattery() const { return false; }
  virtual bool UsesBackUp() const { return false; }
  virtual bool HasTracking() const { return false; }
  // The trackers of the variant's scene (its tracker tables); 0 without a scene of trackers.
  virtual int NTrackers() const { return 0; }
  // The object file name of the component an investment identifier prices (modules and inverters of sub-array
  // aNoSubArray, the battery, the controllers, the generator, the pump); empty when the variant has none.
  virtual std::string ComponentFileName(tInvestmentCostIdent, int /*aNoSubArray*/) const { return {}; }
  // Sub-arrays aA and aB carry the same PV module (inverter) file; inverters only in grid-connected systems.
  virtual bool SameModule(int aA, int aB) const { return aA == aB; }
  virtual bool SameInverter(int aA, int aB) const { return aA == aB; }
  // The state of a result variable and, when hourly, the number of its hourly values.
  enum class tVarState : uint8_t { NoResults, Missing, NotHourly, Hourly };
  virtual tVarState ResultVarState(TVarIdent /*aVar*/, int& bNHourly) const {
    bNHourly = 0;
    return tVarState::NoResults;
  }
  // The variant has an ageing tool; the last year its results reach (0 without results).
  virtual bool HasAgingTool() const { return false; }
  virtual int AgingLastYear() const { return static_cast<int>(PRYearlyLosses().size()); }
};

// The items of the evaluation's lists are tagged objects: the evaluation's block writes and reads them through the
// common list of embedded objects. Each writes its tags two spaces deeper than its numbered line and, as stored
// files hold them, no end line of its own: reading takes its lines up to the next one at its numbered line's depth.
class TInvestmentCost : public TTaggedObject {
 public:
  TInvestmentCost(const TEcoEvaluation* aEcoEvaluation, tInvestmentCostIdent aIdent,
                  tDepreciationTypeIdent aDepreciationType, bool aComponent, std::string aName);
  std::string_view ClassName() const override { return "TInvestmentCost"; }
  tErrorRec Read(TDOSStr& S) override;
  int Write(TDOSStr& S) override;
  void CopyInst(const TInvestmentCost* aSource);
  uint32_t IsEqual(const TInvestmentCost* aRef) const;
  // Amount of the item; with aDepreciableOnly, its depreciable base (amount less residual value, not below 0).
  double Total(bool aDepreciableOnly) const;
  // Value of this item alone (not its sub-items).
  double OwnValue() const;
  // The depreciation kind as the user reads it ("DeprecLinear", "DeprecDeclining"); empty without depreciation.
  std::string DepreciationTypeString() const;

  const TEcoEvaluation* EcoEvaluation = nullptr;
  tInvestmentCostIdent CostIdent = invNone;
  tCostCredit CostCredit = incCost;
  tCostValueType ValueType = valAmount;
  tDepreciationTypeIdent DepreciationType = deNone;
  double ResidualValue = 0.0;
  int32_t DepreciationDuration = 0;
  double RedDeprecCoeff = 1.0;
  std::string Name;
  bool IsComponent = false;
  int32_t SubFieldNb = 1;
  double Quantity = 0.0;
  double UnitPrice = 0.0;
  double PercentageRate = 0.0;
  double PercentageBase = 0.0;
  std::vector<std::unique_ptr<TInvestmentCost>> Subcosts;
  bool LegacyDepreciable = false;
  // The first problem of the last Read (its own fields and its sub-items'), which the evaluation reports.
  tErrorRec ReadResult;
};

class TOperatingCost : public TTaggedObject {
 public:
  TOperatingCost(const TEcoEvaluation* aEcoEvaluation, tOperatingCostIdent aIdent, std::string aName);
  std::string_view ClassName() const override { return "TOperatingCost"; }
  tErrorRec Read(TDOSStr& S) override;
  int Write(TDOSStr& S) override;
  void CopyInst(const TOperatingCost* aSource);
  uint32_t IsEqual(const TOperatingCost* aRef) const;
  double Total() const;

  const TEcoEvaluation* EcoEvaluation = nullptr;
  tOperatingCostIdent CostIdent = opeNone;
  std::string Name;
  double Price = 0.0;
  tCostCredit CostCredit = incCost;
  std::vector<std::unique_ptr<TOperatingCost>> Subcosts;
  tErrorRec ReadResult;
};

class TLoan : public TTaggedObject {
 public:
  TLoan(tLoanTypeIdent aLoanType = ltNone, double aAmount = 0.0, int32_t aDuration = 0, double aRate = 0.0)
      : LoanType(aLoanType), Amount(aAmount), Duration(aDuration), Rate(aRate) {}
  std::string_view ClassName() const override { return "TLoan"; }
  tErrorRec Read(TDOSStr& S) override;
  int Write(TDOSStr& S) override;
  void CopyInst(const TLoan* aSource);
  uint32_t IsEqual(const TLoan* aRef) const;
  // The loan kind as the user reads it ("FixedAnnuityLoan", "FixedAmortizationLoan", "InFineLoan"); empty for none.
  std::string Description() const;
  // Payment, principal and interest of year n (0 outside 1..Duration).
  double Annuity(int n) const;
  double Redemption(int n) const;

  tLoanTypeIdent LoanType = ltNone;
  double Amount = 0.0;
  int32_t Duration = 0;
  double Rate = 0.0;
  tErrorRec ReadResult;
};

// Sums over the hours of the simulation that do not depend on the project year: each year's income is the sum
// times that year's production and tariff factors. Filled hour by hour once per CalculateIncome.
struct TEcoHourlySums {
  double Sale = 0.0;    // sum of q x tariff of the sale (currency)
  double Saving = 0.0;  // sum of d x consumption tariff (currency)
  bool SaleDefined = false;
  bool SavingDefined = false;
};

// The values the end of a simulation run stores in the variant's result variables.
struct TEcoRunResults {
  double TotInstCost = 0.0;
  double ModuleCost = 0.0;
  double InverterCost = 0.0;
  double BatteryCost = 0.0;
  double OwnFunds = 0.0;
  double TotLoan = 0.0;
  double AvgOpCost = 0.0;
  double Lcoe = 0.0;
  double Npv = 0.0;
  double Irr = 0.0;
  double Payback = 0.0;
  double Roi = 0.0;
};

// One year of the undiscounted cash-flow table (year 0: the own funds invested).
struct TEcoYearRow {
  int Year = 0;
  double Energy = 0.0;    // kWh of the LCOE, production factor applied
  double Water = 0.0;     // m3 pumped (pumping systems; no ageing applies to water)
  double Income = 0.0;    // sale and self-consumption saving
  double Costs = 0.0;     // operating costs, profit tax and dividends
  double Loan = 0.0;      // loan payments
  double CashFlow = 0.0;  // income - costs - loan
  double Cumulative = 0.0;
};

// A tagged object so that it stands as the parent of the items its lists create on reading; a new one carries the
// modification state of a new object, and writing it records it as saved.
class TEcoEvaluation : public TModifObjPV {
 public:
  // aSource: the variant's view (may be null); the defaults follow its system kind and site.
  // aCurrency empty: the current currency of the program's currency list ("EUR" while none is loaded).
  explicit TEcoEvaluation(const TEcoSimulSource* aSource = nullptr, std::string aCurrency = {});
  TEcoEvaluation(const TEcoEvaluation&) = delete;
  TEcoEvaluation& operator=(const TEcoEvaluation&) = delete;

  // ---- stored form ----
  // Reads the block (header "EconomicEval=TEcoEvaluation" first) written by a variant of version aVersion.
  // Never throws; an error names the line of the block.
  tErrorRec FromBlock(const TOpaqueBlock& aBlock, const TVersion& aVersion);
  // Reads the flat record of versions before 6.7.8 (the block closed by "End of TEvalEconomique", the form the
  // variant's reader also gives the binary record of untagged files) and converts it into cost items, tariffs and
  // settings. A record that cannot be read converts nothing.
  tErrorRec ReadLegacy(const TOpaqueBlock& aBlock);
  // The block at the header's indentation aIndent, with the lines it could not read kept; the evaluation is then
  // recorded as saved.
  TOpaqueBlock ToBlock(int aIndent, bool aPumping);
  void CopyInst(const TEcoEvaluation* aSource);
  // Every figure of the stored form (settings, tariffs, loans, cost items) brought to the decimals the block
  // writes it with, so that what is computed before a save is what the file gives back after it.
  void KeepStoredDecimals();
  // The evaluation in another currency: every amount (own funds, subsidies, fuel price, loans, item prices,
  // percentage bases and residual values, tariffs, connection charge, the hourly tariff series in their stored
  // blocks) times aChangeFactor; rates and quantities are left.
  void ChangeCurrency(const std::string& aCurrencyCode, double aChangeFactor);
  // An imported hourly tariff (sale or self-consumed energy) taken as the series: its stored block written from it
  // and its values read back from that block, so that they are what the variant will hold once saved and read.
  void SetTariffSeries(bool aConsumption, const TVarSimul& aSeries);
  // The series a new evaluation holds: no price in any hour of 1990 (averaged, in prices a kWh, as reals), its
  // block written like any other.
  void SetEmptyTariffSeries(bool aConsumption);
  uint32_t IsEqual(const TEcoEvaluation* aRef) const;
  // A cost template (".inv" for the investment list, ".ope" for the operating one): the list with its items and
  // sub-items as tagged text ("InvestmentCosts=n InvestmentCost", each item numbered with its tags and "EndTags",
  // "End of List InvestmentCosts", then "EndTags"; an empty list writes "EndTags" alone).
  std::string CostTemplateText(bool aInvestment) const;
  // Replaces the list by a template's items. A text that holds another list, or an item that does not read,
  // changes nothing and is the error.
  tErrorRec ReadCostTemplate(const std::string& aText, bool aInvestment);

  // ---- yearly income (hour by hour) ----
  void CalculateIncome(int aNYears);
  // Hour type (1 peak, 2 off-peak) of an hour of the results.
  uint8_t TariffHourType(const TDate& aDate, bool aConsumption) const;
  double UsefulEnergy(tUnitIdent aUnit) const;
  double ExcessEnergy(tUnitIdent aUnit) const;
  double VolumePumped(tUnitIdent aUnit) const;
  double FuelCost() const;
  // The back-up generator's energy of the run brought to a year of 8760 hours (kWh a year), since a run may cover
  // part of a year: the run's energy times 8760 over its simulated hours. None without the back-up option or
  // without simulated hours.
  std::optional<double> BackUpEnergyOfAYear() const;
  // Production factor of year n (ageing), as the income and the LCOE apply it.
  double ProductionFactor(int n, const std::vector<double>& aLosses) const;
  // The project year the ageing results allow: n, held at their last year beyond them (ageing option only).
  int AgeingLimitedYear(int n, const std::vector<double>& aLosses) const;

  // ---- financial model ----
  double TotalInstallCost() const;
  double TotalDepreciable() const;
  double TotalResidualValue() const;
  bool HasDepreciableAssets() const;
  double InvestmentCostAmount(tInvestmentCostIdent aIdent) const;
  double TotalLoan() const;
  double TotalFinancing() const { return OwnFunds + Subsidies + TotalLoan(); }
  double YearlyOperatingCost(int n) const;
  double YearlyAvgOperatingCosts() const;
  double LoanAnnuityAmount(int n) const;
  double RedemptionAmount(int n) const;
  double LoanInterestAmount(int n) const;
  double TotalAnnuities() const;
  double YearlyTotalCost(int n) const;
  double YearlyAvgTotalCosts() const;
  double Depreciation(int n) const;
  double YearlyBalance(int n) const;
  double TaxableAmount(int n) const;
  double ProfitTax(int n) const;
  double AfterTaxProfit(int n) const;
  double Dividend(int n) const;
  double TotalDividendPaid();
  // Energy e_n of the LCOE (kWh, before the production factor).
  double LcoeYearlyEnergy() const;
  double Lcoe() const;
  double NPV() const;
  // Internal rate of return in percent, by a scan of the discount rate in steps of 0.0001 from 0: upward when the
  // undiscounted flows gain (the rate may lie below the discount rate of a project that loses at it), downward when
  // they lose; 0 when no sign change of the NPV was met within the scan (up to 200 %, or down to just above
  // -100 %).
  double IRR() const;
  // Where the return lies against the scan: 1 when the NPV is still positive at 200 %, -1 when no rate down to
  // -100 % turns the loss into a gain (there is no rate of return), else 0.
  int IRRBeyondRange() const;
  // The rate as shown: its figure, "> 200" above the scan, so that a large gain does not read as no return, or the
  // word that there is none (without the percent unit then, HasIRR false), so that no return does not read as 0 %.
  std::string IRRText(int aDecimals) const;
  bool HasIRR() const { return IRRBeyondRange() >= 0; }
  // The cost of a unit of water pumped as shown: three significant digits, however small.
  std::string WaterCostText(tUnitIdent aUnit) const;
  double PaybackPeriod();
  double ROI() const;
  double WaterCost(tUnitIdent aUnit) const;
  // Self-consumption saving counted by NPV and payback for year n.
  double SavingCounted(int n) const;

  // Years 0 to the project life; the income must have been computed.
  std::vector<TEcoYearRow> CashFlowTable() const;

  // ---- cost identifiers and cost lists ----
  // The identifiers the variant's system offers: top-level items, and the sub-items under a parent.
  std::vector<tInvestmentCostIdent> InvestmentCostIdents() const;
  std::vector<tInvestmentCostIdent> InvestmentSubcostIdents(tInvestmentCostIdent aParentCostIdent) const;
  std::vector<tOperatingCostIdent> OperatingCostIdents() const;
  std::vector<tOperatingCostIdent> OperatingSubcostIdents(tOperatingCostIdent aParentCostIdent) const;
  // Text keys of the identifiers (empty for none; an investment key needs the variant's system).
  std::string InvestmentCostKey(tInvestmentCostIdent aIdent) const;
  static std::string OperatingCostKey(tOperatingCostIdent aIdent);
  // A name the user typed stays; a name that is the key's text in any language is shown in the current one.
  std::string InvestmentCostName(tInvestmentCostIdent aIdent, const std::string& aCurrentName) const;
  std::string OperatingCostName(tOperatingCostIdent aIdent, const std::string& aCurrentName) const;
  // Sets up a new investment item from its identifier: component flag, quantity, depreciation, name, credit,
  // value type, unit price.
  void InitCostItem(TInvestmentCost& bItem) const;
  // Quantity of a component in the variant (aNoSubArray 0: the whole array).
  double ComponentQuantity(tInvestmentCostIdent aIdent, int aNoSubArray) const;
  // Quantity of the support line under the modules: the modules, or the trackers of a scene of trackers.
  double SupportQuantity() const;
  // The price list's unit price of the component for its quantity, in the evaluation's currency.
  double ComponentPrice(tInvestmentCostIdent aIdent, int aSubfieldNb) const;
  // The component items rebuilt from the variant (previous prices, names and depreciation kept by matching);
  // every other item kept in its order.
  void UpdateInvestmentCostList();
  // Fuel and battery provisions removed when no longer used, and the missing inverter, fuel and battery items
  // added.
  void UpdateOperatingCostList();
  double GetInvestmentCostUnitPrice(tInvestmentCostIdent aCostIdent) const;
  void SetInvestmentCostUnitPrice(tInvestmentCostIdent aCostIdent, double aUnitPrice);
  void SetComponentPrice(tInvestmentCostIdent aIdent, double aPrice, int aSubfieldNb);

  // ---- checks, default lists and replacement provisions ----
  // The first problem that keeps the evaluation from being computed or shown (code 0 when none). A field outside
  // its range comes first (InputRangeError, named by its caption).
  tErrorRec VerifyEvaluation();
  // Whether the indicators (LCOE, NPV, IRR, payback, ROI) mean anything after that check: not without any
  // investment, nor while the financing does not cover it (the LCOE and the NPV would leave the installation out),
  // nor after an error; a warning such as a system never paid back leaves them shown.
  static bool IndicatorsMeaningful(const tErrorRec& aCheck);
  // The first field outside the range the dialog's edits keep, or beyond any sound amount (a file edited by hand,
  // another program's), named by its stored tag with its value and range: efGEN_ValueOutOfRangeRead; empty when
  // every field is in range. Rates and fractions are checked as stored (0.05 for 5 %). aCaptions names the field
  // as the dialog's captions do ("Discount rate", "Loan 1: interest rate"), for the user who types it there.
  tErrorRec InputRangeError(bool aCaptions = false) const;
  bool LoansValid() const;
  void InitInvestmentCostList();
  void InitOperatingCostList();
  // The yearly provision for replacing inverters, pumps or batteries: their investment over their lifetime.
  double ReplacementProvision(tOperatingCostIdent aOpCostIdent) const;
  void UpdateReplacementProvisions();

  // The financing after the installation cost changed from aOldTotal by more than one currency unit: a financing
  // that matched the old total is scaled to the new one (own funds, subsidies, every loan); with aReplaceUnmatched
  // any other is replaced by own funds of the new total (none when it is 0 or less). Whether it changed.
  bool FinancingFollowsInstallCost(double aOldTotal, bool aReplaceUnmatched);
  // The figures every view of the evaluation shows (the dialog, the report, the command line): the replacement
  // provisions from their components' investment and lifetimes, then the income over the project life.
  void UpdateResults();

  // ---- end of a simulation run ----
  // The cost lists brought in line with the variant, the financing following a changed total, the income over the
  // project life, then the values stored as results.
  TEcoRunResults EndOfRunUpdate();

  // ---- fields ----
  const TEcoSimulSource* Source = nullptr;  // not owned
  // The component prices (not owned); null: the calling thread's price list. A new evaluation keeps null rather
  // than its creating thread's instance: that instance is the thread's own (no lock guards it against the
  // creating thread's price dialogs), and a pooled worker's instance is freed when its task ends, so that a
  // pointer kept by an evaluation made on a worker would outlive it.
  const TPricingSingleton* fPricingSingleton = nullptr;
  tPriceKind PriceKind = pkGlobal;
  int32_t ProjectLife = 20;
  std::string Currency;
  double OwnFunds = 0.0;
  double Subsidies = 0.0;
  std::vector<std::unique_ptr<TLoan>> LoanList;
  double InflationRate = 0.0;
  double DiscountRate = 0.0;
  double FuelPricePerLiter = 1.2;
  double PumpsLifeTime = 0.0;
  double BatteriesLifeTime = 0.0;
  double InvertersLifeTime = 5.0;
  bool PrintFinancial = false;
  tTariffType SellingPriceType = taNone;
  bool SellingPriceHourlyPeak = false;
  bool SellingPriceSeasonal = false;
  bool SellingPriceCsv = false;
  tTariffType ConsumptionPriceType = taFixed;
  bool ConsumptionPriceHourlyPeak = false;
  bool ConsumptionPriceSeasonal = false;
  bool ConsumptionPriceCsv = false;
  int32_t StartYear = 2000;
  uint8_t Warranty_Duration = 20;
  std::array<uint8_t, 24> SellingHourType{};
  std::array<uint8_t, 13> SellingMonthType{};  // 1..12
  double SummerPeakSaleTariff = 0.0;
  double SummerOffPeakSaleTariff = 0.0;
  double WinterPeakSaleTariff = 0.0;
  double WinterOffPeakSaleTariff = 0.0;
  std::array<uint8_t, 24> ConsumptionHourType{};
  std::array<uint8_t, 13> ConsumptionMonthType{};
  double SummerPeakConsumptionTariff = 0.0;
  double SummerOffPeakConsumptionTariff = 0.0;
  double WinterPeakConsumptionTariff = 0.0;
  double WinterOffPeakConsumptionTariff = 0.0;
  double ConnectionTax = 0.0;
  double SaleTariffEvol = 0.0;
  double SaleDrop_AfterWarr = 0.0;
  tProdRecutionType ProdReductionType = redNone;
  double ProdReduction = 0.0;
  double ConsTariffEvol = 0.0;
  double ProfitTaxRate = 0.0;
  double ProfitTax2Rate = 0.0;
  double DividendRate = 0.0;
  bool UseDaylightSavingTime = false;
  int32_t WinterTimeStartMonth = 10;
  int32_t WinterTimeStartDay = 25;
  int32_t SummerTimeStartMonth = 3;
  int32_t SummerTimeStartDay = 29;
  double SoldWaterRatio = 1.0;
  int32_t NYearsCalcul = 20;
  std::array<double, kEcoMaxYears + 1> AnnualIncomeCalc{};
  std::array<double, kEcoMaxYears + 1> AnnualSavingCalc{};
  int32_t ExpensesChartYear = 0;
  // Hourly tariff series, one value per simulated hour (their stored blocks are kept as read); a new evaluation
  // holds the empty series (SetEmptyTariffSeries), and so does one read from a block that has none.
  std::vector<double> SellingHourlyCSVTariff;
  std::vector<double> ConsumptionHourlyCSVTariff;
  std::vector<std::unique_ptr<TInvestmentCost>> InvestmentCostList;
  std::vector<std::unique_ptr<TOperatingCost>> OperatingCostList;
  tDepreciationTypeIdent LegacyDepreciationType = deNone;
  int32_t LegacyDepreciationDuration = 20;
  double LegacyRedDeprecCoeff = 1.0;

  // Blocks of the hourly tariff series and lines of tags this reader does not know, written back unchanged.
  std::vector<std::string> SellingCSVTariffBlock;
  std::vector<std::string> ConsumptionCSVTariffBlock;
  std::vector<std::vector<std::string>> UnknownTagBlocks;

 private:
  // The fixes of files older than 7.0.0 (tariff kind told by its flags, evaluation-wide linear depreciation) and
  // older than 7.3.0 (self-consumption priced as the sale unless the file has its own kind, the evaluation's
  // depreciation given to the items that were depreciated).
  void ApplyVersionFixes(bool aBefore700, bool aBefore730, bool aOwnConsumptionType);
  // The two hourly tariff series times aFactor, in their stored blocks and their values.
  void ScaleTariffSeries(double aFactor);
  // Hourly sums of the sale and the saving over the simulated hours (tariffs without the yearly factors).
  TEcoHourlySums HourlySums() const;
  double YearlySaleIncome(int n, const TEcoHourlySums& aSums, const std::vector<double>& aLosses) const;
  double YearlySelfConsSaving(int n, const TEcoHourlySums& aSums, const std::vector<double>& aLosses) const;
  double SaleTariffOfHour(const TDate& aDate, size_t aHour) const;
  double ConsumptionTariffOfHour(const TDate& aDate, size_t aHour) const;
  double Discounted(double aValue, int n) const;
  double IRRScan(int* bBeyond) const;
  double NPVAt(double aRate, const std::vector<double>& aYearly) const;
  // After-tax profit plus counted saving of years 1..L (index n), which does not depend on the discount rate.
  std::vector<double> YearlyNetFlows() const;
};

// The creators of the items the evaluation's lists read (investment and operating costs, loans). Returns true.
bool RegisterEcoListElements();

}  // namespace tarvik
