// The evaluation object: creation defaults, its block in the variant file (read from every tagged version, written
// in the current form), copy and comparison.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <mutex>

#include "base/objects/tag_list_objects.h"
#include "project/economics/currencies.h"
#include "project/economics/eco_block_tags.h"
#include "project/economics/eco_evaluation.h"
#include "util/core/runtime_env.h"
#include "util/files/read_limits.h"
#include "simvars/var_simul.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik {

TEcoEvaluation::TEcoEvaluation(const TEcoSimulSource* aSource, std::string aCurrency)
    : Source(aSource), Currency(std::move(aCurrency)) {
  if (Currency.empty()) {
    std::lock_guard<std::mutex> lock(ProgramCurrenciesLock());
    const TCurrencies& list = ProgramCurrencies();
    Currency = list.CurrencyCode(list.CurrentCurrencyNb);
    if (Currency.empty()) Currency = "EUR";
  }
  const tSystemType kind = aSource != nullptr ? aSource->SystemType() : stNone;
  SellingPriceType = (kind == stGrid || kind == stDCGrid) ? taFixed : taNone;
  BatteriesLifeTime = aSource != nullptr ? aSource->BatteryLifeTime() : 0.0;
  // The site's fuel price may be set once for all projects in the program's parameters.
  FuelPricePerLiter = GetHiddenParamVal(pi_FuelPrice, 1.2);
  for (int h = 0; h < 24; ++h) SellingHourType[h] = ConsumptionHourType[h] = (h >= 7 && h <= 19) ? 1 : 2;
  for (int m = 1; m <= 12; ++m) SellingMonthType[m] = ConsumptionMonthType[m] = (m >= 4 && m <= 9) ? 1 : 2;
  const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  StartYear = static_cast<int>(today.year()) + 1;
  const int rule = aSource != nullptr && aSource->NorthAmerica() ? 2 : 1;
  const TDate s = DaylightSavingStart(StartYear, rule), w = DaylightSavingEnd(StartYear, rule);
  SummerTimeStartMonth = s.Month;
  SummerTimeStartDay = s.Day;
  WinterTimeStartMonth = w.Month;
  WinterTimeStartDay = w.Day;
  NYearsCalcul = ProjectLife;
  LegacyDepreciationDuration = ProjectLife;
  AnnualIncomeCalc.fill(-1.0);
  AnnualSavingCalc.fill(-1.0);
  SetEmptyTariffSeries(false);
  SetEmptyTariffSeries(true);
}

namespace {

std::vector<TEcoTag> EcoLoanTags(TLoan& l) {
  return {EcoEnum("LoanType", &l.LoanType, true), EcoReal("Amount", &l.Amount, 2), EcoInt("Duration", &l.Duration),
          EcoReal("Rate", &l.Rate, 5)};
}

std::vector<TEcoTag> EcoOperatingTags(TOperatingCost& c) {
  return {EcoEnum("CostIdent", &c.CostIdent, true), EcoEnum("CostCredit", &c.CostCredit, true, true), EcoText("Name", &c.Name),
          EcoReal("Price", &c.Price, 2)};
}

std::vector<TEcoTag> EcoInvestmentTags(TInvestmentCost& c) {
  return {EcoEnum("CostIdent", &c.CostIdent, true),
          EcoEnum("DepreciationType", &c.DepreciationType, true),
          EcoReal("ResidualValue", &c.ResidualValue, 2),
          EcoInt("DeprecDuration", &c.DepreciationDuration, true),
          EcoReal("RedDeprecCoeff", &c.RedDeprecCoeff, 2, true),
          EcoEnum("CostCredit", &c.CostCredit, true, true),
          EcoEnum("ValueType", &c.ValueType, true, true),
          EcoText("Name", &c.Name),
          EcoBool("IsComponent", &c.IsComponent),
          EcoInt("SubFieldNb", &c.SubFieldNb, true),
          EcoReal("Quantity", &c.Quantity, 2),
          EcoReal("UnitPrice", &c.UnitPrice, 5),
          EcoReal("PercentageRate", &c.PercentageRate, 2),
          EcoReal("PercentageBase", &c.PercentageBase, 2)};
}

bool EcoIsList(const TEcoNode& n, const char* tag) {
  return SameTextAscii(n.Name, std::string(tag) + ", list of");
}

// The lines of a stream's text, without their line ends.
std::vector<std::string> EcoStreamLines(const std::string& aText) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < aText.size()) {
    size_t end = aText.find('\n', start);
    if (end == std::string::npos) end = aText.size();
    std::string l = aText.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(std::move(l));
    start = end + 1;
  }
  return lines;
}

// A list of items written through the common list of embedded objects: "Tag, list of=N Word", each item
// "Word=i" two deeper with its tags two deeper again, "End of List Tag"; nothing for an empty list.
template <class T>
void EcoWriteList(std::vector<std::string>& out, int indent, const char* tag, tTaggedObjectType kind,
                  const std::vector<std::unique_ptr<T>>& list, TTaggedObject* parent) {
  if (list.empty()) return;
  auto s = TDOSStr::FromString({}, dosCreate);
  TTagListObjectsOf<T> t(tag, const_cast<std::vector<std::unique_ptr<T>>*>(&list), indent, 0, kind, parent);
  t.WriteTag(*s);
  for (std::string& l : EcoStreamLines(s->TakeText())) out.push_back(std::move(l));
}

// The list node n of the lines read through the common list of embedded objects, its items appended to list. The
// items' own problems come first (the list reports only its own), then the list's.
// aBase: the index in the block of lines[0].
template <class T>
tErrorRec EcoReadList(const std::vector<std::string>& lines, const TEcoNode& n, size_t aBase, const char* tag,
                      tTaggedObjectType kind, std::vector<std::unique_ptr<T>>& list, TTaggedObject* parent) {
  static const bool registered = RegisterEcoListElements();
  (void)registered;
  const std::vector<std::string> own = EcoNodeLines(lines, n);
  std::string text;
  for (size_t i = 1; i < own.size(); ++i) text += own[i] + "\r\n";
  auto s = TDOSStr::FromString(std::move(text));
  // Counted from the node's line, so that an item's message names the line of the block.
  s->NoLigne = static_cast<int32_t>(aBase + n.Line + 1);
  TTagListObjectsOf<T> t(tag, &list, n.Indent, 0, kind, parent);
  t.Field = n.Value;
  const size_t before = list.size();
  const tErrorRec listRec = t.ReadTag(*s);
  tErrorRec rec;
  for (size_t i = before; i < list.size(); ++i) rec.KeepFirstError(list[i]->ReadResult);
  rec.KeepFirstError(listRec);
  return rec;
}

// An item's lines from the stream, as a block for EcoParse (a header first): up to the first line less indented
// than its tags (the next item's numbered line, the list's end line), which is left unread. aFirstLine: the index
// in the block of the first line taken.
std::vector<std::string> EcoItemLines(TDOSStr& S, int aIndent, size_t& aFirstLine) {
  aFirstLine = static_cast<size_t>(std::max<int32_t>(S.NoLigne, 0));
  std::vector<std::string> lines{std::string()};
  std::string l;
  while (S.ReadLine(l, 0, kStripSpaces)) {
    if (!TrimSpaces(l).empty() && EcoIndentOf(l) < aIndent) {
      S.UnreadLine();
      break;
    }
    lines.push_back(l);
  }
  return lines;
}

// The item's tree, its lines numbered as in the block.
void EcoShiftLines(TEcoNode& n, size_t aShift) {
  n.Line += aShift;
  n.LineEnd += aShift;
  for (TEcoNode& c : n.Children) EcoShiftLines(c, aShift);
}

TEcoNode EcoItemTree(const std::vector<std::string>& lines, int aIndent, size_t aFirstLine) {
  TEcoNode root;
  root.Indent = aIndent - 1;
  EcoParse(lines, root);
  // Line 1 of the item's lines is the block's line aFirstLine: the messages name it.
  for (TEcoNode& c : root.Children) EcoShiftLines(c, aFirstLine > 0 ? aFirstLine - 1 : 0);
  return root;
}

tErrorRec EcoReadInvestment(const std::vector<std::string>& lines, const TEcoNode& n, TInvestmentCost& c,
                            size_t aShift) {
  auto tags = EcoInvestmentTags(c);
  // Files before 7.3.0 mark the items their evaluation depreciates; the mark is used for those files only
  // (ApplyVersionFixes) and names nothing else in later ones.
  tags.push_back(EcoBool("Depreciable", &c.LegacyDepreciable));
  tErrorRec sub;
  tErrorRec rec = EcoReadTags(n, tags,
                              [&](const TEcoNode& x) {
                                if (!EcoIsList(x, "Subcosts")) return false;
                                TEcoNode local = x;
                                EcoShiftLines(local, 0 - aShift);  // back to the item's own lines
                                sub.KeepFirstError(
                                    EcoReadList(lines, local, aShift, "Subcosts", toInvestmentCost, c.Subcosts, &c));
                                return true;
                              },
                              nullptr, "EconomicEval", "TInvestmentCost");
  rec.KeepFirstError(sub);
  return rec;
}

void EcoWriteInvestment(std::vector<std::string>& out, int indent, const TInvestmentCost& c) {
  auto& m = const_cast<TInvestmentCost&>(c);  // the tags bind variables; writing reads them only
  EcoWriteTags(out, indent, EcoInvestmentTags(m));
  EcoWriteList<TInvestmentCost>(out, indent, "Subcosts", toInvestmentCost, c.Subcosts, &m);
}

tErrorRec EcoReadOperating(const std::vector<std::string>& lines, const TEcoNode& n, TOperatingCost& c,
                           size_t aShift) {
  tErrorRec sub;
  tErrorRec rec = EcoReadTags(n, EcoOperatingTags(c),
                              [&](const TEcoNode& x) {
                                if (!EcoIsList(x, "Subcosts")) return false;
                                TEcoNode local = x;
                                EcoShiftLines(local, 0 - aShift);  // back to the item's own lines
                                sub.KeepFirstError(
                                    EcoReadList(lines, local, aShift, "Subcosts", toOperatingCost, c.Subcosts, &c));
                                return true;
                              },
                              nullptr, "EconomicEval", "TOperatingCost");
  rec.KeepFirstError(sub);
  return rec;
}

void EcoWriteOperating(std::vector<std::string>& out, int indent, const TOperatingCost& c) {
  auto& m = const_cast<TOperatingCost&>(c);
  EcoWriteTags(out, indent, EcoOperatingTags(m));
  EcoWriteList<TOperatingCost>(out, indent, "Subcosts", toOperatingCost, c.Subcosts, &m);
}

int EcoWriteLines(TDOSStr& S, const std::vector<std::string>& out) {
  for (const std::string& l : out) S.WriteLn(l);
  return static_cast<int>(out.size());
}

}  // namespace

tErrorRec TInvestmentCost::Read(TDOSStr& S) {
  size_t first = 0;
  const std::vector<std::string> lines = EcoItemLines(S, NSPIndent, first);
  const size_t shift = first > 0 ? first - 1 : 0;
  ReadResult = EcoReadInvestment(lines, EcoItemTree(lines, NSPIndent, first), *this, shift);
  return ReadResult;
}

int TInvestmentCost::Write(TDOSStr& S) {
  std::vector<std::string> out;
  EcoWriteInvestment(out, NSPIndent, *this);
  return EcoWriteLines(S, out);
}

tErrorRec TOperatingCost::Read(TDOSStr& S) {
  size_t first = 0;
  const std::vector<std::string> lines = EcoItemLines(S, NSPIndent, first);
  const size_t shift = first > 0 ? first - 1 : 0;
  ReadResult = EcoReadOperating(lines, EcoItemTree(lines, NSPIndent, first), *this, shift);
  return ReadResult;
}

int TOperatingCost::Write(TDOSStr& S) {
  std::vector<std::string> out;
  EcoWriteOperating(out, NSPIndent, *this);
  return EcoWriteLines(S, out);
}

tErrorRec TLoan::Read(TDOSStr& S) {
  size_t first = 0;
  const std::vector<std::string> lines = EcoItemLines(S, NSPIndent, first);
  ReadResult = EcoReadTags(EcoItemTree(lines, NSPIndent, first), EcoLoanTags(*this), nullptr, nullptr,
                           "EconomicEval", "TLoan");
  return ReadResult;
}

int TLoan::Write(TDOSStr& S) {
  std::vector<std::string> out;
  EcoWriteTags(out, NSPIndent, EcoLoanTags(*this));
  return EcoWriteLines(S, out);
}

bool RegisterEcoListElements() {
  // A cost's evaluation: the parent when it is the evaluation, else the parent cost's own (sub-costs).
  RegisterListElementClass(toInvestmentCost, [](TTaggedObject* parent, int) -> std::unique_ptr<TTaggedObject> {
    const TEcoEvaluation* e = dynamic_cast<const TEcoEvaluation*>(parent);
    if (const auto* c = dynamic_cast<const TInvestmentCost*>(parent); e == nullptr && c != nullptr) e = c->EcoEvaluation;
    return std::make_unique<TInvestmentCost>(e, invNone, deNone, false, "");
  });
  RegisterListElementClass(toOperatingCost, [](TTaggedObject* parent, int) -> std::unique_ptr<TTaggedObject> {
    const TEcoEvaluation* e = dynamic_cast<const TEcoEvaluation*>(parent);
    if (const auto* c = dynamic_cast<const TOperatingCost*>(parent); e == nullptr && c != nullptr) e = c->EcoEvaluation;
    return std::make_unique<TOperatingCost>(e, opeNone, "");
  });
  return RegisterListElementClass(toLoan, [](TTaggedObject*, int) -> std::unique_ptr<TTaggedObject> {
    return std::make_unique<TLoan>(ltNone, 0.0, 0, 0.0);
  });
}

namespace {

// The evaluation's own tags in their stored order, the lists and the hourly series excepted (written in place).
struct TEcoEvalTags {
  std::vector<TEcoTag> Head;       // ProjectLife .. Currency
  std::vector<TEcoTag> Legacy;     // depreciation of files before 7.3.0
  std::vector<TEcoTag> Financing;  // OwnFunds .. TariffCsv
  std::vector<TEcoTag> Sale;       // HourType .. ProdReduction
  std::vector<TEcoTag> Consumption;
  std::vector<TEcoTag> ConsumptionTypes;
};

TEcoEvalTags EcoEvalTags(TEcoEvaluation& e, bool writeWaterRatio) {
  TEcoEvalTags t;
  t.Head = {EcoInt("ProjectLife", &e.ProjectLife, true), EcoEnum("PriceKind", &e.PriceKind, false, true),
            EcoText("Currency", &e.Currency)};
  t.Legacy = {EcoEnum("DepreciationType", &e.LegacyDepreciationType, true),
              EcoInt("DeprecDuration", &e.LegacyDepreciationDuration),
              EcoReal("RedDeprecCoeff", &e.LegacyRedDeprecCoeff, 2)};
  // A value of 0 (or a first enumeration value) is written wherever the creation default is another: a rate,
  // price, lifetime or date of 0 and "no selling tariff" are choices of the user and must not read back as the
  // default.
  t.Financing = {EcoReal("OwnFunds", &e.OwnFunds, 2, false, "CapitalAmount"),
                 EcoReal("Subsidies", &e.Subsidies, 2),
                 EcoReal("InflationRate", &e.InflationRate, 4),
                 EcoReal("DiscountRate", &e.DiscountRate, 4),
                 EcoReal("ProfitTaxRate", &e.ProfitTaxRate, 4),
                 EcoReal("ProfitTax2Rate", &e.ProfitTax2Rate, 4),
                 EcoReal("DividendRate", &e.DividendRate, 4),
                 EcoReal("InvertersLifeTime", &e.InvertersLifeTime, 2, true),
                 EcoReal("PumpsLifeTime", &e.PumpsLifeTime, 1),
                 EcoReal("BatteriesLifeTime", &e.BatteriesLifeTime, 2, true),
                 EcoReal("FuelPricePerLiter", &e.FuelPricePerLiter, 2, true),
                 EcoEnum("TariffType", &e.SellingPriceType, true, true),
                 EcoBool("TariffHourlyPeak", &e.SellingPriceHourlyPeak),
                 EcoBool("TariffSeasonal", &e.SellingPriceSeasonal),
                 EcoBool("TariffCsv", &e.SellingPriceCsv)};
  t.Sale = {EcoBytes("HourType", e.SellingHourType.data(), 24),
            EcoBytes("MonthType", e.SellingMonthType.data() + 1, 12),
            EcoReal("SummerPeakSaleTariff", &e.SummerPeakSaleTariff, 5),
            EcoReal("SummerOffPeakSaleTariff", &e.SummerOffPeakSaleTariff, 5),
            EcoReal("WinterPeakSaleTariff", &e.WinterPeakSaleTariff, 5),
            EcoReal("WinterOffPeakSaleTariff", &e.WinterOffPeakSaleTariff, 5),
            EcoBool("UseDaylightSavingTime", &e.UseDaylightSavingTime),
            EcoInt("WinterTimeStartMonth", &e.WinterTimeStartMonth, true),
            EcoInt("WinterTimeStartDay", &e.WinterTimeStartDay, true),
            EcoInt("SummerTimeStartMonth", &e.SummerTimeStartMonth, true),
            EcoInt("SummerTimeStartDay", &e.SummerTimeStartDay, true)};
  if (writeWaterRatio) t.Sale.push_back(EcoReal("SoldWaterRatio", &e.SoldWaterRatio, 2, true));
  t.Sale.insert(t.Sale.end(), {EcoBool("PrintFinancial", &e.PrintFinancial), EcoInt("StartYear", &e.StartYear, true),
                               EcoByte("WarrantyDuration", &e.Warranty_Duration, true),
                               EcoReal("ConnectionTax", &e.ConnectionTax, 0),
                               EcoReal("SaleTariffEvol", &e.SaleTariffEvol, 4),
                               EcoReal("SaleDrop_AfterWarr", &e.SaleDrop_AfterWarr, 3),
                               EcoEnum("ProdReductionType", &e.ProdReductionType, false),
                               EcoReal("ProdReduction", &e.ProdReduction, 4)});
  t.Consumption = {EcoEnum("ConsumptionTariffType", &e.ConsumptionPriceType, true, true),
                   EcoReal("SummerPeakConsumptionTariff", &e.SummerPeakConsumptionTariff, 5, false, "PeakConsumptionTariff"),
                   EcoReal("SummerOffPeakConsumptionTariff", &e.SummerOffPeakConsumptionTariff, 5, false,
                           "OffPeakConsumptionTariff"),
                   EcoReal("WinterPeakConsumptionTariff", &e.WinterPeakConsumptionTariff, 5),
                   EcoReal("WinterOffPeakConsumptionTariff", &e.WinterOffPeakConsumptionTariff, 5),
                   EcoReal("ConsTariffEvol", &e.ConsTariffEvol, 4),
                   EcoBool("ConsumptionTariffHourlyPeak", &e.ConsumptionPriceHourlyPeak),
                   EcoBool("ConsumptionTariffSeasonal", &e.ConsumptionPriceSeasonal),
                   EcoBool("ConsumptionTariffCsv", &e.ConsumptionPriceCsv)};
  t.ConsumptionTypes = {EcoBytes("ConsumptionHourType", e.ConsumptionHourType.data(), 24),
                        EcoBytes("ConsumptionMonthType", e.ConsumptionMonthType.data() + 1, 12)};
  return t;
}

// The hourly values of a tariff series kept as its block (header "HourlyCSVTariff=TVarSimul" first); none when the
// block cannot be read.
std::vector<double> EcoTariffSeries(const std::vector<std::string>& block) {
  std::vector<double> values;
  if (block.size() < 2) return values;
  std::string text;
  for (size_t i = 1; i < block.size(); ++i) text += block[i] + "\n";
  auto in = TDOSStr::FromString(std::move(text));
  TVarSimul v(nullptr, nullptr, viTariff);
  v.NSPIndent = EcoIndentOf(block[0]) + 2;
  if (v.Read(*in).HasFatalError() || v.NValHor <= 0) return values;
  const size_t n = static_cast<size_t>(v.NValHor);
  if (v.ValHorSingle.size() >= n) {
    values.assign(v.ValHorSingle.begin(), v.ValHorSingle.begin() + static_cast<std::ptrdiff_t>(n));
  } else if (v.ValHorWord.size() >= n) {
    values.reserve(n);
    for (int h = 1; h <= v.NValHor; ++h) values.push_back(v.ValueN(h, vaHour));
  }
  return values;
}

// The block of a tariff series with every hourly value times aFactor, written back in its stored form; the block
// unchanged when it cannot be read.
std::vector<std::string> EcoScaledTariffBlock(const std::vector<std::string>& block, double aFactor) {
  if (block.size() < 2) return block;
  std::string text;
  for (size_t i = 1; i < block.size(); ++i) text += block[i] + "\n";
  auto in = TDOSStr::FromString(std::move(text));
  TVarSimul v(nullptr, nullptr, viTariff);
  v.NSPIndent = EcoIndentOf(block[0]) + 2;
  if (v.Read(*in).HasFatalError() || v.NValHor <= 0) return block;
  // A new series of the same period and kind, its values as reals (the series read back is held in words, whose
  // scale would not follow), brought to the new currency by the series' own renormalisation and written as the
  // variant writes it.
  TVarSimul w(nullptr, nullptr, viTariff);
  w.StandardInit(v.DateDebut, v.DateFin);
  w.VarMode = v.VarMode;
  w.VarType = v.VarType;
  w.UsessmWord = false;
  w.NSPIndent = v.NSPIndent;
  if (w.NValHor < v.NValHor) return block;
  for (int h = 1; h <= v.NValHor; ++h) w.SetValHorSingle(h, v.ValueN(h, vaHour));
  w.Renormalize(aFactor);
  auto out = TDOSStr::FromString("", dosCreate);
  w.Write(*out);
  std::vector<std::string> r = {block[0]};
  std::string line;
  for (char c : out->Text()) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      r.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) r.push_back(line);
  return r;
}

}  // namespace

void TEcoEvaluation::ScaleTariffSeries(double aFactor) {
  // A series with its stored block is converted there and read back; one held in memory alone is scaled as it is.
  auto scale = [aFactor](std::vector<std::string>& block, std::vector<double>& values) {
    if (block.size() < 2) {
      for (double& v : values) v *= aFactor;
      return;
    }
    block = EcoScaledTariffBlock(block, aFactor);
    values = EcoTariffSeries(block);
  };
  scale(SellingCSVTariffBlock, SellingHourlyCSVTariff);
  scale(ConsumptionCSVTariffBlock, ConsumptionHourlyCSVTariff);
}

namespace {

// Written as the variant writes a series it read: the header, then the series one step deeper, in reals (a series
// held in words would lose the prices' decimals).
std::vector<std::string> EcoSeriesBlock(bool aConsumption, const TVarSimul& aSeries) {
  TVarSimul w(nullptr, nullptr, viTariff);
  w.UsessmWord = false;
  w.CopyInst(aSeries);
  w.SetSingleMode();
  w.NSPIndent = 2;
  auto out = TDOSStr::FromString("", dosCreate);
  w.Write(*out);
  std::vector<std::string> block = {aConsumption ? "ConsumptionHourlyCSVTariff=TVarSimul" : "HourlyCSVTariff=TVarSimul"};
  std::string line;
  for (char c : out->Text()) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      block.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) block.push_back(line);
  return block;
}

struct TEcoEmptySeries {
  std::vector<std::string> Block;
  std::vector<double> Values;
};

TEcoEmptySeries EcoEmptySeries(bool aConsumption) {
  TVarSimul v(nullptr, nullptr, viTariff);
  v.StandardInit(1990);
  v.VarMode = vmAver;
  v.VarType = tUnitVarType::vtPriceKWh;
  v.UsessmWord = false;
  TEcoEmptySeries e;
  e.Block = EcoSeriesBlock(aConsumption, v);
  e.Values = EcoTariffSeries(e.Block);
  return e;
}

}  // namespace

void TEcoEvaluation::SetTariffSeries(bool aConsumption, const TVarSimul& aSeries) {
  std::vector<std::string> block = EcoSeriesBlock(aConsumption, aSeries);
  (aConsumption ? ConsumptionHourlyCSVTariff : SellingHourlyCSVTariff) = EcoTariffSeries(block);
  (aConsumption ? ConsumptionCSVTariffBlock : SellingCSVTariffBlock) = std::move(block);
}

void TEcoEvaluation::SetEmptyTariffSeries(bool aConsumption) {
  // The same for every evaluation: made once, then copied.
  static const TEcoEmptySeries selling = EcoEmptySeries(false), consumption = EcoEmptySeries(true);
  const TEcoEmptySeries& e = aConsumption ? consumption : selling;
  (aConsumption ? ConsumptionHourlyCSVTariff : SellingHourlyCSVTariff) = e.Values;
  (aConsumption ? ConsumptionCSVTariffBlock : SellingCSVTariffBlock) = e.Block;
}

void TEcoEvaluation::ApplyVersionFixes(bool aBefore700, bool aBefore730, bool aOwnConsumptionType) {
  if (aBefore700) {
    SellingPriceType = (SellingPriceHourlyPeak || SellingPriceSeasonal || SellingPriceCsv) ? taVariable : taFixed;
    LegacyDepreciationType = deLinear;
  }
  if (aBefore730 && !aOwnConsumptionType) {
    ConsumptionPriceType = SellingPriceType == taNone ? taFixed : SellingPriceType;
    ConsumptionPriceHourlyPeak = SellingPriceHourlyPeak;
    ConsumptionPriceSeasonal = SellingPriceSeasonal;
    ConsumptionPriceCsv = SellingPriceCsv;
  }
  if (aBefore730) {
    auto give = [this](TInvestmentCost& c) {
      c.DepreciationType = LegacyDepreciationType;
      c.DepreciationDuration = LegacyDepreciationDuration;
      c.RedDeprecCoeff = LegacyRedDeprecCoeff;
    };
    for (auto& c : InvestmentCostList) {
      if (c->LegacyDepreciable) give(*c);
      for (auto& s : c->Subcosts)
        if (s->LegacyDepreciable) give(*s);
    }
  }
}

tErrorRec TEcoEvaluation::FromBlock(const TOpaqueBlock& aBlock, const TVersion& aVersion) {
  tErrorRec rec;
  if (aBlock.Lines.empty()) return rec;
  // A version of 0 is unknown: the block is then read as the current form.
  const TVersion version = aVersion.Major == 0 ? TVersion(99, 0, 0) : aVersion;
  // The older record is told by its header (or its end line), never by a value that happens to hold its name.
  const bool legacyForm = aBlock.Lines.front().find("TEvalEconomique") != std::string::npos ||
                          TrimSpaces(aBlock.Lines.back()) == "End of TEvalEconomique";
  if (legacyForm) {
    // The older record predates both tariff reforms: once converted it takes their fixes as any file of its age,
    // so that an hourly, peak or seasonal tariff is variable and self-consumption priced as the sale was.
    rec = ReadLegacy(aBlock);
    if (!rec.HasErrorOrWarning()) ApplyVersionFixes(true, true, false);
    return rec;
  }
  if (version.IsOlderThan(6, 7, 8)) {
    // Files of these versions hold the older record only: another form there is not theirs.
    rec.SetError(efIOE_UnexpectedTag, {}, "EconomicEval", "TEcoEvaluation");
    rec.EContext = "EconomicEval: the current form in a file of a version before 6.7.8, kept as stored";
    return rec;
  }
  TEcoNode root;
  root.Indent = EcoIndentOf(aBlock.Lines[0]);
  EcoParse(aBlock.Lines, root);
  const bool legacyDeprec = version.IsOlderThan(7, 3, 0);
  InvestmentCostList.clear();
  OperatingCostList.clear();
  LoanList.clear();
  UnknownTagBlocks.clear();
  // A block without a series (files written before every evaluation held them) leaves the empty one.
  SetEmptyTariffSeries(false);
  SetEmptyTariffSeries(true);
  bool sellingRead = false, consumptionRead = false;

  TEcoEvalTags t = EcoEvalTags(*this, true);
  std::vector<TEcoTag> all;
  for (auto* g : {&t.Head, &t.Financing, &t.Sale, &t.Consumption, &t.ConsumptionTypes})
    all.insert(all.end(), g->begin(), g->end());
  if (legacyDeprec) all.insert(all.end(), t.Legacy.begin(), t.Legacy.end());
  // Versions before 7.3.0 had one tariff kind for both; this program writes its own version, which may be older
  // than 7.3.0, so the consumption settings are taken from the selling ones only when the block has no own kind.
  bool hasConsumptionType = false;
  for (const TEcoNode& c : root.Children)
    if (SameTextAscii(c.Name, "ConsumptionTariffType")) hasConsumptionType = true;

  tErrorRec items;
  std::vector<const TEcoNode*> unknown;
  rec = EcoReadTags(root, all,
                    [&](const TEcoNode& c) {
                      if (EcoIsList(c, "InvestmentCosts")) {
                        const size_t from = InvestmentCostList.size();
                        items.KeepFirstError(EcoReadList(aBlock.Lines, c, 0, "InvestmentCosts", toInvestmentCost,
                                                         InvestmentCostList, this));
                        // Those files knew linear depreciation only, for every item at every depth.
                        if (version.IsOlderThan(7, 0, 0)) {
                          const auto linear = [](TInvestmentCost& x, const auto& self) -> void {
                            x.DepreciationType = deLinear;
                            for (auto& s : x.Subcosts) self(*s, self);
                          };
                          for (size_t i = from; i < InvestmentCostList.size(); ++i)
                            linear(*InvestmentCostList[i], linear);
                        }
                      } else if (EcoIsList(c, "OperatingCosts")) {
                        items.KeepFirstError(
                            EcoReadList(aBlock.Lines, c, 0, "OperatingCosts", toOperatingCost, OperatingCostList, this));
                      } else if (EcoIsList(c, "Loans")) {
                        items.KeepFirstError(EcoReadList(aBlock.Lines, c, 0, "Loans", toLoan, LoanList, this));
                      } else if (SameTextAscii(c.Name, "HourlyCSVTariff")) {
                        // Held from depth 0, as the series this program makes, so that a block read compares
                        // equal to the one written.
                        SellingCSVTariffBlock = EcoReindented(EcoNodeLines(aBlock.Lines, c), 0);
                        sellingRead = true;
                      } else if (SameTextAscii(c.Name, "ConsumptionHourlyCSVTariff")) {
                        ConsumptionCSVTariffBlock = EcoReindented(EcoNodeLines(aBlock.Lines, c), 0);
                        consumptionRead = true;
                      } else {
                        return false;
                      }
                      return true;
                    },
                    &unknown);
  rec.KeepFirstError(items);
  if (sellingRead) SellingHourlyCSVTariff = EcoTariffSeries(SellingCSVTariffBlock);
  if (consumptionRead) ConsumptionHourlyCSVTariff = EcoTariffSeries(ConsumptionCSVTariffBlock);
  for (const TEcoNode* u : unknown) UnknownTagBlocks.push_back(EcoNodeLines(aBlock.Lines, *u));

  ApplyVersionFixes(version.IsOlderThan(7, 0, 0), legacyDeprec, hasConsumptionType);
  if (Currency == "\xE2\x82\xAC") Currency = "EUR";
  // A project life outside 1..50 would index past the yearly tables: it is kept within them, and said, so that no
  // figure is shown for a period the file does not hold.
  if (ProjectLife < 1 || ProjectLife > kEcoMaxYears) {
    if (rec.IsEmpty())
      rec.SetError(efGEN_ValueOutOfRangeRead, {}, "ProjectLife", std::to_string(ProjectLife),
                   RangeText(1, kEcoMaxYears));
    ProjectLife = std::clamp(ProjectLife, 1, kEcoMaxYears);
  }
  NYearsCalcul = ProjectLife;
  AnnualIncomeCalc.fill(-1.0);
  AnnualSavingCalc.fill(-1.0);
  if (!rec.IsEmpty() && rec.EFileName.empty()) rec.EFileName = "EconomicEval";
  return rec;
}

TOpaqueBlock TEcoEvaluation::ToBlock(int aIndent, bool aPumping) {
  TEcoEvaluation& e = *this;
  TEcoEvalTags t = EcoEvalTags(e, aPumping);
  TOpaqueBlock b = TOpaqueBlock::Create("EconomicEval", "TEcoEvaluation", aIndent);
  std::vector<std::string>& out = b.Lines;
  const int in = aIndent + 2;
  EcoWriteTags(out, in, t.Head);
  EcoWriteList<TInvestmentCost>(out, in, "InvestmentCosts", toInvestmentCost, InvestmentCostList, &e);
  EcoWriteList<TOperatingCost>(out, in, "OperatingCosts", toOperatingCost, OperatingCostList, &e);
  EcoWriteList<TLoan>(out, in, "Loans", toLoan, LoanList, &e);
  EcoWriteTags(out, in, t.Financing);
  for (const std::string& l : EcoReindented(SellingCSVTariffBlock, in)) out.push_back(l);
  EcoWriteTags(out, in, t.Sale);
  EcoWriteTags(out, in, t.Consumption);
  for (const std::string& l : EcoReindented(ConsumptionCSVTariffBlock, in)) out.push_back(l);
  EcoWriteTags(out, in, t.ConsumptionTypes);
  for (const auto& u : UnknownTagBlocks) {
    const std::vector<std::string> lines = EcoReindented(u, in);
    out.insert(out.end(), lines.begin(), lines.end());
  }
  EcoLine(out, aIndent, "End of TEcoEvaluation", "");
  SetObjectSaved();
  return b;
}

void TEcoEvaluation::KeepStoredDecimals() {
  const auto round = [](const std::vector<TEcoTag>& aTags) {
    for (const TEcoTag& t : aTags)
      if (t.Round) t.Round();
  };
  TEcoEvalTags t = EcoEvalTags(*this, true);
  for (const auto* g : {&t.Head, &t.Financing, &t.Sale, &t.Consumption, &t.ConsumptionTypes}) round(*g);
  // Items and their sub-items at every depth, as the block writes them.
  const auto items = [&round](const auto& aList, const auto& aTags, const auto& aSelf) -> void {
    for (const auto& c : aList) {
      round(aTags(*c));
      aSelf(c->Subcosts, aTags, aSelf);
    }
  };
  items(InvestmentCostList, EcoInvestmentTags, items);
  items(OperatingCostList, EcoOperatingTags, items);
  for (const auto& l : LoanList) round(EcoLoanTags(*l));
}

void TEcoEvaluation::CopyInst(const TEcoEvaluation* s) {
  if (s == nullptr) return;
  Source = s->Source;
  PriceKind = s->PriceKind;
  ProjectLife = s->ProjectLife;
  Currency = s->Currency;
  OwnFunds = s->OwnFunds;
  Subsidies = s->Subsidies;
  InflationRate = s->InflationRate;
  DiscountRate = s->DiscountRate;
  FuelPricePerLiter = s->FuelPricePerLiter;
  PumpsLifeTime = s->PumpsLifeTime;
  BatteriesLifeTime = s->BatteriesLifeTime;
  InvertersLifeTime = s->InvertersLifeTime;
  PrintFinancial = s->PrintFinancial;
  SellingPriceType = s->SellingPriceType;
  SellingPriceHourlyPeak = s->SellingPriceHourlyPeak;
  SellingPriceSeasonal = s->SellingPriceSeasonal;
  SellingPriceCsv = s->SellingPriceCsv;
  ConsumptionPriceType = s->ConsumptionPriceType;
  ConsumptionPriceHourlyPeak = s->ConsumptionPriceHourlyPeak;
  ConsumptionPriceSeasonal = s->ConsumptionPriceSeasonal;
  ConsumptionPriceCsv = s->ConsumptionPriceCsv;
  StartYear = s->StartYear;
  Warranty_Duration = s->Warranty_Duration;
  SellingHourType = s->SellingHourType;
  SellingMonthType = s->SellingMonthType;
  SummerPeakSaleTariff = s->SummerPeakSaleTariff;
  SummerOffPeakSaleTariff = s->SummerOffPeakSaleTariff;
  WinterPeakSaleTariff = s->WinterPeakSaleTariff;
  WinterOffPeakSaleTariff = s->WinterOffPeakSaleTariff;
  ConsumptionHourType = s->ConsumptionHourType;
  ConsumptionMonthType = s->ConsumptionMonthType;
  SummerPeakConsumptionTariff = s->SummerPeakConsumptionTariff;
  SummerOffPeakConsumptionTariff = s->SummerOffPeakConsumptionTariff;
  WinterPeakConsumptionTariff = s->WinterPeakConsumptionTariff;
  WinterOffPeakConsumptionTariff = s->WinterOffPeakConsumptionTariff;
  ConnectionTax = s->ConnectionTax;
  SaleTariffEvol = s->SaleTariffEvol;
  SaleDrop_AfterWarr = s->SaleDrop_AfterWarr;
  ProdReductionType = s->ProdReductionType;
  ProdReduction = s->ProdReduction;
  ConsTariffEvol = s->ConsTariffEvol;
  ProfitTaxRate = s->ProfitTaxRate;
  ProfitTax2Rate = s->ProfitTax2Rate;
  DividendRate = s->DividendRate;
  UseDaylightSavingTime = s->UseDaylightSavingTime;
  WinterTimeStartMonth = s->WinterTimeStartMonth;
  WinterTimeStartDay = s->WinterTimeStartDay;
  SummerTimeStartMonth = s->SummerTimeStartMonth;
  SummerTimeStartDay = s->SummerTimeStartDay;
  SoldWaterRatio = s->SoldWaterRatio;
  LegacyDepreciationType = s->LegacyDepreciationType;
  LegacyDepreciationDuration = s->LegacyDepreciationDuration;
  LegacyRedDeprecCoeff = s->LegacyRedDeprecCoeff;
  SellingHourlyCSVTariff = s->SellingHourlyCSVTariff;
  ConsumptionHourlyCSVTariff = s->ConsumptionHourlyCSVTariff;
  SellingCSVTariffBlock = s->SellingCSVTariffBlock;
  ConsumptionCSVTariffBlock = s->ConsumptionCSVTariffBlock;
  UnknownTagBlocks = s->UnknownTagBlocks;
  InvestmentCostList.clear();
  for (const auto& c : s->InvestmentCostList) {
    auto x = std::make_unique<TInvestmentCost>(this, c->CostIdent, c->DepreciationType, false, "");
    x->CopyInst(c.get());
    InvestmentCostList.push_back(std::move(x));
  }
  OperatingCostList.clear();
  for (const auto& c : s->OperatingCostList) {
    auto x = std::make_unique<TOperatingCost>(this, c->CostIdent, "");
    x->CopyInst(c.get());
    OperatingCostList.push_back(std::move(x));
  }
  LoanList.clear();
  for (const auto& l : s->LoanList) LoanList.push_back(std::make_unique<TLoan>(l->LoanType, l->Amount, l->Duration, l->Rate));
}

namespace {

template <class T>
bool EcoListsDiffer(const std::vector<std::unique_ptr<T>>& a, const std::vector<std::unique_ptr<T>>& r) {
  if (a.size() != r.size()) return true;
  for (size_t i = 0; i < a.size(); ++i)
    if (!r[i] || a[i]->IsEqual(r[i].get()) != 0) return true;
  return false;
}

bool EcoSeriesDiffer(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return true;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] - b[i]) > 0.01) return true;
  return false;
}

}  // namespace

// An evaluation without its variant is compared like any other: calling it equal whatever it holds would let a
// caller that compares an edited copy with its original drop the edits.
uint32_t TEcoEvaluation::IsEqual(const TEcoEvaluation* r) const {
  if (r == nullptr) return 1u;
  uint32_t b = 0;
  auto bit = [&b](int n, bool differs) {
    if (differs) b |= 1u << n;
  };
  bit(0, PriceKind != r->PriceKind || Currency != r->Currency);
  bit(1, EcoListsDiffer(InvestmentCostList, r->InvestmentCostList));
  bit(2, EcoListsDiffer(OperatingCostList, r->OperatingCostList));
  bit(3, FuelPricePerLiter != r->FuelPricePerLiter || InvertersLifeTime != r->InvertersLifeTime ||
             PumpsLifeTime != r->PumpsLifeTime || BatteriesLifeTime != r->BatteriesLifeTime);
  bit(4, PrintFinancial != r->PrintFinancial || SellingPriceType != r->SellingPriceType ||
             ConsumptionPriceType != r->ConsumptionPriceType || SellingPriceHourlyPeak != r->SellingPriceHourlyPeak ||
             SellingPriceSeasonal != r->SellingPriceSeasonal || SellingPriceCsv != r->SellingPriceCsv ||
             ConsumptionPriceHourlyPeak != r->ConsumptionPriceHourlyPeak ||
             ConsumptionPriceSeasonal != r->ConsumptionPriceSeasonal ||
             ConsumptionPriceCsv != r->ConsumptionPriceCsv || SoldWaterRatio != r->SoldWaterRatio);
  bit(5, SellingHourType != r->SellingHourType || ConsumptionHourType != r->ConsumptionHourType);
  bit(6, SellingMonthType != r->SellingMonthType || ConsumptionMonthType != r->ConsumptionMonthType);
  bit(7, EcoSeriesDiffer(SellingHourlyCSVTariff, r->SellingHourlyCSVTariff) ||
             EcoSeriesDiffer(ConsumptionHourlyCSVTariff, r->ConsumptionHourlyCSVTariff) ||
             SellingCSVTariffBlock != r->SellingCSVTariffBlock ||
             ConsumptionCSVTariffBlock != r->ConsumptionCSVTariffBlock);
  bit(8, SummerPeakSaleTariff != r->SummerPeakSaleTariff || SummerOffPeakSaleTariff != r->SummerOffPeakSaleTariff ||
             WinterPeakSaleTariff != r->WinterPeakSaleTariff || WinterOffPeakSaleTariff != r->WinterOffPeakSaleTariff ||
             UseDaylightSavingTime != r->UseDaylightSavingTime || WinterTimeStartMonth != r->WinterTimeStartMonth ||
             WinterTimeStartDay != r->WinterTimeStartDay || SummerTimeStartMonth != r->SummerTimeStartMonth ||
             SummerTimeStartDay != r->SummerTimeStartDay);
  bit(9, SummerPeakConsumptionTariff != r->SummerPeakConsumptionTariff ||
             SummerOffPeakConsumptionTariff != r->SummerOffPeakConsumptionTariff ||
             WinterPeakConsumptionTariff != r->WinterPeakConsumptionTariff ||
             WinterOffPeakConsumptionTariff != r->WinterOffPeakConsumptionTariff);
  bit(10, StartYear != r->StartYear || Warranty_Duration != r->Warranty_Duration);
  bit(11, ConnectionTax != r->ConnectionTax || SaleTariffEvol != r->SaleTariffEvol ||
              SaleDrop_AfterWarr != r->SaleDrop_AfterWarr || ProdReductionType != r->ProdReductionType ||
              ProdReduction != r->ProdReduction || ConsTariffEvol != r->ConsTariffEvol ||
              ProfitTaxRate != r->ProfitTaxRate || ProfitTax2Rate != r->ProfitTax2Rate ||
              DividendRate != r->DividendRate || InflationRate != r->InflationRate ||
              DiscountRate != r->DiscountRate || OwnFunds != r->OwnFunds || Subsidies != r->Subsidies ||
              ProjectLife != r->ProjectLife || LegacyDepreciationType != r->LegacyDepreciationType ||
              LegacyDepreciationDuration != r->LegacyDepreciationDuration ||
              LegacyRedDeprecCoeff != r->LegacyRedDeprecCoeff || EcoListsDiffer(LoanList, r->LoanList));
  return b;
}

// ---- cost templates ----

namespace {

// A template's list: "Tag=n Word", each item "Word=i" with its tags four deeper and its "EndTags" at its own depth,
// "End of List Tag"; sub-items the same at the depth of their parent's tags. Written here rather than by the common
// list tag: template files hold that form (no ", list of", an "EndTags" per item), which other installations read;
// reading them goes through the common list once EcoTemplateAsBlock has brought them to the block's form.
template <class T>
void EcoWriteTemplateList(std::vector<std::string>& out, int indent, const char* tag, const char* word,
                          const std::vector<std::unique_ptr<T>>& list,
                          const std::function<std::vector<TEcoTag>(T&)>& tagsOf) {
  if (list.empty()) return;
  EcoLine(out, indent, tag, std::to_string(list.size()) + " " + word);
  int i = 0;
  for (const auto& it : list) {
    EcoLine(out, indent + 2, word, std::to_string(++i));
    EcoWriteTags(out, indent + 6, tagsOf(*it));
    EcoWriteTemplateList<T>(out, indent + 6, "Subcosts", word, it->Subcosts, tagsOf);
    out.push_back(std::string(static_cast<size_t>(indent + 2), ' ') + "EndTags");
  }
  EcoLine(out, indent, std::string("End of List ") + tag, "");
}

// The template's lines in the form the block's reader takes: a header, the lists named "Tag, list of", no
// "EndTags" lines (the depths close the items).
std::vector<std::string> EcoTemplateAsBlock(const std::string& aText) {
  std::vector<std::string> lines{"CostTemplate"};
  size_t start = 0;
  while (start <= aText.size()) {
    size_t end = aText.find('\n', start);
    if (end == std::string::npos) end = aText.size();
    std::string l = aText.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    start = end + 1;
    const std::string t = TrimSpaces(l);
    if (t.empty() || t == "EndTags") continue;
    const size_t eq = l.find('=');
    if (eq != std::string::npos) {
      const std::string name = TrimSpaces(l.substr(0, eq));
      if (name == "InvestmentCosts" || name == "OperatingCosts" || name == "Subcosts")
        l = l.substr(0, eq) + ", list of" + l.substr(eq);
    }
    // Every line one deeper than the header, whatever the file's own indentation.
    lines.push_back(" " + l);
  }
  return lines;
}

}  // namespace

std::string TEcoEvaluation::CostTemplateText(bool aInvestment) const {
  std::vector<std::string> out;
  if (aInvestment)
    EcoWriteTemplateList<TInvestmentCost>(out, 2, "InvestmentCosts", "InvestmentCost", InvestmentCostList,
                                          [](TInvestmentCost& c) { return EcoInvestmentTags(c); });
  else
    EcoWriteTemplateList<TOperatingCost>(out, 2, "OperatingCosts", "OperatingCost", OperatingCostList,
                                         [](TOperatingCost& c) { return EcoOperatingTags(c); });
  out.push_back("EndTags");
  std::string text;
  for (const std::string& l : out) text += l + "\n";
  return text;
}

tErrorRec TEcoEvaluation::ReadCostTemplate(const std::string& aText, bool aInvestment) {
  const std::vector<std::string> lines = EcoTemplateAsBlock(aText);
  TEcoNode root;
  root.Indent = 0;
  EcoParse(lines, root);
  const char* listTag = aInvestment ? "InvestmentCosts" : "OperatingCosts";
  const char* word = aInvestment ? "InvestmentCost" : "OperatingCost";
  const TEcoNode* list = nullptr;
  for (const TEcoNode& n : root.Children)
    if (EcoIsList(n, listTag)) list = &n;
  tErrorRec rec;
  std::vector<std::unique_ptr<TInvestmentCost>> inv;
  std::vector<std::unique_ptr<TOperatingCost>> ope;
  if (list != nullptr) {
    if (aInvestment)
      rec.KeepFirstError(EcoReadList(lines, *list, 0, listTag, toInvestmentCost, inv, this));
    else
      rec.KeepFirstError(EcoReadList(lines, *list, 0, listTag, toOperatingCost, ope, this));
  } else if (!root.Children.empty()) {
    // Lines, but not the list of this kind: another kind's template, or no template at all.
    rec.SetError(efIOE_TagNotFound, {}, listTag, word);
    rec.EContext = std::string("cost template: no list \"") + listTag + "\"";
  }
  if (!rec.HasNoErrorOrWarning()) return rec;
  if (aInvestment)
    InvestmentCostList = std::move(inv);
  else
    OperatingCostList = std::move(ope);
  return rec;
}

}  // namespace tarvik
