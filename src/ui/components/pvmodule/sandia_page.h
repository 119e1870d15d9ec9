#pragma once
// The "Sandia model parameters" sub-page: the associated Sandia module beside the module as defined (technology,
// cells, area, STC values, temperature coefficients, diode factor; a module value shown only where the two differ,
// in orange or red by how much), the share of the Sandia air-mass correction used in comparisons, and the Sandia
// air-mass and incidence-angle corrections.
#include <memory>

#include "ui/components/pvmodule/model_page.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QSlider;
class QToolButton;

namespace tarvik {
class TSandiaParamPlot;
}

namespace tarvik::ui {

class TPVModelImage;

inline constexpr int kSandiaUseAMId = 651, kSandiaAMPCId = 652, kSandiaRows = 13;
// Rows of the comparison, in their order on the page.
enum : int {
  kSandiaRowTechnol,
  kSandiaRowCells,
  kSandiaRowArea,
  kSandiaRowPmp,
  kSandiaRowVmp,
  kSandiaRowImp,
  kSandiaRowVoc,
  kSandiaRowIsc,
  kSandiaRowMuVmp,
  kSandiaRowMuImp,
  kSandiaRowMuVoc,
  kSandiaRowMuIsc,
  kSandiaRowDiode
};

// The relative difference d of a row and how it is shown: hidden, orange or red.
struct TSandiaRowShow {
  bool Shown = false;
  bool Red = false;
};
// Shown when |d| > aShowAbove; red when |d| > aRedAbove (aRedAbove 0: never red).
TSandiaRowShow SandiaRowShow(double aDiff, double aShowAbove, double aRedAbove);

class TSandiaPage : public TPVModuleSubPage {
 public:
  TSandiaPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController);
  ~TSandiaPage() override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  QLabel* ModuleValue(int aRow) const { return fModuleV[aRow]; }
  QLabel* SandiaValue(int aRow) const { return fSandiaV[aRow]; }
  // The Sandia coefficients of the maximum power point: C2, C3 (voltage) and C0, C1 (current).
  QLabel* CVmpLabel() const { return fCVmp; }
  QLabel* CImpLabel() const { return fCImp; }
  QToolButton* FitButton() const { return fFitBtn; }
  int SandiaAirMassPC = 50;

 private:
  QLabel* fNames[kSandiaRows];
  QLabel* fSandiaV[kSandiaRows];
  QLabel* fModuleV[kSandiaRows];
  QLabel *fCVmpName, *fCVmp, *fCImpName, *fCImp;
  QCheckBox* fUseAM;
  QSlider* fAMTrack;
  QLabel* fAMPCLabel;
  QToolButton* fFitBtn;
  TPVModelImage *fAMImage, *fIAMImage;
  std::unique_ptr<TSandiaParamPlot> fAMPlot, fIAMPlot;
};

}  // namespace tarvik::ui
