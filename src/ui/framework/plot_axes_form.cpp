/*
 * Edits the axes, grid, point size and days shown of a plot. The constructor builds the controls,
 * and OnExecute opens fEdit and binds the fields to it and to the plot through the transfer
 * controller. A typed value goes through a binding, while the arrows and "Default" boxes call
 * fEdit directly; ShowAll then brings the controls up to date, since one changed element can move
 * others. Texts are set by SetTextLanguage, which finds most labels by the object names given
 * during building.
 */
#include "ui/framework/plot_axes_form.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "plot/engine/curve_plot.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/ui_text.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// Binding ids: X from 101, Y from 106 (lower, upper, division, number of divisions, subdivisions).
constexpr int kAxesFirstId[2] = {101, 106};
// The axes take five ids each, X 101 to 105 and Y 106 to 110, so the single bindings start after
// them.
constexpr int kAxesRadiusId = 111, kAxesVertGridId = 112, kAxesHorGridId = 113, kAxesDaysId = 115;

QToolButton* AxesArrow(QWidget* aParent, Qt::ArrowType aArrow, const QString& aName) {
  auto* b = new QToolButton(aParent);
  b->setArrowType(aArrow);
  b->setObjectName(aName);
  b->setAutoRaise(true);
  return b;
}

// The same index selects the controls in fAxis: 0 for X, 1 for Y.
tPlotAxisId AxesAxisOf(int aIndex) { return aIndex == 0 ? tPlotAxisId::X : tPlotAxisId::Y; }

}  // namespace

// Builds the controls without texts or values. The object names matter: SetTextLanguage looks up
// the title and row labels by them, so a name changed here has to change there.
TPlotAxesForm::TPlotAxesForm(QWidget* aParent, TPlotCourbe& aPlot)
    : TFormAnc(aParent, QStringLiteral("PlotAxesForm")), fPlot(aPlot), fEdit(std::make_unique<TPlotAxesEdit>(aPlot)) {
  setObjectName(QStringLiteral("PlotAxesForm"));
  auto* layout = new QVBoxLayout(this);

  AspectGroup = new QGroupBox(this);  // the data
  auto* data = new QGridLayout(AspectGroup);
  NPtsLabel = new QLabel(AspectGroup);
  NPtsLabel->setObjectName(QStringLiteral("NPtsLabel"));
  SeriesCBox = new QComboBox(AspectGroup);
  SeriesCBox->setObjectName(QStringLiteral("SeriesCBox"));
  const auto title = [this](const char* aName) {
    auto* l = new QLabel(AspectGroup);
    l->setObjectName(QString::fromLatin1(aName));
    return l;
  };
  data->addWidget(title("NPtsTitle"), 0, 0);
  data->addWidget(NPtsLabel, 0, 1);
  data->addWidget(title("SeriesTitle"), 0, 2);
  data->addWidget(SeriesCBox, 0, 3);
  data->addWidget(title("MinTitle"), 1, 1);
  data->addWidget(title("MaxTitle"), 1, 2);
  // The data group's own "Default" heading.
  data->addWidget(title("DataDefaultTitle"), 1, 3);
  layout->addWidget(AspectGroup);

  XGroup = new QGroupBox(this);
  YGroup = new QGroupBox(this);
  BuildAxis(0, XGroup);
  BuildAxis(1, YGroup);
  // BuildAxis has to run first, as it creates the minimum and maximum labels placed here. They
  // show the data's range, so they sit in the data group, in row 2 for X and row 3 for Y.
  for (int i = 0; i < 2; ++i) {
    data->addWidget(title(i == 0 ? "XRangeTitle" : "YRangeTitle"), 2 + i, 0);
    data->addWidget(fAxis[i].MinLabel, 2 + i, 1);
    data->addWidget(fAxis[i].MaxLabel, 2 + i, 2);
  }
  auto* axes = new QHBoxLayout;
  axes->addWidget(XGroup);
  axes->addWidget(YGroup);
  layout->addLayout(axes);

  ZoomGroupB = new QGroupBox(this);
  auto* zoom = new QHBoxLayout(ZoomGroupB);
  NDaysEdit = new QLineEdit(ZoomGroupB);
  NDaysEdit->setObjectName(QStringLiteral("NDaysEdit"));
  auto* daysLabel = new QLabel(ZoomGroupB);
  daysLabel->setObjectName(QStringLiteral("NDaysLabel"));
  zoom->addWidget(daysLabel);
  zoom->addWidget(NDaysEdit);
  // NDaysNext and NDaysPrev are set by this call; OnExecute attaches them to the days field.
  NDaysUpDown = UpDownColumn(ZoomGroupB, "NDaysUpDown", NDaysNext, NDaysPrev);
  zoom->addWidget(NDaysUpDown);
  auto* zoomInfo = new QLabel(ZoomGroupB);
  zoomInfo->setObjectName(QStringLiteral("PlotZoomInfoLabel"));
  zoomInfo->setWordWrap(true);
  zoom->addWidget(zoomInfo, 1);
  layout->addWidget(ZoomGroupB);

  auto* grid = new QGroupBox(this);
  grid->setObjectName(QStringLiteral("GridGroup"));
  auto* gridLayout = new QHBoxLayout(grid);
  VertGridCBox = new QCheckBox(grid);
  VertGridCBox->setObjectName(QStringLiteral("VertGridCBox"));
  HorGridCBox = new QCheckBox(grid);
  HorGridCBox->setObjectName(QStringLiteral("HorGridCBox"));
  RadiusEdit = new QLineEdit(grid);
  RadiusEdit->setObjectName(QStringLiteral("RadiusEdit"));
  gridLayout->addWidget(VertGridCBox);
  gridLayout->addWidget(HorGridCBox);
  gridLayout->addStretch();
  // This label has no name: SetTextLanguage takes the first label directly inside the group, so
  // another one added before it would receive the diameter text.
  gridLayout->addWidget(new QLabel(grid));
  gridLayout->addWidget(RadiusEdit);
  layout->addWidget(grid);

  AddButtonRow(layout, brOKCancel);
}

TPlotAxesForm::~TPlotAxesForm() = default;

// Runs the dialog and answers 0 whichever way it was closed. The base class is named in the call
// because this static Execute hides the one it inherits.
int TPlotAxesForm::Execute(QWidget* aParentForm, TPlotCourbe& aPlot) {
  TPlotAxesForm form(aParentForm, aPlot);
  form.TFormAnc::Execute();
  return 0;
}

// Builds the controls of one axis into fAxis[aIndex]. The grid has the labels in column 0, the
// edits in 1, the arrows in 2 and the "Default" boxes in 3. Names start with X or Y, as in
// XLowEdit, so both groups can use the same code.
void TPlotAxesForm::BuildAxis(int aIndex, QGroupBox* aGroup) {
  TAxisControls& c = fAxis[aIndex];
  const QString p = aIndex == 0 ? QStringLiteral("X") : QStringLiteral("Y");
  auto* g = new QGridLayout(aGroup);
  const auto edit = [&](const QString& aName) {
    auto* e = new QLineEdit(aGroup);
    e->setObjectName(p + aName);
    e->setMinimumWidth(80);
    return e;
  };
  const auto box = [&](const QString& aName) {
    auto* b = new QCheckBox(aGroup);
    b->setObjectName(p + aName);
    return b;
  };
  c.LowEdit = edit(QStringLiteral("LowEdit"));
  c.UpEdit = edit(QStringLiteral("UpEdit"));
  c.DivEdit = edit(QStringLiteral("DivEdit"));
  c.NDivEdit = edit(QStringLiteral("NDivEdit"));
  c.NSubDivEdit = edit(QStringLiteral("NSubDivEdit"));
  c.LowCBox = box(QStringLiteral("LowCBox"));
  c.UpCBox = box(QStringLiteral("UpCBox"));
  c.DivCBox = box(QStringLiteral("DivCBox"));
  c.NDivCBox = box(QStringLiteral("NDivCBox"));
  c.NSubDivCBox = box(QStringLiteral("NSubDivCBox"));
  c.UpUp = AxesArrow(aGroup, Qt::UpArrow, p + QStringLiteral("UpUp"));
  c.UpDown = AxesArrow(aGroup, Qt::DownArrow, p + QStringLiteral("UpDown"));
  c.LowUp = AxesArrow(aGroup, Qt::UpArrow, p + QStringLiteral("LowUp"));
  c.LowDown = AxesArrow(aGroup, Qt::DownArrow, p + QStringLiteral("LowDown"));
  // The form is just a first parent; adding the label to the data group's layout in the
  // constructor moves it to that group.
  c.MinLabel = new QLabel(this);
  c.MinLabel->setObjectName(p + QStringLiteral("MinLabel"));
  c.MaxLabel = new QLabel(this);
  c.MaxLabel->setObjectName(p + QStringLiteral("MaxLabel"));
  auto* heading = new QLabel(aGroup);
  heading->setObjectName(p + QStringLiteral("DefaultHeading"));
  g->addWidget(heading, 0, 3);
  // The order is that of rowKeys in SetTextLanguage, which finds the labels by their row number; a
  // row moved here has to move there.
  const QList<QWidget*> rows[5] = {{c.LowEdit, c.LowCBox}, {c.UpEdit, c.UpCBox}, {c.DivEdit, c.DivCBox},
                                   {c.NDivEdit, c.NDivCBox}, {c.NSubDivEdit, c.NSubDivCBox}};
  for (int r = 0; r < 5; ++r) {
    auto* label = new QLabel(aGroup);
    label->setObjectName(p + QStringLiteral("Label%1").arg(r));
    // Row 0 holds the "Default" heading, so the lower limit is in row 1 and the subdivisions are
    // in row 5. The arrows below are placed by these same numbers.
    g->addWidget(label, r + 1, 0);
    g->addWidget(rows[r][0], r + 1, 1);
    g->addWidget(rows[r][1], r + 1, 3);
  }
  auto* lowArrows = new QHBoxLayout;
  lowArrows->setSpacing(0);
  lowArrows->addWidget(c.LowUp);
  lowArrows->addWidget(c.LowDown);
  g->addLayout(lowArrows, 1, 2);
  auto* upArrows = new QHBoxLayout;
  upArrows->setSpacing(0);
  upArrows->addWidget(c.UpUp);
  upArrows->addWidget(c.UpDown);
  g->addLayout(upArrows, 2, 2);
  const QByteArray nDivName = ("NDiv" + p + "UpDown").toLatin1(), nSubDivName = ("NSubDiv" + p + "UpDown").toLatin1();
  c.NDivUpDown = UpDownColumn(aGroup, nDivName.constData(), c.NDivNext, c.NDivPrev);
  c.NSubDivUpDown = UpDownColumn(aGroup, nSubDivName.constData(), c.NSubDivNext, c.NSubDivPrev);
  g->addWidget(c.NDivUpDown, 4, 2, Qt::AlignLeft);
  g->addWidget(c.NSubDivUpDown, 5, 2, Qt::AlignLeft);

  const tPlotAxisId axis = AxesAxisOf(aIndex);
  // The click comes long after BuildAxis has returned, so the inner lambda holds copies of what it
  // needs. ShowAll follows the step because the new limit can change the division and the boxes
  // too.
  const auto arrow = [this, aIndex, axis](QToolButton* aButton, bool aUpper, bool aUp) {
    connect(aButton, &QToolButton::clicked, this, [this, aIndex, axis, aButton, aUpper, aUp] {
      TransferController().SetActualSender(aButton);
      if (aUpper) fEdit->StepUpper(axis, aUp);
      else fEdit->StepLower(axis, aUp);
      ShowAll();
      (void)aIndex;
    });
  };
  arrow(c.UpUp, true, true);
  arrow(c.UpDown, true, false);
  arrow(c.LowUp, false, true);
  arrow(c.LowDown, false, false);
  // Uses clicked, which setChecked does not send, so ShowAxis can set the ticks without giving an
  // element back to the scaling. After an untick nothing has changed in fEdit, and ShowAll puts
  // the tick back.
  const auto defaultBox = [this, axis](QCheckBox* aBox, uint8_t aBit) {
    connect(aBox, &QCheckBox::clicked, this, [this, axis, aBox, aBit] {
      // Ticking gives the element back to the scaling; unticking is done by editing the value.
      if (aBox->isChecked()) fEdit->SetDefault(axis, aBit);
      ShowAll();
    });
  };
  defaultBox(c.LowCBox, saValLow);
  defaultBox(c.UpCBox, saValUp);
  defaultBox(c.DivCBox, saValDiv);
  // The division and the number of divisions share one bit, so ticking either box makes both
  // automatic.
  defaultBox(c.NDivCBox, saValDiv);
  defaultBox(c.NSubDivCBox, saSubDiv);
}

// Ties the five fields of an axis to fEdit. The getters and setters stored in the controller refer
// to the axis object itself, so that object has to stay in place while the bindings are in use.
void TPlotAxesForm::BindAxis(int aIndex, tPlotAxisId aAxis) {
  TTransferController& tc = TransferController();
  TAxisControls& c = fAxis[aIndex];
  TPlotAxe& a = fEdit->Axis(aAxis);
  const int dec = aAxis == tPlotAxisId::X ? fPlot.XNDecMLabel : fPlot.YNDecMLabel;
  const int id = kAxesFirstId[aIndex];
  // A value typed is no longer automatic; the values that follow from it are computed again.
  const auto real = [&](int aId, double& aVar, QLineEdit* aEdit, uint8_t aBit, tPlotAxesSender aSender) {
    tc.AddRecReal(
        aId, 7, dec, 0, 0, 1, [&aVar] { return aVar; },
        [this, &aVar, aAxis, aBit, aSender](double v) {
          // The value is stored and its automatic bit cleared before StoreValues runs, which works
          // from both. The sender tells it what was typed: an extremity, the division or, further
          // down, the number of divisions.
          aVar = v;
          fEdit->ClearDefault(aAxis, aBit);
          fEdit->StoreValues(aAxis, aSender);
        },
        aEdit);
  };
  real(id, a.ValLow, c.LowEdit, saValLow, tPlotAxesSender::Extremity);
  real(id + 1, a.ValUp, c.UpEdit, saValUp, tPlotAxesSender::Extremity);
  real(id + 2, a.MainDiv, c.DivEdit, saValDiv, tPlotAxesSender::MainDiv);
  // The number of divisions is an integer held by fEdit, not by the axis, while the field works
  // with doubles. Rounding rather than cutting makes 3.9999 a 4.
  TTransferControlEdit* const nDiv = tc.AddRecReal(
      id + 3, 4, 0, 1, 20, 1, [this, aAxis] { return static_cast<double>(fEdit->NDiv(aAxis)); },
      [this, aAxis](double v) {
        fEdit->NDiv(aAxis) = static_cast<int>(std::lround(v));
        // The same bit as for the division, so typing a count unticks both boxes.
        fEdit->ClearDefault(aAxis, saValDiv);
        fEdit->StoreValues(aAxis, tPlotAxesSender::NDiv);
      },
      c.NDivEdit);
  tc.AttachUpDown(nDiv, c.NDivNext, c.NDivPrev, 1);
  // The subdivisions have a bit of their own, and no StoreValues call follows because the limits
  // and the division do not depend on them.
  TTransferControlEdit* const nSubDiv = tc.AddRecReal(
      id + 4, 4, 0, 1, 10, 1, [&a] { return static_cast<double>(a.NSubDiv); },
      [this, &a, aAxis](double v) {
        a.NSubDiv = static_cast<int>(std::lround(v));
        fEdit->ClearDefault(aAxis, saSubDiv);
      },
      c.NSubDivEdit);
  tc.AttachUpDown(nSubDiv, c.NSubDivNext, c.NSubDivPrev, 1);
}

// fEdit is opened before anything is bound or shown, since the bindings and ShowAll read from it.
// The last ShowAll has to come after the bindings, the visibility and the series list.
void TPlotAxesForm::OnExecute() {
  fEdit->Open();
  BindAxis(0, tPlotAxisId::X);
  BindAxis(1, tPlotAxisId::Y);
  TTransferController& tc = TransferController();
  // The point size and the number of days are bound to the plot itself. The two grid boxes are
  // bound to fields of fEdit, so ApplyGrid runs after a change and again on OK. GrilleXOpt goes
  // with the vertical lines, those that cross the X axis.
  tc.AddRecReal(kAxesRadiusId, 5, 2, 0, 10, 1, fPlot.RayonPt, RadiusEdit);
  tc.AddRecBoolean(kAxesVertGridId, fEdit->GrilleXOpt, VertGridCBox);
  tc.AddRecBoolean(kAxesHorGridId, fEdit->GrilleYOpt, HorGridCBox);
  tc.AttachUpDown(tc.AddRecInt(kAxesDaysId, 1, 365, fPlot.NJoursPl, NDaysEdit), NDaysNext, NDaysPrev, 1);
  // Runs after a bound value has changed; showing everything again also refreshes the "Default"
  // boxes, which the setters do not touch.
  tc.OnVariableChanged = [this] {
    fEdit->ApplyGrid();
    ShowAll();
  };

  for (int i = 0; i < 2; ++i) {
    const tPlotAxisId axis = AxesAxisOf(i);
    // A logarithmic axis is not offered a number of divisions, so the field, its box and its
    // buttons are hidden together.
    const bool log = fEdit->IsLog(axis);
    fAxis[i].NDivEdit->setVisible(!log);
    fAxis[i].NDivCBox->setVisible(!log);
    fAxis[i].NDivUpDown->setVisible(!log);
  }
  // Only the X axis can be locked as a whole; the Y controls are left as they are.
  const TAxisControls& x = fAxis[0];
  SetControlsEnabled({x.LowEdit, x.UpEdit, x.DivEdit, x.NDivEdit, x.NSubDivEdit, x.UpUp, x.UpDown, x.LowUp, x.LowDown,
                      x.LowCBox, x.UpCBox, x.DivCBox, x.NDivCBox, x.NSubDivCBox, x.NDivUpDown, x.NSubDivUpDown},
                     fEdit->AxisEditable(tPlotAxisId::X));
  // A plot scrolled by days: the days shown are edited in place of the X graduations.
  const bool byDays = fPlot.NJourScrOpt != 0;
  ZoomGroupB->setVisible(byDays);
  XGroup->setVisible(!byDays);
  SeriesCBox->clear();
  for (const std::string& t : fEdit->SeriesTitles())
    SeriesCBox->addItem(t.empty() ? UiText("UnnamedSeries", toCapital) : QString::fromStdString(t));
  if (SeriesCBox->count() > 0) SeriesCBox->setCurrentIndex(0);
  ShowAll();
}

// Here only bit 1 of NJourScrOpt counts, while OnExecute shows the days group for any value but 0:
// with 2 the group is shown, but SetJoursScrollB is not called.
void TPlotAxesForm::OnAccepted() {
  fEdit->ApplyGrid();
  if ((fPlot.NJourScrOpt & 1) != 0) fPlot.SetJoursScrollB();
}

// Refreshes what the controller does not bind: the data range and the "Default" ticks. ReStr is
// given a width of 8, so blanks around the number are trimmed.
void TPlotAxesForm::ShowAxis(int aIndex, tPlotAxisId aAxis) {
  TAxisControls& c = fAxis[aIndex];
  const TPlotAxe& a = fEdit->Axis(aAxis);
  const int dec = aAxis == tPlotAxisId::X ? fPlot.XNDecMLabel : fPlot.YNDecMLabel;
  c.MinLabel->setText(QString::fromStdString(ReStr(a.ValMin, 8, dec)).trimmed());
  c.MaxLabel->setText(QString::fromStdString(ReStr(a.ValMax, 8, dec)).trimmed());
  const std::pair<QCheckBox*, uint8_t> boxes[] = {
      {c.LowCBox, saValLow}, {c.UpCBox, saValUp}, {c.DivCBox, saValDiv}, {c.NDivCBox, saValDiv}, {c.NSubDivCBox, saSubDiv}};
  for (const auto& [box, bit] : boxes) {
    // Setting a tick to match fEdit must not look like a choice of the user.
    const QSignalBlocker block(box);
    box->setChecked(fEdit->IsDefault(aAxis, bit));
  }
}

// The arrows, the "Default" boxes and OnVariableChanged end here. StoreVariables comes last, once
// the labels and ticks match fEdit.
void TPlotAxesForm::ShowAll() {
  NPtsLabel->setText(QString::number(fEdit->PointCount()));
  ShowAxis(0, tPlotAxisId::X);
  ShowAxis(1, tPlotAxisId::Y);
  TransferController().StoreVariables();
}

// Finds labels by name and skips one that is not there, so a renamed label shows no error, only an
// empty place.
void TPlotAxesForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("AxisAndAspectModifications", toCapital));
  AspectGroup->setTitle(UiText("Data", toCapital));
  XGroup->setTitle(UiText("AxisGraduations", toCapital) + QStringLiteral(" - ") + UiText("X_axis", toCapital));
  YGroup->setTitle(UiText("AxisGraduations", toCapital) + QStringLiteral(" - ") + UiText("Y_axis", toCapital));
  ZoomGroupB->setTitle(UiText("Zoom", toCapital));
  // One key per grid row, in the order BuildAxis lays them out: XLabel0 is the lower extremity,
  // XLabel4 the subdivisions.
  const char* rowKeys[5] = {"LowerExtremity", "UpperExtremity", "MainDivision", "NumberOfDivisions",
                            "NumberOfSubdivisions"};
  for (int i = 0; i < 2; ++i) {
    const QString p = i == 0 ? QStringLiteral("X") : QStringLiteral("Y");
    QGroupBox* g = i == 0 ? XGroup : YGroup;
    for (int r = 0; r < 5; ++r)
      if (auto* l = g->findChild<QLabel*>(p + QStringLiteral("Label%1").arg(r))) l->setText(UiText(rowKeys[r], toCapital));
    if (auto* h = g->findChild<QLabel*>(p + QStringLiteral("DefaultHeading"))) h->setText(UiText("Default", toCapital));
  }
  // Pairs an object name from the constructor with its text key; a title added there needs an
  // entry here to get its text.
  const std::pair<const char*, const char*> titles[] = {
      {"NPtsTitle", "NbOfPoints"}, {"XRangeTitle", "X_axis"}, {"YRangeTitle", "Y_axis"}, {"SeriesTitle", "Series"},
      {"MinTitle", "MinimumValue"}, {"MaxTitle", "MaximumValue"}, {"DataDefaultTitle", "Default"}};
  for (const auto& [name, key] : titles)
    if (auto* l = AspectGroup->findChild<QLabel*>(QString::fromLatin1(name))) l->setText(UiText(key, toCapital));
  if (auto* grid = findChild<QGroupBox*>(QStringLiteral("GridGroup"))) {
    grid->setTitle(UiText("GridForGraphic", toCapital));
    // Only labels directly in the group are considered, and the first is the one for the point
    // diameter, to which the unit name is added in brackets.
    const auto gl = grid->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    if (!gl.isEmpty())
      gl.first()->setText(UiText("PointsDiameter", toCapital) + QStringLiteral(" [") +
                          QString::fromStdString(TUnits::UName(uimm)) + QStringLiteral("]"));
  }
  VertGridCBox->setText(UiText("Vertical", toCapital));
  HorGridCBox->setText(UiText("Horizontal", toCapital));
  if (auto* z = ZoomGroupB->findChild<QLabel*>(QStringLiteral("NDaysLabel"))) z->setText(UiText("NDaysDisplay", toCapital));
  if (auto* z = ZoomGroupB->findChild<QLabel*>(QStringLiteral("PlotZoomInfoLabel")))
    z->setText(UiText("PlotZoomInfo", toCapital));
}

}  // namespace tarvik::ui
