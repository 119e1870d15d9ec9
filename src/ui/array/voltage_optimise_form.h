#pragma once
#include <functional>
// The tool that finds the best fixed operating voltage of an array: for a meteo file and a PV module chosen in the
// databases, modules in series and in parallel on a plane, a wire and a protection diode, it plots the average
// power at each fixed voltage over the year, the summer or the winter, at the array output and after the wiring
// and diode losses. It edits only its own study and has a Close button only; the caller reads the voltage of the
// most yearly power after the losses (0 V when it could not be computed) however the tool was closed.
#include <memory>

#include "ui/array/voltage_optimise_session.h"
#include "ui/framework/form_anc.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik {
class TCurveSetPlot;
}

namespace tarvik::ui {

class TPlotView;

inline constexpr int kVoltageOptimiseHelpTopic = 689;

class TVoltageOptimiseForm : public TFormAnc {
 public:
  explicit TVoltageOptimiseForm(QWidget* aParent);
  ~TVoltageOptimiseForm() override;

  TVoltageOptimiseSession& Session() { return fSession; }
  QComboBox* MeteoCombo() const { return fMeteoBox; }
  QComboBox* ModuleCombo() const { return fModuleBox; }
  QLineEdit* SeriesEdit() const { return fNSerie; }
  QLineEdit* WireLengthEdit() const { return fWireLength; }
  QComboBox* WireSectionCombo() const { return fWireSect; }
  QLabel* ResistanceLabel() const { return fResValue; }
  QCheckBox* ShowArrayBox() const { return fShowArray; }
  QCheckBox* ShowResBox() const { return fShowRes; }
  QCheckBox* SeasonBox(int aSeason) const { return fSeason[static_cast<size_t>(aSeason)]; }
  TCurveSetPlot* Plot() const { return fPlot.get(); }
  QPushButton* CloseButton() const { return fClose; }
  double OptimVoltage() const { return fSession.OptimVoltage; }

  void StoreVariables(TVoltOptSender aSender);
  // Says why a file could not be read (a message box; a test may listen instead).
  std::function<void(const QString& aCaption, const QString& aText)> Tell;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;

 private:
  void FillList(QComboBox* aBox, int aKind);
  void OnChooseMeteo(int aIndex);
  void OnChooseModule(int aIndex);

  TVoltageOptimiseSession fSession;
  std::unique_ptr<TCurveSetPlot> fPlot;
  TPlotView* fView = nullptr;
  QLabel* fInfo = nullptr;
  QLabel* fMeteoLabel = nullptr;
  QLabel* fModuleLabel = nullptr;
  QComboBox* fMeteoBox = nullptr;
  QComboBox* fModuleBox = nullptr;
  // The lines whose files the curves are drawn from: a file that cannot be read sets its box back to them.
  int fMeteoShown = -1, fModuleShown = -1;
  // Reads the file of a box's line; true when it is now the one drawn from.
  bool LoadChosen(QComboBox* aBox, int aIndex, bool aMeteo, bool aTell);
  QLabel* fTiltLabel = nullptr;
  QLabel* fAzimLabel = nullptr;
  QLineEdit* fTilt = nullptr;
  QLineEdit* fAzim = nullptr;
  QLabel* fSerieLabel = nullptr;
  QLabel* fParallLabel = nullptr;
  QLineEdit* fNSerie = nullptr;
  QLineEdit* fNParall = nullptr;
  QLabel* fWireLengthLabel = nullptr;
  QLabel* fWireSectLabel = nullptr;
  QLineEdit* fWireLength = nullptr;
  QComboBox* fWireSect = nullptr;
  QLabel* fResLabel = nullptr;
  QLabel* fResValue = nullptr;
  QLabel* fDiodeLabel = nullptr;
  QLineEdit* fVDiode = nullptr;
  QCheckBox* fShowArray = nullptr;
  QCheckBox* fShowRes = nullptr;
  std::array<QCheckBox*, 3> fSeason{};
  QButtonGroup* fUnit = nullptr;
  QWidget* fUnitFrame = nullptr;
  std::array<QAbstractButton*, 2> fUnitButtons{};
  QPushButton* fClose = nullptr;
};

// Runs the tool modally over aParent and gives back the optimal fixed voltage found (V; 0 when none).
double ExecuteVoltageOptimisation(QWidget* aParent);

}  // namespace tarvik::ui
