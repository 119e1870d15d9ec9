#pragma once
// The tool that finds the best fixed operating voltage of an array: for a meteo file and a PV module chosen in the
// databases (the modules narrowed to one manufacturer at will), modules in series and in parallel on a plane, a
// wire and a protection diode, it plots the average power at each fixed voltage over the year, the summer or the
// winter, at the array output and after the wiring and diode losses. It edits only its own study and has a Close
// button only; the caller reads the voltage of the most yearly power after the losses (0 V when it could not be
// computed) however the tool was closed. The meteo file and the module chosen last are remembered in the
// preferences; Open shows the meteo file in its window, or edits the module in its dialog (a module saved there is
// taken again from the list); Print shows the page of the study in the report preview. Escape and the close box
// close as Close does.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/components/pvmodule/voltage_optimise_session.h"
#include "ui/framework/form_anc.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvik {
class TCurveSetPlot;
class TListeObjetsPV;
class TPrint;
}  // namespace tarvik

namespace tarvik::ui {

class TColumnListBox;
class TPlotView;
class TScaleUpDown;

inline constexpr int kVoltageOptimiseHelpTopic = 689;

class TVoltageOptimiseForm : public TFormAnc {
 public:
  explicit TVoltageOptimiseForm(QWidget* aParent);
  ~TVoltageOptimiseForm() override;

  TVoltageOptimiseSession& Session() { return fSession; }
  QComboBox* MeteoCombo() const { return fMeteoBox; }
  QComboBox* ManufCombo() const { return fManufBox; }
  QComboBox* ModuleCombo() const { return fModuleBox; }
  // The module box's drop-down: the list's columns under their titles.
  TColumnListBox* ModuleColumns() const { return fModuleView; }
  QLineEdit* TiltEdit() const { return fTilt; }
  QLineEdit* AzimEdit() const { return fAzim; }
  QLineEdit* SeriesEdit() const { return fNSerie; }
  QLineEdit* ParallelEdit() const { return fNParall; }
  QLineEdit* WireLengthEdit() const { return fWireLength; }
  QComboBox* WireSectionCombo() const { return fWireSect; }
  QLabel* ResistanceLabel() const { return fResValue; }
  QCheckBox* ShowArrayBox() const { return fShowArray; }
  QCheckBox* ShowResBox() const { return fShowRes; }
  QCheckBox* SeasonBox(int aSeason) const { return fSeason[static_cast<size_t>(aSeason)]; }
  // The up and down buttons of tilt, azimuth, modules in series and strings in parallel (0 .. 3).
  QToolButton* UpButton(int aEdit) const { return fUp[static_cast<size_t>(aEdit)]; }
  QToolButton* DownButton(int aEdit) const { return fDown[static_cast<size_t>(aEdit)]; }
  TScaleUpDown* ScaleYUpDown() const { return fScaleY; }
  TCurveSetPlot* Plot() const { return fPlot.get(); }
  TPlotView* PlotView() const { return fView; }
  QPushButton* MeteoOpenButton() const { return fMetOpen; }
  QPushButton* ModuleOpenButton() const { return fModuleOpen; }
  QPushButton* PrintButton() const { return fPrint; }
  QPushButton* CloseButton() const { return fClose; }
  double OptimVoltage() const { return fSession.OptimVoltage; }

  void StoreVariables(TVoltOptSender aSender);
  // Says why a file could not be read (a message box; a test may listen instead).
  std::function<void(const QString& aCaption, const QString& aText)> Tell;
  // The meteo file of that path shown in the meteo window, on that file only (the window by default).
  std::function<void(const std::string& aPath)> OpenMeteoFile;
  // The module edited in the PV module dialog; its result (13 saved under its name, 14 under another).
  std::function<int(TPVModule& bModule)> EditModule;
  // The report preview of a print document; the preview window by default.
  std::function<void(TPrint& aPrint)> RunPreview;

  void OnClickOpenMet();
  void OnClickOpenPVModule();
  void OnClickPrint();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  // Escape and the close box close as Close does: the study is the tool's own, and the voltage handed back is the
  // one of the curves shown, never that of the values typed at opening.
  void RevertModel() override {}

 private:
  void FillMeteoBox();
  // The module entries again from the list, the manufacturers' box keeping its choice when it can.
  // The maker is taken by value: callers name it from the list this refills.
  void FillModuleBoxes(std::string aManuf);
  // The modules of the manufacturer chosen; the one drawn from stays chosen when it is among them.
  void FillModuleBox();
  void OnChooseMeteo(int aIndex);
  void OnChooseManufacturer(int aIndex);
  void OnChooseModule(int aIndex);
  // Reads the file of a box's line; true when it is now the one drawn from.
  bool LoadChosen(QComboBox* aBox, int aIndex, bool aMeteo, bool aTell);
  // The box's line of element aNo; -1 when none.
  static int RowOfElement(const QComboBox* aBox, int aNo);
  void OnClickScaleY(bool aUp);

  TVoltageOptimiseSession fSession;
  std::unique_ptr<TCurveSetPlot> fPlot;
  TPlotView* fView = nullptr;
  TScaleUpDown* fScaleY = nullptr;
  std::vector<TVoltOptEntry> fModules;
  // The module list's rows in columns, and those of the maker chosen that the drop-down shows.
  TListColBox fModuleColumns, fShownModules;
  // The elements the curves are drawn from: a file that cannot be read sets its box back to them.
  int fMeteoNo = 0, fModuleNo = 0;
  // The path of the meteo drawn from, for a line added by hand that no list element stands for.
  std::string fMeteoPath;
  QLabel* fInfo = nullptr;
  QGroupBox *fMainGroup = nullptr, *fOrientGroup = nullptr, *fArrayGroup = nullptr, *fWiringGroup = nullptr,
            *fDiodeGroup = nullptr, *fShowGroup = nullptr, *fPeriodGroup = nullptr, *fUnitGroup = nullptr;
  QComboBox* fMeteoBox = nullptr;
  QComboBox* fManufBox = nullptr;
  QComboBox* fModuleBox = nullptr;
  TColumnListBox* fModuleView = nullptr;
  QPushButton* fMetOpen = nullptr;
  QPushButton* fModuleOpen = nullptr;
  QLineEdit* fTilt = nullptr;
  QLineEdit* fAzim = nullptr;
  QLineEdit* fNSerie = nullptr;
  QLineEdit* fNParall = nullptr;
  std::array<QToolButton*, 4> fUp{}, fDown{};
  QLineEdit* fWireLength = nullptr;
  QComboBox* fWireSect = nullptr;
  QLabel* fResValue = nullptr;
  QLineEdit* fVDiode = nullptr;
  QCheckBox* fShowArray = nullptr;
  QCheckBox* fShowRes = nullptr;
  std::array<QCheckBox*, 3> fSeason{};
  QButtonGroup* fUnit = nullptr;
  std::array<QAbstractButton*, 2> fUnitButtons{};
  QPushButton* fPrint = nullptr;
  QPushButton* fClose = nullptr;
};

// Runs the tool modally over aParent and gives back the optimal fixed voltage found (V; 0 when none).
double ExecuteVoltageOptimisation(QWidget* aParent);

}  // namespace tarvik::ui
