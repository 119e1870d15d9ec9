#include "ui/framework/popup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "util/core/texts.h"

namespace tarvik::ui {

// Qt::Popup makes the platform's menu-like window: it gets the system's drop shadow where the system draws one
// (Windows gives popup windows the drop-shadow class style when that setting is on), and Qt keeps the owner its
// active window while a popup is open, so the owner's caption stays active; no window class or non-client message
// is left for the program to set.
TPopupForm::TPopupForm(QWidget* aParent) : QFrame(aParent, Qt::Popup) {
  setFrameShape(QFrame::StyledPanel);
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void TPopupForm::PopUp(const QPoint& aGlobalPos) {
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

void TPopupForm::DoCloseUp(bool aAccepted) {
  if (!OnCloseUp) return;
  if (!WaitCursor) {
    OnCloseUp(aAccepted);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct TRestore {
    ~TRestore() { QApplication::restoreOverrideCursor(); }
  } restore;  // also when OnCloseUp throws
  OnCloseUp(aAccepted);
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
    DoCloseUp(fAccepted);
  }
}

namespace {
// The select-all line: a click checks every line, or unchecks them all when all were checked; it is mixed while
// the lines differ (set by the list, never by a click).
class TSelectAllBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};
}  // namespace

TFilterPopupForm::TFilterPopupForm(QWidget* aParent) : TPopupForm(aParent) {
  setObjectName(QStringLiteral("FilterPopup"));
  auto* layout = new QVBoxLayout(this);
  fSearch = new QLineEdit(this);
  fSearch->setPlaceholderText(QString::fromStdString(T("Search", toCapital)));
  fSearch->setClearButtonEnabled(true);
  layout->addWidget(fSearch);
  fAll = new TSelectAllBox(QString::fromStdString(T("SelectAll", toCapital | toBrackets)), this);
  fAll->setObjectName(QStringLiteral("SelectAllCheckB"));
  fAll->setTristate(true);
  fAll->setCheckState(Qt::Checked);
  layout->addWidget(fAll, 0, Qt::AlignLeft);
  fList = new QListWidget(this);
  fList->setIconSize(QSize(16, 16));
  layout->addWidget(fList);
  auto* buttons = new QHBoxLayout;
  fCancel = new QPushButton(QString::fromStdString(T("Cancel", toCapital)), this);
  fOk = new QPushButton(QString::fromStdString(T("OK", toCapital)), this);
  buttons->addStretch(1);
  buttons->addWidget(fCancel);
  buttons->addWidget(fOk);
  layout->addLayout(buttons);
  connect(fSearch, &QLineEdit::textChanged, this, [this] { ApplySearch(); });
  connect(fCancel, &QPushButton::clicked, this, [this] { close(); });
  connect(fOk, &QPushButton::clicked, this, [this] { CloseAccepted(); });
  connect(fAll, &QCheckBox::clicked, this, [this] {
    const Qt::CheckState state = fAll->checkState();
    for (int i = 0; i < fList->count(); ++i) fList->item(i)->setCheckState(state);
  });
  connect(fList, &QListWidget::itemChanged, this, [this] { ShowAllState(); });
}

void TFilterPopupForm::ShowAllState() {
  int checked = 0;
  for (int i = 0; i < fList->count(); ++i) checked += fList->item(i)->checkState() == Qt::Checked ? 1 : 0;
  // No line: checked, as every line is.
  const Qt::CheckState state = checked == fList->count() ? Qt::Checked : checked == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
  const QSignalBlocker block(fAll);
  fAll->setCheckState(state);
}

QString TFilterPopupForm::Search() const { return fSearch->text(); }

void TFilterPopupForm::SetSearch(const QString& aText) { fSearch->setText(aText); }

void TFilterPopupForm::showEvent(QShowEvent* aEvent) {
  DoAddFilterItems();
  TPopupForm::showEvent(aEvent);
}

void TFilterPopupForm::DoAddFilterItems() {
  if (OnAddFilterItems) OnAddFilterItems(*this, fColumn);
}

void TFilterPopupForm::DoCloseUp(bool aAccepted) {
  TPopupForm::DoCloseUp(aAccepted);
  fList->clear();
}

void TFilterPopupForm::ApplySearch() {
  const QString text = fSearch->text();
  for (int i = 0; i < fList->count(); ++i)
    fList->item(i)->setHidden(!text.isEmpty() && !fList->item(i)->text().contains(text, Qt::CaseInsensitive));
}

void TFilterPopupForm::SetItems(const std::vector<TFilterItem>& aItems) {
  fSearch->clear();  // every opening starts with the whole list
  fList->clear();
  fList->setIconSize(QSize(16, 16));
  for (const TFilterItem& it : aItems) {
    if (!it.Visible) continue;
    auto* item = new QListWidgetItem((it.Draws & fdCaption) != 0 ? it.Caption : QString(), fList);
    item->setData(Qt::UserRole, it.KeyOrText());
    item->setToolTip(it.Caption);
    const bool image = (it.Draws & fdImage) != 0 && !it.Image.isNull();
    const QColor color = (it.Draws & fdColor) != 0 ? QColor::fromString(it.KeyOrText()) : QColor();
    if (color.isValid()) {
      // The colour's square first, the image (when drawn) after it.
      QPixmap pixmap(image ? 34 : 16, 16);
      pixmap.fill(Qt::transparent);
      QPainter p(&pixmap);
      p.setPen(Qt::black);
      p.setBrush(color);
      p.drawRect(1, 1, 13, 13);
      if (image) p.drawPixmap(18, 0, it.Image.pixmap(16, 16));
      p.end();
      item->setIcon(QIcon(pixmap));
      fList->setIconSize(QSize(std::max(fList->iconSize().width(), pixmap.width()), 16));
    } else if (image) {
      item->setIcon(it.Image);
    }
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(it.Checked ? Qt::Checked : Qt::Unchecked);
  }
  ShowAllState();
}

std::set<QString> TFilterPopupForm::OfferedValues() const {
  std::set<QString> values;
  for (int i = 0; i < fList->count(); ++i) values.insert(fList->item(i)->data(Qt::UserRole).toString());
  return values;
}

std::set<QString> TFilterPopupForm::CheckedValues() const {
  std::set<QString> values;
  for (int i = 0; i < fList->count(); ++i)
    if (fList->item(i)->checkState() == Qt::Checked) values.insert(fList->item(i)->data(Qt::UserRole).toString());
  return values;
}

TSelectPopupForm::TSelectPopupForm(QWidget* aParent) : TPopupForm(aParent) {
  setObjectName(QStringLiteral("SelectPopup"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  // Worded buttons, not picture buttons: the program has no check-all and uncheck-all pictures. Their hints are
  // the same words.
  fSelectAll = new QPushButton(QString::fromStdString(T("SelectAll", toCapital)), this);
  fUnselectAll = new QPushButton(QString::fromStdString(T("UnselectAll", toCapital)), this);
  fSelectAll->setToolTip(fSelectAll->text());
  fUnselectAll->setToolTip(fUnselectAll->text());
  top->addWidget(fSelectAll);
  top->addWidget(fUnselectAll);
  top->addStretch(1);
  layout->addLayout(top);
  fList = new QListWidget(this);
  layout->addWidget(fList);
  fClose = new QPushButton(QString::fromStdString(T("Close", toCapital)), this);
  layout->addWidget(fClose, 0, Qt::AlignRight);
  connect(fSelectAll, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
  connect(fUnselectAll, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
  connect(fClose, &QPushButton::clicked, this, [this] { close(); });
  // The keys act anywhere in the popup, the list's own Ctrl+A (select every row) included.
  for (const auto& [key, checked] : {std::pair{Qt::Key_A, true}, std::pair{Qt::Key_T, false}}) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, on = checked] { SetAllChecked(on); });
  }
}

void TSelectPopupForm::AddSelectItem(const TSelectItem& aItem) { fItems.push_back(aItem); }

void TSelectPopupForm::ClearSelectItems() {
  fItems.clear();
  fList->clear();
}

void TSelectPopupForm::SetAllChecked(bool aChecked) {
  for (int i = 0; i < fList->count(); ++i)
    if (QListWidgetItem* e = fList->item(i); e->flags() & Qt::ItemIsEnabled)
      e->setCheckState(aChecked ? Qt::Checked : Qt::Unchecked);
}

void TSelectPopupForm::showEvent(QShowEvent* aEvent) {
  // The entries as the items say at each opening.
  fList->clear();
  for (const TSelectItem& it : fItems) {
    auto* e = new QListWidgetItem(it.Caption, fList);
    e->setFlags(it.Enabled ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable : Qt::NoItemFlags);
    e->setCheckState(it.Checked ? Qt::Checked : Qt::Unchecked);
  }
  TPopupForm::showEvent(aEvent);
}

void TSelectPopupForm::DoCloseUp(bool aAccepted) {
  for (int i = 0; i < fList->count() && i < static_cast<int>(fItems.size()); ++i)
    fItems[static_cast<size_t>(i)].Checked = fList->item(i)->checkState() == Qt::Checked;
  TPopupForm::DoCloseUp(aAccepted);
  ClearSelectItems();
}

}  // namespace tarvik::ui
