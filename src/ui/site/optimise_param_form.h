#pragma once
// Two small dialogs that edit a few numbers for another window:
// - TPlanCapteursForm: a collector plane's tilt and azimuth and the albedo, for the windows that show irradiance on
//   a plane (the sun-path diagram's plane menu). OK gives the caller the three values; Cancel, Escape and the close
//   box give nothing back.
// - TOptimiseParamForm: the parameters of the sheds' tilt-optimisation plot: which curve (constant limit angle or
//   constant pitch), the reference tilt, the array's azimuth, and the limit angle or the pitch with its active area
//   ratio (collector width over pitch; typing one sets the other). The values are written into the plot and its
//   monthly tool as each entry is left, so the caller draws the plot again after the dialog. The area ratio stays
//   within 2 % and 100 % (a pitch below the collector width would overlap the rows); Cancel, Escape and the close
//   box give the plot back its parameters.
//
// And the entry of the orientation dialog: the plot in the shared plot window, whose parameters open this dialog.
#include "site/orient_params.h"
#include "ui/framework/form_anc.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

namespace tarvik {
class TGeoSite;
class TOrientationPlot;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr int kPlanCapteursTiltId = 101;
inline constexpr int kPlanCapteursAzimId = 102;
inline constexpr int kPlanCapteursAlbedoId = 103;

class TPlanCapteursForm : public TFormAnc {
 public:
  explicit TPlanCapteursForm(QWidget* aParent);
  // Runs the dialog on copies of the three values (radians, radians, fraction); only OK writes them back.
  int Execute(double& bTilt, double& bAzim, double& bAlbedo);
  // The working values.
  double TiltPlane = 0, AzimPlane = 0, Albedo = 0;
  QLineEdit* TiltEdit() const { return fTilt; }
  QLineEdit* AzimuthEdit() const { return fAzim; }
  QLineEdit* AlbedoEdit() const { return fAlbedo; }
  QAbstractButton* OkButton() const;
  QAbstractButton* CancelButton() const;

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;

 private:
  QLabel* fAzimInfo = nullptr;
  QLineEdit *fTilt, *fAzim, *fAlbedo;
  QToolButton *fTiltUp, *fTiltDown, *fAzimUp, *fAzimDown, *fAlbedoUp, *fAlbedoDown;
};

inline constexpr int kOptimLimitAngleRadioId = 101;
inline constexpr int kOptimPitchRadioId = 102;
inline constexpr int kOptimTiltId = 103;
inline constexpr int kOptimAzimId = 104;
inline constexpr int kOptimAngLimId = 105;
inline constexpr int kOptimPitchId = 106;
inline constexpr int kOptimAreaId = 107;

class TOptimiseParamForm : public TFormAnc {
 public:
  explicit TOptimiseParamForm(QWidget* aParent);
  // Runs the dialog on the plot's parameters (the plot is the caller's); its modal result.
  int Execute(TOrientationPlot& bPlot);
  // The plot edited, for a dialog shown without Execute (a picture of it).
  void SetPlot(TOrientationPlot& bPlot);
  // Collector width over pitch.
  double AreaRatio = 1;
  QRadioButton* LimitAngleRadio() const { return fLimitAngleRadio; }
  QRadioButton* PitchRadio() const { return fPitchRadio; }
  QLineEdit* TiltEdit() const { return fTilt; }
  QLineEdit* AzimuthEdit() const { return fAzim; }
  QLineEdit* AngLimEdit() const { return fAngLim; }
  QLineEdit* PitchEdit() const { return fPitch; }
  QLineEdit* AreaEdit() const { return fArea; }
  QAbstractButton* OkButton() const;
  QAbstractButton* CancelButton() const;

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  void RevertModel() override;

 private:
  void ShowByCurve();
  TOrientationPlot* fPlot = nullptr;
  int fTypeAtOpen = 3;
  double fAngLimAtOpen = 0;
  TOrientParams fOrientAtOpen;
  QWidget* fCurveGroup;
  QRadioButton *fLimitAngleRadio, *fPitchRadio;
  QLineEdit *fTilt, *fAzim, *fAngLim, *fPitch, *fArea;
  QToolButton *fTiltUp, *fTiltDown, *fAzimUp, *fAzimDown;
};

// The yearly yield of the rows against their tilt at constant pitch, in the shared plot window over aParent; its
// parameters dialog opens from the window and the plot is drawn again after it.
void OpenShedsOptimisation(QWidget* aParent, const TOrientParams& aOrient, const TGeoSite& aSite);

}  // namespace tarvik::ui
