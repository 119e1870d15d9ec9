#include "ui/tools/optimization_rename_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"
#include "ui/tools/optimization_rules.h"

namespace tarvik::ui {

namespace {
constexpr int kRenameTitleId = 100;
constexpr int kRenameTitleChars = 100;
}  // namespace

TOptimizationToolRenameForm::TOptimizationToolRenameForm(QWidget* aParent, TOptimizationScan& bScan,
                                                         const std::vector<TOptimizationScan>& aScans)
    : TFormAnc(aParent, QStringLiteral("OptimizationToolRenameForm")), fScan(bScan), fScans(aScans) {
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
  resize(337, 142);
}

void TOptimizationToolRenameForm::OnExecute() {
  TransferController().AddRecString(kRenameTitleId, kRenameTitleChars, fScan.Title, fName);
}

int TOptimizationToolRenameForm::CanClose() {
  if (const std::string key = ScanTitleProblem(fScan.Title, fScans, &fScan); !key.empty()) {
    Tell(UiText(key), mtWarning);
    fName->setFocus();
    return mrNone;
  }
  return mrOk;
}

}  // namespace tarvik::ui
