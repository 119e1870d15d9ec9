#include "ui/tools/optimization_rename_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {
constexpr int kRenameTitleId = 100;
constexpr int kRenameTitleChars = 100;
}  // namespace

TOptimizationToolRenameForm::TOptimizationToolRenameForm(QWidget* aParent, TOptimizationScan& bScan,
                                                         const std::vector<TOptimizationScan>&)
    : TFormAnc(aParent, QStringLiteral("OptimizationToolRenameForm")), fScan(bScan) {
  setObjectName(QStringLiteral("TOptimizationToolRenameForm"));
  SetCaption(this, {"Opt_RenameScan", toCapital});
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("ScanNameLabel"));
  SetCaption(label, "Opt_ScanName");
  fName = new QLineEdit(this);
  fName->setObjectName(QStringLiteral("OptimizationScanNameEdit"));
  label->setBuddy(fName);
  layout->addWidget(label);
  layout->addWidget(fName);
  AddButtonRow(layout, brOKCancel);
  setFixedSize(337, 142);
}

void TOptimizationToolRenameForm::OnExecute() {
  TransferController().AddRecString(kRenameTitleId, kRenameTitleChars, fScan.Title, fName);
}

}  // namespace tarvik::ui
