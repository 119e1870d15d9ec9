#pragma once
// The values of the editor's tool panels bound to the window's transfer controller: the move-and-rotate panel (the
// selection's origin, tilt and azimuth), the automatic altitude, the observer's position and the building frame's
// azimuth difference. A value the user types runs its command (one undo step); the panels show the selection's
// values again after every change of the window's state.
#include <QString>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class QLabel;
class QSlider;

namespace tarvik {
class TShdObject;
class TShdGroundImage;
class TGL3DRotateGizmo;
class TShdZone;
}

namespace tarvik::ui {

class TPerspectiveForm;
class TEditorCommands;

// The bindings' identifiers.
inline constexpr int kMoveXId = 10101, kMoveYId = 10102, kMoveZId = 10103, kRotateTiltId = 10104,
                     kRotateAzimuthId = 10105, kRotateAzimuthTypeId = 10108, kObservDistId = 10111,
                     kObservHeightId = 10112,
                     kObservAzId = 10113, kLookAtXId = 10114, kLookAtYId = 10115, kLookAtZId = 10116,
                     kAzimuthDifferenceId = 10151, kAutoAltDistanceId = 10160,
                     kZoneAzimuthId = 10012, kZonePitchId = 10014, kZoneSpacingId = 10015, kZoneTitleId = 10016,
                     kZoneAutoTiltId = 10018, kZoneMarginId = 10019, kZoneAutoLengthId = 10020, kZoneTrackersId = 10021,
                     kZoneAlignId = 10017,
                     kImageBaseWidthId = 10140, kImageDistanceId = 10141, kImageX1XId = 10142, kImageX1YId = 10143,
                     kImageX2XId = 10144, kImageX2YId = 10145, kGCROffsetId = 10150,
                     kSceneRotAzimuthId = 10106, kAutoAltAlignId = 10161;

// The observer's place in the tools page's observer panel: the distance, height and azimuth of the camera about its
// target, and the target itself. A value typed puts the camera there at once (no undo step: the scene does not
// change); a target typed is looked at from where the camera stands. The panel shows the camera as it stands
// whenever it opens and after every change of the window's state.
class TObserverPanel {
 public:
  explicit TObserverPanel(TPerspectiveForm& aForm);
  void StoreVariables();

 private:
  void ApplyObserver();
  void ApplyLookAt();
  TPerspectiveForm& fForm;
  double fObservDist = 0, fObservHeight = 0, fObservAz = 0;
  double fLookAtX = 0, fLookAtY = 0, fLookAtZ = 0;
  bool fStoring = false;
};

class TToolPanelValues {
 public:
  TToolPanelValues(TPerspectiveForm& aForm, TEditorCommands& aCommands);

  // The values shown taken again from the selection, the camera and the scene; the tilt's lower limit follows the
  // selection (negative tilts only for axis trackers, or without PV field).
  void StoreVariables();

  QLineEdit* Edit(int aId) const;

  // The zone the field-zone panel edits (by its number, so that an undo that makes the zones anew keeps it); its
  // values shown. Null: the panel's values belong to no zone and change none.
  // The move panel's line naming what it moves and the edited zone's area (also at a change of language).
  void ShowSelectionText();
  void SetEditedZone(const TShdZone* aZone);
  TShdZone* EditedZone() const;
  // The zone the move and rotate handles work on: the edited zone while zones are edited, else none.
  TShdZone* HandledZone() const;
  // Told when the edited zone (or exclusion area) changes; null when none.
  std::function<void(TShdZone*)> OnEditedZoneSet;
  // The edited zone's values from the panel (a value typed and not yet confirmed counts), then its fill: one undo
  // step. False without an edited zone or for a value refused.
  bool FillEditedZone();
  // The edited zone's sample table given to the table fields' property dialog; false without a zone or a dialog.
  bool EditZoneSampleTable();

  // The ground image the ground-image panel edits (by creation number); null: the panel edits none.
  void SetEditedGroundImage(const TShdGroundImage* aImage);
  TShdGroundImage* EditedGroundImage() const;
  // The rotate gizmo set on the selected objects, through which typed tilts and azimuths are applied; null without
  // a selection.
  TGL3DRotateGizmo* GizmoOnSelection();
  // Told when the panel is given an image (null: none), so that the view's tool edits the same one.
  std::function<void(TShdGroundImage*)> OnEditedGroundImageSet;
  QSlider* OpacitySlider() const { return fOpacity; }
  // The ground coverage ratio shown ("49.6 %"), with the fields' and the ground's areas.
  QLabel* GCRLabel() const { return fGCRLabel; }
  // The reference object of the scene's rotation (the first selected when the panel's button is pressed).
  void SetRotationReference(const TShdObject* aObj);

 private:
  void BuildMoveRotate();
  void BuildAutoAltitude();
  void BuildAzimuthDifference();
  void BuildFieldZone();
  void BuildGroundImage();
  void BuildGroundCoverage();
  void BuildSceneRotation();
  void ZoneToPanel();
  void PanelToZone();

  TPerspectiveForm& fForm;
  TEditorCommands& fCommands;
  TObserverPanel fObserver;
  double fX = 0, fY = 0, fZ = 0, fTilt = 0, fAzimuth = 0;
  double fAutoAltDistance = 0.05;
  int fAutoAltAlign = 1;  // 1 lowest, 2 average, 3 highest
  bool fStoring = false;
  int fEditedImageNo = 0;
  double fImageDefault = 0;
  QSlider* fOpacity = nullptr;
  QLabel* fGCRLabel = nullptr;
  // The scene's rotation: its reference object (by creation number); the new azimuth typed for it is fAzimuth.
  int fRotateRefNo = 0;
  QLabel* fRotRefLabel = nullptr;
  QLabel* fRotCurAzimuthLabel = nullptr;
  QLabel* fMoveObjectLabel = nullptr;
  QLabel* fZoneAreaLabel = nullptr;
  QLabel* fGCRFieldsLabel = nullptr;
  QLabel* fGCRGroundLabel = nullptr;
  // The field-zone panel: its values, copied from and into the edited zone.
  int fEditedZoneNum = 0;
  // The rotate handles' centre (their AzimuthRotationType): own origins, scene origin, first object's origin.
  int AzimuthType() const;
  bool fEditedZoneIsMask = false;
  double fZoneAzimuth = 0, fZonePitch = 0, fZoneSpacing = 0, fZoneMargin = 0;
  std::string fZoneTitle;
  bool fZoneAutoTilt = false, fZoneAutoLength = false, fZoneTrackers = false;
  int fZoneAlign = 2;
  QComboBox* fZoneAlignCombo = nullptr;
  QLabel* fZoneAzimuthLabel = nullptr;  // "Azimuth", or "AxisAzimuth" for a zone of trackers
  QLabel* fGroundImageName = nullptr;   // the name of the ground image the panel edits
  // The alignment's side names for the zone's kind (tables or trackers) and the site's hemisphere.
  void ZoneAlignTexts();
};

}  // namespace tarvik::ui
