#include "ui/project/plane_dialog.h"

#include <cmath>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "project/variant/vcalcul.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {
QString PlaneText(const char* aKey) { return QString::fromStdString(T(aKey)); }
}  // namespace

TPlaneDialog::TPlaneDialog(QWidget* aParent, TVCalcul& aVariant) : TFormAnc(aParent, QStringLiteral("PlaneDialog")), fVariant(aVariant) {
  setWindowTitle(PlaneText("UiPlaneOrientation"));
  SetHelpScreen(kPlaneHelpTopic);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  fTilt = new QLineEdit(this);
  fTilt->setObjectName(QStringLiteral("tilt"));
  fTiltUp = new QToolButton(this);
  fTiltUp->setArrowType(Qt::UpArrow);
  fTiltDown = new QToolButton(this);
  fTiltDown->setArrowType(Qt::DownArrow);
  auto* tiltRow = new QHBoxLayout;
  tiltRow->addWidget(fTilt);
  tiltRow->addWidget(fTiltUp);
  tiltRow->addWidget(fTiltDown);
  form->addRow(PlaneText("UiPlaneTilt"), tiltRow);
  fAzimuth = new QLineEdit(this);
  fAzimuth->setObjectName(QStringLiteral("azimuth"));
  form->addRow(PlaneText("UiPlaneAzimuth"), fAzimuth);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  layout->addWidget(buttons);
}

void TPlaneDialog::OnExecute() {
  TTransferController& c = TransferController();
  TTransferControlEdit* tilt = c.AddRecAngle(
      kPlaneTiltId, 6, 1, 0.0, 90.0, [this] { return fVariant.GetTilt(); }, [this](double v) { fVariant.SetTiltR(v); },
      fTilt);
  c.AttachUpDown(tilt, fTiltUp, fTiltDown, 1.0);
  c.AddRecAngle(
      kPlaneAzimuthId, 6, 1, -180.0, 180.0, [this] { return fVariant.GetAzimuth(); },
      [this](double v) { fVariant.SetAzimuth(v); }, fAzimuth);
}

void TPlaneDialog::SnapshotModel() {
  fTiltAtOpen = fVariant.GetTilt();
  fAzimuthAtOpen = fVariant.GetAzimuth();
}

void TPlaneDialog::RevertModel() {
  if (std::isfinite(fTiltAtOpen) && fVariant.GetTilt() != fTiltAtOpen) fVariant.SetTiltR(fTiltAtOpen);
  if (std::isfinite(fAzimuthAtOpen) && fVariant.GetAzimuth() != fAzimuthAtOpen) fVariant.SetAzimuth(fAzimuthAtOpen);
}

void TPlaneDialog::OnAccepted() {
  fChanged = fVariant.GetTilt() != fTiltAtOpen || fVariant.GetAzimuth() != fAzimuthAtOpen;
}

}  // namespace tarvik::ui
