/*
 * Asks which kind of tracker fixed tables are to become and within which limits, then writes the
 * answer into a template field owned by the caller. Four edit rows serve all kinds: OnExecute
 * binds every variable once, several to the same edit, and Layout switches on those of the chosen
 * kind. Changing a list first reads the edits back, then lays the rows out again. CanClose checks
 * the limits and OnAccepted stores them by the same choice of kind, so a new kind has to be added
 * to Layout, CanClose and OnAccepted together.
 */
#include "ui/shading/fields/convert_tracker_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "ui/framework/button_row.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/fields/field_form_parts.h"

namespace tarvik::ui {

// One hook for the whole program, empty until something sets it. Execute calls it once the
// template is known and before the base class runs the form.
std::function<void(TConvertToTrackerForm&)>& TConvertToTrackerForm::OnOpen() {
  static std::function<void(TConvertToTrackerForm&)> hook;
  return hook;
}

TConvertToTrackerForm::TConvertToTrackerForm(QWidget* aParent)
    : TFormAnc(aParent, QStringLiteral("ConvertToTrackerForm")) {
  setObjectName(QStringLiteral("ConvertToTrackerForm"));
  auto* v = new QVBoxLayout(this);
  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("ConvertTitleLabel"));
  title->setWordWrap(true);
  SetCaption(title, "ShdImportResPVObjects");
  v->addWidget(title);
  auto* kinds = new QGridLayout;
  fConvertTo = AddRow(kinds, 0, "FieldType", new QComboBox(this), {}, QStringLiteral("ConvertToCBox"));
  v->addLayout(kinds);
  fParams = new QGroupBox(this);
  fParams->setObjectName(QStringLiteral("TrackingParamsGroupBox"));
  SetCaption(fParams, "TrackingParameters");
  auto* g = new QGridLayout(fParams);
  fAxisType = AddRow(g, 0, "ShdTrackAxisType", new QComboBox(fParams), {}, QStringLiteral("AxisTypeCBox"));
  fAxisPosition = AddRow(g, 1, "ShdAxisPosition", new QComboBox(fParams), {}, QStringLiteral("AxisPositionCBox"));
  for (int i = 0; i < 4; ++i) {
    const QString n = QStringLiteral("TrackP%1").arg(i + 1);
    // Caption key and unit stay open here, since both depend on the kind; Layout fills them in.
    fP[i] = AddEditRow(g, 2 + i, {}, TRowUnit::Later(), n + QStringLiteral("Edit"), 6);
    auto* caption = new QLabel(fParams);
    caption->setObjectName(n + QStringLiteral("Label"));
    caption->setBuddy(fP[i]);
    g->addWidget(caption, 2 + i, 0);
    auto* box = new QHBoxLayout;
    box->setSpacing(0);
    fUp[i] = new QToolButton(fParams);
    fUp[i]->setObjectName(n + QStringLiteral("UpDownUp"));
    fUp[i]->setArrowType(Qt::UpArrow);
    fDown[i] = new QToolButton(fParams);
    fDown[i]->setObjectName(n + QStringLiteral("UpDownDown"));
    fDown[i]->setArrowType(Qt::DownArrow);
    box->addWidget(fUp[i]);
    box->addWidget(fDown[i]);
    connect(fUp[i], &QToolButton::clicked, this, [this, i] { StepRow(i, 1); });
    connect(fDown[i], &QToolButton::clicked, this, [this, i] { StepRow(i, -1); });
    auto* unit = new QLabel(fParams);
    unit->setObjectName(n + QStringLiteral("ULabel"));
    g->addWidget(unit, 2 + i, 2);
    g->addLayout(box, 2 + i, 3);
  }
  fClosestAxis = new QCheckBox(fParams);
  fClosestAxis->setObjectName(QStringLiteral("ClosestAxisCheckBox"));
  g->addWidget(fClosestAxis, 6, 0, 1, 4);
  v->addWidget(fParams);
  AddButtonRow(v, brOKCancel);
  SetCaption(this, "ShdConvertFixedTablesToTrackers");
  // The lists are no bindings: a change lays the dialog out for the kind at once.
  for (QComboBox* c : {fConvertTo, fAxisType, fAxisPosition})
    connect(c, qOverload<int>(&QComboBox::activated), this, [this] {
      // The edits are read into the variables of the old kind first, because Layout ends by
      // writing variables into the edits and would lose what was typed.
      if (TransferController().RestoreVariables() == 0) Layout();
    });
}

int TConvertToTrackerForm::Execute(TShdTrackerField& bTemplate) {
  // Only the address is kept, so the template has to live until OnAccepted has written to it.
  fParamTracker = &bTemplate;
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

int TConvertToTrackerForm::Run(QWidget* aParent, TShdTrackerField& bTemplate, bool& bClosestAxis) {
  TConvertToTrackerForm dlg(aParent);
  const int r = dlg.Execute(bTemplate);
  // Assigned whatever the result, on a cancel too, so the caller has to look at the result first.
  bClosestAxis = dlg.SelectClosestAxis();
  return r;
}

// An empty list gives the tilted axis, the same kind SetTextLanguage selects when it first fills
// the list.
TFieldType TConvertToTrackerForm::Kind() const {
  return fConvertTo->currentIndex() < 0 ? ftTrackTiltedAxis : TFieldType(fConvertTo->currentData().toInt());
}

void TConvertToTrackerForm::StepRow(int aRow, int aSteps) {
  // Several bindings share a row's edit; the arrows step the one the chosen kind has switched on, a degree a
  // click within its bounds, from what the edit shows (typed or not), and read it back at once.
  TTransferController& c = TransferController();
  for (const auto& t : c.TableTransfer()) {
    auto* e = dynamic_cast<TTransferControlEdit*>(t.get());
    // With a tilted axis, the first row passes over the disabled tilt binding and steps the phi
    // one. Layout leaves at most one binding enabled on each edit, so the first match is the right
    // one.
    if (e == nullptr || e->Edit() != fP[aRow] || !e->StoreEnabled()) continue;
    e->Step(aSteps);
    c.RestoreVariable(e, true);
    return;
  }
}

// Relies on the order in which SetTextLanguage adds the entries: 0 is the individual axis, 1 the
// common one.
bool TConvertToTrackerForm::CommonAxisInScene() const { return fAxisType->currentIndex() == 1; }

void TConvertToTrackerForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // clear() drops the current entry, so each list's position is remembered and set again. This
  // holds as long as the entries keep the same order in every language. On the first fill the
  // position is -1, and entry 1, the tilted axis, is taken.
  const int kind = fConvertTo->currentIndex();
  fConvertTo->clear();
  for (auto [key, k] : {std::pair{"TrackingPlaneHorizNSAxis", ftTrackHorizNSAxis},
                        std::pair{"TrackingPlaneTiltedAxis", ftTrackTiltedAxis},
                        std::pair{"TrackingPlaneVertAxis", ftTrackVertAxis},
                        std::pair{"TrackingPlaneTwoAxes", ftTrackTwoAxis},
                        std::pair{"TrackingPlaneHorizEWAxis", ftTrackHorizAxis}})
    fConvertTo->addItem(UiText(key), int(k));
  fConvertTo->setCurrentIndex(kind < 0 ? 1 : kind);
  const int axis = fAxisType->currentIndex();
  fAxisType->clear();
  fAxisType->addItem(UiText("IndividualAxis"));
  fAxisType->addItem(UiText("ShdTrackCommonAxis") + QStringLiteral(", ") + UiText("WithinTheScene"));
  fAxisType->setCurrentIndex(axis < 0 ? 0 : axis);
  const int pos = fAxisPosition->currentIndex();
  fAxisPosition->clear();
  fAxisPosition->addItem(UiText("RectangleCenter"));
  fAxisPosition->addItem(UiText("LowerCenter"));
  fAxisPosition->setCurrentIndex(pos < 0 ? 0 : pos);
  // The row captions depend on the language as well as the kind. Before the form is ready this is
  // skipped, as OnExecute makes the first layout itself.
  if (FormReady()) Layout();
}

void TConvertToTrackerForm::OnExecute() {
  TTransferController& c = TransferController();
  // The two lambdas hold a reference to the member passed in, so the binding reads and writes the
  // form's own variable.
  const auto angle = [&c](int aId, double aMin, double aMax, double& aVar, QLineEdit* aEdit) {
    c.AddRecAngle(aId, {.NCar = 6, .NDec = 1, .Min = aMin, .Max = aMax}, [&aVar] { return aVar; },
                  [&aVar](double x) { aVar = x; }, aEdit);
  };
  angle(kConvMinTiltId, -90.0, 90.0, fMinTilt, fP[0]);
  angle(kConvMaxTiltId, -90.0, 90.0, fMaxTilt, fP[1]);
  // The azimuths start on the last two rows, where the two-axis kind wants them; Layout moves them
  // up for the vertical axis.
  angle(kConvMinAzimId, -120.0, 120.0, fMinAzim, fP[2]);
  angle(kConvMaxAzimId, -120.0, 120.0, fMaxAzim, fP[3]);
  // Phi can share the first two edits with tilt because no kind uses both.
  angle(kConvMinPhiId, -90.0, 90.0, fMinPhi, fP[0]);
  angle(kConvMaxPhiId, -90.0, 90.0, fMaxPhi, fP[1]);
  c.AddRecReal(kConvAxisPosXId, {.NCar = 6, .NDec = 2}, fAxisPosX, fP[2]);
  c.AddRecReal(kConvAxisPosYId, {.NCar = 6, .NDec = 2}, fAxisPosY, fP[3]);
  c.AddRecBoolean(kConvClosestAxisId, fSelectClosestAxis, fClosestAxis);
  TFormAnc::OnExecute();
  Layout();
}

void TConvertToTrackerForm::Layout() {
  TTransferController& c = TransferController();
  // All nine bindings go off before the kind's own go on; one left on from the previous kind would
  // compete for a shared edit.
  for (int id : {kConvMinTiltId, kConvMaxTiltId, kConvMinAzimId, kConvMaxAzimId, kConvMinPhiId, kConvMaxPhiId,
                 kConvAxisPosXId, kConvAxisPosYId, kConvClosestAxisId})
    if (TTransferControl* t = c.GetTransferControl(id)) t->Disable();
  const TFieldType k = Kind();
  // A null key leaves the caption's old text, which does not show as the row is hidden. aDegrees
  // also decides on the arrows, so rows in metres have none.
  const auto row = [this](int i, bool aShow, const char* aKey, bool aDegrees) {
    SetRowVisible(fP[i], aShow);
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("TrackP%1Label").arg(i + 1))) {
      l->setVisible(aShow);
      if (aKey != nullptr) l->setText(UiText(aKey, toCapital));
    }
    if (QLabel* u = findChild<QLabel*>(QStringLiteral("TrackP%1ULabel").arg(i + 1))) {
      u->setVisible(aShow);
      u->setText(FieldUnit(aDegrees ? uiDeg : uim));
    }
    fUp[i]->setVisible(aShow && aDegrees);
    fDown[i]->setVisible(aShow && aDegrees);
  };
  const auto on = [&c](std::initializer_list<int> aIds) {
    for (int id : aIds)
      if (TTransferControl* t = c.GetTransferControl(id)) t->Enable();
  };
  const bool vertical = k == ftTrackVertAxis;
  SetRowVisible(fAxisType, vertical);
  // A common axis has its place given by the X and Y rows instead, so the list disappears. For the
  // horizontal NS, tilted and two-axis kinds it stays visible but cannot be changed.
  SetRowVisible(fAxisPosition, !(vertical && CommonAxisInScene()));
  fAxisPosition->setEnabled(k == ftTrackHorizAxis || vertical);
  fClosestAxis->setVisible(k != ftTrackTwoAxis && k != ftTrackVertAxis);
  switch (k) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      row(0, true, "PhiMin", true);
      row(1, true, "PhiMax", true);
      row(2, false, nullptr, true);
      row(3, false, nullptr, true);
      fClosestAxis->setText(UiText("ShdTrackerSelectClosestAxisNS", toCapital));
      on({kConvMinPhiId, kConvMaxPhiId, kConvClosestAxisId});
      break;
    case ftTrackHorizAxis:
      row(0, true, "MinTilt", true);
      row(1, true, "MaxTilt", true);
      row(2, false, nullptr, true);
      row(3, false, nullptr, true);
      fClosestAxis->setText(UiText("ShdTrackerSelectClosestAxisEW", toCapital));
      on({kConvMinTiltId, kConvMaxTiltId, kConvClosestAxisId});
      break;
    case ftTrackVertAxis: {
      const bool common = CommonAxisInScene();
      row(0, true, "MinAzimuth", true);
      row(1, true, "MaxAzimuth_Short", true);
      // The axis position rows keep their metre unit beside the edit (the unit labels the others hide are those of
      // the degrees): a length typed with no unit shown would read as an angle like the rows above it.
      row(2, common, "ShdTrackAxisPosX", false);
      row(3, common, "ShdTrackAxisPosY", false);
      // Moves the azimuths to the first two edits, as the axis position needs the last two when
      // the axis is common.
      c.MoveControl(kConvMinAzimId, fP[0]);
      c.MoveControl(kConvMaxAzimId, fP[1]);
      on({kConvMinAzimId, kConvMaxAzimId});
      if (common) on({kConvAxisPosXId, kConvAxisPosYId});
      break;
    }
    case ftTrackTwoAxis:
      // Two-axis trackers take the first entry, the rectangle's centre. Setting it from code
      // raises no activated signal, so Layout is not entered again.
      fAxisPosition->setCurrentIndex(0);
      row(0, true, "MinTilt", true);
      row(1, true, "MaxTilt", true);
      row(2, true, "MinAzimuth", true);
      row(3, true, "MaxAzimuth_Short", true);
      // Moved back at each layout, since an earlier choice of the vertical axis leaves the
      // azimuths on the first two edits, which tilt uses here.
      c.MoveControl(kConvMinAzimId, fP[2]);
      c.MoveControl(kConvMaxAzimId, fP[3]);
      on({kConvMinTiltId, kConvMaxTiltId, kConvMinAzimId, kConvMaxAzimId});
      break;
    default: break;
  }
  // Comes last so that a shared edit shows the variable now bound to it: going from the EW axis to
  // the tilted one, the first edit changes from fMinTilt to fMinPhi.
  c.StoreVariables();
}

// Compares only the pairs the chosen kind uses, so a crossed pair left from another kind does not
// block the form. A minimum of 50 with a maximum of 40 is refused, while 30 and 30 pass. The
// two-axis kind has both its tilt and azimuth pairs checked, hence the accumulated result.
int TConvertToTrackerForm::CanClose() {
  // A range whose minimum passes its maximum would leave the trackers no position to turn to.
  const TFieldType k = Kind();
  const auto crossed = [](double aMin, double aMax) { return aMin > aMax; };
  bool bad = false;
  if (k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis) bad = crossed(fMinPhi, fMaxPhi);
  if (k == ftTrackHorizAxis || k == ftTrackTwoAxis) bad = bad || crossed(fMinTilt, fMaxTilt);
  if (k == ftTrackVertAxis || k == ftTrackTwoAxis) bad = bad || crossed(fMinAzim, fMaxAzim);
  if (!bad) return mrOk;
  UiMessages().Tell(this, UiText("TrackingLimitsMinAboveMax"), UiText("Error", toCapital), mtError);
  return mrNone;
}

void TConvertToTrackerForm::OnAccepted() {
  if (fParamTracker == nullptr) return;
  TShdTrackerField& t = *fParamTracker;
  TPlanCapteurs& ps = *t.MutableTrackingPlane();
  const TFieldType k = Kind();
  ps.FieldType = k;
  // The first entry, the rectangle's centre, is stored as 7 and the lower centre as 2, with the
  // same number in AxisOrig.
  t.TypeOrigine = fAxisPosition->currentIndex() == 0 ? 7 : 2;
  t.AxisOrig = t.TypeOrigine;
  // Only the limits of the chosen kind are set; the template's other limits are not touched here.
  switch (k) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      ps.SetTrackPhiMin(fMinPhi);
      ps.SetTrackPhiMax(fMaxPhi);
      break;
    case ftTrackHorizAxis:
      ps.SetTrackTiltMin(fMinTilt);
      ps.SetTrackTiltMax(fMaxTilt);
      break;
    case ftTrackVertAxis:
      ps.SetTrackAzimMin(fMinAzim);
      ps.SetTrackAzimMax(fMaxAzim);
      if (CommonAxisInScene()) {
        t.SetAxisInScene(true);
        t.AxisPosX = fAxisPosX;
        t.AxisPosY = fAxisPosY;
      } else {
        // An individual axis takes no offset, so lengths typed earlier for a common axis are not
        // carried over.
        t.AxisPosX = t.AxisPosY = 0.0;
      }
      break;
    case ftTrackTwoAxis:
      ps.SetTrackAzimMin(fMinAzim);
      ps.SetTrackAzimMax(fMaxAzim);
      ps.SetTrackTiltMin(fMinTilt);
      ps.SetTrackTiltMax(fMaxTilt);
      break;
    default: break;
  }
}

}  // namespace tarvik::ui
