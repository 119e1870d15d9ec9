/*
 * Builds a dialog's button row, wires its clicks and texts it again on request. The layout holds
 * the left own buttons, a stretch, the right own buttons and then the standard ones, and the
 * inserting code relies on that order. Each click looks up its handler when it happens, so a
 * handler set after construction still takes effect, and without one the form's own path runs.
 */
#include "ui/framework/button_row.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "ui/framework/form_anc.h"

namespace tarvik::ui {

TButtonRow::TButtonRow(TFormAnc& aForm, tButtonRowFlags aFlags)
    : QWidget(&aForm), fForm(aForm), fFlags(aFlags), fLayout(new QHBoxLayout(this)) {
  setObjectName(QStringLiteral("ButtonRow"));
  // As high as its buttons: a dialog's free room goes to its content, never under the buttons.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->addStretch(1);
  // Standard appends to the layout, so the order of these calls is the order on screen.
  fOK = Standard(brOK, "OKBtn");
  fCancel = Standard(brCancel, "CancelBtn");
  fClose = Standard(brClose, "CloseBtn");
  fHelp = Standard(brHelp, "HelpBtn");
  if (fOK != nullptr) {
    if ((fFlags & brNoDefaultButton) == 0) fOK->setDefault(true);
    connect(fOK, &QPushButton::clicked, this, [this] {
      if (fOnOK) fOnOK();
      else fForm.accept();
    });
  }
  if (fCancel != nullptr)
    connect(fCancel, &QPushButton::clicked, this, [this] {
      if (fOnCancel) fOnCancel();
      else fForm.reject();
    });
  if (fClose != nullptr)
    connect(fClose, &QPushButton::clicked, this, [this] {
      if (fOnClose) fOnClose();
      else if ((fFlags & brCloseCancels) != 0) fForm.reject();
      else fForm.OnClickClose();
    });
  if (fHelp != nullptr) connect(fHelp, &QPushButton::clicked, this, [this] { fForm.WHelp(fForm.HelpScreen()); });
  // This must come after the buttons are made, as it sets up those that exist.
  if ((fFlags & brNoDefaultButton) != 0)
    for (QPushButton* b : {fOK, fCancel, fClose, fHelp})
      if (b != nullptr) {
        // An auto-default button becomes the dialog's default once it is shown or left; Enter on it when it has
        // the focus is pressed by hand instead.
        b->setAutoDefault(false);
        b->installEventFilter(this);
      }
  SetTexts();
}

// Only buttons of a row with brNoDefaultButton are watched. Enter on the keypad carries
// KeypadModifier, which is masked out; with Shift or Ctrl the key passes on unchanged. Returning
// true stops the key there, so the dialog does not see it as well.
bool TButtonRow::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(aEvent);
    const bool enter = (key->key() == Qt::Key_Return && key->modifiers() == Qt::NoModifier) ||
                       (key->key() == Qt::Key_Enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    if (auto* b = qobject_cast<QPushButton*>(aWatched); enter && b != nullptr && b->isEnabled()) {
      b->click();
      return true;
    }
  }
  return QWidget::eventFilter(aWatched, aEvent);
}

// Gives null when the flag is absent, which is why the members are tested before use.
QPushButton* TButtonRow::Standard(tButtonRowButton aButton, const char* aName) {
  if ((fFlags & aButton) == 0) return nullptr;
  auto* b = new QPushButton(this);
  b->setObjectName(QLatin1String(aName));
  fLayout->addWidget(b);
  return b;
}

QPushButton* TButtonRow::Button(tButtonRowButton aButton) const {
  switch (aButton) {
    case brOK: return fOK;
    case brCancel: return fCancel;
    case brClose: return fClose;
    case brHelp: return fHelp;
  }
  return nullptr;
}

QPushButton* TButtonRow::AddButton(const QString& aName, const TTextKey& aKey, std::function<void()> aOnClick) {
  auto* b = new QPushButton(this);
  b->setObjectName(aName);
  // Enter in an edit reads the entry back and goes no further: only OK is pressed by Enter.
  b->setAutoDefault(false);
  // fOwnCount is also the index of the stretch: with two left buttons the third goes in at 2 and
  // pushes the stretch to 3.
  fLayout->insertWidget(fOwnCount++, b);
  if (aOnClick) connect(b, &QPushButton::clicked, this, [f = std::move(aOnClick)] { f(); });
  // The key is kept with the button so that SetTexts can text it again.
  fOwn.push_back({b, aKey});
  b->setText(aKey.Text());
  return b;
}

QPushButton* TButtonRow::AddRightButton(const QString& aName, const TTextKey& aKey,
                                        std::function<void()> aOnClick) {
  QPushButton* b = AddButton(aName, aKey, std::move(aOnClick));
  // AddButton counted the button as a left one; the count is taken back, or the next left button
  // would land behind the stretch.
  --fOwnCount;
  fLayout->removeWidget(b);
  int standard = 0;
  for (tButtonRowButton s : {brOK, brCancel, brClose, brHelp}) standard += Button(s) != nullptr ? 1 : 0;
  // With one left button, the stretch, OK and Cancel, the count is 4 and the index 4 - 2 = 2, just
  // before OK. The next right button gets 5 - 2 = 3, after the first.
  fLayout->insertWidget(fLayout->count() - standard, b);
  return b;
}

// The key is stored as well as shown, since SetTexts reads it again at each texting.
void TButtonRow::SetOKKey(const TTextKey& aKey) {
  fOKKey = aKey;
  if (fOK != nullptr) fOK->setText(fOKKey.Text());
}

void TButtonRow::SetCancelKey(const TTextKey& aKey) {
  fCancelKey = aKey;
  if (fCancel != nullptr) fCancel->setText(fCancelKey.Text());
}

void TButtonRow::SetTexts() {
  if (fOK != nullptr) fOK->setText(fOKKey.Text());
  if (fCancel != nullptr) fCancel->setText(fCancelKey.Text());
  if (fClose != nullptr) fClose->setText(UiText("UiClose"));
  if (fHelp != nullptr) fHelp->setText(UiText("UiHelp", toCapital));
  for (const TOwn& o : fOwn) o.Button->setText(o.Key.Text());
}

}  // namespace tarvik::ui
