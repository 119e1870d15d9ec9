/*
 * Builds a small Qt form with two angle entries and ties them to the variant through the transfer
 * controller of the base form. The constructor only creates and wires the widgets, leaving the
 * labels blank; SetTextLanguage gives them their captions and OnExecute binds the entries to the
 * variant's getters and setters. The variant is held by reference, so it must outlive the dialog.
 */
#include "ui/project/plane_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "project/variant/vcalcul.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

TPlaneDialog::TPlaneDialog(QWidget* aParent, TVCalcul& aVariant)
    : TFormAnc(aParent, QStringLiteral("PlaneDialog")), fVariant(aVariant) {
  SetHelpScreen(kPlaneHelpTopic);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  fTiltLabel = new QLabel(this);
  fTilt = new QLineEdit(this);
  fTilt->setObjectName(QStringLiteral("tilt"));
  // The buddy lets a mnemonic in the label's caption move the focus to this entry.
  fTiltLabel->setBuddy(fTilt);
  fTiltUp = new QToolButton(this);
  fTiltUp->setArrowType(Qt::UpArrow);
  fTiltDown = new QToolButton(this);
  fTiltDown->setArrowType(Qt::DownArrow);
  auto* tiltRow = new QHBoxLayout;
  tiltRow->addWidget(fTilt);
  tiltRow->addWidget(fTiltUp);
  tiltRow->addWidget(fTiltDown);
  form->addRow(fTiltLabel, tiltRow);
  fAzimuthLabel = new QLabel(this);
  fAzimuth = new QLineEdit(this);
  fAzimuth->setObjectName(QStringLiteral("azimuth"));
  fAzimuthLabel->setBuddy(fAzimuth);
  form->addRow(fAzimuthLabel, fAzimuth);
  layout->addLayout(form);
  fButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(fButtons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(fButtons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  layout->addWidget(fButtons);
}

// Looked up in the button box at each call, so it is usable only once the constructor has made
// fButtons.
QAbstractButton* TPlaneDialog::OkButton() const { return fButtons->button(QDialogButtonBox::Ok); }
QAbstractButton* TPlaneDialog::CancelButton() const { return fButtons->button(QDialogButtonBox::Cancel); }

void TPlaneDialog::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("UiPlaneOrientation"));
  fTiltLabel->setText(UiText("UiPlaneTilt"));
  fAzimuthLabel->setText(UiText("UiPlaneAzimuth"));
  OkButton()->setText(UiText("UiOK"));
  CancelButton()->setText(UiText("UiCancel"));
}

void TPlaneDialog::OnExecute() {
  TTransferController& c = TransferController();
  // The returned control is kept because the arrows are attached to it below; the azimuth has no
  // arrows, so its control is not kept.
  TTransferControlEdit* tilt = c.AddRecAngle(
      kPlaneTiltId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 90.0}, [this] { return fVariant.GetTilt(); },
      [this](double v) { fVariant.SetTiltR(v); }, fTilt);
  c.AttachUpDown(tilt, fTiltUp, fTiltDown, 1.0);
  c.AddRecAngle(
      kPlaneAzimuthId, {.NCar = 6, .NDec = 1, .Min = -180.0, .Max = 180.0}, [this] { return fVariant.GetAzimuth(); },
      [this](double v) { fVariant.SetAzimuth(v); }, fAzimuth);
}

// Reached on acceptance only, so fChanged keeps its initial false after a Cancel.
void TPlaneDialog::OnAccepted() { fChanged = ModifValues(); }

}  // namespace tarvik::ui
