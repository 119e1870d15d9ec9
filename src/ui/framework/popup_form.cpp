#include "ui/framework/popup_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "util/core/texts.h"

namespace tarvik::ui {

TPopupForm::TPopupForm(QWidget* aParent) : QFrame(aParent, Qt::Popup) {
  setFrameShape(QFrame::StyledPanel);
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void TPopupForm::Popup(const QPoint& aGlobalPos) {
  fAccepted = false;
  fTold = false;
  adjustSize();
  QPoint p = aGlobalPos;
  if (const QScreen* s = QApplication::screenAt(aGlobalPos)) {
    const QRect area = s->availableGeometry();
    p.setX(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() - width())));
    p.setY(std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() - height())));
  }
  move(p);
  show();
  activateWindow();
  setFocus(Qt::PopupFocusReason);
}

void TPopupForm::CloseAccepted() {
  fAccepted = true;
  close();
}

void TPopupForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QFrame::keyPressEvent(aEvent);
}

bool TPopupForm::event(QEvent* aEvent) {
  // Losing the focus to another window closes the popup as a click elsewhere does.
  if (aEvent->type() == QEvent::WindowDeactivate && isVisible()) close();
  return QFrame::event(aEvent);
}

void TPopupForm::hideEvent(QHideEvent* aEvent) {
  QFrame::hideEvent(aEvent);
  if (!fTold) {
    fTold = true;
    if (OnClosed) OnClosed(fAccepted);
  }
}

TFilterPopupForm::TFilterPopupForm(QWidget* aParent) : TPopupForm(aParent) {
  setObjectName(QStringLiteral("FilterPopup"));
  auto* layout = new QVBoxLayout(this);
  fList = new QListWidget(this);
  layout->addWidget(fList);
  auto* buttons = new QHBoxLayout;
  fAll = new QPushButton(QString::fromStdString(T("UiAll")), this);
  fOk = new QPushButton(QString::fromStdString(T("UiOK")), this);
  buttons->addWidget(fAll);
  buttons->addStretch(1);
  buttons->addWidget(fOk);
  layout->addLayout(buttons);
  connect(fOk, &QPushButton::clicked, this, [this] { CloseAccepted(); });
  connect(fAll, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < fList->count(); ++i) fList->item(i)->setCheckState(Qt::Checked);
  });
}

void TFilterPopupForm::SetItems(const std::vector<TFilterItem>& aItems) {
  fList->clear();
  for (const TFilterItem& it : aItems) {
    auto* item = new QListWidgetItem(it.Text, fList);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(it.Checked ? Qt::Checked : Qt::Unchecked);
  }
}

std::set<QString> TFilterPopupForm::CheckedValues() const {
  std::set<QString> values;
  for (int i = 0; i < fList->count(); ++i)
    if (fList->item(i)->checkState() == Qt::Checked) values.insert(fList->item(i)->text());
  return values;
}

}  // namespace tarvik::ui
