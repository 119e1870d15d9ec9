// The errors of a simulation run: counting the hourly records by code, one summary with advice for the problems
// that occur often, the list laid out in three sections, and its copy to the clipboard.
#include "project/variant/vcalcul.h"
#include "util/core/error_messages.h"
#include "util/core/texts.h"
#include "util/files/clipboard_str.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"
#include "util/text/separated_fields.h"

namespace tarvik {

namespace {

bool IsUndated(const tErrorRec& r) { return r.DateVal == kDefaultDate; }
// Tells the start-up records from the summaries, since both are undated. AccumSimulErrors gives
// its summaries IValue 1, so they fail this test and ShowSimulErrors lists them in its second
// section.
bool IsInitRecord(const tErrorRec& r) { return IsUndated(r) && (r.IValue == -9999 || r.IValue == 0); }

// One row turns many hourly records of code Counted into a single Summary record. Two rows may
// share a Summary code, as the Vmpp limit rows and their Cut variants do; they are counted
// separately, so both can produce a record.
struct TSummaryRule {
  TErrorCode Counted;
  // The comparison is strict: with 5, the summary appears from the sixth occurrence.
  int MoreThan;
  TErrorCode Summary;
  int Args;  // 1: N; 2: N and the wording "of the inverter/converter"; 3: N and the tank volume
  TErrorCode Context, Advice;
  // The digits select a case in AccumSimulErrors, and the order of the letters is the order in
  // which the wordings are passed to the message: O, W here but W, O in AdviceArgs.
  int ContextArgs;  // 0 none; 1 O; 2 W; 3 O, W
  int AdviceArgs;   // 0 none; 1 O; 2 W, O; 3 the meteo check texts
};

// Row order is output order, because summaries are inserted one after the other as the table is
// walked.
constexpr TSummaryRule kRules[] = {
    {ewSIM_NormalBeamHigh, 5, ewSIM_NormalBeamHighWrn, 1, eiSIM_NormalBeamHighInfo, eiSIM_NormalBeamHighAdv, 0, 3},
    {ewSIM_POver_VMaxCut, 4, ewSIM_POver_VMaxCutWrn, 2, eiSIM_POver_VMaxCutInfo, eiSIM_DecrNbModInSeries, 2, 0},
    {ewSIM_VMppLTVmppmin, 5, ewSIM_VMppLTVmppminWrn, 2, eiSIM_VMppLTVmppminInfo, eiSIM_IncrNbModInSeries, 1, 0},
    {ewSIM_VMppGTVmppMax, 5, ewSIM_VMppGTVmppMaxWrn, 2, eiSIM_VMppGTVmppMaxInfo, eiSIM_DecrNbModInSeries, 1, 0},
    {ewSIM_VMppLTVmppminCut, 1, ewSIM_VMppLTVmppminWrn, 2, eiSIM_InverterVOperCutInfo, eiSIM_CheckInvOperModeDef, 0, 1},
    {ewSIM_VMppGTVmppMaxCut, 1, ewSIM_VMppGTVmppMaxWrn, 2, eiSIM_InverterVOperCutInfo, eiSIM_CheckInvOperModeDef, 3, 2},
    {ewSIM_PmppLTPThresh, 1, ewSIM_PmppLTPThreshWrn, 2, ecNone, ecNone, 0, 0},
    {ewSIM_PowerLTPumpThresh, 10, ewSIM_PowerLTPumpThreshWrn, 1, ecNone, ewSIM_PowerLTPumpThreshAdv, 0, 0},
    {ewSIM_UnderDrawDown, 10, ewSIM_UnderDrawDownWrn, 1, ewSIM_UnderDrawDownInfo, ewSIM_UnderDrawDownAdv, 0, 0},
    {ewSIM_PowerGTPumpPMax, 10, ewSIM_PowerGTPumpPMaxWrn, 1, ecNone, ewSIM_PowerGTPumpPMaxAdv, 0, 0},
    {ewSIM_HeadGTPumpHMax, 10, ewSIM_HeadGTPumpHMaxWrn, 1, ecNone, ewSIM_HeadGTPumpHMaxAdv, 0, 0},
    {ewSIM_TankFull, 20, ewSIM_TankFullWrn, 3, ecNone, eiSIM_TankFullInfo, 0, 0},
};

}  // namespace

// Expects the undated records to come first in ErrorList. The summaries go between them and the
// dated records, which keep their relative order.
void TVCalcul::AccumSimulErrors() {
  if (ErrorList.Empty()) return;
  if (!NSimErrorList) NSimErrorList = std::make_unique<TNSimErrorList>();
  NSimErrorList->Clear();
  // A copy, because ErrorList is cleared and refilled from it at the end.
  std::vector<tErrorRec> items = ErrorList.Items();
  size_t c = 0;
  while (c < items.size() && IsUndated(items[c])) ++c;
  // Counting starts here, so the leading undated records never contribute to a summary. It is
  // finished before the first insertion shifts the indices.
  size_t pos = c;  // 0-based insertion place
  if (items.size() > 1)
    for (size_t i = pos; i < items.size(); ++i) NSimErrorList->AddError(items[i]);
  const bool grid = GetSystemType() == stGrid;
  const std::string o = T(grid ? "OfTheInverter" : "OfTheConverter");
  const std::string w = T(grid ? "TheInverter" : "TheConverter");
  for (const TSummaryRule& rule : kRules) {
    const int n = NSimErrorList->NOccurences(rule.Counted);
    if (n <= rule.MoreThan) continue;
    tErrorRec s;
    const std::string count = std::to_string(n);
    if (rule.Args == 1) {
      s.SetError(rule.Summary, {}, count);
    } else if (rule.Args == 2) {
      s.SetError(rule.Summary, {}, count, o);
    } else {
      const std::string vol = ReStr(NSimErrorList->Value(rule.Counted, 1), 0, 0) + " " + TUnits::UName(uim3);
      s.SetError(rule.Summary, {}, count, vol);
    }
    if (rule.Context != ecNone) {
      switch (rule.ContextArgs) {
        case 1: s.EContext = GetErrorMessage(rule.Context, {}, o); break;
        case 2: s.EContext = GetErrorMessage(rule.Context, {}, w); break;
        case 3: s.EContext = GetErrorMessage(rule.Context, {}, o, w); break;
        default: s.EContext = GetErrorMessage(rule.Context); break;
      }
    }
    // A full tank is summarised from 21 occurrences, but its advice is added only from 201.
    const bool advice = rule.Advice != ecNone && (rule.Counted != ewSIM_TankFull || n > 200);
    if (advice) {
      switch (rule.AdviceArgs) {
        case 1: s.EAdvice = GetErrorMessage(rule.Advice, {}, o); break;
        case 2: s.EAdvice = GetErrorMessage(rule.Advice, {}, w, o); break;
        case 3: s.EAdvice = GetErrorMessage(rule.Advice, {}, T("MeteoTableGraph"), T("CheckDataQualityTab")); break;
        default: s.EAdvice = GetErrorMessage(rule.Advice); break;
      }
    }
    // Any value other than 0 and -9999 keeps the summary out of the initialization section.
    s.IValue = 1;
    // With 2 undated records, the first summary lands at index 2 and the next at 3, pushing the
    // dated records back each time.
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(pos), s);
    ++pos;
  }
  ErrorList.Clear();
  for (const tErrorRec& r : items) ErrorList.Add(r);
}

// Fills aErrorStr and, when given, aStyles in step, so that entry n of one describes entry n of
// the other. Both are emptied first, so an empty ErrorList yields empty vectors. Option 2 produces
// separated fields for SimulErrorsText.
void TVCalcul::ShowSimulErrors(std::vector<std::string>* aErrorStr, int aOpt,
                               std::vector<TErrorLineStyle>* aStyles) const {
  if (aErrorStr == nullptr) return;
  aErrorStr->clear();
  if (aStyles != nullptr) aStyles->clear();
  const std::vector<tErrorRec>& items = ErrorList.Items();
  if (items.empty()) return;
  const bool separated = aOpt == 2;
  const std::string sep(1, GetSeparCar());
  // All output goes through this helper, which is what keeps the text and style vectors the same
  // length.
  auto line = [&](std::string aText, TErrorLineStyle aStyle) {
    aErrorStr->push_back(std::move(aText));
    if (aStyles != nullptr) aStyles->push_back(aStyle);
  };
  using enum TErrorLineStyle;
  // The sections are index ranges, so they rely on record order. For IValues 0, -9999 and 1
  // without date, followed by dated records, i becomes 2 and k becomes 3: two initialization
  // records, one summary, then the details.
  size_t i = 0;
  while (i < items.size() && IsInitRecord(items[i])) ++i;
  size_t k = i;
  while (k < items.size() && IsUndated(items[k])) ++k;
  auto section = [&](size_t from, size_t to, const char* heading, const char* prefixKey) {
    if (from >= to) return;
    line("*** " + T(heading), elHeading);
    const std::string prefix = separated ? T(prefixKey, toCapital) + sep : std::string();
    // Detail lines get an empty first field, which aligns them with the message text after the
    // prefix.
    const std::string second = separated ? sep : std::string();
    for (size_t n = from; n < to; ++n) {
      line(prefix + items[n].EMessage, elMessage);
      if (!items[n].EContext.empty()) line(second + items[n].EContext, elDetail);
      if (!items[n].EAdvice.empty()) line(second + items[n].EAdvice, elDetail);
      line("", elDetail);
    }
  };
  section(0, i, "WarningsDuringIntialization", "Initialization");
  section(i, k, "WarningsAdvicesAfterSimul", "Simulation");
  if (k < items.size()) {
    line("*** " + T("DetailedWarningsDuringSimul"), elHeading);
    for (size_t n = k; n < items.size(); ++n) {
      const tErrorRec& r = items[n];
      // An undated record can still occur here if it follows a dated one; its date is left blank
      // except in separated form.
      const std::string date = r.DateVal == kDefaultDate && !separated ? std::string() : DateStr(r.DateVal, "dd/mm/yy hh:nn");
      line(separated ? date + sep + r.EMessage : date + ":   " + r.EMessage, elDetail);
    }
  }
}

// Returns an empty string when count is 0. A negative aNErrMax takes the count from ErrorList, so
// -1 with no errors gives nothing, while 5 with no errors gives the header and the "no error"
// text.
std::string TVCalcul::SimulErrorsText(int aNErrMax) const {
  const int count = aNErrMax < 0 ? ErrorList.Count() : aNErrMax;
  if (count == 0) return {};
  const std::string sep(1, GetSeparCar());
  std::string text = T("SimulationVariant", toCapital) + sep + Comment + "\r\n";
  text += T("SimulationDate", toCapital) + sep + DateStr(DateCalcul, "dd/mm/yy hh:nn") + "\r\n";
  text += T("SimulationVersion", toCapital) + sep + VersionSimul.ToString() + "\r\n\n";
  if (!ErrorList.Empty()) {
    std::vector<std::string> lines;
    ShowSimulErrors(&lines, 2);
    for (const std::string& l : lines) text += l + "\r\n";
  } else {
    text += T("NoErrorDetected");
  }
  return text;
}

void TVCalcul::WriteErrorsToClipB(int aNErrMax) const {
  const std::string text = SimulErrorsText(aNErrMax);
  // An empty text skips the write, so this call then leaves the clipboard as it was.
  if (!text.empty()) WriteToClipB(text, static_cast<int>(text.size()) + 100);
}

}  // namespace tarvik
