#pragma once
// The DC wiring of one sub-array: strings in parallel or groups of parallel strings, the average wire length
// (going and return) and the section of each circuit (string, group, main), and what follows: each circuit's
// current and resistance, the global resistance and its loss at STC (or its voltage drop for a converter without
// MPP tracking), the wire mass and cost; the lightest or the cheapest sections that keep the loss under a target.
// It edits the wiring in place. Opening takes the main circuits from the sub-array and the target from the
// program's default. OK keeps the wiring (the dialog stays open on a wrong entry); WiringChanged then tells whether
// the user changed anything. Cancel, Escape and the close box give the wiring back whole as it came in, the
// opening's adjustments and what the wire properties dialog changed included.
#include <array>
#include <functional>
#include <memory>

#include "project/losses/wiring_resistance.h"
#include "ui/array/wiring_rules.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tarvik {
class TWiringPlot;
}

namespace tarvik {
class TSubArray;
}

namespace tarvik::ui {

inline constexpr int kWiringHelpTopic = 40;
inline constexpr int kWiringOptimiseHelpTopic = 642;
inline constexpr int kWiringParallelId = 101;
inline constexpr int kWiringGroupsLayoutId = 102;
inline constexpr int kWiringTargetId = 103;
inline constexpr int kWiringStringsPerGroupId = 108;
inline constexpr int kWiringGroupsId = 109;
inline constexpr int kWiringLengthFirstId = 111;   // circuit c: 110 + c
inline constexpr int kWiringSectionFirstId = 115;  // circuit c: 114 + c

class TWiringResistanceForm : public TFormAnc {
 public:
  TWiringResistanceForm(QWidget* aParent, TSubArray& aSubArray, TWiringResistance& bWiring);
  ~TWiringResistanceForm() override;

  QRadioButton* ParallelRadio() const { return fParallel; }
  QRadioButton* GroupsRadio() const { return fGroupsLayout; }
  QLineEdit* TargetEdit() const { return fTarget; }
  QLineEdit* StringsPerGroupEdit() const { return fStringsPerGroup; }
  QLineEdit* GroupsEdit() const { return fGroups; }
  QLineEdit* LengthEdit(int aCircuit) const { return fLength[static_cast<size_t>(aCircuit - 1)]; }
  QComboBox* SectionCombo(int aCircuit) const { return fSection[static_cast<size_t>(aCircuit - 1)]; }
  QLabel* CurrentLabel(int aCircuit) const { return fCurrent[static_cast<size_t>(aCircuit - 1)]; }
  QLabel* ResistanceLabel(int aCircuit) const { return fResistance[static_cast<size_t>(aCircuit - 1)]; }
  QLabel* GlobalResistanceLabel() const { return fGlobalRes; }
  QLabel* LossLabel() const { return fLossValue; }
  QLabel* MassLabel() const { return fMass; }
  QLabel* PriceLabel() const { return fPrice; }
  QCheckBox* MinimizeCopperBox() const { return fMinCopper; }
  QCheckBox* MinimizeCostBox() const { return fMinCost; }
  QPushButton* WiresButton() const { return fWires; }
  QPushButton* SchemaButton() const { return fSchema; }
  QPushButton* OkButton() const { return fOk; }
  QPushButton* CancelButton() const { return fCancel; }
  const TWiringGroupCounts& GroupCounts() const { return fCounts; }
  // Whether the wiring differs from what the opening made of it (to flag the variant as edited after OK).
  bool WiringChanged() const { return fWiring.IsEqual(fOpened) != 0; }
  // Opens the wire properties on the wiring (default: the modal dialog).
  std::function<void(TWiringResistance&)> OpenWireProperties;

  void OnClickMinimizeCopper();
  void OnClickMinimizeCost();
  void OnClickWires();
  // The sketch of the wiring in place of the figures, or the figures again.
  void OnClickSchema();
  bool SchemaShown() const { return fModeAff; }
  TWiringPlot* SchemaPlot() const { return fSchemaPlot.get(); }
  void StoreVariables();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;

 private:
  void FillCombo(int aCircuit);
  void OnChangeLayout(QWidget* aSender);
  // The other group count and the groups taken, when the user changed one of the two counts.
  void ApplyTypedCounts();
  double OptimizeKeepingSections(int32_t aMode);

  TSubArray& fSubArray;
  TWiringResistance& fWiring;
  TWiringResistance fOpened;
  TWiringGroupCounts fCounts;
  bool fModeAff = false;
  std::unique_ptr<TWiringPlot> fSchemaPlot;
  QWidget* fSchemaView = nullptr;
  bool fLossMode = true;
  QGroupBox* fLayoutGroup = nullptr;
  QRadioButton* fParallel = nullptr;
  QRadioButton* fGroupsLayout = nullptr;
  QGroupBox* fResistancesGroup = nullptr;
  QLabel* fOneString = nullptr;
  QLabel* fNModules = nullptr;
  QLabel* fLengthHead = nullptr;
  QLabel* fSectionHead = nullptr;
  QLabel* fCurrentHead = nullptr;
  QLabel* fResHead = nullptr;
  QLabel* fArrayResHead = nullptr;
  QLabel* fPerCircuitHead = nullptr;
  std::array<QLabel*, 3> fWireSample{};
  std::array<QLabel*, 3> fCircuitLabel{};
  std::array<QLineEdit*, 3> fLength{};
  std::array<QComboBox*, 3> fSection{};
  std::array<QLabel*, 3> fCurrent{};
  std::array<QLabel*, 3> fResistance{};
  std::array<QLabel*, 3> fCount{};
  std::array<QLabel*, 3> fArrayRes{};
  QGroupBox* fGroupBox2 = nullptr;
  QLineEdit* fStringsPerGroup = nullptr;
  QToolButton* fStringsUp = nullptr;
  QToolButton* fStringsDown = nullptr;
  QLineEdit* fGroups = nullptr;
  QToolButton* fGroupsUp = nullptr;
  QToolButton* fGroupsDown = nullptr;
  QLabel* fGlobalResLabel = nullptr;
  QLabel* fGlobalRes = nullptr;
  QLabel* fLossCaption = nullptr;
  QLabel* fLossValue = nullptr;
  QLabel* fMassCaption = nullptr;
  QLabel* fMass = nullptr;
  QLabel* fPriceCaption = nullptr;
  QLabel* fPrice = nullptr;
  QLabel* fWarning = nullptr;
  QGroupBox* fOptimGroup = nullptr;
  QLabel* fTargetLabel = nullptr;
  QLineEdit* fTarget = nullptr;
  QLabel* fTargetUnit = nullptr;
  QCheckBox* fMinCopper = nullptr;
  QCheckBox* fMinCost = nullptr;
  QPushButton* fHelp = nullptr;
  QPushButton* fSchema = nullptr;
  QPushButton* fWires = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fCancel = nullptr;
};

}  // namespace tarvik::ui
