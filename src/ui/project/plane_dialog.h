#pragma once
// The orientation of the variant's fixed plane: its tilt and azimuth in degrees, bound to the variant's own
// setters. Cancel gives back the orientation the dialog opened with.
#include "ui/framework/form_anc.h"

class QLineEdit;
class QToolButton;

namespace tarvik {
class TVCalcul;
}

namespace tarvik::ui {

inline constexpr int kPlaneTiltId = 1;
inline constexpr int kPlaneAzimuthId = 2;

// The help topic of the dialog.
inline constexpr int kPlaneHelpTopic = 4201;

class TPlaneDialog : public TFormAnc {
 public:
  TPlaneDialog(QWidget* aParent, TVCalcul& aVariant);
  QLineEdit* TiltEdit() const { return fTilt; }
  QLineEdit* AzimuthEdit() const { return fAzimuth; }
  QToolButton* TiltUp() const { return fTiltUp; }
  QToolButton* TiltDown() const { return fTiltDown; }
  // Whether the dialog changed the variant (after OK).
  bool Changed() const { return fChanged; }

 protected:
  void OnExecute() override;
  void SnapshotModel() override;
  void RevertModel() override;
  void OnAccepted() override;

 private:
  TVCalcul& fVariant;
  QLineEdit* fTilt = nullptr;
  QLineEdit* fAzimuth = nullptr;
  QToolButton* fTiltUp = nullptr;
  QToolButton* fTiltDown = nullptr;
  double fTiltAtOpen = 0.0, fAzimuthAtOpen = 0.0;
  bool fChanged = false;
};

}  // namespace tarvik::ui
