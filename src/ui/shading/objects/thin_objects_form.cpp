/*
 * Builds the thin-object shade window and keeps its entries, two pictures and result labels in
 * step. The loss plot is made over the cross-section plot, so both work from one model, which the
 * entries edit and the sun drag moves. The constructor only lays out the widgets; OnExecute binds
 * the entries to the model and makes the first calculation. After that, changes of entries, scale
 * steps and the start and end of a drag go through Refresh, while the moves of a drag only repaint
 * the cross-section.
 */
#include "ui/shading/objects/thin_objects_form.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "plot/shading/thin_object_plot.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/path_label.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// A value label: the number, a blank and the unit's name.
QString ValueText(double aValue, int aDecimals, tUnitIdent aUnit) {
  // The value must already be in aUnit, as nothing is converted here: callers multiply metres by
  // 1000 for millimetres.
  return QString::fromStdString(ReStr(aValue, 0, static_cast<uint8_t>(aDecimals)) + " " + TUnits::UName(aUnit));
}

QLabel* ValueLabel(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QString::fromLatin1(aName));
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(80);
  return l;
}

}  // namespace

// fThinPlot has to stay declared before fLossPlot in the class: members are initialised in that
// order, and the loss plot is given a reference to the first.
TThinObjectsForm::TThinObjectsForm(QWidget* aParent)
    : TFormAnc(aParent, QStringLiteral("ThinObjectsForm")),
      fThinPlot(std::make_unique<TThinObjectPlot>()),
      fLossPlot(std::make_unique<TShdLossCellPlot>(*fThinPlot)) {
  setObjectName(QStringLiteral("ThinObjectsForm"));
  SetHelpScreen(kThinObjectsHelpTopic);
  SetCaption(this, "ThinObjDialogTitle");
  auto* main = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;

  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("ThinObjectGroupB"));
  SetCaption(group, {"ShdThinObject", toCapital});
  auto* grid = new QGridLayout(group);
  fWidth = AddEditRow(grid, 0, "ThinObjWidth", uimm, QStringLiteral("ObjectWidthEdit"));
  grid->addWidget(UpDownColumn(group, "ObjectWidthUpDown", fWidthUp, fWidthDown), 0, 3);
  fDistance = AddEditRow(grid, 1, "ThinObjDistanceOfArray", uim, QStringLiteral("DistanceEdit"));
  grid->addWidget(UpDownColumn(group, "DistanceUpDown", fDistUp, fDistDown), 1, 3);
  fCellSize = AddEditRow(grid, 2, {"CellSize", toCapital}, uimm, QStringLiteral("CellSizeEdit"));
  auto* line = new QFrame(group);
  line->setFrameShape(QFrame::HLine);
  grid->addWidget(line, 3, 0, 1, 4);
  // The result labels stay empty until the first Refresh. Their rows get no unit, since ValueText
  // writes it into the label's own text.
  fShadeWidth = AddRow(grid, 4, "ThinObjShadeTotalWith", ValueLabel(group, "ShadeWidthVLabel"), {},
                       QStringLiteral("ShadeWidthVLabel"));
  fHalfWidth = AddRow(grid, 5, "ThinObjShadeHalf", ValueLabel(group, "HalfWidthVLabel"), {},
                      QStringLiteral("HalfWidthVLabel"));
  fIntensity = AddRow(grid, 6, "ThinObjShadeMaxIntensity", ValueLabel(group, "IntensityVLabel"), {},
                      QStringLiteral("IntensityVLabel"));
  fIntegral = AddRow(grid, 7, "ThinObjShadeIntegral", ValueLabel(group, "ShadeIntegralVLabel"), {},
                     QStringLiteral("ShadeIntegralVLabel"));
  left->addWidget(group);

  // The value to carry into the scene's settings, on the information colour.
  auto* cellPanel = new TFramedPanel(this);
  cellPanel->setObjectName(QStringLiteral("ShdCellPanel"));
  cellPanel->setAutoFillBackground(true);
  // The rule names the panel because QLabel is itself a QFrame: a plain QFrame selector would
  // colour the labels inside as well. The name must match the one set above.
  cellPanel->setStyleSheet(QStringLiteral("QFrame#ShdCellPanel { background: rgb(222, 232, 248); }"));
  auto* cg = new QGridLayout(cellPanel);
  fOneCell = AddRow(cg, 0, "ThinObjMaxLossOneCell", ValueLabel(cellPanel, "ShdOneCellVLabel"), {},
                    QStringLiteral("ShdOneCellVLabel"));
  auto* current = new QLabel(cellPanel);
  current->setObjectName(QStringLiteral("ShdOneCellCurrentLabel"));
  SetCaption(current, "ThinObjInCurrent");
  cg->addWidget(current, 1, 0);
  auto* info = new QLabel(cellPanel);
  info->setObjectName(QStringLiteral("ShdFracLossInfoLabel"));
  info->setWordWrap(true);
  SetCaption(info, "ThinObjValueForFraction");
  cg->addWidget(info, 2, 0, 1, 3);
  left->addWidget(cellPanel);

  fLossView = new TPlotView(this, fLossPlot.get());
  fLossView->setObjectName(QStringLiteral("ShadingCellsImage"));
  fLossView->setMinimumSize(330, 180);
  left->addWidget(fLossView, 1);
  columns->addLayout(left);

  auto* right = new QHBoxLayout;
  fThinView = new TPlotView(this, fThinPlot.get());
  fThinView->setObjectName(QStringLiteral("ThinObjectImage"));
  fThinView->setMinimumSize(360, 440);
  // With tracking on, moves arrive without a pressed button too, so OnMouseMoveSun has to check
  // fMouseDown.
  fThinView->setMouseTracking(true);
  right->addWidget(fThinView, 1);
  // A scale step changes only how the cross-section is drawn, so the last sweep is kept.
  fScaleY = new TScaleUpDown(this, Qt::Vertical, [this](bool aNext) {
    fThinPlot->StepYScale(aNext);
    Refresh(false);
  });
  fScaleY->setObjectName(QStringLiteral("ScaleYUpDown"));
  // Beside the cross-section's top for good (a plot window places its scale buttons where its frame asks).
  fScaleY->setFixedSize(18, 40);
  fScaleY->show();
  right->addWidget(fScaleY, 0, Qt::AlignTop);
  columns->addLayout(right, 1);
  main->addLayout(columns, 1);
  AddButtonRow(main, brClose | brHelp);

  fThinView->MousePressed = [this](int aX, int aY) { OnMouseDownSun(aX, aY); };
  fThinView->MouseMoved = [this](int aX, int aY) { OnMouseMoveSun(aX, aY); };
  fThinView->MouseReleased = [this](int, int) { OnMouseUpSun(); };
}

// The views are children of the form and are deleted by the QWidget base, after the unique_ptr
// members have already freed the plots.
TThinObjectsForm::~TThinObjectsForm() {
  // The views drop the plots before they are freed.
  fThinView->SetPlot(nullptr);
  fLossView->SetPlot(nullptr);
}

int TThinObjectsForm::Run(QWidget* aParent) {
  TThinObjectsForm dlg(aParent);
  return dlg.Execute();
}

void TThinObjectsForm::OnExecute() {
  TTransferController& c = TransferController();
  TThinObjectShade& m = fThinPlot->Model;
  // No range: a width, a distance or a cell of 0 is a case the model answers (no shade, an object lying on the
  // cells, no cells' curves).
  auto* width = c.AddRecReal(kThinWidthId, {.NCar = 6, .NDec = 1, .Mult = 1000.0}, m.ObjectWidth, fWidth);
  // The distance is entered in metres, as the model holds it. Width and cell size are held in
  // metres but entered in millimetres, hence their Mult: 0.05 shows as 50.
  auto* distance = c.AddRecReal(kThinDistanceId, {.NCar = 6, .NDec = 0}, m.ObjectHeight, fDistance);
  c.AddRecReal(kThinCellSizeId, {.NCar = 6, .NDec = 0, .Mult = 1000.0}, m.CellSize, fCellSize);
  c.AttachUpDown(width, fWidthUp, fWidthDown, 10.0, true);
  c.AttachUpDown(distance, fDistUp, fDistDown, 5.0, true);
  // Only the three entries have bindings: each change of one is a new sweep.
  c.OnVariableChanged = [this] { Refresh(true); };
  // Fills the labels and pictures before the user has typed anything.
  Refresh(true);
}

// The order matters: axes first, then the sweep if asked for, then the loss plot's channels, and
// the labels last, from the finished values. Without a sweep, fCellMaxLoss keeps the result of the
// previous one.
void TThinObjectsForm::Refresh(bool aSweep) {
  TThinObjectPlot& p = *fThinPlot;
  p.PrepareAxes();
  if (aSweep) fCellMaxLoss = p.FillShdOnCellsDistrib();
  fLossPlot->FillChannels();
  fThinView->Invalidate();
  fLossView->Invalidate();
  // Limits at -0.03 and 0.05 m give a total width of 80 mm.
  fShadeWidth->setText(ValueText((p.LimShadeXR - p.LimShadeXL) * 1000.0, 0, uimm));
  fHalfWidth->setText(ValueText(p.HalfWidth * 1000.0, 0, uimm));
  fIntensity->setText(ValueText(p.ShdFactMax, 1, uiPCent));
  // Put together by hand because ValueText would write the unit without brackets.
  fIntegral->setText(QString::fromStdString(ReStr(p.Integral * 1000.0, 0, 1) + " (" + TUnits::UName(uimm) + ")"));
  fOneCell->setText(ValueText(fCellMaxLoss, 1, uiPCent));
  TransferController().StoreVariables();
}

void TThinObjectsForm::OnMouseDownSun(int aX, int aY) {
  // A drag starts only over entries that all read back.
  if (TransferController().RestoreVariables() != 0) return;
  fMouseDown = fThinPlot->NearSun(aX, aY);
  Refresh(false);
  if (fMouseDown) ShowMouseLines(aX, aY);
}

// Only the horizontal position moves the sun; aY just goes along with the text lines. The labels
// wait for the Refresh at release.
void TThinObjectsForm::OnMouseMoveSun(int aX, int aY) {
  if (!fMouseDown) return;
  fThinPlot->MoveSunTo(aX);
  ShowMouseLines(aX, aY);
}

void TThinObjectsForm::OnMouseUpSun() {
  if (!fMouseDown) return;
  fMouseDown = false;
  // Emptied before the Refresh, so that its repaint no longer shows the drag's text.
  fThinPlot->MouseLines.clear();
  Refresh(false);
}

// Call it after the sun has moved, as the lines are built from the model's present state. The
// angle turns from radians into degrees (0.5236 gives 30.00) and the centre from metres into
// millimetres (0.125 gives 125).
void TThinObjectsForm::ShowMouseLines(int aX, int aY) {
  TThinObjectPlot& p = *fThinPlot;
  p.MouseX = aX;
  p.MouseY = aY;
  p.MouseLines = {T("SunAngle") + " = " + ReStr(p.Model.SunAngle() * 180.0 / M_PI, 0, 2) + TUnits::UName(uiDeg),
                  T("CenterOnGround") + " = " + ReStr(p.Model.GroundXCenter() * 1000.0, 0, 0) + " " +
                      TUnits::UName(uimm)};
  fThinView->Invalidate();
}

void TThinObjectsForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // The pictures' titles are in the texts too.
  fThinView->Invalidate();
  fLossView->Invalidate();
}

}  // namespace tarvik::ui
