/*
 * Shows a converter's efficiency profile as a table of edits beside a plot, both fed by one
 * TEfficProfileEditor whose display table XPl and YPl is the shared state. Typed text reaches that
 * table through the transfer controller, and WriteBack carries it on into the profile. Presses and
 * drags on the picture go to the editor, or to the curve once UseCurveEdit was called, and a moved
 * point comes back into its row. Releases and completed clicks end in RefreshPage, which shows the
 * result. Bind has to run first, since without it the edits have no link to the table.
 */
#include "ui/components/common/effic_profile_widget.h"

#include <limits>
#include <string>
#include <vector>

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "components/converters/efficiency_curve_edit.h"
#include "plot/content/curve_set_plot.h"
#include "plot/engine/plot_axis.h"
#include "ui/components/common/component_form.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {
namespace {

// The converter's plot drawn from the editor at every paint, so that a drag shows at once.
class TEffProfPlotView : public TCurveSetPlot {
 public:
  // Both arguments are kept by reference, so the editor and the flag must outlive the view.
  TEffProfPlotView(TEfficProfileEditor& aEditor, const bool& aInEveryMode)
      : TCurveSetPlot({}, tPlotMode::pmImage), fEditor(aEditor), fInEveryMode(aInEveryMode) {}
  void Paint() override {
    // A fresh content is filled and then replaces the old one whole, so no curve or point of an
    // earlier paint can linger.
    TCurveSetContent content;
    fEditor.PaintContent(content);
    Content = std::move(content);
    // The ordinate's two bounds can be stepped in the efficiency modes, and in every mode where the page asks.
    ScaleUpDownBits = fInEveryMode || IsEfficiencyMode(fEditor.Converter()->ModeAff) ? (1 << 1) | (1 << 5) : 0;
    // The base draws last, because the content and the button bits of this paint must be set by
    // then.
    TCurveSetPlot::Paint();
  }

 private:
  TEfficProfileEditor& fEditor;
  // Refers to the widget's own flag rather than copying it: a page can still set it after the
  // constructor has made the view.
  const bool& fInEveryMode;
};

}  // namespace

// Builds the controls without texts or bindings: SetTextLanguage gives the captions, Bind the
// links to the editor, Refresh the column titles. The row count is clamped, so 0 gives one row and
// a number above kEffProfRows gives kEffProfRows.
TEfficProfileWidget::TEfficProfileWidget(QWidget* aParent, TTransferController& aController,
                                         TEfficProfileEditor& aEditor, int aRows, bool aUnits)
    : QWidget(aParent), fController(aController), fEditor(aEditor), fRows(std::clamp(aRows, 1, kEffProfRows)) {
  setObjectName(QStringLiteral("EfficProfileEditor"));
  auto* h = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  fModeGroup = new QGroupBox(this);
  fModeGroup->setObjectName(QStringLiteral("ModeAffGroupB"));
  auto* mg = new QVBoxLayout(fModeGroup);
  static const char* kModeNames[3] = {"POutf_PInRadioB", "Efficiencyf_PInRadioB", "Efficiencyf_POutRadioB"};
  for (size_t k = 0; k < 3; ++k) {
    fMode[k] = new QRadioButton(fModeGroup);
    fMode[k]->setObjectName(QString::fromLatin1(kModeNames[k]));
    mg->addWidget(fMode[k]);
  }
  left->addWidget(fModeGroup);
  fUnitGroup = new QGroupBox(this);
  fUnitGroup->setObjectName(QStringLiteral("UnitAffGroup"));
  auto* ug = new QHBoxLayout(fUnitGroup);
  for (size_t k = 0; k < 2; ++k) {
    fUnit[k] = new QRadioButton(fUnitGroup);
    fUnit[k]->setObjectName(k == 0 ? QStringLiteral("Watts_RadioB") : QStringLiteral("kW_RadioB"));
    ug->addWidget(fUnit[k]);
  }
  // The unit buttons exist even where the choice is not offered, so Bind and SetTextLanguage can
  // use them without a test.
  fUnitGroup->setVisible(aUnits);
  left->addWidget(fUnitGroup);
  fValuesGroup = new QGroupBox(this);
  fValuesGroup->setObjectName(QStringLiteral("ValuesGroupB"));
  auto* g = new QGridLayout(fValuesGroup);
  // Kept because AddTypedInsertion and ShowPowerUnitApart add their controls to the same grid
  // later.
  fValuesGrid = g;
  fTitX = new QLabel(fValuesGroup);
  fTitX->setObjectName(QStringLiteral("TitXLabel"));
  fTitY = new QLabel(fValuesGroup);
  fTitY->setObjectName(QStringLiteral("TitYLabel"));
  g->addWidget(fTitX, 0, 0);
  g->addWidget(fTitY, 0, 1);
  // The first row is the threshold point: said beside it.
  fThresh = new QLabel(fValuesGroup);
  fThresh->setObjectName(QStringLiteral("ThreshLabel"));
  g->addWidget(fThresh, 1, 2);
  // All kEffProfRows pairs are created whatever fRows is, which leaves no null in fX and fY. Qt
  // sends textEdited for typing but not for setText, so filling the edits from code does not mark
  // the profile as edited.
  for (int i = 1; i <= kEffProfRows; ++i) {
    auto* x = new QLineEdit(fValuesGroup);
    auto* y = new QLineEdit(fValuesGroup);
    x->setObjectName(QStringLiteral("X%1Edit").arg(i));
    y->setObjectName(QStringLiteral("Y%1Edit").arg(i));
    x->setMaximumWidth(80);
    y->setMaximumWidth(80);
    g->addWidget(x, i, 0);
    g->addWidget(y, i, 1);
    // Rows above fRows stay hidden for good: Bind and Refresh stop at fRows as well.
    x->setVisible(i <= fRows);
    y->setVisible(i <= fRows);
    // Rows count from 1 and the arrays from 0: row 1 is at index 0, the same shift as in XEdit and
    // YEdit.
    fX[static_cast<size_t>(i - 1)] = x;
    fY[static_cast<size_t>(i - 1)] = y;
    // A typed point is an edit in progress: not yet sorted, checked or counted in the rows shown.
    for (QLineEdit* e : {x, y})
      connect(e, &QLineEdit::textEdited, this, [this] { fEditor.Converter()->ProfilState = kEffProfStateEdited; });
  }
  auto* buttons = new QHBoxLayout;
  fInsert = new QPushButton(fValuesGroup);
  fInsert->setObjectName(QStringLiteral("InsertButton"));
  fDelete = new QPushButton(fValuesGroup);
  fDelete->setObjectName(QStringLiteral("DeleteButton"));
  fValidate = new QPushButton(fValuesGroup);
  fValidate->setObjectName(QStringLiteral("ValidateBtn"));
  buttons->addWidget(fInsert);
  buttons->addWidget(fDelete);
  buttons->addWidget(fValidate);
  // Grid row 0 holds the titles and rows 1 to kEffProfRows the points, so the buttons take the
  // next one, across both columns.
  g->addLayout(buttons, kEffProfRows + 1, 0, 1, 2);
  left->addWidget(fValuesGroup);
  left->addStretch(1);
  h->addLayout(left);
  fImage = new TPVModelImage(this);
  fImage->setObjectName(QStringLiteral("EffProfilImage"));
  h->addWidget(fImage, 1);
  fView = std::make_unique<TEffProfPlotView>(fEditor, ScaleButtonsInEveryMode);
  // SetPlot renders at once, so the editor must be ready to be drawn when the widget is
  // constructed.
  fImage->SetPlot(fView.get());
  // Each number is both the plot's button bit and the index in fScale: 1 steps the upper bound, 5
  // the lower. The other entries of fScale stay null.
  for (const int bit : {1, 5}) {
    auto* b = new TScaleUpDown(fImage, Qt::Vertical, [this, bit](bool aNext) {
      if (bit == 5)
        OnClickScaleYLUpDown(aNext);
      else
        OnClickScaleYUUpDown(aNext);
    });
    b->setObjectName(bit == 1 ? QStringLiteral("ScaleYUpDown") : QStringLiteral("ScaleYLUpDown"));
    b->hide();
    fScale[static_cast<size_t>(bit)] = b;
  }
  // The buttons go where the plot's last drawing asked for them.
  fImage->installEventFilter(this);
  // The values of the dragged point beside the mouse.
  fMouseLabel = new QLabel(fImage);
  fMouseLabel->setObjectName(QStringLiteral("MouseLabel"));
  fMouseLabel->setStyleSheet(QStringLiteral("background-color: #FFFF80"));
  fMouseLabel->setFixedSize(110, 30);
  fMouseLabel->hide();
  connect(fInsert, &QPushButton::clicked, this, &TEfficProfileWidget::OnClickInsert);
  connect(fDelete, &QPushButton::clicked, this, &TEfficProfileWidget::OnClickDelete);
  connect(fValidate, &QPushButton::clicked, this, &TEfficProfileWidget::OnClickValidate);
  fImage->OnPress = [this](bool aRight, int aX, int aY) { OnPress(aRight, aX, aY); };
  fImage->OnMove = [this](int aX, int aY) { OnMove(aX, aY); };
  fImage->OnRelease = [this] { OnRelease(); };
}

// The picture holds a pointer to the view: it lets go of it before the view dies.
TEfficProfileWidget::~TEfficProfileWidget() {
  // The image is a child widget, deleted by the QWidget base only after the members of this class
  // are gone. It must not call back into the filter or draw the view in between.
  fImage->removeEventFilter(this);
  fImage->SetPlot(nullptr);
}

// Links the radio buttons and the first fRows rows to the editor. The bindings refer to the
// editor's own storage, so the editor has to live as long as they are used.
void TEfficProfileWidget::Bind(const TEffProfIds& aIds) {
  fIds = aIds;
  // Through the editor: the converter may be replaced while the page lives (a paste).
  TEfficProfileEditor* e = &fEditor;
  for (int k = 0; k < 3; ++k) {
    // The modes count from 1, which ModeRadio undoes with its minus one. With the default
    // ModeFirst of 397 the three buttons get 397, 398 and 399.
    const auto mode = static_cast<tConvertAffMode>(k + 1);
    fController.AddRecAdaptor<tConvertAffMode>(
        fIds.ModeFirst + k, mode, [e] { return e->Converter()->ModeAff; },
        [e](tConvertAffMode m) { e->Converter()->ModeAff = m; }, fMode[static_cast<size_t>(k)]);
  }
  const tUnitIdent units[2] = {uiW, uikW};
  const int unitIds[2] = {fIds.UnitW, fIds.UnitkW};
  for (size_t k = 0; k < 2; ++k)
    fController.AddRecAdaptor<tUnitIdent>(
        unitIds[k], units[k], [e] { return e->Converter()->UnitAff; },
        [e](tUnitIdent u) { e->Converter()->UnitAff = u; }, fUnit[k]);
  // With the default ids, row 1 is 311 and 331 and row 11 is 321 and 341. An id set of its own
  // must keep the two ranges apart in the same way.
  for (int i = 1; i <= fRows; ++i) {
    fController.AddRecSingle(fIds.RowX + i, EditWidth(), 2, 0, 0, 1, fEditor.XPl[static_cast<size_t>(i - 1)], XEdit(i),
                             tcoElimRounded);
    fController.AddRecSingle(fIds.RowY + i, EditWidth(), 2, 0, 0, 1, fEditor.YPl[static_cast<size_t>(i - 1)], YEdit(i),
                             tcoElimRounded);
  }
  // Up and down move within a column of the table and stop at its ends.
  for (const int column : {fIds.RowX, fIds.RowY})
    for (int i = 1; i <= fRows; ++i)
      if (TTransferControl* c = fController.GetTransferControl(column + i)) {
        // An id of 0 stands for no neighbour. In an 11-row table with RowX 310, row 1 has 0 above
        // and 312 below, row 11 has 320 above and 0 below.
        c->ArrUpID = i > 1 ? column + i - 1 : 0;
        c->ArrDownID = i < fRows ? column + i + 1 : 0;
      }
}

// Switches the editor to typed insertion and adds the two edits for it, hidden until Refresh finds
// an insertion active. Each call would create another pair of edits, so it belongs in the page's
// setup, once.
void TEfficProfileWidget::AddTypedInsertion(int aIdX, int aIdY) {
  fEditor.TypedInsertion = true;
  fInsertIdX = aIdX;
  fInsertIdY = aIdY;
  fXInsertValue = fYInsertValue = std::numeric_limits<double>::quiet_NaN();
  fXInsert = new QLineEdit(fValuesGroup);
  fXInsert->setObjectName(QStringLiteral("XInsertEdit"));
  fYInsert = new QLineEdit(fValuesGroup);
  fYInsert->setObjectName(QStringLiteral("YInsertEdit"));
  for (QLineEdit* e : {fXInsert, fYInsert}) {
    e->setMaximumWidth(80);
    e->hide();
  }
  // One grid row below the buttons, under the columns the values belong to.
  fValuesGrid->addWidget(fXInsert, kEffProfRows + 2, 0);
  fValuesGrid->addWidget(fYInsert, kEffProfRows + 2, 1);
  const TTransferControlOptions o = tcoNAValue | tcoElimRounded;
  fController.AddRecReal(aIdX, 8, 3, 0, 0, 1, fXInsertValue, fXInsert, o);
  fController.AddRecReal(aIdY, 8, 3, 0, 0, 1, fYInsertValue, fYInsert, o);
}

// Hands drawing and mouse handling over to the curve. From here on a non-null fCurve is what
// OnPress, OnMove, OnRelease, ShowReadOut and the scale buttons branch on.
void TEfficProfileWidget::UseCurveEdit(TConvertPlotNew& aCurve) {
  auto view = std::make_unique<TEfficiencyCurveView>(aCurve);
  fCurve = &aCurve;
  fCurveView = view.get();
  // The image gets the new view before the assignment below destroys the old one, so it never
  // points to a dead plot.
  fImage->SetPlot(view.get());
  fView = std::move(view);
  // The curve's read-out is the narrower one; its page steps the ordinate with buttons of its own.
  fMouseLabel->setFixedSize(80, 30);
  PlaceScaleButtons();
}

// With a curve in use no plot is passed, since the widget's own scale buttons do not serve it.
void TEfficProfileWidget::PlaceScaleButtons() { PlaceScaleUpDowns(fCurve == nullptr ? fView.get() : nullptr, fScale); }

// The filter sees the paint event before the image does, and passing it on to the base lets the
// image still paint itself.
bool TEfficProfileWidget::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == fImage && aEvent->type() == QEvent::Paint) PlaceScaleButtons();
  return QWidget::eventFilter(aWatched, aEvent);
}

// Steps one bound of the ordinate, the lower one if aLow. Nothing happens with a curve in use,
// without an axis, or while the axis range is empty or reversed.
void TEfficProfileWidget::OnClickScale(bool aLow, bool aNext) {
  TCurveSetPlot* v = fView.get();
  if (fCurve != nullptr || v == nullptr || v->AxeY == nullptr || v->AxeY->ValUp <= v->AxeY->ValLow) return;
  v->OnClickScaleUpDown(v->AxeY, aNext, aLow);
  // The plot keeps the stepped range over its next paints, until the mode, unit or voltages change.
  fEditor.Plot().SetOrdinateRange(v->AxeY->ValLow, v->AxeY->ValUp);
  // Redrawn only after the range is stored: each paint takes its content from the editor anew, so
  // a range left in the axis alone could be lost.
  fImage->Redraw();
  if (OnScaled) OnScaled();
  // Once more after the redraw and the page's callback, as the ordinate may have been laid out
  // differently.
  PlaceScaleButtons();
}

// Shows the dragged point's two values near the mouse. Fewer than two lines means there is nothing
// to read out, and the label is hidden.
void TEfficProfileWidget::ShowReadOut(int aX, int aY) {
  const std::vector<std::string> lines =
      fCurve != nullptr ? fCurve->ReadOut() : fEditor.Plot().ReadOut(fEditor.Plot().NoPointDrag);
  if (lines.size() < 2) {
    fMouseLabel->hide();
    return;
  }
  fMouseLabel->setText(QString::fromStdString(lines[0]) + QLatin1Char('\n') + QString::fromStdString(lines[1]));
  fMouseLabel->move(aX + 4, aY + 4);
  fMouseLabel->show();
}

// Tells Refresh whether the user is typing in the table. The insertion edits and the hidden rows
// above fRows do not count, nor does a null control.
bool TEfficProfileWidget::IsRowEdit(const QWidget* aControl) const {
  if (aControl == nullptr) return false;
  for (int i = 0; i < fRows; ++i)
    if (aControl == fX[static_cast<size_t>(i)] || aControl == fY[static_cast<size_t>(i)]) return true;
  return false;
}

// May be called repeatedly: only the first call makes the label. Its existence also selects the
// titles in Refresh, which fills in the unit, so the label stays blank until then.
void TEfficProfileWidget::ShowPowerUnitApart() {
  if (fPowerUnit != nullptr) return;
  fPowerUnit = new QLabel(fValuesGroup);
  fPowerUnit->setObjectName(QStringLiteral("EffPowerUnitLabel"));
  fValuesGrid->addWidget(fPowerUnit, 0, 2);
}

TEffProfRefresh TEfficProfileWidget::Refresh(bool aByAutoControl) {
  // The editor refreshes first, because the titles, the rows shown and the decimals below are all
  // read from its result.
  const TEffProfRefresh r = fEditor.Refresh({IsRowEdit(fController.ActualSender()), aByAutoControl});
  const TConverter& c = *fEditor.Converter();
  const TEffProfTitles t = EffProfTitles(c.ModeAff);
  // The first matching title style wins: grid inverter, separate unit label, unitless, bracketed.
  // BracketUnitTitles is true by default, so UnitlessTitles works without clearing it, while the
  // last style needs it false.
  if (GridInverterTable) {
    fTitX->setText(UiText(c.ModeAff == caEfficf_POut ? "POut_AC" : "PIn_DC"));
    fTitY->setText(t.EfficiencyY ? UiText("Effic_Short") + QStringLiteral(" [%]") : UiText("POut_AC"));
  } else if (fPowerUnit != nullptr) {
    fTitX->setText(UiText(t.ColX));
    fTitY->setText(t.EfficiencyY ? UiText(t.ColY, toCapital) + QStringLiteral("[%]") : UiText(t.ColY));
    fPowerUnit->setText(ComponentUnit(c.UnitAff));
  } else if (UnitlessTitles) {
    fTitX->setText(UiText(t.ColX));
    fTitY->setText(t.EfficiencyY ? UiText("Efficiency", toCapital) : UiText(t.ColY));
  } else if (BracketUnitTitles) {
    fTitX->setText(UiText(t.ColX) + QStringLiteral(" [") + ComponentUnit(c.UnitAff) + QStringLiteral("]"));
    fTitY->setText(t.EfficiencyY ? UiText(t.ColY, toCapital) + QStringLiteral(" [%]")
                                 : UiText(t.ColY) + QStringLiteral(" [") + ComponentUnit(c.UnitAff) + QStringLiteral("]"));
  } else {
    fTitX->setText(UiText(t.ColX));
    fTitY->setText(t.EfficiencyY ? UiText("Efficiency", toCapital) + QLatin1Char(' ') + ComponentUnit(uiPCent)
                                 : UiText(t.ColY));
  }
  const bool editable = fEditor.Editable();
  // Rows above the editor's point count are hidden: 8 points in an 11-row table hide rows 9 to 11.
  // A table of 5 rows would show the first 5 points.
  for (int i = 1; i <= fRows; ++i) {
    const bool shown = i <= fEditor.NPtsAff;
    XEdit(i)->setVisible(shown);
    YEdit(i)->setVisible(shown);
    XEdit(i)->setEnabled(editable);
    YEdit(i)->setEnabled(editable);
    // A RowDecX of 0 is a real setting, no decimals; only a negative one leaves the choice to the
    // editor. Without a binding the cast gives null and the row is skipped.
    if (auto* e = dynamic_cast<TTransferControlEdit*>(fController.GetTransferControl(fIds.RowX + i)))
      e->SetParams(EditWidth(), RowDecX >= 0 ? RowDecX : r.DecX, 0, 0, 1);
    if (auto* e = dynamic_cast<TTransferControlEdit*>(fController.GetTransferControl(fIds.RowY + i)))
      e->SetParams(EditWidth(), RowDecY >= 0 ? RowDecY : r.DecY, 0, 0, 1);
  }
  fInsert->setEnabled(r.InsertEnabled);
  fDelete->setEnabled(r.DeleteEnabled);
  fInsert->setVisible(editable || KeepLockedButtons);
  fDelete->setVisible(editable || KeepLockedButtons);
  if (fEditor.TypedInsertion) {
    // The insertion's edits and Validate while the insertion lasts, in the columns' decimals.
    const bool inserting = editable && fEditor.TypedInsertActive;
    fXInsert->setVisible(inserting);
    fYInsert->setVisible(inserting);
    if (auto* e = dynamic_cast<TTransferControlEdit*>(fController.GetTransferControl(fInsertIdX))) e->SetParams(8, r.DecX, 0, 0, 1);
    if (auto* e = dynamic_cast<TTransferControlEdit*>(fController.GetTransferControl(fInsertIdY))) e->SetParams(8, r.DecY, 0, 0, 1);
    fValidate->setVisible(inserting);
    // Always enabled here, as the typed values are checked at the click, by AddTypedPoint.
    fValidate->setEnabled(true);
  } else {
    fValidate->setVisible(editable && r.ValidateVisible);
    fValidate->setEnabled(r.ValidateEnabled);
  }
  fImage->Redraw();
  PlaceScaleButtons();
  return r;
}

// The dialog's cycle calls Refresh itself, hence the early return. Without one, Refresh comes
// before StoreVariables, so that the edits receive the renewed values in the renewed decimals.
void TEfficProfileWidget::RefreshPage() {
  if (RequestRefresh) {
    RequestRefresh();
    return;
  }
  Refresh(false);
  fController.StoreVariables();
}

// With no message box set the answer is OK: questions count as confirmed and warnings go untold.
int TEfficProfileWidget::Ask(const QString& aText, const QString& aCaption, int aFlags) {
  return MessageBox ? MessageBox(aText, aCaption, aFlags) : kIdOk;
}

void TEfficProfileWidget::WriteBack() { TellCapped(fEditor.WriteBack()); }

// An edit belongs to at most one row, so at most one point is written.
void TEfficProfileWidget::WriteBackRow(const QWidget* aEdit) {
  for (int i = 1; i <= fRows; ++i)
    if (aEdit != nullptr && (aEdit == XEdit(i) || aEdit == YEdit(i))) TellCapped(fEditor.WriteBackRow(i));
}

void TEfficProfileWidget::TellCapped(const std::vector<int>& aPoints) {
  for (int p : aPoints) {
    // A point beyond the shown rows gets no focus but is still reported.
    if (QLineEdit* e = YEdit(p); e != nullptr && p <= fRows) e->setFocus();
    // The number is padded to two places, so point 3 reads " 3:  " and point 11 "11:  ".
    Ask(UiText("PointNo", toCapital) + QStringLiteral("%1").arg(p, 2) + QStringLiteral(":  ") + UiText("POutGTPin"),
        UiText("Error", toCapital), kMbWarningOk);
  }
}

// Cancel in the box, or a failed read-back of the edits, leaves before anything is started.
void TEfficProfileWidget::OnClickInsert() {
  if (fEditor.InsertMess &&
      Ask(UiText("PleaseClickPointInsert") + QStringLiteral("\r\n\n") + UiText("YouCanCreatePoint"),
          UiText("InsertingNewPoint"), kMbInformationOkCancel) != kIdOk)
    return;
  if (fController.RestoreVariables() != 0) return;
  // Typed values go into the profile before the insertion starts, otherwise the refresh below
  // could show the table without them.
  WriteBack();
  fImage->setCursor(Qt::PointingHandCursor);
  // Drops what an earlier insertion left typed.
  fXInsertValue = fYInsertValue = std::numeric_limits<double>::quiet_NaN();
  fEditor.StartInsert();
  // With no sender, Refresh does not take the click for typing in a row.
  fController.ClearActualSender();
  RefreshPage();
}

void TEfficProfileWidget::OnClickDelete() {
  if (!fEditor.DeleteByButton) {
    // The right click deletes: the button only says so.
    Ask(UiText("PleaseRightClickToDelete"), UiText("DeletingAPoint"), kMbInformationOkCancel);
    return;
  }
  if (fEditor.DeleteMess &&
      Ask(UiText("PleaseRightClickToDelete"), UiText("DeletingAPoint"), kMbInformationOkCancel) != kIdOk)
    return;
  // The next press on a point of the graph deletes it; the points the user edits are no longer the automatic ones.
  fImage->setCursor(Qt::PointingHandCursor);
  fEditor.SetProfilAuto(false);
  fController.ClearActualSender();
  RefreshPage();
  // Armed after the refresh, which therefore still runs with no deletion pending.
  fEditor.ArmDelete();
  // The question is put only until it is confirmed once: Cancel returned above and leaves the flag
  // set.
  fEditor.DeleteMess = false;
}

// Has two uses: in typed insertion it adds the typed point, otherwise it checks the table. A
// refused point keeps its text in the edits for correction.
void TEfficProfileWidget::OnClickValidate() {
  if (fController.RestoreVariables() != 0) return;
  if (fEditor.TypedInsertion) {
    // The typed point, once both its values are given.
    if (!fEditor.AddTypedPoint(fXInsertValue, fYInsertValue)) return;
    fXInsertValue = fYInsertValue = std::numeric_limits<double>::quiet_NaN();
    fImage->setCursor(Qt::ArrowCursor);
    fController.ClearActualSender();
    RefreshPage();
    return;
  }
  // The table goes into the profile first, so that Validate judges what the user sees.
  WriteBack();
  fEditor.Validate();
  fController.ClearActualSender();
  RefreshPage();
}

// A press refreshes the page only when it added or removed a point: a press that grabs a point changes nothing the
// page shows, and while the button is down the hand cursor says the point is held (the release refreshes and gives
// the arrow back).
void TEfficProfileWidget::OnPress(bool aRight, int aX, int aY) {
  double x = 0, y = 0;
  fView->DataAt(aX, aY, x, y);
  if (fCurve != nullptr) {
    if (!fEditor.Editable()) return;
    // The curve does not report an insertion or deletion, so the point counts before and after the
    // press are compared. A missing profile counts as 0.
    const int before = fEditor.Converter()->ProfilPIO != nullptr ? fEditor.Converter()->ProfilPIO->NPtsEff : 0;
    // The insertion is handed over for one press and cleared at once, whichever button was used.
    fCurve->SetInsertionActive(fEditor.TypedInsertActive);
    fEditor.TypedInsertActive = false;
    fCurve->OnButtonDown(aRight ? TEditMouseButton::Right : TEditMouseButton::Left, x, y, fView->MmPerUnitX(),
                         fView->MmPerUnitY());
    fImage->setCursor(fCurve->ButtonDown ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (fCurve->ButtonDown) ShowReadOut(aX, aY);
    const int after = fEditor.Converter()->ProfilPIO != nullptr ? fEditor.Converter()->ProfilPIO->NPtsEff : 0;
    // A point inserted or deleted: the table shows the profile again (a drag shows its point as it moves).
    if (after != before) {
      fController.SetActualSender(fImage);
      RefreshPage();
    }
    return;
  }
  // A grabbed point and a needed refresh are reported separately, and each is acted on by itself.
  const TEffProfPress r = fEditor.MouseDown(aRight, x, y, fView->MmPerUnitX(), fView->MmPerUnitY());
  fImage->setCursor(r.DragStarted ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (r.DragStarted) ShowReadOut(aX, aY);
  if (r.Refresh) {
    fController.SetActualSender(fImage);
    RefreshPage();
  }
}

// Shows only the moved point while dragging: two bindings are stored and the picture redrawn, and
// the full refresh waits for OnRelease.
void TEfficProfileWidget::OnMove(int aX, int aY) {
  double x = 0, y = 0;
  fView->DataAt(aX, aY, x, y);
  if (fCurve != nullptr) {
    if (!fCurve->MoveMouse(x, y)) return;
    // The moved point into its row, in the shown mode and unit.
    const int n = fCurve->NoPointDrag;
    // A point outside the table's rows is still moved and drawn, only not listed. Point 3 goes to
    // index 2 and, with the default ids, to 313 and 333.
    if (n >= 1 && n <= fRows) {
      fEditor.XPl[static_cast<size_t>(n - 1)] = fCurve->GetXEditProfile(n);
      fEditor.YPl[static_cast<size_t>(n - 1)] = fCurve->GetYEditProfile(n);
      fController.StoreVariable(fIds.RowX + n);
      fController.StoreVariable(fIds.RowY + n);
    }
    if (OnPointMoved) OnPointMoved();
    fImage->Redraw();
    ShowReadOut(aX, aY);
    return;
  }
  const int n = fEditor.MouseMove(x, y);
  // 0 means that no point was moved.
  if (n == 0) return;
  fController.StoreVariable(fIds.RowX + n);
  fController.StoreVariable(fIds.RowY + n);
  if (OnPointMoved) OnPointMoved();
  fImage->Redraw();
  ShowReadOut(aX, aY);
}

// Runs after every release on the picture, even if the press grabbed nothing, so the page is
// refreshed then too.
void TEfficProfileWidget::OnRelease() {
  if (fCurve != nullptr)
    fCurve->OnButtonUp();
  else
    fEditor.MouseUp();
  fMouseLabel->hide();
  fImage->setCursor(Qt::ArrowCursor);
  fController.SetActualSender(fImage);
  RefreshPage();
}

// The column titles and the separate power unit are left out, since they depend on mode and unit:
// after a change of language Refresh has to follow.
void TEfficProfileWidget::SetTextLanguage() {
  fModeGroup->setTitle(UiText("DisplayMode", ModeGroupCapital ? toCapital : 0));
  fMode[0]->setText(UiText("POutf_PIn"));
  fMode[1]->setText(UiText("Efficiencyf_PIn"));
  fMode[2]->setText(UiText("Efficiencyf_POut"));
  fUnitGroup->setTitle(UiText("Units", toCapital));
  fUnit[0]->setText(ComponentUnit(uiW));
  fUnit[1]->setText(ComponentUnit(uikW));
  fValuesGroup->setTitle(UiText("Values", toCapital));
  fThresh->setText(UiText("Thresh_Short", toCapital));
  fThresh->setToolTip(UiText("ThreshHint", toCapital));
  fInsert->setText(UiText("Insert", toCapital));
  fDelete->setText(UiText("Delete", toCapital));
  fValidate->setText(UiText("Validate", toCapital));
}

}  // namespace tarvik::ui
