#pragma once
// The comparisons of a measured-data variant: which measured variable each one sets against its simulated
// counterpart, over which period and by which step (hourly, daily, monthly), and which conditions keep an hour.
// One comparison is shown at a time, chosen in the list of titles (whose text is the title, typed in place);
// The user's condition is defined in a dialog of its own (Define condition, shown while that condition is on).
// New adds one, Delete removes the one shown (at once, without a question; the last one gone, a new one takes its
// place), the automatic label names it after its variable. Moving to another one, New and OK first accept the one
// shown: a blank title, the new comparison's own, or one another comparison has already is refused.
//   OK       when the comparisons differ from the variant's, they replace them and the variant's results are reset.
//            A comparison made by New and left as it came is dropped.
//   Cancel   (Escape, the close box) leaves the variant as it was: the dialog works on copies only.
#include <functional>
#include <memory>
#include <vector>

#include "ui/framework/control_adaptor.h"
#include "ui/framework/form_anc.h"
#include "ui/measured/compare_mes_rules.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QListWidget;
class QPushButton;
class QButtonGroup;

namespace tarvik {
class TVCalculMes;
}  // namespace tarvik

namespace tarvik::ui {

class TCompareConditionForm;

inline constexpr int kCompareMesHelpTopic = 64;
inline constexpr int kCmpVarId = 110;
inline constexpr int kCmpDateBegId = 111;
inline constexpr int kCmpDateEndId = 112;
inline constexpr int kCmpStepId = 113;

class TCompareMesForm : public TFormAnc {
 public:
  TCompareMesForm(QWidget* aParent, TVCalculMes& bVariant);
  ~TCompareMesForm() override;

  // Told of the user condition's dialog before it runs (the tests drive it from there).
  std::function<void(TCompareConditionForm&)> OnConditionDialog;

  bool VariantChanged() const { return fChanged; }
  // The comparisons as edited, and the one shown (from 1).
  const TCompareList& Edited() const { return fList; }
  int ShownNo() const { return fNo; }
  const TCompareMes& Shown() const { return *fShown; }

 protected:
  void OnExecute() override;
  int CanClose() override;
  void SetTextLanguage() override;
  // Nothing reaches the variant before OK: what Cancel leaves behind is only the dialog's own copies.
  void RevertModel() override {}

 private:
  void FillCompareCombo();
  void FillConditions();
  void ShowConditions();
  void Refresh();
  void Show(int aNo);
  void NewComparison();
  void DeleteComparison();
  // The title typed in the list accepted (or put back when refused).
  void AcceptTitle();
  bool TitleAccepted(const std::string& aTitle);
  // The comparison shown accepted into the list: what moving away from it, New and OK ask first.
  bool AcceptShown();
  void OnComboChosen(int aIndex);
  void OnConditionsChanged();
  void OnAutomaticLabel();
  std::vector<std::string> OtherTitles() const;

  TVCalculMes& fVariant;
  TCompareList fList;
  std::unique_ptr<TCompareMes> fShown;
  // The comparison as New made it, while the one shown is that new one.
  std::unique_ptr<TCompareMes> fMade;
  int fNo = 0;
  bool fChanged = false;
  bool fTitlePending = false;
  std::vector<int> fConditionNos;

  QComboBox *fCompare = nullptr, *fVar = nullptr;
  QPushButton *fLabelBtn = nullptr, *fNewBtn = nullptr, *fDeleteBtn = nullptr, *fDefineBtn = nullptr;
  QListWidget* fConditions = nullptr;
  QDateEdit *fBegin = nullptr, *fEnd = nullptr;
  QCheckBox *fBeginDefault = nullptr, *fEndDefault = nullptr;
  QWidget* fStepFrame = nullptr;
  QButtonGroup* fStepGroup = nullptr;
  TComboBoxAdaptor<TVarIdent>* fVarAdaptor = nullptr;
};

}  // namespace tarvik::ui
