/*
 * Lets the user edit the two values of one curve point, or ask for its removal, on the form's own
 * copy of the edit record. Prepare has to fill that copy before the dialog runs, because the
 * decimals, the multiplier, the labels and the title are then read from it. OnExecute ties the
 * copy's X and Y to the two edits, so the result is found in Edit.
 */
#include "ui/components/storage/battery_point_edit_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/framework/ui_text.h"

namespace tarvik::ui {

TBattPointEditForm::TBattPointEditForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("BattPointEditForm")) {
  setObjectName(QStringLiteral("BattPointEditForm"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // The three pointers come in by reference, so the lambda fills the form's own fields; "X" names
  // its controls XValLabel, XValEdit and XValULabel.
  const auto row = [this, grid](int aRow, QLabel*& bLabel, QLineEdit*& bEdit, QLabel*& bUnit, const char* aName) {
    bLabel = new QLabel(this);
    bLabel->setObjectName(QStringLiteral("%1ValLabel").arg(QLatin1String(aName)));
    bEdit = new QLineEdit(this);
    bEdit->setObjectName(QStringLiteral("%1ValEdit").arg(QLatin1String(aName)));
    bEdit->setMaximumWidth(90);
    bUnit = new QLabel(this);
    bUnit->setObjectName(QStringLiteral("%1ValULabel").arg(QLatin1String(aName)));
    grid->addWidget(bLabel, aRow, 0);
    grid->addWidget(bEdit, aRow, 1);
    grid->addWidget(bUnit, aRow, 2);
  };
  row(0, fXLabel, fXEdit, fXULabel, "X");
  row(1, fYLabel, fYEdit, fYULabel, "Y");
  layout->addLayout(grid);
  AddButtonRow(layout, brOKCancel);
  fDelete = ButtonRow()->AddButton(QStringLiteral("DeletePointBtn"), {"Delete", toCapital}, [this] {
    DeleteAsked = true;
    accept();
  });
}

void TBattPointEditForm::Prepare(const TBattPointEdit& aEdit) {
  Edit = aEdit;
  // A form used again would otherwise still carry an earlier Delete request.
  DeleteAsked = false;
  // A NoPoint of 0 or less stands for a new point, which has nothing to delete; SetTextLanguage
  // picks the title by the same test.
  fDelete->setVisible(Edit.CanInsertDelete && Edit.NoPoint > 0);
}

void TBattPointEditForm::OnExecute() {
  TTransferController& t = TransferController();
  // No limits: the curve keeps a point between its neighbours and refuses a new one on top of another.
  t.AddRecReal(kBattPointXId, 8, Edit.XNDecEdit, 0, 0, Edit.XMultEdit, Edit.X, fXEdit);
  t.AddRecReal(kBattPointYId, 8, Edit.YNDecEdit, 0, 0, 1, Edit.Y, fYEdit);
}

void TBattPointEditForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText(Edit.NoPoint > 0 ? "PointValues" : "Insert", toCapital));
  fXLabel->setText(QString::fromStdString(Edit.XValLabel));
  fXULabel->setText(QString::fromStdString(Edit.XValULabel));
  fYLabel->setText(QString::fromStdString(Edit.YValLabel));
  fYULabel->setText(QString::fromStdString(Edit.YValULabel));
}

}  // namespace tarvik::ui
