#include "ui/site/optimise_param_form.h"

#include <algorithm>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include <QAction>
#include <QMenuBar>

#include "plot/solar/orientation_plot.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// The control of a row whose edit has its up and down arrows beside it: the edit, named aName, and its arrows in one
// box (the framework's row puts the caption before it and the unit after it).
QWidget* OptUpDownBox(QWidget* aParent, const QString& aName, QLineEdit*& bEdit, QToolButton*& bUp,
                      QToolButton*& bDown) {
  auto* box = new QWidget(aParent);
  auto* h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);
  bEdit = new QLineEdit(box);
  bEdit->setObjectName(aName);
  bEdit->setMaximumWidth(bEdit->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
  bUp = new QToolButton(box);
  bUp->setArrowType(Qt::UpArrow);
  bDown = new QToolButton(box);
  bDown->setArrowType(Qt::DownArrow);
  h->addWidget(bEdit);
  h->addWidget(bUp);
  h->addWidget(bDown);
  box->setFocusProxy(bEdit);
  return box;
}

}  // namespace

// ---------------------------------------------------------------- the plane

TPlanCapteursForm::TPlanCapteursForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("PlanCapteursForm")) {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  AddRow(form, {"PlaneTilt", toCapital}, OptUpDownBox(this, QStringLiteral("tilt"), fTilt, fTiltUp, fTiltDown),
         TRowUnit::Text(QStringLiteral("°")), QStringLiteral("tiltRow"));
  QWidget* azim = AddRow(form, {"PlaneAzimut", toCapital},
                         OptUpDownBox(this, QStringLiteral("azimuth"), fAzim, fAzimUp, fAzimDown),
                         TRowUnit::Text(QStringLiteral("°")), QStringLiteral("azimuthRow"));
  // The sign of the azimuth after its unit.
  fAzimInfo = new QLabel(this);
  if (auto* field = qobject_cast<QBoxLayout*>(form->itemAt(1, QFormLayout::FieldRole)->layout()))
    field->insertWidget(field->indexOf(RowUnit(azim)) + 1, fAzimInfo);
  // The key "AlbedoFactor" holds the shading report's "Albedo shading loss": this row has a key of its own.
  AddRow(form, "UiAlbedoFactor", OptUpDownBox(this, QStringLiteral("albedo"), fAlbedo, fAlbedoUp, fAlbedoDown),
         TRowUnit::Text(QStringLiteral("%")), QStringLiteral("albedoRow"));
  layout->addLayout(form);
  AddButtonRow(layout, brOKCancel);
}

QAbstractButton* TPlanCapteursForm::OkButton() const { return ButtonRow()->OkButton(); }
QAbstractButton* TPlanCapteursForm::CancelButton() const { return ButtonRow()->CancelButton(); }

void TPlanCapteursForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("PlaneOrientation", toCapital));
  fAzimInfo->setText(QStringLiteral("(") + UiText("PositiveTowardWest") + QStringLiteral(")"));
  OkButton()->setText(UiText("UiOK"));
  CancelButton()->setText(UiText("UiCancel"));
}

void TPlanCapteursForm::OnExecute() {
  TTransferController& c = TransferController();
  TTransferControlEdit* tilt = c.AddRecAngle(kPlanCapteursTiltId, {.NCar = 5, .NDec = 1, .Min = 0.0, .Max = 90.0},
                                             [this] { return TiltPlane; }, [this](double v) { TiltPlane = v; }, fTilt);
  c.AttachUpDown(tilt, fTiltUp, fTiltDown, 1.0);
  TTransferControlEdit* azim = c.AddRecAngle(kPlanCapteursAzimId, {.NCar = 6, .NDec = 1, .Min = -180.0, .Max = 180.0},
                                             [this] { return AzimPlane; }, [this](double v) { AzimPlane = v; }, fAzim);
  c.AttachUpDown(azim, fAzimUp, fAzimDown, 2.0);
  TTransferControlEdit* albedo =
      c.AddRecReal(kPlanCapteursAlbedoId, {.NCar = 4, .NDec = 0, .Min = 0.0, .Max = 100.0, .Mult = 100.0}, Albedo, fAlbedo);
  c.AttachUpDown(albedo, fAlbedoUp, fAlbedoDown, 1.0);
}

int TPlanCapteursForm::Execute(double& bTilt, double& bAzim, double& bAlbedo) {
  TiltPlane = bTilt;
  AzimPlane = bAzim;
  Albedo = bAlbedo;
  const int result = TFormAnc::Execute();
  if (result == mrOk) {
    bTilt = TiltPlane;
    bAzim = AzimPlane;
    bAlbedo = Albedo;
  }
  return result;
}

// ---------------------------------------------------------------- the sheds' optimisation plot

TOptimiseParamForm::TOptimiseParamForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("OptimiseParamForm")) {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(this);
  fCurveGroup = group;
  auto* radios = new QVBoxLayout(group);
  fLimitAngleRadio = new QRadioButton(group);
  fLimitAngleRadio->setObjectName(QStringLiteral("limitAngleCurve"));
  fPitchRadio = new QRadioButton(group);
  fPitchRadio->setObjectName(QStringLiteral("pitchCurve"));
  radios->addWidget(fLimitAngleRadio);
  radios->addWidget(fPitchRadio);
  layout->addWidget(group);
  auto* form = new QFormLayout;
  AddRow(form, {"ReferenceTiltAngle", toCapital},
         OptUpDownBox(this, QStringLiteral("tilt"), fTilt, fTiltUp, fTiltDown), {}, QStringLiteral("tiltRow"));
  AddRow(form, {"ArrayOrientation", toCapital},
         OptUpDownBox(this, QStringLiteral("azimuth"), fAzim, fAzimUp, fAzimDown), {}, QStringLiteral("azimuthRow"));
  constexpr int kWidth = 9;  // digits
  fAngLim = AddEditRow(form, {"LimitAngle", toCapital}, TRowUnit::Text(QStringLiteral("°")),
                       QStringLiteral("limitAngle"), kWidth);
  fPitch = AddEditRow(form, {"Pitch", toCapital}, uim, QStringLiteral("pitch"), kWidth);
  fArea = AddEditRow(form, {"ActiveAreaRatio", toCapital}, TRowUnit::Text(QStringLiteral("%")),
                     QStringLiteral("areaRatio"), kWidth);
  layout->addLayout(form);
  // Cancel as well as OK: the edits reach the caller's plot as they are typed, and Escape and the window's close
  // box cancel every dialog of the framework, so Cancel gives the plot back as it came; the button shows it.
  AddButtonRow(layout, brOKCancel);
}

QAbstractButton* TOptimiseParamForm::OkButton() const { return ButtonRow()->OkButton(); }
QAbstractButton* TOptimiseParamForm::CancelButton() const { return ButtonRow()->CancelButton(); }

void TOptimiseParamForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("ShedOptimPlotParams", toCapital));
  static_cast<QGroupBox*>(fCurveGroup)->setTitle(UiText("AnnualYieldCurveWith", toCapital));
  fLimitAngleRadio->setText(UiText("ConstantShadingLimitAngle", toCapital));
  fPitchRadio->setText(UiText("ConstantPitch", toCapital) + QStringLiteral(" (") + UiText("AreaRatio") +
                       QStringLiteral(")"));
  OkButton()->setText(UiText("UiOK"));
  CancelButton()->setText(UiText("UiCancel"));
}

void TOptimiseParamForm::SetPlot(TOrientationPlot& bPlot) {
  fPlot = &bPlot;
  // What Cancel gives back: the plot as the caller gave it, before the pitch is raised to the width.
  fTypeAtOpen = bPlot.TypePlot;
  fAngLimAtOpen = bPlot.MeteoMens.AngLimFixe;
  fOrientAtOpen = bPlot.MeteoMens.OrientParams();
}

int TOptimiseParamForm::Execute(TOrientationPlot& bPlot) {
  SetPlot(bPlot);
  const int result = TFormAnc::Execute();
  // The curves are computed again for the parameters the dialog left.
  bPlot.MeteoMens.OptimumValid = false;
  return result;
}

void TOptimiseParamForm::RevertModel() {
  fPlot->TypePlot = fTypeAtOpen;
  fPlot->MeteoMens.AngLimFixe = fAngLimAtOpen;
  fPlot->MeteoMens.OrientParams() = fOrientAtOpen;
}

void TOptimiseParamForm::OnExecute() {
  TTransferController& c = TransferController();
  TOrientationPlot& plot = *fPlot;
  TOrientParams& o = plot.MeteoMens.OrientParams();
  // Rows closer than their own width would overlap: the pitch is at least the collector width.
  o.Pitch = std::max(o.Pitch, o.CollectorWidth);
  AreaRatio = o.Pitch > 0 ? std::clamp(o.CollectorWidth / o.Pitch, 0.02, 1.0) : 1.0;
  // The limit angle of overlapping rows is none the entry can take: the nearest it can.
  plot.MeteoMens.AngLimFixe = std::clamp(plot.MeteoMens.AngLimFixe, 2 * 0.01745329, 90 * 0.01745329);
  c.AddRecInt(kOptimLimitAngleRadioId, 4, plot.TypePlot, fLimitAngleRadio);
  c.AddRecInt(kOptimPitchRadioId, 3, plot.TypePlot, fPitchRadio);
  TTransferControlEdit* tilt = c.AddRecAngle(kOptimTiltId, {.NCar = 6, .NDec = 0, .Min = 0.0, .Max = 90.0},
                                             [&o] { return o.InstTilt; }, [&o](double v) { o.InstTilt = v; }, fTilt);
  c.AttachUpDown(tilt, fTiltUp, fTiltDown, 1.0);
  TTransferControlEdit* azim = c.AddRecAngle(kOptimAzimId, {.NCar = 6, .NDec = 0, .Min = -90.0, .Max = 90.0},
                                             [&o] { return o.InstAzim; }, [&o](double v) { o.InstAzim = v; }, fAzim);
  c.AttachUpDown(azim, fAzimUp, fAzimDown, 5.0);
  c.AddRecAngle(kOptimAngLimId, {.NCar = 6, .NDec = 1, .Min = 2.0, .Max = 90.0},
                [&plot] { return plot.MeteoMens.AngLimFixe; }, [&plot](double v) { plot.MeteoMens.AngLimFixe = v; },
                fAngLim);
  c.AddRecReal(kOptimPitchId, {.NCar = 6, .NDec = 1, .Min = o.CollectorWidth, .Max = 10000.0}, o.Pitch, fPitch);
  // At most 100 %: the pitch is never below the collector width, so a larger ratio could not be held.
  c.AddRecReal(kOptimAreaId, {.NCar = 6, .NDec = 2, .Min = 2.0, .Max = 100.0, .Mult = 100.0}, AreaRatio, fArea);
  c.OnVariableChanged = [this, &o] {
    const QWidget* sender = TransferController().ActualSender();
    if (sender == fPitch && o.Pitch > 0) AreaRatio = std::clamp(o.CollectorWidth / o.Pitch, 0.02, 1.0);
    if (sender == fArea && AreaRatio > 0) {
      o.Pitch = o.CollectorWidth / AreaRatio;
      AreaRatio = std::clamp(o.CollectorWidth / o.Pitch, 0.02, 1.0);
    }
    ShowByCurve();
  };
  ShowByCurve();
}

void TOptimiseParamForm::ShowByCurve() {
  const bool limitAngle = fPlot->TypePlot == 4, pitch = fPlot->TypePlot == 3;
  SetRowVisible(fAngLim, limitAngle);
  SetRowVisible(fPitch, pitch);
  SetRowVisible(fArea, pitch);
}

void OpenShedsOptimisation(QWidget* aParent, const TOrientParams& aOrient, const TGeoSite& aSite) {
  TOrientationPlot plot(tPlotMode::pmForm, 3, aOrient, aSite);
  TPlotForm& form = SharedPlotForm();
  form.Plot = &plot;
  // The parameters' item lives for this showing only: the shared window goes back as it was.
  std::unique_ptr<QAction> params(AddFormMenuItem(&form, form.PlotMenu, "OptimParamsMenu", [&form, &plot] {
    TOptimiseParamForm dlg(&form);
    dlg.Execute(plot);
    // The plot and its tool hold what the dialog left, whatever its result.
    form.View()->Invalidate();
  }));
  params->setText(UiText("UiOptimParameters"));
  form.Execute(aParent);
  form.Plot = nullptr;
}

}  // namespace tarvik::ui
