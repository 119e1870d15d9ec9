#pragma once
// The controller thresholds study ("Controller threshold parameters"): the six switching thresholds on the battery
// voltage against the state of charge, for chosen currents and battery temperature, on a copy of the controller.
// OK writes the thresholds and the three reference currents back into the caller's controller, after a question
// when they changed (No writes nothing); Cancel, Escape and the close box write nothing (2).
#include <memory>

#include "components/storage/storage_plot_data.h"
#include "ui/framework/form_anc.h"

class QLabel;
class QToolButton;
class QLineEdit;
class QRadioButton;

namespace tarvik {
class TCurveSetPlot;
class TSAController;
}  // namespace tarvik

namespace tarvik::ui {

class TComponentPlotPane;

class TRegulThresholdForm : public TFormAnc {
 public:
  explicit TRegulThresholdForm(QWidget* aParent);
  ~TRegulThresholdForm() override;
  // 1 OK, 2 Cancel.
  int Execute(const TObjPV* aVCalcul, TSAController* aController);
  // As Execute up to its loop (tests, pictures).
  void Prepare(const TObjPV* aVCalcul, TSAController* aController);

  TSAController* ControllerIN = nullptr;
  std::unique_ptr<TSAController> ControllerDlg;
  const TObjPV* VCalculIN = nullptr;
  int NBattParallSyst = 1;
  double NBattController = 1;
  TControlPlotSettings Plot;  // the study's currents per pack, temperature and cells
  int32_t NElemPlt = 1;
  bool ShowVRef = false;

  void StoreVariables();
  TComponentPlotPane* Image() const { return fImage; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;

 private:
  void DeriveAtStudyTemperature();
  TComponentPlotPane* fImage = nullptr;
  std::unique_ptr<TCurveSetPlot> fView;
  QLabel* fError = nullptr;
  // The up-downs of the study's battery temperature and of the controller's temperature coefficient.
  QToolButton *fTempUp = nullptr, *fTempDown = nullptr, *fCoeffUp = nullptr, *fCoeffDown = nullptr;
  bool fRefreshing = false;
};

}  // namespace tarvik::ui
