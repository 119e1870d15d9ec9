#pragma once
// The values of the editor's tool panels bound to the window's transfer controller: the move-and-rotate panel (the
// selection's origin, tilt and azimuth), the automatic altitude, the observer's position and the building frame's
// azimuth difference. A value the user types runs its command (one undo step); the panels show the selection's
// values again after every change of the window's state.
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvik::ui {

class TPerspectiveForm;
class TEditorCommands;

// The bindings' identifiers.
inline constexpr int kMoveXId = 10101, kMoveYId = 10102, kMoveZId = 10103, kRotateTiltId = 10104,
                     kRotateAzimuthId = 10105, kObservDistId = 10111, kObservHeightId = 10112,
                     kObservAzId = 10113, kAzimuthDifferenceId = 10151, kAutoAltDistanceId = 10160;

class TToolPanelValues {
 public:
  TToolPanelValues(TPerspectiveForm& aForm, TEditorCommands& aCommands);

  // The values shown taken again from the selection, the camera and the scene; the tilt's lower limit follows the
  // selection (negative tilts only for axis trackers, or without PV field).
  void StoreVariables();

  QLineEdit* Edit(int aId) const;

 private:
  void BuildMoveRotate();
  void BuildAutoAltitude();
  void BuildObserver();
  void BuildAzimuthDifference();
  void ApplyObserver();

  TPerspectiveForm& fForm;
  TEditorCommands& fCommands;
  double fX = 0, fY = 0, fZ = 0, fTilt = 0, fAzimuth = 0;
  double fAutoAltDistance = 0.05;
  int fAutoAltAlign = 1;  // 1 lowest, 2 average, 3 highest
  double fObservDist = 0, fObservHeight = 0, fObservAz = 0;
  bool fStoring = false;
};

}  // namespace tarvik::ui
