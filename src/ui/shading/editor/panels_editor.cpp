/*
 * Fills the editor's side panels with edits, labels and buttons, and ties them to the scene being
 * edited. Values go two ways: StoreVariables reads the scene, selection and camera into the
 * panel's fields and from there into the controls, while a typed value reaches a setter that runs
 * a session command or moves the camera. The fStoring flag is shared by both directions and keeps
 * a refresh from being taken for typing. The edited zone, ground image and rotation reference are
 * held as numbers and looked up at each use, so an undo or a deletion leaves no stale pointer.
 */
#include "ui/shading/editor/panels_editor.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <QToolButton>
#include <QGroupBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/environment/init_var.h"
#include "project/orientation/coll_plane.h"
#include "shading/editing/scene_edit_session.h"
#include "shading/editing/tool_panel_rules.h"
#include "shading/ground/ground_image.h"
#include "geometry/vertex_arrays.h"
#include "shading/lists/shd_zone.h"
#include "shading/objects/shd_field.h"
#include "shading/tools/rotate_gizmo.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_nodes.h"
#include "util/math/math_angles.h"
#include "ui/framework/form_rows.h"
#include "ui/framework/summary_window.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/editor/tool_dialogs_editor.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/perspective_form.h"

namespace tarvik::ui {

namespace {

// One degree in radians. Dividing by it turns the scene's radians into the degrees shown: 0.5236 /
// kPanelDeg is about 30.
constexpr double kPanelDeg = 3.14159265358979323846 / 180;

// The object name is how the edit can be found later with findChild. The parent given owns the
// edit, so callers keep no pointer to delete.
QLineEdit* NewEdit(QWidget* aParent, const char* aName) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(QString::fromLatin1(aName));
  return e;
}

// The cast is not checked at run time: the panel's content must already have a box layout when
// this is called. The new form goes below whatever that layout holds.
QFormLayout* FormIn(QWidget* aContent) {
  auto* f = new QFormLayout;
  static_cast<QBoxLayout*>(aContent->layout())->addLayout(f);
  return f;
}

}  // namespace

// The observer panel is built first, in the initialiser list, and fills itself. StoreVariables
// comes last because it writes into labels, edits and the slider that the Build methods create.
// Each Build method returns at once when the form has no panel of its name, which leaves its
// pointers unset and its ids unregistered.
TToolPanelValues::TToolPanelValues(TPerspectiveForm& aForm, TEditorCommands& aCommands)
    : fForm(aForm), fCommands(aCommands), fObserver(aForm) {
  BuildMoveRotate();
  BuildAutoAltitude();
  BuildAzimuthDifference();
  BuildFieldZone();
  BuildGroundImage();
  BuildGroundCoverage();
  BuildSceneRotation();
  StoreVariables();
}

// Null when no control is registered under the id, as when its panel was not built, or when the
// control is not a line edit. StoreVariables relies on this to pass over missing edits.
QLineEdit* TToolPanelValues::Edit(int aId) const {
  const TTransferControl* c = fForm.TransferController().GetTransferControl(aId);
  return c != nullptr ? qobject_cast<QLineEdit*>(c->Control()) : nullptr;
}

// The setters here share one pattern: keep the old value, take the new one, stop if the panel is
// being refreshed or nothing changed, then run the session command and AfterCommand. The value is
// taken even when the setter stops, so the field and the edit agree.
void TToolPanelValues::BuildMoveRotate() {
  TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("MoveRotateCP"));
  if (p == nullptr) return;
  QFormLayout* f = FormIn(p->Content());
  TTransferController& tc = fForm.TransferController();
  TSceneEditSession& s = fCommands.Session();
  // One row of the panel: Value points at the member that holds the coordinate, and Index picks
  // the component of the move. The setter captures its TAxis by copy, because the array is gone
  // when this method returns; the member it points at is not.
  struct TAxis {
    int Id;
    const char* Name;
    const char* Label;
    double* Value;
    int Index;
  } const axes[] = {{kMoveXId, "ObjectsPositionXEdit", "X", &fX, 0},
                    {kMoveYId, "ObjectsPositionYEdit", "Y", &fY, 1},
                    {kMoveZId, "ObjectsPositionZEdit", "Z", &fZ, 2}};
  // What the values below move: the object chosen, or how many.
  fMoveObjectLabel = new QLabel(p->Content());
  fMoveObjectLabel->setObjectName(QStringLiteral("MoveObjectLabel"));
  f->addRow(fMoveObjectLabel);
  for (const TAxis& a : axes) {
    QLineEdit* e = NewEdit(p->Content(), a.Name);
    f->addRow(QString::fromLatin1(a.Label) + QStringLiteral(" [m]"), e);
    tc.AddRecReal(a.Id, {.NCar = 7, .NDec = 2}, [v = a.Value] { return *v; },
                  [this, &s, a](double aNew) {
                    // The old value must be read before it is overwritten, since the move is the
                    // difference. With X at 10 and 12.5 typed, d is (2.5, 0, 0) and the whole
                    // selection shifts by 2.5 m, so objects keep their distances instead of all
                    // landing on X = 12.5.
                    const double old = *a.Value;
                    *a.Value = aNew;
                    if (fStoring || std::abs(aNew - old) < 1e-9) return;
                    TPoint3D d{0, 0, 0};
                    (a.Index == 0 ? d.X : a.Index == 1 ? d.Y : d.Z) = aNew - old;
                    // An edited zone lies on the ground: it moves on it only.
                    TShdZone* z = HandledZone();
                    // The zone comes before the selection: while one is handled, the coordinates
                    // shown are those of its first corner, so the typed difference belongs to it
                    // even if objects are selected as well.
                    if (z != nullptr)
                      s.MoveZoneBy(*z, d.X, d.Y);
                    else
                      s.MoveSelectionBy(d);
                    fCommands.AfterCommand();
                    // The backtracking and partial-system windows follow moved objects, as after a handle's drag.
                    if (z == nullptr) fCommands.ToolDialogs().ObjectMoved();
                  },
                  e);
  }
  QLineEdit* tilt = NewEdit(p->Content(), "OrientationTiltEdit");
  f->addRow(UiText("Tilt", toCapital) + QStringLiteral(" [\u00b0]"), tilt);
  // The limits are in degrees, as shown, while the getter and setter deal in radians. The minimum
  // of 0 is a starting value: StoreVariables replaces it according to the field type and the
  // selected objects.
  tc.AddRecAngle(kRotateTiltId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 90.0}, [this] { return fTilt; },
                 [this, &s](double aNew) {
                   const double old = fTilt;
                   fTilt = aNew;
                   if (fStoring || std::abs(aNew - old) < 1e-12) return;
                   // Without a selected object there is nothing to record in the history, so the
                   // setter ends before any command. That also covers an edited zone, which has no
                   // tilt.
                   if (s.SelectedObjects().empty()) return;
                   // The rotate gizmo applies the tilt by its rule (set, or kept differences to the first object);
                   // the session records the step around it.
                   if (TGL3DRotateGizmo* g = GizmoOnSelection()) {
                     // SetNewTilt changes the objects outside the session, so Begin and End must
                     // enclose it for the change to become one step. In the branch without a gizmo
                     // the session does the change itself and needs no such pair.
                     s.BeginSelectionMove();
                     g->SetNewTilt(aNew);
                     s.EndSelectionMove();
                   } else {
                     s.SetSelectionTilt(aNew);
                   }
                   fCommands.AfterCommand();
                   fCommands.ToolDialogs().ObjectMoved();
                 },
                 tilt);
  QLineEdit* az = NewEdit(p->Content(), "OrientationAzimuthEdit");
  f->addRow(UiText("Azimuth", toCapital) + QStringLiteral(" [\u00b0]"), az);
  tc.AddRecAngle(kRotateAzimuthId, {.NCar = 6, .NDec = 1, .Min = -180.0, .Max = 180.0}, [this] { return fAzimuth; },
                 [this, &s](double aNew) {
                   // The old azimuth serves the branch without a gizmo. About their own origins
                   // the objects turn by the difference: with the first at 10 degrees and another
                   // at 40, typing 25 turns both by 15, to 25 and 55. About a centre the typed
                   // value is the turn itself, so 25 turns them by 25.
                   const double old = fAzimuth;
                   fAzimuth = aNew;
                   if (fStoring || std::abs(aNew - old) < 1e-12) return;
                   // This list is a copy taken before the command. Its first object gives the
                   // centre for the third kind of turn, and it is read only after the test for an
                   // empty selection.
                   const std::vector<TShdObject*> sel = s.SelectedObjects();
                   if (sel.empty()) {
                     // Not applied, the value stays shown in the scene rotation's edit too, which shares it.
                     fForm.TransferController().StoreVariable(kSceneRotAzimuthId);
                     return;
                   }
                   // About their own origins the value typed is the first object's azimuth; about a centre it is
                   // a turn from where they stand, and the edit shows 0 again.
                   if (TGL3DRotateGizmo* g = GizmoOnSelection()) {
                     // The gizmo is given the kind of turn before SetNewAzimuth, which has only
                     // the angle as argument. The clamp keeps the cast within the three choices of
                     // the list below.
                     g->AzimuthRotationType = static_cast<TAzimuthRotationType>(std::clamp(AzimuthType(), 0, 2));
                     s.BeginSelectionMove();
                     g->SetNewAzimuth(aNew);
                     s.EndSelectionMove(true);
                   } else if (AzimuthType() == 0)
                     s.TurnSelection(aNew - old, false);
                   else if (AzimuthType() == 1)
                     s.TurnSelection(aNew, true);
                   else
                     s.TurnSelectionAbout(aNew, sel.front()->DOrigine);
                   fCommands.AfterCommand();
                   fCommands.ToolDialogs().ObjectMoved();
                 },
                 az);
  auto* type = new QComboBox(p->Content());
  type->setObjectName(QStringLiteral("OrientationAzimuthTypeCB"));
  int value = 0;
  // The order matters: the item values 0, 1 and 2 are cast straight to TAzimuthRotationType, and
  // the azimuth setter tests the same numbers. A key inserted in the middle would shift the
  // meaning of those after it.
  for (const char* k : {"OwnOrigin", "SceneOrigin", "FirstSelectedObjectOrigin"})
    type->addItem(UiText(k, toCapital), value++);
  auto* centreLabel = new QLabel(p->Content());
  fForm.SetCaption(centreLabel, {"AzimuthRotationCentre", toCapital});
  f->addRow(centreLabel, type);
  // The choice lives in the gizmo, not in this panel, so without a gizmo it reads as 0 and a new
  // choice is not kept.
  tc.AddRecEnum(
      kRotateAzimuthTypeId, [this] { return AzimuthType(); },
      [this](int aType) {
        if (TGL3DRotateGizmo* g = fForm.RotateGizmo()) {
          g->AzimuthRotationType = static_cast<TAzimuthRotationType>(std::clamp(aType, 0, 2));
          // The ring stands on the new centre at once.
          g->UpdatePosition();
          fForm.View().update();
        }
        // The kind of turn decides what the azimuth edit shows, the first object's azimuth or 0,
        // so the panel is read again. The flag stops this when the change itself comes from a
        // refresh, which would otherwise start a second one inside the first.
        if (!fStoring) StoreVariables();
      },
      type);
}

void TToolPanelValues::BuildAutoAltitude() {
  TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("AutoAltitudeCP"));
  if (p == nullptr) return;
  QFormLayout* f = FormIn(p->Content());
  QLineEdit* d = NewEdit(p->Content(), "AutoAltDistanceEdit");
  f->addRow(UiText("AutoAltDistance", toCapital) + QStringLiteral(" [m]"), d);
  // The distance is a plain setting of the panel: typing it changes no object, and it is read when
  // the button below is clicked.
  fForm.TransferController().AddRecReal(kAutoAltDistanceId, {.NCar = 7, .NDec = 2}, fAutoAltDistance, d);
  auto* alignFrame = new QWidget(p->Content());
  alignFrame->setObjectName(QStringLiteral("AutoAltAlignRadioGroup"));
  auto* row = new QHBoxLayout(alignFrame);
  row->setContentsMargins(0, 0, 0, 0);
  auto* alignGroup = new QButtonGroup(alignFrame);
  QRadioButton* radios[3];
  const char* keys[3] = {"AutoAltAlignLowest", "AutoAltAlignAverage", "AutoAltAlignHighest"};
  for (int i = 0; i < 3; ++i) {
    radios[i] = new QRadioButton(alignFrame);
    fForm.SetCaption(radios[i], {keys[i], toCapital});
    radios[i]->setObjectName(QString::fromLatin1(keys[i]));
    row->addWidget(radios[i]);
    // The ids run from 1 to 3 to match fAutoAltAlign, which the transfer reads and writes as the
    // id of the checked button: lowest 1, average 2, highest 3.
    alignGroup->addButton(radios[i], i + 1);
  }
  radios[0]->setChecked(true);
  f->addRow(alignFrame);
  fForm.TransferController().AddRecRadioGroup(
      kAutoAltAlignId, [this] { return fAutoAltAlign; }, [this](int v) { fAutoAltAlign = std::clamp(v, 1, 3); },
      alignFrame, alignGroup);
  auto* set = new QPushButton(p->Content());
  fForm.SetCaption(set, {"PspSetAutoAltitude", toCapital});
  set->setObjectName(QStringLiteral("SetAutoAltBtn"));
  f->addRow(set);
  QObject::connect(set, &QPushButton::clicked, set, [this] {
    // A distance typed and not yet confirmed counts.
    if (fForm.TransferController().RestoreVariables() != 0) return;
    // The numbers map back to the alignments here; anything but 2 and 3 counts as lowest, though
    // the setter's clamp already keeps the value in 1 to 3.
    const tAutoAltAlignment align = fAutoAltAlign == 3 ? aaaHighest : fAutoAltAlign == 2 ? aaaAverage : aaaLowest;
    fCommands.Session().SetAutoAltitude(fAutoAltDistance, align);
  });
}

// ---- The observer's place ----

TObserverPanel::TObserverPanel(TPerspectiveForm& aForm) : fForm(aForm) {
  // Two groups of edits describe one camera: distance, height and azimuth move its position about
  // the target, the last three move the target. A change in either group ends in StoreVariables,
  // because it alters what the other edits should show. Without the panel nothing is registered
  // and the values keep their defaults.
  TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("ObserverPositionCP"));
  if (p == nullptr) return;
  QFormLayout* f = FormIn(p->Content());
  TTransferController& tc = fForm.TransferController();
  QLineEdit* dist = NewEdit(p->Content(), "LookFromDistanceEdit");
  f->addRow(UiText("Distance", toCapital) + QStringLiteral(" [m]"), dist);
  // Never refused: brought within 0.1 to 20000 m.
  tc.AddRecReal(kObservDistId, {.NCar = 0, .NDec = 3}, [this] { return fObservDist; },
                [this](double aNew) {
                  const double clipped = ClipObserverDistance(aNew);
                  // The second test is for a value that was clipped to what already stood. With
                  // 20000 in place and 50000 typed, the distance does not change, but clipped
                  // differs from aNew, so ApplyObserver still runs and its StoreVariables puts
                  // 20000 back in the edit.
                  const bool changed = std::abs(clipped - fObservDist) > 1e-9 || clipped != aNew;
                  fObservDist = clipped;
                  if (fStoring || !changed) return;
                  ApplyObserver();
                },
                dist);
  QLineEdit* h = NewEdit(p->Content(), "LookFromHeightEdit");
  f->addRow(UiText("Height", toCapital) + QStringLiteral(" [\u00b0]"), h);
  tc.AddRecAngle(kObservHeightId, {.NCar = 6, .NDec = 1, .Min = -90.0, .Max = 90.0}, [this] { return fObservHeight; },
                 [this](double aNew) {
                   // The angles are in radians here, so the tolerance is far below the 0.1 degree
                   // the edit shows: it absorbs rounding but lets through any change a user can
                   // type.
                   const bool changed = std::abs(aNew - fObservHeight) > 1e-12;
                   fObservHeight = aNew;
                   if (!fStoring && changed) ApplyObserver();
                 },
                 h);
  QLineEdit* az = NewEdit(p->Content(), "LookFromAzEdit");
  f->addRow(UiText("Azimuth", toCapital) + QStringLiteral(" [\u00b0]"), az);
  tc.AddRecAngle(kObservAzId, {.NCar = 6, .NDec = 1, .Min = -180.0, .Max = 180.0}, [this] { return fObservAz; },
                 [this](double aNew) {
                   const bool changed = std::abs(aNew - fObservAz) > 1e-12;
                   fObservAz = aNew;
                   if (!fStoring && changed) ApplyObserver();
                 },
                 az);
  // The target, in the scene's metres: the camera stays where it is and turns towards the point typed.
  const std::array<std::pair<int, double*>, 3> target{
      {{kLookAtXId, &fLookAtX}, {kLookAtYId, &fLookAtY}, {kLookAtZId, &fLookAtZ}}};
  const std::array<const char*, 3> targetNames{"LookAtXEdit", "LookAtYEdit", "LookAtZEdit"};
  // The pointer in the pair is copied into the lambdas, since the array itself ends with the
  // constructor. The label's letter comes from the character codes that follow X: i = 1 gives Y
  // and i = 2 gives Z.
  for (size_t i = 0; i < target.size(); ++i) {
    QLineEdit* e = NewEdit(p->Content(), targetNames[i]);
    f->addRow(UiText("LookAtTarget", toCapital) + QStringLiteral(" %1 [m]").arg(QChar(u'X' + int(i))), e);
    double* value = target[i].second;
    tc.AddRecReal(target[i].first, {.NCar = 7, .NDec = 3}, [value] { return *value; },
                  [this, value](double aNew) {
                    const bool changed = std::abs(aNew - *value) > 1e-9;
                    *value = aNew;
                    if (!fStoring && changed) ApplyLookAt();
                  },
                  e);
  }
  // Opened (by its header or the View menu's command), the panel shows the camera as it stands.
  p->OnToggled = [this](bool aCollapsed) {
    if (!aCollapsed) StoreVariables();
  };
  StoreVariables();
}

// All six fields are computed before the first StoreVariable, so the edits show one consistent
// camera. The flag is raised meanwhile because a setter that ran during the refresh would call
// ApplyObserver or ApplyLookAt and come back here.
void TObserverPanel::StoreVariables() {
  fStoring = true;
  const TViewCamera& c = fForm.View().View().Camera;
  const TObserverValues o = ObserverFromCamera(c.Position, c.Target);
  fObservDist = o.Distance;
  fObservHeight = o.Height;
  fObservAz = o.Azimuth;
  fLookAtX = c.Target.x;
  fLookAtY = c.Target.y;
  fLookAtZ = c.Target.z;
  for (int id : {kObservDistId, kObservHeightId, kObservAzId, kLookAtXId, kLookAtYId, kLookAtZId})
    fForm.TransferController().StoreVariable(id);
  fStoring = false;
}

// The angles are those of spherical coordinates, height from the horizontal and azimuth from +X
// towards +Y. With the target at the origin, distance 10, height 30 degrees and azimuth 0, ch is
// 0.866 and the camera goes to (8.66, 0, 5).
void TObserverPanel::ApplyObserver() {
  // The camera placed on the sphere about its target at the typed distance, height and azimuth.
  TViewCamera& c = fForm.View().View().Camera;
  const double ch = std::cos(fObservHeight);
  c.Position = {float(c.Target.x + fObservDist * ch * std::cos(fObservAz)),
                float(c.Target.y + fObservDist * ch * std::sin(fObservAz)),
                float(c.Target.z + fObservDist * std::sin(fObservHeight))};
  fForm.View().update();
  // Position is stored in single precision, so the values are read back from the camera and the
  // edits show what it really holds.
  StoreVariables();
}

// Only the target is written. Since the position stays, all three observer values can change at
// once, which is why they are read again below.
void TObserverPanel::ApplyLookAt() {
  TViewCamera& c = fForm.View().View().Camera;
  c.Target = {float(fLookAtX), float(fLookAtY), float(fLookAtZ)};
  fForm.View().update();
  // The distance, height and azimuth now read from the new target.
  StoreVariables();
}

void TToolPanelValues::BuildAzimuthDifference() {
  TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("AzimuthCP"));
  if (p == nullptr) return;
  QFormLayout* f = FormIn(p->Content());
  QLineEdit* e = NewEdit(p->Content(), "AzimuthDifferenceEdit");
  f->addRow(UiText("AzimuthDifference", toCapital) + QStringLiteral(" [\u00b0]"), e);
  TSceneEditSession& s = fCommands.Session();
  // The scene's own field is the store here: the getter reads it directly and the panel keeps no
  // copy, so an undo needs no extra step for this value beyond refreshing the edit.
  fForm.TransferController().AddRecAngle(kAzimuthDifferenceId, {.NCar = 6, .NDec = 1, .Min = -180.0, .Max = 180.0},
                                         [&s] { return s.Scene.RefAzimOffset; },
                                         [this, &s](double aNew) {
                                           // The comparison is with the scene's present value, so
                                           // confirming an unchanged edit adds no step to the
                                           // history.
                                           if (fStoring || std::abs(aNew - s.Scene.RefAzimOffset) < 1e-12) return;
                                           // The frame's azimuth only: the objects do not turn.
                                           s.StoreToHistory();
                                           // The assignment must follow StoreToHistory: the
                                           // history has to hold the scene with the former offset
                                           // for an undo to bring it back. CommandDone closes the
                                           // step once the change is made.
                                           s.Scene.RefAzimOffset = aNew;
                                           s.Scene.SetModified(true);
                                           s.CommandDone();
                                           fCommands.AfterCommand();
                                         },
                                         e);
}

// The edits of this panel work on the fZone fields, not on the zone. ZoneToPanel fills the fields
// from the edited zone and PanelToZone writes them back after each change the transfer reports, so
// a new zone value needs a line in both methods as well as its control here.
void TToolPanelValues::BuildFieldZone() {
  TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("FieldZoneCP"));
  if (p == nullptr) return;
  QFormLayout* f = FormIn(p->Content());
  TTransferController& tc = fForm.TransferController();
  // The edited zone's own values, in a box the editor enables only while a zone is edited and none is drawn.
  auto* zoneBox = new QGroupBox(p->Content());
  zoneBox->setObjectName(QStringLiteral("ZoneGroupBox"));
  auto* zf = new QFormLayout(zoneBox);
  // Makes one numeric row tied directly to a field of the panel. These are plain reals, so the
  // azimuth's limits and value are in degrees with no conversion, unlike the object azimuths
  // registered with AddRecAngle. The edit is returned so that a caller can find its label.
  const auto edit = [&](int aId, const char* aName, const char* aKey, const char* aUnit, double& aVar, double aMin,
                        double aMax, int aDec) {
    QLineEdit* e = NewEdit(zoneBox, aName);
    zf->addRow(UiText(aKey, toCapital) + QStringLiteral(" [") + QString::fromUtf8(aUnit) + QStringLiteral("]"), e);
    tc.AddRecReal(aId, {.NCar = 6, .NDec = aDec, .Min = aMin, .Max = aMax}, aVar, e);
    return e;
  };
  // The new zones and exclusion areas, each drawn as a rectangle, by free hand or as a polygon.
  const struct {
    const char* Box;
    const char* Bar;
    const char* Caption;
    const char* Actions[3];
  } draws[] = {{"NewZoneGroupBox", "ZoneDrawActionToolBar", "ZoneNew",
                {"ZoneDrawRectAction", "ZoneDrawLassoAction", "ZoneDrawPolyAction"}},
               {"ZoneMaskGroupBox", "ZoneMaskDrawActionToolBar", "ZoneMaskNew",
                {"ZoneDrawRectMaskAction", "ZoneDrawLassoMaskAction", "ZoneDrawPolyMaskAction"}}};
  for (const auto& d : draws) {
    auto* box = new QGroupBox(p->Content());
    box->setObjectName(QString::fromLatin1(d.Box));
    fForm.SetCaption(box, {d.Caption, toCapital});
    auto* bar = new QToolBar(box);
    bar->setObjectName(QString::fromLatin1(d.Bar));
    // The panel is as wide as the right panel lets it be: the bar offers what does not fit in its menu.
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    for (const char* a : d.Actions)
      if (QAction* act = fForm.Action(a)) bar->addAction(act);
    (new QHBoxLayout(box))->addWidget(bar);
    f->addRow(box);
  }
  // What the edited zone's tables take: select them all, add or remove one, slide a row.
  // One above the other, as buttons of their own: side by side the three would not fit the panel's width, and a
  // vertical tool bar in the form shrinks to its first button and an overflow arrow.
  auto* tablesBar = new QWidget(p->Content());
  tablesBar->setObjectName(QStringLiteral("ZoneCPActionToolbar"));
  auto* tablesColumn = new QVBoxLayout(tablesBar);
  tablesColumn->setContentsMargins(0, 0, 0, 0);
  for (const char* a : {"ZoneSelectAllTablesAction", "ZoneAddTableAction", "ZoneSlideRowAction"})
    if (QAction* act = fForm.Action(a)) {
      auto* b = new QToolButton(tablesBar);
      // The name is derived from the action's: ZoneAddTableAction gives a button named
      // ZoneAddTableBtn.
      b->setObjectName(QString::fromLatin1(a).replace(QStringLiteral("Action"), QStringLiteral("Btn")));
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
      // The default action supplies the button's text and its enabled state and is triggered by a
      // click, so the rules that enable the action govern the button too.
      b->setDefaultAction(act);
      tablesColumn->addWidget(b);
    }
  f->addRow(tablesBar);
  f->addRow(zoneBox);
  QLineEdit* title = NewEdit(zoneBox, "ZoneTitleEdit");
  zf->addRow(UiText("Name", toCapital), title);
  tc.AddRecString(kZoneTitleId, 50, fZoneTitle, title);
  // The title is the zone's label in the view: it follows each keystroke, not only the leaving of the edit.
  QObject::connect(title, &QLineEdit::textEdited, title, [this] {
    // textEdited is emitted for the user's typing but not for setText, so a refresh of the panel
    // does not come through here. When the transfer refuses the text the zone keeps its last name.
    // The write is direct and adds no history step for each letter.
    TShdZone* z = EditedZone();
    if (z == nullptr || !fForm.TransferController().RestoreVariable(kZoneTitleId, false)) return;
    z->Comment = fZoneTitle;
    fForm.View().update();
    // The trees read the zone's name as they draw.
    for (QTreeView* tree : {fForm.GroupsTree(), fForm.ObjectsTree()})
      if (tree != nullptr) tree->viewport()->update();
  });
  // The ground the zone covers, seen from above.
  fZoneAreaLabel = new QLabel(zoneBox);
  fZoneAreaLabel->setObjectName(QStringLiteral("ZoneAreaVLabel"));
  zf->addRow(UiText("Area", toCapital), fZoneAreaLabel);
  // The row's label is kept because its text depends on the trackers box: ZoneAlignTexts switches
  // it between the azimuth and the axis azimuth.
  fZoneAzimuthLabel = qobject_cast<QLabel*>(
      zf->labelForField(edit(kZoneAzimuthId, "ZoneAzimuthEdit", "Azimuth", "\u00b0", fZoneAzimuth, -180, 180, 1)));
  edit(kZonePitchId, "ZonePitchEdit", "Pitch", "m", fZonePitch, 0, 100, 2);
  edit(kZoneSpacingId, "ZoneTablesSpacingEdit", "ZoneTablesSpacing", "m", fZoneSpacing, 0, 100, 2);
  edit(kZoneMarginId, "ZoneGroundMarginEdit", "ZoneGroundMargin", "m", fZoneMargin, 0, 100, 2);
  const auto box = [&](int aId, const char* aName, const char* aKey, bool& aVar) {
    auto* b = new QCheckBox(UiText(aKey, toCapital), zoneBox);
    b->setObjectName(QString::fromLatin1(aName));
    zf->addRow(b);
    tc.AddRecBoolean(aId, aVar, b);
  };
  // The tables' alignment in their rows: items of the values 1, 2, 3; the sides named as the user sees them (the
  // hemisphere turns the rows round; trackers' rows run across the zone).
  fZoneAlignCombo = new QComboBox(zoneBox);
  fZoneAlignCombo->setObjectName(QStringLiteral("ZoneAlignModulesCBox"));
  fZoneAlignCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fZoneAlignCombo->setMinimumContentsLength(8);
  // The items start without text and carry the values 1 to 3 at the indexes 0 to 2. ZoneAlignTexts
  // gives them their names and must therefore run after this loop.
  for (int v = 1; v <= 3; ++v) fZoneAlignCombo->addItem(QString(), v);
  auto* alignLabel = new QLabel(zoneBox);
  fForm.SetCaption(alignLabel, {"ZoneAlignModules", toCapital});
  zf->addRow(alignLabel, fZoneAlignCombo);
  tc.AddRecEnum(kZoneAlignId, [this] { return fZoneAlign; }, [this](int v) { fZoneAlign = v; }, fZoneAlignCombo);
  box(kZoneAutoTiltId, "ZoneAutoTiltCB", "ZoneAutoTilt", fZoneAutoTilt);
  box(kZoneAutoLengthId, "ZoneAutoLengthCB", "ZoneAutoLength", fZoneAutoLength);
  box(kZoneTrackersId, "ZoneTrackersCheckB", "ZoneTrackers", fZoneTrackers);
  ZoneAlignTexts();
  // Tables are added by hand only without the automatic length: the commands follow the box.
  if (auto* autoLength = zoneBox->findChild<QCheckBox*>(QStringLiteral("ZoneAutoLengthCB")))
    QObject::connect(autoLength, &QCheckBox::clicked, autoLength, [this] { fForm.UpdateUI(); });
  if (auto* trackers = p->Content()->findChild<QCheckBox*>(QStringLiteral("ZoneTrackersCheckB")))
    QObject::connect(trackers, &QCheckBox::clicked, trackers, [this](bool aOn) {
      // The message is shown on ticking only; unticking goes straight on to the update.
      if (aOn) UiMessages().Tell(&fForm, UiText("ZoneTrackersInfoMessage"), UiText("ZoneTrackersInfoTitle", toCapital),
                                 mtInformation);
      // The state is taken from the signal rather than left to the transfer, so that
      // ZoneAlignTexts just below reads the new value whichever handler runs first.
      fZoneTrackers = aOn;
      ZoneAlignTexts();
      fForm.UpdateUI();
    });
  // The sample table whose properties the next fill's tables copy, edited by the table fields' dialog.
  auto* sample = new QPushButton(p->Content());
  sample->setObjectName(QStringLiteral("ZoneFieldPropBtn"));
  fForm.SetCaption(sample, {"ZoneSampleTable", toCapital});
  f->addRow(sample);
  QObject::connect(sample, &QPushButton::clicked, sample, [this] { EditZoneSampleTable(); });
  auto* fill = new QPushButton(UiText("FillZone", toCapital), p->Content());
  fill->setObjectName(QStringLiteral("FillZoneBtn"));
  f->addRow(fill);
  QObject::connect(fill, &QPushButton::clicked, fill, [this] { FillEditedZone(); });
  // What the user typed goes straight into the edited zone (into none while no zone is edited).
  std::function<void()> before = tc.OnVariableChanged;
  // The handler already installed is kept and called after this one, so it sees a zone that is up
  // to date. During a refresh PanelToZone is held back, because fields and controls may still be
  // those of different moments; the earlier handler runs in both cases.
  tc.OnVariableChanged = [this, before] {
    if (!fStoring) PanelToZone();
    if (before) before();
  };
  // Zone editing on: the first zone is edited when none is.
  if (QAction* a = fForm.Action("EditZonesAction"))
    QObject::connect(a, &QAction::toggled, fill, [this](bool aOn) {
      // An exclusion area already being edited also counts, so switching the action on does not
      // take the panel away from it. If the scene holds only exclusion areas, none is chosen.
      if (!aOn || EditedZone() != nullptr) return;
      const auto& zones = fCommands.Session().Scene.Zones;
      if (!zones.empty()) SetEditedZone(zones.front().get());
    });
}

void TToolPanelValues::ZoneAlignTexts() {
  // A zone of trackers is oriented by its axes.
  if (fZoneAzimuthLabel != nullptr)
    fZoneAzimuthLabel->setText(UiText(fZoneTrackers ? "AxisAzimuth" : "Azimuth", toCapital) +
                               QStringLiteral(" [\u00b0]"));
  if (fZoneAlignCombo == nullptr) return;
  const bool south = fCommands.Session().Scene.SgnLatProjet() < 0;
  // Only the names change; the values stay 1, 2 and 3. For fixed tables they read left, centred,
  // right in the north and right, centred, left in the south. For trackers they read bottom,
  // centred, top in the north and top, centred, bottom in the south.
  const char* first = fZoneTrackers ? (south ? "FromTop" : "FromBottom") : (south ? "FromRight" : "FromLeft");
  const char* last = fZoneTrackers ? (south ? "FromBottom" : "FromTop") : (south ? "FromLeft" : "FromRight");
  fZoneAlignCombo->setItemText(0, UiText(first, toCapital));
  fZoneAlignCombo->setItemText(1, UiText("Centered", toCapital));
  fZoneAlignCombo->setItemText(2, UiText(last, toCapital));
}

// True means that the dialog was shown, even if it was cancelled; false that there is no edited
// zone, that it is an exclusion area, or that no dialog is registered for table fields.
bool TToolPanelValues::EditZoneSampleTable() {
  TShdZone* z = EditedZone();
  const TPerspectiveForm::TPropertyDialog* dlg = TPerspectiveForm::PropertyDialogFor(pvShdArrayTable);
  if (z == nullptr || z->IsMask || dlg == nullptr) return false;
  // The sample is made the first time it is asked for and belongs to the zone from then on.
  // Cancelling the dialog does not remove it; the scene counts as modified only when the dialog is
  // accepted.
  if (!z->SampleField) z->SampleField = std::make_unique<TShdTableField>(&fCommands.Session().Scene);
  z->SampleField->SetParentObj(&fCommands.Session().Scene);
  if ((*dlg)(&fForm, *z->SampleField) == mrOk) fCommands.Session().Scene.SetModified(true);
  return true;
}

// The zone that the move edits act on, which is narrower than EditedZone: zone editing must be
// switched on and the outline must have a point. StoreVariables reads Poly.front() without a
// further test and depends on that last condition.
TShdZone* TToolPanelValues::HandledZone() const {
  const QAction* editing = fForm.Action("EditZonesAction");
  if (editing == nullptr || !editing->isChecked()) return nullptr;
  TShdZone* z = EditedZone();
  return z != nullptr && !z->Poly.empty() ? z : nullptr;
}

TShdZone* TToolPanelValues::EditedZone() const {
  // The number 0 stands for no zone. Number and kind must both match, so a zone and an exclusion
  // area that carry the same number are not confused.
  if (fEditedZoneNum == 0) return nullptr;
  for (const auto* list : {&fCommands.Session().Scene.Zones, &fCommands.Session().Scene.ZonesMasks})
    for (const auto& z : *list)
      if (z->Num == fEditedZoneNum && z->IsMask == fEditedZoneIsMask) return z.get();
  return nullptr;
}

void TToolPanelValues::SetEditedZone(const TShdZone* aZone) {
  // The number and kind are set before the callback, because the pointer passed on is looked up
  // again through them. The panel's fields follow, and StoreVariables then brings them into the
  // controls.
  fEditedZoneNum = aZone != nullptr ? aZone->Num : 0;
  fEditedZoneIsMask = aZone != nullptr && aZone->IsMask;
  if (OnEditedZoneSet) OnEditedZoneSet(EditedZone());
  ZoneToPanel();
  StoreVariables();
}

void TToolPanelValues::ZoneToPanel() {
  const TShdZone* z = EditedZone();
  // Without a zone the fields keep the last values shown. They reach no zone, since PanelToZone
  // stops on the same test.
  if (z == nullptr) return;
  fZoneTitle = z->Comment;
  fZoneAzimuth = z->Azimut;
  fZonePitch = z->Pitch;
  fZoneSpacing = z->TablesSpacing;
  fZoneMargin = z->GroundMargin;
  fZoneAutoTilt = z->AutoTilt;
  fZoneAutoLength = z->AutoLength;
  fZoneTrackers = z->IsTracking;
  fZoneAlign = z->AlignModules;
  ZoneAlignTexts();
}

void TToolPanelValues::PanelToZone() {
  TShdZone* z = EditedZone();
  if (z == nullptr) return;
  z->Comment = fZoneTitle;
  z->Azimut = fZoneAzimuth;
  z->Pitch = fZonePitch;
  z->TablesSpacing = fZoneSpacing;
  z->GroundMargin = fZoneMargin;
  z->AutoTilt = fZoneAutoTilt;
  z->AutoLength = fZoneAutoLength;
  z->IsTracking = fZoneTrackers;
  // The zone stores the alignment in a byte, so the value is brought into 1 to 3 before it is
  // narrowed: 0 would be written as 1 and 7 as 3.
  z->AlignModules = uint8_t(std::clamp(fZoneAlign, 1, 3));
}

bool TToolPanelValues::FillEditedZone() {
  // A table being added or a row being slid ends with the fill, which remakes the tables it worked on.
  if (fCommands.ZoneTool() != nullptr) fCommands.ZoneTool()->SetSubTool(TFieldZoneTool::fztNone);
  // Values typed but not yet confirmed are taken in before the fill, and one that is refused ends
  // it here with the tables untouched. The zone is looked up only afterwards, so it is the one
  // current when the fill starts.
  if (fForm.TransferController().RestoreVariables() != 0) return false;
  TShdZone* z = EditedZone();
  if (z == nullptr || z->IsMask) return false;
  PanelToZone();
  const tErrorRec err = fCommands.Session().FillZone(z);
  if (!err.IsEmpty()) UiMessages().Tell(&fForm, QString::fromStdString(err.EMessage), {}, mtWarning);
  // True is returned only for a fill that reported no error. The two earlier exits give false
  // without a message of their own here.
  return err.IsEmpty();
}

void TToolPanelValues::BuildGroundImage() {
  TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("GroundImageCP"));
  if (p == nullptr) return;
  QFormLayout* f = FormIn(p->Content());
  TTransferController& tc = fForm.TransferController();
  TSceneEditSession& ses = fCommands.Session();
  // The image placed: its name.
  fGroundImageName = new QLabel(p->Content());
  fGroundImageName->setObjectName(QStringLiteral("GroundImageNameLabel"));
  QFont bold = fGroundImageName->font();
  bold.setBold(true);
  fGroundImageName->setFont(bold);
  f->addRow(fGroundImageName);
  QLineEdit* width = NewEdit(p->Content(), "GroundImageBaseWidthEdit");
  f->addRow(UiText("GroundImageBaseWidth", toCapital) + QStringLiteral(" [m]"), width);
  // The width takes effect at once through the session, unlike the fields below, which are written
  // into the image. Zero and negative widths are ignored. With no edited image the getter still
  // answers, with the default value.
  tc.AddRecReal(kImageBaseWidthId, {.NCar = 7, .NDec = 2},
                [this] { return EditedGroundImage() != nullptr ? EditedGroundImage()->ImageBaseWidth : fImageDefault; },
                [this, &ses](double v) {
                  TShdGroundImage* img = EditedGroundImage();
                  if (img == nullptr || fStoring || v <= 0) return;
                  ses.SetGroundImageBaseWidth(*img, v);
                  fCommands.AfterCommand();
                },
                width);
  // The distance between the two points and the points themselves act when the placement is applied.
  struct TField {
    int Id;
    const char* Name;
    const char* Label;
    int Which;  // 0 distance, 1 X1.x, 2 X1.y, 3 X2.x, 4 X2.y
  } const fields[] = {{kImageDistanceId, "GroundImageDistanceEdit", "GroundImageDistanceX1X2", 0},
                      {kImageX1XId, "GroundImageX1XEdit", "X1 x", 1},
                      {kImageX1YId, "GroundImageX1YEdit", "X1 y", 2},
                      {kImageX2XId, "GroundImageX2XEdit", "X2 x", 3},
                      {kImageX2YId, "GroundImageX2YEdit", "X2 y", 4}};
  for (const TField& fd : fields) {
    QLineEdit* e = NewEdit(p->Content(), fd.Name);
    f->addRow((fd.Which == 0 ? UiText(fd.Label, toCapital) : QString::fromLatin1(fd.Label)) + QStringLiteral(" [m]"), e);
    const int which = fd.Which;
    // The lambdas capture a copy of the number because fd ends with the loop. The distance is
    // shown to the centimetre, the points to the millimetre.
    tc.AddRecReal(fd.Id, {.NCar = 7, .NDec = which == 0 ? 2 : 3},
                  [this, which] {
                    const TShdGroundImage* img = EditedGroundImage();
                    if (img == nullptr) return fImageDefault;
                    switch (which) {
                      case 0: return img->DistanceX1_X2;
                      case 1: return double(img->Vertex1.x);
                      case 2: return double(img->Vertex1.y);
                      case 3: return double(img->Vertex2.x);
                      default: return double(img->Vertex2.y);
                    }
                  },
                  [this, which](double v) {
                    TShdGroundImage* img = EditedGroundImage();
                    // The flag matters here because StoreVariables sends these same values through
                    // the edits: without it a refresh could write a rounded coordinate back into
                    // the image.
                    if (img == nullptr || fStoring) return;
                    switch (which) {
                      case 0: img->DistanceX1_X2 = v; break;
                      case 1: img->Vertex1.x = float(v); break;
                      case 2: img->Vertex1.y = float(v); break;
                      case 3: img->Vertex2.x = float(v); break;
                      default: img->Vertex2.y = float(v); break;
                    }
                  },
                  e);
  }
  fOpacity = new QSlider(Qt::Horizontal, p->Content());
  fOpacity->setObjectName(QStringLiteral("GroundImageOpacityScrollBar"));
  fOpacity->setRange(0, 255);
  fOpacity->setPageStep(20);
  fOpacity->setValue(255);
  f->addRow(UiText("GroundImageOpacity", toCapital), fOpacity);
  QObject::connect(fOpacity, &QSlider::valueChanged, fOpacity, [this, &ses](int v) {
    // StoreVariables moves the slider to the image's opacity, and setValue emits this signal
    // whenever the position changes. The flag keeps that from running the session's command for a
    // mere refresh.
    if (fStoring) return;
    if (TShdGroundImage* img = EditedGroundImage()) {
      ses.SetGroundImageOpacity(*img, v);
      fForm.View().update();
    }
  });
  auto* imageBar = new QToolBar(p->Content());
  imageBar->setObjectName(QStringLiteral("GroundImageCPActionToolbar"));
  imageBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  if (QAction* apply = fForm.Action("GroundImageApplyAction")) imageBar->addAction(apply);
  f->addRow(imageBar);
  if (QAction* apply = fForm.Action("GroundImageApplyAction"))
    QObject::connect(apply, &QAction::triggered, fOpacity, [this, &ses] {
      if (TShdGroundImage* img = EditedGroundImage()) {
        ses.ToggleGroundImageTransform(*img);
        fCommands.AfterCommand();
      }
    });
  if (QAction* edit = fForm.Action("EditGroundImageAction"))
    QObject::connect(edit, &QAction::toggled, fOpacity, [this, &ses](bool aOn) {
      const std::vector<TShdObject*> sel = ses.SelectedObjects();
      // Only the first selected object is considered. The edited image becomes none when the
      // action is switched off, when nothing is selected, or when that object is not a ground
      // image.
      SetEditedGroundImage(aOn && !sel.empty() ? dynamic_cast<TShdGroundImage*>(sel.front()) : nullptr);
    });
}

// The three value labels made here are filled by StoreVariables, and only while the ground
// coverage action is checked. It tests fGCRLabel alone before it uses all three, so they must be
// made together.
void TToolPanelValues::BuildGroundCoverage() {
  TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("GCRCP"));
  if (p == nullptr) return;
  QFormLayout* f = FormIn(p->Content());
  TSceneEditSession& ses = fCommands.Session();
  QLineEdit* offset = NewEdit(p->Content(), "GCROffsetEdit");
  f->addRow(UiText("GCROffset", toCapital) + QStringLiteral(" [m]"), offset);
  // The offset has no setter of its own: the transfer works on the scene's field directly, so this
  // method adds neither a history step nor AfterCommand to a change of it.
  fForm.TransferController().AddRecReal(kGCROffsetId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0},
                                         ses.Scene.GCROffset, offset);
  const auto label = [&](const char* aName, const char* aKey) {
    auto* l = new QLabel(p->Content());
    l->setObjectName(QString::fromLatin1(aName));
    f->addRow(UiText(aKey, toCapital), l);
    return l;
  };
  fGCRFieldsLabel = label("GCRFieldsAreaVLabel", "GCRFieldsArea");
  fGCRGroundLabel = label("GCRGroundAreaVLabel", "GCRGroundArea");
  fGCRLabel = label("GCRCalcVLabel", "GCR");
  // The commands of the panel are the editor's actions: a button follows its action's enabling.
  const auto button = [&](const char* aName, const char* aAction) {
    QAction* a = fForm.Action(aAction);
    auto* b = new QPushButton(a->text(), p->Content());
    b->setObjectName(QString::fromLatin1(aName));
    // The changed signal reports later changes only, so the text and the enabling are also copied
    // once when the button is made.
    b->setEnabled(a->isEnabled());
    QObject::connect(a, &QAction::changed, b, [a, b] {
      b->setText(a->text());
      b->setEnabled(a->isEnabled());
    });
    QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    f->addRow(b);
  };
  button("GenerateGCRBtn", "GCRGenerateAction");
  auto* bar = new QToolBar(p->Content());
  bar->setObjectName(QStringLiteral("GCRToolbar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // One above the other: side by side the two would not fit the panel's width.
  bar->setOrientation(Qt::Vertical);
  for (const char* a : {"GCRDrawPolyAction", "GCRDeletePolyAction"}) bar->addAction(fForm.Action(a));
  f->addRow(bar);
  button("GCRGenBiFacialGroundBtn", "GCRGenerateBifacialAction");
}

// Turning the scene needs a reference object, whose azimuth is the one shown and typed. Its
// creation number is kept in fRotateRefNo, and StoreVariables finds or replaces the object at each
// refresh.
void TToolPanelValues::BuildSceneRotation() {
  TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("RotateSceneCP"));
  if (p == nullptr) return;
  QFormLayout* f = FormIn(p->Content());
  TSceneEditSession& ses = fCommands.Session();
  fRotRefLabel = new QLabel(p->Content());
  fRotRefLabel->setObjectName(QStringLiteral("SceneRotRefObjVLabel"));
  auto* pick = new QPushButton(UiText("SceneRotRefObjSelect", toCapital), p->Content());
  pick->setObjectName(QStringLiteral("SceneRotRefObjSelectBtn"));
  f->addRow(UiText("SceneRotRefObj", toCapital), fRotRefLabel);
  f->addRow(pick);
  QObject::connect(pick, &QPushButton::clicked, pick, [this, &ses] {
    // sel is a copy in the order of selection, and its first object is what the picker offers.
    // Closing the picker without a choice leaves the reference and the selection as they were.
    std::vector<TShdObject*> sel = ses.SelectedObjects();
    TShdObject* chosen = sel.empty() ? nullptr : sel.front();
    // One object chosen in the scene's table, the first of the view's offered; without the table, that one.
    if (const TSingleObjectPicker& picker = SingleObjectPickerDialog()) {
      chosen = picker(fForm, chosen);
      if (chosen == nullptr) return;
      // Chosen among the objects selected, it leads them: the panels read the first.
      if (auto it = std::find(sel.begin(), sel.end(), chosen); it != sel.end() && it != sel.begin()) {
        // Moves the chosen object to the front and keeps the order of the others: with A, B, C
        // selected and C chosen, the selection becomes C, A, B. Select then hands the new order to
        // the session. An object that was not selected is not added.
        std::rotate(sel.begin(), it, it + 1);
        ses.Select(sel);
        fForm.View().update();
      }
    }
    SetRotationReference(chosen);
    ses.StoreToHistory();
  });
  fRotCurAzimuthLabel = new QLabel(p->Content());
  fRotCurAzimuthLabel->setObjectName(QStringLiteral("SceneRotCurAzimuthVLabel"));
  auto* currentCaption = new QLabel(p->Content());
  fForm.SetCaption(currentCaption, {"SceneRotCurAzimuth", toCapital});
  f->addRow(currentCaption, fRotCurAzimuthLabel);
  QLineEdit* az = NewEdit(p->Content(), "SceneRotNewAzimuthEdit");
  f->addRow(UiText("SceneRotNewAzimuth", toCapital) + QStringLiteral(" [\u00b0]"), az);
  fForm.TransferController().AddRecAngle(kSceneRotAzimuthId, {.NCar = 6, .NDec = 1, .Min = -180.0, .Max = 180.0},
                                         [this] { return fAzimuth; },
                                         [this, &ses](double v) {
                                           // The same value as the move panel's azimuth: each edit runs its own
                                           // command only.
                                           const bool changed = std::abs(v - fAzimuth) > 1e-12;
                                           // The value is taken before the tests, like in the move
                                           // panel. When there is no reference to turn about, the
                                           // move panel's edit is refreshed so that both edits
                                           // still show the shared value.
                                           fAzimuth = v;
                                           const TShdObject* ref = ses.Scene.ObjectsList.ShdObjectByCreated(fRotateRefNo);
                                           if (fStoring || !changed) return;
                                           if (ref == nullptr) {
                                             fForm.TransferController().StoreVariable(kRotateAzimuthId);
                                             return;
                                           }
                                           // The whole scene turns by the reference's change of azimuth through
                                           // the session, not the gizmo: its zones, masks and ground polygons
                                           // turn with the objects, which the gizmo knows nothing of.
                                           ses.RotateScene(ref, v);
                                           fCommands.AfterCommand();
                                         },
                                         az);
}

// Only the creation number is kept, 0 for none. StoreVariables then updates the labels, and may
// pick another reference if none was given while the scene is being turned.
void TToolPanelValues::SetRotationReference(const TShdObject* aObj) {
  fRotateRefNo = aObj != nullptr ? aObj->NoObjCreated : 0;
  StoreVariables();
}

// Null sends the callers to the session's own commands: either the form has no gizmo, or the
// view's nodes hold no selected object even though the session may list some.
TGL3DRotateGizmo* TToolPanelValues::GizmoOnSelection() {
  TGL3DRotateGizmo* g = fForm.RotateGizmo();
  if (g == nullptr) return nullptr;
  // Hidden, the gizmo may still hold an earlier selection (or a zone): it takes the one the values are for.
  const std::vector<TGLShdObject*>& sel = fForm.View().Nodes().SelectedObjects();
  if (sel.empty()) return nullptr;
  g->Update(&sel);
  return g;
}

// The image is found by its creation number at each call, so the answer is null once the object
// has left the list. The cast also gives null if the number belongs to another kind of object.
TShdGroundImage* TToolPanelValues::EditedGroundImage() const {
  if (fEditedImageNo == 0) return nullptr;
  return dynamic_cast<TShdGroundImage*>(fCommands.Session().Scene.ObjectsList.ShdObjectByCreated(fEditedImageNo));
}

void TToolPanelValues::SetEditedGroundImage(const TShdGroundImage* aImage) {
  // Set before the callback, which receives the image as found again through the number.
  // StoreVariables then fills the edits and enables them if the placement is not applied.
  fEditedImageNo = aImage != nullptr ? aImage->NoObjCreated : 0;
  if (OnEditedGroundImageSet) OnEditedGroundImageSet(EditedGroundImage());
  fForm.View().update();
  StoreVariables();
}

// 0 turns the objects about their own origins, 1 about the scene's and 2 about the first selected
// object's. Without a gizmo it is 0.
int TToolPanelValues::AzimuthType() const {
  const TGL3DRotateGizmo* g = fForm.RotateGizmo();
  return g != nullptr ? int(g->AzimuthRotationType) : 0;
}

// The area is shown only while zone editing is on; a zone remembered from before does not count,
// and the label then says that none is available. The other label shows nothing selected, the one
// object's name, or the number put in place of {1}.
void TToolPanelValues::ShowSelectionText() {
  if (fZoneAreaLabel != nullptr) {
    const QAction* editing = fForm.Action("EditZonesAction");
    const TShdZone* zone = editing != nullptr && editing->isChecked() ? EditedZone() : nullptr;
    fZoneAreaLabel->setText(zone != nullptr ? QString::number(PolygonAreaXY(zone->Poly), 'f', 2) + QStringLiteral(" m\u00b2")
                                            : UiText("NA"));
  }
  if (fMoveObjectLabel == nullptr) return;
  const std::vector<TShdObject*> sel = fCommands.Session().SelectedObjects();
  fMoveObjectLabel->setText(sel.empty()       ? UiText("EmptySelection")
                            : sel.size() == 1 ? QString::fromStdString(sel.front()->Comment)
                                              : UiText("XXObjectsSelected")
                                                    .replace(QStringLiteral("{1}"), QString::number(sel.size())));
}

void TToolPanelValues::StoreVariables() {
  // The flag must be up before the first control is touched and stay up until the last one is
  // filled: setters, the slider and the zone's write-back all test it. Between the two, the fields
  // are computed first and sent to the controls by the loop at the end.
  fStoring = true;
  TSceneEditSession& s = fCommands.Session();
  const std::vector<TShdObject*> sel = s.SelectedObjects();
  // The handles on an edited zone stand on its first corner; a zone has no tilt and is turned from where it lies.
  const TShdZone* handled = HandledZone();
  // The handled zone comes first here as it does in the move setters, so that a typed coordinate
  // is compared with the coordinate shown. With neither a zone nor a selection the last values
  // stay.
  if (handled != nullptr) {
    fX = handled->Poly.front().x;
    fY = handled->Poly.front().y;
    fZ = handled->Poly.front().z;
    fTilt = 0;
    fAzimuth = 0;
  } else if (!sel.empty()) {
    fX = sel.front()->DOrigine.X;
    fY = sel.front()->DOrigine.Y;
    fZ = sel.front()->DOrigine.Z;
    fTilt = sel.front()->DInclin;
    // About their own origins the edit shows where the first object points. About a centre it
    // shows a turn still to be made, so it goes back to 0 after each one: typing 15 twice turns
    // the objects by 30 degrees in all.
    fAzimuth = AzimuthType() == 0 ? NormAngle(sel.front()->DAzimut, 1) : 0.0;
  }
  ShowSelectionText();
  TTransferController& tc = fForm.TransferController();
  if (auto* tilt = dynamic_cast<TTransferControlEdit*>(tc.GetTransferControl(kRotateTiltId))) {
    const TPlanCapteurs* plane = s.Scene.EnIncid_PlanCapteurs();
    std::vector<const TShdObject*> selected(sel.begin(), sel.end());
    // The rule answers in radians and the edit's limit is in degrees, hence the division: -0.1745
    // becomes about -10. Without a plane the rule for a fixed plane applies. The limit is set
    // before the tilt itself is shown.
    tilt->SetValMin(TiltEditMinimum(plane != nullptr ? plane->FieldType : ftFixedPlane, selected) / kPanelDeg);
  }
  if (QLineEdit* tilt = Edit(kRotateTiltId)) tilt->setEnabled(handled == nullptr);
  // The ground image's values, editable only while its placement is not applied.
  const TShdGroundImage* img = EditedGroundImage();
  // An applied placement locks the edits, so the points cannot change under an image already
  // transformed. Releasing it through the action opens them again.
  for (int id : {kImageBaseWidthId, kImageDistanceId, kImageX1XId, kImageX1YId, kImageX2XId, kImageX2YId})
    if (QLineEdit* e = Edit(id)) e->setEnabled(img != nullptr && !img->TransformOn);
  if (fOpacity != nullptr) fOpacity->setValue(img != nullptr ? img->Opacity : 255);
  if (QAction* apply = fForm.Action("GroundImageApplyAction"); apply != nullptr && apply->isCheckable())
    apply->setChecked(img != nullptr && img->TransformOn);
  // The scene rotation's reference, gone with its object.
  if (fRotRefLabel != nullptr) {
    const TShdObject* ref = s.Scene.ObjectsList.ShdObjectByCreated(fRotateRefNo);
    // While the scene is being turned it always has a reference: the first object chosen, else the first drawn
    // one (then chosen); none in an empty scene.
    const QAction* turning = fForm.Action("RotateSceneAction");
    // The fallback works only while the rotation action is checked; otherwise a lost reference
    // simply leaves the labels empty.
    if (ref == nullptr && turning != nullptr && turning->isChecked()) {
      TGLShdScene& nodes = fForm.View().Nodes();
      if (!sel.empty()) {
        ref = sel.front();
      } else if (!nodes.Children().empty()) {
        TGLShdObject* first = nodes.Children().front().get();
        // The first drawn object is also selected, so the view marks what the scene turns about.
        // sel was read earlier and does not include it during this refresh.
        nodes.SelectObject(first, ssShift);
        ref = first->ParentObject();
      }
    }
    // The number is written back whatever the outcome, so a deleted object's number is cleared and
    // a fallback reference is remembered for the azimuth setter.
    fRotateRefNo = ref != nullptr ? ref->NoObjCreated : 0;
    fRotRefLabel->setText(ref != nullptr ? QString::fromStdString(ref->Comment) : QString());
    const double refAzimuth = ref != nullptr ? NormAngle(ref->DAzimut, 1) : 0.0;
    if (fRotCurAzimuthLabel != nullptr)
      fRotCurAzimuthLabel->setText(ref != nullptr ? QString::number(refAzimuth / kPanelDeg, 'f', 1) + QStringLiteral("\u00b0")
                                                  : QString());
    // While the scene is turned the shared azimuth is the reference's (the move panel is closed then).
    if (ref != nullptr && turning != nullptr && turning->isChecked()) fAzimuth = refAzimuth;
  }
  if (fGroundImageName != nullptr) {
    const TShdGroundImage* img = EditedGroundImage();
    fGroundImageName->setText(img != nullptr ? QString::fromStdString(img->Comment) : QString());
  }
  // The ground coverage while its panel is on.
  if (fGCRLabel != nullptr) {
    const QAction* gcr = fForm.Action("EditGCRAction");
    // While the panel is off the three figures are not computed at all, and the labels are emptied
    // so that no old result stays in view.
    const bool on = gcr != nullptr && gcr->isChecked();
    // The ratio first: it lays the ground polygons when there are none, whose area is shown next.
    const double ratio = on ? s.Scene.GetGCR() : 0.0;
    const double ground = on ? s.Scene.GetGCRGroundArea() : 0.0;
    const double fields = on ? s.Scene.GetPVSurface(false) : 0.0;
    const QString m2 = QStringLiteral(" m\u00b2");
    fGCRFieldsLabel->setText(on ? QString::number(fields, 'f', 1) + m2 : QString());
    fGCRGroundLabel->setText(on ? QString::number(ground, 'f', 1) + m2 : QString());
    // The ratio is a fraction, shown as a percentage with one decimal: 0.425 gives 42.5 %.
    fGCRLabel->setText(on ? QString::number(100 * ratio, 'f', 1) + QStringLiteral(" %") : QString());
  }
  // A zone made anew by an undo is found again by its number; its values shown.
  if (EditedZone() == nullptr) fEditedZoneNum = 0;
  // This must come before the loop below, which sends the fZone fields to their controls; after
  // it, the edits would show the zone as it was at the previous refresh.
  ZoneToPanel();
  // The observer panel has its own flag and its own ids, so it refreshes itself here and its ids
  // are not in the loop below.
  fObserver.StoreVariables();
  // The variant's summary follows the scene as it is edited, when the user asked for it.
  if (InitVar != nullptr && InitVar->AutoRefreshSummary) RefreshSummaryWindow();
  // Ids whose panel was not built may be in this list. The azimuth goes out twice, to the move
  // panel and to the scene rotation, because both edits show the one fAzimuth.
  for (int id : {kMoveXId, kMoveYId, kMoveZId, kRotateTiltId, kRotateAzimuthId, kAzimuthDifferenceId, kAutoAltDistanceId, kAutoAltAlignId, kZoneAzimuthId, kZonePitchId, kZoneSpacingId,
                 kZoneTitleId, kZoneAutoTiltId, kZoneMarginId, kZoneAutoLengthId, kZoneTrackersId, kImageBaseWidthId,
                 kImageDistanceId, kImageX1XId, kImageX1YId, kImageX2XId, kImageX2YId, kGCROffsetId,
                 kSceneRotAzimuthId})
    tc.StoreVariable(id);
  fStoring = false;
}

}  // namespace tarvik::ui
