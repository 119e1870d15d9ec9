#include "ui/components/common/component_pages.h"

#include <QStackedWidget>

#include "ui/components/common/component_form.h"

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

}  // namespace tarvik::ui
