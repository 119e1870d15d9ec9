// The ohmic losses page in a dialog of its own.
#include "ui/losses/ohmic_host_form.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "ui/framework/button_row.h"
#include "ui/losses/ohmic_page.h"
#include "ui/losses/transformer_group.h"

namespace tarvik::ui {

TOhmicHostForm::TOhmicHostForm(QWidget* aParent, TMainArray& bArray)
    : TFormAnc(aParent, QStringLiteral("OhmicLossesForm")), fArray(bArray) {
  SetHelpScreen(kOhmicHelpTopic);
  SetCaption(this, "OhmicLosses");
  // The detailed wiring and "apply to all" change the sub-arrays outside the bindings: each goes back whole, in
  // place (the bindings point into them).
  for (int32_t i = 1; i <= fArray.NSubArrays(); ++i)
    if (TSubArray* s = fArray.SubArray(i)) KeepWholeCopy(*s);
  auto* layout = new QVBoxLayout(this);
  fPage = new TOhmicPage(*this, bArray, this);
  layout->addWidget(fPage);
  TButtonRow* buttons = AddButtonRow(layout, brOKCancel | brHelp);
  fCopyToAll = buttons->AddButton(QStringLiteral("SubsystemsBtn"), "ApplyToAllSubarrays",
                                  [this] { fPage->CopyToOtherSubArrays(); });
  resize(980, 700);  // the LV line beside the MV or HV line
}

TOhmicHostForm::~TOhmicHostForm() = default;

void TOhmicHostForm::OnExecute() {
  fCopyToAll->setVisible(fArray.NSubArrays() > 1);
  if (fArray.SubArray(1) == nullptr) return;
  // Kept before the page's bindings fit the lines' sections to their currents: Cancel gives the array back as
  // the caller gave it.
  fPage->Snapshot();
  TakeWholeCopies();
  fPage->Bind([this] { return fArray.SubArray(fShown); });
  TransferController().OnVariableChanged = [this] {
    fPage->OnVariableChanged();
    fPage->Refresh();
  };
  fPage->Refresh();
}

void TOhmicHostForm::ShowSubArray(int32_t aNo) {
  if (aNo < 1 || aNo > fArray.NSubArrays() || TransferController().RestoreVariables() != 0) return;
  fShown = aNo;
  if (TSubArray* s = fArray.SubArray(aNo)) s->RSCablageUpdate();
  TransferController().ClearActualSender();
  fPage->Refresh();
}

void TOhmicHostForm::RevertModel() {
  // The bindings and the page's own values first; the framework then gives the sub-arrays back over them.
  TFormAnc::RevertModel();
  fPage->Revert();
}

void TOhmicHostForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  if (fPage != nullptr && fPage->Transformer() != nullptr) fPage->Transformer()->SetTextLanguage();
}

}  // namespace tarvik::ui
