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
#include "report/document/print_options.h"
#include "util/text/date_type.h"

namespace tarvik {

struct TReportPlotEntry {
  std::string Title;
  bool ShowOnReport = false;
  // The loss diagram, normalised productions and performance ratio: sections of their own, not among the
  // predefined plots of the option tree.
  bool OwnSection = false;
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
  bool CoverVariantCustom = false;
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
// The same, keeping aPreferred checked instead (the section the user just unticked), when it is a node.
void KeepOneSectionChecked(std::vector<bool>& bChecked, int aPreferred);

// ---- the option tree of a report (which sections print) ----

enum class tNodeCheck : uint8_t { ncUnchecked, ncChecked, ncMixed };

struct TPrintOptionNode {
  TPrintOption Option = TPrintOption::proUndefined;
  std::string Text;  // shown instead of the option's caption when not empty
  int ObjId = -1;    // key of the object whose option the node shows; -1 for global options and plot leaves
  bool Radio = false;
  bool TriState = false;  // the predefined plots' node: its state follows its plots
  tNodeCheck Check = tNodeCheck::ncUnchecked;
  std::vector<TPrintOptionNode> Children;
  bool Checked() const { return Check != tNodeCheck::ncUnchecked; }
  // The caption shown: the node's text, else the caption of its code.
  std::string Caption() const { return Text.empty() ? PrintOptionText(Option) : Text; }
};

// The tree of a report's option list: its global options with their sub-options, then one node per object (its
// print title) with its options in code order (the three object-level codes left out) and their sub-options; the
// predefined plots' node holds one leaf per plot of aPlots (those with a section of their own left out), checked
// when the plot is on the report, and is checked, mixed or unchecked by them (unchecked without plots).
std::vector<TPrintOptionNode> FillOptionTree(const TPrtObjOptList& aList, const std::vector<TReportPlotEntry>* aPlots);

// Reads the tree back into the list (any state but unchecked enables) and the plots' flags (by title). A tree
// left with no section checked gets one back first: the node at aLastUnchecked (a path of child indexes from the
// root, the section the user just unticked) when it names one, else the first section; answers whether it did.
bool StoreOptionTree(std::vector<TPrintOptionNode>& bTree, TPrtObjOptList& bList, std::vector<TReportPlotEntry>* bPlots,
                     const std::vector<int>& aLastUnchecked = {});

// The user's default report settings (the preferences' "Print" section) from a report's settings, as "Set as
// default" keeps them: everything the defaults hold; the client fields, the cover texts and picture, the custom
// project name and the variant notes are the project's own and stay out.
struct TPrintPrefs;
void StoreAsUserDefaults(const TPrintSettings& aSettings, TPrintPrefs& bPrefs);

}  // namespace tarvik
