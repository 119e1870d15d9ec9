// The pump dialog's Input curves page: the curve list, adding and deleting curves, the curve parameter, the value
// table, and the points edited on the plot (dragged, inserted, deleted).
#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "components/pumping/pump.h"
#include "components/pumping/pump_display_units.h"
#include "plot/editing/pump_profile_plot.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/pump/pump_form.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/math/profile.h"

namespace tarvik::ui {

namespace {

// Edits the pump's input curves through one TPumpCurveSession, which the combo, the value table
// and the plot all share. The handlers that change the curve or its points first call
// RestoreVariables, which can stop them, then change the session and finish with StoreVariables.
// StoreVarInputCurves copies the session's profiles into the display arrays and rebinds the cells
// to the selected curve. Insert and delete are two-step: a button arms a mode, and the next press
// on the plot, or for a deletion also on a table cell, carries it out. A drag writes only its own
// row until the mouse is released.
TTransferControlEdit* PumpCurvesCtl(TTransferController& t, int aID) {
  return dynamic_cast<TTransferControlEdit*>(t.GetTransferControl(aID));
}

}  // namespace

// The bindings made here are provisional. The parameter field points at a dummy variable and the
// cells get default decimals, until StoreVarInputCurves gives them accessors and formats that
// depend on the selected curve and its kind.
void TPumpForm::DefVarCurves() {
  TTransferController& t = TransferController();
  t.AddRecReal(kPumpCurveParamId, {.NCar = 6, .NDec = 2}, fCurveParamBidon, Edit("ICParamEdit"));
  for (int r = 1; r <= 8; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    const std::string n = std::to_string(r);
    t.AddRecSingle(kPumpXId + r, {.NCar = 6, .NDec = 2, .Options = tcoElimRounded}, fX1[i], Edit(("X" + n + "Edit").c_str()));
    t.AddRecSingle(kPumpYId + r, {.NCar = 6, .NDec = 2, .Options = tcoElimRounded}, fY1[i], Edit(("Y" + n + "Edit").c_str()));
    t.AddRecSingle(kPumpZId + r, {.NCar = 6, .NDec = 2, .Options = tcoElimRounded}, fY5[i], Edit(("Z" + n + "Edit").c_str()));
    // The arrow links rely on the column ids lying 20 apart: from X row 3, the right arrow goes to
    // kPumpXId + 23, which must be the id of Y row 3. Rows 1 and 8, and the outer columns, get no
    // link outwards. Renumbering the ids breaks this navigation.
    for (int col : {kPumpXId, kPumpYId, kPumpZId})
      if (TTransferControl* c = t.GetTransferControl(col + r)) {
        if (r > 1) c->ArrUpID = col + r - 1;
        if (r < 8) c->ArrDownID = col + r + 1;
        if (col != kPumpZId) c->ArrRightID = col + 20 + r;
        if (col != kPumpXId) c->ArrLeftID = col - 20 + r;
      }
  }
}

void TPumpForm::FillListeCurves() {
  const std::vector<std::string> entries = fCurves->Entries();
  // Blocks the combo's signals while it is emptied and refilled, since each of these index changes
  // could otherwise be taken for a choice by the user.
  const QSignalBlocker block(fCurveCombo);
  fCurveCombo->clear();
  for (const std::string& e : entries) fCurveCombo->addItem(QString::fromStdString(e));
  fCurveCombo->setCurrentIndex(fCurves->SelectedEntry());
}

void TPumpForm::OnChangeCurve() {
  // Pending text has to be taken while the old curve is still selected, because the parameter
  // field's setter holds that curve's number. A non-zero result ends the change before the session
  // is touched.
  if (TransferController().RestoreVariables() != 0) return;
  // An entry the session refuses leaves the combo with no selection (-1), set under a blocker so
  // that the correction does not come back here as another change.
  if (!fCurves->Select(fCurveCombo->currentIndex())) {
    const QSignalBlocker block(fCurveCombo);
    fCurveCombo->setCurrentIndex(-1);
    return;
  }
  StoreVariables();
}

void TPumpForm::OnClickAddCurve() {
  // The limit is tested again here, although StoreVarInputCurves also disables the button once
  // NCourbes reaches cNProfMax.
  if (fCurves->NCourbes >= cNProfMax) {
    MessageBoxSafe(QString::fromStdString(T("CantDefMoreXXProfiles", {"8"}) + " ! "), UiText("Warning", toCapital),
                   kMbWarningOk);
    return;
  }
  if (TransferController().RestoreVariables() != 0) return;
  (void)fCurves->AddCurve();
  // The list has to be refilled explicitly: the refresh that follows does so only when the sender
  // is the parameter field. The focus then goes to that field, so that the new curve's parameter
  // can be typed at once.
  FillListeCurves();
  StoreVariables();
  SetFocusSafe(Edit("ICParamEdit"));
}

void TPumpForm::OnClickDeleteCurve() {
  TPumpCurveSession& s = *fCurves;
  // The last remaining curve cannot be deleted, and NoCourbe must designate a curve; it counts
  // from 1.
  if (s.NCourbes <= 1 || s.NoCourbe <= 0) return;
  // Names the curve by the texts on screen (caption, value and unit), so the question shows the
  // parameter in the user's own units.
  const QString what = Label("ICParamLabel")->text() + QLatin1Char(' ') + Edit("ICParamEdit")->text() +
                       QLatin1Char(' ') + Label("ICParamULabel")->text();
  if (MessageBoxSafe(QString::fromStdString(T("ThisWillDeleteCurveXX", {what.toStdString()}) + "\n\n" +
                                            T("DoYouReallyWantToDoThat", toQuestionAfter)),
                     UiText("Warning", toCapital), kMbQuestionYesNo) != kIdYes)
    return;
  (void)s.DeleteCurve();
  FillListeCurves();
  StoreVariables();
}

// Refreshes the whole page from the session. The order matters: the axes' multipliers are set
// before the profile points are converted into the display arrays, and these are filled before the
// plot is redrawn.
void TPumpForm::StoreVarInputCurves() {
  TPumpCurveSession& s = *fCurves;
  TPump& p = *Pompe;
  TTransferController& t = TransferController();
  // The entries depend on the curve parameter, so an edit of it renews the list.
  if (SenderIs("ICParamEdit")) FillListeCurves();
  fAddCurve->setEnabled(s.NCourbes < cNProfMax);
  fDeleteCurve->setEnabled(s.NCourbes >= 2);
  const tPumpParamType m = s.MainKind();
  const bool headParam = m == ppF_P_HParam || m == ppI_U_HParam;
  if (TTransferControlEdit* c = PumpCurvesCtl(t, kPumpCurveParamId)) {
    // The curve number and kind are captured by value, so the accessors stay tied to this curve.
    // They must be set again after each change of selection, which this refresh does. Outside 1 to
    // cNProfMax the previous accessors remain.
    const int n = s.NoCourbe;
    if (n >= 1 && n <= cNProfMax)
      c->SetAccessors(TGetter<double>([&p, m, n] { return p.ParamCurveByType(m, n); }),
                      TSetter<double>([&p, m, n](double v) { p.SetParamCurveByType(m, n, v); }));
    // The last argument converts the stored value to the shown one, hence the inverse of MultH,
    // which goes the other way. A voltage parameter is shown as stored, from 0 to 500.
    if (headParam)
      c->SetParams(6, pump_display::NDecH(), 0, fMaxEditH, 1 / pump_display::MultH());
    else
      c->SetParams(6, 0, 0, 500, 1);
  }
  Label("ICParamLabel")->setText(UiText(headParam ? "Head" : "DCVoltage", toCapital));
  Label("ICParamULabel")->setText(headParam ? QString::fromStdString(pump_display::NameH()) : ComponentUnit(uiV));
  // The column titles and decimals by kind; power in W on this page.
  const auto title = [this](tPumpParamType k, int& bNDec, bool aZ) -> QString {
    const int nh = pump_display::NDecH();
    const int nf = GlobalUnits != nullptr ? GlobalUnits->NDecF(fNDecFBase) : fNDecFBase;
    switch (k) {
      case ppF_P_HParam:
      case ppF_H_UParam: bNDec = nf; return UiText(aZ ? "FlowRate" : "FlowR_Short", toCapital);
      case ppH_F_UParam: bNDec = nh; return UiText("Head", toCapital);
      case ppI_H_UParam:
      case ppI_U_HParam: bNDec = 2; return UiText("Current", toCapital);
      case ppP_H_UParam:
      case ppP_F_UParam: bNDec = 0; return UiText("Power", toCapital);
      case ppE_F_UParam: bNDec = 2; return UiText("Effic_Short", toCapital) + (aZ ? QStringLiteral(" [%]") : QString());
      default: bNDec = 0; return {};
    }
  };
  int ndx = 0, ndy = 0, ndz = 0;
  // The kind fixes the X quantity here, and the Y quantity through the title lambda. With
  // ppF_P_HParam, X is the power with 0 decimals, Y the flow rate with the flow unit's decimals,
  // and the curve parameter is a head.
  switch (m) {
    case ppF_P_HParam: Label("ICTitXLabel")->setText(UiText("Power", toCapital)); ndx = 0; break;
    case ppF_H_UParam:
    case ppI_H_UParam:
    case ppP_H_UParam: Label("ICTitXLabel")->setText(UiText("Head", toCapital)); ndx = pump_display::NDecH(); break;
    case ppI_U_HParam: Label("ICTitXLabel")->setText(UiText("Voltage", toCapital)); ndx = 1; break;
    default:
      Label("ICTitXLabel")->setText(UiText("FlowRate", toCapital));
      ndx = GlobalUnits != nullptr ? GlobalUnits->NDecF(fNDecFBase) : fNDecFBase;
      break;
  }
  Label("ICTitYLabel")->setText(title(m, ndy, false));
  Label("ICTitZLabel")->setText(s.NTypeCourbe > 1 ? title(s.TypeCourbe[1], ndz, true) : QString());
  // The factor is 1 because the display arrays already hold converted values; a unit factor here
  // would apply the conversion twice.
  for (int r = 1; r <= 8; ++r) {
    if (TTransferControlEdit* c = PumpCurvesCtl(t, kPumpXId + r)) c->SetParams(6, ndx, 0, 0, 1);
    if (TTransferControlEdit* c = PumpCurvesCtl(t, kPumpYId + r)) c->SetParams(6, ndy, 0, 0, 1);
    if (TTransferControlEdit* c = PumpCurvesCtl(t, kPumpZId + r)) c->SetParams(6, ndz, 0, 0, 1);
  }
  if (fProfilPlot) {
    fProfilPlot->NDecX = static_cast<uint8_t>(ndx), fProfilPlot->NDecY = static_cast<uint8_t>(ndy);
    fProfilPlot->NDecZ = static_cast<uint8_t>(ndz);
    fProfilPlot->SetAxeValues(1, TUnits::UName(uiW));
  } else {
    s.Axes = PumpCurveEditAxes(s.HighlightedKind(), s.OtherKind(), 1, TUnits::UName(uiW));
  }
  // The Y column shows the main kind, the Z column the associated one, whichever is highlighted.
  for (int r = 1; r <= 8; ++r) {
    // fY1 holds the highlighted curve's values and fY5 the other's. With NoTypeCourbe 1 the Y
    // column therefore reads fY1; with the associated kind highlighted, fY1 holds that kind's
    // values, so Y reads fY5 and Z reads fY1.
    const size_t i = static_cast<size_t>(r - 1);
    float* y = s.NoTypeCourbe == 1 ? &fY1[i] : &fY5[i];
    float* z = s.NoTypeCourbe == 1 ? &fY5[i] : &fY1[i];
    if (auto* c = PumpCurvesCtl(t, kPumpYId + r))
      c->SetAccessors(TGetter<double>([y] { return *y; }), TSetter<double>([y](double v) { *y = static_cast<float>(v); }));
    if (auto* c = PumpCurvesCtl(t, kPumpZId + r))
      c->SetAccessors(TGetter<double>([z] { return *z; }), TSetter<double>([z](double v) { *z = static_cast<float>(v); }));
  }
  const TProfile* e = s.EditProfile;
  const int npts = e != nullptr ? e->NPtsEff : 0;
  Label("ICTitZLabel")->setVisible(s.NTypeCourbe == 2);
  for (int r = 1; r <= 8; ++r) {
    // Only rows that have a point are shown, and none without an edited profile. With 5 points,
    // rows 6 to 8 disappear; the Z cells also need a second curve kind.
    const bool shown = e != nullptr && r <= npts;
    Label(QStringLiteral("ICP%1Label").arg(r).toLatin1().constData())->setText(QString::number(r));
    Label(QStringLiteral("ICP%1Label").arg(r).toLatin1().constData())->setVisible(shown);
    Edit(("X" + std::to_string(r) + "Edit").c_str())->setVisible(shown);
    Edit(("Y" + std::to_string(r) + "Edit").c_str())->setVisible(shown);
    Edit(("Z" + std::to_string(r) + "Edit").c_str())->setVisible(shown && s.NTypeCourbe == 2);
  }
  fInsertPt->setEnabled(e != nullptr && npts < cNProfMax);
  // A profile keeps at least 3 points: the button is active from 4 points on, and the right click
  // in OnMouseDownProfile applies the same limit.
  fDeletePt->setEnabled(e != nullptr && npts > 3);
  if (e != nullptr)
    for (int i = 0; i < std::min(npts, 8); ++i) {
      const size_t u = static_cast<size_t>(i);
      // The profile stays in its own units and the arrays hold display values, so each coordinate
      // is multiplied by its axis factor.
      fX1[u] = static_cast<float>(e->Pts[u].X * s.Axes.MultX);
      fY1[u] = static_cast<float>(e->Pts[u].Y * s.Axes.MultY);
      if (const TProfile* a = s.AssocProfile; a != nullptr && a->NPtsEff > i)
        fY5[u] = static_cast<float>(a->Pts[u].Y * s.Axes.MultZ);
    }
  fProfilImage->Redraw();
  PlaceScaleButtons();
  fProfilPlot->ErrorRec = p.VerifPump(kPmpVerifCurves);
}

// ---- Points ----

void TPumpForm::OnClickInsert() {
  // The explanation appears until it has been accepted once. Cancel leaves InsertMess set and arms
  // nothing.
  if (InsertMess &&
      MessageBoxSafe(QString::fromStdString(T("PleaseClickPointInsert", toPointAfter) + "\n\n" + T("YouCanCreatePoint", toPointAfter)),
                     UiText("InsertingNewPoint"), kMbInformationOkCancel) != kIdOk)
    return;
  if (TransferController().RestoreVariables() != 0) return;
  // The hand is shown over the plot, where the armed press acts: a cursor of the whole screen would stay over
  // every window until that press.
  fProfilImage->setCursor(Qt::PointingHandCursor);
  InsertMode = 2;
  InsertMess = false;
  StoreVariables();
}

void TPumpForm::OnClickDelete() {
  if (DeleteMess && MessageBoxSafe(QString::fromStdString(T("PleaseRightClickToDelete", toPointAfter)),
                                   UiText("DeletingAPoint"), kMbInformationOkCancel) != kIdOk)
    return;
  if (TransferController().RestoreVariables() != 0) return;
  fProfilImage->setCursor(Qt::PointingHandCursor);
  StoreVariables();
  DeleteMode = true;
  DeleteMess = false;
}

// A press can delete, insert or start a drag. A right press deletes the point under it or, where
// there is none, inserts one; a left press drags the nearby point unless a button has armed a
// mode.
void TPumpForm::OnMouseDownProfile(bool aRight, int aX, int aY) {
  if (!fProfilPlot || TransferController().RestoreVariables() != 0) return;
  TPumpCurveSession& s = *fCurves;
  // Points are numbered from 1, and 0 means that none is close enough to the press.
  int drag = fProfilPlot->PointNear(aX, aY, 1.0);
  if (aRight) {
    if (drag != 0) {
      if (s.EditProfile != nullptr && s.EditProfile->NPtsEff > 3) DeleteMode = true;
      else drag = 0;
    } else {
      InsertMode = 1;
    }
  }
  if (DeleteMode && drag > 0) {
    (void)s.DeletePoint(drag);
    // The mode is cleared before the refresh, and drag goes back to 0 because the point it named
    // no longer exists.
    fProfilImage->unsetCursor();
    DeleteMode = false;
    StoreVariables();
    drag = 0;
  }
  if (InsertMode != 0) {
    double x = 0, y = 0;
    fProfilPlot->ValuesAt(aX, aY, x, y);
    // The new point's number becomes the dragged one, so the same press can insert a point and
    // move it on. A result of 0 starts no drag.
    drag = s.InsertPoint(x, y);
    InsertMode = 0;
    StoreVariables();
    fProfilImage->unsetCursor();
  }
  // The drag opens its label and takes the point to the pressed pixel at once, before any move.
  if (drag != 0) {
    fProfilPlot->OnButtonDown(drag);
    OnMouseMoveProfile(aX, aY);
  }
  InsertMode = 0;
}

void TPumpForm::OnMouseMoveProfile(int aX, int aY) {
  if (!fProfilPlot || !fProfilPlot->ButtonDown) return;
  if (!fProfilPlot->OnMouseMoveD(aX, aY)) return;
  fProfilImage->Redraw();
  const std::array<std::string, 2> lines = fProfilPlot->MouseLabelLines();
  if (!lines[0].empty()) {
    fMouseLabel->setText(QString::fromStdString(lines[0]) + QLatin1Char('\n') + QString::fromStdString(lines[1]));
    // 80 x 30 at 4 and 4 from the cursor, larger only where the user's font needs it; kept inside the image.
    fMouseLabel->adjustSize();
    fMouseLabel->resize(std::max(fMouseLabel->width(), 80), std::max(fMouseLabel->height(), 30));
    // Keeps the label inside the image: with an image 400 wide, a label 80 wide and the cursor at
    // 390, the wanted 394 becomes 320. The inner max avoids a negative upper bound when the label
    // is larger than the image.
    fMouseLabel->move(std::clamp(aX + 4, 0, std::max(0, fProfilImage->width() - fMouseLabel->width())),
                      std::clamp(aY + 4, 0, std::max(0, fProfilImage->height() - fMouseLabel->height())));
    fMouseLabel->show();
  }
  // The dragged row of the table follows.
  const TPumpCurveSession& s = *fCurves;
  const int r = fProfilPlot->NoPointDrag;
  if (s.EditProfile != nullptr && r >= 1 && r <= 8) {
    const size_t u = static_cast<size_t>(r - 1);
    fX1[u] = static_cast<float>(s.EditProfile->Pts[u].X * s.Axes.MultX);
    fY1[u] = static_cast<float>(s.EditProfile->Pts[u].Y * s.Axes.MultY);
    // Only the two cells of the moved point are rewritten; the full refresh waits for
    // OnMouseUpProfile. The highlighted values are in fY1, which the Z column displays when the
    // associated kind is highlighted.
    TransferController().StoreVariable(kPumpXId + r);
    TransferController().StoreVariable((s.NoTypeCourbe == 1 ? kPumpYId : kPumpZId) + r);
  }
}

void TPumpForm::OnMouseUpProfile() {
  if (!fProfilPlot) return;
  fProfilPlot->OnButtonUp();
  fMouseLabel->hide();
  StoreVariables();
}

void TPumpForm::PlaceScaleButtons() {
  PlaceScaleUpDowns(fProfilPlot.get(), fProfilScale);
  PlaceScaleUpDowns(fThrView.get(), fThrScale);
}

void TPumpForm::OnClickPlotScale(bool aThresholds, int aAxis, bool aNext) {
  if (aThresholds) {
    if (!fThrView) return;
    fThrView->StepScale(aAxis, aNext);
    fThrImage->Redraw();
  } else {
    if (!fProfilPlot) return;
    fProfilPlot->StepScale(aAxis, aNext);
    fProfilImage->Redraw();
  }
  PlaceScaleButtons();
}

bool TPumpForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // A picture paints what its last drawing made: the buttons go where that drawing asked.
  if (aEvent->type() == QEvent::Paint && (aWatched == fProfilImage || aWatched == fThrImage)) PlaceScaleButtons();
  if (aEvent->type() == QEvent::MouseButtonPress)
    if (auto* e = qobject_cast<QLineEdit*>(aWatched); e != nullptr && e->property(kPumpEndsPointDelete).toBool()) {
      const QString n = e->objectName();
      // Row 0 stands for a field that names no point. For "X3Edit", 6 characters long, the text
      // from position 1 over 6 - 5 = 1 character is "3", so row 3.
      int row = 0;
      // Only the X and Y cells name a point; the first point is never deleted.
      if ((n.startsWith(QLatin1Char('X')) || n.startsWith(QLatin1Char('Y'))) && n.endsWith(QStringLiteral("Edit")))
        row = n.mid(1, n.size() - 5).toInt();
      // Pressing a marked field ends the deletion mode even when it deletes nothing, as on row 1
      // or a Z cell.
      if (DeleteMode) {
        DeleteMode = false;
        if (row > 1 && fCurves->DeletePoint(row)) StoreVariables();
      }
      fProfilImage->unsetCursor();
    }
  // The event still goes on to the base class, so the pressed field receives its click as usual.
  return TComponentForm::eventFilter(aWatched, aEvent);
}

}  // namespace tarvik::ui
