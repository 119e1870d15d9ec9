#include "ui/components/common/component_pages.h"

#include <QStackedWidget>

#include "ui/components/common/component_form.h"
#include "ui/framework/transfer_controller.h"

namespace tarvik::ui {

TComponentPage::TComponentPage(TComponentForm& aForm, const QString& aName) : QWidget(nullptr), fOwner(aForm) {
  setObjectName(aName);
}

TTransferController& TComponentPage::Controller() const { return fOwner.TransferController(); }

// A page control holds its pages in its stack of widgets: the page is in front when it is the stack's current one.
bool TComponentPage::IsActive() const {
  const auto* stack = qobject_cast<const QStackedWidget*>(parentWidget());
  return stack != nullptr && stack->currentWidget() == this;
}

void EnterComponentPage(TComponentForm& aForm, TComponentPage* aActive, const char* aFindingsPage) {
  if (aActive == nullptr || aActive->objectName() != QLatin1String(aFindingsPage)) {
    aForm.VerifOptions.Exclude(eoAddErr1);
    aForm.VerifOptions.Exclude(eoAddErr2);
  }
  aForm.TransferController().ClearActualSender();
  if (aActive != nullptr) aActive->OnEnter();
  if (aForm.FormReady()) aForm.StoreVariables();
}

}  // namespace tarvik::ui
