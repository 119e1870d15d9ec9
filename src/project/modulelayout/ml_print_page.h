#pragma once
// A print page of the module layout: one orientation, the tables drawn on it and the window of the drawing it
// shows. The pages are stored with the layout (its "PrintPages" list), edited in the layout's print dialog and,
// when the layout asks for it, drawn one after the other into the variant's report.
//
// Stored form, each page's lines two spaces deeper than the list: "PageName" (when not empty), "PageChoice" by
// its full value name (when not mlpNone), "NoOrientSel" (when not 0), "SelectedTables" (the numbers each followed
// by ","; when not empty), "PrintWholeView" (always), the four window bounds and "Zoom".
#include <cstdint>
#include <string>
#include <vector>

#include "util/tags/enum_codes.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

class TModuleLayout;

class TMLPrintPage : public TTaggedObject {
 public:
  std::string_view ClassName() const override { return "TMLPrintPage"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int aOptions) override;

  // Without a layout, every page; else a page with at least one table, each number at most the table count.
  bool IsPageValid(const TModuleLayout* aModuleLayout) const;
  // Same choice, orientation, whole-view flag and selection (in any order), window bounds and zoom within 0.1.
  // Both selections are left sorted.
  bool IsEqual(TMLPrintPage& bPage);
  void CopyInst(const TMLPrintPage& aSource);

  std::string PageName;
  int32_t NoOrientSel = 1;
  tMLPrintChoice MLPageChoice = mlpOrient;
  std::vector<int32_t> MLTablesSelected;
  bool PrintWholeView = true;
  // The window of the drawing, m; (0, 1) stands for the whole range of that axis.
  double AxeXValLow = 0, AxeXValUp = 1, AxeYValLow = 0, AxeYValUp = 1;
  double Zoom = 1.0;
};

}  // namespace tarvik
