/*
 * Keeps the choices of one print page and gives them a stored form, a validity check, a comparison
 * and a copy. The stored form is a list of tags tied to the addresses of the page's fields, so
 * that reading fills the fields directly. The selection holds table numbers, not pointers, and has
 * to be checked against the layout's present table count before use. A field added to the class
 * needs its line in the tag list, the comparison and the copy.
 */
#include "project/modulelayout/ml_print_page.h"

#include <algorithm>
#include <cmath>

#include "project/modulelayout/module_layout.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"

namespace tarvik {

std::unique_ptr<TTaggedObject> TMLPrintPage::NewInstance() const { return std::make_unique<TMLPrintPage>(); }

void TMLPrintPage::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  l.AddNew<TTagString>("PageName", &PageName, ind);
  l.AddNew<TTagEnum>("PageChoice", &MLPageChoice, ind, kTagOptEnumWithPrefix);
  l.AddNew<TTagInteger>("NoOrientSel", &NoOrientSel, ind);
  l.AddNew<TTagListInteger>("SelectedTables", &MLTablesSelected, ind);
  l.AddNew<TTagBool>("PrintWholeView", &PrintWholeView, ind);
  l.AddNew<TTagReal>("AxeXValLow", &AxeXValLow, ind, 0, 1, 12);
  l.AddNew<TTagReal>("AxeXValUp", &AxeXValUp, ind, 0, 1, 12);
  l.AddNew<TTagReal>("AxeYValLow", &AxeYValLow, ind, 0, 1, 12);
  l.AddNew<TTagReal>("AxeYValUp", &AxeYValUp, ind, 0, 1, 12);
  l.AddNew<TTagReal>("Zoom", &Zoom, ind, 0, 3, 6);
  // Reading appends to the list: a page read again starts from an empty selection.
  if ((aOptions & 1) != 0) MLTablesSelected.clear();
}

bool TMLPrintPage::IsPageValid(const TModuleLayout* aModuleLayout) const {
  if (aModuleLayout == nullptr) return true;
  if (MLTablesSelected.empty()) return false;
  return std::all_of(MLTablesSelected.begin(), MLTablesSelected.end(),
                     [&](int32_t no) { return no <= aModuleLayout->NMLTables(); });
}

// Sorting both selections lets the search below be binary and makes their order irrelevant; it is
// also why neither page is const. PageName is not compared, so pages that differ only by name are
// equal.
bool TMLPrintPage::IsEqual(TMLPrintPage& bPage) {
  std::sort(MLTablesSelected.begin(), MLTablesSelected.end());
  std::sort(bPage.MLTablesSelected.begin(), bPage.MLTablesSelected.end());
  // One tolerance serves the bounds and the zoom alike: zooms of 1.0 and 1.05 count as equal, 1.0
  // and 1.2 do not.
  constexpr double kTol = 0.1;
  // The sizes are compared first, since the search at the end runs in one direction only.
  if (MLPageChoice != bPage.MLPageChoice || MLTablesSelected.size() != bPage.MLTablesSelected.size() ||
      NoOrientSel != bPage.NoOrientSel || PrintWholeView != bPage.PrintWholeView)
    return false;
  if (std::abs(AxeXValLow - bPage.AxeXValLow) > kTol || std::abs(AxeXValUp - bPage.AxeXValUp) > kTol ||
      std::abs(AxeYValLow - bPage.AxeYValLow) > kTol || std::abs(AxeYValUp - bPage.AxeYValUp) > kTol ||
      std::abs(Zoom - bPage.Zoom) > kTol)
    return false;
  return std::all_of(MLTablesSelected.begin(), MLTablesSelected.end(), [&](int32_t no) {
    return std::binary_search(bPage.MLTablesSelected.begin(), bPage.MLTablesSelected.end(), no);
  });
}

void TMLPrintPage::CopyInst(const TMLPrintPage& aSource) {
  TTaggedObject::CopyInst(aSource);
  PageName = aSource.PageName;
  MLPageChoice = aSource.MLPageChoice;
  NoOrientSel = aSource.NoOrientSel;
  PrintWholeView = aSource.PrintWholeView;
  AxeXValLow = aSource.AxeXValLow;
  AxeXValUp = aSource.AxeXValUp;
  AxeYValLow = aSource.AxeYValLow;
  AxeYValUp = aSource.AxeYValUp;
  Zoom = aSource.Zoom;
  MLTablesSelected = aSource.MLTablesSelected;
}

}  // namespace tarvik
