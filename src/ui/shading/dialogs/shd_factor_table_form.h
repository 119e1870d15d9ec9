#pragma once
// The shading factor tables of a near-shading scene, in the program's table window: for one orientation of the
// collector plane and one kind (linear, module strings, thin objects), the beam shading loss over the grid of sun
// azimuths and heights; the total of a kind or its part above the kind below it.
//
// The tables are computed when the window opens only when those of the scene do not exist or no longer fit its
// plane; Recompute computes them again. The computation runs on worker threads under the progress window, which
// the user may abort: the scene then keeps no table at all, and printing and export are disabled until a
// computation succeeds. While it runs nothing reads the scene's tables: the window shows its own copy, taken on
// the main thread once the workers are done.
#include <functional>
#include <memory>

#include "shading/objects/shd_enums.h"
#include "ui/framework/tabl_form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TShdScene;
class TShdFactorTableTab;
}  // namespace tarvik

namespace tarvik::ui {

class TThreadProgressForm;

inline constexpr int kShdFactorTableHelpTopic = 32;

// The bindings of the window's choices.
inline constexpr int kShdTableOrientId = 101;
inline constexpr int kShdTableKindId = 102;
inline constexpr int kShdTableTotalId = 103;
inline constexpr int kShdTableSplitId = 104;

class TShdFactorTableForm : public TTablForm {
 public:
  explicit TShdFactorTableForm(QWidget* aParent);
  ~TShdFactorTableForm() override;

  using TTablForm::Execute;
  // Shows aScene's tables (computed first when they are missing or do not fit), modally over aParentForm. The
  // kind asked is the first shown; the linear one when the scene has no table of it.
  int Execute(QWidget* aParentForm, TShdScene& bScene, tFOCalcul aFOCalcul);
  // What Execute does before the window runs: the scene taken, its tables computed when needed, the table made.
  void Open(TShdScene& bScene, tFOCalcul aFOCalcul);

  // Computes every table of the scene again under the progress window; the scene's simulation parameters are
  // flagged edited.
  void OnClickRecompute();
  // Prints the table shown as the scene's report prints its chosen table (the scene's TableOmbrPrint for the time
  // of the print).
  void OnClickPrint() override;
  // How many computations ran in this window, and whether the last one ended with every table made.
  int Computations() const { return fComputations; }
  bool LastComputationDone() const { return fLastDone; }
  // The table shown (none when the scene has none of that kind and orientation).
  const TShdFactorTableTab* Shown() const { return fTab.get(); }

  // Tests: sees the progress window before the work starts (it may abort from OnRefresh), and the window once it
  // shows.
  std::function<void(TThreadProgressForm&)> OnProgress;
  std::function<void(TShdFactorTableForm&)> OnShown;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  void ComputeTables();
  // The shown copy made again from the scene's table of the chosen orientation, kind and total or part.
  void ShowChosen();
  void FillKinds();

  TShdScene* fScene = nullptr;
  std::unique_ptr<TShdFactorTableTab> fTab;
  tFOCalcul fKind = foLinear;
  int fOrient = 1;
  bool fCumul = true;
  int fComputations = 0;
  bool fLastDone = false;

  QComboBox* fOrientCombo = nullptr;
  QComboBox* fKindCombo = nullptr;
  QGroupBox* fShowBox = nullptr;
  QRadioButton* fTotal = nullptr;
  QRadioButton* fSplit = nullptr;
  QPushButton* fRecompute = nullptr;
  QLabel* fFieldType = nullptr;
  QLabel* fFieldOrient = nullptr;
  QLabel* fBacktracking = nullptr;
};

}  // namespace tarvik::ui
