/*
 * Works out which tables, list rows and page names belong to a layout's print pages, in free
 * functions that keep no state of their own. Table and input numbers count from 1, page indexes
 * from 0. The orientation test feeds the list of an orientation's tables, which in turn filters
 * the input rows and answers the orientation choice; the tables fed by an input serve the rows,
 * the selection and the chosen marks alike. Taking a page out also clears the layout's pointer to
 * it before the remaining pages are named anew.
 */
#include "ui/modulelayout/ml_print_rules.h"

#include <algorithm>
#include <memory>

#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_print_page.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

bool MlprContains(const std::vector<int32_t>& aList, int32_t aNo) {
  return std::find(aList.begin(), aList.end(), aNo) != aList.end();
}

// Empty fields are skipped before the separator is added, so {"A", "", "B"} gives "A   B" with a
// single gap.
std::string MlprJoin(const std::vector<std::string>& aFields) {
  std::string s;
  for (const std::string& f : aFields) {
    if (f.empty()) continue;
    if (!s.empty()) s += "   ";
    s += f;
  }
  return s;
}

std::string MlprOfXX(int32_t aN) {
  std::string t = T("OfXX");
  // A text without the placeholder is returned as it is; replacing at npos would throw.
  const size_t at = t.find("{1}");
  if (at != std::string::npos) t.replace(at, 3, std::to_string(aN));
  return t;
}

}  // namespace

bool MLPrintTableInOrient(const TModuleLayout& aLayout, const TMLTable& aTable, int32_t aNoOrient) {
  if (aLayout.NOrientEff() <= 1) return true;
  return aTable.NoOrient3D == aNoOrient || aTable.NoOrientAss() == aNoOrient;
}

std::vector<int32_t> MLPrintTablesOfOrient(const TModuleLayout& aLayout, int32_t aNoOrient) {
  std::vector<int32_t> tables;
  for (int32_t i = 1; i <= aLayout.NMLTables(); ++i)
    if (const TMLTable* t = aLayout.MLTable(i); t != nullptr && MLPrintTableInOrient(aLayout, *t, aNoOrient))
      tables.push_back(i);
  return tables;
}

// An input number without a circuit gives an empty list, so callers can pass a number through
// without checking it first.
std::vector<int32_t> MLPrintInputTables(const TModuleLayout& aLayout, int32_t aNoInput) {
  std::vector<int32_t> tables;
  const TInvCircuit* c = aLayout.InvCircuit(aNoInput);
  if (c == nullptr) return tables;
  for (int32_t i = 1; i <= aLayout.NMLTables(); ++i)
    if (aLayout.NModInTable(i, c->NoStringBeg, c->NoStringEnd()) > 0) tables.push_back(i);
  return tables;
}

std::vector<TMLPrintRow> MLPrintTableRows(TModuleLayout& bLayout, int32_t aNoOrient) {
  std::vector<TMLPrintRow> rows;
  for (int32_t i = 1; i <= bLayout.NMLTables(); ++i) {
    TMLTable* t = bLayout.MLTable(i);
    if (t == nullptr) continue;
    // The number is set before the orientation is tested, so the tables that get no row here are
    // numbered too.
    t->NoMLTable = i;
    if (!MLPrintTableInOrient(bLayout, *t, aNoOrient)) continue;
    rows.push_back({T("Orient_Short", toCapital) + " #" + std::to_string(t->NoOrient3D) + " " + t->Comment + " " +
                        ReStrN(t->MainWidth, 2) + " x " + ReStrN(t->MainHeight, 2) + " m",
                    i});
  }
  return rows;
}

std::vector<TMLPrintRow> MLPrintInputRows(const TModuleLayout& aLayout, int32_t aNoOrient) {
  std::vector<TMLPrintRow> rows;
  const TMainArray* array = aLayout.MainArray();
  const int32_t nSubArrays = array != nullptr ? array->NSubArrays() : 0;
  const bool multiMPPT = array != nullptr && array->UsesMultiMPPT();
  const std::vector<int32_t> shown = MLPrintTablesOfOrient(aLayout, aNoOrient);
  // A header is written when the sub-array differs from that of the last header, not once per
  // sub-array: inputs of sub-arrays 1, 1, 2, 1 give three headers. Inputs of one sub-array
  // therefore have to follow each other in the layout to share one.
  int32_t lastSubArray = -1;
  for (size_t i = 0; i < aLayout.InvCircuits.size(); ++i) {
    const int32_t no = static_cast<int32_t>(i + 1);
    const TInvCircuit& c = *aLayout.InvCircuits[i];
    const std::vector<int32_t> fed = MLPrintInputTables(aLayout, no);
    // An input that feeds no table at all is skipped here as well, none_of being true for an empty
    // list.
    if (std::none_of(fed.begin(), fed.end(), [&shown](int32_t t) { return MlprContains(shown, t); })) continue;
    // The sub-array's header comes before its first input shown.
    const TSubArray* sa = array != nullptr ? array->SubArrayById(c.NoSubArrayPar) : nullptr;
    // Without a main array, or with an id it does not know, the input's row is still written, only
    // without a header.
    if (sa != nullptr && c.NoSubArrayPar != lastSubArray) {
      lastSubArray = c.NoSubArrayPar;
      std::string header = nSubArrays <= 1 ? T("Array1", toCapital) + " " + MlprOfXX(sa->NStringCh) + " " +
                                                 T("Strings") + " "
                                           : sa->Comment + ",  ";
      header += sa->NInverter == 1 ? T("Inverter") : std::to_string(sa->NInverter) + " " + T("Inverters");
      if (sa->Inverter && sa->Inverter->Commercial) header += " " + sa->Inverter->Commercial->Model;
      rows.push_back({header, 0});
    }
    const std::string inverter = T("InvNo", toCapital) + " " + std::to_string(c.NoInvInSystem);
    const std::string mppt = multiMPPT ? T("MPPTNo", toCapital) + " " + std::to_string(c.NoInvMPPT) : std::string();
    // With at most one string the last string is not asked for, and the text names the first
    // alone.
    const std::string strings =
        c.NStringsInv <= 1 ? T("String") + " #" + std::to_string(c.NoStringBeg)
                           : T("Strings") + " #" + std::to_string(c.NoStringBeg) + " " + T("To") + " " +
                                 std::to_string(c.NoStringEnd());
    rows.push_back({MlprJoin({inverter, mppt, strings}), no});
  }
  return rows;
}

std::vector<int32_t> MLPrintSelection(const TModuleLayout& aLayout, const TMLPrintPage& aPage,
                                      const std::vector<int32_t>& aTablesChosen,
                                      const std::vector<int32_t>& aInputsChosen) {
  std::vector<int32_t> sel;
  switch (aPage.MLPageChoice) {
    // Both lists of choices are ignored here; the page's own orientation decides.
    case mlpOrient: return MLPrintTablesOfOrient(aLayout, aPage.NoOrientSel);
    case mlpTable:
      // Numbers below 1 are dropped, which covers the 0 of a header row, and a repeat is taken
      // once in the order of choice: {3, 0, 3, 1} gives {3, 1}.
      for (int32_t t : aTablesChosen)
        if (t >= 1 && !MlprContains(sel, t)) sel.push_back(t);
      return sel;
    case mlpInvMPPT:
      // Inputs may share a table, which then enters once: inputs feeding {1, 2} and {2, 3} give
      // {1, 2, 3}.
      for (int32_t c : aInputsChosen)
        if (c >= 1)
          for (int32_t t : MLPrintInputTables(aLayout, c))
            if (!MlprContains(sel, t)) sel.push_back(t);
      return sel;
    default: return sel;
  }
}

bool MLPrintTableRowChosen(const TMLPrintPage& aPage, int32_t aNoTable) {
  return aPage.MLPageChoice == mlpTable && MlprContains(aPage.MLTablesSelected, aNoTable);
}

// The mark is worked out from the page's tables, so an input that was not picked shows as chosen
// too when it shares a table with one that was.
bool MLPrintInputRowChosen(const TModuleLayout& aLayout, const TMLPrintPage& aPage, int32_t aNoInput) {
  if (aPage.MLPageChoice != mlpInvMPPT || aNoInput < 1) return false;
  const std::vector<int32_t> fed = MLPrintInputTables(aLayout, aNoInput);
  return std::any_of(fed.begin(), fed.end(), [&aPage](int32_t t) { return MlprContains(aPage.MLTablesSelected, t); });
}

// Order does not count: {1, 2} and {2, 1} are the same selection. Testing one direction is enough
// only for lists without repeats, as MLPrintSelection returns them.
bool MLSelectionDiffers(const std::vector<int32_t>& aBefore, const std::vector<int32_t>& aAfter) {
  if (aBefore.size() != aAfter.size()) return true;
  return std::any_of(aBefore.begin(), aBefore.end(), [&aAfter](int32_t t) { return !MlprContains(aAfter, t); });
}

std::string MLPrintPageName(size_t aNo) { return T("Page", toCapital) + " " + std::to_string(aNo); }

void MLRenamePrintPages(TModuleLayout& bLayout) {
  for (size_t i = 0; i < bLayout.MLPrintPages.size(); ++i) bLayout.MLPrintPages[i]->PageName = MLPrintPageName(i + 1);
}

TMLPrintPage& MLAddPrintPage(TModuleLayout& bLayout) {
  auto page = std::make_unique<TMLPrintPage>();
  // The name is made before the page is appended, hence the 1 added to the count: the first page
  // is number 1.
  page->PageName = MLPrintPageName(bLayout.MLPrintPages.size() + 1);
  bLayout.MLPrintPages.push_back(std::move(page));
  // The reference is to the page itself, not to its slot in the list, so it survives later
  // additions and ends when the page is taken out.
  return *bLayout.MLPrintPages.back();
}

bool MLRemovePrintPage(TModuleLayout& bLayout, size_t aIndex) {
  if (aIndex >= bLayout.MLPrintPages.size()) return false;
  // This has to come before the erase, which destroys the page and would leave the layout pointing
  // at freed memory.
  if (bLayout.ActualMLPrintPage == bLayout.MLPrintPages[aIndex].get()) bLayout.ActualMLPrintPage = nullptr;
  bLayout.MLPrintPages.erase(bLayout.MLPrintPages.begin() + static_cast<std::ptrdiff_t>(aIndex));
  MLRenamePrintPages(bLayout);
  return true;
}

bool MLDropInvalidPrintPages(TModuleLayout& bLayout) {
  bool dropped = false;
  // Going from the last page to the first keeps the indexes still to be visited valid after an
  // erase; with three pages i takes 2, 1 and 0.
  for (size_t i = bLayout.MLPrintPages.size(); i-- > 0;) {
    if (bLayout.MLPrintPages[i]->IsPageValid(&bLayout)) continue;
    if (bLayout.ActualMLPrintPage == bLayout.MLPrintPages[i].get()) bLayout.ActualMLPrintPage = nullptr;
    bLayout.MLPrintPages.erase(bLayout.MLPrintPages.begin() + static_cast<std::ptrdiff_t>(i));
    dropped = true;
  }
  // When no page went, the names stay untouched.
  if (dropped) MLRenamePrintPages(bLayout);
  return dropped;
}

// A smaller zoom value shows a narrower window: at zoom 1 with a window 20 wide the result is
// 0.85, which MLPrintZoomAxis turns into a width of 17.
double MLPrintZoomedIn(double aZoom, double aWindowWidthX) {
  return aWindowWidthX > kMLPrintZoomInMinWidth ? aZoom * kMLPrintZoomStep : aZoom;
}

// The limit applies to the result, so 1.8, which would become about 2.12, ends at 2.
double MLPrintZoomedOut(double aZoom) { return std::min(aZoom / kMLPrintZoomStep, kMLPrintZoomMax); }

void MLPrintZoomAxis(double aZoom, double aNewZoom, double& bLow, double& bUp) {
  // Written as a negation so that a NaN zoom is refused along with zero and negative ones; the
  // window then stays as it was.
  if (!(aZoom > 0)) return;
  const double c = aNewZoom / aZoom;
  // The width has to be taken before the low end moves. For a window from 10 to 30 and a ratio of
  // 0.85, the low end goes to 10.75 and the upper one to 10.75 + 17 = 27.75.
  const double width = bUp - bLow;
  bLow -= (c - 1) * bLow / 2;
  bUp = bLow + width * c;
}

void MLPrintDragAxis(double aLowAtPress, double aMoved, double& bLow, double& bUp) {
  const double width = bUp - bLow;
  // Counting from the low end at the press, not from the current one, keeps repeated calls during
  // one drag from adding up: a press at 5 and a move of 2 give 3 however often this runs.
  bLow = aLowAtPress - aMoved;
  bUp = bLow + width;
}

}  // namespace tarvik::ui
