#include "report/preview/report_options_model.h"

#include <algorithm>

#include "base/environment/init_var.h"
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
  CoverVariantCustom = o.CoverVariantCustom;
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
                   w.CoverVariantCustom != e.CoverVariantCustom ||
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

namespace tarvik {

void KeepOneSectionChecked(std::vector<bool>& bChecked, int aPreferred) {
  if (bChecked.empty() || std::any_of(bChecked.begin(), bChecked.end(), [](bool b) { return b; })) return;
  if (aPreferred >= 0 && aPreferred < static_cast<int>(bChecked.size())) bChecked[static_cast<size_t>(aPreferred)] = true;
  else bChecked[0] = true;
}

namespace {

bool ObjectLevel(TPrintOption o) { return o == TPrintOption::proGlbNewPage || o == TPrintOption::proObjNameAndComment || o == TPrintOption::proObjFileNameAndDate; }

// The codes of a key's entries under aParent, ascending, each once.
std::vector<TPrintOption> CodesUnder(const TPrtObjOptList& aList, int aKey, TPrintOption aParent) {
  TPrintOptions set;
  for (const TPrtObjOpt& e : aList.Entries())
    if (e.ObjId == aKey && e.ParentOption == aParent && e.PrintOption != TPrintOption::proUndefined) set.Include(e.PrintOption);
  return set.Codes();
}
const TPrtObjOpt* EntryOf(const TPrtObjOptList& aList, int aKey, TPrintOption aOpt, TPrintOption aParent) {
  for (const TPrtObjOpt& e : aList.Entries())
    if (e.ObjId == aKey && e.PrintOption == aOpt && (aParent == TPrintOption::proUndefined || e.ParentOption == aParent)) return &e;
  return nullptr;
}
tNodeCheck CheckOf(bool b) { return b ? tNodeCheck::ncChecked : tNodeCheck::ncUnchecked; }

void AddSubOptions(const TPrtObjOptList& aList, int aKey, TPrintOptionNode& bNode) {
  for (TPrintOption sub : CodesUnder(aList, aKey, bNode.Option)) {
    TPrintOptionNode& c = bNode.Children.emplace_back();
    c.Option = sub;
    c.ObjId = aKey;
    const TPrtObjOpt* e = EntryOf(aList, aKey, sub, bNode.Option);
    c.Radio = e != nullptr && e->IsRadioBtn;
    c.Check = CheckOf(e != nullptr && e->Enabled);
  }
}

void StoreNode(TPrintOptionNode& n, TPrtObjOptList& bList, std::vector<TReportPlotEntry>* bPlots) {
  if (n.Option == TPrintOption::proVCPredefPlot) {
    if (bPlots != nullptr)
      for (TReportPlotEntry& p : *bPlots)
        if (p.Title == n.Text) {
          p.ShowOnReport = n.Checked();
          break;
        }
  } else {
    bList.SetEnabledOptOfKey(n.ObjId, n.Option, n.Checked());
  }
  for (TPrintOptionNode& c : n.Children) StoreNode(c, bList, bPlots);
}

// The sections of the tree: every node but the objects' own (which follow their options) and the custom ones.
void Sections(std::vector<TPrintOptionNode>& bNodes, std::vector<int>& bPath, bool aRoot,
              std::vector<std::pair<std::vector<int>, TPrintOptionNode*>>& bOut) {
  for (size_t i = 0; i < bNodes.size(); ++i) {
    TPrintOptionNode& n = bNodes[i];
    bPath.push_back(static_cast<int>(i));
    const bool objectNode = aRoot && n.ObjId >= 0 && n.Option == TPrintOption::proGlbNewPage;
    if (!objectNode && n.Option != TPrintOption::proUndefined) bOut.emplace_back(bPath, &n);
    Sections(n.Children, bPath, false, bOut);
    bPath.pop_back();
  }
}

void CheckUp(TPrintOptionNode& n) {
  for (TPrintOptionNode& c : n.Children) CheckUp(c);
  if (!n.TriState || n.Children.empty()) return;
  const bool all = std::all_of(n.Children.begin(), n.Children.end(), [](const auto& c) { return c.Checked(); });
  const bool any = std::any_of(n.Children.begin(), n.Children.end(), [](const auto& c) { return c.Checked(); });
  n.Check = all ? tNodeCheck::ncChecked : any ? tNodeCheck::ncMixed : tNodeCheck::ncUnchecked;
}

}  // namespace

std::vector<TPrintOptionNode> FillOptionTree(const TPrtObjOptList& aList, const std::vector<TReportPlotEntry>* aPlots) {
  std::vector<TPrintOptionNode> tree;
  for (TPrintOption code : CodesUnder(aList, -1, TPrintOption::proUndefined)) {
    if (ObjectLevel(code)) continue;
    TPrintOptionNode& n = tree.emplace_back();
    n.Option = code;
    n.Check = CheckOf(aList.GetEnabledGlobOpt(code));
    AddSubOptions(aList, -1, n);
  }
  for (int key : aList.ObjectKeys()) {
    IPrintable* obj = aList.ObjectOfKey(key);
    if (obj == nullptr) continue;
    TPrintOptionNode& root = tree.emplace_back();
    root.Option = TPrintOption::proGlbNewPage;
    root.ObjId = key;
    root.Text = obj->GetPrintTitle();
    if (root.Text.empty()) root.Text = " ";
    bool anyEnabled = false;
    for (const TPrtObjOpt& e : aList.Entries()) anyEnabled = anyEnabled || (e.ObjId == key && e.Enabled);
    root.Check = CheckOf(anyEnabled);
    for (TPrintOption code : CodesUnder(aList, key, TPrintOption::proUndefined)) {
      if (ObjectLevel(code)) continue;
      TPrintOptionNode& n = root.Children.emplace_back();
      n.Option = code;
      n.ObjId = key;
      const TPrtObjOpt* e = EntryOf(aList, key, code, TPrintOption::proUndefined);
      n.Check = CheckOf(e != nullptr && e->Enabled);
      if (code == TPrintOption::proVCPredefPlots) {
        // Its plots decide its tick; a variant that keeps none of its own (its report prints those of its kind)
        // shows the section as the settings keep it.
        n.TriState = true;
        if (aPlots != nullptr) {
          for (const TReportPlotEntry& p : *aPlots) {
            if (p.OwnSection) continue;
            TPrintOptionNode& leaf = n.Children.emplace_back();
            leaf.Option = TPrintOption::proVCPredefPlot;
            leaf.Text = p.Title;
            leaf.Check = CheckOf(p.ShowOnReport);
          }
          CheckUp(n);
        }
      } else {
        AddSubOptions(aList, key, n);
      }
    }
  }
  return tree;
}

bool StoreOptionTree(std::vector<TPrintOptionNode>& bTree, TPrtObjOptList& bList, std::vector<TReportPlotEntry>* bPlots,
                     const std::vector<int>& aLastUnchecked) {
  // An object's root is neither counted nor the one given back its tick: it only carries the object's new-page
  // entry, so a report left with it alone would be empty. The tick that comes back is the one the user just took
  // off: the untick is refused where it was made, instead of a section elsewhere in the tree turning on unseen.
  std::vector<std::pair<std::vector<int>, TPrintOptionNode*>> sections;
  std::vector<int> path;
  Sections(bTree, path, true, sections);
  std::vector<bool> checked;
  int preferred = -1;
  for (size_t i = 0; i < sections.size(); ++i) {
    checked.push_back(sections[i].second->Checked());
    if (sections[i].first == aLastUnchecked) preferred = static_cast<int>(i);
  }
  const std::vector<bool> before = checked;
  KeepOneSectionChecked(checked, preferred);
  const bool rechecked = checked != before;
  for (size_t i = 0; i < sections.size(); ++i)
    if (checked[i] && !before[i]) {
      TPrintOptionNode& n = *sections[i].second;
      n.Check = tNodeCheck::ncChecked;
      for (TPrintOptionNode& c : n.Children) c.Check = tNodeCheck::ncChecked;
    }
  for (TPrintOptionNode& n : bTree) {
    // An object's node follows its options.
    if (n.ObjId >= 0 && n.Option == TPrintOption::proGlbNewPage)
      n.Check = CheckOf(std::any_of(n.Children.begin(), n.Children.end(), [](const auto& c) { return c.Checked(); }));
    CheckUp(n);
    StoreNode(n, bList, bPlots);
  }
  return rechecked;
}

void StoreAsUserDefaults(const TPrintSettings& s, TPrintPrefs& p) {
  p.FirstCommentDisplay = s.FirstCommentDisplay;
  p.FirstComment = s.FirstCommentDisplay == 2 ? s.FirstCommentText : std::string();
  p.FirstCommentBold = s.FirstCommentBold;
  p.ShowLogo = s.HeaderShowLogo;
  p.PrintColors = s.PrintColors;
  p.EnergyUnit = static_cast<int32_t>(s.EnergyUnit == uikWh || s.EnergyUnit == uiMWh || s.EnergyUnit == uiGWh ? s.EnergyUnit : uikWh);
  p.PCNDec = s.PCNDec;
  p.PrintCoverPage = s.PrintCoverPage;
  p.CoverPageNumber = s.CoverPageNumber;
  p.CoverPImgReplaceByTxt = s.CoverPImgReplaceByTxt;
  p.PrintUserCompany = s.PrintUserCompany;
  p.PrintUserName = s.PrintUserName;
  p.PrintUserAddress = s.PrintUserAddress;
  p.PrintUserCityZip = s.PrintUserCityZip;
  p.PrintUserCountry = s.PrintUserCountry;
  p.PrintUserPhoneFax = s.PrintUserPhoneFax;
  p.PrintUserEmail = s.PrintUserEmail;
  p.PrintUserWebURL = s.PrintUserWebURL;
  p.PrintUserFiscalID = s.PrintUserFiscalID;
  p.UserDesignation = s.UserDesignation;
  p.UserSignatureBox = s.UserSignatureBox;
  p.UserShowLogo = s.UserShowLogo;
  p.Language = s.Lang != lgNone ? s.Lang : CurrentLanguage();
  std::string codes;
  for (const int32_t c : s.PrintedSections) codes += (codes.empty() ? "" : ";") + std::to_string(c);
  p.PrintedSections = codes;
}

}  // namespace tarvik
