#pragma once
// The element-grouping dialog: a number of elements (strings) split into groups, by the number of groups or by the
// elements per group; the dialog shows the split it comes to (first groups of one size, then the others of another
// when the elements do not divide evenly). OK keeps the split edited in the caller's grouping, Cancel gives the
// grouping back as it came (the bindings remember it).
#include "ui/framework/form_anc.h"
#include "util/math/accumulators.h"

class QLabel;
class QLineEdit;

namespace tarvik::ui {

inline constexpr int kGroupingNGroupsId = 100, kGroupingNElemPerGroupId = 101, kGroupingNElemId = 102,
                     kGroupingNGroup1Id = 103, kGroupingNGroup2Id = 104, kGroupingNElem1Id = 105,
                     kGroupingNElem2Id = 106;
inline constexpr int kGroupingHelpTopic = 690;

class TCircuitNodeGroupingForm : public TFormAnc {
 public:
  explicit TCircuitNodeGroupingForm(QWidget* aParent);
  // Runs modally on the grouping: mrOk or mrCancel.
  int Execute(TElementGrouping& bGrouping);
  // The second line of the split (shown only when the groups differ in size).
  bool SecondLineShown() const;

 protected:
  void OnExecute() override;

 private:
  void Refresh();
  TElementGrouping* fGrouping = nullptr;
  int fNGroups = 1, fNElemPerGroup = 1;
  QLineEdit* fNGroupsEdit = nullptr;
  QLineEdit* fNElemPerGroupEdit = nullptr;
  QLabel *fNElem = nullptr, *fNGroup1 = nullptr, *fNGroup2 = nullptr, *fNElem1 = nullptr, *fNElem2 = nullptr,
         *fMult1 = nullptr, *fMult2 = nullptr;
  bool fInRefresh = false;
};

}  // namespace tarvik::ui
