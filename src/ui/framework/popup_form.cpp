#include "ui/framework/popup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

#include "ui/framework/png_image_list.h"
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
  resize(fDesignSize.expandedTo(minimumSizeHint()));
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

QString FilterCheckImageName(Qt::CheckState aState) {
  switch (aState) {
    case Qt::Checked: return QStringLiteral("Checked");
    case Qt::PartiallyChecked: return QStringLiteral("MidChecked");
    case Qt::Unchecked: break;
  }
  return QStringLiteral("Unchecked");
}

Qt::CheckState TFilterLine::checkState() const {
  return static_cast<Qt::CheckState>(QTreeWidgetItem::data(0, kCheckRole).toInt());
}

void TFilterLine::setCheckState(Qt::CheckState aState) {
  // The picture first, the check last: the list tells of the change once both are in place.
  setIcon(0, Icons16().IconOfName(FilterCheckImageName(aState)));
  setData(0, kCheckRole, static_cast<int>(aState));
}

namespace {
// The select-all line: a click checks every line, or unchecks them all when all were checked; it is mixed while
// the lines differ (set by the list, never by a click). It draws the lines' check pictures in place of the
// style's indicator, then its text beside them.
class TSelectAllBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;
  QSize sizeHint() const override {
    return {kTextLeft + fontMetrics().horizontalAdvance(text()) + 4, std::max(18, fontMetrics().height() + 4)};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  static constexpr int kTextLeft = 16 + 6;
  void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
  bool hitButton(const QPoint& aPos) const override { return rect().contains(aPos); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawPixmap(1, (height() - 16) / 2, Icons16().ImageOfName(FilterCheckImageName(checkState())));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(rect().adjusted(kTextLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = rect().adjusted(kTextLeft - 2, 1, 0, -1);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
  }
};
}  // namespace

TFilterPopupForm::TFilterPopupForm(QWidget* aParent) : TPopupForm(aParent) {
  setObjectName(QStringLiteral("FilterPopup"));
  fDesignSize = QSize(216, 328);
  auto* layout = new QVBoxLayout(this);
  fSearch = new QLineEdit(this);
  fSearch->setPlaceholderText(QString::fromStdString(T("Search", toCapital)));
  fSearch->setClearButtonEnabled(true);
  layout->addWidget(fSearch);
  // The select-all line is a tri-state box above the list rather than the list's first line: it then stays in
  // place while the list scrolls or sorts, and the search, which hides lines, can never hide it.
  fAll = new TSelectAllBox(QString::fromStdString(T("SelectAll", toCapital | toBrackets)), this);
  fAll->setObjectName(QStringLiteral("SelectAllCheckB"));
  fAll->setTristate(true);
  fAll->setCheckState(Qt::Checked);
  layout->addWidget(fAll, 0, Qt::AlignLeft);
  fList = new TFilterList(this);
  fList->setObjectName(QStringLiteral("FilterTree"));
  fList->setColumnCount(2);
  fList->setHeaderLabels({QStringLiteral("Sel."), QStringLiteral("Caption")});
  fList->setRootIsDecorated(false);
  fList->setIconSize(QSize(16, 16));
  fList->setColumnWidth(0, 38);
  fList->setColumnWidth(1, 166);
  fList->header()->setStretchLastSection(true);
  fList->header()->setSectionsClickable(true);
  fList->header()->setSortIndicatorShown(true);
  fList->header()->setSortIndicator(1, Qt::AscendingOrder);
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
  // Only the "Caption" column sorts: the lines' order, or its reverse.
  connect(fList->header(), &QHeaderView::sectionClicked, this, [this](int aSection) {
    QHeaderView* h = fList->header();
    if (aSection != 1) {
      h->setSortIndicator(1, fSortOrder);
      return;
    }
    fSortOrder = fSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    h->setSortIndicator(1, fSortOrder);
    fList->sortItems(1, fSortOrder);
  });
  // A click anywhere on a line turns it, on its check picture as on its caption.
  connect(fList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* aLine) { ToggleLine(aLine); });
  fList->installEventFilter(this);
  connect(fList, &QTreeWidget::itemChanged, this, [this] { ShowAllState(); });
}

void TFilterPopupForm::ToggleLine(QTreeWidgetItem* aLine) {
  auto* line = static_cast<TFilterLine*>(aLine);
  if (line == nullptr) return;
  line->setCheckState(line->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool TFilterPopupForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Space turns the current line, as a click does (the list's own Space only selects).
  if (aWatched == fList && aEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Space) {
    ToggleLine(fList->currentItem());
    return true;
  }
  return TPopupForm::eventFilter(aWatched, aEvent);
}

bool TFilterLine::operator<(const QTreeWidgetItem& aOther) const {
  return QTreeWidgetItem::data(1, kOrderRole).toInt() < aOther.data(1, kOrderRole).toInt();
}

QList<TFilterLine*> TFilterList::findItems(const QString& aText, Qt::MatchFlags aFlags) const {
  QList<TFilterLine*> lines;
  for (QTreeWidgetItem* it : QTreeWidget::findItems(aText, aFlags, 1)) lines << static_cast<TFilterLine*>(it);
  return lines;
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
    fList->item(i)->setHidden(!text.isEmpty() && !fList->item(i)->text(1).contains(text, Qt::CaseInsensitive));
}

void TFilterPopupForm::SetItems(const std::vector<TFilterItem>& aItems) {
  fSearch->clear();  // every opening starts with the whole list
  // The select-all state once, after the last line, not at every line added.
  const QSignalBlocker quiet(fList);
  fList->clear();
  fList->setIconSize(QSize(16, 16));
  fSortOrder = Qt::AscendingOrder;
  fList->header()->setSortIndicator(1, fSortOrder);
  int order = 0;
  for (const TFilterItem& it : aItems) {
    if (!it.Visible) continue;
    auto* item = new TFilterLine(fList);
    item->setText(1, (it.Draws & fdCaption) != 0 ? it.Caption : QString());
    item->setData(1, Qt::UserRole, it.KeyOrText());
    item->setData(1, TFilterLine::kOrderRole, order++);
    item->setToolTip(1, it.Caption);
    const bool image = (it.Draws & fdImage) != 0 && !it.Image.isNull();
    const QColor color = (it.Draws & fdColor) != 0 ? QColor::fromString(it.KeyOrText()) : QColor();
    if (color.isValid()) {
      // A 16 x 16 square of the colour at the content's left, the image (when drawn) 16 pixels further right.
      QPixmap pixmap(image ? 32 : 16, 16);
      pixmap.fill(Qt::transparent);
      QPainter p(&pixmap);
      p.fillRect(0, 0, 16, 16, color);
      if (image) p.drawPixmap(16, 0, it.Image.pixmap(16, 16));
      p.end();
      item->setIcon(1, QIcon(pixmap));
      fList->setIconSize(QSize(std::max(fList->iconSize().width(), pixmap.width()), 16));
    } else if (image) {
      item->setIcon(1, it.Image);
    }
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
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
  fDesignSize = QSize(216, 328);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  // Flat picture buttons, their words as hints.
  fSelectAll = new QPushButton(Icons16().IconOfName(QStringLiteral("CheckAll")), QString(), this);
  fUnselectAll = new QPushButton(Icons16().IconOfName(QStringLiteral("UncheckAll")), QString(), this);
  fSelectAll->setObjectName(QStringLiteral("SelectAllSpeedButton"));
  fUnselectAll->setObjectName(QStringLiteral("UnselectAllSpeedButton"));
  fSelectAll->setToolTip(QString::fromStdString(T("SelectAll", toCapital)));
  fUnselectAll->setToolTip(QString::fromStdString(T("UnselectAll", toCapital)));
  for (QPushButton* b : {fSelectAll, fUnselectAll}) {
    b->setFlat(true);
    b->setIconSize(QSize(16, 16));
  }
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
    e->setSizeHint(QSize(fList->fontMetrics().horizontalAdvance(it.Caption) + 3 * kItemHeight, kItemHeight));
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
