#pragma once
// The orientation of the variant's fixed plane: its tilt (0 to 90 degrees, stepped by the arrows beside it) and its
// azimuth (-180 to 180 degrees, 0 facing the equator), bound to the variant's own setters, which keep what depends
// on them right. Each entry is written into the variant as soon as it is left or its typing pauses. OK closes when
// both entries are valid (a wrong one keeps the dialog open and says why); Cancel, Escape and the close box give
// the variant back the orientation the dialog opened with.
#include "ui/framework/form_anc.h"

class QDialogButtonBox;
class QLabel;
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
  QAbstractButton* OkButton() const;
  QAbstractButton* CancelButton() const;
  // Whether OK left the variant with another orientation than it opened with.
  bool Changed() const { return fChanged; }

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  void OnAccepted() override;

 private:
  TVCalcul& fVariant;
  QLabel* fTiltLabel = nullptr;
  QLabel* fAzimuthLabel = nullptr;
  QLineEdit* fTilt = nullptr;
  QLineEdit* fAzimuth = nullptr;
  QToolButton* fTiltUp = nullptr;
  QToolButton* fTiltDown = nullptr;
  QDialogButtonBox* fButtons = nullptr;
  bool fChanged = false;
};

}  // namespace tarvik::ui
