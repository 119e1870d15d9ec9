#pragma once
// The output file a run of the variant writes: whether there is one, its name and folder, separated or
// fixed-width fields, the decimal separator, the date and hour columns, hourly, daily or monthly values, their
// units, and the variables in column order (a tree to tick them, a list to drag them into order).
//   OK       reads the entries back (a wrong one keeps the dialog open on it) and writes the definition into the
//            variant, whose output switch follows; the variables ticked are remembered for the next definitions.
//   Cancel   (Escape, the close box) leaves the variant as it was, whatever was done here.
//   Save as template writes a model (".SFI") and nothing else; Load from template takes a model's layout, units and
//            variables, keeps the name proposed and switches the output on.
// Opened from a batch, the file cannot be switched off.
#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "ui/framework/form_anc.h"
#include "ui/results/simul_fich_rules.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace tarvik {
class TVCalcul;
class TVarSimulList;
}  // namespace tarvik

namespace tarvik::ui {

class TSaveObjPVForm;
// The model save dialog's style (the comment editable, bit 7; bit 1 has no effect there) and the model choice's
// return mode (the object loaded, OK and Cancel shown).
inline constexpr int kSfiTemplateSaveStyle = 130;
inline constexpr int kSfiTemplateChoiceMode = 25;

class TResultVarSelector;

inline constexpr int kSimulFichHelpTopic = 53;
inline constexpr int kSfiFileId = 101;
inline constexpr int kSfiNoOutputId = 102;
inline constexpr int kSfiOutputId = 103;
inline constexpr int kSfiCSVId = 104;
inline constexpr int kSfiFixedId = 105;
inline constexpr int kSfiSeparId = 106;
inline constexpr int kSfiColumnsId = 107;
inline constexpr int kSfiDatesId = 108;
inline constexpr int kSfiValuesId = 109;
inline constexpr int kSfiIrradUnitId = 110;
inline constexpr int kSfiEnergyUnitId = 111;
inline constexpr int kSfiHeadUnitId = 112;
inline constexpr int kSfiFlowUnitId = 113;
inline constexpr int kSfiDecimalPointId = 120;
inline constexpr int kSfiDecimalCommaId = 121;

class TSimulFichForm : public TFormAnc {
 public:
  // aMode: kSimulFichFromSimulation or kSimulFichFromBatch. aProjectFile, aVariantFile: the names the proposed
  // file is made of. bFolder: the folder of the variant's file (empty: the default one), the one chosen on OK.
  TSimulFichForm(QWidget* aParent, TVCalcul& bVariant, int aMode, std::string aProjectFile, std::string aVariantFile,
                 std::string& bFolder);
  ~TSimulFichForm() override;

  // The file chooser of Change (the proposed full path; an empty answer changes nothing), and that of the
  // templates (aSave: to write one; aDefault: the folder and name proposed). Unset: the program's dialogs.
  std::function<QString(const QString& aProposed)> ChooseOutputFile;
  std::function<QString(bool aSave, const QString& aDefault)> ChooseTemplate;
  // Told of the object save dialog of "Save as model" while it shows (when ChooseTemplate is unset).
  std::function<void(TSaveObjPVForm&)> OnTemplateSaveDialog;

  // Whether OK changed the variant's definition or switch.
  bool VariantChanged() const { return fChanged; }
  const TSimulFichEdit& Edit() const { return fEdit; }
  TResultVarSelector& Selector() const { return *fSelector; }

 protected:
  void OnExecute() override;
  int CanClose() override;

 private:
  void Refresh();
  void FillUnitCombos();
  void OnChangeFile();
  void SaveAsTemplate();
  void LoadFromTemplate();
  QString TemplateFolder() const;

  TVCalcul& fVariant;
  int fMode;
  std::string fProjectFile, fVariantFile;
  std::string& fFolder;
  TSimulFichEdit fEdit;
  bool fOutputOn = true;
  bool fChanged = false;
  tVarAcc fUnitsAcc = vaNone;

  QRadioButton *fNoOutput = nullptr, *fOutput = nullptr, *fCSV = nullptr, *fFixed = nullptr;
  QRadioButton *fPoint = nullptr, *fComma = nullptr;
  QLineEdit *fFileEdit = nullptr, *fColumns = nullptr;
  QWidget* fColumnsUpDown = nullptr;
  QToolButton *fColumnsUp = nullptr, *fColumnsDown = nullptr;
  QPushButton* fChangeBtn = nullptr;
  QComboBox *fSepar = nullptr, *fIrrad = nullptr, *fEnergy = nullptr, *fHead = nullptr, *fFlow = nullptr;
  QWidget *fDatesFrame = nullptr, *fValuesFrame = nullptr;
  QButtonGroup *fDatesGroup = nullptr, *fValuesGroup = nullptr;
  QGroupBox *fFields = nullptr, *fUnits = nullptr, *fDates = nullptr, *fValues = nullptr;
  QLabel *fFolderLabel = nullptr;
  QTreeWidget* fTree = nullptr;
  QListWidget* fList = nullptr;
  TResultVarSelector* fSelector = nullptr;
  // The variables offered when the variant holds none yet (never simulated): those a run of its kind makes.
  std::unique_ptr<TVarSimulList> fOffered;
};

}  // namespace tarvik::ui
