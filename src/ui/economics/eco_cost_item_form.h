#pragma once
// One cost item of the economic evaluation, new or edited: its name (typed, or one of the system's usual items),
// the item it is a sub-cost of (a new item only), debit or credit, and for an investment item amount or percentage
// and its tax depreciation (none, linear, reducing balance: residual value, period within the project life,
// coefficient). A credit is never depreciated.
//   OK      copies the working item into the edited one, or adds the new item to the list or under the parent
//           chosen (that very item, whatever others look like it); an investment item needs a name.
//   Cancel  (Escape, the close box) leaves the evaluation as it was: the dialog edits a working copy.
#include <memory>

#include "project/economics/eco_evaluation.h"
#include "ui/framework/form_anc.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace tarvik::ui {

inline constexpr int kEcoItemNameId = 101;
inline constexpr int kEcoItemCreditId = 102;
inline constexpr int kEcoItemFormatId = 103;
inline constexpr int kEcoItemResidualId = 104;
inline constexpr int kEcoItemDeprecNoneId = 105;
inline constexpr int kEcoItemDeprecLinearId = 106;
inline constexpr int kEcoItemDeprecDecliningId = 107;
inline constexpr int kEcoItemDeprecDurationId = 108;
inline constexpr int kEcoItemDeprecCoeffId = 109;

// Adds a new item at the end of the evaluation's list, or of aParent's sub-items when aParent is an item of that
// list; the item added.
TInvestmentCost* AddInvestmentCost(TEcoEvaluation& bEco, std::unique_ptr<TInvestmentCost> aItem, TInvestmentCost* aParent);
TOperatingCost* AddOperatingCost(TEcoEvaluation& bEco, std::unique_ptr<TOperatingCost> aItem, TOperatingCost* aParent);

class TEcoInvestmentCostForm : public TFormAnc {
 public:
  // aEdited null: a new item, under aProposedParent when that is a top-level item that is no component.
  TEcoInvestmentCostForm(QWidget* aParent, TEcoEvaluation& bEco, TInvestmentCost* aEdited,
                         const TInvestmentCost* aProposedParent = nullptr);
  ~TEcoInvestmentCostForm() override;
  // The item added by OK (null for an edit or a cancel).
  TInvestmentCost* Added() const { return fAdded; }
  TInvestmentCost& Working() { return *fItem; }
  QComboBox* NameBox() const { return fName; }
  QComboBox* ParentBox() const { return fParentBox; }

 protected:
  void OnExecute() override;
  // The working copy goes with the dialog: nothing to give back.
  void RevertModel() override {}
  int CanClose() override;
  void OnAccepted() override;

 private:
  void Refresh();

  TEcoEvaluation& fEco;
  TInvestmentCost* fEdited;
  std::unique_ptr<TInvestmentCost> fItem;
  TInvestmentCost* fAdded = nullptr;
  TTransferControlEdit* fDeprecDuration = nullptr;
  TTransferControlEdit* fResidual = nullptr;
  QComboBox* fName = nullptr;
  QComboBox* fParentBox = nullptr;
  QGroupBox* fDeprec = nullptr;
  QWidget* fCreditFrame = nullptr;
  QWidget* fFormatFrame = nullptr;
  QWidget* fDeprecFrame = nullptr;
};

class TEcoOperatingCostForm : public TFormAnc {
 public:
  TEcoOperatingCostForm(QWidget* aParent, TEcoEvaluation& bEco, TOperatingCost* aEdited,
                        const TOperatingCost* aProposedParent = nullptr);
  ~TEcoOperatingCostForm() override;
  TOperatingCost* Added() const { return fAdded; }
  TOperatingCost& Working() { return *fItem; }
  QComboBox* NameBox() const { return fName; }
  QComboBox* ParentBox() const { return fParentBox; }

 protected:
  void OnExecute() override;
  // The working copy goes with the dialog: nothing to give back.
  void RevertModel() override {}
  void OnAccepted() override;

 private:
  TEcoEvaluation& fEco;
  TOperatingCost* fEdited;
  std::unique_ptr<TOperatingCost> fItem;
  TOperatingCost* fAdded = nullptr;
  QComboBox* fName = nullptr;
  QComboBox* fParentBox = nullptr;
  QWidget* fCreditFrame = nullptr;
};

}  // namespace tarvik::ui
