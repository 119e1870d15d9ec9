#pragma once
// What the report options dialog decides, without its window: the edits of one run on a working copy of what the
// dialog may change (the report settings, the project's client, the variant's kind text, cover name, free table
// columns, corrected-PR flag and notes, the predefined plots' flags and order), taken on OK (with whether the
// report must be made again) and dropped whole on Cancel; the end date of the printed range; the reordering of
// the predefined plots by drag and drop; the option tree that never ends with no section at all.
#include <array>
#include <string>
#include <vector>

#include "base/objects/contact.h"
#include "project/project/print_settings.h"
#include "util/text/date_type.h"

namespace tarvik {

struct TReportPlotEntry {
  std::string Title;
  bool ShowOnReport = false;
  bool operator==(const TReportPlotEntry&) const = default;
};

struct TReportOptionsState {
  TReportOptionsState() = default;
  TReportOptionsState(const TReportOptionsState& o) { *this = o; }
  TReportOptionsState& operator=(const TReportOptionsState& o);

  TPrintSettings Settings;
  TClient Client;
  TClient User;
  std::string KindText;
  bool KindCustom = false;
  std::string CoverVariantName;
  std::array<std::string, 4> TableColumns;  // the free columns of the monthly table
  bool CorrectedPRPlot = false;
  std::string Notes;
  std::vector<TReportPlotEntry> Plots;
};

class TReportOptionsSession {
 public:
  explicit TReportOptionsSession(const TReportOptionsState& aEntry);
  TReportOptionsState Work;  // what the dialog edits

  // The kind text typed by the user makes the kind custom.
  void SetKindText(std::string aText);
  // OK: the state to keep, and whether the report is to be made again.
  const TReportOptionsState& Ok(bool& bReportChanged) const;
  // Cancel: everything as it was when the dialog opened.
  const TReportOptionsState& Cancel() const { return fEntry; }

 private:
  TReportOptionsState fEntry;
};

// The end of the printed range for an end choice: 2 the start plus 12 hours, 1 day or 1 month (date unit 1, 2,
// 3); 3 twice that; 4 aSteps hours, days or months. Other choices keep aEnd.
TDate ReportEndDate(const TDate& aStart, const TDate& aEnd, int aDateUnit, int aEndChoice, int aSteps);

// A predefined plot dragged onto another (aAbove: dropped above it) or, with aTarget empty, onto the plots' node
// (it becomes the first). Answers false when the dragged plot is not in the list.
bool MoveReportPlot(std::vector<TReportPlotEntry>& bPlots, const std::string& aDragged, const std::string& aTarget,
                    bool aAbove);

// An option tree with every node unchecked keeps its first node checked.
void KeepOneSectionChecked(std::vector<bool>& bChecked);

}  // namespace tarvik
