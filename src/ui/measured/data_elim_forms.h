#pragma once
// The tools of a comparison plot (measured against simulated values) in the plot window, and the question asked
// when its window closes over changed eliminations. All three edit the plot they are given in place.
//
// TComparisonTypeForm, the graph type: the kinds the plot offers (by its step and auxiliary values).
//   OK       the kind chosen becomes the plot's; the plot window draws it again.
//   Cancel   (Escape, the close box) leaves the plot's kind.
// TDataElimGraphForm, the elimination of data: how eliminated points are shown and where they are to be stored,
// two criteria on the values (kind, lower and upper limits, a threshold on the simulated value, the limits drawn),
// the hours of the day and the period shown.
//   Apply        reads every entry back (a wrong one keeps its control focused and nothing is applied), then
//                flags the points the criteria eliminate; the dialog stays open.
//   Restore all  clears every elimination but the automatic ones and closes.
//   Close        (Escape, the close box) closes; what was applied stays, what was typed stays in the plot.
// TDataElimModeForm, how the eliminations of a closed comparison graph are to be saved.
//   OK       answers the choice (0 not saved, 1 with this comparison, 2 in the variant, 3 in the measured data).
//   Cancel   (Escape, the close box) answers 0: nothing of the graph's eliminations is kept.
#include <array>

#include "plot/comparison/compare_elim.h"
#include "ui/framework/form_anc.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace tarvik {
class TComparePlot;
}

namespace tarvik::ui {

inline constexpr int kDataElimHelpTopic = 67;
inline constexpr int kCmpTypeId = 101;

class TComparisonTypeForm : public TFormAnc {
 public:
  TComparisonTypeForm(QWidget* aParent, TComparePlot& bPlot);
  QButtonGroup* Kinds() const { return fKinds; }

 protected:
  void OnExecute() override;

 private:
  TComparePlot& fPlot;
  QGroupBox* fFrame = nullptr;
  QButtonGroup* fKinds = nullptr;
};

// Bindings of the elimination dialog: the criterion k (0 first, 1 second) at kElimCritId[k] + offset.
inline constexpr int kElimAffId = 101;
inline constexpr int kElimMemId = 104;
inline constexpr std::array<int, 2> kElimCritId = {200, 300};
inline constexpr int kElimMinChkOff = 5, kElimMaxChkOff = 6, kElimThrChkOff = 7;
inline constexpr int kElimMinOff = 8, kElimMaxOff = 9, kElimThrOff = 10, kElimDottedOff = 12;
inline constexpr int kElimCutId = 401;
inline constexpr int kElimHMinId = 406, kElimHMaxId = 407;
inline constexpr int kElimPeriodId = 410;
inline constexpr int kElimDateDebId = 412, kElimDateFinId = 413;

class TDataElimGraphForm : public TFormAnc {
 public:
  TDataElimGraphForm(QWidget* aParent, TComparePlot& bPlot);
  ~TDataElimGraphForm() override;

  void Apply();
  void RestoreAll();
  QTabWidget* Pages() const { return fPages; }
  const std::array<TElimCriterion, 2>& Criteria() const { return fCriteria; }

 protected:
  void OnExecute() override;
  void RevertModel() override {}  // the plot is edited in place and kept as it is when the dialog closes

 private:
  struct TCriterionControls {
    std::array<QRadioButton*, 5> Kind{};
    QCheckBox *MinChk = nullptr, *MaxChk = nullptr, *ThrChk = nullptr, *Dotted = nullptr;
    QLineEdit *Min = nullptr, *Max = nullptr, *Thr = nullptr;
  };
  QWidget* MakeCriterionPage(int aNo);
  void ShowState();

  TComparePlot& fPlot;
  std::array<TElimCriterion, 2> fCriteria{};
  std::array<TCriterionControls, 2> fCrit{};
  QTabWidget* fPages = nullptr;
  std::array<QRadioButton*, 3> fAff{}, fMem{};
  QGroupBox* fMemGroup = nullptr;
  std::array<QRadioButton*, 5> fCut{};
  std::array<QRadioButton*, 2> fPeriod{};
  QLineEdit *fHMin = nullptr, *fHMax = nullptr;
  QDateEdit *fDateDeb = nullptr, *fDateFin = nullptr;
};

inline constexpr int kElimStoreId = 101;

class TDataElimModeForm : public TFormAnc {
 public:
  TDataElimModeForm(QWidget* aParent, int aMode);
  // The mode chosen on OK; 0 (nothing kept) after Cancel.
  int Chosen() const { return fChosen; }
  QButtonGroup* Modes() const { return fModes; }

 protected:
  void OnExecute() override;
  void OnAccepted() override { fChosen = fMode; }

 private:
  int fMode = 0;
  int fChosen = 0;
  QGroupBox* fFrame = nullptr;
  QButtonGroup* fModes = nullptr;
};

}  // namespace tarvik::ui
