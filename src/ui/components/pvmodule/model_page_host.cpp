/*
 * Shows pages in tabs over one shared module and runs their refresh cycle. A page change or an
 * accepted edit ends in StoreVariables, which lets the shown page work on the module first and
 * then has the controller show its values. Pages are added before opening, OnExecute registers
 * their bindings, and Cancel relies on the copy taken in the constructor.
 */
#include "ui/components/pvmodule/model_page_host.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "components/pv_module/pv_module.h"
#include "ui/components/pvmodule/model_page.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

TPVModulePageHost::TPVModulePageHost(QWidget* aParent, TPVModule& aModule)
    : TFormAnc(aParent, QStringLiteral("PVModulePages")), fModule(aModule) {
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  layout->addWidget(fPages, 1);
  AddButtonRow(layout, brOKCancel);
  SetCaption(this, "UiPVModuleDefinition");
  // OnEnter comes before the refresh, so that the ranges it sets hold when the page is stored;
  // clearing the sender keeps the new page from reacting to a control of the page just left.
  connect(fPages, &QTabWidget::currentChanged, this, [this] {
    if (TPVModuleSubPage* p = CurrentPage()) p->OnEnter();
    TransferController().ClearActualSender();
    StoreVariables();
  });
  TransferController().OnVariableChanged = [this] { StoreVariables(); };
  resize(980, 620);
  // The pages change the module otherwise than through their bindings: Cancel gives it back whole.
  KeepWholeCopy(fModule);
}

TPVModulePageHost::~TPVModulePageHost() = default;

void TPVModulePageHost::AddPage(TPVModuleSubPage* aPage, const char* aTitleKey) {
  AddPage(aPage, UiText(aTitleKey));
  fTitleKeys.back() = aTitleKey;
}

void TPVModulePageHost::AddPage(TPVModuleSubPage* aPage, const QString& aTitle) {
  fPages->addTab(aPage, aTitle);
  // A null key marks a fixed title; the overload above then puts its key in this slot.
  fTitleKeys.push_back(nullptr);
  aPage->Refresh = [this] { StoreVariables(); };
  fList.push_back(aPage);
}

TPVModuleSubPage* TPVModulePageHost::CurrentPage() const { return dynamic_cast<TPVModuleSubPage*>(fPages->currentWidget()); }

QAbstractButton* TPVModulePageHost::OkButton() const { return ButtonRow()->OkButton(); }
QAbstractButton* TPVModulePageHost::CancelButton() const { return ButtonRow()->CancelButton(); }

void TPVModulePageHost::StoreVariables() {
  // A page's refresh may change values that a store then shows: never re-entered.
  if (fInRefresh) return;
  fInRefresh = true;
  if (TPVModuleSubPage* p = CurrentPage()) p->StoreVar();
  TransferController().StoreVariables();
  fInRefresh = false;
}

void TPVModulePageHost::OnExecute() {
  // The pages register before one is entered, because OnEnter may look up bindings.
  for (TPVModuleSubPage* p : fList) p->DefVar();
  if (TPVModuleSubPage* p = CurrentPage()) p->OnEnter();
}

void TPVModulePageHost::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  for (TPVModuleSubPage* p : fList) p->SetTextLanguage();
  for (int i = 0; i < fPages->count() && i < static_cast<int>(fTitleKeys.size()); ++i)
    if (const char* key = fTitleKeys[static_cast<size_t>(i)]) fPages->setTabText(i, UiText(key));
}

void TPVModulePageHost::showEvent(QShowEvent* aEvent) {
  TFormAnc::showEvent(aEvent);
  StoreVariables();
}

}  // namespace tarvik::ui
