#include "report/preview/report_options_model.h"

#include <algorithm>

#include "util/text/dates.h"

namespace tarvik {

TReportOptionsState& TReportOptionsState::operator=(const TReportOptionsState& o) {
  if (this == &o) return *this;
  Settings.CopyInst(o.Settings);
  Client.CopyInst(o.Client);
  User.CopyInst(o.User);
  KindText = o.KindText;
  KindCustom = o.KindCustom;
  CoverVariantName = o.CoverVariantName;
  TableColumns = o.TableColumns;
  CorrectedPRPlot = o.CorrectedPRPlot;
  Notes = o.Notes;
  Plots = o.Plots;
  return *this;
}

TReportOptionsSession::TReportOptionsSession(const TReportOptionsState& aEntry) : Work(aEntry), fEntry(aEntry) {}

void TReportOptionsSession::SetKindText(std::string aText) {
  Work.KindText = std::move(aText);
  Work.KindCustom = true;
}

const TReportOptionsState& TReportOptionsSession::Ok(bool& bReportChanged) const {
  const TReportOptionsState& e = fEntry;
  const TReportOptionsState& w = Work;
  bReportChanged = !w.Settings.IsEqual(&e.Settings) || w.KindText != e.KindText || w.CoverVariantName != e.CoverVariantName ||
                   w.TableColumns != e.TableColumns || w.CorrectedPRPlot != e.CorrectedPRPlot || w.Notes != e.Notes ||
                   w.Plots != e.Plots || (w.Settings.PrintClient && w.Client.IsEqual(e.Client) != 0) ||
                   w.User.IsEqual(e.User) != 0;
  return Work;
}

TDate ReportEndDate(const TDate& aStart, const TDate& aEnd, int aDateUnit, int aEndChoice, int aSteps) {
  int n = 0;
  switch (aEndChoice) {
    case 2: n = 1; break;
    case 3: n = 2; break;
    case 4: n = aSteps; break;
    default: return aEnd;
  }
  TDate d = aStart;
  switch (aDateUnit) {
    case 1: TDateAddHours(d, aEndChoice == 4 ? n : 12 * n); return d;
    case 2: TDateAddDays(d, n); return d;
    case 3: {
      // Whole months; a day beyond the new month's length becomes its last day.
      const int months = d.Month - 1 + n;
      d.Year = static_cast<uint8_t>((d.Year + months / 12) % 100);
      d.Month = static_cast<uint8_t>(months % 12 + 1);
      d.Day = static_cast<uint8_t>(std::min<int>(d.Day, MonthLength(d.Year, d.Month)));
      return d;
    }
    default: return aEnd;
  }
}

bool MoveReportPlot(std::vector<TReportPlotEntry>& bPlots, const std::string& aDragged, const std::string& aTarget,
                    bool aAbove) {
  const auto find = [&](const std::string& t) {
    for (size_t i = 0; i < bPlots.size(); ++i)
      if (bPlots[i].Title == t) return static_cast<int>(i);
    return -1;
  };
  const int from = find(aDragged);
  if (from < 0) return false;
  int to = 0;
  if (!aTarget.empty()) {
    to = std::max(find(aTarget), 0);
    if (aAbove && from < to) --to;
    else if (!aAbove && from > to) ++to;
  }
  to = std::clamp(to, 0, static_cast<int>(bPlots.size()) - 1);
  TReportPlotEntry moved = bPlots[static_cast<size_t>(from)];
  bPlots.erase(bPlots.begin() + from);
  bPlots.insert(bPlots.begin() + to, std::move(moved));
  return true;
}

void KeepOneSectionChecked(std::vector<bool>& bChecked) {
  if (!bChecked.empty() && std::none_of(bChecked.begin(), bChecked.end(), [](bool b) { return b; })) bChecked[0] = true;
}

}  // namespace tarvik
